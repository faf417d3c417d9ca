#pragma once

#include "cglcommongate.h"
#include "gldevice_export.h"

// The render gate of the core profile, installed by the start-up when OpenGL runs in the core
// profile.
class GLDEVICE_EXPORT CGldeviceGate : public CGlcommonGate
{
public:
  CGldeviceGate();
  ~CGldeviceGate() override;

  bool IsHighlightSupported(HighlightType type) const override;
  CVyGLPlatformContextCommon* CreateVyGLPlatformContext(const QOpenGLContext* context) override;
  // The compatibility profile's record, as the device reads it.
  CVyGLProfileInfo GetProfileInfo() const override;
  // True unless DISPLAYOPTIONS has 0x200000, read at every call.
  bool CanUsePrimitiveRestart() const override;

  static constexpr int kNoPrimitiveRestart = 0x200000;
};
