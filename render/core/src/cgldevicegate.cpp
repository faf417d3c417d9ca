/*
 * Answers capability queries for a GL device and creates its platform context, with primitive
 * restart depending on the display options of the running host.
 */
#include "cgldevicegate.h"

#include "cvyaccessors.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

CGldeviceGate::CGldeviceGate() = default;

CGldeviceGate::~CGldeviceGate() = default;

bool CGldeviceGate::IsHighlightSupported(HighlightType) const { return true; }

CVyGLPlatformContextCommon* CGldeviceGate::CreateVyGLPlatformContext(const QOpenGLContext* context)
{
  return new CVyGLPlatformContextImpl(context);
}

CVyGLProfileInfo CGldeviceGate::GetProfileInfo() const
{
  return CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_COMPATIBILITY);
}

bool CGldeviceGate::CanUsePrimitiveRestart() const
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  // With no system services, or a host of another type, host is null and restart stays allowed.
  return !(host && (host->getDISPLAYOPTIONS() & kNoPrimitiveRestart));
}
