/*
 * Checks a value type that holds one of several kinds, from numbers, text, colours and ids to
 * collections with a chosen item. A getter for another kind answers zero, empty or null instead of
 * failing, so callers may ask without looking at the kind first. Equality takes in the kind as
 * well as the value, and copies own their collections.
 */
#include <gtest/gtest.h>

#include "cvyvariant.h"
#include "printers.h"

TEST(CVyVariant, KindsAndGetters)
{
  OdCmColor red;
  red.setColor((OdUInt32(OdCmEntityColor::kByACI) << 24) | 1u);
  const OdDbObjectId id = OdDbObjectId::fromUInt64(0x2A);

  struct Row
  {
    CVyVariant value;
    int type;
    double asDouble;
    // Reading a real as an integer cuts towards zero, so -2.75 gives -2 and not -3.
    int asInt;
  } rows[] = {
    {CVyVariant(), 0, 0.0, 0},
    {CVyVariant(2.75, true), 2, 2.75, 2},
    {CVyVariant(-2.75), 2, -2.75, -2},
    {CVyVariant(1e300), 2, 1e300, 0}, // no integer holds it
    {CVyVariant(L"text"), 3, 0.0, 0},
    {CVyVariant(42), 4, 42.0, 42},
    {CVyVariant(red), 5, 0.0, 0},
    {CVyVariant(id), 8, 0.0, 0},
    {CVyVariant::FromTransparency(0x020000FFu), 11, 0.0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.value.GetType(), row.type);
    EXPECT_DOUBLE_EQ(row.value.GetDouble(), row.asDouble) << row.type;
    EXPECT_EQ(row.value.GetInt32(), row.asInt) << row.type;
    EXPECT_EQ(row.value.GetCollection(), nullptr);
    EXPECT_EQ(row.value.GetCollectionElement(), nullptr); // safe without an element
    EXPECT_TRUE(row.value.GetActiveItemValue().IsEmpty());
  }
  // These checks address rows by position, so a row inserted into the table above shifts them.
  EXPECT_TRUE(rows[1].value.UseUnitsConversion());
  EXPECT_FALSE(rows[2].value.UseUnitsConversion());
  EXPECT_EQ(rows[4].value.GetString(), CVyString(L"text"));
  EXPECT_TRUE(rows[5].value.GetString().isEmpty());
  EXPECT_EQ(rows[6].value.GetColor().color(), red.color());
  EXPECT_EQ(rows[7].value.GetId(), id);
  EXPECT_TRUE(rows[5].value.GetId().isNull());
  EXPECT_EQ(rows[8].value.GetTransparency(), 0x020000FFu);
}

TEST(CVyVariant, EqualityComparesKindAndValue)
{
  EXPECT_EQ(CVyVariant(), CVyVariant());
  EXPECT_EQ(CVyVariant(1.5), CVyVariant(1.5));
  // The units flag is part of the value: the same number with and without it is not equal.
  EXPECT_NE(CVyVariant(1.5), CVyVariant(1.5, true));
  EXPECT_NE(CVyVariant(1.0), CVyVariant(1));
  EXPECT_NE(CVyVariant(L"a"), CVyVariant(L"A"));
  EXPECT_EQ(CVyVariant(L"a"), CVyVariant(CVyString(L"a")));
  EXPECT_NE(CVyVariant(0), CVyVariant());
  EXPECT_NE(CVyVariant(OdDbObjectId::fromUInt64(1)), CVyVariant(OdDbObjectId::fromUInt64(2)));
}

TEST(CVyVariant, CollectionsCopyDeeplyAndAnswerTheActiveItem)
{
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(CVyVariant(L"Left"), 10));
  list.Add(CVyVariantCollectionElement(CVyVariant(L"Right"), 20));
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  // Index 5 is outside a list of two, so the call is ignored and -1, meaning no choice, remains.
  list.SetCurrentIndex(5);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  list.SetUserMayType(true);

  CVyVariant v(list);
  EXPECT_EQ(v.GetType(), CVyVariant::kCollection);
  EXPECT_TRUE(v.GetActiveItemValue().IsEmpty());
  // The list changes after v was built from it; v keeps its own copy without a choice and
  // therefore differs from chosen.
  list.SetCurrentIndex(1);
  CVyVariant chosen(list);
  EXPECT_EQ(chosen.GetActiveItemValue(), CVyVariant(L"Right"));
  EXPECT_NE(v, chosen);

  CVyVariant copy = chosen;
  EXPECT_EQ(copy, chosen);
  ASSERT_NE(copy.GetCollection(), nullptr);
  EXPECT_NE(copy.GetCollection(), chosen.GetCollection()); // own copy
  EXPECT_EQ(copy.GetCollection()->GetAt(0)->GetTag(), 10);
  // An index past the end gives null, not an error.
  EXPECT_EQ(copy.GetCollection()->GetAt(2), nullptr);
  EXPECT_TRUE(copy.GetCollection()->GetUserMayType());

  // The element the user picked reaches a setter on its own.
  const CVyVariant picked(*chosen.GetCollection()->GetCurrent());
  ASSERT_NE(picked.GetCollectionElement(), nullptr);
  EXPECT_EQ(picked.GetCollectionElement()->GetTag(), 20);
  EXPECT_EQ(picked.GetActiveItemValue(), CVyVariant(L"Right"));

  // Assigning a value that lives inside the target itself.
  CVyVariant nested(CVyVariantCollectionElement(CVyVariant(7), 1));
  // The source is owned by the target, so the assignment must take its copy before it releases the
  // old content; otherwise it would read freed memory.
  nested = nested.GetCollectionElement()->GetValue();
  EXPECT_EQ(nested, CVyVariant(7));
}
