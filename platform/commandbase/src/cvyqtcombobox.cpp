/*
 * Keeps a drop-down list in step with a drawing and carries the user's pick back into it. Derived
 * classes supply the rows and the current value, and a refresh rebuilds the list from them.
 * Drawing changes arrive through the watcher and are gathered into one queued refresh, while
 * activating another document refreshes directly. A pick is applied inside a modeless operation
 * with its own undo record. Nothing is filled until the derived class calls Start.
 */
#include "cvyqtcombobox.h"

#include <QPointer>

#include "DbDatabase.h"
#include "DbObject.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvydrawingwatch.h"
#include "cvyselectionsetimplprivate.h"
#include "Editor.h"
#include "ResBuf.h"

namespace
{
// Gives null when the service hub is not there, so callers test the result.
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}
} // namespace

CVyQtComboBox::CVyQtComboBox(QWidget* parent, CVyDatabase* database, bool followActiveDocument)
  : QComboBox(parent), CVyUIControl(database, followActiveDocument),
    m_watcher(std::make_unique<CVyDrawingWatch>())
{
  m_watcher->objectChanged = [this](const OdDbObject* object) { objectChanged(object); };
  m_watcher->variableChanged = [this](const OdString& name) { variableChanged(name); };
  m_watcher->gone = [this](const OdDbDatabase* database) { forget(database); };
  // Qt emits activated only for a choice made by the user, so the setCurrentIndex calls in this
  // class never write to the drawing.
  connect(this, QOverload<const QString&>::of(&QComboBox::activated), this, &CVyQtComboBox::ChooseItem);
  // A control that follows the active document hears about document changes itself.
  if (!database && followActiveDocument)
    if (CVyDocumentManager* documents = documentManager())
      documents->AddReactor(this);
}

CVyQtComboBox::~CVyQtComboBox() { watch(nullptr); }

// Meant for the derived constructor: during the base constructor a virtual call would not yet
// reach the derived FillItems.
void CVyQtComboBox::Start()
{
  m_started = true;
  Refresh();
}

// Adds the text only if it is not listed yet, so repeated calls make no duplicates. The added row
// lasts until the next Refresh clears the list.
void CVyQtComboBox::ShowVaries()
{
  if (m_varies.isEmpty())
    return;
  const QSignalBlocker quiet(this);
  int index = findText(m_varies);
  if (index < 0) {
    addItem(m_varies);
    index = count() - 1;
  }
  setCurrentIndex(index);
}

void CVyQtComboBox::SetDrawing(OdDbDatabase* database)
{
  m_drawing = database;
  Refresh();
}

// The order of precedence is the drawing set explicitly, then the control's own database, then the
// active document's. SetDrawing(nullptr) therefore returns the control to the other two. The
// result can be null.
OdDbDatabase* CVyQtComboBox::GetShownDatabase() const
{
  if (m_drawing)
    return m_drawing;
  if (GetDatabase())
    return GetDatabase();
  if (!IsFollowingActiveDocument())
    return nullptr;
  CVyDocumentManager* documents = documentManager();
  CVyDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  return active ? active->GetVyDatabase() : nullptr;
}

QStringList CVyQtComboBox::GetItems() const
{
  QStringList items;
  for (int i = 0; i < count(); ++i)
    items << itemText(i);
  return items;
}

void CVyQtComboBox::Refresh()
{
  // Cleared first, so a refresh still waiting in the event queue finds the flag down and does
  // nothing.
  m_refreshQueued = false;
  if (!m_started)
    return;
  OdDbDatabase* database = GetShownDatabase();
  watch(database);
  QStringList items;
  QString current;
  // A damaged table must not take the toolbar down: the list shows what could be read.
  try {
    FillItems(database, items, current);
  } catch (const OdError&) {
  }
  // Must be read before clear(), as it is the fallback when the drawing reports no current value.
  const QString previous = currentText();
  const QSignalBlocker quiet(this);
  clear();
  addItems(items);
  // The match ignores case, so a current value "bylayer" selects "ByLayer". With rows A, B, C:
  // current "b" selects row 1; an empty current with C shown before selects row 2; if neither is
  // found row 0 is taken, and an empty list gets -1.
  int index = current.isEmpty() ? -1 : findText(current, Qt::MatchFixedString);
  if (index < 0)
    index = findText(previous);
  if (index < 0 && count() > 0)
    index = 0;
  setCurrentIndex(index);
  try {
    // Runs after the rows exist, so overrides can decorate them by index.
    ItemsFilled(database);
  } catch (const OdError&) {
  }
}

void CVyQtComboBox::ItemsFilled(OdDbDatabase*) {}

void CVyQtComboBox::UpdateInternal() { Refresh(); }

void CVyQtComboBox::DocumentActivated(CVyDocument*)
{
  // With a fixed drawing or database the active document does not decide what is shown, so nothing
  // needs rereading.
  if (IsFollowingActiveDocument() && !GetDatabase() && !m_drawing)
    Refresh();
}

void CVyQtComboBox::DatabaseAttached(CVyDocument* document) { DocumentActivated(document); }

void CVyQtComboBox::DatabaseDetached(CVyDocument* document)
{
  // The watcher lets go at once, while rereading waits until the event has been handled.
  if (document && document->GetVyDatabase() == m_watcher->watched())
    watch(nullptr);
  scheduleRefresh();
}

void CVyQtComboBox::DocumentToBeDestroyed(CVyDocument* document)
{
  if (document && document->GetVyDatabase() == m_watcher->watched())
    watch(nullptr);
  scheduleRefresh();
}

// A null id makes objectChanged ignore every object.
OdDbObjectId CVyQtComboBox::ListedContainer(OdDbDatabase*) const { return OdDbObjectId(); }

OdString CVyQtComboBox::CurrentVariable() const { return OdString(); }

QString CVyQtComboBox::ControlName() const { return QString(); }

// The default stores the text in the system variable named by CurrentVariable and ignores the
// selected objects. False, for a missing variable or a refused value, makes ChooseItem reread the
// drawing.
bool CVyQtComboBox::ApplyChoice(OdDbDatabase* database, const QString& text, const std::vector<OdDbObjectId>&)
{
  const OdString variable = CurrentVariable();
  if (!database || variable.isEmpty())
    return false;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(OdString(text.toStdWString().c_str()));
  try {
    database->setSysVar(variable, value.get());
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void CVyQtComboBox::ChooseItem(const QString& text)
{
  const QString control = ControlName();
  OdDbDatabase* database = GetShownDatabase();
  // A class that gives no control name has a display-only list, and picking the varies text
  // changes nothing.
  if (control.isEmpty() || !database || text.isEmpty() || text == m_varies)
    return;
  CVyDocumentManager* documents = documentManager();
  CVyDocument* document = documents ? documents->GetVyDocument(database) : nullptr;
  std::vector<OdDbObjectId> selected;
  if (auto* set = document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr)
    selected = set->GetIds();
  const OdString operation((control + QStringLiteral("_VALUE")).toStdWString().c_str());
  OdEditorPtr editor = odedEditor();
  // The flag and the start notice are undone in reverse order after the change, so each must keep
  // its closing call below.
  if (document)
    document->SetInsideModelessOperation(true);
  if (!editor.isNull())
    editor->fire_modelessOperationWillStart(operation);
  // One step to undo, as a command would make.
  database->startUndoRecord();
  const bool applied = ApplyChoice(database, text, selected);
  if (!editor.isNull())
    editor->fire_modelessOperationEnded(operation);
  if (document)
    document->SetInsideModelessOperation(false);
  // A refused value: the list shows what the drawing holds.
  if (!applied)
    Refresh();
}

void CVyQtComboBox::watch(OdDbDatabase* database)
{
  m_watcher->watch(database);
  // Reset before the lookup, so a failed lookup cannot leave the id of the previous drawing's
  // container.
  m_container = OdDbObjectId();
  if (database) {
    try {
      m_container = ListedContainer(database);
    } catch (const OdError&) {
    }
  }
}

void CVyQtComboBox::forget(const OdDbDatabase* database)
{
  m_container = OdDbObjectId();
  // The pointer must go before the queued refresh runs, or GetShownDatabase would return a drawing
  // that no longer exists.
  if (m_drawing == database)
    m_drawing = nullptr;
  scheduleRefresh();
}

void CVyQtComboBox::objectChanged(const OdDbObject* object)
{
  if (!object || m_container.isNull())
    return;
  // Reacts to the container itself and to what it directly owns, such as a layer record in the
  // layer table.
  if (object->objectId() == m_container || object->ownerId() == m_container)
    scheduleRefresh();
}

void CVyQtComboBox::variableChanged(const OdString& name)
{
  const OdString variable = CurrentVariable();
  if (!variable.isEmpty() && variable.iCompare(name) == 0)
    scheduleRefresh();
}

void CVyQtComboBox::scheduleRefresh()
{
  // The drawing is in the middle of a change (records open for write): read it once the change
  // is done, and once for many changes in a row.
  if (m_refreshQueued)
    return;
  m_refreshQueued = true;
  // With this as context object, Qt drops the queued call if the control is destroyed first.
  QMetaObject::invokeMethod(
    this,
    [this] {
      if (m_refreshQueued)
        Refresh();
    },
    Qt::QueuedConnection);
}
