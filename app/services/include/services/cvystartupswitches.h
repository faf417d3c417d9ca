#pragma once

#include <set>
#include <vector>

#include <QStringList>

#include "cvystring.h"

// The program's command line, parsed once into typed start-up settings. A switch is "-" and a
// name, compared without regard to case; a value switch takes the next argument; anything that
// is not a switch names a drawing.
class CVyStartupSwitches
{
public:
  // Values that the resolving getters resolve once.
  enum class ResolvedValue
  {
    Script,
    Template,
    DrawingFile,
    SheetSet
  };

  // With a vector the process arguments are parsed (count and vector as main got them);
  // with a null vector the list is parsed and the count is its length.
  CVyStartupSwitches(int& argc, char** argv, const QStringList& args);
  virtual ~CVyStartupSwitches();

  // The mode of the switch that the argument names, or 0.
  int GetMode(const CVyString& arg) const;
  // Applies one value to the switch of the mode. Accepted: mode becomes 0, true. Rejected
  // (a switch where a value was expected): nothing changes, false.
  bool GetValue(int& mode, const CVyString& value);
  static bool CheckParameterByMode(const CVyString& arg, const CVyString& name);

  // A file named relative to the folder the program was started in, as its absolute path when it
  // is a file of that folder; empty otherwise (the search paths are asked then).
  static CVyString StartFolderFile(const CVyString& name);

  // Resolving getters: resolved on the first call through the hub, stored from then on; a name
  // relative to the start folder is that folder's file, as a drawing named on the command line.
  const CVyString& GetScript() const;
  const CVyString& GetTemplate() const;
  const CVyString& GetDrawingFile() const;
  const CVyString& GetSheetSet() const;

  const CVyString& GetHardwareConfiguration() const { return m_sHardwareConfiguration; }
  const CVyString& GetView() const { return m_sView; }
  const std::vector<CVyString>& GetSupportFolders() const { return m_aSupportFolders; }
  bool IsDefaultPointingDevice() const { return m_bDefaultPointingDevice; }
  bool IsNoLogo() const { return m_bNoLogo; }
  bool IsMinimized() const { return m_bMinimized; }
  bool IsHidden() const { return m_bHidden; }
  const CVyString& GetProfile() const { return m_sProfile; }
  bool IsNoSSM() const { return m_bNoSSM; }
  const CVyString& GetWorkspace() const { return m_sWorkspace; }
  const CVyString& GetPlotFile() const { return m_sPlotFile; }
  const CVyString& GetGLProfileName() const { return m_sGLProfileName; }
  const CVyString& GetAnglePlatformName() const { return m_sAnglePlatformName; }
  const std::vector<CVyString>& GetDrawingFiles() const { return m_aDrawingFiles; }
  const std::vector<CVyString>& GetStartupLoadModules() const { return m_aStartupLoadModules; }
  bool IsIgnoreAllAsserts() const { return m_bIgnoreAllAsserts; }
  bool IsPrintConfigImport() const { return m_bPrintConfigImport; }
  bool IsAutomation() const { return m_bAutomation; }
  bool IsPerformanceMonitor() const { return m_bPerformanceMonitor; }
  bool ShowVersionInformation() const { return m_bShowVersionInformation; }
  // "--help": the switches are printed and the program ends.
  bool ShowHelp() const { return m_bShowHelp; }
  // The value switch that was the last argument and so got no value ("-b"), else empty.
  const CVyString& GetSwitchWithoutValue() const { return m_sMissingValue; }
  // What "--help" prints: the usage line and one line per switch of the table.
  static QString HelpText();
  bool IsIgnoreBlacklist() const { return m_bIgnoreBlacklist; }
  bool IsMigration() const { return m_bMigration; }
  bool IsResetProfile() const { return m_bResetProfile; }
  bool IsATFBombed() const { return m_bATFBombed; }
  // The test service for an automated-test module is offered only when asked for.
  bool IsTestService() const { return m_bTestService; }
  bool IsUseCrashpad() const { return m_bUseCrashpad; }
  bool IsDisableHighDpi() const { return m_bDisableHighDpi; }
  bool IsCrashOnExit() const { return m_bCrashOnExit; }
  const CVyString& GetCloudStorageUrl() const { return m_sCloudStorageUrl; }
  // -log, or the key "log_enabled" in the "Logging" settings of the organisation.
  bool IsLogging() const;

  // Setters for use after parsing; they leave the resolved marks alone.
  void SetScript(const CVyString& text) { m_sScript = text; }
  // The script switch as given (made absolute when it names a file of the start folder), unsearched.
  const CVyString& GetScriptAsGiven() const { return m_sScript; }
  void SetTemplate(const CVyString& text) { m_sTemplate = text; }
  void SetHardwareConfiguration(const CVyString& text) { m_sHardwareConfiguration = text; }
  void SetView(const CVyString& text) { m_sView = text; }
  void SetProfile(const CVyString& text) { m_sProfile = text; }
  void SetSheetSet(const CVyString& text) { m_sSheetSet = text; }
  void SetWorkspace(const CVyString& text) { m_sWorkspace = text; }
  void SetPlotFile(const CVyString& text) { m_sPlotFile = text; }
  void SetSupportFolders(const CVyString& text);
  void SetDrawingFile(const CVyString& text);
  void SetCloudStorageUrl(const CVyString& text);
  void SetIsDefaultPointingDevice() { m_bDefaultPointingDevice = true; }
  void SetIsNoLogo() { m_bNoLogo = true; }
  void SetIsMinimized() { m_bMinimized = true; }
  void SetIsHidden() { m_bHidden = true; }
  void SetIsNoSSM() { m_bNoSSM = true; }
  void SetIsAutomation() { m_bAutomation = true; }
  void SetIsPerformanceMonitor() { m_bPerformanceMonitor = true; }
  void SetIsMigration() { m_bMigration = true; }
  void SetIsResetProfile() { m_bResetProfile = true; }
  void SetLogging() { m_bLogging = true; }
  void SetShowVersionInformation() { m_bShowVersionInformation = true; }
  void SetIsPrintConfigImport() { m_bPrintConfigImport = true; }
  void SetIsIgnoreAllAsserts(bool ignore) { m_bIgnoreAllAsserts = ignore; }
  void SetIsIgnoreBlacklist(bool ignore) { m_bIgnoreBlacklist = ignore; }

  bool HasValid(ResolvedValue value) const { return m_resolved.count(value) != 0; }
  void SetHasValid(ResolvedValue value) const { m_resolved.insert(value); }

private:
  static CVyString argumentAt(int index, char** argv, const QStringList& args);
  void applyDrawing(const CVyString& value);

  mutable CVyString m_sScript;
  mutable CVyString m_sTemplate;
  CVyString m_sHardwareConfiguration;
  CVyString m_sView;
  std::vector<CVyString> m_aSupportFolders;
  bool m_bDefaultPointingDevice = false;
  bool m_bNoLogo = false;
  bool m_bMinimized = false;
  bool m_bHidden = false;
  CVyString m_sProfile;
  bool m_bNoSSM = false;
  mutable CVyString m_sSheetSet;
  CVyString m_sWorkspace;
  mutable CVyString m_sDrawingFile;
  CVyString m_sPlotFile;
  CVyString m_sGLProfileName;
  CVyString m_sAnglePlatformName;
  std::vector<CVyString> m_aDrawingFiles;
  std::vector<CVyString> m_aStartupLoadModules;
  mutable std::set<ResolvedValue> m_resolved;
  bool m_bIgnoreAllAsserts = true;
  bool m_bPrintConfigImport = false;
  bool m_bAutomation = false;
  bool m_bPerformanceMonitor = false;
  bool m_bShowVersionInformation = false;
  bool m_bShowHelp = false;
  CVyString m_sMissingValue;
  bool m_bIgnoreBlacklist = false;
  bool m_bMigration = false;
  bool m_bResetProfile = false;
  bool m_bATFBombed = false;
  bool m_bTestService = false;
  bool m_bUseCrashpad = false;
  bool m_bDisableHighDpi = false;
  bool m_bCrashOnExit = false;
  CVyString m_sCloudStorageUrl;
  mutable bool m_bLogging = false;
};
