// The OpenGL display device through the program on an X server: a paper layout made current
// shows its sheet, its own entities and the model space its viewport frames. Keys come from
// xdotool; what the device composed is traced on standard error.
#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

// Model space: a red line the viewport frames and a blue one far outside its view. The layout:
// an A3 sheet with 10 mm margins, a viewport of 200 x 120 at (150, 140) looking at (50, 25)
// with 80 model units over its height (1.5 sheet units a model unit), and a green line of 140 on
// the sheet right of the viewport.
const char* const kMakeSheet = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_line((300, 0), (400, 0), dxfattribs={'color': 5})
psp = doc.layout('Layout1')
psp.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
psp.add_viewport(center=(150, 140), size=(200, 120), view_center_point=(50, 25), view_height=80)
psp.add_line((250, 40), (390, 40), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// A second drawing: a green circle.
const char* const kMakeCircle = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_circle((0, 0), 10, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isSheet(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; }
bool isSurround(QRgb p) { return qRed(p) == 220 && qGreen(p) == 220 && qBlue(p) == 220; }

QRect boxOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, const QRect& within = QRect())
{
  QRect box;
  const QRect area = within.isNull() ? shot.rect() : within.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (wanted(shot.pixel(x, y)))
        box |= QRect(x, y, 1, 1);
  return box;
}

class GLDeviceScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    m_shots = binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(m_shots);
  }
  void TearDown() override
  {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
  }
  void make(const char* script, const QString& name)
  {
    const QStringList made = runEzdxf(script, {file(name)});
    ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
  }
  static void xdotool(const QStringList& arguments)
  {
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void typeLine(const QString& text)
  {
    if (!text.isEmpty())
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(400);
  }
  // Starts the program on the drawings and waits for its main window.
  bool open(const QStringList& drawings)
  {
    RunOptions options;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    options.timeoutMs = kBoundMs;
    options.extra.insert(QStringLiteral("NORU_RENDER_TRACE"), QStringLiteral("1"));
    options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    start(m_program, QStringList{QStringLiteral("-nologo")} + drawings, options);
    EXPECT_TRUE(m_program.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && m_main.isEmpty(); waited += 250) {
      m_main = xscreen::windowOfProcess(m_program.processId());
      if (m_program.state() == QProcess::NotRunning)
        return false;
      m_program.waitForFinished(250);
    }
    if (m_main.isEmpty())
      return false;
    xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    return true;
  }
  // Screenshots until the check holds (at most 15 s); the last one.
  QImage waitFor(const QString& name, const std::function<bool(const QImage&)>& good)
  {
    QImage shot;
    for (int waited = 0; waited <= 15000; waited += 250) {
      shot = xscreen::grab(m_shots, name);
      if (good(shot))
        return shot;
      m_program.waitForFinished(250);
    }
    return shot;
  }
  QString errors()
  {
    m_err += QString::fromLocal8Bit(m_program.readAllStandardError());
    return m_err;
  }

  QProcess m_program;
  QString m_main;
  QString m_shots;
  QString m_err;
};
} // namespace

TEST_F(GLDeviceScreenTest, APaperLayoutShowsItsSheetItsEntitiesAndTheModelItsViewportFrames)
{
  make(kMakeSheet, QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(open({QStringLiteral("sheet.dxf")})) << errors().toStdString();
  const auto wide = [](const std::function<bool(QRgb)>& colour) {
    return [colour](const QImage& shot) { return boxOf(shot, colour).width() > 20; };
  };
  const QImage model = waitFor(QStringLiteral("gldevice-model"),
                               [&](const QImage& shot) { return wide(isRed)(shot) && wide(isBlue)(shot); });
  ASSERT_GT(boxOf(model, isRed).width(), 20) << "model space not shown (screenshots/gldevice-model.png)\n"
                                             << errors().toStdString();

  typeLine(QStringLiteral("TILEMODE"));
  typeLine(QStringLiteral("0"));
  const QImage sheet = waitFor(QStringLiteral("gldevice-sheet"), [&](const QImage& shot) {
    return wide(isGreen)(shot) && wide(isRed)(shot) && boxOf(shot, isBlue).isEmpty();
  });
  const QRect green = boxOf(sheet, isGreen);
  const QRect red = boxOf(sheet, isRed);
  ASSERT_GT(green.width(), 20) << "no sheet line (screenshots/gldevice-sheet.png)\n"
                               << errors().toStdString();
  ASSERT_GT(red.width(), 20) << "no model line in the viewport (screenshots/gldevice-sheet.png)";
  EXPECT_TRUE(boxOf(sheet, isBlue).isEmpty()) << "model space outside the viewport's frame shows";
  // On the sheet the model line is 150 long against the sheet line's 140, half as high as wide,
  // and left of the sheet line, which lies below it.
  const double ratio = static_cast<double>(red.width()) / green.width();
  EXPECT_GT(ratio, 0.95) << red.width() << " vs " << green.width();
  EXPECT_LT(ratio, 1.2) << red.width() << " vs " << green.width();
  EXPECT_NEAR(static_cast<double>(red.height()) / red.width(), 0.5, 0.08);
  EXPECT_LT(red.right(), green.left());
  EXPECT_GT(green.top(), red.bottom());
  // The sheet under the lines, the surround round it.
  const QRect paper = boxOf(sheet, isSheet);
  EXPECT_TRUE(paper.contains(red) && paper.contains(green))
    << "sheet " << paper.width() << "x" << paper.height();
  EXPECT_FALSE(boxOf(sheet, isSurround).isEmpty()) << "no surround round the sheet";
  EXPECT_TRUE(
    errors().contains(QStringLiteral("noru: paper layout \"Layout1\": sheet drawn, 1 viewports drawn")))
    << m_err.toStdString();

  // Back in model space the model's own view comes back, the sheet's entities go.
  typeLine(QStringLiteral("TILEMODE"));
  typeLine(QStringLiteral("1"));
  const QImage again = waitFor(QStringLiteral("gldevice-modelagain"), [&](const QImage& shot) {
    return wide(isBlue)(shot) && boxOf(shot, isGreen).isEmpty();
  });
  EXPECT_EQ(boxOf(again, isRed), boxOf(model, isRed)) << "screenshots/gldevice-modelagain.png";
  EXPECT_TRUE(boxOf(again, isGreen).isEmpty());
}
TEST_F(GLDeviceScreenTest, MovingThePointerCopiesTheViewsPictureWithoutDrawingTheDrawingAgain)
{
  make(kMakeSheet, QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(open({QStringLiteral("sheet.dxf")})) << errors().toStdString();
  const QImage model = waitFor(QStringLiteral("gldevice-picture"), [](const QImage& shot) {
    return boxOf(shot, isRed).width() > 20 && boxOf(shot, isBlue).width() > 20;
  });
  const QRect red = boxOf(model, isRed);
  ASSERT_GT(red.width(), 20) << "model space not shown (screenshots/gldevice-picture.png)\n"
                             << errors().toStdString();
  // Repaints for the cross-hair: the view stays as it is.
  for (int i = 0; i < 6; ++i) {
    xdotool(
      {QStringLiteral("mousemove"), QString::number(red.left() + 10 * i), QString::number(red.top() - 30)});
    m_program.waitForFinished(300);
  }
  const QImage moved = waitFor(QStringLiteral("gldevice-picturemoved"), [&](const QImage& shot) {
    return boxOf(shot, isRed) == red && errors().count(QStringLiteral("noru: view picture kept")) >= 3;
  });
  EXPECT_EQ(boxOf(moved, isRed), red) << "screenshots/gldevice-picturemoved.png";
  const QString trace = errors();
  EXPECT_GE(trace.count(QStringLiteral("noru: view picture kept")), 3) << trace.toStdString();
  // After the last pass that drew the drawing, compositions only copied its picture.
  const int lastPass = trace.lastIndexOf(QStringLiteral("noru: render pass"));
  ASSERT_GE(lastPass, 0) << trace.toStdString();
  EXPECT_GE(trace.mid(lastPass).count(QStringLiteral("noru: view picture kept")), 3) << trace.toStdString();
}
TEST_F(GLDeviceScreenTest, AWindowBehindAMaximizedDrawingPaintsNothing)
{
  make(kMakeSheet, QStringLiteral("behind.dxf"));
  make(kMakeCircle, QStringLiteral("front.dxf"));
  // The second drawing opens maximized over the first, as the first was.
  ASSERT_TRUE(open({QStringLiteral("behind.dxf"), QStringLiteral("front.dxf")})) << errors().toStdString();
  const QImage shot = waitFor(QStringLiteral("gldevice-front"), [](const QImage& shot) {
    return boxOf(shot, isGreen).width() > 20 && boxOf(shot, isRed).isEmpty();
  });
  ASSERT_GT(boxOf(shot, isGreen).width(), 20)
    << "the front drawing not shown (screenshots/gldevice-front.png)\n"
    << errors().toStdString();
  EXPECT_TRUE(boxOf(shot, isRed).isEmpty()) << "the drawing behind shows";
  // Repaints of the front window for the cross-hair.
  for (int i = 0; i < 4; ++i) {
    xdotool({QStringLiteral("mousemove"), QString::number(300 + 15 * i), QString::number(300)});
    m_program.waitForFinished(300);
  }
  m_program.waitForFinished(1000);
  const QString trace = errors();
  const QString behind = QStringLiteral("behind.dxf\"");
  const QString front = QStringLiteral("front.dxf\"");
  // The window that came second painted nothing while the first one covered it ...
  EXPECT_TRUE(trace.contains(QStringLiteral("paints nothing: another drawing's window covers it")))
    << trace.toStdString();
  // ... and once the front drawing composed, the one behind composed nothing more.
  const QStringList lines = trace.split(QLatin1Char('\n'));
  int firstFront = -1, lastBehind = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QStringLiteral("noru: GL composition")))
      continue;
    if (lines[i].endsWith(front) && firstFront < 0)
      firstFront = i;
    if (lines[i].endsWith(behind))
      lastBehind = i;
  }
  ASSERT_GE(firstFront, 0) << trace.toStdString();
  EXPECT_GE(lastBehind, 0) << "the first drawing never composed\n" << trace.toStdString();
  EXPECT_LT(lastBehind, firstFront) << trace.toStdString();
  EXPECT_GE(trace.count(front), 3) << trace.toStdString();
}
} // namespace noru::test
