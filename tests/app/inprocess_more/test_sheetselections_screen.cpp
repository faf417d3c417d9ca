// Drawing sheet selections on an X server (label gl), in the program's own hosts as its entry
// starts them, with xdotool's real clicks and keys. Two sheets selected and "Save Drawing Sheet
// Selection..." of the sheet list menu: the dialog proposes "New Drawing Sheet Selection (1)" for
// two drawing sheets and OK writes it into the ".dst" (read back). A second start of the hosts over
// the same files: with the sheet list collapsed, the selection chosen from the "Drawing Sheet
// Selections" tool button's menu selects the two sheets again and expands their subset, and only
// theirs.
#include "Sheetgroups/Palette/CVyDlgDrawingSheetSelections.h"
#include "sheetlistscreen.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace
{
class SheetSelectionsScreenTest : public SheetListScreenBase
{
protected:
  // makeFiles' set, with the subset Extra { Nested } after Plans.
  void makeMoreFiles()
  {
    makeFiles();
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->openDatabase(od(m_dst));
    db->getSheetSet()->createSubset(L"Extra", L"")->createSubset(L"Nested", L"");
    db->save();
    manager->closeAll();
  }

  // "name: member, member" of each selection set of the saved file.
  QStringList selectionsIn() const
  {
    QStringList out;
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    try {
      dst::OdSmDatabasePtr db = manager->openDatabase(od(m_dst));
      auto sets = db->getSheetSet()->getSheetSelSets()->getEnumerator();
      for (dst::OdSmSheetSelSetPtr set = sets.next(); !set.isNull(); set = sets.next()) {
        QStringList members;
        auto it = set->getEnumerator();
        for (dst::OdSmComponentPtr c = it.next(); !c.isNull(); c = it.next())
          members << qs(c->getName());
        out << qs(set->getName()) + ": " + members.join(", ");
      }
    } catch (const OdError&) {
      out << "unreadable";
    }
    manager->closeAll();
    return out;
  }

  static QStringList expandedIn(QTreeView* tree)
  {
    QStringList out;
    for (const char* name : {"Set", "Plans", "Extra"})
      if (tree->isExpanded(row(tree, QString::fromLatin1(name))))
        out << QString::fromLatin1(name);
    return out;
  }
  static QStringList selectedIn(QTreeView* tree)
  {
    QStringList out;
    for (const char* name :
         {"Set", "Plans", "A-01 - Plan", "A-02 - Section", "M-01 - Missing", "Extra", "Nested"})
      if (tree->selectionModel()->isSelected(row(tree, QString::fromLatin1(name))))
        out << QString::fromLatin1(name);
    return out;
  }
};

TEST_F(SheetSelectionsScreenTest, ASavedSelectionIsAppliedAgainInASecondRun)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    program.window->setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    makeMoreFiles();
    CVySheetGroupPalettePanel* palette = openInPalette(program);
    ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
    QTreeView* tree = palette->sheetListView();

    program.dialogs.clear();
    program.dialogWatch.stop();
    Script script;
    CVyDlgNewDrawingSheetSelection* dialog = nullptr;
    QString proposed, count;
    script.step(
      "menu", [] { return true; },
      [&] {
        QTimer::singleShot(0, [&] {
          rightClick(tree, {"A-01 - Plan", "A-02 - Section"}, "Save Drawing Sheet Selection...");
        });
      });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgNewDrawingSheetSelection>()) != nullptr; },
      [&] {
        proposed = dialog->nameEdit()->text();
        count = dialog->countLabel()->text();
        click(dialog->okButton());
      });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
    EXPECT_EQ(proposed, "New Drawing Sheet Selection (1)");
    EXPECT_EQ(count, "Drawing sheets selected: 2");
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
    EXPECT_EQ(selectionsIn(), QStringList{"New Drawing Sheet Selection (1): Plan, Section"});
  }

  // A new start of the hosts over the same files.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  program.window->setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();

  // Plans collapsed with its own menu row (the rows are shown expanded first); Extra stays
  // open and Nested is selected.
  rightClick(tree, {"Plans"}, "Collapse");
  ASSERT_TRUE(processUntil([&] { return !tree->isExpanded(row(tree, "Plans")); }));
  clickGlobal(tree->viewport()->mapToGlobal(tree->visualRect(row(tree, "Nested")).center()));
  ASSERT_TRUE(processUntil([&] { return selectedIn(tree) == QStringList{"Nested"}; }))
    << selectedIn(tree).join('|').toStdString();
  const QStringList before = expandedIn(tree);
  ASSERT_EQ(before, (QStringList{"Set", "Extra"}));

  QToolButton* button = nullptr;
  for (QToolButton* each : palette->widget()->findChildren<QToolButton*>())
    if (each->objectName() == QLatin1String("tbNamedSelections"))
      button = each;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible() && button->isEnabled());
  QStringList rows;
  Script script;
  script.step(
    "the button", [] { return true; }, [&] { QTimer::singleShot(0, [&] { click(button); }); });
  script.step(
    "its menu", [&] { return button->menu() && button->menu()->isVisible(); },
    [&] {
      QMenu* menu = button->menu();
      rows = rowsOf(menu);
      for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("New Drawing Sheet Selection (1)")) {
          clickGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()));
          return;
        }
      xdotool({"key", "Escape"});
    });
  script.step(
    "closed", [&] { return !button->menu()->isVisible(); }, [] {});
  ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
  EXPECT_EQ(rows, (QStringList{"New Drawing Sheet Selection (1)", "-", "Manage...", "Create..."}));
  EXPECT_TRUE(processUntil([&] {
    return selectedIn(tree) == QStringList{"A-01 - Plan", "A-02 - Section"};
  }))
    << selectedIn(tree).join('|').toStdString();
  EXPECT_EQ(expandedIn(tree), (QStringList{"Set", "Plans", "Extra"}));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
