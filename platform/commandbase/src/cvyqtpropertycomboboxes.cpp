/*
 * Fills the drop-downs for drawing properties such as colour, linetype, layer and named styles.
 * The helpers at the top read names from symbol tables and dictionaries and turn ids into the
 * names shown. Each constructor calls Start, which runs the class's own FillItems through the base
 * refresh. Where a class gives a container, changes in it refresh the list, and where it gives a
 * system variable, that variable is both watched and written by a pick.
 */
#include "cvyqtpropertycomboboxes.h"

#include "DbEntity.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include "CmColor.h"
#include "DbAnnotationScale.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayerTableRecord.h"
#include "DbSymbolTable.h"
#include "OdError.h"

namespace
{
QString toQ(const OdString& text)
{
  return QString::fromWCharArray(text.c_str(), static_cast<int>(text.getLength()));
}

QString tr(const char* text) { return QCoreApplication::translate("CVyQtComboBox", text); }

// The names of a symbol table's records, in table order, without the dependent ones of references.
void tableNames(const OdDbObjectId& tableId, QStringList& items, bool (*skip)(const QString&) = nullptr)
{
  // An id that does not open as a symbol table leaves items as they were, so the caller shows just
  // its fixed rows.
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(it->getRecordId().openObject());
    if (record.isNull())
      continue;
    const QString name = toQ(record->getName());
    // A name such as "REF|WALLS" belongs to a referenced drawing and is left out. The optional
    // skip function lets a caller drop further names.
    if (name.isEmpty() || name.contains(QLatin1Char('|')) || (skip && skip(name)))
      continue;
    items << name;
  }
}

// The keys of a dictionary, in its order.
void dictionaryNames(const OdDbObjectId& dictionaryId, QStringList& items)
{
  // A dictionary that does not open adds nothing, so a drawing without it simply gives a shorter
  // list.
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject());
  if (dictionary.isNull())
    return;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    items << toQ(it->name());
}

OdDbObjectId namedDictionary(OdDbDatabase* database, const wchar_t* key)
{
  OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
  return named.isNull() ? OdDbObjectId() : named->getAt(key);
}

// An empty result means that no record could be read; Refresh then falls back to the row shown
// before.
QString recordName(const OdDbObjectId& id)
{
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
  return record.isNull() ? QString() : toQ(record->getName());
}

// The reverse of a lookup by key: it finds the key under which the object is stored, which is the
// same text that dictionaryNames lists, so the current entry can be matched to a row.
QString objectKey(const OdDbObjectId& dictionaryId, const OdDbObjectId& id)
{
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject());
  return dictionary.isNull() || id.isNull() ? QString() : toQ(dictionary->nameAt(id));
}

// Callers that place these two words in the list themselves use this to keep a second copy from
// the drawing out.
bool isByLayerOrBlock(const QString& name)
{
  return name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0;
}

// A true colour is used as it stands, while an index goes through the colour table. A layer that
// does not open gives white.
QColor layerColor(const OdDbObjectId& layerId)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject());
  if (layer.isNull())
    return Qt::white;
  const OdCmColor color = layer->color();
  if (color.isByColor())
    return QColor(color.red(), color.green(), color.blue());
  const OdInt16 index = color.colorIndex();
  // The range test comes before the cast to eight bits, which would otherwise wrap a number such
  // as 256 to 0.
  if (index < 1 || index > 255)
    return Qt::white;
  return QColor::fromRgb(OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index)));
}
} // namespace

QIcon CVyQtColorComboBoxBase::ColorIcon(const QColor& color, int size)
{
  QPixmap swatch(size, size);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.setPen(Qt::darkGray);
  painter.setBrush(color);
  // The outline adds one pixel to the given width and height. For a size of 16 the rectangle is 13
  // wide and covers pixels 1 to 14, leaving a clear border of one pixel on each side.
  painter.drawRect(1, 1, size - 3, size - 3);
  return QIcon(swatch);
}

CVyQtStandardColorComboBox::CVyQtStandardColorComboBox(QWidget* parent, CVyDatabase* database,
                                                       bool followActiveDocument)
  : CVyQtColorComboBoxBase(parent, database, followActiveDocument)
{
  // The rows must exist before icons can be set on them.
  Start();
  // The order follows the rows of FillItems: two white swatches for ByLayer and ByBlock, then the
  // seven colours. The tenth row, which opens the colour choice, has no swatch, hence the limit of
  // 9.
  static const QColor swatches[] = {Qt::white, Qt::white, Qt::red,     Qt::yellow, Qt::green,
                                    Qt::cyan,  Qt::blue,  Qt::magenta, Qt::white};
  for (int i = 0; i < count() && i < 9; ++i)
    setItemIcon(i, ColorIcon(swatches[i]));
}

// The rows do not depend on the drawing and no current value is reported, so a refresh keeps the
// row that was selected; the first fill selects ByLayer.
void CVyQtStandardColorComboBox::FillItems(OdDbDatabase*, QStringList& items, QString&) const
{
  items << tr("ByLayer") << tr("ByBlock") << tr("Red") << tr("Yellow") << tr("Green") << tr("Cyan")
        << tr("Blue") << tr("Magenta") << tr("White") << tr("Select Colour...");
}

CVyQtLineTypeComboBox::CVyQtLineTypeComboBox(QWidget* parent, CVyDatabase* database,
                                             bool followActiveDocument)
  : CVyQtComboBox(parent, database, followActiveDocument)
{
  Start();
}

// The row is part of what FillItems produces, so the list is rebuilt to add or remove it.
void CVyQtLineTypeComboBox::SetShowOtherItem(bool show)
{
  m_showOther = show;
  Refresh();
}

void CVyQtLineTypeComboBox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  items << QStringLiteral("ByLayer") << QStringLiteral("ByBlock");
  if (database) {
    // The two words are already in the list, so linetype records with those names are skipped in
    // any letter case.
    tableNames(database->getLinetypeTableId(), items, &isByLayerOrBlock);
    current = recordName(database->getCELTYPE());
  }
  if (m_showOther)
    items << tr("Other...");
}

// The base calls this only with a drawing at hand, so the pointer is used without a test here and
// in the other overrides.
OdDbObjectId CVyQtLineTypeComboBox::ListedContainer(OdDbDatabase* database) const
{
  return database->getLinetypeTableId();
}

OdString CVyQtLineTypeComboBox::CurrentVariable() const { return OdString(L"CELTYPE"); }

CVyQtStandardLineWeightCombobox::CVyQtStandardLineWeightCombobox(QWidget* parent, CVyDatabase* database)
  : CVyQtComboBox(parent, database, true)
{
  Start();
}

void CVyQtStandardLineWeightCombobox::FillItems(OdDbDatabase*, QStringList& items, QString&) const
{
  // Widths in hundredths of a millimetre, kept as whole numbers and divided only for display: 5
  // becomes "0.05 mm" and 211 becomes "2.11 mm".
  static const int hundredths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  items << QStringLiteral("ByLayer") << QStringLiteral("ByBlock") << tr("Default");
  for (int weight : hundredths)
    items << QStringLiteral("%1 mm").arg(weight / 100.0, 0, 'f', 2);
}

// m_detailed is set in the initialiser list because Start already runs ItemsFilled, which reads
// it.
CVyQtDetailedLayerComboBox::CVyQtDetailedLayerComboBox(QWidget* parent, CVyDatabase* database,
                                                       bool followActiveDocument, bool detailed)
  : CVyQtComboBox(parent, database, followActiveDocument), m_detailed(detailed)
{
  Start();
}

void CVyQtDetailedLayerComboBox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  tableNames(database->getLayerTableId(), items);
  current = recordName(database->getCLAYER());
}

// Runs on every refresh, since clearing the list also removes the icons. The layer is looked up by
// the row's text, so the rows must stay plain layer names.
void CVyQtDetailedLayerComboBox::ItemsFilled(OdDbDatabase* database)
{
  if (!m_detailed || !database)
    return;
  OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(database->getLayerTableId().openObject());
  if (layers.isNull())
    return;
  for (int i = 0; i < count(); ++i)
    setItemIcon(
      i, CVyQtColorComboBoxBase::ColorIcon(layerColor(layers->getAt(itemText(i).toStdWString().c_str()))));
}

OdDbObjectId CVyQtDetailedLayerComboBox::ListedContainer(OdDbDatabase* database) const
{
  return database->getLayerTableId();
}

OdString CVyQtDetailedLayerComboBox::CurrentVariable() const { return OdString(L"CLAYER"); }

// With objects selected, the pick moves those objects to the layer and leaves the current layer
// alone. Without a selection it sets the current layer through the base class.
bool CVyQtDetailedLayerComboBox::ApplyChoice(OdDbDatabase* database, const QString& text,
                                             const std::vector<OdDbObjectId>& objects)
{
  if (objects.empty())
    return CVyQtComboBox::ApplyChoice(database, text, objects);
  const OdString layer(text.toStdWString().c_str());
  bool applied = true;
  for (const OdDbObjectId& id : objects) {
    try {
      // Selected ids that do not open as entities are passed over and do not count as a failure.
      if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
        entity->setLayer(layer);
    } catch (const OdError&) {
      // The loop goes on after a refusal: if the second of three objects throws, the first and
      // third are still moved, and the false result makes the list reread the drawing.
      applied = false;
    }
  }
  return applied;
}

CVyQtDetailedLayerStateComboBox::CVyQtDetailedLayerStateComboBox(QWidget* parent, CVyDatabase* database,
                                                                 bool followActiveDocument)
  : CVyQtComboBox(parent, database, followActiveDocument)
{
  Start();
}

namespace
{
// Saved layer states live in the layer table's extension dictionary.
OdDbObjectId layerStatesDictionary(OdDbDatabase* database)
{
  // Table, extension dictionary and state dictionary are opened in turn; a missing table or
  // extension gives a null id, and the list stays empty.
  OdDbObjectPtr table = database->getLayerTableId().openObject();
  OdDbDictionaryPtr extension =
    table.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(table->extensionDictionary().openObject());
  return extension.isNull() ? OdDbObjectId() : extension->getAt(L"ACAD_LAYERSTATES");
}
} // namespace

// No current state is reported, so a refresh keeps the earlier selection while it is still listed.
void CVyQtDetailedLayerStateComboBox::FillItems(OdDbDatabase* database, QStringList& items, QString&) const
{
  if (database)
    dictionaryNames(layerStatesDictionary(database), items);
}

OdDbObjectId CVyQtDetailedLayerStateComboBox::ListedContainer(OdDbDatabase* database) const
{
  return layerStatesDictionary(database);
}

// Both flags are set before Start, because the first fill already reads them.
CVyQtPlotStylePropertiesComboBox::CVyQtPlotStylePropertiesComboBox(bool showByLayer, bool showByBlock,
                                                                   QWidget* parent, CVyDatabase* database,
                                                                   bool followActiveDocument,
                                                                   CVyPropertyDescriptionImpl*)
  : CVyQtComboBox(parent, database, followActiveDocument), m_byLayer(showByLayer), m_byBlock(showByBlock)
{
  Start();
}

void CVyQtPlotStylePropertiesComboBox::FillItems(OdDbDatabase* database, QStringList& items,
                                                 QString& current) const
{
  if (m_byLayer)
    items << QStringLiteral("ByLayer");
  if (m_byBlock)
    items << QStringLiteral("ByBlock");
  if (!database)
    return;
  QStringList named;
  // Read into a separate list first, because dictionaryNames has no filter of its own.
  dictionaryNames(namedDictionary(database, L"ACAD_PLOTSTYLENAME"), named);
  for (const QString& name : named)
    if (!isByLayerOrBlock(name))
      items << name;
  current = toQ(database->getCPLOTSTYLE());
}

OdDbObjectId CVyQtPlotStylePropertiesComboBox::ListedContainer(OdDbDatabase* database) const
{
  return namedDictionary(database, L"ACAD_PLOTSTYLENAME");
}

// Writes the constructor and CurrentVariable for each class below; FillItems and ListedContainer
// differ and are written out. Start stands in the body of the class's own constructor, where its
// overrides are already in force.
#define CVY_NAMED_LIST_COMBO_BODY(ClassName, Variable)                                    \
  ClassName::ClassName(QWidget* parent, CVyDatabase* database, bool followActiveDocument) \
    : CVyQtComboBox(parent, database, followActiveDocument)                               \
  {                                                                                       \
    Start();                                                                              \
  }                                                                                       \
  OdString ClassName::CurrentVariable() const { return OdString(Variable); }

CVY_NAMED_LIST_COMBO_BODY(CVyQtTextStyleCombobox, L"TEXTSTYLE")
CVY_NAMED_LIST_COMBO_BODY(CVyQtDimStyleCombobox, L"DIMSTYLE")
CVY_NAMED_LIST_COMBO_BODY(CVyQtRichLineStyleCombobox, L"CMLSTYLE")
CVY_NAMED_LIST_COMBO_BODY(CVyQtTableStyleCombobox, L"CTABLESTYLE")
CVY_NAMED_LIST_COMBO_BODY(CVyQtMleaderStyleCombobox, L"")
CVY_NAMED_LIST_COMBO_BODY(CVyQtScaleListCombobox, L"CANNOSCALE")
#undef CVY_NAMED_LIST_COMBO_BODY

void CVyQtTextStyleCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  tableNames(database->getTextStyleTableId(), items);
  // The drawing holds the current style as an id, which has to become a name before Refresh can
  // find its row.
  current = recordName(database->getTEXTSTYLE());
}

OdDbObjectId CVyQtTextStyleCombobox::ListedContainer(OdDbDatabase* database) const
{
  return database->getTextStyleTableId();
}

void CVyQtDimStyleCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  tableNames(database->getDimStyleTableId(), items);
  current = recordName(database->getDIMSTYLE());
}

// Must name the same table that FillItems reads, or added and renamed styles would not refresh the
// list.
OdDbObjectId CVyQtDimStyleCombobox::ListedContainer(OdDbDatabase* database) const
{
  return database->getDimStyleTableId();
}

void CVyQtRichLineStyleCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  // False asks for the dictionary without creating it, so that merely showing the list does not
  // alter the drawing.
  const OdDbObjectId styles = database->getMLStyleDictionaryId(false);
  dictionaryNames(styles, items);
  // Looked up in the same dictionary as the rows, so the key has the same spelling as the row.
  current = objectKey(styles, database->getCMLSTYLE());
}

OdDbObjectId CVyQtRichLineStyleCombobox::ListedContainer(OdDbDatabase* database) const
{
  return database->getMLStyleDictionaryId(false);
}

void CVyQtTableStyleCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  const OdDbObjectId styles = database->getTableStyleDictionaryId(false);
  dictionaryNames(styles, items);
  // If the current style is not in this dictionary, the name is empty and the earlier row is kept.
  current = objectKey(styles, database->getCTABLESTYLE());
}

OdDbObjectId CVyQtTableStyleCombobox::ListedContainer(OdDbDatabase* database) const
{
  return database->getTableStyleDictionaryId(false);
}

// No current style is reported here, so the selection rests on the row shown before, or on the
// first row.
void CVyQtMleaderStyleCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString&) const
{
  if (database)
    dictionaryNames(namedDictionary(database, L"ACAD_MLEADERSTYLE"), items);
}

OdDbObjectId CVyQtMleaderStyleCombobox::ListedContainer(OdDbDatabase* database) const
{
  return namedDictionary(database, L"ACAD_MLEADERSTYLE");
}

void CVyQtScaleListCombobox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  if (!database)
    return;
  // The scale names come from the context collection, not from dictionary keys, and the current
  // scale is already a name that needs no lookup.
  for (const OdString& name : OdDbObjectContextCollection(database).names())
    items << toQ(name);
  current = toQ(database->getCANNOSCALE());
}

// Changes are still noticed through the dictionary that holds the scales.
OdDbObjectId CVyQtScaleListCombobox::ListedContainer(OdDbDatabase* database) const
{
  return database->getScaleListDictionaryId(false);
}

// With no database and following switched on, the base constructor registers the control for
// document events, so the list changes with the active drawing.
CVyCCSComboBox::CVyCCSComboBox(QWidget* parent) : CVyQtComboBox(parent, nullptr, true) { Start(); }

void CVyCCSComboBox::FillItems(OdDbDatabase* database, QStringList& items, QString& current) const
{
  // World is not read from the table, so it is added by hand and appears even when no drawing is
  // open.
  items << tr("World");
  if (!database)
    return;
  tableNames(database->getUCSTableId(), items);
  current = recordName(database->getUCSNAME());
  // Without a named system the current entry is World. Left empty, Refresh would keep the earlier
  // row, for instance a named system that is no longer in use.
  if (current.isEmpty())
    current = items.first();
}

OdDbObjectId CVyCCSComboBox::ListedContainer(OdDbDatabase* database) const
{
  return database->getUCSTableId();
}

CVyQtVisibilityStateComboBox::CVyQtVisibilityStateComboBox(QWidget* parent)
  : CVyQtComboBox(parent, nullptr, true)
{
  Start();
}

// The states come from the caller and not from the drawing. Both members are stored before
// Refresh, which reads them through FillItems; until the first call the list is empty.
void CVyQtVisibilityStateComboBox::SetVisibilityStates(const QStringList& states, const QString& current)
{
  m_states = states;
  m_current = current;
  Refresh();
}

void CVyQtVisibilityStateComboBox::FillItems(OdDbDatabase*, QStringList& items, QString& current) const
{
  // Copies the stored values, so a refresh caused by a document change shows the same states until
  // the caller supplies others.
  items = m_states;
  current = m_current;
}
