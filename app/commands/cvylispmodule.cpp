/*
 * Loads the LISP engine library at run time and makes and releases engine objects through two
 * functions looked up in it by name. CreateVyLISP and ReleaseFunction return null until Load has
 * succeeded. Engines have to be released before Unload, because their code lies in the library.
 */
#include "commands/cvylispmodule.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include "cvyaccessors.h"
#include "cvysecurity.h"
#include "cvyutils.h"

const wchar_t* const CVyLISPModule::kEngineName = L"liblispengine.so";

CVyLISPModule::CVyLISPModule() = default;
CVyLISPModule::~CVyLISPModule() = default;

// With the program in /opt/app/bin this is /opt/app/lib.
CVyString CVyLISPModule::LibraryFolder()
{
  return CVyString(QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../lib")));
}

void* CVyLISPModule::LoadLibraryInternal(const wchar_t* name)
{
  if (!name || !*name)
    return nullptr;
  const QString given = QString::fromWCharArray(name);
  QString path;
  // A bare name is taken from the library folder. "../x.so" contains a slash, so it is resolved
  // against that folder and has to pass the check first.
  if (!given.contains(QLatin1Char('/'))) {
    path = LibraryFolder().toQString() + QLatin1Char('/') + given;
  } else {
    // A library from anywhere else runs code the user did not install with the program: the one
    // file it resolves to is judged and opened.
    const QString named = QDir::cleanPath(QDir(LibraryFolder().toQString()).absoluteFilePath(given));
    const QString refusal =
      GetVySecurity() ? VyCodeFileRefusal(named, &path) : QStringLiteral("it is not in a trusted folder");
    if (!refusal.isEmpty()) {
      qWarning("Library %s not loaded: %s.", qPrintable(path.isEmpty() ? named : path), qPrintable(refusal));
      return nullptr;
    }
  }
  return dlopen(path.toUtf8().constData(), RTLD_LAZY | RTLD_LOCAL);
}

bool CVyLISPModule::Load()
{
  if (m_handle)
    return true;
  m_handle = LoadLibraryInternal(kEngineName);
  // Each call after a failure tries to load again, but the warning is given once.
  if (!m_handle && !m_reported) {
    m_reported = true;
    const char* reason = dlerror();
    qWarning("The LISP engine is not available: %s", reason ? reason : "not found");
  }
  return m_handle != nullptr;
}

// Clearing the handle lets a later Load open the library again.
void CVyLISPModule::Unload()
{
  if (!m_handle)
    return;
  dlclose(m_handle);
  m_handle = nullptr;
}

CVyLISP* CVyLISPModule::CreateVyLISP()
{
  if (!m_handle)
    return nullptr;
  auto create = reinterpret_cast<CreateVyLISPFunction>(dlsym(m_handle, "CreateVyLISP"));
  return create ? create() : nullptr;
}

DeleteVyLISPFunction CVyLISPModule::ReleaseFunction() const
{
  return m_handle ? reinterpret_cast<DeleteVyLISPFunction>(dlsym(m_handle, "DeleteVyLISP")) : nullptr;
}

void CVyLISPModule::ReleaseVyLISP(CVyLISP* lisp)
{
  if (!lisp)
    return;
  if (DeleteVyLISPFunction release = ReleaseFunction())
    release(lisp);
}
