// The hub's message box: what each style value shows, the answer code of each button, the
// answer off the main thread; the file dialogs' refusal of a missing result pointer.
#include <gtest/gtest.h>

#include <thread>

#include "cvymessageboxstyle.h"
#include "cvyscriptedanswers.h"
#include "cvysystemservicesimpl.h"
#include "support/scriptedanswerstest.h"
#include "support/services/hubtestsupport.h"

namespace noru::test::services
{
namespace
{
using Box = QMessageBox;

// The style is read digit by digit in hexadecimal: 0x14 has 4 for Yes and No and 1 for the
// critical icon. A low digit without a set of its own, such as 5, gives an Ok button and no
// default button.
TEST(MessageBoxStyleTest, TheLowBitsChooseTheButtonsAndTheNextOnesTheIcon)
{
  struct Row
  {
    unsigned int style;
    Box::StandardButtons buttons;
    Box::StandardButton defaultButton;
    Box::Icon icon;
    // The file name alone; the folder is added in the check. An empty string means that no icon
    // path is expected.
    const char* darkIcon;
  };
  const Row rows[] = {
    {0x00, Box::Ok, Box::Ok, Box::NoIcon, ""},
    {0x14, Box::Yes | Box::No, Box::Yes, Box::Critical, "critical.svg"},
    {0x22, Box::Abort | Box::Retry | Box::Ignore, Box::Retry, Box::Question, "question.svg"},
    {0x31, Box::Ok | Box::Cancel, Box::Ok, Box::Warning, "warning.svg"},
    {0x43, Box::Yes | Box::No | Box::Cancel, Box::Yes, Box::Information, "info.svg"},
    {9, Box::Save | Box::Discard | Box::Cancel, Box::Save, Box::NoIcon, ""},
    {5, Box::Ok, Box::NoButton, Box::NoIcon, ""},
    {0x5F, Box::Ok, Box::NoButton, Box::NoIcon, ""},
    // Bits above the icon's are not looked at.
    {0x114, Box::Yes | Box::No, Box::Yes, Box::Critical, "critical.svg"},
  };
  for (const Row& row : rows) {
    // The trace prints the style in decimal, so a failure in the row 0x14 is reported as 20.
    SCOPED_TRACE(row.style);
    const CVyMessageBoxStyle look = CVyMessageBoxStyle::FromStyle(row.style);
    EXPECT_EQ(look.buttons, row.buttons);
    EXPECT_EQ(look.defaultButton, row.defaultButton);
    EXPECT_EQ(look.icon, row.icon);
    if (*row.darkIcon)
      EXPECT_EQ(look.darkIcon, QStringLiteral(":/images/svg_icons/dark/messageBox/") + QLatin1String(row.darkIcon));
    else
      EXPECT_TRUE(look.darkIcon.isEmpty());
  }
}

TEST(MessageBoxStyleTest, EachButtonHasItsAnswerCode)
{
  // Several buttons share a code. Save answers like Yes and Discard like No, while Abort, Ignore
  // and no button at all answer 1 like Ok, so a caller cannot tell those apart.
  const std::pair<Box::StandardButton, int> rows[] = {
    {Box::Ok, 1},  {Box::Cancel, 2},  {Box::Retry, 4},  {Box::Yes, 6},          {Box::Save, 6},
    {Box::No, 7},  {Box::Discard, 7}, {Box::Abort, 1},  {Box::Ignore, 1},       {Box::NoButton, 1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(CVyMessageBoxStyle::Answer(row.first), row.second) << row.first;
}

using HubMessageBoxTest = noru::test::ScriptedAnswersTest;

TEST_F(HubMessageBoxTest, TheBoxAnswersWithTheCodeOfTheButtonChosen)
{
  RecordingHost host;
  CVySystemServicesImpl hub(&host);
  const std::pair<Box::StandardButton, int> answers[] = {{Box::No, 7}, {Box::Retry, 4}, {Box::Discard, 7},
                                                         {Box::Cancel, 2}};
  // Matched with the answers by index: each style offers the button chosen for it, for example
  // 0x22 has Retry.
  const unsigned int styles[] = {0x14, 0x22, 9, 0x31};
  for (int i = 0; i < 4; ++i) {
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, answers[i].first);
    EXPECT_EQ(hub.MessageBox(CVyString(L"Go on?"), CVyString(), styles[i]), answers[i].second) << styles[i];
  }
}

TEST_F(HubMessageBoxTest, OffTheMainThreadNothingIsShownAndTheAnswerIsOk)
{
  RecordingHost host;
  CVySystemServicesImpl hub(&host);
  // This answer shows whether a box was opened: a box on the worker would take it and return 7
  // instead of 1.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, Box::No);
  int answer = 0;
  std::thread worker([&] { answer = hub.MessageBox(CVyString(L"Save?"), CVyString(L"t"), 0x14); });
  // The join comes before the read, so the worker's write to the variable is complete and visible.
  worker.join();
  EXPECT_EQ(answer, 1);
  // The answer is still there for a question on the main thread.
  EXPECT_EQ(hub.MessageBox(CVyString(L"Save?"), CVyString(L"t"), 0x14), 7);
}

TEST(HubFileDialogTest, AMissingResultPointerIsRefusedWithoutADialog)
{
  // The plain null would fit both overloads, so each call casts it: first the form for one name,
  // then the form for several. Both refuse with -5001.
  RecordingHost host;
  CVySystemServicesImpl hub(&host);
  CVyUserIOFileNameTypes::_FileNameRetVal kind{};
  EXPECT_EQ(hub.FileDialog(&kind, static_cast<CVyString*>(nullptr), 0, CVyUserIOFileNameTypes::_FileNameType{},
                           CVyString(), CVyString(), CVyString(), CVyString(), nullptr, nullptr,
                           CVyUserIOFileNameTypes::_FileNameFlags{}, nullptr),
            -5001);
  EXPECT_EQ(hub.FileDialog(&kind, static_cast<std::vector<CVyString>*>(nullptr), 0,
                           CVyUserIOFileNameTypes::_FileNameType{}, CVyString(), CVyString(), CVyString(),
                           CVyString(), nullptr, nullptr, CVyUserIOFileNameTypes::_FileNameFlags{}, nullptr),
            -5001);
}
} // namespace
} // namespace noru::test::services
