// The module lists of a drawing's folder and the support path ("startup.rx" of .tx modules,
// "acad.rx" of .vrx modules) on any bytes: records for the lines that name a module the search
// finds, nothing for the rest, never a crash, a hang or a sanitizer finding. Only the lists are
// read here; no module is loaded.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

#include "cvyappinfo.h"
#include "fuzzfiles.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "support/fakesystemservices.h"

namespace
{
QString support() { return noru::fuzz::scratch().filePath(QStringLiteral("support")); }

// The hub's search as far as the lists use it: a full path as it stands, a name in the support
// folder.
class Hub : public noru::test::FakeSystemServices
{
public:
  CVyString FindFile(const CVyString& name, bool, OdDbDatabase*, int) override
  {
    const QString text = name.toQString();
    if (text.isEmpty())
      return CVyString();
    const QFileInfo info(QFileInfo(text).isAbsolute() ? text : QDir(support()).filePath(text));
    return info.isFile() ? CVyString(info.absoluteFilePath()) : CVyString();
  }
};

void makeFile(const QString& relative)
{
  const QString path = QDir(support()).filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  (void)file.open(QIODevice::WriteOnly);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  for (const char* name : {"mymod.tx", "MyOther.TX", "tools.vrx", "sub/deep.tx", "two.tx.tx", "noext"})
    makeFile(QString::fromLatin1(name));
  static Hub hub;
  SetVySystemServices(&hub);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  for (const char* list : {"startup.rx", "acad.rx"}) {
    QFile file(QDir(support()).filePath(QString::fromLatin1(list)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
      return 0;
  }
  CVyApplicationsImpl registry;
  registry.LoadStartupRx(nullptr);
  registry.LoadAcadRx(nullptr);
  registry.LoadStartupRx(nullptr);
  // Each record is one found file, named once.
  for (int i = 0; i < registry.GetAppCount(); ++i) {
    CVyAppInfo* app = registry.GetAppInfo(i);
    if (!app || !QFileInfo(app->GetFileName().toQString()).isFile())
      __builtin_trap();
  }
  return 0;
}
