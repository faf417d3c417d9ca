// The preview drawings: the objects only in one drawing (in that side's colour), the identical
// primitives (in the common colour) and the revision clouds, drawn into a drawing of the
// engine's own. On screen they are plain entities in model space; for the export each group is a
// named block on a named layer inserted once, and the clouds lie on their own layer.
#include <vector>

#include "AbstractViewPE.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "OdError.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Model/DrawcompareContour.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
using Drawcompare::Object;

// The lowest byte is red, the next green, the third blue: 0xFF8000 gives red 0, green 128 and blue
// 255.
OdCmColor colorOf(OdUInt32 rgb)
{
  OdCmColor color;
  color.setRGB(static_cast<OdUInt8>(rgb & 0xFF), static_cast<OdUInt8>((rgb >> 8) & 0xFF),
               static_cast<OdUInt8>((rgb >> 16) & 0xFF));
  return color;
}

OdCmColor byMethod(OdCmEntityColor::ColorMethod method)
{
  OdCmColor color;
  color.setColorMethod(method);
  return color;
}

// A symbol name the drawing accepts: no characters that names cannot hold, not empty.
OdString symbolName(const OdString& wanted, const OdString& fallback)
{
  std::wstring name(wanted.c_str());
  // Each refused character becomes an underscore, so the length stays the same. The trailing
  // spaces go afterwards: "plan:1  " becomes "plan_1". A name of spaces only ends empty and gives
  // way to the fallback, while "***" becomes "___" and is kept.
  for (wchar_t& c : name)
    if (c < 32 || std::wstring(L"<>/\\\":;?*|=,`").find(c) != std::wstring::npos)
      c = L'_';
  while (!name.empty() && name.back() == L' ')
    name.pop_back();
  return name.empty() ? fallback : OdString(name.c_str());
}

// A layer that already has the name is returned as it is, and the colour passed in is then not
// applied.
OdDbObjectId addLayer(OdDbDatabase* db, const OdString& name, const OdCmColor& color)
{
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  if (layers->has(name))
    return layers->getAt(name);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColor(color);
  return layers->add(layer);
}

OdDbBlockTableRecordPtr addBlock(OdDbDatabase* db, OdString name, const OdString& suffix)
{
  // Two drawings compared under the same file name would ask for the same block name. The second
  // one gets the suffix: "Plan" and then, for the reference side, "Plan (reference)".
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (blocks->has(name))
    name = name + OdString(L" ") + suffix;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  // The record joins the table before it is filled, so its object id is valid when insertBlock
  // points the block reference at it.
  blocks->add(block);
  return block;
}

// Puts the block's entities on the layer by block and inserts the block once, by layer.
void insertBlock(OdDbBlockTableRecord* modelSpace, OdDbBlockTableRecord* block, const OdDbObjectId& layer)
{
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity(OdDb::kForWrite);
    if (entity.isNull())
      continue;
    entity->setLayer(layer, true);
    // By block means the entity takes the colour of the reference, which is by layer itself. The
    // layer's colour therefore decides for the whole group, and a user can recolour or switch off
    // the group through its layer. This also replaces the colour the entities were given before
    // they were copied.
    entity->setColor(byMethod(OdCmEntityColor::kByBlock), true);
  }
  // A new reference lies at the origin with scale 1 and no rotation, so the entities keep their
  // coordinates from the compared drawings.
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block->objectId());
  reference->setLayer(layer, true);
  reference->setColor(byMethod(OdCmEntityColor::kByLayer), true);
  modelSpace->appendOdDbEntity(reference);
}

// Maps q percent of a method's own work to the progress range it was given, in whole numbers
// rounded down here: step(40, 75, 10) is 40 + 350 / 100 = 43.
int step(int start, int end, int q) { return start + q * (end - start) / 100; }
} // namespace

int CDrawcompareProcessor::CreatePreview()
{
  // A hidden run also answers kDone but leaves previewDatabase alone; Process looks at that
  // pointer, not at this result, to decide whether a preview exists.
  if (previewValid || options.hidden)
    return kDone;
  CVyExternalImplementation* host = Host();
  previewDatabase = host->createDatabase();
  // Both calculators must know the target before the first copy is made, because Update is called
  // on each copy that has traits. CleanMapping ends this at the bottom. ExportDrawing puts the
  // same pair of calls around its own drawing, so the two targets never share a mapping.
  currentTraits->OnDestinationDatabaseCreated(previewDatabase.get());
  referenceTraits->OnDestinationDatabaseCreated(previewDatabase.get());
  InitDatabase(previewDatabase);
  if (!previewDatabase.isNull()) {
    // The identical primitives are not drawn here; only the export adds them. The numbers are the
    // shares of the overall progress: 88 to 98 for the differences and 98 to 100 for the clouds.
    CreateDifferencesPreview(previewDatabase.get(), false, 88, 98);
    CreateCloudPreview(previewDatabase.get(), false, 98, 100);
  }
  currentTraits->CleanMapping();
  referenceTraits->CleanMapping();
  return host->IsAborted() ? kAborted : kDone;
}

// Works through the two drawings one after the other, each in three steps: collect the nodes that
// differ, colour their entities on the workers, then copy them into the target on this thread. For
// the export the copies of a side go into a block of its own.
int CDrawcompareProcessor::CreateDifferencesPreview(OdDbDatabase* target, bool exporting, int start, int end)
{
  CVyExternalImplementation* host = Host();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Difference preview...")));
  OdDbBlockTableRecordPtr modelSpace =
    OdDbBlockTableRecord::cast(target->getModelSpaceId().openObject(OdDb::kForWrite).get());
  if (modelSpace.isNull())
    return kFailed;
  const int sides[2] = {options.currentInFront ? 0 : 1, options.currentInFront ? 1 : 0};
  for (int k = 0; k < 2; ++k) {
    const int side = sides[k];
    // Each side has half of the progress range, whether or not the other one is shown.
    const int base = k == 0 ? 0 : 50;
    if (!(side == 0 ? options.showCurrent : options.showReference))
      continue;
    OdSmartPtr<OdDbDatabase> db = side == 0 ? sourceDatabase : referenceDatabase;
    const OdCmColor color = colorOf(side == 0 ? options.currentColor : options.referenceColor);
    const std::list<Object*>& roots = side == 0 ? currentObjects : referenceObjects;
    Drawcompare::TraitsCalculator* traits = side == 0 ? currentTraits : referenceTraits;
    // Without an export the copies go straight into model space, and layer stays a null id that is
    // not used.
    OdDbBlockTableRecordPtr block = modelSpace;
    OdDbObjectId layer;
    if (exporting) {
      const OdString fallback = host->getTranslate(OdString(side == 0 ? L"Current" : L"Reference"));
      block = addBlock(target, symbolName(host->getResultFileName(db), fallback),
                       host->getTranslate(OdString(side == 0 ? L"(current)" : L"(reference)")));
      layer = addLayer(target, fallback, color);
    }
    host->ProgressorSetInterval(step(start, end, base), step(start, end, base + 10));
    std::list<Object*> collected;
    for (Object* root : roots) {
      if (host->IsAborted())
        break;
      // The test on the root saves the walk through a wholly paired tree with explosion 0. The
      // test on each node below drops the paired leaves of explosion 1. With explosion 2 both
      // answer false, and the primitives are sorted out one by one further down.
      if (IsObjectDuplicated(root))
        continue;
      Object::Interate(root, [&](Object* node) {
        if (!IsObjectDuplicated(node))
          collected.push_back(node);
      });
    }
    if (host->IsAborted())
      return kAborted;
    host->ProgressorSetInterval(step(start, end, base + 10), step(start, end, base + 30));
    host->ProgressorBeginNestedObject(static_cast<int>(collected.size()));
    Drawcompare::ContainerMTProcess<Object*> colouring(collected, [&](Object* node, int, int) {
      host->ProgressorMeter();
      for (Drawcompare::DbData* data : node->GetDbData())
        if (data && !data->m_pEntity.isNull() && !IsPrimitiveDuplicated(data, false))
          data->m_pEntity->setColor(color, true);
      return true;
    });
    colouring.Run(Drawcompare::GetMaxThreadCount());
    host->ProgressorEndNestedObject();
    if (host->IsAborted())
      return kAborted;
    host->ProgressorSetInterval(step(start, end, base + 30), step(start, end, base + 50));
    host->ProgressorBeginNestedObject(static_cast<int>(collected.size()));
    // The copying is not spread over workers, since all copies are appended to the same block
    // record.
    for (Object* node : collected) {
      host->ProgressorMeter();
      for (Drawcompare::DbData* data : node->GetDbData()) {
        if (!data || data->m_pEntity.isNull() || IsPrimitiveDuplicated(data, false))
          continue;
        OdDbEntityPtr copy = OdDbEntity::cast(data->m_pEntity->clone().get());
        if (copy.isNull())
          continue;
        // The traits were recorded against the traits drawing, so the side's own calculator has to
        // carry them over to the copy's drawing. A primitive without traits keeps what the clone
        // brought along.
        if (data->m_pGeData && data->m_pGeData->m_pTraits)
          traits->Update(data->m_pGeData->m_pTraits, copy.get());
        try {
          block->appendOdDbEntity(copy);
        } catch (const OdError&) {
          // That copy is dropped; the rest goes on.
        }
      }
    }
    host->ProgressorEndNestedObject();
    // Comes after the loop because insertBlock walks the block's entities to set their layer; an
    // entity appended later would keep its old one.
    if (exporting)
      insertBlock(modelSpace.get(), block.get(), layer);
  }
  return kDone;
}

int CDrawcompareProcessor::CreateCloudPreview(OdDbDatabase* target, bool exporting, int start, int end)
{
  CVyExternalImplementation* host = Host();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Cloud preview...")));
  // With the clouds switched off this is a success with nothing drawn. CreateCloud does not look
  // at this option, so the outlines exist all the same.
  if (!options.showClouds)
    return kDone;
  OdDbBlockTableRecordPtr modelSpace =
    OdDbBlockTableRecord::cast(target->getModelSpaceId().openObject(OdDb::kForWrite).get());
  if (modelSpace.isNull())
    return kFailed;
  const OdCmColor color = colorOf(options.cloudColor);
  host->ProgressorSetInterval(start, end);
  host->ProgressorBeginNestedObject(static_cast<int>(clouds.size()));
  OdDbObjectId layer;
  if (exporting)
    layer = addLayer(target, host->getTranslate(OdString(L"Clouds")), color);
  for (const Drawcompare::Contour* cloud : clouds) {
    host->ProgressorMeter();
    OdSmartPtr<OdDbCurve> curve = cloud->CreateCurve();
    if (!curve.isNull()) {
      // In the export the colour comes from the clouds' layer; on screen there is no such layer
      // and the curve carries the colour itself.
      if (exporting) {
        curve->setLayer(layer, true);
        curve->setColor(byMethod(OdCmEntityColor::kByLayer), true);
      } else {
        curve->setColor(color, true);
      }
      modelSpace->appendOdDbEntity(curve);
    }
    if (host->IsAborted())
      break;
  }
  host->ProgressorEndNestedObject();
  return host->IsAborted() ? kAborted : kDone;
}

// Draws the paired primitives from the current drawing only: each has an equal counterpart in the
// reference, and drawing both would put the same geometry there twice. The steps are those of
// CreateDifferencesPreview, with the test for a pair turned round.
int CDrawcompareProcessor::CreateNoDifferencesPreview(OdDbDatabase* target, bool exporting, int start,
                                                      int end)
{
  CVyExternalImplementation* host = Host();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"No difference preview...")));
  OdDbBlockTableRecordPtr modelSpace =
    OdDbBlockTableRecord::cast(target->getModelSpaceId().openObject(OdDb::kForWrite).get());
  if (modelSpace.isNull())
    return kFailed;
  const OdCmColor color = colorOf(options.commonColor);
  OdDbBlockTableRecordPtr block = modelSpace;
  OdDbObjectId layer;
  if (exporting) {
    const OdString name = host->getTranslate(OdString(L"No difference"));
    // Block and layer share the translated name. If the target already has such a block, the new
    // one is called "No difference (1)".
    block = addBlock(target, symbolName(name, OdString(L"No difference")), OdString(L"(1)"));
    layer = addLayer(target, symbolName(name, OdString(L"No difference")), color);
  }
  // The three steps end at 20, 60 and 100 percent of the range. For the export's 0 to 40 that is
  // 8, 24 and 40.
  host->ProgressorSetInterval(start, start + (end - start) / 5);
  std::list<Object*> collected;
  for (Object* root : currentObjects) {
    if (host->IsAborted())
      break;
    // Every node is taken without a test, because one node can hold paired and unpaired primitives
    // side by side; the choice is made per primitive below.
    Object::Interate(root, [&](Object* node) { collected.push_back(node); });
  }
  if (host->IsAborted())
    return kAborted;
  host->ProgressorSetInterval(start + (end - start) / 5, start + (end - start) * 60 / 100);
  host->ProgressorBeginNestedObject(static_cast<int>(collected.size()));
  Drawcompare::ContainerMTProcess<Object*> colouring(collected, [&](Object* node, int, int) {
    host->ProgressorMeter();
    for (Drawcompare::DbData* data : node->GetDbData())
      if (data && !data->m_pEntity.isNull() && IsPrimitiveDuplicated(data, false))
        data->m_pEntity->setColor(color, true);
    return true;
  });
  colouring.Run(Drawcompare::GetMaxThreadCount());
  host->ProgressorEndNestedObject();
  if (host->IsAborted())
    return kAborted;
  host->ProgressorSetInterval(start + (end - start) * 60 / 100, end);
  host->ProgressorBeginNestedObject(static_cast<int>(collected.size()));
  for (Object* node : collected) {
    host->ProgressorMeter();
    for (Drawcompare::DbData* data : node->GetDbData()) {
      if (!data || data->m_pEntity.isNull() || !IsPrimitiveDuplicated(data, false))
        continue;
      OdDbEntityPtr copy = OdDbEntity::cast(data->m_pEntity->clone().get());
      if (copy.isNull())
        continue;
      if (data->m_pGeData && data->m_pGeData->m_pTraits)
        currentTraits->Update(data->m_pGeData->m_pTraits, copy.get());
      block->appendOdDbEntity(copy);
    }
  }
  host->ProgressorEndNestedObject();
  if (exporting)
    insertBlock(modelSpace.get(), block.get(), layer);
  return kDone;
}

// Builds a drawing of its own for the file, apart from the preview, and drops it on return. It
// does not look at the hidden option, so a hidden run can still export.
int CDrawcompareProcessor::ExportDrawing()
{
  // No file name means that no export was asked for, which counts as success.
  if (options.exportFileName.isEmpty())
    return kDone;
  CVyExternalImplementation* host = Host();
  OdSmartPtr<OdDbDatabase> result = host->createDatabase();
  if (result.isNull())
    return kFailed;
  currentTraits->OnDestinationDatabaseCreated(result.get());
  referenceTraits->OnDestinationDatabaseCreated(result.get());
  InitDatabase(result);
  CreateNoDifferencesPreview(result.get(), true, 0, 40);
  CreateDifferencesPreview(result.get(), true, 40, 75);
  CreateCloudPreview(result.get(), true, 75, 90);
  currentTraits->CleanMapping();
  referenceTraits->CleanMapping();
  host->ProgressorSetDefaultProgressLabel(host->getTranslate(OdString(L"Saving drawing...")));
  host->ProgressorSetInterval(100, 0);
  // The clouds' box already includes the margin around the differences, so it is preferred;
  // without clouds the view shows the differences themselves.
  const OdGeExtents3d frame = Drawcompare::SiBase::IsValid(cloudExtents) ? cloudExtents : differenceExtents;
  if (Drawcompare::SiBase::IsValid(frame)) {
    OdDbObjectPtr viewport = result->activeViewportId().openObject(OdDb::kForWrite);
    OdAbstractViewPEPtr view =
      viewport.isNull() ? OdAbstractViewPEPtr() : OdAbstractViewPE::cast(viewport.get());
    if (!view.isNull()) {
      // Five percent of the size is added on each side: a frame from 0 to 100 becomes -5 to 105, a
      // view 110 wide centred at 50. If the viewport cannot be opened or has no view extension,
      // the drawing keeps its default view.
      const OdGeVector3d d = (frame.maxPoint() - frame.minPoint()) * 0.05;
      const OdGePoint3d lo = frame.minPoint() - d, hi = frame.maxPoint() + d;
      view->setView(viewport.get(), lo + (hi - lo) * 0.5, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                    hi.x - lo.x, hi.y - lo.y, false, OdGeVector2d::kIdentity);
    }
  }
  // The last look at an abort before the file is written.
  if (host->IsAborted())
    return kAborted;
  try {
    if (!host->ExportDrawing(result))
      return kFailed;
  } catch (const OdError& e) {
    // Caught here to keep the writer's reason, which Process adds to its export message. If the
    // error travelled on, the handler in Process would discard the whole cache and leave only the
    // general failure text.
    failureReason = e.description();
    return kFailed;
  }
  return host->IsAborted() ? kAborted : kDone;
}
