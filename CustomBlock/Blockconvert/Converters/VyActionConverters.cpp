/*
 * Converts the actions of a dynamic block's evaluation graph into CVyCustBlockAction objects. Each
 * converter first runs the shared step, which maps the selected entities and elements into set 0,
 * then attaches the action to a point of its parameter and adds its own data. The stretching kinds
 * read set 0 back and reorder it, so the shared step has to come first. Parameters and elements
 * are found as destination nodes, so those must already exist. Lookup finds its parameter through
 * graph edges and writes its table there. An action left without a parameter is rejected in
 * OnDefinitionDataCreated.
 */
#include "VyActionConverters.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "VyConverterSupport.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

namespace VyCustBlockConverter
{
// The second name is the parent whose UpdateDefinitionData runs first. Scale and rotate go through
// BaseOverrideActionConverter because they also carry a base point; that parent attaches them to
// their parameter, while the others attach themselves.
VY_DEFINE_CONVERTER(MoveActionConverter, ActionConverter)
VY_DEFINE_CONVERTER(StretchActionConverter, ActionConverter)
VY_DEFINE_CONVERTER(PolarStretchActionConverter, ActionConverter)
VY_DEFINE_CONVERTER(ScaleActionConverter, BaseOverrideActionConverter)
VY_DEFINE_CONVERTER(RotateActionConverter, BaseOverrideActionConverter)
VY_DEFINE_CONVERTER(ArrayActionConverter, ActionConverter)
VY_DEFINE_CONVERTER(FlipActionConverter, ActionConverter)
VY_DEFINE_CONVERTER(LookupActionConverter, ActionConverter)

using support::nodeIdOf;
using support::take;

namespace
{
// True when the action's named connection is bound to the given property of that node. One
// connection can have several bindings, so all are compared, without regard to case.
bool boundTo(const OdDbBlockAction* action, const wchar_t* connection, OdUInt64 node, const wchar_t* name)
{
  for (const OdString& bound : action->boundConnections(OdString(connection), node))
    if (bound.iCompare(name) == 0)
      return true;
  return false;
}

// Reduces the text to plain ASCII for the C number parsers. Any other character becomes '?', which
// no number contains, so parsing stops there: "12°" turns into "12?" and still reads as 12.
std::string narrow(const OdString& text)
{
  std::string out;
  for (const OdChar* c = text.c_str(); *c; ++c)
    out += *c < 128 ? static_cast<char>(*c) : '?';
  return out;
}

// A decimal integer at the start of the text (white space and a sign allowed); 0 without digits.
OdInt32 leadingInteger(const OdString& text)
{
  const std::string s = narrow(text);
  errno = 0;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  // strtoll itself saturates at the long long limits, so even a far longer number arrives here as
  // a huge value and is clamped: "3000000000" gives INT_MAX instead of wrapping to a negative
  // number.
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return static_cast<OdInt32>(v);
}

// Reads the number at the start and ignores what follows: "2.5 mm" gives 2.5, and text without a
// leading number gives 0.
double leadingReal(const OdString& text) { return std::strtod(narrow(text).c_str(), nullptr); }

// A cell's text as a value of the type its column's parameter holds.
OdResBufPtr cellValue(const OdString& text, int type, const CVyCustBlockParameter* parameter)
{
  // A visibility parameter holds the index of a state, while the cell holds the state's name, so
  // the name is looked up here. This must come before the switch, which would try to parse the
  // name as a number.
  if (const CVyCustBlockVisibilityParameter* visibility =
        CVyCustBlockVisibilityParameter::cast(parameter).get()) {
    // Stays -1 when no state has the cell's name. The loop ends at the first match, so of two
    // names that differ only in case the earlier one wins.
    OdInt32 index = -1;
    for (unsigned i = 0; i < visibility->GetStateCount() && index < 0; ++i)
      if (visibility->GetStateName(i).iCompare(text.c_str()) == 0)
        index = static_cast<OdInt32>(i);
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(index);
    return rb;
  }
  // The buffer keeps the type the parameter itself uses, and the text is fitted to it: "90.7"
  // becomes 90.7 for type 40 but 90 for type 90.
  OdResBufPtr rb = OdResBuf::newRb(type);
  switch (type) {
  case 1:
    rb->setString(text);
    break;
  case 40:
  case 50:
  case 5001:
  case 5004:
    rb->setDouble(leadingReal(text));
    break;
  case 70:
  case 5003:
    // Clamped before the cast, because a plain narrowing would wrap: "40000" is stored as 32767,
    // not as -25536.
    rb->setInt16(static_cast<OdInt16>(std::max(-32768, std::min(32767, leadingInteger(text)))));
    break;
  case 280:
    rb->setInt8(static_cast<OdInt8>(std::max(-128, std::min(127, leadingInteger(text)))));
    break;
  case 90:
  case 5010:
    rb->setInt32(leadingInteger(text));
    break;
  default:
    break; // a value type a table cell cannot give: left empty
  }
  return rb;
}
} // namespace

// Picks the point from the number of points the parameter has, the kind of action and, for moves,
// the bound connections. Every early return leaves the destination without a parameter, which
// OnDefinitionDataCreated later takes as the reason to reject the action.
void AttachActionToParameter(Context* context, const OdSmartPtr<OdDbBlockAction>& source,
                             const OdSmartPtr<CVyCustBlockAction>& dest)
{
  if (!context || source.isNull() || dest.isNull() || source->parameter() == 0)
    return;
  const OdUInt64 parameterNode = source->parameter();
  // The parameter is found by the node id of its source, but the destination action stores the
  // element id of the converted one. The two numberings must not be mixed.
  OdSmartPtr<CVyCustBlockParameter> parameter =
    CVyCustBlockParameter::cast(context->GetDestNode(static_cast<unsigned long>(parameterNode)).get());
  if (parameter.isNull())
    return;
  // -1 means that no rule below has matched.
  int point = -1;
  // Tested before the kind of action, since with a single point there is nothing to choose and the
  // fixed indices 1 and 2 further down would be out of range.
  if (parameter->GetPointCount() == 1) {
    point = 0;
  } else if (!OdDbBlockMoveAction::cast(source.get()).isNull() ||
             !OdDbBlockPolarStretchAction::cast(source.get()).isNull()) {
    // The bindings tell which end the action follows: a delta bound to an End property means the
    // far end, anything else the base point.
    const bool x = boundTo(source, L"DeltaX", parameterNode, L"EndXDelta");
    if (parameter->GetPointCount() == 2) {
      point = x ? 1 : 0;
    } else {
      const bool y = boundTo(source, L"DeltaY", parameterNode, L"EndYDelta");
      // With neither pair equal to one point or two, both axes decide: X and Y bound give point 1,
      // X alone 2, Y alone 3, none 0. An action with only DeltaY bound to EndYDelta therefore
      // follows point 3.
      point = x && y ? 1 : x ? 2 : y ? 3 : 0;
    }
  } else if (!OdDbBlockScaleAction::cast(source.get()).isNull()) {
    point = 1;
  } else if (!OdDbBlockRotateAction::cast(source.get()).isNull()) {
    point = 2;
  } else if (!OdDbBlockArrayAction::cast(source.get()).isNull()) {
    point = 1;
  } else if (!OdDbBlockFlipAction::cast(source.get()).isNull()) {
    point = 0;
  }
  // Reached for kinds without a rule here, such as lookup, which sets its parameter itself.
  if (point < 0)
    return;
  dest->SetParameter(parameter->GetElementId());
  dest->SetParameterPointIndex(point);
}

// The step shared by all actions: fills selection set 0 with the converted entities and elements.
// No point indices are given here; the stretching converters read the set back and write it again
// with them.
bool ActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  ElementConverter::UpdateDefinitionData(context, source);
  OdSmartPtr<OdDbBlockAction> src;
  OdSmartPtr<CVyCustBlockAction> dest;
  if (!take(context, source, src, dest))
    return false;
  OdDbObjectIdArray entities;
  for (const OdDbObjectId& id : src->entitySelectionSet()) {
    // An entity with no counterpart in the new block is dropped from the selection, and the action
    // is still converted with the rest.
    const OdDbObjectId mapped = context->GetDestObjectId(id);
    if (mapped.isValid())
      entities.push_back(mapped);
  }
  CVyIntArray elements;
  for (OdUInt64 node : src->elementSelectionSet()) {
    // The selection can name graph nodes that are not block elements; these have no place in the
    // destination's element list.
    if (OdDbBlockElement::cast(context->GetSrcGraph()->getNode(node).get()).isNull())
      continue;
    CVyCustBlockElementPtr element = context->GetDestNode(static_cast<unsigned long>(node));
    if (!element.isNull())
      elements.push_back(element->GetElementId());
  }
  // The action's display location goes to its parameter as the activity icon position. With
  // several actions on one parameter, the last one converted decides.
  if (src->parameter() != 0) {
    OdSmartPtr<CVyCustBlockParameter> parameter =
      CVyCustBlockParameter::cast(context->GetDestNode(static_cast<unsigned long>(src->parameter())).get());
    if (!parameter.isNull())
      parameter->SetActivityIconPosition(src->displayLocation());
  }
  dest->SetEntities(0, entities);
  dest->SetElements(0, elements);
  return true;
}

// Actions have no custom data of their own to copy, so beyond the parent's step this only confirms
// that source and destination are a pair of actions.
bool ActionConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ElementConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockAction> src;
  OdSmartPtr<CVyCustBlockAction> dest;
  return take(context, source, src, dest);
}

void ActionConverter::OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const
{
  if (!context || source.isNull())
    return;
  OdSmartPtr<CVyCustBlockAction> dest =
    CVyCustBlockAction::cast(context->GetDestNode(nodeIdOf(source)).get());
  // Element id 0 stands for "no parameter". Checking it here, rather than in the converters,
  // catches every path on which AttachActionToParameter returned without setting anything.
  if (!dest.isNull() && dest->GetParameter() == 0)
    context->RejectElement(nodeIdOf(source));
}

// Adds the base point to the shared step. Scale and rotate rely on the attachment made here and do
// not repeat it.
bool BaseOverrideActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockActionWithBasePt> src;
  OdSmartPtr<CVyCustBlockAction> dest;
  if (!take(context, source, src, dest))
    return false;
  AttachActionToParameter(context, OdSmartPtr<OdDbBlockAction>(src.get()), dest);
  const bool dependent = src->dependent();
  // The flag decides how the vector is read: a dependent base is an offset from the parameter's
  // point, an independent one is the position itself measured from the origin. Passing one with
  // the other's flag would misplace the base.
  dest->SetBaseOffset(dependent ? src->basePointOffset() : src->basePoint().asVector(), dependent);
  return true;
}

// ---- move and stretch ----

OdRxClass* MoveActionConverter::GetSrcClass() const { return OdDbBlockMoveAction::desc(); }
OdRxClass* MoveActionConverter::GetDestClass(OdDbEvalExprPtr) const { return CVyCustBlockMoveAction::desc(); }
OdRxClass* StretchActionConverter::GetSrcClass() const { return OdDbBlockStretchAction::desc(); }
OdRxClass* StretchActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockStretchAction::desc();
}
OdRxClass* PolarStretchActionConverter::GetSrcClass() const { return OdDbBlockPolarStretchAction::desc(); }
OdRxClass* PolarStretchActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockPolarStretchAction::desc();
}

namespace
{
// The part move and stretch have in common: attachment, distance multiplier, angle offset and
// distance type. The source is taken as a move action, so a stretch action has to cast to
// OdDbBlockMoveAction as well; otherwise this fails and so does the stretch.
bool moveStep(Context* context, const OdDbEvalExprPtr& source, OdSmartPtr<OdDbBlockMoveAction>& src,
              OdSmartPtr<CVyCustBlockAction>& dest)
{
  if (!take(context, source, src, dest))
    return false;
  AttachActionToParameter(context, OdSmartPtr<OdDbBlockAction>(src.get()), dest);
  // Kept within 0 to 2 before the cast to the enum, so a stored 7 becomes 2 and a negative value
  // 0.
  const int type = std::max(0, std::min(2, src->distanceType()));
  dest->SetAngleOffsetAndDistanceMultiplier(src->distanceMultiplier(), src->angleOffset(),
                                            static_cast<CVyCustBlockAction::DistanceType>(type));
  return true;
}

// Set 0 of a stretching action: the stretched entities and elements first, with their points;
// then the rest of the selection as it was; and the frame.
void writeStretchSets(Context* context, const OdSmartPtr<CVyCustBlockAction>& dest,
                      const OdArray<OdDbObjectId>& stretchEntities,
                      const std::function<OdArray<int>(unsigned)>& pointsOf,
                      const std::vector<std::pair<OdUInt64, OdArray<int>>>& stretchElements,
                      const OdArray<OdGePoint3d>& stretchFrame)
{
  // The indices run parallel to the entities, so both are read together and rebuilt together. From
  // here on, every push to one list needs a push to the other.
  OdArray<CVyIntArray> oldIndices;
  const OdDbObjectIdArray oldEntities = dest->GetEntities(0, &oldIndices);
  OdDbObjectIdArray entities;
  OdArray<CVyIntArray> indices;
  for (unsigned i = 0; i < stretchEntities.size(); ++i) {
    const OdDbObjectId mapped = context->GetDestObjectId(stretchEntities[i]);
    // Skipping before either push keeps the lists in step; i still counts source entities, which
    // is what pointsOf expects.
    if (!mapped.isValid())
      continue;
    entities.push_back(mapped);
    CVyIntArray points;
    for (int p : pointsOf(i))
      points.push_back(p);
    indices.push_back(points);
  }
  // What the shared step had selected but the stretch list does not name is kept, with its old
  // indices or an empty list. An entity in both appears once, with its stretch points: stretch {B}
  // and selection {A, B} give {B, A}.
  for (unsigned i = 0; i < oldEntities.size(); ++i)
    if (!entities.contains(oldEntities[i])) {
      entities.push_back(oldEntities[i]);
      indices.push_back(i < oldIndices.size() ? oldIndices[i] : CVyIntArray());
    }
  dest->SetEntities(0, entities, &indices);

  // The same merge for elements, compared by destination element id since the old list holds
  // those, not source node ids.
  OdArray<CVyIntArray> oldElementIndices;
  const CVyIntArray oldElements = dest->GetElements(0, &oldElementIndices);
  CVyIntArray elements;
  OdArray<CVyIntArray> elementIndices;
  for (const auto& entry : stretchElements) {
    CVyCustBlockElementPtr element = context->GetDestNode(static_cast<unsigned long>(entry.first));
    if (element.isNull())
      continue;
    elements.push_back(element->GetElementId());
    CVyIntArray points;
    for (int p : entry.second)
      points.push_back(p);
    elementIndices.push_back(points);
  }
  for (unsigned i = 0; i < oldElements.size(); ++i)
    if (!elements.contains(oldElements[i])) {
      elements.push_back(oldElements[i]);
      elementIndices.push_back(i < oldElementIndices.size() ? oldElementIndices[i] : CVyIntArray());
    }
  dest->SetElements(0, elements, &elementIndices);

  OdArray<OdGePoint3d> frame;
  // The frame is flattened to Z = 0; only its X and Y are used.
  for (const OdGePoint3d& p : stretchFrame)
    frame.push_back(OdGePoint3d(p.x, p.y, 0.0));
  // The last argument is true only from three corners on, as fewer enclose no area.
  dest->SetSelectionDefinition(0, &frame, frame.size() > 2);
}
} // namespace

bool MoveActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockMoveAction> src;
  OdSmartPtr<CVyCustBlockAction> dest;
  // moveStep accepts any CVyCustBlockAction as destination, so the exact kinds are checked here,
  // before anything specific to a move is written.
  if (OdDbBlockMoveAction::cast(source.get()).isNull() ||
      CVyCustBlockMoveAction::cast(context->GetDestNode(nodeIdOf(source)).get()).isNull())
    return false;
  return moveStep(context, source, src, dest);
}

bool StretchActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockStretchAction> stretch = OdDbBlockStretchAction::cast(source.get());
  if (stretch.isNull() ||
      CVyCustBlockStretchAction::cast(context->GetDestNode(nodeIdOf(source)).get()).isNull())
    return false;
  OdSmartPtr<OdDbBlockMoveAction> src;
  OdSmartPtr<CVyCustBlockAction> dest;
  if (!moveStep(context, source, src, dest))
    return false;

  // Comes after the shared step, whose set 0 it reads and replaces. The lambda holds a reference
  // to the local pointer, which is fine because it is called only during this call.
  writeStretchSets(
    context, dest, stretch->stretchEntities(), [&](unsigned i) { return stretch->stretchPointIndices(i); },
    stretch->stretchElements(), stretch->frame());
  return true;
}

bool PolarStretchActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockPolarStretchAction> src;
  OdSmartPtr<CVyCustBlockPolarStretchAction> polar;
  if (!take(context, source, src, polar))
    return false;
  // The helpers take the general action type; this pointer refers to the same object as polar, so
  // what they write lands in the polar action.
  const OdSmartPtr<CVyCustBlockAction> dest(polar.get());
  AttachActionToParameter(context, OdSmartPtr<OdDbBlockAction>(src.get()), dest);
  // A polar stretch has no distance type of its own.
  dest->SetAngleOffsetAndDistanceMultiplier(src->distanceMultiplier(), src->angleOffset(),
                                            CVyCustBlockAction::kDistanceXY);
  // Must run before set 1 is built below, which compares against the finished set 0.
  writeStretchSets(
    context, dest, src->stretchEntities(), [&](unsigned i) { return src->stretchPointIndices(i); },
    src->stretchElements(), src->frame());
  // Set 1: what only rotates, left out when set 0 has it already.
  const OdDbObjectIdArray main = dest->GetEntities(0);
  OdDbObjectIdArray rotateOnly;
  for (const OdDbObjectId& id : src->rotateOnlySelectionSet()) {
    const OdDbObjectId mapped = context->GetDestObjectId(id);
    if (mapped.isValid() && !main.contains(mapped))
      rotateOnly.push_back(mapped);
  }
  dest->SetEntities(1, rotateOnly);
  const CVyIntArray mainElements = dest->GetElements(0);
  CVyIntArray rotateOnlyElements;
  for (OdUInt64 node : src->rotateOnlyElementSelectionSet()) {
    if (OdDbBlockElement::cast(context->GetSrcGraph()->getNode(node).get()).isNull())
      continue;
    CVyCustBlockElementPtr element = context->GetDestNode(static_cast<unsigned long>(node));
    // Compared by element id, so an element that already stretches is not listed a second time for
    // rotation.
    if (!element.isNull() && !mainElements.contains(element->GetElementId()))
      rotateOnlyElements.push_back(element->GetElementId());
  }
  dest->SetElements(1, rotateOnlyElements);
  return true;
}

// ---- scale, rotate, array, flip ----

OdRxClass* ScaleActionConverter::GetSrcClass() const { return OdDbBlockScaleAction::desc(); }
OdRxClass* ScaleActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockScaleAction::desc();
}
OdRxClass* RotateActionConverter::GetSrcClass() const { return OdDbBlockRotateAction::desc(); }
OdRxClass* RotateActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockRotateAction::desc();
}
OdRxClass* ArrayActionConverter::GetSrcClass() const { return OdDbBlockArrayAction::desc(); }
OdRxClass* ArrayActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockArrayAction::desc();
}
OdRxClass* FlipActionConverter::GetSrcClass() const { return OdDbBlockFlipAction::desc(); }
OdRxClass* FlipActionConverter::GetDestClass(OdDbEvalExprPtr) const { return CVyCustBlockFlipAction::desc(); }

bool ScaleActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  // The parent has done all the work, base offset and attachment included. What is left is to
  // confirm that both sides really are scale actions.
  if (!BaseOverrideActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockScaleAction> src;
  OdSmartPtr<CVyCustBlockScaleAction> dest;
  return take(context, source, src, dest);
}

bool RotateActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!BaseOverrideActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockRotateAction> src;
  OdSmartPtr<CVyCustBlockRotateAction> dest;
  return take(context, source, src, dest);
}

bool ArrayActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockArrayAction> src;
  OdSmartPtr<CVyCustBlockArrayAction> dest;
  if (!take(context, source, src, dest))
    return false;
  // Attached before the spacings are set; with a parameter of more than one point, an array action
  // follows point 1.
  AttachActionToParameter(context, OdSmartPtr<OdDbBlockAction>(src.get()),
                          OdSmartPtr<CVyCustBlockAction>(dest.get()));
  // The action refuses a spacing too small to repeat by; the default stays then.
  dest->SetColumnDistance(src->columnOffset());
  dest->SetRowDistance(src->rowOffset());
  return true;
}

bool FlipActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockFlipAction> src;
  OdSmartPtr<CVyCustBlockFlipAction> dest;
  if (!take(context, source, src, dest))
    return false;
  AttachActionToParameter(context, OdSmartPtr<OdDbBlockAction>(src.get()),
                          OdSmartPtr<CVyCustBlockAction>(dest.get()));
  return true;
}

// ---- lookup ----

OdRxClass* LookupActionConverter::GetSrcClass() const { return OdDbBlockLookupAction::desc(); }
OdRxClass* LookupActionConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockLookupAction::desc();
}

// Rebuilds the action's table in the lookup parameter. The columns are first collected in local
// lists and written only at the end, so a column that cannot be converted leaves the parameter's
// table untouched.
bool LookupActionConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ActionConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockLookupAction> src;
  OdSmartPtr<CVyCustBlockLookupAction> dest;
  if (!take(context, source, src, dest))
    return false;

  // The lookup parameter is the first one that feeds the action through an edge in use.
  OdArray<OdDbEvalEdgeInfo> edges;
  context->GetSrcGraph()->getIncomingEdges(source->nodeId(), edges);
  // 0 marks "not found", and the conversion fails with it below.
  OdUInt64 lookupNode = 0;
  for (const OdDbEvalEdgeInfo& edge : edges)
    if (!edge.isSuppressed() &&
        !OdDbBlockLookUpParameter::cast(context->GetSrcGraph()->getNode(edge.from()).get()).isNull()) {
      lookupNode = edge.from();
      break;
    }
  if (lookupNode == 0)
    return false;
  OdSmartPtr<CVyCustBlockLookupParameter> lookup =
    CVyCustBlockLookupParameter::cast(context->GetDestNode(static_cast<unsigned long>(lookupNode)).get());
  if (lookup.isNull())
    return false;
  // Set directly instead of through AttachActionToParameter, which has no rule for lookup actions
  // and would need the parameter's node from the action, not from an edge.
  dest->SetParameter(lookup->GetElementId());
  dest->SetParameterPointIndex(0);

  const auto& rows = src->rows();
  const auto& columns = src->columns();
  // Below, each row is indexed by column number, so a row shorter than the column list would be
  // read past its end. Longer rows are accepted and their extra cells ignored.
  for (const auto& row : rows)
    if (row.size() < columns.size())
      return false;

  // One input column ready to be written: the destination element, which of its values the column
  // sets, and one value per row in row order.
  struct Collected
  {
    int element;
    int valueIndex;
    std::vector<OdResBufPtr> values;
  };
  std::vector<Collected> collected;
  std::vector<OdString> states;
  OdString unmatched;
  bool readOnly = false;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const OdDbBlockLookupAction::Column& column = columns[k];
    if (!column.isInput) {
      // An output column belongs to the lookup parameter it names; those of other lookup
      // parameters are left out. The one kept supplies the state names, one per row.
      if (column.parameter != lookupNode)
        continue;
      unmatched = column.unmatched;
      // The flag is inverted: a table that allows unmatched values gives a parameter that can be
      // set.
      readOnly = !column.allowUnmatched;
      for (const auto& row : rows)
        states.push_back(row[k]);
      continue;
    }
    OdSmartPtr<CVyCustBlockParameter> parameter =
      CVyCustBlockParameter::cast(context->GetDestNode(static_cast<unsigned long>(column.parameter)).get());
    // A column whose parameter was not converted or has no values is skipped, and the rest of the
    // table is still built.
    if (parameter.isNull() || parameter->GetValueInfoCount() == 0)
      continue;
    int valueIndex = 0;
    // Parameters with several values need the column's property name to tell which is meant. For a
    // point, "UpdatedY" gives 2, "UpdatedX" 1 and any other name 0. Another kind with two or more
    // values has no mapping here, so the whole lookup fails rather than set the wrong value.
    if (parameter->GetValueInfoCount() >= 2) {
      const OdString& name = column.property;
      if (!CVyCustBlockPointParameter::cast(parameter.get()).isNull())
        valueIndex = name.iCompare(L"UpdatedX") == 0 ? 1 : name.iCompare(L"UpdatedY") == 0 ? 2 : 0;
      else if (!CVyCustBlockPolarParameter::cast(parameter.get()).isNull())
        valueIndex = name.iCompare(L"UpdatedAngle") == 0 ? 1 : 0;
      else if (!CVyCustBlockXYParameter::cast(parameter.get()).isNull())
        valueIndex = name.iCompare(L"UpdatedDistanceY") == 0 ? 1 : 0;
      else
        return false;
    }
    // Read only for its type, so that the cells are stored in the form the parameter already uses.
    OdResBufPtr current = parameter->GetValue(static_cast<unsigned>(valueIndex));
    if (current.isNull())
      continue;
    Collected c{parameter->GetElementId(), valueIndex, {}};
    for (const auto& row : rows)
      c.values.push_back(cellValue(row[k], current->restype(), parameter));
    collected.push_back(c);
  }

  // The order of collected fixes the column numbers used in the last loop. Skipped columns are not
  // in it, so these differ from the source's: if column 0 is skipped, source column 1 becomes 0.
  for (const Collected& c : collected)
    lookup->AddParameterId(c.element, c.valueIndex);
  for (std::size_t i = 0; i < states.size(); ++i) {
    lookup->AddState();
    lookup->SetStateName(static_cast<unsigned>(i), states[i]);
  }
  lookup->SetUnmatchedStateName(unmatched);
  lookup->SetReadOnly(readOnly);
  // Comes last, since a cell is addressed by a column and a state that the loops above have added.
  for (std::size_t i = 0; i < collected.size(); ++i)
    for (std::size_t r = 0; r < collected[i].values.size(); ++r)
      lookup->SetParameterValue(static_cast<unsigned>(i), static_cast<unsigned>(r), collected[i].values[r]);
  return true;
}
} // namespace VyCustBlockConverter
