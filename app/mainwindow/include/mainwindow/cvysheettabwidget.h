#pragma once

#include <QTabWidget>

class CVyDocumentImpl;
class CVyTabBar;
class QResizeEvent;
class QToolButton;

// The sheet tab strip of a drawing window: the sheet tab bar and a "New Sheet" button in its
// corner. It has no pages; its width follows the window beside the horizontal scroll bar.
class CVySheetTabWidget : public QTabWidget
{
  Q_OBJECT

public:
  CVySheetTabWidget(CVyDocumentImpl* document, QWidget* parent);
  ~CVySheetTabWidget() override;

  // Rebuilds the tabs from the drawing and fits the width.
  void UpdateLayoutTabs();
  void UpdateWidth(QResizeEvent* event);
  int CalculateWidth(QResizeEvent* event);

  CVyTabBar* sheetTabBar() const { return m_bar; }
  QToolButton* addButton() const { return m_addButton; }
  CVyDocumentImpl* document() const { return m_document; }

public slots:
  void onCustomContextMenuRequested(const QPoint& pos);

private:
  CVyDocumentImpl* m_document;
  CVyTabBar* m_bar = nullptr;
  QToolButton* m_addButton = nullptr;
};
