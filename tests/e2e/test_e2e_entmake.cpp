// Entity making and picking in the running program: LISP in a batch script makes a 3D polyline
// of three vertices, a block with an insert carrying two attributes and an anonymous block by
// sequences of entmake lists, picks a line with entsel answered by a point of the script and
// gathers entities in a selection set;
// the saved drawing, read by ezdxf, holds what the sequences made.
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Adds nothing to ProgramRunTest; it gives these tests their own suite name. Each test writes a
// batch script, runs the program on it, looks for the printed lists in its output, and then has
// ezdxf read the saved DXF, so a value reported by LISP is also checked against what was written
// to disk.
class EntmakeRunTest : public ProgramRunTest
{
};

// The two stages answer different questions: the output shows what entmake, entsel and the
// selection set functions returned, the saved file what the drawing holds. The wanted rows give
// the entities in the order the script made them.
TEST_F(EntmakeRunTest, SequencesOfListsMakeEntitiesThatAreSavedAndAPointPicksTheLineUnderIt)
{
  // Line order matters here. entsel takes the next script line as its answer, so 5,-20 must stay
  // directly below it; that point is the middle of the line from 0,-20 to 10,-20, which lies apart
  // from the polyline and the insert. ln has to be taken straight after LINE, while entlast still
  // means that line. Most entmake results are turned into 1 or 0 to keep the printed lists short.
  // The anonymous block is known by its *U prefix, since the rest of its name is chosen by the
  // program.
  write(QStringLiteral("run.scr"),
        "LINE\n0,-20\n10,-20\n\n"
        "(setq ln (entlast))\n"
        "(princ (list \"PL\" (if (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 8))) 1 0)"
        " (if (entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 32))) 1 0)"
        " (if (entmake '((0 . \"VERTEX\") (10 30.0 0.0 5.0) (70 . 32))) 1 0)"
        " (if (entmake '((0 . \"VERTEX\") (10 30.0 30.0 9.0) (70 . 32))) 1 0)"
        " (if (entmake '((0 . \"SEQEND\"))) 1 0)))\n"
        "(princ (list \"LONE\" (entmake '((0 . \"SEQEND\")))))\n"
        "(princ (list \"BLOCK\" (if (entmake '((0 . \"BLOCK\") (2 . \"TAGS\") (10 0.0 0.0 0.0) (70 . 2))) 1 0)"
        " (if (entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0))) 1 0)"
        " (if (entmake '((0 . \"ENDBLK\"))) 1 0)))\n"
        "(princ (list \"INSERT\" (if (entmake '((0 . \"INSERT\") (66 . 1) (2 . \"TAGS\") (10 50.0 5.0 0.0))) 1 0)"
        " (if (entmake '((0 . \"ATTRIB\") (10 50.0 6.0 0.0) (40 . 1.0) (1 . \"first\") (2 . \"T1\") (70 . 0))) 1 0)"
        " (if (entmake '((0 . \"ATTRIB\") (10 50.0 8.0 0.0) (40 . 1.0) (1 . \"second\") (2 . \"T2\") (70 . 0))) 1 0)"
        " (if (entmake '((0 . \"SEQEND\"))) 1 0)))\n"
        "(entmake '((0 . \"BLOCK\") (2 . \"*U\") (10 0.0 0.0 0.0) (70 . 1)))\n"
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))\n"
        "(setq anon (entmake '((0 . \"ENDBLK\"))))\n"
        "(princ (list \"ANON\" (if (= (substr anon 1 2) \"*U\") \"anonymous\" anon)))\n"
        "(setq picked (entsel \"Pick the line: \"))\n"
        "5,-20\n"
        "(princ (list \"PICKED\" (if (equal (car picked) ln) \"line\" picked) (car (cadr picked))))\n"
        "(setq nested (nentselp \"\" '(5.0 -20.0)))\n"
        "(princ (list \"NESTED\" (if (equal (car nested) ln) \"line\" nested)))\n"
        "(setq ss (ssadd ln))\n"
        "(ssadd (entlast) ss)\n"
        "(princ (list \"SS\" (sslength ss) (equal (ssname ss 0) ln) (if (ssmemb ln ss) 1 0)"
        " (if (ssdel ln ss) 1 0) (sslength ss) (ssmemb ln ss) (type ss) (ssname ss 5)))\n"
        "_SAVEAS\nDXF\n2018\nmade.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  // Fatal, as are the next check and the one for the file: after a hang or a crash the output and
  // made.dxf would tell nothing useful.
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The SS list is evaluated from left to right, with ssdel in its middle: length 2, ln first, ln
  // a member (1), removed (1), length 1, ln no longer a member (nil), type PICKSET, and nil for
  // index 5 past the end. LONE is nil because its SEQEND comes when no sequence is open.
  for (const char* shown : {"(\"PL\" 1 1 1 1 1)", "(\"LONE\" nil)", "(\"BLOCK\" 1 1 1)", "(\"INSERT\" 1 1 1 1)",
                            "(\"ANON\" \"anonymous\")", "(\"PICKED\" \"line\" 5.0)", "(\"NESTED\" \"line\")",
                            "(\"SS\" 2 T 1 1 1 nil PICKSET nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("made.dxf"))));
  // Skipping this late lets the checks of the output count even where ezdxf is missing.
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'POLYLINE':\n"
             "        print('POLYLINE 3d=%s %s' % (e.is_3d_polyline,\n"
             "              ' '.join('%g,%g,%g' % tuple(v.dxf.location) for v in e.vertices)))\n"
             "    elif e.dxftype() == 'INSERT':\n"
             "        print('INSERT %s %s' % (e.dxf.name, ' '.join('%s=%s' % (a.dxf.tag, a.dxf.text)\n"
             "              for a in e.attribs)))\n"
             "    else:\n"
             "        print(e.dxftype())\n"
             "print('ANONYMOUS %d' % sum(1 for b in d.blocks if b.name.startswith('*U')\n"
             "      and any(x.dxftype() == 'LINE' for x in b)))\n"
             "print('TAGS %s' % ','.join(x.dxftype() for x in d.blocks.get('TAGS')))\n",
             {file(QStringLiteral("made.dxf"))});
  // Model space must hold just these three: the circle and the second line were made between BLOCK
  // and ENDBLK and belong to their blocks. The heights 0, 5 and 9 show that the vertices kept
  // their z values.
  EXPECT_EQ(rows, QStringList({QStringLiteral("LINE"), QStringLiteral("POLYLINE 3d=True 0,0,0 30,0,5 30,30,9"),
                               QStringLiteral("INSERT TAGS T1=first T2=second"), QStringLiteral("ANONYMOUS 1"),
                               QStringLiteral("TAGS CIRCLE")}));
}

// The lists carry no group 100 subclass markers, and group 8 names layers that the script does not
// create beforehand.
TEST_F(EntmakeRunTest, ListsWithoutMarkersKeepTheirLayerAndEachInsertWithAttributesEndsWithOneSeqend)
{
  // The two inserts differ on purpose: the first ends with a SEQEND that names its own layer ENDS,
  // the second gives no layer at all, so its parts are expected on layer 0. The results of the
  // second are not printed and are judged from the file alone.
  write(QStringLiteral("run.scr"),
        "(princ (list \"LINE\" (if (entmake '((0 . \"LINE\") (8 . \"WALLS\") (10 0.0 0.0 0.0) (11 5.0 0.0 0.0))) 1 0)"
        " (cdr (assoc 8 (entget (entlast))))))\n"
        "(entmake '((0 . \"BLOCK\") (2 . \"TAGS\") (10 0.0 0.0 0.0) (70 . 2)))\n"
        "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)))\n"
        "(entmake '((0 . \"ENDBLK\")))\n"
        "(princ (list \"INSERT\" (if (entmake '((0 . \"INSERT\") (8 . \"DOORS\") (66 . 1) (2 . \"TAGS\") (10 9.0 0.0 0.0))) 1 0)"
        " (if (entmake '((0 . \"ATTRIB\") (10 9.0 1.0 0.0) (40 . 1.0) (1 . \"a\") (2 . \"T1\") (70 . 0))) 1 0)"
        " (if (entmake '((0 . \"ATTRIB\") (10 9.0 2.0 0.0) (40 . 1.0) (1 . \"b\") (2 . \"T2\") (70 . 0))) 1 0)"
        " (if (entmake '((0 . \"SEQEND\") (8 . \"ENDS\"))) 1 0)))\n"
        "(entmake '((0 . \"INSERT\") (66 . 1) (2 . \"TAGS\") (10 20.0 0.0 0.0)))\n"
        "(entmake '((0 . \"ATTRIB\") (10 20.0 1.0 0.0) (40 . 1.0) (1 . \"c\") (2 . \"T1\") (70 . 0)))\n"
        "(entmake '((0 . \"SEQEND\")))\n"
        "_SAVEAS\nDXF\n2018\nmade.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"(\"LINE\" 1 \"WALLS\")", "(\"INSERT\" 1 1 1 1)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("made.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // Entity by entity as the file holds them: the SEQENDs after each insert's attributes, and
  // what ezdxf makes of them.
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
             "names, inside = [], False\n"
             "with open(sys.argv[1], encoding='utf-8', errors='replace') as f:\n"
             "    for tag in ascii_tags_loader(f):\n"
             "        if tag.code == 2 and tag.value in ('ENTITIES', 'BLOCKS'):\n"
             "            inside = tag.value == 'ENTITIES'\n"
             "        if inside and tag.code == 0:\n"
             "            names.append(tag.value)\n"
             "print(' '.join(n for n in names if n in ('LINE', 'INSERT', 'ATTRIB', 'SEQEND')))\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'INSERT':\n"
             "        print('INSERT %s %d %s' % (e.dxf.layer, len(e.attribs), e.seqend.dxf.layer))\n"
             "    else:\n"
             "        print('%s %s' % (e.dxftype(), e.dxf.layer))\n",
             {file(QStringLiteral("made.dxf"))});
  // The first row comes from the raw tags, so a missing or doubled SEQEND would show there as a
  // changed word. An INSERT row gives the layer, the number of attributes and the layer of the
  // SEQEND: "DOORS 2 ENDS" for the first insert, "0 1 0" for the second.
  EXPECT_EQ(rows, QStringList({QStringLiteral("LINE INSERT ATTRIB ATTRIB SEQEND INSERT ATTRIB SEQEND"),
                               QStringLiteral("LINE WALLS"), QStringLiteral("INSERT DOORS 2 ENDS"),
                               QStringLiteral("INSERT 0 1 0")}));
}

TEST_F(EntmakeRunTest, SsnamexTellsHowAScriptSelectedAndEntmakeMakesAnEmptyLayoutReady)
{
  // The window from -1,-1 to 3,3 encloses both lines, so s holds two entities at indexes 0 and 1,
  // and index 2 is the first one past the end. before.dxf has to be saved ahead of the first
  // entmake with group 410, which names the layout, as it is the record of Layout1 still
  // untouched. Both sheet entities are made while the action recorder runs, between ACTRECORD and
  // ACTSTOP.
  write(QStringLiteral("run.scr"),
        "LINE\n0,0\n1,0\n\nLINE\n0,2\n1,2\n\n"
        "(setq s (ssget \"W\" '(-1.0 -1.0) '(3.0 3.0)))\n"
        "(princ (list \"WINDOW\" (sslength s) (car (car (ssnamex s 1))) (cdr (cadr (ssnamex s 1)))))\n"
        "(princ (list \"ALL\" (length (ssnamex s)) (mapcar 'car (ssnamex s))))\n"
        "(princ (list \"BYNAME\" (ssnamex (ssadd (entlast)))))\n"
        "(princ (list \"PAST\" (ssnamex s 2)))\n"
        "_SAVEAS\nDXF\n2018\nbefore.dxf\n"
        "_ACTRECORD\n"
        "(princ (list \"SHEET\" (if (entmake '((0 . \"CIRCLE\") (410 . \"Layout1\") (10 5.0 5.0 0.0) (40 . 2.0))) 1 0)"
        " (if (entmake '((0 . \"LINE\") (410 . \"Layout1\") (10 0.0 0.0 0.0) (11 9.0 9.0 0.0))) 1 0)))\n"
        "_ACTSTOP\nSHEETMAC\n"
        "_SAVEAS\nDXF\n2018\nmade.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Method 2 means a window selection. Its corners are listed from the lower left
  // counterclockwise. ssnamex for the whole set gives one list per entity and a last one, numbered
  // -1, for the window's polygon: hence length 3 and (2 2 -1).
  for (const char* shown :
       {"(\"WINDOW\" 2 2 ((0 (-1.0 -1.0 0.0)) (0 (3.0 -1.0 0.0)) (0 (3.0 3.0 0.0)) (0 (-1.0 3.0 0.0))))",
        "(\"ALL\" 3 (2 2 -1))", "(\"PAST\" nil)", "(\"SHEET\" 1 1)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  // A pattern, since the hexadecimal entity name is not known beforehand. Method 0 marks an entity
  // added by ssadd and not picked on screen.
  EXPECT_TRUE(result.out.contains(QRegularExpression(QStringLiteral("\\(\"BYNAME\" \\(\\(0 <Entity name: [0-9a-f]+>\\)\\)\\)"))))
    << result.out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // One checker serves both files. Viewports print their id, other entities their layer, and a
  // layout without entities prints "empty".
  const char* sheet = "import sys, ezdxf\n"
                      "d = ezdxf.readfile(sys.argv[1])\n"
                      "print(' '.join('%s:%s' % (e.dxftype(), e.dxf.id if e.dxftype() == 'VIEWPORT' else e.dxf.layer)\n"
                      "               for e in d.layouts.get('Layout1')) or 'empty')\n"
                      "print('audit %d' % len(d.audit().errors))\n";
  EXPECT_EQ(runEzdxf(sheet, {file(QStringLiteral("before.dxf"))}),
            QStringList({QStringLiteral("empty"), QStringLiteral("audit 0")}));
  // The sheet's own viewport and a floating one first, made before its first entity, and only once.
  EXPECT_EQ(runEzdxf(sheet, {file(QStringLiteral("made.dxf"))}),
            QStringList({QStringLiteral("VIEWPORT:1 VIEWPORT:2 CIRCLE:0 LINE:0"), QStringLiteral("audit 0")}));
}
} // namespace
