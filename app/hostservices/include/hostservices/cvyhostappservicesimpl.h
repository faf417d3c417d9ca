#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "HatchPatternManager.h"
#include "StaticRxObject.h"
#include "cvyhostappservices.h"
#include "sysvars/cvyvariable.h"
#include "sysvars/cvyvariablerule.h"

class CVyIO;
class QFile;
class QString;
class CVyIOImpl;
class CVyProgressor;
class CVySettings;

// The program's one host services object: the SDK's callbacks into the program and the
// application-level system variables. Every variable is one value object (a CVySysVariable of
// its id and type) with a getter and a setter, generated from the variable table; the setter
// tests the value and hands it to the change operation, and throws OdError_InvalidSysvarValue
// with the variable's name when the value is refused.
//
// Counting is left to the creator: the hub holds an OdRxObjectImpl over this class.
class CVyHostAppServicesImpl : public CVyHostAppServices
{
public:
  CVyHostAppServicesImpl();
  ~CVyHostAppServicesImpl() override;

  // The library's host registry variables; the value is also written into the library's own
  // copy whenever it changes.
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  TYPE get##NAME() const override;                                    \
  void set##NAME(TYPE value) override;
#define CVY_HOST_VAR_NV(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)
#include "cvyappvariables.def"

  // The application variables.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  TYPE get##NAME() const override;                               \
  void set##NAME(TYPE value) override;
#include "cvyappvariables.def"

  // The pattern manager made with this object, bound to it.
  OdHatchPatternManager* patternManager() override;
  // The one progress meter of the run: never a new object; a release stops it and frees nothing.
  OdDbHostAppProgressMeter* newProgressMeter() override;
  void releaseProgressMeter(OdDbHostAppProgressMeter* meter) override;

  bool isSysVarAllowed(const CVyString& name) override;
  CVyString getRawName(const CVyString& name) override;
  CVyString getVlName(const CVyString& name) override;
  CVyString translateAlias(const CVyString& alias) override;
  void LoadVariables(CVySettings* settings) override;
  void SaveVariables(CVySettings* settings) override;
  void SetVariablesDefault() override;

  // Accessors of their own for the three variables that the library keeps without virtual
  // dispatch. Registration, loading and saving use the library's accessors instead, so these
  // show the value object (the default until set here).
#define CVY_HOST_VAR_NV(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  virtual TYPE get##NAME() const;                                        \
  virtual void set##NAME(TYPE value);
#include "cvyappvariables.def"

  // The drawing library's callbacks ------------------------------------------------------------
  // Over the hub's search paths; a missing file is reported once on the command line.
  OdString findFile(const OdString& fileName, OdDbDatabase* pDb = nullptr, OdDbFindFileHint hint = kDefault) override;
  const OdString program() override;
  const OdString product() override;
  const OdString companyName() override;
  // DEBUGMODE bit 0x80000: the persistent controller with permanent undo on; else the budgeted
  // one with permanent undo off.
  OdDbUndoControllerPtr newUndoController() override;
  bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName) override;
  OdString getAlternateFontName() const override;
  OdString getFontMapFileName() const override;
  OdString getPreferableFont(const OdString& fontName, OdFontType fontType) override;
  OdString getSubstituteFont(const OdString& fontName, OdFontType fontType) override;
  // The program's drawing class when it is registered ("CVyDatabaseImpl"), else the library's.
  OdRxClass* databaseClass() const override;
  // With createDefault the drawing also gets the application's per-drawing defaults and a
  // current table style.
  OdDbDatabasePtr createDatabase(bool createDefault = true,
                                 OdDb::MeasurementValue measurement = OdDb::kEnglish) const override;
  // Opens a drawing by its extension, reports failures, recovers when that helps.
  OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false, bool partialLoad = false,
                           Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                           const OdPassword& password = OdPassword()) override;
  OdDbDatabasePtr recoverFile(const OdString& fileName, OdDbAuditInfo* pAuditInfo = nullptr,
                              const OdPassword& password = OdPassword()) override;
  using OdDbHostAppServices::warning;
  void warning(const OdError& error) override;
  bool doFullCRCCheck() override;
  bool getPassword(const OdString& dwgName, bool isXref, OdPassword& password) override;

  // A remembered substitute of the font (true), or with tryPreferable the library's own file.
  virtual bool getMappedFont(const OdString& fontName, OdString& result, bool tryPreferable);

  // The format readers and writers: the hub's, else this object's own.
  CVyIO* GetIO();

  // Remembers the substitute for the run and reports it on the command line; answers it.
  OdString mapFontFile(const OdString& fontName, const OdString& substitute);
  // The kernel's font type check, asked once per type and path in the run.
  int ValidateFontTypeCached(int fontType, const CVyString& path);

  // Fix-ups of drawings read or created.
  void AdjustTexts(OdDbDatabase* database);
  bool CheckLayoutNames(OdDbDatabase* database);
  void CheckViewports(OdDbDatabase* database);
  void AdjustTableStyle(OdDbDatabase* database) const;

  // Records an alias of a variable name, both ways, in upper case; the first entry of a key wins.
  void addSysVarAlias(const CVyString& name, const CVyString& alias);

  // The first-run steps of LoadVariables. firstRun answers whether the store carries the marker
  // "firstrun" of the group "variables", and removes it.
  static bool firstRun(CVySettings& settings);
  // Sets FCTEMPLATE, through the setter, to the metric or the imperial template of the store's
  // group "preferences_opensave" as the system locale measures.
  void ChooseFCTEMPLATE(CVySettings& settings);
  // The Quick Look thumbnail cache exists on macOS only; elsewhere there is nothing to reset.
  static void resetThumbnailDiskCache();

  // Writes the audit line as one command-line line through the hub.
  using OdDbHostAppServices::auditPrintReport;
  virtual void auditPrintReport(OdDbAuditInfo* info, const OdString& line, int printDest) const;

  // Who hears of a drawing that opened only through recovery with parts left out: the message
  // names the file and what was left out; asked is true when the run asked for recovery without
  // a question (DEBUGMODE bit 23). False from it refuses the drawing. A batch run installs one.
  using RecoveryLossHandler = std::function<bool(const QString& message, bool asked)>;
  static void SetRecoveryLossHandler(RecoveryLossHandler handler);

  // The audit report beside a drawing (its name with .adt), made without following a link and
  // only over a file of this user; null, with the reason on the command line, when it cannot be.
  static std::unique_ptr<QFile> OpenAuditReport(const QString& drawingPath);

  // The keys of a drawing's file record about its recovery: the message of what was left out, and
  // whether the user (or the run) agreed to go on with it.
  static const char* const kRecoveredLossesKey;
  static const char* const kRecoveryAgreedKey;

protected:
  // The drawing library's own reading and recovery (tests put failures in here).
  virtual OdDbDatabasePtr readWithLibrary(const OdString& fileName, bool allowCPConversion, bool partialLoad);
  virtual OdDbDatabasePtr recoverWithLibrary(const OdString& fileName, OdDbAuditInfo* info,
                                             const OdPassword& password);

private:
  template <class T, class Rule>
  void Load(bool fixed, T& value, const CVyString& name, CVySettings& settings, const T& defaultValue,
            const Rule& rule);
  template <class T>
  void LoadODA(const CVyString& name, CVySettings& settings, T (*converter)(const CVyString&),
               void (CVyHostAppServicesImpl::*setter)(T), const T& defaultValue);
  template <class T>
  void Save(const CVyString& name, CVySettings& settings, const T& value);
  template <class T>
  void SaveODA(const CVyString& name, CVySettings& settings, T (CVyHostAppServicesImpl::*getter)() const);
  // The key under which a variable is kept: getVlName's answer, the name itself for "NoOp".
  CVyString storeKey(const CVyString& name);
  // The object that the hub hands out (this one when there is no hub yet).
  CVyHostAppServicesImpl& self();

#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  OdStaticRxObject<CVySysVariable<ID, TYPE>> m_##NAME;
#include "cvyappvariables.def"
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  OdStaticRxObject<CVySysVariable<ID, TYPE>> m_##NAME;
#include "cvyappvariables.def"

  // The answers of the kernel's font type check by font type and path, for the run.
  std::map<std::pair<int, CVyString>, int> m_fontTypeCache;
  // Guards the font map and the type cache: drawing threads resolve fonts too. Never held while
  // a question waits for the main thread.
  mutable std::mutex m_fontMutex;
  std::unique_ptr<CVyIOImpl> m_io;
  OdHatchPatternManagerPtr m_patternManager;
  std::unique_ptr<CVyProgressor> m_progressMeter;
  // Substitutes by upper-case font name, for the run (an empty one: the user declined).
  std::map<CVyString, CVyString> m_fontMap;
  std::map<CVyString, CVyString> m_aliasByName;
  std::map<CVyString, CVyString> m_nameByAlias;
};
