// The shared OpenGL context held in place before the application object, as main holds it: the
// application object does not make it (which would load the driver before the main window
// shows); the graphics settings do, and the windows' contexts share with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QWidget>

#include <memory>

#include "startup/vygraphicssettings.h"

std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv)
{
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  deferSharedGLContext();
  return std::make_unique<QApplication>(argc, argv);
}

namespace
{
// Offers the compatibility profile only: the default format stays, so the held context itself is
// the one made.
class CompatibilityDriver : public CVyGraphicsDriver
{
public:
  bool CanMakeContext(bool core) override { return !core; }
};
} // namespace

TEST(DeferredSharedContext, IsMadeByTheGraphicsSettingsAndTheWindowsShareWithIt)
{
  QOpenGLContext* held = QOpenGLContext::globalShareContext();
  ASSERT_NE(held, nullptr) << "nothing holds the shared context's place";
  EXPECT_FALSE(held->isValid()) << "the application object made the shared context";

  CompatibilityDriver driver;
  const CVyGraphicsDriverScope scope(driver);
  setGraphicsSettings(static_cast<const CVyStartupSwitches*>(nullptr), kVyGraphicsDesktopGL, QString(), nullptr);

  QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  ASSERT_EQ(shared, held);
  ASSERT_TRUE(shared->isValid());
  EXPECT_NE(shared->format().profile(), QSurfaceFormat::CoreProfile);

  // A drawing's window: its context shares with the one made, as Qt shares every window's.
  QWidget window;
  window.resize(64, 64);
  auto* view = new QOpenGLWidget(&window);
  view->resize(64, 64);
  window.show();
  ASSERT_NE(view->context(), nullptr) << "the view made no context";
  EXPECT_TRUE(QOpenGLContext::areSharing(view->context(), shared));
}
