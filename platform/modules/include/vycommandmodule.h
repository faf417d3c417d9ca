#pragma once

// The template of the outside command modules: commands made from a name, flags and a function
// answering a result code, registered in the SDK's command stack under the module's group when
// the module initialises and removed with the group when it unloads.
#include <functional>
#include <utility>
#include <vector>

#include "EdCommandStack.h"
#include "OdError.h"
#include "ResBuf.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "cvycommand.h"

class VyModuleCommand : public CVyCommand
{
public:
  using Body = std::function<int(OdEdCommandContext*)>;

  // Without a local name the command is typed as its global name without the "_".
  static OdSmartPtr<VyModuleCommand> create(const OdString& group, const OdString& globalName, Body body,
                                            OdInt32 flags = 0, const OdString& localName = OdString())
  {
    OdSmartPtr<VyModuleCommand> command = OdRxObjectImpl<VyModuleCommand>::createObject();
    command->m_group = group;
    command->m_globalName = globalName;
    // Without a name of its own the local name is the global one without its underscore, worked
    // out once: the names are asked several times for every command that runs.
    command->m_localName = !localName.isEmpty()                             ? localName
                           : !globalName.isEmpty() && globalName[0] == L'_' ? globalName.mid(1)
                                                                            : globalName;
    command->m_body = std::move(body);
    command->AddFlags(flags);
    return command;
  }

  const OdString groupName() const override { return m_group; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  const OdString* KeptGlobalName() const override { return &m_globalName; }
  const OdString* KeptGroupName() const override { return &m_group; }
  const OdString* KeptLocalName() const override { return &m_localName; }
  int Execute(OdEdCommandContext* context) override { return m_body ? m_body(context) : RTNORM; }

  // Global names the command answers besides its own, registered with it.
  void addGlobalName(const OdString& name) { m_otherGlobalNames.push_back(name); }
  const std::vector<OdString>& otherGlobalNames() const { return m_otherGlobalNames; }

private:
  OdString m_group;
  OdString m_globalName;
  OdString m_localName;
  Body m_body;
  std::vector<OdString> m_otherGlobalNames;
};

class VyCommandModule : public OdRxModule
{
public:
  void initApp() override
  {
    OdEdCommandStackPtr stack = odedRegCmds();
    if (stack.isNull())
      return;
    for (const OdSmartPtr<VyModuleCommand>& command : commands()) {
      stack->addCommand(command.get());
      // A name another module's command holds already stays that command's.
      for (const OdString& other : command->otherGlobalNames()) {
        try {
          stack->addGlobalName(command.get(), other);
        } catch (const OdError&) {
        }
      }
    }
  }

  void uninitApp() override
  {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeGroup(group());
  }

protected:
  // The group every command of the module is filed under.
  virtual OdString group() const = 0;
  virtual std::vector<OdSmartPtr<VyModuleCommand>> commands() = 0;
};
