// "Resave All Drawing Sheets" over real sheet set files and drawings: each drawing is written once
// with the sheet set's record of its first sheet (two sheets in one drawing: one write), the
// sheets not resaved (a drawing another instance holds, a missing drawing, a deleted layout, a
// sheet excluded from publishing) are reported and appended to the monthly log beside the ".dst"
// (two runs: two reports), a sheet set whose sheets all resave says so and logs nothing, the sheet
// operations are off during the pass, and the log's name never leaves the sheet set's folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProgressDialog>
#include <QTimer>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "RxObjectImpl.h"
#include "Sheetgroups/Palette/CVyDlgResaveAllSheets.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyfilelockmanager.h"
#include "cvyhostappservices.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
using noru::test::sheetgroups::HostServices;

OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// The message recorder is a bare function with no fixture to write to, so the list lives in a
// static that outlasts a single test. SetUp empties it, and a test that runs the resave twice
// clears it in between.
QStringList& boxes()
{
  static QStringList said;
  return said;
}
// The box's title is dropped, so the tests compare message texts alone.
bool recordBox(const QString&, const QString& text)
{
  boxes() << text;
  return true;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray bytesOf(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The default values double as the answer for a drawing that carries no record: an empty layout
// name and a count of 0.
struct Record
{
  QString layoutName;
  int updateCount = 0;
};

class ResaveTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // The publish list reads drawings through this loader, here the test host. The share mode
    // denies nothing to others, so reading does not shut out a writer.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    // Undone in the reverse order of the setup: the open sheet sets are closed while the sheet set
    // library is still initialized, and the base fixture goes last.
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Two attempts with a pause that does nothing, so a drawing that stays locked is given up at
    // once instead of slowing the test. TearDown puts a default policy back because the setting is
    // shared by the whole process.
    CSheetgroupsHelper::RetryPolicy quick;
    quick.attempts = 2;
    quick.pauseMs = 1;
    quick.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(quick);
    m_hub.hostServices = &m_host;
    boxes().clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    CVyMessageBox::SetUnattended(&recordBox);
  }
  void TearDown() override
  {
    CVyMessageBox::SetUnattended(nullptr);
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
    // The process runs only in a test that called holdElsewhere; elsewhere there is nothing to
    // kill or wait for.
    if (m_holder.state() != QProcess::NotRunning) {
      m_holder.kill();
      m_holder.waitForFinished(5000);
    }
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // The sheet set record the drawing carries.
  static Record recordIn(const QString& drawing)
  {
    Record out;
    // The drawing is read again from disk, so the result shows what was really written and not the
    // state of an object still in memory.
    OdDbDatabasePtr db = host().readFile(od(drawing), false, false, Oda::kShareDenyNo);
    OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(db).openObject());
    if (dictionary.isNull())
      return out;
    out.layoutName =
      CSheetgroupsHelper::getFromSheetSetDataDict(dictionary, CVyString("LayoutName")).toQString();
    // The count is the first value of an xrecord. A missing xrecord or an empty chain counts as 0,
    // the same as never written.
    OdDbXrecordPtr count = OdDbXrecord::cast(dictionary->getAt(L"UpdateCount", OdDb::kForRead));
    OdResBufPtr rb = count.isNull() ? OdResBufPtr() : count->rbChain();
    out.updateCount = rb.isNull() ? 0 : rb->getInt32();
    return out;
  }

  // A drawing with the given paper layouts, written as DXF; the layouts' handles by name.
  QString makeDrawing(const QString& name, const QStringList& layouts)
  {
    OdDbDatabasePtr db = newDrawing();
    // A new drawing may already have a layout of that name, so only the missing ones are created.
    for (const QString& layout : layouts)
      if (db->findLayoutNamed(od(layout)).isNull())
        host().layoutManager()->createLayout(od(layout), db);
    // The key joins file and layout, such as "A.dxf:Plan", since two drawings may use the same
    // layout name. makeSheetSet looks the handles up by this key, so the drawings have to be made
    // before the sheet set.
    for (const QString& layout : layouts)
      m_handles[name + ":" + layout] = qs(db->findLayoutNamed(od(layout)).getHandle().ascii());
    const QString file = path(name);
    QFile out(file);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning QString does not allow.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file;
  }

  // One sheet of the set to build. The drawing is a file name inside the temporary folder and need
  // not exist; the last field may be left out for a sheet that is published.
  struct Row
  {
    QString subset; // empty: in the sheet set itself
    QString title, drawing, layout;
    bool noPublish = false;
  };
  QString makeSheetSet(const QString& name, const std::vector<Row>& rows)
  {
    const QString file = path(name + ".dst");
    // A manager made for this call builds the file, and the tests hand its path to the palette,
    // which opens it from disk like any other sheet set.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(od(name));
    std::map<QString, OdSmSubsetPtr> subsets;
    for (const Row& row : rows) {
      OdSmSubsetPtr into = set;
      // Rows naming the same subset share it: three rows with "Plans" create one subset holding
      // three sheets, in row order.
      if (!row.subset.isEmpty()) {
        if (!subsets.count(row.subset))
          subsets[row.subset] = set->createSubset(od(row.subset), L"");
        into = subsets[row.subset];
      }
      // A layout that makeDrawing did not register gets the handle "FFFF". That covers
      // "Gone.dxf:Plan", whose drawing is never made, and "C.dxf:NoSuchLayout", whose drawing
      // exists without that layout.
      OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
        db, into, CVyString(QDir::toNativeSeparators(path(row.drawing))), CVyString(row.layout),
        CVyString(row.title), CVyString(QString()),
        CVyString(m_handles.value(row.drawing + ":" + row.layout, QStringLiteral("FFFF"))));
      sheet->setDoNotPlot(row.noPublish);
    }
    db->save();
    return file;
  }

  // Another process holds the drawing's edit lock, as another instance editing it does.
  void holdElsewhere(const QString& drawing)
  {
    QFile info(drawing + ".dwl");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The user named here is the one the report is expected to show: "being edited by someone".
    // The text is written and the file closed before the lock is taken on it.
    info.write("user=someone\nmachine=elsewhere\ntime=30 Dec 2026 10:00:00\npid=1\n");
    info.close();
    m_holder.start("flock", {"-x", drawing + ".dwl", "sleep", "60"});
    ASSERT_TRUE(m_holder.waitForStarted(5000));
    // waitForStarted tells that the process runs, not that it has the lock yet, so the lock is
    // polled for up to 100 times 50 ms, about 5 seconds. The process keeps it while its sleep of
    // 60 seconds lasts.
    for (int i = 0; i < 100 && !CVyFileLockManager::Get()->IsLockedElsewhere(drawing); ++i)
      QThread::msleep(50);
    ASSERT_TRUE(CVyFileLockManager::Get()->IsLockedElsewhere(drawing));
  }

  // The report the resave showed: its title, rows ("title|status|location") and log, accepted.
  struct Report
  {
    QString title;
    QStringList rows;
    QString log;
    bool logSaved = false;
    bool operationsOff = false;
  };
  // Queues the answer, so it has to be called before the resave. The lambda keeps references to
  // the report and the palette; both must live until the dialog has been answered.
  void answerReport(Report& report, CVySheetGroupPalettePanel& palette)
  {
    CVyScriptedAnswer answer;
    answer.apply = [&report, &palette](QDialog* dialog) {
      auto* shown = qobject_cast<CVyDlgResaveAllSheets*>(dialog);
      report.title = shown->windowTitle();
      for (int r = 0; r < shown->table()->rowCount(); ++r)
        report.rows << shown->table()->item(r, 0)->text() + "|" + shown->table()->item(r, 1)->text() + "|" +
                         shown->table()->item(r, 2)->text();
      report.log = shown->pathLabel()->text();
      report.logSaved = shown->logSaved();
      // Sampled while the dialog is up, before rmbResaveAllSheets has returned. A check after the
      // call would find the operations already on again.
      report.operationsOff = !palette.sheetOperationsEnabled();
      shown->OnOk();
      return shown->result();
    };
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgResaveAllSheets"), answer);
  }

  QTemporaryDir m_dir;
  QMap<QString, QString> m_handles;
  QProcess m_holder;
  // Declared before the hub that points to it, so it is destroyed after the hub.
  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
};

TEST_F(ResaveTest, EachDrawingIsWrittenOnceAndTheSheetsNotResavedAreLoggedMonthly)
{
  const QString a = makeDrawing("A.dxf", {"Plan", "Section"});
  const QString held = makeDrawing("B.dxf", {"Detail"});
  const QString c = makeDrawing("C.dxf", {"Elevation"});
  const QString d = makeDrawing("D.dxf", {"Notes"});
  const QString set = makeSheetSet("Tower", {{"Plans", "Plan", "A.dxf", "Plan"},
                                             {"Plans", "Section", "A.dxf", "Section"},
                                             {"Plans", "Detail", "B.dxf", "Detail"},
                                             {"", "Gone", "Gone.dxf", "Plan"},
                                             {"", "Deleted", "C.dxf", "NoSuchLayout"},
                                             {"", "Notes", "D.dxf", "Notes", true}});
  holdElsewhere(held);
  // Taken before the pass, so that even a rewrite that adds no record would show as a difference.
  const QByteArray heldBefore = bytesOf(held), notesBefore = bytesOf(d);
  // The scope comes before the palette, so the services are in place when the palette is built and
  // still there when it is destroyed.
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  ASSERT_TRUE(palette.sheetOperationsEnabled());

  Report report;
  answerReport(report, palette);
  palette.rmbResaveAllSheets();
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << "the report was shown";
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join('|').toStdString();
  EXPECT_TRUE(palette.sheetOperationsEnabled()) << "restored after the pass";
  EXPECT_TRUE(report.operationsOff) << "off while the pass runs";

  // A: written once, for its first sheet.
  const Record written = recordIn(a);
  EXPECT_EQ(written.layoutName, "Plan");
  EXPECT_EQ(written.updateCount, 1);
  EXPECT_EQ(recordIn(c).updateCount, 0) << "no layout found: not written";
  EXPECT_EQ(bytesOf(held), heldBefore) << "held by another instance: not written";
  EXPECT_EQ(bytesOf(d), notesBefore) << "excluded from publishing: not written";

  const auto native = [](const QString& p) { return QDir::toNativeSeparators(p); };
  // The rows follow the order of the sheets in the set, without the two sheets of A. A missing
  // drawing and a missing layout share one status text, so the location tells them apart.
  const QStringList rows{"Detail|Drawing sheet is being edited by someone|" + native(held),
                         "Gone|Drawing sheet not found in this drawing|" + native(path("Gone.dxf")),
                         "Deleted|Drawing sheet not found in this drawing|" + native(c),
                         "Notes|Drawing sheet is excluded from publishing; not resaved|" + native(d)};
  EXPECT_EQ(report.title, "Resave All Drawing Sheets - Tower");
  EXPECT_EQ(report.rows, rows);
  const QString log = path("Tower_Resave All Drawing Sheets Report_" +
                           QDateTime::currentDateTime().toString("MMMM yyyy") + ".log");
  EXPECT_EQ(report.log, log);
  EXPECT_TRUE(report.logSaved);
  QString once;
  for (const QString& row : rows) {
    const QStringList parts = row.split('|');
    // The log puts the location before the status, while a table row has the status second; hence
    // parts[2] ahead of parts[1].
    once += "Drawing Sheet: " + parts[0] + "\nLocation: " + parts[2] + "\nStatus: " + parts[1] + "\n\n";
  }
  EXPECT_EQ(QString::fromUtf8(bytesOf(log)), once);

  // A second run in the same month adds its report after the first; A is written once more.
  Report second;
  answerReport(second, palette);
  palette.rmbResaveAllSheets();
  EXPECT_EQ(second.rows, rows);
  EXPECT_EQ(QString::fromUtf8(bytesOf(log)), once + once);
  EXPECT_EQ(recordIn(a).updateCount, 2);
}

TEST_F(ResaveTest, ASheetSetWhoseSheetsAllResaveSaysSoAndLogsNothing)
{
  const QString a = makeDrawing("A.dxf", {"Plan", "Section"});
  const QString b = makeDrawing("B.dxf", {"Detail"});
  const QString set = makeSheetSet("Tower", {{"", "Plan", "A.dxf", "Plan"},
                                             {"Plans", "Detail", "B.dxf", "Detail"},
                                             {"Plans", "Section", "A.dxf", "Section"}});
  const qint64 setTime = QFileInfo(set).lastModified().toMSecsSinceEpoch();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  // This answer is meant to stay unused. Finding it among the leftovers afterwards, with 1 for
  // Accepted, proves that no report dialog asked for it.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgResaveAllSheets"), QDialog::Accepted);
  palette.rmbResaveAllSheets();
  EXPECT_EQ(CVyScriptedAnswers::Leftovers(), QStringList{"CVyDlgResaveAllSheets: 1"}) << "no report";
  EXPECT_EQ(boxes(), QStringList{"The \"Tower\" sheet set has been resaved."});
  EXPECT_EQ(recordIn(a).layoutName, "Plan");
  EXPECT_EQ(recordIn(a).updateCount, 1);
  EXPECT_EQ(recordIn(b).layoutName, "Detail");
  EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.log"}).isEmpty());
  EXPECT_EQ(QFileInfo(set).lastModified().toMSecsSinceEpoch(), setTime) << "the sheet set is not saved";

  // An empty sheet set: nothing to write, and said so.
  boxes().clear();
  // Tower is closed first, so the next pass works on the empty set alone.
  palette.closeSheetGroup(palette.getCurrentSmDb().get());
  const QString empty = makeSheetSet("Empty", {});
  ASSERT_EQ(palette.openSheetGroupFromFile(empty), 2);
  palette.rmbResaveAllSheets();
  EXPECT_EQ(boxes(), QStringList{"The \"Empty\" sheet set has been resaved."});
}

TEST_F(ResaveTest, StopEndsThePassAfterTheSheetInHandWithoutReportOrMessage)
{
  const QString a = makeDrawing("A.dxf", {"Plan"});
  const QString b = makeDrawing("B.dxf", {"Detail"});
  const QString set = makeSheetSet(
    "Tower",
    {{"", "Plan", "A.dxf", "Plan"}, {"", "Detail", "B.dxf", "Detail"}, {"", "Gone", "Gone.dxf", "Plan"}});
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  // Stop pressed while the first sheet is shown.
  QTimer stop;
  // A timer of 0 ms fires whenever the pass lets events be processed. The label is checked so that
  // the cancel falls on the first of the three sheets; the missing "Gone.dxf" further on would
  // have caused a report had the pass continued.
  QObject::connect(&stop, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(widget))
        if (progress->isVisible() && progress->labelText().endsWith("File 1 of 3 in progress."))
          progress->cancel();
  });
  stop.start(0);
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgResaveAllSheets"), QDialog::Accepted);
  palette.rmbResaveAllSheets();
  stop.stop();
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join('|').toStdString();
  EXPECT_EQ(CVyScriptedAnswers::Leftovers(), QStringList{"CVyDlgResaveAllSheets: 1"}) << "no report";
  EXPECT_EQ(recordIn(a).updateCount, 1) << "the sheet in hand is finished";
  EXPECT_EQ(recordIn(b).updateCount, 0) << "the rest is left";
  EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.log"}).isEmpty());
  EXPECT_TRUE(palette.sheetOperationsEnabled());
}

TEST_F(ResaveTest, TheLogStaysInTheSheetSetsFolderAndAFailedWriteKeepsTheOldLog)
{
  const QDateTime when(QDate(2026, 12, 30), QTime(12, 0));
  const QString folder = QDir(m_dir.path()).filePath("sets");
  const QString dst = folder + "/Tower.dst";
  const struct
  {
    const char* name;
    const char* file;
  } cases[] = {{"Tower", "Tower"}, {"../../etc/x", ".._.._etc_x"}, {"..", ".."}, {"a\\b/c", "a_b_c"}};
  for (const auto& c : cases) {
    const QString log = CVyDlgResaveAllSheets::logFilePath(dst, c.name, when);
    EXPECT_EQ(QFileInfo(log).path(), folder) << c.name;
    EXPECT_EQ(QFileInfo(log).fileName(),
              QString(c.file) + "_Resave All Drawing Sheets Report_" + when.toString("MMMM yyyy") + ".log")
      << c.name;
  }

  // The old reports stay and the new one follows them; a log that is no file is left alone and
  // the failure said.
  const QString log = path("Tower.log");
  {
    QFile old(log);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier\n\n");
  }
  QFile(log).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  // Read back instead of comparing with the flags set above, since Qt may report further flags for
  // the current user.
  const QFileDevice::Permissions mode = QFileInfo(log).permissions();
  const CVyResaveStatusList list{{"Plan", "/p/A.dxf", "why"}};
  QString error;
  ASSERT_TRUE(CVyDlgResaveAllSheets::saveToLogFile(log, list, &error)) << error.toStdString();
  EXPECT_EQ(bytesOf(log), "earlier\n\nDrawing Sheet: Plan\nLocation: /p/A.dxf\nStatus: why\n\n");
  EXPECT_EQ(QFileInfo(log).permissions(), mode) << "the log keeps its mode";
  // A folder in the log's place cannot be opened for writing. Below, missing parent folders make
  // the save fail as well; they are not created for it.
  ASSERT_TRUE(QDir().mkpath(path("Folder.log")));
  EXPECT_FALSE(CVyDlgResaveAllSheets::saveToLogFile(path("Folder.log"), list, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(CVyDlgResaveAllSheets::saveToLogFile(path("no/such/folder/x.log"), list, &error));

  // The report says where its log could not go, and why.
  const QString blocked =
    CVyDlgResaveAllSheets::logFilePath(path("Tower.dst"), "Tower", QDateTime::currentDateTime());
  // A folder takes the very path the dialog will work out for this month. The dialog tries to save
  // as it is constructed, so logSaved can be asked right away.
  ASSERT_TRUE(QDir().mkpath(blocked));
  CVyDlgResaveAllSheets report(nullptr, list, path("Tower.dst"), "Tower");
  EXPECT_FALSE(report.logSaved());
  QStringList labels;
  for (QLabel* label : report.findChildren<QLabel*>())
    labels << label->text();
  EXPECT_TRUE(labels.contains("This report could not be saved in:")) << labels.join('|').toStdString();
  // The label holds the path, a line break and then the reason. The table still lists its row
  // although the log was not written.
  EXPECT_TRUE(report.pathLabel()->text().startsWith(blocked + "\n"))
    << report.pathLabel()->text().toStdString();
  EXPECT_EQ(report.table()->rowCount(), 1);
}
} // namespace
