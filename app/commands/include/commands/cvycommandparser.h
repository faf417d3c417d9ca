#pragma once

#include <memory>
#include <vector>

#include "cvyexpressionparser.h"

class CVyCommandContextImpl;
class CVyCommandToken;
class OdEdCommandContext;

// The per-text command processor of a document. The menu macro entry makes one for every text
// that runs as commands; the execution context's run loop and a waiting request hand it one
// token at a time. ProcessToken decides what a token is: a cancel ("^C", result -5002), a pause
// ("\", 5000), an empty Enter (the last command again, "_HELP" before any), the answer of a
// waiting request (the token itself), a transparent command ("'" inside another command), a LISP
// expression or an ordinary command, which it runs through ExecuteCommand.
//
// Refusals write one line and run nothing: a token while 11 are running ("Exceeded maximum
// command stack depth '%1' was not executed.", -5001); commands that reference editing or the
// block editor forbid (the rest of the text is dropped). A document without a drawing takes only
// "._DOCINIT"; other texts come back unprocessed.
//
// Every token pushed on the document's token stack is popped again, and the execution mode,
// INITDIA and the history record are put back, also when a command throws: an OdEdCancel gives
// -5002, an OdError or any other std::exception -5001; nothing passes on. Main thread only.
class CVyCommandParser : public CVyExpressionParser
{
public:
  CVyCommandParser(CVyDocument* document, const OdResBufPtr& text);
  ~CVyCommandParser() override;

  // The length of the first complete token of the text (blanks as the parser's switch says,
  // double quotes honoured unless ignored); token stays unset.
  std::size_t ParseString(const CVyString& text, OdResBufPtr& token) override;
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

  // Commits the command line's dynamic-input token of the document; answers an empty text.
  static CVyString FlushInputToken(const CVyDocument* document);

  // Runs the token's command: result 5000 (also for an unknown name and a refused transparent
  // call), -5002 on a cancel, -5001 on a failure. Pops the token.
  void ExecuteCommand(const CVyCommandToken& token, OdResBufPtr& result);
  OdResBufPtr ExecuteCommand(const CVyCommandToken& token);
  // Runs a LISP expression, or the call of a command defined in LISP, in the document's LISP
  // kernel: its answer when an outer command asked for it, -5001 without a document or on a
  // failure, 5000 after a cancel or without a kernel. Pops the token.
  OdResBufPtr ExecuteLISP(const CVyCommandToken& token);

  // The LISP hooks of every editor reactor.
  static void Fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine);
  static void Fire_lispCancelled(OdEdCommandContext* context);
  static void Fire_lispEnded(OdEdCommandContext* context);

private:
  void ProcessCommandToken(const CVyCommandToken& token, const OdResBufPtr& incoming, const CVyString& text,
                           OdResBufPtr& result);
  void ProcessLISPToken(const CVyCommandToken& token, const OdResBufPtr& incoming, const CVyString& text,
                        OdResBufPtr& result);
  // ExecuteCommand, told the document's command context as CVyCommandContextImpl::Of gives it.
  void runCommand(const CVyCommandToken& token, OdResBufPtr& result, CVyCommandContextImpl* contextImpl);
  // Runs the token in a context of its own (LISP or add-in) started from the active one.
  void RunInOwnContext(const CVyCommandToken& token, bool lisp, OdResBufPtr& result);
  void RunPostedExpressions();

  // The tokens of the command lines being processed, one per nesting level, kept for the lines
  // that follow: made again in place, their texts need no new buffers.
  std::vector<std::unique_ptr<CVyCommandToken>> m_tokens;
  std::size_t m_tokenDepth = 0;
};
