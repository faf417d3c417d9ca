#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "cvystring.h"
#include "cvytracker.h"

class CVyDocument;
class CVyHitTestInfo;
class CVySelectionGrips;
class CVySelectionSetImplPrivate;
class CVyView;
class OdDbGripData;
class OdDbDatabase;
class QDrag;
class QMimeData;

// What the main tracker needs of areas above the input engine: the main selection set, the
// UI manager's customised clicks and menus, the command line, the command context and the
// profile. The defaults answer as if none of them were there: the main selection set the
// document gave its input engine, no menu, nothing handled, quiescent, no view command, no mouse
// hook, the system's temporary folder. The
// program installs a host with CVyMainTrackerHostScope; tests do the same. Main thread only.
class CVyMainTrackerHost
{
public:
  CVyMainTrackerHost();
  virtual ~CVyMainTrackerHost();
  CVyMainTrackerHost(const CVyMainTrackerHost&) = delete;
  CVyMainTrackerHost& operator=(const CVyMainTrackerHost&) = delete;

  // The installed host, else a default one; never null.
  static CVyMainTrackerHost& Get();

  // The document's main selection set (default: the one its input engine holds).
  virtual CVySelectionSetImplPrivate* GetMainSelection(CVyDocument* document);
  // The view zoom and pan act on (default: the document's active view).
  virtual CVyView* GetViewForZoomPan(CVyDocument* document);
  // The view under a device point (default: the active view).
  virtual CVyView* HitTestView(CVyDocument* document, const QPoint& point);
  virtual bool ProcessMouseClick(int button, int kind, CVyHitTestInfo* hit);
  virtual bool ProcessDoubleClick(CVyHitTestInfo* hit);
  virtual bool DisplayContextMenu(CVyHitTestInfo* hit);
  // The pending text of the command line and of the dynamic-input tooltip.
  virtual CVyString GetCommandLineInput();
  virtual CVyString GetDynamicInputText(CVyDocument* document);
  virtual bool IsEntityMoveEnabled();
  // The profile's temporary-files folder.
  virtual QString GetTempPath();
  // The buttons (1 left, 4 middle, 2 right) of a registered developer mouse hook; 0 for none.
  virtual int GetMouseHookButtons();
  // Whether events wait that should stop a regeneration (the UI manager's event check); the
  // first switch counts cursor movement. The scene of the document's display is being updated.
  virtual bool CheckEvents(bool cursorMoves, bool keys, bool buttons, bool other);
  virtual bool IsSceneUpdating(CVyDocument* document);
  // Runs a prepared drag of the selection; returns once it dropped or was abandoned. The
  // default starts nothing.
  virtual void ExecuteDrag(QDrag* drag);
};

class CVyMainTrackerHostScope
{
public:
  explicit CVyMainTrackerHostScope(CVyMainTrackerHost* host);
  ~CVyMainTrackerHostScope();
  CVyMainTrackerHostScope(const CVyMainTrackerHostScope&) = delete;
  CVyMainTrackerHostScope& operator=(const CVyMainTrackerHostScope&) = delete;

private:
  CVyMainTrackerHost* m_previous;
};

// Tokens that stand for a drawing in drag data: the data never carries addresses. A token is
// only resolved for a drag from this process and only while the drawing is open.
namespace VyDragTokens
{
std::uint64_t TokenFor(OdDbDatabase* database);
// Null for an unknown token, or a drawing no open document holds.
OdDbDatabase* Resolve(std::uint64_t token);
void Forget(OdDbDatabase* database);
} // namespace VyDragTokens

// The source of a drop of drawing geometry: the drawing and its entities when the drag comes
// from this process and names an open drawing and live objects; otherwise only the temporary
// drawing file may be used (database null).
struct CVyDropGeometry
{
  OdDbDatabase* database = nullptr;
  std::vector<OdDbObjectId> ids;
  OdGePoint3d basePoint;
  QString fileName;
};
bool vyReadDropGeometry(const QMimeData* data, bool fromThisProcess, CVyDropGeometry& result);

// The default tracker of every document: turns clicks, grips, the wheel, gestures and drags
// into commands and view changes. It never edits the drawing itself.
class CVyMainTracker : public QObject, public CVyTracker
{
public:
  CVyMainTracker();
  ~CVyMainTracker() override;

  // Follows the cursor for the grip under it.
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  // The grips of the main selection.
  void DrawTracker(CVyTrackerContext* context) override;
  void OnMainSelectionSetChanged() override;
  CVySelectionGrips& GetSelectionGrips() { return *m_grips; }
  void DrawDDTracker(CVyTrackerContext* context) override;
  void DrawDragDropPreview(CVyTrackerContext* context, CVyHitTestInfo* hit) const;
  bool CheckRegenAbort() override;
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool DoAction(CVyHitTestInfo* hit) { return DoAction(nullptr, hit); }

  void ProcessGesture(CVyHitTestInfo* hit, const QPointF& delta, double factor);
  static bool IsViewCommandActive(CVyHitTestInfo* hit);
  // Prepares the dragging of the main selection out of the drawing as a temporary drawing.
  void PrepareForDropGeom(const OdGePoint3d& basePoint);

  bool IsRightPressHandled() const { return m_rightPressHandled; }
  bool IsSelectionChangedByClick() const { return m_selectionChangedByClick; }

private:
  bool wheel(CVyHitTestInfo* hit, CVyDocument* document);
  bool gesture(CVyHitTestInfo* hit, CVyDocument* document);
  bool leftPress(CVyHitTestInfo* hit, CVyDocument* document, bool hooked, bool& done);
  bool rightRelease(CVyHitTestInfo* hit, CVyDocument* document, bool hooked, bool& done);
  // The right-click menu of the selection's grip under the cursor; false when it has none.
  bool showGripMenu(CVyHitTestInfo* hit, CVyDocument* document);
  // The modes of a multi-mode grip (an array grip's) as a menu; false when the grip has none.
  bool showGripModes(CVyDocument* document, const CVySelectionSetImplPrivate& selection, OdDbGripData* grip,
                     const OdDbObjectId& owner, double aperture, double unit);
  bool leftDoubleClick(CVyHitTestInfo* hit, CVyDocument* document);
  void continuous(CVyHitTestInfo* hit, CVyDocument* document);
  void queueMouseHook(CVyHitTestInfo* hit, CVyDocument* document, int button);

  bool m_rightPressHandled = false;
  bool m_selectionChangedByClick = false;
  QPoint m_lastGesturePoint;
  // The ids and base point of the prepared drag, standing in for the preview.
  std::vector<OdDbObjectId> m_dragIds;
  bool m_hasDragPreview = false;
  std::unique_ptr<CVySelectionGrips> m_grips;
};

// A new empty temporary drawing file in the folder; empty when none can be made.
CVyString vyGetTempFileName(const CVyString& folder);
