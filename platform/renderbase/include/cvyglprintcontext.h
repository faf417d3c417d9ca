#pragma once

#include <QSemaphore>

#include "renderbase_export.h"

// The OpenGL print context. Printing holds the one unit of its semaphore while it renders, so
// that window repaints, which render through the same context, wait for it to finish.
class RENDERBASE_EXPORT CVyGLPrintContext
{
public:
  static QSemaphore m_angleSemaphore;
};
