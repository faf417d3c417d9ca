#pragma once

#include <map>
#include <utility>

#include "Ge/GeExtents3d.h"
#include "Drawcomparecore/Core/DrawcompareOptions.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"

class CDrawcompareProcessor;
class CVyExternalImplementation;
class OdRxClass;

// The engine's single entry: the library makes one when it is loaded (Get() answers it) and
// destroys it, with everything cached, when it is unloaded. Callers never make one.
//
// A run: the caller fills a CDrawcompareOptions and calls RunComparison. The engine sets the
// request against the previous one and discards what the change makes stale; when nothing needs
// computing the run ends at once (true, callbacks called). Otherwise it has the host prepare the
// current drawing (failure ends the run at once, true) and asks the host's Run to carry the run
// out (false); the host calls Process(), then OnFinished() (or OnAborted()).
//
// Nothing is thrown through the facade. RunComparison, the cache operations and the queries run
// on the main thread and never while Process() runs; a host must be set before the first run.
class DRAWCOMPARECORE_EXPORT CDrawcomparecoreUtils
{
public:
  static CDrawcomparecoreUtils* Get();

  // Registers and removes the engine's run-time classes; the compare module calls them when it
  // is initialised and uninitialised.
  void rxInit();
  void rxUninit();

  void setExternalImplementation(CVyExternalImplementation* host) { m_host = host; }
  CVyExternalImplementation* getExternalImplementation() const { return m_host; }

  bool RunComparison(const CDrawcompareOptions& options);
  void Process();
  void OnFinished();
  void OnAborted();
  void InvalidateCacheAfterAbort(bool restoreView);
  void ClearCache();
  CDrawcompareProcessor* GetCache();
  unsigned GetCloudCount();
  bool GetCloudExtents(unsigned index, OdGeExtents3d& extents);
  void GetStatistics(std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics);

  virtual ~CDrawcomparecoreUtils();

private:
  friend struct CDrawcomparecoreHolder;
  CDrawcomparecoreUtils();
  CDrawcomparecoreUtils(const CDrawcomparecoreUtils&) = delete;
  CDrawcomparecoreUtils& operator=(const CDrawcomparecoreUtils&) = delete;

  static CDrawcomparecoreUtils* s_instance;
  CDrawcompareProcessor* m_processor = nullptr;
  CVyExternalImplementation* m_host = nullptr;
};
