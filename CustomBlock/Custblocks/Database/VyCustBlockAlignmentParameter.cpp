#include "VyCustBlockAlignmentParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockAlignmentParameter, CVyCustBlockParameter)

namespace
{
const double kHalfPi = 1.57079632679489661923;

class CVyCustBlockAlignmentParameterImpl : public CVyCustBlockParameterImpl
{
public:
  CVyCustBlockAlignmentParameterImpl() : CVyCustBlockParameterImpl(3) {}
  OdInt32 m_type = CVyCustBlockAlignmentParameter::kPerpendicular;
};

CVyCustBlockAlignmentParameterImpl& alignmentImpl(const CVyCustBlockElement* e)
{
  return static_cast<CVyCustBlockAlignmentParameterImpl&>(
    *const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(e)));
}
} // namespace

CVyCustBlockAlignmentParameter::CVyCustBlockAlignmentParameter()
  : CVyCustBlockParameter(new CVyCustBlockAlignmentParameterImpl)
{}

OdString CVyCustBlockAlignmentParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Alignment").toStdWString());
}

bool CVyCustBlockAlignmentParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  if (context && context->IsAfterBlockRedefine())
    ParameterImpl()->ResetPointPositions();
  return true;
}

bool CVyCustBlockAlignmentParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  CVyCustBlockAlignmentGripPtr grip = CVyCustBlockAlignmentGrip::cast(ParameterImpl()->GetNode(GetGrip(0)).get());
  if (grip.isNull())
    return true;
  OdGeVector3d d = GetCurrentPosition(1) - GetCurrentPosition(0);
  if (d.isZeroLength() || d.isCodirectionalTo(OdGeVector3d::kZAxis))
    d = OdGeVector3d::kXAxis;
  else
    d.normalize();
  if (GetAlignmentType() == kPerpendicular)
    d.rotateBy(kHalfPi, OdGeVector3d::kZAxis);
  grip->SetCurrentDirection(d);
  return true;
}

bool CVyCustBlockAlignmentParameter::Transform(const OdGeMatrix3d& matrix, bool)
{
  return CVyCustBlockParameter::Transform(matrix, false);
}

void CVyCustBlockAlignmentParameter::ComposeInstanceForLoad()
{
  CVyCustBlockParameter::ComposeInstanceForLoad();
  ParameterImpl()->ResetPointPositions();
}

bool CVyCustBlockAlignmentParameter::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  return CVyCustBlockParameter::LoadInstance(cursor, context);
}

OdResBufPtr CVyCustBlockAlignmentParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  return CVyCustBlockParameter::SaveInstance(context);
}

bool CVyCustBlockAlignmentParameter::NeedEvaluate() const { return false; }
bool CVyCustBlockAlignmentParameter::IsValid() const { return true; }

OdResult CVyCustBlockAlignmentParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  alignmentImpl(this).m_type = filer->rdInt32();
  return eOk;
}

void CVyCustBlockAlignmentParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
  filer->wrInt32(alignmentImpl(this).m_type);
}

unsigned CVyCustBlockAlignmentParameter::GetMaxPointCount() const { return 0; }

bool CVyCustBlockAlignmentParameter::IsGripVisible(unsigned, bool checkOwnVisibility) const
{
  return !checkOwnVisibility || IsVisible();
}

CVyCustBlockAlignmentParameter::AlignmentType CVyCustBlockAlignmentParameter::GetAlignmentType() const
{
  AssertReadEnabled();
  return static_cast<AlignmentType>(alignmentImpl(this).m_type);
}

void CVyCustBlockAlignmentParameter::SetAlignmentType(AlignmentType type)
{
  if (type == GetAlignmentType())
    return;
  AssertWriteEnabled();
  alignmentImpl(this).m_type = type;
}
