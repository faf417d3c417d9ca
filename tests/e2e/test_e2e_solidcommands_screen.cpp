// The solid commands on an X server with real keys and no test add-in: a rectangle of four red
// lines (on the current layer, red) typed into a region, extruded through the Draw menu's Modeling
// entry and measured through Tools > Inquiry; the solid is seen on screen
// (screenshots/solid-extruded.png) and is all that the saved drawing holds; a saved drawing of a drilled solid is shown by the core and compatibility
// OpenGL profiles and the painter's device alike (screenshots/solid-<device>.png). SHADEMODE typed
// on each device: a red box over a wider blue slab drawn after it, seen from above, is its outline
// in 2D wireframe (background inside), filled once "SHADEMODE" "F" (or "G") is typed, the box
// hiding the slab's middle by depth, and background inside again after "SHADEMODE" "2D" (or
// View > Shade > 2D Wireframe) (screenshots/shade-<device>-<mode>.png). On a sheet (Layout1) the
// box seen through a floating viewport is its outline until "MSPACE" and "SHADEMODE" "F" are
// typed, then filled inside the viewport's frame, on both OpenGL profiles
// (screenshots/sheet-<device>-<mode>.png).
#include <algorithm>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// Red or blue lit by the light at some angle: darker than the edges' colour may be.
bool isShadedRed(QRgb p) { return qRed(p) > 90 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60; }
bool isShadedBlue(QRgb p) { return qBlue(p) > 90 && qBlue(p) - qRed(p) > 60 && qBlue(p) - qGreen(p) > 60; }

// Four lines of a 200 x 100 rectangle on the layer "Solid", red, which is current.
const char* const kRectangle = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('Solid', color=1)
doc.header['$CLAYER'] = 'Solid'
msp = doc.modelspace()
pts = [(0, 0), (200, 0), (200, 100), (0, 100)]
for i in range(4):
    msp.add_line(pts[i], pts[(i + 1) % 4], dxfattribs={'layer': 'Solid'})
doc.saveas(sys.argv[1])
print('made')
)";

// The rectangle and a sheet whose floating viewport (numbered 2) shows it at 0.6 sheet units a
// model unit.
const QByteArray kRectangleOnASheet = QByteArray(kRectangle).replace(
  "doc.saveas(sys.argv[1])",
  "vp = doc.layouts.get('Layout1').add_viewport(center=(150, 110), size=(160, 120), view_center_point=(100, 50),\n"
  "                                               view_height=200)\n"
  "vp.dxf.id = 2\n"
  "doc.saveas(sys.argv[1])");

const char* const kEntities = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print('entity', e.dxftype(), e.dxf.layer)
)";

class SolidScreenTest : public ScreenRunTest
{
protected:
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    m_program.waitForFinished(700);
  }
  // The rectangle's drawing made, the script run on it in a batch run and the drawing saved.
  RunResult makeFromRectangle(const QByteArray& script, const char* drawing = kRectangle)
  {
    makeDrawing(drawing, QStringLiteral("plan.dxf"));
    write(QStringLiteral("make.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr"),
                file(QStringLiteral("plan.dxf"))},
               options);
  }
  // The saved drawing shown by one display device: an OpenGL profile from the start, or the
  // painter's device chosen in a window first and the drawing opened there.
  bool showOn(const char* profile, bool painter)
  {
    m_main.clear(); // the last run's window is gone
    if (!painter)
      return startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QString::fromLatin1(profile),
                            QStringLiteral("plan.dxf")});
    if (!startOnScreen({QStringLiteral("-nologo")}))
      return false;
    for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
      typeLine(QString::fromLatin1(line));
    typeLine(file(QStringLiteral("plan.dxf")));
    return true;
  }
  void quit()
  {
    typeLine(QStringLiteral("_QUIT"));
    typeLine(QStringLiteral("N"));
    if (!m_program.waitForFinished(20000))
      m_program.kill();
    m_program.waitForFinished(5000);
  }
  QStringList savedWhen(const QString& name, const std::function<bool(const QStringList&)>& good)
  {
    QStringList read;
    for (int waited = 0; waited <= 15000; waited += 250) {
      if (QFile::exists(file(name))) {
        read = runEzdxf(kEntities, {file(name)});
        if (good(read))
          break;
      }
      m_program.waitForFinished(250);
    }
    return read;
  }
};

TEST_F(SolidScreenTest, TheDrawMenusModelingEntryExtrudesTheRegionAndTheSolidIsShown)
{
  if (!screenReady())
    return;
  makeDrawing(kRectangle, QStringLiteral("plan.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")})) << errors().toStdString();
  const QImage lines = waitForShot(QStringLiteral("solid-lines"), [](const QImage& s) {
    return boxOf(s, isRed).width() > 100;
  });
  const QRect drawn = boxOf(lines, isRed);
  ASSERT_GT(drawn.width(), 100) << "the rectangle is not shown (screenshots/solid-lines.png)\n"
                                << errors().toStdString();

  typeLine(QStringLiteral("REGION"));
  typeLine(QStringLiteral("ALL"));
  typeLine(QString());
  // Draw > Modeling > Extrude.
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("m"));
  key(QStringLiteral("e"));
  typeLine(QStringLiteral("ALL"));
  typeLine(QString());
  typeLine(QStringLiteral("30"));
  typeLine(QStringLiteral("_QSAVE"));
  const QStringList saved = savedWhen(QStringLiteral("plan.dxf"), [](const QStringList& r) {
    return r == QStringList{QStringLiteral("entity 3DSOLID Solid")};
  });
  // Only the solid is left to draw the red rectangle: lines and region went into it.
  EXPECT_EQ(saved, QStringList{QStringLiteral("entity 3DSOLID Solid")}) << saved.join('\n').toStdString();
  const QImage solid = waitForShot(QStringLiteral("solid-extruded"), [&](const QImage& s) {
    return boxOf(s, isRed).width() > 100;
  });
  const QRect seen = boxOf(solid, isRed);
  EXPECT_GT(seen.width(), 100) << "the solid is not shown (screenshots/solid-extruded.png)";
  // Seen from above, the box is its 2 : 1 outline where the lines were.
  EXPECT_NEAR(double(seen.width()) / std::max(1, seen.height()), 2.0, 0.1);
  EXPECT_LE((seen.center() - drawn.center()).manhattanLength(), 4);
  // Tools > Inquiry > Mass Properties runs MASSPROP, as the session's history records.
  key(QStringLiteral("alt+t"));
  key(QStringLiteral("i"));
  key(QStringLiteral("m"));
  typeLine(QStringLiteral("ALL"));
  typeLine(QString());
  typeLine(QStringLiteral("_EXIT"));
  typeLine(QStringLiteral("N"));
  if (!m_program.waitForFinished(kBoundMs))
    m_program.kill();
  QString history;
  QDirIterator files(folder(), {QStringLiteral("history.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext())
    history += read(files.next());
  EXPECT_TRUE(noru::test::lines(history).contains(QStringLiteral("MASSPROP"))) << history.toStdString();
  EXPECT_TRUE(noru::test::lines(history).contains(QStringLiteral("EXTRUDE"))) << history.toStdString();
}

TEST_F(SolidScreenTest, EachDisplayDeviceShowsASavedDrilledSolid)
{
  if (!screenReady())
    return;
  // The drilled box made and saved by a batch run, red on the current layer.
  const RunResult made = makeFromRectangle("REGION\nALL\n\nEXTRUDE\nL\n\n30\nCIRCLE\n100,50\n20\nEXTRUDE\nL\n\n30\n"
                                           "SUBTRACT\n0,50\n\nL\n\n_QSAVE\n_EXIT\n");
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
  struct Device
  {
    const char* name;
    const char* profile;
    bool painter;
  } devices[] = {{"core", "core", false}, {"comp", "comp", false}, {"painter", "core", true}};
  for (const Device& d : devices) {
    ASSERT_TRUE(showOn(d.profile, d.painter)) << errors().toStdString();
    const QImage shot = waitForShot(QStringLiteral("solid-%1").arg(QString::fromLatin1(d.name)),
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 100; });
    const QRect box = boxOf(shot, isRed);
    EXPECT_GT(box.width(), 100) << d.name << ": the solid is not shown\n" << errors().toStdString();
    EXPECT_NEAR(double(box.width()) / std::max(1, box.height()), 2.0, 0.1) << d.name;
    // The hole's circle is drawn inside the outline: red at its rim on the middle row.
    const int row = box.center().y();
    int crossings = 0;
    bool inRed = false;
    for (int x = box.left(); x <= box.right(); ++x) {
      const bool red = isRed(shot.pixel(x, row));
      crossings += red && !inRed;
      inRed = red;
    }
    EXPECT_GE(crossings, 4) << d.name << ": outline and hole on the middle row";
    if (d.painter)
      EXPECT_TRUE(errors().contains(QStringLiteral("display context for device type 1"))) << errors().toStdString();
    quit();
  }
}

TEST_F(SolidScreenTest, TheBoxIsFilledWhenShadedAndEmptyIn2DWireframeOnEveryDevice)
{
  if (!screenReady())
    return;
  // The red box 30 high and, drawn after it, a wider blue slab below it (z -20 to -10): from
  // above the red box hides the slab's middle only when the faces are drawn by their depth.
  const RunResult made = makeFromRectangle("REGION\nALL\n\nEXTRUDE\nL\n\n30\nSETVAR\nCECOLOR\n5\n"
                                           "_LINE\n-40,-40,-20\n240,-40,-20\n240,140,-20\n-40,140,-20\nC\n"
                                           "REGION\nALL\n\nEXTRUDE\nL\n\n10\n_QSAVE\n_EXIT\n");
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
  struct Device
  {
    const char* name;
    const char* profile;
    bool painter;
    const char* shade; // the answer to SHADEMODE
  } devices[] = {{"core", "core", false, "F"}, {"comp", "comp", false, "G"}, {"painter", "core", true, "Flat"}};
  for (const Device& d : devices) {
    ASSERT_TRUE(showOn(d.profile, d.painter)) << errors().toStdString();
    const QString name = QString::fromLatin1(d.name);
    const QImage wire = waitForShot(QStringLiteral("shade-%1-wireframe").arg(name),
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 100; });
    const QRect box = boxOf(wire, isRed);
    ASSERT_GT(box.width(), 100) << d.name << ": the box is not shown\n" << errors().toStdString();
    // Points well inside the outline, off its edges.
    const QPoint inside[] = {box.center(), box.center() + QPoint(box.width() / 4, box.height() / 5),
                             box.center() - QPoint(box.width() / 4, box.height() / 5)};
    const QRgb background = wire.pixel(inside[0]);
    for (const QPoint& p : inside)
      EXPECT_FALSE(isShadedRed(wire.pixel(p))) << d.name << ": filled in 2D wireframe";

    typeLine(QStringLiteral("SHADEMODE"));
    typeLine(QString::fromLatin1(d.shade));
    const auto filled = [&](const QImage& s) {
      return std::all_of(std::begin(inside), std::end(inside), [&](const QPoint& p) { return isShadedRed(s.pixel(p)); });
    };
    const QImage flat = waitForShot(QStringLiteral("shade-%1-flat").arg(name), filled);
    EXPECT_TRUE(filled(flat)) << d.name << ": the box's face is not filled (screenshots/shade-" << d.name
                              << "-flat.png)\n" << errors().toStdString();
    // Beside the red box the blue slab below it is filled too; empty in 2D wireframe.
    const QPoint beside(box.left() - 12, box.center().y());
    EXPECT_TRUE(isShadedBlue(flat.pixel(beside))) << d.name << ": the slab beside the box is not filled";
    EXPECT_FALSE(isShadedBlue(wire.pixel(beside))) << d.name;

    // Back to 2D wireframe: typed, and on the core profile through View > Shade > 2D Wireframe.
    if (QLatin1String(d.name) == QLatin1String("core")) {
      key(QStringLiteral("alt+v"));
      key(QStringLiteral("s"));
      key(QStringLiteral("2"));
    } else {
      typeLine(QStringLiteral("SHADEMODE"));
      typeLine(QStringLiteral("2D"));
    }
    const auto empty = [&](const QImage& s) {
      return std::all_of(std::begin(inside), std::end(inside), [&](const QPoint& p) { return s.pixel(p) == background; });
    };
    const QImage again = waitForShot(QStringLiteral("shade-%1-2d").arg(name), empty);
    EXPECT_TRUE(empty(again)) << d.name << ": the face is still filled in 2D wireframe";
    EXPECT_GT(boxOf(again, isRed).width(), 100) << d.name << ": the edges are gone";
    quit();
  }
}

TEST_F(SolidScreenTest, ASheetsViewportShowsTheBoxFilledOnceShadedInsideIt)
{
  if (!screenReady())
    return;
  struct Device
  {
    const char* name;
    const char* profile;
  } devices[] = {{"core", "core"}, {"comp", "comp"}};
  for (const Device& d : devices) {
    // The box made and the sheet left current by a batch run, afresh for each device.
    const RunResult made = makeFromRectangle(
      "REGION\nALL\n\nEXTRUDE\nL\n\n30\nSETVAR\nTILEMODE\n0\nPSPACE\n_QSAVE\n_EXIT\n", kRectangleOnASheet.constData());
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
    ASSERT_TRUE(showOn(d.profile, false)) << errors().toStdString();
    const QString name = QString::fromLatin1(d.name);
    const QImage wire = waitForShot(QStringLiteral("sheet-%1-wireframe").arg(name),
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
    const QRect box = boxOf(wire, isRed);
    ASSERT_GT(box.width(), 40) << d.name << ": the box is not shown in the viewport\n" << errors().toStdString();
    EXPECT_NEAR(double(box.width()) / std::max(1, box.height()), 2.0, 0.15) << d.name;
    const QPoint inside[] = {box.center(), box.center() + QPoint(box.width() / 4, box.height() / 5),
                             box.center() - QPoint(box.width() / 4, box.height() / 5)};
    for (const QPoint& p : inside)
      EXPECT_FALSE(isShadedRed(wire.pixel(p))) << d.name << ": filled in 2D wireframe";
    const auto filled = [&](const QImage& s) {
      return std::all_of(std::begin(inside), std::end(inside), [&](const QPoint& p) { return isShadedRed(s.pixel(p)); });
    };
    // In the sheet's own space the mode is refused: nothing changes. Into the sheet's space and
    // the viewport: on the core profile through View > Paper Space and View > Model Space
    // (Floating), else typed.
    const bool menus = QLatin1String(d.name) == QLatin1String("core");
    if (menus) {
      key(QStringLiteral("alt+v"));
      key(QStringLiteral("p"));
    } else {
      typeLine(QStringLiteral("PSPACE"));
    }
    typeLine(QStringLiteral("SHADEMODE"));
    if (menus) {
      key(QStringLiteral("alt+v"));
      key(QStringLiteral("m"));
    } else {
      typeLine(QStringLiteral("MSPACE"));
    }
    typeLine(QStringLiteral("SHADEMODE"));
    typeLine(QStringLiteral("F"));
    const QImage flat = waitForShot(QStringLiteral("sheet-%1-flat").arg(name), filled);
    EXPECT_TRUE(filled(flat)) << d.name << ": the box's face is not filled in the viewport (screenshots/sheet-"
                              << d.name << "-flat.png)\n" << errors().toStdString();
    // Filled within the box's outline, where it was.
    const QRect near = box.adjusted(-box.width() / 4, -box.height() / 4, box.width() / 4, box.height() / 4);
    EXPECT_LE((boxOf(flat, isShadedRed, near).center() - box.center()).manhattanLength(), 6) << d.name;
    quit();
  }
}
} // namespace
