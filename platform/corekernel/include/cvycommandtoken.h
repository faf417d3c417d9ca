#pragma once

#include "EdCommand.h"
#include "corekernel_export.h"
#include "cvystring.h"

#include <string_view>

class CVyExpressionParser;

// One typed token as the command processor sees it: the text, the command it names and what kind
// of token it is. A leading "'" makes it transparent (quoted); after that, "_" asks for the
// command by its global name and "." for the original command even when it is undefined. A token
// that starts with "(" is a LISP expression, one that starts with "!" the LISP expression after it; a system variable's name names SETVAR. Tokens are
// values: copies share the command. A name that is neither a command nor a variable names the
// command of its alias in the current profile.
class COREKERNEL_EXPORT CVyCommandToken
{
public:
  // An empty token, naming nothing.
  CVyCommandToken();
  // parser may be null; it gives the switches the token was typed under. The text is kept as
  // given (moved in where the caller has no further use for it).
  CVyCommandToken(CVyString text, const CVyExpressionParser* parser);

  // Made again for another text, as the constructor makes it, in the storage the texts have
  // already: a token kept for the next command line needs no new buffers.
  void Reset(std::wstring_view text, const CVyExpressionParser* parser);
  // Empty again (naming nothing), the texts keeping their storage.
  void Clear();

  // The text as typed.
  const CVyString& GetToken() const { return m_token; }
  // The command's local name, else the typed name without prefixes (for an alias of a missing
  // command, that command's name); empty for LISP expressions.
  const CVyString& GetCommandName() const { return m_commandName; }
  // The command, or null.
  OdEdCommand* GetCommand() const { return m_command.get(); }
  // The global name a command of the program keeps, or null (no command, or one of another
  // kind): valid while the token holds its command, which keeps the name.
  const OdString* KeptGlobalName() const { return m_keptGlobalName; }
  bool IsQuoted() const { return m_quoted; }
  // A LISP expression, or the name of a command defined in LISP.
  bool IsLISP() const { return m_lisp; }
  // A command of an add-in of the add-in engine; the kernel has no such engine yet, so never.
  bool IsVyARX() const { return m_arx; }
  // SETVAR, or a system variable's name typed as a command.
  bool IsSetVarCommand() const { return m_setVar; }
  // A command defined in LISP (flag 0x800, or a group whose name contains "LISP").
  bool IsLISPRegisteredCommand() const { return m_lispRegistered; }
  // The text may change the pick-first selection (its parser did not prohibit it).
  bool IsSelectionSetModificationAllowed() const { return m_selectionChangesAllowed; }

private:
  // Works out the command and the kind of token from m_token.
  void resolve(const CVyExpressionParser* parser);

  CVyString m_token;
  CVyString m_commandName;
  OdEdCommandPtr m_command;
  const OdString* m_keptGlobalName = nullptr;
  bool m_quoted = false;
  bool m_lisp = false;
  bool m_arx = false;
  bool m_setVar = false;
  bool m_lispRegistered = false;
  bool m_selectionChangesAllowed = true;
};
