#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "DbDxfIo.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfBadInputTest : public DbTest
{
protected:
  // A few thousand seeded mutations of the fixtures (see SeededMutationsNeverCrash).
  void seededMutations(std::uint32_t seed);
};

// The repairs of the last read, a line each.
std::string repairsSaid(OdDbDatabase* db)
{
  std::string said;
  for (const OdString& line : oddbDxfReadRepairs(db))
    said += line.toUtf8() + "\n";
  return said;
}

std::string replaceFirst(std::string text, const std::string& from, const std::string& to)
{
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// What a drawing holds, to see that a failed read left it alone.
std::string snapshot(OdDbDatabase* db)
{
  std::string s;
  for (const std::string& line : describeModelSpace(db))
    s += line + "\n";
  return s + std::to_string(db->handseed().value());
}
} // namespace

TEST_F(DxfBadInputTest, FaultsAreNamedWithTheirPlaceAndChangeNothing)
{
  const std::string good = fixture("r2018.dxf");
  const std::string binary = fixture("r2018_binary.dxf");
  struct Case
  {
    const char* what;
    std::string bytes;
    const wchar_t* message; // a part of the message
  };
  const Case cases[] = {
    {"empty", "", L"empty"},
    {"cut short", good.substr(0, good.size() / 2), L"line"},
    {"cut inside a group", good.substr(0, good.find("AcDbLine") + 3), L"line"},
    {"random bytes", std::string("\x13\x37\xfe\x01 garbage\nmore\n"), L"line 1"},
    {"group code not a number", replaceFirst(good, "\n 10\n", "\nx10\n"), L"is not a number"},
    {"value does not parse", replaceFirst(good, "AcDbLine\n 10\n", "AcDbLine\n 10\nabc\n 10\n"),
     L"is not a number"},
    {"polyline claims more vertices",
     replaceFirst(good, "AcDbPolyline\n 90\n4\n", "AcDbPolyline\n 90\n400000000\n"),
     L"claims 400000000 vertices"},
    {"bad handle", std::string(good).replace(good.find("\nLINE\n  5\n") + 10, 1, "Z"),
     L"not a hexadecimal number"},
    {"binary cut short", binary.substr(0, binary.size() - 100), L"byte offset"},
    {"section without end", replaceFirst(good, "ENDSEC\n  0\nSECTION\n  2\nBLOCKS", "SECTION\n  2\nBLOCKS"),
     L"line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, fixture("r2000.dxf"));
    const std::string before = snapshot(db);
    try {
      readDxf(db, c.bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const OdError& e) {
      EXPECT_NE(e.description().find(c.message), -1) << e.description().toUtf8();
    }
    EXPECT_EQ(snapshot(db), before);
  }
}

// A few thousand seeded mutations of the fixtures: each read either succeeds or fails with an
// OdError; nothing crashes and a failed read leaves the drawing alone. What reads is written and
// read back, and a sample of the written files goes through ezdxf, which must take each of them.
TEST_F(DxfBadInputTest, SeededMutationsNeverCrash) { seededMutations(20261219); }

// Seeds that once gave files ezdxf refused: a layer name with \U+ escapes on the end of a
// polyline's vertices, and a multiline.
TEST_F(DxfBadInputTest, SeededMutationsOfOtherSeedsWriteWhatEzdxfReads)
{
  for (std::uint32_t seed : {99u, 77u}) {
    SCOPED_TRACE(seed);
    seededMutations(seed);
  }
}

void DxfBadInputTest::seededMutations(std::uint32_t seed)
{
  const std::string sources[] = {fixture("r12.dxf"),
                                 fixture("r12_binary.dxf"),
                                 fixture("r2000.dxf"),
                                 fixture("r2018.dxf"),
                                 fixture("r2018_binary.dxf"),
                                 fixture("all_r12.dxf"),
                                 fixture("all_r2000_binary.dxf"),
                                 fixture("all_r2007.dxf"),
                                 fixture("all_r2018.dxf"),
                                 fixture("linefeeds_r2018_binary.dxf")};
  const int kSources = sizeof(sources) / sizeof(sources[0]);
  char folder[] = "/tmp/noru_mutations_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  int sampled = 0, readable = 0, recoveredCount = 0, sampledRecovered = 0;
  std::mt19937 rng(seed);
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, sources[2]);
  std::string before = snapshot(db);
  int failures = 0;
  const int kMutations = 3000;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = sources[n % kSources];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 6) {
      case 0:
        bytes[at] = static_cast<char>(rng());
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 64);
        break;
      case 2:
        bytes.insert(at, bytes.substr(rng() % bytes.size(), 1 + rng() % 64));
        break;
      case 3:
        bytes.resize(at);
        break;
      case 4:
        bytes[at] = "0123456789-.\n\r "[rng() % 15];
        break;
      default: {
        // A line swapped for one from elsewhere in the file.
        const std::size_t a = bytes.find('\n', at);
        const std::size_t from = rng() % bytes.size();
        const std::size_t b = bytes.find('\n', from);
        if (a != std::string::npos && b != std::string::npos) {
          const std::size_t aEnd = bytes.find('\n', a + 1);
          const std::size_t bEnd = bytes.find('\n', b + 1);
          if (aEnd != std::string::npos && bEnd != std::string::npos)
            bytes.replace(a, aEnd - a, bytes.substr(b, bEnd - b));
        }
        break;
      }
      }
    }
    try {
      readDxf(db, bytes);
      before = snapshot(db);
    } catch (const OdError& e) {
      ++failures;
      ASSERT_FALSE(e.description().isEmpty());
      ASSERT_EQ(snapshot(db), before) << "mutation " << n << ": " << e.description().toUtf8();
      // Recovery keeps what reads, and what it keeps writes a file that reads (every third
      // failure: recovering each would make the sanitizer run slow).
      if (n % 3 != 0)
        continue;
      OdDbDatabasePtr recovered = newDrawing();
      OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
      try {
        oddbRecoverDxf(recovered, stream);
      } catch (const OdError&) {
        continue; // nothing of a drawing there
      }
      const std::string written = writeDxf(recovered, OdDb::kDHL_1032);
      OdDbDatabasePtr back = newDrawing();
      try {
        readDxf(back, written);
      } catch (const OdError& e) {
        ADD_FAILURE() << "mutation " << n
                      << ": the recovered drawing's file does not read: " << e.description().toUtf8();
      }
      if (++recoveredCount % 3 == 0 && sampledRecovered < 60) {
        ++sampled;
        ++sampledRecovered;
        std::ofstream(std::string(folder) + "/r" + std::to_string(n) + ".dxf", std::ios::binary) << written;
      }
      continue;
    }
    // What reads, writes; and what is written, reads.
    const std::string written = writeDxf(db, n % 2 ? OdDb::kDHL_1015 : OdDb::kDHL_1032);
    before = snapshot(db); // a first save gives handles to what the drawing keeps no object for
    OdDbDatabasePtr back = newDrawing();
    try {
      readDxf(back, written);
    } catch (const OdError& e) {
      ADD_FAILURE() << "mutation " << n << ": the written file does not read: " << e.description().toUtf8();
      std::ofstream(std::string(folder) + "/unread_" + std::to_string(n) + ".bad", std::ios::binary) << bytes;
    }
    if (++readable % 4 == 0 && sampled < 180) {
      ++sampled;
      std::ofstream(std::string(folder) + "/m" + std::to_string(n) + ".dxf", std::ios::binary) << written;
    }
  }
  // Most mutations break the file; some land in values that still read.
  EXPECT_GT(failures, kMutations / 4);
  EXPECT_GT(sampled, 50);
  if (haveChecker()) {
    std::vector<std::string> refused;
    const std::string cmd = std::string("/usr/bin/python3 ") + NORU_DXF_CHECK_MANY + " " + folder + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      int lines = 0;
      while (fgets(buf, sizeof(buf), p)) {
        const std::string line(buf);
        if (line.find(".dxf ") == std::string::npos)
          continue; // ezdxf's own notes
        ++lines;
        // ezdxf may mend what a mutation broke in an object it knows; it must not refuse the file.
        if (line.find(" refused ") != std::string::npos)
          refused.push_back(line);
      }
      pclose(p);
      EXPECT_EQ(lines, sampled);
    }
    EXPECT_EQ(refused, std::vector<std::string>());
  }
  if (!HasFailure())
    std::system((std::string("rm -rf ") + folder).c_str());
}

namespace
{
// A drawing of nothing but its entities: n lines, the i-th from (i,0) to (i,1).
std::string lines(int n)
{
  std::string s = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < n; ++i)
    s += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + ".0\n 20\n0.0\n 30\n0.0\n 11\n" +
         std::to_string(i) + ".0\n 21\n1.0\n 31\n0.0\n";
  return s + "  0\nENDSEC\n  0\nEOF\n";
}

// The place of the group code before the n-th value "text" of a group of code.
std::size_t nthCode(const std::string& bytes, const std::string& group, int n)
{
  std::size_t at = 0;
  for (int k = 0; k <= n && at != std::string::npos; ++k)
    at = bytes.find(group, k ? at + 1 : 0);
  return at;
}
} // namespace

// Recovery goes on after a damaged group where it finds its feet again: at the next group when
// only the code is damaged (read under the code its neighbours call for), else at the next object;
// it names what it left out.
TEST_F(DxfBadInputTest, RecoveryGoesOnAfterADamagedGroup)
{
  const std::string good = lines(100);
  std::string nul = good;
  nul[nthCode(good, "\n 10\n", 9) + 3] = '\0'; // " 1\0": the code of one point
  // A code and the line after its value damaged: the line it lies in goes.
  std::string garbled = good;
  const std::size_t code = nthCode(good, "\n 20\n", 9) + 1;
  garbled.replace(code, 3, "#?!");
  garbled.replace(garbled.find('\n', garbled.find('\n', code) + 1) + 1, 3, "zz ");
  // Damaged near the end, with no object after it.
  const std::string tail = good.substr(0, good.rfind(" 31\n")) + "@@\nx\njunk\n";
  struct Case
  {
    const char* what;
    std::string bytes;
    std::size_t lines;  // kept
    const char* repair; // part of the repair line
  };
  const Case cases[] = {
    {"a NUL in a group code", nul, 100, "read as group 10, as the groups around it call for"},
    {"a code and its value damaged", garbled, 99, "and the object there are left out"},
    {"no object after the damage", tail, 99, "the rest of the file are left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = newDrawing();
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(c.bytes.data(), c.bytes.size());
    ASSERT_NO_THROW(oddbRecoverDxf(db, stream));
    EXPECT_EQ(describeModelSpace(db).size(), c.lines);
    std::string said;
    for (const OdString& line : oddbDxfReadRepairs(db))
      said += line.toUtf8() + "\n";
    EXPECT_NE(said.find(c.repair), std::string::npos) << said;
    EXPECT_NE(said.find("line "), std::string::npos) << said;
  }
}

// Damage the groups around it leave one reading of is read that way, and the entity it lies in
// kept: a number with a damaged character, a handle that is not one, a damaged name or subclass
// marker, a damaged code of an object's start or of a point's y, a lost line break.
TEST_F(DxfBadInputTest, RecoveryReadsDamageTheGroupsAroundItExplain)
{
  std::string good = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 100; ++i) {
    char handle[16];
    std::snprintf(handle, sizeof(handle), "%X", 0x100 + i);
    good += std::string("  0\nLINE\n  5\n") + handle + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n" +
            std::to_string(i) + ".0\n 20\n0.0\n 30\n0.0\n 11\n" + std::to_string(i) + ".0\n 21\n1.0\n 31\n0.0\n";
  }
  good += "  0\nENDSEC\n  0\nEOF\n";
  struct Case
  {
    const char* what;
    std::string from, to;
    const char* repair; // part of the repair line
  };
  const Case cases[] = {
    {"a number with a damaged character", " 21\n1.0\n", std::string(" 21\n1\x1f.0\n"), "read as 1.0"},
    {"a decimal comma", " 21\n1.0\n", " 21\n1,0\n", "read as 1.0"},
    {"a handle that is not hexadecimal", "  5\n10A\n", "  5\n1YA\n", "gets a new handle"},
    {"a damaged entity name", "  0\nLINE\n", std::string("  0\nLI\x1c" "E\n"), "read as LINE"},
    {"a damaged subclass marker", "100\nAcDbLine\n", "100\nAcD`Line\n", "read as AcDbLine"},
    {"a damaged code of an object's start", "  0\nLINE\n", " @0\nLINE\n", "read as group 0"},
    {"a point's y under another code", " 20\n0.0\n", " 23\n0.0\n", "read as group 20"},
    {"a lost line break", " 21\n1.0\n", " 21~1.0\n", "code and value in one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    const std::size_t at = bytes.find(c.from, nthCode(good, "  0\nLINE\n", 10));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, c.from.size(), c.to);
    OdDbDatabasePtr db = newDrawing();
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
    ASSERT_NO_THROW(oddbRecoverDxf(db, stream));
    EXPECT_EQ(describeModelSpace(db).size(), 100u);
    std::string said;
    for (const OdString& line : oddbDxfReadRepairs(db))
      said += line.toUtf8() + "\n";
    EXPECT_NE(said.find(c.repair), std::string::npos) << said;
    EXPECT_NE(said.find("line "), std::string::npos) << said;
  }
}

// A root dictionary entry that names an entity (a damaged handle) is dropped and a new
// dictionary made; the entity stays its space's: written and read again, the drawing is the same.
TEST_F(DxfBadInputTest, ARootEntryNamingAnEntityLeavesTheEntityWithItsSpace)
{
  std::string bytes = fixture("r2000.dxf");
  const std::string entry = "ACAD_MLINESTYLE\n350\n10\n";
  const std::size_t at = bytes.find(entry);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, entry.size(), "ACAD_MLINESTYLE\n350\n31\n"); // the handle of the first LINE
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, bytes));
  const OdDbObjectId line = db->getOdDbObjectId(OdDbHandle(0x31));
  ASSERT_FALSE(line.isNull());
  EXPECT_EQ(line.openObject()->ownerId(), db->getModelSpaceId());
  std::string said;
  for (const OdString& repair : oddbDxfReadRepairs(db))
    said += repair.toUtf8() + "\n";
  EXPECT_NE(said.find("ACAD_MLINESTYLE is not a dictionary"), std::string::npos) << said;
  const std::string first = writeDxf(db, OdDb::kDHL_1015);
  OdDbDatabasePtr again = newDrawing();
  ASSERT_NO_THROW(readDxf(again, first));
  EXPECT_TRUE(writeDxf(again, OdDb::kDHL_1015) == first); // the whole file, not printed
}

// A shape file's style has no name, as other programs write it: it reads, keeps its file and
// writes back; a record of any other kind without a name is still refused.
TEST_F(DxfBadInputTest, AShapeFilesStyleReadsWithoutANameAndOtherRecordsNeedOne)
{
  const std::string good = fixture("r2018.dxf");
  const std::string standard = "  3\ntxt\n  4\n\n  0\nENDTAB\n";
  const std::string shapeStyle = "  3\ntxt\n  4\n\n  0\nSTYLE\n  5\nFF00\n330\n5\n100\nAcDbSymbolTableRecord\n100\n"
                                 "AcDbTextStyleTableRecord\n  2\n\n 70\n1\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n"
                                 " 42\n2.5\n  3\nmarks.shx\n  4\n\n  0\nENDTAB\n";
  const std::string bytes = replaceFirst(good, standard, shapeStyle);
  auto shapeFiles = [](OdDbDatabase* db) {
    std::vector<std::string> files;
    OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
      OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(it->getRecord().get());
      if (!style.isNull() && style->isShapeFile())
        files.push_back(style->getName().toUtf8() + "|" + style->fileName().toUtf8());
    }
    return files;
  };
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, bytes));
  EXPECT_EQ(shapeFiles(db), std::vector<std::string>{"|marks.shx"});
  OdDbDatabasePtr again = newDrawing();
  ASSERT_NO_THROW(readDxf(again, writeDxf(db, OdDb::vAC32)));
  EXPECT_EQ(shapeFiles(again), std::vector<std::string>{"|marks.shx"});

  const std::string namelessLayer = replaceFirst(good, "AcDbLayerTableRecord\n  2\n0\n", "AcDbLayerTableRecord\n  2\n\n");
  OdDbDatabasePtr refused = newDrawing();
  try {
    readDxf(refused, namelessLayer);
    ADD_FAILURE() << "a layer without a name read";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"without a name"), -1) << e.description().toUtf8();
  }
}

// A lineweight a file gives that is none of the weights would be written back as it came, which
// other readers refuse: the layer takes Default, the entity ByLayer, and the reader says so; a
// valid weight stays. Text and binary files alike.
TEST_F(DxfBadInputTest, ALineweightThatIsNoneOfTheWeightsTakesTheDefault)
{
  const std::string text = fixture("r2018.dxf");
  const std::string binary = fixture("r2018_binary.dxf");
  static const char kBinaryLayer[] =
    "AcDbLayerTableRecord\0\x02\0WALLS\0F\0\0\0>\0\x01\0\x06\0Continuous\0r\x01";
  const std::string binaryLayer(kBinaryLayer, sizeof kBinaryLayer - 1);
  auto layerWeight = [&](const char* weight) {
    return replaceFirst(text, "WALLS\n 70\n0\n 62\n1\n  6\nContinuous\n370\n-3\n",
                        std::string("WALLS\n 70\n0\n 62\n1\n  6\nContinuous\n370\n") + weight + "\n");
  };
  auto lineWeight = [&](const char* weight) {
    return replaceFirst(text, "WALLS\n100\nAcDbLine\n",
                        std::string("WALLS\n370\n") + weight + "\n100\nAcDbLine\n");
  };
  struct Case
  {
    const char* what;
    std::string bytes;
    OdDb::LineWeight layer, line;
    const char* repair; // null for none
  };
  const Case cases[] = {
    {"a layer's weight below all", layerWeight("-203"), OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer,
     "the lineweight -203 is none of the lineweights; Default is taken"},
    {"a layer's weight between two", layerWeight("1"), OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer,
     "the lineweight 1 is none of the lineweights; Default is taken"},
    {"a layer's valid weight", layerWeight("211"), OdDb::kLnWt211, OdDb::kLnWtByLayer, nullptr},
    {"a binary layer's weight below all",
     replaceFirst(binary, binaryLayer + "\xfd\xff", binaryLayer + "\x35\xff"), OdDb::kLnWtByLwDefault,
     OdDb::kLnWtByLayer, "the lineweight -203 is none of the lineweights; Default is taken"},
    {"an entity's weight past all", lineWeight("212"), OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer,
     "the lineweight 212 is none of the lineweights; ByLayer is taken"},
    {"an entity's weight between two", lineWeight("51"), OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer,
     "the lineweight 51 is none of the lineweights; ByLayer is taken"},
    {"an entity's valid weight", lineWeight("50"), OdDb::kLnWtByLwDefault, OdDb::kLnWt050, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = newDrawing();
    ASSERT_NO_THROW(readDxf(db, c.bytes));
    const std::string said = repairsSaid(db);
    if (c.repair)
      EXPECT_NE(said.find(c.repair), std::string::npos) << said;
    else
      EXPECT_EQ(said.find("lineweight"), std::string::npos) << said;
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    OdDbLayerTableRecordPtr walls = layers->getAt(L"WALLS").safeOpenObject();
    EXPECT_EQ(walls->lineWeight(), c.layer);
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
    OdDbEntityPtr line;
    for (OdDbObjectIteratorPtr it = model->newIterator(); line.isNull() && !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity->isKindOf(OdDbLine::desc()))
        line = entity;
    }
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->lineWeight(), c.line);
    // Written back, it reads with nothing more to mend.
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    OdDbDatabasePtr again = newDrawing();
    ASSERT_NO_THROW(readDxf(again, written));
    EXPECT_TRUE(oddbDxfReadRepairs(again).empty());
    EXPECT_EQ(writeDxf(again, OdDb::kDHL_1032), written);
  }
}

// Mend, report, refuse: each fault of a form other writers use is read with no refusal. A group
// the drawing cannot keep is left out and named among the repairs, never among the losses; what
// recovery leaves out of the drawing is among both.
TEST_F(DxfBadInputTest, MendsAreRepairsAndOnlyWhatIsLeftOutIsALoss)
{
  const std::string good = fixture("r2018.dxf");
  struct Case
  {
    const char* what;
    std::string bytes;
    bool recover;
    const char* repair; // a part of a repair line, or null for none
    bool loss;
  };
  const Case cases[] = {
    {"a kept reference that is no handle",
     replaceFirst(good, "AcDbLayerTableRecord\n  2\nWALLS\n", "AcDbLayerTableRecord\n  2\nWALLS\n347\nMyMaterial\n"),
     false, "the reference \"MyMaterial\" of group 347 is no handle of an object; it is left out", false},
    {"a kept lineweight that is none of the lineweights",
     replaceFirst(good, "AcDbLayerTableRecord\n  2\nWALLS\n", "AcDbLayerTableRecord\n  2\nWALLS\n376\n1\n"), false,
     "the value \"1\" of group 376 is none of the lineweights; it is left out", false},
    {"a group code outside the format",
     replaceFirst(good, "AcDbLayerTableRecord\n  2\nWALLS\n", "AcDbLayerTableRecord\n  2\nWALLS\n24158\njunk\n"),
     false, "group code 24158 is none of the file format's; the group is left out", false},
    {"a CLASS entry in OBJECTS",
     replaceFirst(good, "  0\nENDSEC\n  0\nEOF", "  0\nCLASS\n  1\nSCALE\n  2\nAcDbScale\n  0\nENDSEC\n  0\nEOF"), false,
     "a CLASS entry outside the CLASSES section; left out", false},
    {"a dictionary key with a control character", replaceFirst(good, "  3\nACAD_COLOR\n", "  3\nACAD^ACOLOR\n"),
     false, "holds control characters; renamed \"ACAD_COLOR\"", false},
    {"extended data with another code", replaceFirst(good, "  0\nCIRCLE\n", "1001\nEZDXF\n 68\n19785\n1000\nnote\n  0\nCIRCLE\n"), false,
     "group code 68 stands among extended data", false},
    {"a text style named where a handle belongs",
     replaceFirst(good, "AcDbDimStyleTableRecord\n  2\nStandard\n", "AcDbDimStyleTableRecord\n  2\nStandard\n340\nStandard\n"),
     false, nullptr, false},
    {"a text style named that the drawing lacks",
     replaceFirst(good, "AcDbDimStyleTableRecord\n  2\nStandard\n", "AcDbDimStyleTableRecord\n  2\nStandard\n340\nNoSuch\n"),
     false, "names the text style \"NoSuch\" (group 340), which the drawing lacks; the reference is left out", false},
    {"an entity recovery leaves out", replaceFirst(good, "AcDbLine\n 10\n", "AcDbLine\n 10\nabc\n 10\n"), true,
     "Skipped:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = newDrawing();
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(c.bytes.data(), c.bytes.size());
    if (c.recover)
      ASSERT_NO_THROW(oddbRecoverDxf(db, stream));
    else
      ASSERT_NO_THROW(db->readFile(stream));
    const std::string said = repairsSaid(db);
    if (c.repair)
      EXPECT_NE(said.find(c.repair), std::string::npos) << said;
    else
      EXPECT_EQ(said, "");
    EXPECT_EQ(oddbDxfReadLosses(db).empty(), !c.loss) << said;
    // What is written reads back with nothing more to mend, and writes the same again.
    if (c.recover)
      continue;
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    OdDbDatabasePtr again = newDrawing();
    ASSERT_NO_THROW(readDxf(again, written));
    EXPECT_TRUE(oddbDxfReadRepairs(again).empty());
    EXPECT_EQ(writeDxf(again, OdDb::kDHL_1032), written);
  }
}
