/*
 * Turns the traits and primitives that a drawable emits into conveyor calls, with by-layer and
 * by-block values resolved first. A top-level draw clears the stack and transforms, then each
 * drawable gets a level in drawNested, which asks it for its attributes, tests the layer and lets
 * it draw. The trait setters only store a value and mark the resolved traits stale. The next
 * primitive resolves them in entry(), tells the subclass through onTraitsModified and goes through
 * m_xform to the output. When a drawable ends or throws, its level is undone, so the enclosing one
 * carries on with its own traits and transform.
 */
#include "Gi/GiBaseVectorizer.h"

#include <cmath>

#include "DbDatabase.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiTextStyle.h"
#include "OdaDefs.h"

namespace
{
OdCmEntityColor indexColor(OdInt16 index)
{
  OdCmEntityColor c;
  c.setColorIndex(index);
  return c;
}

// The plane's x axis for a direction given in it (or the arbitrary axis for none).
OdGeVector3d inPlane(const OdGeVector3d& direction, const OdGeVector3d& normal)
{
  // Takes off the part along the normal, which is right only for a unit normal. With normal
  // (0,0,1), the direction (3,0,4) becomes (3,0,0) and is returned as (1,0,0).
  OdGeVector3d d = direction - normal * direction.dotProduct(normal);
  if (d.isZeroLength())
    d = normal.perpVector();
  return d.normalize();
}

OdGeVector3d unitNormal(const OdGeVector3d& normal)
{
  OdGeVector3d n = normal;
  // A zero normal can't be normalised, so it falls back to the Z axis.
  if (n.isZeroLength())
    return OdGeVector3d::kZAxis;
  return n.normalize();
}
} // namespace

OdGiBaseVectorizer::OdGiBaseVectorizer()
{
  m_traits.color = indexColor(7);
  m_effective = m_traits;
  m_effectiveValid = false;
}

OdGiBaseVectorizer::~OdGiBaseVectorizer() = default;

// The output is kept twice: m_xform sends transformed geometry to it, and worldLine uses m_output
// directly to get past the transform. Both must change together.
void OdGiBaseVectorizer::setOutput(OdGiConveyorGeometry* output)
{
  m_output = output;
  m_xform.setDestination(output);
}

OdGiViewport& OdGiBaseVectorizer::viewport() const
{
  return m_viewport ? *m_viewport : const_cast<OdGiDummyViewport&>(m_dummyViewport);
}

// Gate for the primitives that take the model transform. Stale traits are resolved and announced
// here, so many setter calls in a row cost one resolve, and the subclass hears of the change
// before the geometry arrives.
OdGiConveyorGeometry& OdGiBaseVectorizer::entry()
{
  if (!m_effectiveValid)
    traitsChanged();
  return m_xform;
}

// Tests the resolved layer, not the one that was set, so an entity on layer 0 in a block is hidden
// along with the reference's layer. With no layer, no context or a failed lookup the drawable is
// drawn.
bool OdGiBaseVectorizer::isSkipped(OdUInt32 attributeFlags) const
{
  if ((attributeFlags & OdGiDrawable::kDrawableIsInvisible) && !(m_flags & kDrawInvisibleEnts))
    return true;
  const OdDbObjectId layerId = effectiveTraits().layer;
  OdGiLayerTraitsData layer;
  if (layerId.isNull() || !m_context || !m_context->layerTraits(layerId, layer))
    return false;
  return (layer.off && !(m_flags & kDrawLayerOff)) || (layer.frozen && !(m_flags & kDrawLayerFrozen));
}

bool OdGiBaseVectorizer::doDraw(const OdGiDrawable* drawable)
{
  if (!drawable)
    return false;
  // A top-level drawable starts from the defaults, whatever was drawn before.
  m_stack.clear();
  // The transforms have to be empty before drawNested notes their count, since it unwinds to that
  // count at the end.
  m_transforms.clear();
  m_xform.setIdentity();
  return doDraw(0, drawable);
}

bool OdGiBaseVectorizer::doDraw(OdUInt32, const OdGiDrawable* drawable)
{
  return drawable ? drawNested(drawable) : false;
}

// Takes the two-argument doDraw, which keeps the stack and the transform, so a drawable drawn from
// inside another one becomes its child and not a new top level.
void OdGiBaseVectorizer::draw(const OdGiDrawable* drawable)
{
  if (drawable)
    doDraw(0, drawable);
}

// Draws one drawable in a level of its own. False means refused, hidden, or that worldDraw
// returned false, even when viewportDraw was called afterwards.
bool OdGiBaseVectorizer::drawNested(const OdGiDrawable* drawable)
{
  // A block that holds itself, however deep, would never end.
  if (m_stack.size() >= 64)
    return false;
  // Only the drawables now open are compared, so the same block can be drawn many times side by
  // side but not inside itself.
  for (const Level& level : m_stack)
    if (level.drawable == drawable)
      return false;
  // The enclosing state has to be taken before the push and before the traits are reset.
  // resolveTraits reads the last level as the parent, so resolving after the push would read a
  // level not yet filled in.
  Level saved;
  saved.drawable = drawable;
  saved.traits = m_traits;
  saved.effective = effectiveTraits();
  saved.dashed = m_dashedOverride;
  m_stack.push_back(saved);
  // The drawable's own traits start from the defaults: colour 7, continuous, no layer.
  m_traits = OdGiEffectiveTraits();
  m_traits.color = indexColor(7);
  m_effectiveValid = false;
  // A drawable that raises an error while it draws leaves the enclosing level as it found it,
  // so that a caller that goes on draws the next one with the right traits.
  const size_t depth = m_stack.size();
  const size_t transforms = m_transforms.size();
  // Shared by the normal and the throwing way out. It first pops the transforms that the drawable
  // pushed and left, then copies the level before resize destroys it. The resolved traits are
  // marked stale so that the enclosing drawable's next primitive announces its own again.
  auto restore = [&]() {
    while (m_transforms.size() > transforms)
      popModelTransform();
    Level level = m_stack[depth - 1];
    m_stack.resize(depth - 1);
    m_traits = level.traits;
    m_dashedOverride = level.dashed;
    m_effectiveValid = false;
  };
  bool drawn = false;
  try {
    // The drawable sets its traits in this call, so the visibility test has to come after it: the
    // layer isn't known before.
    const OdUInt32 attributes = drawable->setAttributes(this);
    if (!isSkipped(attributes)) {
      // Resolved by the look at the layer just now, from the same traits: a copy of a block
      // nested deep is drawn hundreds of thousands of times a picture.
      if (!m_effectiveValid)
        resolveTraits();
      // Must be called by hand: the traits are already valid here, so entry() would not announce
      // them for the first primitive.
      onTraitsModified();
      drawn = drawable->worldDraw(this);
      // A false worldDraw asks for the viewport-dependent pass, unless the flags suppress it.
      if (!drawn && !(m_flags & kSuppressViewportDraw)) {
        drawable->viewportDraw(this);
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return drawn;
}

const OdGiEffectiveTraits& OdGiBaseVectorizer::effectiveTraits() const
{
  if (!m_effectiveValid)
    resolveTraits();
  return m_effective;
}

// Works out m_effective from m_traits, the enclosing level and the layer. It is const because it
// only refreshes a cache. It doesn't call onTraitsModified, so a caller that is about to emit
// geometry has to do that itself.
void OdGiBaseVectorizer::resolveTraits() const
{
  // The enclosing drawable's resolved traits are what by-block means (index 7 at the top).
  OdGiEffectiveTraits parent;
  parent.color = indexColor(7);
  // The drawable being drawn has a level itself, so a size of 1 is the top level, and a parent
  // exists only from 2 up.
  bool nested = m_stack.size() > 1;
  if (nested)
    parent = m_stack.back().effective;
  OdGiEffectiveTraits e = m_traits;
  OdGiLayerTraitsData layer;
  bool hasLayer = !e.layer.isNull() && m_context && m_context->layerTraits(e.layer, layer);
  // Layer 0 inside a block is the reference's layer.
  if (nested && hasLayer && layer.zero && !parent.layer.isNull()) {
    // The layer data is read again because colour, linetype and line weight below must come from
    // the reference's layer. The parent's layer is already resolved, so this holds through several
    // levels of blocks.
    e.layer = parent.layer;
    hasLayer = m_context->layerTraits(e.layer, layer);
  }
  if (e.color.isByBlock())
    e.color = parent.color;
  else if (e.color.isByLayer())
    e.color = hasLayer ? layer.color : parent.color;
  // A layer's own colour can itself be by-layer, by-block or none. Index 7 stands in, so that the
  // output gets a colour it can draw.
  if (e.color.isByLayer() || e.color.isByBlock() || e.color.isNone())
    e.color = indexColor(7);
  // Linetypes: a null id is by layer, the layer's; the context tells continuous ones by an
  // empty pattern.
  OdDbDatabase* db = m_context ? m_context->database() : nullptr;
  // The by-block test needs the database for the id. Without one, a null id still means by layer
  // and other ids are kept as they are.
  if (db && !e.linetype.isNull() && e.linetype == db->getLinetypeByBlockId())
    e.linetype = nested ? parent.linetype : OdDbObjectId();
  else if (e.linetype.isNull() || (db && e.linetype == db->getLinetypeByLayerId()))
    e.linetype = hasLayer ? layer.linetype : OdDbObjectId();
  // Scales multiply down the nesting. A scale of 2 inside 0.5 inside 3 gives 1.5 for the middle
  // level and 3 for the inner one.
  if (nested)
    e.linetypeScale *= parent.linetypeScale;
  // By-layer without a layer, and by-block at the top level, both end in the default weight.
  if (e.lineWeight == OdDb::kLnWtByLayer)
    e.lineWeight = hasLayer ? layer.lineWeight : OdDb::kLnWtByLwDefault;
  else if (e.lineWeight == OdDb::kLnWtByBlock)
    e.lineWeight = nested ? parent.lineWeight : OdDb::kLnWtByLwDefault;
  e.dashed = m_dashedOverride;
  m_effective = e;
  m_effectiveValid = true;
}

void OdGiBaseVectorizer::traitsChanged()
{
  resolveTraits();
  onTraitsModified();
}

// Like the setters below, it stores the raw value and leaves resolving to the next primitive. A
// setter that didn't clear m_effectiveValid would have its value ignored until some other change.
void OdGiBaseVectorizer::setColor(OdUInt16 color)
{
  m_traits.color = indexColor(static_cast<OdInt16>(color));
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setTrueColor(const OdCmEntityColor& color)
{
  m_traits.color = color;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setLayer(const OdDbObjectId& layerId)
{
  m_traits.layer = layerId;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setLineType(const OdDbObjectId& linetypeId)
{
  m_traits.linetype = linetypeId;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setLineTypeScale(double scale)
{
  // A zero, negative or NaN scale becomes 1. A zero would otherwise be multiplied into everything
  // nested below.
  m_traits.linetypeScale = scale > 0.0 ? scale : 1.0;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setLineWeight(OdDb::LineWeight lineWeight)
{
  m_traits.lineWeight = lineWeight;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setFillType(OdGiFillType fillType)
{
  m_traits.fillType = fillType;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setSelectionMarker(OdGsMarker marker)
{
  m_traits.marker = marker;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setMaterial(OdDbObjectId materialId)
{
  m_traits.material = materialId;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setDrawFlags(OdUInt32 flags)
{
  m_traits.drawFlags = flags;
  m_effectiveValid = false;
}
void OdGiBaseVectorizer::setTransparency(const OdCmTransparency& transparency)
{
  m_traits.transparency = transparency;
  m_effectiveValid = false;
}
// Gives back the colour as set, not the resolved one, so by-layer is still by-layer here.
OdUInt16 OdGiBaseVectorizer::color() const { return static_cast<OdUInt16>(m_traits.color.colorIndex()); }

// The new matrix goes on the right, so it acts on the points first. After a push of a move by 10
// and then of a scale by 2, x = 1 lands at 12.
void OdGiBaseVectorizer::pushModelTransform(const OdGeMatrix3d& xform)
{
  m_transforms.push_back(m_xform.transform());
  m_xform.setTransform(m_xform.transform() * xform);
}

void OdGiBaseVectorizer::popModelTransform()
{
  if (m_transforms.empty())
    return;
  // Puts the saved matrix back instead of multiplying by an inverse, so no rounding builds up and
  // a singular matrix can be undone too.
  m_xform.setTransform(m_transforms.back());
  m_transforms.pop_back();
}

OdGeMatrix3d OdGiBaseVectorizer::getModelToWorldTransform() const { return m_xform.transform(); }

void OdGiBaseVectorizer::polyline(OdInt32 count, const OdGePoint3d* points, bool closed, bool dashed)
{
  if (count < 1 || !points)
    return;
  // Dashed is an override for this one call. It goes through the resolved traits so that the
  // subclass hears of it before the points, and it is taken off again below.
  if (dashed != m_dashedOverride) {
    m_dashedOverride = dashed;
    m_effectiveValid = false;
  }
  OdGiConveyorGeometry& out = entry();
  // Closing repeats the first point: 3 points go out as 4. Two points stay a plain segment, since
  // closing them would only draw it twice.
  if (closed && count > 2) {
    std::vector<OdGePoint3d> ring(points, points + count);
    ring.push_back(points[0]);
    out.polylineProc(static_cast<OdInt32>(ring.size()), ring.data(), nullptr, m_traits.marker);
  } else {
    out.polylineProc(count, points, nullptr, m_traits.marker);
  }
  if (dashed) {
    m_dashedOverride = false;
    m_effectiveValid = false;
  }
}

void OdGiBaseVectorizer::polygon(OdInt32 count, const OdGePoint3d* points)
{
  if (count < 1 || !points)
    return;
  entry().polygonProc(count, points, nullptr);
}

void OdGiBaseVectorizer::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  // Written as a negated test so that a NaN radius is dropped along with zero and negative ones.
  if (!(radius > 0.0) || !std::isfinite(radius))
    return;
  entry().circleProc(center, radius, unitNormal(normal));
}

void OdGiBaseVectorizer::circle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c)
{
  // The centre is where the perpendicular bisectors meet, in the points' plane.
  const OdGeVector3d ab = b - a, ac = c - a;
  const OdGeVector3d n = ab.crossProduct(ac);
  const double n2 = n.lengthSqrd();
  // The bound is relative to the side lengths, about 1e-12 for the sine of the angle at a, so a
  // tiny circle isn't taken for a straight line. Points in a line or coinciding have no circle and
  // are joined by a polyline.
  if (n2 <= 1e-24 * ab.lengthSqrd() * ac.lengthSqrd() || n2 == 0.0) {
    const OdGePoint3d points[3] = {a, b, c};
    polyline(3, points);
    return;
  }
  // For (0,0), (2,0) and (0,2) the normal is (0,0,4) and n2 is 16. The sum is (32,32,0), and
  // divided by 32 it gives the centre (1,1).
  const OdGeVector3d toCenter =
    (n.crossProduct(ab) * ac.lengthSqrd() + ac.crossProduct(n) * ab.lengthSqrd()) / (2.0 * n2);
  circle(a + toCenter, toCenter.length(), n);
}

void OdGiBaseVectorizer::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                     const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType)
{
  if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(sweepAngle))
    return;
  const OdGeVector3d n = unitNormal(normal);
  // Only the direction of the start vector counts: it is laid into the plane and made unit length.
  // The sweep goes on as given, sign included.
  entry().circularArcProc(center, radius, n, inPlane(startVector, n), sweepAngle, arcType);
}

void OdGiBaseVectorizer::circularArc(const OdGePoint3d& start, const OdGePoint3d& point,
                                     const OdGePoint3d& end, OdGiArcType arcType)
{
  const OdGeVector3d ab = point - start, ac = end - start;
  OdGeVector3d n = ab.crossProduct(ac);
  const double n2 = n.lengthSqrd();
  if (n2 == 0.0 || n2 <= 1e-24 * ab.lengthSqrd() * ac.lengthSqrd()) {
    // With no circle through the points, only start and end are joined and the middle point is
    // dropped.
    const OdGePoint3d points[2] = {start, end};
    polyline(2, points);
    return;
  }
  const OdGeVector3d toCenter =
    (n.crossProduct(ab) * ac.lengthSqrd() + ac.crossProduct(n) * ab.lengthSqrd()) / (2.0 * n2);
  const OdGePoint3d center = start + toCenter;
  // The normal must have unit length before the atan2 below, or the sine part would be scaled
  // against the cosine part.
  n.normalize();
  // With the normal of start, point, end counter-clockwise, the sweep runs from start to end.
  const OdGeVector3d s = start - center, e = end - center;
  // atan2 gives at most half a turn either way, so a result of zero or less gets a full turn
  // added. From (1,0) through (0,1) to (0,-1) it gives -90 degrees, which becomes 270.
  double sweep = std::atan2(n.dotProduct(s.crossProduct(e)), s.dotProduct(e));
  if (sweep <= 0.0)
    sweep += Oda2PI;
  circularArc(center, toCenter.length(), n, s, sweep, arcType);
}

void OdGiBaseVectorizer::ellipArc(const OdGeEllipArc3d& arc, OdGiArcType arcType)
{
  entry().ellipArcProc(arc, arcType);
}

void OdGiBaseVectorizer::nurbs(const OdGeNurbCurve3d& curve)
{
  if (curve.numControlPoints() < 2)
    return;
  entry().nurbsProc(curve);
}

void OdGiBaseVectorizer::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                              const OdGeVector3d& direction, double height, double width, double oblique,
                              const OdString& message)
{
  if (!(height > 0.0) || !std::isfinite(height) || message.isEmpty())
    return;
  // The style lives only for this call, so a conveyor must not keep the pointer it gets in
  // textProc.
  OdGiTextStyle style;
  style.setTextSize(height);
  style.setXScale(width > 0.0 ? width : 1.0);
  style.setObliquingAngle(oblique);
  text(position, normal, direction, message.c_str(), message.getLength(), false, &style);
}

void OdGiBaseVectorizer::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                              const OdGeVector3d& direction, const OdChar* message, OdInt32 length, bool raw,
                              const OdGiTextStyle* style)
{
  if (!message)
    return;
  // A negative length means the message ends with a zero character, which is looked for here.
  if (length < 0) {
    length = 0;
    while (message[length])
      ++length;
  }
  if (length == 0)
    return;
  const double height = style && style->textSize() > 0.0 ? style->textSize() : 1.0;
  const double width = style && style->xScale() > 0.0 ? style->xScale() : 1.0;
  const OdGeVector3d n = unitNormal(normal);
  const OdGeVector3d dir = inPlane(direction, n);
  const OdGeVector3d up = n.crossProduct(dir);
  // Size and width factor travel in the lengths of the two vectors: height 2.5 and width 0.8 give
  // a baseline vector of length 2 and an up vector of 2.5. The oblique angle is not in them and
  // goes along only in the style, which may be null.
  entry().textProc(position, dir * (height * width), up * height, message, length, raw, style);
}

void OdGiBaseVectorizer::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                               const OdInt32* faceList)
{
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList)
    return;
  entry().shellProc(numVertices, vertexList, faceListSize, faceList);
}

// Edge and face data are dropped here; only the vertex data goes on to the conveyor.
void OdGiBaseVectorizer::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                               const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                               const OdGiVertexData* vertexData)
{
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList)
    return;
  entry().shellProc(numVertices, vertexList, faceListSize, faceList, vertexData);
}

void OdGiBaseVectorizer::mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList)
{
  if (rows <= 0 || columns <= 0 || !vertexList)
    return;
  entry().meshProc(rows, columns, vertexList);
}

void OdGiBaseVectorizer::xline(const OdGePoint3d& first, const OdGePoint3d& second)
{
  // Two equal points give no direction, so nothing is drawn.
  if (first != second)
    entry().xlineProc(first, second);
}

void OdGiBaseVectorizer::ray(const OdGePoint3d& base, const OdGePoint3d& through)
{
  if (base != through)
    entry().rayProc(base, through);
}

// The points are already in world coordinates, so they go straight to the output and not through
// m_xform. Since that leaves out entry(), stale traits have to be resolved and announced here.
void OdGiBaseVectorizer::worldLine(const OdGePoint3d points[2])
{
  if (!m_effectiveValid)
    traitsChanged();
  if (m_output)
    m_output->polylineProc(2, points, nullptr, m_traits.marker);
}

void OdGiBaseVectorizer::rasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                       const OdGeVector3d& v, const OdGiRasterImage* image)
{
  if (image)
    entry().rasterImageProc(origin, u, v, image);
}
