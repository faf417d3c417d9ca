#pragma once

// The parameter kinds: each takes its own fields (names, descriptions, label points, value sets,
// states) on top of the steps all parameters share, and places its labels.
#include "Ge/GePoint3d.h"
#include "VyElementConverter.h"

class CVyCustBlockParameter;
class CVyCustBlockParameterValueInfo;

namespace VyCustBlockConverter
{
// A value list wins over limits; otherwise increment, minimum and maximum, in that order.
BLOCKCONVERT_EXPORT void UpdateValueInfo(CVyCustBlockParameterValueInfo* info,
                                         CVyCustBlockParameter* parameter, const OdDbBlockParamValueSet& set);
// The label of a distance: the midpoint of the defined points moved by offset at right angles,
// or, along a direction, placed from the point that direction reads from.
BLOCKCONVERT_EXPORT OdGePoint3d GetPointFromOffset(const CVyCustBlockParameter* parameter, double offset,
                                                   const OdGeVector3d* direction);
// The label of an angle: the second point moved by offset away from the first.
BLOCKCONVERT_EXPORT OdGePoint3d GetPointFromAngularOffset(const CVyCustBlockParameter* parameter,
                                                          double offset);

class BLOCKCONVERT_EXPORT PointParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(PointParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

class BLOCKCONVERT_EXPORT LinearParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(LinearParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

class BLOCKCONVERT_EXPORT XYParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(XYParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

// States carry over by name: the source lists what is visible, the destination what is hidden.
class BLOCKCONVERT_EXPORT VisibilityParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(VisibilityParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};
class BLOCKCONVERT_EXPORT PolarParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(PolarParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

// The centre, the base angle point and the end are points 0, 1 and 2 of the destination.
class BLOCKCONVERT_EXPORT RotationParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(RotationParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

// Point 2 is the end mirrored through the base point.
class BLOCKCONVERT_EXPORT FlipParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(FlipParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};

class BLOCKCONVERT_EXPORT AlignmentParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(AlignmentParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};

// The table itself comes with the lookup action.
class BLOCKCONVERT_EXPORT LookupParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(LookupParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const override;
};
} // namespace VyCustBlockConverter
