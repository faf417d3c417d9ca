#pragma once

#include <QHeaderView>
#include <QList>

#include "Sheetgroups/Core/sheetgroups_export.h"

// A table header whose sections keep their widths as fractions of the parent widget's width:
// one fraction for each section but the last, which always takes the rest. The sections follow
// the parent when it is resized, and a section the user resizes gives its new fraction.
class SHEETGROUPS_EXPORT CVyCustomHeaderView : public QHeaderView
{
  Q_OBJECT
public:
  // No fractions: fixed sections, nothing follows the parent.
  CVyCustomHeaderView(Qt::Orientation orientation, QWidget* parent);
  CVyCustomHeaderView(Qt::Orientation orientation, QWidget* parent, const QList<double>& fractions);
  ~CVyCustomHeaderView() override;

  bool eventFilter(QObject* object, QEvent* event) override;

  const QList<double>& fractions() const { return m_fractions; }
  // The first section is never narrower than this (its texts' width) while the parent has room.
  void setFirstSectionMinimum(int width);

  // The section widths for a parent width, as a resize of the parent gives them.
  static QList<int> sectionWidths(const QList<double>& fractions, int width);

public slots:
  void OnSectionResized(int logicalIndex, int oldSize, int newSize);

private:
  void fitToParent(int width);

  QList<double> m_fractions;
  int m_firstMinimum = 0;
};
