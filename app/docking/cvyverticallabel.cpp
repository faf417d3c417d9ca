/*
 * Draws a label's text turned by a quarter, reporting its size hints with width and height swapped
 * so that layouts reserve an upright strip.
 */
#include "docking/cvyverticallabel.h"

#include <QPainter>

#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"

CVyVerticalLabel::CVyVerticalLabel(QWidget* parent) : QLabel(parent)
{
  QFont bold = font();
  bold.setPointSize(11);
  bold.setWeight(75);
  setFont(bold);
}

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
  painter.setPen(CVyUtils::GetQuintarColor(VyDocking::Theme() > 1 ? 7 : 8));
  painter.setBrush(Qt::NoBrush);
  const int w1 = width() - 1;
  const int h1 = height() - 1;
  // Turns about the centre. At 21 by 101, the origin moves to (10, 50), then back by (50, 10) in
  // turned axes, so the 100 by 20 text box fits.
  painter.translate(w1 / 2, h1 / 2);
  painter.rotate(m_orientation ? 90 : 270);
  painter.translate(-(h1 / 2), -(w1 / 2));
  painter.drawText(QRect(QPoint(0, 0), QPoint(h1, w1)), Qt::AlignLeft | Qt::AlignVCenter, text());
}
