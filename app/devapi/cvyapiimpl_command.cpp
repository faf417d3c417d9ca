// Commands run by add-ins and the LISP engine, and the commands' states and names.
#include <QString>
#include <cstring>
#include <type_traits>

#include "EdCommandStack.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvysystemservices.h"
#include "commands/cvycommandcontextimpl.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// A text argument keeps its first 255 characters.
constexpr size_t kTextLimit = 255;

// Null gives an empty text; one of 300 characters loses its last 45.
template <typename Char>
std::basic_string<Char> limitedText(const Char* text)
{
  std::basic_string<Char> value;
  for (size_t n = 0; text && text[n] && n < kTextLimit; ++n)
    value += text[n];
  return value;
}

// Holds the document for the call: a command may close it.
class DocumentHold
{
public:
  // Keeps its own copy of the pointer, so the release goes to the document that was held even if
  // the API object is bound to another one meanwhile.
  explicit DocumentHold(CVyDocument* document) : m_document(document)
  {
    if (m_document)
      m_document->addRef();
  }
  ~DocumentHold()
  {
    if (m_document)
      m_document->release();
  }

private:
  CVyDocument* m_document;
};
} // namespace

// Builds the command list of (code, value) pairs: 0 when it is complete, else the result to give.
template <typename Node>
int CVyAPIImpl::commandList(int code, va_list values, Node*& list)
{
  using Char = std::remove_pointer_t<decltype(list->value.string)>;
  constexpr bool wide = std::is_same_v<Node, qpx_resbufW>;
  list = nullptr;
  int depth = 0;
  va_list args;
  // The walk reads from a copy, which leaves the caller's argument list where it was.
  va_copy(args, values);
  // Gives up the nodes built so far, so a caller that sees a failure has nothing to release. An
  // errorNumber of 0 leaves ERRNO untouched.
  const auto fail = [&](int result, int errorNumber) {
    va_end(args);
    VyApiRelease(*this, list);
    list = nullptr;
    if (errorNumber)
      setERRNO(errorNumber);
    return result;
  };
  // Each turn reads a code and then the value its kind calls for. List marks, dots and the like
  // take no value, so the next argument is already the next code. The arguments must end with 0 or
  // a code of kind QPX_T_NONE; without it the walk runs past them.
  for (; code != 0; code = va_arg(args, int)) {
    const int kind = VyQpxKind(code);
    if (kind == QPX_T_NONE)
      break;
    int added = 0;
    switch (kind) {
    case QPX_T_REAL:
    case QPX_T_ANGLE: {
      const double v = va_arg(args, double);
      added = VyApiAdd(*this, list, code, &v);
      break;
    }
    case QPX_T_POINT: {
      // A wide 2D point goes as a 3D one at the active drawing's elevation; a narrow one keeps
      // its code and is lifted to the bound drawing's as its node is added.
      const double* p = va_arg(args, const double*);
      const double point[3] = {p ? p[0] : 0.0, p ? p[1] : 0.0, wide ? elevation(true) : 0.0};
      added = VyApiAdd(*this, list, wide ? QPX_T_POINT3D : code, point);
      break;
    }
    case QPX_T_ORIENTATION:
    case QPX_T_POINT3D: {
      const double* p = va_arg(args, const double*);
      const double point[3] = {p ? p[0] : 0.0, p ? p[1] : 0.0, p ? p[2] : 0.0};
      added = VyApiAdd(*this, list, code, point);
      break;
    }
    case QPX_T_SHORT: {
      // Variadic calls widen a short to int, so it has to be read as int and then cut to 16 bits:
      // 70000 becomes 4464.
      const auto v = static_cast<std::int16_t>(va_arg(args, int));
      added = VyApiAdd(*this, list, code, &v);
      break;
    }
    case QPX_T_LONG: {
      const std::int32_t v = va_arg(args, int);
      added = VyApiAdd(*this, list, code, &v);
      break;
    }
    case QPX_T_ENTITY_NAME:
    case QPX_T_SELECTION_SET: {
      // A name is passed as a pointer to its two words; null gives the name with both words 0.
      const std::uint64_t* n = va_arg(args, const std::uint64_t*);
      const qpx_name name = {n ? n[0] : 0, n ? n[1] : 0};
      added = VyApiAdd(*this, list, code, name);
      break;
    }
    case QPX_T_STRING:
    case QPX_T_GROUP0: {
      const std::basic_string<Char> text = limitedText(va_arg(args, const Char*));
      // A code of 0 would end the argument list, so callers pass QPX_T_GROUP0 and the node gets
      // the 0 here.
      added = VyApiAdd(*this, list, kind == QPX_T_GROUP0 ? 0 : code, text.c_str());
      break;
    }
    case QPX_T_LIST_BEGIN:
    case QPX_T_LIST_END:
      depth += kind == QPX_T_LIST_BEGIN ? 1 : -1;
      added = VyApiAdd(*this, list, code, nullptr);
      break;
    case QPX_T_DOT:
    case QPX_T_VOID:
    case QPX_T_NIL:
    case QPX_T_TRUE:
    case -3:
      added = VyApiAdd(*this, list, code, nullptr);
      break;
    case QPX_T_BINARY: {
      // The length comes before the bytes. The two reads stay separate statements because the
      // order of evaluation inside one call is not fixed.
      const int length = static_cast<std::int16_t>(va_arg(args, int));
      const char* bytes = va_arg(args, const char*);
      added = VyApiAdd(*this, list, code, bytes, length);
      break;
    }
    default:
      // How large the value of an unknown code is cannot be told, so the walk cannot step over it
      // and the whole list is dropped.
      return fail(QPX_ERROR, 22);
    }
    if (added != 0)
      return fail(QPX_NOMEM, 81);
  }
  va_end(args);
  if (depth != 0)
    return fail(QPX_ERROR, 0);
  return 0;
}

int CVyAPIImpl::qpx_commandW(int code, ...)
{
  va_list values;
  va_start(values, code);
  const int result = qpx_commandW(code, values);
  va_end(values);
  return result;
}

// The wide form holds the document for the whole call, the narrow one while its command runs.
template <typename Node>
int CVyAPIImpl::commandCall(int code, va_list values)
{
  // No code at all: nothing is run, and QPX_NONE tells this from a command that ran.
  if (code == 0)
    return QPX_NONE;
  // A null argument list can only serve a code that needs no value. Such a code is sent again
  // through the variadic form with the closing 0 added, which gives commandList a proper list to
  // read.
  if (VyVaListIsNull(values)) {
    if (VyKindTakesValue(VyQpxKind(code))) {
      setERRNO(22);
      return QPX_ERROR;
    }
    using Variadic = int (CVyAPIImpl::*)(int, ...);
    // The cast picks the variadic overload; the other one takes a va_list.
    return (this->*static_cast<Variadic>(&CVyAPIImpl::qpx_commandW))(code, 0);
  }
  Node* list = nullptr;
  // On failure commandList has released the list already, so returning at once leaks nothing.
  if (const int failed = commandList(code, values, list))
    return failed;
  int result = QPX_OK;
  // Chosen at compile time, since each of the two calls accepts only its own node type.
  if constexpr (std::is_same_v<Node, qpx_resbufW>)
    result = qpx_cmdW(list);
  else
    result = qpx_cmdA(list);
  // The nodes were made for this call and go whether the command succeeded or not.
  VyApiRelease(*this, list);
  return result;
}

int CVyAPIImpl::qpx_commandW(int code, va_list values)
{
  ResetVCERRNO();
  DocumentHold hold(m_document);
  return commandCall<qpx_resbufW>(code, values);
}

int CVyAPIImpl::qpx_commandA(int code, ...)
{
  va_list values;
  va_start(values, code);
  const int result = qpx_commandA(code, values);
  va_end(values);
  return result;
}

// The narrow pairs are read as the wide ones are, with the texts converted on the way.
int CVyAPIImpl::qpx_commandA(int code, va_list values)
{
  ResetVCERRNO();
  return commandCall<qpx_resbufA>(code, values);
}

int CVyAPIImpl::qpx_cmdA(qpx_resbufA* list)
{
  DocumentHold hold(m_document);
  return VyApiOnWide(*this, list, [this](qpx_resbufW* wide) { return qpx_cmdW(wide); });
}

int CVyAPIImpl::qpx_cmdW(qpx_resbufW* list)
{
  ResetVCERRNO();
  DocumentHold hold(m_document);
  CVySystemServices* hub = GetVySystemServices();
  if (!m_document || !hub)
    return QPX_ERROR;
  // The caller's own nodes are changed: a 2D point (3, 4) becomes (3, 4, z) with the code of a 3D
  // point. Lists from the wide qpx_commandW come with their points lifted already, so this serves
  // lists handed in directly.
  const double z = elevation(false);
  for (qpx_resbufW* node = list; node; node = node->next)
    if (node->type == QPX_T_POINT) {
      node->type = QPX_T_POINT3D;
      node->value.point[2] = z;
    }
  OdResBufPtr chain;
  // A failed conversion may leave part of a chain. Dropping it turns the call into a cancel rather
  // than running half of the input.
  if (GetResBufDDW(list, chain, -1) != QPX_OK)
    chain.release();
  // Remembered for later, because a cancelled outcome is a success only when cancelling was what
  // was sent.
  const bool cancel = chain.isNull();
  if (cancel)
    chain = OdResBuf::newRb(QPX_CANCEL);
  CVySystemServices::CVyExpressionParserData data;
  data.ucs = true;
  const OdResBufPtr outcome = hub->SendStringToExecute(m_document, &data, chain);
  // No outcome at all counts as QPX_OK.
  const int type = outcome.isNull() ? QPX_OK : outcome->restype();
  int result = QPX_ERROR;
  // QPX_NONE and QPX_OK are success. QPX_CANCEL is passed on if real input was sent, and anything
  // else stays QPX_ERROR.
  if (type == QPX_NONE || type == QPX_OK)
    result = QPX_OK;
  else if (type == QPX_CANCEL)
    result = cancel ? QPX_OK : QPX_CANCEL;
  // Both flags are cleared on the parser of the context around the active one, not on the active
  // one's own, and this is done after failed commands too.
  if (CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext())
    if (CVyExecutionContext* parent = active->GetParentExecutionContext())
      if (CVyExpressionParser* parser = parent->GetVyExpressionParser()) {
        parser->SetUCS(false);
        parser->SetContinuousCommand(false);
      }
  return result;
}

namespace
{
// Undefined commands are searched as well; otherwise qpx_actcmdW could not find the command it has
// to bring back.
OdEdCommandPtr findCommand(const wchar_t* name)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack || !name || !*name)
    return OdEdCommandPtr();
  return stack->lookupCmd(OdString(name), OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal |
                                            OdEdCommandStack::kUndefed);
}

// Marks the named command defined again or undefined.
int undefineCommand(CVyAPIImpl& api, const wchar_t* name, bool undefine)
{
  api.ResetVCERRNO();
  OdEdCommandPtr command = findCommand(name);
  if (command.isNull())
    return QPX_ERROR;
  command->undefine(undefine);
  return QPX_OK;
}
} // namespace

int CVyAPIImpl::qpx_actcmdW(const wchar_t* name) { return undefineCommand(*this, name, false); }

int CVyAPIImpl::qpx_actcmdA(const char* name) { return qpx_actcmdW(VyWideFromNarrow(name).c_str()); }

int CVyAPIImpl::qpx_delcmdW(const wchar_t* name) { return undefineCommand(*this, name, true); }

int CVyAPIImpl::qpx_delcmdA(const char* name) { return qpx_delcmdW(VyWideFromNarrow(name).c_str()); }

// Translates between a command's two names. A global name gives the local one, and only if there
// is no such global name is the text tried as a local name, which gives the global one.
int CVyAPIImpl::qpx_getcnameW(const wchar_t* name, wchar_t** other)
{
  ResetVCERRNO();
  if (!other)
    return QPX_ERROR;
  *other = nullptr;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack || !name || !*name)
    return QPX_ERROR;
  if (OdEdCommandPtr command = stack->lookupCmd(OdString(name), OdEdCommandStack::kGlobal))
    return string_duplicateW(command->localName().c_str(), other);
  if (OdEdCommandPtr command = stack->lookupCmd(OdString(name), OdEdCommandStack::kLocal))
    return string_duplicateW(command->globalName().c_str(), other);
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_getcnameA(const char* name, char** other)
{
  ResetVCERRNO();
  if (!other)
    return QPX_ERROR;
  *other = nullptr;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack || !name || !*name)
    return QPX_ERROR;
  // One lookup covers both kinds of name and the answer is the global name in either case, while
  // the wide form gives the local name for a global one.
  OdEdCommandPtr command = stack->lookupCmd(OdString(VyWideFromNarrow(name).c_str()),
                                            OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal);
  if (command.isNull())
    return QPX_ERROR;
  return string_duplicateA(CVyString(command->globalName()).ansi_str().c_str(), other);
}

int CVyAPIImpl::qpx_initdialog(int value)
{
  ResetVCERRNO();
  // The cast gives null both without a context and for a context of another class, and either is
  // an error.
  auto* context = m_document ? dynamic_cast<CVyCommandContextImpl*>(m_document->GetCommandContext()) : nullptr;
  if (!context)
    return QPX_ERROR;
  context->SetInitdia(value);
  return QPX_OK;
}
