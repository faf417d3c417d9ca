#pragma once

#include "RxObjectImpl.h"
#include "cvycommand.h"
#include "cvystring.h"

class CVyLISPKernelImpl;

// A command defined in LISP ("C:NAME"): running it hands "(C:NAME)" to the document's parser.
class CVyLISPCommand : public CVyCommand
{
public:
  // Flags: 0x1, 0x2, 0x800 (defined in LISP) and 0x1000000.
  static constexpr OdInt32 kFlags = 0x1000803;

  // Reference count 1; std::bad_alloc when the SDK allocator fails.
  static OdSmartPtr<CVyLISPCommand> createObject(const CVyString& name, short type,
                                                 CVyLISPKernelImpl* kernel);

  const OdString groupName() const override;
  const OdString globalName() const override;
  const OdString localName() const override;
  // 5100, or -5001 / -5002 when the expression failed or was cancelled.
  int Execute(OdEdCommandContext* context) override;
  void Help() override;

  short GetType() const { return m_type; }
  const CVyString& GetHelpFile() const { return m_helpFile; }
  const CVyString& GetHelpKey() const { return m_helpKey; }
  void SetHelpInfo(const CVyString& helpFile, const CVyString& helpKey);
  CVyLISPKernelImpl* GetKernel() const { return m_kernel; }

protected:
  CVyLISPCommand(const CVyString& name, short type, CVyLISPKernelImpl* kernel);

private:
  CVyString m_name;
  CVyString m_helpFile;
  CVyString m_helpKey;
  short m_type;
  CVyLISPKernelImpl* m_kernel;
};
using CVyLISPCommandPtr = OdSmartPtr<CVyLISPCommand>;
