// The LISP bridge: functions of add-ins registered with the document's engine, arguments and
// results handed between them, LISP text evaluated, symbols, add-in modules and notifications.
#include <QFileInfo>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <vector>

#include "cvyaccessors.h"
#include "cvyapplications.h"
#include "cvyappinfo.h"
#include "cvydocument.h"
#include "cvylisp.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Nested qpx_invoke_lispW calls, process-wide.
short rec_deep = 0;

// Narrow add-ins' message functions get narrow lists.
using MessageA = int (*)(int code, qpx_resbufA* data);
using MessageW = int (*)(int code, qpx_resbufW* data);
} // namespace

CVyLISP* CVyAPIImpl::engine() const
{
  CVyLISPKernel* kernel = m_document ? m_document->GetLISPProcessor() : nullptr;
  return kernel ? kernel->GetVyLisp() : nullptr;
}

int CVyAPIImpl::Register(const wchar_t* name, const wchar_t* text, const std::uint64_t* parameter)
{
  CVyLISP* lisp = engine();
  if (!lisp)
    return QPX_ERROR;
  return static_cast<short>(parameter ? lisp->RegisterWithParam(name, text, static_cast<int>(*parameter))
                                      : lisp->Register(name, text));
}

int CVyAPIImpl::RegFunc(const wchar_t* name, int (*function)())
{
  CVyLISP* lisp = engine();
  return lisp ? static_cast<short>(lisp->RegFunc(name, function)) : QPX_ERROR;
}

int CVyAPIImpl::UnregFunc(const wchar_t* name)
{
  CVyLISP* lisp = engine();
  return lisp ? static_cast<short>(lisp->UnregFunc(name)) : QPX_ERROR;
}

int CVyAPIImpl::Load(const wchar_t* path, bool load)
{
  CVyLISP* lisp = engine();
  if (!lisp)
    return QPX_ERROR;
  if (!load)
    PurgeModuleHooks(CVyString(path ? path : L""));
  return static_cast<short>(load ? lisp->LoadApp(path) : lisp->UnloadApp(path));
}

int CVyAPIImpl::LoadLisp(const wchar_t* path)
{
  CVyLISP* lisp = engine();
  return lisp ? static_cast<short>(lisp->LoadLisp(path)) : QPX_ERROR;
}

qpx_resbufW* CVyAPIImpl::GetArguments()
{
  CVyLISP* lisp = engine();
  return lisp ? lisp->GetArguments() : nullptr;
}

int CVyAPIImpl::SetReturnResBuf(qpx_resbufW* list)
{
  CVyLISP* lisp = engine();
  if (!lisp) {
    qpx_relrbW(list);
    return QPX_ERROR;
  }
  return static_cast<short>(lisp->SetReturnResBuf(list));
}

qpx_resbufW* CVyAPIImpl::Loaded()
{
  CVyLISP* lisp = engine();
  return lisp ? lisp->Loaded() : nullptr;
}

int CVyAPIImpl::GetSym(const wchar_t* name, qpx_resbufW** value)
{
  CVyLISP* lisp = engine();
  return lisp ? static_cast<short>(lisp->GetSym(name, value)) : QPX_ERROR;
}

int CVyAPIImpl::SetSym(const wchar_t* name, const qpx_resbufW* value)
{
  CVyLISP* lisp = engine();
  return lisp ? static_cast<short>(lisp->SetSym(name, value)) : QPX_ERROR;
}

void CVyAPIImpl::ClearSS(int flag)
{
  if (CVyLISP* lisp = engine())
    lisp->ClearSS(flag);
}

// The engine's answer stands, QPX_ERROR included: only a document without an engine sends the
// list to the command processor (an error must not run the call a second time).
int CVyAPIImpl::Invoke(const qpx_resbufW* list, qpx_resbufW** result)
{
  if (result)
    *result = nullptr;
  if (CVyLISP* lisp = engine())
    return static_cast<short>(lisp->Invoke(list, result));
  CVySystemServices* hub = GetVySystemServices();
  OdResBufPtr chain;
  if (!m_document || !hub || GetResBufDDW(list, chain, -1) != QPX_OK || chain.isNull())
    return QPX_ERROR;
  CVySystemServices::CVyExpressionParserData data;
  data.suppressCommandNames = true;
  const OdResBufPtr value = hub->SendStringToExecute(m_document, &data, chain);
  if (!result || value.isNull() || value->restype() == QPX_T_NONE)
    return QPX_ERROR;
  return GetResBufQPXW(value, result, true, true);
}

// Answers 0, -1 (error), -20 (cancelled) or -14 (unreadable).
int CVyAPIImpl::Invoke(const wchar_t* text, qpx_resbufW** result)
{
  if (result)
    *result = nullptr;
  if (!m_document || !text)
    return -1;
  if (CVyLISP* lisp = engine()) {
    const int answer = static_cast<short>(lisp->InvokeText(text, result));
    return answer == QPX_ERROR ? -1 : answer;
  }
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return -1;
  OdResBufPtr chain = OdResBuf::newRb(QPX_T_STRING);
  chain->setString(OdString(text));
  CVySystemServices::CVyExpressionParserData data;
  data.suppressCommandNames = true;
  const OdResBufPtr value = hub->SendStringToExecute(m_document, &data, chain);
  if (!result || value.isNull() || value->restype() == QPX_T_NONE)
    return 0;
  if (value->restype() == QPX_CANCEL)
    return -20;
  if (value->restype() == QPX_ERROR)
    return -1;
  return GetResBufQPXW(value, result, true, true) == QPX_OK ? 0 : -1;
}

int CVyAPIImpl::qpx_registerW(const wchar_t* name, const wchar_t* text)
{
  ResetVCERRNO();
  return Register(name, text, nullptr);
}

int CVyAPIImpl::qpx_registerA(const char* name, const char* text)
{
  return qpx_registerW(VyWideFromNarrow(name).c_str(), VyWideFromNarrow(text).c_str());
}

int CVyAPIImpl::qpx_register_paramW(const wchar_t* name, const wchar_t* text, std::uint64_t parameter)
{
  ResetVCERRNO();
  return Register(name, text, &parameter);
}

int CVyAPIImpl::qpx_register_paramA(const char* name, const char* text, std::uint64_t parameter)
{
  return qpx_register_paramW(VyWideFromNarrow(name).c_str(), VyWideFromNarrow(text).c_str(), parameter);
}

int CVyAPIImpl::qpx_register_funcW(const wchar_t* name, int (*function)())
{
  ResetVCERRNO();
  return RegFunc(name, function);
}

int CVyAPIImpl::qpx_register_funcA(const char* name, int (*function)())
{
  return qpx_register_funcW(VyWideFromNarrow(name).c_str(), function);
}

int CVyAPIImpl::qpx_unregisterW(const wchar_t* name)
{
  ResetVCERRNO();
  return UnregFunc(name);
}

int CVyAPIImpl::qpx_unregisterA(const char* name) { return qpx_unregisterW(VyWideFromNarrow(name).c_str()); }

int CVyAPIImpl::qpx_loadW(const wchar_t* path)
{
  ResetVCERRNO();
  return LoadLisp(path);
}

int CVyAPIImpl::qpx_loadA(const char* path) { return qpx_loadW(VyWideFromNarrow(path).c_str()); }

int CVyAPIImpl::qpx_xloadW(const wchar_t* path)
{
  ResetVCERRNO();
  return Load(path, true);
}

int CVyAPIImpl::qpx_xloadA(const char* path) { return qpx_xloadW(VyWideFromNarrow(path).c_str()); }

int CVyAPIImpl::qpx_xunloadW(const wchar_t* path)
{
  ResetVCERRNO();
  return Load(path, false);
}

int CVyAPIImpl::qpx_xunloadA(const char* path) { return qpx_xunloadW(VyWideFromNarrow(path).c_str()); }

qpx_resbufW* CVyAPIImpl::qpx_getargsW()
{
  ResetVCERRNO();
  return GetArguments();
}

qpx_resbufA* CVyAPIImpl::qpx_getargsA()
{
  qpx_resbufW* wide = qpx_getargsW();
  qpx_resbufA* narrow = ConvertToA(wide, 0);
  qpx_relrbW(wide);
  return narrow;
}

namespace
{
// One node handed to the engine, which takes it.
template <typename Fill>
int returnNode(CVyAPIImpl& api, int type, Fill fill)
{
  api.ResetVCERRNO();
  qpx_resbufW* node = api.qpx_newrbW(type);
  if (!node || !fill(node)) {
    api.qpx_relrbW(node);
    return QPX_NOMEM;
  }
  return api.SetReturnResBuf(node);
}
} // namespace

int CVyAPIImpl::qpx_retint(int value)
{
  return returnNode(*this, QPX_T_SHORT, [value](qpx_resbufW* node) {
    node->value.shortValue = static_cast<std::int16_t>(value);
    return true;
  });
}

int CVyAPIImpl::qpx_retreal(double value)
{
  return returnNode(*this, QPX_T_REAL, [value](qpx_resbufW* node) {
    node->value.real = value;
    return true;
  });
}

int CVyAPIImpl::qpx_retpoint(const qpx_point point)
{
  return returnNode(*this, QPX_T_POINT3D, [point](qpx_resbufW* node) {
    if (point)
      std::memcpy(node->value.point, point, sizeof(node->value.point));
    return true;
  });
}

int CVyAPIImpl::qpx_printfW(const wchar_t* format, ...)
{
  va_list values;
  va_start(values, format);
  const int result = qpx_printfW(format, values);
  va_end(values);
  return result;
}

int CVyAPIImpl::qpx_printfW(const wchar_t* format, va_list values)
{
  if (!format)
    return QPX_ERROR;
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list copy;
    va_copy(copy, values);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (written >= 0 && static_cast<std::size_t>(written) < buffer.size())
      break;
    // vswprintf gives no length on overflow: grow until the text fits, within reason.
    if (buffer.size() >= (1u << 22))
      return QPX_ERROR;
    buffer.resize(buffer.size() * 4);
  }
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return QPX_ERROR;
  // The command line shows HTML: the formatted text is shown as written.
  services->Write(CVyString(std::wstring(buffer.data())).EncodeHTML(), m_document);
  return QPX_OK;
}

int CVyAPIImpl::qpx_retnil()
{
  return returnNode(*this, QPX_T_NIL, [](qpx_resbufW*) { return true; });
}

int CVyAPIImpl::qpx_rett()
{
  return returnNode(*this, QPX_T_TRUE, [](qpx_resbufW*) { return true; });
}

int CVyAPIImpl::qpx_retvoid()
{
  return returnNode(*this, QPX_T_VOID, [](qpx_resbufW*) { return true; });
}

int CVyAPIImpl::qpx_retstrW(const wchar_t* text)
{
  return returnNode(*this, QPX_T_STRING, [this, text](qpx_resbufW* node) {
    node->value.string = string_duplicateW(text ? text : L"");
    return node->value.string != nullptr;
  });
}

int CVyAPIImpl::qpx_retstrA(const char* text)
{
  return qpx_retstrW(CVyString::from_ansi_str(text ? text : "").c_str());
}

int CVyAPIImpl::qpx_retname(const qpx_name name)
{
  if (!name) {
    ResetVCERRNO();
    return QPX_ERROR;
  }
  return returnNode(*this, QPX_T_ENTITY_NAME, [name](qpx_resbufW* node) {
    node->value.name[0] = name[0];
    node->value.name[1] = name[1];
    return true;
  });
}

namespace
{
bool listValueKind(int kind)
{
  return (kind >= QPX_T_REAL && kind <= QPX_T_LONG) || kind == QPX_T_LIST_BEGIN || kind == QPX_T_LIST_END ||
         kind == QPX_T_DOT || kind == QPX_T_NIL || kind == QPX_T_TRUE;
}
} // namespace

int CVyAPIImpl::qpx_retlistW(const qpx_resbufW* list)
{
  if (!list)
    return qpx_retnil();
  ResetVCERRNO();
  qpx_resbufW* head = qpx_newrbW(QPX_T_LIST_BEGIN);
  if (!head)
    return QPX_NOMEM;
  qpx_resbufW* tail = head;
  for (const qpx_resbufW* node = list; node; node = node->next) {
    if (!listValueKind(VyQpxKind(node->type)))
      continue;
    qpx_resbufW* copy = nullptr;
    // A copy of the one node, never linked into the caller's list.
    qpx_resbufW single = *node;
    single.next = nullptr;
    const int result = qpx_copyresbufW(&single, &copy);
    if (result != QPX_OK) {
      qpx_relrbW(head);
      return QPX_NOMEM;
    }
    tail->next = copy;
    tail = copy;
  }
  tail->next = qpx_newrbW(QPX_T_LIST_END);
  if (!tail->next) {
    qpx_relrbW(head);
    return QPX_NOMEM;
  }
  return SetReturnResBuf(head);
}

int CVyAPIImpl::qpx_retlistA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [this](const qpx_resbufW* wide) { return qpx_retlistW(wide); });
}

int CVyAPIImpl::qpx_retvalW(const qpx_resbufW* list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* copy = nullptr;
  if (qpx_copyresbufW(list, &copy) != QPX_OK)
    return QPX_NOMEM;
  return SetReturnResBuf(copy);
}

int CVyAPIImpl::qpx_retvalA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [this](const qpx_resbufW* wide) { return qpx_retvalW(wide); });
}

int CVyAPIImpl::qpx_invokeW(const qpx_resbufW* list, qpx_resbufW** result)
{
  ResetVCERRNO();
  return Invoke(list, result);
}

int CVyAPIImpl::qpx_invokeA(const qpx_resbufA* list, qpx_resbufA** result)
{
  qpx_resbufW* wide = ConvertToW(list, 0);
  qpx_resbufW* answer = nullptr;
  const int code = qpx_invokeW(wide, &answer);
  qpx_relrbW(wide);
  if (result)
    *result = ConvertToA(answer, 0);
  qpx_relrbW(answer);
  return code;
}

int CVyAPIImpl::qpx_invoke_lispW(const wchar_t* text, qpx_resbufW** result)
{
  ResetVCERRNO();
  if (rec_deep != 0)
    return QPX_ERROR;
  if (result)
    *result = nullptr;
  ++rec_deep;
  int answer = -1;
  try {
    answer = static_cast<short>(Invoke(text, result));
  } catch (...) {
    --rec_deep;
    throw;
  }
  --rec_deep;
  switch (answer) {
  case 0:
    return QPX_OK;
  case -20:
    return QPX_CANCEL;
  case -14:
    return -14;
  default:
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_invoke_lispA(const char* text, qpx_resbufA** result)
{
  qpx_resbufW* answer = nullptr;
  const int code = qpx_invoke_lispW(VyWideFromNarrow(text).c_str(), result ? &answer : nullptr);
  if (result)
    *result = ConvertToA(answer, 0);
  qpx_relrbW(answer);
  return code;
}

qpx_resbufW* CVyAPIImpl::qpx_loadedW()
{
  ResetVCERRNO();
  return Loaded();
}

qpx_resbufA* CVyAPIImpl::qpx_loadedA()
{
  qpx_resbufW* wide = qpx_loadedW();
  qpx_resbufA* narrow = ConvertToA(wide, 0);
  qpx_relrbW(wide);
  return narrow;
}

int CVyAPIImpl::qpx_getsymW(const wchar_t* name, qpx_resbufW** value)
{
  ResetVCERRNO();
  return GetSym(name, value);
}

int CVyAPIImpl::qpx_getsymA(const char* name, qpx_resbufA** value)
{
  qpx_resbufW* wide = nullptr;
  const int code = qpx_getsymW(VyWideFromNarrow(name).c_str(), value ? &wide : nullptr);
  if (value)
    *value = ConvertToA(wide, 0);
  qpx_relrbW(wide);
  return code;
}

int CVyAPIImpl::qpx_putsymW(const wchar_t* name, const qpx_resbufW* value)
{
  ResetVCERRNO();
  return SetSym(name, value);
}

int CVyAPIImpl::qpx_putsymA(const char* name, const qpx_resbufA* value)
{
  qpx_resbufW* wide = ConvertToW(value, 0);
  const int code = qpx_putsymW(VyWideFromNarrow(name).c_str(), wide);
  qpx_relrbW(wide);
  return code;
}

int CVyAPIImpl::GetQPXDllInfo(qpx_resbufW** records)
{
  CVyLISP* lisp = engine();
  if (!lisp)
    return QPX_ERROR;
  return lisp->GetDllInfo(records);
}

// The records are asked for first: with no add-in to hear it, a notice costs no list.
namespace
{
void sendTo(CVyAPIImpl& api, qpx_resbufW* records, int code, const qpx_resbufW* list)
{
  for (const qpx_resbufW* record = records; record; record = record->next) {
    MessageA narrow = nullptr;
    MessageW wide = nullptr;
    std::memcpy(&narrow, &record->value.name[0], sizeof(narrow));
    std::memcpy(&wide, &record->value.name[1], sizeof(wide));
    if (narrow) {
      qpx_resbufA* copy = api.ConvertToA(list, 0);
      narrow(code, copy);
      api.qpx_relrbA(copy);
    } else if (wide) {
      wide(code, const_cast<qpx_resbufW*>(list));
    }
  }
  api.qpx_relrbW(records);
}
} // namespace

int CVyAPIImpl::qpxi_notify(int code, const wchar_t* text)
{
  qpx_resbufW* records = nullptr;
  if (GetQPXDllInfo(&records) != QPX_OK || !records)
    return QPX_OK;
  qpx_resbufW* list = text ? qpx_buildlistW(QPX_T_STRING, text, 0) : nullptr;
  if (!text || list)
    sendTo(*this, records, code, list);
  else
    qpx_relrbW(records);
  qpx_relrbW(list);
  return QPX_OK;
}

int CVyAPIImpl::qpxi_notify_short(int code, short value)
{
  qpx_resbufW* records = nullptr;
  if (GetQPXDllInfo(&records) != QPX_OK || !records)
    return QPX_OK;
  qpx_resbufW* list = qpx_buildlistW(QPX_T_SHORT, static_cast<int>(value), 0);
  if (list)
    sendTo(*this, records, code, list);
  else
    qpx_relrbW(records);
  qpx_relrbW(list);
  return QPX_OK;
}
