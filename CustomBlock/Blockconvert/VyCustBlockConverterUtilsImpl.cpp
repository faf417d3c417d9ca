/*
 * Answers which ids stand for convertible dynamic blocks, converts one without asking, and returns
 * references from representations to their definition. CheckBlockId is the common gate: the
 * reference check, the block list, the quick conversion and the reset all resolve ids through it,
 * each choosing whether anonymous or customized blocks may pass. A null id is the usual answer for
 * "not suitable", so callers test the id and don't expect an exception. The quick conversion hands
 * the work to VyCustBlockConverter::Convert and then reports the counts in a box or on the command
 * line.
 */
#include "VyCustBlockConverterUtilsImpl.h"

#include <QCoreApplication>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "VyBlockConvert.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
// Name under which a block's evaluation graph is looked up; NeedConversion relies on it for blocks
// that aren't dynamic.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

QString tr(const char* text) { return QCoreApplication::translate("custblock_converter", text); }

// Without the customizable blocks service no block counts as customized, so CheckBlockId lets the
// block through this test.
bool isCustomized(const OdDbObjectId& blockId)
{
  CVyCustBlockUtils* utils = CVyCustBlockUtils::Get();
  return utils && utils->IsCustomBlock(blockId, false);
}

// Null for a missing document; FastConvert then skips its model space test instead of
// dereferencing it.
OdDbDatabase* databaseOf(CVyDocument* document)
{
  return document ? static_cast<OdDbDatabase*>(document->GetVyDatabase()) : nullptr;
}
// The references of each of the blocks, in their order; a block that does not open has none.
OdArray<OdDbObjectId> referencesOf(const OdArray<OdDbObjectId>& blocks)
{
  OdArray<OdDbObjectId> references;
  for (const OdDbObjectId& id : blocks) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject().get());
    if (record.isNull())
      continue;
    // The true asks for direct references only, so inserts that show the block merely through
    // another block's nesting aren't collected.
    OdDbObjectIdArray ids;
    record->getBlockReferenceIds(ids, true);
    for (const OdDbObjectId& ref : ids)
      references.push_back(ref);
  }
  return references;
}
} // namespace

// Null when no service is registered or when the registered one is of another class, so the result
// has to be tested.
CVyCustBlockConverterUtilsImpl* CVyCustBlockConverterUtilsImpl::Get()
{
  return dynamic_cast<CVyCustBlockConverterUtilsImpl*>(CVyCustBlockConverterUtils::Get());
}

OdDbObjectId CVyCustBlockConverterUtilsImpl::CheckBlockId(const OdDbObjectId& blockId, CVyString* name,
                                                          bool allowAnonymous, bool allowCustomized) const
{
  // Emptied before the first exit, so a caller that reuses its string never reads the name of an
  // earlier block after a refusal.
  if (name)
    *name = CVyString();
  if (blockId.isNull())
    return OdDbObjectId();
  // Asked of the id as passed in, before it is resolved to the definition.
  if (!allowCustomized && isCustomized(blockId))
    return OdDbObjectId();
  // Resolves a representation to its definition: the record opened below comes from dynBlock, not
  // from blockId, and its id is what the caller receives. The anonymous test therefore applies to
  // the definition.
  OdDbDynBlockTableRecord dynBlock(blockId);
  if (!dynBlock.isDynamicBlock())
    return OdDbObjectId();
  OdDbBlockTableRecordPtr record =
    OdDbBlockTableRecord::cast(dynBlock.blockTableRecordId().openObject().get());
  if (record.isNull() || (!allowAnonymous && record->isAnonymous()))
    return OdDbObjectId();
  if (name)
    *name = CVyString(record->getName());
  return record->objectId();
}

OdDbObjectId CVyCustBlockConverterUtilsImpl::CheckBlockRefId(const OdDbObjectId& objectId,
                                                             CVyString* name) const
{
  if (name)
    *name = CVyString();
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(objectId.openObject().get());
  if (reference.isNull())
    return OdDbObjectId();
  OdDbDynBlockReference dynReference(objectId);
  // A reference with changed properties usually points at an anonymous representation, so the
  // definition is taken from the dynamic reference and not from its block table record.
  if (dynReference.isDynamicBlock()) {
    OdDbBlockTableRecordPtr record =
      OdDbBlockTableRecord::cast(dynReference.dynamicBlockTableRecord().openObject().get());
    if (record.isNull() || record->isAnonymous())
      return OdDbObjectId();
    if (name)
      *name = CVyString(record->getName());
    return record->objectId();
  }
  // For a reference that isn't dynamic itself, its block gets the strict check: neither anonymous
  // nor customized blocks pass.
  return CheckBlockId(reference->blockTableRecord(), name, false, false);
}

std::map<CVyString, OdDbObjectId> CVyCustBlockConverterUtilsImpl::CollectBlocks(OdDbDatabase* database,
                                                                                bool allBlocks) const
{
  std::map<CVyString, OdDbObjectId> blocks;
  OdDbBlockTablePtr table =
    database ? OdDbBlockTable::cast(database->getBlockTableId().openObject().get()) : OdDbBlockTablePtr();
  if (table.isNull())
    return blocks;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    // In the convertible-only mode an unsuitable record becomes a null id, which opens to nothing
    // and is skipped by the test below.
    const OdDbObjectId id =
      allBlocks ? it->getRecordId() : CheckBlockId(it->getRecordId(), nullptr, false, false);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject().get());
    if (record.isNull() || record->isAnonymous() || record->isLayout())
      continue;
    // A representation can resolve to a definition already listed. emplace keeps the first entry,
    // so the block still appears once.
    blocks.emplace(CVyString(record->getName()), id);
  }
  return blocks;
}

OdArray<OdDbObjectId> CVyCustBlockConverterUtilsImpl::GetBlockRefIds(const OdDbObjectId& blockId) const
{
  OdArray<OdDbObjectId> references;
  OdDbDynBlockTableRecord dynBlock(blockId);
  if (!dynBlock.isDynamicBlock())
    return references;
  OdArray<OdDbObjectId> records;
  dynBlock.getAnonymousBlockIds(records);
  // References whose properties were never changed point at the definition itself, so it has to be
  // added to the anonymous records.
  records.push_back(blockId);
  return referencesOf(records);
}

bool CVyCustBlockConverterUtilsImpl::NeedConversion(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (record.isNull())
    return false;
  OdDbDynBlockTableRecord dynBlock(blockId);
  if (dynBlock.isDynamicBlock())
    return true;
  // A drawing's model space is asked this way: a graph makes it need conversion.
  return !OdDbEvalGraph::getGraph(dynBlock.blockTableRecordId(), kGraphKey).isNull();
}

void CVyCustBlockConverterUtilsImpl::FastConvertion(CVyDocument* document, const OdDbObjectId& blockId)
{
  FastConvert(document, blockId);
}

// The name worked out first serves only the messages; Convert receives blockId whatever the name
// turned out to be. Model space gets a fixed label, a block refused by CheckBlockId its own record
// name, and an id that yields no name the word "block".
unsigned CVyCustBlockConverterUtilsImpl::FastConvert(CVyDocument* document, const OdDbObjectId& blockId)
{
  OdDbDatabase* db = databaseOf(document);
  CVyString name;
  if (db && blockId == db->getModelSpaceId()) {
    name = CVyString(tr("*Drawing*"));
  } else if (CheckBlockId(blockId, &name, false, false).isNull()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject().get());
    if (!record.isNull())
      name = CVyString(record->getName());
  }
  if (name.isEmpty())
    name = CVyString(tr("block"));

  unsigned converted = 0;
  unsigned rejected = 0;
  const int result =
    VyCustBlockConverter::Convert(document ? document->GetCommandContext() : nullptr, blockId, CVyString(),
                                  nullptr, false, nullptr, &converted, &rejected);
  // Any other result returns without a message; the caller gets just the rejected count, which is
  // 0 unless Convert changed it.
  if (result != VyCustBlockConverter::kConvertDone)
    return rejected;

  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  // FILEDIA chooses between boxes and command line text; without host services the text is used,
  // and without system services nothing is reported.
  const bool dialogs = host && host->getFILEDIA();
  if (dialogs) {
    // Boxes answer themselves in a batch run (CVyMessageBox), so nothing waits here.
    CVyMainFrame* frame = hub->GetMainFrame();
    QWidget* parent = frame ? frame->GetVyWidget() : nullptr;
    const QString title = QString::fromStdWString(host->program().str());
    // With 5 converted and 2 rejected the warning says the block was converted and names the 2;
    // with 0 and 2 it says the block cannot be converted. No rejections gives the plain
    // information box, even when nothing was converted.
    if (rejected > 0 && converted > 0)
      CVyMessageBox::warning(
        parent, title,
        tr("Block %1 has been converted.\nRejected elements: %2.").arg(name.toQString()).arg(rejected));
    else if (rejected > 0)
      CVyMessageBox::warning(
        parent, title,
        tr("Block %1 cannot be converted.\nRejected elements: %2.").arg(name.toQString()).arg(rejected));
    else
      CVyMessageBox::information(parent, title, tr("Block %1 has been converted.").arg(name.toQString()));
  } else if (hub) {
    hub->WriteLine(CVyString(tr("Converted elements: %1").arg(converted)));
    if (rejected > 0)
      hub->WriteLine(CVyString(tr("Rejected elements: %1").arg(rejected)));
  }
  return rejected;
}

void CVyCustBlockConverterUtilsImpl::ResetDynBlockAndRemoveCustomization(const OdDbObjectId& blockId)
{
  // Anonymous and customized blocks are both admitted, since a representation or an already
  // customized block is a valid target here.
  const OdDbObjectId definition = CheckBlockId(blockId, nullptr, true, true);
  if (!definition.isValid())
    return;
  // Records to erase. A definition contributes its representations, a representation only itself,
  // so the definition is never in this list.
  OdArray<OdDbObjectId> drop;
  if (blockId == definition)
    OdDbDynBlockTableRecord(definition).getAnonymousBlockIds(drop);
  else
    drop.push_back(blockId);
  // Collected as a separate list before any change, because pointing a reference elsewhere alters
  // the very lists the ids come from.
  const OdArray<OdDbObjectId> references = referencesOf(drop);
  for (const OdDbObjectId& id : references) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
    if (reference.isNull())
      continue;
    // Must come before the erasing loop below, or the reference would be left pointing at an
    // erased record.
    reference->setBlockTableRecord(definition);
    if (reference->extensionDictionary().isNull())
      continue;
    OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(reference->extensionDictionary().openObject(OdDb::kForWrite).get());
    if (!xdict.isNull())
      xdict->remove(L"AcDbBlockRepresentation");
    // Closed first, because releaseExtensionDictionary works on the same dictionary. It drops the
    // dictionary only when empty, so entries of other applications keep it alive.
    xdict.release();
    reference->releaseExtensionDictionary();
  }
  for (const OdDbObjectId& id : drop) {
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    if (!record.isNull())
      record->erase();
  }
}
