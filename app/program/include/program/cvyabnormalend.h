#pragma once

#include <QString>

class CVySessionImpl;

// A window session that ends other than by the user's quit keeps its work: on SIGTERM, SIGHUP or
// SIGINT (a logout, a shutdown, a closed terminal) and when the display goes away, the drawings
// with unsaved changes are written as emergency copies without a question (nobody is there to
// answer one), their locks released and the session ended with the reason in its log. The next
// start names the copies and offers them in the drawing recovery palette.
namespace VyAbnormalEnd
{
// The session that such an end closes; set once by main.
void SetSession(CVySessionImpl* session);
// Signals of a window session: the handler only notes the signal, the saving runs on the main
// thread once its event loop has it; a second signal ends the process at once.
void InstallSignalSaves();
// The display's loss (an X I/O error, the platform connection closing) is met as a crash: the
// emergency save without its question, then an end that runs no static destructors.
void WatchDisplay();
// The save and the end; status is the process's exit status.
[[noreturn]] void SaveAndEnd(const QString& reason, int status, bool displayGone);
} // namespace VyAbnormalEnd
