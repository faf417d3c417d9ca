// The extraction wizard's pages from Select Properties to Table Style on the main window of the
// running program, on an X server with real keys and clicks, over a saved drawing of lines and
// circles: the category filter hides the file and the entities' general properties (Next has
// nothing to extract) and brings them back ticked, Refine Data's boxes and its full preview, Choose Output refusing a ".xls" name
// and a missing folder and asking before writing a bare name beside the drawing, a table title
// and cell styles on Table Style, and the settings file Finish writes with all of it. Without a
// table to insert, Next on Choose Output goes straight to Finish and Back straight back.
// Driven to the end (two properties ticked, identical rows combined and counted, a table and a
// .csv, a title in the header cell style and the header row in the data style), Finish and a
// click at the insertion point: the .det with its six sections, the CSV's rows, and the drawing
// saved with _SAVEAS holds the table with its title and header rows in those cell styles. The
// Table Style page's style button, clicked, opens the table style dialog; a style made there is
// offered on the page and written by Finish.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

const char* const kPlan = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((0, 0), (40, 0)), ((40, 0), (40, 30)), ((0, 30), (0, 0))):
    msp.add_line(a, b)
for c in ((10, 10), (25, 15)):
    msp.add_circle(c, 3)
doc.saveas(sys.argv[1])
print('made')
)";

class DataextractPagesScreenTest : public ScreenRunTest
{
protected:
  static QStringList windowsTitled(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"),
                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
      .split(QLatin1Char('\n'), QString::SkipEmptyParts);
  }

  bool waitForWindow(const QString& title, int ms = 15000)
  {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (!windowsTitled(title).isEmpty())
        return true;
      m_program.waitForFinished(200);
    }
    return false;
  }

  // The wizard's window as x, y, width, height on the screen.
  QRect wizardGeometry()
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                             QStringLiteral("^Data Extraction - .* of 8\\)$"),
                                             QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    search.waitForFinished(5000);
    QRect box;
    for (const QString& line : QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const int v = line.section(QLatin1Char('='), 1).toInt();
      if (line.startsWith(QLatin1String("X=")))
        box.moveLeft(v);
      else if (line.startsWith(QLatin1String("Y=")))
        box.moveTop(v);
      else if (line.startsWith(QLatin1String("WIDTH=")))
        box.setWidth(v);
      else if (line.startsWith(QLatin1String("HEIGHT=")))
        box.setHeight(v);
    }
    return box;
  }

  void clickInWizard(int x, int y)
  {
    const QRect box = wizardGeometry();
    xdotool({QStringLiteral("mousemove"), QString::number(box.left() + x), QString::number(box.top() + y)});
    m_program.waitForFinished(200);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(700);
  }

  static void focusWizard()
  {
    xdotool({QStringLiteral("search"), QStringLiteral("--name"),
             QStringLiteral("^Data Extraction - .* of 8\\)$"), QStringLiteral("windowfocus")});
  }

  void key(const char* name, int ms = 700)
  {
    xdotool({QStringLiteral("key"), QLatin1String(name)});
    m_program.waitForFinished(ms);
  }

  void type(const QString& text)
  {
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    m_program.waitForFinished(500);
  }

  // Answers the "Save As" box with its default button and gives the wizard the keyboard again.
  bool answerSaveAs()
  {
    if (!waitForWindow(QStringLiteral("Save As"), 8000))
      return false;
    m_program.waitForFinished(500);
    key("Return");
    focusWizard();
    m_program.waitForFinished(500);
    return windowsTitled(QStringLiteral("Save As")).isEmpty();
  }

  static QString step(int n, const char* page)
  {
    return QStringLiteral("Data Extraction - %1 (Step %2 of 8)").arg(QLatin1String(page)).arg(n);
  }

  // The program on screen over plan.dxf, EXTRACTDATA typed and a new extraction saved as det:
  // the wizard on Define Data Source.
  void startNewExtraction(const QString& det)
  {
    makeDrawing(kPlan, QStringLiteral("plan.dxf"));
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
      << errors().toStdString();
    m_program.waitForFinished(2000);
    typeLine(QStringLiteral("EXTRACTDATA"));
    ASSERT_TRUE(waitForWindow(step(1, "Begin"))) << errors().toStdString();
    m_program.waitForFinished(1000);
    key("alt+n");
    ASSERT_TRUE(waitForWindow(QStringLiteral("Save Data Extraction As"))) << errors().toStdString();
    m_program.waitForFinished(800);
    type(det);
    key("Return");
    ASSERT_TRUE(waitForWindow(step(2, "Define Data Source"))) << errors().toStdString();
    focusWizard();
  }
};
} // namespace

TEST_F(DataextractPagesScreenTest, PropertiesFilterRefineOutputAndTableStyleReachedWithKeysAndClicks)
{
  if (!screenReady())
    return;
  const QString det = file(QStringLiteral("plan.det"));
  startNewExtraction(det);
  if (HasFatalFailure())
    return;
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(3, "Select Entities"))) << errors().toStdString();
  key("alt+n");
  const QString properties = step(4, "Select Properties");
  ASSERT_TRUE(waitForWindow(properties)) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("pages-properties"));

  // The category filter ("Drawing", then the entities' "General" and "Geometry"): the three boxes
  // cleared from the keyboard hide every row, and with nothing shown ticked Next does nothing.
  const QRect wizard = wizardGeometry();
  clickInWizard(wizard.width() - 80, wizard.height() - 90);
  key("Home");
  key("space");
  key("Down");
  key("space");
  key("Down");
  key("space");
  xscreen::grab(m_shots, QStringLiteral("pages-category-cleared"));
  key("alt+n");
  EXPECT_FALSE(windowsTitled(properties).isEmpty()) << "Next went on with nothing to extract";
  key("space");
  key("Up");
  key("space");
  key("Up");
  key("space");
  xscreen::grab(m_shots, QStringLiteral("pages-category-ticked"));
  key("alt+n");
  const QString refine = step(5, "Refine Data");
  ASSERT_TRUE(waitForWindow(refine)) << "the category's rows did not come back ticked\n"
                                     << errors().toStdString();
  m_program.waitForFinished(800);

  // Refine Data: identical rows apart, no count column, and the full preview.
  key("alt+i");
  key("alt+o");
  xscreen::grab(m_shots, QStringLiteral("pages-refine"));
  key("alt+f");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Full Preview"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("pages-full-preview"));
  key("Escape");
  EXPECT_TRUE(windowsTitled(QStringLiteral("Data Extraction - Full Preview")).isEmpty());
  focusWizard();
  key("alt+n");
  const QString output = step(6, "Choose Output");
  ASSERT_TRUE(waitForWindow(output)) << errors().toStdString();
  m_program.waitForFinished(800);

  // Choose Output: the external file box (after the insert box), then its name.
  key("alt+i");
  key("alt+i");
  key("Tab");
  key("space");
  key("Tab");
  xscreen::grab(m_shots, QStringLiteral("pages-output"));
  type(QStringLiteral("parts.xls"));
  key("alt+n");
  EXPECT_TRUE(answerSaveAs()) << "no box for the .xls name";
  EXPECT_FALSE(windowsTitled(output).isEmpty());
  type(QDir(file(QStringLiteral("missing"))).filePath(QStringLiteral("parts.csv")));
  key("alt+n");
  EXPECT_TRUE(answerSaveAs()) << "no box for the missing folder";
  EXPECT_FALSE(windowsTitled(output).isEmpty());
  type(QStringLiteral("parts"));
  key("alt+n");
  EXPECT_TRUE(answerSaveAs()) << "no question before writing beside the drawing";
  const QString style = step(7, "Table Style");
  ASSERT_TRUE(waitForWindow(style)) << errors().toStdString();
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("pages-table-style"));

  // Table Style: a title, and the data cell style for the second row.
  clickInWizard(120, 130);
  type(QStringLiteral("Plan parts"));
  xscreen::grab(m_shots, QStringLiteral("pages-table-title"));
  key("Tab");
  key("Tab");
  key("Home");
  xscreen::grab(m_shots, QStringLiteral("pages-cell-styles"));
  focusWizard();
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(8, "Finish"))) << errors().toStdString();
  xscreen::grab(m_shots, QStringLiteral("pages-finish"));

  // Back from Finish to Choose Output, the table box cleared: straight to Finish and back.
  key("alt+b");
  ASSERT_TRUE(waitForWindow(style)) << errors().toStdString();
  key("alt+b");
  ASSERT_TRUE(waitForWindow(output)) << errors().toStdString();
  key("alt+i");
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(8, "Finish"))) << "the Table Style page was not passed over\n"
                                                << errors().toStdString();
  key("alt+b");
  ASSERT_TRUE(waitForWindow(output)) << errors().toStdString();
  key("alt+i");
  key("alt+n");
  ASSERT_TRUE(waitForWindow(style)) << errors().toStdString();
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(8, "Finish"))) << errors().toStdString();
  key("alt+f", 1500);
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(det) && clock.elapsed() < 15000)
    m_program.waitForFinished(200);
  const QString written = QString::fromUtf8(readFile(det));
  ASSERT_FALSE(written.isEmpty()) << errors().toStdString();

  const QString besideDrawing = QDir::toNativeSeparators(file(QStringLiteral("parts.csv")));
  EXPECT_TRUE(written.contains(QStringLiteral("<filepath>%1</filepath>").arg(besideDrawing)))
    << written.toStdString();
  EXPECT_TRUE(written.contains(QStringLiteral("<external_output>1</external_output>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<insert_table>1</insert_table>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<combine_similar_row>0</combine_similar_row>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<column_count>0</column_count>")));
  EXPECT_TRUE(written.contains(QStringLiteral("<title_name>Plan parts</title_name>")))
    << written.toStdString();
  EXPECT_TRUE(written.contains(QStringLiteral("<header_cell>3</header_cell>"))) << written.toStdString();
  // The file properties came back ticked, their category shown.
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>Author</object_name>\n        <display_name>Author</display_name>\n        "
                   "<check_state>1</check_state>")))
    << written.toStdString();
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>Drawing</object_name>\n        <display_name>Drawing</display_name>\n       "
                   " <check_state>1</check_state>")))
    << written.toStdString();
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>Color</object_name>\n        <display_name>Color</display_name>\n        "
                   "<check_state>1</check_state>")))
    << written.toStdString();
  EXPECT_TRUE(written.contains(
    QStringLiteral("<object_name>General</object_name>\n        <display_name>General</display_name>\n       "
                   " <check_state>1</check_state>")))
    << written.toStdString();
}

// The Table Style page's "View table styles" button, clicked with the pointer: the table style
// dialog shows over the wizard; a style named there and made with New is in the page's list when
// the dialog closes, and chosen there it is the style Finish writes.
TEST_F(DataextractPagesScreenTest, TheTableStyleButtonClickedOpensTheStylesAndANewOneIsListed)
{
  if (!screenReady())
    return;
  const QString det = file(QStringLiteral("styles.det"));
  startNewExtraction(det);
  if (HasFatalFailure())
    return;
  int page = 2;
  for (const char* next : {"Select Entities", "Select Properties", "Refine Data", "Choose Output", "Table Style"}) {
    key("alt+n");
    ASSERT_TRUE(waitForWindow(step(++page, next))) << next << "\n" << errors().toStdString();
    m_program.waitForFinished(500);
  }
  m_program.waitForFinished(800);
  // The button right of the style list.
  clickInWizard(279, 52);
  const QString dialog = QStringLiteral("Table Style");
  const bool shown = waitForWindow(dialog, 10000);
  xscreen::grab(m_shots, QStringLiteral("pages-table-style-dialog"));
  ASSERT_TRUE(shown) << "no table style dialog; see screenshots/pages-table-style-dialog.png\n"
                     << errors().toStdString();
  xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Table Style$"),
           QStringLiteral("windowfocus")});
  m_program.waitForFinished(500);
  // From the list to the name, then New.
  key("Tab");
  type(QStringLiteral("Parts"));
  key("alt+n");
  xscreen::grab(m_shots, QStringLiteral("pages-table-style-made"));
  key("Escape");
  ASSERT_TRUE(windowsTitled(dialog).isEmpty()) << "Escape left the table styles open";
  focusWizard();
  // The list, opened by a click, holds the new style, first by name.
  clickInWizard(200, 52);
  key("Home");
  key("Return");
  xscreen::grab(m_shots, QStringLiteral("pages-table-style-chosen"));
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(8, "Finish"))) << errors().toStdString();
  key("alt+f", 1500);
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(det) && clock.elapsed() < 15000)
    m_program.waitForFinished(200);
  const QString written = QString::fromUtf8(readFile(det));
  EXPECT_TRUE(written.contains(QStringLiteral("<style_name>Parts</style_name>"))) << written.toStdString();
}

namespace
{
// Per table: "table <rows> <columns>", then per cell "cell <row> <column> <text>|<cell style>".
const char* const kTableCells = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for t in d.modelspace().query('ACAD_TABLE'):
    tags = t.xtags.get_subclass('AcDbTable')
    rows, columns = tags.get_first_value(91), tags.get_first_value(92)
    print('table', rows, columns)
    cells = []
    for code, value in tags:
        if code == 171:
            cells.append(['', ''])
        elif cells and code == 1:
            cells[-1][0] = value
        elif cells and code == 300:
            cells[-1][1] = value
    for i, (text, style) in enumerate(cells):
        print('cell', i // columns, i % columns, text + '|' + style)
)";
} // namespace

TEST_F(DataextractPagesScreenTest, ExtractDataDrivenToTheEndInsertsTheTableAndWritesTheCsv)
{
  if (!screenReady())
    return;
  const QString det = file(QStringLiteral("parts.det"));
  startNewExtraction(det);
  if (HasFatalFailure())
    return;
  // The current drawing is the data source; its lines and circles are both listed, checked.
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(3, "Select Entities"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("end-entities"));
  key("alt+n");
  const QString properties = step(4, "Select Properties");
  ASSERT_TRUE(waitForWindow(properties)) << errors().toStdString();
  m_program.waitForFinished(800);

  // Select Properties: "Uncheck All" from the table's menu, the drawing's and the geometry's
  // categories hidden, then the general properties Color and Layer (the first and the third, past
  // Hyperlink) ticked by their boxes.
  const QRect wizard = wizardGeometry();
  xdotool({QStringLiteral("mousemove"), QString::number(wizard.left() + 200),
           QString::number(wizard.top() + 200)});
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(800);
  key("Down", 300);
  key("Down", 300);
  key("Return");
  clickInWizard(wizard.width() - 80, wizard.height() - 90);
  key("Home");
  key("space");
  key("Down");
  key("Down");
  key("space");
  clickInWizard(25, 127);
  clickInWizard(25, 189);
  xscreen::grab(m_shots, QStringLiteral("end-properties"));
  key("alt+n");
  const QString refine = step(5, "Refine Data");
  ASSERT_TRUE(waitForWindow(refine)) << "no property ticked\n" << errors().toStdString();
  m_program.waitForFinished(800);

  // Refine Data: identical rows combined and the count column are on as they come; the preview.
  xscreen::grab(m_shots, QStringLiteral("end-refine"));
  key("alt+f");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Full Preview"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("end-full-preview"));
  key("Escape");
  focusWizard();
  key("alt+n");
  const QString output = step(6, "Choose Output");
  ASSERT_TRUE(waitForWindow(output)) << errors().toStdString();
  m_program.waitForFinished(800);

  // Choose Output: the table stays on, the external file is switched on and named.
  const QString csvPath = file(QStringLiteral("parts.csv"));
  key("alt+i");
  key("alt+i");
  key("Tab");
  key("space");
  key("Tab");
  type(csvPath);
  xscreen::grab(m_shots, QStringLiteral("end-output"));
  key("alt+n");
  if (waitForWindow(QStringLiteral("Save As"), 3000))
    answerSaveAs();
  const QString style = step(7, "Table Style");
  ASSERT_TRUE(waitForWindow(style)) << errors().toStdString();
  m_program.waitForFinished(1000);

  // Table Style: a title; the first row in the "Header" cell style, the second in "Data".
  clickInWizard(120, 130);
  type(QStringLiteral("Plan parts"));
  key("Tab");
  key("End");
  key("Tab");
  key("Home");
  xscreen::grab(m_shots, QStringLiteral("end-table-style"));
  focusWizard();
  key("alt+n");
  ASSERT_TRUE(waitForWindow(step(8, "Finish"))) << errors().toStdString();
  key("alt+f", 1500);

  // "Specify insertion point": a click in the drawing.
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(det) && clock.elapsed() < 15000)
    m_program.waitForFinished(200);
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("end-insertion-point"));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("end-table-placed"));
  const QString saved = file(QStringLiteral("placed.dxf"));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  for (const QString& line : {QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"), saved})
    typeLine(line);
  clock.restart();
  while (!QFileInfo::exists(saved) && clock.elapsed() < 15000)
    m_program.waitForFinished(250);
  m_program.waitForFinished(500);

  // The settings file with its six sections and what was chosen.
  const QString written = QString::fromUtf8(readFile(det));
  ASSERT_FALSE(written.isEmpty()) << errors().toStdString();
  for (const char* section :
       {"data_source", "select_object", "select_properties", "refined_data", "output", "tableStyle"})
    EXPECT_TRUE(written.contains(QStringLiteral("\n  <%1>").arg(QLatin1String(section))) &&
                written.contains(QStringLiteral("\n  </%1>").arg(QLatin1String(section))))
      << section << "\n"
      << written.toStdString();
  for (const char* tag : {"<combine_similar_row>1</combine_similar_row>", "<column_count>1</column_count>",
                          "<insert_table>1</insert_table>", "<external_output>1</external_output>",
                          "<title_name>Plan parts</title_name>", "<title_cell>2</title_cell>",
                          "<header_cell>3</header_cell>"})
    EXPECT_TRUE(written.contains(QLatin1String(tag))) << tag << "\n" << written.toStdString();

  // The CSV: the header and one combined row per kind, with its count.
  const QString csv = QString::fromUtf8(readFile(csvPath));
  EXPECT_TRUE(csv.contains(QStringLiteral("\"Count\",\"Name\",\"Color\",\"Layer\"\r\n"
                                         "\"2\",\"Circle\",\"ByLayer\",\"0\"\r\n"
                                         "\"3\",\"Line\",\"ByLayer\",\"0\"\r\n")))
    << csv.toStdString();
  EXPECT_EQ(csv.count(QStringLiteral("Circle")), 1) << csv.toStdString();
  EXPECT_FALSE(csv.contains(QStringLiteral("Author"))) << csv.toStdString();

  // The table in the saved drawing: the title and the header row in the chosen cell styles, then
  // the same rows as the CSV.
  const QStringList table = runEzdxf(kTableCells, {saved});
  const std::string shown = table.join('\n').toStdString();
  EXPECT_TRUE(table.contains(QStringLiteral("table 4 4"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 0 0 Plan parts|_HEADER"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 1 0 Count|_DATA"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 1 3 Layer|_DATA"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 2 1 Circle|_DATA"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 3 1 Line|_DATA"))) << shown;
  EXPECT_TRUE(table.contains(QStringLiteral("cell 3 0 3|_DATA"))) << shown;
}
