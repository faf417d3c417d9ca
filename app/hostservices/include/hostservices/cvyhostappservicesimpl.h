#pragma once

#include <map>
#include <memory>
#include <utility>

#include "HatchPatternManager.h"
#include "StaticRxObject.h"
#include "cvyhostappservices.h"
#include "sysvars/cvyvariable.h"
#include "sysvars/cvyvariablerule.h"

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
  std::map<std::pair<int, CVyString>, bool> m_fontTypeCache;
  OdHatchPatternManagerPtr m_patternManager;
  std::unique_ptr<CVyProgressor> m_progressMeter;
  // Substitutes by upper-case font name, for the run (an empty one: the user declined).
  std::map<CVyString, CVyString> m_fontMap;
  std::map<CVyString, CVyString> m_aliasByName;
  std::map<CVyString, CVyString> m_nameByAlias;
};
