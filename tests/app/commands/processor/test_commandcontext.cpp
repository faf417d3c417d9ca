// The command context's token stack and what it answers from it, the LISP helper utilities, and
// resbuf command chains.
#include "Ge/GePoint3d.h"
#include "commands/cvyrbcommandchain.h"
#include "commandtestsupport.h"
#include "cvylisphelperutils.h"

using namespace noru::test::commands;

namespace
{
using CommandContextTest = CommandTest;

TEST_F(CommandContextTest, TokenStackQueries)
{
  // The names reported by the context are looked up among registered commands, so both must exist
  // before their tokens are pushed.
  addCommand(L"_LINE");
  addCommand(L"_ZOOM", 0x1);
  TestCommandContext& context = doc->context;
  EXPECT_TRUE(context.IsQuiescent());
  EXPECT_EQ(context.GetCommandToken(0), nullptr);
  EXPECT_EQ(context.GetActiveCommandToken(), nullptr);
  EXPECT_EQ(context.get_CMDNAMES(), CVyString());

  // The leading quote marks a transparent call, but that needs another command below it to
  // interrupt.
  context.PushToken(CVyCommandToken(L"'_ZOOM", nullptr));
  EXPECT_FALSE(context.IsTransparentCommandActive()) << "one quoted token alone is not transparent";
  context.PopToken();

  context.PushToken(CVyCommandToken(L"_LINE", nullptr));
  context.PushToken(CVyCommandToken(L"'_ZOOM", nullptr));
  EXPECT_TRUE(context.IsTransparentCommandActive());
  EXPECT_TRUE(context.IsCommandActive());
  // Depth 2 makes 0 and 1 the valid indexes, counted from the bottom; index 2 gives null.
  EXPECT_EQ(context.GetCommandStackDepth(), 2u);
  EXPECT_EQ(context.GetCommandToken(2), nullptr);
  ASSERT_NE(context.GetCommandToken(0), nullptr);
  EXPECT_EQ(context.GetCommandToken(0)->GetToken(), CVyString(L"_LINE"));
  // The active name comes from the top token, without its quote and underscore.
  EXPECT_EQ(context.GetActiveCommandName(), CVyString(L"ZOOM"));
  EXPECT_EQ(context.get_CMDNAMES(), CVyString(L"LINE'ZOOM"));

  context.PushToken(CVyCommandToken(L"'NOSUCH", nullptr));
  EXPECT_EQ(context.get_CMDNAMES(), CVyString(L"LINE'ZOOM'")) << "an unknown name gives only its quote";
  context.PopToken();
  context.PopToken();
  context.PopToken();
  context.PopToken(); // nothing left: nothing happens
  EXPECT_TRUE(context.IsQuiescent());
}

TEST_F(CommandContextTest, LispFlagsThroughTheHelperUtilities)
{
  CVyLispHelperUtilsImpl utils;
  // Constructing the object is enough to install it as the global helper.
  EXPECT_EQ(GetVyLispHelperUtils(), &utils);
  EXPECT_FALSE(utils.IsLISPActive(nullptr));
  TestCommandContext& context = doc->context;
  context.PushToken(CVyCommandToken(L"(+ 1 2)", nullptr));
  EXPECT_TRUE(utils.IsLISPActive(doc));
  // Two sources make LISP active, the flag and a LISP expression on the token stack. Clearing the
  // flag leaves the second, so the answer turns false only after the pop.
  utils.SetLISPActive(doc, false);
  EXPECT_TRUE(utils.IsLISPActive(doc)) << "the LISP token still counts";
  context.PopToken();
  EXPECT_FALSE(utils.IsLISPActive(doc));
  utils.SetLISPActive(doc, true);
  EXPECT_TRUE(utils.IsLISPActive(doc));
  utils.SetLISPOutputActive(doc, true);
  EXPECT_TRUE(utils.IsLISPOutputActive(doc));
}

TEST_F(CommandContextTest, MultipleModeKeepsItsOwnCopyOfTheMacro)
{
  OdResBufPtr macro = VyRbCommandChain(5005, L"^C_LINE;", 5000);
  doc->context.EnableMultipleMode(true, macro);
  // Changing the caller's buffer afterwards shows that the context did not just keep a reference
  // to it.
  macro->setString(L"changed");
  ASSERT_FALSE(doc->context.GetRepeatMacro().isNull());
  EXPECT_EQ(CVyString(doc->context.GetRepeatMacro()->getString()), CVyString(L"^C_LINE;"));
  // Switching off drops the stored macro even though one is passed in.
  doc->context.EnableMultipleMode(false, macro);
  EXPECT_TRUE(doc->context.GetRepeatMacro().isNull());
  EXPECT_FALSE(doc->context.IsMultipleActive());
}

// Follows the chain to its end; a null chain gives an empty list.
std::vector<int> typesOf(const OdResBufPtr& chain)
{
  std::vector<int> types;
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
    types.push_back(rb->restype());
  return types;
}

TEST(RbCommandChain, BuildsItemsInOrder)
{
  const OdGePoint3d p1(1, 2, 0), p2(3, 4, 0), p3(5, 6, 0);
  // The arguments are pairs of a type code and a value, with points passed by address, and 5000
  // ends the list without becoming an item.
  OdResBufPtr chain = VyRbCommandChain(5005, L"LINE", 5009, &p1, 5009, &p2, 5009, &p3, 5005, L"", 5000);
  ASSERT_EQ(typesOf(chain), (std::vector<int>{5005, 5009, 5009, 5009, 5005}));
  EXPECT_EQ(CVyString(chain->getString()), CVyString(L"LINE"));
  EXPECT_EQ(chain->next()->next()->getPoint3d(), p2);
  EXPECT_EQ(CVyString(chain->last()->getString()), CVyString()) << "the empty text is an item of its own";
}

TEST(RbCommandChain, ValuesEndsAndSkippedCodes)
{
  // Either end code in first place gives a null chain, not an empty item.
  EXPECT_TRUE(VyRbCommandChain(5000).isNull());
  EXPECT_TRUE(VyRbCommandChain(0).isNull());
  // Traced: 5001 takes 2.5, 5003 keeps the low 16 bits of 0x12345, which is 0x2345, and 5010 holds
  // 70000 in 32 bits. -5002 makes an item without a value, 5004 makes none, and 0 ends the list as
  // 5000 does. A wrong value type would shift the reading of the arguments after it.
  OdResBufPtr chain = VyRbCommandChain(5001, 2.5, 5003, 0x12345, 5010, 70000, -5002, 5004, 5005, L"X", 0);
  ASSERT_EQ(typesOf(chain), (std::vector<int>{5001, 5003, 5010, -5002, 5005}))
    << "5004 takes no value: the next argument is the next code";
  EXPECT_EQ(chain->getDouble(), 2.5);
  EXPECT_EQ(chain->next()->getInt16(), 0x2345);
  EXPECT_EQ(chain->next()->next()->getInt32(), 70000);
}
} // namespace
