/*
 * Asks the command-line questions behind the block authoring commands: which kind of element or
 * activity, which existing element, a text, a yes or no. The kinds come from two fixed tables that
 * are turned into keyword lists, and the utils attached to each class decide which activities fit
 * which elements. The questions return the result codes of CVyCustBlockInput, and their output
 * arguments count only with kNormal. The remaining helpers check that a command may run, open the
 * graph of the active block and find the entity nearest to a pick.
 */
#include "VyCommandBBase.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "cvyaccessors.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Translations are filed under this name, so changing it would lose them for the texts looked up
// here.
const char* const kContext = "CVyCommandBBase";

CVyString tr(const char* text) { return CVyString(QCoreApplication::translate(kContext, text)); }

// A row as kept: the classes are asked of their runtime registration on every use, since the
// module's classes come and go with it.
struct KindRow
{
  // The capitals in a keyword are its abbreviation and have to differ within a table: pOint
  // answers to O because Polar takes P.
  const wchar_t* global;
  const char* local;
  OdRxClass* (*cls)();
  // Both alias fields are empty strings, not null, where a row has no second keyword.
  const wchar_t* aliasGlobal;
  const char* aliasLocal;
};

// These rows name entity classes, since the choice decides which authoring entity to create or
// look for.
const KindRow kParameterRows[] = {
  {L"_Alignment", "Alignment", &CVyDbCustBlockAlignmentParameterEntity::desc, L"", ""},
  {L"_Base", "Base", &CVyDbCustBlockBasePointParameterEntity::desc, L"", ""},
  {L"_pOint", "pOint", &CVyDbCustBlockPointParameterEntity::desc, L"", ""},
  {L"_Linear", "Linear", &CVyDbCustBlockLinearParameterEntity::desc, L"", ""},
  {L"_Polar", "Polar", &CVyDbCustBlockPolarParameterEntity::desc, L"", ""},
  {L"_Xy", "Xy", &CVyDbCustBlockXYParameterEntity::desc, L"", ""},
  {L"_Rotation", "Rotation", &CVyDbCustBlockRotationParameterEntity::desc, L"", ""},
  {L"_mIrror", "mIrror", &CVyDbCustBlockFlipParameterEntity::desc, L"_Flip", "Flip"},
  {L"_Visibility", "Visibility", &CVyDbCustBlockVisibilityParameterEntity::desc, L"", ""},
  {L"_Table", "Table", &CVyDbCustBlockLookupParameterEntity::desc, L"_looKup", "looKup"},
};

// Unlike the parameter rows, these name the action classes themselves. GetActionInfo compares them
// with the action types an element's utils report, so an entity class here would never match.
const KindRow kActionRows[] = {
  {L"_pattErn", "pattErn", &CVyCustBlockArrayAction::desc, L"_Array", "Array"},
  {L"_taBle", "taBle", &CVyCustBlockLookupAction::desc, L"_Lookup", "Lookup"},
  {L"_mIrror", "mIrror", &CVyCustBlockFlipAction::desc, L"_Flip", "Flip"},
  {L"_Move", "Move", &CVyCustBlockMoveAction::desc, L"", ""},
  {L"_Rotate", "Rotate", &CVyCustBlockRotateAction::desc, L"", ""},
  {L"_Scale", "Scale", &CVyCustBlockScaleAction::desc, L"", ""},
  {L"_sTretch", "sTretch", &CVyCustBlockStretchAction::desc, L"", ""},
  {L"_Polar", "Polar stretch", &CVyCustBlockPolarStretchAction::desc, L"", ""},
};

// The keywords of a table, translated once when first asked for.
struct KeptTable
{
  // The three vectors run in parallel by index. The pointers refer to the constant tables above,
  // which live as long as the program.
  std::vector<const KindRow*> rows;
  std::vector<CVyString> local;
  std::vector<CVyString> aliasLocal;
};

template <std::size_t N>
const KeptTable& kept(const KindRow (&rows)[N])
{
  // There is one such static for each array length, not for each table. The two tables have 10 and
  // 8 rows and so get one each; they must keep different lengths, or the second one asked for
  // would receive the rows of the first.
  static const KeptTable table = [&rows] {
    KeptTable made;
    for (const KindRow& row : rows) {
      made.rows.push_back(&row);
      made.local.emplace_back(tr(row.local));
      made.aliasLocal.emplace_back(*row.aliasLocal ? tr(row.aliasLocal) : CVyString());
    }
    return made;
  }();
  return table;
}

// Builds a fresh list on each call, with the kept translations but the class asked for anew. A
// class that is not registered comes out null, and users of the list have to allow for that.
template <std::size_t N>
CVyCommandBBase::ElementInfoList infoOf(const KindRow (&rows)[N])
{
  const KeptTable& table = kept(rows);
  CVyCommandBBase::ElementInfoList list;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const KindRow& row = *table.rows[i];
    CVyCommandBBase::ElementInfo info;
    info.globalKeyword = CVyString(row.global);
    info.localKeyword = table.local[i];
    info.cls = row.cls();
    info.aliasGlobalKeyword = CVyString(row.aliasGlobal);
    info.aliasLocalKeyword = table.aliasLocal[i];
    list.push_back(info);
  }
  return list;
}

// Null when the class has no utils or has utils of another sort, so a class from the wrong table
// is refused rather than misread.
OdSmartPtr<CVyCustBlockParameterUtilsPE> parameterUtils(OdRxClass* cls)
{
  return CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(cls).get());
}

OdSmartPtr<CVyCustBlockActionUtilsPE> actionUtils(OdRxClass* cls)
{
  return CVyCustBlockActionUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(cls).get());
}

// The kind choice shared by the element and activity questions.
int chooseKind(CVyCustBlockInput& input, const CVyCommandBBase::ElementInfoList& rows, const CVyString& question,
               OdRxClass*& chosen)
{
  // The keywords are set twice: first the shown ones alone, from which the prompt is composed,
  // then the full list for the answer.
  CVyKeywordArray shown;
  for (const auto& row : rows)
    shown.push_back(row.globalKeyword, row.localKeyword);
  input.Initget(0, shown);
  const CVyString prompt = input.GetPromptKeyword(question, nullptr);
  // Aliases are accepted but not shown: the prompt line was composed before they join.
  CVyKeywordArray all = shown;
  // An alias joins only if both its forms are given and differ from the row's own keywords. The
  // prompt thus offers mIrror, while Flip is accepted as well.
  for (const auto& row : rows)
    if (!row.aliasGlobalKeyword.isEmpty() && !row.aliasLocalKeyword.isEmpty() &&
        !row.aliasGlobalKeyword.equalNoCase(row.globalKeyword) && !row.aliasLocalKeyword.equalNoCase(row.localKeyword))
      all.push_back(row.aliasGlobalKeyword, row.aliasLocalKeyword);
  input.Initget(0, all);
  for (;;) {
    CVyString answer;
    const int result = input.GetKeyword(prompt, CVyString(), answer);
    // Every result other than an answer, such as a cancelled question, goes straight back to the
    // caller and leaves the choice unset.
    if (result != CVyCustBlockInput::kNormal && result != CVyCustBlockInput::kKeyword)
      return result;
    // With a keyword result the text is held by the input object and not by the argument.
    if (result == CVyCustBlockInput::kKeyword)
      answer = input.GetUserInput();
    // Only global keywords are compared, so the match does not depend on the language of the
    // prompt. A matching row whose class is not registered ends in an error instead of a null
    // choice with kNormal.
    for (const auto& row : rows) {
      if (answer.equalNoCase(row.globalKeyword) ||
          (!row.aliasGlobalKeyword.isEmpty() && answer.equalNoCase(row.aliasGlobalKeyword))) {
        chosen = row.cls;
        return chosen ? CVyCustBlockInput::kNormal : CVyCustBlockInput::kError;
      }
    }
    input.Write(tr("Invalid option keyword"));
    // Initget holds for a single request, so the keywords have to be set again before the question
    // is repeated.
    input.Initget(0, all);
  }
}

CVyDocument* documentOf(CVyCommandContext* context) { return context ? context->GetVyDocument() : nullptr; }

} // namespace

// "%1", "%1 or %2", "%1, %2 or %3", ... filled with the names.
CVyString CVyCommandBBase::ActivityRequiresText(const std::vector<CVyString>& names)
{
  // An empty list gets a general message, and a single name has a text of its own, because the
  // longer text needs at least two names.
  if (names.empty())
    return tr("No valid element found");
  if (names.size() == 1)
    return CVyString(QCoreApplication::translate(kContext, "Invalid selection. Activity requires %1 element.")
                       .arg(names[0].toQString()));
  QString text = QCoreApplication::translate(kContext, "Invalid selection. Activity requires %1 or %2 element.");
  const std::size_t n = names.size();
  // Placeholders that no name can contain, filled in order at the end.
  auto placeholder = [](std::size_t i) { return QStringLiteral("\x01%1\x02").arg(i); };
  QStringList first;
  for (std::size_t i = 1; i < n; ++i)
    first << placeholder(i);
  // With the names A, B and C, %2 becomes the mark for 3 and %1 the marks for 1 and 2 joined by a
  // comma; filling them in gives "A, B or C". Filling names in directly would go wrong if a name
  // itself contained %1 or %2.
  text.replace(QStringLiteral("%2"), placeholder(n));
  text.replace(QStringLiteral("%1"), first.join(QStringLiteral(", ")));
  for (std::size_t i = 1; i <= n; ++i)
    text.replace(placeholder(i), names[i - 1].toQString());
  return CVyString(text);
}

// Null when the context is of another type or is null itself; the methods that take the result
// allow for that.
CVyCommandContext* CVyCommandBBase::CommandContext(OdEdCommandContext* context)
{
  return dynamic_cast<CVyCommandContext*>(context);
}

CVyCommandBBase::ElementInfoList CVyCommandBBase::GetParameterInfo() { return infoOf(kParameterRows); }

// Without a class all activities are returned. With one, only those its utils name as fitting are
// kept, in table order; a class without parameter utils gets an empty list.
CVyCommandBBase::ElementInfoList CVyCommandBBase::GetActionInfo(OdRxClass* parameterEntityClass)
{
  ElementInfoList all = infoOf(kActionRows);
  if (!parameterEntityClass)
    return all;
  ElementInfoList taken;
  OdSmartPtr<CVyCustBlockParameterUtilsPE> utils = parameterUtils(parameterEntityClass);
  if (utils.isNull())
    return taken;
  const OdArray<OdRxClass*> types = utils->GetRequiredActionTypes();
  for (const ElementInfo& row : all)
    if (row.cls && std::find(types.begin(), types.end(), row.cls) != types.end())
      taken.push_back(row);
  return taken;
}

int CVyCommandBBase::SelectParameterType(CVyCommandContext* context, OdRxClass*& entityClass)
{
  CVyCustBlockInput input(documentOf(context));
  if (!input.IsValid())
    return CVyCustBlockInput::kError;
  return chooseKind(input, GetParameterInfo(), tr("Specify element type"), entityClass);
}

// Asks only when there is a real choice. A single fitting activity is taken without a prompt, and
// none at all gives kNone, which tells the caller apart from an error.
int CVyCommandBBase::SelectActionType(CVyCommandContext* context, OdRxClass*& actionClass,
                                      OdRxClass* parameterEntityClass)
{
  CVyCustBlockInput input(documentOf(context));
  if (!input.IsValid())
    return CVyCustBlockInput::kError;
  const ElementInfoList rows = GetActionInfo(parameterEntityClass);
  if (rows.size() == 1) {
    actionClass = rows[0].cls;
    return actionClass ? CVyCustBlockInput::kNormal : CVyCustBlockInput::kError;
  }
  if (rows.empty())
    return CVyCustBlockInput::kNone;
  return chooseKind(input, rows, tr("Specify activity type"), actionClass);
}

// Asks for an element until an acceptable one is picked. With an activity class, only the kinds
// that activity needs are accepted and the activity validates the pick; without one, any element
// that at least one of its own activities would accept will do.
int CVyCommandBBase::SelectParameter(CVyCommandContext* context, OdDbObjectId& parameterEntityId,
                                     OdRxClass* actionClass)
{
  OdSmartPtr<CVyCustBlockActionUtilsPE> activity;
  if (actionClass) {
    activity = actionUtils(actionClass);
    if (activity.isNull())
      return CVyCustBlockInput::kError;
  }
  CVyCustBlockInput input(documentOf(context));
  if (!input.IsValid())
    return CVyCustBlockInput::kError;

  // The accepted list holds element classes, the grips list the classes of their grips. A grip may
  // be picked too, but it is only a way to its element and is never returned itself.
  std::vector<OdRxClass*> accepted, grips;
  CVyString question, rejection;
  if (!activity) {
    accepted.push_back(CVyDbCustBlockParameterEntity::desc());
    question = tr("Specify element");
    rejection = tr("No valid element found");
  } else {
    const OdArray<OdRxClass*> kinds = activity->GetRequiredParameterTypes();
    if (kinds.isEmpty())
      return CVyCustBlockInput::kError;
    std::vector<CVyString> names;
    for (OdRxClass* kind : kinds) {
      // A kind without utils is passed over. Only if that leaves no names at all is the question
      // given up.
      OdSmartPtr<CVyCustBlockParameterUtilsPE> utils = parameterUtils(kind);
      if (utils.isNull())
        continue;
      if (OdRxClass* entity = utils->GetEntityClass())
        accepted.push_back(entity);
      names.push_back(utils->GetElementName());
      OdRxClass* grip = utils->GetGripEntityClass();
      // Several kinds may share one grip class, so it is entered only once.
      if (grip && std::find(grips.begin(), grips.end(), grip) == grips.end())
        grips.push_back(grip);
    }
    if (names.empty())
      return CVyCustBlockInput::kError;
    question = activity->GetPromptForParameter();
    rejection = ActivityRequiresText(names);
  }
  input.Initget(0);
  const CVyString prompt = input.GetPrompt(question);
  // Used twice, on the picked entity and on each candidate of the nearest search, so both follow
  // the same rule. An entity that cannot be opened is simply not admitted.
  auto admitted = [&](const OdDbObjectId& id) {
    // The object filter of the pick: derived classes pass.
    OdDbObjectPtr object;
    try {
      object = id.openObject();
    } catch (const OdError&) {
      return false;
    }
    if (object.isNull())
      return false;
    for (OdRxClass* cls : accepted)
      if (object->isKindOf(cls))
        return true;
    for (OdRxClass* cls : grips)
      if (object->isKindOf(cls))
        return true;
    return false;
  };
  for (;;) {
    // Starts from the general rejection in each round, so that a reason from an earlier pick does
    // not linger.
    CVyString message = rejection;
    OdDbObjectId picked;
    OdGePoint3d point;
    const int result = input.DoNentsel(prompt, picked, point);
    // These results write the message and ask again; other results that are not normal go back to
    // the caller.
    if (result == CVyCustBlockInput::kError || result == CVyCustBlockInput::kNone) {
      input.Write(message);
      continue;
    }
    if (result != CVyCustBlockInput::kNormal)
      return result;
    // The pick may have landed on a plain line lying over an element, so the block is searched
    // around the same point. If that finds nothing the id is null, and the pick is rejected below.
    if (!admitted(picked))
      picked = NearestEditedEntity(documentOf(context), point, admitted);
    CVyDbCustBlockEntityPtr entity;
    try {
      entity = CVyDbCustBlockEntity::cast(picked.openObject().get());
      // A grip stands for its element.
      if (const CVyDbCustBlockGripEntity* grip = CVyDbCustBlockGripEntity::cast(entity.get()).get()) {
        // The element is opened in place of the grip, so the checks below see elements only.
        const OdDbObjectId element = grip->GetConnectedParameterEntity();
        entity = CVyDbCustBlockEntity::cast(element.openObject().get());
      }
    } catch (const OdError&) {
      entity = CVyDbCustBlockEntityPtr();
    }
    bool accept = false;
    const CVyDbCustBlockParameterEntity* parameter = CVyDbCustBlockParameterEntity::cast(entity.get()).get();
    if (parameter && activity) {
      // Compares the exact class, stricter than the isKindOf filter above: an entity of a class
      // derived from an accepted one passes the filter but is refused here.
      if (std::find(accepted.begin(), accepted.end(), parameter->isA()) != accepted.end()) {
        // Written before validation, because the validator takes the id. After a refused pick it
        // still holds that element, so it means something only together with kNormal.
        parameterEntityId = parameter->objectId();
        CVyString why;
        accept = activity->ValidateParameter(parameterEntityId, &why);
        // The activity's own reason, if it gives one, replaces the general rejection.
        if (!accept && !why.isEmpty())
          message = why;
      }
    } else if (parameter) {
      parameterEntityId = parameter->objectId();
      OdSmartPtr<CVyCustBlockParameterUtilsPE> utils =
        CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(parameter).get());
      // A class without parameter utils has nothing to check against and is accepted as it is.
      if (utils.isNull()) {
        accept = true;
      } else {
        // One activity that validates the element is enough, and the search stops there. If all
        // refuse, the last reason given is shown; an element with no activities at all is refused
        // with the general message.
        for (OdRxClass* type : utils->GetRequiredActionTypes()) {
          OdSmartPtr<CVyCustBlockActionUtilsPE> kind = actionUtils(type);
          if (kind.isNull())
            continue;
          CVyString why;
          if (kind->ValidateParameter(parameterEntityId, &why)) {
            accept = true;
            break;
          }
          if (!why.isEmpty())
            message = why;
        }
      }
    }
    if (accept)
      return CVyCustBlockInput::kNormal;
    input.Write(message);
  }
}

// Returns the code of the text request unchanged. The default is shown in the prompt only when
// there is one, so an empty default leaves no empty brackets to explain.
int CVyCommandBBase::SpecifyString(CVyCustBlockInput* input, const CVyString& prompt, const CVyString& defaultText,
                                   CVyString& result)
{
  if (!input || !input->IsValid())
    return CVyCustBlockInput::kError;
  input->Initget(0);
  const CVyString line = defaultText.isEmpty() ? input->GetPrompt(prompt) : input->GetPromptString(prompt, defaultText);
  return input->GetString(true, line, defaultText, result);
}

// The answer is written only on kNormal; when the question is broken off, the caller's value stays
// as it was.
int CVyCommandBBase::SpecifyYesNo(CVyCustBlockInput* input, const CVyString& prompt, bool defaultIsYes, bool& result)
{
  if (!input || !input->IsValid())
    return CVyCustBlockInput::kError;
  CVyKeywordArray keywords;
  keywords.push_back(CVyString(L"_Yes"), tr("Yes"));
  keywords.push_back(CVyString(L"_No"), tr("No"));
  input->Initget(0, keywords);
  // Index into the keywords pushed above, so Yes has to stay first and No second. The local form
  // is shown as the default, while the global form is passed as its value.
  const int chosen = defaultIsYes ? 0 : 1;
  const CVyString shownDefault = keywords.local(chosen);
  const CVyString line = input->GetPromptKeyword(prompt, &shownDefault);
  CVyString answer;
  const int code = input->GetKeyword(line, keywords.global(chosen), answer);
  if (code != CVyCustBlockInput::kNormal && code != CVyCustBlockInput::kKeyword)
    return code;
  if (code == CVyCustBlockInput::kKeyword)
    answer = input->GetUserInput();
  // Compared with the global keyword, so a translated prompt makes no difference; anything else
  // counts as No.
  result = answer.equalNoCase(CVyString(L"_Yes"));
  return CVyCustBlockInput::kNormal;
}

// True means the command must not run, and in the two cases handled here the reason has been
// written if there is a service hub. In-place reference editing is checked first, then a missing
// block service; otherwise the service itself decides and alerts.
bool CVyCommandBBase::SkipOutsideBlockEditor(CVyDocument* document, const CVyString& commandName)
{
  // Without application services the name stays empty, which counts as no reference being edited.
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  const OdString refEdit = app ? app->getREFEDITNAME() : OdString();
  if (!refEdit.isEmpty()) {
    const QString line = QCoreApplication::translate(kContext, "%1 command is not active during in-place reference editing")
                           .arg(CVyUtils::quoteString(commandName.toQString(), true));
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(line), document, false);
    return true;
  }
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!service) {
    // Without the block service there is no block editor either.
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("custblock_alert", "%1 command is active in block editor only")
                                 .arg(commandName.toQString())),
                     document, false);
    return true;
  }
  return service->AlertCommandIsAllowedInsideEditorOnly(document, commandName, true);
}

// Opens the graph of the active block in the given mode, or returns null on any failure, an
// OdError included. With create set, missing storage is requested and the block is registered
// first; without it nothing in the drawing is changed.
OdSmartPtr<CVyDbCustBlockGraph> CVyCommandBBase::GetGraph(CVyCommandContext* context, OdDb::OpenMode mode,
                                                          bool create)
{
  CVyDocument* document = documentOf(context);
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!db || !service)
    return OdSmartPtr<CVyDbCustBlockGraph>();
  try {
    const OdDbObjectId block = db->GetActiveBlockId();
    CVyDbCustBlockStoragePtr storage = service->GetStorage(db, create ? OdDb::kForWrite : OdDb::kForRead, create);
    if (storage.isNull())
      return OdSmartPtr<CVyDbCustBlockGraph>();
    // Has to come before the lookup, which finds a graph only for a registered block. The test
    // keeps an already registered block from being appended again.
    if (create && !storage->IsBlockMaster(block))
      storage->AppendMasterBlock(block, OdDbObjectId());
    OdDbObjectId graphId;
    if (!storage->GetMasterBlockGraphId(block, graphId))
      return OdSmartPtr<CVyDbCustBlockGraph>();
    return CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
  } catch (const OdError&) {
    return OdSmartPtr<CVyDbCustBlockGraph>();
  }
}

// The admitted entity of the block nearest the point, within the pick's reach of a unit; a pick
// lands on the first entity at the point, and the block's own lines often lie under an element.
OdDbObjectId CVyCommandBBase::NearestEditedEntity(CVyDocument* document, const OdGePoint3d& point,
                                                  const std::function<bool(const OdDbObjectId&)>& admitted)
{
  OdDbObjectId best;
  // The starting value is also the limit: only a smaller distance counts, so an entity exactly one
  // unit away is not taken. Between equal distances the first in block order wins.
  double bestDistance = 1.0;
  try {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(EditedBlockId(document).openObject().get());
    if (block.isNull())
      return best;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      const OdDbObjectId id = it->objectId();
      // Asked before the extents are computed, so entities of no interest cost little.
      if (!admitted(id))
        continue;
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
      OdGeExtents3d extents;
      if (entity.isNull() || entity->getGeomExtents(extents) != eOk)
        continue;
      // Distance to the extents box along x, 0 within it. For a box from 2 to 5 and a point at 1.5
      // the terms are 0.5, 0 and -3.5, which gives 0.5. The z coordinate plays no part.
      const double dx = std::max({extents.minPoint().x - point.x, 0.0, point.x - extents.maxPoint().x});
      const double dy = std::max({extents.minPoint().y - point.y, 0.0, point.y - extents.maxPoint().y});
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = id;
      }
    }
  } catch (const OdError&) {
    // An error drops even a candidate already found, so the caller gets either the result of a
    // full search or a null id.
    return OdDbObjectId();
  }
  return best;
}
