#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

// Runs script files of commands.
class COREKERNEL_EXPORT CVyScriptEngine
{
public:
  virtual ~CVyScriptEngine();
  virtual bool LoadScript(const CVyString& path) = 0;
  virtual void PauseScript() = 0;
  virtual void ResumeScript() = 0;
  virtual void Restart() = 0;
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void Stop() = 0;
  // Why the last LoadScript refused a script it could read; empty otherwise.
  virtual CVyString GetLoadProblem() const { return CVyString(); }
  // Why part of a running script was left out (an expression it never closed), once: reading it
  // empties it. The command processor notes it where it meets it; the first one of a run stays.
  virtual CVyString TakeRunProblem() { return CVyString(); }
  virtual void NoteRunProblem(const CVyString&) {}
};
