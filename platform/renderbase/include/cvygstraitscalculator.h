#pragma once

#include "CmColor.h"
#include "DbEnums.h"
#include "DbObjectId.h"
#include "Gi/GiPalette.h"
#include "renderbase_export.h"

class CVyGsViewGate;
class OdDbEntity;

// The traits an entity draws with once by-layer and by-block are resolved: the effective
// colour (through the palette), line weight, line type, fill, material, thickness and flags.
class RENDERBASE_EXPORT CVyGsTraitsCalculator
{
public:
  enum FillType
  {
    kFillNever = 0,
    kFillAlways = 1,
  };
  struct Traits
  {
    OdCmEntityColor color = OdCmEntityColor(OdCmEntityColor::kByLayer);
    OdDb::LineWeight lineWeight = OdDb::kLnWtByLayer;
    OdDbObjectId linetypeId;
    double linetypeScale = 1.0;
    FillType fillType = kFillNever;
    OdDbObjectId materialId;
    double thickness = 0.0;
    OdUInt32 drawFlags = 0;
    bool visible = true;
  };
  struct LayerTraits
  {
    OdCmEntityColor color = OdCmEntityColor(OdCmEntityColor::kByColor);
    OdDb::LineWeight lineWeight = OdDb::kLnWtByLwDefault;
    OdDbObjectId linetypeId;
    bool off = false;
    bool frozen = false;
  };

  CVyGsTraitsCalculator();

  // 256 entries, 0x00BBGGRR, entry 0 the background; the standard palette for black unless set.
  void SetPalette(const ODCOLORREF* palette);
  // The drawing's LWDEFAULT; by-default weights and negative defaults resolve to 25.
  void SetDefaultLineWeight(OdDb::LineWeight lineWeight);
  // The colour and weight that by-block traits take (those of the block reference drawn; the
  // foreground and the default outside any block).
  void SetBlockTraits(const OdCmEntityColor& color, OdDb::LineWeight lineWeight);

  void SetTraits(const Traits& traits) { m_traits = traits; }
  void SetLayerTraits(const LayerTraits& layer) { m_layer = layer; }
  const LayerTraits& GetLayerTraits() const { return m_layer; }
  // The entity's traits and those of its layer, read from the drawing.
  void SetFromEntity(const OdDbEntity* entity);
  const Traits& GetTraits() const { return m_traits; }

  ODCOLORREF GetEffectiveColor() const;
  // In hundredths of a millimetre, never negative.
  int GetEffectiveLineWeight() const;
  // The line weight in pixels for the view; 1 without a view gate.
  double GetPenWidth(const CVyGsViewGate* gate) const;
  OdDbObjectId GetEffectiveLinetype() const;
  FillType GetFillType() const { return m_traits.fillType; }
  OdDbObjectId GetMaterial() const { return m_traits.materialId; }
  double GetThickness() const { return m_traits.thickness; }
  OdUInt32 GetDrawFlags() const { return m_traits.drawFlags; }
  // Not when the entity is invisible or its layer is off or frozen.
  bool IsVisible() const { return m_traits.visible && !m_layer.off && !m_layer.frozen; }

private:
  ODCOLORREF indexColor(int index) const;
  ODCOLORREF resolve(const OdCmEntityColor& color, int depth) const;
  int resolveWeight(OdDb::LineWeight weight, int depth) const;

  const ODCOLORREF* m_palette;
  OdDb::LineWeight m_default = OdDb::kLnWt025;
  OdCmEntityColor m_blockColor = OdCmEntityColor(OdCmEntityColor::kForeground);
  OdDb::LineWeight m_blockWeight = OdDb::kLnWtByLwDefault;
  Traits m_traits;
  LayerTraits m_layer;
};
