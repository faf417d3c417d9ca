#include "mainwindow/cvyoutputwindow.h"

#include <QApplication>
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

int CVyOutputWindow::GetLinesCount() const
{
  const int spacing = fontMetrics().lineSpacing();
  return spacing > 0 ? height() / spacing : 0;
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
  if ((mods & Qt::ControlModifier) && event->key() != Qt::Key_V) {
    event->accept();
    return;
  }
  // Typing in the output goes to the command line.
  if (m_commandLine) {
    if (CVyTestUtils::IsGUIEnabled())
      m_commandLine->setFocus(Qt::OtherFocusReason);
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
