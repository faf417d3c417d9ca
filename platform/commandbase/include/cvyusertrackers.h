#pragma once

#include <vector>

#include "Ge/GePoint3d.h"
#include "Gi/GiDrawable.h"
#include "RxObjectImpl.h"
#include "commandbase_export.h"
#include "cvytracker.h"

class CVyHitTestInfo;
class CVySelectionSetImplPrivate;

// The outline the input trackers show: a polyline in world coordinates, dashed or solid.
class COMMANDBASE_EXPORT CVyPolylineDrawable : public OdGiDrawable
{
public:
  static OdSmartPtr<CVyPolylineDrawable> create(const std::vector<OdGePoint3d>& points = {},
                                                bool dashed = false, bool closed = false);
  const std::vector<OdGePoint3d>& points() const { return m_points; }
  void setPoints(const std::vector<OdGePoint3d>& points) { m_points = points; }
  bool isDashed() const { return m_dashed; }
  void setDashed(bool dashed) { m_dashed = dashed; }
  bool isClosed() const { return m_closed; }
  void setClosed(bool closed) { m_closed = closed; }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool worldDraw(OdGiWorldDraw* draw) const override;

protected:
  CVyPolylineDrawable() = default;

private:
  std::vector<OdGePoint3d> m_points;
  bool m_dashed = false;
  bool m_closed = false;
};
using CVyPolylineDrawablePtr = OdSmartPtr<CVyPolylineDrawable>;

// A cursor point the trackers follow: the hit-test's final point.
COMMANDBASE_EXPORT bool VyCursorPoint(const CVyHitTestInfo* hit, OdGePoint3d& point);

// The tracker of an input request: shows the request's own tracker (the caller) under the
// input engine's name and forwards the events to it.
class COMMANDBASE_EXPORT CVyUserIOTracker : public CVyTracker
{
public:
  // caller may be null; it is not owned.
  explicit CVyUserIOTracker(CVyTracker* caller);
  CVyTracker* GetUserTracker() const { return m_caller; }
  CVyString GetName() const override;
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool CheckRegenAbort() override;
  void OnMainSelectionSetChanged() override;
  // The icon beside the cursor that shows which kind of input is asked; none by default.
  virtual void DrawTrackIcon(CVyTrackerContext* context);

private:
  CVyTracker* m_caller;
};

// The rubber line from a base point to the cursor.
class COMMANDBASE_EXPORT CVyUserIOLineTracker : public CVyUserIOTracker
{
public:
  // flag: the line also shows while the cursor sits on the base point.
  CVyUserIOLineTracker(CVyTracker* caller, const OdGePoint3d& base, bool dashed = false, bool flag = false);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  OdGePoint3d GetBasePoint() const { return m_base; }
  OdGePoint3d GetEndPoint() const { return m_end; }
  CVyPolylineDrawable* GetLine() const;

private:
  OdGePoint3d m_base;
  OdGePoint3d m_end;
  bool m_dashed;
  bool m_flag;
  // Made when first drawn or asked for: a request answered by a script never draws it.
  mutable CVyPolylineDrawablePtr m_line;
};

// The selection rectangle from a first corner to the cursor: drawn left to right it is a
// window (solid), right to left a crossing (dashed).
class COMMANDBASE_EXPORT CVyFrameTracker : public CVyTracker
{
public:
  explicit CVyFrameTracker(const OdGePoint3d& corner);
  // forSelection false: a plain rectangle (no window/crossing switch, always solid).
  CVyFrameTracker(const OdGePoint3d& corner, bool forSelection, bool windowOnly = false,
                  bool crossingOnly = false);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  OdGePoint3d GetFirstCorner() const { return m_corner; }
  OdGePoint3d GetSecondCorner() const { return m_other; }
  bool IsCrossing() const;
  // Selects into the set by the frame: window or crossing by the switches and the direction.
  int DoCustomSelection(CVySelectionSetImplPrivate* set) const;
  CVyPolylineDrawable* GetFrame() const { return m_frame.get(); }

private:
  OdGePoint3d m_corner;
  OdGePoint3d m_other;
  bool m_forSelection;
  bool m_windowOnly;
  bool m_crossingOnly;
  CVyPolylineDrawablePtr m_frame;
};

// Follows the Shift key (adding to or removing from a selection).
class COMMANDBASE_EXPORT CVyShiftTracker : public CVyTracker
{
public:
  CVyShiftTracker();
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool IsShiftPressed() const { return m_shift; }

private:
  bool m_shift = false;
};

// Tells its owner that Escape was pressed while it is among a request's trackers; with
// endRequest, Update answers -5002, the cancel code, for the request to end on.
class COMMANDBASE_EXPORT CVyEscapeTracker : public CVyTracker
{
public:
  explicit CVyEscapeTracker(bool endRequest = true);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool WasEscapePressed() const { return m_pressed; }

protected:
  // Called once per press.
  virtual void OnEscapePressed() {}

private:
  bool m_endRequest;
  bool m_pressed = false;
};

// Counts the left clicks of a request and keeps the last picked point.
class COMMANDBASE_EXPORT CVyClickTracker : public CVyTracker
{
public:
  CVyClickTracker();
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  int GetClickCount() const { return m_clicks; }
  bool GetLastClick(OdGePoint3d& point) const;
  void Reset();

private:
  int m_clicks = 0;
  OdGePoint3d m_last;
};

// The square pick box at the cursor, size in pixels (PICKBOX).
class COMMANDBASE_EXPORT CVyPickboxCursor : public CVyTracker
{
public:
  explicit CVyPickboxCursor(int pixels = 3);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  bool IsEager() const override { return true; }
  int GetSize() const { return m_pixels; }
  void SetSize(int pixels) { m_pixels = pixels < 1 ? 1 : pixels; }
  CVyPolylineDrawable* GetBox() const { return m_box.get(); }

private:
  int m_pixels;
  OdGePoint3d m_at;
  double m_worldSize = 0.0;
  CVyPolylineDrawablePtr m_box;
};

// The cross hair over the whole view at the cursor.
class COMMANDBASE_EXPORT CVyBigCrossCursor : public CVyTracker
{
public:
  CVyBigCrossCursor();
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  bool IsEager() const override { return true; }
  OdGePoint3d GetCenter() const { return m_at; }

private:
  OdGePoint3d m_at;
  double m_half = 0.0;
};

// Marks the point the user browses to in the input history.
class COMMANDBASE_EXPORT CVyLastPointTracker : public CVyTracker
{
public:
  CVyLastPointTracker();
  // Not owned (the history keeps it); null shows nothing.
  void SetPoint(const OdGePoint3d* point) { m_point = point; }
  const OdGePoint3d* GetPoint() const { return m_point; }
  void DrawTracker(CVyTrackerContext* context) override;

private:
  const OdGePoint3d* m_point = nullptr;
};
