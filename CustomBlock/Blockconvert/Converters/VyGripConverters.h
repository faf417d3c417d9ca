#pragma once

// The grip kinds: the base does the work; the kinds name their classes, and the linear grip takes
// its orientation as a first direction.
#include "VyElementConverter.h"

namespace VyCustBlockConverter
{
// A point parameter's X/Y grip becomes a base grip; any other an X/Y grip.
class BLOCKCONVERT_EXPORT XYGripConverter : public GripConverter
{
  ODRX_DECLARE_MEMBERS(XYGripConverter);

public:
  // The parameter is a node of the source graph: the class is chosen where the graph is known.
  CVyCustBlockElementPtr CreateDestElement(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};

// Reached through the base grips the X/Y grip converter makes.
class BLOCKCONVERT_EXPORT BaseGripConverter : public GripConverter
{
  ODRX_DECLARE_MEMBERS(BaseGripConverter);

public:
  OdRxClass* GetSrcClass() const override { return nullptr; }
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};

class BLOCKCONVERT_EXPORT LinearGripConverter : public GripConverter
{
  ODRX_DECLARE_MEMBERS(LinearGripConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};

class BLOCKCONVERT_EXPORT VisibilityGripConverter : public GripConverter
{
  ODRX_DECLARE_MEMBERS(VisibilityGripConverter);

public:
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};
// The flip grip's orientation as a first direction; the alignment grip goes the same way, and
// without a flip grip's orientation it takes its direction from its parameter alone.
BLOCKCONVERT_EXPORT void UpdateOrientation(Context* context, const OdDbEvalExprPtr& source);

#define VY_DECLARE_GRIP_CONVERTER(Class)                                                \
  class BLOCKCONVERT_EXPORT Class : public GripConverter                                \
  {                                                                                     \
    ODRX_DECLARE_MEMBERS(Class);                                                        \
                                                                                        \
  public:                                                                               \
    bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override; \
    OdRxClass* GetSrcClass() const override;                                            \
    OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;                     \
  };

VY_DECLARE_GRIP_CONVERTER(PolarGripConverter)
VY_DECLARE_GRIP_CONVERTER(RotationGripConverter)
VY_DECLARE_GRIP_CONVERTER(FlipGripConverter)
VY_DECLARE_GRIP_CONVERTER(LookupGripConverter)
VY_DECLARE_GRIP_CONVERTER(AlignmentGripConverter)
#undef VY_DECLARE_GRIP_CONVERTER
} // namespace VyCustBlockConverter
