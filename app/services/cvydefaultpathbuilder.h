#pragma once

#include <QSet>
#include <QString>

#include "services/cvysystemfilesimpl.h"

// The default values of one profile's system files: folders made under the user-data folder,
// the installed default files copied into them, the per-language defaults, the temporary and
// automatic-save folders. It fills in what is empty or missing and keeps what is there.
class CVyDefaultPathBuilder
{
public:
  using PathList = CVySystemFilesImpl::PathList;
  using LanguageMap = CVySystemFilesImpl::LanguageMap;

  // files: not owned, outlives the builder.
  explicit CVyDefaultPathBuilder(CVySystemFilesImpl& files) : m_files(files) {}

  // Every kind that is empty, or whose folders are missing, gets its default (a step of the
  // paths host's progress each).
  void Build();
  // The defaults that depend on values built before (smart-new template, installed font map).
  void PostBuild();

  // The user's folder userName under the versioned user-data folder (made when create), with
  // the installed defaultName copied in when copyDefaults and the folder holds no file yet.
  // Empty without a user-data folder.
  static CVyString BuildPath(const CVyString& userName, const CVyString& defaultName, bool copyDefaults,
                             bool previousVersion, bool create);
  static bool CheckPathsExist(const PathList& paths);
  // A relative path against the program's folder.
  static void ResolveRelativePath(const CVyString& path, CVyString& resolved);
  // The language's folder below the user's folder userName, else the English one, else the
  // folder itself; empty when that is missing.
  static CVyString BuildLanguagePath(const CVyString& userName, int languageId, bool previousVersion);
  // The first help collection in the language's folder of folder (-1: folder itself).
  static CVyString BuildHelpFilePath(const CVyString& folder, int languageId);

  // Copies a folder tree into an existing folder without replacing files that are there; every
  // target file is made writable by its owner. Hidden entries are left out.
  static void CopyFiles(const QString& source, const QString& destination);

private:
  static void copyTree(const QString& source, const QString& destination, QSet<QString>& guard);
  void fillLanguageMap(LanguageMap& map, const CVyString& base, const CVyString& userName,
                       bool previousVersion);
  void buildTempFolder(bool locationChanged);
  bool previousTempLocationChanged();
  void buildHelpFile();

  CVySystemFilesImpl& m_files;
};
