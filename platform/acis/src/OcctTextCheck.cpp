// A bounded reading of the kernel's BRep text before the kernel's own reader sees it. That reader
// trusts its input: a count it is given is looped over or allocated as it stands, a reference is
// followed without a range check and nesting recurses. Here every count is held against what the
// rest of the text can hold, every index against what is already read, every number must be a
// finite one of a drawing's size, and nesting and shared references are bounded; each record is
// read once, so the time is linear in the text.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "OcctKernel.h"

namespace occt
{
namespace
{
// Far past any drawing's coordinates, parameters and tolerances; squares of it stay finite.
constexpr double kMaxReal = 1e15;
// The kernel's own bound on spline degrees.
constexpr long long kMaxDegree = 25;
// Trimmed and offset curves and surfaces, extrusions and revolutions of curves, inside each other.
constexpr int kMaxGeometryDepth = 8;
// Shapes inside shapes (compounds of compounds).
constexpr int kMaxShapeDepth = 32;
// Sub-shapes as the kernel's explorers visit them: a shape met twice is visited twice, so shared
// references nested a few levels deep would multiply without this.
constexpr std::uint64_t kMaxOccurrences = 4000000;
// Elementary moves a composed location stands for.
constexpr std::uint64_t kMaxLocationChain = 1000;
constexpr long long kMaxPower = 64;

class Reader
{
public:
  explicit Reader(std::string_view text) : m_s(text) {}

  const std::string& fault() const { return m_fault; }

  bool check()
  {
    return header() && locations() && curves("Curve2ds", m_curves2d, 2) && curves("Curves", m_curves3d, 3) &&
           noMeshes("Polygon3D") && noMeshes("PolygonOnTriangulations") && surfaces() &&
           noMeshes("Triangulations") && shapes() && root();
  }

private:
  std::string_view m_s;
  std::size_t m_p = 0;
  std::string m_fault;
  long long m_locations = 0, m_curves2d = 0, m_curves3d = 0, m_surfaces = 0, m_shapes = 0;
  std::vector<std::uint64_t> m_chain;  // per location: the elementary moves it stands for
  std::vector<std::uint64_t> m_visits; // per shape: itself and its sub-shapes as visited
  std::vector<int> m_depth;            // per shape: how deep its sub-shapes nest

  bool fail(std::string why)
  {
    if (m_fault.empty())
      m_fault = std::move(why);
    return false;
  }
  std::size_t left() const { return m_s.size() - m_p; }
  void space()
  {
    while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == '\t' || m_s[m_p] == '\r' || m_s[m_p] == '\n'))
      ++m_p;
  }
  bool word(std::string_view& w, const char* what)
  {
    space();
    const std::size_t from = m_p;
    while (m_p < m_s.size() && !(m_s[m_p] == ' ' || m_s[m_p] == '\t' || m_s[m_p] == '\r' || m_s[m_p] == '\n'))
      ++m_p;
    if (m_p == from)
      return fail(std::string("the text ends where ") + what + " should stand");
    if (m_p - from > 40)
      return fail(std::string("the ") + what + " is not a value of the kernel's text");
    w = m_s.substr(from, m_p - from);
    return true;
  }
  static bool white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  // A whole token of digits: the kernel's reader takes some integers as words, and a token it
  // splits otherwise than here would leave it reading past a failed stream for ever. Letters may
  // follow where the kernel's writer puts a continuity right after an index (glued).
  bool integer(long long& v, long long lo, long long hi, const char* what, bool glued = false)
  {
    space();
    std::size_t q = m_p;
    if (q < m_s.size() && (m_s[q] == '-' || m_s[q] == '+'))
      ++q;
    const std::size_t digits = q;
    while (q < m_s.size() && m_s[q] >= '0' && m_s[q] <= '9' && q - digits < 12)
      ++q;
    if (q == digits)
      return fail(m_p >= m_s.size() ? std::string("the text ends where ") + what + " should stand"
                                    : std::string("the ") + what + " is not a whole number");
    if (q < m_s.size() && m_s[q] >= '0' && m_s[q] <= '9')
      return fail(std::string("the ") + what + " is out of range");
    if (q < m_s.size() && !white(m_s[q]) && !(glued && m_s[q] >= 'A' && m_s[q] <= 'Z'))
      return fail(std::string("the ") + what + " is not a whole number");
    const char* b = m_s.data() + (m_s[m_p] == '+' ? m_p + 1 : m_p);
    long long x = 0;
    if (std::from_chars(b, m_s.data() + q, x).ec != std::errc())
      return fail(std::string("the ") + what + " is not a whole number");
    m_p = q;
    if (x < lo || x > hi)
      return fail(std::string("the ") + what + " " + std::to_string(x) + " is out of range (" +
                  std::to_string(lo) + " to " + std::to_string(hi) + ")");
    v = x;
    return true;
  }
  bool flag(const char* what)
  {
    long long v = 0;
    return integer(v, 0, 1, what);
  }
  bool real(double& v, const char* what)
  {
    std::string_view w;
    if (!word(w, what))
      return false;
    const char* b = w.data() + (w[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, w.data() + w.size(), v);
    if (r.ec == std::errc::result_out_of_range)
      return fail(std::string("the ") + what + " is out of range");
    if (r.ec != std::errc() || r.ptr != w.data() + w.size())
      return fail(std::string("the ") + what + " is not a number");
    if (!std::isfinite(v))
      return fail(std::string("the ") + what + " is not a finite number");
    if (std::fabs(v) > kMaxReal)
      return fail(std::string("the ") + what + " " + std::string(w) + " is out of range");
    return true;
  }
  bool reals(int n, const char* what)
  {
    double v = 0;
    for (int i = 0; i < n; ++i)
      if (!real(v, what))
        return false;
    return true;
  }
  bool keyword(const char* expected)
  {
    std::string_view w;
    if (!word(w, expected) || w != expected)
      return fail(std::string("the section \"") + expected + "\" is missing");
    return true;
  }
  // A section's count, held against the text left: each record takes at least that many characters.
  bool count(const char* section, long long& n, std::size_t perRecord)
  {
    if (!keyword(section) || !integer(n, 0, 2000000000, "count"))
      return false;
    if (std::uint64_t(n) > left() / perRecord)
      return fail(std::string("the section \"") + section + "\" declares " + std::to_string(n) +
                  " records, more than its text can hold");
    return true;
  }
  bool index(long long& v, long long top, bool zero, const char* what)
  {
    return integer(v, zero ? 0 : 1, top, what);
  }
  bool location()
  {
    long long v = 0;
    return index(v, m_locations, true, "location index");
  }
  bool continuity()
  {
    std::string_view w;
    if (!word(w, "continuity"))
      return false;
    for (const char* c : {"C0", "G1", "C1", "G2", "C2", "C3", "CN"})
      if (w == c)
        return true;
    return fail("the continuity \"" + std::string(w) + "\" is none of the kernel's");
  }

  bool header()
  {
    space();
    constexpr std::string_view kHead = "CASCADE Topology V1,";
    if (m_s.substr(m_p, kHead.size()) != kHead)
      return fail("it does not start as the kernel's text of the version the modeller writes");
    const std::size_t end = m_s.find('\n', m_p);
    m_p = end == std::string_view::npos ? m_s.size() : end;
    return true;
  }

  bool locations()
  {
    if (!count("Locations", m_locations, 2))
      return false;
    m_chain.reserve(std::size_t(m_locations));
    for (long long i = 1; i <= m_locations; ++i) {
      long long kind = 0;
      if (!integer(kind, 1, 2, "location's kind"))
        return false;
      if (kind == 1) {
        if (!reals(12, "location's matrix value"))
          return false;
        m_chain.push_back(1);
        continue;
      }
      // Earlier locations to powers, ended by 0.
      std::uint64_t chain = 0;
      for (;;) {
        long long ref = 0, power = 0;
        if (!integer(ref, 0, i - 1, "composed location's part"))
          return false;
        if (ref == 0)
          break;
        if (!integer(power, -kMaxPower, kMaxPower, "composed location's power"))
          return false;
        chain += std::uint64_t(power < 0 ? -power : power) * m_chain[std::size_t(ref - 1)];
        if (chain > kMaxLocationChain)
          return fail("a location is composed of more than " + std::to_string(kMaxLocationChain) + " moves");
      }
      m_chain.push_back(chain);
    }
    return true;
  }

  // Spline data: poles of dim coordinates (and a weight when rational), knots with multiplicities.
  // The kernel's reader drops a spline whose multiplicities do not match its poles without a word
  // (its face would be left with no surface): they are held to the kernel's rule here.
  bool knots(long long n, long long degree, bool periodic, long long nPoles)
  {
    double prev = 0;
    long long sum = 0, first = 0, mult = 0;
    for (long long k = 0; k < n; ++k) {
      double u = 0;
      const bool end = k == 0 || k == n - 1;
      if (!real(u, "knot") ||
          !integer(mult, 1, end && !periodic ? degree + 1 : degree, "knot's multiplicity"))
        return false;
      if (k > 0 && !(u > prev))
        return fail("the knots of a spline do not increase");
      prev = u;
      sum += mult;
      if (k == 0)
        first = mult;
    }
    if (periodic && first != mult)
      return fail("a periodic spline's end knots differ in multiplicity");
    if ((periodic ? sum - mult : sum - degree - 1) != nPoles)
      return fail("a spline's knot multiplicities do not match its poles");
    return true;
  }
  bool poles(std::uint64_t n, int dim, bool rational)
  {
    const std::uint64_t per = std::uint64_t(dim) + (rational ? 1 : 0);
    if (n > left() / (2 * per))
      return fail("a spline declares " + std::to_string(n) + " poles, more than its text can hold");
    for (std::uint64_t k = 0; k < n; ++k) {
      if (!reals(dim, "pole's coordinate"))
        return false;
      double w = 1;
      if (rational && !real(w, "pole's weight"))
        return false;
      if (!(w > 0))
        return fail("a spline's weight is not positive");
    }
    return true;
  }
  bool bezierCurve(int dim)
  {
    long long rational = 0, degree = 0;
    return integer(rational, 0, 1, "rational flag") && integer(degree, 1, kMaxDegree, "curve's degree") &&
           poles(std::uint64_t(degree + 1), dim, rational != 0);
  }
  bool splineCurve(int dim)
  {
    long long rational = 0, periodic = 0, degree = 0, nPoles = 0, nKnots = 0;
    if (!integer(rational, 0, 1, "rational flag") || !integer(periodic, 0, 1, "periodic flag") ||
        !integer(degree, 1, kMaxDegree, "curve's degree") ||
        !integer(nPoles, 2, std::max<long long>(2, left() / 4), "curve's pole count") ||
        !integer(nKnots, 2, std::max<long long>(2, left() / 4), "curve's knot count"))
      return false;
    return poles(std::uint64_t(nPoles), dim, rational != 0) && knots(nKnots, degree, periodic != 0, nPoles);
  }
  bool curve(int dim, int depth)
  {
    if (depth > kMaxGeometryDepth)
      return fail("curves are nested more than " + std::to_string(kMaxGeometryDepth) + " deep");
    long long kind = 0;
    if (!integer(kind, 1, 9, dim == 2 ? "2D curve's kind" : "curve's kind"))
      return false;
    const int conic = dim == 2 ? 6 : 12; // place and axes
    switch (kind) {
    case 1:
      return reals(2 * dim, "line's value");
    case 2:
    case 4:
      return reals(conic + 1, "conic's value");
    case 3:
    case 5:
      return reals(conic + 2, "conic's value");
    case 6:
      return bezierCurve(dim);
    case 7:
      return splineCurve(dim);
    case 8:
      return reals(2, "trimmed curve's parameter") && curve(dim, depth + 1);
    default: // offset
      return reals(dim == 2 ? 1 : 4, "offset curve's value") && curve(dim, depth + 1);
    }
  }
  // The section of curves of the dimension (2 or 3), its count kept for the indices after it.
  bool curves(const char* section, long long& n, int dim)
  {
    if (!count(section, n, 2))
      return false;
    for (long long i = 0; i < n; ++i)
      if (!curve(dim, 0))
        return false;
    return true;
  }
  // The modeller files bodies without the kernel's meshes.
  bool noMeshes(const char* section)
  {
    long long n = 0;
    if (!count(section, n, 2))
      return false;
    if (n != 0)
      return fail(std::string("the section \"") + section +
                  "\" holds meshes, which the modeller never files");
    return true;
  }

  bool surface(int depth)
  {
    if (depth > kMaxGeometryDepth)
      return fail("surfaces are nested more than " + std::to_string(kMaxGeometryDepth) + " deep");
    long long kind = 0;
    if (!integer(kind, 1, 11, "surface's kind"))
      return false;
    switch (kind) {
    case 1:
      return reals(12, "plane's value");
    case 2:
    case 4:
      return reals(13, "surface's value");
    case 3:
    case 5:
      return reals(14, "surface's value");
    case 6:
      return reals(3, "extrusion's direction") && curve(3, depth + 1);
    case 7:
      return reals(6, "revolution's axis") && curve(3, depth + 1);
    case 8: {
      long long ur = 0, vr = 0, ud = 0, vd = 0;
      return integer(ur, 0, 1, "rational flag") && integer(vr, 0, 1, "rational flag") &&
             integer(ud, 1, kMaxDegree, "surface's degree") &&
             integer(vd, 1, kMaxDegree, "surface's degree") &&
             poles(std::uint64_t((ud + 1) * (vd + 1)), 3, ur || vr);
    }
    case 9: {
      long long ur = 0, vr = 0, up = 0, vp = 0, ud = 0, vd = 0, nu = 0, nv = 0, nku = 0, nkv = 0;
      const long long most = std::max<long long>(2, left() / 4);
      if (!integer(ur, 0, 1, "rational flag") || !integer(vr, 0, 1, "rational flag") ||
          !integer(up, 0, 1, "periodic flag") || !integer(vp, 0, 1, "periodic flag") ||
          !integer(ud, 1, kMaxDegree, "surface's degree") ||
          !integer(vd, 1, kMaxDegree, "surface's degree") || !integer(nu, 2, most, "surface's pole count") ||
          !integer(nv, 2, most, "surface's pole count") || !integer(nku, 2, most, "surface's knot count") ||
          !integer(nkv, 2, most, "surface's knot count"))
        return false;
      // Both counts are bounded by the text, so their product does not overflow.
      return poles(std::uint64_t(nu) * std::uint64_t(nv), 3, ur || vr) && knots(nku, ud, up != 0, nu) &&
             knots(nkv, vd, vp != 0, nv);
    }
    case 10:
      return reals(4, "trimmed surface's parameter") && surface(depth + 1);
    default: // offset
      return reals(1, "offset surface's distance") && surface(depth + 1);
    }
  }
  bool surfaces()
  {
    if (!count("Surfaces", m_surfaces, 2))
      return false;
    for (long long i = 0; i < m_surfaces; ++i)
      if (!surface(0))
        return false;
    return true;
  }

  bool tolerance()
  {
    double t = 0;
    if (!real(t, "tolerance"))
      return false;
    return t >= 0 ? true : fail("a tolerance is negative");
  }
  bool vertex()
  {
    if (!tolerance() || !reals(3, "vertex's coordinate"))
      return false;
    // Where the vertex lies on curves and surfaces: a parameter and a kind, ended by kind 0.
    for (;;) {
      double u = 0;
      long long kind = 0, v = 0;
      if (!real(u, "vertex's parameter") || !integer(kind, 0, 3, "vertex's record kind"))
        return false;
      if (kind == 0)
        return true;
      if (kind == 1 && !index(v, m_curves3d, false, "curve index"))
        return false;
      if (kind == 2 &&
          !(index(v, m_curves2d, false, "2D curve index") && index(v, m_surfaces, false, "surface index")))
        return false;
      if (kind == 3 && !(real(u, "vertex's parameter") && index(v, m_surfaces, false, "surface index")))
        return false;
      if (!location())
        return false;
    }
  }
  bool edge()
  {
    if (!tolerance() || !flag("edge's flag") || !flag("edge's flag") || !flag("edge's flag"))
      return false;
    for (;;) {
      long long kind = 0, v = 0;
      if (!integer(kind, 0, 7, "edge's record kind"))
        return false;
      switch (kind) {
      case 0:
        return true;
      case 1:
        if (!index(v, m_curves3d, false, "curve index") || !location() || !range())
          return false;
        break;
      case 2:
        if (!index(v, m_curves2d, false, "2D curve index") || !index(v, m_surfaces, false, "surface index") ||
            !location() || !range())
          return false;
        break;
      case 3:
        if (!index(v, m_curves2d, false, "2D curve index") ||
            !integer(v, 1, m_curves2d, "2D curve index", true) || !continuity() ||
            !index(v, m_surfaces, false, "surface index") || !location() || !range())
          return false;
        break;
      case 4:
        if (!continuity() || !index(v, m_surfaces, false, "surface index") || !location() ||
            !index(v, m_surfaces, false, "surface index") || !location())
          return false;
        break;
      default:
        return fail("an edge refers to meshes, which the modeller never files");
      }
    }
  }
  // An edge's parameters on a curve: the kernel's checks of a reversed range lose memory.
  bool range()
  {
    double first = 0, last = 0;
    if (!real(first, "edge's parameter") || !real(last, "edge's parameter"))
      return false;
    return first < last ? true : fail("an edge's parameter range is empty or reversed");
  }
  bool face()
  {
    long long v = 0;
    return flag("face's flag") && tolerance() && index(v, m_surfaces, false, "surface index") && location();
  }
  // An orientation and a shape read before, at a location.
  bool reference(long long before, std::uint64_t& visits, int& depth)
  {
    space();
    if (m_p >= m_s.size() || std::string_view("+-ie").find(m_s[m_p]) == std::string_view::npos)
      return fail("a sub-shape has no orientation");
    // One word: the orientation and the number together.
    if (++m_p >= m_s.size() || m_s[m_p] < '0' || m_s[m_p] > '9')
      return fail("a sub-shape's orientation stands apart from its number");
    long long ref = 0;
    if (!integer(ref, 1, m_shapes, "shape reference"))
      return false;
    // Shapes are numbered from the last written: a reference names one written earlier.
    const long long at = m_shapes - ref; // 0-based position written
    if (at >= before)
      return fail("a shape refers to one not read before it");
    if (!location())
      return false;
    visits = m_visits[std::size_t(at)];
    depth = m_depth[std::size_t(at)];
    return true;
  }
  bool shapes()
  {
    if (!count("TShapes", m_shapes, 8))
      return false;
    m_visits.reserve(std::size_t(m_shapes));
    m_depth.reserve(std::size_t(m_shapes));
    for (long long k = 0; k < m_shapes; ++k) {
      std::string_view kind;
      if (!word(kind, "shape's kind"))
        return false;
      bool ok = true;
      if (kind == "Ve")
        ok = vertex();
      else if (kind == "Ed")
        ok = edge();
      else if (kind == "Fa")
        ok = face();
      else if (!(kind == "Wi" || kind == "Sh" || kind == "So" || kind == "CS" || kind == "Co"))
        return fail("a shape's kind \"" + std::string(kind) + "\" is none of the kernel's");
      if (!ok)
        return false;
      std::string_view flags;
      if (!word(flags, "shape's flags"))
        return false;
      if (flags.size() != 7 || flags.find_first_not_of("01") != std::string_view::npos)
        return fail("a shape's flags \"" + std::string(flags) + "\" are not the kernel's");
      std::uint64_t visits = 1;
      int depth = 0;
      for (;;) {
        space();
        if (m_p < m_s.size() && m_s[m_p] == '*') {
          if (m_p + 1 < m_s.size() && !white(m_s[m_p + 1]))
            return fail("a shape's list of sub-shapes does not end as the kernel's");
          ++m_p;
          break;
        }
        std::uint64_t v = 0;
        int d = 0;
        if (!reference(k, v, d))
          return false;
        visits += v;
        depth = std::max(depth, d + 1);
        if (visits > kMaxOccurrences)
          return fail("the shapes share sub-shapes more than " + std::to_string(kMaxOccurrences) +
                      " times over");
        if (depth > kMaxShapeDepth)
          return fail("shapes are nested more than " + std::to_string(kMaxShapeDepth) + " deep");
      }
      m_visits.push_back(visits);
      m_depth.push_back(depth);
    }
    return true;
  }
  bool root()
  {
    if (m_shapes == 0)
      return fail("it holds no shape");
    std::uint64_t v = 0;
    int d = 0;
    if (!reference(m_shapes, v, d))
      return false;
    space();
    if (m_p != m_s.size())
      return fail("text follows the shape");
    return true;
  }
};
} // namespace

std::string textFault(std::string_view text)
{
  Reader r(text);
  if (r.check())
    return {};
  return r.fault();
}
} // namespace occt
