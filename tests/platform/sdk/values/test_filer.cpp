// The in-memory DWG filer: every type written, read back, and its byte layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "DbMemoryFiler.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"
#include "OdError.h"
#include "ResBuf.h"
#include "sdkvaluesfixture.h"

namespace sdkval
{
namespace
{
// Made-up addresses that serve only to tell two drawings apart. No object lives there, so a test
// must not reach through them.
OdDbDatabase* const kSourceDb = reinterpret_cast<OdDbDatabase*>(0x1000);
OdDbDatabase* const kTargetDb = reinterpret_cast<OdDbDatabase*>(0x2000);

// The reads must repeat the writes in the same order and with the same types, since one value read
// at the wrong width would shift everything after it.
TEST(OdDbMemoryFiler, EveryTypeRoundTrips)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, kSourceDb);
  EXPECT_EQ(filer->filerType(), OdDbFiler::kUndoFiler);
  EXPECT_EQ(filer->database(), kSourceDb);
  const OdBinaryData chunk{0, 255, 7};
  int local = 0;

  // The numbers lie close to the limits of their types. 65000 and 4000000000, for instance, do not
  // fit the signed type of the same width, so a wrong sign or a narrowing shows up.
  filer->wrBool(true);
  filer->wrInt8(-5);
  filer->wrUInt8(250);
  filer->wrInt16(-30000);
  filer->wrUInt16(65000);
  filer->wrInt32(-2000000000);
  filer->wrUInt32(4000000000u);
  filer->wrInt64(-9000000000000000000LL);
  filer->wrUInt64(18000000000000000000ULL);
  filer->wrDouble(-0.1);
  filer->wrDouble(std::numeric_limits<double>::infinity());
  // Covers a character beyond ASCII and one that needs a surrogate pair. The empty text after it
  // must still be written, or the reads would fall out of step.
  filer->wrString(OdString(L"Stra\u00dfe \U0001F600"));
  filer->wrString(OdString());
  filer->wrBytes("raw", 3);
  filer->wrBinaryChunk(chunk);
  filer->wrPoint2d(OdGePoint2d(1.5, -2.5));
  filer->wrPoint3d(OdGePoint3d(1, 2, 3));
  filer->wrVector2d(OdGeVector2d(0, 1));
  filer->wrVector3d(OdGeVector3d(0, 0, 1));
  filer->wrScale3d(OdGeScale3d(2, 3, 4));
  filer->wrAddress(&local);
  filer->wrDbHandle(OdDbHandle(0xABC));
  filer->wrSoftOwnershipId(OdDbObjectId(kSourceDb, OdDbHandle(0x10)));
  filer->wrHardOwnershipId(OdDbObjectId(kSourceDb, OdDbHandle(0x11)));
  // A null id must take its place in the data as well and come back null.
  filer->wrSoftPointerId(OdDbObjectId());
  filer->wrHardPointerId(OdDbObjectId(kSourceDb, OdDbHandle(0x13)));
  filer->wrClassName(OdString(L"AcDbSomething"));
  // Remembered so that the read pass can be shown to consume exactly what was written.
  const OdUInt64 end = filer->tell();

  // Writing and reading share one position, so it has to go back to the start first.
  filer->seek(0);
  EXPECT_TRUE(filer->rdBool());
  EXPECT_EQ(filer->rdInt8(), -5);
  EXPECT_EQ(filer->rdUInt8(), 250);
  EXPECT_EQ(filer->rdInt16(), -30000);
  EXPECT_EQ(filer->rdUInt16(), 65000);
  EXPECT_EQ(filer->rdInt32(), -2000000000);
  EXPECT_EQ(filer->rdUInt32(), 4000000000u);
  EXPECT_EQ(filer->rdInt64(), -9000000000000000000LL);
  EXPECT_EQ(filer->rdUInt64(), 18000000000000000000ULL);
  EXPECT_EQ(filer->rdDouble(), -0.1);
  // The infinity is tested by its kind rather than by its value.
  EXPECT_TRUE(std::isinf(filer->rdDouble()));
  EXPECT_EQ(filer->rdString(), OdString(L"Stra\u00dfe \U0001F600"));
  EXPECT_EQ(filer->rdString(), OdString());
  char raw[3];
  filer->rdBytes(raw, 3);
  EXPECT_EQ(std::string(raw, 3), "raw");
  OdBinaryData readChunk;
  filer->rdBinaryChunk(readChunk);
  EXPECT_EQ(readChunk, chunk);
  EXPECT_EQ(filer->rdPoint2d(), OdGePoint2d(1.5, -2.5));
  EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(filer->rdVector2d(), OdGeVector2d(0, 1));
  EXPECT_EQ(filer->rdVector3d(), OdGeVector3d(0, 0, 1));
  const OdGeScale3d scale = filer->rdScale3d();
  EXPECT_EQ(scale.sx, 2);
  EXPECT_EQ(scale.sy, 3);
  EXPECT_EQ(scale.sz, 4);
  EXPECT_EQ(filer->rdAddress(), &local);
  EXPECT_EQ(filer->rdDbHandle(), OdDbHandle(0xABC));
  EXPECT_EQ(filer->rdSoftOwnershipId(), OdDbObjectId(kSourceDb, OdDbHandle(0x10)));
  EXPECT_EQ(filer->rdHardOwnershipId(), OdDbObjectId(kSourceDb, OdDbHandle(0x11)));
  EXPECT_TRUE(filer->rdSoftPointerId().isNull());
  EXPECT_EQ(filer->rdHardPointerId().getHandle(), OdDbHandle(0x13));
  EXPECT_EQ(filer->rdClassName(), OdString(L"AcDbSomething"));
  EXPECT_EQ(filer->tell(), end);
  // At the end even a single byte more is refused with eEndOfFile.
  EXPECT_EQ(errorOf([&] { filer->rdInt8(); }), eEndOfFile);
}

TEST(OdDbMemoryFiler, LittleEndianLayout)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  filer->wrInt32(0x01020304);
  filer->wrString(OdString(L"A\u00e9"));
  filer->wrDouble(1.0);
  OdStreamBuf* s = filer->stream();
  // The position stands behind the last write, so getBytes would find nothing without the rewind.
  s->rewind();
  std::vector<OdUInt8> b(static_cast<std::size_t>(s->length()));
  s->getBytes(b.data(), static_cast<OdUInt32>(b.size()));
  // 20 bytes in all: 4 for the integer, 4 for the count and 4 for two UTF-16 units, then 8 for the
  // double. 1.0 is 0x3FF0000000000000, so its bytes F0 and 3F come last.
  const std::vector<OdUInt8> expected{4, 3, 2, 1,                  // Int32
                                      2, 0, 0, 0, 'A', 0, 0xE9, 0, // count of UTF-16 units, units
                                      0, 0, 0, 0, 0,   0, 0xF0, 0x3F};
  EXPECT_EQ(b, expected);
}

// Short texts below the surrogates, long texts and texts beyond the basic plane are written in
// the same layout: a count of UTF-16 units, then the units.
TEST(OdDbMemoryFiler, TextLayout)
{
  const std::wstring longText(200, L'x');
  // The rows pair a text with the UTF-16 units expected for it. "a" with U+1F600 gives three
  // units, because the second character splits into D83D and DE00.
  const struct
  {
    std::wstring text;
    std::vector<char16_t> units;
  } rows[] = {
    {L"\u4e2d\uffff", {0x4e2d, 0xffff}},
    {L"a\U0001F600", {u'a', 0xD83D, 0xDE00}},
    {longText, std::vector<char16_t>(200, u'x')},
    {longText + L"\u00e9",
     [] {
       // 200 plain letters and one accented one, so the character that differs comes at the very
       // end of a long text.
       std::vector<char16_t> u(200, u'x');
       u.push_back(0xE9);
       return u;
     }()},
  };
  for (const auto& row : rows) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
    filer->wrString(OdString(row.text.c_str()));
    OdStreamBuf* s = filer->stream();
    s->rewind();
    std::vector<OdUInt8> b(static_cast<std::size_t>(s->length()));
    s->getBytes(b.data(), static_cast<OdUInt32>(b.size()));
    const auto n = static_cast<OdUInt32>(row.units.size());
    // Two bytes are enough for these counts, and the upper two stay zero. 201 units give C9 00 00
    // 00.
    std::vector<OdUInt8> expected{static_cast<OdUInt8>(n & 0xFF), static_cast<OdUInt8>(n >> 8), 0, 0};
    for (char16_t u : row.units) {
      expected.push_back(static_cast<OdUInt8>(u & 0xFF));
      expected.push_back(static_cast<OdUInt8>(u >> 8));
    }
    EXPECT_EQ(b, expected) << row.text.size();
    // The raw bytes were read through the same stream, so the filer is set back before reading the
    // text itself.
    filer->seek(0);
    EXPECT_EQ(filer->rdString(), OdString(row.text.c_str()));
  }
}

TEST(OdDbMemoryFiler, DamagedDataFailsWithoutGiantAllocations)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  filer->wrUInt32(0xFFFFFFF0u); // a text count far beyond the data
  // Only these two bytes follow, so the count cannot be met.
  filer->wrUInt16(0x41);
  filer->seek(0);
  EXPECT_EQ(errorOf([&] { filer->rdString(); }), eEndOfFile);
  // A failed read goes back to the position before the count and does not stay behind it.
  EXPECT_EQ(filer->tell(), 0u); // the reader may skip the damaged record from where it was
  OdBinaryData chunk;
  // Because of that, this call meets the same four bytes again, now taken as the length of a
  // chunk.
  EXPECT_EQ(errorOf([&] { filer->rdBinaryChunk(chunk); }), eEndOfFile);
  // The data is 6 bytes long, so 7 lies beyond its end.
  EXPECT_EQ(errorOf([&] { filer->seek(7); }), eEndOfFile);
}

// A filer that carries ids into another drawing, the hook clone filers use.
class MappingFiler : public OdDbMemoryFiler
{
public:
  // Reading an id passes its stored handle through here. A handle in the map comes back as its
  // counterpart in the target drawing, and one that is missing gives a null id, not an id of the
  // source.
  OdDbObjectId handleToId(const OdDbHandle& handle) const override
  {
    auto it = map.find(handle.value());
    return it == map.end() ? OdDbObjectId() : OdDbObjectId(kTargetDb, OdDbHandle(it->second));
  }
  std::map<OdUInt64, OdUInt64> map;
};

TEST(OdDbMemoryFiler, IdsGoThroughTheMappingHook)
{
  OdSmartPtr<MappingFiler> filer = OdRxObjectImpl<MappingFiler>::createObject();
  // Only 0x20 is mapped. 0x21 is left out on purpose and stands for an object that was not carried
  // over.
  filer->map[0x20] = 0x99;
  filer->wrHardOwnershipId(OdDbObjectId(kSourceDb, OdDbHandle(0x20)));
  filer->wrSoftPointerId(OdDbObjectId(kSourceDb, OdDbHandle(0x21)));
  filer->seek(0);
  EXPECT_EQ(filer->rdHardOwnershipId(), OdDbObjectId(kTargetDb, OdDbHandle(0x99)));
  EXPECT_TRUE(filer->rdSoftPointerId().isNull()); // not cloned: no id in the target
}

TEST(OdDbMemoryFiler, FilesThroughAGivenStreamAndResets)
{
  // A record of 4 leading bytes and 8 for the value.
  std::vector<OdUInt8> record(4 + 8, 0);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  // The stream starts at offset 4, so the value fills bytes 4 to 11. The smart pointer returned by
  // createNew ends with this statement, which means the filer must keep a reference of its own.
  filer->setStream(OdFlatMemStream::createNew(record.data(), record.size(), 4).get());
  filer->wrInt64(0x1122334455667788LL);
  // The lowest byte comes first: 0x88 at position 4 and 0x11 at 11.
  EXPECT_EQ(record[4], 0x88);
  EXPECT_EQ(record[11], 0x11);
  filer->setStream(nullptr); // back to a memory stream of its own
  filer->wrInt8(1);
  // Empties the stream that the byte was just written to, so its length returns to 0.
  filer->reset();
  EXPECT_EQ(filer->stream()->length(), 0u);
}

using OdDbMemoryFilerRegistered = SdkStarted;

// Turning a stored name back into a class needs the class registry, so this test runs with the SDK
// started.
TEST_F(OdDbMemoryFilerRegistered, ClassTagsNameRegisteredClasses)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  ASSERT_FALSE(filer.isNull());
  filer->wrClassTag(OdResBuf::desc());
  // Written as a plain name but read back below as a class tag. That works because both have the
  // same layout.
  filer->wrClassName(OdString(L"NoSuchClass"));
  filer->wrClassTag(nullptr);
  filer->seek(0);
  EXPECT_EQ(filer->rdClassTag(), OdResBuf::desc());
  EXPECT_EQ(filer->rdClassTag(), nullptr); // unknown: the reader can skip what follows
  EXPECT_EQ(filer->rdClassTag(), nullptr);
  // The unknown and the null tag were consumed completely too, so whatever followed them could
  // still be read.
  EXPECT_EQ(filer->tell(), filer->stream()->length());
  EXPECT_TRUE(filer->isKindOf(OdDbDwgFiler::desc()));
}
} // namespace
} // namespace sdkval
