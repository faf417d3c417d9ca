/*
 * Runs the engine's comparison as a background task and passes its end back to the engine. Each
 * step looks the engine up afresh and does nothing when there is none.
 */
#include "CDrawcompareTask.h"

#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"

namespace
{
CDrawcompareTask* s_task = nullptr;
}

CDrawcompareTask* CDrawcompareTask::Get() { return s_task; }

CDrawcompareTask::CDrawcompareTask()
{
  s_task = this;
  // A run never asks the user anything: it must not wait on a dialog.
  SetUserInteractionsAllowed(false);
}

CDrawcompareTask::~CDrawcompareTask()
{
  // Checked so that a task going away does not unregister another one made after it.
  if (s_task == this)
    s_task = nullptr;
  Abort(true);
  Invalidate();
}

void CDrawcompareTask::Process()
{
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->Process();
}

void CDrawcompareTask::OnFinished()
{
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->OnFinished();
}

void CDrawcompareTask::OnAborted()
{
  if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
    engine->OnAborted();
}
