// The block editor's visibility commands on the command line: -CBVISIBILITY (new, current and
// deleted states, and their list), CBSHOW and CBHIDE.
#include "VyCustBlockCommands.h"

#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "CmColor.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace
{
// Result codes shared with CVyCustBlockInput, under short names because the prompts below branch
// on them constantly.
constexpr int kNormal = CVyCustBlockInput::kNormal;
constexpr int kNone = CVyCustBlockInput::kNone;
constexpr int kError = CVyCustBlockInput::kError;
constexpr int kKeyword = CVyCustBlockInput::kKeyword;

CVyString tr(const char* context, const char* text) { return CVyString(QCoreApplication::translate(context, text)); }

// Falls back to the active document when raw yields no command context, so the result can still be
// null and databaseOf and showOrHide test for it.
CVyDocument* documentOf(OdEdCommandContext* raw)
{
  CVyCommandContext* context = CVyCommandBBase::CommandContext(raw);
  return context ? context->GetVyDocument() : ACTIVE_DOCUMENT();
}

// The dynamic_cast gives null for a database of another kind, which callers treat like having no
// document.
OdDbDatabase* databaseOf(CVyDocument* document)
{
  return document ? dynamic_cast<OdDbDatabase*>(document->GetVyDatabase()) : nullptr;
}

// The visibility element of the block the editor shows, with its graph open in mode.
OdSmartPtr<CVyCustBlockVisibilityParameter> visibilityOf(CVyDocument* document, CVyDbCustBlockGraphPtr& graph,
                                                          OdDb::OpenMode mode)
{
  // The caller's graph is emptied first, so an early return cannot leave a graph from a previous
  // call in it.
  graph = CVyDbCustBlockGraphPtr();
  OdDbDatabase* db = databaseOf(document);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!db || !service)
    return OdSmartPtr<CVyCustBlockVisibilityParameter>();
  try {
    const OdDbObjectId block = CVyCommandBBase::EditedBlockId(document);
    // The storage is only looked up here and stays open for read; mode applies to the graph and
    // the visibility element alone.
    CVyDbCustBlockStoragePtr storage = service->GetStorage(db, OdDb::kForRead, false);
    OdDbObjectId graphId;
    if (storage.isNull() || block.isNull() || !storage->GetMasterBlockGraphId(block, graphId))
      return OdSmartPtr<CVyCustBlockVisibilityParameter>();
    graph = CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
    if (graph.isNull())
      return OdSmartPtr<CVyCustBlockVisibilityParameter>();
    return service->GetVisibilityParameter(db, graph, mode);
  } catch (const OdError&) {
    // The exception may come after the graph was opened, so it is dropped here and the caller does
    // not keep it open by accident.
    graph = CVyDbCustBlockGraphPtr();
    return OdSmartPtr<CVyCustBlockVisibilityParameter>();
  }
}

// Every entity of the edited block.
std::vector<OdDbObjectId> allEntities(CVyDocument* document)
{
  // An exception ends the walk quietly: callers get the ids gathered so far, or an empty list when
  // the block cannot be opened.
  std::vector<OdDbObjectId> ids;
  try {
    OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(CVyCommandBBase::EditedBlockId(document).openObject().get());
    if (block.isNull())
      return ids;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
  } catch (const OdError&) {
  }
  return ids;
}

// A linear search by equality that serves both OdArray types and std::vector, since it needs only
// begin and end.
template <class T, class V>
bool contains(const T& list, const V& value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The entities' visibility and transparency as they were before a temporary reveal, so that they
// come back exactly whether or not the drawing records undo.
struct RevealSnapshot
{
  struct Entry
  {
    OdDbObjectId id;
    OdDb::Visibility visibility;
    OdCmTransparency transparency;
  };
  // One entry per entity that Reveal changed, holding the values from before the change. Entities
  // that were already visible have no entry.
  std::vector<Entry> entries;

  // An entity hidden in several states is passed in several times. The second call finds it
  // visible and returns, so the half transparency set here is not recorded as its original value.
  void Reveal(const OdDbObjectId& id)
  {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
      if (entity.isNull() || entity->visibility() == OdDb::kVisible)
        return;
      // The entry is stored before the first change, so that Restore can also undo an entity whose
      // later setter throws.
      entries.push_back({id, entity->visibility(), entity->transparency()});
      entity->setVisibility(OdDb::kVisible);
      OdCmTransparency half;
      // Alpha runs from 0 to 255, so 128 draws a revealed entity about half transparent and keeps
      // it distinct from the ones that were visible anyway.
      half.setAlpha(128);
      entity->setTransparency(half);
    } catch (const OdError&) {
    }
  }
  void Restore()
  {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      // The try sits inside the loop so that one entity that cannot be opened does not keep the
      // others from being restored.
      try {
        OdDbEntityPtr entity = OdDbEntity::cast(it->id.openObject(OdDb::kForWrite).get());
        if (entity.isNull())
          continue;
        entity->setTransparency(it->transparency);
        entity->setVisibility(it->visibility);
      } catch (const OdError&) {
      }
    }
    // With the entries gone a second Restore does nothing. Whoever still needs the ids must copy
    // them before calling it.
    entries.clear();
  }
};
} // namespace

// Splits a selection into the two lists a visibility state keeps: ids of ordinary entities, and
// graph element ids for authoring entities. It appends to both arrays without clearing them, so
// callers pass empty ones.
static void filterEntities(const std::vector<OdDbObjectId>& ids, OdDbObjectIdArray& entities,
                                     CVyIntArray& elements)
{
  for (const OdDbObjectId& id : ids) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
      if (entity.isNull())
        continue;
      CVyDbCustBlockEntityPtr authoring = CVyDbCustBlockEntity::cast(entity.get());
      if (authoring.isNull()) {
        entities.append(id);
        continue;
      }
      const int element = authoring->GetAssociatedElement();
      CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(authoring->GetAssociatedGraph().openObject().get());
      // An authoring entity counts only if its element still exists in its graph; otherwise it
      // goes into neither list, not even as an ordinary entity.
      if (graph.isNull() || CVyCustBlockElement::IsNullId(element) || graph->GetNode(element).isNull())
        continue;
      elements.append(element);
    } catch (const OdError&) {
    }
  }
}

// The way back from filterEntities for elements: finds in the block the entity that stands for
// each element id. The result can be shorter than the input, so its positions do not match those
// of elements.
static OdDbObjectIdArray elementsToEntities(const OdDbObjectId& block, CVyDbCustBlockGraph* graph,
                                                      const CVyIntArray& elements)
{
  OdDbObjectIdArray ids;
  if (!graph)
    return ids;
  for (int element : elements) {
    CVyCustBlockElementPtr node = graph->GetNode(element);
    // The visibility element itself is left out, so its own entity is not treated as something a
    // state hides.
    if (node.isNull() || node->isKindOf(CVyCustBlockVisibilityParameter::desc()))
      continue;
    const OdDbObjectId id = CVyCustBlockElementUtilsPE::SearchForEntity(block, element);
    if (!id.isNull())
      ids.append(id);
  }
  return ids;
}

// Asks for an option, then for a name. New collects the hidden lists for the state before adding
// it, while Set and Delete share one name prompt that can also list the states.
int CVyCommandBVState::Execute(OdEdCommandContext* raw)
{
  const char* const ctx = "CVyCommandBVState";
  CVyDocument* document = documentOf(raw);
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  CVyCustBlockInput input(document);
  CVyDbCustBlockGraphPtr graph;
  // Opened for write at once, because each option may end in a change. The handles are held
  // through all the prompts, unlike in showOrHide, which reopens them after the selection.
  OdSmartPtr<CVyCustBlockVisibilityParameter> visibility = visibilityOf(document, graph, OdDb::kForWrite);
  if (visibility.isNull()) {
    input.Write(tr(ctx, "No visibility parameter found"));
    return kNormal;
  }
  CVyKeywordArray options;
  options.push_back(CVyString(L"_New"), tr(ctx, "New"));
  options.push_back(CVyString(L"_Set"), tr(ctx, "Set"));
  options.push_back(CVyString(L"_Delete"), tr(ctx, "Delete"));
  input.Initget(0, options);
  const CVyString shownNew = tr(ctx, "New");
  CVyString option;
  // With kKeyword the chosen word has to be fetched from GetUserInput; with kNormal it is already
  // in option. Any other result, such as a cancel, is handed back as the command's result.
  int r = input.GetKeyword(input.GetPromptKeyword(tr(ctx, "Specify option"), &shownNew), CVyString(L"_New"), option);
  if (r == kKeyword)
    option = input.GetUserInput();
  else if (r != kNormal)
    return r;

  if (option.equalNoCase(CVyString(L"_New"))) {
    input.Initget(0);
    const CVyString line = input.GetPrompt(tr(ctx, "Specify name for new visibility state"));
    CVyString name;
    for (;;) {
      CVyString answer;
      // The name last rejected is passed in again on the next round; it is empty on the first one.
      r = input.GetString(true, line, name, answer);
      if (r != kNormal && r != kNone)
        return kNormal;
      // Trimming comes before both checks, so "  A " is tested and stored as "A", and a name of
      // blanks alone counts as empty.
      name = CVyString(answer.toQString().trimmed());
      if (name.isEmpty()) {
        input.Write(tr(ctx, "Name must not be empty."));
        continue;
      }
      if (visibility->HasState(name.toOdString())) {
        input.Write(CVyString(QCoreApplication::translate(ctx, "Visibility state %1 already exists.").arg(name.toQString())));
        continue;
      }
      break;
    }
    CVyKeywordArray kinds;
    kinds.push_back(CVyString(L"_Hide"), tr(ctx, "Hide all"));
    kinds.push_back(CVyString(L"_Show"), tr(ctx, "Show all"));
    kinds.push_back(CVyString(L"_Current"), tr(ctx, "Current visibility"));
    input.Initget(0, kinds);
    const CVyString shown = tr(ctx, "Current visibility");
    CVyString kind;
    r = input.GetKeyword(input.GetPromptKeyword(tr(ctx, "Specify entity visibility for new state"), &shown),
                         CVyString(L"_Current"), kind);
    if (r == kKeyword)
      kind = input.GetUserInput();
    else if (r != kNormal)
      return r;
    OdDbObjectIdArray entities;
    CVyIntArray elements;
    // Hide puts the whole block into the new state's hidden lists, Show leaves both lists empty,
    // and any other answer copies the lists of the state the editor shows now.
    if (kind.equalNoCase(CVyString(L"_Hide"))) {
      filterEntities(allEntities(document), entities, elements);
    } else if (!kind.equalNoCase(CVyString(L"_Show"))) {
      const unsigned current = visibility->GetBlockEditorState();
      entities = visibility->GetDefinedHiddenEntities(current);
      elements = visibility->GetHiddenElementIds(current);
    }
    // The count before the addition serves as the index of the new state: with three states, 0 to
    // 2, the new one is made current as 3. This relies on AddState putting it at the end.
    const unsigned n = visibility->GetStateCount();
    visibility->AddState(name.toOdString(), entities, elements);
    visibility->SetBlockEditorState(n);
    return kNormal;
  }

  // Set and Delete run through the same code from here on; set tells them apart. An option that is
  // neither ends the command without a change.
  const bool set = option.equalNoCase(CVyString(L"_Set"));
  if (!set && !option.equalNoCase(CVyString(L"_Delete")))
    return kNormal;
  CVyKeywordArray listing;
  listing.push_back(CVyString(L"_?,?"), tr(ctx, "? to list,?"));
  input.Initget(0, listing);
  const CVyString line = input.GetPromptString(
    set ? tr(ctx, "Specify visibility state name to make current") : tr(ctx, "Specify visibility state name to delete"),
    CVyString());
  // Writes the state names to the command line, opening the text window if it is not shown, and
  // marks the state the editor is in. It reads the element afresh on each call.
  auto list = [&]() {
    CVySystemServices* hub = GetVySystemServices();
    if (hub)
      hub->WriteLine(tr(ctx, "\nDefined Visibility States:"), document, false);
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    if (frame && !frame->IsTextWindowVisible())
      frame->ShowTextWindow(true);
    const unsigned current = visibility->GetBlockEditorState();
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i) {
      QString text = QStringLiteral("\n  \"%1\"").arg(QString::fromStdWString(visibility->GetStateName(i).c_str()));
      if (i == current)
        text += QStringLiteral(" (%1)").arg(QCoreApplication::translate(ctx, "active"));
      input.Write(CVyString(text));
    }
  };
  // The part of the translated keyword text before its first space, so that typing just that word
  // also lists. From "? to list,?" it is "?".
  const CVyString listWord = CVyString(tr(ctx, "? to list,?").toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
  for (;;) {
    input.Initget(0, listing);
    CVyString answer;
    r = input.GetString(true, line, CVyString(), answer);
    // An empty answer lists the states instead of ending the prompt, so the user leaves by a valid
    // name or by a result such as cancel.
    if (r == kKeyword || r == kNone || (r == kNormal && answer.isEmpty())) {
      list();
      continue;
    }
    if (r != kNormal)
      return r;
    if (answer.equalNoCase(CVyString(L"_?,?")) || answer.equalNoCase(CVyString(L"_?")) || answer.equalNoCase(listWord) ||
        answer.equalNoCase(CVyString(L"?"))) {
      list();
      continue;
    }
    // A negative index means that no state has this name; the user is told and asked again.
    const int index = visibility->GetStateIndex(answer.toOdString());
    if (index < 0) {
      input.Write(CVyString(QCoreApplication::translate(ctx, "The visibility state %1 does not exist.").arg(answer.toQString())));
      continue;
    }
    if (set) {
      visibility->SetBlockEditorState(static_cast<unsigned>(index));
      return kNormal;
    }
    // Deleting the state being shown is refused, which keeps the editor's current state from being
    // removed under it. The command ends here rather than asking for another name.
    if (static_cast<unsigned>(index) == visibility->GetBlockEditorState()) {
      input.Write(tr(ctx, "Cannot delete the active visibility state."));
      return kNormal;
    }
    visibility->RemoveState(static_cast<unsigned>(index));
    return kNormal;
  }
}

namespace
{
// Serves both commands. It copies the states' hidden lists, reveals hidden entities for picking,
// lets the user select, puts the reveal back, writes the changed lists and finally shows what the
// current state has stopped hiding.
int showOrHide(CVyCommandBBase& command, OdEdCommandContext* raw, bool show)
{
  const char* const ctx = "CVyCommandBVShow";
  CVyDocument* document = documentOf(raw);
  if (CVyCommandBBase::SkipOutsideBlockEditor(document, CVyString(command.localName())))
    return kNormal;
  CVyCustBlockInput input(document);
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  // With 0, hiding in the current state adds the picks to the state's list afterwards. With
  // another value the hidden entities start out in the selection, and the result replaces the
  // list.
  const int bvmode = app ? app->getBVMODE() : 0;
  const OdDbObjectId block = CVyCommandBBase::EditedBlockId(document);

  unsigned current = 0;
  // The lists are copied and the graph is let go at the end of the block below, so no graph object
  // from this step stays open while the user selects.
  std::vector<std::pair<OdDbObjectIdArray, CVyIntArray>> states;
  {
    CVyDbCustBlockGraphPtr graph;
    OdSmartPtr<CVyCustBlockVisibilityParameter> visibility = visibilityOf(document, graph, OdDb::kForRead);
    if (visibility.isNull()) {
      input.Write(tr(ctx, "No visibility element found"));
      return kNormal;
    }
    current = visibility->GetBlockEditorState();
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i)
      states.emplace_back(visibility->GetDefinedHiddenEntities(i), visibility->GetHiddenElementIds(i));
  }
  // Past this test document is known to be non-null, since io came from it; the later uses of
  // document depend on that.
  if (!io || states.empty())
    return kError;

  CVyKeywordArray which;
  which.push_back(CVyString(L"_Current"), tr(ctx, "Current"));
  which.push_back(CVyString(L"_All"), tr(ctx, "All"));
  input.Initget(0, which);
  const CVyString shown = tr(ctx, "Current");
  CVyString answer;
  int r = input.GetKeyword(input.GetPromptKeyword(tr(ctx, "Specify affected visibility states"), &shown),
                           CVyString(L"_Current"), answer);
  if (r != kNormal)
    return r;
  const bool currentOnly = answer.equalNoCase(CVyString(L"_Current"));

  // The hidden entities of a state: its ordinary entities, then its elements' entities.
  auto hiddenOf = [&](unsigned i, bool elementsFirst) {
    // Each call opens the graph again for read and lets it go on return. The ids come out with
    // either group first, but the members are the same.
    CVyDbCustBlockGraphPtr graph;
    visibilityOf(document, graph, OdDb::kForRead);
    OdDbObjectIdArray elements = elementsToEntities(block, graph.get(), states[i].second);
    OdDbObjectIdArray ids = elementsFirst ? elements : states[i].first;
    for (const OdDbObjectId& id : elementsFirst ? states[i].first : elements)
      ids.append(id);
    return ids;
  };

  // The reveal is temporary: taken back from its snapshot, with or without undo recording.
  RevealSnapshot snapshot;
  // For all states, whatever any state hides is revealed. For showing in the current state only
  // that state's entities are, and for hiding in it nothing is.
  if (!currentOnly || show)
    for (unsigned i = 0; i < states.size(); ++i)
      if (!currentOnly || i == current)
        for (const OdDbObjectId& id : hiddenOf(i, false))
          snapshot.Reveal(id);

  CVySelectionSetImplPrivate set(document, false, true);
  set.SetDatabase(databaseOf(document));
  set.SetSpaceId(block);
  std::vector<OdDbObjectId> all;
  // Showing in the current state works by complement: the set starts as the whole block less the
  // hidden entities, and picking one adds it back. What is outside the set at the end is the new
  // hidden list.
  if (show && currentOnly) {
    all = allEntities(document);
    set.Append(all);
  }
  OdDbObjectIdArray currentHidden;
  if (currentOnly) {
    // When hiding with BVMODE 0 the list stays empty, so the already hidden entities are not in
    // the selection; they are merged in after it.
    if (bvmode != 0 || show)
      currentHidden = hiddenOf(current, true);
    for (const OdDbObjectId& id : currentHidden) {
      if (show)
        set.Remove(id);
      else
        set.Add(id);
    }
  }
  // The keywords of the previous question are replaced by an empty list before the selection
  // starts.
  input.Initget(0);
  io->InitgetKeywords(0, CVyKeywordArray());
  const CVyString prompt =
    input.GetPrompt(show ? tr(ctx, "Specify entities to make visible") : tr(ctx, "Specify entities to make hidden"));
  CVySelectionSet* pickfirst = document->GetVyMainSelectionSet();
  CVySelectionSetImplPrivate* pre = dynamic_cast<CVySelectionSetImplPrivate*>(pickfirst);
  // Read before SelectInto runs, because the pickfirst set may no longer hold its entities
  // afterwards.
  const bool hadPickfirst = pre && !pre->IsEmpty();
  std::vector<OdGePoint3d> none;
  r = io->SelectInto(set, 1, 0x7F1FF, prompt, CVyString(), nullptr, none, false, 0x79);
  // kNone counts as accepted: finishing without a pick is a valid answer, and for showing in the
  // current state it leaves the complement as it was.
  const bool accepted = r == kNormal || r == kNone;
  std::vector<OdDbObjectId> picked;
  if (accepted) {
    // The starting contents are added again when a pickfirst set was there. If only the pickfirst
    // entities came back, the complement would hide every other entity of the block.
    if (currentOnly && hadPickfirst) {
      if (show) {
        for (const OdDbObjectId& id : all)
          if (!contains(currentHidden, id))
            set.Add(id);
      } else {
        for (const OdDbObjectId& id : currentHidden)
          set.Add(id);
      }
    }
    picked = set.GetIds();
    // Turns the selection into the hidden list. With A, B, C and D in the block and C and D
    // hidden, the set starts as A and B; picking C leaves only D to hide.
    if (show && currentOnly) {
      std::vector<OdDbObjectId> hide;
      for (const OdDbObjectId& id : all)
        if (!contains(picked, id))
          hide.push_back(id);
      picked = hide;
    }
  }
  set.Clear();
  // Restore empties the snapshot, so the ids are copied first; the last loop needs them.
  std::vector<OdDbObjectId> revealed;
  for (const auto& entry : snapshot.entries)
    revealed.push_back(entry.id);
  // Runs before the test for acceptance, so a cancelled selection also gives the entities back
  // their visibility and transparency.
  snapshot.Restore();
  if (!accepted)
    return r == 0 ? kError : r;

  OdDbObjectIdArray entities;
  CVyIntArray elements;
  filterEntities(picked, entities, elements);
  CVyDbCustBlockGraphPtr graph;
  // Opened for write only now that the selection is over.
  OdSmartPtr<CVyCustBlockVisibilityParameter> visibility = visibilityOf(document, graph, OdDb::kForWrite);
  if (visibility.isNull())
    return kError;
  if (currentOnly) {
    // The old list joins the new picks without duplicates: with A and B hidden and C picked, the
    // state ends up hiding C, A and B. Without this merge A and B would drop out of the list.
    if (!show && bvmode == 0) {
      for (const OdDbObjectId& id : visibility->GetDefinedHiddenEntities(current))
        if (!contains(entities, id))
          entities.append(id);
      for (int id : visibility->GetHiddenElementIds(current))
        if (!contains(elements, id))
          elements.append(id);
    }
    visibility->SetDefinedHiddenEntities(current, entities);
    visibility->SetHiddenElementIds(current, elements);
  } else {
    // For all states each list is edited rather than replaced, so the states keep their
    // differences. Hiding X where state 0 lists X and state 1 lists nothing leaves state 0 alone
    // and adds X to state 1.
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i) {
      OdDbObjectIdArray e = visibility->GetDefinedHiddenEntities(i);
      CVyIntArray l = visibility->GetHiddenElementIds(i);
      for (const OdDbObjectId& id : entities) {
        auto at = std::find(e.begin(), e.end(), id);
        if (show && at != e.end())
          e.removeAt(static_cast<unsigned>(at - e.begin()));
        else if (!show && at == e.end())
          e.append(id);
      }
      for (int id : elements) {
        auto at = std::find(l.begin(), l.end(), id);
        if (show && at != l.end())
          l.removeAt(static_cast<unsigned>(at - l.begin()));
        else if (!show && at == l.end())
          l.append(id);
      }
      visibility->SetDefinedHiddenEntities(i, e);
      visibility->SetHiddenElementIds(i, l);
    }
  }
  // Read while the element is still open, because the handles are released next. Releasing them
  // lets the lookup below start from the stored lists.
  const unsigned shownState = visibility->GetBlockEditorState();
  visibility.release();
  graph.release();
  // What the editor's state no longer hides shows again: applying a state only hides what it
  // lists.
  CVyDbCustBlockGraphPtr again;
  OdSmartPtr<CVyCustBlockVisibilityParameter> state = visibilityOf(document, again, OdDb::kForRead);
  if (state.isNull() || shownState >= state->GetStateCount())
    return kNormal;
  // Joins both kinds of hidden things into entity ids, so that one search per revealed entity is
  // enough.
  OdDbObjectIdArray stillHidden = state->GetDefinedHiddenEntities(shownState);
  for (const OdDbObjectId& id : elementsToEntities(block, again.get(), state->GetHiddenElementIds(shownState)))
    stillHidden.append(id);
  state.release();
  again.release();
  // Restore made these entities invisible again. Those the user has just shown are no longer in
  // the list, so their visibility is set here; those still listed stay hidden.
  for (const OdDbObjectId& id : revealed) {
    if (contains(stillHidden, id))
      continue;
    try {
      if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get()))
        entity->setVisibility(OdDb::kVisible);
    } catch (const OdError&) {
    }
  }
  return kNormal;
}
} // namespace

int CVyCommandBVShow::Execute(OdEdCommandContext* context) { return showOrHide(*this, context, true); }

int CVyCommandBVHide::Execute(OdEdCommandContext* context) { return showOrHide(*this, context, false); }
