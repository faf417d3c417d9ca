/*
 * Shows one toolbar of the matrix as a titled, collapsible block, or as a compact set of grouped
 * buttons in the small view. A sync builds both sets of buttons from the same toolbar item, and
 * switching the view only changes which set is visible. Clicks on the header or the arrow flip the
 * expanded state, which is written back to the item. A left drag past the system's drag distance
 * hands over to the toolbar object from the registry, which then runs the drag.
 */
#include "mainwindow/cvymatrixtoolbar.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "mainwindow/cvyflyouttoolbutton.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
QSize toolbarIconSize()
{
  const int side = CVyUtils::GetToolbarsIconSize();
  return QSize(side, side);
}
} // namespace

CVyMatrixToolbarWidgetHeader::CVyMatrixToolbarWidgetHeader(QWidget* parent) : QFrame(parent) {}

// Notes the press for the click test on release. The base handler leaves the event unaccepted, so
// it travels on to the toolbar widget, which can start a drag from the same press.
void CVyMatrixToolbarWidgetHeader::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton) {
    m_pressed = true;
    m_pressPos = parentWidget() ? mapToParent(event->pos()) : event->pos();
  }
  QFrame::mousePressEvent(event);
}

void CVyMatrixToolbarWidgetHeader::mouseReleaseEvent(QMouseEvent* event)
{
  const QPoint at = parentWidget() ? mapToParent(event->pos()) : event->pos();
  // Only a release at exactly the pressed position counts as a click: pressed at (10, 5) and
  // released at (11, 5), nothing is emitted. This keeps a drag by the header from also toggling
  // the toolbar.
  if (event->button() == Qt::LeftButton && m_pressed && at == m_pressPos)
    emit signal_HeaderPressed();
  if (event->button() == Qt::LeftButton)
    m_pressed = false;
  QFrame::mouseReleaseEvent(event);
}

CVyMatrixToolbarWidgetNameLabel::CVyMatrixToolbarWidgetNameLabel(QWidget* parent) : QLabel(parent) {}

void CVyMatrixToolbarWidgetNameLabel::SetText(const QString& text)
{
  // The raw text is set first because UpdateText reads it back through text() to learn the new
  // full name.
  setText(text);
  UpdateText(width());
}

// Keeps the full name apart from the shown one. A text that matches neither stored string came
// from outside and becomes the new full name; after a resize text() equals the shown string, so
// the full name survives and a wider label can show it again.
void CVyMatrixToolbarWidgetNameLabel::UpdateText(int width)
{
  if (text() != m_fullText && text() != m_shownText)
    m_fullText = text();
  const QString elided = fontMetrics().elidedText(m_fullText, Qt::ElideRight, width);
  if (elided != m_shownText) {
    m_shownText = elided;
    setText(m_shownText);
    // The tooltip carries the full name only while the label is cut short.
    setToolTip(m_shownText != m_fullText ? m_fullText : QString());
  } else if (text() != m_shownText) {
    // Reached when the full name was set again at an unchanged width: the elided result is the
    // same as before, but the label holds the raw text and must be put back.
    setText(m_shownText);
  }
}

// A minimum width of zero lets the layout squeeze the label below its text width; the name is then
// elided instead of widening the whole column.
QSize CVyMatrixToolbarWidgetNameLabel::minimumSizeHint() const
{
  QSize hint = QLabel::minimumSizeHint();
  hint.setWidth(0);
  return hint;
}

void CVyMatrixToolbarWidgetNameLabel::resizeEvent(QResizeEvent* event)
{
  QLabel::resizeEvent(event);
  UpdateText(width());
}

// Stacks the header, the full button area, the separator and the grouped button area in one column
// without gaps. All four exist from the start, and setSmallView decides which are shown.
CVyMatrixToolbarWidget::CVyMatrixToolbarWidget(bool wrapped, QWidget* parent)
  : QWidget(parent), m_wrapped(wrapped)
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CVyMatrixToolbarWidget"));
  resize(161, 132);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setWindowTitle(QCoreApplication::translate("CVyMatrixToolbarWidget", "CVyMatrixToolbarTreeWidget"));
  auto* vertical = new QVBoxLayout(this);
  vertical->setObjectName(QStringLiteral("verticalLayout"));
  vertical->setSpacing(0);
  vertical->setContentsMargins(0, 0, 0, 0);

  m_frame = new QFrame(this);
  m_frame->setObjectName(QStringLiteral("frame"));
  m_frame->setFrameShape(QFrame::StyledPanel);
  m_frame->setFrameShadow(QFrame::Plain);
  auto* headerLayout = new QHBoxLayout(m_frame);
  headerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  headerLayout->setSpacing(6);
  headerLayout->setContentsMargins(1, 0, 1, 0);
  m_header = new CVyMatrixToolbarWidgetHeader(m_frame);
  m_header->setObjectName(QStringLiteral("textFrame"));
  m_header->setFrameShape(QFrame::NoFrame);
  auto* textLayout = new QHBoxLayout(m_header);
  textLayout->setObjectName(QStringLiteral("horizontalLayout"));
  textLayout->setSpacing(6);
  textLayout->setContentsMargins(0, 0, 0, 0);
  m_name = new CVyMatrixToolbarWidgetNameLabel(m_header);
  m_name->setObjectName(QStringLiteral("name"));
  QFont bold = m_name->font();
  bold.setWeight(75);
  m_name->setFont(bold);
  m_name->setText(QCoreApplication::translate("CVyMatrixToolbarWidget", "TextLabel"));
  textLayout->addWidget(m_name);
  headerLayout->addWidget(m_header, 1);
  m_arrowButton = new QToolButton(m_frame);
  m_arrowButton->setObjectName(QStringLiteral("toolButton"));
  m_arrowButton->setMaximumSize(18, 18);
  m_arrowButton->setAutoRaise(true);
  m_arrowButton->setArrowType(Qt::UpArrow);
  headerLayout->addWidget(m_arrowButton);
  vertical->addWidget(m_frame);

  m_buttonWidget = new QWidget(this);
  m_buttonWidget->setObjectName(QStringLiteral("buttonWidget"));
  m_buttonLayout = new CVyFlowLayout(m_buttonWidget, 1, 1, 1, -1);
  vertical->addWidget(m_buttonWidget);

  m_separator = new QWidget(this);
  m_separator->setObjectName(QStringLiteral("separator"));
  auto* grid = new QGridLayout(m_separator);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(0);
  grid->setContentsMargins(1, 0, 1, 0);
  auto* line = new QFrame(m_separator);
  line->setObjectName(QStringLiteral("frame_2"));
  line->setEnabled(false);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  line->setLineWidth(1);
  grid->addWidget(line, 0, 0);
  vertical->addWidget(m_separator);
  // Has to be computed before the group layout below, which takes it as an argument. The margin
  // counts twice: a line hint of 3 and a margin of 2 would give 7.
  m_separatorHeight = line->sizeHint().height() + 2 * m_separatorMargin;

  m_groupButtonWidget = new QWidget(this);
  m_groupButtonWidget->setObjectName(QStringLiteral("groupButtonWidget"));
  m_groupButtonWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_groupLayout = new CVyFlowLayout(m_groupButtonWidget, 1, 1, m_separatorHeight, -1);
  vertical->addWidget(m_groupButtonWidget);

  setSmallView(false);
  m_expanded = true;
  connect(m_arrowButton, &QToolButton::clicked, this, &CVyMatrixToolbarWidget::toggleToolbar);
  connect(m_header, &CVyMatrixToolbarWidgetHeader::signal_HeaderPressed, this,
          &CVyMatrixToolbarWidget::toggleToolbar);
  // QWidget::setStyle takes no ownership, so the one style instance can be shared by the buttons.
  m_arrowButton->setStyle(CVyMacStyleMatrixToolbar::GetInstance());
  setAutoFillBackground(false);
}

CVyMatrixToolbarWidget::~CVyMatrixToolbarWidget() = default;

// Keeps the pointer without owning it, so the item must stay alive until it is replaced; null
// empties both areas. Unless the widget is wrapped, it then adopts the item's expanded state
// through a toggle, which writes the same value back to the item.
void CVyMatrixToolbarWidget::setToolbarItem(CVyUIToolbarItem* item)
{
  m_item = item;
  syncToolbar();
  if (!m_wrapped && m_item && m_item->IsExpanded() != m_expanded)
    toggleToolbar();
}

// Fixes the button at its size hint. Style and icon size must be set before the hint is taken,
// since it depends on both.
void CVyMatrixToolbarWidget::AdjustButtonSize(QToolButton* button, bool withMenu)
{
  if (!button)
    return;
  button->setStyle(CVyMacStyleMatrixToolbar::GetInstance());
  button->setAutoRaise(true);
  button->setIconSize(toolbarIconSize());
  const QToolButton::ToolButtonPopupMode previous = button->popupMode();
  // The popup mode is switched only for the measurement, so that the hint includes room for the
  // menu arrow. The earlier mode is restored because the button may end up without a menu.
  if (withMenu)
    button->setPopupMode(QToolButton::MenuButtonPopup);
  const QSize hint = button->sizeHint();
  button->setPopupMode(previous);
  button->setMinimumSize(hint);
  button->setMaximumSize(hint);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QPalette palette = button->palette();
  palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
  button->setPalette(palette);
}

// Empties an area that must have a layout. takeAt hands the layout entry to the caller but does
// not delete its widget, so both are deleted here; a group menu goes with the button that is its
// parent.
void CVyMatrixToolbarWidget::clearArea(QWidget* area)
{
  QLayout* layout = area->layout();
  while (QLayoutItem* entry = layout->takeAt(0)) {
    delete entry->widget();
    delete entry;
  }
}

// Rebuilds both button sets from the item's children. Children between two separators form a
// group: for A, B, separator, C the full area gets A, B and C, while the small area gets A with a
// menu of A and B, and then C without a menu.
void CVyMatrixToolbarWidget::syncToolbar()
{
  clearArea(m_buttonWidget);
  clearArea(m_groupButtonWidget);
  if (!m_item)
    return;
  m_name->SetText(m_item->GetName());
  setObjectName(m_item->GetUID());
  CVyUIToolbarItemCollection* children = m_item->GetChildren();
  const int count = children ? children->GetCount() : 0;
  QToolButton* head = nullptr;
  for (int i = 0; i < count; ++i) {
    CVyUIToolbarItem* child = children->GetItem(i);
    if (!child)
      continue;
    if (child->IsSeparator()) {
      // Ends the group, so the next button becomes the head of a new one.
      head = nullptr;
      continue;
    }
    QToolButton* expandedButton = nullptr;
    QToolButton* smallButton = nullptr;
    // Controls get no button and leave the head as it is, so a group continues across them.
    if (child->GetType() == CVyUIToolbarItem::kControl)
      continue;
    if (child->GetType() == CVyUIToolbarItem::kFlyout) {
      expandedButton = new CVyFlyoutToolButton(child, m_buttonWidget);
      smallButton = new CVyFlyoutToolButton(child, m_groupButtonWidget);
    } else {
      QAction* action = child->GetAction();
      // A missing action is created once and stored in the child; the full and the small button
      // then share it, along with its state.
      if (!action) {
        action = child->CreateToolbarAction(nullptr);
        if (action)
          child->SetAction(action);
      }
      expandedButton = new QToolButton(m_buttonWidget);
      smallButton = new QToolButton(m_groupButtonWidget);
      if (action) {
        expandedButton->setDefaultAction(action);
        smallButton->setDefaultAction(action);
        expandedButton->setEnabled(action->isEnabled());
        smallButton->setEnabled(action->isEnabled());
      }
    }
    AdjustButtonSize(expandedButton, false);
    m_buttonLayout->addWidget(expandedButton);
    AdjustButtonSize(smallButton, true);
    // A later member of a group only adds its action to the head's menu. If the head has no action
    // yet, the first enabled one becomes its face. The member's own small button was needed just
    // to obtain the action and is deleted.
    if (head) {
      if (QAction* action = smallButton->defaultAction()) {
        head->menu()->addAction(action);
        if (!head->defaultAction() && action->isEnabled())
          head->setDefaultAction(action);
      }
      delete smallButton;
      continue;
    }
    m_groupLayout->addWidget(smallButton);
    head = smallButton;
    // The menu is made only if the next child continues the group, and it starts with the head's
    // own action so that the head can be chosen again after another action has replaced it.
    CVyUIToolbarItem* next = i + 1 < count ? children->GetItem(i + 1) : nullptr;
    if (next && !next->IsSeparator()) {
      auto* menu = new QMenu(smallButton);
      if (smallButton->defaultAction())
        menu->addAction(smallButton->defaultAction());
      smallButton->setMenu(menu);
      smallButton->setPopupMode(QToolButton::MenuButtonPopup);
      connect(menu, &QMenu::triggered, this, &CVyMatrixToolbarWidget::changeIcon);
    }
  }
  // Applies the current view again, so that the rebuilt layouts drop cached sizes and the right
  // areas are visible.
  setSmallView(m_small);
}

// The expanded state matters only in the full view; the small view shows the grouped buttons even
// for a collapsed toolbar. m_expanded is left alone, so going back restores the earlier state.
void CVyMatrixToolbarWidget::setSmallView(bool smallView)
{
  m_small = smallView;
  m_buttonLayout->invalidate();
  m_groupLayout->invalidate();
  if (smallView) {
    m_frame->hide();
    m_buttonWidget->hide();
    m_separator->setVisible(!m_wrapped);
    m_groupButtonWidget->show();
  } else {
    m_frame->show();
    m_buttonWidget->setVisible(m_expanded);
    m_separator->hide();
    m_groupButtonWidget->hide();
  }
}

void CVyMatrixToolbarWidget::toggleToolbar()
{
  m_expanded = !m_expanded;
  // In the small view only the state, the arrow and the item change; the button area follows when
  // the full view returns.
  if (!m_small)
    m_buttonWidget->setVisible(m_expanded);
  m_arrowButton->setArrowType(m_expanded ? Qt::UpArrow : Qt::DownArrow);
  if (m_item)
    m_item->SetExpanded(m_expanded);
}

void CVyMatrixToolbarWidget::expandToolbar(bool expand)
{
  if (expand != m_expanded)
    toggleToolbar();
}

// The buttons were pinned to a fixed size, so a new icon size alone would not resize them. Two
// temporary buttons supply the new sizes, one plain and one with room for the menu arrow.
void CVyMatrixToolbarWidget::OnIconSizeChanged()
{
  QToolButton plain;
  plain.setIconSize(toolbarIconSize());
  const QSize plainSize = plain.sizeHint();
  QToolButton withMenu;
  withMenu.setIconSize(toolbarIconSize());
  withMenu.setPopupMode(QToolButton::MenuButtonPopup);
  const QSize menuSize = withMenu.sizeHint();
  for (QToolButton* button :
       m_buttonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    button->setFixedSize(plainSize);
    button->setIconSize(toolbarIconSize());
  }
  for (QToolButton* button :
       m_groupButtonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Only group heads own a menu and get the wider size.
    button->setFixedSize(button->menu() ? menuSize : plainSize);
    button->setIconSize(toolbarIconSize());
  }
  m_buttonLayout->invalidate();
  m_groupLayout->invalidate();
}

// Makes the chosen action the face of its group button. The button is found as the parent of the
// sending menu, so this works only as a slot of such a menu; a direct call has no sender and
// changes nothing. Disabled actions are ignored.
void CVyMatrixToolbarWidget::changeIcon(QAction* action)
{
  auto* menu = qobject_cast<QMenu*>(sender());
  auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr;
  if (button && action && action->isEnabled())
    button->setDefaultAction(action);
}

bool CVyMatrixToolbarWidget::event(QEvent* event)
{
  if (event->type() == QEvent::StatusTip) {
    // If the services, the main frame or the status bar is missing, the event is marked as ignored
    // instead.
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
      bar->SetText(CVyString(static_cast<QStatusTipEvent*>(event)->tip()), true);
    else
      event->ignore();
  }
  return QWidget::event(event);
}

void CVyMatrixToolbarWidget::mousePressEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  m_pressed = true;
  // Stored in the parent's coordinates, the same as in the move handler, so that the two points
  // can be subtracted.
  m_pressPoint = mapToParent(event->pos());
  event->accept();
}

// Consumes the release that ends an armed press without a drag; other releases go to the base
// class.
void CVyMatrixToolbarWidget::mouseReleaseEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && m_pressed) {
    m_pressed = false;
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void CVyMatrixToolbarWidget::mouseMoveEvent(QMouseEvent* event)
{
  if (!m_pressed) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint moved = mapToParent(event->pos()) - m_pressPoint;
  // The distance is the sum of both axes and must exceed the limit: with a limit of 10, a move by
  // (6, 4) is not enough, while (6, 5) starts the drag.
  if (moved.manhattanLength() <= QApplication::startDragDistance() || !m_item) {
    event->accept();
    return;
  }
  CVyToolBarsImpl* registry = vyToolBarsImpl();
  CVyToolBarImpl* toolbar = registry ? registry->Find(m_item->GetObjectName()) : nullptr;
  // A toolbar that the registry does not find is created from the item when its drag begins.
  if (!toolbar && registry)
    toolbar = new CVyToolBarImpl(m_item, registry);
  if (toolbar && toolbar->StartDrag(event->globalPos())) {
    // The press is cleared only once the drag has started, so after a refusal the next move tries
    // again.
    m_pressed = false;
    event->accept();
  }
}
