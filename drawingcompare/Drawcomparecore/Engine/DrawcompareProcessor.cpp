/*
 * Drives a comparison from the request to the callbacks. RunComparison sets the request against
 * the cache and has the current drawing read; the host's Run then takes over, and Process carries
 * the work through the stages in order. A stage method only answers done, failed or aborted:
 * Process sets the valid mark, or has StageEnded discard what the stage left. The outcome travels
 * in the cache fields state and message to OnFinished, which shows the preview or the error and
 * then calls the callbacks. The remaining methods answer questions about clouds, statistics and
 * pairs from the same cache.
 */
#include "DrawcompareProcessor.h"

#include <exception>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbPlacedObjects.h"
#include "DbRasterImage.h"
#include "DbText.h"
#include "OdError.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Model/DrawcompareContour.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"

namespace
{
// The six classes that cannot be compared, with their display names (source texts).
struct Uncomparable
{
  // The function is stored, not its result, so the class descriptor is asked for at each use and
  // not while statics are initialised. A null answer leaves the entry out of the set, the map and
  // the report.
  OdRxClass* (*cls)();
  const wchar_t* name;
};
const Uncomparable kUncomparable[] = {
  {&OdDbOle2Frame::desc, L"OLE entities"},    {&OdDbCamera::desc, L"Proxy entities (Camera)"},
  {&OdDbGeoData::desc, L"Geographic data"},   {&OdDbPdfReference::desc, L"PDF Underlay"},
  {&OdDbDgnReference::desc, L"DGN Underlay"}, {&OdDbRasterImage::desc, L"Raster Image"},
};

OdString translate(const wchar_t* text);

// Walks every entity of every block record except the paper layouts.
template <class Visit>
void forEachComparedBlockEntity(OdDbDatabase* db, Visit visit)
{
  if (!db)
    return;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  const OdDbObjectId modelSpace = db->getModelSpaceId();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecord().get());
    // Model space is a layout too, so it needs the exception by id. Ordinary block definitions are
    // walked whether or not they are inserted anywhere.
    if (record.isNull() || (record->isLayout() && record->objectId() != modelSpace))
      continue;
    for (OdDbObjectIteratorPtr e = record->newIterator(); !e->done(); e->step()) {
      OdDbEntityPtr entity = e->entity();
      if (!entity.isNull())
        visit(entity.get());
    }
  }
}
} // namespace

namespace
{
// Without a host the source text itself is returned, so a caller gets a usable text in either
// case.
OdString translate(const wchar_t* text)
{
  CVyExternalImplementation* host = CDrawcomparecoreUtils::Get()->getExternalImplementation();
  return host ? host->getTranslate(OdString(text)) : OdString(text);
}
} // namespace

CVyExternalImplementation* CDrawcompareProcessor::Host()
{
  return CDrawcomparecoreUtils::Get()->getExternalImplementation();
}

// The calculators live as long as the processor, and the stages use them without a null test.
CDrawcompareProcessor::CDrawcompareProcessor()
{
  currentTraits = new Drawcompare::TraitsCalculator();
  referenceTraits = new Drawcompare::TraitsCalculator();
}

CDrawcompareProcessor::~CDrawcompareProcessor()
{
  // The trees point at the calculators' records: they go first.
  for (auto* roots : {&currentObjects, &referenceObjects}) {
    for (Drawcompare::Object* root : *roots)
      delete root;
    // The base class destructor runs after this one and still sees these fields, so no pointer to
    // a deleted object may stay in them; the calculators are set to null below for the same
    // reason.
    roots->clear();
  }
  delete currentTraits;
  delete referenceTraits;
  currentTraits = referenceTraits = nullptr;
}

std::set<OdRxClass*> CDrawcompareProcessor::GetUncomparableEntitiesSet()
{
  std::set<OdRxClass*> classes;
  for (const Uncomparable& u : kUncomparable)
    if (OdRxClass* cls = u.cls())
      classes.insert(cls);
  return classes;
}

// The names are translated at each call, so they follow the host's present language.
std::map<OdRxClass*, OdString> CDrawcompareProcessor::GetUncomparableEntitiesMap()
{
  std::map<OdRxClass*, OdString> names;
  for (const Uncomparable& u : kUncomparable)
    if (OdRxClass* cls = u.cls())
      names[cls] = translate(u.name);
  return names;
}

// True means that the request is already settled and OnFinished has been called: nothing was
// stale, or the current drawing could not be read. False means that the work was handed to the
// host and the outcome comes later.
bool CDrawcompareProcessor::RunComparison(const CDrawcompareOptions& request)
{
  // PreProcess can return without touching the state, so a failure left over from the last run
  // would otherwise be taken for a new one.
  state = CDrawcompareOptions::None;
  if (!Update(request)) {
    state = CDrawcompareOptions::Succeeded;
    OnFinished();
    return true;
  }
  PreProcess();
  if (state == CDrawcompareOptions::Failed) {
    OnFinished();
    return true;
  }
  Host()->Run(false, false);
  return false;
}

void CDrawcompareProcessor::PreProcess()
{
  // Nothing to read, or read before and still valid. The state stays None, and RunComparison goes
  // on to start the run.
  if (!options.database || (!sourceDatabase.isNull() && databaseRead))
    return;
  bool made = false;
  try {
    // The host fills sourceDatabase itself, so its answer and the pointer both have to be good.
    // databaseRead is not set here: it stands for both drawings, and Process sets it once the
    // reference is there as well.
    made = Host()->ReadSourceDatabase() && !sourceDatabase.isNull();
  } catch (const OdError&) {
    made = false;
  }
  if (made) {
    state = CDrawcompareOptions::Succeeded;
  } else {
    state = CDrawcompareOptions::Failed;
    message = translate(L"Failed to compare the current drawing.");
  }
  InitDatabase(sourceDatabase);
}

int CDrawcompareProcessor::ReadSourceDatabase()
{
  if (!options.database)
    return kFailed;
  if (!sourceDatabase.isNull() && databaseRead)
    return kDone;
  return Host()->ReadSourceDatabase() ? kDone : kFailed;
}

// Brings every drawing the engine works with into the same condition: the two inputs, the traits
// drawing, the preview and the export. A null drawing is ignored.
void CDrawcompareProcessor::InitDatabase(OdSmartPtr<OdDbDatabase> database)
{
  if (database.isNull())
    return;
  // The stages touch entities from several workers at once, which the drawing has to be told.
  database->setMultiThreadedMode(1);
  database->disableUndoRecording(true);
  // FILLMODE is saved in each drawing and governs whether hatches, solids and wide polylines are
  // filled. One value for all keeps a mere difference in this setting out of the comparison.
  database->setFILLMODE(false);
  OdDbBlockTablePtr table = database->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (record.isNull())
      continue;
    for (OdDbObjectIteratorPtr e = record->newIterator(); !e->done(); e->step()) {
      // The class is read from the id, so that only texts, and classes derived from them, are
      // opened for writing.
      if (!e->objectId().objectClass() || !e->objectId().objectClass()->isDerivedFrom(OdDbText::desc()))
        continue;
      OdDbTextPtr text = OdDbText::cast(e->entity(OdDb::kForWrite).get());
      if (!text.isNull())
        text->adjustAlignment(nullptr);
    }
  }
}

// Turns a stage's answer into the run's outcome; true tells Process to stop. If Compare was
// aborted, for example, the comparison is discarded, the state becomes Aborted and the host is
// told. The discard has to come first, because an invalidation clears the state.
bool CDrawcompareProcessor::StageEnded(int result, void (CDrawcompareCache::*discard)(bool))
{
  if (result == kDone)
    return false;
  (this->*discard)(false);
  state = result == kAborted ? CDrawcompareOptions::Aborted : CDrawcompareOptions::Failed;
  if (result == kAborted)
    Host()->Abort(false);
  return true;
}

void CDrawcompareProcessor::Process()
{
  CVyExternalImplementation* host = Host();
  try {
    OdString loadFailure = translate(L"Failed to load \"%1\" drawing");
    const OdString referencePath = options.referenceFile.GetString(true);
    // The quotes belong to the replaced text, so the path appears without them.
    loadFailure.replace(L"\"%1\"", referencePath.c_str());
    // Has to be noted before the read, which fills referenceDatabase. A rerun on drawings already
    // loaded, say after a change of colour, does not report the same entities again.
    const bool readNow = !databaseRead || referenceDatabase.isNull();
    failureReason = OdString();
    const int read = ReadDestDatabase();
    if (read != kDone) {
      InvalidateDatabase(false);
      state = read == kAborted ? CDrawcompareOptions::Aborted : CDrawcompareOptions::Failed;
      if (read == kAborted)
        host->Abort(false);
      else
        message = failureReason.isEmpty() ? loadFailure : loadFailure + OdString(L": ") + failureReason;
      return;
    }
    // From here on both drawings are loaded, and a failure in a later stage leaves them in the
    // cache for the next run.
    databaseRead = true;
    if (readNow) {
      std::vector<OdString> found;
      ReportUncomparableEntities(found);
      OdString joined;
      for (const OdString& entry : found)
        if (!entry.isEmpty())
          joined += OdString(L"\n") + entry;
      if (!joined.isEmpty()) {
        const OdString text = translate(L"The following entities in your drawings cannot be compared ") +
                              OdString(L"\n") + translate(L" and are not displayed in the results.") +
                              OdString(L"\n") + joined;
        // The text is captured by copy because the main thread may show it after this block has
        // ended, and the host is looked up again there.
        host->ExecuteInMainThread(
          [text]() {
            if (CVyExternalImplementation* h = CDrawcomparecoreUtils::Get()->getExternalImplementation())
              h->ShowMessageBox(text, 0);
          },
          false);
      }
    }
    message = OdString();
    // Both steps share the mark comparisonValid, so a failure in either discards the work of both.
    // Compare does not start unless Simplify succeeded.
    if (StageEnded(Simplify(), &CDrawcompareCache::InvalidateComparison) ||
        StageEnded(Compare(), &CDrawcompareCache::InvalidateComparison))
      return;
    comparisonValid = true;
    if (StageEnded(CreateResult(), &CDrawcompareCache::InvalidateResult))
      return;
    resultValid = true;
    if (StageEnded(CreateCloud(), &CDrawcompareCache::InvalidateCloud))
      return;
    cloudValid = true;
    if (StageEnded(CreatePreview(), &CDrawcompareCache::InvalidatePreview))
      return;
    // A hidden run builds no preview: it must not count as built, or showing the comparison
    // again would find nothing to show.
    previewValid = !previewDatabase.isNull();
    // Cleared so that a reason shown with the export message can only come from the export.
    failureReason = OdString();
    const int exported = ExportDrawing();
    if (exported == kFailed) {
      message = translate(L"Failed to export comparison results.");
      if (!failureReason.isEmpty())
        message += OdString(L" ") + failureReason;
    }
    // A failed or aborted export takes the preview with it, while the comparison, the result and
    // the clouds stay valid for the next run.
    if (StageEnded(exported, &CDrawcompareCache::InvalidatePreview))
      return;
    message = OdString();
    state = CDrawcompareOptions::Succeeded;
  } catch (const OdError&) {
    // The error may come from any stage, so no part of the cache is relied on any more. With the
    // message empty, OnFinished shows its general failure text.
    Invalidate(false);
    state = CDrawcompareOptions::Failed;
    message = OdString();
  } catch (...) {
    // Not the SDK's, but just as much a failed run: nothing may escape to the host's thread.
    Invalidate(false);
    state = CDrawcompareOptions::Failed;
    message = OdString();
  }
}

int CDrawcompareProcessor::ReadDestDatabase()
{
  CVyExternalImplementation* host = Host();
  if (databaseRead && !referenceDatabase.isNull())
    return kDone;
  host->ProgressorSetDefaultProgressLabel(translate(L"Loading drawing..."));
  host->ProgressorSetInterval(100, 0);
  try {
    referenceDatabase = host->readFile(options.referenceFile.GetString(true));
  } catch (const OdError& e) {
    // The reader's own words are kept for the message that Process builds. A null drawing without
    // an exception also fails, but gives no reason.
    referenceDatabase.release();
    failureReason = e.description();
    return kFailed;
  }
  if (referenceDatabase.isNull())
    return kFailed;
  if (host->IsAborted())
    return kAborted;
  InitDatabase(referenceDatabase);
  return kDone;
}

void CDrawcompareProcessor::ReportUncomparableEntities(std::vector<OdString>& list)
{
  list.clear();
  std::set<OdRxClass*> found;
  // A set, so each class is matched once however many entities of it the two drawings hold.
  for (OdDbDatabase* db : {sourceDatabase.get(), referenceDatabase.get()})
    forEachComparedBlockEntity(db, [&found](OdDbEntity* entity) { found.insert(entity->isA()); });
  const std::map<OdRxClass*, OdString> names = GetUncomparableEntitiesMap();
  std::set<OdRxClass*> matched;
  for (OdRxClass* cls : found)
    for (const auto& entry : names)
      if (cls == entry.first || (cls && cls->isDerivedFrom(entry.first)))
        matched.insert(entry.first);
  // In the table's order, each once.
  for (const Uncomparable& u : kUncomparable) {
    const auto name = names.find(u.cls());
    if (name != names.end() && matched.count(name->first))
      list.push_back(name->second);
  }
  CVyExternalImplementation* host = Host();
  // One entry covers both drawings, even if each of them lacks a reference.
  if (host->IsXRefMissing(sourceDatabase.get()) || host->IsXRefMissing(referenceDatabase.get()))
    list.push_back(translate(L"File Missing Xref"));
}

void CDrawcompareProcessor::PostProcess()
{
  CVyExternalImplementation* host = Host();
  // previewActive lets the host show a finished preview only once; an invalidation has to clear
  // the mark before it is shown again.
  if (!host->IsAborted() && !previewDatabase.isNull() && previewValid && !previewActive && !options.hidden) {
    host->PostProcess();
    previewActive = true;
  }
}

void CDrawcompareProcessor::OnFinished()
{
  // An aborted run gets neither a preview nor a message, but its callbacks are still called with
  // the result.
  if (state == CDrawcompareOptions::Succeeded)
    PostProcess();
  else if (state == CDrawcompareOptions::Failed)
    Host()->ShowMessageBox(message.isEmpty() ? translate(L"Failed to compare drawings") : message, 16);
  message = OdString();
  // A callback that starts another run changes state, so the callbacks still to come need this
  // copy.
  const CDrawcompareOptions::Result result = state;
  // A callback may start the next run: it gets its own copy of the list.
  std::vector<std::function<void(CDrawcompareOptions::Result)>> callbacks;
  // The swap also empties the stored list, so a callback is called for one run and not again for
  // the next.
  callbacks.swap(options.callbacks);
  for (const auto& callback : callbacks)
    if (callback)
      callback(result);
}

// Finds the first stage without its mark and discards from there on, since the later stages build
// on it. With comparisonValid set and resultValid not, the trees and pairs stay and the result,
// clouds and preview go. If everything is valid and active, nothing happens.
void CDrawcompareProcessor::InvalidateCacheAfterAbort(bool restoreView)
{
  if (!databaseRead)
    InvalidateDatabase(restoreView);
  else if (!comparisonValid)
    InvalidateComparison(restoreView);
  else if (!resultValid)
    InvalidateResult(restoreView);
  else if (!cloudValid)
    InvalidateCloud(restoreView);
  else if (!previewValid)
    InvalidatePreview(restoreView);
  else if (!previewActive)
    InvalidatePreviewActive(restoreView);
}

void CDrawcompareProcessor::ClearCache()
{
  Invalidate(true);
  // Resetting the stored request means that the next Update compares against the defaults and not
  // against the request whose data has just gone.
  options = CDrawcompareOptions();
}

unsigned CDrawcompareProcessor::GetCloudCount() const { return static_cast<unsigned>(clouds.size()); }

// The index follows the navigation order set by CreateCloud. Outside the range the answer is false
// and extents is left untouched.
bool CDrawcompareProcessor::GetCloudExtents(unsigned index, OdGeExtents3d& extents) const
{
  if (index >= clouds.size())
    return false;
  auto it = clouds.begin();
  std::advance(it, index);
  extents = (*it)->m_extents;
  return true;
}

// Counts the nodes without a counterpart by class, the current drawing in first and the reference
// in second. Two circles only in the current drawing and one only in the reference give (2, 1). A
// node whose object cannot be opened is not counted.
void CDrawcompareProcessor::GetStatistics(
  std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics) const
{
  statistics.clear();
  int index = 0;
  for (const auto* roots : {&currentObjects, &referenceObjects}) {
    for (Drawcompare::Object* root : *roots)
      Drawcompare::Object::Interate(root, [&](Drawcompare::Object* node) {
        if (node->HasDuplicate(false, false, false))
          return;
        OdDbObjectPtr object = node->GetId().openObject(OdDb::kForRead);
        if (object.isNull())
          return;
        auto& counts = statistics[object->isA()];
        (index == 0 ? counts.first : counts.second) += 1;
      });
    ++index;
  }
}

bool CDrawcompareProcessor::IsObjectDuplicated(const Drawcompare::Object* object) const
{
  if (!object)
    return false;
  // The setting decides at which level a pair counts: the whole root with 0, the single leaf with
  // 1. Otherwise no object counts as duplicated, and with 2 the answer comes from
  // IsPrimitiveDuplicated.
  switch (options.explosion) {
  case 0:
    return object->IsRoot() && object->HasDuplicate(true, true, false);
  case 1:
    return object->IsLeaf() && object->HasDuplicate(false, false, false);
  default:
    return false;
  }
}

bool CDrawcompareProcessor::IsPrimitiveDuplicated(const Drawcompare::DbData* data, bool ignored) const
{
  // Missing data, or data without a primitive, counts as not duplicated.
  return data && IsPrimitiveDuplicated(data->m_pGeData, ignored);
}

bool CDrawcompareProcessor::IsPrimitiveDuplicated(const Drawcompare::GeData* data, bool) const
{
  // The pair found by the matching counts on its own only with explosion 2; with 0 or 1 the object
  // as a whole decides, and the answer here is false even for a paired primitive.
  return options.explosion == 2 && data && data->GetPair();
}
