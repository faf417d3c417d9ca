// The add-in record: name and kind from the path, the words of kinds and reasons, loading by
// kind (LISP through the load context and its queue, SDK extension modules through the linker),
// unloading, the load order index, and the stored form in a profile.
#include <QSettings>

#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxModule.h"
#include "RxSystemServices.h"
#include "addintestsupport.h"
#include "preferences/cvysettingsimpl.h"

namespace noru::test::moduleservices
{
namespace
{
using App = CVyAppInfo;

// The name is the last path component in upper case with its extension kept, and the kind follows
// from the last extension alone, whatever its case: "/x/tools.old.lsp" gives TOOLS.OLD.LSP and
// LISP. An extension that maps to no kind, such as .dylib or .vrx here, gives kAppTypeNone just as
// a missing one does.
TEST(AppInfoRecord, NameAndKindComeFromThePath)
{
  struct Case
  {
    const wchar_t* path;
    const wchar_t* name;
    App::_ApplicationType type;
  };
  const Case cases[] = {
    {L"/x/tools.old.lsp", L"TOOLS.OLD.LSP", App::kAppTypeLisp},
    {L"/x/Loader.MNL", L"LOADER.MNL", App::kAppTypeLisp},
    {L"/x/tool", L"TOOL", App::kAppTypeNone},
    {L"/x/addin.so", L"ADDIN.SO", App::kAppTypeDll},
    {L"/x/addin.dylib", L"ADDIN.DYLIB", App::kAppTypeNone},
    {L"/x/Mod.TX", L"MOD.TX", App::kAppTypeTx},
    {L"/x/ext.vrx", L"EXT.VRX", App::kAppTypeNone},
  };
  for (const Case& c : cases) {
    CVyAppInfoImpl app(c.path);
    EXPECT_EQ(app.GetAppName().toQString(), QString::fromWCharArray(c.name)) << c.path;
    EXPECT_EQ(app.GetType(), c.type) << c.path;
    // A new record has not been loaded, whatever its kind: its only reason is kReasonLoad, and
    // index -1 means it has no place in the load order.
    EXPECT_EQ(app.GetStatus(), App::kStatusNotLoaded);
    EXPECT_EQ(app.GetLoadReasons(), App::kReasonLoad);
    EXPECT_EQ(app.GetLoadOrderIndex(), -1);
  }
}

TEST(AppInfoRecord, WordsOfKindsAndReasons)
{
  EXPECT_EQ(CVyAppInfoImpl::ConvertApplicationType(App::kAppTypeTx).toQString(), "TX");
  // A kind without a word converts to the empty string.
  EXPECT_EQ(CVyAppInfoImpl::ConvertApplicationType(App::kAppTypeExtendedApi).toQString(), "");
  EXPECT_EQ(CVyAppInfoImpl::ConvertApplicationType(CVyString(L"LISP")), App::kAppTypeLisp);
  // Words are matched with case, unlike file extensions, so "lisp" names no kind.
  EXPECT_EQ(CVyAppInfoImpl::ConvertApplicationType(CVyString(L"lisp")), App::kAppTypeNone);
  EXPECT_EQ(CVyAppInfoImpl::ConvertLoadReasons(App::kReasonStartup).toQString(), "STARTUP");
  EXPECT_EQ(CVyAppInfoImpl::ConvertLoadReasons(App::kReasonKeep).toQString(), "");
  // 10 is kReasonStartup and kReasonLoad combined. A word stands for a single reason, so a
  // combination converts to the empty string.
  EXPECT_EQ(CVyAppInfoImpl::ConvertLoadReasons(static_cast<App::_LoadReasons>(10)).toQString(), "");
  EXPECT_EQ(CVyAppInfoImpl::ConvertLoadReasons(CVyString(L"TRANSPARENT")), App::kReasonTransparent);
  // A word that is not recognised reads as kReasonDisable; here only the case differs from
  // STARTUP.
  EXPECT_EQ(CVyAppInfoImpl::ConvertLoadReasons(CVyString(L"Startup")), App::kReasonDisable);
}

TEST_F(AddInTest, AFileOfUnknownKindFailsToLoadAndHasNoIndex)
{
  CVyAppInfoImpl app(L"/x/tool");
  EXPECT_FALSE(app.Load(&first));
  EXPECT_EQ(app.GetStatus(), App::kStatusFailed);
  EXPECT_EQ(app.GetLoadOrderIndex(), -1);
}

TEST_F(AddInTest, ALispFileWithoutDocumentCountsAsLoadedAndALaterLoadRunsIt)
{
  CVyAppInfoImpl app(L"/x/tools.lsp");
  // With no document there is no kernel to run the file in, yet the load succeeds: the record
  // becomes loaded and takes an index while nothing is run or queued.
  ASSERT_TRUE(app.Load(nullptr));
  EXPECT_EQ(app.GetStatus(), App::kStatusLoaded);
  EXPECT_TRUE(lisp.runs.empty());
  const int firstIndex = app.GetLoadOrderIndex();
  EXPECT_GE(firstIndex, 0);

  // The loaded status does not short-circuit a second call. With a document the expression runs at
  // once, because no other context is active, and the record moves to a later index.
  ASSERT_TRUE(app.Load(&first));
  ASSERT_EQ(lisp.runs.size(), 1u);
  EXPECT_EQ(lisp.runs[0].first, "(load \"/x/tools.lsp\")");
  EXPECT_EQ(lisp.runs[0].second, &first);
  EXPECT_GT(app.GetLoadOrderIndex(), firstIndex);
  EXPECT_TRUE(CVyAppInfoImpl::QueuedLispLoads().empty());
}

TEST_F(AddInTest, ADocumentWithoutLispKernelRunsNothing)
{
  lisp.withoutLisp.push_back(&first);
  CVyAppInfoImpl app(L"/x/tools.lsp");
  // The missing kernel is not a failure of the load. The request is also not kept for later, so
  // the queue ends empty.
  EXPECT_TRUE(app.Load(&first));
  EXPECT_TRUE(lisp.runs.empty());
  EXPECT_TRUE(CVyAppInfoImpl::QueuedLispLoads().empty());
}

TEST_F(AddInTest, AFileNameCannotChangeTheLoadExpression)
{
  // The name holds quotes and a backslash. Each gets a backslash in front when the expression is
  // built, so the whole path stays inside one string literal and the kernel sees a single load
  // call.
  CVyAppInfoImpl app(L"/x/a\") (command \"_QUIT\") (\\.lsp");
  ASSERT_TRUE(app.Load(&first));
  ASSERT_EQ(lisp.runs.size(), 1u);
  EXPECT_EQ(lisp.runs[0].first, "(load \"/x/a\\\") (command \\\"_QUIT\\\") (\\\\.lsp\")");
}

// A context whose run does what the test gives it.
class Context : public CVyExecutionContext
{
public:
  explicit Context(std::function<void()> body) : CVyExecutionContext(0), m_body(std::move(body)) {}
  CVyExpressionParser* GetVyExpressionParser() override { return nullptr; }
  OdResBufPtr Run(CVyExpressionParser*) override
  {
    m_body();
    return OdResBufPtr();
  }
  int GetExecutionMode() const override { return 1; }
  void SetExecutionMode(int) override {}

private:
  std::function<void()> m_body;
};

TEST_F(AddInTest, LoadsWhileContextsAreNestedWaitForTheNextLoadContext)
{
  CVyAppInfoImpl one(L"/x/one.lsp");
  CVyAppInfoImpl two(L"/x/two.lsp");
  // One token on the first document and none on the second, so the checks below cover both taking
  // a token off and leaving an empty stack alone.
  first.context.tokens.resize(1);
  Context inner([&] {
    EXPECT_TRUE(one.Load(&first));
    EXPECT_TRUE(two.Load(&second));
  });
  // Inner is started from within outer's run with outer as its parent, so both contexts are active
  // when the loads are requested. That nesting is what sends them to the queue instead of the
  // kernel.
  Context outer([&] { inner.Start(CVyExecutionContext::GetActiveVyExecutionContext(), nullptr); });
  outer.Start(nullptr, nullptr);

  EXPECT_TRUE(lisp.runs.empty());
  ASSERT_EQ(CVyAppInfoImpl::QueuedLispLoads().size(), 2u);
  // The request's own token went; a document without tokens keeps its stack as it was.
  EXPECT_TRUE(first.context.tokens.empty());
  // The record counts as loaded as soon as its request is queued, before the kernel has seen the
  // file.
  EXPECT_EQ(one.GetStatus(), App::kStatusLoaded);

  // Codes are keyed by run number from 0: the first run answers the default 5100, the second
  // -5001, and the load context's answer carries -5001.
  lisp.codes[1] = -5001;
  // The context is made for the first document, but it drains the whole queue in request order,
  // and each file runs in the document it was requested for.
  CVyLISPExecutionContextImpl loads(&first, 1);
  OdResBufPtr answer = loads.Start(nullptr, nullptr);
  ASSERT_EQ(lisp.runs.size(), 2u);
  EXPECT_EQ(lisp.runs[0].first, "(load \"/x/one.lsp\")");
  EXPECT_EQ(lisp.runs[1].second, &second);
  EXPECT_EQ(answer->restype(), -5001);
  EXPECT_TRUE(CVyAppInfoImpl::QueuedLispLoads().empty());
}

TEST_F(AddInTest, AClosedDocumentsQueuedLoadsAreDropped)
{
  CVyAppInfoImpl one(L"/x/one.lsp");
  CVyAppInfoImpl two(L"/x/two.lsp");
  Context inner([&] {
    one.Load(&first);
    two.Load(&second);
  });
  Context outer([&] { inner.Start(CVyExecutionContext::GetActiveVyExecutionContext(), nullptr); });
  outer.Start(nullptr, nullptr);

  // Only the entries of the given document go; the second document's request stays and is the one
  // run below.
  CVyAppInfoImpl::DropQueuedLispLoads(&first);
  EXPECT_EQ(CVyAppInfoImpl::RunQueuedLispLoads(), 5100);
  ASSERT_EQ(lisp.runs.size(), 1u);
  EXPECT_EQ(lisp.runs[0].second, &second);
}

TEST_F(AddInTest, UnloadByKind)
{
  CVyAppInfoImpl lispApp(L"/x/a.lsp");
  ASSERT_TRUE(lispApp.Load(nullptr));
  // Unloading a LISP file puts the record back to not loaded and clears its index.
  EXPECT_TRUE(lispApp.Unload(nullptr));
  EXPECT_EQ(lispApp.GetStatus(), App::kStatusNotLoaded);
  EXPECT_EQ(lispApp.GetLoadOrderIndex(), -1);

  CVyAppInfoImpl failed(L"/x/tool");
  failed.Load(&first);
  EXPECT_TRUE(failed.Unload(&first)); // not loaded: nothing to do
  EXPECT_EQ(failed.GetStatus(), App::kStatusFailed);

  // A file of no known kind cannot reach the loaded state through Load, so the status is set by
  // hand. Unload then refuses and leaves the status as it was.
  CVyAppInfoImpl external(L"/x/tool");
  external.SetStatus(App::kStatusLoaded);
  EXPECT_FALSE(external.Unload(nullptr));
  EXPECT_EQ(external.GetStatus(), App::kStatusLoaded);
}

// ---- SDK extension modules ----

class TxModule : public OdRxModule
{
public:
  void initApp() override { ++loads; }
  void uninitApp() override {}
  // Static because the linker creates the module through its factory, so the test holds no
  // instance to ask.
  static int loads;
};
int TxModule::loads = 0;

// The SDK is started after the hub is installed and shut down before the hub is removed. The
// services object is a member, so it outlives the SDK's use of it.
class TxLoadTest : public AddInTest
{
protected:
  void SetUp() override
  {
    AddInTest::SetUp();
    odInitialize(&m_services);
  }
  void TearDown() override
  {
    odUninitialize();
    AddInTest::TearDown();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

TEST_F(TxLoadTest, AnExtensionModuleLoadsThroughTheLinker)
{
  // The file is empty; the module comes from the factory registered under this same path, so both
  // must use the identical string.
  const QString path = makeFile("mods/mymod.tx");
  odrxRegisterModuleFactory(OdString(path.toStdWString().c_str()), &odrxStaticModuleFactory<TxModule>);
  TxModule::loads = 0;
  CVyAppInfoImpl app{CVyString(path)};
  EXPECT_TRUE(app.Load(&first));
  EXPECT_EQ(app.GetStatus(), App::kStatusLoaded);
  EXPECT_EQ(TxModule::loads, 1);
  EXPECT_GE(app.GetLoadOrderIndex(), 0);
  // The registration is not tied to the fixture and has to be taken back by hand.
  odrxUnregisterModuleFactory(OdString(path.toStdWString().c_str()));

  CVyAppInfoImpl missing{CVyString(folder("mods/none.tx"))};
  EXPECT_FALSE(missing.Load(&first));
  EXPECT_EQ(missing.GetStatus(), App::kStatusFailed);
}

// ---- Stored form ----

class StoredFormTest : public AddInTest
{
protected:
  static void SetUpTestSuite() { CVySettingsImpl::OnCreate(); }
  // The store's file lies in the test's own temporary folder, so records do not carry over between
  // tests.
  std::unique_ptr<CVySettingsImpl> store()
  {
    return std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(folder("Profile.xml")), false);
  }
};

TEST_F(StoredFormTest, ARecordRoundTripsThroughItsGroup)
{
  auto settings = store();
  CVyAppInfoImpl app(L"/x/tools.lsp");
  app.SetAppDesc(L"Drawing tools");
  app.SetLoadReasons(App::kReasonStartup | App::kReasonLoad);
  app.SetGroupNames({L"TOOLS", L"MORE"});
  app.SetGlobalCommandNames({L"_LINEX", L"_ARCX"});
  app.SetLocalCommandNames({L"LINEX", L"ARCX"});
  ASSERT_TRUE(app.Save(settings.get(), L"/Applications/Item1"));
  EXPECT_EQ(settings->Read<QString>(L"/Applications/Item1", L"Type"), "LISP");
  // Reasons are stored as a combined number, while the kind is stored as its word.
  EXPECT_EQ(settings->Read<int>(L"/Applications/Item1", L"Reasons"), 10);

  // The path gives another name and no kind, so the values checked below can only have come from
  // the group.
  CVyAppInfoImpl back(L"/y/other");
  back.SetStatus(App::kStatusFailed);
  ASSERT_TRUE(back.Load(settings.get(), L"/Applications/Item1"));
  EXPECT_EQ(back.GetAppName().toQString(), "TOOLS.LSP");
  EXPECT_EQ(back.GetFileName().toQString(), "/x/tools.lsp");
  EXPECT_EQ(back.GetAppDesc().toQString(), "Drawing tools");
  EXPECT_EQ(back.GetType(), App::kAppTypeLisp);
  EXPECT_EQ(back.GetLoadReasons(), 10);
  // The status is not part of the stored form: the failed state set before reading survives it.
  EXPECT_EQ(back.GetStatus(), App::kStatusFailed);
  std::vector<CVyString> groups, global, local;
  back.GetGroupNames(groups);
  back.GetGlobalCommandNames(global);
  back.GetLocalCommandNames(local);
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(global.size(), 2u);
  // The loop indexes both lists by the same position, so the sizes must hold first. It drops the
  // leading underscore, so "_LINEX" is compared with "LINEX".
  ASSERT_EQ(local.size(), 2u);
  // The store matches keys without case, so the global names may come back folded; each still
  // pairs with its own local name.
  for (size_t i = 0; i < global.size(); ++i)
    EXPECT_EQ(QString(global[i]).mid(1).compare(QString(local[i]), Qt::CaseInsensitive), 0) << i;
}

TEST_F(StoredFormTest, ExtendedApiModulesAndManagedLibrariesWriteNothing)
{
  auto settings = store();
  CVyAppInfoImpl ext(L"/x/a.vrx");
  // The kind is set by hand because the .vrx extension gives none.
  ext.SetType(App::kAppTypeExtendedApi);
  CVyAppInfoImpl managed(L"/x/m.so");
  managed.SetManaged(true);
  // Save reports success for a record it skips, so true does not mean that a group was written.
  EXPECT_TRUE(ext.Save(settings.get(), L"/Applications/Item1"));
  EXPECT_TRUE(managed.Save(settings.get(), L"/Applications/Item2"));
  EXPECT_TRUE(settings->IsEmpty());
}

TEST_F(StoredFormTest, MissingOrWrongValuesReadAsEmpty)
{
  auto settings = store();
  settings->Write<QString>(L"/Applications/Item1", L"Type", QStringLiteral("lisp"));
  settings->Write<QString>(L"/Applications/Item1", L"Reasons", QStringLiteral("many"));
  CVyAppInfoImpl app(L"/x/a.lsp");
  // Reading replaces what the path had given: the name A.LSP becomes empty and the LISP kind is
  // lost, since "lisp" is not a kind's word. "many" is no number and reads as 0.
  app.Load(settings.get(), L"/Applications/Item1");
  EXPECT_EQ(app.GetType(), App::kAppTypeNone);
  EXPECT_EQ(app.GetLoadReasons(), 0);
  EXPECT_TRUE(app.GetAppName().isEmpty());
  EXPECT_FALSE(app.IsManaged());
}
} // namespace
} // namespace noru::test::moduleservices
