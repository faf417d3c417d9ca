#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "DbMaterial.h"
#include "DbObjectId.h"
#include "glcommon_export.h"

class CVyGLCommonRenderer;
class OdGiMaterialColor;

// Sets the function object's material colours and shininess from the drawing's material of
// the traits, so that lit faces take the material's ambient, diffuse and specular colours; with
// no material the vertex colours light as they are.
class GLCOMMON_EXPORT CVyGLMaterialRenderer
{
public:
  struct TexInfo
  {
    uint32_t texture = 0;
    bool operator<(const TexInfo& other) const { return texture < other.texture; }
  };

  CVyGLMaterialRenderer();
  explicit CVyGLMaterialRenderer(CVyGLCommonRenderer* renderer);
  ~CVyGLMaterialRenderer();

  CVyGLMaterialRenderer(const CVyGLMaterialRenderer&) = delete;
  CVyGLMaterialRenderer& operator=(const CVyGLMaterialRenderer&) = delete;

  void SetContext(CVyGLCommonRenderer* renderer) { m_renderer = renderer; }
  // Takes the material of the id and the colour; false when nothing changed or no material is
  // held (a null id, or an id of another kind of object).
  bool SetColorAndMaterial(OdDbObjectId materialId, uint32_t color);
  // The material's colours into the function object, or the vertex colours when there is none.
  void Render(OdDbObjectId materialId, uint32_t color);
  // The colour a material colour gives (0xAABBGGRR): its own when it overrides, else color.
  uint32_t GetRealColor(const OdGiMaterialColor& materialColor, uint32_t color) const;

  const OdDbMaterialPtr& GetMaterial() const { return m_material; }

private:
  OdDbObjectId m_lastMaterial;
  uint32_t m_lastColor = 0;
  OdDbMaterialPtr m_material;
  CVyGLCommonRenderer* m_renderer = nullptr;
  std::map<OdDbHandle, std::set<TexInfo>> m_textures;
};
