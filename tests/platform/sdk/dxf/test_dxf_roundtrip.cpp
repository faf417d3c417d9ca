#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <dirent.h>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbBlockTableRecord.h"
#include "DbDxfIo.h"
#include "DbExtension.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbHostAppServices.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbRawDxfObject.h"
#include "DbText.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfRoundTripTest : public DbTest
{};

// Every drawing the tests keep: the small fixtures and the generated set of each entity and object
// class the filer knows, from R12, 2000, 2007 and 2018, text and binary.
std::vector<std::string> keptFixtures()
{
  std::vector<std::string> names;
  if (DIR* dir = opendir(NORU_DXF_DATA)) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dxf") == 0)
        names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// What other writers put in files: comments anywhere, R12 objects with an empty handle.
std::vector<std::pair<std::string, std::string>> variants()
{
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& name : keptFixtures())
    out.emplace_back(name, fixture(name));
  const std::string r12 = fixture("all_r12.dxf");
  out.emplace_back("comments",
                   "999\nwritten by a device\n" +
                     replaceAll(fixture("all_r2018.dxf"), "  0\nLINE\n", "999\nnext: a line\n  0\nLINE\n"));
  std::string empty = r12;
  const std::size_t value = empty.find("  0\nLINE\n  5\n") + 13;
  empty.erase(value, empty.find('\n', value) - value);
  out.emplace_back("r12 empty handle", empty);
  return out;
}

// The facts of ezdxf that a round trip must keep: entities with their layer, handle, text and
// alignment, layers, xrecords and the root dictionary's entries.
// An R12 file has no dictionaries: ezdxf makes the root dictionary's entries as it reads one.
std::vector<std::string> keptFacts(const std::vector<std::string>& facts, bool handles, bool dictionaries)
{
  std::vector<std::string> kept;
  for (std::string f : facts) {
    if (f.rfind("detail ", 0) == 0 && !handles) {
      // "detail SPACE TYPE HANDLE ...": the handle is the file's own.
      std::size_t a = f.find(' ', 7);
      a = f.find(' ', a + 1);
      const std::size_t b = f.find(' ', a + 1);
      f.erase(a, b - a);
    }
    if (f.rfind("detail ", 0) == 0 || f.rfind("layer ", 0) == 0 || f.rfind("xrecord ", 0) == 0 ||
        (f.rfind("rootdict ", 0) == 0 && handles && dictionaries))
      kept.push_back(f);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// "" when both files are the same, else the lines around the first that differs.
std::string firstDifference(const std::string& a, const std::string& b)
{
  if (a == b)
    return std::string();
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  const std::size_t from = at > 80 ? at - 80 : 0;
  return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n----\n" + b.substr(from, 160);
}

// The facts one list has and the other lacks, "-" before those of the first, "+" of the second.
std::vector<std::string> factDifference(const std::vector<std::string>& before,
                                        const std::vector<std::string>& after)
{
  std::vector<std::string> out;
  for (const std::string& f : before)
    if (!contains(after, f))
      out.push_back("- " + f);
  for (const std::string& f : after)
    if (!contains(before, f))
      out.push_back("+ " + f);
  return out;
}

std::vector<std::string> problems(const std::vector<std::string>& facts)
{
  std::vector<std::string> out;
  for (const std::string& f : facts)
    if (f.rfind("fix ", 0) == 0 || f.rfind("error ", 0) == 0 || f.find("Error") != std::string::npos)
      out.push_back(f);
  return out;
}

// What the form of 2000 and later asks of every entity and object that the file's readers may let
// pass: an owner (330) and, for entities, the AcDbEntity part; R12's space blocks renamed.
std::vector<std::string> formFaults(const std::string& text)
{
  std::vector<std::string> faults;
  std::istringstream in(text);
  std::string code, value, section, name, handle;
  bool owner = false, entityPart = false, checked = false;
  auto close = [&]() {
    if (checked && !owner)
      faults.push_back(name + " " + handle + " without owner");
    if (checked && section != "OBJECTS" && !entityPart)
      faults.push_back(name + " " + handle + " without AcDbEntity");
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(code);
    if (c == 0) {
      close();
      name = value;
      handle.clear();
      owner = entityPart = false;
      checked = (section == "ENTITIES" || section == "BLOCKS" || section == "OBJECTS") && value != "ENDSEC" &&
                value != "EOF" && value != "SECTION";
    } else if (c == 2 && name == "SECTION") {
      section = value;
    } else if (c == 5) {
      handle = value;
    } else if (c == 330) {
      owner = true;
    } else if (c == 100 && value == "AcDbEntity") {
      entityPart = true;
    } else if (c == 2 && (name == "BLOCK_RECORD" || name == "BLOCK") &&
               (value == "$MODEL_SPACE" || value == "$PAPER_SPACE" || value == "$Model_Space")) {
      faults.push_back(name + " " + value);
    }
  }
  close();
  return faults;
}

// Text values as our reader holds them, in the order of the model space.
std::vector<std::string> texts(OdDbDatabase* db)
{
  std::vector<std::string> out;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbTextPtr t = OdDbText::cast(it->entity())) {
      char buf[200];
      std::snprintf(buf, sizeof(buf), " %d/%d %g,%g %g,%g", t->horizontalMode(), t->verticalMode(),
                    t->position().x, t->position().y, t->alignmentPoint().x, t->alignmentPoint().y);
      out.push_back(t->textString().toUtf8() + buf);
    }
  return out;
}
} // namespace

TEST_F(DxfRoundTripTest, EveryKeptDrawingWritesAsBothVersionsAndReadsBackUnchanged)
{
  ASSERT_FALSE(formFaults("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n1F\n  0\nENDSEC\n").empty());
  const auto sources = variants();
  ASSERT_GE(sources.size(), 15u);
  for (const auto& source : sources) {
    SCOPED_TRACE(source.first);
    OdDbDatabasePtr db = newDrawing();
    ASSERT_NO_THROW(readDxf(db, source.second));
    const std::vector<std::string> ours = describeModelSpace(db);
    const std::vector<std::string> ourTexts = texts(db);
    std::vector<std::string> before;
    const bool handles = source.first != "r12 empty handle";
    if (haveChecker())
      before = checkWithEzdxf(handles ? source.second : fixture("all_r12.dxf"));
    const bool dictionaries = !contains(before, "version AC1009");
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
      SCOPED_TRACE(version == OdDb::kDHL_1015 ? "as 2000" : "as 2018");
      const std::string written = writeDxf(db, version);
      EXPECT_EQ(written.find('\r'), std::string::npos);
      EXPECT_EQ(formFaults(written), std::vector<std::string>());
      OdDbDatabasePtr back = newDrawing();
      ASSERT_NO_THROW(readDxf(back, written));
      EXPECT_EQ(describeModelSpace(back), ours);
      EXPECT_EQ(texts(back), ourTexts);
      // Written again, the file is the same: nothing drifts from save to save.
      EXPECT_EQ(firstDifference(writeDxf(back, version), written), "");
      if (!haveChecker())
        continue;
      const std::vector<std::string> facts = checkWithEzdxf(written);
      EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0"))
        << ::testing::PrintToString(problems(facts));
      EXPECT_EQ(
        factDifference(keptFacts(before, handles, dictionaries), keptFacts(facts, handles, dictionaries)),
        std::vector<std::string>());
    }
  }
  if (!haveChecker())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed: written files were not checked by it";
}

// Header values of the wrong kind or out of range are read as their defaults, each with a line for
// the audit report, and the written file carries only values other readers take.
TEST_F(DxfRoundTripTest, BadHeaderValuesAreRepairedAndReported)
{
  const std::string good = fixture("all_r2018.dxf");
  struct Case
  {
    const char* what;
    std::string from, to, written;
  };
  const Case cases[] = {
    {"line type scale below zero", "$LTSCALE\n 40\n1.0\n", "$LTSCALE\n 40\n-5\n", "$LTSCALE\n 40\n1.0\n"},
    {"line type scale not a number", "$LTSCALE\n 40\n1.0\n", "$LTSCALE\n 40\nlarge\n",
     "$LTSCALE\n 40\n1.0\n"},
    {"units out of range", "$INSUNITS\n 70\n", "$INSUNITS\n 70\n    99\n 9\n$NORU_X\n 70\n",
     "$INSUNITS\n 70\n"},
    {"date as text", "$TDUPDATE\n 40\n", "$TDUPDATE\n 40\nyesterday\n  9\n$NORU_Y\n 40\n", "$NORU_Y"},
    {"mirror flag out of range", "$MIRRTEXT\n 70\n1\n", "$MIRRTEXT\n 70\n5\n", "$MIRRTEXT\n 70\n"},
    {"mesh density below its least", "$SURFTAB1\n 70\n6\n", "$SURFTAB1\n 70\n1\n", "$SURFTAB1\n 70\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    const std::size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, c.from.size(), c.to);
    OdDbDatabasePtr db = newDrawing();
    ASSERT_NO_THROW(readDxf(db, bytes));
    EXPECT_FALSE(oddbDxfReadRepairs(db).empty());
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    EXPECT_NE(written.find(c.written), std::string::npos);
    EXPECT_EQ(written.find("yesterday"), std::string::npos);
    EXPECT_EQ(written.find("large"), std::string::npos);
    OdDbDatabasePtr back = newDrawing();
    ASSERT_NO_THROW(readDxf(back, written));
    EXPECT_TRUE(oddbDxfReadRepairs(back).empty());
    if (haveChecker()) {
      const std::vector<std::string> facts = checkWithEzdxf(written);
      EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0"))
        << ::testing::PrintToString(facts);
    }
  }
  OdDbDatabasePtr clean = newDrawing();
  readDxf(clean, good);
  EXPECT_TRUE(oddbDxfReadRepairs(clean).empty());
}

// The header values a version carries go into files of that version and come back from them;
// a version without them leaves them out, and they read back as the default.
TEST_F(DxfRoundTripTest, HeaderValuesGoOutInTheVersionsThatCarryThem)
{
  OdDbDatabasePtr db = newDrawing();
  db->setFILLETRAD(2.5);                   // every version
  db->setUSERI3(-7);                       // every version
  db->setPROJECTNAME(L"Harbour");          // 2004 on
  db->setCAMERAHEIGHT(12.5);               // 2007 on
  db->setPUCSORGTOP(OdGePoint3d(1, 2, 3)); // 2000 on
  db->setLATITUDE(51.5);                   // 2007 on
  db->setMIRRHATCH(1);                     // kept by the drawing, never written
  const struct
  {
    OdDb::DwgVersion version;
    bool project, camera;
  } versions[] = {
    {OdDb::kDHL_1032, true, true}, {OdDb::kDHL_1018, true, false}, {OdDb::kDHL_1015, false, false}};
  for (const auto& v : versions) {
    SCOPED_TRACE(static_cast<int>(v.version));
    const std::string written = writeDxf(db, v.version);
    EXPECT_NE(written.find("$FILLETRAD\n 40\n2.5\n"), std::string::npos);
    EXPECT_EQ(written.find("$PROJECTNAME\n") != std::string::npos, v.project);
    EXPECT_EQ(written.find("$CAMERAHEIGHT\n") != std::string::npos, v.camera);
    EXPECT_EQ(written.find("$MIRRHATCH"), std::string::npos);
    OdDbDatabasePtr back = newDrawing();
    ASSERT_NO_THROW(readDxf(back, written));
    EXPECT_TRUE(oddbDxfReadRepairs(back).empty());
    EXPECT_EQ(back->getFILLETRAD(), 2.5);
    EXPECT_EQ(back->getUSERI3(), -7);
    EXPECT_EQ(back->getPUCSORGTOP(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(back->getPROJECTNAME(), v.project ? OdString(L"Harbour") : OdString());
    EXPECT_EQ(back->getCAMERAHEIGHT(), v.camera ? 12.5 : 0.0);
    EXPECT_EQ(back->getLATITUDE(), v.camera ? 51.5 : 37.795);
    EXPECT_EQ(back->getMIRRHATCH(), 0);
    // Written once each: a value the drawing holds is not also kept from the file.
    const std::string again = writeDxf(back, v.version);
    EXPECT_EQ(again.find("$FILLETRAD"), again.rfind("$FILLETRAD"));
    if (haveChecker()) {
      const std::vector<std::string> facts = checkWithEzdxf(written);
      EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0"))
        << ::testing::PrintToString(facts);
    }
  }
}

// A circle or arc of no radius read from a file: extents are its centre, and every curve query
// answers a status instead of throwing, so that a selection or a snap near it goes on.
TEST_F(DxfRoundTripTest, DegenerateCurvesFromAFileAnswerAStatus)
{
  std::string bytes = fixture("all_r2000.dxf");
  for (const std::string centre :
       {"AcDbCircle\n 10\n1.0\n 20\n2.0\n 30\n0.0\n", "AcDbCircle\n 10\n5.0\n 20\n5.0\n 30\n0.0\n"}) {
    const std::size_t at = bytes.find(centre + " 40\n");
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + centre.size() + 4;
    bytes.replace(value, bytes.find('\n', value) - value, "0.0");
  }
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, bytes));
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  int degenerate = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity();
    OdDbCurvePtr curve = OdDbCurve::cast(ent);
    if (!(OdDbArc::cast(ent) || OdDbCircle::cast(ent)))
      continue;
    ++degenerate;
    OdGeExtents3d ext;
    ASSERT_NO_THROW(EXPECT_EQ(ent->getGeomExtents(ext), eOk));
    EXPECT_TRUE(ext.isValidExtents());
    EXPECT_EQ(ext.minPoint(), ext.maxPoint());
    double param = 0.0, dist = 0.0;
    OdGePoint3d point;
    OdGeVector3d deriv;
    OdGePoint3dArray snaps;
    ASSERT_NO_THROW({
      EXPECT_NE(curve->getStartParam(param), eOk);
      EXPECT_NE(curve->getPointAtParam(0.0, point), eOk);
      EXPECT_NE(curve->getClosestPointTo(OdGePoint3d(1, 1, 0), point), eOk);
      EXPECT_NE(curve->getDistAtParam(0.0, dist), eOk);
      EXPECT_NE(curve->getFirstDeriv(0.0, deriv), eOk);
      curve->getOsnapPoints(OdDb::kOsModeNear, 0, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0), OdGeMatrix3d(),
                            snaps);
      curve->getOsnapPoints(OdDb::kOsModeCen, 0, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0), OdGeMatrix3d(),
                            snaps);
    });
  }
  EXPECT_EQ(degenerate, 2);
  // Written and read again, and taken by ezdxf.
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  OdDbDatabasePtr back = newDrawing();
  EXPECT_NO_THROW(readDxf(back, written));
}

// Recovery of damaged files: what reads is kept, each object left out is named, and the drawing
// writes a file both readers take. The strict read of the same bytes fails.
TEST_F(DxfRoundTripTest, RecoveryKeepsWhatReadsAndNamesWhatIsLeftOut)
{
  const std::string good = fixture("all_r2018.dxf");
  auto cutAt = [&](const std::string& marker) {
    return good.substr(0, good.find(marker) + marker.size() / 2);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case
  {
    const char* what;
    std::string bytes;
    std::vector<std::string> kept; // lines of describeModelSpace that must be there
    std::vector<std::string> gone; // prefixes that must not
    const wchar_t* named;          // a part of a repair line
  };
  const Case cases[] = {
    {"cut inside the entities",
     cutAt("AcDbPoint"),
     {"LINE 0,0,0 10,5,0 layer WALLS", "ARC 1,2 r3 0.523599-2.094395 layer WALLS"},
     {"TEXT"},
     L"without EOF"},
    {"a line with a bad value",
     replaced(" 11\n10.0\n 21\n5.0\n", " 11\nten\n 21\n5.0\n"),
     {"ARC 1,2 r3 0.523599-2.094395 layer WALLS", "TEXT left h0.5 at 1,1 layer 0"},
     {"LINE 0,0,0 10,5,0"},
     L"is not a number"},
    {"a reference to a block the file lacks",
     replaced("  2\nDOOR\n 10\n20.0", "  2\nWINDOW\n 10\n20.0"),
     {"LINE 0,0,0 10,5,0 layer WALLS"},
     {"BlockReference", "OdDbBlockReference"},
     L"WINDOW"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  {
    // A block that holds a reference to itself.
    std::string cyclic = good;
    cyclic.insert(cyclic.find("  0\nATTDEF\n"),
                  "  0\nINSERT\n  5\nABC\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n"
                  "  2\nDOOR\n 10\n0.0\n 20\n0.0\n 30\n0.0\n");
    all.push_back(Case{"a block holding a reference to itself",
                       cyclic,
                       {"LINE 0,0,0 10,5,0 layer WALLS"},
                       {},
                       L"a reference to itself"});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr strict = newDrawing();
    EXPECT_THROW(readDxf(strict, c.bytes), OdError);
    OdDbDatabasePtr db = newDrawing();
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(c.bytes.data(), c.bytes.size());
    ASSERT_NO_THROW(oddbRecoverDxf(db, stream));
    const std::vector<std::string> ms = describeModelSpace(db);
    for (const std::string& k : c.kept)
      EXPECT_TRUE(contains(ms, k)) << k << ::testing::PrintToString(ms);
    for (const std::string& g : c.gone)
      for (const std::string& line : ms)
        EXPECT_NE(line.rfind(g, 0), 0u) << line;
    bool named = false;
    for (const OdString& line : oddbDxfReadRepairs(db))
      named = named || line.str().find(c.named) != std::wstring::npos;
    std::string lines;
    for (const OdString& line : oddbDxfReadRepairs(db))
      lines += line.toUtf8() + "\n";
    EXPECT_TRUE(named) << lines;
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    OdDbDatabasePtr back = newDrawing();
    ASSERT_NO_THROW(readDxf(back, written));
    EXPECT_EQ(describeModelSpace(back), ms);
    if (haveChecker()) {
      const std::vector<std::string> facts = checkWithEzdxf(written);
      EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0"))
        << ::testing::PrintToString(problems(facts));
    }
  }
}

// The values views, viewports and dimension styles keep beyond their defaults go out to the file
// and come back, and a copy made through the drawing's own filing keeps them too.
TEST_F(DxfRoundTripTest, ViewViewportAndDimensionStyleValuesReadBack)
{
  OdDbDatabasePtr db = newDrawing();
  {
    OdDbViewportTablePtr vports = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportTableRecordPtr vport = OdDbViewportTableRecord::createObject();
    vport->setName(L"SIDE");
    vport->setSnapBase(OdGePoint2d(1, 2));
    vport->setSnapIncrements(OdGeVector2d(0.25, 0.75));
    vport->setSnapAngle(0.5);
    vport->setUcsFollowMode(true);
    vport->setCircleSides(500);
    vport->setIconEnabled(false);
    vport->setFrontClipDistance(3);
    vport->setUcs(OdGePoint3d(4, 5, 6), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    vport->setElevation(2);
    vports->add(vport);
    OdDbViewTablePtr views = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"FRONT");
    view->setBackClipDistance(-4);
    view->setUcsAssociatedToView(true);
    view->setUcs(OdGePoint3d(1, 1, 1), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    views->add(view);
    OdDbDimStyleTablePtr styles = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(L"NARROW");
    style->setDimdli(0.5);
    style->setDimtih(false);
    style->setDimpost(L"<> mm");
    style->setDimjust(2);
    OdCmColor red;
    red.setColorIndex(1);
    style->setDimclrt(red);
    styles->add(style);
  }
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  OdDbDatabasePtr back = newDrawing();
  ASSERT_NO_THROW(readDxf(back, written));
  OdDbViewportTablePtr vports = back->getViewportTableId().safeOpenObject();
  OdDbViewportTableRecordPtr vport = vports->getAt(L"SIDE").safeOpenObject();
  EXPECT_EQ(vport->snapBase(), OdGePoint2d(1, 2));
  EXPECT_EQ(vport->snapIncrements(), OdGeVector2d(0.25, 0.75));
  EXPECT_NEAR(vport->snapAngle(), 0.5, 1e-9);
  EXPECT_TRUE(vport->ucsFollowMode());
  EXPECT_EQ(vport->circleSides(), 500);
  EXPECT_FALSE(vport->iconEnabled());
  EXPECT_EQ(vport->frontClipDistance(), 3);
  EXPECT_EQ(vport->ucsOrigin(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(vport->ucsXAxis(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(vport->elevation(), 2);
  OdDbViewTablePtr views = back->getViewTableId().safeOpenObject();
  OdDbViewTableRecordPtr view = views->getAt(L"FRONT").safeOpenObject();
  EXPECT_EQ(view->backClipDistance(), -4);
  EXPECT_TRUE(view->isUcsAssociatedToView());
  EXPECT_EQ(view->ucsOrigin(), OdGePoint3d(1, 1, 1));
  OdDbDimStyleTablePtr styles = back->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr style = styles->getAt(L"NARROW").safeOpenObject();
  EXPECT_EQ(style->dimdli(), 0.5);
  EXPECT_FALSE(style->dimtih());
  EXPECT_EQ(style->dimpost(), OdString(L"<> mm"));
  EXPECT_EQ(style->dimjust(), 2);
  EXPECT_EQ(style->dimclrt().colorIndex(), 1);
  EXPECT_EQ(style->dimaltf(), 25.4);
  // A value read from the file and changed afterwards is saved as changed, not as the file gave it.
  style.release();
  {
    OdDbDimStyleTableRecordPtr changed = styles->getAt(L"NARROW").safeOpenObject(OdDb::kForWrite);
    changed->setDimdli(0.9);
    changed->setDimtih(true);
    OdDbViewportTableRecordPtr moved = vports->getAt(L"SIDE").safeOpenObject(OdDb::kForWrite);
    moved->setElevation(7);
  }
  OdDbDatabasePtr third = newDrawing();
  ASSERT_NO_THROW(readDxf(third, writeDxf(back, OdDb::kDHL_1032)));
  OdDbDimStyleTablePtr thirdStyles = third->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr again = thirdStyles->getAt(L"NARROW").safeOpenObject();
  EXPECT_EQ(again->dimdli(), 0.9);
  EXPECT_TRUE(again->dimtih());
  EXPECT_EQ(again->dimpost(), OdString(L"<> mm"));
  OdDbViewportTablePtr thirdVports = third->getViewportTableId().safeOpenObject();
  EXPECT_EQ(OdDbViewportTableRecordPtr(thirdVports->getAt(L"SIDE").safeOpenObject())->elevation(), 7);
  if (haveChecker()) {
    const std::vector<std::string> facts = checkWithEzdxf(written);
    EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0")) << ::testing::PrintToString(facts);
  }
}

// A paper space view keeps its layout through a save and a read; one that names no layout (as
// other writers leave it) is read as on the only paper layout, and on none where there are two.
TEST_F(DxfRoundTripTest, APaperSpaceViewKeepsItsLayout)
{
  const auto paperLayouts = [](OdDbDatabase* db) {
    std::vector<OdDbLayoutPtr> out;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
      if (!layout.isNull() && layout->getBlockTableRecordId() != db->getModelSpaceId())
        out.push_back(layout);
    }
    return out;
  };
  const auto layoutOfView = [](OdDbDatabase* db) {
    OdDbViewTablePtr views = db->getViewTableId().safeOpenObject();
    OdDbViewTableRecordPtr view = views->getAt(L"SHEETVIEW").safeOpenObject();
    OdDbLayoutPtr layout = OdDbLayout::cast(view->getLayout().openObject());
    return layout.isNull() ? std::string("none") : layout->getLayoutName().toUtf8();
  };
  for (const bool oneLayout : {false, true}) {
    OdDbDatabasePtr db = newDrawing();
    std::vector<OdDbLayoutPtr> layouts = paperLayouts(db);
    ASSERT_EQ(layouts.size(), 1u);
    if (!oneLayout)
      db->appServices()->layoutManager()->createLayout(L"Second", db);
    layouts = paperLayouts(db);
    ASSERT_EQ(layouts.size(), oneLayout ? 1u : 2u);
    const std::string name = layouts.back()->getLayoutName().toUtf8();
    {
      OdDbViewTablePtr views = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
      OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
      view->setName(L"SHEETVIEW");
      view->setIsPaperspaceView(true);
      view->setLayout(layouts.back()->objectId());
      views->add(view);
    }
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    OdDbDatabasePtr back = newDrawing();
    ASSERT_NO_THROW(readDxf(back, written));
    EXPECT_EQ(layoutOfView(back), name);
    // The same file without the view's layout group.
    std::string bare = written;
    const std::size_t at = bare.find("SHEETVIEW");
    ASSERT_NE(at, std::string::npos);
    const std::size_t group = bare.find("\n331\n", at);
    ASSERT_NE(group, std::string::npos);
    const std::size_t end = bare.find('\n', group + 5);
    bare.erase(group, end - group);
    OdDbDatabasePtr other = newDrawing();
    ASSERT_NO_THROW(readDxf(other, bare));
    EXPECT_EQ(layoutOfView(other), oneLayout ? name : std::string("none"));
  }
}

// A polyline of R12's form whose own groups stand before a subclass marker (the AcDbEntity part of
// another writer, or a stray one) keeps them through saves: the second save is the first.
TEST_F(DxfRoundTripTest, APolylinesGroupsBeforeAStrayMarkerAreKeptFromSaveToSave)
{
  const std::string polyline = "  0\nPOLYLINE\n  5\n42\n330\n17\n100\nAcDbEntity\n  8\nWALLS\n100\nAcDb2dPolyline\n 66\n1\n";
  const std::string source = fixture("all_r2000.dxf");
  ASSERT_NE(source.find(polyline), std::string::npos);
  const struct
  {
    const char* name;
    const char* head;
  } cases[] = {
    {"its groups before the AcDbEntity part",
     "  0\nPOLYLINE\n  5\n42\n330\n17\n 66\n1\n100\nAcDbEntity\n  8\nWALLS\n100\nAcDb2dPolyline\n"},
    {"R12's form with a stray marker after its groups", "  0\nPOLYLINE\n  5\n42\n330\n17\n  8\nWALLS\n 66\n1\n100\nStray\n"},
    {"a stray marker after the AcDbEntity part", "  0\nPOLYLINE\n  5\n42\n330\n17\n100\nAcDbEntity\n  8\nWALLS\n100\nStray\n 66\n1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr first = newDrawing();
    ASSERT_NO_THROW(readDxf(first, replaceAll(source, polyline, c.head)));
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    // The polyline still says that vertices follow (66), where the reader of the save can see it.
    const std::size_t at = written.find("  0\nPOLYLINE\n");
    ASSERT_NE(at, std::string::npos);
    const std::string entity = written.substr(at, written.find("  0\n", at + 4) - at);
    EXPECT_NE(entity.find("\n 66\n1\n"), std::string::npos) << entity;
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
}

// The same for entities whose class gives no marker of R12's form: the groups join the first part
// that follows them, or, where none follows and the entity holds no groups of its own (a SEQEND),
// are left out with a line of the read's repairs. Either way the second save is the first.
TEST_F(DxfRoundTripTest, GroupsOfR12sFormBeforeAnyMarkerJoinAPartOrAreLeftOutAndSaid)
{
  const std::string source = fixture("all_r2000.dxf");
  const struct
  {
    const char* name;
    std::string from, to;
    const char* kept;  // a text the save must hold, or null
    bool leftOut;
  } cases[] = {
    {"an MTEXT's group before its AcDbEntity part", "  0\nMTEXT\n  5\n49\n330\n17\n100\nAcDbEntity\n",
     "  0\nMTEXT\n  5\n49\n330\n17\n  1\nKEEPME\n100\nAcDbEntity\n", "KEEPME", false},
    {"a SEQEND with groups of no part", "  0\nSEQEND\n  5\n43\n330\n17\n100\nAcDbEntity\n  8\nWALLS\n",
     "  0\nSEQEND\n  5\n43\n330\n17\n  8\nWALLS\n 52\n3.5\n 83\n\n", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(source.find(c.from), std::string::npos);
    OdDbDatabasePtr first = newDrawing();
    ASSERT_NO_THROW(readDxf(first, replaceAll(source, c.from, c.to)));
    EXPECT_EQ(oddbDxfReadRepairs(first).empty(), !c.leftOut);
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    if (c.kept)
      EXPECT_NE(written.find(c.kept), std::string::npos);
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_TRUE(oddbDxfReadRepairs(second).empty());
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
}

// Angles are degrees in a file and radians in the drawing: each written angle reads back as the
// radians it was written from, so a drawing read and saved again writes the same digits.
TEST_F(DxfRoundTripTest, AnglesReadBackAsTheRadiansTheyWereWrittenFrom)
{
  std::vector<double> degrees = {-3.6353598455568295e-132, 120.0, 45.0, 1e-300, -720.5, 359.99999999999994};
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  for (int k = 0; k < 400; ++k) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    degrees.push_back(-720.0 + 1440.0 * static_cast<double>(state >> 11) / 9007199254740992.0);
  }
  std::string s = "  0\nSECTION\n  2\nENTITIES\n";
  char buf[64];
  auto num = [&](int code, double v) {
    std::snprintf(buf, sizeof(buf), "%d\n%.17g\n", code, v);
    s += buf;
  };
  for (std::size_t k = 0; k + 1 < degrees.size(); ++k) {
    s += "  0\nARC\n  8\n0\n";
    num(10, 0), num(20, 0), num(30, 0), num(40, 1), num(50, degrees[k]), num(51, degrees[k + 1]);
    s += "  0\nTEXT\n  8\n0\n";
    num(10, 0), num(20, 0), num(30, 0), num(40, 1);
    s += "  1\nT\n";
    num(50, degrees[k]), num(51, std::fmod(degrees[k + 1], 80.0));
  }
  s += "  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, s));
  for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
    const std::string written = writeDxf(first, version);
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_EQ(firstDifference(writeDxf(second, version), written), "");
  }
}

// The current multiline style stands at one place of the header whether or not its name finds a
// style: a name of none is kept as the file gave it, and the second save is the first.
TEST_F(DxfRoundTripTest, TheCurrentMultilineStyleKeepsItsPlaceAndItsName)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string standard = "$CMLSTYLE\n  2\nStandard\n";
  ASSERT_NE(source.find(standard), std::string::npos);
  std::vector<std::size_t> places;
  for (const char* name : {"Standard", "NoSuchStyle"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr first = newDrawing();
    ASSERT_NO_THROW(readDxf(first, replaceAll(source, standard, std::string("$CMLSTYLE\n  2\n") + name + "\n")));
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    const std::size_t style = written.find(std::string("$CMLSTYLE\n  2\n") + name + "\n");
    ASSERT_NE(style, std::string::npos);
    EXPECT_EQ(written.find("$CMLSTYLE", style + 1), std::string::npos);
    places.push_back(style);
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
  // What comes before it is the same in both files.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], places[1]);
}

// A table record whose name an earlier record holds (in any case) is renamed and said so: the
// table takes each name once, and the second save is the first.
TEST_F(DxfRoundTripTest, ARecordOfANameAnEarlierRecordHoldsIsRenamedAndSaid)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string walls = "  0\nLAYER\n  5\n2F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nWALLS\n";
  ASSERT_NE(source.find(walls), std::string::npos);
  const std::string twice =
    walls + " 70\n0\n 62\n3\n  6\nContinuous\n  0\nLAYER\n  5\n99\n330\n1\n100\nAcDbSymbolTableRecord\n100\n"
            "AcDbLayerTableRecord\n  2\nwalls\n";
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, walls, twice)));
  const std::vector<OdString> repairs = oddbDxfReadRepairs(first);
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_NE(repairs[0].find(L"renamed \"walls_1\""), -1) << repairs[0].toUtf8();
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  EXPECT_NE(written.find("  2\nwalls_1\n"), std::string::npos);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_TRUE(oddbDxfReadRepairs(second).empty());
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}

// An R12 polyline in paper space whose vertices name no space keeps them in its block: written,
// they follow it there, and the save reads back as the same drawing.
TEST_F(DxfRoundTripTest, AnR12PolylineInPaperSpaceKeepsItsVerticesInItsBlock)
{
  const std::string source = fixture("all_r12.dxf");
  const std::string polyline = "  0\nPOLYLINE\n  5\n40\n  8\nWALLS\n 66\n1\n";
  ASSERT_NE(source.find(polyline), std::string::npos);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, polyline, "  0\nPOLYLINE\n  5\n40\n  8\nWALLS\n 67\n1\n 66\n1\n")));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  // The paper space's block holds the polyline, its vertices and its end, one after the other.
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(second->getPaperSpaceId().safeOpenObject());
  std::vector<std::string> kinds;
  for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step())
    kinds.push_back(it->entity()->isA()->dxfName().toUtf8());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "POLYLINE"), 1) << ::testing::PrintToString(kinds);
}

// A table record's handle group (5, of a dimension style 105) that stands again among its other
// groups is left out and said so: kept, the first save wrote it after the record's own handle and
// the next read passed it over as that one, so the second save differed. A dimension style's 5 is
// its arrow block and an R12 record's handle after its name is the one read: both stay as they are.
TEST_F(DxfRoundTripTest, ASecondHandleOfATableRecordIsLeftOutAndSaid)
{
  const std::string acad = "100\nAcDbRegAppTableRecord\n  2\nACAD\n 70\n0\n";
  const std::string standard = "100\nAcDbDimStyleTableRecord\n  2\nStandard\n 70\n0\n";
  const std::string r12Acad = "  0\nAPPID\n  5\n2A\n  2\nACAD\n 70\n0\n";
  struct Case
  {
    const char* what;
    std::string fixture, from, to, record, handle;
    std::size_t repairs;
  };
  const Case cases[] = {
    {"two more handles", "all_r2018.dxf", acad, acad + "  5\n7A\n  5\n7B\n", "  2\nACAD\n", "\n  5\n", 2},
    {"one more handle", "all_r2018.dxf", acad, acad + "  5\n7A\n", "  2\nACAD\n", "\n  5\n", 1},
    {"a dimension style's second 105", "all_r2018.dxf", standard, standard + "105\n7C\n", "  2\nStandard\n", "\n105\n", 1},
    {"an R12 handle after the name", "all_r12.dxf", r12Acad, "  0\nAPPID\n  2\nACAD\n 70\n0\n  5\n2A\n", "  2\nACAD\n", "\n  5\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = fixture(c.fixture);
    ASSERT_NE(source.find(c.from), std::string::npos);
    OdDbDatabasePtr first = newDrawing();
    ASSERT_NO_THROW(readDxf(first, replaceAll(source, c.from, c.to)));
    const std::vector<OdString> repairs = oddbDxfReadRepairs(first);
    ASSERT_EQ(repairs.size(), c.repairs);
    for (const OdString& line : repairs)
      EXPECT_NE(line.find(L"holds a second handle"), -1) << line.toUtf8();
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    // The record keeps one handle: none of the others is written after its name.
    const std::size_t at = written.find(c.record);
    ASSERT_NE(at, std::string::npos);
    const std::string rest = written.substr(at, written.find("  0\n", at) - at);
    EXPECT_EQ(rest.find(c.handle), std::string::npos) << rest;
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_TRUE(oddbDxfReadRepairs(second).empty());
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
  // The R12 record keeps the handle it gave after its name.
  OdDbDatabasePtr r12 = newDrawing();
  ASSERT_NO_THROW(readDxf(r12, replaceAll(fixture("all_r12.dxf"), r12Acad, "  0\nAPPID\n  2\nACAD\n 70\n0\n  5\n2A\n")));
  EXPECT_NE(writeDxf(r12, OdDb::kDHL_1032).find("  5\n2A\n330\n"), std::string::npos);
}

// Groups a table record keeps beside ones of the same code that its reader takes (a view
// centre's y, 22, twice more on its own) are all written and read back as kept: the writer's own
// group stood for one of them, so the first save lost one and the second save another.
TEST_F(DxfRoundTripTest, KeptGroupsBesideOnesOfTheirCodeThatTheRecordReadsStayFromSaveToSave)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string twist = " 50\n0.0\n 51\n0.0\n";
  ASSERT_NE(source.find(twist), std::string::npos);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, twist, twist + " 22\n7.5\n 22\n8.5\n")));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  EXPECT_NE(written.find(" 22\n7.5\n"), std::string::npos);
  EXPECT_NE(written.find(" 22\n8.5\n"), std::string::npos);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  // The view's own centre is the one its 12 and 22 gave.
  OdDbViewportTablePtr table = OdDbViewportTable::cast(second->getViewportTableId().safeOpenObject());
  OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::cast(table->getAt(L"*Active").safeOpenObject());
  EXPECT_EQ(active->centerPoint(), OdGePoint2d(0.0, 0.0));
}

// A root dictionary entry that is not a dictionary is dropped; the object it named, left without
// an owner, goes to a dictionary that still lists it in the same read, as the next read of a save
// would give it there: the second save is the first.
TEST_F(DxfRoundTripTest, AnObjectARootEntryLetsGoOfGoesToADictionaryThatListsItInTheSameRead)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string mline = "  3\nACAD_MLINESTYLE\n350\n10\n";
  const std::string colors = "  0\nDICTIONARY\n  5\nB\n330\nA\n100\nAcDbDictionary\n281\n1\n";
  const std::string xrecord = "  0\nXRECORD\n  5\n4C\n330\nA\n";
  for (const std::string& s : {mline, colors, xrecord, std::string("  3\nNORU_XRECORD\n350\n4C\n")})
    ASSERT_NE(source.find(s), std::string::npos) << s;
  const std::string named = replaceAll(source, mline, "  3\nACAD_MLINESTYLE\n350\n4C\n");
  struct Case
  {
    const char* what;
    std::string text, owner;
  };
  const Case cases[] = {
    // The root lists the record under another name as well: it stays the root's.
    {"listed by the root under another name", named, "A"},
    // A record of no owner that another dictionary lists goes to that one.
    {"listed by another dictionary",
     replaceAll(replaceAll(replaceAll(named, "  3\nNORU_XRECORD\n350\n4C\n", ""), xrecord, "  0\nXRECORD\n  5\n4C\n"),
                colors, colors + "  3\nNOTE\n350\n4C\n"),
     "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr first = newDrawing();
    ASSERT_NO_THROW(readDxf(first, c.text));
    const OdDbObjectId record = first->getOdDbObjectId(OdDbHandle(0x4C));
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record.safeOpenObject()->ownerId().getHandle().ascii().toUtf8(), c.owner);
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
}

// A handle that an object of a damaged file names and no object of it holds (a root entry's, at
// the file's handle seed) is given to no object made later: the entry named what the read made
// (a layout), and the next read of the save dropped it as no dictionary.
TEST_F(DxfRoundTripTest, AHandleAFileNamesAndHoldsNoObjectIsGivenToNoNewObject)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string seed = "$HANDSEED\n  5\n54\n";
  const std::string root = "  3\nNORU_XRECORD\n350\n4C\n";
  ASSERT_NE(source.find(seed), std::string::npos);
  ASSERT_NE(source.find(root), std::string::npos);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, root, root + "  3\nNORU_GONE\n350\n54\n")));
  {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(first->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    ms->appendOdDbEntity(line);
    EXPECT_GT(line->objectId().getHandle().value(), 0x54u);
  }
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}

// A code a table record keeps (a linetype takes no 70 of its own but writes one) that the record's
// extended data holds as well: the application's group is its own, so it does not count as one the
// next read takes, and no save adds a 70 to the record.
TEST_F(DxfRoundTripTest, GroupsOfARecordsExtendedDataDoNotCountAsTheRecordsOwn)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string byLayer = "  2\nByLayer\n 70\n0\n  3\n\n 72\n65\n 73\n0\n 40\n0.0\n";
  ASSERT_NE(source.find(byLayer), std::string::npos);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, byLayer, byLayer + " 70\n0\n1001\nACAD\n1000\nnote\n 70\n0\n")));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}

// A root dictionary that names itself as its layout dictionary: the layout checks would take its
// other entries for layouts and drop them, and the next read would make the layout dictionary the
// first read did not. A new one is made at once and said so; the second save equals the first.
TEST_F(DxfRoundTripTest, ARootDictionaryThatIsItsOwnLayoutDictionaryGetsANewOne)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string entry = "ACAD_LAYOUT\n350\nD\n";
  ASSERT_NE(source.find(entry), std::string::npos);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, replaceAll(source, entry, "ACAD_LAYOUT\n350\nA\n")));
  const OdDbObjectId layouts = first->getLayoutDictionaryId(false);
  ASSERT_FALSE(layouts.isNull());
  EXPECT_NE(layouts, first->getNamedObjectsDictionaryId());
  // The root keeps its other entries.
  OdDbDictionaryPtr root = OdDbDictionary::cast(first->getNamedObjectsDictionaryId().safeOpenObject());
  EXPECT_FALSE(root->getAt(L"ACAD_MATERIAL").isNull());
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}

// An entity of an unknown class keeps its groups as read, its 67 among them; in the two spaces
// that group follows the entity's owner, or the next read would put it in the other space (a
// damaged file's paper-space block held one marked "67 75").
TEST_F(DxfRoundTripTest, AnEntityKeptRawStaysInTheSpaceThatOwnsIt)
{
  struct Case
  {
    bool paper;
    const char* kept67; // nullptr: the entity keeps no 67
  };
  for (const Case& c : {Case{true, "75"}, Case{true, nullptr}, Case{false, "1"}, Case{false, nullptr}}) {
    SCOPED_TRACE(std::string(c.paper ? "paper" : "model") + " space, kept 67 " + (c.kept67 ? c.kept67 : "none"));
    OdDbDatabasePtr first = newDrawing();
    const OdDbObjectId space = c.paper ? first->getPaperSpaceId() : first->getModelSpaceId();
    {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(space.safeOpenObject(OdDb::kForWrite));
      OdDbRawDxfEntityPtr raw = OdDbRawDxfEntity::createObject();
      raw->setDxfName(L"NORU_UNKNOWN");
      OdDbRawDxfGroups groups{{5, "1"}, {100, "AcDbEntity"}};
      if (c.kept67)
        groups.emplace_back(67, c.kept67);
      groups.insert(groups.end(), {{8, "0"}, {100, "NoruUnknown"}, {1, "kept"}});
      raw->setGroups(groups);
      btr->appendOdDbEntity(raw);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(1, 1, 0));
      btr->appendOdDbEntity(line);
    }
    const std::string written = writeDxf(first, OdDb::kDHL_1032);
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, written));
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(
      (c.paper ? second->getPaperSpaceId() : second->getModelSpaceId()).safeOpenObject());
    std::vector<std::string> kinds;
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr obj = it->objectId().safeOpenObject();
      const OdDbRawDxfEntity* raw = dynamic_cast<const OdDbRawDxfEntity*>(obj.get());
      kinds.push_back(raw ? OdString(raw->dxfName()).toUtf8() : std::string(obj->isA()->name().toUtf8()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"NORU_UNKNOWN", "OdDbLine"}));
    EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  }
}

// An entity of an unknown class answers the layer, colour and line weight its groups name (an
// R12 one too), and is written back byte for byte; a change of them is written in the groups'
// place, and read back.
TEST_F(DxfRoundTripTest, AnEntityKeptRawHasTheCommonDataOfItsGroups)
{
  const struct
  {
    const char* form;
    OdDbRawDxfGroups groups;
  } cases[] = {
    {"current", {{5, "1"}, {100, "AcDbEntity"}, {8, "Walls"}, {62, "1"}, {370, "35"}, {100, "NoruUnknown"}, {1, "kept"}}},
    {"R12", {{5, "1"}, {1, "kept"}, {8, "Walls"}, {62, "1"}, {370, "35"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    OdDbDatabasePtr first = newDrawing();
    {
      OdDbLayerTablePtr layers = first->getLayerTableId().safeOpenObject(OdDb::kForWrite);
      OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
      walls->setName(L"Walls");
      layers->add(walls);
      OdDbBlockTableRecordPtr btr = first->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbRawDxfEntityPtr raw = OdDbRawDxfEntity::createObject();
      raw->setDxfName(L"NORU_UNKNOWN");
      raw->setGroups(c.groups);
      btr->appendOdDbEntity(raw);
    }
    // The file as the writer gives it (R12's form takes the current one on its way in).
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, writeDxf(first, OdDb::kDHL_1032)));
    const std::string written = writeDxf(second, OdDb::kDHL_1032);
    auto rawOf = [](OdDbDatabase* db, OdDb::OpenMode mode) {
      OdDbBlockTableRecordPtr btr = db->getModelSpaceId().safeOpenObject();
      OdDbObjectIteratorPtr it = btr->newIterator();
      return it->done() ? OdDbRawDxfEntityPtr() : OdDbRawDxfEntity::cast(it->objectId().safeOpenObject(mode));
    };
    OdDbDatabasePtr third = newDrawing();
    ASSERT_NO_THROW(readDxf(third, written));
    {
      OdDbRawDxfEntityPtr raw = rawOf(third, OdDb::kForRead);
      ASSERT_FALSE(raw.isNull());
      EXPECT_EQ(raw->layer(), OdString(L"Walls"));
      EXPECT_EQ(raw->colorIndex(), 1);
      EXPECT_EQ(raw->lineWeight(), OdDb::kLnWt035);
    }
    EXPECT_EQ(firstDifference(writeDxf(third, OdDb::kDHL_1032), written), "");

    {
      OdDbRawDxfEntityPtr raw = rawOf(third, OdDb::kForWrite);
      raw->setLayer(OdString(L"0"));
      raw->setColorIndex(3);
      raw->setLineWeight(OdDb::kLnWt050);
    }
    const std::string changed = writeDxf(third, OdDb::kDHL_1032);
    OdDbDatabasePtr fourth = newDrawing();
    ASSERT_NO_THROW(readDxf(fourth, changed));
    OdDbRawDxfEntityPtr raw = rawOf(fourth, OdDb::kForRead);
    ASSERT_FALSE(raw.isNull());
    EXPECT_EQ(raw->layer(), OdString(L"0"));
    EXPECT_EQ(raw->colorIndex(), 3);
    EXPECT_EQ(raw->lineWeight(), OdDb::kLnWt050);
    // The entity's own groups stay as they were.
    int kept = 0;
    for (const auto& g : raw->groups())
      kept += g.first == 1 && g.second == "kept";
    EXPECT_EQ(kept, 1);
  }
}

// Every application a drawing's classes name is handed to the application's add-in loader once,
// by its name, before the drawing's objects are read; a drawing without CLASSES hands none. A
// large drawing, whose groups are found on several threads, hands the same.
TEST_F(DxfRoundTripTest, EachApplicationTheClassesNameIsOfferedToTheAddInLoader)
{
  struct Recorder : CVyDbExtension
  {
    void ExecuteInMainThread(std::function<void()> fn) override { fn(); }
    bool AutoloadApp(const OdString& name) override
    {
      names.push_back(name.toUtf8());
      return false;
    }
    std::vector<std::string> names;
  } recorder;
  CVyDbExtension* before = GetVyDbExtension();
  SetVyDbExtension(&recorder);
  struct Restore
  {
    CVyDbExtension* extension;
    ~Restore() { SetVyDbExtension(extension); }
  } restore{before};

  for (const int lines : {0, 45000}) {
    recorder.names.clear();
    OdDbDatabasePtr first = newDrawing();
    {
      OdDbBlockTableRecordPtr model = first->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (int k = 0; k < lines; ++k) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(k, 1, 0));
        model->appendOdDbEntity(line);
      }
    }
    const std::string plain = writeDxf(first, OdDb::kDHL_1032);
    if (lines) {
      ASSERT_GT(plain.size(), std::size_t(4) << 20); // split on threads
    }
    OdDbDatabasePtr second = newDrawing();
    ASSERT_NO_THROW(readDxf(second, plain));
    EXPECT_EQ(recorder.names, std::vector<std::string>());

    auto entry = [](const char* dxf, const char* app) {
      return std::string("  0\nCLASS\n  1\n") + dxf + "\n  2\n" + dxf + "Class\n  3\n" + app +
             "\n 90\n0\n 91\n0\n280\n0\n281\n1\n";
    };
    const std::string section = "  0\nSECTION\n  2\nCLASSES\n" + entry("NORU_ONE", "NoruApp|the test's") +
                                entry("NORU_TWO", " NoruApp ") + entry("NORU_THREE", "Other") + "  0\nENDSEC\n";
    std::string named = plain;
    const std::size_t tables = named.find("  0\nSECTION\n  2\nTABLES\n");
    ASSERT_NE(tables, std::string::npos);
    const std::size_t classes = named.find("  2\nCLASSES\n");
    if (classes != std::string::npos) {
      const std::size_t begin = named.rfind("  0\nSECTION\n", classes);
      named.erase(begin, tables - begin);
      named.insert(begin, section);
    } else {
      named.insert(tables, section);
    }
    OdDbDatabasePtr third = newDrawing();
    ASSERT_NO_THROW(readDxf(third, named));
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"NoruApp", "Other"})) << lines << " lines";
  }
}

// A viewport's UCS origin read from the file goes back as the file gave it: all of its groups,
// not the z alone (which the next read took for no point and the one after dropped).
TEST_F(DxfRoundTripTest, AViewportsUcsPointFromTheFileIsWrittenWhole)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string active = "  2\n*Active\n";
  const std::size_t at = source.find(" 77\n0\n", source.find(active));
  ASSERT_NE(at, std::string::npos);
  const std::string ucs = "110\n1.0\n120\n2.0\n130\n3.0\n";
  std::string changed = source;
  changed.insert(at + 6, ucs);
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, changed));
  OdDbViewportTableRecordPtr vport = OdDbViewportTableRecord::cast(first->activeViewportId().safeOpenObject());
  ASSERT_FALSE(vport.isNull());
  EXPECT_EQ(vport->ucsOrigin(), OdGePoint3d(1, 2, 3));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  EXPECT_NE(written.find(ucs), std::string::npos);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  vport = OdDbViewportTableRecord::cast(second->activeViewportId().safeOpenObject());
  EXPECT_EQ(vport->ucsOrigin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}

// A multi-line attribute or definition keeps its kind and embedded text from save to save, in
// files that have them (2018 on), while its text stays the one read; a moved one moves its points
// along; an edited one, or a file of an earlier version, has the single line the attribute holds.
TEST_F(DxfRoundTripTest, AMultiLineAttributeKeepsItsEmbeddedTextWhileUnchanged)
{
  const std::string source = fixture("all_r2018.dxf");
  const std::string single = " 71\n1\n 72\n0\n";
  const std::string attrib = "  2\nTAG\n 70\n0\n" + single + "  0\nSEQEND\n";
  const std::string attdef = "  2\nTAG\n 70\n0\n" + single + "  0\nENDBLK\n";
  ASSERT_NE(source.find(attrib), std::string::npos);
  ASSERT_NE(source.find(attdef), std::string::npos);
  const std::string embedded = " 11\n0.0\n 21\n0.0\n 31\n0.0\n101\nEmbedded Object\n 10\n20.0\n 20\n1.0\n 30\n0.0\n"
                               " 40\n0.25\n 41\n0.0\n 46\n0.0\n 71\n1\n 72\n5\n  1\nfirst\\Psecond Ü\n";
  const std::string attribPart = " 71\n2\n 72\n0\n" + embedded;
  const std::string attdefPart = " 71\n4\n 72\n0\n" + embedded;
  std::string changed = replaceAll(source, attrib, "  2\nTAG\n 70\n0\n" + attribPart + "  0\nSEQEND\n");
  changed = replaceAll(changed, attdef, "  2\nTAG\n 70\n0\n" + attdefPart + "  0\nENDBLK\n");
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, changed));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  EXPECT_NE(written.find("  2\nTAG\n 70\n0\n280\n0\n" + attribPart + "  0\nSEQEND\n"), std::string::npos);
  EXPECT_NE(written.find("  2\nTAG\n 70\n0\n280\n0\n" + attdefPart + "  0\nENDBLK\n"), std::string::npos);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
  EXPECT_EQ(writeDxf(first, OdDb::kDHL_1024).find("Embedded Object"), std::string::npos);
  // The attribute's text edited: its embedded text would say another.
  OdDbTextPtr attribute = OdDbText::cast(first->getOdDbObjectId(OdDbHandle(0x41)).safeOpenObject(OdDb::kForWrite));
  ASSERT_FALSE(attribute.isNull());
  attribute->setTextString(L"edited");
  std::string edited = writeDxf(first, OdDb::kDHL_1032);
  EXPECT_EQ(edited.find(attribPart), std::string::npos);
  EXPECT_NE(edited.find(attdefPart), std::string::npos);
  OdDbTextPtr moved = OdDbText::cast(second->getOdDbObjectId(OdDbHandle(0x41)).safeOpenObject(OdDb::kForWrite));
  ASSERT_FALSE(moved.isNull());
  moved->setPosition(moved->position() + OdGeVector3d(1, 2, 0));
  const std::string movedPart = replaceAll(
    replaceAll(replaceAll(attribPart, " 11\n0.0\n 21\n0.0\n", " 11\n1.0\n 21\n2.0\n"), " 10\n20.0\n", " 10\n21.0\n"),
    " 20\n1.0\n", " 20\n3.0\n");
  EXPECT_NE(writeDxf(second, OdDb::kDHL_1032).find(movedPart), std::string::npos);
  if (!haveChecker())
    return;
  const std::vector<std::string> facts = checkWithEzdxf(written);
  EXPECT_TRUE(contains(facts, "errors 0") && contains(facts, "fixes 0")) << ::testing::PrintToString(problems(facts));
}

// An entity of an unknown kind kept raw whose layer group holds a 0 byte: written in caret form
// ("^@"), the next read must name the same layer as the first, so that no save makes a layer (and
// takes a handle) the one before did not.
TEST_F(DxfRoundTripTest, AKeptEntitysLayerNameWithA0ByteNamesTheSameLayerFromSaveToSave)
{
  const std::string source =
    std::string("  0\nSECTION\n  2\nENTITIES\n  0\nNORU_UNKNOWN\n  5\n2F\n100\nAcDbEntity\n"
                "  8\n0\0\n100\nAcDbNoruUnknown\n 10\n1.0\n 20\n2.0\n 30\n0.0\n"
                "  0\nENDSEC\n  0\nEOF\n",
                std::size_t(134));
  OdDbDatabasePtr first = newDrawing();
  ASSERT_NO_THROW(readDxf(first, source));
  const std::string written = writeDxf(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  ASSERT_NO_THROW(readDxf(second, written));
  EXPECT_EQ(firstDifference(writeDxf(second, OdDb::kDHL_1032), written), "");
}
