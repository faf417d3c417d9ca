#pragma once

#include <vector>

#include "CmColor.h"
#include "DbModelerGeometry.h"
#include "DbSubentPath.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "RxObject.h"

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class OdGeCurve3d;
class OdModelerGeometryCreator;

// The slot content of a solid, region or surface: one modeller body, owned and deleted with it.
// Bodies are values: nothing changes a body once an entity holds it.
class ODSDK_EXPORT OdModelerBody : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdModelerBody);

public:
  OdModelerBody();
  ~OdModelerBody() override;
  // Takes the body over; a null body makes an empty holder.
  static OdSmartPtr<OdModelerBody> wrap(BODY* body);
  BODY* body() const { return m_body; }

private:
  BODY* m_body = nullptr;
};

// The modeller as the solid modelling module reaches it: drawing curves to edges and wires, the
// bodies of solids, regions and surfaces, ray tests and colour attributes. Edges and wire bodies
// it hands out belong to the caller (api_del_entity of their owner_body); bodies read from an
// entity stay the entity's.
class ODSDK_EXPORT CVyModelerExtension
{
public:
  virtual ~CVyModelerExtension();

  // Lines, arcs and circles become edges appended in curve order; 0 on success, else the first
  // curve that failed stops the conversion (the edges made before it stay in the list).
  virtual int convertCurvesToEdges(const OdArray<OdRxObjectPtr>& curves, ENTITY_LIST& edges,
                                   OdRxObjectPtr& out);
  virtual int convertCurveToEntity(const OdRxObjectPtr& curve, ENTITY*& out, int reserved);
  virtual int convertCurveToWire(const OdRxObjectPtr& curve, BODY*& out);
  // Bodies keep world coordinates: no transform to apply.
  virtual bool getBodyTransform(BODY* body, OdGeMatrix3d& xfm);
  virtual int convertEdgeToCurve(EDGE* edge, OdGeCurve3d*& out);
  virtual void prepareConversion();
  virtual bool hasModelerGeometry(const OdDbEntityPtr& entity);
  virtual BODY* getEntityBody(const OdDbEntityPtr& entity);
  virtual int getRegionWires(const OdDbRegionPtr& region, std::vector<BODY*>& outer,
                             std::vector<std::vector<BODY*>>& inner);
  // The region takes the list's one sheet body over.
  virtual int setRegionBody(ENTITY_LIST& bodies, int kind, OdDbRegionPtr& region);
  virtual BODY* getRegionBody(const OdDbRegionPtr& region);
  virtual BODY* getSurfaceBody(const OdDbSurfacePtr& surface);
  virtual BODY* getSolidBody(const OdDb3dSolidPtr& solid);
  // The faces the ray meets, nearest first (face subentities numbered from 1 in body order).
  virtual int rayTest(const OdDbEntityPtr& entity, const OdGePoint3d& origin, const OdGeVector3d& direction,
                      OdArray<OdDbSubentId>& hits, OdArray<double>& params, double radius);
  virtual bool getEntityColor(ENTITY* entity, OdCmColor& color);
  virtual void setEntityColor(ENTITY* entity, const OdCmColor& color);
  virtual void removeEntityColor(ENTITY* entity);
};

ODSDK_EXPORT CVyModelerExtension* GetVyModelerExtension();

// The geometry creator service of the modeller behind this bridge (ModelerGeometryCreator.h):
// regions of closed lines, arcs, circles and polylines, extrusions of straight-edged profiles
// and their holes, and moves of the bodies. The program installs it when it loads its modeller.
ODSDK_EXPORT OdModelerGeometryCreator* GetVyModelerGeometryCreator();
