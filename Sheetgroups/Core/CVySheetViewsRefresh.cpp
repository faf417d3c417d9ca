/*
 * Brings the sheet views kept in sheet sets in line with the named views of a drawing, fills a new
 * sheet set with them, and writes a view's category back into its drawing. The refresh has two
 * stages: a walk over layouts and sheets edits the sheet sets in memory and notes them in a
 * Changed map, then saveSmDbs saves the noted ones. A sheet updater held in one static may take
 * over the work for a sheet. The category goes into a record in the view's extension dictionary,
 * either in an open document or in a file read for the purpose.
 */
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"

#include <algorithm>

#include <QDir>

#include "DbDictionary.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "RxSystemServices.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"
#include "cvydocument.h"
#include "cvydwlfilemanager.h"
#include "cvyfilelockmanager.h"
#include "cvysystemservices.h"

#include <QCoreApplication>

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

QString referencedFile(const dst::OdSmFileReference* reference)
{
  // A reference that does not resolve falls back to the stored name, so a sheet can still be
  // matched or reported by the path its sheet set holds.
  const OdString resolved = reference->resolveFileName();
  return qs(resolved.isEmpty() ? reference->getFileName() : resolved);
}

// The updater lives in a function static, made on first use, so it can be installed during static
// initialisation of another module without depending on the order. SetSheetUpdater assigns through
// the returned reference.
CVySheetViewsRefresh::SheetUpdater& sheetUpdater()
{
  static CVySheetViewsRefresh::SheetUpdater s_updater;
  return s_updater;
}

// True when the component is, or holds, the sheet of the layout.
bool refreshComponent(dst::OdSmComponent* component, const QString& drawing, const OdString& handle,
                      const OdString& name, const std::vector<std::pair<OdString, OdString>>& views,
                      OdDbDatabase* db)
{
  // The answer tells the caller to stop looking: the first matching sheet ends the search through
  // its parents too, so a sheet set has at most one sheet updated per layout.
  if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component)) {
    dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    if (layout.isNull())
      return false;
    // The caller has already converted the drawing path to native separators, so both sides have
    // the same form. The comparison is otherwise exact, letter case included.
    if (QDir::toNativeSeparators(referencedFile(layout)) != drawing)
      return false;
    // One agreeing key is enough. A layout renamed from "A1" to "A2" is still found by its handle,
    // and one made anew under the old name is found by that name although its handle differs.
    if (layout->getAcDbHandle() != handle && layout->getName() != name)
      return false;
    // The empty test comes first because calling an empty std::function throws. An updater that
    // returns false has not dealt with the sheet, so the sheet set is then updated directly.
    if (!sheetUpdater() || !sheetUpdater()(sheet, db))
      CVySheetViewsRefresh::updateSheetViews(sheet, CVyString(drawing), views);
    return true;
  }
  if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component)) {
    dst::OdSmEnum<dst::OdSmComponent> it = subset->getSheetEnumerator();
    for (dst::OdSmComponentPtr child = it.next(); !child.isNull(); child = it.next())
      if (refreshComponent(child, drawing, handle, name, views, db))
        return true;
  }
  return false;
}

std::vector<dst::OdSmDatabasePtr> openSheetSets()
{
  // Without a controller or a built palette the list is empty, and the refresh ends at its first
  // check.
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  CVyPaletteSheetGroup* palette = controller ? controller->GetBuiltWidget() : nullptr;
  return palette ? palette->getOpenedSheetSetDbs() : std::vector<dst::OdSmDatabasePtr>();
}
} // namespace

void CVySheetViewsRefresh::SetSheetUpdater(const SheetUpdater& updater) { sheetUpdater() = updater; }

bool CVySheetViewsRefresh::HasSheetUpdater() { return static_cast<bool>(sheetUpdater()); }

void CVySheetViewsRefresh::updateSheetViews(dst::OdSmSheet* sheet, const CVyString& drawingPath,
                                            const std::vector<std::pair<OdString, OdString>>& views)
{
  dst::OdSmSheetViewsPtr sheetViews = sheet ? sheet->getSheetViews() : dst::OdSmSheetViewsPtr();
  // Covers a null sheet as well, since the line above turns it into null sheet views.
  if (sheetViews.isNull())
    return;
  if (views.empty()) {
    sheetViews->clear();
    return;
  }
  // Sheet views to drop are collected first and removed after the loop, so the collection does not
  // change while it is being enumerated.
  std::vector<dst::OdSmSheetViewPtr> stale;
  dst::OdSmEnum<dst::OdSmSheetView> it = sheetViews->getEnumerator();
  std::vector<OdString> present;
  for (dst::OdSmSheetViewPtr view = it.next(); !view.isNull(); view = it.next()) {
    dst::OdSmDbViewReferencePtr named = view->getNamedView();
    // A sheet view without a named view gets an empty handle, which equals no handle from the
    // drawing, so it ends up among the stale ones.
    const OdString handle = named.isNull() ? OdString() : named->getAcDbHandle();
    bool onLayout = false;
    for (const auto& each : views)
      onLayout = onLayout || each.first == handle;
    if (onLayout)
      present.push_back(handle);
    else
      stale.push_back(view);
  }
  // Views that left the layout take their sheet views with them.
  for (const dst::OdSmSheetViewPtr& view : stale)
    sheetViews->remove(view);
  // Matching goes by handle alone. With 2A and 2B on the layout and sheet views for 2B and 2C, the
  // loops above keep 2B and remove 2C, and this one adds 2A.
  for (const auto& each : views) {
    if (std::find(present.begin(), present.end(), each.first) != present.end())
      continue;
    dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
    // The new objects are given their owners from the outside in: the sheet view under the
    // collection, then the reference under the sheet view.
    view->initNew(sheetViews);
    dst::OdSmDbViewReferencePtr named = dst::OdSmDbViewReference::createObject();
    named->initNew(view);
    named->setAcDbHandle(each.first);
    named->setFileName(OdString(drawingPath.c_str()));
    named->setName(each.second);
    view->setNamedView(named);
    view->setTitle(each.second);
    sheetViews->add(view);
  }
}

// Edits in memory without saving. An OdError raised while opening objects passes through to the
// caller, and the two overloads that start a refresh catch it. The map holds raw pointers, so the
// sheet sets must still be alive when saveSmDbs runs.
void CVySheetViewsRefresh::refreshSheetViews(OdDbDatabase* db, const CVyString& drawingPath,
                                             const std::vector<dst::OdSmDatabasePtr>& sheetSets,
                                             Changed& changed)
{
  if (!db || sheetSets.empty())
    return;
  OdDbDictionaryPtr layouts =
    OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject(OdDb::kForRead));
  if (layouts.isNull())
    return;
  const QString drawing = QDir::toNativeSeparators(drawingPath.toQString());
  OdDbViewTablePtr viewTable = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForRead));
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead).get());
    // Model space is no sheet, and a layout not yet initialised is passed over, so sheets that
    // refer to it keep their sheet views.
    if (layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId() ||
        !CSheetgroupsHelper::isLayoutInitialized(layout->objectId()))
      continue;
    // Pairs of handle text and view name, the order updateSheetViews expects. The list is built
    // once per layout and shared by the sheet sets below.
    std::vector<std::pair<OdString, OdString>> views;
    if (!viewTable.isNull())
      for (OdDbSymbolTableIteratorPtr v = viewTable->newIterator(); !v->done(); v->step()) {
        OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(v->getRecord(OdDb::kForRead).get());
        if (!view.isNull() && view->getLayout() == layout->objectId())
          views.emplace_back(view->handle().ascii(), view->getName());
      }
    const OdString handle = layout->handle().ascii();
    const OdString name = layout->getLayoutName();
    for (const dst::OdSmDatabasePtr& sheetSet : sheetSets) {
      // A set under another's lock is left as its file has it: the refresh could not be kept.
      if (sheetSet.isNull() || sheetSet->getSheetSet().isNull() ||
          !CVyDWLFileWriteLocker::heldElsewhereReason(sheetSet.get()).isEmpty())
        continue;
      dst::OdSmEnum<dst::OdSmComponent> components = sheetSet->getSheetSet()->getSheetEnumerator();
      for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
           component = components.next())
        if (refreshComponent(component, drawing, handle, name, views, db)) {
          // Noted on a match, whether or not the sheet views really differed, so a matched sheet
          // set is saved even when it was already in line.
          changed[sheetSet.get()] = true;
          // Leaves only this sheet set's components; the next sheet set is still searched for the
          // same layout.
          break;
        }
    }
  }
}

void CVySheetViewsRefresh::saveSmDbs(const Changed& changed)
{
  for (const auto& entry : changed) {
    // The locker lives for one pass of the loop, so as the outermost scope it gives back one sheet
    // set's lock before the next is taken.
    CVyDWLFileWriteLocker locker(entry.first);
    locker.acceptChanges();
  }
}

void CVySheetViewsRefresh::refreshSheetViews(CVyDatabase* db, bool skipReadOnly)
{
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  // A drawing without a stored file has no path that a layout reference could be compared with.
  if (!file || file->IsNew() || file->IsNotYetStored())
    return;
  if (skipReadOnly && file->IsReadOnly())
    return;
  // Filled inside the try and used after it, so saving starts only once the walk has run to its
  // end.
  Changed changed;
  try {
    refreshSheetViews(db, file->GetFileName(), openSheetSets(), changed);
  } catch (const OdError&) {
    return; // a drawing that cannot be walked leaves the sheet sets as they were
  }
  saveSmDbs(changed);
}

namespace
{
// What one addSheetViews run carries through the recursion. The loader is held by reference and
// must outlive the state.
struct AddViewsState
{
  dst::OdSmSheetSet* sheetSet;
  const CVySheetViewsRefresh::DrawingLoader& load;
  // Keyed by category name, so sheets anywhere in the set share one category object per name.
  std::map<std::wstring, dst::OdSmViewCategoryPtr> categories;
  std::vector<std::pair<QString, OdDbDatabasePtr>> loaded; // oldest first
};

// Sheets of one drawing tend to repeat the same path, so a few drawings in memory save repeated
// reads while bounding how many stay loaded.
constexpr std::size_t kLoadedDrawings = 5;

OdDbDatabasePtr loadedDrawing(AddViewsState& state, const QString& path)
{
  // A hit does not move the entry: drawings are dropped in the order they were loaded, not by when
  // they were last used.
  for (const auto& each : state.loaded)
    if (each.first == path)
      return each.second;
  OdDbDatabasePtr db;
  try {
    db = state.load(CVyString(path));
  } catch (const OdError&) {
    // A failed read counts as no drawing. It is not remembered, so the next sheet with the same
    // path tries again.
    db.release();
  }
  if (db.isNull())
    return db;
  state.loaded.emplace_back(path, db);
  // The new drawing is added before the oldest goes: loading a sixth makes six entries, and the
  // first is erased. The returned smart pointer keeps its own hold on the drawing.
  if (state.loaded.size() > kLoadedDrawings)
    state.loaded.erase(state.loaded.begin());
  return db;
}

// Adds without looking for sheet views already there, so it suits a sheet that has none; a second
// run would add them again. For a sheet already filled, updateSheetViews compares first.
void addSheetViewsOfSheet(AddViewsState& state, dst::OdSmSheet* sheet)
{
  dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
  if (layout.isNull())
    return;
  const QString path = referencedFile(layout);
  OdDbDatabasePtr db = loadedDrawing(state, path);
  if (db.isNull())
    return;
  const OdDbObjectId layoutId = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, layout);
  dst::OdSmSheetViewsPtr sheetViews = sheet->getSheetViews();
  dst::OdSmViewCategoriesPtr categories = state.sheetSet->getViewCategories();
  // Checked together before the view table is opened, so a sheet that lacks one of them is left
  // without a partial result.
  if (layoutId.isNull() || sheetViews.isNull() || categories.isNull())
    return;
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject().get());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewTableRecordPtr named = OdDbViewTableRecord::cast(it->getRecordId().openObject().get());
    if (named.isNull() || named->isErased() || named->getLayout() != layoutId)
      continue;
    dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
    view->initNew(sheetViews);
    const OdString categoryName = named->getCategoryName();
    // The subscript makes an empty slot for a new name, and the reference lets the line below fill
    // it in place. Three views of category "Plans" thus create one category. If creation yields
    // null the slot stays null and the next view of that name tries again.
    dst::OdSmViewCategoryPtr& category = state.categories[std::wstring(categoryName.c_str())];
    if (category.isNull()) {
      category = categories->createViewCategory(categoryName, OdString());
      if (!category.isNull())
        category->getCalloutBlocks(); // made as owned by the category
    }
    view->setCategory(category);
    dst::OdSmDbViewReferencePtr reference = dst::OdSmDbViewReference::createObject();
    reference->initNew(view);
    // The handle is stored as text, the same form updateSheetViews later compares, so a refresh
    // recognises these sheet views.
    reference->setAcDbHandle(named->objectId().getHandle().ascii());
    reference->setFileName(OdString(path.toStdWString().c_str()));
    reference->setName(named->getName());
    view->setNamedView(reference);
    view->setTitle(named->getName());
    sheetViews->add(view);
  }
}

// Walks depth first. The sheet set itself is passed in as the outermost subset, so its top-level
// sheets and those in nested subsets go through the same code.
void addSheetViewsOf(AddViewsState& state, dst::OdSmSubset* subset)
{
  dst::OdSmEnum<dst::OdSmComponent> it = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr child = it.next(); !child.isNull(); child = it.next()) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(child.get()))
      addSheetViewsOfSheet(state, sheet);
    else if (auto* inner = dynamic_cast<dst::OdSmSubset*>(child.get()))
      addSheetViewsOf(state, inner);
  }
}

OdDbDatabasePtr readFromDisk(const CVyString& path)
{
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host || path.isEmpty())
    return OdDbDatabasePtr();
  // Opened without denying others access, so a drawing in use elsewhere can still be read. A read
  // error leaves as an exception, which loadedDrawing turns into null.
  return host->readFile(OdString(path.c_str()), false, false, Oda::kShareDenyNo);
}
} // namespace

void CVySheetViewsRefresh::addSheetViews(dst::OdSmSheetSet* sheetSet, const DrawingLoader& load)
{
  if (!sheetSet)
    return;
  // A named local, because the state keeps only a reference to it until the walk is done.
  const DrawingLoader reader = load ? load : DrawingLoader(readFromDisk);
  AddViewsState state{sheetSet, reader, {}, {}};
  addSheetViewsOf(state, sheetSet);
}

void CVySheetViewsRefresh::refreshSheetViews(const CVyString& drawingPath)
{
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host || drawingPath.isEmpty())
    return;
  Changed changed;
  try {
    // The drawing is declared inside the try, so it is released before the sheet sets are saved.
    OdDbDatabasePtr db = host->readFile(OdString(drawingPath.c_str()), false, false, Oda::kShareDenyNo);
    if (db.isNull())
      return;
    refreshSheetViews(db.get(), drawingPath, openSheetSets(), changed);
  } catch (const OdError&) {
    return;
  }
  saveSmDbs(changed);
}

// The head itself may be the entry removed, so callers must go on with the returned chain and not
// the one they passed.
OdResBufPtr CVySheetViewsRefresh::removeResBufGC(OdResBufPtr chain, int code)
{
  if (chain.isNull())
    return chain;
  if (chain->restype() == code)
    return chain->next();
  // Looks one entry ahead, because unlinking needs the entry before. Removing 290 from 300, 290,
  // 70 stops at 300 and links it to 70; when the match is last, the link becomes null and ends the
  // chain.
  for (OdResBufPtr item = chain; !item->next().isNull(); item = item->next())
    if (item->next()->restype() == code) {
      item->setNext(item->next()->next());
      break;
    }
  return chain;
}

namespace
{
// Returns the entry itself, so setting a value on it changes the chain in place; null when the
// code does not occur.
OdResBufPtr firstOf(const OdResBufPtr& chain, int code)
{
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
    if (item->restype() == code)
      return item;
  return OdResBufPtr();
}
} // namespace

// The two codes exclude each other, so the opposite one is taken out first. Setting "Plans" on 290
// false, 70 gives 300 "Plans", 70; setting none on that gives 290 false, 70. A null chain is fine
// and yields a single entry.
OdResBufPtr CVySheetViewsRefresh::applyCategory(OdResBufPtr chain, const OdString& category)
{
  // The text is compared in the running translation, so the caller must pass the same translated
  // word to mean no category.
  const OdString none(QCoreApplication::translate("CSheetgroupsHelper", "None").toStdWString().c_str());
  if (category == none) {
    chain = removeResBufGC(chain, 300);
    if (OdResBufPtr flag = firstOf(chain, 290)) {
      if (flag->getBool())
        flag->setBool(false);
    } else {
      OdResBufPtr added = OdResBuf::newRb(290);
      added->setBool(false);
      added->setNext(chain);
      chain = added;
    }
    return chain;
  }
  chain = removeResBufGC(chain, 290);
  if (OdResBufPtr name = firstOf(chain, 300)) {
    if (name->getString() != category)
      name->setString(category);
  } else {
    OdResBufPtr added = OdResBuf::newRb(300);
    added->setString(category);
    added->setNext(chain);
    chain = added;
  }
  return chain;
}

bool CVySheetViewsRefresh::setCategoryInFile(const dst::OdSmSheetView* view, const OdString& category,
                                             QString* why)
{
  // Stores the reason and yields false in one expression, so each failure can leave with a single
  // return.
  const auto refuse = [why](const QString& reason) {
    if (why)
      *why = reason;
    return false;
  };
  dst::OdSmDbViewReferencePtr named = view ? view->getNamedView() : dst::OdSmDbViewReferencePtr();
  if (named.isNull())
    return refuse(QCoreApplication::translate("CSheetgroupsHelper", "The view has no named view in a drawing."));
  const QString drawing = referencedFile(named);
  const QString unwritten =
    QCoreApplication::translate("CSheetgroupsHelper", "The class could not be written into %1.").arg(drawing);
  OdDbDatabasePtr db;
  // An open drawing is changed in memory, so the edit joins the user's unsaved work instead of
  // writing the file behind it.
  CVyDocument* document = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(drawing), false);
  try {
    if (document) {
      db = document->GetVyDatabase();
    } else {
      // Written back only where this user may write and no one else holds the drawing's edit lock
      // (a lock-info file alone, left behind, holds nothing).
      if (!QFileInfo(drawing).isFile())
        return refuse(QCoreApplication::translate("CSheetgroupsHelper", "%1 is not found.").arg(drawing));
      CVyFileLockManager* locks = CVyFileLockManager::Get();
      // The lock and access checks come before the read, so a drawing that cannot be written back
      // is refused before it is loaded.
      if (locks && locks->IsLockedElsewhere(drawing)) {
        CVyString user, when;
        CVyDwlFileManager::ReadDwlFile(CVyString(drawing), user, when);
        return refuse(QCoreApplication::translate("CSheetgroupsHelper", "%1 is being edited by %2.")
                        .arg(drawing, user.isEmpty() ? QStringLiteral("another user") : user.toQString()));
      }
      OdRxSystemServices* system = odrxSystemServices();
      if (system && !system->accessFile(OdString(drawing.toStdWString().c_str()), 0x40000000))
        return refuse(QCoreApplication::translate("CSheetgroupsHelper", "Drawing file is write protected."));
      CVySystemServices* services = GetVySystemServices();
      OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
      db = host ? host->readFile(OdString(drawing.toStdWString().c_str()), false, false, Oda::kShareDenyNo)
                : OdDbDatabasePtr();
    }
    if (db.isNull())
      return refuse(unwritten);
    // With false, an unknown handle gives a null id instead of a newly made one; the open then
    // yields null and the view is reported as not found.
    OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(named->getAcDbHandle()), false);
    OdDbViewTableRecordPtr record = OdDbViewTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (record.isNull())
      return refuse(QCoreApplication::translate("CSheetgroupsHelper", "The view %1 is not found in %2.")
                      .arg(qs(named->getName()), drawing));
    // A view named in a drawing never given a class has no record yet: it gets one.
    if (record->extensionDictionary().isNull())
      record->createExtensionDictionary();
    OdDbDictionaryPtr extension =
      OdDbDictionary::cast(record->extensionDictionary().openObject(OdDb::kForWrite));
    if (extension.isNull())
      return refuse(unwritten);
    // Null when the dictionary has no such record, or when the entry is of another type; in both
    // cases a new record is put under the key.
    OdDbXrecordPtr info = OdDbXrecord::cast(extension->getAt(OdString(L"ADSK_XREC_VTRVIEWINFO"), OdDb::kForWrite));
    if (info.isNull()) {
      info = OdDbXrecord::createObject();
      extension->setAt(OdString(L"ADSK_XREC_VTRVIEWINFO"), info.get());
    }
    // applyCategory may return a different head, so the result is set back as the record's whole
    // content; entries under other codes are carried along.
    info->setFromRbChain(applyCategory(info->rbChain(), category));
    if (document) {
      document->GetVyDatabase()->setDBMOD(1); // the user's save writes it
      return true;
    }
    // For a file that is not open, success depends on the write: a false result falls through to
    // the refusal and its reason.
    return CSheetgroupsHelper::writeDrawing(db, drawing) || refuse(unwritten);
  } catch (const OdError&) {
    // Database errors from opening, editing or writing end here as an ordinary refusal, so the
    // caller sees false and not an exception.
    return refuse(unwritten);
  }
}
