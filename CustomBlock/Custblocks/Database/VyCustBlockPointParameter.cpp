/*
 * One point is offered as three values: index 0 is the whole position, 1 its X and 2 its Y.
 * Evaluate adds the drag of grip 0 to the updated position, and GetValue and SetValue read and
 * write that same position, so a value read after evaluation includes the drag. Filing goes
 * straight to the base class.
 */
#include "VyCustBlockPointParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockPointParameter, CVyCustBlockParameter)

class CVyCustBlockPointParameterImpl : public CVyCustBlockParameterImpl
{
public:
  CVyCustBlockPointParameterImpl() : CVyCustBlockParameterImpl(1)
  {
    // The position comes first because X and Y take it as their parent.
    m_position = CreateValueInfo(CVyCustBlockParameterValueInfo::kPosition, nullptr);
    m_x = CreateValueInfo(CVyCustBlockParameterValueInfo::kXPosition, m_position);
    m_y = CreateValueInfo(CVyCustBlockParameterValueInfo::kYPosition, m_position);
  }
  // The infos are raw pointers owned here; the children go before the parent they were created
  // with.
  ~CVyCustBlockPointParameterImpl() override
  {
    delete m_y;
    delete m_x;
    delete m_position;
  }
  // The order must match the indices of GetValue and SetValue: position 0, X 1, Y 2.
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_position);
    infos.append(m_x);
    infos.append(m_y);
  }

  CVyCustBlockParameterValueInfo* m_position = nullptr;
  CVyCustBlockParameterValueInfo* m_x = nullptr;
  CVyCustBlockParameterValueInfo* m_y = nullptr;
};

CVyCustBlockPointParameter::CVyCustBlockPointParameter()
  : CVyCustBlockParameter(new CVyCustBlockPointParameterImpl)
{}
CVyCustBlockPointParameter::CVyCustBlockPointParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

OdString CVyCustBlockPointParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Point").toStdWString());
}

bool CVyCustBlockPointParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(ParameterImpl()->GetNode(GetGrip(0)).get());
  // With no grip there is no drag to apply, and the evaluation still counts as a success.
  if (grip.isNull())
    return true;
  // The point moves by the grip's travel, not to the grip's place: a grip going from (2,3) to
  // (5,3) takes a point at (1,1) to (4,1).
  const OdGeVector3d d = grip->GetUpdatedPosition() - grip->GetCurrentPosition();
  if (!d.isZeroLength())
    SetUpdatedPosition(0, GetUpdatedPosition(0) + d);
  return true;
}

OdResult CVyCustBlockPointParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dwgInFields(filer, graph);
}

void CVyCustBlockPointParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
}

OdResult CVyCustBlockPointParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockPointParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}

OdResBufPtr CVyCustBlockPointParameter::GetValue(unsigned index) const
{
  if (index > 2)
    return OdResBufPtr();
  const OdGePoint3d p = GetUpdatedPosition(0);
  // A whole point travels as type 5009 and a single coordinate as 5001. For (4,1) index 1 gives 4
  // and index 2 gives 1.
  OdResBufPtr rb = OdResBuf::newRb(index == 0 ? 5009 : 5001);
  if (index == 0)
    rb->setPoint3d(p);
  else
    rb->setDouble(index == 1 ? p.x : p.y);
  return rb;
}

bool CVyCustBlockPointParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  // The base class gets the first chance; the code below runs when it did not take the value.
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (value.isNull() || index > 2)
    return false;
  const int type = value->restype();
  // A reference into the stored point, so the assignments below change the parameter directly.
  OdGePoint3d& updated = ParameterImpl()->m_points[0].updated;
  if (index == 0) {
    if (type != 5009)
      return false;
    updated = value->getPoint3d();
    return true;
  }
  // Plain reals of type 40 are accepted besides 5001. One coordinate is replaced and the others
  // stay: (4,1) with index 2 set to 7 becomes (4,7).
  if (type != 5001 && type != 40)
    return false;
  (index == 1 ? updated.x : updated.y) = value->getDouble();
  return true;
}
