// Module loading by name through the services object: cache, trust test, status text, scene lock,
// log lines, nesting and the bookkeeping of unloads.
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <thread>

#include "OdError.h"
#include "RxModule.h"
#include "cvyeventprocessor.h"
#include "cvysecurity.h"
#include "cvyviewdrawcontextimpl.h"
#include "sdkservicesfixture.h"
#include "support/fakesystemservices.h"
#include "support/recordingsecurity.h"

namespace noru::test::startup
{
namespace
{
// The complete log of one successful load of "Fake". Comparing the whole log with it also proves
// that no second load was logged.
const QStringList kFakeLoaded = {"Loading Fake", "  --> succeeded"};

// Installs a security object for one block without owning it, so the object has to be declared
// before the scope. The end of the scope sets null instead of the previous object, which means
// that scopes cannot be nested.
class SecurityScope
{
public:
  explicit SecurityScope(CVySecurity* security) { SetVySecurity(security); }
  ~SecurityScope() { SetVySecurity(nullptr); }
};

// A module built into the test that loads "Fake" while it initialises.
class OuterModule : public OdRxModule
{
public:
  // Keeps a bare pointer, not a reference. The tests only compare it with null to learn whether
  // the nested load worked.
  void initApp() override { inner = odrxDynamicLinker()->loadModule(OdString(L"Fake")).get(); }
  void uninitApp() override {}
  static OdRxModule* inner;
};
OdRxModule* OuterModule::inner = nullptr;

class ModuleLoadingTest : public SdkServicesTest
{
protected:
  void SetUp() override
  {
    // The hub is prepared here but not installed. A test that wants a status bar calls
    // installHub(), and the others run without a hub.
    SdkServicesTest::SetUp();
    m_frame = std::make_unique<noru::test::FakeMainFrame>(&m_statusBar);
    m_hub.mainFrame = m_frame.get();
    // Gives the status bar a text that a load has to put back. The events are cleared afterwards,
    // so that the tests see only what the load itself writes.
    m_statusBar.SetText(CVyString(L"Ready"), true);
    m_statusBar.events.clear();
  }
  void TearDown() override
  {
    // The hub is a member of the fixture, so the global pointer to it is cleared before the
    // fixture goes away.
    SetVySystemServices(nullptr);
    SdkServicesTest::TearDown();
  }

  OdRxDynamicLinker* linker() { return odrxDynamicLinker(); }
  void installHub() { SetVySystemServices(&m_hub); }

  noru::test::FakeSystemServices m_hub;
  noru::test::FakeStatusBar m_statusBar;
  std::unique_ptr<noru::test::FakeMainFrame> m_frame;
};

TEST_F(ModuleLoadingTest, ASecondLoadOfTheSameNameIsAnsweredFromTheCache)
{
  OdRxModulePtr first = linker()->loadModule(OdString(L"Fake"));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(linker()->loadModule(OdString(L"Fake")).get(), first.get());
  EXPECT_EQ(systemLog(), kFakeLoaded);

  // Asked directly, the services object answers its cache without any further work.
  RecordingSecurity security;
  SecurityScope scope(&security);
  // The same pointer comes back while the new security object is never asked: a cache hit skips
  // both the trust test and the log.
  EXPECT_EQ(m_services.loadModule(OdString(L"Fake"), true), first.get());
  EXPECT_TRUE(security.asked.isEmpty());
  EXPECT_EQ(systemLog(), kFakeLoaded);
}

TEST_F(ModuleLoadingTest, NamesDifferingInCaseAreLoadedAsNamesOfTheirOwn)
{
  ASSERT_FALSE(linker()->loadModule(OdString(L"Fake")).isNull());
  EXPECT_TRUE(linker()->loadModule(OdString(L"FAKE")).isNull()); // no such file: the case matters
  // A name that differs only in case misses the cache and runs through a full load of its own,
  // which ends in "failed" because no file has that name.
  EXPECT_EQ(systemLog(), (QStringList{"Loading Fake", "  --> succeeded", "Loading FAKE", "  --> failed"}));
}

TEST_F(ModuleLoadingTest, AnEmptyNameLoadsNothingSilently)
{
  EXPECT_EQ(m_services.loadModule(OdString(), true), nullptr);
  // With false as second argument a failed load throws, as the test with "Missing" further down
  // shows. An empty name returns null even then.
  EXPECT_EQ(m_services.loadModule(OdString(), false), nullptr);
  EXPECT_TRUE(systemLog().isEmpty());
}

TEST_F(ModuleLoadingTest, AFailedLoadLeavesNoEntryAndIsTriedAgainInFull)
{
  RecordingSecurity security;
  SecurityScope scope(&security);
  EXPECT_TRUE(linker()->loadModule(OdString(L"Missing")).isNull());
  EXPECT_TRUE(linker()->loadModule(OdString(L"Missing")).isNull());
  // Two questions and two pairs of log lines show that a failure is not remembered, so a module
  // that appears later can still be loaded.
  EXPECT_EQ(security.asked.size(), 2);
  EXPECT_EQ(systemLog(), (QStringList{"Loading Missing", "  --> failed", "Loading Missing", "  --> failed"}));
}

TEST_F(ModuleLoadingTest, AnUntrustedModuleIsRefusedWithoutLogLines)
{
  RecordingSecurity security;
  security.answer = false;
  SecurityScope scope(&security);
  installHub();
  EXPECT_TRUE(linker()->loadModule(OdString(L"Fake")).isNull());
  // The trust test comes before the log line and the status text, so a refusal leaves no trace in
  // either.
  EXPECT_TRUE(systemLog().isEmpty());
  EXPECT_TRUE(m_statusBar.events.isEmpty());
  // The test judged the file the name stands for, links resolved.
  const QString file = QFileInfo(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/Fake.so")).canonicalFilePath();
  EXPECT_EQ(security.asked, QStringList{file});
}

TEST_F(ModuleLoadingTest, TheLoaderOpensTheFileThatWasJudgedEvenWhenTheNameIsRepointedMeanwhile)
{
  QTemporaryDir dir;
  const QString approved = dir.filePath("approved.so");
  const QString other = dir.filePath("other.so");
  // Two different modules are copied, so that it can be told apart which of them was opened in the
  // end.
  ASSERT_TRUE(QFile::copy(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/Fake.so"), approved));
  ASSERT_TRUE(QFile::copy(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/AecSchedule.so"), other));
  const QString link = dir.filePath("Swap.so");
  ASSERT_TRUE(QFile::link(approved, link));
  // Replaces the folder set by the base fixture, so "Swap" can only be found as the link. The base
  // TearDown resets the search path.
  odrxSetModuleSearchPath({OdString(dir.path().toStdWString())});

  RecordingSecurity security;
  // Runs while the trust question is being answered, after the name was resolved and before the
  // file is opened. That is the moment at which the link is pointed at the other module.
  security.onAsk = [&] {
    QFile::remove(link);
    QFile::link(other, link);
  };
  SecurityScope scope(&security);
  OdRxModulePtr module = linker()->loadModule(OdString(L"Swap"));
  ASSERT_FALSE(module.isNull());
  EXPECT_EQ(security.asked, QStringList{QFileInfo(approved).canonicalFilePath()});
  // RTLD_NOLOAD returns a handle only for a library that is already in the process. Had the loader
  // followed the changed link, approved.so would not be there and the handle would be null. A
  // successful call adds a reference, which the dlclose below gives back.
  void* handle =
    ::dlopen(QFileInfo(approved).canonicalFilePath().toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  // dlopen gives the same handle for the same library, so equal handles mean that the module came
  // from the approved file.
  EXPECT_EQ(module->sysData(), handle);
  ::dlclose(handle);
  // Outside a load the SDK's own search answers again.
  EXPECT_EQ(m_services.findModule(OdString(L"Swap")), OdString(link.toStdWString()));
}

TEST_F(ModuleLoadingTest, TheStatusBarShowsTheLoadAndGetsItsTextBack)
{
  installHub();
  ASSERT_FALSE(linker()->loadModule(OdString(L"Fake")).isNull());
  // "Ready" is the text set in SetUp; the load puts it back when it ends.
  EXPECT_EQ(m_statusBar.events, (QStringList{"text Loading Fake...", "text Ready"}));
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
  EXPECT_EQ(systemLog(), kFakeLoaded);
}

TEST_F(ModuleLoadingTest, NoStatusTextDuringPaintingOffTheMainThreadOrUnderAnOuterSceneLock)
{
  installHub();
  {
    QPaintEvent paint(QRect(0, 0, 1, 1));
    // For as long as this helper lives, a paint event counts as being dispatched. The block ends
    // it before the next load.
    CVyQtEventHelper dispatch(&paint);
    ASSERT_FALSE(linker()->loadModule(OdString(L"Fake")).isNull());
  }
  // Each of the three situations loads a different module. A repeated name would be answered from
  // the cache and would show no status text in any case.
  std::thread worker([this] { EXPECT_FALSE(linker()->loadModule(OdString(L"AecSchedule")).isNull()); });
  worker.join();
  CVyViewDrawContextImpl::LockSceneUpdate(true);
  ASSERT_FALSE(linker()->loadModule(OdString(L"AecBase")).isNull());
  EXPECT_TRUE(CVyViewDrawContextImpl::IsSceneUpdatingLocked()); // left as it was
  // The lock is global, so the test has to release what it took or later tests would start with
  // the scene locked.
  CVyViewDrawContextImpl::LockSceneUpdate(false);

  EXPECT_TRUE(m_statusBar.events.isEmpty());
  // Only the status text is held back in these situations; the log lines are written as usual.
  EXPECT_EQ(systemLog(), (QStringList{"Loading Fake", "  --> succeeded", "Loading AecSchedule",
                                      "  --> succeeded", "Loading AecBase", "  --> succeeded"}));
}

TEST_F(ModuleLoadingTest, NestedLoadsLogEachButOnlyTheOutermostShowsItsText)
{
  odrxRegisterModuleFactory(OdString(L"Outer"), &odrxStaticModuleFactory<OuterModule>);
  installHub();
  ASSERT_FALSE(linker()->loadModule(OdString(L"Outer")).isNull());
  odrxUnregisterModuleFactory(OdString(L"Outer"));
  EXPECT_NE(OuterModule::inner, nullptr);
  // The inner pair lies between the lines of the outer load, so the last "succeeded" belongs to
  // "Outer".
  EXPECT_EQ(systemLog(),
            (QStringList{"Loading Outer", "Loading Fake", "  --> succeeded", "  --> succeeded"}));
  EXPECT_EQ(m_statusBar.events, (QStringList{"text Loading Outer...", "text Ready"}));
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
}

TEST_F(ModuleLoadingTest, ALoadThatThrowsReleasesTheSceneLockAndTheStatusText)
{
  installHub();
  // The false makes the failure throw instead of returning null. Scene lock, status text and log
  // line must all be settled although the load is left by an exception.
  EXPECT_THROW(linker()->loadModule(OdString(L"Missing"), false), OdError);
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
  EXPECT_EQ(m_statusBar.events, (QStringList{"text Loading Missing...", "text Ready"}));
  EXPECT_EQ(systemLog(), (QStringList{"Loading Missing", "  --> failed"}));
}

TEST_F(ModuleLoadingTest, UnloadingForgetsTheModuleUnderEveryNameItWasLoadedBy)
{
  // Loaded as "Fake.tx": the module calls itself "Fake", the cache knows it as "Fake.tx".
  OdRxModule* first = m_services.loadModule(OdString(L"Fake.tx"), true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->moduleName(), OdString(L"Fake"));
  // Unloads by the module's own name, while the cache entry is under "Fake.tx". An entry left
  // behind would hand out a pointer to an unloaded module on the next request.
  ASSERT_TRUE(linker()->unloadModule(OdString(L"Fake")));
  EXPECT_EQ(systemLog().last(), QStringLiteral("Unloading Fake"));

  VyLogging::CVyLogging::instance()->clearRecentLines();
  OdRxModule* again = m_services.loadModule(OdString(L"Fake.tx"), true);
  ASSERT_NE(again, nullptr);
  // A full pair of log lines proves that the second request was a real load and not a leftover
  // cache entry.
  EXPECT_EQ(systemLog(), (QStringList{"Loading Fake.tx", "  --> succeeded"}));
  EXPECT_TRUE(linker()->getModule(OdString(L"Fake")).get() == again);
}
} // namespace
} // namespace noru::test::startup
