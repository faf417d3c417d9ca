#pragma once

#include <map>
#include <utility>
#include <vector>

#include "DbDatabase.h"
#include "DbObject.h"
#include "DbObjectId.h"
#include "cvystring.h"

// The records that describe one extraction: where the data comes from, which objects and
// properties, how rows are refined, what is produced and how the table looks. Plain records; the
// wizard and the command-line extraction fill them, collection, row building and the writers
// read them. Every list owns its entries.

// One checkable named entry: an object type, property, category or a drawing of a folder.
struct CVyStorage
{
  bool checked = true;
  CVyString name;
};

struct CVyFolderSettings
{
  bool autoInclude = false;
  bool includeSubfolders = true;
  bool useWildcard = false;
  bool showExpanded = true; // not stored
  bool pageFlag = false;    // not stored
  CVyString wildcard;
  CVyString folderPath;
  // The drawings found in the folder, named by their path relative to the folder.
  std::vector<CVyStorage> drawings;
};

// One collected object: a selected object of the current drawing, or a copy (in no drawing) of an
// entity of a layout or a block. The drawing it comes from stays open in the data source's
// opened databases, so its summary and attribute columns can be filled.
struct CVyCollectedObject
{
  OdDbObjectPtr object;
  bool extract = true; // false: carried, but no row
  OdDbDatabase* database = nullptr;
};

struct CVyDataSourceSettings
{
  bool useDrawings = true;
  bool includeCurrentDrawing = true;
  bool extractFromBlocks = true;
  bool extractFromXrefs = true;
  bool includeXrefsInBlockCounts = false;
  bool modelSpaceOnly = false;
  // Last choices of the folder options dialog; not stored.
  bool lastAutoInclude = false;
  bool lastIncludeSubfolders = true;
  bool lastUseWildcard = false;
  // Cleared by every collection; set when a non-uniformly scaled block reference was met.
  bool nonUniformBlocksFound = false;
  CVyString lastWildcard = CVyString(L"*.DXF");
  CVyString lastFolder;
  std::vector<CVyString> drawingFiles;
  std::vector<CVyFolderSettings> folders;
  // Drawings the collection opened; they stay open while the collected objects are in use.
  std::vector<OdDbDatabasePtr> openedDatabases;
  std::vector<CVyCollectedObject> collectedObjects;
  std::vector<CVyString> selectedHandles;
};

struct CVySelectObjectSettings
{
  bool displayAllTypes = true;
  bool blocksOnly = true;
  bool blocksWithAttributesOnly = false;
  bool inUseOnly = true;
  int sortColumn = 1;
  int sortOrder = 0;
  std::map<CVyString, CVyStorage> objects;
  std::vector<CVyString> wizardList; // not stored
};

struct CVySelectPropertySettings
{
  int sortColumn = 1;
  int sortOrder = 0;
  std::map<CVyString, CVyStorage> properties;
  std::map<CVyString, CVyStorage> categories;
};

struct CVyRefinedDataSettings
{
  bool combineIdenticalRows = true;
  bool countColumn = true;
  bool nameColumn = true;
  int sortColumn = 0;
  int sortOrder = 0;
  std::vector<std::vector<CVyString>> rows; // not stored
  std::vector<CVyString> columns;           // not stored
  std::map<int, int> columnOrder;
  std::vector<int> hiddenColumns;
};

struct CVyOutputSettings
{
  bool insertTable = true;
  bool externalFile = false;
  CVyString filePath;
};

struct CVyTableStyleSettings
{
  CVyString title;
  bool propertyNamesAsHeaders = true;
  CVyString tableStyle;
  int firstRowCellStyle = 1;
  int secondRowCellStyle = 2;
  int otherRowsCellStyle = 3;
};

// How the wizard was started; not stored in the settings file.
struct CVyCreationSettings
{
  bool createNew = true;
  bool useTemplate = false;
  CVyString templatePath;
  CVyString editedPath;
  CVyString settingsPath;
};
