#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;

// The list of the active drawing's annotation scales at the top of the status bar's annotation
// menu: the current scale ticked and, in a sheet, "Scale to fit" first. A choice sets the
// drawing's CANNOSCALE through a command, or the scale of the viewport worked in or of the
// selected viewports. The menu around it decides which entry is active; the list tells it where
// the keyboard selection went.
class CVyQtWidgetAnnotationScaleList : public QWidget
{
  Q_OBJECT

public:
  enum AnnotationMenuActionType
  {
    kInsideList = 0,
    kBelowList = 1,
    kAboveList = 4,
  };

  explicit CVyQtWidgetAnnotationScaleList(QWidget* parent = nullptr);

  // The scale text the status bar shows: the entry equal to it is ticked.
  void setCurrentScaleSource(std::function<QString()> source) { m_currentScale = std::move(source); }

  void initScaleList();
  void setScale();
  void clearSelection();
  // True when the selection stayed at the edge and the menu takes over.
  bool moveSelectionAbove();
  bool moveSelectionBelow();

  QListWidget* listWidget() const { return m_list; }
  QListWidgetItem* currentItem() const { return m_current; }

signals:
  void signal_actionWidgetHoverd(CVyQtWidgetAnnotationScaleList::AnnotationMenuActionType type);
  void signal_itemclicked();
  void signal_updateScaleValue(QString str);

public slots:
  void slot_itemClicked(QListWidgetItem* item);
  void slot_itemEntered(QListWidgetItem* item);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool keyRules(QEvent* event);
  void select(QListWidgetItem* item);

  QListWidget* m_list = nullptr;
  QListWidgetItem* m_current = nullptr;
  std::function<QString()> m_currentScale;
};
