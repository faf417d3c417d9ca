// Drawings of the program's own class as the host services read and make them: the file data a
// read hands over (kind, version, read-only flag, lock), the undo store every drawing gets, and
// the undo recording of the active drawing kept across a truncation report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "MemoryStream.h"
#include "cvyfiledata.h"
#include "cvyundocontrollerimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::documents
{
namespace
{
// Gives a test a real file on disk with the smallest content it needs, the one group pair 0/EOF.
// The QFile goes out of scope on return, which flushes and closes it before the path is read.
QString writeDrawing(const QTemporaryDir& folder, const QString& name)
{
  const QString path = folder.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("0\nEOF\n");
  return path;
}

// Hands the store one record of exactly `size` bytes. Writing leaves the stream at its end, so it
// is rewound for the reader to start at byte 0.
void push(CVyUndoControllerImpl& store, OdUInt32 size)
{
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  std::vector<OdUInt8> bytes(size, 1);
  stream->putBytes(bytes.data(), size);
  stream->rewind();
  store.pushData(stream, size, 0);
}
} // namespace

using OpenThroughHostTest = DrawingTest;

TEST_F(OpenThroughHostTest, AReadDrawingKeepsItsFileDataAndLocksAWritableFile)
{
  QTemporaryDir folder;
  // The extension is in capitals, yet kDXF is expected below.
  const QString path = writeDrawing(folder, QStringLiteral("site.DXF"));
  OdDbDatabasePtr read = host->readFile(CVyString(path).toOdString());
  ASSERT_FALSE(read.isNull());
  auto* drawing = dynamic_cast<CVyDatabaseImpl*>(read.get());
  ASSERT_NE(drawing, nullptr);
  CVyFileData* data = drawing->GetFileData();
  EXPECT_EQ(data->GetFileName().toQString(), path);
  EXPECT_EQ(data->GetFileType(), CVyFileData::kDXF);
  // The file has no header section naming a version, so the expected value is taken from the
  // database itself.
  EXPECT_EQ(data->GetDwgVersion(), read->originalFileVersion());
  EXPECT_FALSE(data->IsReadOnly());
  EXPECT_TRUE(data->IsLocked());
  EXPECT_FALSE(read->getCTABLESTYLE().isNull());
  // The cast gives null for a missing controller as well as for one of another class, so this
  // checks both.
  EXPECT_NE(dynamic_cast<CVyUndoControllerImpl*>(read->undoController()), nullptr);
}

TEST_F(OpenThroughHostTest, AFileThatCannotBeWrittenOpensReadOnlyAndUnlocked)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the superuser";
  QTemporaryDir folder;
  const QString path = writeDrawing(folder, QStringLiteral("locked.dxf"));
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  OdDbDatabasePtr read = host->readFile(CVyString(path).toOdString());
  ASSERT_FALSE(read.isNull());
  CVyFileData* data = dynamic_cast<CVyDatabaseImpl*>(read.get())->GetFileData();
  EXPECT_TRUE(data->IsReadOnly());
  EXPECT_FALSE(data->IsLocked());
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(OpenThroughHostTest, ATruncationReportLeavesTheActiveDrawingsUndoRecordingAsItWas)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get(), true);
  // Both states are tried: a report that simply switched recording on, or off, at its end would
  // pass one round and fail the other.
  for (bool disabled : {false, true}) {
    drawing->disableUndoRecording(disabled);
    OdSmartPtr<CVyUndoControllerImpl> store = OdRxObjectImpl<CVyUndoControllerImpl>::createObject();
    // The second limit is 160 + 420 = 580, room for the three 96-byte records until the 396-byte
    // one pushes them out.
    store->setLimits(0xFFFFFFFFu, 160 + 3 * 140);
    for (int i = 0; i < 3; ++i)
      push(*store, 96);
    // Drops lines from the filling pushes and the earlier round, so the count covers the last push
    // alone.
    hub.lines.clear();
    push(*store, 396); // gives up three records, two of them reported
    EXPECT_EQ(hub.lines.size(), 2u);
    EXPECT_EQ(drawing->isUndoRecordingDisabled(), disabled);
  }
}
} // namespace noru::test::documents
