#include "DbDatabase.h"

#include <algorithm>
#include <string>

#include "DbField.h"
#include "DbHeaderValue.h"
#include "DbImpl.h"
#include "DbMemoryFiler.h"
#include "DbObjectFields.h"
#include "OdError.h"

// The whole drawing in the SDK's own binary form, and the file formats.

namespace
{
const OdChar kSignature[] = L"NORU-DRAWING";
const OdInt32 kFormatVersion = 1;

// Root ids in a fixed order.
template <class Fn>
void forEachRoot(OdDbDatabaseImpl* d, Fn fn)
{
  for (OdDbObjectId* id : {&d->m_blockTable,    &d->m_layerTable,
                           &d->m_linetypeTable, &d->m_textStyleTable,
                           &d->m_dimStyleTable, &d->m_viewTable,
                           &d->m_viewportTable, &d->m_ucsTable,
                           &d->m_regAppTable,   &d->m_nod,
                           &d->m_modelSpace,    &d->m_paperSpace,
                           &d->m_layerZero,     &d->m_ltByLayer,
                           &d->m_ltByBlock,     &d->m_ltContinuous,
                           &d->m_styleStandard, &d->m_dimStandard,
                           &d->m_regAppAcad,    &d->m_activeVport,
                           &d->m_currentLayout, &d->m_lastPaperLayout})
    fn(*id);
}

void writeSummary(OdDbDwgFiler* f, const OdDbDatabaseSummaryInfo* info)
{
  for (const OdString& s :
       {info->getTitle(), info->getSubject(), info->getAuthor(), info->getKeywords(), info->getComments(),
        info->getLastSavedBy(), info->getRevisionNumber(), info->getHyperlinkBase()})
    f->wrString(s);
  f->wrInt32(info->numCustomInfo());
  for (int i = 0; i < info->numCustomInfo(); ++i) {
    OdString key, value;
    info->getCustomSummaryInfo(i, key, value);
    f->wrString(key);
    f->wrString(value);
  }
}

void readSummary(OdDbDwgFiler* f, OdDbDatabaseSummaryInfo* info)
{
  info->setTitle(f->rdString());
  info->setSubject(f->rdString());
  info->setAuthor(f->rdString());
  info->setKeywords(f->rdString());
  info->setComments(f->rdString());
  info->setLastSavedBy(f->rdString());
  info->setRevisionNumber(f->rdString());
  info->setHyperlinkBase(f->rdString());
  const OdInt32 count = f->rdInt32();
  for (OdInt32 i = 0; i < count; ++i) {
    const OdString key = f->rdString();
    const OdString value = f->rdString();
    info->addCustomSummaryInfo(key, value);
  }
}
} // namespace

void OdDbDatabase::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  pFiler->wrString(kSignature);
  pFiler->wrInt32(kFormatVersion);
  d->writeHeader(pFiler);
  forEachRoot(d, [&](OdDbObjectId& id) { pFiler->wrHardOwnershipId(id); });
  pFiler->wrUInt64(d->m_handseed);
  writeSummary(pFiler, d->m_summary);

  std::vector<OdDbObject*> live;
  {
    std::lock_guard<std::recursive_mutex> lock(d->m_mutex);
    for (auto& entry : d->m_objects) {
      if (!OdDbObjectImpl::of(entry.second)->hidden())
        live.push_back(entry.second);
    }
  }
  pFiler->wrInt32(static_cast<OdInt32>(live.size()));
  for (OdDbObject* obj : live) {
    pFiler->wrClassTag(obj->isA());
    pFiler->wrUInt64(obj->getDbHandle().value());
    const OdUInt64 lengthPos = pFiler->tell();
    pFiler->wrUInt32(0);
    const OdUInt64 start = pFiler->tell();
    obj->dwgOut(pFiler);
    const OdUInt64 end = pFiler->tell();
    pFiler->seek(static_cast<OdInt64>(lengthPos));
    pFiler->wrUInt32(static_cast<OdUInt32>(end - start));
    pFiler->seek(static_cast<OdInt64>(end));
  }
}

OdResult OdDbDatabase::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (pFiler->rdString() != OdString(kSignature))
    return eInvalidDrawing;
  if (pFiler->rdInt32() > kFormatVersion)
    return eInvalidDrawing;
  // Ids read from the stream belong to this drawing.
  OdDbMemoryFiler* memoryFiler = dynamic_cast<OdDbMemoryFiler*>(pFiler);
  OdDbDatabase* filerDb = memoryFiler ? memoryFiler->database() : nullptr;
  if (memoryFiler)
    memoryFiler->setDatabase(this);

  clearUndo();
  d->m_groupOpen = false;
  d->dropAllObjects();
  const bool wasLoading = d->m_loading;
  d->m_loading = true;
  OdResult result = eOk;
  try {
    d->readHeader(pFiler);
    forEachRoot(d,
                [&](OdDbObjectId& id) { id = OdDbObjectId(this, pFiler->rdHardOwnershipId().getHandle()); });
    d->m_handseed = pFiler->rdUInt64();
    d->m_summary = OdRxObjectImpl<OdDbDatabaseSummaryInfo>::createObject();
    readSummary(pFiler, d->m_summary);

    const OdInt32 count = pFiler->rdInt32();
    for (OdInt32 i = 0; i < count; ++i) {
      OdRxClass* cls = pFiler->rdClassTag();
      const OdDbHandle handle(pFiler->rdUInt64());
      const OdUInt32 length = pFiler->rdUInt32();
      const OdUInt64 start = pFiler->tell();
      OdDbObjectPtr obj = cls ? OdDbObject::cast(cls->create()) : OdDbObjectPtr();
      if (obj) {
        d->addObject(obj, OdDbObjectId::kNull, handle);
        obj->dwgIn(pFiler);
        OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
        impl->m_isNew = false;
        impl->m_modified = false;
        impl->m_openMode = OdDb::kNotOpen;
      }
      // An object of a class this program does not know is left out whole.
      pFiler->seek(static_cast<OdInt64>(start + length));
    }
  } catch (const OdError& e) {
    result = e.code() == eOk ? eInvalidDrawing : e.code();
  }
  const OdUInt64 seed = d->m_handseed;
  for (auto& entry : d->m_objects)
    d->m_handseed = std::max<OdUInt64>(d->m_handseed, entry.first + 1);
  d->m_handseed = std::max(seed, d->m_handseed);
  d->m_loading = wasLoading;
  d->m_modified = false;
  if (memoryFiler)
    memoryFiler->setDatabase(filerDb);
  return result;
}

void OdDbDatabase::writeFile(OdStreamBuf* pStream, OdDb::SaveType type, OdDb::DwgVersion version,
                             bool /*saveThumbnailImage*/, int dxfPrecision)
{
  if (!pStream)
    throw OdError(eNullObjectPointer);
  if (type == OdDb::kDwg)
    throw OdError(OdString(L"Saving in DWG format is not available; save the drawing as DXF."),
                  eNotImplementedYet);
  const OdDbDxfIo io = oddbDxfIo();
  if (type == OdDb::kDxb) {
    if (!io.writeBinary)
      throw OdError(OdString(L"No binary DXF writer is available."), eNotImplementedYet);
    io.writeBinary(this, pStream, version);
    return;
  }
  if (type != OdDb::kDxf)
    throw OdError(OdString(L"This save type is not known."), eInvalidInput);
  if (!io.write)
    throw OdError(OdString(L"No DXF writer is available."), eNotImplementedYet);
  io.write(this, pStream, version, dxfPrecision);
}

void oddbReadDatabase(OdDbDatabase* pDb, OdStreamBuf* pStream, bool recover)
{
  if (!pStream)
    throw OdError(eNullObjectPointer);
  // A DWG file starts with its version text ("AC1032" ...); a file named .dwg is taken as one.
  // This library reads none, and no recovery would: such a file is not recoverable here.
  const OdUInt64 start = pStream->tell();
  char head[6] = {};
  const OdUInt64 available = pStream->length() - start;
  const OdUInt32 probe = static_cast<OdUInt32>(std::min<OdUInt64>(available, sizeof(head)));
  if (probe) {
    pStream->getBytes(head, probe);
    pStream->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
  }
  const OdString name = pStream->fileName();
  const bool dwgName = name.getLength() >= 4 && name.right(4).iCompare(L".dwg") == 0;
  if (dwgName || (probe >= 6 && head[0] == 'A' && head[1] == 'C' && head[2] >= '0' && head[2] <= '9' &&
                  head[5] >= '0' && head[5] <= '9'))
    throw OdError(OdString(L"DWG files cannot be read; open the drawing as DXF."), eDwgNotRecoverable);
  const OdDbDxfIo io = oddbDxfIo();
  if (!(recover ? io.recover : io.read))
    throw OdError(OdString(L"No DXF reader is available."), eNotImplementedYet);
  OdDbDatabaseImpl* d = OdDbDatabaseImpl::of(pDb);
  const bool wasLoading = d->m_loading;
  d->m_loading = true;
  d->m_readWithoutFields = false;
  try {
    (recover ? io.recover : io.read)(pDb, pStream);
  } catch (...) {
    d->m_loading = wasLoading;
    throw;
  }
  // Fields evaluated on open are evaluated while the drawing still counts as loading: their
  // evaluators may note what can only be answered once the drawing is a document.
  try {
    if (!d->m_readWithoutFields)
      odDbEvaluateFields(pDb, OdDbField::kOnOpen);
  } catch (const OdError&) {
    // A field that cannot be evaluated keeps the value the file gave.
  }
  d->m_readWithoutFields = false;
  d->m_loading = wasLoading;
  d->m_modified = false;
}

void OdDbDatabase::readFile(OdStreamBuf* pStream, bool /*partialLoad*/)
{
  oddbReadDatabase(this, pStream, false);
}
