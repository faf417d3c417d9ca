#pragma once

#include <QStringList>

#include "OdString.h"
#include "commandbase_export.h"

class OdDbTable;

// What table cells can hold and how their values read: the data types of a cell, the formats of
// each type and the precisions of each format, as the data format dialogs list them.
class COMMANDBASE_EXPORT CVyTableUtils
{
public:
  enum CellDataType
  {
    kAngle = 0,
    kCurrency = 1,
    kDate = 2,
    kDecimalNumber = 3,
    kGeneral = 4,
    kNote = 5,
    kPercentage = 6,
    kPoint = 7,
    kWholeNumber = 8,
  };

  // Whether cells may hold formulas (off here: no formula engine).
  static bool IsExcelFormulationFeatureEnabled();
  static void SetExcelFormulationFeatureEnabled(bool enabled);

  // The formats of a data type; an unknown type has none.
  static void getFormatList(int dataType, QStringList& formats);
  // The precisions of the format at formatIndex of getFormatList; none for -1 or a format
  // without precisions.
  static void getPrecisionList(int dataType, int formatIndex, QStringList& precisions);

  // The cell's value as the cell shows it: its text, or its number with the precision of the
  // table's number format; empty for a cell outside the table.
  static OdString GetTextStringFromValue(const OdDbTable* table, int row, int column);
};
