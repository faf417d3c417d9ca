// Hatches and repeated geometry in the OpenGL drawing window on an X server: a SOLID hatch with
// a circular and a square island shows the background inside the islands on both profiles, a
// SOLID hatch by four lines and their earlier hatch shows filled, a
// MINSERT of 30,000 x 30,000 copies shows within seconds while the process stays small, and a
// core profile the driver lacks falls back to the compatibility profile, saying so.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red solid square of 100 with a circle (centre 30,50, radius 12) and a square (60..84 by
// 38..62) as islands, drawn by ezdxf as another program would.
const char* const kSolidWithIslands = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
h = msp.add_hatch(color=1)
h.set_solid_fill(color=1)
h.paths.add_polyline_path([(0, 0), (100, 0), (100, 100), (0, 100)], is_closed=True, flags=1)
h.paths.add_polyline_path([(18, 50, 1), (42, 50, 1)], is_closed=True, flags=16)
h.paths.add_polyline_path([(60, 38), (84, 38), (84, 62), (60, 62)], is_closed=True, flags=16)
doc.saveas(sys.argv[1])
print('made')
)";

// The same area as a gradient from red to a darker red.
const char* const kGradientWithIslands = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
h = msp.add_hatch(color=1)
h.set_gradient(color1=(255, 0, 0), color2=(220, 0, 0), rotation=0, name='LINEAR')
h.paths.add_polyline_path([(0, 0), (100, 0), (100, 100), (0, 100)], is_closed=True, flags=1)
h.paths.add_polyline_path([(18, 50, 1), (42, 50, 1)], is_closed=True, flags=16)
h.paths.add_polyline_path([(60, 38), (84, 38), (84, 62), (60, 62)], is_closed=True, flags=16)
doc.saveas(sys.argv[1])
print('made')
)";

// A red square of 1 repeated 30,000 times in rows and columns.
const char* const kHugeGrid = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
b = doc.blocks.new('CELL')
b.add_lwpolyline([(0, 0), (1, 0), (1, 1), (0, 1)], close=True, dxfattribs={'color': 1})
msp = doc.modelspace()
ref = msp.add_blockref('CELL', (0, 0))
ref.grid(size=(30000, 30000), spacing=(2, 2))
doc.saveas(sys.argv[1])
print('made')
)";

// A block nested nine deep, ten references at each level: a billion lines from one insert.
const char* const kNestedBlocks = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
b = doc.blocks.new('L0')
b.add_line((0, 0), (1, 0), dxfattribs={'color': 1})
for level in range(1, 10):
    b = doc.blocks.new('L%d' % level)
    for i in range(10):
        b.add_blockref('L%d' % (level - 1), (0, i * 2 * level))
doc.modelspace().add_blockref('L9', (0, 0))
doc.saveas(sys.argv[1])
print('made')
)";

// Four lines round a square of 10 on a red layer, as another program would draw them.
const char* const kFourRedLines = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.get('0').color = 1
msp = doc.modelspace()
corners = [(0, 0), (10, 0), (10, 10), (0, 10)]
for a, b in zip(corners, corners[1:] + corners[:1]):
    msp.add_line(a, b)
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }

// The resident memory of the process in MB (0 when it cannot be read).
long residentMB(qint64 pid)
{
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
  return 0;
}

class HatchScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{
protected:
  // The red square of the script shows the background inside both islands.
  // A gradient also blends: its left edge is redder than its right.
  void expectIslandsOpen(const char* script, const QString& shotName, bool blends = false);
  // Screenshots until a red square fills its box of the screen; the box (empty: failed).
  QRect waitForRedSquare(const QString& name, QImage& shot)
  {
    QRect square;
    shot = waitForShot(name, [&](const QImage& s) {
      square = boxOf(s, isRed);
      return square.width() > 60 && square.height() > 60;
    });
    EXPECT_GT(square.width(), 60) << "no red square (screenshots/" << name.toStdString() << ".png)\n"
                                  << errors().toStdString();
    return square.width() > 60 ? square : QRect();
  }
};
} // namespace

TEST_P(HatchScreenTest, ASolidHatchShowsTheBackgroundInsideItsIslands)
{
  if (!screenReady())
    return;
  expectIslandsOpen(kSolidWithIslands, QStringLiteral("hatchscreen-islands-"));
}

TEST_P(HatchScreenTest, AGradientHatchShowsTheBackgroundInsideItsIslands)
{
  if (!screenReady())
    return;
  expectIslandsOpen(kGradientWithIslands, QStringLiteral("hatchscreen-gradient-islands-"), true);
}

void HatchScreenTest::expectIslandsOpen(const char* script, const QString& shotName, bool blends)
{
  makeDrawing(script, QStringLiteral("islands.dxf"));
  const QString profile = QString::fromLatin1(GetParam());
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("islands.dxf")}))
    << errors().toStdString();
  // The square fills its box of the screen once it is drawn.
  const QString name = shotName + profile;
  QImage shot;
  const QRect square = waitForRedSquare(name, shot);
  if (square.isEmpty())
    return;
  // Drawing units to the screen: x right, y up.
  auto at = [&](double x, double y) {
    return QPoint(square.left() + int(x / 100.0 * square.width()),
                  square.bottom() - int(y / 100.0 * square.height()));
  };
  struct Look
  {
    const char* where;
    double x, y;
    bool red;
  };
  for (const Look& look :
       {Look{"the circle's centre", 30, 50, false}, Look{"the square island's centre", 72, 50, false},
        Look{"between the islands", 51, 50, true}, Look{"near a corner", 8, 8, true},
        Look{"above the islands", 50, 85, true}}) {
    const QPoint p = at(look.x, look.y);
    EXPECT_EQ(isRed(shot.pixel(p)), look.red)
      << look.where << " at " << p.x() << "," << p.y() << " (screenshots/" << name.toStdString() << ".png)";
  }
  if (blends) {
    const QRgb left = shot.pixel(at(4, 20)), right = shot.pixel(at(96, 20));
    EXPECT_GT(qRed(left) - qRed(right), 15)
      << qRed(left) << " against " << qRed(right) << " (screenshots/" << name.toStdString() << ".png)";
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, HatchScreenTest, ::testing::Values("core", "comp"));

TEST_F(HatchScreenTest, ASolidHatchOverLinesAndTheirEarlierHatchShowsFilled)
{
  if (!screenReady())
    return;
  makeDrawing(kFourRedLines, QStringLiteral("square.dxf"));
  // A pattern hatch of the four lines, then a solid one of the lines and that hatch in a window.
  write(QStringLiteral("run.scr"),
        "_HATCH\nANSI31\nObjects\nALL\n\n_HATCH\nSOLID\nObjects\nW\n-1,-1\n11,11\n\n_QSAVE\n_EXIT\n");
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("square.dxf"))});
  ASSERT_FALSE(made.timedOut) << (made.out + made.err).toStdString();
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("square.dxf")})) << errors().toStdString();
  const QString name = QStringLiteral("hatchscreen-solid-over-hatch");
  QImage shot;
  const QRect square = waitForRedSquare(name, shot);
  if (square.isEmpty())
    return;
  // Filled inside, not a hole with the pattern's lines crossing it.
  int red = 0, seen = 0;
  for (int x = square.left() + 3; x < square.right() - 3; x += 3)
    for (int y = square.top() + 3; y < square.bottom() - 3; y += 3, ++seen)
      red += isRed(shot.pixel(x, y)) ? 1 : 0;
  EXPECT_GT(red * 10, seen * 9) << red << " of " << seen << " red (screenshots/" << name.toStdString() << ".png)";
}

TEST_F(ScreenRunTest, AGridOfNineHundredMillionCopiesShowsWithinSecondsAndStaysSmall)
{
  if (!screenReady())
    return;
  makeDrawing(kHugeGrid, QStringLiteral("grid.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("grid.dxf")}))
    << errors().toStdString();
  long most = 0;
  const QImage shot = waitForShot(QStringLiteral("hatchscreen-grid"), [&](const QImage& s) {
    most = std::max(most, residentMB(m_program.processId()));
    return !boxOf(s, isRed).isEmpty();
  });
  EXPECT_FALSE(boxOf(shot, isRed).isEmpty()) << "the grid did not show (screenshots/hatchscreen-grid.png)\n"
                                             << errors().toStdString();
  // Some seconds more: memory must not go on growing.
  for (int i = 0; i < 12; ++i) {
    m_program.waitForFinished(250);
    most = std::max(most, residentMB(m_program.processId()));
  }
  EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  EXPECT_LT(most, 700) << "resident MB";
  // The grid saves as it was read: all its rows and columns.
  const QDateTime before = QFileInfo(file(QStringLiteral("grid.dxf"))).lastModified();
  typeLine(QStringLiteral("_QSAVE"));
  for (int waited = 0; waited < 10000 && QFileInfo(file(QStringLiteral("grid.dxf"))).lastModified() == before;
       waited += 250)
    m_program.waitForFinished(250);
  EXPECT_NE(QFileInfo(file(QStringLiteral("grid.dxf"))).lastModified(), before)
    << "the drawing was not saved";
  const QStringList saved = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("INSERT"):
    print("grid", e.dxf.row_count, e.dxf.column_count, e.dxf.row_spacing, e.dxf.column_spacing)
)",
                                     {file(QStringLiteral("grid.dxf"))});
  EXPECT_EQ(saved, QStringList{QStringLiteral("grid 30000 30000 2.0 2.0")}) << saved.join('\n').toStdString();
}

TEST_F(ScreenRunTest, BlocksNestedToABillionLinesShowWithinSecondsAndStaySmall)
{
  if (!screenReady())
    return;
  makeDrawing(kNestedBlocks, QStringLiteral("nested.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("nested.dxf")}))
    << errors().toStdString();
  long most = 0;
  const QImage shot = waitForShot(QStringLiteral("hatchscreen-nested"), [&](const QImage& s) {
    most = std::max(most, residentMB(m_program.processId()));
    return !boxOf(s, isRed).isEmpty();
  });
  EXPECT_FALSE(boxOf(shot, isRed).isEmpty())
    << "the blocks did not show (screenshots/hatchscreen-nested.png)\n"
    << errors().toStdString();
  for (int i = 0; i < 8; ++i) {
    m_program.waitForFinished(250);
    most = std::max(most, residentMB(m_program.processId()));
  }
  EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  EXPECT_LT(most, 700) << "resident MB";
}

namespace
{
// 200,000 lines of 10 strewn over 1000 by 1000, crossing each other some ten times each.
const char* const kStrewnLines = R"(
import sys, math, random, ezdxf
random.seed(7)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for n in range(200000):
    x, y, a = random.uniform(-500, 500), random.uniform(-500, 500), random.uniform(0, 6.283)
    msp.add_line((x, y), (x + 10 * math.cos(a), y + 10 * math.sin(a)))
doc.saveas(sys.argv[1])
print('made')
)";

// The text of the command window along the bottom of the screen as tesseract reads it, from a
// shot kept under the name; empty without tesseract.
QString commandWindowText(const QString& shots, const QString& folder, const QString& name)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
    return QString();
  const QImage whole = xscreen::grab(shots, name);
  const QRect area(0, whole.height() * 3 / 4, whole.width() * 2 / 3, whole.height() / 4);
  const QString scaled = folder + QLatin1Char('/') + name + QStringLiteral("-ocr.png");
  whole.copy(area)
    .convertToFormat(QImage::Format_Grayscale8)
    .scaled(area.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
    .save(scaled);
  QProcess ocr;
  ocr.start(QStringLiteral("tesseract"), {scaled, QStringLiteral("-")});
  if (!ocr.waitForFinished(30000))
    return QString();
  return QString::fromUtf8(ocr.readAllStandardOutput());
}
} // namespace

// A point beyond all the lines: the search takes in the whole drawing. Escape a second into it
// stops it at once, saying *Cancel* after the search's message, and the drawing saved after
// holds no hatch.
TEST_F(ScreenRunTest, EscapeDuringAHatchOfALargeDrawingStopsItWithNoHatch)
{
  if (!screenReady())
    return;
  makeDrawing(kStrewnLines, QStringLiteral("strewn.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("strewn.dxf")}))
    << errors().toStdString();
  waitForShot(QStringLiteral("hatchscreen-strewn"),
              [](const QImage& s) { return !boxOf(s, [](QRgb p) { return qGray(p) > 200; }).isEmpty(); });
  // How long a save takes alone: the measure of what Escape leaves to do.
  const auto savedWithin = [&](const QDateTime& before) {
    for (int waited = 0;
         waited < 20000 && QFileInfo(file(QStringLiteral("strewn.dxf"))).lastModified() == before;
         waited += 50)
      m_program.waitForFinished(50);
    return QFileInfo(file(QStringLiteral("strewn.dxf"))).lastModified() != before;
  };
  QElapsedTimer clock;
  clock.start();
  QDateTime before = QFileInfo(file(QStringLiteral("strewn.dxf"))).lastModified();
  typeLine(QStringLiteral("_QSAVE"));
  ASSERT_TRUE(savedWithin(before)) << errors().toStdString();
  const qint64 saveAlone = clock.elapsed();
  before = QFileInfo(file(QStringLiteral("strewn.dxf"))).lastModified();
  m_program.waitForFinished(1100); // the file's time has whole seconds
  typeLine(QStringLiteral("_HATCH"));
  typeLine(QStringLiteral("ANSI31"));
  typeLine(QStringLiteral("I"));
  typeLine(QStringLiteral("2000,2000"));
  // The empty answer ends the points: the search begins.
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  clock.restart();
  typeLine(QStringLiteral("_QSAVE"));
  ASSERT_TRUE(savedWithin(before)) << errors().toStdString();
  // The search left alone runs on for seconds more.
  EXPECT_LT(clock.elapsed(), saveAlone + 700)
    << "ms from Escape to the drawing saved (" << saveAlone << " ms for a save alone)";
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty()) {
    ADD_FAILURE() << "needs tesseract to read the command window";
  } else {
    // The command window: the search's message, then *Cancel*, before the save's command.
    const QString said = commandWindowText(m_shots, folder(), QStringLiteral("hatchscreen-cancelled"));
    const int search = said.lastIndexOf(QStringLiteral("Analyzing"));
    const int cancel = said.indexOf(QStringLiteral("Cancel"), search);
    EXPECT_TRUE(search >= 0 && cancel > search && said.indexOf(QStringLiteral("QSAVE"), search) > cancel)
      << "screenshots/hatchscreen-cancelled.png:\n"
      << said.toStdString();
  }
  const QStringList hatches = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("hatches", len(doc.modelspace().query("HATCH")))
)",
                                       {file(QStringLiteral("strewn.dxf"))});
  EXPECT_EQ(hatches, QStringList{QStringLiteral("hatches 0")});
}

namespace
{
// A red line, the program started on it with Mesa told which OpenGL to offer.
class ProfileFallbackTest : public ScreenRunTest
{
protected:
  bool startWithMesaOffering(const char* version, const QString& profile)
  {
    makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (100, 50), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
                QStringLiteral("plan.dxf"));
    const QByteArray before = qgetenv("MESA_GL_VERSION_OVERRIDE");
    qputenv("MESA_GL_VERSION_OVERRIDE", version);
    const bool started = startOnScreen(
      {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("plan.dxf")});
    if (before.isNull())
      qunsetenv("MESA_GL_VERSION_OVERRIDE");
    else
      qputenv("MESA_GL_VERSION_OVERRIDE", before);
    return started;
  }
  // The line shows, and nothing blames the file or a half-made set-up.
  void expectTheDrawingShows(const QString& name)
  {
    const QImage shot = waitForShot(name, [](const QImage& s) { return boxOf(s, isRed).width() > 20; });
    EXPECT_GT(boxOf(shot, isRed).width(), 20)
      << "no red line (screenshots/" << name.toStdString() << ".png)\n"
      << errors().toStdString();
    const QString err = errors();
    EXPECT_FALSE(err.contains(QStringLiteral("OpenGL set-up failed"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Cannot open drawing"))) << err.toStdString();
    // The profile taken makes its context: no second fallback.
    EXPECT_FALSE(err.contains(QStringLiteral("could not be made"))) << err.toStdString();
  }
};
} // namespace

TEST_F(ProfileFallbackTest, ACoreProfileTheDriverLacksFallsBackSayingSoAndTheDrawingShows)
{
  if (!screenReady())
    return;
  // Mesa told to offer OpenGL 3.0 only: no 3.3 core profile.
  ASSERT_TRUE(startWithMesaOffering("3.0", QStringLiteral("core"))) << errors().toStdString();
  expectTheDrawingShows(QStringLiteral("hatchscreen-fallback"));
  const QString err = errors();
  EXPECT_TRUE(err.contains(
    QStringLiteral("The OpenGL core profile asked for (-glprofile core, OpenGL 3.3) cannot start: "
                   "the driver offers no core profile, and OpenGL 3.0")))
    << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("The compatibility profile is used instead.")))
    << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral(" renderer CVyGLRendererCompatibility\n"))) << err.toStdString();
}

TEST_F(ProfileFallbackTest, ACompatibilityProfileTheDriverRefusesFallsBackSayingSoAndTheDrawingShows)
{
  if (!screenReady())
    return;
  // Mesa told to make forward-compatible 3.3 contexts only: a compatibility request gets a core
  // context, which has no fixed-function calls.
  ASSERT_TRUE(startWithMesaOffering("3.3FC", QStringLiteral("comp"))) << errors().toStdString();
  expectTheDrawingShows(QStringLiteral("hatchscreen-fallback-comp"));
  const QString err = errors();
  EXPECT_TRUE(err.contains(
    QStringLiteral("The OpenGL compatibility profile asked for (-glprofile comp) cannot start: the driver "
                   "offers no compatibility profile, and OpenGL 3.3 in its core profile. The core profile "
                   "is used instead.")))
    << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral(" renderer CVyGLRendererCompatibility\n"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral(", renderer CVyGLRendererWithVBO\n")) ||
              err.contains(QStringLiteral(", renderer CVyGLCoreRenderer\n")))
    << err.toStdString();
}
} // namespace noru::test
