// Text typed for a block's property value, converted by the value's type code, and a label font
// setting turned into MText codes: a value or null, never a crash; a converted integer always
// fits its type, and the font part of the codes stays one code.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "fuzzsdk.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  if (size == 0)
    return 0;
  static const int types[] = {1, 5005, -5005, 40, 5001, 70, 5003, 90, 5010, 5004, 0, 999};
  const int type = types[data[0] % (sizeof(types) / sizeof(types[0]))];
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
  const OdString value(text.toStdWString().c_str());
  OdResBufPtr rb = CVyCustBlockUtilsImpl::ConvertStringToResbuf(value, type);
  if (!rb.isNull() && rb->restype() != type)
    std::abort();
  const OdString prefix = CVyCustBlockUtilsImpl::GetParameterMTextPrefix(value);
  // Every ";" after the opening "\A1;" is escaped but the last one.
  const std::wstring p(prefix.c_str());
  if (p.rfind(L"\\A1;", 0) != 0)
    std::abort();
  for (size_t i = 4; i + 1 < p.size(); ++i) {
    if (p[i] == L'\\') {
      ++i;
      continue;
    }
    if (p[i] == L';')
      std::abort();
  }
  return 0;
}
