// The classification stage: at the reporting level of the options, the primitives that count as
// differences are re-drawn into result entities of their nodes (in the export pass every
// primitive of the current drawing, so that the identical geometry can be written too).
#include <memory>
#include <vector>

#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Graphics/DrawcompareDbCollector.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
// One worker's drawing set: the collector turns a replayed primitive into an entity, and the
// context tells it which node and primitive that entity belongs to.
struct ResultChain
{
  Drawcompare::DbCollector collector;
  Drawcompare::Context context;
};
} // namespace

int CDrawcompareProcessor::CreateResult()
{
  const bool exporting = !options.exportFileName.isEmpty();
  // A cached result is reused only when nothing is exported: the export also needs the identical
  // primitives of the current drawing, so that request builds the result again.
  if (resultValid && !exporting)
    return kDone;
  CVyExternalImplementation* host = Host();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Analyzing results...")));
  const int n = Drawcompare::GetMaxThreadCount();
  std::vector<std::unique_ptr<ResultChain>> chains;
  for (int i = 0; i < n; ++i) {
    // Each chain has its own heap block, so the context address given to its collector stays good
    // while the vector grows.
    chains.push_back(std::make_unique<ResultChain>());
    chains.back()->collector.SetContext(&chains.back()->context);
  }
  if (host->IsAborted())
    return kAborted;
  const std::list<Drawcompare::Object*>* lists[2] = {&currentObjects, &referenceObjects};
  Drawcompare::TraitsCalculator* calculators[2] = {currentTraits, referenceTraits};
  // Pass 0 is the current drawing with progress 70 to 79, pass 1 the reference drawing with 79 to
  // 88.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& chain : chains)
      chain->context.SetTraitsCalculator(calculators[pass]);
    host->ProgressorSetInterval(70 + 9 * pass, 79 + 9 * pass);
    const bool takeAll = exporting && pass == 0;
    std::list<Drawcompare::Object*> work;
    for (Drawcompare::Object* root : *lists[pass]) {
      // A root that counts as unchanged drops its whole tree from the work list; under a changed
      // root each node is still judged by itself.
      if (!takeAll && IsObjectDuplicated(root))
        continue;
      Drawcompare::Object::Interate(root, [&](Drawcompare::Object* node) {
        if (takeAll || !IsObjectDuplicated(node))
          work.push_back(node);
      });
    }
    if (!host->IsAborted()) {
      host->ProgressorBeginNestedObject(static_cast<int>(work.size()));
      Drawcompare::ContainerMTProcess<Drawcompare::Object*> process(
        work, [&](Drawcompare::Object* node, int worker, int) {
          // Entities from an earlier result go first, otherwise a second run would append to them.
          node->ClearDbData();
          host->ProgressorMeter();
          if (!takeAll && IsObjectDuplicated(node))
            return true;
          ResultChain& chain = *chains[static_cast<size_t>(worker % n)];
          for (Drawcompare::GeData* data : node->GetGeData()) {
            if (!takeAll && IsPrimitiveDuplicated(data, false))
              continue;
            if (host->IsAborted())
              return false;
            // The collector reads the current node and primitive from this context when it
            // records, so DrawCurve has to run between Push and Pop; outside them its entities
            // would have no owner.
            chain.context.Push(node, data);
            data->DrawCurve(chain.collector);
            chain.context.Pop();
          }
          return !host->IsAborted();
        });
      process.Run(n);
      host->ProgressorEndNestedObject();
      // The nodes belong to the two drawings' lists, so the contexts forget them here without
      // deleting them.
      for (auto& chain : chains)
        chain->context.Clear(false);
    }
    if (host->IsAborted())
      break;
  }
  return host->IsAborted() ? kAborted : kDone;
}
