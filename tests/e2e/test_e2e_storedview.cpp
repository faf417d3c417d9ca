// The view a drawing keeps is the one it was zoomed to, in a batch run without a window as in
// one: every zoom writes the *Active viewport (and so VIEWCTR and VIEWSIZE) and the extents; a
// drawing changed in the run is saved with a preview rendered in that view, not the one it
// brought along. A drawing nobody zoomed or changed keeps both. Read back with ezdxf.
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Twenty units square (two lines and a circle) kept in a view 1000 high around (500, 500), with
// a preview of another program: a 32 by 16 blue-green picture.
const char* const kMakeDrawing =
  "import sys, struct, ezdxf\n"
  "d = ezdxf.new('R2018')\n"
  "m = d.modelspace()\n"
  "m.add_line((0, 0), (20, 0))\n"
  "m.add_line((20, 0), (20, 20))\n"
  "m.add_circle((10, 10), 5)\n"
  "v = d.viewports.get('*Active')[0]\n"
  "v.dxf.center = (500, 500)\n"
  "v.dxf.height = 1000\n"
  "v.dxf.aspect_ratio = 1.5\n"
  "d.saveas(sys.argv[1])\n"
  "w, h = 32, 16\n"
  "row = bytes([200, 150, 0]) * w\n"
  "dib = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(row) * h, 0, 0, 0, 0) + row * h\n"
  "hexed = dib.hex().upper()\n"
  "groups = ''.join('310\\n%s\\n' % hexed[i:i + 254] for i in range(0, len(hexed), 254))\n"
  "section = '  0\\nSECTION\\n  2\\nTHUMBNAILIMAGE\\n 90\\n%d\\n%s  0\\nENDSEC\\n' % (len(dib), groups)\n"
  "text = open(sys.argv[1]).read()\n"
  "at = text.rindex('  0\\nEOF')\n"
  "open(sys.argv[1], 'w').write(text[:at] + section + text[at:])\n"
  "print('made')\n";

// What the checker reads of a saved drawing.
struct Kept
{
  double extmin[2] = {0, 0}, extmax[2] = {0, 0};
  double cx = 0, cy = 0, height = 0, width = 0;
  QString preview;
  QString bitmap;
  int strokes = -1;
  QString all;
};

std::vector<double> numbers(const QString& line)
{
  std::vector<double> values;
  for (const QString& part : line.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts))
    if (bool ok = false; part.toDouble(&ok), ok)
      values.push_back(part.toDouble());
  return values;
}

class StoredViewTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("square.dxf"))}), QStringList{QStringLiteral("made")});
    m_before = kept();
    ASSERT_EQ(m_before.height, 1000.0) << m_before.all.toStdString();
    ASSERT_EQ(m_before.bitmap, QStringLiteral("bmp 32 16 24")) << m_before.all.toStdString();
  }

  Kept kept()
  {
    Kept k;
    QFile checker(QStringLiteral(NORU_EXACTEXTENTS_CHECKER));
    if (!checker.open(QIODevice::ReadOnly))
      return k;
    const QStringList lines =
      runEzdxf(checker.readAll().constData(), {file(QStringLiteral("square.dxf")), QStringLiteral("view")});
    k.all = lines.join('\n');
    for (const QString& line : lines) {
      const std::vector<double> n = numbers(line);
      if (line.startsWith(QLatin1String("extmin ")) && n.size() == 3)
        k.extmin[0] = n[0], k.extmin[1] = n[1];
      else if (line.startsWith(QLatin1String("extmax ")) && n.size() == 3)
        k.extmax[0] = n[0], k.extmax[1] = n[1];
      else if (line.startsWith(QLatin1String("active ")) && n.size() == 4)
        k.cx = n[0], k.cy = n[1], k.height = n[2], k.width = n[3];
      else if (line.startsWith(QLatin1String("preview ")))
        k.preview = line.mid(8);
      else if (line.startsWith(QLatin1String("bmp ")))
        k.bitmap = line;
      else if (line.startsWith(QLatin1String("strokes ")) && n.size() == 1)
        k.strokes = static_cast<int>(n[0]);
    }
    return k;
  }

  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"),
                file(QStringLiteral("square.dxf"))},
               options);
  }

  // The kept view is centred on the point and shows the box, fitting it on one side.
  static void expectShows(const Kept& k, double cx, double cy, double w, double h)
  {
    EXPECT_NEAR(k.cx, cx, 1e-6) << k.all.toStdString();
    EXPECT_NEAR(k.cy, cy, 1e-6) << k.all.toStdString();
    EXPECT_GE(k.width, w - 1e-6) << k.all.toStdString();
    EXPECT_GE(k.height, h - 1e-6) << k.all.toStdString();
    EXPECT_LT(std::min(std::fabs(k.width - w), std::fabs(k.height - h)), 1e-6) << k.all.toStdString();
  }

  Kept m_before;
};

TEST_F(StoredViewTest, ZoomExtentsKeepsTheViewTheExtentsAndAFreshPreviewInThatView)
{
  const RunResult result = runScript("_ZOOM\n_E\n"
                                     "(progn (princ \"\\nKEPT \") (princ (getvar \"VIEWCTR\")) (princ \" \")"
                                     " (princ (getvar \"VIEWSIZE\")) (princ \" \") (princ (getvar \"EXTMIN\"))"
                                     " (princ \" \") (princ (getvar \"EXTMAX\")) (princ))\n"
                                     "_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  // The variables answer the view and extents the zoom set, before any save.
  const QRegularExpressionMatch said =
    QRegularExpression(QStringLiteral("KEPT \\(([^ ]+) ([^ ]+) [^)]*\\) ([^ ]+) \\(([^ ]+) ([^ ]+) [^)]*\\) "
                                      "\\(([^ ]+) ([^ ]+) [^)]*\\)"))
      .match(result.out);
  ASSERT_TRUE(said.hasMatch()) << result.out.toStdString();
  EXPECT_NEAR(said.captured(1).toDouble(), 10.0, 1e-6);
  EXPECT_NEAR(said.captured(2).toDouble(), 10.0, 1e-6);
  EXPECT_GE(said.captured(3).toDouble(), 22.0 - 1e-6);
  EXPECT_LT(said.captured(3).toDouble(), 100.0);
  EXPECT_NEAR(said.captured(4).toDouble(), 0.0, 1e-6);
  EXPECT_NEAR(said.captured(5).toDouble(), 0.0, 1e-6);
  EXPECT_NEAR(said.captured(6).toDouble(), 20.0, 1e-6);
  EXPECT_NEAR(said.captured(7).toDouble(), 20.0, 1e-6);

  const Kept after = kept();
  // The extents with a margin of a twentieth on each side.
  expectShows(after, 10.0, 10.0, 22.0, 22.0);
  EXPECT_NEAR(after.height, said.captured(3).toDouble(), 1e-6) << "VIEWSIZE is the kept view's height";
  EXPECT_NEAR(after.extmin[0], 0.0, 1e-6);
  EXPECT_NEAR(after.extmax[1], 20.0, 1e-6);
  // A preview of its own, in the view it keeps: the square fills it instead of being a speck.
  EXPECT_NE(after.preview, m_before.preview) << after.all.toStdString();
  EXPECT_EQ(after.bitmap, QStringLiteral("bmp 256 192 8")) << after.all.toStdString();
  EXPECT_GT(after.strokes, 300) << after.all.toStdString();
}

// Every other zoom keeps its view too, each as the zoom framed it.
TEST_F(StoredViewTest, EveryZoomKeepsTheViewItFramed)
{
  struct Case
  {
    const char* script;
    double cx, cy, w, h;
  };
  const Case cases[] = {
    {"_ZOOM\n_W\n2,4\n8,6\n", 5.0, 5.0, 6.0, 2.0},
    // Half as large as the extents' framing: twice the box.
    {"_ZOOM\n_E\n_ZOOM\n0.5X\n", 10.0, 10.0, 44.0, 44.0},
    // Back to the framing before the window's: the drawing as it opened, all of it in sight.
    {"_ZOOM\n_W\n0,0\n4,4\n_ZOOM\n_P\n", 10.0, 10.0, 22.0, 22.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("square.dxf"))}), QStringList{QStringLiteral("made")});
    const RunResult result = runScript(QByteArray(c.script) + "_QSAVE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
    expectShows(kept(), c.cx, c.cy, c.w, c.h);
  }
}

// Nobody zoomed, nothing changed: no window showed another view, so the drawing keeps its view
// and the preview it brought along.
TEST_F(StoredViewTest, AnUnchangedDrawingKeepsItsViewAndItsPreview)
{
  const RunResult result = runScript("_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  const Kept after = kept();
  EXPECT_NEAR(after.cx, 500.0, 1e-6) << after.all.toStdString();
  EXPECT_NEAR(after.height, 1000.0, 1e-6) << after.all.toStdString();
  EXPECT_EQ(after.preview, m_before.preview) << after.all.toStdString();
}

// Every entity erased: the preview is the empty drawing's, not the picture of what is gone.
TEST_F(StoredViewTest, ADrawingWhoseEntitiesWereAllErasedGetsAFreshPreview)
{
  const RunResult result = runScript("(while (setq e (entnext)) (entdel e))\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  const Kept after = kept();
  EXPECT_NE(after.preview, m_before.preview) << after.all.toStdString();
  EXPECT_EQ(after.bitmap, QStringLiteral("bmp 256 192 8")) << after.all.toStdString();
  EXPECT_EQ(after.strokes, 0) << after.all.toStdString();
}
} // namespace
