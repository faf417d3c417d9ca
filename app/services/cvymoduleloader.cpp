/*
 * Loads and unloads modules by name through the SDK's dynamic linker and puts a failed load into
 * words. Both public loads meet in load(), which drops the previous module and text first, so that
 * what is held speaks of the latest attempt. An exception from the linker supplies the text
 * itself; a null module without text sends whyNotLoaded to look for the cause. Unloading and the
 * loaded check ask the linker directly and leave the held module alone.
 */
#include "cvymoduleloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvysecurity.h"
#include "cvystring.h"

bool CVyModuleLoader::LoadApp(const OdString& name) { return load(name, false); }

bool CVyModuleLoader::LoadModuleFile(const OdString& name) { return load(name, true); }

namespace
{
// Why a module the loader answered nothing for did not load: no file, or a file that is not
// trusted.
QString whyNotLoaded(const OdString& name)
{
  OdRxSystemServices* services = odSystemServices();
  const QString file = services ? QString::fromStdWString(services->findModule(name).c_str()) : QString();
  if (file.isEmpty())
    return QCoreApplication::translate("CVyModuleLoader", "no module file of that name was found in the "
                                                          "program's module folders");
  // Links are resolved so that the real file is judged. The canonical path is empty for a file
  // that does not exist, and then the path as found is used.
  const QString real = QFileInfo(file).canonicalFilePath();
  if (CVySecurity* security = GetVySecurity()) {
    const CVyString judged(real.isEmpty() ? file : real);
    if (!security->IsPathTrusted(judged))
      return QCoreApplication::translate("CVyModuleLoader", "its file %1 is not trusted: %2")
        .arg(judged.toQString(), security->WhyUntrusted(judged));
  }
  return QCoreApplication::translate("CVyModuleLoader", "its file %1 did not load").arg(file);
}
} // namespace

bool CVyModuleLoader::load(const OdString& name, bool byFile)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  m_lastModule.release();
  m_lastFailure.clear();
  if (!linker) {
    m_lastFailure = QCoreApplication::translate("CVyModuleLoader", "the module loader is not running");
    return false;
  }
  // Not silent: the loader's own reason (not found, cannot be opened and why, not a module) is
  // what the user is told.
  try {
    m_lastModule = byFile ? linker->loadModule(name, false) : linker->loadApp(name, false);
  } catch (const OdError& error) {
    // The hub logs it with the module's name.
    m_lastFailure = QString::fromStdWString(error.description().c_str());
  }
  // Reached without an exception, or with one whose description is empty; a reason the linker gave
  // is not overwritten.
  if (m_lastModule.isNull() && m_lastFailure.isEmpty())
    m_lastFailure = whyNotLoaded(name);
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
  // An absolute name comes back unchanged, so folder counts for relative names only.
  const QString given = dir.absoluteFilePath(name);
  if (QFileInfo(given).isFile())
    return CVyString(given);
  const bool tx = name.endsWith(QLatin1String(".tx"), Qt::CaseInsensitive);
  // Cuts the three characters of ".tx": "grip.tx" is looked for as "grip.so", while "grip" simply
  // gains ".so".
  const QString base = tx ? name.left(name.size() - 3) : name;
  const QString so = dir.absoluteFilePath(base + QLatin1String(".so"));
  return QFileInfo(so).isFile() ? CVyString(so) : CVyString(given);
}
