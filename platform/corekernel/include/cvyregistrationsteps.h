#pragma once

#include "EdCommandStack.h"
#include "StaticRxObject.h"
#include "cvylogging.h"

#include <QString>

#include <cstdio>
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

// A module's registration: its State (the members it registers, made at Init, gone at Uninit)
// and the steps taken. Init twice changes nothing; a step that fails takes back those before it,
// leaves no state and raises again.
template <class State>
class CVyModuleRegistration
{
public:
  // Runs registerAll(state, steps) unless loaded; the state is there (Get) while it runs.
  template <class Register>
  void Init(Register&& registerAll)
  {
    if (m_state)
      return;
    m_state = std::make_unique<State>();
    try {
      m_steps.Run([this, &registerAll](CVyRegistrationSteps& steps) { registerAll(*m_state, steps); });
    } catch (...) {
      m_state.reset();
      throw;
    }
  }

  // Takes every step back, last first, then the state.
  void Uninit()
  {
    if (!m_state)
      return;
    m_steps.RollBack();
    m_state.reset();
  }

  // The state while loaded, else null.
  State* Get() const { return m_state.get(); }

private:
  CVyRegistrationSteps m_steps;
  std::unique_ptr<State> m_state;
};

// The one static SDK object of T that a registry's tables point to (its commands, extensions).
template <class T>
T* VyStaticObject()
{
  static OdStaticRxObject<T> object;
  return &object;
}

// Says why a module does not load or does not work: on standard error as "noru: <text>", after
// what standard output holds, and in the log.
inline void VyReportModuleRefusal(const QString& text)
{
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  VyLogging::CVyLogging::instance()->WriteToLog(text);
}
