// The entity and object classes filed group by group: read from ezdxf-written drawings of each
// version, written as 2018 and 2000, read back by this reader and by ezdxf with every value of
// its kind, and a pattern of a hand-written .pat file through a hatch.

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbDxfIo.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbCircle.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "Ge/GeCircArc2d.h"
#include "DbLeader.h"
#include "DbMInsertBlock.h"
#include "DbMPolygon.h"
#include "DbMText.h"
#include "DbMline.h"
#include "DbPolylines.h"
#include "DbProxyEntity.h"
#include "DbRasterImage.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "StaticRxObject.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbTrace.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfClassesTest : public DbTest
{};

const char* const kSources[] = {"classes_r12.dxf", "classes_r2000.dxf", "classes_r2007.dxf",
                                "classes_r2018.dxf"};

std::vector<std::string> runChecker(const char* script, const std::string& bytes)
{
  char path[] = "/tmp/noru_classes_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return {};
  const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  std::vector<std::string> lines;
  if (ok) {
    const std::string cmd = std::string("/usr/bin/python3 ") + script + " " + path + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[8192];
      while (fgets(buf, sizeof(buf), p)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
          line.pop_back();
        lines.push_back(line);
      }
      pclose(p);
    }
  }
  unlink(path);
  return lines;
}

std::vector<std::string> facts(const std::string& bytes) { return runChecker(NORU_DXF_CHECK_CLASSES, bytes); }

std::vector<std::string> without(const std::vector<std::string>& lines, const std::set<std::string>& from)
{
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (!from.count(l))
      out.push_back(l);
  return out;
}

// ezdxf gives the records of an R12 file the handles and values that 2000 added, of its own
// choosing; a file written as 2000 or later has its own.
std::vector<std::string> ownHandlesLeftOut(const std::vector<std::string>& lines)
{
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(" plotstyle_handle ") == std::string::npos && l.find(" layout ") == std::string::npos &&
        !(l.rfind("BLOCK_RECORD ", 0) == 0 &&
          (l.find(" scale ") != std::string::npos || l.find(" units ") != std::string::npos ||
           l.find(" explode ") != std::string::npos)))
      out.push_back(l);
  return out;
}

// How many entities of the model space are of each class.
std::map<std::string, int> classCounts(OdDbDatabase* db)
{
  std::map<std::string, int> counts;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    ++counts[it->entity()->isA()->name().toUtf8()];
  return counts;
}
} // namespace

// Each class, from each source version, comes back from our own reader as the same class and
// from ezdxf with every attribute of the same value and kind, with no audit error or fix.
TEST_F(DxfClassesTest, EveryClassRoundTripsAsBothVersionsThroughBothReaders)
{
  const bool checker = haveChecker();
  for (const char* source : kSources) {
    const std::string original = fixture(source);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, original);
    const std::map<std::string, int> counts = classCounts(db);
    const bool modern = std::string(source) != "classes_r12.dxf";
    // A table of what each source holds.
    const std::pair<const char*, int> expected[] = {
      {"OdDb2dPolyline", 1},
      {"OdDb3dPolyline", 1},
      {"OdDbPolygonMesh", 1},
      {"OdDbPolyFaceMesh", 1},
      {"OdDb2dVertex", 3},
      {"OdDb3dPolylineVertex", 3},
      {"OdDbPolygonMeshVertex", 6},
      {"OdDbPolyFaceMeshVertex", 4},
      {"OdDbFaceRecord", 1},
      {"OdDbSequenceEnd", 4},
      {"OdDbFace", 1},
      {"OdDbSolid", 1},
      {"OdDbTrace", 1},
      {"OdDbShape", 1},
      {"OdDbBlockReference", 1},
      {"OdDbMInsertBlock", modern ? 1 : 0},
      {"OdDbEllipse", modern ? 1 : 0},
      {"OdDbSpline", modern ? 2 : 0},
      {"OdDbMText", modern ? 1 : 0},
      {"OdDbLeader", modern ? 1 : 0},
      {"OdDbMline", modern ? 1 : 0},
      // ezdxf writes its aligned dimension as a rotated one.
      {"OdDbRotatedDimension", modern ? 2 : 0},
      {"OdDbRadialDimension", modern ? 1 : 0},
      {"OdDbDiametricDimension", modern ? 1 : 0},
      {"OdDbMPolygon", modern ? 1 : 0},
    };
    for (const auto& e : expected) {
      SCOPED_TRACE(std::string(source) + " " + e.first);
      const auto it = counts.find(e.first);
      EXPECT_EQ(it == counts.end() ? 0 : it->second, e.second);
    }
    const std::vector<std::string> before = checker ? facts(original) : std::vector<std::string>();
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
      SCOPED_TRACE(std::string(source) + (version == OdDb::kDHL_1032 ? " as 2018" : " as 2000"));
      const std::string written = writeDxf(db, version);
      OdDbDatabasePtr back = newDrawing();
      readDxf(back, written);
      EXPECT_EQ(classCounts(back), counts);
      // And again: what our reader takes back writes the same file.
      EXPECT_EQ(writeDxf(back, version), written);
      if (!checker)
        continue;
      const std::vector<std::string> after = facts(written);
      ASSERT_TRUE(contains(after, "errors 0")) << ::testing::PrintToString(after);
      ASSERT_TRUE(contains(after, "fixes 0")) << ::testing::PrintToString(after);
      const std::set<std::string> a(after.begin(), after.end()), b(before.begin(), before.end());
      EXPECT_EQ(without(modern ? before : ownHandlesLeftOut(before), a), std::vector<std::string>())
        << "lost or changed";
      // From a source of the same version nothing is added either.
      const bool same = (version == OdDb::kDHL_1032 && std::string(source) == "classes_r2018.dxf") ||
                        (version == OdDb::kDHL_1015 && std::string(source) == "classes_r2000.dxf");
      if (same) {
        EXPECT_EQ(without(after, b), std::vector<std::string>()) << "gained";
      }
    }
  }
}

// The 64-bit groups (160-169) of an xrecord keep their values, beyond what a double holds.
TEST_F(DxfClassesTest, WideIntegersKeepTheirValues)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("classes_r2018.dxf"));
  const std::string written = writeDxf(db, OdDb::kDHL_1015);
  EXPECT_NE(written.find("\n160\n4611686018427387905\n"), std::string::npos);
  EXPECT_NE(written.find("\n161\n-9007199254740993\n"), std::string::npos);
  if (!haveChecker())
    return;
  const std::vector<std::string> after = facts(written);
  bool found = false;
  for (const std::string& l : after)
    found = found ||
            (l.rfind("XRECORD", 0) == 0 && l.find("(160, 'int:4611686018427387905')") != std::string::npos &&
             l.find("(161, 'int:-9007199254740993')") != std::string::npos);
  EXPECT_TRUE(found) << ::testing::PrintToString(after);
}

// A pattern of a hand-written .pat file, found through the drawing's services, fills a hatch
// whose lines ezdxf and our reader read back as the file defines them (turned and scaled).
TEST_F(DxfClassesTest, HatchFromAHandWrittenPatternFileRoundTrips)
{
  char folder[] = "/tmp/noru_pat_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::ofstream(std::string(folder) + "/NORUWEAVE.pat") << "; a test pattern\n"
                                                           "*NORUWEAVE, two line families\n"
                                                           "0, 0,0, 0,0.25, 0.5,-0.25\n"
                                                           "90, 0.125,0, 0,0.5\n"
                                                           "not a line\n";
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(chdir(folder), 0);
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr ms =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setDatabaseDefaults(db);
  ms->appendOdDbEntity(hatch);
  hatch->appendLoop(1, {OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 3)});
  hatch->setPatternScale(2.0);
  EXPECT_THROW(hatch->setPattern(OdDbHatch::kCustomDefined, L"NOSUCHPATTERN"), OdError);
  // A name that would lead to a file of another folder finds none, even where one is there.
  std::ofstream(std::string(folder) + "/../NORUWEAVE.pat") << "*NORUWEAVE\n0, 0,0, 0,1\n";
  EXPECT_THROW(hatch->setPattern(OdDbHatch::kCustomDefined, L"../NORUWEAVE"), OdError);
  std::remove((std::string(folder) + "/../NORUWEAVE.pat").c_str());
  hatch->setPattern(OdDbHatch::kCustomDefined, L"noruweave");
  EXPECT_EQ(chdir(cwd), 0);
  std::system((std::string("rm -rf ") + folder).c_str());
  ASSERT_EQ(hatch->numPatternDefinitions(), 2);
  const OdHatchPatternLine second = hatch->patternDefinitionAt(1);
  EXPECT_NEAR(second.m_dLineAngle, M_PI / 2, 1e-12);
  EXPECT_NEAR(second.m_basePoint.x, 0.25, 1e-12);
  // The offset across a vertical line points along -x, scaled.
  EXPECT_NEAR(second.m_patternOffset.x, -1.0, 1e-12);
  EXPECT_TRUE(second.m_dashes.empty());
  hatch = nullptr;
  ms = nullptr;
  for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
    const std::string written = writeDxf(db, version);
    OdDbDatabasePtr back = newDrawing();
    readDxf(back, written);
    OdDbBlockTableRecordPtr bms = OdDbBlockTableRecord::cast(back->getModelSpaceId().safeOpenObject());
    OdDbObjectIteratorPtr it = bms->newIterator();
    ASSERT_FALSE(it->done());
    OdDbHatchPtr h = OdDbHatch::cast(it->entity());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->patternName(), OdString(L"noruweave"));
    EXPECT_EQ(h->patternType(), OdDbHatch::kCustomDefined);
    EXPECT_EQ(h->numLoops(), 1);
    ASSERT_EQ(h->numPatternDefinitions(), 2);
    const OdHatchPatternLine first = h->patternDefinitionAt(0);
    EXPECT_NEAR(first.m_patternOffset.y, 0.5, 1e-12);
    ASSERT_EQ(first.m_dashes.size(), 2u);
    EXPECT_NEAR(first.m_dashes[0], 1.0, 1e-12);
    EXPECT_NEAR(first.m_dashes[1], -0.5, 1e-12);
    if (!haveChecker())
      continue;
    const std::vector<std::string> after = facts(written);
    EXPECT_TRUE(contains(after, "errors 0")) << ::testing::PrintToString(after);
    EXPECT_TRUE(contains(after, "fixes 0")) << ::testing::PrintToString(after);
    bool lines[2] = {false, false};
    for (const std::string& l : after) {
      lines[0] = lines[0] || l.find("pattern 0 vec:0,0 vec:0,0.5 ['1', '-0.5']") != std::string::npos;
      lines[1] = lines[1] || l.find("pattern 90 vec:0.25,0 vec:-1,") != std::string::npos;
    }
    EXPECT_TRUE(lines[0] && lines[1]) << ::testing::PrintToString(after);
  }
}

// The members of the classes read what the file holds.
TEST_F(DxfClassesTest, MembersReadTheFilesValues)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("classes_r2018.dxf"));
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  int seen = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (OdDbEllipsePtr el = OdDbEllipse::cast(e)) {
      EXPECT_NEAR(el->radiusRatio(), 0.5, 1e-12);
      EXPECT_NEAR(el->startParam(), 0.25, 1e-12);
      EXPECT_TRUE(el->majorAxis().isEqualTo(OdGeVector3d(3, 1, 0)));
      ++seen;
    } else if (OdDbMTextPtr mt = OdDbMText::cast(e)) {
      EXPECT_EQ(mt->contents(), OdString(L"Zeile eins\\PZeile zwei €"));
      EXPECT_NEAR(mt->width(), 12.0, 1e-12);
      ++seen;
    } else if (OdDbMInsertBlockPtr mi = OdDbMInsertBlock::cast(e)) {
      EXPECT_EQ(mi->rows(), 2);
      EXPECT_EQ(mi->columns(), 3);
      EXPECT_NEAR(mi->rowSpacing(), 1.5, 1e-12);
      // Its extents span the whole grid, as ezdxf's bounding box of the file's MINSERT does.
      OdGeExtents3d grid;
      ASSERT_EQ(mi->getGeomExtents(grid), eOk);
      EXPECT_TRUE(grid.minPoint().isEqualTo(OdGePoint3d(40, 0, 0), OdGeTol(1e-9))) << grid.minPoint().x;
      EXPECT_TRUE(grid.maxPoint().isEqualTo(OdGePoint3d(46, 1.5, 0), OdGeTol(1e-9)))
        << grid.maxPoint().x << "," << grid.maxPoint().y;
      ++seen;
    } else if (OdDbShapePtr sh = OdDbShape::cast(e)) {
      EXPECT_EQ(sh->name(), OdString(L"BOX"));
      EXPECT_NEAR(sh->size(), 2.0, 1e-12);
      ++seen;
    } else if (OdDbHatchPtr h = OdDbHatch::cast(e)) {
      if (h->patternName() == L"ANSI31") {
        EXPECT_NEAR(h->patternScale(), 0.5, 1e-12);
        EXPECT_GT(h->numPatternDefinitions(), 0);
        ++seen;
      }
    } else if (OdSmartPtr<OdDbFaceRecord> fr = OdDbFaceRecord::cast(e)) {
      EXPECT_EQ(fr->getVertexAt(3), 4);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 6);
}

// A few thousand seeded mutations of the class drawings: each read succeeds or fails with an
// OdError; what reads writes a file that reads again.
TEST_F(DxfClassesTest, SeededMutationsNeverCrash)
{
  std::vector<std::string> sources;
  for (const char* s : kSources)
    sources.push_back(fixture(s));
  sources.push_back(fixture("proxies_r2018.dxf"));
  sources.push_back(fixture("columns/columns_r2007.dxf"));
  std::mt19937 rng(20261227);
  int failures = 0, sampled = 0;
  char folder[] = "/tmp/noru_class_mutations_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const int kMutations = 3000;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = sources[static_cast<std::size_t>(n) % sources.size()];
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 4) {
      case 0:
        bytes[at] = "0123456789-.\n "[rng() % 14];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 48);
        break;
      case 2:
        bytes.insert(at, bytes.substr(rng() % bytes.size(), 1 + rng() % 48));
        break;
      default:
        bytes[at] = static_cast<char>(rng());
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxf(db, bytes);
    } catch (const OdError& e) {
      ++failures;
      ASSERT_FALSE(e.description().isEmpty());
      continue;
    }
    const std::string written = writeDxf(db, n % 2 ? OdDb::kDHL_1015 : OdDb::kDHL_1032);
    OdDbDatabasePtr back = newDrawing();
    try {
      readDxf(back, written);
    } catch (const OdError& e) {
      ADD_FAILURE() << "mutation " << n << ": the written file does not read: " << e.description().toUtf8();
    }
    // A sample of what is written goes through ezdxf, which must take each file.
    if (n % 15 == 0 && sampled < 120) {
      ++sampled;
      std::ofstream(std::string(folder) + "/m" + std::to_string(n) + ".dxf", std::ios::binary) << written;
    }
  }
  EXPECT_GT(failures, kMutations / 4);
  EXPECT_GT(sampled, 20);
  if (haveChecker()) {
    std::vector<std::string> refused;
    const std::string cmd = std::string("/usr/bin/python3 ") + NORU_DXF_CHECK_MANY + " " + folder + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (fgets(buf, sizeof(buf), p))
        if (std::strstr(buf, ".dxf refused ") || std::strstr(buf, ".dxf errors "))
          refused.push_back(buf);
      pclose(p);
    }
    EXPECT_EQ(refused, std::vector<std::string>());
  }
  if (!HasFailure())
    std::system((std::string("rm -rf ") + folder).c_str());
}

// Paragraph text in columns of the 2007 form (the further columns as texts of their own) saved as
// 2018 is one text that holds its columns; saved as 2007 it keeps its form. Either way ezdxf reads
// one text with three columns and all of their text.
TEST_F(DxfClassesTest, TextColumnsOf2007ReadAsOneTextWhenSavedAs2018)
{
  if (!haveChecker())
    GTEST_SKIP() << "ezdxf is not installed";
  // Other writers may end a column's text without a column break: the joined text has one.
  std::string unbroken = fixture("columns/columns_r2007.dxf");
  for (const char* column : {"first col", "second col"}) {
    const std::size_t at = unbroken.find(std::string(column) + "\\N\n");
    ASSERT_NE(at, std::string::npos);
    unbroken.erase(at + std::strlen(column), 2);
  }
  const std::pair<std::string, std::string> sources[] = {{"2007 form", fixture("columns/columns_r2007.dxf")},
                                                         {"2007 form without breaks", unbroken},
                                                         {"2018 form", fixture("columns/columns_r2018.dxf")}};
  for (const auto& source : sources)
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1021}) {
      SCOPED_TRACE(source.first + (version == OdDb::kDHL_1032 ? " as 2018" : " as 2007"));
      OdDbDatabasePtr db = newDrawing();
      readDxf(db, source.second);
      const std::string written = writeDxf(db, version);
      const std::vector<std::string> after = facts(written);
      EXPECT_TRUE(contains(after, "errors 0")) << ::testing::PrintToString(after);
      EXPECT_TRUE(contains(after, "fixes 0")) << ::testing::PrintToString(after);
      int texts = 0;
      std::string columns;
      for (const std::string& l : after) {
        texts += l.rfind("MTEXT ", 0) == 0 && l.find(" text '") != std::string::npos;
        if (l.rfind("columns ", 0) == 0)
          columns = l;
      }
      EXPECT_EQ(texts, 1) << ::testing::PrintToString(after);
      EXPECT_NE(columns.find(" 1 3 5 1 10 "), std::string::npos) << columns;
      for (const char* part : {"first col", "second col", "third col"})
        EXPECT_NE(columns.find(part), std::string::npos) << columns;
      if (version == OdDb::kDHL_1032) {
        EXPECT_NE(columns.find("'first col\\\\Nsecond col\\\\Nthird col'"), std::string::npos) << columns;
      }
      // Our reader takes the file back with the text whole.
      OdDbDatabasePtr back = newDrawing();
      readDxf(back, written);
      EXPECT_EQ(writeDxf(back, version), written);
    }
}

// Proxies of classes the writing program had no application for keep their data and their
// picture through our reader and writer, and ezdxf reads them back unchanged.
TEST_F(DxfClassesTest, ProxiesKeepTheirData)
{
  const std::string original = fixture("proxies_r2018.dxf");
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, original);
  EXPECT_EQ(classCounts(db)["OdDbProxyEntity"], 1);
  OdDbProxyEntityPtr proxy;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbProxyEntityPtr p = OdDbProxyEntity::cast(it->entity()))
      proxy = p;
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->originalClassId(), 500);
  EXPECT_EQ(proxy->layer(), OdString(L"PROXIES"));
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject());
  OdDbProxyObjectPtr object = OdDbProxyObject::cast(nod->getAt(L"NORU_PROXY").openObject());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->originalClassId(), 501);
  const std::vector<std::string> before = haveChecker() ? facts(original) : std::vector<std::string>();
  for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
    const std::string written = writeDxf(db, version);
    EXPECT_NE(written.find("ACAD_PROXY_ENTITY\n"), std::string::npos);
    EXPECT_NE(written.find("ACAD_PROXY_OBJECT\n"), std::string::npos);
    EXPECT_NE(written.find("310\n0A0B0C0D\n"), std::string::npos);
    // The picture stays among the common entity groups.
    EXPECT_NE(written.find(" 92\n8\n310\n0800000001000000\n100\nAcDbProxyEntity\n"), std::string::npos);
    OdDbDatabasePtr back = newDrawing();
    readDxf(back, written);
    EXPECT_EQ(writeDxf(back, version), written);
    if (!haveChecker())
      continue;
    const std::vector<std::string> after = facts(written);
    EXPECT_TRUE(contains(after, "fixes 0")) << ::testing::PrintToString(after);
    EXPECT_TRUE(contains(after, "errors 0")) << ::testing::PrintToString(after);
    if (version == OdDb::kDHL_1032) {
      const std::set<std::string> a(after.begin(), after.end());
      EXPECT_EQ(without(before, a), std::vector<std::string>());
    }
  }
}

// The references among kept groups are reported to the filers that follow ids: cloning a leader
// with the text it points at makes the copy point at the copy of the text.
TEST_F(DxfClassesTest, ClonesFollowTheReferencesOfKeptGroups)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr ms =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setContents(L"note");
  const OdDbObjectId textId = ms->appendOdDbEntity(text);
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->setKeptGroups({{100, "AcDbLeader", {}},
                         {10, "0.0", {}},
                         {20, "0.0", {}},
                         {30, "0.0", {}},
                         {10, "2.0", {}},
                         {20, "1.0", {}},
                         {30, "0.0", {}},
                         {340, "0", textId}});
  const OdDbObjectId leaderId = ms->appendOdDbEntity(leader);
  text = nullptr;
  leader = nullptr;
  ms = nullptr;
  OdDbObjectIdArray ids;
  ids.append(leaderId);
  ids.append(textId);
  OdStaticRxObject<OdDbIdMapping> map;
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  OdDbIdPair leaderPair(leaderId), textPair(textId);
  ASSERT_TRUE(map.compute(leaderPair));
  ASSERT_TRUE(map.compute(textPair));
  ASSERT_NE(textPair.value(), textId);
  OdDbLeaderPtr copy = OdDbLeader::cast(leaderPair.value().safeOpenObject());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->annotationObjId(), textPair.value());
  EXPECT_EQ(copy->numVertices(), 2);
  // And the file names the copy's text by its handle.
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  EXPECT_NE(written.find("340\n" + std::string(textPair.value().getHandle().ascii().toUtf8()) + "\n"),
            std::string::npos);
}

// An object's kept groups stand in one block: each comes back as it was given, by index and in a
// walk alike (the ids of the groups that name objects among others that do not, values empty,
// long or holding a null), and a copy is its own.
TEST_F(DxfClassesTest, KeptGroupStoreGivesBackEveryGroup)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId a(db.get(), OdDbHandle(0x1A)), b(db.get(), OdDbHandle(0x2B));
  const std::string withNull("1\0" "2", 3);
  const std::vector<OdDbKeptGroups> cases = {
    {},
    {{340, "1A", a}},
    {{100, "AcDbHatch", {}}, {97, "2", {}}, {330, "1A", a}, {330, "0", {}}, {330, "2B", b}, {75, "1", {}}},
    {{1, "", {}}, {3, std::string(70000, 'w'), {}}, {360, "2B", b}, {1, withNull, {}}, {1071, "-7", {}}},
  };
  auto same = [](const OdDbKeptGroups& x, const OdDbKeptGroups& y) {
    if (x.size() != y.size())
      return false;
    for (std::size_t k = 0; k < x.size(); ++k)
      if (x[k].code != y[k].code || x[k].value != y[k].value || x[k].id != y[k].id)
        return false;
    return true;
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    const OdDbKeptGroups& given = cases[c];
    OdDbKeptGroupStore store(given);
    ASSERT_EQ(store.size(), given.size());
    EXPECT_TRUE(same(store.list(), given));
    std::size_t k = 0;
    for (const OdDbKeptGroupView g : store) {
      ASSERT_LT(k, given.size());
      EXPECT_EQ(g.code, given[k].code);
      EXPECT_EQ(std::string(g.value), given[k].value);
      EXPECT_EQ(g.id, given[k].id);
      EXPECT_EQ(store.id(k), given[k].id);
      EXPECT_EQ(std::string(store.c_str(k)), given[k].value.substr(0, given[k].value.find('\0')));
      ++k;
    }
    EXPECT_EQ(k, given.size());
    OdDbKeptGroupStore copy(store);
    store = OdDbKeptGroupStore(cases[(c + 1) % cases.size()]);
    EXPECT_TRUE(same(copy.list(), given));
    OdDbKeptGroupStore moved(std::move(copy));
    EXPECT_TRUE(same(moved.list(), given));
    EXPECT_TRUE(copy.empty());
  }
}

// Edits go through the whole list: the group that names the image's definition keeps its id when
// other groups change or are added, and the id set last is the one written.
TEST_F(DxfClassesTest, EditsOfKeptGroupsKeepTheReferences)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  OdDbObjectId defId = db->addOdDbObject(def);
  def = nullptr;
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setImageDefId(defId);
  ms->appendOdDbEntity(image);
  image->setOrientation(OdGePoint3d(5, 6, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0));
  image->setImageSize(OdGeVector2d(640, 480));
  image->setDisplayOpt(OdDbRasterImage::kShow, true);
  EXPECT_EQ(image->imageDefId(), defId);
  EXPECT_EQ(image->imageSize(), OdGeVector2d(640, 480));
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  EXPECT_NE(written.find("340\n" + std::string(defId.getHandle().ascii().toUtf8()) + "\n"), std::string::npos);
  image->setImageDefId(OdDbObjectId());
  EXPECT_TRUE(image->imageDefId().isNull());
  EXPECT_EQ(image->imageSize(), OdGeVector2d(640, 480));
}

// A SEQEND that ends no sequence holds nothing and is left out; a VERTEX outside a polyline is a
// fault the message names.
TEST_F(DxfClassesTest, SequenceEntitiesOutsideAPolyline)
{
  const std::string original = fixture("classes_r2018.dxf");
  const std::size_t at = original.find("  0\n3DFACE\n");
  ASSERT_NE(at, std::string::npos);
  const std::string seqend = "  0\nSEQEND\n  5\nABC0\n330\n17\n100\nAcDbEntity\n  8\n0\n";
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, std::string(original).insert(at, seqend));
  EXPECT_EQ(classCounts(db)["OdDbSequenceEnd"], 4);
  const std::string vertex =
    "  0\nVERTEX\n  5\nABC1\n330\n17\n100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\n"
    "AcDb2dVertex\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 70\n0\n";
  try {
    readDxf(db, std::string(original).insert(at, vertex));
    ADD_FAILURE() << "read without an error";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"a VERTEX that follows no POLYLINE"), -1) << e.description().toUtf8();
  }
  EXPECT_EQ(classCounts(db)["OdDb2dVertex"], 3);
}

namespace
{
// The groups of a text DXF file, code and value.
std::vector<std::pair<int, std::string>> groupsOf(const std::string& text)
{
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value))
    out.emplace_back(std::atoi(code.c_str()), value);
  return out;
}

// Each entity's own groups (after its AcDbEntity part, up to its extended data), by DXF name and
// handle.
std::map<std::string, std::vector<std::pair<int, std::string>>> ownGroups(const std::string& text)
{
  std::map<std::string, std::vector<std::pair<int, std::string>>> out;
  const auto g = groupsOf(text);
  bool inEntities = false;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].first == 2 && i > 0 && g[i - 1].second == "SECTION")
      inEntities = g[i].second == "ENTITIES";
    if (!inEntities || g[i].first != 0 || i + 2 >= g.size() || g[i + 1].first != 5)
      continue;
    const std::string key = g[i].second + " " + g[i + 1].second;
    std::size_t j = i + 1;
    while (j < g.size() && g[j].first != 0 && !(g[j].first == 100 && g[j].second == "AcDbEntity"))
      ++j;
    if (j < g.size() && g[j].first == 100)
      ++j;
    while (j < g.size() && g[j].first != 0 && g[j].first != 100)
      ++j;
    for (; j < g.size() && g[j].first != 0 && g[j].first < 1000; ++j)
      out[key].push_back(g[j]);
  }
  return out;
}
} // namespace

// The entities of an ezdxf-written drawing keep their own groups as they were: the same codes in
// the same order, each value as the file wrote it (text in the encoding of the version written:
// UTF-8 from 2007 on, the code page before).
TEST_F(DxfClassesTest, OwnGroupsKeepTheirCodesAndValues)
{
  for (const char* source : {"classes_r2018.dxf", "classes_r2007.dxf", "classes_r2000.dxf"}) {
    SCOPED_TRACE(source);
    const std::string original = fixture(source);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, original);
    const auto before = ownGroups(original);
    ASSERT_GT(before.size(), 20u);
    const bool utf8Source = std::string(source) != "classes_r2000.dxf";
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
      const bool sameEncoding = utf8Source == (version == OdDb::kDHL_1032);
      const auto after = ownGroups(writeDxf(db, version));
      for (const auto& e : before) {
        const std::string type = e.first.substr(0, e.first.find(' '));
        // Classes the filer models field by field write their own form.
        if (type == "LINE" || type == "INSERT" || type == "ATTRIB" || type == "LWPOLYLINE")
          continue;
        SCOPED_TRACE(e.first);
        const auto it = after.find(e.first);
        ASSERT_NE(it, after.end());
        if (sameEncoding) {
          EXPECT_EQ(it->second, e.second);
          continue;
        }
        std::vector<int> codes, codesAfter;
        for (const auto& g : e.second)
          codes.push_back(g.first);
        for (const auto& g : it->second)
          codesAfter.push_back(g.first);
        EXPECT_EQ(codesAfter, codes);
      }
    }
  }
}

// The vertices and the SEQEND of an old-form polyline follow it in its block: they are erased and
// restored with it, and a drawing written without the polyline holds none of them.
TEST_F(DxfClassesTest, AnOldPolylinesVerticesAreErasedAndRestoredWithIt)
{
  OdDbDatabasePtr db = newDrawing();
  const std::string original = fixture("classes_r2018.dxf");
  readDxf(db, original);
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  OdDbObjectId polyline;
  std::vector<OdDbObjectId> owned;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (polyline.isNull() && e->isKindOf(OdDb2dPolyline::desc()))
      polyline = it->objectId();
    else if (!polyline.isNull() && e->ownerId() == polyline)
      owned.push_back(it->objectId());
  }
  ASSERT_FALSE(polyline.isNull());
  ASSERT_EQ(owned.size(), 4u) << "three vertices and the SEQEND";
  const auto count = [](const std::string& text, const char* what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  const std::string before = writeDxf(db, OdDb::kDHL_1032);

  polyline.safeOpenObject(OdDb::kForWrite)->erase(true);
  for (const OdDbObjectId& id : owned)
    EXPECT_TRUE(id.openObject(OdDb::kForRead, true)->isErased());
  const std::string erased = writeDxf(db, OdDb::kDHL_1032);
  EXPECT_EQ(count(erased, "\nVERTEX\n"), count(before, "\nVERTEX\n") - 3);
  EXPECT_EQ(count(erased, "\nSEQEND\n"), count(before, "\nSEQEND\n") - 1);

  polyline.openObject(OdDb::kForWrite, true)->erase(false);
  for (const OdDbObjectId& id : owned)
    EXPECT_FALSE(id.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(writeDxf(db, OdDb::kDHL_1032), before);
}

// Loops made from objects and edges keep their kinds, associated objects and seed points through
// a file; a user-defined pattern is made from its spacing, and halving it doubles the density.
TEST_F(DxfClassesTest, HatchLoopsFromObjectsAndEdgesRoundTrip)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr ms =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  auto add = [&](OdDbEntity* e) {
    e->setDatabaseDefaults(db);
    return ms->appendOdDbEntity(e);
  };
  OdDbObjectIdArray sides;
  const OdGePoint3d corners[] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
  for (int i = 0; i < 4; ++i) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(corners[i]);
    l->setEndPoint(corners[(i + 1) % 4]);
    sides.push_back(add(l));
  }
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(4, 4, 0));
  c->setRadius(2);
  const OdDbObjectId ring = add(c);
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setDatabaseDefaults(db);
  add(hatch);
  hatch->setAssociative(true);
  hatch->appendLoop(1, sides);
  hatch->setAssocObjIdsAt(0, sides);
  OdGeCircArc2d island(OdGePoint2d(4, 4), 1.0);
  hatch->appendLoop(16, OdDbHatch::EdgeArray{&island});
  hatch->appendLoop(0, OdDbObjectIdArray{ring});
  hatch->appendSeedPoint(OdGePoint2d(1, 1));
  hatch->setPatternSpace(0.5);
  hatch->setPattern(OdDbHatch::kUserDefined, L"_USER");
  const OdUInt64 coarse = hatch->numHatchLines();
  hatch->setPatternSpace(0.25);
  const OdUInt64 fine = hatch->numHatchLines();
  EXPECT_GT(coarse, 10u);
  EXPECT_NEAR(double(fine) / double(coarse), 2.0, 0.2);
  EXPECT_THROW(hatch->appendLoop(0, OdDbObjectIdArray()), OdError);
  EXPECT_THROW(hatch->setAssocObjIdsAt(7, sides), OdError);
  EXPECT_EQ(hatch->numLoops(), 3);
  hatch = nullptr;
  ms = nullptr;

  OdDbDatabasePtr back = newDrawing();
  readDxf(back, writeDxf(db, OdDb::kDHL_1032));
  OdDbBlockTableRecordPtr bms = OdDbBlockTableRecord::cast(back->getModelSpaceId().safeOpenObject());
  OdDbHatchPtr h;
  for (OdDbObjectIteratorPtr it = bms->newIterator(); !it->done() && h.isNull(); it->step())
    h = OdDbHatch::cast(it->entity());
  ASSERT_FALSE(h.isNull());
  ASSERT_EQ(h->numLoops(), 3);
  EXPECT_EQ(h->loopTypeAt(0), 1);
  EXPECT_EQ(h->loopTypeAt(1), 16);
  EXPECT_EQ(h->loopTypeAt(2), 0);
  OdDbObjectIdArray followed;
  h->getAssocObjIdsAt(0, followed);
  ASSERT_EQ(followed.size(), 4u);
  EXPECT_EQ(followed[2].getHandle(), sides[2].getHandle());
  h->getAssocObjIdsAt(2, followed);
  EXPECT_TRUE(followed.empty());
  ASSERT_EQ(h->numSeedPoints(), 1);
  EXPECT_TRUE(h->getSeedPointAt(0).isEqualTo(OdGePoint2d(1, 1)));
  EXPECT_EQ(h->patternType(), OdDbHatch::kUserDefined);
  EXPECT_EQ(h->numHatchLines(), fine);
}

namespace
{
// The kept groups of each entity of the model space, in its order, as "code=value" lines.
std::vector<std::vector<std::string>> keptOfModelSpace(OdDbDatabase* db)
{
  std::vector<std::vector<std::string>> out;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    std::vector<std::string> groups;
    if (const OdDbKeptGroupStore* kept = oddbKeptGroupsOf(e.get()))
      for (const OdDbKeptGroupView g : *kept)
        groups.push_back(std::to_string(g.code) + "=" + std::string(g.value));
    out.push_back(std::move(groups));
  }
  return out;
}
} // namespace

// Kept groups gather per thread and are kept in a list of their own count: an object of many
// groups, empty and long values, and an object after one whose groups were refused each keep
// exactly their own, on one thread and on several, and write back as they were read.
TEST_F(DxfClassesTest, KeptGroupsAreEachObjectsOwnWhateverCameBefore)
{
  const std::string longText(70000, 'w');
  std::string many;
  for (int i = 0; i < 6000; ++i)
    many += "  3\nchunk" + std::to_string(i) + "\n";
  const std::string xline =
    "  0\nXLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbXline\n 10\n1.5\n 20\n2.5\n 30\n0.0\n"
    " 11\n1.0\n 21\n0.0\n 31\n0.0\n";
  const std::string mtext =
    "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 40\n1.0\n";
  // The second XLINE opens an application group that it never closes: its groups are refused.
  const std::string broken = "  0\nXLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbXline\n102\n{APP\n 10\n9.0\n"
                             " 20\n9.0\n 30\n0.0\n";
  const std::string body = mtext + many + "  1\nend\n" + xline + mtext + "  1\n\n" + mtext + "  1\n" +
                           longText + "\n" + broken + xline;
  const std::string file = "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
  const std::vector<std::string> xlineGroups = {"100=AcDbXline", "10=1.5", "20=2.5", "30=0.0",
                                                "11=1.0",        "21=0.0", "31=0.0"};
  std::vector<std::string> written;
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    oddbSetDxfReadThreads(threads);
    OdDbDatabasePtr db = newDrawing();
    oddbRecoverDxf(db, OdFlatMemStream::createNew(file.data(), file.size()));
    const std::vector<std::vector<std::string>> kept = keptOfModelSpace(db);
    ASSERT_EQ(kept.size(), 5u); // the broken XLINE is left out
    EXPECT_EQ(oddbDxfReadRepairs(db).front().toUtf8(),
              "Skipped: DXF line 12094: an application group (102) without its end");
    ASSERT_GE(kept[0].size(), 6002u);
    EXPECT_EQ(kept[0][kept[0].size() - 6001], "3=chunk0");
    EXPECT_EQ(kept[0][kept[0].size() - 2], "3=chunk5999");
    EXPECT_EQ(kept[0].back(), "1=end");
    EXPECT_EQ(kept[1], xlineGroups);
    EXPECT_EQ(kept[2].back(), "1=");
    EXPECT_EQ(kept[3].back(), "1=" + longText);
    EXPECT_EQ(kept[4], xlineGroups);
    written.push_back(writeDxf(db, OdDb::kDHL_1032));
    // What was written reads back to the same groups, and writes the same file.
    OdDbDatabasePtr again = newDrawing();
    readDxf(again, written.back());
    EXPECT_EQ(keptOfModelSpace(again), kept);
    EXPECT_EQ(writeDxf(again, OdDb::kDHL_1032), written.back());
  }
  oddbSetDxfReadThreads(0);
  EXPECT_EQ(written[0], written[1]);
}
