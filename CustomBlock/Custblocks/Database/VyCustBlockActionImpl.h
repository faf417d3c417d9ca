#pragma once

#include "VyCustBlockAction.h"
#include "VyCustBlockElementImpl.h"
#include "VyDbCustBlockGraph.h"

// The private part of an action; the kinds derive their own from it.
class CUSTBLOCKS_EXPORT CVyCustBlockActionImpl : public CVyCustBlockElementImpl
{
public:
  enum SelectionSetType : OdInt32
  {
    kRegularSelection = 0,
    kRectangleSelection = 1,
    kPolygonSelection = 2
  };

  struct ElementEntry
  {
    CVyCustBlockElementIdOutConnection node;
    CVyIntArray indices;
  };

  struct SelectionSet
  {
    OdDbObjectIdArray entities;
    OdArray<CVyIntArray> entityIndices;
    // One id per entity entry, at the same position: the entity of the block being changed.
    OdDbObjectIdArray currentEntities;
    std::vector<ElementEntry> elements;
    OdInt32 type = kRegularSelection;
    OdArray<OdGePoint3d> points;

    bool IsEqual(const SelectionSet& other) const;
  };

  CVyCustBlockActionImpl(unsigned sets, OdInt32 modifier);
  void OnConnectionRemoved(int id) override;

  // Computes set i anew from its frame moved by offset; the stored set is left as it is.
  bool RecalculateSelectionSetByDefinition(unsigned i, const OdGeVector3d& offset,
                                           SelectionSet& result) const;

  CVyCustBlockElementIdInConnection m_parameter;
  OdInt32 m_pointIndex = 0;
  OdInt32 m_modifier = CVyCustBlockAction::kNoModifier;
  double m_angleOffset = 0;
  double m_currentAngleOffset = 0;
  double m_multiplier = 1.0;
  OdInt32 m_distanceType = CVyCustBlockAction::kDistanceXY;
  OdGeVector3d m_baseOffset;
  OdGeVector3d m_currentBaseOffset;
  bool m_independent = false;
  std::vector<SelectionSet> m_sets;
};

// The stretch points of an entity and their move; lines fall back to their two ends when no
// grip extension is registered for them.
bool vyEntityStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points);
bool vyMoveEntityStretchPoints(OdDbEntity* entity, const CVyIntArray& indices, const OdGeVector3d& offset);
