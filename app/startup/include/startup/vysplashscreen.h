#pragma once

#include <QObject>
#include <QString>

class QSplashScreen;
class QWidget;

// The splash image of the start-up: one of the numbered variants in a stored rotation, in the
// resolution variant that fits the primary screen. The program entry owns the splash screen and
// the filter.

// Chooses, loads and (with a GUI) shows the image; w is the primary screen's width in device
// pixels, 0 without a primary screen.
void doSplash(QSplashScreen* splash, int w);

// Closes the splash once the main window is exposed or a second has passed, as the splash's own
// finish does; the wait ends with the exposure itself instead of looking every 10 ms, which held
// the start's first drawing back by up to that much.
void finishSplash(QSplashScreen* splash, QWidget* window);

namespace VySplash
{
// The largest n up to 9 such that ":/images/splash1.png" … ":/images/splashn.png" all exist.
int CountNumberedImages();

// One step of the rotation for n numbered images: the index of this start (0 the base image)
// and the state to store. Every 13 × (n + 1) starts the generator's next value becomes the seed.
struct Rotation
{
  unsigned int seed = 0;
  unsigned int calls = 0;
};
int NextImage(Rotation& state, int n);

// "", "-2x", "-3x" or "-4x" for a width in device pixels.
QString ResolutionSuffix(int w);

// The resource of the index in the suffix's variant, or the plain one when that is missing.
QString ImagePath(int index, const QString& suffix);

// The rotation state kept in the program's settings ("SplashScreen/seed", "SplashScreen/calls").
Rotation ReadRotation();
void WriteRotation(const Rotation& state);
} // namespace VySplash

// Hides the splash screen when the first dialog is shown while it is visible, so that start-up
// dialogs are not covered, and then removes itself from the application object.
class CVySplashScreenEventFilter : public QObject
{
  Q_OBJECT

public:
  explicit CVySplashScreenEventFilter(QSplashScreen* splash) : QObject(nullptr), m_pSplash(splash) {}
  // Always false: the event goes on.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSplashScreen* m_pSplash;
};
