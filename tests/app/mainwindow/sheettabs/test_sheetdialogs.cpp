// The sheet move/copy and rename dialogs, offscreen: the sheets listed in tab order, the print
// configuration options, renames checked and recorded, and the print-configuration switch back
// on after every way out.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>

#include "DbLayoutManager.h"
#include "cvyplotsettingsbase.h"
#include "cvyplotsettingsmanager.h"
#include "cvyscriptedanswers.h"
#include "docking/cvydlglayoutmovecopy.h"
#include "docking/cvydlglayoutrename.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbar.h"
#include "sheettabstestsupport.h"

namespace noru::test::sheettabs
{
namespace
{
// A print configuration manager that gives named sheets a configuration and notes the rename
// switch each rename sees.
class Configurations : public CVyPlotSettingsManager
{
public:
  // Names of the sheets that report "A3 sheet"; any other sheet, or an id that opens no layout,
  // reports an empty name.
  QStringList withConfiguration;
  QString GetActiveConfigurationName(const OdDbObjectId& layoutId) const override
  {
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    const QString name = layout ? QString::fromStdWString(layout->getLayoutName().c_str()) : QString();
    return withConfiguration.contains(name) ? QStringLiteral("A3 sheet") : QString();
  }
};

// Reads the switch in the callback that comes before a rename, because the dialog has already put
// it back to true by the time it returns to the test.
class SwitchWatch : public OdDbLayoutManagerReactor
{
public:
  QList<bool> seen;
  void layoutToBeRenamed(const OdString&, const OdString&, const OdDbObjectId&) override
  {
    seen << CVyPlotSettingsManager::GetManager()->GetRenameKeepsActiveConfiguration();
  }
};

class SheetDialogsTest : public SheetTabsTest
{
protected:
  void SetUp() override
  {
    SheetTabsTest::SetUp();
    // The default storage type is static and outlives the test, so the old value is kept here and
    // restored in TearDown.
    storage = CVyPlotSettingsBase::defaultStorageType();
    CVyPlotSettingsManager::SetManager(&configurations);
    host->layoutManager()->addReactor(&watch);
  }
  void TearDown() override
  {
    // The reactor and the configuration manager are members of this fixture, so both are taken out
    // of the long-lived managers before the fixture is destroyed.
    host->layoutManager()->removeReactor(&watch);
    CVyPlotSettingsManager::SetManager(nullptr);
    if (drawing)
      CVyPlotSettingsBase::removePlotSettings(drawing.get());
    CVyPlotSettingsBase::setDefaultStorageType(storage);
    SheetTabsTest::TearDown();
  }
  // The texts of all rows from top to bottom, the closing "(move to end)" row included.
  QStringList listed(const CVyDlgLayoutMoveCopy& dialog) const
  {
    QStringList rows;
    for (int row = 0; row < dialog.form().listWidget->count(); ++row)
      rows << dialog.form().listWidget->item(row)->text();
    return rows;
  }
  // Ids in the order of the names given; the dialog's per-sheet flags come back in that same
  // order.
  QList<OdDbObjectId> ids(const QStringList& names) const
  {
    QList<OdDbObjectId> found;
    for (const QString& name : names)
      found << layoutNamed(name);
    return found;
  }

  int storage = 0;
  Configurations configurations;
  // OdStaticRxObject makes reference counting leave the object alone, so the fixture owns the
  // reactor and the layout manager can't delete it.
  OdStaticRxObject<SwitchWatch> watch;
};

TEST_F(SheetDialogsTest, TheMoveCopyListFollowsTheTabOrderWithEqualOrdersKept)
{
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStorageInDrawing);
  drawingWithSheets({{"North", 1}, {"East", 1}, {"West", 3}});
  CVyDlgLayoutMoveCopy dialog(document, ids({"North"}), nullptr);
  // East and North share tab order 1: the one the tabs show first stays first, neither is lost.
  EXPECT_EQ(listed(dialog), (QStringList{"East", "North", "West", "(move to end)"}));
  // Rows count from 0 and tab positions from 1, since Model is tab 0. Row 3 therefore means
  // position 4, which is also the number of tabs: Model and three sheets.
  EXPECT_EQ(dialog.getSelected(), 0);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move/Copy"));
  EXPECT_TRUE(dialog.form().cbCopyActiveCfg->isHidden()) << "page layout mode";
  dialog.form().listWidget->setCurrentRow(3);
  EXPECT_EQ(dialog.getSelected() + 1, 4) << "(move to end) is the tab count";
}

TEST_F(SheetDialogsTest, CopyingOffersTheActivePrintConfigurationOnlyWhereThereIsOne)
{
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStoragePrintConfigurations);
  drawingWithSheets({{"North", 1}, {"East", 2}});
  // The stored settings carry the same name, "A3 sheet", that the configuration manager reports
  // for North.
  CVyPlotSettingsBase::storePlotSettings(drawing.get(), CVyPlotSettings(QStringLiteral("A3 sheet"), false));
  configurations.withConfiguration = QStringList{"North"};
  CVyDlgLayoutMoveCopy dialog(document, ids({"North", "East"}), nullptr);
  EXPECT_FALSE(dialog.form().cbCopyActiveCfg->isHidden());
  // Visible because of the storage type, but of no use until a copy is asked for.
  EXPECT_FALSE(dialog.form().cbCopyActiveCfg->isEnabled());
  dialog.form().checkBox->setChecked(true);
  EXPECT_TRUE(dialog.isCreateCopy());
  ASSERT_TRUE(dialog.form().cbCopyActiveCfg->isEnabled());
  dialog.form().cbCopyActiveCfg->setChecked(true);
  // One flag per sheet: the box is ticked for both, yet East has no configuration and stays false.
  EXPECT_EQ(dialog.getIsCopyActiveCfg(), (QList<bool>{true, false}));
  // Without a copy there is nothing to carry a configuration over to, so North's flag falls back
  // to false as well.
  dialog.form().checkBox->setChecked(false);
  EXPECT_FALSE(dialog.form().cbCopyActiveCfg->isEnabled());
  EXPECT_EQ(dialog.getIsCopyActiveCfg(), (QList<bool>{false, false}));
}

TEST_F(SheetDialogsTest, ARenameIsCheckedRecordedAsAction13AndTheSwitchComesBackOnEveryExit)
{
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStoragePrintConfigurations);
  drawingWithSheets({{"North", 1}, {"South", 2}});
  // drawingWithSheets renames the drawing's own sheets through the same layout manager, and the
  // watch has noted those renames too. Clearing leaves only what the dialogs do.
  watch.seen.clear();
  configurations.withConfiguration = QStringList{"North"};
  CVyActionRecorderImpl* recorder = document->GetActionRecorder();
  recorder->StartRecording();
  recorder->SetDetailedMode(true);

  {
    CVyDlgLayoutRename unchanged(CVyString(L"North"), nullptr);
    EXPECT_EQ(unchanged.windowTitle(), QStringLiteral("Rename Sheet"));
    EXPECT_FALSE(unchanged.form().cbCopyActivePrintCfg->isHidden()) << "North has a configuration";
    // The box is set to the opposite of the switch's resting value, true; a switch left at the
    // box's state would show as false below.
    unchanged.form().cbCopyActivePrintCfg->setChecked(false);
    unchanged.on_buttonBox_accepted();
    EXPECT_EQ(unchanged.result(), QDialog::Accepted);
    EXPECT_TRUE(watch.seen.isEmpty()) << "no rename for the same name";
    EXPECT_TRUE(recorder->GetActions().empty());
    EXPECT_TRUE(configurations.GetRenameKeepsActiveConfiguration());
  }
  {
    // A name the drawing holds is refused: the dialog stays, nothing is recorded, and the switch
    // is not left at the box's state.
    CVyDlgLayoutRename refused(CVyString(L"North"), nullptr);
    refused.form().cbCopyActivePrintCfg->setChecked(false);
    // Differs from the existing South only in letter case, which is enough to count as taken.
    refused.SetLayoutName(CVyString(L"south"));
    refused.on_buttonBox_accepted();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_TRUE(recorder->GetActions().empty());
    EXPECT_TRUE(configurations.GetRenameKeepsActiveConfiguration());
    EXPECT_FALSE(layoutNamed("North").isNull());
  }
  {
    CVyDlgLayoutRename renamed(CVyString(L"North"), nullptr);
    renamed.form().cbCopyActivePrintCfg->setChecked(false);
    // Matches North itself apart from case. The clash is with the sheet being renamed, so it is
    // allowed, unlike "south" above.
    renamed.SetLayoutName(CVyString(L"north"));
    renamed.on_buttonBox_accepted();
    EXPECT_EQ(renamed.result(), QDialog::Accepted) << "a change of letter case renames";
    // The list holds a single false: there was one rename in all three dialogs, and the switch was
    // off while it ran.
    EXPECT_EQ(watch.seen, QList<bool>{false}) << "the rename ran with the box's state";
    EXPECT_TRUE(configurations.GetRenameKeepsActiveConfiguration());
    CVyActionRecordArray records;
    recorder->StopRecording(records);
    // A detailed recording also keeps the changed sheet objects; the rename is one custom action.
    std::vector<const CVyCustomAction*> actions;
    for (const CVyActionRecordPtr& record : records)
      if (const auto* custom = dynamic_cast<const CVyCustomAction*>(record.get()))
        actions.push_back(custom);
    ASSERT_EQ(actions.size(), 1u);
    const CVyCustomAction* action = actions.front();
    EXPECT_EQ(action->GetType(), 13);
    // The old name comes first and the new one second.
    ASSERT_EQ(action->GetRecordCount(), 2);
    EXPECT_EQ(action->GetData(0).value, QStringLiteral("North"));
    EXPECT_EQ(action->GetData(1).value, QStringLiteral("north"));
  }
}

TEST_F(SheetDialogsTest, TheTabMenusRenameAndMoveGoThroughTheirDialogs)
{
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStorageInDrawing);
  drawingWithSheets({{"North", 1}, {"East", 2}, {"West", 3}});
  CVySheetTabWidget tabs(document, nullptr);
  tabs.resize(800, 30);
  tabs.show();
  tabs.UpdateLayoutTabs();
  CVyTabBar* bar = tabs.sheetTabBar();
  // Opens the menu on a tab and closes it at once; the actions triggered afterwards are expected
  // to work on that tab.
  auto rightClick = [&](int tab) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, bar->tabRect(tab).center());
    QApplication::sendEvent(bar, &event);
    bar->contextMenu()->close();
  };

  rightClick(1);
  CVyScriptedAnswer rename;
  // Stands in for the user when the dialog opens; its return value becomes the dialog's result.
  // The cast relies on the class name pushed with the answer.
  rename.apply = [](QDialog* dialog) {
    auto* renaming = static_cast<CVyDlgLayoutRename*>(dialog);
    renaming->SetLayoutName(CVyString(L"Harbour side"));
    renaming->on_buttonBox_accepted();
    return renaming->result();
  };
  // Pushed before the trigger, because the dialog opens and takes its answer inside that call.
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgLayoutRename"), rename);
  bar->action(CVyTabBar::kRename)->trigger();
  EXPECT_FALSE(layoutNamed("Harbour side").isNull());
  EXPECT_EQ(bar->tabText(1), QStringLiteral("Harbour side")) << "rebuilt after the dialog";

  rightClick(1);
  CVyScriptedAnswer move;
  move.apply = [](QDialog* dialog) {
    // With three sheets in rows 0 to 2, row 3 is "(move to end)".
    static_cast<CVyDlgLayoutMoveCopy*>(dialog)->form().listWidget->setCurrentRow(3);
    return int(QDialog::Accepted);
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgLayoutMoveCopy"), move);
  bar->action(CVyTabBar::kMoveCopy)->trigger();
  // Row 3 gives target 4, and the sheet leaves tab 1 on its way there, so everything after it
  // moves down by one and it lands at 3. Only the last command is compared, since others may have
  // been sent before it.
  EXPECT_EQ(sheetHub.sheetCommands().back(), (QStringList{"_TABORDER", "Harbour side", "3"}));
}
} // namespace
} // namespace noru::test::sheettabs
