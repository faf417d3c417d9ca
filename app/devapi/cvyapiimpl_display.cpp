// Colour numbers and their RGB values, the window colour preferences, and the extents of an
// entity, a selection set or the drawing.
#include <algorithm>

#include "CmColor.h"
#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// The preferences keep red in the lowest byte; the interface's values have it in bits 16-23.
std::uint32_t swapRedBlue(std::uint32_t value)
{
  return ((value & 0xff) << 16) | (value & 0xff00) | ((value >> 16) & 0xff);
}
} // namespace

int CVyAPIImpl::qpx_getrgb(int number)
{
  ResetVCERRNO();
  OdCmColor colour;
  colour.setColorIndex(static_cast<OdInt16>(number));
  return static_cast<int>(OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(colour.colorIndex())));
}

int CVyAPIImpl::qpx_getcolorref(int number, std::uint32_t* rgb)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (number < 0 || number > 256 || !rgb || !m_document || !db)
    return QPX_ERROR;
  try {
    if (number == 256) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(db->getCLAYER().openObject());
      if (layer.isNull())
        return QPX_ERROR;
      number = layer->color().colorIndex();
      if (number < 1 || number > 255)
        number = 7;
    }
    if (number == 0) {
      CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
      if (!display)
        return QPX_ERROR;
      *rgb = swapRedBlue(display->GetGraphicsWinModelBackgrndColor());
      return QPX_OK;
    }
    *rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(number));
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_setcolorref(int, std::uint32_t, std::uint32_t*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_getdesktopcolor(int kind, int* number)
{
  ResetVCERRNO();
  if (kind < 0 || kind > 5 || !number)
    return QPX_ERROR;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (kind == 1 || kind == 5) {
    *number = 7;
    return QPX_OK;
  }
  if (!display)
    return QPX_ERROR;
  std::uint32_t stored = 0;
  if (kind == 0)
    stored = display->GetGraphicsWinModelBackgrndColor();
  else if (kind == 2)
    stored = display->GetCrosshairXAxisColor();
  else if (kind == 3)
    stored = display->GetCrosshairYAxisColor();
  else
    stored = display->GetCrosshairZAxisColor();
  *number = OdCmEntityColor::lookUpACI(static_cast<OdUInt8>(stored & 0xff), static_cast<OdUInt8>((stored >> 8) & 0xff),
                                       static_cast<OdUInt8>((stored >> 16) & 0xff)) &
            0xff;
  return QPX_OK;
}

int CVyAPIImpl::qpx_setdesktopcolor(int kind, int number)
{
  ResetVCERRNO();
  if (kind < 0 || kind > 5 || number < 0 || number > 256)
    return QPX_ERROR;
  if (kind == 1 || kind == 5)
    return QPX_OK;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (!display)
    return QPX_ERROR;
  const unsigned int value = swapRedBlue(OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(number & 0xff)));
  if (kind == 0)
    display->SetGraphicsWinModelBackgrndColor(value);
  else if (kind == 2)
    display->SetCrosshairXAxisColor(value);
  else if (kind == 3)
    display->SetCrosshairYAxisColor(value);
  else
    display->SetCrosshairZAxisColor(value);
  return QPX_OK;
}

int CVyAPIImpl::qpx_boundingbox(const qpx_name name, double* minimum, double* maximum)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !minimum || !maximum)
    return QPX_ERROR;
  auto store = [&](const OdGePoint3d& low, const OdGePoint3d& high) {
    minimum[0] = low.x, minimum[1] = low.y, minimum[2] = low.z;
    maximum[0] = high.x, maximum[1] = high.y, maximum[2] = high.z;
  };
  try {
    if (!name || (name[0] == 0 && name[1] == 0)) {
      if (db->getActiveLayoutBTRId() == db->getModelSpaceId())
        store(db->getEXTMIN(), db->getEXTMAX());
      else
        store(db->getPEXTMIN(), db->getPEXTMAX());
      return QPX_OK;
    }
    std::vector<OdDbObjectId> ids;
    int length = 0;
    if (GetSelectionSets().GetSS(name) && qpx_sslength(name, &length) == QPX_OK) {
      for (int i = 0; i < length; ++i) {
        qpx_name member = {0, 0};
        OdDbObjectId id;
        if (qpx_ssname(name, i, member) == QPX_OK && CVyAPI::GetObjectId(member, id) == QPX_OK)
          ids.push_back(id);
      }
    } else {
      OdDbObjectId id;
      const int code = CVyAPI::GetObjectId(name, id);
      if (code != QPX_OK)
        return code;
      if (id.isNull() || !id.isValid())
        return QPX_ERROR;
      ids.push_back(id);
    }
    OdGeExtents3d total;
    bool any = false;
    for (const OdDbObjectId& id : ids) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      OdGeExtents3d one;
      if (entity.isNull() || entity->getGeomExtents(one) != eOk || !one.isValidExtents())
        continue;
      if (any)
        total.addExt(one);
      else
        total = one;
      any = true;
    }
    if (!any)
      return QPX_ERROR;
    store(total.minPoint(), total.maxPoint());
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

namespace
{
struct Descriptor
{
  short number;
  OdGePoint2d low, high;
};

// A paper-space viewport's corners: its centre less and plus half its size.
Descriptor paperDescriptor(const OdDbViewport* viewport)
{
  const OdGePoint3d centre = viewport->centerPoint();
  const double halfWidth = viewport->width() / 2.0, halfHeight = viewport->height() / 2.0;
  return {viewport->number(), OdGePoint2d(centre.x - halfWidth, centre.y - halfHeight),
          OdGePoint2d(centre.x + halfWidth, centre.y + halfHeight)};
}

// The model-space viewport records of the active configuration, by object id, and the current
// one (the first in table order).
std::vector<OdDbObjectId> activeRecords(OdDbDatabase* db, OdDbObjectId& current)
{
  std::vector<OdDbObjectId> records;
  OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
  if (table.isNull())
    return records;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(it->getRecordId().openObject());
    if (record.isNull() || record->getName().iCompare(L"*Active") != 0)
      continue;
    if (current.isNull())
      current = record->objectId();
    records.push_back(record->objectId());
  }
  std::sort(records.begin(), records.end());
  return records;
}
} // namespace

int CVyAPIImpl::qpx_vportsW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  *list = nullptr;
  CVyDatabase* db = GetVyDatabase();
  if (!m_document || !db)
    return QPX_ERROR;
  std::vector<Descriptor> found;
  try {
    OdDbObjectId current;
    const std::vector<OdDbObjectId> records = activeRecords(db, current);
    const bool model = db->getActiveLayoutBTRId() == db->getModelSpaceId();
    auto position = [&](const OdDbObjectId& id) {
      return static_cast<short>(std::find(records.begin(), records.end(), id) - records.begin());
    };
    auto recordDescriptor = [&](const OdDbViewportTableRecord* record) {
      return Descriptor{static_cast<short>(position(record->objectId()) + 2), record->lowerLeftCorner(),
                        record->upperRightCorner()};
    };
    OdDbObjectId first;
    if (db->getTILEMODE() && position(current) < static_cast<short>(records.size())) {
      OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(current.openObject());
      found.push_back(recordDescriptor(record.get()));
      first = current;
    } else {
      OdDbViewportPtr viewport = OdDbViewport::cast(db->activeViewportId().openObject());
      if (!viewport.isNull()) {
        found.push_back(paperDescriptor(viewport.get()));
        first = viewport->objectId();
      }
    }
    std::vector<OdDbObjectId> others = records;
    if (!model) {
      others.clear();
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
      OdDbLayoutPtr layout = block.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(block->getLayoutId().openObject());
      if (!layout.isNull())
        for (const OdDbObjectId& id : layout->getViewportArray())
          others.push_back(id);
    }
    for (const OdDbObjectId& id : others) {
      if (id == first)
        continue;
      OdDbObjectPtr object = id.openObject();
      if (OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(object)) {
        Descriptor d = recordDescriptor(record.get());
        found.push_back(d);
      } else if (OdDbViewportPtr viewport = OdDbViewport::cast(object)) {
        found.push_back(paperDescriptor(viewport.get()));
      }
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  qpx_resbufW* head = nullptr;
  qpx_resbufW** tail = &head;
  for (const Descriptor& d : found) {
    const double low[3] = {d.low.x, d.low.y, 0.0}, high[3] = {d.high.x, d.high.y, 0.0};
    qpx_resbufW* three =
      qpx_buildlistW(QPX_T_SHORT, static_cast<int>(d.number), QPX_T_POINT, low, QPX_T_POINT, high, 0);
    if (!three) {
      qpx_relrbW(head);
      return QPX_ERROR;
    }
    *tail = three;
    while (*tail)
      tail = &(*tail)->next;
  }
  *list = head;
  return QPX_OK;
}

int CVyAPIImpl::qpx_vportsA(qpx_resbufA** list)
{
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* wide = nullptr;
  const int result = qpx_vportsW(&wide);
  *list = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return result;
}
