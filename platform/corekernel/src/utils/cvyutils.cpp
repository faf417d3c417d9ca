#include "cvyutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QMutexLocker>

#include <atomic>
#include <vector>

#include "DbBlockTable.h"
#include "DbDatabase.h"
#include "Gi/GiShapeFile.h"
#include "ModelerExtension.h"
#include "ModelerGeometryCreator.h"
#include "OdAssert.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvyimbramodelerextension.h"
#include "cvylogging.h"

namespace
{
struct Paths
{
  QMutex mutex;
  QString applicationDir;
  QString applicationFile;
  QString workingDir;
};

Paths& paths()
{
  static Paths p;
  return p;
}

std::atomic<CVyUtils::ActiveDocumentsDirectoryProvider> g_documentsDirectory{nullptr};
std::atomic<bool> g_ignoreAllAsserts{false};
std::atomic<bool> g_customAssertInstalled{false};
OdAssertFuncPtr g_previousAssert = nullptr;

void customAssert(const char* condition, const char* file, int line)
{
  CVyUtils::ImbraAssertFuncA(file, line, condition, nullptr, false);
}
} // namespace

QString CVyUtils::applicationDirPath()
{
  {
    QMutexLocker lock(&paths().mutex);
    if (!paths().applicationDir.isEmpty())
      return paths().applicationDir;
  }
  if (QCoreApplication::instance())
    return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void CVyUtils::setApplicationDirPath(const QString& path)
{
  QMutexLocker lock(&paths().mutex);
  paths().applicationDir = path;
}

QString CVyUtils::applicationFilePath()
{
  {
    QMutexLocker lock(&paths().mutex);
    if (!paths().applicationFile.isEmpty())
      return paths().applicationFile;
  }
  if (QCoreApplication::instance())
    return QCoreApplication::applicationFilePath();
  return QString();
}

void CVyUtils::setApplicationFilePath(const QString& path)
{
  QMutexLocker lock(&paths().mutex);
  paths().applicationFile = path;
}

QString CVyUtils::workingDirPath()
{
  {
    QMutexLocker lock(&paths().mutex);
    if (!paths().workingDir.isEmpty())
      return paths().workingDir;
  }
  return QDir::currentPath();
}

void CVyUtils::setWorkingDirPath(const QString& path)
{
  QMutexLocker lock(&paths().mutex);
  paths().workingDir = path;
}

QString CVyUtils::activeDocumentsDirectory()
{
  if (const ActiveDocumentsDirectoryProvider provider = g_documentsDirectory.load()) {
    const QString dir = provider();
    if (!dir.isEmpty())
      return dir;
  }
  return workingDirPath();
}

void CVyUtils::setActiveDocumentsDirectoryProvider(ActiveDocumentsDirectoryProvider provider)
{
  g_documentsDirectory.store(provider);
}

void CVyUtils::SetIgnoreAll(bool ignore) { g_ignoreAllAsserts.store(ignore); }

bool CVyUtils::IsIgnoreAll() { return g_ignoreAllAsserts.load(); }

void CVyUtils::UseCustomAssert(bool use)
{
  if (use == g_customAssertInstalled.load())
    return;
  if (use) {
    g_previousAssert = odSetAssertFunc(&customAssert);
  } else {
    odSetAssertFunc(g_previousAssert);
    g_previousAssert = nullptr;
  }
  g_customAssertInstalled.store(use);
}

void CVyUtils::ImbraAssertFuncA(const char* file, int line, const char* condition, const char* message, bool)
{
  if (g_ignoreAllAsserts.load())
    return;
  QString text = QStringLiteral("Assertion failed: %1 (%2:%3)")
                   .arg(QString::fromUtf8(condition ? condition : ""), QString::fromUtf8(file ? file : "?"))
                   .arg(line);
  if (message && *message)
    text += QStringLiteral(": ") + QString::fromUtf8(message);
  VyLogging::CVyLogging::instance()->WriteToLog(text);
}

bool CVyUtils::IsShapeFile(const CVyString& fileName)
{
  const QString path = fileName.toQString();
  // A shape file is small; anything far larger is not one.
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile() || info.size() > (8 << 20))
    return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray data = file.readAll();
  OdGiShapeFile shapes;
  if (!shapes.read(std::string(data.constData(), static_cast<size_t>(data.size()))))
    return false;
  return shapes.find(std::uint16_t(0)) == nullptr;
}

bool CVyUtils::LoadModeler()
{
  // One installed before (a test's own) stays.
  if (odrxGetModelerGeometryCreatorService().isNull())
    odrxSetModelerGeometryCreatorService(GetVyModelerGeometryCreator());
  // The kernel's questions go to solidmodel, or to the empty solidstub where that is missing or
  // where the environment asks for the empty one (NORU_SOLID_MODELLER=solidstub; other values
  // are ignored).
  const bool emptyOnly = qgetenv("NORU_SOLID_MODELLER") == "solidstub";
  const std::vector<const wchar_t*> names = emptyOnly
                                              ? std::vector<const wchar_t*>{L"solidstub"}
                                              : std::vector<const wchar_t*>{L"solidmodel", L"solidstub"};
  if (!GetVyImbraModelerExtension())
    for (const wchar_t* name : names) {
      OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(name), true);
      auto* modeller = dynamic_cast<CVyModelerModule*>(module.get());
      if (!modeller || !modeller->GetVyImbraModelerExtension())
        continue;
      // Kept loaded for good: the extension's code lives in the module.
      modeller->addRef();
      SetVyImbraModelerExtension(modeller->GetVyImbraModelerExtension());
      break;
    }
  return !odrxGetModelerGeometryCreatorService().isNull();
}

CVyString CVyUtils::GenerateUniqueBlockName(OdDbDatabase* database)
{
  if (!database)
    return CVyString();
  OdDbBlockTablePtr blocks = database->getBlockTableId().openObject();
  for (;;) {
    const QString name =
      QStringLiteral("A$C%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')).toUpper();
    if (blocks.isNull() || !blocks->has(OdString(name.toStdWString().c_str())))
      return CVyString(name);
  }
}
