// OdResBuf chains, values and comparison; OdDxfCode types.
#include <gtest/gtest.h>

#include "OdError.h"
#include "ResBuf.h"
#include "sdkvaluesfixture.h"

namespace sdkval
{
namespace
{
// A counted object standing in for a selection set.
class Marker : public OdRxObject
{};

// Builds the chain the next test uses: a text buffer followed by an end buffer.
OdResBufPtr textThenEnd()
{
  OdResBufPtr head = OdResBuf::newRb(OdResBuf::kRtString);
  head->setString(OdString(L"x"));
  head->setNext(OdResBuf::newRb(OdResBuf::kRtNone));
  return head;
}

TEST(OdResBuf, ChainRoundTripsThroughCloneCompareAndWalk)
{
  OdResBufPtr chain = textThenEnd();
  OdResBufPtr copy = chain->cloneChain();
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), chain.get());

  int count = 0;
  // Walks both chains in step. The assertion comes first because a copy that is too short would
  // otherwise be dereferenced as null.
  for (OdResBufPtr a = chain, b = copy; !a.isNull(); a = a->next(), b = b->next(), ++count) {
    ASSERT_FALSE(b.isNull());
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(*a == *b);
  }
  // Guards against a walk that ended early with nothing compared.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(copy->getString(), OdString(L"x"));
  EXPECT_EQ(copy->next()->restype(), RTNONE);
  EXPECT_TRUE(copy->next()->next().isNull());
  EXPECT_EQ(chain->last()->restype(), 5000);

  // clone takes one buffer only; changing the copy leaves the original.
  OdResBufPtr single = OdResBufPtr(static_cast<OdResBuf*>(chain->clone().get()));
  // The original has a successor, but its clone stands alone.
  EXPECT_TRUE(single->next().isNull());
  single->setString(OdString(L"y"));
  EXPECT_EQ(chain->getString(), OdString(L"x"));
  EXPECT_FALSE(*single == *chain);
}

TEST(OdResBuf, AppendAndInsertKeepOrder)
{
  OdResBufPtr head = OdResBuf::newRb(5005);
  head->setString(OdString(L"LINE"));
  for (int i = 0; i < 3; ++i) {
    OdResBufPtr item = OdResBuf::newRb(OdResBuf::kRtInt16);
    item->setInt16(static_cast<OdInt16>(i));
    // last() is looked up anew each time, so each item goes behind the one before.
    head->last()->setNext(item.get());
  }
  OdResBufPtr inserted = OdResBuf::newRb(OdResBuf::kRtDouble);
  inserted->setDouble(0.5);
  // What is inserted is itself a chain of two buffers, which shows that insert links in the whole
  // chain and not just its first buffer.
  inserted->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
  head->insert(inserted.get());

  std::vector<int> types;
  for (OdResBufPtr p = head; !p.isNull(); p = p->next())
    types.push_back(p->restype());
  // The inserted pair stands directly behind the head, and the three integers that followed it
  // before come after the pair.
  EXPECT_EQ(types, (std::vector<int>{5005, 5001, 5000, 5003, 5003, 5003}));
  // The integers kept their order 0, 1, 2.
  EXPECT_EQ(head->last()->getInt16(), 2);
}

TEST(OdResBuf, LoopsAreRefused)
{
  OdResBufPtr a = OdResBuf::newRb(1), b = OdResBuf::newRb(2);
  a->setNext(b.get());
  // a already leads to b, so this link would close a ring. Walks would never end and the counted
  // references would keep both buffers alive.
  EXPECT_EQ(errorOf([&] { b->setNext(a.get()); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { a->setNext(a.get()); }), eInvalidInput);
  // b is already the successor of a, so inserting it there would make b follow itself.
  EXPECT_EQ(errorOf([&] { a->insert(b.get()); }), eInvalidInput);
  // The refused calls must leave the links as they were.
  EXPECT_EQ(a->next().get(), b.get());
  EXPECT_TRUE(b->next().isNull());
}

TEST(OdResBuf, LongChainsGoWithoutRecursion)
{
  OdResBufPtr head = OdResBuf::newRb(5010);
  // A plain pointer is enough, because the chain hanging from head keeps each buffer alive.
  // Holding the tail also avoids searching for the end on each of the 500000 steps.
  OdResBuf* tail = head.get();
  for (int i = 0; i < 500000; ++i)
    tail = tail->setNext(OdResBuf::newRb(5010).get()).get();
  head.release(); // would exhaust the stack if released recursively
  // There is no value to check: getting here without a crash is the result.
  SUCCEED();
}

TEST(OdResBuf, ValuesAndConversions)
{
  OdResBufPtr rb = OdResBuf::newRb(5010);
  EXPECT_TRUE(rb->IsNull());
  EXPECT_EQ(rb->getInt32(), 0); // no value: the type's default
  EXPECT_EQ(rb->getString(), OdString());
  rb->setInt32(-70000);
  EXPECT_FALSE(rb->IsNull());
  // -70000 does not fit into 16 bits, so a value stored too narrowly would show.
  EXPECT_EQ(rb->getInt32(), -70000);
  EXPECT_EQ(rb->getInt64(), -70000);
  EXPECT_DOUBLE_EQ(rb->getDouble(), -70000.0);
  EXPECT_TRUE(rb->getBool());
  // Numbers convert among themselves, but a number is not turned into a text or a point. Asking
  // for one raises an error.
  EXPECT_EQ(errorOf([&] { rb->getString(); }), eInvalidResBuf);
  EXPECT_EQ(errorOf([&] { rb->getPoint3d(); }), eInvalidResBuf);

  rb->setRestype(5009);
  rb->setVector3d(OdGeVector3d(1, 2, 3));
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1, 2, 3)); // vectors and points share the value
  // A 2D point is stored as a 3D one with z = 0, which replaces the 3 set before.
  rb->setPoint2d(OdGePoint2d(4, 5));
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(4, 5, 0));
  EXPECT_EQ(errorOf([&] { rb->getDouble(); }), eInvalidResBuf);

  rb->setRestype(OdResBuf::kDxfHandle);
  rb->setHandle(OdDbHandle(0x1A2B));
  // The handle is rendered as upper-case hexadecimal. In the other direction lower-case digits are
  // accepted too, so "ff" gives 0xFF.
  EXPECT_EQ(rb->getString(), OdString(L"1A2B"));
  rb->setString(OdString(L"ff"));
  EXPECT_EQ(rb->getHandle(), OdDbHandle(0xFF));

  OdDbDatabase* someDb = reinterpret_cast<OdDbDatabase*>(0x1000);
  rb->setRestype(OdResBuf::kRtEntName);
  // The id carries a handle but no database. getObjectId ties the handle to the database the
  // caller passes.
  rb->setObjectId(OdDbObjectId(nullptr, OdDbHandle(0x42)));
  EXPECT_EQ(rb->getObjectId(someDb), OdDbObjectId(someDb, OdDbHandle(0x42)));
  EXPECT_EQ(rb->getHandle(), OdDbHandle(0x42));

  OdRxObjectPtr set(OdRxObjectImpl<Marker>::createObject().get());
  rb->setRestype(OdResBuf::kRtPickSet);
  rb->setPickSet(set.get());
  EXPECT_EQ(rb->getPickSet().get(), set.get());
  // One reference belongs to the local pointer and the other to the buffer.
  EXPECT_EQ(set->numRefs(), 2); // the buffer holds a reference

  OdBinaryData bytes{1, 2, 3};
  rb->setRestype(OdResBuf::kDxfBinaryChunk);
  rb->setBinaryChunk(bytes);
  EXPECT_EQ(set->numRefs(), 1); // the old value let go
  EXPECT_EQ(rb->getBinaryChunk(), bytes);
  // The type is still kDxfBinaryChunk, yet the integer is stored and read back. The setter called
  // last decides what kind of value is held.
  rb->setInt8(-3);
  EXPECT_EQ(rb->getInt16(), -3);
  rb->setBool(true);
  // true reads back as the integer 1.
  EXPECT_EQ(rb->getInt8(), 1);
}

// A text set over a text, its own text, a copied text or another value: only the new text is
// there, and what the old value held is let go.
TEST(OdResBuf, TextsReplaceWhatWasThere)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(OdString(L"first line of the script"));
  rb->setString(OdString(L"b"));
  EXPECT_EQ(rb->getString(), OdString(L"b"));
  // getString refers to the text held inside the buffer, so source and target are the same object
  // here.
  rb->setString(rb->getString());
  EXPECT_EQ(rb->getString(), OdString(L"b"));
  // The same with a move: taking the text away from itself must not leave it empty.
  rb->setString(std::move(const_cast<OdString&>(rb->getString())));
  EXPECT_EQ(rb->getString(), OdString(L"b"));

  OdRxObjectPtr set(OdRxObjectImpl<Marker>::createObject().get());
  rb->setPickSet(set.get());
  rb->setString(OdString(L"c"));
  // Only the local reference is left, so setting the text released the object.
  EXPECT_EQ(set->numRefs(), 1);
  EXPECT_EQ(errorOf([&] { rb->getPickSet(); }), eInvalidResBuf);
  rb->setPoint3d(OdGePoint3d(1, 2, 3));
  // A point needs no release, but it must not remain readable once a text has replaced it.
  rb->setString(OdString(L"d"));
  EXPECT_EQ(errorOf([&] { rb->getPoint3d(); }), eInvalidResBuf);

  OdResBufPtr copy = OdResBuf::newRb(OdResBuf::kRtString);
  copy->copyFrom(rb.get());
  // Changing the copy must not reach rb, even if both texts shared their characters after
  // copyFrom.
  copy->setString(OdString(L"e"));
  EXPECT_EQ(copy->getString(), OdString(L"e"));
  EXPECT_EQ(rb->getString(), OdString(L"d"));
  rb->setInt16(7);
  // The replacement works the other way as well: after an integer is set the text is gone.
  EXPECT_EQ(errorOf([&] { rb->getString(); }), eInvalidResBuf);
}

TEST(OdResBuf, EqualityAndOrder)
{
  OdResBufPtr a = OdResBuf::newRb(5001), b = OdResBuf::newRb(5001), c = OdResBuf::newRb(5004);
  a->setDouble(1.0);
  b->setDouble(1.0);
  c->setDouble(1.0);
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(a->isEqualTo(b.get()));
  EXPECT_FALSE(*a == *c); // same value, other type
  // The doubles are equal, so 5001 against 5004 alone settles the order.
  EXPECT_TRUE(*a < *c);   // ordered by type first
  // With equal types the value decides, here 1.0 against 2.0.
  b->setDouble(2.0);
  EXPECT_EQ(a->comparedTo(b.get()), OdRx::kLessThan);
  EXPECT_EQ(b->comparedTo(a.get()), OdRx::kGreaterThan);
  OdRxObjectPtr other(OdRxObjectImpl<Marker>::createObject().get());
  // An object of another class is a legitimate question for the comparisons, which answer without
  // throwing. copyFrom, at the end of this test, raises an error instead.
  EXPECT_EQ(a->comparedTo(other.get()), OdRx::kNotOrderable);
  EXPECT_FALSE(a->isEqualTo(other.get()));

  OdResBufPtr s1 = OdResBuf::newRb(5005), s2 = OdResBuf::newRb(5005);
  s1->setString(OdString(L"abc"));
  s2->setString(OdString(L"ABC"));
  EXPECT_FALSE(*s1 == *s2); // texts compare with exact case
  // The copied text is "abc", so the buffers that differed only in case are equal now.
  s2->copyFrom(s1.get());
  EXPECT_TRUE(*s1 == *s2);
  EXPECT_EQ(errorOf([&] { s2->copyFrom(other.get()); }), eNotThatKindOfClass);
}

using OdResBufRegistered = SdkStarted;

// Needs the fixture because createObject and cast work through the registered class.
TEST_F(OdResBufRegistered, CreateObjectAndCast)
{
  OdResBufPtr rb = OdResBuf::createObject();
  ASSERT_FALSE(rb.isNull());
  EXPECT_EQ(rb->restype(), OdResBuf::kRtNone);
  OdRxObjectPtr asObject(rb.get());
  // The cast goes from the base pointer back to the same object and makes no copy.
  EXPECT_EQ(OdResBuf::cast(asObject.get()).get(), rb.get());
  rb->setInt16(7);
  // clone returns the general base type, so the result has to be cast before its value can be
  // read.
  OdResBufPtr copy = OdResBuf::cast(rb->clone().get());
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy->getInt16(), 7);
}

TEST(OdDxfCode, TypesOfCodes)
{
  // The codes are samples from the groups, with both neighbours and gaps among them. Related codes
  // need not share a type: 10 stands for a point, while 20 is a plain double. Codes that belong to
  // no group, such as 85 or -5002, must give Unknown and not the type of a nearby range.
  const struct
  {
    int code;
    OdDxfCode::Type type;
  } table[] = {
    {0, OdDxfCode::String},
    {1, OdDxfCode::String},
    {2, OdDxfCode::Name},
    {5, OdDxfCode::Handle},
    {8, OdDxfCode::LayerName},
    {10, OdDxfCode::Point},
    {20, OdDxfCode::Double},
    {40, OdDxfCode::Double},
    {50, OdDxfCode::Angle},
    {62, OdDxfCode::Integer16},
    {70, OdDxfCode::Integer16},
    {90, OdDxfCode::Integer32},
    {95, OdDxfCode::Integer32},
    {100, OdDxfCode::String},
    {105, OdDxfCode::Handle},
    {160, OdDxfCode::Integer64},
    {210, OdDxfCode::Point},
    {280, OdDxfCode::Integer8},
    {290, OdDxfCode::Bool},
    {294, OdDxfCode::Bool},
    {300, OdDxfCode::String},
    {310, OdDxfCode::BinaryChunk},
    {320, OdDxfCode::Handle},
    {330, OdDxfCode::SoftPointerId},
    {340, OdDxfCode::HardPointerId},
    {350, OdDxfCode::SoftOwnershipId},
    {360, OdDxfCode::HardOwnershipId},
    {370, OdDxfCode::Integer16},
    {390, OdDxfCode::HardPointerId},
    {420, OdDxfCode::Integer32},
    {999, OdDxfCode::String},
    {1000, OdDxfCode::String},
    {1001, OdDxfCode::Name},
    {1002, OdDxfCode::String},
    {1003, OdDxfCode::LayerName},
    {1004, OdDxfCode::BinaryChunk},
    {1005, OdDxfCode::Handle},
    {1010, OdDxfCode::Point},
    {1040, OdDxfCode::Double},
    {1070, OdDxfCode::Integer16},
    {1071, OdDxfCode::Integer32},
    {-1, OdDxfCode::ObjectId},
    {5000, OdDxfCode::Unknown},
    {5001, OdDxfCode::Double},
    {5002, OdDxfCode::Point},
    {5003, OdDxfCode::Integer16},
    {5004, OdDxfCode::Double},
    {5005, OdDxfCode::String},
    {5006, OdDxfCode::ObjectId},
    {5007, OdDxfCode::Unknown},
    {5009, OdDxfCode::Point},
    {5010, OdDxfCode::Integer32},
    {5016, OdDxfCode::Unknown},
    {5027, OdDxfCode::Unknown},
    {5100, OdDxfCode::Unknown},
    {-5002, OdDxfCode::Unknown},
    {85, OdDxfCode::Unknown},
  };
  // The code is printed on failure, since the row could not be told from the types alone.
  for (const auto& row : table)
    EXPECT_EQ(OdDxfCode::_getType(row.code), row.type) << row.code;
}
} // namespace
} // namespace sdkval
