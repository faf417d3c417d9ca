// Hooks of add-ins: registrations per API object, filtered by application, removed by function;
// the process's mouse hook and its button mask.
#include <dlfcn.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "apitestsupport.h"
#include "devapi/cvymousehookcommand.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "support/paths.h"

using namespace noru::test::devapi;

namespace
{
std::vector<std::string> g_calls;
int g_mode = -1;
CQPXWrapper* g_api = nullptr;

int first(const std::uint64_t* name)
{
  g_calls.push_back("first");
  if (g_api)
    g_mode = g_api->qpx_entmod_type();
  return name && name[1] ? QPX_OK : QPX_ERROR;
}
int second(const std::uint64_t*)
{
  g_calls.push_back("second");
  return QPX_ERROR;
}

int g_button = 0;
double g_first[3] = {0, 0, 0};
short g_shortcutMenu = 0;
CVyHostAppServicesImpl* g_host = nullptr;
int mouse(int button, const double* a, const double*)
{
  g_button = button;
  std::copy(a, a + 3, g_first);
  g_shortcutMenu = g_host ? g_host->getSHORTCUTMENU() : -1;
  return QPX_OK;
}

class HookTest : public ApiTest
{
protected:
  void SetUp() override
  {
    ApiTest::SetUp();
    g_calls.clear();
    g_mode = -1;
    g_api = &api;
  }
  void TearDown() override
  {
    g_api = nullptr;
    ApiTest::TearDown();
  }

  OdDbObjectId addLine(bool withAcadData)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId id = space->appendOdDbEntity(line);
    if (withAcadData) {
      OdResBufPtr data = OdResBuf::newRb(1001);
      data->setString(OdString(L"ACAD"));
      OdResBufPtr text = OdResBuf::newRb(1000);
      text->setString(OdString(L"tagged"));
      data->setNext(text.get());
      line->setXData(data.get());
    }
    return id;
  }
};
} // namespace

TEST_F(HookTest, ModificationHooksRunInOrderAndForTheirApplicationOnly)
{
  const OdDbObjectId plain = addLine(false);
  const OdDbObjectId tagged = addLine(true);
  ASSERT_EQ(api.qpx_setdbmodhookW(first, nullptr), QPX_OK);
  ASSERT_EQ(api.qpx_setdbmodhookA(second, "ACAD"), QPX_OK);
  EXPECT_EQ(api.qpx_isdbmodhook(), QPX_OK);

  EXPECT_EQ(api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kErased, plain), QPX_OK);
  EXPECT_EQ(g_calls, std::vector<std::string>{"first"});
  EXPECT_EQ(g_mode, CQPXDatabaseReactor::kErased);
  EXPECT_EQ(api.qpx_entmod_type(), 0);

  g_calls.clear();
  // The second hook refuses: the list fails, and both still ran.
  EXPECT_EQ(api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kModified, tagged), QPX_ERROR);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kModified, OdDbObjectId()), QPX_ERROR);
}

TEST_F(HookTest, AHookIsRemovedByItsFunctionWhateverItsApplication)
{
  ASSERT_EQ(api.qpx_setselecthookW(first, L"ACAD"), QPX_OK);
  ASSERT_EQ(api.qpx_setselecthookW(first, L"ACAD"), QPX_OK);
  EXPECT_EQ(api.GetSelectReactor()->Hooks().size(), 1u);
  EXPECT_EQ(api.qpx_isselecthook(), QPX_OK);
  EXPECT_EQ(api.qpx_delselecthook(first), QPX_OK);
  EXPECT_EQ(api.qpx_delselecthook(first), QPX_NONE);
  EXPECT_EQ(api.qpx_isselecthook(), QPX_ERROR);

  api.qpx_setdbmodhookW(first, L"ACAD");
  api.qpx_setdbmodhookW(second, nullptr);
  EXPECT_EQ(api.qpx_deldbmodhook(first), QPX_OK);
  ASSERT_EQ(api.GetDatabaseReactor()->Hooks().size(), 1u);
  EXPECT_EQ(api.GetDatabaseReactor()->Hooks()[0].function, &second);
  EXPECT_EQ(api.qpx_purgedbmodhooklist(), QPX_OK);
  EXPECT_EQ(api.qpx_isdbmodhook(), QPX_ERROR);

  // Unbinding empties the lists; without a drawing the operations fail.
  api.qpx_setdbmodhookW(first, nullptr);
  api.SetDatabase(nullptr);
  EXPECT_EQ(api.qpx_isdbmodhook(), QPX_ERROR);
  EXPECT_EQ(api.qpx_setdbmodhookW(first, nullptr), QPX_ERROR);
  api.SetDatabase(&document);
  EXPECT_EQ(api.qpx_isdbmodhook(), QPX_ERROR);
}

TEST_F(HookTest, ASelectionHookThatAddsToASetDoesNotRunTheHooksAgain)
{
  static CQPXSelectReactor* reactor = nullptr;
  static int nested = 0;
  reactor = api.GetSelectReactor();
  nested = 0;
  const auto hook = [](const std::uint64_t* name) {
    OdDbObjectId id;
    CVyAPI::GetObjectId(name, id);
    nested = reactor->CallHook(id);
    return QPX_OK;
  };
  api.qpx_setselecthookW(hook, nullptr);
  EXPECT_EQ(api.GetSelectReactor()->CallHook(addLine(false)), QPX_OK);
  EXPECT_EQ(nested, QPX_OK);
  EXPECT_FALSE(api.GetSelectReactor()->IsBusy());
}

TEST_F(HookTest, TheRunningObjectIsTheOnlyNextOne)
{
  static CQPXWrapper* self = nullptr;
  static int answers[2] = {0, 0};
  static std::uint64_t seen[2] = {0, 0};
  self = &api;
  const auto hook = [](const std::uint64_t* name) {
    qpx_name null = {0, 0};
    qpx_name next = {0, 0};
    answers[0] = self->qpx_entnext_dbhook(null, next);
    seen[1] = next[1];
    answers[1] = self->qpx_entnext_dbhook(name, next);
    return QPX_OK;
  };
  api.qpx_setdbmodhookW(hook, nullptr);
  const OdDbObjectId id = addLine(false);
  api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kAppended, id);
  EXPECT_EQ(answers[0], QPX_OK);
  EXPECT_EQ(seen[1], id.asStableId());
  EXPECT_EQ(answers[1], QPX_ERROR);
}

TEST_F(HookTest, TheMouseHookGetsTheButtonsOfItsMask)
{
  g_host = host.get();
  CVyMouseHookCommand::Create();
  host->setSHORTCUTMENU(11);
  struct Case
  {
    std::uint16_t mask;
    int stored;
  };
  for (const Case& c : {Case{0x8003, 0}, Case{12, 7}, Case{2, 2}}) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(api.qpx_setmousehook(mouse, c.mask), QPX_OK);
    EXPECT_EQ(api.qpx_ismousehook(), c.stored);
  }
  g_button = 0;
  EXPECT_EQ(CQPXMouseReactor::CallMouseHook(1, OdGePoint3d(1, 2, 3), OdGePoint3d()), QPX_OK);
  EXPECT_EQ(g_button, 0);
  EXPECT_EQ(CQPXMouseReactor::CallMouseHook(2, OdGePoint3d(1, 2, 3), OdGePoint3d()), QPX_OK);
  EXPECT_EQ(g_button, 2);
  EXPECT_DOUBLE_EQ(g_first[1], 2.0);
  EXPECT_EQ(g_shortcutMenu, 32);
  EXPECT_EQ(host->getSHORTCUTMENU(), 11);
  EXPECT_EQ(api.qpx_delmousehook(), QPX_OK);
  EXPECT_EQ(api.qpx_ismousehook(), 0);
  // The mouse hook outlives a document's binding.
  api.qpx_setmousehook(mouse, 1);
  api.SetDatabase(nullptr);
  EXPECT_EQ(CQPXMouseReactor::GetHook(), &mouse);
  api.SetDatabase(&document);
  CVyMouseHookCommand::Destroy();
  g_host = nullptr;
}

TEST_F(HookTest, AModulesHooksGoWithTheModule)
{
  const QString path = noru::test::testAddInDir() + QStringLiteral("/NoruTestHookModule.so");
  void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto entityHook = reinterpret_cast<qpx_hookfunc>(dlsym(handle, "vyTestEntityHook"));
  auto mouseHook = reinterpret_cast<qpx_mousehookfunc>(dlsym(handle, "vyTestMouseHook"));
  ASSERT_NE(entityHook, nullptr);
  ASSERT_NE(mouseHook, nullptr);
  CVyMouseHookCommand::Create();
  api.qpx_setdbmodhookW(entityHook, L"ACAD");
  api.qpx_setdbmodhookW(first, nullptr);
  api.qpx_setselecthookW(entityHook, nullptr);
  api.qpx_setmousehook(mouseHook, 7);

  CVyAPIImpl::PurgeModuleHooks(CVyString(path));
  ASSERT_EQ(api.GetDatabaseReactor()->Hooks().size(), 1u);
  EXPECT_EQ(api.GetDatabaseReactor()->Hooks()[0].function, &first);
  EXPECT_EQ(api.qpx_isselecthook(), QPX_ERROR);
  EXPECT_EQ(CQPXMouseReactor::GetHook(), nullptr);
  CVyMouseHookCommand::Destroy();
  dlclose(handle);
}
