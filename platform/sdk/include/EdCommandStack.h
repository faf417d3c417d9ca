#pragma once

#include "EdCommand.h"
#include "OdString.h"
#include "RxIterator.h"
#include "RxObject.h"

class OdEdCommandContext;

// Registry key of the command stack in odrxSysRegistry().
#define ODED_COMMAND_STACK L"OdEdCommandStack"

// Told about the command stack's commands: added and removed, started and how they ended, and
// names the stack does not know. The editor's reactors that are also command-stack reactors
// (queryX of this class answers) are told as well.
class ODSDK_EXPORT OdEdCommandStackReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdCommandStackReactor);

public:
  virtual void commandAdded(OdEdCommand* command);
  virtual void commandWillBeRemoved(OdEdCommand* command);
  virtual void commandWillStart(OdEdCommand* command, OdEdCommandContext* context);
  virtual void commandEnded(OdEdCommand* command, OdEdCommandContext* context);
  virtual void commandCancelled(OdEdCommand* command, OdEdCommandContext* context);
  virtual void commandFailed(OdEdCommand* command, OdEdCommandContext* context);
  // A command to run for a name that no command has; null when the reactor has none.
  virtual OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext* context);
};

using OdEdCommandStackReactorPtr = OdSmartPtr<OdEdCommandStackReactor>;

// The registered commands, in groups. Global names are unique over all groups; names compare
// without regard to case.
class ODSDK_EXPORT OdEdCommandStack : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdCommandStack);

public:
  // Lookup flags.
  enum
  {
    kGlobal = 1, // by global name
    kLocal = 2,  // by local name
    kUndefed = 4 // undefined commands too
  };

  // Under the command's own groupName(). A global name held already, a null command or an empty
  // name raises OdError (eDuplicateKey, eNullPtr, eInvalidInput).
  virtual void addCommand(OdEdCommand* command) = 0;
  // Under the given group.
  virtual void addCommand(const OdString& groupName, OdEdCommand* command) = 0;
  // Another global name that finds the registered command (the form scripts write where the
  // command's own differs); its globalName() stays its own. A global name held already raises
  // eDuplicateKey, a command the stack does not hold eInvalidInput.
  virtual void addGlobalName(OdEdCommand* command, const OdString& globalName) = 0;
  // The command of that name, or null. flags: kGlobal, kLocal or both (global names win), plus
  // kUndefed; an empty group searches every group, the latest group first.
  virtual OdEdCommandPtr lookupCmd(const OdString& name, int flags = kGlobal,
                                   const OdString& groupName = OdString::kEmpty) const = 0;
  // Unknown commands and groups are ignored.
  virtual void removeCmd(OdEdCommand* command) = 0;
  virtual void removeCmd(const OdString& groupName, const OdString& globalName) = 0;
  virtual void removeGroup(const OdString& groupName) = 0;
  // Every command (object() is the OdEdCommand), group by group in the order they were made.
  virtual OdRxIteratorPtr newIterator() const = 0;
  // Runs the command with commandWillStart before and commandEnded, commandCancelled (on
  // OdEdCancel) or commandFailed (on any other exception) after; exceptions pass on.
  virtual void executeCommand(OdEdCommand* command, OdEdCommandContext* context) = 0;

  virtual void addReactor(OdEdCommandStackReactor* reactor) = 0;
  virtual void removeReactor(OdEdCommandStackReactor* reactor) = 0;
  // The first reactor's command for an unknown name, or null.
  virtual OdEdCommandPtr fire_unknownCommand(const OdString& name, OdEdCommandContext* context) = 0;
};

using OdEdCommandStackPtr = OdSmartPtr<OdEdCommandStack>;

// The command stack; null before odInitialize and after odUninitialize.
ODSDK_EXPORT OdEdCommandStackPtr odedRegCmds();
// Asks the stack's reactors (and the editor's command-stack reactors) for a command of an unknown
// name; null without a stack or when none offers one.
ODSDK_EXPORT OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name,
                                                   OdEdCommandContext* context);
