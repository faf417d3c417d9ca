// The service's placements of model views, callout and label blocks, and its keeping sheet sets
// in step with renamed and imported drawings.
#include <QDir>
#include <QFileInfo>

#include "DbDictionary.h"
#include "DbField.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "DbViewTableRecord.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymessages.h"
#include "cvysystemservices.h"

namespace
{
// A change under another's lock is refused before it is made, with the holder named.
bool refusedUnderAnothersLock(const dst::OdSmDatabase* db)
{
  // An empty reason is the go-ahead. Otherwise the warning is shown here, so a caller that gets
  // true simply returns and needs no message of its own.
  const QString reason = CVyDWLFileWriteLocker::heldElsewhereReason(db);
  if (reason.isEmpty())
    return false;
  CVyMessages::Warning(reason);
  return true;
}

// Both conversions pass through a null-terminated wide string, so text after an embedded null
// character does not survive them.
QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }

// What is done here concerns the sheet sets open in the palette and its current one: a palette
// not built yet has none, and is not built for it.
CVyPaletteSheetGroup* palette()
{
  // Either the controller or the built widget may be missing, so callers test the result for null.
  // PublishMenu alone goes through GetWidget instead.
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  return controller ? controller->GetBuiltWidget() : nullptr;
}

std::vector<dst::OdSmDatabasePtr> openSheetSets()
{
  // Without a palette the list is empty: loops over it do nothing and lookups find no match, so
  // callers need no separate palette test.
  CVyPaletteSheetGroup* p = palette();
  return p ? p->getOpenedSheetSetDbs() : std::vector<dst::OdSmDatabasePtr>();
}

// The drawing a sheet set file pairs with: same folder and base name, ".dwg".
QString drawingOf(const QString& path)
{
  // Only the last suffix is cut: on Windows "C:/Jobs/Tower.A.dst" gives "C:\Jobs\Tower.A.dwg". A
  // relative path is first made absolute against the current folder.
  const QFileInfo info(path);
  return QDir::toNativeSeparators(
    QStringLiteral("%1/%2.dwg").arg(info.absolutePath(), info.completeBaseName()));
}

QString fileOf(const dst::OdSmFileReference* reference)
{
  // The resolved name wins and the stored one is the fallback. Native separators give the result
  // the same form as drawingOf, because Rename compares the two as plain strings, letter case
  // included.
  const OdString resolved = reference->resolveFileName();
  return QDir::toNativeSeparators(qs(resolved.isEmpty() ? reference->getFileName() : resolved));
}

CVyDocument* activeDocument()
{
  // A document can exist without being valid; both cases become null, so callers have a single
  // test to make.
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document && document->IsValid() ? document : nullptr;
}
} // namespace

// The match is on the exact text of the file name: another letter case or another kind of
// separator counts as a different sheet set. Null entries are skipped and the first match is
// returned.
dst::OdSmDatabasePtr CVySheetGroupInterfaceImpl::OpenSheetSet(const CVyString& path)
{
  for (const dst::OdSmDatabasePtr& db : openSheetSets())
    if (!db.isNull() && qs(db->getFileName()) == path.toQString())
      return db;
  return dst::OdSmDatabasePtr();
}

void CVySheetGroupInterfaceImpl::InstallPlacement()
{
  // The three callbacks hold a bare pointer to this service, so UninstallPlacement has to run
  // before the service is destroyed.
  CSheetgroupsPlacement::Notifier notifier;
  notifier.labelBlockSettings = [this](OdDbDatabase* db) { Fire_OnLabelBlockSettings(db); };
  notifier.labelBlockAdded = [this](const OdSmartPtr<CVyDatabase>& sheet, const dst::OdSmDatabasePtr& set,
                                    int& number, const CVyString& name, const OdString& handle) {
    Fire_OnLabelBlockAdded(sheet, set, number, name, handle);
  };
  notifier.placed = [this](const OdSmartPtr<CVyDatabase>& sheet, const CVyString& modelView,
                           const CVyString& sheetView, OdDbObjectId& xref, OdDbObjectId& viewport,
                           OdDbObjectId& label) {
    Fire_OnMVPlaceOnSheet(sheet, modelView, sheetView, xref, viewport, label);
  };
  CSheetgroupsPlacement::setNotifier(notifier);
  // Both functions ask the palette at the moment they are called and keep no copy, so a palette
  // built later, or a change of its current sheet set, is picked up without installing again.
  CSheetgroupsPlacement::SheetSets sets;
  sets.currentPath = [] {
    CVyPaletteSheetGroup* p = palette();
    return p ? p->getCurrentSheetSetPath() : QString();
  };
  sets.open = [] { return openSheetSets(); };
  CSheetgroupsPlacement::setSheetSets(sets);
}

void CVySheetGroupInterfaceImpl::UninstallPlacement()
{
  // Assigning default-constructed objects drops the callbacks that point at the service. The
  // pending views are cleared too, so a later installation does not start with a request left over
  // from this one.
  CSheetgroupsPlacement::setNotifier(CSheetgroupsPlacement::Notifier());
  CSheetgroupsPlacement::setSheetSets(CSheetgroupsPlacement::SheetSets());
  CSheetgroupsPlacement::pendingModelView.reset();
  CSheetgroupsPlacement::pendingSheetView.reset();
}

void CVySheetGroupInterfaceImpl::SetPendingModelView(const CVyString& drawingPath,
                                                     const CVyString& viewHandle)
{
  // A new request replaces one that is still pending. The third field starts empty because the
  // caller supplies only the drawing and the view handle.
  CSheetgroupsPlacement::pendingModelView =
    CSheetgroupsPlacement::PendingModelView{drawingPath.toQString(), viewHandle.toQString(), QString()};
  CSheetgroupsHelper::isCommandMode = true;
}

void CVySheetGroupInterfaceImpl::SetPendingSheetView(const CVyString& sheetSetPath,
                                                     const CVyString& viewHandle)
{
  // This is kept apart from the pending model view, so setting one leaves the other as it was.
  CSheetgroupsPlacement::pendingSheetView =
    CSheetgroupsPlacement::PendingSheetView{sheetSetPath.toQString(), viewHandle.toQString()};
  CSheetgroupsHelper::isCommandMode = true;
}

// Hands the placement command two callbacks, one that finds the view by its handle and one that
// supplies the model drawing. Nothing happens without a valid active document, whose command
// context the command needs.
void CVySheetGroupInterfaceImpl::MVPlaceOnSheet(bool& wholeDrawing, const CVyString& drawingPath,
                                                const CVyString& viewName, const CVyString& viewHandle,
                                                OdSmartPtr<CVyDatabase> model)
{
  CVyDocument* document = activeDocument();
  if (!document)
    return;
  // The callback captures these copies by value, so it does not depend on the reference parameters
  // of this call.
  const QString handle = viewHandle.toQString();
  const QString name = viewName.toQString();
  // The callback reports failure by leaving both outputs untouched; they are written together,
  // only after every test has passed.
  const CSheetgroupsPlacement::ViewProvider views = [handle, name](OdDbDatabasePtr db, CVyString& outName,
                                                                   OdDbViewTableRecordPtr& view) {
    bool ok = false;
    // The handle is hexadecimal text: "1F" is read as 31. Empty text, other characters or a value
    // beyond 64 bits leave ok false, and no view is handed out.
    const qulonglong value = handle.toULongLong(&ok, 16);
    if (db.isNull() || !ok)
      return;
    // The false argument keeps the lookup from creating an id for a handle the drawing does not
    // know. An erased view keeps its id, hence the second test.
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdUInt64(value)), false);
    if (id.isNull() || id.isErased())
      return;
    // The handle may belong to an object of another kind, in which case the cast gives null and
    // the request is dropped.
    OdDbViewTableRecordPtr found = OdDbViewTableRecord::cast(id.openObject());
    if (found.isNull())
      return;
    view = found;
    outName = CVyString(name);
  };
  // Capturing the smart pointer keeps the model drawing alive for as long as the callback exists.
  // The passed database is replaced whenever it differs, so a null model makes it null.
  const CSheetgroupsPlacement::DatabaseProvider databases = [model](OdDbDatabasePtr& db) {
    if (db.get() != model.get())
      db = OdDbDatabasePtr(model.get());
  };
  CSheetgroupsPlacement::commandMVPlaceOnSheetImpl(document->GetCommandContext(), drawingPath.toQString(),
                                                   wholeDrawing, views, databases);
}

void CVySheetGroupInterfaceImpl::SetCalloutBlocks(const CVyString& sheetSetPath, const CVyString& drawingFile,
                                                  const std::vector<std::pair<OdString, OdString>>& blocks)
{
  dst::OdSmDatabasePtr db = OpenSheetSet(sheetSetPath);
  if (db.isNull() || db->getSheetSet().isNull())
    return;
  // All the entries share the one drawing file; each pair supplies the other two fields of its
  // entry.
  dst::OdSmCalloutBlocksPtr list = db->getSheetSet()->getCalloutBlocks();
  for (const auto& block : blocks)
    CSheetgroupsPlacement::addToSheetSetCalloutBlocks(
      list.get(),
      CSheetgroupsPlacement::CalloutEntry(drawingFile.toQString(), qs(block.first), qs(block.second)));
}

void CVySheetGroupInterfaceImpl::SetLabelBlock(const CVyString& sheetSetPath, const CVyString& drawingFile,
                                               const CVyString& blockName, const CVyString& handle)
{
  dst::OdSmDatabasePtr db = OpenSheetSet(sheetSetPath);
  if (db.isNull() || db->getSheetSet().isNull())
    return;
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  dst::OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk();
  // A sheet set without a default label block gets a new reference, initialised with the set as
  // its owner before it is attached. An existing reference is rewritten in place by the three
  // assignments that follow.
  if (label.isNull()) {
    label = dst::OdSmDbBlockRecordReference::createObject();
    label->initNew(set.get());
    set->setDefLabelBlk(label.get());
  }
  label->setFileName(od(drawingFile.toQString()));
  label->setName(od(blockName.toQString()));
  label->setAcDbHandle(od(handle.toQString()));
}

// Places the callout block in the active drawing with the palette disabled, then tells the
// observers which block reference came out of it. The two handles are only passed on to them.
void CVySheetGroupInterfaceImpl::CreateCalloutBlock(OdDbHandle& first, OdDbHandle& second, OdDbObjectId id,
                                                    OdString& blockName, OdString& drawingFile,
                                                    const CVyString& sheetSetPath)
{
  CVyDocument* document = activeDocument();
  dst::OdSmDatabasePtr db = OpenSheetSet(sheetSetPath);
  // The lock test stands last, so its warning appears only when there is a document to place in
  // and the sheet set is open in the palette.
  if (!document || db.isNull() || refusedUnderAnothersLock(db.get()))
    return;
  CVyDWLFileWriteLocker locker(db.get());
  // The palette has to be enabled again on every way out. The catch block does it for a placement
  // that throws and passes the exception on; the line after it serves the normal return.
  CVySheetGroupController::Get()->SetEnablePalette(false);
  OdDbBlockReferencePtr reference;
  try {
    CSheetgroupsPlacement::placeBlock(document->GetCommandContext(), CVyString(qs(blockName)),
                                      CVyString(qs(drawingFile)), reference, false, id);
  } catch (...) {
    CVySheetGroupController::Get()->SetEnablePalette(true);
    throw;
  }
  CVySheetGroupController::Get()->SetEnablePalette(true);
  // Nobody is told of a callout that was not placed.
  if (!reference.isNull())
    Fire_OnCalloutAdded(first, second, reference->objectId());
}

// Differs from CreateCalloutBlock in passing true and a null id to the placement, and in telling
// no observer: the reference is received only because the call needs somewhere to put it.
void CVySheetGroupInterfaceImpl::PlaceCalloutSymbol(const CVyString& blockName, const CVyString& drawingFile,
                                                    const CVyString& sheetSetPath)
{
  CVyDocument* document = activeDocument();
  dst::OdSmDatabasePtr db = OpenSheetSet(sheetSetPath);
  if (!document || db.isNull() || refusedUnderAnothersLock(db.get()))
    return;
  CVyDWLFileWriteLocker locker(db.get());
  // As in CreateCalloutBlock, both the exception path and the normal path must enable the palette
  // again, or it would stay disabled after a failed placement.
  CVySheetGroupController::Get()->SetEnablePalette(false);
  OdDbBlockReferencePtr reference;
  try {
    CSheetgroupsPlacement::placeBlock(document->GetCommandContext(), blockName, drawingFile, reference, true,
                                      OdDbObjectId());
  } catch (...) {
    CVySheetGroupController::Get()->SetEnablePalette(true);
    throw;
  }
  CVySheetGroupController::Get()->SetEnablePalette(true);
}

// Writes the number, as decimal text, into the first sheet view whose named view has this handle:
// 7 is stored as "7". The lock test asks for the reason directly, so unlike
// refusedUnderAnothersLock it shows no warning.
void CVySheetGroupInterfaceImpl::calculateLabelBlockAttributes(const dst::OdSmDatabasePtr& db, int& number,
                                                               const CVyString&, const OdString& viewHandle)
{
  // A label's number is not changed where it could not be kept.
  if (db.isNull() || !CVyDWLFileWriteLocker::heldElsewhereReason(db.get()).isEmpty())
    return;
  CVyDWLFileWriteLocker locker(db.get());
  // The walk covers the objects of the whole sheet set database, not only views, so each one is
  // cast and those of other kinds fall through.
  auto objects = db->enumerate();
  while (dst::OdSmPersistPtr object = objects.next()) {
    auto* view = dynamic_cast<dst::OdSmSheetView*>(object.get());
    // A sheet view may have no named view, so that is tested before its handle is read. The
    // handles are compared as text, letter case included.
    if (view && !view->getNamedView().isNull() && view->getNamedView()->getAcDbHandle() == viewHandle) {
      view->setNumber(od(QString::number(number)));
      // Changes are accepted only after a match; when no view has the handle, nothing is written
      // and nothing is accepted.
      locker.acceptChanges();
      return;
    }
  }
}

void CVySheetGroupInterfaceImpl::calculateCalloutBlockAttributes(const OdString& viewHandle,
                                                                 OdSmartPtr<OdDbBlockReference> reference,
                                                                 const CVyString& sheetSetPath)
{
  if (viewHandle.isEmpty() || sheetSetPath.toQString().isEmpty() || reference.isNull())
    return;
  // The expressions need the sheet set's database, so when it is not open in the palette the
  // block's attributes stay as they are.
  dst::OdSmDatabasePtr db = OpenSheetSet(sheetSetPath);
  if (!db.isNull())
    CSheetgroupsPlacement::setBlockAttributeExpressions(viewHandle, reference.get(), db.get());
}

OdString CVySheetGroupInterfaceImpl::GetCustomFieldValue(const OdSmartPtr<OdDbField>& field)
{
  // The observers get this string by reference and may fill it. If several do, the last one to
  // write decides; if none does, the result is empty.
  OdString value;
  Fire_OnFieldEvaluted(field, value);
  return value;
}

void CVySheetGroupInterfaceImpl::EnumSheets(dst::OdSmEnum<dst::OdSmComponent> components,
                                            const std::function<void(dst::OdSmSheetPtr)>& visit)
{
  // Subsets are entered where they stand: sheet A, a subset holding B and C, then sheet D are
  // visited as A, B, C, D. Components of any other kind are passed over, and the first null ends
  // the loop.
  while (dst::OdSmComponentPtr component = components.next()) {
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get()))
      EnumSheets(subset->getSheetEnumerator(), visit);
    else if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get()))
      visit(dst::OdSmSheetPtr(sheet));
  }
}

void CVySheetGroupInterfaceImpl::Rename(OdDbDatabase* db, const CVyString& oldPath, const CVyString& newPath,
                                        const CVyString& oldFolder, const CVyString& newFolder)
{
  // The sheet set file must already be at newPath, since that is what gets opened. The old path
  // and folder serve only to recognise references that still point to the former place.
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  dst::OdSmDatabasePtr smDb;
  try {
    smDb = manager->openDatabase(od(newPath.toQString()), false, false);
  } catch (const OdError&) {
    // A file that cannot be opened ends the call quietly, before the sheet set or the drawing's
    // own record is touched.
    return;
  }
  if (smDb.isNull() || smDb->getSheetSet().isNull())
    return;
  dst::OdSmSheetSetPtr set = smDb->getSheetSet();
  set->setName(od(QFileInfo(newPath.toQString()).completeBaseName()));
  dst::OdSmFileReferencePtr location = set->getNewSheetLocation();
  // A sheet set without a location for new sheets gets one, owned by the set, so the new folder
  // can be stored either way.
  if (location.isNull()) {
    location = dst::OdSmFileReference::createObject();
    location->initNew(set.get());
    set->setNewSheetLocation(location.get());
  }
  location->setFileName(od(newFolder.toQString()));
  if (dst::OdSmResourcesPtr resources = set->getResources(); !resources.isNull()) {
    // Only resource folders that name the old folder are moved; others keep their path. Comparing
    // QFileInfo objects asks whether both refer to the same location instead of comparing raw
    // text.
    auto locations = resources->getEnumerator();
    while (dst::OdSmFileReferencePtr folder = locations.next())
      if (QFileInfo(qs(folder->getFileName())) == QFileInfo(oldFolder.toQString()))
        folder->setFileName(od(newFolder.toQString()));
  }
  // The drawings are derived from the sheet set paths: renaming "Tower.dst" to "Mast.dst" turns
  // references to "Tower.dwg" into "Mast.dwg", each in its sheet set's folder.
  const QString oldDrawing = drawingOf(oldPath.toQString());
  const QString newDrawing = drawingOf(newPath.toQString());
  const QString oldBase = QFileInfo(oldDrawing).completeBaseName();
  const QString newBase = QFileInfo(newDrawing).completeBaseName();
  // Only sheets whose layout lies in the paired drawing are changed. Sheets taken from other
  // drawings keep their reference, title and views.
  EnumSheets(set->getSheetEnumerator(), [&](dst::OdSmSheetPtr sheet) {
    dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    if (layout.isNull() || fileOf(layout.get()) != oldDrawing)
      return;
    layout->setFileName(od(newDrawing));
    QString title = qs(sheet->getTitle());
    // Only the first occurrence of the old base name is replaced, with letter case respected:
    // "Tower - Tower plan" becomes "Mast - Tower plan". A title without it stays as it is.
    const int at = title.indexOf(oldBase);
    if (at >= 0)
      title.replace(at, oldBase.size(), newBase);
    sheet->setTitle(od(title));
    // Sheet views carry their own reference to a drawing, separate from the sheet's layout, so
    // each is compared and moved in its own right.
    dst::OdSmSheetViewsPtr views = sheet->getSheetViews();
    auto it = views.isNull() ? dst::OdSmEnum<dst::OdSmSheetView>() : views->getEnumerator();
    while (dst::OdSmSheetViewPtr view = it.next())
      if (dst::OdSmDbViewReferencePtr named = view->getNamedView();
          !named.isNull() && fileOf(named.get()) == oldDrawing)
        named->setFileName(od(newDrawing));
  });
  // Saving comes before closing because the changes above were made only on the opened database.
  CSheetgroupsHelper::saveSmDb(smDb.get());
  manager->closeDatabase(smDb.get());
  // The drawing's record is brought in line last, with the new names of both the drawing and the
  // sheet set file. Without a drawing this step is skipped.
  if (db)
    CSheetgroupsHelper::updateFilenamesInSheetSetDataDict(db, CVyString(newDrawing), newPath);
}

namespace
{
CVySheetGroupInterfaceImpl::ImportLayoutRunner& importLayoutRunner()
{
  // Being local to the function, the runner is constructed on first use, so it can be registered
  // without depending on the order in which static objects are initialised.
  static CVySheetGroupInterfaceImpl::ImportLayoutRunner s_runner;
  return s_runner;
}
} // namespace

void CVySheetGroupInterfaceImpl::SetImportLayoutRunner(const ImportLayoutRunner& runner)
{
  // Setting an empty function takes the dialog away again: HasImportLayoutRunner then answers
  // false and ImportLayoutDialog returns an empty list.
  importLayoutRunner() = runner;
}

bool CVySheetGroupInterfaceImpl::HasImportLayoutRunner() { return static_cast<bool>(importLayoutRunner()); }

bool CVySheetGroupInterfaceImpl::ExecuteImportLayoutDialog(bool import, const CVyString& drawingPath,
                                                           const QStringList& layoutNames)
{
  // True means that at least one layout was marked; accepting the dialog with nothing marked
  // answers false, just as cancelling does.
  return !ImportLayoutDialog(import, drawingPath, layoutNames).isEmpty();
}

QList<QStringList> CVySheetGroupInterfaceImpl::ImportLayoutDialog(bool import, const CVyString& drawingPath,
                                                                  const QStringList& layoutNames)
{
  QList<QStringList> layouts;
  CVyPaletteSheetGroup* p = palette();
  // Choosing layouts without importing them works with no palette; importing does not, because the
  // palette supplies the target and carries out the import.
  if (!importLayoutRunner() || (import && !p))
    return layouts;
  // The import goes into the palette's current sheet set, held for the whole exchange.
  dst::OdSmDatabasePtr current;
  if (p && !p->getCurrentSheetSetPath().isEmpty())
    current = CSheetgroupsHelper::openOdSmDatabase(CVyString(p->getCurrentSheetSetPath()));
  if (import && current.isNull())
    return layouts;
  // The lock matters only for an import, so a sheet set held by another does not stop a plain
  // choice of layouts.
  if (import && refusedUnderAnothersLock(current.get()))
    return layouts;
  // With import false, current may be null here, and the locker is built all the same.
  CVyDWLFileWriteLocker locker(current.get());
  const QStringList paths = drawingPath.isEmpty() ? QStringList() : QStringList{drawingPath.toQString()};
  bool prefix = false;
  // A fresh empty list is returned on cancel, since the dialog may already have put entries into
  // layouts.
  if (!importLayoutRunner()(import, paths, layoutNames, openSheetSets(), layouts, prefix))
    return QList<QStringList>();
  if (import && !layouts.isEmpty()) {
    // The palette cannot be null here: an import without one was turned away at the start.
    p->importLayoutToCurrentSheetSet(layouts, prefix);
    if (!locker.acceptChanges())
      qWarning("The sheet set %s could not be saved.", qPrintable(qs(current->getFileName())));
    OnSheetSetListUpdate(current.get(), 2);
  }
  return layouts;
}

void CVySheetGroupInterfaceImpl::ImportSheets(const CVyString& sheetSetPath, const CVyString& drawingPath)
{
  // The import needs the sheet set open in the palette: nothing else is changed or locked.
  dst::OdSmDatabasePtr target = OpenSheetSet(sheetSetPath);
  if (target.isNull() || target->getSheetSet().isNull() || refusedUnderAnothersLock(target.get()))
    return;
  CVyDWLFileWriteLocker locker(target.get());
  // One list of the open sheet sets is taken up front, so every layout is tested against the same
  // sets.
  const std::vector<dst::OdSmDatabasePtr> open = openSheetSets();
  OdDbDatabasePtr drawing;
  // With an active document the drawing is loaded through the placement code, which is given that
  // document's database; otherwise the host services read the file. A read that throws leaves the
  // pointer null, and the test that follows ends the import.
  if (CVyDocument* document = activeDocument())
    drawing = CSheetgroupsPlacement::loadDrawing(document->GetVyDatabase(), drawingPath.toQString());
  else if (CVySystemServices* services = GetVySystemServices())
    if (OdDbHostAppServices* host = services->GetHostAppServices())
      try {
        drawing = host->readFile(od(drawingPath.toQString()), false, false, Oda::kShareDenyNo);
      } catch (const OdError&) {
      }
  if (drawing.isNull())
    return;
  const OdDbObjectId layoutsId = drawing->getLayoutDictionaryId(true);
  OdDbDictionaryPtr layouts =
    layoutsId.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(layoutsId.openObject());
  if (layouts.isNull())
    return;
  const OdDbObjectId dataId = CSheetgroupsHelper::getSheetSetDataDictionary(drawing.get());
  // Linked means that the drawing has a live record of its sheet set; it decides below which sheet
  // sets each layout is tested against.
  const bool linked = !dataId.isNull() && !dataId.isErased();
  std::vector<std::pair<QString, QString>> imports; // layout name, handle text
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    // The model layout is not a sheet and is skipped, as is any dictionary entry that is not a
    // layout.
    if (layout.isNull() || layout->modelType())
      continue;
    dst::OdSmDbLayoutReferencePtr unused;
    bool import = false;
    OdDbDictionaryPtr data = linked ? OdDbDictionary::cast(dataId.openObject()) : OdDbDictionaryPtr();
    if (!data.isNull()) {
      const CVyString named =
        CSheetgroupsHelper::getFromSheetSetDataDict(data.get(), CVyString(L"ShSetFileName"));
      // A linked drawing is tested only against the sheet set its record names. If that cannot be
      // opened or holds no sheet set, nothing can claim the layout and it may be imported.
      dst::OdSmDatabasePtr own = CSheetgroupsHelper::openOdSmDatabase(named);
      import = own.isNull() || own->getSheetSet().isNull() ||
               !CSheetgroupsHelper::IsSheetUnavailableForImport(own->getSheetSet().get(), layout.get(),
                                                                drawingPath, unused);
    } else {
      // Without a record, one open sheet set that holds the layout is enough to exclude it. With
      // two open and only the second holding it, tested and held are both true, so it is left out.
      // If no open set could be tested, it is left out too.
      bool tested = false, held = false;
      for (const dst::OdSmDatabasePtr& db : open) {
        if (db.isNull() || db->getSheetSet().isNull())
          continue;
        tested = true;
        if (CSheetgroupsHelper::IsSheetUnavailableForImport(db->getSheetSet().get(), layout.get(),
                                                            drawingPath, unused)) {
          held = true;
          break;
        }
      }
      import = tested && !held;
    }
    // Names and handles are collected first and the sheets added after the loop, so sheets added
    // by this call do not affect the tests of the layouts that follow.
    if (import)
      imports.emplace_back(qs(layout->getLayoutName()), qs(layout->objectId().getHandle().ascii()));
  }
  const QString base = QFileInfo(drawingPath.toQString()).completeBaseName();
  // The title joins the drawing's base name and the layout name: layout "Plan" of "Tower.dwg"
  // becomes "Tower - Plan".
  for (const auto& entry : imports)
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      target.get(), target->getSheetSet().get(), drawingPath, CVyString(entry.first),
      CVyString(QStringLiteral("%1 - %2").arg(base, entry.first)), CVyString(), CVyString(entry.second));
  // The changes are accepted once for all the added sheets, before the remembered sheet sets, the
  // palette and the observers are told in turn. These steps also run when no layout qualified.
  locker.acceptChanges();
  OnSheetSetListUpdate(target.get(), 2);
  if (CVyPaletteSheetGroup* p = palette())
    p->refreshSheetList(true);
  Fire_OnSheetListChanged(2);
}

// The palette keeps the sheet set in step; without one there is nothing to tell.
void CVySheetGroupInterfaceImpl::RenameSheetView(const OdString& viewHandle)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->renameRenumberSV(viewHandle);
}

void CVySheetGroupInterfaceImpl::RenameSheetView(const OdString& viewHandle, const OdString* number,
                                                 const OdString* title, bool flag)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->renameRenumberSV(viewHandle, number, title, flag);
}

void CVySheetGroupInterfaceImpl::UpdateForDatabase(OdSmartPtr<CVyDatabase> db)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->updateForDatabase(db);
}

void CVySheetGroupInterfaceImpl::AddSheet(const CVyString& drawingPath, const CVyString& layoutName,
                                          const CVyString& layoutHandle)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->addSheet(drawingPath, layoutName, layoutHandle);
}

void CVySheetGroupInterfaceImpl::RemoveSheet(const CVyString& drawingPath, const CVyString& layoutName,
                                             const CVyString& layoutHandle)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->removeSheet(drawingPath, layoutName, layoutHandle, false);
}

void CVySheetGroupInterfaceImpl::RenameSheet(const CVyString& drawingPath, const CVyString& oldLayoutName,
                                             const CVyString& layoutHandle, const CVyString& oldName,
                                             const CVyString& newLayoutName)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->renameSheet(drawingPath, oldLayoutName, layoutHandle, oldName, newLayoutName);
}

std::shared_ptr<QMenu> CVySheetGroupInterfaceImpl::PublishMenu()
{
  // The palette's publish menu: a palette not built yet is built for it.
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  CVyPaletteSheetGroup* p = controller ? controller->GetWidget() : nullptr;
  if (!p)
    return std::shared_ptr<QMenu>();
  // The tree selection is set before the menu is created from the palette. The menu's first
  // argument is true when there is no valid active document.
  p->selectTreeItems();
  return p->createPublishSubmenues(activeDocument() == nullptr, 1, nullptr);
}
