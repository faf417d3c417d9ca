// "Pack and Go..." of the "Drawing Sheet List" tab on an X server (label gl), in the program's own
// hosts with the recording stand-in of the outside pack-and-go command linked, with xdotool's
// real clicks and keys. On saved drawings the stand-in gets the record of the selection (status
// 1, the tree, the template and drawing files) while the sheet set's write lock is held; with a
// sheet's drawing opened by a double-click and changed by a typed command, the palette warns that
// the drawing requires saving (answered with a real key) and the stand-in gets status 4; each
// time the lock is given back, so the menu's writing rows are on again and the next request works.
// Typed with a drawing, as the model views menu sends it, the stand-in gets the active drawing's
// chain (status 3).
#include "sheetlistscreen.h"

#include "modules/recordingcommands.h"

namespace
{
class PackAndGoScreenTest : public SheetListScreenBase
{
protected:
  QString native(const QString& name) const { return QDir::toNativeSeparators(file(name)); }
};

TEST_F(PackAndGoScreenTest, TheSelectionsRecordAndTheRefusalWhileADrawingIsUnsaved)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  CVyMainWindowImpl& window = *program.window;
  makeFiles();
  ASSERT_TRUE(modules::loadRecordingCommands());
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  const QString lockFile = file("Set.dbl");

  // The subset's sheets, their drawings saved: the whole record, the lock held while it lived.
  modules::commandLog().clear();
  rightClick(tree, {"Plans"}, "Pack and Go...");
  ASSERT_TRUE(processUntil([] { return modules::commandLog().contains(QStringLiteral("_SSMPACKANDGO")); }))
    << modules::commandLog().join('|').toStdString() << program.dialogs.join('|').toStdString();
  {
    const modules::RecordedPackAndGo& got = modules::lastPackAndGo();
    EXPECT_EQ(got.arguments, QStringList{"2"});
    ASSERT_TRUE(got.answered);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.sheetSetFile, QDir::toNativeSeparators(m_dst));
    EXPECT_EQ(got.tree, (QStringList{"0|||", "  1|Set||", "    2|Plans||",
                                     "      16|A-01 - Plan|" + native("A.dxf") + "|Plan",
                                     "        4|A-02 - Section||Section",
                                     "      32|M-01 - Missing|" + native("Gone.dxf") + "|Plan"}))
      << got.tree.join('\n').toStdString();
    EXPECT_EQ(got.templateFiles, QStringList{native("Template.dxf")});
    EXPECT_TRUE(got.blockFiles.isEmpty());
    EXPECT_EQ(got.drawingFiles, (QStringList{native("A.dxf"), native("Gone.dxf")}));
    EXPECT_TRUE(got.lockedWhileHeld);
    EXPECT_TRUE(got.releasedAfter);
  }
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(lockFile));

  // A-01's drawing opened with a double-click and changed with a typed command.
  const QPoint plan = at(tree, "A-01 - Plan");
  xdotool({"mousemove", n(plan.x() + 3), n(plan.y() + 1)});
  xdotool({"mousemove", "--sync", n(plan.x()), n(plan.y()), "click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "A.dxf";
  }))
    << program.dialogs.join('|').toStdString();
  CVyDocument* editing = program.activeDocument();
  ASSERT_EQ(editing->GetVyDatabase()->getDBMOD(), 0);
  focusOn(&window);
  QProcess typing;
  typing.start("sh", {"-c", "for a in _LINE 0,0 40,20 ''; do xdotool type --delay 20 -- \"$a\"; "
                            "sleep 0.2; xdotool key Return; sleep 0.4; done"});
  ASSERT_TRUE(typing.waitForStarted(5000));
  ASSERT_TRUE(processUntil([&] { return typing.state() == QProcess::NotRunning && quiet(editing); }));
  ASSERT_NE(editing->GetVyDatabase()->getDBMOD(), 0) << "the typed line changed the drawing";

  // "Pack and Go..." now warns about the drawing, answered with Return, and the stand-in is refused.
  modules::commandLog().clear();
  QString said;
  {
    Script script;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] {
        QTimer::singleShot(0, [&] { rightClick(tree, {"A-01 - Plan", "A-02 - Section"}, "Pack and Go..."); });
      });
    script.step(
      "the warning", [&] { return modal<QMessageBox>() != nullptr; },
      [&] {
        QMessageBox* box = modal<QMessageBox>();
        said = box->text();
        focusOn(box);
        xdotool({"key", "Return"});
      });
    script.step(
      "answered", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
  }
  EXPECT_EQ(said, "Pack and Go can not continue because the following drawings require saving:\n\n" +
                    native("A.dxf") + "\n");
  ASSERT_TRUE(processUntil([] { return modules::commandLog().contains(QStringLiteral("_SSMPACKANDGO")); }));
  processUntil([&] { return quiet(editing); });
  {
    const modules::RecordedPackAndGo& got = modules::lastPackAndGo();
    ASSERT_TRUE(got.answered);
    EXPECT_EQ(got.status, 4);
    EXPECT_EQ(got.drawingFiles, QStringList{native("A.dxf")});
    EXPECT_TRUE(got.releasedAfter);
  }
  EXPECT_FALSE(QFileInfo::exists(lockFile));

  // The lock was given back: the sheet set's writing rows are on again, and a request on a sheet
  // whose drawing is saved goes through.
  const QStringList rows = rightClick(tree, {"Set"});
  EXPECT_TRUE(rows.contains("New Drawing Sheet...")) << rows.join('|').toStdString();
  EXPECT_TRUE(rows.contains("Pack and Go...")) << rows.join('|').toStdString();
  program.dialogs.clear();
  modules::commandLog().clear();
  rightClick(tree, {"M-01 - Missing"}, "Pack and Go...");
  ASSERT_TRUE(processUntil([] { return modules::commandLog().contains(QStringLiteral("_SSMPACKANDGO")); }));
  EXPECT_EQ(modules::lastPackAndGo().status, 1);
  EXPECT_EQ(modules::lastPackAndGo().tree,
            (QStringList{"0|||", "  1|Set||", "    2|Plans||",
                         "      32|M-01 - Missing|" + native("Gone.dxf") + "|Plan"}));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

  // Typed with a drawing, as the model views menu sends it: the stand-in asks for the active
  // drawing, whose sheets come as one chain; this mode asks nothing about unsaved drawings.
  modules::commandLog().clear();
  focusOn(&window);
  QProcess command;
  command.start("sh", {"-c",
                       "for a in _SSMPACKANDGO 1 \"$1\"; do xdotool type --delay 20 -- \"$a\"; "
                       "sleep 0.2; xdotool key Return; sleep 0.4; done",
                       "sh", native("A.dxf")});
  ASSERT_TRUE(command.waitForStarted(5000));
  ASSERT_TRUE(processUntil([&] { return command.state() == QProcess::NotRunning && quiet(editing); }));
  ASSERT_TRUE(modules::commandLog().contains(QStringLiteral("_SSMPACKANDGO")));
  {
    const modules::RecordedPackAndGo& got = modules::lastPackAndGo();
    EXPECT_EQ(got.arguments, (QStringList{"1", native("A.dxf")}));
    ASSERT_TRUE(got.answered);
    EXPECT_EQ(got.status, 3);
    EXPECT_EQ(got.tree, (QStringList{"0|||", "  1|Set||", "    2|Plans||",
                                     "      16|A-01 - Plan|" + native("A.dxf") + "|Plan",
                                     "        4|A-02 - Section|" + native("A.dxf") + "|Section"}))
      << got.tree.join('\n').toStdString();
    EXPECT_EQ(got.drawingFiles, QStringList{native("A.dxf")});
    EXPECT_EQ(got.templateFiles, QStringList{native("Template.dxf")});
    EXPECT_TRUE(got.lockedWhileHeld);
    EXPECT_TRUE(got.releasedAfter);
  }
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
