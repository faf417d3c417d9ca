#include "commands/cvyexecutioncontextimpl.h"

#include <memory>

#include "commands/cvycommandparser.h"
#include "commands/cvycommandprocessorhost.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycustomevent.h"
#include "cvydocument.h"
#include "cvyexpressionparser.h"
#include "cvyscriptparserhelper.h"

namespace
{
bool isQuiescent(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && context->IsQuiescent();
}

OdResBufPtr newResult(int type) { return OdResBuf::newRb(type); }

// A line of a script runs in the drawing that is current when its turn comes: after an open or a
// new drawing in that one, after a close in the next current drawing or, with none left, without
// a drawing. Another drawing than the parser's gets a parser of its own, chained behind the
// parser (the chain owns it and hands it the token), dropped again once it is used up.
void prepareScriptLine(CVyExpressionParser& parser)
{
  parser.PopEmptyParsers();
  CVyDocument* current = ACTIVE_DOCUMENT();
  const CVyExpressionParser* last = parser.GetLastParser();
  if ((last ? last : &parser)->GetVyDocument() == current)
    return;
  auto* line = new CVyCommandParser(current, OdResBufPtr());
  line->SetParserData(parser.GetParserData());
  parser.SetNextParser(line);
}
} // namespace

CVyExecutionContextImpl::CVyExecutionContextImpl(int type) : CVyExecutionContext(type) {}

CVyExecutionContextImpl::~CVyExecutionContextImpl() = default;

CVyExpressionParser* CVyExecutionContextImpl::GetVyExpressionParser() { return m_parser; }

int CVyExecutionContextImpl::GetExecutionMode() const { return m_mode; }

void CVyExecutionContextImpl::SetExecutionMode(int mode) { m_mode = mode; }

OdResBufPtr CVyExecutionContextImpl::Run(CVyExpressionParser* parser)
{
  if (!parser)
    return newResult(OdResBuf::kRtNone);
  CVyExpressionParser* before = m_parser;
  // The outermost run owns the parser, also when a token throws past the loop.
  std::unique_ptr<CVyExpressionParser> owned;
  if (!before) {
    m_parser = parser;
    owned.reset(parser);
  }
  struct Forget
  {
    CVyExecutionContextImpl* self;
    CVyExpressionParser* before;
    ~Forget()
    {
      if (!before)
        self->m_parser = nullptr;
    }
  } forget{this, before};

  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  OdResBufPtr result = newResult(OdResBuf::kRtNone);
  CVyDocument* document = parser->GetVyDocument();
  if (isQuiescent(document))
    host.FireEndQuiescentState(document);

  for (;;) {
    CVyScriptParserHelper helper(parser);
    OdResBufPtr token;
    bool fromScript = false;
    if (!helper.GetToken(token, parser != m_parser, &fromScript))
      break;
    if (fromScript) {
      // A close of a document that the last line asked for (the test block window's, a LISP
      // close) is queued for the event loop, which a script does not reach between its lines: it
      // is done before the next line, as between typed lines. Only between the lines of the
      // outermost run: a nested one runs inside a command.
      if (!before)
        CVyCustomEvent::DeliverQueuedCloses();
      prepareScriptLine(*parser);
    }
    helper.ProcessToken(token, result);
    if (result.isNull()) {
      result = newResult(OdResBuf::kRtError);
      break;
    }
    CVyExecutionContext* next = GetNextExecutionContext();
    if (next && (result->restype() == OdResBuf::kRtCancel || result->restype() == OdResBuf::kRtError)) {
      parser->ClearContinuousExpression();
      SetOutput(result);
      next->Resume();
      SetOutput(newResult(OdResBuf::kRtNone));
    }
    next = GetNextExecutionContext();
    if (next && (parser->IsEmpty() || parser->IsContinuousExpressionEmpty()))
      next->Resume();
  }

  if (isQuiescent(document))
    host.FireBeginQuiescentState(document);
  if (before)
    before->PopEmptyParsers();
  return result;
}
