#pragma once

#include <string>

#include "cvygllinetypecache.h"
#include "gldevice_export.h"

class CVyGLImplCoreProfile;

// The linetype cache of the core profile: the GLSL 3.30 pieces of the generated fragment stages,
// whether a linetype can be drawn by them in the current state, and whether a geometry stage
// may lay the pattern instead of coordinates per vertex.
class GLDEVICE_EXPORT CVyGLLineTypeCacheCore : public CVyGLLineTypeCache
{
public:
  explicit CVyGLLineTypeCacheCore(CVyGLImplCoreProfile* gl);
  ~CVyGLLineTypeCacheCore() override;

  // Not while a stipple is on, nor while highlighting is drawn with stipple patterns.
  bool CanDraw(const LTRecord* record, const CVyGsTraitsCalculator& traits,
               const CVyLineTypeTraitsInfo& info) const override;
  bool CanUseGeometryShader(const CVyIndexedVertexData& data, bool pline,
                            const CVyLineTypeParams& params) const override;
  const std::string& inputQualifier() const override;
  const std::string& commonHead() const override;
  const std::string& commonEnd() const override;
  const std::string& roundedTextureCheck() const override;

private:
  CVyGLImplCoreProfile* m_core;
};
