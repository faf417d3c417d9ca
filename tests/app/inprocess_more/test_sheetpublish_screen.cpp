// The palette's publish menus on an X server (label gl), in the program's own hosts as its entry
// starts them, with xdotool's real clicks, and the outside commands answered by the test's
// recording stand-in. Two sheets selected, "Publish" then "Publish to Printer" in the sheet list
// menu sends "_SSMPUBLISH" (mode 2, the sheet set's name) with a publish list holding one "Info"
// per sheet ("File", "Sheet", "Active", no "SheetTitle"). A sheet unticked in "Subset and Drawing
// Sheet Publish Settings..." and OK is marked in the saved ".dst" and left out of the next
// publish. "Print Stamp Options..." asks first: No sends nothing, Yes "_PRINTSTAMP". The Publish
// tool button's menu offers the sheet set's rows.
#include <QDomDocument>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "Sheetgroups/Palette/CVyDlgEditSheetSubsetPublishSettings.h"
#include "RxDynamicLinker.h"
#include "sheetlistscreen.h"
#include "support/modules/recordingcommands.h"

namespace
{
void clickAction(QMenu* menu, QAction* action)
{
  clickGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()));
}

// "File|Sheet|Active" per "Info"; an element or attribute of another kind is marked.
QStringList entriesOf(const QString& list)
{
  QDomDocument document;
  if (!document.setContent(list))
    return {QStringLiteral("unreadable")};
  QStringList out;
  const QDomElement root = document.documentElement();
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    QString line = e.attribute("File") + "|" + e.attribute("Sheet") + "|" + e.attribute("Active");
    if (e.tagName() != QLatin1String("Info") || e.attributes().count() != 3 || e.hasAttribute("SheetTitle"))
      line += QStringLiteral(" (other)");
    out << line;
  }
  return root.tagName() == QLatin1String("List") ? out : QStringList{QStringLiteral("no List")};
}

class SheetPublishScreenTest : public SheetListScreenBase
{
protected:
  // Right-clicks the rows (the first one pressed), opens "Publish" and clicks the entry there;
  // more steps may follow inside the menu's and the dialogs' loops.
  void choosePublishEntry(Script& script, QTreeView* tree, const QStringList& rows, const QString& entry)
  {
    script.step(
      "the sheet list menu", [] { return true; },
      [this, tree, rows] { QTimer::singleShot(0, [tree, rows] { rightClick(tree, rows, "Publish"); }); });
    script.step(
      "the publish menu " + entry,
      [entry] { return actionNamed(visibleMenu("publishMenu"), entry) != nullptr; },
      [entry] {
        QMenu* menu = visibleMenu("publishMenu");
        clickAction(menu, actionNamed(menu, entry));
      });
  }

  // The check box of a row of the dialog's tree.
  static QPoint checkBoxOf(QTreeView* view, const QModelIndex& index)
  {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    return view->viewport()->mapToGlobal(box.center());
  }

  static QModelIndex rowOf(const QAbstractItemModel* model, const QString& text,
                           const QModelIndex& parent = QModelIndex())
  {
    for (int r = 0; r < model->rowCount(parent); ++r) {
      const QModelIndex index = model->index(r, 0, parent);
      if (index.data().toString() == text)
        return index;
      const QModelIndex below = rowOf(model, text, index);
      if (below.isValid())
        return below;
    }
    return QModelIndex();
  }

  bool doNotPublish(const QString& title) const
  {
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->openDatabase(od(m_dst));
    bool marked = false;
    std::function<void(dst::OdSmSubset*)> walk = [&](dst::OdSmSubset* subset) {
      for (auto it = subset->getSheetEnumerator(); dst::OdSmComponentPtr c = it.next();) {
        if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get()); sheet && qs(sheet->getTitle()) == title)
          marked = sheet->getDoNotPlot();
        if (auto* inner = dynamic_cast<dst::OdSmSubset*>(c.get()))
          walk(inner);
      }
    };
    walk(db->getSheetSet().get());
    return marked;
  }
};

TEST_F(SheetPublishScreenTest, PublishToPrinterSettingsAndThePrintStampQuestion)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  ASSERT_TRUE(modules::loadRecordingCommands());
  const QString drawing = QDir::toNativeSeparators(file("A.dxf"));

  // Two sheets, Publish > Publish to Printer.
  modules::commandLog().clear();
  {
    Script script;
    choosePublishEntry(script, tree, {"A-01 - Plan", "A-02 - Section"}, "Publish to Printer");
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
  }
  ASSERT_TRUE(processUntil([] { return modules::commandLog().contains("_SSMPUBLISH"); }))
    << modules::commandLog().join('|').toStdString();
  const modules::RecordedPublish first = modules::lastPublish();
  ASSERT_EQ(first.arguments.size(), 3);
  EXPECT_EQ(first.arguments.mid(1), (QStringList{"2", "Set"}));
  EXPECT_EQ(entriesOf(first.listText),
            (QStringList{drawing + "|Plan|Active: *Plan*", drawing + "|Section|Active: *Section*"}))
    << first.listText.toStdString();

  // The settings dialog: "A-02 - Section" unticked with a click on its box, then OK.
  program.dialogWatch.stop();
  {
    Script script;
    CVyDlgEditSheetSubsetPublishSettings* dialog = nullptr;
    QModelIndex section;
    choosePublishEntry(script, tree, {"Set"}, "Subset and Drawing Sheet Publish Settings...");
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgEditSheetSubsetPublishSettings>()) != nullptr; },
      [&] {
        section = rowOf(dialog->treeView()->model(), "A-02 - Section");
        clickGlobal(checkBoxOf(dialog->treeView(), section));
      });
    script.step(
      "unticked", [&] { return section.data(Qt::CheckStateRole).toInt() == Qt::Unchecked; },
      [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "closed", [] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
  }
  program.dialogWatch.start(50);
  EXPECT_TRUE(doNotPublish("Section"));
  EXPECT_FALSE(doNotPublish("Plan"));

  // The same two sheets again: the unticked one is not listed.
  modules::commandLog().clear();
  {
    Script script;
    choosePublishEntry(script, tree, {"A-01 - Plan", "A-02 - Section"}, "Publish to Printer");
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
  }
  ASSERT_TRUE(processUntil([] { return modules::commandLog().contains("_SSMPUBLISH"); }));
  EXPECT_EQ(entriesOf(modules::lastPublish().listText), (QStringList{drawing + "|Plan|Active: *Plan*"}))
    << modules::lastPublish().listText.toStdString();

  // Print Stamp Options...: asked; No sends nothing, Yes "_PRINTSTAMP".
  for (const QString answer : {QStringLiteral("No"), QStringLiteral("Yes")}) {
    modules::commandLog().clear();
    program.dialogWatch.stop();
    QString asked;
    {
      Script script;
      choosePublishEntry(script, tree, {"Set"}, "Print Stamp Options...");
      script.step(
        "the question", [&] { return modal<QMessageBox>() && buttonNamed(modal<QMessageBox>(), answer); },
        [&] {
          asked = modal<QMessageBox>()->text();
          click(buttonNamed(modal<QMessageBox>(), answer));
        });
      script.step(
        "closed", [] { return !modal<QDialog>(); }, [] {});
      ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    }
    program.dialogWatch.start(50);
    EXPECT_EQ(asked, "This command will run on command prompt, do you want to continue?");
    if (answer == QLatin1String("Yes"))
      EXPECT_TRUE(processUntil([] { return modules::commandLog().contains("_PRINTSTAMP"); }))
        << modules::commandLog().join('|').toStdString();
    else {
      QElapsedTimer waited;
      waited.start();
      processUntil([&] { return waited.elapsed() > 500; });
      EXPECT_FALSE(modules::commandLog().contains("_PRINTSTAMP"));
    }
  }

  // The Publish tool button opens the sheet set's rows.
  QWidget* panel = palette->widget();
  auto* button = panel->findChild<QToolButton*>("tbPublish");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QStringList rows;
  {
    Script script;
    script.step(
      "the button", [] { return true; }, [&] { QTimer::singleShot(0, [&] { click(button); }); });
    script.step(
      "its menu",
      [&] { return button->menu() && button->menu()->isVisible() && !button->menu()->actions().isEmpty(); },
      [&] {
        rows = rowsOf(button->menu());
        xdotool({"key", "Escape"});
      });
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
  }
  EXPECT_EQ(rows, (QStringList{"Publish to Printer", ">Publish Using Page Layout Override", "-",
                               "Subset and Drawing Sheet Publish Settings...", "Publish in Reverse Order",
                               "Add Print Stamp", "-", "Print Stamp Options...",
                               "Manage Page Layouts... (off)", "-", "Batch Print..."}));
  odrxDynamicLinker()->unloadModule(modules::kRecordingModuleName);
}
} // namespace
