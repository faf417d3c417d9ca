#pragma once

#include <QMutex>

#include "cvygldisplaycontext.h"
#include "glcommon_export.h"

// The base of this device's display contexts: painting into one is serialised by its mutex.
class GLCOMMON_EXPORT CVyDisplayContextMT : public CVyGLDisplayContext
{
public:
  ~CVyDisplayContextMT() override;
  QMutexLocker lockPainting() { return QMutexLocker(&m_paintingMutex); }

private:
  QMutex m_paintingMutex;
};
