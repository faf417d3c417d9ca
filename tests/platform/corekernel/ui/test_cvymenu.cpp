#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "cvymenu.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/scriptedanswerstest.h"

using MenuTest = noru::test::ScriptedAnswersTest;

TEST_F(MenuTest, StyleClassIsTheDynamicProperty)
{
  CVyMenu menu(QStringLiteral("Tabs"));
  menu.setStyleClass(QStringLiteral("customQMenuIcon"));
  EXPECT_EQ(menu.property("styleclass").toString(), QStringLiteral("customQMenuIcon"));
  EXPECT_EQ(menu.styleClass(), QStringLiteral("customQMenuIcon"));
  EXPECT_EQ(menu.title(), QStringLiteral("Tabs"));
}

TEST_F(MenuTest, ScriptedAnswerPicksAndTriggersTheEntry)
{
  CVyMenu menu;
  QAction* save = menu.addAction(QStringLiteral("&Save"));
  QAction* close = menu.addAction(QStringLiteral("Close"));
  QSignalSpy saveSpy(save, &QAction::triggered);
  QSignalSpy menuSpy(&menu, &QMenu::triggered);
  QSignalSpy hideSpy(&menu, &QMenu::aboutToHide);

  CVyScriptedAnswers::PushResult(QStringLiteral("CVyMenu"), 1, QStringLiteral("Save"));
  EXPECT_EQ(menu.exec(QPoint(10, 10)), save);
  EXPECT_EQ(saveSpy.count(), 1);
  ASSERT_EQ(menuSpy.count(), 1);
  EXPECT_EQ(menuSpy.at(0).at(0).value<QAction*>(), save);
  EXPECT_EQ(hideSpy.count(), 1); // menus that delete themselves on hide still do
  Q_UNUSED(close);
}

TEST_F(MenuTest, EntriesAreFoundInSubmenusButNotWhenDisabled)
{
  CVyMenu menu;
  QMenu* sub = menu.addMenu(QStringLiteral("More"));
  QAction* deep = sub->addAction(QStringLiteral("Make Last Tab"));
  QAction* off = menu.addAction(QStringLiteral("Close Other Drawings"));
  off->setEnabled(false);
  off->setObjectName(QStringLiteral("closeOthers"));

  EXPECT_EQ(menu.findAction(QStringLiteral("Make Last Tab")), deep);
  EXPECT_EQ(menu.findAction(QStringLiteral("Close Other Drawings")), nullptr);
  EXPECT_EQ(menu.findAction(QStringLiteral("closeOthers")), nullptr);

  CVyScriptedAnswers::PushResult(QStringLiteral("CVyMenu"), 1, QStringLiteral("Close Other Drawings"));
  EXPECT_EQ(menu.exec(QPoint()), nullptr);
}

TEST_F(MenuTest, WithTheInterfaceOffNothingIsPickedAndTheQuestionIsNoted)
{
  CVyTestUtils::SetGUIEnabled(false);
  CVyMenu menu;
  menu.addAction(QStringLiteral("Open..."));
  EXPECT_EQ(menu.exec(QPoint(5, 5)), nullptr);
  ASSERT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().first().contains(QStringLiteral("CVyMenu")));
}

TEST_F(MenuTest, PopupStaysOnTheScreen)
{
  CVyMenu menu;
  for (int i = 0; i < 5; ++i)
    menu.addAction(QStringLiteral("Entry %1").arg(i));
  menu.popupAt(QPoint(100000, 100000)); // no screen there: shown where asked
  menu.hide();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  menu.popupAt(area.bottomRight());
  EXPECT_TRUE(menu.isVisible());
  EXPECT_LE(menu.geometry().right(), area.right());
  EXPECT_LE(menu.geometry().bottom(), area.bottom());
  menu.hide();
}
