#include "cvyscriptparserhelper.h"

#include <chrono>

#include <QCoreApplication>
#include <QEvent>

#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvystring.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "vybreakrequest.h"

namespace
{
using Clock = std::chrono::steady_clock;
// How often a running script looks for Escape and lets the window paint: often enough to
// answer at once, seldom enough to cost nothing beside the lines.
constexpr auto kLookInterval = std::chrono::milliseconds(50);

// Between two lines of a script: a signal that ends the run is seen at once; Escape in the
// window is looked for every few moments, when the window also paints what the lines did.
bool scriptBreakAsked()
{
  if (VyBreakRequest::EndingSignal() != 0)
    return true;
  static Clock::time_point lastLook;
  const Clock::time_point now = Clock::now();
  if (now - lastLook < kLookInterval)
    return false;
  lastLook = now;
  if (CVyTestUtils::IsGUIEnabled() && QCoreApplication::instance())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  return VyBreakRequest::Take();
}
} // namespace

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
  if (!queue || queue->IsEmpty())
    return false;
  if (scriptBreakAsked()) {
    // The rest of the script is dropped and its next line becomes a cancel, which ends the
    // command that waits for it: nothing of the script runs after the stop.
    queue->ClearBuffer();
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("CVyScriptParserHelper", "The script was stopped.")),
                     nullptr, false);
    token = OdResBuf::newRb(OdResBuf::kRtCancel);
    return true;
  }
  return queue->GetToken(token);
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
