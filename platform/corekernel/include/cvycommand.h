#pragma once

#include "EdCommand.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;

// The base of the program's and the modules' commands: a stored flag word, the built-in group,
// help, and Execute with a result code in place of the SDK's execute.
class COREKERNEL_EXPORT CVyCommand : public OdEdCommand
{
  ODRX_DECLARE_MEMBERS(CVyCommand);

public:
  CVyCommand();
  ~CVyCommand() override;

  // The built-in group.
  const OdString groupName() const override;
  // The global name without its leading "_".
  const OdString localName() const override;
  OdInt32 flags() const override;
  // Runs Execute: 5100 (or 5000) ends normally, -5002 raises OdEdCancel, anything else an OdError
  // that names the command.
  void execute(OdEdCommandContext* context) override;

  virtual int Execute(OdEdCommandContext* context) = 0;
  // Shows the command's help topic.
  virtual void Help();
  // 0: the help's contents page.
  virtual int GetHelpId() const;
  virtual CVyString displayName() const;

  // Adds bits to the flag word (constructors call it).
  void AddFlags(OdInt32 flags) { m_flags |= flags; }
  // The names where the command keeps them, read without a copy; null where a command works
  // them out when asked.
  virtual const OdString* KeptGlobalName() const { return nullptr; }
  virtual const OdString* KeptGroupName() const { return nullptr; }
  virtual const OdString* KeptLocalName() const { return nullptr; }

  static CVyString GetBuiltInGroupName();
  // The group of the commands that a document's LISP defines; it contains "LISP" and is its own
  // for every document.
  static CVyString GetLISPGroupName(const CVyDocument* document);
  // Opens the application help.
  static void OpenHelp();

private:
  OdInt32 m_flags = 0;
};

// A command's global (group) name for a caller that only reads it: in place where the command
// keeps it, else asked of it into scratch. Names are asked several times for every command run.
COREKERNEL_EXPORT const OdString& VyGlobalNameOf(const OdEdCommand* command, OdString& scratch);
COREKERNEL_EXPORT const OdString& VyGroupNameOf(const OdEdCommand* command, OdString& scratch);
COREKERNEL_EXPORT const OdString& VyLocalNameOf(const OdEdCommand* command, OdString& scratch);
