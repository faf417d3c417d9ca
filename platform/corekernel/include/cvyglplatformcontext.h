#pragma once

#include <QSurfaceFormat>

#include "corekernel_export.h"

// Base of the platform contexts: one per OpenGL context, holding what the renderers of that
// context share. The OpenGL device derives the real ones.
class COREKERNEL_EXPORT CVyGLPlatformContext
{
public:
  virtual ~CVyGLPlatformContext();
  // Whether the context is the current one of the calling thread.
  virtual bool IsActive() const = 0;
  // Whether the context shares its objects with the current one.
  virtual bool IsSharing() const = 0;

  // The format of the buffers drawings are rendered into: the process's default format (its
  // profile and version) with double buffering, 8-bit colour channels and alpha, a 24-bit depth
  // and an 8-bit stencil buffer.
  static QSurfaceFormat GetGLBufferFormat();
};
