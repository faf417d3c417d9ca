// CBVALUETABLE: the property value table of a table element and its table activity, taken from the
// action bar's active icon or picked.
#include "VyCustBlockCommands.h"

#include "VyCustBlockActivityCommands.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/ui/VyDlgLookupTable.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbBlockTableRecord.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

#include <vector>

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
constexpr int kNoValue = 5000;
QString tr(const char* text) { return QCoreApplication::translate("CVyQtCommandBLookupTable", text); }

bool hasTableActivity(const CVyDbCustBlockGraph* graph)
{
  if (!graph)
    return false;
  for (int id : graph->GetAllNodeIds())
    if (!CVyCustBlockLookupAction::cast(graph->GetNode(id).get()).isNull())
      return true;
  return false;
}

// The pair the dialog needs for the picked entity: a table element with the table activity
// connected to it, or a table activity with its element. The message says what was missing.
struct Pair
{
  OdDbObjectId element;
  OdDbObjectId activity;
};

Pair pairOf(const OdDbObjectId& picked, const CVyDbCustBlockGraph* graph, QString& message)
{
  Pair pair;
  message = tr("No Table element found.");
  OdDbObjectPtr object;
  try {
    object = picked.isNull() ? OdDbObjectPtr() : picked.openObject();
  } catch (const OdError&) {
    return pair;
  }
  if (const CVyDbCustBlockLookupParameterEntity* element =
        CVyDbCustBlockLookupParameterEntity::cast(object.get()).get()) {
    CVyCustBlockLookupParameterPtr lookup =
      CVyCustBlockLookupParameter::cast(graph->GetNode(element->GetAssociatedElement()).get());
    if (lookup.isNull())
      return pair;
    message = tr("No assigned Table activity found.");
    CVyIntArray connected;
    lookup->GetConnections(connected, false, true);
    for (int id : connected) {
      CVyCustBlockElementPtr node = graph->GetNode(id);
      if (CVyCustBlockLookupAction::cast(node.get()).isNull())
        continue;
      const OdDbObjectId activity = CVyCustBlockElementUtilsPE::SearchForEntity(element->ownerId(), node->GetElementId());
      if (!activity.isNull()) {
        pair.element = picked;
        pair.activity = activity;
      }
      break;
    }
    return pair;
  }
  if (const CVyDbCustBlockLookupActionEntity* activity = CVyDbCustBlockLookupActionEntity::cast(object.get()).get()) {
    if (!activity->GetConnectedParameterEntity().isNull()) {
      pair.element = activity->GetConnectedParameterEntity();
      pair.activity = picked;
    }
  }
  return pair;
}

// The entity of the edited block at the point: the one picked when it is of the block, else the
// block's entity nearest to the point within a pick's reach (the block-editing session shows the
// block's entities where its reference lies, so that a pick can land on the reference).
OdDbObjectId inEditedBlock(const OdDbObjectId& picked, const OdGePoint3d& point, const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block;
  try {
    if (!picked.isNull()) {
      OdDbObjectPtr object = picked.openObject();
      if (!object.isNull() && object->ownerId() == blockId)
        return picked;
    }
    block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  if (block.isNull())
    return OdDbObjectId();
  const double pixel = VyGiCustBlock::GetPixelSize(nullptr);
  double best = pixel > 0 ? pixel * 5.0 : 1.0;
  OdDbObjectId nearest;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    OdGeExtents3d extents;
    if (entity.isNull() || entity->getGeomExtents(extents) != eOk || !extents.isValidExtents())
      continue;
    const double dx = std::max({extents.minPoint().x - point.x, 0.0, point.x - extents.maxPoint().x});
    const double dy = std::max({extents.minPoint().y - point.y, 0.0, point.y - extents.maxPoint().y});
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= best) {
      best = d;
      nearest = it->objectId();
    }
  }
  return nearest;
}

QWidget* mainWidget()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
  return widget ? widget : QApplication::activeWindow();
}
} // namespace

int CVyQtCommandBLookupTable::Execute(OdEdCommandContext* raw)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  CVyCommandContext* context = CommandContext(raw);
  CVyCustBlockInput input(document);
  CVyDbCustBlockGraphPtr graph = GetGraph(context, OdDb::kForRead, false);
  // The session's block, where the drawing's active block is not it.
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (graph.isNull() && service)
    graph = service->GetGraph(EditedBlockId(document), OdDb::kForRead);
  if (!hasTableActivity(graph)) {
    input.Write(CVyString(tr("No Table activity found.")));
    return kNormal;
  }

  Pair pair;
  CVyActionHelper helper(OdDb::kForRead);
  if (helper.IsValid()) {
    // From the action bar's shortcut menu on an activity icon: no question.
    CVyDbCustBlockLookupActionEntityPtr activity = CVyDbCustBlockLookupActionEntity::cast(helper.GetEntity(OdDb::kForRead).get());
    if (activity.isNull() || activity->GetConnectedParameterEntity().isNull())
      return kError;
    pair.activity = activity->objectId();
    pair.element = activity->GetConnectedParameterEntity();
  } else {
    input.Initget(0);
    const CVyString prompt = input.GetPrompt(CVyString(tr("Specify Table element")));
    while (pair.element.isNull() || pair.activity.isNull()) {
      OdDbObjectId picked;
      // A pick that found nothing still tells its point; none was given while it stays unset.
      const OdGePoint3d unset(1e300, 1e300, 1e300);
      OdGePoint3d point = unset;
      const int result = input.DoNentsel(prompt, picked, point);
      if (result != kNormal && result != kNoValue && result != kError)
        return result;
      QString message;
      const bool pointGiven = result == kNormal || !point.isEqualTo(unset);
      pair = pairOf(pointGiven ? inEditedBlock(picked, point, graph->GetBlockDefinitionId()) : OdDbObjectId(), graph,
                    message);
      if (pair.element.isNull() || pair.activity.isNull())
        input.Write(CVyString(message));
    }
  }
  graph.release();
  // The dialog's own answer changes nothing of how the command ends.
  ShowLookupDialog(document, pair.element, pair.activity);
  return kNormal;
}

int CVyQtCommandBLookupTable::ShowLookupDialog(CVyDocument* document, const OdDbObjectId& parameterEntityId,
                                               const OdDbObjectId& actionEntityId)
{
  OdDbObjectId graphId;
  int element = 0;
  {
    CVyDbCustBlockParameterEntityPtr parameter =
      CVyDbCustBlockParameterEntity::cast(parameterEntityId.openObject().get());
    CVyDbCustBlockActionEntityPtr action =
      CVyDbCustBlockActionEntity::cast(actionEntityId.openObject().get());
    if (parameter.isNull() || action.isNull())
      return kError;
    graphId = parameter->GetAssociatedGraph();
    element = parameter->GetAssociatedElement();
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    if (graph.isNull() || CVyCustBlockLookupParameter::cast(graph->GetNode(element).get()).isNull())
      return kError;
  }
  OdDbObjectIdArray entities;
  entities.append(parameterEntityId);
  entities.append(actionEntityId);
  CVyDlgLookupTable dialog(document, graphId, entities, OdUInt32(element), mainWidget(), true);
  return dialog.exec() == QDialog::Accepted ? kNormal : kCancel;
}
