#include "VyCustBlockActionUtils.h"

#include <QCoreApplication>

#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "RxObjectImpl.h"

namespace
{
OdArray<OdRxClass*> classes(std::initializer_list<OdRxClass*> list)
{
  OdArray<OdRxClass*> result;
  for (OdRxClass* cls : list)
    result.append(cls);
  return result;
}

OdArray<OdRxClass*> pointLinearPolarXY()
{
  return classes({CVyCustBlockPointParameter::desc(), CVyCustBlockLinearParameter::desc(),
                  CVyCustBlockPolarParameter::desc(), CVyCustBlockXYParameter::desc()});
}

OdArray<OdRxClass*> linearPolarXY()
{
  return classes({CVyCustBlockLinearParameter::desc(), CVyCustBlockPolarParameter::desc(),
                  CVyCustBlockXYParameter::desc()});
}

CVyString stretchFrame(const char* context, unsigned point)
{
  return QCoreApplication::translate(context, point == 0 ? "Specify first corner of stretch frame"
                                                         : "Specify second corner of stretch frame");
}
} // namespace

// Name, parent, entity, element, display name, sets, area(set), point, accepted kinds, type, filter,
// set prompt(set), area prompt(set, point, polygon).
#define VY_ACTION_KIND(Name, Parent, Entity, Element, Display, Sets, Area, Point, Accepted, Type, Filter, \
                       SetPrompt, AreaPrompt)                                                             \
  ODRX_DEFINE_MEMBERS(Name, Parent)                                                                       \
  OdRxClass* Name::GetEntityClass() const { return Entity::desc(); }                                      \
  OdRxClass* Name::GetElementClass() const { return Element::desc(); }                                    \
  CVyString Name::GetElementName() const { return QCoreApplication::translate(#Name, Display); }          \
  OdUInt32 Name::GetRequiredSelectionSetCount() const { return Sets; }                                    \
  bool Name::IsAreaRequired(unsigned set) const                                                           \
  {                                                                                                       \
    (void)set;                                                                                            \
    return Area;                                                                                          \
  }                                                                                                       \
  bool Name::IsParameterPointRequired() const { return Point; }                                           \
  OdArray<OdRxClass*> Name::GetRequiredParameterTypes() const { return Accepted; }                        \
  CVyString Name::GetPromptForSelectionSet(unsigned set) const                                            \
  {                                                                                                       \
    (void)set;                                                                                            \
    static const char* const context = #Name;                                                             \
    (void)context;                                                                                        \
    SetPrompt;                                                                                            \
  }                                                                                                       \
  CVyString Name::GetPromptForSelectionSetArea(unsigned set, unsigned point, bool polygon) const          \
  {                                                                                                       \
    static const char* const context = #Name;                                                             \
    (void)context;                                                                                        \
    AreaPrompt;                                                                                           \
  }                                                                                                       \
  int Name::GetActionType() const { return Type; }                                                        \
  OdUInt32 Name::GetEntityFilter() const { return Filter; }

#define VY_INHERITED_SET_PROMPT return CVyCustBlockActionUtilsPE::GetPromptForSelectionSet(set)
#define VY_OWN_SET_PROMPT(text) return QCoreApplication::translate(context, text)
#define VY_INHERITED_AREA_PROMPT \
  return CVyCustBlockActionUtilsPE::GetPromptForSelectionSetArea(set, point, polygon)
#define VY_NO_AREA_PROMPT \
  (void)set;              \
  (void)point;            \
  (void)polygon;          \
  return CVyString()
#define VY_STRETCH_AREA_PROMPT                                                           \
  if (polygon)                                                                           \
    return CVyCustBlockActionUtilsPE::GetPromptForSelectionSetArea(set, point, polygon); \
  return stretchFrame(context, point)

VY_ACTION_KIND(CVyCustBlockMoveActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockMoveActionEntity,
               CVyCustBlockMoveAction, "Move", 1, false, true, pointLinearPolarXY(), kMove, 1,
               VY_INHERITED_SET_PROMPT, VY_INHERITED_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockStretchActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockStretchActionEntity,
               CVyCustBlockStretchAction, "Stretch", 1, true, true, pointLinearPolarXY(), kStretch, 1,
               VY_OWN_SET_PROMPT("Specify entities to stretch"), VY_STRETCH_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockScaleActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE,
               CVyDbCustBlockScaleActionEntity, CVyCustBlockScaleAction, "Scale", 1, false, false,
               linearPolarXY(), kScale, 1, VY_OWN_SET_PROMPT("Specify entities to scale"),
               VY_INHERITED_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockRotateActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE,
               CVyDbCustBlockRotateActionEntity, CVyCustBlockRotateAction, "Rotate", 1, false, false,
               classes({CVyCustBlockRotationParameter::desc()}), kRotation, 1,
               VY_OWN_SET_PROMPT("Specify entities to rotate"), VY_NO_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockPolarStretchActionUtilsPE, CVyCustBlockActionUtilsPE,
               CVyDbCustBlockPolarStretchActionEntity, CVyCustBlockPolarStretchAction, "Polar Stretch", 2,
               set == 0, true, classes({CVyCustBlockPolarParameter::desc()}), kPolarStretch, 1,
               VY_OWN_SET_PROMPT(set == 0 ? "Specify entities to stretch"
                                          : "Specify entities to rotate only"),
               VY_STRETCH_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockArrayActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockArrayActionEntity,
               CVyCustBlockArrayAction, "Pattern", 1, false, false, linearPolarXY(), kArray, 3,
               VY_OWN_SET_PROMPT("Specify selection set for activity"), VY_NO_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockFlipActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockFlipActionEntity,
               CVyCustBlockFlipAction, "Mirror", 1, false, false,
               classes({CVyCustBlockFlipParameter::desc()}), kMirror, 1,
               VY_OWN_SET_PROMPT("Specify selection set for activity"), VY_NO_AREA_PROMPT)
VY_ACTION_KIND(CVyCustBlockLookupActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockLookupActionEntity,
               CVyCustBlockLookupAction, "Table", 0, false, false,
               classes({CVyCustBlockLookupParameter::desc()}), kLookup, 1,
               VY_OWN_SET_PROMPT("Specify selection set for activity"), VY_NO_AREA_PROMPT)
