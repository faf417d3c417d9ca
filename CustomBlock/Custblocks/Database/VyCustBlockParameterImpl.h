#pragma once

#include "VyCustBlockElementImpl.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockParameterValueInfo.h"

#include <vector>

// One point of a parameter: the grip bound to it and its three positions.
struct CVyCustBlockParameterPoint
{
  CVyCustBlockElementIdInConnection grip;
  OdGePoint3d defined;
  OdGePoint3d current;
  OdGePoint3d updated;
};

class CUSTBLOCKS_EXPORT CVyCustBlockParameterImpl : public CVyCustBlockElementImpl
{
public:
  CVyCustBlockParameterImpl() = default;
  explicit CVyCustBlockParameterImpl(unsigned pointCount) : m_points(pointCount) {}

  void OnConnectionRemoved(int id) override;
  // The kind's value sets in its fixed order; a parameter of no kind lists none.
  virtual void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const;
  virtual void ResetPointPositions();
  static CVyCustBlockParameterValueInfo* CreateValueInfo(CVyCustBlockParameterValueInfo::ValueType type,
                                                         CVyCustBlockParameterValueInfo* parent);

  static CVyCustBlockParameterImpl* GetImpl(CVyCustBlockParameter* p)
  {
    return static_cast<CVyCustBlockParameterImpl*>(GetImplBase(p));
  }
  static const CVyCustBlockParameterImpl* GetImpl(const CVyCustBlockParameter* p)
  {
    return static_cast<const CVyCustBlockParameterImpl*>(GetImplBase(p));
  }

  std::vector<CVyCustBlockParameterPoint> m_points;
  bool m_chain = false;
  bool m_propertyVisible = true;
  OdGePoint3d m_activityIconPosition;
};

class CUSTBLOCKS_EXPORT CVyCustBlock2PointParameterImpl : public CVyCustBlockParameterImpl
{
public:
  CVyCustBlock2PointParameterImpl() : CVyCustBlockParameterImpl(2) {}

  // Kind 0 starts from the updated positions, 1 from the current, 2 from the defined; a
  // zero-length direction falls to the next kind and finally to the X axis.
  OdGeVector3d GetDirection(int kind) const;
  double GetDistance(int kind) const;
};
