#include "cvydisplaydevice.h"
#include "cvyshading.h"
#include "cvyrenderbasegateimpl.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "AbstractViewPE.h"
#include "DbBlockExtents.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbExtension.h"
#include "DbViewportTableRecord.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyentitygeometry.h"
#include "cvygdidisplay.h"
#include "cvygsmodelimpl.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyviewdrawinfo.h"
#include "cvyview.h"
#include "cvyviewimpl.h"
#include "vyundorecordingoff.h"

CVyDisplayDevice::CVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context)
  : m_document(document), m_context(context)
{
  if (m_context)
    m_context->SetDevice(this);
  SetBackgroundColor(ODRGB(0, 0, 0));
}

CVyDisplayDevice::~CVyDisplayDevice()
{
  if (m_context)
    m_context->SetDevice(nullptr);
}

void CVyDisplayDevice::invalidate()
{
  m_valid = false;
  if (m_context)
    m_context->RequestRepaint();
}

OdDbDatabase* CVyDisplayDevice::GetDatabase() const
{
  if (m_db)
    return m_db;
  return m_document ? m_document->GetVyDatabase() : nullptr;
}

void CVyDisplayDevice::SetBackgroundColor(ODCOLORREF color)
{
  if (color == m_background && !m_palette.empty())
    return;
  m_background = color & 0x00ffffff;
  const ODCOLORREF* palette = odcmAcadPalette(m_background);
  m_palette.assign(palette, palette + 256);
  invalidate();
}

void CVyDisplayDevice::ShowProfileBackground()
{
  if (m_document && (m_document->IsRefeditActive() || m_document->IsBEditActive()))
    return;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (!display)
    return;
  OdDbDatabase* db = GetDatabase();
  auto* drawing = dynamic_cast<CVyDatabase*>(db);
  const bool sheet = drawing ? !drawing->IsModelLayoutActive() : db && db->getTILEMODE() == 0;
  const unsigned int color =
    sheet ? display->GetGraphicsWinLayoutBackgrndColor() : display->GetGraphicsWinModelBackgrndColor();
  SetBackgroundColor(static_cast<ODCOLORREF>(color & 0x00FFFFFFu));
  m_profileBackground = true;
}

CVyViewImpl* CVyDisplayDevice::GetActiveView() const
{
  if (m_active)
    return m_active;
  return ViewAt(0);
}

void CVyDisplayDevice::SetActiveView(CVyViewImpl* view)
{
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i) == view) {
      m_active = view;
      return;
    }
}

CVyViewImpl* CVyDisplayDevice::HitTest(const QPoint& point) const
{
  if (CVyViewImpl* maximized = GetMaximizedView())
    return maximized;
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i)->ContainsDevicePoint(point))
      return ViewAt(i);
  return nullptr;
}

void CVyDisplayDevice::AddReactor(CVyDeviceReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyDisplayDevice::RemoveReactor(CVyDeviceReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CVyDisplayDevice::paint()
{
  const std::vector<CVyDeviceReactor*> reactors = m_reactors;
  for (CVyDeviceReactor* reactor : reactors)
    reactor->OnUpdateStarted();
  QImage& picture = m_context->GetPicture();
  if (!picture.isNull()) {
    CVyViewDrawInfo info;
    info.InitializeOutputSize(picture.width(), picture.height());
    info.InitializePalette(m_background);
    info.InitializeDatabase(GetDatabase());
    // LWDISPLAY: the strokes show their line weights.
    if (GetDatabase() && GetDatabase()->getLWDISPLAY())
      info.m_drawMode |= CVyViewDrawInfo::kDrawLineweights;
    CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView();
    if (view) {
      info.InitializeFromVyView(view);
      info.InitializeOutputSize(picture.width(), picture.height());
      unsigned int single = 0;
      if (CVyRenderBaseGateImpl::GetViewSingleColorMode(view, &single))
        info.m_singleColor = single;
      // The window's own picture of model space shows the grid.
      if (!view->IsPaperSpaceView())
        info.m_drawMode |= CVyViewDrawInfo::kDrawGrid;
      info.m_renderMode = vyshading::ViewMode(view, GetDatabase());
    }
    auto* drawing = dynamic_cast<CVyDatabase*>(GetDatabase());
    if (const auto* model = drawing ? dynamic_cast<const CVyGsModelImpl*>(drawing->GetVyGsModel()) : nullptr)
      info.m_offScreen.assign(model->GetOffScreen().begin(), model->GetOffScreen().end());
    // The pick-first set shows highlighted, but for what is off the picture.
    auto* selection =
      m_document ? dynamic_cast<CVySelectionSetImplPrivate*>(m_document->GetVyMainSelectionSet()) : nullptr;
    const bool lit = selection && selection->IsHighlighted() && !selection->IsEmpty();
    if (lit && !info.m_offScreen.empty()) {
      std::vector<OdDbObjectId> shown;
      for (const OdDbObjectId& id : selection->GetIds())
        if (!info.IsOffScreen(id))
          shown.push_back(id);
      picture = RenderPicture(info, view, &shown);
    } else {
      picture = RenderPicture(info, view, lit ? &selection->GetIds() : nullptr);
    }
  }
  m_valid = true;
  ++m_updates;
  for (CVyDeviceReactor* reactor : reactors)
    reactor->OnUpdateFinished();
}

QImage CVyDisplayDevice::RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl*,
                                       const std::vector<OdDbObjectId>* highlighted)
{
  return CVyGDIBitmapDevice().Render(info, highlighted);
}

void CVyDisplayDevice::Update()
{
  if (!m_valid)
    paint();
}

void CVyDisplayDevice::Redraw()
{
  paint();
  if (m_context)
    m_context->RequestRepaint();
}

void CVyDisplayDevice::Regen()
{
  invalidate();
  paint();
}

void CVyDisplayDevice::onSize(int width, int height)
{
  m_context->Resize(width, height);
  CVyViewImpl* only = NumViews() == 1 ? ViewAt(0) : nullptr;
  // The framing of the open, not made yet, fits the size the view has when it is; any other
  // view takes the new size with the framing it had.
  const bool framingWaits = m_fittedAtOpen && only && only->HasPendingFraming();
  if (!framingWaits)
    for (int i = 0; i < NumViews(); ++i)
      ViewAt(i)->MakePendingFraming();
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i) == GetMaximizedView() || NumViews() == 1)
      ViewAt(i)->SetDeviceSize(m_context->GetWidth(), m_context->GetHeight());
  if (framingWaits) {
    // fitted when made
  } else if (m_fittedAtOpen && only && only->target() == m_fittedTarget && only->fieldHeight() == m_fittedHeight) {
    fitToDrawing(*only);
    m_fittedTarget = only->target();
    m_fittedHeight = only->fieldHeight();
  } else {
    m_fittedAtOpen = false;
  }
  invalidate();
}

void CVyDisplayDevice::DrawTrackers(CVyInputPointManagerImpl* manager)
{
  QImage& picture = m_context->GetPicture();
  if (!manager || picture.isNull())
    return;
  QPainter painter(&picture);
  DrawTrackers(manager, painter);
}

void CVyDisplayDevice::DrawTrackers(CVyInputPointManagerImpl* manager, QPainter& painter)
{
  if (!manager)
    return;
  CVyViewImpl* view = GetActiveView();
  CVyGDIContext context(true, &painter, m_document, view);
  if (view)
    context.SetWorldToDevice(view->worldToDevice());
  context.SetPalette(GetPalette());
  manager->DrawTrackers(&context);
}

QImage CVyDisplayDevice::GetScreenPicture(int width, int height)
{
  Update();
  return m_context->GetScreenPicture(width, height);
}

ODCOLORREF CVyDisplayDevice::GetCrosshairColor() const
{
  OdDbDatabase* db = GetDatabase();
  const bool layout = db && db->getTILEMODE() == 0;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  // Without a profile the preferences' defaults: white over model space, black on paper.
  if (!display)
    return layout ? ODRGB(0, 0, 0) : ODRGB(255, 255, 255);
  const unsigned int color = layout ? display->GetLayoutCrosshairColor() : display->GetModelCrosshairColor();
  return static_cast<ODCOLORREF>(color & 0x00FFFFFFu);
}

void CVyDisplayDevice::InitializeLayout(const OdDbObjectId& layoutId)
{
  m_layout = layoutId;
  // A layout is shown through at least one view, which fills the window; a drawing opens with
  // all of it in sight.
  if (NumViews() == 0) {
    auto* view = new CVyViewImpl;
    view->SetDeviceSize(m_context->GetWidth(), m_context->GetHeight());
    // Measured when something first reads or shows the view, or before the drawing changes:
    // a batch run that only reads the drawing and ends measures nothing.
    view->SetPendingFraming([this](CVyView& fitted) {
      fitToDrawing(fitted);
      m_fittedTarget = fitted.target();
      m_fittedHeight = fitted.fieldHeight();
    });
    AddView(view);
    m_fittedAtOpen = true;
  }
  ShowProfileBackground();
  invalidate();
}

bool CVyDisplayDevice::DrawingExtents(OdDbDatabase* db, OdGeExtents3d& all)
{
  all = OdGeExtents3d();
  OdDbBlockTableRecordPtr space =
    db ? OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject()) : OdDbBlockTableRecordPtr();
  if (space.isNull())
    return false;
  // A class without extents of its own spans what it draws.
  all = oddbBlockExtents(
    space.get(), [](OdDbEntity* entity, OdGeExtents3d& drawn) { drawn = vyrender::drawnExtents(entity); });
  return all.isValidExtents();
}

void CVyDisplayDevice::ZoomToExtents(CVyView& view, const OdGeExtents3d& all)
{
  if (!all.isValidExtents())
    return;
  // A margin, so that nothing lies on the window's edge; a single point gets a unit around it.
  const OdGeVector3d diagonal = all.maxPoint() - all.minPoint();
  const double size = std::max(diagonal.x, diagonal.y);
  const OdGeVector3d margin = size > 0.0 ? diagonal * 0.05 : OdGeVector3d(1.0, 1.0, 0.0);
  view.ZoomToBox(all.minPoint() - margin, all.maxPoint() + margin);
}

void CVyDisplayDevice::ZoomToDrawingExtents(CVyView& view, OdDbDatabase* db)
{
  OdGeExtents3d all;
  if (DrawingExtents(db, all))
    ZoomToExtents(view, all);
}

namespace
{
// Equal but for the rounding of a view's arithmetic, relative to the view's size.
bool nearlyEqual(double a, double b, double scale) { return std::fabs(a - b) <= 1e-9 * scale; }
bool nearlyEqual(const OdGeVector3d& a, const OdGeVector3d& b) { return (a - b).length() <= 1e-9; }
} // namespace

std::vector<CVyDisplayDevice::GridLine> CVyDisplayDevice::GridLines(const CVyViewDrawInfo& info, OdDbDatabase* db)
{
  std::vector<GridLine> lines;
  if (!db || !db->getGRIDMODE() || !db->getTILEMODE() || info.m_width <= 0 || info.m_height <= 0 ||
      info.m_projection != CVyViewDrawInfo::kParallel)
    return lines;
  // The grid lies in the drawing's XY plane: only a view straight down on it shows it.
  const OdGeVector3d dir = info.m_direction.isZeroLength() ? OdGeVector3d::kZAxis : info.m_direction.normal();
  if (std::fabs(dir.z) < 1.0 - 1e-9)
    return lines;
  const OdGeMatrix3d toDevice = info.GetWorldToDevice();
  OdGeMatrix3d toWorld;
  if (!toDevice.inverse(toWorld, 1e-300))
    return lines;
  const double ppu = (toDevice * OdGeVector3d::kXAxis).length();
  OdGePoint2d unit = db->getGRIDUNIT();
  if (unit.x <= 0.0 || unit.y <= 0.0)
    unit = db->getSNAPUNIT();
  if (!(unit.x > 0.0) || !(unit.y > 0.0) || !std::isfinite(unit.x) || !std::isfinite(unit.y) || !(ppu > 0.0))
    return lines;
  const int display = db->getGRIDDISPLAY();
  const int major = std::clamp<int>(db->getGRIDMAJOR(), 1, 100);
  // Lines closer than this many pixels are no help: an adaptive grid thins out to its major
  // lines, then to multiples of them; another one is not drawn.
  constexpr double kClosestPixels = 5.0;
  OdGePoint2d step = unit;
  int every = major;
  for (int thinned = 0; std::min(step.x, step.y) * ppu < kClosestPixels; ++thinned) {
    if (!(display & 1) || thinned >= 6)
      return lines;
    step = OdGePoint2d(step.x * major, step.y * major);
    every = major;
  }
  // What the window shows, in the XY plane.
  OdGeExtents3d seen;
  for (const OdGePoint3d& corner : {OdGePoint3d(0, 0, 0), OdGePoint3d(info.m_width, 0, 0),
                                    OdGePoint3d(0, info.m_height, 0), OdGePoint3d(info.m_width, info.m_height, 0)})
    seen.addPoint(toWorld * corner);
  double x0 = seen.minPoint().x, x1 = seen.maxPoint().x, y0 = seen.minPoint().y, y1 = seen.maxPoint().y;
  if (!(display & 2)) {
    const OdGePoint2d low = db->getLIMMIN(), high = db->getLIMMAX();
    x0 = std::max(x0, std::min(low.x, high.x));
    x1 = std::min(x1, std::max(low.x, high.x));
    y0 = std::max(y0, std::min(low.y, high.y));
    y1 = std::min(y1, std::max(low.y, high.y));
  }
  if (!(x0 <= x1) || !(y0 <= y1))
    return lines;
  const double first[2] = {std::ceil(x0 / step.x), std::ceil(y0 / step.y)};
  const double last[2] = {std::floor(x1 / step.x), std::floor(y1 / step.y)};
  // The spacing in pixels bounds the count by the window's size; this bounds it whatever happens.
  constexpr double kMostLines = 4096;
  if (last[0] - first[0] > kMostLines || last[1] - first[1] > kMostLines)
    return lines;
  const double z = 0.0;
  for (double k = first[0]; k <= last[0]; ++k)
    lines.push_back({OdGePoint3d(k * step.x, y0, z), OdGePoint3d(k * step.x, y1, z),
                     std::fmod(std::fabs(k), every) == 0.0});
  for (double k = first[1]; k <= last[1]; ++k)
    lines.push_back({OdGePoint3d(x0, k * step.y, z), OdGePoint3d(x1, k * step.y, z),
                     std::fmod(std::fabs(k), every) == 0.0});
  // Major lines after the others, so that they show where both meet.
  std::stable_partition(lines.begin(), lines.end(), [](const GridLine& line) { return !line.major; });
  return lines;
}

ODCOLORREF CVyDisplayDevice::GridColor(ODCOLORREF background, bool major)
{
  const int r = ODGETRED(background), g = ODGETGREEN(background), b = ODGETBLUE(background);
  // Toward white on a dark background, toward black on a light one.
  const bool dark = r * 299 + g * 587 + b * 114 < 128000;
  const double share = major ? 0.30 : 0.16;
  auto mix = [&](int c) { return static_cast<OdUInt8>(std::lround(c + ((dark ? 255 : 0) - c) * share)); };
  return ODRGB(mix(r), mix(g), mix(b));
}

void CVyDisplayDevice::PaintGrid(QPainter& painter, const CVyViewDrawInfo& info)
{
  if (!(info.m_drawMode & CVyViewDrawInfo::kDrawGrid) || info.m_noOutput)
    return;
  const ODCOLORREF background = info.m_palette.empty() ? info.m_background : info.m_palette[0];
  const OdGeMatrix3d toDevice = info.GetWorldToDevice();
  for (const GridLine& line : GridLines(info, info.m_database)) {
    const ODCOLORREF c = GridColor(background, line.major);
    QPen pen(QColor(ODGETRED(c), ODGETGREEN(c), ODGETBLUE(c)));
    pen.setCosmetic(true);
    painter.setPen(pen);
    const OdGePoint3d a = toDevice * line.from, b = toDevice * line.to;
    painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
  }
}

bool CVyDisplayDevice::StoreView(const CVyView& view, OdDbDatabase* db)
{
  if (!db || view.IsPaperSpaceView() || !db->getTILEMODE())
    return false;
  OdDbViewportTableRecordPtr kept = OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
  OdAbstractViewPEPtr pe = kept.isNull() ? OdAbstractViewPEPtr() : OdAbstractViewPE::of(kept.get());
  if (pe.isNull())
    return false;
  // The record's target stays; the view's centre is kept relative to it, in the view plane.
  const OdGePoint3d target = kept->target();
  const OdGeVector3d fromTarget = (view.target() - target).transformBy(view.worldToEye());
  const OdGeVector2d offset(fromTarget.x, fromTarget.y);
  const double height = view.fieldHeight();
  const double aspect = kept->height() > 0.0 ? kept->width() / kept->height() : 1.0;
  const double width =
    view.deviceHeight() > 0 && view.deviceWidth() > 0 ? view.fieldWidth() : height * aspect;
  const double scale = std::max({1.0, height, width, offset.length()});
  const OdGeVector2d was = pe->viewOffset(kept.get());
  if (nearlyEqual(pe->direction(kept.get()), view.viewDir().normal()) &&
      nearlyEqual(pe->upVector(kept.get()), view.upVector().normal()) &&
      nearlyEqual(was.x, offset.x, scale) && nearlyEqual(was.y, offset.y, scale) &&
      nearlyEqual(kept->height(), height, scale) && nearlyEqual(kept->width(), width, scale) &&
      !kept->perspectiveEnabled())
    return false;
  // No edit to undo: a zoom opens no undo record, so anything recorded would join the previous
  // command's.
  VyUndoRecordingOff undoOff(db);
  kept->upgradeOpen();
  pe->setView(kept.get(), target, view.viewDir(), view.upVector(), width, height, false, offset);
  kept->setHeight(height);
  kept->setWidth(width);
  return true;
}

void CVyDisplayDevice::StoreDrawingExtents(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr space =
    db ? OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject()) : OdDbBlockTableRecordPtr();
  if (space.isNull())
    return;
  OdGeExtents3d all = oddbExtentsThroughExtension(space.get());
  if (!all.isValidExtents())
    all = OdGeExtents3d::kInvalid;
  VyUndoRecordingOff undoOff(db);
  if (db->getEXTMIN() != all.minPoint())
    db->setEXTMIN(all.minPoint());
  if (db->getEXTMAX() != all.maxPoint())
    db->setEXTMAX(all.maxPoint());
}

bool CVyDisplayDevice::ReadKeptView(OdDbDatabase* db, KeptView& kept)
{
  kept = KeptView();
  if (!db || !db->getTILEMODE())
    return false;
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
  OdAbstractViewPEPtr pe = record.isNull() ? OdAbstractViewPEPtr() : OdAbstractViewPE::of(record.get());
  if (pe.isNull())
    return false;
  const OdGeVector3d direction = pe->direction(record.get()), up = pe->upVector(record.get());
  const double height = record->height();
  if (direction.isZeroLength() || up.isZeroLength() || direction.isParallelTo(up) || !(height > 0.0) ||
      !std::isfinite(height))
    return false;
  // The record keeps its centre in the view plane, relative to its target.
  const OdGeVector2d offset = pe->viewOffset(record.get());
  const OdGePoint3d centre = pe->eyeToWorld(record.get()) * OdGePoint3d(offset.x, offset.y, 0.0);
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
    return false;
  const double width = record->width();
  kept.centre = centre;
  kept.direction = direction;
  kept.up = up;
  kept.height = height;
  kept.width = width > 0.0 && std::isfinite(width) ? width : 0.0;
  kept.valid = true;
  return true;
}

bool CVyDisplayDevice::LoadView(CVyView& view, OdDbDatabase* db)
{
  KeptView kept;
  if (view.IsPaperSpaceView() || !ReadKeptView(db, kept))
    return false;
  view.setView(kept.centre, kept.direction, kept.up);
  view.setFieldHeight(kept.height);
  return true;
}

bool CVyDisplayDevice::ShowKeptView(CVyView& view, const KeptView& kept, const OdGeExtents3d& extents)
{
  if (!kept.valid || view.IsPaperSpaceView() || !extents.isValidExtents())
    return false;
  // The kept width and height both in sight, the window's shape adding to one of them.
  const double aspect = view.deviceWidth() > 0 && view.deviceHeight() > 0
                          ? double(view.deviceWidth()) / view.deviceHeight()
                          : 0.0;
  const double height = aspect > 0.0 ? std::max(kept.height, kept.width / aspect) : kept.height;
  const double width = aspect > 0.0 ? height * aspect : (kept.width > 0.0 ? kept.width : height);
  if (!(height > 0.0) || !std::isfinite(height))
    return false;
  // The drawing's box as that view would see it, about the view's centre.
  OdGeVector3d dir = kept.direction.normal();
  OdGeVector3d up = kept.up - dir * kept.up.dotProduct(dir);
  up.normalize();
  OdGeMatrix3d toWorld;
  toWorld.setCoordSystem(kept.centre, up.crossProduct(dir), up, dir);
  OdGeExtents3d seen = extents;
  seen.transformBy(toWorld.inverse());
  const OdGePoint3d a = seen.minPoint(), b = seen.maxPoint();
  const double hw = width / 2.0, hh = height / 2.0;
  const bool some = b.x > -hw && a.x < hw && b.y > -hh && a.y < hh;
  // A view narrower and lower than the drawing is a close-up the drafter chose; one as wide or as
  // high (a template's or another writer's default) shows less than the framing would.
  const bool closeUp = b.x - a.x > width && b.y - a.y > height;
  if (!some || !closeUp)
    return false;
  view.setView(kept.centre, dir, up);
  view.setFieldHeight(height);
  return true;
}

void CVyDisplayDevice::fitToDrawing(CVyView& view)
{
  // A large drawing takes long to measure: the open and every resize after it share one measure
  // until the drawing changes.
  OdDbDatabase* db = GetDatabase();
  if (!m_extentsKnown || m_extentsOf != db) {
    DrawingExtents(db, m_extents);
    m_extentsOf = db;
    m_extentsKnown = true;
    ++m_extentsMeasures;
  }
  // The view the drawing was kept in, as it was at the open: a resize fits that view again, not
  // the one the last framing stored.
  if (m_keptViewOf != db) {
    ReadKeptView(db, m_keptView);
    m_keptViewOf = db;
  }
  // A drawing with nothing in it (a new one) shows the view it keeps; one kept in a close-up of a
  // part of it shows that view; any other all it holds.
  if (!m_extents.isValidExtents())
    LoadView(view, db);
  else if (!ShowKeptView(view, m_keptView, m_extents))
    ZoomToExtents(view, m_extents);
  // What the window shows is the drawing's view (VIEWCTR, VIEWSIZE) from the first picture on.
  m_framingToKeep = true;
  keepShownFraming(view);
}

void CVyDisplayDevice::keepShownFraming(const CVyView& view)
{
  // A window nobody sees (a batch run) changes nothing; one not shown yet keeps it when it
  // paints. Looking at a drawing is no change to it: DBMOD stays.
  const QWidget* window = m_context ? m_context->GetWidget() : nullptr;
  if (!m_framingToKeep || !window || !window->isVisible() || !CVyTestUtils::IsDesktopShown())
    return;
  m_framingToKeep = false;
  OdDbDatabase* db = GetDatabase();
  auto* vy = dynamic_cast<CVyDatabase*>(db);
  const short modified = vy ? vy->getDBMOD() : 0;
  if (StoreView(view, db) && vy)
    vy->setDBMOD(modified);
}

void CVyDisplayDevice::DrawingWillChange()
{
  for (int i = 0; i < NumViews(); ++i)
    ViewAt(i)->MakePendingFraming();
}

void CVyDisplayDevice::DrawingChanged()
{
  m_extentsKnown = false;
  invalidate();
}

void CVyDisplayDevice::DestroyLayout()
{
  m_layout = OdDbObjectId();
  invalidate();
}

void CVyDisplayDevice::Update(double width, double height, bool force)
{
  const int w = width > 0 ? static_cast<int>(width) : 0;
  const int h = height > 0 ? static_cast<int>(height) : 0;
  if (w != m_context->GetWidth() || h != m_context->GetHeight())
    onSize(w, h);
  if (m_framingToKeep)
    if (CVyViewImpl* view = GetActiveView())
      keepShownFraming(*view);
  if (force)
    invalidate();
  Update();
}

void CVyDisplayDevice::InvalidateAllViewports()
{
  ++m_viewportInvalidations;
  invalidate();
}
