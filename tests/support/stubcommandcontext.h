/*
 * Stands in for a document's command context, with its state held in public fields that a test
 * sets directly. The token vector works as the command stack: pushes and pops change its end, and
 * the active name, active token, depth and command-active answers are all derived from it. The
 * quiescent, transparent, script and LISP flags are independent of that stack, so a test must keep
 * them consistent itself.
 */
#pragma once

#include <vector>

#include "cvycommandcontext.h"
#include "cvycommandtoken.h"

namespace noru::test
{
// A document's command context with the kernel's parts only: the running tokens (innermost
// last) and the states a test sets; no user IO and no drawing unless a test's subclass gives
// them.
class StubCommandContext : public CVyCommandContext
{
public:
  std::vector<CVyCommandToken> tokens;
  bool quiescent = true;
  bool transparent = false;
  bool script = false;
  bool lisp = false;
  CVyDocument* document = nullptr;

  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  CVyDocument* GetVyDocument() override { return document; }
  const CVyDocument* GetVyDocument() const override { return document; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyString GetActiveCommandName() const override
  {
    return tokens.empty() ? CVyString() : tokens.back().GetCommandName();
  }
  const CVyString& GetTopGroupName() const override { return m_group; }
  void SetTopGroupName(const CVyString& name) override { m_group = name; }
  bool IsQuiescent() const override { return quiescent; }
  bool IsSetVarActive() const override { return false; }
  bool IsCommandActive() const override { return !tokens.empty(); }
  bool IsLISPActive() const override { return lisp; }
  bool IsTransparentCommandActive() const override { return transparent; }
  bool IsScriptActive() const override { return script; }
  bool IsMultipleActive() const override { return false; }
  unsigned int GetCommandStackDepth() const override { return static_cast<unsigned int>(tokens.size()); }
  const CVyCommandToken* GetActiveCommandToken() const override
  {
    // Points into the vector, so the pointer holds only until the next push or pop.
    return tokens.empty() ? nullptr : &tokens.back();
  }
  const CVyCommandToken* GetCommandToken(unsigned int index) const override
  {
    // Index 0 is the outermost command; with two tokens, 1 is the active one and 2 gives null.
    return index < tokens.size() ? &tokens[index] : nullptr;
  }
  int GetInitdia() const override { return 0; }
  void SetExpressionToExecute(const OdResBufPtr&) override {}
  void PushToken(const CVyCommandToken& token) override { tokens.push_back(token); }
  // Needs a token on the stack, since popping an empty vector is undefined.
  void PopToken() override { tokens.pop_back(); }

private:
  CVyString m_group;
};
} // namespace noru::test
