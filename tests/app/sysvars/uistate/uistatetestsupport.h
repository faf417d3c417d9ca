#pragma once

#include <memory>

#include "support/sysvars/changetestsupport.h"
#include "cvycustblockutils.h"
#include "customisation/cvyuiimpl.h"
#include "program/cvyprogramvariableshost.h"

class NewCVyDockWidgetWin;
class CVyMainWindowImpl;

namespace noru::test::sysvars
{
// The change tests' hub with a UI manager when the test gives one.
class UIStateHub : public RecordingHub
{
public:
  CVyUI* ui = nullptr;
  CVyUI* GetVyUI() override { return ui; }
};

// The customizable-block service as the block editor leaves it: while the editor is open it
// writes its line through the hub and answers true.
class FakeCustBlockUtils : public CVyCustBlockUtils
{
public:
  bool editorOpen = false;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument* document, const CVyString& name) override;
};

// A shown main window, registered with the application, and the change tests' start-up with a
// hub that may have a UI manager.
class UIStateTest : public ChangeTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A dock frame of the palette name in the main window, shown or hidden.
  NewCVyDockWidgetWin* addPalette(const CVyString& name, bool shown);
  // The variable's value as a read by name gives it.
  short readByName(const wchar_t* name);

  UIStateHub uiHub;
  CVyDatabaseImplPtr drawing;
  std::unique_ptr<CVyMainWindowImpl> window;

private:
  // The variables read the main window and the UI manager as the program lets them.
  CVyProgramVariablesHost m_variablesHost;
  std::unique_ptr<CVyVariablesHostScope> m_variablesScope;
};
} // namespace noru::test::sysvars
