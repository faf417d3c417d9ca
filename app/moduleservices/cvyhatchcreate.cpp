// The automation helper's hatch creation: from closed objects, internal points or temporary
// boundary objects, into one hatch or one hatch per separate area, refused when too dense.
#include <QCoreApplication>

#include <limits>

#include "EdExceptions.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvysystemservices.h"
#include "moduleservices/cvyvlapihelperimpl.h"

namespace
{
// a holds b: in X, Y and Z, within the global equal-point tolerance.
bool holds(const OdGeExtents3d& a, const OdGeExtents3d& b)
{
  const double t = OdGeContext::gTol.equalPoint();
  // Equal boxes hold each other, so the order in which a caller tests both ways matters.
  for (int i = 0; i < 3; ++i)
    if (!(a.minPoint()[i] <= b.minPoint()[i] + t && a.maxPoint()[i] >= b.maxPoint()[i] - t))
      return false;
  return true;
}

int hatchBoundVariable(OdDbDatabase* db)
{
  // Answers 1 when the variable is missing, has another type or can't be read; createHatch turns
  // other values into region boundaries.
  try {
    OdResBufPtr rb = db->getSysVar(OdString(L"HPBOUND"));
    return rb.isNull() || rb->restype() != OdResBuf::kRtInt16 ? 1 : rb->getInt16();
  } catch (const OdError&) {
    return 1;
  }
}

OdUInt64 densityLimit(OdDbDatabase* db)
{
  // Without a host the limit is one million lines.
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  return host ? host->getMAXHATCHDENSITY() : 1000000u;
}
} // namespace

// Measures a loop by the first thing it has: its outline entity, its edges if the caller wants
// them, or its first object. Grouping in createHatch leaves the edges out, AppendLoops takes them
// in. A loop with none of these gives an empty box.
OdGeExtents3d CVyVLAPIHelperImpl::loopExtents(const VLAPI_HatchLoop& loop, bool withEdges) const
{
  OdGeExtents3d box;
  if (!loop.entity.isNull()) {
    loop.entity->getGeomExtents(box);
    return box;
  }
  if (withEdges && !loop.edges.empty()) {
    const OdGeExtents2d flat = calculateExtents(loop.edges);
    return OdGeExtents3d(OdGePoint3d(flat.minPoint().x, flat.minPoint().y, 0.0),
                         OdGePoint3d(flat.maxPoint().x, flat.maxPoint().y, 0.0));
  }
  if (!loop.objectIds.empty())
    if (OdDbEntityPtr first = OdDbEntity::cast(loop.objectIds[0].openObject()))
      first->getGeomExtents(box);
  return box;
}

// Each id starts as a loop of its own; open curves are joined up later by createValidLoops.
OdSmartPtr<OdDbHatch>
CVyVLAPIHelperImpl::CreateHatchByEntities(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                          OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                          const QString& pattern, double angle, double scale, bool* created)
{
  return createHatchFrom(HatchInput::Entities, document, owner, ids, {}, dontAppend, pattern, angle, scale,
                         created);
}

OdSmartPtr<OdDbHatch> CVyVLAPIHelperImpl::CreateHatchByInternalPoints(
  CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner, const QList<OdGePoint3d>& points,
  const bool& dontAppend, const QString& pattern, double angle, double scale, bool* created)
{
  return createHatchFrom(HatchInput::InternalPoints, document, owner, {}, points, dontAppend, pattern, angle,
                         scale, created);
}

// The ids are temporary: their objects are erased once the hatch has taken them over, as
// createHatchFrom turns keepBoundaryObjects off for this input.
OdSmartPtr<OdDbHatch>
CVyVLAPIHelperImpl::CreateHatchByBoundary(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                          OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                          const QString& pattern, double angle, double scale, bool* created)
{
  return createHatchFrom(HatchInput::Boundary, document, owner, ids, {}, dontAppend, pattern, angle, scale,
                         created);
}

// Common path of the three entry points: reset the members, read the settings, build the plane,
// collect the loops, then hand over to createHatch. The hatch object is returned even after a
// failure, so callers learn the outcome through created.
OdSmartPtr<OdDbHatch> CVyVLAPIHelperImpl::createHatchFrom(HatchInput input, CVyDocument* document,
                                                          OdSmartPtr<OdDbBlockTableRecord> owner,
                                                          const OdArray<OdDbObjectId>& ids,
                                                          const QList<OdGePoint3d>& points, bool dontAppend,
                                                          const QString& pattern, double angle, double scale,
                                                          bool* created)
{
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  bool ok = false;
  if (database) {
    // Ids of an earlier call that never reached its loops must not erase this call's objects.
    m_temporaryBoundaryIds.clear();
    try {
      ok = true;
      m_dontAppendToBlock = dontAppend;
      m_hatchLoops.clear();
      m_boundaryData.clear();
      m_hatchEdges.clear();
      // Filled before the override below, so that the override has the last word.
      m_hatchSettings.Fill(database);
      if (input == HatchInput::Boundary)
        m_hatchSettings.keepBoundaryObjects = false;

      OdGePoint3d origin;
      OdGeVector3d xAxis = OdGeVector3d::kXAxis, yAxis = OdGeVector3d::kYAxis;
      if (auto* manager = dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()))
        manager->GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
      // The working plane defaults to the world XY plane. The inverse matrix brings world points
      // into it: with the origin at (10, 0, 0) and world axes, (12, 3, 0) becomes (2, 3, 0).
      const OdGeVector3d normal = xAxis.crossProduct(yAxis).normal();
      OdGeMatrix3d planeToWorld;
      planeToWorld.setCoordSystem(origin, xAxis, yAxis, normal);
      m_worldToHatchPlane = planeToWorld.inverse();

      switch (input) {
      case HatchInput::Entities:
        for (const OdDbObjectId& id : ids) {
          VLAPI_HatchLoop loop;
          loop.objectIds.push_back(id);
          loop.loopType = 1;
          m_hatchLoops.push_back(loop);
        }
        break;
      case HatchInput::Boundary:
        for (const OdDbObjectId& id : ids) {
          // Remembered so that AppendLoop can tell which objects to erase.
          m_temporaryBoundaryIds.push_back(id);
          VLAPI_HatchLoop loop;
          loop.objectIds.push_back(id);
          m_hatchLoops.push_back(loop);
        }
        break;
      case HatchInput::InternalPoints:
        // A point without a boundary, or with one found before, leaves only its message.
        for (const OdGePoint3d& point : points)
          calculateBoundaries(document, point, m_hatchSettings.boundarySet, planeToWorld,
                              m_hatchSettings.boundaryDetectionFlag, m_boundaryData, m_hatchLoops);
        break;
      }
      if (!setHatchPatternSettings(database, pattern, angle, scale))
        ok = false;
      else if (!createHatch(owner, document, normal, hatch))
        ok = false;
    } catch (const OdEdCancel&) {
      // Stopped by the user while the boundary was searched: the command ends on it, saying so
      // as a prompt cancelled says it.
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(L"*Cancel*"));
      // Leaves before created is written. This handler stands ahead of the one for OdError, the
      // base class, which would swallow the cancel as a plain failure.
      throw;
    } catch (const OdError&) {
      ok = false;
    }
  }
  if (created)
    *created = ok;
  return hatch;
}

// Filters the loops, then makes one hatch or one per group and checks the line count. False means
// that no new hatch stays in the drawing: the early exits come before the first append, and refuse
// erases what was appended.
bool CVyVLAPIHelperImpl::createHatch(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                                     const OdGeVector3d& normal, OdSmartPtr<OdDbHatch> hatch)
{
  CVyDatabase* database = document.isNull() ? nullptr : document->GetVyDatabase();
  OdDbDatabase* db = database;
  if (!db || hatch.isNull())
    return false;
  // A hatch that is to reach the drawing needs a block to go to.
  if (!m_dontAppendToBlock && owner.isNull())
    return false;
  const bool solid = hatch->patternName().iCompare(L"SOLID") == 0;
  m_hatchLoops = createValidLoops(m_hatchLoops, solid);
  if (m_hatchLoops.empty())
    return false;
  m_hatchSettings.boundaryAsRegion = hatchBoundVariable(db) != 1;
  OdArray<OdDbObjectId> appended;

  // Defaults go first so that the pattern and settings override them. The id is recorded on
  // appending because refuse needs it.
  auto prepare = [&](const OdDbHatchPtr& h) {
    h->setDatabaseDefaults(db);
    ApplyHatchPattern(document, h);
    h->setHatchStyle(static_cast<OdDbHatch::HatchStyle>(m_hatchSettings.hatchStyle));
    h->setAssociative(m_hatchSettings.associative != 0);
    h->setOriginPoint(db->getHPORIGIN());
    h->setNormal(normal);
    if (!m_dontAppendToBlock)
      appended.push_back(owner->appendOdDbEntity(h));
  };
  const OdUInt64 limit = densityLimit(db);
  OdUInt64 total = 0;
  auto passes = [&](const OdDbHatchPtr& h) {
    // Gives an associative hatch a seed point when its loops brought none.
    if (h->associative() && h->numSeedPoints() == 0)
      h->appendSeedPoint(OdGePoint2d(0.0, 0.0));
    // The line count says nothing about a solid fill, so it is let through uncounted.
    if (h->isSolidFill())
      return true;
    const OdUInt64 lines = h->numHatchLines();
    // The sum stops at the largest value instead of wrapping round to a small one. It runs over
    // all hatches of the call: with a limit of 1000000, three of 400000 lines reach 1200000 and
    // the third is refused.
    total = lines > std::numeric_limits<OdUInt64>::max() - total ? std::numeric_limits<OdUInt64>::max()
                                                                 : total + lines;
    return lines != 0 && total <= limit;
  };
  auto refuse = [&]() {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(
        QCoreApplication::translate("CVyCommandHatch", "Hatch spacing too dense, or dash size too small.")));
    // Takes back earlier hatches of the same call too, so the result is complete or absent. With
    // m_dontAppendToBlock set the list is empty and the message is all that happens.
    for (const OdDbObjectId& id : appended)
      if (OdDbObjectPtr made = id.openObject(OdDb::kForWrite))
        made->erase(true);
    return false;
  };

  if (m_hatchSettings.separateHatches == 0) {
    prepare(hatch);
    // Zero from AppendLoops means the loops were gone through; the density is judged after that,
    // since the lines depend on them.
    if (AppendLoops(owner, document, hatch, m_hatchLoops) == 0 && !passes(hatch))
      return refuse();
    m_hatchLoops.clear();
    return true;
  }

  // One group of loops a separate area: a loop with the loops that hold it or that it holds
  // (derived loops by their internal point).
  std::vector<std::vector<VLAPI_HatchLoop>> groups;
  std::vector<VLAPI_HatchLoop> rest = m_hatchLoops;
  // Takes the first loop left and pulls out of the rest those that belong to it. The list shrinks
  // by at least one on each round, so the search ends.
  while (!rest.empty()) {
    const VLAPI_HatchLoop first = rest.front();
    rest.erase(rest.begin());
    const OdGeExtents3d firstBox = loopExtents(first, false);
    std::vector<VLAPI_HatchLoop> group;
    for (auto it = rest.begin(); it != rest.end();) {
      bool belongs;
      // Loops from one internal point share its seed, as createPolylines copies the same seed into
      // each.
      if ((first.loopType & 4) && (it->loopType & 4)) {
        belongs = it->seedPoint.isEqualTo(first.seedPoint);
      } else {
        const OdGeExtents3d box = loopExtents(*it, false);
        belongs = holds(box, firstBox) || holds(firstBox, box);
      }
      if (belongs) {
        group.push_back(*it);
        it = rest.erase(it);
      } else {
        ++it;
      }
    }
    group.push_back(first);
    groups.push_back(group);
  }
  if (m_dontAppendToBlock) {
    // The one hatch returned is all the caller gets: several separate hatches that would reach
    // nobody make the call fail instead.
    if (groups.size() > 1)
      return false;
    prepare(hatch);
    if (AppendLoops(owner, document, hatch, groups.front()) == 0 && !passes(hatch))
      return refuse();
    m_hatchLoops.clear();
    return true;
  }
  // Each group gets its own new hatch, while the line total carries on from one to the next.
  for (const std::vector<VLAPI_HatchLoop>& group : groups) {
    OdDbHatchPtr separate = OdDbHatch::createObject();
    prepare(separate);
    if (AppendLoops(owner, document, separate, group) == 0 && !passes(separate))
      return refuse();
  }
  m_hatchLoops.clear();
  return true;
}
