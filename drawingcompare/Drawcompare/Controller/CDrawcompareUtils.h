#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "DbObjectId.h"
#include "OdString.h"
#include "Drawcompare/Core/drawcompare_export.h"
#include "Drawcomparecore/Core/DrawcompareOptions.h"

class CDrawcompareTask;
class CDrawcompareProcessor;
class CVyDocument;
class CVyDrawingComparePanelBase;
class CVyView;
class OdDbDatabase;
class OdDbObjectId;
class OdRxClass;
namespace VyUIKit
{
class CVyUIDockWidget;
}

// The compare module's one controller: it owns the panel, the main window's dock frame that
// shows it, the background task of every run and the Escape tracker of a running comparison.
// It keeps the panel away while the block editor is open or a paper layout is current, and
// throws results away when the user changes drawing. The dock holds a light placeholder until it
// is first shown; the factory's panel is built into it then (its form costs more to build than
// the rest of the main window, and most sessions never open it). Main thread only.
class DRAWCOMPARE_EXPORT CDrawcompareUtils
{
public:
  CDrawcompareUtils();
  ~CDrawcompareUtils();
  CDrawcompareUtils(const CDrawcompareUtils&) = delete;
  CDrawcompareUtils& operator=(const CDrawcompareUtils&) = delete;

  // The one controller, null before the module's set-up and after its tear-down.
  static CDrawcompareUtils* Get();
  // Makes the panel the dock shows; the module sets it (the panel's layer is above this one).
  using PanelFactory = std::function<std::unique_ptr<CVyDrawingComparePanelBase>()>;
  void SetPanelFactory(PanelFactory factory) { m_panelFactory = std::move(factory); }

  VyUIKit::CVyUIDockWidget* GetDockWidget() const { return m_dock.get(); }
  // The factory's panel once the dock has been shown, else the placeholder the dock holds.
  CVyDrawingComparePanelBase* GetWidget() const { return m_panel ? m_panel.get() : m_holder.get(); }
  // Builds the factory's panel into the dock now, if it is not built yet (the first showing of the
  // dock does it).
  void BuildPanel();
  CDrawcompareTask* GetTask() const { return m_task.get(); }

  void SetDockWidgetEnabled(bool enabled);
  void CreateDockWidget();
  void AttachDockWidget();
  void DetachDockWidget();
  void DestroyDockWidget();
  // Whether comparing is possible now; when not, everything the engine holds is dropped.
  void HideDockWidgetIfRequired();
  void SetComparisonVisible(bool visible);

  // Starts a comparison (a run going on is aborted first); true: it ended at once, false: it
  // runs in the background task and ends on the main thread.
  bool Run(const CDrawcompareOptions& options);
  void OnFinished();
  // As Abort(), but the view is restored only without keepView.
  void Abort(bool keepView);
  void Abort();
  void Cancel();
  void Clear();
  void CloseWidget();
  bool IsActive() const;
  unsigned GetCloudCount() const;
  void ZoomToCloud(CVyView* view, unsigned index);
  void GetStatistics(std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics) const;
  CDrawcompareProcessor* GetCache() const;

  // The Escape tracker of the running comparison, null when none (for the tests).
  bool HasEscapeTracker() const { return m_escape != nullptr; }

  // The reactors' events.
  void DocumentToBeDeactivated(CVyDocument* document);
  void DocumentActivated(CVyDocument* document);
  void layoutToBeActivated(const OdString& name, const OdDbObjectId& id);
  void sysVarChanged(OdDbDatabase* database, const OdString& name);

private:
  class EscapeTracker;
  class PanelHolder;
  struct Reactors;
  friend class EscapeTracker;

  void deleteEscapeTracker();
  // Escape pressed in the drawing window while a run goes on.
  void escapePressed();

  std::unique_ptr<CDrawcompareTask> m_task;
  std::unique_ptr<VyUIKit::CVyUIDockWidget> m_dock;
  // The dock's content, and the factory's panel inside it once built.
  std::unique_ptr<CVyDrawingComparePanelBase> m_holder;
  std::unique_ptr<CVyDrawingComparePanelBase> m_panel;
  bool m_enabled = false;
  // The layout being made current while its activation is told; null otherwise.
  OdDbObjectId m_activating;
  EscapeTracker* m_escape = nullptr;
  std::unique_ptr<Reactors> m_reactors;
  PanelFactory m_panelFactory;
};
