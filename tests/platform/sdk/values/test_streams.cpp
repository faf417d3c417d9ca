// Memory, flat and file streams.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <numeric>
#include <random>
#include <vector>

#include "MemoryStream.h"
#include "OdError.h"
#include "OdStreamBuf.h"
#include "sdkvaluesfixture.h"

namespace sdkval
{
namespace
{
// The value at index i is i * 7 + 3 modulo 256, so the run starts 3, 10, 17 and wraps at index 37,
// where 262 becomes 6. As 7 is odd, 256 neighbouring bytes are all different, and data read back
// from an offset that is wrong by less than 256 does not compare equal.
std::vector<OdUInt8> bytes(std::size_t n)
{
  std::vector<OdUInt8> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = static_cast<OdUInt8>(i * 7 + 3);
  return v;
}

TEST(OdMemoryStream, WritesAndReadsAcrossPageBoundaries)
{
  OdMemoryStreamPtr s = OdMemoryStream::createNew();
  // The offsets below are chosen around this default page size; a different default would move the
  // page boundaries away from them.
  EXPECT_EQ(s->pageDataSize(), 2048u);
  const auto data = bytes(5000);
  s->putBytes(data.data(), 2047);
  s->putByte(data[2047]); // fills the first page exactly
  s->putBytes(data.data() + 2048, 5000 - 2048);
  EXPECT_EQ(s->length(), 5000u);
  // Being at the end needs no failed read first: the position simply equals the length after the
  // last write.
  EXPECT_TRUE(s->isEof());

  // Bytes 2040 to 2059 are read: eight from the first page and twelve from the second.
  s->seek(2040, OdDb::kSeekFromStart);
  std::vector<OdUInt8> back(20);
  s->getBytes(back.data(), 20); // spans the boundary at 2048
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin() + 2040));
  EXPECT_EQ(s->tell(), 2060u);
  // Offsets from the end are negative to go back, so -1 gives position 4999, the last byte.
  s->seek(-1, OdDb::kSeekFromEnd);
  EXPECT_EQ(s->getByte(), data[4999]);

  // Overwriting in the middle keeps the length.
  s->seek(4096, OdDb::kSeekFromStart);
  // Position 4096 is 2 * 2048, the first byte of the third page, so the overwrite also tests that
  // a position on a boundary belongs to the page after it.
  s->putByte(0xEE);
  EXPECT_EQ(s->length(), 5000u);
  // The write moved the position to 4097; one step back returns to the byte just written.
  s->seek(-1, OdDb::kSeekFromCurrent);
  EXPECT_EQ(s->getByte(), 0xEE);

  s->seek(100, OdDb::kSeekFromStart);
  // The cut is made at the current position, so the seek to 100 decides the new length.
  s->truncate();
  EXPECT_EQ(s->length(), 100u);
}

TEST(OdMemoryStream, EndOfDataIsAnError)
{
  // The page has room for 16 bytes but only 10 are written, so the errors below must come from the
  // length and not from the page's capacity.
  OdMemoryStreamPtr s = OdMemoryStream::createNew(16);
  const auto data = bytes(10);
  s->putBytes(data.data(), 10);
  s->rewind();
  std::vector<OdUInt8> buf(11);
  EXPECT_EQ(errorOf([&] { s->getBytes(buf.data(), 11); }), eEndOfFile);
  EXPECT_EQ(s->tell(), 0u); // a refused read reads nothing
  // Position 10, just after the last byte, can be reached, as the seek to the end below shows; 11
  // is the first one refused.
  EXPECT_EQ(errorOf([&] { s->seek(11, OdDb::kSeekFromStart); }), eEndOfFile);
  EXPECT_EQ(errorOf([&] { s->seek(-1, OdDb::kSeekFromStart); }), eEndOfFile);
  s->seek(0, OdDb::kSeekFromEnd);
  EXPECT_EQ(errorOf([&] { s->getByte(); }), eEndOfFile);
  // The stream already holds ten bytes laid out on 16-byte pages when the new page size is
  // refused.
  EXPECT_EQ(errorOf([&] { s->setPageDataSize(64); }), eNotApplicable);
}

// Small writes, seeks back, truncations and reservations in a seeded mix, for page sizes that
// do and do not divide the writes: the bytes and the length always match a plain buffer's.
TEST(OdMemoryStream, MixedWritesMatchAPlainBuffer)
{
  for (const OdUInt32 pageSize : {1u, 7u, 16u, 2048u}) {
    // Seeding with the page size gives the same steps on each run, so the page size and step in a
    // failure message are enough to repeat it.
    std::mt19937 random(pageSize);
    OdMemoryStreamPtr s = OdMemoryStream::createNew(pageSize);
    std::vector<OdUInt8> expected;
    std::size_t pos = 0;
    for (int step = 0; step < 3000; ++step) {
      // Picks 0 to 5 write, 6 and 7 seek, and 8 truncates one time in eight; the rest of the 8s
      // and the 9s reserve.
      const unsigned pick = random() % 10;
      if (pick < 6) {
        // Pick 0 writes 1 to 40 bytes and the others 1 to 9, so with pages of 7 or 16 bytes some
        // writes stay within a page and some span several.
        const auto data = bytes(1 + random() % (pick == 0 ? 40 : 9));
        s->putBytes(data.data(), static_cast<OdUInt32>(data.size()));
        // A write inside the buffer must not shorten it. With length 10 and position 8, five bytes
        // give length 13; with position 2 the length stays 10.
        if (expected.size() < pos + data.size())
          expected.resize(pos + data.size());
        std::copy(data.begin(), data.end(), expected.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += data.size();
      } else if (pick < 8) {
        // The modulus is size + 1 because the end itself is a valid position, from which the next
        // write appends.
        pos = expected.empty() ? 0 : random() % (expected.size() + 1);
        s->seek(static_cast<OdInt64>(pos), OdDb::kSeekFromStart);
      } else if (pick == 8 && random() % 8 == 0) {
        // Both sides now end at pos, which stays valid as the end of the data.
        s->truncate();
        expected.resize(pos);
      } else {
        // Reserving asks for up to 63 bytes more than the length; the checks below require that
        // neither length nor position moves.
        s->reserve(expected.size() + random() % 64);
      }
      // These stop the test at the first difference, since each later step builds on the state
      // left by this one.
      ASSERT_EQ(s->length(), expected.size()) << "page size " << pageSize << ", step " << step;
      ASSERT_EQ(s->tell(), pos);
    }
    std::vector<OdUInt8> back(expected.size());
    s->rewind();
    // An empty vector may give a null pointer from data(), so nothing is read then.
    if (!back.empty())
      s->getBytes(back.data(), static_cast<OdUInt32>(back.size()));
    EXPECT_EQ(back, expected) << "page size " << pageSize;
  }
}

TEST(OdFlatMemStream, OverBytesFromAnOffset)
{
  std::vector<OdUInt8> record(12, 0);
  // The third argument is the starting position. Positions still count from the buffer's
  // beginning, so tell() gives 4 and eight bytes fill indices 4 to 11.
  OdFlatMemStreamPtr s = OdFlatMemStream::createNew(record.data(), record.size(), 4);
  EXPECT_EQ(s->tell(), 4u);
  const OdUInt8 payload[] = {9, 8, 7, 6, 5, 4, 3, 2};
  s->putBytes(payload, 8);
  EXPECT_EQ(record[4], 9);
  EXPECT_EQ(record[11], 2);
  // The position is 12, equal to the length. Unlike a memory stream, this one works in the
  // caller's buffer and does not grow.
  EXPECT_EQ(errorOf([&] { s->putByte(1); }), eEndOfFile); // fixed size
  EXPECT_EQ(s->length(), 12u);

  const OdUInt8 constant[] = {1, 2, 3};
  // A stream made over constant memory is read-only, and a write to it fails with its own error
  // before the question of room arises.
  OdFlatMemStreamPtr ro = OdFlatMemStream::createNew(static_cast<const void*>(constant), 3);
  EXPECT_TRUE(ro->isReadOnly());
  EXPECT_EQ(ro->getByte(), 1);
  EXPECT_EQ(errorOf([&] { ro->putByte(0); }), eNotOpenForWrite);
  // A starting position of 4 lies past the three bytes, so creation itself fails, with the code a
  // seek past the end gives.
  EXPECT_EQ(errorOf([&] { OdFlatMemStream::createNew(constant, 3, 4); }), eEndOfFile);
}

TEST(OdStreamBuf, CopyDataToAnotherStream)
{
  OdMemoryStreamPtr source = OdMemoryStream::createNew();
  const auto data = bytes(300000);
  source->putBytes(data.data(), static_cast<OdUInt32>(data.size()));

  // As an undo controller stores a record: the range from a position into a buffer at offset 4.
  std::vector<OdUInt8> record(4 + 200000, 0);
  OdFlatMemStreamPtr target = OdFlatMemStream::createNew(record.data(), record.size(), 4);
  // The end of the range is exclusive: 250000 - 50000 is 200000 bytes, exactly the room left in
  // the record after offset 4.
  source->copyDataTo(target.get(), 50000, 250000);
  EXPECT_TRUE(std::equal(record.begin() + 4, record.end(), data.begin() + 50000));
  // Copying moves the source's own position to the end of the range, which a caller who goes on
  // reading has to allow for.
  EXPECT_EQ(source->tell(), 250000u);
  EXPECT_EQ(errorOf([&] { source->copyDataTo(target.get(), 10, 5); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { source->copyDataTo(target.get(), 0, 300001); }), eEndOfFile);

  OdMemoryStreamPtr whole = OdMemoryStream::createNew();
  // Without a range the whole source is copied, although nothing rewinds it after the ranged copy.
  source->copyDataTo(whole.get());
  EXPECT_EQ(whole->length(), source->length());
}

// GoogleTest makes a new fixture object for each test, so each test gets its own temporary folder
// and files of the same name cannot meet. The folder is removed with the object.
class FileBuffers : public SdkStarted
{
protected:
  OdString path(const char* name) const
  {
    // The path goes through UTF-8 in both directions, so a name with non-ASCII letters arrives
    // unchanged.
    return OdString(QDir(m_dir.path()).filePath(QString::fromUtf8(name)).toUtf8().constData());
  }
  QTemporaryDir m_dir;
};

TEST_F(FileBuffers, WriteThenReadBack)
{
  // The two escaped bytes are a-umlaut in UTF-8, so the test also covers file names outside ASCII.
  const OdString file = path("zeichnung-\xc3\xa4.dxf");
  const auto data = bytes(10000);
  {
    OdWrFileBufPtr out = OdWrFileBuf::createObject();
    out->open(file);
    out->putBytes(data.data(), 9999);
    out->putByte(data[9999]);
    // The length is asked before the close, so it has to count bytes that may not have reached the
    // disk yet.
    EXPECT_EQ(out->length(), 10000u);
    out->close();
  }
  OdRdFileBufPtr in = OdRdFileBuf::createObject();
  in->open(file);
  EXPECT_EQ(in->fileName(), file);
  EXPECT_EQ(in->length(), 10000u);
  in->seek(9990, OdDb::kSeekFromStart);
  std::vector<OdUInt8> tail(10);
  in->getBytes(tail.data(), 10);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), data.begin() + 9990));
  // The end is reported as soon as the last byte has been read; the read after it is the one that
  // fails.
  EXPECT_TRUE(in->isEof());
  EXPECT_EQ(errorOf([&] { in->getByte(); }), eEndOfFile);
  EXPECT_EQ(errorOf([&] { in->putByte(1); }), eNotOpenForWrite);
}

TEST_F(FileBuffers, OpenErrorsAndDispositions)
{
  OdRdFileBufPtr in = OdRdFileBuf::createObject();
  // An empty name has its own code; a missing file and a missing folder share one.
  EXPECT_EQ(errorOf([&] { in->open(OdString()); }), eNoFileName);
  EXPECT_EQ(errorOf([&] { in->open(path("missing.dxf")); }), eCantOpenFile);
  EXPECT_EQ(errorOf([&] { in->open(path("no-folder/x.dxf")); }), eCantOpenFile);

  const OdString file = path("keep.bin");
  {
    // The file is made with plain Qt calls, so the starting content does not depend on the class
    // under test.
    QFile f(QString::fromUtf8(file.toUtf8().c_str()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
  }
  OdWrFileBufPtr out = OdWrFileBuf::createObject();
  // kCreateNew refuses a file that exists, and kOpenExisting below refuses to create one that does
  // not.
  EXPECT_EQ(errorOf([&] { out->open(file, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateNew); }),
            eCantOpenFile);
  EXPECT_EQ(
    errorOf([&] { out->open(path("absent.bin"), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting); }),
    eCantOpenFile);

  // Open existing for reading and writing: the content stays and can be read back.
  out->open(file, Oda::kShareDenyNo, Oda::kFileRead | Oda::kFileWrite, Oda::kOpenExisting);
  EXPECT_EQ(out->length(), 3u);
  // The content goes from "abc" to "abcd", then the truncation at position 2 leaves "ab", which
  // the size on disk confirms after the close.
  out->seek(0, OdDb::kSeekFromEnd);
  out->putByte('d');
  out->rewind();
  EXPECT_EQ(out->getByte(), 'a');
  out->seek(2, OdDb::kSeekFromStart);
  out->truncate();
  out->close();
  EXPECT_EQ(QFile(QString::fromUtf8(file.toUtf8().c_str())).size(), 2);

  // The same object can be opened again after its close. This disposition empties the file, so the
  // two bytes are gone.
  out->open(file, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
  EXPECT_EQ(out->length(), 0u);
  // Only kFileWrite was asked for, and that does not include reading.
  EXPECT_EQ(errorOf([&] { out->getByte(); }), eNotOpenForRead);
}

TEST_F(FileBuffers, ShareModesAmongOwnOpens)
{
  const OdString file = path("shared.dxf");
  OdWrFileBufPtr writer = OdWrFileBuf::createObject();
  writer->open(file, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
  writer->putByte('x');

  OdRdFileBufPtr reader = OdRdFileBuf::createObject();
  // Denying write while someone writes fails; denying nothing works.
  EXPECT_EQ(errorOf([&] { reader->open(file, Oda::kShareDenyWrite); }), eCantOpenFile);
  reader->open(file, Oda::kShareDenyNo);
  reader->close();
  writer->close();

  // The same request that failed above succeeds now that the writer is closed.
  reader->open(file, Oda::kShareDenyWrite);
  OdWrFileBufPtr second = OdWrFileBuf::createObject();
  // A refused writer does not truncate the file it was refused.
  EXPECT_EQ(errorOf([&] { second->open(file, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways); }),
            eCantOpenFile);
  // The one byte written at the start is still there, seen through the reader that was open all
  // along.
  EXPECT_EQ(reader->length(), 1u);
  OdRdFileBufPtr another = OdRdFileBuf::createObject();
  another->open(file, Oda::kShareDenyWrite); // readers share
  reader.release();
  another.release(); // released buffers give their share up
  // Both readers have to be gone for this: one left with kShareDenyWrite would make the open fail
  // as it did above.
  second->open(file, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
  EXPECT_EQ(second->getShareMode(), static_cast<OdUInt32>(Oda::kShareDenyNo));
}

TEST_F(SdkStarted, EndOfFileDescribedThroughTheServices)
{
  OdMemoryStreamPtr s = OdMemoryStream::createNew();
  try {
    s->getByte();
    // FAIL returns from the test instead of throwing, so the handler below is not entered for it.
    FAIL() << "no error reading an empty stream";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
    EXPECT_EQ(e.description(), OdString(L"Unexpected end of file"));
  }
}
} // namespace
} // namespace sdkval
