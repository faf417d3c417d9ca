/*
 * Runs the requests for one file name, for several file names and for a message box, both on the
 * command line and as dialogs. typeAhead() supplies typed answers and CVyScriptedAnswers the
 * result of the file dialog, so no test needs a user. Both have to be queued before the request
 * starts, since it takes them while it runs. The dialog flag goes in as the caller's wish and
 * comes out telling whether a dialog was used.
 */
#include <gtest/gtest.h>

#include "OdCharMapper.h"
#include "cvyscriptedanswers.h"
#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
TEST_F(InputTest, FileNameOnTheCommandLineKeepsBlanks)
{
  // A blank is part of a file name and only the line end finishes it, whereas a point answer such
  // as "3,4 " ends at the blank.
  typeAhead(L"my drawing.dxf\n");
  bool dialog = false;
  CVyString file;
  ASSERT_EQ(5100, document->io.GetFileName(dialog, L"Enter name of file to open", L"", nullptr, &file));
  EXPECT_FALSE(dialog);
  EXPECT_EQ(CVyString(L"my drawing.dxf"), file);
  EXPECT_EQ(0, inputHub.dialogs);
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("Enter name of file to open: ")));
}

TEST_F(InputTest, FileNameEmptyAnswerTakesTheDefault)
{
  typeAhead(L"\n");
  bool dialog = false;
  CVyString file;
  ASSERT_EQ(5100, document->io.GetFileName(dialog, L"File", L"plan.dxf", nullptr, &file));
  EXPECT_EQ(CVyString(L"plan.dxf"), file);
  // The command line reads prompts as markup: the default's brackets are written as text.
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("File &lt;plan.dxf&gt;: ")));
}

TEST_F(InputTest, TildeOpensTheDialog)
{
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1,
                                 QStringList{QStringLiteral("/tmp/chosen.dxf")});
  typeAhead(L"~\n");
  bool dialog = false;
  CVyString file;
  EXPECT_EQ(5100, document->io.GetFileName(dialog, L"File", L"", nullptr, &file));
  EXPECT_TRUE(dialog);
  EXPECT_EQ(1, inputHub.dialogs);
  EXPECT_EQ(CVyString(L"/tmp/chosen.dxf"), file);
  // Nothing left over means that the dialog really took the scripted result.
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
}

TEST_F(InputTest, FileNameRequestIsPendingWhileTheDialogIsOpen)
{
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1,
                                 QStringList{QStringLiteral("/tmp/a.dxf")});
  bool pendingInDialog = false;
  // Called while the dialog is open, the only moment at which the pending state can be seen from
  // outside the request.
  inputHub.onDialog = [&] { pendingInDialog = document->io.IsPending(); };
  // Asks for the dialog at once, so nothing has to be typed.
  bool dialog = true;
  CVyString file;
  EXPECT_EQ(5100, document->io.GetFileName(dialog, L"File", L"", nullptr, &file));
  EXPECT_EQ(1, inputHub.dialogs);
  EXPECT_TRUE(pendingInDialog);
  EXPECT_FALSE(document->io.IsPending());
}

TEST_F(InputTest, FileNameWithoutAResultIsAnError)
{
  bool dialog = false;
  EXPECT_EQ(-5001, document->io.GetFileName(dialog, L"File", L"", nullptr, nullptr));
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

TEST_F(InputTest, FileNamesSkipANameAlreadyGiven)
{
  typeAhead(L"a.dxf\n");
  bool dialog = false;
  // The list goes in with a name and comes out with the result: typing a.dxf again succeeds but
  // adds no second entry.
  std::vector<CVyString> files{CVyString(L"a.dxf")};
  EXPECT_EQ(5100, document->io.GetFileNames(dialog, L"Files", L"", nullptr, &files));
  EXPECT_EQ(1u, files.size());
}

// One row: the box type, the typed text, the code and the keyword, which is compared only for
// -5005.
struct BoxCase
{
  unsigned int type;
  const wchar_t* typed;
  int code;
  const wchar_t* keyword;
};

class MessageBoxLineTest : public InputTest, public ::testing::WithParamInterface<BoxCase>
{};

TEST_P(MessageBoxLineTest, AnswersWithKeywords)
{
  typeAhead(GetParam().typed);
  EXPECT_EQ(GetParam().code, document->io.MessageBox(false, L"Save changes?", L"Caption", GetParam().type));
  if (GetParam().code == -5005) {
    EXPECT_EQ(CVyString(GetParam().keyword), document->io.GetUserInput());
  }
}

// "d" is enough for Discard. In the last row "maybe" is no answer to a box of type 4, so it is
// passed over and "n" is read as No.
INSTANTIATE_TEST_SUITE_P(Types, MessageBoxLineTest,
                         ::testing::Values(BoxCase{1, L"Cancel ", -5002, L""},
                                           BoxCase{1, L"OK ", -5005, L"_OK"},
                                           BoxCase{9, L"Yes ", -5005, L"_Yes"},
                                           BoxCase{9, L"d ", -5005, L"_Discard"},
                                           BoxCase{4, L"maybe n ", -5005, L"_No"}));

TEST_F(InputTest, MessageBoxDialogAnswers)
{
  // The dialog reports its button as the command line does, with -5005 and the keyword in
  // GetUserInput().
  EXPECT_EQ(-5005, document->io.MessageBox(true, L"Text", L"Caption", 0));
  EXPECT_EQ(CVyString(L"_OK"), document->io.GetUserInput());
}
} // namespace

namespace
{
TEST_F(InputTest, FileNamesAskForACodePageAndThenForTheFileAgain)
{
  OdString description;
  ASSERT_TRUE(OdCharMapper::codepageIdToDesc(CP_ANSI_1251, description));
  // Three answers in a row, each ended by a line end: the keyword that asks for a code page, the
  // name of the page as OdCharMapper gives it, and then the file.
  typeAhead(CVyString(L"_CODEPAGE\n") + CVyString(description) + CVyString(L"\nb.dxf\n"));
  bool dialog = false;
  std::vector<CVyString> files;
  OdCodePageId* chosen = nullptr;
  EXPECT_EQ(5100, document->io.GetFileNames(dialog, L"Files", L"", nullptr, &files, 0,
                                            CVyUserIO::kFileNameOpen, L"", L"", L"", L"", nullptr, nullptr,
                                            CVyUserIO::kFileNameNoFlags, &chosen));
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ(CP_ANSI_1251, *chosen);
  EXPECT_EQ((std::vector<CVyString>{CVyString(L"b.dxf")}), files);
}
} // namespace
