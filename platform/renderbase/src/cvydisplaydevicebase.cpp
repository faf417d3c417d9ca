/*
 * Keeps the views of a device in a list that owns them, plus a plain pointer to the maximized one.
 * SetMaximizedView accepts a view already in that list, so AddView has to come first; null or an
 * unlisted view clears the choice.
 */
#include "cvydisplaydevicebase.h"

#include <algorithm>

#include "cvyviewimpl.h"

CVyDisplayDeviceBase::CVyDisplayDeviceBase() = default;
CVyDisplayDeviceBase::~CVyDisplayDeviceBase() = default;

int CVyDisplayDeviceBase::NumViews() const { return static_cast<int>(m_views.size()); }

CVyViewImpl* CVyDisplayDeviceBase::ViewAt(int index) const
{
  if (index < 0 || index >= NumViews())
    return nullptr;
  return m_views[static_cast<size_t>(index)].get();
}

void CVyDisplayDeviceBase::AddView(CVyViewImpl* view)
{
  if (!view)
    return;
  const auto held =
    std::find_if(m_views.begin(), m_views.end(),
                 [view](const std::unique_ptr<CVyViewImpl>& entry) { return entry.get() == view; });
  // Each entry is a unique_ptr, so listing one pointer twice would delete the view twice.
  if (held == m_views.end())
    m_views.emplace_back(view);
}

CVyViewImpl* CVyDisplayDeviceBase::GetMaximizedView() const { return m_maximized; }

void CVyDisplayDeviceBase::SetMaximizedView(CVyViewImpl* view)
{
  const auto held =
    std::find_if(m_views.begin(), m_views.end(),
                 [view](const std::unique_ptr<CVyViewImpl>& entry) { return entry.get() == view; });
  m_maximized = view && held != m_views.end() ? view : nullptr;
}
