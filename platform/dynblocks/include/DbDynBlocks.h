#pragma once

// The SDK's dynamic-block model as the converter reads it: the block and reference wrappers, the
// evaluation graph kept under a block's "ACAD_ENHANCEDBLOCK" entry with its nodes and edges, and
// the parameter, grip and action kinds with the fields the converters read. Graphs live beside
// the drawing in memory, made by code (OdDynBlockFactory); before a save they are filed into the
// drawing (an xrecord per graph, extended data naming each representation's definition), and
// read back from it the first time one is asked for.
#include <map>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "ResBuf.h"
#include "RxObject.h"
#include "SmartPtr.h"

#define DYNBLOCKS_EXPORT __attribute__((visibility("default")))

class OdDbDatabase;

// Registers the classes of this file; counted, so every user may call it once and undo it once.
DYNBLOCKS_EXPORT void odDynBlocksInit();
DYNBLOCKS_EXPORT void odDynBlocksUninit();

class DYNBLOCKS_EXPORT OdDbEvalExpr : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbEvalExpr);

public:
  OdUInt64 nodeId() const { return m_nodeId; }
  void setNodeId(OdUInt64 id) { m_nodeId = id; }

private:
  OdUInt64 m_nodeId = 0;
};
typedef OdSmartPtr<OdDbEvalExpr> OdDbEvalExprPtr;

// Feeds a grip; carries no behaviour of its own.
class DYNBLOCKS_EXPORT OdDbBlockGripExpr : public OdDbEvalExpr
{
  ODRX_DECLARE_MEMBERS(OdDbBlockGripExpr);
};

class DYNBLOCKS_EXPORT OdDbBlockElement : public OdDbEvalExpr
{
  ODRX_DECLARE_MEMBERS(OdDbBlockElement);

public:
  OdString name() const { return m_name; }
  void setName(const OdString& name) { m_name = name; }

private:
  OdString m_name;
};
typedef OdSmartPtr<OdDbBlockElement> OdDbBlockElementPtr;

// The allowed values of a parameter: a range with an increment, or a list.
struct DYNBLOCKS_EXPORT OdDbBlockParamValueSet
{
  enum Flags
  {
    kNone = 0,
    kMin = 1,
    kMax = 2,
    kIncrement = 4,
    kList = 8
  };
  int flags = kNone;
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
  std::vector<double> values;
};

class DYNBLOCKS_EXPORT OdDbBlockParameter : public OdDbBlockElement
{
  ODRX_DECLARE_MEMBERS(OdDbBlockParameter);

public:
  bool chainActions() const { return m_chain; }
  void setChainActions(bool chain) { m_chain = chain; }
  bool showProperties() const { return m_show; }
  void setShowProperties(bool show) { m_show = show; }

private:
  bool m_chain = false;
  bool m_show = true;
};

class DYNBLOCKS_EXPORT OdDbBlock1PtParameter : public OdDbBlockParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlock1PtParameter);

public:
  OdGePoint3d definitionPoint() const { return m_definitionPoint; }
  void setDefinitionPoint(const OdGePoint3d& p) { m_definitionPoint = m_point = p; }
  OdGePoint3d point() const { return m_point; }
  void setPoint(const OdGePoint3d& p) { m_point = p; }
  OdUInt64 getAssociatedGrip() const { return m_grip; }
  void setAssociatedGrip(OdUInt64 grip) { m_grip = grip; }

private:
  OdGePoint3d m_definitionPoint, m_point;
  OdUInt64 m_grip = 0;
};

class DYNBLOCKS_EXPORT OdDbBlock2PtParameter : public OdDbBlockParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlock2PtParameter);

public:
  enum BaseLocation
  {
    kBasePoint = 0,
    kMidpoint = 1
  };
  OdGePoint3d definitionBasePoint() const { return m_defBase; }
  OdGePoint3d definitionEndPoint() const { return m_defEnd; }
  void setDefinitionPoints(const OdGePoint3d& base, const OdGePoint3d& end);
  OdGePoint3d basePoint() const { return m_base; }
  OdGePoint3d endPoint() const { return m_end; }
  void setPoints(const OdGePoint3d& base, const OdGePoint3d& end);
  // Components 0 to 3: base, end, and the two of a midpoint base; 0 for none.
  OdUInt64 getAssociatedGrip(int component) const;
  void setAssociatedGrip(int component, OdUInt64 grip);
  BaseLocation baseLocation() const { return m_location; }
  void setBaseLocation(BaseLocation location) { m_location = location; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& normal) { m_normal = normal; }

private:
  OdGePoint3d m_defBase, m_defEnd, m_base, m_end;
  OdUInt64 m_grips[4] = {0, 0, 0, 0};
  BaseLocation m_location = kBasePoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class DYNBLOCKS_EXPORT OdDbBlockPointParameter : public OdDbBlock1PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockPointParameter);

public:
  OdString positionName() const { return m_positionName; }
  void setPositionName(const OdString& name) { m_positionName = name; }
  OdString positionDescription() const { return m_positionDescription; }
  void setPositionDescription(const OdString& text) { m_positionDescription = text; }
  OdGePoint3d definitionLabelPoint() const { return m_labelPoint; }
  void setDefinitionLabelPoint(const OdGePoint3d& p) { m_labelPoint = p; }

private:
  OdString m_positionName, m_positionDescription;
  OdGePoint3d m_labelPoint;
};

class DYNBLOCKS_EXPORT OdDbBlockBasepointParameter : public OdDbBlock1PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockBasepointParameter);
};

class DYNBLOCKS_EXPORT OdDbBlockLinearParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockLinearParameter);

public:
  OdString distanceName() const { return m_distanceName; }
  void setDistanceName(const OdString& name) { m_distanceName = name; }
  OdString distanceDescription() const { return m_description; }
  void setDistanceDescription(const OdString& text) { m_description = text; }
  double offset() const { return m_offset; }
  void setOffset(double offset) { m_offset = offset; }
  double distance() const;
  const OdDbBlockParamValueSet& valueSet() const { return m_valueSet; }
  void setValueSet(const OdDbBlockParamValueSet& set) { m_valueSet = set; }

private:
  OdString m_distanceName, m_description;
  double m_offset = 0.0;
  OdDbBlockParamValueSet m_valueSet;
};

// Horizontal and vertical distances from the base point to the end point.
class DYNBLOCKS_EXPORT OdDbBlockXYParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockXYParameter);

public:
  OdString horizontalName() const { return m_xName; }
  void setHorizontalName(const OdString& name) { m_xName = name; }
  OdString horizontalDescription() const { return m_xDescription; }
  void setHorizontalDescription(const OdString& text) { m_xDescription = text; }
  OdString verticalName() const { return m_yName; }
  void setVerticalName(const OdString& name) { m_yName = name; }
  OdString verticalDescription() const { return m_yDescription; }
  void setVerticalDescription(const OdString& text) { m_yDescription = text; }
  double xLabelOffset() const { return m_xOffset; }
  void setXLabelOffset(double offset) { m_xOffset = offset; }
  double yLabelOffset() const { return m_yOffset; }
  void setYLabelOffset(double offset) { m_yOffset = offset; }
  const OdDbBlockParamValueSet& xValueSet() const { return m_xSet; }
  void setXValueSet(const OdDbBlockParamValueSet& set) { m_xSet = set; }
  const OdDbBlockParamValueSet& yValueSet() const { return m_ySet; }
  void setYValueSet(const OdDbBlockParamValueSet& set) { m_ySet = set; }

private:
  OdString m_xName, m_xDescription, m_yName, m_yDescription;
  double m_xOffset = 0.0, m_yOffset = 0.0;
  OdDbBlockParamValueSet m_xSet, m_ySet;
};

// A distance and an angle from the base point; the angle is measured from the base angle point.
class DYNBLOCKS_EXPORT OdDbBlockPolarParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockPolarParameter);

public:
  OdString distanceName() const { return m_distanceName; }
  void setDistanceName(const OdString& name) { m_distanceName = name; }
  OdString distanceDescription() const { return m_distanceDescription; }
  void setDistanceDescription(const OdString& text) { m_distanceDescription = text; }
  OdString angleName() const { return m_angleName; }
  void setAngleName(const OdString& name) { m_angleName = name; }
  OdString angleDescription() const { return m_angleDescription; }
  void setAngleDescription(const OdString& text) { m_angleDescription = text; }
  double offset() const { return m_offset; }
  void setOffset(double offset) { m_offset = offset; }
  const OdDbBlockParamValueSet& distanceValueSet() const { return m_distanceSet; }
  void setDistanceValueSet(const OdDbBlockParamValueSet& set) { m_distanceSet = set; }
  const OdDbBlockParamValueSet& angleValueSet() const { return m_angleSet; }
  void setAngleValueSet(const OdDbBlockParamValueSet& set) { m_angleSet = set; }
  OdGePoint3d baseAnglePoint() const { return m_baseAngle; }
  void setBaseAnglePoint(const OdGePoint3d& p) { m_baseAngle = p; }

private:
  OdString m_distanceName, m_distanceDescription, m_angleName, m_angleDescription;
  double m_offset = 0.0;
  OdDbBlockParamValueSet m_distanceSet, m_angleSet;
  OdGePoint3d m_baseAngle;
};

// An angle about the base point (the centre), from the base angle point to the end point.
class DYNBLOCKS_EXPORT OdDbBlockRotationParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockRotationParameter);

public:
  OdString angleName() const { return m_name; }
  void setAngleName(const OdString& name) { m_name = name; }
  OdString angleDescription() const { return m_description; }
  void setAngleDescription(const OdString& text) { m_description = text; }
  double offset() const { return m_offset; }
  void setOffset(double offset) { m_offset = offset; }
  const OdDbBlockParamValueSet& valueSet() const { return m_set; }
  void setValueSet(const OdDbBlockParamValueSet& set) { m_set = set; }
  OdGePoint3d definitionBaseAnglePoint() const { return m_defBaseAngle; }
  OdGePoint3d baseAnglePoint() const { return m_baseAngle; }
  void setDefinitionBaseAnglePoint(const OdGePoint3d& p) { m_defBaseAngle = m_baseAngle = p; }
  void setBaseAnglePoint(const OdGePoint3d& p) { m_baseAngle = p; }

private:
  OdString m_name, m_description;
  double m_offset = 0.0;
  OdDbBlockParamValueSet m_set;
  OdGePoint3d m_defBaseAngle, m_baseAngle;
};

// Mirrors about the line through its two points; state 1 is flipped.
class DYNBLOCKS_EXPORT OdDbBlockFlipParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockFlipParameter);

public:
  OdString flipLabel() const { return m_label; }
  void setFlipLabel(const OdString& text) { m_label = text; }
  OdString flipLabelDescription() const { return m_description; }
  void setFlipLabelDescription(const OdString& text) { m_description = text; }
  OdGePoint3d definitionLabelPoint() const { return m_labelPoint; }
  void setDefinitionLabelPoint(const OdGePoint3d& p) { m_labelPoint = p; }
  OdString baseStateLabel() const { return m_baseState; }
  void setBaseStateLabel(const OdString& text) { m_baseState = text; }
  OdString flippedStateLabel() const { return m_flippedState; }
  void setFlippedStateLabel(const OdString& text) { m_flippedState = text; }
  int flipState() const { return m_state; }
  void setFlipState(int state) { m_state = state; }

private:
  OdString m_label, m_description, m_baseState, m_flippedState;
  OdGePoint3d m_labelPoint;
  int m_state = 0;
};

// Turns the block to line up with what it is placed on.
class DYNBLOCKS_EXPORT OdDbBlockAlignmentParameter : public OdDbBlock2PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockAlignmentParameter);

public:
  bool alignPerpendicular() const { return m_perpendicular; }
  void setAlignPerpendicular(bool perpendicular) { m_perpendicular = perpendicular; }

private:
  bool m_perpendicular = false;
};

// The state a lookup table's row gives, chosen by name.
class DYNBLOCKS_EXPORT OdDbBlockLookUpParameter : public OdDbBlock1PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockLookUpParameter);

public:
  OdString lookupName() const { return m_name; }
  void setLookupName(const OdString& name) { m_name = name; }
  OdString lookupDescription() const { return m_description; }
  void setLookupDescription(const OdString& text) { m_description = text; }

private:
  OdString m_name, m_description;
};

class DYNBLOCKS_EXPORT OdDbBlockVisibilityParameter : public OdDbBlock1PtParameter
{
  ODRX_DECLARE_MEMBERS(OdDbBlockVisibilityParameter);

public:
  // The entities and the graph nodes (by node id: the model's nodes are no drawing objects)
  // visible in a state.
  struct State
  {
    OdString name;
    OdArray<OdDbObjectId> visible;
    OdArray<OdUInt64> visibleNodes;
  };
  OdString visibilityName() const { return m_visName; }
  void setVisibilityName(const OdString& name) { m_visName = name; }
  OdString visibilityDescription() const { return m_visDescription; }
  void setVisibilityDescription(const OdString& text) { m_visDescription = text; }
  // Every entity the parameter switches.
  const OdArray<OdDbObjectId>& blockEntities() const { return m_entities; }
  void setBlockEntities(const OdArray<OdDbObjectId>& ids) { m_entities = ids; }
  const std::vector<State>& states() const { return m_states; }
  void addState(const OdString& name, const OdArray<OdDbObjectId>& visible,
                const OdArray<OdUInt64>& visibleNodes = OdArray<OdUInt64>());
  int currentState() const { return m_current; }
  // False for an index out of the list.
  bool setCurrentState(int index);

private:
  OdString m_visName, m_visDescription;
  OdArray<OdDbObjectId> m_entities;
  std::vector<State> m_states;
  int m_current = 0;
};

class DYNBLOCKS_EXPORT OdDbBlockGrip : public OdDbBlockElement
{
  ODRX_DECLARE_MEMBERS(OdDbBlockGrip);

public:
  OdGePoint3d paramBasePoint() const { return m_paramBase; }
  void setParamBasePoint(const OdGePoint3d& p) { m_paramBase = p; }
  OdGeVector3d definitionGripOffset() const { return m_offset; }
  void setDefinitionGripOffset(const OdGeVector3d& v) { m_offset = v; }
  bool insertionCycling() const { return m_cycling; }
  void setInsertionCycling(bool cycling) { m_cycling = cycling; }
  OdGePoint3d displayLocation() const { return m_paramBase + m_offset; }
  // The node id of the parameter and the component (0 to 3) the grip moves.
  OdUInt64 getAssociatedParameter(int* component = nullptr) const;
  void setAssociatedParameter(OdUInt64 parameter, int component);

private:
  OdGePoint3d m_paramBase;
  OdGeVector3d m_offset;
  bool m_cycling = false;
  OdUInt64 m_parameter = 0;
  int m_component = 0;
};

class DYNBLOCKS_EXPORT OdDbBlockLinearGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockLinearGrip);

public:
  OdGeVector3d orientation() const { return m_orientation; }
  void setOrientation(const OdGeVector3d& v) { m_orientation = v; }

private:
  OdGeVector3d m_orientation = OdGeVector3d::kXAxis;
};

class DYNBLOCKS_EXPORT OdDbBlockVisibilityGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockVisibilityGrip);
};

class DYNBLOCKS_EXPORT OdDbBlockXYGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockXYGrip);
};

class DYNBLOCKS_EXPORT OdDbBlockPolarGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockPolarGrip);
};

class DYNBLOCKS_EXPORT OdDbBlockRotationGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockRotationGrip);
};

class DYNBLOCKS_EXPORT OdDbBlockFlipGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockFlipGrip);

public:
  OdGeVector3d orientation() const { return m_orientation; }
  void setOrientation(const OdGeVector3d& v) { m_orientation = v; }

private:
  OdGeVector3d m_orientation = OdGeVector3d::kXAxis;
};

class DYNBLOCKS_EXPORT OdDbBlockLookupGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockLookupGrip);
};

// Not a flip grip in this model: it carries no orientation of its own.
class DYNBLOCKS_EXPORT OdDbBlockAlignmentGrip : public OdDbBlockGrip
{
  ODRX_DECLARE_MEMBERS(OdDbBlockAlignmentGrip);
};

class DYNBLOCKS_EXPORT OdDbBlockAction : public OdDbBlockElement
{
  ODRX_DECLARE_MEMBERS(OdDbBlockAction);

public:
  const OdArray<OdDbObjectId>& entitySelectionSet() const { return m_entities; }
  void setEntitySelectionSet(const OdArray<OdDbObjectId>& ids) { m_entities = ids; }
  // Node ids of the elements the action also works on.
  const OdArray<OdUInt64>& elementSelectionSet() const { return m_elements; }
  void setElementSelectionSet(const OdArray<OdUInt64>& ids) { m_elements = ids; }
  OdUInt64 parameter() const { return m_parameter; }
  void setParameter(OdUInt64 node) { m_parameter = node; }
  OdGePoint3d displayLocation() const { return m_location; }
  void setDisplayLocation(const OdGePoint3d& p) { m_location = p; }
  // The connection names bound to one connection ("BasePoint", "EndPoint", "UpdatedBase" ...).
  OdString connectionName(int connection) const;
  void setConnectionName(int connection, const OdString& name);
  const std::map<int, OdString>& connectionNames() const { return m_connections; }
  // Which connections of other nodes an action's connection ("DeltaX" ...) is bound to.
  struct Binding
  {
    OdString connection;
    OdUInt64 node = 0;
    OdString nodeConnection;
  };
  void bindConnection(const OdString& connection, OdUInt64 node, const OdString& nodeConnection);
  // The names of node's connections that connection is bound to.
  OdArray<OdString> boundConnections(const OdString& connection, OdUInt64 node) const;
  const std::vector<Binding>& bindings() const { return m_bindings; }

private:
  OdArray<OdDbObjectId> m_entities;
  OdArray<OdUInt64> m_elements;
  OdUInt64 m_parameter = 0;
  OdGePoint3d m_location;
  std::map<int, OdString> m_connections;
  std::vector<Binding> m_bindings;
};

class DYNBLOCKS_EXPORT OdDbBlockActionWithBasePt : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockActionWithBasePt);

public:
  bool dependent() const { return m_dependent; }
  void setDependent(bool dependent) { m_dependent = dependent; }
  OdGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const OdGePoint3d& p) { m_base = p; }
  OdGeVector3d basePointOffset() const { return m_offset; }
  void setBasePointOffset(const OdGeVector3d& v) { m_offset = v; }

private:
  bool m_dependent = true;
  OdGePoint3d m_base;
  OdGeVector3d m_offset;
};

class DYNBLOCKS_EXPORT OdDbBlockMoveAction : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockMoveAction);

public:
  // 0 both axes, 1 X only, 2 Y only (other values may be met in files).
  int distanceType() const { return m_distanceType; }
  void setDistanceType(int type) { m_distanceType = type; }
  double distanceMultiplier() const { return m_multiplier; }
  void setDistanceMultiplier(double m) { m_multiplier = m; }
  double angleOffset() const { return m_angle; }
  void setAngleOffset(double a) { m_angle = a; }

private:
  int m_distanceType = 0;
  double m_multiplier = 1.0;
  double m_angle = 0.0;
};

class DYNBLOCKS_EXPORT OdDbBlockStretchAction : public OdDbBlockMoveAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockStretchAction);

public:
  // The stretch frame, a closed polygon in block coordinates.
  const OdArray<OdGePoint3d>& frame() const { return m_frame; }
  void setFrame(const OdArray<OdGePoint3d>& frame) { m_frame = frame; }
  // The entities that stretch (the rest of the selection moves), each with the indices of its
  // points that stretch (none listed: the entity's points inside the frame).
  const OdArray<OdDbObjectId>& stretchEntities() const { return m_stretch; }
  void setStretchEntities(const OdArray<OdDbObjectId>& ids) { m_stretch = ids; }
  OdArray<int> stretchPointIndices(unsigned entity) const
  {
    return entity < m_stretchPoints.size() ? m_stretchPoints[entity] : OdArray<int>();
  }
  void setStretchPointIndices(unsigned entity, const OdArray<int>& indices);
  // Elements (by node id) that stretch, each with its point indices.
  const std::vector<std::pair<OdUInt64, OdArray<int>>>& stretchElements() const { return m_stretchElements; }
  void addStretchElement(OdUInt64 node, const OdArray<int>& indices)
  {
    m_stretchElements.emplace_back(node, indices);
  }

private:
  OdArray<OdGePoint3d> m_frame;
  OdArray<OdDbObjectId> m_stretch;
  OdArray<OdArray<int>> m_stretchPoints;
  std::vector<std::pair<OdUInt64, OdArray<int>>> m_stretchElements;
};

// Stretches along and rotates about its polar parameter; the rotate-only sets turn without
// stretching.
class DYNBLOCKS_EXPORT OdDbBlockPolarStretchAction : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockPolarStretchAction);

public:
  double distanceMultiplier() const { return m_multiplier; }
  void setDistanceMultiplier(double m) { m_multiplier = m; }
  double angleOffset() const { return m_angle; }
  void setAngleOffset(double a) { m_angle = a; }
  const OdArray<OdGePoint3d>& frame() const { return m_frame; }
  void setFrame(const OdArray<OdGePoint3d>& frame) { m_frame = frame; }
  const OdArray<OdDbObjectId>& stretchEntities() const { return m_stretch; }
  void setStretchEntities(const OdArray<OdDbObjectId>& ids) { m_stretch = ids; }
  OdArray<int> stretchPointIndices(unsigned entity) const
  {
    return entity < m_stretchPoints.size() ? m_stretchPoints[entity] : OdArray<int>();
  }
  void setStretchPointIndices(unsigned entity, const OdArray<int>& indices);
  const std::vector<std::pair<OdUInt64, OdArray<int>>>& stretchElements() const { return m_stretchElements; }
  void addStretchElement(OdUInt64 node, const OdArray<int>& indices)
  {
    m_stretchElements.emplace_back(node, indices);
  }
  const OdArray<OdDbObjectId>& rotateOnlySelectionSet() const { return m_rotateOnly; }
  void setRotateOnlySelectionSet(const OdArray<OdDbObjectId>& ids) { m_rotateOnly = ids; }
  // Node ids of the elements that only rotate.
  const OdArray<OdUInt64>& rotateOnlyElementSelectionSet() const { return m_rotateOnlyElements; }
  void setRotateOnlyElementSelectionSet(const OdArray<OdUInt64>& ids) { m_rotateOnlyElements = ids; }

private:
  double m_multiplier = 1.0;
  double m_angle = 0.0;
  OdArray<OdGePoint3d> m_frame;
  OdArray<OdDbObjectId> m_stretch;
  OdArray<OdArray<int>> m_stretchPoints;
  std::vector<std::pair<OdUInt64, OdArray<int>>> m_stretchElements;
  OdArray<OdDbObjectId> m_rotateOnly;
  OdArray<OdUInt64> m_rotateOnlyElements;
};

class DYNBLOCKS_EXPORT OdDbBlockScaleAction : public OdDbBlockActionWithBasePt
{
  ODRX_DECLARE_MEMBERS(OdDbBlockScaleAction);
};

class DYNBLOCKS_EXPORT OdDbBlockRotateAction : public OdDbBlockActionWithBasePt
{
  ODRX_DECLARE_MEMBERS(OdDbBlockRotateAction);
};

class DYNBLOCKS_EXPORT OdDbBlockArrayAction : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockArrayAction);

public:
  double columnOffset() const { return m_column; }
  void setColumnOffset(double offset) { m_column = offset; }
  double rowOffset() const { return m_row; }
  void setRowOffset(double offset) { m_row = offset; }

private:
  double m_column = 0.0, m_row = 0.0;
};

class DYNBLOCKS_EXPORT OdDbBlockFlipAction : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockFlipAction);
};

// A lookup table: columns of parameter properties, rows of values.
class DYNBLOCKS_EXPORT OdDbBlockLookupAction : public OdDbBlockAction
{
  ODRX_DECLARE_MEMBERS(OdDbBlockLookupAction);

public:
  // An input column sets the property (connection) of its parameter; a lookup column shows the
  // state of its lookup parameter, with the text shown when no row matches and whether the user
  // may pick that unmatched state (cleared: the table is read-only).
  struct Column
  {
    OdUInt64 parameter = 0;
    OdString property;
    bool isInput = true;
    OdString unmatched;
    bool allowUnmatched = true;
  };
  const std::vector<Column>& columns() const { return m_columns; }
  void addColumn(const Column& column) { m_columns.push_back(column); }
  const std::vector<std::vector<OdString>>& rows() const { return m_rows; }
  // False when the row's width is not the number of columns.
  bool addRow(const std::vector<OdString>& row);

private:
  std::vector<Column> m_columns;
  std::vector<std::vector<OdString>> m_rows;
};

struct DYNBLOCKS_EXPORT OdDbEvalEdgeInfo
{
  OdUInt64 m_from = 0;
  OdUInt64 m_to = 0;
  bool m_suppressed = false;
  OdUInt64 from() const { return m_from; }
  OdUInt64 to() const { return m_to; }
  bool isSuppressed() const { return m_suppressed; }
};

class DYNBLOCKS_EXPORT OdDbEvalGraph : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbEvalGraph);

public:
  // The graph of an object under key, or null. Graphs are kept per object id, so a graph found
  // through a closed drawing's id is never answered: ids of a drawing carry its database.
  static OdSmartPtr<OdDbEvalGraph> getGraph(const OdDbObjectId& object, const OdString& key,
                                            int openMode = 0);
  static bool hasGraph(const OdDbObjectId& object, const OdString& key);
  static void setGraph(const OdDbObjectId& object, const OdString& key, OdDbEvalGraph* graph);
  static void removeGraph(const OdDbObjectId& object, const OdString& key);
  // Forgets every graph of a drawing (on close); what was filed into it stays there.
  static void forgetDatabase(const OdDbDatabase* database);

  // Node ids in the graph's own order (the order they were added).
  void getAllNodes(OdArray<OdUInt64>& ids) const;
  OdDbEvalExprPtr getNode(OdUInt64 id, int openMode = 0) const;
  // Gives the node a new id; answers it.
  OdUInt64 addNode(OdDbEvalExpr* node);
  bool removeNode(OdUInt64 id);
  // False when either end is not a node of the graph.
  bool addEdge(OdUInt64 from, OdUInt64 to, bool suppressed = false);
  void getIncomingEdges(OdUInt64 node, OdArray<OdDbEvalEdgeInfo>& edges) const;
  OdSmartPtr<OdDbEvalGraph> copy() const;

  // The graph as a chain of groups, kept in an xrecord under the block's "ACAD_ENHANCEDBLOCK"
  // entry so that it saves with the drawing. Null when a node is of a kind the chain cannot
  // hold. Reading answers null for a chain that is damaged or of another version.
  OdResBufPtr toResBuf() const;
  static OdSmartPtr<OdDbEvalGraph> fromResBuf(const OdResBuf* chain, OdDbDatabase* database);
  // Writes every graph and representation of a drawing into it; done before each save. A graph
  // filed in a drawing is read the first time it is asked for.
  static void fileDatabase(OdDbDatabase* database);

private:
  std::vector<std::pair<OdUInt64, OdDbEvalExprPtr>> m_nodes;
  std::vector<OdDbEvalEdgeInfo> m_edges;
  OdUInt64 m_nextId = 1;
};
typedef OdSmartPtr<OdDbEvalGraph> OdDbEvalGraphPtr;

// A block reference's evaluated state: a copy of the block's graph with its own values.
class DYNBLOCKS_EXPORT OdDbBlockRepresentationContext : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbBlockRepresentationContext);

public:
  static OdSmartPtr<OdDbBlockRepresentationContext> getRepresentationContext(const OdDbObjectId& reference);
  static void setRepresentationContext(const OdDbObjectId& reference,
                                       OdDbBlockRepresentationContext* context);
  // Takes a copy of the block's graph for the reference; raises eInvalidInput without a graph.
  void init(const OdDbObjectId& reference, const OdDbObjectId& dynamicBlock, OdDbEvalGraph* graph, bool keep);
  OdDbEvalGraphPtr graph() const { return m_graph; }
  OdDbObjectId referenceId() const { return m_reference; }
  OdDbObjectId blockId() const { return m_block; }
  // In the stand-in the representation keeps the definition's entities: a path maps to itself.
  OdArray<OdDbObjectId> originalPathToRepresentationPath(const OdArray<OdDbObjectId>& path) const
  {
    return path;
  }

private:
  OdDbEvalGraphPtr m_graph;
  OdDbObjectId m_reference, m_block;
};
typedef OdSmartPtr<OdDbBlockRepresentationContext> OdDbBlockRepresentationContextPtr;

class DYNBLOCKS_EXPORT OdDbDynBlockTableRecord
{
public:
  explicit OdDbDynBlockTableRecord(const OdDbObjectId& blockId);
  bool isDynamicBlock() const;
  // A representation's dynamic block, else the block itself.
  OdDbObjectId blockTableRecordId() const { return m_block; }
  void getAnonymousBlockIds(OdArray<OdDbObjectId>& ids) const;

  // Kept by the model: a representation block of a dynamic block.
  static void addAnonymousBlock(const OdDbObjectId& dynamicBlock, const OdDbObjectId& anonymous);
  static void removeDynamicData(const OdDbObjectId& dynamicBlock);

private:
  OdDbObjectId m_block;
};

class DYNBLOCKS_EXPORT OdDbDynBlockReference
{
public:
  explicit OdDbDynBlockReference(const OdDbObjectId& referenceId);
  bool isDynamicBlock() const;
  OdDbObjectId dynamicBlockTableRecord() const;

private:
  OdDbObjectId m_reference;
};
