// The "Convert Block" dialog of the running program on an X server: closed by its window's close
// request or by Escape it converts nothing; the copy mode chosen in one dialog is where the next
// starts, proposing the block's name with " - Copy", and " - Copy (2)" once that is taken. What was
// converted is read back by ezdxf from the drawing the program saves.
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

// Last: its macros would clash with the Qt headers.
#include <X11/Xlib.h>

namespace noru::test
{
namespace
{
// What a window manager's close button does: asks the window's client to close it.
bool requestClose(const QString& window)
{
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window.toULong());
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return sent != 0;
}

class BlockConvertScreenTest : public ScreenRunTest
{
protected:
  // Waits (at most 15 s) until a window of that name shows (shown) or has gone; its id, or empty.
  QString waitForWindow(const QString& name, bool shown)
  {
    QString window = xscreen::windowNamed(name);
    for (int waited = 0; waited < 15000 && window.isEmpty() == shown; waited += 250) {
      m_program.waitForFinished(250);
      window = xscreen::windowNamed(name);
    }
    return window;
  }
  // Types the command at the main window's command line and waits for the dialog.
  QString openDialog()
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    typeLine(QStringLiteral("CBCONVERT"));
    const QString dialog = waitForWindow(QStringLiteral("Convert Block"), true);
    if (!dialog.isEmpty())
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    else
      xscreen::grab(m_shots, QStringLiteral("blockconvert-nodialog"));
    return dialog;
  }
  // OK on the dialog, then OK on the message that tells the conversion was done.
  void convert()
  {
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitForWindow(QStringLiteral("Convert Block"), false).isEmpty()) << errors().toStdString();
    m_program.waitForFinished(1000);
    xscreen::grab(m_shots, QStringLiteral("blockconvert-converted"));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(500);
  }
};

TEST_F(BlockConvertScreenTest, ClosingConvertsNothingAndCopyModeProposesFreeCopyNames)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestDynBlockFactory.tx")}))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  typeLine(QStringLiteral("NORUTESTDYNBLOCKNAMED"));
  typeLine(QStringLiteral("Door"));

  // The close request of the first dialog (in replace mode) converts nothing.
  QString dialog = openDialog();
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  xscreen::grab(m_shots, QStringLiteral("blockconvert-dialog"));
  ASSERT_TRUE(requestClose(dialog));
  ASSERT_TRUE(waitForWindow(QStringLiteral("Convert Block"), false).isEmpty())
    << "the close request was refused";

  // Escape after switching to copy mode converts nothing either; the next dialog starts there.
  dialog = openDialog();
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("alt+c")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(waitForWindow(QStringLiteral("Convert Block"), false).isEmpty()) << "Escape did not close it";

  for (int copy = 0; copy < 2; ++copy) {
    ASSERT_FALSE(openDialog().isEmpty()) << errors().toStdString();
    convert();
  }

  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  for (const QString& line : {QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"),
                              file(QStringLiteral("out.dxf")), QStringLiteral("_QUIT")})
    typeLine(line);
  // (The program may be gone already: then there is nothing to wait for.)
  if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(20000))
    xscreen::grab(m_shots, QStringLiteral("blockconvert-quit"));
  EXPECT_EQ(m_program.state(), QProcess::NotRunning) << "see screenshots/blockconvert-quit.png";

  const QStringList blocks = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "for b in sorted(d.blocks, key=lambda b: b.name):\n"
                                      "    if b.name.startswith('*'):\n"
                                      "        continue\n"
                                      "    r = b.block_record\n"
                                      "    x = r.get_extension_dict() if r.has_extension_dict else None\n"
                                      "    graph = x is not None and 'ACAD_ENHANCEDBLOCK' in x\n"
                                      "    print(b.name, 'dynamic' if graph else 'plain')\n",
                                      {file(QStringLiteral("out.dxf"))});
  // The block itself stays dynamic: neither the close nor Escape converted it in place.
  EXPECT_EQ(blocks, (QStringList{QStringLiteral("Door dynamic"), QStringLiteral("Door - Copy plain"),
                                 QStringLiteral("Door - Copy (2) plain")}))
    << "see screenshots/blockconvert-*.png\n"
    << errors().toStdString();
}
} // namespace
} // namespace noru::test
