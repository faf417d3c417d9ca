/*
 * Brings the compare feature to life when the module loads and takes it back when it unloads.
 * initApp registers the engine's classes and the reactors, then Enable makes the controller and
 * the engine's host and adds the two commands; uninitApp undoes this through Disable before it
 * closes the engine. The engine and the command stack get plain pointers to members of the module,
 * so these have to be withdrawn while the members still live. The reactors outlast uninitApp and
 * leave in rxAppWillBeUnloaded, which the destructor calls too.
 */
#include "CDrawcompareModule.h"

#include "EdCommandStack.h"
#include "Editor.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvyeditor.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Panel/CVyDlgDrawingCompare.h"
#include "Drawcompare/Core/CVyExternalImplementationNoru.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"

namespace
{
CDrawcompareModule* s_current = nullptr;

// Adds the command when no command of its global name is known yet.
bool AddIfFree(OdEdCommandStack* stack, OdEdCommand* command)
{
  // A name already taken is left with its owner, and the false result later keeps Disable from
  // removing a command this module did not add.
  if (!stack->lookupCmd(command->globalName(), 3, OdString()).isNull())
    return false;
  stack->addCommand(command);
  return true;
}
} // namespace

// The module's editor and linker reactors; static SDK objects.
struct CDrawcompareModule::Reactors
{
  class EditorEvents : public CVyEditorReactor
  {
  public:
    explicit EditorEvents(CDrawcompareModule& owner) : m_owner(owner) {}
    void mainFrameCreated(QWidget* frame) override { m_owner.mainFrameCreated(frame); }
    void mainFrameDestroyed(QWidget* frame) override { m_owner.mainFrameDestroyed(frame); }

  private:
    CDrawcompareModule& m_owner;
  };
  class Linker : public OdRxDLinkerReactor
  {
  public:
    explicit Linker(CDrawcompareModule& owner) : m_owner(owner) {}
    void rxAppWillBeUnloaded(OdRxModule* module) override { m_owner.rxAppWillBeUnloaded(module); }

  private:
    CDrawcompareModule& m_owner;
  };

  explicit Reactors(CDrawcompareModule& owner) : editor(owner), linker(owner) {}
  OdStaticRxObject<EditorEvents> editor;
  OdStaticRxObject<Linker> linker;
  bool linkerAdded = false;
  bool editorAdded = false;
};

CDrawcompareModule::CDrawcompareModule() : m_reactors(std::make_unique<Reactors>(*this)) { s_current = this; }

CDrawcompareModule::~CDrawcompareModule()
{
  // A module destroyed without its unloading being announced leaves no reactor behind.
  rxAppWillBeUnloaded(this);
  // A newer module may have replaced the pointer in its own constructor; only the object it still
  // names may clear it.
  if (s_current == this)
    s_current = nullptr;
}

CDrawcompareModule* CDrawcompareModule::Current() { return s_current; }

void CDrawcompareModule::initApp()
{
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->rxInit();
  // The flags survive uninitApp, so a second initApp adds no reactor twice. Without an editor the
  // flag stays false, and the next initApp tries again.
  if (!m_reactors->linkerAdded) {
    odrxDynamicLinker()->addReactor(&m_reactors->linker);
    m_reactors->linkerAdded = true;
  }
  if (!m_reactors->editorAdded)
    if (OdEditorPtr editor = odedEditor()) {
      editor->addReactor(&m_reactors->editor);
      m_reactors->editorAdded = true;
    }
  Enable();
}

void CDrawcompareModule::uninitApp()
{
  // The controller's Clear and the host still work with the engine, so both go before rxUninit.
  Disable();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->rxUninit();
}

void CDrawcompareModule::Enable()
{
  if (m_controller)
    return;
  m_controller = std::make_unique<CDrawcompareUtils>();
  m_controller->SetPanelFactory([] { return std::make_unique<CVyDlgDrawingCompare>(); });
  m_host = std::make_unique<CVyExternalImplementationNoru>();
  // The module keeps ownership of the host; Disable hands the engine null before it deletes the
  // object.
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->setExternalImplementation(m_host.get());
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    m_addedDrawingCompare = AddIfFree(stack.get(), &m_drawingCompare);
    m_addedHideDrawingCompare = AddIfFree(stack.get(), &m_hideDrawingCompare);
  }
  CVySystemServices* services = GetVySystemServices();
  // A main window that is already there sends no creation event, so its arrival is played here by
  // hand.
  if (CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    mainFrameCreated(dynamic_cast<QWidget*>(frame));
}

void CDrawcompareModule::Disable()
{
  if (!m_controller)
    return;
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    if (m_addedHideDrawingCompare)
      stack->removeCmd(&m_hideDrawingCompare);
    if (m_addedDrawingCompare)
      stack->removeCmd(&m_drawingCompare);
  }
  m_addedHideDrawingCompare = m_addedDrawingCompare = false;
  // The controller goes first: its Clear empties the engine's cache, which takes the preview
  // off screen through the host.
  m_controller.reset();
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->setExternalImplementation(nullptr);
  m_host.reset();
}

void CDrawcompareModule::mainFrameCreated(QWidget*)
{
  if (m_controller)
    m_controller->SetDockWidgetEnabled(true);
}

void CDrawcompareModule::mainFrameDestroyed(QWidget*)
{
  if (m_controller)
    m_controller->SetDockWidgetEnabled(false);
}

void CDrawcompareModule::rxAppWillBeUnloaded(OdRxModule* module)
{
  // The linker announces other modules as well; only this one's own unloading counts. The flags
  // make a second call, from the destructor, harmless.
  if (module != this)
    return;
  if (m_reactors->linkerAdded) {
    odrxDynamicLinker()->removeReactor(&m_reactors->linker);
    m_reactors->linkerAdded = false;
  }
  if (m_reactors->editorAdded) {
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(&m_reactors->editor);
    m_reactors->editorAdded = false;
  }
}
