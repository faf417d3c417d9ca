#include "cvygldisplaydevice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <map>
#include <cstdio>
#include <cmath>
#include <typeinfo>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <boost/core/demangle.hpp>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbRasterImage.h"
#include "DbViewport.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiVertexData.h"
#include "RxObjectImpl.h"
#include "RxOverrule.h"
#include "cglcommongate.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvygdidisplay.h"
#include "cvygl.h"
#include "cvygldisplayrenderer.h"
#include "cvyglcache.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcommon.h"
#include "cvygllinetypecache.h"
#include "cvygstraitscalculator.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "cvyoverallqopenglwidget.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "vyglcall.h"
#include "cvyrendertrace.h"
#include "cvyglevenodd.h"
#include "cvyshading.h"

namespace
{
// Vertices of one node: the storage addresses a node's vertices with 16-bit indices.
constexpr size_t kNodeVertices = 60000;
// Plain strokes of a drawing whose nodes are laid by where they lie.
constexpr size_t kBinnedSegments = 20000;
// A zoom that makes pixels this much finer than the geometry was made for makes it anew.
constexpr double kRefineRatio = 4.0;

// Triangles of a simple polygon (ear clipping in XY); a polygon the clipping cannot finish is
// fanned from its first point.
std::vector<OdUInt32> triangulate(const std::vector<OdGePoint3d>& p)
{
  std::vector<OdUInt32> out;
  const size_t n = p.size();
  if (n < 3)
    return out;
  double area = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint3d& a = p[i];
    const OdGePoint3d& b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const double orientation = area >= 0.0 ? 1.0 : -1.0;
  auto cross = [&](OdUInt32 a, OdUInt32 b, OdUInt32 c) {
    return ((p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x)) * orientation;
  };
  std::vector<OdUInt32> ring(n);
  for (size_t i = 0; i < n; ++i)
    ring[i] = static_cast<OdUInt32>(i);
  size_t guard = 0;
  while (ring.size() > 3 && guard < 4 * n * n && n <= 20000) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i, ++guard) {
      const OdUInt32 a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i],
                     c = ring[(i + 1) % ring.size()];
      if (cross(a, b, c) <= 0.0)
        continue;
      bool inside = false;
      for (OdUInt32 q : ring) {
        if (q == a || q == b || q == c)
          continue;
        if (cross(a, b, q) >= 0.0 && cross(b, c, q) >= 0.0 && cross(c, a, q) >= 0.0) {
          inside = true;
          break;
        }
      }
      if (inside)
        continue;
      out.insert(out.end(), {a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped)
      break;
  }
  if (ring.size() == 3) {
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
  }
  out.clear();
  for (size_t i = 1; i + 1 < n; ++i)
    out.insert(out.end(), {0u, static_cast<OdUInt32>(i), static_cast<OdUInt32>(i + 1)});
  return out;
}

// Collects what the vectorizer makes of the drawing in world coordinates with the colour of its
// traits (red in the low byte, opaque): strokes as line segments, cut into the dashes of their
// linetype, and filled areas as triangles.
class LineCollector : public OdGiGeometrySimplifier
{
public:
  LineCollector() { setTrueTypeAreas(true); }

  struct Node
  {
    std::vector<OdGePoint3d> points;
    std::vector<OdUInt32> colors;
    std::vector<OdUInt32> indices;
    // Whose indices: each run starts at an index position and holds one entity's (by its
    // number in the space), so that a selection can hide an entity without drawing it anew.
    std::vector<std::pair<int, OdUInt32>> runs;
    // Where each call for room began and whose it was, kept by a collector of a part of the
    // drawing: its nodes are laid again into the whole's as the calls would have laid them.
    struct Request
    {
      OdUInt32 point;
      OdUInt32 index;
      int owner;
    };
    std::vector<Request> requests;
  };
  // The strokes of one linetype, scale and colour: whole, for the linetype programs of the
  // graphics card (straight lines as segments, longer polylines one strip each), and cut into
  // dashes here, for a renderer that cannot lay the pattern.
  struct Group
  {
    OdDbObjectId linetype;
    double scale = 1.0;
    OdUInt32 color = 0;
    std::vector<Node> lines;
    std::vector<Node> strips;
    std::vector<Node> dashed;
    size_t currentLines = 0;
    size_t currentDashed = 0;
  };

  void polylineOut(OdInt32 count, const OdGePoint3d* points) override
  {
    if (count < 1 || !points)
      return;
    if (count == 1) {
      add(points[0], points[0]);
      return;
    }
    if (dashes.empty()) {
      for (OdInt32 i = 1; i < count; ++i)
        add(points[i - 1], points[i]);
      return;
    }
    if (!linetype.isNull()) {
      Group& group = groupOf();
      addWhole(group, count, points);
      into = &group;
    }
    struct Reset
    {
      Group*& into;
      ~Reset() { into = nullptr; }
    } reset{into};
    // The pattern runs on from segment to segment of one polyline.
    size_t element = 0;
    double left = std::fabs(dashes[0]);
    for (OdInt32 i = 1; i < count; ++i) {
      const OdGeVector3d along = points[i] - points[i - 1];
      const double length = along.length();
      if (length <= 0.0)
        continue;
      const OdGeVector3d unit = along / length;
      double at = 0.0;
      while (at < length) {
        const double piece = std::min(left, length - at);
        if (dashes[element] >= 0.0)
          add(points[i - 1] + unit * at, points[i - 1] + unit * (at + piece));
        at += piece;
        left -= piece;
        if (left <= 1e-12) {
          element = (element + 1) % dashes.size();
          left = std::fabs(dashes[element]);
        }
      }
    }
  }
  void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override
  {
    if (count < 2 || !points)
      return;
    std::vector<OdGePoint3d> ring(points, points + count);
    if (ring.size() > 2 && ring.front().isEqualTo(ring.back()))
      ring.pop_back();
    if (fill && ring.size() >= 3) {
      const std::vector<OdGePoint3d> evenOdd =
        VyGLEvenOdd::touchesItself(ring) ? VyGLEvenOdd::triangles(ring) : std::vector<OdGePoint3d>();
      const std::vector<OdUInt32> triangles = evenOdd.empty() ? triangulate(ring) : std::vector<OdUInt32>();
      for (size_t t = 0; t + 3 <= evenOdd.size(); t += 3) {
        Node& node = room(triangleNodes, currentTriangles, 3);
        own(node);
        const OdUInt32 base = static_cast<OdUInt32>(node.points.size());
        node.points.insert(node.points.end(), evenOdd.begin() + std::ptrdiff_t(t),
                           evenOdd.begin() + std::ptrdiff_t(t + 3));
        node.colors.insert(node.colors.end(), 3, color);
        node.indices.insert(node.indices.end(), {base, base + 1, base + 2});
      }
      if (!evenOdd.empty())
        for (const OdGePoint3d& q : ring)
          extents.addPoint(q);
      if (!triangles.empty()) {
        Node& node = room(triangleNodes, currentTriangles, ring.size());
        own(node);
        const OdUInt32 base = static_cast<OdUInt32>(node.points.size());
        node.points.insert(node.points.end(), ring.begin(), ring.end());
        node.colors.insert(node.colors.end(), ring.size(), color);
        for (OdUInt32 index : triangles)
          node.indices.push_back(base + index);
        for (const OdGePoint3d& q : ring)
          extents.addPoint(q);
      }
      // The edge in a solid stroke, as the painter draws it; bridges to holes (there and back)
      // are no edge.
      const std::vector<double> pattern = std::move(dashes);
      dashes.clear();
      if (evenOdd.empty()) {
        polylineOut(static_cast<OdInt32>(ring.size()), ring.data());
        add(ring.back(), ring.front());
      } else {
        using Span = std::array<double, 6>;
        auto span = [](const OdGePoint3d& a, const OdGePoint3d& b) {
          return Span{a.x, a.y, a.z, b.x, b.y, b.z};
        };
        std::set<Span> spans;
        for (size_t i = 0; i < ring.size(); ++i)
          spans.insert(span(ring[i], ring[(i + 1) % ring.size()]));
        for (size_t i = 0; i < ring.size(); ++i) {
          const OdGePoint3d& a = ring[i];
          const OdGePoint3d& b = ring[(i + 1) % ring.size()];
          if (!a.isEqualTo(b) && !spans.count(span(b, a)))
            add(a, b);
        }
      }
      dashes = pattern;
      return;
    }
    ring.push_back(ring.front());
    polylineOut(static_cast<OdInt32>(ring.size()), ring.data());
  }

  // The faces of a shell with a colour per vertex keep those colours, red in the low byte; a
  // gradient fill's go to nodes of their own, which the renderer blends. Other shells go face
  // by face as areas or outlines.
  void generateShellFaces(OdInt32 size, const OdInt32* faces) override
  {
    const OdGiVertexData* data = vertexData();
    const OdGePoint3d* points = vertexDataList();
    const OdInt32 count = vertexDataCount();
    if (data && data->normals() && points && faces) {
      shadedFaces(points, count, size, faces);
      return;
    }
    if (!data || !data->trueColors() || !points || !faces) {
      OdGiGeometrySimplifier::generateShellFaces(size, faces);
      return;
    }
    std::vector<Node>& into = gradient ? gradientNodes : triangleNodes;
    size_t& current = gradient ? currentGradients : currentTriangles;
    std::vector<OdGePoint3d> ring;
    for (OdInt32 i = 0; i < size;) {
      const OdInt32 n = std::abs(faces[i]);
      const bool hole = faces[i] < 0;
      if (n == 0 || n > size - i - 1)
        break;
      const OdInt32* face = faces + i + 1;
      i += 1 + n;
      if (hole || n < 3 || std::any_of(face, face + n, [count](OdInt32 v) { return v < 0 || v >= count; }))
        continue;
      ring.clear();
      for (OdInt32 k = 0; k < n; ++k)
        ring.push_back(points[face[k]]);
      auto packed = [](const OdCmEntityColor& c) {
        return 0xFF000000u | (static_cast<OdUInt32>(c.blue()) << 16) | (static_cast<OdUInt32>(c.green()) << 8) |
               c.red();
      };
      if (ring.size() > 3 && VyGLEvenOdd::touchesItself(ring)) {
        // A face with islands bridged in: even-odd triangles, whose corners lie on the face's
        // edges, coloured along the edge each lies on.
        const std::vector<OdGePoint3d> evenOdd = VyGLEvenOdd::triangles(ring);
        if (!evenOdd.empty()) {
          auto colourAt = [&](const OdGePoint3d& q) {
            double best = HUGE_VAL;
            double mixed[3] = {0.0, 0.0, 0.0};
            for (OdInt32 k = 0; k < n; ++k) {
              const OdGePoint3d& a = ring[static_cast<size_t>(k)];
              const OdGePoint3d& b = ring[static_cast<size_t>((k + 1) % n)];
              const OdGeVector3d ab = b - a;
              const double length2 = ab.lengthSqrd();
              const double t = length2 > 0.0 ? std::clamp((q - a).dotProduct(ab) / length2, 0.0, 1.0) : 0.0;
              const double distance = (a + ab * t - q).length();
              if (distance < best) {
                best = distance;
                const OdCmEntityColor& ca = data->trueColors()[face[k]];
                const OdCmEntityColor& cb = data->trueColors()[face[(k + 1) % n]];
                mixed[0] = ca.red() + (cb.red() - ca.red()) * t;
                mixed[1] = ca.green() + (cb.green() - ca.green()) * t;
                mixed[2] = ca.blue() + (cb.blue() - ca.blue()) * t;
              }
            }
            auto byte = [](double v) { return static_cast<OdUInt8>(std::lround(std::clamp(v, 0.0, 255.0))); };
            return packed(OdCmEntityColor(byte(mixed[0]), byte(mixed[1]), byte(mixed[2])));
          };
          for (size_t t = 0; t + 3 <= evenOdd.size(); t += 3) {
            Node& node = room(into, current, 3);
            own(node);
            const OdUInt32 base = static_cast<OdUInt32>(node.points.size());
            for (size_t k = t; k < t + 3; ++k) {
              node.points.push_back(evenOdd[k]);
              node.colors.push_back(colourAt(evenOdd[k]));
            }
            node.indices.insert(node.indices.end(), {base, base + 1, base + 2});
          }
          for (const OdGePoint3d& q : ring)
            extents.addPoint(q);
          continue;
        }
      }
      const std::vector<OdUInt32> triangles = triangulate(ring);
      if (triangles.empty())
        continue;
      Node& node = room(into, current, ring.size());
      own(node);
      const OdUInt32 base = static_cast<OdUInt32>(node.points.size());
      for (OdInt32 k = 0; k < n; ++k) {
        node.points.push_back(ring[static_cast<size_t>(k)]);
        node.colors.push_back(packed(data->trueColors()[face[k]]));
        extents.addPoint(ring[static_cast<size_t>(k)]);
      }
      for (OdUInt32 index : triangles)
        node.indices.push_back(base + index);
    }
  }

  // A solid's faces (a shell with the modeller's normals) for the shaded views, lit once here
  // both flat and smooth: the light stands still in the world. Not drawn in a wireframe view.
  void shadedFaces(const OdGePoint3d* points, OdInt32 count, OdInt32 size, const OdInt32* faces)
  {
    const ODCOLORREF base = color & 0x00FFFFFFu;
    for (const vyshading::Triangle& t : vyshading::ShellTriangles(points, count, size, faces)) {
      for (int smooth = 0; smooth < 2; ++smooth) {
        Node& node = smooth ? room(smoothNodes, currentSmooth, 3) : room(flatNodes, currentFlat, 3);
        own(node);
        const OdUInt32 first = static_cast<OdUInt32>(node.points.size());
        for (int k = 0; k < 3; ++k) {
          node.points.push_back(t.corners[k]);
          node.colors.push_back(0xFF000000u | vyshading::Lit(base, smooth ? t.smooth[k] : t.flat));
        }
        node.indices.insert(node.indices.end(), {first, first + 1, first + 2});
      }
      for (const OdGePoint3d& q : t.corners)
        extents.addPoint(q);
    }
  }

  // TrueType glyphs come as areas: filled while the view fills text, else outlined.
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override
  {
    struct Keep
    {
      bool& flag;
      bool saved;
      ~Keep() { flag = saved; }
    } keep{fill, fill};
    if (style && style->isTtfFont())
      fill = textFill;
    OdGiGeometrySimplifier::textProc(position, direction, upVector, message, length, raw, style);
  }

  // The entity's clip points count from the top left pixel's centre, in the entity's pixels;
  // the picture's own pixels may be more or fewer.
  static std::vector<OdGePoint2d> clipOf(const OdDbRasterImage& entity, const OdGiRasterImage& image)
  {
    std::vector<OdGePoint2d> points;
    if (!entity.isClipped())
      return points;
    const OdGePoint2dArray clip = entity.clipBoundary();
    const OdGeVector2d size = entity.imageSize();
    const bool rect = entity.clipBoundaryType() == OdDbRasterImage::kRect && clip.size() == 2;
    const bool poly = entity.clipBoundaryType() == OdDbRasterImage::kPoly && clip.size() >= 3;
    if ((!rect && !poly) || !(size.x > 0) || !(size.y > 0))
      return points;
    const double sx = image.pixelWidth() / size.x, sy = image.pixelHeight() / size.y;
    for (const OdGePoint2d& p : clip)
      points.emplace_back((p.x + 0.5) * sx, (p.y + 0.5) * sy);
    return points;
  }

  // Pictures are kept whole, for the renderer's textures; their entities draw their own frames.
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override
  {
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0)
      return;
    CVyGLDisplayDevice::PlacedImage placed;
    placed.origin = origin;
    placed.u = u;
    placed.v = v;
    placed.image = OdGiRasterImagePtr(image);
    placed.color = color;
    if (placing) {
      placed.brightness = placing->brightness();
      placed.contrast = placing->contrast();
      placed.fade = placing->fade();
      placed.transparent = (placing->displayOptions() & OdDbRasterImage::kTransparent) != 0;
      placed.clip = clipOf(*placing, *image);
    }
    images.push_back(std::move(placed));
    const double w = image->pixelWidth(), h = image->pixelHeight();
    for (const OdGePoint3d& p : {origin, origin + u * w, origin + u * w + v * h, origin + v * h})
      extents.addPoint(p);
  }

  // Endless lines reach far past any view, which cuts them; only their base point counts in
  // the extents, so that a fit shows the drawing and not the reach.
  void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) override { endless(first, second, true); }
  void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override { endless(base, through, false); }
  void endless(const OdGePoint3d& base, const OdGePoint3d& through, bool bothWays)
  {
    OdGeVector3d d = through - base;
    if (d.isZeroLength())
      return;
    d.normalize();
    const double reach = std::max(1e6, 10.0 * base.asVector().length());
    const OdGeExtents3d kept = extents;
    add(bothWays ? base - d * reach : base, base + d * reach);
    extents = kept;
    extents.addPoint(base);
  }

  // The strokes of one line weight and colour.
  struct Weighted
  {
    int weight = 0;
    OdUInt32 color = 0;
    std::vector<Node> lines;
    size_t current = 0;
  };

  void add(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    Node& node = into     ? room(into->dashed, into->currentDashed, 2)
                 : weight ? weightedOf()
                          : room(lineNodes, currentLines, 2);
    own(node);
    const OdUInt32 first = static_cast<OdUInt32>(node.points.size());
    node.points.push_back(a);
    node.points.push_back(b);
    node.colors.push_back(color);
    node.colors.push_back(color);
    node.indices.push_back(first);
    node.indices.push_back(first + 1);
    extents.addPoint(a);
    extents.addPoint(b);
    ++segments;
  }

  std::vector<Node> lineNodes;
  std::vector<Node> triangleNodes;
  // Triangles of gradient fills, colours per vertex.
  std::vector<Node> gradientNodes;
  // Solids' faces lit face by face, and smoothly over each face.
  std::vector<Node> flatNodes;
  std::vector<Node> smoothNodes;
  std::vector<CVyGLDisplayDevice::PlacedImage> images;
  // The model-space image being drawn, whose settings its picture takes.
  const OdDbRasterImage* placing = nullptr;
  std::vector<Group> groups;
  std::vector<Weighted> weighted;
  OdUInt32 color = 0xFFFFFFFFu;
  // The line weight of what follows (hundredths of a millimetre), 0 for the thinnest.
  int weight = 0;
  // World lengths of the current linetype (dashes positive, gaps negative); empty: continuous.
  std::vector<double> dashes;
  // The linetype the dashes come from and the entity's scale of it; null for the fixed dashes.
  OdDbObjectId linetype;
  double linetypeScale = 1.0;
  bool fill = false;
  // What follows is a gradient fill.
  bool gradient = false;
  // TEXTFILL of the geometry.
  bool textFill = true;
  OdGeExtents3d extents;
  size_t segments = 0;
  // The number of the entity being drawn, -1 for none.
  int owner = -1;
  // A collector of a part of the drawing keeps its calls for room.
  bool keepRequests = false;

  // What a collector of the next part of the drawing made, taken in after what this one holds,
  // as if this one had been given it: the same nodes, runs, groups and extents.
  void absorb(LineCollector& part)
  {
    // Laid by where they lie once all are in, if they are that many.
    laterLines.insert(laterLines.end(), std::make_move_iterator(part.lineNodes.begin()),
                      std::make_move_iterator(part.lineNodes.end()));
    part.lineNodes.clear();
    replay(part.triangleNodes, triangleNodes, currentTriangles);
    replay(part.gradientNodes, gradientNodes, currentGradients);
    replay(part.flatNodes, flatNodes, currentFlat);
    replay(part.smoothNodes, smoothNodes, currentSmooth);
    images.insert(images.end(), std::make_move_iterator(part.images.begin()),
                  std::make_move_iterator(part.images.end()));
    for (Group& g : part.groups) {
      Group& to = groupOf(g.linetype, g.scale, g.color);
      replay(g.lines, to.lines, to.currentLines);
      for (Node& strip : g.strips) {
        strip.requests.clear();
        to.strips.push_back(std::move(strip));
      }
      replay(g.dashed, to.dashed, to.currentDashed);
    }
    for (Weighted& w : part.weighted) {
      Weighted* to = nullptr;
      for (Weighted& mine : weighted)
        if (mine.weight == w.weight && mine.color == w.color)
          to = &mine;
      if (!to) {
        weighted.emplace_back();
        to = &weighted.back();
        to->weight = w.weight;
        to->color = w.color;
      }
      replay(w.lines, to->lines, to->current);
    }
    extents.addExt(part.extents);
    segments += part.segments;
  }
  // The plain strokes of the parts taken in: as they come for the grid, which only reads their
  // order and owners, else laid as they would have been laid here.
  void settleLines()
  {
    size_t plain = 0;
    for (const std::vector<Node>* list : {&lineNodes, &laterLines})
      for (const Node& n : *list)
        plain += n.indices.size() / 2;
    if (plain >= kBinnedSegments && extents.isValidExtents())
      lineNodes.insert(lineNodes.end(), std::make_move_iterator(laterLines.begin()),
                       std::make_move_iterator(laterLines.end()));
    else
      replay(laterLines, lineNodes, currentLines);
    laterLines.clear();
  }
  std::vector<Node> laterLines;

private:
  void own(Node& node) const
  {
    if (node.runs.empty() || node.runs.back().first != owner)
      node.runs.emplace_back(owner, static_cast<OdUInt32>(node.indices.size()));
  }
  Node& weightedOf()
  {
    for (Weighted& w : weighted)
      if (w.weight == weight && w.color == color)
        return room(w.lines, w.current, 2);
    weighted.emplace_back();
    weighted.back().weight = weight;
    weighted.back().color = color;
    return room(weighted.back().lines, weighted.back().current, 2);
  }
  Group& groupOf() { return groupOf(linetype, linetypeScale, color); }
  Group& groupOf(const OdDbObjectId& type, double scale, OdUInt32 of)
  {
    for (Group& g : groups)
      if (g.linetype == type && g.scale == scale && g.color == of)
        return g;
    groups.emplace_back();
    groups.back().linetype = type;
    groups.back().scale = scale;
    groups.back().color = of;
    return groups.back();
  }
  void addWhole(Group& group, OdInt32 count, const OdGePoint3d* points)
  {
    const size_t n = static_cast<size_t>(count);
    if (n > 2 && n <= kNodeVertices) {
      Node strip;
      strip.points.assign(points, points + n);
      strip.colors.assign(n, color);
      own(strip);
      for (OdUInt32 k = 0; k < n; ++k)
        strip.indices.push_back(k);
      group.strips.push_back(std::move(strip));
      return;
    }
    for (size_t i = 1; i < n; ++i) {
      Node& node = room(group.lines, group.currentLines, 2);
      own(node);
      const OdUInt32 first = static_cast<OdUInt32>(node.points.size());
      node.points.insert(node.points.end(), {points[i - 1], points[i]});
      node.colors.insert(node.colors.end(), 2, color);
      node.indices.insert(node.indices.end(), {first, first + 1});
    }
  }
  Group* into = nullptr;
  // The node the next vertices go into; a new one when they would not fit.
  Node& room(std::vector<Node>& nodes, size_t& current, size_t vertices)
  {
    if (nodes.empty() || nodes[current].points.size() + vertices > kNodeVertices) {
      nodes.emplace_back();
      current = nodes.size() - 1;
    }
    Node& node = nodes[current];
    if (keepRequests)
      node.requests.push_back(
        {static_cast<OdUInt32>(node.points.size()), static_cast<OdUInt32>(node.indices.size()), owner});
    return node;
  }
  // The calls for room of another collector's nodes made again here, in their order.
  void replay(std::vector<Node>& from, std::vector<Node>& nodes, size_t& current)
  {
    for (Node& n : from) {
      for (size_t r = 0; r < n.requests.size(); ++r) {
        const Node::Request& q = n.requests[r];
        const size_t pointEnd = r + 1 < n.requests.size() ? n.requests[r + 1].point : n.points.size();
        const size_t indexEnd = r + 1 < n.requests.size() ? n.requests[r + 1].index : n.indices.size();
        Node& node = room(nodes, current, pointEnd - q.point);
        if (node.runs.empty() || node.runs.back().first != q.owner)
          node.runs.emplace_back(q.owner, static_cast<OdUInt32>(node.indices.size()));
        const OdUInt32 base = static_cast<OdUInt32>(node.points.size());
        node.points.insert(node.points.end(), n.points.begin() + std::ptrdiff_t(q.point),
                           n.points.begin() + std::ptrdiff_t(pointEnd));
        node.colors.insert(node.colors.end(), n.colors.begin() + std::ptrdiff_t(q.point),
                           n.colors.begin() + std::ptrdiff_t(pointEnd));
        for (size_t i = q.index; i < indexEnd; ++i)
          node.indices.push_back(base + (n.indices[i] - q.point));
      }
      Node().points.swap(n.points);
    }
    from.clear();
  }
  size_t currentLines = 0;
  size_t currentTriangles = 0;
  size_t currentGradients = 0;
  size_t currentFlat = 0;
  size_t currentSmooth = 0;
};

// Threads besides the caller's for a build's work that parts well.
size_t buildHelpers()
{
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<size_t>(7, cores > 1 ? cores - 1 : 0);
}

// fn(k) for k below count, on the caller's thread and up to helpers more; each k once.
void onBuildThreads(size_t count, size_t helpers, const std::function<void(size_t)>& fn)
{
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < count;)
      fn(k);
  };
  std::vector<std::thread> threads;
  for (size_t t = 0; t < std::min(helpers, count > 0 ? count - 1 : 0); ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break; // those there are share the work
    }
  }
  work();
  for (std::thread& t : threads)
    t.join();
}

// The segments of the nodes sorted into nodes by the square of a grid over the extents that
// holds each segment's middle, each entity's runs kept in its order within a square. Drawings of
// few segments keep their nodes. The squares are parted between threads: each lays its own
// squares from all segments in order, so the nodes are the same however many there are.
void binByPlace(std::vector<LineCollector::Node>& nodes, const OdGeExtents3d& extents)
{
  constexpr size_t kFewSegments = kBinnedSegments;
  constexpr size_t kSegmentsPerSquare = 4000;
  size_t segments = 0;
  std::vector<size_t> firstOf; // each node's first segment
  firstOf.reserve(nodes.size());
  for (const LineCollector::Node& n : nodes) {
    firstOf.push_back(segments);
    segments += n.indices.size() / 2;
  }
  if (segments < kFewSegments || !extents.isValidExtents())
    return;
  const int side = std::min(32, std::max(1, static_cast<int>(std::sqrt(double(segments) / kSegmentsPerSquare))));
  const size_t squareCount = static_cast<size_t>(side * side);
  const OdGePoint3d lo = extents.minPoint();
  const OdGeVector3d size = extents.maxPoint() - lo;
  const double w = size.x > 0.0 ? size.x : 1.0, h = size.y > 0.0 ? size.y : 1.0;
  const size_t helpers = buildHelpers();
  // The square of each segment first, then each square's nodes made at their size: copying the
  // segments once into storage that does not grow.
  std::vector<std::uint16_t> squareOf(segments);
  onBuildThreads(nodes.size(), helpers, [&](size_t k) {
    const LineCollector::Node& n = nodes[k];
    size_t at = firstOf[k];
    for (size_t i = 0; i + 1 < n.indices.size(); i += 2) {
      const OdGePoint3d& a = n.points[n.indices[i]];
      const OdGePoint3d& b = n.points[n.indices[i + 1]];
      const double mx = ((a.x + b.x) * 0.5 - lo.x) / w, my = ((a.y + b.y) * 0.5 - lo.y) / h;
      const int cx = std::min(side - 1, std::max(0, static_cast<int>(mx * side)));
      const int cy = std::min(side - 1, std::max(0, static_cast<int>(my * side)));
      squareOf[at++] = static_cast<std::uint16_t>(cy * side + cx);
    }
  });
  std::vector<size_t> counts(squareCount, 0);
  for (std::uint16_t square : squareOf)
    ++counts[square];
  std::vector<std::vector<LineCollector::Node>> squares(squareCount);
  auto nodeFor = [&](size_t square) -> LineCollector::Node& {
    std::vector<LineCollector::Node>& into = squares[square];
    if (into.empty() || into.back().points.size() + 2 > kNodeVertices) {
      into.emplace_back();
      const size_t vertices = std::min(kNodeVertices, 2 * counts[square]);
      into.back().points.reserve(vertices);
      into.back().colors.reserve(vertices);
      into.back().indices.reserve(vertices);
      counts[square] -= vertices / 2;
    }
    return into.back();
  };
  const size_t bands = std::min(squareCount, helpers + 1);
  onBuildThreads(bands, helpers, [&](size_t band) {
    const size_t from = squareCount * band / bands, to = squareCount * (band + 1) / bands;
    size_t segment = 0;
    for (const LineCollector::Node& n : nodes) {
      size_t run = 0;
      for (size_t i = 0; i + 1 < n.indices.size(); i += 2) {
        const size_t square = squareOf[segment++];
        if (square < from || square >= to)
          continue;
        while (run + 1 < n.runs.size() && n.runs[run + 1].second <= i)
          ++run;
        const int owner = n.runs.empty() ? -1 : n.runs[run].first;
        LineCollector::Node& node = nodeFor(square);
        if (node.runs.empty() || node.runs.back().first != owner)
          node.runs.emplace_back(owner, static_cast<OdUInt32>(node.indices.size()));
        const OdUInt32 first = static_cast<OdUInt32>(node.points.size());
        node.points.push_back(n.points[n.indices[i]]);
        node.points.push_back(n.points[n.indices[i + 1]]);
        node.colors.push_back(n.colors[n.indices[i]]);
        node.colors.push_back(n.colors[n.indices[i + 1]]);
        node.indices.push_back(first);
        node.indices.push_back(first + 1);
      }
    }
  });
  nodes.clear();
  for (std::vector<LineCollector::Node>& square : squares)
    for (LineCollector::Node& n : square)
      nodes.push_back(std::move(n));
}

// The drawing's context for one build of the geometry, during which the drawing does not change:
// each layer's traits and each linetype's pattern are read once, not again for every entity that
// names them (a layer record opened a few times per entity was most of a large drawing's build).
class BuildContext : public OdGiContextForDbDatabase
{
public:
  struct Layer
  {
    bool found = false;
    OdGiLayerTraitsData traits;
  };
  // What a build has read of the layers and linetypes.
  struct Tables
  {
    std::map<OdDbObjectId, Layer> layers;
    std::map<OdDbObjectId, std::vector<double>> patterns;
  };

  bool layerTraits(const OdDbObjectId& layerId, OdGiLayerTraitsData& traits) const override
  {
    if (!(m_layerValid && layerId == m_lastLayer)) {
      auto it = m_own.layers.find(layerId);
      if (m_fixed && it == m_own.layers.end()) {
        const auto fixed = m_fixed->layers.find(layerId);
        if (fixed != m_fixed->layers.end())
          it = m_own.layers.emplace(layerId, fixed->second).first;
      }
      if (it == m_own.layers.end()) {
        Layer read;
        read.found = OdGiContextForDbDatabase::layerTraits(layerId, read.traits);
        it = m_own.layers.emplace(layerId, read).first;
        ++m_version;
      }
      m_lastLayer = layerId;
      m_last = it->second;
      m_layerValid = true;
    }
    if (m_last.found)
      traits = m_last.traits;
    return m_last.found;
  }
  std::vector<double> linetypePattern(const OdDbObjectId& linetypeId) const override
  {
    auto it = m_own.patterns.find(linetypeId);
    if (m_fixed && it == m_own.patterns.end()) {
      const auto fixed = m_fixed->patterns.find(linetypeId);
      if (fixed != m_fixed->patterns.end())
        it = m_own.patterns.emplace(linetypeId, fixed->second).first;
    }
    if (it == m_own.patterns.end()) {
      it = m_own.patterns.emplace(linetypeId, OdGiContextForDbDatabase::linetypePattern(linetypeId)).first;
      ++m_version;
    }
    return it->second;
  }
  bool knowsLinetype(const OdDbObjectId& linetypeId) const { return m_own.patterns.count(linetypeId) != 0; }

  // A copy of what was read so far, made again only once more was read: the contexts of the
  // build's other threads look there and open nothing.
  std::shared_ptr<const Tables> snapshot() const
  {
    if (!m_snapshot || m_snapshotVersion != m_version) {
      m_snapshot = std::make_shared<const Tables>(m_own);
      m_snapshotVersion = m_version;
    }
    return m_snapshot;
  }
  void readFrom(std::shared_ptr<const Tables> tables) { m_fixed = std::move(tables); }

private:
  mutable Tables m_own;
  std::shared_ptr<const Tables> m_fixed;
  mutable std::shared_ptr<const Tables> m_snapshot;
  mutable size_t m_version = 0;
  mutable size_t m_snapshotVersion = 0;
  mutable OdDbObjectId m_lastLayer;
  mutable Layer m_last;
  mutable bool m_layerValid = false;
};

class GeometryVectorizer : public OdGiBaseVectorizer
{
public:
  GeometryVectorizer(LineCollector& output, const ODCOLORREF* palette, OdDbDatabase* db, double pixelSize,
                     const std::vector<OdDbObjectId>& offScreen, bool faces)
    : m_output(output), m_palette(palette), m_pixel(pixelSize), m_offScreen(offScreen)
  {
    OdSmartPtr<BuildContext> context = OdRxObjectImpl<BuildContext>::createObject();
    m_build = context.get();
    m_context = context;
    m_context->setDatabase(db);
    setContext(m_context.get());
    setOutput(&m_output);
    // Solids give their faces too while a view is shaded: the build serves the wireframe and the
    // shaded views alike. Otherwise they are not faceted at all.
    setRegenType(faces ? kOdGiHideOrShadeCommand : kOdGiStandardDisplay);
    // Chords within half a pixel of their curves.
    m_output.setDeviation(std::max(pixelSize * 0.5, 1e-9));
  }

  // What is off the picture is left out wherever it is drawn, within a block too.
  void draw(const OdGiDrawable* drawable) override
  {
    if (!VyIsOffScreen(m_offScreen, drawable))
      OdGiBaseVectorizer::draw(drawable);
  }
  // Every stroke and fill in this colour (0x00BBGGRR); negative: their own colours.
  void setSingleColor(long long color) { m_single = color; }
  BuildContext& buildContext() const { return *m_build; }

protected:
  void onTraitsModified() override
  {
    const OdGiEffectiveTraits& traits = effectiveTraits();
    ODCOLORREF color = m_palette[7];
    if (traits.color.isByColor()) {
      color = ODRGB(traits.color.red(), traits.color.green(), traits.color.blue());
    } else if (traits.color.isByACI()) {
      int index = std::abs(traits.color.colorIndex());
      if (index < 1 || index > 255)
        index = 7;
      color = m_palette[index];
    }
    if (m_single >= 0)
      color = static_cast<ODCOLORREF>(m_single);
    m_output.color = 0xFF000000u | (color & 0x00FFFFFFu);
    m_output.fill = traits.fillType == kOdGiFillAlways;
    // The default weight (and anything thinner than it) draws a pixel wide.
    m_output.weight = traits.lineWeight > 25 ? static_cast<int>(traits.lineWeight) : 0;
    m_output.gradient = (traits.drawFlags & OdGiSubEntityTraits::kDrawGradientFill) != 0;
    m_output.dashes.clear();
    m_output.linetype = OdDbObjectId();
    m_output.linetypeScale = traits.linetypeScale;
    if (traits.dashed)
      m_output.dashes = {4.0 * m_pixel, -2.0 * m_pixel};
    else
      applyLinetype(traits);
  }

private:
  // The linetype's dashes in world lengths; a pattern too fine or too coarse to see on screen
  // draws continuous, and a dot is a pixel long.
  void applyLinetype(const OdGiEffectiveTraits& traits)
  {
    if (traits.linetype.isNull())
      return;
    const std::vector<double> pattern = m_context->linetypePattern(traits.linetype);
    if (pattern.empty())
      return;
    double scale = traits.linetypeScale;
    if (OdDbDatabase* db = m_context->database())
      scale *= db->getLTSCALE() > 0.0 ? db->getLTSCALE() : 1.0;
    double total = 0.0;
    std::vector<double> dashes;
    for (double length : pattern) {
      const bool dash = length >= 0.0;
      const double world = std::max(std::fabs(length) * scale, dash ? m_pixel : 0.0);
      total += world;
      dashes.push_back(dash ? world : -world);
    }
    const double pixels = total / m_pixel;
    if (pixels < 4.0 || pixels > 1e5)
      return;
    m_output.dashes = dashes;
    m_output.linetype = traits.linetype;
  }

  LineCollector& m_output;
  const ODCOLORREF* m_palette;
  double m_pixel;
  const std::vector<OdDbObjectId>& m_offScreen;
  OdGiContextForDbDatabasePtr m_context;
  BuildContext* m_build = nullptr;
  long long m_single = -1;
};

// Entities drawn on the building thread before a drawing counts as large.
int g_drawnAlone = 4096;
// Entities of one part of a large drawing.
size_t g_partEntities = 2048;

// The build of a large drawing's geometry in parts of consecutive entities, each into a
// collector of its own. This thread only walks the block's ids; a few threads take the parts,
// open their entities and draw them when all are plain curves (lines, circles, arcs, light
// polylines, on a layer that shows, no overrules, no reactors): such an entity reads its own
// fields, and every layer and linetype was read here beforehand. A part with any other entity is
// drawn here, once the threads are done. The parts are taken in in the drawing's order.
class PartedBuild
{
public:
  struct Part
  {
    std::vector<OdDbObjectId> ids;
    std::vector<int> owners;
    std::vector<OdDbObjectPtr> objects; // opened by whoever takes the part
    bool drawn = false;
    bool judged = false;
    LineCollector out;
    std::unique_ptr<GeometryVectorizer> by;
    std::exception_ptr error;
  };

  using Draw = std::function<void(LineCollector&, GeometryVectorizer&, OdDbEntity*, int)>;
  using Make = std::function<std::unique_ptr<GeometryVectorizer>(LineCollector&)>;

  PartedBuild(Draw draw, Make make, GeometryVectorizer& main)
    : m_drawEntity(std::move(draw)), m_make(std::move(make))
  {
    readTables(main.buildContext());
    m_snapshot = main.buildContext().snapshot();
    m_snapshotDatabase = main.buildContext().database();
    for (OdRxClass* cls : {OdDbLine::desc(), OdDbCircle::desc(), OdDbArc::desc(), OdDbPolyline::desc()}) {
      bool none = true;
      for (const OdRxClass* c = cls; c && none; c = c->myParent())
        none = c->overrules().empty();
      m_plainClasses.emplace_back(cls, none);
    }
  }
  ~PartedBuild()
  {
    join();
    // Parts left open by an error close in the drawing's order too.
    for (const std::unique_ptr<Part>& part : m_parts)
      OdDbObject::releaseObjects(part->objects.data(), part->objects.size());
  }

  void add(const OdDbObjectId& id, int owner)
  {
    if (!m_open) {
      m_parts.push_back(std::make_unique<Part>());
      m_open = m_parts.back().get();
      m_open->ids.reserve(g_partEntities);
      m_open->owners.reserve(g_partEntities);
    }
    m_open->ids.push_back(id);
    m_open->owners.push_back(owner);
    if (m_open->ids.size() >= g_partEntities)
      close();
  }

  // False, with nothing taken in, when plainOnly and a part holds an entity that is not plain:
  // only a build on the main thread may draw that.
  bool finish(LineCollector& lines, bool plainOnly = false)
  {
    if (m_open) {
      // The last part is drawn here: the threads have the others.
      m_open->by = m_make(m_open->out);
      m_open->by->buildContext().readFrom(m_snapshot);
      m_open = nullptr;
    }
    // A share of the threads' parts, then what only this thread may draw.
    for (Part* part; (part = next()) != nullptr;)
      take(*part);
    join();
    for (const std::unique_ptr<Part>& part : m_parts)
      if (!part->error && !part->drawn) {
        if (plainOnly) {
          // The last part was kept for this thread, unjudged.
          if (!part->judged)
            take(*part);
          if (!part->error && !part->drawn)
            return false;
          continue;
        }
        drawHere(*part);
      }
    for (const std::unique_ptr<Part>& part : m_parts) {
      if (part->error)
        std::rethrow_exception(part->error);
      lines.absorb(part->out);
      part->by.reset();
      OdDbObject::releaseObjects(part->objects.data(), part->objects.size());
      part->objects.clear();
    }
    lines.settleLines();
    return true;
  }

  // A part met an entity that only the walking thread may draw.
  bool metNotPlain() const { return m_notPlain; }

  // An entity that the threads would draw, judged on the walking thread.
  bool plain(OdDbEntity* entity)
  {
    if (!m_judge)
      m_judge = std::make_unique<Judge>(Judge{*m_snapshot, m_plainClasses, m_snapshotDatabase, {}, {}});
    return m_judge->plain(entity);
  }

private:
  // Every layer's traits and linetype's pattern read here, so that the other threads judge and
  // draw from what was read and open no table.
  static void readTables(BuildContext& context)
  {
    OdDbDatabase* db = context.database();
    if (!db)
      return;
    if (OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject()))
      for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) {
        OdGiLayerTraitsData traits;
        (void)context.layerTraits(it->getRecordId(), traits);
      }
    if (OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject()))
      for (OdDbSymbolTableIteratorPtr it = linetypes->newIterator(); !it->done(); it->step())
        (void)context.linetypePattern(it->getRecordId());
  }

  // Drawn elsewhere: what it reads is its own or was read here, no overrule of its class or of a
  // class it derives from runs there, and no reactor hears it close there.
  struct Judge
  {
    const BuildContext::Tables& tables;
    const std::vector<std::pair<OdRxClass*, bool>>& classes;
    OdDbDatabase* db;
    OdDbObjectId lastLayer, lastLinetype;
    bool lastValid = false, lastPlain = false;

    bool plain(OdDbEntity* entity)
    {
      const std::type_info& type = typeid(*entity);
      if (type != typeid(OdDbLine) && type != typeid(OdDbCircle) && type != typeid(OdDbArc) &&
          type != typeid(OdDbPolyline))
        return false;
      OdRxClass* cls = entity->isA();
      auto known =
        std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.first == cls; });
      if (known == classes.end() || !known->second)
        return false;
      if (entity->visibility() == OdDb::kInvisible || !entity->getTransientReactors().isEmpty())
        return false;
      const OdDbObjectId layerId = entity->layerId();
      const OdDbObjectId own = entity->linetypeId();
      // Most entities name the layer and linetype of the one before.
      if (lastValid && layerId == lastLayer && own == lastLinetype)
        return lastPlain;
      lastValid = true;
      lastLayer = layerId;
      lastLinetype = own;
      lastPlain = false;
      const BuildContext::Layer* layer = nullptr;
      if (!layerId.isNull()) {
        const auto it = tables.layers.find(layerId);
        if (it == tables.layers.end())
          return false; // not read here
        layer = &it->second;
      }
      const bool found = layer && layer->found;
      if (found && (layer->traits.off || layer->traits.frozen))
        return false;
      // The linetype its traits come to, as the vectorizer resolves them at the top level.
      OdDbObjectId linetype = own;
      if (db && !linetype.isNull() && linetype == db->getLinetypeByBlockId())
        linetype = OdDbObjectId();
      else if (linetype.isNull() || (db && linetype == db->getLinetypeByLayerId()))
        linetype = found ? layer->traits.linetype : OdDbObjectId();
      if (!linetype.isNull() && tables.patterns.find(linetype) == tables.patterns.end())
        return false;
      lastPlain = true;
      return true;
    }
  };

  void close()
  {
    Part* part = m_open;
    m_open = nullptr;
    part->by = m_make(part->out);
    part->by->buildContext().readFrom(m_snapshot);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_queue.push_back(part);
    }
    m_wake.notify_one();
    if (m_threads.size() < buildHelpers() && m_threads.size() < m_queue.size() + 1) {
      try {
        m_threads.emplace_back([this] {
          for (Part* p; (p = next(true)) != nullptr;)
            take(*p);
        });
      } catch (const std::system_error&) {
        // no thread to be had: this one takes the part at the end
      }
    }
  }

  // The next part for a thread; a helper waits while parts may still come.
  Part* next(bool wait = false)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (wait)
      m_wake.wait(lock, [&] { return !m_queue.empty() || m_done; });
    if (m_queue.empty())
      return nullptr;
    Part* part = m_queue.front();
    m_queue.pop_front();
    return part;
  }

  void open(Part& part)
  {
    part.objects.resize(part.ids.size());
    OdDbObjectId::openObjectsForRead(part.ids.data(), part.ids.size(), part.objects.data());
  }

  // Opened, judged and, when all of it may be, drawn and closed on this thread.
  void take(Part& part)
  {
    part.judged = true;
    try {
      open(part);
      Judge judge{*m_snapshot, m_plainClasses, part.by->buildContext().database()};
      for (const OdDbObjectPtr& object : part.objects)
        if (OdDbEntity* entity = entityOf(object); entity && !judge.plain(entity)) {
          m_notPlain = true;
          return; // drawn here at the end, still open
        }
      drawAll(part);
      OdDbObject::releaseObjects(part.objects.data(), part.objects.size());
      part.objects.clear();
    } catch (...) {
      part.error = std::current_exception();
    }
  }

  void drawHere(Part& part)
  {
    try {
      if (part.objects.empty())
        open(part);
      drawAll(part);
    } catch (...) {
      part.error = std::current_exception();
    }
  }

  static OdDbEntity* entityOf(const OdDbObjectPtr& object)
  {
    return object && object->isKindOf(OdDbEntity::desc()) ? static_cast<OdDbEntity*>(object.get()) : nullptr;
  }

  void drawAll(Part& part)
  {
    for (size_t i = 0; i < part.objects.size(); ++i)
      if (OdDbEntity* entity = entityOf(part.objects[i]))
        m_drawEntity(part.out, *part.by, entity, part.owners[i]);
    part.out.owner = -1;
    part.drawn = true;
  }

  void join()
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
      if (t.joinable())
        t.join();
    m_threads.clear();
  }

  std::vector<std::unique_ptr<Part>> m_parts;
  Part* m_open = nullptr;
  const Draw m_drawEntity;
  const Make m_make;
  std::shared_ptr<const BuildContext::Tables> m_snapshot;
  // The plain curves' classes and whether none of their chain has an overrule.
  std::vector<std::pair<OdRxClass*, bool>> m_plainClasses;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Part*> m_queue;
  std::vector<std::thread> m_threads;
  bool m_done = false;
  OdDbDatabase* m_snapshotDatabase = nullptr;
  std::unique_ptr<Judge> m_judge;
  std::atomic<bool> m_notPlain{false};
};
} // namespace

CVyGLDisplayDevice::CVyGLDisplayDevice(CVyDocument* document, CVyDisplayContext* context)
  : CVyDisplayDevice(document, context)
{
  SetDeviceType(0);
}

void CVyGLDisplayDevice::SetLargeDrawingParts(int drawnAlone, int partEntities)
{
  g_drawnAlone = std::max(0, drawnAlone);
  g_partEntities = static_cast<size_t>(std::max(1, partEntities));
}

CVyGLDisplayDevice::~CVyGLDisplayDevice()
{
  dropPreparedGeometry();
  CVyGLDisplayContext* context = glContext();
  if (context && context->makeCurrent()) {
    releaseGeometry();
    releaseViewPicture(true);
  } else {
    (void)m_geometry.release(); // its buffers went with their context
    releaseViewPicture(false);
    dropRecording(false);
  }
}

CVyGLDisplayContext* CVyGLDisplayDevice::glContext() const
{
  return dynamic_cast<CVyGLDisplayContext*>(GetDisplayContext());
}

CVyGsMetafileContext* CVyGLDisplayDevice::CreateDrawContext(int type, CVyDisplayContext* display, int)
{
  if (type != kSceneContext && type != kTrackerContext)
    return nullptr;
  auto* context = dynamic_cast<CVyGLDisplayContext*>(display ? display : GetDisplayContext());
  return new CVyGLDisplayRenderer(type == kTrackerContext, context);
}

QImage CVyGLDisplayDevice::RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl*,
                                         const std::vector<OdDbObjectId>* highlighted)
{
  // A change of the highlighted set takes them out of the geometry (the overlay draws them).
  std::vector<OdDbObjectId> lit = highlighted ? *highlighted : std::vector<OdDbObjectId>();
  std::sort(lit.begin(), lit.end());
  const bool sameModes = info.m_drawMode == m_lastDrawMode && info.m_renderMode == m_lastRenderMode;
  m_lastDrawMode = info.m_drawMode;
  m_lastRenderMode = info.m_renderMode;
  // What is off the picture (an entity of a block too) is left out of the geometry made anew.
  if (info.m_offScreen != m_offScreen) {
    m_offScreen = info.m_offScreen;
    m_geometryStale = true;
    m_paperStale = true;
  }
  if (lit != m_highlighted) {
    // An update that changed only the selection redraws the picture where it changed.
    constexpr size_t kFewChanged = 2000;
    std::vector<OdDbObjectId> changed;
    std::set_symmetric_difference(lit.begin(), lit.end(), m_highlighted.begin(), m_highlighted.end(),
                                  std::back_inserter(changed));
    m_highlighted = std::move(lit);
    m_highlightStale = true;
    // Only over a recording of calls: a display list is recorded anew with the whole picture.
    const auto* stream = dynamic_cast<const CVyGLCache*>(m_recording.get());
    const bool calls = stream && !stream->IsGLListPainting();
    if (calls && sameModes && m_litPending.size() + changed.size() <= kFewChanged) {
      m_litPending.insert(m_litPending.end(), changed.begin(), changed.end());
      CVyDisplayContext* context = GetDisplayContext();
      return context ? context->GetPicture() : QImage();
    }
  }
  ++m_renderRequests;
  CVyDisplayContext* context = GetDisplayContext();
  return context ? context->GetPicture() : QImage();
}

void CVyGLDisplayDevice::DrawHighlighted(QPainter& painter)
{
  CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView();
  if (m_highlighted.empty() || !view)
    return;
  CVyGDIContext context(false, &painter, GetVyDocument(), view);
  context.SetWorldToDevice(view->worldToDevice());
  context.SetPalette(GetPalette());
  for (const OdDbObjectId& id : m_highlighted) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (!entity.isNull())
      context.DrawEntity(entity.get(), CVyGDIContext::kHighlighted);
  }
}

void CVyGLDisplayDevice::DrawingChanged()
{
  dropPreparedGeometry();
  m_geometryStale = true;
  m_paperStale = true;
  // The linetypes may have changed or gone with the drawing: their records and programs are
  // made anew at their next draw.
  CVyGLImplCommon* gl = m_geometryContext && m_geometryContext->IsInitialised()
                          ? dynamic_cast<CVyGLImplCommon*>(&m_geometryContext->GetGLAPI())
                          : nullptr;
  if (CVyGLLineTypeCache* lt = gl ? gl->GetLineTypeCache() : nullptr)
    for (const LinetypedNodes& group : m_linetyped)
      lt->DropCacheFor(group.linetype);
  CVyDisplayDevice::DrawingChanged();
}

void CVyGLDisplayDevice::ReleaseGLData(bool alive)
{
  if (!alive)
    m_geometryContext = nullptr;
  releaseGeometry();
  releaseViewPicture(alive);
  m_geometryStale = true;
}

void CVyGLDisplayDevice::releaseGeometry()
{
  if (m_geometry && m_geometryContext)
    m_geometryContext->DataManagerDestroyed();
  // The recording names the storage's buffers of these nodes.
  dropRecording(m_geometryContext != nullptr);
  m_nodes.clear();
  m_nodeExtents.clear();
  m_gradientNodes.clear();
  m_flatNodes.clear();
  m_smoothNodes.clear();
  m_owned.clear();
  m_owners.clear();
  m_hidden.clear();
  m_areaNodes = 0;
  m_images.clear();
  m_linetyped.clear();
  m_weighted.clear();
  m_geometry.reset();
  m_geometryContext = nullptr;
  m_segments = 0;
  m_paperNodes.clear();
  m_paperContext = nullptr;
  m_paperStale = true;
}

// What a build of the model space reads, fixed before it starts.
struct CVyGLDisplayDevice::GeometryInputs
{
  OdDbDatabase* db = nullptr;
  double pixelSize = 1.0;
  bool textFill = true;
  long long singleColor = -1;
  std::vector<OdDbObjectId> offScreen;
  std::vector<ODCOLORREF> palette;
  // The picture repeated geometry is drawn for; none draws it all (within its count).
  std::optional<OdGiDrawWindow> window;
  // The solids' faces made for a shaded view.
  bool faces = false;

  bool operator==(const GeometryInputs& other) const
  {
    const bool sameWindow =
      window.has_value() == other.window.has_value() &&
      (!window || (window->worldToDevice() == other.window->worldToDevice() &&
                   window->width() == other.window->width() && window->height() == other.window->height()));
    return db == other.db && pixelSize == other.pixelSize && textFill == other.textFill &&
           singleColor == other.singleColor && offScreen == other.offScreen && palette == other.palette &&
           faces == other.faces && sameWindow;
  }
};

// A build of the model space: what it read and what it made; one made beside the window's first
// show has its thread here too.
struct CVyGLDisplayDevice::ModelSpaceBuild
{
  GeometryInputs in;

  LineCollector lines;
  std::vector<OdDbObjectId> owners;
  int entities = 0;
  bool found = false; // the drawing has a model space
  // Repeated geometry left out of the window or drawn as marks: another view needs a new build.
  bool culled = false;

  std::thread thread;
  bool plain = false; // all of it was made on the build's thread
  std::exception_ptr error;
  double ms = 0.0;
};

CVyGLDisplayDevice::PassSettings CVyGLDisplayDevice::passSettings(CVyViewImpl* view)
{
  PassSettings pass;
  const double pixels = view->PixelsPerUnit();
  pass.pixelSize = pixels > 0.0 ? 1.0 / pixels : 1.0;
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  pass.textFill = host ? host->getTEXTFILL() : true;
  unsigned int single = 0;
  pass.singleColor =
    CVyRenderBaseGateImpl::GetViewSingleColorMode(view, &single) ? static_cast<long long>(single) : -1;
  return pass;
}

std::optional<OdGiDrawWindow> CVyGLDisplayDevice::viewWindow(CVyViewImpl* view, int width, int height)
{
  if (!view || width <= 0 || height <= 0)
    return std::nullopt;
  CVyViewDrawInfo info;
  info.InitializeOutputSize(width, height);
  info.InitializeFromVyView(view);
  info.InitializeOutputSize(width, height);
  // A quarter of the view round each side: a short pan keeps the build.
  return OdGiDrawWindow(info.GetWorldToDevice(), width, height, std::max(width, height) / 4.0);
}

CVyGLDisplayDevice::GeometryInputs CVyGLDisplayDevice::geometryInputs(double pixelSize, bool textFill,
                                                                      long long singleColor) const
{
  GeometryInputs in;
  in.db = GetDatabase();
  in.pixelSize = pixelSize;
  in.textFill = textFill;
  in.singleColor = singleColor;
  in.offScreen = m_offScreen;
  in.window = m_viewWindow;
  in.faces = facesWanted();
  // Copied: the parts' vectorizers are made while other threads hold the drawing's objects.
  const ODCOLORREF* palette = geometryPalette();
  in.palette.assign(palette, palette + 256);
  return in;
}

bool CVyGLDisplayDevice::facesWanted() const
{
  if (!currentPaperLayout().isNull())
    return m_sheetFaces;
  for (int i = 0; i < NumViews(); ++i)
    if (vyshading::IsShaded(vyshading::ViewMode(ViewAt(i), GetDatabase())))
      return true;
  return false;
}

bool CVyGLDisplayDevice::collectModelSpace(ModelSpaceBuild& build, bool plainOnly)
{
  const GeometryInputs& in = build.in;
  OdDbDatabase* db = in.db;
  OdDbBlockTableRecordPtr space =
    db ? OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject()) : OdDbBlockTableRecordPtr();
  if (space.isNull())
    return true;
  build.found = true;
  LineCollector& lines = build.lines;
  lines.textFill = in.textFill;
  const ODCOLORREF* palette = in.palette.data();
  const double pixel = std::max(in.pixelSize, 1e-9);
  GeometryVectorizer draw(lines, palette, db, pixel, in.offScreen, in.faces);
  draw.setSingleColor(in.singleColor);
  // Spent by the build's repeated geometry: a copy of the inputs' window.
  std::optional<OdGiDrawWindow> window = in.window;
  if (window)
    draw.setDrawWindow(&*window);
  const auto drawEntity = [](LineCollector& into, GeometryVectorizer& by, OdDbEntity* entity, int owner) {
    into.owner = owner;
    // Asked of the class first: a failed cast costs a walk over the protocol extensions.
    into.placing = entity->isKindOf(OdDbRasterImage::desc()) ? OdDbRasterImage::cast(entity).get() : nullptr;
    const size_t images = into.images.size();
    by.doDraw(entity);
    for (size_t i = images; i < into.images.size(); ++i)
      into.images[i].entity = entity->objectId();
    into.placing = nullptr;
  };
  const auto makePart = [&](LineCollector& part) {
    part.textFill = lines.textFill;
    part.keepRequests = true;
    auto by = std::make_unique<GeometryVectorizer>(part, palette, db, pixel, in.offScreen, in.faces);
    by->setSingleColor(in.singleColor);
    return by;
  };
  // Every entity, the highlighted ones too: a selection only hides their indices. A large
  // drawing's entities go to other threads part by part while this one walks the ids; the parts
  // are then taken in in the drawing's order. A plain-only build judges the first entities too.
  std::unique_ptr<PartedBuild> parted;
  if (plainOnly)
    parted = std::make_unique<PartedBuild>(drawEntity, makePart, draw);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    if (!parted && build.entities >= g_drawnAlone)
      parted = std::make_unique<PartedBuild>(drawEntity, makePart, draw);
    if (parted && build.entities >= g_drawnAlone) {
      // The parts open their entities: a block holds entities only.
      const OdDbObjectId id = it->objectId();
      if (!in.offScreen.empty() && std::binary_search(in.offScreen.begin(), in.offScreen.end(), id))
        continue;
      // A plain-only build ends at the first part that is not.
      if (plainOnly && parted->metNotPlain())
        return false;
      const int owner = static_cast<int>(build.owners.size());
      build.owners.push_back(id);
      ++build.entities;
      parted->add(id, owner);
      continue;
    }
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || VyIsOffScreen(in.offScreen, entity.get()))
      continue;
    if (plainOnly && !parted->plain(entity.get()))
      return false;
    const int owner = static_cast<int>(build.owners.size());
    build.owners.push_back(entity->objectId());
    ++build.entities;
    drawEntity(lines, draw, entity.get(), owner);
  }
  if (parted && !parted->finish(lines, plainOnly))
    return false;
  build.culled = window && (window->culled() || window->cut());
  // A bound met in the margin round the view leaves that margin short: the next move of the
  // view draws anew.
  if (window && window->cut())
    build.in.window = OdGiDrawWindow(window->worldToDevice(), window->width(), window->height(), 0.0);
  lines.owner = -1;
  // A large drawing's plain strokes go into nodes by where they lie, so that a pass over a part
  // of the window (the strips of a pan) draws the nodes there only.
  binByPlace(lines.lineNodes, lines.extents);
  return true;
}

void CVyGLDisplayDevice::BeginFirstShow() { m_firstShow = true; }

void CVyGLDisplayDevice::EndFirstShow()
{
  m_firstShow = false;
  dropPreparedGeometry();
}

void CVyGLDisplayDevice::PrepareGeometry(int width, int height)
{
  if (!m_firstShow || m_prepared || m_geometry || width <= 0 || height <= 0 || !currentPaperLayout().isNull())
    return;
  // The views at the size the first paint gives them.
  if (width != GetDisplayContext()->GetWidth() || height != GetDisplayContext()->GetHeight())
    onSize(width, height);
  CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView();
  if (!view)
    return;
  // As the pass will set them.
  const PassSettings pass = passSettings(view);
  m_viewWindow = viewWindow(view, width, height);
  auto build = std::make_unique<ModelSpaceBuild>();
  build->in = geometryInputs(pass.pixelSize, pass.textFill, pass.singleColor);
  ModelSpaceBuild* job = build.get();
  try {
    job->thread = std::thread([job] {
      QElapsedTimer clock;
      clock.start();
      try {
        job->plain = collectModelSpace(*job, true);
      } catch (...) {
        job->error = std::current_exception();
      }
      job->ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
  } catch (const std::system_error&) {
    return; // no thread to be had: the pass builds
  }
  m_prepared = std::move(build);
}

bool CVyGLDisplayDevice::takePreparedGeometry(double pixelSize)
{
  if (!m_prepared)
    return false;
  std::unique_ptr<ModelSpaceBuild> job = std::move(m_prepared);
  job->thread.join();
  // A fault is met again by the pass's own build.
  if (job->error || !job->plain ||
      !(job->in == geometryInputs(pixelSize, m_geometryTextFill, m_geometrySingleColor)))
    return false;
  QElapsedTimer clock;
  clock.start();
  beginGeometry(pixelSize);
  m_geometryCulled = job->culled;
  m_geometryWindow = job->in.window;
  installGeometry(*job, clock, job->ms);
  ++m_preparedBuilds;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: model space geometry taken from the window's first show (%d entities)\n",
                 m_entities);
  return true;
}

void CVyGLDisplayDevice::dropPreparedGeometry()
{
  if (!m_prepared)
    return;
  m_prepared->thread.join();
  m_prepared.reset();
}

void CVyGLDisplayDevice::buildGeometry(double pixelSize)
{
  QElapsedTimer clock;
  clock.start();
  beginGeometry(pixelSize);
  auto build = std::make_unique<ModelSpaceBuild>();
  build->in = geometryInputs(pixelSize, m_geometryTextFill, m_geometrySingleColor);
  collectModelSpace(*build, false);
  m_geometryCulled = build->culled;
  m_geometryWindow = build->in.window;
  installGeometry(*build, clock, 0.0);
}

void CVyGLDisplayDevice::beginGeometry(double pixelSize)
{
  releaseGeometry();
  m_geometryStale = false;
  m_geometryPixel = pixelSize;
  m_geometryOf = GetDatabase();
  m_geometryExtents = OdGeExtents3d();
  CVyGLDisplayContext* context = glContext();
  m_geometryContext = context ? context->GetGLPlatformContext() : nullptr;
  m_entities = 0;
  m_geometry = std::make_unique<CVyGsGroupedDataManager>();
  m_geometry->SetPlatformContext(m_geometryContext);
}

void CVyGLDisplayDevice::installGeometry(ModelSpaceBuild& build, const QElapsedTimer& clock,
                                         double elsewhereMs)
{
  if (!build.found)
    return;
  LineCollector& lines = build.lines;
  m_geometryFaces = build.in.faces;
  m_owners = std::move(build.owners);
  m_entities = build.entities;
  const auto store = [&](std::vector<LineCollector::Node>& nodes, CVyIndexedVertexData::Kind kind,
                         std::vector<CVyGsGroupedDataPtr>& into) {
    for (LineCollector::Node& n : nodes) {
      auto node = std::make_shared<CVyGsGroupedData>();
      node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(n.points));
      node->m_colors = std::make_shared<const std::vector<OdUInt32>>(std::move(n.colors));
      node->m_indices = std::make_shared<const std::vector<OdUInt32>>(std::move(n.indices));
      node->m_kind = kind;
      m_geometry->AddNode(0, node);
      into.push_back(node);
      if (!n.runs.empty())
        m_owned.push_back({node, node->m_indices, std::move(n.runs)});
    }
  };
  // Filled areas first, so that strokes lie over them.
  store(lines.triangleNodes, CVyIndexedVertexData::kTriangles, m_nodes);
  m_areaNodes = m_nodes.size();
  store(lines.gradientNodes, CVyIndexedVertexData::kTriangles, m_gradientNodes);
  store(lines.flatNodes, CVyIndexedVertexData::kTriangles, m_flatNodes);
  store(lines.smoothNodes, CVyIndexedVertexData::kTriangles, m_smoothNodes);
  store(lines.lineNodes, CVyIndexedVertexData::kLines, m_nodes);
  m_plainNodes = m_nodes.size();
  for (const CVyGsGroupedDataPtr& node : m_nodes) {
    OdGeExtents3d box;
    for (const OdGePoint3d& q : *node->m_points)
      box.addPoint(q);
    m_nodeExtents.push_back(box);
  }
  for (LineCollector::Weighted& w : lines.weighted) {
    WeightedNodes nodes;
    nodes.weight = w.weight;
    nodes.color = w.color;
    store(w.lines, CVyIndexedVertexData::kLines, nodes.nodes);
    m_nodes.insert(m_nodes.end(), nodes.nodes.begin(), nodes.nodes.end());
    m_weighted.push_back(std::move(nodes));
  }
  m_images.insert(m_images.end(), std::make_move_iterator(lines.images.begin()),
                  std::make_move_iterator(lines.images.end()));
  for (LineCollector::Group& group : lines.groups) {
    LinetypedNodes nodes;
    nodes.linetype = group.linetype;
    nodes.scale = group.scale;
    nodes.color = group.color;
    store(group.lines, CVyIndexedVertexData::kLines, nodes.whole);
    store(group.strips, CVyIndexedVertexData::kLineStrip, nodes.whole);
    store(group.dashed, CVyIndexedVertexData::kLines, nodes.dashed);
    m_linetyped.push_back(std::move(nodes));
  }
  m_geometryExtents = lines.extents;
  m_segments = lines.segments;
  m_hidden.assign(m_owners.size(), 0);
  applyHighlight(true);
  m_lastBuildMs = elsewhereMs + static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: model space geometry made: %d entities, %zu segments, %zu highlighted left out, in %.1f ms\n",
                 m_entities, m_segments, m_highlighted.size(), m_lastBuildMs);
}

bool CVyGLDisplayDevice::reachesCullRect(CVyViewImpl* view, const OdGeExtents3d& extents, int width,
                                         int height) const
{
  if (!view || !extents.isValidExtents() || view->deviceWidth() <= 0 || view->deviceHeight() <= 0)
    return true;
  const double sx = double(width) / view->deviceWidth(), sy = double(height) / view->deviceHeight();
  const OdGePoint3d& a = extents.minPoint();
  const OdGePoint3d& b = extents.maxPoint();
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int k = 0; k < 8; ++k) {
    const QPointF p = view->WorldToScreen(OdGePoint3d(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z));
    const double x = p.x() * sx, y = height - p.y() * sy;
    if (!std::isfinite(x) || !std::isfinite(y))
      return true;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // A few pixels for the width of the strokes.
  constexpr double kMargin = 4.0;
  return x1 + kMargin >= m_cullRect[0] && x0 - kMargin <= m_cullRect[2] && y1 + kMargin >= m_cullRect[1] &&
         y0 - kMargin <= m_cullRect[3];
}

bool CVyGLDisplayDevice::isHidden(const OdDbObjectId& id) const
{
  return !m_highlighted.empty() && std::binary_search(m_highlighted.begin(), m_highlighted.end(), id);
}

void CVyGLDisplayDevice::applyHighlight(bool fresh)
{
  QElapsedTimer clock;
  clock.start();
  m_highlightStale = false;
  std::vector<char> hide(m_owners.size(), 0);
  if (!m_highlighted.empty())
    for (size_t i = 0; i < m_owners.size(); ++i)
      hide[i] = isHidden(m_owners[i]) ? 1 : 0;
  // A recording of calls draws the storage's buffers as they are: indices rewritten in place, to
  // the same count, keep it. A hidden entity's lines or triangles become copies of one shown
  // primitive of its node, drawn twice over the same pixels.
  const auto* stream = dynamic_cast<const CVyGLCache*>(m_recording.get());
  const bool keepCount = !fresh && stream && !stream->IsGLListPainting();
  bool recordingKept = true;
  int rewritten = 0;
  for (OwnedIndices& owned : m_owned) {
    bool changed = false, any = false;
    const OdUInt32* filler = nullptr;
    for (size_t k = 0; k < owned.runs.size(); ++k) {
      const int o = owned.runs[k].first;
      const bool hidden = o >= 0 && hide[static_cast<size_t>(o)];
      if (o >= 0)
        changed = changed || hide[static_cast<size_t>(o)] != m_hidden[static_cast<size_t>(o)];
      any = any || hidden;
      const size_t end = k + 1 < owned.runs.size() ? owned.runs[k + 1].second : owned.all->size();
      if (!hidden && !filler && end > owned.runs[k].second)
        filler = owned.all->data() + owned.runs[k].second;
    }
    if (!changed)
      continue;
    const size_t primitive = owned.node->m_kind == CVyIndexedVertexData::kLines       ? 2
                             : owned.node->m_kind == CVyIndexedVertexData::kTriangles ? 3
                                                                                     : 0;
    // A count that changes moves the node in the storage: the recording goes.
    const bool sameCount = owned.node->GetIndexCount() == owned.all->size();
    if (!any) {
      recordingKept = recordingKept && sameCount;
      owned.node->m_indices = owned.all;
    } else if (keepCount && sameCount && filler && primitive > 0) {
      auto kept = std::make_shared<std::vector<OdUInt32>>(*owned.all);
      for (size_t k = 0; k < owned.runs.size(); ++k) {
        const int o = owned.runs[k].first;
        if (o < 0 || !hide[static_cast<size_t>(o)])
          continue;
        const size_t end = k + 1 < owned.runs.size() ? owned.runs[k + 1].second : owned.all->size();
        for (size_t i = owned.runs[k].second; i + primitive <= end; i += primitive)
          std::copy(filler, filler + primitive, kept->begin() + static_cast<std::ptrdiff_t>(i));
      }
      owned.node->m_indices = std::move(kept);
    } else {
      recordingKept = false;
      auto shown = std::make_shared<std::vector<OdUInt32>>();
      shown->reserve(owned.all->size());
      for (size_t k = 0; k < owned.runs.size(); ++k) {
        const int o = owned.runs[k].first;
        if (o >= 0 && hide[static_cast<size_t>(o)])
          continue;
        const size_t end = k + 1 < owned.runs.size() ? owned.runs[k + 1].second : owned.all->size();
        shown->insert(shown->end(), owned.all->begin() + owned.runs[k].second, owned.all->begin() + end);
      }
      owned.node->m_indices = std::move(shown);
    }
    owned.node->Touch();
    if (!fresh)
      m_geometry->MarkModified(owned.node);
    ++rewritten;
  }
  m_hidden = std::move(hide);
  if (!fresh && rewritten > 0 && (!keepCount || !recordingKept))
    dropRecording(true);
  if (VyRenderTraceOn() && !fresh)
    std::fprintf(stderr, "noru: highlight changed: %zu highlighted, %d of %zu nodes rewritten, in %.1f ms\n",
                 m_highlighted.size(), rewritten, m_owned.size(), static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

CVyGLRenderer* CVyGLDisplayDevice::beginScenePass(CVyGLDisplayContext* context, CVyViewDrawInfo& info,
                                                  CVyViewImpl* view,
                                                  std::unique_ptr<CVyGsMetafileContext>& pass)
{
  pass.reset(CreateDrawContext(kSceneContext, context));
  auto* display = static_cast<CVyGLDisplayRenderer*>(pass.get());
  auto* renderer = display ? dynamic_cast<CVyGLRenderer*>(display->GetInnerRenderer()) : nullptr;
  if (!renderer)
    return nullptr;
  renderer->SetGroupedDataManager(m_geometry.get());
  SetSceneUpdatingActive(true);
  display->AdjustBeforeUpdate(this, info, view);
  display->BeginUpdate(info);
  // The pass projects eye coordinates; the geometry is kept in world coordinates.
  if (CVyGLImplCommon* gl = renderer->GetGL()) {
    const OdGeMatrix3d worldToEye = info.GetWorldToEye().transpose();
    gl->SetModelViewMatrix(&worldToEye[0][0]);
  }
  return renderer;
}

void CVyGLDisplayDevice::endScenePass(CVyGsMetafileContext* pass)
{
  static_cast<CVyGLDisplayRenderer*>(pass)->EndUpdate();
  SetSceneUpdatingActive(false);
}

void CVyGLDisplayDevice::drawView(CVyViewImpl* view, int width, int height)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (!platform || !view || width <= 0 || height <= 0)
    return;
  QElapsedTimer clock;
  clock.start();
  const PassSettings settings = passSettings(view);
  const double pixelSize = settings.pixelSize;
  const bool textFill = settings.textFill;
  // A change of TEXTFILL makes the text's areas anew.
  if (textFill != m_geometryTextFill) {
    m_geometryTextFill = textFill;
    m_geometryStale = true;
  }
  // The view switched to or from one colour (a comparison's result over it): made anew.
  if (settings.singleColor != m_geometrySingleColor) {
    m_geometrySingleColor = settings.singleColor;
    m_geometryStale = true;
  }
  // A view shaded for the first time makes the solids' faces; none shaded any more drops them.
  if (facesWanted() != m_geometryFaces)
    m_geometryStale = true;
  // Repeated geometry was drawn for the part of the world in view: a view beyond it (a pan past
  // the margin, a zoom out) draws it anew.
  m_viewWindow = viewWindow(view, width, height);
  const bool windowLeft =
    m_geometryCulled && (!m_viewWindow || !m_geometryWindow || !m_geometryWindow->covers(*m_viewWindow));
  if (m_geometryStale || !m_geometry || m_geometryOf != GetDatabase() || m_geometryContext != platform ||
      pixelSize * kRefineRatio < m_geometryPixel || windowLeft) {
    if (!takePreparedGeometry(pixelSize))
      buildGeometry(pixelSize);
  } else if (m_highlightStale)
    applyHighlight(false);
  CVyViewDrawInfo info;
  info.InitializeOutputSize(width, height);
  info.InitializePalette(GetBackgroundColor());
  info.InitializeDatabase(GetDatabase());
  info.InitializeFromVyView(view);
  info.InitializeOutputSize(width, height);
  info.AllowHardwareTransformations(true);
  info.m_extents = m_geometryExtents;
  info.m_textFill = textFill;
  // LWDISPLAY: the strokes show their line weights.
  if (OdDbDatabase* db = GetDatabase(); db && db->getLWDISPLAY() && !m_weighted.empty())
    info.m_drawMode |= CVyViewDrawInfo::kDrawLineweights;

  const bool recorded = recordModelSpace(platform, info, view);

  std::unique_ptr<CVyGsMetafileContext> pass;
  CVyGLRenderer* renderer = beginScenePass(context, info, view, pass);
  if (!renderer)
    return;
  // The highlighted entities are not among this geometry: the weights' flag widens only the
  // strokes that have a weight.
  const bool thickening = renderer->m_noHighlightThickening;
  renderer->m_noHighlightThickening = true;
  if (!view->IsPaperSpaceView())
    drawGrid(*renderer, info);
  drawShaded(*renderer, view);
  drawModelSpace(*renderer, info, recorded);
  drawWeighted(*renderer, info);
  m_linetypedDraws = 0;
  m_processorDashedDraws = 0;
  if (!m_linetyped.empty()) {
    CVyGsTraitsCalculator& traits = renderer->GetVyGsTraitsCalculator();
    const CVyGsTraitsCalculator::Traits saved = traits.GetTraits();
    for (const LinetypedNodes& group : m_linetyped) {
      CVyGsTraitsCalculator::Traits t = saved;
      t.linetypeId = group.linetype;
      t.linetypeScale = group.scale;
      traits.SetTraits(t);
      // Lines drawn from client arrays take the colour of the traits.
      CVyGLCommonRenderer::PenTraits pen;
      pen.color = group.color;
      renderer->ApplyTraits(pen);
      const bool whole = renderer->CanDrawLinetyped(&m_geometryExtents);
      for (const CVyGsGroupedDataPtr& node : whole ? group.whole : group.dashed) {
        if (node->GetIndexCount() == 0)
          continue;
        renderer->DrawGroupedData(*node, node->GetFullOffset(), false, &m_geometryExtents, nullptr);
        ++(whole ? m_linetypedDraws : m_processorDashedDraws);
      }
    }
    traits.SetTraits(saved);
  }
  renderer->m_noHighlightThickening = thickening;
  endScenePass(pass.get());
  ++m_passes;
  if (VyRenderTraceOn())
    std::fprintf(
      stderr,
      "noru: render pass %d: %dx%d, %d entities, %d draw hooks, %d linetyped draws, model space %s "
      "(recording %d), %d shaded draws in %.1f ms, renderer %s\n",
      m_passes, width, height, m_entities, GetDrawHookCount(), m_linetypedDraws, m_modelSpacePass,
      m_recordings, m_shadedDraws, static_cast<double>(clock.nsecsElapsed()) / 1e6,
      boost::core::demangle(typeid(*renderer).name()).c_str());
}

void CVyGLDisplayDevice::dropRecording(bool alive)
{
  if (!alive)
    (void)m_recording.release(); // its buffers went with their context
  m_recording.reset();
  m_recordedKey = -1;
}

bool CVyGLDisplayDevice::recordModelSpace(CVyGLPlatformContextCommon* platform, const CVyViewDrawInfo& info,
                                          CVyViewImpl* view)
{
  m_recordedNow = false;
  // Lineweights and transparency are laid in the view's pixels: such passes draw directly.
  if (info.m_drawMode & (CVyViewDrawInfo::kDrawLineweights | CVyViewDrawInfo::kDrawTransparency))
    return false;
  // Pictures and gradient fills lie between the filled areas and the strokes, which one
  // recording cannot part.
  if (!m_images.empty() || !m_gradientNodes.empty())
    return false;
  // Shaded modes choose their programs and lights per draw: drawn directly.
  if (info.m_renderMode >= CVyGsMetafileContext::kFlatShaded)
    return false;
  // Tried once per geometry and mode: a recording that cannot be made is not tried every frame.
  const int key = info.m_drawMode * 16 + info.m_renderMode;
  if (m_recordedKey == key)
    return m_recording != nullptr;
  dropRecording(true);
  m_recordedKey = key;
  CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
  if (m_nodes.empty() || !gate)
    return false;
  std::unique_ptr<CVyGsCache> cache = gate->CreateGLCache(platform);
  auto* common = dynamic_cast<CVyGLCacheCommon*>(cache.get());
  if (!common)
    return false;
  std::unique_ptr<CVyGLCommonRenderer> made(platform->CreateGLRenderer(false, common));
  auto* recorder = dynamic_cast<CVyGLRenderer*>(made.get());
  if (!recorder)
    return false;
  // A display list compiles the calls themselves: the pass's own set-up and restoring stay
  // outside it. A recording stream keeps the whole pass.
  const bool list = common->IsGLListPainting();
  recorder->SetGroupedDataManager(m_geometry.get());
  // Not a pass of the window: the device's draw hook stays with the passes that draw.
  recorder->AdjustBeforeUpdate(nullptr, info, view);
  bool usable = false;
  {
    // Ends the list before the pass and the pass before the stream, also when an exception
    // passes: a list left open would swallow the window's drawing.
    struct Closer
    {
      CVyGsCache& cache;
      CVyGLRenderer& recorder;
      bool list;
      ~Closer()
      {
        if (list && cache.IsWriting())
          cache.EndWriting();
        if (recorder.IsUpdating())
          recorder.EndUpdate();
        if (cache.IsWriting())
          cache.EndWriting();
      }
    } closer{*cache, *recorder, list};
    if (!list)
      cache->StartWriting(platform);
    recorder->BeginUpdate(info);
    // In world coordinates, not culled to this view: every frame replays the same recording.
    usable = recorder->IsUpdating() && recorder->UsesHardwareTransformations();
    if (usable) {
      if (CVyGLImplCommon* gl = recorder->GetGL())
        gl->SetModelViewMatrix(nullptr);
      if (list)
        cache->StartWriting(platform);
      for (const CVyGsGroupedDataPtr& node : m_nodes)
        recorder->DrawGroupedData(*node, node->GetFullOffset(), false, nullptr, nullptr);
      recorder->FlushAggregators();
    }
  }
  if (!usable || !cache->IsWritten())
    return false;
  m_recording = std::move(cache);
  m_recordedNow = true;
  ++m_recordings;
  return true;
}

void CVyGLDisplayDevice::drawModelSpace(CVyGLRenderer& renderer, const CVyViewDrawInfo& info, bool recorded)
{
  CVyGLImplCommon* gl = renderer.GetGL();
  if (recorded && m_recording && gl && !m_culling) {
    // A view that would lose the geometry's precision on the graphics card draws it directly,
    // as each node's own draw would decide.
    renderer.UpdateUseHardwareTransformations(&m_geometryExtents, false);
    if (renderer.UsesHardwareTransformations()) {
      // The pass's own programs and state draw the recording, as they draw the nodes.
      if (auto* recording = dynamic_cast<const CVyGLCache*>(m_recording.get()))
        recording->PlayInPass(*gl, info.GetWorldToEye());
      const OdGeMatrix3d worldToEye = info.GetWorldToEye().transpose();
      gl->SetModelViewMatrix(&worldToEye[0][0]);
      m_modelSpacePass = m_recordedNow ? "recorded" : "replayed";
      return;
    }
  }
  // With line weights shown the weighted strokes come after, as bands.
  const size_t drawn = (info.m_drawMode & CVyViewDrawInfo::kDrawLineweights) ? m_plainNodes : m_nodes.size();
  for (size_t i = 0; i < drawn; ++i) {
    if (i == m_areaNodes) {
      drawGradients(renderer);
      drawImages(renderer);
    }
    if (m_culling && i < m_nodeExtents.size() &&
        !reachesCullRect(m_cullView, m_nodeExtents[i], m_cullWidth, m_cullHeight))
      continue;
    if (m_nodes[i]->GetIndexCount() > 0)
      renderer.DrawGroupedData(*m_nodes[i], m_nodes[i]->GetFullOffset(), false, &m_geometryExtents, nullptr);
  }
  if (m_areaNodes >= m_nodes.size()) {
    drawGradients(renderer);
    drawImages(renderer);
  }
  m_modelSpacePass = "drawn";
}

void CVyGLDisplayDevice::drawShaded(CVyGLRenderer& renderer, CVyViewImpl* view)
{
  m_shadedDraws = 0;
  const int mode = vyshading::ViewMode(view, GetDatabase());
  CVyGLImplCommon* gl = renderer.GetGL();
  if (!vyshading::IsShaded(mode) || !gl)
    return;
  const std::vector<CVyGsGroupedDataPtr>& nodes = vyshading::IsSmooth(mode) ? m_smoothNodes : m_flatNodes;
  if (nodes.empty())
    return;
  // The faces by their depth, not by the drawing's order; then the depth is cleared, so that
  // edges and everything else lie over them as in the wireframe view.
  const bool corrections = renderer.DrawOrderCorrections();
  renderer.EnableDrawOrderCorrections(false);
  renderer.EnableDepth(true);
  VY_GL(gl->glClear(GL_DEPTH_BUFFER_BIT));
  for (const CVyGsGroupedDataPtr& node : nodes)
    if (node->GetIndexCount() > 0) {
      renderer.DrawGroupedData(*node, node->GetFullOffset(), false, &m_geometryExtents, nullptr);
      ++m_shadedDraws;
    }
  renderer.FlushAggregators();
  VY_GL(gl->glClear(GL_DEPTH_BUFFER_BIT));
  renderer.EnableDrawOrderCorrections(corrections);
}

void CVyGLDisplayDevice::drawGrid(CVyGLRenderer& renderer, const CVyViewDrawInfo& info)
{
  // Before the drawing, so that the drawing lies over it.
  const std::vector<GridLine> lines = GridLines(info, GetDatabase());
  m_gridLines = static_cast<int>(lines.size());
  if (lines.empty())
    return;
  const ODCOLORREF background = info.m_palette.empty() ? GetBackgroundColor() : info.m_palette[0];
  CVyGsTraitsCalculator& traits = renderer.GetVyGsTraitsCalculator();
  const CVyGsTraitsCalculator::Traits saved = traits.GetTraits();
  bool major = !lines.front().major;
  for (const GridLine& line : lines) {
    if (line.major != major) {
      renderer.FlushAggregators();
      major = line.major;
      CVyGLCommonRenderer::PenTraits pen;
      pen.color = (GridColor(background, major) & 0x00FFFFFFu) | 0xFF000000u;
      renderer.ApplyTraits(pen);
    }
    const OdGePoint3d points[2] = {line.from, line.to};
    renderer.DrawPolyline(2, points, nullptr, nullptr, 0);
  }
  renderer.FlushAggregators();
  traits.SetTraits(saved);
}

void CVyGLDisplayDevice::drawWeighted(CVyGLRenderer& renderer, const CVyViewDrawInfo& info)
{
  m_weightsDrawn = false;
  if (!(info.m_drawMode & CVyViewDrawInfo::kDrawLineweights) || m_weighted.empty())
    return;
  CVyGsTraitsCalculator& traits = renderer.GetVyGsTraitsCalculator();
  const CVyGsTraitsCalculator::Traits saved = traits.GetTraits();
  for (const WeightedNodes& group : m_weighted) {
    CVyGsTraitsCalculator::Traits t = saved;
    t.lineWeight = static_cast<OdDb::LineWeight>(group.weight);
    traits.SetTraits(t);
    CVyGLCommonRenderer::PenTraits pen;
    pen.color = group.color;
    pen.width = traits.GetPenWidth(&renderer.GetVyViewGate());
    renderer.ApplyTraits(pen);
    for (const CVyGsGroupedDataPtr& node : group.nodes)
      if (node->GetIndexCount() > 0)
        renderer.DrawGroupedData(*node, node->GetFullOffset(), false, &m_geometryExtents, nullptr);
  }
  traits.SetTraits(saved);
  m_weightsDrawn = true;
}

void CVyGLDisplayDevice::drawGradients(CVyGLRenderer& renderer)
{
  if (m_gradientNodes.empty())
    return;
  // The renderer blends the colours of faces drawn as a gradient fill.
  CVyGsTraitsCalculator& traits = renderer.GetVyGsTraitsCalculator();
  const CVyGsTraitsCalculator::Traits saved = traits.GetTraits();
  CVyGsTraitsCalculator::Traits gradient = saved;
  gradient.drawFlags |= OdGiSubEntityTraits::kDrawGradientFill;
  traits.SetTraits(gradient);
  for (const CVyGsGroupedDataPtr& node : m_gradientNodes)
    if (node->GetIndexCount() > 0)
      renderer.DrawGroupedData(*node, node->GetFullOffset(), false, &m_geometryExtents, nullptr);
  traits.SetTraits(saved);
}

void CVyGLDisplayDevice::drawImages(CVyGLRenderer& renderer)
{
  m_imageDraws = 0;
  for (const PlacedImage& placed : m_images) {
    if (isHidden(placed.entity))
      continue;
    const int textured = renderer.GetTexturedImagesDrawn();
    CVyGLCommonRenderer::PenTraits pen;
    pen.color = placed.color;
    renderer.ApplyTraits(pen);
    renderer.DrawImage(placed.origin, placed.u, placed.v, placed.image.get(),
                       placed.clip.empty() ? nullptr : placed.clip.data(), static_cast<unsigned>(placed.clip.size()),
                       placed.transparent, placed.brightness, placed.contrast, placed.fade, nullptr);
    ++m_imageDraws;
    if (VyRenderTraceOn()) {
      if (renderer.GetTexturedImagesDrawn() > textured)
        std::fprintf(stderr, "noru: image %ux%u drawn in %d tiles at level %d%s%s\n", placed.image->pixelWidth(),
                     placed.image->pixelHeight(), renderer.GetLastImageTiles(), renderer.GetLastImageLevelWidth(),
                     renderer.LastImageUsedShaders() ? "" : " on the fixed pipeline",
                     placed.clip.empty() ? "" : ", clipped");
      else
        std::fprintf(stderr, "noru: image %ux%u drawn as its frame\n", placed.image->pixelWidth(),
                     placed.image->pixelHeight());
    }
  }
}

void CVyGLDisplayDevice::ComposeGLScreenPicture(bool viewPictures, CVyGLBufferCommon* target,
                                                int trackerFlags)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (!platform || !target)
    return;
  ++m_compositions;
  CVyGL& gl = platform->GetGLAPI();
  const int w = context->GetGLWidth();
  const int h = context->GetGLHeight();
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  // DEBUGMODE: no tracker preparation and no tracker pictures.
  const bool trackerSteps = trackerFlags != 0 && !((host ? host->getDEBUGMODE() : 0) & 0x4000);
  // The selected entities' glow is made before the picture, in the filter buffers.
  if ((trackerFlags & kTrackersGL) && trackerSteps) {
    m_glowReady = gl.checkHighlightType() == 2 && computePostProcessedImage(target, 0);
  } else if (trackerFlags & kTrackersGL) {
    m_glowReady = false;
  }
  VY_GL(gl.glViewport(0, 0, w, h));
  target->ClearBackground(0xFF000000u | (GetBackgroundColor() & 0x00FFFFFFu));
  if (viewPictures) {
    CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView();
    if (!composePaperLayout(view, w, h) && !composeViewPicture(view, w, h))
      drawView(view, w, h);
    target->Bind();
  }
  // The glow lies over the picture and under the trackers.
  if (trackerSteps && m_glowReady && gl.GetHighlightType() == 2)
    blitPostProcessedImage(target, 0);
  if (trackerFlags != 0)
    ++m_trackerPasses;
  if (VyRenderTraceOn()) {
    OdDbDatabase* db = GetDatabase();
    std::fprintf(stderr, "noru: GL composition %d: %dx%d, %zu segments, %zu highlighted, drawing \"%ls\"\n",
                 m_compositions, w, h, m_segments, m_highlighted.size(),
                 db ? db->getFilename().c_str() : L"");
  }
}

void CVyGLDisplayDevice::setLogicalPalette(const ODCOLORREF* colors, int count)
{
  const int n = colors ? std::min(std::max(count, 0), 256) : 0;
  const ODCOLORREF background = n > 0 ? colors[0] : GetBackgroundColor();
  const ODCOLORREF* standard = odcmAcadPalette(background & 0x00FFFFFFu);
  m_logicalPalette.assign(standard, standard + 256);
  std::copy(colors, colors + n, m_logicalPalette.begin());
  SetBackgroundColor(m_logicalPalette[0]);
}

const ODCOLORREF* CVyGLDisplayDevice::getLogicalPalette(int& count) const
{
  count = 256;
  return m_logicalPalette.empty() ? GetPalette() : m_logicalPalette.data();
}

void CVyGLDisplayDevice::buildSpaceGeometry(const OdDbObjectId& spaceId, double pixelSize,
                                            CVyGsGroupedDataManager& into,
                                            std::vector<CVyGsGroupedDataPtr>& nodes, OdGeExtents3d& extents)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  OdDbDatabase* db = GetDatabase();
  if (space.isNull() || !db)
    return;
  LineCollector lines;
  lines.textFill = m_geometryTextFill;
  GeometryVectorizer draw(lines, geometryPalette(), db, std::max(pixelSize, 1e-9), m_offScreen, false);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    // A viewport shows model space; its frame is the sheet's.
    if (entity.isNull() || entity->isKindOf(OdDbViewport::desc()) || VyIsOffScreen(m_offScreen, entity.get()))
      continue;
    draw.doDraw(entity.get());
  }
  const auto store = [&](std::vector<LineCollector::Node>& from, CVyIndexedVertexData::Kind kind) {
    for (LineCollector::Node& n : from) {
      auto node = std::make_shared<CVyGsGroupedData>();
      node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(n.points));
      node->m_colors = std::make_shared<const std::vector<OdUInt32>>(std::move(n.colors));
      node->m_indices = std::make_shared<const std::vector<OdUInt32>>(std::move(n.indices));
      node->m_kind = kind;
      into.AddNode(0, node);
      nodes.push_back(node);
    }
  };
  store(lines.triangleNodes, CVyIndexedVertexData::kTriangles);
  // A sheet's gradient fills draw as areas in the colours of their corners.
  store(lines.gradientNodes, CVyIndexedVertexData::kTriangles);
  store(lines.lineNodes, CVyIndexedVertexData::kLines);
  // Linetyped strokes in the dashes cut here: the sheet's entities are few.
  for (LineCollector::Group& group : lines.groups)
    store(group.dashed, CVyIndexedVertexData::kLines);
  extents = lines.extents;
}

// The display context of a document window --------------------------------------------------

CVyGLWindowDisplayContext::CVyGLWindowDisplayContext(QWidget* documentWindow, CVyDocument* document)
  : m_widget(new CVyOverallQOpenGLWidget(documentWindow, document))
{
  if (documentWindow) {
    m_width = documentWindow->width();
    m_height = documentWindow->height();
  }
  m_widget->show();
}

CVyGLWindowDisplayContext::~CVyGLWindowDisplayContext()
{
  // The window may be in the middle of its own event (a click that closed the drawing).
  if (m_widget) {
    m_widget->SetDevice(nullptr);
    m_widget->OnDocumentDestroyed();
    m_widget->hide();
    m_widget->deleteLater();
  }
}

QWidget* CVyGLWindowDisplayContext::GetWidget() const { return m_widget.data(); }

void CVyGLWindowDisplayContext::Resize(int width, int height)
{
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
}

QImage CVyGLWindowDisplayContext::GetScreenPicture(int width, int height)
{
  if (!m_widget || width <= 0 || height <= 0)
    return QImage();
  // The window's picture without the trackers and the cross-hair.
  QImage picture = m_widget->getThumbnail(m_widget->width(), m_widget->height());
  if (picture.isNull())
    return picture;
  if (picture.width() == width && picture.height() == height)
    return picture;
  return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CVyGLWindowDisplayContext::SetDevice(CVyDisplayDevice* device)
{
  if (m_widget)
    m_widget->SetDevice(device);
}

void CVyGLWindowDisplayContext::RequestRepaint()
{
  if (m_widget)
    m_widget->update();
}

void CVyGLWindowDisplayContext::OnDocumentDestroyed()
{
  if (m_widget)
    m_widget->OnDocumentDestroyed();
}

CVyGLPlatformContextCommon* CVyGLWindowDisplayContext::GetGLPlatformContext() const
{
  return m_widget ? m_widget->GetGLPlatformContext() : nullptr;
}

int CVyGLWindowDisplayContext::GetGLWidth() const { return m_widget ? m_widget->GetGLWidth() : 0; }
int CVyGLWindowDisplayContext::GetGLHeight() const { return m_widget ? m_widget->GetGLHeight() : 0; }

bool CVyGLWindowDisplayContext::makeCurrent()
{
  if (!m_widget || !m_widget->context())
    return false;
  m_widget->makeCurrent();
  return true;
}

// The gate's side ---------------------------------------------------------------------------

bool CGlcommonGate::CanDrawWithOpenGL()
{
  // Without a window system (a batch run headless) there is nothing to draw into.
  if (CVyGLContextCheck::IsHeadless())
    return false;
  // The start has made a context of the chosen format already: its answer is kept.
  return CVyGLContextCheck::OfDefaultFormat().created;
}

namespace
{
// DISPLAYOPTIONS asks for the painter device (read at every call).
bool painterWanted()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host && (host->getDISPLAYOPTIONS() & CGlcommonGate::kPainterDevice);
}
} // namespace

CVyDisplayContext* CGlcommonGate::CreateDisplayContext(QWidget* documentWindow, CVyDocument* document,
                                                       int type)
{
  if (painterWanted())
    type = 1;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: display context for device type %d (OpenGL usable: %d)\n", type,
                 CanDrawWithOpenGL() ? 1 : 0);
  if (type == 0 && documentWindow && CanDrawWithOpenGL())
    return new CVyGLWindowDisplayContext(documentWindow, document);
  return CVyRenderBaseGateImpl::CreateDisplayContext(documentWindow, document, type);
}

CVyDisplayDevice* CGlcommonGate::CreateVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context,
                                                       int type)
{
  if (painterWanted())
    type = 1;
  if (type == 0 && dynamic_cast<CVyGLDisplayContext*>(context))
    return new CVyGLDisplayDevice(document, context);
  return CVyRenderBaseGateImpl::CreateVyDisplayDevice(document, context, type);
}
