#include "ErrorText.h"

#include "RxSystemServices.h"

OdString odErrorMessageText(OdResult code)
{
  OdRxSystemServices* services = odSystemServices();
  if (!services)
    return OdString();
  try {
    return services->formatMessage(static_cast<unsigned int>(code), nullptr);
  } catch (...) {
    // A message is never worth a second failure while reporting the first.
    return OdString();
  }
}
