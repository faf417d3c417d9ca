// The preview image of a DXF file (its THUMBNAILIMAGE section) stays with the drawing: read, kept
// and written back byte for byte, in text and binary DXF; a preview that does not read is left
// out with a word and never costs the drawing.
#include <gtest/gtest.h>

#include "DbDxfIo.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfThumbnailTest : public DbTest
{};

std::vector<OdUInt8> samplePreview(std::size_t size)
{
  std::vector<OdUInt8> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<OdUInt8>((i * 131 + 7) % 256); // every byte value, zeros included
  return bytes;
}

std::string hexOf(const std::vector<OdUInt8>& bytes, std::size_t from, std::size_t count)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) {
    s += hex[bytes[i] >> 4];
    s += hex[bytes[i] & 15];
  }
  return s;
}

// A drawing file with the given THUMBNAILIMAGE groups put in before its EOF.
std::string withSection(const std::string& groups)
{
  std::string file = fixture("r2018.dxf");
  const std::size_t eof =
    file.rfind("\n  0\nEOF") != std::string::npos ? file.rfind("\n  0\nEOF") : file.rfind("\n0\nEOF");
  EXPECT_NE(eof, std::string::npos);
  return file.substr(0, eof + 1) + "0\nSECTION\n2\nTHUMBNAILIMAGE\n" + groups + "0\nENDSEC\n" +
         file.substr(eof + 1);
}

// Chunks of 100 bytes, not the writer's own size, so that the test sees bytes, not lines, kept.
std::string previewGroups(const std::vector<OdUInt8>& bytes, std::size_t count)
{
  std::string s = "90\n" + std::to_string(count) + "\n";
  for (std::size_t i = 0; i < bytes.size(); i += 100)
    s += "310\n" + hexOf(bytes, i, 100) + "\n";
  return s;
}

std::string writeBinary(OdDbDatabase* db, OdDb::DwgVersion version)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxb, version);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

TEST_F(DxfThumbnailTest, APreviewIsKeptByteForByteThroughTextAndBinarySaves)
{
  const std::vector<OdUInt8> preview = samplePreview(1234);
  OdDbDatabasePtr source = newDrawing();
  readDxf(source, withSection(previewGroups(preview, preview.size())));
  ASSERT_EQ(oddbDxfThumbnail(source), preview);
  EXPECT_TRUE(oddbDxfReadRepairs(source).empty());

  for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
    for (bool binary : {false, true}) {
      SCOPED_TRACE(std::string(binary ? "binary " : "text ") +
                   (version == OdDb::kDHL_1015 ? "2000" : "2018"));
      const std::string saved = binary ? writeBinary(source, version) : writeDxf(source, version);
      OdDbDatabasePtr back = newDrawing();
      readDxf(back, saved);
      EXPECT_EQ(oddbDxfThumbnail(back), preview);
      EXPECT_EQ(describeModelSpace(back), describeModelSpace(source));
      // Saved again, the file is the same: the preview does not drift from save to save.
      EXPECT_EQ(binary ? writeBinary(back, version) : writeDxf(back, version), saved);
    }
  }
}

TEST_F(DxfThumbnailTest, ADrawingWithoutAPreviewIsWrittenWithoutTheSection)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("r2018.dxf"));
  EXPECT_TRUE(oddbDxfThumbnail(db).empty());
  EXPECT_EQ(writeDxf(db, OdDb::kDHL_1032).find("THUMBNAILIMAGE"), std::string::npos);

  // One set in code is written; an empty one drops it again.
  oddbSetDxfThumbnail(db, samplePreview(10));
  OdDbDatabasePtr back = newDrawing();
  readDxf(back, writeDxf(db, OdDb::kDHL_1032));
  EXPECT_EQ(oddbDxfThumbnail(back), samplePreview(10));
  oddbSetDxfThumbnail(db, {});
  EXPECT_EQ(writeDxf(db, OdDb::kDHL_1032).find("THUMBNAILIMAGE"), std::string::npos);
}

TEST_F(DxfThumbnailTest, APreviewThatDoesNotReadIsLeftOutAndTheDrawingOpens)
{
  const std::vector<OdUInt8> preview = samplePreview(300);
  struct Case
  {
    const char* what;
    std::string groups;
  };
  const Case cases[] = {
    {"a count that is not the bytes'", previewGroups(preview, 299)},
    {"an odd number of digits", "90\n2\n310\nABC\n"},
    {"a digit that is not hexadecimal", "90\n2\n310\nABZZ\n"},
    {"a count that is no number", "90\nmany\n310\nABCD\n"},
    {"a foreign group", "90\n2\n310\nABCD\n8\nLAYER\n"},
    {"two runs of bytes", "90\n4\n310\nABCD\n90\n4\n310\nABCD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = newDrawing();
    ASSERT_NO_THROW(readDxf(db, withSection(c.groups)));
    EXPECT_TRUE(oddbDxfThumbnail(db).empty());
    const std::vector<OdString> repairs = oddbDxfReadRepairs(db);
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_NE(repairs.front().find(L"preview image"), -1) << repairs.front().toUtf8();
    EXPECT_FALSE(describeModelSpace(db).empty());
    EXPECT_EQ(writeDxf(db, OdDb::kDHL_1032).find("THUMBNAILIMAGE"), std::string::npos);
  }
}
} // namespace
