// The add-in registry: loading by name (resolution, pairs, reasons, failure), unloading, the
// bulk loads and unloads by kind and reason, lookup, the profile list, "startup.rx" and the
// profile and document events.
#include <QSettings>

#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxModule.h"
#include "RxSystemServices.h"
#include "addintestsupport.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace noru::test::moduleservices
{
namespace
{
using App = CVyAppInfo;

// Notes the records in the order UnloadModules unloads them.
class Registry : public CVyApplicationsImpl
{
public:
  // Names stand in the order of the unload calls. Records that were not loaded when their turn
  // came are noted too, which is why the unload test expects "NEVER.LSP" as well.
  std::vector<CVyString> unloaded;

protected:
  // The name is noted before the base method runs, so the note does not depend on what unloading
  // does to the record.
  void UnloadRecord(CVyAppInfoImpl* app, CVyDocument* document) override
  {
    unloaded.push_back(app->GetAppName());
    CVyApplicationsImpl::UnloadRecord(app, document);
  }
};

// The support path is the one folder "support", so a file made there with makeFile is found by its
// bare name. Each test gets a fixture, and with it a registry, of its own.
class RegistryTest : public AddInTest
{
protected:
  // Runs once for the suite before its first test, so the settings class is set up before store()
  // makes an object of it. A derived fixture inherits it, and it runs again for that suite.
  static void SetUpTestSuite() { CVySettingsImpl::OnCreate(); }
  void SetUp() override
  {
    AddInTest::SetUp();
    setSupportPath({folder("support")});
  }
  std::unique_ptr<CVySettingsImpl> store()
  {
    return std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(folder("Profile.xml")), false);
  }
  Registry registry;
};

TEST_F(RegistryTest, LoadingANameQueuesTheLispLoadThatTheLoadContextRuns)
{
  const QString file = makeFile("support/tools.lsp");
  // The bare name is looked up on the support path, and the new record holds the full path found
  // there.
  App* app = registry.LoadApplication(&first, L"tools.lsp");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->GetFileName().toQString(), file);
  EXPECT_EQ(app->GetStatus(), App::kStatusLoaded);
  // Nothing configured this record. One made by the request itself gets the command reason.
  EXPECT_EQ(app->GetLoadReasons(), App::kReasonCommand);
  ASSERT_EQ(lisp.runs.size(), 1u);
  // The load runs as LISP text holding the resolved path, not the typed name, and in the document
  // of the request.
  EXPECT_EQ(lisp.runs[0].first, "(load \"" + file.toStdString() + "\")");
  EXPECT_EQ(lisp.runs[0].second, &first);

  // The same name again: the same record, run again, one pair.
  EXPECT_EQ(registry.LoadApplication(&first, L"tools.lsp"), app);
  EXPECT_EQ(lisp.runs.size(), 2u);
  EXPECT_EQ(registry.GetAppCount(), 1);
  std::vector<App*> apps;
  registry.GetApplicationsByDocument(&first, apps);
  EXPECT_EQ(apps, std::vector<App*>{app});
}

TEST_F(RegistryTest, AFailedLoadDropsOnlyARecordMadeForIt)
{
  // An absolute name is taken as given, so the load fails for want of a file. The record made for
  // the request goes with it and the count is back at 0.
  EXPECT_EQ(registry.LoadApplication(&first, L"/nowhere/tool"), nullptr);
  EXPECT_EQ(registry.GetAppCount(), 0);

  // A configured record stays, marked failed, so the profile keeps it.
  CVyAppInfo* configured = registry.CreateAppInfo(L"/nowhere/other");
  // This record exists before the request, which is what lets it survive the failed load.
  configured->SetLoadReasons(App::kReasonStartup);
  EXPECT_EQ(registry.LoadApplication(&first, L"/nowhere/other"), nullptr);
  ASSERT_EQ(registry.GetAppCount(), 1);
  EXPECT_EQ(registry.GetAppInfo(0), configured);
  EXPECT_EQ(configured->GetStatus(), App::kStatusFailed);
  EXPECT_EQ(configured->GetLoadReasons(), App::kReasonStartup);
}

// A LISP file whose load ends in an error is not loaded: the request answers null, so that its
// caller can report it, and a configured record is marked failed.
TEST_F(RegistryTest, ALispFileThatFailsToLoadIsNotCountedLoaded)
{
  makeFile("support/broken.lsp");
  // Codes are keyed by run number from 0: this entry fails the first run, codes[1] below the
  // second. The third run has no entry and succeeds.
  lisp.codes[0] = -5001;
  EXPECT_EQ(registry.LoadApplication(&first, L"broken.lsp"), nullptr);
  EXPECT_EQ(registry.GetAppCount(), 0);
  // The expression did run; the failure comes from its result and not from a file that could not
  // be found.
  ASSERT_EQ(lisp.runs.size(), 1u);

  CVyAppInfo* configured = registry.CreateAppInfo(CVyString(makeFile("support/suite.lsp")));
  configured->SetLoadReasons(App::kReasonStartup);
  lisp.codes[1] = -5002;
  EXPECT_EQ(registry.LoadApplication(&first, L"suite.lsp"), nullptr);
  EXPECT_EQ(configured->GetStatus(), App::kStatusFailed);
  // -1 is the load index of a record that does not count as loaded, so a failed load takes no
  // place in the load order.
  EXPECT_EQ(configured->GetLoadOrderIndex(), -1);
  // A later load that succeeds counts.
  EXPECT_EQ(registry.LoadApplication(&first, L"suite.lsp"), configured);
  EXPECT_EQ(configured->GetStatus(), App::kStatusLoaded);
}

TEST_F(RegistryTest, AnExistingRecordKeepsItsReasons)
{
  CVyAppInfo* app = registry.CreateAppInfo(CVyString(makeFile("support/keep.lsp")));
  app->SetLoadReasons(App::kReasonStartup);
  // The record was made with the full path and is asked for by bare name. Both lead to the same
  // file, so the request answers the existing record and leaves the start-up reason alone instead
  // of adding the command reason.
  EXPECT_EQ(registry.LoadApplication(&first, L"keep.lsp"), app);
  EXPECT_EQ(app->GetLoadReasons(), App::kReasonStartup);
}

TEST_F(RegistryTest, UnloadingALoadedLispFileRemovesIt)
{
  makeFile("support/tools.lsp");
  ASSERT_NE(registry.LoadApplication(&first, L"tools.lsp"), nullptr);
  EXPECT_TRUE(registry.UnloadApplication(&first, L"tools.lsp"));
  // The record came from a command, so unloading removes it with its document pair. The second
  // request below finds nothing and answers false.
  EXPECT_EQ(registry.GetAppCount(), 0);
  EXPECT_TRUE(registry.Mapping().pairs().empty());
  EXPECT_FALSE(registry.UnloadApplication(&first, L"tools.lsp"));
}

TEST_F(RegistryTest, FindingByPathFileNameAndModuleName)
{
  CVyAppInfo* lispApp = registry.CreateAppInfo(L"/a/b/Loader.lsp");
  CVyAppInfo* tx = registry.CreateAppInfo(L"/a/b/mymod.tx");
  // Paths and file names match without regard to case.
  EXPECT_EQ(registry.FindApplication(L"/A/B/loader.LSP"), lispApp);
  EXPECT_EQ(registry.FindApplication(L"loader.lsp"), lispApp);
  // A name without an extension finds the TX module by its module name. A LISP file has no such
  // name, so "loader" below finds nothing although Loader.lsp is registered.
  EXPECT_EQ(registry.FindApplication(L"MyMod"), tx);
  EXPECT_EQ(registry.FindApplication(L"loader"), nullptr);
  // Indexes outside the list answer null at both ends: there are two records, so 2 is the first
  // one past the end.
  EXPECT_EQ(registry.GetAppInfo(-1), nullptr);
  EXPECT_EQ(registry.GetAppInfo(2), nullptr);
}

TEST_F(RegistryTest, UnloadModulesUnloadsInReverseLoadOrder)
{
  // The bulk unload below does nothing before Initialize.
  registry.Initialize();
  for (const wchar_t* name : {L"/x/c.lsp", L"/x/a.lsp", L"/x/b.lsp"})
    registry.CreateAppInfo(name)->SetLoadReasons(App::kReasonStartup);
  registry.CreateAppInfo(L"/x/never.lsp")->SetLoadReasons(App::kReasonStartup);
  // Loaded in the order b, c, a; the fourth stays unloaded.
  for (int index : {2, 0, 1})
    ASSERT_TRUE(registry.GetAppInfo(index)->Load(&first));

  registry.UnloadModules(&first, CVyApplicationsImpl::kAllKinds, CVyApplicationsImpl::kAllReasons);
  std::vector<QString> order;
  for (const CVyString& name : registry.unloaded)
    order.push_back(name);
  // The records are c, a, b, never at indexes 0 to 3. Loading 2, 0, 1 gives the order b, c, a, so
  // unloading goes a, c, b, and the record without a load index comes last.
  EXPECT_EQ(order, (std::vector<QString>{"A.LSP", "C.LSP", "B.LSP", "NEVER.LSP"}));
  // Unlike a record made by a command, one with the start-up reason stays in the list after
  // unloading.
  EXPECT_EQ(registry.GetAppInfo(0)->GetStatus(), App::kStatusNotLoaded);
}

TEST_F(RegistryTest, BeforeInitializeNothingLoadsOrUnloads)
{
  CVyAppInfo* app = registry.CreateAppInfo(L"/x/a.lsp");
  app->SetLoadReasons(App::kReasonStartup);
  // The profile event loads into the documents the manager lists, so one must be open for the
  // second half of the test to load anything.
  hub.manager.documents = {&first};
  registry.currentProfileChanged(L"Test");
  EXPECT_EQ(app->GetStatus(), App::kStatusNotLoaded);

  registry.Initialize();
  registry.currentProfileChanged(L"Test");
  EXPECT_EQ(app->GetStatus(), App::kStatusLoaded);
  std::vector<App*> apps;
  registry.GetApplicationsByDocument(&first, apps);
  EXPECT_EQ(apps.size(), 1u);

  // The event before a profile change is the counterpart of the one after it: it unloads what that
  // one loaded.
  registry.currentProfileWillChange(L"Test");
  EXPECT_EQ(app->GetStatus(), App::kStatusNotLoaded);
}

TEST_F(RegistryTest, TheProfileListRoundTripsThroughItsItems)
{
  auto settings = store();
  registry.CreateAppInfo(L"/x/one.lsp")->SetLoadReasons(App::kReasonStartup);
  registry.CreateAppInfo(L"/x/typed.lsp")->SetLoadReasons(App::kReasonCommand); // not stored
  CVyAppInfo* ext = registry.CreateAppInfo(L"/x/ext.vrx");
  ext->SetType(App::kAppTypeExtendedApi); // uses its number, writes nothing
  registry.CreateAppInfo(L"/x/two.lsp");
  // The stale item is written under a group in capitals, and Save must still clear it; otherwise
  // "item9" would turn up among the groups read below.
  settings->Write<int>(L"/APPLICATIONS/Item9", L"Reasons", 2); // an old list goes first

  ASSERT_TRUE(registry.Save(settings.get(), CVyApplicationsImpl::GetKeyName()));
  std::vector<QString> items;
  for (const CVyString& group : settings->GetGroups(L"/Applications"))
    items.push_back(QString(group).toLower());
  std::sort(items.begin(), items.end());
  // Numbers start at 1. one.lsp takes 1, typed.lsp is skipped without using a number, ext.vrx uses
  // 2 without writing, and two.lsp takes 3.
  EXPECT_EQ(items, (std::vector<QString>{"item1", "item3"}));
  EXPECT_EQ(settings->Read<QString>(L"/Applications/Item3", L"Name"), "TWO.LSP");

  CVyApplicationsImpl again;
  // Load pairs the records it reads with the active document, so this must be set first. Two
  // records give the two pairs checked below.
  activeDocument() = &first;
  ASSERT_TRUE(again.Load(settings.get(), CVyApplicationsImpl::GetKeyName()));
  ASSERT_EQ(again.GetAppCount(), 2);
  CVyAppInfo* one = again.FindApplication(L"/x/one.lsp");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetLoadReasons(), App::kReasonStartup);
  EXPECT_EQ(one->GetType(), App::kAppTypeLisp);
  EXPECT_EQ(again.Mapping().pairs().size(), 2u);
  EXPECT_EQ(again.Mapping().pairs()[0].first, &first);

  // Reading the same list again finds the records instead of adding new ones.
  again.Load(settings.get(), CVyApplicationsImpl::GetKeyName());
  EXPECT_EQ(again.GetAppCount(), 2);
}

TEST_F(RegistryTest, ClosingADocumentUnloadsItsAddInsAndForgetsItsPairs)
{
  registry.Initialize();
  CVyAppInfo* app = registry.CreateAppInfo(L"/x/a.lsp");
  ASSERT_TRUE(registry.LoadApplication(&first, L"/x/a.lsp"));
  registry.DocumentToBeDestroyed(&first);
  EXPECT_EQ(app->GetStatus(), App::kStatusNotLoaded);
  // Loading without a document first and then for the first document leaves pairs of both sorts.
  // DocumentDestroyed must drop the ones that name the closed document.
  registry.LoadApplication(nullptr, L"/x/a.lsp");
  registry.LoadApplication(&first, L"/x/a.lsp");
  registry.DocumentDestroyed(&first, L"");
  for (const App2DocMapping::Pair& pair : registry.Mapping().pairs())
    EXPECT_NE(pair.first, &first);
}

TEST_F(RegistryTest, FilterAndDescriptions)
{
  // One "&" parts the label from its patterns, ";" parts the patterns, and "&&" ends the string.
  EXPECT_EQ(registry.FormatsFilterString().toQString(), "Lisp Files (*.lsp *.mnl)&*.lsp;*.mnl&&");
  EXPECT_EQ(registry.DefaultFormat().toQString(), "lsp");
  EXPECT_EQ(registry.FileDescription(L"/x/A.LSP").toQString(), "Lisp file");
  EXPECT_EQ(registry.FileDescription(L"m.tx").toQString(), "TX file");
  // An extension the registry does not know is its own description.
  EXPECT_EQ(registry.FileDescription(L"m.xyz").toQString(), "xyz");
}

// ---- startup.rx ----

class RxModule : public OdRxModule
{
public:
  void initApp() override { ++loads; }
  void uninitApp() override {}
  // Static because the linker creates the module through the factory and the test has no instance
  // to ask. It outlives a test, so the test sets it back to 0 before loading.
  static int loads;
};
int RxModule::loads = 0;

class StartupRxTest : public RegistryTest
{
protected:
  void SetUp() override
  {
    RegistryTest::SetUp();
    // The module factories and the linker need the SDK running. TearDown stops it before the base
    // fixture is taken down, the reverse of this order.
    odInitialize(&m_services);
  }
  void TearDown() override
  {
    odUninitialize();
    RegistryTest::TearDown();
  }
  // A member, so that it outlives odUninitialize in TearDown.
  OdStaticRxObject<OdRxSystemServices> m_services;
};

TEST_F(StartupRxTest, ALineRegistersTheModuleOnTheSupportPathWhichLoadsThroughTheLinker)
{
  // "mymod" is found once ".tx" is added, "MyOther.TX" as it stands, and "missing" has no file and
  // gets no record. Three lines therefore give two records.
  makeFile("support/startup.rx", "mymod\nMyOther.TX\nmissing\n");
  const QString mymod = makeFile("support/mymod.tx");
  makeFile("support/MyOther.TX");
  // The factory is registered under the full path the record will hold, so the linker makes an
  // RxModule instead of opening the test file. MyOther.TX has no factory and fails to load.
  odrxRegisterModuleFactory(OdString(mymod.toStdWString().c_str()), &odrxStaticModuleFactory<RxModule>);
  RxModule::loads = 0;

  registry.LoadStartupRx(nullptr);
  ASSERT_EQ(registry.GetAppCount(), 2);
  CVyAppInfo* app = registry.GetAppInfo(0);
  EXPECT_EQ(app->GetAppName().toQString(), "MYMOD.TX");
  EXPECT_EQ(app->GetFileName().toQString(), mymod);
  EXPECT_EQ(app->GetType(), App::kAppTypeTx);
  EXPECT_EQ(app->GetLoadReasons(), App::kReasonLoad);
  EXPECT_EQ(registry.GetAppInfo(1)->GetAppName().toQString(), "MYOTHER.TX");

  // A second pass adds nothing.
  registry.LoadStartupRx(nullptr);
  EXPECT_EQ(registry.GetAppCount(), 2);

  // LoadStartupRx registers without Initialize, but the bulk load needs it.
  registry.Initialize();
  registry.LoadModules(&first, App::kAppTypeTx, App::kReasonLoad);
  EXPECT_EQ(app->GetStatus(), App::kStatusLoaded);
  EXPECT_EQ(RxModule::loads, 1);
  // Not a module: marked failed, still registered.
  EXPECT_EQ(registry.GetAppInfo(1)->GetStatus(), App::kStatusFailed);
  EXPECT_EQ(registry.GetAppCount(), 2);
  // The factory table belongs to the SDK and not to the fixture, so the entry is taken out by
  // hand.
  odrxUnregisterModuleFactory(OdString(mymod.toStdWString().c_str()));
}

TEST_F(StartupRxTest, WithoutTheListNothingIsRegistered)
{
  registry.LoadStartupRx(nullptr);
  EXPECT_EQ(registry.GetAppCount(), 0);
}
} // namespace
} // namespace noru::test::moduleservices
