#pragma once

#include "DbEntity.h"
#include "Ge/GePlane.h"
#include "OdArray.h"

class OdDbCurve;

// What a sweep does with its profile and path.
class ODSDK_EXPORT OdDbSweepOptions
{
public:
  enum AlignOption
  {
    kNoAlignment = 0,
    kAlignSweepEntityToPath = 1,
    kTranslateSweepEntityToPath = 2,
    kTranslatePathToSweepEntity = 3
  };
  double draftAngle() const { return m_draftAngle; }
  void setDraftAngle(double angle) { m_draftAngle = angle; }
  AlignOption align() const { return m_align; }
  void setAlign(AlignOption align) { m_align = align; }
  bool alignStart() const { return m_alignStart; }
  void setAlignStart(bool start) { m_alignStart = start; }

private:
  double m_draftAngle = 0.0;
  AlignOption m_align = kNoAlignment;
  bool m_alignStart = false;
};

// What a loft does between its cross sections.
class ODSDK_EXPORT OdDbLoftOptions
{
public:
  enum NormalOption
  {
    kNoNormal = 0,
    kFirstNormal = 1,
    kLastNormal = 2,
    kEndsNormal = 3,
    kAllNormal = 4,
    kUseDraftAngles = 5
  };
  double draftStart() const { return m_draftStart; }
  void setDraftStart(double v) { m_draftStart = v; }
  double draftEnd() const { return m_draftEnd; }
  void setDraftEnd(double v) { m_draftEnd = v; }
  double draftStartMag() const { return m_draftStartMag; }
  void setDraftStartMag(double v) { m_draftStartMag = v; }
  double draftEndMag() const { return m_draftEndMag; }
  void setDraftEndMag(double v) { m_draftEndMag = v; }
  bool arcLengthParam() const { return m_arcLength; }
  void setArcLengthParam(bool v) { m_arcLength = v; }
  bool noTwist() const { return m_noTwist; }
  void setNoTwist(bool v) { m_noTwist = v; }
  bool closed() const { return m_closed; }
  void setClosed(bool v) { m_closed = v; }
  bool ruled() const { return m_ruled; }
  void setRuled(bool v) { m_ruled = v; }
  NormalOption normal() const { return m_normal; }
  void setNormal(NormalOption v) { m_normal = v; }

private:
  double m_draftStart = 0.0;
  double m_draftEnd = 0.0;
  double m_draftStartMag = 0.0;
  double m_draftEndMag = 0.0;
  bool m_arcLength = false;
  bool m_noTwist = true;
  bool m_closed = false;
  bool m_ruled = false;
  NormalOption m_normal = kNoNormal;
};

class ODSDK_EXPORT OdDbRevolveOptions
{
public:
  double draftAngle() const { return m_draftAngle; }
  void setDraftAngle(double angle) { m_draftAngle = angle; }
  double twistAngle() const { return m_twistAngle; }
  void setTwistAngle(double angle) { m_twistAngle = angle; }
  bool closeToAxis() const { return m_closeToAxis; }
  void setCloseToAxis(bool close) { m_closeToAxis = close; }

private:
  double m_draftAngle = 0.0;
  double m_twistAngle = 0.0;
  bool m_closeToAxis = false;
};

// An entity whose shape is a body of the installed modeller (ModelerGeometryCreator.h). Without
// a modeller no body is ever made: every operation that needs one answers eNotApplicable. Filed
// with its body in the modeller's own text (groups 1, continued in 3).
class ODSDK_EXPORT OdDbModelerGeometry : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbModelerGeometry);

public:
  OdDbModelerGeometry();
  bool isNull() const { return m_body.isNull(); }
  OdRxObjectPtr body() const { return m_body; }
  void setBody(const OdRxObjectPtr& body);

  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdRxObjectPtr clone() const override;
  // Drawn by the body's edges.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;

protected:
  OdRxObjectPtr m_body;
  // The body's text as read, kept while no modeller could make the body of it, so that saving
  // again loses nothing.
  OdArray<OdString> m_bodyText;
};

class OdDbSurface;
class OdDbRegion;
using OdDbRegionPtr = OdSmartPtr<OdDbRegion>;

class ODSDK_EXPORT OdDb3dSolid : public OdDbModelerGeometry
{
  ODRX_DECLARE_MEMBERS(OdDb3dSolid);

public:
  OdDb3dSolid();
  virtual OdResult createSweptSolid(OdDbEntity* profile, OdDbEntity* path, const OdDbSweepOptions& options);
  virtual OdResult createLoftedSolid(OdArray<OdDbEntityPtr>& crossSections, OdArray<OdDbEntityPtr>& guides,
                                     OdDbEntity* path, OdDbLoftOptions& options);
  virtual OdResult createExtrudedSolid(OdDbEntity* profile, double height, const OdGeVector3d& direction,
                                       double taperAngle);
  virtual OdResult createRevolvedSolid(OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                       const OdGeVector3d& axisDir, double angle, double startAngle,
                                       const OdDbRevolveOptions& options);
  // The positive half stays in this solid; the negative half comes as a new solid when asked for.
  virtual OdResult getSlice(const OdGePlane& plane, bool getNegHalfToo, OdSmartPtr<OdDb3dSolid>& negHalf);
  virtual OdResult getSlice(OdDbSurface* surface, bool getNegHalfToo, OdSmartPtr<OdDb3dSolid>& negHalf);
  virtual OdResult getSection(const OdGePlane& plane, OdDbRegionPtr& sectionRegion) const;
};

class ODSDK_EXPORT OdDbRegion : public OdDbModelerGeometry
{
  ODRX_DECLARE_MEMBERS(OdDbRegion);

public:
  OdDbRegion();
  // One region for each closed curve of curveSegments that the modeller can fill.
  static OdResult createFromCurves(const OdArray<OdDbEntityPtr>& curveSegments, OdArray<OdDbRegionPtr>& regions);
};

class ODSDK_EXPORT OdDbSurface : public OdDbModelerGeometry
{
  ODRX_DECLARE_MEMBERS(OdDbSurface);

public:
  OdDbSurface();
};

class ODSDK_EXPORT OdDbExtrudedSurface : public OdDbSurface
{
  ODRX_DECLARE_MEMBERS(OdDbExtrudedSurface);

public:
  OdDbExtrudedSurface();
  virtual OdResult createExtrudedSurface(OdDbEntity* profile, double height, const OdGeVector3d& direction,
                                         double taperAngle);
};

class ODSDK_EXPORT OdDbSweptSurface : public OdDbSurface
{
  ODRX_DECLARE_MEMBERS(OdDbSweptSurface);

public:
  OdDbSweptSurface();
  virtual OdResult createSweptSurface(OdDbEntity* profile, OdDbEntity* path, const OdDbSweepOptions& options);
};

class ODSDK_EXPORT OdDbLoftedSurface : public OdDbSurface
{
  ODRX_DECLARE_MEMBERS(OdDbLoftedSurface);

public:
  OdDbLoftedSurface();
  virtual OdResult createLoftedSurface(OdArray<OdDbEntityPtr>& crossSections, OdArray<OdDbEntityPtr>& guides,
                                       OdDbEntity* path, OdDbLoftOptions& options, const void* reserved = nullptr);
};

class ODSDK_EXPORT OdDbRevolvedSurface : public OdDbSurface
{
  ODRX_DECLARE_MEMBERS(OdDbRevolvedSurface);

public:
  OdDbRevolvedSurface();
  virtual OdResult createRevolvedSurface(OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                         const OdGeVector3d& axisDir, double angle, double startAngle,
                                         const OdDbRevolveOptions& options, const void* reserved = nullptr);
};

using OdDbModelerGeometryPtr = OdSmartPtr<OdDbModelerGeometry>;
using OdDb3dSolidPtr = OdSmartPtr<OdDb3dSolid>;
using OdDbSurfacePtr = OdSmartPtr<OdDbSurface>;
using OdDbExtrudedSurfacePtr = OdSmartPtr<OdDbExtrudedSurface>;
using OdDbSweptSurfacePtr = OdSmartPtr<OdDbSweptSurface>;
using OdDbLoftedSurfacePtr = OdSmartPtr<OdDbLoftedSurface>;
using OdDbRevolvedSurfacePtr = OdSmartPtr<OdDbRevolvedSurface>;
