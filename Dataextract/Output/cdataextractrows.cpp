// Rows: one line of texts per extracted object, its cells the texts of its properties, constant
// attributes and drawing information; and the order in which the wizard's tables sort cells.
#include "cdataextracthelper.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QModelIndex>

#include <cmath>
#include <memory>

#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDimStyleTableRecord.h"
#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTableRecord.h"
#include "DbTable.h"
#include "DbTextStyleTableRecord.h"
#include "SummInfo.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyproperties.h"
#include "cvyunitsformatter.h"
#include "cvyutils.h"

namespace
{
// One full turn in radians. Values are compared with it by ==, so a stored angle must be exactly
// this double to be written as a full turn; one that differs in the last bit goes through the
// ordinary formatter.
constexpr double kFullTurn = 6.283185307179586;
// The item data role under which a model must offer a cell's sort value. A cell that answers
// nothing for this role counts as empty in lessThan.
constexpr int kSortRole = Qt::UserRole + 256;

// Column titles are compared after translation, so the titles handed to these functions must come
// from the same translation context.
QString tr(const char* text) { return QCoreApplication::translate("CDataextractHelper", text); }

// The first column with this title, or -1. When a title occurs twice, the later column is never
// filled through this lookup.
int columnOf(const std::vector<CVyString>& columns, const CVyString& title)
{
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == title)
      return static_cast<int>(i);
  return -1;
}

// Does nothing when the title is no column, so callers can offer all their values without asking
// first. The row must be as long as the column list, because the column's index is used on it
// unchecked.
void setColumn(const std::vector<CVyString>& columns, std::vector<CVyString>& row, const QString& title,
               const CVyString& text)
{
  const int column = columnOf(columns, CVyString(title));
  if (column >= 0)
    row[static_cast<size_t>(column)] = text;
}

bool titleIs(const CVyString& title, const char* text) { return title.equalNoCase(CVyString(tr(text))); }

// The record name behind an object reference of a named column; empty for anything else.
CVyString referenceName(const CVyVariant& value, const CVyString& title)
{
  // An object reference under a title other than these five gives an empty cell, even when the
  // object has a name.
  if (!(titleIs(title, "Layer") || titleIs(title, "LineStyle") || titleIs(title, "Style") ||
        titleIs(title, "TextStyle") || titleIs(title, "Dim style")))
    return CVyString();
  const OdDbObjectId id = value.GetId();
  if (id.isNull())
    return CVyString();
  OdDbObjectPtr object = id.openObject();
  // The cast gives null for an object that did not open and for one that is no symbol table
  // record; both end as an empty text.
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
  return record.isNull() ? CVyString() : CVyString(record->getName());
}

OdDbDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}
} // namespace

// Picks the text form by the property's type GUID first and by the kind of value second. The value
// is read afresh from the object, so the caller's copy is not used. The drawing passed in decides
// the units, which need not be the drawing the object came from.
CVyString CDataextractHelper::ConvertVariantToText(OdDbDatabase* db, OdRxObject* object,
                                                   const CVyPropertyDescription* description)
{
  const CVyVariant value = description->GetValue(object, CVyVariant());
  const CVyUnitsFormatter formatter(db);
  const CVyString guid = description->GetType().GetGUID();
  const bool real = value.GetType() == CVyVariant::kDouble;
  if (guid == CVyString(CVyPropertyType::kAngleGUID)) {
    if (real && value.GetDouble() == kFullTurn)
      return getOda2PIString(db);
    double number = real ? value.GetDouble() : 0.0;
    // An angle held as text is parsed and formatted again, so it comes out in the same notation as
    // angles held as numbers.
    if (!real)
      formatter.StringToReal(number, value.GetString());
    return formatter.AngleToString(number);
  }
  // Unlike a plain angle, a total angle that is held as text is passed on as it stands.
  if (guid == CVyString(CVyPropertyType::kAngleTotalGUID)) {
    if (!real)
      return value.GetString();
    return value.GetDouble() == kFullTurn ? getOda2PIString(db) : formatter.AngleToString(value.GetDouble());
  }
  if (guid == CVyString(CVyPropertyType::kOrientGUID)) {
    const double number = value.GetDouble();
    return number == kFullTurn ? getOda2PIString(db) : formatter.OrientToString(number);
  }
  switch (value.GetType()) {
  case CVyVariant::kDouble:
    return formatter.RealToString(value.GetDouble(), value.UseUnitsConversion() ? -1 : 2);
  case CVyVariant::kTransparency:
    return ConvertTransparencyToText(OdDbObject::cast(object).get());
  case CVyVariant::kColor:
    return colourText(value.GetString());
  default:
    return value.GetString();
  }
}

// Handles the kinds of value that need more than a conversion (collections, references, integers)
// and leaves the rest to ConvertVariantToText. The title matters here: it decides whether a
// reference is named and whether an integer is a line weight.
CVyString CDataextractHelper::cellText(OdDbDatabase* db, OdRxObject* object,
                                       const CVyPropertyDescription* description, const CVyVariant& value,
                                       const CVyString& title)
{
  switch (value.GetType()) {
  case CVyVariant::kCollectionElement: {
    const CVyVariantCollectionElement* element = value.GetCollectionElement();
    // An element shows its own value; without an element the cell stays empty.
    return element ? element->GetValue().GetString() : CVyString();
  }
  case CVyVariant::kCollection:
    if (description->GetType().GetGUID() == CVyString(CVyPropertyType::kAngleGUID))
      return ConvertVariantToText(db, object, description);
    // A collection shows just its active item, except for angles, which take the conversion above
    // to get the drawing's notation.
    return value.GetActiveItemValue().GetString();
  case CVyVariant::kObjectId:
    return referenceName(value, title);
  case CVyVariant::kInt32:
    // Line weights are stored as integer codes, so the plain number would mean nothing to the
    // reader.
    if (titleIs(title, "LineWeight"))
      return CVyString(CVyUtils::LineWeightToDisplayString(static_cast<OdDb::LineWeight>(value.GetInt32())));
    return CVyString(QString::number(value.GetInt32()));
  default:
    return ConvertVariantToText(db, object, description);
  }
}

// Each object passes a chain of filters (extract flag, property access, checked type, visibility)
// before its row is built. The finished rows are gathered locally and handed over together, since
// combining has to compare them with each other.
void CDataextractHelper::addRows(const std::vector<CVyString>& columns,
                                 const std::vector<CVyCollectedObject>& objects,
                                 const std::map<CVyString, CVyStorage>& types,
                                 const std::map<CVyString, CVyStorage>& properties, bool combine,
                                 std::vector<std::vector<CVyString>>& rowList, OdDbDatabase* current)
{
  // Entries 0 and 1 of a row are reserved for the count and the name; with fewer columns the write
  // to row[1] below would run past the end.
  if (columns.size() < 2)
    return;
  if (!current)
    current = activeDrawing();
  const CVyString nameTitle(tr("Name"));
  std::vector<std::vector<CVyString>> rows;
  for (const CVyCollectedObject& entry : objects) {
    OdDbObject* object = entry.object.get();
    if (!entry.extract || !object)
      continue;
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
    if (pe.isNull())
      continue;
    CVyString type = pe->GetClassName(object);
    // Replaces the general class name by the block's name for block references, so that each block
    // definition can be checked as a type of its own.
    getClassName(object, type);
    const auto typeEntry = types.find(type);
    if (typeEntry == types.end() || !typeEntry->second.checked)
      continue;
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    // Objects that are not entities have no visibility and pass this test.
    if (entity && entity->visibility() == OdDb::kInvisible)
      continue;
    CVyPropertiesContainerImpl* container = nullptr;
    pe->GetPropertyNames(object, container, object->isA(), pe->isA(), false);
    // The container comes back through a raw pointer and is deleted here at the end of each round,
    // also when the loop continues early.
    const std::unique_ptr<CVyPropertiesContainerImpl> owned(container);
    if (!container)
      continue;

    std::vector<CVyString> row(columns.size());
    row[1] = typeEntry->second.name;
    for (int i = 0; i < container->GetCount(); ++i) {
      const CVyPropertyDescription* description = container->GetAt(i);
      if (!description || description->GetVisibility() == 0 ||
          (description->GetVisibility() & CVyPropertyDescription::kVisibleInWizard) == 0)
        continue;
      const CVyString name = description->GetName();
      const CVyString category = description->GetCategory();
      auto found = properties.find(name);
      // A property may be listed under its bare name or under name and category. For a name
      // "Length" of category "Geometry" the second lookup tries "Length (Geometry)".
      if (found == properties.end())
        found =
          properties.find(CVyString(QStringLiteral("%1 (%2)").arg(name.toQString(), category.toQString())));
      CVyString title = name;
      if (found != properties.end()) {
        if (!found->second.checked)
          continue;
        title = found->second.name;
        const CVyString qualified(QStringLiteral("%1 (%2)").arg(title.toQString(), category.toQString()));
        // The title shown can be qualified as well. If the display name is "Color", the category
        // "General" and the map has "Color (General)", that entry supplies the title and its own
        // check mark decides.
        const auto withCategory = properties.find(qualified);
        if (withCategory != properties.end()) {
          title = qualified;
          if (!withCategory->second.checked)
            continue;
        }
      }
      const int column = columnOf(columns, title);
      // A property titled like the name column is skipped, because that cell already holds the
      // type's display name.
      if (column < 0 || title.equalNoCase(nameTitle))
        continue;
      const CVyVariant value = description->GetValue(object, CVyVariant());
      row[static_cast<size_t>(column)] = cellText(current, object, description, value, title);
    }
    // The order sets who wins when titles coincide: constant attributes overwrite property values,
    // and drawing information overwrites both.
    addCustomRows(entry, columns, row);
    addDwgInfoRows(entry, columns, row);
    rows.push_back(std::move(row));
  }
  // Entry 0 of the rows is still empty here; the count is filled in by this call.
  appendCountedRows(std::move(rows), combine, rowList);
}

void CDataextractHelper::addCustomRows(const CVyCollectedObject& entry, const std::vector<CVyString>& columns,
                                       std::vector<CVyString>& row)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entry.object).get();
  if (!reference || !dynamic_cast<CVyDatabase*>(entry.database))
    return;
  // A constant attribute has its text in the block's definition and not on the reference, so the
  // definition is searched.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (block.isNull() || !block->hasAttributeDefinitions())
    return;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->entity());
    if (definition.isNull() || !definition->isConstant())
      continue;
    const int column = columnOf(columns, CVyString(definition->tag()));
    // If two constant definitions share a tag, the one met later supplies the text.
    if (column >= 0)
      row[static_cast<size_t>(column)] = CVyString(definition->textString());
  }
}

void CDataextractHelper::addDwgInfoRows(const CVyCollectedObject& entry,
                                        const std::vector<CVyString>& columns, std::vector<CVyString>& row)
{
  OdDbDatabase* db = entry.database;
  if (!dynamic_cast<CVyDatabase*>(db))
    return;
  const QFileInfo file(CVyString(db->getFilename()).toQString());
  OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
  const auto text = [](const OdString& value) { return CVyString(value); };
  const auto when = [](const QDateTime& time) { return CVyString(time.toString(Qt::TextDate)); };
  const bool hasInfo = !info.isNull();
  // A drawing without summary information still gets its file columns; the summary columns are set
  // to empty texts.
  setColumn(columns, row, tr("Author"), hasInfo ? text(info->getAuthor()) : CVyString());
  setColumn(columns, row, tr("Comments"), hasInfo ? text(info->getComments()) : CVyString());
  setColumn(columns, row, tr("File Name"), CVyString(file.fileName()));
  // Whole thousands of bytes, rounded down: 123456 bytes give "123KB" and 999 give "0KB". A
  // drawing with no file on disk also shows "0KB".
  setColumn(columns, row, tr("File Size"),
            CVyString(QString::number((file.exists() ? file.size() : 0) / 1000) + QStringLiteral("KB")));
  setColumn(columns, row, tr("Keywords"), hasInfo ? text(info->getKeywords()) : CVyString());
  setColumn(columns, row, tr("LastSavedBy"), hasInfo ? text(info->getLastSavedBy()) : CVyString());
  setColumn(columns, row, tr("Subject"), hasInfo ? text(info->getSubject()) : CVyString());
  setColumn(columns, row, tr("Title"), hasInfo ? text(info->getTitle()) : CVyString());
  setColumn(columns, row, tr("File Location"), CVyString(QDir::toNativeSeparators(file.absolutePath())));
  setColumn(columns, row, tr("Hyperlink Base"), hasInfo ? text(info->getHyperlinkBase()) : CVyString());
  setColumn(columns, row, tr("Drawing Revision"), hasInfo ? text(info->getRevisionNumber()) : CVyString());
  // For a file that does not exist these times are invalid and turn into empty texts.
  setColumn(columns, row, tr("File Created"), when(file.birthTime()));
  setColumn(columns, row, tr("File Modified"), when(file.lastModified()));
  setColumn(columns, row, tr("File Accessed"), when(file.lastRead()));
  setColumn(columns, row, tr("Total Editing Time"), CVyString(db->getTDINDWG().strftime(OdString(L"%M"))));
  if (!hasInfo)
    return;
  for (int i = 0; i < info->numCustomInfo(); ++i) {
    OdString key, value;
    info->getCustomSummaryInfo(i, key, value);
    // Custom entries come last, so one whose key equals a standard title replaces the value
    // written above.
    const int column = columnOf(columns, CVyString(key));
    if (column >= 0)
      row[static_cast<size_t>(column)] = CVyString(value);
  }
}

bool CDataextractHelper::lessThan(const QModelIndex& left, const QModelIndex& right, bool typed)
{
  const QAbstractItemModel* model = left.model();
  // Both values are read through the left index's model, so the two indexes must belong to the
  // same model.
  const QVariant a = model ? model->data(left, kSortRole) : QVariant();
  const QVariant b = model ? model->data(right, kSortRole) : QVariant();
  // Two empty cells are not less than each other, which keeps the order strict as a sort requires.
  if (!a.isValid() || !b.isValid())
    return !a.isValid() && b.isValid();
  if (typed && a.userType() == b.userType()) {
    if (a.userType() == QMetaType::QDateTime)
      return a.toDateTime() < b.toDateTime();
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA);
    const double y = b.toDouble(&numberB);
    // Texts that look like numbers stay texts: as numbers 9 comes before 10, but as strings "10"
    // comes before "9". Values of different types also fall through to the text comparison.
    if (numberA && numberB && a.userType() != QMetaType::QString)
      return x < y;
  }
  return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}
