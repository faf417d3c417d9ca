#pragma once

#include <QDialog>

#include "services/cvypathshost.h"

class QLabel;
class QProgressBar;
class QSplashScreen;

// The one progress dialog for the copying of default files while the support paths are built at
// start-up. The display stays off unless switched on; the splash screen is repainted when the
// work ends.
class CVyAppDataManager : public QDialog
{
  Q_OBJECT

public:
  // The single instance, made on first use while an application object exists; null without one.
  static CVyAppDataManager* get();

  void setSteps(int steps) { m_nSteps = steps; }
  void setSplashScreen(QSplashScreen* splash) { m_pSplashScreen = splash; }
  void setShowProgressbar(bool show) { m_bShowProgress = show; }

  void startManager();
  void updateProgressbar();
  void finishManager();
  void repaintSplash();

  int steps() const { return m_nSteps; }
  int count() const { return m_nCount; }
  bool isShowingProgress() const { return m_bShowProgress; }
  QSplashScreen* splashScreen() const { return m_pSplashScreen; }
  QProgressBar* progressBar() const { return m_pProgressBar; }

private:
  CVyAppDataManager();

  QProgressBar* m_pProgressBar = nullptr;
  QLabel* m_pLabel = nullptr;
  QSplashScreen* m_pSplashScreen = nullptr;
  int m_nSteps = 1;
  int m_nCount = 1;
  bool m_bShowProgress = false;
};

// The path builder's progress as the manager shows it: the steps, the start, one update a step,
// the finish. Does nothing where there is no manager (no application object).
class CVyAppDataManagerProgress : public CVyAppDataProgress
{
public:
  void Start(int steps) override;
  void Step() override;
  void Finish() override;
};
