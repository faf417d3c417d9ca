// A drawing's preview picture as the program makes it for the drawing library, and the layout
// of the print stamp's lines.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbViewportTableRecord.h"
#include "Gi/GiRasterImage.h"
#include "RxObjectImpl.h"
#include "cvyrasterimage.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyotherextensionsimpl.h"
#include "moduleservices/cvyprintstamp.h"
#include "support/sdk/girecorder.h"
#include "Gi/GiContext.h"
#include "StaticRxObject.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
class PreviewTest : public noru::test::DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  QImage thumbnail(int width, int height)
  {
    OdGiRasterImagePtr made = ext.GetThumbnailImage(db, width, height);
    CVyRasterImage* raster = CVyGiRasterImage::rasterOf(made.get());
    return raster ? raster->GetImage() : QImage();
  }

  CVyDbExtensionImpl ext;
  OdDbDatabasePtr db;
};

TEST_F(PreviewTest, ADrawingWithoutADocumentIsRenderedAtTheSizeAskedInAPalette)
{
  // A line through the middle of the view the drawing keeps.
  {
    OdSmartPtr<OdDbViewportTableRecord> view = db->activeViewportId().safeOpenObject();
    const double y = view->centerPoint().y;
    view.release();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(-1000, y, 0));
    line->setEndPoint(OdGePoint3d(1000, y, 0));
    ms->appendOdDbEntity(line);
  }
  OdGiRasterImagePtr drawn = ext.GetThumbnailImage2(db, 160, 120);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn->pixelWidth(), 160u);
  EXPECT_EQ(drawn->pixelHeight(), 120u);

  const QImage picture = thumbnail(160, 120);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
  EXPECT_EQ(picture.size(), QSize(160, 120));
  // Over the model background (black without a profile), the line in the picture's middle row.
  EXPECT_EQ(QColor(picture.pixel(5, 5)), QColor(Qt::black));
  int lit = 0;
  for (int y = 55; y < 65; ++y)
    lit += qGray(picture.pixel(80, y)) > 100 ? 1 : 0;
  EXPECT_GE(lit, 1);
}

// The window's picture as a document would give it: 200 x 150, one thin vertical line.
class WindowPictureExtension : public CVyDbExtensionImpl
{
public:
  OdGiRasterImagePtr GetThumbnailImage2(OdDbDatabase*, int, int) override
  {
    QImage window(200, 150, QImage::Format_ARGB32);
    window.fill(Qt::transparent);
    for (int y = 0; y < 150; ++y)
      window.setPixel(100, y, qRgb(255, 255, 255));
    CVyRasterImagePtr held = OdRxObjectImpl<CVyRasterImage>::createObject();
    held->SetImage(window, 4);
    return CVyGiRasterImage::wrap(held.get());
  }
};

TEST_F(PreviewTest, AWindowPictureOfAnotherSizeIsThickenedAndScaledToAMultipleOfFour)
{
  WindowPictureExtension window;
  struct Case
  {
    int asked;
    int width;
  };
  for (const Case& c : {Case{255, 252}, Case{100, 100}, Case{3, 4}, Case{1, 4}}) {
    SCOPED_TRACE(c.asked);
    OdGiRasterImagePtr made = window.GetThumbnailImage(db, c.asked, 120);
    CVyRasterImage* raster = CVyGiRasterImage::rasterOf(made.get());
    ASSERT_TRUE(raster);
    const QImage picture = raster->GetImage();
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), qRound(150.0 * c.width / 200.0));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
  }
  // At half size the one-pixel line, thickened first, still shows.
  OdGiRasterImagePtr half = window.GetThumbnailImage(db, 100, 75);
  const QImage picture = CVyGiRasterImage::rasterOf(half.get())->GetImage();
  EXPECT_GT(qGray(picture.pixel(50, 37)), 100);
  EXPECT_LT(qGray(picture.pixel(10, 37)), 20);
  // The size of the window itself: the picture as it is, over the background.
  OdGiRasterImagePtr same = window.GetThumbnailImage(db, 200, 150);
  const QImage whole = CVyGiRasterImage::rasterOf(same.get())->GetImage();
  EXPECT_EQ(whole.size(), QSize(200, 150));
  EXPECT_GT(qGray(whole.pixel(100, 10)), 200);
  EXPECT_LT(qGray(whole.pixel(99, 10)), 20);
  EXPECT_TRUE(ext.GetThumbnailImage(nullptr, 160, 120).isNull());
}

// ---- The stamp's lines: each character one unit wide and two high.
void measure(const QString& text, double& w, double& h)
{
  w = text.size();
  h = 2.0;
}

TEST(PrintStampLayout, LinesWrapAndGrowAwayFromTheChosenCorner)
{
  const OdGePoint3d a(0, 0, 0), b(4, 20, 0);
  CVyPrintStampPlacement bottomLeft;
  bottomLeft.location = 2;
  const CVyPrintStampLayout laid = CVyPrintStampLayout::Lay(QStringLiteral("abcdefghij"), a, b, bottomLeft, measure);
  ASSERT_EQ(laid.lines.size(), 3u);
  // Reversed, stepping up from the bottom inset: the last line sits on the bottom edge.
  EXPECT_EQ(laid.lines[0].text, QStringLiteral("ij"));
  EXPECT_EQ(laid.lines[1].text, QStringLiteral("efgh"));
  EXPECT_EQ(laid.lines[2].text, QStringLiteral("abcd"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(laid.lines[i].position.x, 0.0, 1e-12);
    EXPECT_NEAR(laid.lines[i].position.y, 2.0 * i, 1e-12);
  }
  EXPECT_NEAR(laid.direction.x, 1.0, 1e-12);

  // Top right: in reading order, each line right-aligned on its own width.
  CVyPrintStampPlacement topRight;
  topRight.location = 1;
  const CVyPrintStampLayout right = CVyPrintStampLayout::Lay(QStringLiteral("abcdefghij"), a, b, topRight, measure);
  ASSERT_EQ(right.lines.size(), 3u);
  EXPECT_EQ(right.lines[0].text, QStringLiteral("abcd"));
  EXPECT_EQ(right.lines[2].text, QStringLiteral("ij"));
  EXPECT_NEAR(right.lines[0].position.x, 0.0, 1e-12);
  EXPECT_NEAR(right.lines[2].position.x, 2.0, 1e-12);
  EXPECT_NEAR(right.lines[0].position.y, 18.0, 1e-12);
  EXPECT_NEAR(right.lines[1].position.y, 16.0, 1e-12);
}

TEST(PrintStampLayout, DirectionsCornersAndTheCasesThatDrawLittleOrNothing)
{
  const OdGePoint3d a(1, 1, 0), b(11, 31, 0);
  struct Case
  {
    int location, orientation;
    bool upsideDown;
    OdGePoint3d first;
    OdGeVector3d direction;
  };
  // "abc" is 3 wide and 2 high: one line at the corner the table gives.
  const Case cases[] = {
    {0, 0, false, OdGePoint3d(1, 29, 0), OdGeVector3d(1, 0, 0)},
    {3, 0, false, OdGePoint3d(8, 1, 0), OdGeVector3d(1, 0, 0)},
    {3, 1, false, OdGePoint3d(11, 1, 0), OdGeVector3d(0, 1, 0)},
    {0, 1, false, OdGePoint3d(3, 28, 0), OdGeVector3d(0, 1, 0)},
    {1, 0, true, OdGePoint3d(11, 31, 0), OdGeVector3d(-1, 0, 0)},
    {2, 1, true, OdGePoint3d(1, 4, 0), OdGeVector3d(0, -1, 0)},
    {7, 0, false, OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << " " << c.orientation << " " << c.upsideDown);
    CVyPrintStampPlacement p;
    p.location = c.location;
    p.orientation = c.orientation;
    p.upsideDown = c.upsideDown;
    const CVyPrintStampLayout laid = CVyPrintStampLayout::Lay(QStringLiteral("abc"), a, b, p, measure);
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_NEAR(laid.lines[0].position.x, c.first.x, 1e-12);
    EXPECT_NEAR(laid.lines[0].position.y, c.first.y, 1e-12);
    EXPECT_NEAR(laid.direction.x, c.direction.x, 1e-12);
    EXPECT_NEAR(laid.direction.y, c.direction.y, 1e-12);
  }
  // No room for even one character: nothing; an empty text: one empty line; one line asked for:
  // the whole text unwrapped.
  CVyPrintStampPlacement p;
  EXPECT_TRUE(CVyPrintStampLayout::Lay(QStringLiteral("abc"), a, OdGePoint3d(1.5, 31, 0), p, measure).lines.empty());
  const CVyPrintStampLayout empty = CVyPrintStampLayout::Lay(QString(), a, b, p, measure);
  ASSERT_EQ(empty.lines.size(), 1u);
  EXPECT_TRUE(empty.lines[0].text.isEmpty());
  p.singleLine = true;
  EXPECT_EQ(CVyPrintStampLayout::Lay(QString(40, QLatin1Char('x')), a, b, p, measure).lines.size(), 1u);
}
// ---- The stamp's view on a plot device.
class PrintStampViewTest : public PreviewTest
{
protected:
  void SetUp() override
  {
    PreviewTest::SetUp();
    context->setDatabase(db);
    device = OdGsBaseDevice::create();
    device->setContext(context.get());
    device->onSize(400, 300);
    OdGsViewPtr main = device->createView();
    main->setView(OdGePoint3d(5, 5, 10), OdGePoint3d(5, 5, 0), OdGeVector3d::kYAxis, 20, 15);
    device->addView(main.get());
  }
  OdSmartPtr<OdGiContextForDbDatabase> context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
  OdSmartPtr<OdGsBaseDevice> device;
  CVyDbRootExtensionImpl root;
};

TEST_F(PrintStampViewTest, TheStampGetsAViewOfItsOwnUnlessSkipped)
{
  // Model space is current: the stamp view looks down on the sheet, holding the stamp alone.
  root.vyPrintStamp(device.get());
  ASSERT_EQ(device->numViews(), 2);
  OdGsView* stamp = device->viewAt(1);
  EXPECT_EQ(stamp->numRootDrawables(), 1);
  auto* drawable = dynamic_cast<PrintStampDrawable*>(stamp->rootDrawableAt(0));
  ASSERT_TRUE(drawable);
  EXPECT_EQ(drawable->view(), stamp);
  EXPECT_EQ(stamp->target(), OdGePoint3d::kOrigin);
  EXPECT_EQ(stamp->upVector(), OdGeVector3d::kYAxis);
  EXPECT_EQ(drawable->subSetAttributes(nullptr), OdUInt32(OdGiDrawable::kDrawableIsAnEntity));
  EXPECT_FALSE(drawable->isPersistent());
  // Without a profile to read the settings from it draws nothing, and says it drew.
  noru::test::GiRecorder recorder;
  OdGiBaseVectorizer vectorizer;
  vectorizer.setContext(context.get());
  vectorizer.setOutput(&recorder);
  vectorizer.doDraw(drawable);
  EXPECT_TRUE(recorder.items.empty());

  root.SkipAddingViewInDevice(true);
  root.vyPrintStamp(device.get());
  EXPECT_EQ(device->numViews(), 2);
  // A device that renders no drawing gets nothing.
  OdSmartPtr<OdGsBaseDevice> bare = OdGsBaseDevice::create();
  root.SkipAddingViewInDevice(false);
  root.vyPrintStamp(bare.get());
  EXPECT_EQ(bare->numViews(), 0);
  root.vyPrintStamp(OdGePoint3d(0, 0, 1), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 1, 1, OdGsViewPtr());
}
} // namespace
