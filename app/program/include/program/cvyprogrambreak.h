#pragma once

// Ways to stop LISP that holds the main thread: Escape in the window (on X a key grab of its own
// while the evaluation runs, since the window's own events wait for it), and in a batch run
// SIGINT, SIGTERM and SIGHUP, which end the run with status 1.
namespace VyProgramBreak
{
// The window's Escape, for the rest of the run.
void InstallEscapePoll();
// The ending signals; onSignal runs on the main thread once the event loop has it.
void InstallSignalHandlers(void (*onSignal)(int signal));
} // namespace VyProgramBreak
