/*
 * Shows the properties of the selected objects as a two-column tree and writes an edited value
 * back to them. refresh reads the selection, keeps the rows that the objects have in common and
 * passes them to showRows, which reuses the tree items when just the values differ. Events from
 * the editor, the documents and the drawing end in scheduleRefresh, which waits until the running
 * change is over; a timer catches selection changes that nobody reports. An edit goes from
 * RowDelegate through a delayed call to ApplyValue and writeRow, which ends in a new refresh. Rows
 * point into m_listings, so the listings must outlive them.
 */
#include "cvypropertieswindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QAction>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "CmColor.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "Editor.h"
#include "OdError.h"
#include "RxClass.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydrawingwatch.h"
#include "cvyproperties.h"
#include "cvyqtcolorpicker.h"
#include "cvyqtpropertycomboboxes.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"

namespace
{
// Gives the free functions of this file the window's own translation context.
QString tr(const char* text) { return QCoreApplication::translate("CVyPropertiesWindow", text); }

QString toQ(const OdString& text) { return QString::fromWCharArray(text.c_str(), static_cast<int>(text.getLength())); }

// Not translated, because the editor compares the cell's text with it to tell a mixed value from a
// real one.
const QString& varies()
{
  static const QString text = QStringLiteral("*VARIES*");
  return text;
}

// Null while the services are not there, so callers test it.
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The general rows every entity has, in the order a DWG user knows them.
enum General
{
  // Lies outside 0 to kGeneralCount - 1 and marks a provider's row. The values after it index
  // kGeneralNames, so both must keep the same order.
  kNotGeneral = -1,
  kColor,
  kLayer,
  kLinetype,
  kLinetypeScale,
  kLineweight,
  kGeneralCount
};

const char* const kGeneralNames[kGeneralCount] = {"Color", "Layer", "Linetype", "Linetype scale", "Lineweight"};

// The standard colours as the colour list names them (index 1 to 7).
const char* const kColorNames[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};

// As the colour picker writes a colour, but a standard index by its name.
QString colorText(const OdCmColor& color)
{
  if (color.isByLayer() || color.isByBlock() || color.isByColor())
    return CVyQtColorPicker::textOf(color);
  const int index = color.colorIndex();
  // Index 1 reads "Red" and index 8 reads "Color 8". The text should equal an entry of the colour
  // list, as the editor finds the current choice by its text.
  if (index >= 1 && index <= 7)
    return QCoreApplication::translate("CVyQtComboBox", kColorNames[index - 1]);
  return tr("Color %1").arg(index);
}

QString lineweightText(OdDb::LineWeight weight)
{
  switch (weight) {
  case OdDb::kLnWtByLayer:
    return QStringLiteral("ByLayer");
  case OdDb::kLnWtByBlock:
    return QStringLiteral("ByBlock");
  case OdDb::kLnWtByLwDefault:
    return QCoreApplication::translate("CVyQtComboBox", "Default");
  default:
    // Lineweights are stored in hundredths of a millimetre: 25 reads "0.25 mm". applyGeneral turns
    // such a text back into the number.
    return QStringLiteral("%1 mm").arg(static_cast<int>(weight) / 100.0, 0, 'f', 2);
  }
}

bool isAngle(const CVyPropertyType& type)
{
  // The type's GUID decides, not its kind, since an angle is otherwise a plain double. A type
  // without a GUID is no angle.
  const CVyString guid = type.GetGUID();
  return !guid.isEmpty() && (guid.equalNoCase(CVyPropertyType::kOrientGUID) ||
                             guid.equalNoCase(CVyPropertyType::kAngleGUID) ||
                             guid.equalNoCase(CVyPropertyType::kAngleTotalGUID));
}

// Objects are compared by this text, so differences beyond four decimals do not count: 1.00001 and
// 1.00002 both read "1.0000".
QString numberText(double value) { return QString::number(value, 'f', 4); }

// A value as the palette shows it.
QString valueText(const CVyVariant& value, bool angle)
{
  // Angles are held in radians and shown in degrees, so pi / 2 reads "90.0000". ApplyValue does
  // the reverse.
  switch (value.GetType()) {
  case CVyVariant::kDouble:
    return numberText(angle ? value.GetDouble() * 180.0 / M_PI : value.GetDouble());
  case CVyVariant::kInt32:
    return QString::number(value.GetInt32());
  case CVyVariant::kString:
    return value.GetString().toQString();
  case CVyVariant::kColor:
    return colorText(value.GetColor());
  // Shows the collection's current element, or nothing when it has none. The nested call passes
  // false, so numbers inside a list are shown unconverted.
  case CVyVariant::kCollection: {
    const CVyVariantCollectionElement* current = value.GetCollection()->GetCurrent();
    return current ? valueText(current->GetValue(), false) : QString();
  }
  case CVyVariant::kCollectionElement:
    return valueText(value.GetCollectionElement()->GetValue(), false);
  case CVyVariant::kPoint: {
    const OdGePoint3d point = value.GetPoint();
    return QStringLiteral("%1, %2, %3").arg(numberText(point.x), numberText(point.y), numberText(point.z));
  }
  default:
    return QString();
  }
}

// A failed open and an object that is no entity both come back as null, so callers need a single
// test.
OdDbEntityPtr openEntity(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  try {
    return OdDbEntity::cast(id.openObject(mode).get());
  } catch (const OdError&) {
    return OdDbEntityPtr();
  }
}

// "OdDbBlockReference" as a user reads it: "Block Reference".
QString classText(const OdRxClass* cls)
{
  QString name = cls ? toQ(cls->name()) : QString();
  if (name.startsWith(QLatin1String("OdDb")) || name.startsWith(QLatin1String("AcDb")))
    name = name.mid(4);
  QString spaced;
  // A space goes in only where a capital follows a small letter: "3dSolid" becomes "3d Solid",
  // "MText" stays whole.
  for (int i = 0; i < name.size(); ++i) {
    if (i > 0 && name[i].isUpper() && name[i - 1].isLower())
      spaced += QLatin1Char(' ');
    spaced += name[i];
  }
  return spaced;
}
} // namespace

// One row as shown: where its value comes from and what it showed last.
struct CVyPropertiesWindow::Row
{
  QString category;
  QString name;
  // Decides how the row is read and written: through the entity's own methods for a general row,
  // through descriptions for the others.
  General general = kNotGeneral;
  // The row's property in each object's listing (provider rows), in the order of the objects.
  std::vector<const CVyPropertyDescription*> descriptions;
  int kind = CVyVariant::kEmpty;
  bool angle = false;
  // The row's text field has a button that hands the property an empty value (a dialog of its
  // own, as a value list's).
  bool button = false;
  bool readOnly = false;
  // The value last read, shown in the tree. ApplyValue compares new input with it to recognise an
  // edit that changes nothing.
  QString text;
  // The first object's choice list, for a row whose value is one.
  QStringList choices;
  // Runs parallel to choices: tags[i] belongs to choices[i] and goes back to the provider with the
  // chosen text.
  std::vector<int> tags;
  // Owned by the tree; null until showRows has assigned it.
  QTreeWidgetItem* item = nullptr;

  // Tells whether an existing tree item can serve the new row. The text is left out because it can
  // be replaced in place, the descriptions because each refresh makes new ones. readOnly counts,
  // as the item's flags and colour were set from it.
  bool sameShape(const Row& other) const
  {
    return category == other.category && name == other.name && general == other.general &&
           kind == other.kind && angle == other.angle && button == other.button && readOnly == other.readOnly &&
           (choices.isEmpty() == other.choices.isEmpty());
  }
};

// Owns the descriptions that the rows point to, one container for each listed object.
struct CVyPropertiesWindow::Listings
{
  std::vector<std::unique_ptr<CVyPropertiesContainerImpl>> containers;
};

namespace
{
constexpr int kRowRole = Qt::UserRole + 1;

// The editor of a row: its choices in a list, or a line for typed text. A choice is written
// as soon as it is made; typed text when Return is pressed or the line is left.
class RowDelegate : public QStyledItemDelegate
{
public:
  explicit RowDelegate(CVyPropertiesWindow* palette) : QStyledItemDelegate(palette), m_palette(palette) {}

  // Runs when rowClicked asks the tree to edit an item. Returning null refuses the edit, as for
  // group lines, the name column and read-only rows.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
  {
    const QTreeWidgetItem* row = rowAt(index);
    if (!row || index.column() != 1 || m_palette->IsRowReadOnly(row))
      return nullptr;
    const QStringList choices = m_palette->GetChoices(row);
    if (choices.isEmpty()) {
      auto* line = new QLineEdit(parent);
      line->setObjectName(QStringLiteral("PropertyValueEditor"));
      if (m_palette->HasRowButton(row)) {
        QAction* button =
          line->addAction(line->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("PropertyValueButton"));
        QPointer<CVyPropertiesWindow> palette(m_palette);
        // The row is remembered by category and name, not by its item: a refresh may delete the
        // item before the delayed call runs, and FindRow then finds the new one or null.
        const QString category = row->parent() ? row->parent()->text(0) : QString();
        const QString name = row->text(0);
        // closeEditor is a signal and not const, while this method has to be const.
        auto* self = const_cast<RowDelegate*>(this);
        QObject::connect(button, &QAction::triggered, line, [self, line, palette, category, name] {
          // Closes the field without handing in its text, so the button does not also write a
          // half-typed value.
          emit self->closeEditor(line, QAbstractItemDelegate::RevertModelCache);
          // Waits for the next turn of the event loop, so that the editor is gone before the
          // property acts and the rows are refreshed.
          QTimer::singleShot(0, palette, [palette, category, name] {
            if (palette)
              palette->PressRowButton(palette->FindRow(category, name));
          });
        });
      }
      return line;
    }
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("PropertyValueEditor"));
    list->addItems(choices);
    auto* self = const_cast<RowDelegate*>(this);
    // activated comes from the user's choice and not from setCurrentIndex, and also when the
    // current entry is picked again, so the list closes in that case too.
    QObject::connect(list, QOverload<int>::of(&QComboBox::activated), list, [self, list](int) {
      // The value must be handed in before the editor is closed, since closing disposes of the
      // list.
      emit self->commitData(list);
      emit self->closeEditor(list);
    });
    return list;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override
  {
    const QString shown = index.data().toString();
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
      const QSignalBlocker quiet(list);
      // A text that is not in the list, such as *VARIES*, gives index -1 and leaves nothing
      // selected.
      list->setCurrentIndex(list->findText(shown));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // Mixed values start with an empty line, and leaving it empty writes nothing, so the objects
      // keep their different values.
      line->setText(shown == varies() ? QString() : shown);
      line->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
  {
    const QTreeWidgetItem* row = rowAt(index);
    if (!row)
      return;
    QString text;
    if (auto* list = qobject_cast<QComboBox*>(editor))
      text = list->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      text = line->text();
    // An empty text never reaches the objects from here, nor does one equal to what the cell
    // shows.
    if (text.isEmpty() || text == index.data().toString())
      return;
    // Written once the editor has gone: the write refreshes the rows.
    QPointer<CVyPropertiesWindow> palette(m_palette);
    const QString category = row->parent() ? row->parent()->text(0) : QString();
    const QString name = row->text(0);
    QTimer::singleShot(0, m_palette, [palette, category, name, text] {
      if (palette)
        palette->ApplyValue(palette->FindRow(category, name), text);
    });
  }

private:
  const QTreeWidgetItem* rowAt(const QModelIndex& index) const
  {
    // The tree has two levels, groups and rows. A group's index has no valid parent and gives
    // null, which keeps groups from being edited.
    QTreeWidget* tree = m_palette->GetPropertyList();
    QTreeWidgetItem* parent = index.parent().isValid() ? tree->topLevelItem(index.parent().row()) : nullptr;
    return parent ? parent->child(index.row()) : nullptr;
  }

  CVyPropertiesWindow* m_palette;
};
} // namespace

// A pick that ends, and a LISP expression that ends (an entmod), may change what is shown.
class CVyPropertiesWindow::EditorWatch : public OdEditorReactor
{
public:
  explicit EditorWatch(CVyPropertiesWindow* palette) : m_palette(palette) {}
  // Counting is switched off because the window owns this object through a unique_ptr; a release
  // by the editor must not delete it.
  void addRef() override {}
  void release() override {}
  void pickfirstModified() override { m_palette->scheduleRefresh(); }
  void lispEnded(OdEdCommandContext*) override { m_palette->scheduleRefresh(); }
  void lispCancelled(OdEdCommandContext*) override { m_palette->scheduleRefresh(); }

private:
  CVyPropertiesWindow* m_palette;
};

CVyPropertiesWindow::CVyPropertiesWindow(QWidget* parent)
  : QWidget(parent), CVyUIControl(nullptr, true), m_watch(std::make_unique<CVyDrawingWatch>()),
    m_editorWatch(std::make_unique<EditorWatch>(this)), m_listings(std::make_unique<Listings>())
{
  setObjectName(QStringLiteral("PropertiesWindow"));
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_caption = new QLabel(tr("No selection"), this);
  m_caption->setObjectName(QStringLiteral("PropertiesCaption"));
  m_layout->addWidget(m_caption);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertyList"));
  m_tree->setColumnCount(2);
  m_tree->setHeaderLabels({tr("Property"), tr("Value")});
  m_tree->setRootIsDecorated(true);
  m_tree->setUniformRowHeights(true);
  // Editing starts from rowClicked alone, so that one place decides whether a row may be edited.
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setItemDelegate(new RowDelegate(this));
  m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  m_tree->header()->setStretchLastSection(true);
  m_tree->setColumnWidth(0, 120);
  connect(m_tree, &QTreeWidget::itemClicked, this, &CVyPropertiesWindow::rowClicked);
  m_layout->addWidget(m_tree, 1);
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("PropertiesMessage"));
  m_message->setWordWrap(true);
  m_message->hide();
  m_layout->addWidget(m_message);

  // The watch reports to the window through these two callbacks; refresh tells it which database
  // to follow.
  m_watch->objectChanged = [this](const OdDbObject* object) { objectChanged(object); };
  // The ids belong to a database that is gone, so they are dropped at once and not merely at the
  // delayed refresh.
  m_watch->gone = [this](const OdDbDatabase*) {
    m_objects.clear();
    scheduleRefresh();
  };
  // Selections that end without telling anyone (a cleared set) are seen at the next look.
  m_poll = new QTimer(this);
  // The timer runs only while the window is visible: showEvent starts it and hideEvent stops it.
  m_poll->setInterval(250);
  connect(m_poll, &QTimer::timeout, this, &CVyPropertiesWindow::pollSelection);
  if (CVyDocumentManager* documents = documentManager())
    documents->AddReactor(this);
}

CVyPropertiesWindow::~CVyPropertiesWindow()
{
  // Ends the callbacks into this window before its members go.
  m_watch->watch(nullptr);
  // The editor holds a plain pointer to the reactor, so it must be taken out before the unique_ptr
  // deletes it.
  if (m_editorWatched)
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(m_editorWatch.get());
  // The rows point into the listings.
  m_rows.clear();
}

// A hidden window does no reading; it notes that it is out of date and showEvent catches up.
void CVyPropertiesWindow::UpdateProperties()
{
  if (isVisible())
    refresh();
  else
    m_pending = true;
}

// Reads at once, even while the window is hidden.
void CVyPropertiesWindow::ForcedUpdate() { refresh(); }

void CVyPropertiesWindow::On_PICKADD_Changed() { UpdateProperties(); }

// A widget already in the layout is left where it is, so repeated calls do no harm.
void CVyPropertiesWindow::addCustomWidget(QWidget* widget)
{
  if (!widget || m_layout->indexOf(widget) >= 0)
    return;
  m_layout->addWidget(widget);
}

void CVyPropertiesWindow::removeCustomWidget(QWidget* widget)
{
  if (!widget || m_layout->indexOf(widget) < 0)
    return;
  m_layout->removeWidget(widget);
  // The window gives up ownership here; the widget is hidden, not deleted, and belongs to the
  // caller.
  widget->setParent(nullptr);
}

void CVyPropertiesWindow::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  m_poll->start();
  if (m_pending)
    refresh();
}

void CVyPropertiesWindow::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  m_poll->stop();
}

void CVyPropertiesWindow::UpdateInternal() { UpdateProperties(); }

void CVyPropertiesWindow::OnCommandStateChanged(bool commandActive)
{
  CVyUIControl::OnCommandStateChanged(commandActive);
  // While a command runs its changes are still going on; the values are read when it ends.
  if (!commandActive)
    scheduleRefresh();
}

// Called on each refresh because the editor may not exist yet when the window is built. The flag
// keeps the reactor from being added twice.
void CVyPropertiesWindow::watchEditor()
{
  if (m_editorWatched)
    return;
  if (OdEditorPtr editor = odedEditor()) {
    editor->addReactor(m_editorWatch.get());
    m_editorWatched = true;
  }
}

void CVyPropertiesWindow::DocumentActivated(CVyDocument*) { scheduleRefresh(); }
void CVyPropertiesWindow::DatabaseAttached(CVyDocument*) { scheduleRefresh(); }

void CVyPropertiesWindow::DatabaseDetached(CVyDocument* document)
{
  // Only the document shown here matters. With m_document null, ApplyValue and PressRowButton
  // refuse to write to rows still on screen until the refresh.
  if (document && document == m_document) {
    m_watch->watch(nullptr);
    m_document = nullptr;
    m_objects.clear();
  }
  scheduleRefresh();
}

void CVyPropertiesWindow::DocumentToBeDestroyed(CVyDocument* document) { DatabaseDetached(document); }

void CVyPropertiesWindow::scheduleRefresh()
{
  // The drawing may be in the middle of a change (objects open for write): it is read once the
  // change is done, and once for many changes in a row.
  if (m_refreshQueued)
    return;
  m_refreshQueued = true;
  QMetaObject::invokeMethod(
    this,
    [this] {
      // refresh clears the flag too, so a refresh that ran directly in the meantime makes this
      // queued one unnecessary.
      if (!m_refreshQueued)
        return;
      m_refreshQueued = false;
      UpdateProperties();
    },
    Qt::QueuedConnection);
}

// Does not compare the object with the selection: whatever changes in the watched drawing while
// something is selected leads to one queued refresh.
void CVyPropertiesWindow::objectChanged(const OdDbObject* object)
{
  // A selected object, or a record its rows name (a layer renamed), changed: the values are read
  // again once the change is done.
  if (object && !m_objects.empty())
    scheduleRefresh();
}

// Also sets document, to null when none is active, so that callers can tell a change of drawing
// from a change of selection.
std::vector<OdDbObjectId> CVyPropertiesWindow::currentSelection(CVyDocument*& document) const
{
  CVyDocumentManager* documents = documentManager();
  document = documents ? documents->GetActiveDocument() : nullptr;
  auto* set = document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  std::vector<OdDbObjectId> ids;
  // Erased ids are left out, so erasing a selected object shortens the list and pollSelection
  // notices it.
  if (set)
    for (const OdDbObjectId& id : set->GetIds())
      if (!id.isNull() && !id.isErased())
        ids.push_back(id);
  return ids;
}

void CVyPropertiesWindow::pollSelection()
{
  if (!CVyTestUtils::IsGUIEnabled())
    return;
  CVyDocument* document = nullptr;
  const std::vector<OdDbObjectId> ids = currentSelection(document);
  // The ids are compared in order, so the same objects in another order also count as a change.
  if (document != m_document || ids != m_objects)
    refresh();
}

void CVyPropertiesWindow::refresh()
{
  // Both flags go down first: this run satisfies a pending update as well as a queued one.
  m_pending = false;
  m_refreshQueued = false;
  if (!CVyTestUtils::IsGUIEnabled())
    return;
  ++m_updates;
  // Tried again on every refresh until an editor is there.
  watchEditor();
  CVyDocument* document = nullptr;
  std::vector<OdDbObjectId> ids = currentSelection(document);
  m_watch->watch(document ? document->GetVyDatabase() : nullptr);

  // The new state is built in local variables, so the old rows and listings stay valid until they
  // are replaced together further down.
  auto listings = std::make_unique<Listings>();
  std::vector<std::unique_ptr<Row>> rows;
  // Keeps the entities open for reading until their values have been taken.
  std::vector<OdDbEntityPtr> objects;
  QString caption;
  try {
    for (const OdDbObjectId& id : ids) {
      OdDbEntityPtr entity = openEntity(id, OdDb::kForRead);
      if (entity.isNull())
        continue;
      objects.push_back(entity);
      // The rows are made anew on every refresh: the providers are asked for their whole list
      // (the flag true would leave out the static rows they gave an earlier request).
      std::unique_ptr<CVyPropertiesContainerImpl> listing = CVyPropertyBase::ListProperties(entity.get(), false);
      // The first object names the caption: the provider's class name if it has one, otherwise the
      // runtime class name made readable. With several objects a count replaces it.
      if (objects.size() == 1) {
        CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(entity.get());
        const CVyString name = pe.isNull() ? CVyString() : pe->GetClassName(entity.get());
        caption = name.isEmpty() ? classText(entity->isA()) : name.toQString();
      }
      listings->containers.push_back(std::move(listing));
    }
  } catch (const OdError&) {
    // An object that cannot be read now is read at the next change.
  }
  if (objects.size() > 1)
    caption = tr("All (%1)").arg(objects.size());
  else if (objects.empty())
    caption = tr("No selection");

  if (!objects.empty()) {
    const QString general = QString::fromWCharArray(CVyEntityPE::kGeneralCategory);
    // The general rows come first and need no descriptions, as their values are read from the
    // entity itself.
    for (int g = 0; g < kGeneralCount; ++g) {
      auto row = std::make_unique<Row>();
      row->category = general;
      row->name = QString::fromLatin1(kGeneralNames[g]);
      row->general = static_cast<General>(g);
      rows.push_back(std::move(row));
    }
    // The providers' rows of the first object that every other object lists too, in the
    // first one's order; the general rows the palette writes itself are not listed twice.
    const CVyPropertiesContainerImpl* first = listings->containers.front().get();
    for (int i = 0; first && i < first->GetCount(); ++i) {
      const CVyPropertyDescription* description = first->GetAt(i);
      const QString category = description->GetCategory().toQString();
      const QString name = description->GetName().toQString();
      // Nameless properties and those with visibility 0 get no row.
      if (name.isEmpty() || description->GetVisibility() == 0)
        continue;
      bool written = false;
      // Case is ignored here, so a provider's "layer" in the general category does not appear
      // beside the window's own "Layer". A property the first object lists twice is kept once.
      for (const auto& row : rows)
        written = written || (row->category.compare(category, Qt::CaseInsensitive) == 0 &&
                              row->name.compare(name, Qt::CaseInsensitive) == 0);
      if (written)
        continue;
      auto row = std::make_unique<Row>();
      // The fallback name is for display; the search through the other listings below uses the
      // provider's own category.
      row->category = category.isEmpty() ? tr("Misc") : category;
      row->name = name;
      row->kind = description->GetType().GetKind();
      row->angle = isAngle(description->GetType());
      const CVyString guid = description->GetType().GetGUID();
      row->button = !guid.isEmpty() && guid.equalNoCase(CVyPropertyType::kLineEditToolButtonGUID);
      row->descriptions.push_back(description);
      // One listing without the property is enough to drop the row, and the loop then stops. With
      // a circle and a line selected, a radius that only the circle lists disappears.
      for (size_t o = 1; o < listings->containers.size() && row; ++o) {
        const CVyPropertyDescription* other = nullptr;
        const CVyPropertiesContainerImpl* listing = listings->containers[o].get();
        for (int j = 0; listing && j < listing->GetCount() && !other; ++j) {
          const CVyPropertyDescription* candidate = listing->GetAt(j);
          if (candidate->GetName().toQString() == name && candidate->GetCategory().toQString() == category)
            other = candidate;
        }
        if (other)
          row->descriptions.push_back(other);
        else
          row.reset();
      }
      if (row)
        rows.push_back(std::move(row));
    }
    // The values: the shared one, or *VARIES*.
    for (auto& row : rows) {
      QString shown;
      // Needed because an empty text is a value too: without the flag, an empty first value could
      // not be told from no value yet.
      bool firstObject = true;
      bool readOnly = false;
      for (size_t o = 0; o < objects.size(); ++o) {
        OdDbEntity* entity = objects[o].get();
        QString text;
        // A failed read counts as an empty text for that object and does not stop the others.
        try {
          switch (row->general) {
          case kColor:
            text = colorText(entity->color());
            break;
          case kLayer:
            text = toQ(entity->layer());
            break;
          case kLinetype:
            // An entity without a linetype of its own draws with its layer's.
            text = toQ(entity->linetype());
            if (text.isEmpty())
              text = QStringLiteral("ByLayer");
            break;
          case kLinetypeScale:
            text = numberText(entity->linetypeScale());
            break;
          case kLineweight:
            text = lineweightText(entity->lineWeight());
            break;
          default: {
            const CVyPropertyDescription* description = row->descriptions[o];
            const CVyVariant value = description->GetValue(entity);
            text = valueText(value, row->angle);
            // One object that refuses writing makes the row read-only for the whole selection.
            readOnly = readOnly || description->IsReadOnly(entity);
            // Choices come from the first object alone. Text and tag are added together, which
            // keeps the two lists in step.
            if (o == 0 && value.GetType() == CVyVariant::kCollection) {
              const CVyVariantCollection* list = value.GetCollection();
              for (int c = 0; c < list->GetCount(); ++c) {
                row->choices << valueText(list->GetAt(c)->GetValue(), false);
                row->tags.push_back(list->GetAt(c)->GetTag());
              }
            }
          }
          }
        } catch (const OdError&) {
          text.clear();
        }
        // "Red", "Red", "Blue" ends as *VARIES*, and a later "Blue" leaves it so, because it
        // differs from that mark.
        if (firstObject)
          shown = text;
        else if (shown != text)
          shown = varies();
        firstObject = false;
      }
      row->text = shown;
      row->readOnly = readOnly;
    }
  }
  // Lets go of the entities before the tree changes and propertiesUpdated reaches its listeners.
  objects.clear();

  // Only the values changed: the rows stay, with their new values.
  bool same = document == m_document && rows.size() == m_rows.size() && !rows.empty();
  // One row of another shape is enough for a rebuild, since items are matched to rows by position.
  for (size_t i = 0; same && i < rows.size(); ++i)
    same = rows[i]->sameShape(*m_rows[i]);
  m_document = document;
  // The full list is kept, ids that did not open included, because pollSelection compares with it.
  // A shortened list would differ at each tick and refresh without end.
  m_objects = ids;
  // After the swap the local variable holds the old listings, which keeps the old rows' pointers
  // valid until showRows has replaced those rows.
  m_listings.swap(listings);
  m_caption->setText(caption);
  showRows(std::move(rows), !same);
  // The old listings go once no row points into them.
  listings.reset();
  emit propertiesUpdated();
}

void CVyPropertiesWindow::showRows(std::vector<std::unique_ptr<Row>> rows, bool rebuild)
{
  // The old and new rows match one to one here, so each new row takes over the item at its
  // position. This has to happen before m_rows is replaced.
  if (!rebuild) {
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i]->item = m_rows[i]->item;
      // An unchanged cell is not set again, which spares the tree needless change notices and
      // repaints.
      if (rows[i]->item->text(1) != rows[i]->text)
        rows[i]->item->setText(1, rows[i]->text);
    }
    m_rows = std::move(rows);
    ++m_valueUpdates;
    return;
  }
  // An editor open on a row that goes is closed first.
  m_tree->setCurrentItem(nullptr);
  // This deletes the items that the old rows point to, so the rows are replaced straight
  // afterwards.
  m_tree->clear();
  m_rows = std::move(rows);
  ++m_rowBuilds;
  QTreeWidgetItem* group = nullptr;
  for (auto& row : m_rows) {
    // Rows of one category usually follow each other and reuse the group at hand. When a category
    // comes up again later, the search finds its earlier group instead of making a second one.
    if (!group || group->text(0) != row->category) {
      group = nullptr;
      for (int g = 0; g < m_tree->topLevelItemCount() && !group; ++g)
        if (m_tree->topLevelItem(g)->text(0) == row->category)
          group = m_tree->topLevelItem(g);
      if (!group) {
        group = new QTreeWidgetItem(m_tree, QStringList{row->category});
        group->setFirstColumnSpanned(true);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        // Enabled but neither selectable nor editable, so a group can be opened and closed and
        // nothing more.
        group->setFlags(Qt::ItemIsEnabled);
        group->setExpanded(true);
      }
    }
    row->item = new QTreeWidgetItem(group, QStringList{row->name, row->text});
    // The tree opens an editor only on an item with the editable flag, so the flag must agree with
    // readOnly.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!row->readOnly)
      flags |= Qt::ItemIsEditable;
    row->item->setFlags(flags);
    if (row->readOnly) {
      row->item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
      row->item->setToolTip(1, tr("Read only"));
    }
  }
}

// A click on either column edits the value column; a group has no parent item and is ignored.
void CVyPropertiesWindow::rowClicked(QTreeWidgetItem* item, int)
{
  if (item && item->parent() && !IsRowReadOnly(item))
    m_tree->editItem(item, 1);
}

const CVyPropertiesWindow::Row* CVyPropertiesWindow::rowOf(const QTreeWidgetItem* item) const
{
  if (!item)
    return nullptr;
  // Compares addresses and does not look into the item, so an item that no longer belongs to a row
  // gives null.
  for (const auto& row : m_rows)
    if (row->item == item)
      return row.get();
  return nullptr;
}

// Finds a row again after a delay in which the tree may have been rebuilt. Null means the
// selection no longer has it.
QTreeWidgetItem* CVyPropertiesWindow::FindRow(const QString& category, const QString& name) const
{
  for (const auto& row : m_rows)
    if (row->category.compare(category, Qt::CaseInsensitive) == 0 && row->name.compare(name, Qt::CaseInsensitive) == 0)
      return row->item;
  return nullptr;
}

bool CVyPropertiesWindow::IsRowReadOnly(const QTreeWidgetItem* item) const
{
  const Row* row = rowOf(item);
  // An item without a row counts as read-only, which covers groups and null.
  return !row || row->readOnly;
}

// An empty list makes the delegate offer a line for typing instead of a combo box. For the general
// rows a temporary combo box is built just to ask for its entries, so the choices are current at
// each call.
QStringList CVyPropertiesWindow::GetChoices(const QTreeWidgetItem* item) const
{
  const Row* row = rowOf(item);
  if (!row)
    return {};
  switch (row->general) {
  case kColor: {
    QStringList items = CVyQtStandardColorComboBox().GetItems();
    // The last entry opens the colour dialog of the toolbar's list; here the standard ones do.
    if (!items.isEmpty())
      items.removeLast();
    return items;
  }
  case kLayer:
    return CVyQtDetailedLayerComboBox().GetItems();
  case kLinetype:
    return CVyQtLineTypeComboBox().GetItems();
  case kLineweight:
    return CVyQtStandardLineWeightCombobox().GetItems();
  case kLinetypeScale:
    return {};
  default:
    return row->choices;
  }
}

QString CVyPropertiesWindow::GetMessage() const { return m_message->text(); }

QString CVyPropertiesWindow::GetCaption() const { return m_caption->text(); }

// An empty text hides the line, so a successful write also removes the previous message.
void CVyPropertiesWindow::setMessage(const QString& text)
{
  m_message->setText(text);
  m_message->setVisible(!text.isEmpty());
}

namespace
{
// Writes a general row's text to the entity; false with the reason when it does not take it.
bool applyGeneral(OdDbEntity* entity, int general, const QString& text, const QStringList& choices, QString& reason)
{
  const OdString value(text.toStdWString().c_str());
  switch (general) {
  case kColor: {
    // The position in the list carries the meaning, so these branches depend on the order of the
    // colour list.
    const int index = choices.indexOf(text);
    if (index < 0) {
      reason = tr("\"%1\" is not a colour of the list.").arg(text);
      return false;
    }
    OdCmColor color;
    // Entry 0 is ByLayer, entry 1 ByBlock, and from there the colour index is the position less 1:
    // entry 2 becomes index 1, red.
    if (index == 0)
      color.setColorMethod(OdCmEntityColor::kByLayer);
    else if (index == 1)
      color.setColorMethod(OdCmEntityColor::kByBlock);
    else
      color.setColorIndex(static_cast<OdInt16>(index - 1));
    entity->setColor(color);
    return true;
  }
  case kLayer:
  case kLinetype:
    // Checked against the drawing's own names first; a missing layer or linetype is refused, not
    // created.
    if (!choices.contains(text)) {
      reason = (general == kLayer ? tr("The drawing has no layer \"%1\".") : tr("The drawing has no linetype \"%1\"."))
                 .arg(text);
      return false;
    }
    if (general == kLayer)
      entity->setLayer(value);
    else
      entity->setLinetype(value);
    return true;
  case kLinetypeScale: {
    bool number = false;
    const double scale = text.toDouble(&number);
    // Refuses words, 0, negative numbers and also "inf" and "nan", which are not finite.
    if (!number || !std::isfinite(scale) || scale <= 0.0) {
      reason = tr("Linetype scale must be a number greater than 0, not \"%1\".").arg(text);
      return false;
    }
    entity->setLinetypeScale(scale);
    return true;
  }
  case kLineweight: {
    const int index = choices.indexOf(text);
    if (index < 0) {
      reason = tr("\"%1\" is not a lineweight of the list.").arg(text);
      return false;
    }
    OdDb::LineWeight weight = OdDb::kLnWtByLayer;
    // The first three entries are ByLayer, ByBlock and Default. Later ones are read from their
    // text: "0.25 mm" gives 0.25 * 100 = 25, with rounding to absorb floating-point remainders.
    if (index == 1)
      weight = OdDb::kLnWtByBlock;
    else if (index == 2)
      weight = OdDb::kLnWtByLwDefault;
    else if (index > 2)
      weight = static_cast<OdDb::LineWeight>(qRound(text.section(QLatin1Char(' '), 0, 0).toDouble() * 100.0));
    entity->setLineWeight(weight);
    return true;
  }
  default:
    return false;
  }
}
} // namespace

// Turns the text into what the row's target expects and leaves the writing to writeRow. Returns
// false for an unknown or read-only row or without a document, and true when the text is what the
// row shows already.
bool CVyPropertiesWindow::ApplyValue(const QTreeWidgetItem* item, const QString& text)
{
  const Row* found = rowOf(item);
  if (!found || found->readOnly || !m_document)
    return false;
  // What the objects hold already is no change (and no step to undo): an editor left after its
  // choice was written hands it in once more.
  if (text == found->text)
    return true;
  // The row may go while its objects change: what it needs is kept here.
  const Row row = *found;
  // Fetched before writing starts, because the item may be gone once the objects change.
  const QStringList choices = GetChoices(item);
  if (!m_document->GetVyDatabase())
    return false;

  // The value for the providers: a choice of their list, a number, or the text itself (which a
  // row of another kind refuses).
  CVyVariant value;
  if (row.general == kNotGeneral) {
    // The list is tried before the number, so a choice that reads "2" is sent as that choice with
    // its tag and not as the number 2.
    const int choice = row.choices.indexOf(text);
    bool number = false;
    const double typed = text.trimmed().toDouble(&number);
    if (choice >= 0)
      value = CVyVariant(CVyVariantCollectionElement(CVyVariant(CVyString(text)), row.tags[static_cast<size_t>(choice)]));
    else if (number && std::isfinite(typed) && row.kind != CVyVariant::kString)
      value = CVyVariant(row.angle ? typed * M_PI / 180.0 : typed);
    else
      value = CVyVariant(CVyString(text));
  }

  return writeRow(row, text, value, choices);
}

bool CVyPropertiesWindow::HasRowButton(const QTreeWidgetItem* item) const
{
  const Row* row = rowOf(item);
  // A read-only row gets no button, as pressing it would write to the objects.
  return row && row->button && !row->readOnly;
}

bool CVyPropertiesWindow::PressRowButton(const QTreeWidgetItem* item)
{
  const Row* found = rowOf(item);
  if (!found || !found->button || found->readOnly || !m_document)
    return false;
  // A copy, because the refresh at the end of writeRow replaces the rows. The empty value sent
  // with it is what the property receives for a press of the button.
  const Row row = *found;
  return writeRow(row, QString(), CVyVariant(), QStringList());
}

// Writes to each object of the selection in turn and goes on after a refusal, so some objects may
// hold the new value although the result is false. The single undo record covers them all.
bool CVyPropertiesWindow::writeRow(const Row& row, const QString& text, const CVyVariant& value,
                                   const QStringList& choices)
{
  if (!m_document || !m_document->GetVyDatabase())
    return false;
  // One step to undo, as a command would make; what the editor's reactors record about the
  // operation belongs to it.
  m_document->GetVyDatabase()->StartUndoRecord(CVyString(L"PROPERTIES"));
  const OdString operation(L"PROPERTIES_VALUE");
  OdEditorPtr editor = odedEditor();
  // Set before the start notice and cleared after the end notice below. The loop catches OdError
  // for each object, so such a failure does not skip the closing half.
  m_document->SetInsideModelessOperation(true);
  if (!editor.isNull())
    editor->fire_modelessOperationWillStart(operation);
  QString reason;
  bool taken = true;
  // Throws away a reason left over from an earlier call, which would otherwise be reported for
  // this one.
  CVyPropertyDescription::TakeRefusalReason();
  // Works on a copy, since m_objects may be cleared by a callback while the objects are written.
  const std::vector<OdDbObjectId> objects = m_objects;
  for (size_t o = 0; o < objects.size(); ++o) {
    try {
      OdDbEntityPtr entity = openEntity(objects[o], OdDb::kForWrite);
      if (entity.isNull()) {
        taken = false;
        reason = tr("An object of the selection cannot be changed (on a locked layer?).");
        continue;
      }
      if (row.general != kNotGeneral) {
        // The call stands before "&& taken" on purpose: the other way round, one refusal would
        // skip the write to all later objects.
        taken = applyGeneral(entity.get(), row.general, text, choices, reason) && taken;
      } else if (o < row.descriptions.size() &&
                 row.descriptions[o]->SetValue(entity.get(), value) != kVyPropertyTaken) {
        taken = false;
        const QString said = CVyPropertyDescription::TakeRefusalReason().toQString();
        // A provider that gives no reason does not erase one noted for an earlier object;
        // otherwise the last reason given is shown.
        if (!said.isEmpty())
          reason = said;
      }
    } catch (const OdError& error) {
      taken = false;
      reason = toQ(error.description());
    }
  }
  if (!editor.isNull())
    editor->fire_modelessOperationEnded(operation);
  m_document->SetInsideModelessOperation(false);
  if (taken) {
    setMessage(QString());
  } else {
    // Used when nobody gave a reason. A press of the button has no text to quote, so the message
    // then names just the row.
    if (reason.isEmpty())
      reason = text.isEmpty() ? tr("%1 was not changed.").arg(row.name)
                              : tr("\"%1\" is not a valid value for %2.").arg(text, row.name);
    setMessage(reason);
    // The reason also goes to the document's text output, in addition to the line in the window.
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(reason), m_document, false);
  }
  // The rows show what the objects hold now.
  refresh();
  return taken;
}
