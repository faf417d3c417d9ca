#include "cvytracker.h"

#include <algorithm>

CVyTrackerContext::CVyTrackerContext(CVyDocument* document, CVyView* view, QPainter* painter)
  : m_document(document), m_view(view), m_painter(painter)
{}

CVyTrackerContext::~CVyTrackerContext() = default;

void CVyTrackerContext::DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform, int decoration,
                                     bool flag)
{
  if (!drawable)
    return;
  DrawnItem item;
  item.drawable = drawable;
  item.xform = xform;
  item.decoration = decoration;
  item.flag = flag;
  m_drawn.push_back(item);
}

CVyTracker::CVyTracker() = default;
CVyTracker::CVyTracker(const CVyString& name) : m_name(name) {}
CVyTracker::~CVyTracker() = default;

int CVyTracker::Update(CVyTrackerContext*, CVyHitTestInfo*) { return 0; }
void CVyTracker::DrawTracker(CVyTrackerContext*) {}
void CVyTracker::DrawDDTracker(CVyTrackerContext*) {}
bool CVyTracker::CheckRegenAbort() { return false; }
CVyString CVyTracker::GetName() const { return m_name; }
bool CVyTracker::IsEager() const { return false; }
bool CVyTracker::DoAction(CVyTrackerContext*, CVyHitTestInfo*) { return false; }
void CVyTracker::OnMainSelectionSetChanged() {}

namespace
{
// Made once: every point request makes a tracker of this kind. Never destroyed, as trackers may
// still be named while the program's statics go.
const CVyString& edInputTrackerName()
{
  static const CVyString* const name = new CVyString(L"CVyEdInputTracker");
  return *name;
}
} // namespace

CVyEdInputTracker::CVyEdInputTracker(CVyDocument* document, OdEdInputTracker* tracker)
  : m_document(document), m_tracker(tracker)
{}

CVyEdInputTracker::~CVyEdInputTracker() = default;

// Made for every point request: the fixed name is handed out when asked instead of copied into
// each tracker; a name set by a derived tracker still wins.
CVyString CVyEdInputTracker::GetName() const
{
  CVyString own = CVyTracker::GetName();
  return own.isEmpty() ? edInputTrackerName() : own;
}

void CVyEdInputTracker::setValue(const OdGePoint3d& value)
{
  m_value = value;
  if (auto* point = dynamic_cast<OdEdPointTracker*>(m_tracker.get()))
    point->setValue(value);
}

void CVyEdInputTracker::setValueFinal(const OdGePoint3d& value)
{
  setValue(value);
  m_final = true;
}

void CVyEdInputTracker::AddDrawable(OdGiDrawable* drawable)
{
  if (!drawable)
    return;
  const auto held = std::find_if(m_drawables.begin(), m_drawables.end(),
                                 [drawable](const OdGiDrawablePtr& d) { return d.get() == drawable; });
  if (held == m_drawables.end())
    m_drawables.emplace_back(drawable);
}

void CVyEdInputTracker::RemoveDrawable(OdGiDrawable* drawable)
{
  m_drawables.erase(std::remove_if(m_drawables.begin(), m_drawables.end(),
                                   [drawable](const OdGiDrawablePtr& d) { return d.get() == drawable; }),
                    m_drawables.end());
}

bool CVyEdInputTracker::IsSuitableForContext(CVyDocument* document) const
{
  return !m_document || document == m_document;
}

void CVyEdInputTracker::DrawTracker(CVyTrackerContext* context)
{
  if (!context || !m_preview)
    return;
  subSetAttributes(context);
  subWorldDraw(context);
}

bool CVyEdInputTracker::subWorldDraw(CVyTrackerContext* context)
{
  for (const OdGiDrawablePtr& drawable : m_drawables)
    context->DrawDrawable(drawable.get(), OdGeMatrix3d::kIdentity, m_decoration);
  return true;
}

void CVyEdInputTracker::subSetAttributes(CVyTrackerContext*) {}
