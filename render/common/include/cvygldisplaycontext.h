#pragma once

#include "cvydisplaydevice.h"
#include "glcommon_export.h"

class CVyGLPlatformContextCommon;

// A display context whose pictures are made with OpenGL: it knows its platform context and the
// size of its drawing surface in device pixels.
class GLCOMMON_EXPORT CVyGLDisplayContext : public CVyDisplayContext
{
public:
  virtual CVyGLPlatformContextCommon* GetGLPlatformContext() const = 0;
  virtual int GetGLWidth() const = 0;
  virtual int GetGLHeight() const = 0;
  // Makes the context's OpenGL context current on this thread; false when it has none.
  virtual bool makeCurrent() = 0;
};
