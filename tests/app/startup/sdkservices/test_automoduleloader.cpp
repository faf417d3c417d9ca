// The architectural auto-loader: loading an architectural base module brings "Aecprops" and its
// family's providers, unloading one takes its family away again.
#include "RxModule.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "cvyautomoduleloader.h"
#include "cvysecurity.h"
#include "sdkservicesfixture.h"

namespace noru::test::startup
{
namespace
{
// Architectural modules built into the test, one class per name.
template <int N>
class ArchitecturalModule : public OdRxModule
{
public:
  // Both hooks stay empty, so every line the tests read from the "aecprops-test" channel comes
  // from Aecprops and not from these modules. N has no use inside the class; it only makes each
  // factory below build a distinct type.
  void initApp() override {}
  void uninitApp() override {}
};

// Judges by a case-sensitive substring of the path, so a load of "AecBase" passes while the load
// of "Aecprops" that follows from it is refused.
class RefuseAecprops : public CVySecurity
{
public:
  bool IsPathTrusted(const CVyString& path) override
  {
    return !path.toQString().contains(QStringLiteral("Aecprops"));
  }
};

class AutoModuleLoaderTest : public SdkServicesTest
{
protected:
  void SetUp() override
  {
    // The base class starts the SDK, so it has to run before factories are registered and the
    // linker is used.
    SdkServicesTest::SetUp();
    odrxRegisterModuleFactory(OdString(L"AecBase90"), &odrxStaticModuleFactory<ArchitecturalModule<1>>);
    odrxRegisterModuleFactory(OdString(L"aecbase"), &odrxStaticModuleFactory<ArchitecturalModule<2>>);
    odrxRegisterModuleFactory(OdString(L"AecScheduleData"), &odrxStaticModuleFactory<ArchitecturalModule<3>>);
    odrxRegisterModuleFactory(OdString(L"AecAreaCalculationBase"),
                              &odrxStaticModuleFactory<ArchitecturalModule<4>>);
    odrxRegisterModuleFactory(OdString(L"AecArchBase10"), &odrxStaticModuleFactory<ArchitecturalModule<6>>);
    // The linker gets the address of a fixture member. TearDown therefore has to take the reactor
    // out again while the member and the SDK both still exist.
    linker()->addReactor(&m_loader);
  }
  void TearDown() override
  {
    linker()->removeReactor(&m_loader);
    // This list has to match the factories registered in SetUp; a name left out would stay
    // registered for the tests that follow.
    for (const wchar_t* name :
         {L"AecBase90", L"aecbase", L"AecScheduleData", L"AecAreaCalculationBase", L"AecArchBase10"})
      odrxUnregisterModuleFactory(OdString(name));
    // A test may have installed a security object of its own, so the pointer is reset before the
    // SDK shuts down.
    SetVySecurity(nullptr);
    SdkServicesTest::TearDown();
  }

  OdRxDynamicLinker* linker() { return odrxDynamicLinker(); }
  // A failed ASSERT here returns from load() only; the calling test carries on with its next
  // statement.
  void load(const wchar_t* name) { ASSERT_FALSE(linker()->loadModule(OdString(name)).isNull()) << name; }
  // Looks the module up among those already loaded, so asking does not itself bring Aecprops in.
  bool aecpropsLoaded() { return !linker()->getModule(OdString(L"Aecprops")).isNull(); }
  static QStringList aecprops()
  {
    return VyLogging::CVyLogging::instance()->recentLines(QStringLiteral("aecprops-test"));
  }

  OdStaticRxObject<CVyAutoModuleLoader> m_loader;
};

TEST_F(AutoModuleLoaderTest, FamiliesFollowTheNamePrefixes)
{
  struct Case
  {
    const char* name;
    int family;
  };
  // Families are powers of two, picked by a case-sensitive prefix. "AecBase90" starts with
  // "AecBase" and gives 1, while "aecbase" gives 0. "AecArchDACHBase" does not start with
  // "AecArchBase", so it gives 8 and not 2.
  const Case cases[] = {
    {"AecBase", 1},
    {"AecArchBase", 2},
    {"AecStructureBase", 4},
    {"AecArchDACHBase", 8},
    {"AecBase90", 1},
    {"AecArchBase10", 2},
    {"aecbase", 0},
    {"AECBASE", 0},
    {"AecSchedule", 0},
    {"AecScheduleData", 0},
    {"AecAreaCalculationBase", 0},
    {"Aecprops", 0},
    {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyAutoModuleLoader::FamilyOf(QString::fromLatin1(c.name)), c.family) << c.name;
}

TEST_F(AutoModuleLoaderTest, LoadingTheDachModuleRegistersItsOwnFamily)
{
  load(L"AecArchDACHBase");
  // The order matters: Aecprops is initialised first and is then asked for the one family of the
  // module that was loaded.
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 8"}));
  EXPECT_TRUE(aecpropsLoaded());
}

TEST_F(AutoModuleLoaderTest, ASecondArchitecturalModuleRegistersOnlyItsFamily)
{
  load(L"AecArchDACHBase");
  load(L"AecBase90"); // a suffix after the prefix still counts
  load(L"AecBase");   // the same family again changes nothing
  // Three loads leave two register lines, because "AecBase90" and "AecBase" share family 1 and the
  // second of them adds nothing.
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 8", "register 1"}));
  EXPECT_EQ(systemLog().count(QStringLiteral("Loading Aecprops")), 1);
}

TEST_F(AutoModuleLoaderTest, OtherModulesAndOtherCasesBringNothing)
{
  // "aecbase" differs from a known prefix by case alone, and "AecSchedule" and "AecScheduleData"
  // share just the letters "Aec" with one. Neither is enough to start Aecprops.
  for (const wchar_t* name :
       {L"AecSchedule", L"AecScheduleData", L"AecAreaCalculationBase", L"aecbase", L"Fake"})
    load(name);
  EXPECT_FALSE(aecpropsLoaded());
  EXPECT_TRUE(aecprops().isEmpty());
}

TEST_F(AutoModuleLoaderTest, UnloadingAnArchitecturalModuleRemovesOnlyItsFamily)
{
  load(L"AecArchDACHBase");
  load(L"AecBase");
  ASSERT_TRUE(linker()->unloadModule(OdString(L"AecBase")));
  // Family 8 has no unregister line and Aecprops stays loaded, since the DACH module is still
  // there.
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 8", "register 1", "unregister 1"}));
  EXPECT_TRUE(aecpropsLoaded());
  ASSERT_TRUE(linker()->unloadModule(OdString(L"AecSchedule")) == false); // never loaded: nothing
  EXPECT_EQ(aecprops().size(), 4);
}

TEST_F(AutoModuleLoaderTest, WithoutAecpropsNothingIsRegisteredAndTheModuleStillLoads)
{
  RefuseAecprops security;
  SetVySecurity(&security);
  // The helper insists that AecBase itself loads: a refused Aecprops must not make the
  // architectural module fail.
  load(L"AecBase");
  EXPECT_FALSE(aecpropsLoaded());
  EXPECT_TRUE(aecprops().isEmpty());
  // Unloading must work too when there is no Aecprops to ask for the removal of the family.
  ASSERT_TRUE(linker()->unloadModule(OdString(L"AecBase")));
}

TEST_F(AutoModuleLoaderTest, AnAecpropsOfAnotherClassRaisesTheClassError)
{
  // Built-in modules are found before files: this "Aecprops" is a plain module.
  odrxRegisterModuleFactory(OdString(L"Aecprops"), &odrxStaticModuleFactory<ArchitecturalModule<5>>);
  // Starts as eOk so that a load that throws nothing fails the comparison below.
  OdResult code = eOk;
  try {
    linker()->loadModule(OdString(L"AecArchBase10"));
  } catch (const OdError& e) {
    code = e.code();
  }
  // This stops later lookups by name only. The plain module already loaded as "Aecprops" stays in
  // the linker, which the unload steps below depend on.
  odrxUnregisterModuleFactory(OdString(L"Aecprops"));
  EXPECT_EQ(code, eNotThatKindOfClass);
  EXPECT_TRUE(aecprops().isEmpty());

  // Unloading asks the same module again: the error makes the linker keep the module.
  EXPECT_FALSE(linker()->unloadModule(OdString(L"AecArchBase10")));
  // The plain module has to go first. Once it is out of the linker, the next unload of
  // "AecArchBase10" no longer meets an object of the wrong class and succeeds.
  ASSERT_TRUE(linker()->unloadModule(OdString(L"Aecprops")));
  EXPECT_TRUE(linker()->unloadModule(OdString(L"AecArchBase10")));
}

TEST_F(AutoModuleLoaderTest, AModuleLoadedByItsPathCountsByItsFileName)
{
  const OdString path(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/AecBase.so").toStdWString());
  OdRxModulePtr module = linker()->loadModule(path);
  ASSERT_FALSE(module.isNull());
  // The linker keeps the whole path as the module's name, so the prefix test would fail on it.
  // GetModuleName drops the folder and the ".so" first, which leaves "AecBase" and family 1.
  EXPECT_EQ(module->moduleName(), path);
  EXPECT_EQ(CVyAutoModuleLoader::GetModuleName(module.get()), QStringLiteral("AecBase"));
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 1"}));
  // A null module is allowed and gives an empty name.
  EXPECT_EQ(CVyAutoModuleLoader::GetModuleName(nullptr), QString());
}

TEST_F(AutoModuleLoaderTest, TheArchitecturalBaseModuleBringsItsClassesAndItsFamily)
{
  // The program's own module, not a test one.
  const OdString path(QStringLiteral(NORU_MODULE_DIR "/AecArchBase.so").toStdWString());
  // The class must be absent beforehand, or finding it after the load would prove nothing.
  ASSERT_TRUE(odrxClassDictionary()->getAt(OdString(L"AECDbWall")).isNull());
  ASSERT_FALSE(linker()->loadModule(path).isNull());
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 2"}));
  EXPECT_FALSE(odrxClassDictionary()->getAt(OdString(L"AECDbWall")).isNull());
  EXPECT_FALSE(odrxClassDictionary()->getAt(OdString(L"AECDbWindowAssembly")).isNull());

  // The family goes before the module takes the classes with it.
  ASSERT_TRUE(linker()->unloadModule(path));
  // The last line is written by Aecprops after "unregister 2" and shows that the wall classes
  // could still be found at that moment. The check below shows them gone once the unload is
  // complete.
  EXPECT_EQ(aecprops(), (QStringList{"initApp", "register 2", "unregister 2", "classes still registered"}));
  EXPECT_TRUE(odrxClassDictionary()->getAt(OdString(L"AECDbWall")).isNull());
}
} // namespace
} // namespace noru::test::startup
