#include "cvyscriptparserhelper.h"

#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"

CVyScriptParserHelper::CVyScriptParserHelper(CVyExpressionParser* parser) : m_parser(parser) {}

bool CVyScriptParserHelper::GetToken(OdResBufPtr& token, bool nested, bool* fromScript)
{
  token.release();
  if (fromScript)
    *fromScript = false;
  // The parser's context is looked for only while some context hands back.
  if (m_parser && CVyExecutionContext::IsAnyHandingBack() &&
      CVyExecutionContext::IsHandingBack(m_parser->GetExecutionContext()))
    return false;
  if (m_parser && m_parser->GetToken(token))
    return true;
  if (nested || !GetScriptToken(token))
    return false;
  if (fromScript)
    *fromScript = true;
  return true;
}

void CVyScriptParserHelper::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  ProcessToken(m_parser, token, result, true);
}

bool CVyScriptParserHelper::GetScriptToken(OdResBufPtr& token)
{
  token.release();
  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
  return queue && queue->GetToken(token);
}

bool CVyScriptParserHelper::ProcessToken(CVyExpressionParser* parser, const OdResBufPtr& token,
                                         OdResBufPtr& answer, bool useQueueParser)
{
  if (!parser && useQueueParser)
    parser = CVyExpressionParser::GetExecutionQueueParser();
  if (!parser)
    return false;
  parser->ProcessToken(token, answer);
  return true;
}
