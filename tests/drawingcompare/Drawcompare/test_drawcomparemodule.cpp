// The "Drawcompare" module as the SDK's loader meets it: both commands registered in order, each
// only when its name is free, the engine given the module's host, all of it taken back when the
// module unloads; without a main window the commands answer -5001. The host's texts: the 27 keys
// the engine asks for, matched exactly; the preview taken back on the main thread only.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/sdk/commandrecorder.h"

#include <QByteArray>
#include <QStringList>

#include "EdCommandStack.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Core/CVyExternalImplementationNoru.h"
#include "Drawcompare/Module/VyDrawcompareModuleRegistry.h"
#include "cvycommand.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "vythreadutils.h"

#if defined(__SANITIZE_ADDRESS__)
#define NORU_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORU_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }

class Taken : public CVyCommand
{
public:
  const OdString groupName() const override { return OdString(L"OTHER"); }
  const OdString globalName() const override { return OdString(L"_HIDEDRAWINGCOMPARE"); }
  int Execute(OdEdCommandContext*) override { return 5100; }
};

const QStringList kCommands = {"_DRAWINGCOMPARE", "_HIDEDRAWINGCOMPARE"};

class DrawcompareModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString().c_str())});
    odedRegCmds()->addReactor(&m_recorder);
  }
  void TearDown() override
  {
    odedRegCmds()->removeReactor(&m_recorder);
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  OdStaticRxObject<noru::test::CommandRecorder> m_recorder;
};

TEST_F(DrawcompareModuleTest, RegistersItsCommandsGivesTheEngineItsHostAndTakesAllBack)
{
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Drawcompare", false).isNull());
  EXPECT_EQ(m_recorder.added, kCommands);
  ASSERT_TRUE(VyDrawcompareModuleRegistry::IsInitialized());
  ASSERT_NE(CDrawcompareUtils::Get(), nullptr);
  EXPECT_NE(CDrawcompareUtils::Get()->GetTask(), nullptr);
  ASSERT_NE(CDrawcomparecoreUtils::Get(), nullptr);
  EXPECT_EQ(CDrawcomparecoreUtils::Get()->getExternalImplementation(), VyDrawcompareModuleRegistry::Host());

  // Without a main window there is no dock frame to show or hide.
  for (const wchar_t* name : {L"_DRAWINGCOMPARE", L"_HIDEDRAWINGCOMPARE"}) {
    OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(name));
    ASSERT_FALSE(command.isNull());
    EXPECT_EQ(static_cast<CVyCommand*>(command.get())->Execute(nullptr), -5001);
  }
  // A second set-up changes nothing.
  VyDrawcompareModuleRegistry::Init();
  EXPECT_EQ(m_recorder.added, kCommands);

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Drawcompare"));
  EXPECT_EQ(m_recorder.removed, (QStringList{"_HIDEDRAWINGCOMPARE", "_DRAWINGCOMPARE"}));
  for (const QString& name : kCommands)
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(name.toStdWString().c_str())).isNull())
      << name.toStdString();
  EXPECT_EQ(CDrawcompareUtils::Get(), nullptr);
  EXPECT_EQ(CDrawcomparecoreUtils::Get() ? CDrawcomparecoreUtils::Get()->getExternalImplementation()
                                         : nullptr,
            nullptr);
}

TEST_F(DrawcompareModuleTest, ANameAlreadyTakenKeepsItsOwner)
{
  // Held by a command in use, or by one a user undefined (which the stack still counts).
  for (bool undefined : {false, true}) {
    SCOPED_TRACE(undefined);
    m_recorder.added.clear();
    OdStaticRxObject<Taken> taken;
    odedRegCmds()->addCommand(&taken);
    taken.undefine(undefined);
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Drawcompare", false).isNull());
    EXPECT_EQ(m_recorder.added, (QStringList{"_HIDEDRAWINGCOMPARE", "_DRAWINGCOMPARE"}));
    const int known = OdEdCommandStack::kGlobal | OdEdCommandStack::kUndefed;
    const auto owner = [known] { return odedRegCmds()->lookupCmd(L"_HIDEDRAWINGCOMPARE", known).get(); };
    EXPECT_EQ(owner(), static_cast<OdEdCommand*>(&taken));
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Drawcompare"));
    // The module took back only its own.
    EXPECT_EQ(owner(), static_cast<OdEdCommand*>(&taken));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(L"_DRAWINGCOMPARE").isNull());
    odedRegCmds()->removeCmd(&taken);
  }
}

// A stack reactor of someone else's that raises when the second command goes in.
class Refusing : public OdEdCommandStackReactor
{
public:
  void commandAdded(OdEdCommand* command) override
  {
    if (command->globalName() == L"_HIDEDRAWINGCOMPARE")
      throw OdError(eInvalidInput);
  }
};

TEST_F(DrawcompareModuleTest, ALoadThatFailsHalfWayTakesBackWhatItDid)
{
  OdStaticRxObject<Refusing> refusing;
  odedRegCmds()->addReactor(&refusing);
  EXPECT_ANY_THROW(VyDrawcompareModuleRegistry::Init());
  odedRegCmds()->removeReactor(&refusing);
  EXPECT_FALSE(VyDrawcompareModuleRegistry::IsInitialized());
  EXPECT_EQ(m_recorder.added, kCommands);
  EXPECT_EQ(m_recorder.removed, (QStringList{"_HIDEDRAWINGCOMPARE", "_DRAWINGCOMPARE"}));
  for (const QString& name : kCommands)
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(name.toStdWString().c_str())).isNull())
      << name.toStdString();
  EXPECT_EQ(CDrawcompareUtils::Get(), nullptr);
  EXPECT_EQ(VyDrawcompareModuleRegistry::Host(), nullptr);
  ASSERT_NE(CDrawcomparecoreUtils::Get(), nullptr);
  EXPECT_EQ(CDrawcomparecoreUtils::Get()->getExternalImplementation(), nullptr);
  // Then it loads as usual.
  VyDrawcompareModuleRegistry::Init();
  EXPECT_NE(CDrawcompareUtils::Get(), nullptr);
  EXPECT_EQ(CDrawcomparecoreUtils::Get()->getExternalImplementation(), VyDrawcompareModuleRegistry::Host());
  VyDrawcompareModuleRegistry::Uninit();
  EXPECT_EQ(CDrawcompareUtils::Get(), nullptr);
}

// A program ended by exit() with the module still set up (as another library ends it, the web
// engine on a lost display) runs the static destructors: the module's members go without calling
// into a host that is gone, and the program ends with its status.
TEST_F(DrawcompareModuleTest, AnEndByExitWhileSetUpRunsTheStaticDestructorsCleanly)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef NORU_TEST_ADDRESS_SANITIZER
  // What a program ended by exit() still holds is no leak of this test's: the sanitizer build's
  // leak check would change the status the test reads.
  const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
  qputenv("ASAN_OPTIONS", "halt_on_error=1:detect_leaks=0");
#endif
  EXPECT_EXIT(
    {
      if (odrxDynamicLinker()->loadModule(L"Drawcompare", false).isNull() || !CDrawcompareUtils::Get())
        std::exit(2);
      std::exit(7);
    },
    ::testing::ExitedWithCode(7), "");
#ifdef NORU_TEST_ADDRESS_SANITIZER
  qputenv("ASAN_OPTIONS", sanitizer);
#endif
}

TEST(DrawcompareHostTest, TranslatesExactlyTheEnginesTexts)
{
  CVyExternalImplementationNoru host;
  EXPECT_EQ(host.TranslationCount(), 27u);
  const struct
  {
    const wchar_t* key;
    const wchar_t* answer;
  } cases[] = {
    {L"Comparing...", L"Comparing..."},
    {L"comparing...", L"comparing..."}, // not a key: back unchanged
    {L"Failed to load \"%1\" drawing", L"Failed to load \"%1\" drawing"},
    {L"The following entities in your drawings cannot be compared \n and are not displayed in the results.\n",
     L"The following entities in your drawings cannot be compared \n and are not displayed in the "
     L"results.\n"},
    {L"Something else", L"Something else"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qs(host.getTranslate(OdString(c.key))), QString::fromWCharArray(c.answer));
  // Without a task the host says so rather than running anything.
  EXPECT_FALSE(host.IsAborted());
  EXPECT_TRUE(host.getResultFileName(OdSmartPtr<OdDbDatabase>()).isEmpty());
}

// A stage that fails or is aborted takes the preview back from the task's thread while the drawing
// window may be painting it: the host does it on the main thread, and the task waits for that.
TEST(DrawcompareHostTest, APreviewTakenBackOffTheMainThreadGoesThere)
{
  CVyExternalImplementationNoru host;
  std::atomic<bool> returned{false};
  std::thread task([&] {
    host.InvalidatePreviewActive(true);
    returned = true;
  });
  // The main thread serves nothing for a while: the task must not go on alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(returned.load());
  VyThreadUtils::WaitServingMainThreadCalls([&] { return returned.load(); });
  task.join();
  EXPECT_TRUE(returned.load());
}
} // namespace
