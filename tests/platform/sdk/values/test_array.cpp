// OdArray: copy-on-write, index errors, editing; OdList as a queue.
#include <gtest/gtest.h>

#include "OdArray.h"
#include "OdError.h"
#include "OdList.h"
#include "sdkvaluesfixture.h"

namespace sdkval
{
namespace
{
TEST(OdArray, CopiesShareUntilOneChanges)
{
  OdStringArray original;
  original.append(OdString(L"a"));
  original.append(OdString(L"b"));
  OdStringArray copy = original;
  EXPECT_EQ(copy.getPtr(), original.getPtr()); // one buffer for both
  EXPECT_TRUE(original.isShared());

  // Writing through operator[] is what separates the two arrays. The append after it already works
  // on the copy's own buffer.
  copy[0] = OdString(L"changed");
  copy.append(OdString(L"c"));
  EXPECT_NE(copy.getPtr(), original.getPtr());
  EXPECT_EQ(original.size(), 2u);
  EXPECT_EQ(original[0], OdString(L"a"));
  EXPECT_EQ(copy[0], OdString(L"changed"));
  EXPECT_FALSE(original.isShared());

  // Every kind of change separates: removal, insertion, resize, iteration for writing.
  OdIntArray numbers{1, 2, 3};
  // All five arrays start on one buffer, so a change that failed to separate first would show up
  // in numbers or in one of the other copies.
  OdIntArray a = numbers, b = numbers, c = numbers, d = numbers;
  a.removeAt(0);
  b.insertAt(0, 9);
  c.resize(1);
  *d.begin() = 7;
  EXPECT_EQ(numbers, (OdIntArray{1, 2, 3}));
  EXPECT_EQ(a, (OdIntArray{2, 3}));
  EXPECT_EQ(b, (OdIntArray{9, 1, 2, 3}));
  EXPECT_EQ(c, (OdIntArray{1}));
  EXPECT_EQ(d, (OdIntArray{7, 2, 3}));
}

TEST(OdArray, EmptyArraysShareOneBuffer)
{
  OdIntArray a;
  OdStringArray b;
  // The element types differ, so the addresses are compared as untyped pointers.
  EXPECT_EQ(static_cast<const void*>(a.getPtr()), static_cast<const void*>(b.getPtr()));
  EXPECT_EQ(a.physicalLength(), 0u);
  OdIntArray filled{1};
  // Clearing gives the array's own buffer up and returns to the common empty one, so no capacity
  // is kept.
  filled.clear();
  EXPECT_EQ(static_cast<const void*>(filled.getPtr()), static_cast<const void*>(a.getPtr()));
}

TEST(OdArray, IndexOutsideRaisesInvalidIndex)
{
  OdIntArray a{10, 20};
  const OdIntArray& ca = a;
  EXPECT_EQ(errorOf([&] { (void)a[2]; }), eInvalidIndex);
  EXPECT_EQ(errorOf([&] { (void)ca[5]; }), eInvalidIndex);
  EXPECT_EQ(errorOf([&] { a.setAt(2, 1); }), eInvalidIndex);
  EXPECT_EQ(errorOf([&] { a.removeAt(2); }), eInvalidIndex);
  // Inserting allows one position more than access does: with two elements, index 2 would append
  // and 3 is the first one refused.
  EXPECT_EQ(errorOf([&] { a.insertAt(3, 1); }), eInvalidIndex);
  // The arguments are the first and last index, both included, so 2 is already outside.
  EXPECT_EQ(errorOf([&] { a.removeSubArray(1, 2); }), eInvalidIndex);
  OdIntArray empty;
  EXPECT_EQ(errorOf([&] { (void)empty.first(); }), eInvalidIndex);
  EXPECT_EQ(errorOf([&] { (void)empty.last(); }), eInvalidIndex);
  EXPECT_EQ(errorOf([&] { empty.removeLast(); }), eInvalidIndex);
  EXPECT_EQ(28, eInvalidIndex);
  EXPECT_EQ(a, (OdIntArray{10, 20})); // nothing changed by the refused calls
  EXPECT_THROW((void)a[7], OdError_InvalidIndex);
}

TEST(OdArray, EditingAndSearching)
{
  OdStringArray a;
  a.append(OdString(L"b"));
  a.insertAt(0, OdString(L"a"));
  // Index 2 equals the size here, so this appends. The next insertion at 2 pushes "d" on to 3,
  // giving a, b, c, d.
  a.insertAt(2, OdString(L"d"));
  a.insertAt(2, OdString(L"c"));
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a.first(), OdString(L"a"));
  EXPECT_EQ(a.last(), OdString(L"d"));
  OdStringArray::size_type at = 99;
  EXPECT_TRUE(a.find(OdString(L"c"), at));
  EXPECT_EQ(at, 2u);
  // The search starts at index 1 and so misses the "a" at 0.
  EXPECT_FALSE(a.find(OdString(L"a"), at, 1));
  EXPECT_TRUE(a.contains(OdString(L"d")));
  EXPECT_TRUE(a.remove(OdString(L"b")));
  EXPECT_FALSE(a.remove(OdString(L"zz")));
  // After "b" is gone the array holds a, c, d. Removing 0 to 1 inclusive leaves only "d".
  a.removeSubArray(0, 1);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0], OdString(L"d"));
  // Only the two added places get "x". The existing "d" stays, as the last check confirms.
  a.resize(3, OdString(L"x"));
  EXPECT_EQ(a[2], OdString(L"x"));
  // A capacity below the size cuts the content: three elements become one.
  a.setPhysicalLength(1);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(a.physicalLength(), 1u);
  a.reserve(10);
  EXPECT_EQ(a.physicalLength(), 10u);
  EXPECT_EQ(a[0], OdString(L"d"));
}

TEST(OdArray, AppendingAnElementOfItselfSurvivesGrowth)
{
  OdStringArray a;
  a.append(OdString(L"first"));
  for (int i = 0; i < 100; ++i)
    a.append(a[0]); // the argument lives in the buffer that growing replaces
  EXPECT_EQ(a.size(), 101u);
  EXPECT_EQ(a[100], OdString(L"first"));
  // The argument refers to an element that the insertion itself shifts, so its value has to be
  // secured before anything moves.
  a.insertAt(0, a[50]);
  EXPECT_EQ(a[0], OdString(L"first"));
  // Source and target are the same array. The insertion made 102 elements, and appending them all
  // gives 204.
  a.append(a);
  EXPECT_EQ(a.size(), 204u);
}

TEST(OdArray, CapacityGivenAtConstructionIsNotContent)
{
  // A single number in parentheses is a capacity, whereas the braces used elsewhere list elements.
  OdDoubleArray a(16);
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.physicalLength(), 16u);
  for (int i = 0; i < 16; ++i)
    a.append(i);
  EXPECT_EQ(a.physicalLength(), 16u); // no reallocation within the capacity
  // Grows past the 16 filled places, so index 19 is one that no append ever wrote.
  a.resize(20);
  EXPECT_EQ(a[19], 0.0); // new plain elements are zero
}

TEST(OdList, FirstInFirstOut)
{
  OdList<int> queue;
  queue.push_back(1);
  queue.push_back(2);
  EXPECT_EQ(queue.front(), 1);
  queue.pop_front();
  EXPECT_EQ(queue.front(), 2);
}
} // namespace
} // namespace sdkval
