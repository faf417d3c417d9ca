#pragma once

#include <vector>

#include "ResBuf.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvylisphelperutils.h"

// The command context of a document (its second base; the document fills the SDK object
// operations, userIO, baseDatabase, GetVyDocument, the main selection and IsScriptActive).
//
// Its heart is the token stack: the tokens of the commands and LISP expressions that run,
// innermost last, each a copy of the token pushed. The command parser pushes a token before it
// runs it and command execution pops it afterwards, on every path, so the stack is empty
// whenever no command of the document runs. Everything the system asks about the command state
// is answered from it: quiescent, command, transparent, SETVAR or LISP active, the depth, the
// active command and CMDNAMES.
//
// It also keeps multiple mode with the macro it repeats (a clone owned here), the INITDIA value
// for the next command, the expression to execute and the two LISP flags that the LISP helper
// utilities read and write. Main thread only.
class CVyCommandContextImpl : public CVyCommandContext
{
public:
  CVyCommandContextImpl();
  ~CVyCommandContextImpl() override;

  CVyString GetActiveCommandName() const override;
  const CVyString& GetTopGroupName() const override;
  void SetTopGroupName(const CVyString& name) override;
  // No token on the stack.
  bool IsQuiescent() const override;
  bool IsSetVarActive() const override;
  bool IsCommandActive() const override;
  // A LISP token on the stack, else the LISP active flag.
  bool IsLISPActive() const override;
  // At least two tokens, one of them quoted.
  bool IsTransparentCommandActive() const override;
  bool IsMultipleActive() const override;
  unsigned int GetCommandStackDepth() const override;
  // The innermost token, or null.
  const CVyCommandToken* GetActiveCommandToken() const override;
  // Counted from the first pushed (0); null when index is not below the depth.
  const CVyCommandToken* GetCommandToken(unsigned int index) const override;
  int GetInitdia() const override;
  // Storing the same object again does nothing.
  void SetExpressionToExecute(const OdResBufPtr& expression) override;
  void PushToken(const CVyCommandToken& token) override;
  // Nothing when the stack is empty.
  void PopToken() override;

  // On: the macro to repeat becomes a clone of the chain (null: none); off: it is released.
  void EnableMultipleMode(bool on, const OdResBufPtr& macro);
  // Only the flag, as "*^C" with nothing after it asks.
  void SetMultipleFlag(bool on) { m_multiple = on; }
  // Null when multiple mode repeats the command itself.
  const OdResBufPtr& GetRepeatMacro() const { return m_repeatMacro; }
  // The developer API's dialog request for the next command; command execution resets it.
  void SetInitdia(int value) { m_initdia = value; }
  const OdResBufPtr& GetExpressionToExecute() const { return m_expression; }

  // The running command names without separators, a "'" before every transparent one: LINE with
  // a transparent ZOOM inside gives "LINE'ZOOM".
  CVyString get_CMDNAMES() const;

  bool GetLISPActiveFlag() const { return m_lispActive; }
  void SetLISPActiveFlag(bool on) { m_lispActive = on; }
  bool IsLISPOutputActive() const { return m_lispOutputActive; }
  void SetLISPOutputActive(bool on) { m_lispOutputActive = on; }

  // The command context of a document as this class, or null when it is none.
  static CVyCommandContextImpl* Of(CVyDocument* document);

private:
  // The running commands are the first m_depth slots; the slots past them are kept, emptied, so
  // that the next command's texts reuse their storage.
  std::vector<CVyCommandToken> m_tokens;
  std::size_t m_depth = 0;
  std::vector<CVyCommandToken>::const_iterator running() const { return m_tokens.begin() + m_depth; }
  CVyString m_topGroupName;
  bool m_multiple = false;
  OdResBufPtr m_repeatMacro;
  int m_initdia = 0;
  OdResBufPtr m_expression;
  bool m_lispActive = false;
  bool m_lispOutputActive = false;
};

// The process-wide LISP helper utilities: the LISP engine's view of the documents' LISP flags.
// Each answers false and does nothing for a null document or one whose command context is not
// the program's. The program's entry makes one for the whole run (the kernel hands it out).
class CVyLispHelperUtilsImpl : public CVyLispHelperUtils
{
public:
  CVyLispHelperUtilsImpl();
  ~CVyLispHelperUtilsImpl() override;

  bool IsLISPActive(CVyDocument* document) override;
  bool IsLISPOutputActive(CVyDocument* document) override;
  // Stored only when it differs from what IsLISPActive answers (which counts LISP tokens too).
  void SetLISPActive(CVyDocument* document, bool on) override;
  void SetLISPOutputActive(CVyDocument* document, bool on) override;
};
