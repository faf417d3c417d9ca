#pragma once

#include "EdCommandStack.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The steps a module's registration took, each noted with how it is taken back. RollBack takes
// them back last first and tries every one whatever an earlier one raised, so an unload, or a
// load that fails half-way (Run), leaves nothing of the module behind.
class CVyRegistrationSteps
{
public:
  // Notes how the step just taken is taken back.
  void Done(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

  // Adds the command to the SDK's command stack (raising as the stack does, a name taken among
  // them) and notes its removal; without a stack, nothing.
  void AddCommand(OdEdCommand* command)
  {
    if (OdEdCommandStackPtr stack = odedRegCmds()) {
      // Noted first: a stack reactor may raise once the command is in (removing one the stack
      // does not hold does nothing).
      Done([command] {
        if (OdEdCommandStackPtr stack = odedRegCmds())
          stack->removeCmd(command);
      });
      stack->addCommand(command);
    }
  }

  // Adds the commands in their order as one step, taken back by removing them in the same order
  // (up to the one the stack refused, when it raises).
  void AddCommands(const std::vector<OdEdCommand*>& commands)
  {
    OdEdCommandStackPtr stack = odedRegCmds();
    if (stack.isNull())
      return;
    auto added = std::make_shared<std::vector<OdEdCommand*>>();
    Done([added] {
      if (OdEdCommandStackPtr stack = odedRegCmds())
        for (OdEdCommand* command : *added)
          stack->removeCmd(command);
    });
    for (OdEdCommand* command : commands) {
      added->push_back(command);
      stack->addCommand(command);
    }
  }

  // Runs steps(*this); when it raises, takes back what it noted and raises again.
  template <class Steps>
  void Run(Steps&& steps)
  {
    try {
      steps(*this);
    } catch (...) {
      RollBack();
      throw;
    }
  }

  // Takes back every step noted, last first; what could not be taken back is left, the rest goes.
  void RollBack()
  {
    while (!m_undo.empty()) {
      std::function<void()> step = std::move(m_undo.back());
      m_undo.pop_back();
      try {
        step();
      } catch (...) {
      }
    }
  }

  bool IsEmpty() const { return m_undo.empty(); }

private:
  std::vector<std::function<void()>> m_undo;
};
