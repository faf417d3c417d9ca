// File data records, edit locks between processes, lock-info files and file access.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvydwlfilemanager.h"
#include "cvyfilebuf.h"
#include "cvyfiledata.h"
#include "cvyutilsbase.h"
#include "OdError.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"

namespace
{
// Each test gets a temporary folder of its own, removed with the fixture, so drawings and
// lock-info files of one test are never seen by the next.
class FileFixture : public ::testing::Test
{
protected:
  // Gives the path of a drawing in the test's folder and creates the file if it is not there. An
  // existing file is left as it is, so a second call with the same name only returns the path.
  QString drawing(const QString& name = QStringLiteral("house.dwg"))
  {
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    if (!file.exists()) {
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("0\nEOF\n");
    }
    return path;
  }

  QTemporaryDir m_dir;
};

// The lock helper of this folder, holding path's lock in its own process.
struct LockHolder
{
  // Returns once the helper has printed its line, so answer is already settled for the caller:
  // without the wait, a test could look at the lock before the helper had tried to take it. If
  // nothing arrives within ten seconds, answer is empty and the comparison in the test fails.
  explicit LockHolder(const QString& path)
  {
    process.start(QStringLiteral(CK_LOCK_HELPER), {path});
    process.waitForStarted();
    process.waitForReadyRead(10000);
    answer = QString::fromUtf8(process.readLine()).trimmed();
  }
  // A helper that holds the lock waits on its standard input, so it is killed here. Waiting for
  // its end matters as much: the lock must be gone before the code after the holder's scope runs.
  // A refused helper may have ended already and is then left alone.
  ~LockHolder()
  {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
  QProcess process;
  // "locked" or "refused", without the line break.
  QString answer;
};
} // namespace

TEST_F(FileFixture, LockTakenInAnotherProcessIsSeenAsLockedElsewhere)
{
  const QString path = drawing();
  // The record is made before the other process starts, so IsLockedElsewhere has to look at the
  // present state each time and not at the state when the record was created.
  CVyFileDataPtr mine = CVyFileData::Create(CVyString(path));
  EXPECT_FALSE(mine->IsLockedElsewhere());

  {
    // The block bounds the life of the holder: what follows it sees the drawing without another
    // process.
    LockHolder other(path);
    ASSERT_EQ(other.answer, QStringLiteral("locked"));
    EXPECT_TRUE(mine->IsLockedElsewhere());
    // A refused Lock must leave the record unlocked, not half in the locked state.
    EXPECT_FALSE(mine->Lock(true));
    EXPECT_FALSE(mine->IsLocked());
    // Who holds it, for the "in use by" message.
    CVyString user, when;
    ASSERT_TRUE(CVyDwlFileManager::ReadDwlFile(CVyString(path), user, when));
    EXPECT_EQ(user.toQString(), CVyUtilsBase::getUserName());
    EXPECT_FALSE(when.isEmpty());
    // While another process holds the lock, write access is refused though the file's permissions
    // allow it; reading stays possible.
    EXPECT_FALSE(CVyFile::access(CVyString(path), QIODevice::WriteOnly));
    EXPECT_TRUE(CVyFile::access(CVyString(path), QIODevice::ReadOnly));
    // The information belongs to a living holder, so it must not be deleted from here.
    EXPECT_FALSE(CVyDwlFileManager::DeleteDwlFile(CVyString(path)));

    // A holder that dies without cleaning up keeps nothing locked.
    other.process.kill();
    // The kill gives the helper no chance to release anything. Waiting makes sure that the system
    // has taken back what the process held before the lock is looked at again.
    other.process.waitForFinished();
  }
  EXPECT_FALSE(mine->IsLockedElsewhere());
  // Whatever the killed holder left beside the drawing must not stand in the way of a new lock.
  ASSERT_TRUE(mine->Lock(true));
  EXPECT_TRUE(mine->IsLocked());
  EXPECT_TRUE(CVyFile::access(CVyString(path), QIODevice::WriteOnly));

  // Now the other process is refused.
  LockHolder late(path);
  // This process holds the lock now, so the helper prints its refusal and ends by itself with 1.
  // It is waited for because the exit code is valid only after the end.
  EXPECT_EQ(late.answer, QStringLiteral("refused"));
  late.process.waitForFinished();
  EXPECT_EQ(late.process.exitCode(), 1);

  mine->Lock(false);
  EXPECT_FALSE(mine->IsLocked());
  EXPECT_FALSE(QFile::exists(CVyDwlFileManager::GetDwlFileName(CVyString(path)).toQString()))
    << "a released lock takes its lock-info file with it";
  // The line above found no lock-info file, so this call has nothing to delete: that counts as
  // success, not as a failure.
  EXPECT_TRUE(CVyDwlFileManager::DeleteDwlFile(CVyString(path)));
  EXPECT_FALSE(QFile::exists(CVyDwlFileManager::GetDwlFileName(CVyString(path)).toQString()));
}

// Another program's lock information as it is found beside the drawing: who and since when, or
// nothing at all, so that the "in use by" message never shows half of it.
TEST_F(FileFixture, LockInformationOfOthersIsReadWholeOrNotAtAll)
{
  // Rows by rule: keys other than user and time are passed over; Windows line ends are not part of
  // a value; a time without a user counts as nothing found and is not handed out; an empty user is
  // skipped for a later one, and a user without a time is still found; an empty file gives
  // nothing.
  const struct
  {
    const char* content;
    bool found;
    const char* user;
    const char* when;
  } cases[] = {
    {"user=anna\nmachine=ws-07\ntime=29 Dec 2026 14:02:11\npid=4242\n", true, "anna", "29 Dec 2026 14:02:11"},
    {"user=J\xc3\xbcrgen\r\ntime=01 Jan 2026 00:00:00\r\n", true, "J\xc3\xbcrgen", "01 Jan 2026 00:00:00"},
    {"machine=ws-07\ntime=29 Dec 2026 14:02:11\n", false, "", ""},
    {"user=\nuser=second\n", true, "second", ""},
    {"", false, "", ""},
  };
  const QString path = drawing();
  for (const auto& c : cases) {
    QFile file(CVyDwlFileManager::GetDwlFileName(CVyString(path)).toQString());
    // All rows use the same lock-info file, so it is emptied first: a short row must not keep the
    // tail of a longer one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    file.close();
    // Old texts show that ReadDwlFile sets both outputs even when it returns false: for the row
    // without a user, both must come back empty.
    CVyString user(L"old"), when(L"old");
    EXPECT_EQ(CVyDwlFileManager::ReadDwlFile(CVyString(path), user, when), c.found) << c.content;
    EXPECT_EQ(user.toQString(), QString::fromUtf8(c.user)) << c.content;
    EXPECT_EQ(when.toQString(), QString::fromUtf8(c.when)) << c.content;
  }
}

// Two records of the same drawing in one process do not shut each other out. The lock is given up
// only when the last of them lets go.
TEST_F(FileFixture, RecordsOfOneProcessShareTheLock)
{
  const QString path = drawing();
  CVyFileDataPtr a = CVyFileData::Create(CVyString(path));
  CVyFileDataPtr b = CVyFileData::Create(CVyString(path));
  ASSERT_TRUE(a->Lock(true));
  ASSERT_TRUE(b->Lock(true));
  // A lock held by another record of this process does not count as locked elsewhere.
  EXPECT_FALSE(a->IsLockedElsewhere());
  // Drops one of the two holders. Had this freed the lock, the helper below would answer "locked".
  a.release();
  // b still holds it: a process sees it locked.
  LockHolder other(path);
  EXPECT_EQ(other.answer, QStringLiteral("refused"));
  // The lock follows the record to its new name; the old name is free again.
  const QString renamed = drawing(QStringLiteral("house-2.dwg"));
  b->SetFileName(CVyString(renamed));
  // Asks for the lock again under the new name. Afterwards the record holds house-2.dwg, and the
  // helper can take house.dwg.
  ASSERT_TRUE(b->Lock(true));
  LockHolder free(path);
  EXPECT_EQ(free.answer, QStringLiteral("locked"));
}

TEST_F(FileFixture, LockIsRefusedWhereNoEditCanHappen)
{
  // The path is in an existing folder, but there is no such file. The refused lock must not leave
  // a lock-info file for it either.
  CVyFileDataPtr missing =
    CVyFileData::Create(CVyString(QDir(m_dir.path()).filePath(QStringLiteral("none.dwg"))));
  EXPECT_FALSE(missing->Lock(true));
  EXPECT_FALSE(QFile::exists(CVyDwlFileManager::GetDwlFileName(missing->GetFileName()).toQString()));

  // The drawing exists and nobody holds it, so the read-only mark on the record is the only ground
  // for refusal.
  CVyFileDataPtr readOnly = CVyFileData::Create(CVyString(drawing()));
  readOnly->SetReadOnly(true);
  EXPECT_FALSE(readOnly->Lock(true));

  // An automatic name stands for a new drawing: there is no file to lock yet.
  CVyFileDataPtr fresh = CVyFileData::Create(CVyFileData::GetAutoName());
  EXPECT_TRUE(fresh->IsNew());
  EXPECT_FALSE(fresh->Lock(true));
}

// The display path read in place is the text GetDisplayPath answers, before and after a display
// path of its own is set; where it cannot be read in place, GetDisplayPath still answers.
TEST(FileData, DisplayPathInPlaceIsTheDisplayPath)
{
  CVyFileDataPtr data = CVyFileData::Create(CVyString(L"/plans/site.dxf"));
  // The first pass leaves the record without a display path of its own; the second sets one. The
  // cast gives both list entries one type, without which the list would not compile.
  for (const wchar_t* shown : {static_cast<const wchar_t*>(nullptr), L"cloud:/site.dxf"}) {
    if (shown)
      data->SetDisplayPath(CVyString(shown));
    const CVyString* kept = data->DisplayPathInPlace();
    if (kept)
      EXPECT_EQ(*kept, data->GetDisplayPath());
    else
      EXPECT_FALSE(data->GetDisplayPath().isEmpty());
  }
  data->SetFileName(CVyString(L"/plans/other.dxf"));
  EXPECT_EQ(*data->DisplayPathInPlace(), CVyString(L"cloud:/site.dxf")) << "a display path of its own stays";
}

TEST(FileData, CopiesCarryEverythingButTheLock)
{
  CVyFileDataPtr source = CVyFileData::Create(CVyString(L"/plans/site.dxf"));
  source->SetFileType(CVyFileData::kDXF);
  source->SetDwgVersion(OdDb::vAC27);
  source->SetZazVersion(14);
  source->SetReadOnly(true);
  source->SetSaveAs(true);
  source->SetCloud(true);
  source->SetNotYetStored(true);
  source->SetDisplayPath(CVyString(L"cloud:/site.dxf"));
  // The property map is nested: the entry "file" is itself a map, and the check on the copy goes
  // down both levels to "filename".
  QVariantMap file{{QStringLiteral("_id"), QStringLiteral("abc")},
                   {QStringLiteral("filename"), QStringLiteral("site.dxf")}};
  source->SetPropertyMap({{QStringLiteral("file"), file}});
  CVyFileDataImpl::From(source.get())->SetTemplateFileName(CVyString(L"acad.dwt"));

  // Copying has two ways, Create from a record and Assign onto an existing one. The first is
  // checked field by field, the second at the end by the file type, which moves from kNew to kDXF.
  CVyFileDataPtr copy = CVyFileData::Create(*source);
  EXPECT_EQ(copy->GetFileName(), CVyString(L"/plans/site.dxf"));
  EXPECT_EQ(copy->GetFilePath(), copy->GetFileName());
  EXPECT_EQ(copy->GetFileType(), CVyFileData::kDXF);
  EXPECT_EQ(copy->GetDwgVersion(), OdDb::vAC27);
  EXPECT_EQ(copy->GetZazVersion(), 14);
  EXPECT_TRUE(copy->IsReadOnly());
  EXPECT_TRUE(copy->IsSaveAs());
  EXPECT_TRUE(copy->IsCloud());
  EXPECT_TRUE(copy->IsNotYetStored());
  EXPECT_FALSE(copy->IsNew());
  EXPECT_EQ(copy->GetDisplayPath(), CVyString(L"cloud:/site.dxf"));
  EXPECT_EQ(
    copy->GetPropertyMap().value(QStringLiteral("file")).toMap().value(QStringLiteral("filename")).toString(),
    QStringLiteral("site.dxf"));
  EXPECT_EQ(CVyFileDataImpl::From(copy.get())->GetTemplateFileName(), CVyString(L"acad.dwt"));
  EXPECT_FALSE(copy->IsLocked());

  CVyFileDataPtr empty = CVyFileData::Create();
  EXPECT_TRUE(empty->GetFileName().isEmpty());
  EXPECT_EQ(empty->GetFileType(), CVyFileData::kNew);
  EXPECT_TRUE(empty->IsNew());
  empty->Assign(*source);
  EXPECT_EQ(empty->GetFileType(), CVyFileData::kDXF);
}

TEST(FileData, AutomaticNamesCountUp)
{
  const QString first = CVyFileData::GetAutoName().toQString();
  const QString second = CVyFileData::GetAutoName().toQString();
  // Must hold before the names are cut: "Drawing" has 7 characters and ".dwg" has 4, so
  // "Drawing12.dwg" leaves "12".
  ASSERT_TRUE(first.startsWith(QStringLiteral("Drawing")) && first.endsWith(QStringLiteral(".dwg")));
  // Only the difference is compared. The numbering runs on through the process and other tests
  // take names too, so the first number depends on what ran before.
  EXPECT_EQ(second.mid(7).chopped(4).toInt(), first.mid(7).chopped(4).toInt() + 1);
}

TEST_F(FileFixture, AccessAnswersPerMode)
{
  const QString path = drawing();
  const QString missing = QDir(m_dir.path()).filePath(QStringLiteral("missing.dwg"));
  QFile::setPermissions(drawing(QStringLiteral("ro.dwg")), QFile::ReadOwner);
  struct Case
  {
    QString path;
    int flags;
    bool expected;
  };
  // Flags of 0 ask only whether the file exists. The row for ro.dwg depends on the user running
  // the tests, since root may write in spite of the permissions. A folder is refused even for
  // reading, because it is not a file.
  const Case cases[] = {
    {path, 0, true},
    {path, QIODevice::ReadOnly, true},
    {path, QIODevice::WriteOnly | QIODevice::Append, true},
    {path, QIODevice::ReadWrite | QIODevice::Append, true},
    {missing, 0, false},
    {missing, QIODevice::ReadOnly, false},
    {QDir(m_dir.path()).filePath(QStringLiteral("ro.dwg")), QIODevice::WriteOnly, geteuid() == 0},
    {m_dir.path(), QIODevice::ReadOnly, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyFile::access(CVyString(c.path), c.flags), c.expected)
      << c.path.toStdString() << " " << c.flags;

  CVyFile file;
  ASSERT_TRUE(file.open(CVyString(path), QIODevice::ReadWrite));
  EXPECT_TRUE(file.isOpen());
  file.close();
  EXPECT_FALSE(file.isOpen());
  // The same object is used again after close; a failed open has to return false and not throw.
  EXPECT_FALSE(file.open(CVyString(missing), QIODevice::ReadOnly));
}

namespace
{
// The SDK started with its own services, and the kernel's file stream registered.
class FileBufFixture : public FileFixture
{
protected:
  void SetUp() override
  {
    // The order matters: the class can be registered only in a started SDK, and TearDown therefore
    // undoes the two steps in reverse.
    odInitialize(&m_services);
    CVyFileBuf::rxInit();
  }
  void TearDown() override
  {
    CVyFileBuf::rxUninit();
    odUninitialize();
  }
  // Not counted and not deleted by smart pointers. As a member it outlives TearDown, so the SDK
  // can use it until odUninitialize has returned.
  OdStaticRxObject<OdRxSystemServices> m_services;
};
} // namespace

// Plain TEST on purpose: the fixture would register the class. Creation must then fail with this
// very error code, not with some other exception.
TEST(FileBufClass, CreateObjectNeedsTheRegistration)
{
  try {
    CVyFileBuf::createObject();
    FAIL() << "created without registration";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
}

TEST_F(FileBufFixture, OpensReadsWritesAndReportsItsLock)
{
  const QString path = drawing();
  CVyFileBufPtr writer = CVyFileBuf::createObject();
  // The status follows the stream: -2 before it is opened, 1 while it is open for writing, and -1
  // further down when it is open for reading.
  EXPECT_EQ(writer->GetLockStatus(), -2);
  // The drawing already holds six bytes. kCreateAlways has to drop them, which the length of 3
  // below confirms.
  ASSERT_TRUE(writer->Open(CVyString(path), Oda::kFileWrite, Oda::kCreateAlways, Oda::kShareDenyWrite));
  EXPECT_EQ(writer->GetLockStatus(), 1);
  EXPECT_EQ(writer->getShareMode(), OdUInt32(Oda::kShareDenyWrite));
  writer->putBytes("ABC", 3);

  // Its sharing refuses a second writer, lets a reader in.
  CVyFileBufPtr second = CVyFileBuf::createObject();
  EXPECT_FALSE(second->Open(CVyString(path), Oda::kFileWrite, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_FALSE(second->IsOpen());
  // This is the only reference, so the stream goes away here and its file is closed before the
  // reader opens it.
  writer.release(); // closes
  ASSERT_TRUE(second->Open(CVyString(path), Oda::kFileRead, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_EQ(second->GetLockStatus(), -1);
  // Only the bits of the requested sharing are compared, so other bits in the mode do not matter.
  EXPECT_EQ(second->getShareMode() & Oda::kShareDenyNo, OdUInt32(Oda::kShareDenyNo));
  EXPECT_EQ(second->length(), 3u);
  char bytes[3];
  second->getBytes(bytes, 3);
  EXPECT_EQ(QByteArray(bytes, 3), QByteArray("ABC"));
  // All three bytes are read, so the stream is at its end: one more read must throw, and so must a
  // write, since the stream was opened for reading.
  EXPECT_TRUE(second->isEof());
  EXPECT_THROW(second->getByte(), OdError);
  EXPECT_THROW(second->putByte('x'), OdError);
}

// A large block is read in pieces on several threads: the same bytes, and the reads after it go on
// where it ended; a block past the end fails.
TEST_F(FileBufFixture, ALargeReadGivesTheFilesBytesAndGoesOnWhereItEnded)
{
  const QString path = drawing();
  QByteArray text;
  for (int i = 0; text.size() < (9 << 20); ++i)
    text += QByteArray::number(i * 7919) + '\n';
  {
    // The block closes the file, so that all bytes are written out before the reader opens it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
  }
  CVyFileBufPtr reader = CVyFileBuf::createObject();
  ASSERT_TRUE(reader->Open(CVyString(path), Oda::kFileRead, Oda::kOpenExisting, Oda::kShareDenyNo));
  char first[3];
  // Moves the start of the large block to offset 3, so that it does not begin at the start of the
  // file.
  reader->getBytes(first, 3);
  // 5 MiB and 3 bytes, 5242883. Begun at offset 3, the block ends at 5242886, which is what tell
  // must answer.
  const OdUInt32 large = (5 << 20) + 3;
  QByteArray block(int(large), '\0');
  reader->getBytes(block.data(), large);
  EXPECT_EQ(QByteArray(first, 3) + block, text.left(int(large) + 3));
  EXPECT_EQ(reader->tell(), OdUInt64(large) + 3);
  char next[5];
  reader->getBytes(next, 5);
  EXPECT_EQ(QByteArray(next, 5), text.mid(int(large) + 3, 5));
  // Counted back from the end, so this block ends exactly with the last byte: it must succeed in
  // full and leave the stream at its end.
  reader->seek(-OdInt64(large), OdDb::kSeekFromEnd);
  reader->getBytes(block.data(), large);
  EXPECT_EQ(block, text.right(int(large)));
  EXPECT_TRUE(reader->isEof());
  // One byte later than the block before: only large - 1 bytes remain. The read has to throw
  // instead of handing back a short block.
  reader->seek(OdInt64(text.size()) - OdInt64(large) + 1, OdDb::kSeekFromStart);
  EXPECT_THROW(reader->getBytes(block.data(), large), OdError);
}

TEST_F(FileBufFixture, OpenFailuresLeaveNothingOpen)
{
  const QString missing = QDir(m_dir.path()).filePath(QStringLiteral("missing.dwg"));
  CVyFileBufPtr buf = CVyFileBuf::createObject();
  // kOpenAlways would allow a file to be created, but a stream for reading must not make one. The
  // last check of the test looks for exactly that file.
  EXPECT_FALSE(buf->Open(CVyString(missing), Oda::kFileRead, Oda::kOpenAlways, Oda::kShareDenyNo));
  EXPECT_FALSE(buf->Open(CVyString(missing), Oda::kFileWrite, Oda::kOpenExisting, Oda::kShareDenyNo));
  // An empty name and a folder are refused as well, by returning false and not by an exception.
  EXPECT_FALSE(buf->Open(CVyString(), Oda::kFileRead, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_FALSE(buf->Open(CVyString(m_dir.path()), Oda::kFileRead, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_FALSE(buf->IsOpen());
  // On a stream that is not open, tell has no position to give and throws.
  EXPECT_THROW(buf->tell(), OdError);
  EXPECT_FALSE(QFile::exists(missing));
}
