/*
 * Covers two graphics helpers without drawing anything: the 256-entry colour palettes (dark,
 * light, or built for a given background) and the copying of a drawing's text style record into an
 * OdGiTextStyle. The palette test needs no drawing. The style test writes known values into the
 * Standard record, closes it, and reads them back by object id and by style name.
 */
#include <gtest/gtest.h>

#include "support/sdk/dbtestsupport.h"
#include "DbTextStyleTableRecord.h"
#include "Gi/GiPalette.h"
#include "Gi/GiTextStyle.h"

using namespace noru::test;

TEST(GiPalette, StandardIndexColoursOnAnyBackground)
{
  const ODCOLORREF* dark = odcmAcadDarkPalette();
  EXPECT_EQ(dark[0], ODRGB(0, 0, 0));
  EXPECT_EQ(dark[1], ODRGB(255, 0, 0));
  EXPECT_EQ(dark[2], ODRGB(255, 255, 0));
  EXPECT_EQ(dark[3], ODRGB(0, 255, 0));
  EXPECT_EQ(dark[5], ODRGB(0, 0, 255));
  EXPECT_EQ(dark[7], ODRGB(255, 255, 255));
  const ODCOLORREF* light = odcmAcadLightPalette();
  EXPECT_EQ(light[0], ODRGB(255, 255, 255));
  EXPECT_EQ(light[7], ODRGB(0, 0, 0));
  // Only the entries below 8 may depend on the background; from 8 to 255 both palettes have to
  // agree. The index is printed on failure.
  for (int i = 8; i < 256; ++i)
    EXPECT_EQ(dark[i], light[i]) << i;

  // The given background becomes entry 0 itself, and entry 7 is chosen to contrast with it.
  const ODCOLORREF* custom = odcmAcadPalette(ODRGB(200, 210, 220));
  EXPECT_EQ(custom[0], ODRGB(200, 210, 220));
  EXPECT_EQ(custom[7], ODRGB(0, 0, 0)) << "a light background gets black";
  EXPECT_EQ(ODGETRED(ODRGB(1, 2, 3)), 1);
  EXPECT_EQ(ODGETGREEN(ODRGB(1, 2, 3)), 2);
  EXPECT_EQ(ODGETBLUE(ODRGB(1, 2, 3)), 3);
  EXPECT_EQ(ODRGB(1, 2, 3), 0x030201u) << "red in the low byte";
}

class GiTextStyleTest : public DbTest
{};

TEST_F(GiTextStyleTest, ReadsTheDrawingsTextStyleRecord)
{
  OdDbDatabasePtr db = newDrawing();
  {
    // The write-open pointer lives only in this block, so the record is closed before it is read
    // below.
    OdDbTextStyleTableRecordPtr standard =
      OdDbTextStyleTableRecord::cast(db->getTextStyleStandardId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(standard.isNull());
    standard->setTextSize(2.5);
    standard->setXScale(0.8);
    standard->setFileName(L"romans.shx");
    // The two bits are read back separately, as isBackward and isUpsideDown.
    standard->setFlagBits(2 | 4);
  }
  OdGiTextStyle style;
  giFromDbTextStyle(db->getTextStyleStandardId(), style);
  EXPECT_EQ(style.styleName(), OdString(L"Standard"));
  EXPECT_DOUBLE_EQ(style.textSize(), 2.5);
  EXPECT_DOUBLE_EQ(style.xScale(), 0.8);
  EXPECT_EQ(style.fileName(), OdString(L"romans.shx"));
  EXPECT_TRUE(style.isBackward());
  EXPECT_TRUE(style.isUpsideDown());
  EXPECT_TRUE(style.isLoaded());

  OdGiTextStyle byName;
  byName.setStyleName(L"Standard");
  EXPECT_TRUE(byName.loadStyleRec(db.get()));
  EXPECT_DOUBLE_EQ(byName.textSize(), 2.5);

  OdGiTextStyle missing;
  missing.setStyleName(L"NoSuchStyle");
  missing.setTextSize(7);
  EXPECT_FALSE(missing.loadStyleRec(db.get()));
  EXPECT_FALSE(missing.loadStyleRec(nullptr));
  EXPECT_DOUBLE_EQ(missing.textSize(), 7) << "unchanged when the record is missing";
  giFromDbTextStyle(OdDbObjectId(), missing);
  // The cast selects the overload that takes a record; neither null source may mark the style as
  // loaded.
  giFromDbTextStyle(static_cast<const OdDbTextStyleTableRecord*>(nullptr), missing);
  EXPECT_FALSE(missing.isLoaded());
}
