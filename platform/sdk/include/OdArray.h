/*
 * Implements a reference-counted array in which one pointer leads to the elements and a header
 * just before them holds the owner count, growth step, capacity and length. Reading goes straight
 * to the buffer, while methods that change elements first obtain an unshared one through
 * makeUnique, or through needsNewBuffer and reallocate when they also need room. The policy class
 * A builds and destroys elements in bulk, and release frees the buffer when its last owner lets
 * go. Pointers and references into an array hold only until its next change of buffer.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "OdAlloc.h"
#include "OdError.h"

// Header in front of every array's elements. Copies of an array share one buffer until one of them
// changes it; all empty arrays share one buffer that is never counted, written or freed.
struct ODSDK_EXPORT OdArrayBuffer
{
  // Number of OdArray objects that point at this buffer; 1 means a sole owner, who may change it
  // in place.
  std::atomic<int> m_nRefCounter;
  int m_nGrowBy;
  // Capacity in elements. Slots from m_nLength up to this count are raw memory, so they must be
  // constructed into, not assigned to.
  unsigned int m_nAllocated;
  // Number of constructed elements, which is also how many release destroys; raise it only after
  // the new elements exist.
  unsigned int m_nLength;

  static OdArrayBuffer g_empty_array_buffer;
  // Where the (no) elements of an empty array start. Out of line, so that the compiler never
  // reasons about copies into the 16-byte empty buffer on paths that copy nothing.
  static void* emptyElements() noexcept;
};
static_assert(sizeof(OdArrayBuffer) % alignof(std::max_align_t) == 0,
              "elements must start aligned behind the buffer header");

// Element policies. Objects are constructed, copied and destroyed one by one.
template <class T>
struct OdObjectsAllocator
{
  // dst must be raw memory that does not overlap src. Either all n copies exist afterwards or none
  // do.
  static void copyConstruct(T* dst, const T* src, std::size_t n)
  {
    std::size_t i = 0;
    try {
      for (; i < n; ++i)
        ::new (static_cast<void*>(dst + i)) T(src[i]);
    } catch (...) {
      // i counts the finished copies: if the fourth of five throws, i is 3 and those three are
      // destroyed before the error goes on.
      destroy(dst, i);
      throw;
    }
  }
  static void moveConstruct(T* dst, T* src, std::size_t n)
  {
    // Elements are moved only when that cannot throw. Otherwise they are copied, so a failure
    // halfway leaves the source whole and reallocate can drop the new buffer without losing
    // anything.
    if constexpr (std::is_nothrow_move_constructible<T>::value) {
      for (std::size_t i = 0; i < n; ++i)
        ::new (static_cast<void*>(dst + i)) T(std::move(src[i]));
    } else {
      copyConstruct(dst, src, n);
    }
  }
  static void defaultConstruct(T* dst, std::size_t n)
  {
    std::size_t i = 0;
    try {
      for (; i < n; ++i)
        ::new (static_cast<void*>(dst + i)) T();
    } catch (...) {
      destroy(dst, i);
      throw;
    }
  }
  static void fillConstruct(T* dst, std::size_t n, const T& value)
  {
    std::size_t i = 0;
    try {
      for (; i < n; ++i)
        ::new (static_cast<void*>(dst + i)) T(value);
    } catch (...) {
      destroy(dst, i);
      throw;
    }
  }
  static void destroy(T* p, std::size_t n)
  {
    // Runs from the last element to the first, the reverse of construction; n of 0 does nothing.
    while (n)
      p[--n].~T();
  }
};

// Plain values (numbers, bytes, POD structs) move as raw memory; new elements are zeroed.
template <class T>
struct OdMemoryAllocator
{
  static_assert(std::is_trivially_copyable<T>::value, "OdMemoryAllocator holds plain values only");
  static void copyConstruct(T* dst, const T* src, std::size_t n)
  {
    // The test keeps memcpy from being called for an empty range, whose pointers need not lead to
    // real elements.
    if (n)
      std::memcpy(static_cast<void*>(dst), src, n * sizeof(T));
  }
  static void moveConstruct(T* dst, T* src, std::size_t n) { copyConstruct(dst, src, n); }
  static void defaultConstruct(T* dst, std::size_t n)
  {
    // T() value-initialises, which is what zeroes numbers and plain structs; T without the
    // parentheses would leave them unset.
    for (std::size_t i = 0; i < n; ++i)
      ::new (static_cast<void*>(dst + i)) T();
  }
  static void fillConstruct(T* dst, std::size_t n, const T& value)
  {
    for (std::size_t i = 0; i < n; ++i)
      ::new (static_cast<void*>(dst + i)) T(value);
  }
  static void destroy(T*, std::size_t) {}
};

// The SDK's array: copy-on-write with cheap copies. Every index outside the array raises
// OdError_InvalidIndex (28). A physical length given at construction is capacity, not content.
template <class T, class A = OdObjectsAllocator<T>>
class OdArray
{
public:
  using size_type = unsigned int;
  using value_type = T;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  OdArray() noexcept : m_pData(emptyData()) {}
  // The result has length 0 whatever the capacity, so indexing it raises an error until elements
  // are added. A growth step other than 8 needs a buffer of its own even at capacity 0, because
  // the shared empty one cannot store it.
  explicit OdArray(size_type physicalLength, int growLength = 8) : m_pData(emptyData())
  {
    if (physicalLength)
      m_pData = allocate(physicalLength, growLength);
    else if (growLength != 8)
      m_pData = allocate(0, growLength);
  }
  // m_pData must be set before the body runs, since assign reads the growth step through it.
  OdArray(std::initializer_list<T> values) : m_pData(emptyData()) { assign(values.begin(), values.end()); }
  OdArray(const OdArray& other) noexcept : m_pData(other.m_pData) { addRef(); }
  // Takes the buffer without touching its count and leaves other as a usable empty array.
  OdArray(OdArray&& other) noexcept : m_pData(other.m_pData) { other.m_pData = emptyData(); }
  ~OdArray() { release(); }

  OdArray& operator=(const OdArray& other) noexcept
  {
    // Arrays already on the same buffer need no work, which covers self-assignment too.
    if (m_pData != other.m_pData) {
      other.addRef();
      release();
      m_pData = other.m_pData;
    }
    return *this;
  }
  OdArray& operator=(OdArray&& other) noexcept
  {
    // Without this test, moving an array onto itself would release its own buffer and lose the
    // elements.
    if (this != &other) {
      release();
      m_pData = other.m_pData;
      other.m_pData = emptyData();
    }
    return *this;
  }

  // Sizes.
  size_type size() const { return buffer()->m_nLength; }
  size_type length() const { return size(); }
  size_type logicalLength() const { return size(); }
  size_type physicalLength() const { return buffer()->m_nAllocated; }
  int growLength() const { return buffer()->m_nGrowBy; }
  bool isEmpty() const { return size() == 0; }
  bool empty() const { return isEmpty(); }

  // Access. The non-const forms give this array its own buffer first.
  const T& operator[](size_type index) const
  {
    checkIndex(index);
    return m_pData[index];
  }
  T& operator[](size_type index)
  {
    // The index is checked first, so a bad one raises the error without the cost of copying a
    // shared buffer.
    checkIndex(index);
    makeUnique();
    return m_pData[index];
  }
  const T& at(size_type index) const { return (*this)[index]; }
  T& at(size_type index) { return (*this)[index]; }
  const T& getAt(size_type index) const { return (*this)[index]; }
  OdArray& setAt(size_type index, const T& value)
  {
    checkIndex(index);
    // Assigning an element to itself is skipped. Any other value is copied before makeUnique,
    // because it may be a reference into the buffer this array is about to leave.
    if (m_pData + index != &value) {
      T copy(value);
      makeUnique();
      m_pData[index] = std::move(copy);
    }
    return *this;
  }
  const T& first() const { return (*this)[0]; }
  T& first() { return (*this)[0]; }
  const T& last() const
  {
    // On an empty array size() - 1 wraps to the largest unsigned value, so the check raises the
    // index error here as well.
    checkIndex(size() - 1);
    return m_pData[size() - 1];
  }
  T& last()
  {
    checkIndex(size() - 1);
    makeUnique();
    return m_pData[size() - 1];
  }

  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + size(); }
  T* begin()
  {
    // In a begin/end pair, whichever call runs first separates the array and the other finds it
    // unshared, so both point into the same buffer. A pointer taken earlier through the const form
    // may belong to the old one.
    makeUnique();
    return m_pData;
  }
  T* end()
  {
    makeUnique();
    return m_pData + size();
  }
  const T* getPtr() const { return m_pData; }
  const T* asArrayPtr() const { return m_pData; }
  T* asArrayPtr()
  {
    makeUnique();
    return m_pData;
  }

  // Adding.
  size_type append(const T& value)
  {
    const size_type n = size();
    if (needsNewBuffer(n + 1)) {
      T copy(value); // value may live in the buffer that is about to go
      reallocate(grownCapacity(n + 1));
      ::new (static_cast<void*>(m_pData + n)) T(std::move(copy));
    } else {
      ::new (static_cast<void*>(m_pData + n)) T(value);
    }
    // Counted last: if the element's constructor throws, the slot stays outside the length and is
    // never destroyed.
    buffer()->m_nLength = n + 1;
    return n;
  }
  OdArray& append(const OdArray& other)
  {
    if (other.isEmpty())
      return *this;
    // The extra owner also makes the buffer shared when other is this array, so needsNewBuffer is
    // true and the elements are read from the old buffer while the new one fills.
    OdArray keep(other); // other may be this array
    const size_type n = size(), m = keep.size();
    if (needsNewBuffer(n + m))
      reallocate(grownCapacity(n + m));
    A::copyConstruct(m_pData + n, keep.m_pData, m);
    buffer()->m_nLength = n + m;
    return *this;
  }
  void push_back(const T& value) { append(value); }
  OdArray& insertAt(size_type index, const T& value)
  {
    const size_type n = size();
    if (index > n)
      throw OdError_InvalidIndex();
    // Appending is handled apart, so below there is at least one element and m_pData[n - 1]
    // exists.
    if (index == n) {
      append(value);
      return *this;
    }
    // Taken before anything shifts, since value may be one of the elements that move or may lie in
    // the buffer being replaced.
    T copy(value);
    if (needsNewBuffer(n + 1))
      reallocate(grownCapacity(n + 1));
    ::new (static_cast<void*>(m_pData + n)) T(std::move(m_pData[n - 1]));
    buffer()->m_nLength = n + 1;
    // The slot past the end was raw and had to be constructed; the rest are assigned. With n = 4
    // and index = 1, element 3 is built in slot 4, elements 1 and 2 move to 2 and 3, and slot 1
    // takes the copy.
    std::move_backward(m_pData + index, m_pData + n - 1, m_pData + n);
    m_pData[index] = std::move(copy);
    return *this;
  }
  T* insert(T* before, const T& value)
  {
    // before must point into this array's current buffer. It is turned into an index because
    // insertAt may move the elements, and the returned pointer is worked out afresh.
    const size_type index = static_cast<size_type>(before - m_pData);
    insertAt(index, value);
    return m_pData + index;
  }
  void assign(const T* first, const T* afterLast)
  {
    // Built in a separate array, so the range may lie inside this one, and a copy that throws
    // leaves this array as it was. The growth step is carried over.
    OdArray fresh(static_cast<size_type>(afterLast - first), growLength());
    A::copyConstruct(fresh.m_pData, first, static_cast<std::size_t>(afterLast - first));
    fresh.buffer()->m_nLength = static_cast<size_type>(afterLast - first);
    *this = std::move(fresh);
  }

  // Removing.
  OdArray& removeAt(size_type index)
  {
    checkIndex(index);
    makeUnique();
    const size_type n = size();
    // Closes the gap by assignment, which leaves the last slot as the surplus one to destroy. For
    // the last index the moved range is empty.
    std::move(m_pData + index + 1, m_pData + n, m_pData + index);
    A::destroy(m_pData + n - 1, 1);
    buffer()->m_nLength = n - 1;
    return *this;
  }
  // Both ends included.
  OdArray& removeSubArray(size_type startIndex, size_type endIndex)
  {
    if (startIndex > endIndex)
      throw OdError_InvalidIndex();
    // Checking the end is enough, as the start is known not to exceed it.
    checkIndex(endIndex);
    makeUnique();
    const size_type n = size(), count = endIndex - startIndex + 1;
    // With six elements and 1 to 3 removed, count is 3: elements 4 and 5 move to slots 1 and 2,
    // then slots 3 to 5 are destroyed.
    std::move(m_pData + endIndex + 1, m_pData + n, m_pData + startIndex);
    A::destroy(m_pData + n - count, count);
    buffer()->m_nLength = n - count;
    return *this;
  }
  OdArray& removeFirst() { return removeAt(0); }
  // On an empty array the index wraps to the largest value and removeAt raises the index error.
  OdArray& removeLast() { return removeAt(size() - 1); }
  void pop_back() { removeLast(); }
  T* erase(T* where)
  {
    // Kept as an index because removeAt may move a shared array to a new buffer. The result points
    // at the element after the erased one, or at the end.
    const size_type index = static_cast<size_type>(where - m_pData);
    removeAt(index);
    return m_pData + index;
  }
  // Removes the first element equal to value at or after start; false when there is none.
  bool remove(const T& value, size_type start = 0)
  {
    size_type at = 0;
    if (!find(value, at, start))
      return false;
    removeAt(at);
    return true;
  }
  void clear()
  {
    // Gives up the capacity and the growth step along with the elements; resize(0) keeps both.
    release();
    m_pData = emptyData();
  }

  // Lengths.
  OdArray& resize(size_type logicalLength)
  {
    const size_type n = size();
    if (logicalLength < n) {
      makeUnique();
      A::destroy(m_pData + logicalLength, n - logicalLength);
    } else if (logicalLength > n) {
      if (needsNewBuffer(logicalLength))
        reallocate(grownCapacity(logicalLength));
      A::defaultConstruct(m_pData + n, logicalLength - n);
    } else {
      return *this;
    }
    buffer()->m_nLength = logicalLength;
    return *this;
  }
  OdArray& resize(size_type logicalLength, const T& value)
  {
    const size_type n = size();
    // When shrinking or keeping the length, value is not used.
    if (logicalLength <= n)
      return resize(logicalLength);
    // value may be an element of this array, and reallocate would destroy it before the fill.
    T copy(value);
    if (needsNewBuffer(logicalLength))
      reallocate(grownCapacity(logicalLength));
    A::fillConstruct(m_pData + n, logicalLength - n, copy);
    buffer()->m_nLength = logicalLength;
    return *this;
  }
  OdArray& setLogicalLength(size_type logicalLength) { return resize(logicalLength); }
  // Exactly this capacity; a shorter one drops the elements beyond it.
  OdArray& setPhysicalLength(size_type physicalLength)
  {
    if (physicalLength == 0) {
      // Read before clear, which drops the buffer that holds it.
      const int grow = growLength();
      clear();
      if (grow != 8)
        m_pData = allocate(0, grow);
    } else if (physicalLength != physicalLength_() || isShared()) {
      // Also reached at an unchanged capacity when the buffer is shared, so the array ends up with
      // one of its own.
      reallocate(physicalLength);
    }
    return *this;
  }
  OdArray& reserve(size_type physicalLength)
  {
    // A shared buffer with room enough is still replaced, because the first append would have to
    // leave it anyway. Reserving 20 on a shared array of 10 elements and capacity 100 gives an own
    // buffer of 20.
    if (physicalLength > physicalLength_() || (isShared() && physicalLength > size()))
      reallocate(std::max(physicalLength, size()));
    return *this;
  }
  // Growth step in elements (> 0) or in percent of the length (< 0).
  OdArray& setGrowLength(int growLength)
  {
    if (growLength == 0)
      growLength = 8;
    if (growLength == this->growLength())
      return *this;
    // The common empty buffer must not be written, so an empty array first gets a zero-capacity
    // buffer to keep the step in.
    if (m_pData == emptyData())
      m_pData = allocate(0, growLength);
    else
      makeUnique();
    buffer()->m_nGrowBy = growLength;
    return *this;
  }

  // Searching.
  bool find(const T& value, size_type& foundAt, size_type start = 0) const
  {
    // A start at or past the end finds nothing and raises no error; foundAt is then left as it
    // was.
    for (size_type i = start; i < size(); ++i)
      if (m_pData[i] == value) {
        foundAt = i;
        return true;
      }
    return false;
  }
  bool contains(const T& value, size_type start = 0) const
  {
    size_type at = 0;
    return find(value, at, start);
  }

  bool operator==(const OdArray& other) const
  {
    // The same buffer counts as equal without comparing elements, even for values such as NaN that
    // do not equal themselves.
    if (m_pData == other.m_pData)
      return true;
    if (size() != other.size())
      return false;
    for (size_type i = 0; i < size(); ++i)
      if (!(m_pData[i] == other.m_pData[i]))
        return false;
    return true;
  }
  bool operator!=(const OdArray& other) const { return !(*this == other); }

  void swap(OdArray& other) noexcept { std::swap(m_pData, other.m_pData); }

  // Whether another array shares this one's buffer.
  bool isShared() const
  {
    const OdArrayBuffer* b = buffer();
    // The common empty buffer never counts as shared, so makeUnique leaves an empty array on it.
    return b != &OdArrayBuffer::g_empty_array_buffer && b->m_nRefCounter.load(std::memory_order_acquire) > 1;
  }

private:
  static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned elements are not supported");

  static T* emptyData() noexcept { return static_cast<T*>(OdArrayBuffer::emptyElements()); }
  // Valid because m_pData always follows a header directly, in the common empty buffer as well.
  OdArrayBuffer* buffer() const noexcept { return reinterpret_cast<OdArrayBuffer*>(m_pData) - 1; }
  size_type physicalLength_() const { return buffer()->m_nAllocated; }

  void checkIndex(size_type index) const
  {
    if (index >= size())
      throw OdError_InvalidIndex();
  }

  static T* allocate(size_type capacity, int growBy)
  {
    // Largest count whose byte size, header included, still fits in size_t; beyond it the
    // multiplication below would wrap and give a block too small.
    const std::size_t maxElements = (static_cast<std::size_t>(-1) - sizeof(OdArrayBuffer)) / sizeof(T);
    if (capacity > maxElements)
      throw std::bad_alloc();
    void* block = ::odrxAlloc(sizeof(OdArrayBuffer) + static_cast<std::size_t>(capacity) * sizeof(T));
    if (!block)
      throw std::bad_alloc();
    OdArrayBuffer* b = ::new (block) OdArrayBuffer;
    // The caller becomes the one owner and must store the pointer in m_pData or free the block
    // from its header, as reallocate does.
    b->m_nRefCounter.store(1, std::memory_order_relaxed);
    b->m_nGrowBy = growBy ? growBy : 8;
    b->m_nAllocated = capacity;
    b->m_nLength = 0;
    return reinterpret_cast<T*>(b + 1);
  }

  void addRef() const noexcept
  {
    OdArrayBuffer* b = buffer();
    if (b != &OdArrayBuffer::g_empty_array_buffer)
      b->m_nRefCounter.fetch_add(1, std::memory_order_relaxed);
  }

  void release() noexcept
  {
    OdArrayBuffer* b = buffer();
    if (b == &OdArrayBuffer::g_empty_array_buffer)
      return;
    // fetch_sub gives the count before the subtraction, so 1 means this was the last owner. The
    // acquire-release order makes other threads' earlier work on the buffer visible before it is
    // destroyed.
    if (b->m_nRefCounter.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      A::destroy(m_pData, b->m_nLength);
      b->~OdArrayBuffer();
      ::odrxFree(b);
    }
    m_pData = emptyData();
  }

  // True also when there is room but the buffer is shared, since new elements must not appear in
  // another owner's storage.
  bool needsNewBuffer(size_type newLength) const { return newLength > physicalLength_() || isShared(); }

  size_type grownCapacity(size_type newLength) const
  {
    const int grow = growLength();
    std::size_t capacity;
    // A positive step rounds up to its multiple: 9 elements at step 8 give 16. A negative one adds
    // a percentage of the present length: 100 elements at -50 give 150.
    if (grow > 0)
      capacity = (static_cast<std::size_t>(newLength) + grow - 1) / grow * grow;
    else
      capacity = static_cast<std::size_t>(size()) +
                 static_cast<std::size_t>(size()) * static_cast<std::size_t>(-grow) / 100;
    // Grow at least geometrically, so that appending stays linear whatever the step.
    capacity = std::max<std::size_t>(capacity, physicalLength_() + physicalLength_() / 2);
    // A percentage of a short array can round to nothing: one element at -50 stays at 1, so the
    // needed length of 2 decides.
    capacity = std::max<std::size_t>(capacity, newLength);
    return static_cast<size_type>(std::min<std::size_t>(capacity, static_cast<size_type>(-1)));
  }

  // Moves (or, from a shared buffer, copies) the elements into a buffer of its own of that capacity.
  void reallocate(size_type capacity)
  {
    // A capacity below the length drops the tail, as setPhysicalLength relies on.
    const size_type keep = std::min(size(), capacity);
    T* fresh = allocate(capacity, growLength());
    try {
      if (isShared())
        A::copyConstruct(fresh, m_pData, keep);
      else
        A::moveConstruct(fresh, m_pData, keep);
    } catch (...) {
      ::odrxFree(reinterpret_cast<OdArrayBuffer*>(fresh) - 1);
      // m_pData has not changed yet, so the array still holds its old buffer and elements.
      throw;
    }
    reinterpret_cast<OdArrayBuffer*>(fresh)[-1].m_nLength = keep;
    // Drops one owner of a shared buffer; for a sole owner it destroys the moved-from elements and
    // frees the block.
    release();
    m_pData = fresh;
  }

  void makeUnique()
  {
    // The copy keeps the capacity, so room reserved earlier is not lost.
    if (isShared())
      reallocate(physicalLength_());
  }

  // First element, never null; an empty array without a buffer of its own points behind the common
  // empty header.
  T* m_pData;
};

using OdUInt8Array = OdArray<OdUInt8, OdMemoryAllocator<OdUInt8>>;
using OdUInt16Array = OdArray<OdUInt16, OdMemoryAllocator<OdUInt16>>;
using OdInt16Array = OdArray<OdInt16, OdMemoryAllocator<OdInt16>>;
using OdInt32Array = OdArray<OdInt32, OdMemoryAllocator<OdInt32>>;
using OdUInt32Array = OdArray<OdUInt32, OdMemoryAllocator<OdUInt32>>;
using OdInt64Array = OdArray<OdInt64, OdMemoryAllocator<OdInt64>>;
using OdUInt64Array = OdArray<OdUInt64, OdMemoryAllocator<OdUInt64>>;
using OdIntArray = OdArray<int, OdMemoryAllocator<int>>;
using OdDoubleArray = OdArray<double, OdMemoryAllocator<double>>;
using OdBoolArray = OdArray<bool, OdMemoryAllocator<bool>>;
using OdStringArray = OdArray<OdString>;
// Binary chunks of resbufs and filers.
using OdBinaryData = OdUInt8Array;
