#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Settings/cvyfilehandling.h"
#include "Dataextract/Settings/dataextract_export.h"

class OdDbBlockReference;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbObject;
class OdDbTable;
class OdDbDataLink;
class OdEdCommandContext;
class OdRxObject;
class QModelIndex;
class QObject;
class CVyPropertyDescription;
class CVyVariant;

// The whole-file operations of an extraction: its settings file and the text files of its table.
class DATAEXTRACT_EXPORT CDataextractHelper
{
public:
  // Reads the settings file into the records. A missing or empty file leaves them as they are;
  // a file that cannot be read or breaks off answers a status that says where (and what came
  // before stays applied), and is warned about.
  static CVySettingsReadStatus loadSetting(const CVyString& path, CVyDataSourceSettings* source,
                                           CVySelectObjectSettings* objects,
                                           CVySelectPropertySettings* properties,
                                           CVyRefinedDataSettings* refined, CVyOutputSettings* output,
                                           CVyTableStyleSettings* tableStyle);

  // Whether the module of building information commands is there (set by every collection).
  static bool m_bIsBIMSupported;

  // Collects the data source's objects into its object list, the drawings read into its drawing
  // list (both replaced). Folders are scanned unless suppressScan. With a parent, drawings whose
  // unit settings differ from the current drawing's are announced once: false when the user
  // does not go on (what was collected so far stays). A drawing that cannot be read is reported
  // and left out; true otherwise.
  static bool fillDatabase(CVyDataSourceSettings* source, bool suppressScan = false,
                           QObject* parent = nullptr);
  // The objects of a drawing's layouts (model space only when the source says so).
  static void collectIds(OdDbDatabase* db, CVyDataSourceSettings* source,
                         std::vector<CVyCollectedObject>& objects, double factor);
  // The entities of one layout, as copies scaled by the factor.
  static void collectEntities(OdDbBlockTableRecord* block, CVyDataSourceSettings* source,
                              std::vector<CVyCollectedObject>& objects, double factor);
  // A copy of the reference and of what its block holds, nested blocks too, placed by the
  // matrix. Array and item references are no rows, the objects inside the items are. A block
  // holding a reference to itself is walked once.
  static void collectEntitiesInBlockReference(const OdDbBlockReference* reference,
                                              CVyDataSourceSettings* source,
                                              std::vector<CVyCollectedObject>& objects, double factor,
                                              bool extract, OdGeMatrix3d matrix, bool insideArray);
  static bool isDynamicBlock(const OdDbBlockReference* reference);
  // A block reference's type name is its block's name (a dynamic or customizable block's
  // definition name); any other object keeps the name it has.
  static void getClassName(const OdDbObject* object, CVyString& name);
  // Asks for a settings file ("DET file (*.det)"): the file request's code, the path on 5100.
  static int openDialog(CVyString& path, bool existing, QObject* parent = nullptr);
  // The question about drawings of other unit settings, installed by the interface; without one
  // the collection goes on.
  static void setUnitQuestion(std::function<bool(QObject* parent)> question);
  // The drawings the last collection could not read.
  static const std::vector<CVyString>& unreadDrawings();
  // One line per drawing the last collection left out, naming it and why; empty when none.
  static QString unreadDrawingsReport();

  // Appends the files of the folder matching any of the patterns (case ignored, hidden files
  // left out), and with subfolders those of its subfolders, as absolute native paths not in the
  // list yet. Linked folders are not followed and the walk stops at a fixed depth, so a link to
  // a parent folder lists nothing twice.
  static void iterateFiles(const CVyString& folder, bool subfolders, const std::vector<CVyString>& patterns,
                           std::vector<CVyString>& files);
  // The first source folder whose path equals the path, case ignored; null when none.
  static CVyFolderSettings* getFolderSetting(CVyDataSourceSettings* source, const CVyString& folder);

  // A full turn in the drawing's angular units ("360", "360d", "400g", radians, "N 90d E").
  static CVyString getOda2PIString(OdDbDatabase* db);
  // An entity's transparency: "ByLayer", "ByBlock" or its percentage; empty for anything else.
  static CVyString ConvertTransparencyToText(const OdDbObject* object);
  // A colour property's text with the standard names written as the program shows them.
  static CVyString colourText(const CVyString& text);

  // The table's cells as a file chosen by the path's suffix ("csv" or "txt", any case); false
  // for another suffix or when the file could not be written.
  static bool createExternalFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // Every row, fields in double quotes, separated by commas; UTF-8 with a byte order mark.
  static bool createCSVFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // Every row but the first in reading order, fields separated by tabs; UTF-8.
  static bool createTXTFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // No spreadsheet format is produced.
  static bool createXLSFile(const OdDbTable& table, const CVyString& path);

  // The cells of a table made only for a file, row by row as the table would hold them (title row,
  // header row when shown, data rows) and its flow: held to no placed table's row bound.
  struct FileCells
  {
    std::vector<std::vector<QString>> rows;
    bool bottomUp = false;
  };
  // The file's cells from the rows and headers (both refined in place, as for a table); kError
  // when no column is left or the drawing has no table style of that name.
  static int createFileCells(std::vector<std::vector<CVyString>>& rows, std::vector<CVyString>& headers,
                             const CVyRefinedDataSettings& refined, const CVyTableStyleSettings& style,
                             OdDbDatabase* db, FileCells& cells);
  // Writes them as createExternalFile writes a table's cells.
  static bool createExternalFile(const FileCells& cells, const CVyString& path, QString* error = nullptr);

  // Appends "Count", "Name" and the titles of the checked properties, leaving out a property
  // title that repeats a shown Count or Name column.
  static void addColumns(const std::map<CVyString, CVyStorage>& properties, bool countColumn, bool nameColumn,
                         std::vector<CVyString>& columns);
  // Appends one row per extracted object of a checked type (or, combining, per group of equal
  // rows, counted): entry 1 the type's display name, the others the texts of the properties,
  // constant attributes and drawing information their titles name. Values are written in the
  // current drawing's units (null: the active document's).
  static void addRows(const std::vector<CVyString>& columns, const std::vector<CVyCollectedObject>& objects,
                      const std::map<CVyString, CVyStorage>& types,
                      const std::map<CVyString, CVyStorage>& properties, bool combine,
                      std::vector<std::vector<CVyString>>& rowList, OdDbDatabase* current = nullptr);
  // The columns titled by the tags of the block's constant attributes.
  static void addCustomRows(const CVyCollectedObject& entry, const std::vector<CVyString>& columns,
                            std::vector<CVyString>& row);
  // The columns of the drawing's file and summary information.
  static void addDwgInfoRows(const CVyCollectedObject& entry, const std::vector<CVyString>& columns,
                             std::vector<CVyString>& row);
  // The text of a property's value in the column of that title.
  static CVyString cellText(OdDbDatabase* db, OdRxObject* object, const CVyPropertyDescription* description,
                            const CVyVariant& value, const CVyString& title);
  // A value by its property's type: angles, orientations and distances through the drawing's
  // units, transparency and colour by name.
  static CVyString ConvertVariantToText(OdDbDatabase* db, OdRxObject* object,
                                        const CVyPropertyDescription* description);
  // The order of two cells of the wizard's tables by their sort values: empty first; typed,
  // times and numbers by value; otherwise their texts as the locale sorts them.
  static bool lessThan(const QModelIndex& left, const QModelIndex& right, bool typed);

  // Appends the rows of the objects (entry 0, the count, still empty): each with count 1, or,
  // combining, one row per group of equal rows, counted, where its first member stood.
  static void appendCountedRows(std::vector<std::vector<CVyString>> rows, bool combine,
                                std::vector<std::vector<CVyString>>& rowList);

  // Result codes of the table and data link operations.
  enum
  {
    kNormal = 5100,
    kError = -5001,
    kCancel = -5002
  };

  // The questions and the data view the table layout needs from the interface; installed while
  // the library is loaded. Without them a large table is made, edited cells are kept, a
  // cancelled point cancels and the rows keep their order.
  struct TableQuestions
  {
    std::function<bool()> largeTable;      // true: make it anyway
    std::function<bool()> overwriteEdited; // true: overwrite cells edited after the update
    std::function<bool()> cancelInsertion; // true: give up the insertion
    std::function<void(std::vector<CVyString>& headers, std::vector<std::vector<CVyString>>& rows,
                       const std::map<int, int>& order, const std::vector<int>& hidden, int sortColumn,
                       int sortOrder)>
      refine;
  };
  static void setTableQuestions(const TableQuestions& questions);

  // Lays out the table from the rows and headers (both refined in place): a new table is built,
  // one in a drawing is rewritten in place when its row count stays, else rebuilt. kError when
  // the user declined a large table (declined, when given, is then set) or the drawing has no
  // table style of that name. The table style is looked up in db, else in the table's drawing,
  // else the active one. Without askLarge a large table is made without the question (a table that
  // only feeds a file takes nothing of the drawing).
  static int createTableInternally(OdDbTable* table, std::vector<std::vector<CVyString>>& rows,
                                   std::vector<CVyString>& headers, const CVyRefinedDataSettings& refined,
                                   const CVyTableStyleSettings& style, OdDbDatabase* db = nullptr,
                                   bool* declined = nullptr, bool askLarge = true);
  // Builds every cell: title row (cell style titleCell), header row (headerCell) when shown,
  // then the data rows (dataCell). The header row is suppressed on the table, not on its style.
  static int createTable(OdDbDatabase* db, OdDbTable* table, int titleCell, int headerCell, int dataCell,
                         const OdDbObjectId& styleId, bool headersShown, const CVyString& title,
                         const std::vector<std::vector<CVyString>>& rows,
                         const std::vector<CVyString>& headers);
  static double getTextObjectWidth(const OdDbTable* table, OdUInt32 row, OdUInt32 column);
  // The cells linked to a data link: first row, first column, last row, last column; -1 each
  // when none.
  static void getLinkedCellRange(const OdDbTable* table, int& firstRow, int& firstColumn, int& lastRow,
                                 int& lastColumn);
  static bool IsCellModifiedAfterUpdate(const OdDbTable* table);
  // Asks for the insertion point with the table's outline following the cursor, then adds the
  // table to the current space, tags it with the settings file and links its cells.
  static int insertTable(OdEdCommandContext* context, OdDbTable* table, const CVyString& templatePath);

  // The data links of extraction tables, in the drawing the table or the link belongs to.
  static void attachTableXData(OdDbTable* table, const CVyString& templatePath);
  // The settings file path a table is tagged with; empty when none.
  static CVyString templatePathOf(const OdDbObject* table);
  static OdDbObjectId getDatalinkFromTable(OdDbTable* table);
  static OdDbObjectId getDatalinkDict(OdDbDatabase* db, bool forWrite);
  static void attachDatalink(const OdDbTable* table, const CVyString& path);
  static void modifyXData(OdDbDataLink* link, const OdDbTable* table);
  static void addNewXData(OdDbDataLink* link, const OdDbTable* table);
  // The tables listed by the link, each once, that resolve in its drawing.
  static std::vector<OdDbObjectId> targetTables(const OdDbDataLink* link);
  // After a table of the settings file was erased: its link drops every erased table.
  static void removeDatalink(OdDbDatabase* db, const CVyString& path);
  // Updates the tables of every extraction data link of the drawing. Every link's result is
  // kept: kNormal when all succeeded; the paths of the links that failed are added to failed.
  static int updateDatalink(OdDbDatabase* db, std::vector<CVyString>* failed = nullptr);
  // Links every cell of the rows below the title to the data link.
  static void linkTableCells(OdDbTable* table, const OdDbObjectId& link);
  static int updateTables(OdDbDatabase* db, const std::vector<OdDbObjectId>& tables, const CVyString& path);

  // The bytes the writers put in a file.
  static QByteArray csvText(const OdDbTable& table);
  static QByteArray txtText(const OdDbTable& table);
};
