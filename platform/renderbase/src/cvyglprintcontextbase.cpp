/*
 * Gives the base class its own one-permit semaphore, separate from CVyGLPrintContext's.
 */
#include "cvyglprintcontextbase.h"

QSemaphore CVyGLPrintContextBase::m_angleSemaphore(1);
