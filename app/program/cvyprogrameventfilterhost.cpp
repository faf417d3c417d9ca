#include "program/cvyprogrameventfilterhost.h"

#include "documents/cvydocumentimpl.h"

bool CVyProgramEventFilterHost::IsInterruptibleCommandRunning(CVyDocument* document)
{
  auto* impl = dynamic_cast<CVyDocumentImpl*>(document);
  return impl && !impl->GetCommandInterruptStack().empty() && impl->GetCommandInterruptStack().top();
}
