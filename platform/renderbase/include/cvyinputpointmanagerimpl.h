#pragma once

#include <map>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "cvyhittestinfo.h"
#include "cvyinputcontext.h"
#include "renderbase_export.h"

class CVyDocument;
class CVyExpressionParser;
class CVyInputContextReactor;
class CVySelectionSetImplPrivate;
class CVyTracker;
class CVyTrackerContext;
class CVyView;
class OdDbDatabase;
class OdDbEntity;
class QEvent;
class QKeyEvent;
class QTimer;

// The input point manager of a document, base of its input engine: the trackers that follow
// the input events, the hit-test information of the current event, the points of the current
// input (primary, base, ortho, object snap, tracking, grip) and the snapping that turns the
// pointer into the cursor's final point according to the current input context's switches:
//   grip under the cursor (grips), object snap (running OSMODE or the context's one-shot
//   snaps), grid snap (SNAPMODE with SNAPBASE, SNAPUNIT, SNAPANG), ortho (ORTHOMODE, from
//   the base point along the snap axes), polar tracking (multiples of the polar angle from the
//   base point) and object tracking (alignment with the tracking base points).
class RENDERBASE_EXPORT CVyInputPointManagerImpl
{
public:
  // Events the manager is handed.
  enum CustomEvent
  {
    kOrthoChanged = 1257,
    kWaitStarted = 1265,
    kWaitEnded = 1266,
    kCommandEnded = 1292,
    kCommandCancelled = 1295,
  };
  struct GraphicVector
  {
    OdGePoint3d from;
    OdGePoint3d to;
    int color = 7;
    bool highlight = false;
  };

  explicit CVyInputPointManagerImpl(CVyDocument* document = nullptr);
  virtual ~CVyInputPointManagerImpl();
  CVyInputPointManagerImpl(const CVyInputPointManagerImpl&) = delete;
  CVyInputPointManagerImpl& operator=(const CVyInputPointManagerImpl&) = delete;

  CVyDocument* GetVyDocument() const { return m_document; }
  // For an engine made before its document: the manager and its hit-test information follow.
  void SetVyDocument(CVyDocument* document);
  // The drawing the snaps look at: the document's. Null while there is none.
  virtual OdDbDatabase* GetDatabase() const;
  // The context of the innermost input; the manager's own while nothing is requested.
  virtual CVyInputContext* GetCurrentInputContext();
  virtual int GetInputContextCount() const;
  virtual bool IsPending();
  virtual void FinalRelease();
  virtual void OnIdle();
  virtual CVyExpressionParser* GetParameterParser();

  // Points of the current input.
  void SetPrimaryPoint(const OdGePoint3d& point, bool clicked);
  bool GetPrimaryPoint(OdGePoint3d& point) const;
  bool IsPrimaryPointClicked() const { return m_primaryClicked; }
  // Null removes the base (no rubber line).
  void SetBasePoint(const OdGePoint3d* point);
  const OdGePoint3d* GetBasePoint() const { return m_hasBase ? &m_base : nullptr; }
  // Where the rubber line starts: the base point, else the primary point, else the origin.
  OdGePoint3d GetRubberLinePoint() const;
  // The cursor end of the rubber line, which GetRubberLinePoint answers first once set; null
  // clears it.
  void SetRubberLinePoint(const OdGePoint3d* point);
  bool GetOrthoPoint(OdGePoint3d& point) const;
  // The object-snap point found at the last update; false when there was none.
  bool GetOsnapPoint(OdGePoint3d& point, int* mode = nullptr,
                     std::vector<OdDbObjectId>* paths = nullptr) const;
  void SetOsnapPoint(int mode, const OdGePoint3d& point, const std::vector<OdDbObjectId>& paths = {});
  void ClearOsnapPoint() { m_osnap.reset(); }
  // A perpendicular or tangent snap asked for while there is no base point waits for the line's
  // other end: the curve under the pick is kept and its point nearest the pick stands in for now.
  // False when no curve lies under the pick.
  bool DeferSnap(int mode, const OdGePoint3d& pick, OdGePoint3d& provisional);
  // While a one-shot perpendicular or tangent snap (mode; 0 for none) is asked for with no base
  // point, the cursor stops on the curve under it with the deferred snap's marker and tip.
  void SetDeferredHover(int mode) { m_deferredHover = mode; }
  // A tangent snap from a deferred base: the line tangent to both curves; false when the base
  // is no deferred one or the curves have no common tangent.
  bool TangentFromDeferred(const OdGePoint3d& pick, OdGePoint3d& point);
  // A point request from base (null: none) was answered with point: where a running
  // perpendicular or tangent snap gave it with no base, the snap waits as a one-shot's does, and
  // a running tangent from a waiting tangent becomes the line touching both curves.
  void FollowRunningSnap(const OdGePoint3d* base, OdGePoint3d& point);
  // The request from the base was answered with end: a deferred base is found from it.
  void SettleDeferred(const OdGePoint3d* base, const OdGePoint3d& end);
  // The deferred base as found after the next point, once; false when there is none.
  bool TakeDeferredBase(OdGePoint3d& base);
  // The tracking point of the last update (false when none) and the base points it used.
  bool GetOtrackPointAndCurves(OdGePoint3d& point, std::vector<OdGePoint3d>* bases = nullptr) const;
  // fromOsnap: the point was acquired by hovering over an object snap.
  void AddOtrackBasePoint(const OdGePoint3d& point, bool fromOsnap);
  void ClearOtrackBasePoints() { m_otrackBases.clear(); }
  const std::vector<OdGePoint3d>& GetOtrackBasePoints() const { return m_otrackBases; }
  bool GetGripPoint(OdGePoint3d& point) const;
  // Null: no grip under the cursor.
  void SetGripPoint(const OdGePoint3d* point);
  // The grip with the object it belongs to; null point clears both.
  void SetGripPoint(const OdGePoint3d* point, const OdDbObjectId& owner);
  OdDbObjectId GetGripObjectId() const { return m_hasGrip ? m_gripOwner : OdDbObjectId(); }

  // Running object-snap bits of the current input (OSMODE; 0x4000 switches them off).
  OdUInt16 GetCurrentOSMODE() const { return m_osmode; }
  void SetCurrentOSMODE(OdUInt16 osmode) { m_osmode = osmode; }
  // The current context's switches; each returns the previous value.
  bool EnableOrthoCalculation(bool enable);
  bool EnableOsnapCalculation(bool enable);
  bool EnableOtrackCalculation(bool enable);
  // The rest of the current context's switches; false without a context.
  bool IsOrthoCalculationEnabled();
  bool IsOsnapCalculationEnabled();
  bool IsOtrackCalculationEnabled();
  void EnableGripsCalculation(bool enable);
  bool IsGripsCalculationEnabled();
  void EnableSnapCalculation(bool enable);
  bool IsSnapCalculationEnabled();
  void EnableOtrackPolarCalculation(bool enable);
  bool IsOtrackPolarCalculationEnabled();
  // Polar tracking increment in radians (POLARANG); non-positive values are ignored.
  void SetPolarAngle(double radians);
  double GetPolarAngle() const { return m_polarAngle; }
  // The aperture of snapping and picking in device pixels (APERTURE); at least 1.
  void SetAperture(int pixels);
  int GetAperture() const { return m_aperture; }

  // The plane pointer positions are projected onto; the UCS XY plane until set.
  void SetWorkingPlane(const OdGePlane& plane);
  OdGePlane GetWorkingPlane() const;
  OdGeMatrix3d WorldToWorkingPlaneMatrix() const;
  virtual void InvalidateWorkingPlane();

  // Trackers in the order added; a tracker is held once. The manager does not own them.
  void AddTracker(CVyTracker* tracker, bool update = true);
  bool RemoveTracker(CVyTracker* tracker);
  const std::vector<CVyTracker*>& GetTrackers() const { return m_trackers; }
  // Raised by every change of the trackers; starts at 100.
  int GetTrackersStatus() const { return m_trackersStatus; }
  // The document's idle tracker, updated while no other tracker is added.
  void SetDefaultTracker(CVyTracker* tracker) { m_defaultTracker = tracker; }
  CVyTracker* GetDefaultTracker() const { return m_defaultTracker; }
  void CleanUpTrackers();
  // Draws the trackers into the context (the default tracker when no other is added).
  void DrawTrackers(CVyTrackerContext* context);

  // Developer vectors drawn over the view until cleared.
  void AddGraphicVector(const GraphicVector& vector) { m_vectors.push_back(vector); }
  void ClearGraphicVectors() { m_vectors.clear(); }
  const std::vector<GraphicVector>& GetGraphicVectors() const { return m_vectors; }
  // Pictures that stay over the drawing whatever the input (a comparison's result), drawn after
  // the trackers in the order added; a key is held once. Removing an unknown key does nothing.
  void AddOverlay(const void* key, const std::function<void(CVyTrackerContext*)>& draw);
  void RemoveOverlay(const void* key);
  bool HasOverlay(const void* key) const;
  // The drag mode of a developer drag; -1 asks the drag to end.
  int GetDragMode() const { return m_dragMode; }
  void SetDragMode(int mode) { m_dragMode = mode; }
  // The mode with the drag's points (each may be null): up to two, kept until the next change.
  int SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second)
  {
    m_dragMode = mode;
    m_dragPoints.clear();
    for (const OdGePoint3d* point : {first, second})
      if (point)
        m_dragPoints.push_back(*point);
    return 5100;
  }
  const std::vector<OdGePoint3d>& GetDragPoints() const { return m_dragPoints; }

  // The view events come from until the next InitializeHitTestInfo.
  void SetActiveView(CVyView* view) { m_view = view; }
  CVyView* GetActiveView() const { return m_view; }
  // The document's views are going away (its display device is destroyed): neither the
  // manager nor its hit-test information keeps one.
  void ReleaseViews()
  {
    m_view = nullptr;
    m_hit.ClearVyView();
  }
  void InitializeHitTestInfo(CVyView* view, QEvent* event);
  // A drawing window's event for the document's manager (false: the document has none). While
  // alive() says the window still shows the drawing afterwards, a change of the pick-first set
  // or of the view's framing calls invalidate().
  static bool DeliverWindowEvent(CVyDocument* document, QEvent* event, const std::function<bool()>& alive,
                                 const std::function<void()>& invalidate);
  // Escape while no command runs and nothing is typed belongs to the document's trackers.
  static bool EscapeBelongsToTrackers(CVyDocument* document);
  // A key pressed in the drawing that its trackers hear rather than the command line: Escape as
  // above, and Ctrl alone (it types nothing; a grip edit turns to its next mode with it).
  static bool KeyBelongsToTrackers(CVyDocument* document, const QKeyEvent* event);
  // Reads the event, computes the cursor's final point for pointer events and updates the
  // trackers (eager ones first). A press, release, double click, wheel, key or gesture then goes
  // to the trackers' DoAction, the innermost request's first; when none takes it, the default
  // tracker acts on it, except on a left-button event while a request waits (that click
  // answers the request).
  virtual void UpdateTrackers(QEvent* event);
  // Whether an UpdateTrackers is under way (a tracker's reaction may call back into the
  // display, which must not repaint then).
  bool IsUpdateTrackersActive() const { return m_updatingTrackers > 0; }
  // While a button stays down the trackers get a continuous event every interval (ms).
  void SetContinuousInterval(int milliseconds);
  int GetContinuousInterval() const { return m_continuousInterval; }
  bool IsContinuousTimerActive() const;
  // No continuous events follow until the next press.
  void StopContinuousEventTimer();
  CVyHitTestInfoImpl& GetHitTestInfo() { return m_hit; }
  CVyCursor& GetCursor() { return m_hit.GetCursor(); }
  // The program's events for the input (see CustomEvent); false for events it does not know.
  virtual bool HandleCustomEvent(QEvent* event);

  // A pan of the active view that follows the pointer from where it is now until the release
  // of the middle button (or a pointer move without it, or EnsurePanFinished). The view the pan
  // ends at is the drawing's (VIEWCTR).
  void BeginPan();
  bool IsPanning() const { return m_panning; }
  void EnsurePanFinished();
  // While on (the PAN command waits), a drag with the left button pans the active view the same
  // way; its clicks pick nothing.
  void SetDragPan(bool on);
  bool IsDragPan() const { return m_dragPan; }

  // A request to give up the current input: the waiting request ends with 5000.
  void RequestSkipCurrentInput() { m_skip = true; }
  bool IsSkipCurrentInputRequested() const { return m_skip; }
  void ResetSkipCurrentInput() { m_skip = false; }
  bool IsAbortAllowed() const { return m_abortAllowed; }
  void SetIsAbortAllowed(bool allowed);

  // The set of the entities under the aperture; mode 1 refreshes it at the cursor first.
  CVySelectionSetImplPrivate* GetSelectionSetPtr() const { return m_apertureSet.get(); }
  CVySelectionSetImplPrivate* GetSelectionSet(int mode);
  virtual void UpdateOnMainSelectionChanged();

  // Told in the order added; a reactor is held once and not owned.
  void AddInputContextReactor(CVyInputContextReactor* reactor);
  bool RemoveInputContextReactor(CVyInputContextReactor* reactor);
  const std::vector<CVyInputContextReactor*>& GetInputContextReactors() const { return m_reactors; }

protected:
  // The cursor's final point from the raw point under the pointer.
  virtual OdGePoint3d ComputeFinalPoint(const OdGePoint3d& raw);
  // Moves the active view so that the drawing follows the pointer from the last pan point.
  void panTo(const QPoint& point);
  double ApertureInWorld() const;

private:
  void refreshStatusCoordinates(const OdGePoint3d& point) const;
  void drawGraphicVectors(CVyTrackerContext* context) const;
  void drawOverlays(CVyTrackerContext* context) const;
  void drawOsnapMarker(CVyTrackerContext* context) const;
  void updateTrackersWithHit();
  static bool isAction(int type);
  static bool leftButtonEvent(QEvent* event);
  // True when a tracker took the event.
  bool dispatchAction(bool leftButton);
  void onContinuousTimer();
  bool findOsnap(const OdGePoint3d& raw, CVyInputContext* context);
  OdGePoint3d pointerToWorld(const QPoint& device) const;

  struct DeferredSnap
  {
    int mode;
    OdDbObjectId curve;
    OdGePoint3d pick;
    OdGePoint3d provisional;
    bool answered = false;
    bool settled = false;
    OdGePoint3d point;
  };
  // The curve of model space nearest the pick within the aperture.
  OdDbObjectId curveUnder(const OdGePoint3d& pick) const;
  // The block being drawn in (a sheet's paper space, else the model), and whether an entity of it
  // shows there: its layer on and thawed (in the viewport looked through, too) and itself visible.
  OdDbObjectId snapSpace() const;
  bool shownForSnap(const OdDbEntity* entity, std::map<OdDbObjectId, bool>& layers) const;
  bool tangentFromDeferred(const OdGePoint3d& base, const OdGePoint3d& pick, OdGePoint3d& point);

  struct OsnapResult
  {
    int mode;
    OdGePoint3d point;
    std::vector<OdDbObjectId> paths;
    bool deferred = false;
  };

  CVyDocument* m_document;
  CVyInputContext m_ownContext;
  CVyHitTestInfoImpl m_hit;
  CVyView* m_view = nullptr;
  std::vector<CVyTracker*> m_trackers;
  CVyTracker* m_defaultTracker = nullptr;
  int m_trackersStatus = 100;
  std::vector<CVyInputContextReactor*> m_reactors;
  std::unique_ptr<CVySelectionSetImplPrivate> m_apertureSet;

  OdGePoint3d m_primary;
  bool m_hasPrimary = false;
  bool m_primaryClicked = false;
  OdGePoint3d m_base;
  bool m_hasBase = false;
  OdGePoint3d m_ortho;
  bool m_hasOrtho = false;
  OdGePoint3d m_rubber;
  bool m_hasRubber = false;
  std::unique_ptr<OsnapResult> m_osnap;
  std::optional<DeferredSnap> m_deferred;
  int m_deferredHover = 0;
  std::vector<OdGePoint3d> m_otrackBases;
  OdGePoint3d m_otrack;
  bool m_hasOtrack = false;
  OdGePoint3d m_grip;
  bool m_hasGrip = false;
  OdDbObjectId m_gripOwner;
  OdUInt16 m_osmode = 0;
  double m_polarAngle;
  int m_aperture = 10;
  OdGePlane m_plane;
  bool m_planeSet = false;

  std::vector<GraphicVector> m_vectors;
  std::vector<std::pair<const void*, std::function<void(CVyTrackerContext*)>>> m_overlays;
  int m_dragMode = 0;
  std::vector<OdGePoint3d> m_dragPoints;
  bool m_skip = false;
  bool m_panning = false;
  bool m_dragPan = false;
  // The button the pan follows: the middle one, or the left one of a drag pan.
  Qt::MouseButton m_panButton = Qt::MiddleButton;
  QPoint m_panFrom;
  bool m_abortAllowed = false;
  std::unique_ptr<QTimer> m_continuousTimer;
  int m_continuousInterval = 100;
  int m_heldButtons = 0;
  int m_updatingTrackers = 0;
};
