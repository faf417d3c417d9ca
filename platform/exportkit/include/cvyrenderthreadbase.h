#pragma once

#include <QThread>

#include "exportkit_export.h"

// Base of the kit's render threads (print preview, plot pictures). Every thread made is known to
// the kit until it is deleted, so that shut-down can stop and free the ones still around.
class EXPORTKIT_EXPORT CVyRenderThreadBase : public QThread
{
  Q_OBJECT

public:
  explicit CVyRenderThreadBase(QObject* parent = nullptr);
  ~CVyRenderThreadBase() override;

  // Asks every known thread to stop, waits for each and deletes those without a Qt parent
  // (threads with a parent are only stopped; their parent deletes them). Main thread only.
  static void deallocateRenderThreads();
  static int allocatedRenderThreads();

protected:
  // The render work; it should return soon after isInterruptionRequested() turns true.
  virtual void render() = 0;
  // Asks the thread to stop and waits for it. A derived class calls it first thing in its
  // destructor: once the derived part is gone the thread must no longer run its render().
  void stopRendering();

private:
  void run() override;
};
