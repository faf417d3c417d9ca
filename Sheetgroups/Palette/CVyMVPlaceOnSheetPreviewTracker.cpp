#include "Sheetgroups/Palette/CVyMVPlaceOnSheetPreviewTracker.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>

#include "DbPolyline.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Gs/Gs.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvycommandcontext.h"
#include "cvyobjectannotationcontext.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

std::vector<std::pair<QString, OdDbAnnotationScalePtr>>& scales()
{
  static std::vector<std::pair<QString, OdDbAnnotationScalePtr>> s_scales;
  return s_scales;
}

// Hands the cursor to the tracker while the point is asked and shows its rectangle in the view.
class PointFollower : public OdEdPointTracker
{
public:
  void setTracker(CVyMVPlaceOnSheetPreviewTracker* tracker) { m_tracker = tracker; }
  void setValue(const OdGePoint3d& value) override
  {
    if (!m_tracker)
      return;
    m_tracker->setCursorPoint(value);
    if (!m_shape.isNull()) {
      const std::vector<OdGePoint3d> corners = m_tracker->rectangle();
      for (unsigned i = 0; i < corners.size(); ++i)
        m_shape->setPointAt(i, OdGePoint2d(corners[i].x, corners[i].y));
    }
  }
  int addDrawables(OdGsView* view) override
  {
    if (!m_tracker || !view)
      return 0;
    m_shape = m_tracker->makeRectangle();
    return view->add(m_shape.get(), nullptr) ? 1 : 0;
  }
  void removeDrawables(OdGsView* view) override
  {
    if (view && !m_shape.isNull())
      view->erase(m_shape.get());
  }

private:
  CVyMVPlaceOnSheetPreviewTracker* m_tracker = nullptr;
  OdDbPolylinePtr m_shape;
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
    std::map<QString, OdDbObjectId> used;
    try {
      used = CVyObjectAnnotationContext::GetScalesUsedinVPCurrentScale(sheet);
    } catch (const OdError&) {
    }
    OdDbObjectContextCollection collection(sheet);
    std::vector<QString> names;
    for (const OdString& name : collection.names())
      names.push_back(qs(name));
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
  m_timer.setInterval(260);
  QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnShowRelaxToolTip(); });
}

CVyMVPlaceOnSheetPreviewTracker::~CVyMVPlaceOnSheetPreviewTracker()
{
  m_timer.stop();
  m_menu.clear();
}

const std::vector<std::pair<QString, OdDbAnnotationScalePtr>>& CVyMVPlaceOnSheetPreviewTracker::scaleList()
{
  return scales();
}

void CVyMVPlaceOnSheetPreviewTracker::scaleChanged(OdDbAnnotationScalePtr scale)
{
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
  const double x = m_cursorPoint.x, y = m_cursorPoint.y, w = width(), h = height();
  return {OdGePoint3d(x, y, 0), OdGePoint3d(x, y + h, 0), OdGePoint3d(x + w, y + h, 0),
          OdGePoint3d(x + w, y, 0)};
}

OdDbPolylinePtr CVyMVPlaceOnSheetPreviewTracker::makeRectangle() const
{
  OdDbPolylinePtr shape = OdDbPolyline::createObject();
  const std::vector<OdGePoint3d> corners = rectangle();
  for (unsigned i = 0; i < corners.size(); ++i)
    shape->addVertexAt(i, OdGePoint2d(corners[i].x, corners[i].y));
  shape->setClosed(true);
  return shape;
}

QMenu* CVyMVPlaceOnSheetPreviewTracker::scaleMenu()
{
  m_menu.clear();
  const QString current = m_scale.isNull() ? QString() : qs(m_scale->getName());
  for (const auto& each : scales()) {
    QAction* action = m_menu.addAction(each.first);
    if (each.first == current) {
      action->setCheckable(true);
      action->setChecked(true);
    }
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

int CVyMVPlaceOnSheetPreviewTracker::Update(CVyTrackerContext*, CVyHitTestInfo*)
{
  m_timer.stop();
  m_timer.start();
  return 0;
}

void CVyMVPlaceOnSheetPreviewTracker::DrawTracker(CVyTrackerContext*) {}

void CVyMVPlaceOnSheetPreviewTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (!context || !context->IsDrawing())
    return;
  OdDbPolylinePtr shape = makeRectangle();
  context->DrawDrawable(shape.get());
}

void CVyMVPlaceOnSheetPreviewTracker::OnShowRelaxToolTip()
{
  m_timer.stop();
  // The tool tip goes through dynamic input, which this program does not show at the cursor.
}

void CVyMVPlaceOnSheetPreviewTracker::install()
{
  CVyMVPlaceOnSheetTracker::SetMaker([](OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                                        OdDbAnnotationScalePtr scale) {
    return std::unique_ptr<CVyMVPlaceOnSheetTracker>(new CVyMVPlaceOnSheetPreviewTracker(sheet, view, scale));
  });
}
