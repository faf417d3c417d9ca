/*
 * Answers which highlights the fixed-function device can draw, and makes its contexts and
 * display-list caches; the driver is asked for the profile through CVyGLDriverInfo, so the gate
 * keeps no state of its own.
 */
#include "cgllegacygate.h"

#include "cvyglcacheimpl.h"
#include "cvyglplatformcontextcompatibility.h"

CGllegacyGate::CGllegacyGate() = default;

CGllegacyGate::~CGllegacyGate() = default;

bool CGllegacyGate::IsHighlightSupported(HighlightType type) const
{
  switch (type) {
  case kHighlightDashed:
  case kHighlightThick:
    return true;
  case kHighlightGlow: {
    // The glow is built with the blur and width filters: a shading language above 1.1.
    const CVyGLProfileInfo info = GetProfileInfo();
    const int major = info.nGLSLVersion / 100;
    const int minor = info.nGLSLVersion % 100;
    return (major > 1 || minor > 1) && info.bHighlight;
  }
  default:
    return false;
  }
}

CVyGLPlatformContextCommon* CGllegacyGate::CreateVyGLPlatformContext(const QOpenGLContext* context)
{
  return new CVyGLPlatformContextCompatibility(context);
}

CVyGLProfileInfo CGllegacyGate::GetProfileInfo() const
{
  return CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_COMPATIBILITY);
}

CVyGLCacheImpl* CGllegacyGate::CreateDisplayListCache(CVyGLPlatformContext* context)
{
  // The cast also yields null for a null context, so one check covers both cases.
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  if (!common)
    return nullptr;
  common->GetGLAPI();
  return new CVyGLCacheImpl(common);
}

// The returned pointer owns the new cache; a null from CreateDisplayListCache becomes an empty
// pointer.
std::unique_ptr<CVyGsCache> CGllegacyGate::CreateGLCache(CVyGLPlatformContext* context)
{
  return std::unique_ptr<CVyGsCache>(CreateDisplayListCache(context));
}
