#pragma once

#include <QCursor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "cvystring.h"
#include "startup/cvymacstyle.h"

class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QStyleOptionToolBar;
class CVyFlowLayout;
class CVyUIToolbarItem;
class CVyDockWidgetImpl;
class CVyToolBarImpl;
class QFrame;

// The shared style of the tool matrix: theme-coloured arrows, a gradient tool bar background and
// tool button labels whose icon darkens while pressed.
class CVyMacStyleMatrixToolbar : public CVyMacStyle
{
  Q_OBJECT
public:
  static CVyMacStyleMatrixToolbar* GetInstance();
  static QColor mainWindowGradientBegin;
  static QColor mainWindowGradientEnd;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

  // The pressed look: saturation doubled (at most 100), value halved, alpha kept.
  static QImage pressedImage(const QImage& image);

private:
  CVyMacStyleMatrixToolbar();
  bool m_dark = false;
  static CVyMacStyleMatrixToolbar* m_style;
};

// The header of a matrix widget: a click (press and release at one spot) toggles the widget.
class CVyMatrixToolbarWidgetHeader : public QFrame
{
  Q_OBJECT
public:
  explicit CVyMatrixToolbarWidgetHeader(QWidget* parent = nullptr);
signals:
  void signal_HeaderPressed();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool m_pressed = false;
  QPoint m_pressPos;
};

// The toolbar name, cut with an ellipsis to its width and shown whole in the tool tip.
class CVyMatrixToolbarWidgetNameLabel : public QLabel
{
  Q_OBJECT
public:
  explicit CVyMatrixToolbarWidgetNameLabel(QWidget* parent = nullptr);
  void SetText(const QString& text);
  void UpdateText(int width);
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QString m_fullText;
  QString m_shownText;
};

// One toolbar in the tool matrix: name header and flowing buttons, or in the small view one row
// of group buttons (each run between separators is one button with a menu of the others).
class CVyMatrixToolbarWidget : public QWidget
{
  Q_OBJECT
public:
  explicit CVyMatrixToolbarWidget(bool wrapped, QWidget* parent = nullptr);
  ~CVyMatrixToolbarWidget() override;

  void setToolbarItem(CVyUIToolbarItem* item);
  CVyUIToolbarItem* toolbarItem() const { return m_item; }
  bool isWrapped() const { return m_wrapped; }
  bool isExpanded() const { return m_expanded; }
  bool isSmall() const { return m_small; }
  QWidget* getGroupButtonWidget() const { return m_groupButtonWidget; }
  QWidget* getButtonWidget() const { return m_buttonWidget; }
  QToolButton* arrowButton() const { return m_arrowButton; }
  CVyMatrixToolbarWidgetNameLabel* nameLabel() const { return m_name; }
  int getSeparatorHeight() const { return m_separatorHeight - 2 * m_separatorMargin; }

  static void AdjustButtonSize(QToolButton* button, bool withMenu);

public slots:
  void setSmallView(bool smallView);
  void syncToolbar();
  void toggleToolbar();
  void expandToolbar(bool expand);
  void OnIconSizeChanged();
  void changeIcon(QAction* action);

protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void clearArea(QWidget* area);

  CVyUIToolbarItem* m_item = nullptr;
  bool m_expanded = true;
  bool m_small = false;
  bool m_wrapped = false;
  // A drag starts from a recorded press; the flag keeps a press at the parent's origin valid.
  bool m_pressed = false;
  QPoint m_pressPoint;
  int m_separatorMargin = 1;
  int m_separatorHeight = 0;
  QFrame* m_frame = nullptr;
  CVyMatrixToolbarWidgetHeader* m_header = nullptr;
  CVyMatrixToolbarWidgetNameLabel* m_name = nullptr;
  QToolButton* m_arrowButton = nullptr;
  QWidget* m_buttonWidget = nullptr;
  QWidget* m_separator = nullptr;
  QWidget* m_groupButtonWidget = nullptr;
  CVyFlowLayout* m_buttonLayout = nullptr;
  CVyFlowLayout* m_groupLayout = nullptr;
};

class CVyMatrixToolbar;

// One column of the small view: widgets stacked from the top, a spacer, and a chevron that shows
// or hides the columns after it.
class CVyToolMatrixColumn : public QWidget
{
  Q_OBJECT
public:
  explicit CVyToolMatrixColumn(bool withSeparator, CVyMatrixToolbar* matrix = nullptr);

  int GetStartIndex() const { return m_startIndex; }
  int GetLastIndex() const { return m_lastIndex; }
  void SetChevronVisible(bool visible);
  bool IsChevronOn() const { return m_chevronOn; }
  QToolButton* chevron() const { return m_chevron; }
  void AdjustSpacer(int height);
  int GetMinimumHeight() const;
  CVyMatrixToolbarWidget* GetAt(int index) const;
  bool AbleToFitItem(const CVyMatrixToolbarWidget* widget, int count, int width) const;
  bool Has(CVyMatrixToolbarWidget* widget) const;
  void Insert(CVyMatrixToolbarWidget* widget, int position, bool* overflow);
  void UpdateIndexRange();
  void Remove(CVyMatrixToolbarWidget* widget);
  void Clear();
  int GetCount() const;
  bool IsEmpty() const { return GetCount() == 0; }
  QVBoxLayout* columnLayout() const { return m_layout; }

  void setVisible(bool visible) override;
  QSize sizeHint() const override;
  int heightForWidth(int) const override { return -1; }

public slots:
  void OnChevronPressed();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QList<CVyMatrixToolbarWidget*> widgets() const;
  static bool shownInRegistry(const CVyMatrixToolbarWidget* widget);

  CVyMatrixToolbar* m_matrix = nullptr;
  QVBoxLayout* m_layout = nullptr;
  QFrame* m_separatorLine = nullptr;
  QSpacerItem* m_spacer = nullptr;
  QToolButton* m_chevron = nullptr;
  bool m_chevronOn = false;
  int m_startIndex = 0;
  int m_lastIndex = 0;
};

// The "Tool Matrix" panel: toolbars of the customisation gathered in one dockable place, as an
// expanded list or in compact columns.
class CVyMatrixToolbar : public QWidget, public OdStaticRxObject<CVyDocumentManagerReactor>
{
  Q_OBJECT
public:
  explicit CVyMatrixToolbar(QWidget* parent);
  ~CVyMatrixToolbar() override;

  bool InsertToolbar(CVyUIToolbarItem* item, int index);
  void RemoveToolbar(const CVyString& name);
  void RemoveToolbar(CVyMatrixToolbarWidget* widget);
  void RemoveAll();
  bool HasToolbar(const CVyString& name) const { return GetIndexOf(name) != -1; }
  int GetIndexOf(const CVyString& name) const;
  CVyMatrixToolbarWidget* GetMatrixTooBarWidget(const CVyString& name) const;
  void InvalidateToolbar(const CVyString& name);
  void setToolbarVisible(const CVyString& name, bool visible);
  void UpdateToolbarsIndices();
  void UpdateLayout();
  void AdjustSize();
  bool isSmallView() const { return m_smallView; }
  bool isLayoutEnabled() const { return m_layoutEnabled; }
  void allowOnlyExtendedView(bool allow);
  void setSmallViewButtonEnabled(bool enabled);
  bool isSmallViewButtonEnabled() const;
  QToolButton* switchButton() const { return m_switchButton; }
  const QList<CVyMatrixToolbarWidget*>& widgets() const { return m_widgets; }
  const QList<CVyToolMatrixColumn*>& columns() const { return m_columns; }
  int preferredColumnCount() const { return m_preferredColumnCount; }

  CVyToolMatrixColumn* GetNextColumn(CVyToolMatrixColumn* column) const;
  CVyToolMatrixColumn* GetLastColumn() const { return m_columns.isEmpty() ? nullptr : m_columns.last(); }
  CVyToolMatrixColumn* FindTargetColumn(int index) const;
  CVyToolMatrixColumn* AddColumn();
  void RemoveColumn(CVyToolMatrixColumn* column);
  void SetColumnPosition(CVyToolMatrixColumn* column);
  void SetColumnsVisibility(CVyToolMatrixColumn* column, bool visible);
  void ShiftItemsLeft(CVyToolMatrixColumn* source, CVyToolMatrixColumn* target);
  void ShiftItemsRight(CVyToolMatrixColumn* column);
  void AdjustColumns();
  bool IsTabified() const;

  // Free toolbars dragged over the matrix (the toolbar's own drag calls these).
  bool isMouseOverToolbar(const QPoint& globalPos) const;
  // The widget a drop at the point lands next to (null: the end), and whether before it; false
  // when the point is not over the matrix.
  bool lookup(const QPoint& globalPos, CVyMatrixToolbarWidget*& target, bool& before) const;
  bool showDropIndicator(const QPoint& globalPos);
  bool dragToolbar(const QPoint& globalPos, CVyToolBarImpl* toolbar);
  bool dropToolbar(const QPoint& globalPos, CVyToolBarImpl* toolbar);
  void endDragToolbar();
  void hideDropIndicator();
  QFrame* dropIndicator() const { return m_dropIndicator; }

  static QIcon GetCustomIcon(int code);
  static int getSmallMinWidth();
  static int getLargeMinWidth();

  // Document manager reactor
  void DocumentCreated(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;

  void EnableLayout();

public slots:
  void onDockWidgetTopLevel(bool toplevel);
  void onDockWidgetTabified(bool tabified);
  void onAutohideStateChanged(bool bIsAutohideEnabled);
  void visibilityChanged(bool visible);
  void setSmallView(bool smallView);
  void toggleSmallView();
  void OnContextMenuRequested(const QPoint& pos);
  void onDockLocationChanged(Qt::DockWidgetArea area);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void initStyleOption(QStyleOptionToolBar* option) const;

private:
  void InitializeLayout();
  // Lays every widget out again in the given view.
  void Rebuild(bool smallView);
  void Clear();
  void LayoutSmallMode(CVyMatrixToolbarWidget* widget, int index);
  void LayoutExpanded(CVyMatrixToolbarWidget* widget, int index);
  void UpdateScrollBarVisibility();
  void updateSwitchButton();
  QWidget* dockFrame() const;
  int documentCount() const;
  QBoxLayout* layoutHolding(CVyMatrixToolbarWidget* widget) const;

  bool m_adjusting = false;
  bool m_layoutEnabled = false;
  bool m_smallView = false;
  bool m_smallViewForbidden = false;
  bool m_smallViewChosen = false;
  bool m_tabified = false;
  bool m_autoHide = false;
  QList<CVyMatrixToolbarWidget*> m_widgets;
  QToolButton* m_switchButton = nullptr;
  QFrame* m_separatorLine = nullptr;
  QFrame* m_dropIndicator = nullptr;
  QScrollArea* m_scrollArea = nullptr;
  QWidget* m_widgetArea = nullptr;
  QHBoxLayout* m_areaLayout = nullptr;
  QVBoxLayout* m_outerLayout = nullptr;
  QList<CVyToolMatrixColumn*> m_columns;
  int m_preferredColumnCount = 1;
  QBoxLayout* m_expandedLayout = nullptr;
  QCursor m_cursor;
};
