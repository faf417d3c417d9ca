// The application menu in the main window's menu bar: Preferences, About and Quit, each sending
// its fixed macro; Quit cancels a running command first.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "support/mainwindow/mainwindowtestsupport.h"
#include "cvyuimenumac.h"
#include "mainwindow/cvymenubarimpl.h"

using namespace noru::test;
using namespace noru::test::mainwindow;

namespace
{
// Keeps each text sent to it, in order, and answers with a null result, so a triggered macro can
// be read back without any command being run.
class TextHub : public MainWindowHub
{
public:
  QStringList texts;
  OdResBufPtr SendStringToExecute(const CVyString& text, const CVyExpressionParserData*) override
  {
    texts << text.toQString();
    return OdResBufPtr();
  }
};
} // namespace

TEST_F(MainWindowTest, TheApplicationMenuHoldsPreferencesAboutAndQuitAndSendsTheirMacros)
{
  QMenuBar* bar = window->menuBar();
  ASSERT_NE(qobject_cast<CVyMenuBarImpl*>(bar), nullptr);
  EXPECT_EQ(bar, window->GetMenuBar());
  EXPECT_EQ(bar->parentWidget(), window.get());

  CVyUIMenuMac* appMenu = CVyUIMenuMac::instance();
  appMenu->installMenuShadow(bar);
  // This second call passes no menu bar. The count of one further down shows that the shadow menu
  // still stands in the bar once, whatever this call does.
  appMenu->installMenuShadow(nullptr);
  QAction* quit = appMenu->getAction(CVyUIMenuMac::kQuit);
  QAction* about = appMenu->getAction(CVyUIMenuMac::kAbout);
  QAction* preferences = appMenu->getAction(CVyUIMenuMac::kPreferences);
  ASSERT_TRUE(quit && about && preferences);
  EXPECT_EQ(appMenu->getAction(3), nullptr);
  EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
  EXPECT_EQ(about->menuRole(), QAction::AboutRole);
  EXPECT_EQ(preferences->menuRole(), QAction::PreferencesRole);
  auto* shadow = qobject_cast<QMenu*>(quit->parent());
  ASSERT_NE(shadow, nullptr);
  // The actions are children of the shadow menu, which is how the test reaches it. This list
  // checks the order in the menu; the triggers below run in another order.
  EXPECT_EQ(shadow->actions(), (QList<QAction*>{preferences, about, quit}));
  EXPECT_EQ(bar->actions().count(shadow->menuAction()), 1);

  TextHub texts;
  // Declared after the hub, so it is destroyed first and the hub outlives it.
  SystemServicesScope scope(&texts);
  quit->trigger();
  about->trigger();
  preferences->trigger();
  EXPECT_EQ(texts.texts, (QStringList{QStringLiteral("^C^C_EXIT "), QStringLiteral("'_ABOUT "),
                                      QStringLiteral("^C^C_OPTIONS ")}));

  // Blocked while the interface is disabled.
  appMenu->setBlockAppleMenuActions(true);
  // The negated "or" fails as soon as one of the three actions is still enabled.
  EXPECT_FALSE(quit->isEnabled() || about->isEnabled() || preferences->isEnabled());
  appMenu->setBlockAppleMenuActions(false);
  EXPECT_TRUE(quit->isEnabled() && about->isEnabled() && preferences->isEnabled());
}
