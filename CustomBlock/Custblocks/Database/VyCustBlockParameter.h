#pragma once

#include "VyCustBlockElement.h"

#include "Ge/GePoint3d.h"

#include <cmath>

// The largest coordinate (and distance) a customizable reference's values and evaluation keep:
// beyond it, or not finite, a value is refused and the reference keeps the one it had.
constexpr double kVyCustBlockCoordinateBound = 1e10;
inline bool vyCustBlockIsSound(double value)
{
  return std::isfinite(value) && std::fabs(value) <= kVyCustBlockCoordinateBound;
}
inline bool vyCustBlockIsSound(const OdGePoint3d& point)
{
  return vyCustBlockIsSound(point.x) && vyCustBlockIsSound(point.y) && vyCustBlockIsSound(point.z);
}

class CVyCustBlockParameterValueInfo;
class CVyCustBlockParameterImpl;

// The family of elements that offer values. Every parameter has a fixed number of points, each
// with its defined, current and updated position and an optional grip that drives it.
class CUSTBLOCKS_EXPORT CVyCustBlockParameter : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockParameter);

public:
  CVyCustBlockParameter();

  virtual OdResBufPtr GetValue(unsigned index) const;
  // True when the value is already the parameter's; the kinds then change nothing.
  virtual bool SetValue(unsigned index, const OdResBufPtr& value);
  // The value at that index computed on the defined positions; null when there is none.
  virtual OdResBufPtr GetDefinitionValue(int index) const;
  virtual bool SetDefinitionValue(int index, const OdResBufPtr& value);
  virtual unsigned GetMaxPointCount() const;
  virtual int GetGrip(unsigned index) const;
  virtual void SetGrip(unsigned index, int gripId);
  virtual bool IsGripVisible(unsigned index, bool checkOwnVisibility) const;
  virtual OdGePoint3d GetDefinedPosition(unsigned index) const;
  virtual void SetDefinedPosition(unsigned index, const OdGePoint3d& point);
  virtual OdGePoint3d GetCurrentPosition(unsigned index) const;
  virtual void SetCurrentPosition(unsigned index, const OdGePoint3d& point);
  virtual OdGePoint3d GetUpdatedPosition(unsigned index) const;
  virtual void SetUpdatedPosition(unsigned index, const OdGePoint3d& point);
  virtual bool IsChain() const;
  virtual void SetChain(bool chain);
  virtual bool IsPropertyVisible() const;
  virtual void SetPropertyVisible(bool visible);
  virtual bool IsPropertyEnabled() const;
  virtual CVyIntArray GetConnectedActions() const;

  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool StretchPoints(const CVyIntArray& indices, const OdGeVector3d& offset, bool keepUpdated) override;
  OdArray<OdGePoint3d> GetStretchPoints() const override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  bool IsValid() const override;
  void ValidateAndUpdateName(CVyDbCustBlockGraph* graph) override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  void Audit(OdDbAuditInfo* auditInfo) override;

  unsigned GetPointCount() const;
  // The kind's value sets in its fixed order.
  virtual unsigned GetValueInfoCount() const;
  virtual CVyCustBlockParameterValueInfo* GetValueInfo(unsigned index) const;
  CVyCustBlockParameterValueInfo* GetValueInfoForModify(unsigned index);
  OdGePoint3d GetActivityIconPosition() const;
  void SetActivityIconPosition(const OdGePoint3d& point);
  bool IsValidParameter() const;

  // Value comparison of the family: angles count as reals, texts ignore case.
  static bool IsEqualValue(const OdResBuf* a, const OdResBuf* b);

protected:
  explicit CVyCustBlockParameter(CVyCustBlockParameterImpl* impl);
  CVyCustBlockParameterImpl* ParameterImpl() const;
};

using CVyCustBlockParameterPtr = OdSmartPtr<CVyCustBlockParameter>;

// The base of the linear and polar parameters: point 0 is the base point, point 1 the second.
class CUSTBLOCKS_EXPORT CVyCustBlock2PointParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlock2PointParameter);

public:
  static unsigned GetRequiredDefinitionPointCount() { return 2; }

  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;

protected:
  CVyCustBlock2PointParameter();
  explicit CVyCustBlock2PointParameter(CVyCustBlockParameterImpl* impl);
};
