// Kit panels in the main window: a kit view docks through the widget overload and comes back
// wrapped in a kit dock view; null and widget-less views; removal through the kit dock view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPointer>

#include <memory>

#include "fakesystemservices.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuiobject.h"

namespace noru::test::mainwindow
{
namespace
{
class PanelHub : public FakeSystemServices
{
public:
  PanelHub() { hostServices = nullptr; }
};

CVyUIDockWidget* AddPanel(CVyMainFrame& frame, CVyUIBaseView* view, const wchar_t* name)
{
  return frame.AddDockableWidget(view, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas, CVyString(L"Panel"),
                                 CVyString(name), -1, -1, -1, -1, -1, -1, true, false, false, CVyString());
}

// A kit object with no widget behind it.
class BareView : public VyUIKit::CVyUIBaseView
{
};
} // namespace

class KitPanelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hubScope = std::make_unique<SystemServicesScope>(&hub);
    window = std::make_unique<CVyMainWindowImpl>();
  }
  void TearDown() override
  {
    window.reset();
    hubScope.reset();
  }

  PanelHub hub;
  std::unique_ptr<SystemServicesScope> hubScope;
  std::unique_ptr<CVyMainWindowImpl> window;
};

TEST_F(KitPanelTest, KitViewDocksIntoTheMainWindow)
{
  auto* label = new VyUIKit::CVyUILabel;
  label->setText("sheets");
  std::unique_ptr<CVyUIDockWidget> dock(AddPanel(*window, label, L"SheetGroups"));
  ASSERT_NE(dock, nullptr);
  auto* frame = qobject_cast<QDockWidget*>(dock->getHandle());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->widget(), label->getHandle());
  EXPECT_EQ(frame->parentWidget(), window.get());
  EXPECT_EQ(window->dockWidgetArea(frame), Qt::LeftDockWidgetArea);
  dock->raise();

  EXPECT_TRUE(window->RemoveDockableWidget(dock.get()));
  EXPECT_EQ(dock->getHandle(), frame) << "the kit dock view is left as it was";
  // The caller still owns the kit view; its widget went with the frame's content.
  frame->setWidget(nullptr);
  delete label;
}

// The module deletes its kit dock view while the panel is docked: the main window's frame and
// the panel's content stay, and the frame can still be removed.
TEST_F(KitPanelTest, DeletingTheKitDockViewLeavesTheFrameAndItsContent)
{
  auto label = std::make_unique<VyUIKit::CVyUILabel>();
  auto* dock = AddPanel(*window, label.get(), L"SheetGroups");
  ASSERT_NE(dock, nullptr);
  QPointer<QDockWidget> frame = qobject_cast<QDockWidget*>(dock->getHandle());
  QPointer<QWidget> content = qobject_cast<QWidget*>(label->getHandle());
  ASSERT_TRUE(frame && content);
  delete dock;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(frame) << "the main window's dock frame was deleted";
  ASSERT_TRUE(content) << "the panel's content was deleted";
  EXPECT_EQ(frame->widget(), content.data());
  EXPECT_EQ(window->dockWidgetArea(frame), Qt::LeftDockWidgetArea);
  EXPECT_TRUE(window->RemoveDockableWidget(static_cast<QWidget*>(frame.data())));
  if (frame)
    frame->setWidget(nullptr);
}

TEST_F(KitPanelTest, NullViewGivesNullAndViewWithoutWidgetGivesEmptyHandle)
{
  EXPECT_EQ(AddPanel(*window, nullptr, L"Nothing"), nullptr);
  const auto before = window->GetDockWidgetList().size();
  BareView bare;
  std::unique_ptr<CVyUIDockWidget> dock(AddPanel(*window, &bare, L"UnknownPanelName"));
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->getHandle(), nullptr);
  EXPECT_EQ(window->GetDockWidgetList().size(), before);
  EXPECT_FALSE(window->RemoveDockableWidget(dock.get()));
  CVyUIDockWidget* none = nullptr;
  EXPECT_FALSE(window->RemoveDockableWidget(none));
  dock->raise(); // no Qt dock: nothing happens
}

TEST_F(KitPanelTest, RemovingSomethingThatIsNoDockFrameFails)
{
  QLabel plain;
  CVyUIDockWidget dock;
  dock.setHandle(&plain);
  EXPECT_FALSE(window->RemoveDockableWidget(&dock));
  dock.setHandle(nullptr);
}
} // namespace noru::test::mainwindow
