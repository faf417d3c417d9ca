#include "VyCustBlockParameterUtilsKinds.h"

#include "VyCustBlockAction.h"
#include "VyCustBlockAlignmentParameter.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockBasePointParameter.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockInput.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockEntity.h"
#include "VyGiCustBlock.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "Ge/GeVector3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace
{
using Keyword = std::pair<CVyString, CVyString>;

OdArray<OdRxClass*> classes(std::initializer_list<OdRxClass*> list)
{
  OdArray<OdRxClass*> result;
  for (OdRxClass* cls : list)
    result.append(cls);
  return result;
}

CVyString tr(const char* context, const char* text) { return CVyString(QCoreApplication::translate(context, text)); }

// The prompts of one kind by point index; an index beyond them asks the label location.
CVyString prompt(const CVyCustBlockParameterUtilsPE* utils, const char* context,
                 std::initializer_list<const char*> texts, unsigned index)
{
  if (index < texts.size())
    return tr(context, texts.begin()[index]);
  return utils->GetPromptForLabel();
}

Keyword keyword(const char* context, std::initializer_list<std::pair<const char*, const char*>> pairs, unsigned index)
{
  if (index >= pairs.size())
    return {};
  const auto& pair = pairs.begin()[index];
  return {CVyString(pair.first), tr(context, pair.second)};
}

CVyString icon(std::initializer_list<std::pair<unsigned, const char*>> icons, unsigned index)
{
  for (const auto& entry : icons)
    if (entry.first == index)
      return CVyString(QString::fromLatin1(":/images/svg_icons/%1/custom_block/") + QString::fromLatin1(entry.second));
  return CVyString();
}

const char* const kStartSecond[][2] = {{"_sTart", "sTart point"}, {"_Second", "Second point"}};

// 48 pixels of the active view in drawing units; 0 without one.
double pixels48() { return 48.0 * VyGiCustBlock::GetPixelSize(nullptr); }

double planeLength(const OdGeVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

#define VY_KIND_BASICS(Name, Parent, Entity, Element, Grip, Type, Dimension, Label, Count)         \
  ODRX_DEFINE_MEMBERS(Name, Parent)                                                                \
  OdRxClass* Name::GetEntityClass() const { return Entity::desc(); }                               \
  OdRxClass* Name::GetElementClass() const { return Element::desc(); }                             \
  OdRxClass* Name::GetGripEntityClass() const { return Grip; }                                     \
  int Name::GetType() const { return Type; }                                                       \
  int Name::GetDimensionType() const { return Dimension; }                                         \
  CVyString Name::GetElementName() const { return tr(#Name, Label); }                              \
  unsigned Name::GetRequiredDefinitionPointCount() const { return Count; }

VY_KIND_BASICS(CVyCustBlockPointParameterUtilsPE, CVyCustBlockParameterUtilsPE, CVyDbCustBlockPointParameterEntity,
               CVyCustBlockPointParameter, CVyDbCustBlockBaseGripEntity::desc(), 2, 1024, "Point", 1)
VY_KIND_BASICS(CVyCustBlockLinearParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE,
               CVyDbCustBlockLinearParameterEntity, CVyCustBlockLinearParameter,
               CVyDbCustBlockLinearGripEntity::desc(), 3, 8, "Linear", 2)
VY_KIND_BASICS(CVyCustBlockRotationParameterUtilsPE, CVyCustBlockParameterUtilsPE,
               CVyDbCustBlockRotationParameterEntity, CVyCustBlockRotationParameter,
               CVyDbCustBlockRotationGripEntity::desc(), 6, 16, "Rotation", 3)
VY_KIND_BASICS(CVyCustBlockPolarParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE,
               CVyDbCustBlockPolarParameterEntity, CVyCustBlockPolarParameter, CVyDbCustBlockPolarGripEntity::desc(),
               4, 8, "Polar", 2)
VY_KIND_BASICS(CVyCustBlockXYParameterUtilsPE, CVyCustBlockParameterUtilsPE, CVyDbCustBlockXYParameterEntity,
               CVyCustBlockXYParameter, CVyDbCustBlockXYGripEntity::desc(), 5, 1, "XY", 2)
VY_KIND_BASICS(CVyCustBlockFlipParameterUtilsPE, CVyCustBlockParameterUtilsPE, CVyDbCustBlockFlipParameterEntity,
               CVyCustBlockFlipParameter, CVyDbCustBlockFlipGripEntity::desc(), 7, 0, "Mirror", 2)
VY_KIND_BASICS(CVyCustBlockVisibilityParameterUtilsPE, CVyCustBlockParameterUtilsPE,
               CVyDbCustBlockVisibilityParameterEntity, CVyCustBlockVisibilityParameter,
               CVyDbCustBlockVisibilityGripEntity::desc(), 7, 0, "Visibility", 0)
VY_KIND_BASICS(CVyCustBlockLookupParameterUtilsPE, CVyCustBlockParameterUtilsPE,
               CVyDbCustBlockLookupParameterEntity, CVyCustBlockLookupParameter,
               CVyDbCustBlockLookupGripEntity::desc(), 7, 0, "Table", 0)
VY_KIND_BASICS(CVyCustBlockBasePointParameterUtilsPE, CVyCustBlockParameterUtilsPE,
               CVyDbCustBlockBasePointParameterEntity, CVyCustBlockBasePointParameter, nullptr, 1, 0, "Base Point", 0)
VY_KIND_BASICS(CVyCustBlockAlignmentParameterUtilsPE, CVyCustBlockParameterUtilsPE,
               CVyDbCustBlockAlignmentParameterEntity, CVyCustBlockAlignmentParameter,
               CVyDbCustBlockAlignmentGripEntity::desc(), 0, 0, "Alignment", 1)
#undef VY_KIND_BASICS

// ---- Activities each kind takes ----

OdArray<OdRxClass*> CVyCustBlockPointParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockLinearParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc(), CVyCustBlockScaleAction::desc(),
                  CVyCustBlockArrayAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockRotationParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockRotateAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockPolarParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockArrayAction::desc(), CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc(),
                  CVyCustBlockScaleAction::desc(), CVyCustBlockPolarStretchAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockXYParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc(), CVyCustBlockScaleAction::desc(),
                  CVyCustBlockArrayAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockFlipParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockFlipAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockVisibilityParameterUtilsPE::GetRequiredActionTypes() const { return {}; }
OdArray<OdRxClass*> CVyCustBlockLookupParameterUtilsPE::GetRequiredActionTypes() const
{
  return classes({CVyCustBlockLookupAction::desc()});
}
OdArray<OdRxClass*> CVyCustBlockBasePointParameterUtilsPE::GetRequiredActionTypes() const { return {}; }
OdArray<OdRxClass*> CVyCustBlockAlignmentParameterUtilsPE::GetRequiredActionTypes() const { return {}; }

// ---- Prompts ----

CVyString CVyCustBlockPointParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockPointParameterUtilsPE", {"Specify element location"}, i);
}
CVyString CVyCustBlockLinearParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockLinearParameterUtilsPE", {"Specify start point", "Specify end point"}, i);
}
CVyString CVyCustBlockPolarParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockPolarParameterUtilsPE", {"Specify start point", "Specify end point"}, i);
}
CVyString CVyCustBlockRotationParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  const char* context = "CVyCustBlockRotationParameterUtilsPE";
  if (i == 1)
    return tr(context, m_pFixedRadius ? "Specify base rotation angle" : "Specify radius of element");
  return prompt(this, context, {"Specify base point", "", "Specify default rotation angle"}, i);
}
CVyString CVyCustBlockXYParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockXYParameterUtilsPE", {"Specify base point", "Specify end point"}, i);
}
CVyString CVyCustBlockFlipParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockFlipParameterUtilsPE",
                {"Specify base point of mirror axis", "Specify endpoint of mirror axis"}, i);
}
CVyString CVyCustBlockAlignmentParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockAlignmentParameterUtilsPE",
                {"Specify base point of alignment", "Specify alignment direction"}, i);
}
CVyString CVyCustBlockVisibilityParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockVisibilityParameterUtilsPE", {"Specify element position"}, i);
}
CVyString CVyCustBlockLookupParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockLookupParameterUtilsPE", {"Specify element position"}, i);
}
CVyString CVyCustBlockBasePointParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  return prompt(this, "CVyCustBlockBasePointParameterUtilsPE", {"Specify element position"}, i);
}

// ---- Point keywords ----

Keyword CVyCustBlockPointParameterUtilsPE::GetKeywordForPoint(unsigned i) const
{
  return keyword("CVyCustBlockPointParameterUtilsPE", {{"_Base", "Base point"}}, i);
}
Keyword CVyCustBlockLinearParameterUtilsPE::GetKeywordForPoint(unsigned i) const
{
  return keyword("CVyCustBlockLinearParameterUtilsPE",
                 {{kStartSecond[0][0], kStartSecond[0][1]}, {kStartSecond[1][0], kStartSecond[1][1]}}, i);
}
Keyword CVyCustBlockPolarParameterUtilsPE::GetKeywordForPoint(unsigned i) const
{
  return keyword("CVyCustBlockPolarParameterUtilsPE",
                 {{kStartSecond[0][0], kStartSecond[0][1]}, {kStartSecond[1][0], kStartSecond[1][1]}}, i);
}
Keyword CVyCustBlockXYParameterUtilsPE::GetKeywordForPoint(unsigned i) const
{
  return keyword("CVyCustBlockXYParameterUtilsPE",
                 {{kStartSecond[0][0], kStartSecond[0][1]},
                  {kStartSecond[1][0], kStartSecond[1][1]},
                  {"_Xcorner", "X corner"},
                  {"_Ycorner", "Y corner"}},
                 i);
}
#define VY_NO_KEYWORDS(Name) \
  Keyword Name::GetKeywordForPoint(unsigned) const { return {}; }
VY_NO_KEYWORDS(CVyCustBlockRotationParameterUtilsPE)
VY_NO_KEYWORDS(CVyCustBlockFlipParameterUtilsPE)
VY_NO_KEYWORDS(CVyCustBlockVisibilityParameterUtilsPE)
VY_NO_KEYWORDS(CVyCustBlockLookupParameterUtilsPE)
VY_NO_KEYWORDS(CVyCustBlockBasePointParameterUtilsPE)
VY_NO_KEYWORDS(CVyCustBlockAlignmentParameterUtilsPE)
#undef VY_NO_KEYWORDS

// ---- Icons of the value properties ----

CVyString CVyCustBlockPointParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{1, "instance_properties/point_position_x.svg"}, {2, "instance_properties/point_position_y.svg"}}, i);
}
CVyString CVyCustBlockLinearParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/linear_distance.svg"}}, i);
}
CVyString CVyCustBlockRotationParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/rotation_angle.svg"}}, i);
}
CVyString CVyCustBlockPolarParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/polar_distance.svg"}, {1, "instance_properties/polar_angle.svg"}}, i);
}
CVyString CVyCustBlockXYParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/xy_distance_x.svg"}, {1, "instance_properties/xy_distance_y.svg"}}, i);
}
CVyString CVyCustBlockFlipParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/mirror.svg"}}, i);
}
CVyString CVyCustBlockVisibilityParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "parameters/visibility-20.svg"}}, i);
}
CVyString CVyCustBlockLookupParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "parameters/lookup-20.svg"}}, i);
}
CVyString CVyCustBlockBasePointParameterUtilsPE::GetValueInfoIconNameInternal(unsigned) const { return CVyString(); }
CVyString CVyCustBlockAlignmentParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return icon({{0, "instance_properties/alignment.svg"}}, i);
}

// ---- Rotation ----

bool CVyCustBlockRotationParameterUtilsPE::IsDistanceRequired(unsigned i) const { return i == 1 && !m_pFixedRadius; }
bool CVyCustBlockRotationParameterUtilsPE::IsAngleRequired(unsigned i) const
{
  return i == 2 || (i == 1 && m_pFixedRadius);
}
int CVyCustBlockRotationParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const
{
  return i == 1 || i == 2 ? 0 : -1;
}
bool CVyCustBlockRotationParameterUtilsPE::ShowBaseLineForParameterPoint(unsigned i) const
{
  return GetBasePointForParameterPoint(i) != -1;
}

bool CVyCustBlockRotationParameterUtilsPE::ConvertDistanceToPoint(unsigned i, const OdArray<OdGePoint3d>& points,
                                                                  double d, OdGePoint3d& point) const
{
  if (i != 1 || m_pFixedRadius || points.isEmpty() || !(std::fabs(d) > 1e-10) || !std::isfinite(d))
    return false;
  point = points[0] + OdGeVector3d::kXAxis * d;
  return true;
}

bool CVyCustBlockRotationParameterUtilsPE::ConvertAngleToPoint(unsigned i, const OdArray<OdGePoint3d>& points,
                                                               double a, OdGePoint3d& point) const
{
  if (!std::isfinite(a))
    return false;
  if (i == 2) {
    if (points.size() < 2)
      return false;
    const OdGeVector3d v = points[1] - points[0];
    if (v.isZeroLength())
      return false;
    point = points[0] + OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(a, OdGeVector3d::kZAxis) * v.length();
    return true;
  }
  if (i == 1 && m_pFixedRadius) {
    if (points.isEmpty())
      return false;
    const OdGeVector3d v = OdGeVector3d::kXAxis * *m_pFixedRadius;
    if (v.isZeroLength())
      return false;
    point = points[0] + OdGeVector3d(v).rotateBy(a, OdGeVector3d::kZAxis);
    return true;
  }
  return false;
}

namespace
{
// The fixed radius of a base-angle question, given back on every way out.
class FixedRadiusScope
{
public:
  FixedRadiusScope(const double*& slot, const double* value) : m_slot(slot), m_saved(slot) { m_slot = value; }
  ~FixedRadiusScope() { m_slot = m_saved; }
  FixedRadiusScope(const FixedRadiusScope&) = delete;
  FixedRadiusScope& operator=(const FixedRadiusScope&) = delete;

private:
  const double*& m_slot;
  const double* m_saved;
};
} // namespace

int CVyCustBlockRotationParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,
                                                                OdArray<OdGePoint3d>& points) const
{
  if (!document)
    return CVyCustBlockInput::kError;
  CVyCustBlockInput input(document);
  if (!input.IsValid())
    return CVyCustBlockInput::kError;
  if (points.size() != 2) {
    input.Initget(0);
    return AskParameterPoint(input, tracker, points);
  }
  CVyKeywordArray keywords;
  keywords.push_back(CVyString(L"_Base"), tr("CVyCustBlockRotationParameterUtilsPE", "Base angle"));
  input.Initget(0, keywords);
  int result = AskParameterPoint(input, tracker, points);
  if (result != CVyCustBlockInput::kKeyword)
    return result;
  const double radius = planeLength(points[1] - points[0]);
  FixedRadiusScope fixed(m_pFixedRadius, &radius);
  points.removeLast();
  result = AskParameterPoint(input, tracker, points);
  if (result != CVyCustBlockInput::kNormal)
    return result;
  input.Initget(0);
  return AskParameterPoint(input, tracker, points);
}

bool CVyCustBlockRotationParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>& points,
                                                           OdGePoint3d& point) const
{
  if (points.size() != 3)
    return false;
  const double r = (points[1] - points[0]).length();
  point = points[0] + OdGeVector3d::kXAxis * (r + pixels48());
  return true;
}

CVyDbCustBlockParameterEntityPtr CVyCustBlockRotationParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& given) const
{
  OdArray<OdGePoint3d> points = given;
  if (points.size() == 2) {
    OdGeVector3d v = points[1] - points[0];
    if (m_pFixedRadius) {
      if (!v.isZeroLength())
        v.normalize();
      points[1] = points[0] + v * *m_pFixedRadius;
    } else {
      points[1] = points[0] + OdGeVector3d::kXAxis * planeLength(v);
    }
    return CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  }
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (rotation && db && db->getANGDIR()) {
    rotation->SetAngleDirection(true);
    if (rotation->GetLabelCount() > 0)
      rotation->SetLabelPosition(0, rotation->GetLabelPosition(0));
  }
  return entity;
}

double CVyCustBlockRotationParameterUtilsPE::GetLabelOffset(const CVyDbCustBlockEntity* entity, unsigned i) const
{
  const CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity).get();
  if (i != 0 || !rotation || rotation->GetDefinitionPoints().size() < 2 || rotation->GetLabelCount() < 1)
    return 0.0;
  const OdArray<OdGePoint3d>& p = rotation->GetDefinitionPoints();
  return std::fabs((rotation->GetLabelPosition(0) - p[0]).length() - (p[1] - p[0]).length());
}

bool CVyCustBlockRotationParameterUtilsPE::SetLabelOffset(CVyDbCustBlockEntity* entity, unsigned, double offset) const
{
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity).get();
  if (!rotation || rotation->GetDefinitionPoints().size() < 2 || rotation->GetLabelCount() < 1)
    return false;
  const OdArray<OdGePoint3d> p = rotation->GetDefinitionPoints();
  const double r = (p[1] - p[0]).length();
  OdGeVector3d u = rotation->GetLabelPosition(0) - p[0];
  if (!u.isZeroLength())
    u.normalize();
  rotation->SetLabelPosition(0, p[0] + u * (r + offset));
  return true;
}

namespace
{
// The single grip entity of a kind in grip slot `slot`: one of the right class survives; any
// other is erased and, when count asks for one, a new one is made by `make` and stored.
template <class Made>
bool singleGrip(CVyDbCustBlockParameterEntity* entity, const OdDbObjectId& ownerId, unsigned count, unsigned slot,
                OdRxClass* gripClass, OdDbObjectIdArray& ids, Made&& make)
{
  if (!entity || !gripClass)
    return false;
  OdDbBlockTableRecordPtr owner;
  try {
    owner = OdDbBlockTableRecord::cast(ownerId.openObject(OdDb::kForWrite).get());
  } catch (const OdError&) {
    return false;
  }
  if (owner.isNull() || slot >= entity->GetGripCount())
    return false;
  OdDbObjectId kept;
  try {
    OdDbObjectPtr old = entity->GetGripEntityId(slot).openObject(OdDb::kForRead);
    if (!old.isNull()) {
      if (count != 0 && old->isKindOf(gripClass)) {
        kept = old->objectId();
      } else {
        old->upgradeOpen();
        old->erase();
      }
    }
  } catch (const OdError&) {
    // A slot whose entity does not open holds nothing to keep.
  }
  if (count != 0 && kept.isNull()) {
    CVyDbCustBlockGripEntityPtr grip = CVyDbCustBlockGripEntity::cast(gripClass->create().get());
    if (grip.isNull())
      throw OdError(eNotThatKindOfClass);
    grip->SetConnectedParameterEntity(entity->objectId());
    make(grip.get());
    grip->setDatabaseDefaults(owner->database());
    kept = owner->appendOdDbEntity(grip.get());
    entity->SetGripEntityId(slot, kept);
  }
  if (!kept.isNull())
    ids.append(kept);
  return true;
}

// The direction a mirror's or alignment's grip points: along p1 - p0, the X axis when that has
// no length or points along +Z.
OdGeVector3d axisOf(const OdArray<OdGePoint3d>& p)
{
  if (p.size() < 2)
    throw OdError_InvalidIndex();
  OdGeVector3d v = p[1] - p[0];
  if (v.isZeroLength() || v.isCodirectionalTo(OdGeVector3d::kZAxis))
    return OdGeVector3d::kXAxis;
  return v.normalize();
}

bool s_bPerpendicularAlignment = true;
} // namespace

bool CVyCustBlockRotationParameterUtilsPE::CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId,
                                                               unsigned count, OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity).get();
  return singleGrip(rotation, ownerId, count, 2, CVyDbCustBlockRotationGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = rotation->GetDefinitionPoints();
                      if (p.size() < 3)
                        throw OdError_InvalidIndex();
                      grip->SetPosition(p[2]);
                    });
}

bool CVyCustBlockRotationParameterUtilsPE::UpdateElementFromEntity(const CVyDbCustBlockEntity* entity,
                                                                   CVyCustBlockElement* element)
{
  if (!CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  CVyCustBlockRotationParameter* parameter = CVyCustBlockRotationParameter::cast(element).get();
  const CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity).get();
  if (parameter && rotation && parameter->GetDefinedAngleDirection() != rotation->GetAngleDirection())
    parameter->SetDefinedAngleDirection(rotation->GetAngleDirection());
  return true;
}

bool CVyCustBlockRotationParameterUtilsPE::UpdateEntityFromElement(const CVyCustBlockElement* element,
                                                                   CVyDbCustBlockEntity* entity)
{
  if (!CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  const CVyCustBlockRotationParameter* parameter = CVyCustBlockRotationParameter::cast(element).get();
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity).get();
  if (parameter && rotation) {
    rotation->SetAngleDirection(parameter->GetDefinedAngleDirection());
    if (rotation->GetLabelCount() > 0)
      rotation->SetLabelPosition(0, rotation->GetLabelPosition(0));
  }
  return true;
}

// ---- XY ----

int CVyCustBlockXYParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const { return i == 1 ? 0 : -1; }

bool CVyCustBlockXYParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const
{
  if (points.size() != 2)
    return false;
  point = points[1] + OdGeVector3d::kXAxis * pixels48();
  return true;
}

CVyDbCustBlockParameterEntityPtr CVyCustBlockXYParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& points) const
{
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  if (entity.isNull())
    return entity;
  const unsigned n = entity->GetLabelCount();
  const unsigned k = points.size();
  const OdArray<OdGePoint3d> p = entity->GetDefinitionPoints();
  if (p.size() < 2)
    return entity;
  if (n >= 1 && k <= 2)
    entity->SetLabelPosition(n >= 2 ? 1 : 0, p[1]);
  if (n >= 2 && k <= 3) {
    const OdGePoint3d l1 = entity->GetLabelPosition(1);
    const double w = p[1].x - p[0].x;
    const double h = p[1].y - p[0].y;
    const double d = l1.x - p[1].x;
    const double a = w >= -1e-10 ? d : -d;
    const double b = h >= -1e-10 ? -a : a;
    entity->SetLabelPosition(0, OdGePoint3d(p[0].x, p[0].y + b, p[0].z));
  }
  return entity;
}

double CVyCustBlockXYParameterUtilsPE::GetLabelOffset(const CVyDbCustBlockEntity* entity, unsigned i) const
{
  const CVyDbCustBlockXYParameterEntity* xy = CVyDbCustBlockXYParameterEntity::cast(entity).get();
  if (!xy || i > 1 || i >= xy->GetLabelCount())
    return 0.0;
  const OdArray<OdGePoint3d>& p = xy->GetDefinitionPoints();
  if (p.size() <= i)
    throw OdError_InvalidIndex();
  const OdGeVector3d axis = i == 0 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  return std::fabs((xy->GetLabelPosition(i) - p[i]).dotProduct(axis));
}

bool CVyCustBlockXYParameterUtilsPE::SetLabelOffset(CVyDbCustBlockEntity* entity, unsigned i, double offset) const
{
  CVyDbCustBlockXYParameterEntity* xy = CVyDbCustBlockXYParameterEntity::cast(entity).get();
  if (!xy || i > 1 || i >= xy->GetLabelCount())
    return false;
  const OdArray<OdGePoint3d> p = xy->GetDefinitionPoints();
  if (p.size() <= i)
    throw OdError_InvalidIndex();
  OdGeVector3d axis = i == 0 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  if ((xy->GetLabelPosition(i) - p[i]).dotProduct(axis) < 0)
    axis = -axis;
  xy->SetLabelPosition(i, p[i] + axis * offset);
  return true;
}

// ---- Mirror ----

int CVyCustBlockFlipParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const { return i == 1 ? 0 : -1; }

bool CVyCustBlockFlipParameterUtilsPE::CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId,
                                                           unsigned count, OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockFlipParameterEntity* flip = CVyDbCustBlockFlipParameterEntity::cast(entity).get();
  return singleGrip(flip, ownerId, count, 0, CVyDbCustBlockFlipGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = flip->GetDefinitionPoints();
                      const OdGeVector3d v = axisOf(p);
                      grip->SetPosition(p[0]);
                      grip->SetDirection(OdGeVector3d(v).rotateBy(M_PI / 2, OdGeVector3d::kZAxis));
                    });
}

// ---- Alignment ----

bool CVyCustBlockAlignmentParameterUtilsPE::IsPerpendicularChosen() { return s_bPerpendicularAlignment; }

int CVyCustBlockAlignmentParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const
{
  return i == 1 ? 0 : -1;
}

bool CVyCustBlockAlignmentParameterUtilsPE::CreateChildEntities(CVyDbCustBlockEntity* entity,
                                                                const OdDbObjectId& ownerId, unsigned count,
                                                                OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity).get();
  return singleGrip(alignment, ownerId, count, 0, CVyDbCustBlockAlignmentGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = alignment->GetDefinitionPoints();
                      OdGeVector3d v = axisOf(p);
                      grip->SetPosition(p[0]);
                      if (alignment->IsPerpendicular())
                        v.rotateBy(M_PI / 2, OdGeVector3d::kZAxis);
                      grip->SetDirection(v);
                    });
}

int CVyCustBlockAlignmentParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,
                                                                 OdArray<OdGePoint3d>& points) const
{
  if (!document)
    return CVyCustBlockInput::kError;
  CVyCustBlockInput input(document);
  if (!input.IsValid())
    return CVyCustBlockInput::kError;
  s_bPerpendicularAlignment = true;
  if (points.size() != 1) {
    input.Initget(0);
    return AskParameterPoint(input, tracker, points);
  }
  const char* context = "CVyCustBlockAlignmentParameterUtilsPE";
  CVyKeywordArray type;
  type.push_back(CVyString(L"_Type"), tr(context, "Type"));
  input.Initget(0, type);
  int result = AskParameterPoint(input, tracker, points);
  if (result != CVyCustBlockInput::kKeyword)
    return result;
  CVyKeywordArray kinds;
  kinds.push_back(CVyString(L"_Perpendicular"), tr(context, "Perpendicular"));
  kinds.push_back(CVyString(L"_Tangent"), tr(context, "Tangent"));
  input.Initget(0, kinds);
  const CVyString shown = kinds.local(0);
  CVyString answer;
  result = input.GetKeyword(input.GetPromptKeyword(tr(context, "Specify alignment type"), &shown), kinds.global(0),
                            answer);
  if (result != CVyCustBlockInput::kNormal && result != CVyCustBlockInput::kKeyword)
    return result;
  if (result == CVyCustBlockInput::kKeyword)
    answer = input.GetUserInput();
  s_bPerpendicularAlignment = !answer.equalNoCase(CVyString(L"_Tangent"));
  input.Initget(0);
  return AskParameterPoint(input, tracker, points);
}

CVyDbCustBlockParameterEntityPtr CVyCustBlockAlignmentParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& points) const
{
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  if (CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity).get())
    alignment->SetPerpendicular(s_bPerpendicularAlignment);
  return entity;
}

bool CVyCustBlockAlignmentParameterUtilsPE::UpdateElementFromEntity(const CVyDbCustBlockEntity* entity,
                                                                    CVyCustBlockElement* element)
{
  if (!CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  const CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity).get();
  CVyCustBlockAlignmentParameter* parameter = CVyCustBlockAlignmentParameter::cast(element).get();
  if (!alignment || !parameter)
    return false;
  const auto type = static_cast<CVyCustBlockAlignmentParameter::AlignmentType>(alignment->IsPerpendicular() ? 1 : 0);
  if (parameter->GetAlignmentType() != type)
    parameter->SetAlignmentType(type);
  return true;
}

bool CVyCustBlockAlignmentParameterUtilsPE::UpdateEntityFromElement(const CVyCustBlockElement* element,
                                                                    CVyDbCustBlockEntity* entity)
{
  if (!CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity).get();
  const CVyCustBlockAlignmentParameter* parameter = CVyCustBlockAlignmentParameter::cast(element).get();
  if (!alignment || !parameter)
    return false;
  alignment->SetPerpendicular(static_cast<int>(parameter->GetAlignmentType()) == 1);
  return true;
}
