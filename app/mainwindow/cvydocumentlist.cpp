/*
 * A popup menu that shares the mouse with a floating drawing preview. An open QMenu grabs the
 * mouse, so events over the preview arrive here and are copied across to it. All handlers use the
 * one shared preview pointer and fall back to plain QMenu behavior while it is null.
 */
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>

#include "mainwindow/cvydocumentlist.h"
#include "mainwindow/cvydrawingpreview.h"

CVyDocumentList::CVyDocumentList(QWidget* parent) : QListWidget(parent) {}

CVyDocumentListMenu::CVyDocumentListMenu(QWidget* parent) : QMenu(parent) {}

bool CVyDocumentListMenu::IsCursorInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

namespace
{
bool cursorOverPreview(const CVyDrawingPreview* preview)
{
  return preview->isVisible() && preview->rect().contains(preview->mapFromGlobal(QCursor::pos()));
}

// The event as the preview would have received it under the cursor.
void forward(CVyDrawingPreview* preview, const QMouseEvent* event)
{
  // The event's own position belongs to the menu, so the place is taken from the cursor, as in
  // cursorOverPreview, and mapped into the preview.
  const QPoint global = QCursor::pos();
  QMouseEvent copy(event->type(), preview->mapFromGlobal(global), global, event->button(), event->buttons(),
                   event->modifiers());
  QCoreApplication::sendEvent(preview, &copy);
}
} // namespace

void CVyDocumentListMenu::mouseMoveEvent(QMouseEvent* event)
{
  CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
  if (!preview)
    return QMenu::mouseMoveEvent(event);
  if (cursorOverPreview(preview))
    forward(preview, event);
  else if (!IsCursorInside())
    preview->SetHideMode(true, false);
  QMenu::mouseMoveEvent(event);
}

void CVyDocumentListMenu::mousePressEvent(QMouseEvent* event)
{
  CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
  if (!preview)
    return QMenu::mousePressEvent(event);
  if (cursorOverPreview(preview))
    forward(preview, event);
  // Comes after the forwarding, because a hidden preview no longer counts as under the cursor. A
  // press anywhere hides it.
  preview->hide();
  QMenu::mousePressEvent(event);
}

void CVyDocumentListMenu::leaveEvent(QEvent* event)
{
  CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
  // Leaving the menu for the preview itself must not hide it.
  if (preview && !cursorOverPreview(preview))
    preview->SetHideMode(true, false);
  QMenu::leaveEvent(event);
}
