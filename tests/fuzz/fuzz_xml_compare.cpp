// The line-by-line file comparison on any bytes: the bytes up to the first zero are the reference
// file, the rest the produced one. A file always matches itself, and the answer for the pair is
// the same whichever way round it is asked; never a crash or a sanitizer finding.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "RxObjectImpl.h"
#include "program/cvytestutilsimpl.h"

namespace
{
QString save(const QTemporaryDir& dir, const char* name, const std::uint8_t* data, std::size_t size)
{
  QFile file(dir.filePath(QString::fromLatin1(name)));
  if (!file.open(QIODevice::WriteOnly))
    std::abort();
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  return file.fileName();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir* dir = new QTemporaryDir();
  static CVyTestUtilsImpl* utils = new OdStaticRxObject<CVyTestUtilsImpl>();
  const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t cut = zero ? std::size_t(zero - data) : size;
  const CVyString reference(save(*dir, "reference.xml", data, cut));
  const CVyString produced(save(*dir, "produced.xml", data + std::min(size, cut + 1), size - std::min(size, cut + 1)));
  if (!utils->CompareXML(reference, reference, CVyString()))
    std::abort();
  if (utils->CompareXML(reference, produced, CVyString()) != utils->CompareXML(produced, reference, CVyString()))
    std::abort();
  return 0;
}
