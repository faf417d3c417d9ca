#include "cvyqtcombobox.h"

#include <QPointer>

#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbObject.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"

class CVyQtComboBox::Watcher : public OdDbDatabaseReactor
{
public:
  explicit Watcher(CVyQtComboBox* owner) : m_owner(owner) {}
  void addRef() override {}
  void release() override {}

  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    m_owner->objectChanged(object);
  }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    m_owner->objectChanged(object);
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    m_owner->objectChanged(object);
  }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override
  {
    m_owner->objectChanged(object);
  }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override
  {
    m_owner->objectChanged(object);
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
  {
    m_owner->variableChanged(name);
  }
  void goodbye(const OdDbDatabase* database) override { m_owner->forget(database); }

private:
  CVyQtComboBox* m_owner;
};

namespace
{
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}
} // namespace

CVyQtComboBox::CVyQtComboBox(QWidget* parent, CVyDatabase* database, bool followActiveDocument)
  : QComboBox(parent), CVyUIControl(database, followActiveDocument),
    m_watcher(std::make_unique<Watcher>(this))
{
  // A control that follows the active document hears about document changes itself.
  if (!database && followActiveDocument)
    if (CVyDocumentManager* documents = documentManager())
      documents->AddReactor(this);
}

CVyQtComboBox::~CVyQtComboBox() { watch(nullptr); }

void CVyQtComboBox::Start()
{
  m_started = true;
  Refresh();
}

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
  const QString previous = currentText();
  const QSignalBlocker quiet(this);
  clear();
  addItems(items);
  int index = current.isEmpty() ? -1 : findText(current, Qt::MatchFixedString);
  if (index < 0)
    index = findText(previous);
  if (index < 0 && count() > 0)
    index = 0;
  setCurrentIndex(index);
  try {
    ItemsFilled(database);
  } catch (const OdError&) {
  }
}

void CVyQtComboBox::ItemsFilled(OdDbDatabase*) {}

void CVyQtComboBox::UpdateInternal() { Refresh(); }

void CVyQtComboBox::DocumentActivated(CVyDocument*)
{
  if (IsFollowingActiveDocument() && !GetDatabase() && !m_drawing)
    Refresh();
}

void CVyQtComboBox::DatabaseAttached(CVyDocument* document) { DocumentActivated(document); }

void CVyQtComboBox::DatabaseDetached(CVyDocument* document)
{
  if (document && document->GetVyDatabase() == m_watched)
    watch(nullptr);
  scheduleRefresh();
}

void CVyQtComboBox::DocumentToBeDestroyed(CVyDocument* document)
{
  if (document && document->GetVyDatabase() == m_watched)
    watch(nullptr);
  scheduleRefresh();
}

OdDbObjectId CVyQtComboBox::ListedContainer(OdDbDatabase*) const { return OdDbObjectId(); }

OdString CVyQtComboBox::CurrentVariable() const { return OdString(); }

void CVyQtComboBox::watch(OdDbDatabase* database)
{
  if (database != m_watched) {
    if (m_watched)
      m_watched->removeReactor(m_watcher.get());
    m_watched = database;
    if (m_watched)
      m_watched->addReactor(m_watcher.get());
  }
  m_container = OdDbObjectId();
  if (m_watched) {
    try {
      m_container = ListedContainer(m_watched);
    } catch (const OdError&) {
    }
  }
}

void CVyQtComboBox::forget(const OdDbDatabase* database)
{
  if (database != m_watched)
    return;
  m_watched = nullptr;
  m_container = OdDbObjectId();
  if (m_drawing == database)
    m_drawing = nullptr;
  scheduleRefresh();
}

void CVyQtComboBox::objectChanged(const OdDbObject* object)
{
  if (!object || m_container.isNull())
    return;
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
  QMetaObject::invokeMethod(
    this,
    [this] {
      if (m_refreshQueued)
        Refresh();
    },
    Qt::QueuedConnection);
}
