#include "cvyqttitlelabel.h"

#include <QEvent>

CVyQtTitleLabel::CVyQtTitleLabel(QWidget* parent) : QLabel(parent) { applyTitleFont(); }

CVyQtTitleLabel::CVyQtTitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
  applyTitleFont();
}

CVyQtTitleLabel::~CVyQtTitleLabel() = default;

void CVyQtTitleLabel::changeEvent(QEvent* event)
{
  QLabel::changeEvent(event);
  // A font handed down by the dialog (or set by a form) keeps the heading bold.
  if (event->type() == QEvent::FontChange && !font().bold())
    applyTitleFont();
}

void CVyQtTitleLabel::applyTitleFont()
{
  QFont titleFont = font();
  titleFont.setBold(true);
  setFont(titleFont);
}
