// The block editor's element and activity commands: CBELEMENT, CBELEMENTSET, CBACTIVITY and
// CBACTIVITYTOOL.
#include "VyCustBlockCommands.h"

#include "Custblocks/Utils/VyCustBlockActionUtils.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"

#include <QCoreApplication>

namespace
{
constexpr int kNormal = CVyCustBlockInput::kNormal;
constexpr int kNone = CVyCustBlockInput::kNone;
constexpr int kError = CVyCustBlockInput::kError;
constexpr int kKeyword = CVyCustBlockInput::kKeyword;

CVyDocument* documentOf(CVyCommandContext* context)
{
  return context ? context->GetVyDocument() : ACTIVE_DOCUMENT();
}

// CBACTIVITY picks the element first and offers the kinds it takes; CBACTIVITYTOOL asks the kind
// first and then an element the kind accepts.
int addActivity(CVyCommandBBase& command, OdEdCommandContext* raw, bool elementFirst)
{
  CVyCommandContext* context = CVyCommandBBase::CommandContext(raw);
  if (CVyCommandBBase::SkipOutsideBlockEditor(documentOf(context), CVyString(command.localName())))
    return kNormal;
  OdDbObjectId element;
  OdRxClass* activity = nullptr;
  if (elementFirst) {
    const int r = command.SelectParameter(context, element, nullptr);
    if (r == kNone)
      return kNormal;
    if (r != kNormal)
      return r;
  }
  OdRxClass* elementClass = nullptr;
  if (!element.isNull()) {
    try {
      if (OdDbObjectPtr object = element.openObject())
        elementClass = object->isA();
    } catch (const OdError&) {
      return kError;
    }
  }
  int r = command.SelectActionType(context, activity, elementClass);
  if (r == kNone)
    return kNormal;
  if (r != kNormal)
    return r;
  if (!elementFirst) {
    r = command.SelectParameter(context, element, activity);
    if (r == kNone)
      return kNormal;
    if (r != kNormal)
      return r;
  }
  r = command.CreateAction(context, activity, element, false, nullptr);
  return r == kNone ? kNormal : r;
}
} // namespace

int CVyCommandBParameter::Execute(OdEdCommandContext* raw)
{
  CVyCommandContext* context = CommandContext(raw);
  if (SkipOutsideBlockEditor(documentOf(context), CVyString(localName())))
    return kNormal;
  OdRxClass* kind = nullptr;
  int r = SelectParameterType(context, kind);
  if (r == kNone)
    return kNormal;
  if (r != kNormal)
    return r;
  OdDbObjectId created;
  r = CreateParameter(context, kind, created, nullptr);
  return r == kNone ? kNormal : r;
}

int CVyCommandBParameterSet::Execute(OdEdCommandContext* raw)
{
  CVyCommandContext* context = CommandContext(raw);
  CVyDocument* document = documentOf(context);
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  OdRxClass* kind = nullptr;
  int r = SelectParameterType(context, kind);
  if (r == kNone)
    return kNormal;
  if (r != kNormal)
    return r;
  OdRxClass* activity = nullptr;
  r = SelectActionType(context, activity, kind);
  if (r == kNone)
    activity = nullptr;
  else if (r != kNormal)
    return r;

  OdSmartPtr<CVyCustBlockParameterUtilsPE> element =
    CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(kind).get());
  OdSmartPtr<CVyCustBlockActionUtilsPE> action =
    activity ? CVyCustBlockActionUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(activity).get())
             : OdSmartPtr<CVyCustBlockActionUtilsPE>();
  if (element.isNull() || (activity && action.isNull()))
    return kError;

  unsigned count = 1;
  if (activity && action->IsParameterPointRequired() && element->GetMaxGripCount() >= 2) {
    CVyCustBlockInput input(document);
    CVyKeywordArray keywords;
    const char* const context_ = "CVyCommandBParameterSet";
    keywords.push_back(CVyString(L"_Single"), CVyString(QCoreApplication::translate(context_, "Single")));
    keywords.push_back(CVyString(L"_Pair"), CVyString(QCoreApplication::translate(context_, "Pair")));
    if (element->GetMaxGripCount() >= 4)
      keywords.push_back(CVyString(L"_Box"), CVyString(QCoreApplication::translate(context_, "Box")));
    input.Initget(0, keywords);
    const CVyString line = input.GetPromptKeyword(
      CVyString(QCoreApplication::translate(context_, "Specify number of activities to create")), nullptr);
    for (;;) {
      CVyString answer;
      input.Initget(0, keywords);
      const int k = input.GetKeyword(line, CVyString(), answer);
      if (k != kNormal && k != kKeyword)
        return k;
      if (k == kKeyword)
        answer = input.GetUserInput();
      if (answer.equalNoCase(CVyString(L"_Single")))
        count = 1;
      else if (answer.equalNoCase(CVyString(L"_Pair")))
        count = 2;
      else if (keywords.size() > 2 && answer.equalNoCase(CVyString(L"_Box")))
        count = 4;
      else {
        input.Write(CVyString(QCoreApplication::translate(context_, "Invalid option keyword")));
        continue;
      }
      break;
    }
  }

  OdDbObjectId created;
  r = CreateParameter(context, kind, created, &count);
  if (r == kNone)
    return kNormal;
  if (r != kNormal)
    return r;
  if (!activity || created.isNull())
    return kNormal;

  std::vector<unsigned> gripPoints;
  try {
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(created.openObject().get());
    if (entity.isNull())
      return kError;
    const unsigned points = entity->GetDefinitionPoints().size();
    for (unsigned i = 0; i < points; ++i)
      if (!entity->GetGripEntityId(i).isNull())
        gripPoints.push_back(i);
  } catch (const OdError&) {
    return kError;
  }
  for (unsigned index : gripPoints) {
    r = CreateAction(context, activity, created, true, &index);
    if (r == kNone)
      return kNormal;
    if (r != kNormal)
      return r;
  }
  try {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(created.openObject(OdDb::kForWrite).get());
    if (!entity.isNull()) {
      element->SetEffectiveGripCount(entity, 4);
      element->SetEffectiveGripCount(entity, element->GetValidGripCount(entity));
    }
  } catch (const OdError&) {
  }
  return kNormal;
}

int CVyCommandBActionTool::Execute(OdEdCommandContext* context) { return addActivity(*this, context, false); }

int CVyCommandBAction::Execute(OdEdCommandContext* context) { return addActivity(*this, context, true); }
