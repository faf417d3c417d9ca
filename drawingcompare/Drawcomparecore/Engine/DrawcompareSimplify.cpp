// The first stage of a run: both drawings become object trees of primitives, the model-space
// entities of each spread over the thread pool, each worker drawing with its own vectorizer into
// its own collector and context; the per-worker trees are joined into the drawing's list.
#include <memory>
#include <vector>

#include "DbBlockTableRecord.h"
#include "Ge/GePlane.h"
#include "Gi/GiXform.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Graphics/DrawcompareGeCollector.h"
#include "Drawcomparecore/Graphics/DrawcompareVectorizer.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
// Gathers the ids before any worker starts, so that the list can be shared out and its size known
// for the progress bar. Erased entities are skipped, and a model space that cannot be opened
// raises an OdError.
std::list<OdDbObjectId> modelSpaceIds(OdDbDatabase* db)
{
  std::list<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = modelSpace->newIterator(true, true); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

// What one worker draws with; one per worker, made for one drawing.
struct WorkerChain
{
  // The drawing path runs from the vectorizer through the transform into the collector, and the
  // context is shared by both ends. The members point at each other, so a chain must stay at one
  // address; it is therefore kept behind a unique_ptr.
  Drawcompare::Vectorizer vectorizer;
  Drawcompare::GeCollector collector;
  OdGiXform xform;
  Drawcompare::Context context;
  // Trees not yet handed to the processor (a failed or aborted stage) go with the chain.
  ~WorkerChain() { context.Clear(true); }
};
} // namespace

int CDrawcompareProcessor::Simplify()
{
  // The object lists still hold the trees of a valid comparison, so neither drawing is vectorized
  // again.
  if (comparisonValid)
    return kDone;
  CVyExternalImplementation* host = Host();
  // The vectorizers get only the address of this set, so it has to outlive every chain; the chains
  // end with each turn of the drawing loop.
  const std::set<OdRxClass*> ignored = GetUncomparableEntitiesSet();
  const OdGePlane plane;
  const int n = Drawcompare::GetMaxThreadCount();
  OdSmartPtr<OdDbDatabase> drawings[2] = {sourceDatabase, referenceDatabase};
  // The vectorizers are given raw pointers to these contexts; the vectors keep them alive until
  // after the chains are destroyed.
  std::vector<Drawcompare::GiContextForDbDatabasePtr> giContexts[2];
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < n; ++i) {
      Drawcompare::GiContextForDbDatabasePtr giContext = Drawcompare::GiContextForDbDatabase::createObject();
      giContext->setDatabase(drawings[d].get(), true);
      giContexts[d].push_back(giContext);
    }
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Simplifying...")));
  std::list<Drawcompare::Object*>* lists[2] = {&currentObjects, &referenceObjects};
  Drawcompare::TraitsCalculator* calculators[2] = {currentTraits, referenceTraits};
  for (int d = 0; d < 2; ++d) {
    OdSmartPtr<OdDbDatabase> db = drawings[d];
    // A drawing that is not there is passed over and its list left as it was.
    if (db.isNull())
      continue;
    std::vector<std::unique_ptr<WorkerChain>> chains;
    for (int i = 0; i < n; ++i) {
      auto chain = std::make_unique<WorkerChain>();
      chain->vectorizer.SetIgnoreHatch(options.ignoreHatch);
      chain->vectorizer.SetIgnoredEntities(&ignored);
      chain->collector.SetTextIgnored(options.ignoreText);
      chain->vectorizer.SetContext(&chain->context);
      chain->xform.setTransform(OdGeMatrix3d::worldToPlane(plane));
      chain->vectorizer.setOutput(&chain->xform);
      chain->xform.setDestination(&chain->collector);
      chain->collector.Contextable::SetContext(&chain->context);
      chain->collector.setDrawContext(&chain->vectorizer);
      chain->context.SetTraitsCalculator(calculators[d]);
      chain->vectorizer.setContext(giContexts[d][static_cast<size_t>(i)].get());
      chains.push_back(std::move(chain));
    }
    std::list<OdDbObjectId> ids = modelSpaceIds(db.get());
    if (host->IsAborted())
      return kAborted;
    // The current drawing fills progress 0 to 8, the reference drawing 8 to 16.
    host->ProgressorSetInterval(8 * d, 8 * d + 8);
    host->ProgressorBeginNestedObject(static_cast<int>(ids.size()));
    Drawcompare::ContainerMTProcess<OdDbObjectId> work(ids, [&](OdDbObjectId id, int worker, int) {
      host->ProgressorMeter();
      OdDbObjectPtr entity = id.openObject(OdDb::kForRead);
      // An entity that cannot be opened is left out without failing the stage, though it has
      // already counted as progress.
      if (!entity.isNull())
        chains[static_cast<size_t>(worker % n)]->vectorizer.doDraw(entity.get());
      return !host->IsAborted();
    });
    // The view is opened on all chains before the first entity is drawn and closed after the run,
    // since any worker may be handed the next entity.
    for (const auto& chain : chains)
      chain->vectorizer.beginViewVectorization();
    work.Run(n);
    for (const auto& chain : chains)
      chain->vectorizer.endViewVectorization();
    host->ProgressorEndNestedObject();
    Drawcompare::Context& first = chains.front()->context;
    // Joins the trees of workers 1 to n-1 into worker 0's context, so MergeFrom must leave nothing
    // behind that the other chains' destructors would delete.
    for (size_t i = 1; i < chains.size(); ++i)
      first.MergeFrom(chains[i]->context);
    lists[d]->assign(first.GetObjects().begin(), first.GetObjects().end());
    // Ownership has just passed to the drawing's list. Without this Clear(false), the chain's
    // destructor would call Clear(true) and delete the trees the list now points at.
    first.Clear(false);
  }
  // An abort during the run still leaves the trees made so far in the lists; the answer kAborted
  // tells the caller that they are incomplete.
  return host->IsAborted() ? kAborted : kDone;
}
