/*
 * Finds, names, lists and picks the dynamic blocks that can be converted, converts one in place,
 * and strips the dynamic data from a definition or a single representation. Ids and references are
 * resolved to their definition by CheckBlockId and CheckBlockRefId, and the catalogue, the picks
 * and the name check build on these two. An edit in place goes through InvokeConverterMessageBox,
 * which asks NeedConversion first and leaves the work to FastConvert. FastConvert runs
 * VyCustBlockConverter::Convert and reports the counts in a box or as text lines. The class has no
 * data members; drawing, context and ids come in as arguments.
 */
#include "VyCustBlockConverterUtilsImpl.h"

#include <QCoreApplication>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbSelectionSet.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "ResBuf.h"
#include "Blockconvert/Converters/VyBlockConvert.h"
#include "Blockconvert/Converters/VyConverterMessages.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyutils.h"

#include <QIcon>
#include <QPushButton>
#include <set>

QWidget* VyConverterMessages::Parent()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

namespace
{
// The extension dictionary key of a block's evaluation graph. NeedConversion looks the graph up
// under it and ResetDynBlockAndRemoveCustomization removes it under the same key, so the two must
// agree.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

QString tr(const char* text) { return VyConverterMessages::tr(text); }

// Without a registered block service no block counts as customized.
bool isCustomized(const OdDbObjectId& blockId)
{
  CVyCustBlockUtils* utils = CVyCustBlockUtils::Get();
  return utils && utils->IsCustomBlock(blockId, false);
}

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
    OdDbObjectIdArray ids;
    // The true asks for direct references only, so a reference nested inside another block is
    // listed under the block it points at and not again under the outer one.
    record->getBlockReferenceIds(ids, true);
    for (const OdDbObjectId& ref : ids)
      references.push_back(ref);
  }
  return references;
}
} // namespace

// Null when no service is registered, and also when the registered one is of another class, so
// callers must test the result.
CVyCustBlockConverterUtilsImpl* CVyCustBlockConverterUtilsImpl::Get()
{
  return dynamic_cast<CVyCustBlockConverterUtilsImpl*>(CVyCustBlockConverterUtils::Get());
}

// Resolves an id in steps, each of which can end in null: customization, being dynamic, then the
// definition and its name. Example: for *U12, a representation of Door, the answer is the id of
// Door and name becomes "Door".
OdDbObjectId CVyCustBlockConverterUtilsImpl::CheckBlockId(const OdDbObjectId& blockId, CVyString* name,
                                                          bool allowAnonymous, bool allowCustomized) const
{
  if (name)
    *name = CVyString();
  if (blockId.isNull())
    return OdDbObjectId();
  // Customization is tested on the id as passed, before it is resolved to a definition.
  if (!allowCustomized && isCustomized(blockId))
    return OdDbObjectId();
  OdDbDynBlockTableRecord dynBlock(blockId);
  if (!dynBlock.isDynamicBlock())
    return OdDbObjectId();
  OdDbBlockTableRecordPtr record =
    OdDbBlockTableRecord::cast(dynBlock.blockTableRecordId().openObject().get());
  // The anonymity test looks at the definition, not at the id passed in. A representation such as
  // *U12 therefore passes with allowAnonymous false as long as its definition has a real name.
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
  // A reference with its own parameter values points at an anonymous representation, so the
  // definition is asked of the dynamic reference and not read from blockTableRecord().
  if (dynReference.isDynamicBlock()) {
    OdDbBlockTableRecordPtr record =
      OdDbBlockTableRecord::cast(dynReference.dynamicBlockTableRecord().openObject().get());
    if (record.isNull() || record->isAnonymous())
      return OdDbObjectId();
    if (name)
      *name = CVyString(record->getName());
    return record->objectId();
  }
  // A reference not reported as dynamic is judged by the block it points at, under the strict
  // rules: no anonymous definition and no customized block.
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
    // For the convertible blocks the id stored is that of the definition, which can differ from
    // the record the iterator stands on. A refused block gives a null id, which opens to nothing
    // and is skipped below.
    const OdDbObjectId id =
      allBlocks ? it->getRecordId() : CheckBlockId(it->getRecordId(), nullptr, false, false);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject().get());
    if (record.isNull() || record->isAnonymous() || record->isLayout())
      continue;
    // emplace keeps the first entry of a name. Door and its representations *U12 and *U13 all
    // resolve to Door, and the catalogue still gets one line for it.
    blocks.emplace(CVyString(record->getName()), id);
  }
  return blocks;
}

// A block that is not dynamic gives an empty array even when it has references.
OdArray<OdDbObjectId> CVyCustBlockConverterUtilsImpl::GetBlockRefIds(const OdDbObjectId& blockId) const
{
  OdArray<OdDbObjectId> references;
  OdDbDynBlockTableRecord dynBlock(blockId);
  if (!dynBlock.isDynamicBlock())
    return references;
  OdArray<OdDbObjectId> records;
  dynBlock.getAnonymousBlockIds(records);
  // References that point straight at the definition are not found through the anonymous records,
  // so the definition itself has to be in the list too.
  records.push_back(blockId);
  return referencesOf(records);
}

// Takes the id of a block table record; any other id, null included, needs no conversion.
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

// The inherited interface has no result, so the count of rejected elements is dropped here; call
// FastConvert to get it.
void CVyCustBlockConverterUtilsImpl::FastConvertion(CVyDocument* document, const OdDbObjectId& blockId)
{
  FastConvert(document, blockId);
}

// Works out a name for the messages, converts, then reports. The name serves the messages only;
// the conversion goes by blockId.
unsigned CVyCustBlockConverterUtilsImpl::FastConvert(CVyDocument* document, const OdDbObjectId& blockId)
{
  OdDbDatabase* db = databaseOf(document);
  CVyString name;
  // Model space is no dynamic block and would fail CheckBlockId, so it gets its own label first. A
  // block that CheckBlockId refuses falls back to its record's name, and an id that opens to no
  // record to the word "block".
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
  // Any other outcome is not reported here. The count may then still be 0, so a returned 0 alone
  // does not prove that the block was converted.
  if (result != VyCustBlockConverter::kConvertDone)
    return rejected;

  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  // FILEDIA decides between boxes and text lines. When this is true hub is not null, since host
  // was reached through it, so the branch below uses hub without a test.
  const bool dialogs = host && host->getFILEDIA();
  if (dialogs) {
    // Boxes answer themselves in a batch run (CVyMessageBox), so nothing waits here.
    CVyMainFrame* frame = hub->GetMainFrame();
    QWidget* parent = frame ? frame->GetVyWidget() : nullptr;
    const QString title = QString::fromStdWString(host->program().str());
    // Example: 5 converted and 3 rejected warns that the block was converted with 3 rejected; 0
    // and 3 warns that it cannot be converted; with 0 rejected the plain information box appears.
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

// The order matters: collect the references, point them at the definition, erase the
// representations, and only then clean the definition.
void CVyCustBlockConverterUtilsImpl::ResetDynBlockAndRemoveCustomization(const OdDbObjectId& blockId)
{
  // Anonymous and customized definitions are accepted here, unlike in the conversion's own checks.
  // An id that leads to no dynamic definition changes nothing.
  const OdDbObjectId definition = CheckBlockId(blockId, nullptr, true, true);
  if (!definition.isValid())
    return;
  OdArray<OdDbObjectId> drop;
  // Called with the definition, all its representations go; called with one representation, only
  // that one goes and its siblings stay.
  if (blockId == definition)
    OdDbDynBlockTableRecord(definition).getAnonymousBlockIds(drop);
  else
    drop.push_back(blockId);
  // The ids are copied out before any reference is redirected, because redirecting changes the
  // very lists they are read from.
  const OdArray<OdDbObjectId> references = referencesOf(drop);
  for (const OdDbObjectId& id : references) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
    if (reference.isNull())
      continue;
    // From here on the reference shows the definition's geometry and no longer the variant its
    // representation held.
    reference->setBlockTableRecord(definition);
    if (reference->extensionDictionary().isNull())
      continue;
    OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(reference->extensionDictionary().openObject(OdDb::kForWrite).get());
    if (!xdict.isNull())
      xdict->remove(L"AcDbBlockRepresentation");
    // The dictionary must be closed before its owner can drop it. Only an empty dictionary is
    // dropped; one with other entries stays on the reference.
    xdict.release();
    reference->releaseExtensionDictionary();
  }
  // Comes after the redirection, or the references would be left pointing at erased blocks.
  for (const OdDbObjectId& id : drop) {
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    if (!record.isNull())
      record->erase();
  }
  // After a single representation the work is done: the definition stays dynamic for its other
  // representations.
  if (blockId != definition)
    return;
  // The definition itself loses its graph, its dictionary entries and its extended data.
  OdDbDynBlockTableRecord::removeDynamicData(definition);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(definition.openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return;
  if (!block->extensionDictionary().isNull()) {
    OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(block->extensionDictionary().openObject(OdDb::kForWrite).get());
    if (!xdict.isNull()) {
      // The graph object is erased as well as its key, so that it does not stay in the drawing
      // without an owner entry.
      OdDbObjectPtr graph = xdict->getAt(kGraphKey, OdDb::kForWrite);
      if (!graph.isNull())
        graph->erase();
      xdict->remove(kGraphKey);
      xdict->remove(L"AcDbDynamicBlockRoundTripPurgePreventer");
    }
    xdict.release();
    block->releaseExtensionDictionary();
  }
  for (const wchar_t* app : {L"AcDbBlockRepETag", L"ACAD", L"AcDbDynamicBlockGUID",
                             L"AcDbDynamicBlockTrueName", L"AcDbDynamicBlockTrueName2"}) {
    // An application the drawing never registered has no data here to remove.
    if (block->xData(OdString(app)).isNull())
      continue;
    // Extended data made of the application name alone, with no values after it, deletes what that
    // application had stored on the block.
    OdResBufPtr name = OdResBuf::newRb(1001);
    name->setString(OdString(app));
    block->setXData(name.get());
  }
}

namespace
{
// The message in ValidateBlockName spells out the same characters, so change both together. The
// asterisk also rules out names in the anonymous style, such as *U12.
const wchar_t* const kInvalidNameCharacters = L"<>/\\\":;?*|,=`";
constexpr int kMaxBlockNameLength = 255;

OdEdUserIO* userIOOf(OdEdCommandContext* context) { return context ? context->userIO() : nullptr; }

OdDbDatabase* databaseOfContext(OdEdCommandContext* context)
{
  return context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
}

// Without a user interface the text is dropped silently.
void write(OdEdCommandContext* context, const QString& text)
{
  if (OdEdUserIO* io = userIOOf(context))
    io->putString(OdString(text.toStdWString().c_str()));
}

// The name of the block a reference shows, through its dynamic definition when it has one.
bool showsBlockNamed(const OdDbBlockReference* reference, const CVyString& name)
{
  OdDbBlockTableRecordPtr direct =
    OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject().get());
  if (!direct.isNull() && CVyString(direct->getName()).equalNoCase(name))
    return true;
  // The direct name of a varied reference is an anonymous one. For a reference to *U12 and the
  // name "Door" the first test fails and this one, on the definition, succeeds.
  OdDbBlockTableRecordPtr dynamic = OdDbBlockTableRecord::cast(
    OdDbDynBlockReference(reference->objectId()).dynamicBlockTableRecord().openObject().get());
  return !dynamic.isNull() && CVyString(dynamic->getName()).equalNoCase(name);
}

bool containsBlockNamed(const OdDbObjectId& blockId, const CVyString& name, std::set<OdDbObjectId>& seen)
{
  // A block already visited is not searched again. This ends the recursion on cyclic definitions
  // and keeps a block used many times from being walked many times.
  if (!seen.insert(blockId).second)
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (block.isNull())
    return false;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject().get());
    if (reference.isNull())
      continue;
    // The descent follows the block the reference points at, so for a dynamic reference the
    // contents of its representation are searched.
    if (showsBlockNamed(reference, name) || containsBlockNamed(reference->blockTableRecord(), name, seen))
      return true;
  }
  return false;
}
} // namespace

// Only references inside the block are compared, not the block's own name: a Door made of lines
// alone gives false for "Door".
bool CVyCustBlockConverterUtilsImpl::HasSelfReferences(const OdDbObjectId& blockId, const CVyString& name)
{
  std::set<OdDbObjectId> seen;
  return containsBlockNamed(blockId, name, seen);
}

std::vector<CVyString> CVyCustBlockConverterUtilsImpl::ListBlockLines(OdDbDatabase* database,
                                                                      bool allBlocks) const
{
  std::vector<CVyString> lines;
  lines.push_back(CVyString(allBlocks ? tr("\nDefined blocks:") : tr("\nDefined dynamic blocks:")));
  for (const auto& entry : CollectBlocks(database, allBlocks)) {
    QString line = QStringLiteral("\n  \"%1\"").arg(entry.first.toQString());
    if (allBlocks) {
      // Only the full list carries marks, since the short one holds dynamic blocks alone. Dynamic
      // is tested first, so a block that is both gets "(dynamic)".
      if (OdDbDynBlockTableRecord(entry.second).isDynamicBlock())
        line += QLatin1Char(' ') + tr("(dynamic)");
      else if (isCustomized(entry.second))
        line += QLatin1Char(' ') + tr("(custom)");
    }
    lines.push_back(CVyString(line));
  }
  return lines;
}

void CVyCustBlockConverterUtilsImpl::ListBlocks(CVyCommandContext* context, bool allBlocks) const
{
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyMainFrame* frame = hub->GetMainFrame())
      if (!frame->IsTextWindowVisible())
        frame->ShowTextWindow(true);
  for (const CVyString& line : ListBlockLines(databaseOfContext(context), allBlocks))
    write(context, line.toQString());
}

// Asks the block table itself, so anonymous and layout blocks count here although CollectBlocks
// leaves them out.
bool CVyCustBlockConverterUtilsImpl::HasBlock(OdDbDatabase* database, const CVyString& name) const
{
  OdDbBlockTablePtr table =
    database ? OdDbBlockTable::cast(database->getBlockTableId().openObject().get()) : OdDbBlockTablePtr();
  return !table.isNull() && !name.isEmpty() && table->has(name.toOdString());
}

// The cheap checks of the text come first, then the lookup in the drawing, then the search for
// self-reference. found is set only on success and is null when it fails.
bool CVyCustBlockConverterUtilsImpl::ValidateBlockName(OdDbDatabase* database, bool anyBlock, CVyString& name,
                                                       OdDbObjectId* found, const OdDbObjectId& sourceId,
                                                       const Writer* messages, CVyString* error) const
{
  if (found)
    *found = OdDbObjectId();
  if (error)
    error->empty();
  // messages has priority: when it is set, error stays empty. The false result lets each check
  // report and leave in one statement.
  auto fail = [&](const QString& text) {
    if (messages && *messages)
      (*messages)(CVyString(text));
    else if (error)
      *error = CVyString(text);
    return false;
  };
  if (name.isEmpty())
    return fail(tr("Block name must not be empty."));
  for (const wchar_t* c = kInvalidNameCharacters; *c; ++c)
    if (name.find(*c) >= 0)
      return fail(
        tr("The following characters are not valid in block names: &lt; &gt; / \\ &quot; : ; ? * | , = `"));
  // The drawing takes no longer name: the conversion would only fail at its very end.
  if (name.toQString().length() > kMaxBlockNameLength)
    return fail(tr("Block name must not be longer than %1 characters.").arg(kMaxBlockNameLength));
  OdDbObjectId matched;
  // Case is ignored, and name takes the drawing's spelling: "door" becomes "Door" when that block
  // exists. With anyBlock a name without a match is still valid, and the null id in found tells
  // the caller that it is free.
  for (const auto& entry : CollectBlocks(database, anyBlock))
    if (entry.first.equalNoCase(name)) {
      name = entry.first;
      matched = entry.second;
    }
  if (matched.isNull() && !anyBlock)
    return fail(tr("Dynamic block %1 is not found.").arg(name.toQString()));
  // Matters only when an existing block would receive the source. Copying Door onto Wall is
  // refused if Wall holds a reference to Door, directly or through nested blocks.
  if (!sourceId.isNull() && !matched.isNull()) {
    OdDbBlockTableRecordPtr source = OdDbBlockTableRecord::cast(sourceId.openObject().get());
    if (!source.isNull() && HasSelfReferences(matched, CVyString(source->getName())))
      return fail(tr("Block %1 references itself").arg(name.toQString()));
  }
  if (found)
    *found = matched;
  return true;
}

OdDbObjectId CVyCustBlockConverterUtilsImpl::GetBlockPreSelection(OdEdCommandContext* context,
                                                                  CVyString* name) const
{
  if (name)
    name->empty();
  OdEdUserIO* io = userIOOf(context);
  if (!io)
    return OdDbObjectId();
  OdDbObjectId block;
  OdSmartPtr<OdDbSelectionSet> selection = io->pickfirst();
  // Exactly one entity must be selected. With two references selected neither is taken, even if
  // both show the same block.
  if (!selection.isNull() && selection->numEntities() == 1)
    block = CheckBlockRefId(selection->objectIdArray()[0], name);
  io->setPickfirst(nullptr);
  return block;
}

int CVyCustBlockConverterUtilsImpl::SpecifyBlockInstance(OdEdCommandContext* context, OdDbObjectId& blockId,
                                                         CVyString& name) const
{
  CVyCommandContext* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return -5001;
  for (;;) {
    OdDbObjectId entity;
    OdGePoint3d point;
    const int result = io->PickEntity(CVyString(tr("Specify block instance: ")), entity, point);
    // Codes 5100, 5000 and -5001 go on to the check below, where an entity that is no suitable
    // reference leads to the message and a new question. Other codes, such as -5002 for a cancel,
    // end the loop.
    if (result != 5100 && result != 5000 && result != -5001)
      return result;
    blockId = CheckBlockRefId(entity, &name);
    if (!blockId.isNull())
      return 5100;
    write(context, tr("No valid block instances selected."));
  }
}

// blockId must be the definition's id. Each pick is compared with what CheckBlockRefId answers,
// which is a definition, so the id of a representation would match nothing.
int CVyCustBlockConverterUtilsImpl::SpecifyBlockInstances(OdEdCommandContext* context,
                                                          const OdDbObjectId& blockId,
                                                          OdArray<OdDbObjectId>& references, bool& all) const
{
  references.clear();
  all = false;
  OdEdUserIO* io = userIOOf(context);
  if (!io)
    return -5001;
  for (;;) {
    OdSmartPtr<OdDbSelectionSet> selection;
    try {
      selection = io->select(OdString(
        tr("Specify block instances to replace (Enter to specify all instances): ").toStdWString().c_str()));
    } catch (const OdEdCancel&) {
      return -5002;
    }
    const OdDbObjectIdArray picked = selection.isNull() ? OdDbObjectIdArray() : selection->objectIdArray();
    // references stays empty in this case, so the caller must read all and not take the empty
    // array for no choice. A selection holding only unsuitable entities is not empty and leads to
    // a new question instead.
    if (picked.isEmpty()) {
      all = true;
      return 5100;
    }
    // Only references of the block count, each once.
    for (const OdDbObjectId& id : picked)
      if (CheckBlockRefId(id, nullptr) == blockId && !references.contains(id))
        references.push_back(id);
    if (!references.isEmpty())
      return 5100;
    write(context, tr("No valid block instances selected."));
  }
}

// Answers 0 when no conversion is needed or one has been run, 1 when the user chose OK to edit
// anyway, and 2 for a cancel.
int CVyCustBlockConverterUtilsImpl::InvokeConverterMessageBox(CVyDocument* document,
                                                              const OdDbObjectId& blockId)
{
  if (!NeedConversion(blockId))
    return 0;
  CVyString name;
  // NeedConversion accepts ids that CheckBlockId refuses, for example a model space with a graph.
  // name then stays empty and the text speaks of "block".
  CheckBlockId(blockId, &name, false, false);
  if (name.isEmpty())
    name = CVyString(tr("block"));
  const QString text =
    tr("Block %1 contains custom block properties.\nEditing the block in-place will break the "
       "link to the original definition and create a new block definition.")
      .arg(name.toQString());
  // With no box allowed there is nobody to ask: the text is written when there is a context, and
  // the block is converted at once.
  if (!VyConverterMessages::DialogsAllowed()) {
    if (CVyCommandContext* context = document ? document->GetCommandContext() : nullptr)
      write(context, text);
    FastConvert(document, blockId);
    return 0;
  }
  CVyMessageBox box(QMessageBox::Warning, VyConverterMessages::Title(), text, QMessageBox::NoButton,
                    VyConverterMessages::Parent());
  QAbstractButton* ok = box.addButton(QMessageBox::Ok);
  QPushButton* convert = box.addButton(QMessageBox::Apply);
  convert->setText(tr("Convert"));
  convert->setIcon(CVyUtils::LoadIconFromResource(
    QStringLiteral(":/images/svg_icons/light/custom_block/block_editor/convert-block.svg"), 16));
  QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
  // Unanswered (a batch run), nothing is edited or converted.
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  // Closing the box any other way is a cancel: nothing is edited or converted behind the user.
  if (box.clickedButton() == ok)
    return 1;
  // The count from FastConvert is not passed on, so 0 says that the conversion was run, not that
  // every element was accepted.
  if (box.clickedButton() == convert) {
    FastConvert(document, blockId);
    return 0;
  }
  (void)cancel;
  return 2;
}
