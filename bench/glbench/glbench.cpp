// Redraw of a large drawing through the OpenGL display device and through the painter device,
// side by side in one run: "drawing=... gl_first_s=S gl_fps=F painter_first_s=S painter_fps=F
// speedup=X". The OpenGL device composes into a framebuffer object of a 3.3 core context the
// size of a drawing window; each frame moves the view by a pixel, as a pan does, and waits for
// the driver to finish.
#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvygdidisplay.h"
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

double since(std::chrono::steady_clock::time_point from)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The seed is fixed, so the same build run with the same counts draws the same picture each time.
// Lines start within a square of 10000 units and run at most 20 units along x and along y, which
// keeps them short against the whole. The circles take their numbers after the lines, so asking
// for more circles leaves the lines as they were.
void fill(OdDbDatabase* db, int lines, int circles)
{
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0.0, 10000.0), step(-20.0, 20.0), radius(2.0, 30.0);
  std::uniform_int_distribution<int> colour(1, 7);
  for (int i = 0; i < lines; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    const OdGePoint3d a(at(random), at(random), 0);
    line->setStartPoint(a);
    line->setEndPoint(a + OdGeVector3d(step(random), step(random), 0));
    line->setColorIndex(static_cast<OdUInt16>(colour(random)));
    space->appendOdDbEntity(line);
  }
  for (int i = 0; i < circles; ++i) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(at(random), at(random), 0));
    circle->setRadius(radius(random));
    circle->setColorIndex(static_cast<OdUInt16>(colour(random)));
    space->appendOdDbEntity(circle);
  }
}

// A pixel of pan: the next frame shows the drawing anew.
void nudge(CVyDisplayDevice& device, int frame)
{
  // The view's scale turns one pixel into drawing units: at 4 pixels a unit the step is 0.25.
  // Frame 0 goes left by the sign of the vector, frame 1 right, and so on, so the view swings
  // about its place and does not drift off the drawing however many frames are run. A scale that
  // is not positive cannot be divided by, and the step is then one unit.
  CVyViewImpl* view = device.GetActiveView();
  const double pixel = view && view->PixelsPerUnit() > 0 ? 1.0 / view->PixelsPerUnit() : 1.0;
  if (view)
    view->Dolly(OdGeVector3d(frame % 2 ? pixel : -pixel, 0, 0));
}
} // namespace

int main(int argc, char** argv)
{
  int lines = 1000000, circles = 0, frames = 20, painterFrames = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--lines")
      lines = value;
    else if (option == "--circles")
      circles = value;
    else if (option == "--frames")
      frames = value;
    else if (option == "--painter-frames")
      painterFrames = value;
  }
  QApplication app(argc, argv);
  // Qt settles the platform plugin when the application object is built, so the name can be asked
  // for only after that.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "glbench: needs an X server (xvfb-run with QT_QPA_PLATFORM=xcb)\n");
    return 2;
  }
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  int status = 0;
  {
    // The database, the GL target and both devices live inside this block, so they are gone by the
    // time odUninitialize() runs.
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
    fill(db.get(), lines, circles);

    glbench::BenchTarget gl;
    if (!gl.open("glbench", kWidth, kHeight))
      return 2;
    CVyGLPlatformContextImpl* platform = gl.platform.get();
    QOpenGLExtraFunctions* f = gl.functions();
    const GLuint fbo = gl.fbo;

    // Declared out here because each device ends with its own block, before the results are
    // printed.
    double glFirst = 0, glFps = 0, painterFirst = 0, painterFps = 0;
    size_t segments = 0;
    {
      CVyGLDisplayDevice device(nullptr, new glbench::BenchContext(platform, kWidth, kHeight));
      device.SetDatabase(db.get());
      device.InitializeLayout(db->currentLayoutId());
      CVyGLDefaultFrameBufferImpl target(platform);
      // One frame, used for the first picture and the panned ones alike. GL calls may return
      // before the work is done; without glFinish() the clock would measure little more than the
      // queueing of commands.
      auto compose = [&] {
        f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        device.ComposeGLScreenPicture(true, &target, 0);
        f->glFinish();
      };
      // The first frame is timed apart, so that what the device builds only once does not lower
      // the frame rate worked out below.
      auto start = std::chrono::steady_clock::now();
      compose();
      glFirst = since(start);
      segments = device.GetCachedSegments();
      start = std::chrono::steady_clock::now();
      for (int i = 0; i < frames; ++i) {
        nudge(device, i);
        compose();
      }
      glFps = frames / since(start);
      platform->DataManagerDestroyed();
    }
    {
      CVyGDIDisplayDevice device(nullptr, new CVyGDIDisplayContext(nullptr));
      device.SetDatabase(db.get());
      // This display context is built without a size, so the device is told it here, before the
      // layout is set up. The OpenGL device got the same figures from its BenchContext, so both
      // fill equal windows.
      device.onSize(kWidth, kHeight);
      device.InitializeLayout(db->currentLayoutId());
      auto start = std::chrono::steady_clock::now();
      device.Redraw();
      painterFirst = since(start);
      start = std::chrono::steady_clock::now();
      // The frame counts of the two devices need not match, since each is divided by its own time:
      // 3 frames in 1.5 s give 2.00 a second.
      for (int i = 0; i < painterFrames; ++i) {
        nudge(device, i);
        device.Redraw();
      }
      painterFps = painterFrames / since(start);
    }
    // The speedup compares the panned frames only and leaves the first ones out: 60 frames a
    // second against 2 prints 30.0. With no painter frames there is no rate to divide by, and 0.0
    // is printed.
    std::printf("drawing=%d lines+%d circles segments=%zu size=%dx%d gl_first_s=%.3f gl_fps=%.2f "
                "painter_first_s=%.3f painter_fps=%.2f speedup=%.1f\n",
                lines, circles, segments, kWidth, kHeight, glFirst, glFps, painterFirst, painterFps,
                painterFps > 0 ? glFps / painterFps : 0.0);
  }
  odUninitialize();
  return status;
}
