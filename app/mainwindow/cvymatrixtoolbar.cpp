/*
 * Shows toolbars as child widgets of one panel, either in a single scrollable list (extended view)
 * or packed into narrow columns (small view). A list of widgets, with null slots for gaps, holds
 * the order and outlives each change of layout. Inserted toolbars are only recorded until the
 * first document opens or the panel becomes visible; after that they are laid out by index. In
 * small view, widgets that no longer fit move to the next column and flow back when space returns.
 * Changing the view tears the layout down and builds it again around the same widgets.
 */
#include "mainwindow/cvymatrixtoolbar.h"

#include <QApplication>
#include <QDebug>
#include <QDockWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvyprofilemanager.h"
#include "cvypreferences.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/newcvypalettewidget.h"
#include "docking/oldcvypalettewidget.h"
#include "preferences/cvyprofileimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
// Without system services the theme counts as 0, which the rest of the code handles as a light
// one.
int ribbonTheme()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
}

// Each step down to the matrix settings may give null, and then the result is null. The
// constructor falls back on defaults in that case, and the destructor saves nothing.
CVyPreferencesMatrixToolbar* matrixPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->MatrixToolbar() : nullptr;
}

CVyMainWindowImpl* mainWindow()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyMainWindowImpl*>(hub->GetMainFrame()) : nullptr;
}

QSize iconSize()
{
  const int side = CVyUtils::GetToolbarsIconSize();
  return QSize(side, side);
}

// Forwards the document events to the live matrix. It outlives every matrix and every document
// manager, so neither has to unregister from the other at exit, when either may be gone.
class MatrixDocumentEvents : public OdStaticRxObject<CVyDocumentManagerReactor>
{
public:
  // QPointer resets to null when the matrix is destroyed, so events that arrive later are dropped.
  QPointer<CVyMatrixToolbar> matrix;
  // The manager that already holds this reactor. The constructor compares against it so that a
  // second matrix does not add the reactor twice and get every event twice.
  CVyDocumentManager* registeredWith = nullptr;
  void DocumentCreated(CVyDocument* document) override
  {
    if (matrix)
      matrix->DocumentCreated(document);
  }
  void DocumentToBeDestroyed(CVyDocument* document) override
  {
    if (matrix)
      matrix->DocumentToBeDestroyed(document);
  }
};

// Created on first use and never deleted, so no destructor runs for it during program exit.
MatrixDocumentEvents& documentEvents()
{
  static auto* events = new MatrixDocumentEvents;
  return *events;
}

// Cache for getSmallMinWidth. The -1 matches no real icon width, so the first call measures.
int cachedSmallWidth = -1;
int cachedSmallIconWidth = -1;
} // namespace

// The separator and the switch button must exist before InitializeLayout, which places them and,
// through AddColumn, reads their heights.
CVyMatrixToolbar::CVyMatrixToolbar(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("CVyMatrixToolbar"));
  setWindowTitle(tr("Tool Matrix"));
  QPalette colours = palette();
  colours.setBrush(QPalette::Base, QBrush(colours.color(QPalette::Window)));
  setPalette(colours);
  setStyle(CVyMacStyleMatrixToolbar::GetInstance());

  m_separatorLine = new QFrame(this);
  m_separatorLine->setFrameShape(QFrame::HLine);
  m_separatorLine->setFrameShadow(QFrame::Raised);
  m_separatorLine->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_switchButton = new QToolButton(this);
  m_switchButton->setObjectName(QStringLiteral("MatrixSwitchButton"));
  m_switchButton->setStyle(CVyMacStyleMatrixToolbar::GetInstance());
  m_switchButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_switchButton->setIconSize(QSize(42, 15));
  m_switchButton->setAutoRaise(true);
  connect(m_switchButton, &QToolButton::clicked, this, &CVyMatrixToolbar::toggleSmallView);
  // Has no parent, so the destructor deletes it explicitly.
  m_dropIndicator = new QFrame;
  m_dropIndicator->setFrameStyle(QFrame::HLine);

  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &CVyMatrixToolbar::OnContextMenuRequested);

  CVyPreferencesMatrixToolbar* preferences = matrixPreferences();
  const bool extended = preferences ? preferences->GetExtendedView() : true;
  m_preferredColumnCount = preferences ? static_cast<int>(preferences->GetPreferredColumnCount()) : 1;
  // Set ahead of InitializeLayout because that method builds either columns or the single list
  // according to this flag.
  m_smallView = !extended;
  InitializeLayout();
  m_smallView = m_smallViewChosen = !extended && !m_smallViewForbidden;
  // While layout is disabled, InsertToolbar only stores widgets; EnableLayout places them later.
  m_adjusting = m_layoutEnabled = false;

  CVySystemServices* hub = GetVySystemServices();
  MatrixDocumentEvents& events = documentEvents();
  events.matrix = this;
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (documents && documents != events.registeredWith) {
    documents->AddReactor(&events);
    events.registeredWith = documents;
  }
}

// Saves the current view and column count to the profile, if one can be reached.
CVyMatrixToolbar::~CVyMatrixToolbar()
{
  if (CVyPreferencesMatrixToolbar* preferences = matrixPreferences()) {
    preferences->SetExtendedView(!m_smallView);
    // The clamp keeps a negative count from turning into a huge unsigned value.
    preferences->SetPreferredColumnCount(static_cast<unsigned int>(qMax(m_preferredColumnCount, 0)));
  }
  delete m_dropIndicator;
  // Columns docked beside the matrix belong to the main window; they go with the matrix.
  for (CVyToolMatrixColumn* column : m_columns)
    if (column->parent() != m_widgetArea)
      column->deleteLater();
}

// The widget of the dock that holds this matrix, or null if there is no main window or no such
// dock. The sizing code does nothing on null.
QWidget* CVyMatrixToolbar::dockFrame() const
{
  CVyMainWindowImpl* window = mainWindow();
  CVyDockWidgetImpl* dock = window ? window->GetDockWidgetByInternalWidget(this) : nullptr;
  return dock ? dock->GetVyWidget() : nullptr;
}

int CVyMatrixToolbar::documentCount() const
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  return documents ? documents->GetDocumentCount() : 0;
}

// Width of one column: two menu buttons plus 7 pixels, so a button hint of 30 gives 67. Building
// and measuring a button is repeated only when the toolbar icon size changes.
int CVyMatrixToolbar::getSmallMinWidth()
{
  const int iconWidth = iconSize().width();
  if (iconWidth != cachedSmallIconWidth) {
    QToolButton measure;
    measure.setIconSize(iconSize());
    measure.setPopupMode(QToolButton::MenuButtonPopup);
    cachedSmallWidth = 2 * measure.sizeHint().width() + 7;
    cachedSmallIconWidth = iconWidth;
  }
  return cachedSmallWidth;
}

// Width of six plain buttons plus 7 pixels; a button hint of 24 gives 151. Unlike the small width
// it is measured on each call.
int CVyMatrixToolbar::getLargeMinWidth()
{
  QToolButton measure;
  measure.setIconSize(iconSize());
  return 6 * measure.sizeHint().width() + 7;
}

// The arrow images live in this static library, whose resources are not registered on their own.
static void registerMatrixToolbarImages()
{
  // The static initialiser runs the registration once. Q_INIT_RESOURCE cannot be used inside a
  // namespace, so this function has to stay outside the anonymous one above.
  static const bool registered = [] {
    Q_INIT_RESOURCE(matrixtoolbar);
    return true;
  }();
  (void)registered;
}

// Maps the codes 84 to 87 to arrow images that match the theme; other codes give a null icon.
QIcon CVyMatrixToolbar::GetCustomIcon(int code)
{
  registerMatrixToolbarImages();
  const char* name = nullptr;
  switch (code) {
  case 84:
    name = "rightArrows";
    break;
  case 85:
    name = "leftArrows";
    break;
  case 86:
    name = "upArrows";
    break;
  case 87:
    name = "downArrows";
    break;
  default:
    return QIcon();
  }
  // Themes 0 and 1 take the light images, 2 and above the dark ones.
  const QString theme = ribbonTheme() < 2 ? QStringLiteral("light") : QStringLiteral("dark");
  const QString path =
    QStringLiteral(":/images/svg_icons/%1/matrixtoolbar/%2.svg").arg(theme, QLatin1String(name));
  // An icon set without these images gives an empty icon rather than a warning per use.
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Builds the widgets for the mode in m_smallView. The matrix must have no layout at this point,
// because a QWidget accepts only one; Rebuild deletes the old one first.
void CVyMatrixToolbar::InitializeLayout()
{
  m_outerLayout = new QVBoxLayout(this);
  m_outerLayout->setSpacing(0);
  m_outerLayout->setContentsMargins(1, 1, 1, 1);
  m_scrollArea = new QScrollArea;
  QPalette areaPalette = m_scrollArea->palette();
  // The alpha of 0 makes the light background fully transparent.
  areaPalette.setBrush(QPalette::Window, ribbonTheme() > 1 ? QBrush(CVyUtils::GetQuintarColor(2))
                                                           : QBrush(QColor(255, 255, 255, 0)));
  m_scrollArea->setPalette(areaPalette);
  m_scrollArea->setWidgetResizable(true);
  m_scrollArea->setFrameShape(QFrame::NoFrame);
  QSizePolicy policy = m_scrollArea->sizePolicy();
  policy.setHeightForWidth(false);
  m_scrollArea->setSizePolicy(policy);
  m_widgetArea = new QWidget;
  m_areaLayout = new QHBoxLayout(m_widgetArea);
  m_areaLayout->setContentsMargins(0, 0, 0, 0);
  m_areaLayout->setSpacing(0);
  m_scrollArea->setWidget(m_widgetArea);
  if (m_smallView) {
    AddColumn();
    // AddColumn leaves new columns hidden, so the first one is shown here.
    GetLastColumn()->show();
  } else {
    auto* expanded = new QVBoxLayout;
    expanded->setContentsMargins(0, 0, 0, 0);
    expanded->setSpacing(0);
    // This expanding spacer must remain the last item: it pushes the toolbars to the top, and
    // LayoutExpanded counts on it when it picks a position.
    expanded->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_areaLayout->addLayout(expanded);
    m_expandedLayout = expanded;
  }
  m_outerLayout->addWidget(m_scrollArea, 1);
  m_outerLayout->addStretch();
  m_outerLayout->addWidget(m_separatorLine);
  m_outerLayout->addWidget(m_switchButton);
  m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Small view needs no scroll bar, since toolbars that do not fit go to another column.
  m_scrollArea->setVerticalScrollBarPolicy(m_smallView ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  UpdateScrollBarVisibility();
}

void CVyMatrixToolbar::LayoutExpanded(CVyMatrixToolbarWidget* widget, int index)
{
  widget->setSmallView(false);
  // The position is capped so that the widget lands before the spacer. With three widgets and the
  // spacer the count is 4, so index 7 becomes 3.
  m_expandedLayout->insertWidget(qMin(index, m_expandedLayout->count() - 1), widget);
  // A widget stays hidden only if it is hidden now and its item says it is not visible in the
  // matrix. InsertToolbar hides new widgets first, which leaves the decision to the item.
  if (!widget->isHidden() || !widget->toolbarItem() || widget->toolbarItem()->IsVisibleInMatrixToolbar())
    widget->show();
  AdjustSize();
}

// Places the widgets recorded so far, in index order. Repeated calls do nothing until the closing
// of the last document clears the flag.
void CVyMatrixToolbar::EnableLayout()
{
  if (m_layoutEnabled)
    return;
  // Must be set before the loop, because LayoutSmallMode returns at once while layout is disabled.
  m_layoutEnabled = true;
  for (int i = 0; i < m_widgets.size(); ++i) {
    CVyMatrixToolbarWidget* widget = m_widgets.at(i);
    if (!widget)
      continue;
    if (m_smallView)
      LayoutSmallMode(widget, i);
    else
      LayoutExpanded(widget, i);
  }
}

// Returns true only if a new widget was created. For a toolbar already in the list just the item's
// flag and index are updated, and the result is false.
bool CVyMatrixToolbar::InsertToolbar(CVyUIToolbarItem* item, int index)
{
  if (!item)
    return false;
  const int existing = GetIndexOf(item->GetUID());
  CVyMainWindowImpl* window = mainWindow();
  if (CVyToolBarsImpl* registry = window ? window->GetToolBarsImpl() : nullptr) {
    CVyToolBarImpl* free = registry->Find(item->GetObjectName());
    // Hides the free-standing toolbar of the same item so that it is not shown twice. This has to
    // come before the item is marked as being in the matrix, since that mark is tested here.
    if (!item->IsInMatrixToolbar() && free && free->IsWidgetVisible())
      registry->SetVisibleImpl(item, false, 0);
  }
  item->SetInMatrixToolbar(true);
  item->SetMatrixToolbarIndex(index);
  if (existing != -1)
    return false;
  auto* widget = new CVyMatrixToolbarWidget(false, nullptr);
  widget->setToolbarItem(item);
  // A negative index appends. An index inside the list fills a null slot or pushes the widgets
  // there along. An index past the end pads with nulls: with 2 entries and index 5, three nulls
  // are added and the widget becomes entry 5, which lets toolbars arrive out of order.
  if (index < 0) {
    m_widgets.append(widget);
    index = m_widgets.size() - 1;
  } else if (index < m_widgets.size()) {
    if (m_widgets.at(index))
      m_widgets.insert(index, widget);
    else
      m_widgets[index] = widget;
  } else {
    while (m_widgets.size() < index)
      m_widgets.append(nullptr);
    m_widgets.append(widget);
  }
  // Stored again because a negative index has by now been replaced by the real position.
  item->SetMatrixToolbarIndex(index);
  widget->setParent(this);
  widget->hide();
  // No test of m_layoutEnabled is needed for this branch; LayoutSmallMode makes it itself.
  if (m_smallView)
    LayoutSmallMode(widget, index);
  else if (m_layoutEnabled)
    LayoutExpanded(widget, index);
  UpdateScrollBarVisibility();
  return true;
}

// Starts at the column that covers the index and walks right until the widget fits, adding columns
// at the end as needed. The walk always ends, because a freshly added column is empty and an empty
// last column takes the widget even if it is too tall.
void CVyMatrixToolbar::LayoutSmallMode(CVyMatrixToolbarWidget* widget, int index)
{
  if (!m_layoutEnabled || !widget)
    return;
  widget->setSmallView(true);
  CVyToolMatrixColumn* column = FindTargetColumn(index);
  if (!column)
    column = AddColumn();
  // Converts the matrix index to a place inside the column: index 5 in a column starting at 3
  // gives 2. An index before the start gives 0.
  int position = qMax(index - column->GetStartIndex(), 0);
  bool adjust = false;
  const int width = getSmallMinWidth();
  for (;;) {
    if (column->AbleToFitItem(widget, position, width))
      break;
    CVyToolMatrixColumn* next = m_columns.indexOf(column) + 1 < m_columns.size()
                                  ? m_columns.at(m_columns.indexOf(column) + 1)
                                  : nullptr;
    if (next) {
      column = next;
      position = 0;
      continue;
    }
    if (column->IsEmpty()) {
      // The widget is too tall even for an empty column, so the frame's size limits are worked out
      // again after the insertion.
      adjust = true;
      break;
    }
    column = AddColumn();
    position = 0;
  }
  bool overflow = false;
  column->Insert(widget, position, &overflow);
  // The insertion may push the column's last widgets past its end; they move on to the following
  // columns.
  if (overflow)
    ShiftItemsRight(column);
  if (m_columns.size() == 1)
    column->show();
  if (adjust)
    AdjustSize();
}

// Relies on the index ranges kept by the columns. An index that no range covers goes to the last
// column.
CVyToolMatrixColumn* CVyMatrixToolbar::FindTargetColumn(int index) const
{
  for (CVyToolMatrixColumn* column : m_columns)
    if (index >= column->GetStartIndex() && index <= column->GetLastIndex())
      return column;
  return GetLastColumn();
}

// Gives null after the last column. A column that is not in the list yields the first column
// instead, so loops that use this must guard against meeting the same column again.
CVyToolMatrixColumn* CVyMatrixToolbar::GetNextColumn(CVyToolMatrixColumn* column) const
{
  const int at = m_columns.indexOf(column);
  if (at < 0)
    return m_columns.isEmpty() ? nullptr : m_columns.first();
  return at + 1 < m_columns.size() ? m_columns.at(at + 1) : nullptr;
}

// Appends a hidden column. The first stays inside the scroll area; when the matrix is docked,
// later ones become children of the main window and are placed beside the matrix, outside its own
// narrow width. When floating, all columns share the row in the scroll area.
CVyToolMatrixColumn* CVyMatrixToolbar::AddColumn()
{
  int width = getSmallMinWidth();
  CVyToolMatrixColumn* last = GetLastColumn();
  if (last) {
    last->SetChevronVisible(true);
    // Columns after the first are 3 pixels wider, for example 70 instead of 67; AdjustSize counts
    // on the same 3 pixels.
    width += 3;
  }
  auto* column = new CVyToolMatrixColumn(last != nullptr, this);
  column->hide();
  column->setFixedWidth(width);
  // The column has to be in the list before it is positioned, since SetColumnPosition multiplies
  // by its place there.
  m_columns.append(column);
  QWidget* frame = dockFrame();
  if (frame && !frame->isWindow() && m_columns.size() > 1 && mainWindow()) {
    column->setParent(mainWindow());
    column->hide();
    SetColumnPosition(column);
  } else {
    column->resize(width, height() - m_switchButton->height() - m_separatorLine->height());
    m_areaLayout->addWidget(column);
  }
  return column;
}

// Does nothing in extended view or for an unknown column. Callers must empty the column first, as
// widgets left in it would be deleted along with it.
void CVyMatrixToolbar::RemoveColumn(CVyToolMatrixColumn* column)
{
  if (!m_smallView || !m_columns.contains(column))
    return;
  m_areaLayout->removeWidget(column);
  m_columns.removeAll(column);
  if (CVyToolMatrixColumn* last = GetLastColumn())
    last->SetChevronVisible(false);
  column->hide();
  // Deferred deletion keeps the pointer valid for a caller that is still working with the column.
  column->deleteLater();
  AdjustSize();
}

// Lines up a docked column with the first one, in global coordinates that are then mapped to its
// parent.
void CVyMatrixToolbar::SetColumnPosition(CVyToolMatrixColumn* column)
{
  if (!m_smallView || m_columns.isEmpty() || !column)
    return;
  CVyToolMatrixColumn* first = m_columns.first();
  const QPoint reference = mapToGlobal(first->pos());
  const int offset = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int i = m_columns.indexOf(column);
  CVyMainWindowImpl* window = mainWindow();
  QWidget* frame = dockFrame();
  auto* dock = qobject_cast<QDockWidget*>(frame);
  const bool left = window && dock && window->dockWidgetArea(dock) == Qt::LeftDockWidgetArea;
  // Columns grow away from the window edge: to the right in the left dock area, otherwise to the
  // left. With a reference of 1000, an offset of 4, a width of 67 and column 2, the latter gives
  // 1000 - 4 - 134 = 862.
  const int x =
    left ? reference.x() + offset + i * getSmallMinWidth() : reference.x() - offset - i * getSmallMinWidth();
  QWidget* host = column->parentWidget();
  column->move(host ? host->mapFromGlobal(QPoint(x, reference.y())) : QPoint(x, reference.y()));
  column->resize(first->size());
}

// Showing affects just the given column, while hiding also hides every column to its right, so no
// gap appears in the row.
void CVyMatrixToolbar::SetColumnsVisibility(CVyToolMatrixColumn* column, bool visible)
{
  if (!column)
    return;
  column->setVisible(visible);
  if (!visible)
    for (int i = m_columns.indexOf(column) + 1; i > 0 && i < m_columns.size(); ++i)
      m_columns.at(i)->hide();
  AdjustSize();
}

// Moves widgets that do not fit to the front of the next column, then checks that column too,
// including any added on the way. Taking the last widget first keeps the order: D and then C leave
// A B C D as A B and C D. A null column has no index, so nothing happens.
void CVyMatrixToolbar::ShiftItemsRight(CVyToolMatrixColumn* column)
{
  const int width = getSmallMinWidth();
  for (int at = m_columns.indexOf(column); at >= 0 && at < m_columns.size(); ++at) {
    CVyToolMatrixColumn* current = m_columns.at(at);
    if (current->IsEmpty())
      return;
    // One widget always stays behind, however tall; otherwise it would be passed along to new
    // columns without end.
    while (current->GetCount() > 1) {
      const int last = current->GetCount() - 1;
      CVyMatrixToolbarWidget* widget = current->GetAt(last);
      if (current->AbleToFitItem(widget, last, width))
        break;
      CVyToolMatrixColumn* next = at + 1 < m_columns.size() ? m_columns.at(at + 1) : AddColumn();
      current->Remove(widget);
      next->Insert(widget, 0, nullptr);
    }
  }
}

// Fills the target from the front of the source. If the source runs empty it is removed and the
// same target continues with the next column; if not, the source becomes the target. With A, then
// B C, then D, where only B fits beside A, the second column keeps C and may then take D.
void CVyMatrixToolbar::ShiftItemsLeft(CVyToolMatrixColumn* source, CVyToolMatrixColumn* target)
{
  const int width = getSmallMinWidth();
  while (source && target) {
    while (!source->IsEmpty()) {
      CVyMatrixToolbarWidget* widget = source->GetAt(0);
      if (!target->AbleToFitItem(widget, target->GetCount(), width))
        break;
      source->Remove(widget);
      target->Insert(widget, target->GetCount(), nullptr);
    }
    if (source->IsEmpty())
      RemoveColumn(source);
    else
      target = source;
    source = GetNextColumn(target);
    if (source == target)
      break;
  }
}

// Passes a new matrix height on to the columns, leaving out the switch button and the separator.
void CVyMatrixToolbar::AdjustColumns()
{
  if (!m_smallView)
    return;
  const int columnHeight = height() - m_switchButton->height() - m_separatorLine->height();
  QWidget* frame = dockFrame();
  const bool docked = frame && !frame->isWindow();
  for (int i = 0; i < m_columns.size(); ++i) {
    CVyToolMatrixColumn* column = m_columns.at(i);
    // Layouts skip hidden widgets, so hidden columns are resized by hand to have the right height
    // for later fitting.
    if (column->isHidden())
      column->resize(getSmallMinWidth(), columnHeight);
    if (docked && i > 0)
      SetColumnPosition(column);
    column->AdjustSpacer(columnHeight);
  }
}

bool CVyMatrixToolbar::IsTabified() const
{
  QWidget* frame = dockFrame();
  return frame && !frame->isWindow() && m_tabified;
}

// Sets the size limits of the dock frame for the current view. Does nothing without a frame or
// while auto-hide is on.
void CVyMatrixToolbar::AdjustSize()
{
  QWidget* frame = dockFrame();
  if (m_autoHide || !frame)
    return;
  // Tells resizeEvent to leave the widgets in place while the resize comes from here.
  m_adjusting = true;
  if (m_smallView) {
    const bool docked = !frame->isWindow() && !(qobject_cast<QDockWidget*>(frame) &&
                                                qobject_cast<QDockWidget*>(frame)->isFloating());
    // When docked, only the first column counts, as the others lie outside the matrix. The minimum
    // height then ignores the toolbars, which lets the dock shrink and push them into more
    // columns.
    int count = 1;
    int h = 2;
    if (!docked) {
      count = 0;
      int tallest = 0;
      for (CVyToolMatrixColumn* column : m_columns)
        if (column->isVisibleTo(this)) {
          ++count;
          tallest = qMax(tallest, column->GetMinimumHeight());
        }
      h = tallest + 2;
    }
    h += (m_switchButton->height() - 1) + (m_separatorLine->height() - 1);
    const QMargins margins = m_outerLayout->contentsMargins();
    const int w = getSmallMinWidth();
    // With margins of 1 and a width of 67, docked gives 69, and two floating columns give 1 + 2 *
    // 70 - 3 + 1 = 139. With no visible column the sum is -1, and the plain column width is used
    // instead.
    int width =
      docked ? margins.left() + w + margins.right() : margins.left() + count * (w + 3) - 3 + margins.right();
    if (width < 0)
      width = w;
    resize(width, height());
    // Equal minimum and maximum widths fix the width, so the user can change only the height.
    frame->setMinimumSize(width, h);
    frame->setMaximumSize(width, QWIDGETSIZE_MAX);
  } else {
    QToolButton measure;
    measure.setIconSize(iconSize());
    frame->setMinimumSize(
      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6 * measure.sizeHint().width() + 7, 100);
    // Lifts the fixed width that small view may have left on the frame.
    frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // A palette with a vertical title bar lays its content out again around the new size.
  if (auto* palette = qobject_cast<NewCVyPaletteWidget*>(frame)) {
    if (palette->hasVerticalTitleBar() && palette->isSeparated())
      palette->adjustWrapperWidgetSizeAndPosEx();
  } else if (auto* old = qobject_cast<OldCVyPaletteWidget*>(frame)) {
    if (old->hasVerticalTitleBar())
      old->adjustInternalWidgetGeometry();
  }
  m_adjusting = false;
}

// Takes the widgets out of their layout but keeps them in m_widgets, so they can be placed again.
// Small view also drops all its columns.
void CVyMatrixToolbar::Clear()
{
  if (!m_smallView) {
    for (CVyMatrixToolbarWidget* widget : m_widgets)
      if (widget && m_expandedLayout) {
        m_expandedLayout->removeWidget(widget);
        widget->setParent(this);
        widget->hide();
      }
    return;
  }
  while (CVyToolMatrixColumn* last = GetLastColumn()) {
    last->Clear();
    m_areaLayout->removeWidget(last);
    m_columns.removeLast();
    last->hide();
    last->deleteLater();
  }
  // Widgets stay children of the matrix while no column holds them.
  for (CVyMatrixToolbarWidget* widget : m_widgets)
    if (widget && !widget->parent()) {
      widget->setParent(this);
      widget->hide();
    }
}

// Forbidding the small view still applies, since Rebuild checks it.
void CVyMatrixToolbar::toggleSmallView() { Rebuild(!m_smallView); }

void CVyMatrixToolbar::Rebuild(bool smallView)
{
  // Keep which widgets were shown across the rebuild.
  QList<bool> shown;
  // Recorded before Clear, which hides widgets. Null slots get an entry too, so positions match
  // m_widgets.
  for (CVyMatrixToolbarWidget* widget : m_widgets)
    shown.append(widget && (!widget->isHidden() ||
                            (widget->toolbarItem() && widget->toolbarItem()->IsVisibleInMatrixToolbar())));
  Clear();
  // Anything still inside the scroll area would be deleted with it below, so every widget is moved
  // to the matrix first.
  for (CVyMatrixToolbarWidget* widget : m_widgets)
    if (widget && widget->parent() != this) {
      widget->setParent(this);
      widget->hide();
    }
  delete m_expandedLayout;
  m_expandedLayout = nullptr;
  m_separatorLine->setParent(this);
  m_switchButton->setParent(this);
  delete m_scrollArea;
  m_scrollArea = nullptr;
  m_widgetArea = nullptr;
  m_areaLayout = nullptr;
  // InitializeLayout could not install a new layout while the old one exists.
  delete m_outerLayout;
  m_outerLayout = nullptr;
  m_smallView = m_smallViewChosen = smallView && !m_smallViewForbidden;
  InitializeLayout();
  m_separatorLine->show();
  m_switchButton->show();
  for (int i = 0; i < m_widgets.size(); ++i) {
    CVyMatrixToolbarWidget* widget = m_widgets.at(i);
    if (!widget)
      continue;
    widget->setSmallView(m_smallView);
    // With layout disabled the widgets stay hidden children until EnableLayout places them.
    if (!m_layoutEnabled)
      continue;
    if (shown.at(i))
      widget->show();
    if (m_smallView)
      LayoutSmallMode(widget, i);
    else
      LayoutExpanded(widget, i);
  }
  AdjustSize();
  updateSwitchButton();
}

void CVyMatrixToolbar::UpdateLayout() { Rebuild(m_smallView); }

void CVyMatrixToolbar::RemoveToolbar(const CVyString& name)
{
  if (CVyMatrixToolbarWidget* widget = GetMatrixTooBarWidget(name))
    RemoveToolbar(widget);
}

// Takes the widget out of the list and its column or layout and schedules its deletion.
void CVyMatrixToolbar::RemoveToolbar(CVyMatrixToolbarWidget* widget)
{
  if (!widget)
    return;
  m_widgets.removeAll(widget);
  if (m_smallView) {
    for (CVyToolMatrixColumn* column : m_columns)
      if (column->Has(widget)) {
        column->Remove(widget);
        // The last remaining column is kept even when empty, so there is still one to lay toolbars
        // out in.
        if (column->IsEmpty() && m_columns.size() > 1)
          RemoveColumn(column);
        // Leaving the loop here is required, since RemoveColumn may have changed the list being
        // iterated.
        break;
      }
  } else if (m_expandedLayout) {
    m_expandedLayout->removeWidget(widget);
  }
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
  UpdateScrollBarVisibility();
}

void CVyMatrixToolbar::RemoveAll()
{
  // RemoveToolbar shortens m_widgets, so the loop runs over a copy.
  const QList<CVyMatrixToolbarWidget*> copy = m_widgets;
  for (CVyMatrixToolbarWidget* widget : copy)
    RemoveToolbar(widget);
  // Drops the null slots, which RemoveToolbar passes over.
  m_widgets.clear();
}

// Matches by the widget's object name. Null slots are skipped but still counted in the position
// returned.
int CVyMatrixToolbar::GetIndexOf(const CVyString& name) const
{
  const QString wanted = name;
  for (int i = 0; i < m_widgets.size(); ++i)
    if (m_widgets.at(i) && m_widgets.at(i)->objectName() == wanted)
      return i;
  return -1;
}

CVyMatrixToolbarWidget* CVyMatrixToolbar::GetMatrixTooBarWidget(const CVyString& name) const
{
  const int at = GetIndexOf(name);
  return at < 0 ? nullptr : m_widgets.at(at);
}

void CVyMatrixToolbar::InvalidateToolbar(const CVyString& name)
{
  if (CVyMatrixToolbarWidget* widget = GetMatrixTooBarWidget(name))
    widget->syncToolbar();
}

// Requests to show are ignored until layout is enabled; requests to hide always go through. The
// choice is also stored in the item, from which later layouts read it.
void CVyMatrixToolbar::setToolbarVisible(const CVyString& name, bool visible)
{
  if (visible && !m_layoutEnabled)
    return;
  CVyMatrixToolbarWidget* widget = GetMatrixTooBarWidget(name);
  if (!widget)
    return;
  const bool wasHidden = widget->isHidden();
  widget->setVisible(visible);
  if (widget->toolbarItem())
    widget->toolbarItem()->SetVisibleInMatrixToolbar(visible);
  if (m_layoutEnabled && m_smallView) {
    for (CVyToolMatrixColumn* column : m_columns)
      if (column->Has(widget)) {
        // A shown widget needs room and pushes others right; a hidden one frees room that is
        // filled from the next column. Both shifts can change the column list, so the loop must
        // stop afterwards.
        if (visible)
          ShiftItemsRight(column);
        else
          ShiftItemsLeft(GetNextColumn(column), column);
        break;
      }
  } else if (visible && m_scrollArea) {
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->ensureWidgetVisible(widget, 0, widget->height());
    if (wasHidden)
      widget->syncToolbar();
  }
  UpdateScrollBarVisibility();
}

// Closes the gaps left by null slots, then renumbers the items. The columns refresh their ranges
// afterwards, because FindTargetColumn searches by them.
void CVyMatrixToolbar::UpdateToolbarsIndices()
{
  m_widgets.removeAll(nullptr);
  for (int i = 0; i < m_widgets.size(); ++i)
    if (CVyUIToolbarItem* item = m_widgets.at(i)->toolbarItem())
      item->SetMatrixToolbarIndex(i);
  if (m_smallView)
    for (CVyToolMatrixColumn* column : m_columns)
      column->UpdateIndexRange();
}

// Passing false forbids the small view and hides the switch button with its separator; passing
// true permits it again without switching to it.
void CVyMatrixToolbar::allowOnlyExtendedView(bool allow)
{
  if (!allow) {
    m_smallView = false;
    m_smallViewForbidden = true;
  } else {
    m_smallViewForbidden = false;
  }
  m_separatorLine->setVisible(allow);
  m_switchButton->setVisible(allow);
}

void CVyMatrixToolbar::setSmallViewButtonEnabled(bool enabled) { m_switchButton->setEnabled(enabled); }

bool CVyMatrixToolbar::isSmallViewButtonEnabled() const { return m_switchButton->isEnabled(); }

// Changes only the flag. UpdateLayout then builds the layout that matches it.
void CVyMatrixToolbar::setSmallView(bool smallView) { m_smallView = smallView && !m_smallViewForbidden; }

// Applies to extended view only. In the dark themes it also reserves a right margin for the scroll
// bar.
void CVyMatrixToolbar::UpdateScrollBarVisibility()
{
  if (m_smallView || !m_scrollArea || !m_scrollArea->widget())
    return;
  update();
  // sendEvent handles the layout requests at once, so the heights compared below are current.
  QEvent request(QEvent::LayoutRequest);
  QApplication::sendEvent(m_widgetArea, &request);
  QApplication::sendEvent(m_scrollArea, &request);
  if (ribbonTheme() < 2)
    return;
  // Remembers the margin from before any widening, so it can be restored. If the content is 600
  // high in an area of 400 and the bar is 16 wide, the margin becomes 16; once the content fits,
  // it returns to the stored value.
  static int defaultRight = -1;
  QMargins margins = m_areaLayout->contentsMargins();
  if (defaultRight < 0)
    defaultRight = margins.right();
  const bool overflow = m_scrollArea->height() < m_widgetArea->height();
  int right = defaultRight;
  if (overflow)
    right = m_scrollArea->verticalScrollBar()->isVisible() ? m_scrollArea->verticalScrollBar()->width()
                                                           : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (right != margins.right()) {
    margins.setRight(right);
    m_areaLayout->setContentsMargins(margins);
  }
}

// The arrow depends on the view and the dock area: the right area mirrors the icons used when
// floating or docked elsewhere. Without a dock frame nothing changes.
void CVyMatrixToolbar::updateSwitchButton()
{
  QWidget* frame = dockFrame();
  if (!frame)
    return;
  auto* dock = qobject_cast<QDockWidget*>(frame);
  if (frame->isWindow() || (dock && dock->isFloating())) {
    m_switchButton->setIcon(GetCustomIcon(m_smallView ? 84 : 85));
  } else {
    CVyMainWindowImpl* window = mainWindow();
    const int area = window && dock ? static_cast<int>(window->dockWidgetArea(dock)) : 0;
    const bool right = area == Qt::RightDockWidgetArea;
    if (m_smallView)
      m_switchButton->setIcon(GetCustomIcon(right ? 85 : 84));
    else
      m_switchButton->setIcon(GetCustomIcon(right ? 84 : 85));
  }
  if (!m_switchButton->isEnabled()) {
    QPalette colours = m_switchButton->palette();
    colours.setBrush(QPalette::Button, QBrush(Qt::darkGray));
    m_switchButton->setPalette(colours);
    // A button with auto-raise does not paint a background at rest, so filling is turned on to
    // make the grey visible.
    m_switchButton->setAutoFillBackground(true);
  } else {
    m_switchButton->setAutoFillBackground(false);
  }
  m_switchButton->update();
}

// Acts only when the count is exactly 1, so opening further documents does not disturb the layout.
void CVyMatrixToolbar::DocumentCreated(CVyDocument*)
{
  if (documentCount() != 1)
    return;
  EnableLayout();
  if (m_smallView) {
    // The saved count may exceed the columns that exist: 3 preferred with 2 present shows 2.
    const int shown = qMin(m_preferredColumnCount, static_cast<int>(m_columns.size()));
    for (int i = 0; i < shown; ++i) {
      m_columns.at(i)->show();
      AdjustSize();
    }
  }
}

// The closing document is still counted here, so 1 means it is the last. The number of visible
// columns is kept for the next first document and for the profile.
void CVyMatrixToolbar::DocumentToBeDestroyed(CVyDocument*)
{
  if (documentCount() != 1)
    return;
  if (m_smallView) {
    int visible = 0;
    for (CVyToolMatrixColumn* column : m_columns)
      if (column->isVisibleTo(column->parentWidget()) && !column->isHidden())
        ++visible;
    m_preferredColumnCount = visible;
  }
  // Lets EnableLayout run again; until then requests to show a toolbar are ignored.
  m_layoutEnabled = false;
}

void CVyMatrixToolbar::visibilityChanged(bool visible)
{
  if (visible) {
    // Has to come first, since setToolbarVisible ignores requests to show while layout is
    // disabled.
    EnableLayout();
    for (CVyMatrixToolbarWidget* widget : QList<CVyMatrixToolbarWidget*>(m_widgets)) {
      if (!widget) {
        qDebug() << "NULL toolbar pointer inside toolmatrix";
        continue;
      }
      if (widget->isHidden() && widget->toolbarItem() && widget->toolbarItem()->IsVisibleInMatrixToolbar())
        setToolbarVisible(widget->toolbarItem()->GetUID(), true);
    }
  }
  // Docked columns after the first are children of the main window and do not follow the matrix on
  // their own. Hiding the second hides the rest as well.
  if (m_smallView && m_columns.size() > 1)
    SetColumnsVisibility(m_columns.at(1), isVisible());
}

// AddColumn chooses a column's parent once, when it is created, so small view must be rebuilt when
// the dock starts or stops floating.
void CVyMatrixToolbar::onDockWidgetTopLevel(bool)
{
  if (m_smallView)
    Rebuild(true);
  AdjustSize();
}

// Small view is not kept in a tab or under auto-hide: the matrix switches to extended view, and
// the button is disabled so the user cannot switch back.
void CVyMatrixToolbar::onDockWidgetTabified(bool tabified)
{
  m_tabified = tabified;
  m_switchButton->setEnabled(!m_tabified && !m_autoHide);
  if ((m_tabified || m_autoHide) && m_smallView)
    toggleSmallView();
  updateSwitchButton();
  m_separatorLine->setVisible(!m_tabified);
  m_switchButton->setVisible(!m_tabified);
}

void CVyMatrixToolbar::onAutohideStateChanged(bool bIsAutohideEnabled)
{
  m_autoHide = bIsAutohideEnabled;
  m_switchButton->setEnabled(!m_tabified && !m_autoHide);
  if ((m_tabified || m_autoHide) && m_smallView) {
    const bool autoHide = m_autoHide;
    // AdjustSize returns early under auto-hide. Clearing the flag during the switch lets it run,
    // so the frame loses the fixed width of small view.
    m_autoHide = false;
    toggleSmallView();
    m_autoHide = autoHide;
  }
  updateSwitchButton();
  if (!m_tabified) {
    m_separatorLine->show();
    m_switchButton->show();
  }
}

void CVyMatrixToolbar::OnContextMenuRequested(const QPoint& pos)
{
  CVyMainWindowImpl* window = mainWindow();
  QMenu* menu = window ? window->createPopupMenu() : nullptr;
  if (!menu)
    return;
  menu->exec(mapToGlobal(pos));
  // createPopupMenu hands the menu to the caller, and exec returns only after it closes, so it can
  // be deleted here.
  delete menu;
}

void CVyMatrixToolbar::onDockLocationChanged(Qt::DockWidgetArea) { updateSwitchButton(); }

void CVyMatrixToolbar::initStyleOption(QStyleOptionToolBar* option) const
{
  option->initFrom(this);
  option->lineWidth = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
  option->toolBarArea = Qt::NoToolBarArea;
}

// Draws the panel with the style's toolbar background, so it looks like an ordinary toolbar.
void CVyMatrixToolbar::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  QStyleOptionToolBar option;
  initStyleOption(&option);
  style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
}

void CVyMatrixToolbar::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  UpdateScrollBarVisibility();
  // Skipped for resizes made by AdjustSize and for the first one, which has no valid old size to
  // compare with.
  if (!m_smallView || m_adjusting || !event->oldSize().isValid())
    return;
  // The columns need their new height before the shifts test what fits.
  AdjustColumns();
  // A change of width alone also takes this branch, which moves nothing if everything still fits.
  // Only a gain in height pulls widgets back to the left.
  if (event->size().height() <= event->oldSize().height())
    ShiftItemsRight(m_columns.isEmpty() ? nullptr : m_columns.first());
  else if (m_columns.size() > 1)
    ShiftItemsLeft(m_columns.at(1), m_columns.first());
}

void CVyMatrixToolbar::showEvent(QShowEvent* event)
{
  // The constructor sets no icon; it is chosen here, when the dock frame and its area can be
  // looked up.
  updateSwitchButton();
  QWidget::showEvent(event);
}
