/*
 * Saves drawings as binary DXF in memory and checks the bytes by their opening sentinel, by
 * reading them back beside the text form, and through ezdxf where it is installed. Both tests go
 * through writeBinary, which catches nothing, so an OdError from the writer reaches the test that
 * expects a refusal.
 */
#include <gtest/gtest.h>

#include "DbDxfIo.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfBinaryWriteTest : public DbTest
{};

std::string writeBinary(OdDbDatabase* db, OdDb::DwgVersion version)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxb, version);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  // Writing leaves the position at the end of the data, so the read has to start over from the
  // beginning.
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// The length is explicit because a plain C string would lose the closing null: 18 characters of
// text, CR, LF, 0x1A and the null make 22.
const std::string kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// Written as binary, each drawing reads back as its text form does, and ezdxf takes it as it is.
TEST_F(DxfBinaryWriteTest, BinaryReadsBackAsTheTextFormDoes)
{
  const char* fixtures[] = {"all_r2018.dxf", "all_r2000_binary.dxf", "all_r12.dxf", "classes_r2018.dxf",
                            "linefeeds_r2018_binary.dxf"};
  for (const char* name : fixtures) {
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
      SCOPED_TRACE(std::string(name) + (version == OdDb::kDHL_1015 ? " as 2000" : " as 2018"));
      OdDbDatabasePtr source = newDrawing();
      readDxf(source, fixture(name));
      const std::string binary = writeBinary(source, version);
      ASSERT_EQ(binary.compare(0, kSentinel.size(), kSentinel), 0);
      EXPECT_EQ(oddbSniffFileFormat(binary.data(), binary.size()), OdDbFileFormat::kDxfBinary);

      OdDbDatabasePtr fromText = newDrawing();
      readDxf(fromText, writeDxf(source, version));
      OdDbDatabasePtr fromBinary = newDrawing();
      readDxf(fromBinary, binary);
      EXPECT_EQ(describeModelSpace(fromBinary), describeModelSpace(fromText));
      // Catches a loss that both written forms share, which the comparison above would let pass.
      EXPECT_EQ(describeModelSpace(fromBinary), describeModelSpace(source));

      if (haveChecker()) {
        const std::vector<std::string> facts = checkWithEzdxf(binary);
        EXPECT_TRUE(contains(facts, "errors 0")) << (facts.empty() ? "" : facts.front());
        EXPECT_TRUE(contains(facts, "fixes 0"));
      }
    }
  }
}

TEST_F(DxfBinaryWriteTest, VersionsTheWriterCannotWriteAreRefused)
{
  OdDbDatabasePtr db = newDrawing();
  EXPECT_THROW(writeBinary(db, OdDb::kDHL_1009), OdError);
}
} // namespace
