// A sheet set field placed from the shipped Insert menu on an X server (label gl), in the program's
// own hosts as its entry starts them, with xdotool's real clicks and keys: "Field..." opens the
// field dialog, "CurrentSheetNumber" of the Sheet Set category clicked and OK, the start corner
// typed, and the title block shows A-01 on the sheet's layout. The sheet renumbered in the palette
// ("Rename && Renumber..."), REGEN shows the new number; the drawing saved holds the text and its
// field (read back by ezdxf); closed and opened again, the field is still live: the next renumber
// shows on the next REGEN.
#include "Sheetgroups/Palette/CVyDlgSheetRenameAndRenumber.h"
#include "sheetlistscreen.h"

#include <QComboBox>
#include <QMenuBar>

#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbMText.h"
#include "DbObjectFields.h"

namespace
{
class SheetFieldScreenTest : public SheetListScreenBase
{
protected:
  // The texts of the drawing's layout Plan.
  static QStringList textsOnPlan(CVyDocument* document)
  {
    QStringList texts;
    OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr;
    if (!db)
      return texts;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
    OdDbLayoutPtr plan = layouts.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(layouts->getAt(L"Plan", OdDb::kForRead));
    OdDbBlockTableRecordPtr block =
      plan.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecord::cast(plan->getBlockTableRecordId().openObject());
    if (block.isNull())
      return texts;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbMTextPtr text = OdDbMText::cast(it->objectId().openObject()); !text.isNull())
        texts << qs(text->contents()) + (odDbHasFields(text.get()) ? QStringLiteral(" (field)") : QString());
    return texts;
  }

  // Typed on the command line, clicked first: the palette may hold the keyboard.
  bool typeCommand(CVyMainWindowImpl& window, const QString& command)
  {
    CVyCommandLine* line = CVyCommandWindow::GetDockedWindow()->GetCommandLine();
    if (!line || !xdotool({"windowfocus", "--sync", n(window.winId())}))
      return false;
    click(line);
    return xdotool({"type", "--delay", "20", "--", command}) && xdotool({"key", "Return"});
  }

  bool openDrawing(RunningProgram& program, const QString& drawing)
  {
    program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
    return processUntil([&] {
      CVyDocument* active = program.activeDocument();
      return active && active->GetVyDatabase() &&
             QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == QFileInfo(drawing).fileName() &&
             quiet(active);
    });
  }

  // "Rename && Renumber..." on the sheet's row: the number retyped, OK.
  bool renumber(RunningProgram& program, QTreeView* tree, const QString& row, const QString& number)
  {
    Script script;
    CVyDlgSheetRenameAndRenumber* dialog = nullptr;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {row}, "Rename && Renumber..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetRenameAndRenumber>()) != nullptr; },
      [&] {
        click(dialog->numberField());
        xdotool({"key", "ctrl+a"});
        type(dialog, number);
      });
    script.step(
      "typed", [&] { return dialog->numberField()->text() == number; }, [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    const bool done = script.run();
    program.dialogWatch.start(50);
    return done;
  }
};

TEST_F(SheetFieldScreenTest, TheInsertMenusFieldShowsTheSheetNumberAndFollowsARenumberOnRegen)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  // The shipped menus, as an installed program has them.
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  const QString drawing = file("A.dxf");
  ASSERT_TRUE(openDrawing(program, drawing));
  CVyDocument* document = program.activeDocument();
  CVyMainWindowImpl& window = *program.window;

  // Insert, Field...: the dialog; the sheet's number chosen with a click, OK, the corner typed.
  QAction* insert = nullptr;
  QStringList menus;
  for (QAction* action : window.menuBar()->actions()) {
    menus << action->text();
    if (action->text() == QLatin1String("&Insert"))
      insert = action;
  }
  ASSERT_TRUE(insert && insert->menu()) << menus.join('|').toStdString();
  QDialog* dialog = nullptr;
  QString categories, expression;
  Script script;
  program.dialogWatch.stop();
  script.step(
    "the Insert menu", [] { return true; },
    [&] {
      QTimer::singleShot(0, [&] {
        clickGlobal(window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(insert).center()));
      });
    });
  script.step(
    "Field...", [&] { return insert->menu()->isVisible() && actionNamed(insert->menu(), "Fiel&d...") != nullptr; },
    [&] {
      QMenu* menu = insert->menu();
      QTimer::singleShot(0, [menu] {
        clickGlobal(menu->mapToGlobal(menu->actionGeometry(actionNamed(menu, "Fiel&d...")).center()));
      });
    });
  script.step(
    "the field dialog",
    [&] {
      dialog = modal<QDialog>();
      return dialog && dialog->objectName() == QLatin1String("fieldDialog");
    },
    [&] {
      auto* category = dialog->findChild<QComboBox*>("fieldCategory");
      for (int i = 0; category && i < category->count(); ++i)
        categories += category->itemText(i) + "|";
      auto* names = dialog->findChild<QListWidget*>("fieldNames");
      const QList<QListWidgetItem*> found = names->findItems("CurrentSheetNumber", Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      names->scrollToItem(found.front());
      clickGlobal(names->viewport()->mapToGlobal(names->visualItemRect(found.front()).center()));
    });
  script.step(
    "chosen",
    [&] {
      auto* line = dialog->findChild<QLineEdit*>("fieldExpression");
      return line && line->text() == QLatin1String("%<\\AcSm Sheet.Number>%");
    },
    [&] {
      expression = dialog->findChild<QLineEdit*>("fieldExpression")->text();
      click(buttonNamed(dialog, "OK"));
    });
  script.step(
    "closed", [&] { return !modal<QDialog>(); }, [&] { typeCommand(window, "20,20"); });
  ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  program.dialogWatch.start(50);
  EXPECT_EQ(categories, "Sheet Set|Date|Document|");
  EXPECT_EQ(expression, "%<\\AcSm Sheet.Number>%");
  ASSERT_TRUE(processUntil([&] { return quiet(document) && textsOnPlan(document) == QStringList{"A-01 (field)"}; }))
    << textsOnPlan(document).join('|').toStdString();

  // Renumbered in the palette: the next REGEN shows it.
  ASSERT_TRUE(renumber(program, tree, "A-01 - Plan", "A-09"));
  ASSERT_TRUE(processUntil([&] { return row(tree, "A-09 - Plan").isValid(); }));
  ASSERT_TRUE(typeCommand(window, "REGEN"));
  EXPECT_TRUE(processUntil([&] { return quiet(document) && textsOnPlan(document) == QStringList{"A-09 (field)"}; }))
    << textsOnPlan(document).join('|').toStdString();

  // Saved: the text and its field as files hold them.
  const QDateTime before = QFileInfo(drawing).lastModified();
  ASSERT_TRUE(typeCommand(window, "_QSAVE"));
  ASSERT_TRUE(processUntil([&] { return quiet(document) && QFileInfo(drawing).lastModified() != before; }));
  const QStringList saved =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "def tags(f):\n"
             "    return dict((t.code, t.value) for t in f.xtags.get_subclass('AcDbField'))\n"
             "for e in d.layout('Plan').query('MTEXT'):\n"
             "    t = tags(e.get_extension_dict()['ACAD_FIELD']['TEXT'])\n"
             "    print(e.text, t[2], tags(d.entitydb[t[360]])[2])\n",
             {drawing});
  EXPECT_EQ(saved, QStringList{"A-09 %<\\_FldIdx 0>% %<\\AcSm Sheet.Number>%"}) << saved.join('\n').toStdString();

  // Closed and opened again: still live.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_CLOSE\n")));
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return !active || !active->GetVyDatabase() ||
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() != QLatin1String("A.dxf");
  }));
  ASSERT_TRUE(openDrawing(program, drawing));
  document = program.activeDocument();
  EXPECT_EQ(textsOnPlan(document), QStringList{"A-09 (field)"});
  ASSERT_TRUE(renumber(program, tree, "A-09 - Plan", "A-12"));
  ASSERT_TRUE(processUntil([&] { return row(tree, "A-12 - Plan").isValid(); }));
  ASSERT_TRUE(typeCommand(window, "REGEN"));
  EXPECT_TRUE(processUntil([&] { return quiet(document) && textsOnPlan(document) == QStringList{"A-12 (field)"}; }))
    << textsOnPlan(document).join('|').toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
