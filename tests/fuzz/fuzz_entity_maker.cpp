// Sequences of entity lists from add-ins and LISP programs given to entmake: any order of
// POLYLINE, VERTEX, SEQEND, INSERT, ATTRIB, BLOCK, ENDBLK, DIMENSION and plain lists, each with
// any groups of its kinds' values, makes entities, collects pieces or is refused; whatever it
// made is read back as entity lists afterwards. A crash, a hang or a sanitizer finding is a fault.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvybagfilerimpl.h"
#include "fuzzsdk.h"

namespace
{
// The drawing as the developer API reaches it: the SDK's database with the program's face.
class FuzzDatabase : public CVyDatabase
{
public:
  bool SaveFile(const CVyFileData*, bool) override { return false; }
  bool LockFile(bool) override { return false; }
  CVyUnitsFormatter* GetUnitsFormatter() override { return nullptr; }
  CVyFileData* GetFileData() override { return nullptr; }
  void SetFileData(const CVyFileData&) const override {}
  OdGsModel* GetVyGsModel() override { return nullptr; }
  const OdGsModel* GetVyGsModel() const override { return nullptr; }
  void StartUndoRecord(const CVyString&) override {}
  CVyDatabaseHistory* GetDatabaseHistory() override { return nullptr; }
  OdDbObjectId GetActiveBlockId() override { return getModelSpaceId(); }
  bool IsModelLayoutActive() override { return true; }
  OdDbObjectId GetActiveViewportId() override { return OdDbObjectId(); }
};

class FuzzDocument : public CVyDocument
{
public:
  CVyDatabase* database = nullptr;
  CVyDatabase* GetVyDatabase() override { return database; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

struct Reader
{
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  double real()
  {
    std::int16_t whole = static_cast<std::int16_t>(byte() | (byte() << 8));
    return whole / 8.0;
  }
};

const wchar_t* const kNames[] = {L"POLYLINE", L"VERTEX", L"SEQEND", L"INSERT",  L"ATTRIB",   L"BLOCK",
                                 L"ENDBLK",   L"LINE",   L"CIRCLE", L"3DLINE", L"DIMENSION", L"TEXT",
                                 L"LAYER",    L"NOSUCH", L"POINT",  L"ARC"};

// The groups that give these lists their meaning come first among the codes the input picks.
const int kCodes[] = {2, 10, 11, 40, 70, 66, 1, 8, 62, 410, 41, 50, 71, 13, 14, 3};

// One list: its group 0, then up to 24 groups, each a code and a value of its kind.
qpx_resbufW* listOf(CVyAPIImpl& api, Reader& in)
{
  qpx_resbufW* head = nullptr;
  const std::uint8_t name = in.byte();
  api.qpxi_resbuf_addW(head, 0, kNames[name % (sizeof(kNames) / sizeof(kNames[0]))]);
  for (int count = in.byte() % 24; count > 0 && in.more(); --count) {
    const std::uint8_t pick = in.byte();
    const int code = pick < 0xC0 ? kCodes[pick % (sizeof(kCodes) / sizeof(kCodes[0]))] : pick * 4;
    switch (VyQpxKind(code)) {
    case QPX_T_STRING: {
      std::wstring text;
      for (int n = in.byte() % 8; n > 0; --n)
        text.push_back(static_cast<wchar_t>(L'*' + in.byte() % 80));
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
      const std::int32_t v = in.byte() | (in.byte() << 8);
      api.qpxi_resbuf_addW(head, code, &v);
      break;
    }
    default:
      break;
    }
  }
  return head;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 2)
    return 0;
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
  // Each input works on a drawing of its own, so that no input's blocks meet another's.
  OdSmartPtr<FuzzDatabase> db = OdRxObjectImpl<FuzzDatabase>::createObject();
  db->setAppServices(&host);
  db->initialize(OdDb::kMetric);
  OdStaticRxObject<FuzzDocument> document;
  document.database = db.get();
  {
    CVyAPIImpl api;
    api.SetDatabase(&document);
    Reader in{data, size};
    for (int calls = 0; in.more() && calls < 64; ++calls) {
      qpx_resbufW* list = listOf(api, in);
      qpx_name made = {0, 0};
      api.qpx_entmakexW(list, made);
      api.qpx_relrbW(list);
    }
    // Whatever was made reads back as lists.
    std::set<OdUInt64> seen;
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
      for (OdDbObjectIteratorPtr e = block ? block->newIterator() : OdDbObjectIteratorPtr(); e && !e->done();
           e->step())
        if (seen.insert(e->objectId().getHandle().value()).second)
          api.qpx_relrbW(oddbEntGetEx(e->objectId(), &api, false));
    }
    api.SetDatabase(nullptr);
  }
  document.database = nullptr;
  return 0;
}
