// The recording DCL engine: dialogs made and run are logged in order, a started dialog ends with
// the scripted status (else its done status), tiles and lists keep their values, and handles and
// file ids the engine does not hold are refused.
#include <gtest/gtest.h>

#include "dclengine.h"

namespace
{
class DclTest : public ::testing::Test
{
protected:
  void SetUp() override { VyDclRecorder::Reset(); }
  void TearDown() override { VyDclRecorder::Reset(); }
};

TEST_F(DclTest, ANewDialogAndItsStartAreLoggedAsAPair)
{
  int file = 0;
  ASSERT_EQ(dlg_load_dialog(L"settings.dcl", &file), 5100);
  _dcl_hdlg dialog = nullptr;
  ASSERT_EQ(dlg_new_dialogW(L"main", file, nullptr, &dialog), 5100);
  ASSERT_NE(dialog, nullptr);
  VyDclRecorder::QueueDoneStatus(1);
  int status = -1;
  EXPECT_EQ(dlg_start_dialog(dialog, &status), 5100);
  EXPECT_EQ(status, 1);
  const std::vector<std::wstring> expected = {L"load_dialog settings.dcl 1", L"new_dialog main 1",
                                              L"start_dialog main 1"};
  EXPECT_EQ(VyDclRecorder::Log(), expected);
  // The dialog is gone once it ran.
  EXPECT_EQ(dlg_start_dialog(dialog, &status), -5001);
}

TEST_F(DclTest, TilesListsAndTheDoneStatusKeepTheirValues)
{
  int file = 0;
  dlg_load_dialog(L"a.dcl", &file);
  _dcl_hdlg dialog = nullptr;
  dlg_new_positioned_dialogW(L"pick", file, nullptr, -1, -1, &dialog);
  EXPECT_EQ(dlg_set_tile(dialog, L"name", L"Walls"), 5100);
  wchar_t buffer[4];
  EXPECT_EQ(dlg_get_tile(dialog, L"name", buffer, 4), 5100);
  EXPECT_EQ(std::wstring(buffer), L"Wal");
  EXPECT_EQ(dlg_start_list(dialog, L"layers", 3, 0), 5100);
  EXPECT_EQ(dlg_add_list(L"0"), 5100);
  EXPECT_EQ(dlg_add_list(L"Doors"), 5100);
  EXPECT_EQ(dlg_end_list(), 5100);
  wchar_t item[16];
  EXPECT_EQ(dlg_get_list_string(dialog, L"layers", item, 16, 1), 5100);
  EXPECT_EQ(std::wstring(item), L"Doors");
  EXPECT_EQ(dlg_get_list_string(dialog, L"layers", item, 16, 7), -5001);
  EXPECT_EQ(dlg_done_dialog(dialog, 2), 5100);
  int status = 0;
  EXPECT_EQ(dlg_start_dialog(dialog, &status), 5100);
  EXPECT_EQ(status, 2);
}

TEST_F(DclTest, UnknownHandlesFilesAndOutOfOrderCallsAreRefused)
{
  _dcl_hdlg dialog = nullptr;
  EXPECT_EQ(dlg_new_dialogW(L"main", 99, nullptr, &dialog), -5001);
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(dlg_unload_dialog(99), -5001);
  EXPECT_EQ(dlg_set_tile(reinterpret_cast<_dcl_hdlg>(&dialog), L"k", L"v"), -5001);
  EXPECT_EQ(dlg_add_list(L"x"), -5001);
  EXPECT_EQ(dlg_vector_image(0, 0, 1, 1, 7), -5001);
  EXPECT_EQ(dlg_load_dialog(nullptr, nullptr), -5001);
  int file = 0;
  dlg_load_dialog(L"b.dcl", &file);
  dlg_new_dialogW(L"one", file, nullptr, &dialog);
  EXPECT_EQ(dlg_term_dialog(), 5100);
  EXPECT_EQ(dlg_done_dialog(dialog, 1), -5001);
}
} // namespace
