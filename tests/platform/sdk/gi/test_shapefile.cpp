// Shape files and the SHAPE entities drawn from them: the text and the compiled form read alike,
// each command of a definition moves the pen as it should, hostile definitions end, and a shape
// is drawn from the file its drawing's shape style names (or marked where none holds it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "../db2/blockfixture.h"
#include "support/sdk/girecorder.h"
#include "DbShape.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiShapeFile.h"
#include "RxObjectImpl.h"

namespace
{
using Stroke = OdGiShapeFile::Stroke;

std::string strokesText(const std::vector<Stroke>& strokes)
{
  std::string out;
  for (const Stroke& s : strokes) {
    out += "[";
    for (const OdGePoint2d& p : s) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "(%g,%g)", std::round(p.x * 1000) / 1000 + 0.0, std::round(p.y * 1000) / 1000 + 0.0);
      out += buf;
    }
    out += "]";
  }
  return out;
}

std::vector<Stroke> strokesOf(const std::string& text, const std::string& name)
{
  OdGiShapeFile file;
  std::string error;
  EXPECT_TRUE(file.read(text, &error)) << error << "\n" << text;
  const OdGiShapeFile::Shape* shape = file.find(name);
  EXPECT_NE(shape, nullptr) << name;
  return shape ? file.strokes(*shape) : std::vector<Stroke>();
}

// The compiled form of shapes given as (number, name, definition bytes).
std::string compiled(const std::vector<std::tuple<int, std::string, std::vector<int>>>& shapes)
{
  std::string out = "AutoCAD-86 shapes 1.0\r\n\x1a";
  auto u16 = [&](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  u16(std::get<0>(shapes.front()));
  u16(std::get<0>(shapes.back()));
  u16(static_cast<int>(shapes.size()));
  for (const auto& s : shapes) {
    u16(std::get<0>(s));
    u16(static_cast<int>(std::get<1>(s).size() + 1 + std::get<2>(s).size()));
  }
  for (const auto& s : shapes) {
    out += std::get<1>(s);
    out += '\0';
    for (int b : std::get<2>(s))
      out += static_cast<char>(b & 0xFF);
  }
  return out;
}

struct PenCase
{
  const char* what;
  const char* definition; // the bytes of shape 1 after its header line
  const char* strokes;
};

// Vectors are length-and-direction bytes (hexadecimal with a leading 0); the commands below 15.
const PenCase kPenCases[] = {
  {"vectors east and north", "040,014,0", "[(0,0)(4,0)(4,1)]"},
  {"the sixteen directions' half steps", "021,023,0", "[(0,0)(2,1)(3,3)]"},
  {"pen up leaves a gap", "010,2,010,1,010,0", "[(0,0)(1,0)][(2,0)(3,0)]"},
  {"scale multiplied and divided", "4,3,010,3,3,014,0", "[(0,0)(3,0)(3,1)]"},
  {"a displacement, negative numbers", "8,(2,-3),0", "[(0,0)(2,-3)]"},
  {"displacements until (0,0)", "9,(1,0),(0,1),(0,0),018,0", "[(0,0)(1,0)(1,1)(0,1)]"},
  {"position pushed and popped", "5,010,6,014,0", "[(0,0)(1,0)][(0,0)(0,1)]"},
  {"a sub-shape drawn in place", "010,7,2,0", "[(0,0)(1,0)][(1,0)(1,2)]"},
  {"the vertical-only command passed over", "14,8,(0,5),010,0", "[(0,0)(1,0)]"},
  {"decimal and parenthesised hexadecimal", "(0A0),0", "[(0,0)(10,0)]"},
  {"a sub-shape calling itself ends", "7,1,010,0", "[(0,0)(1,0)]"},
};

TEST(ShapeFile, EachCommandMovesThePenAsItShould)
{
  for (const PenCase& c : kPenCases) {
    const std::string text = std::string("; a comment\n*1,40,FIRST\n") + c.definition + "\n*2,3,SECOND\n024,0\n";
    EXPECT_EQ(strokesText(strokesOf(text, "first")), c.strokes) << c.what;
  }
}

TEST(ShapeFile, ArcsByOctantFractionAndBulgeEndWhereTheyShould)
{
  struct ArcCase
  {
    const char* what;
    const char* definition;
    OdGePoint2d end;
    double lowest, highest;
  };
  const ArcCase cases[] = {
    // Radius 1 from octant 0, four octants counter-clockwise: the upper half circle.
    {"octant arc counter-clockwise", "10,(1,004),0", {-2, 0}, 0, 1},
    // The same clockwise: the lower half.
    {"octant arc clockwise", "10,(1,-004),0", {-2, 0}, -1, 0},
    // A full circle: count 0 is eight octants.
    {"octant arc, whole circle", "10,(2,000),0", {0, 0}, -2, 2},
    // A bulge of 127 is a half circle; positive turns counter-clockwise (below a chord to the east).
    {"bulge half circle", "12,(4,0,127),0", {4, 0}, -2, 0},
    {"bulges until (0,0)", "13,(2,0,-127),(2,0,0),(0,0),0", {4, 0}, 0, 1},
    // From octant 0 plus no offset to octant 1 and 128/256 of the next: 0 to 67.5 degrees.
    {"fractional arc", "11,(0,128,0,2,002),0", {2 * std::cos(0.375 * 3.14159265358979), 2 * std::sin(0.375 * 3.14159265358979)}, 0, 2},
  };
  for (const ArcCase& c : cases) {
    const std::vector<Stroke> strokes = strokesOf(std::string("*1,20,ARC\n") + c.definition + "\n", "ARC");
    ASSERT_EQ(strokes.size(), 1u) << c.what;
    const Stroke& s = strokes.front();
    double low = 1e9, high = -1e9;
    for (const OdGePoint2d& p : s)
      low = std::min(low, p.y), high = std::max(high, p.y);
    if (std::string(c.what) == "fractional arc") {
      // The pen starts on the circle at 0 degrees: the centre lies 2 to the west.
      EXPECT_NEAR(s.back().x, -2 + c.end.x, 1e-6) << c.what;
      EXPECT_NEAR(s.back().y, c.end.y, 1e-6) << c.what;
      continue;
    }
    EXPECT_NEAR(s.back().x, c.end.x, 1e-6) << c.what;
    EXPECT_NEAR(s.back().y, c.end.y, 1e-6) << c.what;
    EXPECT_NEAR(low, c.lowest, 0.02) << c.what;
    EXPECT_NEAR(high, c.highest, 0.02) << c.what;
  }
}

TEST(ShapeFile, TheCompiledFormReadsAsTheTextForm)
{
  OdGiShapeFile file;
  ASSERT_TRUE(file.read(compiled({{1, "STEP", {0x40, 0x14, 0}}, {2, "SUB", {0x10, 7, 1, 0}}})));
  ASSERT_EQ(file.shapes().size(), 2u);
  EXPECT_EQ(strokesText(file.strokes(*file.find("step"))), "[(0,0)(4,0)(4,1)]");
  EXPECT_EQ(strokesText(file.strokes(*file.find(std::uint16_t(2)))), "[(0,0)(1,0)][(1,0)(5,0)(5,1)]");
  EXPECT_EQ(file.above(), 0.0);
}

TEST(ShapeFile, AFontsFirstShapeGivesItsHeight)
{
  OdGiShapeFile file;
  ASSERT_TRUE(file.read("*0,4,My font\n21,7,2,0\n*65,3,A\n040,0\n"));
  EXPECT_EQ(file.above(), 21.0);
  // Shape 0 is the font's header, not a shape of that name.
  EXPECT_EQ(file.find("My font"), nullptr);
  EXPECT_NE(file.find("a"), nullptr);
}

TEST(ShapeFile, DamagedFilesGiveWhatIsSoundOrAReason)
{
  struct BadCase
  {
    const char* what;
    std::string data;
    size_t shapes; // 0: read fails with a reason
  };
  std::string cut = compiled({{1, "STEP", {0x40, 0x14, 0}}});
  cut.resize(cut.size() - 4);
  const BadCase cases[] = {
    {"empty", "", 0},
    {"only comments", "; nothing\n;\n", 0},
    {"a byte out of range", "*1,3,BAD\n040,300,0\n*2,2,GOOD\n040,0\n", 1},
    {"a word for a byte", "*1,3,BAD\n040,xyz,0\n", 0},
    {"a header without its count", "*1\n040,0\n*2,2,GOOD\n040,0\n", 1},
    {"a count beyond any definition", "*1,99999,BIG\n040,0\n", 0},
    {"bytes before any header", "040,0\n*2,2,GOOD\n040,0\n", 1},
    {"a compiled file cut short", cut, 0},
    {"a compiled header only", std::string("AutoCAD-86 shapes 1.0\r\n\x1a"), 0},
    {"a unicode font", std::string("AutoCAD-86 unifont 1.0\r\n\x1a\x01\x00", 27), 0},
  };
  for (const BadCase& c : cases) {
    OdGiShapeFile file;
    std::string error;
    EXPECT_EQ(file.read(c.data, &error), c.shapes > 0) << c.what;
    EXPECT_EQ(file.shapes().size(), c.shapes) << c.what;
    if (c.shapes == 0)
      EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ShapeFile, DefinitionsThatNeverEndStillEnd)
{
  // Each shape draws the one below it four times, eight levels deep: without a bound on the work
  // this is 4^8 sub-shapes of 4^8 ... ; the strokes stay finite and bounded.
  std::string text;
  for (int level = 1; level <= 12; ++level)
    text += "*" + std::to_string(level) + ",9,L" + std::to_string(level) + "\n" +
            (level == 12 ? std::string("4,255,4,255,011,011,011,011,0") :
                           "7," + std::to_string(level + 1) + ",7," + std::to_string(level + 1) + ",7," +
                             std::to_string(level + 1) + ",7," + std::to_string(level + 1) + ",0") +
            "\n";
  // A scale multiplied past any drawing unit.
  text += "*20,41,HUGE\n";
  for (int k = 0; k < 19; ++k)
    text += "4,255,";
  text += "010,0\n";
  OdGiShapeFile file;
  ASSERT_TRUE(file.read(text));
  for (const OdGiShapeFile::Shape& shape : file.shapes()) {
    size_t points = 0;
    for (const Stroke& s : file.strokes(shape))
      for (const OdGePoint2d& p : s) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << shape.name;
        ++points;
      }
    EXPECT_LE(points, 400000u) << shape.name;
  }
}

// SHAPE entities of a drawing whose shape style names a shape file.
class ShapeDrawTest : public blocktest::BlockTest
{
protected:
  void SetUp() override
  {
    BlockTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    recorder.vectorizer = &vectorizer;
  }
  void write(const QString& name, const std::string& data)
  {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data.data(), static_cast<qint64>(data.size()));
  }
  void addShapeStyle(const QString& fileName)
  {
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(L"SHAPES") + OdString(std::to_wstring(++styleCount).c_str()));
    style->setIsShapeFile(true);
    const std::string path = folder.filePath(fileName).toStdString();
    style->setFileName(OdString::fromUtf8(path.c_str(), static_cast<int>(path.size())));
    styles->add(style);
  }
  std::vector<noru::test::Recorded> drawShape(const OdString& name, const OdGePoint3d& at, double size)
  {
    OdDbShapePtr shape = OdDbShape::createObject();
    shape->setKeptGroups({{100, "AcDbShape", {}}});
    shape->setPosition(at);
    shape->setSize(size);
    shape->setName(name);
    const OdDbObjectId id = append(db->getModelSpaceId(), shape);
    recorder.items.clear();
    OdDbEntityPtr entity = id.safeOpenObject();
    vectorizer.doDraw(entity.get());
    return recorder.items;
  }
  static std::string pointsOf(const std::vector<noru::test::Recorded>& items)
  {
    std::vector<Stroke> strokes;
    for (const noru::test::Recorded& r : items) {
      strokes.emplace_back();
      for (const OdGePoint3d& p : r.points)
        strokes.back().emplace_back(p.x, p.y);
    }
    return strokesText(strokes);
  }

  QTemporaryDir folder;
  int styleCount = 0;
  OdGiContextForDbDatabasePtr context;
  OdGiBaseVectorizer vectorizer;
  noru::test::GiRecorder recorder;
};

TEST_F(ShapeDrawTest, AShapeIsDrawnFromTheFileItsStyleNamesPlacedAndScaled)
{
  // The style names the compiled file; only the text file of that stem is there.
  addShapeStyle(QStringLiteral("marks.shx"));
  write(QStringLiteral("marks.shp"), "*1,3,STEP\n040,014,0\n");
  EXPECT_EQ(pointsOf(drawShape(L"step", OdGePoint3d(10, 5, 0), 2)), "[(10,5)(18,5)(18,7)]");

  // A second style's compiled file holds another shape; the first file is changed on disk.
  addShapeStyle(QStringLiteral("more.shx"));
  write(QStringLiteral("more.shx"), compiled({{7, "UP", {0x24, 0}}}));
  EXPECT_EQ(pointsOf(drawShape(L"UP", OdGePoint3d(0, 0, 0), 1)), "[(0,0)(0,2)]");
  write(QStringLiteral("marks.shp"), "*1,3,STEP\n020,014,0\n; now shorter\n");
  EXPECT_EQ(pointsOf(drawShape(L"STEP", OdGePoint3d(0, 0, 0), 1)), "[(0,0)(2,0)(2,1)]");
}

TEST_F(ShapeDrawTest, WithoutAFileThatHoldsTheShapeAMarkShowsWhereItLies)
{
  const std::string mark = "[(1,1)(3,1)(3,3)(1,3)(1,1)][(1,1)(3,3)][(3,1)(1,3)]";
  // No shape style at all.
  EXPECT_EQ(pointsOf(drawShape(L"STEP", OdGePoint3d(1, 1, 0), 2)), mark);
  // A style whose file is missing, then one that is not a shape file.
  addShapeStyle(QStringLiteral("missing.shx"));
  EXPECT_EQ(pointsOf(drawShape(L"STEP", OdGePoint3d(1, 1, 0), 2)), mark);
  addShapeStyle(QStringLiteral("noise.shp"));
  write(QStringLiteral("noise.shp"), "this is not a shape file\n");
  EXPECT_EQ(pointsOf(drawShape(L"STEP", OdGePoint3d(1, 1, 0), 2)), mark);
  // A shape file that holds other shapes only.
  addShapeStyle(QStringLiteral("other.shp"));
  write(QStringLiteral("other.shp"), "*1,2,OTHER\n040,0\n");
  EXPECT_EQ(pointsOf(drawShape(L"STEP", OdGePoint3d(1, 1, 0), 2)), mark);
  EXPECT_EQ(pointsOf(drawShape(L"OTHER", OdGePoint3d(1, 1, 0), 2)), "[(1,1)(9,1)]");
}
} // namespace
