/*
 * Drives the file dialog with queued answers in place of a user and checks the returned code, the
 * paths handed back and the remembered folder. An answer is pushed before the call that uses it;
 * the call then gives 5100 for an accepted path, -5002 for a cancel and -5001 for bad arguments.
 * The fixture creates the dialog for each test and destroys it afterwards. The filter test only
 * calls a static parser, so it runs without the fixture.
 */
#include <gtest/gtest.h>

#include "cvyfiledialog.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/scriptedanswerstest.h"

namespace
{
using Types = CVyUserIOFileNameTypes;

class FileDialogTest : public noru::test::ScriptedAnswersTest
{
protected:
  void SetUp() override
  {
    ScriptedAnswersTest::SetUp();
    CVyFileDialog::Create();
  }
  void TearDown() override
  {
    ScriptedAnswersTest::TearDown();
    CVyFileDialog::Destroy();
  }

  // Fixes the title, filter and start folder so that a test names only what it varies. The title
  // matters to the test with the interface off, which looks for it in the logged question.
  int open(CVyString& result, Types::_FileNameType type = Types::kFileNameOpen,
           const QString& defaultName = QString(), CVyUserIOFileNameTypes::_FileNameRetVal* retVal = nullptr)
  {
    return CVyFileDialog::GetFileName(
      retVal, &result, 0, type, CVyString(QStringLiteral("Select Drawing")), CVyString(defaultName),
      CVyString(QStringLiteral("Drawing (*.dwg)&*.dwg&&")), CVyString(QStringLiteral("/tmp")), nullptr,
      nullptr, Types::kFileNameNoFlags, nullptr);
  }
};
} // namespace

TEST_F(FileDialogTest, ScriptedAnswerReturnsTheChosenPath)
{
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1,
                                 QStringLiteral("/data/plans/ground floor.dwg"));
  CVyString result;
  Types::_FileNameRetVal kind = Types::kFileNameNone;
  EXPECT_EQ(open(result, Types::kFileNameOpen, QString(), &kind), 5100);
  EXPECT_EQ(result.toQString(), QStringLiteral("/data/plans/ground floor.dwg"));
  EXPECT_EQ(kind, Types::kFileNameLocal);
  // The remembered folder is the chosen path without its file name.
  EXPECT_EQ(CVyFileDialog::LastFolder(), QStringLiteral("/data/plans"));
}

TEST_F(FileDialogTest, CancelAndEmptyAnswersLeaveTheResultAlone)
{
  // Starts with a text so that any write to the result on a cancel would show.
  CVyString result(QStringLiteral("unchanged"));
  // The code decides, not the path: with code 0 the call is a cancel although a path came with it.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 0, QStringLiteral("/x.dwg"));
  EXPECT_EQ(open(result), -5002);
  // An accepted answer without any path counts as a cancel too.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1, QStringList());
  EXPECT_EQ(open(result), -5002);
  EXPECT_EQ(result.toQString(), QStringLiteral("unchanged"));
}

TEST_F(FileDialogTest, SavedNameGetsTheDefaultExtension)
{
  CVyString result;
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1, QStringLiteral("/tmp/out"));
  // A default name that is only an extension completes a bare path: "/tmp/out" with ".dxf" becomes
  // "/tmp/out.dxf".
  EXPECT_EQ(open(result, Types::kFileNameSave, QStringLiteral(".dxf")), 5100);
  EXPECT_EQ(result.toQString(), QStringLiteral("/tmp/out.dxf"));
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1, QStringLiteral("/tmp/out.dwg"));
  // The path already ends in .dwg, so the default extension is not added and does not replace it.
  EXPECT_EQ(open(result, Types::kFileNameSave, QStringLiteral("dxf")), 5100);
  EXPECT_EQ(result.toQString(), QStringLiteral("/tmp/out.dwg"));
}

TEST_F(FileDialogTest, SeveralFilesAreAppended)
{
  // One entry is there beforehand: new paths go behind it, so 1 + 2 gives 3 and "/b.dwg" is at
  // index 2.
  std::vector<CVyString> results{CVyString(QStringLiteral("/already/there.dwg"))};
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1,
                                 QStringList{QStringLiteral("/a.dwg"), QStringLiteral("/b.dwg")});
  EXPECT_EQ(CVyFileDialog::GetFileNames(nullptr, &results, 0, Types::kFileNameOpen, CVyString(), CVyString(),
                                        CVyString(), CVyString(), nullptr, nullptr, Types::kFileNameNoFlags,
                                        nullptr),
            5100);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2].toQString(), QStringLiteral("/b.dwg"));
}

TEST_F(FileDialogTest, BadArgumentsAreErrors)
{
  EXPECT_EQ(CVyFileDialog::GetFileName(nullptr, nullptr, 0, Types::kFileNameOpen, CVyString(), CVyString(),
                                       CVyString(), CVyString(), nullptr, nullptr, Types::kFileNameNoFlags,
                                       nullptr),
            -5001);
  EXPECT_EQ(CVyFileDialog::GetFileNames(nullptr, nullptr, 0, Types::kFileNameOpen, CVyString(), CVyString(),
                                        CVyString(), CVyString(), nullptr, nullptr, Types::kFileNameNoFlags,
                                        nullptr),
            -5001);
  CVyString result;
  // The result pointer is valid here, so the refusal comes from the type value alone.
  EXPECT_EQ(open(result, static_cast<Types::_FileNameType>(3)), -5001);
}

TEST_F(FileDialogTest, WithTheInterfaceOffAndNoAnswerItCancelsAndSaysSo)
{
  // No answer is queued, and with the interface off nobody could give one, so the call must return
  // by itself and log the question it defaulted.
  CVyTestUtils::SetGUIEnabled(false);
  CVyString result;
  EXPECT_EQ(open(result), -5002);
  ASSERT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().first().contains(QStringLiteral("Select Drawing")));
}

TEST(FileDialogFilter, KernelNotationBecomesQtFilters)
{
  struct Case
  {
    const char* kernel;
    QStringList qt;
  };
  // Descriptions and patterns alternate, split by "&", with "&&" at the end and also allowed
  // between pairs. A description that already shows its patterns is kept as it is, while a bare
  // "*.dwg" gets them added and becomes "*.dwg (*.dwg)". Empty text, or a description without a
  // pattern, falls back to all files.
  const Case cases[] = {
    {"Drawing (*.dwg)&*.dwg&&", {"Drawing (*.dwg)"}},
    {"Drawing (*.dwg)&*.dwg&&Drawing Template (*.dwt)&*.dwt&&",
     {"Drawing (*.dwg)", "Drawing Template (*.dwt)"}},
    {"Lisp Files (*.lsp *.mnl)&*.lsp;*.mnl&Add-ins (*.dylib)&*.dylib&&",
     {"Lisp Files (*.lsp *.mnl)", "Add-ins (*.dylib)"}},
    {"*.dwg&*.dwg&*.dxf&*.dxf&&", {"*.dwg (*.dwg)", "*.dxf (*.dxf)"}},
    {"", {"All files (*)"}},
    {"Orphan description", {"All files (*)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyFileDialog::ParseFilter(CVyString(QString::fromUtf8(c.kernel))), c.qt) << c.kernel;
}
