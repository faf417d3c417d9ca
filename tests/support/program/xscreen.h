#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// What the screen tests do on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): find the program's
// windows, press keys and buttons with xdotool, and take pictures of the screen.
namespace noru::test::xscreen
{
// Why a screen test cannot run here (no X server for this process, no xdotool); empty when it can.
QString missing();
// Runs xdotool with the arguments to its end (at most 30 s); true when it ended with status 0. X
// queues the input for the program's event loop.
bool xdotool(const QStringList& arguments);
// The first visible window of a process, or of that name; empty when there is none (yet).
QString windowOfProcess(qint64 pid);
QString windowNamed(const QString& name);
// Every visible window of the process (a popup menu is one of its own).
QStringList windowsOfProcess(qint64 pid);
// The whole screen, also saved as folder/name.png for a look after a failure.
QImage grab(const QString& folder, const QString& name);
} // namespace noru::test::xscreen
