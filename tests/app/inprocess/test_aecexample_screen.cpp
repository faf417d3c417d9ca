// The shipped architectural example in the Properties palette of the program on an X server
// (label gl), with real clicks from xdotool and no add-in: the program's own hosts open the
// drawing, whose classes load the architectural modules and with them the property plug-in. A
// click on the wall shows the wall's rows; its thickness changed in the palette is saved, and
// the program reads the saved drawing back with it; a click on the door shows the door's rows.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "AECDbOpening.h"
#include "AECDbWall.h"
#include "support/paths.h"
#include "support/program/xscreen.h"

#include "aecpalettescreen.h"

namespace
{
using namespace noru::test;
using noru::test::aecpalette::AecPaletteScreenFixture;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

class AecExampleScreenTest : public AecPaletteScreenFixture
{
};

TEST_F(AecExampleScreenTest, TheExamplesWallAndDoorShowTheirRowsAndTheWallsThicknessIsSaved)
{
  const QString shots = binDir() + QStringLiteral("/../screenshots");
  ASSERT_TRUE(QDir().mkpath(shots));
  const QString drawing = file(QStringLiteral("architecture.dxf"));
  ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/examples/architecture.dxf"), drawing));
  QFile::setPermissions(drawing, QFile::ReadOwner | QFile::WriteOwner);
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    program.window->setGeometry(20, 20, 1400, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    send(program, QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing)));
    ASSERT_TRUE(processUntil([&] {
      CVyDocument* document = program.activeDocument();
      return document && document->GetVyDatabase() &&
             QString::fromStdWString(document->GetVyDatabase()->getFilename().c_str())
               .endsWith(QStringLiteral("architecture.dxf"));
    }));
    ASSERT_TRUE(idle(program));
    ASSERT_FALSE(first<AECDbWall>(program).isNull()) << "the wall was not read as a wall";
    send(program, QStringLiteral("_ZOOM\nW\n-1000,-3000\n9000,4000\n"));
    ASSERT_TRUE(idle(program));
    send(program, QStringLiteral("PROPERTIES\n"));
    CVyPropertiesWindow* palette = program.window->GetPropertiesWindow();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
    ASSERT_TRUE(idle(program));

    // The wall, clicked beyond its door and window: its name and rows, its thickness of 300.
    ASSERT_TRUE(pick(program, palette, OdGePoint3d(5700, 0, 0), "Geometry", "Thickness"))
      << rowNames(palette).join('|').toStdString();
    EXPECT_FALSE(xscreen::grab(shots, QStringLiteral("aec-example-wall")).isNull());
    EXPECT_EQ(palette->GetCaption(), QStringLiteral("Wall"));
    const QStringList wallRows = rowNames(palette);
    for (const char* name : {"Layer", "Comment", "Length", "Thickness", "Base Height", "Roof Line"})
      EXPECT_TRUE(wallRows.contains(QLatin1String(name))) << name << ": " << wallRows.join('|').toStdString();
    EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("A-Wall"));
    EXPECT_NEAR(number(palette, "Geometry", "Thickness"), 300, 1e-9);
    EXPECT_NEAR(number(palette, "Geometry", "Length"), 6000, 1e-9);
    ASSERT_TRUE(typeInto(palette, row(palette, "Geometry", "Thickness"), QStringLiteral("450")));
    EXPECT_TRUE(processUntil([&] {
      AECDbWallPtr wall = first<AECDbWall>(program);
      return !wall.isNull() && wall->GetWidth() == 450.0;
    }));

    // The door: its own rows.
    ASSERT_TRUE(pick(program, palette, OdGePoint3d(1650, 0, 0), "Geometry", "Threshold Height"))
      << rowNames(palette).join('|').toStdString();
    EXPECT_FALSE(xscreen::grab(shots, QStringLiteral("aec-example-door")).isNull());
    EXPECT_EQ(palette->GetCaption(), QStringLiteral("Door"));
    const QStringList doorRows = rowNames(palette);
    for (const char* name : {"Layer", "Comment", "Width", "Height", "Threshold Height", "Shape", "Type",
                             "Opening Percent", "Distance X"})
      EXPECT_TRUE(doorRows.contains(QLatin1String(name))) << name << ": " << doorRows.join('|').toStdString();
    EXPECT_NEAR(number(palette, "Geometry", "Width"), 900, 1e-9);
    EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("A-Door"));

    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(idle(program));
    send(program, QStringLiteral("_QSAVE\n"));
    ASSERT_TRUE(idle(program));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }

  // The saved drawing, read back by the program in a run of its own.
  write(QStringLiteral("list.scr"), "_LIST\nALL\n\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("list.scr"), drawing},
                               options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const int wall = result.out.indexOf(QStringLiteral("Object: AEC_WALL"));
  ASSERT_GE(wall, 0) << result.out.toStdString();
  EXPECT_EQ(result.out.mid(wall, 300).count(QStringLiteral("Thickness: 450.0000")), 1) << result.out.toStdString();
}
} // namespace
