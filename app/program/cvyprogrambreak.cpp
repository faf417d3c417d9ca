#include "program/cvyprogrambreak.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if NORU_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "vybreakrequest.h"

namespace
{
#if NORU_HAVE_XCB
// A connection of its own: the window's connection delivers nothing until the main thread is back.
struct EscapeGrab
{
  xcb_connection_t* connection = nullptr;
  bool failed = false;
  xcb_keycode_t escape = 0;
  xcb_window_t window = 0;
};
EscapeGrab g_grab;

constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;

bool connect()
{
  if (g_grab.connection)
    return true;
  if (g_grab.failed)
    return false;
  g_grab.failed = true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (!connection || xcb_connection_has_error(connection)) {
    if (connection)
      xcb_disconnect(connection);
    return false;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
    connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
    nullptr);
  if (mapping) {
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count && !g_grab.escape; ++code)
      for (int i = 0; i < perCode; ++i)
        if (symbols[code * perCode + i] == kEscapeKeysym) {
          g_grab.escape = static_cast<xcb_keycode_t>(setup->min_keycode + code);
          break;
        }
    std::free(mapping);
  }
  if (!g_grab.escape) {
    xcb_disconnect(connection);
    return false;
  }
  g_grab.connection = connection;
  g_grab.failed = false;
  return true;
}

void release()
{
  if (!g_grab.connection || !g_grab.window)
    return;
  xcb_ungrab_key(g_grab.connection, g_grab.escape, g_grab.window, XCB_MOD_MASK_ANY);
  xcb_flush(g_grab.connection);
  g_grab.window = 0;
  // An Escape that came after the evaluation ended must not stop the next one.
  while (xcb_generic_event_t* event = xcb_poll_for_event(g_grab.connection))
    std::free(event);
}

// The program's active window, where the user types. After a box has closed with no window
// manager to hand the focus on, no window is active: then the main window, which holds the
// command line, takes the focus back and the watch.
xcb_window_t activeWindow(bool& mainWindow)
{
  QWidget* widget = QApplication::activeWindow();
  mainWindow = false;
  if (!widget)
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && qobject_cast<QMainWindow*>(top)) {
        widget = top;
        mainWindow = true;
        break;
      }
  if (!widget)
    return 0;
  QWindow* window = widget->windowHandle();
  return window ? static_cast<xcb_window_t>(window->winId()) : 0;
}

// Asked every few thousand steps of a running evaluation.
bool escapePressed()
{
  if (!g_grab.window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !connect())
      return false;
    bool mainWindow = false;
    const xcb_window_t window = activeWindow(mainWindow);
    if (!window)
      return false;
    // A key goes to the window with the focus; the event loop that would move it is busy.
    if (mainWindow)
      xcb_set_input_focus(g_grab.connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_grab_key(g_grab.connection, 1, window, XCB_MOD_MASK_ANY, g_grab.escape, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    xcb_flush(g_grab.connection);
    g_grab.window = window;
    // The grab ends once the event loop runs again: the evaluation is over.
    QTimer::singleShot(0, [] { release(); });
  }
  bool pressed = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(g_grab.connection)) {
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
        reinterpret_cast<xcb_key_press_event_t*>(event)->detail == g_grab.escape)
      pressed = true;
    std::free(event);
  }
  return pressed;
}
#endif

int g_signalPipe[2] = {-1, -1};
void (*g_onSignal)(int) = nullptr;

void onSignal(int signal)
{
  // A second signal while the first is still being served ends the process at once.
  if (VyBreakRequest::EndingSignal() != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  VyBreakRequest::RequestForGood(signal);
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (g_signalPipe[1] >= 0)
    (void)!::write(g_signalPipe[1], &byte, 1);
}
} // namespace

namespace VyProgramBreak
{
void InstallEscapePoll()
{
#if NORU_HAVE_XCB
  VyBreakRequest::SetPoll(&escapePressed);
#endif
}

void InstallSignalHandlers(void (*handler)(int signal))
{
  if (g_signalPipe[0] >= 0 || ::pipe(g_signalPipe) != 0)
    return;
  for (int fd : g_signalPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_onSignal = handler;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1)
      signal = byte;
    if (signal && g_onSignal)
      g_onSignal(signal);
  });
  struct sigaction action
  {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}
} // namespace VyProgramBreak
