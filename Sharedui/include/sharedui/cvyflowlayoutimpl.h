#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

#include "sharedui/sharedui_export.h"

namespace VyUIKit
{
// A QLayout that places its items left to right and starts a new line when the next item would
// pass the right edge (a line always takes at least one item). A spacing below 0 is taken from
// the parent widget's style or the parent layout; when that gives -1 too, from the item's style
// (the gap between two push buttons).
class SHAREDUI_EXPORT CVyFlowLayoutImpl : public QLayout
{
public:
  CVyFlowLayoutImpl(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
  explicit CVyFlowLayoutImpl(int margin = -1, int hSpacing = -1, int vSpacing = -1);
  ~CVyFlowLayoutImpl() override;

  void addItem(QLayoutItem* item) override;
  // At the index (clamped to the item range), as addWidget does at the end.
  void insertWidget(int index, QWidget* widget);
  Qt::Orientations expandingDirections() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

  int horizontalSpacing() const;
  int verticalSpacing() const;
  void setHorizontalSpacing(int spacing);
  void setVerticalSpacing(int spacing);

private:
  int smartSpacing(QStyle::PixelMetric metric) const;
  // Returns the height used; places the items unless testOnly.
  int doLayout(const QRect& rect, bool testOnly) const;

  QList<QLayoutItem*> m_items;
  int m_hSpacing;
  int m_vSpacing;
};
} // namespace VyUIKit
