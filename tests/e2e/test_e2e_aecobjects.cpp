// The architectural objects in the running program: the add-in's command loads the
// architectural base modules by name, the auto-loader loads the property plug-in for each family; the objects made in the open drawing are found in model space as
// objects of their classes with the values they were given, and the program ends normally.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AecObjectsRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestAecObjects.tx"),
           QStringLiteral("-b"), QStringLiteral("run.scr")},
          options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
};

TEST_F(AecObjectsRun, TheObjectsMadeByTheAddInAnswerFromModelSpace)
{
  const RunResult result = runScript("NORUTESTAECLIST\nNORUTESTAECMAKE\nNORUTESTAECLIST\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString& out = result.out;
  // Before the modules load there are no architectural classes and nothing of them.
  EXPECT_TRUE(out.contains(QStringLiteral("architectural objects in model space: 0"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("architectural objects made: 5"))) << out.toStdString();
  const char* expected[] = {
    "AECDbWall: 5000, 300, 3000, ridge 3500",
    "AECDbStair: 1000, kind 600, turn 4, riser 175, tread 260",
    "AECDbSlab: 200, holes 1, area 23000000",
    "AECDbDoor: 900, 2100, on AECDbWall, x 1200, y -50",
    "AECDbWindowAssembly: 3000, 1500, cells 900/900/1000, style edges 900/1800/2900",
    // The other kinds, one each: a straight stair whose tread is fixed, grids, a roof, a railing
    // laid out along its path, a space in a zone, a beam and the rest.
    "other architectural objects made: 19",
    "AECDbStair: 1200, kind 100, turn 0, riser 175, tread 28",
    "AECDbCurtainWallUnit: 1500, 2500, cells 3 edges 8, radius 0",
    "AECDbCurtainWallLayout: 6000, 3500, cells 12 edges 31, radius 9000",
    "AECDbRoof: 250, edges 4, overhang 400",
    "AECDbRailing: posts 3+5, balusters 53, guardrail 6000",
    "AECDbSpace: Office, area 20000000",
    "AECDbZone: North, spaces 1",
    "AECSDbMember: type 1, length 5000",
    "AECDbMassElem: 1000, 2000, 3000",
    "AECDbOpening: 800, 800, shape 0",
    "AECDbMvBlockRef: Desk",
    "AECDbColumnGrid: ",
    "AECDbDimensionGroup: ",
    "architectural objects in model space: 24",
    // The automatic values a schedule reads, by name, through the objects' property extension.
    "schedule AECDbWall: Description=\"\"; Length=5000; Width=300; BaseHeight=3000; Area - Left "
    "Gross=15000000; "
    "Area - Left Net=13110000",
    "schedule AECDbStair: Description=\"\"; Width=1000; Height=2800; RiserCount=16; RiserHeight=175; "
    "TreadDepth=260",
    "schedule AECDbSlab: Description=\"\"; Thickness=200; Area=23000000",
    "schedule AECDbDoor: Description=\"\"; Width=900; Height=2100; Rise=0; OpenPercent=0",
    "schedule AECDbWindowAssembly: Description=\"\"; Width=3000; Height=1500",
    "schedule AECDbSpace: Description=\"\"; Name=\"Office\"; Base Area=20000000; Base Perimeter=18000; "
    "Base Volume=5.2e+10",
    "schedule AECDbZone: Description=\"\"; Name=\"North\"; Base Area=20000000",
  };
  for (const char* line : expected)
    EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("rror"))) << result.err.toStdString();

  // The session's log (lines end in CR LF): the property plug-in asked for once a family, and the
  // architectural unload step taking the modules away at exit.
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QStringList log = read(session + QStringLiteral("/log.txt")).split(QLatin1Char('\n'));
  auto at = [&log](const QString& text, int from) {
    for (int i = from; i < log.size(); ++i)
      if (log[i].trimmed().endsWith(text))
        return i;
    return -1;
  };
  const int base = at(QStringLiteral("] Loading AecBase"), 0);
  ASSERT_GE(base, 0);
  const int props = at(QStringLiteral("] Loading Aecprops"), base);
  ASSERT_GE(props, 0);
  // The property plug-in is installed with the program: it loads.
  EXPECT_FALSE(log.value(props + 1).trimmed().endsWith(QStringLiteral("--> failed")))
    << log.value(props + 1).toStdString();
  // The other families find it loaded (it loads once), and at exit they unload in the hub's order.
  EXPECT_EQ(at(QStringLiteral("] Loading Aecprops"), props + 1), -1)
    << log.join(QLatin1Char('\n')).toStdString();
  int from = props;
  for (const char* family : {"AecArchBase", "AecStructureBase", "AecArchDACHBase"}) {
    from = at(QStringLiteral("] Loading ") + QLatin1String(family), from);
    ASSERT_GE(from, 0) << family;
  }
  for (const char* family : {"AecArchDACHBase", "AecStructureBase", "AecArchBase", "AecBase"}) {
    from = at(QStringLiteral("] Unloading ") + QLatin1String(family), from);
    ASSERT_GE(from, 0) << family;
  }
}

// The architectural groups of each object of model space, its own subclass's, as ezdxf reads them
// (the anchor's wall by name); and the class entries of the architectural objects.
const char* const kArchitecturalFacts =
  "import sys, ezdxf\n"
  "d = ezdxf.readfile(sys.argv[1])\n"
  "print('classes', ' '.join(sorted('%s:%s:%d' % (c.dxf.name, c.dxf.app_name, c.dxf.is_an_entity)\n"
  "      for c in d.classes.classes.values() if c.dxf.name.startswith('AEC_'))))\n"
  "subclass = {'AEC_WALL': 'AecDbWall', 'AEC_STAIR': 'AecDbStair', 'AEC_SLAB': 'AecDbSlabBase',\n"
  "            'AEC_DOOR': 'AecDbOpeningBase', 'AEC_WINDOW_ASSEMBLY': 'AecDbWindowAssembly',\n"
  "            'AEC_ROOF': 'AecDbRoof', 'AEC_RAILING': 'AecDbRailing', 'AEC_ZONE': 'AecDbZone',\n"
  "            'AEC_MEMBER': 'AecSDbMember', 'AEC_CURTAIN_WALL_LAYOUT': 'AecDbGridAssembly'}\n"
  "def ref(t):\n"
  "    if t.code == 331 and t.value == wall: return 'wall'\n"
  "    if 330 <= t.code <= 369 and t.value in d.entitydb: return d.entitydb[t.value].dxftype()\n"
  "    return text(t)\n"
  "def text(t):\n"
  "    v = t.value\n"
  "    if isinstance(v, float): return '%g' % v\n"
  "    if isinstance(v, str): return v\n"
  "    if isinstance(v, int): return str(v)\n"
  "    return '/'.join('%g' % x for x in v)\n"
  "wall = None\n"
  "for e in d.modelspace():\n"
  "    k = e.dxftype()\n"
  "    if k not in subclass: continue\n"
  "    if k == 'AEC_WALL': wall = e.dxf.handle\n"
  "    tags = [t for t in e.xtags.get_subclass(subclass[k]) if t.code != 100]\n"
  "    print(k, ' '.join('%d=%s' % (t.code, ref(t)) for t in tags))\n"
  "    if e.has_extension_dict and 'AEC_ANCHOR' in e.get_extension_dict():\n"
  "        a = e.get_extension_dict()['AEC_ANCHOR']\n"
  "        tags = [t for t in a.xtags.get_subclass('AecDbAnchorEntToCurve') if t.code != 100]\n"
  "        print(a.dxftype(), ' '.join('%d=%s' % (t.code, ref(t)) for t in tags))\n"
  "for o in d.objects.query('AEC_WINDOW_ASSEMBLY_STYLE'):\n"
  "    tags = [t for t in o.xtags.get_subclass('AecDbGridAssemblyStyle') if t.code != 100]\n"
  "    print(o.dxftype(), ' '.join('%d=%s' % (t.code, ref(t)) for t in tags))\n";

TEST_F(AecObjectsRun, ASavedDrawingKeepsTheObjectsAndSavesThemAgain)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString first = file(QStringLiteral("first.dxf"));
  const QString second = file(QStringLiteral("second.dxf"));
  RunResult result = runScript("NORUTESTAECMAKE\n_SAVEAS\nDXF\n2018\n" + first.toUtf8() + "\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList expected{
    QStringLiteral(
      "classes AEC_2DSECTION:AecBase:1 AEC_ANCHOR_ENT_TO_CURVE:AecBase:0 AEC_BDG_ELEVLINE:AecArchBase:1 "
      "AEC_BDG_SECTIONLINE:AecArchBase:1 AEC_CEILING_GRID:AecArchBase:1 AEC_COLUMN_GRID:AecStructureBase:1 "
      "AEC_CURTAIN_WALL_LAYOUT:AecArchBase:1 AEC_CURTAIN_WALL_UNIT:AecArchBase:1 "
      "AEC_DIMENSION_GROUP:AecArchDACHBase:1 AEC_DISPLAYTHEME:AecBase:1 AEC_DOOR:AecArchBase:1 "
      "AEC_LAYOUT_GRID_3D:AecBase:1 AEC_MASS_ELEM:AecBase:1 AEC_MEMBER:AecStructureBase:1 "
      "AEC_MVBLOCK_REF:AecBase:1 AEC_OPENING:AecArchBase:1 AEC_RAILING:AecArchBase:1 AEC_ROOF:AecArchBase:1 "
      "AEC_SLAB:AecArchBase:1 AEC_SPACE:AecArchBase:1 AEC_STAIR:AecArchBase:1 AEC_WALL:AecArchBase:1 "
      "AEC_WINDOW_ASSEMBLY:AecArchBase:1 AEC_WINDOW_ASSEMBLY_STYLE:AecArchBase:0 AEC_ZONE:AecArchBase:1"),
    QStringLiteral(
      "AEC_WALL 12=0/0/0 13=5000/0/0 40=300 41=3000 70=0 42=0 90=3 14=0/2500 14=2500/3500 14=5000/2500 "
      "290=1 71=2 91=0"),
    QStringLiteral("AEC_STAIR 40=1000 70=2 41=2800 42=3900 90=16 43=0 44=0 45=0 71=0 72=600 46=2100 73=4 "
                   "12=0/0/0 13=0/2100/2800 47=0 48=0"),
    QStringLiteral("AEC_SLAB 40=200 90=2 91=4 14=0/0 14=6000/0 14=6000/4000 14=0/4000 "
                   "91=4 14=1000/1000 14=1000/2000 14=2000/2000 14=2000/1000"),
    // The door's anchor is an object of its own in the door's extension dictionary.
    QStringLiteral("AEC_DOOR 40=900 41=2100 42=0 70=0"),
    QStringLiteral("AEC_ANCHOR_ENT_TO_CURVE 330=AEC_WALL 40=1200 90=0 41=50 91=2 42=0 92=0"),
    // A window assembly is a grid assembly: its size in the grid assembly's part, its grids in its own.
    QStringLiteral("AEC_WINDOW_ASSEMBLY 300= 70=2 71=0 40=100 41=100 90=2 42=900 290=0 42=1800 290=0 91=0"),
    QStringLiteral("AEC_STAIR 40=1200 70=0 41=1750 42=0 90=10 43=0 44=0 45=0 71=4 72=100 46=0 47=28 48=0"),
    QStringLiteral("AEC_CURTAIN_WALL_LAYOUT 40=6000 41=3500 42=0 90=12 91=31 43=9000"),
    QStringLiteral(
      "AEC_ROOF 40=250 90=1 91=4 290=1 10=0/0/0 11=5000/0/0 41=400 42=0 290=1 10=5000/0/0 "
      "11=5000/4000/0 41=400 42=0 290=1 10=5000/4000/0 11=0/4000/0 41=400 42=0 290=1 10=0/4000/0 "
      "11=0/0/0 41=400 42=0"),
    QStringLiteral(
      "AEC_RAILING 90=3 10=0/0/0 10=3600/0/0 10=3600/2400/0 290=1 291=1 292=0 293=1 91=0 40=1070 "
      "41=865 42=0 43=865 44=865 45=100 46=100 47=100 48=150 140=100 141=1000 92=2 93=3 "
      "142=40 143=40 450=1 142=40 143=40 450=1 142=40 143=40 450=0 "
      "142=20 143=20 450=0 144=0 145=0 146=0 142=50 143=50 450=0 144=0 145=0 146=0 "
      "142=50 143=50 450=0 144=0 145=0 146=0"),
    QStringLiteral("AEC_ZONE 1=North 90=1 330=AEC_SPACE 91=0"),
    QStringLiteral("AEC_MEMBER 90=1 40=0 41=0 91=1 12=0/0/0 13=3000/4000/0"),
    // The window assembly's style: its main grid names division 1, a manual one of three edges.
    QStringLiteral(
      "AEC_WINDOW_ASSEMBLY_STYLE 2= 90=1 95=0 96=0 3= 92=0 290=0 291=0 91=0 97=1 98=1 450=1 4= 451=0 "
      "40=0 41=0 452=3 42=900 453=0 454=0 42=1800 453=0 454=0 42=2900 453=0 454=0 456=0 457=0"),
  };

  EXPECT_EQ(runEzdxf(kArchitecturalFacts, {first}).join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());

  // Opened again once the modules are loaded, the objects are of their classes with their
  // values; saved under another name, they come through as they were written.
  result = runScript("NORUTESTAECMAKE\n_OPEN\n" + first.toUtf8() + "\nNORUTESTAECLIST\n_SAVEAS\nDXF\n2018\n" +
                     second.toUtf8() + "\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString opened = result.out.mid(result.out.lastIndexOf(QStringLiteral("NORUTESTAECLIST")));
  for (const char* line :
       {"AECDbWall: 5000, 300, 3000, ridge 3500", "AECDbStair: 1000, kind 600, turn 4, riser 175, tread 260",
        "AECDbSlab: 200, holes 1, area 23000000", "AECDbDoor: 900, 2100, on AECDbWall, x 1200, y -50",
        "AECDbWindowAssembly: 3000, 1500, cells 900/900/1000, style edges 900/1800/2900",
        "AECDbRailing: posts 3+5, balusters 53, guardrail 6000", "AECDbZone: North, spaces 1",
        "architectural objects in model space: 24"})
    EXPECT_TRUE(opened.contains(QString::fromLatin1(line))) << line << "\n" << opened.toStdString();
  EXPECT_EQ(runEzdxf(kArchitecturalFacts, {second}).join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
}
// The property plug-in's providers on the objects the add-in makes, read through the property
// framework in the running program: every class has its provider and report once the four
// families are loaded; the palette names and rows of the objects; the wall's roof line, vertex
// and comment written through its rows.
TEST_F(AecObjectsRun, ThePropertyPlugInGivesTheObjectsTheirRowsAndReports)
{
  write(QStringLiteral("run.scr"), "NORUTESTAECMAKE\nNORUTESTAECPROPS\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestAecObjects.tx"),
         QStringLiteral("-ld"), QStringLiteral("NoruTestAecProps.tx"), QStringLiteral("-b"),
         QStringLiteral("run.scr")},
        options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString& out = result.out;
  const char* expected[] = {
    "architectural providers: 25, reports: 25",
    "props AECDbWall: Wall | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Comment, "
    "Length, Thickness, Absolute Elevation, Base Height, Cleanup Automatically, Cleanup Radius, Override "
    "Start Cleanup, Override End Cleanup, Bound Spaces, Roof Line, Vertex, Vertex X, Vertex Y, "
    "Area-LeftGross, Area-LeftNet, Area-RightGross, Area-RightNet, Volume-Gross, Volume-Net",
    "wall roof line 5100 5100: (0, 3000) (5000, 3000)",
    "wall vertex x 5100: 5000",
    "wall comment 5100, report: Comment: load-bearing",
    "props AECDbColumnGrid: ColumnGrid | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink\n",
    "props AECDbDoor: Door | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Comment, Width, Height, "
    "Threshold Height, Shape, Type, Leaf, Opening Percent, Frame Width, Frame Thickness, Adjust To Wall "
    "Thickness, Stop Width, Stop Thickness, Door Thickness, Distance X, Distance Y, Measure To, Rise\n",
    // A stair has no "Comment"; the landing and staircase widths only for the U-shaped one with a
    // landing.
    "props AECDbStair: Stair | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Height, Width, Nosing "
    "length, Length, Number of risers, Tread thickness, Riser thickness, Riser height, Tread depth, Is "
    "landing, Show entire stair, Show risers, Show treads, Landing thickness, Landing depth, Staircase "
    "width\n",
    "props AECDbStair: Stair | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Height, Width, Nosing "
    "length, Length, Number of risers, Tread thickness, Riser thickness, Riser height, Tread depth, Is "
    "landing, Show entire stair, Show risers, Show treads\n",
    "props AECDbRoof: Roof | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Overhang, Thickness\n",
    "props AECDbCurtainWallLayout: CurtainWallLayout | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, "
    "Length, "
    "Height, Cell Count, Edge Count, Base Curve Radius\n",
    "props AECDbLayoutGrid3d: LayoutGrid3D | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink\n",
    // Slabs, spaces, zones, members, mass elements and block references with their own rows.
    "props AECDbSlab: Slab | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Area - Gross, Area - Net, "
    "Baseline Fascia Profile, Baseline Length, Baseline Overhang, Baseline Soffit Profile, Elevation - High, "
    "Elevation - Low, Non-Baseline Fascia   Profile, Non-Baseline Length, Non-Baseline Overhang, "
    "Non-Baseline "
    "Soffit  Profile, Perimeter, Pitch, Rise, Run, Slope, Thickness, Volume, Volume of Add Booleans, Volume "
    "of "
    "Fascia, Volume of Soffit, Volume without Edges, Volume without Edges or Booleans\n",
    "props AECDbSpace: Space | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Comment, Room, "
    "Description, "
    "Comment, Height, Area, Perimeter, Volume\n",
    "props AECDbZone: Zone | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Name, Base Area, Net Area, "
    "Usable Area, Gross Area, Calculated Area, Base Perimeter, Net Perimeter, Usable Perimeter, Gross "
    "Perimeter, Calculated Perimeter, Base Volume, Calculation Modifier, Number of Spaces, Number of Zones, "
    "Net "
    "Calculated Area, Net Calculated Perimeter, Usable Calculated Area, Usable Calculated Perimeter, Gross "
    "Calculated Area, Gross Calculated Perimeter\n",
    "props AECSDbMember: Structural Member | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Comment, "
    "Description, Member type, Start offset, End offset, Logical length, Start point X, Start point Y, Start "
    "point Z\n",
    "props AECDbMassElem: Mass Element | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, Comment, "
    "Description, Height, Width, Depth\n",
    "props AECDbMvBlockRef: Multi-View Block Reference | Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, Hyperlink, "
    "Comment, Description\n",
  };
  for (const char* line : expected)
    EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.toStdString();
  // Every object's report begins with the common lines; some classes add their own. A window
  // assembly's report has the kernel's header alone.
  int reports = 0;
  for (const QString& line : out.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("report "))) {
      ++reports;
      if (line.startsWith(QLatin1String("report AECDbWindowAssembly:")))
        EXPECT_EQ(line, QStringLiteral("report AECDbWindowAssembly: Object, Handle"));
      else
        EXPECT_TRUE(line.contains(QLatin1String(": Object, Handle, Layer, Linetype, Linetype scale, Color")))
          << line.toStdString();
    }
  EXPECT_EQ(reports, 24);
  for (
    const char* line :
    {"report AECDbDoor: Object, Handle, Layer, Linetype, Linetype scale, Color, Width, Height, Sill Height, "
     "Rise, "
     "Leaf, Opening Percent, Door Distance, Measure To\n",
     "report AECDbSpace: Object, Handle, Layer, Linetype, Linetype scale, Color, Overall space height, Base "
     "area, Base perimeter, Base volume\n",
     "report AECSDbMember: Object, Handle, Layer, Linetype, Linetype scale, Color, Member type, Start "
     "offset, "
     "End offset, Logical length, Start point\n",
     "report AECDbMassElem: Object, Handle, Layer, Linetype, Linetype scale, Color, Height, Width, Depth\n",
     "report AECDbStair: Object, Handle, Layer, Linetype, Linetype scale, Color, Height\n"})
    EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("rror"))) << result.err.toStdString();
}
} // namespace
