// The splash image's rotation, resolution variant and the dialog watch that hides it.
#include "startup/vysplashscreen.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <random>

#include "cvylogging.h"
#include "cvytestutils.h"

namespace
{
bool resourceExists(const QString& path) { return QResource(path).isValid(); }

// Ends its loop when the watched window is told it is exposed.
class ExposureWatch : public QObject
{
public:
  ExposureWatch(QWindow* window, QEventLoop& loop) : m_window(window), m_loop(loop)
  {
    window->installEventFilter(this);
  }
  ~ExposureWatch() override { m_window->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
      m_loop.quit();
    return false;
  }

private:
  QWindow* m_window;
  QEventLoop& m_loop;
};

const char* const kSeedKey = "SplashScreen/seed";
const char* const kCallsKey = "SplashScreen/calls";
} // namespace

namespace VySplash
{
int CountNumberedImages()
{
  int n = 0;
  while (n < 9 && resourceExists(QStringLiteral(":/images/splash%1.png").arg(n + 1)))
    ++n;
  return n;
}

int NextImage(Rotation& state, int n)
{
  // The rotation never stores a count of a full round or more: such a count was damaged (and
  // would make every start discard billions of values), so the round starts again.
  if (state.calls >= 13u * static_cast<unsigned int>(n + 1))
    state.calls = 0;
  // minstd_rand seeds a multiple of the modulus with 1, as the rotation asks.
  std::minstd_rand generator(state.seed);
  std::uniform_int_distribution<int> pick(0, n);
  for (unsigned int i = 0; i < state.calls; ++i)
    pick(generator);
  const int index = pick(generator);

  ++state.calls;
  if (state.calls >= 13u * static_cast<unsigned int>(n + 1)) {
    state.seed = static_cast<unsigned int>(generator());
    state.calls = 0;
  }
  return index;
}

QString ResolutionSuffix(int w)
{
  if (w <= 1999)
    return QString();
  if (w <= 3999)
    return QStringLiteral("-2x");
  if (w <= 5999)
    return QStringLiteral("-3x");
  return QStringLiteral("-4x");
}

QString ImagePath(int index, const QString& suffix)
{
  const QString variant = index >= 1 ? QStringLiteral(":/images/splash%1%2.png").arg(index).arg(suffix)
                                     : QStringLiteral(":/images/splash%1.png").arg(suffix);
  if (resourceExists(variant))
    return variant;
  return index >= 1 ? QStringLiteral(":/images/splash%1.png").arg(index)
                    : QStringLiteral(":/images/splash.png");
}

Rotation ReadRotation()
{
  QSettings settings;
  Rotation state;
  bool ok = false;
  const unsigned int seed = settings.value(QLatin1String(kSeedKey), 0u).toUInt(&ok);
  if (ok)
    state.seed = seed;
  const unsigned int calls = settings.value(QLatin1String(kCallsKey), 0u).toUInt(&ok);
  if (ok)
    state.calls = calls;
  return state;
}

void WriteRotation(const Rotation& state)
{
  QSettings settings;
  settings.setValue(QLatin1String(kSeedKey), state.seed);
  settings.setValue(QLatin1String(kCallsKey), state.calls);
}
} // namespace VySplash

void doSplash(QSplashScreen* splash, int w)
{
  const int n = VySplash::CountNumberedImages();
  VySplash::Rotation state = VySplash::ReadRotation();
  const int index = VySplash::NextImage(state, n);
  VySplash::WriteRotation(state);

  QString suffix;
  int logicalWidth = w;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    logicalWidth = screen->geometry().width();
    suffix = VySplash::ResolutionSuffix(w);
  }

  QPixmap image(VySplash::ImagePath(index, suffix));
  // A missing variant still takes the ratio of its suffix: the fallback image is then shown
  // at the size the variant would have had.
  if (!suffix.isEmpty() && logicalWidth > 0)
    image.setDevicePixelRatio(w / logicalWidth);
  if (splash) {
    splash->setPixmap(image);
    if (CVyTestUtils::IsGUIEnabled())
      splash->show();
  }
  QCoreApplication::processEvents();

  VyLogging::CVyLogging::instance()->WriteToLog(
    QStringLiteral("Show Splash screen O-Width %1 C-Width %2").arg(w).arg(logicalWidth));
}

void finishSplash(QSplashScreen* splash, QWidget* window)
{
  if (window) {
    if (!window->windowHandle())
      window->createWinId();
    QWindow* handle = window->windowHandle();
    constexpr int kTimeoutMs = 1000;
    QElapsedTimer clock;
    clock.start();
    while (handle && !handle->isExposed() && clock.elapsed() < kTimeoutMs) {
      // Events already there go first (the exposure among them); then the loop waits for more.
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (handle->isExposed())
        break;
      QEventLoop loop;
      const ExposureWatch watch(handle, loop);
      QTimer::singleShot(static_cast<int>(std::max<qint64>(1, kTimeoutMs - clock.elapsed())), &loop,
                         &QEventLoop::quit);
      // A loop the application's end has already stopped does not wait.
      if (loop.exec() < 0)
        break;
    }
  }
  if (splash)
    splash->close();
}

bool CVySplashScreenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
  if (m_pSplash && m_pSplash->isVisible() && event->type() == QEvent::Show &&
      qobject_cast<QDialog*>(watched)) {
    m_pSplash->hide();
    if (QCoreApplication* app = QCoreApplication::instance())
      app->removeEventFilter(this);
  }
  return false;
}
