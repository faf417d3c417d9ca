#pragma once

#include <list>

#include <QObject>
#include <QPointer>

class NewCVyPaletteWidget;
class NewCVyWrapperWidget;
class QWidget;

// Watches the pointer and the keyboard focus of an auto-hide palette and shows or hides its
// content after the delays of the user's display preferences.
class NewCVyAutohideHandler : public QObject
{
  Q_OBJECT

public:
  NewCVyAutohideHandler(NewCVyWrapperWidget* wrapper, NewCVyPaletteWidget* palette);
  ~NewCVyAutohideHandler() override;

  void setEnabled(bool on);
  bool isEnabled() const { return m_enabled; }
  void startShowTimer();
  void startHideTimer();
  void showContentWidgetWithDelayEx() { startShowTimer(); }
  void hideContentWidgetWithDelayEx() { startHideTimer(); }
  void checkIfFocusIsChild();
  void performHideShowActions();
  bool focusInside() const { return m_focusInside; }
  int pendingRequests() const { return static_cast<int>(m_requests.size()); }

  // The delays of the current profile's display preferences (300 and 800 ms by default).
  static int showDelay();
  static int hideDelay();

public slots:
  void onShowTimeout();
  void onHideTimeout();
  void onFocusChanged(QWidget* pOld, QWidget* pNew);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Request
  {
    bool show;
    bool superseded;
  };
  void addRequest(bool show);
  void onTimeout(bool show);

  QPointer<NewCVyWrapperWidget> m_wrapper;
  NewCVyPaletteWidget* m_palette;
  bool m_enabled = false;
  bool m_focusInside = false;
  std::list<Request> m_requests;
};
