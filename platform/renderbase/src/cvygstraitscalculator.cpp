/*
 * Works out the colour, line weight, pen width and line type an entity is shown with.
 * SetFromEntity copies the traits of the entity and its layer, and the getters follow by-layer and
 * by-block values through those copies, so a later change to either is not seen until it runs
 * again. Block traits, palette and default weight are set separately and stay in force from one
 * entity to the next.
 */
#include "cvygstraitscalculator.h"

#include <cstdlib>

#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "cvygsviewgate.h"

CVyGsTraitsCalculator::CVyGsTraitsCalculator() : m_palette(odcmAcadPalette(ODRGB(0, 0, 0)))
{
  m_layer.color.setColorIndex(7);
}

// Keeps the pointer, not a copy: the table must outlive its use here and hold 256 entries, as
// indexColor reads up to index 255.
void CVyGsTraitsCalculator::SetPalette(const ODCOLORREF* palette)
{
  m_palette = palette ? palette : odcmAcadPalette(ODRGB(0, 0, 0));
}

// Negative weights are marks such as by-layer, not widths, so they can't serve as the last
// fallback.
void CVyGsTraitsCalculator::SetDefaultLineWeight(OdDb::LineWeight lineWeight)
{
  m_default = lineWeight >= 0 ? lineWeight : OdDb::kLnWt025;
}

void CVyGsTraitsCalculator::SetBlockTraits(const OdCmEntityColor& color, OdDb::LineWeight lineWeight)
{
  m_blockColor = color;
  m_blockWeight = lineWeight;
}

void CVyGsTraitsCalculator::SetFromEntity(const OdDbEntity* entity)
{
  // Both sets are reset first, so nothing of the former entity shows through when this one is null
  // or its layer can't be opened.
  m_traits = Traits();
  m_layer = LayerTraits();
  m_layer.color.setColorIndex(7);
  if (!entity)
    return;
  m_traits.color = entity->color().entityColor();
  m_traits.lineWeight = entity->lineWeight();
  m_traits.linetypeId = entity->linetypeId();
  m_traits.linetypeScale = entity->linetypeScale();
  m_traits.visible = entity->visibility() != OdDb::kInvisible;
  m_traits.materialId = entity->materialId();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  if (layer.isNull())
    return;
  m_layer.color = layer->color().entityColor();
  m_layer.lineWeight = layer->lineWeight();
  m_layer.linetypeId = layer->linetypeObjectId();
  // A layer that is off keeps its colour with a negative index.
  m_layer.off = layer->isOff() || (m_layer.color.isByACI() && m_layer.color.colorIndex() < 0);
  m_layer.frozen = layer->isFrozen();
}

ODCOLORREF CVyGsTraitsCalculator::indexColor(int index) const
{
  // An index of -3, as a layer that is off has, gives colour 3, while 0 and 256 fall back to 7.
  // The mask below drops the top byte.
  index = std::abs(index);
  if (index < 1 || index > 255)
    index = 7;
  return m_palette[index] & 0x00ffffff;
}

// The depth allows one step to the layer or block; without it a layer colour that is itself by
// layer would recurse without end.
ODCOLORREF CVyGsTraitsCalculator::resolve(const OdCmEntityColor& color, int depth) const
{
  switch (color.colorMethod()) {
  case OdCmEntityColor::kByColor:
    return ODRGB(color.red(), color.green(), color.blue());
  case OdCmEntityColor::kByACI:
    return indexColor(color.colorIndex());
  // A layer or block colour that is itself by layer or by block ends at the foreground.
  case OdCmEntityColor::kByLayer:
    return depth == 0 ? resolve(m_layer.color, 1) : indexColor(7);
  case OdCmEntityColor::kByBlock:
    return depth == 0 ? resolve(m_blockColor, 1) : indexColor(7);
  default:
    return indexColor(7);
  }
}

ODCOLORREF CVyGsTraitsCalculator::GetEffectiveColor() const { return resolve(m_traits.color, 0); }

// Follows the same one-step rule as resolve: by layer with a layer weight of 50 gives 50, but a
// layer weight that is itself by block gives m_default.
int CVyGsTraitsCalculator::resolveWeight(OdDb::LineWeight weight, int depth) const
{
  if (weight >= 0)
    return weight;
  if (depth == 0 && weight == OdDb::kLnWtByLayer)
    return resolveWeight(m_layer.lineWeight, 1);
  if (depth == 0 && weight == OdDb::kLnWtByBlock)
    return resolveWeight(m_blockWeight, 1);
  return m_default;
}

int CVyGsTraitsCalculator::GetEffectiveLineWeight() const { return resolveWeight(m_traits.lineWeight, 0); }

double CVyGsTraitsCalculator::GetPenWidth(const CVyGsViewGate* gate) const
{
  return gate ? gate->LineweightToPixels(GetEffectiveLineWeight()) : 1.0;
}

OdDbObjectId CVyGsTraitsCalculator::GetEffectiveLinetype() const
{
  // By-layer and by-block line types are not distinguished from others in the stand-in's ids:
  // an entity without a line type of its own takes the layer's.
  return m_traits.linetypeId.isNull() ? m_layer.linetypeId : m_traits.linetypeId;
}
