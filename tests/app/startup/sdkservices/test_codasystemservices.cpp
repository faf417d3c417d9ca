// The SDK services object: files, file times, code page, warnings and the modeller hooks.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include "OdError.h"
#include "sdkservicesfixture.h"
#include "support/fakesystemservices.h"

namespace noru::test::startup
{
namespace
{
class ServicesObjectTest : public SdkServicesTest
{
protected:
  // Creates a file in the test's temporary folder and returns its full path. The local QFile
  // closes on return, so callers find all the bytes on disk.
  QString writeFile(const QString& name, const QByteArray& bytes)
  {
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    // EXPECT is used because the fatal ASSERT macros need a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static OdString od(const QString& text) { return OdString(text.toStdWString()); }

  OdResult createFileError(const QString& path, Oda::FileAccessMode access,
                           Oda::FileCreationDisposition disposition)
  {
    // Turns the exception into a value the tests can compare. eOk means that nothing was thrown;
    // the stream that was opened is dropped at once.
    try {
      m_services.createFile(od(path), access, Oda::kShareDenyNo, disposition);
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }

  QTemporaryDir m_dir;
};

TEST_F(ServicesObjectTest, CreateFileOpensThroughTheKernelAndReportsFailuresAsCodes)
{
  // An empty name has a code of its own, distinct from that of a file that cannot be opened.
  EXPECT_EQ(createFileError(QString(), Oda::kFileRead, Oda::kOpenExisting), eNoFileName); // 51
  // kCreateAlways creates the file but not its parent folder, so a path through "missing" fails
  // even for writing.
  EXPECT_EQ(
    createFileError(QDir(m_dir.path()).filePath("missing/x.dxf"), Oda::kFileWrite, Oda::kCreateAlways),
    eCantOpenFile); // 48
  EXPECT_EQ(createFileError(QDir(m_dir.path()).filePath("absent.dxf"), Oda::kFileRead, Oda::kOpenExisting),
            eCantOpenFile);

  const QString path = writeFile("a.dxf", "ABC");
  OdStreamBufPtr stream =
    m_services.createFile(od(path), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  ASSERT_FALSE(stream.isNull());
  EXPECT_EQ(stream->length(), 3u);
  EXPECT_EQ(stream->getByte(), 'A');

  // The creation disposition reaches the kernel before the share mode: a new file is created.
  const QString created = QDir(m_dir.path()).filePath("new.dxf");
  OdStreamBufPtr writer =
    m_services.createFile(od(created), Oda::kFileWrite, Oda::kShareDenyWrite, Oda::kCreateAlways);
  writer->putBytes("xy", 2);
  // The stream is let go before the size is read, so that both bytes are in the file by then.
  writer.release();
  EXPECT_EQ(QFileInfo(created).size(), 2);
}

TEST_F(ServicesObjectTest, AccessFileMapsTheSdkBitsToOpenModes)
{
  const QString path = writeFile("a.dxf", "A");
  const QString missing = QDir(m_dir.path()).filePath("missing.dxf");
  struct Case
  {
    QString path;
    int mode;
    bool expected;
  };
  // Mode 0 asks only whether the file exists. It is still false for the temporary folder, which
  // exists but is not a file, and for an empty name.
  const Case cases[] = {
    {path, 0, true},
    {path, static_cast<int>(Oda::kFileRead), true},
    {path, static_cast<int>(Oda::kFileWrite), true},
    {path, static_cast<int>(Oda::kFileRead | Oda::kFileWrite), true},
    {missing, 0, false},
    {missing, static_cast<int>(Oda::kFileRead), false},
    {m_dir.path(), 0, false}, // a folder is no file
    {QString(), 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_services.accessFile(od(c.path), c.mode), c.expected)
      << c.path.toStdString() << " mode " << c.mode;
}

TEST_F(ServicesObjectTest, FileTimesAndSizeAnswerMinusOneForMissingFiles)
{
  const OdString missing = od(QDir(m_dir.path()).filePath("missing.dxf"));
  EXPECT_EQ(m_services.getFileMTime(missing), -1);
  EXPECT_EQ(m_services.getFileCTime(missing), -1);
  EXPECT_EQ(m_services.getFileSize(missing), -1);

  const QString path = writeFile("a.dxf", "12345");
  EXPECT_EQ(m_services.getFileSize(od(path)), 5);
  // The creation time depends on when the test runs, so only its sign is checked.
  EXPECT_GT(m_services.getFileCTime(od(path)), 0);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Given in UTC, so the expected number of seconds is the same in every time zone.
  const QDateTime when = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(m_services.getFileMTime(od(path)), 1600000000);
}

TEST_F(ServicesObjectTest, ModificationTimesOutsideTheUnsigned32BitRangeReadAsItsMaximum)
{
  const QString path = writeFile("old.dxf", "A");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // 1 January 1960 is -315619200 seconds from the epoch. A file system that cannot store it makes
  // setFileTime fail, and the test is then skipped rather than failed.
  if (!file.setFileTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0), Qt::UTC),
                        QFileDevice::FileModificationTime))
    GTEST_SKIP() << "the file system keeps no times before 1970";
  file.close();
  // The result is 2^32 - 1, a fixed maximum. Wrapping the negative time to 32 bits would give
  // 3979348096, and -1 is already the answer for a missing file.
  EXPECT_EQ(m_services.getFileMTime(od(path)), 4294967295LL);
}

TEST_F(ServicesObjectTest, WarningsReachTheCommandWindowCleanedUpAndOnlyFromTheMainThread)
{
  noru::test::FakeSystemServices hub;
  noru::test::SystemServicesScope scope(&hub);

  // This kind of warning is dropped entirely, whereas the "FONTS" kind further down is written.
  m_services.warning("FNTSUBST", OdString(L"txt.shx substituted"));
  EXPECT_TRUE(hub.writtenLines.isEmpty());

  m_services.warning(nullptr, OdString(L"AcDbLine AUDIT"));
  m_services.warning("", OdString(L"AcDbCircle"));
  m_services.warning(OdString(L"AUDIT done")); // the plain form goes the same way
  m_services.warning("FONTS", OdString(L"x"));
  // "AcDb" is removed, "AUDIT" becomes "CHECK" and a line break is added: "AcDbLine AUDIT" comes
  // out as "Line CHECK\n". A null kind and an empty kind are treated alike.
  EXPECT_EQ(hub.writtenLines, (QStringList{"Line CHECK\n", "Circle\n", "CHECK done\n", "x\n"}));

  std::thread worker([this] { m_services.warning(nullptr, OdString(L"from a worker")); });
  // Joining first makes sure the worker has finished before the list is read again. The count is
  // still the four lines from the main thread.
  worker.join();
  EXPECT_EQ(hub.writtenLines.size(), 4);
}

// The fixture installs no hub, so this test runs without one simply by not creating it.
TEST_F(ServicesObjectTest, WarningsWithoutAHubAreDropped)
{
  m_services.warning(nullptr, OdString(L"nobody listens")); // no crash, nothing to see
  SUCCEED();
}

TEST_F(ServicesObjectTest, CodePageComesFromTheHub)
{
  noru::test::FakeSystemServices hub;
  // Even the undefined code page has to come through unchanged, with no default put in its place.
  hub.codePage = CP_UNDEFINED;
  noru::test::SystemServicesScope scope(&hub);
  EXPECT_EQ(m_services.systemCodePage(), CP_UNDEFINED);
}

TEST_F(ServicesObjectTest, ModellerHooksAreNotImplemented)
{
  // The second round shows that the answers do not depend on earlier calls.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m_services.initModelerLibrary(), eNotImplementedYet);
    EXPECT_EQ(m_services.uninitModelerLibrary(), eNotImplementedYet);
  }
}
} // namespace
} // namespace noru::test::startup
