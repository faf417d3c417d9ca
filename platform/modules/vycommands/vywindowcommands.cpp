#include "vywindowcommands.h"

#include "EdExceptions.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "vycommandsupport.h"

namespace vycommands
{
int SetActiveDocument(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocumentManager* manager = documentManager();
  if (!io || !manager)
    return RTERROR;
  OdString option = io->getString(OdString(L"Enter document number [_NU]: "), 0);
  option.makeUpper();
  if (option != L"_NU" && option != L"NU") {
    say(io, QStringLiteral("Unknown option: %1").arg(QString::fromStdWString(option.c_str())));
    return RTERROR;
  }
  const int number = io->getInt(OdString(L"Document number: "));
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (!it.isNull())
    for (it->Start(); !it->Done(); it->Step())
      if (CVyDocument* document = it->Document())
        if (document->GetVyNumber() == number) {
          if (document != manager->GetActiveDocument())
            manager->SetActiveDocument(document);
          return RTNORM;
        }
  say(io, QStringLiteral("No drawing has the number %1.").arg(number));
  return RTERROR;
}
} // namespace vycommands
