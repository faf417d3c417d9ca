/*
 * Keeps a mask of the kinds of input Qt has delivered to the application's objects since the last
 * reset. The event filter sorts an event by type, adds its bit to the mask and lets it pass.
 * CheckEvents reads the mask without clearing it, so a kind stays reported until ResetEvents. A
 * mutex guards the mask, since callers may query it from a thread other than the dispatching one.
 */
#include "cvyuiimpleventhandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <mutex>

namespace
{
// Separate bits, so one mask holds several kinds: a move and a key press give 1 | 8 = 9.
enum : unsigned
{
  kMoved = 1,
  kWheel = 2,
  kButton = 4,
  kKey = 8
};

bool isModifierKey(int key)
{
  switch (key) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Meta:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R:
  case Qt::Key_Hyper_L:
  case Qt::Key_Hyper_R:
    return true;
  default:
    return false;
  }
}

unsigned kindOf(const QEvent* event)
{
  switch (event->type()) {
  case QEvent::MouseMove:
  case QEvent::NonClientAreaMouseMove:
    return kMoved;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonRelease:
    return kButton;
  case QEvent::Wheel:
    return kWheel;
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    // Ctrl+C still counts, through the C.
    return isModifierKey(static_cast<const QKeyEvent*>(event)->key()) ? 0u : unsigned(kKey);
  default:
    return 0;
  }
}

class CVyUIImplEventHandlerQt : public QObject, public CVyUIImplEventHandler
{
public:
  CVyUIImplEventHandlerQt()
  {
    // Without an application object no filter is installed and the mask stays 0.
    if (QCoreApplication* app = QCoreApplication::instance())
      app->installEventFilter(this);
  }
  ~CVyUIImplEventHandlerQt() override
  {
    if (QCoreApplication* app = QCoreApplication::instance())
      app->removeEventFilter(this);
  }

  bool CheckEvents(bool move, bool wheel, bool button, bool key) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With m_seen 9, asking for wheel and button gives false; adding key gives true.
    return (button && (m_seen & kButton)) || (key && (m_seen & kKey)) || (wheel && (m_seen & kWheel)) ||
           (move && (m_seen & kMoved));
  }

  void ResetEvents() override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seen = 0;
  }

  void eventMonitorRunLoop() override {}

protected:
  // Only looks: every event goes on to its receiver unchanged.
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (const unsigned kind = kindOf(event)) {
      std::lock_guard<std::mutex> lock(m_mutex);
      // OR makes repeats harmless when Qt passes one input on to parent widgets.
      m_seen |= kind;
    }
    return false;
  }

private:
  std::mutex m_mutex;
  unsigned m_seen = 0;
};
} // namespace

CVyUIImplEventHandler::~CVyUIImplEventHandler() = default;

CVyUIImplEventHandler* CreateEventHandler() { return new CVyUIImplEventHandlerQt; }
