/*
 * Answers questions about custom blocks and changes them on behalf of the rest of the module, with
 * some text helpers beside. Most block methods find the database from an object id, open its
 * custom block storage and ask there which block is a master, which are its instances and where
 * the graph is. Changes have to keep storage, block records and block references in step:
 * references are pointed at their new block before the old one is erased, and the storage is
 * released before another method opens it again. Other methods write editor alerts and pending
 * warnings or turn text into result buffers and MText codes.
 */
#include "VyCustBlockUtilsImpl.h"

#include "VyCustBlockEditorHelper.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyutils.h"

#include <QCoreApplication>
#include <QStringList>

#include <climits>
#include <cmath>
#include <cwctype>
#include <string>

namespace
{
// A null id gives a null database instead of a call on an id without one.
OdDbDatabase* databaseOf(const OdDbObjectId& id) { return id.isNull() ? nullptr : id.database(); }

CVyString alert(const char* text, const CVyString& name)
{
  // The text is translated first and the name filled in afterwards, so the lookup key stays the
  // same whatever the name. An empty name leaves the text as translated.
  QString line = QCoreApplication::translate("custblock_alert", text);
  if (!name.isEmpty())
    line = line.arg(name.toQString());
  return CVyString(CVyUtils::quoteString(line, true).toStdWString());
}

void writeLine(const CVyString& text, CVyDocument* document)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(text, document, false);
}

// Moves references to another block; ids that do not open as block references are passed over.
void pointAt(const OdDbObjectIdArray& references, const OdDbObjectId& blockId)
{
  for (const OdDbObjectId& id : references) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
    if (!ref.isNull())
      ref->setBlockTableRecord(blockId);
  }
}

// Whole text as a base-10 integer within the range given; false otherwise.
bool toInteger(const std::wstring& text, long long low, long long high, long long& value)
{
  if (text.empty())
    return false;
  size_t i = 0;
  bool negative = false;
  if (text[0] == L'+' || text[0] == L'-') {
    negative = text[0] == L'-';
    i = 1;
  }
  // A sign alone is not a number.
  if (i == text.size())
    return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9')
      return false;
    // Checked before the multiplication: up to this bound v * 10 + 9 still fits, so no digit can
    // overflow the sum.
    if (v > (LLONG_MAX - 9) / 10)
      return false;
    v = v * 10 + (text[i] - L'0');
  }
  v = negative ? -v : v;
  // The range is tested after the sign is applied, and value stays untouched on failure. With
  // SHRT_MIN and SHRT_MAX, "-12" gives -12 while "40000" is refused.
  if (v < low || v > high)
    return false;
  value = v;
  return true;
}

bool toDouble(const std::wstring& text, double& value)
{
  // wcstod would skip leading blanks, so they are refused here.
  if (text.empty() || std::iswspace(text[0]))
    return false;
  wchar_t* end = nullptr;
  const double v = std::wcstod(text.c_str(), &end);
  // The number must use up the whole text, which refuses "1.5x". The finite test refuses "inf",
  // "nan" and values too large for a double.
  if (!end || *end != L'\0' || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

// The name an instance block takes when it leaves its family: its master's name with the next
// free number.
OdString freeName(const OdString& masterName, const OdDbBlockTable* table)
{
  std::wstring text = masterName.isEmpty() ? std::wstring(L"B") : std::wstring(masterName.c_str());
  std::wstring base = text;
  long long number = 0;
  // Lengthens the suffix one character at a time while it still reads as a number. "Door12" gives
  // "2", then "12", then stops at "r12", leaving base "Door" and number 12.
  for (size_t n = 1; n <= text.size(); ++n) {
    long long v = 0;
    const std::wstring suffix = text.substr(text.size() - n);
    // toInteger would accept a sign, but in a name like "A-5" the dash belongs to the base.
    if (suffix[0] == L'+' || suffix[0] == L'-')
      break;
    if (!toInteger(suffix, 0, INT_MAX - 1, v))
      break;
    number = v;
    base = text.substr(0, text.size() - n);
  }
  for (long long n = number; n < INT_MAX; ++n) {
    // Counting starts at the master's own number: if "Door12" is taken, "Door13" is tried next. A
    // name without a number is tried bare first, then with 1. An all-digit name has an empty base,
    // and the empty candidate that gives for 0 is skipped.
    const std::wstring candidate = n == 0 ? base : base + std::to_wstring(n);
    if (candidate.empty())
      continue;
    if (!table->has(OdString(candidate.c_str())))
      return OdString(candidate.c_str());
  }
  return masterName;
}

// Family names go into MText codes: their own code characters are escaped.
OdString mtextEscaped(const OdString& text)
{
  std::wstring out;
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    // A semicolon would end the font code early and a bar would start an option, so "A;B" becomes
    // "A\;B".
    if (*p == L'\\' || *p == L';' || *p == L'|')
      out += L'\\';
    out += *p;
  }
  return OdString(out.c_str());
}

} // namespace

// Construction, destruction and the singleton are with the sessions (VyCustBlockUtilsImpl_session.cpp).

CVyDbCustBlockStoragePtr CVyCustBlockUtilsImpl::GetStorage(OdDbDatabase* database, OdDb::OpenMode mode,
                                                           bool create) const
{
  return CVyDbCustBlockStorage::GetStorage(database, mode, create);
}

// Goes through the storage to the graph id kept for the block and opens that graph in the mode
// asked for. The result is null when there is no storage or no graph, so callers have to test it.
CVyDbCustBlockGraphPtr CVyCustBlockUtilsImpl::GetGraph(const OdDbObjectId& blockId, OdDb::OpenMode mode) const
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  OdDbObjectId graphId;
  if (storage.isNull() || !storage->GetMasterBlockGraphId(blockId, graphId))
    return CVyDbCustBlockGraphPtr();
  return CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
}

CVyDbCustBlockGraphPtr CVyCustBlockUtilsImpl::GetUpdatedGraph(const OdDbObjectId& blockId) const
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  CVyDbCustBlockGraphPtr graph;
  if (storage.isNull() || !storage->GetUpdatedGraph(blockId, graph))
    return CVyDbCustBlockGraphPtr();
  return graph;
}

// Makes a new instance of the block and moves references to it: those in the list given or, for a
// null list, every direct reference of the block. An empty list makes the instance and moves
// nothing. A null id means no instance was made and no reference touched.
OdDbObjectId CVyCustBlockUtilsImpl::CreateBlockInstance(const OdDbObjectId& blockId,
                                                         const OdDbObjectIdArray* references)
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForWrite, false);
  if (storage.isNull())
    return OdDbObjectId();
  // Lives outside the branch because references points at it until pointAt has run.
  OdDbObjectIdArray own;
  if (!references) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
    if (block.isNull())
      return OdDbObjectId();
    block->getBlockReferenceIds(own, true, false);
    references = &own;
  }
  OdDbObjectId made;
  if (!storage->CreateBlockInstance(blockId, made) || made.isNull())
    return OdDbObjectId();
  pointAt(*references, made);
  return made;
}

void CVyCustBlockUtilsImpl::SwapBlockIds(const OdDbObjectId& a, const OdDbObjectId& b)
{
  OdDbDatabase* db = databaseOf(a);
  // The storage belongs to one database, so blocks of two databases cannot be swapped. A null id
  // on either side ends here too.
  if (!db || databaseOf(b) != db)
    return;
  CVyDbCustBlockStoragePtr storage = GetStorage(db, OdDb::kForWrite, false);
  if (!storage.isNull())
    storage->SwapBlockIds(a, b);
}

bool CVyCustBlockUtilsImpl::IsCustomBlock(const OdDbObjectId& blockId, bool requireElements)
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
    return false;
  if (!requireElements)
    return true;
  // With requireElements, a block known to the storage but with no graph, or an empty one, does
  // not count as custom.
  CVyDbCustBlockGraphPtr graph = GetGraph(blockId, OdDb::kForRead);
  return !graph.isNull() && !graph->IsEmpty();
}

bool CVyCustBlockUtilsImpl::IsMasterBlock(const OdDbObjectId& blockId, bool requireElements)
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  if (storage.isNull() || !storage->IsBlockMaster(blockId))
    return false;
  if (!requireElements)
    return true;
  // The same extra condition as in IsCustomBlock: a master needs a graph with elements in it.
  CVyDbCustBlockGraphPtr graph = GetGraph(blockId, OdDb::kForRead);
  return !graph.isNull() && !graph->IsEmpty();
}

OdDbObjectId CVyCustBlockUtilsImpl::GetMasterBlock(const OdDbObjectId& blockId)
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  OdDbObjectId master;
  if (storage.isNull() || !storage->GetMasterBlockId(blockId, master))
    return OdDbObjectId();
  return master;
}

// Points references of an instance back at its master block: all of them for a null referenceId,
// otherwise just that one. The instance block is erased along with its storage entry when no other
// reference needs it.
bool CVyCustBlockUtilsImpl::ResetBlock(const OdDbObjectId& blockId, const OdDbObjectId& referenceId)
{
  if (!IsCustomBlock(blockId, false))
    return false;
  if (IsMasterBlock(blockId, false))
    return true;
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
  OdDbObjectId master;
  if (storage.isNull() || block.isNull() || !storage->GetMasterBlockId(blockId, master))
    return false;
  // The ids are copied out before any reference is moved, since moving one changes which
  // references the block has.
  OdDbObjectIdArray references;
  block->getBlockReferenceIds(references, true, false);
  // With three references and one of them named, the block stays for the other two. With no
  // reference named, all three move and the block goes.
  const bool eraseBlock = referenceId.isNull() || references.size() <= 1;
  if (eraseBlock) {
    // The storage was opened for reading only and needs write access before an entry can be
    // removed.
    storage->upgradeOpen();
    storage->RemoveBlock(blockId, true);
  }
  storage.release();
  for (const OdDbObjectId& id : references) {
    if (!referenceId.isNull() && id != referenceId)
      continue;
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
    if (ref.isNull())
      continue;
    ref->setBlockTableRecord(master);
    // The reference is let go first because UpdateAttributes gets only its id and has to open it
    // itself.
    ref.release();
    CVyDbCustBlockGraph::UpdateAttributes(id, nullptr);
  }
  // Erased last, when the references already show the master; earlier, they would point at an
  // erased block.
  if (eraseBlock)
    block->erase();
  return false;
}

// With customization set, a custom block of any role takes its whole family along: the master
// leaves the storage, and each instance hands its references to the master and is erased. The
// storage's own static removal then runs in every case, for non-custom blocks as well.
bool CVyCustBlockUtilsImpl::RemoveBlockCustomization(const OdDbObjectId& blockId, bool dynamicBlock,
                                                     bool customization)
{
  if (customization && IsCustomBlock(blockId, false)) {
    CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForRead, false);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    OdDbObjectId master;
    if (!storage.isNull() && !block.isNull() && storage->GetMasterBlockId(blockId, master)) {
      OdDbObjectIdArray instances;
      // Gathered before the master is removed from the storage, so the loop below works from its
      // own list.
      storage->GetAllBlockInstancesForMasterBlock(master, instances);
      storage->upgradeOpen();
      storage->RemoveBlock(master, true);
      storage.release();
      // The block may itself be one of the instances that the loop opens for writing, so its
      // pointer is let go first.
      block.release();
      for (const OdDbObjectId& id : instances) {
        OdDbBlockTableRecordPtr instance = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite).get());
        if (instance.isNull())
          continue;
        OdDbObjectIdArray references;
        instance->getBlockReferenceIds(references, true, false);
        pointAt(references, master);
        instance->erase();
      }
    }
  }
  CVyDbCustBlockStorage::RemoveBlockCustomization(blockId, customization, dynamicBlock);
  return true;
}

// Turns an instance into an ordinary block of its own name, keeping its geometry and references. A
// master is treated as its whole family instead, and a block that is not custom needs nothing and
// gives true.
bool CVyCustBlockUtilsImpl::RemoveBlockInstanceCustomization(const OdDbObjectId& blockId)
{
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForWrite, false);
  if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
    return true;
  if (storage->IsBlockMaster(blockId)) {
    // RemoveBlockCustomization opens the storage itself, so this write access has to end first.
    storage.release();
    return RemoveBlockCustomization(blockId, true, true);
  }
  OdDbObjectId masterId;
  if (!storage->GetMasterBlockId(blockId, masterId))
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  OdDbBlockTableRecordPtr master = OdDbBlockTableRecord::cast(masterId.openObject(OdDb::kForRead).get());
  if (block.isNull() || master.isNull())
    return false;
  if (!storage->RemoveBlock(blockId, false))
    return false;
  storage.release();
  try {
    block->upgradeOpen();
    OdString name = master->getName();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(block->ownerId().openObject(OdDb::kForRead).get());
    // The master keeps its name, so the block needs one that is not yet in the table.
    if (!table.isNull())
      name = freeName(name, table.get());
    // The write access and the new name can both throw; an OdError is turned into a false result.
    block->setName(name);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// Frees one reference from customization without touching others that share its block. A master,
// or an instance with several references, first gets a new instance for this reference alone; an
// instance used only here is converted directly.
bool CVyCustBlockUtilsImpl::RemoveBlockReferenceCustomization(const OdDbObjectId& referenceId)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite).get());
  if (ref.isNull())
    return false;
  CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(referenceId), OdDb::kForWrite, false);
  OdDbObjectId blockId = ref->blockTableRecord();
  if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
    return true;
  bool ownBlock = storage->IsBlockMaster(blockId);
  if (!ownBlock) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
    if (block.isNull())
      return false;
    OdDbObjectIdArray references;
    block->getBlockReferenceIds(references, true, false);
    // With three references to the instance, this one moves to a new block and the other two stay
    // custom. With one, no extra block is needed.
    ownBlock = references.size() > 1;
  }
  if (ownBlock) {
    OdDbObjectId made;
    if (!storage->CreateBlockInstance(blockId, made))
      return false;
    ref->setBlockTableRecord(made);
    blockId = made;
  }
  // Both are let go because the call below opens the storage for writing and works on the block by
  // its id.
  ref.release();
  storage.release();
  return RemoveBlockInstanceCustomization(blockId);
}

// True means the caller must refuse the change; the line is written only in that case.
bool CVyCustBlockUtilsImpl::AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument* document,
                                                                         const CVyString& name)
{
  if (!IsBEDITActive(document))
    return false;
  writeLine(alert("Cannot change %1 while block editor is active", name), document);
  return true;
}

// True means the command must not run. An empty name selects the text that has no place for one.
bool CVyCustBlockUtilsImpl::AlertCommandIsNotAllowedInsideEditor(CVyDocument* document, const CVyString& name)
{
  if (!IsBEDITActive(document))
    return false;
  writeLine(name.isEmpty() ? alert("Command not allowed during block editing", name)
                           : alert("%1 command not allowed during block editing", name),
            document);
  return true;
}

// The test is reversed here: true means that no block editor is active and the command has to be
// refused. With doAlert off it is a silent check.
bool CVyCustBlockUtilsImpl::AlertCommandIsAllowedInsideEditorOnly(CVyDocument* document, const CVyString& name,
                                                                  bool doAlert)
{
  if (IsBEDITActive(document))
    return false;
  if (doAlert)
    writeLine(alert("%1 command is active in block editor only", name), nullptr);
  return true;
}

void CVyCustBlockUtilsImpl::SetWarning(OdDbDatabase* database, unsigned bits)
{
  // The first warning for a database creates its entry at 0, and later bits are added to those
  // already set.
  if (database)
    m_warnings[database] |= bits;
}

void CVyCustBlockUtilsImpl::WriteWarnings(CVyDocument* document)
{
  // Asked after every command: with no drawing warned of there is nothing to write or forget.
  if (m_warnings.empty())
    return;
  if (document && document == ACTIVE_DOCUMENT()) {
    OdDbDatabase* db = document->GetVyDatabase();
    auto it = db ? m_warnings.find(db) : m_warnings.end();
    // Bit 1 is the one that has a message here.
    if (it != m_warnings.end() && (it->second & 1u))
      if (CVySystemServices* hub = GetVySystemServices())
        hub->Write(CVyString(QCoreApplication::translate(
                                "custblock_alert", "This drawing contains custom blocks from a more recent version.")
                                .toStdWString()),
                   document);
  }
  // Emptied after the check, so a warning already written does not come back after the next
  // command.
  m_warnings.clear();
}

// Builds a result buffer of the type asked for from text, with the value kind chosen by the type
// code. Text that does not fit the kind, or an unknown code, gives a null pointer.
OdResBufPtr CVyCustBlockUtilsImpl::ConvertStringToResbuf(const OdString& text, int type)
{
  const std::wstring value(text.c_str());
  OdResBufPtr rb;
  switch (type) {
  case 1:
  case 5005:
  case -5005:
    rb = OdResBuf::newRb(type);
    rb->setString(text);
    return rb;
  case 40:
  case 5001: {
    double d = 0;
    if (!toDouble(value, d))
      return rb;
    rb = OdResBuf::newRb(type);
    rb->setDouble(d);
    return rb;
  }
  case 70:
  case 5003: {
    long long v = 0;
    // The 16-bit codes refuse "32768", which the 32-bit codes below accept.
    if (!toInteger(value, SHRT_MIN, SHRT_MAX, v))
      return rb;
    rb = OdResBuf::newRb(type);
    rb->setInt16(static_cast<OdInt16>(v));
    return rb;
  }
  case 90:
  case 5010: {
    long long v = 0;
    if (!toInteger(value, INT_MIN, INT_MAX, v))
      return rb;
    rb = OdResBuf::newRb(type);
    rb->setInt32(static_cast<OdInt32>(v));
    return rb;
  }
  case 5004: {
    // The angle as the user types it in the drawing's units: AUNITS forms, d, r and g suffixes.
    OdDbDatabase* db = nullptr;
    if (CVyDocument* document = ACTIVE_DOCUMENT())
      db = document->GetVyDatabase();
    // The units come from the active document, or from a null database when none is active, so the
    // same text can give different angles in different drawings.
    const CVyUnitsFormatter units(db);
    double d = 0;
    if (value.empty() || units.StringToAngle(d, CVyString(text), -1) != CVyUnitsFormatter::kNormal)
      return rb;
    rb = OdResBuf::newRb(5004);
    rb->setDouble(d);
    return rb;
  }
  default:
    return rb;
  }
}

// Splits a font description into a family name and style flags, ignoring case and runs of spaces.
// "Arial Narrow Bold Italic" gives "Arial Narrow" with both flags set.
OdString CVyCustBlockUtilsImpl::GetParameterMTextFont(const OdString& value, bool& bold, bool& italic)
{
  bold = false;
  italic = false;
  QString family;
  const QStringList words =
    QString::fromStdWString(std::wstring(value.c_str())).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    if (word.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0) {
      italic = true;
    } else if (word.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0) {
      bold = true;
    } else {
      // Style words close the family name. In "Arial bold Black italic" reading stops at "Black",
      // so the family is "Arial" and italic stays false.
      if (bold || italic)
        break;
      if (!family.isEmpty())
        family += QLatin1Char(' ');
      family += word;
    }
  }
  return OdString(family.toStdWString().c_str());
}

// Builds the MText codes placed before a value's text. "Arial Bold" gives "\A1;\fArial|b1;".
// Without a family only "\A1;" is returned, even if a style word was found, because the style
// options are part of the font code.
OdString CVyCustBlockUtilsImpl::GetParameterMTextPrefix(const OdString& value)
{
  bool bold = false;
  bool italic = false;
  const OdString family = GetParameterMTextFont(value, bold, italic);
  OdString prefix(L"\\A1;");
  if (!family.isEmpty()) {
    prefix += L"\\f";
    prefix += mtextEscaped(family);
    if (bold)
      prefix += L"|b1";
    if (italic)
      prefix += L"|i1";
    prefix += L";";
  }
  return prefix;
}

// Each call makes a new helper and passes it out as a plain pointer; this object keeps no hold on
// it.
CVyCustBlockEditorHelper* CVyCustBlockUtilsImpl::CreateEditorHelper(OdDbBlockReference* reference) const
{
  return new CVyCustBlockEditorHelper(reference);
}
