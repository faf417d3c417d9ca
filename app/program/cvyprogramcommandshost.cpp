#include "program/cvyprogramcommandshost.h"

#include "documents/cvydocumentimpl.h"
#include "startup/cvyapplication.h"

CVyProgramCommandsHost::CVyProgramCommandsHost(CVyApplication& app) : m_app(app) {}

CVyString& CVyProgramCommandsHost::ExecutionString(CVyDocument* document)
{
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    return impl->GetExecutionString();
  return CVyCommandProcessorHost::ExecutionString(document);
}

void CVyProgramCommandsHost::PushInterruptibleMark(CVyDocument* document, bool interruptible)
{
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    impl->GetCommandInterruptStack().push(interruptible);
}

void CVyProgramCommandsHost::PopInterruptibleMark(CVyDocument* document)
{
  auto* impl = dynamic_cast<CVyDocumentImpl*>(document);
  // An unbalanced pop leaves the marks of the commands still running.
  if (impl && !impl->GetCommandInterruptStack().empty())
    impl->GetCommandInterruptStack().pop();
}

bool CVyProgramCommandsHost::GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain)
{
  CVyPostedExpr entry;
  if (!m_app.GetPostedExpr(entry))
    return false;
  data = entry.data;
  chain = entry.chain;
  return true;
}
