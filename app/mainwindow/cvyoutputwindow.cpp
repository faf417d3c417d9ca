/*
 * Shows text output and hands keyboard input over to the command line. Key presses arrive in
 * keyPressEvent, which either swallows them or sends a copy to m_commandLine and moves the focus
 * there. Before that, event() claims a few Ctrl combinations at the shortcut stage. Without a
 * command line, the keys are accepted and dropped.
 */
#include "mainwindow/cvyoutputwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>

#include "cvytestutils.h"
#include "mainwindow/cvycommandline.h"

CVyOutputWindow::CVyOutputWindow(QWidget* parent) : QTextEdit(parent)
{
  setTabStopDistance(20);
  document()->setUndoRedoEnabled(false);
  setFocusPolicy(Qt::ClickFocus);
  setAcceptDrops(false);
  setUndoRedoEnabled(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setAcceptRichText(false);
  setTextInteractionFlags(Qt::TextEditorInteraction);
}

void CVyOutputWindow::SetLineWidth(int) { setLineWrapMode(QTextEdit::WidgetWidth); }

// Counts the whole text lines that fit the widget's height, not the lines in the document: 200 px
// at a spacing of 16 gives 12.
int CVyOutputWindow::GetLinesCount() const
{
  const int spacing = fontMetrics().lineSpacing();
  return spacing > 0 ? height() / spacing : 0;
}

bool CVyOutputWindow::event(QEvent* event)
{
  if (event->type() == QEvent::FocusIn) {
    CVyCommandLine::TakeKeyboardFromTracker(event);
  } else if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::ControlModifier) {
      if (key->key() == Qt::Key_Insert || key->key() == Qt::Key_C) {
        QTextEdit::event(event);
        // Accepting a ShortcutOverride makes Qt deliver the combination as a key press instead of
        // firing a matching shortcut.
        event->accept();
        return true;
      }
      if (key->key() == Qt::Key_V) {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        event->setAccepted(mime && mime->hasText() && !mime->text().isEmpty() && !mime->hasUrls());
        return true;
      }
    }
  }
  return QTextEdit::event(event);
}

void CVyOutputWindow::keyPressEvent(QKeyEvent* event)
{
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods == Qt::ControlModifier) {
    if (m_commandLine && CVyTestUtils::IsGUIEnabled())
      m_commandLine->setFocus(Qt::OtherFocusReason);
    event->accept();
    return;
  }
  switch (event->key()) {
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_Left:
  case Qt::Key_Up:
  case Qt::Key_Right:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    // The output does not scroll by keyboard.
    event->accept();
    return;
  default:
    break;
  }
  // Plain Ctrl was handled above, so this catches mixes such as Ctrl+Shift; with V they are still
  // forwarded.
  if ((mods & Qt::ControlModifier) && event->key() != Qt::Key_V) {
    event->accept();
    return;
  }
  // Typing in the output goes to the command line.
  if (m_commandLine) {
    if (CVyTestUtils::IsGUIEnabled())
      m_commandLine->setFocus(Qt::OtherFocusReason);
    // sendEvent delivers at once and takes no ownership, so a copy on the stack is enough.
    QKeyEvent copy(event->type(), event->key(), mods, event->text(), event->isAutoRepeat(), event->count());
    QApplication::sendEvent(m_commandLine, &copy);
  }
  event->accept();
}

void CVyOutputWindow::resizeEvent(QResizeEvent* event)
{
  QTextEdit::resizeEvent(event);
  if (verticalScrollBar()->isVisible())
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
