// The matching stage: every primitive of one drawing goes into a spatial index, and the
// primitives of the other look up candidates there in parallel; the first equal, unpaired
// candidate becomes the counterpart. It also finds the extents of what stayed unpaired and makes
// the working drawing of the traits calculators.
#include <vector>

#include "Si/SiSpatialIndex.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
using Drawcompare::GeData;
using Drawcompare::Object;
using Drawcompare::SiBase;

std::list<Object*> flatten(const std::list<Object*>& roots)
{
  std::list<Object*> nodes;
  for (Object* root : roots)
    Object::Interate(root, [&nodes](Object* node) { nodes.push_back(node); });
  return nodes;
}

bool hasValidBox(const std::list<Object*>& nodes)
{
  for (Object* node : nodes)
    for (GeData* data : node->GetGeData()) {
      data->CalculateExtents();
      if (SiBase::IsValid(data->m_extents))
        return true;
    }
  return false;
}

// The boxes of the primitives of both drawings, unpaired only or all; stops at an abort.
OdGeExtents3d boxesOf(const std::list<Object*>* lists[2], bool unpairedOnly, CVyExternalImplementation* host)
{
  OdGeExtents3d result = SiBase::Empty();
  for (int d = 0; d < 2; ++d)
    for (Object* root : *lists[d]) {
      if (host->IsAborted())
        break;
      Object::Interate(root, [&](Object* node) {
        for (GeData* data : node->GetGeData()) {
          if (host->IsAborted())
            return;
          if (unpairedOnly && data->GetPair())
            continue;
          data->CalculateExtents();
          SiBase::Merge(result, data->m_extents);
        }
      });
    }
  return result;
}
} // namespace

int CDrawcompareProcessor::Compare()
{
  if (comparisonValid)
    return kDone;
  CVyExternalImplementation* host = Host();
  const int workers = Drawcompare::GetMaxThreadCount();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Comparing...")));
  std::list<Object*> current = flatten(currentObjects);
  std::list<Object*> reference = flatten(referenceObjects);
  if (host->IsAborted())
    return kAborted;
  std::list<Object*>* indexed = nullptr;
  std::list<Object*>* querying = nullptr;
  if (hasValidBox(current)) {
    indexed = &current;
    querying = &reference;
  } else if (hasValidBox(reference)) {
    indexed = &reference;
    querying = &current;
  } else {
    return kDone;
  }

  host->ProgressorSetInterval(16, 24);
  host->ProgressorBeginNestedObject(static_cast<int>(indexed->size()));
  OdSiSpatialIndexPtr index = OdSiSpatialIndex::createObject(false, 0, 10000, 20, 1e-10);
  for (Object* node : *indexed) {
    host->ProgressorMeter();
    for (GeData* data : node->GetGeData())
      index->insert(data);
  }
  host->ProgressorEndNestedObject();
  if (host->IsAborted())
    return kAborted;

  host->ProgressorSetInterval(24, 70);
  host->ProgressorBeginNestedObject(static_cast<int>(querying->size()));
  Drawcompare::ContainerMTProcess<Object*> work(*querying, [&](Object* node, int, int) {
    host->ProgressorMeter();
    for (GeData* data : node->GetGeData()) {
      // Each query node is this worker's alone: its boxes are computed here, before the query.
      data->CalculateExtents();
      index->query(*data, *data);
      if (host->IsAborted())
        return false;
    }
    return !host->IsAborted();
  });
  work.Run(workers);
  host->ProgressorEndNestedObject();

  const std::list<Object*>* lists[2] = {&currentObjects, &referenceObjects};
  OdGeExtents3d difference = boxesOf(lists, true, host);
  if (SiBase::IsValid(difference) &&
      difference.minPoint().isEqualTo(difference.maxPoint(), OdGeContext::gTol)) {
    // All that differs lies in one point: give it a box that can be seen.
    const OdGeExtents3d total = boxesOf(lists, false, host);
    double margin = 1.0;
    if (SiBase::IsValid(total) && !total.minPoint().isEqualTo(total.maxPoint(), OdGeContext::gTol))
      margin = 0.2 * total.minPoint().distanceTo(total.maxPoint());
    const OdGeVector3d widen(margin, margin, 0.0);
    difference.set(difference.minPoint() - widen, difference.maxPoint() + widen);
  }
  differenceExtents = difference;
  index.release();

  traitsDatabase = host->createDatabase();
  currentTraits->OnTraitsDatabaseCreated(traitsDatabase.get());
  referenceTraits->OnTraitsDatabaseCreated(traitsDatabase.get());
  InitDatabase(traitsDatabase);
  return host->IsAborted() ? kAborted : kDone;
}
