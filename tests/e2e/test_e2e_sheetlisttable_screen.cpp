// The sheet list table in the running program on an X server (label gl), worked with xdotool's
// real keys. The sheet set "Alpha" is opened in the palette by typing SSMATTACHDST and its path,
// two of its sheets are selected in the "Drawing Sheet List" tree through the tree's own
// selection (the test add-in's NORUTESTSELECTSHEETS), and "_EDITSHEETLISTTABLE" "_INSERT" is
// typed as the palette's insert action sends it: the dialog "Drawing Sheet List Table" shows, Return
// takes its OK, and a point typed at "Specify insertion point" places the table. The drawing saved
// with _SAVEAS and read back by ezdxf holds a table of four rows with the sheets' numbers and
// titles; a second insertion ended with Escape at the point leaves the drawing as it was. While the
// point is asked the table's outline, with the lines of its rows and columns, follows the pointer
// moved by xdotool on the OpenGL device in both profiles and on the painter device.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// Per table: "table <rows> <columns>", then its cells "r c text"; then the data links by name.
const char* const kTableFacts = "import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "for t in d.modelspace().query('ACAD_TABLE'):\n"
                                "    table = t.xtags.get_subclass('AcDbTable')\n"
                                "    rows, columns = table.get_first_value(91), table.get_first_value(92)\n"
                                "    print('table', rows, columns)\n"
                                "    texts = [v for c, v in table if c in (1, 302)]\n"
                                "    for text in texts:\n"
                                "        print('text', text)\n"
                                "links = d.rootdict.get('ACAD_DATALINK')\n"
                                "for name in sorted(links.keys() if links is not None else []):\n"
                                "    print('link', name)\n";

bool isBright(QRgb p) { return qRed(p) > 160 && qGreen(p) > 160 && qBlue(p) > 160; }

// The lines of the preview right of and below the pointer, drawn bright over model space.
PreviewLines linesBelowRight(const QImage& shot, const QPoint& at, const QRect& within)
{
  return previewLines(shot, at, within, isBright);
}

class SheetListTableScreenTest : public ScreenRunTest
{
protected:
  // Waits (at most 15 s) until a window of that name shows (shown) or has gone; its id, or empty.
  QString waitForWindow(const QString& name, bool shown)
  {
    QString window = xscreen::windowNamed(name);
    for (int waited = 0; waited < 15000 && window.isEmpty() == shown; waited += 250) {
      m_program.waitForFinished(250);
      window = xscreen::windowNamed(name);
    }
    return window;
  }
  QString said()
  {
    m_out += QString::fromLocal8Bit(m_program.readAllStandardOutput());
    return m_out + errors();
  }
  // Waits (at most 10 s) until the test add-in has said the text more often than before.
  bool waitForSaid(const QString& text, int before)
  {
    for (int i = 0; i < 40 && said().count(text) <= before; ++i)
      m_program.waitForFinished(250);
    return said().count(text) > before;
  }
  // The command typed at the main window's command line as the palette's insert action sends it;
  // the dialog's window, or empty.
  QString openDialog()
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    typeLine(QStringLiteral("_EDITSHEETLISTTABLE"));
    typeLine(QStringLiteral("_INSERT"));
    const QString dialog = waitForWindow(QStringLiteral("Drawing Sheet List Table"), true);
    if (!dialog.isEmpty())
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    else
      xscreen::grab(m_shots, QStringLiteral("sheetlisttable-nodialog"));
    return dialog;
  }
  // Return on the dialog: its OK; then the main window has the command line again.
  void acceptDialog(const QString& shot)
  {
    xscreen::grab(m_shots, shot);
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitForWindow(QStringLiteral("Drawing Sheet List Table"), false).isEmpty())
      << "Return did not take the dialog's OK\n"
      << said().toStdString();
    m_program.waitForFinished(500);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  }
  // Started on the device (the default one without); the painter device is chosen before the
  // drawing opens.
  void startWithTwoSheetsSelected(const ScreenDevice* device = nullptr);

  QString m_out;
};

// The sheet set Alpha with a sheet for each layout of sheets.dxf, made by a batch run of the test
// add-in; then the program on screen with two of its sheets selected in the palette.
void SheetListTableScreenTest::startWithTwoSheetsSelected(const ScreenDevice* device)
{
  makeDrawing("import sys, ezdxf\n"
              "d = ezdxf.new('R2018')\n"
              "d.modelspace().add_point((0, 0))\n"
              "d.modelspace().add_point((48, 36))\n"
              "for name in ('Plan', 'Section', 'Detail'):\n"
              "    d.layouts.new(name).add_line((0, 0), (1, 1))\n"
              "d.saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("sheets.dxf"));
  const QString dst = file(QStringLiteral("Alpha.dst"));
  runBatch(QStringLiteral("NoruTestSheetPlace.tx"),
           ("NORUTESTADDSHEET\n" + dst + "\n*\nPlan\nGround plan\nA-1\n" + "NORUTESTADDSHEET\n" + dst +
            "\n*\nSection\nSection AA\nA-2\n" + "NORUTESTADDSHEET\n" + dst + "\n*\nDetail\nDetail 1\nA-3\n")
             .toUtf8(),
           QStringLiteral("sheets.dxf"));
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(QFile::exists(dst));

  const QStringList arguments = {QStringLiteral("-nologo"), QStringLiteral("-ld"),
                                 QStringLiteral("NoruTestSheetList.tx")};
  if (device) {
    ASSERT_TRUE(startOnDevice(*device, arguments, file(QStringLiteral("sheets.dxf"))))
      << errors().toStdString();
  } else {
    ASSERT_TRUE(startOnScreen(arguments + QStringList{file(QStringLiteral("sheets.dxf"))}))
      << errors().toStdString();
    m_program.waitForFinished(1500);
  }
  typeLine(QStringLiteral("SSMATTACHDST"));
  typeLine(dst);
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("NORUTESTSELECTSHEETS"));
  typeLine(QStringLiteral("Ground plan|Section AA"));
  ASSERT_TRUE(waitForSaid(QStringLiteral("noru-test: selected 2"), 0)) << said().toStdString();
}

TEST_F(SheetListTableScreenTest, OkThenAPointPlacesTheTableAndEscapeAtThePointLeavesTheDrawing)
{
  if (!screenReady())
    return;
  startWithTwoSheetsSelected();
  if (HasFatalFailure())
    return;

  ASSERT_FALSE(openDialog().isEmpty()) << said().toStdString();
  acceptDialog(QStringLiteral("sheetlisttable-dialog"));
  typeLine(QStringLiteral("10,10"));
  m_program.waitForFinished(500);
  saveAs(QStringLiteral("list.dxf"));

  // Escape at the point: no table is added.
  ASSERT_FALSE(openDialog().isEmpty()) << said().toStdString();
  acceptDialog(QStringLiteral("sheetlisttable-dialog-again"));
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(500);
  saveAs(QStringLiteral("escaped.dxf"));
  typeLine(QStringLiteral("_QUIT"));
  if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(20000))
    xscreen::grab(m_shots, QStringLiteral("sheetlisttable-quit"));
  ASSERT_EQ(m_program.state(), QProcess::NotRunning) << "see screenshots/sheetlisttable-quit.png";
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors().toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  // Standard error holds the add-in's lines and the render trace the screen run asks for, no
  // warning or failure.
  const QRegularExpression fault(QStringLiteral("error|fail|warn|cannot|could not|QWidget|QObject"),
                                 QRegularExpression::CaseInsensitiveOption);
  for (const QString& line : errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    EXPECT_TRUE(line.startsWith(QStringLiteral("noru-test: ")) ||
                (line.startsWith(QStringLiteral("noru: ")) && !line.contains(fault)))
      << "on standard error: " << line.toStdString();

  const QStringList placed = runEzdxf(kTableFacts, {file(QStringLiteral("list.dxf"))});
  EXPECT_EQ(placed.count(QStringLiteral("table 4 2")), 1) << placed.join('\n').toStdString();
  EXPECT_EQ(placed.filter(QStringLiteral("table ")).size(), 1) << placed.join('\n').toStdString();
  for (const char* text : {"A-1", "Ground plan", "A-2", "Section AA"})
    EXPECT_TRUE(placed.contains(QStringLiteral("text ") + QString::fromLatin1(text)))
      << text << "\n"
      << placed.join('\n').toStdString();
  EXPECT_FALSE(placed.contains(QStringLiteral("text Detail 1"))) << "only the selected sheets are listed";
  EXPECT_TRUE(placed.contains(QStringLiteral("link Alpha"))) << placed.join('\n').toStdString();
  EXPECT_EQ(runEzdxf(kTableFacts, {file(QStringLiteral("escaped.dxf"))}), placed)
    << "Escape changed the drawing";
}

class SheetListTableOutlineTest : public SheetListTableScreenTest,
                                  public ::testing::WithParamInterface<ScreenDevice>
{
};

// The pointer moved to a point and then to another one further left and down while the insertion
// point is asked: each shot shows the outline with its row and column lines right of and below the
// pointer, and the first place is clear again once the pointer has left it.
TEST_P(SheetListTableOutlineTest, TheTableOutlineFollowsThePointer)
{
  if (!screenReady())
    return;
  const ScreenDevice& device = GetParam();
  startWithTwoSheetsSelected(&device);
  if (HasFatalFailure())
    return;
  ASSERT_FALSE(openDialog().isEmpty()) << said().toStdString();
  acceptDialog(QStringLiteral("sheetlisttable-outline-%1-dialog").arg(QLatin1String(device.name)));

  // The drawing's points span 48 by 36 units: the whole table fits into either box. The second
  // place lies left of and below the first one's box, so that neither its outline nor its
  // cross-hair reaches that box.
  const QPoint first(380, 150), second(40, 480);
  const QRect nearFirst(first, QSize(440, 260)), nearSecond(second, QSize(440, 260));
  auto shown = [](const PreviewLines& lines) { return lines.horizontal >= 3 && lines.vertical >= 2; };
  const QString name = QLatin1String(device.name);
  movePointer(first);
  const QImage atFirst = waitForShot(QStringLiteral("sheetlisttable-outline-%1-first").arg(name),
                                     [&](const QImage& s) { return shown(linesBelowRight(s, first, nearFirst)); });
  const PreviewLines first1 = linesBelowRight(atFirst, first, nearFirst);
  EXPECT_TRUE(shown(first1)) << first1.horizontal << " row lines, " << first1.vertical
                             << " column lines at the pointer; see screenshots/sheetlisttable-outline-"
                             << device.name << "-first.png";
  // The outline's corner is the table's position: at the pointer.
  EXPECT_LE(first1.box.left() - first.x(), 30) << "the outline starts away from the pointer";
  EXPECT_LE(first1.box.top() - first.y(), 40) << "the outline starts away from the pointer";

  movePointer(second);
  const QImage atSecond =
    waitForShot(QStringLiteral("sheetlisttable-outline-%1-second").arg(name), [&](const QImage& s) {
      return shown(linesBelowRight(s, second, nearSecond)) && linesBelowRight(s, first, nearFirst).horizontal == 0;
    });
  const PreviewLines second2 = linesBelowRight(atSecond, second, nearSecond);
  const PreviewLines first2 = linesBelowRight(atSecond, first, nearFirst);
  EXPECT_TRUE(shown(second2)) << second2.horizontal << " row lines, " << second2.vertical
                              << " column lines at the moved pointer; see screenshots/sheetlisttable-outline-"
                              << device.name << "-second.png";
  EXPECT_EQ(first2.horizontal, 0) << "the outline stayed at the first place";
  EXPECT_EQ(first2.vertical, 0) << "the outline stayed at the first place";
  // The same table: the same lines, of the same size.
  EXPECT_EQ(second2.horizontal, first1.horizontal);
  EXPECT_EQ(second2.vertical, first1.vertical);
  EXPECT_LE(std::abs(second2.box.width() - first1.box.width()), 2);
  EXPECT_LE(std::abs(second2.box.height() - first1.box.height()), 2);

  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(500);
  quitWithoutSaving(QStringLiteral("sheetlisttable-outline-%1-quit").arg(name));
}
INSTANTIATE_TEST_SUITE_P(Devices, SheetListTableOutlineTest, ::testing::ValuesIn(kScreenDevices),
                         [](const ::testing::TestParamInfo<ScreenDevice>& info) {
                           return std::string(info.param.name);
                         });

// The style button beside "Table Style", pressed with the keys (Alt+T reaches the list, Tab the
// button): the table style dialog shows over the sheet list table's, lists the drawing's styles,
// and closes back to it.
TEST_F(SheetListTableScreenTest, TheStyleButtonOpensTheTableStyles)
{
  if (!screenReady())
    return;
  startWithTwoSheetsSelected();
  if (HasFatalFailure())
    return;
  const QString dialog = openDialog();
  ASSERT_FALSE(dialog.isEmpty()) << said().toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("alt+t")});
  xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
  xdotool({QStringLiteral("key"), QStringLiteral("space")});
  const QString styles = waitForWindow(QStringLiteral("^Table Style$"), true);
  xscreen::grab(m_shots, QStringLiteral("sheetlisttable-tablestyles"));
  ASSERT_FALSE(styles.isEmpty()) << "no table style dialog; see screenshots/sheetlisttable-tablestyles.png\n"
                                 << said().toStdString();
  EXPECT_FALSE(said().contains(QStringLiteral("Requires an integer"))) << said().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), styles});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(waitForWindow(QStringLiteral("^Table Style$"), false).isEmpty()) << "Escape left the table styles open";
  EXPECT_FALSE(xscreen::windowNamed(QStringLiteral("Drawing Sheet List Table")).isEmpty())
    << "the sheet list table's dialog went with it";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
           xscreen::windowNamed(QStringLiteral("Drawing Sheet List Table"))});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("_QUIT"));
  typeLine(QStringLiteral("_N"));
  if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(20000))
    xscreen::grab(m_shots, QStringLiteral("sheetlisttable-styles-quit"));
  ASSERT_EQ(m_program.state(), QProcess::NotRunning) << "see screenshots/sheetlisttable-styles-quit.png";
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}
} // namespace
} // namespace noru::test
