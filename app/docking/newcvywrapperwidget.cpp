/*
 * Hosts a palette's content beside a thin separator strip that serves as its resize handle.
 * addContentWidget lays out the two in the order the docked side calls for, sizes the strip and
 * arms the resize handler; removeContentWidget undoes that. m_separatorFirst and m_separatorWidth,
 * set on adding, later tell paintEvent where the content's frame runs. Both paint methods draw
 * their extras only under a QMainWindow.
 */
#include "docking/newcvywrapperwidget.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "cvyutils.h"
#include "docking/newcvypalettedragsupport.h"
#include "docking/newcvypalettewidget.h"

namespace
{
QColor BorderColour()
{
  // Themes below 2 share a fixed grey; from 2 on the colour comes from CVyUtils.
  return VyDocking::Theme() < 2 ? QColor(137, 140, 149) : CVyUtils::GetQuintarColor(8);
}
} // namespace

NewCVySeparatorWidget::NewCVySeparatorWidget(QWidget* parent) : QWidget(parent)
{
  setAutoFillBackground(true);
  setCursor(Qt::SplitHCursor);
}

void NewCVySeparatorWidget::paintEvent(QPaintEvent*)
{
  QWidget* wrapper = parentWidget();
  // The strip's parent is the wrapper, whose own parent must be a main window; elsewhere the strip
  // keeps just its background.
  if (!wrapper || !qobject_cast<QMainWindow*>(wrapper->parentWidget()))
    return;
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(wrapper);
  option.rect = rect();
  option.palette = wrapper->palette();
  option.state = wrapper->isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
  option.state |= QStyle::State_Horizontal;
  wrapper->style()->drawPrimitive(QStyle::PE_IndicatorDockWidgetResizeHandle, &option, &painter, wrapper);
}

NewCVyWrapperWidget::NewCVyWrapperWidget(NewCVyPaletteWidget* palette, QWidget* parent)
  : QWidget(parent), m_palette(palette), m_separator(new NewCVySeparatorWidget(this)),
    m_layout(new QHBoxLayout(this))
{
  m_resizeHandler = new NewCVyDockWidgetResizeHandler(this, palette);
  setObjectName(QStringLiteral("NewCVyWrapperWidget"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_separator->setMouseTracking(true);
  m_separator->hide();
  setAutoFillBackground(true);
  hide();
}

void NewCVyWrapperWidget::addContentWidget(bool separatorFirst, QWidget* content)
{
  if (!content)
    return;
  m_separatorFirst = separatorFirst;
  content->setParent(this);
  m_layout->setSpacing(separatorFirst ? 1 : 0);
  QWidget* mainWindow = parentWidget();
  QStyle* style = mainWindow ? mainWindow->style() : this->style();
  // With the main window's style the strip is as wide as that window's own dock separators.
  m_separatorWidth = style->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, mainWindow);
  m_separator->setFixedWidth(m_separatorWidth);
  m_separator->show();
  // The separator before the content: the wrapper lies left of a palette docked right.
  m_resizeHandler->setIsDockedRight(separatorFirst);
  m_resizeHandler->setEnabled(true);
  if (separatorFirst) {
    m_layout->addWidget(m_separator);
    m_layout->addWidget(content);
  } else {
    m_layout->addWidget(content);
    m_layout->addWidget(m_separator);
  }
  QPalette colours = palette();
  if (mainWindow)
    colours.setColor(QPalette::Window, mainWindow->palette().color(QPalette::Window));
  setPalette(colours);
}

// The content comes out without a parent, so from here on the caller owns it. A null content still
// disables resizing and hides the strip.
void NewCVyWrapperWidget::removeContentWidget(QWidget* content)
{
  m_resizeHandler->setEnabled(false);
  m_layout->removeWidget(m_separator);
  m_separator->hide();
  if (content) {
    m_layout->removeWidget(content);
    content->setParent(nullptr);
  }
}

void NewCVyWrapperWidget::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  if (!qobject_cast<QMainWindow*>(parentWidget()))
    return;
  QPainter painter(this);
  painter.setPen(BorderColour());
  const int bottom = height() - 1;
  // With a separator of 4 in a wrapper 200 wide, the frame runs from 4 to 199 in the first branch
  // and from 0 to 195 in the second; the edge away from the separator stays open.
  if (m_separatorFirst) {
    const int x = m_separatorWidth;
    painter.drawLine(x, 0, width() - 1, 0);
    painter.drawLine(x, bottom, width() - 1, bottom);
    painter.drawLine(x, 0, x, bottom);
  } else {
    const int x = width() - m_separatorWidth - 1;
    painter.drawLine(0, 0, x, 0);
    painter.drawLine(0, bottom, x, bottom);
    painter.drawLine(x, 0, x, bottom);
  }
}
