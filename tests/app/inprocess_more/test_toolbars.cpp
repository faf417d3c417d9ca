// The program's own hosts started as its entry starts them: the main window owns its menu bar,
// the UI manager fills it from the installed customisation's menu items (each entry carrying the
// command it runs) with the application menu after it, and the application menu's Quit ends the program through "^C^C_EXIT " with exit status 0.
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "../app/program/commandline/runningprogram.h"
#include "commands/cvybedituireactor.h"
#include "cvyresources.h"
#include "cvyui.h"
#include "cvyuimenumac.h"
#include "cvyutils.h"
#include "mainwindow/cvymfcuiimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace noru::test::program
{
namespace
{
QStringList titles(const QList<QAction*>& actions)
{
  QStringList texts;
  for (QAction* action : actions)
    texts << action->text();
  return texts;
}
} // namespace

TEST(ProgramMenus, TheFilledMenuBarIsTheWindowsAndItsQuitEndsTheProgram)
{
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));

  // The menu bar is in the window, filled from the installed customisation's menus.
  QMenuBar* bar = program.window->menuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, program.window->GetMenuBar());
  EXPECT_EQ(bar->parentWidget(), program.window.get());
  EXPECT_TRUE(bar->isVisible());
  const QStringList menus = titles(bar->actions());
  EXPECT_TRUE(menus.contains(QStringLiteral("&File"))) << menus.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(menus.contains(QStringLiteral("&Draw"))) << menus.join(QLatin1Char('|')).toStdString();
  QMenu* file = nullptr;
  for (QAction* action : bar->actions())
    if (action->text() == QLatin1String("&File"))
      file = action->menu();
  ASSERT_NE(file, nullptr);
  // A menu is filled as it opens.
  emit file->aboutToShow();
  EXPECT_TRUE(titles(file->actions()).contains(QStringLiteral("E&xit")));
  // Each entry is a menu item of the group with the command it runs.
  QMenu* draw = nullptr;
  for (QAction* action : bar->actions())
    if (action->text() == QLatin1String("&Draw"))
      draw = action->menu();
  ASSERT_NE(draw, nullptr);
  emit draw->aboutToShow();
  EXPECT_EQ(titles(draw->actions()),
            (QStringList{QStringLiteral("&Line"), QStringLiteral("&Circle"), QStringLiteral("&Modeling"), QString(),
                         QStringLiteral("&Hatch..."), QStringLiteral("&Block...")}));
  QStringList ids;
  // A submenu is no item of its own.
  for (QAction* action : draw->actions())
    if (!action->isSeparator() && !action->menu())
      ids << reinterpret_cast<CVyUIItemDefinition*>(static_cast<quintptr>(action->data().toULongLong()))
               ->GetID()
               .toQString();
  EXPECT_EQ(ids, (QStringList{QStringLiteral("ID_LINE"), QStringLiteral("ID_CIRCLE"), QStringLiteral("ID_HATCH"),
                              QStringLiteral("ID_MAKEBLOCK")}));

  // The application menu rides in the same bar, its own entry hidden here.
  CVyUIMenuMac* appMenu = CVyUIMenuMac::instance();
  QAction* quit = appMenu->getAction(CVyUIMenuMac::kQuit);
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(appMenu->getAction(CVyUIMenuMac::kAbout), nullptr);
  ASSERT_NE(appMenu->getAction(CVyUIMenuMac::kPreferences), nullptr);
  auto* shadow = qobject_cast<QMenu*>(quit->parent());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->parent(), bar);
  EXPECT_EQ(titles(shadow->actions()),
            (QStringList{QStringLiteral("Preferences"), QStringLiteral("About"), QStringLiteral("Quit")}));
  EXPECT_TRUE(bar->actions().contains(shadow->menuAction()));
  EXPECT_FALSE(shadow->menuAction()->isVisible());

  // The window's toolbar registry is the one the kernel hands out; the block editor's reactor
  // listens from the SDK's start.
  EXPECT_EQ(program.hub.GetMainFrame()->GetToolBars(), program.window->GetToolBarsImpl());
  EXPECT_NE(CVyBEditUIReactor::Instance(), nullptr);
  // The host of MFC add-in interfaces is handed to the hub and hosts nothing here.
  CVyMFCUIImpl* mfc = program.hub.GetVyMFCUIImpl();
  ASSERT_NE(mfc, nullptr);
  EXPECT_FALSE(mfc->IsInitialized());
  EXPECT_EQ(mfc->GetVyMFCUI(), nullptr);
  EXPECT_FALSE(mfc->PreTranslateMessage(nullptr));

  // Quit: the program's loop ends with status 0.
  QEventLoop loop;
  QTimer::singleShot(0, quit, &QAction::trigger);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, [&loop] { loop.exit(99); });
  bound.start(60000);
  const int status = loop.exec();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(program.hub.IsApplicationExiting());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}
} // namespace noru::test::program
