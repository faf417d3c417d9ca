// The free-standing dock frame of top-level mode: it waits for the main window's start-up, tells
// only real visibility changes, saves its window geometry and honours force visible at restart.
#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "docking/cvydockwidgetmac.h"
#include "fakesystemservices.h"

namespace noru::test::docking
{
namespace
{
class StartingWindow : public QMainWindow, public CVyDockingMainWindow
{
public:
  bool initialized = false;
  bool GetInitialized() const override { return initialized; }
  bool IsSeparatorMoving() const override { return false; }
};

TEST(MacDockFrame, WaitsForTheMainWindowAndTellsRealChangesOnly)
{
  StartingWindow window;
  window.show();
  auto* frame = new CVyDockWidgetMac(&window, Qt::Tool);
  frame->SetObjectName(CVyString(L"LayerManager"));
  frame->SetInternalWidget(new QWidget);
  QSignalSpy visibility(frame, &CVyDockWidgetMac::visibilityChanged);

  frame->setVisible(true);
  EXPECT_FALSE(frame->isVisible()) << "not before the main window is initialised";
  EXPECT_EQ(visibility.count(), 0);

  window.initialized = true;
  frame->setVisible(true);
  EXPECT_TRUE(frame->isVisible());
  frame->setVisible(true);
  ASSERT_EQ(visibility.count(), 1) << "the same visibility again tells nothing";
  EXPECT_TRUE(visibility.at(0).at(0).toBool());
  EXPECT_FALSE(frame->testAttribute(Qt::WA_QuitOnClose));

  frame->move(40, 50);
  frame->resize(320, 240);
  const DockWidgetData saved = frame->SaveState();
  EXPECT_TRUE(saved.visible);
  EXPECT_EQ(QSize(saved.width, saved.height), QSize(320, 240));
  EXPECT_EQ(saved.tabIndex, -1);
  EXPECT_FALSE(saved.floating);
  EXPECT_EQ(saved.dockArea, 0);

  // A hidden record shows the frame anyway when it must be visible at restart.
  frame->hide();
  DockWidgetData hidden = saved;
  hidden.visible = false;
  frame->SetForceVisibleRestart(true);
  frame->RestoreState(hidden);
  EXPECT_TRUE(frame->isVisible());

  // The toggle action names the frame and follows its visibility; unchecking closes it.
  frame->setWindowTitle(QStringLiteral("Layers"));
  QAction* toggle = frame->GetToggleViewAction();
  EXPECT_EQ(toggle->text(), QStringLiteral("Layers"));
  EXPECT_TRUE(toggle->isChecked());
  toggle->trigger();
  EXPECT_FALSE(frame->isVisible());
  toggle->trigger();
  EXPECT_TRUE(frame->isVisible());
}

TEST(MacDockFrame, DefaultRecordAndNames)
{
  const DockWidgetData record;
  EXPECT_EQ(record.tabIndex, -1);
  EXPECT_EQ(record, DockWidgetData{});
  DockWidgetData changed;
  changed.autoHide = true;
  EXPECT_NE(changed, record);

  QMainWindow window;
  CVyDockWidgetMac frame(&window);
  frame.SetObjectName(CVyString(L"CommandWindow"));
  EXPECT_EQ(frame.GetObjectName(), CVyString(L"commandwindow"));
  EXPECT_EQ(frame.objectName(), QStringLiteral("CommandWindow"));
  EXPECT_EQ(CVyDockWidgetImpl::FromWidget(&frame), &frame);
  EXPECT_EQ(CVyDockWidgetImpl::FromWidget(&window), nullptr);
}
} // namespace
} // namespace noru::test::docking
