// Table utilities and the table functions of the API object: symbol tables and the group, layout
// and application-data dictionaries by name, their cursors, record lists and registered
// application names.
#include <QString>
#include <cmath>
#include <cwchar>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDimStyleTableRecord.h"
#include "DbGroup.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLinetypeTableRecord.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTableRecord.h"
#include "DbViewTableRecord.h"
#include "DbViewportTableRecord.h"
#include "DbXrecord.h"
#include "DbAuditInfo.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "devapi/cqpxtableutils.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvybagfilerimpl.h"

// Orders names without regard to letter case. "Layer" and "LAYER" count as one key, since neither
// sorts before the other.
bool CQPXTableUtils::NoCase::operator()(const CVyString& a, const CVyString& b) const
{
  return QString::fromStdWString(a.str()).compare(QString::fromStdWString(b.str()), Qt::CaseInsensitive) < 0;
}

// Maps the table names to the ids of the given drawing. The table functions call it before they
// look a name up, because the ids belong to one drawing and the document may have read another
// since. A null drawing changes nothing.
void CQPXTableUtils::SetDatabase(CVyDatabase* database)
{
  if (!database)
    return;
  OdDbDatabase* db = database;
  // CCS and UCS are two names for the same table. The argument true makes the group and layout
  // dictionaries if the drawing lacks them.
  const struct
  {
    const wchar_t* name;
    OdDbObjectId id;
  } tables[] = {
    {L"BLOCK", db->getBlockTableId()},       {L"LAYER", db->getLayerTableId()},
    {L"LTYPE", db->getLinetypeTableId()},    {L"STYLE", db->getTextStyleTableId()},
    {L"CCS", db->getUCSTableId()},           {L"UCS", db->getUCSTableId()},
    {L"VIEW", db->getViewTableId()},         {L"VPORT", db->getViewportTableId()},
    {L"APPID", db->getRegAppTableId()},      {L"DIMSTYLE", db->getDimStyleTableId()},
    {L"GROUP", db->getGroupDictionaryId(true)}, {L"LAYOUT", db->getLayoutDictionaryId(true)},
  };
  for (const auto& t : tables)
    m_tables[CVyString(t.name)] = t.id;
  // The application-data dictionary is made on first write only: a drawing that is only read
  // stays unchanged.
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  const OdDbObjectId appData = named ? named->getAt(L"APPDATA") : OdDbObjectId();
  if (!appData.isNull())
    m_tables[CVyString(L"APPDATA")] = appData;
}

// The cursors refer to containers by id just as the table map does, so the three maps are emptied
// together.
void CQPXTableUtils::Clear()
{
  m_tables.clear();
  m_symbolCursors.clear();
  m_dictionaryCursors.clear();
}

// The id is nulled first, so a caller that ignores the code still holds no stale id. Without a
// drawing the lookup fails even if names are still registered.
int CQPXTableUtils::GetTableByName(const CVyString& name, OdDbObjectId& id) const
{
  id = OdDbObjectId();
  if (!m_api || !m_api->GetVyDatabase())
    return QPX_ERROR;
  auto it = m_tables.find(name);
  if (it == m_tables.end())
    return QPX_ERROR;
  id = it->second;
  return QPX_OK;
}

int CQPXTableUtils::GetNamedDictionaryId(OdDbObjectId& id) const
{
  id = OdDbObjectId();
  CVyDatabase* db = m_api ? m_api->GetVyDatabase() : nullptr;
  if (!db)
    return QPX_ERROR;
  id = db->getNamedObjectsDictionaryId();
  return QPX_OK;
}

// Gives CreateRecord the class to instantiate for a table. The comparison is exact, so the name
// must arrive in upper case. Entries of APPDATA are plain Xrecords.
int CQPXTableUtils::GetRecordClassByTableName(const CVyString& name, OdRxClass*& cls)
{
  const std::wstring& n = name.str();
  cls = n == L"BLOCK"      ? OdDbBlockTableRecord::desc()
        : n == L"LAYER"    ? OdDbLayerTableRecord::desc()
        : n == L"LTYPE"    ? OdDbLinetypeTableRecord::desc()
        : n == L"STYLE"    ? OdDbTextStyleTableRecord::desc()
        : n == L"CCS"      ? OdDbUCSTableRecord::desc()
        : n == L"UCS"      ? OdDbUCSTableRecord::desc()
        : n == L"VIEW"     ? OdDbViewTableRecord::desc()
        : n == L"VPORT"    ? OdDbViewportTableRecord::desc()
        : n == L"APPID"    ? OdDbRegAppTableRecord::desc()
        : n == L"DIMSTYLE" ? OdDbDimStyleTableRecord::desc()
        : n == L"GROUP"    ? OdDbGroup::desc()
        : n == L"LAYOUT"   ? OdDbLayout::desc()
        : n == L"APPDATA"  ? OdDbXrecord::desc()
                           : nullptr;
  return cls ? QPX_OK : QPX_ERROR;
}

// Keeps a single cursor per container: the earlier one is dropped, and FindNextRecord goes on from
// the record the new one stands on.
void CQPXTableUtils::ReplaceRecord(const OdDbObjectId& container, const CQpxIterator& cursor,
                                   std::map<OdDbObjectId, CQpxIterator>& cursors)
{
  cursors.erase(container);
  cursors[container] = cursor;
}

// Finds a record by name in either kind of container, a symbol table or a dictionary; any other
// object answers QPX_ERROR. The id is null whenever the record was not found.
int CQPXTableUtils::FindRecord(const OdDbObjectId& container, const CVyString& name, OdDbObjectId& id, bool setNext)
{
  id = OdDbObjectId();
  OdDbObjectPtr object = container.openObject();
  if (!object)
    return QPX_ERROR;
  bool dictionary = false;
  if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object)) {
    id = table->getAt(OdString(name.str().c_str()));
  } else if (OdDbDictionaryPtr dict = OdDbDictionary::cast(object)) {
    id = dict->getAt(OdString(name.str().c_str()));
    dictionary = true;
  } else {
    return QPX_ERROR;
  }
  // Moves the container's cursor to the record found, so that the next step yields its successor.
  // If the name was not found the cursor stands on nothing, and stepping gives null until it is
  // rewound.
  if (setNext) {
    CQpxIterator cursor;
    cursor.container = container;
    cursor.current = id;
    cursor.dictionary = dictionary;
    ReplaceRecord(container, cursor, dictionary ? m_dictionaryCursors : m_symbolCursors);
  }
  return id.isNull() ? QPX_ERROR : QPX_OK;
}

// Makes an empty record of the class that belongs to the table and files it under the name.
// Neither a duplicate nor an invalid name is tested here; qpx_tblmakeW does both before it calls.
int CQPXTableUtils::CreateRecord(const OdDbObjectId& container, const CVyString& tableName, const CVyString& name,
                                 OdDbObjectId& id)
{
  id = OdDbObjectId();
  try {
    OdDbObjectPtr object = container.openObject(OdDb::kForWrite);
    if (!object)
      return QPX_ERROR;
    OdRxClass* cls = nullptr;
    if (GetRecordClassByTableName(tableName, cls) != QPX_OK)
      return QPX_ERROR;
    OdDbObjectPtr record = OdDbObject::cast(cls->create());
    if (!record)
      return QPX_ERROR;
    const OdString key(name.str().c_str());
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object)) {
      OdDbSymbolTableRecordPtr symbol = OdDbSymbolTableRecord::cast(record);
      if (!symbol)
        return QPX_ERROR;
      // The name goes in before the record is added, because a symbol table files a record by the
      // name it carries.
      symbol->setName(key);
      id = table->add(symbol);
    } else if (OdDbDictionaryPtr dict = OdDbDictionary::cast(object)) {
      // A dictionary holds the key itself, so the object is given no name of its own.
      id = dict->setAt(key, record);
    } else {
      return QPX_ERROR;
    }
    return id.isNull() ? QPX_ERROR : QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

// Returns the application-data dictionary and makes it if the drawing has none. The id is also
// registered in m_tables, so that GetTableByName finds it from then on. Null means there is no
// drawing or it could not be written.
OdDbObjectId CQPXTableUtils::MakeAppDataDictionary()
{
  CVyDatabase* db = m_api ? m_api->GetVyDatabase() : nullptr;
  if (!db)
    return OdDbObjectId();
  try {
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    if (!named)
      return OdDbObjectId();
    OdDbObjectId id = named->getAt(L"APPDATA");
    if (id.isNull())
      id = named->setAt(L"APPDATA", OdDbDictionary::createObject());
    if (!id.isNull())
      m_tables[CVyString(L"APPDATA")] = id;
    return id;
  } catch (const OdError&) {
    return OdDbObjectId();
  }
}

// Puts the cursor on the first record. An empty container, or an object of the wrong kind, leaves
// it on nothing, which readers take as the end.
void CQpxIterator::rewind()
{
  current = OdDbObjectId();
  OdDbObjectPtr object = container.openObject();
  if (dictionary) {
    if (OdDbDictionaryPtr dict = OdDbDictionary::cast(object)) {
      OdDbDictionaryIteratorPtr it = dict->newIterator();
      if (!it->done())
        current = it->objectId();
    }
  } else if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object)) {
    // The two arguments ask for a start at the beginning and for erased records to be skipped.
    OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
    if (!it->done())
      current = it->getRecordId();
  }
}

// Keeps no open iterator between calls, but finds the place again by walking from the start to the
// current id. The container may therefore change between two calls. With records A, B, C and the
// cursor on B, the walk stops at B and one step gives C; the call after that gives null.
void CQpxIterator::next()
{
  const OdDbObjectId from = current;
  current = OdDbObjectId();
  // A cursor that has reached the end stays there until rewind is called.
  if (from.isNull())
    return;
  OdDbObjectPtr object = container.openObject();
  if (dictionary) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(object);
    if (!dict)
      return;
    OdDbDictionaryIteratorPtr it = dict->newIterator();
    while (!it->done() && it->objectId() != from)
      it->next();
    // The entry has left the dictionary since the last call, so there is no place to go on from
    // and the walk ends.
    if (it->done())
      return;
    it->next();
    if (!it->done())
      current = it->objectId();
    return;
  }
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
  if (!table)
    return;
  // Erased records are stepped over, but a cursor standing on one has lost its place.
  OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
  while (!it->done() && it->getRecordId() != from)
    it->step(true, true);
  if (it->done())
    return;
  it->step(true, true);
  if (!it->done())
    current = it->getRecordId();
}

// Advances or rewinds the container's cursor. On the first call for a container there is none yet,
// so one is made that stands on the first record, whatever rewind says; advancing it at once would
// lose that record.
OdDbObjectId CQPXTableUtils::FindNextRecord(const OdDbObjectId& container, bool rewind,
                                            std::map<OdDbObjectId, CQpxIterator>& cursors, bool dictionary)
{
  auto it = cursors.find(container);
  if (it != cursors.end()) {
    if (rewind)
      it->second.rewind();
    else
      it->second.next();
    return it->second.current;
  }
  CQpxIterator cursor;
  cursor.container = container;
  cursor.dictionary = dictionary;
  cursor.rewind();
  cursors[container] = cursor;
  return cursor.current;
}

// Steps through a symbol table and, for the block table, passes over the layout blocks. Any rewind
// above zero starts from the first record; zero and negative values go on.
OdDbObjectId CQPXTableUtils::FindNextSymbolRecord(const OdDbObjectId& table, int rewind)
{
  CVyDatabase* db = m_api ? m_api->GetVyDatabase() : nullptr;
  OdDbObjectId id = FindNextRecord(table, rewind > 0, m_symbolCursors, false);
  if (!db || table != db->getBlockTableId())
    return id;
  // Model space and the paper space blocks are never handed out.
  for (;;) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
    // The null id comes back unchanged as the end of the table, which is also what ends this loop.
    if (id.isNull() || !block || !block->isLayout())
      return id;
    // The step must not rewind, or the same layout block would come up again without end.
    id = FindNextRecord(table, false, m_symbolCursors, false);
  }
}

OdDbObjectId CQPXTableUtils::FindNextDictionaryRecord(const OdDbObjectId& dictionary, int rewind)
{
  return FindNextRecord(dictionary, rewind > 0, m_dictionaryCursors, true);
}

// Files an existing object under a new key. A key already in use is refused, because setAt would
// put the new object in place of the old one; an empty key is refused as well.
int CQPXTableUtils::AddDictionaryRecord(const OdDbObjectId& dictionary, const CVyString& name,
                                        const OdDbObjectId& objectId)
{
  try {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionary.openObject(OdDb::kForWrite));
    const OdString key(name.str().c_str());
    if (!dict || key.isEmpty() || dict->has(key))
      return QPX_ERROR;
    OdDbObjectPtr object = objectId.openObject(OdDb::kForWrite);
    if (!object)
      return QPX_ERROR;
    dict->setAt(key, object);
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CQPXTableUtils::DeleteDictionaryRecord(const OdDbObjectId& dictionary, const CVyString& name, OdDbObjectId& removed)
{
  removed = OdDbObjectId();
  try {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionary.openObject(OdDb::kForWrite));
    if (!dict)
      return QPX_ERROR;
    // The id is read before the entry goes, since afterwards the name no longer leads to it.
    // Callers need it to name the object that was removed.
    removed = dict->getAt(OdString(name.str().c_str()));
    if (removed.isNull())
      return QPX_ERROR;
    dict->remove(OdString(name.str().c_str()));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

// Changes the key of an entry. Neither the old nor the new name is tested here; qpx_tblrenW and
// qpx_dictionary_renameW check both before they call.
int CQPXTableUtils::RenameRecord(const OdDbObjectId& dictionary, const CVyString& oldName, const CVyString& newName)
{
  try {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionary.openObject(OdDb::kForWrite));
    if (!dict)
      return QPX_ERROR;
    dict->setName(OdString(oldName.str().c_str()), OdString(newName.str().c_str()));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

// ---------------------------------------------------------------------------------------------
namespace
{
// A record list built node by node; the first failure to allocate fails the whole list.
class RecordList
{
public:
  explicit RecordList(CVyAPIImpl& api) : m_api(api) {}
  // Frees whatever take() has not handed over, so an early return from a half-built list leaks
  // nothing.
  ~RecordList() { m_api.qpx_relrbW(m_head); }
  // Hands the list to the caller, who then has to release it. Clearing m_head keeps the destructor
  // from freeing it as well. After a failed allocation the answer is null, and the nodes built so
  // far go with the destructor.
  qpx_resbufW* take()
  {
    if (!m_ok)
      return nullptr;
    qpx_resbufW* head = m_head;
    m_head = nullptr;
    return head;
  }
  void text(int code, const OdString& value) { add(QPX_T_STRING, code, value.c_str()); }
  // Group values of this kind are 16 bits wide, so the number is narrowed first; add() then reads
  // it through a pointer to exactly that type.
  void integer(int code, int value)
  {
    const auto v = static_cast<std::int16_t>(value);
    add(QPX_T_SHORT, code, &v);
  }
  void real(int code, double value) { add(QPX_T_REAL, code, &value); }
  void point(int code, double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    add(QPX_T_POINT3D, code, p);
  }
  void point(int code, const OdGePoint3d& p) { point(code, p.x, p.y, p.z); }
  void vector(int code, const OdGeVector3d& v) { point(code, v.x, v.y, v.z); }
  void name(int code, const OdDbObjectId& id)
  {
    // An id that has no entity name leaves the pair at zero, and the node is still added.
    qpx_name n = {0, 0};
    CVyAPI::GetEntityName(id, n);
    add(QPX_T_ENTITY_NAME, code, n);
  }

private:
  // Appends one node. The value pointer must match the kind: text, a 16-bit integer, a double,
  // three doubles or an entity name. After one failure further calls do nothing, so callers can
  // add a whole list without testing each step.
  void add(int kind, int code, const void* value)
  {
    if (!m_ok)
      return;
    qpx_resbufW* node = nullptr;
    if (m_api.qpxi_resbuf_addW(node, kind, value) != 0) {
      m_api.qpx_relrbW(node);
      m_ok = false;
      return;
    }
    // The node is made with its kind, which governs how the value is stored, and only then gets
    // the group code that the reader of the list sees.
    node->type = static_cast<std::int16_t>(code);
    (m_tail ? m_tail->next : m_head) = node;
    m_tail = node;
  }

  CVyAPIImpl& m_api;
  qpx_resbufW* m_head = nullptr;
  // The last node, kept so that appending needs no walk along the list.
  qpx_resbufW* m_tail = nullptr;
  // Goes false with the first failed allocation and stays so; take() then yields null.
  bool m_ok = true;
};

// Meant to be combined into the group 70 value: 0 for a record of the drawing itself, 16 + 32 = 48
// for a dependent one.
int dependentFlags(const OdDbSymbolTableRecord& record)
{
  // A dependent record stands in the drawing only while its reference is resolved.
  return record.isDependent() ? 16 | 32 : 0;
}

// A dimension style's list; false when its text style has no entity name.
bool dimStyleList(RecordList& list, const OdDbDimStyleTableRecordPtr& style)
{
  // Tested before the first node is added, because group 340 further down has to name the text
  // style.
  qpx_name textStyle = {0, 0};
  if (CVyAPI::GetEntityName(style->dimtxsty(), textStyle) != QPX_OK)
    return false;
  list.text(0, L"DIMSTYLE");
  list.text(2, style->getName());
  list.integer(70, dependentFlags(*style));
  list.text(3, style->dimpost());
  list.text(4, style->dimapost());
  // The arrow heads are held as block ids, while the list carries their names.
  list.text(5, OdDmUtil::arrowName(style->dimblk()));
  list.text(6, OdDmUtil::arrowName(style->dimblk1()));
  list.text(7, OdDmUtil::arrowName(style->dimblk2()));
  list.real(40, style->dimscale());
  list.real(41, style->dimasz());
  list.real(42, style->dimexo());
  list.real(43, style->dimdli());
  list.real(44, style->dimexe());
  list.real(45, style->dimrnd());
  list.real(46, style->dimdle());
  list.real(47, style->dimtp());
  list.real(48, style->dimtm());
  list.real(140, style->dimtxt());
  list.real(141, style->dimcen());
  list.real(142, style->dimtsz());
  list.real(143, style->dimaltf());
  list.real(144, style->dimlfac());
  list.real(145, style->dimtvp());
  list.real(146, style->dimtfac());
  list.real(147, style->dimgap());
  list.integer(71, style->dimtol());
  list.integer(72, style->dimlim());
  list.integer(73, style->dimtih());
  list.integer(74, style->dimtoh());
  list.integer(75, style->dimse1());
  list.integer(76, style->dimse2());
  list.integer(77, style->dimtad());
  list.integer(78, style->dimzin());
  list.integer(170, style->dimalt());
  list.integer(171, style->dimaltd());
  list.integer(172, style->dimtofl());
  list.integer(173, style->dimsah());
  list.integer(174, style->dimtix());
  list.integer(175, style->dimsoxd());
  list.integer(176, style->dimclrd().colorIndex());
  list.integer(177, style->dimclre().colorIndex());
  list.integer(178, style->dimclrt().colorIndex());
  list.integer(270, style->dimlunit());
  list.integer(271, style->dimdec());
  list.integer(272, style->dimtdec());
  list.integer(273, style->dimaltu());
  list.integer(274, style->dimalttd());
  list.name(340, style->dimtxsty());
  list.integer(275, style->dimaunit());
  list.integer(280, style->dimjust());
  list.integer(281, style->dimsd1());
  list.integer(282, style->dimsd2());
  list.integer(283, style->dimtolj());
  list.integer(284, style->dimtzin());
  list.integer(285, style->dimaltz());
  list.integer(286, style->dimalttz());
  // One value made from two settings, the fit choice and the text movement rule.
  list.integer(287, OdDmUtil::dimfit(style->dimatfit(), style->dimtmove()));
  list.integer(288, style->dimupt());
  return true;
}

// Brings a table name to upper case for the exact comparisons that follow; null counts as empty.
CVyString upperName(const wchar_t* text)
{
  return CVyString(QString::fromWCharArray(text ? text : L"").toUpper().toStdWString().c_str());
}
} // namespace

// Turns one record into a list of group codes that the caller releases. The branch is chosen
// mainly by which table the container is, then by the record's class. Most lists start with the
// type name under 0 and the record's name under 2. Null means that there is no drawing, that the
// record could not be opened or that the list could not be built.
qpx_resbufW* CVyAPIImpl::ReturnTableMember(const OdDbObjectId& container, const OdDbObjectId& recordId)
{
  CVyDatabase* db = GetVyDatabase();
  OdDbObjectPtr object = recordId.openObject();
  if (!db || !object)
    return nullptr;
  RecordList list(*this);
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
  if (container == db->getBlockTableId() && record) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
    list.text(0, L"BLOCK");
    list.text(2, block->getName());
    // The flags add up: an anonymous block that holds attribute definitions reads 1 + 2 = 3, and
    // an external reference adds 4.
    list.integer(70, (block->isAnonymous() ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0) |
                       (block->isFromExternalReference() ? 4 : 0) | dependentFlags(*block));
    if (!block->comments().isEmpty())
      list.text(4, block->comments());
    list.point(10, block->origin());
    if (block->isFromExternalReference())
      list.text(1, block->pathName());
    // The drawing keeps no end marker object: an empty block names no first entity.
    OdDbObjectIteratorPtr it = block->newIterator(true, false);
    // Group -2 names the block's first entity.
    if (!it->done())
      list.name(-2, it->objectId());
  } else if (container == db->getLayerTableId() && record) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
    list.text(0, L"LAYER");
    list.text(2, layer->getName());
    list.integer(70, (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0) | dependentFlags(*layer));
    const int color = layer->color().colorIndex();
    // A layer that is off shows its colour as a negative number: colour 7 reads -7. The absolute
    // value is taken first, so an index that is already negative does not turn positive.
    list.integer(62, layer->isOff() ? -std::abs(color) : color);
    OdDbSymbolTableRecordPtr linetype = OdDbSymbolTableRecord::cast(layer->linetypeObjectId().openObject());
    // The list needs a linetype name even if the layer's linetype cannot be opened, so Continuous
    // stands in.
    list.text(6, linetype ? linetype->getName() : OdString(L"Continuous"));
  } else if (container == db->getLinetypeTableId() && record) {
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(object);
    list.text(0, L"LTYPE");
    list.text(2, linetype->getName());
    list.integer(70, dependentFlags(*linetype));
    list.text(3, linetype->comments());
    list.integer(72, 65);
    list.integer(73, linetype->numDashes());
    list.real(40, linetype->patternLength());
    // One group 49 for each dash, as many as group 73 has announced.
    for (int i = 0; i < linetype->numDashes(); ++i)
      list.real(49, linetype->dashLengthAt(i));
  } else if (container == db->getTextStyleTableId() && record) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object);
    list.text(0, L"STYLE");
    list.text(2, style->getName());
    list.integer(70, (style->isShapeFile() ? 1 : 0) | (style->isVertical() ? 4 : 0) | dependentFlags(*style));
    list.real(40, style->textSize());
    list.real(41, style->xScale());
    list.real(50, style->obliquingAngle());
    // The mask keeps the bits worth 2 and 4 and drops the rest, so flag bits of 7 read as 6.
    list.integer(71, style->flagBits() & 6);
    list.real(42, style->priorSize());
    list.text(3, style->fileName());
    list.text(4, style->bigFontFileName());
  } else if (container == db->getUCSTableId() && record) {
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object);
    // A record asked for through CCS comes here too, and its list also says UCS.
    list.text(0, L"UCS");
    list.text(2, ucs->getName());
    list.point(10, ucs->origin());
    list.vector(11, ucs->xAxis());
    list.vector(12, ucs->yAxis());
    list.integer(79, 0);
    list.real(146, 0.0);
  } else if (container == db->getRegAppTableId() && record) {
    list.text(0, L"APPID");
    list.text(2, record->getName());
    list.integer(70, dependentFlags(*record));
  } else if (container == db->getViewTableId() && OdDbViewTableRecord::cast(object)) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(object);
    const bool ucs = view->isUcsAssociatedToView();
    list.text(0, L"VIEW");
    list.text(2, view->getName());
    list.integer(70, (view->isPaperspaceView() ? 1 : 0) | dependentFlags(*view));
    list.real(40, view->height());
    // The centre is two-dimensional, while the list's points have three coordinates, so z is set
    // to 0.
    list.point(10, view->centerPoint().x, view->centerPoint().y, 0.0);
    list.real(41, view->width());
    list.vector(11, view->viewDirection());
    list.point(12, view->target());
    list.real(42, view->lensLength());
    list.real(43, view->frontClipDistance());
    list.real(44, view->backClipDistance());
    list.real(50, view->viewTwist());
    list.integer(71, 0);
    list.integer(72, ucs ? 1 : 0);
    list.point(110, view->ucsOrigin());
    list.vector(111, view->ucsXAxis());
    list.vector(112, view->ucsYAxis());
    // The name is given only if the view has a UCS of its own and that UCS is a named one;
    // otherwise groups 110 to 112 alone describe it.
    if (ucs && !view->ucsName().isNull())
      list.name(340, view->ucsName());
    list.integer(79, 0);
    list.real(146, 0.0);
  } else if (container == db->getViewportTableId() && OdDbViewportTableRecord::cast(object)) {
    OdDbViewportTableRecordPtr vport = OdDbViewportTableRecord::cast(object);
    // Writes a two-dimensional value as a point with a z of 0.
    auto flat = [&](int code, double x, double y) { list.point(code, x, y, 0.0); };
    list.text(0, L"VPORT");
    list.text(2, vport->getName());
    list.integer(70, dependentFlags(*vport));
    flat(10, vport->lowerLeftCorner().x, vport->lowerLeftCorner().y);
    flat(11, vport->upperRightCorner().x, vport->upperRightCorner().y);
    flat(12, vport->centerPoint().x, vport->centerPoint().y);
    flat(13, vport->snapBase().x, vport->snapBase().y);
    flat(14, vport->snapIncrements().x, vport->snapIncrements().y);
    flat(15, vport->gridIncrements().x, vport->gridIncrements().y);
    list.vector(16, vport->viewDirection());
    list.point(17, vport->target());
    list.real(40, vport->height());
    list.real(41, vport->width());
    list.real(42, vport->lensLength());
    list.real(43, vport->frontClipDistance());
    list.real(44, vport->backClipDistance());
    list.real(50, vport->snapAngle());
    list.real(51, vport->viewTwist());
    list.integer(71, vport->ucsFollowMode() ? 1 : 0);
    list.integer(72, vport->circleSides());
    list.integer(73, vport->fastZoomsEnabled() ? 1 : 0);
    list.integer(74, vport->iconEnabled() ? 1 : 0);
    list.integer(75, vport->isSnapEnabled() ? 1 : 0);
    list.integer(76, vport->isGridEnabled() ? 1 : 0);
    list.integer(77, vport->isometricSnapEnabled() ? 1 : 0);
    list.integer(78, vport->snapPair());
    list.integer(65, vport->isUcsSavedWithViewport() ? 1 : 0);
    // A viewport's axes are those of its named UCS; without one, the world's.
    OdDbUCSTableRecordPtr named = OdDbUCSTableRecord::cast(vport->ucsName().openObject());
    list.point(110, named ? named->origin() : OdGePoint3d());
    list.vector(111, named ? named->xAxis() : OdGeVector3d(1, 0, 0));
    list.vector(112, named ? named->yAxis() : OdGeVector3d(0, 1, 0));
    list.integer(79, vport->orthographicUcs() != 0 ? 1 : 0);
    list.real(146, vport->elevation());
  } else if (container == db->getDimStyleTableId() && OdDbDimStyleTableRecord::cast(object)) {
    if (!dimStyleList(list, OdDbDimStyleTableRecord::cast(object)))
      return nullptr;
  } else if (record) {
    list.text(0, L"DIMSTYLE");
    list.text(2, record->getName());
    list.integer(70, dependentFlags(*record));
  } else if (OdDbGroupPtr group = OdDbGroup::cast(object)) {
    // A group does not hold its own name: it is the key under which the dictionary keeps the
    // group, so the container is opened to read it.
    OdDbDictionaryPtr dict = OdDbDictionary::cast(container.openObject());
    list.text(0, L"GROUP");
    list.text(2, dict ? dict->nameAt(recordId) : OdString());
    list.integer(70, group->isAnonymous() ? 1 : 0);
    list.text(3, group->description());
    list.integer(71, group->isSelectable() ? 1 : 0);
    list.text(300, group->description());
    OdDbObjectIdArray ids;
    group->allEntityIds(ids);
    // One group 340 for each member, in the order in which allEntityIds delivers them.
    for (const OdDbObjectId& id : ids)
      list.name(340, id);
  } else {
    // Layouts and application data: the record's whole entity list.
    qpx_name name = {0, 0};
    GetEntityName(recordId, name);
    // The list comes ready made from qpx_entgetW. The RecordList of this call is still empty at
    // this point and is not used.
    return qpx_entgetW(name, false);
  }
  return list.take();
}

// Walks a table one record per call. The cursor lives in m_tableUtils, so the place is kept
// between calls and for each table apart. The first call gives the first record, null marks the
// end, and a rewind above zero starts over.
qpx_resbufW* CVyAPIImpl::qpx_tblnextW(const wchar_t* table, int rewind)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return nullptr;
  OdDbObjectId tableId;
  // The drawing read into the document after binding has tables of its own.
  m_tableUtils.SetDatabase(db);
  if (m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId) != QPX_OK)
    return nullptr;
  OdDbObjectPtr container = tableId.openObject();
  OdDbObjectId record;
  // Symbol tables and dictionaries keep their cursors in separate maps, so the kind of the
  // container decides which search runs. A container that is neither leaves the record null.
  if (OdDbSymbolTable::cast(container))
    record = m_tableUtils.FindNextSymbolRecord(tableId, rewind);
  else if (OdDbDictionary::cast(container))
    record = m_tableUtils.FindNextDictionaryRecord(tableId, rewind);
  return record.isNull() ? nullptr : ReturnTableMember(tableId, record);
}

qpx_resbufA* CVyAPIImpl::qpx_tblnextA(const char* table, int rewind)
{
  qpx_resbufW* wide = qpx_tblnextW(VyWideFromNarrow(table).c_str(), rewind);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  // The wide list is done with once it is converted; the caller gets the narrow one and releases
  // it.
  qpx_relrbW(wide);
  return narrow;
}

// Gives the entity name of a record found by table and name. It searches without moving the
// table's cursor, so it can be called in the middle of a qpx_tblnextW walk. Unlike qpx_tblsearchW
// it also finds the layout blocks.
int CVyAPIImpl::qpx_tblobjnameW(const wchar_t* table, const wchar_t* name, qpx_name entity)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !entity)
    return QPX_ERROR;
  OdDbObjectId tableId, record;
  m_tableUtils.SetDatabase(GetVyDatabase());
  if (m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId) != QPX_OK)
    return QPX_ERROR;
  if (m_tableUtils.FindRecord(tableId, CVyString(name ? name : L""), record, false) != QPX_OK)
    return QPX_ERROR;
  return GetEntityName(record, entity);
}

int CVyAPIImpl::qpx_tblobjnameA(const char* table, const char* name, qpx_name entity)
{
  // The converted strings are temporaries that live until the whole call has ended, so their
  // pointers stay valid inside it.
  return qpx_tblobjnameW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(name).c_str(), entity);
}

// Finds a record by name and returns its list. With setNext other than zero the table's cursor
// moves to that record, so the next qpx_tblnextW call gives the one after it.
qpx_resbufW* CVyAPIImpl::qpx_tblsearchW(const wchar_t* table, const wchar_t* name, int setNext)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return nullptr;
  // The name itself is thrown away. The call serves to bring the table map up to date and to make
  // sure that table and record exist before the cursor may be moved.
  qpx_name scratch = {0, 0};
  if (qpx_tblobjnameW(table, name, scratch) != QPX_OK)
    return nullptr;
  OdDbObjectId tableId, record;
  // The code needs no test here, since qpx_tblobjnameW has just found the same table.
  m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId);
  if (m_tableUtils.FindRecord(tableId, CVyString(name ? name : L""), record, setNext != 0) != QPX_OK)
    return nullptr;
  // Model space and the paper space blocks are not the user's blocks.
  if (tableId == GetVyDatabase()->getBlockTableId()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(record.openObject());
    if (block && block->isLayout())
      return nullptr;
  }
  return ReturnTableMember(tableId, record);
}

qpx_resbufA* CVyAPIImpl::qpx_tblsearchA(const char* table, const char* name, int setNext)
{
  qpx_resbufW* wide = qpx_tblsearchW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(name).c_str(), setNext);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return narrow;
}

// Registers an application name in upper case. The error number tells the failures apart: 1 for a
// name that is not acceptable, 53 for one already registered, 81 if no record could be made and
// 122 if the table did not take it.
int CVyAPIImpl::qpx_regappW(const wchar_t* name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  const OdString upper(upperName(name).str().c_str());
  // Extended data is found by this name again: wild cards and separators would make it a pattern.
  if (!VyIsValidSymbolName(std::wstring(upper.c_str()), false)) {
    setERRNO(1);
    return QPX_ERROR;
  }
  try {
    OdDbRegAppTablePtr table = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
    if (!table)
      return QPX_ERROR;
    // A second registration is reported as an error, but under its own number, so that a caller
    // can take it as harmless.
    if (!table->getAt(upper).isNull()) {
      setERRNO(53);
      return QPX_ERROR;
    }
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    if (!record) {
      setERRNO(81);
      return QPX_NOMEM;
    }
    // A name the record itself rejects is reported like one that failed the check above.
    try {
      record->setName(upper);
    } catch (const OdError&) {
      setERRNO(1);
      return QPX_ERROR;
    }
    if (table->add(record).isNull()) {
      setERRNO(122);
      return QPX_ERROR;
    }
    return QPX_OK;
  } catch (const OdError&) {
    setERRNO(1);
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_regappA(const char* name) { return qpx_regappW(VyWideFromNarrow(name).c_str()); }

// Answers QPX_ERROR for any table and does no work.
int CVyAPIImpl::qpx_tblpurgeW(const wchar_t*, int) { return QPX_ERROR; }

int CVyAPIImpl::qpx_tblpurgeA(const char* table, int value)
{
  return qpx_tblpurgeW(VyWideFromNarrow(table).c_str(), value);
}

// ---------------------------------------------------------------------------------------------
// A symbol name as the drawing keeps it: 1 to 255 characters, none of them one that the file
// format or the command line reads as a separator or a pattern. External-reference names may
// also hold the vertical bar between their parts.
bool VyIsValidSymbolName(const std::wstring& name, bool externalReference)
{
  if (name.empty() || name.size() > 255)
    return false;
  // Spaces are accepted inside a name, not at either end.
  if (name.front() == L' ' || name.back() == L' ')
    return false;
  for (wchar_t c : name) {
    // The test for control characters comes first and so catches the null character too, which
    // wcschr would take for the end of its own list.
    if (c < 32 || std::wcschr(L"<>/\\\":;?*,=`", c))
      return false;
    if (c == L'|' && !externalReference)
      return false;
  }
  // The bar must stand between two parts: "A|B" passes as an external-reference name, "|B" and
  // "A|" do not. Without externalReference the loop above has already refused all three.
  if (externalReference && (name.front() == L'|' || name.back() == L'|'))
    return false;
  return true;
}

// Rule 0 refuses the vertical bar and rule 1 accepts it as in external-reference names; any other
// rule is an error. A drawing must be open, although the check itself does not look at it.
int CVyAPIImpl::qpx_snvalidW(const wchar_t* name, int rule)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || (rule != 0 && rule != 1))
    return QPX_ERROR;
  return VyIsValidSymbolName(name ? name : L"", rule == 1) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_snvalidA(const char* name, int rule) { return qpx_snvalidW(VyWideFromNarrow(name).c_str(), rule); }

// Makes a table record from a list. The type and the name are read first, the name is checked and
// must be free, an empty record is created, the remaining values are written with ModifyEntityW,
// and the result is audited. QPX_T_NIL stands for an invalid name, QPX_ERROR for most other
// failures.
int CVyAPIImpl::qpx_tblmakeW(const qpx_resbufW* list)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  CVyString table;
  int result = GetDXFName(list, table);
  if (result != QPX_OK)
    return result;
  // Blocks come from the entity maker's block sequence.
  if (table.str() == L"BLOCK")
    return QPX_ERROR;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId;
  // The application-data dictionary is made on demand here, as this is the first write that needs
  // it. Every other table must already be registered.
  if (table.str() == L"APPDATA")
    tableId = m_tableUtils.MakeAppDataDictionary();
  else if (m_tableUtils.GetTableByName(table, tableId) != QPX_OK)
    return QPX_ERROR;
  if (tableId.isNull())
    return QPX_ERROR;
  CVyString name;
  result = GetBlockName(list, name);
  if (result != QPX_OK)
    return result;
  if (!VyIsValidSymbolName(name.str(), false))
    return QPX_T_NIL;
  OdDbObjectId record;
  // An existing record is not overwritten. Error number 126 tells this case from the other
  // failures; changing a record is the work of qpx_tblmodW.
  if (m_tableUtils.FindRecord(tableId, name, record, false) == QPX_OK) {
    setERRNO(126);
    return QPX_ERROR;
  }
  if (m_tableUtils.CreateRecord(tableId, table, name, record) != QPX_OK)
    return QPX_ERROR;
  StartUndo();
  OdDbObjectPtr object = record.openObject(OdDb::kForWrite);
  if (!object)
    return QPX_ERROR;
  if (table.str() == L"APPDATA") {
    // The subclass marker has to be put into the list, and the caller's list is const, so a copy
    // takes it.
    qpx_resbufW* copy = nullptr;
    result = qpx_copyresbufW(list, &copy);
    if (result != QPX_OK)
      return result;
    qpx_resbufW* marker = nullptr;
    if (qpxi_resbuf_addW(marker, QPX_T_STRING, L"AcDbXrecord") != 0) {
      // The marker is not linked into the copy yet, so the two are released separately.
      qpx_relrbW(marker);
      qpx_relrbW(copy);
      return QPX_NOMEM;
    }
    marker->type = 100;
    // Puts the marker behind the first node: 0, 2, 1 becomes 0, 100, 2, 1. The marker must take
    // over the rest before the first node is pointed at it, or the rest would be lost. From here
    // on it is released together with the copy.
    marker->next = copy->next;
    copy->next = marker;
    result = ModifyEntityW(object.get(), copy, false);
    qpx_relrbW(copy);
  } else {
    // The first two nodes are stepped over whatever they hold, so the list is expected to begin
    // with the type and the name.
    result = ModifyEntityW(object.get(), list->next ? list->next->next : nullptr, false);
  }
  if (result != QPX_OK)
    return result;
  // A record its own audit finds fault with does not stay.
  bool sound = false;
  try {
    OdDbAuditInfo audit;
    // The audit is to report and not to repair, and to print nothing; only its count of errors
    // matters.
    audit.setFixErrors(false);
    audit.setPrintDest(OdAuditInfo::kSilent);
    audit.setDatabase(db);
    object->audit(&audit);
    sound = audit.numErrors() == 0;
  } catch (const OdError&) {
    sound = false;
  }
  if (!sound) {
    // A failure to erase is swallowed, as the call answers QPX_ERROR in either case.
    try {
      object->erase();
    } catch (const OdError&) {
    }
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_tblmakeA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [this](qpx_resbufW* wide) { return qpx_tblmakeW(wide); });
}

// Renames a record after checking that the table allows it, that the old name exists and that the
// new one is valid and free. The undo step starts after these checks, so a refused call leaves
// none behind.
int CVyAPIImpl::qpx_tblrenW(const wchar_t* table, const wchar_t* oldName, const wchar_t* newName)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  // Application names, viewports and layouts keep their names whatever the letter case asked.
  const CVyString upper = upperName(table);
  if (upper.str() == L"APPID" || upper.str() == L"VPORT" || upper.str() == L"LAYOUT")
    return QPX_ERROR;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId, record, clash;
  if (m_tableUtils.GetTableByName(upper, tableId) != QPX_OK)
    return QPX_ERROR;
  const CVyString from(oldName ? oldName : L"");
  const CVyString to(newName ? newName : L"");
  if (m_tableUtils.FindRecord(tableId, from, record, false) != QPX_OK)
    return QPX_ERROR;
  // The new name must be one the drawing can keep, and no other record's.
  if (!VyIsValidSymbolName(to.str(), false))
    return QPX_ERROR;
  // Finding the record itself under the new name is no clash. That lets a change of letter case
  // through, as from "door" to "DOOR" where the table finds names without regard to case.
  if (m_tableUtils.FindRecord(tableId, to, clash, false) == QPX_OK && clash != record)
    return QPX_ERROR;
  StartUndo();
  // An application-data entry is known by its dictionary key, so the key is changed. The other
  // tables continue below, where the record carries its own name.
  if (upper.str() == L"APPDATA")
    return m_tableUtils.RenameRecord(tableId, from, to);
  try {
    OdDbSymbolTableRecordPtr symbol = OdDbSymbolTableRecord::cast(record.openObject(OdDb::kForWrite));
    if (!symbol)
      return QPX_ERROR;
    symbol->setName(OdString(to.str().c_str()));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_tblrenA(const char* table, const char* oldName, const char* newName)
{
  return qpx_tblrenW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(oldName).c_str(),
                     VyWideFromNarrow(newName).c_str());
}

namespace
{
// Viewports and layouts are kept by the drawing's own commands, whatever letter case is asked.
bool keptTable(const CVyString& upper) { return upper.str() == L"VPORT" || upper.str() == L"LAYOUT"; }
} // namespace

// Writes the values of the list into an existing record, which is found by the type and name in
// the same list. A record that does not exist is an error; none is created.
int CVyAPIImpl::qpx_tblmodW(const qpx_resbufW* list)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  CVyString table, name;
  int result = GetDXFName(list, table);
  if (result != QPX_OK)
    return result;
  result = GetBlockName(list, name);
  if (result != QPX_OK)
    return result;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId, record;
  if (m_tableUtils.GetTableByName(table, tableId) != QPX_OK)
    return QPX_ERROR;
  if (m_tableUtils.FindRecord(tableId, name, record, false) != QPX_OK)
    return QPX_ERROR;
  // The type and the name say which record; they are not values to write, wherever they stand.
  qpx_resbufW* values = nullptr;
  result = qpx_copyresbufW(list, &values);
  if (result != QPX_OK)
    return result;
  // Walks by the address of the pointer that leads to each node, so that removing the first node
  // needs no case of its own. A list of 0, 2, 70, 40 is left with 70, 40.
  for (qpx_resbufW** link = &values; *link;) {
    qpx_resbufW* node = *link;
    if (node->type != 0 && node->type != 2) {
      link = &node->next;
      continue;
    }
    *link = node->next;
    // The node is cut loose before it is released, because qpx_relrbW frees everything that hangs
    // on it.
    node->next = nullptr;
    qpx_relrbW(node);
  }
  StartUndo();
  try {
    OdDbObjectPtr object = record.openObject(OdDb::kForWrite);
    result = object ? ModifyEntityW(object.get(), values, true) : QPX_ERROR;
  } catch (const OdError&) {
    // The exception is turned into a code here instead of a return, so that the copied list is
    // still released below.
    result = QPX_ERROR;
  }
  qpx_relrbW(values);
  return result;
}

int CVyAPIImpl::qpx_tblmodA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [this](qpx_resbufW* wide) { return qpx_tblmodW(wide); });
}

// Makes a record the current one of its table. This works for dimension styles, layers, linetypes,
// text styles and coordinate systems; any other table answers QPX_ERROR.
int CVyAPIImpl::qpx_tblsetW(const wchar_t* table, const wchar_t* name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId, record;
  if (m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId) != QPX_OK)
    return QPX_ERROR;
  if (m_tableUtils.FindRecord(tableId, CVyString(name ? name : L""), record, false) != QPX_OK)
    return QPX_ERROR;
  try {
    // The tables are told apart by id and not by name, so CCS and UCS lead to the same setting.
    if (tableId == db->getDimStyleTableId())
      db->setDIMSTYLE(record);
    else if (tableId == db->getLayerTableId()) {
      // Nothing could be drawn on a frozen layer.
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(record.openObject());
      if (!layer || layer->isFrozen())
        return QPX_ERROR;
      db->setCLAYER(record);
    } else if (tableId == db->getLinetypeTableId())
      db->setCELTYPE(record);
    else if (tableId == db->getTextStyleTableId())
      db->setTEXTSTYLE(record);
    else if (tableId == db->getUCSTableId())
      db->setUCSNAME(record);
    else
      return QPX_ERROR;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_tblsetA(const char* table, const char* name)
{
  return qpx_tblsetW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(name).c_str());
}

// Erases a record that nothing refers to. Viewports and layouts are refused from the start.
int CVyAPIImpl::qpx_tbldelW(const wchar_t* table, const wchar_t* name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || keptTable(upperName(table)))
    return QPX_ERROR;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId, record;
  if (m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId) != QPX_OK)
    return QPX_ERROR;
  // QPX_NONE is the answer for an unreferenced record. Testing for it, and not for QPX_OK, also
  // stops the deletion when the check itself has failed.
  if (qpx_tblcheckrefW(table, name) != QPX_NONE)
    return QPX_ERROR;
  if (m_tableUtils.FindRecord(tableId, CVyString(name ? name : L""), record, false) != QPX_OK)
    return QPX_ERROR;
  StartUndo();
  try {
    OdDbObjectPtr object = record.openObject(OdDb::kForWrite);
    if (!object)
      return QPX_ERROR;
    return object->erase() == eOk ? QPX_OK : QPX_ERROR;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_tbldelA(const char* table, const char* name)
{
  return qpx_tbldelW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(name).c_str());
}

// Answers QPX_OK if something refers to the record, QPX_NONE if nothing does and QPX_ERROR if the
// question could not be settled. An unknown name is thus kept apart from an unused record.
int CVyAPIImpl::qpx_tblcheckrefW(const wchar_t* table, const wchar_t* name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || keptTable(upperName(table)))
    return QPX_ERROR;
  m_tableUtils.SetDatabase(db);
  OdDbObjectId tableId, record;
  if (m_tableUtils.GetTableByName(CVyString(table ? table : L""), tableId) != QPX_OK)
    return QPX_ERROR;
  if (m_tableUtils.FindRecord(tableId, CVyString(name ? name : L""), record, false) != QPX_OK)
    return QPX_ERROR;
  try {
    // The purge filter keeps only what nothing refers to.
    OdDbObjectIdArray ids;
    ids.append(record);
    db->purge(ids);
    // If the filter has taken the one id out, the record is in use; if the id is still there, it
    // could be purged.
    return ids.isEmpty() ? QPX_OK : QPX_NONE;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_tblcheckrefA(const char* table, const char* name)
{
  return qpx_tblcheckrefW(VyWideFromNarrow(table).c_str(), VyWideFromNarrow(name).c_str());
}

// ---------------------------------------------------------------------------------------------
// Dictionary functions: any dictionary by its entity name.
OdDbObjectId CVyAPIImpl::dictionaryOf(const qpx_name dictionary)
{
  // The error number is reset here on behalf of the dictionary functions that start with this
  // call, so they do not do it themselves.
  ResetVCERRNO();
  OdDbObjectId id;
  if (!GetVyDatabase() || GetObjectId(dictionary, id) != QPX_OK || id.isNull())
    return OdDbObjectId();
  // The name of an object that is not a dictionary gives the null id, just as a bad name does, so
  // callers have one case to test.
  return OdDbDictionary::cast(id.openObject()) ? id : OdDbObjectId();
}

// Files the object under the name in the dictionary. Both entity names are resolved before the
// undo step starts; AddDictionaryRecord then refuses an empty name or one already in use.
int CVyAPIImpl::qpx_dictionary_addW(const qpx_name dictionary, const wchar_t* name, const qpx_name object)
{
  const OdDbObjectId dict = dictionaryOf(dictionary);
  OdDbObjectId id;
  if (dict.isNull() || GetObjectId(object, id) != QPX_OK || id.isNull())
    return QPX_ERROR;
  StartUndo();
  return m_tableUtils.AddDictionaryRecord(dict, CVyString(name ? name : L""), id) == QPX_OK ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_dictionary_addA(const qpx_name dictionary, const char* name, const qpx_name object)
{
  return qpx_dictionary_addW(dictionary, VyWideFromNarrow(name).c_str(), object);
}

int CVyAPIImpl::qpx_dictionary_deleteW(const qpx_name dictionary, const wchar_t* name, qpx_name removed)
{
  const OdDbObjectId dict = dictionaryOf(dictionary);
  // The output is tested before the entry is removed, so that nothing is deleted when its name
  // could not be handed back.
  if (dict.isNull() || !removed)
    return QPX_ERROR;
  StartUndo();
  OdDbObjectId id;
  if (m_tableUtils.DeleteDictionaryRecord(dict, CVyString(name ? name : L""), id) != QPX_OK)
    return QPX_ERROR;
  // The caller receives the entity name of the object that the entry held.
  return GetEntityName(id, removed);
}

int CVyAPIImpl::qpx_dictionary_deleteA(const qpx_name dictionary, const char* name, qpx_name removed)
{
  return qpx_dictionary_deleteW(dictionary, VyWideFromNarrow(name).c_str(), removed);
}

// Gives the entity list of the next entry, or null at the end. The cursor belongs to the
// dictionary and not to the function: qpx_tblnextW on the group table moves the same one as this
// call on the group dictionary.
qpx_resbufW* CVyAPIImpl::qpx_dictionary_nextW(const qpx_name dictionary, int rewind)
{
  const OdDbObjectId dict = dictionaryOf(dictionary);
  if (dict.isNull())
    return nullptr;
  const OdDbObjectId entry = m_tableUtils.FindNextDictionaryRecord(dict, rewind);
  if (entry.isNull())
    return nullptr;
  qpx_name name = {0, 0};
  GetEntityName(entry, name);
  return qpx_entgetW(name, false);
}

qpx_resbufA* CVyAPIImpl::qpx_dictionary_nextA(const qpx_name dictionary, int rewind)
{
  qpx_resbufW* wide = qpx_dictionary_nextW(dictionary, rewind);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return narrow;
}

// Returns the entity list of the entry with that name. With setNext other than zero the following
// qpx_dictionary_nextW call gives the entry after it; if the name was not found, that call gives
// null until the walk is rewound.
qpx_resbufW* CVyAPIImpl::qpx_dictionary_searchW(const qpx_name dictionary, const wchar_t* name, int setNext)
{
  const OdDbObjectId dict = dictionaryOf(dictionary);
  if (dict.isNull())
    return nullptr;
  OdDbObjectId entry;
  if (m_tableUtils.FindRecord(dict, CVyString(name ? name : L""), entry, setNext != 0) != QPX_OK)
    return nullptr;
  qpx_name entity = {0, 0};
  GetEntityName(entry, entity);
  return qpx_entgetW(entity, false);
}

qpx_resbufA* CVyAPIImpl::qpx_dictionary_searchA(const qpx_name dictionary, const char* name, int setNext)
{
  qpx_resbufW* wide = qpx_dictionary_searchW(dictionary, VyWideFromNarrow(name).c_str(), setNext);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return narrow;
}

int CVyAPIImpl::qpx_dictionary_renameW(const qpx_name dictionary, const wchar_t* oldName, const wchar_t* newName)
{
  const OdDbObjectId dict = dictionaryOf(dictionary);
  if (dict.isNull())
    return QPX_ERROR;
  OdDbDictionaryPtr open = OdDbDictionary::cast(dict.openObject());
  const OdString from(oldName ? oldName : L"");
  const OdString to(newName ? newName : L"");
  // RenameRecord does not test the names, so it happens here: the new one must be neither empty
  // nor taken, and the old one must exist.
  if (!open || to.isEmpty() || open->has(to) || !open->has(from))
    return QPX_ERROR;
  StartUndo();
  return m_tableUtils.RenameRecord(dict, CVyString(from.c_str()), CVyString(to.c_str())) == QPX_OK ? QPX_OK
                                                                                                   : QPX_ERROR;
}

int CVyAPIImpl::qpx_dictionary_renameA(const qpx_name dictionary, const char* oldName, const char* newName)
{
  return qpx_dictionary_renameW(dictionary, VyWideFromNarrow(oldName).c_str(), VyWideFromNarrow(newName).c_str());
}

// Gives the entity name of the drawing's root dictionary. The other dictionary functions accept
// it, so it is the starting point for reaching the dictionaries filed below it.
int CVyAPIImpl::qpx_namedobjdict(qpx_name dictionary)
{
  ResetVCERRNO();
  OdDbObjectId id;
  if (!dictionary || m_tableUtils.GetNamedDictionaryId(id) != QPX_OK)
    return QPX_ERROR;
  return GetEntityName(id, dictionary);
}
