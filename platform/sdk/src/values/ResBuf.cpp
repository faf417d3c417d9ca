/*
 * Implements a typed value node that can be linked into a chain. Each node has a type code, a kind
 * that tells which storage slot holds the value, and a counted pointer to the next node. Setters
 * clear the old value before they store the new one and its kind; getters check the kind and throw
 * eInvalidResBuf on a mismatch, while a node with no value reads as an empty or default one. The
 * chain functions keep links free of loops, since the destructor, the walks and the reference
 * counts depend on an end. Copying and comparing a node leave its links out.
 */
#include "ResBuf.h"

#include <algorithm>
#include <set>

#include "RxInit.h"

ODRX_DEFINE_MEMBERS(OdResBuf, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdResBuf, 1);

namespace
{
// Being noreturn, it can end a switch branch in a function that must return a value.
[[noreturn]] void wrongKind() { throw OdError(eInvalidResBuf); }

// Needs only operator<. Two values of which neither is less count as equal, so a NaN compares
// equal to any number.
template <class T>
int order(const T& a, const T& b)
{
  return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

OdResBuf::OdResBuf() = default;

OdResBuf::~OdResBuf()
{
  // Let a long chain go link by link instead of by recursion, which could exhaust the stack.
  OdResBufPtr next = std::move(m_next);
  // Stops at the first node that someone else also holds: that node and the chain after it live on
  // with their holder.
  while (!next.isNull() && next->numRefs() == 1) {
    // The rest is taken out before the node is released, so that the node's own destructor finds
    // no chain to descend.
    OdResBufPtr after = std::move(next->m_next);
    next = std::move(after);
  }
}

OdResBufPtr OdResBuf::newRb(int restype)
{
  OdResBufPtr rb = OdRxObjectImpl<OdResBuf>::createObject();
  rb->m_type = restype;
  return rb;
}

// Replaces whatever followed this node; null cuts the chain here. The old rest is released, so a
// caller who still needs it must hold it first, as insert does.
OdResBufPtr OdResBuf::setNext(OdResBuf* next)
{
  // A chain that leads back to this node would never be freed, and last() would never return.
  for (const OdResBuf* p = next; p; p = p->m_next.get())
    if (p == this)
      throw OdError(eInvalidInput);
  m_next = next;
  return m_next;
}

OdResBufPtr OdResBuf::last() const
{
  const OdResBuf* p = this;
  while (p->m_next.get())
    p = p->m_next.get();
  return OdResBufPtr(p);
}

// Puts the whole chain that starts at rb between this node and its old successor: A-B with X-Y
// inserted at A becomes A-X-Y-B. Null changes nothing and returns null.
OdResBufPtr OdResBuf::insert(OdResBuf* rb)
{
  if (!rb)
    return OdResBufPtr();
  OdResBufPtr inserted(rb);
  // Holds the old successors, which setNext(rb) below lets go of.
  OdResBufPtr rest = m_next;
  // Refuse before changing anything: a node shared by both chains, or this one, would make a loop.
  std::set<const OdResBuf*> nodes;
  for (const OdResBuf* p = rb; p; p = p->m_next.get())
    if (p == this || !nodes.insert(p).second)
      throw OdError(eInvalidInput);
  for (const OdResBuf* p = rest.get(); p; p = p->m_next.get())
    if (nodes.count(p))
      throw OdError(eInvalidInput);
  setNext(rb);
  // The end is looked up from inserted, so it is the last node of the inserted chain that gets the
  // old rest.
  if (!rest.isNull())
    inserted->last()->setNext(rest.get());
  return inserted;
}

// Resets the value slots but not m_kind, which each caller sets right after. The type code and the
// link are left alone.
void OdResBuf::clearValue()
{
  m_int = 0;
  m_xyz[0] = m_xyz[1] = m_xyz[2] = 0.0;
  m_string.empty();
  m_id.setNull();
  m_pickSet.release();
  m_binary.clear();
}

// Handle is left out although it also uses m_int, so the integer getters refuse a handle.
bool OdResBuf::isInteger() const
{
  return m_kind == Kind::Bool || m_kind == Kind::Int8 || m_kind == Kind::Int16 || m_kind == Kind::Int32 ||
         m_kind == Kind::Int64;
}

// Lends the text of a string or handle by reference. For a handle the text is rebuilt in m_string
// on each call, and a later setter changes what the reference shows.
const OdString& OdResBuf::otherKindString() const
{
  switch (m_kind) {
  case Kind::None:
    return OdString::kEmpty;
  case Kind::String:
    return m_string;
  case Kind::Handle:
    // A handle's text is kept in the string slot, unused by that kind, so that it can be lent.
    m_string = OdDbHandle(static_cast<OdUInt64>(m_int)).ascii();
    return m_string;
  default:
    wrongKind();
  }
}

void OdResBuf::setString(const OdString& value) { setString(OdString(value)); }

// The value may be this buffer's own string: it is taken before the old value is cleared.
void OdResBuf::setString(OdString&& value)
{
  // A text's buffer, or one without a value, holds nothing else (every setter clears the rest,
  // a copy takes a buffer that does the same): only the text changes.
  if (m_kind == Kind::String || m_kind == Kind::None) {
    // Guards against moving the string onto itself, which could lose the text.
    if (&value != &m_string)
      m_string = std::move(value);
    m_kind = Kind::String;
    return;
  }
  // A handle's buffer may be handed the very text it lent, which lies in m_string and would be
  // wiped by clearValue.
  OdString taken(std::move(value));
  clearValue();
  m_string = std::move(taken);
  m_kind = Kind::String;
}

// Integers and doubles count as true when not zero; other kinds throw, except a missing value,
// which is false.
bool OdResBuf::getBool() const
{
  if (m_kind == Kind::None)
    return false;
  if (m_kind == Kind::Double)
    return m_xyz[0] != 0.0;
  if (!isInteger())
    wrongKind();
  return m_int != 0;
}

void OdResBuf::setBool(bool value)
{
  clearValue();
  m_int = value ? 1 : 0;
  m_kind = Kind::Bool;
}

// Serves the narrower getters too. A double is refused rather than cut to an integer, though
// getDouble does accept integers.
OdInt64 OdResBuf::getInt64() const
{
  if (m_kind == Kind::None)
    return 0;
  if (!isInteger())
    wrongKind();
  return m_int;
}

// The narrower getters cast without a range check: a stored 300 reads as 44 through getInt8.
OdInt8 OdResBuf::getInt8() const { return static_cast<OdInt8>(getInt64()); }
OdInt16 OdResBuf::getInt16() const { return static_cast<OdInt16>(getInt64()); }
OdInt32 OdResBuf::getInt32() const { return static_cast<OdInt32>(getInt64()); }

void OdResBuf::setInt8(OdInt8 value)
{
  clearValue();
  m_int = value;
  m_kind = Kind::Int8;
}

void OdResBuf::setInt16(OdInt16 value)
{
  clearValue();
  m_int = value;
  m_kind = Kind::Int16;
}

void OdResBuf::setInt32(OdInt32 value)
{
  clearValue();
  m_int = value;
  m_kind = Kind::Int32;
}

void OdResBuf::setInt64(OdInt64 value)
{
  clearValue();
  m_int = value;
  m_kind = Kind::Int64;
}

double OdResBuf::getDouble() const
{
  if (m_kind == Kind::None)
    return 0.0;
  if (m_kind == Kind::Double)
    return m_xyz[0];
  if (!isInteger())
    wrongKind();
  // Integers beyond 2^53 in size may be rounded here.
  return static_cast<double>(m_int);
}

void OdResBuf::setDouble(double value)
{
  clearValue();
  m_xyz[0] = value;
  m_kind = Kind::Double;
}

// Accepts a 3D point as well and leaves out its z.
OdGePoint2d OdResBuf::getPoint2d() const
{
  if (m_kind != Kind::Point && m_kind != Kind::None)
    wrongKind();
  return OdGePoint2d(m_xyz[0], m_xyz[1]);
}

OdGePoint3d OdResBuf::getPoint3d() const
{
  if (m_kind != Kind::Point && m_kind != Kind::None)
    wrongKind();
  return OdGePoint3d(m_xyz[0], m_xyz[1], m_xyz[2]);
}

OdGeVector2d OdResBuf::getVector2d() const
{
  const OdGePoint2d p = getPoint2d();
  return OdGeVector2d(p.x, p.y);
}

OdGeVector3d OdResBuf::getVector3d() const
{
  const OdGePoint3d p = getPoint3d();
  return OdGeVector3d(p.x, p.y, p.z);
}

// z stays at the zero set by clearValue, so the result equals a 3D point whose z is 0.
void OdResBuf::setPoint2d(const OdGePoint2d& value)
{
  const double x = value.x, y = value.y;
  clearValue();
  m_xyz[0] = x;
  m_xyz[1] = y;
  m_kind = Kind::Point;
}

void OdResBuf::setPoint3d(const OdGePoint3d& value)
{
  const double x = value.x, y = value.y, z = value.z;
  clearValue();
  m_xyz[0] = x;
  m_xyz[1] = y;
  m_xyz[2] = z;
  m_kind = Kind::Point;
}

// Vectors are stored as points and share their kind, so either can be read back as the other.
void OdResBuf::setVector2d(const OdGeVector2d& value) { setPoint2d(OdGePoint2d(value.x, value.y)); }
void OdResBuf::setVector3d(const OdGeVector3d& value) { setPoint3d(OdGePoint3d(value.x, value.y, value.z)); }

OdDbObjectId OdResBuf::getObjectId(OdDbDatabase* database) const
{
  if (m_kind == Kind::None)
    return OdDbObjectId();
  if (m_kind != Kind::ObjectId)
    wrongKind();
  // An id that has a handle but no database yet is looked up in the caller's database. The stored
  // id does not change, so another call may name another database.
  if (!m_id.database() && database && !m_id.isNull())
    return OdDbObjectId(database, m_id.getHandle());
  return m_id;
}

void OdResBuf::setObjectId(const OdDbObjectId& id)
{
  // Copied first, since clearValue would null the id if the argument refers to m_id.
  const OdDbObjectId copy(id);
  clearValue();
  m_id = copy;
  m_kind = Kind::ObjectId;
}

OdDbHandle OdResBuf::getHandle() const
{
  switch (m_kind) {
  case Kind::None:
    return OdDbHandle();
  case Kind::Handle:
    return OdDbHandle(static_cast<OdUInt64>(m_int));
  case Kind::ObjectId:
    return m_id.getHandle();
  case Kind::String: {
    OdDbHandle h;
    // A string is read as handle text; text that does not parse is treated as a wrong kind.
    if (!OdDbHandle::fromAscii(m_string, h))
      wrongKind();
    return h;
  }
  default:
    wrongKind();
  }
}

void OdResBuf::setHandle(const OdDbHandle& handle)
{
  const OdUInt64 value = handle.value();
  clearValue();
  // The cast keeps the bits of a handle above the signed range; getHandle and compare cast back to
  // unsigned.
  m_int = static_cast<OdInt64>(value);
  m_kind = Kind::Handle;
}

OdRxObjectPtr OdResBuf::getPickSet() const
{
  if (m_kind != Kind::PickSet && m_kind != Kind::None)
    wrongKind();
  return m_pickSet;
}

void OdResBuf::setPickSet(const OdRxObject* selectionSet)
{
  // Takes a reference before clearValue drops the old one, which may be the last on this same
  // object.
  OdRxObjectPtr keep(selectionSet);
  clearValue();
  m_pickSet = keep;
  m_kind = Kind::PickSet;
}

const OdBinaryData& OdResBuf::getBinaryChunk() const
{
  if (m_kind != Kind::Binary && m_kind != Kind::None)
    wrongKind();
  return m_binary;
}

void OdResBuf::setBinaryChunk(const OdBinaryData& data)
{
  // The argument may be the reference getBinaryChunk returned, which clearValue would empty.
  OdBinaryData copy(data);
  clearValue();
  m_binary = copy;
  m_kind = Kind::Binary;
}

// Copies this node alone; the copy has no successor. cloneChain copies the rest too.
OdRxObjectPtr OdResBuf::clone() const
{
  OdResBufPtr copy = newRb(m_type);
  copy->copyFrom(this);
  return OdRxObjectPtr(copy.get());
}

OdResBufPtr OdResBuf::cloneChain() const
{
  OdResBufPtr head = newRb(m_type);
  head->copyFrom(this);
  OdResBuf* tail = head.get();
  for (const OdResBuf* p = m_next.get(); p; p = p->m_next.get()) {
    OdResBufPtr copy = newRb(p->m_type);
    copy->copyFrom(p);
    // Linked directly, without the loop check of setNext: the node is new, and the check would
    // cost a walk for nothing. tail can be a raw pointer because head holds the chain.
    tail->m_next = copy;
    tail = copy.get();
  }
  return head;
}

// Takes over type, kind and value but not the link, so this node keeps its place in its chain. A
// pick set is shared with the source, not duplicated.
void OdResBuf::copyFrom(const OdRxObject* source)
{
  if (!source)
    throw OdError(eNullPtr);
  // A cast through the class registry would need the SDK started; resbufs also work before that.
  const OdResBuf* rb = dynamic_cast<const OdResBuf*>(source);
  if (!rb)
    throw OdError_NotThatKindOfClass();
  if (rb == this)
    return;
  m_type = rb->m_type;
  m_kind = rb->m_kind;
  m_int = rb->m_int;
  std::copy(rb->m_xyz, rb->m_xyz + 3, m_xyz);
  m_string = rb->m_string;
  m_id = rb->m_id;
  m_pickSet = rb->m_pickSet;
  m_binary = rb->m_binary;
}

// Orders by type code, then kind, then value, so an Int16 of 5 and an Int32 of 5 differ.
// Successors are not looked at.
int OdResBuf::compare(const OdResBuf& other) const
{
  if (int r = order(m_type, other.m_type))
    return r;
  if (int r = order(static_cast<int>(m_kind), static_cast<int>(other.m_kind)))
    return r;
  switch (m_kind) {
  case Kind::None:
    return 0;
  case Kind::Double:
    return order(m_xyz[0], other.m_xyz[0]);
  case Kind::Point:
    for (int i = 0; i < 3; ++i)
      if (int r = order(m_xyz[i], other.m_xyz[i]))
        return r;
    return 0;
  case Kind::String:
    return m_string.compare(other.m_string);
  case Kind::ObjectId:
    return order(m_id, other.m_id);
  case Kind::PickSet:
    // Compares addresses: equal means the same object, not equal contents, and the order can
    // differ from run to run.
    return order(m_pickSet.get(), other.m_pickSet.get());
  case Kind::Binary:
    return std::lexicographical_compare(m_binary.begin(), m_binary.end(), other.m_binary.begin(),
                                        other.m_binary.end())
             ? -1
             : (m_binary == other.m_binary ? 0 : 1);
  case Kind::Handle:
    // Unsigned, so a handle with its top bit set sorts after the others and not before them.
    return order(static_cast<OdUInt64>(m_int), static_cast<OdUInt64>(other.m_int));
  default:
    return order(m_int, other.m_int);
  }
}

// Null and objects of another class are not orderable; neither throws.
int OdResBuf::comparedTo(const OdRxObject* other) const
{
  const OdResBuf* rb = dynamic_cast<const OdResBuf*>(other);
  if (!rb)
    return OdRx::kNotOrderable;
  const int r = compare(*rb);
  return r < 0 ? OdRx::kLessThan : (r > 0 ? OdRx::kGreaterThan : OdRx::kEqual);
}

bool OdResBuf::isEqualTo(const OdRxObject* other) const
{
  const OdResBuf* rb = dynamic_cast<const OdResBuf*>(other);
  return rb && compare(*rb) == 0;
}
