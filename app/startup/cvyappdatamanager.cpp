/*
 * Runs a progress dialog from start through single steps to finish, then repaints the splash
 * screen. The progress object's calls are passed to the one dialog instance, and dropped when
 * there is none. The show flag must be set before the start for the bar to appear, and finishing
 * clears it, so each run has to set it again.
 */
#include "cvyappdatamanager.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplashScreen>
#include <QVBoxLayout>

namespace
{
CVyAppDataManager* s_pInstance = nullptr;

// Clearing the pointer lets get() build a new dialog, and register this routine again, for a later
// application object.
void destroyInstance()
{
  delete s_pInstance;
  s_pInstance = nullptr;
}
} // namespace

CVyAppDataManager* CVyAppDataManager::get()
{
  // A widget cannot outlive the application object: the instance goes with it, and there is
  // none without one.
  if (!s_pInstance && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    s_pInstance = new CVyAppDataManager;
    qAddPostRoutine(destroyInstance);
  }
  return s_pInstance;
}

CVyAppDataManager::CVyAppDataManager() : QDialog(nullptr)
{
  // Closing the progress must never end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void CVyAppDataManager::startManager()
{
  if (!m_bShowProgress)
    return;
  // Built on the first visible run only; later runs reuse the widgets, which the dialog owns as
  // their parent.
  if (!m_pProgressBar) {
    m_pLabel = new QLabel(tr("Application data is being updated. This can take some time."), this);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pProgressBar);
  }
  // Changing window flags hides a widget, so this comes before show(); the resize precedes the
  // move, which centres by the final size.
  setWindowFlags(Qt::SplashScreen);
  resize(sizeHint());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move((available.width() - width()) / 2, (available.height() - height()) / 2);
  }
  show();
}

void CVyAppDataManager::updateProgressbar()
{
  if (!m_bShowProgress || !m_pProgressBar)
    return;
  // Whole-number division: 8 steps give 12 each, so the bar goes 12, 24 and up to 96. The lower
  // bound of 1 prevents a division by zero.
  const int perStep = 100 / std::max(1, m_nSteps);
  m_pProgressBar->setValue(std::min(100, perStep * m_nCount));
  ++m_nCount;
}

void CVyAppDataManager::finishManager()
{
  close();
  repaintSplash();
  m_pSplashScreen = nullptr;
  // Back to the initial values, so the next run's first update counts as step one.
  m_nSteps = 1;
  m_nCount = 1;
  m_bShowProgress = false;
}

void CVyAppDataManager::repaintSplash()
{
  if (m_pSplashScreen)
    m_pSplashScreen->repaint();
}

void CVyAppDataManagerProgress::Start(int steps)
{
  if (CVyAppDataManager* manager = CVyAppDataManager::get()) {
    manager->setSteps(steps);
    manager->startManager();
  }
}

void CVyAppDataManagerProgress::Step()
{
  if (CVyAppDataManager* manager = CVyAppDataManager::get())
    manager->updateProgressbar();
}

void CVyAppDataManagerProgress::Finish()
{
  // Reached also when the bar was never shown, so the splash screen is still repainted and
  // released.
  if (CVyAppDataManager* manager = CVyAppDataManager::get())
    manager->finishManager();
}
