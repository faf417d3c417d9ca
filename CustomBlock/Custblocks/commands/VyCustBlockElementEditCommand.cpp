// CBELEMENTEDIT: the double-click command of a picked block-editor entity, run on it.
#include "VyCustBlockCommands.h"

#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"

#include <QCoreApplication>


namespace
{
constexpr int kNormal = CVyCustBlockInput::kNormal;
constexpr int kError = CVyCustBlockInput::kError;
constexpr int kCancel = CVyCustBlockInput::kCancel;

CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyCommandBBase", text)); }

bool isEditorEntity(const OdDbObjectId& id)
{
  try {
    return !id.isNull() && !CVyDbCustBlockEntity::cast(id.openObject().get()).isNull();
  } catch (const OdError&) {
    return false;
  }
}

bool isElementEntity(const OdDbObjectId& id)
{
  try {
    OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
    return !CVyDbCustBlockEntity::cast(object.get()).isNull() && CVyDbCustBlockGripEntity::cast(object.get()).isNull();
  } catch (const OdError&) {
    return false;
  }
}
} // namespace

int CVyCommandBParameterEdit::Execute(OdEdCommandContext* raw)
{
  CVyCommandContext* context = CommandContext(raw);
  CVyDocument* document = context ? context->GetVyDocument() : ACTIVE_DOCUMENT();
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  CVyCustBlockInput input(document);
  if (!input.IsValid())
    return kError;
  input.Initget(0);
  const CVyString prompt = input.GetPrompt(tr("Specify element"));
  OdDbObjectId picked;
  OdGePoint3d point;
  for (;;) {
    const int result = input.DoNentsel(prompt, picked, point);
    if (result == kCancel)
      return kCancel;
    if (result == kNormal) {
      // An element is asked for: a grip drawn over its element's point gives the element way.
      if (!isElementEntity(picked)) {
        const OdDbObjectId element = NearestEditedEntity(document, point, isElementEntity);
        picked = element.isNull() && !isEditorEntity(picked) ? NearestEditedEntity(document, point, isEditorEntity)
                 : element.isNull()                          ? picked
                                                             : element;
      }
      if (isEditorEntity(picked))
        break;
    }
    input.Write(tr("No valid element found"));
  }
  CVyDbCustBlockEntityPtr entity;
  try {
    entity = CVyDbCustBlockEntity::cast(picked.openObject().get());
  } catch (const OdError&) {
    return kError;
  }
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity.get());
  if (entity.isNull() || utils.isNull())
    return kError;
  const CVyString command = utils->GetDoubleClickCommand(entity);
  entity.release();
  if (command.isEmpty())
    return kNormal;
  // The queued command finds the entity pre-selected, and the label editor the picked place.
  if (auto* pickfirst = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()))
    pickfirst->Add(picked);
  if (CVyDatabase* drawing = document->GetVyDatabase())
    drawing->setLASTPOINTImpl(point);
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return kError;
  CVySystemServices::CVyExpressionParserData data;
  data.suppressSystemOutput = true;
  data.suppressCommandNames = true;
  hub->QueueExpr(&data, 5005, command.c_str(), 5000);
  return kNormal;
}
