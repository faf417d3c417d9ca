// The files beside an open sheet set: the in-use copy, the write lock with its seven lines that
// other programs read and the owner line after them, the nested lockers, the reload on another
// program's write and none on this instance's own save.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "fakepalette.h"
#include "support/sdk/dbtestsupport.h"

// A static data member needs exactly one definition in the program, and this source file supplies
// it for the fake palette.
FakePalette* FakePalette::s_last = nullptr;

using namespace dst;

namespace
{
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// A missing file and an empty one both give an empty array, so the tests check absence with
// QFileInfo::exists instead.
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the file in place. A failed open is recorded as a fatal failure but
// leaves only this helper, so the calling test runs on.
void writeAll(const QString& path, const QByteArray& data)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(data);
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 3000)
{
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before any event is processed, so one that already holds returns at
  // once. File notifications reach their receivers through the event loop, so sleeping alone would
  // never deliver them.
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  // Asked once more, so a condition met during the last pass still counts although the time is up.
  return done();
}

// Lets pending notifications arrive, for checks that nothing happened.
void settle(int ms = 400) { waitFor([] { return false; }, ms); }

class SheetgroupsFilesTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Teardown mirrors the setup: open sheet sets are closed while their library is still
    // initialized, and the base suite goes last.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    CSheetgroupsHelper::RetryPolicy policy;
    // An empty pause lets retries follow each other without waiting, which keeps the tests fast.
    policy.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(policy);
    // The maker has to be in place before the controller is asked for its widget, because the cast
    // on the next line is unchecked and relies on the widget being a FakePalette.
    CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
    m_palette = static_cast<FakePalette*>(CVySheetGroupController::Get()->GetWidget());
  }
  void TearDown() override
  {
    // Watcher and controller are singletons that would outlive the test, so they are ended here
    // for the next test to start afresh. The temporary folder is a member and is removed only
    // after this method, so it still exists while they shut down.
    CVySheetGroupFileWatcher::Destroy();
    CVySheetGroupController::Destroy();
    CVyPaletteSheetGroup::SetMaker({});
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  // Saves at once, so that the file is on disk before a test watches, locks or deletes it.
  OdSmDatabasePtr savedSheetSet(const QString& file)
  {
    OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(file));
    db->save();
    return db;
  }

  // The test framework builds a new fixture for each test, so every test works in a folder of its
  // own.
  QTemporaryDir m_dir;
  // Borrowed from the controller and not deleted here. Tests fill its fields to pose as the
  // palette's state and read its lists to see what was called.
  FakePalette* m_palette = nullptr;
};

TEST_F(SheetgroupsFilesTest, FileNamesBesideTheSheetSet)
{
  struct Case
  {
    const char* path;
    const char* inUse;
    // Only the last suffix is replaced: "Tower A.rev.dst" keeps ".rev" and becomes "Tower
    // A.rev.dbl". A name without a suffix gets the new one appended.
    const char* lock;
  } cases[] = {{"/p/A.dst", "/p/A.ds$", "/p/A.dbl"},
               {"/p/Tower A.rev.dst", "/p/Tower A.rev.ds$", "/p/Tower A.rev.dbl"},
               {"/p/noext", "/p/noext.ds$", "/p/noext.dbl"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CVySheetGroupFileWatcher::getDstFileLockerName(c.path), QString(c.inUse));
    EXPECT_EQ(CVySheetGroupFileWatcher::getWriteLockerName(c.path), QString(c.lock));
  }
}

TEST_F(SheetgroupsFilesTest, LockTextIsTheSevenLinesThenTheOwnerLine)
{
  qputenv("USER", "jo");
  const QDateTime when(QDate(2021, 3, 3), QTime(14, 5, 9));
  // Both values go in through one arg call, so a percent sign in the host name can't be taken for
  // the second placeholder.
  const QString expected = QStringLiteral("[UserInfo]\n\nUserName = jo\n\nMachine = %1\n\nDate Time = %2\n")
                             .arg(QSysInfo::machineHostName(),
                                  QLocale::system().toString(when, QStringLiteral("dd MMM yyyy hh:mm:ss")));
  const QByteArray text = CVySheetGroupFileWatcher::lockText(when);
  ASSERT_TRUE(text.startsWith(expected.toLocal8Bit())) << text.constData();
  // The month name follows the system locale, so the literal "Mar" is expected only under C or
  // English.
  if (QLocale::system().language() == QLocale::C || QLocale::system().language() == QLocale::English)
    EXPECT_TRUE(text.contains("Date Time = 03 Mar 2021 14:05:09\n"));
  const QList<QByteArray> lines = text.split('\n');
  ASSERT_EQ(lines.size(), 9); // eight lines, each ended by a line feed
  // Index 7 is the eighth line: host, process id and the given time as seconds since the epoch.
  // The ninth element is the empty rest after the final line feed.
  EXPECT_EQ(lines[7], QStringLiteral("Owner = %1 %2 %3")
                        .arg(QSysInfo::machineHostName())
                        .arg(getpid())
                        .arg(when.toSecsSinceEpoch())
                        .toLocal8Bit());

  // An empty USER counts as not set, and the name then comes from USERNAME.
  qputenv("USER", "");
  qputenv("USERNAME", "ann");
  EXPECT_TRUE(CVySheetGroupFileWatcher::lockText(when).contains("\nUserName = ann\n"));
  qunsetenv("USERNAME");
  qputenv("USER", "jo");
}

TEST_F(SheetgroupsFilesTest, WatchMakesTheInUseCopyAndLockIsExclusive)
{
  const QString dst = path("A.dst");
  writeAll(dst, "sheet set bytes\n");
  CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
  // The file must already have its content here, since the in-use copy is compared with it byte by
  // byte.
  watcher->addFileToWatcher(dst);
  EXPECT_TRUE(watcher->isDstFileInUse(dst));
  EXPECT_EQ(readAll(path("A.ds$")), QByteArray("sheet set bytes\n"));

  ASSERT_TRUE(watcher->lockDwlForWrite(dst));
  EXPECT_TRUE(watcher->isFileLockedForWrite(dst));
  EXPECT_TRUE(readAll(path("A.dbl")).startsWith("[UserInfo]\n\nUserName = "));
  watcher->unlockDwlForWrite(dst);
  EXPECT_FALSE(QFileInfo::exists(path("A.dbl")));

  // Another program's lock (its owner line names another host) is neither taken nor deleted.
  const QByteArray foreign = "[UserInfo]\n\nUserName = bo\n\nMachine = far\n\nDate Time = x\nOwner = far-host 1 0\n";
  writeAll(path("A.dbl"), foreign);
  EXPECT_FALSE(watcher->lockDwlForWrite(dst));
  watcher->unlockDwlForWrite(dst);
  watcher->removeFileFromWatcher(dst);
  watcher->addFileToWatcher(dst);
  EXPECT_EQ(readAll(path("A.dbl")), foreign);

  // A lock left by a process of this host that no longer runs is stale: it is taken over.
  const pid_t gone = [] {
    // Forking a child that ends at once yields a process id that really existed. The child leaves
    // by _exit, which skips the exit handlers and buffered output inherited from the test program.
    const pid_t child = fork();
    if (child == 0)
      _exit(0);
    int status = 0;
    // Until it is waited for, an ended child keeps its entry in the process table and its id would
    // still look taken.
    waitpid(child, &status, 0);
    return child;
  }();
  writeAll(path("A.dbl"), QStringLiteral("[UserInfo]\n\nUserName = me\n\nMachine = m\n\nDate Time = x\nOwner = %1 %2 0\n")
                            .arg(QSysInfo::machineHostName())
                            .arg(gone)
                            .toLocal8Bit());
  ASSERT_TRUE(watcher->lockDwlForWrite(dst));
  // The blank after the process id makes the match exact, so 12 would not match 123. The dead
  // owner's line has been replaced by this process's own.
  EXPECT_TRUE(readAll(path("A.dbl")).contains(QStringLiteral("Owner = %1 %2 ").arg(QSysInfo::machineHostName()).arg(getpid()).toLocal8Bit()));
  // Ending the watcher deletes the locks it holds.
  CVySheetGroupFileWatcher::Destroy();
  EXPECT_FALSE(QFileInfo::exists(path("A.dbl")));
  // Only the lock goes when the watcher ends; the in-use copy stays on disk.
  EXPECT_TRUE(QFileInfo::exists(path("A.ds$")));
}

TEST_F(SheetgroupsFilesTest, NestedLockersCreateAndDeleteTheLockOnce)
{
  const QString dst = path("N.dst");
  OdSmDatabasePtr db = savedSheetSet(dst);
  const QString lock = path("N.dbl");
  int created = 0;
  {
    CVyDWLFileWriteLocker outer(db);
    created += QFileInfo::exists(lock);
    const QByteArray first = readAll(lock);
    {
      CVyDWLFileWriteLocker inner(db);
      EXPECT_EQ(readAll(lock), first);
      // Only the outermost locker accepts changes: the inner one returns false, and its end leaves
      // the lock file in place for the outer one.
      EXPECT_FALSE(inner.acceptChanges());
    }
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db));
    EXPECT_TRUE(outer.acceptChanges());
  }
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(QFileInfo::exists(lock));
  EXPECT_FALSE(CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db));

  // Under another's lock nothing is saved over its work.
  writeAll(lock, "[UserInfo]\n\nUserName = bo\n\nMachine = far\n\nDate Time = x\nOwner = far-host 1 0\n");
  CVyDWLFileWriteLocker refused(db);
  // The lock file exists at this point, yet the answer is false: the check tells whether this
  // instance holds the lock, not whether anybody does.
  EXPECT_FALSE(CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db));
  EXPECT_FALSE(refused.acceptChanges());
}

TEST_F(SheetgroupsFilesTest, ForeignWriteReloadsOnceOwnSaveDoesNot)
{
  const QString dst = path("W.dst");
  OdSmDatabasePtr db = savedSheetSet(dst);
  m_palette->dbs = {db};
  CVySheetGroupFileWatcher::GetWatcher()->addFileToWatcher(dst);

  {
    CVyDWLFileWriteLocker locker(db);
    ASSERT_TRUE(locker.acceptChanges());
  }
  // There is no event to wait for when nothing should happen, so the test gives a wrong reload
  // time to arrive.
  settle();
  EXPECT_TRUE(m_palette->reloads.isEmpty());

  // Another program writes later (a newer time and another size).
  QThread::msleep(20);
  QByteArray bytes = readAll(dst);
  bytes.append("\n");
  writeAll(dst, bytes);
  ASSERT_TRUE(waitFor([this] { return !m_palette->reloads.isEmpty(); }));
  // The wait above ends at the first reload. This extra time lets a second one show up, which
  // would make the list two entries long and fail the comparison.
  settle();
  EXPECT_EQ(m_palette->reloads, QStringList{dst});
}

TEST_F(SheetgroupsFilesTest, DeletedWhileOpenIsWrittenAgainFromMemory)
{
  const QString dst = path("D.dst");
  OdSmDatabasePtr db = savedSheetSet(dst);
  m_palette->dbs = {db};
  CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
  watcher->addFileToWatcher(dst);
  ASSERT_TRUE(QFile::remove(dst));
  // Nothing in the test writes the file again, so its return is the watcher's doing.
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(dst); }));
  EXPECT_TRUE(watcher->isDstFileInUse(dst));
  EXPECT_TRUE(m_palette->questions.isEmpty());
}

TEST_F(SheetgroupsFilesTest, FolderChangeMarksTheCurrentSheetSetLocked)
{
  const QString dst = path("F.dst");
  savedSheetSet(dst);
  m_palette->current = dst;
  CVySheetGroupFileWatcher::GetWatcher()->addFileToWatcher(dst);
  // Written straight to disk, not through the watcher's own locking, so the mark can only come
  // from noticing the change in the folder.
  writeAll(path("F.dbl"), "[UserInfo]\n");
  ASSERT_TRUE(waitFor([this] { return m_palette->lockMarks.contains(true); }));
  QFile::remove(path("F.dbl"));
  // The list is checked for being empty first, because last() must not be called on an empty list.
  ASSERT_TRUE(waitFor([this] { return !m_palette->lockMarks.isEmpty() && !m_palette->lockMarks.last(); }));
}
// Writes "name:value" into a log shared by several observers, which makes the order of calls
// across them visible. The log is held by reference and must outlive the observer.
class Observer : public CVySheetGroupInterfaceReactor
{
public:
  explicit Observer(QStringList& log, const char* name) : m_log(log), m_name(name) {}
  void OnSheetListChanged(int status) override { m_log << QStringLiteral("%1:%2").arg(m_name).arg(status); }
  void OnRMBAboutToPopup(bool& disable) override
  {
    // Logs the flag as it came in, before setting it, so the next observer's entry shows whether
    // the change was passed along.
    m_log << QStringLiteral("%1:rmb:%2").arg(m_name).arg(disable);
    disable = true;
  }
  QStringList& m_log;
  QString m_name;
};

TEST_F(SheetgroupsFilesTest, ServiceTellsObserversInOrderAndOpensClosesThroughThePalette)
{
  CVySheetGroupInterfaceImpl service;
  EXPECT_EQ(GetVySheetSetInterface(), &service);
  QStringList log;
  Observer a(log, "a"), b(log, "b");
  service.AddReactor(&a);
  service.AddReactor(&b);
  // The same observer is added twice on purpose: each registration gets its own call, as the
  // repeated "a" entries below show.
  service.AddReactor(&a);

  m_palette->forceShow = false;
  EXPECT_EQ(service.OpenSheetSetFile(CVyString(QStringLiteral("/x/P.dst")), true), 2);
  EXPECT_FALSE(m_palette->forceShow);
  EXPECT_EQ(log, (QStringList{"a:0", "b:0", "a:0"}));
  log.clear();
  bool disable = false;
  service.Fire_OnRMBAboutToPopup(disable);
  EXPECT_TRUE(disable);
  // The first call sees 0 and sets the flag, so b and the second a both see 1.
  EXPECT_EQ(log, (QStringList{"a:rmb:0", "b:rmb:1", "a:rmb:1"}));
  log.clear();

  // One removal leaves the second registration.
  service.RemoveReactor(&a);
  const QString dst = path("C.dst");
  OdSmDatabasePtr db = savedSheetSet(dst);
  m_palette->dbs = {db};
  EXPECT_EQ(service.GetOpenedSheetSetFileList(), QStringList{dst});
  service.CloseSheetSetFile(CVyString(path("none.dst")));
  EXPECT_EQ(m_palette->closes, 0);
  service.CloseSheetSetFile(CVyString(dst));
  EXPECT_EQ(m_palette->closes, 1);
  // The order shows that the removal took a's first registration; otherwise a would come before b.
  // A single round also shows that closing the unknown path told nobody.
  EXPECT_EQ(log, (QStringList{"b:1", "a:1"}));

  // A sheet set of that file not open: Refresh opens it.
  m_palette->dbs.clear();
  service.Refresh(CVyString(dst));
  EXPECT_EQ(m_palette->reloads, QStringList{dst});
}

TEST_F(SheetgroupsFilesTest, CreatedSheetSetIsNamedAfterItsFileAndOpenedWithoutForcingThePalette)
{
  CVySheetGroupInterfaceImpl service;
  m_palette->forceShow = true;
  const QString dst = path("Tower A.rev.dst");
  service.CreateSheetSetFile(CVyString(dst), CVyString(QStringLiteral("Drawings")));
  ASSERT_TRUE(QFileInfo::exists(dst));
  // The write lock taken while creating must be gone once the call returns.
  EXPECT_FALSE(QFileInfo::exists(path("Tower A.rev.dbl")));
  EXPECT_EQ(m_palette->opened, QStringList{dst});
  EXPECT_TRUE(m_palette->forceShow);
  EXPECT_EQ(m_palette->locations, QStringList{QDir::toNativeSeparators(m_dir.path() + QStringLiteral("/Drawings"))});
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->openDatabase(od(dst));
  ASSERT_FALSE(db.isNull());
  // Only the last suffix is dropped for the name, so the inner dot of "Tower A.rev" survives.
  EXPECT_EQ(QString::fromStdWString(db->getSheetSet()->getName().str()), QStringLiteral("Tower A.rev"));
  EXPECT_EQ(QString::fromStdWString(db->getSheetSet()->getNewSheetLocation()->getFileName().str()), m_dir.path());
}

// Counts what reaches the standard handling.
class PassedOn : public CVySSMEventHandler
{
public:
  void customEvent(QEvent* event) override { passed << int(event->type()); }
  QList<int> passed;
};

TEST_F(SheetgroupsFilesTest, DocumentEventIsHandledOtherTypesPassOn)
{
  PassedOn handler;
  CVySheetGroupDocumentEvent empty(nullptr);
  EXPECT_TRUE(handler.event(&empty));
  // An event without a document is still consumed, but it doesn't raise the count.
  EXPECT_EQ(handler.handledDocuments(), 0);
  // Qt reserves types from 1000 upwards for applications, and QObject::event hands those to
  // customEvent, where this one is recorded.
  QEvent other(QEvent::Type(1306));
  handler.event(&other);
  EXPECT_EQ(handler.passed, QList<int>{1306});

  CVySheetGroupInterfaceImpl service;
  // Both calls must return the same pointer: the handler is kept, not made anew for each request.
  EXPECT_EQ(service.eventHandler(), service.eventHandler());
  CVySheetGroupInterfaceImpl::DestroyEventHandler();
}
} // namespace
