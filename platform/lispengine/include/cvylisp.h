#pragma once

#include <vector>

#include "OdAlloc.h"
#include "ResBuf.h"
#include "cvystring.h"
#include "qpxresbuf.h"

class CVyAPI;
class CVyDocument;
class CVyLISP;

// What the LISP engine calls back in the program, one kernel per document. The program's LISP
// bridge implements it; the engine depends on this slot order.
class CVyLISPKernel
{
public:
  // 1 when the command exists (state 1 defines it, 0 undefines it), -1 otherwise.
  virtual int VYCCO_SetCommandState(const wchar_t* name, short state) = 0;
  // 0 on success, -1 on a missing or empty name.
  virtual int VYCCO_RegisterCmd(const wchar_t* name, short type) = 0;
  // 0 when removed, -1 otherwise.
  virtual int VYCCO_UnregisterCmd(const wchar_t* name) = 0;
  virtual int VYCCO_SetExtCmdHelp(const wchar_t* name, const wchar_t* helpFile, const wchar_t* helpKey) = 0;
  // The handle of the library, null when it cannot or may not be opened.
  virtual void* LoadLib(const wchar_t* name) const = 0;
  virtual short GetVYCERRNO() const = 0;
  virtual void SetVYCERRNO(short value) = 0;
  virtual CVyLISP* GetVyLisp() = 0;
  virtual CVyAPI* GetVyAPI() = 0;
  virtual ~CVyLISPKernel() = default;
  // The document the kernel serves: the engine's commands and variables go to it, also while
  // another document (or none) is active. Null: the active document.
  virtual CVyDocument* GetVyDocument() const { return nullptr; }
};

// One LISP session of a document, made by the engine library's CreateVyLISP and released by its
// DeleteVyLISP. Lists handed out belong to the caller; the engine makes every node and every
// string with the SDK allocator (odrxAlloc), so VyLispFreeList releases them.
class CVyLISP
{
public:
  // Answers of InvokeText.
  enum InvokeTextResult
  {
    kInvokeOk = 0,
    kInvokeError = -1,
    kInvokeUnreadable = -14,
    kInvokeCancelled = -20
  };

  virtual void ClearSS(int flag) = 0;
  virtual int GetDllInfo(qpx_resbufW** info) = 0;
  // The arguments of the external function being called; a new list.
  virtual qpx_resbufW* GetArguments() = 0;
  virtual int GetSym(const wchar_t* name, qpx_resbufW** value) = 0;
  // (function-name arguments...); QPX_ERROR when no such function is defined.
  virtual int Invoke(const qpx_resbufW* call, qpx_resbufW** result) = 0;
  virtual int LoadLisp(const wchar_t* path) = 0;
  virtual int LoadApp(const wchar_t* path) = 0;
  virtual int UnloadApp(const wchar_t* path) = 0;
  // The result of the external function being called; the engine takes the list.
  virtual int SetReturnResBuf(qpx_resbufW* value) = 0;
  // The names of the external functions; a new list.
  virtual qpx_resbufW* Loaded() = 0;
  virtual int SetSym(const wchar_t* name, const qpx_resbufW* value) = 0;
  virtual int Register(const wchar_t* name, const wchar_t* text) = 0;
  virtual int RegisterWithParam(const wchar_t* name, const wchar_t* text, int param) = 0;
  virtual int UnregFunc(const wchar_t* name) = 0;
  virtual int RegFunc(const wchar_t* name, int (*function)()) = 0;
  // 0, -1 (error), -20 (cancelled) or -14 (unreadable); QPX_ERROR when not handled.
  virtual int InvokeText(const wchar_t* text, qpx_resbufW** result) = 0;
  virtual int Initialize(CVyLISPKernel* kernel) = 0;
  virtual void OnNewDialog(void* dialog) = 0;
  virtual void OnStartDialog() = 0;
  virtual void OnTermDialog() = 0;
  // 5100, -5001 (error) or -5002 (cancelled); the answer's head carries the same on failure.
  virtual int Execute(const CVyString& text, OdResBufPtr& result, bool flag) = 0;
  virtual void RunStartup() = 0;
  virtual void Uninitialize() = 0;
  virtual void GetLoadedApplications(std::vector<CVyString>& names) = 0;
  virtual CVyString GetLispFunctionName() = 0;

protected:
  virtual ~CVyLISP() = default;
};

// The engine library's two exports, looked up by name.
using CreateVyLISPFunction = CVyLISP* (*)();
using DeleteVyLISPFunction = void (*)(CVyLISP*);

// Releases a list handed out by the engine, iteratively (lists may be long).
inline void VyLispFreeList(qpx_resbufW* list)
{
  while (list) {
    qpx_resbufW* next = list->next;
    if (list->type == QPX_T_STRING || list->type == QPX_T_RESBUF)
      odrxFree(list->value.string);
    else if (list->type == QPX_T_BINARY)
      odrxFree(list->value.binary.data);
    odrxFree(list);
    list = next;
  }
}
