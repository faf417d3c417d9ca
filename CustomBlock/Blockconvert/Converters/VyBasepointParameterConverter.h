#pragma once

// The base point parameter: the point that takes the place of the block's insertion point. The
// converted definition is shifted by it, and each reference gets the translation its base point
// has undergone: measured at a stretch point no action moves, else by evaluating a scratch copy
// with a stand-in point parameter (FakePointParameter).
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "VyElementConverter.h"

namespace VyCustBlockConverter
{
class BLOCKCONVERT_EXPORT BasepointParameterConverter : public ParameterConverter
{
  ODRX_DECLARE_MEMBERS(BasepointParameterConverter);

public:
  CVyCustBlockElementPtr CreateDestElement(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  void OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const override;
  void OnCustomDataCreated(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
};

// A point parameter that lives on its caller's stack while a scratch graph holds it: counting
// references does nothing. Transformed, its current point follows the matrix.
class BLOCKCONVERT_EXPORT FakePointParameter : public CVyCustBlockPointParameter
{
public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
};
} // namespace VyCustBlockConverter
