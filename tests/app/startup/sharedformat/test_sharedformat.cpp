// The OpenGL format chosen after the application object, where the program shares its contexts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

#include <memory>

#include "startup/vygraphicssettings.h"

// As main does: the attribute is set before the application object.
std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv)
{
  // Qt creates the global share context while it constructs the application and only if this
  // attribute is already set; set later, globalShareContext() would give the test nothing to start
  // from.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return std::make_unique<QApplication>(argc, argv);
}

namespace
{
QStringList& warnings()
{
  // qInstallMessageHandler takes a plain function with no user pointer, so the texts are collected
  // in a static list.
  static QStringList list;
  return list;
}

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings() << text; }

class CoreDriver : public CVyGraphicsDriver
{
public:
  bool IsCoreProfileAvailable() override { return true; }
  void GetCoreProfileVersion(int& major, int& minor) override
  {
    major = 3;
    minor = 3;
  }
};
} // namespace

TEST(SharedFormat, TheChosenProfileGetsASharedContextOfItsOwnWithoutWarning)
{
  QOpenGLContext* before = QOpenGLContext::globalShareContext();
  ASSERT_TRUE(before && before->isValid()) << "no shared context made by the application object";
  // The start must not be a core profile already, or the checks after the switch would pass
  // without any change.
  ASSERT_NE(before->format().profile(), QSurfaceFormat::CoreProfile);
  CoreDriver driver;
  // Declared after the driver, so the scope ends before the driver it refers to is destroyed.
  const CVyGraphicsDriverScope scope(driver);
  warnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
  setCoreProfileRenderer();
  qInstallMessageHandler(previous);
  // Qt warns with these words when the default format changes profile or version while a global
  // share context exists; other messages are tolerated.
  EXPECT_TRUE(warnings().filter(QStringLiteral("default format")).isEmpty())
    << warnings().join('\n').toStdString();

  QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  ASSERT_TRUE(shared && shared->isValid());
  EXPECT_EQ(shared->format().profile(), QSurfaceFormat::CoreProfile);
  EXPECT_EQ(QSurfaceFormat::defaultFormat().profile(), QSurfaceFormat::CoreProfile);
  // A window's context in the chosen format shares with it.
  QOpenGLContext window;
  window.setShareContext(shared);
  ASSERT_TRUE(window.create());
  EXPECT_TRUE(QOpenGLContext::areSharing(&window, shared));
  EXPECT_EQ(window.format().profile(), QSurfaceFormat::CoreProfile);
}
