#include "DbHostAppServices.h"
#include "DbPlotSettings.h"
#include "DbDxfIo.h"

#include <sys/stat.h>

#include "DbAuditInfo.h"
#include "DbDatabase.h"
#include "DbImpl.h"
#include "OdStreamBuf.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseHostAppServices, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdDbBaseHostAppServices)
ODRX_REGISTER_BUILTIN_CLASS(OdDbBaseHostAppServices, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbHostAppServices, 2);

OdTtfDescriptor::OdTtfDescriptor(const OdString& typeface, bool bold, bool italic, int charset,
                                 int pitchAndFamily)
  : m_typeface(typeface)
{
  m_flags = (static_cast<OdUInt32>(charset & 0xFF) << 8) | static_cast<OdUInt32>(pitchAndFamily & 0xFF);
  if (bold)
    m_flags |= 0x2000000u;
  if (italic)
    m_flags |= 0x1000000u;
}

OdDbHostAppProgressMeter::~OdDbHostAppProgressMeter() = default;
void OdDbHostAppProgressMeter::start(const OdString&) {}
void OdDbHostAppProgressMeter::stop() {}
void OdDbHostAppProgressMeter::meterProgress() {}
void OdDbHostAppProgressMeter::setLimit(int) {}

namespace
{
bool fileExists(const OdString& path)
{
  if (path.isEmpty())
    return false;
  if (OdRxSystemServices* services = odrxSystemServices())
    return services->accessFile(path, Oda::kFileRead);
  struct stat st;
  return ::stat(path.toUtf8().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OdString folderOf(const OdString& path) { return path.left(path.reverseFind(L'/') + 1); }

OdString extensionOf(const OdString& path)
{
  const int dot = path.reverseFind(L'.');
  if (dot < 0 || dot < path.reverseFind(L'/'))
    return OdString();
  OdString ext = path.mid(dot);
  return ext.makeLower();
}
} // namespace

OdDbHostAppServices::OdDbHostAppServices()
{
#define ODHOSTVAR(name, type, def) m_sdk##name = def;
#define ODHOSTVAR_MT(name, type, def) m_sdk##name = def;
#define ODHOSTVAR_NV(name, type, def) m_sdk##name = def;
#include "HostAppServicesVars.def"
}

OdDbHostAppServices::~OdDbHostAppServices() = default;

OdString OdDbHostAppServices::findFile(const OdString& fileName, OdDbDatabase* pDb, OdDbFindFileHint)
{
  if (fileExists(fileName))
    return fileName;
  if (fileName.find(L'/') != 0 && pDb && !folderOf(pDb->getFilename()).isEmpty()) {
    // A relative name is the drawing's own (a reference kept relative to it), then the bare name
    // beside the drawing.
    const OdString folder = folderOf(pDb->getFilename());
    if (fileExists(folder + fileName))
      return folder + fileName;
    const OdString beside = folder + fileName.mid(fileName.reverseFind(L'/') + 1);
    if (fileExists(beside))
      return beside;
  }
  return OdString();
}

OdDbHostAppProgressMeter* OdDbHostAppServices::newProgressMeter()
{
  static OdDbHostAppProgressMeter silent;
  return &silent;
}

void OdDbHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter*) {}

const OdString OdDbHostAppServices::program() { return OdString(L"noru SDK"); }
const OdString OdDbHostAppServices::product() { return OdString(L"noru SDK"); }
const OdString OdDbHostAppServices::companyName() { return OdString(L"noru"); }
const OdString OdDbHostAppServices::releaseMajorMinorString() { return OdString(L"21.2"); }
int OdDbHostAppServices::releaseMajorVersion() { return 21; }
int OdDbHostAppServices::releaseMinorVersion() { return 2; }
const OdString OdDbHostAppServices::versionString() { return OdString(L"21.2.0.0"); }

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController()
{
  return OdRxObjectImpl<OdDbMemoryUndoController>::createObject();
}

bool OdDbHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor&, OdString&) { return false; }

OdString OdDbHostAppServices::getAlternateFontName() const { return m_sdkFONTALT; }
OdString OdDbHostAppServices::getFontMapFileName() const { return OdString(); }
OdString OdDbHostAppServices::getPreferableFont(const OdString&, OdFontType) { return OdString(); }
OdString OdDbHostAppServices::getSubstituteFont(const OdString&, OdFontType)
{
  return getAlternateFontName();
}

OdRxObjectPtr OdDbHostAppServices::gsBitmapDevice(OdRxObject*, OdDbDatabase*, OdUInt32)
{
  return OdRxObjectPtr();
}

OdRxClass* OdDbHostAppServices::databaseClass() const { return OdDbDatabase::desc(); }

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool createDefault,
                                                    OdDb::MeasurementValue measurement) const
{
  OdRxClass* cls = databaseClass();
  if (!cls)
    throw OdError(eNotInitializedYet);
  OdDbDatabasePtr db = OdDbDatabase::cast(cls->create());
  if (!db)
    throw OdError(eNotThatKindOfClass);
  db->setAppServices(const_cast<OdDbHostAppServices*>(this));
  if (createDefault)
    db->initialize(measurement);
  return db;
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool, bool partialLoad,
                                              Oda::FileShareMode shareMode, const OdPassword&)
{
  const OdString ext = extensionOf(fileName);
  if (ext == L".dwg" || ext == L".dwt")
    throw OdError(OdString(L"DWG files cannot be opened; open the drawing as DXF: ") + fileName,
                  eDwgNotRecoverable);
  OdRxSystemServices* services = odrxSystemServices();
  if (!services)
    throw OdError(eNotInitializedYet);
  OdStreamBufPtr stream = services->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
  OdDbDatabasePtr db = createDatabase(false);
  db->setFilename(fileName);
  db->readFile(stream, partialLoad);
  return db;
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(const OdString& fileName, OdDbAuditInfo* pAuditInfo,
                                                 const OdPassword& password)
{
  // The library's own recovering reader (an application's readFile falling back on recovery
  // would otherwise come back here).
  (void)password;
  const OdString ext = extensionOf(fileName);
  if (ext == L".dwg" || ext == L".dwt")
    throw OdError(OdString(L"DWG files cannot be recovered; open the drawing as DXF: ") + fileName,
                  eDwgNotRecoverable);
  OdRxSystemServices* services = odrxSystemServices();
  if (!services)
    throw OdError(eNotInitializedYet);
  OdStreamBufPtr stream =
    services->createFile(fileName, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  OdDbDatabasePtr db = createDatabase(false);
  db->setFilename(fileName);
  oddbReadDatabase(db, stream, true);
  if (pAuditInfo) {
    // Each object left out, and each value mended, is one line of the report.
    for (const OdString& line : oddbDxfReadRepairs(db)) {
      pAuditInfo->errorsFound(1);
      pAuditInfo->errorsFixed(1);
      pAuditInfo->printInfo(line);
    }
    pAuditInfo->setDatabase(db);
    db->audit(pAuditInfo);
  }
  return db;
}

void OdDbHostAppServices::warning(const OdError& error) { warning(nullptr, error.description()); }

void OdDbHostAppServices::warning(const OdString& message) { warning(nullptr, message); }

void OdDbHostAppServices::warning(const char* warnVisGroup, const OdString& message)
{
  if (OdRxSystemServices* services = odrxSystemServices())
    services->warning(warnVisGroup, message);
}

bool OdDbHostAppServices::doFullCRCCheck() { return false; }

OdInt16 OdDbHostAppServices::getMtMode() const { return m_sdkMtMode; }

#define ODHOSTVAR(name, type, def)                                    \
  type OdDbHostAppServices::get##name() const { return m_sdk##name; } \
  void OdDbHostAppServices::set##name(type value) { m_sdk##name = value; }
#define ODHOSTVAR_NV(name, type, def)                                 \
  type OdDbHostAppServices::get##name() const { return m_sdk##name; } \
  void OdDbHostAppServices::set##name(type value) { m_sdk##name = value; }
#include "HostAppServicesVars.def"

void OdDbHostAppServices::setMtMode(OdInt16 value) { m_sdkMtMode = value; }

OdHatchPatternManager* OdDbHostAppServices::patternManager() { return nullptr; }

bool OdDbHostAppServices::getPassword(const OdString&, bool, OdPassword&) { return false; }

void OdDbHostAppServices::auditPrintReport(OdAuditInfo* pAuditInfo, const OdString& line, int) const
{
  if (pAuditInfo)
    pAuditInfo->printInfo(line);
}

OdDbPlotSettingsValidator* OdDbHostAppServices::plotSettingsValidator()
{
  return OdDbPlotSettingsValidator::instance();
}

OdDbLayoutManagerPtr OdDbHostAppServices::layoutManager() { return oddbLayoutManager(); }

OdDbHostAppServices* oddbDefaultHostAppServices()
{
  static OdStaticRxObject<OdDbHostAppServices> services;
  return &services;
}
