/*
 * Gives references of customizable blocks their own grips and turns clicks, menu picks and drags
 * into changes of the reference's block graph. A proxy attached to the block reference class sends
 * a call to the instance extension when the block is customizable and otherwise to the extension
 * it displaced. The instance extension wraps visible grip elements in custom grips, which hold the
 * reference's id and an element id and reopen the graph through an editor helper for each
 * operation. Alignment grips move the whole reference instead. The open state menu, the widened
 * snap settings and the last alignment live in function-local statics shared by all grips.
 */
#include "VyBlockInstanceGripPoints.h"

#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockEditorHelper.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/graphics/VyCustBlockMarkers.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockReference.h"
#include "DbDimData.h"
#include "DbDimension.h"
#include "DbCurve.h"
#include "DbExtension.h"
#include "DbMline.h"
#include "DbHostAppServices.h"
#include "Editor.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyview.h"
#include "vygeometryhelpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

ODRX_DEFINE_MEMBERS(CVyBlockInstanceGripPoints, OdDbGripPointsPE)
ODRX_DEFINE_MEMBERS(CVyBlockRefGripPointsPEProxy, OdDbGripPointsPE)

namespace
{
// Used for the undo record and for both modeless notifications, so that a start and its end carry
// the same name.
const OdChar* const kGripEdit = L"_GRIP_EDIT";

// Null for a null graph and for a node that is no grip, so callers can chain this with parameterOf
// and test just the last result.
CVyCustBlockGripPtr gripElement(const CVyDbCustBlockGraph* graph, int id)
{
  return graph ? CVyCustBlockGrip::cast(graph->GetNode(id).get()) : CVyCustBlockGripPtr();
}

// When asked for, pointIndex receives the number of the parameter point the grip belongs to. It is
// left untouched on the early return, so callers set it to 0 beforehand.
CVyCustBlockParameterPtr parameterOf(const CVyDbCustBlockGraph* graph, const CVyCustBlockGrip* grip,
                                     unsigned* pointIndex = nullptr)
{
  if (!graph || !grip)
    return CVyCustBlockParameterPtr();
  return CVyCustBlockParameter::cast(graph->GetNode(grip->GetParameter(pointIndex)).get());
}

// A zero-length vector has no direction to normalize, so the fallback stands in for it.
OdGeVector3d unitOr(OdGeVector3d v, const OdGeVector3d& fallback)
{
  if (v.isZeroLength())
    return fallback;
  return v.normalize();
}

// The pointer is untyped and may be another extension's grip data, so it is tested before the
// cast; foreign data gives null.
CVyCustomGrip* customGripOf(void* appData)
{
  return CVyCustomGrip::IsCustomGripData(appData) ? static_cast<CVyCustomGrip*>(appData) : nullptr;
}

// The notification is run through the main-thread helper and looks up the editor there. The flag
// is captured by value, so the task does not depend on this call's frame.
void fireModeless(bool start)
{
  CVyDbExtension::StaticExecuteInMainThread([start]() {
    OdEditorPtr editor = odedEditor();
    if (editor.isNull())
      return;
    if (start)
      editor->fire_modelessOperationWillStart(kGripEdit);
    else
      editor->fire_modelessOperationEnded(kGripEdit);
  });
}

// Without an active document or its database no record is started and the edit goes on without
// one.
void startGripUndo()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (CVyDatabase* db = document ? document->GetVyDatabase() : nullptr)
    db->StartUndoRecord(CVyString(kGripEdit));
}

// The drag of an alignment grip widens the object snaps and gives them back when the outermost
// command ends.
class AlignmentEditReactor : public OdEdCommandStackReactor
{
public:
  void Begin(OdDbHostAppServices* services)
  {
    // The present values are read before any of them is changed, since Reset writes back exactly
    // these.
    m_osmode = services->getOSMODE();
    m_aperture = services->getAPERTURE();
    CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
    m_apbox = app && app->getAPBOX();
    // Active before anything changes, so that a failure half-way still puts every value back.
    m_active = true;
    // When 0x4000 is set the other bits are dropped and 512 alone remains; otherwise 512 is added
    // to them. So 0x4001 becomes 512, and 33 becomes 545.
    services->setOSMODE(static_cast<OdInt16>((m_osmode & 0x4000) ? 512 : (m_osmode | 512)));
    // The target box takes at most 50 pixels.
    services->setAPERTURE(static_cast<OdInt16>(std::min(2 * int(m_aperture), 50)));
    if (app)
      app->setAPBOX(false);
  }

  // A null context restores at once. With a command's context it restores only at stack depth 1,
  // so a nested command that ends during the drag leaves the widened settings in place.
  void Reset(OdEdCommandContext* context)
  {
    if (!m_active)
      return;
    if (context) {
      CVyCommandContext* command = CVyCommandContext::cast(context).get();
      if (!command || command->GetCommandStackDepth() != 1)
        return;
    }
    if (OdDbHostAppServices* services = VyCustBlockHostVars::Services()) {
      // Each value on its own: one refused does not keep the others from coming back.
      try {
        services->setOSMODE(m_osmode);
      } catch (const OdError&) {
      }
      try {
        services->setAPERTURE(m_aperture);
      } catch (const OdError&) {
      }
      try {
        if (CVyHostAppServices* app = VyCustBlockHostVars::AppServices())
          app->setAPBOX(m_apbox);
      } catch (const OdError&) {
      }
    }
    // Cleared once the values are back, so that a further Reset returns at its first test and does
    // not overwrite settings changed since.
    m_active = false;
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeReactor(this);
  }

  bool IsActive() const { return m_active; }

  // All three ways a command can finish lead to the same restore, as a cancelled drag must give
  // the settings back too.
  void commandEnded(OdEdCommand*, OdEdCommandContext* context) override { Reset(context); }
  void commandCancelled(OdEdCommand*, OdEdCommandContext* context) override { Reset(context); }
  void commandFailed(OdEdCommand*, OdEdCommandContext* context) override { Reset(context); }

private:
  // The saved values below mean something only while this is true, that is between Begin and the
  // Reset that restores them.
  bool m_active = false;
  OdInt16 m_osmode = 0;
  OdInt16 m_aperture = 0;
  bool m_apbox = false;
};

AlignmentEditReactor& alignmentReactor()
{
  // One static object serves all drags. The command stack holds just its address, so it has to
  // outlive every registration.
  static OdStaticRxObject<AlignmentEditReactor> reactor;
  return reactor;
}

// The storage is opened for reading without being created, so merely asking about a reference adds
// nothing to its drawing. A reference outside a database counts as not customizable.
bool isCustomizableReference(const OdDbEntity* entity)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference || !reference->database())
    return false;
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(reference->database(), OdDb::kForRead, false);
  return !storage.isNull() && storage->IsBlockCustomizable(reference->blockTableRecord());
}
} // namespace

// ---------------------------------------------------------------------------------------------

CVyCustBlockCustomGrip::CVyCustBlockCustomGrip(const OdDbObjectId& referenceId, int elementId,
                                               const OdGePoint3d& point, int mask)
  : CVyCustomGrip(point, mask), m_reference(referenceId), m_element(elementId)
{
}

// Builds the grip for one element at its display position in world coordinates. Null when the id
// names no grip element; otherwise the caller owns the result.
CVyCustBlockCustomGrip* CVyCustBlockCustomGrip::Create(const OdDbObjectId& referenceId,
                                                       const CVyDbCustBlockGraph* graph, int elementId,
                                                       const OdGeMatrix3d& xform)
{
  CVyCustBlockGripPtr element = gripElement(graph, elementId);
  if (element.isNull())
    return nullptr;
  const CVyCustBlockGrip::GripType type = element->GetType();
  const bool flip = !CVyCustBlockFlipGrip::cast(element.get()).isNull();
  const bool alignment = !CVyCustBlockAlignmentGrip::cast(element.get()).isNull();
  const bool rotation = !CVyCustBlockRotationGrip::cast(element.get()).isNull();
  const bool polar = !CVyCustBlockPolarGrip::cast(element.get()).isNull();
  const bool measured = rotation || polar || !CVyCustBlockLinearGrip::cast(element.get()).isNull() ||
                        !CVyCustBlockXYGrip::cast(element.get()).isNull();
  const bool states = !CVyCustBlockVisibilityGrip::cast(element.get()).isNull() ||
                      !CVyCustBlockLookupGrip::cast(element.get()).isNull();
  // The mask starts from the kind of grip and gains bits from there. A rotation grip with grip
  // tips on gets 0x0C, then 0x10 and 0x60, in all 0x7C; a visibility grip gets 0x8C and 0x10, in
  // all 0x9C.
  int mask = (flip || alignment) ? 0x0D : states ? 0x8C : 0x0C;
  if (OdDbHostAppServices* services = VyCustBlockHostVars::Services())
    if (services->getGRIPTIPS() == 1)
      mask |= 0x10;
  if (measured)
    mask |= 0x60;
  auto* grip = new CVyCustBlockCustomGrip(referenceId, elementId, xform * element->GetDisplayPosition(), mask);
  grip->m_alignment = alignment;
  if (rotation || polar) {
    unsigned index = 0;
    // The index is needed for a polar grip only: index ^ 1 turns 0 into 1 and 1 into 0, which
    // selects the opposite end. A rotation grip measures from point 0 whatever its index.
    CVyCustBlockParameterPtr parameter = parameterOf(graph, element, &index);
    if (!parameter.isNull()) {
      // The grip edit measures the drag from here (the centre, or the polar line's other end).
      const OdGePoint3d base = xform * parameter->GetUpdatedPosition(rotation ? 0u : (index ^ 1u));
      // Offsets of this grip are counted from here from now on, and MoveGripAt has to convert them
      // back.
      grip->setAlternateBasePoint(&base);
      grip->m_flags |= 0x11;
    }
  }
  // The 0x80 bit comes only from the base mask of the visibility and lookup grips, so these flags
  // mark the grips with a state list.
  if (mask & 0x80)
    grip->m_flags |= 0x02 | 0x40;
  grip->m_flags |= 0x01 | 0x04;
  // The element's direction is in block coordinates. It is normalized again after the transform
  // because a scaled reference changes its length, and each step falls back to the X axis when
  // nothing is left of it.
  grip->m_direction = unitOr(unitOr(element->GetCurrentDirection(), OdGeVector3d::kXAxis).transformBy(xform),
                             OdGeVector3d::kXAxis);
  // transformBy changes its object in place, so a copy of the constant axis is transformed.
  grip->m_normal = unitOr(OdGeVector3d(OdGeVector3d::kZAxis).transformBy(xform), OdGeVector3d::kZAxis);
  // Draw switches on this code: 1 gives a circle, 2 and 4 a triangle along the element's
  // direction, 5 a triangle pointing down, and the rest, 0 and 7 among them, a square.
  switch (type) {
  case CVyCustBlockGrip::kLinearGrip:
    grip->m_shape = 2;
    break;
  case CVyCustBlockGrip::kRotationGrip:
    grip->m_shape = 1;
    break;
  case CVyCustBlockGrip::kAlignmentGrip:
    grip->m_shape = 7;
    break;
  case CVyCustBlockGrip::kFlipGrip:
    grip->m_shape = 4;
    break;
  case CVyCustBlockGrip::kStateListGrip:
    grip->m_shape = 5;
    break;
  default:
    grip->m_shape = 0;
    break;
  }
  return grip;
}

// An alignment grip starts a drag that continues after the click, while a flip grip is carried out
// right here.
OdResult CVyCustBlockCustomGrip::OnClick(const OdDbObjectId&, int contextFlags)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForWrite).get());
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (reference.isNull() || !service)
    return eNullObjectPointer;
  // The first helper only finds out the kind of grip. Its scope ends before the drag starts or a
  // second helper asks for the graph for writing.
  bool alignment = false;
  {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
    alignment = !CVyCustBlockAlignmentGrip::cast(gripElement(graph, m_element).get()).isNull();
  }
  if (alignment) {
    // Bit 1 is tested before bit 2, so a click carrying both returns eOk. In neither case does a
    // drag begin.
    if (contextFlags & 1)
      return eOk;
    if (contextFlags & 2)
      return eGripOpGripHotToWarm;
    VyBlockInstanceAlignmentGrip::BeginDragging(ACTIVE_DOCUMENT(), reference, m_element);
    return eOk;
  }
  // A flip is one undo step of its own.
  startGripUndo();
  // The two notifications bracket the helper's whole life: it is destroyed at the end of the block
  // below, so whatever it does on destruction still falls inside the announced operation.
  fireModeless(true);
  {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForWrite) : CVyDbCustBlockGraphPtr();
    if (CVyCustBlockFlipGripPtr flip = CVyCustBlockFlipGrip::cast(gripElement(graph, m_element).get()))
      flip->SetFlipped(true);
  }
  fireModeless(false);
  return eOk;
}

CVyString CVyCustBlockCustomGrip::GetToolTip() const
{
  QString text;
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForWrite).get());
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (reference.isNull() || !service)
    return CVyString();
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  CVyCustBlockGripPtr element = gripElement(graph, m_element);
  CVyCustBlockParameterPtr parameter = parameterOf(graph, element);
  if (parameter.isNull())
    return CVyString();
  // The parameter's value descriptions become one line each. Missing infos and empty descriptions
  // are skipped, and the break is added before a line rather than after it, so two descriptions
  // give two lines without a trailing break.
  for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i) {
    CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(i);
    if (!info || info->GetDescription().isEmpty())
      continue;
    if (!text.isEmpty())
      text += QLatin1Char('\n');
    text += QString::fromWCharArray(info->GetDescription().c_str());
  }
  // The standard text appears only if the alignment parameter brought no description of its own.
  if (text.isEmpty() && !CVyCustBlockAlignmentParameter::cast(parameter.get()).isNull())
    text = QCoreApplication::translate("custblock_tooltip", "Aligns block to entity");
  return CVyString(text);
}

bool CVyCustBlockCustomGrip::Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId,
                                  OdDbGripOperations::DrawType type, const OdGePoint3d*, double gripSize)
{
  if (!worldDraw)
    return false;
  // Colour 5 serves when the host services cannot be reached. With services, a type other than
  // warm or hover takes the hot colour, which includes the drag image.
  OdInt16 colour = 5;
  if (OdDbHostAppServices* services = VyCustBlockHostVars::Services())
    colour = type == OdDbGripOperations::kWarmGrip    ? services->getGRIPDYNCOLOR()
             : type == OdDbGripOperations::kHoverGrip ? services->getGRIPHOVER()
                                                      : services->getGRIPHOT();
  worldDraw->subEntityTraits().setColor(static_cast<OdUInt16>(colour));
  const OdGePoint3d& at = gripPoint();
  switch (m_shape) {
  case 1:
    DrawCircle(worldDraw, at, gripSize);
    break;
  case 2:
  case 4:
    DrawTriangle(worldDraw, at, gripSize, m_direction, true);
    break;
  case 5:
    DrawTriangle(worldDraw, at, gripSize, -OdGeVector3d::kYAxis, true);
    break;
  default:
    DrawSquare(worldDraw, at, gripSize, type == OdDbGripOperations::kHotGrip || m_shape == 7);
    break;
  }
  // The graph is opened for the drag image only; plain repaints of warm, hovered and hot grips are
  // spared this cost. The markers are drawn through the reference's transform.
  if (type == OdDbGripOperations::kDragImageGrip) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForWrite).get());
    CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
    if (!reference.isNull() && service) {
      std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
      CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
      VyCustBlockMarkers::ExtractAndDrawMarkers(worldDraw, graph, reference->blockTransform(), 0, m_element);
    }
  }
  (void)entityId;
  return true;
}

void CVyCustBlockCustomGrip::GetDimensions(const OdDbObjectId&, double, OdDbDimDataPtrArray& dimensions, bool)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForWrite).get());
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (reference.isNull() || !service)
    return;
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  CVyCustBlockGripPtr element = gripElement(graph, m_element);
  // Index of the parameter point under the grip. It picks the opposite point or the partners to
  // measure from.
  unsigned i = 0;
  CVyCustBlockParameterPtr parameter = parameterOf(graph, element, &i);
  if (parameter.isNull())
    return;
  OdDbDatabase* db = reference->database();
  const OdGeMatrix3d xform = reference->blockTransform();
  const unsigned points = parameter->GetPointCount();
  // Parameter points are in block coordinates and their updated positions follow the drag, so the
  // dimensions show the values being set.
  const auto world = [&](unsigned k) { return xform * parameter->GetUpdatedPosition(k); };
  // The array may hold entries on arrival. Only those added from here on get their normal set at
  // the end.
  const unsigned before = dimensions.size();
  // Adds a three-point angular dimension. Swapping the two legs makes it measure the other way
  // round, which is needed when the parameter's normal points down.
  const auto angular = [&](const OdGePoint3d& centre, OdGePoint3d first, OdGePoint3d second, bool reversed) {
    if (reversed)
      std::swap(first, second);
    OdSmartPtr<OdDb3PointAngularDimension> dimension = OdDb3PointAngularDimension::createObject();
    if (db)
      dimension->setDatabaseDefaults(db);
    dimension->setCenterPoint(centre);
    dimension->setXLine1Point(first);
    dimension->setXLine2Point(second);
    dimension->setArcPoint(OdGePoint3d::kOrigin);
    dimensions.append(new OdDbDimData(dimension.get(), 0x85));
  };
  const bool linear = !CVyCustBlockLinearGrip::cast(element.get()).isNull();
  const bool polar = !CVyCustBlockPolarGrip::cast(element.get()).isNull();
  // The length is measured from the opposite end to the dragged one: i ^ 1 is 1 for grip 0 and 0
  // for grip 1.
  if ((linear || polar) && points >= 2)
    dimensions.append(CreateDimensionData(db, world(i ^ 1u), world(i), OdGePoint3d::kOrigin, 0x21));
  if (!CVyCustBlockXYGrip::cast(element.get()).isNull() && points >= 4 && i < 4) {
    // Each corner is dimensioned against two others, one dimension per direction. Corner 0 goes
    // with 2 and 3 but not with 1, and corner 2 with 0 and 1 but not with 3. The test i < 4 above
    // keeps the lookup inside the table.
    static const unsigned kPartners[4][2] = {{2, 3}, {3, 2}, {0, 1}, {1, 0}};
    for (unsigned j : kPartners[i])
      dimensions.append(CreateDimensionData(db, world(j), world(i), OdGePoint3d::kOrigin, 0x21));
  }
  // Point 0 is the centre and points 1 and 2 end the two legs, hence at least three points. The
  // small tolerance keeps a normal that is merely rounded below zero from reversing the angle.
  if (!CVyCustBlockRotationGrip::cast(element.get()).isNull() && points >= 3) {
    CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::cast(parameter.get());
    angular(world(0), world(1), world(2),
            !turn.isNull() && turn->GetUpdatedNormal().dotProduct(OdGeVector3d::kZAxis) < -1e-10);
  }
  CVyCustBlockPolarParameterPtr length = CVyCustBlockPolarParameter::cast(parameter.get());
  if (polar && !length.isNull()) {
    // The first leg of the polar angle is the reference direction drawn out to the current length.
    // With a length of 5 along X it ends 5 units to the right of the fixed end, in block
    // coordinates. A missing or zero length leaves no leg, and the angle is left out.
    OdResBufPtr value = length->GetValue(0);
    const OdGeVector3d along =
      unitOr(length->GetCurrentReferenceVector(), OdGeVector3d::kXAxis) * (value.isNull() ? 0.0 : value->getDouble());
    if (!along.isZeroLength())
      angular(world(i ^ 1u), xform * (parameter->GetUpdatedPosition(i ^ 1u) + along), world(i),
              length->GetCurrentNormal().dotProduct(OdGeVector3d::kZAxis) < -1e-10);
  }
  // The new dimensions take the reference's own Z axis, so that they lie in its plane when it is
  // tilted in space.
  const OdGeVector3d normal = xform.getCsZAxis();
  for (unsigned k = before; k < dimensions.size(); ++k)
    if (dimensions[k] && dimensions[k]->dimension())
      dimensions[k]->dimension()->setNormal(normal);
}

namespace
{
// The grip whose state menu opened last: its reference and element, for the pick.
struct MenuGrip
{
  // Serves as an identity to compare with and is not dereferenced; the pick works from the copied
  // reference and element, so it does not need the grip to exist any longer.
  const void* grip = nullptr;
  OdDbObjectId reference;
  int element = 0;
};
MenuGrip& menuGrip()
{
  static MenuGrip remembered;
  return remembered;
}
} // namespace

// Lists the states of a visibility or lookup grip and ticks the current one; other grips get null.
// The graph is only read here, and the change follows in SetContextMenuItemIndexPtr when an item
// is picked.
std::unique_ptr<CVyGripMenuEx> CVyCustBlockCustomGrip::GetContextMenu(const OdDbObjectId&)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForRead).get());
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (reference.isNull() || !service)
    return nullptr;
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  CVyCustBlockGripPtr element = gripElement(graph, m_element);
  CVyCustBlockParameterPtr parameter = parameterOf(graph, element);
  std::unique_ptr<CVyGripMenuEx> menu;
  // Items are numbered from 1, since the receiver rejects 0 and below: state 0 is sent as 1. The
  // callback holds the number alone and no pointer to this grip.
  const auto pick = [](unsigned state) { return [state]() { SetContextMenuItemIndexPtr(int(state) + 1); }; };
  CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::cast(parameter.get());
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(parameter.get());
  if (!CVyCustBlockVisibilityGrip::cast(element.get()).isNull() && !visibility.isNull()) {
    menu = std::make_unique<CVyGripMenuEx>(nullptr, nullptr);
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i)
      menu->AddItem(CVyString(visibility->GetStateName(i)), pick(i), i == visibility->GetUpdatedState());
  } else if (!CVyCustBlockLookupGrip::cast(element.get()).isNull() && !lookup.isNull()) {
    menu = std::make_unique<CVyGripMenuEx>(nullptr, nullptr);
    // Kept signed because a negative value means that no listed state applies; the comparison then
    // ticks none of the rows.
    const int current = lookup->GetCurrentState();
    for (unsigned i = 0; i < lookup->GetStateCount(); ++i)
      menu->AddItem(CVyString(lookup->GetStateName(i)), pick(i), int(i) == current);
    if (current < 0) {
      // No row matches: the unmatched state shows checked and cannot be picked.
      menu->AddSeparator();
      menu->AddItem(CVyString(lookup->GetUnmatchedStateName()), nullptr, true, false);
    }
  }
  // Remembered only when a menu was really built, so a grip without states does not displace the
  // record of the last menu.
  if (menu)
    menuGrip() = MenuGrip{this, m_reference, m_element};
  return menu;
}

bool CVyCustBlockCustomGrip::IsMenuGrip() const { return menuGrip().grip == this; }

// Only the identity is cleared when the grip ends. The reference and element stay, so a pick that
// arrives after the end still finds its target.
void CVyCustBlockCustomGrip::OnStatus(const OdDbObjectId&, OdDbGripOperations::GripStatus status)
{
  if ((status == OdDbGripOperations::kGripEnd || status == OdDbGripOperations::kGripAbort) && IsMenuGrip())
    menuGrip().grip = nullptr;
}

void CVyCustBlockCustomGrip::SetContextMenuItemIndexPtr(int itemIndex)
{
  // A copy is taken so that the target stays the same even if another menu is remembered while the
  // edit runs.
  const MenuGrip remembered = menuGrip();
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (itemIndex <= 0 || remembered.reference.isNull() || !service)
    return;
  // The record is started before the reference is opened for writing, so that the change falls
  // into it.
  startGripUndo();
  OdDbBlockReferencePtr reference =
    OdDbBlockReference::cast(remembered.reference.openObject(OdDb::kForWrite).get());
  if (reference.isNull())
    return;
  fireModeless(true);
  try {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForWrite) : CVyDbCustBlockGraphPtr();
    CVyCustBlockGripPtr element = gripElement(graph, remembered.element);
    CVyCustBlockParameterPtr parameter = parameterOf(graph, element);
    // Back from the item number to the state: item 1 is state 0. The range is checked again below,
    // because the list may have become shorter since the menu was built.
    const unsigned state = unsigned(itemIndex - 1);
    CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::cast(parameter.get());
    CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(parameter.get());
    if (!CVyCustBlockVisibilityGrip::cast(element.get()).isNull() && !visibility.isNull() &&
        state < visibility->GetStateCount())
      visibility->SetUpdatedState(state);
    else if (!CVyCustBlockLookupGrip::cast(element.get()).isNull() && !lookup.isNull() &&
             state < lookup->GetStateCount())
      lookup->SetUpdatedState(state);
  } catch (const OdError&) {
    // A state the parameter refuses changes nothing; the operation still ends.
  }
  fireModeless(false);
}

// Moves the element in a graph the caller has opened for writing; the caller also checks the
// outcome and can discard it. An alignment grip leaves the graph alone and transforms the
// reference itself.
OdResult CVyCustBlockCustomGrip::MoveGripAt(CVyDbCustBlockGraph* graph, const OdGeVector3d& offset,
                                            const OdGeMatrix3d& xform)
{
  CVyCustBlockGripPtr element = gripElement(graph, m_element);
  if (element.isNull())
    return eNullObjectPointer;
  if (!CVyCustBlockAlignmentGrip::cast(element.get()).isNull()) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject(OdDb::kForWrite).get());
    if (reference.isNull())
      return eNullObjectPointer;
    return VyBlockInstanceAlignmentGrip::ApplyInsertPointCyclingTransform(ACTIVE_DOCUMENT(), reference,
                                                                         gripPoint() + offset, m_element)
             ? eOk
             : eNullObjectPointer;
  }
  // The offset was measured from the alternate base point: made good here, the grip lands
  // where it is dropped.
  OdGeVector3d drag = offset;
  // Take a grip at x = 3 with its base at x = 1, dropped at x = 5. The offset arrives as 5 - 1 =
  // 4; adding 1 - 3 makes the drag 2, and 3 + 2 is 5 again.
  if (const OdGePoint3d* base = alternateBasePoint())
    drag += *base - gripPoint();
  // The drag is a world vector, so it is added in world coordinates and the result is taken back
  // into the block. The matrix is copied first because invert changes it in place.
  OdGePoint3d position = xform * element->GetUpdatedPosition() + drag;
  position = OdGeMatrix3d(xform).invert() * position;
  // The element keeps its own height, so a drag that leaves the block's plane changes only X and
  // Y.
  position.z = element->GetDisplayPosition().z;
  element->SetUpdatedPosition(position);
  return eOk;
}

// ---------------------------------------------------------------------------------------------

OdResult CVyBlockInstanceGripPoints::getGripPoints(const OdDbEntity*, OdGePoint3dArray&) const { return eOk; }

// Grips of this class are told apart by their data objects, so the index form moves nothing, just
// as the point form above adds nothing. Both still report success.
OdResult CVyBlockInstanceGripPoints::moveGripPointsAt(OdDbEntity*, const OdDbGripIndexArray&, const OdGeVector3d&)
{
  return eOk;
}

OdResult CVyBlockInstanceGripPoints::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                                                   double curViewUnitSize, int gripSize,
                                                   const OdGeVector3d& curViewDir, int bitFlags) const
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference)
    return eNotThatKindOfClass;
  // The displaced extension's grips come first. If it has no grip data, its bare points are
  // wrapped together with their indices, so that moveGripPointsAt can later hand those indices
  // back to it.
  if (m_original) {
    if (m_original->getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags) != eOk) {
      OdGePoint3dArray points;
      if (m_original->getGripPoints(entity, points) == eOk)
        for (unsigned i = 0; i < points.size(); ++i)
          grips.append(new CVyDefaultBlockCustomGrip(points[i], int(i)));
    }
  }
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  // With unequal scale factors the customization grips are left out and the ordinary ones remain.
  if (!service || !reference->scaleFactors().isProportional())
    return eOk;
  // The helper takes a non-const reference, but the graph is requested for reading only.
  std::unique_ptr<CVyCustBlockEditorHelper> helper(
    service->CreateEditorHelper(const_cast<OdDbBlockReference*>(reference)));
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  if (graph.isNull())
    return eOk;
  // Border inside the array: entries below it were there before the customization grips, entries
  // from it on are added by the loop. It has to shrink whenever an ordinary grip is removed.
  unsigned ordinary = grips.size();
  const OdGeMatrix3d xform = reference->blockTransform();
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockGripPtr element = gripElement(graph, id);
    if (element.isNull() || !element->IsVisible())
      continue;
    std::unique_ptr<CVyCustBlockCustomGrip> grip(
      CVyCustBlockCustomGrip::Create(reference->objectId(), graph, id, xform));
    if (!grip)
      continue;
    const OdGePoint3d p = grip->gripPoint();
    // A custom grip on an ordinary one takes its place.
    for (unsigned i = 0; i < ordinary;) {
      // The array holds plain pointers, so the grip is deleted before its slot is removed. The
      // next entry then slides into slot i, which is why i does not advance in this case.
      if (grips[i] && grips[i]->gripPoint().isEqualTo(p)) {
        delete grips[i];
        grips.removeAt(i);
        --ordinary;
      } else {
        ++i;
      }
    }
    // Among custom grips the first one at a point stays. A later one at the same point is freed by
    // its unique_ptr instead of being appended.
    bool taken = false;
    for (unsigned i = ordinary; i < grips.size() && !taken; ++i)
      taken = grips[i] && grips[i]->gripPoint().isEqualTo(p);
    if (!taken)
      grips.append(grip.release());
  }
  return eOk;
}

OdResult CVyBlockInstanceGripPoints::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                                      const OdGeVector3d& offset, int bitFlags)
{
  if (m_original) {
    // Sorts the moved grips by origin: wrapped points go back as indices and foreign data as it
    // came. The original's grips were taken in one form or the other, so one of these lists at
    // most is expected to be filled. Customization grips go into neither.
    OdDbGripIndexArray indices;
    OdDbVoidPtrArray theirs;
    for (unsigned i = 0; i < appData.size(); ++i) {
      CVyCustomGrip* grip = customGripOf(appData[i]);
      if (auto* ordinary = dynamic_cast<CVyDefaultBlockCustomGrip*>(grip))
        indices.append(ordinary->GetIndex());
      else if (!grip)
        theirs.push_back(appData[i]);
    }
    if (!indices.isEmpty())
      m_original->moveGripPointsAt(entity, indices, offset);
    else if (theirs.size() != 0)
      m_original->moveGripPointsAt(entity, theirs, offset, bitFlags);
  }
  OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference)
    return eNotThatKindOfClass;
  // These are moved together through one helper, so that several grips dragged at once end in one
  // joint check.
  std::vector<CVyCustBlockCustomGrip*> moved;
  for (unsigned i = 0; i < appData.size(); ++i)
    if (auto* grip = dynamic_cast<CVyCustBlockCustomGrip*>(customGripOf(appData[i])))
      moved.push_back(grip);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  // A preview's copy is outside the drawing: its values are not the reference's to store.
  if (moved.empty() || !service || reference->objectId().isNull())
    return eOk;
  OdResult result = eOk;
  {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForWrite) : CVyDbCustBlockGraphPtr();
    if (graph.isNull())
      return eOk;
    const OdGeMatrix3d xform = reference->blockTransform();
    for (CVyCustBlockCustomGrip* grip : moved) {
      // A grip that fails does not stop the others; the first error is kept for the return value.
      const OdResult one = grip->MoveGripAt(graph, offset, xform);
      if (one != eOk && result == eOk)
        result = one;
    }
    // A drag past the coordinate bound is refused whole: the reference keeps its values.
    if (!helper->IsSound()) {
      // This has to happen while the helper still exists, at the latest before its scope closes.
      // The refusal then replaces whatever result the single moves gave, even if the message
      // cannot be shown.
      helper->Abandon();
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(QCoreApplication::translate(
                         "cust_block", "The grip cannot go there: the block's points would lie past %1 from the "
                                       "origin; the reference keeps its values.")
                                   .arg(kVyCustBlockCoordinateBound, 0, 'g')),
                       nullptr, false);
      result = eInvalidInput;
    }
  }
  return result;
}

void CVyBlockInstanceGripPoints::gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status)
{
  if (m_original)
    m_original->gripStatus(entity, status);
}

// ---------------------------------------------------------------------------------------------

void CVyBlockRefGripPointsPEProxy::Init(CVyGripPointsPE* instance)
{
  // A second call changes nothing. If the block reference class is not registered yet, m_bound
  // stays false and a later call can still attach.
  if (m_bound || !OdDbBlockReference::desc())
    return;
  // Attaching comes first, so that GetPredecessor can supply the extension displaced here. The
  // instance needs it to keep offering and moving the ordinary grips.
  AttachTo(OdDbBlockReference::desc());
  m_instance = instance;
  if (auto* grips = dynamic_cast<CVyBlockInstanceGripPoints*>(instance))
    grips->SetOriginalPE(GetPredecessor());
  m_bound = true;
}

void CVyBlockRefGripPointsPEProxy::Uninit()
{
  if (!m_bound)
    return;
  // The instance loses its pointer to the predecessor before the proxy detaches, so it cannot go
  // on calling through a link that no longer holds.
  if (auto* grips = dynamic_cast<CVyBlockInstanceGripPoints*>(m_instance))
    grips->SetOriginalPE(nullptr);
  m_instance = nullptr;
  DetachFrom(OdDbBlockReference::desc());
  m_bound = false;
}

// Decided anew for each call, so a reference whose block gains or loses its customization switches
// without being registered again. The result may be null, which the forwarding methods report as
// eNotImplementedYet.
OdDbGripPointsPE* CVyBlockRefGripPointsPEProxy::GetEffectivePE(const OdDbEntity* entity) const
{
  if (m_instance && isCustomizableReference(entity))
    return m_instance;
  return GetPredecessor();
}

OdResult CVyBlockRefGripPointsPEProxy::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const
{
  OdDbGripPointsPE* pe = GetEffectivePE(entity);
  return pe ? pe->getGripPoints(entity, points) : eNotImplementedYet;
}

OdResult CVyBlockRefGripPointsPEProxy::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                                        const OdGeVector3d& offset)
{
  OdDbGripPointsPE* pe = GetEffectivePE(entity);
  return pe ? pe->moveGripPointsAt(entity, indices, offset) : eNotImplementedYet;
}

OdResult CVyBlockRefGripPointsPEProxy::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                                                     double curViewUnitSize, int gripSize,
                                                     const OdGeVector3d& curViewDir, int bitFlags) const
{
  OdDbGripPointsPE* pe = GetEffectivePE(entity);
  return pe ? pe->getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags) : eNotImplementedYet;
}

OdResult CVyBlockRefGripPointsPEProxy::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                                        const OdGeVector3d& offset, int bitFlags)
{
  OdDbGripPointsPE* pe = GetEffectivePE(entity);
  return pe ? pe->moveGripPointsAt(entity, appData, offset, bitFlags) : eNotImplementedYet;
}

OdResult CVyBlockRefGripPointsPEProxy::getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const
{
  // Stretching goes to the predecessor for customizable references too, as the instance extension
  // has no part in it.
  OdDbGripPointsPE* pe = GetPredecessor();
  return pe ? pe->getStretchPoints(entity, points) : eNotImplementedYet;
}

OdResult CVyBlockRefGripPointsPEProxy::moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                                           const OdGeVector3d& offset)
{
  OdDbGripPointsPE* pe = GetPredecessor();
  return pe ? pe->moveStretchPointsAt(entity, indices, offset) : eNotImplementedYet;
}

void CVyBlockRefGripPointsPEProxy::gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status)
{
  if (OdDbGripPointsPE* pe = GetEffectivePE(entity))
    pe->gripStatus(entity, status);
}

// ---------------------------------------------------------------------------------------------

namespace
{
// What an alignment drag keeps from one step to the next, and across drags.
struct AlignmentMemory
{
  // The last rotation found on a curve. It is applied only while valid is true, and it outlives
  // the end of a drag.
  OdGeMatrix3d rotation;
  bool valid = false;
  // Signed distance of the cursor from the last curve. Its sign tells the side and is used again
  // when a new distance cannot be determined.
  double distance = 0.0;
};
AlignmentMemory& alignmentMemory()
{
  static AlignmentMemory memory;
  return memory;
}

// The object snap of the document's input at the last update, with the path of what it snapped to.
bool snapUnderCursor(CVyDocument* document, OdGePoint3d& point, std::vector<OdDbObjectId>& path)
{
  // An empty path counts as no snap; curveAt relies on this, because it takes the last entry
  // without a check.
  auto* input = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  return input && input->GetOsnapPoint(point, nullptr, &path) && !path.empty();
}

// A copy, in world coordinates, of the curve at the end of the path (the piece of a multiline
// nearest the point); null when it is no curve.
OdDbCurvePtr curveAt(const std::vector<OdDbObjectId>& path, const OdGePoint3d& point)
{
  // Multiplies the transforms of the enclosing references from the outside in, leaving out the
  // last entry, which is the snapped object. For a line inside B inside A this gives A times B.
  OdGeMatrix3d toWorld;
  for (size_t k = 0; k + 1 < path.size(); ++k)
    if (OdDbBlockReferencePtr outer = OdDbBlockReference::cast(path[k].openObject().get()))
      toWorld = toWorld * outer->blockTransform();
  OdDbEntityPtr last = OdDbEntity::cast(path.back().openObject().get());
  if (last.isNull())
    return OdDbCurvePtr();
  OdDbCurvePtr curve;
  if (OdDbCurvePtr own = OdDbCurve::cast(last.get())) {
    // A clone is used because the transform below must not touch the curve in the drawing.
    curve = OdDbCurve::cast(own->clone().get());
  } else if (!OdDbMline::cast(last.get()).isNull()) {
    OdRxObjectPtrArray pieces;
    if (last->explode(pieces) == eOk) {
      double nearest = 0.0;
      for (unsigned k = 0; k < pieces.size(); ++k) {
        OdDbCurvePtr piece = OdDbCurve::cast(pieces[k].get());
        OdGePoint3d on;
        if (piece.isNull() || piece->getClosestPointTo(point, on, false) != eOk)
          continue;
        // The first usable piece is taken whatever its distance, so nearest needs no large
        // starting value; later pieces replace it only when closer.
        if (curve.isNull() || on.distanceTo(point) < nearest) {
          curve = piece;
          nearest = on.distanceTo(point);
        }
      }
    }
  }
  if (!curve.isNull() && !toWorld.isEqualTo(OdGeMatrix3d::kIdentity))
    curve->transformBy(toWorld);
  return curve;
}
} // namespace

namespace VyBlockInstanceAlignmentGrip
{
bool BeginDragging(CVyDocument*, OdDbBlockReference* reference, int gripElementId)
{
  // Ends a drag that is still open. Otherwise Begin would save the widened settings as the user's
  // own and give those back later.
  alignmentReactor().Reset(nullptr);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!reference || !service)
    return false;
  CVyDbCustBlockGraphPtr graph = service->GetUpdatedGraph(reference->blockTableRecord());
  CVyCustBlockGripPtr grip = gripElement(graph, gripElementId);
  if (CVyCustBlockAlignmentParameter::cast(parameterOf(graph, grip).get()).isNull())
    return false;
  OdDbHostAppServices* services = VyCustBlockHostVars::Services();
  // Without host services there are no settings to widen. The drag still counts as begun, although
  // IsDragging stays false.
  if (!services)
    return true;
  if (OdEdCommandStackPtr stack = odedRegCmds())
    stack->addReactor(&alignmentReactor());
  try {
    alignmentReactor().Begin(services);
  } catch (const OdError&) {
    // A value refused half-way: everything saved goes back.
    alignmentReactor().Reset(nullptr);
    return false;
  }
  return true;
}

bool EndDragging(CVyDocument*)
{
  // The null context skips the depth test, so the settings return at once. The remembered
  // alignment is not cleared.
  alignmentReactor().Reset(nullptr);
  return true;
}

// Moves the reference so that its alignment grip lands on the cursor or, over a curve, on the snap
// point, with the block turned along the curve. False when the element is no alignment grip, in
// which case nothing is changed.
bool ApplyInsertPointCyclingTransform(CVyDocument* document, OdDbBlockReference* reference, const OdGePoint3d& point,
                                      int gripElementId)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!reference || !service)
    return false;
  CVyDbCustBlockGraphPtr graph = service->GetUpdatedGraph(reference->blockTableRecord());
  CVyCustBlockGripPtr grip = gripElement(graph, gripElementId);
  CVyCustBlockParameterPtr parameter = parameterOf(graph, grip);
  if (grip.isNull() || CVyCustBlockAlignmentParameter::cast(parameter.get()).isNull())
    return false;
  AlignmentMemory& memory = alignmentMemory();
  const OdGeMatrix3d xform = reference->blockTransform();
  const OdGePoint3d from = xform * grip->GetUpdatedPosition();
  // The plain move, used when no curve is found: it carries the grip from its present place to the
  // given point.
  OdGeMatrix3d move = OdGeMatrix3d::translation(point - from);
  const bool sameDatabase =
    document && document->GetVyDatabase() && static_cast<OdDbDatabase*>(document->GetVyDatabase()) == reference->database();
  OdGePoint3d snap;
  std::vector<OdDbObjectId> path;
  const bool snapped = snapUnderCursor(document, snap, path);
  // Without a snap the remembered rotation is dropped only if the reference belongs to a database
  // other than the document's. In the same database the last rotation stays in force.
  if (!snapped && !sameDatabase) {
    memory.rotation = OdGeMatrix3d::kIdentity;
    memory.valid = false;
  }
  if (snapped) {
    OdDbCurvePtr curve = curveAt(path, snap);
    OdGeVector3d tangent;
    double at = 0.0;
    if (!curve.isNull() && curve->getParamAtPoint(snap, at) == eOk && curve->getFirstDeriv(at, tangent) == eOk) {
      CVyView* view = document ? document->GetActiveVyView() : nullptr;
      const OdGeVector3d sight = view ? view->viewDir() : OdGeVector3d::kZAxis;
      double d = 0.0;
      // On the curve itself, or when the distance cannot be found, the side is undecided. Taking
      // the previous distance keeps the block from jumping to the other side there.
      if (VyCurvesHelper::GetSignedDistance(point, curve, sight, d) != 0 || std::fabs(d) <= 1e-10)
        d = memory.distance;
      memory.distance = d;
      // Point 0 to point 1 is the parameter's alignment direction in block coordinates. The
      // tangent is brought into the same system, and both lose their Z, so that the angle is
      // measured in the block's plane.
      OdGeVector3d direction = parameter->GetUpdatedPosition(1) - parameter->GetUpdatedPosition(0);
      OdGeVector3d local = tangent;
      local.transformBy(OdGeMatrix3d(xform).invert());
      local.z = 0.0;
      direction.z = 0.0;
      if (!direction.isZeroLength() && !local.isZeroLength()) {
        // Counted about the block's Z axis. With the direction along X and the tangent along Y the
        // angle is a quarter turn; a positive distance adds half a turn, making three quarters, so
        // the block faces the other side.
        const double a = direction.normal().angleTo(local.normal(), OdGeVector3d::kZAxis);
        // The grip now goes to the snap point instead of the cursor, which makes the snap point a
        // fixed centre for the rotation.
        move = OdGeMatrix3d::translation(snap - from);
        memory.rotation = OdGeMatrix3d::rotation(d > 0.0 ? a + M_PI : a, reference->normal(), snap);
        memory.valid = true;
      }
    }
  }
  OdGeMatrix3d result = move;
  // The product applies the move first and the rotation second. After a fresh snap the rotation's
  // centre is where the grip has just arrived, so turning does not take it away again.
  if (memory.valid)
    result = memory.rotation * move;
  return reference->transformBy(result) == eOk;
}

// Stops at the first alignment grip found; a block without a graph has none.
bool HasAlignmentGrip(const OdDbObjectId& blockId)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyDbCustBlockGraphPtr graph = service ? service->GetUpdatedGraph(blockId) : CVyDbCustBlockGraphPtr();
  if (graph.isNull())
    return false;
  for (int id : graph->GetAllNodeIds())
    if (!CVyCustBlockAlignmentGrip::cast(graph->GetNode(id).get()).isNull())
      return true;
  return false;
}

// True from the moment the settings were saved until Reset has given them back.
bool IsDragging() { return alignmentReactor().IsActive(); }

// The address is that of the static reactor, so the receiver must not delete it.
OdEdCommandStackReactor* EditReactor() { return &alignmentReactor(); }
} // namespace VyBlockInstanceAlignmentGrip
