/*
 * A value descriptor is tied to its parent at construction, so a parameter can offer a small tree
 * such as a position with its X and Y below it. Limits are changed through the Set methods, which
 * also take the owning parameter. Parameters that snap pass a raw number to GetClosestValue and
 * store what comes back. The state sits behind one private pointer.
 */
#pragma once

#include "VyCustBlockParameter.h"

#include "Ge/GePoint3d.h"

#include <list>
#include <memory>

class CVyCustBlockParameterValueInfoImpl;
class CVyDbCustBlockGraph;

// One value a parameter offers: its type, name, description, label position and, for distances
// and angles, the limits every new value is snapped to.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterValueInfo
{
public:
  // The numbers are written out and the underlying type is fixed, so reordering the names does not
  // change a stored or compared value.
  enum ValueType : OdInt32
  {
    kPosition = 0,
    kXPosition = 1,
    kYPosition = 2,
    kDistance = 3,
    kXDistance = 4,
    kYDistance = 5,
    kAngle = 6,
    kMirrorState = 7,
    kVisibilityState = 8,
    kValueState = 9
  };
  enum LimitType : OdInt32
  {
    kLimitNone = 0,
    kLimitIncrement = 1,
    kLimitList = 2
  };

  CVyCustBlockParameterValueInfo(ValueType type, CVyCustBlockParameterValueInfo* parent);
  // Declared here and defined where the implementation class is complete, because unique_ptr
  // cannot delete an incomplete type.
  virtual ~CVyCustBlockParameterValueInfo();
  CVyCustBlockParameterValueInfo(const CVyCustBlockParameterValueInfo&) = delete;
  CVyCustBlockParameterValueInfo& operator=(const CVyCustBlockParameterValueInfo&) = delete;

  virtual OdResult dwgInFields(OdDbDwgFiler* filer);
  virtual void dwgOutFields(OdDbDwgFiler* filer) const;
  virtual OdResult dxfInFields(OdDbDxfFiler* filer);
  virtual void dxfOutFields(OdDbDxfFiler* filer) const;

  ValueType GetValueType() const;
  LimitType GetLimitType() const;
  bool UseValueSet() const;
  OdString GetValueTypeName() const;
  OdString GetBaseName() const;
  OdString GetName() const;
  bool SetName(const OdString& name, const CVyCustBlockParameterPtr& parameter);
  const OdString& GetDescription() const;
  void SetDescription(const OdString& description);
  const OdGePoint3d& GetPosition() const;
  void SetPosition(const OdGePoint3d& position);
  // The number comes back through the reference and the bool is a separate result, so test it
  // before using the value.
  bool GetMimimum(double& value) const;
  bool GetMaximum(double& value) const;
  bool GetIncrement(double& value) const;
  bool GetList(OdArray<double>& values) const;
  void SetNone(const CVyCustBlockParameterPtr& parameter);
  void SetMinimum(double value, const CVyCustBlockParameterPtr& parameter);
  // The maximum comes by pointer, unlike the minimum, so a caller holding a plain double passes
  // its address.
  void SetMaximum(const double* value, const CVyCustBlockParameterPtr& parameter);
  void SetIncrement(double value, const CVyCustBlockParameterPtr& parameter);
  void SetList(const OdArray<double>& values, const CVyCustBlockParameterPtr& parameter);
  // Const: it returns the snapped number and leaves storing it to the caller, as the Evaluate
  // methods of the polar and rotation parameters do.
  double GetClosestValue(double value, const CVyCustBlockParameterPtr& parameter) const;
  OdString GenerateName(CVyDbCustBlockGraph* graph) const;
  OdString GenerateName(const OdDbObjectId& graphId) const;
  static bool ValidateName(const OdString& name, CVyDbCustBlockGraph* graph,
                           const CVyCustBlockParameterValueInfo* self);
  static bool ValidateName(const OdString& name, const OdDbObjectId& graphId,
                           const CVyCustBlockParameterValueInfo* self);
  bool IsStandAlone() const;
  bool IsParent() const;
  bool IsChild() const;
  const CVyCustBlockParameterValueInfo* GetParent() const;
  CVyCustBlockParameterValueInfo* GetParentForModify();
  std::list<const CVyCustBlockParameterValueInfo*> GetChildren() const;
  std::list<CVyCustBlockParameterValueInfo*> GetChildrenForModify();

private:
  std::unique_ptr<CVyCustBlockParameterValueInfoImpl> m_pImpl;
};
