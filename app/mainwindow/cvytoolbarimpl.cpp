/*
 * Builds and runs the widget of one toolbar: its buttons, its place docked or floating, and its
 * drag into and out of the tool matrix. A CVyToolBarImpl stays while its CVyToolBarWidget is made
 * anew on each show and released on each hide, so m_widget may be null at any time and is tested
 * before use. CreateWidget reads the position record from the registry's layout, then floats the
 * widget or hands it to PlaceDocked. While a drag runs, the widget's event handler asks the matrix
 * whether the pointer is over it, and gives it the toolbar on release. The toolbar's action and
 * the close button both go through the registry, which comes back to CreateWidget or
 * DestroyWidget.
 */
#include "mainwindow/cvytoolbarimpl.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvyflyouttoolbutton.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
// Gives 0, with no bit set, when the hub or the host service is absent; the bit tests in this code
// then leave toolbars movable and dockable.
short CurrentLOCKUI()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host ? host->getLOCKUI() : 0;
}

CVyMainFrame* MainFrame()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetMainFrame() : nullptr;
}

QSize ToolbarIconSize()
{
  const int side = CVyUtils::GetToolbarsIconSize();
  return QSize(side, side);
}

// Position records hold the area as a plain int. A value that is not exactly one side, such as 0
// or two sides combined, becomes the top area, so the main window is not handed an area it cannot
// dock into.
Qt::ToolBarArea ToArea(int area)
{
  switch (area) {
  case Qt::LeftToolBarArea:
  case Qt::RightToolBarArea:
  case Qt::TopToolBarArea:
  case Qt::BottomToolBarArea:
    return static_cast<Qt::ToolBarArea>(area);
  default:
    return Qt::TopToolBarArea;
  }
}

bool IsFloating(const QToolBar* bar) { return bar && bar->isFloating(); }

// The main window's tool matrix while it is shown; null otherwise.
CVyMatrixToolbar* VisibleMatrix()
{
  auto* window = dynamic_cast<CVyMainWindowImpl*>(MainFrame());
  auto* matrix = window ? qobject_cast<CVyMatrixToolbar*>(window->GetMatrixToolbar()) : nullptr;
  return matrix && matrix->isVisible() ? matrix : nullptr;
}
} // namespace

// Not a pure test: when the matrix is shown but the pointer is outside it, this also ends the
// matrix's drag, which is how the matrix learns that the pointer has left. A true result means
// VisibleMatrix() was non-null a moment ago, and event() relies on that when it uses the pointer
// untested.
bool CVyToolBarWidget::dragableToMatrixToolbar(const QPoint& globalPos) const
{
  if (CurrentLOCKUI() & 1)
    return false;
  CVyMatrixToolbar* matrix = VisibleMatrix();
  if (!matrix)
    return false;
  if (matrix->isMouseOverToolbar(globalPos))
    return true;
  matrix->endDragToolbar();
  return false;
}

bool CheckItemOfViewTiles(const CVyString& uid)
{
  static const wchar_t* const ids[] = {L"TTB_47", L"TTB_48", L"TTB_49", L"TTB_50", L"TTB_511", L"TTB_512"};
  for (const wchar_t* id : ids)
    if (uid.equalNoCase(CVyString(id)))
      return true;
  return false;
}

// ---- close button

CVyCloseButton::CVyCloseButton(QWidget* parent) : QAbstractButton(parent)
{
  // Without focus, a click on the button does not take the keyboard from where the user is typing.
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

// Half as wide as a toolbar icon and just as tall: icons of 32 give 16 by 32. Painting and hit
// testing use only the top square, here 16 by 16.
QSize CVyCloseButton::sizeHint() const
{
  const int h = ToolbarIconSize().height();
  return QSize(h / 2, h);
}

// paintEvent raises the frame according to underMouse(), so entering and leaving must each ask for
// a repaint. A disabled button looks the same either way and is left alone.
void CVyCloseButton::enterEvent(QEvent* event)
{
  if (isEnabled())
    update();
  QAbstractButton::enterEvent(event);
}

void CVyCloseButton::leaveEvent(QEvent* event)
{
  if (isEnabled())
    update();
  QAbstractButton::leaveEvent(event);
}

// Clicks in the part of the widget below the painted square do not press the button.
bool CVyCloseButton::hitButton(const QPoint& pos) const
{
  const int side = sizeHint().width();
  return QRect(0, 0, side, side).contains(pos);
}

void CVyCloseButton::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  const int side = sizeHint().width();
  QStyleOptionToolButton option;
  option.initFrom(this);
  option.rect = QRect(0, 0, side, side);
  option.state |= QStyle::State_AutoRaise;
  if (style()->styleHint(QStyle::SH_DockWidget_ButtonsHaveFrame, nullptr, this)) {
    if (isEnabled() && underMouse() && !isChecked() && !isDown())
      option.state |= QStyle::State_Raised;
    if (isDown())
      option.state |= QStyle::State_Sunken;
    if (isChecked())
      option.state |= QStyle::State_On;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
  }
  option.icon = style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this);
  option.iconSize = QSize(side, side);
  // Naming no sub-control asks the style for neither a button panel nor a menu arrow, which leaves
  // the icon over the panel drawn above.
  option.subControls = QStyle::SC_None;
  option.activeSubControls = QStyle::SC_None;
  option.features = QStyleOptionToolButton::None;
  option.arrowType = Qt::NoArrow;
  style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

// ---- widget

CVyToolBarWidget::CVyToolBarWidget(QWidget* parent, CVyToolBarImpl* owner) : QToolBar(parent), m_owner(owner)
{
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setAcceptDrops(true);
  setFloatable(true);
  // Set before the signals are connected, so OnMovableChanged does not run on a widget that is
  // still being built.
  if (CurrentLOCKUI() & 1)
    setMovable(false);
  connect(this, &QToolBar::movableChanged, this, &CVyToolBarWidget::OnMovableChanged);
  connect(this, &QToolBar::orientationChanged, this, &CVyToolBarWidget::OnOrientationChanged);
  connect(this, &QToolBar::iconSizeChanged, this, &CVyToolBarWidget::OnIconSizeChanged);
  connect(this, &QToolBar::topLevelChanged, this, &CVyToolBarWidget::OnTopLevelChanged);
  connect(this, &QToolBar::actionTriggered, this, &CVyToolBarWidget::ChangeDefaultAction);
  m_closeButton = new CVyCloseButton(this);
  // Only a hidden child at first; setVisible turns it into a toolbar action the first time the
  // toolbar floats.
  m_closeButton->hide();
  connect(m_closeButton, &QAbstractButton::clicked, this, &CVyToolBarWidget::OnCloseButtonClicked);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // A floating toolbar is a window of its own, and must not count as one that keeps the
  // application running after the others have closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::NoFocus);
}

void CVyToolBarWidget::setVisible(bool visible)
{
  if (visible) {
    // Nothing shows before the main window says it is built.
    auto* window = m_owner ? dynamic_cast<CVyDockingMainWindow*>(parentWidget()) : nullptr;
    if (window && !window->GetInitialized())
      return;
  }
  if (isFloating()) {
    // The action is added once and afterwards only shown or hidden. CreateWidget fills the toolbar
    // before showing it, so the close button comes after the other buttons.
    if (!m_closeAction)
      m_closeAction = addWidget(m_closeButton);
    m_closeAction->setVisible(true);
  } else if (m_closeAction) {
    m_closeAction->setVisible(false);
  }
  QToolBar::setVisible(visible);
}

// A movable toolbar has a grip, so its preferred size changes with the flag; changes of
// orientation and icon size are followed by the same resize.
void CVyToolBarWidget::OnMovableChanged(bool) { resize(sizeHint()); }

void CVyToolBarWidget::OnOrientationChanged(Qt::Orientation orientation)
{
  const bool horizontal = orientation == Qt::Horizontal;
  for (QAction* action : actions()) {
    QWidget* widget = widgetForAction(action);
    // Combo boxes show only in a horizontal toolbar, and the close button only in one that also
    // floats: horizontal and docked shows the combo box alone, vertical hides both. Other actions
    // keep the visibility they had.
    if (widget && (widget->inherits("QComboBox") || widget == m_closeButton))
      action->setVisible(horizontal && (widget != m_closeButton || isFloating()));
  }
  resize(sizeHint());
}

void CVyToolBarWidget::OnIconSizeChanged(const QSize&) { resize(sizeHint()); }

// Choosing an entry in a tool button's drop-down menu makes that entry the button's own action, so
// the next plain click repeats it. The button is found as the parent of a menu holding the action;
// an action that sits in no such menu changes nothing.
void CVyToolBarWidget::ChangeDefaultAction(QAction* action)
{
  if (!action)
    return;
  for (QWidget* widget : action->associatedWidgets()) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (auto* button = menu ? qobject_cast<QToolButton*>(menu->parentWidget()) : nullptr) {
      button->setDefaultAction(action);
      return;
    }
  }
}

// Going through the registry, rather than closing the widget here, keeps the action's check mark
// in step and tells the UI's listeners. DestroyWidget releases the widget with deleteLater, so it
// still exists when this slot returns.
void CVyToolBarWidget::OnCloseButtonClicked()
{
  if (m_owner)
    if (CVyToolBarsImpl* registry = vyToolBarsImpl())
      registry->SetVisible(m_owner->GetUIToolBarItem(), false);
}

bool CVyToolBarWidget::event(QEvent* event)
{
  // With no backing store there is nothing to paint into, so the request is swallowed before
  // QToolBar sees it.
  if (event->type() == QEvent::UpdateRequest && !backingStore())
    return true;
  // The base class goes first, so its own drag handling has taken the event into account before
  // the matrix is asked about the same pointer position.
  const bool handled = QToolBar::event(event);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    if (isFloating())
      raise();
    break;
  case QEvent::MouseMove:
    if (isMovable()) {
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
      if (dragableToMatrixToolbar(global)) {
        // Allowed areas are saved on the first move over the matrix only; saving on each move
        // would overwrite them with the NoToolBarArea set here. While that is set, the main window
        // does not offer a dock place under the pointer.
        if (!m_savedAreas) {
          m_savedAreas = allowedAreas();
          setAllowedAreas(Qt::NoToolBarArea);
        }
        if (VisibleMatrix()->dragToolbar(global, m_owner)) {
          raise();
          event->accept();
        }
      } else if (m_savedAreas) {
        // The pointer has left the matrix again, so the toolbar gets back the areas where it may
        // dock.
        setAllowedAreas(*m_savedAreas);
        m_savedAreas.reset();
      }
    }
    break;
  case QEvent::MouseButtonRelease:
    if (isMovable()) {
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
      if (dragableToMatrixToolbar(global)) {
        // A release with no earlier move over the matrix has nothing saved and allows all areas.
        // This is done before dropToolbar, after which no member is touched.
        setAllowedAreas(m_savedAreas.value_or(Qt::AllToolBarAreas));
        m_savedAreas.reset();
        // The toolbar goes into the matrix, and this widget is deleted later.
        VisibleMatrix()->dropToolbar(global, m_owner);
        return true;
      }
    }
    // A floating toolbar follows bit 4 of the lock, not bit 1 as a docked one does, so its
    // movability is set again once a drag may have changed where it is.
    if (isFloating() && m_owner && m_owner->GetUIToolBarItem() &&
        !m_owner->GetUIToolBarItem()->IsInMatrixToolbar())
      setMovable(!(CurrentLOCKUI() & 4));
    // Buttons the pointer crossed during the drag may get no leave event; clearing the flag keeps
    // them from staying highlighted.
    for (QWidget* child : findChildren<QWidget*>())
      child->setAttribute(Qt::WA_UnderMouse, false);
    break;
  case QEvent::StatusTip: {
    CVyMainFrame* frame = MainFrame();
    CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
      bar->SetText(CVyString(static_cast<QStatusTipEvent*>(event)->tip()), true);
    else
      event->ignore();
    return true;
  }
  default:
    break;
  }
  return handled;
}

void CVyToolBarWidget::keyPressEvent(QKeyEvent* event)
{
  // Ignored first, so that without a command line the key passes on to the parent widget.
  event->ignore();
  CVyMainFrame* frame = MainFrame();
  QWidget* line = frame ? frame->GetCommandLine() : nullptr;
  if (!line)
    return;
  // Focus moves only with the GUI enabled, but the key itself is sent in both cases.
  if (CVyTestUtils::IsGUIEnabled())
    line->setFocus();
  // The copy has an accepted flag of its own, so whatever the command line does with it does not
  // undo the ignore() above.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<ushort>(event->count()));
  QCoreApplication::sendEvent(line, &copy);
}

// ---- toolbar

CVyToolBarImpl::CVyToolBarImpl(CVyUIToolbarItem* item, CVyToolBarsImpl* registry)
  : m_item(item), m_registry(registry ? registry : vyToolBarsImpl())
{
  m_action = new QAction(item ? item->GetName().toQString() : QString(), this);
  m_action->setCheckable(true);
  // triggered comes from a user's choice or trigger(), not from setChecked, so code that updates
  // the check mark does not end up in OnToolBarToggled.
  connect(m_action, &QAction::triggered, this, &CVyToolBarImpl::OnToolBarToggled);
  if (m_registry)
    m_registry->OnToolBarCreated(this);
}

CVyToolBarImpl::~CVyToolBarImpl()
{
  // Leaves the registry's list first, so that Find cannot return this object while its parts are
  // being deleted.
  if (m_registry)
    m_registry->OnToolBarDestroyed(this);
  // The widget goes with its main window's children; the action with this object.
  delete m_widget.data();
  delete m_action;
}

QMainWindow* CVyToolBarImpl::MainWindow() const { return m_registry ? m_registry->MainWindow() : nullptr; }

bool CVyToolBarImpl::IsWidgetVisible() const { return m_widget && m_widget->isVisible(); }

// 0 is also the value of Qt::NoToolBarArea, so a missing widget or window reads the same as a
// toolbar that is in no area.
int CVyToolBarImpl::GetArea() const
{
  QMainWindow* window = MainWindow();
  if (!m_widget || !window)
    return 0;
  return window->toolBarArea(m_widget);
}

void CVyToolBarImpl::SetMovable(bool movable)
{
  if (m_widget)
    m_widget->setMovable(movable);
}

void CVyToolBarImpl::SetDisabled(bool disabled)
{
  if (m_widget)
    m_widget->setDisabled(disabled);
}

void CVyToolBarImpl::UpdateWidget()
{
  if (m_widget)
    m_widget->setIconSize(ToolbarIconSize());
}

void CVyToolBarImpl::OnToolBarToggled(bool checked)
{
  if (!m_item)
    return;
  // The choice is stored on the item even when there is no registry to act on it.
  m_item->SetOnByDefault(checked);
  if (m_registry)
    m_registry->SetVisibleImpl(m_item, checked, 0);
}

// For a floating toolbar bit 4 stops moving and bit 1 stops docking; for a docked one bit 1 alone
// stops moving. With a lock of 1, a floating toolbar can still be moved but finds no area to dock
// in, while a docked one stays fixed.
void CVyToolBarImpl::OnLOCKUIChanged()
{
  if (!m_widget)
    return;
  const short lock = CurrentLOCKUI();
  if (m_widget->isFloating() && m_item && !m_item->IsInMatrixToolbar()) {
    m_widget->setMovable(!(lock & 4));
    m_widget->setAllowedAreas((lock & 1) ? Qt::NoToolBarArea : Qt::AllToolBarAreas);
  } else {
    m_widget->setMovable(!(lock & 1));
  }
}

// Releases the widget but keeps this object and its action, so CreateWidget can build a new one
// later. Without a widget it does nothing, which lets CreateWidget call it unconditionally.
void CVyToolBarImpl::DestroyWidget(int)
{
  if (!m_widget)
    return;
  QMainWindow* window = MainWindow();
  if (window && window->layout() && window->layout()->indexOf(m_widget) >= 0)
    window->removeToolBar(m_widget);
  // Called while the widget and the actions parented to it still exist.
  if (m_item)
    m_item->destroy();
  m_widget->clear();
  m_widget->hide();
  // Deletion waits for the event loop because the call may come from the widget's own close
  // button. The pointer is cleared at once, so the toolbar counts as hidden and may be rebuilt
  // before the old widget is gone.
  m_widget->deleteLater();
  m_widget = nullptr;
  // Blocked so that listeners do not take this bookkeeping for a user's toggle.
  const bool blocked = m_action->blockSignals(true);
  m_action->setChecked(false);
  m_action->blockSignals(blocked);
}

// Maps a recorded row number to its toolbars in record order. Only toolbars that are in the
// window's layout, docked and in the given area are taken; rows with none are absent, so the keys
// may have gaps.
std::map<int, CVyToolBarImpl::SortedRow>
CVyToolBarImpl::GetSortedToolBars(const std::vector<CVyToolBarImpl*>& toolBars, int area,
                                  CVyToolBarsImpl* registry)
{
  std::map<int, SortedRow> rows;
  QMainWindow* window = registry ? registry->MainWindow() : nullptr;
  for (CVyToolBarImpl* toolBar : toolBars) {
    CVyToolBarWidget* widget = toolBar ? toolBar->m_widget.data() : nullptr;
    if (!widget || !toolBar->m_item || !window || window->layout()->indexOf(widget) < 0 ||
        widget->isFloating())
      continue;
    if (static_cast<int>(window->toolBarArea(widget)) != area)
      continue;
    // With create set the lookup does not return null: a toolbar without a record gets one made
    // from its item's data.
    ToolBarData* record = registry->Layout().toolBarData(toolBar->m_item->GetObjectName(), true);
    rows[record->row].emplace_back(*record, widget);
  }
  for (auto& row : rows)
    std::stable_sort(row.second.begin(), row.second.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

// Qt can insert before a toolbar, append to an area and set a line break, so the recorded place is
// expressed in those steps. Say row 0 holds A and B, and row 1 holds C. A record of row 0 that
// sorts between A and B goes before B; one sorting after B goes before C with the break moved; one
// of row 3 starts a new line at the end.
void CVyToolBarImpl::PlaceDocked(const ToolBarData& record)
{
  QMainWindow* window = MainWindow();
  const Qt::ToolBarArea area = ToArea(record.area);
  std::vector<CVyToolBarImpl*> others;
  for (CVyToolBarImpl* toolBar : m_registry->ToolBars())
    if (toolBar != this)
      others.push_back(toolBar);
  const std::map<int, SortedRow> rows = GetSortedToolBars(others, area, m_registry);
  const auto sameRow = rows.find(record.row);
  // The first row with a greater number, whatever the gap: with rows 0 and 4, a record of row 2
  // finds row 4.
  const auto nextRow = rows.upper_bound(record.row);
  if (sameRow != rows.end()) {
    for (const auto& entry : sameRow->second)
      if (record < entry.first) {
        // Inserted before it in its line; when it began the row, the new one begins it.
        window->insertToolBar(entry.second, m_widget);
        return;
      }
    if (nextRow != rows.end()) {
      // At the end of the row: before the next row's first toolbar, the break moved between.
      QToolBar* next = nextRow->second.front().second;
      // The new toolbar first lands at the head of the next row's line. A break before next splits
      // them, and removing the break before the new toolbar joins it to the row above.
      window->insertToolBar(next, m_widget);
      window->insertToolBarBreak(next);
      window->removeToolBarBreak(m_widget);
      return;
    }
    window->addToolBar(area, m_widget);
    return;
  }
  if (nextRow != rows.end()) {
    // A row of its own just before the later row.
    QToolBar* next = nextRow->second.front().second;
    // Here the new toolbar keeps the line start that next had, and next gets a break of its own.
    window->insertToolBar(next, m_widget);
    window->insertToolBarBreak(next);
    return;
  }
  // All of the window's toolbars are looked at, including any the registry does not hold, because
  // any one docked in the area means a break is needed to start a new line.
  bool occupied = false;
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (bar != m_widget && window->layout()->indexOf(bar) >= 0 && !bar->isFloating() &&
        window->toolBarArea(bar) == area) {
      occupied = true;
      break;
    }
  if (occupied)
    window->addToolBarBreak(area);
  window->addToolBar(area, m_widget);
}

// Rebuilds from scratch, so calling it for a shown toolbar moves it to its recorded place. In
// flags, 8 leaves a floating widget unmoved and 4 leaves the widget hidden; StartDrag passes 12,
// both together, since it moves and shows the widget itself.
void CVyToolBarImpl::CreateWidget(int flags)
{
  DestroyWidget(flags);
  QMainWindow* window = MainWindow();
  if (!m_item)
    return;
  m_widget = new CVyToolBarWidget(window, this);
  m_widget->setIconSize(ToolbarIconSize());
  m_widget->setFloatable(true);
  m_widget->setObjectName(m_item->GetObjectName().toQString());
  m_widget->setWindowTitle(m_item->GetName().toQString());
  CreateSubToolbar(m_widget, m_item->GetChildren());
  // Listeners are told once the buttons are in, but before the toolbar is placed or shown.
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyUI* ui = hub->GetVyUI())
      ui->Fire_OnToolbarWidgetCreated(m_item, m_widget);
  const bool blocked = m_action->blockSignals(true);
  m_action->setChecked(true);
  m_action->blockSignals(blocked);
  if (!window || !m_registry)
    return;

  // A copy, so changes to the layout's records while the toolbar is being placed cannot alter it
  // midway.
  const ToolBarData record = *m_registry->Layout().toolBarData(m_item->GetObjectName(), true);
  if ((m_registry->TopLevelMode() || record.floating) && CVyUtils::isPointOnVisibleScreen(record.position)) {
    // Added to the window first and made a floating window by its flags afterwards, so the
    // window's layout knows it; DestroyWidget and the registry's SaveState both look the widget up
    // there.
    window->addToolBar(ToArea(record.area), m_widget);
    m_widget->setFloatable(true);
    m_widget->setWindowFlags(m_widget->windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    if (!(flags & 8))
      m_widget->move(record.position);
    // As wide as it was and never narrower than its buttons: a floating toolbar made from the
    // dock's layout would hide the last ones.
    m_widget->resize(m_widget->sizeHint().expandedTo(record.size));
    if (!(flags & 4)) {
      m_widget->show();
      // Shown as a window of its own it takes a frame: its hint grows by it.
      m_widget->resize(m_widget->sizeHint().expandedTo(record.size));
    }
    return;
  }
  // A floating record off every screen docks in its area instead.
  PlaceDocked(record);
  if (!(flags & 4))
    m_widget->show();
}

// Adds the children in collection order and passes over null ones. The result is true on every
// path, including when there is nothing to fill.
bool CVyToolBarImpl::CreateSubToolbar(CVyToolBarWidget* widget, CVyUIToolbarItemCollection* items)
{
  if (!widget || !items)
    return true;
  bool viewTilesMet = false;
  for (int i = 0; i < items->GetCount(); ++i) {
    CVyUIToolbarItem* item = items->GetItem(i);
    if (!item)
      continue;
    // Posted once at most, however many items match. Being queued, it reaches the widget from the
    // event loop, after this loop has filled it.
    if (!viewTilesMet && CheckItemOfViewTiles(item->GetUID())) {
      viewTilesMet = true;
      QCoreApplication::postEvent(widget, new QEvent(QEvent::ToolBarChange));
    }
    switch (item->GetType()) {
    case CVyUIToolbarItem::kControl:
      // A combo box needs the width of a horizontal toolbar.
      if (widget->orientation() == Qt::Horizontal) {
        if (QWidget* control = item->CreateControl(widget))
          widget->addWidget(control);
      }
      break;
    case CVyUIToolbarItem::kFlyout: {
      auto* button = new CVyFlyoutToolButton(item, widget);
      // A flyout with no toolbar behind it would be a button that opens nothing, so it is deleted
      // before it is added.
      if (button->hasFlyoutToolbar())
        widget->addWidget(button);
      else
        delete button;
      break;
    }
    default: {
      if (item->IsSeparator()) {
        widget->addSeparator();
        break;
      }
      // An action the item already has is reused; a new one is made only if there is none.
      QAction* action = item->GetAction();
      if (!action)
        action = item->CreateToolbarAction(widget);
      if (!action)
        break;
      item->SetAction(action);
      // The item owns its action for the widget's life; the widget frees it when it goes.
      action->setParent(widget);
      widget->addAction(action);
      // A button named by nothing of its own takes its command's name.
      QString text = item->GetName().toQString();
      if (text.isEmpty() && item->GetDefinition())
        text = item->GetDefinition()->GetName().toQString();
      action->setText(text);
      // Without an image the button shows its name, not an empty square.
      if (action->icon().isNull())
        if (auto* button = qobject_cast<QToolButton*>(widget->widgetForAction(action)))
          button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      break;
    }
    }
  }
  widget->resize(widget->sizeHint());
  return true;
}

// Takes the toolbar out of the matrix, rebuilds it as a window at the pointer and sends it a press
// and a move, so that QToolBar's own drag carries on. An item that is missing or not movable also
// gives true; false means that no widget could be built.
bool CVyToolBarImpl::StartDrag(const QPoint& globalPos)
{
  if (!m_item || !m_item->GetMovable())
    return true;
  m_item->SetInMatrixToolbar(false);
  // Out of the matrix, so that it is not shown there and floating at once.
  if (auto* window = dynamic_cast<CVyMainWindowImpl*>(MainFrame()))
    if (auto* matrix = qobject_cast<CVyMatrixToolbar*>(window->GetMatrixToolbar())) {
      matrix->RemoveToolbar(m_item->GetUID());
      matrix->UpdateToolbarsIndices();
    }
  CreateWidget(12);
  if (!m_widget)
    return false;
  m_widget->setFloatable(true);
  // This replaces the flags rather than adding to them. Past the X11 window manager and on top of
  // other windows, the toolbar can follow the pointer freely.
  m_widget->setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                           Qt::WindowStaysOnTopHint);
  m_widget->setOrientation(Qt::Horizontal);
  m_widget->move(globalPos);
  m_widget->show();
  // The toolbar's own drag goes on under the pointer.
  const QRect children = m_widget->childrenRect();
  // A point halfway to the first child, in the strip where the toolbar has its handle, since
  // QToolBar starts a drag only from there. A children rectangle with left 10 and bottom 31 gives
  // (5, 16).
  const QPoint grip(qRound(children.left() / 2.0), qRound(children.bottom() / 2.0));
  QMouseEvent press(QEvent::MouseButtonPress, grip, m_widget->mapToGlobal(grip), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_widget, &press);
  // The move carries the real pointer position with the left button held; its distance from the
  // press is what gets the drag going.
  const QPoint under = m_widget->mapFromGlobal(globalPos);
  QMouseEvent move(QEvent::MouseMove, under, globalPos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_widget, &move);
  return true;
}

// State 0 floats the toolbar, 1 to 4 dock it left, right, top or bottom, and 5 puts it into the
// matrix; other values only refresh the icon size. x and y count only for state 0, and only if the
// toolbar is not floating yet.
void CVyToolBarImpl::SetState(int state, int x, int y)
{
  QMainWindow* window = MainWindow();
  if (!m_item || !window)
    return;
  if (!m_widget)
    return;
  UpdateWidget();
  switch (state) {
  case 0:
    if (!m_widget->isFloating()) {
      m_widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
      m_widget->move(x, y);
    }
    m_widget->show();
    break;
  case 1:
  case 2:
  case 3:
  case 4: {
    static const Qt::ToolBarArea areas[] = {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                            Qt::BottomToolBarArea};
    // Removing the toolbar hides it, hence the show() after it is added to the new area.
    window->removeToolBar(m_widget);
    window->addToolBar(areas[state - 1], m_widget);
    m_widget->show();
    break;
  }
  case 5:
    DestroyWidget(0);
    m_item->SetInMatrixToolbar(true);
    m_item->SetMatrixToolbarIndex(-1);
    break;
  default:
    break;
  }
}
