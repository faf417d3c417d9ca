// The action bar's commands: CBACTIVITYICON shows, hides or resets the bars; the four others work
// on the activity whose icon's shortcut menu runs them and only explain themselves when typed.
#include "VyCustBlockActivityCommands.h"

#include "VyCustBlockCommands.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Utils/VyCustBlockActionUtils.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"

#include "DbDatabase.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvydatabase.h"
#include "cvyuserio.h"

#include <QCoreApplication>

namespace
{
constexpr int kNormal = CVyCustBlockInput::kNormal;
constexpr int kNone = CVyCustBlockInput::kNone;
constexpr int kError = CVyCustBlockInput::kError;
constexpr int kKeyword = CVyCustBlockInput::kKeyword;

// Null until SetActiveElementSource is called. Each CVyActionHelper asks it anew, and one command
// builds two helpers, so the source has to return the same entity for as long as the command runs.
CVyActionHelper::ActiveElementSource s_activeSource = nullptr;

// Falls back to the active document when the raw context yields no command context. The result may
// still be null, which callers have to allow for.
CVyDocument* documentOf(OdEdCommandContext* raw)
{
  CVyCommandContext* context = CVyCommandBBase::CommandContext(raw);
  return context ? context->GetVyDocument() : ACTIVE_DOCUMENT();
}

// Null for a null document and also when its database is not an OdDbDatabase, since dynamic_cast
// then yields null.
OdDbDatabase* databaseOf(CVyDocument* document)
{
  return document ? dynamic_cast<OdDbDatabase*>(document->GetVyDatabase()) : nullptr;
}

CVyString tr(const char* context, const char* text) { return CVyString(QCoreApplication::translate(context, text)); }

// True when an activity icon is active; otherwise the command says where it is offered.
bool checkContext(CVyCustBlockEditorCommand& command, OdEdCommandContext* raw)
{
  // This helper only probes, so it opens the graph for read. It is destroyed on return, before the
  // caller builds its own helper in the mode it needs.
  CVyActionHelper helper(OdDb::kForRead);
  if (helper.IsValid())
    return true;
  // The refusal is only written out; callers end with kNormal after it, so a typed command does
  // not count as failed.
  CVyCustBlockInput input(documentOf(raw));
  input.Write(CVyString(QCoreApplication::translate("CVyCommandBActionBarBase",
                                                    "%1 command is not available when activity icons are displayed. "
                                                    "This feature is available in the shortcut menu.")
                          .arg(CVyString(command.localName()).toQString())));
  return false;
}

// Null for a null element and for a kind whose utilities are not activity utilities. Callers turn
// that into kError, so they need no separate test of the element.
OdSmartPtr<CVyCustBlockActionUtilsPE> utilsOf(const CVyCustBlockElementPtr& action)
{
  return action.isNull() ? OdSmartPtr<CVyCustBlockActionUtilsPE>()
                         : CVyCustBlockActionUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(action->isA()).get());
}

// Shared body of the new and modify selection commands. The list starts empty for a new selection
// and is loaded from the activity for modify; CreateActionSelectionSet then fills it from the
// user's answers, and nothing is stored on the activity until that returns kNormal.
int selection(CVyCustBlockEditorCommand& command, OdEdCommandContext* raw, bool modify)
{
  if (!checkContext(command, raw))
    return kNormal;
  CVyActionHelper helper(OdDb::kForWrite);
  OdSmartPtr<CVyCustBlockActionUtilsPE> utils = utilsOf(helper.GetAction());
  // This also covers an empty helper: its null action gives null utilities, so the function leaves
  // here before the graph pointer is dereferenced below.
  if (utils.isNull())
    return kError;
  CVyCustBlockActionUtilsPE::ActionPtr action = CVyCustBlockAction::cast(helper.GetAction().get());
  if (action.isNull())
    return kError;
  CVyCustBlockActionUtilsPE::SelectionSetList list;
  if (modify && !utils->GetActionSelection(action, list))
    return kError;
  const OdDbObjectId block = helper.GetGraph()->GetBlockDefinitionId();
  // The activity knows its element by graph element id, while CreateActionSelectionSet expects the
  // authoring entity, so the id is first looked up in the edited block.
  const OdDbObjectId parameter = CVyCustBlockElementUtilsPE::SearchForEntity(block, action->GetParameter());
  int r = command.CreateActionSelectionSet(CVyCommandBBase::CommandContext(raw), action->isA(), parameter, list,
                                           false, modify);
  // kNone ends the command normally with the stored selection untouched. Other codes, such as a
  // failure, go back to the caller unchanged, also before anything is stored.
  if (r == kNone)
    return kNormal;
  if (r != kNormal)
    return r;
  if (!utils->UpdateActionSelection(action, list))
    return kError;
  // Marks the activity's authoring entity as modified, with undo recording, although none of its
  // own data is set here. The new selection is already stored by now, so an error in this step is
  // swallowed and the command still succeeds.
  try {
    const OdDbObjectId own = CVyCustBlockElementUtilsPE::SearchForEntity(block, action->GetElementId());
    if (OdDbObjectPtr entity = own.openObject(OdDb::kForWrite))
      entity->assertWriteEnabled(true, true);
  } catch (const OdError&) {
  }
  return kNormal;
}
} // namespace

void CVyActionHelper::SetActiveElementSource(ActiveElementSource source) { s_activeSource = source; }

// Walks from the active entity to its graph and then to its element. Only the graph is opened in
// the given mode; the entity is opened with the default one. A null on the way or an OdError
// leaves the helper empty instead of reaching the caller.
CVyActionHelper::CVyActionHelper(OdDb::OpenMode mode)
{
  const OdDbObjectId active = s_activeSource ? s_activeSource() : OdDbObjectId();
  if (active.isNull())
    return;
  try {
    CVyDbCustBlockActionEntityPtr entity = CVyDbCustBlockActionEntity::cast(active.openObject().get());
    if (entity.isNull())
      return;
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject(mode).get());
    if (graph.isNull())
      return;
    CVyCustBlockElementPtr node = graph->GetNode(entity->GetAssociatedElement());
    if (node.isNull() || !node->isKindOf(CVyCustBlockAction::desc()))
      return;
    // The members are set together, after the last check. IsValid tests only the action, and this
    // is what lets it vouch for the graph and the entity id too.
    m_entityId = active;
    m_graph = graph;
    m_action = node;
  } catch (const OdError&) {
  }
}

// Opens the entity again by id on each call, in a mode independent of the graph's. The result is
// null when the open throws or the object is of another class, so test it before use.
OdSmartPtr<CVyDbCustBlockActionEntity> CVyActionHelper::GetEntity(OdDb::OpenMode mode) const
{
  try {
    return CVyDbCustBlockActionEntity::cast(m_entityId.openObject(mode).get());
  } catch (const OdError&) {
    return OdSmartPtr<CVyDbCustBlockActionEntity>();
  }
}

// Asks in two steps: first for elements or one of the keywords that act on everything, then, for
// picked elements, what to do with their icons.
int CVyCommandBActionBar::Execute(OdEdCommandContext* raw)
{
  const char* const ctx = "CVyCommandBActionBar";
  CVyDocument* document = documentOf(raw);
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!service || !io)
    return kError;
  CVyCustBlockInput input(document);
  CVySelectionSetImplPrivate set(document, false, true);
  set.SetDatabase(databaseOf(document));
  set.SetSpaceId(EditedBlockId(document));
  // Together with the space id this limits the pick to element entities of the edited block. The
  // user picks elements here, not the activities whose icons are shown or hidden.
  set.SetFilter([](const OdDbEntity* entity) { return entity && entity->isKindOf(CVyDbCustBlockParameterEntity::desc()); });
  input.Initget(0);
  const CVyString prompt = input.GetPrompt(tr(ctx, "Specify elements"));
  // The answers are compared with the underscore forms further down, so a keyword changed here has
  // to be changed there as well.
  CVyKeywordArray all;
  all.push_back(CVyString(L"_Showall"), tr(ctx, "Showall"));
  all.push_back(CVyString(L"_Hideall"), tr(ctx, "Hideall"));
  all.push_back(CVyString(L"_REsetall"), tr(ctx, "REsetall"));
  io->InitgetKeywords(0, all);
  std::vector<OdGePoint3d> none;
  int r = io->SelectInto(set, 1, 0x7F1FF, prompt, CVyString(), nullptr, none, false, 121);
  // A keyword answer ends the command without a second question. The null list passed to the
  // service takes the place of picked ids.
  if (r == kKeyword) {
    const CVyString answer = io->GetUserInput();
    if (answer.equalNoCase(CVyString(L"_Showall")))
      service->ShowIcons(document, nullptr);
    else if (answer.equalNoCase(CVyString(L"_Hideall")))
      service->HideIcons(document, nullptr);
    else if (answer.equalNoCase(CVyString(L"_REsetall")))
      service->ResetIcons(document, nullptr);
    return kNormal;
  }
  if (r == kNone)
    return kNormal;
  // A result of 0 becomes kError, while other codes are returned as they are.
  if (r != kNormal)
    return r == 0 ? kError : r;
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : set.GetIds())
    ids.append(id);
  CVyKeywordArray each;
  each.push_back(CVyString(L"_Show"), tr(ctx, "Show"));
  each.push_back(CVyString(L"_Hide"), tr(ctx, "Hide"));
  each.push_back(CVyString(L"_Reset"), tr(ctx, "Reset"));
  const CVyString shown = tr(ctx, "Show");
  input.Initget(0, each);
  const CVyString line = input.GetPromptKeyword(tr(ctx, "Specify option"), &shown);
  for (;;) {
    // Set again on each pass, so that the question repeated after an invalid keyword still has its
    // keywords.
    input.Initget(0, each);
    CVyString answer;
    r = input.GetKeyword(line, CVyString(L"_Show"), answer);
    // The keyword arrives either in answer, with kNormal, or has to be fetched with GetUserInput,
    // with kKeyword. Any other code ends the command before the service is called.
    if (r == kKeyword)
      answer = input.GetUserInput();
    else if (r != kNormal)
      return r;
    if (answer.equalNoCase(CVyString(L"_Show")))
      service->ShowIcons(document, &ids);
    else if (answer.equalNoCase(CVyString(L"_Hide")))
      service->HideIcons(document, &ids);
    else if (answer.equalNoCase(CVyString(L"_Reset")))
      service->ResetIcons(document, &ids);
    else {
      input.Write(tr(ctx, "Invalid option keyword"));
      continue;
    }
    return kNormal;
  }
}

// Erases the activity's authoring entity; the graph is opened for read and is not edited in this
// method. An entity that cannot be opened or erased is passed over and the command still ends
// normally.
int CVyCommandBActionBarDelete::Execute(OdEdCommandContext* raw)
{
  if (!checkContext(*this, raw))
    return kNormal;
  CVyActionHelper helper(OdDb::kForRead);
  try {
    if (OdSmartPtr<CVyDbCustBlockActionEntity> entity = helper.GetEntity(OdDb::kForWrite))
      entity->erase(true);
  } catch (const OdError&) {
  }
  return kNormal;
}

int CVyCommandBActionBarNewSelSet::Execute(OdEdCommandContext* raw) { return selection(*this, raw, false); }

int CVyCommandBActionBarModifySelSet::Execute(OdEdCommandContext* raw) { return selection(*this, raw, true); }

int CVyCommandBActionBarRename::Execute(OdEdCommandContext* raw)
{
  // The same context that this command's VY_COMMAND row names, shared with the modify selection
  // command. Translations are found by context, so another one here would lose them.
  const char* const ctx = "CVyCommandBActionBarModifySelSet";
  if (!checkContext(*this, raw))
    return kNormal;
  // Opened for write because the new name is set on the element held by this graph.
  CVyActionHelper helper(OdDb::kForWrite);
  CVyCustBlockInput input(documentOf(raw));
  if (!input.IsValid() || !helper.IsValid())
    return kNormal;
  // The utilities are not used further; the test only refuses an activity kind that has none.
  if (utilsOf(helper.GetAction()).isNull())
    return kError;
  const CVyCustBlockElementPtr& action = helper.GetAction();
  for (;;) {
    const CVyString present(action->GetName());
    input.Initget(0);
    const CVyString line = input.GetPromptString(tr(ctx, "Specify new activity name"), present);
    CVyString answer;
    const int r = input.GetString(true, line, present, answer);
    if (r != kNormal && r != kNone)
      return r;
    // Trimming makes an answer of spaces alone count as empty, so it is refused and the question
    // comes again.
    if (answer.toQString().trimmed().isEmpty()) {
      input.Write(tr(ctx, "Name must not be empty."));
      continue;
    }
    // Tested before the duplicate check, so keeping the present name is never put to it. Case is
    // ignored: typing "MOVE1" for "Move1" ends the command with the name unchanged.
    if (answer.equalNoCase(present))
      return kNormal;
    if (!CVyCustBlockElement::ValidateName(answer.toOdString(), action->GetBlockGraphId(), nullptr)) {
      input.Write(CVyString(QCoreApplication::translate(ctx, "%1 activity already exists.").arg(answer.toQString())));
      continue;
    }
    action->SetName(answer.toOdString());
    action->ValidateAndUpdateName(action->GetBlockGraphId());
    return kNormal;
  }
}
