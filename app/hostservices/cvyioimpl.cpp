#include "hostservices/cvyioimpl.h"

#include <dlfcn.h>

#include <string>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "hostservices/cvyhostappservicesimpl.h"

namespace
{
using ReadDwf = OdDbDatabasePtr (*)(const wchar_t*);
using WriteDwf = bool (*)(OdDbDatabase*, const wchar_t*);

int debugMode2()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServicesImpl*>(hub->GetHostAppServices()) : nullptr;
  return host ? host->getDEBUGMODE2() : 0;
}
} // namespace

CVyIOImpl::CVyIOImpl() : m_dwfPath(DefaultDWFModulePath()) {}

// The module stays loaded until Unload, as the library may still hold its objects.
CVyIOImpl::~CVyIOImpl() = default;

QString CVyIOImpl::DefaultDWFModulePath()
{
  return CVyUtils::applicationDirPath() + QStringLiteral("/../lib/dwfcodec.so");
}

bool CVyIOImpl::LoadDWF()
{
  if (m_dwfModule)
    return true;
  m_dwfModule = dlopen(m_dwfPath.toLocal8Bit().constData(), RTLD_LAZY);
  if (m_dwfModule)
    ++m_dwfLoads;
  return m_dwfModule != nullptr;
}

bool CVyIOImpl::LoadCOLLADA()
{
  if ((debugMode2() & 1) == 0)
    return false;
  // No COLLADA module is configured.
  return m_colladaModule != nullptr;
}

void CVyIOImpl::Unload()
{
  m_shpModule = nullptr;
  m_zazModule = nullptr;
  if (m_dwfModule) {
    dlclose(m_dwfModule);
    m_dwfModule = nullptr;
  }
}

OdDbDatabasePtr CVyIOImpl::ReadDWFFile(const CVyString& path)
{
  if (!LoadDWF())
    return OdDbDatabasePtr();
  auto reader = reinterpret_cast<ReadDwf>(dlsym(m_dwfModule, "DWFIO_READDWFFILE"));
  if (!reader)
    return OdDbDatabasePtr();
  const std::wstring wide = path.toQString().toStdWString();
  return reader(wide.c_str());
}

bool CVyIOImpl::WriteDWFFile(OdDbDatabase* database, const CVyString& path)
{
  if (!database || !LoadDWF())
    return false;
  auto writer = reinterpret_cast<WriteDwf>(dlsym(m_dwfModule, "DWFIO_WRITEDWFFILE"));
  if (!writer)
    return false;
  const std::wstring wide = path.toQString().toStdWString();
  return writer(database, wide.c_str());
}

OdDbDatabasePtr CVyIOImpl::ReadCOLLADAFile(const CVyString&)
{
  LoadCOLLADA();
  return OdDbDatabasePtr();
}

bool CVyIOImpl::WriteCOLLADAFile(OdDbDatabase*, const CVyString&)
{
  LoadCOLLADA();
  return false;
}

OdDbDatabasePtr CVyIOImpl::ReadZAZFile(const CVyString&, CVyFileData::ZazVersion&) { return OdDbDatabasePtr(); }

bool CVyIOImpl::WriteZAZFile(OdDbDatabase*, const CVyString&, CVyFileData::ZazVersion) { return false; }

OdDbDatabasePtr CVyIOImpl::ReadSHPFile(const CVyString&) { return OdDbDatabasePtr(); }

bool CVyIOImpl::WriteSHPFile(OdDbDatabase*, const CVyString&) { return false; }
