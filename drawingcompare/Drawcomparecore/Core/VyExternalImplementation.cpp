/*
 * Runs everything at once in the caller's thread, so the wait flag makes no difference.
 */
#include "VyExternalImplementation.h"

#include "DrawcomparecoreUtils.h"

void CVyExternalImplementation::Run(bool, bool)
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  engine->Process();
  engine->OnFinished();
}

void CVyExternalImplementation::ExecuteInMainThread(std::function<void()> function, bool) { function(); }
