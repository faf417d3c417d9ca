// Scales of the scale list, the annotation-scale collection and the current annotation scale
// CANNOSCALE, which the drawing keeps in its variable dictionary so that files carry it.
#include "DbAnnotationScale.h"

#include <cmath>

#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "DbImpl.h"
#include "OdError.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "StaticRxObject.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbScale, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SCALE", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbScale, 2);
ODRX_CONS_DEFINE_MEMBERS(OdDbAnnotationScale, OdRxObject, RXIMPL_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdDbAnnotationScale, 1);

namespace
{
const OdChar kCannoscale[] = L"CANNOSCALE";
// Accepts positive finite numbers only; NaN fails the first comparison. This keeps zero out of the
// divisor in scale().
bool validUnits(double v) { return v > 0.0 && std::isfinite(v); }
} // namespace

OdDbScale::OdDbScale() = default;

OdString OdDbScale::scaleName() const
{
  assertReadEnabled();
  return m_name;
}
// The name is only a field of the scale. The list files its entries under separate keys, so
// renaming does not touch the dictionary, and no check for a duplicate name is made here. An empty
// name throws before the object is changed.
void OdDbScale::setScaleName(const OdString& name)
{
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_name = name;
}
double OdDbScale::paperUnits() const
{
  assertReadEnabled();
  return m_paper;
}
double OdDbScale::drawingUnits() const
{
  assertReadEnabled();
  return m_drawing;
}
void OdDbScale::setPaperUnits(double units)
{
  if (!validUnits(units))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_paper = units;
}
void OdDbScale::setDrawingUnits(double units)
{
  if (!validUnits(units))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_drawing = units;
}
double OdDbScale::scale() const
{
  assertReadEnabled();
  // One paper unit for 50 drawing units gives 1 / 50 = 0.02.
  return m_paper / m_drawing;
}
bool OdDbScale::isTemporaryScale() const
{
  assertReadEnabled();
  return m_temporary;
}
void OdDbScale::setIsTemporaryScale(bool temporary)
{
  assertWriteEnabled();
  m_temporary = temporary;
}
bool OdDbScale::isUnitScale() const
{
  assertReadEnabled();
  return m_unit;
}
void OdDbScale::setIsUnitScale(bool unit)
{
  assertWriteEnabled();
  m_unit = unit;
}

// The DWG stream carries no tags, so the fields must be read in exactly the order in which
// dwgOutFields() writes them.
OdResult OdDbScale::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_name = pFiler->rdString();
  m_paper = pFiler->rdDouble();
  m_drawing = pFiler->rdDouble();
  m_temporary = pFiler->rdBool();
  m_unit = pFiler->rdBool();
  return eOk;
}
void OdDbScale::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_name);
  pFiler->wrDouble(m_paper);
  pFiler->wrDouble(m_drawing);
  pFiler->wrBool(m_temporary);
  pFiler->wrBool(m_unit);
}

// Reads by group code, so the order of the groups does not matter and unknown codes are passed
// over. A scale without a name is reported as invalid input, since the list finds its scales by
// name.
OdResult OdDbScale::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  pFiler->atSubclassData(L"AcDbScale");
  oddbdxf::readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 300:
      m_name = pFiler->rdString();
      break;
    case 140:
    case 141: {
      const double v = pFiler->rdDouble();
      // The number is read from the filer before it is tested. An unusable one is dropped and the
      // old value stays: a 141 group of 0 leaves m_drawing as it was.
      if (validUnits(v))
        (code == 140 ? m_paper : m_drawing) = v;
      break;
    }
    case 290:
      m_unit = pFiler->rdBool();
      break;
    default:
      break;
    }
  });
  return m_name.isEmpty() ? eInvalidInput : eOk;
}
void OdDbScale::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbScale");
  pFiler->wrInt16(70, 0);
  pFiler->wrString(300, m_name);
  pFiler->wrDouble(140, m_paper);
  pFiler->wrDouble(141, m_drawing);
  pFiler->wrBool(290, m_unit);
}

// Stores the values as given. The object is a snapshot with the id of its scale, so later edits of
// that OdDbScale do not show in it.
void OdDbAnnotationScale::set(const OdString& name, double paper, double drawing, const OdDbObjectId& id,
                              bool temporary)
{
  m_name = name;
  m_paper = paper;
  m_drawing = drawing;
  m_id = id;
  m_temporary = temporary;
}

// ---------------------------------------------------------------------------------------------
OdDbObjectId OdDbObjectContextCollection::scaleId(const OdString& name) const
{
  if (!m_db || name.isEmpty())
    return OdDbObjectId();
  OdDbDictionaryPtr list = OdDbDictionary::cast(m_db->getScaleListDictionaryId(false).openObject());
  if (list.isNull())
    return OdDbObjectId();
  for (OdDbDictionaryIteratorPtr it = list->newIterator(); !it->done(); it->next())
    if (OdDbScalePtr s = OdDbScale::cast(it->objectId().openObject()))
      if (s->scaleName().iCompare(name) == 0)
        return it->objectId();
  return OdDbObjectId();
}

bool OdDbObjectContextCollection::hasContext(const OdString& name) const { return !scaleId(name).isNull(); }

// Builds a new OdDbAnnotationScale at each call, spelled as in the list rather than as in the
// argument; the result is null when the name is not found.
OdDbAnnotationScalePtr OdDbObjectContextCollection::getContext(const OdString& name) const
{
  const OdDbObjectId id = scaleId(name);
  OdDbScalePtr s = OdDbScale::cast(id.openObject());
  if (s.isNull())
    return OdDbAnnotationScalePtr();
  OdDbAnnotationScalePtr a = OdDbAnnotationScale::createObject();
  a->set(s->scaleName(), s->paperUnits(), s->drawingUnits(), id, s->isTemporaryScale());
  return a;
}

// Null when CANNOSCALE names no scale of the list, which is the case in a drawing that has no
// list.
OdDbAnnotationScalePtr OdDbObjectContextCollection::currentContext() const
{
  return m_db ? getContext(m_db->getCANNOSCALE()) : OdDbAnnotationScalePtr();
}

void OdDbObjectContextCollection::setCurrentContext(const OdString& name)
{
  // This test also covers a missing database, for which scaleId() finds nothing, so m_db can be
  // used below.
  if (!hasContext(name))
    throw OdError(eKeyNotFound);
  m_db->setCANNOSCALE(name);
}

OdArray<OdString> OdDbObjectContextCollection::names() const
{
  OdArray<OdString> out;
  OdDbDictionaryPtr list =
    m_db ? OdDbDictionary::cast(m_db->getScaleListDictionaryId(false).openObject()) : nullptr;
  if (list)
    for (OdDbDictionaryIteratorPtr it = list->newIterator(); !it->done(); it->next())
      if (OdDbScalePtr s = OdDbScale::cast(it->objectId().openObject()))
        out.append(s->scaleName());
  return out;
}

OdUInt32 OdDbObjectContextCollection::count() const { return static_cast<OdUInt32>(names().size()); }

// Adds a scale to the list and returns the id of its entry. Everything is checked before the list
// is asked for with true, so a refused call does not create a list in a drawing without one.
OdDbObjectId OdDbObjectContextCollection::addContext(const OdString& name, double paperUnits,
                                                     double drawingUnits)
{
  if (!m_db)
    throw OdError(eNoDatabase);
  if (name.isEmpty() || !validUnits(paperUnits) || !validUnits(drawingUnits))
    throw OdError(eInvalidInput);
  if (hasContext(name))
    throw OdError(eDuplicateKey);
  OdDbDictionaryPtr list = m_db->getScaleListDictionaryId(true).safeOpenObject(OdDb::kForWrite);
  OdString key;
  // Takes the first free key, so gaps left by removed scales are filled: with A0, A1 and A3
  // present the new key is A2.
  for (int n = 0;; ++n) {
    key.format(L"A%d", n);
    if (!list->has(key))
      break;
  }
  OdDbScalePtr s = OdDbScale::createObject();
  s->setScaleName(name);
  s->setPaperUnits(paperUnits);
  s->setDrawingUnits(drawingUnits);
  // Equal units make a unit scale whatever their size, so 2:2 counts as well as 1:1.
  s->setIsUnitScale(paperUnits == drawingUnits);
  return list->setAt(key, s);
}

OdResult OdDbObjectContextCollection::removeContext(const OdString& name)
{
  const OdDbObjectId id = scaleId(name);
  if (id.isNull())
    return eKeyNotFound;
  // The current scale cannot be removed, or CANNOSCALE would name a scale that is no longer in the
  // list. Case is ignored here just as in scaleId(), so another spelling does not get round the
  // test.
  if (m_db->getCANNOSCALE().iCompare(name) == 0)
    return eInvalidInput;
  // The scale is opened before it leaves the dictionary, so the pointer is still at hand to erase
  // it afterwards if the removal has not done so.
  OdDbObjectPtr s = id.safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr list = m_db->getScaleListDictionaryId(false).safeOpenObject(OdDb::kForWrite);
  list->remove(id);
  if (!s->isErased())
    s->erase();
  return eOk;
}

OdDbObjectContextCollection OdDbObjectContextManager::contextCollection(const OdString& name) const
{
  // The annotation scales are the one collection known here; any other name throws.
  if (name != OdDbObjectContextCollection::annotationScalesName())
    throw OdError(eKeyNotFound);
  return OdDbObjectContextCollection(m_db);
}

// ---------------------------------------------------------------------------------------------
// CANNOSCALE: the variable dictionary's entry, which files carry, else the header's value.
OdString OdDbDatabase::getCANNOSCALE() const
{
  // Passing false only looks the dictionary up, so that reading the value does not add one to the
  // drawing.
  OdDbDictionaryPtr vars =
    OdDbDictionary::cast(const_cast<OdDbDatabase*>(this)->getVariableDictionaryId(false).openObject());
  if (vars)
    if (OdDbDictionaryVarPtr var = OdDbDictionaryVar::cast(vars->getAt(kCannoscale).openObject()))
      if (!var->value().isEmpty())
        return var->value();
  return m_pDbImpl->m_hdr.CANNOSCALE;
}

// Sets the header value and the dictionary entry together. Both are needed: getCANNOSCALE() looks
// in the dictionary first, so an entry left behind would hide the new header value.
void OdDbDatabase::setCANNOSCALE(OdString value)
{
  // A scale of the list, by the list's spelling; a drawing without a list takes "paper:drawing".
  OdDbObjectContextCollection scales(this);
  if (scales.count() > 0) {
    OdDbScalePtr s = OdDbScale::cast(scales.scaleId(value).openObject());
    if (s.isNull())
      throw OdError(eInvalidInput);
    // From here on the list's spelling is used, so the header and the dictionary hold the same
    // text as the scale itself.
    value = s->scaleName();
  } else {
    const int colon = value.find(L':');
    // A position of 0 or less means that the colon is missing or has nothing before it. wcstod()
    // gives 0 for text that is no number, so "1:50" passes while "abc:1" and "1:0" are refused.
    if (colon <= 0 || wcstod(value.left(colon).c_str(), nullptr) <= 0.0 ||
        wcstod(value.mid(colon + 1).c_str(), nullptr) <= 0.0)
      throw OdError(eInvalidInput);
  }
  // Passes the reactor calls for before and after the change along with the header field. The
  // value has been validated by now, so a refused one never gets this far.
  m_pDbImpl->setHeaderValue(kHvRow_CANNOSCALE, L"CANNOSCALE", m_pDbImpl->m_hdr.CANNOSCALE, value,
                            &OdDbDatabaseReactor::headerSysVar_CANNOSCALE_WillChange,
                            &OdDbDatabaseReactor::headerSysVar_CANNOSCALE_Changed);
  OdDbDictionaryPtr vars = getVariableDictionaryId(true).safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::cast(vars->getAt(kCannoscale).openObject(OdDb::kForWrite));
  if (var.isNull()) {
    var = OdDbDictionaryVar::createObject();
    var->setValue(value);
    vars->setAt(kCannoscale, var);
  } else if (var->value() != value) {
    var->setValue(value);
  }
}

// ---------------------------------------------------------------------------------------------
// Annotation scales of block references.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectContextInterface, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbObjectContextInterface, 1);

namespace
{
const OdChar kContextData[] = L"AcDbContextDataManager";

// The object's dictionary of the collection; made when asked (the object open for write).
OdDbDictionaryPtr contextDictionary(const OdDbObject* obj, bool create)
{
  OdDbObjectId xdict = obj->extensionDictionary();
  if (xdict.isNull()) {
    if (!create)
      return OdDbDictionaryPtr();
    const_cast<OdDbObject*>(obj)->createExtensionDictionary();
    // The id has to be fetched again, as the one read above was null before the dictionary was
    // made.
    xdict = obj->extensionDictionary();
  }
  OdDbDictionaryPtr level = OdDbDictionary::cast(xdict.openObject(create ? OdDb::kForWrite : OdDb::kForRead));
  for (const OdChar* name : {kContextData, L"ACDB_ANNOTATIONSCALES"}) {
    if (level.isNull())
      return level;
    OdDbDictionaryPtr next =
      OdDbDictionary::cast(level->getAt(name).openObject(create ? OdDb::kForWrite : OdDb::kForRead));
    if (next.isNull() && create) {
      OdDbDictionaryPtr made = OdDbDictionary::createObject();
      // The new dictionary is put into its parent first, as the next round, or the caller, adds
      // entries to it.
      level->setAt(name, made);
      next = made;
    }
    level = next;
  }
  return level;
}

// An entry is an Xrecord whose first 340 group points to the scale. A null id comes back when the
// entry is no Xrecord or has no such group.
OdDbObjectId scaleOfEntry(const OdDbObjectId& entry)
{
  OdDbXrecordPtr rec = OdDbXrecord::cast(entry.openObject());
  for (OdResBufPtr rb = rec ? rec->rbChain() : OdResBufPtr(); rb; rb = rb->next())
    if (rb->restype() == 340)
      return rb->getObjectId(rec->database());
  return OdDbObjectId();
}

struct ContextRegistration
{
  // Block references are the class that receives the extension here; of() finds it through
  // queryX().
  static void rxInit() { OdDbBlockReference::desc()->addX(OdDbObjectContextInterface::desc(), &pe()); }
  static void rxUninit() { OdDbBlockReference::desc()->delX(OdDbObjectContextInterface::desc()); }
  static OdDbObjectContextInterface& pe()
  {
    static OdStaticRxObject<OdDbObjectContextInterface> s;
    return s;
  }
};
ODRX_REGISTER_BUILTIN_CLASS(ContextRegistration, 5);
} // namespace

OdDbObjectContextInterfacePtr OdDbObjectContextInterface::of(const OdRxObject* pObject)
{
  if (!pObject)
    return OdDbObjectContextInterfacePtr();
  return OdDbObjectContextInterfacePtr(
    OdDbObjectContextInterface::cast(pObject->queryX(OdDbObjectContextInterface::desc())), kOdRxObjAttach);
}

bool OdDbObjectContextInterface::supportsCollection(const OdDbObject*, const OdString& collectionName) const
{
  return collectionName == OdDbObjectContextCollection::annotationScalesName();
}

// Collects the scales of an object into scaleIds, which is emptied first, so a null object or one
// without scales gives 0. An entry whose scale no longer opens as an OdDbScale is left out, so the
// count can be below the number of entries.
OdUInt32 OdDbObjectContextInterface::contexts(const OdDbObject* pObject, OdDbObjectIdArray& scaleIds) const
{
  scaleIds.clear();
  OdDbDictionaryPtr dict = pObject ? contextDictionary(pObject, false) : OdDbDictionaryPtr();
  if (dict)
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      const OdDbObjectId scale = scaleOfEntry(it->objectId());
      if (OdDbScale::cast(scale.openObject()))
        scaleIds.append(scale);
    }
  return static_cast<OdUInt32>(scaleIds.size());
}

bool OdDbObjectContextInterface::hasContext(const OdDbObject* pObject,
                                            const OdDbAnnotationScale& context) const
{
  OdDbObjectIdArray ids;
  contexts(pObject, ids);
  // Scales are compared by id, not by name. A context with a null id is never found.
  return !context.scaleId().isNull() && ids.contains(context.scaleId());
}

// Attaches a scale to an object. The object must be in a database and open for write, because an
// extension dictionary may have to be made for it. Adding a scale that is already there succeeds
// and leaves the entries alone.
OdResult OdDbObjectContextInterface::addContext(OdDbObject* pObject, const OdDbAnnotationScale& context) const
{
  if (!pObject || !pObject->database() || !pObject->isWriteEnabled())
    return eInvalidInput;
  OdDbScalePtr scale = OdDbScale::cast(context.scaleId().openObject());
  // The entry stores an object id, which is resolved in the database of the record, so scale and
  // object must share one.
  if (scale.isNull() || scale->database() != pObject->database())
    return eInvalidInput;
  if (hasContext(pObject, context))
    return eOk;
  OdDbDictionaryPtr dict = contextDictionary(pObject, true);
  OdString key;
  // Picks the first free key, starting at *A1; with *A1 and *A3 taken the new entry is *A2. The
  // key has no further meaning, as entries are found by their 340 group.
  for (int n = 1;; ++n) {
    key.format(L"*A%d", n);
    if (!dict->has(key))
      break;
  }
  // The record holds a single 340 group, the form that scaleOfEntry() reads back.
  OdDbXrecordPtr rec = OdDbXrecord::createObject();
  OdResBufPtr rb = OdResBuf::newRb(340);
  rb->setObjectId(context.scaleId());
  rec->setFromRbChain(rb);
  dict->setAt(key, rec);
  return eOk;
}

// Drops the first entry that points to the scale; the scale itself stays in the drawing's list.
// The lookup does not create dictionaries, so an object without any just gives eKeyNotFound.
OdResult OdDbObjectContextInterface::removeContext(OdDbObject* pObject,
                                                   const OdDbAnnotationScale& context) const
{
  OdDbDictionaryPtr dict = pObject ? contextDictionary(pObject, false) : OdDbDictionaryPtr();
  if (dict.isNull())
    return eKeyNotFound;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    if (scaleOfEntry(it->objectId()) != context.scaleId())
      continue;
    // The id is copied before the dictionary changes, since the entry is still needed to erase its
    // record. The method returns right after that, so the iterator is not moved on over a changed
    // dictionary.
    const OdDbObjectId entry = it->objectId();
    // The dictionary was opened for read and is upgraded only once there is something to remove.
    dict->upgradeOpen();
    dict->remove(entry);
    if (OdDbObjectPtr gone = entry.openObject(OdDb::kForWrite))
      gone->erase();
    return eOk;
  }
  return eKeyNotFound;
}
