// The entity-list filer, the list builders and the write-back of lists into objects.
#include "devapi/cvybagfilerimpl.h"

#include <cstring>
#include <set>
#include <vector>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbFace.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbPoint.h"
#include "DbPolylines.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbText.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbRawDxfObject.h"
#include "DxfCode.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyapi.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Codes whose values are 64 bits wide: the node keeps the whole value in its first name word.
bool isWideInteger(int code) { return code >= 160 && code <= 169; }
} // namespace

// One filer serves both directions: with a list it reads, with null it writes a new one. An
// earlier written chain is forgotten here, not released, so it has to be taken with takeResBuf
// before the filer is set up again.
void CVyBagFilerImpl::init(OdDbDatabase* database, OdDb::DwgVersion version, qpx_resbufW* list, CVyAPIImpl* api)
{
  m_database = database;
  m_version = version;
  m_api = api;
  m_head = m_tail = nullptr;
  m_current = m_first = list;
  // The first node counts as peeked but not consumed; otherwise the first peek would step past it.
  m_pending = list != nullptr;
  m_code = list ? list->type : -9999;
  m_includeDefaults = false;
  m_failed = false;
}

// Ownership of the written chain passes to the caller, who has to keep or release it. A second
// call returns null.
qpx_resbufW* CVyBagFilerImpl::takeResBuf()
{
  qpx_resbufW* head = m_head;
  m_head = m_tail = nullptr;
  return head;
}

// Reading: the current node is the one last peeked or consumed; a peek steps past a consumed one.
void CVyBagFilerImpl::peek()
{
  // Stepping depends on m_pending, so repeated peeks stay on the same node.
  if (!m_pending && m_current)
    m_current = m_current->next;
  m_code = m_current ? m_current->type : -9999;
  m_pending = true;
}

int CVyBagFilerImpl::currentGroupCode()
{
  peek();
  return m_code;
}

// Marks the end of one section of the object: the end of the list, a group 0, a subclass marker
// (100) or the first application of extended data (1001). atEndOfObject is narrower and stops at
// the list's end or a group 0.
bool CVyBagFilerImpl::atEOF()
{
  if (!m_pending) {
    if (!m_current)
      return true;
    peek();
  }
  return !m_current || m_code == 0 || m_code == 100 || m_code == 1001;
}

bool CVyBagFilerImpl::atEndOfObject()
{
  peek();
  return !m_current || m_code == 0;
}

bool CVyBagFilerImpl::atExtendedData()
{
  peek();
  return m_current && m_code == 1001;
}

bool CVyBagFilerImpl::atSubclassData(const OdString& name)
{
  peek();
  if (!m_current || m_code != 100 || !m_current->value.string)
    return false;
  // On another name the marker stays unread, so that a later call can still match it.
  if (name.compare(m_current->value.string) != 0)
    return false;
  m_pending = false;
  return true;
}

// Consumes the node and returns its group code, after which the rd functions take the value from
// it. Past the end the code is -9999.
int CVyBagFilerImpl::nextItem()
{
  peek();
  m_pending = false;
  return m_code;
}

// Only marks the current node as unread again; calling it twice does not go back two nodes.
void CVyBagFilerImpl::pushBackItem()
{
  if (m_current)
    m_pending = true;
}

OdUInt64 CVyBagFilerImpl::tell() const
{
  // The node's place and whether it is still to be read; past the end counts as one more node.
  OdUInt64 index = 0;
  // Walks from the start of the list, so the cost grows with the position. With the third node
  // current the index is 2, and the result is 4 once it is consumed and 5 while it is still to be
  // read.
  for (const qpx_resbufW* node = m_first; node && node != m_current; node = node->next)
    ++index;
  return index * 2 + (m_pending ? 1 : 0);
}

// The inverse of tell, for offsets from the start: 5 gives two steps to the third node, and the
// odd remainder makes it pending again.
void CVyBagFilerImpl::seek(OdInt64 offset, OdDb::FilerSeekType seekType)
{
  if (seekType != OdDb::kSeekFromStart || offset < 0)
    throw OdError(eNotApplicable);
  qpx_resbufW* node = m_first;
  for (OdInt64 index = offset / 2; node && index > 0; --index)
    node = node->next;
  m_current = node;
  // An offset past the end leaves no node, and then nothing may be pending.
  m_pending = (offset % 2) != 0 && node;
  m_code = node ? node->type : -9999;
}

// Past the end of the list the readers give empty values: the SDK's readers stop at the end of
// the object first.
OdString CVyBagFilerImpl::rdString()
{
  const qpx_resbufW* n = node();
  if (!n || !n->value.string)
    return OdString();
  // The kind of the group code tells which member of the value is filled; for kinds without text
  // the answer is an empty string.
  const int kind = VyQpxKind(n->type);
  if (kind != QPX_T_STRING && kind != QPX_T_RESBUF && kind != QPX_T_GROUP0)
    return OdString();
  return OdString(n->value.string);
}

bool CVyBagFilerImpl::rdBool() { return rdInt16() != 0; }
OdInt8 CVyBagFilerImpl::rdInt8() { return static_cast<OdInt8>(rdInt16()); }
OdUInt8 CVyBagFilerImpl::rdUInt8() { return static_cast<OdUInt8>(rdInt16()); }
// The cast restores what wrUInt16 stored with a sign: 40000 is kept as -25536 and comes back as
// 40000.
OdUInt16 CVyBagFilerImpl::rdUInt16() { return static_cast<OdUInt16>(rdInt16()); }
OdUInt32 CVyBagFilerImpl::rdUInt32() { return static_cast<OdUInt32>(rdInt32()); }

OdInt16 CVyBagFilerImpl::rdInt16()
{
  const qpx_resbufW* n = node();
  if (!n)
    return 0;
  // A group of the long kind is cut to its low 16 bits: 70000 reads as 4464.
  return VyQpxKind(n->type) == QPX_T_LONG ? static_cast<OdInt16>(n->value.longValue) : n->value.shortValue;
}

OdInt32 CVyBagFilerImpl::rdInt32()
{
  const qpx_resbufW* n = node();
  if (!n)
    return 0;
  // In a group of the short kind only the short member is filled, so it is read there and widened
  // with its sign.
  return VyQpxKind(n->type) == QPX_T_SHORT ? n->value.shortValue : n->value.longValue;
}

OdInt64 CVyBagFilerImpl::rdInt64()
{
  const qpx_resbufW* n = node();
  if (!n)
    return 0;
  // Codes 160 to 169 are read from the name word where wrInt64 puts them; other codes give their
  // 32-bit value, widened.
  if (isWideInteger(n->type))
    return static_cast<OdInt64>(n->value.name[0]);
  return rdInt32();
}

OdUInt64 CVyBagFilerImpl::rdUInt64() { return static_cast<OdUInt64>(rdInt64()); }

OdDbHandle CVyBagFilerImpl::rdHandle()
{
  const OdString text = rdString();
  // A handle travels as text, in the form wrHandle writes. Empty text gives the null handle.
  return text.isEmpty() ? OdDbHandle() : OdDbHandle(text);
}

OdDbObjectId CVyBagFilerImpl::rdObjectId()
{
  const qpx_resbufW* n = node();
  OdDbObjectId id;
  // A group of any other kind gives a null id.
  if (n && VyQpxKind(n->type) == QPX_T_ENTITY_NAME)
    CVyAPI::GetObjectId(n->value.name, id);
  return id;
}

double CVyBagFilerImpl::rdAngle() { return rdDouble(); }

double CVyBagFilerImpl::rdDouble()
{
  const qpx_resbufW* n = node();
  if (!n)
    return 0.0;
  // Integer groups are converted, so a caller that expects a real gets the number whichever of
  // these kinds the code has.
  switch (VyQpxKind(n->type)) {
  case QPX_T_SHORT:
    return n->value.shortValue;
  case QPX_T_LONG:
    return n->value.longValue;
  default:
    return n->value.real;
  }
}

// In the R12 form a point's y and z stand in their own groups behind the x group.
bool CVyBagFilerImpl::takeCoordinate(int code, double& value)
{
  // Looks only at the node right behind a consumed one. Without a match neither the position nor
  // the value changes, so a missing group does no harm.
  if (!m_current || m_pending || !m_current->next || m_current->next->type != code)
    return false;
  m_current = m_current->next;
  value = m_current->value.real;
  m_code = code;
  return true;
}

void CVyBagFilerImpl::rdPoint3d(OdGePoint3d& point)
{
  const qpx_resbufW* n = node();
  if (!n) {
    point = OdGePoint3d();
    return;
  }
  // Saved first, because takeCoordinate moves the current node.
  const int code = n->type;
  point.set(n->value.point[0], n->value.point[1], n->value.point[2]);
  // Behind group 10 the y is taken from a 20 and the z from a 30, if they follow. Extended data,
  // from 1000 on, keeps its points whole in one node.
  if (m_version <= OdDb::kDHL_1009 && code < 1000) {
    takeCoordinate(code + 10, point.y);
    takeCoordinate(code + 20, point.z);
  }
}

// Goes through the 3D reader so that y and z groups behind the x are consumed as well; left
// unread, they would turn up as groups of their own.
void CVyBagFilerImpl::rdPoint2d(OdGePoint2d& point)
{
  OdGePoint3d p;
  rdPoint3d(p);
  point.set(p.x, p.y);
}

void CVyBagFilerImpl::rdVector2d(OdGeVector2d& vector)
{
  OdGePoint3d p;
  rdPoint3d(p);
  vector.set(p.x, p.y);
}

void CVyBagFilerImpl::rdVector3d(OdGeVector3d& vector)
{
  OdGePoint3d p;
  rdPoint3d(p);
  vector.set(p.x, p.y, p.z);
}

void CVyBagFilerImpl::rdScale3d(OdGeScale3d& scale)
{
  OdGePoint3d p;
  rdPoint3d(p);
  scale.set(p.x, p.y, p.z);
}

void CVyBagFilerImpl::rdBinaryChunk(OdBinaryData& data)
{
  data.clear();
  const qpx_resbufW* n = node();
  if (!n || VyQpxKind(n->type) != QPX_T_BINARY || n->value.binary.length <= 0 || !n->value.binary.data)
    return;
  const auto* bytes = reinterpret_cast<const OdUInt8*>(n->value.binary.data);
  for (int i = 0; i < n->value.binary.length; ++i)
    data.append(bytes[i]);
}

void CVyBagFilerImpl::copyItem(OdDbDxfFiler* source)
{
  if (!source)
    return;
  const int code = source->nextItem();
  source->pushBackItem();
  source->nextItem();
  // The type of the code chooses matching read and write calls. Small integers and booleans travel
  // as 16 bits, as in the wr functions below, and an object id without an entity name adds no
  // group.
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Point: {
    OdGePoint3d p;
    source->rdPoint3d(p);
    wrPoint3d(code, p);
    break;
  }
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    wrDouble(code, source->rdDouble());
    break;
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer8:
  case OdDxfCode::Bool:
    wrInt16(code, source->rdInt16());
    break;
  case OdDxfCode::Integer32:
    wrInt32(code, source->rdInt32());
    break;
  case OdDxfCode::Integer64:
    wrInt64(code, source->rdInt64());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    wrObjectId(code, source->rdObjectId());
    break;
  default:
    wrString(code, source->rdString());
    break;
  }
}

// Writing: one node per group through the API object's allocator, then the group code as its type.
void CVyBagFilerImpl::append(int kind, int code, const void* value, int length)
{
  // After the first failed allocation nothing more is added. The writers return no error, so the
  // caller has to ask failed() at the end.
  if (m_failed || !m_api)
    return;
  // A value its group code does not hold (text under -3, say) is written empty in the code's own
  // kind: every releaser of the list goes by the code.
  const int codeKind = VyQpxKind(code);
  const bool codeText = codeKind == QPX_T_STRING || codeKind == QPX_T_RESBUF || codeKind == QPX_T_GROUP0;
  // A number written under a text code becomes an empty text, and text under a real code a zero.
  // The nested call passes a kind that fits the code, so it does not nest again.
  if (codeText != (kind == QPX_T_STRING) || (codeKind == QPX_T_BINARY) != (kind == QPX_T_BINARY)) {
    const std::int16_t zero = 0;
    if (codeText)
      append(QPX_T_STRING, code, L"");
    else if (codeKind == QPX_T_BINARY)
      append(QPX_T_BINARY, code, nullptr, 0);
    else
      append(QPX_T_SHORT, code, &zero);
    return;
  }
  qpx_resbufW* node = nullptr;
  // The allocator may leave a partly made node behind, hence the release before giving up.
  if (m_api->qpxi_resbuf_addW(node, kind, value, length) != 0) {
    m_api->qpx_relrbW(node);
    m_failed = true;
    return;
  }
  node->type = static_cast<std::int16_t>(code);
  (m_tail ? m_tail->next : m_head) = node;
  m_tail = node;
}

void CVyBagFilerImpl::writeXDataStart()
{
  // The -3 group opens the extended data and carries no information beyond its code; the
  // applications follow it.
  const std::int16_t zero = 0;
  append(QPX_T_SHORT, -3, &zero);
}

void CVyBagFilerImpl::wrName(int code, const OdString& value) { wrString(code, value); }

void CVyBagFilerImpl::wrString(int code, const OdString& value) { append(QPX_T_STRING, code, value.c_str()); }

void CVyBagFilerImpl::wrBool(int code, bool value) { wrInt16(code, value ? 1 : 0); }
void CVyBagFilerImpl::wrInt8(int code, OdInt8 value) { wrInt16(code, value); }
void CVyBagFilerImpl::wrUInt8(int code, OdUInt8 value) { wrInt16(code, static_cast<OdInt16>(value)); }
void CVyBagFilerImpl::wrUInt16(int code, OdUInt16 value) { wrInt16(code, static_cast<OdInt16>(value)); }

void CVyBagFilerImpl::wrInt16(int code, OdInt16 value)
{
  // Without this detour a small integer under a wide code would sit in a member that rdInt64 does
  // not look at.
  if (isWideInteger(code)) {
    wrInt64(code, value);
    return;
  }
  append(QPX_T_SHORT, code, &value);
}

void CVyBagFilerImpl::wrInt32(int code, OdInt32 value)
{
  if (isWideInteger(code)) {
    wrInt64(code, value);
    return;
  }
  append(QPX_T_LONG, code, &value);
}

void CVyBagFilerImpl::wrUInt32(int code, OdUInt32 value) { wrInt32(code, static_cast<OdInt32>(value)); }

// A 64-bit group keeps all its bits; elsewhere the list's long value holds 32.
void CVyBagFilerImpl::wrInt64(int code, OdInt64 value)
{
  if (!isWideInteger(code)) {
    // Keeps the low 32 bits: 4294967301 is written as 5.
    const auto low = static_cast<OdInt32>(value);
    append(QPX_T_LONG, code, &low);
    return;
  }
  const qpx_name wide = {static_cast<std::uint64_t>(value), 0};
  append(QPX_T_ENTITY_NAME, code, wide);
}

void CVyBagFilerImpl::wrUInt64(int code, OdUInt64 value) { wrInt64(code, static_cast<OdInt64>(value)); }

void CVyBagFilerImpl::wrHandle(int code, const OdDbHandle& value) { wrString(code, value.ascii()); }

void CVyBagFilerImpl::wrObjectId(int code, const OdDbObjectId& value)
{
  // A null id, or one that yields no entity name, leaves no group at all, so readers must cope
  // with its absence.
  if (value.isNull())
    return;
  qpx_name name = {0, 0};
  if (CVyAPI::GetEntityName(value, name) != QPX_OK)
    return;
  append(QPX_T_ENTITY_NAME, code, name);
}

void CVyBagFilerImpl::wrAngle(int code, double value, int) { wrDouble(code, value, kDfltPrec); }

// The precision argument is ignored; the node keeps the full double.
void CVyBagFilerImpl::wrDouble(int code, double value, int) { append(QPX_T_REAL, code, &value); }

void CVyBagFilerImpl::wrPoint2d(int code, const OdGePoint2d& value, int)
{
  // A node's point has three coordinates, so a 2D value is filled up with a zero z.
  const double point[3] = {value.x, value.y, 0.0};
  append(QPX_T_POINT3D, code, point);
}

void CVyBagFilerImpl::wrPoint3d(int code, const OdGePoint3d& value, int)
{
  const double point[3] = {value.x, value.y, value.z};
  append(QPX_T_POINT3D, code, point);
}

void CVyBagFilerImpl::wrVector2d(int code, const OdGeVector2d& value, int)
{
  wrPoint2d(code, OdGePoint2d(value.x, value.y), kDfltPrec);
}

void CVyBagFilerImpl::wrVector3d(int code, const OdGeVector3d& value, int)
{
  wrPoint3d(code, OdGePoint3d(value.x, value.y, value.z), kDfltPrec);
}

void CVyBagFilerImpl::wrScale3d(int code, const OdGeScale3d& value, int)
{
  wrPoint3d(code, OdGePoint3d(value.sx, value.sy, value.sz), kDfltPrec);
}

void CVyBagFilerImpl::wrBinaryChunk(int code, const OdUInt8* bytes, OdUInt32 count)
{
  // A node holds at most a 16-bit length: longer data goes in several nodes.
  OdUInt32 done = 0;
  // The test stands at the end so that empty data still writes one empty group. 300 bytes become
  // nodes of 127, 127 and 46.
  do {
    const OdUInt32 part = std::min<OdUInt32>(count - done, 127);
    append(QPX_T_BINARY, code, bytes + done, static_cast<int>(part));
    done += part;
  } while (done < count);
}

// ---------------------------------------------------------------------------------------------
namespace
{
void unlinkBinary(qpx_resbufW*& list, bool keepExtendedBinary, CVyAPIImpl* api)
{
  // Holding the address of the link lets the first node be removed like any other, with the
  // caller's list pointer updated.
  qpx_resbufW** link = &list;
  while (*link) {
    qpx_resbufW* node = *link;
    // Groups 310 to 319 go whatever the flag says; it decides over 1004 alone.
    const bool drop = (node->type >= 310 && node->type <= 319) || (node->type == 1004 && !keepExtendedBinary);
    if (!drop) {
      link = &node->next;
      continue;
    }
    *link = node->next;
    // Cut off first, because the release takes the whole chain behind a node.
    node->next = nullptr;
    api->qpx_relrbW(node);
  }
}

qpx_resbufW* lastNode(qpx_resbufW* list)
{
  while (list && list->next)
    list = list->next;
  return list;
}

// The chain of one application, starting at its 1001 node. The struct releases nothing itself:
// whoever holds it must link the head into a list or release it.
struct AppChain
{
  std::wstring name;
  qpx_resbufW* head;
};

// Cuts the chain behind -3 into one chain per application (data before the first 1001 is dropped).
std::vector<AppChain> cutApplications(qpx_resbufW* data, CVyAPIImpl* api)
{
  std::vector<AppChain> chains;
  qpx_resbufW* orphan = nullptr;
  qpx_resbufW* previous = nullptr;
  for (qpx_resbufW* node = data; node;) {
    qpx_resbufW* next = node->next;
    if (node->type == 1001) {
      // Ends the chain before this application, or the nodes in front of the first one. For 1070,
      // 1001 A, 1000, 1001 B this leaves the 1070 to be released and two chains, A with two nodes
      // and B with one.
      if (previous)
        previous->next = nullptr;
      else
        orphan = nullptr;
      chains.push_back({node->value.string ? node->value.string : L"", node});
    } else if (chains.empty() && !orphan) {
      orphan = node;
    }
    previous = node;
    node = next;
  }
  if (orphan && !chains.empty() && orphan != chains.front().head) {
    // Nodes ahead of the first application belong to none: released.
    qpx_resbufW* end = orphan;
    while (end->next && end->next != chains.front().head)
      end = end->next;
    end->next = nullptr;
    api->qpx_relrbW(orphan);
  } else if (orphan && chains.empty()) {
    // Data without a single 1001 belongs to no application and is released whole, so the caller
    // must not use its old pointer.
    api->qpx_relrbW(orphan);
  }
  return chains;
}

// Names that differ only in case count as the same application.
bool sameApp(const std::wstring& a, const std::wstring& b)
{
  return OdString(a.c_str()).iCompare(OdString(b.c_str())) == 0;
}
} // namespace

// The object's type name of group 0, which the drawing's file writer puts in front of its groups.
OdString dxfTypeName(const OdDbObject* object)
{
  if (const auto* raw = dynamic_cast<const OdDbRawDxfObject*>(object))
    return raw->dxfName();
  // These three kinds get fixed names; the others are asked for the name registered with their
  // class.
  if (object->isKindOf(OdDbDictionary::desc()))
    return L"DICTIONARY";
  if (object->isKindOf(OdDbLayout::desc()))
    return L"LAYOUT";
  if (object->isKindOf(OdDbXrecord::desc()))
    return L"XRECORD";
  return object->isA()->dxfName();
}

qpx_resbufW* oddbEntGetEx(const OdDbObject* object, CVyAPIImpl* api, bool binaryExtendedData)
{
  if (!object || !api)
    return nullptr;
  // Lists without binary data are kept until the object changes.
  CVyQPXCache* cache = binaryExtendedData ? nullptr : api->GetEntityCache();
  if (cache)
    if (qpx_resbufW* kept = cache->get(object))
      return kept;
  CVyBagFilerImpl filer;
  // The null list puts the filer into writing.
  filer.init(object->database(), OdDb::kDHL_CURRENT, nullptr, api);
  try {
    filer.wrString(0, dxfTypeName(object));
    object->dxfOut(&filer);
  } catch (const OdError&) {
    // Whatever was written before the exception is still owned by the filer and has to be taken
    // and released.
    api->qpx_relrbW(filer.takeResBuf());
    return nullptr;
  }
  qpx_resbufW* list = filer.takeResBuf();
  // A failed allocation raises no exception but sets a flag, so a list can be short although
  // dxfOut returned normally.
  if (filer.failed()) {
    api->qpx_relrbW(list);
    return nullptr;
  }
  // Runs before the list is put in the cache, so that cached and fresh answers have the same
  // groups.
  unlinkBinary(list, binaryExtendedData, api);
  if (cache)
    cache->keep(object, list);
  return list;
}

qpx_resbufW* oddbEntGetExWithDefaults(const OdDbObject* object, CVyAPIImpl* api)
{
  if (!object || !api)
    return nullptr;
  // The extra true given to get and keep marks lists with default values, which must not be mixed
  // up with the plain lists of oddbEntGetEx.
  CVyQPXCache* cache = api->GetEntityCache();
  if (cache)
    if (qpx_resbufW* kept = cache->get(object, true))
      return kept;
  CVyBagFilerImpl filer;
  filer.init(object->database(), OdDb::kDHL_CURRENT, nullptr, api);
  filer.setIncludesDefaultValues(true);
  try {
    filer.wrString(0, dxfTypeName(object));
    object->dxfOut(&filer);
  } catch (const OdError&) {
    api->qpx_relrbW(filer.takeResBuf());
    return nullptr;
  }
  qpx_resbufW* list = filer.takeResBuf();
  if (filer.failed()) {
    api->qpx_relrbW(list);
    return nullptr;
  }
  unlinkBinary(list, false, api);
  if (cache)
    cache->keep(object, list, true);
  return list;
}

qpx_resbufW* oddbEntGetExCommonEntityValues(const OdDbObject* object, CVyAPIImpl* api)
{
  // The cast is null for objects that are not entities, and these get no list.
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (!entity || !api)
    return nullptr;
  CVyBagFilerImpl filer;
  filer.init(object->database(), OdDb::kDHL_CURRENT, nullptr, api);
  filer.setIncludesDefaultValues(true);
  try {
    filer.wrString(0, dxfTypeName(object));
    // The qualified call bypasses the override of the entity's own class, so the list ends with
    // the groups common to all entities.
    entity->OdDbEntity::dxfOutFields(&filer);
  } catch (const OdError&) {
    api->qpx_relrbW(filer.takeResBuf());
    return nullptr;
  }
  qpx_resbufW* list = filer.takeResBuf();
  if (filer.failed()) {
    api->qpx_relrbW(list);
    return nullptr;
  }
  return list;
}

// The smart pointer keeps the object open for reading until the list is built. An id that cannot
// be opened gives null.
qpx_resbufW* oddbEntGetEx(const OdDbObjectId& id, CVyAPIImpl* api, bool openErased)
{
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, openErased);
  return object ? oddbEntGetEx(object.get(), api, false) : nullptr;
}

bool HasSubclassMarkers(const qpx_resbufW* list)
{
  for (; list; list = list->next)
    if (list->type == 100)
      return true;
  return false;
}

bool IsLegacyClass(const OdRxClass* cls)
{
  // Kept by name: the SDK makes its class objects anew each time it starts, so addresses taken
  // at the first use would stop matching after a restart. The drawing keeps no block begin and
  // end objects, so their classes are not in the table.
  static const std::set<std::wstring> s_ExceptionClasses = {
    L"OdDbText",           L"OdDbAttribute",         L"OdDbAttributeDefinition",
    L"OdDbSequenceEnd",
    L"OdDbBlockReference", L"OdDbMInsertBlock",      L"OdDb2dVertex",
    L"OdDb3dPolylineVertex", L"OdDbPolygonMeshVertex", L"OdDbPolyFaceMeshVertex",
    L"OdDbFaceRecord",     L"OdDb2dPolyline",        L"OdDb3dPolyline",
    L"OdDbArc",            L"OdDbCircle",            L"OdDbLine",
    L"OdDbPoint",          L"OdDbFace",              L"OdDbPolyFaceMesh",
    L"OdDbPolygonMesh",    L"OdDbTrace",             L"OdDbSolid",
    L"OdDbShape",          L"OdDbViewport",
  };
  // Compares the exact class name: a class derived from one in the table does not count, nor does
  // a null class.
  return cls && s_ExceptionClasses.count(std::wstring(cls->name().c_str())) != 0;
}

// Completes the list with extended data the object already has. An application named in the list
// replaces the object's data for it as a whole; applications the list does not name are added
// behind. With A and B in the list and B and C on the object, the result is A, B from the list,
// then C.
void MergeXData(const OdDbObject* object, qpx_resbufW*& list, CVyAPIImpl* api)
{
  OdResBufPtr xdata = object->xData();
  if (xdata.isNull())
    return;
  qpx_resbufW* own = nullptr;
  if (api->GetResBufQPXW(xdata, &own, true, false) != QPX_OK || !own)
    return;
  qpx_resbufW* minus3 = nullptr;
  for (qpx_resbufW* node = list; node; node = node->next)
    if (node->type == -3) {
      minus3 = node;
      break;
    }
  std::vector<AppChain> given = cutApplications(minus3 ? minus3->next : nullptr, api);
  // From here on the chains hold the nodes behind -3; the old link could point at nodes that were
  // just released.
  if (minus3)
    minus3->next = nullptr;
  std::vector<AppChain> kept = cutApplications(own, api);
  if (given.empty() && kept.empty())
    return;
  if (!minus3) {
    // Without a -3 group nothing was given, so on failure just the object's own chains are left to
    // release.
    minus3 = api->qpx_newrbW(-3);
    if (!minus3) {
      for (AppChain& c : kept)
        api->qpx_relrbW(c.head);
      return;
    }
    qpx_resbufW* tail = lastNode(list);
    (tail ? tail->next : list) = minus3;
  }
  for (const AppChain& chain : given)
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (sameApp(it->name, chain.name)) {
        api->qpx_relrbW(it->head);
        // Erasing invalidates the iterator, so the inner loop has to end here.
        kept.erase(it);
        break;
      }
  // Strings the chains together again behind -3, which also ends their separate ownership: the
  // list now holds all of them.
  qpx_resbufW* tail = minus3;
  for (const std::vector<AppChain>* side : {&given, &kept})
    for (const AppChain& chain : *side) {
      tail->next = chain.head;
      tail = lastNode(chain.head);
    }
}

// Reads a list into the object in one of three forms: current with subclass markers, R14 for an
// Xrecord without usable markers, otherwise R12. The list is changed on the way (merged data,
// added markers, split points), so the caller must go on with the updated pointer, and still owns
// it.
OdResult oddbEntModEx(OdDbObject* object, qpx_resbufW*& list, bool mergeXData, CVyAPIImpl* api)
{
  if (!object || !api)
    return eInvalidInput;
  if (mergeXData)
    MergeXData(object, list, api);
  qpx_resbufW* start = list;
  OdDb::DwgVersion version;
  // The classes in the table are read in the R12 form even when the list has markers.
  if (HasSubclassMarkers(list) && !IsLegacyClass(object->isA())) {
    version = OdDb::kDHL_CURRENT;
  } else if (object->isKindOf(OdDbXrecord::desc())) {
    qpx_resbufW* marker = nullptr;
    if (api->qpxi_resbuf_addW(marker, QPX_T_STRING, L"AcDbXrecord") != 0) {
      api->qpx_relrbW(marker);
      return eOutOfMemory;
    }
    // Allocated as text, then given the marker's group code.
    marker->type = 100;
    // Behind a leading group 0: reading would end at it, and the data behind it would be lost.
    qpx_resbufW** at = list && list->type == 0 ? &list->next : &list;
    marker->next = *at;
    *at = start = marker;
    version = OdDb::kDHL_1014;
  } else {
    version = OdDb::kDHL_1009;
    qpx_resbufW* group0 = nullptr;
    // Reading starts behind the first group 0, so groups in front of it, such as entity names, are
    // not read.
    for (qpx_resbufW* node = list; node; node = node->next)
      if (node->type == 0) {
        group0 = node;
        break;
      }
    if (group0)
      start = group0->next ? group0->next : group0;
  }
  if (version <= OdDb::kDHL_1009) {
    // The R12 form has no subclasses: a marker would end the common groups early, and a colour
    // or layer put behind the entity's own groups (as an appended group is) would go unread.
    const bool entity = object->isKindOf(OdDbEntity::desc());
    // Stops at -3, leaving the extended data untouched.
    for (qpx_resbufW** at = &start; entity && *at && (*at)->type != -3;) {
      if ((*at)->type != 100) {
        at = &(*at)->next;
        continue;
      }
      qpx_resbufW* marker = *at;
      *at = marker->next;
      // When the marker is the first node to read, the loop has moved only the local start. The
      // list head or the node in front must then be relinked too, or it would point at a released
      // node.
      if (marker == list)
        list = marker->next;
      for (qpx_resbufW* node = list; node && node != start; node = node->next)
        if (node->next == marker)
          node->next = marker->next;
      marker->next = nullptr;
      api->qpx_relrbW(marker);
    }
    // Turns a whole point into the separate groups rdPoint3d expects in this form: 10 with (1, 2,
    // 3) becomes 10, then 20 with 2 and 30 with 3.
    for (qpx_resbufW* node = list; node; node = node->next) {
      if (node->type >= 1000 || OdDxfCode::_getType(node->type) != OdDxfCode::Point)
        continue;
      qpx_resbufW* y = api->qpx_newrbW(node->type + 10);
      qpx_resbufW* z = api->qpx_newrbW(node->type + 20);
      if (!y || !z) {
        api->qpx_relrbW(y);
        api->qpx_relrbW(z);
        return eOutOfMemory;
      }
      y->value.real = node->value.point[1];
      z->value.real = node->value.point[2];
      z->next = node->next;
      y->next = z;
      node->next = y;
      // Continues behind the added nodes, so that they are not examined as points themselves.
      node = z;
    }
  }
  CVyBagFilerImpl filer;
  filer.init(object->database(), version, start, api);
  // A leading group 0 would look like the end of the object to dxfIn, so it is consumed first. An
  // empty list also reports the end, hence the test of start.
  if (filer.atEndOfObject() && start)
    filer.nextItem();
  try {
    return object->dxfIn(&filer);
  } catch (const OdError& error) {
    // Exceptions of the SDK end here and reach the caller as a result code; groups read before
    // that may already have changed the object.
    return error.code();
  }
}
