/*
 * Holds the behaviour in which the parameter kinds differ: asking for points, creating the entity,
 * placing labels and grips, and copying values between entity and element. During input,
 * SpecifyParameterPoint sets the keywords and calls the family version, which turns to the kind
 * for prompts and for making points from distances or angles. CreateParameterEntity builds the
 * entity from the points gathered, and CreateChildEntities its grip. The update methods run the
 * family version first and then carry over the kind's own value. Rotation's m_pFixedRadius and the
 * static alignment flag carry an answer from one step to a later one.
 */
#include "VyCustBlockParameterUtils.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "Ge/GeVector3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyuserio.h"

#include <QCoreApplication>

#include <cmath>

namespace
{
CVyString tr(const char* context, const char* text) { return CVyString(QCoreApplication::translate(context, text)); }

// 48 pixels of the active view in drawing units; 0 without one.
double pixels48() { return 48.0 * VyGiCustBlock::GetPixelSize(nullptr); }

// Z is left out, so (3, 4, 12) measures 5.
double planeLength(const OdGeVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

const char* const kRotation = "CVyCustBlockRotationParameterUtilsPE";
} // namespace

// ---- Point, Linear, Visibility, Base point ----

bool CVyCustBlockPointParameterUtilsPE::IsChainUseful() const { return true; }

bool CVyCustBlockLinearParameterUtilsPE::IsBaseUseful() const { return true; }

CVyKeywordArray CVyCustBlockLinearParameterUtilsPE::GetKeywordsForBase() const
{
  const char* context = "CVyCustBlockLinearParameterUtilsPE";
  CVyKeywordArray keywords;
  // The order is a contract with SetBase, where index 0 means the start point and any other index
  // the midpoint.
  keywords.push_back(CVyString(L"_Startpoint"), tr(context, "Startpoint"));
  keywords.push_back(CVyString(L"_Midpoint"), tr(context, "Midpoint"));
  return keywords;
}

void CVyCustBlockLinearParameterUtilsPE::SetBase(const EntityPtr& entity, unsigned index) const
{
  if (CVyDbCustBlockLinearParameterEntity* linear = CVyDbCustBlockLinearParameterEntity::cast(entity.get()).get())
    linear->SetIsBasePointStart(index == 0);
}

bool CVyCustBlockLinearParameterUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                                  const ElementPtr& element) const
{
  if (!CVyCustBlock2PointParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  const CVyDbCustBlockLinearParameterEntity* linear = CVyDbCustBlockLinearParameterEntity::cast(entity.get()).get();
  CVyCustBlockLinearParameter* parameter = CVyCustBlockLinearParameter::cast(element.get()).get();
  // The family's values have been copied by now, so false does not mean that the element is
  // unchanged.
  if (!linear || !parameter)
    return false;
  // The start is stored as 0 and the midpoint as 1, and UpdateEntityFromElement reads it back by
  // the same rule. An equal value is not set again, so an element already in step is not modified
  // here.
  const auto position = static_cast<CVyCustBlockLinearParameter::BasePointPosition>(linear->IsBasePointStart() ? 0 : 1);
  if (parameter->GetBasePosition() != position)
    parameter->SetBasePosition(position);
  return true;
}

bool CVyCustBlockLinearParameterUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                                  const EntityPtr& entity) const
{
  if (!CVyCustBlock2PointParameterUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  CVyDbCustBlockLinearParameterEntity* linear = CVyDbCustBlockLinearParameterEntity::cast(entity.get()).get();
  const CVyCustBlockLinearParameter* parameter = CVyCustBlockLinearParameter::cast(element.get()).get();
  if (!linear || !parameter)
    return false;
  linear->SetIsBasePointStart(static_cast<int>(parameter->GetBasePosition()) == 0);
  return true;
}

CVyString CVyCustBlockVisibilityParameterUtilsPE::GetDoubleClickCommand(const EntityPtr&) const
{
  return CVyString(L"_CBVISIBILITY");
}

bool CVyCustBlockVisibilityParameterUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                                      const ElementPtr& element) const
{
  if (!CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  CVyCustBlockVisibilityParameter* visibility = CVyCustBlockVisibilityParameter::cast(element.get()).get();
  if (!visibility)
    return false;
  // A visibility element made in the block editor starts with the one state it shows.
  if (visibility->GetStateCount() == 0 && !visibility->GetBlockGraphId().isNull()) {
    // The state has to exist before index 0 can be made the current one. The graph test holds this
    // back until the element belongs to a graph, and a later update finds a state present and adds
    // nothing.
    visibility->AddState(visibility->GenerateStateName(), OdDbObjectIdArray(), CVyIntArray());
    visibility->SetBlockEditorState(0);
  }
  return true;
}

bool CVyCustBlockBasePointParameterUtilsPE::IsNameUseful() const { return false; }

// ---- Rotation ----

ODRX_DEFINE_MEMBERS(CVyCustBlockRotationParameterUtilsPE, CVyCustBlockParameterUtilsPE)
OdRxClass* CVyCustBlockRotationParameterUtilsPE::GetEntityClass() const
{
  return CVyDbCustBlockRotationParameterEntity::desc();
}
OdRxClass* CVyCustBlockRotationParameterUtilsPE::GetElementClass() const { return CVyCustBlockRotationParameter::desc(); }
CVyString CVyCustBlockRotationParameterUtilsPE::GetElementName() const { return tr(kRotation, "Rotation"); }
OdRxClass* CVyCustBlockRotationParameterUtilsPE::GetGripEntityClass() const
{
  return CVyDbCustBlockRotationGripEntity::desc();
}
// The base point, the radius point and the default-angle point; a fourth point is the label.
OdUInt32 CVyCustBlockRotationParameterUtilsPE::GetRequiredDefinitionPointCount() const { return 3; }
OdArray<OdRxClass*> CVyCustBlockRotationParameterUtilsPE::GetRequiredActionTypes() const
{
  OdArray<OdRxClass*> types;
  types.append(CVyCustBlockRotateAction::desc());
  return types;
}
CVyString CVyCustBlockRotationParameterUtilsPE::GetPromptForPoint(unsigned i) const
{
  switch (i) {
  case 0:
    return tr(kRotation, "Specify base point");
  case 1:
    // m_pFixedRadius is set while the base angle is being asked. The second point then comes from
    // an angle instead of a distance, and the prompt follows suit.
    return tr(kRotation, m_pFixedRadius ? "Specify base rotation angle" : "Specify radius of element");
  case 2:
    return tr(kRotation, "Specify default rotation angle");
  default:
    return GetPromptForLabel();
  }
}
CVyCustBlockRotationParameterUtilsPE::KeywordPair CVyCustBlockRotationParameterUtilsPE::GetKeywordForPoint(unsigned) const
{
  // The _Base keyword is offered by SpecifyParameterPoint itself and is not tied to a point here.
  return {};
}
int CVyCustBlockRotationParameterUtilsPE::GetType() const { return 6; }
int CVyCustBlockRotationParameterUtilsPE::GetDimensionType() const { return 16; }
CVyString CVyCustBlockRotationParameterUtilsPE::GetValueInfoIconNameInternal(unsigned i) const
{
  return i == 0 ? CVyString(L":/images/svg_icons/%1/custom_block/instance_properties/rotation_angle.svg") : CVyString();
}

// At index 1 exactly one of the two questions applies: a distance without m_pFixedRadius, an angle
// with it. Index 2 is an angle in both cases.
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
  // The test is written as !(x > limit) so that NaN, for which the comparison is false, is refused
  // as well; isfinite then catches infinity.
  if (i != 1 || m_pFixedRadius || points.isEmpty() || !(std::fabs(d) > 1e-10) || !std::isfinite(d))
    return false;
  // The radius point lies on the X axis, so the base angle starts at 0: base point (2, 3) and
  // distance 5 give (7, 3).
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
    // The angle counts from the X axis, not from the base angle, and the length is the radius: (0,
    // 0), (5, 0) and 90 degrees give (0, 5). rotateBy changes its own vector, hence the copy of
    // the constant.
    point = points[0] + OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(a, OdGeVector3d::kZAxis) * v.length();
    return true;
  }
  if (i == 1 && m_pFixedRadius) {
    if (points.isEmpty())
      return false;
    const OdGeVector3d v = OdGeVector3d::kXAxis * *m_pFixedRadius;
    // With a zero radius every angle would give the base point itself, so no point is made.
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
  // The slot takes the pointer, not the number, so the value must outlive the scope. The former
  // pointer is saved before the new one is written, and the destructor puts it back even when the
  // input throws.
  FixedRadiusScope(const double*& slot, const double* value) : m_slot(slot), m_saved(slot) { m_slot = value; }
  ~FixedRadiusScope() { m_slot = m_saved; }
  FixedRadiusScope(const FixedRadiusScope&) = delete;
  FixedRadiusScope& operator=(const FixedRadiusScope&) = delete;

private:
  const double*& m_slot;
  const double* m_saved;
};
} // namespace

int CVyCustBlockRotationParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document,
                                                                CVyCustBlockParameterPreviewInputTracker* tracker,
                                                                OdArray<OdGePoint3d>& points) const
{
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return CVyCustBlockInput::kError;
  using Family = CVyCustBlockParameterUtilsPE;
  // A base angle can be chosen just at the third point, when the base point and the radius are
  // known. The other steps set an empty keyword list so that keywords of an earlier question are
  // not accepted.
  if (points.size() != 2) {
    io->InitgetKeywords(0, CVyKeywordArray());
    return Family::SpecifyParameterPoint(document, tracker, points);
  }
  CVyKeywordArray keywords;
  keywords.push_back(CVyString(L"_Base"), tr(kRotation, "Base angle"));
  io->InitgetKeywords(0, keywords);
  // The qualified call is what keeps this from coming back into the same override.
  int result = Family::SpecifyParameterPoint(document, tracker, points);
  if (result != CVyCustBlockInput::kKeyword || !io->GetUserInput().equalNoCase(CVyString(L"_Base")))
    return result;
  // Measured while the second point is still there, and declared before the scope so that it is
  // destroyed after it.
  const double radius = planeLength(points[1] - points[0]);
  FixedRadiusScope fixed(m_pFixedRadius, &radius);
  // With one point left, the family asks for index 1 again, now as an angle at the fixed radius.
  // From (0, 0) and (5, 0), a base angle of 90 degrees puts the second point at (0, 5). If that
  // question ends without a point, the array goes back to the caller with the base point alone.
  points.removeLast();
  result = Family::SpecifyParameterPoint(document, tracker, points);
  if (result != CVyCustBlockInput::kNormal)
    return result;
  // The base angle is not offered a second time in this call. The scope may still be open, since
  // the question for index 2 does not depend on m_pFixedRadius.
  io->InitgetKeywords(0, CVyKeywordArray());
  return Family::SpecifyParameterPoint(document, tracker, points);
}

bool CVyCustBlockRotationParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>& points,
                                                           OdGePoint3d& point) const
{
  // Three points mean that the label is the next one to ask for.
  if (points.size() != 3)
    return false;
  // The default label lies 48 pixels beyond the radius along X: radius 10 at 0.25 units per pixel
  // gives 10 + 12 = 22 from the base point. Without a view it sits on the radius itself.
  const double r = (points[1] - points[0]).length();
  point = points[0] + OdGeVector3d::kXAxis * (r + pixels48());
  return true;
}

CVyCustBlockParameterUtilsPE::ParameterEntityPtr CVyCustBlockRotationParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& given) const
{
  OdArray<OdGePoint3d> points = given;
  // Two points describe an element whose default angle is not given yet. The second is brought
  // into line with the kind of question, and the drawing's angle direction is not applied.
  if (points.size() == 2) {
    OdGeVector3d v = points[1] - points[0];
    // With a fixed radius the second point gives only a direction: from base (0, 0), the point (3,
    // 4) at radius 10 becomes (6, 8). A zero vector cannot be normalised and leaves the point on
    // the base.
    if (m_pFixedRadius) {
      if (!v.isZeroLength())
        v.normalize();
      points[1] = points[0] + v * *m_pFixedRadius;
    } else {
      // Without a fixed radius the second point gives only a length: from base (0, 0), the point
      // (3, 4) becomes (5, 0), which is where ConvertDistanceToPoint would put it.
      points[1] = points[0] + OdGeVector3d::kXAxis * planeLength(v);
    }
    return CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  }
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr;
  // ANGDIR is nonzero when the drawing measures angles clockwise, and the new entity takes that
  // over.
  if (rotation && db && db->getANGDIR()) {
    rotation->SetAngleDirection(true);
    // Writing the position back onto itself runs the label setter once more, now with the new
    // direction in place.
    if (rotation->GetLabelCount() > 0)
      rotation->SetLabelPosition(0, rotation->GetLabelPosition(0));
  }
  return entity;
}

double CVyCustBlockRotationParameterUtilsPE::GetLabelOffset(const EntityPtr& entity, unsigned i) const
{
  const CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  // Just label 0 has an offset; another index, too few points or a missing label gives 0.
  if (i != 0 || !rotation || rotation->GetDefinitionPoints().size() < 2 || rotation->GetLabelCount() < 1)
    return 0.0;
  const OdArray<OdGePoint3d>& p = rotation->GetDefinitionPoints();
  // The distance of the label from the base point less the radius, without a sign: 12 against a
  // radius of 10 gives 2.
  return std::fabs((rotation->GetLabelPosition(0) - p[0]).length() - (p[1] - p[0]).length());
}

bool CVyCustBlockRotationParameterUtilsPE::SetLabelOffset(const EntityPtr& entity, unsigned, double offset) const
{
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  if (!rotation || rotation->GetDefinitionPoints().size() < 2 || rotation->GetLabelCount() < 1)
    return false;
  const OdArray<OdGePoint3d> p = rotation->GetDefinitionPoints();
  const double r = (p[1] - p[0]).length();
  // The label keeps its direction from the base point and only its distance changes: radius 10 and
  // offset 2 put it 12 away.
  OdGeVector3d u = rotation->GetLabelPosition(0) - p[0];
  if (!u.isZeroLength())
    u.normalize();
  rotation->SetLabelPosition(0, p[0] + u * (r + offset));
  return true;
}

namespace
{
// Carries the grip entity's values over to its element in the graph. The graph is opened for write
// because its node is changed, and nothing happens when the entity, graph, node or helper is
// missing.
void updateGripElement(const OdDbObjectId& gripId)
{
  CVyDbCustBlockEntityPtr grip = CVyDbCustBlockEntity::cast(gripId.openObject(OdDb::kForRead).get());
  if (grip.isNull())
    return;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(grip->GetAssociatedGraph().openObject(OdDb::kForWrite).get());
  CVyCustBlockElementPtr node = graph.isNull() ? CVyCustBlockElementPtr() : graph->GetNode(grip->GetAssociatedElement());
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(grip.get());
  if (!utils.isNull() && !node.isNull())
    utils->UpdateElementFromEntity(grip, node);
}

// The single grip entity of a kind in grip slot `slot`: one of the right class survives; any
// other is erased and, when count asks for one, a new one is made by `make` and stored.
template <class Made>
bool singleGrip(const CVyCustBlockParameterUtilsPE* utils, CVyDbCustBlockParameterEntity* entity,
                const OdDbObjectId& ownerId, unsigned count, unsigned slot, OdRxClass* gripClass,
                OdDbObjectIdArray& ids, Made&& make)
{
  // A null entity here is a failed cast in the caller. Leaving now means that make can use the
  // pointer it captured without a test of its own.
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
      // A count of 0 asks for no grip, so even one of the right class is erased then.
      if (count != 0 && old->isKindOf(gripClass)) {
        kept = old->objectId();
      } else {
        // The old entity was opened for read, and erasing needs it open for write.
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
    // The grip is tied to its entity and placed by make before the append, since its element is
    // made at that moment. If make throws, the new grip has not entered the block yet.
    grip->SetConnectedParameterEntity(entity->objectId());
    make(grip.get());
    grip->setDatabaseDefaults(owner->database());
    kept = owner->appendOdDbEntity(grip.get());
    // Lets go of the open grip so that updateGripElement can open it again by its id.
    grip.release();
    entity->SetGripEntityId(slot, kept);
    // Its element was made as it was appended, before the slot told which point it drives.
    updateGripElement(kept);
  }
  // A kept grip is reported just like a new one. With count 0 nothing is added, and the call still
  // succeeds.
  if (!kept.isNull())
    ids.append(kept);
  utils->ApplyDrawOrder(entity->objectId(), ids);
  return true;
}

// The direction a mirror's or alignment's grip points: along p1 - p0, the X axis when that has
// no length or points along +Z.
OdGeVector3d axisOf(const OdArray<OdGePoint3d>& p)
{
  if (p.size() < 2)
    throw OdError_InvalidIndex();
  OdGeVector3d v = p[1] - p[0];
  // The callers turn this vector about Z, which would not change one that lies along Z, so X is
  // taken instead.
  if (v.isZeroLength() || v.isCodirectionalTo(OdGeVector3d::kZAxis))
    return OdGeVector3d::kXAxis;
  return v.normalize();
}

// The answer to the last alignment question, one for the whole process. SpecifyParameterPoint
// writes it; CreateParameterEntity and IsPerpendicularChosen read it.
bool s_bPerpendicularAlignment = true;
} // namespace

bool CVyCustBlockRotationParameterUtilsPE::CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId,
                                                               OdUInt32 count, OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  // Slot 2 belongs to the default-angle point, p[2], and the grip is placed there.
  return singleGrip(this, rotation, ownerId, count, 2, CVyDbCustBlockRotationGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = rotation->GetDefinitionPoints();
                      if (p.size() < 3)
                        throw OdError_InvalidIndex();
                      grip->SetPosition(p[2]);
                    });
}

bool CVyCustBlockRotationParameterUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                                   const ElementPtr& element) const
{
  if (!CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  CVyCustBlockRotationParameter* parameter = CVyCustBlockRotationParameter::cast(element.get()).get();
  const CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  // An entity or element of another kind is passed over here and the result stays true, whereas
  // the linear version returns false.
  if (parameter && rotation && parameter->GetDefinedAngleDirection() != rotation->GetAngleDirection())
    parameter->SetDefinedAngleDirection(rotation->GetAngleDirection());
  return true;
}

bool CVyCustBlockRotationParameterUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                                   const EntityPtr& entity) const
{
  if (!CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  const CVyCustBlockRotationParameter* parameter = CVyCustBlockRotationParameter::cast(element.get()).get();
  CVyDbCustBlockRotationParameterEntity* rotation = CVyDbCustBlockRotationParameterEntity::cast(entity.get()).get();
  if (parameter && rotation) {
    // The direction is set before the label is written back, in the same order as in
    // CreateParameterEntity.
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
  // After the two corner points the label is next, by default 48 pixels to the right of the second
  // one.
  if (points.size() != 2)
    return false;
  point = points[1] + OdGeVector3d::kXAxis * pixels48();
  return true;
}

CVyCustBlockParameterUtilsPE::ParameterEntityPtr CVyCustBlockXYParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& points) const
{
  // Without label points, the family version puts both labels on the last point given. The steps
  // below place them apart, and leave them alone when four points are given, two for the corners
  // and one for each label.
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  if (entity.isNull())
    return entity;
  const unsigned n = entity->GetLabelCount();
  const unsigned k = points.size();
  const OdArray<OdGePoint3d> p = entity->GetDefinitionPoints();
  if (p.size() < 2)
    return entity;
  // With no label point yet, the label that belongs to the second corner starts on that corner.
  if (n >= 1 && k <= 2)
    entity->SetLabelPosition(n >= 2 ? 1 : 0, p[1]);
  if (n >= 2 && k <= 3) {
    const OdGePoint3d l1 = entity->GetLabelPosition(1);
    const double w = p[1].x - p[0].x;
    const double h = p[1].y - p[0].y;
    const double d = l1.x - p[1].x;
    // Turns the distance into one that is positive when label 1 lies outside the box, whichever
    // way the box was drawn.
    const double a = w >= -1e-10 ? d : -d;
    // With corners (0, 0) and (10, 5) and label 1 at (13, 5), d and a are 3 and b is -3, so label
    // 0 goes to (0, -3): as far below the box as label 1 is to its right. With the second corner
    // at (10, -5), b is 3 and label 0 lies above. The tolerance counts a width or height of about
    // zero as positive.
    const double b = h >= -1e-10 ? -a : a;
    entity->SetLabelPosition(0, OdGePoint3d(p[0].x, p[0].y + b, p[0].z));
  }
  return entity;
}

double CVyCustBlockXYParameterUtilsPE::GetLabelOffset(const EntityPtr& entity, unsigned i) const
{
  const CVyDbCustBlockXYParameterEntity* xy = CVyDbCustBlockXYParameterEntity::cast(entity.get()).get();
  if (!xy || i > 1 || i >= xy->GetLabelCount())
    return 0.0;
  const OdArray<OdGePoint3d>& p = xy->GetDefinitionPoints();
  if (p.size() <= i)
    throw OdError_InvalidIndex();
  // Label 0 is measured along Y from p[0] and label 1 along X from p[1]. A label 0 at (0, -3) with
  // p[0] at the origin has offset 3.
  const OdGeVector3d axis = i == 0 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  return std::fabs((xy->GetLabelPosition(i) - p[i]).dotProduct(axis));
}

bool CVyCustBlockXYParameterUtilsPE::SetLabelOffset(const EntityPtr& entity, unsigned i, double offset) const
{
  CVyDbCustBlockXYParameterEntity* xy = CVyDbCustBlockXYParameterEntity::cast(entity.get()).get();
  if (!xy || i > 1 || i >= xy->GetLabelCount())
    return false;
  const OdArray<OdGePoint3d> p = xy->GetDefinitionPoints();
  if (p.size() <= i)
    throw OdError_InvalidIndex();
  OdGeVector3d axis = i == 0 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  // Keeps the label on its side: at (0, -3) from the origin the product is -3, the axis turns to
  // -Y and an offset of 5 gives (0, -5). A shift along the other axis is dropped.
  if ((xy->GetLabelPosition(i) - p[i]).dotProduct(axis) < 0)
    axis = -axis;
  xy->SetLabelPosition(i, p[i] + axis * offset);
  return true;
}

// ---- Mirror ----

int CVyCustBlockFlipParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const { return i == 1 ? 0 : -1; }

bool CVyCustBlockFlipParameterUtilsPE::CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId,
                                                           OdUInt32 count, OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockFlipParameterEntity* flip = CVyDbCustBlockFlipParameterEntity::cast(entity.get()).get();
  return singleGrip(this, flip, ownerId, count, 0, CVyDbCustBlockFlipGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = flip->GetDefinitionPoints();
                      const OdGeVector3d v = axisOf(p);
                      grip->SetPosition(p[0]);
                      // The grip points across the mirror axis: an axis along X gives a direction
                      // along Y.
                      grip->SetDirection(OdGeVector3d(v).rotateBy(M_PI / 2, OdGeVector3d::kZAxis));
                    });
}

// ---- Alignment ----

bool CVyCustBlockAlignmentParameterUtilsPE::IsPerpendicularChosen() { return s_bPerpendicularAlignment; }

int CVyCustBlockAlignmentParameterUtilsPE::GetBasePointForParameterPoint(unsigned i) const
{
  return i == 1 ? 0 : -1;
}

bool CVyCustBlockAlignmentParameterUtilsPE::CreateChildEntities(const EntityPtr& entity,
                                                                const OdDbObjectId& ownerId, OdUInt32 count,
                                                                OdDbObjectIdArray& ids) const
{
  CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity.get()).get();
  return singleGrip(this, alignment, ownerId, count, 0, CVyDbCustBlockAlignmentGripEntity::desc(), ids,
                    [&](CVyDbCustBlockGripEntity* grip) {
                      const OdArray<OdGePoint3d>& p = alignment->GetDefinitionPoints();
                      OdGeVector3d v = axisOf(p);
                      grip->SetPosition(p[0]);
                      // Tangent keeps the direction of the axis, perpendicular turns it by 90
                      // degrees, so an axis along X gives a grip along Y.
                      if (alignment->IsPerpendicular())
                        v.rotateBy(M_PI / 2, OdGeVector3d::kZAxis);
                      grip->SetDirection(v);
                    });
}

int CVyCustBlockAlignmentParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document,
                                                                 CVyCustBlockParameterPreviewInputTracker* tracker,
                                                                 OdArray<OdGePoint3d>& points) const
{
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return CVyCustBlockInput::kError;
  using Family = CVyCustBlockParameterUtilsPE;
  // Every call with a user interface starts again from perpendicular. A tangent choice therefore
  // lasts until the next question, and the entity has to be created before that.
  s_bPerpendicularAlignment = true;
  // The type is offered just while the direction is asked, with the base point already given.
  if (points.size() != 1) {
    io->InitgetKeywords(0, CVyKeywordArray());
    return Family::SpecifyParameterPoint(document, tracker, points);
  }
  const char* context = "CVyCustBlockAlignmentParameterUtilsPE";
  CVyKeywordArray type;
  type.push_back(CVyString(L"_Type"), tr(context, "Type"));
  io->InitgetKeywords(0, type);
  int result = Family::SpecifyParameterPoint(document, tracker, points);
  if (result != CVyCustBlockInput::kKeyword || !io->GetUserInput().equalNoCase(CVyString(L"_Type")))
    return result;
  CVyCustBlockInput input(document);
  CVyKeywordArray kinds;
  kinds.push_back(CVyString(L"_Perpendicular"), tr(context, "Perpendicular"));
  kinds.push_back(CVyString(L"_Tangent"), tr(context, "Tangent"));
  // The keyword list is set right before the question it belongs to and replaces the Type list.
  input.Initget(0, kinds);
  const CVyString shown = kinds.local(0);
  CVyString answer;
  // Perpendicular is the default: its local name is shown in the prompt, and its global name is
  // passed as the value.
  result = input.GetKeyword(input.GetPromptKeyword(tr(context, "Specify alignment type"), &shown), kinds.global(0),
                            answer);
  // Any result but a normal answer or a keyword ends the step here, with no point added and the
  // flag still perpendicular.
  if (result != CVyCustBlockInput::kNormal && result != CVyCustBlockInput::kKeyword)
    return result;
  if (result == CVyCustBlockInput::kKeyword)
    answer = input.GetUserInput();
  // Only _Tangent switches the flag off; any other answer, an empty one included, means
  // perpendicular.
  s_bPerpendicularAlignment = !answer.equalNoCase(CVyString(L"_Tangent"));
  // The direction is asked again for the same index, this time without the Type keyword.
  io->InitgetKeywords(0, CVyKeywordArray());
  return Family::SpecifyParameterPoint(document, tracker, points);
}

CVyCustBlockParameterUtilsPE::ParameterEntityPtr CVyCustBlockAlignmentParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& points) const
{
  CVyDbCustBlockParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  // The type is not part of the points, so it reaches the entity through the static flag.
  if (CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity.get()).get())
    alignment->SetPerpendicular(s_bPerpendicularAlignment);
  return entity;
}

bool CVyCustBlockAlignmentParameterUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                                    const ElementPtr& element) const
{
  if (!CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  const CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity.get()).get();
  CVyCustBlockAlignmentParameter* parameter = CVyCustBlockAlignmentParameter::cast(element.get()).get();
  if (!alignment || !parameter)
    return false;
  // Perpendicular is stored as 1 and tangent as 0; UpdateEntityFromElement reads it back by the
  // same rule, so the two must change together.
  const auto type = static_cast<CVyCustBlockAlignmentParameter::AlignmentType>(alignment->IsPerpendicular() ? 1 : 0);
  if (parameter->GetAlignmentType() != type)
    parameter->SetAlignmentType(type);
  return true;
}

bool CVyCustBlockAlignmentParameterUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                                    const EntityPtr& entity) const
{
  if (!CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  CVyDbCustBlockAlignmentParameterEntity* alignment = CVyDbCustBlockAlignmentParameterEntity::cast(entity.get()).get();
  const CVyCustBlockAlignmentParameter* parameter = CVyCustBlockAlignmentParameter::cast(element.get()).get();
  // As with linear, the family's part has been copied by the time this returns false.
  if (!alignment || !parameter)
    return false;
  alignment->SetPerpendicular(static_cast<int>(parameter->GetAlignmentType()) == 1);
  return true;
}
