// Batch runs of the program at the edges of saving, LISP, blocks, extraction and undo: every
// failure is said, nothing invalid is written, and what was asked is done whole. Saved drawings
// are read back by ezdxf.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class EdgeFaultsRunTest : public ProgramRunTest
{
protected:
  // Runs the script (with the drawing when one is named) under a bound of seconds.
  RunResult runScript(const QByteArray& script, const QString& drawing = QString(), int timeoutMs = 60000)
  {
    write(QStringLiteral("run.scr"), script);
    QStringList arguments{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")};
    if (!drawing.isEmpty())
      arguments << drawing;
    RunOptions options;
    options.timeoutMs = timeoutMs;
    const RunResult result = run(arguments, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    return result;
  }
  static QByteArray saveAs(const QString& path) { return "_SAVEAS\nDXF\n2018\n" + path.toUtf8() + "\n"; }
};

// UNDO of several steps then REDO: every step UNDO took comes back, and a second REDO has none.
TEST_F(EdgeFaultsRunTest, RedoAfterUndoOfSeveralBringsBackTheWholeGroup)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString out = file(QStringLiteral("out.dxf"));
  const RunResult result = runScript("_LINE\n0,0\n1,0\n\n_LINE\n0,1\n1,1\n\n_LINE\n0,2\n1,2\n\n"
                                     "_UNDO\n3\n_REDO\n_REDO\n" +
                                     saveAs(out) + "_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_EQ(result.out.count(QStringLiteral("Redo LINE")), 3) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Nothing to redo."))) << result.out.toStdString();
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace():\n"
                                    "    print('%s %g' % (e.dxftype(), e.dxf.start.y))\n",
                                    {out});
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(), "LINE 0|LINE 1|LINE 2");
}

// A LISP line after the last drawing was closed fails as a command line does: it is said, the
// script stops and the run ends with status 1.
TEST_F(EdgeFaultsRunTest, LispLineWithNoDrawingOpenFails)
{
  const RunResult result = runScript("_CLOSE\n(princ \"x\")\n(princ \"after\")\n");
  EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
  const QStringList shown = lines(result.out);
  EXPECT_TRUE(
    inOrder(shown, {QStringLiteral("Command: (princ \"x\")"), QStringLiteral("No drawing is open.")}))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("after"))) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("No drawing is open."))) << result.err.toStdString();
}

// A drawing of one MTEXT of 50 MB is saved in seconds: its contents are put together in one pass
// (this took more than a minute while each piece was looked for from the start). The run's bound
// is the check: generous for a loaded machine, far below the old cost.
TEST_F(EdgeFaultsRunTest, LargeMTextIsSavedInSeconds)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray piece = QByteArray("abcdefghij").repeated(10) + "\\P";
  QByteArray dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                   "0\nMTEXT\n5\n80\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n3.0\n20\n4.0\n30\n0.0\n"
                   "40\n2.5\n41\n0.0\n71\n1\n";
  const int pieces = 50 * 1000 * 1000 / piece.size();
  dxf.reserve(pieces * (piece.size() + 3) + 200);
  for (int k = 0; k < pieces; ++k)
    dxf += "3\n" + piece + "\n";
  dxf += "1\nend\n0\nENDSEC\n0\nEOF\n";
  write(QStringLiteral("text.dxf"), dxf);
  const RunResult result = runScript("_QSAVE\n_EXIT\n", file(QStringLiteral("text.dxf")), 20000);
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace():\n"
                                    "    print('%s %d %g,%g %g' % (e.dxftype(), len(e.text), e.dxf.insert.x, "
                                    "e.dxf.insert.y, e.dxf.char_height))\n",
                                    {file(QStringLiteral("text.dxf"))});
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(),
            "MTEXT " + std::to_string(pieces * piece.size() + 3) + " 3,4 2.5");
}

// A text style that entities name and the tables lack is made, as missing layers are, and the
// read's repairs name it: the texts keep their style instead of taking the standard one unsaid.
TEST_F(EdgeFaultsRunTest, MissingTextStyleIsMadeAndNamed)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  write(QStringLiteral("styles.dxf"),
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nTEXT\n5\n80\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1.0\n20\n2.0\n30\n0.0\n40\n2.0\n"
        "1\nhello\n7\nFANCY\n100\nAcDbText\n"
        "0\nMTEXT\n5\n81\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n1.0\n20\n5.0\n30\n0.0\n40\n2.0\n"
        "1\nworld\n7\nFANCY\n"
        "0\nENDSEC\n0\nEOF\n");
  const QString out = file(QStringLiteral("out.dxf"));
  const RunResult result = runScript(saveAs(out) + "_EXIT\n", file(QStringLiteral("styles.dxf")));
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE((result.out + result.err).contains(QStringLiteral("1 text style (FANCY) that the tables lack")))
    << result.out.toStdString() << result.err.toStdString();
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "print(' '.join(sorted(s.dxf.name for s in d.styles)))\n"
                                    "for e in d.modelspace():\n"
                                    "    print('%s %s %s' % (e.dxftype(), e.dxf.style, e.plain_text() if "
                                    "e.dxftype() == 'MTEXT' else e.dxf.text))\n",
                                    {out});
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(), "FANCY Standard|TEXT FANCY hello|MTEXT FANCY world");
}

// SAVEAS to a file that cannot be made says the system's reason, as QSAVE does.
TEST_F(EdgeFaultsRunTest, SaveAsFailureGivesTheSystemsReason)
{
  const RunResult result = runScript(saveAs(file(QStringLiteral("nofolder/out.dxf"))));
  EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("No such file or directory"))) << result.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("nofolder"))));
}

// One character of an entity's graphics that is no hexadecimal digit: the plain read mends the
// data and names the entity's handle, and the saved file is one that ezdxf reads.
TEST_F(EdgeFaultsRunTest, DamagedEntityGraphicsAreMendedAndNamed)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Case
  {
    const char* what;
    const char* drawing;
    QByteArray from, to;
    const char* said;
  };
  const Case cases[] = {
    {"a proxy's graphics after its size (92)", "/tests/fuzz/shared/dxf/proxies_r2018.dxf",
     "310\n0800000001000000\n", "310\n08000000010G0000\n",
     "group 310 of the object 30 is damaged after 5 bytes"},
    {"the first character", "/tests/fuzz/shared/dxf/proxies_r2018.dxf", "310\n0800000001000000\n",
     "310\nZ800000001000000\n", "group 310 of the object 30 is not hexadecimal data"},
    {"a line's graphics after its size (160)", "/examples/plan.dxf", "WALLS\n100\nAcDbLine\n",
     "WALLS\n160\n4\n310\n0A0B0C0!\n100\nAcDbLine\n", "group 310 of the object 35 is damaged after 3 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile fixture(QLatin1String(NORU_SOURCE_DIR) + QLatin1String(c.drawing));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray damaged = fixture.readAll();
    const int at = damaged.indexOf(c.from);
    ASSERT_GE(at, 0);
    damaged.replace(at, c.from.size(), c.to);
    write(QStringLiteral("damaged.dxf"), damaged);
    const QString out = file(QStringLiteral("out.dxf"));
    QFile::remove(out);
    const RunResult result = runScript(saveAs(out) + "_EXIT\n", file(QStringLiteral("damaged.dxf")));
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE((result.out + result.err).contains(QLatin1String(c.said)))
      << result.out.toStdString() << result.err.toStdString();
    const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "print(len(d.modelspace()))\n",
                                      {out});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.front().startsWith(QStringLiteral("ezdxf failed"))) << rows.front().toStdString();
  }
}

// entmake of MTEXT without and with subclass markers makes a whole object: LIST shows it, entget
// returns its text and ezdxf reads both with text, place and height. Lists an MTEXT or a polyline
// cannot take answer nil with ERRNO and say why; sizes are held to the bound of points.
TEST_F(EdgeFaultsRunTest, EntmakeOfMTextMakesAWholeObjectAndRefusalsSayWhy)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString out = file(QStringLiteral("out.dxf"));
  const RunResult result = runScript(
    "(entmake '((0 . \"MTEXT\") (10 0.0 -30.0 0.0) (40 . 2.5) (41 . 40.0) (1 . \"First line\\\\PSecond "
    "line\")))\n"
    "(progn (princ (strcat \"\\nGOT \" (cdr (assoc 1 (entget (entlast)))))) (princ))\n"
    "(entmake '((0 . \"MTEXT\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbMText\") (10 5.0 -40.0 0.0) "
    "(40 . 3.0) (41 . 40.0) (1 . \"Marked\")))\n"
    "(progn (princ (strcat \"\\nGOT \" (cdr (assoc 1 (entget (entlast)))))) (princ))\n"
    "_LIST\nL\n\n"
    "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (10 0.0 0.0) "
    "(10 5.0 0.0)))\n"
    "(setq d (entget (entlast)))\n"
    "(princ (list \"CUT\" (entmod (list (assoc -1 d) '(0 . \"LWPOLYLINE\") '(100 . \"AcDbEntity\") "
    "'(100 . \"AcDbPolyline\") '(90 . 2) '(10 0.0 0.0))) (getvar \"ERRNO\")))\n"
    "(princ (list \"RADIUS\" (entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1e16))) (getvar "
    "\"ERRNO\")))\n"
    "(princ (list \"HEIGHT\" (entmake '((0 . \"MTEXT\") (10 0.0 0.0 0.0) (40 . -2.0) (1 . \"x\"))) "
    "(getvar \"ERRNO\")))\n"
    "(princ (list \"ATTACH\" (entmake '((0 . \"MTEXT\") (10 0.0 0.0 0.0) (40 . 2.0) (71 . 12) (1 . \"x\"))) "
    "(getvar \"ERRNO\")))\n" +
    saveAs(out) + "_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  const QStringList shown = lines(result.out);
  EXPECT_TRUE(inOrder(shown, {QStringLiteral("GOT First line\\PSecond line"), QStringLiteral("GOT Marked"),
                              QStringLiteral("Contents: Marked"),
                              QStringLiteral("Location: X=5.0000  Y=-40.0000  Z=0.0000"),
                              QStringLiteral("A polyline needs at least two vertices."),
                              QStringLiteral("(CUT nil 21)(\"CUT\" nil 21)"),
                              QStringLiteral("The value of group 40 lies past the drawing's bound of 1e+15."),
                              QStringLiteral("(RADIUS nil 22)(\"RADIUS\" nil 22)"),
                              QStringLiteral("The text height must be positive."),
                              QStringLiteral("(HEIGHT nil 22)(\"HEIGHT\" nil 22)"),
                              QStringLiteral("The attachment 12 is not from 1 to 9."),
                              QStringLiteral("(ATTACH nil 22)(\"ATTACH\" nil 22)")}))
    << result.out.toStdString();
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace():\n"
                                    "    if e.dxftype() == 'MTEXT':\n"
                                    "        print('%s %s %g,%g %g' % (e.dxftype(), e.text, e.dxf.insert.x, "
                                    "e.dxf.insert.y, e.dxf.char_height))\n"
                                    "    else:\n"
                                    "        print('%s %d' % (e.dxftype(), len(e)))\n",
                                    {out});
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(),
            "MTEXT First line\\PSecond line 0,-30 2.5|MTEXT Marked 5,-40 3|LWPOLYLINE 2");
}

// -EXTRACTDATA of 60,000 lines to a CSV file alone: every row is written (a table only for the
// file is held to no placed table's bound); an empty settings file is said to be empty.
TEST_F(EdgeFaultsRunTest, ExtractionToAFileAloneWritesEveryRow)
{
  const QByteArray det =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <data_source>\n"
    "    <drawings_radio_button>1</drawings_radio_button>\n"
    "    <include_current_drawing>1</include_current_drawing>\n"
    "    <entities_in_mspace>1</entities_in_mspace>\n  </data_source>\n  <select_object>\n"
    "    <disp_all_entity_types>1</disp_all_entity_types>\n    <object_map>\n      <object>\n"
    "        <object_name>Line</object_name>\n        <display_name>Line</display_name>\n"
    "        <check_state>1</check_state>\n      </object>\n    </object_map>\n  </select_object>\n"
    "  <select_properties>\n    <property_map>\n      <property>\n        <object_name>Layer</object_name>\n"
    "        <display_name>Layer</display_name>\n        <check_state>1</check_state>\n      </property>\n"
    "    </property_map>\n  </select_properties>\n  <refined_data>\n"
    "    <combine_similar_row>0</combine_similar_row>\n    <column_count>1</column_count>\n"
    "    <column_name>1</column_name>\n  </refined_data>\n  <output>\n    <insert_table>0</insert_table>\n"
    "    <external_output>1</external_output>\n    <filepath>" +
    file(QStringLiteral("lines.csv")).toUtf8() +
    "</filepath>\n  </output>\n  <tableStyle>\n    <title_name>Lines</title_name>\n"
    "    <style_name>Standard</style_name>\n    <title_cell>1</title_cell>\n    "
    "<header_cell>2</header_cell>\n"
    "    <data_cell>3</data_cell>\n    <show_header>1</show_header>\n  </tableStyle>\n"
    "</Data_Extraction_Settings>\n";
  write(QStringLiteral("lines.det"), det);
  QByteArray dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const int count = 60000;
  for (int i = 0; i < count; ++i)
    dxf += "0\nLINE\n5\n" + QByteArray::number(0x100 + i, 16) +
           "\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0.0\n20\n" + QByteArray::number(i) +
           ".0\n30\n0.0\n11\n10.0\n21\n" + QByteArray::number(i) + ".0\n31\n0.0\n";
  dxf += "0\nENDSEC\n0\nEOF\n";
  write(QStringLiteral("many.dxf"), dxf);
  const RunResult result =
    runScript("-EXTRACTDATA\n" + file(QStringLiteral("lines.det")).toUtf8() + "\n_EXIT\n",
              file(QStringLiteral("many.dxf")));
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Created file %1.").arg(file(QStringLiteral("lines.csv")))))
    << result.out.toStdString();
  QFile csv(file(QStringLiteral("lines.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray text = csv.readAll();
  // The title, the header and a row per line.
  EXPECT_EQ(text.count("\r\n"), 2 + count);
  EXPECT_TRUE(
    text.startsWith("\xEF\xBB\xBF\"Lines\", , \r\n\"Count\",\"Name\",\"Layer\"\r\n\"1\",\"Line\",\"0\"\r\n"))
    << text.left(200).toStdString();

  write(QStringLiteral("empty.det"), QByteArray());
  const RunResult empty =
    runScript("-EXTRACTDATA\n" + file(QStringLiteral("empty.det")).toUtf8() + "\n_EXIT\n");
  EXPECT_EQ(empty.exitCode, 1) << empty.out.toStdString();
  EXPECT_TRUE(empty.out.contains(QStringLiteral("could not be read: it is empty.")))
    << empty.out.toStdString();
  EXPECT_FALSE(empty.out.contains(QStringLiteral("table style"))) << empty.out.toStdString();
}

// -BLOCK A over a reference to B, which holds A: the reference is left out with the block that
// would hold itself named, before anything changes; A keeps its contents and base point.
TEST_F(EdgeFaultsRunTest, BlockOverASelectionHoldingItselfDeeperIsRefused)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString out = file(QStringLiteral("out.dxf"));
  const RunResult result = runScript("_LINE\n0,0\n5,0\n\n-BLOCK\nA\n0,0\nL\n\n"
                                     "-INSERT\nA\n10,10\n1\n1\n0\n-BLOCK\nB\n0,0\nL\n\n"
                                     "-INSERT\nB\n20,20\n1\n1\n0\n-BLOCK\nC\n0,0\nL\n\n"
                                     "-INSERT\nC\n30,30\n1\n1\n0\n"
                                     "-BLOCK\nA\nY\n3,3\nL\n\n" +
                                     saveAs(out) + "_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(
    inOrder(lines(result.out),
            {QStringLiteral("1 reference(s) to block C left out: C holds block A, which would hold itself."),
             QStringLiteral("Nothing selected; block A not redefined.")}))
    << result.out.toStdString();
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for name in ('A', 'B', 'C'):\n"
             "    b = d.blocks.get(name)\n"
             "    print(name, '%g,%g' % (b.block.dxf.base_point.x, b.block.dxf.base_point.y), "
             "' '.join(e.dxftype() + (':' + e.dxf.name if e.dxftype() == 'INSERT' else '') "
             "for e in b))\n"
             "print(' '.join(e.dxftype() + ':' + e.dxf.name for e in d.modelspace()))\n",
             {out});
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(), "A 0,0 LINE|B 0,0 INSERT:A|C 0,0 INSERT:B|INSERT:C");
}

// A wall a file gives a thickness below zero and an end past the bound of architectural values:
// both mended as the drawing opens and named among the read's repairs; the saved wall holds the
// mended values.
TEST_F(EdgeFaultsRunTest, WallValuesPastTheirRangeAreMendedAndNamedAsTheFileIsRead)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QFile fixture(QStringLiteral(NORU_SOURCE_DIR "/examples/architecture.dxf"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  QByteArray drawing = fixture.readAll();
  const QByteArray wall = " 13\n6000.0\n 23\n0.0\n 33\n0.0\n 40\n300.0\n";
  ASSERT_GE(drawing.indexOf(wall), 0);
  drawing.replace(wall, " 13\n1e308\n 23\n0.0\n 33\n0.0\n 40\n-5.0\n");
  write(QStringLiteral("walls.dxf"), drawing);
  const QString out = file(QStringLiteral("out.dxf"));
  const RunResult result = runScript(saveAs(out) + "_EXIT\n", file(QStringLiteral("walls.dxf")));
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  const QString said = result.out + result.err;
  EXPECT_TRUE(
    said.contains(QStringLiteral("the wall's thickness -5 is not above zero and within 1e+10; it is made 5")))
    << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("the wall's end point is not made of finite values within 1e+10")))
    << said.toStdString();
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'AEC_WALL':\n"
             "        tags = e.xtags.get_subclass('AecDbWall')\n"
             "        print('wall', tags.get_first_value(40), tags.get_first_value(13))\n",
             {out});
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.front().toStdString(), "wall 5.0 (0.0, 0.0, 0.0)");
}

// A current profile whose file is damaged is named at start on the command line (it was in the
// log alone), and the run goes on with the defaults.
TEST_F(EdgeFaultsRunTest, ADamagedCurrentProfileIsNamedAtStart)
{
  ASSERT_EQ(runScript("_EXIT\n").exitCode, 0);
  QString profile;
  QDirIterator found(file(QStringLiteral("appdata")), {QStringLiteral("profile.xml")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (found.hasNext() && profile.isEmpty()) {
    const QString path = found.next();
    if (path.contains(QStringLiteral("__unnamed profile__")))
      profile = path;
  }
  ASSERT_FALSE(profile.isEmpty());
  QFile::remove(QFileInfo(profile).dir().filePath(QStringLiteral("profile_copy.xml")));
  QFile damaged(profile);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("<?xml version=\"1.0\"?>\n<profile><broken");
  damaged.close();
  const RunResult result = runScript("_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("profile.xml is damaged; the defaults are used")))
    << result.out.toStdString();
}

} // namespace
