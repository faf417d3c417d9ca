// The OpenGL display device's pieces in a 3.3 core context of Mesa's software driver: the sheet
// of a paper layout (surround, paper and the dashed margins), the palette layer, compositions with
// and without trackers into a framebuffer object, and the drawing window's thumbnails and keys.
#include <QApplication>
#include <QKeyEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbObjectReactor.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbModelerGeometry.h"
#include "DbViewportTableRecord.h"
#include "ModelerGeometryCreator.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvylayoutpapergl.h"
#include "cvyoverallqopenglwidget.h"
#include "cvyview.h"
#include "cvyviewimpl.h"
#include "gl/gltest.h"

namespace noru::test::render
{
namespace
{
// Most tests here draw with the device into an off-screen colour buffer of this size and then
// check pixels read back, counters the device keeps, or both. The renderbuffer, the display
// context and the views share the two numbers, so one device pixel is one framebuffer pixel, and
// expected rows and thumbnail sizes are worked out from them. The GLDisplay fixture owns the
// platform object and the framebuffer. Tests with a drawing keep device and database in an inner
// scope, so both are gone before odUninitialize and before the fixture takes the platform away.
constexpr int kW = 200;
constexpr int kH = 160;

TEST(LayoutPaperMargins, DashesPerEdgeFollowTheFirstEdgesStep)
{
  // The results hold two points per dash, so the loop compares with twice the dash count. The
  // first edge sets the step: with 16 dashes and 15 gaps it is length / 31, which makes the step 1
  // on an edge of 31. An edge 99 steps long then takes 50 dashes and 49 gaps.
  struct Case
  {
    const char* what;
    std::vector<OdGePoint3d> corners;
    size_t dashes; // all four edges
  };
  const std::vector<OdGePoint3d> square = {{0, 0, 0}, {31, 0, 0}, {31, 31, 0}, {0, 31, 0}};
  // The second edge 99 steps long: n = 98, half = 49, 50 dashes on each of those edges.
  const std::vector<OdGePoint3d> tall = {{0, 0, 0}, {31, 0, 0}, {31, 99, 0}, {0, 99, 0}};
  // The last three rows expect an empty result: a first edge without length gives no step to
  // divide by, a second edge without length leaves no area, and two corners make no sheet.
  const Case cases[] = {
    {"square: 16 dashes on every edge", square, 64},
    {"tall: 16 across, 50 along", tall, 32 + 100},
    {"no width", {{5, 5, 0}, {5, 5, 0}, {5, 9, 0}, {1, 9, 0}}, 0},
    {"no height", {{0, 0, 0}, {9, 0, 0}, {9, 0, 0}, {0, 0, 0}}, 0},
    {"too few corners", {{0, 0, 0}, {9, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<OdGePoint3d> ends = CVyLayoutPaperGL::MarginDashes(c.corners);
    EXPECT_EQ(ends.size(), 2 * c.dashes) << c.what;
  }
  // The first edge: 16 dashes and 15 gaps of equal length, from corner to corner.
  const std::vector<OdGePoint3d> ends = CVyLayoutPaperGL::MarginDashes(square);
  EXPECT_TRUE(ends[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(ends[1].isEqualTo(OdGePoint3d(1, 0, 0)));
  // The stride is four points a step, not two: dash i of the first edge lies at 4i and 4i + 1,
  // with two points of another edge after it. The sixteenth dash, i = 15, therefore ends at index
  // 61.
  EXPECT_TRUE(ends[4 * 15 + 1].isEqualTo(OdGePoint3d(31, 0, 0)));
}

// Fixture for the device tests: it adds a platform object and a framebuffer with a colour
// attachment only to the context of the base class. Devices are made by the tests themselves and
// must be gone before TearDown, since they work through m_platform.
class GLDisplay : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return CoreFormat(); }

  // A display context over the test's own context and framebuffer object.
  class Context : public CVyGLDisplayContext
  {
  public:
    // The platform is borrowed, not owned: the fixture keeps it alive. The tests allocate this
    // context with new, hand it to the device and do not delete it themselves.
    explicit Context(CVyGLPlatformContextCommon* platform) : m_platform(platform) {}
    // Lets a test swap the platform under a living device, as when a window gets a new GL context.
    void SetPlatform(CVyGLPlatformContextCommon* platform) { m_platform = platform; }
    QWidget* GetWidget() const override { return nullptr; }
    int GetWidth() const override { return kW; }
    int GetHeight() const override { return kH; }
    void Resize(int, int) override {}
    QImage& GetPicture() override { return m_none; }
    QImage GetScreenPicture(int, int) override { return QImage(); }
    CVyGLPlatformContextCommon* GetGLPlatformContext() const override { return m_platform; }
    int GetGLWidth() const override { return kW; }
    int GetGLHeight() const override { return kH; }
    // The test's own context is current already, so there is nothing to switch and the answer is
    // always yes.
    bool makeCurrent() override { return true; }

  private:
    CVyGLPlatformContextCommon* m_platform;
    // A token pixel, as the window gives: the framework asks the device for its updates.
    QImage m_none{1, 1, QImage::Format_ARGB32_Premultiplied};
  };

  // Without a GL context the set-up stops after the base class's part: m_platform stays null and
  // no GL names are made, a state TearDown checks for.
  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    // The factory is a static setting, so it is in place before a device draws, and TearDown sets
    // it back to null to keep it from reaching other tests.
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
    m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
    QOpenGLExtraFunctions* f = m_context.extraFunctions();
    f->glGenFramebuffers(1, &m_fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    f->glGenRenderbuffers(1, &m_colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    // An incomplete framebuffer would make each later draw and read fail with a GL error, so the
    // set-up fails here, where the cause is plain.
    ASSERT_EQ(f->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  }

  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    // GL names can be deleted only with their context current. The test for m_platform covers a
    // set-up that ended early.
    if (m_platform && QOpenGLContext::currentContext() == &m_context) {
      m_context.extraFunctions()->glDeleteFramebuffers(1, &m_fbo);
      m_context.extraFunctions()->glDeleteRenderbuffers(1, &m_colour);
    }
    // The platform object points at m_context, so it goes before the base class tears the context
    // down.
    m_platform.reset();
    GLContextTest::TearDown();
  }

  // The device shows the drawing's model space fitted to its view, on black.
  static void ShowModelSpace(CVyGLDisplayDevice& device, OdDbDatabase* db)
  {
    device.SetBackgroundColor(0x000000);
    device.SetDatabase(db);
    // InitializeLayout comes after SetDatabase, since it takes a layout of that database, and
    // before GetActiveView, whose result is used unchecked below.
    device.InitializeLayout(db->currentLayoutId());
    // The pixel size is set before the zoom, because fitting the extents depends on the view's
    // proportions.
    device.GetActiveView()->setDeviceSize(kW, kH);
    CVyDisplayDevice::ZoomToDrawingExtents(*device.GetActiveView(), db);
  }

  // The device's composition in the test's framebuffer, read back as RGBA rows.
  std::vector<unsigned char> Compose(CVyGLDisplayDevice& device)
  {
    // Passes tracker flags 0, so the picture holds the drawing alone. The framebuffer is bound
    // twice: before the composition as its destination, and after it because the composition
    // leaves the default framebuffer bound, which glReadPixels would otherwise read.
    CVyGLDefaultFrameBufferImpl target(m_platform.get());
    m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    device.ComposeGLScreenPicture(true, &target, 0);
    m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // Four bytes a pixel, 4 x 200 x 160 = 128000 in all. Rows come bottom first, as GL delivers
    // them, which does not matter to callers that compare whole pictures or count pixels.
    std::vector<unsigned char> rgba(4 * kW * kH);
    m_context.functions()->glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  // The pixel at (x, y) counted from the top-left corner, as 0x00BBGGRR.
  unsigned Pixel(int x, int y)
  {
    // Reads from whichever framebuffer is bound, so a test must have m_fbo bound. GL counts rows
    // from the bottom: y = 2 reads GL row 160 - 1 - 2 = 157.
    unsigned char rgba[4] = {};
    m_context.functions()->glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Red goes into the low byte, the order of ODCOLORREF, so the result compares directly with a
    // colour such as 0x203040, which is red 0x40, green 0x30, blue 0x20. Alpha is dropped.
    return rgba[0] | (rgba[1] << 8) | (rgba[2] << 16);
  }

  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  GLuint m_fbo = 0;
  GLuint m_colour = 0;
};

TEST_F(GLDisplay, ThePaperLayoutShowsSurroundPaperOutlineAndSixteenMarginDashesAnEdge)
{
  // One paper unit a pixel: the view looks at (100, 80) with 160 units over its 160 pixels.
  CVyView view;
  // With a field height equal to the pixel height, paper y maps to screen row 160 - y: the sheet's
  // top edge at y 140 falls on row 20 and the margin's bottom edge at y 40 on row 120. The checks
  // below rely on this.
  view.setDeviceSize(kW, kH);
  view.setView(OdGePoint3d(100, 80, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  view.setFieldHeight(kH);
  // The sheet from (20, 20) to (180, 140); the printable area from (37, 40) to (161, 120), whose
  // first edge is 124 = 31 x 4 pixels long: dashes of 4 pixels.
  const std::vector<OdGePoint3d> paper = {{20, 20, 0}, {180, 20, 0}, {180, 140, 0}, {20, 140, 0}};
  const std::vector<OdGePoint3d> margins = {{37, 40, 0}, {161, 40, 0}, {161, 120, 0}, {37, 120, 0}};
  CVyLayoutPaperGL sheet(m_platform.get());
  const ODCOLORREF white = 0xFFFFFF, black = 0x000000;
  sheet.DrawSheet(&view, paper, margins, black, white, CVyLayoutPaperGL::kSurround);
  EXPECT_EQ(m_context.functions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(Pixel(2, 2), CVyLayoutPaperGL::kSurround) << "surround";
  EXPECT_EQ(Pixel(100, 80), white) << "paper";
  EXPECT_EQ(Pixel(100, 20), black) << "outline, top edge (paper y 140)";
  // The margin's bottom edge lies on paper y 40, screen row 120; count its dashes.
  int dashes = 0;
  bool inDash = false;
  // Counts the changes from light to dark along the row, so a dash of several pixels counts once.
  // The range 30 to 169 covers the margin edge from 37 to 161 but stays inside the sheet's outline
  // at 20 and 180, which would add to the count.
  for (int x = 30; x < 170; ++x) {
    const bool dark = Pixel(x, 120) == black;
    if (dark && !inDash)
      ++dashes;
    inDash = dark;
  }
  EXPECT_EQ(dashes, CVyLayoutPaperGL::kMarginDashes);

  // A sheet reaching out of the view is filled up to the view's edges; its outline is not drawn there.
  const std::vector<OdGePoint3d> large = {{-50, -50, 0}, {300, -50, 0}, {300, 300, 0}, {-50, 300, 0}};
  // The corners read below would be surround if the fill stopped short, or black if the outline
  // were pulled in to the view's edge. The empty margin list asks for no dashes.
  sheet.DrawSheet(&view, large, {}, black, white, CVyLayoutPaperGL::kSurround);
  EXPECT_EQ(Pixel(0, 0), white);
  EXPECT_EQ(Pixel(kW - 1, kH - 1), white);
}

TEST_F(GLDisplay, ACompositionClearsToTheBackgroundAndDrawsTrackersOnlyWhenAsked)
{
  auto* context = new Context(m_platform.get());
  CVyGLDisplayDevice device(nullptr, context);
  device.SetBackgroundColor(0x203040);
  CVyGLDefaultFrameBufferImpl target(m_platform.get());
  // The test's framebuffer object stands for the window's.
  m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  // No database is set: a composition must also work for a device that has nothing to draw.
  device.ComposeGLScreenPicture(true, &target, 0);
  EXPECT_EQ(device.GetCompositions(), 1);
  EXPECT_EQ(device.GetTrackerPasses(), 0) << "tracker flags 0 draw no trackers";
  // The device has been given no tracker, so the counter tells that the pass ran, not that
  // something was drawn in it.
  device.ComposeGLScreenPicture(true, &target, CVyGLDisplayDevice::kTrackersGL);
  EXPECT_EQ(device.GetTrackerPasses(), 1);
}

TEST_F(GLDisplay, AfterTheWindowsContextWentTheNextCompositionTouchesNothingOfIt)
{
  auto* context = new Context(m_platform.get());
  CVyGLDisplayDevice device(nullptr, context);
  CVyGLDefaultFrameBufferImpl target(m_platform.get());
  m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  // A null layout id is enough here: the test is about the GL data the first composition makes,
  // not about a drawing.
  device.InitializeLayout(OdDbObjectId());
  device.ComposeGLScreenPicture(true, &target, 0);
  // The window lets its platform context go and makes a new one.
  device.ReleaseGLData(true);
  // The order matters: the device let its GL data go just above, while the old platform still
  // existed. This assignment builds the new object first and then destroys the old one, so the
  // device must hold nothing of the old one by now.
  m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
  context->SetPlatform(m_platform.get());
  // A new target is needed, because the first one was made over the platform that has just been
  // destroyed.
  CVyGLDefaultFrameBufferImpl again(m_platform.get());
  device.ComposeGLScreenPicture(true, &again, 0);
  EXPECT_EQ(device.GetCompositions(), 2);
  EXPECT_EQ(m_context.functions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLDisplay, AZeroLengthLineShowsAsADotBesideLinesOfLength)
{
  // The services are static because the runtime keeps using them from odInitialize to
  // odUninitialize. The inner scope ends before odUninitialize, so the database and its objects
  // are released while the runtime is still up.
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    // Appends one line to the model space. Colour index 1 is red and 3 is green, which lets the
    // pixel count tell the dot from the frame.
    const auto line = [&](OdGePoint3d a, OdGePoint3d b, OdUInt16 colour) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(a);
      l->setEndPoint(b);
      l->setColorIndex(colour);
      space->appendOdDbEntity(l);
    };
    // Green lines frame the drawing; the red one has both ends at one point.
    line({0, 0, 0}, {100, 0, 0}, 3);
    line({0, 100, 0}, {100, 100, 0}, 3);
    // The dot lies in the middle of the extents that the two green lines span, so the zoom keeps
    // it well inside the picture and away from the green pixels.
    line({50, 50, 0}, {50, 50, 0}, 1);

    auto* context = new Context(m_platform.get());
    CVyGLDisplayDevice device(nullptr, context);
    device.SetBackgroundColor(0x000000);
    device.SetDatabase(db.get());
    device.InitializeLayout(db->currentLayoutId());
    ASSERT_NE(device.GetActiveView(), nullptr);
    device.GetActiveView()->setDeviceSize(kW, kH);
    CVyDisplayDevice::ZoomToDrawingExtents(*device.GetActiveView(), db.get());
    CVyGLDefaultFrameBufferImpl target(m_platform.get());
    m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    device.ComposeGLScreenPicture(true, &target, 0);
    // The composition ends bound to the default framebuffer.
    m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // One segment for each line: the one without length must stay in the cache rather than be
    // dropped as empty.
    EXPECT_EQ(device.GetCachedSegments(), 3u);

    std::vector<unsigned char> rgba(4 * kW * kH);
    m_context.functions()->glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int red = 0, green = 0;
    // Steps pixel by pixel and adds each comparison as 0 or 1. The thresholds leave room for
    // slightly blended colours, while black and the other line colour still fail them.
    for (size_t i = 0; i < rgba.size(); i += 4) {
      red += rgba[i] > 200 && rgba[i + 1] < 60 && rgba[i + 2] < 60;
      green += rgba[i] < 60 && rgba[i + 1] > 200 && rgba[i + 2] < 60;
    }
    EXPECT_GT(green, 20) << "the lines of length are drawn";
    EXPECT_GE(red, 1) << "the zero-length line is drawn as a dot";
    m_platform->DataManagerDestroyed();
  }
  odUninitialize();
}

// A modeller that answers a 40 x 40 square for any body, its faces two triangles facing up, and
// counts the times it is asked to facet.
class CountingModeller : public OdModelerGeometryCreator
{
public:
  // Gives the outline as one closed polyline of five points, the first corner repeated at the end.
  // It does not touch the counter, so a wireframe build leaves it at 0.
  OdResult wireframe(const OdRxObject*, OdArray<OdArray<OdGePoint3d>>& polylines) override
  {
    polylines.clear();
    OdArray<OdGePoint3d> square;
    for (const OdGePoint3d& p : kCorners)
      square.push_back(p);
    square.push_back(kCorners[0]);
    polylines.push_back(square);
    return eOk;
  }
  OdResult facets(const OdRxObject*, OdArray<OdGePoint3d>& vertices, OdArray<OdInt32>& faceList,
                  OdArray<OdGeVector3d>& normals) override
  {
    // Counted once per call, so the number rises by one for each solid faceted, whatever the body.
    ++asked;
    // The caller's arrays may hold an earlier result, and the indices in the face list count from
    // 0, so all three are emptied before they are filled.
    vertices.clear(), faceList.clear(), normals.clear();
    for (const OdGePoint3d& p : kCorners) {
      vertices.push_back(p);
      normals.push_back(OdGeVector3d::kZAxis);
    }
    // Each face is its vertex count followed by its indices: 3, then 0 1 2, and 3, then 0 2 3. The
    // two triangles share the diagonal from corner 0 to corner 2 and run anticlockwise seen from
    // above, in agreement with the upward normals.
    for (OdInt32 i : {3, 0, 1, 2, 3, 0, 2, 3})
      faceList.push_back(i);
    return eOk;
  }
  // The modeller is a static object, so reference counting must not delete it; both calls do
  // nothing.
  void addRef() override {}
  void release() override {}
  int asked = 0;

private:
  static constexpr OdGePoint3d kCorners[4] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
};

// A solid is faceted only while a view that draws it is shaded: a wireframe build asks for no
// facets, the switch to Flat makes them (the face filled), the switch back drops them.
TEST_F(GLDisplay, ASolidIsFacetedOnlyWhileTheViewIsShaded)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  static CountingModeller modeller;
  // Registered before the first solid is made, and taken out again before odUninitialize.
  odrxSetModelerGeometryCreatorService(&modeller);
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < 3; ++i) {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      solid->setBody(OdDbLine::createObject());
      solid->setColorIndex(1);
      space->appendOdDbEntity(solid);
    }
    // Lets go of the record opened for writing before the device walks the model space.
    space.release();
    auto* context = new Context(m_platform.get());
    CVyGLDisplayDevice device(nullptr, context);
    ShowModelSpace(device, db.get());
    // Changes the render mode in the active viewport's record and then has the device take it up;
    // without the invalidation and the update the view would go on as it was. The ASSERT leaves
    // only this lambda, not the test.
    const auto setMode = [&](OdInt16 mode) {
      OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
      ASSERT_FALSE(record.isNull());
      record->setRenderMode(mode);
      // As SHADEMODE does; the window's repaint asks the device for its update.
      device.InvalidateAllViewports();
      device.Update();
    };
    // The middle pixel lies inside the square, away from its edges, so it is black in wireframe
    // and red when the face is filled. The low limit for red allows for shading that darkens the
    // face. It reads the framebuffer that Compose leaves bound.
    const auto filledMiddle = [&] {
      const unsigned p = Pixel(kW / 2, kH / 2);
      return (p & 0xFF) > 60 && ((p >> 8) & 0xFF) < 40;
    };
    Compose(device);
    EXPECT_EQ(modeller.asked, 0) << "a wireframe build facets nothing";
    EXPECT_FALSE(filledMiddle());
    setMode(3);
    Compose(device);
    // Three solids at the same place give three calls, which shows that facets are asked for per
    // solid.
    EXPECT_EQ(modeller.asked, 3) << "each solid faceted once for the shaded view";
    EXPECT_TRUE(filledMiddle()) << std::hex << Pixel(kW / 2, kH / 2);
    Compose(device);
    EXPECT_EQ(modeller.asked, 3) << "the faces are kept while the view stays shaded";
    setMode(0);
    Compose(device);
    EXPECT_FALSE(filledMiddle()) << std::hex << Pixel(kW / 2, kH / 2);
    // Forces a new build in wireframe. A count still at 3 afterwards shows that the build did not
    // ask the modeller, rather than that no build took place.
    device.DrawingChanged();
    Compose(device);
    EXPECT_EQ(modeller.asked, 3) << "a wireframe build after a change facets nothing again";
    m_platform->DataManagerDestroyed();
  }
  odrxSetModelerGeometryCreatorService(nullptr);
  odUninitialize();
}

// A large drawing is built in parts on several threads: its picture and its counts are those
// of the same drawing built entity by entity, whatever the parts hold (curves drawn elsewhere,
// ellipses, an off layer's curves and curves a reactor looks at drawn on the building thread,
// filled widths, weights), and a reactor hears its objects close on the building thread only.
TEST_F(GLDisplay, ADrawingBuiltInPartsShowsWhatItShowsBuiltEntityByEntity)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  struct Closes : OdDbObjectReactor
  {
    // Runs on whichever thread closes the object. A thread other than the one that made the
    // reactor counts as elsewhere, which the cases below require to stay 0.
    void objectClosed(const OdDbObjectId&) override
    {
      ++heard;
      if (std::this_thread::get_id() != building)
        ++elsewhere;
    }
    void addRef() override {}
    void release() override {}
    // Taken when the static reactor is constructed, on the thread that runs the test and composes
    // the pictures.
    std::thread::id building = std::this_thread::get_id();
    int heard = 0, elsewhere = 0;
  };
  static Closes closes;
  std::vector<OdDbObjectId> heard;
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    OdDbLayerTableRecordPtr off = OdDbLayerTableRecord::createObject();
    off->setName(L"OFF");
    off->setIsOff(true);
    const OdDbObjectId offLayer =
      OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(off.get());
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    // A grid of 60 columns and 50 rows, 3 units apart, so the last entity starts from (177, 147).
    // The remainders by 7, 11 and 13 choose kind, weight and layer independently, so the
    // combinations are spread over the whole drawing and fall into parts of any size.
    for (int i = 0; i < 3000; ++i) {
      const double x = (i % 60) * 3.0, y = (i / 60) * 3.0;
      OdDbEntityPtr e;
      switch (i % 7) {
      case 0:
      case 1: {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setStartPoint({x, y, 0});
        l->setEndPoint({x + 2, y + 1, 0});
        e = l;
        break;
      }
      case 2: {
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter({x, y, 0});
        c->setRadius(1.0);
        e = c;
        break;
      }
      case 3: {
        OdDbArcPtr a = OdDbArc::createObject();
        a->setCenter({x, y, 0});
        a->setRadius(1.2);
        a->setStartAngle(0.2);
        a->setEndAngle(3.0);
        e = a;
        break;
      }
      case 4: {
        OdDbPolylinePtr p = OdDbPolyline::createObject();
        p->addVertexAt(0, {x, y});
        p->addVertexAt(1, {x + 1, y});
        p->addVertexAt(2, {x + 1, y + 1});
        p->setClosed(true);
        // Among the values with remainder 4 by 7, odd and even alternate (4, 11, 18), so every
        // other polyline gets a width and is filled.
        if (i % 2)
          p->setConstantWidth(0.3);
        e = p;
        break;
      }
      case 5: {
        OdDbEllipsePtr el = OdDbEllipse::createObject();
        el->set({x, y, 0}, OdGeVector3d::kZAxis, OdGeVector3d(1.2, 0, 0), 0.5);
        e = el;
        break;
      }
      default: {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setStartPoint({x, y + 2, 0});
        l->setEndPoint({x + 2, y, 0});
        e = l;
        break;
      }
      }
      e->setColorIndex(static_cast<OdUInt16>(1 + i % 7));
      if (i % 11 == 0)
        e->setLineWeight(OdDb::kLnWt050);
      // Entities on the layer that is off must leave no pixel, yet they take their place in the
      // order in which the drawing is walked and divided.
      if (i % 13 == 0)
        e->setLayer(offLayer);
      const OdDbObjectId id = space->appendOdDbEntity(e);
      // Picks six entities, i = 1, 501 and so on to 2501, spread so that they fall both among the
      // first entities and into later parts.
      if (i % 500 == 1)
        heard.push_back(id);
    }
    space.release();
    // Lines a reactor looks at, among plain curves: it hears them close on the building thread.
    for (const OdDbObjectId& id : heard)
      id.openObject()->addReactor(&closes);

    struct Built
    {
      std::vector<unsigned char> rgba;
      size_t segments = 0;
    };
    // Builds the drawing from nothing with a new device for the given division and returns its
    // picture and segment count. The division is a static setting, so it is made before the device
    // exists. The inner scope ends the device before the platform is told that its data manager is
    // gone.
    const auto build = [&](int drawnAlone, int partEntities) {
      CVyGLDisplayDevice::SetLargeDrawingParts(drawnAlone, partEntities);
      auto* context = new Context(m_platform.get());
      Built built;
      {
        CVyGLDisplayDevice device(nullptr, context);
        ShowModelSpace(device, db.get());
        built.rgba = Compose(device);
        built.segments = device.GetCachedSegments();
      }
      m_platform->DataManagerDestroyed();
      return built;
    };
    // The reference build: the limit of 1 << 30 entities drawn alone is far above the 3000 in the
    // drawing, so no parts are made.
    const Built alone = build(1 << 30, 2048);
    struct Case
    {
      int drawnAlone, partEntities;
      const char* what;
    };
    // With {100, 37}, 2900 entities remain after the first hundred, which gives 78 full parts and
    // one of 14. With {1000, 500} there are four parts, and with {0, 5000} a single part holds
    // everything.
    const Case cases[] = {{0, 1, "an entity a part"},
                          {100, 37, "small parts after the first hundred"},
                          {1000, 500, "a few parts"},
                          {0, 5000, "one part, drawn here"}};
    for (const Case& c : cases) {
      // The reactor is shared by the builds, so its counts start anew for each case.
      closes.heard = closes.elsewhere = 0;
      const Built parted = build(c.drawnAlone, c.partEntities);
      EXPECT_EQ(parted.segments, alone.segments) << c.what;
      // The pictures must agree byte for byte. Comparing inside EXPECT_TRUE keeps a failure from
      // printing both buffers of 128000 bytes.
      EXPECT_TRUE(parted.rgba == alone.rgba) << c.what;
      EXPECT_GE(closes.heard, static_cast<int>(heard.size())) << c.what;
      EXPECT_EQ(closes.elsewhere, 0) << c.what;
    }
    // The reactor comes off while the database still exists; the static object itself outlives it.
    for (const OdDbObjectId& id : heard)
      id.openObject()->removeReactor(&closes);
    // The division is static and would otherwise carry over into the devices of later tests.
    CVyGLDisplayDevice::SetLargeDrawingParts(4096, 2048);
    size_t lit = 0;
    // Counts the pixels that are not black, leaving alpha out. Without this check two empty
    // pictures would pass as equal.
    for (size_t i = 0; i < alone.rgba.size(); i += 4)
      lit += alone.rgba[i] + alone.rgba[i + 1] + alone.rgba[i + 2] > 0;
    EXPECT_GT(lit, 1000u) << "the drawing shows";
  }
  odUninitialize();
}

TEST_F(GLDisplay, TheGeometryMadeWhileTheWindowFirstShowsIsTakenOnlyWhenItShowsWhatThePassWouldBuild)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  {
    // Where the entity that is not a plain curve lies: among the first entities, which the
    // walking thread draws, in a part of the other threads, or last.
    enum Extra
    {
      kNone,
      kEllipseFirst,
      kEllipseAmong,
      kOffLayerLast
    };
    // What happens between the preparation and the composition, or, for kNoFirstShow, the
    // announcement that is left out although geometry is still prepared.
    enum Meanwhile
    {
      kNothing,
      kNoFirstShow,
      kDrawingChanged,
      kZoomed
    };
    struct Case
    {
      const char* what;
      Extra extra;
      Meanwhile meanwhile;
      // The number of prepared builds the device is expected to use: 1 if the geometry was taken,
      // 0 if the pass built its own.
      int taken;
    };
    const Case cases[] = {
      {"plain curves, in parts: taken", kNone, kNothing, 1},
      {"an ellipse first: only the main thread draws it", kEllipseFirst, kNothing, 0},
      {"an ellipse among them", kEllipseAmong, kNothing, 0},
      {"a line on a layer that is off, last", kOffLayerLast, kNothing, 0},
      {"not while the window first shows", kNone, kNoFirstShow, 0},
      {"the drawing changed since", kNone, kDrawingChanged, 0},
      {"the view zoomed in since: made for other pixels", kNone, kZoomed, 0},
    };
    struct Built
    {
      std::vector<unsigned char> rgba;
      size_t segments = 0;
      int taken = 0;
    };
    // Of the 1500 entities the first 100 are drawn by the walking thread and the rest go into
    // parts of 37. An ellipse before i = 3 thus lies among the first, one before i = 700 in the
    // seventeenth part.
    CVyGLDisplayDevice::SetLargeDrawingParts(100, 37);
    for (const Case& c : cases) {
      OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
      OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
      const auto addEllipse = [&] {
        OdDbEllipsePtr el = OdDbEllipse::createObject();
        el->set({20, 20, 0}, OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
        space->appendOdDbEntity(el);
      };
      for (int i = 0; i < 1500; ++i) {
        if ((c.extra == kEllipseFirst && i == 3) || (c.extra == kEllipseAmong && i == 700))
          addEllipse();
        const double x = (i % 50) * 3.0, y = (i / 50) * 3.0;
        OdDbEntityPtr e;
        if (i % 3 == 0) {
          OdDbCirclePtr circle = OdDbCircle::createObject();
          circle->setCenter({x, y, 0});
          circle->setRadius(1.0);
          e = circle;
        } else if (i % 3 == 1) {
          OdDbPolylinePtr p = OdDbPolyline::createObject();
          p->addVertexAt(0, {x, y});
          // The bulge of 0.5 bends the segment from this vertex to the next into an arc of about
          // 106 degrees (4 x atan 0.5), so the prepared geometry holds curves that depend on the
          // pixel size.
          p->addVertexAt(1, {x + 1, y}, 0.5);
          p->addVertexAt(2, {x + 1, y + 1});
          e = p;
        } else {
          OdDbLinePtr l = OdDbLine::createObject();
          l->setStartPoint({x, y, 0});
          l->setEndPoint({x + 2, y + 1, 0});
          e = l;
        }
        e->setColorIndex(static_cast<OdUInt16>(1 + i % 7));
        space->appendOdDbEntity(e);
      }
      if (c.extra == kOffLayerLast) {
        OdDbLayerTableRecordPtr off = OdDbLayerTableRecord::createObject();
        off->setName(L"OFF");
        off->setIsOff(true);
        const OdDbObjectId offLayer =
          OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(off.get());
        // Nothing of this line shows, so both pictures look the same with or without it; its
        // presence alone must keep the prepared geometry from being taken.
        OdDbLinePtr l = OdDbLine::createObject();
        l->setStartPoint({0, 0, 0});
        l->setEndPoint({150, 90, 0});
        l->setLayer(offLayer);
        space->appendOdDbEntity(l);
      }
      space.release();
      // Composes the drawing with a new device, with or without geometry prepared beforehand. The
      // change named by the case is made in both builds, so their pictures stay comparable, and it
      // comes after PrepareGeometry, so that what was prepared is out of date by then.
      const auto build = [&](bool firstShow) {
        auto* context = new Context(m_platform.get());
        Built built;
        {
          CVyGLDisplayDevice device(nullptr, context);
          ShowModelSpace(device, db.get());
          if (firstShow) {
            if (c.meanwhile != kNoFirstShow)
              device.BeginFirstShow();
            // Takes the window's size, the same as the view's, since the curves are divided for
            // those pixels.
            device.PrepareGeometry(kW, kH);
          }
          if (c.meanwhile == kDrawingChanged)
            device.DrawingChanged();
          if (c.meanwhile == kZoomed)
            device.GetActiveView()->Zoom(8.0);
          built.rgba = Compose(device);
          device.EndFirstShow();
          built.taken = device.GetPreparedBuilds();
          built.segments = device.GetCachedSegments();
        }
        m_platform->DataManagerDestroyed();
        return built;
      };
      const Built pass = build(false);
      const Built shown = build(true);
      // The plain build must not report prepared geometry. Whether or not the other one took it,
      // segments and picture must be equal: preparing may change when the work is done, not what
      // is shown.
      EXPECT_EQ(pass.taken, 0) << c.what;
      EXPECT_EQ(shown.taken, c.taken) << c.what;
      EXPECT_EQ(shown.segments, pass.segments) << c.what;
      EXPECT_TRUE(shown.rgba == pass.rgba) << c.what;
      size_t lit = 0;
      for (size_t i = 0; i < pass.rgba.size(); i += 4)
        lit += pass.rgba[i] + pass.rgba[i + 1] + pass.rgba[i + 2] > 0;
      EXPECT_GT(lit, 500u) << c.what << ": the drawing shows";
    }
    CVyGLDisplayDevice::SetLargeDrawingParts(4096, 2048);
  }
  odUninitialize();
}

TEST_F(GLDisplay, AnUnchangedViewIsCopiedFromItsPictureAndAChangedOneDrawnAnew)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint({0, 50, 0});
    line->setEndPoint({100, 50, 0});
    line->setColorIndex(1);
    space->appendOdDbEntity(line);

    auto* context = new Context(m_platform.get());
    CVyGLDisplayDevice device(nullptr, context);
    device.SetBackgroundColor(0x203040);
    device.SetDatabase(db.get());
    device.InitializeLayout(db->currentLayoutId());
    CVyViewImpl* view = device.GetActiveView();
    ASSERT_NE(view, nullptr);
    view->setDeviceSize(kW, kH);
    view->setView(OdGePoint3d(50, 50, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
    view->setFieldHeight(kH / 2.0); // two pixels a unit: the line spans the window's width
    CVyGLDefaultFrameBufferImpl target(m_platform.get());
    // Binds the test's framebuffer again after the composition, so that Pixel reads it rather than
    // the default one.
    const auto compose = [&] {
      m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
      device.ComposeGLScreenPicture(true, &target, 0);
      m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    };
    const auto red = [&](int x, int y) {
      return (Pixel(x, y) & 0xFF) > 200 && (Pixel(x, y) & 0xFF00) < 0x6000;
    };
    struct Step
    {
      const char* what;
      std::function<void()> change;
      int renders;
      int copies;
      int lineRow;
    };
    // The counts are running totals, not counts for each step. The first frame and the redraw
    // leave both alone because they draw straight into the window; the pan leaves them alone too
    // and is counted by GetPictureShifts instead.
    const Step steps[] = {
      {"the first frame draws straight into the window", [] {}, 0, 0, kH / 2},
      {"a repaint of the same view makes the picture", [] {}, 1, 1, kH / 2},
      {"a further repaint copies it", [] {}, 1, 2, kH / 2},
      // Ten units up: the line 20 pixels lower.
      // A pan by whole pixels moves the picture and draws only the strips it uncovers.
      {"a panned view moves the picture", [&] { view->Dolly(OdGeVector3d(0, 10, 0)); }, 1, 2, kH / 2 + 20},
      {"and its next repaint copies the moved picture", [] {}, 1, 3, kH / 2 + 20},
      {"an update the framework asks for draws anew", [&] { device.Redraw(); }, 1, 3, kH / 2 + 20},
    };
    // The steps build on each other: each one needs the view and the picture that the step before
    // left, so their order cannot change.
    for (const Step& step : steps) {
      step.change();
      compose();
      EXPECT_EQ(device.GetPictureRenders(), step.renders) << step.what;
      EXPECT_EQ(device.GetPictureBlits(), step.copies) << step.what;
      EXPECT_TRUE(red(kW / 2, step.lineRow)) << step.what;
      // After the pan the content lies 20 pixels lower, so this pixel is in the uncovered strip at
      // the top and shows that the strip was cleared to the background.
      EXPECT_EQ(Pixel(3, 3), 0x203040u) << step.what;
      EXPECT_EQ(m_context.functions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << step.what;
    }
    EXPECT_EQ(device.GetPictureShifts(), 1);
    m_platform->DataManagerDestroyed();
  }
  odUninitialize();
}

// The view's picture is a frame buffer and two render buffers of the device's own: made once for
// the repaints that copy it, given back when the device lets its GL data go or goes itself.
TEST_F(GLDisplay, TheViewsPictureGivesBackItsFrameBufferAndRenderBuffers)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  // Counted before the device exists, because the fixture's own framebuffer and renderbuffer are
  // already alive. The checks below look at the difference.
  const int framebuffers = CountLiveGLNames(GLObjectKind::FrameBuffer);
  const int renderbuffers = CountLiveGLNames(GLObjectKind::RenderBuffer);
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    CVyGLDisplayDevice device(nullptr, new Context(m_platform.get()));
    device.SetDatabase(db.get());
    device.InitializeLayout(db->currentLayoutId());
    CVyViewImpl* view = device.GetActiveView();
    ASSERT_NE(view, nullptr);
    view->setDeviceSize(kW, kH);
    CVyGLDefaultFrameBufferImpl target(m_platform.get());
    const auto compose = [&] {
      m_context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
      device.ComposeGLScreenPicture(true, &target, 0);
    };
    // The first composition draws directly, the second makes the picture and the third copies it,
    // so one render is added per round. The second round shows that a picture can be made again
    // after the GL data was released.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first picture" : "after the GL data went");
      compose();
      compose();
      compose();
      EXPECT_EQ(device.GetPictureRenders(), round + 1);
      EXPECT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers + 1);
      EXPECT_EQ(CountLiveGLNames(GLObjectKind::RenderBuffer), renderbuffers + 2);
      device.ReleaseGLData(true);
      EXPECT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers);
      EXPECT_EQ(CountLiveGLNames(GLObjectKind::RenderBuffer), renderbuffers);
    }
    // Two compositions are enough to make a picture again. The device then goes at the end of the
    // scope with the picture still alive, so the counts after it test the destructor and not
    // ReleaseGLData.
    compose();
    compose();
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers + 1);
    EXPECT_NO_GL_ERROR("pictures composed");
    m_platform->DataManagerDestroyed();
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers) << "the device went";
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::RenderBuffer), renderbuffers);
  odUninitialize();
}

TEST(GLDisplayPalette, TheLogicalPaletteTakesAtMostCountColoursAndTheRestFromTheStandardOne)
{
  // The palette needs neither a window nor a display context, so this test runs without GL.
  CVyGLDisplayDevice device(nullptr, nullptr);
  const ODCOLORREF three[3] = {0x000000, 0x0000FF, 0x00FF00};
  const ODCOLORREF* standard = odcmAcadPalette(0x000000);
  struct Case
  {
    const char* what;
    int count;
    int copied;
  };
  // One device serves all the cases in turn, so each call must replace the whole palette: after
  // "three", the case "one" expects entry 2 to be the standard colour again. A negative count acts
  // as 0.
  const Case cases[] = {{"three", 3, 3}, {"one", 1, 1}, {"none", 0, 0}, {"negative", -4, 0}};
  for (const Case& c : cases) {
    device.setLogicalPalette(three, c.count);
    int count = 0;
    const ODCOLORREF* palette = device.getLogicalPalette(count);
    ASSERT_EQ(count, 256) << c.what;
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(palette[i] & 0xFFFFFFu, i < c.copied ? three[i] : standard[i] & 0xFFFFFFu)
        << c.what << " " << i;
  }
  // A full palette of 256 is read to its end and no further (the sanitizer build would tell).
  std::vector<ODCOLORREF> full(256, 0x123456);
  full[0] = 0;
  // The count of 1000 goes beyond the 256 entries of the vector, so the device has to limit it
  // before it reads.
  device.setLogicalPalette(full.data(), 1000);
  int count = 0;
  EXPECT_EQ(device.getLogicalPalette(count)[255], 0x123456u);
}

// The drawing window without a document: it paints nothing of its own, renders thumbnails of
// the asked width with its own aspect and passes key presses on to its parent.
class KeyCatcher : public QWidget
{
public:
  void keyPressEvent(QKeyEvent* event) override
  {
    ++presses;
    // Accepting the event ends its journey here, so one key press counts once.
    event->accept();
  }
  int presses = 0;
};

TEST(GLDrawingWindow, ThumbnailsKeepTheWindowsAspectAndKeyPressesGoToTheParent)
{
  if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X server: run under xvfb-run";
  KeyCatcher parent;
  parent.resize(kW, kH);
  // The parent owns the window as its child and deletes it, so the test does not.
  auto* window = new CVyOverallQOpenGLWidget(&parent, nullptr);
  parent.show();
  window->resize(kW, kH);
  // Delivers the pending show and resize events, so that the window has its size before thumbnails
  // are asked for.
  QApplication::processEvents();
  EXPECT_EQ(window->objectName(), QStringLiteral("OVERALL_WINDOW_GL"));
  struct Case
  {
    int width;
    int height;
    QSize expected;
  };
  // A thumbnail of half the width is half as high (101 rounds half away from zero), whatever
  // height was asked; a wider one is the window's own size.
  const Case cases[] = {{kW, kH, QSize(kW, kH)},
                        {kW / 2, 7, QSize(kW / 2, kH / 2)},
                        {101, 1, QSize(101, 81)},
                        {kW * 3, kH, QSize(kW, kH)}};
  // The height follows from the width: 101 x 160 / 200 = 80.8, which rounds to 81. The checks
  // after each picture show that the window is back at its own paint size, so one thumbnail cannot
  // affect the next or the window's own painting.
  for (const Case& c : cases) {
    const QImage thumbnail = window->getThumbnail(c.width, c.height);
    EXPECT_EQ(thumbnail.size(), c.expected) << c.width << "x" << c.height;
    EXPECT_FALSE(window->IsThumbnail());
    EXPECT_EQ(window->GetPaintWidth(), kW);
    EXPECT_EQ(window->GetPaintHeight(), kH);
  }

  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  // The event is delivered before the call returns. Qt offers a key press to the parent when the
  // widget does not accept it, so a count of exactly 1 shows that the window let it pass and did
  // not send a second one.
  QApplication::sendEvent(window, &press);
  EXPECT_EQ(parent.presses, 1) << "a key press travels to the parent";
}
} // namespace
} // namespace noru::test::render
