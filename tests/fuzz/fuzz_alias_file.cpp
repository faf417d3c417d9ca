// The command alias file reader on any bytes: a table of aliases or a refusal, never a crash or a
// sanitizer finding.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "cvyprofilealiases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("alias.xml"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CVyProfileAliases::AliasTable table;
  CVyProfileAliases::LoadAliasFile(CVyString(path), table);
  return 0;
}
