#pragma once

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

namespace SheetGroupWizard
{
// What the pages of the new sheet set wizard share, and the builder of the sheet set it makes.
// The new file is made at its final path as soon as the flow is known and stays open and
// write-locked as the work sheet set; every page writes into it. Closing the databases is the
// owner's task.
class SHEETGROUPS_EXPORT CVySSMPageCommonInfo
{
public:
  CVySSMPageCommonInfo();
  ~CVySSMPageCommonInfo();
  CVySSMPageCommonInfo(const CVySSMPageCommonInfo&) = delete;
  CVySSMPageCommonInfo& operator=(const CVySSMPageCommonInfo&) = delete;

  // Builds the work sheet set at workFilePath: from the example (flow 0), whose subsets and
  // settings it copies without its sheets, or empty (any other flow). A path given while a work
  // sheet set exists replaces it (its file and lock are deleted first). The example itself is
  // never written: it is read from a private copy.
  void setSSFile(const CVyString& path);
  // Creates the folder of every subset's new sheet location that is missing, parents first.
  void createFolderHierarchy();
  // Subsets without a sheet template or a new-sheet location (an example's) take their parent's
  // template, and as location their own folder under the parent's when folders are made, else
  // the parent's: a new sheet in them needs no browse.
  void fillSubsetDefaults();
  // The work file given back: lock released, database closed, file deleted (a cancelled wizard).
  void discardWorkDatabase();
  // Both databases closed; the work file stays.
  void closeDatabases();

  bool newSheetLocationEdited = false;
  bool createFolders = false;
  dst::OdSmDatabase* workDatabase = nullptr;
  int flowTypeIndex = 0;
  CVyString workFilePath;
  dst::OdSmDatabasePtr exampleDatabase;
  CVyString exampleFilePath;

private:
  void fromExample(const QString& example);
  void empty();
  // The work sheet set database: kept alive here, since the manager may let go of it.
  dst::OdSmDatabasePtr m_work;
  QString m_exampleCopy; // the private copy the example database was read from
};
} // namespace SheetGroupWizard
