/*
 * Strips the spacing from a collapsible group box and reduces its header to a flat band. The
 * constructor looks up the header among the box's children, may colour it, then installs the
 * filter through which eventFilter swallows its paint events. DEBUGMODE2 decides only the grey
 * fill, not the filter.
 */
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"

#include <QEvent>
#include <QLayout>
#include <QPalette>

#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"

CVySheetGroupProjectGroupBox::CVySheetGroupProjectGroupBox(QWidget* parent) : CVyCollapsibleGroupBox(parent)
{
  if (layout())
    layout()->setSpacing(0);
  for (QObject* child : children()) {
    if (auto* header = qobject_cast<CVyCollapsibleGroupHeaderWidget*>(child)) {
      m_headerWidget = header;
      break;
    }
  }
  if (!m_headerWidget)
    return;
  if (!(SheetGroupDlg::debugMode2() & SheetGroupDlg::kDebugMode2OwnLook)) {
    QPalette palette = m_headerWidget->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(217, 217, 217));
    m_headerWidget->setPalette(palette);
    // The band is the header's background, as its own drawing is left out.
    m_headerWidget->setAutoFillBackground(true);
  }
  m_headerWidget->installEventFilter(this);
}

CVySheetGroupProjectGroupBox::~CVySheetGroupProjectGroupBox() = default;

bool CVySheetGroupProjectGroupBox::eventFilter(QObject* object, QEvent* event)
{
  // Qt fills the auto-filled background before it sends the paint event, so the band stays
  // although the header draws nothing.
  if (object == m_headerWidget && event->type() == QEvent::Paint)
    return true;
  return CVyCollapsibleGroupBox::eventFilter(object, event);
}
