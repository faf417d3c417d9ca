#pragma once

#include <memory>

#include "renderbase_export.h"

class CVyDisplayContext;
class CVyDisplayDevice;
class CVyDocument;
class QWidget;
class CVyGLPlatformContext;
class CVyGsCache;
class CVyView;

// Base of the render gate: the factory through which the program reaches the display device in
// use. The device's gate derives from it and answers for its hardware; the base answers for a
// device that can do no more than the plain highlight kinds and renders on one thread.
class RENDERBASE_EXPORT CVyRenderBaseGateImpl
{
public:
  enum HighlightType
  {
    kHighlightDashed = 0,
    kHighlightThick = 1,
    kHighlightGlow = 2, // the selection effect; needs shader support
  };

  CVyRenderBaseGateImpl();
  virtual ~CVyRenderBaseGateImpl();

  virtual bool IsHighlightSupported(HighlightType type) const;
  // Whether pictures may be rendered on several threads at once; false makes printing and
  // window updates take turns.
  virtual bool CanUseMultithreadedRendering() const;

  // The display device of a document painting into the context, which it takes over: type 0 the
  // OpenGL device, 1 the painter-based one. The base paints both with the painter-based device
  // (its renderer runs every update as a pass) and records the type; null without a context.
  virtual CVyDisplayDevice* CreateVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context,
                                                  int type);
  // The display context of a document window (the drawing window in it) for a device of the
  // type; the base makes the painter's, which needs no graphics hardware. Owned by the caller.
  virtual CVyDisplayContext* CreateDisplayContext(QWidget* documentWindow, CVyDocument* document, int type);

  // A new recording for a cached node drawn in the platform context, owned by the caller; the
  // base (no OpenGL device) records nothing and answers null.
  virtual std::unique_ptr<CVyGsCache> CreateGLCache(CVyGLPlatformContext* context);

  // Draws every entity of the view's drawing in one colour (0x00BBGGRR) while on; the trackers'
  // pictures keep their own colours. Off (any colour) gives the drawing its colours back. Kept
  // for the view whichever gate the program chose, or before it chose one.
  static void SetViewSingleColorMode(CVyView* view, bool on, unsigned int color);
  // Whether the view is in that mode, and its colour.
  static bool GetViewSingleColorMode(const CVyView* view, unsigned int* color = nullptr);
  // Asks the document's drawing window to paint anew (after a change the device cannot see).
  static void RequestRepaint(CVyDocument* document);
};
