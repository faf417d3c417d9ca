/*
 * Checks that a CVyResBufVariant keeps its value and type code when it is converted back to a C++
 * type, turned into a result buffer, or written to a filer and read again. One table of typed
 * cases feeds the first two tests; the next ones cover widened integers, mismatched kinds, null
 * values and broken streams. Streams follow a fixed order: write, seek to 0, then read in the same
 * sequence. The last test turns buffers into text and makes sure that real numbers can be read
 * back exactly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "cvyresbufvariant.h"
#include "cvyutils.h"

namespace
{
OdTimeStamp someMoment()
{
  OdTimeStamp t;
  // No part of the date or time is zero, so a part lost on the way would change the result.
  t.setDate(3, 14, 2024);
  t.setTime(15, 9, 26, 535);
  return t;
}

// The C++ type differs from case to case, so the comparison is hidden behind holdsValue and one
// loop can run them all.
struct TypedCase
{
  const char* name;
  CVyResBufVariant variant;
  // The type code expected from GetResBuf. Several C++ types share one, such as short, code page
  // and line weight with 5003, so the code alone does not tell the type.
  int code;
  // Whether a variant converts back to the value the case was made from.
  std::function<bool(const CVyResBufVariant&)> holdsValue;
};

std::vector<TypedCase> typedCases()
{
  // The moment and the id are captured by value in the lambdas below, because the cases outlive
  // this function.
  const OdTimeStamp moment = someMoment();
  const OdDbObjectId id = OdDbObjectId::fromUInt64(0x1F4);
  // The values sit near limits where a loss would show. For example, 4000000000 is above the
  // largest int yet shares the code 5010 with int, so it survives only if all 32 bits are kept,
  // and 0.1 + 0.2 is compared without any tolerance.
  return {
    {"short", CVyResBufVariant(short(-12345)), 5003,
     [](const CVyResBufVariant& v) { return short(v) == -12345; }},
    {"int", CVyResBufVariant(-2000000000), 5010,
     [](const CVyResBufVariant& v) { return int(v) == -2000000000; }},
    {"unsigned", CVyResBufVariant(4000000000u), 5010,
     [](const CVyResBufVariant& v) { return static_cast<unsigned int>(v) == 4000000000u; }},
    {"signed char", CVyResBufVariant(static_cast<signed char>(-100)), 280,
     [](const CVyResBufVariant& v) { return static_cast<signed char>(v) == -100; }},
    {"bool", CVyResBufVariant(true), 290, [](const CVyResBufVariant& v) { return bool(v); }},
    {"double", CVyResBufVariant(0.1 + 0.2), 5001,
     [](const CVyResBufVariant& v) { return double(v) == 0.1 + 0.2; }},
    {"string", CVyResBufVariant(OdString(L"Stra\u00dfe ;\"x\"")), 5005,
     [](const CVyResBufVariant& v) { return OdString(v) == OdString(L"Stra\u00dfe ;\"x\""); }},
    {"point2d", CVyResBufVariant(OdGePoint2d(1.5, -2.25)), 5002,
     [](const CVyResBufVariant& v) {
       const OdGePoint2d p = v;
       return p.x == 1.5 && p.y == -2.25;
     }},
    {"point3d", CVyResBufVariant(OdGePoint3d(1e10, -0.5, 3.0)), 5009,
     [](const CVyResBufVariant& v) {
       const OdGePoint3d p = v;
       return p.x == 1e10 && p.y == -0.5 && p.z == 3.0;
     }},
    {"vector3d", CVyResBufVariant(OdGeVector3d(0.0, 0.0, -1.0)), 5009,
     [](const CVyResBufVariant& v) {
       const OdGeVector3d d = v;
       return d.x == 0.0 && d.y == 0.0 && d.z == -1.0;
     }},
    {"object id", CVyResBufVariant(id), 5006,
     [id](const CVyResBufVariant& v) { return OdDbObjectId(v) == id; }},
    {"code page", CVyResBufVariant(CP_ANSI_1252), 5003,
     [](const CVyResBufVariant& v) { return OdCodePageId(v) == CP_ANSI_1252; }},
    {"line weight", CVyResBufVariant(OdDb::kLnWtByLwDefault), 5003,
     [](const CVyResBufVariant& v) { return OdDb::LineWeight(v) == OdDb::kLnWtByLwDefault; }},
    {"proxy image", CVyResBufVariant(OdDb::kProxyBoundingBox), 5003,
     [](const CVyResBufVariant& v) { return OdDb::ProxyImage(v) == OdDb::kProxyBoundingBox; }},
    {"time stamp", CVyResBufVariant(moment), 160,
     [moment](const CVyResBufVariant& v) { return OdTimeStamp(v) == moment; }},
  };
}
} // namespace

TEST(CVyResBufVariant, TypedToResBufAndBack)
{
  const std::vector<TypedCase> cases = typedCases();
  // This number has to be raised with each case added to the table.
  ASSERT_EQ(cases.size(), 15u);
  for (const TypedCase& c : cases) {
    // Checked before any buffer is involved, so a fault in the plain conversion is not blamed on
    // the round trip.
    EXPECT_TRUE(c.holdsValue(c.variant)) << c.name;
    OdResBufPtr rb = c.variant.GetResBuf();
    ASSERT_FALSE(rb.isNull()) << c.name;
    EXPECT_EQ(rb->restype(), c.code) << c.name;
    const CVyResBufVariant back(rb, nullptr);
    EXPECT_TRUE(c.holdsValue(back)) << c.name;
    // Each call hands out a buffer of its own.
    rb->setRestype(5000);
    // The type of rb was just changed to 5000. A new buffer with the old code shows that the
    // variant was not touched, and back holds its value because it does not share rb either.
    EXPECT_EQ(c.variant.GetResBuf()->restype(), c.code) << c.name;
    EXPECT_TRUE(c.holdsValue(back)) << c.name;
  }
}

TEST(CVyResBufVariant, StoredFormRestoresTheRecordedType)
{
  const std::vector<TypedCase> cases = typedCases();
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler);
  // All values in one stream, each followed by a marker, as undo records sit one after another.
  for (const TypedCase& c : cases) {
    c.variant.Write(filer.get());
    filer->wrInt32(0x5A5A5A5A);
  }
  filer->seek(0);
  for (const TypedCase& c : cases) {
    CVyResBufVariant read(0); // the reader starts from the integer 0
    read.Read(filer.get());
    EXPECT_TRUE(c.holdsValue(read)) << c.name;
    EXPECT_EQ(read.GetResBuf()->restype(), c.code) << c.name;
    // The marker comes out right only if Read took exactly what Write had put in. One byte too
    // many or too few would spoil it and every case after it.
    EXPECT_EQ(filer->rdInt32(), 0x5A5A5A5A) << c.name;
  }
}

TEST(CVyResBufVariant, WidenedUnsignedShortAndDates)
{
  const unsigned short big = 65535;
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  // 65535 does not fit a signed short, where it would turn into -1, so it is widened to int before
  // it is stored. It must then read back both as unsigned short and as int.
  CVyResBufVariant(static_cast<int>(big)).Write(filer.get());
  const OdDbDate date(someMoment());
  // The cast to the base type selects the time stamp form of the variant for a date.
  CVyResBufVariant(static_cast<const OdTimeStamp&>(date)).Write(filer.get());
  filer->seek(0);

  CVyResBufVariant v(0);
  v.Read(filer.get());
  EXPECT_EQ(static_cast<unsigned short>(v), big);
  EXPECT_EQ(int(v), 65535);
  // Reading into the same variant replaces the integer, including its type.
  v.Read(filer.get());
  const OdDbDate back = v;
  EXPECT_EQ(back, date);
}

TEST(CVyResBufVariant, ResBufsOfOtherKindsConvertOrThrow)
{
  OdResBufPtr text = OdResBuf::newRb(5005);
  text->setString(OdString(L"abc"));
  const CVyResBufVariant fromText(text, nullptr);
  // Text is not parsed as a number: asking for the wrong kind throws instead of giving 0. The cast
  // to void only discards the unused result.
  EXPECT_THROW((void)int(fromText), OdError);
  EXPECT_THROW((void)double(fromText), OdError);

  // Integers read as other integer kinds and as reals.
  OdResBufPtr number = OdResBuf::newRb(70);
  number->setInt16(12);
  const CVyResBufVariant fromNumber(number, nullptr);
  EXPECT_EQ(int(fromNumber), 12);
  // 12 fits a signed char, so this narrower read loses nothing.
  EXPECT_EQ(static_cast<signed char>(fromNumber), 12);
  EXPECT_TRUE(bool(fromNumber));
  EXPECT_DOUBLE_EQ(double(fromNumber), 12.0);
  EXPECT_THROW((void)OdString(fromNumber), OdError);
  number->setInt16(99); // the variant took a copy
  EXPECT_EQ(int(fromNumber), 12);

  const CVyResBufVariant fromNull(OdResBufPtr(), nullptr);
  EXPECT_TRUE(fromNull.GetResBuf().isNull());
  EXPECT_THROW((void)short(fromNull), OdError);
  EXPECT_THROW((void)OdString(fromNull), OdError);
  // A null variant is stored as "nothing" and reads back as such.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  fromNull.Write(filer.get());
  filer->seek(0);
  // Starting from 1 shows that Read really replaced the value, since the result below is 0.
  CVyResBufVariant v(1);
  v.Read(filer.get());
  // The value read back differs from the null variant that was written: it has a buffer, of type
  // 5000, and converts to 0, whereas fromNull has no buffer and throws.
  EXPECT_EQ(v.GetResBuf()->restype(), 5000);
  EXPECT_EQ(int(v), 0);

  EXPECT_THROW(v.Write(nullptr), OdError);
  EXPECT_THROW(v.Read(nullptr), OdError);
}

TEST(CVyResBufVariant, AFailedReadKeepsTheValue)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  // The stored form begins with a 16-bit type code. With nothing behind it, Read gets past the
  // code and fails when it fetches the real.
  filer->wrInt16(5001); // a real announced but missing
  filer->seek(0);
  CVyResBufVariant v(7);
  EXPECT_THROW(v.Read(filer.get()), OdError);
  // The old value survives only if Read fetches everything before it changes the variant.
  EXPECT_EQ(int(v), 7);
}

TEST(ConvertToString, TextFormsReadBackBySystemVariables)
{
  struct Row
  {
    const char* name;
    OdResBufPtr rb;
    // The expected return code: 5100 when a text was made and -5001 when the buffer has none to
    // give.
    int result;
    QString text;
  };
  auto rb = [](const CVyResBufVariant& v) { return v.GetResBuf(); };
  OdResBufPtr handle = OdResBuf::newRb(5);
  // A handle is written as upper-case hexadecimal without a prefix, so 0x2AF becomes 2AF.
  handle->setHandle(OdDbHandle(0x2AF));
  OdResBufPtr binary = OdResBuf::newRb(310);
  // The length 2 is passed explicitly, and each byte gives two upper-case hex digits: 01 and AB.
  binary->setBinaryChunk(CVyUtils::ConvertToBinaryData(QByteArray("\x01\xAB", 2)));
  OdResBufPtr list = OdResBuf::newRb(5016);
  // The type code announces a real but the buffer holds a string, so the conversion must fail
  // rather than trust the code.
  OdResBufPtr mismatched = OdResBuf::newRb(5001);
  mismatched->setString(OdString(L"not a number"));
  const Row rows[] = {
    {"true", rb(CVyResBufVariant(true)), 5100, QStringLiteral("1")},
    {"false", rb(CVyResBufVariant(false)), 5100, QStringLiteral("0")},
    {"short", rb(CVyResBufVariant(short(-7))), 5100, QStringLiteral("-7")},
    {"int8", rb(CVyResBufVariant(static_cast<signed char>(3))), 5100, QStringLiteral("3")},
    {"int", rb(CVyResBufVariant(123456)), 5100, QStringLiteral("123456")},
    {"real", rb(CVyResBufVariant(0.1)), 5100, QStringLiteral("0.1")},
    {"real integral", rb(CVyResBufVariant(2.0)), 5100, QStringLiteral("2")},
    {"real negative", rb(CVyResBufVariant(-1234.5)), 5100, QStringLiteral("-1234.5")},
    {"real tiny", rb(CVyResBufVariant(1e-20)), 5100, QStringLiteral("1e-20")},
    {"text", rb(CVyResBufVariant(OdString(L"Arial;x"))), 5100, QStringLiteral("Arial;x")},
    {"text accented", rb(CVyResBufVariant(OdString(L"Stra\u00dfe \u4e2d"))), 5100,
     QString::fromUtf8(u8"Stra\u00dfe \u4e2d")},
    {"text beyond the basic plane", rb(CVyResBufVariant(OdString(L"a\U0001F600"))), 5100,
     QString::fromUtf8(u8"a\U0001F600")},
    {"point2d", rb(CVyResBufVariant(OdGePoint2d(1.5, 2))), 5100, QStringLiteral("1.5,2")},
    {"point3d", rb(CVyResBufVariant(OdGePoint3d(0, -0.25, 10))), 5100, QStringLiteral("0,-0.25,10")},
    {"handle", handle, 5100, QStringLiteral("2AF")},
    {"binary", binary, 5100, QStringLiteral("01AB")},
    {"list begin", list, -5001, QString()},
    {"no value", OdResBuf::newRb(5005), -5001, QString()},
    {"value of another kind", mismatched, -5001, QString()},
    {"null", OdResBufPtr(), -5001, QString()},
  };
  for (const Row& row : rows) {
    // The output starts with old text, so the failing rows also prove that it is emptied and not
    // just left alone.
    QString text = QStringLiteral("stale");
    EXPECT_EQ(CVyUtils::ConvertToString(text, row.rb.get(), nullptr, 0), row.result) << row.name;
    EXPECT_EQ(text, row.text) << row.name;
    CVyString wide(L"stale");
    // The CVyString overload must agree with the QString one on every row, in both result and
    // text.
    EXPECT_EQ(CVyUtils::ConvertToString(wide, row.rb.get(), nullptr, 0), row.result) << row.name;
    EXPECT_EQ(wide.toQString(), row.text) << row.name;
  }

  // Reals come back exactly as the system-variable converters read them (QString::toDouble).
  for (double value : {0.1, 1.0 / 3.0, 2.5e-300, -123456789.123456789, 6.02214076e23}) {
    QString text;
    // The temporary buffer lives until the end of this expression, so the raw pointer stays valid
    // for the call.
    ASSERT_EQ(CVyUtils::ConvertToString(text, CVyResBufVariant(value).GetResBuf().get()), 5100);
    bool ok = false;
    // The comparison is exact on purpose. A value such as 1.0 / 3.0 comes back only if enough
    // digits are written, while the table above still wants 0.1 as plain "0.1".
    EXPECT_EQ(text.toDouble(&ok), value) << text.toStdString();
    EXPECT_TRUE(ok);
    // A comma separates the coordinates of a point, as in "1.5,2", so it must not appear as a
    // decimal sign.
    EXPECT_FALSE(text.contains(QLatin1Char(',')));
  }
}
