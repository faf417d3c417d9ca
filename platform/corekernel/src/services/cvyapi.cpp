/*
 * Translates between database objects and the plain C structures of the qpx interface: two-word
 * names, points and linked result buffers. Names of entities and of selection sets share one
 * layout and are told apart by their first word. Result buffers exist in a narrow and a wide form;
 * VyQpxKind() maps a node's type to the kind of value it holds, and copying and releasing both
 * rely on that answer. Copies are allocated with odrxAlloc and belong to the caller.
 */
#include "cvyapi.h"

#include <QString>
#include <cstring>
#include <new>

#include "OdAlloc.h"

CVyAPI::~CVyAPI() = default;

// Counts the entries of cvyapi.def by including it with every macro defined as an increment, so
// the number follows the list without upkeep. The two alias macros expand through VY_API_OP, which
// must stay defined until after the include.
int CVyAPI::OperationCount()
{
  int count = 0;
#define VY_API_DESTRUCTOR() ++count;
#define VY_API_OP(Ret, Name, Params, Qual, Fail) ++count;
#define VY_API_PENDING VY_API_OP
#define VY_API_KERNEL VY_API_OP
#include "cvyapi.def"
#undef VY_API_DESTRUCTOR
#undef VY_API_OP
#undef VY_API_PENDING
#undef VY_API_KERNEL
  return count;
}

// The first word must be 0, which turns away selection-set names. The name {0, 0} is valid and
// means no entity: the result is QPX_OK with a null id.
int CVyAPI::GetObjectId(const qpx_name name, OdDbObjectId& id)
{
  id = OdDbObjectId();
  if (!name || name[0] != 0)
    return QPX_ERROR;
  if (name[1] == 0)
    return QPX_OK;
  // A deleted entity keeps its name: the callers decide whether it may be opened.
  id = OdDbObjectId::fromStableId(name[1], true);
  // An id that belongs to no database cannot be opened, so it counts as an error as well.
  return id.isNull() || !id.database() ? QPX_ERROR : QPX_OK;
}

// The counterpart of GetObjectId(): a null id becomes {0, 0}, which reads back as a null id.
int CVyAPI::GetEntityName(const OdDbObjectId& id, qpx_name name)
{
  if (!name)
    return QPX_ERROR;
  name[0] = 0;
  name[1] = id.isNull() ? 0 : id.asStableId();
  return QPX_OK;
}

namespace
{
// The second word of every selection-set name; entity names hold 0 in the first.
constexpr std::uint64_t kSelectionSetTag = 0x5353u;
} // namespace

// The name holds the bare address of the set and no ownership, so it is usable only while the set
// lives. A null set gives {0, 0} and QPX_ERROR.
int CVyAPI::GetSSName(const CVySelectionSet* set, qpx_name name)
{
  if (!name)
    return QPX_ERROR;
  name[0] = reinterpret_cast<std::uintptr_t>(set);
  name[1] = set ? kSelectionSetTag : 0;
  return set ? QPX_OK : QPX_ERROR;
}

// Both words are checked. An entity whose stable id happens to be 0x5353 has the name {0, 0x5353}
// and is still refused because its first word is 0.
CVySelectionSet* CVyAPI::GetSSPtr(const qpx_name name)
{
  if (!name || name[0] == 0 || name[1] != kSelectionSetTag)
    return nullptr;
  return reinterpret_cast<CVySelectionSet*>(static_cast<std::uintptr_t>(name[0]));
}

int VyQpxKind(int code)
{
  if (code == 340 || code == -1 || code == -2)
    return QPX_T_ENTITY_NAME;
  if (code == -4 || code == -5 || code == -10)
    return QPX_T_STRING;
  // Codes outside the group-code range come back unchanged, so a type that is already a kind can
  // be passed in too.
  if (code < 0 || code > 2000)
    return code;
  // Extended-data codes follow the ranges of their last three digits: 1040 becomes 40 and yields a
  // real, 1010 becomes 10 and yields a point. 1071 and 1004 must be caught first, since 71 would
  // give a short and 4 a string.
  if (code >= 1000) {
    if (code == 1071)
      return QPX_T_LONG;
    if (code == 1004)
      return QPX_T_BINARY;
    code %= 1000;
  }
  struct Range
  {
    int from, to, kind;
  };
  // Both bounds are inclusive and the ranges do not overlap. An edit here also changes which
  // values are copied deeply and which are freed.
  static const Range ranges[] = {
    {0, 9, QPX_T_STRING},         {10, 19, QPX_T_POINT3D},      {20, 49, QPX_T_REAL},
    {50, 59, QPX_T_ANGLE},        {60, 79, QPX_T_SHORT},        {90, 99, QPX_T_LONG},
    {100, 109, QPX_T_STRING},     {110, 139, QPX_T_POINT3D},    {140, 159, QPX_T_REAL},
    {160, 179, QPX_T_SHORT},      {210, 239, QPX_T_POINT3D},    {270, 299, QPX_T_SHORT},
    {300, 309, QPX_T_STRING},     {310, 319, QPX_T_BINARY},     {320, 369, QPX_T_ENTITY_NAME},
    {370, 389, QPX_T_SHORT},      {390, 399, QPX_T_ENTITY_NAME}, {400, 409, QPX_T_SHORT},
    {410, 419, QPX_T_STRING},     {420, 427, QPX_T_LONG},       {430, 437, QPX_T_STRING},
    {440, 447, QPX_T_LONG},       {450, 459, QPX_T_LONG},       {460, 469, QPX_T_REAL},
    {470, 479, QPX_T_STRING},     {900, 909, QPX_T_STRING},     {910, 919, QPX_T_POINT3D},
    {920, 949, QPX_T_REAL},       {960, 979, QPX_T_SHORT},      {999, 1000, QPX_T_STRING},
  };
  for (const Range& range : ranges)
    if (code >= range.from && code <= range.to)
      return range.kind;
  // A code in a gap, such as 85, is returned as its own kind.
  return code;
}

namespace
{
// Tells whether the value is an owned text pointer. convertNode() and releaseList() both ask here,
// so what one allocates the other frees.
bool holdsString(int type)
{
  const int kind = VyQpxKind(type);
  return kind == QPX_T_STRING || kind == QPX_T_RESBUF || kind == QPX_T_GROUP0;
}

template <typename Node>
void releaseList(Node* list)
{
  // Iterative: lists may be long.
  while (list) {
    // Must be read before the node is freed.
    Node* next = list->next;
    if (holdsString(list->type))
      odrxFree(list->value.string);
    else if (VyQpxKind(list->type) == QPX_T_BINARY && list->value.binary.length > 0)
      odrxFree(list->value.binary.data);
    odrxFree(list);
    list = next;
  }
}

template <typename Char>
Char* copyText(const Char* text, size_t length)
{
  // One extra element for the terminator, so even an empty text gets a block of its own and null
  // means only that memory ran out.
  auto* copy = static_cast<Char*>(odrxAlloc((length + 1) * sizeof(Char)));
  if (copy) {
    if (length)
      std::memcpy(copy, text, length * sizeof(Char));
    copy[length] = 0;
  }
  return copy;
}

// Can return a node while ok is false, when the node was allocated but its text or data was not;
// the caller then has to release it.
template <typename To, typename From>
To* convertNode(const From& from, bool& ok)
{
  auto* to = static_cast<To*>(odrxAlloc(sizeof(To)));
  ok = to != nullptr;
  if (!to)
    return nullptr;
  // Zeroing leaves next null, so the copy is detached from the source list, and lets releaseList()
  // handle a half-built node.
  std::memset(static_cast<void*>(to), 0, sizeof(To));
  to->type = from.type;
  const int kind = VyQpxKind(from.type);
  if (holdsString(from.type)) {
    if (from.value.string) {
      // The character size selects the direction at compile time; each branch compiles only for
      // its own pair of types.
      if constexpr (sizeof(*from.value.string) == 1) {
        // Narrow texts are in the locale's encoding.
        const std::wstring wide = QString::fromLocal8Bit(from.value.string).toStdWString();
        to->value.string = copyText(wide.c_str(), wide.size());
      } else {
        const QByteArray narrow = QString::fromWCharArray(from.value.string).toLocal8Bit();
        to->value.string = copyText(narrow.constData(), static_cast<size_t>(narrow.size()));
      }
      ok = to->value.string != nullptr;
    }
  } else if (kind == QPX_T_BINARY) {
    to->value.binary.length = from.value.binary.length;
    if (from.value.binary.length > 0 && from.value.binary.data) {
      // copyText() adds a zero byte after the data, which the length does not count.
      to->value.binary.data = copyText(from.value.binary.data, static_cast<size_t>(from.value.binary.length));
      ok = to->value.binary.data != nullptr;
    } else {
      to->value.binary.data = nullptr;
    }
  } else {
    static_assert(sizeof(to->value.point) == sizeof(from.value.point), "points of both twins");
    // The remaining kinds are copied as the raw bytes of the point, which relies on their sharing
    // its storage.
    std::memcpy(to->value.point, from.value.point, sizeof(to->value.point));
  }
  return to;
}

// A count of 0 or less copies the whole list; a count of 2 on five nodes copies the first two. The
// result is all or nothing, and an empty source gives null.
template <typename To, typename From>
To* convertList(const From* list, int count)
{
  To* head = nullptr;
  To* tail = nullptr;
  for (int n = 0; list && (count <= 0 || n < count); list = list->next, ++n) {
    bool ok = false;
    To* node = convertNode<To>(*list, ok);
    // Linked before ok is looked at, so that a half-built node is freed with the rest of the list.
    if (node) {
      if (tail)
        tail->next = node;
      else
        head = node;
      tail = node;
    }
    if (!ok) {
      releaseList(head);
      return nullptr;
    }
  }
  return head;
}
} // namespace

int CVyAPI::qpx_relrbW(qpx_resbufW* list)
{
  releaseList(list);
  return QPX_OK;
}

void VyQpxReleaseListA(qpx_resbufA* list) { releaseList(list); }

void VyQpxReleaseListW(qpx_resbufW* list) { releaseList(list); }

qpx_resbufW* CVyAPI::ConvertToW(const qpx_resbufA* list, int count)
{
  return convertList<qpx_resbufW>(list, count);
}

qpx_resbufA* CVyAPI::ConvertToA(const qpx_resbufW* list, int count)
{
  return convertList<qpx_resbufA>(list, count);
}

// Copies this one node and not its successors. On failure the output is null, and QPX_NOMEM tells
// lack of memory from a missing output pointer.
int CVyAPI::ConvertToW(const qpx_resbufA& node, qpx_resbufW** copy)
{
  if (!copy)
    return QPX_ERROR;
  bool ok = false;
  qpx_resbufW* made = convertNode<qpx_resbufW>(node, ok);
  if (!ok) {
    releaseList(made);
    made = nullptr;
  }
  *copy = made;
  return made ? QPX_OK : QPX_NOMEM;
}

int CVyAPI::ConvertToA(const qpx_resbufW& node, qpx_resbufA** copy)
{
  if (!copy)
    return QPX_ERROR;
  bool ok = false;
  qpx_resbufA* made = convertNode<qpx_resbufA>(node, ok);
  if (!ok) {
    releaseList(made);
    made = nullptr;
  }
  *copy = made;
  return made ? QPX_OK : QPX_NOMEM;
}

int CVyAPI::GetPoint3D(const double* xyz, OdGePoint3d& point)
{
  if (!xyz)
    return QPX_ERROR;
  point.set(xyz[0], xyz[1], xyz[2]);
  return QPX_OK;
}

int CVyAPI::GetPointQPX(const OdGePoint3d& point, double* xyz)
{
  if (!xyz)
    return QPX_ERROR;
  xyz[0] = point.x;
  xyz[1] = point.y;
  xyz[2] = point.z;
  return QPX_OK;
}
