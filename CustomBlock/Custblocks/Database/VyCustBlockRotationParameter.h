/*
 * Declares the rotation parameter, whose points exist in a defined, a current and an updated set,
 * each with its own setter. CVyCustBlockRotateAction accepts this class as its parameter: it
 * compares point 2 with point 0 in the current and the updated set and turns its selection by the
 * difference about the updated normal. The data sits in an implementation object that is passed to
 * the base class and reached through RotationImpl.
 */
#pragma once

#include "VyCustBlockParameter.h"

class CVyCustBlockRotationParameterImpl;

// A centre (0), a radius point (1) that fixes the radius and angle 0, and an angle point (2) on
// the same circle. Its value is the angle from the radius point to the angle point about the
// normal; every position set keeps the three points on one circle.
class CUSTBLOCKS_EXPORT CVyCustBlockRotationParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockRotationParameter);

public:
  CVyCustBlockRotationParameter();
  // Three matches the centre, radius point and angle point, so the valid point indexes are 0 to 2.
  static unsigned GetRequiredDefinitionPointCount() { return 3; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  OdResBufPtr GetDefinitionValue(int index) const override;
  bool SetDefinitionValue(int index, const OdResBufPtr& value) override;
  unsigned GetMaxPointCount() const override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;
  void SetDefinedPosition(unsigned index, const OdGePoint3d& point) override;
  void SetCurrentPosition(unsigned index, const OdGePoint3d& point) override;
  void SetUpdatedPosition(unsigned index, const OdGePoint3d& point) override;

  bool GetDefinedAngleDirection() const;
  void SetDefinedAngleDirection(bool direction);
  // The normal decides which way the angle counts. With the centre at (0,0), the radius point at
  // (2,0) and the angle point at (0,2), the value is a quarter turn about +Z.
  OdGeVector3d GetCurrentNormal() const;
  void SetCurrentNormal(const OdGeVector3d& normal);
  OdGeVector3d GetUpdatedNormal() const;
  void SetUpdatedNormal(const OdGeVector3d& normal);

protected:
  // For derived classes that bring their own data object. RotationImpl hands it out as a
  // CVyCustBlockRotationParameterImpl, so impl has to be of that type or derived from it.
  explicit CVyCustBlockRotationParameter(CVyCustBlockParameterImpl* impl);

private:
  CVyCustBlockRotationParameterImpl* RotationImpl() const;
};

using CVyCustBlockRotationParameterPtr = OdSmartPtr<CVyCustBlockRotationParameter>;
