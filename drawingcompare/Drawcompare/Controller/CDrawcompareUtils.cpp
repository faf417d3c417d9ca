/*
 * Ties the comparison engine, its background task and the dock panel to what happens in the main
 * window. Document, layout and system-variable events all lead to SetDockWidgetEnabled with the
 * remembered flag, which creates, attaches or destroys the dock; attaching ends in
 * HideDockWidgetIfRequired, which decides whether comparing is possible. Run hands the options to
 * the engine and adds an Escape tracker if the run goes on in the background. The ways of giving
 * up a run share one order: stop the task, delete the tracker, then let the engine invalidate its
 * results.
 */
#include "CDrawcompareUtils.h"

#include <QCoreApplication>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "DbLayoutManager.h"
#include "Editor.h"
#include "Ge/GeExtents3d.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvyhittestinfo.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvylayoutmanagerreactor.h"
#include "cvymainframe.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "cvyusertrackers.h"
#include "cvyview.h"
#include "sharedui/cvyuidockwidget.h"
#include "Drawcompare/Core/CDrawcompareTask.h"
#include "Drawcompare/ui/CVyDrawingComparePanelBase.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"

namespace
{
// Not an owner: the constructor sets it as its last step and the destructor clears it once the
// dock has been dealt with.
CDrawcompareUtils* s_controller = nullptr;

CVySystemServices* Services() { return GetVySystemServices(); }

CVyMainFrame* MainFrame()
{
  CVySystemServices* services = Services();
  return services ? services->GetMainFrame() : nullptr;
}

CVyHostAppServices* HostServices()
{
  CVySystemServices* services = Services();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

// A non-empty BEDITNAME means that a block is being edited. Without host services the editor
// counts as closed.
bool BlockEditorOpen()
{
  CVyHostAppServices* host = HostServices();
  return host && !host->getBEDITNAME().isEmpty();
}

CVyInputPointManagerImpl* InputOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
}
} // namespace

// Lets Escape in the drawing window abort a running comparison. Escape with Shift or Ctrl goes
// on to the normal handling.
class CDrawcompareUtils::EscapeTracker : public CVyEscapeTracker
{
public:
  explicit EscapeTracker(CVyDocument* document) : CVyEscapeTracker(true), m_document(document) {}
  // The tracker takes itself off the document's input, so deleting it is all a caller has to do.
  // The document must still exist at this point.
  ~EscapeTracker() override
  {
    if (CVyInputPointManagerImpl* input = InputOf(m_document))
      input->RemoveTracker(this);
  }
  CVyDocument* Document() const { return m_document; }

  int Update(CVyTrackerContext*, CVyHitTestInfo* hit) override
  {
    if (!hit || !hit->IsEscapePressed() || hit->IsShiftPressed() || hit->IsCtrlPressed())
      return 0;
    // The controller deletes this tracker: nothing of it is touched afterwards.
    if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
      controller->escapePressed();
    return 0;
  }

private:
  CVyDocument* m_document;
};

// The dock's content until the dock is first shown, when the factory's panel is built into it.
class CDrawcompareUtils::PanelHolder : public CVyDrawingComparePanelBase
{
public:
  explicit PanelHolder(CDrawcompareUtils& owner) : m_owner(owner) { setMinimumWidth(kMinimumWidth); }
  // Comes with every showing of the dock; BuildPanel returns at once when the panel is already
  // there.
  void showEvent(VyUIKit::CVyUIShowEvent*) override { m_owner.BuildPanel(); }

private:
  CDrawcompareUtils& m_owner;
};

// The controller's three reactors; static SDK objects, never reference counted.
struct CDrawcompareUtils::Reactors
{
  class Documents : public CVyDocumentManagerReactor
  {
  public:
    explicit Documents(CDrawcompareUtils& owner) : m_owner(owner) {}
    void DocumentToBeDeactivated(CVyDocument* document) override
    {
      m_owner.DocumentToBeDeactivated(document);
    }
    void DocumentActivated(CVyDocument* document) override { m_owner.DocumentActivated(document); }
    // The tracker has to go while the document can still be asked for its input. Closing any other
    // document leaves the run alone.
    void DocumentToBeDestroyed(CVyDocument* document) override
    {
      // A tracker never outlives the input of its document.
      if (m_owner.m_escape && m_owner.m_escape->Document() == document)
        m_owner.Abort();
    }

  private:
    CDrawcompareUtils& m_owner;
  };
  class Layouts : public CVyLayoutManagerReactor
  {
  public:
    explicit Layouts(CDrawcompareUtils& owner) : m_owner(owner) {}
    void layoutToBeActivated(const OdString& name, const OdDbObjectId& id) override
    {
      m_owner.layoutToBeActivated(name, id);
    }

  private:
    CDrawcompareUtils& m_owner;
  };
  class EditorEvents : public CVyEditorReactor
  {
  public:
    explicit EditorEvents(CDrawcompareUtils& owner) : m_owner(owner) {}
    void sysVarChanged(OdDbDatabase* database, const OdString& name) override
    {
      m_owner.sysVarChanged(database, name);
    }

  private:
    CDrawcompareUtils& m_owner;
  };

  explicit Reactors(CDrawcompareUtils& owner) : documents(owner), layouts(owner), editor(owner) {}
  OdStaticRxObject<Documents> documents;
  OdStaticRxObject<Layouts> layouts;
  OdStaticRxObject<EditorEvents> editor;
};

// A service that is missing just leaves its reactor unregistered. Get() returns null until the end
// of this body, so nothing reaches a half-built controller through it.
CDrawcompareUtils::CDrawcompareUtils()
  : m_task(std::make_unique<CDrawcompareTask>()), m_reactors(std::make_unique<Reactors>(*this))
{
  CVySystemServices* services = Services();
  if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr)
    documents->AddReactor(&m_reactors->documents);
  if (OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr) {
    OdDbLayoutManagerPtr layouts = host->layoutManager();
    if (!layouts.isNull())
      layouts->addReactor(&m_reactors->layouts);
  }
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(&m_reactors->editor);
  s_controller = this;
}

// The order matters: the run is stopped and the results dropped while the task still exists, then
// the dock goes, then the reactors are unregistered. The reactor objects themselves are members
// and outlive this body, so they are still valid when removed.
CDrawcompareUtils::~CDrawcompareUtils()
{
  Clear();
  DestroyDockWidget();
  s_controller = nullptr;
  // Each owner is asked again: at the program's end some are gone before the module.
  CVySystemServices* services = Services();
  if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr)
    documents->RemoveReactor(&m_reactors->documents);
  if (OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr) {
    OdDbLayoutManagerPtr layouts = host->layoutManager();
    if (!layouts.isNull())
      layouts->removeReactor(&m_reactors->layouts);
  }
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(&m_reactors->editor);
  m_task.reset();
}

CDrawcompareUtils* CDrawcompareUtils::Get() { return s_controller; }

// The event handlers call this with m_enabled itself, to have the dock's state worked out again
// without changing the setting.
void CDrawcompareUtils::SetDockWidgetEnabled(bool enabled)
{
  if (enabled) {
    CreateDockWidget();
    AttachDockWidget();
  } else {
    DestroyDockWidget();
  }
  m_enabled = enabled;
}

void CDrawcompareUtils::CreateDockWidget()
{
  if (MainFrame() && !m_holder)
    m_holder = std::make_unique<PanelHolder>(*this);
}

// Does nothing without a placeholder or a factory. If the factory returns null, the placeholder
// stays and the next showing tries again.
void CDrawcompareUtils::BuildPanel()
{
  if (m_panel || !m_holder || !m_panelFactory)
    return;
  m_panel = m_panelFactory();
  if (!m_panel)
    return;
  // What the controller told the placeholder holds for the panel.
  m_panel->SetComparisonVisible(m_holder->IsComparisonVisible());
  m_holder->addView(m_panel.get(), 1);
  // Shown now, within the showing of the dock: a caller finds the form on screen at once.
  m_panel->setVisible(true);
}

// Safe to repeat: an existing dock is kept. While the block editor is open only the dock frame is
// removed; the placeholder and the panel survive, and the next call after the editor closes docks
// them again with their contents.
void CDrawcompareUtils::AttachDockWidget()
{
  if (!m_holder)
    CreateDockWidget();
  CVyMainFrame* frame = MainFrame();
  if (!frame || !m_holder)
    return;
  if (!BlockEditorOpen()) {
    if (!m_dock) {
      // Sized before docking because the call below passes the width and height on: a width of 350
      // goes in as 360.
      m_holder->resize(350, 600);
      CVySystemServices* services = Services();
      // Without services the theme counts as 0. Themes 0 and 1 take the light icon, 2 and above
      // the dark one.
      const int theme = services ? static_cast<int>(services->GetRibbonTheme()) : 0;
      const QString icon = theme >= 2
                             ? QStringLiteral(":/images/svg_icons/dark/compare/compare_drawings.svg")
                             : QStringLiteral(":/images/svg_icons/light/compare/compare_drawings.svg");
      const QString title = QCoreApplication::translate("CDrawcompareUtils", "Drawing Compare");
      m_dock.reset(frame->AddDockableWidget(
        m_holder.get(), 2, 3, CVyString(title), CVyString(L"DrawingCompare"), 345, 300, -1, -1,
        m_holder->width() + 10, m_holder->height(), false, false, false, CVyString(icon)));
    }
  } else if (m_dock) {
    DetachDockWidget();
  }
  HideDockWidgetIfRequired();
}

void CDrawcompareUtils::DetachDockWidget()
{
  CVyMainFrame* frame = MainFrame();
  if (!m_dock || !frame)
    return;
  frame->RemoveDockableWidget(m_dock.get());
  // The Qt frame stays with the main window, hidden; the kit's view of it goes.
  m_dock->setVisible(false);
  m_dock.reset();
}

// Without a main window nothing is released here; with no placeholder there is nothing to do, so
// repeated calls while disabled cost little.
void CDrawcompareUtils::DestroyDockWidget()
{
  if (!m_holder || !MainFrame())
    return;
  // The main window must let go of the placeholder before it is deleted below.
  DetachDockWidget();
  // The panel leaves the placeholder first: a view deletes its children with it.
  if (m_panel)
    m_holder->removeView(m_panel.get());
  m_panel.reset();
  m_holder.reset();
}

// Leaving model space, or having no drawing, clears the results and hides the dock. An open block
// editor in model space only tells the panel that comparing is off.
void CDrawcompareUtils::HideDockWidgetIfRequired()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  bool allowed = false;
  bool model = database && database->IsModelLayoutActive();
  // During a layout switch the database still reports the old layout, so the layout being
  // activated is compared with that of model space instead.
  if (database && !m_activating.isNull()) {
    try {
      OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
      model = space->getLayoutId() == m_activating;
    } catch (const OdError&) {
      // A model space that cannot be opened is treated like a sheet: the results are cleared and
      // the dock is hidden.
      model = false;
    }
  }
  if (model) {
    allowed = !Services() || !HostServices() || !BlockEditorOpen();
  } else {
    Clear();
    if (m_dock)
      m_dock->setVisible(false);
  }
  if (CVyDrawingComparePanelBase* panel = GetWidget())
    panel->SetComparisonVisible(allowed);
}

void CDrawcompareUtils::SetComparisonVisible(bool visible)
{
  if (CVyDrawingComparePanelBase* panel = GetWidget())
    panel->SetComparisonVisible(visible);
}

bool CDrawcompareUtils::Run(const CDrawcompareOptions& options)
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  // Whatever is still running is stopped first, so that two runs never share the one task. The
  // engine is told false, which leaves the view as it is, just as Abort(true) does.
  deleteEscapeTracker();
  m_task->Abort(true);
  m_task->Invalidate();
  deleteEscapeTracker();
  if (engine)
    engine->InvalidateCacheAfterAbort(false);
  // Without an engine nothing was started, so the caller is told that the run is over and has no
  // end to wait for.
  if (!engine)
    return true;

  CDrawcompareOptions copy(options);
  // The callback looks the controller up instead of capturing this: if it comes after the
  // controller is gone, it finds null and does nothing.
  copy.callbacks.push_back([](CDrawcompareOptions::Result) {
    if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
      controller->deleteEscapeTracker();
  });
  const bool done = engine->RunComparison(copy);
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyInputPointManagerImpl* input = InputOf(document);
  // A tracker is needed only while there is something to abort: not when the comparison ended at
  // once, nor when the task is no longer active.
  if (!done && input && m_task->IsActive()) {
    m_escape = new EscapeTracker(document);
    input->AddTracker(m_escape, true);
  }
  return done;
}

void CDrawcompareUtils::OnFinished() { deleteEscapeTracker(); }

// The task is stopped before the engine's results are touched, because its Process runs in the
// engine away from the main thread. The engine's flag is the reverse of keepView: Abort(true)
// passes false.
void CDrawcompareUtils::Abort(bool keepView)
{
  m_task->Abort(true);
  m_task->Invalidate();
  deleteEscapeTracker();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->InvalidateCacheAfterAbort(!keepView);
}

void CDrawcompareUtils::Abort()
{
  m_task->Abort(true);
  m_task->Invalidate();
  deleteEscapeTracker();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->InvalidateCacheAfterAbort(true);
}

// Gives up the run and empties the panel but, unlike Clear, does not call the engine's ClearCache.
void CDrawcompareUtils::Cancel()
{
  Abort();
  if (CVyDrawingComparePanelBase* panel = GetWidget())
    panel->Clear();
}

// Aborts first, so that the cache is not dropped under a running comparison.
void CDrawcompareUtils::Clear()
{
  Abort();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->ClearCache();
}

// The dock is only hidden; it and the panel stay built for the next showing.
void CDrawcompareUtils::CloseWidget()
{
  Clear();
  if (m_dock)
    m_dock->setVisible(false);
  if (CVyDrawingComparePanelBase* panel = GetWidget())
    panel->Clear();
}

bool CDrawcompareUtils::IsActive() const { return m_task->IsActive(); }

// Reports 0 during a run, so that callers do not act on clouds of an unfinished result.
unsigned CDrawcompareUtils::GetCloudCount() const
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  return IsActive() || !engine ? 0u : engine->GetCloudCount();
}

void CDrawcompareUtils::ZoomToCloud(CVyView* view, unsigned index)
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  if (!m_task || IsActive() || !engine || !view)
    return;
  // Empty extents: the engine's answer makes them.
  OdGeExtents3d extents;
  // The engine judges the index; one it has no extents for leaves the view unchanged.
  if (!engine->GetCloudExtents(index, extents))
    return;
  // Adds 15% of the box's size on each side: a box from (0, 0) to (100, 40) is shown as (-15, -6)
  // to (115, 46).
  const OdGeVector3d margin = (extents.maxPoint() - extents.minPoint()) * 0.15;
  const OdGePoint3d high = extents.maxPoint() + margin;
  const OdGePoint3d low = extents.minPoint() - margin;
  extents.addPoint(high);
  extents.addPoint(low);
  view->ZoomToBox(extents.minPoint(), extents.maxPoint());
  // The device keeps its picture of the drawing until told it is stale: a repaint alone would
  // show the drawing at the old zoom under the preview at the new one.
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr)
    device->invalidate();
  CVyRenderBaseGateImpl::RequestRepaint(document);
}

// The map is left untouched during a run or without an engine, so the caller should pass it in a
// state that is valid as a result.
void CDrawcompareUtils::GetStatistics(std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics) const
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  if (!IsActive() && engine)
    engine->GetStatistics(statistics);
}

// Unlike the counts, the cache is handed out during a run too.
CDrawcompareProcessor* CDrawcompareUtils::GetCache() const
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  return engine ? engine->GetCache() : nullptr;
}

// Clear empties the engine's cache and Cancel empties the panel; neither does both.
void CDrawcompareUtils::DocumentToBeDeactivated(CVyDocument*)
{
  Clear();
  Cancel();
}

void CDrawcompareUtils::DocumentActivated(CVyDocument*) { SetDockWidgetEnabled(m_enabled); }

void CDrawcompareUtils::layoutToBeActivated(const OdString&, const OdDbObjectId& id)
{
  // The panel follows the layout that becomes current, not the one still current while it is
  // told: a switch to model space keeps it, one to a sheet hides it.
  m_activating = id;
  SetDockWidgetEnabled(m_enabled);
  // Reset at once, so that later calls go by the layout that is really active.
  m_activating = OdDbObjectId();
}

// BEDITNAME changes when the block editor opens or closes, which is when the dock has to be
// detached or attached.
void CDrawcompareUtils::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  if (name.iCompare(OdString(L"BEDITNAME")) == 0)
    SetDockWidgetEnabled(m_enabled);
}

// The member is emptied before the delete, so a call that comes back here during the destructor
// finds null and cannot delete twice. With no tracker this does nothing.
void CDrawcompareUtils::deleteEscapeTracker()
{
  EscapeTracker* tracker = m_escape;
  m_escape = nullptr;
  delete tracker;
}

// Runs inside the tracker's own Update and deletes that tracker, so the caller must return without
// using its members.
void CDrawcompareUtils::escapePressed()
{
  m_task->Abort(true);
  m_task->Invalidate();
  deleteEscapeTracker();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->InvalidateCacheAfterAbort(true);
  if (CVyDrawingComparePanelBase* panel = GetWidget())
    panel->Clear();
}
