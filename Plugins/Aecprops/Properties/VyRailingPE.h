#pragma once
// Railings in the palette: 46 read-only rows on the guardrail, handrail, bottom rails, fixed and
// dynamic posts and balusters (counts as laid out, sizes, spacing, heights, lengths, offsets,
// placement and profile), after the generic rows and "Comment".
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyRailingPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyRailingPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

#define VY_RAILING_GET(Name)                                                            \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
  VY_RAILING_GET(GetBalusterCount)
  VY_RAILING_GET(GetBalusterDepth)
  VY_RAILING_GET(GetBalusterMaxSpacing)
  VY_RAILING_GET(GetBalusterProfile)
  VY_RAILING_GET(GetBalusterRotation)
  VY_RAILING_GET(GetBalusterWidth)
  VY_RAILING_GET(GetBottomrailCount)
  VY_RAILING_GET(GetBottomrailDepth)
  VY_RAILING_GET(GetBottomrailHeight)
  VY_RAILING_GET(GetBottomrailLength)
  VY_RAILING_GET(GetBottomrailProfile)
  VY_RAILING_GET(GetBottomrailSlopingHeight)
  VY_RAILING_GET(GetBottomrailSpacing)
  VY_RAILING_GET(GetBottomrailWidth)
  VY_RAILING_GET(GetDynamicPostCount)
  VY_RAILING_GET(GetDynamicPostDepth)
  VY_RAILING_GET(GetDynamicPostMaxSpacing)
  VY_RAILING_GET(GetDynamicPostProfile)
  VY_RAILING_GET(GetDynamicPostRotation)
  VY_RAILING_GET(GetDynamicPostWidth)
  VY_RAILING_GET(GetFixedPostCount)
  VY_RAILING_GET(GetFixedPostDepth)
  VY_RAILING_GET(GetFixedPostProfile)
  VY_RAILING_GET(GetFixedPostRotation)
  VY_RAILING_GET(GetFixedPostWidth)
  VY_RAILING_GET(GetFixedPostsatCorners)
  VY_RAILING_GET(GetGuardrailCount)
  VY_RAILING_GET(GetGuardrailDepth)
  VY_RAILING_GET(GetGuardrailHeight)
  VY_RAILING_GET(GetGuardrailLength)
  VY_RAILING_GET(GetGuardrailOffset)
  VY_RAILING_GET(GetGuardrailPlacement)
  VY_RAILING_GET(GetGuardrailProfile)
  VY_RAILING_GET(GetGuardrailSlopingHeight)
  VY_RAILING_GET(GetGuardrailWidth)
  VY_RAILING_GET(GetHandrailCount)
  VY_RAILING_GET(GetHandrailDepth)
  VY_RAILING_GET(GetHandrailHeight)
  VY_RAILING_GET(GetHandrailLength)
  VY_RAILING_GET(GetHandrailOffset)
  VY_RAILING_GET(GetHandrailPlacement)
  VY_RAILING_GET(GetHandrailProfile)
  VY_RAILING_GET(GetHandrailSlopingHeight)
  VY_RAILING_GET(GetHandrailWidth)
  VY_RAILING_GET(GetPostCount)
  VY_RAILING_GET(GetPostExtension)
#undef VY_RAILING_GET

  // The texts of a profile kind (a custom profile: its dictionary name) and of an offset side.
  static OdString ProfileToString(int kind, const OdDbObjectId& profile);
  static OdString OffsetSideToString(int side);
};

class AECPROPS_EXPORT CVyRailingInfo : public CVyAecPrintObjectInfoPE
{};
