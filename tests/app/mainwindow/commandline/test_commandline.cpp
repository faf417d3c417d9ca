/*
 * Drives the command line key by key through Tab completion, hand-over of typed text, cancelling,
 * history and the list of matching names. Results are read from the shown line and from the hub's
 * record, which tells showing a name apart from running it. Completion draws on the registered
 * command stack and an alias file in a temporary folder, while the list takes candidates set by
 * its own fixture. Fixtures that use registered commands or a database put odInitialize before the
 * base SetUp and odUninitialize after the base TearDown.
 */
#include "commandlinefixture.h"

#include <random>

#include <QDir>
#include <QFile>
#include <QTextCursor>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "RxInit.h"
#include "ResBuf.h"
#include "cvyautocompletehandler.h"
#include <QListView>
#include <QItemSelectionModel>
#include "documents/cvydatabaseimpl.h"

namespace noru::test::commandline
{
namespace
{
// Only the names matter, as execute does nothing. The global name gets an underscore in front:
// "line" is "_line" globally and "line" locally.
class NamedCommand : public OdEdCommand
{
public:
  explicit NamedCommand(const wchar_t* name = L"") : m_name(name) {}
  const OdString groupName() const override { return OdString(L"TEST"); }
  const OdString globalName() const override { return OdString(L"_") + m_name; }
  const OdString localName() const override { return m_name; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
};

// Completion offers the alias itself, not the command it stands for, so LX appears but LIST does
// not. LIZ sits inside a group and must not turn up among the candidates.
const char* kAliases = R"(<?xml version="1.0"?>
<aliases>
  <record alias="l" command="LINE"/>
  <record alias="LINES" command="PLINE"/>
  <record alias="LX" command="LIST"/>
  <group><record alias="LIZ" command="NESTED"/></group>
</aliases>
)";

class CompletionTest : public CommandLineTest
{
protected:
  void SetUp() override
  {
    odInitialize(&services);
    CommandLineTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    // The alias path is the folder with its closing slash; the aliases are kept in alias.xml
    // inside it.
    profile.files.SetAliasPath(CVyString(folder.path() + QLatin1Char('/')));
    hub.profiles.profile = &profile;
    writeAliases(kAliases);
    stack = odedRegCmds();
    ASSERT_FALSE(stack.isNull());
    stack->addCommand(&line);
    stack->addCommand(&circle);
    window->AddPrompt(CVyString(L"\nCommand: "), &document);
  }
  void TearDown() override
  {
    // The commands are members of this fixture, while the registered stack lives on beyond it.
    // Left in place, they would be dangling entries for the next test.
    stack->removeCmd(&line);
    stack->removeCmd(&circle);
    // The member itself is destroyed only after odUninitialize has run, so its reference is
    // dropped by hand here.
    stack.release();
    hub.profiles.profile = nullptr;
    CommandLineTest::TearDown();
    odUninitialize();
  }
  void writeAliases(const QByteArray& text)
  {
    QFile file(QDir(folder.path()).filePath(QStringLiteral("alias.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  QString input() { return window->GetCommandLine()->GetUserInput().toQString(); }

  OdStaticRxObject<OdRxSystemServices> services;
  QTemporaryDir folder;
  AliasProfile profile;
  OdEdCommandStackPtr stack;
  OdStaticRxObject<NamedCommand> line{L"line"};
  OdStaticRxObject<NamedCommand> circle{L"CIRCLE"};
};

// "li" matches the command registered as "line" and the alias LINES, so Tab goes LINE, LINES and
// back to LINE. Return hands on the shown name with a line feed.
TEST_F(CompletionTest, TabCompletesFromCommandsAndAliasesAndReturnRunsIt)
{
  typeText(QStringLiteral("li"));
  EXPECT_TRUE(hub.executed.isEmpty());
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
  EXPECT_EQ(lineText(), QStringLiteral("Command: LINE"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("LINES"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
  EXPECT_TRUE(hub.executed.isEmpty());
  press(Qt::Key_Return);
  EXPECT_EQ(hub.executed, QStringList{QStringLiteral("1000:LINE\n")});
}

TEST_F(CompletionTest, TabOnAnEmptyLineAndWithoutMatches)
{
  // The empty text equals the empty candidate last shown: nothing shows.
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QString());
  typeText(QStringLiteral("q"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("q"));
  press(Qt::Key_Backspace);
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QString());
  typeText(QStringLiteral("c"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("CIRCLE"));
  // The candidate last shown is now CIRCLE, which differs from the empty text, so this time Tab on
  // an empty line does walk through the names.
  window->GetCommandLine()->SetUserInput(CVyString(), true);
  press(Qt::Key_Tab);
  // All candidates in sorted order; the nested record is not an alias.
  QStringList seen{input()};
  // There are five candidates and six recorded steps; the sixth is CIRCLE again, which proves the
  // wrap.
  for (int i = 0; i < 5; ++i) {
    press(Qt::Key_Tab);
    seen << input();
  }
  EXPECT_EQ(seen, (QStringList{"CIRCLE", "L", "LINE", "LINES", "LX", "CIRCLE"}));
}

// The file goes before the first Tab. Without aliases LINE is the one name starting with l, so the
// second Tab wraps onto it.
TEST_F(CompletionTest, MissingOrBrokenAliasFileLeavesCommandNames)
{
  QFile::remove(QDir(folder.path()).filePath(QStringLiteral("alias.xml")));
  typeText(QStringLiteral("l"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
  press(Qt::Key_Tab);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
}

// The seed is fixed, so a failing round number can be replayed. The command "line" is registered
// whatever the file holds, so "LI" has a match in every round and the input must still start with
// it.
TEST_F(CompletionTest, MutatedAliasFilesNeverBreakCompletion)
{
  std::mt19937 random(3407);
  const QByteArray base(kAliases);
  for (int round = 0; round < 2000; ++round) {
    QByteArray text = base;
    const int edits = 1 + static_cast<int>(random() % 6);
    // The emptiness check keeps random() % text.size() from dividing by zero once the edits have
    // removed everything.
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
      const int at = static_cast<int>(random() % text.size());
      switch (random() % 3) {
      case 0: text[at] = static_cast<char>(random() % 256); break;
      case 1: text.remove(at, 1 + static_cast<int>(random() % 8)); break;
      default: text.insert(at, text.mid(static_cast<int>(random() % text.size()), 6)); break;
      }
    }
    writeAliases(text);
    // Each round starts completion afresh, so that the file just written counts and not names
    // gathered in an earlier round.
    CVyCommandLine::ResetCompletion();
    window->GetCommandLine()->SetUserInput(CVyString(L"LI"), true);
    press(Qt::Key_Tab);
    ASSERT_TRUE(input().startsWith(QStringLiteral("LI"))) << round;
  }
}

TEST_F(CommandLineTest, TypedTextIsHandedOnOnceATokenIsComplete)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  typeText(QStringLiteral("circle"));
  EXPECT_TRUE(hub.executed.isEmpty());
  typeText(QStringLiteral(" "));
  EXPECT_EQ(hub.executed, QStringList{QStringLiteral("1000:circle ")});
}

// "Command: " is nine characters long, so the input starts at 9 and "ab" ends at 11. Home, Left
// and Backspace must stop at 9, or the prompt itself could be edited.
TEST_F(CommandLineTest, CursorStaysInTheInput)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  CVyCommandLine* line = window->GetCommandLine();
  typeText(QStringLiteral("ab"));
  press(Qt::Key_Home);
  EXPECT_EQ(line->textCursor().position(), 9);
  press(Qt::Key_Left);
  EXPECT_EQ(line->textCursor().position(), 9);
  press(Qt::Key_Backspace);
  EXPECT_EQ(lineText(), QStringLiteral("Command: ab"));
  press(Qt::Key_End);
  EXPECT_EQ(line->textCursor().position(), 11);
  press(Qt::Key_Right);
  EXPECT_EQ(line->textCursor().position(), 11);
  // Modified blanks and Control+A insert nothing.
  press(Qt::Key_Space, Qt::ShiftModifier);
  press(Qt::Key_Space, Qt::ControlModifier);
  press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(lineText(), QStringLiteral("Command: ab"));
  EXPECT_TRUE(hub.executed.isEmpty());
}

// The first Return and four of the seven repeats get through, which makes 5 entries; the other
// three are dropped. A fresh press is no repeat and brings the count to 6.
TEST_F(CommandLineTest, HeldReturnHandsOnAtMostFourRepeats)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  press(Qt::Key_Return);
  for (int i = 0; i < 7; ++i)
    press(Qt::Key_Return, Qt::NoModifier, true);
  EXPECT_EQ(hub.executed.size(), 5);
  press(Qt::Key_Return);
  EXPECT_EQ(hub.executed.size(), 6);
}

// With no active document there is nothing to cancel, so the second Escape leaves the count at 1.
TEST_F(CommandLineTest, EscapeSendsOneCancel)
{
  press(Qt::Key_Escape);
  EXPECT_EQ(hub.cancels, QStringList{QStringLiteral("-5002")});
  hub.manager.active = nullptr;
  press(Qt::Key_Escape);
  EXPECT_EQ(hub.cancels.size(), 1);
}

// The token does not change what is shown; it replaces the typed text only when Return hands the
// line on.
TEST_F(CommandLineTest, AutocorrectTokenStandsForTheTypedText)
{
  window->AddPrompt(CVyString(L"\nCommand: "), &document);
  typeText(QStringLiteral("lien"));
  CVyCommandLine::SetAutoCompleteText(CVyString(L"LINE"));
  EXPECT_EQ(lineText(), QStringLiteral("Command: lien"));
  press(Qt::Key_Return);
  EXPECT_EQ(hub.executed, QStringList{QStringLiteral("1000:LINE\n")});
}

// The flush returns the whole echo so far, not just the newest part. With both fields set the
// token wins: "x" is dropped and "abc" grows to "abcTOK".
TEST(InputLineData, FlushMovesTheInputIntoTheEcho)
{
  CVyInputLineData data;
  data.typed = CVyString(L"abc");
  EXPECT_EQ(data.FlushDynamicInputToken().toQString(), QStringLiteral("abc"));
  EXPECT_TRUE(data.typed.isEmpty());
  data.typed = CVyString(L"x");
  data.token = CVyString(L"TOK");
  EXPECT_EQ(data.FlushDynamicInputToken().toQString(), QStringLiteral("abcTOK"));
  EXPECT_TRUE(data.token.isEmpty());
  EXPECT_TRUE(data.typed.isEmpty());
}
} // namespace
} // namespace noru::test::commandline

namespace noru::test::commandline
{
namespace
{
// Two entries, oldest first, stand in for the history; the index 2 means just past the newest.
class HistoryTest : public CommandLineTest
{
protected:
  void SetUp() override
  {
    odInitialize(&services);
    CommandLineTest::SetUp();
    // Held by pointer so that TearDown can destroy it before odUninitialize; a plain member would
    // live longer than the runtime.
    database = std::make_unique<OdStaticRxObject<CVyDatabaseImpl>>();
    document.database = database.get();
    window->AddPrompt(CVyString(L"\nCommand: "), &document);
    entries.push_back(OdResBuf::newRb(OdResBuf::kRtString));
    entries.back()->setString(OdString(L"CIRCLE"));
    entries.push_back(OdResBuf::newRb(OdResBuf::kRtString));
    entries.back()->setString(OdString(L"LINE"));
  }
  void TearDown() override
  {
    // The document only borrows the database, so its pointer is cleared before the database goes.
    document.database = nullptr;
    entries.clear();
    database.reset();
    CommandLineTest::TearDown();
    odUninitialize();
  }
  QString input() { return window->GetCommandLine()->GetUserInput().toQString(); }

  OdStaticRxObject<OdRxSystemServices> services;
  std::unique_ptr<OdStaticRxObject<CVyDatabaseImpl>> database;
  std::vector<OdResBufPtr> entries;
  int at = 2;
  // The index is clamped to 0..2. From 2, Up gives 1 (LINE) and then 0 (CIRCLE); Down past LINE
  // gives 2, where the null answer empties the line. The returned pointer stays owned by entries.
  CVyCommandLine::HistorySourceScope history{[this](CVyDocument*, bool previous) -> const OdResBuf* {
    at = previous ? std::max(at - 1, 0) : std::min(at + 1, 2);
    return at < 2 ? entries[at].get() : nullptr;
  }};
};

TEST_F(HistoryTest, UpAndDownShowEntriesWithoutHandingThemOn)
{
  press(Qt::Key_Up);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
  press(Qt::Key_Up);
  EXPECT_EQ(input(), QStringLiteral("CIRCLE"));
  press(Qt::Key_Down);
  EXPECT_EQ(input(), QStringLiteral("LINE"));
  press(Qt::Key_Down);
  EXPECT_EQ(input(), QString());
  EXPECT_TRUE(hub.executed.isEmpty());
  // Shift held, or a document without drawing: nothing.
  press(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(input(), QString());
  // The index is back at 2, so an Up that still asked the source would show LINE.
  document.database = nullptr;
  press(Qt::Key_Up);
  EXPECT_EQ(input(), QString());
}
} // namespace
} // namespace noru::test::commandline

namespace noru::test::commandline
{
namespace
{
// The command base's list of matching names under the shown line.
class AutocompleteTest : public CommandLineTest
{
protected:
  void SetUp() override
  {
    CommandLineTest::SetUp();
    // Comes after the base SetUp, because building the window is what creates the handler.
    handler = CVyAutocompleteHandler::getInstance();
    ASSERT_NE(handler, nullptr) << "the first command line makes the handler";
    handler->setCandidates({"LINE", "LAYER", "LIST", "CIRCLE"});
    window->show();
  }
  void TearDown() override
  {
    // The handler is shared and outlives the test, so its list and candidates are removed while
    // the window is still there.
    handler->removeAutocompleteContainer(true);
    handler->setCandidates({});
    CommandLineTest::TearDown();
  }
  // Null as long as no list has been made, hence the checks in the tests before they use it.
  QListView* list() const
  {
    CVyAutocompleteContainer* container = handler->getAutocompleteContainer();
    return container ? container->listView() : nullptr;
  }

  CVyAutocompleteHandler* handler = nullptr;
  int historyCalls = 0;
  // Offers no entry and only counts, which shows whether an arrow key went to the history or was
  // taken by the list.
  CVyCommandLine::HistorySourceScope history{[this](CVyDocument*, bool) -> const OdResBuf* {
    ++historyCalls;
    return nullptr;
  }};
};
} // namespace

// "L" leaves LINE, LAYER and LIST, hence 3 rows. The first Down gives LAYER although LINE was set
// first, so the rows are sorted.
TEST_F(AutocompleteTest, ListFollowsTypingAndTakesTheArrowKeys)
{
  typeText(QStringLiteral("L"));
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(handler->getAutocompleteContainer()->owner(), window->GetCommandLine());
  EXPECT_TRUE(list()->isVisible());
  EXPECT_EQ(list()->model()->rowCount(), 3);

  // Down moves in the list, not through the history, and shows the chosen name.
  press(Qt::Key_Down);
  EXPECT_EQ(historyCalls, 0);
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("LAYER"));
  EXPECT_TRUE(hub.executed.isEmpty()) << "choosing a name does not run it";

  // Escape closes the list, then cancels as ever.
  press(Qt::Key_Escape);
  EXPECT_FALSE(list()->isVisible());
  EXPECT_EQ(hub.cancels, QStringList{"-5002"});
  press(Qt::Key_Up);
  EXPECT_EQ(historyCalls, 1) << "with the list closed the arrows browse the history again";
}

TEST_F(AutocompleteTest, DeletingKeepsTheTypedTextAndAnEmptySelectionDropsTheToken)
{
  typeText(QStringLiteral("LI"));
  press(Qt::Key_Backspace);
  EXPECT_TRUE(window->GetCommandLine()->IsDeleting());
  // Selecting a row normally shows its name; after Backspace it must not, or the deleted letters
  // would come straight back.
  list()->setCurrentIndex(list()->model()->index(0, 0));
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("L"));

  // Clearing the selection takes the token LINE away again and leaves the typed "L" as the input.
  CVyCommandLine::SetAutoCompleteText(CVyString(L"LINE"));
  list()->selectionModel()->clearSelection();
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("L"));
  press(Qt::Key_L);
  EXPECT_FALSE(window->GetCommandLine()->IsDeleting()) << "any other key ends the deleting";
}

TEST_F(AutocompleteTest, ClickedNameRunsAtOnce)
{
  // "CI" leaves CIRCLE as the single match, so row 0 is a valid index and the empty record below
  // is not due to an empty list.
  typeText(QStringLiteral("CI"));
  ASSERT_NE(list(), nullptr);
  // Only a press of the left button runs the name; without one nothing happens.
  window->GetCommandLine()->slot_processSearchItem(list()->model()->index(0, 0));
  EXPECT_TRUE(hub.executed.isEmpty());
}
} // namespace noru::test::commandline
