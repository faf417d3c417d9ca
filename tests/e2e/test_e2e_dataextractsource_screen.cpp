// The extraction wizard's Define Data Source page in the running program, on an X server with real
// key presses and clicks: Add Folder Options refuses an empty folder, a folder chosen with its
// subfolders and the pattern "*.dxf" lists its drawings checked (one two levels down by its
// relative path), a drawing of other units asks "Drawing Unit Mismatch" on Next and "No" keeps
// the page, Select Entities' display options only hide the lines, and the settings file that
// Finish writes holds the folder, its drawings and the kind that Select Entities listed. An
// extraction whose folder takes new drawings automatically, edited after a batch run saved a
// drawing into that folder, shows "New Drawings Found" once. "Select entities in the current
// drawing" and its pick button hand the drawing to the command line; two lines picked by clicks
// and Enter bring the wizard back on its page, and Select Entities lists only "Line".
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// A drawing with one line, in the insertion units given.
const char* const kLineDrawing = R"(
import sys, ezdxf
doc = ezdxf.new("R2010")
doc.header["$INSUNITS"] = int(sys.argv[2])
doc.modelspace().add_line((0, 0), (5, 0))
doc.saveas(sys.argv[1])
print("made")
)";

class DataextractSourceScreenTest : public ScreenRunTest
{
protected:
  static QStringList windowsNamed(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"),
                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
      .split(QLatin1Char('\n'), QString::SkipEmptyParts);
  }
  static int windowsTitled(const QString& title) { return windowsNamed(title).size(); }

  bool waitForWindow(const QString& title, int ms = 15000)
  {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (windowsTitled(title) > 0)
        return true;
      m_program.waitForFinished(200);
    }
    return false;
  }

  void focus(const QString& title)
  {
    xdotool({QStringLiteral("search"), QStringLiteral("--name"),
             QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'),
             QStringLiteral("windowfocus")});
    m_program.waitForFinished(300);
  }

  void key(const char* name)
  {
    xdotool({QStringLiteral("key"), QLatin1String(name)});
    m_program.waitForFinished(700);
  }

  void drawing(const QString& path, int units)
  {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList made = runEzdxf(kLineDrawing, {path, QString::number(units)});
    ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
  }

  // A folder taking new drawings automatically, with old.dxf listed and new.dxf saved into it by a
  // batch run after; the program on screen with the wizard's Begin page set to edit the
  // extraction (det).
  void editWatchedFolder(const QString& det)
  {
    const QString watch = file(QStringLiteral("watch"));
    drawing(watch + "/old.dxf", 4);
    if (HasFatalFailure())
      return;
    write(
      QStringLiteral("watch.det"),
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n"
                     "  <data_source>\n    <drawings_radio_button>1</drawings_radio_button>\n"
                     "    <include_current_drawing>0</include_current_drawing>\n    <folders>\n"
                     "      <folder>\n        <folder_path>%1</folder_path>\n"
                     "        <auto_include_new_dwg>1</auto_include_new_dwg>\n"
                     "        <include_subfolder>1</include_subfolder>\n"
                     "        <utilize_wildcard>0</utilize_wildcard>\n        <wild-card></wild-card>\n"
                     "        <file>\n          <file_name>old.dxf</file_name>\n          <value>1</value>\n"
                     "        </file>\n      </folder>\n    </folders>\n  </data_source>\n"
                     "</Data_Extraction_Settings>\n")
        .arg(watch)
        .toUtf8());

    // A batch run saves a new drawing into the folder.
    write(QStringLiteral("save.scr"), QStringLiteral("_LINE\n0,0\n3,0\n\n_SAVEAS\nDXF\n2018\n%1\n_EXIT\n")
                                        .arg(watch + QStringLiteral("/new.dxf"))
                                        .toUtf8());
    RunOptions options;
    options.timeoutMs = 60000;
    const RunResult saved =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr")}, options);
    ASSERT_FALSE(saved.timedOut);
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(watch + "/new.dxf")) << saved.out.toStdString();

    startEditing(det);
  }

  // The program on screen with a drawing of its own, the wizard's Begin page set to edit the
  // extraction (det).
  void startEditing(const QString& det)
  {
    const QString current = file(QStringLiteral("current/current.dxf"));
    drawing(current, 4);
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), current}));
    m_program.waitForFinished(2000);
    typeLine(QStringLiteral("EXTRACTDATA"));
    const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");
    ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
    m_program.waitForFinished(1500);
    // "Edit an existing data extraction", its "..." and the file's path typed in the request.
    key("alt+e");
    key("Tab");
    key("Tab");
    key("space");
    ASSERT_TRUE(waitForWindow(QStringLiteral("Select Existing Data Extraction File")))
      << errors().toStdString();
    m_program.waitForFinished(800);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), det});
    key("Return");
    m_program.waitForFinished(500);
    focus(begin);
    xscreen::grab(m_shots, QStringLiteral("source-edit-existing"));
  }

  // From the data source page to Finish: the unit question answered Yes, the line's box on Select
  // Entities clicked (an edited extraction lists a kind it did not know unchecked), the pages
  // after it passed and Finish pressed.
  void finishWithTheLineChecked(const QString& source, const QString& shot)
  {
    focus(source);
    key("alt+n");
    if (waitForWindow(QStringLiteral("Drawing Unit Mismatch"), 3000))
      key("alt+y");
    const QString entities = QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)");
    ASSERT_TRUE(waitForWindow(entities)) << errors().toStdString();
    const QStringList wizard = windowsNamed(entities);
    ASSERT_FALSE(wizard.isEmpty());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), wizard.front(), QStringLiteral("25"),
             QStringLiteral("80"), QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
    xscreen::grab(m_shots, shot);
    for (int step = 4; step <= 8; ++step)
      key("alt+n");
    if (!waitForWindow(QStringLiteral("Data Extraction - Finish (Step 8 of 8)"))) {
      xscreen::grab(m_shots, shot + QStringLiteral("-not-finished"));
      FAIL() << errors().toStdString();
    }
    key("alt+f");
    m_program.waitForFinished(2000);
  }
};
} // namespace

TEST_F(DataextractSourceScreenTest, AddFolderListsItsDrawingsAndTheUnitQuestionKeepsThePage)
{
  if (!screenReady())
    return;
  const QString site = file(QStringLiteral("site"));
  drawing(site + "/a.dxf", 4);
  drawing(site + "/B.DXF", 4);
  // Meters: other units than the current drawing's.
  drawing(site + "/sub1/sub2/x.dxf", 6);
  {
    QFile notes(site + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  }
  // The extraction starts on a saved drawing (a new one asks to be saved first), in millimetres.
  const QString current = file(QStringLiteral("current/current.dxf"));
  drawing(current, 4);
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), current}));
  m_program.waitForFinished(2000);

  const QString det = file(QStringLiteral("folder.det"));
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Begin (Step 1 of 8)")))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  key("alt+n");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Save Data Extraction As"))) << errors().toStdString();
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), det});
  key("Return");
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  m_program.waitForFinished(800);

  // Add Folder; OK with no folder is refused and the dialog stays.
  const QString options = QStringLiteral("Add Folder Options");
  key("alt+f");
  ASSERT_TRUE(waitForWindow(options)) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("source-add-folder-options"));
  key("alt+o");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Folder"))) << errors().toStdString();
  xscreen::grab(m_shots, QStringLiteral("source-empty-folder-refused"));
  key("Return");
  m_program.waitForFinished(500);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Folder")), 0);
  ASSERT_EQ(windowsTitled(options), 1);

  // "..." (top right of the dialog) asks for the folder; its path is typed.
  const QStringList ids = windowsNamed(options);
  ASSERT_FALSE(ids.isEmpty());
  xdotool({QStringLiteral("windowfocus"), ids.front()});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ids.front(), QStringLiteral("482"),
           QStringLiteral("46"), QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(waitForWindow(QStringLiteral("Specify folder"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), site});
  key("Return");
  if (windowsTitled(QStringLiteral("Specify folder")) > 0)
    key("Return");
  m_program.waitForFinished(500);
  EXPECT_EQ(windowsTitled(QStringLiteral("Specify folder")), 0);
  focus(options);
  // The pattern: on, then "*.dxf"; subfolders are included by default.
  key("alt+w");
  key("Tab");
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("*.dxf")});
  m_program.waitForFinished(300);
  xscreen::grab(m_shots, QStringLiteral("source-folder-chosen"));
  key("alt+o");
  m_program.waitForFinished(800);
  EXPECT_EQ(windowsTitled(options), 0);
  focus(source);
  xscreen::grab(m_shots, QStringLiteral("source-folder-listed"));

  // Next: x.dxf is in meters; "No" keeps this page.
  key("alt+n");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Drawing Unit Mismatch"))) << errors().toStdString();
  xscreen::grab(m_shots, QStringLiteral("source-unit-mismatch"));
  key("alt+n");
  m_program.waitForFinished(800);
  EXPECT_EQ(windowsTitled(QStringLiteral("Drawing Unit Mismatch")), 0);
  EXPECT_EQ(windowsTitled(source), 1);
  focus(source);

  // "Yes" goes on to Select Entities, which lists the lines; on to Finish.
  key("alt+n");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Drawing Unit Mismatch"))) << errors().toStdString();
  key("alt+y");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)")))
    << errors().toStdString();
  const QString entities = QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)");
  focus(entities);
  xscreen::grab(m_shots, QStringLiteral("source-select-entities"));

  // All types off, then blocks only: the lines are hidden and Next does nothing; non-blocks only
  // shows them again, checked as they were.
  const QStringList wizard = windowsNamed(entities);
  ASSERT_FALSE(wizard.isEmpty());
  const auto click = [&](int x, int y) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), wizard.front(), QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  };
  click(90, 283);
  click(100, 309);
  xscreen::grab(m_shots, QStringLiteral("source-blocks-only"));
  key("alt+n");
  EXPECT_EQ(windowsTitled(entities), 1);
  click(100, 338);
  xscreen::grab(m_shots, QStringLiteral("source-non-blocks-only"));
  for (int step = 4; step <= 8; ++step)
    key("alt+n");
  if (!waitForWindow(QStringLiteral("Data Extraction - Finish (Step 8 of 8)"))) {
    xscreen::grab(m_shots, QStringLiteral("source-not-finished"));
    FAIL() << errors().toStdString();
  }
  key("alt+f");
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(det) && clock.elapsed() < 15000)
    m_program.waitForFinished(200);
  const QString written = QString::fromUtf8(readFile(det));
  ASSERT_FALSE(written.isEmpty()) << errors().toStdString();

  // The folder as chosen, every drawing checked by its path relative to the folder.
  EXPECT_TRUE(
    written.contains(QStringLiteral("<folder_path>%1</folder_path>").arg(QDir::toNativeSeparators(site))))
    << written.toStdString();
  EXPECT_TRUE(written.contains(QStringLiteral("<include_subfolder>1</include_subfolder>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<utilize_wildcard>1</utilize_wildcard>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<wild-card>*.dxf</wild-card>")));
  for (const char* name : {"a.dxf", "B.DXF", "sub1/sub2/x.dxf"})
    EXPECT_TRUE(written.contains(
      QStringLiteral("<file_name>%1</file_name>\n          <value>1</value>").arg(QLatin1String(name))))
      << name << "\n"
      << written.toStdString();
  EXPECT_FALSE(written.contains(QStringLiteral("notes.txt")));
  EXPECT_TRUE(written.contains(QStringLiteral("<disp_all_entity_types>0</disp_all_entity_types>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<disp_block_only>0</disp_block_only>")));
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>Line</object_name>\n        <display_name>Line</display_name>\n"
                   "        <check_state>1</check_state>")))
    << written.toStdString();
}

TEST_F(DataextractSourceScreenTest, ADrawingSavedIntoAListedFolderIsOfferedOnce)
{
  if (!screenReady())
    return;
  const QString det = file(QStringLiteral("watch.det"));
  editWatchedFolder(det);
  if (HasFatalFailure())
    return;
  const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");
  key("alt+n");

  const QString found = QStringLiteral("New Drawings Found");
  if (!waitForWindow(found)) {
    xscreen::grab(m_shots, QStringLiteral("source-no-new-drawings"));
    FAIL() << errors().toStdString();
  }
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("source-new-drawings-found"));
  focus(found);
  key("alt+o");
  m_program.waitForFinished(800);
  EXPECT_EQ(windowsTitled(found), 0);
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  focus(source);
  xscreen::grab(m_shots, QStringLiteral("source-new-drawing-listed"));

  // Next and Back: the page is shown again, and does not ask again.
  key("alt+n");
  if (waitForWindow(QStringLiteral("Drawing Unit Mismatch"), 3000))
    key("alt+y");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)")))
    << errors().toStdString();
  focus(QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)"));
  key("alt+b");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  m_program.waitForFinished(1500);
  EXPECT_EQ(windowsTitled(found), 0);

  // Finish writes the extraction back with the new drawing, checked. An edited extraction lists
  // a kind it did not know unchecked: the line's box is clicked.
  finishWithTheLineChecked(source, QStringLiteral("source-line-checked"));
  if (HasFatalFailure())
    return;
  const QString written = QString::fromUtf8(readFile(det));
  for (const char* name : {"old.dxf", "new.dxf"})
    EXPECT_TRUE(written.contains(
      QStringLiteral("<file_name>%1</file_name>\n          <value>1</value>").arg(QLatin1String(name))))
      << name << "\n"
      << written.toStdString();
}

// Back to Begin and Next, twice, with the same extraction chosen: the settings file is read once,
// "New Drawings Found" comes once, and Finish writes the folder once.
TEST_F(DataextractSourceScreenTest, BackToBeginAndNextAgainReadTheSettingsFileOnce)
{
  if (!screenReady())
    return;
  const QString det = file(QStringLiteral("watch.det"));
  editWatchedFolder(det);
  if (HasFatalFailure())
    return;
  const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");
  const QString found = QStringLiteral("New Drawings Found");
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  key("alt+n");
  ASSERT_TRUE(waitForWindow(found)) << errors().toStdString();
  m_program.waitForFinished(800);
  focus(found);
  key("alt+o");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  for (int again = 0; again < 2; ++again) {
    focus(source);
    key("alt+b");
    ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
    focus(begin);
    key("alt+n");
    ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
    EXPECT_FALSE(waitForWindow(found, 3000)) << "asked again after Back and Next " << again + 1;
    if (windowsTitled(found) > 0) {
      focus(found);
      key("alt+o");
    }
  }
  xscreen::grab(m_shots, QStringLiteral("source-back-next-again"));
  finishWithTheLineChecked(source, QStringLiteral("source-again-line-checked"));
  if (HasFatalFailure())
    return;
  const QString written = QString::fromUtf8(readFile(det));
  EXPECT_EQ(written.count(QStringLiteral("<folder_path>")), 1) << written.toStdString();
  EXPECT_EQ(written.count(QStringLiteral("<file_name>new.dxf</file_name>")), 1) << written.toStdString();
}

TEST_F(DataextractSourceScreenTest, PickedEntitiesComeBackToTheWizardAndAreListed)
{
  if (!screenReady())
    return;
  // Two upright lines and a circle between them; only the lines are picked.
  makeDrawing("import sys, ezdxf\n"
              "doc = ezdxf.new('R2018')\n"
              "msp = doc.modelspace()\n"
              "msp.add_line((0, 0), (0, 30))\n"
              "msp.add_line((40, 0), (40, 30))\n"
              "msp.add_circle((20, 15), 5)\n"
              "doc.saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("picked.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("picked.dxf"))}));
  m_program.waitForFinished(2000);
  // Where the lines are on the screen: the first and the last thin lit mark on the black view along
  // a row (the scroll bar beside the view is wide).
  const QImage shot = xscreen::grab(m_shots, QStringLiteral("source-pick-drawing"));
  const int row = shot.height() * 45 / 100;
  const auto lit = [&](int x) { return qGray(shot.pixel(x, row)) > 128; };
  int left = -1, right = -1;
  for (int x = 3; x < shot.width() * 3 / 4; ++x)
    if (lit(x) && !lit(x - 3) && !lit(x + 3)) {
      if (left < 0)
        left = x;
      right = x;
    }
  ASSERT_GE(left, 0) << "no line on the screen";
  ASSERT_GT(right, left + 100) << "one line on the screen";

  const QString det = file(QStringLiteral("picked.det"));
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Begin (Step 1 of 8)")))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  key("alt+n");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Save Data Extraction As"))) << errors().toStdString();
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), det});
  key("Return");
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  focus(source);

  // "Select entities in the current drawing", then the pick button beside it: the wizard goes.
  key("alt+e");
  const QStringList wizard = windowsNamed(source);
  ASSERT_FALSE(wizard.isEmpty());
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), wizard.front(), QStringLiteral("379"),
           QStringLiteral("115"), QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("source-specify-entities"));
  EXPECT_TRUE(xscreen::windowNamed(source).isEmpty()) << "the wizard stayed for the pick";

  // The two lines by clicks, then Enter: the wizard is back on the same page.
  // A line picked twice is still one entity, so a first click that only gives the drawing the
  // focus does no harm.
  for (const int x : {left, left, right}) {
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(row)});
    m_program.waitForFinished(400);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(800);
  }
  xscreen::grab(m_shots, QStringLiteral("source-entities-picked"));
  key("Return");
  ASSERT_TRUE(waitForWindow(source)) << "the wizard did not come back\n" << errors().toStdString();
  focus(source);
  xscreen::grab(m_shots, QStringLiteral("source-back-from-pick"));

  // Next lists the lines under their class name, and nothing else.
  key("alt+n");
  const QString entities = QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)");
  ASSERT_TRUE(waitForWindow(entities)) << errors().toStdString();
  focus(entities);
  xscreen::grab(m_shots, QStringLiteral("source-picked-lines"));
  for (int step = 4; step <= 8; ++step)
    key("alt+n");
  if (!waitForWindow(QStringLiteral("Data Extraction - Finish (Step 8 of 8)"))) {
    xscreen::grab(m_shots, QStringLiteral("source-pick-not-finished"));
    FAIL() << errors().toStdString();
  }
  key("alt+f");
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(det) && clock.elapsed() < 15000)
    m_program.waitForFinished(200);
  const QString written = QString::fromUtf8(readFile(det));
  ASSERT_FALSE(written.isEmpty()) << errors().toStdString();
  EXPECT_TRUE(written.contains(QStringLiteral("<drawings_radio_button>0</drawings_radio_button>")))
    << written.toStdString();
  const QRegularExpression handles(QStringLiteral("<handles>([^<]*)</handles>"));
  const QString picked = handles.match(written).captured(1).trimmed();
  EXPECT_EQ(picked.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts).size(), 2)
    << written.toStdString();
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>Line</object_name>\n        <display_name>Line</display_name>\n"
                   "        <check_state>1</check_state>")))
    << written.toStdString();
  EXPECT_FALSE(written.contains(QStringLiteral("<object_name>Circle</object_name>"))) << written.toStdString();
}

// A listed drawing that cannot be read: Next on Define Data Source names it in one box over the
// wizard (no recovery question), OK goes on to Select Entities with the others read, and Back and
// Next again do not ask again.
TEST_F(DataextractSourceScreenTest, AnUnreadableDrawingIsNamedInOneBoxAndTheOthersAreRead)
{
  if (!screenReady())
    return;
  const QString folder = file(QStringLiteral("sources"));
  drawing(folder + QStringLiteral("/good.dxf"), 4);
  if (HasFatalFailure())
    return;
  write(QStringLiteral("sources/bad.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
  const QString det = file(QStringLiteral("sources.det"));
  write(QStringLiteral("sources.det"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n"
                       "  <data_source>\n    <drawings_radio_button>1</drawings_radio_button>\n"
                       "    <include_current_drawing>0</include_current_drawing>\n    <folders>\n"
                       "      <folder>\n        <folder_path>%1</folder_path>\n"
                       "        <auto_include_new_dwg>0</auto_include_new_dwg>\n"
                       "        <include_subfolder>0</include_subfolder>\n"
                       "        <utilize_wildcard>0</utilize_wildcard>\n        <wild-card></wild-card>\n"
                       "        <file>\n          <file_name>good.dxf</file_name>\n          <value>1</value>\n"
                       "        </file>\n        <file>\n          <file_name>bad.dxf</file_name>\n"
                       "          <value>1</value>\n        </file>\n      </folder>\n    </folders>\n"
                       "  </data_source>\n</Data_Extraction_Settings>\n")
          .arg(folder)
          .toUtf8());
  startEditing(det);
  if (HasFatalFailure())
    return;
  const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  const QString entities = QStringLiteral("Data Extraction - Select Entities (Step 3 of 8)");
  key("alt+n");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  focus(source);
  key("alt+n");
  // The box has the wizard's own title.
  const QString box = QStringLiteral("Data Extraction");
  const bool shown = waitForWindow(box);
  xscreen::grab(m_shots, QStringLiteral("source-left-out"));
  ASSERT_TRUE(shown) << "no box named the unread drawing; see screenshots/source-left-out.png\n"
                     << errors().toStdString();
  EXPECT_EQ(windowsTitled(QStringLiteral("Drawing Recovery")), 0);
  focus(box);
  key("Return");
  ASSERT_TRUE(waitForWindow(entities)) << errors().toStdString();
  EXPECT_EQ(windowsTitled(box), 0);
  // Back and Next again: the drawing was named already.
  focus(entities);
  key("alt+b");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  focus(source);
  key("alt+n");
  ASSERT_TRUE(waitForWindow(entities)) << errors().toStdString();
  EXPECT_EQ(windowsTitled(box), 0) << "the box came again";
  xscreen::grab(m_shots, QStringLiteral("source-left-out-once"));
}
