// The command parser and command execution with fake commands: running and repeating, the
// nesting limit, unknown names, transparent commands, and that a command which throws leaves the
// document quiescent with everything it changed put back.
#include <stdexcept>

#include "EdExceptions.h"
#include "commands/cvycommandparser.h"
#include "commands/cvymacroparser.h"
#include "commandtestsupport.h"
#include "cvyaccessors.h"
#include "cvyscriptengine.h"

using namespace noru::test::commands;

namespace
{
class FakeScriptEngine : public CVyScriptEngine
{
public:
  bool active = true;
  int stops = 0;
  bool LoadScript(const CVyString&) override { return true; }
  void PauseScript() override {}
  void ResumeScript() override {}
  void Restart() override {}
  bool IsActive() const override { return active; }
  void SetActive(bool on) override { active = on; }
  void Stop() override
  {
    ++stops;
    active = false;
  }
};

using CommandParserTest = CommandTest;

TEST_F(CommandParserTest, TypedCommandRunsAndEmptyEnterRepeatsIt)
{
  // The names are registered with a leading underscore but typed without it, so the sends below
  // also rely on the plain name finding the command.
  FakeCommand& help = addCommand(L"_HELP");
  FakeCommand& line = addCommand(L"_LINE");
  send(L"\n");
  EXPECT_EQ(help.runs, 1) << "before any command an empty Enter asks for help";
  send(L"LINE\n");
  EXPECT_EQ(line.runs, 1);
  send(L"\n");
  EXPECT_EQ(line.runs, 2);
  EXPECT_TRUE(doc->context.IsQuiescent());
}

TEST_F(CommandParserTest, CommandThatRanReportsNothingWhateverBufferTheCallerPassed)
{
  addCommand(L"_LINE");
  CVyCommandParser parser(doc, OdResBufPtr());
  // The token is built by hand and given straight to ExecuteCommand, so no text is split and the
  // buffer passed in is the only thing that varies between the cases.
  const CVyCommandToken token(CVyString(L"LINE"), &parser);
  // These makers capture nothing, which is what lets them convert to the plain function pointer in
  // the table; a capture would no longer compile there.
  const auto plain = [] { return OdResBuf::newRb(OdResBuf::kRtNone); };
  const auto withValue = [] {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtNone);
    rb->setInt32(7);
    return rb;
  };
  const auto chained = [] {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtNone);
    rb->setNext(OdResBuf::newRb(OdResBuf::kRtString).get());
    return rb;
  };
  const auto cancel = [] { return OdResBuf::newRb(OdResBuf::kRtCancel); };
  const struct
  {
    const char* name;
    // Null here stands for a caller that passes no buffer, and the loop then starts from a null
    // result.
    OdResBufPtr (*make)();
    bool shared; // someone else holds the caller's buffer too
  } cases[] = {{"none", nullptr, false},      {"plain", plain, false},     {"plain, shared", plain, true},
               {"a value", withValue, false}, {"chained", chained, false}, {"cancel", cancel, false}};
  for (const auto& c : cases) {
    OdResBufPtr result = c.make ? c.make() : OdResBufPtr();
    // The second pointer keeps the caller's buffer referenced elsewhere during the call. In the
    // unshared cases it is null and result is the only holder.
    const OdResBufPtr other = c.shared ? result : OdResBufPtr();
    parser.ExecuteCommand(token, result);
    ASSERT_FALSE(result.isNull()) << c.name;
    EXPECT_EQ(result->restype(), OdResBuf::kRtNone) << c.name;
    EXPECT_TRUE(result->IsNull()) << c.name;
    EXPECT_TRUE(result->next().isNull()) << c.name;
    if (c.shared) {
      // For a shared buffer ExecuteCommand has to put another buffer into result. The pointers
      // must differ, and the old contents must still equal a freshly made one, so clearing the
      // shared buffer in place would fail the second check.
      EXPECT_NE(result.get(), other.get()) << c.name << ": a shared buffer is left to its holders";
      EXPECT_EQ(*other, *c.make()) << c.name;
    }
  }
  EXPECT_TRUE(doc->context.IsQuiescent());
}

TEST_F(CommandParserTest, TwelfthNestedTokenIsRefused)
{
  FakeCommand& nest = addCommand(L"_NEST");
  // Each run sends its own name again, so the recursion ends only when a send is refused. The
  // outermost send gives run 1, the eleventh nested level gives run 11, and the twelfth token is
  // reported instead of run.
  nest.body = [&](OdEdCommandContext*) { send(L"NEST\n"); };
  send(L"NEST\n");
  EXPECT_EQ(nest.runs, 11) << "eleven deep still run";
  EXPECT_TRUE(recording.wrote("Exceeded maximum command stack depth 'NEST' was not executed."));
  EXPECT_TRUE(doc->context.IsQuiescent());
}

TEST_F(CommandParserTest, UnknownNameIsReportedAndStopsTheScript)
{
  FakeScriptEngine script;
  SetVyScriptEngine(&script);
  const OdResBufPtr result = send(L"NOSUCH\n");
  // Taken out before the checks, because a failing ASSERT returns from the test at once and would
  // leave the global pointer aimed at a dead local.
  SetVyScriptEngine(nullptr);
  EXPECT_TRUE(recording.wrote("Unrecognized command NOSUCH. Press "));
  EXPECT_EQ(script.stops, 1);
  ASSERT_FALSE(result.isNull());
  // An unknown name yields an empty result, not kRtError; the failure shows only in the written
  // message and in the stopped script.
  EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
  EXPECT_EQ(recording.openRecords, 0);
}

TEST_F(CommandParserTest, ThrowingCommandLeavesTheDocumentQuiescent)
{
  struct Case
  {
    const char* name;
    std::function<void()> raise;
    int expected;
  };
  const Case cases[] = {
    {"cancel", [] { throw OdEdCancel(); }, OdResBuf::kRtCancel},
    {"sdk error", [] { throw OdError(eInvalidInput); }, OdResBuf::kRtError},
    {"other exception", [] { throw std::runtime_error("broken"); }, OdResBuf::kRtError},
  };
  FakeCommand& broken = addCommand(L"_BROKEN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are switched on before every throw so that finding them off afterwards proves
    // they were put back. They have to be set again in each pass, since the previous pass is
    // expected to have cleared them.
    doc->context.SetInitdia(1);
    doc->context.EnableMultipleMode(true, OdResBufPtr());
    // Neither 0 nor 1, so a body that never ran can't pass for a command seen in either mode.
    int modeInside = -1;
    // The body refers to the current case by reference, so it is replaced in each pass and never
    // used after its case is gone.
    broken.body = [&](OdEdCommandContext*) {
      modeInside = executionContext->GetExecutionMode();
      c.raise();
    };
    OdResBufPtr result;
    // The result is declared outside the macro so that the checks can read it. If send did throw,
    // it would stay null and the next ASSERT would end the test before it is dereferenced.
    EXPECT_NO_THROW(result = send(L"BROKEN\n"));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), c.expected);
    EXPECT_EQ(modeInside, 1);
    EXPECT_EQ(executionContext->GetExecutionMode(), 0);
    EXPECT_TRUE(doc->context.IsQuiescent());
    EXPECT_EQ(doc->context.GetInitdia(), 0);
    EXPECT_FALSE(doc->context.IsMultipleActive()) << "a failed command ends multiple mode";
    EXPECT_EQ(recording.openRecords, 0);
    EXPECT_EQ(recording.marks, 0);
  }
}

TEST_F(CommandParserTest, TransparentCommandRunsNestedAndResumesTheOuterOne)
{
  // Of the two commands sent with an apostrophe only this one is registered with 0x1, and only
  // this one is expected to run inside LINE.
  FakeCommand& zoom = addCommand(L"_ZOOM", 0x1);
  FakeCommand& pan = addCommand(L"_PAN");
  FakeCommand& line = addCommand(L"_LINE");
  CVyString namesInside;
  // The names have to be read while ZOOM runs, because the nested entry is gone again once LINE
  // resumes.
  zoom.body = [&](OdEdCommandContext*) { namesInside = doc->context.get_CMDNAMES(); };
  line.body = [&](OdEdCommandContext*) {
    // Raised just around the nested sends, so that they arrive while LINE is waiting at a prompt,
    // and lowered before the body returns.
    recording.pending = true;
    send(L"'ZOOM\n");
    send(L"'PAN\n");
    recording.pending = false;
  };
  send(L"LINE\n");
  EXPECT_EQ(zoom.runs, 1);
  EXPECT_EQ(namesInside, CVyString(L"LINE'ZOOM"));
  EXPECT_TRUE(recording.wrote("Resuming LINE command."));
  EXPECT_EQ(pan.runs, 0) << "PAN may not run transparently";
  // An ASSERT, because the next check indexes the first message. The one message belongs to 'PAN;
  // 'ZOOM must not have produced any.
  ASSERT_EQ(recording.messages.size(), 1u);
  EXPECT_NE(recording.messages[0].find("Command cannot be activated while another command is active"),
            std::string::npos);
  EXPECT_TRUE(doc->context.IsQuiescent());
}

// Tokens handed to one parser while its own command runs are each kept apart: the outer commands
// still know what they are once the inner ones are done.
TEST_F(CommandParserTest, TransparentCommandsNestedInOneParserResumeEachOuterOne)
{
  FakeCommand& line = addCommand(L"_LINE");
  FakeCommand& zoom = addCommand(L"_ZOOM", 0x1);
  FakeCommand& redraw = addCommand(L"_REDRAW", 0x1);
  CVyCommandParser parser(doc, OdResBufPtr());
  const auto text = [](const wchar_t* typed) {
    OdResBufPtr token = OdResBuf::newRb(OdResBuf::kRtString);
    token->setString(typed);
    return token;
  };
  // Both nested calls write to this one buffer, the 'REDRAW call while the 'ZOOM call is still
  // under way, so its contents are not checked.
  OdResBufPtr inner;
  line.body = [&](OdEdCommandContext*) {
    recording.pending = true;
    parser.ProcessToken(text(L"'ZOOM\n"), inner);
    recording.pending = false;
  };
  CVyString namesInside;
  // The prompt flag is not raised again here: ZOOM runs inside the stretch in which LINE's body
  // holds it up.
  zoom.body = [&](OdEdCommandContext*) { parser.ProcessToken(text(L"'REDRAW\n"), inner); };
  redraw.body = [&](OdEdCommandContext*) { namesInside = doc->context.get_CMDNAMES(); };
  OdResBufPtr result;
  parser.ProcessToken(text(L"LINE\n"), result);
  EXPECT_EQ(line.runs, 1);
  EXPECT_EQ(zoom.runs, 1);
  EXPECT_EQ(redraw.runs, 1);
  // Read at the deepest point: LINE is typed, its body hands in 'ZOOM, and that body hands in
  // 'REDRAW. All three tokens went through the same parser, so a token overwritten by an inner one
  // would show up here or in the resume messages.
  EXPECT_EQ(namesInside, CVyString(L"LINE'ZOOM'REDRAW"));
  EXPECT_TRUE(recording.wrote("Resuming ZOOM command."));
  EXPECT_TRUE(recording.wrote("Resuming LINE command."));
  EXPECT_TRUE(doc->context.IsQuiescent());
  // The next line is made in the same kept token as the first.
  parser.ProcessToken(text(L"LINE\n"), result);
  // The second LINE goes through its nested commands again, so a parser left in a stale state by
  // the first round would fail here.
  EXPECT_EQ(line.runs, 2);
}

TEST_F(CommandParserTest, TextAtAWaitingPromptIsTheAnswer)
{
  FakeCommand& line = addCommand(L"_LINE");
  // Registered so that zero runs means the text was taken as an answer; with an unknown name the
  // count would prove nothing.
  FakeCommand& circle = addCommand(L"_CIRCLE");
  OdResBufPtr answer;
  line.body = [&](OdEdCommandContext*) {
    recording.pending = true;
    CVyCommandParser parser(doc, OdResBufPtr());
    OdResBufPtr token = OdResBuf::newRb(OdResBuf::kRtString);
    // The text names an existing command but has no apostrophe, and it must come back unchanged as
    // the answer to LINE's prompt.
    token->setString(L"CIRCLE");
    parser.ProcessToken(token, answer);
    recording.pending = false;
  };
  send(L"LINE\n");
  EXPECT_EQ(circle.runs, 0);
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(CVyString(answer->getString()), CVyString(L"CIRCLE"));
}

TEST_F(CommandParserTest, DocumentWithoutDrawingRunsNothing)
{
  FakeCommand& line = addCommand(L"_LINE");
  // Only the drawing is taken away; the document and the registered command remain, so the missing
  // run can't be blamed on an unknown name.
  doc->database = nullptr;
  send(L"LINE\n");
  EXPECT_EQ(line.runs, 0);
}
} // namespace

namespace
{
TEST_F(CommandParserTest, ReplacingCommandCancelsTheWaitingOneWithoutLooping)
{
  FakeCommand& pline = addCommand(L"_PLINE", 0x08000000);
  FakeCommand& line = addCommand(L"_LINE", 0x08000000);
  std::vector<int> answers;
  line.body = [&](OdEdCommandContext*) {
    recording.pending = true;
    const OdResBufPtr same = send(L"'LINE\n");
    const OdResBufPtr other = send(L"'PLINE\n");
    recording.pending = false;
    // A null result is recorded as 0, so it shows up as a mismatch in the comparison below instead
    // of being dereferenced.
    answers = {same.isNull() ? 0 : same->restype(), other.isNull() ? 0 : other->restype()};
  };
  EXPECT_NO_THROW(send(L"LINE\n"));
  EXPECT_EQ(answers, (std::vector<int>{OdResBuf::kRtNone, OdResBuf::kRtCancel}))
    << "the same command is ignored, another one cancels the waiting one";
  EXPECT_EQ(line.runs, 1);
  EXPECT_EQ(pline.runs, 0) << "it runs once the waiting command has ended";
  EXPECT_TRUE(doc->context.IsQuiescent());
}
} // namespace

namespace
{
TEST_F(CommandParserTest, EchoFollowsTheSuppressionSwitches)
{
  addCommand(L"_LINE");
  // The extra argument turns the echo on, which the other sends in these tests mostly leave out.
  send(L"LINE\n", true);
  EXPECT_EQ(recording.commandLine, (std::vector<std::string>{"LINE", "\n"})) << "the echo, then the empty prompt";
  // The recorder accumulates, so the first echo must go before the quiet run is compared.
  recording.commandLine.clear();
  CVySystemServices::CVyExpressionParserData quiet;
  quiet.suppressCommandNames = true;
  OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString);
  chain->setString(L"LINE\n");
  // Sent through VySendCommand directly because the suppression flag travels in the parser data.
  // The name disappears from the record, the empty prompt stays.
  CVyMacroParser::VySendCommand(doc, &quiet, chain);
  EXPECT_EQ(recording.commandLine, (std::vector<std::string>{"\n"}));
}

TEST_F(CommandParserTest, BlockEditorRefusesItsForbiddenCommands)
{
  FakeCommand& save = addCommand(L"_SAVE", 0x02000000);
  FakeCommand& line = addCommand(L"_LINE");
  recording.blockEditor = true;
  // Both commands go in one text on purpose: LINE carries no such flag, so its missing run shows
  // that the refusal of SAVE discards what follows it.
  send(L"SAVE\nLINE\n", true);
  EXPECT_EQ(save.runs, 0);
  EXPECT_EQ(line.runs, 0) << "the rest of the text is dropped";
  EXPECT_TRUE(recording.wrote("SAVE command not allowed during block editing."));
  recording.blockEditor = false;
  // The same SAVE runs once the block editor flag is down, so the flag and not the registration
  // was what held it back.
  send(L"SAVE\n", true);
  EXPECT_EQ(save.runs, 1);
}
} // namespace
