#pragma once

#include <map>

#include <QString>

#include "cvystring.h"

// A profile's command aliases: every "*.xml" file of its alias folder read into one table from
// alias to command, both in upper case. Files are read in name order ignoring case, so a record
// of a later file, and a later record within a file, wins. The profile holds one and rebuilds it
// each time it becomes current. Main thread only.
class CVyProfileAliases
{
public:
  using AliasTable = std::map<CVyString, CVyString>;

  // Empties the table and fills it from the folder's alias files. An empty folder name reads
  // nothing (it would otherwise mean the working folder).
  void LoadAliases(const CVyString& aliasFolder);
  // The command for a typed name (blanks, then line feeds trimmed; any case), following chains
  // of aliases; else the command of "_" and the name; else the name exactly as given.
  CVyString ResolveAlias(const CVyString& name) const;

  const AliasTable& GetAliases() const { return m_aliases; }

  // Adds the records of one alias file; true when the file parsed as XML, else false with why
  // (the line and the reader's reason) when asked. Keeps a ".bak" and an ".original" copy of the
  // file beside it, written once from the file's bytes.
  static bool LoadAliasFile(const CVyString& path, AliasTable& table, QString* why = nullptr);
  // The folder of the aliases the program ships; a damaged file of the user's is replaced by the
  // shipped file of its name while it stays damaged. Empty: none.
  void SetShippedFolder(const QString& folder) { m_shipped = folder; }

private:
  AliasTable m_aliases;
  QString m_shipped;
};

// Copies the file at source to target unless target exists; nothing while running as a worker
// of the automated test framework. Failures are skipped silently.
void CreateBackUp(const CVyString& source, const CVyString& target);
