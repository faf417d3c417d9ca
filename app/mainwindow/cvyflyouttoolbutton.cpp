/*
 * Provides toolbar buttons that open a popup toolbar of related commands, and a layout that sets
 * items out in rows of equal cells. Build fills a button's popup from the UI definition, nesting
 * further flyout buttons in it. A press starts a timer or opens the popup; the popup follows the
 * mouse, and on release it notes the action under the pointer and forwards the release to its
 * button. That button either triggers the action or, when it sits in another flyout itself, passes
 * it outward.
 */
#include "mainwindow/cvyflyouttoolbutton.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>
#include <QWidgetItem>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"

namespace
{
CVyUI* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

// Aliases are tried on all toolbars of the group before any UID, so an alias on a later toolbar
// wins over a matching UID on an earlier one.
CVyUIToolbarItem* FindIn(CVyUIGroup* group, const CVyString& id)
{
  CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
  if (!toolbars)
    return nullptr;
  for (int i = 0; i < toolbars->GetCount(); ++i)
    if (CVyUIToolbarItem* item = toolbars->GetItem(i))
      if (item->HasAlias(id))
        return item;
  for (int i = 0; i < toolbars->GetCount(); ++i)
    if (CVyUIToolbarItem* item = toolbars->GetItem(i))
      if (item->GetUID() == id)
        return item;
  return nullptr;
}

// The toolbar a flyout id names: "group.toolbar", else the item's own group, else any group.
CVyUIToolbarItem* FindTarget(CVyUIToolbarItem* item, const CVyString& id)
{
  CVyUI* ui = UIManager();
  const QString text = id.toQString();
  const int dot = text.indexOf(QLatin1Char('.'));
  // An id such as "main.draw" is split at its first dot into group "main" and toolbar "draw". When
  // that finds nothing, the searches below use the whole id, dot included.
  if (dot > 0 && ui)
    if (CVyUIToolbarItem* found =
          FindIn(ui->GetGroup(CVyString(text.left(dot))), CVyString(text.mid(dot + 1))))
      return found;
  if (CVyUIToolbarItem* found = FindIn(item->GetOwnerGroup(), id))
    return found;
  if (!ui)
    return nullptr;
  std::unique_ptr<CVyUIIterator> groups(ui->CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next())
    if (CVyUIToolbarItem* found = FindIn(static_cast<CVyUIGroup*>(groups->GetItem()), id))
      return found;
  return nullptr;
}

CVyFlyoutToolBar* FlyoutOf(QWidget* widget) { return qobject_cast<CVyFlyoutToolBar*>(widget); }
} // namespace

// ---- button

CVyFlyoutToolButton::CVyFlyoutToolButton(CVyUIToolbarItem* item, QWidget* parent) : QToolButton(parent)
{
  setFocusPolicy(Qt::NoFocus);
  // The flyout toolbar is the popup; QToolButton's own delayed menu would open the empty
  // marker menu modally over it.
  disconnect(this, SIGNAL(pressed()), this, SLOT(_q_buttonPressed()));
  if (item)
    Build(item);
}

CVyFlyoutToolButton::~CVyFlyoutToolButton()
{
  if (m_popupTimer.isActive())
    m_popupTimer.stop();
  delete m_flyout;
}

void CVyFlyoutToolButton::Build(CVyUIToolbarItem* item)
{
  // Set before any child is built, because nested buttons compare their ids with it. Without a
  // usable target the button gets neither popup nor menu, and presses on it are then ignored.
  m_flyoutId = item->GetFlyoutID();
  CVyUIToolbarItem* target = FindTarget(item, m_flyoutId);
  if (!target || target->IsObsolete())
    return;
  m_flyout = new CVyFlyoutToolBar(this);
  m_hasOwnIcon = target->hasOwnIcon();
  CVyUIToolbarItemCollection* children = target->GetChildren();
  bool firstAction = true;
  for (int i = 0; children && i < children->GetCount(); ++i) {
    CVyUIToolbarItem* child = children->GetItem(i);
    if (!child)
      continue;
    if (child->GetType() == CVyUIToolbarItem::kButton) {
      if (child->IsSeparator()) {
        m_flyout->addSeparator();
        continue;
      }
      // A shared action stays with its owner; one made here belongs to the flyout.
      QAction* action = child->GetAction();
      if (!action)
        action = child->CreateToolbarAction(m_flyout);
      if (!action)
        continue;
      m_flyout->addAction(action);
      // The first usable action becomes the default, which gives the button its face and is what a
      // plain click runs; separators and children without an action do not count. A target with a
      // definition or an icon of its own gets no default here.
      if (firstAction && !target->GetDefinition() && !defaultAction() && !m_hasOwnIcon)
        setDefaultAction(action);
      firstAction = false;
    } else if (child->GetType() == CVyUIToolbarItem::kFlyout) {
      if (isAlreadyReferenced(child->GetFlyoutID()))
        continue;
      auto* nested = new CVyFlyoutToolButton(nullptr, m_flyout);
      // Built after parenting so that the cycle test sees the chain.
      nested->Build(child);
      if (!nested->hasFlyoutToolbar()) {
        delete nested;
        continue;
      }
      m_flyout->addWidget(nested);
      if (!target->GetDefinition() && !m_hasOwnIcon && nested->defaultAction() && !defaultAction())
        setDefaultAction(nested->defaultAction());
    }
  }
  if (target->GetDefinition() && m_hasOwnIcon)
    setIcon(target->GetDefinition()->GetIcon(CVyUtils::GetToolbarsIconSize()));
  // Only marks the button as having a popup; the flyout toolbar is what shows.
  setMenu(new QMenu(this));
}

// Compares the id with this button and then with each button outward through the enclosing popups.
// If A holds B and B holds A, B's button climbs to A's and finds the id there, so Build skips the
// inner A and the recursion ends.
bool CVyFlyoutToolButton::isAlreadyReferenced(const CVyString& id) const
{
  if (id == m_flyoutId)
    return true;
  if (CVyFlyoutToolBar* outer = FlyoutOf(parentWidget()))
    if (auto* owner = qobject_cast<CVyFlyoutToolButton*>(outer->parentWidget()))
      return owner->isAlreadyReferenced(id);
  return false;
}

void CVyFlyoutToolButton::showMenu()
{
  if (menu())
    showFlyout();
}

void CVyFlyoutToolButton::hideMenu()
{
  if (menu() && m_flyout)
    m_flyout->hide();
}

void CVyFlyoutToolButton::showFlyout()
{
  m_popupTimer.stop();
  if (!m_flyout)
    return;
  int offset = 0;
  bool addExtent = true;
  if (auto* bar = qobject_cast<QToolBar*>(parentWidget())) {
    m_flyout->setOrientation(bar->orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
    m_flyout->adjustSize();
    QMainWindow* window = nullptr;
    for (QWidget* up = bar->parentWidget(); up && !window; up = up->parentWidget())
      window = qobject_cast<QMainWindow*>(up);
    const Qt::ToolBarArea area = window ? window->toolBarArea(bar) : Qt::TopToolBarArea;
    // At the bottom or right edge the popup opens back towards the window's middle: for a button
    // at y 900 and a popup 120 high it goes to 780 and ends at the button's top. Otherwise it
    // starts past the button's far edge.
    if (area == Qt::BottomToolBarArea) {
      offset = m_flyout->height();
      addExtent = false;
    } else if (area == Qt::RightToolBarArea) {
      offset = m_flyout->width();
      addExtent = false;
    }
  }
  const QPoint anchor = mapToGlobal(QPoint(0, 0));
  if (m_flyout->orientation() == Qt::Horizontal)
    m_flyout->move(anchor.x() + (addExtent ? width() : 0) - offset, anchor.y());
  else
    m_flyout->move(anchor.x(), anchor.y() + (addExtent ? height() : 0) - offset);
  m_flyout->show();
}

void CVyFlyoutToolButton::timerEvent(QTimerEvent* event)
{
  if (event->timerId() == m_popupTimer.timerId())
    showFlyout();
  else
    QToolButton::timerEvent(event);
}

void CVyFlyoutToolButton::mousePressEvent(QMouseEvent* event)
{
  if (!menu() || popupMode() == QToolButton::MenuButtonPopup) {
    event->ignore();
    return;
  }
  const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
  // With a delay of 600 ms and DelayedPopup, a release before the time is up stops the timer, so a
  // short click runs the default action without opening the popup.
  if (delay > 0 && !m_popupTimer.isActive() && popupMode() == QToolButton::DelayedPopup)
    m_popupTimer.start(delay, this);
  else if (delay == 0 || popupMode() == QToolButton::InstantPopup)
    showFlyout();
  QAbstractButton::mousePressEvent(event);
}

void CVyFlyoutToolButton::mouseReleaseEvent(QMouseEvent* event)
{
  m_popupTimer.stop();
  if (!m_flyout) {
    event->ignore();
    return;
  }
  m_flyout->hide();
  // Read before reset, which clears it. No pick and a release over the button itself means the
  // default action; a release elsewhere without a pick runs nothing.
  QAction* action = m_flyout->selectedAction();
  m_flyout->reset();
  if (!action) {
    const QPoint inParent = parentWidget() ? mapToParent(event->pos()) : event->pos();
    if (geometry().contains(inParent))
      action = defaultAction();
    else {
      QAbstractButton::mouseReleaseEvent(event);
      return;
    }
  }
  if (!action)
    return;
  if (!m_hasOwnIcon) {
    // The ordinary release must not trigger the pick a second time.
    setDefaultAction(nullptr);
    QAbstractButton::mouseReleaseEvent(event);
    // The picked action becomes the new default, so the button shows it and a plain click repeats
    // it.
    setDefaultAction(action);
  } else {
    QAbstractButton::mouseReleaseEvent(event);
  }
  // The outer flyout keeps this pick rather than taking the action under the pointer, which leaves
  // the triggering to the outermost button.
  if (CVyFlyoutToolBar* outer = FlyoutOf(parentWidget()))
    outer->setSelectedAction(action);
  else
    action->activate(QAction::Trigger);
}

// ---- popup

CVyFlyoutToolBar::CVyFlyoutToolBar(QWidget* parent) : QToolBar(parent)
{
  setObjectName(QStringLiteral("flyoutToolbar"));
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setOrientation(Qt::Vertical);
  setWindowFlags(windowFlags() | Qt::Popup);
  hide();
}

void CVyFlyoutToolBar::reset()
{
  m_hovered = nullptr;
  m_selected = nullptr;
}

bool CVyFlyoutToolBar::event(QEvent* event)
{
  if (event->type() == QEvent::Show)
    reset();
  if (event->type() == QEvent::StatusTip) {
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
      bar->SetText(CVyString(static_cast<QStatusTipEvent*>(event)->tip()), true);
    else
      event->ignore();
    return true;
  }
  return QToolBar::event(event);
}

// Gives the children their hover events by hand: leave once the child changes, enter on each move
// over one. A nested flyout button opens its popup at once, without the delay of a press.
void CVyFlyoutToolBar::mouseMoveEvent(QMouseEvent* event)
{
  QWidget* child = childAt(event->pos());
  if (m_hovered && m_hovered != child) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_hovered, &leave);
  }
  if (child) {
    m_hovered = child;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(child, &enter);
    auto* nested = qobject_cast<CVyFlyoutToolButton*>(child);
    if (nested && nested != parentWidget() && nested->menu())
      nested->showFlyout();
    else
      QToolTip::showText(child->mapToGlobal(QPoint(child->width(), 0)), child->toolTip(), child);
  } else {
    QWidget* under = QApplication::widgetAt(event->globalPos());
    // Dragging from a nested popup back to another button of an outer flyout closes the nested
    // one; the button that opened it is exempt.
    if (under && under != parentWidget() && FlyoutOf(under->parentWidget()))
      hide();
  }
  QToolBar::mouseMoveEvent(event);
}

void CVyFlyoutToolBar::mouseReleaseEvent(QMouseEvent* event)
{
  if (m_hovered) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_hovered, &leave);
    m_hovered = nullptr;
  }
  // A pick passed up by a nested button is already here and wins. The pick must be settled before
  // the release is forwarded, as the owner reads it while sendEvent runs.
  if (!m_selected)
    m_selected = actionAt(event->pos());
  if (QWidget* owner = parentWidget()) {
    const QPoint local = owner->mapFromGlobal(event->globalPos());
    QMouseEvent forwarded(event->type(), local, event->globalPos(), event->button(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(owner, &forwarded);
  }
}

// ---- flow layout

CVyFlowLayout::CVyFlowLayout(QWidget* parent, int margin, int spacing, int rowSpacing, int cellSize)
  : QLayout(parent), m_rowSpacing(rowSpacing), m_cellSize(cellSize)
{
  setContentsMargins(margin, margin, margin, margin);
  setSpacing(spacing);
}

CVyFlowLayout::~CVyFlowLayout()
{
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

int CVyFlowLayout::margin() const { return contentsMargins().left(); }

void CVyFlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* CVyFlowLayout::itemAt(int index) const
{
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CVyFlowLayout::takeAt(int index)
{
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize CVyFlowLayout::minimumSize() const { return parentWidget() ? parentWidget()->minimumSize() : QSize(); }

QSize CVyFlowLayout::sizeHint() const
{
  const int width = parentWidget() ? parentWidget()->width() : 0;
  return QSize(width, heightForWidth(width));
}

QSize CVyFlowLayout::itemSizeHint() const
{
  // A negative cell size means measuring a tool button at the current icon size. All items share
  // that cell, whatever their own size hints say.
  if (m_cellSize >= 0)
    return QSize(m_cellSize, m_cellSize);
  QToolButton measure;
  const int side = CVyUtils::GetToolbarsIconSize();
  measure.setIconSize(QSize(side, side));
  return measure.sizeHint();
}

int CVyFlowLayout::getVisibleItemCount() const
{
  QWidget* parent = parentWidget();
  // isVisibleTo also counts items while the parent itself is still hidden, so the height can be
  // worked out before the parent is shown.
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [parent](QLayoutItem* item) {
    QWidget* widget = item->widget();
    return widget && (parent ? widget->isVisibleTo(parent) : !widget->isHidden());
  }));
}

int CVyFlowLayout::columnCount(int width) const
{
  if (m_items.isEmpty())
    return 0;
  const QSize cell = itemSizeHint();
  // Width 200, margin 5, cells of 24 and spacing 2 give 166 / 26 + 1 = 7 columns, which take 180
  // of the 190 available. The floor at 0 keeps at least one column however narrow the width, so
  // doLayout can divide by the count.
  return std::max(0, width - 2 * margin() - cell.width()) / (cell.width() + spacing()) + 1;
}

int CVyFlowLayout::rowCount(int width) const
{
  const int columns = columnCount(width);
  if (columns == 0)
    return 0;
  const int visible = getVisibleItemCount();
  return visible / columns + (visible % columns ? 1 : 0);
}

int CVyFlowLayout::heightForWidth(int width) const
{
  const int rows = rowCount(width);
  if (rows == 0)
    return 0;
  // Fifteen visible items in seven columns make three rows; with cells of 24, row spacing 4 and
  // margin 5 that is 72 + 8 + 10 = 90.
  return rows * itemSizeHint().height() + (rows - 1) * m_rowSpacing + 2 * margin();
}

int CVyFlowLayout::doLayout(const QRect& rect)
{
  if (m_items.isEmpty())
    return heightForWidth(rect.width());
  const QSize cell = itemSizeHint();
  const int columns = columnCount(rect.width());
  QWidget* parent = parentWidget();
  int n = 0;
  for (QLayoutItem* item : m_items) {
    QWidget* widget = item->widget();
    if (!widget || !(parent ? widget->isVisibleTo(parent) : !widget->isHidden()))
      continue;
    // n counts only placed items, so hidden ones leave no gap. In the same example n = 9 lands in
    // row 1, column 2, at x 57 and y 33 from the rectangle's corner.
    const int row = n / columns;
    const int column = n % columns;
    const QRect target(rect.left() + margin() + (spacing() + cell.width()) * column,
                       rect.top() + margin() + (m_rowSpacing + cell.height()) * row, cell.width(),
                       cell.height());
    if (item->geometry() != target)
      item->setGeometry(target);
    ++n;
  }
  return heightForWidth(rect.width());
}

void CVyFlowLayout::setGeometry(const QRect& rect)
{
  // The height passed in is replaced by the one the rows need; position and width stay as given.
  const int height = doLayout(rect);
  QLayout::setGeometry(QRect(rect.x(), rect.y(), rect.width(), height));
}
