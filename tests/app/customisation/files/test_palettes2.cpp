// Palettes loaded through the developer API join the current workspace hidden; without a main
// window the toolbar functions find nothing and say so.
#include "customisation/cvyuiimpl.h"
#include "devapi/cvyapiimpl.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
// Starts from one main group and names no workspace folder, so the current workspace is whatever
// LoadInterface provides.
class PaletteLoadTest : public UIFilesTest
{
protected:
  void SetUp() override
  {
    UIFilesTest::SetUp();
    // The main file has to be written and named before LoadInterface, which reads it.
    useMenuFile(put("user/UI/main.xml", groupText("MAIN", "{m}")));
    ui.LoadInterface();
  }
  CQPXWrapper api;
};

TEST_F(PaletteLoadTest, ALoadedPalettesToolbarsJoinTheCurrentWorkspace)
{
  // This lies outside the main file's folder, so it is loaded by its full path.
  const QString file =
    put("elsewhere/extra.xml", "<ui><partial_file_list/><group name=\"EXTRA\" id=\"{e}\"><menus/>"
                               "<toolbars><toolbar UID=\"EX\" name=\"Extra\"/></toolbars></group></ui>");
  ASSERT_EQ(QPX_OK, api.qpx_palloadW(file.toStdWString().c_str()));
  ASSERT_NE(ui.GetGroup(CVyString(L"EXTRA")), nullptr);
  CVyUIWorkspace* workspace = ui.GetCurrentWorkspace();
  ASSERT_NE(workspace, nullptr);
  bool shown = false;
  // Matches by UID among all the workspace's toolbars; it proves membership only, not that the
  // toolbar is visible.
  for (int i = 0; i < workspace->GetToolbars()->GetCount(); ++i)
    shown = shown || workspace->GetToolbars()->GetItem(i)->GetUID() == CVyString(L"EX");
  EXPECT_TRUE(shown);
  EXPECT_EQ(QPX_ERROR, api.qpx_palloadW(path(QStringLiteral("elsewhere/none.xml")).toStdWString().c_str()));
  EXPECT_EQ(QPX_ERROR, api.qpx_palloadA(nullptr));
  // This path exists, because put created the folder for extra.xml, so it is a different case from
  // the missing file above.
  EXPECT_EQ(QPX_ERROR, api.qpx_palloadW(path(QStringLiteral("elsewhere")).toStdWString().c_str()))
    << "a folder";
}

TEST_F(PaletteLoadTest, WithoutAMainWindowNoToolbarIsFound)
{
  // 7 is a marker: reading -1 afterwards proves the failing call still wrote its result.
  int state = 7;
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarstategetW(L"Draw", &state));
  EXPECT_EQ(-1, state);
  // Without this reset the -1 left by the first call would satisfy the next check.
  state = 7;
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarmatrixstategetW(&state));
  EXPECT_EQ(-1, state);
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarmatrixstatesetW(2));
  EXPECT_EQ(QPX_ERROR, api.qpx_palshowW(L"Draw"));
  EXPECT_EQ(QPX_ERROR, api.qpx_palhideA("Draw"));
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarmatrixtoolbaraddW(L"Draw", 0));
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarstateW(L"Draw", 1, 0, 0, 0, 0));
  EXPECT_EQ(QPX_OK, api.qpx_all_toolbars_visibleW(true));
  qpx_resbufW* list = nullptr;
  // Having nothing to list counts as success, and the null list leaves nothing to release.
  EXPECT_EQ(QPX_OK, api.qpx_toolbarmatrixgetnameslistW(&list));
  EXPECT_EQ(nullptr, list) << "no toolbar is in the tool matrix";
  EXPECT_EQ(QPX_ERROR, api.qpx_toolbarstategetW(L"Draw", nullptr));
}
} // namespace
} // namespace noru::test::customisation
