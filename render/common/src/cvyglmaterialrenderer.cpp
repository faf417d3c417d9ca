/*
 * Turns a drawing material into the lighting colours and shininess held in the OpenGL traits.
 * Render first lets SetColorAndMaterial compare the id and colour with the last ones and open the
 * material if they differ, then resolves its colours through GetRealColor, or restores lighting by
 * vertex colour when no material is held. The last id, the last colour and the open material
 * persist between calls, so a repeated pair does not reopen the material.
 */
#include "cvyglmaterialrenderer.h"

#include <QtGlobal>

#include <cstdio>

#include "Gi/GiMaterial.h"
#include "Gi/GiPalette.h"
#include "OdError.h"
#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"
#include "cvyviewdrawinfo.h"
#include "cvyrendertrace.h"

namespace
{
// (red × f, green × f, blue × f, alpha) of a colour 0xAABBGGRR; alpha is not scaled.
void scaled(uint32_t color, double factor, float* out)
{
  // Red is the lowest byte: 0xFF0080FF with factor 0.5 gives about (0.5, 0.251, 0, 1).
  const float f = static_cast<float>(factor);
  out[0] = static_cast<float>(color & 0xFFu) / 255.0f * f;
  out[1] = static_cast<float>((color >> 8) & 0xFFu) / 255.0f * f;
  out[2] = static_cast<float>((color >> 16) & 0xFFu) / 255.0f * f;
  out[3] = static_cast<float>((color >> 24) & 0xFFu) / 255.0f;
}
} // namespace

CVyGLMaterialRenderer::CVyGLMaterialRenderer() = default;

CVyGLMaterialRenderer::CVyGLMaterialRenderer(CVyGLCommonRenderer* renderer) : m_renderer(renderer) {}

CVyGLMaterialRenderer::~CVyGLMaterialRenderer()
{
  m_textures.clear();
  m_material.release();
}

uint32_t CVyGLMaterialRenderer::GetRealColor(const OdGiMaterialColor& materialColor, uint32_t color) const
{
  if (materialColor.method() != OdGiMaterialColor::kOverride)
    return color;
  const OdCmEntityColor& c = materialColor.color();
  switch (c.colorMethod()) {
  case OdCmEntityColor::kByACI: {
    int index = c.colorIndex();
    // An index outside the table's 0 to 255 becomes 7, which also keeps the lookup in the standard
    // palette within bounds.
    if (index < 0 || index > 255)
      index = 7;
    // The pass's colour table; the standard one before a pass has given its own.
    const std::vector<ODCOLORREF>* table = m_renderer ? &m_renderer->GetViewDrawInfo().m_palette : nullptr;
    const ODCOLORREF entry = table && table->size() > static_cast<std::size_t>(index)
                               ? (*table)[static_cast<std::size_t>(index)]
                               : odcmAcadPalette(0)[index];
    // The table entry's top byte is replaced, so the colour comes out opaque.
    return (entry & 0x00FFFFFFu) | 0xFF000000u;
  }
  case OdCmEntityColor::kByColor:
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16) | 0xFF000000u;
  default:
    // Other colour methods give opaque red in this byte order.
    return 0xFF0000FFu;
  }
}

bool CVyGLMaterialRenderer::SetColorAndMaterial(OdDbObjectId materialId, uint32_t color)
{
  if (materialId == m_lastMaterial && color == m_lastColor)
    return false;
  m_lastMaterial = materialId;
  m_lastColor = color;
  if (materialId.isNull()) {
    m_material.release();
    return false;
  }
  OdDbObjectPtr object = materialId.openObject(OdDb::kForRead);
  // Released before the assignment, so that when the object is of another class and the assignment
  // throws, no earlier material stays held.
  m_material.release();
  try {
    m_material = object;
  } catch (const OdError_NotThatKindOfClass&) {
    // Not a material: the vertex colours light as they are.
  }
  return !m_material.isNull();
}

void CVyGLMaterialRenderer::Render(OdDbObjectId materialId, uint32_t color)
{
  CVyGLImplCommon* gl = m_renderer ? m_renderer->GetGL() : nullptr;
  const bool changed = SetColorAndMaterial(materialId, color);
  if (!gl)
    return;
  CVyGLTraits& traits = gl->Traits();
  // True only when a material is held, so m_material can be used here without a null test.
  if (changed) {
    gl->SetColorMaterial(false);
    OdGiMaterialColor ambient, diffuse, specular;
    double gloss = 0.0;
    m_material->ambient(ambient);
    m_material->specular(specular, gloss);
    m_material->diffuse(diffuse);
    scaled(GetRealColor(ambient, color), ambient.factor(), traits.m_materialAmbient);
    const float f = static_cast<float>(specular.factor());
    traits.m_materialSpecular[0] = traits.m_materialSpecular[1] = traits.m_materialSpecular[2] = f;
    traits.m_materialSpecular[3] = 1.0f;
    // A gloss of 0 to 1 is spread over OpenGL's shininess range of 0 to 128, so 0.5 gives 64.
    traits.m_shininess = static_cast<float>(gloss * 128.0);
    scaled(GetRealColor(diffuse, color), diffuse.factor(), traits.m_materialDiffuse);
    gl->OnMaterialTraitsUpdated();
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: material %s applied\n", m_material->name().toUtf8().c_str());
    return;
  }
  // False can also mean that the same material is still held; its colours in the traits are then
  // left as they were set.
  if (m_lastMaterial.isNull() || m_material.isNull()) {
    gl->SetColorMaterial(true);
    traits.m_shininess = 50.0f;
    const float one[4] = {1, 1, 1, 1};
    std::copy(one, one + 4, traits.m_materialSpecular);
  }
  gl->OnMaterialTraitsUpdated();
}
