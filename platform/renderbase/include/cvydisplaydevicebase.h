#pragma once

#include <QImage>

#include <map>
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

  // The window's background colour (0x00BBGGRR), for callers that know only the document's
  // device; a device that paints no picture has none to change.
  virtual void SetBackground(unsigned int color) { (void)color; }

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

public:
  // Called by a renderer at the end of every scene pass of one of the device's views, after the
  // scene and before the trackers; the base counts the calls.
  virtual void DrawHook(CVyViewImpl* view);
  int GetDrawHookCount() const { return m_drawHooks; }
  // Whether a pass of the device is under way.
  bool IsSceneUpdatingActive() const { return m_sceneUpdating > 0; }
  void SetSceneUpdatingActive(bool active) { m_sceneUpdating += active ? 1 : (m_sceneUpdating > 0 ? -1 : 0); }

  // The picture of the trackers that do not follow the cursor, per view, so that a move of the
  // cursor paints only the dynamic ones; null until stored.
  QImage GetTrackerCache(const CVyViewImpl* view) const;
  void SetTrackerCache(const CVyViewImpl* view, const QImage& picture);
  void CleanUpTrackerCache();

private:
  int m_drawHooks = 0;
  int m_sceneUpdating = 0;
  std::map<const CVyViewImpl*, QImage> m_trackerCaches;
};
