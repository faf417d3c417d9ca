// Dialogs through the developer API: the DCL engine's calls in order with their results, narrow
// texts converted both ways and cut to the caller's buffer, the document's LISP engine told of
// dialogs made, started and ended, and the other dialog family refusing everything.
#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apitestsupport.h"
#include "dclengine.h"

using namespace noru::test::devapi;

namespace
{
class DialogEngine : public FakeEngine
{
public:
  std::vector<void*> made;
  int started = 0;
  int terminated = 0;
  void OnNewDialog(void* dialog) override { made.push_back(dialog); }
  void OnStartDialog() override { ++started; }
  void OnTermDialog() override { ++terminated; }
};

class DialogBridgeTest : public ApiTest
{
protected:
  void SetUp() override
  {
    ApiTest::SetUp();
    VyDclRecorder::Reset();
    document.withEngine = true;
    document.kernel.engine = &lisp;
  }
  void TearDown() override
  {
    VyDclRecorder::Reset();
    ApiTest::TearDown();
  }
  std::vector<std::wstring> log() { return VyDclRecorder::Log(); }

  DialogEngine lisp;
};

TEST_F(DialogBridgeTest, NarrowCallsReachTheEngineAndTheLispEngineHearsOfTheDialog)
{
  int file = 0;
  ASSERT_EQ(QPX_OK, api.dcl_load_dialogA("/tmp/ask.dcl", &file));
  void* dialog = nullptr;
  ASSERT_EQ(QPX_OK, api.dcl_new_dialogA("ask", file, nullptr, &dialog));
  ASSERT_NE(nullptr, dialog);
  ASSERT_EQ(1u, lisp.made.size());
  EXPECT_EQ(dialog, lisp.made[0]);
  EXPECT_EQ(QPX_OK, api.dcl_set_tileA(dialog, "name", "a long value"));
  // A buffer of eight bytes gets the first seven and the terminator.
  char small[8];
  std::memset(small, 'x', sizeof(small));
  EXPECT_EQ(QPX_OK, api.dcl_get_tileA(dialog, "name", small, sizeof(small)));
  EXPECT_STREQ("a long ", small);
  wchar_t wide[64] = {0};
  EXPECT_EQ(QPX_OK, api.dcl_get_tileW(dialog, L"name", wide, 64));
  EXPECT_EQ(std::wstring(L"a long value"), wide);
  EXPECT_EQ(QPX_OK, api.dcl_start_listA(dialog, "items", 3, 0));
  EXPECT_EQ(QPX_OK, api.dcl_add_listA("first"));
  EXPECT_EQ(QPX_OK, api.dcl_end_list());
  char item[16] = {0};
  EXPECT_EQ(QPX_OK, api.dcl_get_list_stringA(dialog, "items", item, sizeof(item), 0));
  EXPECT_STREQ("first", item);

  VyDclRecorder::QueueDoneStatus(4);
  int status = 0;
  EXPECT_EQ(QPX_OK, api.dcl_start_dialog(dialog, &status));
  EXPECT_EQ(4, status);
  EXPECT_EQ(1, lisp.started);
  EXPECT_EQ(QPX_OK, api.dcl_term_dialog());
  EXPECT_EQ(1, lisp.terminated);
  EXPECT_EQ(QPX_OK, api.dcl_unload_dialog(file));

  const std::vector<std::wstring> calls = log();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(L"load_dialog /tmp/ask.dcl " + std::to_wstring(file), calls[0]);
  EXPECT_EQ(L"new_dialog ask " + std::to_wstring(file), calls[1]);
  EXPECT_EQ(L"set_tile name a long value", calls[2]);
  EXPECT_NE(std::find(calls.begin(), calls.end(), L"start_dialog ask 4"), calls.end());
}

TEST_F(DialogBridgeTest, RefusedCallsKeepTheEnginesResultAndTellNoOne)
{
  void* dialog = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(QPX_ERROR, api.dcl_new_dialogW(L"ask", 999, nullptr, &dialog));
  EXPECT_EQ(nullptr, dialog);
  EXPECT_EQ(QPX_ERROR, api.dcl_new_positioned_dialogA("ask", 999, nullptr, 10, 10, &dialog));
  EXPECT_TRUE(lisp.made.empty()) << "a refused dialog does not reach the LISP engine";

  // A failed narrow output call still leaves a terminated, empty text.
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(QPX_ERROR, api.dcl_get_tileA(nullptr, "name", buffer, sizeof(buffer)));
  EXPECT_STREQ("", buffer);
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(QPX_ERROR, api.dcl_get_attrA(nullptr, "name", "value", buffer, sizeof(buffer)));
  EXPECT_STREQ("", buffer);
  // No room at all: nothing is written.
  buffer[0] = 'x';
  EXPECT_EQ(QPX_ERROR, api.dcl_get_tile_keyA(nullptr, buffer, 0));
  EXPECT_EQ('x', buffer[0]);

  // Starting a dialog the engine does not hold fails, and the LISP engine still hears of it.
  int status = 7;
  EXPECT_EQ(QPX_ERROR, api.dcl_start_dialog(nullptr, &status));
  EXPECT_EQ(1, lisp.started);
}

TEST_F(DialogBridgeTest, NarrowTextIsInTheLocalesEncodingCutBeforeASplitCharacter)
{
  QTextCodec* before = QTextCodec::codecForLocale();
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  int file = 0;
  ASSERT_EQ(QPX_OK, api.dcl_load_dialogW(L"ask.dcl", &file));
  void* dialog = nullptr;
  ASSERT_EQ(QPX_OK, api.dcl_new_dialogW(L"ask", file, nullptr, &dialog));
  // "a", e acute (two bytes), the euro sign (three bytes), "b".
  ASSERT_EQ(QPX_OK, api.dcl_set_tileW(dialog, L"name", L"a\u00e9\u20acb"));
  char whole[16];
  EXPECT_EQ(QPX_OK, api.dcl_get_tileA(dialog, "name", whole, sizeof(whole)));
  EXPECT_STREQ("a\xc3\xa9\xe2\x82\xac" "b", whole);
  // Room for four bytes: the euro sign would be split, so the text ends before it.
  char cut[5];
  std::memset(cut, 'x', sizeof(cut));
  EXPECT_EQ(QPX_OK, api.dcl_get_tileA(dialog, "name", cut, sizeof(cut)));
  EXPECT_STREQ("a\xc3\xa9", cut);
  QTextCodec::setCodecForLocale(before);
}

TEST_F(DialogBridgeTest, TheOtherFamilyRefusesEverythingAndEmptiesItsBuffers)
{
  int file = 5;
  void* dialog = nullptr;
  EXPECT_EQ(QPX_ERROR, api.dlg_DialogLoadW(L"ask.dcl", &file));
  EXPECT_EQ(QPX_ERROR, api.dlg_DialogNewA("ask", 1, nullptr, &dialog));
  EXPECT_EQ(QPX_ERROR, api.dlg_DialogStart(nullptr, nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.dlg_DialogTerm());
  EXPECT_EQ(QPX_ERROR, api.dlg_ImageVector(0, 0, 1, 1, 2));
  EXPECT_EQ(5, file);
  char narrow[4] = {'a', 'b', 'c', 0};
  EXPECT_EQ(QPX_ERROR, api.dlg_TileGetA(nullptr, "k", narrow, 4));
  EXPECT_STREQ("", narrow);
  narrow[0] = 'a';
  int index = 0;
  EXPECT_EQ(QPX_ERROR, api.dlg_ListGetA(&index, narrow, 4));
  EXPECT_STREQ("", narrow);
  wchar_t wide[4] = {L'a', 0};
  EXPECT_EQ(QPX_ERROR, api.dlg_TileGetW(nullptr, L"k", wide, 4));
  EXPECT_EQ(0, wide[0]);
  EXPECT_TRUE(log().empty()) << "nothing reaches the DCL engine";
}
} // namespace
