#include "docking/cvyverticallabel.h"

#include <QPainter>

CVyVerticalLabel::CVyVerticalLabel(QWidget* parent) : QLabel(parent) {}

QSize CVyVerticalLabel::sizeHint() const
{
  const QSize size = QLabel::sizeHint();
  return QSize(size.height(), size.width());
}

QSize CVyVerticalLabel::minimumSizeHint() const
{
  const QSize size = QLabel::minimumSizeHint();
  return QSize(size.height(), size.width());
}

void CVyVerticalLabel::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.translate(0, height());
  painter.rotate(-90);
  painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}
