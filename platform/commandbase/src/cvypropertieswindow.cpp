#include "cvypropertieswindow.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "cvytestutils.h"

CVyPropertiesWindow::CVyPropertiesWindow(QWidget* parent) : QWidget(parent), CVyUIControl(nullptr, true)
{
  setObjectName(QStringLiteral("PropertiesWindow"));
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addStretch(1);
}

CVyPropertiesWindow::~CVyPropertiesWindow() = default;

void CVyPropertiesWindow::UpdateProperties()
{
  if (isVisible())
    refresh();
  else
    m_pending = true;
}

void CVyPropertiesWindow::ForcedUpdate() { refresh(); }

void CVyPropertiesWindow::On_PICKADD_Changed() { UpdateProperties(); }

void CVyPropertiesWindow::addCustomWidget(QWidget* widget)
{
  if (!widget || m_layout->indexOf(widget) >= 0)
    return;
  // Above the closing stretch.
  m_layout->insertWidget(m_layout->count() - 1, widget);
}

void CVyPropertiesWindow::removeCustomWidget(QWidget* widget)
{
  if (!widget || m_layout->indexOf(widget) < 0)
    return;
  m_layout->removeWidget(widget);
  widget->setParent(nullptr);
}

void CVyPropertiesWindow::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  if (m_pending)
    refresh();
}

void CVyPropertiesWindow::UpdateInternal() { UpdateProperties(); }

void CVyPropertiesWindow::refresh()
{
  m_pending = false;
  if (!CVyTestUtils::IsGUIEnabled())
    return;
  ++m_updates;
  emit propertiesUpdated();
}
