// The persistent undo controller: records without limit, stored as numbered files of a folder
// and loaded back, with owner-only files, and a load that survives any folder content.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "MemoryStream.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyundocontrollerimpl.h"

namespace noru::test::hostservices
{
namespace
{
OdSmartPtr<CKqUndoControllerImpl> newController() { return OdRxObjectImpl<CKqUndoControllerImpl>::createObject(); }

// Writing leaves the stream at its end, so it is rewound before the controller reads from it.
// Empty data skips putBytes and pushes a record of size 0.
void push(CKqUndoControllerImpl& controller, const QByteArray& data, OdUInt32 options)
{
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (!data.isEmpty())
    stream->putBytes(data.constData(), static_cast<OdUInt32>(data.size()));
  stream->rewind();
  controller.pushData(stream, static_cast<OdUInt32>(data.size()), options);
}

// Options and data of every record, newest first, taking them all back.
std::vector<std::pair<OdUInt32, QByteArray>> drain(CKqUndoControllerImpl& controller)
{
  // Leaves the controller empty, so anything that needs its records must be checked before this
  // call.
  std::vector<std::pair<OdUInt32, QByteArray>> records;
  while (controller.hasData()) {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    const OdUInt32 options = controller.popData(out);
    QByteArray data(static_cast<int>(out->length()), '\0');
    // popData has just written to the stream, so it must be rewound before its bytes can be read.
    out->rewind();
    if (!data.isEmpty())
      out->getBytes(data.data(), static_cast<OdUInt32>(data.size()));
    records.emplace_back(options, data);
  }
  return records;
}

// The fatal assertion returns from this helper only; the calling test goes on. The file is flushed
// and closed when the local QFile is destroyed.
void writeRecordFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
  QFile file(QDir(folder).filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Builds a record file's content: four bytes of options, lowest byte first, then the data. Options
// 9 with "stale" gives 09 00 00 00 and five letters, nine bytes in all.
QByteArray record(OdUInt32 options, const QByteArray& data)
{
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((options >> (8 * i)) & 0xFF);
  return bytes + data;
}
} // namespace

TEST(PersistentUndoTest, StoredRecordsLoadIntoANewControllerInTheirOrder)
{
  QTemporaryDir temp;
  // Neither folder level exists yet, so StoreData has to create the whole path.
  const QString folder = temp.filePath(QStringLiteral("drawing/undo"));
  auto controller = newController();
  push(*controller, QByteArray("first"), 1);
  push(*controller, QByteArray(), 2);
  // These options use all four bytes and set the top bit, so a lost byte or a sign error would
  // show after loading.
  push(*controller, QByteArray(3000, 'x'), 0xA0B0C0D0u);
  EXPECT_TRUE(controller->newRecordStackIterator().isNull());
  controller->StoreData(CVyString(folder), nullptr);

  QDir dir(folder);
  EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), (QStringList{"1.und", "2.und", "3.und"}));
  // Four bytes of options plus the five of "first", which also shows that file 1 holds the oldest
  // record.
  EXPECT_EQ(QFileInfo(dir.filePath("1.und")).size(), 9);
  EXPECT_EQ(QFile::permissions(dir.filePath("3.und")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // The records stay with the controller that stored them.
  EXPECT_EQ(controller->GetRecordCount(), 3u);

  auto loaded = newController();
  loaded->LoadData(CVyString(folder), nullptr);
  ASSERT_EQ(loaded->GetRecordCount(), 3u);
  // Index 0 is the newest record, here the one of 3000 bytes.
  EXPECT_EQ(loaded->GetRecordData(0), controller->GetRecordData(0));
  const auto records = drain(*loaded);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].first, 0xA0B0C0D0u);
  EXPECT_EQ(records[0].second, QByteArray(3000, 'x'));
  EXPECT_EQ(records[1], std::make_pair(2u, QByteArray()));
  EXPECT_EQ(records[2], std::make_pair(1u, QByteArray("first")));
}

TEST(PersistentUndoTest, StoringReplacesEarlierRecordFilesAndLeavesOtherFiles)
{
  QTemporaryDir temp;
  const QString folder = temp.path();
  // File 7 lies beyond a gap in the numbers, so removing only the unbroken run from 1 would leave
  // it behind.
  for (const char* name : {"1.und", "2.und", "7.und"})
    writeRecordFile(folder, QString::fromLatin1(name), record(9, "stale"));
  writeRecordFile(folder, QStringLiteral("notes.txt"), "keep me");

  auto controller = newController();
  push(*controller, QByteArray("only"), 4);
  controller->StoreData(CVyString(folder), nullptr);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"1.und", "notes.txt"}));

  // Storing a controller without records still clears the folder's record files, so a later load
  // finds none.
  auto empty = newController();
  empty->StoreData(CVyString(folder), nullptr);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"notes.txt"}));
  auto loaded = newController();
  loaded->LoadData(CVyString(folder), nullptr);
  EXPECT_FALSE(loaded->hasData());
}

TEST(PersistentUndoTest, LoadingStopsAtTheFirstMissingNumberAndAddsAboveWhatIsHeld)
{
  QTemporaryDir temp;
  const QString folder = temp.path();
  // Numbering starts at 1, so this file must be ignored. File 4 is ignored as well, because 3 is
  // missing.
  writeRecordFile(folder, QStringLiteral("0.und"), record(100, "never"));
  writeRecordFile(folder, QStringLiteral("1.und"), record(1, "a"));
  writeRecordFile(folder, QStringLiteral("2.und"), record(2, "b"));
  writeRecordFile(folder, QStringLiteral("4.und"), record(4, "d"));

  auto controller = newController();
  push(*controller, QByteArray("held"), 50);
  controller->LoadData(CVyString(folder), nullptr);
  // The held record plus files 1 and 2. Loading again adds the same two once more and gives 5.
  EXPECT_EQ(controller->GetRecordCount(), 3u);
  controller->LoadData(CVyString(folder), nullptr);
  EXPECT_EQ(controller->GetRecordCount(), 5u);
  std::vector<OdUInt32> options;
  for (const auto& entry : drain(*controller))
    options.push_back(entry.first);
  // Within each load the highest number ends on top, and the record held before stays at the
  // bottom.
  EXPECT_EQ(options, (std::vector<OdUInt32>{2, 1, 2, 1, 50}));

  // The controller was emptied by drain(), so this shows that a missing folder adds nothing and
  // raises no error.
  controller->LoadData(CVyString(temp.filePath("missing")), nullptr);
  EXPECT_FALSE(controller->hasData());
}

TEST(PersistentUndoTest, AShortRecordFileLoadsButCannotBeTakenBack)
{
  QTemporaryDir temp;
  // Two bytes cannot hold the four bytes of options. Loading does not check this; the error comes
  // only when the record is taken back.
  writeRecordFile(temp.path(), QStringLiteral("1.und"), QByteArray("ab"));
  auto controller = newController();
  controller->LoadData(CVyString(temp.path()), nullptr);
  ASSERT_EQ(controller->GetRecordCount(), 1u);
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  try {
    controller->popData(out);
    ADD_FAILURE() << "a record of two bytes was taken back";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eEndOfFile);
  }
  // The failed popData must leave the record in place.
  EXPECT_EQ(controller->GetRecordCount(), 1u);
}

// Record folders are outside input: whatever they hold loads as records up to the first gap,
// and taking the records back either gives their data or fails cleanly.
TEST(PersistentUndoTest, MutatedRecordFoldersLoadWithoutHarm)
{
  // The fixed seed gives the same sequence on each run, so a failing round number can be
  // reproduced.
  std::mt19937 random(20261219u);
  QTemporaryDir temp;
  for (int round = 0; round < 2000; ++round) {
    const QString folder = temp.filePath(QString::number(round % 8));
    // Eight folder names are used in turn, so files from an earlier round must go first or they
    // would be counted.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const int files = static_cast<int>(random() % 5);
    int expected = 0;
    bool gap = false;
    for (int i = 1; i <= files; ++i) {
      // About one number in six is left out. With four files and number 2 missing, files 3 and 4
      // are still written but only one record is expected.
      if (random() % 6 == 0) {
        gap = true;
        continue;
      }
      // Sizes run from 0 to 11 bytes, so some records are too short for their options.
      QByteArray bytes(static_cast<int>(random() % 12), '\0');
      for (char& byte : bytes)
        byte = static_cast<char>(random());
      writeRecordFile(folder, QString::number(i) + QStringLiteral(".und"), bytes);
      if (!gap)
        ++expected;
    }
    auto controller = newController();
    controller->LoadData(CVyString(folder), nullptr);
    ASSERT_EQ(controller->GetRecordCount(), static_cast<OdUInt32>(expected)) << round;
    while (controller->hasData()) {
      // Copied before popData, which removes the record when it succeeds.
      const QByteArray newest = controller->GetRecordData(0);
      OdMemoryStreamPtr out = OdMemoryStream::createNew();
      try {
        controller->popData(out);
        EXPECT_EQ(static_cast<int>(out->length()), newest.size() - 4);
      } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eEndOfFile);
        EXPECT_LT(newest.size(), 4);
        // The record that failed stays on top, so hasData() would remain true and the loop would
        // never end.
        break;
      }
    }
  }
}
} // namespace noru::test::hostservices
