#pragma once

#include "CmColor.h"
#include "DbEnums.h"
#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"

#include <vector>

class OdGiDrawable;
class OdGiTextStyle;
class OdGiContext;
class OdGiRasterImage;
class OdGeEllipArc3d;
class OdGeNurbCurve3d;
class OdGiEdgeData;
class OdGiFaceData;
class OdGiVertexData;

enum OdGiFillType
{
  kOdGiFillAlways = 1,
  kOdGiFillNever = 2
};

enum OdGiArcType
{
  kOdGiArcSimple = 0, // just the arc
  kOdGiArcSector = 1, // closed through the centre
  kOdGiArcChord = 2   // closed by its chord
};

enum OdGiRegenType
{
  kOdGiStandardDisplay = 2,
  kOdGiHideOrShadeCommand = 3,
  kOdGiRenderCommand = 4,
  kOdGiForExplode = 5,
  kOdGiSaveWorldDrawForProxy = 6,
  kOdGiForExtents = 7
};

// The properties the geometry that follows is drawn with. Colour index 0 is by block, 256 by
// layer.
class ODSDK_EXPORT OdGiSubEntityTraits
{
public:
  virtual ~OdGiSubEntityTraits();
  virtual void setColor(OdUInt16 color) = 0;
  virtual void setTrueColor(const OdCmEntityColor& color) = 0;
  virtual void setLayer(const OdDbObjectId& layerId) = 0;
  virtual void setLineType(const OdDbObjectId& linetypeId) = 0;
  virtual void setLineTypeScale(double scale) = 0;
  virtual void setLineWeight(OdDb::LineWeight lineWeight) = 0;
  virtual void setFillType(OdGiFillType fillType) = 0;
  virtual void setSelectionMarker(OdGsMarker marker) = 0;

  virtual OdUInt16 color() const = 0;
  virtual OdCmEntityColor trueColor() const = 0;
  virtual OdDbObjectId layer() const = 0;
  virtual OdDbObjectId lineType() const = 0;
  virtual double lineTypeScale() const = 0;
  virtual OdDb::LineWeight lineWeight() const = 0;
  virtual OdGiFillType fillType() const = 0;
  virtual OdGsMarker selectionMarker() const = 0;
  // The material of what follows; traits that do not light their geometry ignore it.
  virtual void setMaterial(OdDbObjectId materialId) {}
  virtual OdDbObjectId material() const { return OdDbObjectId(); }
  // What kind of geometry follows, as bits; a gradient fill blends the colours of its vertices.
  enum DrawFlags
  {
    kNoDrawFlags = 0,
    kDrawGradientFill = 0x8
  };
  virtual void setDrawFlags(OdUInt32 flags) {}
  virtual OdUInt32 drawFlags() const { return kNoDrawFlags; }
  // How see-through what follows is; traits that draw everything opaque ignore it.
  virtual void setTransparency(const OdCmTransparency& transparency) {}
  virtual OdCmTransparency transparency() const { return OdCmTransparency(); }
};

// The traits a drawable sets as a whole in setAttributes.
class ODSDK_EXPORT OdGiDrawableTraits : public OdGiSubEntityTraits
{};

// The geometry a drawable draws with, in its model coordinates (see pushModelTransform).
class ODSDK_EXPORT OdGiGeometry
{
public:
  virtual ~OdGiGeometry();
  // A closed polyline ends at its first point again; a dashed one is drawn dashed whatever its
  // linetype (feedback shapes).
  virtual void polyline(OdInt32 count, const OdGePoint3d* points, bool closed = false,
                        bool dashed = false) = 0;
  // A filled area when the fill type is kOdGiFillAlways, else its outline.
  virtual void polygon(OdInt32 count, const OdGePoint3d* points);
  virtual void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal);
  // The circle through three points; collinear points draw the polyline through them.
  virtual void circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third);
  // Counter-clockwise about the normal from startVector through sweepAngle.
  virtual void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                           const OdGeVector3d& startVector, double sweepAngle,
                           OdGiArcType arcType = kOdGiArcSimple);
  virtual void circularArc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                           OdGiArcType arcType = kOdGiArcSimple);
  virtual void ellipArc(const OdGeEllipArc3d& arc, OdGiArcType arcType = kOdGiArcSimple);
  virtual void nurbs(const OdGeNurbCurve3d& curve);
  // A line of text of the height, width factor and obliquing angle given, its baseline along
  // direction in the plane of the normal.
  virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    double height, double width, double oblique, const OdString& message);
  // The same with a text style's size, width factor and obliquing; length -1 for the whole message.
  virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style);
  // Faces of a shell: a count followed by that many vertex indices, repeated.
  virtual void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                     const OdInt32* faceList);
  // The same with data per edge, per face and per vertex (each may be null); geometry that
  // takes none of it draws the plain shell.
  virtual void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                     const OdInt32* faceList, const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                     const OdGiVertexData* vertexData);
  // A grid of rows by columns of vertices, row after row.
  virtual void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList);
  virtual void xline(const OdGePoint3d& first, const OdGePoint3d& second);
  virtual void ray(const OdGePoint3d& base, const OdGePoint3d& through);
  // A line between two world points (no model transform).
  virtual void worldLine(const OdGePoint3d points[2]);
  // An image over the parallelogram of origin, u (a pixel's step along a row) and v (along a
  // column).
  virtual void rasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                             const OdGiRasterImage* image);

  // Model coordinates of what follows: each push multiplies the current transform.
  virtual void pushModelTransform(const OdGeMatrix3d& xform);
  virtual void popModelTransform();
  virtual OdGeMatrix3d getModelToWorldTransform() const;
  // A nested drawable (the entities of a block).
  virtual void draw(const OdGiDrawable* drawable);
};

// The part of the world one picture is for (a view on screen, a sheet's print area), in the
// device pixels of that picture. Repeated geometry (block references, grids of copies) draws only
// what lies within it, and a copy smaller than a pixel there as a point. It also holds what one
// picture may draw through repeated geometry, spent by every reference the picture draws.
class ODSDK_EXPORT OdGiDrawWindow
{
public:
  // A parallel projection: world to pixels, the picture from (0, 0) to (width, height); margin
  // pixels round it count as within (a picture kept while the view pans a little).
  OdGiDrawWindow(const OdGeMatrix3d& worldToDevice, double width, double height, double margin = 0.0);

  const OdGeMatrix3d& worldToDevice() const { return m_toDevice; }
  double width() const { return m_width; }
  double height() const { return m_height; }
  double margin() const { return m_margin; }
  // The box's corners in pixels, bounded (x and y; z is depth); a box in model coordinates
  // goes through the model's transform to the world first.
  OdGeExtents3d deviceBox(const OdGeExtents3d& worldBox) const;
  OdGeExtents3d deviceBox(const OdGeExtents3d& box, const OdGeMatrix3d& modelToWorld) const;
  // Whether any of the box can be within the picture.
  bool sees(const OdGeExtents3d& worldBox) const;
  // Whether another window's whole picture lies within this one's (margin included).
  bool covers(const OdGiDrawWindow& other) const;

  // What one picture may draw through repeated geometry: entities of blocks (the marks of copies
  // smaller than a pixel are bounded by the picture's pixels).
  static constexpr long long kFrameBound = 400000;
  // Takes one from what the picture may draw; false, and the picture counts as cut, past the
  // bound.
  bool spend(long long count = 1) const;
  bool cut() const { return m_cut; }
  // Something was left out for lying outside or being smaller than a pixel: a picture of another
  // part of the world, or a closer one, must be drawn anew.
  void noteCulled() const { m_culled = true; }
  bool culled() const { return m_culled; }
  // A mark on the pixel at the point is to be drawn: false when the pixel holds one already.
  bool claimPixel(const OdGePoint3d& at) const;

private:
  OdGeMatrix3d m_toDevice;
  double m_width, m_height, m_margin;
  mutable long long m_left = kFrameBound;
  mutable bool m_cut = false;
  mutable bool m_culled = false;
  mutable std::vector<bool> m_marked;
};

// What worldDraw and viewportDraw share: the geometry, the traits, the context.
class ODSDK_EXPORT OdGiCommonDraw
{
public:
  virtual ~OdGiCommonDraw();
  virtual OdGiGeometry& geometry() = 0;
  virtual OdGiSubEntityTraits& subEntityTraits();
  virtual OdGiContext* context() const;
  virtual OdGiRegenType regenType() const { return kOdGiStandardDisplay; }
  // True when the drawing is to stop (the user pressed Escape).
  virtual bool regenAbort() const { return false; }
  // The largest distance a curve's chords may keep from it, in world units; 0 for the default.
  virtual double deviation(const OdGePoint3d& point) const { return 0.0; }
  virtual OdUInt32 numberOfIsolines() const { return 4; }
  // True while the drawable is drawn as it is dragged (moved, stretched, grip-edited).
  virtual bool isDragging() const { return false; }
  // The picture this drawing is for; null when all of the geometry is wanted (extents, explode,
  // a boundary search).
  virtual const OdGiDrawWindow* drawWindow() const { return nullptr; }
};

// The drawing context of worldDraw.
class ODSDK_EXPORT OdGiWorldDraw : public OdGiCommonDraw
{};

// The view a viewportDraw draws for.
class ODSDK_EXPORT OdGiViewport
{
public:
  virtual ~OdGiViewport();
  virtual OdGeMatrix3d getModelToEyeTransform() const = 0;
  virtual OdGeMatrix3d getEyeToModelTransform() const = 0;
  virtual OdGeMatrix3d getWorldToEyeTransform() const = 0;
  virtual OdGeMatrix3d getEyeToWorldTransform() const = 0;
  virtual OdGePoint3d getCameraLocation() const = 0;
  virtual OdGePoint3d getCameraTarget() const = 0;
  virtual OdGeVector3d getCameraUpVector() const = 0;
  virtual bool isPerspective() const = 0;
  // Device pixels per world unit at the target.
  virtual double pixelsPerUnit() const = 0;
  virtual OdUInt32 viewportId() const = 0;
  // Pixels per drawing unit along x and y at the point; a view without perspective has the same
  // density everywhere, which this form gives.
  virtual void getNumPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelDensity,
                                        bool includePerspective = true) const;
};

class ODSDK_EXPORT OdGiViewportDraw : public OdGiCommonDraw
{
public:
  virtual OdGiViewport& viewport() const = 0;
  // How many drawables the view draws before this one (a stand-in count).
  virtual OdUInt32 sequenceNumber() const { return 0; }
};
