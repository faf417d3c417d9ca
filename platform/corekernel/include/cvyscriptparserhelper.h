#pragma once

#include "ResBuf.h"
#include "corekernel_export.h"

class CVyExpressionParser;

// How a context's run loop and a waiting prompt take tokens: from the parser first, then from the
// script queue (the execution queue parser, which script files fill).
class COREKERNEL_EXPORT CVyScriptParserHelper
{
public:
  explicit CVyScriptParserHelper(CVyExpressionParser* parser);

  // The next token. nested: the parser is not the one its context holds (a text run inside
  // another); nested runs leave the script queue alone. False when no token is left, and while
  // the parser's context hands control back to the context that resumed it. fromScript, when
  // given, tells whether the token came from the script queue.
  bool GetToken(OdResBufPtr& token, bool nested, bool* fromScript = nullptr);
  // The parser processes the token (the queue parser when there is no parser).
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result);

  // The next token of the script queue; false when there is none.
  static bool GetScriptToken(OdResBufPtr& token);
  // parser->ProcessToken; with no parser and useQueueParser, the queue parser processes the
  // token. False when nobody could.
  static bool ProcessToken(CVyExpressionParser* parser, const OdResBufPtr& token, OdResBufPtr& answer,
                           bool useQueueParser);

private:
  CVyExpressionParser* m_parser;
};
