// The OpenGL device's side of a paper layout: the sheet, the model space each viewport shows,
// clipped to its frame, and the layout's own entities over them.
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "Gi/GiPalette.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvygldisplayrenderer.h"
#include "cvyglimplcommon.h"
#include "cvylayoutpapergl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "vyglcall.h"
#include "cvyrendertrace.h"
#include "cvyshading.h"

namespace
{
// The set of the grouped data that holds the sheet's entities; model space is set 0.
constexpr int kPaperSet = 1;
constexpr ODCOLORREF kSheet = 0xFFFFFF;
// A zoom that makes pixels this much finer than the sheet's geometry was made for makes it anew.
constexpr double kPaperRefine = 4.0;
} // namespace

OdDbObjectId CVyGLDisplayDevice::currentPaperLayout() const
{
  OdDbDatabase* db = GetDatabase();
  if (!db || db->getTILEMODE())
    return OdDbObjectId();
  const OdDbObjectId id = db->currentLayoutId();
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
  if (layout.isNull() || layout->modelType())
    return OdDbObjectId();
  return id;
}

ODCOLORREF CVyGLDisplayDevice::sheetColour() const
{
  // A device without a profile colour shows white paper.
  return ShowsProfileBackground() ? (GetBackgroundColor() & 0x00FFFFFFu) : kSheet;
}

const ODCOLORREF* CVyGLDisplayDevice::geometryPalette() const
{
  return currentPaperLayout().isNull() ? GetPalette() : odcmAcadPalette(sheetColour());
}

void CVyGLDisplayDevice::followLayout(CVyViewImpl* view, const OdDbObjectId& layout)
{
  if (m_layoutFollowed && layout == m_shownLayout)
    return;
  if (m_layoutFollowed) {
    m_layoutViews[m_shownLayout] = {view->target(), view->viewDir(), view->upVector(), view->fieldHeight()};
    // The colours of model space differ on the sheet.
    if (m_shownLayout.isNull() != layout.isNull())
      m_geometryStale = true;
  } else if (!layout.isNull()) {
    m_geometryStale = true;
  }
  m_shownLayout = layout;
  m_layoutFollowed = true;
  m_paperStale = true;
  view->SetPaperSpaceView(!layout.isNull());
  const auto kept = m_layoutViews.find(layout);
  if (kept != m_layoutViews.end()) {
    view->setView(kept->second.target, kept->second.direction, kept->second.up);
    view->setFieldHeight(kept->second.height);
    return;
  }
  if (layout.isNull())
    return;
  // First seen: the whole sheet in sight, looking straight down at paper space.
  std::vector<OdGePoint3d> paper, margins;
  if (!CVyLayoutPaperGL::PaperProperties(layout, paper, margins))
    return;
  OdGeExtents3d sheet;
  for (const OdGePoint3d& p : paper)
    sheet.addPoint(p);
  const OdGePoint3d centre = sheet.minPoint() + (sheet.maxPoint() - sheet.minPoint()) / 2.0;
  view->setView(centre, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  ZoomToExtents(*view, sheet);
}

bool CVyGLDisplayDevice::composePaperLayout(CVyViewImpl* view, int width, int height)
{
  if (!view)
    return false;
  const OdDbObjectId layout = currentPaperLayout();
  followLayout(view, layout);
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (layout.isNull() || !platform)
    return false;
  // The paper in the window's background, the profile's sheet colour; the surround as the sheet
  // draws it.
  const ODCOLORREF background = sheetColour();
  const ODCOLORREF ink = odcmAcadPalette(background)[7];
  CVyLayoutPaperGL sheet(platform);
  std::vector<OdGePoint3d> paper, margins;
  CVyLayoutPaperGL::PaperProperties(layout, paper, margins);
  if (GetVyDocument())
    sheet.Draw(GetVyDocument(), view, ink, background);
  else
    sheet.DrawSheet(view, paper, margins, ink, background, CVyLayoutPaperGL::kSurround);
  drawViewports(view, width, height);
  drawPaperSpace(view, width, height);
  if (VyRenderTraceOn()) {
    OdDbLayoutPtr record = OdDbLayout::cast(layout.openObject());
    std::fprintf(stderr, "noru: paper layout \"%ls\": sheet %s, %d viewports drawn, %zu sheet nodes\n",
                 record.isNull() ? L"" : record->getLayoutName().c_str(), paper.empty() ? "none" : "drawn",
                 m_viewportsDrawn, m_paperNodes.size());
  }
  return true;
}

void CVyGLDisplayDevice::drawViewports(CVyViewImpl* view, int width, int height)
{
  m_viewportsDrawn = 0;
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  OdDbLayoutPtr layout = OdDbLayout::cast(m_shownLayout.openObject());
  OdDbBlockTableRecordPtr block =
    layout.isNull() ? OdDbBlockTableRecordPtr()
                    : OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
  if (!platform || block.isNull() || view->deviceWidth() <= 0 || view->deviceHeight() <= 0)
    return;
  // Window pixels per view pixel (the screen's pixel ratio).
  const double ratio = static_cast<double>(width) / view->deviceWidth();
  const double paperPixels = view->PixelsPerUnit() * ratio;
  const OdGeMatrix3d toDevice = view->worldToDevice();
  const QRect window(0, 0, width, height);
  std::vector<std::vector<OdGePoint3d>> frames;
  CVyGL& gl = platform->GetGLAPI();
  // Number 1 is the sheet's own view of paper space. The model's faces are made for the build
  // when a viewport that is on is shaded.
  std::vector<OdDbViewportPtr> viewports;
  bool shaded = false;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || !entity->isKindOf(OdDbViewport::desc()))
      continue;
    OdDbViewportPtr viewport = OdDbViewport::cast(entity);
    if (viewport->number() == 1)
      continue;
    shaded = shaded || (viewport->isOn() && vyshading::IsShaded(viewport->renderMode()));
    viewports.push_back(viewport);
  }
  m_sheetFaces = shaded;
  for (const OdDbViewportPtr& viewport : viewports) {
    const OdGePoint3d c = viewport->centerPoint();
    const double w = viewport->width(), h = viewport->height();
    if (w <= 0.0 || h <= 0.0)
      continue;
    const std::vector<OdGePoint3d> corners = {
      c + OdGeVector3d(-w / 2, -h / 2, 0), c + OdGeVector3d(w / 2, -h / 2, 0),
      c + OdGeVector3d(w / 2, h / 2, 0), c + OdGeVector3d(-w / 2, h / 2, 0)};
    frames.push_back(corners);
    if (!viewport->isOn() || viewport->viewHeight() <= 0.0 || paperPixels <= 0.0)
      continue;
    const OdGePoint3d topLeft = toDevice * corners[3];
    const OdGePoint3d bottomRight = toDevice * corners[1];
    const QRect box = QRect(QPoint(static_cast<int>(std::floor(topLeft.x * ratio)),
                                   static_cast<int>(std::floor(topLeft.y * ratio))),
                            QPoint(static_cast<int>(std::ceil(bottomRight.x * ratio)) - 1,
                                   static_cast<int>(std::ceil(bottomRight.y * ratio)) - 1))
                        .normalized()
                        .intersected(window);
    if (box.isEmpty())
      continue;
    // The model view of the viewport, stretched over the whole window so that the viewport's
    // part of it lands in the frame; the scissor keeps the rest out.
    const double modelPixels = paperPixels * h / viewport->viewHeight();
    OdGeVector3d direction = viewport->viewDirection();
    if (direction.isZeroLength())
      direction = OdGeVector3d::kZAxis;
    const OdGeVector3d up =
      direction.isParallelTo(OdGeVector3d::kZAxis) ? OdGeVector3d::kYAxis : OdGeVector3d::kZAxis;
    CVyViewImpl inner;
    // Drawn in the viewport's own render mode.
    inner.SetViewportId(viewport->objectId());
    inner.setDeviceSize(width, height);
    inner.setView(viewport->viewTarget(), direction, up);
    inner.setFieldHeight(height / modelPixels);
    const OdGePoint3d centre = toDevice * c;
    inner.Dolly(OdGeVector3d(viewport->viewCenter().x + (width / 2.0 - centre.x * ratio) / modelPixels,
                             viewport->viewCenter().y - (height / 2.0 - centre.y * ratio) / modelPixels,
                             0.0));
    gl.Enable(GL_SCISSOR_TEST);
    VY_GL(gl.glScissor(box.x(), height - box.y() - box.height(), box.width(), box.height()));
    drawView(&inner, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    ++m_viewportsDrawn;
  }
  CVyLayoutPaperGL sheet(platform);
  sheet.DrawFrames(view, frames, odcmAcadPalette(kSheet)[7]);
}

void CVyGLDisplayDevice::drawPaperSpace(CVyViewImpl* view, int width, int height)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  OdDbLayoutPtr layout = OdDbLayout::cast(m_shownLayout.openObject());
  if (!platform || layout.isNull())
    return;
  const OdDbObjectId block = layout->getBlockTableRecordId();
  const double pixels = view->PixelsPerUnit() * width / std::max(view->deviceWidth(), 1);
  const double pixelSize = pixels > 0.0 ? 1.0 / pixels : 1.0;
  // The sheet's nodes share the model's data, so that one storage holds both.
  if (m_geometryStale || !m_geometry || m_geometryOf != GetDatabase() || m_geometryContext != platform)
    buildGeometry(pixelSize);
  else if (m_highlightStale)
    applyHighlight(false);
  if (!m_geometry)
    return;
  if (m_paperStale || m_paperGeometryOf != block || m_paperContext != platform ||
      pixelSize * kPaperRefine < m_paperPixel) {
    m_geometry->RemoveSet(kPaperSet);
    m_paperNodes.clear();
    m_paperExtents = OdGeExtents3d();
    buildSpaceGeometry(block, pixelSize, *m_geometry, m_paperNodes, m_paperExtents);
    m_paperGeometryOf = block;
    m_paperContext = platform;
    m_paperStale = false;
    m_paperPixel = pixelSize;
  }
  if (m_paperNodes.empty())
    return;
  CVyViewDrawInfo info;
  info.InitializePalette(kSheet);
  info.InitializeDatabase(GetDatabase());
  info.InitializeFromVyView(view);
  info.InitializeOutputSize(width, height);
  info.AllowHardwareTransformations(true);
  info.m_extents = m_paperExtents;
  std::unique_ptr<CVyGsMetafileContext> pass;
  CVyGLRenderer* renderer = beginScenePass(context, info, view, pass);
  if (!renderer)
    return;
  for (const CVyGsGroupedDataPtr& node : m_paperNodes)
    renderer->DrawGroupedData(*node, node->GetFullOffset(), false, &m_paperExtents, nullptr);
  endScenePass(pass.get());
}
