#pragma once

#include "corekernel_export.h"

// Base of the render buffers a platform context draws into: what kind of buffer it is and its
// size in pixels. The OpenGL device derives the real buffers.
class COREKERNEL_EXPORT CVyGLBuffer
{
public:
  enum BufferType
  {
    kNone = 0,
    kPBuffer = 1,
    kFrameBufferObject = 2,
    kWindow = 3,
  };

  explicit CVyGLBuffer(BufferType type = kNone, int width = 0, int height = 0);
  virtual ~CVyGLBuffer();

  BufferType GetBufferType() const { return m_type; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

  // Makes the buffer the draw target; a buffer without storage cannot be bound.
  virtual bool Bind() { return false; }
  virtual void Release() {}

  // The smallest power of two not below the value: 1 for values up to 1, and at most 2^30 (the
  // largest that an int holds).
  static int GetNextPowerOfTwo(int value);

protected:
  // Negative sizes count as 0.
  void SetSize(int width, int height);
  void SetBufferType(BufferType type) { m_type = type; }

private:
  BufferType m_type;
  int m_width = 0;
  int m_height = 0;
};
