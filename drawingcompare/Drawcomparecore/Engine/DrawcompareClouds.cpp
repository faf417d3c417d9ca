// The revision-cloud stage: an outline around each difference, grown by the margin, and merge
// passes over a spatial index until no pass enlarges an outline. The survivors are the clouds,
// in navigation order (left to right, then bottom to top).
#include <cmath>
#include <mutex>
#include <vector>

#include "Si/SiSpatialIndex.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Model/DrawcompareContour.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
using Drawcompare::Contour;
using Drawcompare::Object;

// Strict order for list sort: two boxes whose minimum corners agree within 1e-10 in x and y count
// as equal, so neither is before the other. The y test is reached when x ties: corners (1, 5) and
// (1, 2) put the second first, while (0, 9) comes before both.
bool navigationBefore(const Contour* a, const Contour* b)
{
  const double dx = a->m_extents.minPoint().x - b->m_extents.minPoint().x;
  if (std::fabs(dx) > 1e-10)
    return dx < 0.0;
  const double dy = a->m_extents.minPoint().y - b->m_extents.minPoint().y;
  return std::fabs(dy) > 1e-10 && dy < 0.0;
}
} // namespace

// The outlines are collected on this thread; the merge passes then run on workers. At an abort the
// outlines made so far are still moved into clouds, so that the discard of this stage finds them
// there.
int CDrawcompareProcessor::CreateCloud()
{
  if (cloudValid)
    return kDone;
  CVyExternalImplementation* host = Host();
  const int workers = Drawcompare::GetMaxThreadCount();
  std::function<bool()> aborted = [host]() { return host->IsAborted(); };
  const bool polygons = options.polygonClouds;
  const double dx = differenceExtents.maxPoint().x - differenceExtents.minPoint().x;
  const double dy = differenceExtents.maxPoint().y - differenceExtents.minPoint().y;
  // The margin counts in thousandths of half the diagonal of the difference box. A box of 3000 by
  // 4000 has the diagonal 5000, so a margin of 20 gives 20 * 5000 / 2000 = 50 drawing units.
  const double offset = Drawcompare::SiBase::IsValid(differenceExtents)
                          ? static_cast<OdUInt32>(options.cloudMargin) * std::sqrt(dx * dx + dy * dy) / 2000.0
                          : 0.0;
  auto fromBox = [polygons](OdGeExtents3d box) -> Contour* {
    if (polygons)
      return new Drawcompare::PolygonContour(Drawcompare::PolygonContour::CreateContour(box));
    return new Contour(box);
  };

  std::list<Contour*> current;
  for (const auto* roots : {&currentObjects, &referenceObjects})
    for (Object* root : *roots) {
      if (host->IsAborted())
        break;
      if (options.explosion == 0 && root->HasDuplicate(true, true, false))
        continue;
      Object::Interate(root, [&](Object* node) {
        if (host->IsAborted())
          return;
        // With explosion 1 or 2 each unpaired node gets one outline around its whole box.
        // Otherwise each primitive with a valid box gets its own, and the root test above has
        // already dropped the wholly paired trees of explosion 0.
        if (options.explosion == 1 || options.explosion == 2) {
          if (node->HasDuplicate(false, false, false))
            return;
          OdGeExtents3d box = node->GetExtents(false);
          if (!Drawcompare::SiBase::IsValid(box))
            return;
          Contour::ApplyOffsetToExtents(box, offset);
          current.push_back(fromBox(box));
          return;
        }
        for (Drawcompare::GeData* data : node->GetGeData()) {
          if (host->IsAborted())
            return;
          data->CalculateExtents();
          if (!Drawcompare::SiBase::IsValid(data->m_extents))
            continue;
          current.push_back(polygons ? new Drawcompare::PolygonContour(data, offset)
                                     : new Contour(data, offset));
        }
      });
    }
  if (host->IsAborted()) {
    clouds.splice(clouds.end(), current);
    return kAborted;
  }
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Revision cloud...")));
  host->ProgressorSetInterval(100, 0);

  // In the first pass every outline looks for neighbours; later passes query only with the
  // outlines the previous pass created.
  std::list<Contour*> query = current;
  auto bySize = [](const Contour* a, const Contour* b) { return a->Size() > b->Size(); };
  bool changed = true;
  while (changed) {
    if (host->IsAborted())
      break;
    changed = false;
    // The index is built anew in each pass, because the pass before has deleted some outlines and
    // added others.
    OdSiSpatialIndexPtr index = OdSiSpatialIndex::createObject(true, 0, 10000, 20, 1e-10);
    for (Contour* c : current)
      index->insert(c);
    if (host->IsAborted()) {
      clouds.splice(clouds.end(), current);
      return kAborted;
    }
    current.sort(bySize); // std::list::sort is a stable merge sort
    query.sort(bySize);
    std::list<Contour*> created;
    std::recursive_mutex createdLock;
    Drawcompare::ContainerMTProcess<Contour*> pass(query, [&](Contour* contour, int, int) {
      if (contour->IsDisabled())
        return !host->IsAborted();
      Contour* grown = nullptr;
      if (polygons) {
        Drawcompare::PolygonContourVisitor visitor(static_cast<Drawcompare::PolygonContour*>(contour),
                                                   aborted);
        index->query(*contour, visitor);
        grown = visitor.CreateNewContour();
      } else {
        Drawcompare::ContourVisitor visitor(contour, aborted);
        index->query(*contour, visitor);
        grown = visitor.CreateNewContour();
      }
      if (grown) {
        // Workers share the list and the flag, so both are changed under the lock. One grown
        // outline is enough to call for another pass.
        std::lock_guard<std::recursive_mutex> guard(createdLock);
        created.push_back(grown);
        changed = true;
      }
      return !host->IsAborted();
    });
    pass.Run(workers);
    // The index was given raw pointers, so it goes before the disabled outlines are deleted below.
    // They cannot be deleted during the pass either, since other workers may still reach them
    // through the index.
    index.release();
    // This copy must be taken before the survivors are appended to created: they have already been
    // queried, and only the new outlines need a look at all the others.
    query = created;
    for (Contour* c : current) {
      if (c->IsDisabled())
        delete c;
      else
        created.push_back(c);
    }
    current.swap(created);
  }
  clouds.splice(clouds.end(), current);
  clouds.sort(navigationBefore);
  cloudExtents = Drawcompare::SiBase::Empty();
  for (const Contour* c : clouds)
    Drawcompare::SiBase::Merge(cloudExtents, c->m_extents);
  return host->IsAborted() ? kAborted : kDone;
}
