#include "SmSheetSet.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

#include "RxObjectImpl.h"
#include "SmFault.h"

namespace dst
{
ODRX_NO_CONS_DEFINE_MEMBERS(OdSmPersist, OdRxObject)
ODRX_DEFINE_MEMBERS(OdSmFileReference, OdSmPersist)
ODRX_NO_CONS_DEFINE_MEMBERS(OdSmDbObjectReference, OdSmFileReference)
ODRX_DEFINE_MEMBERS(OdSmDbLayoutReference, OdSmDbObjectReference)
ODRX_DEFINE_MEMBERS(OdSmDbViewReference, OdSmDbObjectReference)
ODRX_DEFINE_MEMBERS(OdSmDbBlockRecordReference, OdSmDbObjectReference)
ODRX_DEFINE_MEMBERS(OdSmCustomPropertyValue, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmCustomPropertyBag, OdSmPersist)
ODRX_NO_CONS_DEFINE_MEMBERS(OdSmComponent, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmCalloutBlocks, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmViewCategory, OdSmComponent)
ODRX_DEFINE_MEMBERS(OdSmViewCategories, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmSheetView, OdSmComponent)
ODRX_DEFINE_MEMBERS(OdSmSheetViews, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmSheet, OdSmComponent)
ODRX_DEFINE_MEMBERS(OdSmSubset, OdSmComponent)
ODRX_DEFINE_MEMBERS(OdSmResources, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmSheetSelSet, OdSmComponent)
ODRX_DEFINE_MEMBERS(OdSmSheetSelSets, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmSheetSet, OdSmSubset)
ODRX_DEFINE_MEMBERS(OdSmDatabase, OdSmPersist)
ODRX_DEFINE_MEMBERS(OdSmSheetSetMgr, OdRxObject)

namespace
{
int g_initCount = 0;
std::mutex g_faultMutex;
OdSmFaultHook g_faultHook;

template <class T>
bool eraseItem(std::vector<OdSmartPtr<T>>& items, const OdRxObject* item)
{
  auto it = std::find_if(items.begin(), items.end(), [item](const OdSmartPtr<T>& p) { return p.get() == item; });
  if (it == items.end())
    return false;
  items.erase(it);
  return true;
}

template <class T>
OdSmartPtr<T> created(OdSmPersist* owner)
{
  OdSmartPtr<T> object = T::createObject();
  object->initNew(owner);
  return object;
}
} // namespace

void odSmInitialize()
{
  if (g_initCount++ > 0)
    return;
  OdSmPersist::rxInit();
  OdSmFileReference::rxInit();
  OdSmDbObjectReference::rxInit();
  OdSmDbLayoutReference::rxInit();
  OdSmDbViewReference::rxInit();
  OdSmDbBlockRecordReference::rxInit();
  OdSmCustomPropertyValue::rxInit();
  OdSmCustomPropertyBag::rxInit();
  OdSmComponent::rxInit();
  OdSmCalloutBlocks::rxInit();
  OdSmViewCategory::rxInit();
  OdSmViewCategories::rxInit();
  OdSmSheetView::rxInit();
  OdSmSheetViews::rxInit();
  OdSmSheet::rxInit();
  OdSmSubset::rxInit();
  OdSmResources::rxInit();
  OdSmSheetSelSet::rxInit();
  OdSmSheetSelSets::rxInit();
  OdSmSheetSet::rxInit();
  OdSmDatabase::rxInit();
  OdSmSheetSetMgr::rxInit();
}

void odSmUninitialize()
{
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  OdSmSheetSetMgr::rxUninit();
  OdSmDatabase::rxUninit();
  OdSmSheetSet::rxUninit();
  OdSmSheetSelSets::rxUninit();
  OdSmSheetSelSet::rxUninit();
  OdSmResources::rxUninit();
  OdSmSubset::rxUninit();
  OdSmSheet::rxUninit();
  OdSmSheetViews::rxUninit();
  OdSmSheetView::rxUninit();
  OdSmViewCategories::rxUninit();
  OdSmViewCategory::rxUninit();
  OdSmCalloutBlocks::rxUninit();
  OdSmComponent::rxUninit();
  OdSmCustomPropertyBag::rxUninit();
  OdSmCustomPropertyValue::rxUninit();
  OdSmDbBlockRecordReference::rxUninit();
  OdSmDbViewReference::rxUninit();
  OdSmDbLayoutReference::rxUninit();
  OdSmDbObjectReference::rxUninit();
  OdSmFileReference::rxUninit();
  OdSmPersist::rxUninit();
}

OdSmFaultHook odSmSetFaultHook(OdSmFaultHook hook)
{
  std::lock_guard<std::mutex> lock(g_faultMutex);
  std::swap(g_faultHook, hook);
  return hook;
}

void checkFault(const char* operation, const OdString& path)
{
  OdSmFaultHook hook;
  {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    hook = g_faultHook;
  }
  if (hook && hook(operation, path))
    throw OdError(OdString(L"Injected failure: ") + OdString(operation) + L" " + path,
                  std::string(operation) == "save" ? eFileWriteError : eCantOpenFile);
}

// ---- OdSmPersist ---------------------------------------------------------------------------------

OdSmPersist::~OdSmPersist()
{
  if (m_db && m_db != this)
    m_db->forget(this);
}

void OdSmPersist::initNew(OdSmPersist* owner)
{
  if (!owner)
    throw OdError(eNullObjectPointer);
  OdSmDatabase* db = owner->m_db ? owner->m_db : dynamic_cast<OdSmDatabase*>(owner);
  if (!db)
    throw OdError(OdString(L"The owner belongs to no sheet set database"), eNoDatabase);
  if (m_db && m_db != db)
    throw OdError(OdString(L"The object belongs to another sheet set database"), eInvalidInput);
  m_owner = owner;
  if (!m_db)
    attachTo(db, db->newHandle());
}

void OdSmPersist::attachTo(OdSmDatabase* db, const OdString& handle)
{
  m_db = db;
  m_handle = handle;
  db->m_objects[handle.str()] = this;
}

// ---- references --------------------------------------------------------------------------------

OdString OdSmFileReference::resolveFileName() const
{
  if (m_fileName.isEmpty())
    return OdString();
  const QString stored = QDir::fromNativeSeparators(QString::fromStdWString(m_fileName.str()));
  const QFileInfo info(stored);
  QString folder;
  if (OdSmDatabase* db = getDatabase(); db && !db->getFileName().isEmpty())
    folder = QFileInfo(QString::fromStdWString(db->getFileName().str())).absolutePath();
  QString found;
  if (info.isAbsolute()) {
    if (info.exists())
      found = info.absoluteFilePath();
  } else if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(stored))) {
    found = QFileInfo(QDir(folder).filePath(stored)).absoluteFilePath();
  }
  if (found.isEmpty() && !folder.isEmpty() && !info.fileName().isEmpty()) {
    const QString beside = QDir(folder).filePath(info.fileName());
    if (QFileInfo::exists(beside))
      found = QFileInfo(beside).absoluteFilePath();
  }
  return OdString(QDir::toNativeSeparators(found).toStdWString());
}

// ---- custom properties -------------------------------------------------------------------------

void OdSmCustomPropertyBag::setProperty(const OdString& name, OdSmCustomPropertyValue* value)
{
  if (!value)
    throw OdError(eNullObjectPointer);
  value->initNew(this);
  for (Entry& entry : m_entries) {
    if (entry.name == name) {
      entry.value = value;
      return;
    }
  }
  m_entries.push_back({name, OdSmCustomPropertyValuePtr(value)});
}

OdSmCustomPropertyValuePtr OdSmCustomPropertyBag::getProperty(const OdString& name) const
{
  for (const Entry& entry : m_entries)
    if (entry.name == name)
      return entry.value;
  return OdSmCustomPropertyValuePtr();
}

bool OdSmCustomPropertyBag::removeProperty(const OdString& name)
{
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
  if (it == m_entries.end())
    return false;
  m_entries.erase(it);
  return true;
}

OdSmCustomPropertyBagPtr OdSmComponent::getCustomPropertyBag() const
{
  if (m_bag.isNull() && getDatabase())
    m_bag = created<OdSmCustomPropertyBag>(const_cast<OdSmComponent*>(this));
  return m_bag;
}

// ---- callouts, categories, views ---------------------------------------------------------------

void OdSmCalloutBlocks::add(OdSmDbBlockRecordReference* block)
{
  if (!block)
    throw OdError(eNullObjectPointer);
  block->initNew(this);
  m_items.push_back(OdSmDbBlockRecordReferencePtr(block));
}

bool OdSmCalloutBlocks::remove(OdSmDbBlockRecordReference* block)
{
  return eraseItem(m_items, block);
}

OdSmCalloutBlocksPtr OdSmViewCategory::getCalloutBlocks() const
{
  if (m_callouts.isNull() && getDatabase())
    m_callouts = created<OdSmCalloutBlocks>(const_cast<OdSmViewCategory*>(this));
  return m_callouts;
}

OdSmViewCategoryPtr OdSmViewCategories::createViewCategory(const OdString& name, const OdString& desc,
                                                           const OdString& id)
{
  OdSmDatabase* db = getDatabase();
  if (!db)
    throw OdError(eNoDatabase);
  OdSmViewCategoryPtr category = OdSmViewCategory::createObject();
  if (!id.isEmpty()) {
    if (!db->claimHandle(id))
      throw OdError(OdString(L"The identifier is taken: ") + id, eDuplicateKey);
    category->attachTo(db, id);
  }
  category->initNew(this);
  category->setName(name);
  category->setDesc(desc);
  m_items.push_back(category);
  return category;
}

bool OdSmViewCategories::remove(OdSmViewCategory* category)
{
  return eraseItem(m_items, category);
}

void OdSmSheetView::setNamedView(OdSmDbViewReference* view)
{
  if (view)
    view->initNew(this);
  m_view = view;
}

OdSmViewCategoryPtr OdSmSheetView::getCategory() const
{
  if (m_category.isEmpty() || !getDatabase())
    return OdSmViewCategoryPtr();
  return OdSmViewCategory::cast(getDatabase()->findObject(m_category).get());
}

void OdSmSheetView::setCategory(OdSmViewCategory* category)
{
  m_category = category ? category->getObjectId() : OdString();
}

void OdSmSheetViews::add(OdSmSheetView* view)
{
  if (!view)
    throw OdError(eNullObjectPointer);
  view->initNew(this);
  m_items.push_back(OdSmSheetViewPtr(view));
}

bool OdSmSheetViews::remove(OdSmSheetView* view)
{
  return eraseItem(m_items, view);
}

// ---- sheets and subsets ------------------------------------------------------------------------

void OdSmSheet::setLayout(OdSmDbLayoutReference* layout)
{
  if (layout)
    layout->initNew(this);
  m_layout = layout;
}

OdSmSheetViewsPtr OdSmSheet::getSheetViews() const
{
  if (m_views.isNull() && getDatabase())
    m_views = created<OdSmSheetViews>(const_cast<OdSmSheet*>(this));
  return m_views;
}

void OdSmSubset::insertComponent(OdSmComponent* component, OdSmComponent* before)
{
  if (!component)
    throw OdError(eNullObjectPointer);
  if (component == this || dynamic_cast<OdSmSheetSet*>(component))
    throw OdError(eInvalidInput);
  OdSmComponentPtr keep(component);
  if (auto* old = dynamic_cast<OdSmSubset*>(component->getOwner()))
    old->removeComponent(component);
  component->initNew(this);
  auto at = std::find_if(m_components.begin(), m_components.end(),
                         [before](const OdSmComponentPtr& c) { return before && c.get() == before; });
  m_components.insert(at, keep);
}

bool OdSmSubset::removeComponent(OdSmComponent* component)
{
  return eraseItem(m_components, component);
}

OdSmSubsetPtr OdSmSubset::createSubset(const OdString& name, const OdString& desc)
{
  OdSmSubsetPtr subset = created<OdSmSubset>(this);
  subset->setName(name);
  subset->setDesc(desc);
  m_components.push_back(subset);
  return subset;
}

OdSmSheetPtr OdSmSubset::importSheet(OdSmDbLayoutReference* layout)
{
  if (!layout)
    throw OdError(eNullObjectPointer);
  OdSmSheetPtr sheet = created<OdSmSheet>(this);
  sheet->setLayout(layout);
  sheet->setName(layout->getName());
  sheet->setTitle(layout->getName());
  return sheet;
}

void OdSmSubset::setNewSheetLocation(OdSmFileReference* location)
{
  if (location)
    location->initNew(this);
  m_location = location;
}

void OdSmSubset::setDefDwtLayout(OdSmDbLayoutReference* layout)
{
  if (layout)
    layout->initNew(this);
  m_template = layout;
}

void OdSmResources::add(OdSmFileReference* location)
{
  if (!location)
    throw OdError(eNullObjectPointer);
  location->initNew(this);
  m_items.push_back(OdSmFileReferencePtr(location));
}

bool OdSmResources::remove(OdSmFileReference* location)
{
  return eraseItem(m_items, location);
}

void OdSmSheetSelSet::add(OdSmComponent* component)
{
  if (!component || component->getDatabase() != getDatabase())
    throw OdError(eInvalidInput);
  if (std::find(m_members.begin(), m_members.end(), component->getObjectId()) == m_members.end())
    m_members.push_back(component->getObjectId());
}

bool OdSmSheetSelSet::remove(OdSmComponent* component)
{
  auto it = component ? std::find(m_members.begin(), m_members.end(), component->getObjectId()) : m_members.end();
  if (it == m_members.end())
    return false;
  m_members.erase(it);
  return true;
}

OdSmEnum<OdSmComponent> OdSmSheetSelSet::getEnumerator() const
{
  std::vector<OdSmComponentPtr> items;
  if (OdSmDatabase* db = getDatabase())
    for (const OdString& handle : m_members)
      if (OdSmComponentPtr c = OdSmComponent::cast(db->findObject(handle).get()); !c.isNull())
        items.push_back(c);
  return OdSmEnum<OdSmComponent>(std::move(items));
}

OdSmSheetSelSetPtr OdSmSheetSelSets::add(const OdString& name, const OdString& desc)
{
  OdSmSheetSelSetPtr set = created<OdSmSheetSelSet>(this);
  set->setName(name);
  set->setDesc(desc);
  m_items.push_back(set);
  return set;
}

bool OdSmSheetSelSets::remove(OdSmSheetSelSet* set)
{
  return eraseItem(m_items, set);
}

// ---- sheet set ---------------------------------------------------------------------------------

void OdSmSheetSet::setAltPageSetups(OdSmFileReference* file)
{
  if (file)
    file->initNew(this);
  m_pageSetups = file;
}

OdSmResourcesPtr OdSmSheetSet::getResources() const
{
  if (m_resources.isNull() && getDatabase())
    m_resources = created<OdSmResources>(const_cast<OdSmSheetSet*>(this));
  return m_resources;
}

OdSmCalloutBlocksPtr OdSmSheetSet::getCalloutBlocks() const
{
  if (m_callouts.isNull() && getDatabase())
    m_callouts = created<OdSmCalloutBlocks>(const_cast<OdSmSheetSet*>(this));
  return m_callouts;
}

void OdSmSheetSet::setDefLabelBlk(OdSmDbBlockRecordReference* block)
{
  if (block)
    block->initNew(this);
  m_labelBlock = block;
}

OdSmSheetSelSetsPtr OdSmSheetSet::getSheetSelSets() const
{
  if (m_selSets.isNull() && getDatabase())
    m_selSets = created<OdSmSheetSelSets>(const_cast<OdSmSheetSet*>(this));
  return m_selSets;
}

OdSmViewCategoriesPtr OdSmSheetSet::getViewCategories() const
{
  if (m_categories.isNull() && getDatabase())
    m_categories = created<OdSmViewCategories>(const_cast<OdSmSheetSet*>(this));
  return m_categories;
}

// ---- database ----------------------------------------------------------------------------------

OdSmDatabase::OdSmDatabase()
{
  m_sheetSet = OdSmSheetSet::createObject();
  m_sheetSet->initNew(this);
}

OdSmDatabase::~OdSmDatabase()
{
  // Objects still held elsewhere outlive their database: they forget it.
  for (auto& entry : m_objects)
    entry.second->m_db = nullptr;
  m_objects.clear();
}

OdString OdSmDatabase::newHandle()
{
  for (;;) {
    OdString handle((QStringLiteral("g") + QString::number(m_nextHandle++, 16).toUpper()).toStdWString());
    if (m_objects.find(handle.str()) == m_objects.end())
      return handle;
  }
}

bool OdSmDatabase::claimHandle(const OdString& handle)
{
  return m_objects.find(handle.str()) == m_objects.end();
}

void OdSmDatabase::forget(const OdSmPersist* object)
{
  auto it = m_objects.find(object->getObjectId().str());
  if (it != m_objects.end() && it->second == object)
    m_objects.erase(it);
}

OdSmPersistPtr OdSmDatabase::findObject(const OdString& handle) const
{
  auto it = m_objects.find(handle.str());
  return it == m_objects.end() ? OdSmPersistPtr() : OdSmPersistPtr(it->second);
}

int OdSmDatabase::getVersion() const
{
  return 1;
}

// ---- manager -----------------------------------------------------------------------------------

OdSmSheetSetMgr::~OdSmSheetSetMgr() = default;

OdSmDatabasePtr OdSmSheetSetMgr::findOpenDatabase(const OdString& path) const
{
  for (const OdSmDatabasePtr& db : m_open)
    if (db->getFileName() == path)
      return db;
  return OdSmDatabasePtr();
}

OdSmDatabasePtr OdSmSheetSetMgr::createDatabase(const OdString& path, const OdString& templatePath, bool alwaysCreate)
{
  if (path.isEmpty())
    throw OdError(eInvalidInput);
  if (!alwaysCreate && QFileInfo::exists(QString::fromStdWString(path.str())))
    throw OdError(OdString(L"The sheet set file exists already: ") + path, eFileExists);
  OdSmDatabasePtr db = OdSmDatabase::createObject();
  if (!templatePath.isEmpty()) {
    db->fromBytes(readSheetSetFile(templatePath));
  }
  db->setFileName(path);
  closeDatabase(findOpenDatabase(path).get());
  m_open.push_back(db);
  return db;
}

OdSmDatabasePtr OdSmSheetSetMgr::openDatabase(const OdString& path, bool failIfAlreadyOpen, bool readOnly)
{
  if (OdSmDatabasePtr open = findOpenDatabase(path); !open.isNull()) {
    if (failIfAlreadyOpen)
      throw OdError(OdString(L"The sheet set is open already: ") + path, eAlreadyActive);
    return open;
  }
  OdSmDatabasePtr db = OdSmDatabase::createObject();
  db->setFileName(path);
  db->fromBytes(readSheetSetFile(path));
  m_open.push_back(db);
  return db;
}

void OdSmSheetSetMgr::closeDatabase(OdSmDatabase* db)
{
  eraseItem(m_open, db);
}
} // namespace dst
