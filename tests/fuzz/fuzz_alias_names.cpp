// The command line's reader of the alias file (the names Tab completes), on any bytes: the names
// it found before a fault, never a crash, a hang or a sanitizer finding. Every name is upper case.
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "fuzzfiles.h"
#include "mainwindow/cvycommandline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString path = noru::fuzz::writeInput(QStringLiteral("alias.xml"), data, size);
  if (path.isEmpty())
    return 0;
  QStringList names;
  CVyCommandLine::ReadAliasNames(path, names);
  for (const QString& name : names)
    if (name.isEmpty() || name != name.toUpper())
      std::abort();
  return 0;
}
