/*
 * Turns tables or plain cell grids into CSV or tab-separated text, and supplies the steps an
 * extraction is built from: reading settings, listing files, choosing columns, counting rows and
 * wording some values. For export, the path's suffix picks the format, the cells are walked in
 * reading order and escaped one by one, and the finished bytes go to disk in a single write. The
 * table and grid routes share the escaping and the writing, so both follow the same quoting rules.
 * Rows and columns are tied by position: the count column comes first, and the row counter writes
 * its number into the first cell.
 */
#include "cdataextracthelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbTable.h"
#include "OdTextHelpers.h"
#include "cvyunitsformatter.h"
#include "vysafefileqt.h"

namespace
{
// A cell of several contents: no field at all.
constexpr int kMultipleContentCell = 3;

// A field as the file writes it: quotes doubled, in quotes for CSV, a space when empty.
QString fieldOf(QString field, bool csv)
{
  // Quotes are doubled in both formats, but only CSV wraps the field: 5" pipe becomes "5"" pipe"
  // in CSV and 5"" pipe in the text file.
  field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  if (csv && !field.isEmpty())
    field = QLatin1Char('"') + field + QLatin1Char('"');
  // Tested after the wrapping, which skips empty fields, so an empty CSV cell comes out as one
  // bare space without quotes.
  if (field.isEmpty())
    field = QStringLiteral(" ");
  return field;
}

QString cellField(const OdDbTable& table, OdUInt32 row, OdUInt32 column, bool csv)
{
  // The space stands for cells that are neither text nor block, and for block cells whose block
  // cannot be opened.
  QString field = QStringLiteral(" ");
  const int type = table.cellType(row, column);
  if (type == OdDb::kTextCell)
    field = CVyString(table.valueText(row, column)).toQString();
  else if (type == OdDb::kBlockCell) {
    OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(table.blockTableRecordId(row, column).openObject());
    if (block.get())
      field = QStringLiteral("Block:") + CVyString(block->getName()).toQString();
  }
  // A doubled backslash in the table's text stands for a single one, so A\\B is written as A\B.
  field.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  return fieldOf(field, csv);
}

QByteArray tableText(const OdDbTable& table, bool csv)
{
  const OdUInt32 rows = table.numRows();
  const OdUInt32 columns = table.numColumns();
  const bool bottomUp = table.flowDirection() == OdDb::kBtoT;
  const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
  QString text;
  // The text file leaves out the first row in reading order (the title of a top-down table).
  for (OdUInt32 visited = csv ? 0 : 1; visited < rows; ++visited) {
    // In a bottom-up table the first row read is the last by index: with 5 rows, visited 0 reads
    // row 4 and visited 1 reads row 3.
    const OdUInt32 row = bottomUp ? rows - 1 - visited : visited;
    for (OdUInt32 column = 0; column < columns; ++column) {
      if (table.cellType(row, column) == kMultipleContentCell)
        continue;
      text += cellField(table, row, column, csv);
      if (column + 1 < columns)
        text += separator;
    }
    text += QStringLiteral("\r\n");
  }
  QByteArray bytes = text.toUtf8();
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding. It is put in front
  // after the conversion, since toUtf8 adds none.
  if (csv)
    bytes.prepend("\xEF\xBB\xBF");
  return bytes;
}

// The same text from a file's cells (their texts as given, not escaped as a table's are).
QByteArray cellsText(const CDataextractHelper::FileCells& cells, bool csv)
{
  const std::size_t rows = cells.rows.size();
  const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
  QString text;
  // With no rows the body does not run, so the unsigned rows - 1 - visited cannot wrap; a CSV is
  // then just the byte order mark. Rows may differ in length, as each is written to its own size.
  for (std::size_t visited = csv ? 0 : 1; visited < rows; ++visited) {
    const std::vector<QString>& row = cells.rows[cells.bottomUp ? rows - 1 - visited : visited];
    for (std::size_t column = 0; column < row.size(); ++column) {
      text += fieldOf(row[column], csv);
      if (column + 1 < row.size())
        text += separator;
    }
    text += QStringLiteral("\r\n");
  }
  QByteArray bytes = text.toUtf8();
  if (csv)
    bytes.prepend("\xEF\xBB\xBF");
  return bytes;
}

// Deep enough for any drawing tree; a bound against a cycle that no link check sees.
constexpr int kMaxFolderDepth = 64;

// Adds a folder's own files before going down into its subfolders. The list is shared by the whole
// recursion and checked for duplicates, so a path already in it when the call begins is not added
// twice.
void collectFiles(const QString& folder, bool subfolders, const QStringList& patterns,
                  std::vector<CVyString>& files, int depth)
{
  const QDir dir(folder);
  for (const QFileInfo& info :
       dir.entryInfoList(patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
    const CVyString path(QDir::toNativeSeparators(info.absoluteFilePath()));
    if (std::find(files.begin(), files.end(), path) == files.end())
      files.push_back(path);
  }
  if (!subfolders || depth >= kMaxFolderDepth)
    return;
  // Folders are listed without the patterns, because a filter such as *.dwg would also be applied
  // to folder names and hide most of them. Symbolic links are not followed.
  for (const QFileInfo& info :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort))
    collectFiles(info.absoluteFilePath(), true, patterns, files, depth + 1);
}

bool writeText(const CVyString& path, const QByteArray& bytes, QString* error)
{
  QString why;
  if (VySafeFile::writeFile(path.toQString(), bytes, &why))
    return true;
  if (error)
    *error = why;
  return false;
}
} // namespace

CVySettingsReadStatus CDataextractHelper::loadSetting(const CVyString& path, CVyDataSourceSettings* source,
                                                      CVySelectObjectSettings* objects,
                                                      CVySelectPropertySettings* properties,
                                                      CVyRefinedDataSettings* refined,
                                                      CVyOutputSettings* output,
                                                      CVyTableStyleSettings* tableStyle)
{
  CVySettingsReadStatus status;
  QFile file(path.toQString());
  // A missing file also reports size 0, so a missing and an empty file both leave the settings as
  // they were and return the status as constructed. A caller that needs a real file must check
  // first, as updateTables does.
  if (file.size() == 0)
    return status;
  if (!file.open(QIODevice::ReadOnly)) {
    status.ok = false;
    status.error = file.errorString();
  } else
    status = CVyFileHandling::readSettingsDocument(file.readAll(), source, objects, properties, refined,
                                                   output, tableStyle);
  if (!status.ok)
    qWarning().noquote() << QStringLiteral("%1: %2").arg(file.fileName(), status.message());
  return status;
}

void CDataextractHelper::addColumns(const std::map<CVyString, CVyStorage>& properties, bool countColumn,
                                    bool nameColumn, std::vector<CVyString>& columns)
{
  const CVyString count(QCoreApplication::translate("CDataextractHelper", "Count"));
  const CVyString name(QCoreApplication::translate("CDataextractHelper", "Name"));
  // Both columns are put in whatever the flags say, which fixes the count at index 0 and the name
  // at index 1. The flags only decide whether a property with the same title is dropped below.
  columns.push_back(count);
  columns.push_back(name);
  for (const auto& entry : properties) {
    CVyString title = entry.second.name;
    // The title is looked up as a key of the same map. If a property has that key, its name and
    // its checked state decide instead of this entry's; if none has, the entry decides for itself.
    const auto found = properties.find(title);
    if (found == properties.end()) {
      // Unchecked properties are no columns, whatever their title.
      if (entry.second.checked)
        columns.push_back(title);
      continue;
    }
    title = found->second.name;
    if (!found->second.checked || (countColumn && title.equalNoCase(count)) ||
        (nameColumn && title.equalNoCase(name)))
      continue;
    columns.push_back(title);
  }
}

// Appends to rowList and fills the first cell of each row with its count. Uncombined rows get 1
// each; combined ones appear once, in the order of their first appearance.
void CDataextractHelper::appendCountedRows(std::vector<std::vector<CVyString>> rows, bool combine,
                                           std::vector<std::vector<CVyString>>& rowList)
{
  if (!combine) {
    for (std::vector<CVyString>& row : rows) {
      if (!row.empty())
        row[0] = CVyString(L"1");
      rowList.push_back(std::move(row));
    }
    return;
  }
  std::map<std::vector<CVyString>, int> counts;
  // The whole row is the key, first cell included, so rows group only if that cell matches too.
  // Counting is finished before any number is written, as a changed cell would no longer match its
  // key.
  for (const std::vector<CVyString>& row : rows)
    ++counts[row];
  for (std::vector<CVyString>& row : rows) {
    const auto found = counts.find(row);
    if (found == counts.end())
      continue; // a later member of a group already written
    const int number = found->second;
    // Erasing the group marks it as written. Rows A, B, A count as A 2 and B 1; the first A is
    // written with 2, B with 1, and the last A finds no entry.
    counts.erase(found);
    if (!row.empty())
      row[0] = CVyString(QString::number(number));
    rowList.push_back(std::move(row));
  }
}

void CDataextractHelper::iterateFiles(const CVyString& folder, bool subfolders,
                                      const std::vector<CVyString>& patterns, std::vector<CVyString>& files)
{
  // An empty pattern list sets no filter, so QDir then returns every file.
  QStringList filters;
  for (const CVyString& pattern : patterns)
    filters << pattern.toQString();
  collectFiles(folder.toQString(), subfolders, filters, files, 0);
}

CVyFolderSettings* CDataextractHelper::getFolderSetting(CVyDataSourceSettings* source,
                                                        const CVyString& folder)
{
  for (CVyFolderSettings& settings : source->folders)
    if (settings.folderPath.equalNoCase(folder))
      return &settings;
  // Null means that no folder matches. Otherwise the pointer leads into source->folders itself, so
  // changes reach the settings, and it must not be kept once that container is altered.
  return nullptr;
}

// Words a full turn in the drawing's angular units. Only radians follow the drawing's precision:
// with 4 decimals the result is 6.2832r. An unknown unit gives an empty text.
CVyString CDataextractHelper::getOda2PIString(OdDbDatabase* db)
{
  const CVyUnitsFormatter formatter(db);
  switch (formatter.GetAUNITS()) {
  case CVyUnitsFormatter::kDegrees:
    return CVyString(L"360");
  case CVyUnitsFormatter::kDegMinSec:
    return CVyString(L"360d");
  case CVyUnitsFormatter::kGrads:
    return CVyString(L"400g");
  case CVyUnitsFormatter::kRadians:
    return CVyString(odDToStr(6.283185307179586, 'f', formatter.GetAUPREC())) + CVyString(L"r");
  case CVyUnitsFormatter::kSurveyor:
    return CVyString(L"N 90d E");
  default:
    return CVyString();
  }
}

CVyString CDataextractHelper::ConvertTransparencyToText(const OdDbObject* object)
{
  const OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (entity.get() == nullptr)
    return CVyString();
  const OdUInt32 value = entity->transparency().serializeOut();
  // The top byte tells how the transparency is set; the alpha value in the low byte counts only in
  // case 2.
  switch (value >> 24) {
  case 0:
    return CVyString(L"ByLayer");
  case 1:
    return CVyString(L"ByBlock");
  case 2: {
    const double alpha = static_cast<double>(value & 0xFF);
    // Alpha is opacity, so the scale is turned round: 255 gives 0, 0 gives 100, and 127 gives
    // 50.196, which the cast cuts to 50.
    const int percent = static_cast<int>(alpha / -255.0 * 100.0 + 100.0);
    return CVyUnitsFormatter(entity->database()).IntToString(percent);
  }
  default:
    return CVyString();
  }
}

// Adjusts the spelling of the listed names only; other text, such as a colour number, comes back
// unchanged.
CVyString CDataextractHelper::colourText(const CVyString& text)
{
  static const std::pair<const wchar_t*, const wchar_t*> names[] = {
    {L"BYBLOCK", L"ByBlock"}, {L"BYLAYER", L"ByLayer"}, {L"red", L"Red"},
    {L"yellow", L"Yellow"},   {L"green", L"Green"},     {L"cyan", L"Cyan"},
    {L"blue", L"Blue"},       {L"magenta", L"Magenta"}, {L"white", L"White"}};
  for (const auto& [from, to] : names)
    if (text == from)
      return CVyString(to);
  return text;
}

// Only the part after the last dot counts, in either case: "parts.old.CSV" is written as CSV.
// Another suffix writes nothing and returns false with the reason in error, if the caller passed
// one.
bool CDataextractHelper::createExternalFile(const OdDbTable& table, const CVyString& path, QString* error)
{
  const QString suffix = QFileInfo(path.toQString()).suffix();
  if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
    return createCSVFile(table, path, error);
  if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
    return createTXTFile(table, path, error);
  if (error)
    *error = QStringLiteral("no text format for the suffix \"%1\"").arg(suffix);
  return false;
}

// The same choice for cells held outside a table. The suffixes accepted here and in the table
// overload are listed separately, so a new format has to be added to both.
bool CDataextractHelper::createExternalFile(const FileCells& cells, const CVyString& path, QString* error)
{
  const QString suffix = QFileInfo(path.toQString()).suffix();
  if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
    return writeText(path, cellsText(cells, true), error);
  if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
    return writeText(path, cellsText(cells, false), error);
  if (error)
    *error = QStringLiteral("no text format for the suffix \"%1\"").arg(suffix);
  return false;
}

bool CDataextractHelper::createCSVFile(const OdDbTable& table, const CVyString& path, QString* error)
{
  return writeText(path, csvText(table), error);
}

bool CDataextractHelper::createTXTFile(const OdDbTable& table, const CVyString& path, QString* error)
{
  return writeText(path, txtText(table), error);
}

bool CDataextractHelper::createXLSFile(const OdDbTable&, const CVyString&) { return false; }

// Gives the bytes that createCSVFile would write, without touching a file: all rows, with the byte
// order mark.
QByteArray CDataextractHelper::csvText(const OdDbTable& table) { return tableText(table, true); }

// Unlike the CSV, this has no byte order mark and lacks the first row in reading order, so a table
// of one row gives no bytes.
QByteArray CDataextractHelper::txtText(const OdDbTable& table) { return tableText(table, false); }
