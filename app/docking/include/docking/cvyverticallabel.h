#pragma once

#include <QLabel>

// A label that writes its text vertically, for the palettes' title bars: from bottom to top, or
// from top to bottom with the orientation set.
class CVyVerticalLabel : public QLabel
{
  Q_OBJECT

public:
  explicit CVyVerticalLabel(QWidget* parent = nullptr);
  void setOrientation(bool topToBottom) { m_orientation = topToBottom; }
  bool getOrientation() const { return m_orientation; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool m_orientation = false;
};
