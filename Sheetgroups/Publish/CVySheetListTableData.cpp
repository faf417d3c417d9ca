/*
 * Keeps in a table's extension dictionary an xrecord of the choices its sheet list was made with,
 * and reads it back for the dialog. Writing builds one result buffer chain: a head marker, the
 * fixed entries, the columns, and then the tree items that a callback hangs behind the head.
 * Reading finds the record again and walks the chain from a known group code, so a change to the
 * codes or their order has to be made on the writing and the reading side together. The small
 * helpers on top create typed buffers and turn a wrongly typed entry into an empty value instead
 * of an exception.
 */
#include "Sheetgroups/Publish/CVySheetListTableData.h"

#include <QCoreApplication>

#include "OdError.h"

using namespace std::placeholders;

const wchar_t* const CVySheetListTableData::kRecordName = L"ASDK_XREC_TOC2";

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

OdResBufPtr text(int code, const QString& value)
{
  OdResBufPtr rb = OdResBuf::newRb(code);
  rb->setString(od(value));
  return rb;
}
OdResBufPtr int32(int code, int value)
{
  OdResBufPtr rb = OdResBuf::newRb(code);
  rb->setInt32(value);
  return rb;
}
OdResBufPtr real(int code, double value)
{
  OdResBufPtr rb = OdResBuf::newRb(code);
  rb->setDouble(value);
  return rb;
}

// Values as the record holds them: an entry of another kind than its place wants (a damaged or
// foreign record) reads as empty.
QString textOf(const OdResBuf* rb)
{
  try {
    return qs(rb->getString());
  } catch (const OdError&) {
    return QString();
  }
}
// Code 70 holds a 16-bit integer and is read as such; other codes are read as 32-bit. An
// unreadable count becomes 0, which makes the loops below run zero times.
int intOf(const OdResBuf* rb)
{
  try {
    return rb->restype() == 70 ? rb->getInt16() : rb->getInt32();
  } catch (const OdError&) {
    return 0;
  }
}
bool boolOf(const OdResBuf* rb)
{
  try {
    return rb->getBool();
  } catch (const OdError&) {
    return false;
  }
}

// Finds the first entry with the code. Codes 1 and 90 occur several times in a record (head
// marker, version entry, columns), so the readers start from codes 2, 91, 94 and 95 instead.
const OdResBuf* firstOf(const OdResBuf* chain, int code)
{
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
    if (rb->restype() == code)
      return rb;
  return nullptr;
}
} // namespace

QString CVySheetListTableData::dataTypeLabel(int type)
{
  // The position in the array is the data type's number, so the two null entries hold places 5 and
  // 6 and must stay for 7 to remain "Drawing Title".
  const char* labels[] = {"None",
                          "Drawing Sheet Number",
                          "Drawing Sheet Title",
                          "Drawing Sheet Description",
                          "Drawing Sheet Plot",
                          nullptr,
                          nullptr,
                          "Drawing Title",
                          "Drawing Subject",
                          "Drawing Author",
                          "Drawing Keywords",
                          "Drawing Comments",
                          "Drawing Hyperlink Base",
                          "Drawing Create Date",
                          "Drawing Save Date",
                          "Drawing Last Saved By",
                          "Drawing Revision Number",
                          "Drawing Total Editing Time"};
  // The array ends at 17, so kCellCustomProperty (18) yields an empty label here; its label is the
  // property's own name.
  if (type < 0 || type >= int(sizeof(labels) / sizeof(labels[0])) || !labels[type])
    return QString();
  return QCoreApplication::translate("CVyDlgSheetListTable", labels[type]);
}

OdDbDictionaryPtr CVySheetListTableData::getExtensionDictInWriteMode(OdDbObject* object)
{
  if (!object)
    return OdDbDictionaryPtr();
  if (object->extensionDictionary().isNull())
    object->createExtensionDictionary();
  return OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForWrite));
}

// Replaces the whole content of an existing record, or adds a new record under the same key.
// Without a table or a writable extension dictionary nothing is written.
void CVySheetListTableData::attachExtensionDictToTable(OdDbTable* table, const CVyString& title,
                                                       const QList<CVySheetListColumn>& columns,
                                                       bool hideSubheaders,
                                                       const std::function<void(OdResBuf*)>& addTreeRecords)
{
  if (!table)
    return;
  OdDbDictionaryPtr dictionary = getExtensionDictInWriteMode(table);
  if (dictionary.isNull())
    return;
  OdDbXrecordPtr record = OdDbXrecord::cast(dictionary->getAt(kRecordName, OdDb::kForWrite));
  if (record.isNull())
    record = OdDbXrecord::createObject();

  OdResBufPtr head = text(1, QStringLiteral("TOC_XRECORD2"));
  if (addTreeRecords)
    addTreeRecords(head); // 95 and the items, right behind the head
  // The fixed entries and the columns, in front of the tree.
  OdResBufPtr first = int32(90, 101);
  OdResBufPtr last = first;
  // Keeps the end of the chain at hand, so each entry goes behind the previous one and the order
  // of these calls is the order in the record.
  const auto append = [&](const OdResBufPtr& rb) { last = last->setNext(rb); };
  append(text(2, title.toQString()));
  append(int32(91, hideSubheaders ? 1 : 0));
  append(int32(92, 1));
  append(int32(93, 0));
  append(int32(94, columns.size()));
  for (int i = 0; i < columns.size(); ++i) {
    const CVySheetListColumn& column = columns.at(i);
    append(text(1, column.heading));
    // A sheet number column is stored as 1 heading, 90 type, 40 width. A custom property column
    // has one entry more: 1 heading, 90 type, 1 property name, 40 width. readColumns counts on
    // exactly this.
    append(int32(90, column.type));
    if (column.type == kCellCustomProperty)
      append(text(1, column.label));
    // The list may be longer than the table is wide; such a column gets width 0.
    append(real(40, OdUInt32(i) < table->numColumns() ? table->columnWidth(OdUInt32(i)) : 0.0));
  }
  // Goes between the head and the tree items already hanging there, which gives head, fixed
  // entries, columns, tree.
  head->insert(first);
  record->setFromRbChain(head);
  dictionary->setAt(kRecordName, record);
}

OdDbXrecordPtr CVySheetListTableData::findRecord(const OdDbObject* table)
{
  if (!table || table->extensionDictionary().isNull())
    return OdDbXrecordPtr();
  OdDbDictionaryPtr dictionary =
    OdDbDictionary::cast(table->extensionDictionary().openObject(OdDb::kForRead));
  if (dictionary.isNull())
    return OdDbXrecordPtr();
  return OdDbXrecord::cast(dictionary->getAt(kRecordName, OdDb::kForRead));
}

bool CVySheetListTableData::readSelection(const OdDbObject* table, CVySheetListSelection& selection)
{
  OdDbXrecordPtr record = findRecord(table);
  if (record.isNull())
    return false;
  OdResBufPtr chain = record->rbChain();
  return readSelection(chain.get(), selection);
}

bool CVySheetListTableData::readSelection(const OdResBuf* chain, CVySheetListSelection& selection)
{
  if (!chain)
    return false;
  if (const OdResBuf* title = firstOf(chain, 2))
    selection.title = textOf(title);
  // The record stores "hidden" while the selection holds "shown", hence the inversion: 0 reads as
  // true.
  if (const OdResBuf* hidden = firstOf(chain, 91))
    selection.showSubheader = intOf(hidden) == 0;
  const OdResBuf* rb = firstOf(chain, 95);
  const int count = rb ? intOf(rb) : 0;
  // An item is three entries in a row, told apart by code and not by position: 1 identifier, 290
  // ticked, 70 kind. A count larger than the chain ends at the null check.
  for (int item = 0; rb && item < count; ++item) {
    QString identifier;
    bool ticked = false;
    int kind = 0;
    for (int entry = 0; entry < 3; ++entry) {
      rb = rb->next().get();
      if (!rb)
        return true; // the record ends early: what was read stands
      switch (rb->restype()) {
      case 1: {
        const QString stored = textOf(rb);
        // Drops the first and last character, the enclosing brackets of an identifier: "{1a-2b}"
        // becomes "G1A-2B". Anything shorter than two characters leaves the item without an
        // identifier, and it is skipped.
        identifier =
          stored.size() >= 2 ? (QStringLiteral("g") + stored.mid(1, stored.size() - 2)).toUpper() : QString();
        break;
      }
      case 290:
        ticked = boolOf(rb);
        break;
      case 70:
        kind = intOf(rb);
        break;
      default:
        break;
      }
    }
    if (identifier.isEmpty())
      continue;
    // emplace leaves an existing entry alone, so a repeated identifier keeps its first tick.
    selection.checked.emplace(identifier, ticked);
    if (kind == 1 && selection.sheetSetId.isEmpty())
      selection.sheetSetId = identifier;
  }
  return true;
}

int CVySheetListTableData::readColumns(const OdDbObject* table, QList<CVySheetListColumn>& columns)
{
  OdDbXrecordPtr record = findRecord(table);
  if (record.isNull())
    return 0;
  OdResBufPtr chain = record->rbChain();
  return readColumns(chain.get(), columns);
}

// Returns the stored count even when the chain ends early, so fewer columns may have been appended
// than the number returned. Loop over the list, not up to the count.
int CVySheetListTableData::readColumns(const OdResBuf* chain, QList<CVySheetListColumn>& columns)
{
  const OdResBuf* rb = firstOf(chain, 94);
  if (!rb)
    return 0;
  const int count = intOf(rb);
  for (int i = 0; i < count; ++i) {
    CVySheetListColumn column;
    const auto take = [&](const OdResBuf* entry) {
      if (entry->restype() == 1)
        column.heading = textOf(entry);
      else if (entry->restype() == 90)
        column.type = intOf(entry);
    };
    // Heading and type, then the property name of a custom property column; the width that
    // closes each column is passed over by the next column's first step.
    for (int step = 0; step < 2; ++step) {
      // rb may already be null here, when the previous custom property column ended the chain
      // right after its name.
      rb = rb ? rb->next().get() : nullptr;
      if (!rb)
        return count;
      take(rb);
    }
    rb = rb->next().get();
    if (!rb)
      return count;
    if (column.type == kCellCustomProperty) {
      column.label = textOf(rb);
      // Steps from the property name on to the width, so that both kinds of column leave rb on the
      // width and the next column starts alike.
      rb = rb->next().get();
    } else {
      column.label = dataTypeLabel(column.type);
    }
    columns.append(column);
  }
  return count;
}
