#pragma once

#include "vythreadutils.h"
#include "Drawcompare/Core/drawcompare_export.h"

// The background task of every comparison: the engine's pipeline runs in Process away from the
// main thread; its end (OnFinished or OnAborted) is reported to the engine on the main thread.
class DRAWCOMPARE_EXPORT CDrawcompareTask : public VyThreadUtils::Task
{
public:
  CDrawcompareTask();
  // Process uses the engine: a run still going on ends before the task goes.
  ~CDrawcompareTask() override;

  // The controller's task while one lives (the host reaches it here).
  static CDrawcompareTask* Get();

  void Process() override;
  void OnFinished() override;
  void OnAborted() override;
};
