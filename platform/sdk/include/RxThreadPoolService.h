#pragma once

#include "RxModule.h"

using OdApcParamType = OdIntPtr;

// One piece of work handed to a queue; apcEntryPoint runs on a worker thread.
class ODSDK_EXPORT OdApcAtom : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdApcAtom);

public:
  virtual void apcEntryPoint(OdApcParamType parameter) = 0;
};

// A multi-threaded queue: every entry point gets a thread of its own; wait returns when all have
// finished. An exception thrown by an entry point is raised again by wait (the first one only).
class ODSDK_EXPORT OdApcQueue : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdApcQueue);

public:
  // The queue holds a reference to the atom until its entry point has run.
  virtual void addEntryPoint(OdApcAtom* atom, OdApcParamType parameter = 0) = 0;
  virtual void wait() = 0;
};

using OdApcQueuePtr = OdSmartPtr<OdApcQueue>;

// The service of the "ThreadPool" module (the module object itself). Without that module, callers
// run their work on the calling thread.
class ODSDK_EXPORT OdRxThreadPoolService : public OdRxModule
{
  ODRX_DECLARE_MEMBERS(OdRxThreadPoolService);

public:
  // Readies the pool before first use; answers the number of workers it offers (numCPUs).
  virtual int ready() = 0;
  // Processors available to the program; at least 1.
  virtual int numCPUs() const = 0;
  // The arguments are accepted for the SDK's callers; each entry point gets its own thread anyway.
  virtual OdApcQueuePtr newMTQueue(unsigned int flags = 0, int numThreads = 0,
                                   unsigned int queueType = 0) = 0;
};

using OdRxThreadPoolServicePtr = OdSmartPtr<OdRxThreadPoolService>;
