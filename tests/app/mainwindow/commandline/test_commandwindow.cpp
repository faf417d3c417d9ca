/*
 * Feeds text to a command window and checks how it is split between finished output lines and the
 * one editable line at the bottom. A parameterised table sends raw strings through AddPrompt and
 * compares the added output and the remaining line; the single tests cover per-document contexts,
 * output held back while the window is shown, the second window, a null document and keys typed
 * into the output. Everything runs on the fixture's window, document and hub. A test that adds its
 * own local document to the hub's list takes it out again before returning, because the list holds
 * bare pointers.
 */
#include "commandlinefixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTextDocument>

#include "mainwindow/cvyoutputwindow.h"

namespace noru::test::commandline
{
namespace
{
struct PromptCase
{
  const char* name;
  // Applied after the opening prompt, so it governs the case's own texts only.
  bool quiescent;
  // Set as user input before the texts arrive. An empty string skips that step; null is not
  // allowed, because the test reads the first character.
  const char* typed;
  // Each entry is one AddPrompt call, so two entries show how a later call continues the line an
  // earlier one left open.
  std::vector<const char*> texts;
  // Just the lines the case adds; output from the opening prompt is cut off before comparing.
  QStringList output;
  // The whole line at the end, prompt included, not the user input alone.
  const char* line;
};

// Delivers the paint event synchronously, so lines waiting for a paint are written before this
// returns, without an event loop.
void paintNow(QWidget* widget)
{
  QPaintEvent event(widget->rect());
  QApplication::sendEvent(widget, &event);
}


class PromptTable : public CommandLineTest, public ::testing::WithParamInterface<PromptCase>
{};

TEST_P(PromptTable, WritesOutputLinesAndLeavesTheLine)
{
  const PromptCase& c = GetParam();
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  document.context.quiescent = c.quiescent;
  if (*c.typed)
    window->GetCommandLine()->SetUserInput(CVyString(c.typed), true);
  // Taken after the opening prompt, which may write output itself, so mid(before.size()) leaves
  // only what the case's texts added.
  const QStringList before = outputLines(&document);
  for (const char* text : c.texts)
    window->AddPrompt(CVyString(text), &document);
  EXPECT_EQ(outputLines(&document).mid(before.size()), c.output);
  EXPECT_EQ(lineText(), QString::fromUtf8(c.line));
}

// A line feed moves the current line to the output without its trailing blanks. A carriage return
// discards the line, prompt included: "abc\rdef\n" gives only "def". Several line feeds in a row
// end one line, so "one\n\n\ntwo" gives "Command: one" and leaves "two". When quiescent, "\nHello"
// is itself moved out and "Command: " returns, while a running command keeps "Pick a point: " on
// the line.
const PromptCase kPromptCases[] = {
    {"LineFeedAndWord", true, "", {"\nHello"}, {"Command:", "Hello"}, "Command: "},
    {"MessageAfterTypedText", true, "abc", {"msg"}, {}, "Command: abcmsg"},
    {"MessageThenLineFeed", true, "abc", {"msg", "\n"}, {"Command: abcmsg"}, "Command: "},
    {"CarriageReturnRestarts", false, "", {"abc\rdef\n"}, {"def"}, ""},
    {"RunOfLineFeedsEndsOneLine", false, "", {"one\n\n\ntwo"}, {"Command: one"}, "two"},
    {"TrailingBlanksAndBlankLines", false, "", {"\nx   \n   \n"}, {"Command:", "x"}, ""},
    {"TypedTextIsEncoded", true, "<b>a", {"\n"}, {"Command: <b>a"}, "Command: "},
    {"RunningCommandKeepsItsPrompt", false, "", {"\nPick a point: "}, {"Command:"}, "Pick a point: "},
};

// The name field becomes part of the test name, so googletest needs it to be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Prompts, PromptTable, ::testing::ValuesIn(kPromptCases),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, QuiescentDocumentGetsTheStandardPrompt)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  // The prompt is written once more as output and stays on the line.
  EXPECT_EQ(outputLines(&document), QStringList{"Command:"});
  EXPECT_EQ(lineText(), QStringLiteral("Command: "));
  // "Command: " has nine characters, blank included, so input starts right behind the prompt at
  // position 9.
  EXPECT_EQ(window->GetCommandLine()->GetFirstCursorPosition(), 9);
}

TEST_F(CommandLineTest, DocumentsKeepTheirOwnLineAndOutput)
{
  OdStaticRxObject<documents::FakeDocument> other;
  hub.manager.documents.push_back(&other);
  window->AddPrompt(CVyString(L"\nfirst"), &document);
  window->AddPrompt(CVyString(L"\nsecond"), &other);
  EXPECT_EQ(outputLines(&document), (QStringList{"first"}));
  EXPECT_EQ(outputLines(&other), (QStringList{"second"}));
  // The second document was written to without being shown; its prompt is already on its own line
  // when the window switches to it.
  window->SwitchDocumentContext(&other);
  EXPECT_EQ(lineText(), QStringLiteral("Command: "));
  window->GetCommandLine()->SetUserInput(CVyString(L"CIRCLE"), true);
  window->SwitchDocumentContext(&document);
  EXPECT_EQ(lineText(), QStringLiteral("Command: "));
  window->SwitchDocumentContext(&other);
  EXPECT_EQ(lineText(), QStringLiteral("Command: CIRCLE"));
  EXPECT_TRUE(CVyCommandWindow::HasLiteralInput(&other));
  EXPECT_FALSE(CVyCommandWindow::HasLiteralInput(&document));
  EXPECT_FALSE(CVyCommandWindow::HasLiteralInput(nullptr));

  // A destroyed document's context goes; the window falls back to the active one.
  hub.manager.documents.pop_back();
  // The window is showing this document when its context goes. The list entry is removed first, so
  // the manager no longer names the document during the fallback.
  window->RemoveDocumentContext(&other);
  EXPECT_EQ(window->GetVyDocument(), &document);
}

// A document's context that went comes back empty when the document is asked about again,
// however often it was asked about just before.
TEST_F(CommandLineTest, ARemovedContextComesBackEmpty)
{
  OdStaticRxObject<documents::FakeDocument> other;
  hub.manager.documents.push_back(&other);
  window->SwitchDocumentContext(&other);
  window->GetCommandLine()->SetUserInput(CVyString(L"CIRCLE"), true);
  window->SwitchDocumentContext(&document);
  ASSERT_TRUE(CVyCommandWindow::HasLiteralInput(&other));
  ASSERT_TRUE(CVyCommandWindow::HasLiteralInput(&other));
  // The window stays on its document: only the other one's context goes.
  window->RemoveDocumentContext(&other);
  EXPECT_EQ(window->GetVyDocument(), &document);
  EXPECT_FALSE(CVyCommandWindow::HasLiteralInput(&other));
  EXPECT_TRUE(window->GetContext(&other)->typed.isEmpty());
  EXPECT_FALSE(CVyCommandWindow::HasLiteralInput(&document));
  hub.manager.documents.pop_back();
  // The questions above gave the document a fresh context, which has to go before the local
  // document does.
  window->RemoveDocumentContext(&other);
}

TEST_F(CommandLineTest, ShownWindowCollectsLinesUntilItPaints)
{
  window->show();
  window->AddPrompt(CVyString(L"\none\ntwo\n"), &document);
  // Holds only as long as no paint reaches the window between show() and this line.
  EXPECT_TRUE(outputLines(&document).isEmpty());
  // The line was empty, so the leading line feed adds no entry and just "one" and "two" wait.
  EXPECT_EQ(window->GetContext()->postponedOutput.size(), 2);
  paintNow(window.get());
  EXPECT_EQ(outputLines(&document), (QStringList{"one", "two"}));
  EXPECT_TRUE(window->GetContext()->postponedOutput.isEmpty());
  window->hide();
  // Hidden again, the window writes straight to the output, with no paint needed.
  window->AddPrompt(CVyString(L"\nthree"), &document);
  EXPECT_EQ(outputLines(&document).last(), QStringLiteral("three"));
}

TEST_F(CommandLineTest, WaitingLinesBeyondTheLimitKeepTheLast)
{
  window->OutputContent(&document)->setMaximumBlockCount(3);
  window->show();
  QStringList many;
  for (int i = 0; i < 10; ++i)
    window->WriteToOutput(CVyString(QStringLiteral("line %1").arg(i)), &document);
  paintNow(window.get());
  EXPECT_EQ(outputLines(&document), (QStringList{"line 7", "line 8", "line 9"}));
  window->hide();
}

TEST_F(CommandLineTest, SecondWindowSharesTheLineText)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  window->ShowSecondWindow(true);
  CVyCommandWindow* second = window->GetSecondCommandWindow();
  ASSERT_NE(second, nullptr);
  // Both lines edit one QTextDocument, so text needs no copying between them. The first cursor
  // position is not part of that document and is checked for the second line separately below.
  EXPECT_EQ(second->GetCommandLine()->document(), window->GetCommandLine()->document());
  EXPECT_EQ(second->GetCommandLine()->toPlainText(), QStringLiteral("Command: "));
  // Typing in the second line is the same input as typing in the docked one.
  window->GetCommandLine()->SetUserInput(CVyString(L"LINE"), false);
  EXPECT_EQ(second->GetCommandLine()->toPlainText(), QStringLiteral("Command: LINE"));
  EXPECT_EQ(second->GetCommandLine()->GetFirstCursorPosition(), 9);
  window->AddPrompt(CVyString(L"\nmessage"), &document);
  EXPECT_EQ(outputLines(&document).last(), QStringLiteral("message"));
  EXPECT_EQ(second->GetCommandOutputWindow()->document(), window->GetCommandOutputWindow()->document());
  window->ShowSecondWindow(false);
  // Closing only hides the second window, so the pointer fetched earlier can still be read.
  EXPECT_TRUE(second->isHidden());
  EXPECT_FALSE(window->IsTextWindowVisible());
}

TEST_F(CommandLineTest, WithoutDocumentNothingIsHandedOn)
{
  window->SwitchDocumentContext(nullptr);
  EXPECT_FALSE(window->isEnabled());
  // There is no context to write to now, so each call below has to return before it uses one.
  EXPECT_EQ(window->GetContext(), nullptr);
  window->ProcessUIInput(CVyString(L"LINE\n"));
  window->AddPrompt(CVyString(L"\nx"), nullptr);
  window->WriteToOutput(CVyString(L"x"), nullptr);
  EXPECT_TRUE(hub.executed.isEmpty());
  EXPECT_TRUE(window->GetCommandLine()->GetUserInput().isEmpty());
}

TEST_F(CommandLineTest, TypingInTheOutputArrivesInTheLine)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("L"));
  QApplication::sendEvent(window->GetCommandOutputWindow(), &letter);
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("L"));
  // Down carries no text, and Control+X carries "x" but is a shortcut; neither may be passed on.
  // The check at the end covers both.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(window->GetCommandOutputWindow(), &down);
  QKeyEvent control(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"));
  QApplication::sendEvent(window->GetCommandOutputWindow(), &control);
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("L"));
}
} // namespace
} // namespace noru::test::commandline
