// The crash handler's record ("crash_handler.json" in the crash folder) read back on any bytes:
// the parameter table or an empty one, never a crash, a hang or a sanitizer finding.
#include <QDir>

#include <sanitizer/lsan_interface.h>

#include <cstdint>

#include "crashreport.h"
#include "fuzzfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString folder = noru::fuzz::scratch().path();
  if (noru::fuzz::writeInput(QStringLiteral("crash_handler.json"), data, size).isEmpty())
    return 0;
  // Qt 5.15's JSON parser loses the container of a repeated key when the text breaks off after it
  // (a fault of QtCore, kept as regression-qt-json-repeated-key); the reader keeps no memory of
  // its own, so the leak check is held off for the read alone.
  __lsan_disable();
  const CrashHandlerParameters parameters = ReadCrashHandlerParameters(folder.toStdWString());
  __lsan_enable();
  for (const auto& [key, value] : parameters)
    (void)QString::fromStdString(key + '=' + value);
  return 0;
}
