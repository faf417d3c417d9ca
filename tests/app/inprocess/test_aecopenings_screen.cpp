// Openings, windows and window assemblies in the Properties palette of the program on an X
// server (label gl), with real clicks from xdotool: the program's own hosts, as its entry starts
// them, load the test add-in the way "-ld" does; its command loads the architectural family
// modules (the auto-loader brings the property plug-in) and places a window on a wall, a
// free-standing opening and a window assembly of three manual cells. The drawing is saved with
// _SAVE; picking a cell of the assembly leaves it unchanged, sizing the cell moves its edge; the
// opening takes "Hexagon" and refuses a width of 0; the window's frame set to follow the wall
// takes its offset across the wall away.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "AECDbGridAssemblyStyle.h"
#include "AECDbOpening.h"
#include "AECDbWindowAssembly.h"
#include "DbBlockTableRecord.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyapplications.h"
#include "cvydatabase.h"
#include "cvyprintobjectinfo.h"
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

class AecOpeningsScreenTest : public AecPaletteScreenFixture
{
protected:
  // The edges of the first window assembly's main grid.
  std::vector<double> edges(RunningProgram& program)
  {
    std::vector<double> out;
    AECDbWindowAssemblyPtr assembly = first<AECDbWindowAssembly>(program);
    OdDbObjectPtr object = assembly.isNull() ? OdDbObjectPtr() : assembly->GetStyle().openObject();
    AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::cast(object);
    if (style.isNull())
      return out;
    const AECGeNestedGridDivisionManual* manual =
      AECGeNestedGridDivisionManual::cast(
        style->GetComponentSet()
          ->GetDivisionByInternalIndex(style->GetGridDefinition()->GetDivisionIndex())
          .get())
        .get();
    for (int i = 0; manual && i < manual->GetManualEdgeDefinitionCount(); ++i)
      out.push_back(manual->GetManualEdgeDefinitionIndex(i)->GetOffset());
    return out;
  }

  void zoom(RunningProgram& program, const char* corners)
  {
    send(program, QStringLiteral("_ZOOM\nW\n%1\n").arg(QString::fromLatin1(corners)));
    ASSERT_TRUE(idle(program));
  }
};

TEST_F(AecOpeningsScreenTest, CellsPickedAndSizedShapesChosenAndSizesRefusedInThePalette)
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
  send(program, QStringLiteral("NORUTESTAECOPENINGS\n"));
  ASSERT_TRUE(idle(program));
  ASSERT_FALSE(first<AECDbWindowAssembly>(program).isNull()) << "the add-in placed nothing";
  zoom(program, "11900,-10300\n12600,-9700");
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = program.window->GetPropertiesWindow();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
  ASSERT_TRUE(idle(program));
  const QString saved = file(QStringLiteral("openings.dxf"));
  send(program, QStringLiteral("_SAVE\nDXF\n2018\n%1\n").arg(saved));
  ASSERT_TRUE(idle(program));
  ASSERT_TRUE(QFileInfo::exists(saved));
  auto* drawing = dynamic_cast<CVyDatabase*>(document->GetVyDatabase());
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->getDBMOD(), 0);

  // The window assembly (the view set before the save): three cells, the first current; picking
  // the second changes nothing of the drawing, its width of 200 moves the second edge to 300.
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(12225, -9978, 0), "Geometry", "X Cell number"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Window Assembly"));
  EXPECT_EQ(palette->GetChoices(row(palette, "Geometry", "X Cell number")),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_EQ(value(palette, "Geometry", "X Cell number"), QStringLiteral("1"));
  {
    CVyPrintInfoContext report, header;
    OdDbObjectPtr assembly = first<AECDbWindowAssembly>(program);
    ASSERT_TRUE(CVyPrintObjectInfoPE::Report(assembly, report));
    CVyPrintObjectInfoPE::cast(assembly)->PrintObjectHeader(assembly, header);
    EXPECT_EQ(report.GetLines().size(), header.GetLines().size())
      << report.ToText().toQString().toStdString();
  }
  ASSERT_EQ(drawing->getDBMOD(), 0) << "showing the rows changes nothing";
  ASSERT_TRUE(choose(palette, row(palette, "Geometry", "X Cell number"), QStringLiteral("2")));
  ASSERT_TRUE(
    processUntil([&] { return value(palette, "Geometry", "X Cell number") == QLatin1String("2"); }));
  EXPECT_NEAR(number(palette, "Geometry", "Cell width"), 150, 1e-9);
  EXPECT_EQ(drawing->getDBMOD(), 0) << "the picked cell is no change of the drawing";
  QTest::qWait(200);
  ASSERT_TRUE(typeInto(palette, row(palette, "Geometry", "Cell width"), QStringLiteral("200")));
  EXPECT_TRUE(processUntil([&] { return edges(program) == std::vector<double>{100, 300, 400}; }));
  EXPECT_TRUE(
    processUntil([&] { return std::fabs(number(palette, "Geometry", "Cell width") - 200) < 1e-9; }));

  // The opening: "Hexagon" is shape 12; a width of 0 is refused and the width stays.
  zoom(program, "7800,-10400\n9200,-9600");
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(8500, -9950, 0), "Style", "Shape"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Opening"));
  ASSERT_TRUE(choose(palette, row(palette, "Style", "Shape"), QStringLiteral("Hexagon")));
  EXPECT_TRUE(processUntil([&] {
    AECDbOpeningPtr opening = first<AECDbOpening>(program);
    return !opening.isNull() && opening->GetShapeType() == 12;
  }));
  QTest::qWait(200);
  ASSERT_TRUE(typeInto(palette, row(palette, "Geometry", "Width"), QStringLiteral("0")));
  QTest::qWait(500);
  EXPECT_DOUBLE_EQ(first<AECDbOpening>(program)->GetWidth(), 1000);

  // The window: its frame set to follow the wall takes the 0.5 across the wall away.
  zoom(program, "500,-10800\n2700,-9200");
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(1600, -10000, 0), "Frame", "Adjust To Wall Thickness"))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(palette->GetCaption(), QStringLiteral("Window"));
  EXPECT_NEAR(number(palette, "Location", "Distance Y"), 0.5, 1e-12);
  ASSERT_TRUE(choose(palette, row(palette, "Frame", "Adjust To Wall Thickness"), QStringLiteral("Yes")));
  EXPECT_TRUE(processUntil([&] {
    AECDbWindowPtr window = first<AECDbWindow>(program);
    AECDbAnchorEntToCurvePtr anchor =
      window.isNull() ? AECDbAnchorEntToCurvePtr() : window->GetAnchorToCurve();
    return !anchor.isNull() && anchor->GetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY) == 0.0;
  }));
}
} // namespace
