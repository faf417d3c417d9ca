// The view a drawing keeps is the one it was zoomed to, in a batch run without a window as in
// one: every zoom writes the *Active viewport (and so VIEWCTR and VIEWSIZE) and the extents; a
// drawing changed in the run is saved with a preview rendered in that view, not the one it
// brought along. A drawing nobody zoomed or changed keeps both. Read back with ezdxf.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "storedviewdrawing.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class StoredViewTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_TRUE(makeStoredViewDrawing(file(QStringLiteral("square.dxf"))));
    m_before = kept();
    ASSERT_EQ(m_before.height, 1000.0) << m_before.all.toStdString();
    ASSERT_EQ(m_before.bitmap, QStringLiteral("bmp 32 16 24")) << m_before.all.toStdString();
    ASSERT_EQ(m_before.extmax[0], 20.0) << m_before.all.toStdString();
  }

  Kept kept() { return readKeptView(file(QStringLiteral("square.dxf"))); }

  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"),
                file(QStringLiteral("square.dxf"))},
               options);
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
  expectKeptViewShows(after, 10.0, 10.0, 22.0, 22.0);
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
    // The framing the drawing opened with, made only now that the zoom reads it, is that of
    // the whole drawing.
    {"_ZOOM\n2X\n", 10.0, 10.0, 11.0, 11.0},
    // A line drawn far off before anything read the view leaves that framing as it was: the
    // drawing as it opened, without the line.
    {"_LINE\n100,100\n120,120\n\n_ZOOM\n2X\n", 10.0, 10.0, 11.0, 11.0},
    {"(entmod (subst (cons 10 (list 300.0 300.0 0.0)) (assoc 10 (entget (entlast))) (entget (entlast))))\n"
     "_ZOOM\n2X\n",
     10.0, 10.0, 11.0, 11.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(makeStoredViewDrawing(file(QStringLiteral("square.dxf"))));
    const RunResult result = runScript(QByteArray(c.script) + "_QSAVE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
    expectKeptViewShows(kept(), c.cx, c.cy, c.w, c.h);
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

// Every entity erased: the preview is the empty drawing's, not the picture of what is gone, and
// so are the extents.
TEST_F(StoredViewTest, ADrawingWhoseEntitiesWereAllErasedGetsAFreshPreview)
{
  const RunResult result = runScript("(while (setq e (entnext)) (entdel e))\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  const Kept after = kept();
  EXPECT_NE(after.preview, m_before.preview) << after.all.toStdString();
  EXPECT_EQ(after.bitmap, QStringLiteral("bmp 256 192 8")) << after.all.toStdString();
  EXPECT_EQ(after.strokes, 0) << after.all.toStdString();
  // And the header's extents are the empty box, not the square's that is gone.
  EXPECT_EQ(after.extmin[0], 1e20) << after.all.toStdString();
  EXPECT_EQ(after.extmax[0], -1e20) << after.all.toStdString();
}
} // namespace
