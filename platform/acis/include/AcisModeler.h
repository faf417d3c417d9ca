#pragma once

// The solid modeller the SDK's solids, regions and surfaces hold their bodies in: a boundary
// model of planar faces bounded by line and arc edges (boxes, prisms, planar sheets, wires) and
// of cylinder and cone sides, whole or part turns; what these cannot do runs on a kernel behind
// this header (see README.md), whose exact bodies these entities then stand for.
// Entities live in the body that owns them; deleting a body deletes its topology.

#include <memory>
#include <string>
#include <vector>

#define ACIS_EXPORT __attribute__((visibility("default")))

struct ACIS_EXPORT SPAvector
{
  double x = 0, y = 0, z = 0;
  SPAvector() = default;
  SPAvector(double a, double b, double c) : x(a), y(b), z(c) {}
  double len() const;
};

struct ACIS_EXPORT position
{
  double x = 0, y = 0, z = 0;
  position() = default;
  position(double a, double b, double c) : x(a), y(b), z(c) {}
};

// A vector normalised on construction; the zero vector stays zero.
struct ACIS_EXPORT unit_vector : SPAvector
{
  unit_vector() = default;
  unit_vector(double a, double b, double c);
  explicit unit_vector(const SPAvector& v) : unit_vector(v.x, v.y, v.z) {}
};

ACIS_EXPORT SPAvector operator-(const position& a, const position& b);
ACIS_EXPORT position operator+(const position& p, const SPAvector& v);
ACIS_EXPORT SPAvector operator*(double s, const SPAvector& v);
ACIS_EXPORT SPAvector operator+(const SPAvector& a, const SPAvector& b);
ACIS_EXPORT double operator%(const SPAvector& a, const SPAvector& b);    // dot
ACIS_EXPORT SPAvector operator*(const SPAvector& a, const SPAvector& b); // cross

struct ACIS_EXPORT SPAbox
{
  position low{1, 1, 1}, high{-1, -1, -1}; // empty until a point is added
  bool empty() const { return low.x > high.x; }
  void add(const position& p);
  void add(const SPAbox& b);
};

// Attribute colour: an index colour (1..255) or true colour.
struct ACIS_EXPORT entity_colour
{
  bool byIndex = true;
  int index = 7;
  unsigned char r = 0, g = 0, b = 0;
};

class BODY;

class ACIS_EXPORT ENTITY
{
public:
  virtual ~ENTITY();
  virtual int identity() const = 0;
  virtual const char* type_name() const = 0;
  // The body this entity belongs to (itself for a body).
  BODY* owner_body() const { return m_body; }

  bool has_colour() const { return m_hasColour; }
  const entity_colour& colour() const { return m_colour; }
  void set_colour(const entity_colour& c) { m_colour = c, m_hasColour = true; }
  void remove_colour() { m_hasColour = false; }

protected:
  friend class acis_builder;
  friend struct acis_kernel;
  BODY* m_body = nullptr;
  bool m_hasColour = false;
  entity_colour m_colour;
};

enum
{
  BODY_TYPE = 1,
  LUMP_TYPE,
  SHELL_TYPE,
  FACE_TYPE,
  LOOP_TYPE,
  COEDGE_TYPE,
  EDGE_TYPE,
  VERTEX_TYPE,
  WIRE_TYPE
};

class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class WIRE;

enum REVBIT
{
  FORWARD = 0,
  REVERSED = 1
};

class ACIS_EXPORT VERTEX : public ENTITY
{
public:
  int identity() const override { return VERTEX_TYPE; }
  const char* type_name() const override { return "vertex"; }
  const position& geometry() const { return m_pos; }
  int count_edges() const { return int(m_edges.size()); }
  EDGE* edge(int i = 0) const { return i >= 0 && i < count_edges() ? m_edges[size_t(i)] : nullptr; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  position m_pos;
  std::vector<EDGE*> m_edges;
};

// A straight line, a circular arc or a cubic spline. Arcs run anticlockwise about their normal
// from start to end angle, measured from the major axis. A spline is a chain of cubic Bezier
// pieces: piece i runs over [breaks[i], breaks[i + 1]] with control points 3i .. 3i + 3, so as a
// B-spline it has degree 3, its end knots four times and each inner break three times.
struct ACIS_EXPORT edge_curve
{
  enum Kind
  {
    kLine,
    kArc,
    kSpline
  } kind = kLine;
  position centre;
  unit_vector normal{0, 0, 1};
  unit_vector major{1, 0, 0};
  double radius = 0;
  double startAngle = 0, endAngle = 0;
  std::vector<position> control; // 3 * pieces + 1
  std::vector<double> breaks;    // pieces + 1, increasing
  position eval_arc(double angle) const;
  // Spline point and first derivative at parameter t (clamped to the breaks).
  position eval_spline(double t) const;
  SPAvector spline_tangent(double t) const;
  // The spline's B-spline knots, for control as its control points.
  std::vector<double> spline_knots() const;
};

class ACIS_EXPORT EDGE : public ENTITY
{
public:
  int identity() const override { return EDGE_TYPE; }
  const char* type_name() const override { return "edge"; }
  VERTEX* start() const { return m_start; }
  VERTEX* end() const { return m_end; }
  position start_pos() const { return m_start->geometry(); }
  position end_pos() const { return m_end->geometry(); }
  const edge_curve& geometry() const { return m_curve; }
  COEDGE* coedge() const { return m_coedge; }
  double length() const;
  bool closed() const { return m_start == m_end; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  VERTEX* m_start = nullptr;
  VERTEX* m_end = nullptr;
  edge_curve m_curve;
  COEDGE* m_coedge = nullptr;
};

class ACIS_EXPORT COEDGE : public ENTITY
{
public:
  int identity() const override { return COEDGE_TYPE; }
  const char* type_name() const override { return "coedge"; }
  COEDGE* next() const { return m_next; }
  COEDGE* previous() const { return m_prev; }
  COEDGE* partner() const { return m_partner; }
  LOOP* loop() const { return m_loop; }
  WIRE* wire() const { return m_wire; }
  EDGE* edge() const { return m_edge; }
  REVBIT sense() const { return m_sense; }
  VERTEX* start() const { return m_sense == FORWARD ? m_edge->start() : m_edge->end(); }
  VERTEX* end() const { return m_sense == FORWARD ? m_edge->end() : m_edge->start(); }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  COEDGE* m_next = nullptr;
  COEDGE* m_prev = nullptr;
  COEDGE* m_partner = nullptr;
  LOOP* m_loop = nullptr;
  WIRE* m_wire = nullptr;
  EDGE* m_edge = nullptr;
  REVBIT m_sense = FORWARD;
};

class ACIS_EXPORT LOOP : public ENTITY
{
public:
  int identity() const override { return LOOP_TYPE; }
  const char* type_name() const override { return "loop"; }
  LOOP* next() const { return m_next; }
  COEDGE* start() const { return m_first; }
  FACE* face() const { return m_face; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  LOOP* m_next = nullptr;
  COEDGE* m_first = nullptr;
  FACE* m_face = nullptr;
};

// A planar face (root point and outward normal; the first loop is the outer one) or a round face:
// the side of a cylinder or a cone about the axis through the root, its radius at a point of
// the axis t along from the root being cylinder_radius() + cone_slope() * t, bounded along the
// axis by its circles or arcs (and a cone's apex) and, when it is part of a turn, between the
// angles round_start_angle() and round_end_angle() measured anticlockwise about the axis from
// round_major(). Material inside unless cylinder_hole().
struct INDEXED_MESH;

class ACIS_EXPORT FACE : public ENTITY
{
public:
  // The mesh facetting attached to the face (api_facet_faces), or null.
  const INDEXED_MESH* mesh() const { return m_mesh.get(); }
  bool is_cylindrical() const { return m_cylinder && m_slope == 0; }
  bool is_conical() const { return m_cylinder && m_slope != 0; }
  // 0 a plane or the round faces above, 1 a cylinder and 2 a cone the kernel keeps exactly, 3 a
  // sphere, 4 a torus, 5 a spline or other surface.
  int surface_kind() const { return m_surface; }
  // The axis direction (also its normal()) and the radius at the root.
  double cylinder_radius() const { return m_radius; }
  // How fast a cone's radius grows along the axis (0 for a cylinder).
  double cone_slope() const { return m_slope; }
  const unit_vector& round_major() const { return m_major; }
  double round_start_angle() const { return m_angle0; }
  double round_end_angle() const { return m_angle1; }
  bool full_turn() const;
  // The wall of a hole: the material lies outside the cylinder.
  bool cylinder_hole() const { return m_hole; }
  int identity() const override { return FACE_TYPE; }
  const char* type_name() const override { return "face"; }
  FACE* next() const { return m_next; }
  LOOP* loop() const { return m_loop; }
  SHELL* shell() const { return m_shell; }
  REVBIT sense() const { return FORWARD; }
  bool double_sided() const { return m_doubleSided; }
  const position& root() const { return m_root; }
  const unit_vector& normal() const { return m_normal; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  FACE* m_next = nullptr;
  LOOP* m_loop = nullptr;
  SHELL* m_shell = nullptr;
  bool m_doubleSided = false;
  position m_root;
  unit_vector m_normal;
  bool m_cylinder = false;
  bool m_hole = false;
  double m_radius = 0;
  double m_slope = 0;
  unit_vector m_major{1, 0, 0};
  double m_angle0 = 0, m_angle1 = 6.283185307179586;
  std::shared_ptr<const INDEXED_MESH> m_mesh;
  // Of a body the kernel keeps exactly: the face's surface kind and its place in the exact shape.
  int m_surface = 0;
  int m_exactIndex = 0;
};

class ACIS_EXPORT WIRE : public ENTITY
{
public:
  int identity() const override { return WIRE_TYPE; }
  const char* type_name() const override { return "wire"; }
  WIRE* next() const { return m_next; }
  COEDGE* coedge() const { return m_first; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  WIRE* m_next = nullptr;
  COEDGE* m_first = nullptr;
};

class ACIS_EXPORT SHELL : public ENTITY
{
public:
  int identity() const override { return SHELL_TYPE; }
  const char* type_name() const override { return "shell"; }
  SHELL* next() const { return m_next; }
  FACE* face() const { return m_face; }
  LUMP* lump() const { return m_lump; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  SHELL* m_next = nullptr;
  FACE* m_face = nullptr;
  LUMP* m_lump = nullptr;
};

class ACIS_EXPORT LUMP : public ENTITY
{
public:
  int identity() const override { return LUMP_TYPE; }
  const char* type_name() const override { return "lump"; }
  LUMP* next() const { return m_next; }
  SHELL* shell() const { return m_shell; }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  LUMP* m_next = nullptr;
  SHELL* m_shell = nullptr;
};

// The kernel's exact form of a body whose surfaces or curves these entities can only stand for.
struct acis_exact;

class ACIS_EXPORT BODY : public ENTITY
{
public:
  BODY();
  ~BODY() override;
  int identity() const override { return BODY_TYPE; }
  const char* type_name() const override { return "body"; }
  LUMP* lump() const { return m_lump; }
  WIRE* wire() const { return m_wire; }
  // Whether the kernel keeps the body exactly (spheres, tori, spline surfaces, ellipses ...): then
  // its faces and edges stand for it in queries and drawing, and the kernel answers the measures.
  bool held_exactly() const { return bool(m_exact); }

private:
  friend class acis_builder;
  friend struct acis_kernel;
  LUMP* m_lump = nullptr;
  WIRE* m_wire = nullptr;
  std::vector<std::unique_ptr<ENTITY>> m_store;
  std::shared_ptr<acis_exact> m_exact;
};

ACIS_EXPORT bool is_BODY(const ENTITY* e);
ACIS_EXPORT bool is_FACE(const ENTITY* e);
ACIS_EXPORT bool is_EDGE(const ENTITY* e);
ACIS_EXPORT bool is_VERTEX(const ENTITY* e);
ACIS_EXPORT bool is_LOOP(const ENTITY* e);
ACIS_EXPORT bool is_COEDGE(const ENTITY* e);
// A body of wires only, and one with faces but no volume.
// Face kinds: this modeller's faces are planes, round cylinders and cones.
ACIS_EXPORT bool is_planar_face(const ENTITY* e);
ACIS_EXPORT bool is_cylindrical_face(const ENTITY* e);
ACIS_EXPORT bool is_conical_face(const ENTITY* e);
ACIS_EXPORT bool is_spherical_face(const ENTITY* e);
ACIS_EXPORT bool is_toroidal_face(const ENTITY* e);
ACIS_EXPORT bool is_spline_face(const ENTITY* e);
ACIS_EXPORT bool is_analytic_face(const ENTITY* e);
ACIS_EXPORT bool is_wire_body(const BODY* b);
ACIS_EXPORT bool is_sheet_body(const BODY* b);

// A list that keeps each entity once, in the order first added.
class ACIS_EXPORT ENTITY_LIST
{
public:
  int add(ENTITY* e); // index of e
  int lookup(const ENTITY* e) const;
  void remove(const ENTITY* e);
  int count() const { return int(m_items.size()); }
  int iteration_count() const { return count(); }
  ENTITY* operator[](int i) const { return i >= 0 && i < count() ? m_items[size_t(i)] : nullptr; }
  void clear() { m_items.clear(); }

private:
  std::vector<ENTITY*> m_items;
};

// Error numbers of the modeller's operations.
enum
{
  ACIS_OK = 0,
  ACIS_NULL_ENTITY = 1001,
  ACIS_BAD_ARGUMENT,
  ACIS_WIRE_NOT_CLOSED,
  ACIS_WIRE_NOT_PLANAR,
  ACIS_EDGES_NOT_CONNECTED,
  ACIS_NOT_SUPPORTED,
  ACIS_SCRIPTED_FAILURE
};

ACIS_EXPORT const char* find_err_mess(int err);

class ACIS_EXPORT outcome
{
public:
  outcome(int err = 0, std::string text = {});
  bool ok() const { return m_err == 0; }
  int error_number() const { return m_err; }
  // The text of the failure; the standard one for its number unless the failure gave its own.
  std::string error_text() const;

private:
  int m_err;
  std::string m_text;
};

// The failure of the last operation that failed, until cleared.
ACIS_EXPORT outcome api_get_last_error();
ACIS_EXPORT void api_clear_global_error();

// Scripted failures, for tests of callers' error paths: the next call of the named operation
// (or of any, with "*") fails with this number and text instead of running.
ACIS_EXPORT void acis_script_failure(const std::string& api, int err, const std::string& text);
ACIS_EXPORT void acis_clear_scripted_failures();

// --- Making bodies ---
// A box centred on the origin.
ACIS_EXPORT outcome api_make_cuboid(double width, double depth, double height, BODY*& body);
// The closed planar polygon swept along its normal by height (negative goes the other way).
ACIS_EXPORT outcome api_make_prism_from_polygon(const std::vector<position>& polygon, double height,
                                                BODY*& body);
// A closed planar outline (first) and its holes swept along path: a solid, or without its two
// end faces an open sheet of the side faces.
ACIS_EXPORT outcome api_sweep_planar_polygons(const std::vector<std::vector<position>>& loops,
                                              const SPAvector& path, bool solid, BODY*& body);
// The flat face's loops swept along path with every side leaning in by taper (radians, less than
// a right angle; negative leans out): the outline narrows and its holes widen as they go, so the
// top is the profile inset by the height times tan(taper). Straight sides are flat, an arc's or
// circle's side is part of a cone; where an arc meets another edge the two must run on smoothly
// (a sharp corner there would need a curved edge). Refused where the sides would meet below the
// top or the top cross itself.
// A solid, or without its ends an open sheet of the sides.
ACIS_EXPORT outcome api_sweep_face_tapered(const FACE* face, const SPAvector& path, double taper, bool solid,
                                           BODY*& body);
// Any flat face swept along path: a prism, or without its end faces an open sheet of the sides.
ACIS_EXPORT outcome api_sweep_face(const FACE* face, const SPAvector& path, bool solid, BODY*& body);
// A flat face swept along a wire body (the path), the profile kept square to it as it turns.
ACIS_EXPORT outcome api_sweep_face_along(const FACE* face, BODY* path, bool solid, BODY*& body);
// A flat face of any edges turned about an axis by angle (radians, up to a full turn either way,
// anticlockwise about the axis when positive); the face must not cross the axis.
ACIS_EXPORT outcome api_revolve_face(const FACE* face, const position& axisPoint, const unit_vector& axis,
                                     double angle, bool solid, BODY*& body);
// A ruled loft through closed planar wires of straight edges, all of one corner count, in order:
// side faces between corresponding edges of neighbours (split in two triangles where a side is
// not flat), corners paired for the least twist. Each section must lie wholly ahead of the one
// before; the first and last close a solid, or without them the sides make an open sheet.
ACIS_EXPORT outcome api_loft_wires(const std::vector<BODY*>& sections, bool solid, BODY*& body);
// The part of a solid of flat faces and straight edges on the side of the plane through p0 that
// keep points to, closed by caps in the plane (with holes where the solid has them there; pieces
// the cut parts become lumps of their own). A solid wholly on the kept side is copied, one wholly
// off it gives an empty body. Faces in the plane go, the caps covering what bounds the kept part.
// Refused for curved faces.
ACIS_EXPORT outcome api_slice_body(BODY* body, const position& p0, const unit_vector& keep, BODY*& part);
// A turn by angle (radians, up to a full turn either way: anticlockwise about the axis when
// positive) of a closed polygon about an axis in its plane, the polygon on one side of it: sides
// square to the axis make flat rings and discs, sides along it cylinder walls outside and bores
// inside, slanted sides cones; part of a turn is closed by the profile at both ends. A profile
// crossing the axis is refused.
ACIS_EXPORT outcome api_revolve_polygon(const std::vector<position>& corners, const position& axisPoint,
                                        const unit_vector& axis, double angle, BODY*& body);
// A round solid cylinder: the base circle about base, the top one at base + axis.
ACIS_EXPORT outcome api_make_cylinder(const position& base, const SPAvector& axis, double radius,
                                      BODY*& body);
// Edges of a wire; each edge stands alone in a body of its own until made into a wire.
ACIS_EXPORT outcome api_curve_line(const position& start, const position& end, EDGE*& edge);
ACIS_EXPORT outcome api_curve_arc(const position& centre, double radius, double startAngle, double endAngle,
                                  EDGE*& edge, const unit_vector& normal = unit_vector(0, 0, 1),
                                  const unit_vector& major = unit_vector(1, 0, 0));
// A wire body of copies of the edges, in order, each end meeting the next start within 1e-05
// (an edge is turned round when its end meets instead).
ACIS_EXPORT outcome api_make_ewire(int count, EDGE* edges[], BODY*& wire);
// Wire bodies of copies of the edges joined into chains wherever their ends meet within
// coinTol; each edge goes into one wire, in the order the chains start.
ACIS_EXPORT outcome api_make_ewires(int count, EDGE* edges[], std::vector<BODY*>& wires,
                                    double coinTol = 1e-05);
// A closed edge of the periodic cubic spline through the points (at least three apart), smooth
// where it closes. params (increasing, or null for chord lengths) are the points' parameters;
// when the last point is the first, it only closes the list and its parameter ends the period,
// else the closing chord's length does.
ACIS_EXPORT outcome api_curve_spline2_periodic(int count, const position points[], const double params[],
                                               EDGE*& edge);
// A spline edge of a NURBS curve: degree 1 or more, knots (control count + degree + 1, not
// decreasing), weights empty or one per control point. Exactly the curve where it is polynomial of
// degree 3 or less, else within 1e-9 of its size.
ACIS_EXPORT outcome api_curve_nurbs(int degree, const std::vector<double>& knots,
                                    const std::vector<position>& control, const std::vector<double>& weights,
                                    EDGE*& edge);
// An ellipse or elliptical arc as a spline edge within 1e-9 of its size: the major axis's length is
// the major radius, ratio the minor one's share of it, the angles are the ellipse's own parameter
// from the major axis anticlockwise about the normal.
ACIS_EXPORT outcome api_curve_ellipse(const position& centre, const SPAvector& majorAxis,
                                      const unit_vector& normal, double ratio, double startAngle,
                                      double endAngle, EDGE*& edge);
ACIS_EXPORT bool is_closed_wire(const BODY* wire);
// Covers a closed planar wire body with a sheet of one face; further wires inside the first are
// its holes. The wires are left as they are.
ACIS_EXPORT outcome api_cover_planar_wires(const std::vector<BODY*>& wires, BODY*& sheet);
ACIS_EXPORT outcome api_del_entity(ENTITY* body);
// Deletes the bodies of the list's entities, each once, and empties the list.
ACIS_EXPORT outcome api_del_entity_list(ENTITY_LIST& list);

// --- Queries ---
ACIS_EXPORT outcome api_get_lumps(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_shells(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_faces(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_loops(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_coedges(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_edges(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_vertices(ENTITY* e, ENTITY_LIST& out);
ACIS_EXPORT outcome api_get_wires(ENTITY* e, ENTITY_LIST& out);
// Whether the loop is its face's outer one.
ACIS_EXPORT outcome api_loop_external(const LOOP* loop, bool& external);
ACIS_EXPORT outcome api_get_entity_box(const ENTITY_LIST& list, SPAbox& box);
// Face area, or the sum over the faces of a body.
ACIS_EXPORT outcome api_ent_area(ENTITY* e, double reqRelAccy, double& area, double& estRelAccy);
// Volume exact for faces of lines and arcs and cylinder and cone sides; the centroid from fine facets.
ACIS_EXPORT outcome api_body_mass_props(BODY* body, double& volume, position& centroid);
// A solid's volume, centroid and second moments, the moments from fine facets: moments[i][j] is
// the integral of x_i x_j over the volume about the origin.
struct ACIS_EXPORT mass_props
{
  double volume = 0;
  position centroid;
  double moments[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};
ACIS_EXPORT outcome api_body_mass_props(BODY* body, mass_props& props);
// A sheet's area properties, exact from the kernel: props.volume holds the area (one side of each
// face), the centroid is the area's, moments[i][j] the integral of x_i x_j over the area.
ACIS_EXPORT outcome api_sheet_area_props(BODY* sheet, mass_props& props);

// --- Saving ---
// The body as lines of text (every entity, its geometry and colour), and a body made from such
// lines. A text that does not describe a well-formed body is refused and makes nothing.
ACIS_EXPORT outcome api_save_body_text(const BODY* body, std::vector<std::string>& lines);
ACIS_EXPORT outcome api_restore_body_text(const std::vector<std::string>& lines, BODY*& body);

// --- Facets ---
struct ACIS_EXPORT facet_options
{
  double surfaceTolerance = 0.01; // chord height for arcs
  double normalTolerance = 15;    // degrees between segment normals
};

// Triangles with shared vertices, each wound anticlockwise seen from outside.
struct ACIS_EXPORT INDEXED_MESH
{
  std::vector<position> vertices;
  std::vector<unit_vector> normals; // the surface's, one per vertex (meshes of faces only)
  std::vector<int> triangles;       // three vertex indices per triangle
  int triangle_count() const { return int(triangles.size() / 3); }
};

ACIS_EXPORT outcome api_facet_entity(ENTITY* e, const facet_options& options, INDEXED_MESH& mesh);
// Facets each face of the entity on its own and attaches the mesh (with the surface normals at
// its vertices) to the face; faces that have one keep it. A move of the body drops them.
ACIS_EXPORT outcome api_facet_faces(ENTITY* e, const facet_options& options);
// The mesh attached to the face, or null.
ACIS_EXPORT const INDEXED_MESH* af_query(const FACE* face);

// --- Point and ray tests ---
enum point_face_containment
{
  point_outside_face,
  point_inside_face,
  point_boundary_face,
  point_unknown_face // not in the face's plane
};
ACIS_EXPORT outcome api_point_in_face(const position& p, FACE* face, point_face_containment& answer);
// The faces of the bodies the ray from origin along dir meets ahead of it, nearest first, with
// their ray parameters; at most hitsWanted of them (0 for all).
ACIS_EXPORT outcome api_raytest_ents(const position& origin, const unit_vector& dir, double radius,
                                     int hitsWanted, const ENTITY_LIST& targets, ENTITY_LIST& hits,
                                     std::vector<double>& params);

enum point_containment
{
  point_outside,
  point_inside,
  point_boundary
};
// Inside a solid by the crossings of a ray; on a face is the boundary. A sheet's inside is its
// faces' inside, its boundary their edges; wires have no inside.
ACIS_EXPORT outcome api_point_in_body(const position& p, BODY* body, point_containment& answer);

// --- Intersections ---
// The points where two edges meet, within 1e-05 along both; where straight edges overlap, the
// ends of the overlap.
ACIS_EXPORT outcome api_intersect_curves(EDGE* a, EDGE* b, std::vector<position>& points);

// Edge parameters: a line's run from 0 at its start to its length at its end, an arc's angle
// from its start angle to its end angle, a spline's own parameter.
ACIS_EXPORT void edge_param_range(const EDGE* e, double& low, double& high);
// The parameter of the edge's point nearest p.
ACIS_EXPORT double edge_param(const EDGE* e, const position& p);
// The edge's direction of travel at p (unit).
ACIS_EXPORT unit_vector edge_tangent(const EDGE* e, const position& p);

// How two curves meet at a hit, on either side of it.
enum curve_curve_rel
{
  cur_cur_unknown = 0,
  cur_cur_cross = 1,   // the curves cross at an angle
  cur_cur_tangent = 2, // they touch, running the same way or opposite
  cur_cur_coincident = 3
};
struct ACIS_EXPORT curve_curve_int
{
  position point;
  double param1 = 0, param2 = 0; // on the first and the second edge
  curve_curve_rel low_rel = cur_cur_unknown, high_rel = cur_cur_unknown;
};
// The same meeting points with each one's parameters and relations.
ACIS_EXPORT outcome api_intersect_curves(EDGE* a, EDGE* b, std::vector<curve_curve_int>& hits);

// --- Offsets ---
// A wire of straight edges moved sideways by distance in its plane (normal given): positive to
// the right of its direction, so outwards for a wire anticlockwise about the normal; corners
// mitred. Refused for arcs, for a wire out of the plane and where an edge would turn round.
// Arcs are offset round their centres (refused where the radius would vanish). gapType says how
// the gap at an outer corner closes: 0 by extending the neighbours until they meet, 1 by an
// arc round the corner, 2 by a straight chamfer.
ACIS_EXPORT outcome api_offset_planar_wire(BODY* wire, double distance, const unit_vector& normal,
                                           BODY*& offset, int gapType = 0);

// --- Changing bodies ---
// A copy with entities of its own (colours kept).
ACIS_EXPORT outcome api_copy_body(BODY* body, BODY*& copy);

// An affine map: m[row][column], the last column the translation.
struct ACIS_EXPORT SPAtransf
{
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
// Moves the body in place. Moves, turns, mirrors and even scales only: others would make ellipses
// of arcs and are refused.
ACIS_EXPORT outcome api_apply_transf(BODY* body, const SPAtransf& t);
// Moves a planar sheet (all its faces in one plane) into the XY plane: turned so its normal is
// +Z (a sheet already parallel to XY is only moved along Z), its plane at z = 0. used is the
// transform applied. Solids, wires and curved or non-coplanar faces are refused, unchanged.
ACIS_EXPORT outcome api_body_to_2d(BODY* body, SPAtransf& used);

// --- Booleans ---
enum BOOL_TYPE
{
  UNION = 0,
  INTERSECTION = 1,
  SUBTRACTION = 2
};
// The blank becomes blank op tool; the tool is used up (deleted) on success. Subtraction of one
// planar sheet from another in its plane where their edges do not meet: a tool inside the
// blank's face becomes a hole (holes it covers go), a tool apart from it leaves it, a tool over
// all of it leaves an empty body. Bodies whose boxes do not meet subtract to the blank. A round
// cylinder that spans a convex solid of planar faces across its axis cuts it at those of its end
// planes that pass through the solid (so a wide cylinder on one side of a plane slices the solid
// there). A round cylinder through a solid whose faces all run along its axis but two end faces
// square to it, spanning both and inside them, drills a hole. Union of two sheets apart in one
// plane, or of two solids apart: one body holding both, a lump each. Any other case is refused
// (not supported) and both bodies stay as they were. Intersection of solids apart leaves an empty
// blank; of two convex solids of planar faces, the blank cut by each of the tool's face planes.
ACIS_EXPORT outcome api_boolean(BODY* tool, BODY* blank, BOOL_TYPE op, int keep = 0);
