// The drawing compare engine inside the running program: a test add-in loaded with -ld compares
// the drawing the run opened with a reference DXF through the engine's facade, reading and making
// drawings through the program's own host services, with the "ThreadPool" module the program
// loads at start. An identical reference leaves nothing unpaired; one that holds a line of the
// drawing twice leaves one primitive unpaired; a raster image adds no node and is named as what
// cannot be compared, as is a PDF underlay; a reference that does not exist fails with its path.
#include <QThread>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 60000;

// The drawings, written by ezdxf: the current one, and references that differ as named.
const char* const kDrawings =
  "import sys, ezdxf\n"
  "def base(d):\n"
  "    m = d.modelspace()\n"
  "    m.add_line((0, 0), (10, 0))\n"
  "    m.add_line((0, 0), (0, 10))\n"
  "    m.add_circle((5, 5), 2)\n"
  "    m.add_arc((20, 0), 3, 10, 120)\n"
  "    return m\n"
  "folder = sys.argv[1]\n"
  "for name in ('current', 'same'):\n"
  "    d = ezdxf.new('R2018'); base(d); d.saveas(folder + '/' + name + '.dxf')\n"
  "d = ezdxf.new('R2018'); base(d).add_line((0, 0), (10, 0)); d.saveas(folder + '/twice.dxf')\n"
  "d = ezdxf.new('R2018'); m = base(d)\n"
  "image_def = d.add_image_def(filename='plan.png', size_in_pixel=(64, 64))\n"
  "m.add_image(image_def, insert=(30, 30), size_in_units=(6.4, 6.4))\n"
  "underlay_def = d.add_underlay_def(filename='sheet.pdf', fmt='pdf', name='1')\n"
  "m.add_underlay(underlay_def, insert=(40, 40))\n"
  "d.saveas(folder + '/image.dxf')\n"
  "d = ezdxf.new('R2018'); base(d)\n"
  "image_def = d.add_image_def(filename='plan.png', size_in_pixel=(64, 64))\n"
  "d.layouts.get('Layout1').add_image(image_def, insert=(30, 30), size_in_units=(6.4, 6.4))\n"
  "d.saveas(folder + '/paperimage.dxf')\n"
  "d = ezdxf.new('R2018', setup=True)\n"
  "base(d).add_ellipse((50, 0), major_axis=(4, 0), ratio=0.5, start_param=0.785398163397448, "
  "end_param=4.71238898038469, dxfattribs={'linetype': 'DASHED'})\n"
  "d.saveas(folder + '/ellipse.dxf')\n"
  "print('written')\n";

class DrawcompareRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(runEzdxf(kDrawings, {folder()}), QStringList{QStringLiteral("written")});
  }
  // The add-in's lines for one reference.
  QStringList compareWith(const QString& reference, const QString& exportPath = QString())
  {
    write(QStringLiteral("run.scr"),
          "NORUTESTCOMPARE\n" + reference.toUtf8() + "\n" + exportPath.toUtf8() + "\n");
    RunOptions options;
    options.timeoutMs = kBoundMs;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestDrawcompareProbe.tx"),
           QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("current.dxf"))},
          options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList lines;
    for (const QString& line : result.out.split(QLatin1Char('\n')))
      if (line.contains(QLatin1String("compare")) && !line.contains(QLatin1String("NORUTESTCOMPARE")) &&
          !line.contains(QLatin1String("Reference drawing")) && !line.contains(QLatin1String("Export file")))
        lines << line.trimmed();
    return lines;
  }
  static QString workers() { return QString::number(qMax(1, QThread::idealThreadCount())); }
};

TEST_F(DrawcompareRun, AnIdenticalReferenceLeavesNothingUnpaired)
{
  const QStringList lines = compareWith(file(QStringLiteral("same.dxf")));
  EXPECT_EQ(lines,
            QStringList{QStringLiteral("compare: result 1, current 4 nodes 0 unpaired, reference 4 nodes 0 "
                                       "unpaired, differences 0, clouds 0, workers %1")
                          .arg(workers())});
}

TEST_F(DrawcompareRun, ALineHeldTwiceInTheReferenceLeavesOneUnpaired)
{
  const QStringList lines = compareWith(file(QStringLiteral("twice.dxf")));
  EXPECT_EQ(lines,
            QStringList{QStringLiteral("compare: result 1, current 4 nodes 0 unpaired, reference 5 nodes 1 "
                                       "unpaired, differences 1, clouds 1, workers %1")
                          .arg(workers())});
}

// The result drawing as ezdxf reads it: the four layers, the blocks inserted once each, and one
// closed four-vertex cloud that starts at its lower left corner.
TEST_F(DrawcompareRun, TheExportedResultHasItsLayersAndOneRectangleCloud)
{
  const QString result = file(QStringLiteral("result.dxf"));
  const QStringList lines = compareWith(file(QStringLiteral("twice.dxf")), result);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith(QLatin1String("compare: result 1,")))
    << lines.join(QLatin1Char('\n')).toStdString();
  const QStringList facts =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "print('layers', ','.join(sorted(l.dxf.name for l in d.layers if l.dxf.name in "
             "('No difference', 'Current', 'Reference', 'Clouds'))))\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'INSERT':\n"
             "        print('INSERT', e.dxf.layer)\n"
             "    elif e.dxftype() == 'LWPOLYLINE':\n"
             "        p = [v[:2] for v in e.get_points()]\n"
             "        lower_left = min(p) == p[0] and p[0][1] == min(y for x, y in p)\n"
             "        print('CLOUD', e.dxf.layer, len(p), e.closed, lower_left)\n",
             {result});
  EXPECT_EQ(facts,
            (QStringList{QStringLiteral("layers Clouds,Current,No difference,Reference"),
                         QStringLiteral("INSERT No difference"), QStringLiteral("INSERT Current"),
                         QStringLiteral("INSERT Reference"), QStringLiteral("CLOUD Clouds 4 True True")}));
}

// An elliptical arc only the reference holds comes back on the result drawing's reference layer
// bounded where it was, not moved by the difference between its parameters and its angles, and
// with its linetype, copied into the result drawing.
TEST_F(DrawcompareRun, AnEllipticalArcOfTheReferenceKeepsItsBoundsInTheResult)
{
  const QString result = file(QStringLiteral("result.dxf"));
  const QStringList lines = compareWith(file(QStringLiteral("ellipse.dxf")), result);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].contains(QLatin1String("reference 5 nodes 1 unpaired")))
    << lines.join(QLatin1Char('\n')).toStdString();
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "for b in d.blocks:\n"
                                     "    for e in b:\n"
                                     "        if e.dxftype() == 'ELLIPSE':\n"
                                     "            print('ELLIPSE %s %.6f %.6f %.3f %.3f %s' % (e.dxf.layer, "
                                     "e.dxf.start_param, e.dxf.end_param, e.dxf.ratio, e.dxf.center.x, "
                                     "e.dxf.linetype))\n",
                                     {result});
  EXPECT_EQ(facts, QStringList{QStringLiteral("ELLIPSE Reference 0.785398 4.712389 0.500 50.000 DASHED")});
}

TEST_F(DrawcompareRun, ARasterImageAndAnUnderlayAddNoNodeAndAreNamedAsNotComparable)
{
  const QStringList lines = compareWith(file(QStringLiteral("image.dxf")));
  ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines[0].toStdString(),
            QStringLiteral("compare: result 1, current 4 nodes 0 unpaired, reference 4 nodes 0 "
                           "unpaired, differences 0, clouds 0, workers %1")
              .arg(workers())
              .toStdString());
  EXPECT_TRUE(
    lines[1].startsWith(QLatin1String("compare message 0: The following entities in your drawings cannot "
                                      "be compared")))
    << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QLatin1String("||PDF Underlay|Raster Image"))) << lines[1].toStdString();
}

// What cannot be compared is looked for in the model only: an image on a paper layout is not named.
TEST_F(DrawcompareRun, AnImageOnAPaperLayoutIsNotNamedAsNotComparable)
{
  EXPECT_EQ(compareWith(file(QStringLiteral("paperimage.dxf"))),
            QStringList{QStringLiteral("compare: result 1, current 4 nodes 0 unpaired, reference 4 nodes 0 "
                                       "unpaired, differences 0, clouds 0, workers %1")
                          .arg(workers())});
}

TEST_F(DrawcompareRun, AReferenceThatDoesNotExistFailsWithItsPath)
{
  const QString missing = file(QStringLiteral("missing.dxf"));
  const QStringList lines = compareWith(missing);
  ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines[0].startsWith(QLatin1String("compare: result 2, current 0 nodes")))
    << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("compare message 16: Failed to load %1 drawing").arg(missing));
}
// The shipped module's commands as a user types them, no add-in: DRAWINGCOMPARE shows the compare
// panel and HIDEDRAWINGCOMPARE hides it, as DRAWINGCOMPARESTATE tells after each.
TEST_F(DrawcompareRun, TheTypedCommandsShowAndHideThePanel)
{
  const QByteArray state = "(princ (strcat \"state \" (itoa (getvar \"DRAWINGCOMPARESTATE\"))))\n";
  write(QStringLiteral("panel.scr"),
        state + "DRAWINGCOMPARE\n" + state + "HIDEDRAWINGCOMPARE\n" + state + "_QUIT\n");
  RunOptions options;
  options.timeoutMs = kBoundMs;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("panel.scr"),
                                file(QStringLiteral("current.dxf"))},
                               options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  QStringList states;
  for (const QString& line : lines(result.out))
    if (line.startsWith(QLatin1String("state ")))
      states << line.left(QStringLiteral("state 0").size());
  EXPECT_EQ(states,
            (QStringList{QStringLiteral("state 0"), QStringLiteral("state 1"), QStringLiteral("state 0")}))
    << result.out.toStdString() << result.err.toStdString();
}
} // namespace
