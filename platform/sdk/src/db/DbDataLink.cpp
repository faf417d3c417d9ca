// Data links and their dictionary.
#include "DbDataLink.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDxfHelpers.h"
#include "DbTable.h"
#include "DbFiler.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbDataLink, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "DATALINK", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbDataLink, 2);

namespace
{
// Key of the links' dictionary among the drawing's named objects. Lookup and creation both go
// through dictionaryId, so they agree on it; with another key, links in drawings already saved
// would no longer be found.
const OdChar kDictionary[] = L"ACAD_DATALINK";
// Upper bound on the targets one link takes from a DXF file. An id past it is still read, which
// moves the filer on, but is dropped.
constexpr int kMaxTargets = 100000;
} // namespace

OdDbDataLink::OdDbDataLink() = default;

// A link does not store its name: the name is the key under which the owner dictionary holds it. A
// link whose owner is not a dictionary gives an empty string.
OdString OdDbDataLink::name() const
{
  assertReadEnabled();
  OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject());
  return owner.isNull() ? OdString() : owner->nameAt(objectId());
}

// Makes a getter and setter for each text member. The access check stands before the member is
// touched, so a link that is not open for write is left unchanged.
#define ODDB_LINK_TEXT(GET, SET, MEMBER)        \
  OdString OdDbDataLink::GET() const            \
  {                                             \
    assertReadEnabled();                        \
    return MEMBER;                              \
  }                                             \
  void OdDbDataLink::SET(const OdString& value) \
  {                                             \
    assertWriteEnabled();                       \
    MEMBER = value;                             \
  }
ODDB_LINK_TEXT(description, setDescription, m_description)
ODDB_LINK_TEXT(getToolTip, setToolTip, m_toolTip)
ODDB_LINK_TEXT(dataAdapterId, setDataAdapterId, m_adapterId)
ODDB_LINK_TEXT(connectionString, setConnectionString, m_connection)
#undef ODDB_LINK_TEXT

int OdDbDataLink::option() const
{
  assertReadEnabled();
  return m_option;
}
void OdDbDataLink::setOption(int option)
{
  // The number is kept as given and goes unchanged into DWG and DXF, here as group 91. The three
  // setters below work alike, with groups 93, 94 and 92.
  assertWriteEnabled();
  m_option = option;
}
int OdDbDataLink::updateDirection() const
{
  assertReadEnabled();
  return m_direction;
}
void OdDbDataLink::setUpdateDirection(int direction)
{
  assertWriteEnabled();
  m_direction = direction;
}
int OdDbDataLink::pathOption() const
{
  assertReadEnabled();
  return m_pathOption;
}
void OdDbDataLink::setPathOption(int option)
{
  assertWriteEnabled();
  m_pathOption = option;
}
int OdDbDataLink::updateOption() const
{
  assertReadEnabled();
  return m_updateOption;
}
void OdDbDataLink::setUpdateOption(int option)
{
  assertWriteEnabled();
  m_updateOption = option;
}

OdUInt32 OdDbDataLink::getTargets(OdDbObjectIdArray& targetIds) const
{
  assertReadEnabled();
  // Whatever the caller's array held is replaced, not added to.
  targetIds = m_targets;
  return static_cast<OdUInt32>(targetIds.size());
}
void OdDbDataLink::addTarget(const OdDbObjectId& targetId)
{
  // A null id is refused with an error, while an id already in the list is passed over silently.
  if (targetId.isNull())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  if (!m_targets.contains(targetId))
    m_targets.append(targetId);
}
void OdDbDataLink::removeTarget(const OdDbObjectId& targetId)
{
  assertWriteEnabled();
  for (std::size_t i = 0; i < m_targets.size(); ++i)
    if (m_targets[i] == targetId) {
      // Leaves the loop at once, as the removal shifts the later indices. An id that is not in the
      // list changes nothing.
      m_targets.removeAt(static_cast<unsigned>(i));
      return;
    }
}
void OdDbDataLink::setTargets(const OdDbObjectIdArray& targetIds)
{
  assertWriteEnabled();
  // Replaces the list and keeps the order of first appearance. Unlike addTarget, nulls are skipped
  // without an error: A, null, B, A becomes A, B.
  m_targets.clear();
  for (const OdDbObjectId& id : targetIds)
    if (!id.isNull() && !m_targets.contains(id))
      m_targets.append(id);
}

// DWG fields carry no tags, so the sequence of reads must match dwgOutFields exactly. The target
// list sits between the update option and the direction; a field moved on one side only would
// shift all that follow.
OdResult OdDbDataLink::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_description = pFiler->rdString();
  m_toolTip = pFiler->rdString();
  m_adapterId = pFiler->rdString();
  m_connection = pFiler->rdString();
  m_option = pFiler->rdInt32();
  m_updateOption = pFiler->rdInt32();
  m_targets.clear();
  const OdInt32 n = pFiler->rdInt32();
  for (OdInt32 i = 0; i < n; ++i)
    m_targets.append(pFiler->rdSoftPointerId());
  m_direction = pFiler->rdInt32();
  m_pathOption = pFiler->rdInt32();
  return eOk;
}

void OdDbDataLink::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_description);
  pFiler->wrString(m_toolTip);
  pFiler->wrString(m_adapterId);
  pFiler->wrString(m_connection);
  pFiler->wrInt32(m_option);
  pFiler->wrInt32(m_updateOption);
  // The count goes before the ids, as it is what tells the reader how many soft pointers follow.
  pFiler->wrInt32(static_cast<OdInt32>(m_targets.size()));
  for (const OdDbObjectId& id : m_targets)
    pFiler->wrSoftPointerId(id);
  pFiler->wrInt32(m_direction);
  pFiler->wrInt32(m_pathOption);
}

OdResult OdDbDataLink::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // Taken before the subclass marker is read, so that the groups captured from here include the
  // marker. dxfOutFields relies on that when it writes them back in place of its own.
  const OdUInt64 start = pFiler->tell();
  pFiler->atSubclassData(L"AcDbDataLink");
  m_targets.clear();
  // Groups are told apart by code, so their order in the file does not matter. Group 90, the
  // count, falls to the default: the list is built from the 331 groups themselves.
  oddbdxf::readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 1:
      m_adapterId = pFiler->rdString();
      break;
    case 300:
      m_connection = pFiler->rdString();
      break;
    case 301:
      m_description = pFiler->rdString();
      break;
    case 304:
      m_toolTip = pFiler->rdString();
      break;
    case 91:
      m_option = pFiler->rdInt32();
      break;
    case 92:
      m_updateOption = pFiler->rdInt32();
      break;
    case 93:
      m_direction = pFiler->rdInt32();
      break;
    case 94:
      m_pathOption = pFiler->rdInt32();
      break;
    case 331: {
      const OdDbObjectId id = pFiler->rdObjectId();
      if (!id.isNull() && m_targets.size() < static_cast<std::size_t>(kMaxTargets) && !m_targets.contains(id))
        m_targets.append(id);
      break;
    }
    default:
      break;
    }
  });
  m_fileGroups = oddbdxf::captureSince(pFiler, start);
  return eOk;
}

// Once open for write the members may change, and the groups kept from the file would no longer
// agree with them. Dropping them makes dxfOutFields write from the members instead.
void OdDbDataLink::subOpen(OdDb::OpenMode mode)
{
  if (mode == OdDb::kForWrite)
    m_fileGroups.reset();
  OdDbObject::subOpen(mode);
}

void OdDbDataLink::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  // When the kept groups have been written the object is complete, and writing the members too
  // would put each value in the file twice.
  if (oddbdxf::writeFileGroups(pFiler, m_fileGroups.get()))
    return;
  pFiler->wrSubclassMarker(L"AcDbDataLink");
  pFiler->wrString(1, m_adapterId);
  pFiler->wrString(300, m_connection);
  pFiler->wrString(301, m_description);
  pFiler->wrString(304, m_toolTip);
  pFiler->wrInt32(91, m_option);
  pFiler->wrInt32(92, m_updateOption);
  pFiler->wrInt32(93, m_direction);
  pFiler->wrInt32(94, m_pathOption);
  pFiler->wrInt32(90, static_cast<OdInt32>(m_targets.size()));
  for (const OdDbObjectId& id : m_targets)
    pFiler->wrObjectId(331, id);
}

// ---------------------------------------------------------------------------------------------
OdDbObjectId OdDbDataLinkManager::dictionaryId(bool createIfNotFound) const
{
  if (!m_db)
    throw OdError(eNoDatabase);
  OdDbDictionaryPtr nod = m_db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbObjectId id = nod->getAt(kDictionary);
  // An entry that is missing and one that is not a dictionary are treated alike: a null id without
  // the create flag, otherwise a new dictionary set at the key.
  if (OdDbDictionary::cast(id.openObject()).isNull()) {
    if (!createIfNotFound)
      return OdDbObjectId();
    // Opened for read at first, and raised to write only when an entry must be added, so that a
    // plain lookup leaves the named objects alone.
    nod->upgradeOpen();
    id = nod->setAt(kDictionary, OdDbDictionary::createObject());
  }
  return id;
}

OdDbObjectId OdDbDataLinkManager::createDataLink(const OdString& adapterId, const OdString& name,
                                                 const OdString& description,
                                                 const OdString& connectionString)
{
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  OdDbDictionaryPtr dict = dictionaryId(true).safeOpenObject(OdDb::kForWrite);
  if (dict->has(name))
    throw OdError(eDuplicateKey);
  OdDbDataLinkPtr link = OdDbDataLink::createObject();
  // The link is filled in before it joins the dictionary, so it is never found there half set.
  link->setDataAdapterId(adapterId);
  link->setDescription(description);
  link->setConnectionString(connectionString);
  return dict->setAt(name, link);
}

OdDbObjectId OdDbDataLinkManager::getDataLink(const OdString& name) const
{
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionaryId(false).openObject());
  return dict ? dict->getAt(name) : OdDbObjectId();
}

OdUInt32 OdDbDataLinkManager::getDataLink(OdDbObjectIdArray& dataLinkIds) const
{
  dataLinkIds.clear();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionaryId(false).openObject());
  // Entries of other classes are passed over, so the count returned can be lower than the
  // dictionary's own. dataLinkCount uses this same walk and agrees with it.
  if (dict)
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      if (OdDbDataLink::cast(it->objectId().openObject()))
        dataLinkIds.append(it->objectId());
  return static_cast<OdUInt32>(dataLinkIds.size());
}

OdUInt32 OdDbDataLinkManager::dataLinkCount() const
{
  OdDbObjectIdArray ids;
  return getDataLink(ids);
}

OdResult OdDbDataLinkManager::removeDataLink(const OdDbObjectId& dataLinkId)
{
  OdDbDataLinkPtr link = OdDbDataLink::cast(dataLinkId.openObject(OdDb::kForWrite));
  // Only a link owned by this drawing's own dictionary is accepted, so an id from another drawing
  // is refused before anything changes.
  if (link.isNull() || link->ownerId() != dictionaryId(false))
    return eInvalidInput;
  // The targets are copied because the link is let go before the tables are opened.
  OdDbObjectIdArray targets;
  link->getTargets(targets);
  link.release();
  // Tables keep their cells, no longer linked.
  for (const OdDbObjectId& id : targets) {
    OdDbObjectPtr obj = id.openObject(OdDb::kForWrite);
    if (!obj)
      continue;
    if (OdDbTable* table = dynamic_cast<OdDbTable*>(obj.get())) {
      for (OdUInt32 r = 0; r < table->numRows(); ++r)
        for (OdUInt32 c = 0; c < table->numColumns(); ++c)
          if (table->getDataLink(r, c) == dataLinkId)
            table->removeDataLink(r, c);
    }
  }
  // The name goes first and the object after it, so the dictionary does not keep an entry for an
  // erased link.
  OdDbDictionaryPtr dict = dictionaryId(false).safeOpenObject(OdDb::kForWrite);
  dict->remove(dataLinkId);
  OdDbObjectPtr gone = dataLinkId.openObject(OdDb::kForWrite);
  if (gone)
    gone->erase();
  return eOk;
}
