#include "uistatetestsupport.h"

#include "cvyaccessors.h"
#include "startup/cvyapplication.h"
#include "docking/newcvydockwidgetwin.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "cvysystemservices.h"

namespace noru::test::sysvars
{
bool FakeCustBlockUtils::AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument* document,
                                                                       const CVyString& name)
{
  if (!editorOpen)
    return false;
  GetVySystemServices()->WriteLine(L"Cannot change \"" + name + L"\" while block editor is active", document,
                                   false);
  return true;
}

void UIStateTest::SetUp()
{
  ChangeTest::SetUp();
  uiHub.host = host.get();
  SetVySystemServices(&uiHub);
  m_variablesScope = std::make_unique<CVyVariablesHostScope>(m_variablesHost);
  ASSERT_NE(GetApp(), nullptr);
  window = std::make_unique<CVyMainWindowImpl>();
  GetApp()->SetMainFrameImpl(window.get());
  window->show();
  // A first run shows the window's own palettes; each case shows the frames it reads.
  window->ShowPropertiesWindow(false);
  window->ShowMatrixToolbarWindow(false);
}

void UIStateTest::TearDown()
{
  window.reset();
  m_variablesScope.reset();
  drawing.release();
  ChangeTest::TearDown();
}

NewCVyDockWidgetWin* UIStateTest::addPalette(const CVyString& name, bool shown)
{
  auto* frame = new NewCVyDockWidgetWin(window.get());
  frame->SetObjectName(name);
  window->addDockWidget(Qt::LeftDockWidgetArea, frame);
  frame->setVisible(shown);
  return frame;
}

short UIStateTest::readByName(const wchar_t* name)
{
  if (drawing.isNull())
    drawing = newDrawing();
  OdResBufPtr value = drawing->getSysVar(name);
  return value.isNull() ? short(-1) : value->getInt16();
}
} // namespace noru::test::sysvars
