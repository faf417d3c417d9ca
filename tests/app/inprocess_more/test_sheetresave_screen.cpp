// "Resave All Drawing Sheets" on an X server (label gl), in the program's own hosts as its entry
// starts them, with xdotool's real clicks. A sheet set typed after SSMATTACHDST whose sheets A-01
// and A-02 share A.dxf and B-01 is in B.dxf: the pass runs under the "Resave Drawing Sheets"
// progress, writes each drawing once (read back by ezdxf: the record of its first sheet, counted
// once; A.dxf, open in the program, through its document's save) and says the set has been
// resaved. With B.dxf write-protected and open for editing in
// another instance (its edit lock held by another process, which also stops root), the report
// "Resave All Drawing Sheets - Set" names it under "The following files could not be resaved:",
// and the monthly log beside the ".dst" holds it, twice after two such runs.
#include "sheetlistscreen.h"

#include <QHeaderView>

#include <algorithm>

#include "Sheetgroups/Palette/CVyDlgResaveAllSheets.h"

#include <QProgressDialog>

namespace
{
class SheetResaveScreenTest : public SheetListScreenBase
{
protected:
  // The set's third sheet (its drawing missing in the shared files) becomes B-01 Detail in B.dxf,
  // a copy of A.dxf, at its layout Plan.
  void makeResaveFiles()
  {
    makeFiles();
    ASSERT_TRUE(QFile::copy(file("A.dxf"), file("B.dxf")));
    retargetMissing(file("B.dxf"), L"B-01", L"Detail");
  }

  // The drawing's sheet set record: its layout name and how often it was written.
  QStringList recordOf(const QString& drawing)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "data = d.rootdict.get('AcSheetSetData')\n"
                    "for key in ('LayoutName', 'UpdateCount'):\n"
                    "    x = data.get(key) if data else None\n"
                    "    print(key, [t.value for t in x.tags if t.code in (1, 90)] if x else None)\n",
                    {drawing});
  }

  struct Run
  {
    QStringList progress; // "title|label" as the progress showed them, in order
    QString box;          // the success message
    QString report;       // the report's title
    QStringList labels;   // the report's texts
    QStringList rows;     // "title|status|location"
    QStringList cut;      // the report's columns narrower than their texts
  };

  // "Resave All Drawing Sheets" from the sheet set's right-click menu; the success message or
  // the report taken with a real click on its OK.
  Run resave(RunningProgram& program, QTreeView* tree)
  {
    Run run;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&run] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget))
          if (progress->isVisible()) {
            const QString seen = progress->windowTitle() + "|" + progress->labelText();
            if (run.progress.value(run.progress.size() - 1) != seen)
              run.progress << seen;
          }
    });
    watch.start(0);
    program.dialogWatch.stop();
    Script script;
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Set"}, "Resave All Drawing Sheets"); }); });
    script.step(
      "the message or the report", [&] { return modal<QMessageBox>() || modal<CVyDlgResaveAllSheets>(); },
      [&] {
        if (QMessageBox* box = modal<QMessageBox>()) {
          run.box = box->text();
          click(buttonNamed(box, "OK"));
          return;
        }
        auto* report = modal<CVyDlgResaveAllSheets>();
        run.report = report->windowTitle();
        for (QLabel* label : report->findChildren<QLabel*>())
          run.labels << label->text();
        QTableWidget* table = report->table();
        for (int c = 0; c < 2; ++c)
          if (table->columnWidth(c) < std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c),
                                               table->horizontalHeader()->sectionSizeHint(c)))
            run.cut << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < report->table()->rowCount(); ++r)
          run.rows << report->table()->item(r, 0)->text() + "|" + report->table()->item(r, 1)->text() + "|" +
                        report->table()->item(r, 2)->text();
        click(report->okButton());
      });
    script.step(
      "closed", [&] { return !QApplication::activeModalWidget(); }, [] {});
    if (!script.run())
      run.rows << "waiting for " + script.waitingFor();
    watch.stop();
    program.dialogWatch.start(50);
    return run;
  }
};

TEST_F(SheetResaveScreenTest, EachDrawingOnceThenTheProtectedOneReportedAndLoggedTwice)
{
  if (!haveX() || !haveEzdxf() || QStandardPaths::findExecutable("flock").isEmpty())
    GTEST_SKIP() << "needs an X display, xdotool, flock and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeResaveFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  const QString a = file("A.dxf"), b = file("B.dxf");

  // A.dxf open here ("Open" on its first sheet): its write goes through the document's own save.
  rightClick(tree, {"A-01 - Plan"}, "Open");
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "A.dxf" && quiet(active);
  }))
    << program.dialogs.join('|').toStdString();
  CVyDatabase* open = program.activeDocument()->GetVyDatabase();

  // Every sheet resaves: A.dxf written once for its first sheet, B.dxf once.
  const Run all = resave(program, tree);
  EXPECT_EQ(all.box, "The \"Set\" sheet set has been resaved.") << all.rows.join('|').toStdString();
  EXPECT_EQ(all.progress.join(" / ").toStdString(),
            "Resave Drawing Sheets|Currently resaving Plan\nFile 1 of 3 in progress. / "
            "Resave Drawing Sheets|Currently resaving Section\nFile 2 of 3 in progress. / "
            "Resave Drawing Sheets|Currently resaving Detail\nFile 3 of 3 in progress.");
  EXPECT_EQ(recordOf(a), (QStringList{"LayoutName ['Plan']", "UpdateCount [1]"}));
  EXPECT_EQ(recordOf(b), (QStringList{"LayoutName ['Plan']", "UpdateCount [1]"}));
  EXPECT_EQ(open->getDBMOD(), 0) << "the open drawing is saved";
  EXPECT_TRUE(QFile::exists(file("A.bak"))) << "the document's save keeps a backup (ISAVEBAK)";
  EXPECT_FALSE(QFile::exists(file("B.bak"))) << "a closed drawing is written back whole";
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

  // B.dxf write-protected and open for editing in another instance: its edit lock is held by
  // another process (the write bits alone do not stop root).
  {
    QFile info(b + ".dwl");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("user=someone\nmachine=elsewhere\ntime=30 Dec 2026 10:00:00\npid=1\n");
  }
  QFile(b).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  QProcess holder;
  holder.start("flock", {"-x", b + ".dwl", "sleep", "120"});
  ASSERT_TRUE(holder.waitForStarted(5000));
  QTest::qWait(300);
  const QByteArray heldBytes = read(b).toUtf8();
  const QString log = file("Set_Resave All Drawing Sheets Report_" +
                           QDateTime::currentDateTime().toString("MMMM yyyy") + ".log");
  const QString entry = "Drawing Sheet: Detail\nLocation: " + QDir::toNativeSeparators(b) +
                        "\nStatus: Drawing sheet is being edited by someone\n\n";
  for (int time = 1; time <= 2; ++time) {
    const Run held = resave(program, tree);
    EXPECT_EQ(held.box, QString()) << "not every sheet was resaved";
    EXPECT_EQ(held.report, "Resave All Drawing Sheets - Set");
    EXPECT_TRUE(held.labels.contains("The following files could not be resaved:"))
      << held.labels.join('|').toStdString();
    EXPECT_TRUE(held.labels.contains(log)) << held.labels.join('|').toStdString();
    EXPECT_EQ(held.rows,
              QStringList{"Detail|Drawing sheet is being edited by someone|" + QDir::toNativeSeparators(b)});
    EXPECT_TRUE(held.cut.isEmpty()) << "columns cut: " << held.cut.join('|').toStdString();
    EXPECT_EQ(read(log), time == 1 ? entry : entry + entry) << "run " << time;
    EXPECT_EQ(recordOf(a), (QStringList{"LayoutName ['Plan']", "UpdateCount [" + n(time + 1) + "]"}));
  }
  EXPECT_EQ(read(b).toUtf8(), heldBytes) << "the held drawing is not written";
  holder.kill();
  holder.waitForFinished(5000);
  QFile(b).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
}

// A drawing nobody holds that cannot be written (immutable, which stops root too) is reported as
// write protected, though a lock-info file naming someone is left beside it.
TEST_F(SheetResaveScreenTest, AWriteProtectedDrawingNobodyHoldsIsReportedAsWriteProtected)
{
  if (!haveX() || !haveEzdxf() || QStandardPaths::findExecutable("chattr").isEmpty())
    GTEST_SKIP() << "needs an X display, xdotool, chattr and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeResaveFiles();
  const QString b = file("B.dxf");
  {
    QFile info(b + ".dwl");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("user=someone\nmachine=elsewhere\ntime=30 Dec 2026 10:00:00\npid=1\n");
  }
  if (QProcess::execute("chattr", {"+i", b}) != 0)
    GTEST_SKIP() << "the file system takes no immutable flag";
  struct Mutable
  {
    QString path;
    ~Mutable() { QProcess::execute("chattr", {"-i", path}); }
  } undo{b};
  const QByteArray bytes = read(b).toUtf8();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  const Run run = resave(program, palette->sheetListView());
  EXPECT_EQ(run.report, "Resave All Drawing Sheets - Set") << run.box.toStdString();
  EXPECT_EQ(run.rows, QStringList{"Detail|Drawing file is write protected.|" + QDir::toNativeSeparators(b)});
  EXPECT_TRUE(run.cut.isEmpty()) << "columns cut: " << run.cut.join('|').toStdString();
  EXPECT_EQ(read(b).toUtf8(), bytes);
}
} // namespace
