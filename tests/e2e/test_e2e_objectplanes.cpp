// Drawings made by ezdxf with entities in planes of their own (what a mirror makes: extrusion
// 0,0,-1, and references nested in six orientations), opened in the program: the extents after
// ZOOM E, EXPLODE and LISP's entity lists agree with ezdxf's reading of the same file.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// A circle, an arc and a block reference mirrored (extrusion -Z), a line that is not; prints
// ezdxf's extents of the model space and the world ends of the reference's lines.
const char* const kMirrored = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.new('R2018')
msp = doc.modelspace()
blk = doc.blocks.new('B')
blk.add_line((0, 0), (4, 0))
blk.add_line((0, 0), (0, 2))
down = {'extrusion': (0, 0, -1)}
msp.add_circle((20, 5), 2, dxfattribs=down)
msp.add_arc((30, 10), 3, 0, 90, dxfattribs=down)
msp.add_blockref('B', (50, -10), dxfattribs=dict(down, rotation=30))
msp.add_line((-60, -20), (-55, -18))
doc.saveas(sys.argv[1])
box = bbox.extents(msp, fast=False)
print('bbox %.6f %.6f %.6f %.6f' % (box.extmin[0], box.extmin[1], box.extmax[0], box.extmax[1]))
for ref in msp.query('INSERT'):
    for e in ref.virtual_entities():
        print('line %.6f %.6f %.6f %.6f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";

// A block of lines, a circle and an arc, referenced in a second block in six orientations, that
// one referenced in the model space in six more, rotated and scaled.
const char* const kNested = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.new('R2018')
msp = doc.modelspace()
leaf = doc.blocks.new('LEAF')
leaf.add_line((0, 0), (3, 0))
leaf.add_line((0, 0), (0, 1.5))
leaf.add_circle((2, 1), 0.5)
leaf.add_arc((1, 2), 1, 10, 80)
nest = doc.blocks.new('NEST')
dirs = [(0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0)]
for i, d in enumerate(dirs):
    nest.add_blockref('LEAF', (i * 4 + 1, i % 2, i % 3), dxfattribs={'extrusion': d, 'rotation': 15 * i})
for i, d in enumerate(dirs):
    s = 1 + 0.25 * i
    msp.add_blockref('NEST', (i * 6, 10 - i * 3, i),
                     dxfattribs={'extrusion': d, 'rotation': 40 * i, 'xscale': s, 'yscale': s, 'zscale': s})
doc.saveas(sys.argv[1])
box = bbox.extents(msp, fast=False)
print('bbox %.6f %.6f %.6f %.6f %.6f %.6f' % (*box.extmin, *box.extmax))
)";

// A mirrored text alone: its insertion point is its right end in the world.
const char* const kText = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.new('R2018')
doc.modelspace().add_text('Hi', dxfattribs={'insert': (40, 20), 'height': 2.5, 'extrusion': (0, 0, -1)})
doc.saveas(sys.argv[1])
box = bbox.extents(doc.modelspace(), fast=False)
print('bbox %.6f %.6f %.6f %.6f' % (box.extmin[0], box.extmin[1], box.extmax[0], box.extmax[1]))
)";

// What ezdxf reads back: the header's extents, each circle's own point, its world centre, and
// each line's ends.
const char* const kReadBack = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
lo, hi = doc.header['$EXTMIN'], doc.header['$EXTMAX']
print('header %.6f %.6f %.6f %.6f' % (lo[0], lo[1], hi[0], hi[1]))
for e in doc.modelspace():
    if e.dxftype() == 'CIRCLE':
        w = e.ocs().to_wcs(e.dxf.center)
        print('circle %.6f %.6f world %.6f %.6f' % (e.dxf.center.x, e.dxf.center.y, w.x, w.y))
    elif e.dxftype() == 'LINE':
        print('line %.6f %.6f %.6f %.6f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    else:
        print(e.dxftype())
)";

// The extents after ZOOM E to nine places, as "EXT x y z x y z".
const char* const kPrintExtents =
  "(prin1 (strcat \"EXT\" (apply 'strcat (mapcar '(lambda (v) (strcat \" \" (rtos v 2 6)))"
  " (append (getvar \"EXTMIN\") (getvar \"EXTMAX\"))))))\n";

class ObjectPlanesRunTest : public ProgramRunTest
{
protected:
  // Runs the script on in.dxf; the run's output.
  QString runOn(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 60000;
    const RunResult result = run(
      {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("in.dxf")},
      options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    return result.out;
  }

  // The numbers of the first output line that begins with "EXT ".
  static QList<double> extentsOf(const QString& out)
  {
    const int at = out.indexOf(QStringLiteral("\"EXT "));
    if (at < 0)
      return {};
    const QString line = out.mid(at + 1, out.indexOf('"', at + 1) - at - 1);
    QList<double> values;
    for (const QString& part : line.split(' ', Qt::SkipEmptyParts).mid(1))
      values << part.toDouble();
    return values;
  }

  static QList<double> numbersOf(const QString& fact)
  {
    QList<double> values;
    for (const QString& part : fact.split(' ', Qt::SkipEmptyParts))
      values << part.toDouble();
    return values;
  }
};

TEST_F(ObjectPlanesRunTest, MirroredCircleArcAndReferenceHaveEzdxfsExtentsAndExplodeInPlace)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf(kMirrored, {file(QStringLiteral("in.dxf"))});
  ASSERT_EQ(made.size(), 3) << made.join('\n').toStdString();
  const QList<double> box = numbersOf(made[0].mid(5));
  const QString out = runOn(QByteArray("_ZOOM\n_E\n") + kPrintExtents +
                            "_EXPLODE\nALL\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  const QList<double> ext = extentsOf(out);
  ASSERT_EQ(ext.size(), 6) << out.toStdString();
  EXPECT_NEAR(ext[0], box[0], 1e-6);
  EXPECT_NEAR(ext[1], box[1], 1e-6);
  EXPECT_NEAR(ext[3], box[2], 1e-6);
  EXPECT_NEAR(ext[4], box[3], 1e-6);
  // EXPLODE takes the reference apart where ezdxf draws it; the line, circle and arc stay.
  EXPECT_TRUE(out.contains(QStringLiteral("3 were not able to be exploded."))) << out.toStdString();
  const QStringList back = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  QStringList lines;
  for (const QString& fact : back)
    if (fact.startsWith(QStringLiteral("line ")))
      lines << fact;
  EXPECT_FALSE(back.contains(QStringLiteral("INSERT"))) << back.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(made[1])) << back.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(made[2])) << back.join('\n').toStdString();
  // The circle is written back in its own plane, where ezdxf puts it.
  EXPECT_TRUE(back.contains(QStringLiteral("circle 20.000000 5.000000 world -20.000000 5.000000")))
    << back.join('\n').toStdString();
}

TEST_F(ObjectPlanesRunTest, ReferencesNestedInSixOrientationsHaveEzdxfsExtents)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf(kNested, {file(QStringLiteral("in.dxf"))});
  ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString();
  const QList<double> box = numbersOf(made[0].mid(5));
  ASSERT_EQ(box.size(), 6);
  const QString out =
    runOn(QByteArray("_ZOOM\n_E\n") + kPrintExtents + "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  const QList<double> ext = extentsOf(out);
  ASSERT_EQ(ext.size(), 6) << out.toStdString();
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(ext[i], box[i], 1e-6) << i;
  const QStringList back = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  ASSERT_FALSE(back.isEmpty());
  const QList<double> header = numbersOf(back[0].mid(7));
  ASSERT_EQ(header.size(), 4);
  EXPECT_NEAR(header[0], box[0], 1e-6);
  EXPECT_NEAR(header[1], box[1], 1e-6);
  EXPECT_NEAR(header[2], box[3], 1e-6);
  EXPECT_NEAR(header[3], box[4], 1e-6);
}

TEST_F(ObjectPlanesRunTest, MirroredTextReadsToTheLeftOfItsInsertionPoint)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf(kText, {file(QStringLiteral("in.dxf"))});
  ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString();
  const QList<double> box = numbersOf(made[0].mid(5));
  const QString out = runOn(QByteArray("_ZOOM\n_E\n") + kPrintExtents + "_EXIT\nN\n");
  const QList<double> ext = extentsOf(out);
  ASSERT_EQ(ext.size(), 6) << out.toStdString();
  // The insertion point is the text's right end (x -40); its width is the font's, which ezdxf
  // only estimates.
  EXPECT_NEAR(ext[3], box[2], 1e-6);
  EXPECT_NEAR(ext[4], box[3], 1e-6);
  EXPECT_LT(ext[0], -41.0);
  EXPECT_GT(ext[0], -46.0);
}

// HATCH by a point inside the mirrored circle (where ezdxf puts it) finds the circle there.
TEST_F(ObjectPlanesRunTest, AHatchByAPointFillsTheMirroredCircleWhereItLies)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMirrored, {file(QStringLiteral("in.dxf"))}).size(), 3);
  const QString out = runOn("_HATCH\nANSI31\nI\n-20,5\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  EXPECT_FALSE(out.contains(QStringLiteral("no closed boundary"))) << out.toStdString();
  const QStringList box = runEzdxf(R"(
import sys, ezdxf
from ezdxf import bbox
for h in ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH'):
    b = bbox.extents([h])
    print('hatch %.6f %.6f %.6f %.6f' % (b.extmin[0], b.extmin[1], b.extmax[0], b.extmax[1]))
)",
                                   {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(box, QStringList{QStringLiteral("hatch -22.000000 3.000000 -18.000000 7.000000")});
}

// LISP's entity list keeps the circle's point in its plane, and entmod takes one there.
TEST_F(ObjectPlanesRunTest, EntgetAndEntmodKeepTheCirclesPointInItsPlane)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMirrored, {file(QStringLiteral("in.dxf"))}).size(), 3);
  const QString out =
    runOn("(setq c (ssname (ssget \"X\" '((0 . \"CIRCLE\"))) 0) l (entget c))\n"
          "(prin1 (strcat \"PT \" (rtos (cadr (assoc 10 l)) 2 6) \" \" (rtos (caddr (assoc 10 l)) 2 6)))\n"
          "(entmod (subst '(10 21.0 6.0 0.0) (assoc 10 l) l))\n"
          "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  EXPECT_TRUE(out.contains(QStringLiteral("\"PT 20.000000 5.000000\""))) << out.toStdString();
  const QStringList back = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  EXPECT_TRUE(back.contains(QStringLiteral("circle 21.000000 6.000000 world -21.000000 6.000000")))
    << back.join('\n').toStdString();
}
} // namespace
