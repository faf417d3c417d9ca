/*
 * Defines one shared static semaphore whose single permit admits one holder at a time.
 */
#include "cvyglprintcontext.h"

QSemaphore CVyGLPrintContext::m_angleSemaphore(1);
