// The architectural objects in the Properties palette of the program on an X server (label gl),
// with real clicks from xdotool: the program's own hosts, as its entry starts them, load the
// test add-in the way "-ld" does; its command loads the architectural family modules (the
// auto-loader brings the property plug-in) and places a wall with a door, a stair and a slab
// with a hole. A click on each shows its class name, the generic rows, "Comment" where the class
// has one, and the class's own rows; a second click on the wall shows them again.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRoof.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "DbBlockTableRecord.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyapplications.h"
#include "cvypropertieswindow.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "userinput/cvymaintracker.h"

#include "aecpalettescreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

using noru::test::aecpalette::AecPaletteScreenFixture;
using noru::test::aecpalette::clickAt;

class AecPaletteScreenTest : public AecPaletteScreenFixture
{
};

TEST_F(AecPaletteScreenTest, ClickedArchitecturalObjectsShowTheirRowsAndTakeEdits)
{
  RunningProgram program;
  ASSERT_TRUE(program.window);
  program.window->setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyDocument* document = program.activeDocument();
  CVyApplications* applications = program.hub.GetVyApplications();
  ASSERT_NE(applications, nullptr);
  ASSERT_NE(applications->LoadApplication(document, CVyString(QStringLiteral("NoruTestAecProps.tx"))),
            nullptr);
  send(program, QStringLiteral("NORUTESTAECPLACE\n"));
  ASSERT_TRUE(idle(program));
  ASSERT_FALSE(first<AECDbWall>(program).isNull()) << "the add-in placed nothing";
  send(program, QStringLiteral("_ZOOM\nW\n-1000,-4000\n24000,11000\n"));
  ASSERT_TRUE(idle(program));
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = program.window->GetPropertiesWindow();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
  ASSERT_TRUE(idle(program));

  // The wall: its name, the generic rows, "Comment", then its own; the roof line switched on
  // runs along its top.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(4000, 0, 0), "Geometry", "Base Height"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Wall"));
  QStringList names = rowNames(palette);
  EXPECT_LT(names.indexOf(QStringLiteral("Layer")), names.indexOf(QStringLiteral("Comment")));
  EXPECT_LT(names.indexOf(QStringLiteral("Comment")), names.indexOf(QStringLiteral("Length")));
  ASSERT_TRUE(choose(palette, row(palette, "RoofLine", "Roof Line"), QStringLiteral("Enabled")));
  EXPECT_TRUE(processUntil([&] {
    AECDbWallPtr wall = first<AECDbWall>(program);
    AECWallCutLinePtr cut = wall.isNull() ? AECWallCutLinePtr() : wall->GetTopCutLine();
    return !cut.isNull() && cut->GetRawContour().size() == 2 &&
           cut->GetRawContour()[0] == OdGePoint2d(0, 3000) &&
           cut->GetRawContour()[1] == OdGePoint2d(5000, 3000);
  }));
  ASSERT_TRUE(
    processUntil([&] { return value(palette, "RoofLine", "Roof Line") == QLatin1String("Enabled"); }))
    << rowNames(palette).join('|').toStdString();
  QTest::qWait(200);
  ASSERT_NE(row(palette, "Misc", "Comment"), nullptr) << rowNames(palette).join('|').toStdString();
  ASSERT_TRUE(typeInto(palette, row(palette, "Misc", "Comment"), QStringLiteral("load-bearing")));
  EXPECT_TRUE(
    processUntil([&] { return value(palette, "Misc", "Comment") == QLatin1String("load-bearing"); }));

  // The stair: no "Comment"; 19 risers for 10 keep the run of 252.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(100, 8600, 0), "Geometry", "Number of risers"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Stair"));
  EXPECT_FALSE(rowNames(palette).contains(QStringLiteral("Comment")));
  EXPECT_EQ(value(palette, "Geometry", "Number of risers"), QStringLiteral("10"));
  ASSERT_TRUE(typeInto(palette, row(palette, "Geometry", "Number of risers"), QStringLiteral("19")));
  EXPECT_TRUE(
    processUntil([&] { return value(palette, "Geometry", "Number of risers") == QLatin1String("19"); }));
  {
    AECDbStairPtr stair = first<AECDbStair>(program);
    ASSERT_FALSE(stair.isNull());
    AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
    EXPECT_EQ(calc->GetRiserCount(), 19);
    EXPECT_NEAR(calc->GetTread() * (calc->GetRiserCount() - 1), 252, 1e-9);
  }
  EXPECT_NEAR(number(palette, "Geometry", "Tread depth"), 14, 1e-6)
    << value(palette, "Geometry", "Tread depth").toStdString();

  // The slab: areas of the outline alone and of the whole profile at the area scale 0.5; the
  // lengths unscaled.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(15000, 3000, 0), "Dimensions", "Area - Gross"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Slab"));
  EXPECT_NEAR(number(palette, "Dimensions", "Area - Gross"), 12000000, 1e-3)
    << value(palette, "Dimensions", "Area - Gross").toStdString();
  EXPECT_NEAR(number(palette, "Dimensions", "Area - Net"), 11500000, 1e-3);
  EXPECT_NEAR(number(palette, "Dimensions", "Baseline Length"), 20000, 1e-6);
  EXPECT_NEAR(number(palette, "Dimensions", "Non-Baseline Length"), 4000, 1e-6);
  EXPECT_NEAR(number(palette, "Dimensions", "Perimeter"), 24000, 1e-6);
  EXPECT_EQ(value(palette, "Dimensions", "Volume"), QStringLiteral("NI"));

  // The door: a bifold door offers the rectangular shape alone; its frame set to follow the
  // wall takes the offset of 0.5 across the wall away.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(1650, 0, 0), "Frame", "Adjust To Wall Thickness"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Door"));
  EXPECT_EQ(palette->GetChoices(row(palette, "Style", "Shape")), QStringList{QStringLiteral("Rectangular")});
  EXPECT_NEAR(number(palette, "Geometry", "Threshold Height"), 20, 1e-9);
  ASSERT_TRUE(choose(palette, row(palette, "Frame", "Adjust To Wall Thickness"), QStringLiteral("Yes")));
  EXPECT_TRUE(processUntil([&] {
    AECDbDoorPtr door = first<AECDbDoor>(program);
    AECDbAnchorEntToCurvePtr anchor = door.isNull() ? AECDbAnchorEntToCurvePtr() : door->GetAnchorToCurve();
    return !anchor.isNull() && anchor->GetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY) == 0.0;
  }));
  EXPECT_NEAR(number(palette, "Location", "Distance Y"), 0, 1e-12);

  // The block reference anchored to the door: the door's values in the group "Door".
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(250, -2750, 0), "Door", "Threshold Height"))
    << rowNames(palette).join('|').toStdString();
  names = rowNames(palette);
  const int width = names.indexOf(QStringLiteral("Width"));
  ASSERT_GE(width, 0) << names.join('|').toStdString();
  EXPECT_EQ(names.mid(width, 5), (QStringList{QStringLiteral("Width"), QStringLiteral("Height"),
                                              QStringLiteral("Threshold Height"),
                                              QStringLiteral("Head Height"), QStringLiteral("Comment")}))
    << names.join('|').toStdString();
  EXPECT_NEAR(number(palette, "Door", "Width"), 900, 1e-9);
  EXPECT_NEAR(number(palette, "Door", "Threshold Height"), 20, 1e-9);
  EXPECT_NEAR(number(palette, "Door", "Head Height"), 2120, 1e-9);

  // The beam on an arc: a logical length of 5 makes its path the straight (0, 0) to (5, 0).
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(21500, 2000, 0), "Geometry", "Logical length"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_NEAR(number(palette, "Geometry", "Logical length"), 5000, 1e-6);
  ASSERT_TRUE(typeInto(palette, row(palette, "Geometry", "Logical length"), QStringLiteral("5")));
  EXPECT_TRUE(
    processUntil([&] { return std::fabs(number(palette, "Geometry", "Logical length") - 5) < 1e-9; }))
    << value(palette, "Geometry", "Logical length").toStdString();
  {
    AECSDbMemberPtr beam = first<AECSDbMember>(program);
    ASSERT_FALSE(beam.isNull());
    AECGeCompCurve2dPtr path = beam->GetPath();
    ASSERT_EQ(path->GetSegmentCount(), 1);
    EXPECT_EQ(path->GetSegmentByIndex(0)->GetStartPoint(), OdGePoint2d(0, 0));
    EXPECT_EQ(path->GetSegmentByIndex(0)->GetEndPoint(), OdGePoint2d(5, 0));
  }

  // The wall a second time: its own rows come again, with the comment written above.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(4000, 0, 0), "Geometry", "Base Height"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(value(palette, "Misc", "Comment"), QStringLiteral("load-bearing"));
  EXPECT_EQ(value(palette, "RoofLine", "Roof Line"), QStringLiteral("Enabled"));
}
} // namespace
