// The runtime menus in the program's own hosts as its entry starts them: a customisation menu
// filled as it opens lists the open drawings, the recent files (local first, the cloud entries
// after a separator, the tenth numbered "1&0 ") and the tool windows by title; choosing a recent
// file opens it, choosing an open drawing makes it active, and the recent-file context menu
// removes at once and opens the entry it was opened on after it has closed, even when the list
// changed meanwhile.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "../app/program/commandline/runningprogram.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "customisation/cvyuimenuactions.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuiruntimemenu.h"
#include "cvyfiledata.h"
#include "cvyresources.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvyrecentfilesimpl.h"

namespace noru::test::program
{
namespace
{
// Each entry's text, "-" for a separator.
QStringList entries(QMenu& menu)
{
  QStringList texts;
  for (QAction* action : menu.actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

CVyRecentFilesImpl* recentFiles()
{
  CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance();
  CVyProfileImpl* fixed = profiles ? profiles->ProfileGetFixed() : nullptr;
  return fixed ? fixed->GetRecentFiles() : nullptr;
}

QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

class RuntimeMenus : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!GetVyResources()) {
      m_resources = std::make_unique<CVyResourcesImpl>(CVyUtils::applicationDirPath());
      SetVyResources(m_resources.get());
    }
    m_program = std::make_unique<RunningProgram>();
    ASSERT_FALSE(m_program->hub.IsApplicationExiting()) << m_program->dialogs.join('\n').toStdString();
    ASSERT_TRUE(processUntil([&] { return m_program->activeDocument() && m_program->activeDocument()->GetVyDatabase(); }));
    ASSERT_NE(recentFiles(), nullptr);
    recentFiles()->Clear();
  }
  void TearDown() override
  {
    m_item.reset();
    m_program.reset();
    if (m_resources)
      SetVyResources(nullptr);
  }
  // A drawing file the program can open, listed as a recent file.
  QString drawing(const QString& name)
  {
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(NORU_SOURCE_DIR "/examples/plan.dxf"), path) ||
                QFileInfo::exists(path))
      << path.toStdString();
    return path;
  }
  // A menu whose children run the given definition ids; "-" is a separator.
  void makeMenu(const QStringList& ids)
  {
    m_item = std::make_unique<CVyUIMenuItemImpl>();
    m_item->SetName(CVyString(L"&Window"));
    for (const QString& id : ids) {
      auto* child = new CVyUIMenuItemImpl();
      if (id == QLatin1String("-")) {
        child->SetToSeparator();
      } else {
        m_definitions.push_back(std::make_unique<CVyUIItemDefinitionImpl>(CVyString(id)));
        child->SetDefinition(m_definitions.back().get());
        child->SetName(CVyString(id));
      }
      m_item->GetChildrenImpl()->Add(child);
    }
  }
  int documentCount() { return m_program->hub.GetVyDocumentManager()->GetDocumentCount(); }

  std::unique_ptr<CVyResourcesImpl> m_resources;
  std::unique_ptr<RunningProgram> m_program;
  std::vector<std::unique_ptr<CVyUIItemDefinitionImpl>> m_definitions;
  std::unique_ptr<CVyUIMenuItemImpl> m_item;
  QTemporaryDir m_dir;
};
} // namespace

TEST_F(RuntimeMenus, AMenuShowsTheDrawingsRecentFilesAndToolWindowsOfTheMomentItOpens)
{
  QStringList locals;
  for (int n = 1; n <= 9; ++n) {
    locals.prepend(drawing(QStringLiteral("r%1.dxf").arg(n)));
    recentFiles()->Add(CVyString(locals.first()));
  }
  // A cloud entry, newest of all, is listed last and without the cloud's identifier.
  recentFiles()->Add(CVyString(CVyRecentFilesImpl::CloudIdPrefix().toQString() + QStringLiteral("id42/site.dxf")));
  makeMenu({QStringLiteral("menu_MOD"), QStringLiteral("menu_MRU"), QStringLiteral("-"), QStringLiteral("menu_MTW")});
  CVyMenuImpl menu(m_item.get(), m_program->window.get());
  emit menu.aboutToShow();

  QStringList expected{QStringLiteral("-"), QStringLiteral("&1 ") + pathOf(m_program->activeDocument()),
                       QStringLiteral("-"), QStringLiteral("-")};
  for (int n = 0; n < locals.size(); ++n)
    expected << QStringLiteral("&%1 ").arg(n + 1) + locals[n];
  expected << QStringLiteral("-") << QStringLiteral("1&0 site.dxf") << QStringLiteral("-") << QStringLiteral("-");
  QStringList tools;
  for (CVyDockWidgetImpl* dock : m_program->window->GetDockWidgetList())
    if (dock && dock->GetToggleViewAction())
      tools << dock->GetToggleViewAction()->text();
  std::sort(tools.begin(), tools.end());
  expected << tools;
  const QStringList shown = entries(menu);
  EXPECT_EQ(shown, expected) << shown.join('|').toStdString();
  // The active drawing is checked; a local and a cloud recent file each carry their mark.
  EXPECT_TRUE(menu.actions().at(1)->isChecked());
  for (int at : {4, 14})
    EXPECT_FALSE(menu.actions().at(at)->icon().pixmap(16).isNull()) << menu.actions().at(at)->text().toStdString();

  // The next showing follows the list as it is then.
  recentFiles()->Remove(CVyString(locals.first()));
  emit menu.aboutToShow();
  EXPECT_EQ(entries(menu).at(4), QStringLiteral("&1 ") + locals.at(1)) << entries(menu).join('|').toStdString();
}

TEST_F(RuntimeMenus, ChoosingARecentFileOpensItAndChoosingTheFirstDrawingMakesItActiveAgain)
{
  CVyDocument* first = m_program->activeDocument();
  const QString path = drawing(QStringLiteral("plan.dxf"));
  recentFiles()->Add(CVyString(path));
  makeMenu({QStringLiteral("menu_MRU"), QStringLiteral("menu_MOD")});
  CVyMenuImpl menu(m_item.get(), m_program->window.get());
  emit menu.aboutToShow();
  QAction* recent = nullptr;
  for (QAction* action : menu.actions())
    if (action->text() == QStringLiteral("&1 ") + path && qobject_cast<CVyRecentFileOpenAction*>(action))
      recent = action;
  ASSERT_NE(recent, nullptr) << entries(menu).join('|').toStdString();
  const int before = documentCount();
  recent->trigger();
  ASSERT_TRUE(processUntil([&] { return documentCount() == before + 1 && pathOf(m_program->activeDocument()) == path; }))
    << m_program->dialogs.join('\n').toStdString();

  // The open drawings' run: "&1 " for the first, and choosing it activates it.
  emit menu.aboutToShow();
  QAction* back = nullptr;
  for (QAction* action : menu.actions())
    if (action->text() == QStringLiteral("&1 ") + pathOf(first) && qobject_cast<CVyOpenedDocumentAction*>(action))
      back = action;
  ASSERT_NE(back, nullptr) << entries(menu).join('|').toStdString();
  back->trigger();
  EXPECT_TRUE(processUntil([&] { return m_program->activeDocument() == first; }));
  EXPECT_TRUE(m_program->dialogs.isEmpty()) << m_program->dialogs.join('\n').toStdString();
}

TEST_F(RuntimeMenus, TheContextMenuRemovesAtOnceAndOpensItsOwnEntryAfterItCloses)
{
  const QString a = drawing(QStringLiteral("a.dxf")), b = drawing(QStringLiteral("b.dxf")),
                c = drawing(QStringLiteral("c.dxf"));
  for (const QString& path : {a, b, c})
    recentFiles()->Add(CVyString(path));
  // The list is c, b, a. Removing takes effect before the call returns.
  {
    CVyRecentFileContextMenu menu(m_program->window.get(), 1, CVyString(b));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(entries(menu), (QStringList{"&Open", "&Remove from list", "-", "&Remove all"}));
    actions.at(1)->trigger();
    const std::vector<CVyString> left = recentFiles()->GetFileNames();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].toQString(), c);
    EXPECT_EQ(left[1].toQString(), a);
  }
  // Open on "a" (now at index 1), then "c" is removed before the open runs: "a" opens, the
  // entry the user chose, not whatever moved to its place.
  const int before = documentCount();
  {
    CVyRecentFileContextMenu menu(m_program->window.get(), 1, CVyString(a));
    menu.actions().at(0)->trigger();
    EXPECT_EQ(documentCount(), before) << "the open waits for the menu to close";
    recentFiles()->Remove(CVyString(c));
  }
  ASSERT_TRUE(processUntil([&] { return documentCount() == before + 1; }))
    << m_program->dialogs.join('\n').toStdString();
  EXPECT_EQ(pathOf(m_program->activeDocument()), a);

  // An entry removed before its queued open runs opens nothing.
  recentFiles()->Add(CVyString(b));
  {
    CVyRecentFileContextMenu menu(m_program->window.get(), 0, CVyString(b));
    menu.actions().at(0)->trigger();
    recentFiles()->Remove(CVyString(b));
  }
  QCoreApplication::processEvents();
  QTest::qWait(300);
  EXPECT_EQ(documentCount(), before + 1);

  CVyRecentFileContextMenu menu(m_program->window.get(), 0, CVyString(a));
  menu.actions().at(3)->trigger();
  EXPECT_TRUE(recentFiles()->GetFileNames().empty());
}
} // namespace noru::test::program

namespace noru::test::program
{
TEST_F(RuntimeMenus, ContextMenusOfferTheLastTenDifferentInputsAndPalettesAreFoundInAnyCase)
{
  CVySystemServices* hub = &m_program->hub;
  for (int n = 1; n <= 12; ++n)
    hub->SendStringToExecute(CVyString(QStringLiteral("(+ 1 %1)\n").arg(n)));
  hub->SendStringToExecute(CVyString(L"(+ 1 11)\n"));
  QTest::qWait(200);
  QMenu menu;
  CVyUIMenuItemImpl::AddRecentInput(QStringLiteral("Recent Input"), &menu);
  ASSERT_EQ(menu.actions().size(), 1);
  QMenu* inputs = menu.actions().first()->menu();
  ASSERT_NE(inputs, nullptr);
  EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Recent Input"));
  QStringList expected{QStringLiteral("(+ 1 11)"), QStringLiteral("(+ 1 12)")};
  for (int n = 10; n >= 4; --n)
    expected << QStringLiteral("(+ 1 %1)").arg(n);
  EXPECT_EQ(entries(*inputs), expected);
  for (QAction* action : inputs->actions())
    EXPECT_NE(qobject_cast<CVyRecentInputAction*>(action), nullptr);

  // A palette's dock is found by its name in any letter case; choosing the entry shows or
  // hides it.
  CVyDockWidgetImpl* dock = nullptr;
  for (CVyDockWidgetImpl* candidate : m_program->window->GetDockWidgetList())
    if (candidate && candidate->GetVyWidget() && !candidate->GetObjectName().isEmpty())
      dock = candidate;
  ASSERT_NE(dock, nullptr);
  const CVyString upper(dock->GetObjectName().toQString().toUpper());
  CVyPaletteAction palette(upper, CVyString(L"Palette"), CVyString(L"Shows the palette"));
  EXPECT_TRUE(palette.isCheckable());
  const bool shown = dock->GetVyWidget()->isVisible();
  EXPECT_EQ(palette.isChecked(), shown);
  palette.trigger();
  EXPECT_EQ(dock->GetVyWidget()->isVisible(), !shown);
  // A palette the window does not hold: unchecked, and choosing it changes no dock.
  CVyPaletteAction missing(CVyString(L"No Such Palette"), CVyString(L"Missing"), CVyString());
  EXPECT_FALSE(missing.isChecked());
  missing.trigger();
  EXPECT_EQ(dock->GetVyWidget()->isVisible(), !shown);
}
} // namespace noru::test::program

namespace noru::test::program
{
TEST_F(RuntimeMenus, TheRepeatEntryNamesTheLastCommandAndTheToolbarEntryIsInertWithADrawingOpen)
{
  makeMenu({QStringLiteral("ID_REPEAT"), QStringLiteral("ID_TOOLBAR")});
  m_program->hub.SendStringToExecute(CVyString(L"LINE\n0,0\n5,5\n\n"));
  ASSERT_TRUE(processUntil([&] { return !m_program->commandsHost.IsPending(m_program->activeDocument()); }));
  CVyMenuImpl menu(m_item.get(), m_program->window.get());
  emit menu.aboutToShow();
  ASSERT_EQ(menu.actions().size(), 2) << entries(menu).join('|').toStdString();
  EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Repeat LINE"));
  EXPECT_EQ(m_definitions.at(0)->GetCommand(), CVyString(L"LINE"));

  // While a drawing is open the no-drawing toolbars are not this entry's to switch.
  QAction* toolbars = menu.actions().at(1);
  ASSERT_NE(qobject_cast<CVyToolbarAction*>(toolbars), nullptr);
  EXPECT_TRUE(toolbars->isCheckable());
  EXPECT_FALSE(toolbars->isChecked());
  EXPECT_EQ(toolbars->text(), QStringLiteral("ID_TOOLBAR"));
}
} // namespace noru::test::program
