#pragma once

#include <functional>

#include <QImage>
#include <QPoint>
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

// The devices a drawing is shown on: the OpenGL device in either profile, and the painter device
// (an empty profile).
struct ScreenDevice
{
  const char* name;
  const char* profile;
};
inline constexpr ScreenDevice kScreenDevices[] = {{"core", "core"}, {"comp", "comp"}, {"painter", ""}};

// The lines of a preview drawn in the ink within the rectangle: rows with a run of at least 20
// pixels (horizontal lines) and columns with at least 6 (vertical ones), each run of neighbours
// counted once, and the box of their pixels. The pointer's own cross-hair lines and pick box
// (the rows within 2 pixels of the pointer, the columns within 12) are left out.
struct PreviewLines
{
  int horizontal = 0;
  int vertical = 0;
  QRect box;
};
PreviewLines previewLines(const QImage& shot, const QPoint& pointer, const QRect& within,
                          const std::function<bool(QRgb)>& ink);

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
  // The script run in batch on the drawing of the run's folder with the add-in loaded, before the
  // program goes on screen: it must end within the bound with status 0.
  void runBatch(const QString& addIn, const QByteArray& script, const QString& drawing);

  static void xdotool(const QStringList& arguments);
  // Types the text (nothing for an empty one), then Return, and gives the program time to take it.
  void typeLine(const QString& text);
  // Starts the program (the built one, or the given copy) and waits for its main window, focused,
  // with the pointer in the corner; false when it did not show.
  bool startOnScreen(const QStringList& arguments, const QString& program = QString());
  // Started with the arguments on the device with the drawing open; the painter device is chosen
  // (DISPLAYOPTIONS) before the drawing is opened.
  bool startOnDevice(const ScreenDevice& device, const QStringList& arguments, const QString& drawing);
  // The pointer moved there in two steps: the program hears a motion even where it already was.
  void movePointer(const QPoint& to);
  // The drawing saved as DXF 2018 under the name in the run's folder, waited for (at most 15 s).
  void saveAs(const QString& name);
  // _QUIT answered "No" to saving: the program ends (within 20 s) with status 0; the screen is
  // kept under the name where it does not.
  void quitWithoutSaving(const QString& shot);
  // Screenshots until good holds (at most 15 s); the last one, saved under the name.
  QImage waitForShot(const QString& name, const std::function<bool(const QImage&)>& good);
  // Screenshots until the block editor's layout has settled, its drawing view reaching lower than
  // in the shot before the session (the editor hides the layout tabs, and a view not framed by
  // hand fits the drawing to the new size), and good holds (at most 15 s).
  QImage waitForBlockEditorShot(const QString& name, const QImage& before,
                                const std::function<bool(const QImage&)>& good);
  // What the program has written to standard error so far.
  QString errors();
  // A click into the command line's input (the lowest white row of the window's left quarter,
  // above the status bar) gives it the keys back from a palette or a dialog that kept them;
  // false when it is not seen.
  bool focusCommandLine();
  // The window's rectangle on the screen (xdotool's geometry); empty when it is not known.
  static QRect windowGeometry(const QString& window);

  QProcess m_program;
  QString m_main;
  QString m_shots;
  QString m_err;
};
} // namespace noru::test
