#pragma once
// Structural members in the palette: description, member type, start and end offsets, the
// logical length (the chord of the path's first segment; written, the path becomes one straight
// segment of that length) and the start point.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyStructuralMemberPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyStructuralMemberPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;

#define VY_MEMBER_ROW(Get, Set)                                                                          \
  static CVyVariant Get(OdRxObject* object, const CVyPropertyDescription* description,                   \
                        const CVyVariant& extra);                                                        \
  static int Set(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                 const CVyVariant& extra);
  VY_MEMBER_ROW(GetDescription, SetDescription)
  VY_MEMBER_ROW(GetMemberType, SetMemberType)
  VY_MEMBER_ROW(GetStartOffset, SetStartOffset)
  VY_MEMBER_ROW(GetEndOffset, SetEndOffset)
  VY_MEMBER_ROW(GetLogicalLength, SetLogicalLength)
  VY_MEMBER_ROW(GetStartPointX, SetStartPointX)
  VY_MEMBER_ROW(GetStartPointY, SetStartPointY)
  VY_MEMBER_ROW(GetStartPointZ, SetStartPointZ)
#undef VY_MEMBER_ROW
};

class AECPROPS_EXPORT CVyStructuralMemberInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
