#pragma once

// Drawing curves to modeller edges and wires, and closed wires to regions: the conversions the
// modeller's region, offset and intersection operations share.

#include <list>
#include <vector>

#include "DbCurve.h"
#include "DbModelerGeometry.h"
#include "OdResult.h"

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class OdDbEntity;
class OdGeCurve3d;

namespace DD_SpatialAux
{
// The modeller edges of one curve (lines, arcs, circles; a lightweight polyline gives one edge
// per segment). The bridge's failures pass to the caller.
bool curveToEdge(OdSmartPtr<OdDbCurve> curve, ENTITY_LIST& edges);
// A new drawing curve for the edge.
bool edgeToCurve(EDGE* edge, OdSmartPtr<OdDbCurve>& curve);
// Appends the edges of every curve; a curve that gives none is skipped. 0, or the code of the
// failure that stopped it.
OdResult makeEDGES(const std::vector<OdSmartPtr<OdDbCurve>>& curves, ENTITY_LIST& edges);
// One wire from a chain of edges (more than 1000 become one spline first).
OdResult makeWire2(ENTITY_LIST& edges, BODY*& wire);
// Every wire the edges form.
OdResult makeWires2(ENTITY_LIST& edges, ENTITY_LIST& wires);
OdResult createRegionFromLoops(OdSmartPtr<OdDbRegion>& region, ENTITY_LIST& outer,
                               std::list<ENTITY_LIST>& holes);
OdResult createRegionFromEdges2(OdSmartPtr<OdDbRegion>& region, ENTITY_LIST& edges);
// A wire body of the curve (the bridge's, or one of a lightweight polyline's segments); null
// when the curve gives none.
BODY* curveToWire(const OdSmartPtr<OdDbCurve>& curve);
// A drawing curve of a Ge curve: the SDK's, or a spline of a NURBS curve; null when none.
OdSmartPtr<OdDbCurve> dbCurveOf(const OdGeCurve3d& curve);
// Deletes the bodies of the list's entities (made only for a query).
void deleteEntityList(ENTITY_LIST& list);
// The entity's body: asked of the bridge, then by the entity's kind.
BODY* entityBody(const OdDbEntity* entity);
} // namespace DD_SpatialAux
