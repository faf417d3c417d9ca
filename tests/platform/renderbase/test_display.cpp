#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <random>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbViewportTableRecord.h"
#include "cvydisplaydevice.h"
#include "cvygdidisplay.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "Gi/GiPalette.h"
#include "cvygsmodelimpl.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyrenderbasegateimpl.h"
#include "cvytestutils.h"
#include "cvyhittestinfo.h"
#include "cvyviewimpl.h"
#include "support/sdk/drawingfixture.h"

namespace
{
int countPixels(const QImage& image, QRgb colour)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
  return n;
}

class CountingReactor : public CVyDeviceReactor
{
public:
  int started = 0, finished = 0;
  void OnUpdateStarted() override { ++started; }
  void OnUpdateFinished() override { ++finished; }
};

using DisplayTest = DrawingTest;

// The model view the drawing keeps, looking straight down.
void keepView(OdDbDatabase* db, double x, double y, double height, double width)
{
  OdDbViewportTableRecordPtr record = db->activeViewportId().safeOpenObject(OdDb::kForWrite);
  record->setTarget(OdGePoint3d::kOrigin);
  record->setViewDirection(OdGeVector3d::kZAxis);
  record->setCenterPoint(OdGePoint2d(x, y));
  record->setHeight(height);
  record->setWidth(width);
}
} // namespace

TEST(PainterDisplay, ScreenPictureHasTheRequestedSize)
{
  std::unique_ptr<CVyDisplayContext> context(CVyGDIDisplayFactory::CreateDisplayContext(nullptr, nullptr));
  ASSERT_TRUE(context);
  EXPECT_EQ(context->GetWidth(), 0);
  EXPECT_EQ(context->GetScreenPicture(64, 48).size(), QSize(64, 48)) << "also before the first paint";
  context->Resize(320, 200);
  EXPECT_EQ(context->GetPicture().size(), QSize(320, 200));
  struct
  {
    int w, h;
  } sizes[] = {{320, 200}, {64, 48}, {1, 1}, {640, 100}};
  for (const auto& s : sizes)
    EXPECT_EQ(context->GetScreenPicture(s.w, s.h).size(), QSize(s.w, s.h));
  EXPECT_TRUE(context->GetScreenPicture(0, 10).isNull());
  EXPECT_TRUE(context->GetScreenPicture(-5, 10).isNull());
  context->Resize(-1, 30);
  EXPECT_EQ(context->GetWidth(), 0);
}

TEST_F(DisplayTest, DevicePaintsTheDrawingInItsColours)
{
  OdDbObjectId id = addLine(-4, 0, 4, 0);
  OdDbEntityPtr::cast(id.openObject(OdDb::kForWrite))->setColorIndex(1);

  CVyGDIDisplayDevice device(nullptr);
  device.SetDatabase(db());
  CountingReactor reactor;
  device.AddReactor(&reactor);
  device.AddReactor(&reactor);
  auto* view = new CVyViewImpl;
  device.AddView(view);
  device.onSize(100, 50);
  view->setFieldHeight(10);
  EXPECT_EQ(view->deviceWidth(), 100);
  EXPECT_EQ(device.HitTest(QPoint(10, 10)), view);
  EXPECT_EQ(device.HitTest(QPoint(200, 10)), nullptr);

  device.SetBackgroundColor(ODRGB(255, 255, 255));
  EXPECT_FALSE(device.IsValid()) << "a new background invalidates";
  const QImage picture = device.GetScreenPicture(100, 50);
  EXPECT_TRUE(device.IsValid());
  EXPECT_EQ(reactor.started, 1);
  EXPECT_EQ(reactor.finished, 1);
  EXPECT_GE(countPixels(picture, qRgb(255, 0, 0)), 40) << "the red line, 8 units at 5 pixels each";
  EXPECT_GT(countPixels(picture, qRgb(255, 255, 255)), 4000) << "the white background";
  EXPECT_EQ(device.GetPalette()[0], ODRGB(255, 255, 255));
  EXPECT_EQ(device.GetPalette()[7], ODRGB(0, 0, 0)) << "index 7 contrasts with the background";

  device.GetScreenPicture(20, 10);
  EXPECT_EQ(device.GetUpdateCount(), 1) << "a valid picture is not painted again";
  device.RemoveReactor(&reactor);
  device.Redraw();
  EXPECT_EQ(reactor.started, 1);
}

TEST_F(DisplayTest, BitmapDeviceRendersTheExtentsOfTheDrawing)
{
  addCircle(50, 50, 10);
  CVyViewDrawInfo info;
  info.InitializeDatabase(db());
  info.InitializeOutputSize(40, 30);
  info.InitializePalette(ODRGB(0, 0, 0));
  info.InitializeViewByExtents(OdGeExtents3d(OdGePoint3d(40, 40, 0), OdGePoint3d(60, 60, 0)));
  CVyBitmapDevice device;
  const QImage image = device.Render(info);
  ASSERT_EQ(image.size(), QSize(40, 30));
  EXPECT_EQ(device.GetImage().size(), QSize(40, 30));
  EXPECT_GT(countPixels(image, qRgb(255, 255, 255)), 20) << "the white (index 7) circle";
  EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0u) << "black background";

  info.InitializeOutputSize(0, 30);
  EXPECT_TRUE(device.Render(info).isNull());
}

// An entity taken off the picture (an in-place edit of it) is left out wherever it is drawn,
// within a block reference too, until it is drawn again or erased.
TEST_F(DisplayTest, AnEntityOffThePictureIsLeftOutAlsoWithinABlock)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"B");
  {
    OdDbBlockTablePtr table = db()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    table->add(block);
  }
  OdDbLinePtr inner = OdDbLine::createObject();
  inner->setStartPoint(OdGePoint3d(0, 2, 0));
  inner->setEndPoint(OdGePoint3d(8, 2, 0));
  inner->setColorIndex(1);
  const OdDbObjectId innerId = block->appendOdDbEntity(inner);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block->objectId());
  append(reference);
  const OdDbObjectId outer = addLine(0, 6, 8, 6);
  OdDbEntityPtr::cast(outer.openObject(OdDb::kForWrite))->setColorIndex(3);
  inner.release();
  block.release();

  CVyGsModelImpl model(db());
  CVyViewDrawInfo info;
  info.InitializeDatabase(db());
  info.InitializeOutputSize(80, 80);
  info.InitializePalette(ODRGB(0, 0, 0));
  info.InitializeViewByExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(8, 8, 0)));
  const auto render = [&] {
    info.m_offScreen.assign(model.GetOffScreen().begin(), model.GetOffScreen().end());
    return CVyGDIBitmapDevice().Render(info);
  };
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
  QImage picture = render();
  ASSERT_GT(countPixels(picture, red), 20) << "the block's line";
  ASSERT_GT(countPixels(picture, green), 20) << "the drawing's own line";

  model.RedrawEntity(innerId, 1, 0);
  model.RedrawEntity(outer, 1, 0);
  picture = render();
  EXPECT_EQ(countPixels(picture, red), 0) << "off the picture within the block";
  EXPECT_EQ(countPixels(picture, green), 0);

  model.RedrawEntity(innerId, 0, 1);
  model.OnModified(outer, 0, 32);
  EXPECT_TRUE(model.GetOffScreen().empty()) << "drawn again, and erased (unerased it shows)";
  EXPECT_GT(countPixels(render(), red), 20);
}

TEST_F(DisplayTest, PainterContextRecordsWhatItDraws)
{
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  CVyGDIContext context(true, &painter);
  context.DrawDrawable(nullptr);
  EXPECT_TRUE(context.DrawnItems().empty());
  EXPECT_TRUE(context.IsForTrackers());
}

// A drawable that draws itself (a tracker's rubber line) shows as its line, one without geometry
// of its own as its box.
TEST_F(DisplayTest, PainterContextDrawsADrawablesOwnLineAndTheBoxOfOneWithout)
{
  struct Diagonal : OdGiDrawable
  {
    bool own = true;
    OdResult getGeomExtents(OdGeExtents3d& ext) const override
    {
      ext = OdGeExtents3d(OdGePoint3d(2, 2, 0), OdGePoint3d(17, 17, 0));
      return eOk;
    }
    bool worldDraw(OdGiWorldDraw* draw) const override
    {
      if (!own)
        return false;
      const OdGePoint3d points[] = {OdGePoint3d(2, 2, 0), OdGePoint3d(17, 17, 0)};
      draw->geometry().polyline(2, points);
      return true;
    }
  };
  OdStaticRxObject<Diagonal> diagonal;
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "own line" : "box");
    diagonal.own = own;
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      CVyGDIContext context(true, &painter);
      context.SetPalette(odcmAcadPalette(ODRGB(0, 0, 0)));
      context.DrawDrawable(&diagonal);
    }
    EXPECT_EQ(image.pixel(10, 10) & 0xffffff, own ? 0xffffffu : 0u) << "the middle of the diagonal";
    EXPECT_EQ(image.pixel(17, 2) & 0xffffff, own ? 0u : 0xffffffu) << "a corner of the box";
  }
}

// A drawing opened before its window has its size shows all of it once the size settles, until
// the user moves the view; then a new size keeps the view as it is.
TEST_F(DisplayTest, TheOpeningViewFitsTheWindowUntilTheViewIsMoved)
{
  addLine(-40, 0, 40, 0);
  addLine(0, -30, 0, 30);
  // Kept in a view that shows none of it.
  keepView(db(), 5000, 5000, 10, 15);
  CVyDisplayDevice device(nullptr, new CVyGDIDisplayContext);
  device.SetDatabase(db());
  device.onSize(640, 480);
  device.InitializeLayout(db()->currentLayoutId());
  ASSERT_EQ(device.NumViews(), 1);
  CVyViewImpl* view = device.ViewAt(0);
  device.onSize(400, 900);
  EXPECT_GE(view->fieldWidth(), 80.0) << "narrow and tall: the whole width in sight";
  device.onSize(1200, 300);
  EXPECT_GE(view->fieldHeight(), 60.0) << "wide and low: the whole height in sight";

  view->Dolly(OdGeVector3d(5.0, 0.0, 0.0));
  const double height = view->fieldHeight();
  const OdGePoint3d target = view->target();
  device.onSize(400, 900);
  EXPECT_EQ(view->fieldHeight(), height) << "a moved view keeps its own";
  EXPECT_EQ(view->target(), target);
}

// The open measures the drawing once: the fits while the window settles share that measure,
// and a change of the drawing makes the next fit measure it anew.
TEST_F(DisplayTest, TheOpeningFitMeasuresTheDrawingOnceUntilItChanges)
{
  addLine(-40, 0, 40, 0);
  // Kept in a view that shows all of it, before and after it grows.
  keepView(db(), 0, 0, 5000, 7000);
  CVyDisplayDevice device(nullptr, new CVyGDIDisplayContext);
  device.SetDatabase(db());
  device.onSize(640, 480);
  device.InitializeLayout(db()->currentLayoutId());
  CVyViewImpl* view = device.ViewAt(0);
  device.onSize(400, 900);
  device.onSize(1200, 300);
  EXPECT_GE(view->fieldWidth(), 80.0);
  device.onSize(1000, 300);
  EXPECT_GE(view->fieldWidth(), 80.0);
  EXPECT_EQ(device.GetExtentsMeasures(), 1);

  addLine(0, -300, 0, 300);
  device.DrawingChanged();
  EXPECT_FALSE(device.IsValid());
  device.onSize(1200, 301);
  EXPECT_EQ(device.GetExtentsMeasures(), 2);
  EXPECT_GE(view->fieldHeight(), 600.0) << "the new line is in sight";
}

// The opening framing is measured when something first reads the view, at the size the view
// has then, as one made at the open and fitted again at each size would be; a drawing about to
// change has it made first, of the drawing as it stood. Until then nothing is measured.
TEST_F(DisplayTest, TheOpeningFramingIsMadeWhenTheViewIsFirstRead)
{
  addLine(-40, 0, 40, 0);
  addLine(0, -30, 0, 30);
  keepView(db(), 5000, 5000, 10, 15);
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "the drawing changes first" : "read as opened");
    CVyDisplayDevice device(nullptr, new CVyGDIDisplayContext);
    device.SetDatabase(db());
    device.onSize(640, 480);
    device.InitializeLayout(db()->currentLayoutId());
    device.onSize(1200, 300);
    CVyViewImpl* view = device.ViewAt(0);
    EXPECT_EQ(device.GetExtentsMeasures(), 0);
    EXPECT_TRUE(view->HasPendingFraming());
    if (changed) {
      device.DrawingWillChange();
      EXPECT_EQ(device.GetExtentsMeasures(), 1);
    }
    CVyViewImpl fitted;
    fitted.SetDeviceSize(1200, 300);
    CVyDisplayDevice::ZoomToExtents(fitted, OdGeExtents3d(OdGePoint3d(-40, -30, 0), OdGePoint3d(40, 30, 0)));
    if (changed)
      addLine(500, 500, 600, 600);
    EXPECT_EQ(view->target(), fitted.target());
    EXPECT_EQ(view->fieldHeight(), fitted.fieldHeight());
    EXPECT_EQ(device.GetExtentsMeasures(), 1);
    EXPECT_FALSE(view->HasPendingFraming());
  }
}

// A drawing kept in a close-up that shows part of it opens in that view, grown to the window's shape
// so that the kept width and height both show, and each new size fits that view again (not the
// one a framing stored since); kept in a view that shows all of it, or none, or one as wide or
// as high as the drawing (a template's view), it opens framed to its extents.
TEST_F(DisplayTest, TheOpeningShowsTheKeptViewWhenItShowsPartOfTheDrawing)
{
  addLine(0, 0, 1000, 0);
  addLine(0, 0, 0, 500);
  struct Case
  {
    const char* name;
    double x, y, height, width;
    bool kept;
  };
  const Case cases[] = {{"part", 50, 50, 100, 150, true},
                        {"all", 500, 250, 5000, 7000, false},
                        {"none", 5000, 5000, 100, 150, false},
                        {"a corner", -40, -40, 100, 150, true},
                        {"as high as the drawing", 0, 250, 520, 1560, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keepView(db(), c.x, c.y, c.height, c.width);
    CVyDisplayDevice device(nullptr, new CVyGDIDisplayContext);
    device.SetDatabase(db());
    device.onSize(300, 100);
    device.InitializeLayout(db()->currentLayoutId());
    CVyViewImpl* view = device.ViewAt(0);
    CVyViewImpl framed;
    framed.SetDeviceSize(300, 100);
    CVyDisplayDevice::ZoomToExtents(framed, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 500, 0)));
    if (!c.kept) {
      EXPECT_EQ(view->target(), framed.target());
      EXPECT_EQ(view->fieldHeight(), framed.fieldHeight());
      continue;
    }
    EXPECT_TRUE(view->target().isEqualTo(OdGePoint3d(c.x, c.y, 0), OdGeTol(1e-9)));
    EXPECT_DOUBLE_EQ(view->fieldHeight(), c.height) << "wide: the kept height";
    // The framing kept in the drawing, as a window shown on a screen does, changes no later fit.
    CVyDisplayDevice::StoreView(*view, db());
    device.onSize(100, 300);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), c.width) << "tall: the kept width";
    EXPECT_TRUE(view->target().isEqualTo(OdGePoint3d(c.x, c.y, 0), OdGeTol(1e-9)));
    CVyDisplayDevice::StoreView(*view, db());
    device.onSize(300, 100);
    EXPECT_DOUBLE_EQ(view->fieldHeight(), c.height) << "wide again";
    EXPECT_DOUBLE_EQ(db()->getVIEWSIZE(), c.width * 3.0) << "the framing last stored: the tall one";
  }
}

// Where nothing is shown the drawing window paints no picture of the drawing; a picture asked
// for (a thumbnail) is still painted, once.
TEST_F(DisplayTest, AWindowNobodySeesPaintsOnlyWhenAPictureIsAskedFor)
{
  addLine(-4, 0, 4, 0);
  QWidget documentWindow;
  documentWindow.resize(100, 50);
  CVyDisplayContext* context = CVyGDIDisplayFactory::CreateDisplayContext(&documentWindow, nullptr);
  QWidget* area = context->GetWidget();
  CVyDisplayDevice device(nullptr, context);
  device.SetDatabase(db());
  device.InitializeLayout(db()->currentLayoutId());
  area->resize(100, 50);
  documentWindow.show();
  CVyTestUtils::SetGUIEnabled(false);
  area->grab();
  CVyTestUtils::SetGUIEnabled(true);
  EXPECT_EQ(device.GetUpdateCount(), 0);
  const QImage picture = device.GetScreenPicture(100, 50);
  EXPECT_EQ(device.GetUpdateCount(), 1);
  EXPECT_GE(countPixels(picture, qRgb(255, 255, 255)), 60);
  area->grab();
  EXPECT_EQ(device.GetUpdateCount(), 1) << "the window shows the picture already painted";
}

// The painter context of a document window shows the device's picture in a drawing window of
// its own inside, which a change of the drawing asks to repaint, and which goes with the device.
TEST_F(DisplayTest, WindowContextShowsThePictureInADrawingWindowOfTheDocumentWindow)
{
  addLine(-4, 0, 4, 0);
  QWidget documentWindow;
  documentWindow.resize(100, 50);
  CVyDisplayContext* context = CVyGDIDisplayFactory::CreateDisplayContext(&documentWindow, nullptr);
  QPointer<QWidget> area = context->GetWidget();
  ASSERT_TRUE(area);
  EXPECT_NE(area.data(), &documentWindow);
  EXPECT_EQ(area->parentWidget(), &documentWindow);
  EXPECT_EQ(area->objectName(), QStringLiteral("OVERALL_WINDOW"));
  {
    auto device = std::make_unique<CVyDisplayDevice>(nullptr, context);
    device->SetDatabase(db());
    device->InitializeLayout(db()->currentLayoutId());
    area->resize(100, 50);
    // The first view shows the whole drawing.
    const QImage shown = area->grab().toImage();
    EXPECT_GE(countPixels(shown, qRgb(255, 255, 255)), 60) << "the white line across the window";
    device->Redraw();
    EXPECT_TRUE(device->IsValid());
    device->invalidate();
    EXPECT_FALSE(device->IsValid());
  }
  // The device took its context and the context its window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(area);
}

TEST_F(DisplayTest, GraphicsModelKeepsItsCacheAcrossASession)
{
  const OdDbObjectId a = addLine(0, 0, 1, 1), b = addCircle(5, 5, 1);
  CVyGsModelImpl model(db());
  model.RedrawEntity(a, 0, 1);
  model.RedrawEntity(b, 0, 1);
  model.RedrawEntity(b, 1, 0);
  EXPECT_TRUE(model.IsDrawn(a));
  EXPECT_FALSE(model.IsDrawn(b));
  model.RedrawEntity(b, 0, 1);
  model.OnModified(a, 8, 0);
  model.OnModified(a, 8, 0);
  EXPECT_EQ(model.GetPendingUpdates().size(), 1u);

  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ASSERT_TRUE(model.Serialize(out));
  }
  CVyGsModelImpl restored(db());
  {
    QDataStream in(bytes);
    ASSERT_TRUE(restored.Deserialize(in));
  }
  ASSERT_EQ(restored.GetSerializedData().size(), 2u);
  const OdGeExtents3d& ext = restored.GetSerializedData().at(b.asUInt64());
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(4, 4, 0)));

  // Damaged streams are refused and change nothing.
  std::mt19937 random(20261219);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    QByteArray damaged = bytes;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (random() % 3) {
      case 0:
        damaged[static_cast<int>(random() % damaged.size())] = static_cast<char>(random());
        break;
      case 1:
        damaged.truncate(static_cast<int>(random() % damaged.size()));
        break;
      default:
        damaged.insert(static_cast<int>(random() % (damaged.size() + 1)), static_cast<char>(random()));
        break;
      }
      if (damaged.isEmpty())
        break;
    }
    CVyGsModelImpl target(db());
    QDataStream in(damaged);
    if (!target.Deserialize(in)) {
      ++refused;
      EXPECT_FALSE(target.HasSerializedData());
    }
  }
  EXPECT_GT(refused, 1000);

  model.DiscardCache(db());
  EXPECT_FALSE(model.IsDrawn(a));
  model.ReleaseDatabase(db());
  EXPECT_EQ(model.GetDatabase(), nullptr);
}

TEST(HitTestInformation, ReadsButtonsKeysAndTheDragPayload)
{
  CVyHitTestInfoImpl hit;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 7), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  hit.Initialize(nullptr, &press);
  EXPECT_TRUE(hit.IsLeftButtonPressed());
  EXPECT_FALSE(hit.IsRightButtonPressed());
  EXPECT_TRUE(hit.IsShiftPressed());
  EXPECT_EQ(hit.GetCursorPosition(), QPoint(12, 7));
  EXPECT_EQ(hit.GetPointerEvent(), &press);

  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(12, 7), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  hit.Initialize(nullptr, &release);
  EXPECT_FALSE(hit.IsLeftButtonPressed()) << "per-event state is cleared";
  EXPECT_TRUE(hit.IsRightButtonReleased());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  hit.Initialize(nullptr, &escape);
  EXPECT_TRUE(hit.IsEscapePressed());

  QWheelEvent wheel(QPointF(3, 4), QPointF(3, 4), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  hit.Initialize(nullptr, &wheel);
  EXPECT_TRUE(hit.IsWheelEvent());
  EXPECT_EQ(hit.GetWheelDelta(), -240);
  EXPECT_TRUE(hit.IsCtrlPressed());

  QNativeGestureEvent begin(Qt::BeginNativeGesture, nullptr, QPointF(10, 10), QPointF(10, 10),
                            QPointF(10, 10), 0, 1, 0);
  hit.Initialize(nullptr, &begin);
  EXPECT_EQ(hit.GetGestureState(), CVyHitTestInfo::kGestureStarted);
  QNativeGestureEvent pan(Qt::PanNativeGesture, nullptr, QPointF(14, 7), QPointF(14, 7), QPointF(14, 7), 0, 1,
                          0);
  hit.Initialize(nullptr, &pan);
  EXPECT_TRUE(hit.IsPanGesture());
  EXPECT_EQ(hit.GetPanOffset(), QPointF(4, -3));
  QNativeGestureEvent zoom(Qt::ZoomNativeGesture, nullptr, QPointF(14, 7), QPointF(14, 7), QPointF(14, 7),
                           0.25, 1, 0);
  hit.Initialize(nullptr, &zoom);
  EXPECT_TRUE(hit.IsZoomGesture());
  EXPECT_DOUBLE_EQ(hit.GetScale(), 1.25);
  EXPECT_EQ(hit.GetGestureCenter(), QPoint(14, 7));

  hit.EnableCursor();
  EXPECT_EQ(hit.GetCursorDisableCount(), 0);
  hit.DisableCursor();
  EXPECT_TRUE(hit.IsCursorInactive());

  CVyHitTestInfoImpl::DragDropPayload payload;
  payload.fileName = "/tmp/drop.dwg";
  payload.basePoint = OdGePoint3d(1, 2, 0);
  hit.SetDragDropPayload(payload, CVyHitTestInfoImpl::kDropCopy);
  EXPECT_EQ(hit.GetDragDropAction(), 1);
  hit.CompleteDragDrop(CVyHitTestInfoImpl::kDropCopy);
  EXPECT_FALSE(hit.HasDragDropPayload());
  EXPECT_EQ(hit.GetCompletedDragDropAction(), 1);
}

TEST_F(DisplayTest, TrackersArePaintedOverThePicture)
{
  class Box : public OdGiDrawable
  {
  public:
    OdResult getGeomExtents(OdGeExtents3d& extents) const override
    {
      extents.set(OdGePoint3d(-2, -2, 0), OdGePoint3d(2, 2, 0));
      return eOk;
    }
  };
  CVyGDIDisplayDevice device(nullptr);
  device.SetDatabase(db());
  auto* view = new CVyViewImpl;
  device.AddView(view);
  device.onSize(100, 100);
  view->setFieldHeight(10);
  device.SetBackgroundColor(ODRGB(0, 0, 0));
  device.Update();
  EXPECT_EQ(countPixels(device.GetDisplayContext()->GetPicture(), qRgb(255, 255, 255)), 0);

  CVyInputPointManagerImpl manager;
  CVyEdInputTracker tracker(nullptr, nullptr);
  OdSmartPtr<OdGiDrawable> box = OdRxObjectImpl<Box>::createObject();
  tracker.AddDrawable(box.get());
  manager.AddTracker(&tracker);
  device.DrawTrackers(&manager);
  // The 4-unit box at 10 pixels per unit: a white outline of about 4 x 40 pixels.
  EXPECT_GT(countPixels(device.GetDisplayContext()->GetPicture(), qRgb(255, 255, 255)), 120);
}

TEST(DisplayDeviceLayout, GateMakesTheRequestedDeviceThatShowsItsLayoutInOneView)
{
  CVyRenderBaseGateImpl gate;
  EXPECT_EQ(gate.CreateVyDisplayDevice(nullptr, nullptr, 0), nullptr);
  std::unique_ptr<CVyDisplayDevice> device(gate.CreateVyDisplayDevice(nullptr, new CVyGDIDisplayContext, 0));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetDeviceType(), 0);
  device->onSize(300, 200);
  EXPECT_EQ(device->NumViews(), 0);

  const OdDbObjectId layout = OdDbObjectId::fromUInt64(0x10);
  device->InitializeLayout(layout);
  EXPECT_EQ(device->GetLayoutId(), layout);
  ASSERT_EQ(device->NumViews(), 1);
  EXPECT_EQ(device->ViewAt(0)->GetDeviceWidth(), 300.0);
  // Showing the layout again keeps its view.
  device->InitializeLayout(layout);
  EXPECT_EQ(device->NumViews(), 1);

  // An update at another size resizes first; a forced one paints even when valid.
  device->Update(640.0, 480.0, false);
  EXPECT_EQ(device->GetDisplayContext()->GetWidth(), 640);
  const int updates = device->GetUpdateCount();
  device->Update(640.0, 480.0, false);
  EXPECT_EQ(device->GetUpdateCount(), updates);
  device->Update(640.0, 480.0, true);
  EXPECT_EQ(device->GetUpdateCount(), updates + 1);
  device->InvalidateAllViewports();
  EXPECT_FALSE(device->IsValid());

  device->DestroyLayout();
  EXPECT_TRUE(device->GetLayoutId().isNull());
}

namespace
{
// The developer API's redraw modes: draw, undraw, highlight, end the highlight.
TEST_F(DisplayTest, AnOpenEntityIsDrawnUndrawnAndHighlighted)
{
  const OdDbObjectId a = addLine(0, 0, 1, 1);
  CVyGsModelImpl model(db());
  OdDbEntityPtr entity = OdDbEntity::cast(a.openObject());
  ASSERT_FALSE(entity.isNull());
  struct
  {
    int undraw, draw;
    bool drawn, highlighted;
  } steps[] = {{0, 1, true, false}, {2, 0, true, true}, {1, 0, false, true}, {0, 2, false, false},
               {0, 0, false, false}};
  for (const auto& step : steps) {
    model.RedrawEntity(entity.get(), step.undraw, step.draw);
    EXPECT_EQ(step.drawn, model.IsDrawn(a)) << step.undraw << " " << step.draw;
    EXPECT_EQ(step.highlighted, model.IsHighlighted(a)) << step.undraw << " " << step.draw;
  }
  model.RedrawEntity(entity.get(), 2, 0);
  model.OnLayoutSwitch();
  EXPECT_FALSE(model.IsHighlighted(a)) << "another layout shows its own";
  model.RedrawEntity(nullptr, 2, 1);
}
} // namespace

// A zoom is kept in the drawing: the view goes into the *Active viewport record (its centre
// relative to the record's own target), which VIEWCTR and VIEWSIZE then answer; the same view
// again changes nothing, a view without a size keeps the record's shape, no undo takes it back,
// and a paper-space view is no model view.
TEST_F(DisplayTest, AViewIsKeptInTheDrawingsActiveViewport)
{
  {
    OdDbViewportTableRecordPtr record = db()->activeViewportId().safeOpenObject(OdDb::kForWrite);
    record->setTarget(OdGePoint3d(100.0, 0.0, 0.0));
    record->setHeight(1000.0);
    record->setWidth(1500.0);
  }
  CVyViewImpl view;
  view.setDeviceSize(600, 300);
  view.setView(OdGePoint3d(10.0, 20.0, 0.0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  view.setFieldHeight(30.0);
  EXPECT_TRUE(CVyDisplayDevice::StoreView(view, db()));
  {
    OdDbViewportTableRecordPtr record = db()->activeViewportId().safeOpenObject();
    EXPECT_EQ(record->target(), OdGePoint3d(100.0, 0.0, 0.0));
    EXPECT_NEAR(record->centerPoint().x, -90.0, 1e-9);
    EXPECT_NEAR(record->centerPoint().y, 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(record->height(), 30.0);
    EXPECT_DOUBLE_EQ(record->width(), 60.0) << "the window's shape";
  }
  EXPECT_TRUE(db()->getVIEWCTR().isEqualTo(OdGePoint3d(10.0, 20.0, 0.0), OdGeTol(1e-9)));
  EXPECT_DOUBLE_EQ(db()->getVIEWSIZE(), 30.0);
  EXPECT_FALSE(CVyDisplayDevice::StoreView(view, db())) << "the same view changes nothing";

  CVyViewImpl unsized;
  unsized.setView(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  unsized.setFieldHeight(10.0);
  EXPECT_TRUE(CVyDisplayDevice::StoreView(unsized, db()));
  {
    OdDbViewportTableRecordPtr record = db()->activeViewportId().safeOpenObject();
    EXPECT_DOUBLE_EQ(record->height(), 10.0);
    EXPECT_DOUBLE_EQ(record->width(), 20.0) << "the record's shape stays";
  }
  // Not an edit: undoing the command around it leaves the kept view.
  db()->startUndoRecord();
  addLine(0, 0, 1, 1);
  unsized.setFieldHeight(12.0);
  EXPECT_TRUE(CVyDisplayDevice::StoreView(unsized, db()));
  db()->undo();
  EXPECT_DOUBLE_EQ(db()->getVIEWSIZE(), 12.0);
  unsized.setFieldHeight(10.0);
  CVyDisplayDevice::StoreView(unsized, db());

  unsized.SetPaperSpaceView(true);
  unsized.setFieldHeight(99.0);
  EXPECT_FALSE(CVyDisplayDevice::StoreView(unsized, db()));
  EXPECT_DOUBLE_EQ(db()->getVIEWSIZE(), 10.0);
}

// EXTMIN and EXTMAX follow the drawing: its box, and the empty box once nothing is left.
TEST_F(DisplayTest, TheDrawingsExtentsAreKeptAsItStands)
{
  const OdDbObjectId line = addLine(-4, 1, 6, 3);
  CVyDisplayDevice::StoreDrawingExtents(db());
  EXPECT_EQ(db()->getEXTMIN(), OdGePoint3d(-4, 1, 0));
  EXPECT_EQ(db()->getEXTMAX(), OdGePoint3d(6, 3, 0));
  line.safeOpenObject(OdDb::kForWrite)->erase();
  CVyDisplayDevice::StoreDrawingExtents(db());
  EXPECT_EQ(db()->getEXTMIN(), OdGeExtents3d::kInvalid.minPoint());
  EXPECT_EQ(db()->getEXTMAX(), OdGeExtents3d::kInvalid.maxPoint());
}
