#pragma once

#include <memory>
#include <vector>

#include "renderbase_export.h"

class CVyViewImpl;

// The display device of a document: the views that its drawing window shows, in layout order,
// and which of them, if any, is maximized to fill the window.
class RENDERBASE_EXPORT CVyDisplayDeviceBase
{
public:
  CVyDisplayDeviceBase();
  virtual ~CVyDisplayDeviceBase();
  CVyDisplayDeviceBase(const CVyDisplayDeviceBase&) = delete;
  CVyDisplayDeviceBase& operator=(const CVyDisplayDeviceBase&) = delete;

  int NumViews() const;
  // Null outside 0 to NumViews() - 1.
  CVyViewImpl* ViewAt(int index) const;
  // The device owns the view from now on; null or a view it holds already changes nothing.
  void AddView(CVyViewImpl* view);

  // The maximized view, or null while every view has its own place.
  CVyViewImpl* GetMaximizedView() const;
  // Maximizes one of the device's views; null, or a view of another device, ends the maximized
  // state.
  void SetMaximizedView(CVyViewImpl* view);

private:
  std::vector<std::unique_ptr<CVyViewImpl>> m_views;
  CVyViewImpl* m_maximized = nullptr;
};
