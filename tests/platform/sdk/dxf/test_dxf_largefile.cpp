// A drawing whose ENTITIES or BLOCKS section is many megabytes: the reader gives the pages of text
// it is done with back to the system as it reads, and reads them back from the file for a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDxfIo.h"
#include "DbLine.h"
#include "DbMText.h"
#include "OdStreamBuf.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfLargeFileTest : public DbTest
{
protected:
  // A 2018 file of many lines (about 12 MB), made once for the suite.
  static const std::string& largeFile()
  {
    static const std::string bytes = [] {
      OdDbDatabasePtr db = newDrawing();
      OdDbBlockTableRecordPtr ms =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
      for (int i = 0; i < 100000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, i * 0.5, 0));
        line->setEndPoint(OdGePoint3d(i + 1.25, -i, 0));
        ms->appendOdDbEntity(line);
      }
      return writeDxf(db, OdDb::kDHL_1032);
    }();
    return bytes;
  }

  // The bytes in a file of its own, read through a file stream as the program reads.
  struct TempFile
  {
    std::string path;
    explicit TempFile(const std::string& bytes)
    {
      char name[] = "/tmp/noru_dxf_large_XXXXXX";
      const int fd = mkstemp(name);
      path = name;
      if (fd >= 0) {
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
      }
    }
    ~TempFile() { unlink(path.c_str()); }
  };

  static void readFromFile(OdDbDatabase* db, const std::string& path, bool recover = false)
  {
    OdSmartPtr<OdRdFileBuf> file = OdRdFileBuf::createObject();
    file->open(OdString(path));
    if (recover)
      oddbRecoverDxf(db, file);
    else
      db->readFile(file);
  }

  // The line a message names for the value that starts at offset off: the reader counts lines
  // from the start of the file.
  static std::string lineOf(const std::string& bytes, std::size_t off)
  {
    return "line " + std::to_string(1 + std::count(bytes.begin(), bytes.begin() + off, '\n'));
  }

  // The file with an INSERT of a block it does not define standing last among its entities,
  // megabytes into the section; valueAt is the offset of the block name's value.
  static std::string withUndefinedInsert(std::size_t& valueAt)
  {
    std::string bytes = largeFile();
    const std::size_t section = bytes.find("ENTITIES\n");
    EXPECT_NE(section, std::string::npos);
    const std::size_t end = bytes.find("  0\nENDSEC\n", section);
    EXPECT_NE(end, std::string::npos);
    const std::string insert =
      "  0\nINSERT\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nNOSUCHBLOCK\n"
      " 10\n1.0\n 20\n2.0\n 30\n0.0\n";
    bytes.insert(end, insert);
    valueAt = end + insert.find("NOSUCHBLOCK");
    return bytes;
  }
};

TEST_F(DxfLargeFileTest, ReadsFromAFileAsFromMemory)
{
  const std::string& bytes = largeFile();
  ASSERT_GT(bytes.size(), std::size_t(10) << 20);
  TempFile file(bytes);
  OdDbDatabasePtr fromFile = newDrawing();
  readFromFile(fromFile, file.path);
  OdDbDatabasePtr fromMemory = newDrawing();
  readDxf(fromMemory, bytes);
  const std::vector<std::string> described = describeModelSpace(fromFile);
  ASSERT_EQ(described.size(), 100000u);
  EXPECT_EQ(described, describeModelSpace(fromMemory));
  EXPECT_EQ(described.back(), "LINE 99999,49999.5,0 100000,-99999,0 layer 0");
  // What was read writes the file it came from.
  EXPECT_EQ(writeDxf(fromFile, OdDb::kDHL_1032), writeDxf(fromMemory, OdDb::kDHL_1032));
}

// The fault is found once the whole section has been read, long after its text was given back:
// the message still names its line, read or recovered, from a file or from memory.
TEST_F(DxfLargeFileTest, AFaultFoundAfterTheSectionNamesItsLine)
{
  std::size_t valueAt = 0;
  const std::string bytes = withUndefinedInsert(valueAt);
  const std::string expected = "DXF " + lineOf(bytes, valueAt) +
                               ": the INSERT names the block \"NOSUCHBLOCK\", which the file does not define";
  TempFile file(bytes);
  for (bool viaFile : {true, false}) {
    SCOPED_TRACE(viaFile ? "file" : "memory");
    OdDbDatabasePtr db = newDrawing();
    try {
      if (viaFile)
        readFromFile(db, file.path);
      else
        readDxf(db, bytes);
      ADD_FAILURE() << "the file reads";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eBadDxfFile);
      EXPECT_EQ(e.description().toUtf8(), expected);
    }
    OdDbDatabasePtr recovered = newDrawing();
    readFromFile(recovered, file.path, true);
    const std::vector<OdString> repairs = oddbDxfReadRepairs(recovered);
    EXPECT_NE(std::find(repairs.begin(), repairs.end(), OdString(L"Skipped: ") + OdString(expected)),
              repairs.end());
    EXPECT_EQ(describeModelSpace(recovered).size(), 100000u);
  }
}
// A group keeps its value's length apart when it is 64 KiB or more: such values read whole, in a
// large file split on several threads and in a small one read on one.
TEST_F(DxfLargeFileTest, ValuesOf64KiBAndMoreReadWhole)
{
  const std::size_t lengths[] = {65534, 65535, 65536, 200000, 3};
  std::string entities;
  for (const std::size_t n : lengths)
    entities +=
      "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\n" +
      std::string(n, 'a') + "\n";
  OdDbDatabasePtr small = newDrawing();
  for (std::string bytes : {largeFile(), writeDxf(small, OdDb::kDHL_1032)}) {
    const std::size_t end = bytes.find("  0\nENDSEC\n", bytes.find("ENTITIES\n"));
    ASSERT_NE(end, std::string::npos);
    bytes.insert(end, entities);
    for (bool recover : {false, true}) {
      SCOPED_TRACE(std::to_string(bytes.size()) + (recover ? " bytes, recovered" : " bytes"));
      TempFile file(bytes);
      OdDbDatabasePtr db = newDrawing();
      readFromFile(db, file.path, recover);
      OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
      std::vector<std::size_t> read;
      for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
        if (OdDbMTextPtr text = OdDbMText::cast(it->entity()))
          read.push_back(static_cast<std::size_t>(text->contents().getLength()));
      EXPECT_EQ(read, std::vector<std::size_t>(std::begin(lengths), std::end(lengths)));
    }
  }
}
// A block of many megabytes (its section is given back whole once read) and the entities after
// it: an INSERT of an undefined block deep in each is found after both sections; the messages
// name their lines, and the block's lines read as from memory.
TEST_F(DxfLargeFileTest, FaultsInALargeBlockAndAfterItNameTheirLines)
{
  OdDbDatabasePtr source = newDrawing();
  {
    OdDbBlockTablePtr blocks =
      OdDbBlockTable::cast(source->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr big = OdDbBlockTableRecord::createObject();
    big->setName(L"BIG");
    const OdDbObjectId bigId = blocks->add(big);
    for (int i = 0; i < 60000; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, -i * 0.25, 0));
      line->setEndPoint(OdGePoint3d(i + 0.5, i, 0));
      big->appendOdDbEntity(line);
    }
    OdDbBlockTableRecordPtr ms =
      OdDbBlockTableRecord::cast(source->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < 60000; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, i, 0));
      line->setEndPoint(OdGePoint3d(-i, 2.5, 0));
      ms->appendOdDbEntity(line);
    }
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(bigId);
    ms->appendOdDbEntity(ref);
  }
  std::string bytes = writeDxf(source, OdDb::kDHL_1032);
  const std::string insert =
    "  0\nINSERT\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nNOSUCHBLOCK\n"
    " 10\n1.0\n 20\n2.0\n 30\n0.0\n";
  const std::size_t inBlock = bytes.find("  0\nENDBLK\n", bytes.find("\nBIG\n", bytes.find("BLOCKS\n")));
  ASSERT_NE(inBlock, std::string::npos);
  bytes.insert(inBlock, insert);
  const std::size_t inEntities = bytes.find("  0\nENDSEC\n", bytes.find("ENTITIES\n"));
  ASSERT_NE(inEntities, std::string::npos);
  bytes.insert(inEntities, insert);
  ASSERT_GT(inBlock, bytes.find("BLOCKS\n") + (std::size_t(4) << 20));
  const std::string problem = ": the INSERT names the block \"NOSUCHBLOCK\", which the file does not define";
  const std::string first = "DXF " + lineOf(bytes, inBlock + insert.find("NOSUCHBLOCK")) + problem;
  const std::string second = "DXF " + lineOf(bytes, inEntities + insert.find("NOSUCHBLOCK")) + problem;
  TempFile file(bytes);
  OdDbDatabasePtr db = newDrawing();
  try {
    readFromFile(db, file.path);
    ADD_FAILURE() << "the file reads";
  } catch (const OdError& e) {
    EXPECT_EQ(e.description().toUtf8(), first);
  }
  OdDbDatabasePtr recovered = newDrawing(), fromMemory = newDrawing();
  readFromFile(recovered, file.path, true);
  oddbRecoverDxf(fromMemory, OdFlatMemStream::createNew(bytes.data(), bytes.size()));
  const std::vector<OdString> repairs = oddbDxfReadRepairs(recovered);
  for (const std::string& expected : {first, second})
    EXPECT_NE(std::find(repairs.begin(), repairs.end(), OdString(L"Skipped: ") + OdString(expected)),
              repairs.end())
      << expected;
  EXPECT_EQ(repairs, oddbDxfReadRepairs(fromMemory));
  EXPECT_EQ(describeModelSpace(recovered), describeModelSpace(fromMemory));
  EXPECT_EQ(writeDxf(recovered, OdDb::kDHL_1032), writeDxf(fromMemory, OdDb::kDHL_1032));
}
} // namespace
