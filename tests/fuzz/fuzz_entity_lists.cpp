// Entity lists from add-ins and LISP programs written back into objects: any sequence of groups,
// each holding a value of its group's kind, is read by the object's reader or refused, and the
// object still gives its list afterwards.
#include <cstdint>
#include <cstring>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDimStyleTableRecord.h"
#include "DbDictionary.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "DbViewTableRecord.h"
#include "DbViewportTableRecord.h"
#include "DbXrecord.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvybagfilerimpl.h"
#include "fuzzsdk.h"

namespace
{
// Reads the input as groups: a 16-bit code, then the value its kind takes.
struct Reader
{
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  // Gives 0 once the input is used up, so a value cut short is filled with zeros.
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  double real()
  {
    std::int16_t whole = static_cast<std::int16_t>(byte() | (byte() << 8));
    // Eighths are exact in a double and keep each real finite, from -4096 to 4095.875: a 16-bit
    // value of 20 gives 2.5.
    return whole / 8.0;
  }
};

// The caller owns the returned list and releases it with qpx_relrbW; it is null when no input is
// left.
qpx_resbufW* listOf(CVyAPIImpl& api, Reader& in)
{
  qpx_resbufW* head = nullptr;
  for (int count = 0; in.more() && count < 200; ++count) {
    // The remainder keeps the sign, so codes run from -1071 to 1071: 1080 becomes 8, and -3 stays
    // -3.
    const int code = static_cast<std::int16_t>(in.byte() | (in.byte() << 8)) % 1072;
    // The kind decides what the pointer given to qpxi_resbuf_addW points at, so each case must
    // pass the type its kind stands for.
    const int kind = VyQpxKind(code);
    switch (kind) {
    case QPX_T_STRING: {
      std::wstring text;
      // Up to 15 characters; a zero among them ends the text early, as it is passed without a
      // length.
      for (int n = in.byte() % 16; n > 0; --n)
        text.push_back(static_cast<wchar_t>(in.byte()));
      api.qpxi_resbuf_addW(head, code, text.c_str());
      break;
    }
    case QPX_T_REAL:
    case QPX_T_ANGLE: {
      const double v = in.real();
      api.qpxi_resbuf_addW(head, code, &v);
      break;
    }
    case QPX_T_POINT3D: {
      // A braced list is evaluated left to right, so the coordinates are read in order.
      const double p[3] = {in.real(), in.real(), in.real()};
      api.qpxi_resbuf_addW(head, code, p);
      break;
    }
    case QPX_T_SHORT: {
      const std::int16_t v = static_cast<std::int16_t>(in.byte() | (in.byte() << 8));
      api.qpxi_resbuf_addW(head, code, &v);
      break;
    }
    case QPX_T_LONG: {
      // Three bytes make 0 to 0xFFFFFF, so a long is never negative here.
      const std::int32_t v = in.byte() | (in.byte() << 8) | (in.byte() << 16);
      api.qpxi_resbuf_addW(head, code, &v);
      break;
    }
    case QPX_T_ENTITY_NAME: {
      const qpx_name n = {0, in.byte()};
      api.qpxi_resbuf_addW(head, code, n);
      break;
    }
    case QPX_T_BINARY: {
      char bytes[8] = {0};
      const int n = in.byte() % 8;
      for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(in.byte());
      // The count, 0 to 7, goes along because binary data may hold zero bytes.
      api.qpxi_resbuf_addW(head, code, bytes, n);
      break;
    }
    default:
      api.qpxi_resbuf_addW(head, code == -3 ? QPX_T_SHORT : QPX_T_NONE, nullptr);
      for (qpx_resbufW* tail = head; tail; tail = tail->next)
        if (!tail->next)
          tail->type = static_cast<std::int16_t>(code);
      break;
    }
  }
  return head;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // One byte chooses the object and at least one more must be left for the list.
  if (size < 2)
    return 0;
  // The drawing and the API object are shared by all inputs of the process, which is why each run
  // erases its object at the end.
  static OdDbDatabasePtr db = noru::fuzz::sdkHost().createDatabase(true, OdDb::kMetric);
  static CVyAPIImpl api;
  Reader in{data, size};
  // The top bit selects the table records of the first switch, and bit 8 is later passed to
  // oddbEntModEx. So 0x82 (130, remainder 1 by 3) makes a view record, and 0x0A (10, remainder 4
  // by 6) an xrecord with bit 8 set.
  const std::uint8_t choice = in.byte();
  OdDbObjectPtr object;
  // Views, viewports and dimension styles read the most groups of the table records.
  OdDbObjectId tableId = db->getLayerTableId();
  if (choice & 0x80) {
    switch (choice % 3) {
    case 0:
      object = OdDbViewportTableRecord::createObject();
      tableId = db->getViewportTableId();
      break;
    case 1:
      object = OdDbViewTableRecord::createObject();
      tableId = db->getViewTableId();
      break;
    default:
      object = OdDbDimStyleTableRecord::createObject();
      tableId = db->getDimStyleTableId();
      break;
    }
  } else {
    switch (choice % 6) {
    case 0:
      object = OdDbLine::createObject();
      break;
    case 1:
      object = OdDbCircle::createObject();
      break;
    case 2: {
      OdDbPolylinePtr p = OdDbPolyline::createObject();
      p->addVertexAt(0, OdGePoint2d(0, 0));
      object = p;
      break;
    }
    case 3:
      object = OdDbText::createObject();
      break;
    case 4:
      object = OdDbXrecord::createObject();
      break;
    default:
      // tableId already names the layer table, so this case leaves it alone.
      object = OdDbLayerTableRecord::createObject();
      break;
    }
  }
  OdDbObjectId id;
  // The object is filed in the drawing first because the list is applied to it through its id:
  // entities go to model space, records to their own table, anything else to the named objects
  // dictionary.
  if (OdDbEntityPtr entity = OdDbEntity::cast(object)) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(entity);
  } else if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object)) {
    record->setName(OdString(L"L") + OdString(std::to_wstring(size).c_str()));
    OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
    // The name comes from the input's size, 40 bytes giving "L40". If it is taken, the run ends
    // before a list exists, so there is nothing to release.
    if (table->has(record->getName()))
      return 0;
    id = table->add(record);
  } else {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    id = nod->setAt(L"FUZZ", object);
  }
  qpx_resbufW* list = listOf(api, in);
  {
    // This scope closes the object opened for writing before it is read back and opened again
    // below.
    OdDbObjectPtr open = id.openObject(OdDb::kForWrite);
    if (open)
      oddbEntModEx(open.get(), list, (choice & 8) != 0, &api);
  }
  api.qpx_relrbW(list);
  // Read back whether or not the change was accepted; the list returned is released at once.
  api.qpx_relrbW(oddbEntGetEx(id, &api, false));
  if (OdDbObjectPtr open = id.openObject(OdDb::kForWrite))
    open->erase();
  return 0;
}
