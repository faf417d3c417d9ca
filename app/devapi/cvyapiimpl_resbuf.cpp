// Result buffers: allocation, lists built from argument lists, copies, the node writers of the
// entity-list filer and the conversions from and to the SDK's chains.
#include <cstring>
#include <cwctype>
#include <set>
#include <type_traits>

#include "DbDatabase.h"
#include "OdAlloc.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// This pair of overloads lets the template copyList release a list by its node type.
void VyQpxListRelease(qpx_resbufW* list) { VyQpxReleaseListW(list); }
void VyQpxListRelease(qpx_resbufA* list) { VyQpxReleaseListA(list); }

// The kinds whose value is an owned string. Adding and copying must agree on this test, or a copy
// would share its text with the source.
bool isText(int kind) { return kind == QPX_T_STRING || kind == QPX_T_RESBUF; }

// Appends in constant time. It does not clear the node's next pointer, so the node must arrive
// with next already null; head and tail start out null together.
template <typename Node>
void appendTo(Node*& head, Node*& tail, Node* node)
{
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
}

// Null counts as an empty text.
template <typename Char>
size_t textLength(const Char* text)
{
  size_t n = 0;
  while (text && text[n])
    ++n;
  return n;
}
} // namespace

// A size of 0 gives null without calling the allocator. Memory from here goes back through
// qpx_free.
void* CVyAPIImpl::qpx_malloc(std::uint32_t size) { return size ? odrxAlloc(size) : nullptr; }

void CVyAPIImpl::qpx_free(void* memory)
{
  if (memory)
    odrxFree(memory);
}

namespace
{
template <typename Char>
Char* allocText(CVyAPIImpl& api, unsigned count)
{
  // count leaves out the terminator: a count of 4 allocates 5 characters. The text starts out
  // empty.
  auto* text = static_cast<Char*>(api.qpx_malloc(static_cast<std::uint32_t>((count + 1ull) * sizeof(Char))));
  if (text)
    text[0] = 0;
  return text;
}

template <typename Char>
Char* duplicateText(CVyAPIImpl& api, const Char* text)
{
  // A null text is copied as an allocated empty string, so a null result always means that memory
  // ran out.
  const size_t n = textLength(text);
  const auto count = static_cast<unsigned>(n);
  Char* copy = nullptr;
  if constexpr (std::is_same_v<Char, wchar_t>)
    copy = api.qpx_strmallocW(count);
  else
    copy = api.qpx_strmallocA(count);
  // n + 1 brings the terminator along. An empty text needs no copying, since allocText has already
  // terminated it.
  if (copy && n)
    std::memcpy(copy, text, (n + 1) * sizeof(Char));
  return copy;
}

template <typename Char>
int duplicateText(CVyAPIImpl& api, const Char* text, Char** copy)
{
  // Unlike the form that returns the pointer, this one keeps a null text null and reports QPX_OK;
  // a null copy of a real text is the error.
  if (!copy)
    return QPX_ERROR;
  *copy = text ? duplicateText(api, text) : nullptr;
  return text && !*copy ? QPX_ERROR : QPX_OK;
}
} // namespace

wchar_t* CVyAPIImpl::qpx_strmallocW(unsigned count) { return allocText<wchar_t>(*this, count); }

char* CVyAPIImpl::qpx_strmallocA(unsigned count) { return allocText<char>(*this, count); }

wchar_t* CVyAPIImpl::string_duplicateW(const wchar_t* text) { return duplicateText(*this, text); }

int CVyAPIImpl::string_duplicateW(const wchar_t* text, wchar_t** copy)
{
  return duplicateText(*this, text, copy);
}

char* CVyAPIImpl::string_duplicateA(const char* text) { return duplicateText(*this, text); }

int CVyAPIImpl::string_duplicateA(const char* text, char** copy) { return duplicateText(*this, text, copy); }

// The elevation that gives a 2D point its third coordinate. Without a document or a database, or
// if reading it throws an OdError, it is 0.0 and adding the point still succeeds.
double CVyAPIImpl::elevation(bool activeDocument) const
{
  CVyDocument* document = activeDocument ? ACTIVE_DOCUMENT() : m_document;
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return 0.0;
  try {
    return database->getELEVATION();
  } catch (const OdError&) {
    return 0.0;
  }
}

namespace
{
// Values are copied bytewise: the narrow nodes are packed and their members may be unaligned.
template <typename Node, typename Char, typename Lift>
int addNode(CVyAPIImpl& api, Node*& head, int type, const void* value, int length, Lift lift)
{
  // Returns 0, or -1 when memory runs out. The node is linked into the list before its value is
  // filled, so after a failure head may hold an unfinished node and the caller has to release it.
  auto* node = static_cast<Node*>(api.qpx_malloc(sizeof(Node)));
  if (!node)
    return -1;
  // Clearing the node makes it releasable at each later step and gives nodes without a value a
  // zero one.
  std::memset(static_cast<void*>(node), 0, sizeof(Node));
  node->type = static_cast<std::int16_t>(type);
  // Walks the whole list on each call. The longer builders in this code therefore add to a fresh
  // null head and link the node through appendTo with their own tail.
  Node* tail = head;
  while (tail && tail->next)
    tail = tail->next;
  (tail ? tail->next : head) = node;
  const int kind = VyQpxKind(type);
  if (isText(kind)) {
    // A null value gives an allocated empty string, not a null pointer.
    node->value.string = duplicateText(api, static_cast<const Char*>(value));
    return node->value.string ? 0 : -1;
  }
  if (kind == QPX_T_BINARY) {
    const auto n = static_cast<std::int16_t>(length);
    node->value.binary.length = n;
    if (n > 0) {
      // One byte more than the length is allocated and set to 0 below; the length does not count
      // it.
      char* data = static_cast<char*>(api.qpx_malloc(static_cast<std::uint32_t>(n) + 1u));
      if (!data) {
        // The length must not promise bytes that were never allocated.
        node->value.binary.length = 0;
        return -1;
      }
      if (value)
        std::memcpy(data, value, static_cast<size_t>(n));
      data[n] = 0;
      node->value.binary.data = data;
    }
    return 0;
  }
  // Without a value the node keeps its zeros. Texts and binary data have been dealt with above.
  if (!value)
    return 0;
  switch (kind) {
  case QPX_T_REAL:
  case QPX_T_ANGLE:
  case QPX_T_ORIENTATION:
    std::memcpy(&node->value.real, value, sizeof(double));
    break;
  case QPX_T_POINT: {
    double point[3];
    // Three doubles are read for a 2D point as well, so the caller must supply three, although the
    // last is replaced by the elevation.
    std::memcpy(point, value, sizeof(point));
    // lift is a callable so that the drawing is asked for its elevation just for this kind: (1, 2,
    // 9) at elevation 5 is stored as (1, 2, 5).
    point[2] = lift();
    std::memcpy(node->value.point, point, sizeof(point));
    break;
  }
  case QPX_T_POINT3D:
    std::memcpy(node->value.point, value, sizeof(node->value.point));
    break;
  case QPX_T_SHORT:
    std::memcpy(&node->value.shortValue, value, sizeof(std::int16_t));
    break;
  case QPX_T_LONG:
    std::memcpy(&node->value.longValue, value, sizeof(std::int32_t));
    break;
  case QPX_T_ENTITY_NAME:
  case QPX_T_SELECTION_SET:
    std::memcpy(node->value.name, value, sizeof(node->value.name));
    break;
  default:
    break;
  }
  return 0;
}
} // namespace

// Plain nodes, each its own allocation: lists of the engine, of the kernel and of this object
// are released alike. A wide 2D point is lifted to the active drawing, a narrow one to the
// bound drawing.
int CVyAPIImpl::qpxi_resbuf_addW(qpx_resbufW*& head, int type, const void* value, int length)
{
  return addNode<qpx_resbufW, wchar_t>(*this, head, type, value, length, [this] { return elevation(true); });
}

int CVyAPIImpl::qpxi_resbuf_addA(qpx_resbufA*& head, int type, const void* value, int length)
{
  return addNode<qpx_resbufA, char>(*this, head, type, value, length, [this] { return elevation(false); });
}

int CVyAPIImpl::qpx_relrbW(qpx_resbufW* list) { return CVyAPI::qpx_relrbW(list); }

int CVyAPIImpl::qpx_relrbA(qpx_resbufA* list)
{
  VyQpxReleaseListA(list);
  return QPX_OK;
}

namespace
{
template <typename Node>
Node* newNode(CVyAPIImpl& api, int type)
{
  // Added as a short and retyped afterwards, so a node of a text type starts with a null string,
  // where adding it as text would allocate an empty one.
  Node* node = nullptr;
  const std::int16_t zero = 0;
  if (VyApiAdd(api, node, QPX_T_SHORT, &zero) != 0) {
    VyApiRelease(api, node);
    return nullptr;
  }
  node->type = static_cast<std::int16_t>(type);
  return node;
}
} // namespace

qpx_resbufW* CVyAPIImpl::qpx_newrbW(int type) { return newNode<qpx_resbufW>(*this, type); }

qpx_resbufA* CVyAPIImpl::qpx_newrbA(int type) { return newNode<qpx_resbufA>(*this, type); }

namespace
{
// Reads one (code, value) pair's value as its kind needs it; false for a kind that has no value
// form in an argument list.
template <typename Char>
struct ArgumentValue
{
  // After readArgument, pointer may refer to a field of this same object. A copy of the object
  // would still point into the original, so it is used in place.
  double real = 0;
  double point[3] = {0, 0, 0};
  std::int16_t shortValue = 0;
  std::int32_t longValue = 0;
  const Char* text = nullptr;
  qpx_name name = {0, 0};
  int length = 0;
  const char* bytes = nullptr;
  const void* pointer = nullptr;
};

template <typename Char>
bool readArgument(int kind, va_list& values, ArgumentValue<Char>& out)
{
  // Each case must take exactly the arguments of its kind, because the next thing read from the
  // list is the following code. One too many or too few would turn a value into a code.
  switch (kind) {
  case QPX_T_REAL:
  case QPX_T_ANGLE:
    out.real = va_arg(values, double);
    out.pointer = &out.real;
    return true;
  case QPX_T_POINT:
  case QPX_T_ORIENTATION:
  case QPX_T_POINT3D: {
    // These are passed by address, and three doubles are read from there; a null address gives the
    // origin. For an orientation addNode then copies just the first double.
    const double* p = va_arg(values, const double*);
    if (p)
      std::memcpy(out.point, p, sizeof(out.point));
    out.pointer = out.point;
    return true;
  }
  case QPX_T_SHORT:
    // A short arrives promoted to int in a variable argument list, so it must be read as int and
    // then cut.
    out.shortValue = static_cast<std::int16_t>(va_arg(values, int));
    out.pointer = &out.shortValue;
    return true;
  case QPX_T_LONG:
    out.longValue = va_arg(values, int);
    out.pointer = &out.longValue;
    return true;
  case QPX_T_STRING:
  case QPX_T_GROUP0:
    out.text = va_arg(values, const Char*);
    out.pointer = out.text;
    return true;
  case QPX_T_ENTITY_NAME:
  case QPX_T_SELECTION_SET: {
    const std::uint64_t* n = va_arg(values, const std::uint64_t*);
    if (n)
      std::memcpy(out.name, n, sizeof(out.name));
    out.pointer = out.name;
    return true;
  }
  case QPX_T_BINARY:
    // Binary data is the one kind that takes two arguments, first the length and then the address.
    out.length = static_cast<std::int16_t>(va_arg(values, int));
    out.bytes = va_arg(values, const char*);
    out.pointer = out.bytes;
    return true;
  // These stand alone in the argument list: nothing is read, and pointer stays null.
  case QPX_T_VOID:
  case QPX_T_LIST_BEGIN:
  case QPX_T_LIST_END:
  case QPX_T_DOT:
  case QPX_T_NIL:
  case QPX_T_TRUE:
  case -3:
    return true;
  default:
    return false;
  }
}

// The list of (code, value) pairs up to a 0 or QPX_T_NONE code; null on a bad kind or no memory.
template <typename Node, typename Char>
Node* buildList(CVyAPIImpl& api, int code, va_list values)
{
  // Reads a code and its value in turn. The codes QPX_T_SHORT, 5, QPX_T_STRING, "a", 0 give a list
  // of two nodes; the closing code makes no node.
  Node* head = nullptr;
  Node* tail = nullptr;
  va_list args;
  // Where va_list is an array type, a parameter of that type is really a pointer and cannot be
  // bound to the reference readArgument takes. The copy is a true va_list, so it also needs its
  // own va_end on every way out.
  va_copy(args, values);
  for (; code != 0 && VyQpxKind(code) != QPX_T_NONE; code = va_arg(args, int)) {
    const int kind = VyQpxKind(code);
    ArgumentValue<Char> value;
    if (!readArgument(kind, args, value)) {
      api.setERRNO(22);
      VyApiRelease(api, head);
      va_end(args);
      return nullptr;
    }
    Node* node = nullptr;
    // A code of 0 ends the argument list, so a node of type 0 has to be asked for as QPX_T_GROUP0.
    // It is added as a string and gets its type 0 afterwards.
    const bool groupZero = code == QPX_T_GROUP0;
    if (VyApiAdd(api, node, groupZero ? QPX_T_STRING : code, value.pointer, value.length) != 0) {
      // The failed node is not in the list yet and has to be released separately.
      VyApiRelease(api, node);
      VyApiRelease(api, head);
      va_end(args);
      return nullptr;
    }
    if (groupZero)
      node->type = 0;
    appendTo(head, tail, node);
  }
  va_end(args);
  return head;
}
} // namespace

qpx_resbufW* CVyAPIImpl::qpx_buildlistW(int code, ...)
{
  va_list values;
  va_start(values, code);
  qpx_resbufW* list = qpx_buildlistW(code, values);
  va_end(values);
  return list;
}

// The kinds without a value are those for which readArgument takes no argument, plus QPX_T_NONE. A
// kind added there must be added here too.
bool VyKindTakesValue(int kind)
{
  switch (kind) {
  case QPX_T_VOID:
  case QPX_T_LIST_BEGIN:
  case QPX_T_LIST_END:
  case QPX_T_DOT:
  case QPX_T_NIL:
  case QPX_T_TRUE:
  case QPX_T_NONE:
  case -3:
    return false;
  default:
    return true;
  }
}

qpx_resbufW* CVyAPIImpl::qpx_buildlistW(int code, va_list values)
{
  // A null argument list can still ask for a single node, provided its kind needs no value.
  if (VyVaListIsNull(values)) {
    if (code == 0 || VyQpxKind(code) == QPX_T_NONE)
      return nullptr;
    if (VyKindTakesValue(VyQpxKind(code))) {
      setERRNO(22);
      return nullptr;
    }
    using Variadic = qpx_resbufW* (CVyAPIImpl::*)(int, ...);
    // The cast names the variadic overload outright: a literal 0 can also convert to a null
    // va_list where that is a pointer, and the call would come back here. The 0 closes the list
    // after one node.
    return (this->*static_cast<Variadic>(&CVyAPIImpl::qpx_buildlistW))(code, 0);
  }
  return buildList<qpx_resbufW, wchar_t>(*this, code, values);
}

qpx_resbufA* CVyAPIImpl::qpx_buildlistA(int code, ...)
{
  va_list values;
  va_start(values, code);
  qpx_resbufA* list = qpx_buildlistA(code, values);
  va_end(values);
  return list;
}

qpx_resbufA* CVyAPIImpl::qpx_buildlistA(int code, va_list values)
{
  ResetVCERRNO();
  if (VyVaListIsNull(values)) {
    if (code == 0 || VyQpxKind(code) == QPX_T_NONE)
      return nullptr;
    if (VyKindTakesValue(VyQpxKind(code))) {
      setERRNO(22);
      return nullptr;
    }
    qpx_resbufA* node = nullptr;
    // The kind takes no value, so a null one gives the complete node.
    if (qpxi_resbuf_addA(node, code, nullptr) != 0) {
      qpx_relrbA(node);
      return nullptr;
    }
    return node;
  }
  return buildList<qpx_resbufA, char>(*this, code, values);
}

namespace
{
template <typename Node>
int copyList(CVyAPIImpl& api, const Node* list, Node** copy)
{
  // The target is cleared before the work starts, so a failed copy leaves null there. A null
  // source is an error, not an empty copy.
  if (!copy)
    return QPX_ERROR;
  *copy = nullptr;
  if (!list)
    return QPX_ERROR;
  Node* head = nullptr;
  Node* tail = nullptr;
  for (; list; list = list->next) {
    auto* node = static_cast<Node*>(api.qpx_malloc(sizeof(Node)));
    if (!node) {
      VyQpxListRelease(head);
      return QPX_NOMEM;
    }
    // The bytewise copy also takes over the source's pointers. Those to texts and binary data must
    // be replaced below, before a release of the new list could free the source's memory.
    std::memcpy(static_cast<void*>(node), list, sizeof(Node));
    node->next = nullptr;
    const int kind = VyQpxKind(list->type);
    bool ok = true;
    if (isText(kind)) {
      node->value.string = list->value.string ? duplicateText(api, list->value.string) : nullptr;
      // A null source string is copied as null and is no failure; a real one without a copy is.
      ok = !list->value.string || node->value.string;
    } else if (kind == QPX_T_BINARY) {
      // Cleared first, so that a failed allocation does not leave the source's data in the copy.
      node->value.binary.data = nullptr;
      const int n = list->value.binary.length;
      if (n > 0) {
        char* data = static_cast<char*>(api.qpx_malloc(static_cast<std::uint32_t>(n) + 1u));
        if (data) {
          if (list->value.binary.data)
            std::memcpy(data, list->value.binary.data, static_cast<size_t>(n));
          data[n] = 0;
        }
        node->value.binary.data = data;
        ok = data != nullptr;
      } else {
        node->value.binary.length = 0;
      }
    }
    // Linked in before ok is tested, so releasing head frees the failed node as well.
    appendTo(head, tail, node);
    if (!ok) {
      VyQpxListRelease(head);
      return QPX_NOMEM;
    }
  }
  *copy = head;
  return QPX_OK;
}
} // namespace


int CVyAPIImpl::qpx_copyresbufW(const qpx_resbufW* list, qpx_resbufW** copy)
{
  ResetVCERRNO();
  return copyList(*this, list, copy);
}

int CVyAPIImpl::qpx_copyresbufA(const qpx_resbufA* list, qpx_resbufA** copy)
{
  ResetVCERRNO();
  return copyList(*this, list, copy);
}

// Node writers. Each reports its own failure; one that ran out of memory leaves the next
// writer, and the next operation, free to succeed.
int CVyAPIImpl::WriteStringW(int code, const wchar_t* text, qpx_resbufW** node)
{
  if (!node)
    return -1;
  *node = nullptr;
  qpx_resbufW* made = nullptr;
  // The text is stored as a QPX_T_STRING and the code set afterwards, so the code's own kind has
  // no say in how the value is kept.
  if (qpxi_resbuf_addW(made, QPX_T_STRING, text ? text : L"") != 0) {
    qpx_relrbW(made);
    return -1;
  }
  made->type = static_cast<std::int16_t>(code);
  *node = made;
  return 0;
}

// Splits a long text into pieces of at most 250 characters, the last under code 1 and those before
// it under code 3. 600 characters give 250, 250 and 100 under the codes 3, 3 and 1.
int CVyAPIImpl::WriteStringMW(int code, const wchar_t* text, qpx_resbufW** node)
{
  if (!node)
    return -1;
  *node = nullptr;
  if (!text)
    return WriteStringW(QPX_T_STRING, L"", node);
  const size_t length = textLength(text);
  constexpr size_t kPiece = 250;
  qpx_resbufW* head = nullptr;
  qpx_resbufW* tail = nullptr;
  for (size_t at = 0; at < length; at += kPiece) {
    const size_t n = std::min(kPiece, length - at);
    const std::wstring piece(text + at, n);
    qpx_resbufW* made = nullptr;
    // With a length of exactly 500 the second piece already reaches the end, so it gets code 1 and
    // no empty piece follows.
    if (WriteStringW(at + n < length ? 3 : 1, piece.c_str(), &made) != 0) {
      qpx_relrbW(head);
      return -1;
    }
    appendTo(head, tail, made);
  }
  *node = head;
  return 0;
}

namespace
{
template <typename Api, typename Value>
int writeValue(Api& api, int code, int kind, const Value* value, qpx_resbufW** node, int length = 0)
{
  // kind decides how the value is stored and code is what the node finally carries, so the two may
  // differ. On failure the caller's pointer is null and nothing is left allocated.
  if (!node)
    return -1;
  *node = nullptr;
  qpx_resbufW* made = nullptr;
  if (api.qpxi_resbuf_addW(made, kind, value, length) != 0) {
    api.qpx_relrbW(made);
    return -1;
  }
  made->type = static_cast<std::int16_t>(code);
  *node = made;
  return 0;
}
} // namespace

int CVyAPIImpl::WriteChunkW(int code, const char* bytes, int length, qpx_resbufW** node)
{
  static const char zero = 0;
  // Without bytes the length is ignored, and a chunk holding a single zero byte is written.
  if (!bytes)
    return writeValue(*this, code, QPX_T_BINARY, &zero, node, 1);
  return writeValue(*this, code, QPX_T_BINARY, bytes, node, length);
}

int CVyAPIImpl::WriteIntW(int code, int value, qpx_resbufW** node)
{
  // Only 16 bits are kept: 70000 would be stored as 4464. WriteLongW takes the larger values.
  const auto v = static_cast<std::int16_t>(value);
  return writeValue(*this, code, QPX_T_SHORT, &v, node);
}

int CVyAPIImpl::WriteLongW(int code, int value, qpx_resbufW** node)
{
  const std::int32_t v = value;
  return writeValue(*this, code, QPX_T_LONG, &v, node);
}

int CVyAPIImpl::WriteDoubleW(int code, double value, qpx_resbufW** node)
{
  return writeValue(*this, code, QPX_T_REAL, &value, node);
}

int CVyAPIImpl::WritePointW(int code, const qpx_point point, qpx_resbufW** node)
{
  // Written as a 3D point so that z is kept; as QPX_T_POINT it would be replaced by the elevation.
  return writeValue(*this, code, QPX_T_POINT3D, point, node);
}

int CVyAPIImpl::WriteEnameW(int code, const qpx_name name, qpx_resbufW** node)
{
  return writeValue(*this, code, QPX_T_ENTITY_NAME, name, node);
}

int CVyAPIImpl::WriteRestype(int code, qpx_resbufW** node)
{
  const int kind = VyQpxKind(code);
  if (isText(kind))
    return WriteStringW(code, L"", node);
  // As large as the whole value union, so whichever kind is copied from it finds enough zero
  // bytes. A binary code is made as a node without a value and therefore gets neither length nor
  // data.
  const qpx_u_valW zero{};
  return writeValue(*this, code, kind == QPX_T_BINARY ? QPX_T_VOID : kind, &zero, node);
}

// Inserts behind the first node, not at the end: adding X to A, B gives A, X, B. The value is
// taken over as it is, so a string in it now belongs to the list and must come from qpx_malloc.
int CVyAPIImpl::AddResBuf(qpx_resbufW* list, int type, qpx_u_valW value)
{
  if (!list)
    return QPX_ERROR;
  auto* node = static_cast<qpx_resbufW*>(qpx_malloc(sizeof(qpx_resbufW)));
  if (!node)
    return QPX_ERROR;
  node->type = static_cast<std::int16_t>(type);
  node->value = value;
  node->next = list->next;
  list->next = node;
  return QPX_OK;
}

int CVyAPIImpl::RemoveResBuf(qpx_resbufW** list, int type)
{
  if (!list)
    return QPX_OK;
  // Steps through the links and not the nodes, so removing the first node also updates the
  // caller's head pointer. Just the first match goes, and finding none is still QPX_OK.
  for (qpx_resbufW** at = list; *at; at = &(*at)->next)
    if ((*at)->type == type) {
      qpx_resbufW* found = *at;
      *at = found->next;
      // Cut off from the rest first, because qpx_relrbW releases a whole chain.
      found->next = nullptr;
      qpx_relrbW(found);
      break;
    }
  return QPX_OK;
}

int CVyAPIImpl::ReplaceDXFName(qpx_resbufW* list, const qpx_name name)
{
  for (qpx_resbufW* node = list; node; node = node->next)
    if (node->type == 0) {
      // String and name share the same storage, so the text has to be freed before the name
      // overwrites its pointer.
      qpx_free(node->value.string);
      node->type = -1;
      node->value.name[0] = name ? name[0] : 0;
      node->value.name[1] = name ? name[1] : 0;
      return QPX_OK;
    }
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_xdsizeW(const qpx_resbufW* list, int* size)
{
  ResetVCERRNO();
  if (!list || !size)
    return QPX_ERROR;
  // The marker in front of the extended data adds nothing to the size.
  if (list->type == -3)
    list = list->next;
  *size = 0;
  if (!list || !list->next)
    return QPX_OK;
  // Application names are compared without regard to case, so "Abc" and "ABC" are one name.
  const auto folded = [](const wchar_t* text) {
    std::wstring s = text ? text : L"";
    for (wchar_t& c : s)
      c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
  };
  // Seeded with the first node's name, whose 3 bytes are already in total. For 1001 "A", 1000
  // "abc" and one 1070 the size is 3 + (4 * 3 + 3) + 3 = 21.
  std::set<std::wstring> names{folded(list->value.string)};
  int total = 3;
  bool firstNew = true;
  for (const qpx_resbufW* node = list; node; node = node->next) {
    switch (node->type) {
    case 1000:
      total += 4 * static_cast<int>(textLength(node->value.string)) + 3;
      break;
    case 1001:
      if (names.insert(folded(node->value.string)).second) {
        total += firstNew ? 0 : 3;
        firstNew = false;
      }
      break;
    case 1002:
      total += 4;
      break;
    case 1003:
    case 1070:
      total += 3;
      break;
    case 1004:
      total += node->value.binary.length + 3;
      break;
    case 1005:
    case 1040:
    case 1041:
    case 1042:
    case 1071:
      total += 9;
      break;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
      total += 25;
      break;
    default:
      break;
    }
  }
  *size = total;
  return QPX_OK;
}

int CVyAPIImpl::qpx_xdsizeA(const qpx_resbufA* list, int* size)
{
  // The narrow form counts a text's bytes, not four per character.
  qpx_resbufW* wide = ConvertToW(list, 0);
  // A null list also converts to null, but it is left to qpx_xdsizeW, which answers QPX_ERROR.
  // Lack of memory is reported just for a real list.
  if (list && !wide)
    return QPX_NOMEM;
  const int result = qpx_xdsizeW(wide, size);
  // The wide count took four bytes for each character, so three are taken back: a text "abc" that
  // counted 15 now counts 6.
  if (result == QPX_OK && size) {
    int texts = 0;
    for (const qpx_resbufW* node = wide; node; node = node->next)
      if (node->type == 1000)
        texts += static_cast<int>(textLength(node->value.string));
    *size -= 3 * texts;
  }
  qpx_relrbW(wide);
  return result;
}

// From the SDK's chain. A writer that runs out of memory ends this conversion with QPX_NOMEM and
// nothing handed out; it does not make later conversions fail.
int CVyAPIImpl::GetResBufQPXW(const OdResBuf* chain, qpx_resbufW** list, bool extendedData, bool marker)
{
  if (!list)
    return QPX_ERROR;
  *list = nullptr;
  if (!chain)
    return QPX_ERROR;
  qpx_resbufW* head = nullptr;
  qpx_resbufW* tail = nullptr;
  bool markerWritten = false;
  // Releases what has been built so far. The caller's pointer was cleared above and is set at the
  // very end, so it stays null.
  const auto fail = [&]() {
    qpx_relrbW(head);
    return QPX_NOMEM;
  };
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
    const int code = rb->restype();
    // Without extendedData the first such code ends the conversion, and nodes behind it are not
    // looked at either.
    if (code >= 1001 && code <= 1999) {
      if (!extendedData)
        break;
      // The -3 node is written once, just ahead of the first extended code. A chain without such
      // codes gets none.
      if (marker && !markerWritten) {
        qpx_resbufW* node = nullptr;
        if (WriteIntW(-3, 0, &node) != 0)
          return fail();
        appendTo(head, tail, node);
        markerWritten = true;
      }
    } else if (code == -3 && !extendedData) {
      break;
    }
    qpx_resbufW* node = nullptr;
    int written = 0;
    // The writer follows from the type the SDK gives the group code; the code itself is passed
    // along and becomes the node's type.
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
      written = WriteStringW(code, rb->getString().c_str(), &node);
      break;
    case OdDxfCode::Bool:
      written = WriteIntW(code, rb->getBool() ? 1 : 0, &node);
      break;
    case OdDxfCode::Integer8:
      written = WriteIntW(code, rb->getInt8(), &node);
      break;
    case OdDxfCode::Integer16:
      written = WriteIntW(code, rb->getInt16(), &node);
      break;
    case OdDxfCode::Integer32:
      written = WriteLongW(code, rb->getInt32(), &node);
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      written = WriteDoubleW(code, rb->getDouble(), &node);
      break;
    case OdDxfCode::Point: {
      const OdGePoint3d p = rb->getPoint3d();
      const qpx_point point = {p.x, p.y, p.z};
      written = WritePointW(code, point, &node);
      break;
    }
    case OdDxfCode::BinaryChunk: {
      const OdBinaryData& bytes = rb->getBinaryChunk();
      written = WriteChunkW(code, reinterpret_cast<const char*>(bytes.getPtr()), static_cast<int>(bytes.size()), &node);
      break;
    }
    case OdDxfCode::Handle:
      // A handle has no node form of its own and travels as text. GetResBufDDW accepts a string
      // for such a code on the way back.
      written = WriteStringW(code, rb->getHandle().ascii().c_str(), &node);
      break;
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId: {
      // Starts as zeros, which are written if GetEntityName does not fill it in, since its status
      // is not looked at.
      qpx_name name = {0, 0};
      GetEntityName(rb->getObjectId(GetVyDatabase()), name);
      written = WriteEnameW(code, name, &node);
      break;
    }
    default:
      written = WriteRestype(code, &node);
      break;
    }
    if (written != 0)
      return fail();
    // appendTo wants a lone node, so each one is cut off from its successor before it is linked
    // in.
    while (node) {
      qpx_resbufW* next = node->next;
      node->next = nullptr;
      appendTo(head, tail, node);
      node = next;
    }
  }
  *list = head;
  return QPX_OK;
}

int CVyAPIImpl::GetResBufQPXW(const OdResBufPtr& chain, qpx_resbufW** list, bool extendedData, bool marker)
{
  return GetResBufQPXW(chain.get(), list, extendedData, marker);
}

// To the SDK's chain. A node whose group code does not take its value is left out.
int CVyAPIImpl::GetResBufDDW(const qpx_resbufW* list, OdResBufPtr& chain, int count)
{
  OdResBufPtr head;
  OdResBufPtr tail;
  int n = 0;
  // A negative count converts the whole list.
  for (const qpx_resbufW* node = list; node && (count < 0 || n < count); node = node->next) {
    // Skipped ahead of the counter, so nodes of type 999 do not use up count. Nodes left out
    // further down do.
    if (node->type == 999)
      continue;
    ++n;
    const int type = node->type;
    const int kind = VyQpxKind(type);
    const OdDxfCode::Type t = OdDxfCode::_getType(type);
    OdResBufPtr rb;
    switch (kind) {
    case QPX_T_NONE:
    case QPX_T_VOID:
    case QPX_T_LIST_BEGIN:
    case QPX_T_LIST_END:
    case QPX_T_DOT:
    case QPX_T_NIL:
    case QPX_T_TRUE:
    case -3:
      rb = OdResBuf::newRb(type);
      break;
    case QPX_T_REAL:
    case QPX_T_ANGLE:
    case QPX_T_ORIENTATION:
      if (t == OdDxfCode::Double || t == OdDxfCode::Angle) {
        rb = OdResBuf::newRb(type);
        rb->setDouble(node->value.real);
      }
      break;
    case QPX_T_POINT:
    case QPX_T_POINT3D:
      if (t == OdDxfCode::Point) {
        rb = OdResBuf::newRb(type);
        // The kind decides how many coordinates pass: for a 2D point the third one, which addNode
        // had filled with the elevation, is dropped.
        if (kind == QPX_T_POINT)
          rb->setPoint2d(OdGePoint2d(node->value.point[0], node->value.point[1]));
        else
          rb->setPoint3d(OdGePoint3d(node->value.point[0], node->value.point[1], node->value.point[2]));
      }
      break;
    case QPX_T_SHORT:
      // A short fits several integer types of the SDK, and the setter must match the one the group
      // code has. Under a 32-bit code it is widened.
      if (t == OdDxfCode::Bool || t == OdDxfCode::Integer8 || t == OdDxfCode::Integer16 ||
          t == OdDxfCode::Integer32) {
        rb = OdResBuf::newRb(type);
        const std::int16_t v = node->value.shortValue;
        if (t == OdDxfCode::Bool)
          rb->setBool(v != 0);
        else if (t == OdDxfCode::Integer8)
          rb->setInt8(static_cast<OdInt8>(v));
        else if (t == OdDxfCode::Integer16)
          rb->setInt16(v);
        else
          rb->setInt32(v);
      }
      break;
    case QPX_T_LONG:
      if (t == OdDxfCode::Integer32) {
        rb = OdResBuf::newRb(type);
        rb->setInt32(node->value.longValue);
      }
      break;
    case QPX_T_STRING:
      if (t == OdDxfCode::Name || t == OdDxfCode::String || t == OdDxfCode::LayerName || t == OdDxfCode::Handle) {
        rb = OdResBuf::newRb(type);
        rb->setString(OdString(node->value.string ? node->value.string : L""));
      }
      break;
    case QPX_T_ENTITY_NAME:
      // The range test relies on the SDK's id types standing next to each other, from ObjectId to
      // HardOwnershipId.
      if (type == QPX_T_ENTITY_NAME || (t >= OdDxfCode::ObjectId && t <= OdDxfCode::HardOwnershipId)) {
        OdDbObjectId id;
        // A name that no longer resolves to an object leaves rb null, and the node is passed over
        // without an error.
        if (GetObjectId(node->value.name, id) == QPX_OK) {
          rb = OdResBuf::newRb(type);
          rb->setObjectId(id);
        }
      }
      break;
    case QPX_T_SELECTION_SET:
      // Only a set of this object's answers the name; the record carries its members as they are now.
      if (const CVySelectionSetImplPrivate* set = m_selectionSets.GetSS(node->value.name)) {
        rb = OdResBuf::newRb(OdResBuf::kRtPickSet);
        rb->setPickSet(CVyPickSetIds::Create(set->GetIds()).get());
      }
      break;
    case QPX_T_BINARY:
      if (t == OdDxfCode::BinaryChunk) {
        rb = OdResBuf::newRb(1004);
        OdBinaryData bytes;
        const auto length = static_cast<std::uint16_t>(node->value.binary.length);
        if (node->value.binary.data)
          bytes.assign(reinterpret_cast<const OdUInt8*>(node->value.binary.data),
                       reinterpret_cast<const OdUInt8*>(node->value.binary.data) + length);
        rb->setBinaryChunk(bytes);
      }
      break;
    default:
      // An unknown kind ends the whole conversion. The caller's chain is untouched, since it is
      // assigned after the loop.
      return QPX_ERROR;
    }
    // Nothing was made, because the code and the value did not agree; the nodes before and after
    // it are still joined.
    if (rb.isNull())
      continue;
    if (tail.isNull())
      head = rb;
    else
      tail->setNext(rb.get());
    tail = rb;
  }
  // An empty list, or one whose nodes were all left out, gives a null chain with QPX_OK.
  chain = head;
  return QPX_OK;
}
