/*
 * Runs the request for a view's insertion point, drawing a rectangle at the cursor and offering a
 * scale menu on a right click. install registers a maker for this tracker; the constructor fills
 * the scale list, and getPoint then waits for the point while a PointFollower relays cursor moves,
 * mouse events and redraws back here. A scale picked in the menu is stored in m_scale, which the
 * tool tip text and the menu's check mark read. The scale list is one static shared by all
 * instances, so building another tracker replaces what scaleList and scaleMenu give.
 */
#include "Sheetgroups/Palette/CVyMVPlaceOnSheetPreviewTracker.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>

#include "DbPolyline.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Gs/Gs.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvycommandcontext.h"
#include "cvyhittestinfo.h"
#include "cvyobjectannotationcontext.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

std::vector<std::pair<QString, OdDbAnnotationScalePtr>>& scales()
{
  static std::vector<std::pair<QString, OdDbAnnotationScalePtr>> s_scales;
  return s_scales;
}

// Hands the cursor to the tracker while the point is asked; as an engine tracker too, it passes
// on the request's events (the right click that opens the scale menu) and draws the rectangle.
class PointFollower : public OdEdPointTracker, public CVyTracker
{
public:
  // The tracker is borrowed, not owned, and must outlive the request; getPoint meets this by
  // passing itself to a follower it creates for that one call.
  void setTracker(CVyMVPlaceOnSheetPreviewTracker* tracker) { m_tracker = tracker; }
  void setValue(const OdGePoint3d& value) override
  {
    if (m_tracker)
      m_tracker->setCursorPoint(value);
  }
  // Nothing is registered with the view; the rectangle is drawn through DrawDDTracker instead.
  int addDrawables(OdGsView*) override { return 0; }
  void removeDrawables(OdGsView*) override {}
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override
  {
    return m_tracker ? m_tracker->Update(context, hit) : 0;
  }
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override
  {
    return m_tracker && m_tracker->DoAction(context, hit);
  }
  void DrawDDTracker(CVyTrackerContext* context) override
  {
    if (m_tracker)
      m_tracker->DrawDDTracker(context);
  }

private:
  CVyMVPlaceOnSheetPreviewTracker* m_tracker = nullptr;
};
} // namespace

CVyMVPlaceOnSheetPreviewTracker::CVyMVPlaceOnSheetPreviewTracker(OdDbDatabase* sheet,
                                                                 const OdDbViewTableRecord* view,
                                                                 OdDbAnnotationScalePtr scale)
  : CVyMVPlaceOnSheetTracker(sheet, view, scale),
    CVyTracker(CVyString(QStringLiteral("CVyMVPlaceOnSheetTracker"))), m_sheet(sheet)
{
  scales().clear();
  if (sheet) {
    // If the lookup throws, the map stays empty: names containing _XREF are then left out while
    // m_bXRefScales is off, and the other scales are still offered.
    std::map<QString, OdDbObjectId> used;
    try {
      used = CVyObjectAnnotationContext::GetScalesUsedinVPCurrentScale(sheet);
    } catch (const OdError&) {
    }
    OdDbObjectContextCollection collection(sheet);
    std::vector<QString> names;
    for (const OdString& name : collection.names())
      names.push_back(qs(name));
    // Plain string order, not numeric: 1:10 comes before 1:2.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
      if (!CVyObjectAnnotationContext::m_bXRefScales && name.contains(QLatin1String("_XREF")) &&
          !used.count(name))
        continue;
      OdDbAnnotationScalePtr each = collection.getContext(OdString(name.toStdWString().c_str()));
      if (!each.isNull())
        scales().emplace_back(name, each);
    }
  }
  // Must follow the loop above, because it judges from the names collected there whether the sheet
  // has its own list.
  addStandardScales();
  // Cursor moves and Update calls restart the timer, so it fires only after 260 ms without either.
  m_timer.setInterval(260);
  QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnShowRelaxToolTip(); });
}

CVyMVPlaceOnSheetPreviewTracker::~CVyMVPlaceOnSheetPreviewTracker()
{
  m_timer.stop();
  m_menu.clear();
}

void CVyMVPlaceOnSheetPreviewTracker::addStandardScales()
{
  // An empty list and a list holding just 1:1 both pass this loop and go on to the standard
  // scales; the first other name ends the method.
  for (const auto& each : scales())
    if (each.first != QLatin1String("1:1"))
      return; // the sheet has a scale list of its own
  // A sheet without one is offered the standard metric and imperial scales; the one chosen joins
  // the sheet's list when the view is placed.
  static const struct
  {
    // The two numbers are the sides of the ratio in one common unit. For 1/8" = 1'-0", 12 inches
    // divided by 1/8 inch is 96, hence 1 to 96; for 3/32" it is 12 / 0.09375 = 128.
    const char* name;
    double paper, drawing;
  } standard[] = {{"1:1", 1, 1},
                  {"1:2", 1, 2},
                  {"1:4", 1, 4},
                  {"1:5", 1, 5},
                  {"1:8", 1, 8},
                  {"1:10", 1, 10},
                  {"1:16", 1, 16},
                  {"1:20", 1, 20},
                  {"1:30", 1, 30},
                  {"1:40", 1, 40},
                  {"1:50", 1, 50},
                  {"1:100", 1, 100},
                  {"2:1", 2, 1},
                  {"4:1", 4, 1},
                  {"8:1", 8, 1},
                  {"10:1", 10, 1},
                  {"100:1", 100, 1},
                  {"1/128\" = 1'-0\"", 1, 1536},
                  {"1/64\" = 1'-0\"", 1, 768},
                  {"1/32\" = 1'-0\"", 1, 384},
                  {"1/16\" = 1'-0\"", 1, 192},
                  {"3/32\" = 1'-0\"", 1, 128},
                  {"1/8\" = 1'-0\"", 1, 96},
                  {"3/16\" = 1'-0\"", 1, 64},
                  {"1/4\" = 1'-0\"", 1, 48},
                  {"3/8\" = 1'-0\"", 1, 32},
                  {"1/2\" = 1'-0\"", 1, 24},
                  {"3/4\" = 1'-0\"", 1, 16},
                  {"1\" = 1'-0\"", 1, 12},
                  {"1-1/2\" = 1'-0\"", 1, 8},
                  {"3\" = 1'-0\"", 1, 4},
                  {"6\" = 1'-0\"", 1, 2},
                  {"1'-0\" = 1'-0\"", 1, 1}};
  for (const auto& row : standard) {
    const QString name = QString::fromUtf8(row.name);
    // Compares names, not ratios: a 1:1 taken from the sheet is kept and not doubled, while 1'-0"
    // = 1'-0" is still added although its ratio is the same.
    if (std::any_of(scales().begin(), scales().end(), [&](const auto& each) { return each.first == name; }))
      continue;
    OdDbAnnotationScalePtr scale = OdDbAnnotationScale::createObject();
    scale->set(OdString(name.toStdWString().c_str()), row.paper, row.drawing, OdDbObjectId(), false);
    scales().emplace_back(name, scale);
  }
}

const std::vector<std::pair<QString, OdDbAnnotationScalePtr>>& CVyMVPlaceOnSheetPreviewTracker::scaleList()
{
  return scales();
}

void CVyMVPlaceOnSheetPreviewTracker::scaleChanged(OdDbAnnotationScalePtr scale)
{
  // A null scale is ignored, so the scale chosen before stays in force.
  if (!scale.isNull())
    m_scale = scale;
}

void CVyMVPlaceOnSheetPreviewTracker::setCursorPoint(const OdGePoint3d& point)
{
  m_cursorPoint = point;
  m_timer.stop();
  m_timer.start();
}

std::vector<OdGePoint3d> CVyMVPlaceOnSheetPreviewTracker::rectangle() const
{
  // The corners run round the outline, so makeRectangle can add them in this order and close the
  // shape without crossing sides. With the cursor at (10, 20), width 4 and height 3 they are (10,
  // 20), (10, 23), (14, 23), (14, 20).
  const double x = m_cursorPoint.x, y = m_cursorPoint.y, w = width(), h = height();
  return {OdGePoint3d(x, y, 0), OdGePoint3d(x, y + h, 0), OdGePoint3d(x + w, y + h, 0),
          OdGePoint3d(x + w, y, 0)};
}

OdDbPolylinePtr CVyMVPlaceOnSheetPreviewTracker::makeRectangle() const
{
  OdDbPolylinePtr shape = OdDbPolyline::createObject();
  // The sheet only lends its default properties; the polyline is not added to it.
  if (m_sheet)
    shape->setDatabaseDefaults(m_sheet);
  const std::vector<OdGePoint3d> corners = rectangle();
  for (unsigned i = 0; i < corners.size(); ++i)
    shape->addVertexAt(i, OdGePoint2d(corners[i].x, corners[i].y));
  shape->setClosed(true);
  return shape;
}

QMenu* CVyMVPlaceOnSheetPreviewTracker::scaleMenu()
{
  // Clearing deletes the actions the menu owns, and their connections with them, so refilling does
  // not pile up entries. Action pointers from an earlier call are invalid afterwards.
  m_menu.clear();
  const QString current = m_scale.isNull() ? QString() : qs(m_scale->getName());
  for (const auto& each : scales()) {
    QAction* action = m_menu.addAction(each.first);
    if (each.first == current) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // The lambda keeps its own smart pointer, so the scale stays alive even if the shared list is
    // cleared before the action fires.
    OdDbAnnotationScalePtr scale = each.second;
    QObject::connect(action, &QAction::triggered, this, [this, scale] { scaleChanged(scale); });
  }
  return &m_menu;
}

QString CVyMVPlaceOnSheetPreviewTracker::toolTipText() const
{
  if (m_scale.isNull())
    return QString();
  return QCoreApplication::translate("CVyMVPlaceOnSheetTracker", "Scale: %1 Right-click to change scale")
    .arg(qs(m_scale->getName()));
}

// Returns 5100 with the point set, -5001 when there is no context or user IO, and -5002 when the
// request is cancelled or fails. On a negative result the caller's point is left as it was.
int CVyMVPlaceOnSheetPreviewTracker::getPoint(CVyCommandContext* context, const OdString& prompt,
                                              OdGePoint3d& point)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return -5001;
  OdSmartPtr<PointFollower> follower = OdRxObjectImpl<PointFollower>::createObject();
  follower->setTracker(this);
  try {
    point = io->getPoint(prompt, 0, nullptr, OdString::kEmpty, follower.get());
  } catch (const OdEdCancel&) {
    return -5002;
  } catch (const OdError&) {
    return -5002;
  }
  m_timer.stop();
  return 5100;
}

int CVyMVPlaceOnSheetPreviewTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  // exec runs an event loop of its own, so another Update can arrive while the menu is open;
  // m_menuShown keeps it from clearing and reopening the menu in use.
  if (hit && hit->IsRightButtonReleased() && !m_menuShown) {
    // The menu at the cursor; its choice takes effect at the next redraw.
    m_menuShown = true;
    scaleMenu()->exec(QCursor::pos());
    m_menuShown = false;
  }
  m_timer.stop();
  m_timer.start();
  return 0;
}

bool CVyMVPlaceOnSheetPreviewTracker::DoAction(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  // The right button is the scale menu's: it neither ends the request nor opens another menu.
  return hit && (hit->IsRightButtonPressed() || hit->IsRightButtonReleased() || hit->IsRightButtonHeld());
}

void CVyMVPlaceOnSheetPreviewTracker::DrawTracker(CVyTrackerContext*) {}

void CVyMVPlaceOnSheetPreviewTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (!context || !context->IsDrawing())
    return;
  // Built anew for each redraw, so the shape matches the present cursor point; the local smart
  // pointer holds it during the draw call.
  OdDbPolylinePtr shape = makeRectangle();
  context->DrawDrawable(shape.get());
}

void CVyMVPlaceOnSheetPreviewTracker::OnShowRelaxToolTip()
{
  // The timer repeats by default; stopping it here limits it to one shot per rest, until the next
  // move or Update starts it again.
  m_timer.stop();
  // The tool tip goes through dynamic input, which this program does not show at the cursor.
}

void CVyMVPlaceOnSheetPreviewTracker::install()
{
  // The maker gives the tracker away in a unique_ptr, so whoever calls it owns the tracker and
  // ends its life.
  CVyMVPlaceOnSheetTracker::SetMaker([](OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                                        OdDbAnnotationScalePtr scale) {
    return std::unique_ptr<CVyMVPlaceOnSheetTracker>(new CVyMVPlaceOnSheetPreviewTracker(sheet, view, scale));
  });
}
