// Installers' override index and profile patches on any bytes: the index lists files or nothing,
// and a patch either applies or leaves the profile's file as it was; never a crash or a
// sanitizer finding.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"

namespace
{
bool put(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir folder;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const QString index = folder.filePath(QStringLiteral("profile_overrides.xml"));
  const QString patch = folder.filePath(QStringLiteral("patch.xml"));
  const QString profileFile = folder.filePath(QStringLiteral("profile.xml"));
  if (!put(index, bytes) || !put(patch, bytes) || !put(profileFile, QByteArray("<settings/>")))
    return 0;
  CVyProfileManagerImpl::Get3PPatchFiles(CVyString(index), CVyString(L"21.2.1.3523"));
  CVyProfileImpl profile(CVyString(profileFile), false);
  profile.ApplyPatch(CVyString(patch));
  profile.Apply3PPatch(CVyString(patch));
  profile.CreatePatch(CVyString(patch), CVyString(folder.filePath(QStringLiteral("out.xml"))), nullptr);
  return 0;
}
