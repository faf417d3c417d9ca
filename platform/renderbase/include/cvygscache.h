#pragma once

#include "Ge/GeMatrix3d.h"
#include "renderbase_export.h"

class CVyGLPlatformContext;

// A recording of drawing that the framework keeps for a cached node and replays instead of
// drawing the node again. The device's gate makes it (CreateGLCache); a renderer built with it
// records into it between StartWriting and EndWriting.
class RENDERBASE_EXPORT CVyGsCache
{
public:
  virtual ~CVyGsCache();
  // Forgets the recording and frees what it holds.
  virtual void Destroy() = 0;
  virtual void StartWriting(CVyGLPlatformContext* context) = 0;
  virtual void EndWriting() = 0;
  virtual bool IsWriting() const = 0;
  virtual bool IsWritten() const = 0;
  // Replays into the current buffer of width x height pixels; the model matrix applies after
  // what was recorded.
  virtual void Play(int width, int height, const OdGeMatrix3d& projection,
                    const OdGeMatrix3d& model) const = 0;
  // True until a recording has been ended.
  virtual bool IsEmpty() const = 0;
};
