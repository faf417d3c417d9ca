#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QSet>
#include <QString>

#include "cvystring.h"
#include "cvysystemfiles.h"
#include "services/cvyuserdatafolder.h"

class CVySettings;

// The support and system paths of one profile: search paths, support folders and files, the
// per-language defaults, the user-data folder and the placeholders with which stored paths are
// written independent of the machine. Every profile owns one; main thread only.
class CVySystemFilesImpl : public CVySystemFiles
{
public:
  using PathList = std::vector<CVyString>;
  using LanguageMap = std::map<int, CVyString>;

  enum _PathType
  {
    kUserData = 0
  };

  // One folder name per folder kind: under the user-data folder (s_UserPaths) or, for the
  // installed defaults, relative to the program's folder (s_DefaultPaths).
  struct Paths
  {
    CVyString support;
    CVyString menus;
    CVyString fonts;
    CVyString printStyles;
    CVyString multilineStyles;
    CVyString linetypes;
    CVyString resources;
    CVyString temp;
    CVyString autosave;
    CVyString alias;
    CVyString workspace;
    CVyString templates;
    CVyString printSettings;
    CVyString drawingBorders;
    CVyString titleBlocks;
  };

  struct DefaultValues
  {
    CVyString textEditor;
    CVyString mainDictionary;
    CVyString customDictionary;
    CVyString altFontFile;
    CVyString fontFileMap;
  };

  CVySystemFilesImpl();
  ~CVySystemFilesImpl() override;

  // ---- Accessors; normalised getters give each folder with exactly one trailing separator ----
#define CVY_SF_LIST(Name, key)        \
  virtual PathList Get##Name() const; \
  virtual void Set##Name(const PathList& paths);
#define CVY_SF_FOLDER(Name, key)       \
  virtual CVyString Get##Name() const; \
  virtual void Set##Name(const CVyString& path);
#define CVY_SF_TEXT(Name, key) CVY_SF_FOLDER(Name, key)
#define CVY_SF_TEXT_RO(Name, key) virtual CVyString Get##Name() const;
#include "services/cvysystemfilesimpl.def"
#undef CVY_SF_LIST
#undef CVY_SF_FOLDER
#undef CVY_SF_TEXT
#undef CVY_SF_TEXT_RO

  // Language kinds: the stored text when not empty, else the language map's entry for LANGUAGE,
  // else its entry 0, else empty.
  CVyString GetHelpFile() override;
  void SetHelpFile(const CVyString& file) override;
  CVyString GetPlotStyleTablesPath() override;
  void SetPlotStyleTablesPath(const CVyString& path) override;
  CVyString GetMultilineStylePath() override;
  void SetMultilineStylePath(const CVyString& path) override;
  CVyString GetLinetypesPath() override;
  void SetLinetypesPath(const CVyString& path) override;
  CVyString GetAliasPath() override;
  void SetAliasPath(const CVyString& path) override;
  CVyString GetMenuFile() override;
  void SetMenuFile(const CVyString& file) override;
  CVyString GetTemplateDWGPath() override;
  void SetTemplateDWGPath(const CVyString& path) override;

  // Kept in the application variables SAVEFILEPATH, LOGFILEPATH and XLOADPATH.
  virtual CVyString GetAutosavePath() const;
  virtual void SetAutosavePath(const CVyString& path);
  virtual CVyString GetLogFilePath() const;
  virtual void SetLogFilePath(const CVyString& path);
  virtual CVyString GetTempXRefPath() const;
  virtual void SetTempXRefPath(const CVyString& path);

  // No project files on this platform.
  virtual CVyString GetProjectFilePath(const CVyString& project) const;
  virtual void SetProjectFilePath(const CVyString& project, const CVyString& path);

  CVyString GetApplicationPath() override;
  // The versioned user-data folder of the current version; nothing is created.
  CVyString GetUserDataPath() override;

  // Folders separated by ";", appended to the support paths when they are built.
  void SetAdditioinalSupportPaths(const CVyString& paths) override;
  CVyString SetAdditioinalSupportPaths() const;

  // ---- The user-data folder and the placeholders ----
  // The user-data folder (type 0; other types give empty): the override as set, else the
  // product's folder, with the version folder when asked for. Empty when the version or its
  // folder is missing and may not or cannot be made.
  static CVyString GetPath(_PathType type, bool withVersion, bool create, bool previousVersion);
  // Rebuilds the placeholder table from the folders as they are now.
  static void UpdateSystemPaths();
  // Expands "%NAME%" tokens (any letter case) anywhere in the text.
  static bool ConvertToFullPath(CVyString& path);
  // Replaces a known folder that begins the text, or a ";"-separated part of it, by its token.
  // Only whole leading folders are folded, with letter case.
  static bool ConvertFromFullPath(CVyString& path);
  static const std::vector<std::pair<CVyString, CVyString>>& GetPlaceholderTable();

  // ---- Settings group "files" ----
  void Load(CVySettings* settings);
  void Save(CVySettings* settings);
  PathList ReadArray(CVySettings* settings, const CVyString& key) const;
  CVyString ReadString(CVySettings* settings, const CVyString& key) const;
  void WriteArray(CVySettings* settings, const CVyString& key, const PathList& paths);
  void WriteString(CVySettings* settings, const CVyString& key, const CVyString& text);
  // A list stored as one text joined with ";": read back without empty parts and without parts
  // that repeat an earlier one in any letter case.
  static void ReadStringArray(CVySettings* settings, const CVyString& group, const CVyString& key,
                              PathList& paths);
  static void WriteStringArray(CVySettings* settings, const CVyString& group, const CVyString& key,
                               const PathList& paths);

  // ---- Default paths ----
  // Gives every kind that is empty, or whose folders are missing, a default from the user-data
  // folder and the installed default files, copying the defaults into the user's folders.
  void BuildPaths();
  // The defaults that depend on values built before (smart-new template, installed font map).
  void PostBuildPaths();
  CVyString BuildPath(const CVyString& userName, const CVyString& defaultName, bool copyDefaults,
                      bool previousVersion, bool create) const;
  static bool CheckPathsExist(const PathList& paths);
  void ResolveRelativePath(const CVyString& path, CVyString& resolved) const;
  CVyString BuildLanguagePath(const CVyString& userName, int languageId, bool previousVersion) const;
  static CVyString BuildHelpFilePath(const CVyString& folder, int languageId);

  // Copies a folder tree into an existing folder without replacing files that are there; every
  // target file is made writable by its owner. Hidden entries are left out.
  static void CopyFiles(const QString& source, const QString& destination);

  static void OnDWGDirectInitialized();
  static void OnDWGDirectUninitialized();

  static const CVyString s_GroupName;
  static const CVyString s_sVarBegin;
  static const CVyString s_sVarEnd;
  static const Paths s_UserPaths;
  static const Paths s_DefaultPaths;
  static const DefaultValues s_DefaultValues;

private:
  CVyString languageValue(const CVyString& stored, const LanguageMap& map) const;

#define CVY_SF_LIST(Name, key) PathList m_arr##Name;
#define CVY_SF_FOLDER(Name, key) CVyString m_str##Name;
#define CVY_SF_TEXT(Name, key) CVyString m_str##Name;
#define CVY_SF_TEXT_RO(Name, key) CVyString m_str##Name;
#include "services/cvysystemfilesimpl.def"
#undef CVY_SF_LIST
#undef CVY_SF_FOLDER
#undef CVY_SF_TEXT
#undef CVY_SF_TEXT_RO

  CVyString m_strMenuFile;
  LanguageMap m_mapMenuFiles;
  CVyString m_strAliasPath;
  LanguageMap m_mapAliasPaths;
  CVyString m_strMultilineStylePath;
  LanguageMap m_mapMultilineStylePaths;
  CVyString m_strLinetypesPath;
  LanguageMap m_mapLinetypesPaths;
  CVyString m_strPlotStyleTablesPath;
  LanguageMap m_mapPlotStyleTablesPaths;
  CVyString m_strTemplateDWGPath;
  LanguageMap m_mapTemplateDWGPaths;
  CVyString m_strHelpFile;
  LanguageMap m_mapHelpFiles;

  CVyString m_strAdditionalSupportPaths;

  friend class CVyDefaultPathBuilder;
  friend struct CVySystemFilesSettingsTable;
};

// The SDK's assertion handler: forwards to the kernel's assertion reporter.
void AssertFunc(const char* condition, const char* file, int line);
