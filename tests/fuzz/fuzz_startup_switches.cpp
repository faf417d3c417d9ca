// The start-up switches on any command line: one argument a line of the input. Every switch,
// value and drawing name is taken or refused; nothing crashes or trips a sanitizer.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "services/cvystartupswitches.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QStringList args =
    QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).split(QLatin1Char('\n'));
  args.prepend(QStringLiteral("noru"));
  int argc = args.size();
  CVyStartupSwitches switches(argc, nullptr, args);
  return 0;
}
