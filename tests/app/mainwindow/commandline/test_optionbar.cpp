/*
 * Drives the option bar inside a real dock frame and once under a plain parent widget. A keyword
 * source scope supplies the actions; Update asks it again and shows either the buttons or the
 * placeholder. Tests therefore change the keyword list first and call Update afterwards. Dock
 * signals are imitated by calling the bar's handlers directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include "cvyhelp.h"
#include "docking/newcvydockwidgetwin.h"
#include "mainwindow/cvyoptiontoolbar.h"

namespace
{
class OptionBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dock = new NewCVyDockWidgetWin(&frame);
    dock->SetObjectName(CVyString(L"OptionBar"));
    frame.addDockWidget(Qt::TopDockWidgetArea, dock);
    // Created without a parent; setWidget hands it to the dock, which belongs to the frame, so
    // neither is deleted here.
    bar = new CVyOptionToolBar(nullptr);
    bar->SetDockWidget(dock);
    dock->setWidget(bar);
    frame.show();
  }

  QStringList keywords;
  // Reads the list anew on each call and returns false when it is empty. The owner becomes the
  // parent of the actions.
  CVyOptionToolBar::KeywordSourceScope source{[this](QList<QAction*>& actions, QObject* owner) {
    for (const QString& keyword : keywords)
      actions << new QAction(keyword, owner);
    return !keywords.isEmpty();
  }};
  // Declared after the source, so the frame and its bar are destroyed while the source and the
  // keywords still exist.
  QMainWindow frame;
  NewCVyDockWidgetWin* dock = nullptr;
  CVyOptionToolBar* bar = nullptr;
};

TEST_F(OptionBarTest, ShowsOneButtonPerKeywordThenThePlaceholder)
{
  keywords = QStringList{"Close", "Undo", "Width"};
  bar->Update();
  QStringList texts;
  for (QAction* action : bar->GetOptionBar()->actions())
    texts << action->text();
  EXPECT_EQ(texts, keywords);
  EXPECT_TRUE(bar->GetPlaceholder()->isHidden());

  QPointer<QAction> first = bar->GetOptionBar()->actions().value(0);
  keywords.clear();
  bar->Update();
  EXPECT_TRUE(bar->GetOptionBar()->actions().isEmpty());
  // The guarded pointer is null right after Update, so old actions are deleted at once and not
  // merely taken off the bar.
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(bar->GetPlaceholder()->isHidden());
  EXPECT_EQ(bar->GetPlaceholder()->text(), QStringLiteral("No command options available"));
}

TEST_F(OptionBarTest, DockSideTurnsBothBars)
{
  bar->OnLocationChanged(Qt::LeftDockWidgetArea);
  EXPECT_EQ(bar->GetOuterBar()->orientation(), Qt::Vertical);
  EXPECT_EQ(bar->GetOptionBar()->orientation(), Qt::Vertical);
  bar->OnLocationChanged(Qt::BottomDockWidgetArea);
  EXPECT_EQ(bar->GetOuterBar()->orientation(), Qt::Horizontal);
  EXPECT_EQ(bar->GetOptionBar()->orientation(), Qt::Horizontal);
}

TEST_F(OptionBarTest, FloatingFrameStaysLow)
{
  bar->OnTopLevelChanged(true);
  EXPECT_LE(dock->maximumHeight(), 50);
  // Docking again has to lift the height cap, or a bar docked at the side would stay 50 pixels
  // high.
  bar->OnTopLevelChanged(false);
  EXPECT_GT(dock->maximumHeight(), 50);
}

TEST_F(OptionBarTest, HelpButtonAsksForTheOptionsTopic)
{
  CVyHelp* help = GetVyHelp();
  // The help object is shared, so requests from elsewhere would spoil the count of one.
  help->ClearRequests();
  // Relies on the help action being the last one on the outer bar.
  QAction* helpAction = bar->GetOuterBar()->actions().last();
  helpAction->trigger();
  const std::vector<CVyHelpRequest> requests = help->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().topic, 3082);
  EXPECT_FALSE(requests.front().web);
  EXPECT_EQ(requests.front().flags, 16);
  help->ClearRequests();
}

TEST(OptionBarStandalone, HidesItsParentWithoutOptions)
{
  QWidget parent;
  auto* bar = new CVyOptionToolBar(&parent);
  parent.show();
  // No keyword source is set up in this test, so there are no options and the bar hides its
  // parent, having no dock frame.
  bar->Update();
  EXPECT_TRUE(parent.isHidden());
  bar->SetDockWidget(nullptr);
  bar->Update();
  EXPECT_TRUE(parent.isHidden());
}
} // namespace
