// The script file reader on any bytes (with or without a byte-order mark): it gives a chain of
// lines or refuses, never crashes or trips a sanitizer.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "ResBuf.h"
#include "services/cvyscriptengineimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("fuzz.scr"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  OdResBufPtr chain;
  LoadScript(CVyString(path), chain);
  return 0;
}
