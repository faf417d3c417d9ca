// EXTRACTDATA on an X server with real keys: typed in a drawing never saved, the program asks
// "Data Extraction - Save Changes" before anything else and Cancel ends the command without the
// wizard; in a saved drawing the wizard opens at its Begin page, which Escape closes at once. A
// script started in the window with LOADSCRIPT places a table of more than 2000 cells: the size
// question takes its default (Yes) as in a batch run, its text on the command line and standard
// error, and the script goes on to save the drawing.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// Shared tools of the three tests below, which look at the program from outside: windows are found
// by title through xdotool and keys are sent to the X server. The pauses are calls of
// m_program.waitForFinished, which return early if the program exits, so a crash is not waited out
// in full.
class DataextractSaveScreenTest : public ScreenRunTest
{
protected:
  // Counts the windows whose whole title matches. xdotool takes a regular expression, so the title
  // is escaped, since "(Step 1 of 8)" would otherwise be read as a group, and anchored, so that a
  // longer title does not count.
  static int windowsTitled(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"),
                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    search.waitForFinished(5000);
    // xdotool prints one window id per line; skipping empty parts drops the piece after the last
    // newline, so no output gives 0 and not 1.
    return QString::fromUtf8(search.readAllStandardOutput())
      .split(QLatin1Char('\n'), QString::SkipEmptyParts)
      .size();
  }

  // Polls about every 200 ms until the title shows up or ms has passed. Callers assert on the
  // result, because keys sent before the window exists would go elsewhere.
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

  // Sends one key by its xdotool name, then leaves the program 700 ms to react before the caller
  // looks at the screen.
  void key(const char* name)
  {
    xdotool({QStringLiteral("key"), QLatin1String(name)});
    m_program.waitForFinished(700);
  }
};
} // namespace

// The program starts without a drawing argument, so the drawing has no file yet.
TEST_F(DataextractSaveScreenTest, ANewDrawingIsToBeSavedFirstAndCancelEndsTheCommand)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  m_program.waitForFinished(2000);
  const QString question = QStringLiteral("Data Extraction - Save Changes");
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(question)) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("extract-save-question"));
  key("Escape");
  m_program.waitForFinished(1000);
  // Three windows must be absent: the question itself, the wizard it holds back, and the file
  // request that an answer other than Cancel could lead to.
  EXPECT_EQ(windowsTitled(question), 0);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Begin (Step 1 of 8)")), 0) << "no wizard";
  EXPECT_EQ(windowsTitled(QStringLiteral("Save Drawing As")), 0);
}

TEST_F(DataextractSaveScreenTest, ASavedDrawingOpensTheWizardWhichEscapeCloses)
{
  if (!screenReady())
    return;
  const QString drawing = file(QStringLiteral("saved.dxf"));
  // The blank line after 1,1 ends LINE, so that _SAVEAS is read as a command and not as another
  // point.
  write(QStringLiteral("save.scr"),
        "_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\n" + drawing.toUtf8() + "\n_EXIT\n");
  RunOptions saving;
  saving.timeoutMs = 60000;
  // The batch run has to end well before the window is started, as the drawing it writes is the
  // one opened there.
  ASSERT_EQ(
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr")}, saving).exitCode, 0);
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), drawing}));
  m_program.waitForFinished(2000);
  const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Save Changes")), 0);
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("extract-saved-begin"));
  key("Escape");
  m_program.waitForFinished(1000);
  EXPECT_EQ(windowsTitled(begin), 0);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Quit Wizard")), 0);
}

// Runs in three stages: ezdxf writes two drawings, the script places and saves the table in the
// window, and ezdxf reads the saved file back to count its rows and columns.
TEST_F(DataextractSaveScreenTest, AScriptInTheWindowTakesTheLargeTableQuestionsDefault)
{
  if (!screenReady())
    return;
  // 700 lines of their own rows, three columns each: more than 2000 cells.
  const QString drawing = file(QStringLiteral("many.dxf"));
  // The first drawing gets 700 lines, the second, src.dxf, a single one. The printed word shows
  // that the Python code ran to its end.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for i in range(700): d.modelspace().add_line((0, i), (10, i))\n"
                     "d.saveas(sys.argv[1])\n"
                     "e = ezdxf.new('R2018')\n"
                     "e.modelspace().add_line((0, 0), (1, 0))\n"
                     "e.saveas(sys.argv[2])\n"
                     "print('written')\n",
                     {drawing, file(QStringLiteral("src.dxf"))}),
            QStringList{QStringLiteral("written")});
  // Extracts the lines of the open drawing and of src.dxf. Layer is the one property checked; the
  // count and name columns make it three. Rows are not combined, so lines that are alike keep a
  // row each: 700 + 1 = 701.
  const QByteArray det =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <data_source>\n"
    "    <drawings_radio_button>1</drawings_radio_button>\n    <include_current_drawing>1</include_current_drawing>\n"
    "    <extract_from_blocks>1</extract_from_blocks>\n    <entities_in_mspace>1</entities_in_mspace>\n"
    "    <files>" +
    file(QStringLiteral("src.dxf")).toUtf8() +
    "</files>\n  </data_source>\n  <select_object>\n    <disp_all_entity_types>1</disp_all_entity_types>\n"
    "    <object_map>\n      <object>\n        <object_name>Line</object_name>\n"
    "        <display_name>Line</display_name>\n        <check_state>1</check_state>\n      </object>\n"
    "    </object_map>\n  </select_object>\n  <select_properties>\n    <property_map>\n"
    "      <property>\n        <object_name>Layer</object_name>\n        <display_name>Layer</display_name>\n"
    "        <check_state>1</check_state>\n      </property>\n    </property_map>\n"
    "  </select_properties>\n  <refined_data>\n    <combine_similar_row>0</combine_similar_row>\n"
    "    <column_count>1</column_count>\n    <column_name>1</column_name>\n  </refined_data>\n"
    "  <output>\n    <insert_table>1</insert_table>\n    <external_output>0</external_output>\n"
    "  </output>\n  <tableStyle>\n    <title_name>Lines</title_name>\n"
    "    <style_name>Standard</style_name>\n    <title_cell>1</title_cell>\n    <header_cell>2</header_cell>\n"
    "    <data_cell>3</data_cell>\n    <show_header>1</show_header>\n  </tableStyle>\n"
    "</Data_Extraction_Settings>\n";
  write(QStringLiteral("lines.det"), det);
  const QString saved = file(QStringLiteral("placed.dxf"));
  // In the user-data folder, which the program trusts for scripts.
  QDir().mkpath(file(QStringLiteral("appdata")));
  // After the insertion point 10,10 the next line is already _SAVEAS: the script holds no answer
  // for the size question. It has no _EXIT either, so the program stays open for the steps below.
  write(QStringLiteral("appdata/place.scr"), "-EXTRACTDATA\n" + file(QStringLiteral("lines.det")).toUtf8() +
                                       "\n10,10\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n");
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), drawing}));
  m_program.waitForFinished(2000);
  typeLine(QStringLiteral("_LOADSCRIPT"));
  typeLine(file(QStringLiteral("appdata/place.scr")));
  QElapsedTimer clock;
  clock.start();
  // Saving is the script's last command, so the file's appearance tells that the script got past
  // the question. The extra second afterwards gives the write time to finish.
  while (clock.elapsed() < 60000 && !QFileInfo::exists(saved))
    m_program.waitForFinished(250);
  m_program.waitForFinished(1000);
  // Taken before the assertion, so that the picture its message names exists when the script has
  // stopped.
  xscreen::grab(m_shots, QStringLiteral("extract-script-largetable"));
  ASSERT_TRUE(QFileInfo::exists(saved)) << "the script stopped; see screenshots/extract-script-largetable.png\n"
                                        << errors().toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("noru (message): \"Table exceeds 2000 cells\"")))
    << errors().toStdString();
  // In the AcDbTable subclass group 91 holds the number of rows and 92 the number of columns. One
  // line is printed per table, so the comparison also fails on a second table. Expected are 701 +
  // 2 = 703 rows by 3 columns, which makes 2109 cells and is over the limit of 2000.
  const QStringList tables = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "for t in d.modelspace().query('ACAD_TABLE'):\n"
                                      "    tags = t.xtags.get_subclass('AcDbTable')\n"
                                      "    print('table', tags.get_first_value(91), tags.get_first_value(92))\n",
                                      {saved});
  // The title, the header and a row per line of both drawings.
  EXPECT_EQ(tables, QStringList{QStringLiteral("table 703 3")});
  typeLine(QStringLiteral("_QUIT"));
  // The state is checked first because waitForFinished also returns false for a process that has
  // already ended, which would take a needless screenshot.
  if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(20000))
    xscreen::grab(m_shots, QStringLiteral("extract-script-quit"));
  EXPECT_EQ(m_program.state(), QProcess::NotRunning) << "see screenshots/extract-script-quit.png";
}
