/*
 * Converts a dynamic block in one transaction. Convert keeps the evaluation graph and the
 * anonymous block ids, runs convertBody, and either hands out the results or rolls back.
 * convertBody settles the target block, builds the new element graph from the source graph, then
 * saves one state for the block and one for each representation whose references come along. Only
 * then does it take down the old dynamic data, repoint references and give the result its name.
 * The nodes map, from source node id to destination element id, ties the passes together, so the
 * definition must stand before states are computed.
 */
#include "VyBlockConvert.h"

#include <map>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "OdError.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "VyElementConverter.h"

namespace VyCustBlockConverter
{
namespace
{
// Both the reads in convertBody and the restore in rollBack go through this key, so they have to
// stay the same.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

// One block together with the references that show it. instanceData stays null when the state
// could not be evaluated, and the references then end up with the block's own state.
struct BlockInstance
{
  OdDbObjectId blockId;
  OdArray<OdDbObjectId> referenceIds;
  OdResBufPtr instanceData;
};

// The two walks over the destination's nodes in priority order: the first step with each node of
// the first graph, then the second step with each node of the second, by the node's converter.
void walkTwice(Context& context, const std::multimap<unsigned int, unsigned long>& order,
               const OdDbEvalGraphPtr& first,
               bool (ElementConverter::*firstStep)(Context*, OdDbEvalExprPtr) const,
               const OdDbEvalGraphPtr& second,
               void (ElementConverter::*secondStep)(Context*, OdDbEvalExprPtr) const)
{
  // The first walk finishes for the whole graph before the second starts, so a second step can
  // look at what other nodes received in the first. Parameters (1) come before grips (2) and
  // actions (3); equal priorities keep the order of creation.
  for (int walk = 0; walk < 2; ++walk) {
    for (const auto& entry : order) {
      OdDbEvalExprPtr node = (walk == 0 ? first : second)->getNode(entry.second);
      CVyCustBlockElementPtr element = context.GetDestNode(entry.second);
      // The converter comes from the destination element's class, so an entry whose element was
      // rejected and erased from the node map drops out here by itself.
      ElementConverterPtr converter =
        element.isNull() ? ElementConverterPtr() : ElementConverter::GetConverter(element->isA());
      if (node.isNull() || converter.isNull())
        continue;
      // The first step's result is not looked at: a converter turns a node down through
      // Context::RejectElement.
      if (walk == 0)
        (converter.get()->*firstStep)(&context, node);
      else
        (converter.get()->*secondStep)(&context, node);
    }
  }
}

// Moves one reference to another block, dropping its customization first. An id that does not open
// as a block reference is left alone.
void repoint(const OdDbObjectId& referenceId, const OdDbObjectId& target)
{
  CVyDbCustBlockStorage::RemoveReferenceCustomization(referenceId, false, true);
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite).get());
  if (!reference.isNull())
    reference->setBlockTableRecord(target);
}

// Works inside the transaction Convert has opened: a failure return may leave half-made changes
// behind and counts on the caller to abort. converted is overwritten, while rejected is added to
// and so must come in initialised.
int convertBody(const OdDbObjectId& blockId, const CVyString& newNameIn,
                const OdArray<OdDbObjectId>* references, bool reset, OdDbObjectId* convertedId,
                unsigned int* converted, unsigned int* rejected)
{
  OdDbDatabase* db = blockId.database();
  OdDbDynBlockTableRecord dynBlock(blockId);
  OdDbEvalGraphPtr srcGraph = OdDbEvalGraph::getGraph(dynBlock.blockTableRecordId(), kGraphKey);
  if (srcGraph.isNull() || !db)
    return kConvertFailed;

  OdString newName = newNameIn.toOdString();
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    if (block.isNull())
      return kConvertFailed;
    const OdString name = block->getName();
    // An empty name or the block's own name in any case means conversion in place. For a block
    // "Door", the name "DOOR" becomes "Door" again and the reference list is dropped, since
    // references cannot stay with a definition that is replaced.
    if (newName.isEmpty() || newName.iCompare(name.c_str()) == 0) {
      newName = name;
      references = nullptr;
    }
  }
  // The scope above has ended the block's opening for write before it is opened again here.
  // safeOpenObject throws on failure, which Convert answers with a rollback.
  const bool inPlace =
    newName.iCompare(OdDbBlockTableRecordPtr(blockId.safeOpenObject())->getName().c_str()) == 0;

  // Left empty in place, which Context reads as "ids stand for themselves"; filled from the copy's
  // mapping otherwise.
  ObjectIdMap objectIds;
  NodeMap nodes;
  RejectedSet rejectedSet;
  OdDbObjectId destId = blockId;
  if (inPlace) {
    CVyDbCustBlockStorage::RemoveBlockCustomization(blockId, true, false);
  } else {
    OdSmartPtr<OdDbIdMapping> mapping;
    destId = CVyDbCustBlockStorage::CopyBlockTableRecord(blockId, mapping);
    if (destId.isNull())
      return kConvertFailed;
    if (!mapping.isNull()) {
      for (OdDbIdMappingIterPtr it = mapping->newIterator(); !it->done(); it->next()) {
        OdDbIdPair pair;
        if (it->getMap(pair) && !pair.key().isNull() && !pair.value().isNull())
          objectIds[pair.key()] = pair.value();
      }
    }
  }

  CVyDbCustBlockGraphPtr destGraph;
  {
    OdSmartPtr<CVyDbCustBlockStorage> storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    OdDbObjectId graphId;
    if (storage.isNull() || !storage->AppendMasterBlock(destId, OdDbObjectId()) ||
        !storage->GetMasterBlockGraphId(destId, graphId))
      return kConvertFailed;
    destGraph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
    if (destGraph.isNull())
      return kConvertFailed;
  }

  // Creation pass, then the definition passes in priority order.
  std::multimap<unsigned int, unsigned long> order;
  {
    // The context refers to nodes rather than copying it, so a converter called late in this loop
    // already finds the elements made before it.
    Context context(srcGraph, destGraph, nullptr, objectIds, nodes, rejectedSet);
    OdArray<OdUInt64> ids;
    srcGraph->getAllNodes(ids);
    for (OdUInt64 id : ids) {
      OdDbEvalExprPtr node = srcGraph->getNode(id);
      if (node.isNull())
        continue;
      ElementConverterPtr converter = ElementConverter::GetConverter(node->isA());
      // A node kind without a converter counts as rejected at once. One whose converter makes no
      // element is passed over below without being counted.
      if (converter.isNull()) {
        if (rejected)
          ++*rejected;
        continue;
      }
      CVyCustBlockElementPtr element = converter->CreateDestElement(&context, node);
      if (element.isNull() || CVyCustBlockElement::IsNullId(element->GetElementId()))
        continue;
      // Source node 7 turned into parameter element 3 gives nodes 7 to 3 and order 1 to 7: both
      // are keyed for lookups by source id, the order by priority.
      nodes.emplace(static_cast<unsigned long>(id), static_cast<unsigned int>(element->GetElementId()));
      ElementConverterPtr destConverter = ElementConverter::GetConverter(element->isA());
      if (destConverter.isNull())
        continue;
      order.emplace(destConverter->GetPriority(), static_cast<unsigned long>(id));
    }
  }
  {
    Context context(srcGraph, destGraph, nullptr, objectIds, nodes, rejectedSet);
    walkTwice(context, order, srcGraph, &ElementConverter::UpdateDefinitionData, srcGraph,
              &ElementConverter::OnDefinitionDataCreated);
  }
  if (rejected)
    *rejected += static_cast<unsigned int>(rejectedSet.size());
  // Rejected elements go only after both walks, so no converter loses a neighbour halfway through.
  // Erasing the map entry as well hides the node from the state walks below, although order still
  // lists it.
  for (unsigned long id : rejectedSet) {
    auto it = nodes.find(id);
    if (it == nodes.end())
      continue;
    destGraph->RemoveNode(static_cast<int>(it->second));
    nodes.erase(it);
  }
  // The state walks share this set; what they reject is neither counted nor removed from the
  // graph.
  rejectedSet.clear();
  if (converted)
    *converted = static_cast<unsigned int>(nodes.size());

  // The blocks whose references come along: the block itself, then its representations.
  std::vector<BlockInstance> records;
  OdArray<OdDbObjectId> blocks;
  // The block itself has to come first: index 0 is what keeps its record below even without
  // references.
  blocks.push_back(blockId);
  OdArray<OdDbObjectId> anonymous;
  dynBlock.getAnonymousBlockIds(anonymous);
  for (const OdDbObjectId& id : anonymous)
    blocks.push_back(id);
  for (unsigned i = 0; i < blocks.size(); ++i) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks[i].openObject().get());
    if (block.isNull())
      continue;
    OdDbObjectIdArray refs;
    block->getBlockReferenceIds(refs, true);
    BlockInstance record{blocks[i], OdArray<OdDbObjectId>(), OdResBufPtr()};
    // The list limits the references only when a new block is made. With references A and B and
    // only A listed, B stays with the source block.
    for (const OdDbObjectId& ref : refs)
      if (inPlace || !references || references->contains(ref))
        record.referenceIds.push_back(ref);
    if (i == 0 || !record.referenceIds.isEmpty())
      records.push_back(record);
  }
  // Each record's state: a scratch copy of the new graph walked against the evaluated graph that
  // its references show (the definition's own for the block itself).
  const OdDbObjectId dynamicId = dynBlock.blockTableRecordId();
  for (BlockInstance& record : records) {
    // Each state is worked out on its own clone, so values of one representation cannot leak into
    // the next or into the definition.
    CVyDbCustBlockGraphPtr copy = CVyDbCustBlockGraph::cast(destGraph->clone().get());
    if (copy.isNull())
      continue;
    copy->Reset(record.blockId, true);
    OdDbEvalGraphPtr definition = OdDbEvalGraph::getGraph(dynamicId, kGraphKey);
    if (definition.isNull())
      continue;
    const bool own = record.blockId == blockId;
    OdDbEvalGraphPtr evaluated = definition;
    OdDbBlockRepresentationContextPtr representation;
    if (!own) {
      if (record.referenceIds.isEmpty())
        continue;
      // The references of one anonymous block share its evaluated state, so the first one speaks
      // for the whole record.
      const OdDbObjectId first = record.referenceIds[0];
      if (OdDbBlockReference::cast(first.openObject().get()).isNull())
        continue;
      OdDbDynBlockReference dynReference(first);
      representation = OdDbBlockRepresentationContext::getRepresentationContext(first);
      if (representation.isNull()) {
        representation = OdDbBlockRepresentationContext::createObject();
        try {
          representation->init(first, dynReference.dynamicBlockTableRecord(), definition, false);
        } catch (const OdError&) {
          // The record stays in the list without instance data, so its references are still
          // repointed later.
          continue;
        }
      }
      evaluated = representation->graph();
      if (evaluated.isNull())
        continue;
    }
    Context context(evaluated, copy, representation.get(), objectIds, nodes, rejectedSet);
    // Current values are read from the evaluated graph, while the closing step gets the same node
    // from the definition.
    walkTwice(context, order, evaluated, &ElementConverter::UpdateCustomData, definition,
              &ElementConverter::OnCustomDataCreated);
    using Mode = CVyDbCustBlockGraphInstanceContext;
    // A representation's state is loaded into another block's graph later on; the load there uses
    // these same two flags plus kForEvaluate.
    CVyDbCustBlockGraphInstanceContext instance(db, own ? 0 : Mode::kNoObjectIds | Mode::kComposing);
    record.instanceData = copy->SaveInstance(&instance);
  }
  rejectedSet.clear();
  // Lets go of the graph opened for write before the storage works with it again.
  destGraph.release();

  // The old dynamic data goes only now, because the state walks above still needed its graph and
  // representations. The anonymous ids are collected before removeDynamicData, while the block
  // still has them.
  if (inPlace) {
    OdArray<OdDbObjectId> toErase;
    OdDbDynBlockTableRecord(blockId).getAnonymousBlockIds(toErase);
    CVyDbCustBlockStorage::RemoveBlockCustomization(blockId, false, true);
    OdDbDynBlockTableRecord::removeDynamicData(blockId);
    for (const OdDbObjectId& id : toErase) {
      OdDbObjectPtr block = id.openObject(OdDb::kForWrite);
      if (!block.isNull())
        block->erase();
    }
  }

  {
    OdSmartPtr<CVyDbCustBlockStorage> storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    for (BlockInstance& record : records) {
      if (record.blockId == blockId) {
        if (!storage.isNull()) {
          // This state stands if no updated graph can be had; otherwise the evaluated one below
          // replaces it.
          storage->SetCustomData(destId, record.instanceData);
          // The block's own state as its updated graph evaluates it.
          CVyDbCustBlockGraphPtr updated;
          if (storage->GetUpdatedGraph(destId, updated) && !updated.isNull()) {
            updated->Reset(destId, false);
            updated->Evaluate(destId, false);
            CVyDbCustBlockGraphInstanceContext instance(db, 0);
            storage->SetCustomData(destId, updated->SaveInstance(&instance));
          }
        }
        // In place, these references already point to the right block, as destId equals blockId.
        if (!inPlace)
          for (const OdDbObjectId& ref : record.referenceIds)
            repoint(ref, destId);
        continue;
      }
      // With reset the references go straight to the converted block and their state is not
      // carried over; without it, each record gets a block instance of its own.
      OdDbObjectId target = destId;
      if (!reset && (storage.isNull() || !storage->CreateBlockInstance(destId, target)))
        continue;
      CVyDbCustBlockGraphPtr updated;
      if (!storage.isNull() && storage->GetUpdatedGraph(target, updated) && !updated.isNull())
        updated->Reset(target, false);
      else
        updated.release();
      for (const OdDbObjectId& ref : record.referenceIds)
        repoint(ref, target);
      if (updated.isNull() || reset)
        continue;
      using Mode = CVyDbCustBlockGraphInstanceContext;
      CVyDbCustBlockGraphInstanceContext load(db, Mode::kNoObjectIds | Mode::kForEvaluate | Mode::kComposing);
      if (!record.instanceData.isNull() && updated->LoadInstance(record.instanceData, &load)) {
        updated->EvaluateFromBlockDefinition(target, false);
        // Attributes follow the evaluation, since they belong to the references and not to the
        // block.
        for (const OdDbObjectId& ref : record.referenceIds)
          CVyDbCustBlockGraph::UpdateAttributes(ref, nullptr);
      } else {
        // What could not be loaded leaves the instance at its block's own state.
        updated.release();
        // storage needs no test here: updated could only be set through it.
        if (!storage->GetUpdatedGraph(target, updated) || updated.isNull())
          continue;
      }
      CVyDbCustBlockGraphInstanceContext save(db, 0);
      storage->SetCustomData(target, updated->SaveInstance(&save));
    }
  }

  if (convertedId)
    *convertedId = destId;
  if (!inPlace) {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
    if (table.isNull())
      return kConvertFailed;
    const OdDbObjectId existing = table->getAt(newName);
    table.release();
    // Another block already has the wanted name: its references move to the converted block before
    // it is erased, which frees the name for setName below. It cannot be the source block, whose
    // name differs whenever this branch runs.
    if (!existing.isNull() && existing != destId) {
      CVyDbCustBlockStorage::RemoveBlockCustomization(existing, true, true);
      OdDbBlockTableRecordPtr old = OdDbBlockTableRecord::cast(existing.openObject(OdDb::kForWrite).get());
      if (!old.isNull()) {
        OdDbObjectIdArray refs;
        old->getBlockReferenceIds(refs, true);
        for (const OdDbObjectId& ref : refs)
          repoint(ref, destId);
        old->erase();
      }
    }
  }
  OdDbBlockTableRecordPtr dest = OdDbBlockTableRecord::cast(destId.openObject(OdDb::kForWrite).get());
  if (!dest.isNull() && dest->getName().iCompare(newName.c_str()) != 0)
    dest->setName(newName);
  return kConvertDone;
}
} // namespace

int Convert(CVyCommandContext*, const OdDbObjectId& blockId, const CVyString& newName,
            const OdArray<OdDbObjectId>* references, bool reset, OdDbObjectId* convertedId,
            unsigned int* converted, unsigned int* rejected)
{
  OdDbDatabase* db = blockId.database();
  if (!db)
    return kConvertFailed;
  // Counts and the block id are given out only once the work stands.
  OdDbObjectId id;
  // convertBody adds to refused, hence the zero start; the caller's own tally is touched only
  // after success.
  unsigned int count = 0;
  unsigned int refused = 0;
  // The dynamic-block data lives beside the drawing, outside its transactions: kept to be put back.
  const OdDbObjectId dynamicId = OdDbDynBlockTableRecord(blockId).blockTableRecordId();
  const OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(dynamicId, kGraphKey);
  OdArray<OdDbObjectId> anonymous;
  OdDbDynBlockTableRecord(dynamicId).getAnonymousBlockIds(anonymous);
  // Aborting comes first, so that the block records are back before the graph and the anonymous
  // blocks are attached to them again. A block that had no graph needs only the abort.
  auto rollBack = [&]() {
    db->abortTransaction();
    // The graph as it was in memory, which may be newer than what the drawing has filed.
    if (!graph.isNull()) {
      OdDbEvalGraph::setGraph(dynamicId, kGraphKey, graph);
      for (const OdDbObjectId& block : anonymous)
        OdDbDynBlockTableRecord::addAnonymousBlock(dynamicId, block);
    }
  };
  db->startTransaction();
  int result = kConvertFailed;
  try {
    result = convertBody(blockId, newName, references, reset, &id, &count, &refused);
  } catch (...) {
    rollBack();
    // Rethrows the same exception, so the caller sees its original type.
    throw;
  }
  if (result != kConvertDone) {
    rollBack();
    return result;
  }
  db->endTransaction();
  if (convertedId)
    *convertedId = id;
  if (converted)
    *converted = count;
  // A caller coming in with 2 and a conversion refusing 3 ends with 5, which lets several
  // conversions share one tally; converted is set afresh each time.
  if (rejected)
    *rejected += refused;
  return result;
}
} // namespace VyCustBlockConverter
