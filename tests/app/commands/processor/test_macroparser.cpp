// Menu macros: multiple mode from "*^C", "^P" and MENUECHO for the macro's life, "$M=" through
// the DIESEL seam, the drafting toggles and case of the control codes.
#include "EdExceptions.h"
#include "commandtestsupport.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"

using namespace noru::test::commands;

namespace
{
using MacroParserTest = CommandTest;

TEST_F(MacroParserTest, StarCancelRepeatsTheMacroUntilACancel)
{
  FakeCommand& line = addCommand(L"_LINE");
  bool multipleInside = false;
  CVyString macroInside;
  line.body = [&](OdEdCommandContext*) {
    // The run counter is already raised when the body is entered, so 1 means the first pass.
    if (line.runs == 1) {
      multipleInside = doc->context.IsMultipleActive();
      if (doc->context.GetRepeatMacro().get())
        macroInside = doc->context.GetRepeatMacro()->getString();
      return;
    }
    // The cancel in the second pass is what ends the repetition; a body that just returned would
    // let the macro repeat without end.
    throw OdEdCancel();
  };
  send(L"*^C^C_LINE;");
  EXPECT_TRUE(multipleInside);
  // From "*^C^C_LINE;" the kept macro has lost the star and one ^C.
  EXPECT_EQ(macroInside, CVyString(L"^C_LINE;"));
  EXPECT_EQ(line.runs, 2) << "repeated once, then cancelled";
  EXPECT_FALSE(doc->context.IsMultipleActive());
  EXPECT_TRUE(doc->context.IsQuiescent());
}

TEST_F(MacroParserTest, AMacrosEndIsAnEnter)
{
  FakeCommand& line = addCommand(L"_LINE");
  // A menu item's or shortcut's macro with no closing ";" still runs its last command.
  send(L"^C^C_LINE");
  EXPECT_EQ(line.runs, 1);
  send(L"_LINE;");
  EXPECT_EQ(line.runs, 2) << "an explicit Enter runs it once, not twice";
}

TEST_F(MacroParserTest, CtrlPTogglesMenuEchoForTheMacrosLife)
{
  struct Case
  {
    short before;
    short inside;
  };
  // 0 and 1 change places, while 4 is not touched by the toggle.
  const Case cases[] = {{0, 1}, {1, 0}, {4, 4}};
  FakeCommand& line = addCommand(L"_LINE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    host->setMENUECHO(c.before);
    short inside = -1;
    line.body = [&](OdEdCommandContext*) { inside = host->getMENUECHO(); };
    // The macro has a single ^P, so the old value comes back because the macro ends and not
    // through a second toggle.
    send(L"^P_LINE;");
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(host->getMENUECHO(), c.before);
  }
}

TEST_F(MacroParserTest, DollarMGoesThroughDiesel)
{
  FakeCommand& grid = addCommand(L"_GRID");
  // The answer is fixed, whatever the expression says. Its trailing space acts as the Enter that
  // runs _GRID.
  recording.diesel = [](const CVyString&) { return CVyString(L"_GRID "); };
  send(L"$M=$(if,$(getvar,gridmode),_GRID _OFF,_GRID _ON)");
  ASSERT_EQ(recording.dieselCalls.size(), 1u);
  EXPECT_EQ(recording.dieselCalls[0], "$(if,$(getvar,gridmode),_GRID _OFF,_GRID _ON)");
  EXPECT_EQ(grid.runs, 1);
}

TEST_F(MacroParserTest, DollarMWithoutEqualsIsIgnored)
{
  FakeCommand& line = addCommand(L"_LINE");
  send(L"$Mabc");
  EXPECT_TRUE(recording.dieselCalls.empty());
  EXPECT_EQ(line.runs, 0);
}

TEST_F(MacroParserTest, DraftingToggles)
{
  CVyDatabase* db = doc->database;
  db->setSNAPMODE(false);
  db->setGRIDMODE(false);
  // Starting from 2, ^E wraps to 0, and the lower-case ^e then goes on to 1.
  db->setSNAPISOPAIR(2);
  send(L"^B^G^E");
  EXPECT_TRUE(db->getSNAPMODE());
  EXPECT_TRUE(db->getGRIDMODE());
  EXPECT_EQ(db->getSNAPISOPAIR(), 0);
  send(L"^e");
  EXPECT_EQ(db->getSNAPISOPAIR(), 1);
  const OdInt16 viewport = db->getCVPORT();
  send(L"^V");
  EXPECT_EQ(db->getCVPORT(), viewport) << "a single tiled viewport stays current";
}

TEST_F(MacroParserTest, ControlCodesIgnoreCaseAndSingleCancelCancelsNothing)
{
  FakeCommand& line = addCommand(L"_LINE");
  send(L"^C_LINE;");
  EXPECT_EQ(line.runs, 1) << "the first ^C only checks QAFLAGS";
  send(L"^c^c_LINE;");
  EXPECT_EQ(line.runs, 2) << "the cancel ends the call; the rest of the macro runs after it";
  struct Case
  {
    const wchar_t* macro;
    int result;
  };
  // One ^C gives no cancel, two do in either case. The last macro is a single backslash, escaped
  // for C++, and it yields an empty result when sent alone.
  const Case cases[] = {{L"^C", OdResBuf::kRtNone},
                        {L"^c^c", OdResBuf::kRtCancel},
                        {L"^C^C", OdResBuf::kRtCancel},
                        {L"\\", OdResBuf::kRtNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CVyString(c.macro).ansi_str());
    const OdResBufPtr result = send(c.macro);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), c.result);
  }
  EXPECT_TRUE(doc->context.IsQuiescent());
}

TEST_F(MacroParserTest, MacroEndingInCtrlZSendsNoEnter)
{
  FakeCommand& line = addCommand(L"_LINE");
  send(L"_LINE^Z");
  EXPECT_EQ(line.runs, 0);
  // The unfinished name is neither run nor lost: without the closing Enter it stays in the
  // execution string.
  EXPECT_EQ(recording.ExecutionString(doc), CVyString(L"_LINE"));
}
} // namespace
