/*
 * Runs DXF files through a drawing database in both directions and checks what comes out. A test
 * typically creates a database, loads bytes with readDxf, and then compares either the text lines
 * describeModelSpace makes from the entities or the bytes writeDxf returns. Plain strings let two
 * databases be compared with one EXPECT_EQ and make a failure readable. Where the Python checker
 * is installed, written files also go through ezdxf, so a mistake shared by the reader and the
 * writer can still show. Further tests cover the refusal of DWG, format sniffing, code pages,
 * header variables and the host's progress meter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDxfIo.h"
#include "DbHostAppServices.h"
#include "RxObjectImpl.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRawDxfObject.h"
#include "DbText.h"
#include "DbXrecord.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace noru::test
{
// Gives one line per entity in iteration order, so comparing two results also compares the order
// of the entities. Numbers mostly go through %g, which keeps six significant digits; smaller
// differences do not show. Tests match these strings literally, so a change of format here must be
// carried into their expectations.
std::vector<std::string> describeModelSpace(OdDbDatabase* db)
{
  std::vector<std::string> out;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
  // Shared by the branches below; snprintf cuts a description at 511 characters plus the
  // terminator. The layer is added afterwards and is not cut.
  char buf[512];
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity();
    const std::string layer = ent->layer().toUtf8();
    // Each cast yields null when the entity is of another class, so the first branch that matches
    // decides the format.
    if (OdDbLinePtr l = OdDbLine::cast(ent)) {
      std::snprintf(buf, sizeof(buf), "LINE %g,%g,%g %g,%g,%g", l->startPoint().x, l->startPoint().y,
                    l->startPoint().z, l->endPoint().x, l->endPoint().y, l->endPoint().z);
    } else if (OdDbArcPtr a = OdDbArc::cast(ent)) {
      std::snprintf(buf, sizeof(buf), "ARC %g,%g r%g %.6f-%.6f", a->center().x, a->center().y, a->radius(),
                    a->startAngle(), a->endAngle());
    } else if (OdDbCirclePtr c = OdDbCircle::cast(ent)) {
      std::snprintf(buf, sizeof(buf), "CIRCLE %g,%g r%g color %d", c->center().x, c->center().y, c->radius(),
                    c->colorIndex());
    } else if (OdDbTextPtr t = OdDbText::cast(ent)) {
      std::snprintf(buf, sizeof(buf), "TEXT %s h%g at %g,%g", t->textString().toUtf8().c_str(), t->height(),
                    t->position().x, t->position().y);
    } else if (OdDbPolylinePtr p = OdDbPolyline::cast(ent)) {
      // Vertices are collected in a string because buf is overwritten for each one. The result is
      // copied back into buf at the end, so the common push_back below serves this branch too.
      std::string s = "LWPOLYLINE";
      s += p->isClosed() ? " closed" : " open";
      for (unsigned i = 0; i < p->numVerts(); ++i) {
        OdGePoint2d pt;
        p->getPointAt(i, pt);
        std::snprintf(buf, sizeof(buf), " %g,%g/%g", pt.x, pt.y, p->getBulgeAt(i));
        s += buf;
      }
      std::snprintf(buf, sizeof(buf), "%s", s.c_str());
    } else if (OdDbRawDxfEntityPtr r = OdDbRawDxfEntity::cast(ent)) {
      std::snprintf(buf, sizeof(buf), "RAW %s %u groups", r->dxfName().toUtf8().c_str(),
                    static_cast<unsigned>(r->groups().size()));
    } else {
      // Types without a format of their own appear by class name. The tests count splines and the
      // parts of R12 polylines by this prefix.
      std::snprintf(buf, sizeof(buf), "%s", ent->isA()->name().toUtf8().c_str());
    }
    out.push_back(std::string(buf) + " layer " + layer);
  }
  return out;
}
} // namespace noru::test

namespace
{
class DxfFilesTest : public DbTest
{};

struct Fixture
{
  const char* file;
  // Selects the expectations: true asks for one closed LWPOLYLINE and one spline, false for a
  // heavy polyline with three vertices and a sequence end.
  bool polyline; // LWPOLYLINE and SPLINE (2000 and later)
};

const Fixture kFixtures[] = {{"r12.dxf", false},
                             {"r12_binary.dxf", false},
                             {"r2000.dxf", true},
                             {"r2018.dxf", true},
                             {"r2018_binary.dxf", true}};

// An R12 file as older programs write it: no handles at all.
std::string withoutHandles(const std::string& text)
{
  // DXF text is a series of line pairs, a group code and its value, so the copy moves two lines at
  // a time. The comparison is with the exact text "  5", padding included, so input must have LF
  // line ends and codes padded to three columns.
  std::istringstream in(text);
  std::string code, value, out;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (code == "  5" || (code == "  9" && value == "$HANDSEED")) {
      // $HANDSEED takes two pairs: its name under code 9 and its value in the next pair. Both are
      // dropped here, as a name left without a value would make the header malformed.
      if (code == "  9")
        std::getline(in, code), std::getline(in, value);
      continue;
    }
    out += code + "\n" + value + "\n";
  }
  return out;
}

// Codes are normalised, so "  0" and "0" both become "0|", and files that pad their codes
// differently compare equal. Gives an empty list when no object has that name.
std::vector<std::string> sectionLines(const std::string& text, const std::string& startName)
{
  // The groups of the first object named startName, code and value lines.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string code, value;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    // getline leaves the CR of a CRLF file at the end of the line; without this, values would
    // never equal startName.
    if (!code.empty() && code.back() == '\r')
      code.pop_back();
    if (!value.empty() && value.back() == '\r')
      value.pop_back();
    // The search for a non-blank character comes first because std::stoi throws on a blank line.
    // Only a zero group starts an object, so the same name as a value under another code does not
    // match.
    const bool zero = code.find_first_not_of(' ') != std::string::npos && std::stoi(code) == 0;
    // The next zero group begins another object. Leaving before the push keeps it out of the
    // result.
    if (zero && inside)
      break;
    if (zero && value == startName)
      inside = true;
    if (inside)
      lines.push_back(std::to_string(std::stoi(code)) + "|" + value);
  }
  return lines;
}
} // namespace

TEST_F(DxfFilesTest, FixturesReadIntoDatabaseObjects)
{
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, fixture(f.file));
    const std::vector<std::string> ms = describeModelSpace(db);
    EXPECT_TRUE(contains(ms, "LINE 0,0,0 10,5,0 layer WALLS")) << ::testing::PrintToString(ms);
    EXPECT_TRUE(contains(ms, "CIRCLE 5,5 r2.5 color 5 layer DOORS"));
    // Angles are in radians here while DXF stores degrees: 30 degrees is 0.523599 and 120 degrees
    // is 2.094395.
    EXPECT_TRUE(contains(ms, "ARC 1,2 r3 0.523599-2.094395 layer WALLS"));
    EXPECT_TRUE(contains(ms, "TEXT Größe € Ω h0.5 at 1,1 layer DOORS"));
    if (f.polyline) {
      // The number after the slash is the bulge of the segment that starts at that vertex, the
      // tangent of a quarter of its arc angle. So 0 is straight and -1 is a clockwise half circle.
      EXPECT_TRUE(contains(ms, "LWPOLYLINE closed 0,0/0.5 4,0/-1 4,3/0 0,3/0 layer WALLS"));
      // Matched by prefix because the layer name follows the class name in the description.
      EXPECT_EQ(std::count_if(ms.begin(), ms.end(),
                              [](const std::string& s) { return s.rfind("OdDbSpline", 0) == 0; }),
                1);
    } else {
      // R12's heavy polyline is a sequence of entities: the polyline, its vertices, their end.
      auto count = [&](const char* prefix) {
        return std::count_if(ms.begin(), ms.end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
      };
      EXPECT_EQ(count("OdDb2dPolyline"), 1) << ::testing::PrintToString(ms);
      EXPECT_EQ(count("OdDb2dVertex"), 3);
      EXPECT_EQ(count("OdDbSequenceEnd"), 1);
      // The sequence end must come last, which shows that the vertices were not placed after it.
      EXPECT_EQ(ms.back().rfind("OdDbSequenceEnd", 0), 0u);
    }
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().safeOpenObject());
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(layers->getAt(L"WALLS", OdDb::kForRead));
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->color().colorIndex(), 1);
    // Loading a file must not count as an edit, or a drawing would appear changed as soon as it is
    // opened.
    EXPECT_FALSE(db->isModified());
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getPaperSpaceId().isNull());
    EXPECT_FALSE(db->getLayoutDictionaryId().isNull());
  }
}

TEST_F(DxfFilesTest, BinaryAndTextFilesReadAlike)
{
  OdDbDatabasePtr text = newDrawing();
  readDxf(text, fixture("r2018.dxf"));
  OdDbDatabasePtr binary = newDrawing();
  readDxf(binary, fixture("r2018_binary.dxf"));
  EXPECT_EQ(describeModelSpace(text), describeModelSpace(binary));
  // The version must come out of the binary form as well, not just the entities.
  EXPECT_EQ(binary->originalFileVersion(), OdDb::kDHL_1032);
}

TEST_F(DxfFilesTest, CrLfAndLfReadAlike)
{
  for (const char* name : {"r12.dxf", "r2000.dxf", "r2018.dxf"}) {
    SCOPED_TRACE(name);
    const std::string lf = fixture(name);
    std::string crlf;
    for (char c : lf) {
      // Puts a CR before each LF, so the two inputs differ in nothing but their line ends.
      if (c == '\n')
        crlf += '\r';
      crlf += c;
    }
    OdDbDatabasePtr a = newDrawing();
    readDxf(a, lf);
    OdDbDatabasePtr b = newDrawing();
    readDxf(b, crlf);
    EXPECT_EQ(describeModelSpace(a), describeModelSpace(b));
    // Compares whole written files, so it also covers what the descriptions leave out, such as
    // handles, tables and header values.
    EXPECT_EQ(writeDxf(a, OdDb::kDHL_1032), writeDxf(b, OdDb::kDHL_1032));
  }
}

TEST_F(DxfFilesTest, WrittenFilesPassEzdxfAudit)
{
  if (!haveChecker())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed: written files are not checked";
  std::vector<std::pair<std::string, OdDbDatabasePtr>> sources;
  sources.emplace_back("new drawing", newDrawing());
  {
    OdDbDatabasePtr db = newDrawing();
    const std::string bare = withoutHandles(fixture("r12.dxf"));
    // Checks the helper itself: if a group 5 were left, the case would not test a file without
    // handles.
    ASSERT_EQ(bare.find("\n  5\n"), std::string::npos);
    readDxf(db, bare);
    sources.emplace_back("r12 without handles", db);
  }
  for (const Fixture& f : kFixtures) {
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, fixture(f.file));
    sources.emplace_back(f.file, db);
  }
  // Seven sources, a new drawing, the stripped R12 file and five fixtures, each written in two
  // versions, give fourteen files to audit.
  for (auto& source : sources) {
    for (OdDb::DwgVersion version : {OdDb::kDHL_1015, OdDb::kDHL_1032}) {
      SCOPED_TRACE(source.first + (version == OdDb::kDHL_1015 ? " as 2000" : " as 2018"));
      const std::string bytes = writeDxf(source.second, version);
      const std::vector<std::string> facts = checkWithEzdxf(bytes);
      // An empty list means the checker reported nothing; stopping here avoids a row of misleading
      // failures below.
      ASSERT_FALSE(facts.empty());
      EXPECT_TRUE(contains(facts, "errors 0")) << ::testing::PrintToString(facts);
      EXPECT_TRUE(contains(facts, version == OdDb::kDHL_1015 ? "version AC1015" : "version AC1032"));
      // A new drawing has none of the fixtures' entities, so the audit result and the version are
      // all there is to check.
      if (source.first == "new drawing")
        continue;
      EXPECT_TRUE(contains(facts, "entity LINE 1")) << ::testing::PrintToString(facts);
      EXPECT_TRUE(contains(facts, "entity CIRCLE 1"));
      EXPECT_TRUE(contains(facts, "entity ARC 1"));
      EXPECT_TRUE(contains(facts, "layer WALLS"));
      // ezdxf leaves the escapes of characters the code page lacks as they stand in the file.
      const char* text = version == OdDb::kDHL_1015 ? "text Größe € \\U+03A9" : "text Größe € Ω";
      EXPECT_TRUE(contains(facts, text)) << ::testing::PrintToString(facts);
      // The source name decides. "r12 without handles", "r12.dxf" and "r12_binary.dxf" all contain
      // "r12" and carry no LWPOLYLINE or SPLINE.
      if (source.first.find("r12") == std::string::npos) {
        EXPECT_TRUE(contains(facts, "bulges 0.5 -1 0 0"));
        EXPECT_TRUE(contains(facts, "entity SPLINE 1"));
      }
    }
  }
}

TEST_F(DxfFilesTest, UnknownObjectSurvivesByteForByte)
{
  const std::string original = fixture("r2018.dxf");
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, original);
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject());
  // An object of a class the program does not know is kept as a raw object holding its groups, and
  // is still reachable through its dictionary entry.
  OdDbRawDxfObjectPtr marker = OdDbRawDxfObject::cast(nod->getAt(L"NORU_MARKER", OdDb::kForRead));
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->dxfName(), OdString(L"NORU_MARKER"));
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  const std::vector<std::string> before = sectionLines(original, "NORU_MARKER");
  // Guards the comparison below: if the marker were not found in either file, two empty lists
  // would compare equal.
  ASSERT_GT(before.size(), 10u);
  EXPECT_EQ(sectionLines(written, "NORU_MARKER"), before);
  // The class entry travels with it.
  EXPECT_NE(written.find("NoruMarker"), std::string::npos);

  // Twice through the program: still the same.
  OdDbDatabasePtr again = newDrawing();
  readDxf(again, written);
  EXPECT_EQ(sectionLines(writeDxf(again, OdDb::kDHL_1032), "NORU_MARKER"), before);
  EXPECT_EQ(describeModelSpace(again), describeModelSpace(db));
}

TEST_F(DxfFilesTest, RoundTripKeepsTheDrawing)
{
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, fixture(f.file));
    // Five fixtures in four versions make twenty round trips. The same database is written four
    // times, so writing must leave it fit to be written again.
    for (OdDb::DwgVersion version : {OdDb::kDHL_1015, OdDb::kDHL_1018, OdDb::kDHL_1021, OdDb::kDHL_1032}) {
      OdDbDatabasePtr back = newDrawing();
      readDxf(back, writeDxf(db, version));
      EXPECT_EQ(describeModelSpace(back), describeModelSpace(db)) << version;
      EXPECT_EQ(back->originalFileVersion(), version);
    }
  }
}

TEST_F(DxfFilesTest, CodePagesOfOlderFiles)
{
  // 2000 files are written in their code page; characters it lacks travel as \U+XXXX.
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("r2000.dxf"));
  const std::string written = writeDxf(db, OdDb::kDHL_1015);
  // The literal is split after \xDF because a hex escape takes as many hex digits as follow;
  // joined, the "e" would become part of the escape. Here \xF6, \xDF and \x80 are ö, ß and € in
  // code page 1252, which has no Ω.
  EXPECT_NE(written.find("Gr\xF6\xDF"
                         "e \x80 \\U+03A9"),
            std::string::npos);
  const std::string utf8 = writeDxf(db, OdDb::kDHL_1032);
  EXPECT_NE(utf8.find("Größe € Ω"), std::string::npos);
  EXPECT_NE(written.find("ANSI_1252"), std::string::npos);

  // Another code page of the table: Cyrillic text of a 1251 drawing.
  std::string cyrillic = fixture("r2000.dxf");
  // If the name were not in the fixture, find would give npos and replace would throw, so the test
  // cannot go on with an unchanged file.
  cyrillic.replace(cyrillic.find("ANSI_1252"), 9, "ANSI_1251");
  const std::string text = "Gr\xF6\xDF"
                           "e \x80 \\U+03a9";
  // The bytes are "Привет" in code page 1251. That page has no é, so it is given as \U+00E9 and
  // must come out as a real é.
  cyrillic.replace(cyrillic.find(text), text.size(), "\xCF\xF0\xE8\xE2\xE5\xF2 \\U+00E9");
  OdDbDatabasePtr ru = newDrawing();
  readDxf(ru, cyrillic);
  EXPECT_TRUE(contains(describeModelSpace(ru), "TEXT Привет é h0.5 at 1,1 layer DOORS"))
    << ::testing::PrintToString(describeModelSpace(ru));
  EXPECT_EQ(ru->getDWGCODEPAGE(), CP_ANSI_1251);
  // Written back in its own code page, with the character it lacks escaped.
  EXPECT_NE(writeDxf(ru, OdDb::kDHL_1018).find("\xCF\xF0\xE8\xE2\xE5\xF2 \\U+00E9"), std::string::npos);
}

TEST_F(DxfFilesTest, DwgFilesFailNamingDxfAndChangeNothing)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("r2018.dxf"));
  const std::vector<std::string> before = describeModelSpace(db);
  // Kept to show that the refused calls below use up no handles.
  const OdDbHandle seed = db->handseed();

  // A stream named .dwg, and DWG bytes under any name.
  char path[] = "/tmp/noru_dwg_XXXXXX";
  // mkstemp reserves a unique name but takes no suffix in this form, so the file is closed and
  // renamed to end in .dwg.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string dwgPath = std::string(path) + ".dwg";
  std::rename(path, dwgPath.c_str());
  {
    // The contents are DXF that other tests read, so the refusal can only come from the name. The
    // temporary stream is destroyed at the end of the statement, which flushes and closes the file
    // before it is opened for reading.
    std::ofstream(dwgPath, std::ios::binary) << fixture("r2000.dxf");
  }
  OdSmartPtr<OdRdFileBuf> file = OdRdFileBuf::createObject();
  file->open(OdString(dwgPath));
  try {
    db->readFile(file);
    // ADD_FAILURE records the failure without leaving the test, so the temporary file is still
    // removed.
    ADD_FAILURE() << "a .dwg file was read";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"DXF"), -1) << e.description().toUtf8();
  }
  file->close();
  std::remove(dwgPath.c_str());
  // The opposite case: no .dwg name, but a DWG version tag followed by 200 zero bytes.
  const std::string dwgBytes = std::string("AC1032") + std::string(200, '\0');
  EXPECT_THROW(readDxf(db, dwgBytes), OdError);

  OdSmartPtr<OdMemoryStream> out = OdMemoryStream::createNew();
  try {
    db->writeFile(out, OdDb::kDwg, OdDb::kDHL_1032);
    ADD_FAILURE() << "a DWG file was written";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"DXF"), -1) << e.description().toUtf8();
  }
  // The refusal must come before the first byte is written, so that the target is not left with
  // part of a file.
  EXPECT_EQ(out->length(), 0u);
  EXPECT_EQ(describeModelSpace(db), before);
  EXPECT_EQ(db->handseed(), seed);
}

TEST_F(DxfFilesTest, VersionSniffing)
{
  struct Case
  {
    std::string bytes;
    OdDbFileFormat format;
  };
  // Covers both DXF forms, a DWG tag, text behind a UTF-8 byte order mark with CRLF line ends,
  // unrelated text, and empty input.
  const Case cases[] = {
    {fixture("r2018.dxf"), OdDbFileFormat::kDxfText},
    {fixture("r2018_binary.dxf"), OdDbFileFormat::kDxfBinary},
    {std::string("AC1027") + std::string(20, '\0'), OdDbFileFormat::kDwg},
    {"\xEF\xBB\xBF  0\r\nSECTION\r\n", OdDbFileFormat::kDxfText},
    {"hello world", OdDbFileFormat::kUnknown},
    {"", OdDbFileFormat::kUnknown},
  };
  // The length is passed separately, so zero bytes inside the data do not end it and empty input
  // is simply length zero.
  for (const Case& c : cases)
    EXPECT_EQ(oddbSniffFileFormat(c.bytes.data(), c.bytes.size()), c.format) << c.bytes.substr(0, 10);
  const std::string r12 = fixture("r12.dxf");
  EXPECT_EQ(oddbSniffDxfVersion(r12.data(), r12.size()), OdDb::kDHL_1009);
  const std::string r2000 = fixture("r2000.dxf");
  EXPECT_EQ(oddbSniffDxfVersion(r2000.data(), r2000.size()), OdDb::kDHL_1015);
  EXPECT_EQ(oddbDwgVersionFromName(L"AC1024"), OdDb::kDHL_1024);
  // A name that is not known gives kDHL_Unknown rather than an exception.
  EXPECT_EQ(oddbDwgVersionFromName(L"AC9999"), OdDb::kDHL_Unknown);
  EXPECT_EQ(oddbDwgVersionName(OdDb::kDHL_1018), OdString(L"AC1018"));
}

TEST_F(DxfFilesTest, XrecordsAndExtendedDataKeepTheirValues)
{
  OdDbDatabasePtr db = newDrawing();
  OdResBufPtr chain = OdResBuf::newRb(1);
  chain->setString(L"note");
  OdResBufPtr rb = chain;
  // Appends a buffer and moves rb to it. rb is captured by reference, so it stays the tail of the
  // chain while chain keeps the head.
  auto next = [&](int code) {
    rb = rb->setNext(OdResBuf::newRb(code));
    return rb;
  };
  next(10)->setPoint3d(OdGePoint3d(1.5, -2, 3));
  next(40)->setDouble(0.1);
  next(70)->setInt16(-7);
  next(90)->setInt32(123456789);
  // Larger than 32 bits can hold, so a value narrowed on the way would be noticed.
  next(160)->setInt64(1234567890123LL);
  next(290)->setBool(true);
  OdBinaryData bytes;
  // The cast wraps at 256, for example 37 * 7 = 259 becomes 3, so the data includes high bytes as
  // well as low ones.
  for (int i = 0; i < 100; ++i)
    bytes.append(static_cast<OdUInt8>(i * 7));
  next(310)->setBinaryChunk(bytes);
  next(330)->setObjectId(db->getLayerZeroId());
  {
    // The inner scope releases the objects opened for writing before the drawing is saved.
    OdDbDictionaryPtr nod =
      OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite));
    OdDbXrecordPtr xrec = OdDbXrecord::createObject();
    nod->setAt(L"NORU_DATA", xrec);
    xrec->setFromRbChain(chain);
  }
  // Extended data starts with group 1001, the name of the application it belongs to; the same name
  // is used below to ask for it.
  OdResBufPtr xdata = OdResBuf::newRb(1001);
  xdata->setString(L"ACAD");
  OdResBufPtr x = xdata->setNext(OdResBuf::newRb(1000));
  x->setString(L"kept");
  x = x->setNext(OdResBuf::newRb(1010));
  x->setPoint3d(OdGePoint3d(4, 5, 6));
  x = x->setNext(OdResBuf::newRb(1070));
  x->setInt16(42);
  {
    OdDbBlockTableRecordPtr ms =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    ms->appendOdDbEntity(line);
    line->setXData(xdata);
  }

  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  OdDbDatabasePtr back = newDrawing();
  readDxf(back, written);
  OdDbDictionaryPtr nod = OdDbDictionary::cast(back->getNamedObjectsDictionaryId().safeOpenObject());
  OdDbXrecordPtr xrec = OdDbXrecord::cast(nod->getAt(L"NORU_DATA", OdDb::kForRead));
  ASSERT_TRUE(xrec);
  OdResBufPtr a = chain, b = xrec->rbChain();
  // Stops at the end of the shorter chain. The two checks after the loop then require both to have
  // ended, so a lost or added item is caught.
  for (; a && b; a = a->next(), b = b->next()) {
    EXPECT_EQ(a->restype(), b->restype());
    // An object id belongs to its own database, so the two ids cannot be compared directly. The
    // reference must instead lead to layer 0 of the drawing that was read.
    if (a->restype() == 330)
      EXPECT_EQ(b->getHandle(), back->getLayerZeroId().getHandle());
    else
      EXPECT_TRUE(*a == *b) << a->restype();
  }
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);

  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(back->getModelSpaceId().safeOpenObject());
  OdDbObjectIteratorPtr it = ms->newIterator();
  ASSERT_FALSE(it->done());
  OdResBufPtr got = it->entity()->xData(L"ACAD");
  ASSERT_TRUE(got);
  OdResBufPtr p = xdata, q = got;
  for (; p && q; p = p->next(), q = q->next())
    EXPECT_TRUE(*p == *q) << p->restype();
  EXPECT_FALSE(p);
  EXPECT_FALSE(q);

  // Here the checker is an extra: without it the comparisons above still count, and the test is
  // not skipped.
  if (haveChecker()) {
    const std::vector<std::string> facts = checkWithEzdxf(written);
    EXPECT_TRUE(contains(facts, "errors 0")) << ::testing::PrintToString(facts);
  }
}

// The current colour is written as $CECOLOR (a true colour also with its RGB) and read back.
TEST_F(DxfFilesTest, CurrentColourRoundTrips)
{
  OdCmColor trueColour;
  trueColour.setRGB(10, 20, 30);
  OdCmColor index;
  index.setColorIndex(3);
  // One colour of each kind: an index, a colour taken from the block, and an RGB value.
  for (const OdCmColor& colour : {index, OdCmColor(OdCmEntityColor::kByBlock), trueColour}) {
    SCOPED_TRACE(colour.getDescription().toUtf8());
    OdDbDatabasePtr db = newDrawing();
    db->setCECOLOR(colour);
    const std::string bytes = writeDxf(db, OdDb::kDHL_1032);
    // Group codes are padded to three columns, hence the space before 62.
    EXPECT_NE(bytes.find("$CECOLOR\n 62\n"), std::string::npos);
    OdDbDatabasePtr back = newDrawing();
    readDxf(back, bytes);
    EXPECT_EQ(back->getCECOLOR().getDescription(), colour.getDescription());
  }
}

// The current multiline and table styles are written by their entry's name and found again when
// the file is read; a file's own value is replaced by the drawing's.
TEST_F(DxfFilesTest, CurrentDictionaryStylesRoundTrip)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbObjectId mline, table;
  {
    // Passing true asks for the dictionary to be created if needed. After reading, the test passes
    // false, so the dictionary has to come from the file.
    OdDbDictionaryPtr styles =
      OdDbDictionary::cast(db->getMLStyleDictionaryId(true).openObject(OdDb::kForWrite));
    // An xrecord is enough as the entry, because the header refers to the style by the name of its
    // entry.
    mline = styles->setAt(L"Dashed", OdDbXrecord::createObject());
    OdDbDictionaryPtr tables =
      OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    table = tables->setAt(L"Schedule", OdDbXrecord::createObject());
  }
  db->setCMLSTYLE(mline);
  db->setCTABLESTYLE(table);
  const std::string bytes = writeDxf(db, OdDb::kDHL_1032);
  // The two variables use different group codes for the name: 2 for the multiline style and 7 for
  // the table style.
  EXPECT_NE(bytes.find("$CMLSTYLE\n  2\nDashed\n"), std::string::npos);
  EXPECT_NE(bytes.find("$CTABLESTYLE\n  7\nSchedule\n"), std::string::npos);

  OdDbDatabasePtr back = newDrawing();
  readDxf(back, bytes);
  OdDbDictionaryPtr styles = OdDbDictionary::cast(back->getMLStyleDictionaryId(false).openObject());
  ASSERT_TRUE(styles);
  // The header holds a name, so the reader has to look it up again; the id must be that of the
  // entry in the new drawing.
  EXPECT_EQ(back->getCMLSTYLE(), styles->getAt(L"Dashed"));
  OdDbDictionaryPtr tables = OdDbDictionary::cast(back->getTableStyleDictionaryId(false).openObject());
  ASSERT_TRUE(tables);
  EXPECT_EQ(back->getCTABLESTYLE(), tables->getAt(L"Schedule"));

  // Written again once: the value read is not also kept as the file's own.
  const std::string again = writeDxf(back, OdDb::kDHL_1032);
  // The first and the last occurrence are at the same place only if the variable does not appear
  // twice.
  EXPECT_EQ(again.find("$CMLSTYLE"), again.rfind("$CMLSTYLE"));
}

namespace
{
// Host services whose progress meter counts what the reader and writer tell it.
class MeteredServices : public noru::test::TestHostServices
{
public:
  struct Meter : OdDbHostAppProgressMeter
  {
    int starts = 0, stops = 0, steps = 0, limit = 0;
    std::vector<OdString> labels;
    void start(const OdString& label) override
    {
      ++starts;
      labels.push_back(label);
    }
    void stop() override { ++stops; }
    void meterProgress() override { ++steps; }
    void setLimit(int max) override { limit = max; }
  } meter;
  // Counts meters given out and returned. Equal numbers mean that none is still held.
  int handedOut = 0, released = 0;
  OdDbHostAppProgressMeter* newProgressMeter() override
  {
    ++handedOut;
    // The same member is handed out each time, so its counts add up until a test resets them. The
    // services object owns it, and releasing it deletes nothing.
    return &meter;
  }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override { ++released; }
};
} // namespace

TEST_F(DxfFilesTest, ReadingAndWritingMeterTheirProgressThroughTheHost)
{
  // A bare ENTITIES section with neither header nor handles is enough for the reader. The 3000
  // lines make it long enough for progress to be reported in hundredths.
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (int n = 0; n < 3000; ++n)
    text += "0\nLINE\n8\n0\n10\n" + std::to_string(n) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  text += "0\nENDSEC\n0\nEOF\n";
  // Declared before the databases so that it is destroyed after them, as they were created through
  // it.
  OdStaticRxObject<MeteredServices> services;
  OdDbDatabasePtr db = services.createDatabase(false);
  readDxf(db, text);
  EXPECT_EQ(services.meter.starts, 1);
  EXPECT_EQ(services.meter.stops, 1);
  EXPECT_EQ(services.meter.limit, 100);
  // The reader is allowed a small margin below the limit of 100, while the writer further down
  // must make exactly 100 steps.
  EXPECT_GE(services.meter.steps, 95);
  EXPECT_LE(services.meter.steps, 100);
  EXPECT_EQ(services.handedOut, services.released);

  // Resets the meter but not handedOut and released, so those two are balanced over all operations
  // in this test.
  services.meter = {};
  writeDxf(db, OdDb::kDHL_1032);
  EXPECT_EQ(services.meter.starts, 1);
  EXPECT_EQ(services.meter.stops, 1);
  // With 3000 entities and a limit of 100, one step falls on every 30th entity.
  EXPECT_EQ(services.meter.steps, 100) << "one step for each hundredth of the 3000 entities";
  EXPECT_EQ(services.handedOut, services.released);

  // A file that fails part way still stops its meter and hands it back.
  services.meter = {};
  OdDbDatabasePtr broken = services.createDatabase(false);
  // Half of the text followed by a wrong ending makes the reader fail after it has already taken
  // in many entities.
  EXPECT_THROW(readDxf(broken, text.substr(0, text.size() / 2) + "0\nBOGUS\n"), OdError);
  EXPECT_EQ(services.meter.starts, services.meter.stops);
  EXPECT_EQ(services.handedOut, services.released);
}
