// Menu macros come from customisation files and scripts: seeded mutations of real-looking macros
// never crash the processor, and after each one the document is quiescent, the execution context
// idle, multiple mode over and MENUECHO as it was.
#include <random>

#include "EdExceptions.h"
#include "commandtestsupport.h"
#include "cvyexpressionparser.h"
#include "cvyhostappservices.h"

using namespace noru::test::commands;

namespace
{
using MacroMutationTest = CommandTest;

const wchar_t* const kMacros[] = {
  L"^C^C_LINE;0,0;1,1;;",
  L"*^C^C_CIRCLE \\",
  L"$M=$(if,$(getvar,gridmode),_GRID _OFF,_GRID _ON)",
  L"^P'_ZOOM _E ^P",
  L"$P0=POP0 $P0=*",
  L"(command \"LINE\") ",
  L"^B^G^E^O^T^D^V^H^I^Q^Z",
  L"_LINE \"a b\";'_ZOOM;\x1b",
};

const wchar_t kAlphabet[] = L"^;\\*$PMCpmc=' \n\"()_LINE,.0\x1b";

std::wstring mutate(std::wstring text, std::mt19937& random)
{
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 4) {
    case 0:
      text.insert(at, 1, kAlphabet[random() % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)]);
      break;
    case 1:
      if (at < text.size())
        text.erase(at, 1 + random() % 3);
      break;
    case 2:
      if (at < text.size())
        text.insert(at, text.substr(at, 1 + random() % 5));
      break;
    default:
      if (!text.empty())
        text[random() % text.size()] = kAlphabet[random() % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)];
      break;
    }
  }
  return text;
}

TEST_F(MacroMutationTest, MutatedMacrosLeaveTheProcessorIdle)
{
  for (const wchar_t* name : {L"_LINE", L"_CIRCLE", L"_GRID", L"_E", L"_ZOOM"}) {
    FakeCommand& command = addCommand(name, name == CVyString(L"_ZOOM") ? 0x1 : 0);
    // A repeated command ends its repetition as a user would, with a cancel.
    command.body = [this](OdEdCommandContext*) {
      if (doc->context.IsMultipleActive())
        throw OdEdCancel();
    };
  }
  const short menuEcho = host->getMENUECHO();
  std::mt19937 random(20261219);
  for (int i = 0; i < 3000; ++i) {
    const std::wstring macro = mutate(kMacros[i % (sizeof(kMacros) / sizeof(kMacros[0]))], random);
    SCOPED_TRACE(CVyString(macro).ansi_str());
    ASSERT_NO_THROW(send(macro.c_str()));
    ASSERT_TRUE(doc->context.IsQuiescent());
    ASSERT_EQ(executionContext->GetVyExpressionParser(), nullptr);
    ASSERT_EQ(CVyExpressionParser::GetStaticExpressionParser(), nullptr);
    ASSERT_EQ(host->getMENUECHO(), menuEcho);
    doc->context.EnableMultipleMode(false, OdResBufPtr());
    recording.ExecutionString(doc).empty();
    recording.commandLine.clear();
  }
}
} // namespace
