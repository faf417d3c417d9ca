/*
 * Gives the drawing interfaces their default behaviour and implements the window that decides what
 * is worth drawing. The window maps world boxes to device pixels, tests them against the picture
 * and its margin, and keeps both a map of claimed pixels and a budget of marks. That map and
 * budget change inside const methods, so a const window still carries state from one call to the
 * next. The other defaults mostly do nothing or report nothing, so a derived class overrides just
 * what it supports.
 */
#include "Gi/GiDrawable.h"

#include <algorithm>
#include <cmath>

#include "Gs/GsModel.h"

OdGiSubEntityTraits::~OdGiSubEntityTraits() = default;
OdGiGeometry::~OdGiGeometry() = default;
OdGiCommonDraw::~OdGiCommonDraw() = default;
OdGiViewport::~OdGiViewport() = default;

// Negative sizes and margins are raised to zero, so the tests below never work with an inside-out
// window.
OdGiDrawWindow::OdGiDrawWindow(const OdGeMatrix3d& worldToDevice, double width, double height, double margin)
  : m_toDevice(worldToDevice), m_width(std::max(width, 0.0)), m_height(std::max(height, 0.0)),
    m_margin(std::max(margin, 0.0))
{}

OdGeExtents3d OdGiDrawWindow::deviceBox(const OdGeExtents3d& worldBox) const
{
  return deviceBox(worldBox, OdGeMatrix3d::kIdentity);
}

OdGeExtents3d OdGiDrawWindow::deviceBox(const OdGeExtents3d& box, const OdGeMatrix3d& modelToWorld) const
{
  OdGeExtents3d device;
  // An invalid box comes back as fresh extents with no point added, which sees() then turns down.
  if (!box.isValidExtents())
    return device;
  // The model transform acts first, then the world-to-device one.
  const OdGeMatrix3d through = m_toDevice * modelToWorld;
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The bits of k pick the corner: k = 5 takes high x, low y and high z. All eight are needed
  // because a rotation can make any of them the outermost.
  for (int k = 0; k < 8; ++k)
    device.addPoint(through * OdGePoint3d(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
  return device;
}

// True for the first claim of a pixel and false for later ones, so things that fall on the same
// pixel can be drawn once.
bool OdGiDrawWindow::claimPixel(const OdGePoint3d& at) const
{
  // The margin is added so that pixels left of or above the picture get indexes from 0. With width
  // 100 and margin 2 there are 105 columns: x = -2 is column 0 and x = 102 is column 104.
  const double x = std::floor(at.x + m_margin), y = std::floor(at.y + m_margin);
  const double across = std::ceil(m_width + 2.0 * m_margin) + 1.0,
               down = std::ceil(m_height + 2.0 * m_margin) + 1.0;
  // A picture too large to keep a bit a pixel spends its marks from the bound instead.
  if (!(x >= 0.0 && y >= 0.0 && x < across && y < down) || across * down > 1e8)
    return spend();
  // The map is made at the first claim, so a window that is never asked needs no memory for it.
  if (m_marked.empty())
    m_marked.assign(static_cast<size_t>(across * down), false);
  // Pixels lie row by row: with 105 columns, column 4 of row 2 is index 214.
  const size_t index = static_cast<size_t>(y * across + x);
  if (m_marked[index])
    return false;
  m_marked[index] = true;
  return true;
}

bool OdGiDrawWindow::sees(const OdGeExtents3d& worldBox) const
{
  const OdGeExtents3d box = deviceBox(worldBox);
  if (!box.isValidExtents())
    return false;
  // Boxes that just touch the margin count as seen. Depth is not tested.
  return box.maxPoint().x >= -m_margin && box.minPoint().x <= m_width + m_margin &&
         box.maxPoint().y >= -m_margin && box.minPoint().y <= m_height + m_margin;
}

bool OdGiDrawWindow::covers(const OdGiDrawWindow& other) const
{
  // The other's pixels in this one's; a turn of the view out of its plane is never covered.
  const OdGeMatrix3d between = m_toDevice * other.m_toDevice.inverse();
  const double tolerance = 1e-9;
  // These two entries say how much the other view's depth moves x and y here. Unless both are
  // about zero, a point's place depends on its depth, and comparing flat windows says nothing.
  if (std::fabs(between(0, 2)) > tolerance || std::fabs(between(1, 2)) > tolerance)
    return false;
  // Four corners are enough, since a window that holds them holds everything between them. Only
  // this window's margin counts: at 100 by 100 with margin 10, an equal view shifted by 10 pixels
  // is covered and one shifted by 11 is not.
  for (int k = 0; k < 4; ++k) {
    const OdGePoint3d p =
      between * OdGePoint3d(k & 1 ? other.m_width : 0.0, k & 2 ? other.m_height : 0.0, 0.0);
    if (!(p.x >= -m_margin && p.x <= m_width + m_margin && p.y >= -m_margin && p.y <= m_height + m_margin))
      return false;
  }
  return true;
}

// Takes count marks from the budget, all or none. A request that is too large also uses up the
// rest: with 5 left, asking for 8 leaves 0 and sets m_cut, so a later request for 1 fails too.
bool OdGiDrawWindow::spend(long long count) const
{
  if (m_left < count) {
    m_left = 0;
    m_cut = true;
    return false;
  }
  m_left -= count;
  return true;
}

void OdGiViewport::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelDensity, bool) const
{
  // One density serves both axes and every point, so the point passed in is ignored.
  const double density = pixelsPerUnit();
  pixelDensity.set(density, density);
}

OdResult OdGiDrawable::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }
OdUInt32 OdGiDrawable::setAttributes(OdGiDrawableTraits*) const { return kDrawableNone; }
// False sends the vectorizer on to viewportDraw, so a drawable that overrides only that one still
// gets drawn.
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
  // The getters give fixed defaults whatever was set before, so code can't set a trait here and
  // read it back.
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
  // One object per thread is enough because it holds no state. The reference must not outlive the
  // thread that asked for it.
  thread_local NoTraits traits;
  return traits;
}

OdGiContext* OdGiCommonDraw::context() const { return nullptr; }

// A geometry that draws only polylines leaves the rest out.
void OdGiGeometry::polygon(OdInt32 count, const OdGePoint3d* points) { polyline(count, points, true); }
// Shapes without a polyline fallback are silently left out, with no error for the caller.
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
  // Falls back to the plain shell, so a class that overrides only that one still gets the faces,
  // without the edge, face and vertex data.
  shell(numVertices, vertexList, faceListSize, faceList);
}
void OdGiGeometry::mesh(OdInt32, OdInt32, const OdGePoint3d*) {}
void OdGiGeometry::xline(const OdGePoint3d&, const OdGePoint3d&) {}
void OdGiGeometry::ray(const OdGePoint3d&, const OdGePoint3d&) {}
// Correct as a plain polyline because this base ignores pushed transforms: model and world
// coordinates are the same here. A class that applies transforms has to override this as well.
void OdGiGeometry::worldLine(const OdGePoint3d points[2]) { polyline(2, points); }
void OdGiGeometry::rasterImageDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                                 const OdGiRasterImage*)
{}
// Push, pop and the identity below belong together; overriding one without the others would make
// the reported transform wrong.
void OdGiGeometry::pushModelTransform(const OdGeMatrix3d&) {}
void OdGiGeometry::popModelTransform() {}
OdGeMatrix3d OdGiGeometry::getModelToWorldTransform() const { return OdGeMatrix3d::kIdentity; }
void OdGiGeometry::draw(const OdGiDrawable*) {}

OdGsModel::~OdGsModel() = default;
// Change notices are ignored by default; a model that caches anything has to override them to drop
// what is out of date.
void OdGsModel::onAdded(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::onModified(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::onErased(OdGiDrawable*, OdGiDrawable*) {}
void OdGsModel::invalidate(InvalidationHint) {}

// A model that keeps no display flags and draws nothing ahead of time.
void OdGsModel::setEntityFlags(const OdGiDrawable*, OdUInt32, OdUInt32) {}
void OdGsModel::setSubentityFlags(const OdDbFullSubentPath&, OdUInt32, OdUInt32) {}
void OdGsModel::flushGraphics(OdDbDatabase*, const OdGiDrawable*) {}
// False means that no extents are known, and the box passed in is left untouched.
bool OdGsCache::extents(const OdGsView*, OdGeExtents3d&) const { return false; }
// Answers false so that a cache that can't tell isn't taken for an empty one.
bool OdGsCache::isEmpty() const { return false; }
