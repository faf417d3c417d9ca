#pragma once

#include "DbEnums.h"
#include "DbLayoutManager.h"
#include "DbUndoController.h"
#include "OdCodePage.h"
#include "OdError.h"
#include "OdFileModes.h"
#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;
class OdAuditInfo;
class OdDbAuditInfo;
class OdHatchPatternManager;
class OdDbPlotSettingsValidator;
class OdStreamBuf;
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;
using OdPassword = OdString;

// What a file is looked for as (findFile's hint).
enum OdDbFindFileHint
{
  kDefault = 0,
  kFontFile = 1,
  kCompiledShapeFile = 2,
  kTrueTypeFontFile = 3,
  kEmbeddedImageFile = 4,
  kXRefDrawing = 5,
  kPatternFile = 6,
  kTXApplication = 7,
  kFontMapFile = 8,
  kUnderlayFile = 9,
  kTextureMapFile = 10,
  kPhotometricWebFile = 11
};

enum OdFontType
{
  kFontTypeUnknown = 0,
  kFontTypeShx = 1,
  kFontTypeTrueType = 2,
  kFontTypeShape = 3,
  kFontTypeBig = 4
};

// A TrueType font as a drawing names it: typeface, file and flags (0x2000000 bold, 0x1000000
// italic, low byte pitch and family, next byte character set).
class ODSDK_EXPORT OdTtfDescriptor
{
public:
  OdTtfDescriptor() = default;
  OdTtfDescriptor(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);

  const OdString& typeface() const { return m_typeface; }
  void setTypeFace(const OdString& typeface) { m_typeface = typeface; }
  const OdString& fileName() const { return m_fileName; }
  void setFileName(const OdString& fileName) { m_fileName = fileName; }
  OdUInt32 getFlags() const { return m_flags; }
  void setFlags(OdUInt32 flags) { m_flags = flags; }
  bool isBold() const { return (m_flags & 0x2000000u) != 0; }
  bool isItalic() const { return (m_flags & 0x1000000u) != 0; }
  int charSet() const { return static_cast<int>((m_flags >> 8) & 0xFFu); }
  int pitchAndFamily() const { return static_cast<int>(m_flags & 0xFFu); }

private:
  OdString m_typeface;
  OdString m_fileName;
  OdUInt32 m_flags = 0;
};

// Shows the progress of long operations; callable from any thread.
class ODSDK_EXPORT OdDbHostAppProgressMeter
{
public:
  virtual ~OdDbHostAppProgressMeter();
  virtual void start(const OdString& displayString = OdString::kEmpty);
  virtual void stop();
  virtual void meterProgress();
  virtual void setLimit(int max);
};

class ODSDK_EXPORT OdDbBaseHostAppServices : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbBaseHostAppServices);
};

// The application's callbacks for the drawing SDK: files, fonts, progress, program strings,
// undo storage, the class of new drawings, and the host registry variables, whose values the
// base keeps in its own copies (m_sdk<NAME>) so that an override may write them as well.
// Counting is left to the application (OdRxObjectImpl or a static object).
class ODSDK_EXPORT OdDbHostAppServices : public OdDbBaseHostAppServices
{
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

public:
  OdDbHostAppServices();
  ~OdDbHostAppServices() override;

  // An existing file for the name: as given (a relative name from the working folder), else
  // beside the drawing; empty when not found.
  virtual OdString findFile(const OdString& fileName, OdDbDatabase* pDb = nullptr,
                            OdDbFindFileHint hint = kDefault);
  virtual OdDbHostAppProgressMeter* newProgressMeter();
  virtual void releaseProgressMeter(OdDbHostAppProgressMeter* pMeter);
  virtual const OdString program();
  virtual const OdString product();
  virtual const OdString companyName();
  virtual const OdString releaseMajorMinorString();
  virtual int releaseMajorVersion();
  virtual int releaseMinorVersion();
  virtual const OdString versionString();
  // The store of a new drawing's undo groups: the SDK's in-memory controller.
  virtual OdDbUndoControllerPtr newUndoController();
  virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName);
  virtual OdString getAlternateFontName() const;
  virtual OdString getFontMapFileName() const;
  virtual OdString getPreferableFont(const OdString& fontName, OdFontType fontType);
  virtual OdString getSubstituteFont(const OdString& fontName, OdFontType fontType);
  // An off-screen device; the SDK alone has none (null).
  virtual OdRxObjectPtr gsBitmapDevice(OdRxObject* pViewObj = nullptr, OdDbDatabase* pDb = nullptr,
                                       OdUInt32 flags = 0);
  // The class every drawing is created as (OdDbDatabase unless the application names its own).
  virtual OdRxClass* databaseClass() const;
  // A new drawing of databaseClass(); with createDefault it has the standard tables, layouts and
  // header values of the measurement system, else it is empty (for reading into).
  virtual OdDbDatabasePtr createDatabase(bool createDefault = true,
                                         OdDb::MeasurementValue measurement = OdDb::kEnglish) const;
  // Opens a drawing file. ".dwg" and ".dwt" fail with a message that names DXF.
  virtual OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                                   bool partialLoad = false, Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                                   const OdPassword& password = OdPassword());
  // Reads a damaged drawing as far as it goes and audits it, reporting into pAuditInfo.
  virtual OdDbDatabasePtr recoverFile(const OdString& fileName, OdDbAuditInfo* pAuditInfo = nullptr,
                                      const OdPassword& password = OdPassword());
  virtual void warning(const OdError& error);
  virtual void warning(const OdString& message);
  virtual void warning(const char* warnVisGroup, const OdString& message);
  virtual bool doFullCRCCheck();
  virtual OdInt16 getMtMode() const;

#define ODHOSTVAR(name, type, def) \
  virtual type get##name() const;  \
  virtual void set##name(type value);
#include "HostAppServicesVars.def"

  virtual void setMtMode(OdInt16 value);
  virtual OdHatchPatternManager* patternManager();
  virtual bool getPassword(const OdString& dwgName, bool isXref, OdPassword& password);
  virtual void auditPrintReport(OdAuditInfo* pAuditInfo, const OdString& line, int printDest) const;
  virtual OdDbPlotSettingsValidator* plotSettingsValidator();
  virtual OdDbLayoutManagerPtr layoutManager();

  // Held by the SDK alone: no override reaches them.
#define ODHOSTVAR_NV(name, type, def) \
  type get##name() const;             \
  void set##name(type value);
#include "HostAppServicesVars.def"

protected:
#define ODHOSTVAR(name, type, def) type m_sdk##name;
#define ODHOSTVAR_MT(name, type, def) type m_sdk##name;
#define ODHOSTVAR_NV(name, type, def) type m_sdk##name;
#include "HostAppServicesVars.def"
};

using OdDbHostAppServicesPtr = OdSmartPtr<OdDbHostAppServices>;

// The SDK's own host services, used by drawings created without one (a static object).
ODSDK_EXPORT OdDbHostAppServices* oddbDefaultHostAppServices();
