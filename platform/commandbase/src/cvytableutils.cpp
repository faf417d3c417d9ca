/*
 * Supplies the format and precision choices for a cell data type, the text of a table cell, and a
 * process-wide formula switch that starts off. getPrecisionList takes an index into the list that
 * getFormatList builds for the same type. The order of those entries therefore matters: moving one
 * changes which precisions it gets.
 */
#include "cvytableutils.h"

#include "DbTable.h"

namespace
{
bool g_formulas = false;

// Precisions as the number 0 shows with each count of decimals.
QStringList decimals(int most)
{
  QStringList list{QStringLiteral("0")};
  for (int n = 1; n <= most; ++n)
    list << QStringLiteral("0.") + QString(n, QLatin1Char('0'));
  return list;
}
} // namespace

bool CVyTableUtils::IsExcelFormulationFeatureEnabled() { return g_formulas; }
void CVyTableUtils::SetExcelFormulationFeatureEnabled(bool enabled) { g_formulas = enabled; }

// Replaces the list's old content. A type not handled here leaves it empty, and getPrecisionList
// then offers nothing either.
void CVyTableUtils::getFormatList(int dataType, QStringList& formats)
{
  formats.clear();
  switch (dataType) {
  case kAngle:
    formats << QStringLiteral("Decimal degrees") << QStringLiteral("Deg/Min/Sec") << QStringLiteral("Grads")
            << QStringLiteral("Radians");
    break;
  case kCurrency:
    formats << QStringLiteral("$") << QStringLiteral("\u20ac") << QStringLiteral("\u00a3")
            << QStringLiteral("\u00a5");
    break;
  case kDate:
    formats << QStringLiteral("M/d/yyyy") << QStringLiteral("d/M/yyyy") << QStringLiteral("yyyy-MM-dd")
            << QStringLiteral("dddd, MMMM d, yyyy");
    break;
  case kDecimalNumber:
    // getPrecisionList relies on these positions: 1 is scientific, 4 architectural and 5
    // fractional.
    formats << QStringLiteral("Current units") << QStringLiteral("Scientific") << QStringLiteral("Decimal")
            << QStringLiteral("Engineering") << QStringLiteral("Architectural") << QStringLiteral("Fractional");
    break;
  case kPercentage:
  case kPoint:
  case kWholeNumber:
  case kGeneral:
  case kNote:
    formats << QStringLiteral("General");
    break;
  default:
    break;
  }
}

void CVyTableUtils::getPrecisionList(int dataType, int formatIndex, QStringList& precisions)
{
  precisions.clear();
  QStringList formats;
  // Built only for its length, which bounds formatIndex; an index outside it leaves precisions
  // empty.
  getFormatList(dataType, formats);
  if (formatIndex < 0 || formatIndex >= formats.size())
    return;
  switch (dataType) {
  case kAngle:
    // Index 1 is Deg/Min/Sec, with five steps from whole degrees to hundredths of a second. The
    // other angle formats get nine entries, from none to eight decimals.
    precisions = formatIndex == 1 ? QStringList{QStringLiteral("0d"), QStringLiteral("0d00'"),
                                                QStringLiteral("0d00'00\""), QStringLiteral("0d00'00.0\""),
                                                QStringLiteral("0d00'00.00\"")}
                                  : decimals(8);
    break;
  case kCurrency:
  case kPercentage:
  case kPoint:
    precisions = decimals(8);
    break;
  case kDecimalNumber:
    if (formatIndex == 4 || formatIndex == 5) // architectural and fractional: the denominators
      precisions << QStringLiteral("1") << QStringLiteral("1/2") << QStringLiteral("1/4") << QStringLiteral("1/8")
                 << QStringLiteral("1/16") << QStringLiteral("1/32") << QStringLiteral("1/64")
                 << QStringLiteral("1/128") << QStringLiteral("1/256");
    else if (formatIndex == 1) {
      // Adds a sample exponent to each entry, so "0.00" becomes "0.00E+01".
      for (const QString& digits : decimals(8))
        precisions << digits + QStringLiteral("E+01");
    } else {
      // Reached by current units, decimal and engineering, at indexes 0, 2 and 3.
      precisions = decimals(8);
    }
    break;
  default: // whole numbers, dates, notes and general values have no precision to choose
    break;
  }
}

OdString CVyTableUtils::GetTextStringFromValue(const OdDbTable* table, int row, int column)
{
  // Valid indexes run from 0 to the count less one; others, or a null table, give an empty string
  // instead of reaching the table.
  if (!table || row < 0 || column < 0 || static_cast<OdUInt32>(row) >= table->numRows() ||
      static_cast<OdUInt32>(column) >= table->numColumns())
    return OdString();
  const OdString value = table->valueText(static_cast<OdUInt32>(row), static_cast<OdUInt32>(column));
  // The cell's value text is preferred; its plain text string is used only when that is empty.
  return value.isEmpty() ? table->textString(static_cast<OdUInt32>(row), static_cast<OdUInt32>(column)) : value;
}
