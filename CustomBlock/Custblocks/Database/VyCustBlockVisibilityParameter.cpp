/*
 * Keeps the named visibility states of a customizable block, each with a list of entities and a
 * list of graph elements it hides, and switches between them. SetValue, SetUpdatedState and
 * LoadInstance record the wanted state; Evaluate then shows what the old state hid and hides what
 * the new one hides, and EndEvaluate makes the wanted state current. State 0 is the default, and
 * its element list also sets the elements' own visibility flags, so edits such as
 * SetHiddenElementIds show the old elements and hide the new ones. DWG filing carries the
 * definitions, while the chosen state and the current entity ids travel in the instance chain.
 */
#include "VyCustBlockVisibilityParameter.h"

#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include "DbAttributeDefinition.h"
#include "DbAuditInfo.h"
#include "DbEntity.h"
#include "OdError.h"

#include <QCoreApplication>

#include <algorithm>

ODRX_DEFINE_MEMBERS(CVyCustBlockVisibilityParameter, CVyCustBlockParameter)

class CVyCustBlockVisibilityParameterImpl : public CVyCustBlockParameterImpl
{
public:
  // One state is described by what it hides, so anything it does not list stays visible under it.
  // The two entity lists correspond by position: definedEntities is what DWG filing stores,
  // currentEntities is what gets shown and hidden, and LoadInstance can replace the latter with
  // other ids.
  struct State
  {
    OdString name;
    OdDbObjectIdArray definedEntities;
    OdDbObjectIdArray currentEntities;
    CVyIntArray elementIds;
  };

  CVyCustBlockVisibilityParameterImpl() : CVyCustBlockParameterImpl(1)
  {
    m_info = CreateValueInfo(CVyCustBlockParameterValueInfo::kVisibilityState, nullptr);
  }
  // The implementation owns m_info. GetValueInfoArray hands out the same pointer, so a receiver
  // must neither delete it nor keep it longer than this object.
  ~CVyCustBlockVisibilityParameterImpl() override { delete m_info; }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_info);
  }
  void OnConnectionRemoved(int id) override;

  bool IsValidIndex(unsigned index) const { return index < m_states.size(); }
  void CheckIndex(unsigned index) const
  {
    if (!IsValidIndex(index))
      throw OdError(eInvalidIndex);
  }
  // Sets the visibility flag of every element of the list that still exists.
  void SetElementsVisible(const CVyIntArray& ids, bool visible) const
  {
    for (int id : ids)
      if (CVyCustBlockElementPtr node = GetNode(id))
        node->SetVisible(visible);
  }
  // Counts the listed elements that can never be hidden, in one state or, with a negative index,
  // in all of them, and takes them off the lists when fix is set.
  int CheckAlwaysVisibleElements(int stateIndex, bool fix);
  // Counts the elements of a state whose own flag differs from the wanted one and corrects the
  // flags when fix is set. The lists stay as they are.
  int CheckStateVisibility(unsigned stateIndex, bool visible, bool fix);
  // Every state's elements shown, then those of state 0 hidden.
  void RestoreDefaultElementFlags()
  {
    // The loop runs from the last state down to 1, with three states 2 and then 1. State 0 has to
    // come afterwards: an element listed in both state 0 and state 2 must end up hidden.
    for (std::size_t i = m_states.size(); i-- > 1;)
      SetElementsVisible(m_states[i].elementIds, true);
    if (!m_states.empty())
      SetElementsVisible(m_states[0].elementIds, false);
  }

  CVyCustBlockParameterValueInfo* m_info = nullptr;
  // Index of the state shown in the block editor. It is filed with the DWG data and has to follow
  // its state when states are removed or moved.
  OdUInt32 m_blockEditorState = 0;
  // The state that the entities and elements were last evaluated for.
  OdUInt32 m_currentState = 0;
  // The state asked for. While it differs from m_currentState, NeedEvaluate answers true.
  OdUInt32 m_updatedState = 0;
  std::vector<State> m_states;
};

namespace
{
// Opens an entity for write and sets its visibility, sub-entities included; ids that do not
// open to an entity are skipped.
OdDbEntityPtr showEntity(const OdDbObjectId& id, bool visible)
{
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
  if (entity.isNull())
    return entity;
  const OdDb::Visibility wanted = visible ? OdDb::kVisible : OdDb::kInvisible;
  // Setting the flag only on a difference spares entities that already fit a needless
  // modification.
  if (entity->visibility() != wanted)
    entity->setVisibility(wanted, true);
  return entity;
}

void showEntities(const OdDbObjectIdArray& ids, bool visible)
{
  for (const OdDbObjectId& id : ids)
    showEntity(id, visible);
}

bool isAlwaysVisibleNode(const CVyCustBlockElementPtr& node)
{
  return !node.isNull() && node->IsAlwaysVisible();
}

// Adds an empty resbuf of the type to the chain and returns it for the caller to fill. The chain
// may be null or already hold the base class's entries; only the first call has to look for its
// end, since last remembers it for the next ones.
OdResBufPtr appendTo(OdResBufPtr& chain, OdResBufPtr& last, int type)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  if (chain.isNull())
    chain = rb;
  else
    (last.isNull() ? chain->last() : last)->setNext(rb);
  last = rb;
  return rb;
}
} // namespace

int CVyCustBlockVisibilityParameterImpl::CheckAlwaysVisibleElements(int stateIndex, bool fix)
{
  int count = 0;
  for (std::size_t s = 0; s < m_states.size(); ++s) {
    if (stateIndex >= 0 && static_cast<std::size_t>(stateIndex) != s)
      continue;
    CVyIntArray& ids = m_states[s].elementIds;
    // Going backwards keeps the positions still to be visited valid after a removal. With ids 4,
    // 7, 9 and 7 always visible, the result is 1 and the fixed list is 4, 9. Ids without a node
    // are not counted.
    for (unsigned k = ids.size(); k-- > 0;) {
      if (!isAlwaysVisibleNode(GetNode(ids[k])))
        continue;
      ++count;
      if (fix)
        ids.removeAt(k);
    }
  }
  return count;
}

int CVyCustBlockVisibilityParameterImpl::CheckStateVisibility(unsigned stateIndex, bool visible, bool fix)
{
  if (!IsValidIndex(stateIndex))
    return 0;
  int count = 0;
  for (int id : m_states[stateIndex].elementIds) {
    CVyCustBlockElementPtr node = GetNode(id);
    // Missing nodes and always visible ones have no flag to correct, so they do not count as
    // differences.
    if (node.isNull() || node->IsAlwaysVisible() || node->IsVisible() == visible)
      continue;
    ++count;
    if (fix)
      node->SetVisible(visible);
  }
  return count;
}

// Takes the id out of every state's list. The flags follow only for state 0, since the other lists
// take effect through evaluation.
void CVyCustBlockVisibilityParameterImpl::OnConnectionRemoved(int id)
{
  CVyCustBlockParameterImpl::OnConnectionRemoved(id);
  for (std::size_t s = 0; s < m_states.size(); ++s) {
    CVyIntArray& ids = m_states[s].elementIds;
    // The copy still contains the removed id, so showing the whole old list also brings that
    // element back if it still exists. Hiding the shortened list then restores the rest.
    const CVyIntArray old = ids;
    for (unsigned k = ids.size(); k-- > 0;)
      if (ids[k] == id)
        ids.removeAt(k);
    if (s == 0 && ids.size() != old.size()) {
      SetElementsVisible(old, true);
      SetElementsVisible(ids, false);
    }
  }
}

CVyCustBlockVisibilityParameter::CVyCustBlockVisibilityParameter()
  : CVyCustBlockParameter(new CVyCustBlockVisibilityParameterImpl)
{}
// The implementation passed in must derive from CVyCustBlockVisibilityParameterImpl, because
// VisibilityImpl casts to it without a check.
CVyCustBlockVisibilityParameter::CVyCustBlockVisibilityParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

CVyCustBlockVisibilityParameterImpl* CVyCustBlockVisibilityParameter::VisibilityImpl() const
{
  return static_cast<CVyCustBlockVisibilityParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockVisibilityParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Visibility").toStdWString());
}

// A single state leaves nothing to choose from, so a valid parameter needs at least two.
bool CVyCustBlockVisibilityParameter::IsValid() const { return GetStateCount() > 1; }
bool CVyCustBlockVisibilityParameter::IsUnique() const { return true; }
bool CVyCustBlockVisibilityParameter::IsAlwaysVisible() const { return true; }
bool CVyCustBlockVisibilityParameter::IsPropertyEnabled() const { return true; }

// ---------------------------------------------------------------------------------------------
// States

unsigned CVyCustBlockVisibilityParameter::GetStateCount() const
{
  AssertReadEnabled();
  return static_cast<unsigned>(VisibilityImpl()->m_states.size());
}

OdString CVyCustBlockVisibilityParameter::GetStateName(unsigned index) const
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  return VisibilityImpl()->m_states[index].name;
}

void CVyCustBlockVisibilityParameter::SetStateName(unsigned index, const OdString& name)
{
  // GetStateName also checks the index, so a bad one throws before write access is asserted, and
  // an unchanged name asserts none.
  if (GetStateName(index) == name)
    return;
  AssertWriteEnabled();
  VisibilityImpl()->m_states[index].name = name;
}

int CVyCustBlockVisibilityParameter::GetStateIndex(const OdString& name) const
{
  AssertReadEnabled();
  const auto& states = VisibilityImpl()->m_states;
  // The comparison ignores case, so for HasState and AddState the names "Open" and "OPEN" are the
  // same state. The answer is -1 when no name matches.
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name.iCompare(name) == 0)
      return static_cast<int>(i);
  return -1;
}

bool CVyCustBlockVisibilityParameter::HasState(const OdString& name) const
{
  return GetStateIndex(name) != -1;
}

// Appends a state; a name that is already present makes the call do nothing.
void CVyCustBlockVisibilityParameter::AddState(const OdString& name, const OdDbObjectIdArray& hiddenEntities,
                                               const CVyIntArray& hiddenElementIds)
{
  if (HasState(name))
    return;
  AssertWriteEnabled();
  CVyCustBlockVisibilityParameterImpl::State state;
  state.name = name;
  // The state is stored with empty lists first because both setters check the index against
  // m_states. Going through them fills both entity lists and filters the element ids, and for the
  // very first state it also hides its elements.
  VisibilityImpl()->m_states.push_back(state);
  const unsigned index = static_cast<unsigned>(VisibilityImpl()->m_states.size() - 1);
  SetDefinedHiddenEntities(index, hiddenEntities);
  SetHiddenElementIds(index, hiddenElementIds);
}

void CVyCustBlockVisibilityParameter::RemoveState(unsigned index)
{
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  AssertReadEnabled();
  // The last state stays: a visibility parameter always shows one.
  if (!d.IsValidIndex(index) || d.m_states.size() < 2)
    throw OdError(eInvalidIndex);
  AssertWriteEnabled();
  // Keeps the editor on the same state where possible. With four states and the editor on 3,
  // removing 1 or 3 gives 2. With the editor on 1, removing 1 leaves the index at 1, which is now
  // the state that followed.
  if (index == d.m_blockEditorState) {
    if (index == d.m_states.size() - 1)
      d.m_blockEditorState = index - 1;
  } else if (index < d.m_blockEditorState) {
    --d.m_blockEditorState;
  }
  // Removing state 0 makes the next one the default. The old default's elements must be shown
  // while its list still exists; after the erase the new state 0 hides its own.
  if (index == 0)
    d.SetElementsVisible(d.m_states[0].elementIds, true);
  d.m_states.erase(d.m_states.begin() + index);
  if (index == 0)
    d.CheckStateVisibility(0, false, true);
}

// Moves a state so that it ends at position to. Positions past the end are taken as the last one.
void CVyCustBlockVisibilityParameter::ChangeStatePosition(unsigned from, unsigned to)
{
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  AssertReadEnabled();
  if (from == to || d.m_states.size() < 2)
    return;
  const unsigned last = static_cast<unsigned>(d.m_states.size() - 1);
  from = std::min(from, last);
  to = std::min(to, last);
  if (from == to)
    return;
  AssertWriteEnabled();
  const bool touchesDefault = from == 0 || to == 0;
  // A move from or to position 0 changes which state is the default, so the old default's elements
  // are shown before the move and the new default's are hidden after it.
  if (touchesDefault)
    d.SetElementsVisible(d.m_states[0].elementIds, true);
  const CVyCustBlockVisibilityParameterImpl::State moved = d.m_states[from];
  d.m_states.erase(d.m_states.begin() + from);
  // The target counts in the list after the erase. Moving 0 to 2 in A, B, C, D erases A and
  // inserts it at 2, which gives B, C, A, D.
  d.m_states.insert(d.m_states.begin() + to, moved);
  unsigned& editor = d.m_blockEditorState;
  // The editor index follows its state. Moving 3 to 1 shifts the states 1 and 2 up, so an editor
  // on 2 goes to 3; moving 0 to 2 shifts 1 and 2 down, so an editor on 1 goes to 0.
  if (editor == from)
    editor = to;
  else if (to <= editor && editor < from)
    ++editor;
  else if (from < editor && editor <= to)
    --editor;
  if (touchesDefault)
    d.SetElementsVisible(d.m_states[0].elementIds, false);
}

// The default goes by position, so ChangeStatePosition makes another state the default by moving
// it to the front.
unsigned CVyCustBlockVisibilityParameter::GetDefaultState() const { return 0; }

OdString CVyCustBlockVisibilityParameter::GetBaseStateName()
{
  static const OdString base = [] {
    // The name is built once, on the first call, and kept for the rest of the run. Untranslated,
    // it is "VisibilityState".
    QString text = QCoreApplication::translate("value_type", "Visibility State");
    text.remove(QLatin1Char(' '));
    return OdString(text.toStdWString());
  }();
  return base;
}

// Tries the base name with counter texts from 0 upwards until no state has that exact name. The
// counter text needs the graph, so a parameter without one throws.
OdString CVyCustBlockVisibilityParameter::GenerateStateName() const
{
  CVyDbCustBlockGraph* graph = VisibilityImpl()->m_graph;
  if (!graph)
    throw OdError(eNullObjectPointer);
  const auto& states = VisibilityImpl()->m_states;
  const OdString base = GetBaseStateName();
  // One more candidate than there are states is always free.
  for (int n = 0;; ++n) {
    const OdString candidate = base + vyCounterText(graph, n);
    bool taken = false;
    for (const auto& state : states)
      taken = taken || state.name == candidate;
    if (!taken || n > static_cast<int>(states.size()))
      return candidate;
  }
}

// ---------------------------------------------------------------------------------------------
// Hidden sets

OdDbObjectIdArray CVyCustBlockVisibilityParameter::GetDefinedHiddenEntities(unsigned index) const
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  return VisibilityImpl()->m_states[index].definedEntities;
}

OdDbObjectIdArray CVyCustBlockVisibilityParameter::GetCurrentHiddenEntities(unsigned index) const
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  return VisibilityImpl()->m_states[index].currentEntities;
}

CVyIntArray CVyCustBlockVisibilityParameter::GetHiddenElementIds(unsigned index) const
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  return VisibilityImpl()->m_states[index].elementIds;
}

void CVyCustBlockVisibilityParameter::SetDefinedHiddenEntities(unsigned index, const OdDbObjectIdArray& ids)
{
  if (GetDefinedHiddenEntities(index) == ids)
    return;
  AssertWriteEnabled();
  CVyCustBlockVisibilityParameterImpl::State& state = VisibilityImpl()->m_states[index];
  // Both lists are set together so that they keep matching by position, which Cleanup relies on.
  // No entity's visibility changes here.
  state.definedEntities = ids;
  state.currentEntities = ids;
}

void CVyCustBlockVisibilityParameter::SetHiddenElementIds(unsigned index, const CVyIntArray& ids)
{
  if (GetHiddenElementIds(index) == ids)
    return;
  AssertWriteEnabled();
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  CVyIntArray& list = d.m_states[index].elementIds;
  // The elements of the old default list must be shown before the list is replaced, or those
  // missing from the new one would stay hidden.
  if (index == 0)
    d.SetElementsVisible(list, true);
  list = ids;
  // Neither the parameter nor its grip can be hidden by its own state.
  const int own[] = {GetElementId(), GetGrip(0)};
  // An id of 0 is not taken for the parameter or its grip, even when GetGrip(0) answers 0.
  for (unsigned k = list.size(); k-- > 0;)
    if ((list[k] == own[0] || list[k] == own[1]) && list[k] != 0)
      list.removeAt(k);
  // This edits the same array that list refers to, so the hiding below sees only the elements that
  // may be hidden.
  d.CheckAlwaysVisibleElements(static_cast<int>(index), true);
  if (index == 0)
    d.SetElementsVisible(list, false);
}

// ---------------------------------------------------------------------------------------------
// Editor and reference states

unsigned CVyCustBlockVisibilityParameter::GetBlockEditorState() const
{
  AssertReadEnabled();
  return VisibilityImpl()->m_blockEditorState;
}

void CVyCustBlockVisibilityParameter::SetBlockEditorState(unsigned index)
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  if (index == VisibilityImpl()->m_blockEditorState)
    return;
  AssertWriteEnabled();
  VisibilityImpl()->m_blockEditorState = index;
}

unsigned CVyCustBlockVisibilityParameter::GetCurrentState() const
{
  AssertReadEnabled();
  return VisibilityImpl()->m_currentState;
}

unsigned CVyCustBlockVisibilityParameter::GetUpdatedState() const
{
  AssertReadEnabled();
  return VisibilityImpl()->m_updatedState;
}

// Only records the wanted state; entities and elements change at the next Evaluate.
void CVyCustBlockVisibilityParameter::SetUpdatedState(unsigned index)
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  VisibilityImpl()->m_updatedState = index;
}

// Sets both indices alike, so NeedEvaluate answers false and no evaluation follows from it.
// Nothing is shown or hidden, so the drawing has to match the state already.
void CVyCustBlockVisibilityParameter::SetCurrentState(unsigned index)
{
  AssertReadEnabled();
  VisibilityImpl()->CheckIndex(index);
  VisibilityImpl()->m_updatedState = index;
  VisibilityImpl()->m_currentState = index;
}

// Shows the entities that any state hides. The method is const for the parameter, yet it opens
// those entities for write.
void CVyCustBlockVisibilityParameter::ForceShowAllEntities() const
{
  AssertReadEnabled();
  for (const auto& state : VisibilityImpl()->m_states)
    showEntities(state.currentEntities, true);
}

// Makes the entities fit a state without needing to know which one they showed before: all are
// shown first, then those of the state are hidden. The state indices and the elements' flags stay
// untouched, and a bad index does nothing.
void CVyCustBlockVisibilityParameter::ForceHideEntities(unsigned index) const
{
  AssertReadEnabled();
  if (!VisibilityImpl()->IsValidIndex(index))
    return;
  ForceShowAllEntities();
  showEntities(VisibilityImpl()->m_states[index].currentEntities, false);
}

void CVyCustBlockVisibilityParameter::ForceHideEntitiesForDefaultState() const { ForceHideEntities(0); }

void CVyCustBlockVisibilityParameter::ForceHideEntitiesForBlockEditorState() const
{
  ForceHideEntities(GetBlockEditorState());
}

// ---------------------------------------------------------------------------------------------
// Values

OdResBufPtr CVyCustBlockVisibilityParameter::GetValue(unsigned index) const
{
  if (index != 0)
    return CVyCustBlockParameter::GetValue(index);
  OdResBufPtr rb = OdResBuf::newRb(5010);
  // The answer is the wanted state, so a value just set can be read back before it is evaluated.
  rb->setInt32(static_cast<OdInt32>(GetUpdatedState()));
  return rb;
}

// Takes a state by index or by exact name when the base class does not accept the value. Unknown
// names, negative numbers and indices past the end answer false and change nothing; an accepted
// value waits for Evaluate.
bool CVyCustBlockVisibilityParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index != 0 || value.isNull())
    return false;
  const int type = value->restype();
  int state = -1;
  try {
    if (type == 5010 || type == 90) {
      state = value->getInt32();
    } else if (type == 5005 || type == 1) {
      const OdString name = value->getString();
      const auto& states = VisibilityImpl()->m_states;
      for (std::size_t i = 0; i < states.size() && state < 0; ++i)
        if (states[i].name == name)
          state = static_cast<int>(i);
    } else {
      return false;
    }
  } catch (const OdError&) {
    return false;
  }
  if (state < 0 || static_cast<unsigned>(state) >= GetStateCount())
    return false;
  AssertWriteEnabled();
  VisibilityImpl()->m_updatedState = static_cast<OdUInt32>(state);
  return true;
}

bool CVyCustBlockVisibilityParameter::IsGripVisible(unsigned, bool checkOwnVisibility) const
{
  return checkOwnVisibility ? IsVisible() : true;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

bool CVyCustBlockVisibilityParameter::NeedEvaluate() const
{
  const CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  return d.m_currentState != d.m_updatedState;
}

// Applies the change from the current to the wanted state. The current index is left alone here,
// since both are needed until EndEvaluate.
bool CVyCustBlockVisibilityParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  if (context && context->IsAfterBlockRedefine())
    d.ResetPointPositions();
  if (!NeedEvaluate())
    return true;
  // The state being left is shown first, then the one being entered hidden.
  const OdUInt32 passes[2] = {d.m_currentState, d.m_updatedState};
  for (int pass = 0; pass < 2; ++pass) {
    // A loaded index can lie past the list when its state's name is not found either; that pass is
    // skipped.
    if (!d.IsValidIndex(passes[pass]))
      continue;
    const bool visible = pass == 0;
    const CVyCustBlockVisibilityParameterImpl::State& state = d.m_states[passes[pass]];
    for (const OdDbObjectId& id : state.currentEntities) {
      OdDbEntityPtr entity = showEntity(id, visible);
      if (entity.isNull() || !entity->isKindOf(OdDbAttributeDefinition::desc()))
        continue;
      // Where an attribute belongs to the definition, it has to take the same visibility, or it
      // would keep showing after its definition is hidden.
      OdDbEntityPtr attribute;
      OdGeMatrix3d transform;
      if (!CVyCustBlockElementImpl::GetAttribute(entity, attribute, transform))
        continue;
      const OdDb::Visibility wanted = visible ? OdDb::kVisible : OdDb::kInvisible;
      if (attribute->visibility() != wanted) {
        if (!attribute->isWriteEnabled())
          attribute->upgradeOpen();
        attribute->setVisibility(wanted, true);
      }
    }
    d.SetElementsVisible(state.elementIds, visible);
  }
  return true;
}

bool CVyCustBlockVisibilityParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  // After a block redefinition the current state is kept, so a differing wanted state still makes
  // NeedEvaluate true and a later evaluation applies it.
  if (!context || !context->IsAfterBlockRedefine())
    VisibilityImpl()->m_currentState = VisibilityImpl()->m_updatedState;
  return true;
}

bool CVyCustBlockVisibilityParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Reset(context))
    return false;
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  // Only the indices and the elements' flags go back to state 0; the entities are not touched
  // here.
  d.m_currentState = d.m_updatedState = 0;
  d.RestoreDefaultElementFlags();
  return true;
}

void CVyCustBlockVisibilityParameter::OnRemoved()
{
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  // Everything any state hides is shown first, since no parameter would be left afterwards to
  // bring it back.
  for (const auto& state : d.m_states) {
    showEntities(state.currentEntities, true);
    d.SetElementsVisible(state.elementIds, true);
  }
  CVyCustBlockParameter::OnRemoved();
}

void CVyCustBlockVisibilityParameter::Cleanup()
{
  CVyCustBlockParameter::Cleanup();
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  bool writing = false;
  // Write access is asserted at the first real removal, and then once only, so when no entry has
  // to go none is asserted here.
  auto beginWrite = [&] {
    if (!writing)
      AssertWriteEnabled();
    writing = true;
  };
  for (auto& state : d.m_states) {
    // Entities that no longer open are dropped from both lists at the same position. The walk goes
    // backwards because a removal moves the later entries down.
    for (unsigned k = state.definedEntities.size(); k-- > 0;) {
      if (!OdDbEntity::cast(state.definedEntities[k].openObject().get()).isNull())
        continue;
      beginWrite();
      state.definedEntities.removeAt(k);
      if (k < state.currentEntities.size())
        state.currentEntities.removeAt(k);
    }
  }
  for (auto& state : d.m_states) {
    for (unsigned k = state.elementIds.size(); k-- > 0;) {
      CVyCustBlockElementPtr node = d.GetNode(state.elementIds[k]);
      if (!node.isNull() && !node->IsAlwaysVisible())
        continue;
      beginWrite();
      state.elementIds.removeAt(k);
    }
  }
  // Dropped ids may have changed the default list, so the flags are set anew from what is left.
  d.RestoreDefaultElementFlags();
}

void CVyCustBlockVisibilityParameter::Audit(OdDbAuditInfo* auditInfo)
{
  CVyCustBlockParameter::Audit(auditInfo);
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  const bool fix = auditInfo->fixErrors();
  // A parameter without states cannot work and is removed from the graph when fixing. The early
  // return also lets the code below use m_states[0].
  if (d.m_states.empty()) {
    auditInfo->errorsFound(1);
    if (fix) {
      if (CVyDbCustBlockGraph* graph = d.m_graph)
        graph->RemoveNode(GetElementId());
      auditInfo->errorsFixed(1);
    }
    return;
  }
  int errors = 0;
  int fixes = 0;
  // GenerateStateName throws when there is no graph; the name then counts as an error but not as
  // fixed.
  auto rename = [&](std::size_t s) {
    try {
      d.m_states[s].name = GenerateStateName();
      ++fixes;
    } catch (const OdError&) {
    }
  };
  for (std::size_t i = 0; i < d.m_states.size(); ++i) {
    if (d.m_states[i].name.isEmpty()) {
      ++errors;
      if (fix)
        rename(i);
      continue;
    }
    // Each equal pair counts. Three states with one name give 3 errors without fixing; with fixing
    // the second and third are renamed at once, which leaves 2.
    for (std::size_t j = i + 1; j < d.m_states.size(); ++j) {
      if (d.m_states[j].name != d.m_states[i].name)
        continue;
      ++errors;
      if (fix)
        rename(j);
    }
  }
  if (!d.IsValidIndex(d.m_blockEditorState)) {
    ++errors;
    d.m_blockEditorState = 0;
  }
  if (d.CheckAlwaysVisibleElements(-1, fix) > 0) {
    ++errors;
    if (fix)
      ++fixes;
  }
  if (CVyDbCustBlockGraph* graph = d.m_graph) {
    const CVyIntArray& hidden = d.m_states[0].elementIds;
    for (int id : graph->GetAllNodeIds()) {
      CVyCustBlockElementPtr node = graph->GetNode(id);
      if (node.isNull() || node->IsAlwaysVisible())
        continue;
      // Agreement means listed and invisible, or unlisted and visible. Equal values of listed and
      // IsVisible are therefore the mismatch.
      const bool listed = hidden.contains(id);
      // State 0 fixes the elements' own flags; the first disagreement is reported.
      if (listed == node->IsVisible()) {
        ++errors;
        break;
      }
    }
  }
  auditInfo->errorsFound(errors);
  auditInfo->errorsFixed(fixes);
}

// ---------------------------------------------------------------------------------------------
// Instance state and filing

OdResBufPtr CVyCustBlockVisibilityParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockParameter::SaveInstance(context);
  OdResBufPtr last;
  const CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  // The chain holds the base class's entries, the wanted index, then for each state a count with
  // that many ids if ids are required, and last the state's name. LoadInstance reads in this order
  // and needs a context that gives the same answer about ids.
  appendTo(chain, last, 5010)->setInt32(static_cast<OdInt32>(d.m_updatedState));
  if (context && context->IsObjectIdRequired()) {
    for (const auto& state : d.m_states) {
      appendTo(chain, last, 5010)->setInt32(static_cast<OdInt32>(state.currentEntities.size()));
      for (const OdDbObjectId& id : state.currentEntities)
        appendTo(chain, last, 330)->setObjectId(id);
    }
  }
  appendTo(chain, last, 5005)
    ->setString(d.IsValidIndex(d.m_updatedState) ? d.m_states[d.m_updatedState].name : OdString());
  return chain;
}

bool CVyCustBlockVisibilityParameter::LoadInstance(OdResBufPtr& cursor,
                                                   CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockParameter::LoadInstance(cursor, context))
    return false;
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  if (cursor.isNull() || cursor->restype() != 5010)
    return false;
  try {
    d.m_updatedState = static_cast<OdUInt32>(cursor->getInt32());
    cursor = cursor->next();
    if (context && context->IsObjectIdRequired()) {
      for (auto& state : d.m_states) {
        // A state without a count entry keeps the length of its present list, and that many ids
        // are expected next.
        if (!cursor.isNull() && cursor->restype() == 5010) {
          const OdInt32 count = cursor->getInt32();
          // A count is believed only as far as the chain holds entries for it.
          unsigned left = 0;
          for (OdResBufPtr p = cursor->next(); !p.isNull() && left <= static_cast<unsigned>(count);
               p = p->next())
            ++left;
          // With a count of 3 and two entries left the list is cleared and the load fails, so no
          // array is sized from a number the chain cannot back.
          if (count < 0 || static_cast<unsigned>(count) > left) {
            state.currentEntities.clear();
            return false;
          }
          state.currentEntities.resize(static_cast<unsigned>(count));
          cursor = cursor->next();
        }
        for (OdDbObjectId& id : state.currentEntities) {
          if (cursor.isNull() || cursor->restype() != 330) {
            state.currentEntities.clear();
            return false;
          }
          id = cursor->getObjectId(context->GetDatabase());
          cursor = cursor->next();
        }
      }
    }
    if (cursor.isNull() || cursor->restype() != 5005)
      return false;
    const OdString name = cursor->getString();
    cursor = cursor->next();
    // The name outranks the index, as states may have moved since the save. A saved index 2 with
    // the name "Open" becomes 0 if "Open" now stands first; if no name matches, the index stays.
    for (std::size_t i = 0; i < d.m_states.size(); ++i) {
      if (d.m_states[i].name == name) {
        d.m_updatedState = static_cast<OdUInt32>(i);
        break;
      }
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}

OdResult CVyCustBlockVisibilityParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  d.m_blockEditorState = static_cast<OdUInt32>(filer->rdInt32());
  OdInt32 count = 0;
  // A state holds at least its two counts.
  if (!vyReadCount(filer, 8, count))
    return eDwgObjectImproperlyRead;
  // States are collected apart and taken over only after all of them were read, so a bad count
  // leaves m_states as it was.
  std::vector<CVyCustBlockVisibilityParameterImpl::State> states;
  for (OdInt32 s = 0; s < count; ++s) {
    CVyCustBlockVisibilityParameterImpl::State state;
    state.name = filer->rdString();
    OdInt32 entities = filer->rdInt32();
    if (entities < 0)
      return eDwgObjectImproperlyRead;
    // The ids come from the record's own list, which ends the read when it runs out.
    for (OdInt32 k = 0; k < entities; ++k)
      state.definedEntities.append(filer->rdSoftPointerId());
    // The file has no separate current ids, so they start as the defined ones until LoadInstance
    // brings others.
    state.currentEntities = state.definedEntities;
    OdInt32 elements = 0;
    if (!vyReadCount(filer, 4, elements))
      return eDwgObjectImproperlyRead;
    for (OdInt32 k = 0; k < elements; ++k)
      state.elementIds.append(filer->rdInt32());
    states.push_back(state);
  }
  d.m_states = states;
  // The chosen state is not part of this data. Both indices start at the default, which leaves
  // nothing to evaluate until another state is set or loaded.
  d.m_currentState = d.m_updatedState = 0;
  return eOk;
}

// Writes the editor index, the state count and for each state its name, defined entities and
// element ids. The order and the integer widths must match dwgInFields.
void CVyCustBlockVisibilityParameter::dwgOutFields(OdDbDwgFiler* filer,
                                                   const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
  const CVyCustBlockVisibilityParameterImpl& d = *VisibilityImpl();
  filer->wrInt32(static_cast<OdInt32>(d.m_blockEditorState));
  filer->wrInt32(static_cast<OdInt32>(d.m_states.size()));
  for (const auto& state : d.m_states) {
    filer->wrString(state.name);
    filer->wrInt32(static_cast<OdInt32>(state.definedEntities.size()));
    for (const OdDbObjectId& id : state.definedEntities)
      filer->wrSoftPointerId(id);
    filer->wrInt32(static_cast<OdInt32>(state.elementIds.size()));
    for (int id : state.elementIds)
      filer->wrInt32(id);
  }
}

OdResult CVyCustBlockVisibilityParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockVisibilityParameter::dxfOutFields(OdDbDxfFiler* filer,
                                                   const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}
