#pragma once

#include <functional>
#include <map>

#include <QList>
#include <QString>

#include "DbDictionary.h"
#include "DbTable.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

// What a column of a sheet list table shows (5 and 6 are not used).
enum CellDataType
{
  kCellNone = 0,
  kCellSheetNumber = 1,
  kCellSheetTitle = 2,
  kCellSheetDescription = 3,
  kCellSheetPlot = 4,
  kCellDrawingTitle = 7,
  kCellDrawingSubject = 8,
  kCellDrawingAuthor = 9,
  kCellDrawingKeywords = 10,
  kCellDrawingComments = 11,
  kCellDrawingHyperlinkBase = 12,
  kCellDrawingCreateDate = 13,
  kCellDrawingSaveDate = 14,
  kCellDrawingLastSavedBy = 15,
  kCellDrawingRevisionNumber = 16,
  kCellDrawingEditingTime = 17,
  kCellCustomProperty = 18, // a sheet custom property, named by the column's label
};

// A column as the sheet list table dialog holds it: the heading, the data type and its label
// (for a custom property column the property's name).
struct CVySheetListColumn
{
  QString heading;
  int type = kCellNone;
  QString label;
};

// What the record says of the dialog's choices.
struct CVySheetListSelection
{
  QString title;
  bool showSubheader = false;
  QString sheetSetId;              // upper case, the letter g in front
  std::map<QString, bool> checked; // upper-case identifier -> ticked; the first occurrence holds
};

// The record a sheet list table carries of how it was made: the xrecord "ASDK_XREC_TOC2" in the
// table's extension dictionary ("TOC_XRECORD2", 101, title, subheaders hidden, 1, 0, the columns,
// then the selection tree's items). Readers follow the record by group codes and stop at its end,
// so a short or damaged record reads as far as it goes.
class SHEETGROUPS_EXPORT CVySheetListTableData
{
public:
  static const wchar_t* const kRecordName; // "ASDK_XREC_TOC2"

  // The dialog's label of a data type; empty for unknown ones.
  static QString dataTypeLabel(int type);
  // The object's extension dictionary open for write, made when it has none; null when it
  // cannot be (an object outside a drawing).
  static OdDbDictionaryPtr getExtensionDictInWriteMode(OdDbObject* object);
  // Writes or rewrites the record: the tree writer puts the count and item groups after the
  // first buffer (CVyFilesTreeView::addXRecordData); the widths are the table's now.
  static void attachExtensionDictToTable(OdDbTable* table, const CVyString& title,
                                         const QList<CVySheetListColumn>& columns, bool hideSubheaders,
                                         const std::function<void(OdResBuf*)>& addTreeRecords);
  static OdDbXrecordPtr findRecord(const OdDbObject* table);
  // False when the table has no record.
  static bool readSelection(const OdDbObject* table, CVySheetListSelection& selection);
  static bool readSelection(const OdResBuf* chain, CVySheetListSelection& selection);
  // The columns' count as the record gives it (0 or less: none), the columns appended.
  static int readColumns(const OdDbObject* table, QList<CVySheetListColumn>& columns);
  static int readColumns(const OdResBuf* chain, QList<CVySheetListColumn>& columns);
};
