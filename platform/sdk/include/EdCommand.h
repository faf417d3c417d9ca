#pragma once

#include "OdPlatform.h"
#include "OdString.h"
#include "RxObject.h"

class OdEdCommandContext;
class OdRxModule;

// One command of the command stack. Global names are the untranslated names (the program's own
// begin with "_"), local names the translated ones that users type. The flag word is the
// command's own; callers test its bits (0x1 transparent, 0x800 defined in LISP, 0x400000
// interruptible, ...).
class ODSDK_EXPORT OdEdCommand : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdCommand);

public:
  virtual const OdString groupName() const = 0;
  virtual const OdString globalName() const = 0;
  // The global name unless the command has a translated one.
  virtual const OdString localName() const;
  virtual OdInt32 flags() const;
  virtual void execute(OdEdCommandContext* context) = 0;
  // The module that defines the command; null for commands of the program itself.
  virtual OdRxModule* module() const;
  // An undefined command is hidden from lookups by name; a lookup with kUndefed still finds it
  // (typing "." before a name reaches the original command).
  virtual void undefine(bool undefine);

  bool isUndefined() const { return m_undefined; }

private:
  bool m_undefined = false;
};

using OdEdCommandPtr = OdSmartPtr<OdEdCommand>;
