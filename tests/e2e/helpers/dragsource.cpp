// A drag source of another process, as a file manager is, speaking the X drag-and-drop protocol
// itself so that a test sees what a toolkit's drag hides: whether the target ends the drop.
// Usage: noru_drag_source FILE X Y [SECONDS]
// It shows a window "Drag Source" of 120 by 80 at X, Y; the first button pressed there starts a
// drag of the file as a list of one URL, the pointer's motions take it to the window under the
// pointer that takes drops, the release drops it there. It prints "started", "accepted" (the
// target's first yes), "dropped" and then "finished copy" once the target has ended the drop
// (status 0), or "no finish" when SECONDS (default 10) pass without that (status 1); a release
// where nothing takes the file prints "ignored" (status 3).
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace
{
// Runs one X event loop that takes a single drag from button press to exit status. The helpers use
// the shared connection and root, so main must set both before it interns an atom or looks for a
// target. During the drag, each motion finds the window below the pointer and tells it enter,
// position or leave; the target's status messages set the pace of further positions and decide
// whether a release becomes a drop. The loop keeps running after the drop, because the target may
// still ask for the file list before it reports the end.
xcb_connection_t* connection = nullptr;
xcb_window_t root = 0;
xcb_window_t window = 0;

// Asks the server and waits for the reply, creating the atom if no client has used the name yet. A
// failed request gives XCB_ATOM_NONE. The reply belongs to the caller, hence the free.
xcb_atom_t atom(const char* name)
{
  xcb_intern_atom_reply_t* reply =
    xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return value;
}

void say(const char* text)
{
  std::printf("%s\n", text);
  // Output to a pipe is buffered in blocks; without the flush a waiting reader would not see a
  // step when it happens.
  std::fflush(stdout);
}

// Filled by position in main: all fields have the same type, so a changed order would still
// compile and swap the messages' meanings.
struct Atoms
{
  xcb_atom_t aware, enter, position, status, leave, drop, finished, selection, copy, uriList, targets;
};

// The version of the protocol the window takes drops in, 0 for none.
uint32_t awareVersion(xcb_window_t w, const Atoms& a)
{
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
    connection, xcb_get_property(connection, 0, w, a.aware, XCB_ATOM_ATOM, 0, 1), nullptr);
  uint32_t version = 0;
  // A window without the property answers with another type and no data, so both are checked
  // before the value is read.
  if (reply && reply->type == XCB_ATOM_ATOM && xcb_get_property_value_length(reply) >= 4)
    version = *static_cast<uint32_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return version;
}

// The outermost window under the root's point that takes drops, with its version.
xcb_window_t targetAt(int16_t x, int16_t y, const Atoms& a, uint32_t& version)
{
  xcb_window_t w = root;
  // Each round goes one window deeper, to the child of w that holds the point. The point stays in
  // root coordinates throughout, as root is the source of every translation. A window manager's
  // frame without the property is passed through to the client window inside it. The walk ends
  // after 16 levels at the latest.
  for (int depth = 0; depth < 16; ++depth) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, root, w, x, y), nullptr);
    const xcb_window_t child = reply ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    if (child == XCB_WINDOW_NONE)
      return XCB_WINDOW_NONE;
    version = awareVersion(child, a);
    if (version > 0)
      return child;
    w = child;
  }
  return XCB_WINDOW_NONE;
}

void send(xcb_window_t to, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
{
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = to;
  message.type = type;
  const uint32_t data[5] = {d0, d1, d2, d3, d4};
  std::memcpy(message.data.data32, data, sizeof data);
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}
} // namespace

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: noru_drag_source FILE X Y [SECONDS]\n");
    return 2;
  }
  // Each line of a text/uri-list ends in CR LF, and the encoded form escapes what a URL can't
  // hold: a space becomes %20.
  const QByteArray uri = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])).toEncoded() + "\r\n";
  const int seconds = argc > 4 ? std::atoi(argv[4]) : 10;
  int screenNumber = 0;
  connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "no X server\n");
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  root = screens.data->root;
  const Atoms a = {atom("XdndAware"),      atom("XdndEnter"),     atom("XdndPosition"), atom("XdndStatus"),
                   atom("XdndLeave"),      atom("XdndDrop"),      atom("XdndFinished"), atom("XdndSelection"),
                   atom("XdndActionCopy"), atom("text/uri-list"), atom("TARGETS")};

  window = xcb_generate_id(connection);
  // The values must stand in the order of their mask bits: background pixel first, then event
  // mask.
  const uint32_t values[] = {screens.data->white_pixel,
                             XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, int16_t(std::atoi(argv[2])),
                    int16_t(std::atoi(argv[3])), 120, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screens.data->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "Drag Source";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  xcb_map_window(connection, window);
  xcb_flush(connection);

  // waiting: a position is sent and its status has not come. moved: the pointer has moved since
  // the last position. dropWaits: the button is up and the drop hangs on the next status.
  bool dragging = false, dropped = false, accepted = false, waiting = false, dropWaits = false;
  bool saidAccepted = false;
  xcb_window_t target = XCB_WINDOW_NONE;
  int16_t lastX = 0, lastY = 0;
  bool moved = false;
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  // No time limit applies until the button is released over a target.
  auto deadline = std::chrono::steady_clock::time_point::max();

  const auto position = [&] {
    // The root point is packed with x in the high half and y in the low: 300, 200 gives
    // 0x012C00C8. The casts to uint16_t keep a negative y from spilling its sign into x.
    send(target, a.position, window, 0, (uint32_t(uint16_t(lastX)) << 16) | uint16_t(lastY), time, a.copy);
    waiting = true;
    moved = false;
  };
  const auto doDrop = [&] {
    send(target, a.drop, window, 0, time, 0, 0);
    dropped = true;
    say("dropped");
    // The time starts anew here, so an earlier wait for the status does not shorten the wait for
    // the end.
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  };

  for (;;) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (!event) {
      if (xcb_connection_has_error(connection))
        return 2;
      if (std::chrono::steady_clock::now() > deadline) {
        say("no finish");
        return 1;
      }
      pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
      // Wakes at least every 50 ms, so that the deadline is checked even when no event comes.
      poll(&fd, 1, 50);
      continue;
    }
    // The top bit marks events sent by another client, as the target's answers are: 161 becomes
    // 33, a client message.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS && !dragging && !dropped) {
      auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
      if (press->detail == 1) {
        time = press->time;
        // The grab keeps motions and the release coming to this window once the pointer has left
        // it.
        xcb_grab_pointer(connection, 0, window, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, time);
        xcb_set_selection_owner(connection, window, a.selection, time);
        xcb_flush(connection);
        dragging = true;
        say("started");
      }
    } else if (type == XCB_MOTION_NOTIFY && dragging) {
      auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
      time = motion->time;
      lastX = motion->root_x;
      lastY = motion->root_y;
      uint32_t version = 0;
      const xcb_window_t under = targetAt(lastX, lastY, a, version);
      if (under != target) {
        if (target != XCB_WINDOW_NONE)
          send(target, a.leave, window, 0, 0, 0, 0);
        target = under;
        // An answer still due from the old target no longer counts; the new one must accept for
        // itself.
        accepted = waiting = false;
        if (target != XCB_WINDOW_NONE)
          send(target, a.enter, window, (version < 5 ? version : 5u) << 24, a.uriList, 0, 0);
      }
      moved = true;
      // While an answer is due, motions only update the last point; the status then triggers one
      // position with the newest.
      if (target != XCB_WINDOW_NONE && !waiting)
        position();
    } else if (type == XCB_BUTTON_RELEASE && dragging) {
      auto* release = reinterpret_cast<xcb_button_release_event_t*>(event);
      time = release->time;
      dragging = false;
      xcb_ungrab_pointer(connection, time);
      xcb_flush(connection);
      if (target != XCB_WINDOW_NONE && (waiting || moved)) {
        // The target's answer to the last place is awaited before the drop.
        dropWaits = true;
        // Also limits the wait for the status: a target that never answers ends in "no finish".
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        if (!waiting)
          position();
      } else if (target != XCB_WINDOW_NONE && accepted) {
        doDrop();
      } else {
        if (target != XCB_WINDOW_NONE)
          send(target, a.leave, window, 0, 0, 0, 0);
        say("ignored");
        return 3;
      }
    } else if (type == XCB_CLIENT_MESSAGE) {
      auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      // The first word names the answering window, so a late status from a target already left is
      // dropped.
      if (message->type == a.status && message->data.data32[0] == target) {
        waiting = false;
        accepted = (message->data.data32[1] & 1) != 0;
        if (accepted && !saidAccepted) {
          saidAccepted = true;
          say("accepted");
        }
        if (dropWaits) {
          dropWaits = false;
          if (accepted) {
            doDrop();
          } else {
            send(target, a.leave, window, 0, 0, 0, 0);
            say("ignored");
            return 3;
          }
        } else if (dragging && moved) {
          position();
        }
      } else if (message->type == a.finished && dropped) {
        // Success needs both the accepted bit and the copy action; anything else prints "finished
        // refused" and exits with 4.
        const bool copy = (message->data.data32[1] & 1) != 0 && message->data.data32[2] == a.copy;
        say(copy ? "finished copy" : "finished refused");
        return copy ? 0 : 4;
      }
    } else if (type == XCB_SELECTION_REQUEST) {
      auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
      // Old requestors may name no property; by convention the target atom then serves as its
      // name.
      const xcb_atom_t property = request->property != XCB_ATOM_NONE ? request->property : request->target;
      xcb_selection_notify_event_t notify = {};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.time = request->time;
      notify.requestor = request->requestor;
      notify.selection = request->selection;
      notify.target = request->target;
      // None tells the requestor it was refused; it is replaced only where data has been stored,
      // which must happen before the notify goes out.
      notify.property = XCB_ATOM_NONE;
      if (request->selection == a.selection && request->target == a.uriList) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property, a.uriList, 8,
                            uint32_t(uri.size()), uri.constData());
        notify.property = property;
      } else if (request->selection == a.selection && request->target == a.targets) {
        const xcb_atom_t offered[] = {a.targets, a.uriList};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM,
                            32, 2, offered);
        notify.property = property;
      }
      xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&notify));
      xcb_flush(connection);
    }
    std::free(event);
  }
}
