// A regen of a drawing of many solids through the OpenGL display device, the model space built
// anew each time: in 2D wireframe, where the solids are no longer faceted, beside the same drawing
// shaded Flat, whose build makes the faces as every build did before they were made for shaded
// views only. Prints "solids=N faces_made=F wireframe_regen_s=W shaded_regen_s=S ratio=R" (each
// the median of the runs).
#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbModelerGeometry.h"
#include "DbPolyline.h"
#include "DbViewportTableRecord.h"
#include "ModelerExtension.h"
#include "ModelerGeometryCreator.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvygldisplaydevice.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvyviewimpl.h"
#include "benchgl.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// Boxes and cylinders on a grid, every other one of each.
int fill(OdDbDatabase* db, int solids)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  // The grid is as wide as the whole part of the square root, and at least 1 because the loop
  // divides by it. For 2000 solids that is 44 columns, which fill 46 rows, the last one in part.
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(solids))));
  int made = 0;
  for (int i = 0; i < solids; ++i) {
    // Cells are 30 apart and a box is 20 wide, so neighbours stay 10 clear of each other. With 44
    // columns, solid 45 falls in column 1, row 1; being odd it is a cylinder, with its centre at
    // (40, 40).
    const double x = (i % side) * 30.0, y = (i / side) * 30.0;
    OdDbEntityPtr profile;
    if (i % 2) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(OdGePoint3d(x + 10, y + 10, 0));
      circle->setRadius(8);
      profile = circle;
    } else {
      OdDbPolylinePtr box = OdDbPolyline::createObject();
      const OdGePoint2d corners[4] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
      for (unsigned k = 0; k < 4; ++k)
        box->addVertexAt(k, corners[k]);
      box->setClosed(true);
      profile = box;
    }
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    // A solid that cannot be extruded is left out of the drawing and of the count returned, so the
    // number printed can be lower than the number asked for.
    if (solid->createExtrudedSolid(profile, 15.0, OdGeVector3d::kZAxis, 0) != eOk)
      continue;
    solid->setColorIndex(static_cast<OdUInt16>(1 + i % 7));
    space->appendOdDbEntity(solid);
    ++made;
  }
  return made;
}

// Takes its own copy, so sorting leaves the caller's runs in order. For an even count it gives the
// upper of the two middle values: of 1, 2, 3 and 4 it returns 3.
double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Counts the facets asked of the modeller while passing every question on to it.
class CountingCreator : public OdModelerGeometryCreator
{
public:
  explicit CountingCreator(OdModelerGeometryCreator* real) : m_real(real) {}
  OdResult extrude(const OdDbEntity* p, double h, const OdGeVector3d& d, double t, bool s, OdRxObjectPtr& b) override
  {
    return m_real->extrude(p, h, d, t, s, b);
  }
  OdResult wireframe(const OdRxObject* body, OdArray<OdArray<OdGePoint3d>>& polylines) override
  {
    return m_real->wireframe(body, polylines);
  }
  OdResult facets(const OdRxObject* body, OdArray<OdGePoint3d>& v, OdArray<OdInt32>& f,
                  OdArray<OdGeVector3d>& n) override
  {
    // Counts requests, one for each call whatever number of faces comes back, and counts them
    // before the outcome is known, so a failed one is included.
    ++asked;
    return m_real->facets(body, v, f, n);
  }
  // The counter is a static object in main(), so reference counting must not delete it; both calls
  // do nothing.
  void addRef() override {}
  void release() override {}
  long asked = 0;

private:
  OdModelerGeometryCreator* m_real;
};
} // namespace

int main(int argc, char** argv)
{
  int solids = 2000, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    // Zero, negative values and text that atoi cannot read leave the default standing, and large
    // values are cut: 500 runs become 100. There is thus at least one run for each median.
    if (option == "--solids" && value > 0)
      solids = std::min(value, 200000);
    else if (option == "--runs" && value > 0)
      runs = std::min(value, 100);
  }
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "solidregen: needs an X server (xvfb-run with QT_QPA_PLATFORM=xcb)\n");
    return 2;
  }
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  static CountingCreator creator(GetVyModelerGeometryCreator());
  // Put in place before fill(), so the extrusions that make the solids go through the counter as
  // well as the later questions from the display.
  odrxSetModelerGeometryCreatorService(&creator);
  {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    const int made = fill(db.get(), solids);

    glbench::BenchTarget gl;
    if (!gl.open("solidregen", kWidth, kHeight))
      return 2;
    CVyGLPlatformContextImpl* platform = gl.platform.get();
    QOpenGLExtraFunctions* f = gl.functions();
    const GLuint fbo = gl.fbo;

    std::vector<double> wire, shaded;
    long wireFacets = 0;
    {
      CVyGLDisplayDevice device(nullptr, new glbench::BenchContext(platform, kWidth, kHeight));
      device.SetDatabase(db.get());
      device.InitializeLayout(db->currentLayoutId());
      // The zoom is handed only the view and the database, so the view is given its size first.
      device.GetActiveView()->setDeviceSize(kWidth, kHeight);
      CVyDisplayDevice::ZoomToDrawingExtents(*device.GetActiveView(), db.get());
      CVyGLDefaultFrameBufferImpl target(platform);
      // The notice of change and Update() come before the clock starts, so the figure covers
      // composing the picture and waiting for the GL to finish it. Without the notice, later runs
      // would have no change to respond to.
      const auto regen = [&] {
        device.DrawingChanged();
        device.Update();
        const auto start = std::chrono::steady_clock::now();
        f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        device.ComposeGLScreenPicture(true, &target, 0);
        f->glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      };
      // The record is open for writing only inside this lambda, so it is let go before the next
      // regen() draws. If there is no viewport record the mode stays as it was.
      const auto setMode = [&](OdInt16 mode) {
        OdDbViewportTableRecordPtr record =
          OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
        if (!record.isNull())
          record->setRenderMode(mode);
      };
      regen(); // the first build warms the caches of both
      for (int i = 0; i < runs; ++i)
        wire.push_back(regen());
      // Read before the switch to shading, so that the shaded builds stay out of it. The counter
      // is not reset after the untimed first build, whose requests are therefore included: 0 means
      // that no wireframe build asked for faces.
      wireFacets = creator.asked;
      setMode(3);
      // No untimed build follows the switch, so the first shaded one is among the samples. With
      // the default of 5 runs the median keeps a single slow run from setting the figure.
      for (int i = 0; i < runs; ++i)
        shaded.push_back(regen());
      setMode(0);
      platform->DataManagerDestroyed();
    }
    const double w = median(wire), s = median(shaded);
    // The ratio is shaded time over wireframe time: 0.6 s against 0.2 s prints 3.0, so a value
    // above 1 means the wireframe regen is the quicker one.
    std::printf("solids=%d faces_made_in_wireframe=%ld wireframe_regen_s=%.3f shaded_regen_s=%.3f ratio=%.1f\n",
                made, wireFacets, w, s, w > 0 ? s / w : 0.0);
  }
  // Taken out once the block above has ended the database and the device, which may put questions
  // to the counter for as long as they live.
  odrxSetModelerGeometryCreatorService(nullptr);
  odUninitialize();
  return 0;
}
