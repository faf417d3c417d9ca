#pragma once

#include <utility>

#include "Ge/GePoint3d.h"
#include "VyCustBlockElementUtils.h"

class CVyCustBlockAction;

// The utility extension of the activity kinds: the link of an action entity to its parameter
// entity, which elements an activity may act on, making an activity from the creation input, its
// selection sets, the creation prompts and the attribute-definition filter, which leaves attribute
// definitions out of the sets with a line for each count. Scale and Rotate carry their base offset.
class CUSTBLOCKS_EXPORT CVyCustBlockActionUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockActionUtilsPE);

  // The kind's code, which also picks its action-bar icon.
  enum Type
  {
    kArray = 0,
    kLookup = 1,
    kMirror = 2,
    kMove = 3,
    kRotation = 4,
    kScale = 5,
    kStretch = 6,
    kPolarStretch = 7
  };
  // Area modes of a selection-set record.
  enum AreaMode : OdUInt32
  {
    kNoArea = 0,
    kRectangle = 1,
    kPolygon = 2
  };

  using ActionPtr = OdSmartPtr<CVyCustBlockAction>;
  // Per selection set: the selected objects, and the area (mode, points).
  using SelectionArea = std::pair<OdUInt32, OdArray<OdGePoint3d>>;
  using SelectionSetRecord = std::pair<OdDbObjectIdArray, SelectionArea>;
  using SelectionSetList = OdArray<SelectionSetRecord>;

  struct ActionInputData
  {
    SelectionSetList selectionSets;
    OdDbObjectId parameterEntityId;
    OdUInt32 parameterPointIndex = 0;
  };

  // An activity's element is edited directly: true for an action entity, nothing changes.
  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;
  // The binding, and the link to the parameter entity of the action's parameter.
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;

  virtual OdUInt32 GetRequiredSelectionSetCount() const = 0;
  virtual bool IsAreaRequired(unsigned set) const = 0;
  virtual bool IsParameterPointRequired() const = 0;
  virtual OdArray<OdRxClass*> GetRequiredParameterTypes() const = 0;
  // Whether an activity of the kind may act on the element of the parameter entity; the reason
  // for a refusal goes into error when given.
  virtual bool ValidateParameter(const OdDbObjectId& parameterEntityId, CVyString* error) const;
  // A new action in the element's graph with its selection sets; null, and the graph as it was,
  // on any failure.
  virtual ActionPtr CreateAction(const ActionInputData* input) const;
  // Stores one record per selection set of the action; false unless the list holds exactly one.
  virtual bool UpdateActionSelection(const ActionPtr& action, const SelectionSetList& list) const;
  virtual bool GetActionSelection(const ActionPtr& action, SelectionSetList& list) const;
  virtual CVyString GetPromptForSelectionSet(unsigned set) const;
  virtual CVyString GetPromptForSelectionSetArea(unsigned set, unsigned point, bool polygon) const;
  virtual CVyString GetPromptForParameter() const;
  virtual CVyString GetPromptForParameterPoint() const;
  virtual int GetActionType() const = 0;
  // Bit 0: unlocked attribute definitions are left out; bits 0 and 1: all of them.
  virtual OdUInt32 GetEntityFilter() const;
};
using CVyCustBlockActionUtilsPEPtr = OdSmartPtr<CVyCustBlockActionUtilsPE>;

// Scale and rotate: their base offset travels between entity and action.
class CUSTBLOCKS_EXPORT CVyCustBlockBaseOverrideActionUtilsPE : public CVyCustBlockActionUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockBaseOverrideActionUtilsPE);

  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;
};

#include "VyCustBlockActionUtilsImpl.h"
