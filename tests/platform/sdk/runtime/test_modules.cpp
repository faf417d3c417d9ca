// Module loading by name through the installed services, linker reactors, failures, isolation.
#include <dlfcn.h>

#include <atomic>
#include <set>
#include <thread>

#include "RxThreadPoolService.h"
#include "asserts.h"
#include "sdkruntimefixture.h"

using noru::test::AssertRecorder;

namespace sdkrt
{
namespace
{
class RecordingLinkerReactor : public OdRxDLinkerReactor
{
public:
  void rxAppWillBeLoaded(const OdString& name) override { events.push_back(OdString("willLoad ") + name); }
  void rxAppLoaded(OdRxModule* m) override { events.push_back(OdString("loaded ") + m->moduleName()); }
  void rxAppLoadAborted(const OdString& name) override { events.push_back(OdString("loadAborted ") + name); }
  void rxAppWillBeUnloaded(OdRxModule* m) override
  {
    events.push_back(OdString("willUnload ") + m->moduleName());
  }
  void rxAppUnloaded(const OdString& name) override { events.push_back(OdString("unloaded ") + name); }
  void rxAppUnloadAborted(OdRxModule* m) override
  {
    events.push_back(OdString("unloadAborted ") + m->moduleName());
  }
  std::vector<OdString> events;
};

using Texts = std::vector<OdString>;

class ModulesTest : public SdkRuntime
{
protected:
  void SetUp() override
  {
    SdkRuntime::SetUp();
    odrxDynamicLinker()->addReactor(&m_reactor);
  }

  OdRxDynamicLinker* linker() { return odrxDynamicLinker(); }
  bool classRegistered(const char* name) { return odrxClassDictionary()->has(OdString(name)); }

  OdStaticRxObject<RecordingLinkerReactor> m_reactor;
};

TEST_F(ModulesTest, FakeLoadsByNameThroughTheServicesAndUnloads)
{
  OdRxModulePtr fake = linker()->loadModule(OdString("Fake"));
  ASSERT_FALSE(fake.isNull());
  EXPECT_EQ(m_services.loads, Texts{OdString("Fake")});
  EXPECT_EQ(fake->moduleName(), OdString("Fake"));
  EXPECT_NE(fake->sysData(), nullptr);
  EXPECT_TRUE(classRegistered("FakeThing")); // its initApp ran
  EXPECT_EQ(linker()->loadedModuleNames(), Texts{OdString("Fake")});

  // Loaded already: the same module, without asking the services again, also with an SDK extension.
  EXPECT_EQ(linker()->loadModule(OdString("Fake")).get(), fake.get());
  EXPECT_EQ(linker()->loadModule(OdString("Fake.tx")).get(), fake.get());
  EXPECT_EQ(linker()->getModule(OdString("Fake.drx")).get(), fake.get());
  EXPECT_EQ(m_services.loads.size(), 1u);

  // Held by the test: the unload is refused.
  EXPECT_FALSE(linker()->unloadModule(OdString("Fake")));
  fake.release();
  EXPECT_TRUE(linker()->unloadModule(OdString("Fake")));
  EXPECT_EQ(m_services.unloads, Texts{OdString("Fake")});
  EXPECT_FALSE(classRegistered("FakeThing")); // its uninitApp ran
  EXPECT_TRUE(linker()->getModule(OdString("Fake")).isNull());
  EXPECT_FALSE(linker()->unloadModule(OdString("Fake")));

  EXPECT_EQ(m_reactor.events,
            (Texts{OdString("willLoad Fake"), OdString("loaded Fake"), OdString("unloadAborted Fake"),
                   OdString("willUnload Fake"), OdString("unloaded Fake")}));
}

TEST_F(ModulesTest, GetModuleNeverLoads)
{
  EXPECT_TRUE(linker()->getModule(OdString("Fake")).isNull());
  EXPECT_TRUE(m_services.loads.empty());
  EXPECT_TRUE(linker()->loadedModuleNames().empty());
}

TEST_F(ModulesTest, FullPathAndApplicationNameLoadTheSameModule)
{
  const OdString path = OdString(SDKRT_TEST_MODULE_DIR) + OdString("/Fake.so");
  OdRxModulePtr byPath = linker()->loadModule(path, false);
  ASSERT_FALSE(byPath.isNull());
  EXPECT_EQ(byPath->moduleName(), path);
  // The same file under its plain name is the module that is loaded already.
  EXPECT_EQ(linker()->loadModule(OdString("Fake")).get(), byPath.get());
  EXPECT_EQ(linker()->loadApp(OdString(" Fake | the fake module")).get(), byPath.get());
  EXPECT_EQ(linker()->loadedModuleNames(), Texts{path});
}

TEST_F(ModulesTest, LoadsNestOnOneThread)
{
  OdRxModulePtr nested = linker()->loadModule(OdString("Nested"), false);
  ASSERT_FALSE(nested.isNull());
  EXPECT_EQ(m_services.loads, (Texts{OdString("Nested"), OdString("Fake")}));
  EXPECT_EQ(linker()->loadedModuleNames(), (Texts{OdString("Fake"), OdString("Nested")}));
  EXPECT_EQ(m_reactor.events, (Texts{OdString("willLoad Nested"), OdString("willLoad Fake"),
                                     OdString("loaded Fake"), OdString("loaded Nested")}));
}

TEST_F(ModulesTest, SameClassNamesInTwoModulesDoNotCollide)
{
  OdRxModulePtr a = linker()->loadModule(OdString("TwinA"), false);
  OdRxModulePtr b = linker()->loadModule(OdString("TwinB"), false);
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());
  EXPECT_NE(a.get(), b.get());
  // Had TwinB's TwinThing bound to TwinA's statics, its rxInit would have found the class
  // initialized already.
  EXPECT_FALSE(AssertRecorder::contains("already initialized"));

  OdRxObjectPtr thingA = odrxCreateObject(OdString("TwinThingA"));
  OdRxObjectPtr thingB = odrxCreateObject(OdString("TwinThingB"));
  ASSERT_FALSE(thingA.isNull());
  ASSERT_FALSE(thingB.isNull());
  EXPECT_EQ(thingA->isA()->name(), OdString("TwinThingA"));
  EXPECT_EQ(thingB->isA()->name(), OdString("TwinThingB"));
  thingA.release();
  thingB.release();

  // Loaded locally: the modules' entry points are not visible to the rest of the process.
  EXPECT_EQ(::dlsym(RTLD_DEFAULT, "odrxCreateModuleObject"), nullptr);

  a.release();
  b.release();
  EXPECT_TRUE(linker()->unloadModule(OdString("TwinA")));
  EXPECT_FALSE(odrxClassDictionary()->has(OdString("TwinThingA")));
  EXPECT_TRUE(odrxClassDictionary()->has(OdString("TwinThingB")));
}

struct LoadFailure
{
  const char* name;
  OdResult code;
  bool reactorsTold; // a file was found, so the load began
};

class ModuleLoadFailures : public ModulesTest, public ::testing::WithParamInterface<LoadFailure>
{};

TEST_P(ModuleLoadFailures, LeaveTheLinkerUnchangedAndReport)
{
  const LoadFailure& f = GetParam();
  OdRxModulePtr fake = linker()->loadModule(OdString("Fake"));
  m_reactor.events.clear();

  EXPECT_TRUE(linker()->loadModule(OdString(f.name), true).isNull());
  try {
    linker()->loadModule(OdString(f.name), false);
    ADD_FAILURE() << "a failed load that is not silent raises";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), f.code);
    EXPECT_NE(std::wstring(e.description().c_str()).find(OdString(f.name).c_str()), std::wstring::npos)
      << e.description().toUtf8();
  }
  EXPECT_EQ(linker()->loadedModuleNames(), Texts{OdString("Fake")});
  EXPECT_TRUE(linker()->getModule(OdString(f.name)).isNull());
  const OdString name(f.name);
  const Texts told{OdString("willLoad ") + name, OdString("loadAborted ") + name};
  EXPECT_EQ(m_reactor.events.size(), f.reactorsTold ? 4u : 0u);
  if (f.reactorsTold) {
    EXPECT_EQ(Texts(m_reactor.events.begin(), m_reactor.events.begin() + 2), told);
  }
}

INSTANTIATE_TEST_SUITE_P(Runtime, ModuleLoadFailures,
                         ::testing::Values(LoadFailure{"NoSuchModule", eFileNotFound, false},
                                           LoadFailure{"NotAModule", eNotThatKindOfClass, true},
                                           LoadFailure{"ThrowingInit", eInvalidInput, true},
                                           LoadFailure{"/no/such/folder/Fake.tx", eFileNotFound, false}));

TEST_F(ModulesTest, ModuleLockCountNeverFrees)
{
  OdRxModulePtr fake = linker()->loadModule(OdString("Fake"));
  OdRxModule* raw = fake.get();
  const long held = raw->numRefs(); // the linker's and ours
  EXPECT_EQ(held, 2);
  fake.release();
  linker()->unloadModule(OdString("Fake"));

  // The wrapper itself: from 0, and release at 0 only asserts.
  struct Probe : OdRxModule
  {
    void initApp() override {}
    void uninitApp() override {}
  };
  OdRxModule* probe = odrxStaticModuleFactory<Probe>(nullptr, OdString("Probe"));
  EXPECT_EQ(probe->numRefs(), 0);
  EXPECT_EQ(odrxStaticModuleFactory<Probe>(nullptr, OdString("Probe")), probe); // one instance
  AssertRecorder::clearAll();
  probe->release();
  EXPECT_TRUE(AssertRecorder::contains("m_nLockCount"));
  EXPECT_EQ(probe->numRefs(), 0);
  probe->deleteModule();
  EXPECT_EQ((OdRxModuleImpl<Probe, OdRxModule>::instance()), nullptr);
}

struct LinkedModule : OdRxModule
{
  void initApp() override { ++inits; }
  void uninitApp() override { ++uninits; }
  static int inits, uninits;
};
int LinkedModule::inits = 0;
int LinkedModule::uninits = 0;

TEST_F(ModulesTest, RegisteredFactoryIsFoundBeforeTheFile)
{
  LinkedModule::inits = LinkedModule::uninits = 0;
  odrxRegisterModuleFactory(OdString("Fake"), &odrxStaticModuleFactory<LinkedModule>);
  OdRxModulePtr m = linker()->loadModule(OdString("Fake"), false);
  odrxUnregisterModuleFactory(OdString("Fake"));
  ASSERT_FALSE(m.isNull());
  EXPECT_EQ(LinkedModule::inits, 1);
  EXPECT_FALSE(classRegistered("FakeThing")); // not the file's module
  EXPECT_EQ(m->sysData(), nullptr);
  m.release();
  EXPECT_TRUE(linker()->unloadModule(OdString("Fake")));
  EXPECT_EQ(LinkedModule::uninits, 1);
}

TEST_F(ModulesTest, UnloadUnreferencedAndUninitializeUnloadEverything)
{
  OdRxModulePtr kept = linker()->loadModule(OdString("TwinA"));
  linker()->loadModule(OdString("Nested"));
  EXPECT_EQ(linker()->loadedModuleNames().size(), 3u);

  EXPECT_TRUE(linker()->unloadUnreferenced());
  EXPECT_EQ(linker()->loadedModuleNames(), Texts{OdString("TwinA")});
  EXPECT_FALSE(classRegistered("FakeThing"));
  EXPECT_FALSE(linker()->unloadUnreferenced());
  kept.release();

  linker()->loadModule(OdString("Fake"));
  odUninitialize();
  EXPECT_FALSE(classRegistered("FakeThing"));
  EXPECT_FALSE(classRegistered("TwinThingA"));
  odInitialize(&m_services); // for TearDown
}

class RecordingAtom : public OdApcAtom
{
public:
  void apcEntryPoint(OdApcParamType parameter) override
  {
    if (parameter < 0)
      throw OdError(eInvalidInput);
    std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
    ++runs;
  }
  std::mutex mutex;
  std::set<std::thread::id> threads;
  int runs = 0;
};

TEST_F(ModulesTest, ThreadPoolRunsEachEntryPointOnAThreadOfItsOwn)
{
  OdRxModulePtr module = linker()->loadModule(OdString("ThreadPool"), false);
  OdRxThreadPoolServicePtr pool = OdRxThreadPoolService::cast(module);
  ASSERT_FALSE(pool.isNull());
  EXPECT_GE(pool->numCPUs(), 1);
  EXPECT_EQ(pool->ready(), pool->numCPUs());

  OdStaticRxObject<RecordingAtom> atoms[4];
  OdApcQueuePtr queue = pool->newMTQueue(26, 0, 3);
  for (auto& atom : atoms)
    queue->addEntryPoint(&atom, 0);
  queue->wait();
  std::set<std::thread::id> all;
  for (auto& atom : atoms) {
    EXPECT_EQ(atom.runs, 1);
    all.insert(atom.threads.begin(), atom.threads.end());
  }
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(all.count(std::this_thread::get_id()), 0u);

  // A failing entry point reaches the caller through wait, after the others finished.
  queue->addEntryPoint(&atoms[0], -1);
  queue->addEntryPoint(&atoms[1], 0);
  try {
    queue->wait();
    ADD_FAILURE() << "wait passes the entry point's error on";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_EQ(atoms[1].runs, 2);
  queue->wait(); // the error was handed on once
}
} // namespace
} // namespace sdkrt
