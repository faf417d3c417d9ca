/*
 * Builds, measures, cuts and files solid, sheet and wire bodies made of linked topology entities.
 * A body owns its entities in one store and they point at each other with raw pointers;
 * acis_builder makes and links them and keeps a half-built body until release(), so a refusal on
 * the way frees it. A typical public call first takes a scripted failure, then checks its
 * arguments and runs the modeller's own code for flat, cylindrical and conical faces. Where that
 * code answers ACIS_NOT_SUPPORTED, several calls turn to the occt functions, and bodies held
 * exactly go to those directly. The geometry relies on winding: an outline runs anticlockwise
 * about its face's outward normal and is the face's first loop, holes run clockwise, and an edge
 * between two faces has two partnered coedges of opposite sense. The last error and the scripted
 * failures are shared state under one mutex.
 */
#include "AcisModeler.h"
#include "OcctKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <map>
#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace
{
// The distance within which two points count as one place. It is also compared with doubled areas
// to reject empty outlines, divided by a radius to give an angular tolerance, and squared where
// the tested quantity is itself a product of two lengths.
constexpr double kPointTol = 1e-05;
constexpr double kPi = 3.14159265358979323846;

// Guards both g_lastError and g_scripted. It is not recursive, so code that holds it must not call
// failed(), takeScripted() or api_get_last_error().
std::mutex g_errorMutex;
outcome g_lastError;
std::map<std::string, outcome> g_scripted;

// Builds the refusal, files it as the last error and hands it back, so that a caller can write
// return failed(...). A later success does not clear what is stored here; that takes
// api_clear_global_error() or, for calls with a kernel fallback, orKernel().
outcome failed(int err, const std::string& text = {})
{
  outcome o(err, text);
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_lastError = o;
  return o;
}

// A scripted failure for this operation, taken once.
bool takeScripted(const char* api, outcome& out)
{
  std::lock_guard<std::mutex> lock(g_errorMutex);
  // The operation's own name is tried before the wildcard "*". The entry is erased when used, so
  // one script makes one call fail. Nested calls look here too: a "*" is taken by the outermost
  // scripted call, while a script for api_make_prism_from_polygon also fires from within
  // api_make_cuboid.
  for (const char* key : {api, "*"}) {
    auto it = g_scripted.find(key);
    if (it != g_scripted.end()) {
      out = it->second;
      g_scripted.erase(it);
      g_lastError = out;
      return true;
    }
  }
  return false;
}

// Returns from the enclosing function, so that function must return an outcome. It stands before
// the output arguments are reset, which means a scripted failure leaves them as the caller passed
// them. The do/while wrapper makes the macro a single statement that takes a semicolon.
#define ACIS_SCRIPTED(name)            \
  do {                                 \
    outcome scripted_;                 \
    if (takeScripted(name, scripted_)) \
      return scripted_;                \
  } while (0)

// The vector from the origin to p. Dot and cross products are defined on vectors, so points pass
// through here before they are projected on a frame or summed into an area.
SPAvector asVec(const position& p) { return {p.x, p.y, p.z}; }
double dist(const position& a, const position& b) { return (a - b).len(); }
} // namespace

double SPAvector::len() const { return std::sqrt(x * x + y * y + z * z); }

// A vector of no length stays all zero instead of dividing by zero, and callers recognise a
// missing direction by len() == 0 or by len() failing to exceed 0.5. For example (0, 3, 4) becomes
// (0, 0.6, 0.8).
unit_vector::unit_vector(double a, double b, double c) : SPAvector(a, b, c)
{
  const double l = len();
  if (l > 0)
    x /= l, y /= l, z /= l;
}

SPAvector operator-(const position& a, const position& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
position operator+(const position& p, const SPAvector& v) { return {p.x + v.x, p.y + v.y, p.z + v.z}; }
SPAvector operator*(double s, const SPAvector& v) { return {s * v.x, s * v.y, s * v.z}; }
SPAvector operator+(const SPAvector& a, const SPAvector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// Dot product. In C++ % and * share one precedence and group from the left, so expressions that
// mix this with scaling or the cross product carry brackets throughout; keep them when editing.
double operator%(const SPAvector& a, const SPAvector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed cross product: x * y gives z. The order of the operands matters wherever a result
// decides a winding or the side an edge's material lies on.
SPAvector operator*(const SPAvector& a, const SPAvector& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The first point becomes both corners. Taking minima against the corners of an empty box would
// mix in values that bound nothing.
void SPAbox::add(const position& p)
{
  if (empty()) {
    low = high = p;
    return;
  }
  low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// An empty box is skipped because its corners are not points of anything. For a filled one its two
// opposite corners are enough, since boxes are aligned with the axes.
void SPAbox::add(const SPAbox& b)
{
  if (!b.empty())
    add(b.low), add(b.high);
}

ENTITY::~ENTITY() = default;

// The minor direction is normal x major, so angles grow anticlockwise about the normal and angle 0
// lies on major. With normal (0, 0, 1), major (1, 0, 0) and radius 2, the angle pi/2 gives centre
// + (0, 2, 0). Arcs keep this frame under mirrors by turning the normal over.
position edge_curve::eval_arc(double angle) const
{
  const SPAvector minor = normal * major;
  return centre + (radius * std::cos(angle)) * major + (radius * std::sin(angle)) * minor;
}

namespace
{
// The piece of a spline holding t, and t's place in it from 0 to 1.
size_t splinePiece(const edge_curve& g, double t, double& s)
{
  // Needs at least two breaks, which both callers check first; with fewer, the number of pieces
  // would wrap round or be zero.
  const size_t pieces = g.breaks.size() - 1;
  // upper_bound finds the first break beyond t, and the piece is the one before it. For breaks {0,
  // 1, 3}, t = 2 finds index 2, so piece 1 with s = (2 - 1) / 2 = 0.5. The last break finds the
  // end of the list and is pulled back to the last piece with s = 1. Parameters outside the range
  // clamp to the curve's ends.
  size_t i = size_t(std::upper_bound(g.breaks.begin(), g.breaks.end(), t) - g.breaks.begin());
  i = i == 0 ? 0 : std::min(i - 1, pieces - 1);
  const double h = g.breaks[i + 1] - g.breaks[i];
  s = std::max(0.0, std::min(1.0, (t - g.breaks[i]) / h));
  return i;
}

// Gauss-Legendre nodes and weights on [0, 1], exact for polynomials up to degree 9.
constexpr double kGaussX[5] = {0.04691007703066800, 0.23076534494715845, 0.5, 0.76923465505284155,
                               0.95308992296933200};
// Paired with kGaussX by index. The weights add up to 1, so a weighted sum has to be multiplied by
// the width of the interval it is taken over, as the callers do with h.
constexpr double kGaussW[5] = {0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                               0.23931433524968324, 0.11846344252809454};
} // namespace

// The curve is a chain of cubic Bezier pieces, and neighbours share their joint: control holds
// three points a piece plus one, so piece i starts at control[3 * i]. With fewer than two breaks
// there is no piece, and the first control point or a default point is answered.
position edge_curve::eval_spline(double t) const
{
  if (breaks.size() < 2)
    return control.empty() ? position() : control.front();
  double s;
  const size_t i = splinePiece(*this, t, s);
  const position* b = &control[3 * i];
  const double u = 1 - s;
  // Bernstein weights, which add up to 1 and therefore keep the point within the hull of the four
  // control points. At s = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const double w[4] = {u * u * u, 3 * u * u * s, 3 * u * s * s, s * s * s};
  SPAvector sum;
  for (int k = 0; k < 4; ++k)
    sum = sum + w[k] * asVec(b[k]);
  return {sum.x, sum.y, sum.z};
}

// The derivative by the curve's own parameter t, not by the place s within a piece, hence the
// division by the piece's width h. It is not a unit vector: its length is the speed that
// EDGE::length() and loopAreaVector2() integrate. Fewer than two breaks answer a zero vector.
SPAvector edge_curve::spline_tangent(double t) const
{
  if (breaks.size() < 2)
    return {};
  double s;
  const size_t i = splinePiece(*this, t, s);
  const position* b = &control[3 * i];
  const double u = 1 - s, h = breaks[i + 1] - breaks[i];
  return (3 / h) * ((u * u) * (b[1] - b[0]) + (2 * u * s) * (b[2] - b[1]) + (s * s) * (b[3] - b[2]));
}

// The knots of the same curve as one clamped cubic: end breaks four times, inner ones three times.
// Breaks {0, 1, 2} give 0 0 0 0 1 1 1 2 2 2 2, which is 11 knots for 7 control points, as degree 3
// requires (7 + 3 + 1).
std::vector<double> edge_curve::spline_knots() const
{
  std::vector<double> k;
  for (size_t i = 0; i < breaks.size(); ++i)
    k.insert(k.end(), i == 0 || i + 1 == breaks.size() ? 4 : 3, breaks[i]);
  return k;
}

double EDGE::length() const
{
  if (m_curve.kind == edge_curve::kArc)
    return m_curve.radius * (m_curve.endAngle - m_curve.startAngle);
  if (m_curve.kind == edge_curve::kSpline) {
    double sum = 0;
    // Adds up speed times width over each piece with the five-point rule. Speed is the root of a
    // polynomial, so this is a close approximation and not the exact rule the area integral
    // enjoys.
    for (size_t i = 0; i + 1 < m_curve.breaks.size(); ++i) {
      const double a = m_curve.breaks[i], h = m_curve.breaks[i + 1] - a;
      for (int k = 0; k < 5; ++k)
        sum += kGaussW[k] * h * m_curve.spline_tangent(a + kGaussX[k] * h).len();
    }
    return sum;
  }
  return dist(start_pos(), end_pos());
}

// A body is its own m_body, in line with the entities it owns, which hold a pointer to it. Code
// that asks an entity for its body can therefore be handed the body itself.
BODY::BODY() { m_body = this; }
BODY::~BODY() = default;

bool is_BODY(const ENTITY* e) { return e && e->identity() == BODY_TYPE; }
bool is_FACE(const ENTITY* e) { return e && e->identity() == FACE_TYPE; }
bool is_EDGE(const ENTITY* e) { return e && e->identity() == EDGE_TYPE; }
bool is_VERTEX(const ENTITY* e) { return e && e->identity() == VERTEX_TYPE; }
bool is_LOOP(const ENTITY* e) { return e && e->identity() == LOOP_TYPE; }
bool is_COEDGE(const ENTITY* e) { return e && e->identity() == COEDGE_TYPE; }
// The slack lets a turn that lost its last bits in arithmetic still count as whole. Whole turns
// have no seam edges and no angular limits, so this answer switches the path taken by faceting,
// point tests and area sums.
bool FACE::full_turn() const { return m_angle1 - m_angle0 >= 2 * kPi - 1e-9; }
namespace
{
// A cylinder's or cone's side, whole or part of a turn.
bool roundFace(const FACE* f) { return f->is_cylindrical() || f->is_conical(); }
} // namespace
// A cylinder's or cone's side is ruled out by its own flags before the surface kind is looked at,
// so surface_kind() == 0 alone does not make a face planar.
bool is_planar_face(const ENTITY* e)
{
  return is_FACE(e) && !roundFace(static_cast<const FACE*>(e)) &&
         static_cast<const FACE*>(e)->surface_kind() == 0;
}
bool is_cylindrical_face(const ENTITY* e)
{
  return is_FACE(e) && static_cast<const FACE*>(e)->is_cylindrical();
}
bool is_conical_face(const ENTITY* e) { return is_FACE(e) && static_cast<const FACE*>(e)->is_conical(); }
bool is_spherical_face(const ENTITY* e)
{
  return is_FACE(e) && static_cast<const FACE*>(e)->surface_kind() == 3;
}
bool is_toroidal_face(const ENTITY* e)
{
  return is_FACE(e) && static_cast<const FACE*>(e)->surface_kind() == 4;
}
bool is_spline_face(const ENTITY* e)
{
  return is_FACE(e) && static_cast<const FACE*>(e)->surface_kind() == 5;
}
bool is_analytic_face(const ENTITY* e)
{
  return is_FACE(e) && static_cast<const FACE*>(e)->surface_kind() != 5;
}
bool is_wire_body(const BODY* b) { return b && b->wire() && !b->lump(); }
// For a body not held exactly, one coedge without a partner makes it a sheet. Whoever builds a
// solid must therefore partner both coedges of every edge, or the solid is taken for a sheet and
// has no volume and no inside beyond its faces. A body without lumps is neither.
bool is_sheet_body(const BODY* b)
{
  if (!b || !b->lump())
    return false;
  if (b->held_exactly())
    return !occt::holdsSolid(b);
  for (LUMP* l = b->lump(); l; l = l->next())
    for (SHELL* s = l->shell(); s; s = s->next())
      for (FACE* f = s->face(); f; f = f->next())
        for (LOOP* lp = f->loop(); lp; lp = lp->next()) {
          COEDGE* c = lp->start();
          do {
            if (!c->partner())
              return true;
            c = c->next();
          } while (c && c != lp->start());
        }
  return false;
}

// An entity is held once: adding it again answers the index it already has. Order is that of first
// insertion. The look-up is linear, so filling a list takes time that grows with the square of its
// size.
int ENTITY_LIST::add(ENTITY* e)
{
  const int at = lookup(e);
  if (at >= 0)
    return at;
  m_items.push_back(e);
  return count() - 1;
}

int ENTITY_LIST::lookup(const ENTITY* e) const
{
  auto it = std::find(m_items.begin(), m_items.end(), e);
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void ENTITY_LIST::remove(const ENTITY* e)
{
  m_items.erase(std::remove(m_items.begin(), m_items.end(), e), m_items.end());
}

const char* find_err_mess(int err)
{
  switch (err) {
  case ACIS_OK:
    return "no error";
  case ACIS_NULL_ENTITY:
    return "null entity given";
  case ACIS_BAD_ARGUMENT:
    return "invalid argument";
  case ACIS_WIRE_NOT_CLOSED:
    return "wire is not closed";
  case ACIS_WIRE_NOT_PLANAR:
    return "wire is not planar";
  case ACIS_EDGES_NOT_CONNECTED:
    return "edges do not connect";
  case ACIS_NOT_SUPPORTED:
    return "operation not supported for this geometry";
  case ACIS_SCRIPTED_FAILURE:
    return "scripted failure";
  default:
    return "unknown error";
  }
}

outcome::outcome(int err, std::string text) : m_err(err), m_text(std::move(text)) {}

// A text given with the failure wins over the general one for its number, so callers see the
// specific reason where there is one.
std::string outcome::error_text() const { return m_text.empty() ? find_err_mess(m_err) : m_text; }

outcome api_get_last_error()
{
  std::lock_guard<std::mutex> lock(g_errorMutex);
  return g_lastError;
}

void api_clear_global_error()
{
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_lastError = outcome();
}

void acis_script_failure(const std::string& api, int err, const std::string& text)
{
  std::lock_guard<std::mutex> lock(g_errorMutex);
  // A number of 0 is replaced, so a script does not carry the code 0. Scripting the same name
  // twice keeps the later outcome, not both.
  g_scripted[api] = outcome(err ? err : ACIS_SCRIPTED_FAILURE, text);
}

void acis_clear_scripted_failures()
{
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_scripted.clear();
}

// Makes and links topology inside one body.
class acis_builder
{
public:
  // The builder owns its body until release(). Functions below return a failure halfway through
  // without any clean-up of their own, because the destructor deletes the body and with it
  // whatever was made so far.
  acis_builder() : m_body(new BODY) {}
  ~acis_builder() { delete m_body; }
  // Hands the body to the caller and leaves the builder empty. No entity can be made afterwards,
  // since make() reaches through m_body; the destructor then deletes a null pointer, which does
  // nothing.
  BODY* release()
  {
    BODY* b = m_body;
    m_body = nullptr;
    return b;
  }

  // The store owns the entity and the pointer returned is a plain reference to it. It stays good
  // when entities are moved to another body's store, because the owning pointers move and the
  // entities do not.
  template <class T>
  T* make()
  {
    auto* e = new T;
    e->m_body = m_body;
    m_body->m_store.emplace_back(e);
    return e;
  }

  VERTEX* vertex(const position& p)
  {
    auto* v = make<VERTEX>();
    v->m_pos = p;
    return v;
  }

  // The edge is also filed with its vertices. A closed edge, whose start and end are the same
  // vertex, is filed once, so that walking a vertex's edges does not meet it twice.
  EDGE* edge(VERTEX* s, VERTEX* e, const edge_curve& curve)
  {
    auto* ed = make<EDGE>();
    ed->m_start = s, ed->m_end = e, ed->m_curve = curve;
    s->m_edges.push_back(ed);
    if (e != s)
      e->m_edges.push_back(ed);
    return ed;
  }

  // The first coedge made on an edge becomes the edge's own m_coedge. Partners are not set here:
  // the caller links the two coedges of a shared edge with partners() or pairPartners().
  COEDGE* coedge(EDGE* e, REVBIT sense)
  {
    auto* c = make<COEDGE>();
    c->m_edge = e, c->m_sense = sense;
    if (!e->m_coedge)
      e->m_coedge = c;
    return c;
  }

  // Links the coedges in the order given. When open, the first keeps its m_prev and the last its
  // m_next unset, which is how an open wire is told from a closed one. A single closed coedge
  // points at itself both ways, since (0 + 1) % 1 is 0.
  static void ring(const std::vector<COEDGE*>& cs, bool closed)
  {
    for (size_t i = 0; i < cs.size(); ++i) {
      if (i + 1 < cs.size() || closed)
        cs[i]->m_next = cs[(i + 1) % cs.size()];
      if (i > 0 || closed)
        cs[i]->m_prev = cs[(i + cs.size() - 1) % cs.size()];
    }
  }

  // Takes at least one coedge. The order given becomes the direction of travel, so it must already
  // be right for the face's normal; nothing is turned here.
  LOOP* loop(const std::vector<COEDGE*>& cs)
  {
    auto* l = make<LOOP>();
    ring(cs, true);
    l->m_first = cs.front();
    for (COEDGE* c : cs)
      c->m_loop = l;
    return l;
  }

  // Takes at least one coedge. The body's m_wire is set to this wire, so a second call on the same
  // builder would replace the first in the body's chain.
  WIRE* wire(const std::vector<COEDGE*>& cs, bool closed)
  {
    auto* w = make<WIRE>();
    ring(cs, closed);
    w->m_first = cs.front();
    for (COEDGE* c : cs)
      c->m_wire = w;
    m_body->m_wire = w;
    return w;
  }

  // Takes at least one loop and chains them in the order given. The outline has to come first,
  // because faceting, the edit code and api_loop_external() treat the face's first loop as its
  // outline.
  FACE* face(const std::vector<LOOP*>& loops, const position& root, const unit_vector& normal)
  {
    auto* f = make<FACE>();
    f->m_root = root, f->m_normal = normal;
    for (size_t i = 0; i < loops.size(); ++i) {
      loops[i]->m_face = f;
      loops[i]->m_next = i + 1 < loops.size() ? loops[i + 1] : nullptr;
    }
    f->m_loop = loops.front();
    return f;
  }

  // One lump of one shell holding the faces.
  void shell(const std::vector<FACE*>& faces)
  {
    // Called once with the complete, non-empty list of faces. The faces are chained in list order
    // and the lump becomes the body's first, so entities made but not reached from here remain
    // owned yet are invisible to walks over the body.
    auto* lump = make<LUMP>();
    auto* sh = make<SHELL>();
    lump->m_shell = sh;
    sh->m_lump = lump;
    for (size_t i = 0; i < faces.size(); ++i) {
      faces[i]->m_shell = sh;
      faces[i]->m_next = i + 1 < faces.size() ? faces[i + 1] : nullptr;
    }
    sh->m_face = faces.front();
    m_body->m_lump = lump;
  }

  // A copy of every entity of the body, pointers between them mapped onto the copies.
  static BODY* copy(const BODY* src)
  {
    // The copy grows inside a builder, which would free it if anything on the way threw.
    acis_builder b;
    BODY* out = b.m_body;
    std::unordered_map<const ENTITY*, ENTITY*> map;
    map[src] = out;
    out->m_hasColour = src->m_hasColour, out->m_colour = src->m_colour;
    occt::shareExact(src, out);
    // First pass: clone each entity, with its pointers still aimed at the source, and note which
    // copy stands for which original. Pointers can be translated in a second pass alone, since an
    // entity may refer to one that comes later in the store.
    for (const auto& e : src->m_store) {
      ENTITY* c = nullptr;
      switch (e->identity()) {
      case LUMP_TYPE:
        c = new LUMP(*static_cast<const LUMP*>(e.get()));
        break;
      case SHELL_TYPE:
        c = new SHELL(*static_cast<const SHELL*>(e.get()));
        break;
      case FACE_TYPE:
        c = new FACE(*static_cast<const FACE*>(e.get()));
        break;
      case LOOP_TYPE:
        c = new LOOP(*static_cast<const LOOP*>(e.get()));
        break;
      case COEDGE_TYPE:
        c = new COEDGE(*static_cast<const COEDGE*>(e.get()));
        break;
      case EDGE_TYPE:
        c = new EDGE(*static_cast<const EDGE*>(e.get()));
        break;
      case VERTEX_TYPE:
        c = new VERTEX(*static_cast<const VERTEX*>(e.get()));
        break;
      case WIRE_TYPE:
        c = new WIRE(*static_cast<const WIRE*>(e.get()));
        break;
      default:
        continue;
      }
      c->m_body = out;
      out->m_store.emplace_back(c);
      map[e.get()] = c;
    }
    // Replaces a pointer into the source by the matching copy and leaves null as null. map.at()
    // throws for an entity that is not in the body's store, so topology must not reach across
    // bodies.
    auto fix = [&](auto*& p) {
      using T = std::remove_reference_t<decltype(*p)>;
      p = p ? static_cast<T*>(map.at(p)) : nullptr;
    };
    // The assignment answers the member itself, so it takes the source pointer and is then
    // translated in place. The body is no member of its own store and needs this separate step.
    fix(out->m_lump = src->m_lump), fix(out->m_wire = src->m_wire);
    for (const auto& e : out->m_store) {
      switch (e->identity()) {
      case LUMP_TYPE: {
        auto* l = static_cast<LUMP*>(e.get());
        fix(l->m_next), fix(l->m_shell);
        break;
      }
      case SHELL_TYPE: {
        auto* s = static_cast<SHELL*>(e.get());
        fix(s->m_next), fix(s->m_face), fix(s->m_lump);
        break;
      }
      case FACE_TYPE: {
        auto* f = static_cast<FACE*>(e.get());
        fix(f->m_next), fix(f->m_loop), fix(f->m_shell);
        break;
      }
      case LOOP_TYPE: {
        auto* l = static_cast<LOOP*>(e.get());
        fix(l->m_next), fix(l->m_first), fix(l->m_face);
        break;
      }
      case COEDGE_TYPE: {
        auto* c = static_cast<COEDGE*>(e.get());
        fix(c->m_next), fix(c->m_prev), fix(c->m_partner), fix(c->m_loop), fix(c->m_wire), fix(c->m_edge);
        break;
      }
      case EDGE_TYPE: {
        auto* ed = static_cast<EDGE*>(e.get());
        fix(ed->m_start), fix(ed->m_end), fix(ed->m_coedge);
        break;
      }
      case VERTEX_TYPE:
        for (EDGE*& ed : static_cast<VERTEX*>(e.get())->m_edges)
          fix(ed);
        break;
      case WIRE_TYPE: {
        auto* w = static_cast<WIRE*>(e.get());
        fix(w->m_next), fix(w->m_first);
        break;
      }
      default:
        break;
      }
    }
    return b.release();
  }

  // Moves every point and direction of the body. Under a mirror an arc's normal turns over so
  // that it runs through the same points, and loops are turned round to stay anticlockwise
  // about their faces' outward normals.
  template <class Point, class Direction>
  static void transform(BODY* body, Point point, Direction linear, double scale, bool mirror)
  {
    // point maps positions and linear maps directions without the shift. Directions are made unit
    // length again because linear still carries the scale. Lengths are multiplied by scale, while
    // a cone's slope is left alone: it is radius over axial length, and an even scale cancels out.
    const double sign = mirror ? -1.0 : 1.0;
    for (const auto& e : body->m_store) {
      if (auto* v = dynamic_cast<VERTEX*>(e.get()))
        v->m_pos = point(v->m_pos);
      else if (auto* f = dynamic_cast<FACE*>(e.get()))
      {
        f->m_root = point(f->m_root), f->m_normal = unit_vector(linear(f->m_normal)), f->m_radius *= scale,
        f->m_mesh.reset(); // it was the face where it stood
        // Mirrored, angles about the mapped axis run the other way.
        f->m_major = unit_vector(linear(f->m_major));
        if (mirror) {
          // The bounds change sign and places, so that the start stays below the end: a face over
          // 0 to pi/2 becomes one over -pi/2 to 0. The old start is saved first because the next
          // line overwrites it.
          const double a0 = f->m_angle0;
          f->m_angle0 = -f->m_angle1, f->m_angle1 = -a0;
        }
      }
      else if (auto* ed = dynamic_cast<EDGE*>(e.get())) {
        edge_curve& g = ed->m_curve;
        g.centre = point(g.centre), g.radius *= scale;
        // For a mirror M, M(a x b) = -(Ma x Mb), so the minor direction comes out right if the
        // normal is negated. Mirroring x with normal z and major x: the major becomes -x, the
        // normal -z, and their product is y, where the minor direction was before and stays.
        g.normal = unit_vector(sign * linear(g.normal)), g.major = unit_vector(linear(g.major));
        // Bezier weights add up to 1, so moving the control points moves the whole curve with
        // them. The breaks are parameter values and stay as they are.
        for (position& c : g.control)
          c = point(c);
      } else if (auto* l = dynamic_cast<LOOP*>(e.get()); l && mirror) {
        // The ring is gathered before anything is turned, since the walk follows m_next and the
        // next step swaps it with m_prev. Turning a loop takes both the swap and the change of
        // sense; one without the other would leave coedges that do not join end to start.
        std::vector<COEDGE*> ring;
        for (COEDGE* c = l->m_first; c && (ring.empty() || c != l->m_first); c = c->m_next)
          ring.push_back(c);
        for (COEDGE* c : ring)
          std::swap(c->m_next, c->m_prev), c->m_sense = c->m_sense == FORWARD ? REVERSED : FORWARD;
      }
    }
  }

  // On a round face m_normal holds the axis, not an outward normal, and m_root is a point on that
  // axis with m_radius measured there. Which side is material is told by m_hole.
  FACE* cylinder(const std::vector<LOOP*>& loops, const position& root, const unit_vector& axis,
                 double radius)
  {
    FACE* f = face(loops, root, axis);
    f->m_cylinder = true, f->m_radius = radius;
    f->m_major = perpendicular(axis);
    return f;
  }

  // A cylinder's (slope 0) or cone's side over the angles from a0 to a1 about the axis from major.
  FACE* round(const std::vector<LOOP*>& loops, const position& root, const unit_vector& axis, double radius,
              double slope, const unit_vector& major, double a0, double a1, bool hole)
  {
    // slope is the change of radius for one unit along the axis, counted from root: radius 2 and
    // slope -0.5 reach radius 0 at a distance of 4. hole means that the material lies outside the
    // surface, so its outward normal points towards the axis.
    FACE* f = cylinder(loops, root, axis, radius);
    f->m_slope = slope, f->m_major = major, f->m_angle0 = a0, f->m_angle1 = a1, f->m_hole = hole;
    return f;
  }

  // Crosses the axis with X unless the axis lies close to X, where the product would shrink
  // towards zero; then Y serves. For the axis (0, 0, 1) the answer is (0, -1, 0). Restoring the
  // first text form relies on this rule, so changing it shifts where angles begin on such faces.
  static unit_vector perpendicular(const unit_vector& axis)
  {
    return unit_vector(std::fabs(axis.x) < 0.9 ? SPAvector(1, 0, 0) * axis : SPAvector(0, 1, 0) * axis);
  }

  // The blank takes over the entities of from, which is deleted; its own go.
  static void replaceContent(BODY* blank, BODY* from)
  {
    // Swapping keeps the blank at its address, so pointers that callers hold to the body stay
    // good, while pointers to its old faces, edges and vertices do not: those entities sit in from
    // now and go with it.
    blank->m_store.swap(from->m_store);
    for (const auto& e : blank->m_store)
      e->m_body = blank;
    blank->m_lump = from->m_lump, blank->m_wire = from->m_wire;
    from->m_lump = nullptr, from->m_wire = nullptr;
    // The exact form has to cross over before from is deleted. The lump and wire pointers of from
    // were cleared just above because they now name entities of the blank.
    occt::moveExact(from, blank);
    delete from;
  }

  static void partners(COEDGE* a, COEDGE* b) { a->m_partner = b, b->m_partner = a; }
  // The blank takes over from's lumps after its own; from is deleted.
  static void mergeLumps(BODY* blank, BODY* from)
  {
    // Finds the end of the blank's chain; a blank without lumps takes the new chain as its first.
    // Afterwards the entities change owner one at a time, and from is deleted with an empty store
    // so that nothing handed over is destroyed.
    LUMP* last = blank->m_lump;
    while (last && last->m_next)
      last = last->m_next;
    (last ? last->m_next : blank->m_lump) = from->m_lump;
    for (auto& e : from->m_store) {
      e->m_body = blank;
      blank->m_store.push_back(std::move(e));
    }
    from->m_store.clear();
    from->m_lump = nullptr, from->m_wire = nullptr;
    delete from;
  }
  static void attachMesh(FACE* f, std::shared_ptr<const INDEXED_MESH> mesh) { f->m_mesh = std::move(mesh); }
  static void setSingleEdge(EDGE* e, COEDGE* c) { e->m_coedge = c; }
  static void setHole(FACE* f, bool hole) { f->m_hole = hole; }

  // Drills a round hole through the solid between its faces low and high (square to axis, low at
  // base, high at base + length along it): a circle loop in each and the cylinder's wall.
  static void drillHole(BODY* body, FACE* low, FACE* high, const position& base, const unit_vector& axis,
                        double length, double radius)
  {
    // A second builder serves as a workshop for the new entities. They are moved to the real body
    // further down, and the builder's own emptied body disappears at the end of the function.
    acis_builder b;
    const unit_vector major(std::fabs(axis.x) < 0.9 ? SPAvector(1, 0, 0) * axis : SPAvector(0, 1, 0) * axis);
    edge_curve circle;
    circle.kind = edge_curve::kArc;
    circle.centre = base, circle.radius = radius, circle.normal = axis, circle.major = major;
    circle.startAngle = 0, circle.endAngle = 2 * kPi;
    VERTEX* vb = b.vertex(base + radius * major);
    EDGE* eb = b.edge(vb, vb, circle);
    circle.centre = base + length * axis;
    VERTEX* vt = b.vertex(circle.centre + radius * major);
    EDGE* et = b.edge(vt, vt, circle);
    // Holes run clockwise about their faces' outward normals; the wall's coedges the other way.
    COEDGE* lowHole = b.coedge(eb, (low->normal() % axis) < 0 ? FORWARD : REVERSED);
    // The circle runs anticlockwise about the axis. On a high face whose outward normal points
    // along the axis that would be an outline's direction, so its hole uses the edge reversed; on
    // a low face looking against the axis the forward edge is already clockwise. The wall takes
    // the opposite sense on both, which is what partners need.
    COEDGE* highHole = b.coedge(et, (high->normal() % axis) > 0 ? REVERSED : FORWARD);
    COEDGE* wallLow = b.coedge(eb, lowHole->m_sense == FORWARD ? REVERSED : FORWARD);
    COEDGE* wallHigh = b.coedge(et, highHole->m_sense == FORWARD ? REVERSED : FORWARD);
    partners(lowHole, wallLow), partners(highHole, wallHigh);
    LOOP* lowLoop = b.loop({lowHole});
    LOOP* highLoop = b.loop({highHole});
    FACE* wall = b.cylinder({b.loop({wallLow}), b.loop({wallHigh})}, base, axis, radius);
    wall->m_hole = true;
    // Each entity is told its new body before its owning pointer moves. The store of moved-from
    // pointers is then cleared, and the topology links need no change because the entities keep
    // their addresses.
    for (auto& e : b.m_body->m_store) {
      e->m_body = body;
      body->m_store.push_back(std::move(e));
    }
    b.m_body->m_store.clear();
    // The new circle is appended, so the outline remains the face's first loop. A stored mesh of
    // the face would cover the hole, hence it is dropped.
    for (auto [face, loop] : {std::make_pair(low, lowLoop), std::make_pair(high, highLoop)}) {
      LOOP* last = face->m_loop;
      while (last->m_next)
        last = last->m_next;
      last->m_next = loop;
      loop->m_face = face;
      face->m_mesh.reset();
    }
    // The wall joins the end of the shell that holds the low face. The high face must be in the
    // same shell, which holds for callers that went through drillable(), as that accepts a single
    // lump.
    FACE* last = low->m_shell->m_face;
    while (last->m_next)
      last = last->m_next;
    last->m_next = wall;
    wall->m_shell = low->m_shell;
  }

  // The body as text: a line per entity, pointers as entity numbers (0 none, 1 the first of the
  // body's entities).
  static void save(const BODY* body, std::vector<std::string>& lines)
  {
    // An entity's number is its place in the store plus one, leaving 0 free for null. restore()
    // relies on the line order matching this numbering.
    std::unordered_map<const ENTITY*, size_t> index;
    for (size_t i = 0; i < body->m_store.size(); ++i)
      index[body->m_store[i].get()] = i + 1;
    auto ref = [&](const ENTITY* e) { return e ? std::to_string(index.at(e)) : std::string("0"); };
    // Seventeen significant digits are enough to read any finite double back unchanged. The
    // longest such text, with sign and three-digit exponent, has 24 characters and fits the
    // buffer.
    auto num = [](double v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      return std::string(buf);
    };
    auto pos = [&](const SPAvector& v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); };
    auto colour = [&](const ENTITY* e) {
      const entity_colour& c = e->m_colour;
      return std::string(" ") + (e->m_hasColour ? "1 " : "0 ") + (c.byIndex ? "1 " : "0 ") +
             std::to_string(c.index) + " " + std::to_string(int(c.r)) + " " + std::to_string(int(c.g)) + " " +
             std::to_string(int(c.b));
    };
    // Cones and part turns need the second form, with each face's slope and angles; bodies
    // without them are written as before, for readers of the first.
    bool second = false;
    for (const auto& e : body->m_store)
      if (e->identity() == FACE_TYPE) {
        auto* f = static_cast<const FACE*>(e.get());
        second = second || f->m_slope != 0 || !f->full_turn();
      }
    // The header holds five words and then the body's colour: name, form, entity count, first
    // lump, first wire. restore() skips exactly five words to find the colour, so a word added
    // here has to be counted there.
    lines.push_back(std::string(second ? "noru-body 2 " : "noru-body 1 ") + std::to_string(body->m_store.size()) +
                    " " + ref(body->m_lump) + " " +
                    ref(body->m_wire) + colour(body));
    for (const auto& e : body->m_store) {
      std::string l;
      switch (e->identity()) {
      case LUMP_TYPE: {
        auto* u = static_cast<const LUMP*>(e.get());
        l = "lump " + ref(u->m_next) + " " + ref(u->m_shell);
        break;
      }
      case SHELL_TYPE: {
        auto* s = static_cast<const SHELL*>(e.get());
        l = "shell " + ref(s->m_next) + " " + ref(s->m_face) + " " + ref(s->m_lump);
        break;
      }
      case FACE_TYPE: {
        auto* f = static_cast<const FACE*>(e.get());
        l = "face " + ref(f->m_next) + " " + ref(f->m_loop) + " " + ref(f->m_shell) + " " +
            (f->m_doubleSided ? "1 " : "0 ") + pos(asVec(f->m_root)) + " " + pos(f->m_normal) + " " +
            (f->m_cylinder ? "1 " : "0 ") + (f->m_hole ? "1 " : "0 ") + num(f->m_radius);
        // Written at the end of the face's geometry and before its colour. Either every face of a
        // body carries these values or none does, since restore() decides by the form number in
        // the header alone.
        if (second)
          l += " " + num(f->m_slope) + " " + pos(f->m_major) + " " + num(f->m_angle0) + " " + num(f->m_angle1);
        break;
      }
      case LOOP_TYPE: {
        auto* p = static_cast<const LOOP*>(e.get());
        l = "loop " + ref(p->m_next) + " " + ref(p->m_first) + " " + ref(p->m_face);
        break;
      }
      case COEDGE_TYPE: {
        auto* c = static_cast<const COEDGE*>(e.get());
        l = "coedge " + ref(c->m_next) + " " + ref(c->m_prev) + " " + ref(c->m_partner) + " " + ref(c->m_loop) +
            " " + ref(c->m_wire) + " " + ref(c->m_edge) + (c->m_sense == FORWARD ? " 0" : " 1");
        break;
      }
      case EDGE_TYPE: {
        auto* d = static_cast<const EDGE*>(e.get());
        const edge_curve& g = d->m_curve;
        l = "edge " + ref(d->m_start) + " " + ref(d->m_end) + " " + ref(d->m_coedge) + " " +
            std::to_string(int(g.kind)) + " " + pos(asVec(g.centre)) + " " + pos(g.normal) + " " + pos(g.major) +
            " " + num(g.radius) + " " + num(g.startAngle) + " " + num(g.endAngle) + " " +
            std::to_string(g.control.size());
        for (const position& c : g.control)
          l += " " + pos(asVec(c));
        // Both lists are preceded by their lengths, because the colour follows on the same line
        // and a reader could not tell where the numbers end.
        l += " " + std::to_string(g.breaks.size());
        for (double t : g.breaks)
          l += " " + num(t);
        break;
      }
      case VERTEX_TYPE:
        l = "vertex " + pos(asVec(static_cast<const VERTEX*>(e.get())->m_pos));
        break;
      case WIRE_TYPE: {
        auto* w = static_cast<const WIRE*>(e.get());
        l = "wire " + ref(w->m_next) + " " + ref(w->m_first);
        break;
      }
      default:
        l = "none";
        break;
      }
      lines.push_back(l + colour(e.get()));
    }
  }

  // The body the lines describe, or null (with the reason) when they do not describe a
  // well-formed one.
  static BODY* restore(const std::vector<std::string>& lines, std::string& why);


private:
  BODY* m_body;
};

// Works in three passes: make an entity for each line by its kind, read the fields with references
// checked for range and kind, then walk the topology. The entities exist before the second pass
// because a line may refer to later ones. On a refusal why is set and the builder frees what was
// made.
BODY* acis_builder::restore(const std::vector<std::string>& lines, std::string& why)
{
  // Bounded by the text itself: one entity a line.
  if (lines.empty()) {
    why = "no body data";
    return nullptr;
  }
  std::istringstream head(lines[0]);
  std::string magic;
  int version = 0;
  long long count = -1, lump = -1, wire = -1;
  head >> magic >> version >> count >> lump >> wire;
  if (!head || magic != "noru-body" || (version != 1 && version != 2)) {
    why = "not a body of this modeller";
    return nullptr;
  }
  // The count must equal the number of lines after the header. Later indexing by entity number and
  // by line i + 1 depends on this.
  if (count < 0 || size_t(count) != lines.size() - 1) {
    why = "the entity count does not match the data";
    return nullptr;
  }
  acis_builder b;
  BODY* body = b.m_body;
  const size_t n = size_t(count);
  std::vector<int> types(n);
  static const std::map<std::string, int> kinds = {{"lump", LUMP_TYPE},   {"shell", SHELL_TYPE},
                                                   {"face", FACE_TYPE},   {"loop", LOOP_TYPE},
                                                   {"coedge", COEDGE_TYPE}, {"edge", EDGE_TYPE},
                                                   {"vertex", VERTEX_TYPE}, {"wire", WIRE_TYPE}};
  // Kinds are recorded in types as well as in the entities, so that a reference can be checked
  // against the kind its field expects before it is cast.
  for (size_t i = 0; i < n; ++i) {
    std::istringstream in(lines[i + 1]);
    std::string kind;
    in >> kind;
    auto it = kinds.find(kind);
    if (it == kinds.end()) {
      why = "unknown entity \"" + kind.substr(0, 32) + "\"";
      return nullptr;
    }
    types[i] = it->second;
    switch (types[i]) {
    case LUMP_TYPE: body->m_store.emplace_back(new LUMP); break;
    case SHELL_TYPE: body->m_store.emplace_back(new SHELL); break;
    case FACE_TYPE: body->m_store.emplace_back(new FACE); break;
    case LOOP_TYPE: body->m_store.emplace_back(new LOOP); break;
    case COEDGE_TYPE: body->m_store.emplace_back(new COEDGE); break;
    case EDGE_TYPE: body->m_store.emplace_back(new EDGE); break;
    case VERTEX_TYPE: body->m_store.emplace_back(new VERTEX); break;
    default: body->m_store.emplace_back(new WIRE); break;
    }
    body->m_store.back()->m_body = body;
  }
  bool ok = true;
  // An entity number of the right kind, or none.
  auto entity = [&](std::istream& in, int type) -> ENTITY* {
    // Starting from -1 makes an unreadable number fail the range test. Because the recorded kind
    // is compared too, the static casts at the call sites act on entities of the right type. A
    // refusal clears ok and answers null, and reading goes on until the end of the case.
    long long k = -1;
    in >> k;
    if (!in || k < 0 || k > count || (k > 0 && types[size_t(k - 1)] != type)) {
      ok = false;
      return nullptr;
    }
    return k == 0 ? nullptr : body->m_store[size_t(k - 1)].get();
  };
  // Text that does not read as a number, infinities and NaN clear ok. Geometry code further on
  // compares with tolerances, and NaN would slip through such comparisons.
  auto real = [&](std::istream& in) {
    double v = 0;
    in >> v;
    if (!in || !std::isfinite(v))
      ok = false;
    return v;
  };
  auto point = [&](std::istream& in) {
    const double x = real(in), y = real(in), z = real(in);
    return position(x, y, z);
  };
  // The three numbers are normalised on reading, so (0, 0, 2) is taken as (0, 0, 1). What fails is
  // a direction without length, which normalising leaves at length 0.
  auto direction = [&](std::istream& in) {
    const position p = point(in);
    const unit_vector u(p.x, p.y, p.z);
    if (std::fabs(u.len() - 1) > 1e-9)
      ok = false;
    return u;
  };
  // Reads as an integer and accepts 0 or 1 alone; other numbers clear ok instead of counting as
  // true.
  auto flag = [&](std::istream& in) {
    int v = -1;
    in >> v;
    if (!in || (v != 0 && v != 1))
      ok = false;
    return v == 1;
  };
  auto colour = [&](std::istream& in, ENTITY* e) {
    e->m_hasColour = flag(in);
    e->m_colour.byIndex = flag(in);
    int index = -1, r = -1, g = -1, bl = -1;
    in >> index >> r >> g >> bl;
    if (!in || index < 0 || index > 257 || r < 0 || r > 255 || g < 0 || g > 255 || bl < 0 || bl > 255)
      ok = false;
    e->m_colour.index = index, e->m_colour.r = (unsigned char)r, e->m_colour.g = (unsigned char)g,
    e->m_colour.b = (unsigned char)bl;
  };
  auto as = [](ENTITY* e, auto* typed) { return static_cast<std::remove_pointer_t<decltype(typed)>*>(e); };
  // A header reference is turned into a pointer if it is in range and of the right kind, else
  // null. The test below then tells a legitimate 0 from a number that named nothing suitable.
  body->m_lump = lump > 0 && lump <= count && types[size_t(lump - 1)] == LUMP_TYPE
                   ? static_cast<LUMP*>(body->m_store[size_t(lump - 1)].get())
                   : nullptr;
  body->m_wire = wire > 0 && wire <= count && types[size_t(wire - 1)] == WIRE_TYPE
                   ? static_cast<WIRE*>(body->m_store[size_t(wire - 1)].get())
                   : nullptr;
  if ((lump != 0 && !body->m_lump) || (wire != 0 && !body->m_wire))
    ok = false;
  {
    // The header is read a second time, past its first five words, because the colour reader needs
    // the body and its checks, which did not exist at the first reading.
    std::istringstream in(lines[0]);
    std::string skip;
    for (int k = 0; k < 5; ++k)
      in >> skip;
    colour(in, body);
  }
  // ok is part of the loop's condition, so reading stops after the first line that fails and later
  // lines are not interpreted.
  for (size_t i = 0; i < n && ok; ++i) {
    std::istringstream in(lines[i + 1]);
    std::string kind;
    in >> kind;
    ENTITY* e = body->m_store[i].get();
    switch (types[i]) {
    case LUMP_TYPE: {
      auto* u = static_cast<LUMP*>(e);
      u->m_next = as(entity(in, LUMP_TYPE), u);
      u->m_shell = static_cast<SHELL*>(entity(in, SHELL_TYPE));
      ok = ok && u->m_shell;
      break;
    }
    case SHELL_TYPE: {
      auto* s = static_cast<SHELL*>(e);
      s->m_next = as(entity(in, SHELL_TYPE), s);
      s->m_face = static_cast<FACE*>(entity(in, FACE_TYPE));
      s->m_lump = static_cast<LUMP*>(entity(in, LUMP_TYPE));
      ok = ok && s->m_face;
      break;
    }
    case FACE_TYPE: {
      auto* f = static_cast<FACE*>(e);
      f->m_next = as(entity(in, FACE_TYPE), f);
      f->m_loop = static_cast<LOOP*>(entity(in, LOOP_TYPE));
      f->m_shell = static_cast<SHELL*>(entity(in, SHELL_TYPE));
      f->m_doubleSided = flag(in);
      f->m_root = point(in);
      f->m_normal = direction(in);
      f->m_cylinder = flag(in);
      f->m_hole = flag(in);
      f->m_radius = real(in);
      // A face needs an outline, since walks call loop() without testing it, and a round face
      // needs a radius above the point tolerance, which angle tests divide by.
      ok = ok && f->m_loop && (!f->m_cylinder || f->m_radius > kPointTol);
      if (version == 2) {
        f->m_slope = real(in);
        f->m_major = direction(in);
        f->m_angle0 = real(in);
        f->m_angle1 = real(in);
        // The angles are measured in the frame of axis and major, so the two must be square to
        // each other. The range has to be positive and at most a turn, as full_turn() and
        // roundAngle() assume. A slope on a face that is not round would have no meaning and is
        // refused.
        ok = ok && std::fabs(f->m_slope) <= 1e6 && (!f->m_cylinder || std::fabs(f->m_major % f->m_normal) <= 1e-6) &&
             (f->m_cylinder || f->m_slope == 0) && std::fabs(f->m_angle0) <= 4 * kPi &&
             f->m_angle1 > f->m_angle0 && f->m_angle1 - f->m_angle0 <= 2 * kPi + 1e-9;
      } else {
        // The first form does not store a major direction, so one is derived from the axis in the
        // same way cylinder() does it. The angles keep the values a new face starts with.
        f->m_major = perpendicular(f->m_normal);
      }
      break;
    }
    case LOOP_TYPE: {
      auto* l = static_cast<LOOP*>(e);
      l->m_next = as(entity(in, LOOP_TYPE), l);
      l->m_first = static_cast<COEDGE*>(entity(in, COEDGE_TYPE));
      l->m_face = static_cast<FACE*>(entity(in, FACE_TYPE));
      ok = ok && l->m_first;
      break;
    }
    case COEDGE_TYPE: {
      auto* c = static_cast<COEDGE*>(e);
      c->m_next = as(entity(in, COEDGE_TYPE), c);
      c->m_prev = as(entity(in, COEDGE_TYPE), c);
      c->m_partner = as(entity(in, COEDGE_TYPE), c);
      c->m_loop = static_cast<LOOP*>(entity(in, LOOP_TYPE));
      c->m_wire = static_cast<WIRE*>(entity(in, WIRE_TYPE));
      c->m_edge = static_cast<EDGE*>(entity(in, EDGE_TYPE));
      c->m_sense = flag(in) ? REVERSED : FORWARD;
      ok = ok && c->m_edge;
      break;
    }
    case EDGE_TYPE: {
      auto* d = static_cast<EDGE*>(e);
      d->m_start = static_cast<VERTEX*>(entity(in, VERTEX_TYPE));
      d->m_end = static_cast<VERTEX*>(entity(in, VERTEX_TYPE));
      d->m_coedge = static_cast<COEDGE*>(entity(in, COEDGE_TYPE));
      int kind = -1;
      in >> kind;
      edge_curve& g = d->m_curve;
      if (!in || kind < edge_curve::kLine || kind > edge_curve::kSpline)
        ok = false;
      else
        g.kind = edge_curve::Kind(kind);
      g.centre = point(in);
      g.normal = direction(in);
      g.major = direction(in);
      g.radius = real(in);
      g.startAngle = real(in);
      g.endAngle = real(in);
      // The counts are bounded by the length of the line before anything is stored. A control
      // point takes at least three digits and three separators, hence the division by six; a break
      // takes two characters. A large number in a short line is refused without reserving memory.
      long long controls = -1;
      in >> controls;
      // Each control point takes at least three numbers of the line.
      if (!in || controls < 0 || size_t(controls) > lines[i + 1].size() / 6) {
        ok = false;
        break;
      }
      for (long long k = 0; k < controls && ok; ++k)
        g.control.push_back(point(in));
      long long breaks = -1;
      in >> breaks;
      if (!in || breaks < 0 || size_t(breaks) > lines[i + 1].size() / 2) {
        ok = false;
        break;
      }
      for (long long k = 0; k < breaks && ok; ++k)
        g.breaks.push_back(real(in));
      ok = ok && d->m_start && d->m_end;
      if (g.kind == edge_curve::kArc)
        ok = ok && g.radius > kPointTol && g.endAngle > g.startAngle && g.endAngle - g.startAngle <= 2 * kPi + 1e-9;
      if (g.kind == edge_curve::kSpline) {
        // n pieces need n + 1 breaks and 3n + 1 control points: three breaks go with seven points.
        // splinePiece() indexes control by this rule and divides by the gap between breaks, so the
        // breaks must also rise strictly.
        ok = ok && g.breaks.size() >= 2 && g.control.size() == 3 * (g.breaks.size() - 1) + 1;
        for (size_t k = 1; ok && k < g.breaks.size(); ++k)
          ok = g.breaks[k] > g.breaks[k - 1];
      }
      // A vertex's list of edges is not part of the text; it is rebuilt here from the edges, with
      // the same rule as edge(): a closed edge is filed once with its vertex.
      if (ok) {
        d->m_start->m_edges.push_back(d);
        if (d->m_end != d->m_start)
          d->m_end->m_edges.push_back(d);
      }
      break;
    }
    case VERTEX_TYPE:
      static_cast<VERTEX*>(e)->m_pos = point(in);
      break;
    default: {
      auto* w = static_cast<WIRE*>(e);
      w->m_next = as(entity(in, WIRE_TYPE), w);
      w->m_first = static_cast<COEDGE*>(entity(in, COEDGE_TYPE));
      ok = ok && w->m_first;
      break;
    }
    }
    if (ok)
      colour(in, e);
  }
  if (!ok) {
    why = "malformed body data";
    return nullptr;
  }
  // Every chain ends, every ring closes and each entity is where it says it is, so walks over
  // the body terminate.
  auto chain = [&](auto* first, auto next, auto check) {
    // A chain without repeats cannot be longer than the number of entities, so counting steps
    // against n uncovers one that runs in a circle.
    size_t steps = 0;
    for (auto* p = first; p; p = next(p)) {
      if (++steps > n || !check(p))
        return false;
    }
    return true;
  };
  auto ringOk = [&](COEDGE* first, auto owner) {
    // Follows m_next back to the first coedge and demands that each neighbour points back and has
    // the expected owner. A ring that closes on some later coedge instead would not return to
    // first, and the step count ends it.
    size_t steps = 0;
    COEDGE* c = first;
    do {
      if (!c || ++steps > n || !owner(c) || !c->m_next || c->m_next->m_prev != c)
        return false;
      c = c->m_next;
    } while (c != first);
    return true;
  };
  // Goes down from the body's lumps to the coedges and checks the pointer back up at each level. A
  // face listed under one shell but naming another would otherwise pass and lead an edit such as
  // drillHole() to the wrong shell.
  ok = chain(body->m_lump, [](LUMP* u) { return u->m_next; }, [&](LUMP* u) {
    return chain(u->m_shell, [](SHELL* s) { return s->m_next; }, [&](SHELL* s) {
      return s->m_lump == u && chain(s->m_face, [](FACE* f) { return f->m_next; }, [&](FACE* f) {
        return f->m_shell == s && chain(f->m_loop, [](LOOP* l) { return l->m_next; }, [&](LOOP* l) {
          return l->m_face == f && ringOk(l->m_first, [&](COEDGE* c) { return c->m_loop == l; });
        });
      });
    });
  });
  ok = ok && chain(body->m_wire, [](WIRE* w) { return w->m_next; }, [&](WIRE* w) {
    // Wires may be open, so a null m_next ends the walk as well as a return to the first coedge.
    // Ownership is still checked for each coedge passed.
    size_t steps = 0;
    for (COEDGE* c = w->m_first; c; c = c->m_next) {
      if (++steps > n || c->m_wire != w)
        return false;
      if (c->m_next == w->m_first)
        break;
    }
    return true;
  });
  if (!ok) {
    why = "the body's topology does not close";
    return nullptr;
  }
  return b.release();
}

namespace
{
// Twice the vector area of a loop of coedges: its direction is the loop's normal.
SPAvector loopAreaVector2(const std::vector<const COEDGE*>& cs)
{
  // Sums the integral of P x dP along the coedges. The position of the origin cancels once the
  // loop closes. Edges run against their curve must contribute with the opposite sign, or a loop's
  // area would come out wrong while its corners look right.
  SPAvector sum;
  for (const COEDGE* c : cs) {
    const position s = c->start()->geometry(), e = c->end()->geometry();
    const edge_curve& g = c->edge()->geometry();
    if (g.kind == edge_curve::kLine) {
      // s and e are the ends as travelled, so the sense is already in their order. For the unit
      // square (0,0), (1,0), (1,1), (0,1) the products are 0, 1, 1 and 0: twice its area of 1.
      sum = sum + asVec(s) * asVec(e);
    } else if (g.kind == edge_curve::kSpline) {
      // The integral of P x P' along each cubic piece (a quintic: the Gauss rule is exact).
      SPAvector piece;
      for (size_t i = 0; i + 1 < g.breaks.size(); ++i) {
        const double a = g.breaks[i], h = g.breaks[i + 1] - a;
        for (int k = 0; k < 5; ++k) {
          const double t = a + kGaussX[k] * h;
          piece = piece + (kGaussW[k] * h) * (asVec(g.eval_spline(t)) * g.spline_tangent(t));
        }
      }
      // The curve was sampled in its own direction, so a reversed coedge takes the negative.
      sum = sum + (c->sense() == FORWARD ? 1.0 : -1.0) * piece;
    } else {
      // With P = centre + radius part, the integral splits into centre x (e - s), which has the
      // travel direction in it, and r^2 times the sweep about the arc's normal, which needs the
      // sense as a sign. A whole circle has e = s and leaves 2 pi r^2, twice its area.
      const double sweep = g.endAngle - g.startAngle;
      const SPAvector arc = asVec(g.centre) * (e - s) +
                            (g.radius * g.radius * sweep * (c->sense() == FORWARD ? 1.0 : -1.0)) * g.normal;
      sum = sum + arc;
    }
  }
  return sum;
}

std::vector<const COEDGE*> loopCoedges(const LOOP* l)
{
  // Follows the ring once. A null next ends an open chain, and the limit on the count ends a ring
  // that closes on some other coedge than the first.
  std::vector<const COEDGE*> out;
  const COEDGE* c = l->start();
  while (c) {
    out.push_back(c);
    c = c->next();
    if (c == l->start() || out.size() > 1000000)
      break;
  }
  return out;
}

// Points along an edge from its start, without its end.
void edgePoints(const EDGE* e, double chord, std::vector<position>& out)
{
  // Points come in the edge's own direction whatever coedge asks, and the end is left out so that
  // edges laid end to end do not repeat their joints. Callers that travel an edge backwards
  // reverse the points and deal with the end themselves.
  const edge_curve& g = e->geometry();
  out.push_back(e->start_pos());
  if (g.kind == edge_curve::kLine)
    return;
  if (g.kind == edge_curve::kSpline) {
    // Enough chords per piece that a cubic's sag stays under the chord height.
    const size_t pieces = g.breaks.size() - 1;
    for (size_t i = 0; i < pieces; ++i) {
      const position* b = &g.control[3 * i];
      // The larger second difference of the control points bounds the curve's second derivative by
      // 6 * bend. A chord over 1/n of the piece then sags at most 0.75 * bend / n^2, which solved
      // for n gives the root below. For bend 1 and chord 0.01 that is 8.66, so 9 chords. The limit
      // of 64 wins over the tolerance for very fine requests.
      const double bend = std::max((b[0] - b[1] + (b[2] - b[1])).len(), (b[1] - b[2] + (b[3] - b[2])).len());
      const int n =
        std::max(2, std::min(64, int(std::ceil(std::sqrt(0.75 * bend / std::max(chord, 1e-12))))));
      // In the first piece k = 0 is the edge's start, which is already in the list. In later
      // pieces k = 0 is the joint, which the piece before it left out.
      for (int k = i == 0 ? 1 : 0; k < n; ++k)
        out.push_back(g.eval_spline(g.breaks[i] + (g.breaks[i + 1] - g.breaks[i]) * k / n));
    }
    return;
  }
  const double sweep = g.endAngle - g.startAngle;
  // A chord over an angle a sags r * (1 - cos(a / 2)), solved here for a. With radius 10 and chord
  // 0.1 the step is 2 * acos(0.99) = 0.283, so a circle gets 23 chords. The next line keeps the
  // step at pi/8 or less, giving a circle at least 16 even where the tolerance exceeds the radius.
  double step = 2 * std::acos(std::max(-1.0, 1 - chord / std::max(g.radius, 1e-12)));
  step = std::min(std::max(step, 1e-3), kPi / 8);
  const int n = std::max(1, int(std::ceil(sweep / step)));
  for (int i = 1; i < n; ++i)
    out.push_back(g.eval_arc(g.startAngle + sweep * i / n));
}

// Accepts a face, shell, lump or body and calls visit in chain order; other kinds and null visit
// nothing. The next face is read after visit returns, so a visitor must not unlink or delete the
// face it is given.
template <class Visit>
void forEachFace(ENTITY* e, Visit visit)
{
  if (is_FACE(e)) {
    visit(static_cast<FACE*>(e));
    return;
  }
  auto shellFaces = [&](SHELL* s) {
    for (FACE* f = s->face(); f; f = f->next())
      visit(f);
  };
  if (e && e->identity() == SHELL_TYPE) {
    shellFaces(static_cast<SHELL*>(e));
    return;
  }
  if (e && e->identity() == LUMP_TYPE) {
    for (SHELL* s = static_cast<LUMP*>(e)->shell(); s; s = s->next())
      shellFaces(s);
    return;
  }
  if (!is_BODY(e))
    return;
  for (LUMP* l = static_cast<BODY*>(e)->lump(); l; l = l->next())
    for (SHELL* s = l->shell(); s; s = s->next())
      shellFaces(s);
}

// Every coedge under e, in loop and wire order.
std::vector<COEDGE*> allCoedges(ENTITY* e)
{
  // An edge between two faces appears twice, once for each of its coedges. Callers that want edges
  // once put them through an ENTITY_LIST. Edges and vertices have no coedges under them here and
  // give an empty answer.
  std::vector<COEDGE*> out;
  auto addRing = [&](COEDGE* first) {
    for (COEDGE* c = first; c;) {
      out.push_back(c);
      c = c->next();
      if (c == first)
        break;
    }
  };
  if (is_LOOP(e)) {
    addRing(static_cast<LOOP*>(e)->start());
    return out;
  }
  if (is_COEDGE(e)) {
    out.push_back(static_cast<COEDGE*>(e));
    return out;
  }
  forEachFace(e, [&](FACE* f) {
    for (LOOP* l = f->loop(); l; l = l->next())
      addRing(l->start());
  });
  if (is_BODY(e))
    for (WIRE* w = static_cast<BODY*>(e)->wire(); w; w = w->next())
      addRing(w->coedge());
  return out;
}

// Tells whether corner i can be cut off an anticlockwise polygon: it must be a left turn, and no
// other corner may lie strictly inside the triangle it forms with its neighbours.
bool ear(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<int>& idx, size_t i)
{
  const size_t n = idx.size();
  const int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
  auto cross = [&](int p, int q, int r) {
    return (xs[q] - xs[p]) * (ys[r] - ys[p]) - (ys[q] - ys[p]) * (xs[r] - xs[p]);
  };
  if (cross(a, b, c) <= 1e-14)
    return false;
  for (size_t j = 0; j < n; ++j) {
    // Corners are compared by their vertex index and not by their place in the list, since a
    // bridge to a hole puts the same vertex in the list twice. A corner on the triangle's border
    // does not block the cut.
    const int p = idx[j];
    if (p == a || p == b || p == c)
      continue;
    if (cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0)
      return false;
  }
  return true;
}
} // namespace

namespace
{
// Twice the vector area of a closed polygon.
SPAvector polygonArea2(const std::vector<position>& ring)
{
  // Holds for rings that are not flat as well, where the direction is an average normal. The
  // result does not depend on where the ring starts, and reversing the ring changes its sign.
  SPAvector area;
  for (size_t i = 0; i < ring.size(); ++i)
    area = area + asVec(ring[i]) * asVec(ring[(i + 1) % ring.size()]);
  return area;
}

// Faces between sections of matching loops (outer first, then holes; each section's loops with the
// corner counts of the first's), wound as the first section's outline runs anticlockwise about the
// way to the second: a side face from each pair of corresponding edges, split in two triangles
// where its corners do not share a plane. With caps, the first section closes the body at one end
// and the last at the other; without, the sides make an open sheet. Edges are shared between
// neighbours.
outcome loftRings(const std::vector<std::vector<std::vector<position>>>& sections, bool caps, BODY*& body)
{
  // Vertices are made once for each corner of each section and then referred to by all faces,
  // which is what lets neighbours find their common edge by its pair of vertices.
  acis_builder b;
  std::vector<std::vector<std::vector<VERTEX*>>> verts;
  for (const auto& loops : sections) {
    verts.emplace_back();
    for (const auto& ring : loops) {
      verts.back().emplace_back();
      for (const position& p : ring)
        verts.back().back().push_back(b.vertex(p));
    }
  }
  std::vector<std::vector<std::vector<VERTEX*>>> faceRings;
  // The first section is wound about the way ahead, while its cap looks backwards, so its rings
  // are reversed. The last section already runs anticlockwise about the way out of the body and is
  // used as it is.
  if (caps) {
    std::vector<std::vector<VERTEX*>> bottom;
    for (const auto& ring : verts.front())
      bottom.emplace_back(ring.rbegin(), ring.rend());
    faceRings.push_back(bottom);
    faceRings.push_back(verts.back());
  }
  for (size_t s = 0; s + 1 < verts.size(); ++s)
    for (size_t k = 0; k < verts[s].size(); ++k) {
      const auto& bot = verts[s][k];
      const auto& top = verts[s + 1][k];
      const size_t n = bot.size();
      for (size_t i = 0; i < n; ++i) {
        VERTEX* q[4] = {bot[i], bot[(i + 1) % n], top[(i + 1) % n], top[i]};
        std::vector<position> ring;
        for (VERTEX* v : q)
          ring.push_back(v->geometry());
        // The vector area of a quadrilateral is square to both diagonals, so corners 0 and 2 lie
        // at one height over the plane and corners 1 and 3 at another. Testing corner 3 against
        // corner 0 therefore speaks for corner 1 too. Opposite sides that twist fail this and are
        // split along the diagonal from corner 0 to 2.
        const unit_vector normal(polygonArea2(ring));
        if (std::fabs((ring[3] - ring[0]) % normal) <= kPointTol && std::fabs((ring[2] - ring[0]) % normal) <= kPointTol)
          faceRings.push_back({{q[0], q[1], q[2], q[3]}});
        else
          faceRings.push_back({{q[0], q[1], q[2]}}), faceRings.push_back({{q[0], q[2], q[3]}});
      }
    }
  // Edges are keyed by the direction in which they were first run. The neighbouring face runs the
  // same edge the other way, so looking up {e, s} finds it and adds the reversed partner. This
  // rests on all rings being wound consistently: two faces running an edge the same way would each
  // make their own.
  std::map<std::pair<VERTEX*, VERTEX*>, EDGE*> edges;
  std::map<EDGE*, COEDGE*> first;
  std::vector<FACE*> faces;
  for (const auto& rings : faceRings) {
    std::vector<LOOP*> faceLoops;
    SPAvector faceArea;
    for (const auto& r : rings) {
      std::vector<COEDGE*> cs;
      for (size_t i = 0; i < r.size(); ++i) {
        VERTEX* s = r[i];
        VERTEX* e = r[(i + 1) % r.size()];
        auto it = edges.find({e, s});
        if (it != edges.end()) {
          COEDGE* c = b.coedge(it->second, REVERSED);
          acis_builder::partners(first[it->second], c);
          cs.push_back(c);
        } else {
          EDGE* ed = b.edge(s, e, edge_curve());
          edges[{s, e}] = ed;
          COEDGE* c = b.coedge(ed, FORWARD);
          first[ed] = c;
          cs.push_back(c);
        }
      }
      // The normal comes from the outline alone, the first ring. Holes are wound the other way and
      // would reduce the area without changing its direction.
      if (faceLoops.empty()) {
        std::vector<const COEDGE*> ccs(cs.begin(), cs.end());
        faceArea = loopAreaVector2(ccs);
      }
      faceLoops.push_back(b.loop(cs));
    }
    faces.push_back(b.face(faceLoops, rings[0][0]->geometry(), unit_vector(faceArea)));
  }
  b.shell(faces);
  body = b.release();
  return {};
}

// The checks a section's loops pass: three corners or more each, an outline that encloses an
// area, every corner in the outline's plane. The outline's unit normal is answered.
outcome checkSection(const std::vector<std::vector<position>>& loops, unit_vector& normal)
{
  if (loops.empty())
    return failed(ACIS_BAD_ARGUMENT);
  for (const auto& ring : loops)
    if (ring.size() < 3)
      return failed(ACIS_BAD_ARGUMENT, "a profile loop needs three corners");
  // An area that is NaN is not caught by the comparison below, since comparing NaN answers false.
  // The corner check at the end catches it: a sum of coordinates is finite only if each of them
  // is.
  const SPAvector area = polygonArea2(loops[0]);
  if (area.len() < kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "profile encloses no area");
  normal = unit_vector(area);
  for (const auto& ring : loops)
    for (const position& p : ring)
      if (!std::isfinite(p.x + p.y + p.z) || std::fabs((p - loops[0][0]) % normal) > kPointTol)
        return failed(ACIS_WIRE_NOT_PLANAR);
  return {};
}

// The outline anticlockwise about up, holes clockwise.
void windAbout(std::vector<std::vector<position>>& loops, const SPAvector& up)
{
  // Reverses a ring when its present direction disagrees with its role. A first ring with a
  // negative area about up is turned, and so is a later ring with a positive one. up needs no unit
  // length, as its sign is all that is used.
  for (size_t i = 0; i < loops.size(); ++i)
    if ((polygonArea2(loops[i]) % up > 0) != (i == 0))
      std::reverse(loops[i].begin(), loops[i].end());
}

// The outline and holes swept along path: faces as vertex rings wound anticlockwise seen from
// outside, edges shared between neighbours. Without caps the side faces make an open sheet.
outcome sweepPolygons(std::vector<std::vector<position>> loops, const SPAvector& path, bool caps, BODY*& body)
{
  body = nullptr;
  if (loops.empty() || !std::isfinite(path.len()))
    return failed(ACIS_BAD_ARGUMENT);
  unit_vector normal;
  const outcome checked = checkSection(loops, normal);
  if (!checked.ok())
    return checked;
  // The path may lean to the side; what has to be large enough is its part square to the profile.
  // A path within the plane would give a body without volume.
  if (std::fabs(path % normal) < kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "sweep path lies in the profile's plane");
  windAbout(loops, path);
  // The second section is the first one shifted, so corners correspond by index and every side is
  // a flat parallelogram.
  std::vector<std::vector<position>> top = loops;
  for (auto& ring : top)
    for (position& p : ring)
      p = p + path;
  return loftRings({loops, top}, caps, body);
}
} // namespace

outcome api_make_prism_from_polygon(const std::vector<position>& polygon, double height, BODY*& body)
{
  ACIS_SCRIPTED("api_make_prism_from_polygon");
  body = nullptr;
  if (polygon.size() < 3 || !std::isfinite(height) || std::fabs(height) < kPointTol)
    return failed(ACIS_BAD_ARGUMENT);
  // The polygon's own winding fixes the direction: a positive height goes along its right-hand
  // normal, a negative one against it. Both give outward-facing sides, because sweepPolygons()
  // winds the loops afresh about the path.
  const SPAvector area = polygonArea2(polygon);
  if (area.len() < kPointTol)
    return failed(ACIS_BAD_ARGUMENT);
  return sweepPolygons({polygon}, height * unit_vector(area), true, body);
}

outcome api_sweep_planar_polygons(const std::vector<std::vector<position>>& loops, const SPAvector& path,
                                  bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_sweep_planar_polygons");
  return sweepPolygons(loops, path, solid, body);
}

outcome api_make_cuboid(double width, double depth, double height, BODY*& body)
{
  ACIS_SCRIPTED("api_make_cuboid");
  body = nullptr;
  if (!(width > 0) || !(depth > 0) || !(height > 0) || !std::isfinite(width + depth + height))
    return failed(ACIS_BAD_ARGUMENT);
  // Half sizes, so the box is centred on the origin: width 2, depth 4, height 6 span -1 to 1, -2
  // to 2 and -3 to 3. The base is given anticlockwise from above, so the prism grows upwards from
  // -z.
  const double x = width / 2, y = depth / 2, z = height / 2;
  return api_make_prism_from_polygon({{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}}, height, body);
}

outcome api_curve_line(const position& start, const position& end, EDGE*& edge)
{
  ACIS_SCRIPTED("api_curve_line");
  edge = nullptr;
  if (dist(start, end) < kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "zero-length line");
  acis_builder b;
  EDGE* e = b.edge(b.vertex(start), b.vertex(end), edge_curve());
  // The body is let go on purpose: the edge lives in it, and its owner_body() is the way back.
  // Freeing a single edge therefore means deleting its owner body, as api_offset_planar_wire()
  // does with its temporary edges.
  b.release();
  edge = e;
  return {};
}

outcome api_curve_arc(const position& centre, double radius, double startAngle, double endAngle, EDGE*& edge,
                      const unit_vector& normal, const unit_vector& major)
{
  ACIS_SCRIPTED("api_curve_arc");
  edge = nullptr;
  if (!(radius > kPointTol) || !std::isfinite(startAngle) || !std::isfinite(endAngle) || normal.len() == 0 ||
      major.len() == 0 || std::fabs(normal % major) > 1e-9)
    return failed(ACIS_BAD_ARGUMENT);
  // Raises the end by whole turns until it lies beyond the start. From 0 to -pi/2 becomes 0 to 3
  // pi/2, and equal angles become a whole circle. The curve's range is afterwards positive and at
  // most one turn, as the rest of the code expects.
  while (endAngle <= startAngle)
    endAngle += 2 * kPi;
  if (endAngle - startAngle > 2 * kPi)
    endAngle = startAngle + 2 * kPi;
  edge_curve g;
  g.kind = edge_curve::kArc;
  g.centre = centre, g.radius = radius, g.normal = normal, g.major = major;
  g.startAngle = startAngle, g.endAngle = endAngle;
  acis_builder b;
  // A whole circle starts and ends on one vertex. Two vertices at the same place would leave an
  // edge that is closed in space but open in topology.
  const bool full = std::fabs(endAngle - startAngle - 2 * kPi) < 1e-12;
  VERTEX* s = b.vertex(g.eval_arc(startAngle));
  VERTEX* e = full ? s : b.vertex(g.eval_arc(endAngle));
  EDGE* ed = b.edge(s, e, g);
  b.release();
  edge = ed;
  return {};
}

outcome api_make_ewire(int count, EDGE* edges[], BODY*& wire)
{
  ACIS_SCRIPTED("api_make_ewire");
  wire = nullptr;
  if (count <= 0 || !edges)
    return failed(ACIS_BAD_ARGUMENT);
  for (int i = 0; i < count; ++i)
    if (!edges[i])
      return failed(ACIS_NULL_ENTITY);
  // Orient each edge to follow the one before.
  std::vector<REVBIT> senses(size_t(count), FORWARD);
  // The first edge has nothing before it, so the second decides: it runs forward if its end
  // touches either end of the second. Where both of its ends touch, as with two arcs forming a
  // circle, forward is taken.
  if (count > 1) {
    const EDGE* e0 = edges[0];
    const EDGE* e1 = edges[1];
    const bool endMeets =
      dist(e0->end_pos(), e1->start_pos()) <= kPointTol || dist(e0->end_pos(), e1->end_pos()) <= kPointTol;
    senses[0] = endMeets ? FORWARD : REVERSED;
  }
  // Each further edge must start where the last one ended, in one direction or the other. The
  // edges are not reordered here; a list out of sequence is refused. Sorting loose edges into
  // chains is the work of api_make_ewires().
  for (int i = 1; i < count; ++i) {
    const position prevEnd =
      senses[size_t(i - 1)] == FORWARD ? edges[i - 1]->end_pos() : edges[i - 1]->start_pos();
    if (dist(prevEnd, edges[i]->start_pos()) <= kPointTol)
      senses[size_t(i)] = FORWARD;
    else if (dist(prevEnd, edges[i]->end_pos()) <= kPointTol)
      senses[size_t(i)] = REVERSED;
    else
      return failed(ACIS_EDGES_NOT_CONNECTED);
  }
  auto startOf = [&](int i) {
    return senses[size_t(i)] == FORWARD ? edges[i]->start_pos() : edges[i]->end_pos();
  };
  auto endOf = [&](int i) {
    return senses[size_t(i)] == FORWARD ? edges[i]->end_pos() : edges[i]->start_pos();
  };
  const bool closed = dist(endOf(count - 1), startOf(0)) <= kPointTol;

  // The wire gets vertices and edges of its own, so the edges passed in stay untouched and remain
  // the caller's.
  acis_builder b;
  std::vector<VERTEX*> joints;
  joints.push_back(b.vertex(startOf(0)));
  // There is one joint more than there are edges. In a closed wire the last is the first again,
  // which makes the ring share its vertex; a single closed edge thereby starts and ends on one
  // vertex.
  for (int i = 0; i < count; ++i)
    joints.push_back(closed && i == count - 1 ? joints.front() : b.vertex(endOf(i)));
  std::vector<COEDGE*> cs;
  for (int i = 0; i < count; ++i) {
    VERTEX* s = joints[size_t(i)];
    VERTEX* e = joints[size_t(i + 1)];
    // The copied curve still runs in its own direction, so an edge travelled backwards has its
    // start vertex at the far joint. Swapping the vertices here and marking the coedge reversed
    // keeps the two in agreement.
    EDGE* ed =
      senses[size_t(i)] == FORWARD ? b.edge(s, e, edges[i]->geometry()) : b.edge(e, s, edges[i]->geometry());
    cs.push_back(b.coedge(ed, senses[size_t(i)]));
  }
  b.wire(cs, closed);
  wire = b.release();
  return {};
}

namespace
{
// Solves the cyclic tridiagonal system lo[i] x[i-1] + di[i] x[i] + up[i] x[i+1] = r[i] (indices
// wrapping round), n >= 3, diagonally dominant, by Sherman-Morrison over the Thomas algorithm.
std::vector<double> solveCyclic(const std::vector<double>& lo, std::vector<double> di,
                                const std::vector<double>& up, const std::vector<double>& r)
{
  // The wrap-round entries lo[0] and up[n - 1] keep the matrix from being tridiagonal. They are
  // written as a product of two vectors and subtracted, which changes the first and last diagonal
  // entries; the remaining system is solved for r and for the correction vector u.
  const size_t n = di.size();
  const double gamma = -di[0], alpha = up[n - 1], beta = lo[0];
  di[0] -= gamma, di[n - 1] -= alpha * beta / gamma;
  // Forward elimination, then back substitution, without exchanging rows. That is sound while each
  // diagonal entry outweighs its neighbours, as it does for the spline system below with 2 (a + b)
  // against a + b. The right side is taken by value because it is overwritten.
  auto thomas = [&](std::vector<double> d) {
    std::vector<double> c(n), x(n);
    c[0] = up[0] / di[0], d[0] /= di[0];
    for (size_t i = 1; i < n; ++i) {
      const double m = di[i] - lo[i] * c[i - 1];
      c[i] = up[i] / m, d[i] = (d[i] - lo[i] * d[i - 1]) / m;
    }
    x[n - 1] = d[n - 1];
    for (size_t i = n - 1; i-- > 0;)
      x[i] = d[i] - c[i] * x[i + 1];
    return x;
  };
  std::vector<double> x = thomas(r);
  std::vector<double> u(n, 0.0);
  u[0] = gamma, u[n - 1] = alpha;
  const std::vector<double> z = thomas(u);
  // Combines the two solutions so that the corner entries taken out above are accounted for again.
  const double f = (x[0] + beta * x[n - 1] / gamma) / (1 + z[0] + beta * z[n - 1] / gamma);
  for (size_t i = 0; i < n; ++i)
    x[i] -= f * z[i];
  return x;
}
} // namespace

outcome api_curve_spline2_periodic(int count, const position points[], const double params[], EDGE*& edge)
{
  ACIS_SCRIPTED("api_curve_spline2_periodic");
  edge = nullptr;
  if (count <= 0 || !points)
    return failed(ACIS_BAD_ARGUMENT);
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z) ||
        (params && !std::isfinite(params[i])))
      return failed(ACIS_BAD_ARGUMENT, "spline points and parameters must be finite");
  // A last point that repeats the first is dropped from the points, but its parameter, if given,
  // is kept as the end of the closing piece. Four points of which the last repeats the first leave
  // m = 3, the smallest number accepted.
  const bool closes = count > 1 && dist(points[count - 1], points[0]) <= kPointTol;
  const size_t m = size_t(closes ? count - 1 : count);
  if (m < 3)
    return failed(ACIS_BAD_ARGUMENT, "a closed spline needs at least three points");
  std::vector<position> p(points, points + m);
  std::vector<double> t(m + 1);
  // Without parameters each step is the distance between points. With parameters but no repeated
  // last point, nothing says how long the closing piece is, so that one step takes its distance.
  // Points (0,0), (3,0), (3,4) without parameters give 0, 3, 7 and, closing over 5, 12.
  t[0] = params ? params[0] : 0;
  for (size_t i = 1; i <= m; ++i) {
    if (params && (i < m || closes))
      t[i] = params[i];
    else
      t[i] = t[i - 1] + dist(p[i - 1], p[i % m]);
    if (!(t[i] - t[i - 1] > 1e-12))
      return failed(ACIS_BAD_ARGUMENT, "spline parameters must increase from point to point");
  }
  for (size_t i = 0; i < m; ++i)
    if (dist(p[i], p[(i + 1) % m]) <= kPointTol)
      return failed(ACIS_BAD_ARGUMENT, "spline points must be apart");
  // Tangents d[i] that make the pieces meet with equal second derivatives, round the loop.
  std::vector<double> h(m), lo(m), di(m), up(m);
  for (size_t i = 0; i < m; ++i)
    h[i] = t[i + 1] - t[i];
  std::vector<SPAvector> rhs(m);
  for (size_t i = 0; i < m; ++i) {
    // a is the width of the piece before point i and b that of the piece after it. Equal second
    // derivatives at the point give one row of the system. With a = b = 1 the row reads d[i-1] + 4
    // d[i] + d[i+1] = 3 (p[i+1] - p[i-1]).
    const double a = h[(i + m - 1) % m], b = h[i];
    lo[i] = b, di[i] = 2 * (a + b), up[i] = a;
    rhs[i] = (3 * b / a) * (p[i] - p[(i + m - 1) % m]) + (3 * a / b) * (p[(i + 1) % m] - p[i]);
  }
  std::vector<double> rx(m), ry(m), rz(m);
  for (size_t i = 0; i < m; ++i)
    rx[i] = rhs[i].x, ry[i] = rhs[i].y, rz[i] = rhs[i].z;
  const std::vector<double> dx = solveCyclic(lo, di, up, rx), dy = solveCyclic(lo, di, up, ry),
                            dz = solveCyclic(lo, di, up, rz);
  edge_curve g;
  g.kind = edge_curve::kSpline;
  g.breaks = t;
  // Turns points and tangents into Bezier pieces: the inner control points lie a third of the
  // piece's width along the tangents at its ends. Neighbouring pieces use the same tangent at
  // their joint, so the direction does not break there.
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + 1) % m;
    g.control.push_back(p[i]);
    g.control.push_back(p[i] + (h[i] / 3) * SPAvector(dx[i], dy[i], dz[i]));
    g.control.push_back(p[j] + (-h[i] / 3) * SPAvector(dx[j], dy[j], dz[j]));
  }
  // Closes the list with the same point it began with, not a computed one, so both ends agree to
  // the last bit. The total is 3m + 1 control points for m + 1 breaks.
  g.control.push_back(p[0]);
  acis_builder b;
  VERTEX* v = b.vertex(p[0]);
  EDGE* ed = b.edge(v, v, g);
  b.coedge(ed, FORWARD);
  b.release();
  edge = ed;
  return {};
}

bool is_closed_wire(const BODY* wire)
{
  if (!is_wire_body(wire))
    return false;
  // Walks on until there is no next coedge or the next one is the first. Only the second case is
  // closed; ends that merely touch in space do not count.
  const COEDGE* first = wire->wire()->coedge();
  const COEDGE* c = first;
  while (c->next() && c->next() != first)
    c = c->next();
  return c->next() == first;
}

outcome api_cover_planar_wires(const std::vector<BODY*>& wires, BODY*& sheet)
{
  ACIS_SCRIPTED("api_cover_planar_wires");
  sheet = nullptr;
  if (wires.empty())
    return failed(ACIS_BAD_ARGUMENT);
  for (BODY* w : wires) {
    if (!w)
      return failed(ACIS_NULL_ENTITY);
    if (!is_closed_wire(w))
      return failed(ACIS_WIRE_NOT_CLOSED);
    const std::string fault = occt::loopFault(w);
    if (!fault.empty())
      return failed(ACIS_BAD_ARGUMENT, fault);
  }
  auto ringOf = [](const BODY* w) {
    std::vector<const COEDGE*> out;
    const COEDGE* first = w->wire()->coedge();
    const COEDGE* c = first;
    do {
      out.push_back(c);
      c = c->next();
    } while (c && c != first);
    return out;
  };
  // The first wire is the outline, and its direction of travel decides the sheet's normal.
  // Reversing that wire turns the sheet over.
  const SPAvector outerArea = loopAreaVector2(ringOf(wires[0]));
  if (outerArea.len() < kPointTol)
    return failed(ACIS_WIRE_NOT_PLANAR, "wire encloses no area");
  const unit_vector normal(outerArea);
  const position root = wires[0]->wire()->coedge()->start()->geometry();
  for (BODY* w : wires)
    for (const COEDGE* c : ringOf(w)) {
      const edge_curve& g = c->edge()->geometry();
      // An arc lies in the plane if its own plane is parallel to it and its centre lies in it.
      // Testing the corners alone would let through an arc that bulges out of the plane between
      // them.
      if (std::fabs((c->start()->geometry() - root) % normal) > kPointTol ||
          (g.kind == edge_curve::kArc && (std::fabs(std::fabs(g.normal % normal) - 1) > 1e-9 ||
                                          std::fabs((g.centre - root) % normal) > kPointTol)))
        return failed(ACIS_WIRE_NOT_PLANAR);
      for (const position& p : g.control) // the curve lies in the hull of its control points
        if (std::fabs((p - root) % normal) > kPointTol)
          return failed(ACIS_WIRE_NOT_PLANAR);
    }

  acis_builder b;
  std::vector<LOOP*> loops;
  for (size_t wi = 0; wi < wires.size(); ++wi) {
    std::vector<const COEDGE*> ring = ringOf(wires[wi]);
    // The outer loop anticlockwise about the normal, holes clockwise.
    const bool flip = wi == 0 ? false : loopAreaVector2(ring) % normal > 0;
    // The first wire is not flipped, as the normal was taken from it. Turning a hole takes two
    // steps that belong together: the order of the coedges is reversed here and the sense of each
    // is switched further down.
    if (flip)
      std::reverse(ring.begin(), ring.end());
    // Maps the wire's vertices to new ones so that edges which shared a vertex share it again. The
    // wires themselves are left as they are and still belong to the caller.
    std::map<const VERTEX*, VERTEX*> copies;
    auto copyOf = [&](const VERTEX* v) {
      auto it = copies.find(v);
      if (it != copies.end())
        return it->second;
      return copies[v] = b.vertex(v->geometry());
    };
    std::vector<COEDGE*> cs;
    for (const COEDGE* c : ring) {
      const EDGE* e = c->edge();
      EDGE* ed = b.edge(copyOf(e->start()), copyOf(e->end()), e->geometry());
      const REVBIT sense = flip ? (c->sense() == FORWARD ? REVERSED : FORWARD) : c->sense();
      cs.push_back(b.coedge(ed, sense));
    }
    loops.push_back(b.loop(cs));
  }
  b.shell({b.face(loops, root, normal)});
  sheet = b.release();
  return {};
}

outcome api_del_entity(ENTITY* body)
{
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  if (!is_BODY(body))
    return failed(ACIS_BAD_ARGUMENT, "only whole bodies can be deleted");
  // Deleting the body frees its entities with it; pointers to them and to the body are void
  // afterwards.
  delete static_cast<BODY*>(body);
  return {};
}

outcome api_del_entity_list(ENTITY_LIST& list)
{
  // The owners are collected, each once, before anything is deleted, because asking an entity for
  // its body after that body is gone would read freed memory. One face in the list is enough for
  // its whole body to go. The list is emptied as its pointers are about to expire.
  std::vector<BODY*> bodies;
  for (int i = 0; i < list.count(); ++i)
    if (list[i] && std::find(bodies.begin(), bodies.end(), list[i]->owner_body()) == bodies.end())
      bodies.push_back(list[i]->owner_body());
  list.clear();
  for (BODY* b : bodies)
    delete b;
  return {};
}

namespace
{
// The frame shared by the api_get_ calls: scripted failure, null check, then the walk. Results are
// added to the list passed in, which is not cleared, so several calls can gather into one list.
template <class Collect>
outcome collect(const char* api, ENTITY* e, Collect c)
{
  outcome scripted;
  if (takeScripted(api, scripted))
    return scripted;
  if (!e)
    return failed(ACIS_NULL_ENTITY);
  c();
  return {};
}
} // namespace

outcome api_get_lumps(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_lumps", e, [&] {
    if (is_BODY(e))
      for (LUMP* l = static_cast<BODY*>(e)->lump(); l; l = l->next())
        out.add(l);
  });
}

outcome api_get_shells(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_shells", e, [&] {
    if (is_BODY(e))
      for (LUMP* l = static_cast<BODY*>(e)->lump(); l; l = l->next())
        for (SHELL* s = l->shell(); s; s = s->next())
          out.add(s);
  });
}

outcome api_get_faces(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_faces", e, [&] { forEachFace(e, [&](FACE* f) { out.add(f); }); });
}

outcome api_get_loops(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_loops", e, [&] {
    forEachFace(e, [&](FACE* f) {
      for (LOOP* l = f->loop(); l; l = l->next())
        out.add(l);
    });
  });
}

outcome api_get_coedges(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_coedges", e, [&] {
    for (COEDGE* c : allCoedges(e))
      out.add(c);
  });
}

// Accepts an edge itself as well as what contains coedges. The list drops repeats, so an edge
// between two faces comes out once, in the order in which loops first meet it.
outcome api_get_edges(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_edges", e, [&] {
    if (is_EDGE(e)) {
      out.add(e);
      return;
    }
    for (COEDGE* c : allCoedges(e))
      out.add(c->edge());
  });
}

outcome api_get_vertices(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_vertices", e, [&] {
    if (is_VERTEX(e)) {
      out.add(e);
      return;
    }
    // Vertices are taken from both ends of the edges. A closed edge offers the same vertex twice,
    // and the list keeps one.
    std::vector<EDGE*> edges;
    if (is_EDGE(e))
      edges.push_back(static_cast<EDGE*>(e));
    for (COEDGE* c : allCoedges(e))
      edges.push_back(c->edge());
    for (EDGE* ed : edges)
      out.add(ed->start()), out.add(ed->end());
  });
}

namespace
{
void cylinderSpan(const FACE* f, double& low, double& high);
double radiusAt(const FACE* f, double along);
} // namespace

outcome api_get_entity_box(const ENTITY_LIST& list, SPAbox& box)
{
  ACIS_SCRIPTED("api_get_entity_box");
  box = SPAbox();
  for (int i = 0; i < list.count(); ++i) {
    // The box is built from edges, with flat faces lying within the hull of theirs. Straight edges
    // need their ends, arcs their extremes as well, and splines are sampled, so a spline's bounds
    // are close and not exact.
    ENTITY_LIST edges;
    api_get_edges(list[i], edges);
    if (is_VERTEX(list[i]))
      box.add(static_cast<VERTEX*>(list[i])->geometry());
    for (int k = 0; k < edges.count(); ++k) {
      auto* ed = static_cast<EDGE*>(edges[k]);
      box.add(ed->start_pos());
      box.add(ed->end_pos());
      const edge_curve& g = ed->geometry();
      if (g.kind == edge_curve::kSpline) {
        std::vector<position> pts;
        edgePoints(ed, 1e-6, pts);
        for (const position& p : pts)
          box.add(p);
      }
      if (g.kind == edge_curve::kArc) {
        // The arc's extremes along each axis lie where its tangent is square to the axis.
        const SPAvector minor = g.normal * g.major;
        const double mj[3] = {g.major.x, g.major.y, g.major.z};
        const double mn[3] = {minor.x, minor.y, minor.z};
        for (int axis = 0; axis < 3; ++axis) {
          // Along one axis the arc's coordinate is cos(t) * major + sin(t) * minor, which is
          // extreme at atan2(minor, major) and half a turn on. The other values are the same two
          // places one turn up or down, since the arc's range need not lie within -pi to pi. For a
          // quarter arc from 0 to pi/2 in XY, y peaks at pi/2.
          const double t0 = std::atan2(mn[axis], mj[axis]);
          for (double t : {t0, t0 + kPi, t0 - kPi, t0 + 2 * kPi, t0 - 2 * kPi, t0 + 3 * kPi})
            if (t >= g.startAngle && t <= g.endAngle)
              box.add(g.eval_arc(t));
        }
      }
    }
  }
  // A cone's edges bound it but for its apex.
  for (int i = 0; i < list.count(); ++i)
    if (list[i] && (is_BODY(list[i]) || is_FACE(list[i]) || list[i]->identity() == LUMP_TYPE ||
                    list[i]->identity() == SHELL_TYPE))
      forEachFace(list[i], [&](FACE* f) {
        if (!f->is_conical())
          return;
        double low, high;
        cylinderSpan(f, low, high);
        // An end of the span where the radius has vanished is the apex, a point on the axis that
        // no edge passes through. Ends with a radius are bounded by their circles or arcs already.
        for (double at : {low, high})
          if (radiusAt(f, at) <= kPointTol)
            box.add(f->root() + at * f->normal());
      });
  if (box.empty())
    return failed(ACIS_NULL_ENTITY, "nothing to bound");
  return {};
}

namespace
{
// The axial span of a round face: where its circles, arcs and corners lie along the axis from its
// root; a cone closing to its apex reaches it.
void cylinderSpan(const FACE* f, double& low, double& high)
{
  // The bounds start inverted, so the first coedge sets both. A face without coedges would leave
  // them inverted and infinite.
  low = HUGE_VAL, high = -HUGE_VAL;
  for (const LOOP* l = f->loop(); l; l = l->next())
    for (const COEDGE* c : loopCoedges(l)) {
      // One point for each coedge is enough: circles and arcs of such a face lie square to the
      // axis at one height, and a straight side's other end is the start of its neighbour.
      const double a = (c->start()->geometry() - f->root()) % f->normal();
      low = std::min(low, a), high = std::max(high, a);
    }
  // A whole cone has one circle and so a span of nothing. Its other limit is where the radius
  // reaches zero: radius 2 and slope -0.5 give -2 / -0.5 = 4 along the axis.
  if (f->is_conical() && high - low <= kPointTol) {
    const double apex = -f->cylinder_radius() / f->cone_slope();
    low = std::min(low, apex), high = std::max(high, apex);
  }
}

// Becomes negative beyond the apex, which cylinderHits() uses to recognise the other half of the
// double cone.
double radiusAt(const FACE* f, double along) { return f->cylinder_radius() + f->cone_slope() * along; }

// The angle of p about a round face's axis, anticlockwise from its major direction: from its
// start angle on for part of a turn (a point just before the start stays near it).
double roundAngle(const FACE* f, const position& p)
{
  const SPAvector w = p - f->root();
  const SPAvector minor = f->normal() * f->round_major();
  double a = std::atan2(w % minor, w % f->round_major());
  const double a0 = f->round_start_angle();
  // Brings the angle into one turn beginning just before the start angle. fmod is applied twice
  // because its result has the sign of its argument. With a start of pi/2, a raw angle of -pi
  // comes out as pi. The shift of 1e-9 keeps a point a hair before the start there instead of
  // sending it a full turn ahead.
  a = a0 + std::fmod(std::fmod(a - a0 + 1e-9, 2 * kPi) + 2 * kPi, 2 * kPi) - 1e-9;
  return a;
}

// Where p stands against a round face's angles: -1 outside, 0 on a bounding angle, 1 within.
int withinAngles(const FACE* f, const position& p, double radius)
{
  if (f->full_turn())
    return 1;
  // A distance tolerance becomes an angle when divided by the radius. Towards a cone's apex the
  // radius goes to zero, and the lower limit keeps the tolerance at one radian or less.
  const double a = roundAngle(f, p), tol = kPointTol / std::max(radius, kPointTol);
  const double a0 = f->round_start_angle(), a1 = f->round_end_angle();
  if (std::fabs(a - a0) <= tol || std::fabs(a - a1) <= tol || std::fabs(a - 2 * kPi - a0) <= tol)
    return 0;
  return a > a0 && a < a1 ? 1 : -1;
}

// Where the line p + t d meets the side of a round face (its bounding circles and angles are not
// in it); grazed when the line touches it or meets its boundary.
void cylinderHits(const FACE* f, const position& p, const SPAvector& d, std::vector<double>& ts, bool& grazed)
{
  const unit_vector& ax = f->normal();
  const SPAvector w = p - f->root();
  const double s = f->cone_slope(), wa = w % ax, da = d % ax;
  const SPAvector dp = d + (-da) * ax, wp = w + (-wa) * ax;
  const double r0 = radiusAt(f, wa);
  // |wp + t dp| = r0 + s da t, squared.
  const double a = dp % dp - s * s * da * da, b = 2 * (wp % dp - s * r0 * da), c = wp % wp - r0 * r0;
  // The size a would have without cancellation. It makes the test for a vanishing a independent of
  // the length of d.
  const double scale = dp % dp + s * s * da * da;
  std::vector<double> roots;
  // The squared terms cancel when the line runs parallel to the axis of a cylinder or to a
  // straight line on a cone's side. What is left is linear and gives one meeting at most.
  if (std::fabs(a) <= 1e-12 * std::max(scale, 1e-300)) {
    if (std::fabs(b) < 1e-18)
      return; // along the axis of a cylinder, or along a cone's side
    roots.push_back(-c / b);
  } else {
    const double disc = b * b - 4 * a * c;
    if (disc < -1e-12 * std::fabs(a))
      return;
    if (disc <= 1e-12 * std::fabs(a)) {
      grazed = true;
      return;
    }
    roots = {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)};
  }
  double low, high;
  cylinderSpan(f, low, high);
  for (const double t : roots) {
    const double along = (w + t * d) % ax, radius = radiusAt(f, along);
    // Squaring the equation also admits points where the radius is negative, which lie on the
    // mirror cone past the apex.
    if (radius < -kPointTol)
      continue; // the cone's other half
    const int angles = withinAngles(f, p + t * d, radius);
    if (angles < 0 || along < low - kPointTol || along > high + kPointTol)
      continue;
    // A meeting on the rim or on a bounding angle is reported as grazed and not as a hit, because
    // the neighbouring face may claim the same point and a count of crossings would be off by one.
    if (angles == 0 || std::fabs(along - low) <= kPointTol || std::fabs(along - high) <= kPointTol)
      grazed = true;
    else
      ts.push_back(t);
  }
}

point_face_containment pointOnCylinder(const position& p, const FACE* f)
{
  const SPAvector q = p - f->root();
  const double along = q % f->normal();
  const SPAvector radial = q + (-along) * f->normal();
  const double s = f->cone_slope(), radius = radiusAt(f, along);
  // The gap measured square to the axis overstates the distance to a sloping side by the factor
  // sqrt(1 + s^2). At slope 1 a radial gap of 1.4e-5 is a true distance of about 1e-5. Points off
  // the surface answer unknown, unlike points on it but past its limits.
  if (std::fabs(radial.len() - radius) / std::sqrt(1 + s * s) > kPointTol)
    return point_unknown_face;
  double low, high;
  cylinderSpan(f, low, high);
  if (along < low - kPointTol || along > high + kPointTol)
    return point_outside_face;
  const int angles = withinAngles(f, p, radius);
  if (angles < 0)
    return point_outside_face;
  if (angles == 0 || std::fabs(along - low) <= kPointTol || std::fabs(along - high) <= kPointTol)
    return point_boundary_face;
  return point_inside_face;
}

// The integral of the radius over a round face's span, and the angle it turns through.
void roundMeasures(const FACE* f, double& radiusIntegral, double& turn)
{
  double low, high;
  cylinderSpan(f, low, high);
  // The radius is r0 + s t, whose integral from low to high is written out here. For a cylinder of
  // radius 2 and height 3 it is 6.
  radiusIntegral = f->cylinder_radius() * (high - low) + f->cone_slope() * (high * high - low * low) / 2;
  turn = f->round_end_angle() - f->round_start_angle();
}
} // namespace

static outcome ownArea(ENTITY* e, double& area, double& estRelAccy)
{
  area = 0, estRelAccy = 0;
  if (!e)
    return failed(ACIS_NULL_ENTITY);
  if (!is_FACE(e) && !is_BODY(e))
    return failed(ACIS_BAD_ARGUMENT, "area needs a face or a body");
  forEachFace(e, [&](FACE* f) {
    if (roundFace(f)) {
      double radii, turn;
      roundMeasures(f, radii, turn);
      // The slanted length exceeds the axial one by sqrt(1 + s^2). A cylinder of radius 2 and
      // height 3 gives 2 pi * 1 * 6 = 12 pi.
      area += turn * std::sqrt(1 + f->cone_slope() * f->cone_slope()) * radii;
      return;
    }
    double a = 0;
    // Holes run the other way about the normal, so their areas come out negative and subtract
    // themselves. The absolute value is taken after the sum, not loop by loop.
    for (LOOP* l = f->loop(); l; l = l->next())
      a += 0.5 * (loopAreaVector2(loopCoedges(l)) % f->normal());
    area += std::fabs(a) * (f->double_sided() ? 2 : 1);
  });
  return {};
}

outcome api_make_cylinder(const position& base, const SPAvector& axis, double radius, BODY*& body)
{
  ACIS_SCRIPTED("api_make_cylinder");
  body = nullptr;
  if (!(radius > kPointTol) || !std::isfinite(radius) || !std::isfinite(axis.len()) || axis.len() < kPointTol)
    return failed(ACIS_BAD_ARGUMENT);
  const unit_vector up(axis);
  const unit_vector major(std::fabs(up.x) < 0.9 ? SPAvector(1, 0, 0) * up : SPAvector(0, 1, 0) * up);
  acis_builder b;
  edge_curve circle;
  circle.kind = edge_curve::kArc;
  circle.centre = base, circle.radius = radius, circle.normal = up, circle.major = major;
  circle.startAngle = 0, circle.endAngle = 2 * kPi;
  VERTEX* vb = b.vertex(base + radius * major);
  EDGE* eb = b.edge(vb, vb, circle);
  circle.centre = base + axis;
  VERTEX* vt = b.vertex(circle.centre + radius * major);
  EDGE* et = b.edge(vt, vt, circle);
  // Each circle anticlockwise about its end face's outward normal, the other way on the side.
  COEDGE* bottomCap = b.coedge(eb, REVERSED);
  // The top cap looks along the axis, so it takes the circle forward; the bottom cap looks the
  // other way and takes it reversed. The side uses each circle in the opposite sense, which makes
  // the pairs below valid partners and the body a solid.
  COEDGE* topCap = b.coedge(et, FORWARD);
  COEDGE* sideBottom = b.coedge(eb, FORWARD);
  COEDGE* sideTop = b.coedge(et, REVERSED);
  acis_builder::partners(bottomCap, sideBottom), acis_builder::partners(topCap, sideTop);
  FACE* bottom = b.face({b.loop({bottomCap})}, base, unit_vector(-1.0 * up));
  FACE* top = b.face({b.loop({topCap})}, base + axis, up);
  // The side has two loops of one circle each and no seam edge. Code that handles round faces
  // relies on whole turns having no straight edges.
  FACE* side = b.cylinder({b.loop({sideBottom}), b.loop({sideTop})}, base, up, radius);
  b.shell({bottom, top, side});
  body = b.release();
  return {};
}

static outcome ownFacets(ENTITY* e, const facet_options& options, INDEXED_MESH& mesh)
{
  mesh = INDEXED_MESH();
  if (!e)
    return failed(ACIS_NULL_ENTITY);
  if (!(options.surfaceTolerance > 0))
    return failed(ACIS_BAD_ARGUMENT, "facet tolerance must be positive");
  // Both maps live for the whole call, so faces that share a vertex or an edge refer to the same
  // mesh points. The triangles of neighbouring faces then meet without gaps.
  std::unordered_map<const VERTEX*, int> vertexIndex;
  std::unordered_map<const EDGE*, std::vector<int>> edgeInner; // arc points in forward order
  auto indexOf = [&](const VERTEX* v) {
    auto it = vertexIndex.find(v);
    if (it != vertexIndex.end())
      return it->second;
    mesh.vertices.push_back(v->geometry());
    return vertexIndex[v] = int(mesh.vertices.size() - 1);
  };
  outcome result;
  forEachFace(e, [&](FACE* f) {
    if (!result.ok())
      return;
    // Sampled once per edge from its start, so the faces on both sides share the points.
    auto innerOf = [&](const EDGE* edge) {
      auto it = edgeInner.find(edge);
      if (it == edgeInner.end()) {
        std::vector<position> pts;
        edgePoints(edge, options.surfaceTolerance, pts);
        std::vector<int> inner;
        for (size_t k = 1; k < pts.size(); ++k) {
          mesh.vertices.push_back(pts[k]);
          inner.push_back(int(mesh.vertices.size() - 1));
        }
        it = edgeInner.emplace(edge, inner).first;
      }
      return it->second;
    };
    auto ringOf = [&](LOOP* loop) {
      // The start of each coedge followed by the inner points of its edge. The points are stored
      // in the edge's own direction, so a reversed coedge turns its own copy of them and leaves
      // the stored list alone.
      std::vector<int> ring;
      for (const COEDGE* c : loopCoedges(loop)) {
        ring.push_back(indexOf(c->start()));
        if (c->edge()->geometry().kind == edge_curve::kLine)
          continue;
        std::vector<int> inner = innerOf(c->edge());
        if (c->sense() == REVERSED)
          std::reverse(inner.begin(), inner.end());
        ring.insert(ring.end(), inner.begin(), inner.end());
      }
      return ring;
    };
    if (roundFace(f)) {
      // A band between the face's low and high rows (its circles or arcs as their edges are
      // sampled, a cone's apex a single point), zipped in order of angle; its sides are the
      // straight seams of a part turn.
      double low, high;
      cylinderSpan(f, low, high);
      // For the low and the high end, the points as pairs of angle and mesh index. Straight seams
      // contribute no row points; their ends are kept aside in corners in case a row has nothing
      // else.
      std::vector<std::pair<double, int>> rows[2];
      std::vector<int> corners[2];
      for (LOOP* l = f->loop(); l; l = l->next())
        for (const COEDGE* c : loopCoedges(l)) {
          const EDGE* edge = c->edge();
          const double at = (c->start()->geometry() - f->root()) % f->normal();
          // The loops do not say which end they bound, so each edge is given to the end its start
          // lies nearer to.
          const int row = std::fabs(at - low) <= std::fabs(at - high) ? 0 : 1;
          if (edge->geometry().kind != edge_curve::kArc) {
            corners[row].push_back(indexOf(c->start()));
            continue;
          }
          std::vector<int> pts = {indexOf(edge->start())};
          const std::vector<int> inner = innerOf(edge);
          pts.insert(pts.end(), inner.begin(), inner.end());
          if (!edge->closed())
            pts.push_back(indexOf(edge->end()));
          for (int k : pts)
            rows[row].emplace_back(roundAngle(f, mesh.vertices[size_t(k)]), k);
        }
      for (int row = 0; row < 2; ++row) {
        if (rows[row].empty() && !corners[row].empty())
          rows[row].emplace_back(0.0, corners[row].front()); // the apex of a part turn
        // A whole cone has one circle and no vertex at its tip, so the tip gets a mesh point of
        // its own at the end of the span that has no edge.
        if (rows[row].empty() && f->is_conical()) {
          // The apex of a whole cone, a point of its own.
          mesh.vertices.push_back(f->root() + (row ? high : low) * f->normal());
          rows[row].emplace_back(0.0, int(mesh.vertices.size() - 1));
        }
        if (rows[row].empty()) {
          result = failed(ACIS_NOT_SUPPORTED, "a round face without its bounding circles");
          return;
        }
        auto& r = rows[row];
        // Both rows are measured from the same starting angle, the first point of the low row, so
        // that they can be zipped together. The first point is then repeated one turn on to close
        // the band. A row of one point is an apex and stays single: the triangles fan out from it.
        if (f->full_turn() && r.size() > 1) {
          // Round from the first point of the low row, closing where it started.
          const double from = rows[0].front().first;
          for (auto& a : r)
            a.first = from + std::fmod(std::fmod(a.first - from, 2 * kPi) + 2 * kPi, 2 * kPi);
          std::stable_sort(r.begin(), r.end());
          // Arcs that share an end contribute the same vertex twice at nearly the same angle.
          // Comparing mesh indices drops the repeat, which would make a triangle without area.
          r.erase(std::unique(r.begin(), r.end(), [](auto& x, auto& y) { return x.second == y.second; }), r.end());
          r.emplace_back(r.front().first + 2 * kPi, r.front().second);
        } else {
          std::stable_sort(r.begin(), r.end());
          r.erase(std::unique(r.begin(), r.end(), [](auto& x, auto& y) { return x.second == y.second; }), r.end());
        }
      }
      const auto& lo = rows[0];
      const auto& hi = rows[1];
      // Walks up both rows and advances the one whose next point has the smaller angle, making one
      // triangle a step. With 5 points below and 3 above there are 4 + 2 = 6 triangles; with an
      // apex above, one for each step below.
      size_t i = 0, j = 0;
      while (i + 1 < lo.size() || j + 1 < hi.size()) {
        if (j + 1 == hi.size() || (i + 1 < lo.size() && lo[i + 1].first <= hi[j + 1].first)) {
          mesh.triangles.insert(mesh.triangles.end(), {lo[i].second, lo[i + 1].second, hi[j].second});
          ++i;
        } else {
          mesh.triangles.insert(mesh.triangles.end(), {lo[i].second, hi[j + 1].second, hi[j].second});
          ++j;
        }
      }
      // Wound outward: away from the axis, towards it for a hole's wall.
      const unit_vector& ax = f->normal();
      const double sign = f->cylinder_hole() ? -1.0 : 1.0;
      // The band added (lo - 1) + (hi - 1) triangles at the end of the list, so counting back from
      // its end finds where they begin. Triangles of earlier faces are not touched.
      for (size_t t = mesh.triangles.size() - 3 * (lo.size() + hi.size() - 2); t < mesh.triangles.size(); t += 3) {
        const position& a = mesh.vertices[size_t(mesh.triangles[t])];
        const position& b2 = mesh.vertices[size_t(mesh.triangles[t + 1])];
        const position& c2 = mesh.vertices[size_t(mesh.triangles[t + 2])];
        const SPAvector q = (1.0 / 3) * (asVec(a) + asVec(b2) + asVec(c2)) + (-1.0) * asVec(f->root());
        // The outward direction at the triangle's middle: away from the axis and tilted by the
        // slope, so that it is square to the cone's side. A triangle that looks against it has two
        // corners exchanged.
        const SPAvector out = sign * (unit_vector(q + (-(q % ax)) * ax) + (-f->cone_slope()) * ax);
        if (((b2 - a) * (c2 - a)) % out < 0)
          std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
      }
      return;
    }
    std::vector<int> ring = ringOf(f->loop());
    std::vector<std::vector<int>> holes;
    for (LOOP* l = f->loop()->next(); l; l = l->next())
      holes.push_back(ringOf(l));
    // Ear clipping in the face's plane.
    const unit_vector n = f->normal();
    const unit_vector u(std::fabs(n.x) < 0.9 ? SPAvector(1, 0, 0) * n : SPAvector(0, 1, 0) * n);
    const SPAvector v = n * u;
    // Projected for the whole mesh, so the mesh's indices can be used directly. This has to follow
    // the calls that sample the loops, because they add points and the arrays would otherwise be
    // too short. With v = n x u, an outline anticlockwise about n stays so in these coordinates.
    std::vector<double> xs(mesh.vertices.size()), ys(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
      xs[i] = asVec(mesh.vertices[i]) % u, ys[i] = asVec(mesh.vertices[i]) % v;
    // Each hole joins the outline by a bridge from its rightmost point to an outline point the
    // bridge crosses nothing on the way to, rightmost holes first.
    std::sort(holes.begin(), holes.end(), [&](const std::vector<int>& h1, const std::vector<int>& h2) {
      auto maxX = [&](const std::vector<int>& h) {
        double m = -HUGE_VAL;
        for (int i : h)
          m = std::max(m, xs[size_t(i)]);
        return m;
      };
      return maxX(h1) > maxX(h2);
    });
    // Tells whether the segment from p to q properly crosses an edge of the ring. Edges that end
    // in p or q are passed over by index, since they touch the segment at its own ends.
    auto crosses = [&](int p, int q, const std::vector<int>& r) {
      auto side = [&](int a, int b, int c) {
        return (xs[size_t(b)] - xs[size_t(a)]) * (ys[size_t(c)] - ys[size_t(a)]) -
               (ys[size_t(b)] - ys[size_t(a)]) * (xs[size_t(c)] - xs[size_t(a)]);
      };
      for (size_t i = 0; i < r.size(); ++i) {
        const int a = r[i], b = r[(i + 1) % r.size()];
        if (a == p || a == q || b == p || b == q)
          continue;
        if ((side(p, q, a) > 0) != (side(p, q, b) > 0) && (side(a, b, p) > 0) != (side(a, b, q) > 0))
          return true;
      }
      return false;
    };
    for (size_t hi = 0; hi < holes.size() && result.ok(); ++hi) {
      const std::vector<int>& hole = holes[hi];
      size_t h = 0;
      for (size_t i = 1; i < hole.size(); ++i)
        if (xs[size_t(hole[i])] > xs[size_t(hole[h])])
          h = i;
      // Outline points are tried from the nearest on, because a short bridge is the least likely
      // to be blocked.
      std::vector<size_t> order(ring.size());
      for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
      auto d2 = [&](size_t i) {
        const double dx = xs[size_t(ring[i])] - xs[size_t(hole[h])],
                     dy = ys[size_t(ring[i])] - ys[size_t(hole[h])];
        return dx * dx + dy * dy;
      };
      std::sort(order.begin(), order.end(), [&](size_t a2, size_t b2) { return d2(a2) < d2(b2); });
      bool joined = false;
      for (size_t o : order) {
        // The bridge must clear the outline, the hole itself and the holes still to come. Holes
        // joined earlier have become part of the ring and are covered by the first test.
        bool blocked = crosses(hole[h], ring[o], ring);
        for (size_t k = hi; k < holes.size() && !blocked; ++k)
          blocked = crosses(hole[h], ring[o], holes[k]);
        if (blocked)
          continue;
        // The outline up to the chosen point, once round the hole and back to its first point,
        // then the outline again from the chosen point. Two points appear twice: an outline of 4
        // and a hole of 4 make a ring of 10. The bridge is run both ways and encloses nothing.
        std::vector<int> spliced(ring.begin(), ring.begin() + long(o) + 1);
        for (size_t k = 0; k <= hole.size(); ++k)
          spliced.push_back(hole[(h + k) % hole.size()]);
        spliced.insert(spliced.end(), ring.begin() + long(o), ring.end());
        ring.swap(spliced);
        joined = true;
        break;
      }
      if (!joined)
        result = failed(ACIS_NOT_SUPPORTED, "a hole of the face could not be joined to its outline");
    }
    if (!result.ok())
      return;
    std::vector<int> idx = ring;
    // Each pass takes one point away.
    while (idx.size() > 3) {
      // Set when the pass removed a point, by cutting an ear or by dropping a flat corner. Without
      // progress the loop ends with more than three points left, and the face is reported as not
      // triangulated instead of running for ever.
      bool cut = false;
      for (size_t i = 0; i < idx.size(); ++i)
        if (ear(xs, ys, idx, i)) {
          const size_t k = idx.size();
          mesh.triangles.insert(mesh.triangles.end(), {idx[(i + k - 1) % k], idx[i], idx[(i + 1) % k]});
          idx.erase(idx.begin() + long(i));
          cut = true;
          break;
        }
      // A point on a straight run (or where a hole's bridge turns back) bounds no area: dropped.
      for (size_t i = 0; i < idx.size() && !cut; ++i) {
        const size_t k = idx.size();
        const int a = idx[(i + k - 1) % k], b = idx[i], c = idx[(i + 1) % k];
        const double cr = (xs[size_t(b)] - xs[size_t(a)]) * (ys[size_t(c)] - ys[size_t(a)]) -
                          (ys[size_t(b)] - ys[size_t(a)]) * (xs[size_t(c)] - xs[size_t(a)]);
        if (std::fabs(cr) <= 1e-12 || a == c) {
          idx.erase(idx.begin() + long(i));
          cut = true;
        }
      }
      if (!cut)
        break;
    }
    // The last three points form the final triangle without another test. Other remainders mean
    // that the clipping got stuck.
    if (idx.size() == 3)
      mesh.triangles.insert(mesh.triangles.end(), idx.begin(), idx.end());
    else
      result = failed(ACIS_NOT_SUPPORTED, "face outline could not be triangulated");
  });
  return result;
}

outcome api_body_mass_props(BODY* body, double& volume, position& centroid)
{
  mass_props props;
  const outcome o = api_body_mass_props(body, props);
  volume = props.volume, centroid = props.centroid;
  return o;
}

static outcome ownMassProps(BODY* body, mass_props& props)
{
  props = mass_props();
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  if (!body->lump() || is_sheet_body(body))
    return {}; // wires and sheets hold no volume
  INDEXED_MESH mesh;
  facet_options fine;
  fine.surfaceTolerance = 1e-4;
  outcome o = api_facet_entity(body, fine, mesh);
  if (!o.ok())
    return o;
  double faceted = 0;
  SPAvector moment;
  for (int t = 0; t < mesh.triangle_count(); ++t) {
    const SPAvector a = asVec(mesh.vertices[size_t(mesh.triangles[size_t(3 * t)])]);
    const SPAvector b = asVec(mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 1)])]);
    const SPAvector c = asVec(mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 2)])]);
    // The signed volume of the tetrahedron from the origin to the triangle. Triangles facing the
    // origin count negative, so the parts outside the body cancel and the origin may lie anywhere.
    // This needs every triangle wound outward, as ownFacets() delivers them.
    const double v = (a % (b * c)) / 6;
    faceted += v;
    moment = moment + (v / 4) * (a + b + c);
    // The tetrahedron of the origin and the triangle: its second moments.
    const double p[3][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
    const double sum[3] = {a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double own = 0;
        for (int k = 0; k < 3; ++k)
          own += p[k][i] * p[k][j];
        // For a tetrahedron with one corner at the origin, the integral of x_i x_j is v / 20 times
        // the sum over the corners of their products plus the product of the corner sums. The
        // origin adds nothing to either.
        props.moments[i][j] += v / 20 * (own + sum[i] * sum[j]);
      }
  }
  // The faceted moment is divided by the faceted volume, not by the exact one below, so that the
  // error of the chords cancels in part.
  if (std::fabs(faceted) > 0)
    props.centroid = position() + (1 / faceted) * moment;
  // The exact volume by the divergence theorem: a third of the integral of r.n over the faces.
  // Planar faces give their plane's distance times their area (holes count against it), a
  // round side, with n dA = r(t) (radial - slope axis) dt da: r0 times the integral of r(t) da dt
  // about its root, and the root's distance along the integral of n dA (nothing for a whole turn),
  // outward or, for a hole's wall, inward.
  double exact = 0;
  // Cleared when a flat face has a spline edge; the volume then falls back on the faceted sum.
  bool known = true;
  forEachFace(body, [&](FACE* f) {
    if (roundFace(f)) {
      double radii, turn;
      roundMeasures(f, radii, turn);
      const SPAvector root = asVec(f->root());
      const SPAvector minor = f->normal() * f->round_major();
      const double a0 = f->round_start_angle(), a1 = f->round_end_angle();
      const SPAvector radialSum = f->full_turn() ? SPAvector()
                                                 : (std::sin(a1) - std::sin(a0)) * f->round_major() +
                                                     (std::cos(a0) - std::cos(a1)) * minor;
      // A cylinder of radius r and height h standing on the origin gives r * 2 pi * r h = 2 pi r^2
      // h here. Its top adds h * pi r^2 and its base nothing, together 3 pi r^2 h, and a third of
      // that is the volume.
      const double flux = f->cylinder_radius() * turn * radii + radii * (root % radialSum) -
                          f->cone_slope() * turn * radii * (root % f->normal());
      exact += (f->cylinder_hole() ? -1 : 1) * flux;
      return;
    }
    double a = 0;
    for (LOOP* l = f->loop(); l; l = l->next()) {
      for (const COEDGE* c : loopCoedges(l))
        known = known && c->edge()->geometry().kind != edge_curve::kSpline;
      a += 0.5 * (loopAreaVector2(loopCoedges(l)) % f->normal());
    }
    // The root is a point of the face's plane, so its projection on the normal is the plane's
    // distance from the origin. a is signed, with holes already subtracted.
    exact += (asVec(f->root()) % f->normal()) * a;
  });
  props.volume = known ? exact / 3 : faceted;
  return {};
}

namespace
{
outcome kernelOnly(const outcome& k);
}

outcome api_point_in_face(const position& p, FACE* face, point_face_containment& answer)
{
  ACIS_SCRIPTED("api_point_in_face");
  // Stays unknown, with a successful outcome, when the point is not on the face's surface at all.
  // Callers that test for inside or boundary can use the answer without checking further.
  answer = point_unknown_face;
  if (!face)
    return failed(ACIS_NULL_ENTITY);
  if (face->owner_body() && face->owner_body()->held_exactly())
    return kernelOnly(occt::pointInFace(p, face, answer));
  if (roundFace(face)) {
    answer = pointOnCylinder(p, face);
    return {};
  }
  const unit_vector& n = face->normal();
  if (std::fabs((p - face->root()) % n) > kPointTol)
    return {};
  const unit_vector u(std::fabs(n.x) < 0.9 ? SPAvector(1, 0, 0) * n : SPAvector(0, 1, 0) * n);
  const SPAvector v = n * u;
  const double px = asVec(p) % u, py = asVec(p) % v;
  bool inside = false;
  for (LOOP* l = face->loop(); l; l = l->next()) {
    std::vector<position> pts;
    for (const COEDGE* c : loopCoedges(l)) {
      // Curved edges are replaced by fine chords. The points always run from the edge's start, so
      // they are completed with its end, turned for a reversed coedge, and then given without the
      // last one, which is the first point of the next edge.
      std::vector<position> edgePts;
      edgePoints(c->edge(), 1e-6, edgePts);
      edgePts.push_back(c->edge()->end_pos());
      if (c->sense() == REVERSED)
        std::reverse(edgePts.begin(), edgePts.end());
      pts.insert(pts.end(), edgePts.begin(), edgePts.end() - 1);
    }
    for (size_t i = 0; i < pts.size(); ++i) {
      const position& a = pts[i];
      const position& b = pts[(i + 1) % pts.size()];
      const double ax = asVec(a) % u, ay = asVec(a) % v, bx = asVec(b) % u, by = asVec(b) % v;
      // On the segment within tolerance.
      const double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
      // The nearest point of the segment, with the parameter held between its ends. The boundary
      // is tested for before the crossing counts, because a count is unreliable for a point lying
      // on an edge.
      const double t = len2 > 0 ? std::max(0.0, std::min(1.0, ((px - ax) * ex + (py - ay) * ey) / len2)) : 0;
      if (std::hypot(ax + t * ex - px, ay + t * ey - py) <= kPointTol) {
        answer = point_boundary_face;
        return {};
      }
      // A ray towards +x flips the answer at each edge it crosses. Asking whether one end lies
      // above and the other not counts a shared corner once. Outlines and holes go into the same
      // count, so a point in a hole is flipped twice and comes out as outside.
      if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey)
        inside = !inside;
    }
  }
  answer = inside ? point_inside_face : point_outside_face;
  return {};
}

outcome api_raytest_ents(const position& origin, const unit_vector& dir, double radius, int hitsWanted,
                         const ENTITY_LIST& targets, ENTITY_LIST& hits, std::vector<double>& params)
{
  ACIS_SCRIPTED("api_raytest_ents");
  hits.clear(), params.clear();
  if (dir.len() == 0 || !(radius >= 0))
    return failed(ACIS_BAD_ARGUMENT);
  std::vector<std::pair<double, FACE*>> found;
  for (int i = 0; i < targets.count(); ++i) {
    if (!targets[i])
      return failed(ACIS_NULL_ENTITY);
    // A body the kernel keeps exactly: its faces met as the kernel finds them.
    if (BODY* owner = targets[i]->owner_body(); owner && owner->held_exactly()) {
      std::vector<std::pair<double, FACE*>> met;
      const outcome o = occt::rayHits(origin, dir, radius, targets[i], met);
      if (!o.ok())
        return failed(o.error_number(), o.error_text());
      found.insert(found.end(), met.begin(), met.end());
      continue;
    }
    forEachFace(targets[i], [&](FACE* f) {
      if (roundFace(f)) {
        std::vector<double> ts;
        bool grazed = false;
        cylinderHits(f, origin, dir, ts, grazed);
        // At most one meeting is recorded for a round face: the first listed that does not lie
        // further back than radius.
        for (double t : ts)
          if (t >= -radius) {
            found.emplace_back(t, f);
            break;
          }
        return;
      }
      const double along = dir % f->normal();
      // A ray parallel to the plane is taken as a miss, also when it runs within the face.
      if (std::fabs(along) < 1e-12)
        return;
      const double t = ((f->root() - origin) % f->normal()) / along;
      if (t < -radius)
        return;
      // The face test runs through the public call, so faces on a boundary count as hit and two
      // neighbours can both be reported for a ray through their common edge.
      point_face_containment where;
      api_point_in_face(origin + t * dir, f, where);
      if (where == point_inside_face || where == point_boundary_face)
        found.emplace_back(t, f);
    });
  }
  std::stable_sort(
    found.begin(), found.end(),
    [](const std::pair<double, FACE*>& a, const std::pair<double, FACE*>& b) { return a.first < b.first; });
  for (const auto& h : found) {
    // A wanted number of zero or less means no limit.
    if (hitsWanted > 0 && hits.count() >= hitsWanted)
      break;
    hits.add(h.second);
    params.push_back(h.first);
  }
  return {};
}

static outcome ownPointInBody(const position& p, BODY* body, point_containment& answer)
{
  answer = point_outside;
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  // One pass over the faces decides whether the point lies on the body before any ray is cast. A
  // point on an edge is a boundary point of each face that meets there.
  bool onFace = false, inFace = false, onEdge = false;
  forEachFace(body, [&](FACE* f) {
    point_face_containment where;
    api_point_in_face(p, f, where);
    onFace = onFace || where == point_inside_face || where == point_boundary_face;
    inFace = inFace || where == point_inside_face;
    onEdge = onEdge || where == point_boundary_face;
  });
  // A sheet encloses nothing, so lying within one of its faces wins over lying on the edge of
  // another: a point on the seam between two faces has onEdge alone and is answered as boundary.
  if (body->lump() && is_sheet_body(body)) {
    // A sheet's inside is its faces' inside.
    answer = inFace ? point_inside : onEdge ? point_boundary : point_outside;
    return {};
  }
  if (onFace) {
    answer = point_boundary;
    return {};
  }
  if (!body->lump())
    return {};
  // A ray that grazes an edge or vertex counts wrongly: such directions are skipped.
  const unit_vector dirs[] = {
    {0.5773, 0.5774, 0.5775}, {-0.31, 0.83, 0.46}, {0.71, -0.22, -0.67}, {0.12, 0.34, -0.93}};
  // The directions are fixed and avoid the coordinate axes, so they rarely run along the faces of
  // axis-aligned bodies. The first one that grazes nothing decides.
  for (const unit_vector& d : dirs) {
    int crossings = 0;
    bool grazed = false;
    forEachFace(body, [&](FACE* f) {
      if (roundFace(f)) {
        std::vector<double> ts;
        cylinderHits(f, p, d, ts, grazed);
        for (double t : ts)
          crossings += t > 0;
        return;
      }
      const double along = d % f->normal();
      // A face parallel to the ray is passed over; the ray's entry and exit are then counted on
      // the neighbouring faces.
      if (std::fabs(along) < 1e-9)
        return;
      const double t = ((f->root() - p) % f->normal()) / along;
      if (t <= 0)
        return;
      point_face_containment where;
      api_point_in_face(p + t * d, f, where);
      if (where == point_boundary_face)
        grazed = true;
      else if (where == point_inside_face)
        ++crossings;
    });
    // An odd number of crossings means the ray left the body once more than it entered, so it
    // started inside.
    if (!grazed) {
      answer = crossings % 2 ? point_inside : point_outside;
      return {};
    }
  }
  // Reached when each of the directions touched an edge or a side. An unreliable count is not
  // answered as if it were a result.
  return failed(ACIS_NOT_SUPPORTED, "point containment could not be decided");
}

namespace
{
// Whether p (on the arc's circle) lies within the arc's angles.
bool onArcRange(const edge_curve& g, const position& p)
{
  const SPAvector d = p - g.centre;
  const SPAvector minor = g.normal * g.major;
  double a = std::atan2(d % minor, d % g.major);
  while (a < g.startAngle - 1e-12)
    a += 2 * kPi;
  while (a >= g.startAngle + 2 * kPi)
    a -= 2 * kPi;
  // The point tolerance as an angle on this arc. The second half of the test catches a point just
  // short of the start, whose angle has been brought a whole turn ahead of it.
  const double slack = kPointTol / g.radius;
  return a <= g.endAngle + slack || a >= g.startAngle + 2 * kPi - slack;
}

bool onEdge(const EDGE* e, const position& p)
{
  const edge_curve& g = e->geometry();
  // Lines clamp to the segment, so points beyond an end are measured to that end. Other curves are
  // taken as arcs: plane, radius and angle must all fit. Splines are turned away by the caller
  // before this is reached.
  if (g.kind == edge_curve::kLine) {
    const SPAvector d = e->end_pos() - e->start_pos();
    const double len2 = d % d;
    const double t = std::max(0.0, std::min(1.0, ((p - e->start_pos()) % d) / len2));
    return dist(e->start_pos() + t * d, p) <= kPointTol;
  }
  return std::fabs((p - g.centre) % g.normal) <= kPointTol &&
         std::fabs((p - g.centre).len() - g.radius) <= kPointTol && onArcRange(g, p);
}

// Where the infinite line through p along d meets the circle of g (in 3-D).
void lineCircle(const position& p, const SPAvector& d, const edge_curve& g, std::vector<position>& out)
{
  const double along = d % g.normal;
  const double off = (p - g.centre) % g.normal;
  // A line that is not parallel to the plane pierces it in one point. Whether that point is on the
  // circle is not tested here; the answers are candidates that the caller puts through onEdge().
  if (std::fabs(along) > 1e-12 * d.len()) {
    out.push_back(p + (-off / along) * d);
    return;
  }
  if (std::fabs(off) > kPointTol)
    return;
  // In the circle's plane: |p + t d - c|^2 = r^2.
  const SPAvector w = p - g.centre;
  const double A = d % d, B = 2 * (w % d), C = (w % w) - g.radius * g.radius;
  // A discriminant slightly below zero is rounding on a tangent line and is taken as zero, which
  // then gives one point instead of two.
  double disc = B * B - 4 * A * C;
  if (disc < 0 && disc > -1e-9 * B * B)
    disc = 0;
  if (disc < 0)
    return;
  const double s = std::sqrt(disc);
  out.push_back(p + ((-B - s) / (2 * A)) * d);
  if (s > 0)
    out.push_back(p + ((-B + s) / (2 * A)) * d);
}

void addUnique(std::vector<position>& out, const position& p)
{
  for (const position& q : out)
    if (dist(p, q) <= kPointTol)
      return;
  out.push_back(p);
}
} // namespace

outcome api_intersect_curves(EDGE* a, EDGE* b, std::vector<position>& points)
{
  ACIS_SCRIPTED("api_intersect_curves");
  points.clear();
  if (!a || !b)
    return failed(ACIS_NULL_ENTITY);
  // Candidates are computed on the unbounded lines and circles and filtered at the end, where a
  // point survives if it lies on both edges. The cases below may therefore offer points
  // generously, but must not leave one out.
  std::vector<position> candidates;
  const edge_curve& ga = a->geometry();
  const edge_curve& gb = b->geometry();
  if (ga.kind == edge_curve::kSpline || gb.kind == edge_curve::kSpline)
    return failed(ACIS_NOT_SUPPORTED, "intersections of splines are not supported");
  if (ga.kind == edge_curve::kLine && gb.kind == edge_curve::kLine) {
    const position p = a->start_pos(), q = b->start_pos();
    const SPAvector u = a->end_pos() - p, v = b->end_pos() - q, w = p - q;
    const SPAvector n = u * v;
    // The length of the cross product is compared with the product of the lengths, so the test is
    // for the angle and does not depend on how long the edges are. Parallel edges that do not
    // overlap lose their candidates in the filter.
    if (n.len() <= 1e-12 * u.len() * v.len()) {
      // Parallel: the ends of each that lie on the other.
      for (const position& e : {a->start_pos(), a->end_pos(), b->start_pos(), b->end_pos()})
        candidates.push_back(e);
    } else {
      const double uu = u % u, uv = u % v, vv = v % v, uw = u % w, vw = v % w;
      const double den = uu * vv - uv * uv;
      // The place on line a that is nearest to line b. For lines that pass each other in space it
      // is a point on a alone, and the filter removes it.
      const double s = (uv * vw - vv * uw) / den;
      candidates.push_back(p + s * u);
    }
  } else if (ga.kind == edge_curve::kLine || gb.kind == edge_curve::kLine) {
    const EDGE* line = ga.kind == edge_curve::kLine ? a : b;
    const EDGE* arc = line == a ? b : a;
    lineCircle(line->start_pos(), line->end_pos() - line->start_pos(), arc->geometry(), candidates);
  } else {
    const SPAvector axis = ga.normal * gb.normal;
    if (axis.len() < 1e-12) {
      if (std::fabs((gb.centre - ga.centre) % ga.normal) > kPointTol)
        return {}; // parallel planes
      const SPAvector d = gb.centre - ga.centre;
      const double l = d.len();
      if (l < kPointTol) {
        if (std::fabs(ga.radius - gb.radius) <= kPointTol)
          for (const position& e : {a->start_pos(), a->end_pos(), b->start_pos(), b->end_pos()})
            candidates.push_back(e); // the same circle: where the arcs overlap
      } else {
        // The distance from a's centre, towards b's, at which the common chord stands. Two circles
        // of radius 5 with centres 6 apart give x = 3 and half a chord of 4. A slightly negative
        // square is a tangency and counts as zero.
        const double x = (l * l + ga.radius * ga.radius - gb.radius * gb.radius) / (2 * l);
        double h2 = ga.radius * ga.radius - x * x;
        if (h2 < 0 && h2 > -2 * kPointTol * ga.radius)
          h2 = 0;
        if (h2 >= 0) {
          const unit_vector ud(d);
          const SPAvector side = ga.normal * ud;
          const position mid = ga.centre + x * ud;
          candidates.push_back(mid + std::sqrt(h2) * side);
          candidates.push_back(mid + (-std::sqrt(h2)) * side);
        }
      }
    } else {
      // The line where the two planes meet, through the point of plane a nearest b's centre.
      const SPAvector na = ga.normal, nb = gb.normal;
      const double da = asVec(ga.centre) % na, db = asVec(gb.centre) % nb;
      // The point common to the two circles' planes and to the plane through the origin square to
      // their line of intersection. Both arcs have to contain the result, so intersecting that
      // line with circle a is enough.
      const SPAvector pt = (1 / (axis % axis)) * ((da * (nb * axis)) + (db * (axis * na)));
      lineCircle(position() + pt, axis, ga, candidates);
    }
  }
  // Tangencies and shared ends can be offered more than once; addUnique() merges those within the
  // point tolerance. No points and a successful outcome mean that the edges do not meet.
  for (const position& c : candidates)
    if (onEdge(a, c) && onEdge(b, c))
      addUnique(points, c);
  return {};
}

namespace
{
// One edge of a planar wire in its direction of travel, and where its offset runs.
struct offset_seg
{
  // Defaults describe a line. For arcs, dir stays zero and the direction of travel is worked out
  // by travelAt() from the centre.
  bool arc = false;
  position s, e;   // as travelled
  position c;      // arc centre
  double r = 0;    // arc radius
  bool ccw = true; // arc travelled anticlockwise about the wire's normal
  double sweep = 0;
  SPAvector dir; // line direction (unit)
  // Where the offset edge starts and ends. At first each edge is moved by itself; the corner step
  // then pulls neighbouring ends to a common point.
  position os, oe;
  double orad = 0;
};

// The plane's coordinates of a point: two axes square to the normal.
struct plane_frame
{
  position o;
  SPAvector u, v, n;
  plane_frame(const position& origin, const unit_vector& normal) : o(origin), n(normal)
  {
    // u, v and n form a right-handed frame, so anticlockwise in these coordinates is anticlockwise
    // about the normal. to2() drops the height over the plane, and to3() therefore brings back the
    // exact point only for points in the plane.
    u = unit_vector(std::fabs(normal.x) < 0.9 ? SPAvector(1, 0, 0) * normal : SPAvector(0, 1, 0) * normal);
    v = n * u;
  }
  void to2(const position& p, double& x, double& y) const
  {
    x = (p - o) % u;
    y = (p - o) % v;
  }
  position to3(double x, double y) const { return o + x * u + y * v; }
};

// The angle travelled from a to b round c, about axis, in (0, 2 pi].
double sweepBetween(const position& c, const position& a, const position& b, const SPAvector& axis)
{
  const SPAvector da = a - c, db = b - c;
  // atan2 answers between -pi and pi; adding a turn to what is not positive makes the range run up
  // to 2 pi. Two equal points thus count as a whole circle and not as no travel.
  double t = std::atan2((da * db) % axis, da % db);
  if (t <= 1e-12)
    t += 2 * kPi;
  return t;
}

// Where the carriers (infinite line or full circle) of two offset edges meet, in the plane.
void carrierMeets(const offset_seg& a, const offset_seg& b, const plane_frame& f, std::vector<position>& out)
{
  // Both edges are taken beyond their ends, since at a corner the moved edges usually stop short
  // of each other or overshoot. Parallel lines and concentric circles give no meeting, which the
  // caller reports.
  double ax, ay, bx, by;
  if (!a.arc && !b.arc) {
    f.to2(a.oe, ax, ay), f.to2(b.os, bx, by);
    const double dax = a.dir % f.u, day = a.dir % f.v, dbx = b.dir % f.u, dby = b.dir % f.v;
    const double den = dax * dby - day * dbx;
    if (std::fabs(den) < 1e-12)
      return;
    const double t = ((bx - ax) * dby - (by - ay) * dbx) / den;
    out.push_back(f.to3(ax + t * dax, ay + t * day));
    return;
  }
  if (a.arc != b.arc) {
    const offset_seg& line = a.arc ? b : a;
    const offset_seg& arc = a.arc ? a : b;
    double px, py, cx, cy;
    f.to2(line.os, px, py), f.to2(arc.c, cx, cy);
    const double dx = line.dir % f.u, dy = line.dir % f.v;
    const double wx = px - cx, wy = py - cy;
    // The line's direction has unit length, so the squared term has the factor 1 and the
    // discriminant is B^2 - 4C. The radius used is the offset one, not that of the source arc.
    const double B = 2 * (wx * dx + wy * dy), C = wx * wx + wy * wy - arc.orad * arc.orad;
    double disc = B * B - 4 * C;
    if (disc < 0 && disc > -1e-9)
      disc = 0;
    if (disc < 0)
      return;
    for (const double t : {(-B - std::sqrt(disc)) / 2, (-B + std::sqrt(disc)) / 2})
      out.push_back(f.to3(px + t * dx, py + t * dy));
    return;
  }
  f.to2(a.c, ax, ay), f.to2(b.c, bx, by);
  const double dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy);
  if (l < kPointTol)
    return;
  const double x = (l * l + a.orad * a.orad - b.orad * b.orad) / (2 * l);
  double h2 = a.orad * a.orad - x * x;
  if (h2 < 0 && h2 > -2 * kPointTol * a.orad)
    h2 = 0;
  if (h2 < 0)
    return;
  const double ux = dx / l, uy = dy / l, h = std::sqrt(h2);
  out.push_back(f.to3(ax + x * ux - h * uy, ay + x * uy + h * ux));
  out.push_back(f.to3(ax + x * ux + h * uy, ay + x * uy - h * ux));
}

SPAvector travelAt(const offset_seg& g, bool atEnd, const SPAvector& n)
{
  if (!g.arc)
    return g.dir;
  // n x radial is the direction of anticlockwise travel about n, and a clockwise arc has the
  // opposite. s and e are the ends before offsetting, so the angle at the corner is that of the
  // source wire.
  const SPAvector radial = unit_vector((atEnd ? g.e : g.s) - g.c);
  return (g.ccw ? 1.0 : -1.0) * (n * radial);
}
} // namespace

outcome api_offset_planar_wire(BODY* wire, double distance, const unit_vector& normal, BODY*& offset,
                               int gapType)
{
  ACIS_SCRIPTED("api_offset_planar_wire");
  offset = nullptr;
  if (!wire)
    return failed(ACIS_NULL_ENTITY);
  if (!is_wire_body(wire) || normal.len() == 0 || !std::isfinite(distance))
    return failed(ACIS_BAD_ARGUMENT);
  const bool closed = is_closed_wire(wire);
  std::vector<offset_seg> segs;
  const COEDGE* first = wire->wire()->coedge();
  for (const COEDGE* c = first; c;) {
    const edge_curve& g = c->edge()->geometry();
    if (g.kind == edge_curve::kSpline)
      return failed(ACIS_NOT_SUPPORTED, "splines are not offset");
    offset_seg seg;
    seg.s = c->start()->geometry(), seg.e = c->end()->geometry();
    if (g.kind == edge_curve::kArc) {
      if (std::fabs(std::fabs(g.normal % normal) - 1) > 1e-9)
        return failed(ACIS_WIRE_NOT_PLANAR);
      seg.arc = true, seg.c = g.centre, seg.r = g.radius, seg.sweep = g.endAngle - g.startAngle;
      // The arc's own sense and the coedge's sense combine: two reversals cancel. From here on the
      // arc is described by its travel alone, whatever direction the edge was stored in.
      seg.ccw = (g.normal % normal > 0) == (c->sense() == FORWARD);
    } else
      seg.dir = unit_vector(seg.e - seg.s);
    segs.push_back(seg);
    c = c->next();
    if (c == first)
      break;
  }
  const position root = segs.front().s;
  for (const offset_seg& g : segs)
    if (std::fabs((g.s - root) % normal) > kPointTol || std::fabs((g.e - root) % normal) > kPointTol ||
        (g.arc && std::fabs((g.c - root) % normal) > kPointTol))
      return failed(ACIS_WIRE_NOT_PLANAR);
  const plane_frame frame(root, normal);
  auto tooFar = [] { return failed(ACIS_BAD_ARGUMENT, "offset distance too large for the wire"); };
  // Each edge moved sideways on its own: lines along their right, arcs round their centres.
  for (offset_seg& g : segs) {
    if (g.arc) {
      // A positive distance moves to the right of travel. An anticlockwise arc has its centre on
      // the left, so its radius grows; a clockwise one shrinks. Radius 5 and distance 2 give 7 or
      // 3. An arc shrunk to nothing is refused.
      g.orad = g.r + (g.ccw ? distance : -distance);
      if (!(g.orad > kPointTol))
        return tooFar();
      g.os = g.c + (g.orad / g.r) * (g.s - g.c), g.oe = g.c + (g.orad / g.r) * (g.e - g.c);
    } else {
      // direction x normal is the right-hand side: travelling along +x with the normal +z it is
      // -y. A closed wire that runs anticlockwise therefore grows with a positive distance.
      const SPAvector right = g.dir * normal;
      g.os = g.s + distance * right, g.oe = g.e + distance * right;
    }
  }
  // The corners: neighbours that still meet join there; others close the gap or are cut back
  // to where they meet.
  std::vector<offset_seg> out;
  const size_t n = segs.size();
  // A closed wire has a corner after its last edge too; an open one keeps its two free ends where
  // the sideways move put them.
  const size_t joints = closed ? n : n - 1;
  std::vector<std::vector<offset_seg>> fills(n);
  for (size_t j = 0; j < joints; ++j) {
    offset_seg& a = segs[j];
    offset_seg& b = segs[(j + 1) % n];
    // Smooth joints stay together when both edges move. Copying the end makes the two agree
    // exactly and avoids looking for the meeting of edges that run in one direction.
    if (dist(a.oe, b.os) <= kPointTol) {
      b.os = a.oe;
      continue;
    }
    // The sign of the turn about the normal: positive is a left turn. Moving to the right at a
    // left turn is moving round its outer side, where the edges part and leave a gap; at the inner
    // side they overlap.
    const double turn = (travelAt(a, true, normal) * travelAt(b, false, normal)) % normal;
    const bool opens = (turn > 0) == (distance > 0);
    if (opens && (gapType == 1 || gapType == 2)) {
      offset_seg fill;
      fill.s = a.oe, fill.e = b.os;
      fill.os = a.oe, fill.oe = b.os;
      // Type 1 closes the gap with an arc about the source corner, whose distance to both ends is
      // the offset distance. Type 2 joins the ends with a straight line. For other types the edges
      // are prolonged or cut back to their meeting, as they are at inner corners.
      if (gapType == 1) {
        fill.arc = true, fill.c = a.e, fill.r = fill.orad = std::fabs(distance), fill.ccw = turn > 0;
        fill.sweep = sweepBetween(fill.c, fill.s, fill.e,
                                  fill.ccw ? SPAvector(normal.x, normal.y, normal.z) : (-1.0) * normal);
      } else
        fill.dir = unit_vector(fill.e - fill.s);
      fills[j].push_back(fill);
      continue;
    }
    std::vector<position> meets;
    carrierMeets(a, b, frame, meets);
    if (meets.empty())
      return failed(ACIS_BAD_ARGUMENT, "the offset edges do not meet at a corner");
    // A circle can meet its neighbour twice. The meeting nearest to the source corner is the one
    // that belongs to this corner.
    position best = meets.front();
    for (const position& m : meets)
      if (dist(m, a.e) < dist(best, a.e))
        best = m;
    a.oe = b.os = best;
  }
  // A filling piece belongs right after the edge whose end it starts from, so that the final list
  // is in order of travel, as api_make_ewire() requires.
  for (size_t i = 0; i < n; ++i) {
    out.push_back(segs[i]);
    out.insert(out.end(), fills[i].begin(), fills[i].end());
  }
  std::vector<EDGE*> edges;
  outcome o;
  for (const offset_seg& g : out) {
    EDGE* edge = nullptr;
    if (g.arc) {
      const SPAvector axis = g.ccw ? SPAvector(normal.x, normal.y, normal.z) : (-1.0) * normal;
      const bool full = g.sweep > 2 * kPi - 1e-9 && dist(g.os, g.oe) <= kPointTol;
      const double sweep = full ? 2 * kPi : sweepBetween(g.c, g.os, g.oe, axis);
      // Trimming the ends of an arc past each other turns a short sweep into nearly a whole one,
      // or the reverse. A change of half a turn or more is taken as a sign of that. Whole circles
      // are left out, because their equal ends carry no such information.
      if (!full && std::fabs(sweep - g.sweep) >= kPi) {
        o = tooFar();
        break;
      }
      // The arc is described afresh from its own start: major points there, the angles run from 0
      // to the sweep, and the axis is turned for clockwise travel so that the sweep is positive.
      o = api_curve_arc(g.c, g.orad, 0, sweep, edge, unit_vector(axis), unit_vector(g.os - g.c));
    } else {
      // The trimmed line must still run in its former direction. If its ends have passed each
      // other, the edge has vanished at this distance.
      if ((g.oe - g.os) % g.dir <= kPointTol) {
        o = tooFar();
        break;
      }
      o = api_curve_line(g.os, g.oe, edge);
    }
    if (edge)
      edges.push_back(edge);
    if (!o.ok())
      break;
  }
  if (o.ok())
    o = api_make_ewire(int(edges.size()), edges.data(), offset);
  // Each temporary edge came in a body of its own, and the wire has copies, so these bodies go
  // whether or not the wire was made.
  for (EDGE* e : edges)
    api_del_entity(e->owner_body());
  return o;
}

outcome api_copy_body(BODY* body, BODY*& copy)
{
  ACIS_SCRIPTED("api_copy_body");
  copy = nullptr;
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  copy = acis_builder::copy(body);
  return {};
}

static outcome ownTransform(BODY* body, const SPAtransf& t)
{
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  for (const auto& row : t.m)
    for (double v : row)
      if (!std::isfinite(v))
        return failed(ACIS_BAD_ARGUMENT);
  // The images of the three axes. Their common length is the scale, and their mutual angles show
  // whether shapes are preserved.
  const SPAvector cols[3] = {
    {t.m[0][0], t.m[1][0], t.m[2][0]}, {t.m[0][1], t.m[1][1], t.m[2][1]}, {t.m[0][2], t.m[1][2], t.m[2][2]}};
  const double scale = cols[0].len();
  // Squared lengths and dot products grow with the square of the scale, so the tolerance does too,
  // with a floor for small scales.
  const double tol = 1e-9 * std::max(1.0, scale * scale);
  if (!(scale > 1e-12))
    return failed(ACIS_BAD_ARGUMENT, "the matrix collapses the body");
  // Columns of equal length that are square to each other keep circles round. A matrix stretching
  // x and y by 2 and leaving z fails here, since 1 differs from 4. The body has not been touched
  // at this point.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(cols[i] % cols[i] - scale * scale) > tol)
      return failed(ACIS_NOT_SUPPORTED, "only moves, turns, mirrors and even scales keep arcs round");
    for (int j = i + 1; j < 3; ++j)
      if (std::fabs(cols[i] % cols[j]) > tol)
        return failed(ACIS_NOT_SUPPORTED, "only moves, turns, mirrors and even scales keep arcs round");
  }
  // A negative triple product means the axes have changed from right-handed to left-handed: the
  // matrix mirrors, and transform() has to turn loops and arc normals.
  const double sign = ((cols[0] * cols[1]) % cols[2]) < 0 ? -1.0 : 1.0;
  auto linear = [&](const SPAvector& v) {
    return SPAvector(t.m[0][0] * v.x + t.m[0][1] * v.y + t.m[0][2] * v.z,
                     t.m[1][0] * v.x + t.m[1][1] * v.y + t.m[1][2] * v.z,
                     t.m[2][0] * v.x + t.m[2][1] * v.y + t.m[2][2] * v.z);
  };
  auto point = [&](const position& p) {
    const SPAvector v = linear(SPAvector(p.x, p.y, p.z));
    return position(v.x + t.m[0][3], v.y + t.m[1][3], v.z + t.m[2][3]);
  };
  acis_builder::transform(body, point, linear, scale, sign < 0);
  return {};
}

outcome api_body_to_2d(BODY* body, SPAtransf& used)
{
  ACIS_SCRIPTED("api_body_to_2d");
  used = SPAtransf();
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  // Its entities only stand for the kernel's exact form, which this move would leave behind.
  if (body->held_exactly())
    return failed(ACIS_NOT_SUPPORTED, "a body the kernel holds exactly is not moved into the plane here");
  if (!is_sheet_body(body))
    return failed(ACIS_BAD_ARGUMENT, "only sheets go to the XY plane");
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  // A sheet has at least one face, which the check above relies on too. Its normal and root stand
  // for the common plane, and the other faces may look either way.
  const FACE* first = static_cast<FACE*>(faces[0]);
  const unit_vector n = first->normal();
  for (int i = 0; i < faces.count(); ++i) {
    const FACE* f = static_cast<FACE*>(faces[i]);
    if (roundFace(f) || std::fabs(std::fabs(f->normal() % n) - 1) > 1e-9 ||
        std::fabs((f->root() - first->root()) % n) > kPointTol)
      return failed(ACIS_WIRE_NOT_PLANAR, "the sheet's faces are not in one plane");
  }
  // The shortest turn taking the normal to +Z (Rodrigues); none where it is along Z already.
  double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The turning axis is square to the normal and Z; its length is the sine of the angle and n.z
  // the cosine. For the normal (1, 0, 0) the axis is (0, -1, 0) with a quarter turn. A normal
  // along -Z has a sine of 0, so such a sheet is shifted without being turned over.
  const SPAvector axis = n * SPAvector(0, 0, 1);
  const double sinA = axis.len(), cosA = n.z;
  if (sinA > 1e-12) {
    const unit_vector k(axis);
    const double kk[3] = {k.x, k.y, k.z};
    const double cross[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        r[i][j] = (i == j ? cosA : 0) + sinA * cross[i][j] + (1 - cosA) * kk[i] * kk[j];
  }
  const position& root = first->root();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      used.m[i][j] = r[i][j];
  // Brings the plane to z = 0 and leaves x and y as the turn made them. The shift is stored before
  // the transform because root refers into the face and moves with it; point() reads the stored
  // value instead.
  used.m[2][3] = -(r[2][0] * root.x + r[2][1] * root.y + r[2][2] * root.z);
  auto linear = [&](const SPAvector& v) {
    return SPAvector(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                     r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                     r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z);
  };
  auto point = [&](const position& p) {
    const SPAvector v = linear(asVec(p));
    return position(v.x, v.y, v.z + used.m[2][3]);
  };
  acis_builder::transform(body, point, linear, 1.0, false);
  return {};
}

namespace
{
// A closed wire body through a loop's edges, in loop order.
BODY* wireOfLoop(const LOOP* loop)
{
  // The edges are passed in loop order without their senses, and api_make_ewire() works those out
  // from how the ends meet. The answer is null if it refuses.
  std::vector<EDGE*> edges;
  for (const COEDGE* c : loopCoedges(loop))
    edges.push_back(c->edge());
  BODY* wire = nullptr;
  api_make_ewire(int(edges.size()), edges.data(), wire);
  return wire;
}

FACE* onlyFace(BODY* b)
{
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

bool inFace(const position& p, FACE* f)
{
  // Strictly inside: a point on the boundary or off the plane answers false.
  point_face_containment where;
  api_point_in_face(p, f, where);
  return where == point_inside_face;
}

SPAbox boxOf(ENTITY* e)
{
  // Stays empty when there is nothing to bound; the caller tests for that instead of the outcome.
  ENTITY_LIST l;
  l.add(e);
  SPAbox b;
  api_get_entity_box(l, b);
  return b;
}
} // namespace

namespace
{
// A solid of planar polygon faces, each ring anticlockwise seen from outside; corners at the same
// place are one vertex and edges run between neighbours. Null when a face encloses no area.
BODY* polyhedronOf(const std::vector<std::vector<position>>& rings, const std::vector<const FACE*>& from)
{
  acis_builder b;
  std::vector<VERTEX*> verts;
  // Corners computed for different faces differ in their last bits, so they are matched by
  // distance. The first one seen gives the vertex its position.
  auto vertexAt = [&](const position& p) {
    for (VERTEX* v : verts)
      if (dist(v->geometry(), p) <= kPointTol)
        return v;
    verts.push_back(b.vertex(p));
    return verts.back();
  };
  std::map<std::pair<VERTEX*, VERTEX*>, COEDGE*> made;
  std::vector<FACE*> faces;
  for (size_t k = 0; k < rings.size(); ++k) {
    // Cutting close to a corner can leave slivers. They are dropped whole, and what remains must
    // close without them.
    const SPAvector area = polygonArea2(rings[k]);
    if (area.len() < kPointTol)
      continue;
    std::vector<VERTEX*> ring;
    for (const position& p : rings[k]) {
      VERTEX* v = vertexAt(p);
      // Skips a corner that has merged with the one before it or with the first, which would
      // otherwise make an edge from a vertex to itself.
      if (ring.empty() || (ring.back() != v && ring.front() != v))
        ring.push_back(v);
    }
    if (ring.size() < 3)
      continue;
    std::vector<COEDGE*> cs;
    for (size_t i = 0; i < ring.size(); ++i) {
      VERTEX* s = ring[i];
      VERTEX* e = ring[(i + 1) % ring.size()];
      // The neighbour runs the same pair of vertices the other way, as in loftRings(). An edge
      // that finds no neighbour stays without a partner, and the body is then seen as a sheet by
      // the callers' later checks.
      auto it = made.find({e, s});
      if (it != made.end()) {
        COEDGE* c = b.coedge(it->second->edge(), REVERSED);
        acis_builder::partners(it->second, c);
        cs.push_back(c);
      } else {
        COEDGE* c = b.coedge(b.edge(s, e, edge_curve()), FORWARD);
        made[{s, e}] = c;
        cs.push_back(c);
      }
    }
    FACE* f = b.face({b.loop(cs)}, ring[0]->geometry(), unit_vector(area));
    if (k < from.size() && from[k] && from[k]->has_colour())
      f->set_colour(from[k]->colour());
    faces.push_back(f);
  }
  // No solid has fewer than four flat faces. The builder frees what was made.
  if (faces.size() < 4)
    return nullptr;
  b.shell(faces);
  return b.release();
}

// The corner rings of a convex solid of single-loop planar faces with straight edges; false
// for any other body.
bool convexRings(BODY* body, std::vector<std::vector<position>>& rings, std::vector<const FACE*>& faces)
{
  // One lump is required because the half-space test below would otherwise have to hold between
  // separate pieces.
  if (!body || !body->lump() || is_sheet_body(body) || body->lump()->next())
    return false;
  ENTITY_LIST vs;
  api_get_vertices(body, vs);
  bool ok = true;
  forEachFace(body, [&](FACE* f) {
    if (!ok || roundFace(f) || f->loop()->next()) {
      ok = false;
      return;
    }
    std::vector<position> ring;
    for (const COEDGE* c : loopCoedges(f->loop())) {
      if (c->edge()->geometry().kind != edge_curve::kLine) {
        ok = false;
        return;
      }
      ring.push_back(c->start()->geometry());
    }
    // A solid is convex if no vertex lies in front of any of its face planes. Faces with holes
    // were excluded above, since a hole in one cannot occur in a convex solid. When the answer is
    // false the two lists may be partly filled and are not to be used.
    for (int i = 0; i < vs.count(); ++i)
      if ((static_cast<VERTEX*>(vs[i])->geometry() - f->root()) % f->normal() > kPointTol)
        ok = false;
    rings.push_back(ring);
    faces.push_back(f);
  });
  return ok;
}

// The convex solid's part on the side of the plane through p0 that keep points to, closed by
// a cap in the plane; null when nothing is left.
BODY* keepSide(const std::vector<std::vector<position>>& rings, const std::vector<const FACE*>& faces,
               const position& p0, const unit_vector& keep)
{
  std::vector<std::vector<position>> out;
  std::vector<const FACE*> from;
  std::vector<position> cap;
  // Signed distance from the cutting plane, positive on the side that is kept; keep has unit
  // length.
  auto side = [&](const position& p) { return (p - p0) % keep; };
  // A solid wholly on the kept side (touching the plane at most) stays whole: a face of it lying
  // in the plane is no cut and needs no cap.
  bool cut = false, left = false;
  // cut tells that some corner lies beyond the plane, left that some corner lies on the kept side.
  // Without the first the solid is rebuilt whole; without the second nothing remains. Corners
  // within the tolerance count for neither.
  for (const auto& r : rings)
    for (const position& p : r)
      cut = cut || side(p) < -kPointTol, left = left || side(p) > kPointTol;
  if (!left)
    return nullptr;
  if (!cut)
    return polyhedronOf(rings, faces);
  auto addCap = [&](const position& p) {
    for (const position& q : cap)
      if (dist(p, q) <= kPointTol)
        return;
    cap.push_back(p);
  };
  for (size_t k = 0; k < rings.size(); ++k) {
    const std::vector<position>& r = rings[k];
    std::vector<position> clipped;
    for (size_t i = 0; i < r.size(); ++i) {
      const position& a = r[i];
      const position& b = r[(i + 1) % r.size()];
      const double da = side(a), db = side(b);
      // Clips the ring edge by edge. Corners on the kept side or in the plane stay, and those in
      // the plane also belong to the cap. An edge that ends in the plane adds no crossing of its
      // own, so the corner is not entered twice.
      if (da >= -kPointTol) {
        clipped.push_back(a);
        if (std::fabs(da) <= kPointTol)
          addCap(a);
      }
      if ((da > kPointTol && db < -kPointTol) || (da < -kPointTol && db > kPointTol)) {
        // The share of the way from a to b at which the distance is zero. With a at 3 and b at -1
        // it is 3 / 4. The signs differ by more than the tolerance, so the divisor cannot vanish.
        const position x = a + (da / (da - db)) * (b - a);
        clipped.push_back(x);
        addCap(x);
      }
    }
    if (clipped.size() >= 3) {
      out.push_back(clipped);
      from.push_back(faces[k]);
    }
  }
  if (cap.size() >= 3) {
    // Round the cap's centre, anticlockwise about its outward normal (away from the kept side).
    SPAvector mid;
    for (const position& p : cap)
      mid = mid + asVec(p);
    const position c = position() + (1.0 / double(cap.size())) * mid;
    // The section of a convex solid is convex, so sorting its corners by their angle about an
    // inner point gives the outline. The frame's normal points away from the kept side, which
    // makes the order anticlockwise seen from outside the part.
    const plane_frame f(c, unit_vector((-1.0) * keep));
    std::sort(cap.begin(), cap.end(), [&](const position& a, const position& b) {
      double ax, ay, bx, by;
      f.to2(a, ax, ay), f.to2(b, bx, by);
      return std::atan2(ay, ax) < std::atan2(by, bx);
    });
    out.push_back(cap);
    from.push_back(nullptr);
  }
  return polyhedronOf(out, from);
}

// The two faces of the solid square to the cylinder's axis, nearest its low and its high end.
void endFaces(BODY* body, const FACE* side, FACE*& low, FACE*& high)
{
  // Compares faces by where they stand along the cylinder's axis. Both answers stay null without a
  // suitable face, and both name the same face if there is one alone; the caller has to test for
  // that.
  low = high = nullptr;
  double lowAt = HUGE_VAL, highAt = -HUGE_VAL;
  forEachFace(body, [&](FACE* f) {
    if (roundFace(f) || std::fabs(std::fabs(f->normal() % side->normal()) - 1) > 1e-9)
      return;
    const double at = (f->root() - side->root()) % side->normal();
    if (at < lowAt)
      lowAt = at, low = f;
    if (at > highAt)
      highAt = at, high = f;
  });
}

// Whether the cylinder passes right through the solid as a hole: every face of the solid runs
// along the axis but two square to it, which the cylinder spans, and its circle lies inside
// both of them, clear of their edges and holes.
bool drillable(BODY* blank, const FACE* side)
{
  if (!blank || !blank->lump() || is_sheet_body(blank) || blank->lump()->next())
    return false;
  const unit_vector& axis = side->normal();
  FACE *low = nullptr, *high = nullptr;
  endFaces(blank, side, low, high);
  if (!low || !high || low == high)
    return false;
  bool ok = true;
  int ends = 0;
  forEachFace(blank, [&](FACE* f) {
    // Round faces already in the solid are allowed if they are cylinders along the same direction,
    // so one plate can be drilled several times.
    if (roundFace(f)) {
      // Another hole or wall along it; cones are not drilled.
      ok = ok && f->is_cylindrical() && std::fabs(std::fabs(f->normal() % axis) - 1) <= 1e-9;
      return;
    }
    const double along = std::fabs(f->normal() % axis);
    if (std::fabs(along - 1) <= 1e-9)
      ++ends;
    else if (along > 1e-9)
      ok = false;
  });
  if (!ok || ends != 2)
    return false;
  double spanLow, spanHigh;
  cylinderSpan(side, spanLow, spanHigh);
  // The positions of the two end faces on the cylinder's axis. The cylinder must reach both, or
  // the hole would be blind.
  const double a = (low->root() - side->root()) % axis, b = (high->root() - side->root()) % axis;
  if (spanLow > a + kPointTol || spanHigh < b - kPointTol)
    return false;
  // The circle in each end face: sampled points inside, no edge of the face within the radius
  // band, and no other hole's wall near it.
  const double r = side->cylinder_radius();
  const unit_vector u(std::fabs(axis.x) < 0.9 ? SPAvector(1, 0, 0) * axis : SPAvector(0, 1, 0) * axis);
  const SPAvector v = axis * u;
  for (FACE* f : {low, high}) {
    const double at = (f->root() - side->root()) % axis;
    const position c = side->root() + at * axis;
    // Shows that the circle lies in the face and not, for instance, around a hole of it. Between
    // the samples nothing is proved; the distances to the edges below take care of that.
    for (int k = 0; k < 64; ++k) {
      const double t = 2 * kPi * k / 64;
      point_face_containment where;
      api_point_in_face(c + (r * std::cos(t)) * u + (r * std::sin(t)) * v, f, where);
      if (where != point_inside_face)
        return false;
    }
    ENTITY_LIST edges;
    api_get_edges(f, edges);
    for (int i = 0; i < edges.count(); ++i) {
      std::vector<position> pts;
      const EDGE* e = static_cast<EDGE*>(edges[i]);
      edgePoints(e, 1e-4, pts);
      pts.push_back(e->end_pos());
      for (size_t k = 0; k + 1 < pts.size(); ++k) {
        // The segment's nearest approach to the centre, in the face's plane.
        const SPAvector d = pts[k + 1] - pts[k], w = c - pts[k];
        const double len2 = d % d;
        const double t = len2 > 0 ? std::max(0.0, std::min(1.0, (w % d) / len2)) : 0;
        const SPAvector off = (pts[k] + t * d) - c;
        // The part along the axis is removed, which leaves the distance in the face's plane. It
        // must exceed the radius for each edge of the outline and of existing holes, so that the
        // new circle touches none.
        if ((off + (-(off % axis)) * axis).len() <= r + kPointTol)
          return false;
      }
    }
  }
  return true;
}

// The side face of a round cylinder solid, or null.
FACE* cylinderSide(BODY* body)
{
  if (!body || !body->lump() || is_sheet_body(body))
    return nullptr;
  FACE* side = nullptr;
  int count = 0;
  forEachFace(body, [&](FACE* f) {
    ++count;
    if (f->is_cylindrical() && f->full_turn())
      side = f;
  });
  // A whole cylinder has two flat ends and its side. The side found is trusted as such only if the
  // body has exactly three faces; a drilled block has more.
  return count == 3 ? side : nullptr;
}
} // namespace

namespace
{
// The common part of two solids: apart, nothing; two convex solids of flat faces, the blank cut
// by the plane of each of the tool's faces. Anything else is refused, both bodies unchanged.
outcome intersectConvex(BODY* tool, BODY* blank, bool apart)
{
  // A blank emptied by an earlier operation is accepted, so that a series of tools can be applied
  // without checking in between. The tool is used up here as in the other successful cases.
  if (!blank->lump() && !blank->wire()) {
    delete tool; // nothing was left after an earlier tool: nothing stays
    return {};
  }
  const bool solids = tool->lump() && blank->lump() && !is_sheet_body(tool) && !is_sheet_body(blank);
  if (!solids)
    return failed(ACIS_NOT_SUPPORTED, "only solids are intersected");
  if (apart) {
    // Solids that do not reach each other share nothing: the blank keeps its address and becomes
    // an empty body.
    acis_builder::replaceContent(blank, new BODY);
    delete tool;
    return {};
  }
  std::vector<std::vector<position>> toolRings, rings;
  std::vector<const FACE*> toolFaces, faces;
  if (!convexRings(tool, toolRings, toolFaces) || !convexRings(blank, rings, faces))
    return failed(ACIS_NOT_SUPPORTED, "only convex solids of flat faces are intersected");
  // Each cut answers a new convex solid, made of copies of the faces it keeps.
  BODY* part = nullptr;
  // A convex tool is the common part of the half-spaces behind its faces, so the blank is cut once
  // for each of them. The kept side is the one against the face's normal.
  for (const FACE* cutter : toolFaces) {
    BODY* next = keepSide(rings, faces, cutter->root(), unit_vector((-1.0) * cutter->normal()));
    // The previous part is deleted after the next one is built, because faces still points into it
    // and gives the next part its colours. In the first round the faces belong to the blank
    // itself, which must stay whole until the end.
    delete part;
    part = next;
    rings.clear(), faces.clear();
    if (!part)
      break; // nothing is left
    // Reads the new part back for the next cut and at the same time proves that it is still a
    // closed convex solid; a part with an open edge would be taken for a sheet and refused.
    if (!convexRings(part, rings, faces)) {
      delete part;
      return failed(ACIS_NOT_SUPPORTED, "the intersection could not be closed");
    }
  }
  acis_builder::replaceContent(blank, part ? part : new BODY);
  delete tool;
  return {};
}
} // namespace

static outcome ownBoolean(BODY* tool, BODY* blank, BOOL_TYPE op)
{
  if (!tool || !blank)
    return failed(ACIS_NULL_ENTITY);
  if (tool == blank)
    return failed(ACIS_BAD_ARGUMENT, "a body cannot be combined with itself");
  if (op != SUBTRACTION && op != UNION && op != INTERSECTION)
    return failed(ACIS_BAD_ARGUMENT, "no such boolean operation");
  // Boxes decide quickly that bodies are apart. They must be separated by more than the point
  // tolerance along some axis, so bodies that touch are not apart. Overlapping boxes prove
  // nothing, and the cases below look closer.
  const SPAbox tb = boxOf(tool), bb = boxOf(blank);
  const bool apart = tb.empty() || bb.empty() || tb.high.x < bb.low.x - kPointTol ||
                     bb.high.x < tb.low.x - kPointTol || tb.high.y < bb.low.y - kPointTol ||
                     bb.high.y < tb.low.y - kPointTol || tb.high.z < bb.low.z - kPointTol ||
                     bb.high.z < tb.low.z - kPointTol;
  if (op == INTERSECTION)
    return intersectConvex(tool, blank, apart);
  if (op == UNION && apart && tool->lump() && blank->lump() && !is_sheet_body(tool) && !is_sheet_body(blank)) {
    // Solids apart: one body, each a lump of its own.
    acis_builder::mergeLumps(blank, tool);
    return {};
  }
  if (op == UNION) {
    // Sheets apart in one plane: one body of both areas, each a lump of its own.
    FACE* a = is_sheet_body(tool) ? tool->lump()->shell()->face() : nullptr;
    FACE* b = is_sheet_body(blank) ? blank->lump()->shell()->face() : nullptr;
    if (!apart || !a || !b || roundFace(a) || roundFace(b) ||
        std::fabs(std::fabs(a->normal() % b->normal()) - 1) > 1e-9 ||
        std::fabs((a->root() - b->root()) % b->normal()) > kPointTol)
      return failed(ACIS_NOT_SUPPORTED, "only sheets apart in one plane are united");
    acis_builder::mergeLumps(blank, tool);
    return {};
  }
  // What remains is a subtraction. A tool that does not reach the blank removes nothing, and it is
  // used up all the same.
  if (apart) {
    delete tool;
    return {};
  }
  if (FACE* side = cylinderSide(tool); side && drillable(blank, side)) {
    double low, high;
    cylinderSpan(side, low, high);
    FACE *lowFace = nullptr, *highFace = nullptr;
    endFaces(blank, side, lowFace, highFace);
    const unit_vector& axis = side->normal();
    const double a = (lowFace->root() - side->root()) % axis, b = (highFace->root() - side->root()) % axis;
    // Positions are measured from the cylinder's root. The hole begins at the low face and runs b
    // - a to the high one, however far the cylinder itself stands out on both sides.
    acis_builder::drillHole(blank, lowFace, highFace, side->root() + a * axis, axis, b - a,
                            side->cylinder_radius());
    delete tool;
    return {};
  }
  if (FACE* side = cylinderSide(tool)) {
    // A cylinder round a convex solid cuts it at its end planes.
    std::vector<std::vector<position>> rings;
    std::vector<const FACE*> faces;
    if (!convexRings(blank, rings, faces))
      return failed(ACIS_NOT_SUPPORTED, "only convex solids of planar faces are cut by a cylinder");
    double low, high;
    cylinderSpan(side, low, high);
    const unit_vector& axis = side->normal();
    bool below = false, above = false, within = false;
    ENTITY_LIST vs;
    api_get_vertices(blank, vs);
    for (int i = 0; i < vs.count(); ++i) {
      // Every vertex has to lie strictly within the cylinder's radius. As the solid is convex, all
      // of it then lies within, and the side surface cuts nothing: only the two end planes do.
      const SPAvector w = static_cast<VERTEX*>(vs[i])->geometry() - side->root();
      const double t = w % axis;
      if ((w + (-t) * axis).len() >= side->cylinder_radius() - kPointTol)
        return failed(ACIS_NOT_SUPPORTED, "the cylinder does not span the solid");
      below = below || t < low - kPointTol;
      above = above || t > high + kPointTol;
      within = within || (t > low + kPointTol && t < high - kPointTol);
    }
    if (below && above)
      return failed(ACIS_NOT_SUPPORTED, "a cut into two pieces is not supported");
    BODY* part = nullptr;
    // The cylinder removes what lies between its ends. If the solid reaches out below, the part
    // under the low end stays; if above, the part over the high end. If it reaches out on neither
    // side nothing stays and part remains null.
    if (below || above) {
      const bool keepBelow = below;
      const position p0 = side->root() + (keepBelow ? low : high) * axis;
      part = keepSide(rings, faces, p0, unit_vector(keepBelow ? (-1.0) * axis : SPAvector(axis)));
      if (!part && within)
        return failed(ACIS_NOT_SUPPORTED, "the cut could not be closed");
    }
    // part is null when nothing is left, and the blank then becomes an empty body, not a deleted
    // one: the caller's pointer stays good.
    acis_builder::replaceContent(blank, part ? part : new BODY);
    delete tool;
    return {};
  }
  FACE* tf = onlyFace(tool);
  FACE* bf = onlyFace(blank);
  auto refused = [] {
    return failed(ACIS_NOT_SUPPORTED, "the bodies overlap in a way this modeller cannot cut");
  };
  if (!tf || !bf || !is_sheet_body(tool) || !is_sheet_body(blank) || roundFace(tf) ||
      roundFace(bf) || tf->loop()->next() ||
      std::fabs(std::fabs(tf->normal() % bf->normal()) - 1) > 1e-9 ||
      std::fabs((tf->root() - bf->root()) % bf->normal()) > kPointTol)
    return refused();
  // Edges that meet would need the faces cut.
  ENTITY_LIST te, be;
  api_get_edges(tool, te), api_get_edges(blank, be);
  // Once no edges meet, each outline lies wholly inside or wholly outside the other, and testing a
  // single corner of each below settles which.
  for (int i = 0; i < te.count(); ++i)
    for (int k = 0; k < be.count(); ++k) {
      std::vector<position> meet;
      // Edges whose meeting is unknown may cross as well.
      if (!api_intersect_curves(static_cast<EDGE*>(te[i]), static_cast<EDGE*>(be[k]), meet).ok() ||
          !meet.empty())
        return refused();
    }
  const position toolPoint = tf->loop()->start()->start()->geometry();
  const position blankPoint = bf->loop()->start()->start()->geometry();
  std::vector<BODY*> wires;
  // The tool lies within the blank's area and becomes a hole of it. Holes of the blank that lie
  // inside the tool vanish in the larger one and are left out. The outline is passed first, as
  // api_cover_planar_wires() takes the first wire for it.
  if (inFace(toolPoint, bf)) {
    wires.push_back(wireOfLoop(bf->loop()));
    for (const LOOP* l = bf->loop()->next(); l; l = l->next())
      if (!inFace(l->start()->start()->geometry(), tf))
        wires.push_back(wireOfLoop(l));
    wires.push_back(wireOfLoop(tf->loop()));
  } else if (inFace(blankPoint, tf)) {
    // Nothing of the blank is left.
    BODY* empty = new BODY;
    acis_builder::replaceContent(blank, empty);
    delete tool;
    return {};
  } else {
    delete tool; // apart, or in one of the blank's holes
    return {};
  }
  BODY* sheet = nullptr;
  const outcome o = api_cover_planar_wires(wires, sheet);
  // The wires served as a pattern and go in either case. On a refusal the tool and the blank are
  // still unchanged.
  for (BODY* w : wires)
    delete w;
  if (!o.ok())
    return o;
  acis_builder::replaceContent(blank, sheet);
  delete tool;
  return {};
}

namespace
{
// Sections of more corners than this are refused: their checks compare corners pairwise.
constexpr size_t kMaxSectionCorners = 4096;

// The corners of a loop of straight edges in loop order; false, with the reason, for curved ones.
outcome straightCorners(const std::vector<const COEDGE*>& cs, std::vector<position>& corners, const char* what)
{
  // Collects the start of each coedge, so the corners come in the direction of travel and none is
  // repeated. what names the operation for the message.
  for (const COEDGE* c : cs) {
    if (c->edge()->geometry().kind != edge_curve::kLine)
      return failed(ACIS_NOT_SUPPORTED, std::string(what) +
                                          " of arcs, circles or splines would need curved faces, which this "
                                          "modeller has only as straight cylinders: use straight-edged profiles");
    corners.push_back(c->start()->geometry());
  }
  return {};
}

// Whether the point lies inside the ring, both seen in the plane's frame (crossings of a ray).
bool insideRing(const plane_frame& f, const position& p, const std::vector<position>& ring)
{
  double x, y;
  f.to2(p, x, y);
  bool in = false;
  // j trails i by one, so the pair runs over the edges including the closing one. The ray goes
  // towards +x, and the half-open comparison counts a corner lying at its height once. Points on
  // the ring itself get no reliable answer.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    double xi, yi, xj, yj;
    f.to2(ring[i], xi, yi), f.to2(ring[j], xj, yj);
    if ((yi > y) != (yj > y) && x < xj + (y - yj) * (xi - xj) / (yi - yj))
      in = !in;
  }
  return in;
}

// Whether two segments of one plane cross or touch, in the plane's frame.
bool segmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
  // Answers the side of the line pq on which r lies, and 0 in between. The tested value is twice a
  // triangle's area, hence the squared tolerance.
  auto orient = [](double px, double py, double qx, double qy, double rx, double ry) {
    const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
    return v > kPointTol * kPointTol ? 1 : v < -kPointTol * kPointTol ? -1 : 0;
  };
  const int o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
  const int o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
  // Each segment has the ends of the other on different sides. A side of 0 counts as different
  // here too, so a touch can already be found by this test.
  if (o1 != o2 && o3 != o4)
    return true;
  auto within = [](double p, double q, double r) { return r >= std::min(p, q) - kPointTol && r <= std::max(p, q) + kPointTol; };
  auto on = [&](int o, double px, double py, double qx, double qy, double rx, double ry) {
    return o == 0 && within(px, qx, rx) && within(py, qy, ry);
  };
  // Handles ends that lie on the other segment's line: they meet if the point is also within the
  // segment's extent in both coordinates.
  return on(o1, ax, ay, bx, by, cx, cy) || on(o2, ax, ay, bx, by, dx, dy) || on(o3, cx, cy, dx, dy, ax, ay) ||
         on(o4, cx, cy, dx, dy, bx, by);
}

// Whether the loops of one plane stay apart: no edge crosses or touches another that is not its
// neighbour in the same loop.
bool loopsApart(const std::vector<std::vector<position>>& loops, const unit_vector& normal)
{
  // Compares each pair of edges, so the time grows with the square of the number of corners;
  // callers limit the corners or count on small profiles.
  const plane_frame f(loops[0][0], normal);
  struct Seg
  {
    double ax, ay, bx, by;
    size_t loop, index, count;
  };
  std::vector<Seg> segs;
  for (size_t k = 0; k < loops.size(); ++k)
    for (size_t i = 0; i < loops[k].size(); ++i) {
      Seg g{0, 0, 0, 0, k, i, loops[k].size()};
      f.to2(loops[k][i], g.ax, g.ay), f.to2(loops[k][(i + 1) % loops[k].size()], g.bx, g.by);
      segs.push_back(g);
    }
  for (size_t i = 0; i < segs.size(); ++i)
    for (size_t j = i + 1; j < segs.size(); ++j) {
      const Seg &a = segs[i], &b = segs[j];
      // Neighbours share a corner and would be reported as touching. In a loop of n edges the last
      // and the first are neighbours as well, which the remainder takes care of.
      if (a.loop == b.loop && ((a.index + 1) % a.count == b.index || (b.index + 1) % b.count == a.index))
        continue;
      if (segmentsMeet(a.ax, a.ay, a.bx, a.by, b.ax, b.ay, b.bx, b.by))
        return false;
    }
  // With no crossings, one corner tells where a whole loop lies: each hole inside the outline and
  // outside every other hole.
  auto inside = [&](const position& p, const std::vector<position>& ring) { return insideRing(f, p, ring); };
  for (size_t k = 1; k < loops.size(); ++k) {
    if (!inside(loops[k][0], loops[0]))
      return false;
    for (size_t m = 1; m < loops.size(); ++m)
      if (m != k && inside(loops[k][0], loops[m]))
        return false;
  }
  return true;
}

size_t cornerCount(const std::vector<std::vector<position>>& loops)
{
  size_t n = 0;
  for (const auto& l : loops)
    n += l.size();
  return n;
}

position centreOf(const std::vector<position>& ring)
{
  // The mean of the corners, which depends on how they are spread and is not the centre of the
  // area. It serves to compare sections and to give a direction between them.
  SPAvector sum;
  for (const position& p : ring)
    sum = sum + asVec(p);
  return position() + (1.0 / double(ring.size())) * sum;
}
} // namespace

namespace
{
// Partners for the coedges running each edge, two in opposite senses; a sheet's boundary edges
// (when open) have one. False where the coedges do not pair so.
bool pairPartners(const std::vector<COEDGE*>& all, bool closed)
{
  // Coedges are gathered by their edge, so faces can be made in any order. A solid needs two on
  // each, one in each sense; a sheet may have edges with one. This is also the final check that
  // the faces fit together.
  std::unordered_map<const EDGE*, std::vector<COEDGE*>> byEdge;
  for (COEDGE* c : all)
    byEdge[c->edge()].push_back(c);
  for (auto& [edge, cs] : byEdge) {
    if (cs.size() == 1 && !closed)
      continue;
    if (cs.size() != 2 || cs[0]->sense() == cs[1]->sense())
      return false;
    acis_builder::partners(cs[0], cs[1]);
  }
  return true;
}

// A piece of a tapered profile's loop in the direction it runs: a line, or an arc about centre
// turning anticlockwise (ccw) or clockwise about the extrusion by sweep.
struct taper_piece
{
  // start and end are in the order of travel, not of the edge the piece came from. The sweep is
  // positive in both directions, and ccw carries the sign.
  bool arc = false;
  position start, end, centre;
  double radius = 0, sweep = 0;
  bool ccw = true;
  // The direction of travel at p.
  unit_vector along(const position& p, const unit_vector& up) const
  {
    if (!arc)
      return unit_vector(end - start);
    return unit_vector((ccw ? 1.0 : -1.0) * (up * (p - centre)));
  }
};

// The flat face of lines and arcs swept square to itself by height with its sides leaning in by
// the taper: planar sides for lines, parts of cones for arcs, each corner where an arc meets
// another edge smooth (its side edge straight), so every side edge runs from a corner to the
// corner inset at the top.
outcome taperCurved(const FACE* face, const SPAvector& path, double taper, bool solid, BODY*& body)
{
  const unit_vector& normal = face->normal();
  const double height = path % normal;
  // Off the perpendicular an arc's side would become an oblique cone, which the face type cannot
  // hold. The path's part along the normal has to equal its full length.
  if (std::fabs(std::fabs(height) - path.len()) > 1e-9 * std::max(1.0, path.len()))
    return failed(ACIS_NOT_SUPPORTED, "a profile with arcs or circles is tapered only square to itself");
  const unit_vector up(height > 0 ? SPAvector(normal) : (-1.0) * normal);
  // How far the sides move inwards over the height: height 10 at 45 degrees gives 10. A negative
  // taper makes this negative and lets the sides lean out.
  const double h = std::fabs(height), inset = h * std::tan(taper);
  // The loops as pieces, the outline anticlockwise about up and holes clockwise.
  std::vector<std::vector<taper_piece>> loops;
  size_t count = 0;
  for (const LOOP* l = face->loop(); l; l = l->next()) {
    loops.emplace_back();
    for (const COEDGE* c : loopCoedges(l)) {
      const edge_curve& g = c->edge()->geometry();
      if (g.kind == edge_curve::kSpline)
        return failed(ACIS_NOT_SUPPORTED, "a tapered extrusion of splines would need spline faces, which this "
                                          "modeller does not have");
      taper_piece p;
      p.start = c->start()->geometry(), p.end = c->end()->geometry();
      if (g.kind == edge_curve::kArc) {
        p.arc = true, p.centre = g.centre, p.radius = g.radius, p.sweep = g.endAngle - g.startAngle;
        p.ccw = ((g.normal % up) > 0) == (c->sense() == FORWARD);
      }
      loops.back().push_back(p);
    }
    // For a path against the normal the face is seen from its other side, where the loops appear
    // reversed. The order, the ends and the turning direction of each piece are all switched to
    // restore the winding about up.
    if (height < 0) {
      std::reverse(loops.back().begin(), loops.back().end());
      for (taper_piece& p : loops.back())
        std::swap(p.start, p.end), p.ccw = !p.ccw;
    }
    count += loops.back().size();
  }
  if (count > kMaxSectionCorners)
    return failed(ACIS_NOT_SUPPORTED, "the profile has more than 4096 corners");
  const char* meet = "at this taper angle the sides meet before the height is reached: take a smaller angle or "
                     "a lower height";
  // The top of each corner and piece: inset to the left of the run, which is the material's side.
  std::vector<std::vector<position>> corners(loops.size());
  std::vector<std::vector<double>> radii(loops.size());
  std::vector<std::vector<position>> outline(loops.size()); // the top sampled, for the crossing check
  for (size_t k = 0; k < loops.size(); ++k) {
    const auto& ring = loops[k];
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      const taper_piece& in = ring[(i + n - 1) % n];
      const taper_piece& out = ring[i];
      const unit_vector a(up * in.along(out.start, up)), b(up * out.along(out.start, up));
      // The sum of the two left-hand unit vectors, scaled by 1 / (1 + a.b), lies at a distance of
      // 1 from both edges. Along a straight run a = b and the result is a itself; at a right angle
      // it is a + b. The divisor vanishes where the profile doubles back.
      const double bend = 1 + a % b;
      if (bend < 1e-9)
        return failed(ACIS_BAD_ARGUMENT, "the profile turns back on itself");
      if ((in.arc || out.arc) && n > 1 && (a * b).len() > 1e-6)
        return failed(ACIS_NOT_SUPPORTED, "a sharp corner where an arc meets another edge would taper into a "
                                          "curved side edge, which this modeller does not have: round the corner "
                                          "or use straight edges");
      corners[k].push_back(out.start + path + (inset / bend) * (a + b));
    }
    for (size_t i = 0; i < n; ++i) {
      const taper_piece& p = ring[i];
      const position& t0 = corners[k][i];
      const position& t1 = corners[k][(i + 1) % n];
      double r = 0;
      if (p.arc) {
        // The material is to the left. An anticlockwise arc has its centre there and shrinks with
        // the inset; a clockwise one grows. Radius 5 with an inset of 2 gives 3 or 7.
        r = p.radius + (p.ccw ? -inset : inset);
        if (r <= kPointTol)
          return failed(ACIS_BAD_ARGUMENT, meet);
        const unit_vector from(t0 - (p.centre + path));
        const SPAvector across = (p.ccw ? 1.0 : -1.0) * (up * from);
        // The arcs of the top are sampled at steps of pi/32 or less, for the crossing test alone.
        // The edges made later are true arcs.
        const int steps = std::max(2, int(std::ceil(p.sweep / (kPi / 32))));
        for (int s2 = 0; s2 < steps; ++s2) {
          const double a = p.sweep * s2 / steps;
          outline[k].push_back(p.centre + path + (r * std::cos(a)) * from + (r * std::sin(a)) * across);
        }
      } else {
        // A straight edge must keep its direction at the top. When its ends have changed places,
        // the sides next to it met below the height asked for.
        if ((t1 - t0) % (p.end - p.start) <= kPointTol * kPointTol)
          return failed(ACIS_BAD_ARGUMENT, meet);
        outline[k].push_back(t0);
      }
      radii[k].push_back(r);
    }
  }
  if (!loopsApart(outline, normal))
    return failed(ACIS_BAD_ARGUMENT, "at this taper angle the top of the profile would cross itself: take "
                                     "a smaller angle or a lower height");
  acis_builder b;
  std::vector<COEDGE*> all;
  auto co = [&](EDGE* e, REVBIT sense) {
    all.push_back(b.coedge(e, sense));
    return all.back();
  };
  // The normal follows the turning direction, so the arc runs from 0 to its positive sweep
  // whichever way it turns. Taking major from the start vertex puts angle 0 exactly there.
  auto arcEdge = [&](VERTEX* s, VERTEX* e, const taper_piece& p, const position& centre, double radius) {
    edge_curve g;
    g.kind = edge_curve::kArc;
    g.centre = centre, g.radius = radius, g.normal = unit_vector((p.ccw ? 1.0 : -1.0) * up);
    g.major = unit_vector(s->geometry() - centre), g.startAngle = 0, g.endAngle = p.sweep;
    return b.edge(s, e, g);
  };
  std::vector<FACE*> faces;
  std::vector<std::vector<COEDGE*>> bottomLoops, topLoops;
  for (size_t k = 0; k < loops.size(); ++k) {
    const auto& ring = loops[k];
    const size_t n = ring.size();
    std::vector<VERTEX*> low(n), high(n);
    std::vector<EDGE*> rise(n, nullptr), bottom(n), top(n);
    for (size_t i = 0; i < n; ++i)
      low[i] = b.vertex(ring[i].start), high[i] = b.vertex(corners[k][i]);
    // A loop of one whole circle has no corners for side edges to rise from. Its side is a full
    // cone with two separate circles as loops.
    const bool circle = n == 1 && ring[0].arc;
    for (size_t i = 0; i < n && !circle; ++i)
      rise[i] = b.edge(low[i], high[i], edge_curve());
    for (size_t i = 0; i < n; ++i) {
      const taper_piece& p = ring[i];
      const size_t j = (i + 1) % n;
      if (p.arc) {
        bottom[i] = arcEdge(low[i], low[j], p, p.centre, p.radius);
        top[i] = arcEdge(high[i], high[j], p, p.centre + path, radii[k][i]);
      } else {
        bottom[i] = b.edge(low[i], low[j], edge_curve());
        top[i] = b.edge(high[i], high[j], edge_curve());
      }
    }
    bottomLoops.emplace_back(), topLoops.emplace_back();
    // The bottom looks away from the sweep, so its loop runs backwards with reversed edges; the
    // top runs forwards. For a sheet neither is made, and the edges keep the side's coedge alone.
    for (size_t i = n; solid && i-- > 0;)
      bottomLoops.back().push_back(co(bottom[i], REVERSED));
    for (size_t i = 0; solid && i < n; ++i)
      topLoops.back().push_back(co(top[i], FORWARD));
    // Each side: along its bottom, up the far side edge, back along its top, down the near one.
    for (size_t i = 0; i < n; ++i) {
      const taper_piece& p = ring[i];
      const size_t j = (i + 1) % n;
      std::vector<LOOP*> sideLoops;
      if (circle) {
        sideLoops = {b.loop({co(bottom[i], FORWARD)}), b.loop({co(top[i], REVERSED)})};
      } else {
        sideLoops = {b.loop({co(bottom[i], FORWARD), co(rise[j], FORWARD), co(top[i], REVERSED),
                             co(rise[i], REVERSED)})};
      }
      if (!p.arc) {
        // The direction along the bottom crossed with the one up the side points out of the
        // material, given that the outline runs anticlockwise about up and holes clockwise.
        const SPAvector outward = (low[j]->geometry() - low[i]->geometry()) * (high[i]->geometry() - low[i]->geometry());
        faces.push_back(b.face(sideLoops, low[i]->geometry(), unit_vector(outward)));
        continue;
      }
      // The cone about the arc's centre along up, its angles from where the arc starts turning
      // anticlockwise about up.
      const position& from = p.ccw ? p.start : p.end;
      // The slope is the change of radius over the height: from 5 to 3 over 10 it is -0.2. Round
      // faces count their angles anticlockwise about the axis, so a clockwise arc is entered from
      // its end. Clockwise arcs have the material outside, which is what the hole flag says.
      faces.push_back(b.round(sideLoops, p.centre, up, p.radius, (radii[k][i] - p.radius) / h,
                              unit_vector(from - p.centre), 0, p.sweep, !p.ccw));
    }
  }
  if (solid) {
    std::vector<LOOP*> bl, tl;
    for (auto& l : bottomLoops)
      bl.push_back(b.loop(l));
    for (auto& l : topLoops)
      tl.push_back(b.loop(l));
    faces.push_back(b.face(bl, loops[0][0].start, unit_vector((-1.0) * up)));
    faces.push_back(b.face(tl, corners[0][0], up));
  }
  // The coedges were collected as they were made; pairing them at the end saves looking up
  // neighbours while the faces are built.
  if (!pairPartners(all, solid))
    return failed(ACIS_NOT_SUPPORTED, "the tapered profile does not close into a solid");
  b.shell(faces);
  body = b.release();
  return {};
}
} // namespace

static outcome ownTapered(const FACE* face, const SPAvector& path, double taper, bool solid, BODY*& body)
{
  body = nullptr;
  if (!face || roundFace(face))
    return failed(ACIS_BAD_ARGUMENT, "a tapered extrusion needs a flat profile");
  if (!std::isfinite(path.len() + taper) || std::fabs(taper) >= kPi / 2)
    return failed(ACIS_BAD_ARGUMENT, "the taper angle must lie between -90 and 90 degrees");
  if (std::fabs(path % face->normal()) < kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "sweep path lies in the profile's plane");
  // One curved edge anywhere sends the whole profile to taperCurved(). What follows can assume
  // straight edges.
  for (const LOOP* l = face->loop(); l; l = l->next())
    for (const COEDGE* c : loopCoedges(l))
      if (c->edge()->geometry().kind != edge_curve::kLine)
        return taperCurved(face, path, taper, solid, body);
  std::vector<std::vector<position>> loops;
  for (const LOOP* l = face->loop(); l; l = l->next()) {
    loops.emplace_back();
    const outcome o = straightCorners(loopCoedges(l), loops.back(), "a tapered extrusion");
    if (!o.ok())
      return o;
  }
  if (cornerCount(loops) > kMaxSectionCorners)
    return failed(ACIS_NOT_SUPPORTED, "the profile has more than 4096 corners");
  unit_vector normal;
  outcome o = checkSection(loops, normal);
  if (!o.ok())
    return o;
  const double height = path % normal;
  if (std::fabs(height) < kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "sweep path lies in the profile's plane");
  windAbout(loops, path);
  // Each side leans in by the taper: its edge at the top lies inset by this much, to the left of
  // its run, which is the material's side of the outline and of every hole alike.
  const unit_vector up(height > 0 ? SPAvector(normal) : (-1.0) * normal);
  const double inset = std::fabs(height) * std::tan(taper);
  std::vector<std::vector<position>> top;
  for (const auto& ring : loops) {
    const size_t n = ring.size();
    std::vector<unit_vector> left(n);
    // The inward direction of each side. Sides i - 1 and i meet at corner i, which the next loop
    // uses to move that corner.
    for (size_t i = 0; i < n; ++i)
      left[i] = unit_vector(up * unit_vector(ring[(i + 1) % n] - ring[i]));
    top.emplace_back();
    for (size_t i = 0; i < n; ++i) {
      const unit_vector& a = left[(i + n - 1) % n];
      const unit_vector& b = left[i];
      // The same corner rule as in taperCurved(). For the square from (0,0) to (10,10) with an
      // inset of 2, the corner at the origin has left-hand directions (1,0) and (0,1) and moves to
      // (2,2).
      const double bend = 1 + a % b;
      if (bend < 1e-9)
        return failed(ACIS_BAD_ARGUMENT, "the profile turns back on itself");
      top.back().push_back(ring[i] + path + (inset / bend) * (a + b));
    }
    // Every edge keeps its direction at the top, or the sides have met below it.
    for (size_t i = 0; i < n; ++i)
      if ((top.back()[(i + 1) % n] - top.back()[i]) % (ring[(i + 1) % n] - ring[i]) <= kPointTol * kPointTol)
        return failed(ACIS_BAD_ARGUMENT, "at this taper angle the sides meet before the height is reached: "
                                         "take a smaller angle or a lower height");
  }
  // Each edge can keep its direction and the shape still fold over itself, for example where a
  // hole grows into the outline. This test covers the top as a whole.
  if (!loopsApart(top, normal))
    return failed(ACIS_BAD_ARGUMENT, "at this taper angle the top of the profile would cross itself: take "
                                     "a smaller angle or a lower height");
  return loftRings({loops, top}, solid, body);
}

static outcome ownLoft(const std::vector<BODY*>& sections, bool solid, BODY*& body)
{
  body = nullptr;
  if (sections.size() < 2)
    return failed(ACIS_BAD_ARGUMENT, "a loft needs two cross sections or more");
  std::vector<std::vector<std::vector<position>>> rings;
  std::vector<unit_vector> normals;
  for (BODY* wire : sections) {
    if (!wire || !wire->wire() || wire->lump() || !is_closed_wire(wire))
      return failed(ACIS_WIRE_NOT_CLOSED, "every cross section must be a closed curve");
    std::vector<const COEDGE*> cs;
    const COEDGE* c = wire->wire()->coedge();
    do {
      // The count is part of the condition so that a ring far beyond the limit is not gathered to
      // its end before it is refused.
      cs.push_back(c);
      c = c->next();
    } while (c && c != wire->wire()->coedge() && cs.size() <= kMaxSectionCorners);
    if (cs.size() > kMaxSectionCorners)
      return failed(ACIS_NOT_SUPPORTED, "a cross section has more than 4096 corners");
    rings.push_back({{}});
    outcome o = straightCorners(cs, rings.back()[0], "a loft");
    if (!o.ok())
      return o;
    normals.emplace_back();
    o = checkSection(rings.back(), normals.back());
    if (!o.ok())
      return o;
    if (!loopsApart(rings.back(), normals.back()))
      return failed(ACIS_BAD_ARGUMENT, "a cross section crosses itself");
  }
  // Sides are drawn between corners of equal index, so the sections must have as many corners as
  // the first. None are added to make them match.
  const size_t n = rings[0][0].size();
  for (const auto& r : rings)
    if (r[0].size() != n)
      return failed(ACIS_NOT_SUPPORTED, "the cross sections have different numbers of corners (" +
                                          std::to_string(n) + " and " + std::to_string(r[0].size()) +
                                          "): this modeller lofts sections of equal corner counts");
  // Each section wound about the way on from it; the next one wholly ahead of its plane and it
  // wholly behind the next one's, so the sides between them cannot pass through either.
  std::vector<position> centres;
  for (const auto& r : rings)
    centres.push_back(centreOf(r[0]));
  for (size_t s = 0; s < rings.size(); ++s) {
    // The last section has no successor and uses the way from the one before it. All sections are
    // thereby wound about the direction of progress.
    const size_t a = s + 1 < rings.size() ? s : s - 1;
    const SPAvector way = centres[a + 1] - centres[a];
    if (std::fabs(way % normals[s]) < kPointTol)
      return failed(ACIS_BAD_ARGUMENT, "two successive cross sections lie in one plane or cross each other");
    windAbout(rings[s], way);
  }
  for (size_t s = 0; s + 1 < rings.size(); ++s) {
    const SPAvector way = centres[s + 1] - centres[s];
    // The section's normal turned to point ahead. All corners of the next section must lie in
    // front of this plane, and with behind the same is asked the other way round; one test alone
    // would let a tilted section reach back through its neighbour.
    const unit_vector ahead(normals[s] % way > 0 ? SPAvector(normals[s]) : (-1.0) * normals[s]);
    const unit_vector behind(normals[s + 1] % way > 0 ? SPAvector(normals[s + 1]) : (-1.0) * normals[s + 1]);
    for (const position& p : rings[s + 1][0])
      if ((p - rings[s][0][0]) % ahead <= kPointTol)
        return failed(ACIS_BAD_ARGUMENT, "two successive cross sections lie in one plane or cross each other");
    for (const position& p : rings[s][0])
      if ((rings[s + 1][0][0] - p) % behind <= kPointTol)
        return failed(ACIS_BAD_ARGUMENT, "two successive cross sections lie in one plane or cross each other");
  }
  // Corners paired so the sides twist least: each section turned to the start that brings its
  // corners nearest the previous section's, both seen from their centres.
  for (size_t s = 1; s < rings.size(); ++s) {
    const std::vector<position>& prev = rings[s - 1][0];
    std::vector<position>& ring = rings[s][0];
    // Tries each rotation k and sums the squared distances between paired corners after moving
    // both centres together. The smallest sum wins, and on a tie the smallest k, so a section
    // already in line stays as it is.
    size_t best = 0;
    double bestSum = HUGE_VAL;
    for (size_t k = 0; k < n; ++k) {
      double sum = 0;
      for (size_t i = 0; i < n; ++i) {
        const SPAvector d = (ring[(i + k) % n] - centres[s]) + (-1.0) * (prev[i] - centres[s - 1]);
        sum += d % d;
      }
      if (sum < bestSum)
        bestSum = sum, best = k;
    }
    // Rotating the list changes where it starts and not its winding, so the work of windAbout() is
    // kept.
    std::rotate(ring.begin(), ring.begin() + long(best), ring.end());
  }
  return loftRings(rings, solid, body);
}

namespace
{
// A face as corner rings (the outline first, then its holes) with its outward normal and the face
// it came from (for its colour), or null for a new one.
struct ring_face
{
  std::vector<std::vector<position>> rings;
  unit_vector normal;
  const FACE* from = nullptr;
};

// One closed body of the faces: corners at one place are one vertex, each edge shared by the two
// faces that run along it in opposite directions; faces that share no edge go into lumps of
// their own. Null when an edge has no partner (the faces do not close).
BODY* bodyOfRingFaces(const std::vector<ring_face>& faces)
{
  std::vector<position> points;
  // Matches a corner to a known point within the tolerance or adds it. From here on corners are
  // compared as numbers, so rounding cannot separate neighbouring faces.
  auto indexOf = [&](const position& p) {
    for (size_t i = 0; i < points.size(); ++i)
      if (dist(points[i], p) <= kPointTol)
        return int(i);
    points.push_back(p);
    return int(points.size() - 1);
  };
  std::vector<std::vector<std::vector<int>>> rings(faces.size());
  // Maps each directed edge to the face that runs it. The face on its other side must run the
  // reversed pair, which is looked up below.
  std::map<std::pair<int, int>, size_t> edgeFace;
  for (size_t f = 0; f < faces.size(); ++f)
    for (const auto& ring : faces[f].rings) {
      std::vector<int> r;
      for (const position& p : ring) {
        const int i = indexOf(p);
        // Consecutive corners that fell together are entered once. A ring left with fewer than
        // three is dropped without giving up the face.
        if (r.empty() || (r.back() != i && r.front() != i))
          r.push_back(i);
      }
      if (r.size() < 3)
        continue;
      for (size_t k = 0; k < r.size(); ++k)
        if (!edgeFace.emplace(std::make_pair(r[k], r[(k + 1) % r.size()]), f).second)
          return nullptr; // two faces run along one edge the same way
      rings[f].push_back(r);
    }
  // Faces joined by their edges, as lumps.
  std::vector<size_t> group(faces.size());
  for (size_t f = 0; f < faces.size(); ++f)
    group[f] = f;
  // Finds the representative of a face's group and shortens the path on the way back. Joining the
  // faces on both sides of every edge leaves one group for each connected piece.
  std::function<size_t(size_t)> root = [&](size_t f) { return group[f] == f ? f : group[f] = root(group[f]); };
  for (const auto& [edge, f] : edgeFace) {
    auto other = edgeFace.find({edge.second, edge.first});
    if (other == edgeFace.end())
      return nullptr;
    // The absence of a reversed edge means an opening in the surface, and no body is made. At this
    // point nothing has been allocated that would need freeing.
    group[root(f)] = root(other->second);
  }
  BODY* all = nullptr;
  std::map<size_t, std::vector<size_t>> lumps;
  for (size_t f = 0; f < faces.size(); ++f)
    if (!rings[f].empty())
      lumps[root(f)].push_back(f);
  // Each group is built as a body of its own and then merged as a further lump. A corner where two
  // pieces touch becomes a vertex in each of them, so the pieces share no topology.
  for (const auto& [key, members] : lumps) {
    acis_builder b;
    std::map<int, VERTEX*> verts;
    std::map<std::pair<int, int>, COEDGE*> made;
    std::vector<FACE*> made_faces;
    for (size_t f : members) {
      std::vector<LOOP*> loops;
      for (const auto& r : rings[f]) {
        std::vector<COEDGE*> cs;
        for (size_t k = 0; k < r.size(); ++k) {
          const int s0 = r[k], e0 = r[(k + 1) % r.size()];
          for (int v : {s0, e0})
            if (!verts.count(v))
              verts[v] = b.vertex(points[size_t(v)]);
          auto it = made.find({e0, s0});
          if (it != made.end()) {
            COEDGE* c = b.coedge(it->second->edge(), REVERSED);
            acis_builder::partners(it->second, c);
            cs.push_back(c);
          } else {
            COEDGE* c = b.coedge(b.edge(verts[s0], verts[e0], edge_curve()), FORWARD);
            made[{s0, e0}] = c;
            cs.push_back(c);
          }
        }
        loops.push_back(b.loop(cs));
      }
      FACE* face = b.face(loops, points[size_t(rings[f][0][0])], faces[f].normal);
      if (faces[f].from && faces[f].from->has_colour())
        face->set_colour(faces[f].from->colour());
      made_faces.push_back(face);
    }
    b.shell(made_faces);
    BODY* part = b.release();
    if (all)
      acis_builder::mergeLumps(all, part);
    else
      all = part;
  }
  return all;
}

// Rings of one plane sorted into faces: each outline (anticlockwise about normal) with the holes
// (clockwise) that lie inside it and in no smaller outline. probe gives a point of each hole well
// inside it.
std::vector<ring_face> facesOfRings(std::vector<std::vector<position>> rings, const unit_vector& normal,
                                    const FACE* from)
{
  std::vector<ring_face> out;
  std::vector<std::vector<position>> holes;
  std::vector<double> areas;
  for (auto& r : rings) {
    if (r.size() < 3)
      continue;
    // The sign of the area about the normal tells an outline from a hole, so the caller must
    // deliver rings in the direction the material requires. Rings with practically no area are
    // left out.
    const double a = polygonArea2(r) % normal;
    if (std::fabs(a) <= kPointTol * kPointTol)
      continue;
    if (a > 0) {
      out.push_back(ring_face{{r}, normal, from});
      areas.push_back(a);
    } else {
      holes.push_back(r);
    }
  }
  const plane_frame frame(out.empty() ? position() : out[0].rings[0][0], normal);
  auto inside = [&](const position& p, const std::vector<position>& ring) { return insideRing(frame, p, ring); };
  for (const auto& hole : holes) {
    // The middle of the hole's first edge, a little way into the hole's side of it.
    const position a = hole[0], b = hole[1];
    const SPAvector along = b - a;
    // normal x along points to the left of the edge, so the negative is the right, which is the
    // inner side of a clockwise ring. A point on the hole's corner could lie on an outline's
    // border and give no clear answer; this one is moved in by a thousandth of the edge.
    const position probe = a + 0.5 * along + (-1e-3 * along.len()) * (normal * unit_vector(along));
    size_t best = out.size();
    // Where outlines are nested, such as an island within a hole, the smallest one around the
    // point is the hole's own.
    for (size_t k = 0; k < out.size(); ++k)
      if (inside(probe, out[k].rings[0]) && (best == out.size() || areas[k] < areas[best]))
        best = k;
    if (best == out.size())
      return {}; // a hole in no outline: the rings do not make faces
    out[best].rings.push_back(hole);
  }
  return out;
}
} // namespace

static outcome ownSlice(BODY* body, const position& p0, const unit_vector& keep, BODY*& part)
{
  part = nullptr;
  if (!body || !body->lump() || is_sheet_body(body))
    return failed(ACIS_BAD_ARGUMENT, "only solids are sliced");
  if (!std::isfinite(p0.x + p0.y + p0.z) || !(keep.len() > 0.5))
    return failed(ACIS_BAD_ARGUMENT);
  auto side = [&](const position& p) { return (p - p0) % keep; };
  // The first pass looks at the body without changing it: whether there is material on both sides
  // of the plane, and whether it is made of flat faces and straight edges.
  bool above = false, below = false, curved = false;
  std::vector<const FACE*> faces;
  forEachFace(body, [&](FACE* f) {
    faces.push_back(f);
    if (roundFace(f)) {
      curved = true;
      return;
    }
    for (const LOOP* l = f->loop(); l; l = l->next())
      for (const COEDGE* c : loopCoedges(l)) {
        if (c->edge()->geometry().kind != edge_curve::kLine)
          curved = true;
        const double d = side(c->start()->geometry());
        above = above || d > kPointTol, below = below || d < -kPointTol;
      }
  });
  if (curved)
    return failed(ACIS_NOT_SUPPORTED, "only solids of flat faces and straight edges are sliced this way");
  // Also reached when the body touches the plane from the far side. The answer is an empty body,
  // not null, so the call counts as successful.
  if (!above) {
    part = new BODY; // nothing on the kept side
    return {};
  }
  if (!below)
    return api_copy_body(body, part);

  // The cap closes the kept part, and its outward normal points to the side that was cut away.
  const unit_vector capNormal((-1.0) * keep);
  std::vector<ring_face> out;
  struct Segment
  {
    position from, to;
  };
  std::vector<Segment> capSegments;
  auto refused = [] {
    return failed(ACIS_NOT_SUPPORTED, "the plane meets the solid's corners in a way this modeller cannot cut: "
                                      "move it a little");
  };
  for (const FACE* f : faces) {
    std::vector<std::vector<position>> rings;
    bool anyGone = false, anyKept = false, off = false;
    for (const LOOP* l = f->loop(); l; l = l->next()) {
      rings.emplace_back();
      for (const COEDGE* c : loopCoedges(l)) {
        rings.back().push_back(c->start()->geometry());
        const double d = side(rings.back().back());
        (d < -kPointTol ? anyGone : anyKept) = true;
        off = off || std::fabs(d) > kPointTol;
      }
    }
    // A face in the plane goes: the cap covers what of it bounds the kept part.
    if (!anyKept || !off)
      continue;
    // Such a face is taken over with its loops as they are. Edges it may have in the plane are
    // picked up by the cap below.
    if (!anyGone) {
      out.push_back(ring_face{rings, f->normal(), f});
      continue;
    }
    // The direction of the line in which the face's plane meets the cutting plane. A face parallel
    // to the plane has none, and one that is cut cannot be parallel unless rounding is at work.
    const SPAvector lineDir = f->normal() * keep;
    if (lineDir.len() < 1e-9)
      return refused();
    const unit_vector L(lineDir);
    // The kept runs of each ring, from where it comes onto the kept side to where it leaves.
    std::vector<std::vector<position>> chains, whole;
    for (const auto& r : rings) {
      const size_t n = r.size();
      // The walk begins at a removed corner, so that each kept run is met from its beginning. A
      // ring without one is kept whole.
      size_t start = n;
      for (size_t i = 0; i < n; ++i)
        if (side(r[i]) < -kPointTol) {
          start = i;
          break;
        }
      if (start == n) {
        whole.push_back(r);
        continue;
      }
      std::vector<position> chain;
      for (size_t step = 0; step < n; ++step) {
        const position& a = r[(start + step) % n];
        const position& b = r[(start + step + 1) % n];
        const double da = side(a), db = side(b);
        const bool aGone = da < -kPointTol, bGone = db < -kPointTol;
        // A corner already in the plane is used itself, so that faces meeting there agree on the
        // point. Otherwise the edge is divided in proportion to the distances: 3 above and 1 below
        // cut it at three quarters.
        auto crossing = [&] {
          if (!aGone && std::fabs(da) <= kPointTol)
            return a;
          if (!bGone && std::fabs(db) <= kPointTol)
            return b;
          return a + (da / (da - db)) * (b - a);
        };
        auto add = [&](const position& p) {
          if (chain.empty() || dist(chain.back(), p) > kPointTol)
            chain.push_back(p);
        };
        // Entering starts a new run with the crossing point, and leaving ends it with one. Since
        // the walk started at a removed corner and comes back to it, each run opened is also
        // closed.
        if (aGone && !bGone) {
          chain.clear();
          add(crossing());
          add(b);
        } else if (!aGone && !bGone) {
          // An edge in the plane whose face lies on the far side of it ends the run there and
          // starts the next at its other end.
          if (std::fabs(da) <= kPointTol && std::fabs(db) <= kPointTol && ((f->normal() * (b - a)) % keep) < 0) {
            chains.push_back(chain);
            chain.clear();
          }
          add(b);
        } else if (!aGone && bGone) {
          add(crossing());
          chains.push_back(chain);
          chain.clear();
        }
      }
    }
    // Along the cut line the face is entered and left in turn: each exit joins the next entry.
    struct End
    {
      double t;
      size_t chain;
      bool exit;
    };
    // The two ends of each run, placed by their distance along the cut line. Between a run's exit
    // and the next entry along the line, the face borders on the cap.
    std::vector<End> ends;
    for (size_t k = 0; k < chains.size(); ++k) {
      ends.push_back(End{(chains[k].front() - p0) % L, k, false});
      ends.push_back(End{(chains[k].back() - p0) % L, k, true});
    }
    // Ends at one place are ordered with the exit first, so that a run ending where another begins
    // is paired with it and not with one farther away.
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
      return a.t < b.t - kPointTol || (std::fabs(a.t - b.t) <= kPointTol && a.exit && !b.exit);
    });
    std::vector<size_t> nextOf(chains.size(), chains.size());
    // After sorting, the ends pair off two by two, and each pair must join an exit to an entry.
    // Two of a kind side by side mean that the plane passes a corner in a way the runs do not
    // describe.
    for (size_t k = 0; k + 1 < ends.size(); k += 2) {
      const End &a = ends[k], &b = ends[k + 1];
      if (a.exit == b.exit)
        return refused();
      const End& exit = a.exit ? a : b;
      const End& entry = a.exit ? b : a;
      // The run that leaves here is continued by the run that enters at the other end of the pair.
      // Runs of outline and holes can be linked with each other, which is how a cut through a hole
      // merges it into the outline.
      nextOf[exit.chain] = entry.chain;
    }
    std::vector<bool> used(chains.size(), false);
    for (size_t k = 0; k < chains.size(); ++k) {
      if (used[k])
        continue;
      std::vector<position> ring;
      size_t c = k;
      // Follows the links until a run comes up that was used before. The ring is closed if that is
      // the run it began with; the guard bounds the loop at the number of runs.
      for (size_t guard = 0; guard <= chains.size() && c < chains.size() && !used[c]; ++guard) {
        used[c] = true;
        for (const position& p : chains[c])
          if (ring.empty() || dist(ring.back(), p) > kPointTol)
            ring.push_back(p);
        c = nextOf[c];
      }
      if (c != k)
        return refused();
      if (ring.size() > 1 && dist(ring.front(), ring.back()) <= kPointTol)
        ring.pop_back();
      whole.push_back(ring);
    }
    // A face that only touches the plane from the far side keeps nothing.
    bool flat = true;
    for (const auto& r : whole)
      flat = flat && (r.size() < 3 || std::fabs(polygonArea2(r) % f->normal()) <= kPointTol * kPointTol);
    if (flat)
      continue;
    // A face cut by the plane can fall into several pieces, each of which becomes a face with the
    // colour of the source.
    std::vector<ring_face> pieces = facesOfRings(whole, f->normal(), f);
    if (pieces.empty())
      return refused();
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
  // The cap: edges of the kept faces in the plane that no other kept face runs back along, each
  // run the other way, joined end to start into rings.
  for (const ring_face& face : out)
    for (const auto& r : face.rings)
      for (size_t i = 0; i < r.size(); ++i) {
        const position& a = r[i];
        const position& b = r[(i + 1) % r.size()];
        if (std::fabs(side(a)) > kPointTol || std::fabs(side(b)) > kPointTol)
          continue;
        // An edge in the plane between two kept faces is already matched by its neighbour. Edges
        // without such a match border the opening that the cap has to fill.
        bool paired = false;
        for (const ring_face& other : out)
          for (const auto& q : other.rings)
            for (size_t k = 0; k < q.size() && !paired; ++k)
              paired = dist(q[k], b) <= kPointTol && dist(q[(k + 1) % q.size()], a) <= kPointTol;
        // The cap runs the edge the other way, as the second face along an edge must.
        if (!paired)
          capSegments.push_back(Segment{b, a});
      }
  std::vector<std::vector<position>> capRings;
  std::vector<bool> taken(capSegments.size(), false);
  for (size_t k = 0; k < capSegments.size(); ++k) {
    if (taken[k])
      continue;
    std::vector<position> ring{capSegments[k].from};
    taken[k] = true;
    position at = capSegments[k].to;
    // Looks for the segment that starts where the last one ended until the ring is back at its
    // first point. The number of segments bounds the search, and one that leads nowhere is
    // refused.
    for (size_t guard = 0; guard < capSegments.size() && dist(at, ring.front()) > kPointTol; ++guard) {
      size_t found = capSegments.size();
      for (size_t m = 0; m < capSegments.size(); ++m)
        if (!taken[m] && dist(capSegments[m].from, at) <= kPointTol) {
          found = m;
          break;
        }
      if (found == capSegments.size())
        return refused();
      taken[found] = true;
      ring.push_back(at);
      at = capSegments[found].to;
    }
    if (dist(at, ring.front()) > kPointTol)
      return refused();
    capRings.push_back(ring);
  }
  std::vector<ring_face> caps = facesOfRings(capRings, capNormal, nullptr);
  if (caps.empty())
    return refused();
  out.insert(out.end(), caps.begin(), caps.end());
  // The faces are joined by their corners again, so a solid that falls into separate pieces comes
  // back as one body with several lumps.
  part = bodyOfRingFaces(out);
  if (!part)
    return failed(ACIS_NOT_SUPPORTED, "the cut could not be closed");
  return {};
}

outcome api_revolve_polygon(const std::vector<position>& corners, const position& axisPoint,
                            const unit_vector& axisIn, double angle, BODY*& body)
{
  ACIS_SCRIPTED("api_revolve_polygon");
  body = nullptr;
  if (corners.size() < 3 || corners.size() > kMaxSectionCorners || !(axisIn.len() > 0.5) ||
      !std::isfinite(angle + axisPoint.x + axisPoint.y + axisPoint.z))
    return failed(ACIS_BAD_ARGUMENT);
  if (!(std::fabs(angle) > 1e-9) || std::fabs(angle) > 2 * kPi + 1e-9)
    return failed(ACIS_BAD_ARGUMENT, "the angle of revolution must be more than 0 and at most a full turn");
  // An angle within 1e-9 of a whole turn is rounded to one below. It gives closed circles and no
  // end faces; otherwise a paper-thin gap would remain.
  const bool full = std::fabs(std::fabs(angle) - 2 * kPi) <= 1e-9;
  // Turning the other way is turning about the reversed axis.
  const unit_vector axis = angle < 0 ? unit_vector((-1.0) * axisIn) : axisIn;
  const double sweep = full ? 2 * kPi : std::fabs(angle);
  unit_vector normal;
  const outcome checked = checkSection({corners}, normal);
  if (!checked.ok())
    return checked;
  // The axis must lie in the plane, not just be parallel to it: its direction is square to the
  // normal, and its point is at no distance from the plane.
  if (std::fabs(normal % axis) > 1e-9 || std::fabs((axisPoint - corners[0]) % normal) > kPointTol)
    return failed(ACIS_BAD_ARGUMENT, "the axis must lie in the profile's plane");
  // The corners as (along the axis, off it), the side of the axis they stand on taken as positive.
  const unit_vector off(normal * axis);
  std::vector<double> ts, rs;
  bool plus = false, minus = false;
  // Finds on which side of the axis the corners stand. Standing on both sides would sweep the same
  // space twice. Corners within the tolerance belong to the axis and get the distance 0 exactly,
  // which later comparisons with 0 depend on.
  for (const position& c : corners) {
    const double r = (c - axisPoint) % off;
    plus = plus || r > kPointTol, minus = minus || r < -kPointTol;
    ts.push_back((c - axisPoint) % axis), rs.push_back(r);
  }
  if (plus && minus)
    return failed(ACIS_BAD_ARGUMENT, "the profile crosses the axis: the turn would pass through itself");
  for (double& r : rs)
    r = std::fabs(r) <= kPointTol ? 0 : std::fabs(r);
  // Anticlockwise with the axis across and the distance from it up; collinear corners dropped.
  double twice = 0;
  // Twice the signed area with the position along the axis as abscissa and the distance from it as
  // ordinate. A negative value means clockwise, and both lists are reversed together so that their
  // entries still belong to each other.
  for (size_t i = 0; i < ts.size(); ++i)
    twice += ts[i] * rs[(i + 1) % ts.size()] - ts[(i + 1) % ts.size()] * rs[i];
  if (twice < 0)
    std::reverse(ts.begin(), ts.end()), std::reverse(rs.begin(), rs.end());
  std::vector<double> t, r;
  const size_t n0 = ts.size();
  // A corner on a straight run would divide a face of one cone into two and add a circle of no
  // use. The product is zero where the edges before and after the corner have one direction.
  for (size_t i = 0; i < n0; ++i) {
    const size_t a = (i + n0 - 1) % n0, b = (i + 1) % n0;
    const double cross = (ts[i] - ts[a]) * (rs[b] - rs[i]) - (rs[i] - rs[a]) * (ts[b] - ts[i]);
    if (std::fabs(cross) > kPointTol * kPointTol)
      t.push_back(ts[i]), r.push_back(rs[i]);
  }
  const size_t n = t.size();
  if (n < 3)
    return failed(ACIS_BAD_ARGUMENT, "the profile has no area");
  acis_builder b;
  // The turn starts from the profile: angles run anticlockwise about the axis from the side of it
  // the profile stands on.
  const unit_vector major(minus ? (-1.0) * off : SPAvector(off));
  // With axis and major this completes a right-handed frame, so a growing angle turns
  // anticlockwise about the axis. major points to the profile's side, which puts the given profile
  // at angle 0.
  const SPAvector minor = axis * major;
  auto at = [&](size_t i, double a) {
    return axisPoint + t[i] * axis + (r[i] * std::cos(a)) * major + (r[i] * std::sin(a)) * minor;
  };
  // A vertex of each corner where the turn starts and one where it ends (one for a corner on the
  // axis), an arc or circle of each corner off the axis and, for part of a turn, the profile's
  // sides at both ends.
  std::vector<VERTEX*> v0(n, nullptr), v1(n, nullptr);
  std::vector<EDGE*> arcs(n, nullptr), seam0(n, nullptr), seam1(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    // In a whole turn a corner on the axis stays where it is and borders no circle. It needs no
    // vertex; the cone's apex follows from its radius and slope.
    if (full && r[i] <= 0)
      continue;
    v0[i] = b.vertex(at(i, 0));
    // A corner on the axis does not move in the turn, and a whole turn ends where it began. In
    // both cases the end vertex is the start vertex.
    v1[i] = full || r[i] <= 0 ? v0[i] : b.vertex(at(i, sweep));
    if (r[i] <= 0)
      continue;
    edge_curve arc;
    arc.kind = edge_curve::kArc;
    arc.centre = axisPoint + t[i] * axis, arc.radius = r[i], arc.normal = axis, arc.major = major;
    arc.startAngle = 0, arc.endAngle = sweep;
    arcs[i] = b.edge(v0[i], v1[i], arc);
  }
  if (!full)
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      edge_curve line;
      seam0[i] = b.edge(v0[i], v0[j], line);
      // A side on the axis is one edge both ends share.
      seam1[i] = r[i] <= 0 && r[j] <= 0 ? seam0[i] : b.edge(v1[i], v1[j], line);
    }
  std::vector<COEDGE*> all;
  auto co = [&](EDGE* e, REVBIT sense) {
    all.push_back(b.coedge(e, sense));
    return all.back();
  };
  // Each side turns into a face whose loop runs along the side at the start, round the arc of its
  // far corner, back along the side at the end and round the arc of its near corner: with the
  // side's run and the turn that is anticlockwise about the outward normal.
  std::vector<FACE*> faces;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    // A side that lies on the axis sweeps no surface. Its single edge, in a part turn, is bordered
    // by the two end faces.
    if (r[i] <= 0 && r[j] <= 0)
      continue;
    std::vector<LOOP*> loops;
    if (full) {
      // A corner on the axis has no arc, so a cone running to its tip gets one loop and a ring or
      // cylinder two.
      if (arcs[j])
        loops.push_back(b.loop({co(arcs[j], FORWARD)}));
      if (arcs[i])
        loops.push_back(b.loop({co(arcs[i], REVERSED)}));
      if (r[i] > r[j])
        std::reverse(loops.begin(), loops.end()); // a ring's outer circle first
    } else {
      std::vector<COEDGE*> cs = {co(seam0[i], FORWARD)};
      if (arcs[j])
        cs.push_back(co(arcs[j], FORWARD));
      cs.push_back(co(seam1[i], REVERSED));
      if (arcs[i])
        cs.push_back(co(arcs[i], REVERSED));
      loops.push_back(b.loop(cs));
    }
    const double dt = t[j] - t[i], dr = r[j] - r[i];
    if (std::fabs(dt) <= kPointTol) {
      // Across the axis: outwards (r rising) the inside lies towards lower t.
      faces.push_back(b.face(loops, axisPoint + t[i] * axis, unit_vector(dr > 0 ? 1.0 * axis : (-1.0) * axis)));
      continue;
    }
    // Running along +axis the inside lies further out: the wall of a bore or a cone's inside.
    const size_t wide = r[i] >= r[j] ? i : j;
    // Radius change per unit along the axis, with a flat value of 0 for a cylinder. From 2 at
    // position 0 to 0 at position 4 the slope is -0.5.
    const double slope = std::fabs(dr) <= kPointTol ? 0.0 : dr / dt;
    // The root is placed at the end with the larger radius, which is off the axis; at a cone's tip
    // the radius would be zero, and restoring such a face would be refused.
    faces.push_back(b.round(loops, axisPoint + t[wide] * axis, axis, r[wide], slope, major, 0, sweep, dt > 0));
  }
  if (!full) {
    // The profile where the turn starts looks back against it, where it ends along it.
    std::vector<COEDGE*> first, last;
    for (size_t k = n; k-- > 0;)
      first.push_back(co(seam0[k], REVERSED));
    for (size_t k = 0; k < n; ++k)
      last.push_back(co(seam1[k], FORWARD));
    faces.push_back(b.face({b.loop(first)}, v0[0]->geometry(), unit_vector((-1.0) * minor)));
    // The direction of motion at the end of the turn, which is the outward normal there. At a
    // sweep of pi/2 it is -major.
    const SPAvector ahead = (-std::sin(sweep)) * major + std::cos(sweep) * minor;
    faces.push_back(b.face({b.loop(last)}, v1[0]->geometry(), unit_vector(ahead)));
  }
  // Checks that the swept faces and both ends use each edge twice in opposite directions before
  // the body is let out.
  if (!pairPartners(all, true))
    return failed(ACIS_NOT_SUPPORTED, "the revolved profile does not close into a solid");
  b.shell(faces);
  body = b.release();
  return {};
}

outcome api_make_ewires(int count, EDGE* edges[], std::vector<BODY*>& wires, double coinTol)
{
  ACIS_SCRIPTED("api_make_ewires");
  wires.clear();
  if (count <= 0 || !edges)
    return failed(ACIS_BAD_ARGUMENT);
  for (int i = 0; i < count; ++i)
    if (!edges[i])
      return failed(ACIS_NULL_ENTITY);
  // A tolerance below the modeller's own has no effect.
  const double tol = std::max(coinTol, kPointTol);
  std::vector<bool> used(size_t(count), false);
  auto meets = [&](const position& p, const EDGE* e) {
    return dist(p, e->start_pos()) <= tol || dist(p, e->end_pos()) <= tol;
  };
  for (int seed = 0; seed < count; ++seed) {
    if (used[size_t(seed)])
      continue;
    used[size_t(seed)] = true;
    std::vector<EDGE*> chain{edges[seed]};
    position head = edges[seed]->start_pos(), tail = edges[seed]->end_pos();
    // Passes over the remaining edges until one adds nothing, so the order in which the edges come
    // does not matter. An edge that closes on itself is a wire of its own and is not extended.
    for (bool grew = !edges[seed]->closed(); grew;) {
      grew = false;
      // The chain is complete once its two ends meet; further edges touching that place then begin
      // wires of their own.
      for (int i = 0; i < count && dist(head, tail) > tol; ++i) {
        if (used[size_t(i)] || edges[i]->closed())
          continue;
        EDGE* e = edges[i];
        // Tries the tail first and then the head. An edge joined at the head is put in front, so
        // that the chain stays in the order of travel which api_make_ewire() requires.
        if (meets(tail, e)) {
          tail = dist(tail, e->start_pos()) <= tol ? e->end_pos() : e->start_pos();
          chain.push_back(e);
        } else if (meets(head, e)) {
          head = dist(head, e->end_pos()) <= tol ? e->start_pos() : e->end_pos();
          chain.insert(chain.begin(), e);
        } else
          continue;
        used[size_t(i)] = true;
        grew = true;
      }
    }
    BODY* w = nullptr;
    const outcome o = api_make_ewire(int(chain.size()), chain.data(), w);
    if (!o.ok()) {
      // All or nothing: the wires made so far are deleted, and the caller gets an empty list with
      // the reason.
      for (BODY* made : wires)
        delete made;
      wires.clear();
      return o;
    }
    wires.push_back(w);
  }
  return {};
}

outcome api_get_wires(ENTITY* e, ENTITY_LIST& out)
{
  return collect("api_get_wires", e, [&] {
    if (is_BODY(e))
      for (WIRE* w = static_cast<BODY*>(e)->wire(); w; w = w->next())
        out.add(w);
  });
}

outcome api_loop_external(const LOOP* loop, bool& external)
{
  ACIS_SCRIPTED("api_loop_external");
  external = false;
  if (!loop)
    return failed(ACIS_NULL_ENTITY);
  // The first loop of a face is its outline.
  external = loop->face() && loop->face()->loop() == loop;
  return {};
}

void edge_param_range(const EDGE* e, double& low, double& high)
{
  const edge_curve& g = e->geometry();
  // Arcs are measured in angles, splines by their breaks and lines by length from the start.
  // edge_param() answers in the same measures.
  if (g.kind == edge_curve::kArc)
    low = g.startAngle, high = g.endAngle;
  else if (g.kind == edge_curve::kSpline)
    low = g.breaks.front(), high = g.breaks.back();
  else
    low = 0, high = dist(e->start_pos(), e->end_pos());
}

double edge_param(const EDGE* e, const position& p)
{
  const edge_curve& g = e->geometry();
  if (g.kind == edge_curve::kArc) {
    const SPAvector d = p - g.centre;
    double a = std::atan2(d % (g.normal * g.major), d % g.major);
    while (a < g.startAngle - 1e-9)
      a += 2 * kPi;
    // Brings the angle back by whole turns as long as it stays at or after the start. An angle in
    // the gap of the arc goes to the nearer end: on an arc from 0 to pi/2, a point at pi is pi/2
    // past the end and pi before the start, so it gets the end.
    while (a > g.endAngle + 1e-9 && a - 2 * kPi >= g.startAngle - 1e-9)
      a -= 2 * kPi;
    // Past the end: whichever end is nearer.
    if (a > g.endAngle + 1e-9)
      a = a - g.endAngle < g.startAngle + 2 * kPi - a ? g.endAngle : g.startAngle;
    return a;
  }
  if (g.kind == edge_curve::kSpline) {
    // The nearest of fine samples, then refined by halving the step.
    double best = g.breaks.front(), bestD = HUGE_VAL;
    const double lo = g.breaks.front(), hi = g.breaks.back();
    // Sixty-four samples for each break, counted over the whole range. They have to be dense
    // enough to land near the right stretch of the curve, because the refinement that follows only
    // moves downhill from the best one.
    const int samples = 64 * int(g.breaks.size());
    for (int i = 0; i <= samples; ++i) {
      const double t = lo + (hi - lo) * i / samples;
      const double d = dist(g.eval_spline(t), p);
      if (d < bestD)
        bestD = d, best = t;
    }
    for (double step = (hi - lo) / samples; step > 1e-12; step /= 2)
      for (const double t : {best - step, best + step})
        if (t >= lo && t <= hi && dist(g.eval_spline(t), p) < bestD)
          bestD = dist(g.eval_spline(t), p), best = t;
    return best;
  }
  const SPAvector d = e->end_pos() - e->start_pos();
  const double l = d.len();
  // The distance along the line, not a fraction of it, and not limited to the edge: points before
  // the start give negative values.
  return l > 0 ? ((p - e->start_pos()) % d) / l : 0.0;
}

// The unit direction in which the edge's own parameter grows; a reversed coedge travels against
// it. For an arc p is taken to lie on the curve and its radius is turned a quarter.
unit_vector edge_tangent(const EDGE* e, const position& p)
{
  const edge_curve& g = e->geometry();
  if (g.kind == edge_curve::kArc)
    return unit_vector(g.normal * (p - g.centre));
  if (g.kind == edge_curve::kSpline)
    return unit_vector(g.spline_tangent(edge_param(e, p)));
  return unit_vector(e->end_pos() - e->start_pos());
}

outcome api_intersect_curves(EDGE* a, EDGE* b, std::vector<curve_curve_int>& hits)
{
  hits.clear();
  std::vector<position> points;
  const outcome o = api_intersect_curves(a, b, points);
  if (!o.ok())
    return o;
  // Ends of an overlap are coincident; elsewhere the directions tell crossing from touching.
  const bool overlap =
    points.size() >= 2 && a->geometry().kind == b->geometry().kind && a->geometry().kind == edge_curve::kLine;
  // Two lines that share two different points share the stretch between them, so those are marked
  // coincident. In the other cases a cross product of the tangents near zero means that the curves
  // touch without crossing directions.
  for (const position& p : points) {
    curve_curve_int hit;
    hit.point = p;
    hit.param1 = edge_param(a, p);
    hit.param2 = edge_param(b, p);
    const SPAvector cross = edge_tangent(a, p) * edge_tangent(b, p);
    const curve_curve_rel rel = overlap              ? cur_cur_coincident
                                : cross.len() > 1e-9 ? cur_cur_cross
                                                     : cur_cur_tangent;
    hit.low_rel = hit.high_rel = rel;
    hits.push_back(hit);
  }
  return {};
}

namespace
{
// The surface normal of a face at p.
unit_vector surfaceNormal(const FACE* f, const position& p)
{
  // A flat face has one normal. On a round one m_normal is the axis, so the normal is worked out
  // from the radius at p, tilted by the slope: at slope 0 it points straight out, at slope 1 it
  // leans 45 degrees against the axis. A hole's wall turns it inward.
  if (!roundFace(f))
    return f->normal();
  const SPAvector w = p - f->root();
  const unit_vector radial(w + (-(w % f->normal())) * f->normal());
  return unit_vector((f->cylinder_hole() ? -1.0 : 1.0) * (radial + (-f->cone_slope()) * f->normal()));
}
} // namespace

outcome api_facet_faces(ENTITY* e, const facet_options& options)
{
  ACIS_SCRIPTED("api_facet_faces");
  if (!e)
    return failed(ACIS_NULL_ENTITY);
  outcome result;
  forEachFace(e, [&](FACE* f) {
    // A face that already carries a mesh keeps it, even if the options now differ. Moving or
    // drilling a face drops its mesh, so what is stored fits the present shape.
    if (!result.ok() || f->mesh())
      return;
    auto mesh = std::make_shared<INDEXED_MESH>();
    result = api_facet_entity(f, options, *mesh);
    if (!result.ok())
      return;
    // One normal for each vertex, in the same order, taken from the surface and not from the
    // triangles, so a cylinder can be shaded smoothly. The mesh belongs to this face alone and
    // does not share vertices with its neighbours.
    for (const position& p : mesh->vertices)
      mesh->normals.push_back(surfaceNormal(f, p));
    acis_builder::attachMesh(f, mesh);
  });
  return result;
}

const INDEXED_MESH* af_query(const FACE* face) { return face ? face->mesh() : nullptr; }

outcome api_save_body_text(const BODY* body, std::vector<std::string>& lines)
{
  ACIS_SCRIPTED("api_save_body_text");
  lines.clear();
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  // A body the entities only stand for is filed in the kernel's own exact form.
  if (body->held_exactly())
    occt::saveExact(body, lines);
  else
    acis_builder::save(body, lines);
  return {};
}

outcome api_restore_body_text(const std::vector<std::string>& lines, BODY*& body)
{
  ACIS_SCRIPTED("api_restore_body_text");
  body = nullptr;
  std::string why;
  // The exact form is recognised by the beginning of its first line and read by the kernel; forms
  // 1 and 2 go to restore(), which refuses other headers.
  if (!lines.empty() && lines[0].rfind("noru-body 3", 0) == 0) {
    const outcome o = occt::restoreExact(lines, body);
    return o.ok() ? o : failed(o.error_number(), o.error_text());
  }
  body = acis_builder::restore(lines, why);
  return body ? outcome() : failed(ACIS_BAD_ARGUMENT, why);
}

// ---- The kernel's answers where the modeller's own entities have none ----------------------------
namespace
{
// The modeller's own answer where it has one; where it cannot do the case, the kernel's. The last
// failure is the kernel's when it refuses too, and is left as it was when the kernel succeeds.
template <class Kernel>
outcome orKernel(const outcome& own, const outcome& before, Kernel kernel)
{
  // Errors of argument and success are final. Only a case that the modeller does not cover is
  // passed on, which is why its functions must use ACIS_NOT_SUPPORTED for that and for nothing
  // else.
  if (own.error_number() != ACIS_NOT_SUPPORTED)
    return own;
  // Runs before the lock is taken. The mutex cannot be locked twice by one thread, so a failure
  // recorded from within the call would block.
  const outcome k = kernel();
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_lastError = k.ok() ? before : k;
  return k;
}

// Repeats the kernel's refusal through failed(), so that api_get_last_error() reports it like one
// of the modeller's own.
outcome kernelOnly(const outcome& k) { return k.ok() ? k : failed(k.error_number(), k.error_text()); }
} // namespace

outcome api_ent_area(ENTITY* e, double /*reqRelAccy*/, double& area, double& estRelAccy)
{
  ACIS_SCRIPTED("api_ent_area");
  area = 0, estRelAccy = 0;
  // Exact bodies have entities that stand for the kernel's shape, so measuring their loops here
  // would not measure the body.
  if (e && (is_FACE(e) || is_BODY(e)) && e->owner_body() && e->owner_body()->held_exactly())
    return kernelOnly(occt::area(e, area));
  return ownArea(e, area, estRelAccy);
}

outcome api_facet_entity(ENTITY* e, const facet_options& options, INDEXED_MESH& mesh)
{
  ACIS_SCRIPTED("api_facet_entity");
  mesh = INDEXED_MESH();
  if (e && (is_FACE(e) || is_BODY(e)) && e->owner_body() && e->owner_body()->held_exactly()) {
    // ownFacets() makes this check itself; the path to the kernel passes it by and needs it here.
    // The form of the test refuses NaN too.
    if (!(options.surfaceTolerance > 0))
      return failed(ACIS_BAD_ARGUMENT, "facet tolerance must be positive");
    return kernelOnly(occt::facet(e, options, mesh));
  }
  return ownFacets(e, options, mesh);
}

outcome api_body_mass_props(BODY* body, mass_props& props)
{
  ACIS_SCRIPTED("api_body_mass_props");
  props = mass_props();
  if (!body)
    return failed(ACIS_NULL_ENTITY);
  // Asked for both kinds of body before the kernel is involved, so a wire or sheet gives zero
  // properties and success.
  if (!body->lump() || is_sheet_body(body))
    return {}; // wires and sheets hold no volume
  if (body->held_exactly())
    return kernelOnly(occt::massProps(body, props));
  const outcome own = ownMassProps(body, props);
  if (!own.ok())
    return own;
  // The kernel's exact centroid and moments, where its volume agrees with the exact one here.
  mass_props exact;
  // The two are computed independently, so agreement to a billionth of the volume speaks for both.
  // Otherwise the modeller's own values stay, with centroid and moments from fine facets. A
  // refusal by the kernel is not recorded as an error here.
  if (occt::massProps(body, exact).ok() &&
      std::fabs(exact.volume - props.volume) <= 1e-9 * std::max(1.0, std::fabs(props.volume)))
    props = exact;
  return own;
}

outcome api_sheet_area_props(BODY* sheet, mass_props& props)
{
  ACIS_SCRIPTED("api_sheet_area_props");
  props = mass_props();
  if (!sheet)
    return failed(ACIS_NULL_ENTITY);
  if (!is_sheet_body(sheet))
    return failed(ACIS_BAD_ARGUMENT, "area properties need a sheet");
  return kernelOnly(occt::areaProps(sheet, props));
}

outcome api_point_in_body(const position& p, BODY* body, point_containment& answer)
{
  ACIS_SCRIPTED("api_point_in_body");
  answer = point_outside;
  // An exact sheet goes to the modeller's own code, which asks face by face, and those questions
  // reach the kernel through api_point_in_face().
  if (body && body->held_exactly() && !is_sheet_body(body))
    return kernelOnly(occt::pointInBody(p, body, answer));
  return ownPointInBody(p, body, answer);
}

outcome api_apply_transf(BODY* body, const SPAtransf& t)
{
  ACIS_SCRIPTED("api_apply_transf");
  if (!body || !body->held_exactly())
    return ownTransform(body, t);
  for (const auto& row : t.m)
    for (double v : row)
      if (!std::isfinite(v))
        return failed(ACIS_BAD_ARGUMENT);
  // The kernel answers a new body. Its content is moved into the one passed in, so the caller's
  // body pointer stays good while pointers to its faces and edges expire.
  BODY* moved = nullptr;
  const outcome o = occt::transform(body, t, moved);
  if (!o.ok())
    return failed(o.error_number(), o.error_text());
  acis_builder::replaceContent(body, moved);
  return {};
}

outcome api_boolean(BODY* tool, BODY* blank, BOOL_TYPE op, int /*keep*/)
{
  ACIS_SCRIPTED("api_boolean");
  if (!tool || !blank)
    return failed(ACIS_NULL_ENTITY);
  if (tool == blank)
    return failed(ACIS_BAD_ARGUMENT, "a body cannot be combined with itself");
  if (op != SUBTRACTION && op != UNION && op != INTERSECTION)
    return failed(ACIS_BAD_ARGUMENT, "no such boolean operation");
  // Saved before the modeller's own attempt, which records its refusal as the last error. If the
  // kernel then succeeds, orKernel() puts this one back and the attempt leaves no trace.
  const outcome before = api_get_last_error();
  // For exact bodies the refusal is built directly and not through failed(), as nothing has gone
  // wrong: it just sends the call on to the kernel.
  const outcome own =
    tool->held_exactly() || blank->held_exactly() ? outcome(ACIS_NOT_SUPPORTED) : ownBoolean(tool, blank, op);
  // On success the blank holds the result and the tool is gone, the same as in ownBoolean(). On a
  // refusal both bodies remain the caller's, unchanged by this step.
  return orKernel(own, before, [&] {
    BODY* result = nullptr;
    const outcome k = occt::boolean(tool, blank, op, result);
    if (k.ok()) {
      acis_builder::replaceContent(blank, result);
      delete tool;
    }
    return k;
  });
}

outcome api_sweep_face_tapered(const FACE* face, const SPAvector& path, double taper, bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_sweep_face_tapered");
  const outcome before = api_get_last_error();
  const bool exact = face && face->owner_body() && face->owner_body()->held_exactly();
  const outcome own = exact ? outcome(ACIS_NOT_SUPPORTED) : ownTapered(face, path, taper, solid, body);
  return orKernel(own, before, [&] { return occt::sweepTapered(face, path, taper, solid, body); });
}

outcome api_loft_wires(const std::vector<BODY*>& sections, bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_loft_wires");
  const outcome before = api_get_last_error();
  // One section held exactly is enough to leave the whole loft to the kernel, since the modeller's
  // own code reads the corners of all of them.
  bool exact = false;
  for (BODY* s : sections)
    exact = exact || (s && s->held_exactly());
  const outcome own = exact ? outcome(ACIS_NOT_SUPPORTED) : ownLoft(sections, solid, body);
  return orKernel(own, before, [&] { return occt::loft(sections, solid, body); });
}

outcome api_slice_body(BODY* body, const position& p0, const unit_vector& keep, BODY*& part)
{
  ACIS_SCRIPTED("api_slice_body");
  const outcome before = api_get_last_error();
  // A body held exactly skips ownSlice(), which would read the entities that only stand for it.
  // The body itself is not changed by slicing; the part is a new body of the caller's.
  const outcome own =
    body && body->held_exactly() ? outcome(ACIS_NOT_SUPPORTED) : ownSlice(body, p0, keep, part);
  return orKernel(own, before, [&] { return occt::slice(body, p0, keep, part); });
}

outcome api_sweep_face(const FACE* face, const SPAvector& path, bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_sweep_face");
  body = nullptr;
  if (!face)
    return failed(ACIS_NULL_ENTITY);
  // The allowed angle is relative to the path's length, with a floor for short paths. A path that
  // runs almost within the profile's plane is thus judged by its direction.
  if (!std::isfinite(path.x) || !std::isfinite(path.y) || !std::isfinite(path.z) ||
      std::fabs(path % face->normal()) < 1e-10 * std::max(1.0, path.len()))
    return failed(ACIS_BAD_ARGUMENT, "sweep path lies in the profile's plane");
  return kernelOnly(occt::sweepFace(face, path, solid, body));
}

outcome api_sweep_face_along(const FACE* face, BODY* path, bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_sweep_face_along");
  body = nullptr;
  if (!face || !path)
    return failed(ACIS_NULL_ENTITY);
  if (!path->wire())
    return failed(ACIS_BAD_ARGUMENT, "the path is not a wire");
  return kernelOnly(occt::sweepAlong(face, path, solid, body));
}

outcome api_revolve_face(const FACE* face, const position& axisPoint, const unit_vector& axis, double angle,
                         bool solid, BODY*& body)
{
  ACIS_SCRIPTED("api_revolve_face");
  body = nullptr;
  if (!face)
    return failed(ACIS_NULL_ENTITY);
  return kernelOnly(occt::revolveFace(face, axisPoint, axis, angle, solid, body));
}

outcome api_curve_nurbs(int degree, const std::vector<double>& knots, const std::vector<position>& control,
                        const std::vector<double>& weights, EDGE*& edge)
{
  ACIS_SCRIPTED("api_curve_nurbs");
  return kernelOnly(occt::nurbsEdge(degree, knots, control, weights, edge));
}

outcome api_curve_ellipse(const position& centre, const SPAvector& majorAxis, const unit_vector& normal,
                          double ratio, double startAngle, double endAngle, EDGE*& edge)
{
  ACIS_SCRIPTED("api_curve_ellipse");
  edge = nullptr;
  const double a = majorAxis.len();
  if (!(a > 0) || !std::isfinite(a) || !(ratio > 0) || ratio > 1 + 1e-9 || !std::isfinite(startAngle) ||
      !std::isfinite(endAngle) || !(normal.len() > 0.5))
    return failed(ACIS_BAD_ARGUMENT, "the ellipse needs a major axis, a normal and a ratio up to 1");
  if (std::fabs(majorAxis % normal) > 1e-9 * a)
    return failed(ACIS_BAD_ARGUMENT, "the ellipse's major axis is not square to its normal");
  // An end at or before the start is raised by whole turns, and more than a turn is cut to one.
  // From 0 to 0 is therefore the whole ellipse.
  double sweep = endAngle - startAngle;
  while (sweep <= 1e-12)
    sweep += 2 * kPi;
  sweep = std::min(sweep, 2 * kPi);
  const bool whole = sweep >= 2 * kPi - 1e-12;
  // normal x major gives the direction of the short axis, whose length is the ratio times the long
  // one. Ratio 1 makes a circle.
  const SPAvector minor = (ratio * a) * unit_vector(normal * majorAxis);
  // Cubic pieces of a sixty-fourth of a turn or less: the ellipse is an even stretch of a circle,
  // so each piece's control points are the circle's stretched, within 1e-11 of the size.
  const int pieces = std::max(1, int(std::ceil(sweep / (2 * kPi / 64))));
  // k is the length of the control arms, relative to the radius, that makes a cubic follow a
  // circular arc of this step. For a whole ellipse there are 64 pieces, the step is about 0.098
  // and k about 0.0327.
  const double step = sweep / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
  edge_curve g;
  g.kind = edge_curve::kSpline;
  auto at = [&](double t) { return centre + std::cos(t) * majorAxis + std::sin(t) * minor; };
  auto d = [&](double t) { return -std::sin(t) * majorAxis + std::cos(t) * minor; };
  for (int i = 0; i < pieces; ++i) {
    const double t0 = startAngle + i * step, t1 = t0 + step;
    if (i == 0)
      g.control.push_back(at(t0));
    g.control.push_back(at(t0) + k * d(t0));
    g.control.push_back(at(t1) + (-k) * d(t1));
    // The last point of a whole ellipse is copied from the first, not computed, since the cosine
    // after a full turn may differ in its last bit and leave a tiny gap.
    g.control.push_back(whole && i + 1 == pieces ? g.control.front() : at(t1));
    g.breaks.push_back(t0);
  }
  // One break more than there are pieces. The breaks are the angles themselves, so the edge's
  // parameter is the ellipse's angle.
  g.breaks.push_back(startAngle + sweep);
  acis_builder b;
  VERTEX* v0 = b.vertex(g.control.front());
  // A whole ellipse is a closed edge on one vertex, like the full circle in api_curve_arc(). The
  // edge is left in its own body, which its owner has to delete.
  VERTEX* v1 = whole ? v0 : b.vertex(g.control.back());
  edge = b.edge(v0, v1, g);
  b.release();
  return {};
}
