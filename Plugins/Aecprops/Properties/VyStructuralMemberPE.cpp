#include "Aecprops/Properties/VyStructuralMemberPE.h"

#include <cmath>

#include "AECDbMember.h"
#include "AECDbRoof.h"
#include "FacetModeler/FMContour2D.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyStructuralMemberPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// The member types by the SDK's numbers, as the list offers them.
const char* const kTypes[] = {"Beam", "Column", "Brace"};

const AECSDbMember* readable(OdRxObject* object)
{
  const AECSDbMember* member = AECSDbMember::cast(object).get();
  return member && member->isReadEnabled() ? member : nullptr;
}

AECSDbMember* writable(OdRxObject* object)
{
  AECSDbMember* member = AECSDbMember::cast(object).get();
  return member && member->isWriteEnabled() ? member : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// The chord of the path's first segment; false without one.
bool chord(const AECSDbMember* member, double& length)
{
  AECGeCompCurve2dPtr path = member->GetPath();
  if (path.isNull() || path->GetSegmentCount() == 0)
    return false;
  AECGeSegment2dPtr first = path->GetSegmentByIndex(0);
  if (first.isNull())
    return false;
  length = (first->GetEndPoint() - first->GetStartPoint()).length();
  return true;
}

int setOrigin(OdRxObject* object, const CVyVariant& value, int axis)
{
  AECSDbMember* member = writable(object);
  double v = 0;
  if (!member || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  AECECS ecs = member->GetECS();
  (axis == 0 ? ecs.origin.x : axis == 1 ? ecs.origin.y : ecs.origin.z) = v;
  return member->SetECS(ecs) == eOk ? kVyPropertyTaken : kVyPropertyRefused;
}
} // namespace

#define MEMBER_GET(Name, expr)                                                                      \
  CVyVariant CVyStructuralMemberPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                                 \
    const AECSDbMember* member = readable(object);                                                  \
    if (!member)                                                                                    \
      return CVyVariant();                                                                          \
    return expr;                                                                                    \
  }
MEMBER_GET(GetDescription, CVyVariant(CVyString(member->GetDescription())))
MEMBER_GET(GetMemberType, vyAecChoice({{kTypes[0], 0}, {kTypes[1], 1}, {kTypes[2], 2}}, member->GetType()))
MEMBER_GET(GetStartOffset, real(member->GetStartOffset()))
MEMBER_GET(GetEndOffset, real(member->GetEndOffset()))
MEMBER_GET(GetStartPointX, real(member->GetECS().origin.x))
MEMBER_GET(GetStartPointY, real(member->GetECS().origin.y))
MEMBER_GET(GetStartPointZ, real(member->GetECS().origin.z))

CVyVariant CVyStructuralMemberPE::GetLogicalLength(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECSDbMember* member = readable(object);
  double length = 0;
  return member && chord(member, length) ? real(length) : CVyVariant();
}

int CVyStructuralMemberPE::SetDescription(OdRxObject* object, const Description*, const CVyVariant& value,
                                          const CVyVariant&)
{
  AECSDbMember* member = writable(object);
  if (!member || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  member->SetDescription(value.GetString().toOdString());
  return kVyPropertyTaken;
}

// Only the offered types.
int CVyStructuralMemberPE::SetMemberType(OdRxObject* object, const Description*, const CVyVariant& value,
                                         const CVyVariant&)
{
  AECSDbMember* member = writable(object);
  int tag = 0;
  if (!member || !vyAecChosenTag(value, tag) || tag < 0 || tag > 2)
    return kVyPropertyRefused;
  return member->SetType(tag) == eOk ? kVyPropertyTaken : kVyPropertyRefused;
}

int CVyStructuralMemberPE::SetStartOffset(OdRxObject* object, const Description*, const CVyVariant& value,
                                          const CVyVariant&)
{
  AECSDbMember* member = writable(object);
  double v = 0;
  if (!member || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  member->SetStartOffset(v);
  return kVyPropertyTaken;
}

int CVyStructuralMemberPE::SetEndOffset(OdRxObject* object, const Description*, const CVyVariant& value,
                                        const CVyVariant&)
{
  AECSDbMember* member = writable(object);
  double v = 0;
  if (!member || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  member->SetEndOffset(v);
  return kVyPropertyTaken;
}

// The path becomes the one straight segment from (0, 0) to (length, 0).
int CVyStructuralMemberPE::SetLogicalLength(OdRxObject* object, const Description*, const CVyVariant& value,
                                            const CVyVariant&)
{
  AECSDbMember* member = writable(object);
  double v = 0;
  if (!member || !CVyAecEntityPE::PlainReal(value, v) || !(v > 0))
    return kVyPropertyRefused;
  FacetModeler::Contour2D contour;
  contour.appendVertex(OdGePoint2d(0, 0), 0.0, 0);
  contour.appendVertex(OdGePoint2d(v, 0), 0.0, 0);
  member->Init(contour);
  return kVyPropertyTaken;
}

int CVyStructuralMemberPE::SetStartPointX(OdRxObject* o, const Description*, const CVyVariant& v,
                                          const CVyVariant&)
{
  return setOrigin(o, v, 0);
}
int CVyStructuralMemberPE::SetStartPointY(OdRxObject* o, const Description*, const CVyVariant& v,
                                          const CVyVariant&)
{
  return setOrigin(o, v, 1);
}
int CVyStructuralMemberPE::SetStartPointZ(OdRxObject* o, const Description*, const CVyVariant& v,
                                          const CVyVariant&)
{
  return setOrigin(o, v, 2);
}

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
  using P = CVyStructuralMemberPE;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  const wchar_t* h = CVyPropertyType::kHeightGUID;
#define ICON(folder, file) \
  ":/" folder "/svg_icons/dark/" folder "/" file, ":/" folder "/svg_icons/light/" folder "/" file
  const CVyAecEntityPE::Row rows[] = {
    {"General", "Description", 3, L"", P::GetDescription, P::SetDescription, no, "",
     ":/General/svg_icons/light/General/description-20.svg"},
    {"General", "Member type", 0, L"", P::GetMemberType, P::SetMemberType, no,
     ICON("General", "memberType-20.svg")},
    {"Geometry", "Start offset", 2, h, P::GetStartOffset, P::SetStartOffset, no,
     ICON("Geometry", "startoffset-20.svg")},
    {"Geometry", "End offset", 2, h, P::GetEndOffset, P::SetEndOffset, no,
     ICON("Geometry", "endOffset-20.svg")},
    {"Geometry", "Logical length", 2, h, P::GetLogicalLength, P::SetLogicalLength, no,
     ICON("Geometry", "logicalLength-20.svg")},
    {"Location", "Start point X", 2, CVyPropertyType::kCoordinateXGUID, P::GetStartPointX, P::SetStartPointX,
     no, ICON("Location", "startPointX-20.svg")},
    {"Location", "Start point Y", 2, CVyPropertyType::kCoordinateYGUID, P::GetStartPointY, P::SetStartPointY,
     no, ICON("Location", "startPointY-20.svg")},
    {"Location", "Start point Z", 2, CVyPropertyType::kCoordinateZGUID, P::GetStartPointZ, P::SetStartPointZ,
     no, ICON("Location", "startPointZ-20.svg")},
  };
#undef ICON
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyStructuralMemberPE::GetClassName(OdRxObject* object)
{
  return ClassNameOr(object, "Structural Member");
}

void CVyStructuralMemberPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                             OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECSDbMember::desc(), s_Names,
                &buildNames);
}

void CVyStructuralMemberInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECSDbMember* member = readable(object);
  if (!member)
    return;
  auto label = [](const char* text) { return CVyAecEntityPE::Translate("info_items", text); };
  const int type = member->GetType();
  if (type >= 0 && type <= 2)
    context.PrintString(label("Member type"), CVyAecEntityPE::Translate("info_values", kTypes[type]));
  context.PrintDist(label("Start offset"), member->GetStartOffset());
  context.PrintDist(label("End offset"), member->GetEndOffset());
  double length = 0;
  if (chord(member, length))
    context.PrintDist(label("Logical length"), length);
  context.PrintPoint(label("Start point"), member->GetECS().origin);
}
