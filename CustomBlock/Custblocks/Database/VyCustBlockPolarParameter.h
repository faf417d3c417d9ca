/*
 * Extends the two-point parameter with a measuring frame of its own. That frame has to follow the
 * points through evaluation, reset, transformation and the saving and loading of an instance,
 * which is why so many steps are overridden here. Definition values get their own overrides
 * because they are measured in a fixed frame.
 */
#pragma once

#include "VyCustBlockParameter.h"

class CVyCustBlockPolarParameterImpl;

// The distance and the angle of point 1 seen from point 0, the angle measured from a reference
// vector about a normal. A grip drag changes both, snapped, while the other point stays.
class CUSTBLOCKS_EXPORT CVyCustBlockPolarParameter : public CVyCustBlock2PointParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockPolarParameter);

public:
  CVyCustBlockPolarParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 2; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  // Takes its part from the chain and advances the cursor; the order must match SaveInstance.
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  // Reads in the definition's frame, so a mirrored or turned instance does not affect the result.
  OdResBufPtr GetDefinitionValue(int index) const override;
  bool SetDefinitionValue(int index, const OdResBufPtr& value) override;
  void SetDefinedPosition(unsigned index, const OdGePoint3d& point) override;

  // The current frame is the one left by the last finished evaluation or set by hand; GetValue
  // uses the updated frame instead.
  OdGeVector3d GetCurrentReferenceVector() const;
  void SetCurrentReferenceVector(const OdGeVector3d& vector);
  OdGeVector3d GetCurrentNormal() const;
  void SetCurrentNormal(const OdGeVector3d& normal);
  OdGeVector3d GetDefinedReferenceVector() const;
  OdGeVector3d GetDefinedNormal() const;

protected:
  explicit CVyCustBlockPolarParameter(CVyCustBlockParameterImpl* impl);

private:
  // Const, yet it hands out a modifiable object, so const methods must take care not to change it.
  CVyCustBlockPolarParameterImpl* PolarImpl() const;
};

using CVyCustBlockPolarParameterPtr = OdSmartPtr<CVyCustBlockPolarParameter>;
