#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include "cvyui.h"

class CVyToolBarImpl;
class CVyToolBarsImpl;
class QAction;
class QMainWindow;

// The close button of a floating toolbar: half as wide as the toolbar icons are high.
class CVyCloseButton : public QAbstractButton
{
  Q_OBJECT
public:
  explicit CVyCloseButton(QWidget* parent);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

// The Qt toolbar of a shown customisation toolbar; made when the toolbar shows, deleted when it
// hides.
class CVyToolBarWidget : public QToolBar
{
  Q_OBJECT
public:
  CVyToolBarWidget(QWidget* parent, CVyToolBarImpl* owner);
  CVyToolBarImpl* GetVyToolBar() const { return m_owner; }
  CVyCloseButton* GetCloseButton() const { return m_closeButton; }
  void setVisible(bool visible) override;
  // Whether a drop at the point would go into the shown tool matrix; its feedback ends when not.
  bool dragableToMatrixToolbar(const QPoint& globalPos) const;

public slots:
  void OnMovableChanged(bool movable);
  void OnOrientationChanged(Qt::Orientation orientation);
  void OnIconSizeChanged(const QSize& iconSize);
  void OnTopLevelChanged(bool) {}
  void ChangeDefaultAction(QAction* action);
  void OnCloseButtonClicked();

protected:
  bool event(QEvent* event) override;
  // Typing on a toolbar types into the command line.
  void keyPressEvent(QKeyEvent* event) override;

private:
  CVyToolBarImpl* m_owner = nullptr;
  CVyCloseButton* m_closeButton = nullptr;
  QAction* m_closeAction = nullptr;
  // The areas the toolbar could dock in before it was dragged over the matrix.
  std::optional<Qt::ToolBarAreas> m_savedAreas;
};

// One customisation toolbar as the main window shows it: a checkable toggle action for menus
// and, while shown, its widget, rebuilt from the item at every showing.
class CVyToolBarImpl : public QObject
{
  Q_OBJECT
public:
  // Registers with the registry (the main window's when none is given).
  explicit CVyToolBarImpl(CVyUIToolbarItem* item, CVyToolBarsImpl* registry = nullptr);
  ~CVyToolBarImpl() override;

  CVyUIToolbarItem* GetUIToolBarItem() const { return m_item; }
  QAction* GetAction() const { return m_action; }
  CVyToolBarWidget* GetWidget() const { return m_widget; }

  // flags bit 4: do not show; bit 8: do not move a floating toolbar to its recorded place.
  void CreateWidget(int flags);
  void DestroyWidget(int flags);
  void UpdateWidget();
  bool IsWidgetVisible() const;
  // The main window's tool bar area of the widget; 0 without one.
  int GetArea() const;
  void SetMovable(bool movable);
  void SetDisabled(bool disabled);
  // Takes the toolbar out of the tool matrix as a floating toolbar under the pointer, whose own
  // drag goes on; true also for a toolbar that cannot move (nothing done).
  bool StartDrag(const QPoint& globalPos);
  // 0 float at (x, y); 1-4 dock left, right, top, bottom; others nothing.
  void SetState(int state, int x, int y);
  void OnLOCKUIChanged();

  // The toolbars of the list docked in the area, by recorded row, each row ordered by record.
  using SortedRow = std::vector<std::pair<ToolBarData, CVyToolBarWidget*>>;
  static std::map<int, SortedRow> GetSortedToolBars(const std::vector<CVyToolBarImpl*>& toolBars, int area,
                                                    CVyToolBarsImpl* registry);
  static bool CreateSubToolbar(CVyToolBarWidget* widget, CVyUIToolbarItemCollection* items);

public slots:
  void OnToolBarToggled(bool checked);

private:
  QMainWindow* MainWindow() const;
  void PlaceDocked(const ToolBarData& record);

  CVyUIToolbarItem* m_item = nullptr;
  CVyToolBarsImpl* m_registry = nullptr;
  QPointer<CVyToolBarWidget> m_widget;
  QAction* m_action = nullptr;
};

// The six view-tiles toolbar entries, ignoring case.
bool CheckItemOfViewTiles(const CVyString& uid);
