// The ties of extraction tables to their settings files: "PE_DXE_TABLE" on each table names its
// file, and one data link per file, in the drawing's "ACAD_DATALINK" dictionary under the file's
// name, lists its tables in "PE_TARGET_OBJ". Every operation works in the drawing the table or
// the link belongs to.
#include <QFileInfo>

#include <algorithm>

#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbTable.h"
#include "OdError.h"
#include "ResBuf.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

const OdString kTableApp(L"PE_DXE_TABLE");
const OdString kLinkApp(L"PE_TARGET_OBJ");
const OdString kTemplatePath(L"TemplatePath");
const OdString kTargetHandle(L"TargetObjHandle");
const OdString kLinkDictionary(L"ACAD_DATALINK");

// Extended data is accepted only under an application name that the drawing's RegApp table holds,
// so setTargetList and attachTableXData call this before setXData. A name already present is left
// as it is, and a null drawing is passed over.
void registerApp(OdDbDatabase* db, const OdString& name)
{
  if (!db)
    return;
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
  if (apps.isNull() || apps->has(name))
    return;
  OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
  record->setName(name);
  apps->add(record);
}

OdResBufPtr stringItem(const OdString& text)
{
  // 1000 is the extended-data group code for a string. Both readers here filter on it, so keys and
  // values must be written with this code to be found again.
  OdResBufPtr item = OdResBuf::newRb(1000);
  item->setString(text);
  return item;
}

// Upper-case hexadecimal text of the handle, the form listedTables parses back with base 16.
QString handleText(const OdDbObjectId& id) { return qs(id.getHandle().ascii()).toUpper(); }

bool sameFile(const OdString& connection, const CVyString& path)
{
  // The two texts are compared whole, ignoring case only. Nothing here resolves relative parts or
  // evens out separators, so a file must be spelled the same way each time to find its link.
  return qs(connection).compare(path.toQString(), Qt::CaseInsensitive) == 0;
}

// The first data link of the dictionary whose connection string names the path.
OdDbObjectId linkOf(OdDbDictionary* links, const CVyString& path)
{
  if (!links)
    return OdDbObjectId();
  for (OdDbDictionaryIteratorPtr it = links->newIterator(); !it->done(); it->next()) {
    // Entries are opened for reading, and an entry of another class casts to null and is passed
    // over.
    OdDbDataLinkPtr link = OdDbDataLink::cast(it->objectId().openObject());
    if (!link.isNull() && sameFile(link->connectionString(), path))
      return it->objectId();
  }
  return OdDbObjectId();
}

// The tables a target list names, in list order: handles that resolve in the link's drawing.
std::vector<OdDbObjectId> listedTables(const OdDbDataLink* link)
{
  std::vector<OdDbObjectId> ids;
  OdDbDatabase* db = link ? link->database() : nullptr;
  if (!db)
    return ids;
  // The list is a flat run of strings, a key followed by its value, so this flag remembers that
  // the last string was the key. The leading application name has another type code and is
  // skipped.
  bool next = false;
  for (OdResBufPtr item = link->xData(kLinkApp); !item.isNull(); item = item->next()) {
    if (item->restype() != 1000)
      continue;
    if (next) {
      next = false;
      bool ok = false;
      // Hexadecimal text back to a number: "1A3" gives 419. Text that does not parse, or a zero
      // handle, drops that pair only and reading goes on with the next key.
      const qulonglong value = qs(item->getString()).toULongLong(&ok, 16);
      if (!ok || value == 0)
        continue;
      // A handle unknown to the drawing gives a null id and is left out, and a repeated one is
      // taken once. Erasure is not tested here, so callers check isErased before they open an id.
      const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(value)));
      if (!id.isNull() && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
    } else if (item->getString() == kTargetHandle) {
      next = true;
    }
  }
  return ids;
}

// Replaces the link's whole list, so callers pass every table that should stay. The link must
// already belong to a drawing, because the application name is registered in link->database().
void setTargetList(OdDbDataLink* link, const std::vector<OdDbObjectId>& tables)
{
  registerApp(link->database(), kLinkApp);
  OdResBufPtr head = OdResBuf::newRb(1001);
  head->setString(kLinkApp);
  OdResBufPtr tail = head;
  // Tables 1A3 and 2B0 give the chain: application name, key, "1A3", key, "2B0". With no tables
  // the name stands alone, which in setXData's convention removes the data of that application.
  for (const OdDbObjectId& id : tables) {
    OdResBufPtr key = stringItem(kTargetHandle);
    OdResBufPtr value = stringItem(od(handleText(id)));
    tail->setNext(key);
    key->setNext(value);
    tail = value;
  }
  link->setXData(head);
}
} // namespace

// Writes the table's side of the tie only and replaces what stood under this application name. The
// data link is made later, by attachDatalink or on the first call of getDatalinkFromTable.
void CDataextractHelper::attachTableXData(OdDbTable* table, const CVyString& templatePath)
{
  if (!table)
    return;
  registerApp(table->database(), kTableApp);
  OdResBufPtr head = OdResBuf::newRb(1001);
  head->setString(kTableApp);
  OdResBufPtr key = stringItem(kTemplatePath);
  OdResBufPtr path = stringItem(od(templatePath.toQString()));
  OdResBufPtr flagKey = stringItem(OdString(L"IsDXETable"));
  // 1071 is the group code of a 32-bit integer, so templatePathOf, which looks at strings only,
  // steps over this value.
  OdResBufPtr flag = OdResBuf::newRb(1071);
  flag->setInt32(1);
  head->setNext(key);
  key->setNext(path);
  path->setNext(flagKey);
  flagKey->setNext(flag);
  table->setXData(head);
}

// Reads back what attachTableXData wrote: the string right after the key is the path. The flag is
// cleared once the path is taken, so the later "IsDXETable" string is not mistaken for it. A null
// table or one without this data gives an empty path.
CVyString CDataextractHelper::templatePathOf(const OdDbObject* table)
{
  QString path;
  if (!table)
    return CVyString();
  bool next = false;
  for (OdResBufPtr item = table->xData(kTableApp); !item.isNull(); item = item->next()) {
    if (item->restype() != 1000)
      continue;
    if (next) {
      path = qs(item->getString());
      next = false;
    } else if (item->getString() == kTemplatePath) {
      next = true;
    }
  }
  return CVyString(path);
}

// More than a lookup: it first makes sure that the link exists and lists this table, so it can
// write to the drawing. The path comes from the table's own extended data, and a table without one
// gives a null id.
OdDbObjectId CDataextractHelper::getDatalinkFromTable(OdDbTable* table)
{
  const CVyString path = templatePathOf(table);
  if (path.isEmpty() || !table->database())
    return OdDbObjectId();
  attachDatalink(table, path);
  OdDbDictionaryPtr links = OdDbDictionary::cast(getDatalinkDict(table->database(), false).openObject());
  return linkOf(links.get(), path);
}

OdDbObjectId CDataextractHelper::getDatalinkDict(OdDbDatabase* db, bool forWrite)
{
  if (!db)
    return OdDbObjectId();
  OdDbDictionaryPtr nod = OdDbDictionary::cast(
    db->getNamedObjectsDictionaryId().openObject(forWrite ? OdDb::kForWrite : OdDb::kForRead));
  if (nod.isNull())
    return OdDbObjectId();
  const OdDbObjectId found = nod->getAt(kLinkDictionary);
  if (!found.isNull() && !OdDbDictionary::cast(found.openObject()).isNull())
    return found;
  // Reading never creates the dictionary. An entry of that name that is no dictionary gives a null
  // id in both modes, so it is not overwritten.
  if (!forWrite || !found.isNull())
    return OdDbObjectId();
  return nod->setAt(kLinkDictionary, OdDbDictionary::createObject());
}

// Keeps one link per file: a link already naming the path gets the table added, otherwise a new
// one is made. The table must already be in a drawing, since its handle is what the list stores.
void CDataextractHelper::attachDatalink(const OdDbTable* table, const CVyString& path)
{
  OdDbDatabase* db = table ? table->database() : nullptr;
  if (!db || path.isEmpty() || table->objectId().isNull())
    return;
  OdDbDictionaryPtr links = OdDbDictionary::cast(getDatalinkDict(db, true).openObject(OdDb::kForWrite));
  if (links.isNull())
    return;
  const OdDbObjectId found = linkOf(links.get(), path);
  if (OdDbDataLinkPtr link = OdDbDataLink::cast(found.openObject(OdDb::kForWrite))) {
    // modifyXData returns at once when the link has no list yet, so the first list has to go
    // through addNewXData.
    if (link->xData(kLinkApp).isNull())
      addNewXData(link, table);
    else
      modifyXData(link, table);
    return;
  }
  OdDbDataLinkPtr link = OdDbDataLink::createObject();
  link->setConnectionString(od(path.toQString()));
  // The entry is named after the bare file name, so files of the same name in different folders
  // collide: the second "parts.dxe" becomes "parts.dxe (1)", the third "parts.dxe (2)". Lookups go
  // by connection string and do not depend on this name.
  QString name = QFileInfo(path.toQString()).fileName();
  // Another link of that name (not of this file) keeps its entry.
  for (int n = 1; links->has(od(name)); ++n)
    name = QStringLiteral("%1 (%2)").arg(QFileInfo(path.toQString()).fileName()).arg(n);
  // The link must enter the dictionary before its list is written: until then it has no drawing,
  // and registerApp would have nowhere to register the name.
  links->setAt(od(name), link);
  addNewXData(link, table);
}

// Starts a list with this one table, dropping any earlier list; modifyXData is the one that keeps
// the other tables.
void CDataextractHelper::addNewXData(OdDbDataLink* link, const OdDbTable* table)
{
  if (!link || !table)
    return;
  setTargetList(link, {table->objectId()});
}

// Rewrites an existing list without the entries that are erased or no longer tables, then adds the
// given table. A null table only prunes.
void CDataextractHelper::modifyXData(OdDbDataLink* link, const OdDbTable* table)
{
  if (!link || link->xData(kLinkApp).isNull())
    return;
  std::vector<OdDbObjectId> kept;
  for (const OdDbObjectId& id : listedTables(link))
    if (!id.isErased() && !OdDbTable::cast(id.openObject()).isNull())
      kept.push_back(id);
  // The newest table first.
  std::vector<OdDbObjectId> list;
  // A table already listed keeps its place. Adding C to A, B gives C, A, B, while adding B again
  // leaves A, B.
  if (table && !table->objectId().isNull() &&
      std::find(kept.begin(), kept.end(), table->objectId()) == kept.end())
    list.push_back(table->objectId());
  list.insert(list.end(), kept.begin(), kept.end());
  setTargetList(link, list);
}

std::vector<OdDbObjectId> CDataextractHelper::targetTables(const OdDbDataLink* link)
{
  return listedTables(link);
}

// Prunes the target list of the path's link; the link and its dictionary entry stay. A table
// leaves the list only if it is already erased when this is called.
void CDataextractHelper::removeDatalink(OdDbDatabase* db, const CVyString& path)
{
  if (path.isEmpty())
    return;
  OdDbDictionaryPtr links = OdDbDictionary::cast(getDatalinkDict(db, false).openObject());
  if (links.isNull())
    return;
  if (OdDbDataLinkPtr link = OdDbDataLink::cast(linkOf(links.get(), path).openObject(OdDb::kForWrite)))
    modifyXData(link, nullptr);
}

int CDataextractHelper::updateDatalink(OdDbDatabase* db, std::vector<CVyString>* failed)
{
  OdDbDictionaryPtr links = OdDbDictionary::cast(getDatalinkDict(db, false).openObject());
  if (links.isNull())
    return kNormal;
  // The links first: an update may write into the dictionary.
  std::vector<OdDbObjectId> ids;
  for (OdDbDictionaryIteratorPtr it = links->newIterator(); !it->done(); it->next())
    ids.push_back(it->objectId());
  // The dictionary is closed before the loop because updateTables reaches attachDatalink, which
  // opens it for writing.
  links.release();
  int result = kNormal;
  for (const OdDbObjectId& id : ids) {
    OdDbDataLinkPtr link = OdDbDataLink::cast(id.openObject());
    // Only the links of extraction settings files are ours.
    if (link.isNull() || link->xData(kLinkApp).isNull())
      continue;
    QString path = qs(link->connectionString());
    // A file no longer at its stored place is looked for by bare name in the active documents
    // directory. Only the path used for this run changes; the link's connection string stays as it
    // was.
    if (!QFileInfo::exists(path)) {
      const QString moved =
        CVyUtils::activeDocumentsDirectory() + QLatin1Char('/') + QFileInfo(path).fileName();
      if (QFileInfo::exists(moved))
        path = moved;
    }
    const std::vector<OdDbObjectId> tables = listedTables(link);
    // Closed for the same reason as the dictionary: attachDatalink opens this very link for
    // writing while its tables are updated.
    link.release();
    const int one = updateTables(db, tables, CVyString(path));
    if (one != kNormal) {
      result = one;
      if (failed)
        failed->push_back(CVyString(path));
    }
  }
  return result;
}

int CDataextractHelper::updateTables(OdDbDatabase* db, const std::vector<OdDbObjectId>& tables,
                                     const CVyString& path)
{
  // A settings file that is gone would give an extraction of the defaults, wiping the tables.
  if (!QFileInfo(path.toQString()).isFile())
    return kError;
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;
  const CVySettingsReadStatus status =
    loadSetting(path, &source, &objects, &properties, &refined, &output, &style);
  if (!status.ok)
    return kError;
  fillDatabase(&source, false, nullptr);
  const QString leftOut = unreadDrawingsReport();
  if (!leftOut.isEmpty())
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(leftOut), nullptr, false);
  std::vector<CVyString> headers;
  addColumns(properties.properties, refined.countColumn, refined.nameColumn, headers);
  if (headers.empty())
    return kError;
  std::vector<std::vector<CVyString>> rows;
  addRows(headers, source.collectedObjects, objects.objects, properties.properties,
          refined.combineIdenticalRows, rows, db);
  if (tables.empty())
    return kError;
  // Stays kError if no id of the list can be opened as a table.
  int result = kError;
  for (const OdDbObjectId& id : tables) {
    if (id.isErased())
      continue;
    OdDbTablePtr table = OdDbTable::cast(id.openObject(OdDb::kForWrite));
    if (table.isNull())
      continue;
    // Each table gets fresh copies, so whatever is done to the rows or headers of one does not
    // reach the next.
    std::vector<std::vector<CVyString>> ownRows = rows;
    std::vector<CVyString> ownHeaders = headers;
    result = createTableInternally(table, ownRows, ownHeaders, refined, style, db);
    // Linking follows the filling, because linkTableCells walks the rows and columns the table has
    // now.
    linkTableCells(table, getDatalinkFromTable(table));
    table->recomputeTableBlock(true);
  }
  return result;
}

// Links the table row by row rather than in one range, so that title rows can be left out. The
// style of a row's first cell decides whether it is a title.
void CDataextractHelper::linkTableCells(OdDbTable* table, const OdDbObjectId& link)
{
  if (!table || link.isNull())
    return;
  const OdUInt32 columns = table->numColumns();
  for (OdUInt32 r = 0; r < table->numRows(); ++r) {
    if (table->cellStyle(r, 0) == OdString(L"_TITLE"))
      continue;
    // A cell edited by hand stays marked, so a later update asks about it again.
    std::vector<bool> edited(columns);
    for (OdUInt32 c = 0; c < columns; ++c)
      edited[c] = table->cellState(r, c) & OdDb::kCellStateContentModifiedAfterUpdate;
    // An error ends the linking quietly: rows done before it keep their links, and later rows are
    // not touched.
    try {
      table->setDataLink(
        OdCellRange(static_cast<OdInt32>(r), 0, static_cast<OdInt32>(r), static_cast<OdInt32>(columns) - 1),
        link, true);
    } catch (const OdError&) {
      return;
    }
    // The mark is added to the state the cell has after linking, so the other state bits set by
    // setDataLink survive.
    for (OdUInt32 c = 0; c < columns; ++c)
      if (edited[c])
        table->setCellState(r, c, table->cellState(r, c) | OdDb::kCellStateContentModifiedAfterUpdate);
  }
}
