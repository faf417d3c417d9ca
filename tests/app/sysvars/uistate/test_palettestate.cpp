#include <QCoreApplication>

#include "OdError.h"
#include "startup/cvyapplication.h"
#include "mainwindow/cvycommandwindow.h"
#include "docking/newcvydockwidgetwin.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "customisation/cvyuiimpl.h"
#include "uistatetestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
struct PaletteCase
{
  const wchar_t* variable;
  const wchar_t* paletteName; // in another letter case than the variable looks for
};

const PaletteCase kPalettes[] = {
  {L"OPMSTATE", L"propertywindow"},
  {L"CLOUDSTORAGESTATE", L"Cloud Storage"},
  {L"COMMENTSPALETTESTATE", L"CloudCommenting"},
  {L"DRAWINGCOMPARESTATE", L"DRAWINGCOMPARE"},
  {L"ADCSTATE", L"design resources"},
  {L"DRSTATE", L"drawingRecoveryManager"},
  {L"LAYERMANAGERSTATE", L"layermanager"},
  {L"SSMSTATE", L"SHEET SET MANAGER"},
};

const wchar_t* const kWindowStates[] = {
  L"OPMSTATE", L"CLOUDSTORAGESTATE", L"COMMENTSPALETTESTATE", L"DRAWINGCOMPARESTATE",
  L"ADCSTATE", L"DRSTATE",           L"LAYERMANAGERSTATE",    L"SSMSTATE",
  L"CLISTATE", L"CLEANSCREENSTATE"};
} // namespace

// Each palette state follows the visibility of the frame of its name, letter case ignored; a
// shown frame of another name does not count.
TEST_F(UIStateTest, PaletteStatesFollowTheirFrame)
{
  for (const PaletteCase& palette : kPalettes) {
    SCOPED_TRACE(CVyString(palette.variable).ansi_str());
    EXPECT_EQ(readByName(palette.variable), 0);
    auto* frame = addPalette(palette.paletteName, true);
    EXPECT_EQ(readByName(palette.variable), 1);
    frame->hide();
    EXPECT_EQ(readByName(palette.variable), 0);
    frame->show();
    EXPECT_EQ(readByName(palette.variable), 1);
    delete frame;
    addPalette(L"SomeOtherPalette", true);
    EXPECT_EQ(readByName(palette.variable), 0);
  }
  // The properties palette through the host services' own getter as well.
  addPalette(L"PropertyWindow", true);
  EXPECT_EQ(host->getOPMSTATE(), 1);
}

TEST_F(UIStateTest, WithoutMainWindowEveryWindowStateIsZero)
{
  for (const PaletteCase& palette : kPalettes)
    addPalette(palette.paletteName, true);
  CVyUIImpl ui;
  uiHub.ui = &ui;
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 1); // remembers the palette
  EXPECT_EQ(readByName(L"CLISTATE"), 1);

  GetApp()->SetMainFrameImpl(nullptr);
  for (const wchar_t* variable : kWindowStates)
    EXPECT_EQ(readByName(variable), 0) << CVyString(variable).ansi_str();

  // With the window back the remembered palette is looked up again.
  GetApp()->SetMainFrameImpl(window.get());
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 1);
  EXPECT_EQ(readByName(L"OPMSTATE"), 1);
  uiHub.ui = nullptr;
}

TEST_F(UIStateTest, DestroyedMainWindowLeavesTheApplication)
{
  addPalette(L"LayerManager", true);
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 1);
  window.reset();
  EXPECT_EQ(GetApp()->GetMainFrameImpl(), nullptr);
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 0);
  EXPECT_EQ(readByName(L"CLISTATE"), 0);
}

// A hidden frame of the name does not end the search.
TEST_F(UIStateTest, AShownFrameAfterAHiddenOneOfTheSameNameCounts)
{
  addPalette(L"Sheet Set Manager", false);
  EXPECT_EQ(readByName(L"SSMSTATE"), 0);
  addPalette(L"Sheet Set Manager", true);
  EXPECT_EQ(readByName(L"SSMSTATE"), 1);
}

TEST_F(UIStateTest, LayerManagerStateSurvivesThePaletteBeingMadeAgain)
{
  auto* first = addPalette(L"LayerManager", true);
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 1);
  // The first palette found is the one that counts, while it lives.
  first->hide();
  auto* twin = addPalette(L"LayerManager", true);
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 0);
  delete twin;

  delete first;
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 0);
  auto* again = addPalette(L"LAYERMANAGER", false);
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 0);
  again->show();
  EXPECT_EQ(readByName(L"LAYERMANAGERSTATE"), 1);
}

TEST_F(UIStateTest, CommandWindowState)
{
  CVyCommandWindow* commandWindow = window->GetCommandWindow();
  ASSERT_NE(commandWindow, nullptr);
  CVyDockWidgetImpl* frame = window->GetDockWidget(commandWindow->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetObjectName(), CVyString(L"commandwindow"));
  EXPECT_EQ(readByName(L"CLISTATE"), 1);
  frame->GetVyWidget()->hide();
  EXPECT_EQ(readByName(L"CLISTATE"), 0);
  frame->GetVyWidget()->show();
  window->hide();
  EXPECT_EQ(readByName(L"CLISTATE"), 0);
}

TEST_F(UIStateTest, CleanScreenState)
{
  // No UI manager: no clean screen.
  EXPECT_EQ(readByName(L"CLEANSCREENSTATE"), 0);

  CVyUIImpl ui;
  uiHub.ui = &ui;
  auto* palette = addPalette(L"PropertyWindow", true);
  EXPECT_EQ(readByName(L"CLEANSCREENSTATE"), 0);
  ui.SetCleanScreenState(true);
  EXPECT_EQ(readByName(L"CLEANSCREENSTATE"), 1);
  EXPECT_EQ(host->getCLEANSCREENSTATE(), 1);
  EXPECT_FALSE(palette->isVisible());
  EXPECT_EQ(readByName(L"CLISTATE"), 1); // the command window stays
  EXPECT_TRUE(window->isFullScreen());

  ui.SetCleanScreenState(false);
  EXPECT_EQ(readByName(L"CLEANSCREENSTATE"), 0);
  EXPECT_FALSE(window->isFullScreen());

  // Without a main window there is nothing to make clean.
  GetApp()->SetMainFrameImpl(nullptr);
  ui.SetCleanScreenState(true);
  EXPECT_EQ(readByName(L"CLEANSCREENSTATE"), 0);
  uiHub.ui = nullptr;
}

// Commands and scripts read these by name but cannot set them.
TEST_F(UIStateTest, WindowStatesAreReadOnlyByName)
{
  if (drawing.isNull())
    drawing = newDrawing();
  OdResBufPtr one = OdResBuf::newRb(OdResBuf::kRtInt16);
  one->setInt16(1);
  for (const wchar_t* variable : kWindowStates) {
    EXPECT_THROW(drawing->setSysVar(variable, one), OdError) << CVyString(variable).ansi_str();
    EXPECT_EQ(readByName(variable), variable == CVyString(L"CLISTATE") ? 1 : 0)
      << CVyString(variable).ansi_str();
  }
}
