// Palettes through the developer API on the UI manager of a private user-data tree: unloading
// takes the named group or the group it emptied, never another empty group.
#include <memory>

#include "customisation/cvyuiimpl.h"
#include "devapi/cvyapiimpl.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
class PaletteTest : public UIFilesTest
{
protected:
  void SetUp() override
  {
    UIFilesTest::SetUp();
    useMenuFile(put("user/UI/main.xml", groupText("MAIN", "{m}")));
    ui.LoadInterface();
    put("user/UI/empty.xml", "<ui><partial_file_list/><group name=\"EMPTY\" id=\"{z}\"><menus/><toolbars/>"
                             "</group></ui>");
    put("user/UI/tools.xml", "<ui><partial_file_list/><group name=\"TOOLS\" id=\"{t}\"><menus/><toolbars>"
                             "<toolbar UID=\"TT\" name=\"Tools\"/></toolbars></group></ui>");
    ASSERT_TRUE(ui.LoadResourceFile(CVyString(L"empty.xml"), nullptr));
    ASSERT_TRUE(ui.LoadResourceFile(CVyString(L"tools.xml"), nullptr));
    ASSERT_NE(ui.GetGroup(CVyString(L"EMPTY")), nullptr);
    ASSERT_NE(ui.GetGroup(CVyString(L"TOOLS")), nullptr);
  }
  CQPXWrapper api;
};

TEST_F(PaletteTest, UnloadingAToolbarTakesOnlyTheGroupItEmptied)
{
  // EMPTY comes first and holds nothing: it is not the group asked for and stays.
  EXPECT_EQ(api.qpx_palunloadW(L"tools"), QPX_OK);
  EXPECT_EQ(ui.GetGroup(CVyString(L"TOOLS")), nullptr);
  EXPECT_NE(ui.GetGroup(CVyString(L"EMPTY")), nullptr);
  EXPECT_NE(ui.GetGroup(CVyString(L"MAIN")), nullptr);
  EXPECT_EQ(api.qpx_palunloadW(L"tools"), QPX_ERROR) << "nothing left to unload";
}

TEST_F(PaletteTest, UnloadingByGroupNameAndByUnknownNames)
{
  EXPECT_EQ(api.qpx_palunloadW(L"empty"), QPX_OK) << "a group goes by its name without a toolbar";
  EXPECT_EQ(ui.GetGroup(CVyString(L"EMPTY")), nullptr);
  EXPECT_EQ(api.qpx_palunloadW(L"NO SUCH THING"), QPX_ERROR);
  EXPECT_NE(ui.GetGroup(CVyString(L"TOOLS")), nullptr);
  EXPECT_NE(ui.GetGroup(CVyString(L"MAIN")), nullptr);
  EXPECT_EQ(api.qpx_palunloadW(nullptr), QPX_ERROR);
}

TEST_F(PaletteTest, NamesListAndLookupByNameOrId)
{
  qpx_resbufW* list = nullptr;
  ASSERT_EQ(api.qpx_palgetnameslistW(&list), QPX_OK);
  std::vector<std::wstring> texts;
  int begins = 0;
  for (qpx_resbufW* rb = list; rb; rb = rb->next) {
    if (rb->type == QPX_T_LIST_BEGIN)
      ++begins;
    if (rb->type == QPX_T_STRING)
      texts.push_back(rb->value.string);
  }
  api.qpx_relrbW(list);
  EXPECT_EQ(begins, 2) << "Draw of MAIN and Tools of TOOLS";
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"TT"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Tools"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"TOOLS"), texts.end());
  // Without a main window no toolbar is there to be found.
  bool exists = true;
  EXPECT_EQ(api.qpx_toolbar_existsW(L"TOOLS", &exists), QPX_OK);
  EXPECT_FALSE(exists);
}
} // namespace
} // namespace noru::test::customisation
