/*
 * Lays an animated spinner over its parent widget from StartSpinner until StopSpinner. An event
 * filter on the parent keeps the cover at the parent's size.
 */
#include "sharedui/cvywidgetspinner.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace VyUIKit
{
CVyWidgetSpinner::CVyWidgetSpinner(QWidget* parent)
  : QWidget(parent),
    // Owned by the spinner, so that it goes with it.
    m_pMovie(new QMovie(QStringLiteral(":/sharedui/resources/icons/spinner.gif"), QByteArray(), this)),
    m_pLabel(new QLabel(this))
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pLabel);
  m_pLabel->setAlignment(Qt::AlignCenter);
  // With an unreadable animation the label stays empty, and starting or stopping the spinner does
  // nothing.
  if (m_pMovie->isValid())
    m_pLabel->setMovie(m_pMovie);
  hide();
  if (parent) {
    parent->installEventFilter(this);
    CoverParent();
  }
}

CVyWidgetSpinner::~CVyWidgetSpinner() = default;

void CVyWidgetSpinner::StartSpinner()
{
  if (!m_pMovie->isValid())
    return;
  CoverParent();
  show();
  // Siblings created after the spinner are stacked above it until it is raised.
  raise();
  m_pMovie->start();
}

void CVyWidgetSpinner::StopSpinner()
{
  if (!m_pMovie->isValid())
    return;
  hide();
  m_pMovie->stop();
}

bool CVyWidgetSpinner::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == parentWidget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    CoverParent();
  return QWidget::eventFilter(watched, event);
}

void CVyWidgetSpinner::CoverParent()
{
  // A child's geometry is relative to its parent, so the origin is 0, 0 wherever the parent
  // stands.
  if (QWidget* parent = parentWidget())
    setGeometry(0, 0, parent->width(), parent->height());
}
} // namespace VyUIKit
