// CBELEMENTEDIT: the double-click command of a picked block-editor entity, run on it.
#include "VyCustBlockCommands.h"

#include "VyCustBlockElementUtils.h"
#include "VyCustBlockInput.h"
#include "VyDbCustBlockEntity.h"

#include "DbBlockTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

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

// The block-editor entity of the block nearest the point within a unit (the first of equals): a
// pick lands on the first entity at the point, which may be one of the block's own lines.
OdDbObjectId nearestEditorEntity(const OdDbObjectId& blockId, const OdGePoint3d& point)
{
  OdDbObjectId best;
  double bestDistance = 1.0;
  try {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    if (block.isNull())
      return best;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(it->objectId().openObject().get());
      OdGeExtents3d extents;
      if (entity.isNull() || entity->getGeomExtents(extents) != eOk)
        continue;
      const double dx = std::max({extents.minPoint().x - point.x, 0.0, point.x - extents.maxPoint().x});
      const double dy = std::max({extents.minPoint().y - point.y, 0.0, point.y - extents.maxPoint().y});
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = it->objectId();
      }
    }
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  return best;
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
      if (!isEditorEntity(picked))
        picked = nearestEditorEntity(EditedBlockId(document), point);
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
