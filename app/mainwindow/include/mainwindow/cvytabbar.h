#pragma once

#include <map>
#include <memory>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include "DbObjectId.h"
#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "cvymenu.h"

class CVyDocumentImpl;
class CVySheetTabWidget;
class CVyTabBarMacStyle;
class QAction;
class QStyleOptionTab;

// The red triangle that points down onto the place a dragged sheet goes.
class ArrowWidget : public QWidget
{
  Q_OBJECT

public:
  explicit ArrowWidget(QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The sheet tabs of one drawing: Model, then its paper layouts in tab order. Clicks and keys
// activate sheets, Ctrl and Shift clicks select several, a drag moves them (a copy with Ctrl), a
// double click renames in place, and the tab menu offers the sheet operations. The bar changes
// the drawing only through sheet commands ("_.SHEET_CONTROL" of the outside command module) and
// rebuilds its tabs from the drawing afterwards.
class CVyTabBar : public QTabBar, public OdStaticRxObject<CVyDocumentManagerReactor>
{
  Q_OBJECT

public:
  // The keys of the context actions.
  enum Action
  {
    kNew = 0,
    kFromTemplate,
    kDelete,
    kRename,
    kMoveCopy,
    kSelectAll,
    kActivatePrevious,
    kActivateModel,
    kPageSetupManager,
    kPlot,
    kImportSheet,
    kHide,
  };

  CVyTabBar(CVyDocumentImpl* document, CVySheetTabWidget* owner);
  ~CVyTabBar() override;

  void UpdateLayoutTabs();
  void updateTabList();
  std::map<int, OdDbObjectId> getMapIndexLayoutId() const;
  int changeTabCountByMap(const std::map<int, OdDbObjectId>& layouts);
  int fillInTabsContent(const std::map<int, OdDbObjectId>& layouts);
  int getCurLayoutIndexFromDatabase(const std::map<int, OdDbObjectId>& layouts) const;
  void resetFocusedList();

  // The text a tab shows for a layout name: names over 22 characters keep their first and last
  // 10 around "...".
  static QString ShortenedName(const QString& name);

  void copyLayouts(const QList<int>& indexes, int target, const QList<bool>& withConfiguration);
  void moveLayouts(const QList<int>& indexes, int target);
  void deleteTabs(const QList<int>& indexes);
  QString getNewSheetName() const;
  bool checkImportSheetRmbEnable() const;
  void onAddButtonConextMenu(const QPoint& pos);

  // What the bar shows and holds, for its owner and for tests.
  QList<int> selection() const { return m_selection; }
  OdDbObjectId previousSheet() const { return m_previousSheet; }
  OdDbObjectId layoutOfTab(int index) const;
  QAction* action(Action key) const;
  CVyMenu* contextMenu() const { return m_contextMenu; }
  ArrowWidget* dropArrow() const { return m_dropArrow; }
  CVyDocumentImpl* document() const { return m_document; }
  void setSelectionFollowsCurrent(bool follows) { m_selectionFollowsCurrent = follows; }

  // The document manager's activation moves the bar's application-wide key filter.
  void DocumentToBeDeactivated(CVyDocument* document) override;
  void DocumentActivated(CVyDocument* document) override;
  // The bar's drawing is going: the bar stops listening before the manager may go too.
  void DocumentToBeDestroyed(CVyDocument* document) override;

public slots:
  void OnTabChanged(int index);
  void onMousePressEvent(QMouseEvent* event);
  void onMouseReleaseEvent(QMouseEvent* event);
  void onMouseMoveEvent(QMouseEvent* event);
  void onMouseDblClickEvent();
  void onDblClickTimeOut();
  void onDblClick();
  void OnTabRenamingTextChanged(const QString& text, int index);
  void OnTabRenamingFinished();

  void OnNewLayout();
  void OnFromTemplate();
  void OnDelete();
  void OnRename();
  void OnMoveCopy();
  void OnSelectAll();
  void OnActivatePrevious();
  void OnActivateModel();
  void OnPageSetupManager();
  void OnPlot();
  void OnHide();
  void OnImportSheet();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void initStyleOption(QStyleOptionTab* option, int tabIndex) const;

private:
  QAction* CreateAction(const QString& text, const char* slot);
  void initContextMenuActions();
  // Sends "_.SHEET_CONTROL" with the arguments to the bar's drawing.
  void sendSheetCommand(const QStringList& arguments);
  // Sends "_ACTIVATE" for the layout and remembers the active one as the previous sheet.
  void activateLayout(const OdDbObjectId& layoutId);
  OdDbObjectId activeLayoutId() const;
  QString layoutName(const OdDbObjectId& layoutId) const;
  bool restrictedInterface() const;
  // The sheets an operation takes: the selection when it holds two or more tabs and the clicked
  // one, else the clicked tab alone.
  QList<int> chosenSheets(bool withModel, bool ascending) const;
  void startDoubleClickTimer();
  // Rebuilds through the owner (with its width fitted) with rebuild enabled for the call.
  void rebuildAfterOperation(bool selectionFollows = true);
  void setCursorShape(Qt::CursorShape shape);

  CVyDocumentImpl* m_document;
  CVySheetTabWidget* m_owner;
  std::shared_ptr<CVyTabBarMacStyle> m_style;
  OdDbObjectId m_previousSheet;
  std::map<int, QAction*> m_actions;
  QList<int> m_selection;
  bool m_rebuildEnabled = true;
  bool m_selectionFollowsCurrent = true;
  QList<int> m_pendingClicks;
  int m_clickedIndex = -1;
  int m_dropIndex = -1;
  bool m_dropBefore = false;
  bool m_pressed = false;
  int m_pressModifiers = 0;
  // Where the press was, and whether the pointer went the start distance of a drag from it.
  QPoint m_pressPosition;
  bool m_dragging = false;
  QPointer<ArrowWidget> m_dropArrow;
  QPointer<CVyMenu> m_contextMenu;
  bool m_filterInstalled = false;
  CVyDocumentManager* m_reactorManager = nullptr;
  void unregisterReactor();
};
