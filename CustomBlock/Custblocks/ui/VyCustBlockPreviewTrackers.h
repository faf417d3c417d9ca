#pragma once

#include <memory>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Gi/GiDrawable.h"
#include "OdArray.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvystring.h"
#include "cvytracker.h"

class CVyDocument;
class OdDbDatabase;
class OdGiViewportDraw;
class OdGiWorldDraw;

// The element being created, drawn from the points given so far and the cursor.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterPreviewInputTrackerImpl : public CVyCustBlockParameterPreviewInputTracker
{
public:
  CVyCustBlockParameterPreviewInputTrackerImpl(OdDbDatabase* database,
                                               const OdSmartPtr<CVyCustBlockParameterUtilsPE>& extension,
                                               const OdArray<OdGePoint3d>& points,
                                               const std::vector<CVyString>& labels, unsigned baseIndex,
                                               CVyDocument* document = nullptr);
  ~CVyCustBlockParameterPreviewInputTrackerImpl() override;

  void setValue(const OdGePoint3d& value) override;
  using CVyEdInputTracker::subWorldDraw;
  bool subWorldDraw(OdGiWorldDraw* draw) const;
  void subViewportDraw(OdGiViewportDraw* draw) const;
  const OdGePoint3d& GetCursor() const { return m_cursor; }

private:
  const OdArray<OdGePoint3d>& m_points;
  OdSmartPtr<CVyCustBlockParameterUtilsPE> m_extension;
  OdGePoint3d m_cursor;
  OdDbDatabase* m_database;
  std::vector<CVyString> m_labels;
  unsigned m_baseIndex;
  OdGiDrawablePtr m_drawable;
};

// Marks the definition point closest to the cursor, where an activity is to follow it.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterPointPreviewInputTracker : public CVyEdInputTracker
{
public:
  explicit CVyCustBlockParameterPointPreviewInputTracker(const OdArray<OdGePoint3d>& points,
                                                         CVyDocument* document = nullptr);
  ~CVyCustBlockParameterPointPreviewInputTracker() override;

  void setValue(const OdGePoint3d& value) override;
  using CVyEdInputTracker::subWorldDraw;
  bool subWorldDraw(OdGiWorldDraw* draw) const;
  void subViewportDraw(OdGiViewportDraw* draw) const;
  unsigned GetMarkedIndex() const { return m_marked; }
  // The drawable the marker is drawn through.
  OdGiDrawable* GetDrawable() const { return m_drawable.get(); }

private:
  OdArray<OdGePoint3d> m_points;
  unsigned m_marked = 0;
  OdGiDrawablePtr m_drawable;
};

// Keeps the chosen definition point marked while the activity's selection sets are asked.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterPointPreviewTracker : public CVyTracker
{
public:
  CVyCustBlockParameterPointPreviewTracker(CVyDocument* document, const OdGePoint3d& point);
  ~CVyCustBlockParameterPointPreviewTracker() override;

  void DrawDDTracker(CVyTrackerContext* context) override;

private:
  CVyDocument* m_document;
  std::unique_ptr<CVyCustBlockParameterPointPreviewInputTracker> m_marker;
};

// An activity's area frame: a rectangle by two corners or a polygon, following the cursor while
// it is given.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterRectPreview : public CVyTracker
{
public:
  class CUSTBLOCKS_EXPORT InputTracker : public CVyEdInputTracker
  {
  public:
    explicit InputTracker(CVyCustBlockParameterRectPreview* preview);
    void setValue(const OdGePoint3d& value) override;
    using CVyEdInputTracker::subWorldDraw;
    bool subWorldDraw(OdGiWorldDraw*) const { return true; }
    void subViewportDraw(OdGiViewportDraw*) const {}

  private:
    CVyCustBlockParameterRectPreview* m_preview;
  };

  CVyCustBlockParameterRectPreview(CVyDocument* document, const OdArray<OdGePoint3d>& points, bool rectangle);
  ~CVyCustBlockParameterRectPreview() override;

  // Made on the first call.
  InputTracker* GetTracker();
  void DrawTracker(CVyTrackerContext* context) override;

  // What DrawTracker paints now: the points with the cursor, closed for a polygon; empty when
  // nothing is to be painted.
  OdArray<OdGePoint3d> GetOutline() const;
  bool IsRectangle() const { return m_rectangle; }

private:
  friend class InputTracker;
  CVyDocument* m_document;
  bool m_hasCursor = false;
  OdArray<OdGePoint3d> m_points;
  OdGePoint3d m_cursor;
  bool m_rectangle;
  std::unique_ptr<InputTracker> m_tracker;
};
