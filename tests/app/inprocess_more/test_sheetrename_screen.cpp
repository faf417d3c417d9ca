// The palette's "Rename && Renumber..." on an X server (label gl), in the program's own hosts as
// its entry starts them, with xdotool's real clicks and keys. On a sheet of a sheet set typed
// after SSMATTACHDST: the dialog "Drawing Sheet - Rename and Renumber", number A-101 and title Plan
// with both title boxes and both prefix boxes ticked rename the sheet to A-101 Plan, its layout and
// its drawing file to "A-101 Plan" (read back by ezdxf; the saved ".dst" points at it). A second
// run finds the boxes as they were left; Next saves the sheet (its file and layout renamed on
// disk at once), a name in use is refused with its message, and Cancel takes the renames back:
// file and layout as they were, the saved ".dst" unchanged. With the drawing open here its file is
// not renamed ("Cannot rename file as file is in use.") and its layout is renamed in the document.
#include "Sheetgroups/Palette/CVyDlgSheetRenameAndRenumber.h"
#include "sheetlistscreen.h"

namespace
{
class SheetRenameScreenTest : public SheetListScreenBase
{
protected:
  // On the box's indicator: the box may be wider than its text.
  static void clickBox(QCheckBox* box) { clickGlobal(box->mapToGlobal(QPoint(8, box->height() / 2))); }
  static void retype(QWidget* dialog, QLineEdit* field, const QString& text)
  {
    click(field);
    xdotool({"key", "ctrl+a"});
    type(dialog, text);
  }
  QStringList layoutsOf(const QString& drawing)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "print(sorted(l.name for l in d.layouts if l.name != 'Model'))\n",
                    {drawing});
  }
};

TEST_F(SheetRenameScreenTest, PrefixesRenameTheFileAndLayoutAndCancelTakesStagedRenamesBack)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  const QString renamed = file("A-101 Plan.dxf");

  // Number A-101 and title Plan with every box ticked, then OK.
  {
    Script script;
    CVyDlgSheetRenameAndRenumber* dialog = nullptr;
    QString title;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"A-01 - Plan"}, "Rename && Renumber..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetRenameAndRenumber>()) != nullptr; },
      [&] {
        title = dialog->windowTitle();
        EXPECT_FALSE(dialog->layoutTitleBox()->isChecked()) << "a fresh profile";
        clickBox(dialog->layoutTitleBox());
        clickBox(dialog->fileTitleBox());
      });
    script.step(
      "title boxes",
      [&] {
        return dialog->layoutTitleBox()->isChecked() && dialog->fileTitleBox()->isChecked() &&
               dialog->layoutPrefixBox()->isEnabled() && dialog->filePrefixBox()->isEnabled();
      },
      [&] {
        clickBox(dialog->layoutPrefixBox());
        clickBox(dialog->filePrefixBox());
      });
    script.step(
      "prefix boxes",
      [&] { return dialog->layoutPrefixBox()->isChecked() && dialog->filePrefixBox()->isChecked(); },
      [&] {
        retype(dialog, dialog->numberField(), "A-101");
        retype(dialog, dialog->titleField(), "Plan");
      });
    script.step(
      "typed",
      [&] {
        return CVyDlgSheetRenameAndRenumber::fullValue(dialog->sheetNameField()) == "A-101 Plan" &&
               CVyDlgSheetRenameAndRenumber::fullValue(dialog->fileNameField()) == "A-101 Plan.dxf";
      },
      [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
    EXPECT_EQ(title, "Drawing Sheet - Rename and Renumber");
  }
  EXPECT_FALSE(QFile::exists(file("A.dxf")));
  ASSERT_TRUE(QFile::exists(renamed));
  EXPECT_EQ(layoutsOf(renamed), QStringList{"['A-101 Plan', 'Section']"});
  // Both sheets of the drawing follow it; the renamed one shows its new name.
  EXPECT_EQ(drawingsIn(m_dst), (QStringList{"Plan=A-101 Plan.dxf:A-101 Plan",
                                            "Section=A-101 Plan.dxf:Section", "Missing=Gone.dxf:Plan"}));
  EXPECT_TRUE(componentsIn(m_dst).contains("  A-101 Plan=A-101 Plan"))
    << componentsIn(m_dst).join('|').toStdString();
  EXPECT_TRUE(row(tree, "A-101 - Plan").isValid());
  const QStringList saved = drawingsIn(m_dst);

  // The next sheet: left with Next, its file and layout are renamed on disk at once; the last
  // sheet cannot take a name in use; Cancel takes the renames back.
  const QString staged = file("A-102 Section.dxf");
  program.dialogs.clear();
  {
    Script script;
    CVyDlgSheetRenameAndRenumber* dialog = nullptr;
    QString said;
    bool stagedOnDisk = false;
    QStringList stagedLayouts;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"A-02 - Section"}, "Rename && Renumber..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetRenameAndRenumber>()) != nullptr; },
      [&] {
        EXPECT_TRUE(dialog->layoutTitleBox()->isChecked() && dialog->layoutPrefixBox()->isChecked() &&
                    dialog->fileTitleBox()->isChecked() && dialog->filePrefixBox()->isChecked())
          << "the boxes as they were left";
        retype(dialog, dialog->numberField(), "A-102");
      });
    script.step(
      "typed",
      [&] { return CVyDlgSheetRenameAndRenumber::fullValue(dialog->fileNameField()) == "A-102 Section.dxf"; },
      [&] { click(dialog->nextButton()); });
    script.step(
      "the last sheet",
      [&] { return dialog->currentIndex() == 2 && dialog->numberField()->text() == "M-01"; },
      [&] {
        stagedOnDisk = QFile::exists(staged) && !QFile::exists(renamed);
        stagedLayouts = layoutsOf(staged);
        retype(dialog, dialog->numberField(), "A-101");
        retype(dialog, dialog->titleField(), "Plan");
      });
    script.step(
      "typed again",
      [&] { return dialog->titleField()->text() == "Plan" && dialog->numberField()->text() == "A-101"; },
      [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "the message", [&] { return modal<QMessageBox>() != nullptr; },
      [&] {
        said = modal<QMessageBox>()->text();
        xdotool({"key", "Return"});
      });
    script.step(
      "back in the dialog", [&] { return modal<CVyDlgSheetRenameAndRenumber>() == dialog; },
      [&] { click(buttonNamed(dialog, "Cancel")); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
    EXPECT_TRUE(stagedOnDisk);
    EXPECT_EQ(stagedLayouts, QStringList{"['A-101 Plan', 'A-102 Section']"});
    EXPECT_EQ(said, "The name \"A-101 - Plan\" is already in use.");
  }
  EXPECT_FALSE(QFile::exists(staged));
  ASSERT_TRUE(QFile::exists(renamed));
  EXPECT_EQ(layoutsOf(renamed), QStringList{"['A-101 Plan', 'Section']"});
  EXPECT_EQ(drawingsIn(m_dst), saved) << "Cancel writes no sheet set";
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

  // The drawing open here: its file is not renamed under the document, and its layout is renamed
  // in the document (the file on disk waits for the user's save).
  rightClick(tree, {"A-101 - Plan"}, "Open");
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "A-101 Plan.dxf" &&
           quiet(active);
  }))
    << program.dialogs.join('|').toStdString();
  CVyDocument* editing = program.activeDocument();
  {
    Script script;
    CVyDlgSheetRenameAndRenumber* dialog = nullptr;
    QString said;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"A-101 - Plan"}, "Rename && Renumber..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetRenameAndRenumber>()) != nullptr; },
      [&] { retype(dialog, dialog->numberField(), "A-103"); });
    script.step(
      "typed",
      [&] { return CVyDlgSheetRenameAndRenumber::fullValue(dialog->fileNameField()) == "A-103 Plan.dxf"; },
      [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "the message", [&] { return modal<QMessageBox>() != nullptr; },
      [&] {
        said = modal<QMessageBox>()->text();
        xdotool({"key", "Return"});
      });
    script.step(
      "back in the dialog", [&] { return modal<CVyDlgSheetRenameAndRenumber>() == dialog; },
      [&] { clickBox(dialog->fileTitleBox()); });
    script.step(
      "the file left alone",
      [&] {
        return !dialog->fileTitleBox()->isChecked() &&
               CVyDlgSheetRenameAndRenumber::fullValue(dialog->fileNameField()) == "A-101 Plan.dxf" &&
               CVyDlgSheetRenameAndRenumber::fullValue(dialog->sheetNameField()) == "A-103 Plan";
      },
      [&] { click(buttonNamed(dialog, "OK")); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
    EXPECT_EQ(said, "Cannot rename file as file is in use.");
  }
  EXPECT_TRUE(QFile::exists(renamed));
  EXPECT_FALSE(QFile::exists(file("A-103 Plan.dxf")));
  EXPECT_FALSE(editing->GetVyDatabase()->findLayoutNamed(L"A-103 Plan").isNull());
  EXPECT_TRUE(editing->GetVyDatabase()->findLayoutNamed(L"A-101 Plan").isNull());
  EXPECT_EQ(layoutsOf(renamed), QStringList{"['A-101 Plan', 'Section']"});
  EXPECT_TRUE(drawingsIn(m_dst).contains("Plan=A-101 Plan.dxf:A-103 Plan"))
    << drawingsIn(m_dst).join('|').toStdString();
}
} // namespace
