#pragma once

#include <QSemaphore>

#include "renderbase_export.h"

// What the framework keeps of the OpenGL print context: the one unit of its semaphore, held
// while a print draws with OpenGL where drawing takes turns, so that window repaints and screen
// pictures wait for it (the main window's render lock only tries to take it).
class RENDERBASE_EXPORT CVyGLPrintContextBase
{
public:
  static QSemaphore m_angleSemaphore;
};
