/*
 * Turns bodies of lumps, shells, faces, loops, coedges, edges and vertices into Open CASCADE
 * shapes and back, and runs booleans, sweeps, lofts, turns, slices, measuring, meshing and point
 * and ray tests on those shapes. An operation takes its shape from shapeOf or faceShape, hands it
 * to a kernel algorithm and, where a new body results, reads the answer back through bodyOf,
 * usually by way of finish. A body that its entities cannot describe exactly keeps the kernel's
 * shape in m_exact, and later operations start from that shape instead of a rebuilt one. Its FACE
 * entities are tied to the shape by their index in one face map. Kernel exceptions caught on the
 * way become refused outcomes.
 */
#include "OcctKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfPointRepresentation.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Poly_Triangulation.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <ShapeCustom_Surface.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

// The kernel's own form of a body. The place of a face in the map, counted from 1, is the number
// its FACE entity holds in m_exactIndex, so shape and map belong together: changing the shape
// without mapping its faces again would leave the entities pointing at other faces.
struct acis_exact
{
  TopoDS_Shape shape;
  TopTools_IndexedMapOfShape faces;
};

namespace
{
constexpr double kPi = 3.14159265358979323846;
// The tolerance given to the vertices, edges and faces built here. A vertex may be given a larger
// one when the end of a curve misses it.
constexpr double kTol = 1e-7;
// Splines the kernel gives that are not cubic polynomial pieces are followed within this share of
// the body's size.
constexpr double kApprox = 1e-9;

gp_Pnt P(const position& p) { return gp_Pnt(p.x, p.y, p.z); }
// gp_Dir scales its input to length one, so only the direction survives. Where the length counts,
// as for the path of a sweep, the code builds a gp_Vec instead.
gp_Dir D(const SPAvector& v) { return gp_Dir(v.x, v.y, v.z); }
position Pos(const gp_Pnt& p) { return position(p.X(), p.Y(), p.Z()); }
unit_vector U(const gp_Dir& d) { return unit_vector(d.X(), d.Y(), d.Z()); }
unit_vector U(const gp_Vec& d) { return unit_vector(d.X(), d.Y(), d.Z()); }

// For what the kernel cannot do. Input that is wrong in itself is answered with ACIS_BAD_ARGUMENT
// instead, so callers can tell the two apart.
outcome refuse(const std::string& why) { return outcome(ACIS_NOT_SUPPORTED, why); }
} // namespace

// The modeller's friend on the kernel's side: builds entities from shapes and shapes from entities.
struct acis_kernel
{
  // The new entity is owned by the body's store and goes when the body is deleted; the pointer
  // returned is only for linking. An entity that ends up linked to nothing still stays in the
  // store, where loops over m_store, such as hasRound and pairPartners, will meet it.
  template <class T>
  static T* make(BODY* body)
  {
    auto* e = new T;
    e->m_body = body;
    body->m_store.emplace_back(e);
    return e;
  }

  // ---- entities to shapes -------------------------------------------------------------------
  struct ToShape
  {
    // One kernel vertex or edge for each entity. Two flat faces that use the same EDGE thus get
    // the same kernel edge, and the closed test in shapeOf rests on that sharing. The maps live as
    // long as the ToShape, so the faces of one body have to go through one instance.
    std::unordered_map<const VERTEX*, TopoDS_Vertex> vertices;
    std::unordered_map<const EDGE*, TopoDS_Edge> edges;
    BRep_Builder b;
    // The reason for the last false answer, worded to follow "it holds " in the refusals of
    // shapeOf and faceShape.
    std::string why;

    TopoDS_Vertex vertex(const VERTEX* v)
    {
      auto it = vertices.find(v);
      if (it != vertices.end())
        return it->second;
      TopoDS_Vertex tv;
      b.MakeVertex(tv, P(v->geometry()), kTol);
      return vertices[v] = tv;
    }

    // Gives the curve and, in t0 and t1, the part of it the edge covers in the curve's own
    // parameter. A null handle means the geometry is not usable, and edge() turns that into a
    // reason.
    static Handle(Geom_Curve) curveOf(const EDGE* e, double& t0, double& t1)
    {
      const edge_curve& g = e->geometry();
      if (g.kind == edge_curve::kLine) {
        const gp_Pnt a = P(e->start_pos()), z = P(e->end_pos());
        const double len = a.Distance(z);
        if (len < 1e-12)
          return nullptr;
        // A line's parameter is the distance from its start: from (0,0,0) to (3,4,0) the direction
        // is (0.6,0.8,0) and the range runs from 0 to 5.
        t0 = 0, t1 = len;
        return new Geom_Line(a, gp_Dir(gp_Vec(a, z)));
      }
      if (g.kind == edge_curve::kArc) {
        if (!(g.radius > 0))
          return nullptr;
        gp_Dir n = D(g.normal), x = D(g.major);
        // The major direction square to the normal, as the arc measures its angles.
        gp_Vec xv = gp_Vec(x) - gp_Vec(n) * (gp_Vec(x) * gp_Vec(n));
        // A major direction along the normal leaves nothing after the projection, and then no
        // angle would have a place to start from.
        if (xv.Magnitude() < 1e-12)
          return nullptr;
        t0 = g.startAngle, t1 = g.endAngle;
        // The kernel wants a range that rises. An arc from 270 to 90 degrees becomes 270 to 450,
        // which is the same arc passing through zero.
        while (t1 < t0)
          t1 += 2 * kPi;
        return new Geom_Circle(gp_Ax2(P(g.centre), n, gp_Dir(xv)), g.radius);
      }
      // With no breaks at all this subtraction wraps round, but the size test that follows is true
      // first and returns before pieces is used.
      const size_t pieces = g.breaks.size() - 1;
      if (g.breaks.size() < 2 || g.control.size() != 3 * pieces + 1)
        return nullptr;
      TColgp_Array1OfPnt poles(1, int(g.control.size()));
      for (size_t i = 0; i < g.control.size(); ++i)
        poles.SetValue(int(i + 1), P(g.control[i]));
      TColStd_Array1OfReal knots(1, int(pieces + 1));
      TColStd_Array1OfInteger mults(1, int(pieces + 1));
      for (size_t i = 0; i <= pieces; ++i) {
        knots.SetValue(int(i + 1), g.breaks[i]);
        // A cubic needs multiplicity 4 at its ends, and 3 at inner knots leaves the Bezier pieces
        // free to meet at a corner. Two pieces have 7 control points and multiplicities 4, 3, 4,
        // which sum to 11, the 7 + 3 + 1 a cubic B-spline demands.
        mults.SetValue(int(i + 1), i == 0 || i == pieces ? 4 : 3);
      }
      t0 = g.breaks.front(), t1 = g.breaks.back();
      return new Geom_BSplineCurve(poles, knots, mults, 3);
    }

    // The edge is built once, in the direction of its curve, and kept in the map; a coedge running
    // the other way gets a reversed handle to it in wire(). On false, why is set and nothing is
    // put in the map.
    bool edge(const EDGE* e, TopoDS_Edge& out)
    {
      auto it = edges.find(e);
      if (it != edges.end()) {
        out = it->second;
        return true;
      }
      double t0 = 0, t1 = 0;
      Handle(Geom_Curve) c = curveOf(e, t0, t1);
      if (c.IsNull()) {
        why = "an edge of no length or a curve the kernel cannot take";
        return false;
      }
      TopoDS_Vertex v0 = vertex(e->start()), v1 = vertex(e->end());
      // The vertices hold the curve's ends within their tolerance.
      const double d0 = c->Value(t0).Distance(BRep_Tool::Pnt(v0)),
                   d1 = c->Value(t1).Distance(BRep_Tool::Pnt(v1));
      // The tolerance sits on the vertex shared by the edges that meet there, so taking the larger
      // value keeps a later edge from narrowing what an earlier one needed. An end 1e-4 away from
      // its vertex asks for 2e-4 + 1e-7.
      b.UpdateVertex(v0, std::max(BRep_Tool::Tolerance(v0), 2 * d0 + kTol));
      b.UpdateVertex(v1, std::max(BRep_Tool::Tolerance(v1), 2 * d1 + kTol));
      TopoDS_Edge te;
      b.MakeEdge(te, c, kTol);
      // The kernel reads the forward vertex as the one at the start of the range and the reversed
      // one as the one at its end. A closed edge adds the same vertex in both roles.
      b.Add(te, v0.Oriented(TopAbs_FORWARD));
      b.Add(te, v1.Oriented(TopAbs_REVERSED));
      b.Range(te, t0, t1);
      out = edges[e] = te;
      return true;
    }

    // Follows next() from the first coedge, which must not be null, until the ring comes back to
    // it or an open chain runs out. Only a ring that returns is marked closed. The guard ends the
    // walk after a million coedges, for links that loop without meeting the first again.
    bool wire(const COEDGE* first, TopoDS_Wire& w)
    {
      b.MakeWire(w);
      const COEDGE* c = first;
      size_t guard = 0;
      do {
        TopoDS_Edge te;
        if (!edge(c->edge(), te))
          return false;
        b.Add(w, c->sense() == REVERSED ? te.Reversed() : te);
        c = c->next();
      } while (c && c != first && ++guard < 1000000);
      w.Closed(c == first);
      return true;
    }

    // The round face's rectangle in its surface's parameters, from its vertices along the axis.
    bool roundFace(const FACE* f, TopoDS_Face& out)
    {
      // For a round face normal() serves as the direction of the axis and root() as a point on it,
      // which is how FromShape::face fills them. The heights below are measured from that root
      // along the axis.
      const SPAvector axis = f->normal();
      // Start values turned inside out, so the first vertex replaces both. With no vertices the
      // height stays below the limit further down, and the face is refused.
      double low = 1e300, high = -1e300;
      ENTITY_LIST vs;
      api_get_vertices(const_cast<FACE*>(f), vs);
      for (int i = 0; i < vs.count(); ++i) {
        const double t = (static_cast<VERTEX*>(vs[i])->geometry() - f->root()) % axis;
        low = std::min(low, t), high = std::max(high, t);
      }
      if (f->is_conical()) {
        // The radius at height t is r + slope * t, which is zero at -r / slope: radius 2 and slope
        // 0.5 put the apex at -4. When the vertices all lie on one rim, the apex is taken as the
        // other end of the face.
        const double apex = -f->cylinder_radius() / f->cone_slope();
        if (high - low < 1e-9)
          low = std::min(low, apex), high = std::max(high, apex);
      }
      // Written as a negated comparison so that a height that is not a number is refused as well.
      if (!(high - low > 1e-9)) {
        why = "a round face of no height";
        return false;
      }
      gp_Vec x = gp_Vec(D(f->round_major()));
      x = x - gp_Vec(D(axis)) * (x * gp_Vec(D(axis)));
      if (x.Magnitude() < 1e-12) {
        why = "a round face without a direction its angles start from";
        return false;
      }
      const gp_Ax3 frame(P(f->root()), D(axis), gp_Dir(x));
      const double u0 = f->full_turn() ? 0 : f->round_start_angle();
      const double u1 = f->full_turn() ? 2 * kPi : f->round_end_angle();
      Handle(Geom_Surface) s;
      double v0 = low, v1 = high;
      if (f->is_conical()) {
        const double a = std::atan(f->cone_slope());
        s = new Geom_ConicalSurface(frame, a, f->cylinder_radius());
        // The kernel measures a cone's second parameter along the slanted side, not along the
        // axis, so heights are divided by the cosine of the half angle. With slope 0.75 the cosine
        // is 0.8 and a height of 4 becomes 5.
        v0 = low / std::cos(a), v1 = high / std::cos(a);
      } else {
        s = new Geom_CylindricalSurface(frame, f->cylinder_radius());
      }
      // The kernel makes new edges and vertices for this rectangle; they do not come from the
      // vertices and edges maps. A body with such a face therefore has to be sewn in shapeOf
      // before its faces share edges.
      BRepBuilderAPI_MakeFace mf(s, u0, u1, v0, v1, kTol);
      if (!mf.IsDone()) {
        why = "a round face the kernel cannot make";
        return false;
      }
      out = mf.Face();
      // The surface's normal points away from the axis. In a hole the material lies on that side,
      // so the face is turned round to make its normal point out of the material.
      if (f->cylinder_hole())
        out.Reverse();
      return true;
    }

    // A planar face takes its normal straight from the entity and its loops as wires of shared
    // edges. No curves in the plane's parameters are stored, since the kernel works those out for
    // planes by itself. Cylinders and cones go to roundFace, which does not read the loops.
    bool face(const FACE* f, TopoDS_Face& out)
    {
      if (f->is_cylindrical() || f->is_conical())
        return roundFace(f, out);
      Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln(P(f->root()), D(f->normal())));
      b.MakeFace(out, plane, kTol);
      for (LOOP* l = f->loop(); l; l = l->next()) {
        TopoDS_Wire w;
        if (!l->start() || !wire(l->start(), w))
          return false;
        b.Add(out, w);
      }
      return true;
    }
  };

  // FromShape::face sets m_cylinder for cones as well as cylinders, so one flag covers both kinds
  // of face that roundFace builds.
  static bool hasRound(const BODY* body)
  {
    for (const auto& e : body->m_store)
      if (e->identity() == FACE_TYPE && static_cast<const FACE*>(e.get())->m_cylinder)
        return true;
    return false;
  }

  // The body as one shape: solids for its lumps, faces for a sheet, wires for a wire body.
  static outcome shapeOf(const BODY* body, TopoDS_Shape& shape)
  {
    if (!body)
      return outcome(ACIS_NULL_ENTITY);
    // The kept shape comes first because the entities of a sphere, torus or free surface hold no
    // more than a point and a normal, from which nothing could be rebuilt. The handle is shared,
    // not a deep copy, so a mesh the kernel hangs on the shape stays with the body.
    if (body->m_exact) {
      shape = body->m_exact->shape;
      return {};
    }
    try {
      ToShape t;
      TopoDS_Compound all;
      t.b.MakeCompound(all);
      int parts = 0;
      TopoDS_Shape one;
      // Parts are collected in a compound, while the last one is also remembered: a body with a
      // single part is handed out as that bare solid, face or wire, with no compound around it.
      auto add = [&](const TopoDS_Shape& s) {
        t.b.Add(all, s);
        one = s;
        ++parts;
      };
      const bool sheet = is_sheet_body(body);
      const bool round = hasRound(body);
      for (LUMP* l = body->m_lump; l; l = l->m_next) {
        std::vector<TopoDS_Face> faces;
        for (SHELL* s = l->m_shell; s; s = s->m_next)
          for (FACE* f = s->m_face; f; f = f->m_next) {
            TopoDS_Face tf;
            if (!t.face(f, tf))
              return refuse("the kernel cannot take this body: it holds " + t.why);
            faces.push_back(tf);
          }
        if (faces.empty())
          continue;
        // A sheet's faces are added one by one with no shell, so the solid test used by boolean
        // and slice finds nothing in them.
        if (sheet) {
          for (const TopoDS_Face& f : faces)
            add(f);
          continue;
        }
        TopoDS_Shape shells;
        if (round) {
          // Round faces bring edges of their own, so neighbours merely lie on top of each other.
          // Sewing joins edges within 1e-6 into shared ones; without it the closed test below
          // would fail.
          BRepBuilderAPI_Sewing sew(1e-6);
          for (const TopoDS_Face& f : faces)
            sew.Add(f);
          sew.Perform();
          shells = sew.SewedShape();
        } else {
          // In a body of flat faces the edges are already shared through the maps of t, so the
          // faces can go into a shell as they are.
          TopoDS_Shell sh;
          t.b.MakeShell(sh);
          for (const TopoDS_Face& f : faces)
            t.b.Add(sh, f);
          shells = sh;
        }
        int made = 0;
        for (TopExp_Explorer x(shells, TopAbs_SHELL); x.More(); x.Next()) {
          TopoDS_Shell sh = TopoDS::Shell(x.Current());
          // The builder does not work out whether a shell is closed, so the flag is set from a
          // real test on its edges. A shell left open is refused, because it would bound no
          // volume.
          sh.Closed(BRep_Tool::IsClosed(sh));
          if (!sh.Closed())
            return refuse("the kernel cannot take this body: its faces do not close a solid");
          TopoDS_Solid so;
          t.b.MakeSolid(so);
          t.b.Add(so, sh);
          // Outwards: a shell wound inwards measures a negative volume.
          GProp_GProps g;
          BRepGProp::VolumeProperties(so, g, true);
          if (g.Mass() < 0)
            so.Reverse();
          add(so);
          ++made;
        }
        // Sewing can give back loose faces with no shell among them; the loop above then runs zero
        // times and the lump would be dropped silently.
        if (made == 0)
          return refuse("the kernel cannot take this body: its faces do not close a solid");
      }
      if (body->m_wire) {
        for (WIRE* w = body->m_wire; w; w = w->m_next) {
          TopoDS_Wire tw;
          if (!w->coedge() || !t.wire(w->coedge(), tw))
            return refuse("the kernel cannot take this wire: it holds " + t.why);
          add(tw);
        }
      }
      if (parts == 0)
        return refuse("the body is empty");
      shape = parts == 1 ? one : TopoDS_Shape(all);
      return {};
    } catch (const Standard_Failure& e) {
      return refuse(std::string("the kernel cannot take this body: ") + e.GetMessageString());
    }
  }

  // ---- shapes to entities -------------------------------------------------------------------
  struct FromShape
  {
    // The body under construction, made together with the FromShape, which has no destructor to
    // free it. bodyOf either gives it out or deletes it before it returns a refusal.
    BODY* body = new BODY;
    // These maps ignore orientation, so a forward and a reversed use of an edge find the same
    // entry. Indices start at 1 and 0 means not found, which is why verts and edges have one slot
    // more than there are shapes and leave slot 0 empty.
    TopTools_IndexedMapOfShape vmap, emap;
    std::vector<VERTEX*> verts;
    std::vector<EDGE*> edges;
    bool exact = true; // every face a plane, every edge a line, a circle or a cubic spline
    // The diagonal of the shape's box, at least 1e-3, or this 1 if the box is void. bodyOf sets it
    // before it reads a face, since the tolerances for splines and for recognising surfaces are
    // shares of it.
    double size = 1;

    VERTEX* vertex(const TopoDS_Vertex& v)
    {
      const int i = vmap.FindIndex(v);
      if (i <= 0)
        return nullptr;
      if (!verts[size_t(i)]) {
        verts[size_t(i)] = make<VERTEX>(body);
        verts[size_t(i)]->m_pos = Pos(BRep_Tool::Pnt(v));
      }
      return verts[size_t(i)];
    }

    // A cubic Bezier chain of the B-spline (degree 3 or less, not rational).
    static bool bezierChain(const Handle(Geom_BSplineCurve) & c, edge_curve& g)
    {
      // Cubic pieces cannot hold a higher degree or weights exactly. On false g is left untouched,
      // and the caller goes on to approximate.
      if (c->Degree() > 3 || c->IsRational())
        return false;
      GeomConvert_BSplineCurveToBezierCurve split(c);
      const int n = split.NbArcs();
      TColStd_Array1OfReal knots(1, n + 1);
      split.Knots(knots);
      g.kind = edge_curve::kSpline;
      g.control.clear(), g.breaks.clear();
      for (int i = 1; i <= n; ++i) {
        Handle(Geom_BezierCurve) arc = split.Arc(i);
        // Raising the degree of a Bezier piece changes its poles but not its shape, so lines and
        // parabolas go through exactly.
        if (arc->Degree() < 3)
          arc->Increase(3);
        // The first pole of a later piece repeats the last pole of the one before and is skipped.
        // Three pieces give 4 + 3 + 3 = 10 points and 4 breaks, the 3n + 1 pattern that
        // ToShape::curveOf checks for.
        for (int k = g.control.empty() ? 1 : 2; k <= 4; ++k)
          g.control.push_back(Pos(arc->Pole(k)));
      }
      for (int i = 1; i <= n + 1; ++i)
        g.breaks.push_back(knots(i));
      return true;
    }

    // Reads the edge's curve into the entity form. Lines, circles and plain splines up to cubic
    // are taken over as they are; anything else is replaced by a close spline and clears exact. A
    // line needs only its kind, because its ends come from the vertices.
    bool curveOf(const TopoDS_Edge& e, edge_curve& g)
    {
      BRepAdaptor_Curve a(e);
      const double f = a.FirstParameter(), l = a.LastParameter();
      if (a.GetType() == GeomAbs_Line) {
        g.kind = edge_curve::kLine;
        return true;
      }
      if (a.GetType() == GeomAbs_Circle) {
        const gp_Circ c = a.Circle();
        g.kind = edge_curve::kArc;
        g.centre = Pos(c.Location()), g.normal = U(c.Axis().Direction()), g.major = U(c.XAxis().Direction());
        g.radius = c.Radius(), g.startAngle = f, g.endAngle = l;
        return true;
      }
      double cf = 0, cl = 0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(e, cf, cl);
      if (curve.IsNull())
        return false;
      Handle(Geom_BSplineCurve) bs;
      if (a.GetType() == GeomAbs_BSplineCurve) {
        Handle(Geom_Curve) basis = curve;
        if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(curve))
          basis = t->BasisCurve();
        // Segment below cuts the curve in place, so it works on a copy; otherwise the curve inside
        // the shape, which other edges may use, would be shortened too.
        bs = Handle(Geom_BSplineCurve)::DownCast(basis->Copy());
      }
      if (!bs.IsNull()) {
        if (bs->FirstParameter() < cf - 1e-12 || bs->LastParameter() > cl + 1e-12)
          bs->Segment(cf, cl);
        if (bezierChain(bs, g))
          return true;
      }
      // From here the entity only follows the real curve, so the body has to keep the kernel's
      // shape as its true form. For a body of size 100 the allowed distance is 1e-7.
      exact = false;
      return approximate(new Geom_TrimmedCurve(curve, cf, cl), kApprox * size, g);
    }

    // Cubic pieces within tol of the curve: as smooth as they can be made, else meeting at corners.
    static bool approximate(const Handle(Geom_Curve) & c, double tol, edge_curve& g)
    {
      // The smoothest result is tried first. The kernel may return a curve that missed the
      // tolerance, so its reported error is tested as well, and the pieces may number at most
      // 1000.
      for (GeomAbs_Shape smooth : {GeomAbs_C2, GeomAbs_C1, GeomAbs_C0}) {
        GeomConvert_ApproxCurve approx(c, tol, smooth, 1000, 3);
        if (approx.HasResult() && approx.MaxError() <= tol && bezierChain(approx.Curve(), g))
          return true;
      }
      return false;
    }

    EDGE* edge(const TopoDS_Edge& e)
    {
      const int i = emap.FindIndex(e);
      if (i <= 0)
        return nullptr;
      if (edges[size_t(i)])
        return edges[size_t(i)];
      // Reading the edge forward makes start, end and curve agree with one another. The direction
      // in which a face uses it is kept in the coedge's sense.
      TopoDS_Edge fe = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
      TopoDS_Vertex v0, v1;
      TopExp::Vertices(fe, v0, v1);
      edge_curve g;
      // Tested before the EDGE is made, so an edge without ends or with a curve that cannot be
      // followed leaves no half-filled entity behind.
      if (v0.IsNull() || v1.IsNull() || !curveOf(fe, g))
        return nullptr;
      EDGE* ed = make<EDGE>(body);
      ed->m_start = vertex(v0), ed->m_end = vertex(v1), ed->m_curve = g;
      ed->m_start->m_edges.push_back(ed);
      // A closed edge has one vertex at both ends and must appear only once in that vertex's list.
      if (ed->m_end != ed->m_start)
        ed->m_end->m_edges.push_back(ed);
      return edges[size_t(i)] = ed;
    }

    // The coedges of a wire in order; degenerate edges (a cone's apex, a sphere's pole) left out.
    bool ring(const TopoDS_Wire& w, const TopoDS_Face* f, std::vector<COEDGE*>& out)
    {
      // The explorer gives the edges in the order they connect, which the stored order need not
      // be. Given the face, it also uses the curves on the surface, which it needs to find its way
      // where a seam edge occurs twice in one wire.
      BRepTools_WireExplorer x;
      if (f)
        x.Init(w, *f);
      else
        x.Init(w);
      for (; x.More(); x.Next()) {
        const TopoDS_Edge& e = x.Current();
        if (BRep_Tool::Degenerated(e))
          continue;
        EDGE* ed = edge(e);
        if (!ed)
          return false;
        COEDGE* c = make<COEDGE>(body);
        c->m_edge = ed, c->m_sense = x.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
        // The edge points to the first coedge made for it; pairPartners later links the others in
        // pairs.
        if (!ed->m_coedge)
          ed->m_coedge = c;
        out.push_back(c);
      }
      // Closes the ring both ways: of three coedges the last points on to the first and the first
      // back to (0 + 3 - 1) % 3 = 2, the last. A single coedge points to itself. With none the
      // loop does not run, so the division by zero size never happens. bodyOf cuts the ring again
      // for open wires.
      for (size_t i = 0; i < out.size(); ++i) {
        out[i]->m_next = out[(i + 1) % out.size()];
        out[i]->m_prev = out[(i + out.size() - 1) % out.size()];
      }
      return true;
    }

    // Makes a FACE with its surface data and loops. The index is the face's place in the map kept
    // by acis_exact. A null answer means an edge could not be followed, and bodyOf then gives up
    // the whole body.
    FACE* face(const TopoDS_Face& f, int index)
    {
      FACE* face = make<FACE>(body);
      face->m_exactIndex = index;
      // With false the adaptor reports the range of the whole surface, not of the trimmed face.
      // The middle point used as root in the default case is therefore a point of the surface and
      // may lie outside the face.
      BRepAdaptor_Surface s(f, false);
      const double u = (s.FirstUParameter() + s.LastUParameter()) / 2,
                   v = (s.FirstVParameter() + s.LastVParameter()) / 2;
      const bool reversed = f.Orientation() == TopAbs_REVERSED;
      switch (s.GetType()) {
      case GeomAbs_Plane: {
        const gp_Pln p = s.Plane();
        gp_Dir n = p.Axis().Direction();
        // A plane with a left-handed frame has its surface normal opposite to its axis, so it is
        // flipped once for that and once more for a reversed face. With both, the two turns
        // cancel.
        if (!p.Position().Direct())
          n.Reverse();
        if (reversed)
          n.Reverse();
        face->m_root = Pos(p.Location()), face->m_normal = U(n);
        break;
      }
      case GeomAbs_Cylinder:
      case GeomAbs_Cone: {
        // Clears exact although roundFace could build such a surface, since roundFace makes only
        // whole rectangles between two heights and two angles. The kept shape holds whatever
        // trimming the face really has.
        exact = false;
        const bool cone = s.GetType() == GeomAbs_Cone;
        const gp_Ax3 ax = cone ? s.Cone().Position() : s.Cylinder().Position();
        // The numbers stored in m_surface here and in the default case are 1 for a cylinder, 2 for
        // a cone, 3 for a sphere, 4 for a torus and 5 for anything else. m_cylinder is true for
        // the first two only.
        face->m_cylinder = true, face->m_surface = cone ? 2 : 1;
        face->m_root = Pos(ax.Location()), face->m_normal = U(ax.Direction()),
        face->m_major = U(ax.XDirection());
        face->m_radius = cone ? s.Cone().RefRadius() : s.Cylinder().Radius();
        face->m_slope = cone ? std::tan(s.Cone().SemiAngle()) : 0;
        face->m_hole = reversed;
        break;
      }
      default: {
        exact = false;
        GeomAbs_SurfaceType kind = s.GetType();
        // A turned circle or a spline that is a sphere or a torus is named as one.
        if (kind == GeomAbs_SurfaceOfRevolution && s.BasisCurve()->GetType() == GeomAbs_Circle) {
          // A circle turned about an axis in its plane: a sphere where its centre is on the axis.
          const gp_Circ c = s.BasisCurve()->Circle();
          kind = gp_Lin(s.AxeOfRevolution()).Distance(c.Location()) <= 1e-9 * size ? GeomAbs_Sphere
                                                                                   : GeomAbs_Torus;
        } else if (kind != GeomAbs_Sphere && kind != GeomAbs_Torus) {
          ShapeCustom_Surface custom(BRep_Tool::Surface(f));
          // Only asks which simple surface fits within this share of the size. The shape keeps its
          // own surface; the converted one is used for its kind and then dropped.
          Handle(Geom_Surface) analytic = custom.ConvertToAnalytical(1e-7 * size, false);
          if (!analytic.IsNull())
            kind = GeomAdaptor_Surface(analytic).GetType();
        }
        face->m_surface = kind == GeomAbs_Sphere ? 3 : kind == GeomAbs_Torus ? 4 : 5;
        gp_Pnt p;
        gp_Vec du, dv;
        s.D1(u, v, p, du, dv);
        gp_Vec n = du.Crossed(dv);
        if (reversed)
          n.Reverse();
        // At a point where the two derivatives are parallel or zero there is no normal to compute,
        // so a fixed direction stands in rather than a division by zero length.
        face->m_root = Pos(p), face->m_normal = n.Magnitude() > 1e-15 ? U(n) : unit_vector(0, 0, 1);
      }
      }
      // The outer wire goes first so that the face's first loop is its outline and the holes
      // follow; the explorer's order is not relied on for that. The comparison with IsSame ignores
      // orientation, so the outline is not added a second time.
      const TopoDS_Wire outer = BRepTools::OuterWire(f);
      std::vector<TopoDS_Wire> wires;
      if (!outer.IsNull())
        wires.push_back(outer);
      for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next())
        if (!x.Current().IsSame(outer))
          wires.push_back(TopoDS::Wire(x.Current()));
      LOOP* last = nullptr;
      for (const TopoDS_Wire& w : wires) {
        std::vector<COEDGE*> cs;
        if (!ring(w, &f, cs))
          return nullptr;
        // A wire made only of degenerate edges yields no coedges and therefore no loop, but the
        // face itself is kept.
        if (cs.empty())
          continue;
        LOOP* l = make<LOOP>(body);
        l->m_first = cs.front();
        l->m_face = face;
        for (COEDGE* c : cs)
          c->m_loop = l;
        (last ? last->m_next : face->m_loop) = l;
        last = l;
      }
      // A face with no edges of its own (a whole sphere) is still drawn by the kernel's mesh.
      return face;
    }

    // Has to run after the coedges of the body exist. Four coedges on one edge become partners 0
    // with 1 and 2 with 3; a coedge left over, such as on the rim of a sheet, keeps no partner.
    // The seam of a cylinder pairs two coedges of the same face.
    void pairPartners()
    {
      std::unordered_map<EDGE*, std::vector<COEDGE*>> byEdge;
      for (const auto& e : body->m_store)
        if (e->identity() == COEDGE_TYPE) {
          auto* c = static_cast<COEDGE*>(e.get());
          byEdge[c->m_edge].push_back(c);
        }
      // Where bodies touch along an edge more than two faces share it: partners in pairs.
      for (auto& [edge, cs] : byEdge)
        for (size_t i = 0; i + 1 < cs.size(); i += 2)
          cs[i]->m_partner = cs[i + 1], cs[i + 1]->m_partner = cs[i];
    }
  };

  // Reads solids first, then loose faces, then loose wires, and links partners last. On a refusal
  // out stays null and the half-built body is deleted with the entities it owns. With keepExact
  // the shape is kept even when the entities describe it fully.
  static outcome bodyOf(const TopoDS_Shape& shape, BODY*& out, bool keepExact = false)
  {
    out = nullptr;
    FromShape m;
    try {
      Bnd_Box bb;
      BRepBndLib::Add(shape, bb);
      if (!bb.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        bb.Get(x0, y0, z0, x1, y1, z1);
        m.size = std::max(1e-3, std::hypot(x1 - x0, std::hypot(y1 - y0, z1 - z0)));
      }
      TopExp::MapShapes(shape, TopAbs_VERTEX, m.vmap);
      TopExp::MapShapes(shape, TopAbs_EDGE, m.emap);
      m.verts.assign(size_t(m.vmap.Extent()) + 1, nullptr);
      m.edges.assign(size_t(m.emap.Extent()) + 1, nullptr);
      auto exactForm = std::make_shared<acis_exact>();
      exactForm->shape = shape;
      // This map fixes the numbering of the faces. facet maps the same shape again and counts on
      // getting the same order.
      TopExp::MapShapes(shape, TopAbs_FACE, exactForm->faces);
      LUMP* lastLump = nullptr;
      // Builds one lump from a list of shells. Shells without faces and lumps without shells are
      // not linked, so walking the body never meets an empty one. False means a face could not be
      // read.
      auto lumpOf = [&](const std::vector<TopoDS_Shape>& shells) -> bool {
        LUMP* lump = make<LUMP>(m.body);
        SHELL* lastShell = nullptr;
        for (const TopoDS_Shape& sh : shells) {
          SHELL* shell = make<SHELL>(m.body);
          shell->m_lump = lump;
          FACE* lastFace = nullptr;
          for (TopExp_Explorer x(sh, TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Face f = TopoDS::Face(x.Current());
            FACE* face = m.face(f, exactForm->faces.FindIndex(f));
            if (!face)
              return false;
            face->m_shell = shell;
            (lastFace ? lastFace->m_next : shell->m_face) = face;
            lastFace = face;
          }
          if (!lastFace)
            continue;
          (lastShell ? lastShell->m_next : lump->m_shell) = shell;
          lastShell = shell;
        }
        if (!lastShell)
          return true;
        (lastLump ? lastLump->m_next : m.body->m_lump) = lump;
        lastLump = lump;
        return true;
      };
      bool ok = true;
      // Each solid becomes a lump with its shells, so a compound of several solids becomes one
      // body with several lumps.
      for (TopExp_Explorer x(shape, TopAbs_SOLID); ok && x.More(); x.Next()) {
        std::vector<TopoDS_Shape> shells;
        for (TopExp_Explorer s(x.Current(), TopAbs_SHELL); s.More(); s.Next())
          shells.push_back(s.Current());
        ok = lumpOf(shells);
      }
      // Faces outside solids make a sheet.
      std::vector<TopoDS_Shape> loose;
      for (TopExp_Explorer x(shape, TopAbs_FACE, TopAbs_SOLID); x.More(); x.Next())
        loose.push_back(x.Current());
      if (ok && !loose.empty()) {
        // The compound only gives lumpOf one thing to explore: the loose faces end up together in
        // one shell of one lump. Wrapping them leaves the faces the same, so their indices are
        // still found.
        TopoDS_Compound c;
        BRep_Builder b;
        b.MakeCompound(c);
        for (const TopoDS_Shape& f : loose)
          b.Add(c, f);
        ok = lumpOf({c});
      }
      WIRE* lastWire = nullptr;
      for (TopExp_Explorer x(shape, TopAbs_WIRE, TopAbs_FACE); ok && x.More(); x.Next()) {
        std::vector<COEDGE*> cs;
        ok = m.ring(TopoDS::Wire(x.Current()), nullptr, cs);
        if (!ok || cs.empty())
          continue;
        const TopoDS_Wire& tw = TopoDS::Wire(x.Current());
        // ring() always closes the chain. For an open wire the two end links are removed, so a
        // walk along next stops at null instead of jumping back to the start.
        if (!BRep_Tool::IsClosed(tw))
          cs.front()->m_prev = nullptr, cs.back()->m_next = nullptr;
        WIRE* w = make<WIRE>(m.body);
        w->m_first = cs.front();
        for (COEDGE* c : cs)
          c->m_wire = w;
        (lastWire ? lastWire->m_next : m.body->m_wire) = w;
        lastWire = w;
      }
      if (!ok) {
        delete m.body;
        return refuse("the kernel's result holds an edge the modeller cannot follow");
      }
      m.pairPartners();
      // A body of planes, lines, circles and cubic splines can be rebuilt from its entities at any
      // time and needs no kept shape. Otherwise the kept shape is the true form, and the entities
      // are its description.
      if (!m.exact || keepExact)
        m.body->m_exact = exactForm;
      out = m.body;
      return {};
    } catch (const Standard_Failure& e) {
      delete m.body;
      return refuse(std::string("the kernel's result cannot be read: ") + e.GetMessageString());
    }
  }

  // The entity faces of an exact body by their place in its shape.
  static std::unordered_map<int, FACE*> facesByIndex(BODY* b)
  {
    std::unordered_map<int, FACE*> out;
    for (const auto& e : b->m_store)
      if (e->identity() == FACE_TYPE)
        out[static_cast<FACE*>(e.get())->m_exactIndex] = static_cast<FACE*>(e.get());
    return out;
  }
  // Here and in exactShape the body must have its exact form already; neither tests for it.
  // exactFace and exactIndex do test.
  static const TopTools_IndexedMapOfShape& exactFaces(const BODY* b) { return b->m_exact->faces; }
  static int exactIndex(const FACE* f)
  {
    // Gives 0 for a face whose body has no kept shape. The map counts from 1, so callers can treat
    // 0 as not found.
    return f->owner_body() && f->owner_body()->m_exact ? f->m_exactIndex : 0;
  }
  static const TopoDS_Shape& exactShape(const BODY* b) { return b->m_exact->shape; }
  // After share both bodies refer to one kernel form, whereas move leaves the source without any,
  // so that shapeOf would build it from its entities from then on.
  static void share(const BODY* from, BODY* to) { to->m_exact = from->m_exact; }
  static void move(BODY* from, BODY* to) { to->m_exact = std::move(from->m_exact); }

  // A body of one edge of the curve, closed where its ends meet.
  static EDGE* loneEdge(const edge_curve& g)
  {
    // The curve must be a spline with control points, since the ends are read from the first and
    // last of them. The body made here owns the edge and its vertices, and the edge is the way to
    // reach it.
    const position s = g.control.front(), e = g.control.back();
    BODY* b = new BODY;
    VERTEX* v0 = make<VERTEX>(b);
    v0->m_pos = s;
    // Ends within 1e-10 of each other become one vertex, which makes the edge closed and lists it
    // at that vertex once.
    VERTEX* v1 = (s - e).len() <= 1e-10 ? v0 : make<VERTEX>(b);
    v1->m_pos = v1 == v0 ? s : e;
    EDGE* ed = make<EDGE>(b);
    ed->m_start = v0, ed->m_end = v1, ed->m_curve = g;
    v0->m_edges.push_back(ed);
    if (v1 != v0)
      v1->m_edges.push_back(ed);
    return ed;
  }

  // The pointer leads into the body's own face map, so it holds only while the body keeps its
  // exact form. Null means there is no such form or the index lies outside it.
  static const TopoDS_Face* exactFace(const FACE* f)
  {
    const BODY* b = f->owner_body();
    if (!b || !b->m_exact || f->m_exactIndex < 1 || f->m_exactIndex > b->m_exact->faces.Extent())
      return nullptr;
    return &TopoDS::Face(b->m_exact->faces.FindKey(f->m_exactIndex));
  }

  // Takes the kept face if there is one, else builds this face alone from its entities. Its edges
  // are then not shared with those of neighbouring faces.
  static outcome faceShape(const FACE* f, TopoDS_Face& out)
  {
    if (const TopoDS_Face* e = exactFace(f)) {
      out = *e;
      return {};
    }
    ToShape t;
    try {
      if (!t.face(f, out))
        return refuse("the kernel cannot take this face: it holds " + t.why);
    } catch (const Standard_Failure& e) {
      return refuse(std::string("the kernel cannot take this face: ") + e.GetMessageString());
    }
    return {};
  }
};

namespace occt
{
namespace
{
// True as soon as one solid is found at any depth, so a compound of solids counts as solid.
bool isSolid(const TopoDS_Shape& s)
{
  TopExp_Explorer x(s, TopAbs_SOLID);
  return x.More();
}

// The kernel's result, its faces of one surface merged, as a body.
outcome finish(const TopoDS_Shape& made, BODY*& result)
{
  TopoDS_Shape s = made;
  try {
    // Merges edges along one curve and faces on one surface, which joins back the pieces an
    // operation cut. The last flag leaves neighbouring splines as separate edges.
    ShapeUpgrade_UnifySameDomain unify(made, true, true, false);
    unify.Build();
    s = unify.Shape();
  } catch (const Standard_Failure&) {
    s = made; // unmerged faces are still the right body
  }
  return acis_kernel::bodyOf(s, result);
}

// The operation runs in the constructor. The first shape is the one worked on and the second the
// tool, an order that matters for a cut and not for the other two.
template <class Op>
outcome runBoolean(const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& out)
{
  Op op(a, b);
  if (!op.IsDone() || op.HasErrors())
    return outcome(ACIS_NOT_SUPPORTED, "the kernel could not combine these bodies");
  out = op.Shape();
  return {};
}

// A planar sheet's plane, when all its faces lie in one.
bool sheetPlane(const TopoDS_Shape& s, gp_Pln& plane)
{
  // Each face is compared with the first one: its direction may be parallel or opposite, and its
  // location must lie within 1e-6 of that plane. A shape without faces has no plane and gives
  // false.
  bool first = true;
  for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
    BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
    if (a.GetType() != GeomAbs_Plane)
      return false;
    const gp_Pln p = a.Plane();
    if (first) {
      plane = p, first = false;
      continue;
    }
    if (!p.Axis().Direction().IsParallel(plane.Axis().Direction(), 1e-9) ||
        plane.Distance(p.Location()) > 1e-6)
      return false;
  }
  return !first;
}

// The diagonal of the box, used to scale tolerances and distances. It is never zero: a void box
// counts as 1 and a tiny one as 1e-6.
double sizeOf(const TopoDS_Shape& s)
{
  Bnd_Box bb;
  BRepBndLib::Add(s, bb);
  if (bb.IsVoid())
    return 1;
  double x0, y0, z0, x1, y1, z1;
  bb.Get(x0, y0, z0, x1, y1, z1);
  return std::max(1e-6, std::hypot(x1 - x0, std::hypot(y1 - y0, z1 - z0)));
}
} // namespace

outcome boolean(BODY* tool, BODY* blank, BOOL_TYPE op, BODY*& result)
{
  result = nullptr;
  TopoDS_Shape a, b;
  // The blank is the first operand although the tool comes first in the parameters: a subtraction
  // leaves the blank without the tool.
  outcome o = acis_kernel::shapeOf(blank, a);
  if (o.ok())
    o = acis_kernel::shapeOf(tool, b);
  if (!o.ok())
    return o;
  const bool sa = isSolid(a), sb = isSolid(b);
  if (sa != sb)
    return refuse("a solid and a region cannot be combined");
  if (!sa) {
    gp_Pln pa, pb;
    if (!sheetPlane(a, pa) || !sheetPlane(b, pb))
      return refuse("only flat regions can be combined");
    // Opposite directions count as parallel, so two regions drawn facing opposite ways can still
    // be combined.
    if (!pa.Axis().Direction().IsParallel(pb.Axis().Direction(), 1e-9) || pa.Distance(pb.Location()) > 1e-6)
      return refuse("the regions do not lie in one plane");
  }
  try {
    TopoDS_Shape out;
    // A BOOL_TYPE other than UNION or SUBTRACTION is run as an intersection.
    o = op == UNION         ? runBoolean<BRepAlgoAPI_Fuse>(a, b, out)
        : op == SUBTRACTION ? runBoolean<BRepAlgoAPI_Cut>(a, b, out)
                            : runBoolean<BRepAlgoAPI_Common>(a, b, out);
    if (!o.ok())
      return o;
    // Bodies that only touch along a line or at a point can leave a result that is no body.
    if (!BRepCheck_Analyzer(out).IsValid())
      return refuse("the kernel could not combine these bodies cleanly: they may only touch");
    return finish(out, result);
  } catch (const Standard_Failure& e) {
    return refuse(std::string("the kernel could not combine these bodies: ") + e.GetMessageString());
  }
}

namespace
{
// Whether an edge of the shape is a spline whose inner knots repeat (pieces meeting at corners).
bool cornerSplines(const TopoDS_Shape& s)
{
  for (TopExp_Explorer x(s, TopAbs_EDGE); x.More(); x.Next()) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(x.Current()), f, l);
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    if (b.IsNull())
      if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c))
        b = Handle(Geom_BSplineCurve)::DownCast(t->BasisCurve());
    if (b.IsNull())
      continue;
    // The end knots are left out because they repeat on an ordinary spline. The chain ToShape
    // builds from two pieces has multiplicities 4, 3, 4, and the 3 in the middle is what is found
    // here; a single piece has no inner knot and stays with the simpler rule.
    for (int i = 2; i < b->NbKnots(); ++i)
      if (b->Multiplicity(i) > 1)
        return true;
  }
  return false;
}
} // namespace

outcome massProps(BODY* body, mass_props& props)
{
  props = mass_props();
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  try {
    GProp_GProps g;
    // Gauss points, adaptive; where an edge is a spline of pieces meeting at corners of their
    // own (the modeller's cubic chains) the adaptive Gauss-Kronrod rule that follows them: Gauss
    // points alone miss those by 1e-4 of the volume.
    if (cornerSplines(s))
      BRepGProp::VolumePropertiesGK(s, g, 1e-10, true, false, true, true);
    else
      BRepGProp::VolumeProperties(s, g, 1e-10, true);
    props.volume = g.Mass();
    // The negated test also catches a volume that is not a number, and it keeps a body without
    // volume from being reported with a meaningless centroid.
    if (!(props.volume > 0))
      return refuse("the body holds no volume");
    const gp_Pnt c = g.CentreOfMass();
    props.centroid = Pos(c);
    const gp_Mat m = g.MatrixOfInertia(); // about the centroid
    const double at[3] = {c.X(), c.Y(), c.Z()};
    // Second moments about the centroid from the inertia tensor, then moved to the origin.
    double central[3][3];
    // Half the trace less a diagonal term leaves the plain second moment, and the products change
    // sign because the tensor stores them negated. For a unit cube from 0 to 1 the diagonal terms
    // are 1/6, so 1/4 - 1/6 = 1/12; moving to the origin adds 1 * 0.5 * 0.5 and gives 1/3, the
    // integral of x squared.
    const double tr = m(1, 1) + m(2, 2) + m(3, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        central[i][j] = i == j ? tr / 2 - m(i + 1, i + 1) : -m(i + 1, j + 1);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        props.moments[i][j] = central[i][j] + props.volume * at[i] * at[j];
    return {};
  } catch (const Standard_Failure& e) {
    return refuse(std::string("the kernel cannot measure this body: ") + e.GetMessageString());
  }
}

outcome areaProps(BODY* sheet, mass_props& props)
{
  props = mass_props();
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(sheet, s);
  if (!o.ok())
    return o;
  try {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g, 1e-12);
    // For a sheet the volume field carries the area, and the moments are taken over the surface in
    // the same way as in massProps. A unit square in the plane z = 0 has terms 1/12, 1/12 and 1/6
    // about its centre, which leaves 1/12 for x and 0 for z.
    props.volume = g.Mass();
    if (!(props.volume > 0))
      return refuse("the sheet holds no area");
    const gp_Pnt c = g.CentreOfMass();
    props.centroid = Pos(c);
    const gp_Mat m = g.MatrixOfInertia();
    const double at[3] = {c.X(), c.Y(), c.Z()};
    const double tr = m(1, 1) + m(2, 2) + m(3, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        props.moments[i][j] =
          (i == j ? tr / 2 - m(i + 1, i + 1) : -m(i + 1, j + 1)) + props.volume * at[i] * at[j];
    return {};
  } catch (const Standard_Failure& e) {
    return refuse(std::string("the kernel cannot measure this sheet: ") + e.GetMessageString());
  }
}

outcome area(ENTITY* e, double& area)
{
  area = 0;
  try {
    TopoDS_Shape s;
    // A face is measured alone; any other entity stands for its whole body. A null entity reaches
    // shapeOf as a null body and is answered with ACIS_NULL_ENTITY.
    if (is_FACE(e)) {
      TopoDS_Face f;
      outcome o = acis_kernel::faceShape(static_cast<FACE*>(e), f);
      if (!o.ok())
        return o;
      s = f;
    } else {
      outcome o = acis_kernel::shapeOf(e ? e->owner_body() : nullptr, s);
      if (!o.ok())
        return o;
    }
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g, 1e-10);
    area = g.Mass();
    return {};
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel cannot measure this face: ") + x.GetMessageString());
  }
}

outcome facet(ENTITY* e, const facet_options& options, INDEXED_MESH& mesh)
{
  mesh = INDEXED_MESH();
  BODY* body = e ? e->owner_body() : nullptr;
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  try {
    // The tolerance asked for is not allowed below a millionth of the body's size, which for a
    // size of 100 is 1e-4. This keeps a zero or tiny request from asking for an endless number of
    // triangles.
    const double deflection = std::max(options.surfaceTolerance, sizeOf(s) * 1e-6);
    const double angle = std::clamp(options.normalTolerance, 1.0, 60.0) * kPi / 180;
    // The mesher stores the triangles on the faces of the shape itself; addFace then reads them
    // from there. The whole body is meshed even when a single face is asked for.
    BRepMesh_IncrementalMesh(s, deflection, false, angle, false);
    // Points already written, found by their exact coordinates with no tolerance. That works
    // because the mesher divides an edge once for the faces that meet at it, so both faces bring
    // the same points.
    std::map<std::tuple<double, double, double>, int> shared;
    auto addFace = [&](const TopoDS_Face& f) {
      TopLoc_Location loc;
      Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
      if (tri.IsNull())
        return;
      // The stored points are in the face's local frame and have to be moved to the body's. The
      // normals need no such step, since the surface adaptor already takes the location into
      // account.
      const gp_Trsf t = loc.Transformation();
      BRepAdaptor_Surface surface(f);
      const bool reversed = f.Orientation() == TopAbs_REVERSED;
      std::vector<int> index(size_t(tri->NbNodes()) + 1);
      for (int i = 1; i <= tri->NbNodes(); ++i) {
        const gp_Pnt p = tri->Node(i).Transformed(t);
        gp_Vec n(0, 0, 0);
        if (tri->HasUVNodes()) {
          gp_Pnt q;
          gp_Vec du, dv;
          const gp_Pnt2d uv = tri->UVNode(i);
          surface.D1(uv.X(), uv.Y(), q, du, dv);
          n = du.Crossed(dv);
          if (reversed)
            n.Reverse();
        }
        // Points shared along edges when the whole body is meshed, so a solid's mesh is closed.
        const auto key = std::make_tuple(p.X(), p.Y(), p.Z());
        auto it = mesh.normals.empty() || !is_FACE(e) ? shared.find(key) : shared.end();
        // Only a mesh of the whole body shares points; such a point keeps the normal of the first
        // face that brought it in. For a single face each node gets its own entry.
        if (!is_FACE(e) && it != shared.end()) {
          index[size_t(i)] = it->second;
          continue;
        }
        index[size_t(i)] = int(mesh.vertices.size());
        if (!is_FACE(e))
          shared[key] = index[size_t(i)];
        mesh.vertices.push_back(Pos(p));
        mesh.normals.push_back(n.Magnitude() > 1e-15 ? U(n) : unit_vector());
      }
      for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        // Triangles follow the surface's own direction. On a reversed face corners 0, 1, 2 are
        // written as 0, 2, 1, so that the winding agrees with the normal turned above.
        if (reversed)
          std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {index[size_t(a)], index[size_t(b)], index[size_t(c)]});
      }
    };
    if (is_FACE(e)) {
      const FACE* f = static_cast<const FACE*>(e);
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes(s, TopAbs_FACE, faces);
      // A body without a kept shape gives 0 here and is refused, so meshing a single face works
      // only for exact bodies. The range test guards the lookup, which must not be given an index
      // outside the map.
      const int i = acis_kernel::exactIndex(f);
      if (i < 1 || i > faces.Extent())
        return refuse("the face is not part of the kernel's body");
      addFace(TopoDS::Face(faces.FindKey(i)));
    } else {
      for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next())
        addFace(TopoDS::Face(x.Current()));
    }
    return {};
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel cannot facet this body: ") + x.GetMessageString());
  }
}

outcome box(const BODY* body, SPAbox& out)
{
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  Bnd_Box bb;
  // Measures the geometry itself, without the mesh and without adding tolerances, so the box fits
  // closely. It is added to what out already holds, and a shape with no extent leaves out as it
  // was.
  BRepBndLib::AddOptimal(s, bb, false, false);
  if (bb.IsVoid())
    return {};
  double x0, y0, z0, x1, y1, z1;
  bb.Get(x0, y0, z0, x1, y1, z1);
  out.add(position(x0, y0, z0));
  out.add(position(x1, y1, z1));
  return {};
}

outcome pointInFace(const position& p, const FACE* face, point_face_containment& answer)
{
  // Stays unknown on a refusal, and also on success when the point lies too far from the surface
  // to be judged. Callers need to look at the answer as well as the outcome.
  answer = point_unknown_face;
  const TopoDS_Face* f = acis_kernel::exactFace(face);
  if (!f)
    return refuse("the face is not part of the kernel's body");
  try {
    GeomAPI_ProjectPointOnSurf onto(P(p), BRep_Tool::Surface(*f));
    // The distance allowed grows with the face: 1e-6 up to size 1, and 5e-4 for a face of size
    // 500.
    if (onto.NbPoints() == 0 || onto.LowerDistance() > 1e-6 * std::max(1.0, sizeOf(*f)))
      return {};
    double u, v;
    onto.LowerDistanceParameters(u, v);
    // A periodic surface's parameters brought into the face's own turn.
    Handle(Geom_Surface) surface = BRep_Tool::Surface(*f);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(*f, u0, u1, v0, v1);
    // On a face running from 270 to 450 degrees a projected angle of 45 becomes 405 and falls
    // inside. At most four turns are tried each way; a value that still does not fit is returned
    // unchanged, so a point that is really outside is judged where it was found.
    const auto within = [](double t, double lo, double hi, double period) {
      if (t >= lo - 1e-9 && t <= hi + 1e-9)
        return t;
      const double back = t;
      for (int k = 0; k < 4 && t < lo - 1e-9; ++k)
        t += period;
      for (int k = 0; k < 4 && t > hi + 1e-9; ++k)
        t -= period;
      return t >= lo - 1e-9 && t <= hi + 1e-9 ? t : back;
    };
    // Angles of turned circles repeat every turn even where the surface does not say periodic.
    u = within(u, u0, u1, surface->IsUPeriodic() ? surface->UPeriod() : 2 * kPi);
    v = within(v, v0, v1, surface->IsVPeriodic() ? surface->VPeriod() : 2 * kPi);
    // From here the question is settled in the surface's two parameters, against the face's
    // boundary curves there.
    BRepClass_FaceClassifier where(*f, gp_Pnt2d(u, v), 1e-7);
    answer = where.State() == TopAbs_IN   ? point_inside_face
             : where.State() == TopAbs_ON ? point_boundary_face
                                          : point_outside_face;
    return {};
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel cannot place the point: ") + x.GetMessageString());
  }
}

outcome pointInBody(const position& p, BODY* body, point_containment& answer)
{
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  // Points within 1e-6 of the surface count as on the boundary. A state the kernel leaves
  // undecided comes out as outside.
  BRepClass3d_SolidClassifier c(s, P(p), 1e-6);
  answer = c.State() == TopAbs_IN ? point_inside : c.State() == TopAbs_ON ? point_boundary : point_outside;
  return {};
}

outcome rayHits(const position& origin, const unit_vector& dir, double radius, ENTITY* e,
                std::vector<std::pair<double, FACE*>>& hits)
{
  BODY* body = e->owner_body();
  // Needs a body with an exact form and an entity that is not null; neither is tested here. New
  // hits are appended to the list, which is not cleared first.
  const TopoDS_Shape& s = acis_kernel::exactShape(body);
  const std::unordered_map<int, FACE*> faces = acis_kernel::facesByIndex(body);
  const FACE* only = is_FACE(e) ? static_cast<FACE*>(e) : nullptr;
  try {
    IntCurvesFace_ShapeIntersector cut;
    cut.Load(s, 1e-7);
    // The search begins radius behind the origin, so distances in the result can be negative. The
    // radius does not widen the ray: it is still a line that has to meet the face itself.
    cut.Perform(gp_Lin(P(origin), D(dir)), -radius, 1e300);
    if (!cut.IsDone())
      return refuse("the kernel cannot follow the ray");
    for (int i = 1; i <= cut.NbPnt(); ++i) {
      const int index = acis_kernel::exactFaces(body).FindIndex(cut.Face(i));
      auto it = faces.find(index);
      // The whole body is cut, and hits on other faces are dropped here if a single face was asked
      // for.
      if (it == faces.end() || (only && it->second != only))
        continue;
      hits.emplace_back(cut.WParameter(i), it->second);
    }
    return {};
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel cannot follow the ray: ") + x.GetMessageString());
  }
}

outcome transform(BODY* body, const SPAtransf& t, BODY*& moved)
{
  moved = nullptr;
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  try {
    gp_Trsf tr;
    // Rows of three numbers with the shift in the fourth column. gp_Trsf can hold a rotation, a
    // mirror, one scale for all directions and a shift, so an uneven stretch cannot be expressed
    // by it.
    tr.SetValues(t.m[0][0], t.m[0][1], t.m[0][2], t.m[0][3], t.m[1][0], t.m[1][1], t.m[1][2], t.m[1][3],
                 t.m[2][0], t.m[2][1], t.m[2][2], t.m[2][3]);
    BRepBuilderAPI_Transform move(s, tr, true);
    // The transform copies the geometry, so the original body shares none of it, and the new body
    // keeps its kernel shape even if it is made only of planes and lines.
    return acis_kernel::bodyOf(move.Shape(), moved, true);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel cannot move this body so: ") + x.GetMessageString());
  }
}

namespace
{
// The signed height of the path's end over the profile's plane: for the path (3,0,4) and a normal
// along z it is 4. It is negative when the path leaves on the other side.
double heightAlong(const FACE* face, const SPAvector& path) { return path % face->normal(); }
} // namespace

outcome sweepFace(const FACE* face, const SPAvector& path, bool solid, BODY*& body)
{
  body = nullptr;
  TopoDS_Face f;
  outcome o = acis_kernel::faceShape(face, f);
  if (!o.ok())
    return o;
  try {
    const gp_Vec v(path.x, path.y, path.z);
    if (solid) {
      // Sweeping the face itself gives a closed solid with both caps, and holes in the profile run
      // right through it.
      BRepPrimAPI_MakePrism prism(f, v, true);
      if (!prism.IsDone())
        return refuse("the kernel could not sweep the face");
      return finish(prism.Shape(), body);
    }
    BRep_Builder b;
    TopoDS_Compound sides;
    b.MakeCompound(sides);
    // Without solid only the wires are swept, outline and holes alike, so the result is the side
    // walls with no caps.
    for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next()) {
      BRepPrimAPI_MakePrism prism(x.Current(), v, true);
      if (!prism.IsDone())
        return refuse("the kernel could not sweep the face");
      b.Add(sides, prism.Shape());
    }
    return finish(sides, body);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not sweep the face: ") + x.GetMessageString());
  }
}

outcome sweepAlong(const FACE* face, BODY* path, bool solid, BODY*& body)
{
  body = nullptr;
  TopoDS_Face f;
  TopoDS_Shape spine;
  outcome o = acis_kernel::faceShape(face, f);
  if (o.ok())
    o = acis_kernel::shapeOf(path, spine);
  if (!o.ok())
    return o;
  // Only the first wire found in the path body is followed.
  TopExp_Explorer w(spine, TopAbs_WIRE);
  if (!w.More())
    return refuse("the path is not a wire");
  try {
    // With solid the face is swept, holes included. Otherwise only the outline is, so holes leave
    // no walls here, unlike in sweepFace.
    BRepOffsetAPI_MakePipe pipe(TopoDS::Wire(w.Current()),
                                solid ? TopoDS_Shape(f) : TopoDS_Shape(BRepTools::OuterWire(f)));
    pipe.Build();
    if (!pipe.IsDone())
      return refuse("the kernel could not sweep the face along the path");
    return finish(pipe.Shape(), body);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not sweep the face along the path: ") + x.GetMessageString());
  }
}

outcome sweepTapered(const FACE* face, const SPAvector& path, double taper, bool solid, BODY*& body)
{
  body = nullptr;
  TopoDS_Face f;
  outcome o = acis_kernel::faceShape(face, f);
  if (!o.ok())
    return o;
  const double h = heightAlong(face, path);
  if (std::fabs(h) < 1e-10)
    return refuse("the path runs in the profile's plane");
  // How far the top moves in from the bottom, with the taper in radians: a height of 2 and a taper
  // of 45 degrees give 2. The height is taken without sign, so a taper means the same on both
  // sides of the profile, and a negative one widens the top.
  const double inset = std::fabs(h) * std::tan(taper);
  try {
    const gp_Vec v(path.x, path.y, path.z);
    gp_Trsf up;
    up.SetTranslation(v);
    // Each loop lofted to its offset at the top: the outline inset, the holes widened.
    auto loftOf = [&](const TopoDS_Wire& w, double by, TopoDS_Shape& out) -> outcome {
      // Each loop gets a flat face of its own, so that it can be offset alone. A profile that is
      // not flat makes the kernel throw when its plane is asked for, and the catch below refuses
      // it.
      BRepBuilderAPI_MakeFace one(BRepAdaptor_Surface(f).Plane(), w, true);
      if (!one.IsDone())
        return refuse("the kernel could not taper the face");
      // Corners are extended until they meet instead of being rounded, so the top keeps corners
      // that match those of the bottom.
      BRepOffsetAPI_MakeOffset off(one.Face(), GeomAbs_Intersection);
      off.Perform(by);
      if (!off.IsDone())
        return refuse("the tapered sides would meet below the top");
      // An outline that shrinks to nothing has no wire left. One with a narrow neck may split into
      // two, which the loft cannot join to a single bottom loop. Both cases are refused.
      TopExp_Explorer x(off.Shape(), TopAbs_WIRE);
      if (!x.More())
        return refuse("the tapered sides would meet below the top");
      TopoDS_Wire top = TopoDS::Wire(x.Current());
      x.Next();
      if (x.More())
        return refuse("the top of the taper would fall apart");
      // The offset was made in the plane of the profile and is moved along the path only now, so a
      // slanted path shifts the top sideways as well as up.
      top = TopoDS::Wire(BRepBuilderAPI_Transform(top, up, true).Shape());
      // The second flag asks for ruled sides, straight from bottom to top.
      BRepOffsetAPI_ThruSections loft(solid, true, 1e-6);
      loft.AddWire(w);
      loft.AddWire(top);
      loft.CheckCompatibility(true);
      loft.Build();
      if (!loft.IsDone())
        return refuse("the kernel could not taper the face");
      out = loft.Shape();
      return {};
    };
    const TopoDS_Wire outer = BRepTools::OuterWire(f);
    TopoDS_Shape made;
    o = loftOf(outer, -inset, made);
    if (!o.ok())
      return o;
    for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next()) {
      if (x.Current().IsSame(outer))
        continue;
      TopoDS_Shape hole;
      // A hole's wire runs against the outline. Reversed, it bounds a face of its own, and the
      // positive offset then makes it larger.
      o = loftOf(TopoDS::Wire(x.Current().Reversed()), inset, hole);
      if (!o.ok())
        return o;
      if (solid) {
        // Each hole is lofted as a separate solid and taken out of the outline's solid. For a
        // sheet there is nothing to cut, and the walls are simply gathered.
        BRepAlgoAPI_Cut cut(made, hole);
        if (!cut.IsDone() || cut.HasErrors())
          return refuse("the kernel could not taper the face's holes");
        made = cut.Shape();
      } else {
        BRep_Builder b;
        TopoDS_Compound c;
        b.MakeCompound(c);
        b.Add(c, made);
        b.Add(c, hole);
        made = c;
      }
    }
    return finish(made, body);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not taper the face: ") + x.GetMessageString());
  }
}

outcome loft(const std::vector<BODY*>& sections, bool solid, BODY*& body)
{
  body = nullptr;
  if (sections.size() < 2)
    return outcome(ACIS_BAD_ARGUMENT, "a loft needs two sections or more");
  try {
    // Sections are joined in the order given, with straight sides between neighbours. They are
    // added before Build, and a refusal on the way leaves body null.
    BRepOffsetAPI_ThruSections loft(solid, true, 1e-6);
    for (BODY* s : sections) {
      TopoDS_Shape w;
      outcome o = acis_kernel::shapeOf(s, w);
      if (!o.ok())
        return o;
      TopExp_Explorer x(w, TopAbs_WIRE);
      if (!x.More())
        return outcome(ACIS_BAD_ARGUMENT, "a section is not a wire");
      // A solid loft has to be capped at its ends, which an open section does not allow. Without
      // solid open sections are accepted. Only the first wire of a section body is used.
      if (!BRep_Tool::IsClosed(TopoDS::Wire(x.Current())) && solid)
        return outcome(ACIS_WIRE_NOT_CLOSED, "a section of a solid loft must be closed");
      loft.AddWire(TopoDS::Wire(x.Current()));
    }
    loft.CheckCompatibility(true);
    loft.Build();
    if (!loft.IsDone())
      return refuse("the kernel could not loft through these sections");
    return finish(loft.Shape(), body);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not loft through these sections: ") + x.GetMessageString());
  }
}

outcome revolveFace(const FACE* face, const position& axisPoint, const unit_vector& axis, double angle,
                    bool solid, BODY*& body)
{
  body = nullptr;
  // The negated length test turns away a zero axis and one that is not a number. The angle may
  // pass a full turn by 1e-9 to allow for rounding, and is brought back to an exact turn below.
  if (!(axis.len() > 0.5) || !std::isfinite(angle) || std::fabs(angle) < 1e-9 ||
      std::fabs(angle) > 2 * kPi + 1e-9)
    return outcome(ACIS_BAD_ARGUMENT, "a turn needs an axis and an angle up to a full turn");
  TopoDS_Face f;
  outcome o = acis_kernel::faceShape(face, f);
  if (!o.ok())
    return o;
  // The profile on one side of the axis: points of its edges measured across the axis in its plane.
  const SPAvector across = axis * face->normal();
  // Both limits start at zero, the axis itself, so they tell only how far the profile reaches to
  // each side. A profile from 0 to 5 passes; one from -1 to 5 is refused, as turning it would make
  // the body run through itself.
  double low = 0, high = 0;
  ENTITY_LIST edges;
  api_get_edges(const_cast<FACE*>(face), edges);
  for (int i = 0; i < edges.count(); ++i) {
    const EDGE* e = static_cast<EDGE*>(edges[i]);
    double t0, t1;
    edge_param_range(e, t0, t1);
    // Seventeen points along each edge, ends included, so that a curve bulging over the axis
    // between its ends is noticed too.
    for (int k = 0; k <= 16; ++k) {
      const edge_curve& g = e->geometry();
      const double t = t0 + (t1 - t0) * k / 16;
      const position p = g.kind == edge_curve::kArc ? g.eval_arc(t)
                         : g.kind == edge_curve::kSpline
                           ? g.eval_spline(t)
                           : e->start_pos() + (t / std::max(1e-300, t1)) * (e->end_pos() - e->start_pos());
      const double side = (p - axisPoint) % across;
      low = std::min(low, side), high = std::max(high, side);
    }
  }
  if (low < -1e-7 && high > 1e-7)
    return outcome(ACIS_BAD_ARGUMENT, "the profile crosses the axis");
  if (std::fabs(((axis * face->normal()).len())) < 1e-9 || std::fabs(SPAvector(axis) % face->normal()) > 1e-6)
    return outcome(ACIS_BAD_ARGUMENT, "the axis does not lie in the profile's plane");
  try {
    const TopoDS_Shape what = solid ? TopoDS_Shape(f) : TopoDS_Shape(BRepTools::OuterWire(f));
    // An angle within 1e-12 of a full turn, or just above it, becomes exactly one, so the kernel
    // closes the body on itself rather than leaving a sliver between two end faces.
    const double turn = std::fabs(angle) >= 2 * kPi - 1e-12 ? 2 * kPi : std::fabs(angle);
    // A negative angle is turned as a positive one about the reversed axis: -90 degrees about z is
    // 90 about -z.
    const gp_Ax1 ax(P(axisPoint), angle < 0 ? D(axis).Reversed() : D(axis));
    BRepPrimAPI_MakeRevol revol(what, ax, turn, true);
    if (!revol.IsDone())
      return refuse("the kernel could not turn the profile");
    return finish(revol.Shape(), body);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not turn the profile: ") + x.GetMessageString());
  }
}

outcome slice(BODY* body, const position& p0, const unit_vector& keep, BODY*& part)
{
  part = nullptr;
  TopoDS_Shape s;
  outcome o = acis_kernel::shapeOf(body, s);
  if (!o.ok())
    return o;
  if (!isSolid(s))
    return outcome(ACIS_BAD_ARGUMENT, "only solids are sliced");
  try {
    const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(P(p0), D(keep))).Face();
    // The half space is the side of the plane that holds this reference point. It lies in the
    // direction of keep, one body size away from the plane, so rounding cannot put it on the wrong
    // side.
    const TopoDS_Solid half = BRepPrimAPI_MakeHalfSpace(plane, P(p0 + sizeOf(s) * SPAvector(keep))).Solid();
    BRepAlgoAPI_Common common(s, half);
    if (!common.IsDone() || common.HasErrors())
      return refuse("the kernel could not slice the body");
    return finish(common.Shape(), part);
  } catch (const Standard_Failure& x) {
    return refuse(std::string("the kernel could not slice the body: ") + x.GetMessageString());
  }
}

// An empty answer means no crossing was found. It is also what comes back when the wire cannot be
// built, is not flat or makes the kernel throw, so it does not prove the loop sound.
std::string loopFault(const BODY* wire)
{
  TopoDS_Shape s;
  if (!acis_kernel::shapeOf(wire, s).ok())
    return {};
  try {
    TopExp_Explorer x(s, TopAbs_WIRE);
    if (!x.More())
      return {};
    const TopoDS_Wire w = TopoDS::Wire(x.Current());
    BRepBuilderAPI_MakeFace mf(w, true);
    if (!mf.IsDone())
      return {}; // not flat: the cover says so

    ShapeAnalysis_Wire check(w, mf.Face(), 1e-7);
    if (check.CheckSelfIntersection())
      return "the loop crosses itself";
  } catch (const Standard_Failure&) {
  }
  return {};
}

outcome nurbsEdge(int degree, const std::vector<double>& knots, const std::vector<position>& control,
                  const std::vector<double>& weights, EDGE*& edge)
{
  edge = nullptr;
  const size_t n = control.size();
  // The knots are expected written out in full, repeats included: a cubic with 4 points needs 4 +
  // 3 + 1 = 8 of them. Empty weights mean a plain spline. The limit of 25 is the highest degree
  // the kernel's splines take.
  if (degree < 1 || degree > 25 || n < size_t(degree) + 1 || n > 100000 ||
      knots.size() != n + size_t(degree) + 1 || (!weights.empty() && weights.size() != n))
    return outcome(ACIS_BAD_ARGUMENT, "the spline's degree, knots, points and weights do not fit");
  for (size_t i = 0; i < knots.size(); ++i)
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
      return outcome(ACIS_BAD_ARGUMENT, "the spline's knots do not increase");
  for (double w : weights)
    if (!(w > 0) || !std::isfinite(w))
      return outcome(ACIS_BAD_ARGUMENT, "a spline weight is not positive");
  for (const position& p : control)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return outcome(ACIS_BAD_ARGUMENT, "a spline point is not a number");
  try {
    std::vector<double> distinct;
    std::vector<int> mults;
    for (double k : knots) {
      // The kernel wants distinct knots with counts. The knots 0, 0, 0, 0, 1, 1, 1, 1 become 0 and
      // 1, counted 4 times each. Knots that differ only by rounding are joined, as a span of
      // almost no length would upset the kernel.
      if (!distinct.empty() && k - distinct.back() <= 1e-12 * std::max(1.0, std::fabs(k)))
        ++mults.back();
      else
        distinct.push_back(k), mults.push_back(1);
    }
    if (distinct.size() < 2)
      return outcome(ACIS_BAD_ARGUMENT, "the spline's knots span nothing");
    TColgp_Array1OfPnt poles(1, int(n));
    TColStd_Array1OfReal w(1, int(n));
    for (size_t i = 0; i < n; ++i)
      poles.SetValue(int(i + 1), P(control[i])), w.SetValue(int(i + 1), weights.empty() ? 1.0 : weights[i]);
    TColStd_Array1OfReal k(1, int(distinct.size()));
    TColStd_Array1OfInteger m(1, int(distinct.size()));
    for (size_t i = 0; i < distinct.size(); ++i)
      k.SetValue(int(i + 1), distinct[i]), m.SetValue(int(i + 1), mults[i]);
    // Without weights the plain constructor is used, so the curve is not rational and bezierChain
    // can take it exactly up to degree 3.
    Handle(Geom_BSplineCurve) c = weights.empty() ? new Geom_BSplineCurve(poles, k, m, degree)
                                                  : new Geom_BSplineCurve(poles, w, k, m, degree);
    acis_kernel::FromShape f;
    f.size = std::max(1e-3, sizeOf(BRepBuilderAPI_MakeEdge(c).Edge()));
    edge_curve g;
    // The exact chain is tried first. Weighted or higher-degree splines are followed within a
    // share of the curve's own size.
    if (!acis_kernel::FromShape::bezierChain(c, g) &&
        !acis_kernel::FromShape::approximate(c, kApprox * f.size, g))
      return refuse("the spline cannot be followed closely enough");
    delete f.body;
    edge = acis_kernel::loneEdge(g);
    return {};
  } catch (const Standard_Failure& x) {
    return outcome(ACIS_BAD_ARGUMENT,
                   std::string("the spline is not one the kernel takes: ") + x.GetMessageString());
  }
}

namespace
{
// A check of the kernel's text (64-bit FNV-1a over its lines), written with it: the kernel's reader
// is not made for damaged input (a changed count can keep it busy without end), so only text
// that is as this modeller wrote it reaches it.
std::string checkOf(const std::vector<std::string>& lines, size_t from)
{
  // These constants are part of the saved form: with others, the check of a body saved earlier
  // would no longer match. from lets saveExact count from the first line and restoreExact skip the
  // header.
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = from; i < lines.size(); ++i) {
    for (unsigned char c : lines[i])
      h = (h ^ c) * 1099511628211ull;
    // The line end is counted too, so moving a break changes the check: the lines "ab", "c" and
    // "a", "bc" do not run together into the same input.
    h = (h ^ '\n') * 1099511628211ull;
  }
  // Sixteen hexadecimal digits and the closing zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The kernel's reader leaves out, without a word, geometry it cannot make from valid-looking
// numbers (an axis of no length, axes along each other): the faces, edges and vertices that
// refer to it would be followed into nothing by every later step.
std::string missingGeometry(const TopoDS_Shape& s)
{
  // The maps hold a shared face, edge or vertex once, so it is examined once. The first loss found
  // is returned as text, and an empty text means none was found.
  TopTools_IndexedMapOfShape faces, edges, vertices;
  TopExp::MapShapes(s, TopAbs_FACE, faces);
  TopExp::MapShapes(s, TopAbs_EDGE, edges);
  TopExp::MapShapes(s, TopAbs_VERTEX, vertices);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const Handle(BRep_TFace) f = Handle(BRep_TFace)::DownCast(faces(i).TShape());
    if (f.IsNull() || f->Surface().IsNull())
      return "a face has no surface";
    // A curve on the face left out leaves the edge without one there.
    const TopoDS_Face face = TopoDS::Face(faces(i));
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
      double first = 0, last = 0;
      // On a plane the kernel works the curve out when none is stored, so flat faces pass without
      // one.
      if (BRep_Tool::CurveOnSurface(TopoDS::Edge(x.Current()), face, first, last).IsNull())
        return "an edge has lost its curve on a face";
    }
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    const Handle(BRep_TEdge) e = Handle(BRep_TEdge)::DownCast(edges(i).TShape());
    if (e.IsNull())
      return "an edge is not the kernel's";
    // A curve left out takes its record with it: an edge that is not a point must have one.
    bool curve = e->Degenerated();
    // First question: does the edge have a curve in space at all? Degenerate edges, which are
    // single points such as a cone's apex, are excused.
    for (BRep_ListIteratorOfListOfCurveRepresentation it(e->Curves()); it.More(); it.Next())
      curve = curve || (!it.Value().IsNull() && it.Value()->IsCurve3D() && !it.Value()->Curve3D().IsNull());
    if (!curve)
      return "an edge has lost its curve";
    // Second question: do the records that are present still hold what they refer to? That means
    // the space curve, the curve and surface on a face, the second curve of a seam, and both
    // surfaces of a smoothness record.
    for (BRep_ListIteratorOfListOfCurveRepresentation it(e->Curves()); it.More(); it.Next()) {
      const Handle(BRep_CurveRepresentation)& c = it.Value();
      if (c.IsNull() || (c->IsCurve3D() && c->Curve3D().IsNull() && !e->Degenerated()) ||
          (c->IsCurveOnSurface() && (c->PCurve().IsNull() || c->Surface().IsNull())) ||
          (c->IsCurveOnClosedSurface() && c->PCurve2().IsNull()) ||
          (c->IsRegularity() && (c->Surface().IsNull() || c->Surface2().IsNull())))
        return "an edge has lost a curve or surface";
    }
  }
  for (int i = 1; i <= vertices.Extent(); ++i) {
    const Handle(BRep_TVertex) v = Handle(BRep_TVertex)::DownCast(vertices(i).TShape());
    if (v.IsNull())
      return "a vertex is not the kernel's";
    // A vertex may record its place on curves and surfaces, and those references can be lost in
    // the same way.
    for (BRep_ListIteratorOfListOfPointRepresentation it(v->Points()); it.More(); it.Next()) {
      const Handle(BRep_PointRepresentation)& p = it.Value();
      if (p.IsNull() || (p->IsPointOnCurve() && p->Curve().IsNull()) ||
          (p->IsPointOnCurveOnSurface() && (p->PCurve().IsNull() || p->Surface().IsNull())) ||
          (p->IsPointOnSurface() && p->Surface().IsNull()))
        return "a vertex has lost a curve or surface";
    }
  }
  return {};
}
} // namespace

void saveExact(const BODY* body, std::vector<std::string>& lines)
{
  std::ostringstream out;
  // Mesh triangles and normals are left out, so what facet has put on the shape is not saved. The
  // format version is fixed, so that the text does not follow the kernel's default. The body must
  // have an exact form.
  BRepTools::Write(acis_kernel::exactShape(body), out, false, false, TopTools_FormatVersion_VERSION_1);
  std::vector<std::string> text;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);)
    text.push_back(l);
  // One header line with the number of lines and their check, then the text. A text of 120 lines
  // adds 121 in all. restoreExact expects this header as the first line it is given.
  lines.push_back("noru-body 3 " + std::to_string(text.size()) + " " + checkOf(text, 0));
  lines.insert(lines.end(), text.begin(), text.end());
}

outcome restoreExact(const std::vector<std::string>& lines, BODY*& body)
{
  body = nullptr;
  std::istringstream head(lines.empty() ? std::string() : lines[0]);
  std::string magic;
  int version = 0;
  long long count = -1;
  std::string check;
  head >> magic >> version >> count >> check;
  // An empty list fails at the first test, before size() - 1 could wrap round, and a negative
  // count is turned away before it is cast to an unsigned size.
  if (!head || magic != "noru-body" || version != 3 || count < 0 || size_t(count) != lines.size() - 1)
    return outcome(ACIS_BAD_ARGUMENT, "the exact body's line count does not match its data");
  if (check != checkOf(lines, 1))
    return outcome(ACIS_BAD_ARGUMENT, "the exact body's data is damaged: its check does not match");
  std::string text;
  for (size_t i = 1; i < lines.size(); ++i)
    text += lines[i] + "\n";
  // A matching check is no proof against a crafted text: the kernel reads only what a bounded
  // reading of its form takes.
  const std::string fault = textFault(text);
  if (!fault.empty())
    return outcome(ACIS_BAD_ARGUMENT, "the exact body's data is refused: " + fault);
  try {
    std::istringstream in(text);
    TopoDS_Shape s;
    BRep_Builder b;
    BRepTools::Read(s, in, b);
    if (s.IsNull())
      return outcome(ACIS_BAD_ARGUMENT, "the exact body's data holds no shape");
    // This has to come before the validity check and bodyOf, both of which follow the references
    // inside the shape.
    const std::string lost = missingGeometry(s);
    if (!lost.empty())
      return outcome(ACIS_BAD_ARGUMENT, "the exact body's data does not make a valid shape: " + lost);
    BRepCheck_Analyzer check(s);
    if (!check.IsValid())
      return outcome(ACIS_BAD_ARGUMENT, "the exact body's data does not make a valid shape");
    // The exact form is kept even for a body of plain planes and lines, so that its faces have a
    // kernel shape to be looked up in, as they had when it was saved.
    return acis_kernel::bodyOf(s, body, true);
  } catch (const Standard_Failure& x) {
    return outcome(ACIS_BAD_ARGUMENT,
                   std::string("the exact body's data cannot be read: ") + x.GetMessageString());
  } catch (const std::exception&) {
    return outcome(ACIS_BAD_ARGUMENT, "the exact body's data cannot be read");
  }
}

// The body must have an exact form, as for saveExact.
bool holdsSolid(const BODY* body) { return isSolid(acis_kernel::exactShape(body)); }

void shareExact(const BODY* from, BODY* to) { acis_kernel::share(from, to); }
void moveExact(BODY* from, BODY* to) { acis_kernel::move(from, to); }
} // namespace occt
