/*
 * Draws the sheet of a paper layout: the surround colour, the filled paper, its outline and the
 * dashed margin frame. Draw reads the paper and margin rectangles from the current layout and
 * hands them to DrawSheet, which sets up a pixel projection and calls the drawing helpers from
 * back to front. The helpers take points in layout coordinates, convert them with toScreen,
 * flatten z and pass them to draw. DrawFrames reuses the outline helper for additional frames.
 */
#include "cvylayoutpapergl.h"

#include <algorithm>

#include "DbDatabase.h"
#include "DbLayout.h"
#include "Ge/GeTol.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvygl.h"
#include "cvyglapicommones.h"
#include "cvyglplatformcontextcommon.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "vyglcall.h"

namespace
{
// Keeps the low 24 colour bits and forces alpha to 255, so 0x00112233 becomes 0xFF112233.
uint32_t opaque(ODCOLORREF color) { return 0xFF000000u | (color & 0x00FFFFFFu); }

// The pixel projection of the view: x right, y down, from the top-left corner.
void setPixelProjection(CVyGL& gl, int width, int height)
{
  // Maps x to 2x / width - 1 and y to 1 - 2y / height. In a view of 800 by 600, pixel (0, 0) lands
  // on (-1, 1) and (800, 600) on (1, -1). Both sizes must be non-zero, which the callers check.
  OdGeMatrix3d p;
  p[0][0] = 2.0 / width;
  p[0][3] = -1.0;
  p[1][1] = -2.0 / height;
  p[1][3] = 1.0;
  p[2][2] = -1.0;
  // The matrix is indexed by row first, while GL reads columns, so the translation terms have to
  // be moved by transposing.
  const OdGeMatrix3d t = p.transpose();
  gl.SetProjectionMatrix(&t[0][0]);
  gl.SetModelViewMatrix(nullptr);
}
} // namespace

CVyLayoutPaperGL::CVyLayoutPaperGL(CVyGLPlatformContextCommon* context) : m_context(context) {}

OdGeMatrix3d CVyLayoutPaperGL::toScreen(const CVyView* view) { return view->worldToDevice(); }

void CVyLayoutPaperGL::draw(unsigned mode, const std::vector<OdGePoint3d>& points, ODCOLORREF color)
{
  // The array drawing calls are made through CVyGLImplCommon; with another implementation nothing
  // is drawn.
  auto* gl = dynamic_cast<CVyGLImplCommon*>(&m_context->GetGLAPI());
  if (!gl || points.empty())
    return;
  gl->SetColor(opaque(color));
  gl->SetVertexArray(points.data(), points.size());
  gl->DrawArray(mode, points.size(), 0);
}

// Both rectangles run from the lower left corner round the sheet, with the origin at the lower
// left margin corner. A sheet of 210 by 297 with margins of 10 left and right and 20 bottom and
// top gives paper from (-10, -20) to (200, 277) and margins from (0, 0) to (190, 257). On failure
// both lists are left empty.
bool CVyLayoutPaperGL::PaperProperties(const OdDbObjectId& layoutId, std::vector<OdGePoint3d>& paper,
                                       std::vector<OdGePoint3d>& margins)
{
  paper.clear();
  margins.clear();
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (layout.isNull())
    return false;
  double width = 0.0, height = 0.0, left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
  layout->getPlotPaperSize(width, height);
  layout->getPlotPaperMargins(left, bottom, right, top);
  if (width <= 0.0 || height <= 0.0)
    return false;
  paper = {OdGePoint3d(-left, -bottom, 0), OdGePoint3d(width - left, -bottom, 0),
           OdGePoint3d(width - left, height - bottom, 0), OdGePoint3d(-left, height - bottom, 0)};
  const double w = width - left - right;
  const double h = height - bottom - top;
  margins = {OdGePoint3d(0, 0, 0), OdGePoint3d(w, 0, 0), OdGePoint3d(w, h, 0), OdGePoint3d(0, h, 0)};
  return true;
}

void CVyLayoutPaperGL::Draw(CVyDocument* document, CVyView* view, ODCOLORREF foreground,
                            ODCOLORREF background)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  // With TILEMODE on, the model tab is active and there is no sheet to draw.
  if (!view || !db || !m_context || db->getTILEMODE())
    return;
  CVySystemServices* hub = GetVySystemServices();
  const ODCOLORREF surround = hub && static_cast<int>(hub->GetRibbonTheme()) > 1 ? kSurroundDark : kSurround;
  std::vector<OdGePoint3d> paper, margins;
  // The result can be ignored: with empty lists DrawSheet still fills the surround, and the
  // helpers draw nothing.
  PaperProperties(db->currentLayoutId(), paper, margins);
  DrawSheet(view, paper, margins, foreground, background, surround);
}

void CVyLayoutPaperGL::DrawSheet(CVyView* view, const std::vector<OdGePoint3d>& paper,
                                 const std::vector<OdGePoint3d>& margins, ODCOLORREF foreground,
                                 ODCOLORREF background, ODCOLORREF surround)
{
  const int w = view ? view->deviceWidth() : 0;
  const int h = view ? view->deviceHeight() : 0;
  if (!m_context || w <= 0 || h <= 0)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  gl.BeginSimplePaint(CVyGL::eSimple3D);
  VY_GL(gl.glViewport(0, 0, w, h));
  setPixelProjection(gl, w, h);
  gl.ClearBackground(opaque(surround));
  // The order matters, since the outline and the margin dashes would vanish under the paper fill
  // if it came later.
  DrawPaperGL(paper, view, foreground, background);
  DrawBorderGL(paper, view, foreground, background);
  DrawMarginsGL(margins, view, foreground, background);
  gl.EndSimplePaint(CVyGL::eSimple3D);
}

// Does no clearing of its own, so the frames are added to the picture already there.
void CVyLayoutPaperGL::DrawFrames(CVyView* view, const std::vector<std::vector<OdGePoint3d>>& frames,
                                  ODCOLORREF color)
{
  const int w = view ? view->deviceWidth() : 0;
  const int h = view ? view->deviceHeight() : 0;
  if (!m_context || w <= 0 || h <= 0 || frames.empty())
    return;
  CVyGL& gl = m_context->GetGLAPI();
  gl.BeginSimplePaint(CVyGL::eSimple3D);
  setPixelProjection(gl, w, h);
  for (const std::vector<OdGePoint3d>& frame : frames)
    DrawBorderGL(frame, view, color, color);
  gl.EndSimplePaint(CVyGL::eSimple3D);
}

void CVyLayoutPaperGL::DrawPaperGL(const std::vector<OdGePoint3d>& points, CVyView* view, ODCOLORREF,
                                   ODCOLORREF background)
{
  if (!m_context || !view || points.size() < 4)
    return;
  const OdGeMatrix3d m = toScreen(view);
  std::vector<OdGePoint3d> strip;
  for (size_t i = 0; i < 4; ++i) {
    OdGePoint3d p = m * points[i];
    // Corners outside the view are pulled to its edge: in a view 800 wide, x = -50 becomes 0 and x
    // = 900 becomes 800.
    p.x = std::clamp(p.x, 0.0, static_cast<double>(view->deviceWidth()));
    p.y = std::clamp(p.y, 0.0, static_cast<double>(view->deviceHeight()));
    p.z = 0.0;
    strip.push_back(p);
  }
  // Round the sheet becomes a strip of two triangles.
  std::swap(strip[2], strip[3]);
  draw(GL_TRIANGLE_STRIP, strip, background);
}

void CVyLayoutPaperGL::DrawBorderGL(const std::vector<OdGePoint3d>& points, CVyView* view,
                                    ODCOLORREF foreground, ODCOLORREF)
{
  if (!m_context || !view || points.empty())
    return;
  const OdGeMatrix3d m = toScreen(view);
  std::vector<OdGePoint3d> line;
  for (const OdGePoint3d& p : points)
    line.push_back(m * p);
  // Repeating the first point closes the outline, as a line strip does not return to its start.
  line.push_back(line.front());
  for (OdGePoint3d& p : line)
    p.z = 0.0;
  draw(GL_LINE_STRIP, line, foreground);
}

// Returns point pairs for GL_LINES in the coordinates of the input. Opposite sides are dashed
// together, a running forward along one side and c backward along the other, which relies on the
// four points forming a parallelogram.
std::vector<OdGePoint3d> CVyLayoutPaperGL::MarginDashes(const std::vector<OdGePoint3d>& points)
{
  std::vector<OdGePoint3d> dashes;
  if (points.size() < 4)
    return dashes;
  const OdGePoint3d &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
  // A side of zero length would give a zero step, by which the code below divides.
  if (p0.isEqualTo(p1, OdGeContext::gTol) || p1.isEqualTo(p2, OdGeContext::gTol))
    return dashes;
  // Dashes and gaps alternate in equal steps, and a dash stands at both ends, hence one gap fewer
  // than dashes: 3 dashes would need 5 steps.
  const OdGeVector3d s = (p1 - p0) / (2 * kMarginDashes - 1);
  OdGePoint3d a = p0, c = p2;
  for (int i = 0; i < kMarginDashes; ++i) {
    dashes.push_back(a);
    dashes.push_back(a + s);
    dashes.push_back(c);
    dashes.push_back(c - s);
    a += 2 * s;
    c -= 2 * s;
  }
  // Picks an odd number of steps for the other two sides, close to the step s, so that they too
  // begin and end with a dash. A side 8.4 steps long gives n = 7, half = 3 and k = 7, which is 4
  // dashes and 3 gaps. A side shorter than one step gives n = -1 and k = 1, a single unbroken
  // line.
  const int n = static_cast<int>((p2 - p1).length() / s.length()) - 1;
  const int half = n / 2;
  const int k = 2 * half + 1;
  if (n >= -1 && k > 0) {
    const OdGeVector3d t = (p2 - p1) / k;
    a = p1;
    c = p3;
    for (int i = 0; i <= half; ++i) {
      dashes.push_back(a);
      dashes.push_back(a + t);
      dashes.push_back(c);
      dashes.push_back(c - t);
      a += 2 * t;
      c -= 2 * t;
    }
  }
  return dashes;
}

void CVyLayoutPaperGL::DrawMarginsGL(const std::vector<OdGePoint3d>& points, CVyView* view,
                                     ODCOLORREF foreground, ODCOLORREF)
{
  if (!m_context || !view)
    return;
  // The dashes are made before the conversion to pixels, so their number stays the same at every
  // zoom and their length scales with the sheet.
  std::vector<OdGePoint3d> dashes = MarginDashes(points);
  if (dashes.empty())
    return;
  const OdGeMatrix3d m = toScreen(view);
  for (OdGePoint3d& p : dashes) {
    p = m * p;
    p.z = 0.0;
  }
  draw(GL_LINES, dashes, foreground);
}
