#pragma once

#include <QLabel>

// A label that writes its text from bottom to top, for vertical title bars.
class CVyVerticalLabel : public QLabel
{
  Q_OBJECT

public:
  explicit CVyVerticalLabel(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};
