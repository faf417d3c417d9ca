/*
 * Makes a command defined in LISP available as an entry of the command stack: running the entry
 * evaluates a call of its C: function in the kernel's document. The kernel creates the objects
 * through createObject and registers them in the group that groupName derives from the same
 * document. Execute prefers the parameter parser of the input engine and falls back on the hub,
 * and both ways end in the same translation of the answer into a command status.
 */
#include "commands/cvylispcommand.h"

#include <new>

#include "commands/cvylispkernelimpl.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyexpressionparser.h"
#include "cvyhelp.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"

CVyLISPCommand::CVyLISPCommand(const CVyString& name, short type, CVyLISPKernelImpl* kernel)
  : m_name(name), m_type(type), m_kernel(kernel)
{
  AddFlags(kFlags);
}

OdSmartPtr<CVyLISPCommand> CVyLISPCommand::createObject(const CVyString& name, short type,
                                                        CVyLISPKernelImpl* kernel)
{
  // OdRxObjectImpl allocates with the SDK allocator and throws std::bad_alloc when it fails.
  return OdRxObjectImpl<CVyLISPCommand>::createObject(name, type, kernel);
}

const OdString CVyLISPCommand::groupName() const
{
  return CVyCommand::GetLISPGroupName(m_kernel ? m_kernel->GetDocument() : nullptr);
}

const OdString CVyLISPCommand::globalName() const { return m_name; }

const OdString CVyLISPCommand::localName() const { return m_name; }

int CVyLISPCommand::Execute(OdEdCommandContext*)
{
  CVyDocument* document = m_kernel ? m_kernel->GetDocument() : nullptr;
  // For the name FOO the text is "(C:FOO)" followed by a newline.
  const CVyString text = CVyString(L"(C:") + m_name + L")\n";
  OdResBufPtr token = OdResBuf::newRb(OdResBuf::kRtString);
  token->setString(text);
  OdResBufPtr answer;

  // The parser the document's input engine uses for typed parameters.
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  CVyExpressionParser* parser = manager ? manager->GetParameterParser() : nullptr;
  if (parser) {
    // Typed input uses the same parser, so the old setting has to come back after an exception
    // too; otherwise later expressions would run with the flag still off.
    const bool wanted = parser->IsLispResultWanted();
    parser->SetLispResultWanted(false);
    try {
      parser->ProcessToken(token, answer);
    } catch (...) {
      parser->SetLispResultWanted(wanted);
      throw;
    }
    parser->SetLispResultWanted(wanted);
  } else if (CVySystemServices* hub = GetVySystemServices(); hub && document) {
    // Without an input engine the document's command processor runs the expression.
    CVySystemServices::CVyExpressionParserData data;
    data.ignoreMacroSymbols = true;
    data.lispResultWanted = false;
    answer = hub->SendStringToExecute(document, &data, token);
  } else {
    // Nothing could run the expression: not a success.
    return -5001;
  }

  // A null answer is no failure: it passes both tests and gives 5100.
  if (!answer.isNull() && answer->restype() == -5001)
    return -5001;
  if (!answer.isNull() && answer->restype() == -5002)
    return -5002;
  return 5100;
}

void CVyLISPCommand::Help()
{
  bool ok = false;
  // A key that is not a decimal number, an empty one included, gives topic 0; "42" gives 42.
  const int topic = m_helpKey.toQString().toInt(&ok, 10);
  if (CVyHelp* help = GetVyHelp())
    help->Help(CVyString(), ok ? topic : 0, true, nullptr, 16);
}

void CVyLISPCommand::SetHelpInfo(const CVyString& helpFile, const CVyString& helpKey)
{
  m_helpFile = helpFile;
  m_helpKey = helpKey;
}
