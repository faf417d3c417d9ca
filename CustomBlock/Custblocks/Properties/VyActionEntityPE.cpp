// The rows of activity entities: the activity's name and kind, its selection sets with the
// vertices of their frames, its distance and angle overrides, its base and, for a lookup, its
// value table; a pattern's column and row distances.
#include "VyPropertyEntityPEs.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyunitsformatter.h"
#include "cvysystemservices.h"

// The second argument is the parent class. Each kind of activity derives from
// CVyPropertyActionEntityPE, so that class must be registered before the kinds, which is the order
// the module registry follows.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyActionEntityPE, CVyPropertyBlockEditorEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyArrayActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyMoveActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyStretchActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyScaleActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyRotateActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyPolarStretchActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyFlipActionEntityPE, CVyPropertyActionEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyLookupActionEntityPE, CVyPropertyActionEntityPE)

CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyActionEntityPE::s_Names;
// Each class has a list of its own, so the fixed rows of one kind don't turn up on another. Of the
// lists in this group, the pattern's is the one with a builder, buildArray; the others are passed
// on with none.
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyArrayActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyMoveActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyStretchActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyScaleActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyRotateActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyPolarStretchActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyFlipActionEntityPE::s_Names;
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyLookupActionEntityPE::s_Names;

namespace
{
using PE = CVyPropertyBlockEditorEntityPE;
using Description = CVyCustBlockPropertyActionDescription;
using Row = CVyPropertyDescription;

// Tells the rows apart: it is stored in each description as m_kind, and GetValue and SetValue
// switch on it. A new row needs a value here, a make call in Create and a case in both switches.
enum Kind
{
  kName = 0,
  kType = 1,
  kSelection = 2,
  kTable = 3,
  kVertex = 4,
  kVertexX = 5,
  kVertexY = 6,
  kBaseType = 7,
  kBaseX = 8,
  kBaseY = 9,
  kDistanceType = 10,
  kMultiplier = 11,
  kAngleOffset = 12
};

// Gives null for a null object, for an object of another class, and while the entity class is not
// registered, when desc() is null. The static_cast is reached only after isKindOf has confirmed
// the type.
CVyDbCustBlockActionEntity* actionEntity(OdRxObject* object)
{
  return object && CVyDbCustBlockActionEntity::desc() && object->isKindOf(CVyDbCustBlockActionEntity::desc())
           ? static_cast<CVyDbCustBlockActionEntity*>(object)
           : nullptr;
}

// Tags count from 0 in the order of the texts, and SetValue reads those tags back. Reordering a
// list therefore changes what a choice means: in the distance list, tag 1 is "X Distance".
CVyVariantCollection choices(std::initializer_list<const char*> texts, int current)
{
  CVyVariantCollection list;
  int tag = 0;
  for (const char* text : texts)
    list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", text)), tag++));
  list.SetCurrentIndex(current);
  return list;
}

// Returns a row made with new, which the caller takes over. The element id stored in it is how the
// get and set methods find the activity again later, since the row keeps no pointer to it.
Description* make(const CVyCustBlockAction* action, int kind, unsigned selection, const CVyString& name,
                  const char* group, const char* dark, const char* light, int type, const wchar_t* guid, bool typed)
{
  // The last argument marks the type and selection rows as read-only, and
  // IsDynamicPropertyCustomBlockReadOnly reports it.
  auto* row = new Description(action->GetElementId(), selection, kind, kind == kType || kind == kSelection);
  row->SetName(name);
  row->SetCategory(PE::Tr("property_groups", group));
  row->SetDarkIcon(CVyString(dark));
  // Rows with a single icon pass null for the light one and show the dark icon in both themes.
  row->SetLightIcon(CVyString(light ? light : dark));
  // Untyped rows leave the type unset; a typed row without an identifier gets an empty one.
  if (typed)
    row->SetType(CVyPropertyTypeImpl(type, guid ? CVyString(guid) : CVyString()));
  return row;
}

CVyString actionName(const char* text) { return PE::Tr("action_properties", text); }

// Position p of the frame by the index variant: an integer counts from 0, anything else is 0.
bool framePoint(const CVyCustBlockAction* action, unsigned set, const CVyVariant& index, OdGePoint3d& point,
                unsigned& position)
{
  // The set number is tested before the frame is asked for, so a row left over from a larger
  // selection count can't reach a set that isn't there.
  if (set >= action->GetRequiredSelectionSetCount())
    return false;
  const OdArray<OdGePoint3d>& frame = action->GetSelectionDefinition(set);
  const int at = index.GetType() == CVyVariant::kInt32 ? index.GetInt32() : 0;
  // The negative test has to precede the conversion to unsigned, where -1 would become a huge
  // number. With a frame of four points, index 3 gives the last one and index 4 gives false. The
  // outputs are written on success alone.
  if (frame.isEmpty() || at < 0 || unsigned(at) >= frame.size())
    return false;
  position = unsigned(at);
  point = frame[position];
  return true;
}

// The active drawing's units formatter, which knows the current UCS; null without a drawing.
CVyUnitsFormatter* formatterOf(const CVyCustBlockAction*)
{
  // The action is not used: the formatter comes from the active document, so coordinates follow
  // the UCS the user is working in.
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* drawing = document ? document->GetVyDatabase() : nullptr;
  return drawing ? drawing->GetUnitsFormatter() : nullptr;
}

// The values shown and typed are UCS coordinates, while frames are stored untransformed. Without a
// formatter the point passes through as it is, and fromUcs does the same, so the pair stays
// consistent.
OdGePoint3d toUcs(const CVyCustBlockAction* action, const OdGePoint3d& point)
{
  CVyUnitsFormatter* formatter = formatterOf(action);
  return formatter ? formatter->PointToUCS(point) : point;
}

OdGePoint3d fromUcs(const CVyCustBlockAction* action, const OdGePoint3d& point)
{
  CVyUnitsFormatter* formatter = formatterOf(action);
  return formatter ? formatter->PointFromUCS(point) : point;
}

// True when the dialog's OK kept its edits; on Cancel, or with no dialog to run, the table is as
// it was and the row says it was not changed.
bool runValueTable(CVyCustBlockAction* action, CVyDbCustBlockActionEntity* entity)
{
  // Opened for writing because the dialog edits the table inside the graph directly, and a cancel
  // writes the old contents back.
  CVyDbCustBlockGraphPtr graph = action->GetBlockGraph(OdDb::kForWrite);
  CVyCustBlockLookupParameterPtr table =
    graph.isNull() ? CVyCustBlockLookupParameterPtr()
                   : CVyCustBlockLookupParameter::cast(graph->GetNode(action->GetParameter()).get());
  CVyLookupTableDialogRunner run = VyGetLookupTableDialogRunner();
  // Tested before anything is saved or changed: a lookup activity without its table, or a program
  // without a dialog, leaves the drawing untouched.
  if (table.isNull() || !run)
    return false;
  // The whole table as it was, for a cancel.
  const OdString unmatched = table->GetUnmatchedStateName();
  OdStringArray states;
  for (unsigned s = 0; s < table->GetStateCount(); ++s)
    states.append(table->GetStateName(s));
  // Each column is known by a pair, and both parts are needed to add it again with AddParameterId.
  std::vector<std::pair<int, int>> columns;
  // Indexed by column, then by state, so cells[2][0] is the first state's value in the third
  // column. The restoring loops depend on the same order.
  std::vector<std::vector<OdResBufPtr>> cells;
  for (unsigned c = 0; c < table->GetParameterCount(); ++c) {
    columns.push_back(table->GetParameterId(c));
    std::vector<OdResBufPtr> column;
    for (unsigned s = 0; s < table->GetStateCount(); ++s)
      column.push_back(table->GetParameterValue(c, s));
    cells.push_back(column);
  }
  const bool readOnly = table->IsReadOnly();
  // The dialog gets the activity's entity as its single entity; the table is named by the element
  // id in the last argument.
  OdDbObjectIdArray ids;
  ids.append(entity->objectId());
  const int answer = run(ACTIVE_DOCUMENT(), graph->objectId(), ids, table->GetElementId());
  if (answer == 1) {
    // The table belongs to the parameter, so that entity is marked as changed too, with undo
    // recording; SetDynamicPropertyCustomBlock marks only the activity's. If there is no such
    // entity or it can't be opened, the edits still stand.
    if (OdDbObjectPtr parameter = entity->GetConnectedParameterEntity().openObject(OdDb::kForWrite))
      parameter->assertWriteEnabled(true, true);
    return true;
  }
  // Index 0 is removed until nothing is left, as the remaining columns move down after each
  // removal. Columns and states are both emptied first so that the indices used below start again
  // from 0.
  while (table->GetParameterCount() > 0)
    table->RemoveParameter(0);
  while (table->GetStateCount() > 0)
    table->RemoveState(0);
  table->SetUnmatchedStateName(unmatched);
  for (unsigned s = 0; s < states.size(); ++s) {
    // AddState appends, and the new state is then named by its index s. This holds because the
    // table has no states at the start of the loop.
    table->AddState();
    table->SetStateName(s, states[s]);
  }
  for (unsigned c = 0; c < columns.size(); ++c) {
    // States are already in place at this point, so each new column can take its saved value for
    // every one of them.
    table->AddParameterId(columns[c].first, columns[c].second);
    for (unsigned s = 0; s < cells[c].size(); ++s)
      table->SetParameterValue(c, s, cells[c][s]);
  }
  table->SetReadOnly(readOnly);
  // Refuses the set although the graph was open for writing: the caller then doesn't mark the
  // entity, so a cancelled dialog leaves no undo step for it.
  return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------

std::vector<Description*> Description::Create(const CVyCustBlockAction* action)
{
  // Builds the rows anew for the activity's present state, so which rows appear depends on its
  // selections, overrides and parameter at this moment. The caller takes over the pointers, and a
  // null action gives an empty list.
  std::vector<Description*> rows;
  if (!action)
    return rows;
  rows.push_back(make(action, kName, 0, actionName("Activity name"), "Misc",
                      ":/Constraint/svg_icons/dark/Constraint/name.svg",
                      ":/Constraint/svg_icons/light/Constraint/name.svg", 0, nullptr, false));
  rows.push_back(make(action, kType, 0, actionName("Activity type"), "Misc",
                      ":/images/svg_icons/dark/modify/QuickModify.svg",
                      ":/images/svg_icons/light/modify/quickModify.svg", 0, nullptr, false));
  const unsigned sets = action->GetRequiredSelectionSetCount();
  for (unsigned i = 0; i < sets; ++i) {
    // A single set has a neutral name. With two, as an activity that both stretches and rotates
    // would have, the first is the stretch set and the second the rotate set.
    const char* name = sets == 1 ? "Selection set" : i == 0 ? "Stretch Selection set" : "Rotate Selection set";
    rows.push_back(make(action, kSelection, i, actionName(name), "Misc", ":/images/svg_icons/dark/Select_Entities.svg",
                        ":/images/svg_icons/light/Select_Entities.svg", 0, nullptr, false));
    // Vertex rows belong to sets that need an area and are not regular selections. They carry the
    // set number, so two such sets have separate vertex rows.
    if (action->IsAreaRequired(i) && !action->IsRegularSelection(i)) {
      rows.push_back(make(action, kVertex, i, actionName("Current Vertex"), "Stretch frame",
                          ":/Geometry/svg_icons/dark/Geometry/Geometry_Vertex.svg",
                          ":/Geometry/svg_icons/light/Geometry/Geometry_Vertex.svg", CVyVariant::kCollection,
                          CVyPropertyType::kVertexGUID, true));
      rows.push_back(make(action, kVertexX, i, actionName("Vertex X"), "Stretch frame",
                          ":/Geometry/svg_icons/dark/Geometry/Geometry_VertexX.svg",
                          ":/Geometry/svg_icons/light/Geometry/Geometry_VertexX.svg", 0, CVyPropertyType::kVertexXGUID,
                          true));
      rows.push_back(make(action, kVertexY, i, actionName("Vertex Y"), "Stretch frame",
                          ":/Geometry/svg_icons/dark/Geometry/Geometry_VertexY.svg",
                          ":/Geometry/svg_icons/light/Geometry/Geometry_VertexY.svg", 0, CVyPropertyType::kVertexYGUID,
                          true));
    }
  }
  // Called without outputs, just to learn whether the activity has these overrides; the values are
  // read later in GetValue.
  if (action->HasAngleOffsetAndDistanceMultiplier()) {
    CVyDbCustBlockGraphPtr graph = action->GetBlockGraph(OdDb::kForRead);
    CVyCustBlockParameterPtr parameter =
      graph.isNull() ? CVyCustBlockParameterPtr()
                     : CVyCustBlockParameter::cast(graph->GetNode(action->GetParameter()).get());
    // The choice between XY, X and Y distance is offered for parameters with more than three
    // points; otherwise the multiplier and angle stand alone.
    if (!parameter.isNull() && parameter->GetPointCount() > 3)
      rows.push_back(make(action, kDistanceType, 0, actionName("Distance Type"), "Overrides",
                          ":/images/svg_icons/dark/custom_block/parameters/xy.svg",
                          ":/images/svg_icons/light/custom_block/parameters/xy.svg", CVyVariant::kCollection, nullptr,
                          true));
    rows.push_back(make(action, kMultiplier, 0, actionName("Distance Multiplier"), "Overrides",
                        ":/Pattern/svg_icons/dark/Pattern/Pattern_Scale.svg", nullptr, 0, nullptr, false));
    rows.push_back(make(action, kAngleOffset, 0, actionName("Angle Offset"), "Overrides",
                        ":/Geometry/svg_icons/dark/Geometry/Geometry_Angle.svg",
                        ":/Geometry/svg_icons/light/Geometry/Geometry_Angle.svg", CVyVariant::kDouble,
                        CVyPropertyType::kAngleTotalGUID, true));
  }
  // Decides the captions: a dependent base is shown as an offset, an independent one as a
  // position. The captions are fixed when the list is built, so they follow a change of the base
  // type at the next listing.
  bool dependent = false;
  if (action->HasBaseOffset(nullptr, &dependent)) {
    rows.push_back(make(action, kBaseType, 0, actionName("Base type"), "Overrides",
                        ":/Misc/svg_icons/dark/Misc/Misc_DisplayLocked.svg",
                        ":/Misc/svg_icons/light/Misc/Misc_DisplayLocked.svg", CVyVariant::kCollection, nullptr, true));
    rows.push_back(make(action, kBaseX, 0, actionName(dependent ? "Base offset X" : "Base X"), "Overrides",
                        ":/Geometry/svg_icons/dark/Geometry/Geometry_DeltaX.svg",
                        ":/Geometry/svg_icons/light/Geometry/Geometry_DeltaX.svg", 0, CVyPropertyType::kCoordinateXGUID,
                        true));
    rows.push_back(make(action, kBaseY, 0, actionName(dependent ? "Base offset Y" : "Base Y"), "Overrides",
                        ":/Geometry/svg_icons/dark/Geometry/Geometry_DeltaY.svg",
                        ":/Geometry/svg_icons/light/Geometry/Geometry_DeltaY.svg", 0, CVyPropertyType::kCoordinateYGUID,
                        true));
  }
  // The cast gives null for other kinds of activity, which limits the table button to lookups.
  if (!CVyCustBlockLookupAction::cast(action).isNull())
    rows.push_back(make(action, kTable, 0, actionName("Value Table"), "Misc",
                        ":/images/svg_icons/dark/custom_block/actions/lookup.svg", nullptr, 0,
                        CVyPropertyType::kLineEditToolButtonGUID, true));
  // The rows share the same three static functions, which recover the row by dynamic_cast and let
  // its kind choose the behaviour.
  for (Description* row : rows) {
    row->SetIsDynamic(true);
    row->PutGetMethod(&CVyPropertyActionEntityPE::GetDynamicPropertyCustomBlock);
    row->PutSetMethod(&CVyPropertyActionEntityPE::SetDynamicPropertyCustomBlock);
    row->PutIsReadOnlyMethod(&CVyPropertyActionEntityPE::IsDynamicPropertyCustomBlockReadOnly);
  }
  return rows;
}

// An empty variant means that the row has no value for this activity, for example when an override
// has been removed since the rows were listed. The index matters to the vertex coordinate rows
// alone.
CVyVariant Description::GetValue(const CVyCustBlockAction* action, const CVyVariant& index) const
{
  if (!action)
    return CVyVariant();
  double multiplier = 0;
  double angle = 0;
  CVyCustBlockAction::DistanceType distanceType{};
  OdGeVector3d offset;
  bool dependent = false;
  switch (m_kind) {
  case kName:
    return CVyVariant(CVyString(action->GetName()));
  case kType:
    return CVyVariant(CVyString(action->GetBaseName()));
  case kSelection:
    // Drawn entities and graph elements are counted together: three lines and two parameters in
    // the set show as 5.
    return CVyVariant(int(action->GetEntities(m_selection).size() + action->GetElements(m_selection).size()));
  case kTable:
    // Just the caption of the button; the table itself is opened through SetValue.
    return CVyVariant(CVyString(L"..."));
  case kVertex: {
    CVyVariantCollection list;
    // A set that no longer exists gives an empty frame and so an empty list, instead of a request
    // for a missing definition.
    const OdArray<OdGePoint3d> frame = m_selection < action->GetRequiredSelectionSetCount()
                                         ? action->GetSelectionDefinition(m_selection)
                                         : OdArray<OdGePoint3d>();
    // Vertices are shown counting from 1, whereas framePoint counts its positions from 0, so the
    // first label stands for position 0.
    for (unsigned i = 0; i < frame.size(); ++i)
      list.Add(CVyVariantCollectionElement(CVyVariant(int(i + 1)), int(i + 1)));
    list.SetCurrentIndex(0);
    return CVyVariant(list);
  }
  case kVertexX:
  case kVertexY: {
    OdGePoint3d point;
    unsigned position = 0;
    if (!framePoint(action, m_selection, index, point, position))
      return CVyVariant();
    // Both coordinates are converted before one is picked, since in a rotated UCS each of them
    // depends on both world coordinates.
    point = toUcs(action, point);
    return PE::Real(m_kind == kVertexX ? point.x : point.y);
  }
  case kBaseType:
    if (!action->HasBaseOffset(&offset, &dependent))
      return CVyVariant();
    // Index 0 is "Dependent", matching the test for tag 0 in SetValue.
    return CVyVariant(choices({"Dependent", "Independent"}, dependent ? 0 : 1));
  case kBaseX:
  case kBaseY:
    if (!action->HasBaseOffset(&offset, &dependent))
      return CVyVariant();
    return PE::Real(m_kind == kBaseX ? offset.x : offset.y);
  case kDistanceType:
    if (!action->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &distanceType))
      return CVyVariant();
    // The stored type is limited to the three texts: -1 would select the first and 7 the last, so
    // the list has a valid current item.
    return CVyVariant(choices({"XY Distance", "X Distance", "Y Distance"}, std::min(std::max(int(distanceType), 0), 2)));
  case kMultiplier:
    if (!action->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &distanceType))
      return CVyVariant();
    return PE::Real(multiplier);
  case kAngleOffset:
    if (!action->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &distanceType))
      return CVyVariant();
    return PE::Real(angle);
  default:
    return CVyVariant();
  }
}

// Changes the element first and then brings the drawn entity up to date from it. False means
// refused, and the caller then leaves the entity unmarked.
bool Description::SetValue(CVyCustBlockAction* action, const CVyVariant& value, const CVyVariant& index,
                           CVyDbCustBlockActionEntity* entity, CVyCustBlockElementUtilsPE* utils) const
{
  // The table row is the exception to the rule on empty values: pressing its button brings no
  // value, as the edit takes place in the dialog.
  if (!action || (value.IsEmpty() && m_kind != kTable) || !entity || !utils)
    return false;
  const bool real = value.GetType() == CVyVariant::kDouble;
  // Set when the value is a picked list item. The choice rows test it for null, since a plain
  // number or text can arrive as well.
  const CVyVariantCollectionElement* chosen = value.GetCollectionElement();
  bool stored = true;
  switch (m_kind) {
  case kName: {
    if (value.GetType() != CVyVariant::kString)
      return false;
    action->SetName(OdString(value.GetString()));
    // An empty name, or one another element bears, becomes a generated one.
    action->ValidateAndUpdateName(action->GetBlockGraphId());
    break;
  }
  case kVertexX:
  case kVertexY: {
    OdGePoint3d point;
    unsigned position = 0;
    if (!real || !framePoint(action, m_selection, index, point, position))
      return false;
    // The point is taken to the UCS, one coordinate is replaced, and the whole point is taken
    // back. In a UCS turned by 90 degrees about Z, typing a new X moves the vertex along the world
    // Y axis, so writing to the stored X directly would be wrong.
    point = toUcs(action, point);
    double& coordinate = m_kind == kVertexX ? point.x : point.y;
    // Retyping the same number counts as refused, so it leaves no undo step. The comparison is
    // exact, on the converted coordinate.
    if (coordinate == value.GetDouble())
      return false;
    coordinate = value.GetDouble();
    // A copy is altered and handed back whole, together with the current polygon flag, so the
    // other vertices and the kind of selection stay as they were.
    OdArray<OdGePoint3d> frame = action->GetSelectionDefinition(m_selection);
    frame[position] = fromUcs(action, point);
    action->SetSelectionDefinition(m_selection, &frame, action->IsPolygonSelection(m_selection));
    break;
  }
  case kBaseType:
  case kBaseX:
  case kBaseY: {
    OdGeVector3d offset;
    bool dependent = false;
    // Reads the current offset and flag first, because SetBaseOffset takes both: the row replaces
    // its own part and writes the other back unchanged.
    if (!action->HasBaseOffset(&offset, &dependent))
      return false;
    if (m_kind == kBaseType) {
      if (!chosen)
        return false;
      // Switches the flag and keeps the offset numbers as they are; nothing is converted between
      // the two meanings.
      dependent = chosen->GetTag() == 0;
    } else {
      if (!real)
        return false;
      (m_kind == kBaseX ? offset.x : offset.y) = value.GetDouble();
    }
    stored = action->SetBaseOffset(offset, dependent);
    break;
  }
  case kDistanceType:
  case kMultiplier:
  case kAngleOffset: {
    double multiplier = 0;
    double angle = 0;
    CVyCustBlockAction::DistanceType type{};
    // As with the base, the three overrides are stored together, so the two that the row doesn't
    // edit are read here and written back.
    if (!action->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type))
      return false;
    if (m_kind == kDistanceType) {
      if (!chosen)
        return false;
      // Relies on the tags from choices: 0, 1 and 2 are converted straight to the enumeration, in
      // the order in which GetValue lists the texts.
      type = CVyCustBlockAction::DistanceType(chosen->GetTag());
    } else if (!real) {
      return false;
    } else if (m_kind == kMultiplier) {
      multiplier = value.GetDouble();
    } else {
      angle = value.GetDouble();
    }
    stored = action->SetAngleOffsetAndDistanceMultiplier(multiplier, angle, type);
    break;
  }
  case kTable:
    // Blocks until the dialog is closed; a cancel comes back as false.
    stored = runValueTable(action, entity);
    break;
  default:
    // The name of the type, the selection count and the current vertex are not stored in the
    // activity, so a set on them ends here.
    return false;
  }
  if (!stored)
    return false;
  // The drawn entity shows data of the element, so it is refreshed at once; if that fails, the set
  // as a whole is reported as refused.
  return utils->UpdateEntityFromElement(action, entity);
}

// ---------------------------------------------------------------------------------------------

CVyString CVyPropertyActionEntityPE::GetClassName(OdRxObject* object) { return DerivedClassName(object, "Activity"); }

// Starts with an empty container and lets the parent class fill it, then adds its own rows when
// OwnTurn allows it. The kinds below repeat this pattern, so the rows come out from the general to
// the particular.
void CVyPropertyActionEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyPropertyBlockEditorEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  bool applies = false;
  // Also tells through applies whether the activity's rows belong to this object; the fixed list
  // is still passed on with that answer.
  if (!OwnTurn(container, desc(), objectClass, extensionClass, CVyDbCustBlockActionEntity::desc(), applies))
    return;
  AddStaticList(container, s_Names, nullptr, applies, flag);
  if (applies)
    ListActionRows(object, container);
}

void CVyPropertyActionEntityPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  ListActionRows(object, container);
}

// Shared by the full listing and the dynamic refresh. Without a container, an activity or the
// utility extension nothing is listed, the last because SetDynamicPropertyCustomBlock would refuse
// each edit anyway.
void CVyPropertyActionEntityPE::ListActionRows(OdRxObject* object, CVyPropertiesContainerImpl* container)
{
  if (!container)
    return;
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForRead);
  CVyCustBlockActionPtr action = GetAction(graph.get(), object);
  if (action.isNull() || CVyCustBlockElementUtilsPE::Of(object).isNull())
    return;
  // The container receives the new rows; no pointer to them is kept here.
  for (Description* row : Description::Create(action.get()))
    container->AddDynamic(row);
}

OdSmartPtr<CVyDbCustBlockGraph> CVyPropertyActionEntityPE::GetGraph(OdRxObject* object, OdDb::OpenMode mode)
{
  // An entity that is not an activity gets a null graph, and the methods that follow treat null as
  // nothing to show or set.
  return actionEntity(object) ? CVyPropertyBlockEditorEntityPE::GetGraph(object, mode) : CVyDbCustBlockGraphPtr();
}

CVyCustBlockActionPtr CVyPropertyActionEntityPE::GetAction(CVyDbCustBlockGraph* graph, OdRxObject* object)
{
  CVyDbCustBlockActionEntity* entity = actionEntity(object);
  // Accepts a null graph, so callers can pass the result of GetGraph without testing it first.
  if (!graph || !entity)
    return CVyCustBlockActionPtr();
  // The entity holds just the id of its element. A missing node, or one that is no activity, comes
  // out of the cast as null.
  return CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get());
}

CVyVariant CVyPropertyActionEntityPE::GetDynamicPropertyCustomBlock(OdRxObject* object,
                                                                    const CVyPropertyDescription* description,
                                                                    const CVyVariant& index)
{
  const auto* row = dynamic_cast<const Description*>(description);
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForRead);
  // This test also covers the graph: GetAction gives null for a null graph, so graph can be
  // dereferenced in the next statement.
  if (!row || GetAction(graph.get(), object).isNull())
    return CVyVariant();
  // The activity is looked up by the id stored in the row, which is the element the row was made
  // for.
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(graph->GetNode(row->GetElementId()).get());
  return row->GetValue(action.get(), index);
}

int CVyPropertyActionEntityPE::SetDynamicPropertyCustomBlock(OdRxObject* object,
                                                             const CVyPropertyDescription* description,
                                                             const CVyVariant& value, const CVyVariant& index)
{
  const auto* row = dynamic_cast<const Description*>(description);
  CVyDbCustBlockActionEntity* entity = actionEntity(object);
  if (!row || !entity)
    return kVyPropertySetRefused;
  // Opened for writing before the value is examined, as SetValue may change the element in the
  // graph.
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForWrite);
  if (GetAction(graph.get(), object).isNull())
    return kVyPropertySetRefused;
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(object);
  if (utils.isNull())
    return kVyPropertySetRefused;
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(graph->GetNode(row->GetElementId()).get());
  // A refused value leaves the entity unmarked, so no empty undo step is recorded.
  if (!row->SetValue(action.get(), value, index, entity, utils.get()))
    return kVyPropertySetRefused;
  // Marks the entity as modified with undo recording, after the change has succeeded.
  entity->assertWriteEnabled(true, true);
  return kVyPropertySetTaken;
}

bool CVyPropertyActionEntityPE::IsDynamicPropertyCustomBlockReadOnly(OdRxObject*, const CVyPropertyDescription* description)
{
  const auto* row = dynamic_cast<const Description*>(description);
  // A description of another type is reported as not read-only.
  return row && row->IsReadOnlyRow();
}

// ---- pattern activity -----------------------------------------------------------------------
namespace
{
// The graph is returned through the argument so that it stays open for as long as the caller uses
// the activity, and so that the caller can look up further nodes in it.
CVyCustBlockArrayActionPtr arrayOf(OdRxObject* object, OdDb::OpenMode mode, CVyDbCustBlockGraphPtr& graph)
{
  graph = CVyPropertyActionEntityPE::GetGraph(object, mode);
  return CVyCustBlockArrayAction::cast(CVyPropertyActionEntityPE::GetAction(graph.get(), object).get());
}

CVyVariant distanceGet(OdRxObject* object, bool row)
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockArrayActionPtr array = arrayOf(object, OdDb::kForRead, graph);
  if (array.isNull())
    return CVyVariant();
  return PE::Real(row ? array->GetRowDistance() : array->GetColumnDistance());
}

int distanceSet(OdRxObject* object, const CVyVariant& value, bool row)
{
  // An integer or text is refused here, before the graph is opened for writing.
  if (value.GetType() != CVyVariant::kDouble)
    return kVyPropertySetRefused;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockArrayActionPtr array = arrayOf(object, OdDb::kForWrite, graph);
  if (array.isNull())
    return kVyPropertySetRefused;
  // A spacing at which the element would need more copies than a pattern lays out would be cut
  // off at the cap without a word.
  const double span = array->GetSpan(row);
  // The positive test also guards the division against zero. Zero and negative spacings, and an
  // infinite span, skip this check and are left to the setter's own decision.
  if (std::isfinite(span) && value.GetDouble() > 0.0 &&
      span / value.GetDouble() > CVyCustBlockArrayAction::kMaxCopies)
    return kVyPropertySetRefused;
  // The pattern refuses a spacing it could not lay out.
  const bool stored = row ? array->SetRowDistance(value.GetDouble()) : array->SetColumnDistance(value.GetDouble());
  if (!stored)
    return kVyPropertySetRefused;
  // actionEntity can't be null here, because arrayOf found an activity and GetAction requires the
  // entity for that.
  actionEntity(object)->assertWriteEnabled(true, true);
  return kVyPropertySetTaken;
}

// These four adapt the shared pair to the signatures that a row expects; the flag chooses between
// column and row, and the index is ignored.
CVyVariant getColumn(OdRxObject* o, const Row*, const CVyVariant&) { return distanceGet(o, false); }
int setColumn(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return distanceSet(o, v, false); }
CVyVariant getRow(OdRxObject* o, const Row*, const CVyVariant&) { return distanceGet(o, true); }
int setRow(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return distanceSet(o, v, true); }

void buildArray(PE::DescriptionList& list)
{
  // The column distance is a fixed row, since each pattern has one. The row distance depends on
  // the parameter and is therefore added dynamically.
  list.push_back(PE::MakeRow("Column Distance", "Rows and Columns", CVyVariant::kDouble, nullptr, getColumn, setColumn,
                             ":/View/svg_icons/dark/View/View_Width.svg", ":/View/svg_icons/light/View/View_Width.svg"));
}
} // namespace

CVyString CVyPropertyArrayActionEntityPE::GetClassName(OdRxObject* object)
{
  return DerivedClassName(object, "Pattern Activity");
}

void CVyPropertyArrayActionEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                                      OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyPropertyActionEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  bool applies = false;
  if (!OwnTurn(container, desc(), objectClass, extensionClass, CVyDbCustBlockArrayActionEntity::desc(), applies))
    return;
  AddStaticList(container, s_Names, buildArray, applies, flag);
  // The qualified call bypasses virtual dispatch, so this class's own dynamic row is added even
  // when a further derived class overrides the method.
  if (applies)
    CVyPropertyArrayActionEntityPE::GetPropertyNamesDynamic(object, container);
}

void CVyPropertyArrayActionEntityPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  if (!container)
    return;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockArrayActionPtr array = arrayOf(object, OdDb::kForRead, graph);
  // A row distance makes sense with an XY parameter, which gives two directions; with another
  // parameter the pattern shows the column distance alone. The graph is valid here because array
  // was found in it.
  if (array.isNull() || CVyCustBlockXYParameter::cast(graph->GetNode(array->GetParameter()).get()).isNull())
    return;
  auto* row = new CVyPropertyDescriptionImpl;
  row->SetName(Tr("property_types", "Row Distance"));
  row->SetType(CVyPropertyTypeImpl(CVyVariant::kDouble));
  row->SetCategory(Tr("property_groups", "Rows and Columns"));
  row->SetDarkIcon(CVyString(":/View/svg_icons/dark/View/View_Height.svg"));
  row->SetLightIcon(CVyString(":/View/svg_icons/light/View/View_Height.svg"));
  row->SetIsDynamic(true);
  row->PutGetMethod(getRow);
  row->PutSetMethod(setRow);
  // Needed because the row is put together by hand: unlike those from Create, it has no kind from
  // which its read-only state could be told.
  row->PutIsReadOnlyMethod(&CVyPropertyPEImpl::IsReadOnlyFalse);
  container->AddDynamic(row);
}

// ---- the other kinds name themselves and add nothing ----------------------------------------
#define VY_ACTION_MEMBER(Name, Entity, Text)                                                                     \
  CVyString Name::GetClassName(OdRxObject* object) { return DerivedClassName(object, Text); }                 \
  void Name::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass, \
                              OdRxClass* extensionClass, bool flag)                                          \
  {                                                                                                          \
    container = nullptr;                                                                                     \
    CVyPropertyActionEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);        \
    bool applies = false;                                                                                    \
    if (!OwnTurn(container, desc(), objectClass, extensionClass, Entity::desc(), applies))                    \
      return;                                                                                                \
    AddStaticList(container, s_Names, nullptr, applies, flag);                                               \
  }

// Each use expands to GetClassName with the given caption and to a GetPropertyNames that passes
// the entity class of its own kind to OwnTurn. The rows themselves come from
// CVyPropertyActionEntityPE, whose Create decides by what the activity supports, not by its class
// name.
VY_ACTION_MEMBER(CVyPropertyMoveActionEntityPE, CVyDbCustBlockMoveActionEntity, "Move Activity")
VY_ACTION_MEMBER(CVyPropertyStretchActionEntityPE, CVyDbCustBlockStretchActionEntity, "Stretch Activity")
VY_ACTION_MEMBER(CVyPropertyScaleActionEntityPE, CVyDbCustBlockScaleActionEntity, "Scale Activity")
VY_ACTION_MEMBER(CVyPropertyRotateActionEntityPE, CVyDbCustBlockRotateActionEntity, "Rotate Activity")
VY_ACTION_MEMBER(CVyPropertyPolarStretchActionEntityPE, CVyDbCustBlockPolarStretchActionEntity,
                 "Polar Stretch Activity")
VY_ACTION_MEMBER(CVyPropertyFlipActionEntityPE, CVyDbCustBlockFlipActionEntity, "Mirror Activity")
VY_ACTION_MEMBER(CVyPropertyLookupActionEntityPE, CVyDbCustBlockLookupActionEntity, "Table Activity")
#undef VY_ACTION_MEMBER
