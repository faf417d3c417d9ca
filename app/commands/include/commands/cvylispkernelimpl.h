#pragma once

#include "ResBuf.h"
#include "SmartPtr.h"
#include "cvylisp.h"
#include "cvystring.h"

class CVyDocument;
class CVyLISPCommand;

// The LISP side of one document: owns the document's engine, starts and stops it, hands it
// expressions, and serves its callbacks (commands defined in LISP, their state and help,
// libraries, ERRNO). LISP commands live in the document's own group of the command stack.
class CVyLISPKernelImpl : public CVyLISPKernel
{
public:
  explicit CVyLISPKernelImpl(CVyDocument* document);
  // Releases the engine through the module while the hub is there, and removes the document's
  // LISP commands, which would otherwise outlive the kernel they call.
  ~CVyLISPKernelImpl() override;
  CVyLISPKernelImpl(const CVyLISPKernelImpl&) = delete;
  CVyLISPKernelImpl& operator=(const CVyLISPKernelImpl&) = delete;

  // Creates the engine through the hub's LISP module (once) and initialises it with this kernel.
  void InitializeLISP(CVyAPI* api);
  void RunStartup();
  void UninitializeLISP();
  // Without an engine nothing happens and the result stays as it was.
  void ExecuteLISP(const CVyString& expression, OdSmartPtr<OdResBuf>& result, bool flag);
  // The document's LISP command of that name (any case), or null.
  OdSmartPtr<CVyLISPCommand> FindLISPCommand(const CVyString& name) const;

  CVyDocument* GetDocument() const { return m_document; }
  // Removes the document's LISP command group (a closed document's commands must not run).
  void RemoveCommands();

  // CVyLISPKernel.
  int VYCCO_SetCommandState(const wchar_t* name, short state) override;
  int VYCCO_RegisterCmd(const wchar_t* name, short type) override;
  int VYCCO_UnregisterCmd(const wchar_t* name) override;
  int VYCCO_SetExtCmdHelp(const wchar_t* name, const wchar_t* helpFile, const wchar_t* helpKey) override;
  void* LoadLib(const wchar_t* name) const override;
  short GetVYCERRNO() const override;
  void SetVYCERRNO(short value) override;
  CVyLISP* GetVyLisp() override { return m_lisp; }
  CVyAPI* GetVyAPI() override { return m_api; }
  CVyDocument* GetVyDocument() const override { return m_document; }

private:
  CVyDocument* m_document;
  CVyAPI* m_api = nullptr;
  CVyLISP* m_lisp = nullptr;
  // How the engine is released when the application's services are gone first.
  DeleteVyLISPFunction m_release = nullptr;
};
