/*
 * Holds a document's stack of running command tokens and answers from it what is active: a
 * command, LISP, a transparent command or SETVAR. The parser pushes a token before running it and
 * pops it afterwards. Slots below m_depth are running and those above are emptied spares, so
 * searches stop at running() and not at the container's end. The LISP helper at the end reaches
 * the same state through Of.
 */
#include "commands/cvycommandcontextimpl.h"

#include <algorithm>

#include "cvycommand.h"
#include "cvydocument.h"
#include "cvycachedcast.h"

CVyCommandContextImpl::CVyCommandContextImpl() : m_topGroupName(CVyCommand::GetBuiltInGroupName()) {}

CVyCommandContextImpl::~CVyCommandContextImpl() = default;

CVyString CVyCommandContextImpl::GetActiveCommandName() const
{
  return m_depth == 0 ? CVyString() : m_tokens[m_depth - 1].GetCommandName();
}

const CVyString& CVyCommandContextImpl::GetTopGroupName() const { return m_topGroupName; }

void CVyCommandContextImpl::SetTopGroupName(const CVyString& name) { m_topGroupName = name; }

bool CVyCommandContextImpl::IsQuiescent() const { return m_depth == 0; }

bool CVyCommandContextImpl::IsSetVarActive() const
{
  // The whole stack is searched, so a SETVAR beneath a transparent command still counts.
  return std::any_of(m_tokens.begin(), running(),
                     [](const CVyCommandToken& token) { return token.IsSetVarCommand(); });
}

bool CVyCommandContextImpl::IsCommandActive() const { return m_depth != 0; }

bool CVyCommandContextImpl::IsLISPActive() const
{
  return std::any_of(m_tokens.begin(), running(),
                     [](const CVyCommandToken& token) { return token.IsLISP(); }) ||
         m_lispActive;
}

bool CVyCommandContextImpl::IsTransparentCommandActive() const
{
  // A quoted command started with nothing else running is alone on the stack, at depth 1, and does
  // not count as transparent.
  return m_depth >= 2 && std::any_of(m_tokens.begin(), running(),
                                     [](const CVyCommandToken& token) { return token.IsQuoted(); });
}

bool CVyCommandContextImpl::IsMultipleActive() const { return m_multiple; }

unsigned int CVyCommandContextImpl::GetCommandStackDepth() const
{
  return static_cast<unsigned int>(m_depth);
}

const CVyCommandToken* CVyCommandContextImpl::GetActiveCommandToken() const
{
  // PopToken empties this slot and a later push fills it again, so the pointer is not to be kept
  // beyond the command.
  return m_depth == 0 ? nullptr : &m_tokens[m_depth - 1];
}

const CVyCommandToken* CVyCommandContextImpl::GetCommandToken(unsigned int index) const
{
  // Index 0 is the outermost command; emptied spare slots are out of reach.
  return index < m_depth ? &m_tokens[index] : nullptr;
}

int CVyCommandContextImpl::GetInitdia() const { return m_initdia; }

void CVyCommandContextImpl::SetExpressionToExecute(const OdResBufPtr& expression)
{
  if (m_expression.get() != expression.get())
    m_expression = expression;
}

void CVyCommandContextImpl::PushToken(const CVyCommandToken& token)
{
  // After two pushes and one pop there are two slots at depth 1, so the next push overwrites the
  // second slot and adds none.
  if (m_depth < m_tokens.size())
    m_tokens[m_depth] = token;
  else
    m_tokens.push_back(token);
  ++m_depth;
}

void CVyCommandContextImpl::PopToken()
{
  // A pop on an empty stack does nothing, which keeps m_depth from wrapping below zero.
  if (m_depth == 0)
    return;
  // Emptied, not destroyed: the command is let go, the texts keep their storage.
  m_tokens[--m_depth].Clear();
}

void CVyCommandContextImpl::EnableMultipleMode(bool on, const OdResBufPtr& macro)
{
  m_multiple = on;
  // The chain is cloned, so the caller's buffers stay its own. With no macro, the parser repeats
  // the command by its global name.
  if (on && macro.get())
    m_repeatMacro = macro->cloneChain();
  else
    m_repeatMacro = OdResBufPtr();
}

// Joins the names from the outermost command inwards, without one leading underscore: _LINE with a
// quoted _ZOOM above it gives LINE'ZOOM.
CVyString CVyCommandContextImpl::get_CMDNAMES() const
{
  CVyString names;
  for (auto it = m_tokens.begin(); it != running(); ++it) {
    const CVyCommandToken& token = *it;
    if (token.IsQuoted())
      names += L"'";
    OdEdCommand* command = token.GetCommand();
    // The quote is already added by now, so a quoted token without a command leaves just its mark.
    if (!command || token.IsLISPRegisteredCommand())
      continue;
    CVyString name = command->globalName();
    if (name.left(1) == L"_")
      name = name.mid(1);
    names += name;
  }
  return names;
}

CVyCommandContextImpl* CVyCommandContextImpl::Of(CVyDocument* document)
{
  return document ? VyCachedCast<CVyCommandContextImpl>(document->GetCommandContext()) : nullptr;
}

CVyLispHelperUtilsImpl::CVyLispHelperUtilsImpl() = default;
CVyLispHelperUtilsImpl::~CVyLispHelperUtilsImpl() = default;

bool CVyLispHelperUtilsImpl::IsLISPActive(CVyDocument* document)
{
  CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document);
  return context && context->IsLISPActive();
}

bool CVyLispHelperUtilsImpl::IsLISPOutputActive(CVyDocument* document)
{
  CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document);
  return context && context->IsLISPOutputActive();
}

void CVyLispHelperUtilsImpl::SetLISPActive(CVyDocument* document, bool on)
{
  CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document);
  // The comparison is with the combined state: while a LISP token runs, switching on leaves the
  // flag unset, and the active state ends with that token.
  if (context && context->IsLISPActive() != on)
    context->SetLISPActiveFlag(on);
}

void CVyLispHelperUtilsImpl::SetLISPOutputActive(CVyDocument* document, bool on)
{
  if (CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document))
    context->SetLISPOutputActive(on);
}
