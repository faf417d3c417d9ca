/*
 * Connects the rest of the program with the sheet set palette: it opens, creates and closes sheet
 * sets, tells registered reactors, evaluates sheet set fields and builds the trees for the field
 * dialog. Calls that merely read use the palette if it has been built, while calls that act on
 * sheet sets build it. Fields without a stored sheet set go through SheetSetOfLayout, which
 * remembers its results in two static maps until OnSheetSetListUpdate drops them. Fields met while
 * their drawing is loading are queued by handle and evaluated again by evaluate(db). The maps and
 * the queue are static, so they are shared by all instances.
 */
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QMimeData>
#include <QFileInfo>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "cvyfieldsheetsettreeitem.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbObjectFields.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "OdVariant.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The palette for what acts on sheet sets: built if it was not.
CVyPaletteSheetGroup* palette() { return CVySheetGroupController::Get()->GetWidget(); }

// The palette for what reads the sheet sets open in it: a palette not built has none open.
CVyPaletteSheetGroup* builtPalette()
{
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  return controller ? controller->GetBuiltWidget() : nullptr;
}

// Paths are compared with native separators but with their case, and as they are written: a
// relative path or a link to the same file does not match.
dst::OdSmDatabasePtr openDatabaseOf(const QString& path)
{
  if (CVyPaletteSheetGroup* p = builtPalette())
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull() && QDir::toNativeSeparators(qs(db->getFileName())) == QDir::toNativeSeparators(path))
        return db;
  return dst::OdSmDatabasePtr();
}
} // namespace

bool CVySSMEventHandler::event(QEvent* event)
{
  // Events of other types go on to QObject, whose timers and deferred deletion depend on them.
  if (event->type() != QEvent::Type(CVySheetGroupDocumentEvent::kType))
    return QObject::event(event);
  auto* documentEvent = static_cast<CVySheetGroupDocumentEvent*>(event);
  CVyDocument* document = documentEvent->document();
  // The reference keeps the object; a document closed since the post is left alone.
  if (document && document->IsValid() && document->GetVyDatabase()) {
    ++m_handled;
    CVySheetViewsRefresh::refreshSheetViews(document->GetVyDatabase(), true);
  }
  return true;
}

// The list callback is a static method that works on static maps, so it needs no instance.
// InstallPlacement has its counterpart in the destructor.
CVySheetGroupInterfaceImpl::CVySheetGroupInterfaceImpl()
{
  CVySheetGroupController::Get()->ConnectListUpdated(&CVySheetGroupInterfaceImpl::OnSheetSetListUpdate);
  InstallPlacement();
}

// Keyed "drawing#layout", with the sheet set that a search through the open sheet sets found for
// it. SheetSetOfLayout fills it with non-null entries.
std::map<OdString, dst::OdSmDatabasePtr>& CVySheetGroupInterfaceImpl::VisibleSheetSets()
{
  static std::map<OdString, dst::OdSmDatabasePtr> s_visible;
  return s_visible;
}

// The same keys, with the sheet set that the drawing's own record names. A null value is a
// remembered miss: nothing could be opened for that layout.
std::map<OdString, dst::OdSmDatabasePtr>& CVySheetGroupInterfaceImpl::HiddenSheetSets()
{
  static std::map<OdString, dst::OdSmDatabasePtr> s_hidden;
  return s_hidden;
}

// Null entries go on every call, whatever the file name, so that remembered misses are looked up
// afresh after a change to the list. erase returns the next position, which is why the loop
// advances in the other branch alone.
void CVySheetGroupInterfaceImpl::RemoveMapItems(std::map<OdString, dst::OdSmDatabasePtr>& map,
                                                const OdString& fileName)
{
  for (auto it = map.begin(); it != map.end();)
    if (it->second.isNull() || it->second->getFileName() == fileName)
      it = map.erase(it);
    else
      ++it;
}

// The status decides which map loses its entries for this file: 1, 3 and 4 the visible one, 0 and
// 2 the hidden one, 5 empties both. Entries dropped here are found anew by the next
// SheetSetOfLayout call, so a status that is not handled leaves the remembered sheet sets in
// place.
void CVySheetGroupInterfaceImpl::OnSheetSetListUpdate(dst::OdSmDatabase* db, int status)
{
  const OdString fileName = db ? db->getFileName() : OdString();
  switch (status) {
  case 1:
  case 3:
  case 4:
    RemoveMapItems(VisibleSheetSets(), fileName);
    break;
  case 0:
  case 2:
    RemoveMapItems(HiddenSheetSets(), fileName);
    break;
  case 5:
    VisibleSheetSets().clear();
    HiddenSheetSets().clear();
    break;
  default:
    break;
  }
}

namespace
{
// Null as soon as one link of the chain is missing, for instance before the services exist.
// readText then answers empty and writeText does nothing.
CVySettings* profileSettings()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

// An empty result stands for no settings, no entry, an entry of another type and a stored empty
// text alike. Callers treat all of them as "not set".
QString readText(const wchar_t* group, const wchar_t* key)
{
  CVySettings* settings = profileSettings();
  if (!settings)
    return QString();
  try {
    const OdResBufPtr value = settings->Read(CVyString(group), CVyString(key), CVySettings::kText);
    return value.isNull() ? QString() : qs(value->getString());
  } catch (const OdError&) {
    return QString(); // a value of another kind reads as none
  }
}

void writeText(const wchar_t* group, const wchar_t* key, const QString& text)
{
  CVySettings* settings = profileSettings();
  if (!settings)
    return;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(od(text));
  settings->Write(CVyString(group), CVyString(key), value);
}
} // namespace

// The default folder is worked out once, stored in the profile and created on disk. Later calls
// return the stored path and do not create it again. Without a profile the result is empty.
CVyString CVySheetGroupInterfaceImpl::GetSheetSetTemplateFileLocation()
{
  QString folder = readText(L"files", L"sheet_set_template_path");
  if (folder.isEmpty()) {
    CVySystemServices* services = GetVySystemServices();
    CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
    CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
    CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    if (!files)
      return CVyString();
    // The template path is joined as it stands, so it has to end in a separator for the folder
    // name to become a level of its own.
    folder = files->GetTemplateDWGPath().toQString() + QStringLiteral("DrawingSheetSets") + QDir::separator();
    writeText(L"files", L"sheet_set_template_path", folder);
    QDir().mkpath(folder);
  }
  return CVyString(QDir::toNativeSeparators(folder));
}

// A stored choice is returned unchanged. Without one, the first template in name order is taken
// and stored, so templates added to the folder later do not change the choice.
CVyString CVySheetGroupInterfaceImpl::GetDwgSheetCreationTemplateFile()
{
  const QString stored = readText(L"files", L"dwg_sheet_creation_template_file");
  if (!stored.isEmpty())
    return CVyString(QDir::toNativeSeparators(stored));
  const QDir folder(GetSheetSetTemplateFileLocation().toQString());
  if (!folder.exists())
    return CVyString();
  // The program reads drawings as DXF: a DXF template serves where no ".dwt" is found.
  QStringList templates = folder.entryList({QStringLiteral("*.dwt")}, QDir::Files, QDir::Name);
  if (templates.isEmpty())
    templates = folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
  if (templates.isEmpty())
    return CVyString();
  const QString chosen = folder.absoluteFilePath(templates.first());
  writeText(L"files", L"dwg_sheet_creation_template_file", chosen);
  return CVyString(QDir::toNativeSeparators(chosen));
}

QIcon CVySheetGroupInterfaceImpl::getIcon(int icon, bool mode)
{
  return CSheetgroupsHelper::getIcon(icon, mode);
}

// Hands out a raw pointer without a reference of its own. It is good as long as somebody else,
// such as the palette, keeps the sheet set open; do not store it.
dst::OdSmDatabase* CVySheetGroupInterfaceImpl::GetSmDatabase(const CVyString& path)
{
  return openDatabaseOf(path.toQString()).get();
}

CVySheetGroupInterfaceImpl::~CVySheetGroupInterfaceImpl() { UninstallPlacement(); }

CVyString CVySheetGroupInterfaceImpl::GetCurrentDwgSheetSet(const CVyString& drawingPath)
{
  CVyPaletteSheetGroup* p = builtPalette();
  if (!p)
    return CVyString();
  // The index below refers to positions in this very list, so the search and the lookup must use
  // the same copy.
  const std::vector<dst::OdSmDatabasePtr> dbs = p->getOpenedSheetSetDbs();
  const int index = CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(drawingPath, dbs);
  // A negative index means that no open sheet set holds the drawing.
  if (index < 0 || index >= static_cast<int>(dbs.size()) || dbs[index].isNull())
    return CVyString();
  return CVyString(qs(dbs[index]->getFileName()));
}

QStringList CVySheetGroupInterfaceImpl::GetOpenedSheetSetFileList()
{
  QStringList files;
  if (CVyPaletteSheetGroup* p = builtPalette())
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull())
        files << qs(db->getFileName());
  return files;
}

int CVySheetGroupInterfaceImpl::OpenSheetSetFile(const CVyString& path, bool showPalette)
{
  int result = 0;
  if (CVyPaletteSheetGroup* p = palette()) {
    // The flag belongs to the palette and may have been set by someone else, so it is changed for
    // this one call and then put back.
    const bool force = p->isForcePaletteShow();
    p->setForcePaletteShow(showPalette);
    result = p->openSheetGroupFromFile(path.toQString());
    p->setForcePaletteShow(force);
  }
  // Sent whatever the result was, even when there was no palette to open the file with.
  Fire_OnSheetListChanged(0);
  return result;
}

// Works in a fixed order: create the file, lock it, fill it, save, unlock, close, and then let the
// palette open it from disk. The palette therefore sees the saved state. When the file cannot be
// created nothing else happens.
void CVySheetGroupInterfaceImpl::CreateSheetSetFile(const CVyString& path, const CVyString& modelViewFolder)
{
  const QFileInfo info(path.toQString());
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  dst::OdSmDatabasePtr db;
  try {
    db = manager->createDatabase(od(info.absoluteFilePath()), OdString(), true);
  } catch (const OdError&) {
    return;
  }
  if (db.isNull())
    return;
  CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
  // Held over the changes and the save. Both calls use the same absolute path, so that the unlock
  // meets its lock.
  watcher->lockDwlForWrite(info.absoluteFilePath());
  dst::OdSmSheetSetPtr sheetSet = db->getSheetSet();
  if (!sheetSet.isNull()) {
    // Named after the file without its last extension: "/work/Tower.v2.dst" gives "Tower.v2".
    sheetSet->setName(od(info.completeBaseName()));
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    // New sheets go into the folder of the sheet set file unless this is changed later.
    location->setFileName(od(info.absolutePath()));
    sheetSet->setNewSheetLocation(location);
    CVySheetViewsRefresh::addSheetViews(sheetSet);
  }
  CSheetgroupsHelper::saveSmDb(db);
  watcher->unlockDwlForWrite(info.absoluteFilePath());
  // Comes after the save and before the palette opens the file for itself.
  manager->closeDatabase(db);
  if (CVyPaletteSheetGroup* p = palette()) {
    const bool force = p->isForcePaletteShow();
    p->setForcePaletteShow(false);
    p->openSheetGroupFromFile(info.absoluteFilePath());
    p->setForcePaletteShow(force);
    // The model view folder is taken as relative to the sheet set's folder: "Views" beside
    // "/work/Tower.dst" becomes "/work/Views".
    p->setLocation(QDir::toNativeSeparators(
      QStringLiteral("%1/%2").arg(info.absolutePath(), modelViewFolder.toQString())));
  }
}

// Reloads a sheet set in place, and opens the file when the palette reports that it had nothing to
// reload.
void CVySheetGroupInterfaceImpl::Refresh(const CVyString& path)
{
  if (CVyPaletteSheetGroup* p = palette())
    if (!p->reloadSmDb(path.toQString()))
      p->openSheetGroupFromFile(path.toQString());
}

// Reactors are not owned and must stay valid until they are removed. Null is not filtered out and
// would be called. One that registers twice is told twice, and each RemoveReactor call takes out
// one entry.
void CVySheetGroupInterfaceImpl::AddReactor(CVySheetGroupInterfaceReactor* reactor)
{
  m_reactors.push_back(reactor);
}

void CVySheetGroupInterfaceImpl::RemoveReactor(CVySheetGroupInterfaceReactor* reactor)
{
  auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (found != m_reactors.end())
    m_reactors.erase(found);
}

void CVySheetGroupInterfaceImpl::CloseSheetSetFile(const CVyString& path)
{
  dst::OdSmDatabasePtr db = openDatabaseOf(path.toQString());
  if (db.isNull())
    return;
  // A sheet set was found, so the palette has been built already and this call does not build one.
  palette()->closeSheetGroup(db);
  Fire_OnSheetListChanged(1);
}

namespace
{
CVySSMEventHandler* s_eventHandler = nullptr;
}

// Made on first use. As a QObject it belongs to the thread that makes this first call, and posted
// events are delivered there.
QObject* CVySheetGroupInterfaceImpl::eventHandler()
{
  if (!s_eventHandler)
    s_eventHandler = new CVySSMEventHandler();
  return s_eventHandler;
}

void CVySheetGroupInterfaceImpl::DestroyEventHandler()
{
  delete s_eventHandler;
  // Cleared so that a later eventHandler call makes a new object; pointers handed out before are
  // dead from here on.
  s_eventHandler = nullptr;
}

void CVySheetGroupInterfaceImpl::Fire_OnSheetListChanged(int status)
{
  // A copy: an observer may register or leave while it is told.
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  // The copy also means that a reactor leaving during the round is still called in it, so it must
  // not be destroyed before the round is over.
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnSheetListChanged(status);
}

// The flag is passed on by reference: each reactor sees what the previous one left and may
// override it, so the last one decides.
void CVySheetGroupInterfaceImpl::Fire_OnRMBAboutToPopup(bool& disable)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnRMBAboutToPopup(disable);
}

// The three ids are references as well. A reactor can put in another object, and the following
// reactors and the caller then work with that one.
void CVySheetGroupInterfaceImpl::Fire_OnMVPlaceOnSheet(const OdSmartPtr<CVyDatabase>& sheet,
                                                       const CVyString& modelView, const CVyString& sheetView,
                                                       OdDbObjectId& xref, OdDbObjectId& viewport,
                                                       OdDbObjectId& labelBlock)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnMVPlaceOnSheet(sheet, modelView, sheetView, xref, viewport, labelBlock);
}

void CVySheetGroupInterfaceImpl::Fire_OnLabelBlockSettings(OdDbDatabase* db)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnLabelBlockSettings(db);
}

void CVySheetGroupInterfaceImpl::Fire_OnCalloutAdded(OdDbHandle& first, OdDbHandle& second,
                                                     const OdDbObjectId& callout)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnCalloutAdded(first, second, callout);
}

void CVySheetGroupInterfaceImpl::Fire_OnViewNameChanged(
  std::map<OdString, std::pair<OdString, OdString>>& names)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnViewNameChanged(names);
}

void CVySheetGroupInterfaceImpl::Fire_OnLabelBlockAdded(const OdSmartPtr<CVyDatabase>& sheet,
                                                        const dst::OdSmDatabasePtr& sheetSet, int& number,
                                                        const CVyString& name, const OdString& handle)
{
  // Reactors may rely on a sheet set being there; without one nobody is told.
  if (sheetSet.isNull())
    return;
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnLabelBlockAdded(sheet, sheetSet, number, name, handle);
}

// The value is open to change by the reactors, in the order of their registration.
void CVySheetGroupInterfaceImpl::Fire_OnFieldEvaluted(const OdSmartPtr<OdDbField>& field, OdString& value)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnFieldEvaluted(field, value);
}

// The database pointer serves as a key alone and is not followed, since the drawing may be gone by
// the time the entry is looked at.
std::map<const OdDbDatabase*, std::vector<OdDbHandle>>& CVySheetGroupInterfaceImpl::QueuedFields()
{
  static std::map<const OdDbDatabase*, std::vector<OdDbHandle>> s_queued;
  return s_queued;
}

namespace
{
// Bounded: a drawing read but never made a document (an xref, a partial load) leaves its list.
constexpr std::size_t kMaxQueuedDrawings = 256;
// Beyond this number further handles of the drawing are not queued, and those fields keep the text
// they were read with.
constexpr std::size_t kMaxQueuedFields = 10000;

// A drawing new to a full queue empties the whole queue and starts it again with itself; a drawing
// that is already in it is not affected. Repeated handles are kept once, so a field met several
// times during loading is evaluated one time later.
void queueField(const OdDbDatabase* db, const OdDbHandle& handle)
{
  auto& queued = CVySheetGroupInterfaceImpl::QueuedFields();
  if (!queued.count(db) && queued.size() >= kMaxQueuedDrawings)
    queued.clear();
  std::vector<OdDbHandle>& handles = queued[db];
  if (handles.size() < kMaxQueuedFields && std::find(handles.begin(), handles.end(), handle) == handles.end())
    handles.push_back(handle);
}

// The entity or attribute whose text the field (or the field it is nested in) gives.
OdDbObjectPtr textOwnerOf(const OdDbObject* field)
{
  OdDbObjectId owner = field->ownerId();
  // Climbs from the field through parent fields and dictionaries to the first object that is
  // neither. The limit of 32 steps ends the climb should the owners form a circle; the result is
  // then null.
  for (int depth = 0; depth < 32 && owner.isValid(); ++depth) {
    OdDbObjectPtr object = owner.openObject(OdDb::kForRead);
    if (object.isNull())
      break;
    if (!OdDbField::cast(object).get() && !OdDbDictionary::cast(object).get())
      return object;
    owner = object->ownerId();
  }
  return OdDbObjectPtr();
}
} // namespace

// Merges the handles collected off the main thread with those queued for this drawing and
// evaluates them one by one. Meant for a drawing that has finished loading: while it loads, fields
// would just be queued again.
void CVySheetGroupInterfaceImpl::evaluate(OdDbDatabase* db)
{
  if (!db)
    return;
  std::vector<OdDbHandle> handles = TakeFieldsReadOffMainThread(db);
  auto found = QueuedFields().find(db);
  if (found != QueuedFields().end()) {
    handles.insert(handles.end(), found->second.begin(), found->second.end());
    // Taken out before anything is evaluated, because an evaluation can queue fields again and
    // would otherwise add to the list being worked on.
    QueuedFields().erase(found);
  }
  for (const OdDbHandle& handle : handles) {
    // The try lies inside the loop, so one failing field does not keep the rest from being
    // evaluated.
    try {
      // Handles are looked up again here; one whose object does not exist is not created but gives
      // an invalid id and is skipped.
      const OdDbObjectId id = db->getOdDbObjectId(handle, false);
      if (!id.isValid())
        continue;
      OdDbFieldPtr field = OdDbField::cast(id.openObject(OdDb::kForWrite));
      if (field.isNull())
        continue;
      field->evaluate(16, db);
      // The text shows what its field now reads.
      if (OdDbObjectPtr text = textOwnerOf(field.get()); !text.isNull())
        odDbEvaluateFieldsOf(text.get(), db, OdDbField::kOnRegen);
    } catch (const OdError&) {
      // A field that cannot be evaluated keeps its last value.
    }
  }
}

// Finds the sheet set a drawing belongs to and opens it in the palette. Candidates are tried in
// turn: the file recorded in the drawing, a file of that name beside the drawing, then the open
// sheet sets that list the drawing.
void CVySheetGroupInterfaceImpl::AutoOpenSheetSetSysVarImpl(CVyDatabase* db)
{
  if (!db) {
    // The flag is meant for one opening; without a database that opening came to nothing, and the
    // next drawing must not inherit it.
    CSheetgroupsHelper::isSSMOpenDwgSheet = false;
    return;
  }
  CVyFileData* file = db->GetFileData();
  // An unsaved drawing has no file yet that a sheet set could list.
  if (!file || file->IsNew() || file->IsNotYetStored())
    return;
  const CVyString drawingPath = file->GetFileName();
  CVyString recorded;
  QString association;
  if (CSheetgroupsHelper::isDwgAssociatedWithSheetSet(db, drawingPath, recorded))
    association = QDir::toNativeSeparators(recorded.toQString());
  CVyPaletteSheetGroup* p = builtPalette();
  if (CSheetgroupsHelper::isSSMOpenDwgSheet) {
    // The palette opened this drawing as one of its sheets: its current sheet set is the one.
    CSheetgroupsHelper::isSSMOpenDwgSheet = false;
    const QString current = p ? p->getCurrentSheetSetPath() : QString();
    if (!current.isEmpty() && current != association)
      CSheetgroupsHelper::setSheetSetDataDictionary(db, drawingPath, CVyString(current));
    return;
  }
  QString candidate;
  if (!association.isEmpty()) {
    QString there = association;
    if (!QFileInfo(there).isFile()) {
      // A sheet set moved with its drawings lies beside them.
      const QString beside = QFileInfo(drawingPath.toQString()).absolutePath() + QDir::separator() +
                             QFileInfo(association).fileName();
      // With "/old/Set.dst" recorded in "/new/A1.dwg" the file tried is "/new/Set.dst".
      there = QFileInfo(beside).isFile() ? beside : QString();
    }
    if (!there.isEmpty()) {
      dst::OdSmDatabasePtr sheetSet = CSheetgroupsHelper::openOdSmDatabase(CVyString(there));
      // The record alone is not enough: the sheet set itself must still list the drawing, or the
      // search goes on with the open ones.
      if (!sheetSet.isNull() &&
          CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(drawingPath, {sheetSet}) != -1)
        candidate = qs(sheetSet->getFileName());
    } else {
      // The text is left here for later display; the search below still runs and may find another
      // sheet set.
      CSheetgroupsHelper::s_ShowDwgAssociatedSSMsg =
        QCoreApplication::translate(
          "CVySheetGroupInterfaceImpl",
          "The drawing \"%1\" was associated with the sheet set \"%2\" which cannot be found.")
          .arg(QFileInfo(drawingPath.toQString()).fileName(), association);
    }
  }
  if (candidate.isEmpty())
    candidate = GetCurrentDwgSheetSet(drawingPath).toQString();
  if (candidate.isEmpty())
    return;
  // The palette is built at this point and not earlier, so opening a drawing without a sheet set
  // does not create one.
  p = palette();
  if (!p)
    return;
  p->openSheetGroupFromFile(candidate);
  // The drawing is written to just when the path differs from its record, so a correct association
  // does not change it.
  if (QDir::toNativeSeparators(candidate) != association)
    CSheetgroupsHelper::setSheetSetDataDictionary(db, drawingPath, CVyString(candidate));
}

namespace
{
// The numbers evaluate hands back to its caller. They are separate from the status that goes into
// the field result.
enum FieldAnswer
{
  kValue = 0,
  kNotYet = 4,
  kOtherError = 5
};

// Leaves the caller's value alone. The result object is optional, the answer is returned in either
// case.
int fail(OdFdFieldResult* result, int status, int answer)
{
  if (result)
    result->setEvaluationStatus(status, 0, OdString());
  return answer;
}

// Counts as success and repeats the field's present value. Used where the sheet set or the
// property cannot be reached, so that the drawing keeps its last text instead of showing an error.
int handBack(OdDbField* field, OdVariant& value)
{
  value = OdVariant(field ? field->getValue() : OdString());
  return kValue;
}

// Compares names without regard to case, unlike the fixed names of the two functions below. An
// entry without a value is passed over.
bool customProperty(const dst::OdSmComponent* component, const OdString& name, OdVariant& value)
{
  dst::OdSmCustomPropertyBagPtr bag =
    component ? component->getCustomPropertyBag() : dst::OdSmCustomPropertyBagPtr();
  if (bag.isNull())
    return false;
  for (const auto& entry : bag->properties())
    if (entry.name.iCompare(name) == 0 && !entry.value.isNull()) {
      value = entry.value->getValue();
      return true;
    }
  return false;
}

bool sheetSetProperty(const dst::OdSmDatabase* db, const OdString& name, OdVariant& value)
{
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull())
    return false;
  const std::pair<const wchar_t*, OdString> fixed[] = {{L"Name", set->getName()},
                                                       {L"Description", set->getDesc()},
                                                       {L"ProjectName", set->getProjectName()},
                                                       {L"ProjectNumber", set->getProjectNumber()},
                                                       {L"ProjectPhase", set->getProjectPhase()},
                                                       {L"ProjectMilestone", set->getProjectMilestone()}};
  // Fixed names come first and are compared with their case. A custom property called "Name" is
  // therefore hidden by the sheet set's own, while a request for "name" passes the fixed ones and
  // reaches the custom properties.
  for (const auto& each : fixed)
    if (name == OdString(each.first)) {
      value = OdVariant(each.second);
      return true;
    }
  return customProperty(set, name, value);
}

// The sheet must not be null. The whole table is read before the comparison, whichever property is
// wanted.
bool sheetProperty(const dst::OdSmSheet* sheet, const OdString& name, OdVariant& value)
{
  const std::pair<const wchar_t*, OdString> fixed[] = {
    {L"Number", sheet->getNumber()},
    {L"Title", sheet->getTitle()},
    {L"Description", sheet->getDesc()},
    {L"NumberAndTitle", OdString(CSheetgroupsHelper::getSheetTitle(sheet).c_str())},
    {L"RevisionNumber", sheet->getRevisionNumber()},
    {L"RevisionDate", sheet->getRevisionDate()},
    {L"IssuePurpose", sheet->getIssuePurpose()},
    {L"Category", sheet->getCategory()}};
  for (const auto& each : fixed)
    if (name == OdString(each.first)) {
      value = OdVariant(each.second);
      return true;
    }
  return customProperty(sheet, name, value);
}

// The walk of a subset's components for the sheet of the drawing's layout (stored file name and
// layout name, exactly); with forSubset the outermost subset holding it gives its name.
bool sheetOfLayout(dst::OdSmEnum<dst::OdSmComponent> components, const OdString& property, OdVariant& value,
                   const OdString& layoutName, const OdString& drawing, bool forSubset)
{
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
      if (layout.isNull() || layout->getFileName() != drawing || layout->getName() != layoutName)
        continue;
      // Says "found" without a value; the subsets around the sheet put in their names as the
      // recursion returns.
      if (forSubset && property == OdString(L"Name"))
        return true;
      return sheetProperty(sheet, property, value);
    }
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      if (!sheetOfLayout(subset->getSheetEnumerator(), property, value, layoutName, drawing, forSubset))
        continue;
      // Runs on the way out, so outer names overwrite inner ones: for a sheet in "Level 1" within
      // "Building" the value is first "Level 1" and ends as "Building".
      if (forSubset)
        value = OdVariant(subset->getName());
      return true;
    }
  }
  return false;
}

bool matchesField(const OdDbObjectId& id, const OdDbHandle& wanted, int depth = 0)
{
  OdDbFieldPtr field = OdDbField::cast(id.openObject(OdDb::kForRead));
  if (field.isNull() || depth > 32)
    return false;
  if (field->handle() == wanted)
    return true;
  for (OdUInt32 i = 0; i < field->childCount(); ++i)
    if (matchesField(field->getChild(i), wanted, depth + 1))
      return true;
  return false;
}

// The paper layout that holds the field: the block its owners lead to. Empty when it lies on
// none (the model space among them).
OdString layoutOfField(OdDbDatabase* db, OdDbField* field)
{
  OdDbObjectId owner = field->ownerId();
  for (int depth = 0; depth < 32 && owner.isValid(); ++depth) {
    OdDbObjectPtr object = owner.openObject(OdDb::kForRead);
    if (object.isNull())
      break;
    // The owner chain of a field on a sheet ends in the block of that sheet, directly or by way of
    // its text, attribute or block reference.
    if (auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get())) {
      // Model space has a layout object too, so it has to be ruled out before the layout is asked
      // for.
      if (block->objectId() == db->getModelSpaceId())
        return OdString();
      OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject(OdDb::kForRead));
      return layout.isNull() ? OdString() : layout->getLayoutName();
    }
    owner = object->ownerId();
  }
  return OdString();
}

// Goes from the sheet view to its named view, opens the drawing that holds it and takes the scale
// of the viewport attached to that view. The drawing is looked for in order of cost: the field's
// own database, an open document, then the file.
bool viewportScale(OdDbDatabase* fieldDb, const dst::OdSmSheetView* view, OdVariant& value)
{
  dst::OdSmDbViewReferencePtr named = view->getNamedView();
  if (named.isNull())
    return false;
  const OdString resolved = named->resolveFileName();
  const QString drawing = qs(resolved.isEmpty() ? named->getFileName() : resolved);
  OdDbDatabasePtr db;
  if (fieldDb && QDir::toNativeSeparators(qs(fieldDb->getFilename())) == QDir::toNativeSeparators(drawing)) {
    db = fieldDb;
  } else if (CVyDocument* document = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(drawing), false)) {
    db = document->GetVyDatabase();
  } else if (fieldDb && fieldDb->isDatabaseLoading()) {
    // Fields are evaluated while their drawing is read: reading another here could read this one
    // again, without end, where two drawings show each other's views. The field keeps its value.
    return false;
  } else if (CVySystemServices* services = GetVySystemServices()) {
    if (OdDbHostAppServices* host = services->GetHostAppServices())
      db = host->readFile(od(drawing), false, false, Oda::kShareDenyNo);
  }
  if (db.isNull())
    return false;
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForRead));
  if (table.isNull())
    return false;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = it->getRecord(OdDb::kForRead);
    // Matched by handle, so renaming the view in the drawing does not break the link.
    if (record.isNull() || record->handle().ascii() != named->getAcDbHandle())
      continue;
    // A viewport showing the view is registered as a persistent reactor on the view's record. The
    // first reactor that is a viewport gives the scale; others are skipped.
    for (const OdDbObjectId& reactor : record->getPersistentReactors()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(reactor.openObject(OdDb::kForRead));
      if (!viewport.isNull()) {
        // Paper units per drawing unit: a viewport at 1:50 gives 0.02.
        value = OdVariant(viewport->customScale());
        return true;
      }
    }
    return false;
  }
  return false;
}

// The open object is preferred to the file, so that the field reads the same sheet set the palette
// works on. The name must match exactly; otherwise the helper opens the file.
dst::OdSmDatabasePtr sheetSetOfFile(const OdString& file)
{
  if (CVyPaletteSheetGroup* p = builtPalette())
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull() && db->getFileName() == file)
        return db;
  return CSheetgroupsHelper::openOdSmDatabase(CVyString(qs(file)));
}
} // namespace

// Four sources in turn: the visible map, a search through the open sheet sets, the hidden map, and
// the file named in the drawing's own record. The database must not be null. May return null.
dst::OdSmDatabasePtr CVySheetGroupInterfaceImpl::SheetSetOfLayout(OdDbDatabase* db,
                                                                  const OdString& layoutName)
{
  // For example "/work/A1.dwg#Layout1", so two layouts of one drawing are remembered separately.
  const OdString key = od(QStringLiteral("%1#%2").arg(qs(db->getFilename()), qs(layoutName)));
  auto visible = VisibleSheetSets().find(key);
  if (visible != VisibleSheetSets().end())
    return visible->second;
  std::vector<dst::OdSmDatabasePtr> open;
  if (CVyPaletteSheetGroup* p = builtPalette())
    open = p->getOpenedSheetSetDbs();
  dst::OdSmDatabasePtr found =
    CSheetgroupsHelper::getOdSmDatabase(CVyString(qs(db->getFilename())), CVyString(qs(layoutName)), open);
  if (!found.isNull()) {
    VisibleSheetSets()[key] = found;
    return found;
  }
  // Asked after the search, so a sheet set that has been opened since wins over a remembered one.
  auto hidden = HiddenSheetSets().find(key);
  if (hidden != HiddenSheetSets().end())
    return hidden->second;
  dst::OdSmDatabasePtr named;
  OdDbDictionaryPtr record =
    OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(db).openObject(OdDb::kForRead));
  if (!record.isNull()) {
    OdDbXrecordPtr file = OdDbXrecord::cast(record->getAt(OdString(L"ShSetFileName"), OdDb::kForRead));
    OdResBufPtr first = file.isNull() ? OdResBufPtr() : file->rbChain();
    if (!first.isNull())
      named = CSheetgroupsHelper::openOdSmDatabase(CVyString(qs(first->getString())));
  }
  // Stored even when null. Otherwise every field of a drawing without a reachable sheet set would
  // try to open the file again.
  HiddenSheetSets()[key] = named;
  return named;
}

// Handles two families of fields. "Component" and "TmpCSheetSet" carry the sheet set file and
// object ids in their data; "Sheet", "Subset" and "SheetSet" depend on the layout the field lies
// on. A reachable field with an unknown property or a missing sheet set hands back its old value,
// while incomplete field data is an error.
int CVySheetGroupInterfaceImpl::evaluate(OdDbField* field, int context, OdDbDatabase* db,
                                         OdFdFieldResult* result, const OdString& objectType,
                                         const OdString& property, OdVariant& value)
{
  if (!field)
    return fail(result, OdDbField::kOtherError, kOtherError);
  if (objectType == OdString(L"Component") || objectType == OdString(L"TmpCSheetSet")) {
    const OdString file = field->getData(OdString(L"SheetSetFile"));
    const OdString id = field->getData(OdString(L"SheetSetId"));
    if (file.isEmpty() || id.isEmpty())
      return fail(result, OdDbField::kOtherError, kOtherError);
    dst::OdSmDatabasePtr sheetSet = sheetSetOfFile(file);
    if (sheetSet.isNull() && !QFileInfo::exists(qs(file))) {
      // Relinked to the sheet set last opened, but only when that one holds the field's object.
      const QString last = readText(L"PaperSetManagerSettings", L"DstLastOpenFile");
      if (!last.isEmpty()) {
        dst::OdSmDatabasePtr candidate = sheetSetOfFile(od(last));
        if (!candidate.isNull() && !candidate->findObject(id).isNull()) {
          field->setData(OdString(L"SheetSetFile"), od(last));
          sheetSet = candidate;
        }
      }
    }
    // Neither the file nor a substitute could be opened, so the last text stays.
    if (sheetSet.isNull())
      return handBack(field, value);
    // The stored id must belong to this sheet set; a different file under the same name is thereby
    // refused.
    if (sheetSet->findObject(id).isNull())
      return fail(result, OdDbField::kOtherError, kOtherError);
    if (objectType == OdString(L"TmpCSheetSet"))
      return sheetSetProperty(sheetSet, property, value) ? kValue : handBack(field, value);
    const OdString componentId = field->getData(OdString(L"SheetSetCompId"));
    if (componentId.isEmpty())
      return fail(result, OdDbField::kOtherError, kOtherError);
    dst::OdSmPersistPtr component = sheetSet->findObject(componentId);
    // Reported as not yet evaluated, unlike the errors above: the sheet set is the right one but
    // does not hold the component.
    if (component.isNull())
      return fail(result, OdDbField::kNotYetEvaluated, kNotYet);
    bool found = false;
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      found = sheetProperty(sheet, property, value);
    } else if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      // An assignment on purpose: found takes the result of the comparison, and the name is set
      // when it is true.
      if ((found = property == OdString(L"Name")))
        value = OdVariant(subset->getName());
    } else if (auto* view = dynamic_cast<dst::OdSmSheetView*>(component.get())) {
      if (property == OdString(L"Number") || property == OdString(L"Title")) {
        value = OdVariant(property == OdString(L"Number") ? view->getNumber() : view->getTitle());
        found = true;
      } else if (property == OdString(L"NumberAndTitle")) {
        // Number "3" and title "Stair" give "3 - Stair"; without a number it is "Stair" alone,
        // with no dash in front.
        value =
          OdVariant(view->getNumber().isEmpty() ? view->getTitle()
                                                : view->getNumber() + OdString(L" - ") + view->getTitle());
        found = true;
      } else if (property == OdString(L"ViewportScale")) {
        found = viewportScale(db, view, value);
      }
    } else if (auto* category = dynamic_cast<dst::OdSmViewCategory*>(component.get())) {
      if ((found = property == OdString(L"Name")))
        value = OdVariant(category->getName());
    }
    return found ? kValue : handBack(field, value);
  }

  if (!db)
    return fail(result, OdDbField::kOtherError, kOtherError);
  OdString layoutName;
  // On demand, the field may not be in the drawing yet, so the active layout stands in for the one
  // that holds it. The model tab has no sheet and gives "not yet".
  if (context == OdDbField::kOnDemand) {
    OdDbLayoutPtr active = OdDbLayout::cast(db->findActiveLayout(true).openObject(OdDb::kForRead));
    layoutName = active.isNull() ? OdString() : active->getLayoutName();
    if (layoutName.isEmpty() || layoutName.iCompare(OdString(L"Model")) == 0)
      return fail(result, OdDbField::kNotYetEvaluated, kNotYet);
  } else {
    if (db->getLayoutDictionaryId(false).isNull())
      return fail(result, OdDbField::kOtherError, kOtherError);
    // Empty for model space and for fields outside a layout's block, which both count as errors
    // here.
    layoutName = layoutOfField(db, field);
    if (layoutName.isEmpty())
      return fail(result, OdDbField::kOtherError, kOtherError);
    // Read from a file: asked again once the drawing is a document and its sheet set is open.
    if (db->isDatabaseLoading())
      queueField(db, field->objectId().getHandle());
  }
  dst::OdSmDatabasePtr sheetSet = SheetSetOfLayout(db, layoutName);
  if (sheetSet.isNull() || sheetSet->getSheetSet().isNull())
    return handBack(field, value);
  const bool forSubset = objectType == OdString(L"Subset");
  if (objectType == OdString(L"Sheet") || forSubset) {
    // The walk writes into a copy, and value is replaced once an answer is certain.
    OdVariant got = value;
    if (!sheetOfLayout(sheetSet->getSheetSet()->getSheetEnumerator(), property, got, layoutName,
                       db->getFilename(), forSubset))
      return handBack(field, value);
    value = got;
    return kValue;
  }
  if (objectType == OdString(L"SheetSet"))
    return sheetSetProperty(sheetSet, property, value) ? kValue : handBack(field, value);
  return fail(result, OdDbField::kNotYetEvaluated, kNotYet);
}

namespace
{
// Appends the custom properties whose flags equal the wanted ones exactly; a value with a further
// flag set is left out. The list is not cleared first.
void listProperties(const dst::OdSmComponent* component, int flags,
                    std::vector<std::pair<CVyString, CVyString>>& list)
{
  dst::OdSmCustomPropertyBagPtr bag =
    component ? component->getCustomPropertyBag() : dst::OdSmCustomPropertyBagPtr();
  if (bag.isNull())
    return;
  for (const auto& entry : bag->properties())
    if (!entry.value.isNull() && entry.value->getFlags() == flags)
      list.emplace_back(CVyString(qs(entry.name)),
                        CSheetgroupsHelper::getCustomProperty(entry.value->getValue()));
}

// Here the layout is recognised by its handle and file, not by its name as in sheetOfLayout. The
// drawing must come with native separators, since it is compared with a path converted that way.
// The cheap handle test comes before the file name is resolved.
void sheetPropertiesOfLayout(dst::OdSmEnum<dst::OdSmComponent> components, const QString& drawing,
                             const OdString& handle, std::vector<std::pair<CVyString, CVyString>>& list)
{
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
      if (layout.isNull() || layout->getAcDbHandle() != handle)
        continue;
      const OdString resolved = layout->resolveFileName();
      if (QDir::toNativeSeparators(qs(resolved.isEmpty() ? layout->getFileName() : resolved)) != drawing)
        continue;
      listProperties(sheet, dst::OdSmCustomPropertyValue::kSheetProperty, list);
      return; // this level stops at its first match
    }
    // The walk goes on after a subset, whether or not the sheet was in it. A layout listed in two
    // subsets therefore adds its properties twice.
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get()))
      sheetPropertiesOfLayout(subset->getSheetEnumerator(), drawing, handle, list);
  }
}
} // namespace

// Gives either the sheet set's properties or those of the sheet of the current layout. An empty
// list can mean no layout, no sheet set or no properties.
std::vector<std::pair<CVyString, CVyString>>
CVySheetGroupInterfaceImpl::GetCustomPropertyList(OdDbDatabase* db, bool sheetSet)
{
  std::vector<std::pair<CVyString, CVyString>> list;
  if (!db)
    return list;
  OdDbLayoutPtr active = OdDbLayout::cast(db->findActiveLayout(false).openObject(OdDb::kForRead));
  if (active.isNull())
    return list;
  dst::OdSmDatabasePtr found = SheetSetOfLayout(db, active->getLayoutName());
  if (found.isNull() || found->getSheetSet().isNull())
    return list;
  if (sheetSet) {
    listProperties(found->getSheetSet(), dst::OdSmCustomPropertyValue::kSheetSetProperty, list);
    return list;
  }
  OdDbObjectPtr current = db->currentLayoutId().openObject(OdDb::kForRead);
  if (current.isNull())
    return list;
  // The drawing references keep a layout's handle as text, hence the ascii form.
  sheetPropertiesOfLayout(found->getSheetSet()->getSheetEnumerator(),
                          QDir::toNativeSeparators(qs(db->getFilename())), current->handle().ascii(), list);
  return list;
}

namespace
{
using Item = CVyFieldSheetSetTreeItem;
using PropertyList = Item::PropertyList;

// Prefers the place where the file is found now and falls back on the stored name when it cannot
// be resolved.
CVyString referencedFileOf(const dst::OdSmFileReference* reference)
{
  const OdString resolved = reference->resolveFileName();
  return CVyString(qs(resolved.isEmpty() ? reference->getFileName() : resolved));
}

CVyString numberAndTitle(const OdString& number, const OdString& title)
{
  return CVyString(number.isEmpty() ? qs(title) : qs(number) + QStringLiteral(" - ") + qs(title));
}

CVyString idOf(const dst::OdSmPersist* object) { return CVyString(qs(object->getObjectId())); }

// Mirrors the nesting of subsets and keeps the order of the sheet set. Components of other kinds
// get no item.
void generateTree(dst::OdSmEnum<dst::OdSmComponent> components, Item* parent)
{
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      PropertyList properties;
      listProperties(sheet, dst::OdSmCustomPropertyValue::kSheetProperty, properties);
      dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
      parent->insertChild(new Item(numberAndTitle(sheet->getNumber(), sheet->getTitle()), Item::kSheet,
                                   idOf(sheet), CSheetgroupsHelper::getIcon(13, false), properties,
                                   layout.isNull() ? CVyString() : referencedFileOf(layout),
                                   layout.isNull() ? CVyString() : CVyString(qs(layout->getName()))),
                          -1);
    } else if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      Item* item = new Item(CVyString(qs(subset->getName())), Item::kSubset, idOf(subset),
                            CSheetgroupsHelper::getIcon(6, false), PropertyList());
      parent->insertChild(item, -1);
      generateTree(subset->getSheetEnumerator(), item);
    }
  }
}

// A named view counts as associated with a viewport while a viewport watches it. The drawing
// the dialog works on, an open document of the file, else the file read from disk.
bool viewAssociatedToViewport(OdDbDatabase* current, const CVyString& drawing, const OdString& handle)
{
  // When the drawing is not open this reads its file anew for the one view asked about, so a tree
  // with many such views costs a file read for each of them.
  OdDbDatabasePtr db;
  try {
    if (current &&
        QDir::toNativeSeparators(qs(current->getFilename())) == QDir::toNativeSeparators(drawing.toQString()))
      db = current;
    else if (CVyDocument* document = CSheetgroupsHelper::getOpenedDocumentInMode(drawing, false))
      db = document->GetVyDatabase();
    else if (CVySystemServices* services = GetVySystemServices())
      if (OdDbHostAppServices* host = services->GetHostAppServices())
        db = host->readFile(OdString(drawing.c_str()), false, false, Oda::kShareDenyNo);
  } catch (const OdError&) {
    // A drawing that cannot be read makes the view count as not associated; the tree is still
    // built.
    return false;
  }
  if (db.isNull())
    return false;
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForRead));
  if (table.isNull())
    return false;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = it->getRecord(OdDb::kForRead);
    if (record.isNull() || record->handle().ascii() != handle)
      continue;
    for (const OdDbObjectId& reactor : record->getPersistentReactors())
      if (!OdDbViewport::cast(reactor.openObject(OdDb::kForRead)).isNull())
        return true;
    return false;
  }
  return false;
}

// Flattens the subsets: a sheet view hangs under its category or the root, however deep its sheet
// lies. The categories map must be complete before this is called.
void generateSheetViewTree(dst::OdSmEnum<dst::OdSmComponent> components, Item* root,
                           const std::map<std::wstring, Item*>& categories, OdDbDatabase* current)
{
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      generateSheetViewTree(subset->getSheetEnumerator(), root, categories, current);
      continue;
    }
    auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get());
    dst::OdSmSheetViewsPtr views = sheet ? sheet->getSheetViews() : dst::OdSmSheetViewsPtr();
    if (views.isNull())
      continue;
    dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    const CVyString layoutName(layout.isNull() ? QString() : qs(layout->getName()));
    dst::OdSmEnum<dst::OdSmSheetView> it = views->getEnumerator();
    for (dst::OdSmSheetViewPtr view = it.next(); !view.isNull(); view = it.next()) {
      dst::OdSmDbViewReferencePtr named = view->getNamedView();
      const CVyString drawing = named.isNull() ? CVyString() : referencedFileOf(named);
      Item* item = new Item(numberAndTitle(view->getNumber(), view->getTitle()), Item::kSheetView, idOf(view),
                            CSheetgroupsHelper::getIcon(35, false), PropertyList(), drawing, layoutName,
                            CVyString(named.isNull() ? QString() : qs(named->getName())));
      item->setViewAssociatedToViewport(!named.isNull() &&
                                        viewAssociatedToViewport(current, drawing, named->getAcDbHandle()));
      dst::OdSmViewCategoryPtr category = view->getCategory();
      // The root is the fallback for views without a category and for those whose category is not
      // in the map.
      Item* parent = root;
      if (!category.isNull()) {
        auto found = categories.find(std::wstring(category->getObjectId().c_str()));
        if (found != categories.end())
          parent = found->second;
      }
      parent->insertChild(item, -1);
    }
  }
}
} // namespace

// Returns the tree of sheets and the tree of sheet views, or two nulls when no sheet set is found.
// The sheet set comes from the path if one is given, else from the active layout of the drawing.
// The caller owns both trees.
std::pair<CVyFieldSheetSetTreeItem*, CVyFieldSheetSetTreeItem*>
CVySheetGroupInterfaceImpl::GenerateSheetNavigationTree(const CVyString& sheetSetPath, const CVyString&,
                                                        OdDbDatabase* db)
{
  dst::OdSmDatabasePtr found;
  if (!sheetSetPath.isEmpty()) {
    found = CSheetgroupsHelper::openOdSmDatabase(sheetSetPath);
  } else if (db) {
    OdDbLayoutPtr active = OdDbLayout::cast(db->findActiveLayout(false).openObject(OdDb::kForRead));
    if (!active.isNull())
      found = SheetSetOfLayout(db, active->getLayoutName());
  }
  dst::OdSmSheetSetPtr sheetSet = found.isNull() ? dst::OdSmSheetSetPtr() : found->getSheetSet();
  if (sheetSet.isNull())
    return {nullptr, nullptr};
  PropertyList properties;
  listProperties(sheetSet, dst::OdSmCustomPropertyValue::kSheetSetProperty, properties);
  const CVyString name(qs(sheetSet->getName()));
  // Held by unique_ptr while the trees grow, so an exception on the way frees them; release at the
  // end passes them to the caller.
  auto sheets = std::make_unique<Item>(name, Item::kSheetSet, idOf(sheetSet),
                                       CSheetgroupsHelper::getIcon(5, false), properties);
  generateTree(sheetSet->getSheetEnumerator(), sheets.get());
  auto views = std::make_unique<Item>(name, Item::kSheetSet, idOf(sheetSet),
                                      CSheetgroupsHelper::getIcon(5, false), properties);
  // Categories by their handle: names may repeat, the handle is what a sheet view keeps.
  std::map<std::wstring, Item*> categories;
  if (dst::OdSmViewCategoriesPtr all = sheetSet->getViewCategories(); !all.isNull()) {
    dst::OdSmEnum<dst::OdSmViewCategory> it = all->getEnumerator();
    for (dst::OdSmViewCategoryPtr category = it.next(); !category.isNull(); category = it.next()) {
      Item* parent = views.get();
      // A category without a name gets no item of its own; its views go straight under the root.
      if (!category->getName().isEmpty()) {
        parent = new Item(CVyString(qs(category->getName())), Item::kViewCategory, idOf(category),
                          CSheetgroupsHelper::getIcon(34, false), PropertyList());
        views->insertChild(parent, -1);
      }
      categories[std::wstring(category->getObjectId().c_str())] = parent;
    }
  }
  generateSheetViewTree(sheetSet->getSheetEnumerator(), views.get(), categories, db);
  // Sorted after all views are in. The sheets keep the order of the sheet set, which is the order
  // the user arranged.
  views->sortChildren();
  return {sheets.release(), views.release()};
}

// View names are compared without regard to case. A null id is the answer for no database, an
// empty name or an unknown view.
OdDbObjectId CVySheetGroupInterfaceImpl::NamedViewByName(OdDbDatabase* db, const CVyString& viewName)
{
  if (!db || viewName.isEmpty())
    return OdDbObjectId();
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForRead));
  if (table.isNull())
    return OdDbObjectId();
  const QString wanted = viewName.toQString();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(it->getRecord(OdDb::kForRead));
    if (!view.isNull() && qs(view->getName()).compare(wanted, Qt::CaseInsensitive) == 0)
      return view->objectId();
  }
  return OdDbObjectId();
}

CVyPackAndGoSSMInfo* CVySheetGroupInterfaceImpl::getSSMInfoForPnG(int mode)
{
  CVyPaletteSheetGroup* p = palette();
  return p ? p->getSSMInfoForPnG(mode) : nullptr;
}

void CVySheetGroupInterfaceImpl::OpenViewInDocument(CVyDocument* document, const CVyString& viewName)
{
  if (!document || viewName.isEmpty())
    return;
  CSheetgroupsHelper::zoomViewInDocument(document, NamedViewByName(document->GetVyDatabase(), viewName),
                                         true);
}

// Tells whether the drag carries a model view that the active drawing can take, and with act set
// also starts placing it. True therefore does not mean that something was placed.
bool CVySheetGroupInterfaceImpl::HasModelViewSheetSetData(const QMimeData* data, bool act)
{
  const QString format = QStringLiteral("sheetset/modelview");
  if (!data || !data->hasFormat(format))
    return false;
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  CVyDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  // A read-only drawing refuses at the hovering stage already, before anything is taken from the
  // palette.
  if (file && file->IsReadOnly())
    return false;
  if (!act)
    return true;
  QDataStream stream(data->data(format));
  qint64 value = 0;
  // The format is present but carries nothing, so there is no view to look up.
  if (stream.atEnd())
    return true;
  stream >> value;
  // A drag of the palette's comes from a palette that was built.
  CVyPaletteSheetGroup* p = builtPalette();
  // The order matters: the number read from the drag is handed to the palette last, after the
  // stream is known to be intact and the palette has recognised the drag as its own.
  if (stream.status() != QDataStream::Ok || !p || !p->isOwnModelViewDrag(data) ||
      !p->takeDraggedModelView(value))
    return true; // not one of the palette's: nothing is placed
  // Set before the command is sent, so that it is in force when the command runs.
  CSheetgroupsHelper::isCommandMode = true;
  if (services) {
    CVySystemServices::CVyExpressionParserData parse;
    parse.hiddenCommandAllowed = true;
    // Carries no arguments: the command finds the view in what the palette noted when the drag was
    // taken.
    services->SendStringToExecute(&parse, 5005, L"_SSMPLACEONSHEET", 5000);
  }
  return true;
}
