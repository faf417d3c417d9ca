#include "Gi/GiDrawable.h"

#include "Gs/GsModel.h"

OdGiSubEntityTraits::~OdGiSubEntityTraits() = default;
OdGiGeometry::~OdGiGeometry() = default;
OdGiCommonDraw::~OdGiCommonDraw() = default;
OdGiViewport::~OdGiViewport() = default;

void OdGiViewport::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelDensity, bool) const
{
  const double density = pixelsPerUnit();
  pixelDensity.set(density, density);
}

OdResult OdGiDrawable::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }
OdUInt32 OdGiDrawable::setAttributes(OdGiDrawableTraits*) const { return kDrawableNone; }
bool OdGiDrawable::worldDraw(OdGiWorldDraw*) const { return false; }
void OdGiDrawable::viewportDraw(OdGiViewportDraw*) const {}
bool OdGiDrawable::isPersistent() const { return false; }
OdDbObjectId OdGiDrawable::id() const { return OdDbObjectId(); }
void OdGiDrawable::setGsNode(OdGsCache*) {}
OdGsCache* OdGiDrawable::gsNode() const { return nullptr; }

namespace
{
// Traits for a drawing context that keeps none: what is set is forgotten.
class NoTraits : public OdGiSubEntityTraits
{
public:
  void setColor(OdUInt16) override {}
  void setTrueColor(const OdCmEntityColor&) override {}
  void setLayer(const OdDbObjectId&) override {}
  void setLineType(const OdDbObjectId&) override {}
  void setLineTypeScale(double) override {}
  void setLineWeight(OdDb::LineWeight) override {}
  void setFillType(OdGiFillType) override {}
  void setSelectionMarker(OdGsMarker) override {}
  OdUInt16 color() const override { return 7; }
  OdCmEntityColor trueColor() const override
  {
    OdCmEntityColor c;
    c.setColorIndex(7);
    return c;
  }
  OdDbObjectId layer() const override { return OdDbObjectId(); }
  OdDbObjectId lineType() const override { return OdDbObjectId(); }
  double lineTypeScale() const override { return 1.0; }
  OdDb::LineWeight lineWeight() const override { return OdDb::kLnWtByLwDefault; }
  OdGiFillType fillType() const override { return kOdGiFillNever; }
  OdGsMarker selectionMarker() const override { return -1; }
};
} // namespace

OdGiSubEntityTraits& OdGiCommonDraw::subEntityTraits()
{
  thread_local NoTraits traits;
  return traits;
}

OdGiContext* OdGiCommonDraw::context() const { return nullptr; }

// A geometry that draws only polylines leaves the rest out.
void OdGiGeometry::polygon(OdInt32 count, const OdGePoint3d* points) { polyline(count, points, true); }
void OdGiGeometry::circle(const OdGePoint3d&, double, const OdGeVector3d&) {}
void OdGiGeometry::circle(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) {}
void OdGiGeometry::circularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                               OdGiArcType)
{}
void OdGiGeometry::circularArc(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType) {}
void OdGiGeometry::ellipArc(const OdGeEllipArc3d&, OdGiArcType) {}
void OdGiGeometry::nurbs(const OdGeNurbCurve3d&) {}
void OdGiGeometry::text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
                        const OdString&)
{}
void OdGiGeometry::text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*, OdInt32,
                        bool, const OdGiTextStyle*)
{}
void OdGiGeometry::shell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*) {}
void OdGiGeometry::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                         const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                         const OdGiVertexData*)
{
  shell(numVertices, vertexList, faceListSize, faceList);
}
void OdGiGeometry::mesh(OdInt32, OdInt32, const OdGePoint3d*) {}
void OdGiGeometry::xline(const OdGePoint3d&, const OdGePoint3d&) {}
void OdGiGeometry::ray(const OdGePoint3d&, const OdGePoint3d&) {}
void OdGiGeometry::worldLine(const OdGePoint3d points[2]) { polyline(2, points); }
void OdGiGeometry::rasterImageDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                                 const OdGiRasterImage*)
{}
void OdGiGeometry::pushModelTransform(const OdGeMatrix3d&) {}
void OdGiGeometry::popModelTransform() {}
OdGeMatrix3d OdGiGeometry::getModelToWorldTransform() const { return OdGeMatrix3d::kIdentity; }
void OdGiGeometry::draw(const OdGiDrawable*) {}

OdGsModel::~OdGsModel() = default;
void OdGsModel::onAdded(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::onModified(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::onErased(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::invalidate(InvalidationHint) {}

// A model that keeps no display flags and draws nothing ahead of time.
void OdGsModel::setEntityFlags(const OdGiDrawable*, OdUInt32, OdUInt32) {}
void OdGsModel::setSubentityFlags(const OdDbFullSubentPath&, OdUInt32, OdUInt32) {}
void OdGsModel::flushGraphics(OdDbDatabase*, const OdGiDrawable*) {}
bool OdGsCache::extents(const OdGsView*, OdGeExtents3d&) const { return false; }
bool OdGsCache::isEmpty() const { return false; }
