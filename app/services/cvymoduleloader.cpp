#include "cvymoduleloader.h"

#include <QDir>
#include <QFileInfo>

#include "OdError.h"
#include "RxDynamicLinker.h"
#include "cvylogging.h"

bool CVyModuleLoader::LoadApp(const OdString& name) { return load(name, false); }

bool CVyModuleLoader::LoadModuleFile(const OdString& name) { return load(name, true); }

bool CVyModuleLoader::load(const OdString& name, bool byFile)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  m_lastModule.release();
  if (!linker)
    return false;
  try {
    m_lastModule = byFile ? linker->loadModule(name, true) : linker->loadApp(name, true);
  } catch (const OdError& error) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Loading %1 raised %2").arg(QString::fromStdWString(name.c_str()), vyErrorText(error)));
  }
  return !m_lastModule.isNull();
}

void CVyModuleLoader::Unload(const OdString& name, bool onlyWhenLoaded)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker || name.isEmpty())
    return;
  if (onlyWhenLoaded && !IsLoaded(name))
    return;
  linker->unloadModule(name);
}

bool CVyModuleLoader::IsLoaded(const OdString& name)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  return linker && !linker->getModule(name).isNull();
}

CVyString CVyModuleLoader::ModuleFileIn(const QString& folder, const QString& name)
{
  const QDir dir(folder);
  const QString given = dir.absoluteFilePath(name);
  if (QFileInfo(given).isFile())
    return CVyString(given);
  const bool tx = name.endsWith(QLatin1String(".tx"), Qt::CaseInsensitive);
  const QString base = tx ? name.left(name.size() - 3) : name;
  const QString so = dir.absoluteFilePath(base + QLatin1String(".so"));
  return QFileInfo(so).isFile() ? CVyString(so) : CVyString(given);
}
