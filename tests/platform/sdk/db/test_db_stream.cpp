/*
 * Writes drawings and single objects to a memory filer with dwgOutFields, reads them back with
 * dwgInFields and compares the two sides. The first three tests send a whole drawing through
 * roundTrip into an empty database, looking objects up by handle or by name afterwards. The last
 * three write one object, find a known run of bytes in its record, overwrite part of it and read
 * the result into a fresh object. Those searches depend on the order in which the fields are
 * written, so a change to a record's layout stops them at their npos check.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbLinetypeTableRecord.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "DbPolyline.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbText.h"
#include "DbXrecord.h"
#include "SummInfo.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// The helpers are static and keep nothing between calls, so a test owns the databases it asks for.
class StreamTest : public DbTest
{
protected:
  // A drawing with something of every kind the stream carries.
  static OdDbDatabasePtr richDrawing(OdDbObjectId& lineId)
  {
    OdDbDatabasePtr db = newDrawing();
    // Both values differ from those of a new drawing (1.0 and off), so a header that was not
    // carried over would show.
    db->setLTSCALE(2.5);
    db->setGRIDMODE(true);
    {
      // The inner block lets go of both tables, which are open for write, before the line below
      // looks its layer up by name.
      OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
      OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
      walls->setName(L"Walls");
      OdCmColor red;
      red.setColorIndex(1);
      walls->setColor(red);
      walls->setIsFrozen(true);
      layers->add(walls);
      // Extended data is filed under a registered application name, so NORU_TEST is registered
      // before the line gets its chain.
      OdDbSymbolTablePtr apps = db->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(L"NORU_TEST");
      apps->add(app);
    }
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(1, 2, 3));
    line->setEndPoint(OdGePoint3d(4, 5, 6));
    // The lower-case name finds the layer "Walls". The test expects the capital letter back, which
    // shows that the line refers to the record and not to the text given here.
    line->setLayer(L"walls");
    // The id belongs to this database. Callers take the handle from it, which is what stays the
    // same in a copy.
    lineId = ms->appendOdDbEntity(line);
    // The chain starts with the application name, and the values "tag" and 77 follow it as linked
    // nodes.
    OdResBufPtr xd = OdResBuf::newRb(OdResBuf::kDxfRegAppName);
    xd->setString(L"NORU_TEST");
    OdResBufPtr text = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
    text->setString(L"tag");
    xd->setNext(text);
    OdResBufPtr num = OdResBuf::newRb(OdResBuf::kDxfXdInteger32);
    num->setInt32(77);
    text->setNext(num);
    line->setXData(xd);

    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    // The three vertices differ on purpose: the first has a bulge, the last has a start and an end
    // width. A reader that mixed up the per-vertex lists would put them in the wrong place.
    pline->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
    pline->addVertexAt(1, OdGePoint2d(10, 0));
    pline->addVertexAt(2, OdGePoint2d(10, 5), 0.0, 0.25, 0.75);
    pline->setClosed(true);
    ms->appendOdDbEntity(pline);

    OdDbTextPtr label = OdDbText::createObject();
    label->setDatabaseDefaults(db);
    label->setTextString(L"Ground floor");
    label->setPosition(OdGePoint3d(2, 2, 0));
    ms->appendOdDbEntity(label);

    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr xrec = OdDbXrecord::createObject();
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kDxfText);
    chain->setString(L"kept");
    OdResBufPtr real = OdResBuf::newRb(OdResBuf::kDxfReal);
    real->setDouble(1.5);
    chain->setNext(real);
    xrec->setFromRbChain(chain);
    nod->setAt(L"NORU_DATA", xrec);
    OdDbDictionaryPtr vars = db->getVariableDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryVarPtr var = OdDbDictionaryVar::createObject();
    var->setValue(static_cast<OdInt32>(12));
    vars->setAt(L"NORUVAR", var);

    // Making the new sheet current also leaves model space, so the copy has to bring back both
    // CTAB and a TILEMODE of false.
    db->appServices()->layoutManager()->createLayout(L"Sheet A", db);
    db->setCurrentLayout(L"Sheet A");

    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
    info->setTitle(L"House");
    info->addCustomSummaryInfo(L"Client", L"Someone");
    // The edits are made on the summary object; this call stores them in the drawing.
    oddbPutSummaryInfo(info);
    return db;
  }

  // Writes source to memory and reads it into a new database. A failed read is reported with
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value, so
  // the caller still gets the copy.
  static OdDbDatabasePtr roundTrip(const OdDbDatabase* source)
  {
    // The filer wants a database it may change, while writing takes a const one, hence the cast.
    OdDbMemoryFilerPtr filer =
      OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, const_cast<OdDbDatabase*>(source));
    source->dwgOutFields(filer);
    // Writing leaves the position at the end; without going back to 0 the read would start after
    // the data.
    filer->seek(0);
    // The false asks for a database without the default contents, so whatever the tests find in it
    // came from the stream.
    OdDbDatabasePtr copy = host().createDatabase(false);
    EXPECT_EQ(copy->dwgInFields(filer), eOk);
    return copy;
  }
};
} // namespace

// Checks one item of each kind richDrawing puts in, from header values to the summary, then that
// the copy can go on growing.
TEST_F(StreamTest, ADrawingWrittenToTheOwnBinaryStreamReadsBackWhole)
{
  OdDbObjectId lineId;
  OdDbDatabasePtr source = richDrawing(lineId);
  OdDbDatabasePtr copy = roundTrip(source);

  EXPECT_DOUBLE_EQ(copy->getLTSCALE(), 2.5);
  EXPECT_TRUE(copy->getGRIDMODE());
  EXPECT_FALSE(copy->getTILEMODE());
  EXPECT_EQ(copy->getSysVar(L"CTAB")->getString(), OdString(L"Sheet A"));

  // Same handles, same objects.
  const OdDbObjectId copyLineId = copy->getOdDbObjectId(lineId.getHandle());
  // Handles are equal in both databases but ids are not, so the source's id is turned into the
  // copy's through its handle.
  OdDbLinePtr line = OdDbLine::cast(copyLineId.openObject());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(line->layer(), OdString(L"Walls"));
  // A reference has to be resolved inside the copy. An id still pointing into the source would
  // give the right name and fail here.
  EXPECT_EQ(line->layerId().database(), copy.get());
  OdResBufPtr xd = line->xData(L"NORU_TEST");
  ASSERT_TRUE(xd);
  // xData returns the chain with the application name first, so the string is one step in and the
  // integer two.
  ASSERT_TRUE(xd->next());
  EXPECT_EQ(xd->next()->getString(), OdString(L"tag"));
  EXPECT_EQ(xd->next()->next()->getInt32(), 77);

  OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(line->layerId().openObject());
  EXPECT_TRUE(walls->isFrozen());
  EXPECT_EQ(walls->color().colorIndex(), 1);

  OdDbBlockTableRecordPtr ms = copy->getModelSpaceId().safeOpenObject();
  // The counts catch an entity that was dropped or written twice, which a lookup by handle would
  // not show for the polyline and the text.
  int lines = 0, plines = 0, texts = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity();
    if (OdDbLine::cast(ent))
      ++lines;
    if (OdDbPolylinePtr pline = OdDbPolyline::cast(ent)) {
      ++plines;
      EXPECT_EQ(pline->numVerts(), 3u);
      EXPECT_TRUE(pline->isClosed());
      EXPECT_DOUBLE_EQ(pline->getBulgeAt(0), 0.5);
      double s = 0, e = 0;
      pline->getWidthsAt(2, s, e);
      EXPECT_DOUBLE_EQ(e, 0.75);
    }
    if (OdDbTextPtr text = OdDbText::cast(ent)) {
      ++texts;
      EXPECT_EQ(text->textString(), OdString(L"Ground floor"));
      // The label got its style from setDatabaseDefaults, so this is a second reference that must
      // end up at the copy's own record.
      EXPECT_EQ(text->textStyle(), copy->getTextStyleStandardId());
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(plines, 1);
  EXPECT_EQ(texts, 1);

  OdDbDictionaryPtr nod = copy->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbXrecordPtr xrec = OdDbXrecord::cast(nod->getAt(L"NORU_DATA", OdDb::kForRead));
  ASSERT_TRUE(xrec);
  OdResBufPtr chain = xrec->rbChain();
  EXPECT_EQ(chain->getString(), OdString(L"kept"));
  EXPECT_DOUBLE_EQ(chain->next()->getDouble(), 1.5);
  OdDbDictionaryPtr vars = copy->getVariableDictionaryId(false).safeOpenObject();
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::cast(vars->getAt(L"NORUVAR", OdDb::kForRead));
  ASSERT_TRUE(var);
  EXPECT_EQ(var->valueAs<int>(), 12);

  // Model and Layout1 come with a new drawing and Sheet A was added, which makes three.
  EXPECT_EQ(copy->appServices()->layoutManager()->countLayouts(copy), 3);
  OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(copy);
  EXPECT_EQ(info->getTitle(), OdString(L"House"));
  OdString client;
  EXPECT_TRUE(info->getCustomSummaryInfo(L"Client", client));
  EXPECT_EQ(client, OdString(L"Someone"));

  // New objects in the copy do not reuse the copied handles.
  OdDbBlockTableRecordPtr msw = copy->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr extra = OdDbLine::createObject();
  const OdDbObjectId extraId = msw->appendOdDbEntity(extra);
  // The handle seed is the next handle the source would give out, so copied objects lie below it.
  // A copy that started counting lower could give a new line the handle of an existing object.
  EXPECT_GE(extraId.getHandle(), source->handseed());
}

// An erased object stays in its database and can be undone, yet the stream must not carry it. The
// second half feeds a stream that holds no drawing.
TEST_F(StreamTest, ErasedObjectsAreLeftOutAndGarbageIsRefused)
{
  OdDbObjectId lineId;
  OdDbDatabasePtr source = richDrawing(lineId);
  {
    // The block closes the line before the database is written.
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->erase();
  }
  OdDbDatabasePtr copy = roundTrip(source);
  // The null id shows that the line is absent from the copy, not present and marked as erased.
  EXPECT_TRUE(copy->getOdDbObjectId(lineId.getHandle()).isNull());

  OdDbMemoryFilerPtr junk = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  // A string and an integer are valid data for a filer, so the refusal has to come from the
  // drawing reader looking at what they say. It answers with a result code here and does not
  // throw.
  junk->wrString(L"not a drawing");
  junk->wrInt32(1);
  junk->seek(0);
  OdDbDatabasePtr empty = host().createDatabase(false);
  EXPECT_EQ(empty->dwgInFields(junk), eInvalidDrawing);
}

namespace
{
// Gives a value that differs from v and that the variable's setter can take. The result depends on
// v alone, because the test calls it twice: once to set a value and later, on the untouched copy,
// to work out what was set. A vector has its components rotated, so (0, 0, 1) becomes (0, 1, 0)
// and keeps its length.
template <class T>
T changed(const T& v)
{
  // A bool needs its own branch, since true + 1 converts back to true. Line weights and the
  // measurement value come before the general enum branch because adding one may give a number
  // their enumerations do not have, such as a weight of 51.
  if constexpr (std::is_same<T, bool>::value)
    return !v;
  else if constexpr (std::is_same<T, OdString>::value)
    return v + L"x";
  else if constexpr (std::is_same<T, OdGePoint2d>::value)
    return OdGePoint2d(v.x + 1.0, v.y + 2.0);
  else if constexpr (std::is_same<T, OdGePoint3d>::value)
    return OdGePoint3d(v.x + 1.0, v.y + 2.0, v.z + 3.0);
  else if constexpr (std::is_same<T, OdGeVector3d>::value)
    return OdGeVector3d(v.y, v.z, v.x);
  else if constexpr (std::is_same<T, OdDbDate>::value)
    return OdDbDate(v.julianDay() + 1, v.msecsPastMidnight());
  else if constexpr (std::is_same<T, OdDb::LineWeight>::value)
    return v == OdDb::kLnWt050 ? OdDb::kLnWt100 : OdDb::kLnWt050;
  else if constexpr (std::is_same<T, OdCmColor>::value) {
    // A colour that already equals the test colour is switched to ByBlock, so the result differs
    // in that case too.
    OdCmColor other;
    other.setRGB(10, 20, 30);
    return v == other ? OdCmColor(OdCmEntityColor::kByBlock) : other;
  } else if constexpr (std::is_same<T, OdDb::MeasurementValue>::value)
    return v == OdDb::kEnglish ? OdDb::kMetric : OdDb::kEnglish;
  else if constexpr (std::is_enum<T>::value)
    return static_cast<T>(static_cast<int>(v) + 1);
  else
    return static_cast<T>(v + 1);
}

// Dates are compared by their packed value, which takes day and time together; the other types use
// their own operator.
template <class T>
bool same(const T& a, const T& b)
{
  if constexpr (std::is_same<T, OdDbDate>::value)
    return a.packedValue() == b.packedValue();
  else
    return a == b;
}
} // namespace

// Every stored header value travels through the stream and comes back through undo.
TEST_F(StreamTest, EveryHeaderValueRoundTripsAndUndoes)
{
  OdDbDatabasePtr db = newDrawing();
  // The baseline has to be taken before the first change. Later it serves both for the values
  // expected after undo and, through changed, for those expected in the copy.
  OdDbDatabasePtr before = roundTrip(db);
  // The record is opened before the setters run, so the single undo() below takes all the changes
  // back.
  db->startUndoRecord();
  int rows = 0;
  auto change = [&](auto getter, auto setter) {
    using T = std::decay_t<decltype(((*db).*getter)())>;
    // Object ids are left out: there is no "next" id to set, and ids of two databases do not
    // compare equal even for the same handle.
    if constexpr (!std::is_same<T, OdDbObjectId>::value) {
      ((*db).*setter)(changed<T>(((*db).*getter)()));
      ++rows;
    }
  };
// The list is included twice with different meanings of the macro. Here a row becomes a call that
// changes the variable; below it becomes a call that checks it, with the name for the failure
// message.
#define ODDB_HEADER_VAR(name, type, imp, met, flags) \
  change(&OdDbDatabase::get##name, &OdDbDatabase::set##name);
#include "DbHeaderVars.def"
  // Guards against a list that is empty or mostly ids, with which the test would pass without
  // checking much.
  EXPECT_GT(rows, 100);

  // The copy is written before the undo, while db still holds the changed values.
  OdDbDatabasePtr copy = roundTrip(db);
  db->undo();
  // With a real of 1.0 in the baseline, the copy must show 2.0 and db must be back at 1.0.
  auto check = [&](const char* name, auto getter) {
    using T = std::decay_t<decltype(((*db).*getter)())>;
    if constexpr (!std::is_same<T, OdDbObjectId>::value) {
      EXPECT_TRUE(same<T>(((*copy).*getter)(), changed<T>(((*before).*getter)())))
        << name << " through the stream";
      EXPECT_TRUE(same<T>(((*db).*getter)(), ((*before).*getter)())) << name << " after undo";
    }
  };
#define ODDB_HEADER_VAR(name, type, imp, met, flags) check(#name, &OdDbDatabase::get##name);
#include "DbHeaderVars.def"
}

// An undo or copy record is bytes of the program's own stream, which a damaged record may fill
// with any value: a visibility other than 0 hides the entity, as in DXF, and never leaves a value
// the enumeration does not hold.
TEST_F(StreamTest, AnyVisibilityValueOfARecordReadsAsVisibleOrInvisible)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  // The unusual weight serves as a marker: it is stored right before the visibility, and 211 is
  // 0xd3.
  line->setLineWeight(OdDb::kLnWt211);
  line->setVisibility(OdDb::kInvisible);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
  line->dwgOutFields(filer);
  const OdUInt64 size = filer->stream()->length();
  std::string bytes(static_cast<std::size_t>(size), '\0');
  filer->stream()->seek(0, OdDb::kSeekFromStart);
  filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(size));
  // The line weight 211 then the visibility 1, both 16 bits, little-endian.
  const std::size_t at = bytes.find(std::string("\xd3\x00\x01\x00", 4));
  ASSERT_NE(at, std::string::npos);
  // 4 and -1 are outside the enumeration, 0 and 1 are its two values. The bytes written for -1 are
  // ff ff, for 4 they are 04 00.
  for (const OdInt16 stored : {OdInt16(4), OdInt16(-1), OdInt16(0), OdInt16(1)}) {
    std::string damaged = bytes;
    // The visibility starts two bytes after the weight, low byte first.
    damaged[at + 2] = static_cast<char>(stored & 0xff);
    damaged[at + 3] = static_cast<char>((stored >> 8) & 0xff);
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(damaged.data(), damaged.size());
    OdDbMemoryFilerPtr reader = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
    reader->setStream(stream);
    OdDbLinePtr copy = OdDbLine::createObject();
    // The odd value is absorbed: the read itself still has to succeed.
    ASSERT_EQ(copy->dwgInFields(reader), eOk);
    EXPECT_EQ(static_cast<int>(copy->visibility()), stored == 0 ? 0 : 1) << stored;
  }
}

// A count of a damaged record (dashes, vertices) larger than the record holds ends the read at
// the record's end with an error: no memory is asked for what the record does not hold.
TEST_F(StreamTest, ACountLargerThanTheRecordEndsTheReadWithAnError)
{
  OdDbDatabasePtr db = newDrawing();
  // Both objects are made to start their lists alike: a count of 2, then 1.25 as the first dash
  // length or the first x. One search pattern therefore fits both records.
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
  linetype->setNumDashes(2);
  linetype->setDashLengthAt(0, 1.25);
  linetype->setDashLengthAt(1, -0.5);
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->addVertexAt(0, OdGePoint2d(1.25, 0));
  pline->addVertexAt(1, OdGePoint2d(3, 4));
  // The written pointers are borrowed from the smart pointers above, which live until the test
  // ends. The fresh function makes an empty object of the same class to read into.
  struct Case
  {
    const char* what;
    OdDbObject* written;
    OdDbObjectPtr (*fresh)();
    OdInt32 stored; // the count as the record holds it
  };
  const Case cases[] = {
    {"linetype dashes", linetype.get(), [] { return OdDbObjectPtr(OdDbLinetypeTableRecord::createObject()); }, 2},
    {"polyline vertices", pline.get(), [] { return OdDbObjectPtr(OdDbPolyline::createObject()); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
    c.written->dwgOutFields(filer);
    std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
    filer->stream()->seek(0, OdDb::kSeekFromStart);
    filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    // The count, then the first value: 1.25 (as IEEE bits, little-endian).
    const double first = 1.25;
    // Twelve bytes are searched for: 02 00 00 00 and the eight of the double. The count alone
    // would be too common a run to tell where the list starts.
    const std::string count(reinterpret_cast<const char*>(&c.stored), 4);
    const std::string value(reinterpret_cast<const char*>(&first), 8);
    const std::size_t at = bytes.find(count + value);
    ASSERT_NE(at, std::string::npos);
    // The largest value would need an enormous list if it were believed, 3 is just one more than
    // was written, and -1 is no length at all.
    for (const OdInt32 damaged : {OdInt32(0x7fffffff), OdInt32(-1), OdInt32(3)}) {
      std::string copy = bytes;
      copy.replace(at, 4, reinterpret_cast<const char*>(&damaged), 4);
      OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(copy.data(), copy.size());
      OdDbMemoryFilerPtr reader = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
      reader->setStream(stream);
      // A read that throws may leave its object half filled, so the next count gets a new one.
      OdDbObjectPtr object = c.fresh();
      if (damaged < 0)
        EXPECT_NO_THROW(object->dwgInFields(reader)) << damaged; // no dashes, no vertices
      else
        EXPECT_THROW(object->dwgInFields(reader), OdError) << damaged;
    }
  }
}

// A text's alignment modes of a damaged record outside their lists read as the DXF reader takes
// them (0), never as values the enumerations do not hold.
TEST_F(StreamTest, TextModesOfADamagedRecordReadAsDxfTakesThem)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbTextPtr text = OdDbText::createObject();
  // Right is stored as 2 and top as 3. Two different values other than 0 also make the order of
  // the modes visible in the bytes.
  text->setHorizontalMode(OdDb::kTextRight);
  text->setVerticalMode(OdDb::kTextTop);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
  text->dwgOutFields(filer);
  std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
  filer->stream()->seek(0, OdDb::kSeekFromStart);
  filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  // The two modes (16 bits each), then the normal (0, 0, 1).
  const double normal[3] = {0, 0, 1};
  const std::string modes("\x02\x00\x03\x00", 4);
  // The four mode bytes are joined with the 24 of the normal, so that a chance match elsewhere in
  // the record is unlikely.
  const std::size_t at = bytes.find(modes + std::string(reinterpret_cast<const char*>(normal), sizeof(normal)));
  ASSERT_NE(at, std::string::npos);
  struct Case
  {
    OdInt16 horz, vert;
    int readHorz, readVert;
  };
  // The second row holds the highest value of each list, 5 and 3, which must survive; the third is
  // one above each and reads as 0, like the plainly wrong 20 and -3.
  for (const Case& c : {Case{20, -3, 0, 0}, Case{5, 3, 5, 3}, Case{6, 4, 0, 0}}) {
    std::string copy = bytes;
    // The horizontal mode takes the first two bytes and the vertical mode the next two; the rest
    // of the record stays as written.
    copy.replace(at, 2, reinterpret_cast<const char*>(&c.horz), 2);
    copy.replace(at + 2, 2, reinterpret_cast<const char*>(&c.vert), 2);
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(copy.data(), copy.size());
    OdDbMemoryFilerPtr reader = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
    reader->setStream(stream);
    OdDbTextPtr read = OdDbText::createObject();
    ASSERT_EQ(read->dwgInFields(reader), eOk);
    EXPECT_EQ(static_cast<int>(read->horizontalMode()), c.readHorz) << c.horz;
    EXPECT_EQ(static_cast<int>(read->verticalMode()), c.readVert) << c.vert;
  }
}
