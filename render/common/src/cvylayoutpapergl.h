#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "cvylayoutpaper.h"
#include "glcommon_export.h"

class CVyDocument;
class CVyGLPlatformContextCommon;
class CVyView;

// What surrounds the drawing of a paper layout, drawn with OpenGL in pixel coordinates: the
// area around the sheet, the sheet in the background colour, its outline and the dashed margins
// of its printable area in the foreground colour. No shadow is drawn under the sheet.
class GLCOMMON_EXPORT CVyLayoutPaperGL : public CVyLayoutPaper
{
public:
  static constexpr ODCOLORREF kSurround = 0xDCDCDC;
  static constexpr ODCOLORREF kSurroundDark = 0x646464;
  // Dashes along the first edge pair of the margins.
  static constexpr int kMarginDashes = 16;

  // Without a platform context nothing is drawn.
  explicit CVyLayoutPaperGL(CVyGLPlatformContextCommon* context);

  // Draws the paper of the document's current layout as the view (looking at paper space)
  // frames it; nothing for the model layout, without a view or without a platform context.
  void Draw(CVyDocument* document, CVyView* view, ODCOLORREF foreground, ODCOLORREF background);

  // The whole sheet over the surround colour, in the view's pixels (what Draw draws for a
  // paper layout).
  void DrawSheet(CVyView* view, const std::vector<OdGePoint3d>& paper,
                 const std::vector<OdGePoint3d>& margins, ODCOLORREF foreground, ODCOLORREF background,
                 ODCOLORREF surround);

  // The parts of the sheet; the points are in paper space and go through the view's mapping.
  // Paper: four corners in order round the sheet; margins: the printable area's four corners.
  void DrawPaperGL(const std::vector<OdGePoint3d>& points, CVyView* view, ODCOLORREF foreground,
                   ODCOLORREF background);
  void DrawBorderGL(const std::vector<OdGePoint3d>& points, CVyView* view, ODCOLORREF foreground,
                    ODCOLORREF background);
  void DrawMarginsGL(const std::vector<OdGePoint3d>& points, CVyView* view, ODCOLORREF foreground,
                     ODCOLORREF background);
  // Closed outlines in paper space (a layout's viewports) in the colour, in the view's pixels.
  void DrawFrames(CVyView* view, const std::vector<std::vector<OdGePoint3d>>& frames, ODCOLORREF color);
  // The dash ends of the margins (pairs), in paper space: 16 dashes on the first and third edge,
  // about as long ones on the others, each edge beginning and ending with a dash.
  static std::vector<OdGePoint3d> MarginDashes(const std::vector<OdGePoint3d>& points);
  // The paper and margin corners of a layout's plot settings, in millimetres of paper space (the
  // printable area's lower-left corner at the origin); false for a layout without a paper size.
  static bool PaperProperties(const OdDbObjectId& layoutId, std::vector<OdGePoint3d>& paper,
                              std::vector<OdGePoint3d>& margins);

private:
  // Paper space to the view's pixels.
  static OdGeMatrix3d toScreen(const CVyView* view);
  void draw(unsigned mode, const std::vector<OdGePoint3d>& screenPoints, ODCOLORREF color);

  CVyGLPlatformContextCommon* m_context;
};
