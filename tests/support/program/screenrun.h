#pragma once

#include <functional>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include "support/program/programrun.h"

namespace noru::test
{
// The box of the pixels wanted, within the rectangle when one is given; empty when there are none.
QRect boxOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, const QRect& within = QRect());
// The drawing view's rectangle: the widest run of its pixels (its background and what it draws)
// on most rows of the screen, at least a third of its width, and the rows that have it; empty
// when fewer than 50 rows do.
QRect drawingArea(const QImage& shot, const std::function<bool(QRgb)>& ofView);

// The program run on an X server (xvfb-run with QT_QPA_PLATFORM=xcb) the way a user sees it, with
// software OpenGL and the render trace; what was seen is kept in bin/../screenshots. The program
// is killed when the test ends.
class ScreenRunTest : public ProgramRunTest
{
protected:
  static constexpr int kBoundMs = 60000;

  // False, with the test marked skipped, where there is no X server, xdotool or ezdxf.
  bool screenReady();
  // The drawing the ezdxf script writes to the name in the run's folder.
  void makeDrawing(const char* script, const QString& name);
  void TearDown() override;

  static void xdotool(const QStringList& arguments);
  // Types the text (nothing for an empty one), then Return, and gives the program time to take it.
  void typeLine(const QString& text);
  // Starts the program (the built one, or the given copy) and waits for its main window, focused,
  // with the pointer in the corner; false when it did not show.
  bool startOnScreen(const QStringList& arguments, const QString& program = QString());
  // Screenshots until good holds (at most 15 s); the last one, saved under the name.
  QImage waitForShot(const QString& name, const std::function<bool(const QImage&)>& good);
  // What the program has written to standard error so far.
  QString errors();

  QProcess m_program;
  QString m_main;
  QString m_shots;
  QString m_err;
};
} // namespace noru::test
