#pragma once

#include <vector>

#include "EdUserIO.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Gi/GiDrawable.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;
class CVyHitTestInfo;
class CVyView;
class QPainter;

// What a tracker draws into: the document and view of the update, the painter of a painter
// device (null for other devices), and the drawables it was asked to draw.
class COREKERNEL_EXPORT CVyTrackerContext
{
public:
  // Decoration of a drawn drawable: 0 plain, 4 highlighted (dashed) preview.
  enum Decoration
  {
    kPlain = 0,
    kHighlighted = 4,
  };
  struct DrawnItem
  {
    OdGiDrawablePtr drawable;
    OdGeMatrix3d xform;
    int decoration = kPlain;
    bool flag = false;
  };

  CVyTrackerContext(CVyDocument* document = nullptr, CVyView* view = nullptr, QPainter* painter = nullptr);
  virtual ~CVyTrackerContext();

  CVyDocument* GetVyDocument() const { return m_document; }
  CVyView* GetVyView() const { return m_view; }
  QPainter* GetPainter() const { return m_painter; }
  // False during an update that only computes (nothing will be shown).
  bool IsDrawing() const { return m_drawing; }
  void SetDrawing(bool drawing) { m_drawing = drawing; }

  // A null drawable is ignored.
  virtual void DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform = OdGeMatrix3d::kIdentity,
                            int decoration = kPlain, bool flag = false);
  const std::vector<DrawnItem>& DrawnItems() const { return m_drawn; }
  void ClearDrawn() { m_drawn.clear(); }

private:
  CVyDocument* m_document;
  CVyView* m_view;
  QPainter* m_painter;
  bool m_drawing = true;
  std::vector<DrawnItem> m_drawn;
};

// A tracker of the input engine: follows the input events of a request (Update), draws its
// feedback (DrawTracker, DrawDDTracker for the drag-and-drop preview) and may act on an event.
class COREKERNEL_EXPORT CVyTracker
{
public:
  // Without a name (the kinds every request makes): nothing copied.
  CVyTracker();
  explicit CVyTracker(const CVyString& name);
  virtual ~CVyTracker();
  CVyTracker(const CVyTracker&) = delete;
  CVyTracker& operator=(const CVyTracker&) = delete;

  // Result 0: keep the state, other values are the tracker's own.
  virtual int Update(CVyTrackerContext* context, CVyHitTestInfo* hit);
  virtual void DrawTracker(CVyTrackerContext* context);
  virtual void DrawDDTracker(CVyTrackerContext* context);
  // True asks a running regeneration to stop.
  virtual bool CheckRegenAbort();
  virtual CVyString GetName() const;
  // An eager tracker is updated before the others.
  virtual bool IsEager() const;
  // True when the tracker consumed the event.
  virtual bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit);
  virtual void OnMainSelectionSetChanged();

protected:
  void SetName(const CVyString& name) { m_name = name; }

private:
  CVyString m_name;
};

// Wraps the tracker of an SDK request (a rubber band, a drag) for the input engine: forwards
// the cursor point and keeps the drawables the request shows.
class COREKERNEL_EXPORT CVyEdInputTracker : public CVyTracker
{
public:
  // tracker may be null (a tracker that only shows drawables).
  CVyEdInputTracker(CVyDocument* document, OdEdInputTracker* tracker);
  ~CVyEdInputTracker() override;

  CVyString GetName() const override;
  OdEdInputTracker* GetEdTracker() const { return m_tracker.get(); }
  CVyDocument* GetVyDocument() const { return m_document; }

  // The point while the cursor moves, and the point given as the request's answer.
  virtual void setValue(const OdGePoint3d& value);
  virtual void setValueFinal(const OdGePoint3d& value);
  bool HasFinalValue() const { return m_final; }
  OdGePoint3d GetValue() const { return m_value; }

  void AddDrawable(OdGiDrawable* drawable);
  void RemoveDrawable(OdGiDrawable* drawable);
  const std::vector<OdGiDrawablePtr>& GetDrawables() const { return m_drawables; }

  void SetWorkingPlane(const OdGePlane& plane) { m_plane = plane; }
  const OdGePlane& GetWorkingPlane() const { return m_plane; }
  bool IsPreviewEnabled() const { return m_preview; }
  void EnablePreview(bool enable) { m_preview = enable; }
  int GetDecoration() const { return m_decoration; }
  void SetDecoration(int decoration) { m_decoration = decoration; }
  bool IsDrawnInAllViewports() const { return m_allViewports; }
  void SetDrawnInAllViewports(bool all) { m_allViewports = all; }
  // Whether the tracker may serve a request of the given document.
  virtual bool IsSuitableForContext(CVyDocument* document) const;

  // Draws every drawable with the tracker's decoration while the preview is on.
  void DrawTracker(CVyTrackerContext* context) override;
  virtual bool subWorldDraw(CVyTrackerContext* context);
  virtual void subSetAttributes(CVyTrackerContext* context);

private:
  CVyDocument* m_document;
  OdEdInputTrackerPtr m_tracker;
  std::vector<OdGiDrawablePtr> m_drawables;
  OdGePoint3d m_value;
  bool m_final = false;
  OdGePlane m_plane;
  bool m_preview = true;
  int m_decoration = CVyTrackerContext::kPlain;
  bool m_allViewports = false;
};
