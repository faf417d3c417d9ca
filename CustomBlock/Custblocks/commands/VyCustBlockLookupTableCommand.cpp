// CBVALUETABLE: picks a table element of the edited block and opens its property value table.
#include "VyCustBlockCommands.h"

#include "VyCustBlockElementUtils.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockEntity.h"
#include "VyDbCustBlockGraph.h"
#include "VyDlgLookupTable.h"
#include "VyGiCustBlock.h"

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
#include <QCoreApplication>

#include <limits>
#include <vector>

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
// How far from a table element a pick may lie, in screen pixels, or in drawing units where no
// view tells the pixel size (a scripted run).
constexpr double kPickPixels = 10.0;
constexpr double kPickUnits = 1.0;

OdString odText(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyQtCommandBLookupTable", text); }

// A table element of the edited block with its table activity.
struct TableElement
{
  OdDbObjectId parameter;
  OdDbObjectId action;
  OdGePoint3d point;
  OdGeExtents3d extents;
};

// The lookup parameter entities of the block whose element has a lookup action that has an
// entity too.
std::vector<TableElement> tableElements(const OdDbObjectId& blockId)
{
  std::vector<TableElement> found;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (block.isNull())
    return found;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockLookupParameterEntityPtr entity =
      CVyDbCustBlockLookupParameterEntity::cast(it->objectId().openObject().get());
    if (entity.isNull())
      continue;
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject().get());
    CVyCustBlockLookupParameterPtr lookup =
      graph.isNull()
        ? CVyCustBlockLookupParameterPtr()
        : CVyCustBlockLookupParameter::cast(graph->GetNode(entity->GetAssociatedElement()).get());
    if (lookup.isNull())
      continue;
    for (int id : lookup->GetConnectedActions()) {
      if (CVyCustBlockLookupAction::cast(graph->GetNode(id).get()).isNull())
        continue;
      const OdDbObjectId action = CVyCustBlockElementUtilsPE::SearchForEntity(blockId, id);
      if (action.isNull())
        continue;
      TableElement element;
      element.parameter = entity->objectId();
      element.action = action;
      const OdArray<OdGePoint3d>& points = entity->GetDefinitionPoints();
      element.point = points.isEmpty() ? OdGePoint3d::kOrigin : points.first();
      if (entity->getGeomExtents(element.extents) != eOk)
        element.extents = OdGeExtents3d();
      found.push_back(element);
      break;
    }
  }
  return found;
}

QWidget* mainWidget()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
  return widget ? widget : QApplication::activeWindow();
}
} // namespace

int CVyQtCommandBLookupTable::Execute(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (SkipOutsideBlockEditor(document, CVyString(localName())) || !service)
    return kNormal;
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return kError;
  const std::vector<TableElement> tables = tableElements(service->GetCurrentBlockId(document));
  if (tables.empty()) {
    io->putString(odText(tr("No Table activity found.")));
    return kNormal;
  }
  OdGePoint3d picked;
  try {
    picked = io->getPoint(odText(tr("Select table element: ")));
  } catch (const OdEdCancel&) {
    return kCancel;
  } catch (const OdEdKeyword&) {
    return kCancel;
  } catch (const OdError& error) {
    io->putString(error.description());
    return kError;
  }
  const double pixel = VyGiCustBlock::GetPixelSize(nullptr);
  const double reach = pixel > 0 ? pixel * kPickPixels : kPickUnits;
  const TableElement* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (const TableElement& table : tables) {
    double distance = table.point.distanceTo(picked);
    if (table.extents.isValidExtents()) {
      OdGeExtents3d grown = table.extents;
      grown.expandBy(OdGeVector3d(reach, reach, 0));
      grown.expandBy(OdGeVector3d(-reach, -reach, 0));
      if (grown.contains(picked))
        distance = std::min(distance, reach);
    }
    if (distance <= reach && distance < best) {
      best = distance;
      nearest = &table;
    }
  }
  if (!nearest) {
    io->putString(odText(tr("No table element found there.")));
    return kError;
  }
  const int result = ShowLookupDialog(document, nearest->parameter, nearest->action);
  if (result == kError)
    io->putString(odText(tr("The table element cannot be edited.")));
  return result;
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
