#include "VyCustBlockPreviewTrackers.h"

#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "CmColor.h"
#include "DbDatabase.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"

#include <QColor>

namespace
{
// The SDK's drawing of a tracker: it hands the world and viewport draws back to the tracker.
template <class Tracker>
class TrackerDrawable : public OdGiDrawable
{
public:
  void init(const Tracker* tracker) { m_tracker = tracker; }
  bool worldDraw(OdGiWorldDraw* draw) const override { return m_tracker ? m_tracker->subWorldDraw(draw) : true; }
  void viewportDraw(OdGiViewportDraw* draw) const override
  {
    if (m_tracker)
      m_tracker->subViewportDraw(draw);
  }

private:
  const Tracker* m_tracker = nullptr;
};

template <class Tracker>
OdGiDrawablePtr drawableFor(const Tracker* tracker)
{
  OdSmartPtr<TrackerDrawable<Tracker>> made = OdRxObjectImpl<TrackerDrawable<Tracker>>::createObject();
  made->init(tracker);
  return made;
}

CVyInputPointManagerImpl* inputPoints(CVyDocument* document)
{
  return document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
}
} // namespace

// ---- Element preview ----

CVyCustBlockParameterPreviewInputTrackerImpl::CVyCustBlockParameterPreviewInputTrackerImpl(
  OdDbDatabase* database, const OdSmartPtr<CVyCustBlockParameterUtilsPE>& extension,
  const OdArray<OdGePoint3d>& points, const std::vector<CVyString>& labels, unsigned baseIndex, CVyDocument* document)
  : CVyCustBlockParameterPreviewInputTracker(document), m_points(points), m_extension(extension),
    m_cursor(points.isEmpty() ? OdGePoint3d::kOrigin : points.last()), m_database(database), m_labels(labels),
    m_baseIndex(baseIndex), m_drawable(drawableFor(this))
{
  AddDrawable(m_drawable.get());
}

CVyCustBlockParameterPreviewInputTrackerImpl::~CVyCustBlockParameterPreviewInputTrackerImpl()
{
  RemoveDrawable(m_drawable.get());
}

void CVyCustBlockParameterPreviewInputTrackerImpl::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  m_cursor = value;
}

bool CVyCustBlockParameterPreviewInputTrackerImpl::subWorldDraw(OdGiWorldDraw*) const { return false; }

void CVyCustBlockParameterPreviewInputTrackerImpl::subViewportDraw(OdGiViewportDraw* draw) const
{
  if (!draw || m_extension.isNull())
    return;
  OdArray<OdGePoint3d> points = m_points;
  points.append(m_cursor);
  CVyDbCustBlockParameterEntityPtr entity;
  try {
    entity = m_extension->CreateParameterEntity(points, m_database);
    if (entity.isNull())
      return;
    for (unsigned i = 0; i < m_labels.size() && i < entity->GetLabelCount(); ++i)
      if (!m_labels[i].isEmpty())
        entity->SetLabelText(i, m_labels[i].toOdString());
    if (m_extension->IsBaseUseful())
      m_extension->SetBase(CVyDbCustBlockEntityPtr(entity.get()), m_baseIndex);
  } catch (const OdError&) {
    // A preview of points the kind cannot take yet shows nothing.
    return;
  }
  draw->geometry().draw(entity.get());
}

// ---- Point marker ----

CVyCustBlockParameterPointPreviewInputTracker::CVyCustBlockParameterPointPreviewInputTracker(
  const OdArray<OdGePoint3d>& points, CVyDocument* document)
  : CVyEdInputTracker(document, nullptr), m_points(points), m_drawable(drawableFor(this))
{
  AddDrawable(m_drawable.get());
}

CVyCustBlockParameterPointPreviewInputTracker::~CVyCustBlockParameterPointPreviewInputTracker()
{
  RemoveDrawable(m_drawable.get());
}

void CVyCustBlockParameterPointPreviewInputTracker::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  if (m_points.isEmpty())
    return;
  unsigned best = 0;
  double nearest = m_points[0].distanceTo(value);
  for (unsigned i = 1; i < m_points.size(); ++i) {
    const double d = m_points[i].distanceTo(value);
    if (d < nearest) {
      nearest = d;
      best = i;
    }
  }
  m_marked = best;
}

bool CVyCustBlockParameterPointPreviewInputTracker::subWorldDraw(OdGiWorldDraw*) const { return false; }

void CVyCustBlockParameterPointPreviewInputTracker::subViewportDraw(OdGiViewportDraw* draw) const
{
  if (!draw || m_points.isEmpty())
    return;
  OdCmColor red;
  red.setColorIndex(1);
  VyGiCustBlock::DrawFigure(draw, red, m_points[m_marked < m_points.size() ? m_marked : 0], 20.0,
                            VyGiCustBlock::kCircledCross);
}

// ---- Chosen point ----

CVyCustBlockParameterPointPreviewTracker::CVyCustBlockParameterPointPreviewTracker(CVyDocument* document,
                                                                                   const OdGePoint3d& point)
  : m_document(document)
{
  OdArray<OdGePoint3d> one;
  one.append(point);
  m_marker = std::make_unique<CVyCustBlockParameterPointPreviewInputTracker>(one, document);
  if (CVyInputPointManagerImpl* manager = inputPoints(m_document))
    manager->AddTracker(this, true);
}

CVyCustBlockParameterPointPreviewTracker::~CVyCustBlockParameterPointPreviewTracker()
{
  if (CVyInputPointManagerImpl* manager = inputPoints(m_document))
    manager->RemoveTracker(this);
}

void CVyCustBlockParameterPointPreviewTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (context && context->IsDrawing() && m_marker)
    context->DrawDrawable(m_marker->GetDrawable());
}

// ---- Frame preview ----

CVyCustBlockParameterRectPreview::InputTracker::InputTracker(CVyCustBlockParameterRectPreview* preview)
  : CVyEdInputTracker(preview ? preview->m_document : nullptr, nullptr), m_preview(preview)
{}

void CVyCustBlockParameterRectPreview::InputTracker::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  if (m_preview) {
    m_preview->m_cursor = value;
    m_preview->m_hasCursor = true;
  }
}

CVyCustBlockParameterRectPreview::CVyCustBlockParameterRectPreview(CVyDocument* document,
                                                                   const OdArray<OdGePoint3d>& points, bool rectangle)
  : m_document(document), m_points(points), m_rectangle(rectangle)
{
  if (CVyInputPointManagerImpl* manager = inputPoints(m_document))
    manager->AddTracker(this, true);
}

CVyCustBlockParameterRectPreview::~CVyCustBlockParameterRectPreview()
{
  m_tracker.reset();
  if (CVyInputPointManagerImpl* manager = inputPoints(m_document))
    manager->RemoveTracker(this);
}

CVyCustBlockParameterRectPreview::InputTracker* CVyCustBlockParameterRectPreview::GetTracker()
{
  if (!m_tracker)
    m_tracker = std::make_unique<InputTracker>(this);
  return m_tracker.get();
}

OdArray<OdGePoint3d> CVyCustBlockParameterRectPreview::GetOutline() const
{
  OdArray<OdGePoint3d> points;
  if (m_points.isEmpty() || (!m_hasCursor && m_tracker))
    return points;
  points = m_points;
  if (m_hasCursor)
    points.append(m_cursor);
  if (m_rectangle) {
    if (points.size() < 2)
      return OdArray<OdGePoint3d>();
    points.resize(2);
  } else if (points.size() > 2) {
    points.append(points[0]);
  }
  return points;
}

void CVyCustBlockParameterRectPreview::DrawTracker(CVyTrackerContext* context)
{
  if (!context || !context->IsDrawing() || !context->GetPainter())
    return;
  const OdArray<OdGePoint3d> outline = GetOutline();
  if (outline.size() < 2)
    return;
  const QColor blue(0, 0, 255, 255);
  if (m_rectangle)
    VyGiCustBlock::DrawRectQt(context->GetVyView(), context->GetPainter(), outline[0], outline[1], blue,
                              VyGiCustBlock::kDashed);
  else
    VyGiCustBlock::DrawPolylineQt(context->GetVyView(), context->GetPainter(), outline, blue, VyGiCustBlock::kDashed);
}
