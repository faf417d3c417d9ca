/*
 * Implements a dock widget whose content can leave the dock for a separate wrapper placed beside
 * it, which is how docked auto-hide works. Toolkit signals and visibility changes update the flags
 * in m_state, and those flags select the title bar, the tab grouping and which operations may run.
 * Operations ending in Ex act on the whole tab group, provided every member qualifies; their plain
 * twins act on this palette, and both lead to a shared Base function. Saving and restoring turn
 * the same state into a record and back.
 */
#include "docking/newcvypalettewidget.h"
#include "docking/newcvypalettedragsupport.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QRect>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include "cvyutils.h"
#include "docking/newcvyautohidehandler.h"
#include "docking/newcvypalettetitlebarwidget.h"
#include "docking/newcvywrapperwidget.h"

namespace
{
constexpr int kLargest = 16777215; // QWIDGETSIZE_MAX

// Unknown areas and NoDockWidgetArea give 0, so combining the result with Docked then adds no side
// bit.
std::uint32_t AreaBit(Qt::DockWidgetArea area)
{
  switch (area) {
  case Qt::LeftDockWidgetArea:
    return NewCVyPaletteWidget::DockedLeft;
  case Qt::RightDockWidgetArea:
    return NewCVyPaletteWidget::DockedRight;
  case Qt::TopDockWidgetArea:
    return NewCVyPaletteWidget::DockedTop;
  case Qt::BottomDockWidgetArea:
    return NewCVyPaletteWidget::DockedBottom;
  default:
    return 0;
  }
}

QList<QDockWidget*> AsDocks(const std::vector<NewCVyPaletteWidget*>& list)
{
  QList<QDockWidget*> docks;
  for (NewCVyPaletteWidget* palette : list)
    docks.append(palette);
  return docks;
}

// The toolkit refuses sizes below 1; its minimum applies for them anyway.
void ResizeDocks(QMainWindow* window, const QList<QDockWidget*>& docks, QList<int> sizes,
                 Qt::Orientation orientation)
{
  // The list is taken by value, so raising its entries leaves the caller's sizes alone.
  for (int& size : sizes)
    size = std::max(size, 1);
  window->resizeDocks(docks, sizes, orientation);
}

int LayoutSpacing(const QWidget* widget)
{
  // A layout can report a negative spacing, which would make computed widths too small, so it
  // counts as 0.
  return widget->layout() ? std::max(0, widget->layout()->spacing()) : 0;
}
} // namespace

NewCVyPaletteWidget::NewCVyPaletteWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags)
{
  m_empty = new QWidget(this);
  // This zero-width widget takes the content's place in the dock while the content is hidden or in
  // the wrapper, leaving the dock as narrow as its title bar.
  m_empty->setFixedWidth(0);
  m_empty->setObjectName(QStringLiteral("NewCVyPaletteWidget_EmptyWidget"));
  m_empty->hide();
  // The wrapper comes first because the auto-hide handler and the geometry support both receive
  // its pointer.
  m_wrapper = new NewCVyWrapperWidget(this, parent);
  m_autohide = new NewCVyAutohideHandler(m_wrapper, this);
  m_geometry = new NewCVyPreservedGeometrySupport(this, m_wrapper);
  createVerticalTitlebar();
  createHorizontalTitlebar();
  // Both bars must exist by now, since this call hides them through their pointers.
  useNoTitlebar();
  connect(this, &QWidget::windowTitleChanged, this, &NewCVyPaletteWidget::onWindowTitleChanged);
  // The palette filters its own events to notice dynamic properties set on it from outside.
  installEventFilter(this);
}

NewCVyPaletteWidget::~NewCVyPaletteWidget()
{
  // Focus changes while the widget goes must not reach a half-destroyed palette.
  delete m_autohide;
  // The functions that use the handler test it for null, so calls made during the rest of the
  // destruction skip it.
  m_autohide = nullptr;
  // Only its own connections: others (a watch on destroyed()) still hear the widget go.
  connectContentSignals(false);
  disconnect(this, &QWidget::windowTitleChanged, this, &NewCVyPaletteWidget::onWindowTitleChanged);
  // The wrapper goes with its palette, and a separated content with it, as a docked content goes
  // with the dock.
  delete m_wrapper;
}

void NewCVyPaletteWidget::createVerticalTitlebar()
{
  if (m_verticalTitleBar)
    return;
  m_verticalTitleBar = new NewCVyPaletteTitleBarWidget(this);
  m_verticalTitleBar->hide();
  // The title signal is connected only after this runs in the constructor, so the current title is
  // handed over directly.
  m_verticalTitleBar->onWindowTitleChanged(windowTitle());
}

// The result is null when the parent is not a QMainWindow; the docking steps test for that and do
// nothing.
QMainWindow* NewCVyPaletteWidget::mainWindow() const { return qobject_cast<QMainWindow*>(parentWidget()); }

Qt::DockWidgetArea NewCVyPaletteWidget::currentArea() const
{
  QMainWindow* window = mainWindow();
  return window ? window->dockWidgetArea(const_cast<NewCVyPaletteWidget*>(this)) : Qt::NoDockWidgetArea;
}

int NewCVyPaletteWidget::getTitleBarWidth() const
{
  return m_verticalTitleBar ? m_verticalTitleBar->width() : 0;
}

void NewCVyPaletteWidget::SetDockIcon(const QIcon& icon) { m_verticalTitleBar->setDockIcon(icon); }
QIcon NewCVyPaletteWidget::GetDockIcon() const { return m_verticalTitleBar->getDockIcon(); }
void NewCVyPaletteWidget::SetDockIconPath(const QString& path) { m_verticalTitleBar->setDockIconPath(path); }
QString NewCVyPaletteWidget::GetDockIconPath() const { return m_verticalTitleBar->getDockIconPath(); }

void NewCVyPaletteWidget::SetContentWidget(QWidget* widget)
{
  // A content is taken only while there is none. A second widget is ignored until the first has
  // been removed by passing null.
  if (widget && !m_content) {
    m_content = widget;
    setWidget(widget);
    setFlag(HasContent);
    connectContentSignals(true);
    // The central widget is watched for stacking changes, which could otherwise put it over a
    // separated wrapper.
    if (QMainWindow* window = mainWindow())
      if ((m_filteredCentral = window->centralWidget()))
        m_filteredCentral->installEventFilter(this);
  } else if (!widget && m_content) {
    // This has to be asked before the flags are cleared below, or the wrapper would keep a content
    // the palette no longer knows.
    if (isSeparated())
      m_wrapper->removeContentWidget(m_content);
    // While the content is hidden or separated the dock holds m_empty, and that is left in place.
    if (widget == this->widget() || this->widget() == m_content)
      setWidget(nullptr);
    m_content = nullptr;
    removeFlag(HasContent | Separated | ContentHidden);
    connectContentSignals(false);
    if (m_filteredCentral)
      m_filteredCentral->removeEventFilter(this);
    m_filteredCentral = nullptr;
  }
}

void NewCVyPaletteWidget::connectContentSignals(bool connectThem)
{
  // Other methods drop and remake some of these connections, so UniqueConnection keeps a slot from
  // running twice for one signal.
  if (connectThem) {
    connect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged,
            Qt::UniqueConnection);
    connect(this, &QDockWidget::topLevelChanged, this, &NewCVyPaletteWidget::onTopLevelChanged,
            Qt::UniqueConnection);
    connect(this, &QDockWidget::visibilityChanged, this, &NewCVyPaletteWidget::onVisibilityChanged,
            Qt::UniqueConnection);
  } else {
    disconnect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged);
    disconnect(this, &QDockWidget::topLevelChanged, this, &NewCVyPaletteWidget::onTopLevelChanged);
    disconnect(this, &QDockWidget::visibilityChanged, this, &NewCVyPaletteWidget::onVisibilityChanged);
  }
}

// Title bars

void NewCVyPaletteWidget::useVerticalTitlebar(bool right)
{
  const bool allowed = verifyState(kFloatingCombo) || verifyState(kDockedCombo | DockedLeft) ||
                       verifyState(kDockedCombo | DockedRight);
  if (!allowed)
    return;
  // Left and right share one bar widget and differ only in the flag, so a change of side must
  // still go through the steps below.
  if (checkFlag(VerticalTitleBar) && checkFlag(right ? VerticalTitleBarRight : VerticalTitleBarLeft))
    return;
  // All title bar bits are cleared before the new ones are set, so two kinds of bar are not marked
  // at once.
  removeAnyOfFlags(kTitleBarBits);
  m_horizontalTitleBar->hide();
  setFlag(VerticalTitleBar);
  setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable | DockWidgetVerticalTitleBar);
  setTitleBarWidget(m_verticalTitleBar);
  setFlag(right ? VerticalTitleBarRight : VerticalTitleBarLeft);
  m_verticalTitleBar->show();
}

void NewCVyPaletteWidget::useHorizontalTitlebar()
{
  const bool allowed = verifyState(kDockedCombo | DockedTop) || verifyState(kDockedCombo | DockedBottom);
  if (!allowed || checkFlag(HorizontalTitleBar))
    return;
  removeAnyOfFlags(kTitleBarBits);
  m_verticalTitleBar->hide();
  setFlag(HorizontalTitleBar);
  setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
  setTitleBarWidget(m_horizontalTitleBar);
  m_horizontalTitleBar->show();
}

void NewCVyPaletteWidget::useNoTitlebar()
{
  if (checkFlag(NoTitleBar))
    return;
  removeAnyOfFlags(kTitleBarBits);
  m_verticalTitleBar->hide();
  m_horizontalTitleBar->hide();
  setFlag(NoTitleBar);
  // With nullptr QDockWidget drops the custom bar and falls back to its default one. The custom
  // bars stay alive for later use.
  setTitleBarWidget(nullptr);
  setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
}

void NewCVyPaletteWidget::pickTitleBar(Qt::DockWidgetArea area)
{
  if (area == Qt::LeftDockWidgetArea)
    useVerticalTitlebar(false);
  else if (area == Qt::RightDockWidgetArea)
    useVerticalTitlebar(true);
  else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
    useHorizontalTitlebar();
}

// Docking and tabs

std::vector<NewCVyPaletteWidget*> NewCVyPaletteWidget::dockedPalettesOfArea(Qt::DockWidgetArea area)
{
  std::vector<NewCVyPaletteWidget*> found;
  QMainWindow* window = mainWindow();
  if (!window || area == Qt::NoDockWidgetArea)
    return found;
  for (NewCVyPaletteWidget* other : window->findChildren<NewCVyPaletteWidget*>()) {
    // The search also finds nested palettes, so the parent is compared. This palette itself is
    // left out, which lets callers read an empty list as being alone in the area.
    if (other == this || other->parentWidget() != window || other->isFloating() || other->isHidden() ||
        !other->checkFlag(Docked) || window->dockWidgetArea(other) != area)
      continue;
    found.push_back(other);
  }
  return found;
}

std::vector<NewCVyPaletteWidget*> NewCVyPaletteWidget::tabGroup()
{
  std::vector<NewCVyPaletteWidget*> group;
  QMainWindow* window = mainWindow();
  if (window && !isFloating() && checkFlag(Docked)) {
    for (QDockWidget* dock : window->tabifiedDockWidgets(this)) {
      auto* palette = qobject_cast<NewCVyPaletteWidget*>(dock);
      if (palette && palette != this && palette->checkFlag(Docked) && !palette->isFloating())
        group.push_back(palette);
    }
  }
  // This palette is last in the group, and the Base functions rely on it: they take list.back() as
  // the member whose sizes and state lead.
  group.push_back(this);
  return group;
}

std::vector<NewCVyPaletteWidget*> NewCVyPaletteWidget::groupWhere(std::uint32_t bits,
                                                                  bool (*extra)(const NewCVyPaletteWidget*))
{
  std::vector<NewCVyPaletteWidget*> group = tabGroup();
  // One member that fails the test empties the result. With three tabs of which one is not in the
  // wanted state, the group operation changes nothing, so the tabs do not drift apart.
  for (NewCVyPaletteWidget* member : group)
    if (!member->verifyState(bits) || (extra && !extra(member)))
      return {};
  return group;
}

void NewCVyPaletteWidget::emitUntabified(const std::vector<NewCVyPaletteWidget*>& others)
{
  if (others.empty())
    return;
  emit tabified(false);
  // A single remaining palette is no longer tabbed and is told so. If two remain they still have
  // each other, and only this palette signals.
  if (others.size() == 1)
    emit others.front()->tabified(false);
}

void NewCVyPaletteWidget::tabify(Qt::DockWidgetArea area)
{
  if (!checkFlag(Docked))
    return;
  QMainWindow* window = mainWindow();
  const std::vector<NewCVyPaletteWidget*> others = dockedPalettesOfArea(area);
  if (!window || others.empty()) {
    emit tabified(false);
    return;
  }
  window->tabifyDockWidget(others.front(), this);
  emit tabified(true);
  // A lone neighbour becomes tabbed by this very step, so it signals too. With two or more others
  // only the newcomer does.
  if (others.size() == 1)
    emit others.front()->tabified(true);
}

void NewCVyPaletteWidget::onDockLocationChanged(Qt::DockWidgetArea area)
{
  // A palette that is not Shown keeps its flags as they are; setVisible adds the dock again on the
  // next first show, and the state is picked up then.
  if (area == Qt::NoDockWidgetArea || !checkFlag(Shown))
    return;
  // A floating palette reports an area as well, but only its title bar side follows from it.
  if (isFloating()) {
    removeFlag(kDockedBits);
    setFlag(Floating);
    pickTitleBar(area);
    return;
  }
  // Read before the dock bits are cleared. It is zero when the palette comes from floating or from
  // the top or bottom, and only then is the remembered side width applied.
  const std::uint32_t previousArea = m_state & (DockedLeft | DockedRight);
  removeFlag(Floating | kDockedBits);
  setFlag(Docked | AreaBit(area));
  pickTitleBar(area);
  const std::vector<NewCVyPaletteWidget*> others = dockedPalettesOfArea(area);
  if (others.empty()) {
    if (QWidget* main = VyDocking::MainWindowWidget(parentWidget()))
      main->update();
    // The wrapper is set up for one side, so the content is shown, joined and separated anew.
    // separate() would refuse if the palette were still marked as separated.
    if (getAutohideEnabled()) {
      if (isHiddenContentWidget())
        showContentWidget();
      if (isSeparated())
        join();
      separate();
    } else if (!previousArea && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)) {
      // The width last used on the side, else the toolkit's minimum.
      const int remembered = NewCVyPreservedGeometrySupport::dockedWidth(area == Qt::RightDockWidgetArea);
      if (QMainWindow* window = mainWindow())
        ResizeDocks(window, {this}, {remembered > 0 ? remembered : getTabBarWidth(this)}, Qt::Horizontal);
    }
    return;
  }
  // A palette that joins others takes over their auto-hide state. Its own is switched off first,
  // then copied from the first neighbour together with the wrapper size and hidden state.
  if (getAutohideEnabled()) {
    if (isHiddenContentWidget())
      showContentWidget();
    setAutohideEnabled(false);
  }
  NewCVyPaletteWidget* first = others.front();
  if (first->getAutohideEnabled()) {
    setAutohideEnabled(true);
    if (first->isSeparated()) {
      // Turning auto-hide on has separated this palette by now, which setWrapperWidgetSize
      // requires.
      setWrapperWidgetSize(first->wrapperWidget()->size());
      if (first->isHiddenContentWidget())
        hideContentWidget();
    }
  }
  if (m_insideRestore) {
    tabify(area);
  } else {
    // Tabbing emits dockLocationChanged again and would re-enter this slot. During a restore the
    // slot is already disconnected, and restoreState connects it again itself.
    disconnect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged);
    tabify(area);
    connect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged,
            Qt::UniqueConnection);
  }
}

void NewCVyPaletteWidget::onTopLevelChanged(bool topLevel)
{
  if (!checkFlag(Shown))
    return;
  // Only Floating is cleared here; the side and the Docked flag come from onDockLocationChanged.
  if (!topLevel) {
    removeFlag(Floating);
    return;
  }
  // The old side is read from the flags before they go. From the top or bottom it stays
  // NoDockWidgetArea, for which no neighbours are found and no signal is sent.
  Qt::DockWidgetArea oldArea = Qt::NoDockWidgetArea;
  if (checkFlag(DockedLeft))
    oldArea = Qt::LeftDockWidgetArea;
  else if (checkFlag(DockedRight))
    oldArea = Qt::RightDockWidgetArea;
  removeFlag(kDockedBits);
  setFlag(Floating);
  if (checkFlag(VerticalTitleBar))
    emitUntabified(dockedPalettesOfArea(oldArea));
  // The wrapper is placed only beside docked palettes, so a floating one needs its content back
  // inside.
  if (isSeparated())
    join();
  if (!m_insideDrag) {
    // Floated by the program, not the mouse: back at its last floating size and place.
    m_geometry->restoreFloatingGeometry();
    if (QWidget* parent = parentWidget()) {
      // Floating palettes stay over their main window horizontally.
      const QPoint topLeft = parent->mapFromGlobal(pos());
      // With a parent 1000 wide, a palette 300 wide at x 800 would end at 1100 and is moved to
      // 700. One coming from the left side is corrected only at its left edge.
      if (oldArea != Qt::LeftDockWidgetArea && topLeft.x() + width() > parent->width())
        move(parent->mapToGlobal(QPoint(parent->width() - width(), topLeft.y())));
      else if (oldArea == Qt::LeftDockWidgetArea && topLeft.x() < 0)
        move(parent->mapToGlobal(QPoint(0, topLeft.y())));
    }
  }
}

void NewCVyPaletteWidget::onVisibilityChanged(bool visible)
{
  // For tabbed docks this signal also follows the selected tab, so OnTop marks the palette in
  // front and not merely one that is shown.
  if (visible) {
    setFlag(OnTop);
    if (isSeparated())
      placeWrapperAndRaise();
  } else {
    removeFlag(OnTop);
  }
}

void NewCVyPaletteWidget::placeWrapperAndRaise()
{
  adjustWrapperWidgetSizeAndPos();
  if (m_wrapper->isVisible())
    m_wrapper->raise();
}

void NewCVyPaletteWidget::setVisible(bool visible)
{
  // The flag follows the request, before the base call, because events and signals raised by that
  // call already test it.
  if (visible) {
    setFlag(Shown);
    m_shownSinceRestore = true;
  } else {
    removeFlag(Shown);
  }
  const bool before = isVisible();
  QDockWidget::setVisible(visible);
  // Under a hidden parent the request does not change real visibility, and the steps below wait
  // for a later call.
  if (isVisible() == before)
    return;
  // Hiding or showing the dock does not reach the wrapper, and one whose content is auto-hidden
  // has to stay hidden.
  if (isSeparated())
    m_wrapper->setVisible(visible && !isHiddenContentWidget());
  if (!visible) {
    // Put off to the event loop, so a hide directly followed by a show does not count as closing.
    QTimer::singleShot(0, this, &NewCVyPaletteWidget::onCheckIfReallyInvisible);
    return;
  }
  if (checkFlag(FirstShowPending)) {
    removeFlag(FirstShowPending);
    const Qt::DockWidgetArea area = currentArea();
    // Adding the dock to its own area again makes the toolkit report its location, now that Shown
    // is set.
    if (area != Qt::NoDockWidgetArea && !isFloating())
      if (QMainWindow* window = mainWindow())
        window->addDockWidget(area, this);
  }
  if (isFloating() && !CVyUtils::isPointOnVisibleScreen(pos())) {
    QWidget* main = VyDocking::MainWindowWidget(parentWidget());
    QScreen* screen =
      main && main->windowHandle() ? main->windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      const QRect r = screen->geometry();
      // Centres the palette: on a screen spanning 0 to 1919, a width of 300 gives x = 959 - 150 =
      // 809.
      move((r.left() + r.right()) / 2 - width() / 2, (r.top() + r.bottom()) / 2 - height() / 2);
    }
    emit dragFinished();
  }
}

void NewCVyPaletteWidget::onCheckIfReallyInvisible()
{
  if (isVisible())
    return;
  setFlag(FirstShowPending);
  if (checkFlag(Docked))
    emitUntabified(dockedPalettesOfArea(currentArea()));
}

void NewCVyPaletteWidget::onHTitleBarToggleFloating() { setFloating(!isWindow()); }

void NewCVyPaletteWidget::onWindowTitleChanged(const QString& text)
{
  m_verticalTitleBar->onWindowTitleChanged(text);
  if (QLabel* label = m_horizontalTitleBar->findChild<QLabel*>())
    label->setText(text);
}

// Tab bar helpers

QTabBar* NewCVyPaletteWidget::getTabBar(QWidget* widget, int& index)
{
  index = -1;
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (!parent)
    return nullptr;
  for (QTabBar* bar : parent->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (int i = 0; i < bar->count(); ++i) {
      // The main window's tab bars keep the address of the dock as tab data, so the number
      // identifies the tab even when titles are equal.
      if (bar->tabData(i).toULongLong() == static_cast<qulonglong>(reinterpret_cast<quintptr>(widget))) {
        index = i;
        return bar;
      }
    }
  }
  return nullptr;
}

int NewCVyPaletteWidget::getTabPos(QWidget* widget)
{
  int index = -1;
  getTabBar(widget, index);
  return index;
}

int NewCVyPaletteWidget::getTabBarWidth(QWidget* widget)
{
  int index = -1;
  QTabBar* bar = getTabBar(widget, index);
  // A missing or hidden tab bar takes no room and counts as 0, so callers can add the result
  // unconditionally.
  return bar && bar->isVisible() ? bar->width() : 0;
}

void NewCVyPaletteWidget::setWidgetSize(QWidget* widget, const QSize& size)
{
  // The top left corner stays put, and the toolkit still holds the size within the widget's own
  // minimum and maximum.
  if (widget)
    widget->setGeometry(QRect(widget->geometry().topLeft(), size));
}

void NewCVyPaletteWidget::setWidgetWidth(QWidget* widget, int width)
{
  if (widget)
    setWidgetSize(widget, QSize(width, widget->height()));
}

void NewCVyPaletteWidget::setWidgetHeight(QWidget* widget, int height)
{
  if (widget)
    setWidgetSize(widget, QSize(widget->width(), height));
}

// State records

void NewCVyPaletteWidget::saveState(DockWidgetData& data)
{
  if (!checkFlag(HasContent))
    return;
  // A palette not shown since its restore, or one in NoDocMode, hands back the record it was
  // given, because its present size and auto-hide state do not reflect that record.
  if (checkFlag(NoDocMode) || !m_shownSinceRestore) {
    data = m_restored;
    return;
  }
  DockWidgetData record;
  record.width = width();
  record.height = height();
  if (isFloating()) {
    record.left = x();
    record.top = y();
    // Recorded as if open. On the right, hiding moved the frame by the content width: with 200
    // pixels of content a frame from x 500 now sits at 700, and 700 - 200 saves 500 again.
    if (getAutohideEnabled() && isHiddenContentWidget()) {
      if (checkFlag(VerticalTitleBarRight))
        record.left -= m_storedContentWidth;
      record.width = getTitleBarWidth() + m_storedContentWidth + LayoutSpacing(this);
    }
  } else if (isVisible()) {
    if (getAutohideEnabled()) {
      // The dock itself is only a title bar now, so the size worth keeping is the wrapper's.
      record.contentWidth = m_wrapper->width();
      record.contentHeight = m_wrapper->height();
    } else {
      record.width += getTabBarWidth(this);
    }
  }
  record.visible = isVisible();
  record.onTop = checkFlag(OnTop);
  record.tabIndex = getTabPos(this);
  record.floating = isWindow();
  record.dockArea = static_cast<int>(currentArea());
  record.autoHide = checkFlag(AutohideOn);
  data = record;
}

void NewCVyPaletteWidget::restoreState(const DockWidgetData& input)
{
  if (!checkFlag(HasContent))
    return;
  // The record may come from a settings file: an area the toolkit does not know docks right, and
  // sizes stay within what a widget can take.
  DockWidgetData data = input;
  const int areas[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                       Qt::BottomDockWidgetArea};
  if (std::find(std::begin(areas), std::end(areas), data.dockArea) == std::end(areas) ||
      !isAreaAllowed(static_cast<Qt::DockWidgetArea>(data.dockArea))) {
    // An area it may not dock in keeps the frame where it is (its default place), else in the
    // first area it may take.
    QMainWindow* window = mainWindow();
    const int current = window ? static_cast<int>(window->dockWidgetArea(this)) : 0;
    data.dockArea = Qt::RightDockWidgetArea;
    if (std::find(std::begin(areas), std::end(areas), current) != std::end(areas))
      data.dockArea = current;
    else
      for (int area : areas)
        if (isAreaAllowed(static_cast<Qt::DockWidgetArea>(area))) {
          data.dockArea = area;
          break;
        }
  }
  // Negative sizes become 0 and huge ones the toolkit's limit. Positions below may stay negative,
  // as screens can lie left of or above the origin.
  auto clampExtent = [](int value) { return std::min(std::max(value, 0), kLargest); };
  data.width = clampExtent(data.width);
  data.height = clampExtent(data.height);
  data.contentWidth = clampExtent(data.contentWidth);
  data.contentHeight = clampExtent(data.contentHeight);
  data.left = std::min(std::max(data.left, -kLargest), kLargest);
  data.top = std::min(std::max(data.top, -kLargest), kLargest);
  if (data.floating) {
    // A window larger than the desktop cannot be meant, and would take its size in memory.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->availableVirtualGeometry().size() : QSize(4096, 4096);
    data.width = std::min(data.width, std::max(desktop.width(), 1));
    data.height = std::min(data.height, std::max(desktop.height(), 1));
    // A screen taken away since (or a damaged record) must not leave the palette where nobody
    // can reach it: unless enough of its title shows on some screen, it comes onto the main
    // window's screen.
    const QRect title(data.left, data.top, std::max(data.width, 1), std::min(std::max(data.height, 1), 24));
    bool reachable = false;
    for (const QScreen* each : QGuiApplication::screens()) {
      const QRect seen = title.intersected(each->availableGeometry());
      // Some 40 by 8 pixels of the title band must show on one screen. A palette 300 wide at x
      // 1890 shows 30 pixels of a single screen 1920 wide, so it is centred at (1920 - 300) / 2 =
      // 810.
      if (seen.width() >= std::min(40, title.width()) && seen.height() >= std::min(8, title.height()))
        reachable = true;
    }
    QMainWindow* window = mainWindow();
    const QScreen* home = window && window->screen() ? window->screen() : screen;
    if (!reachable && home) {
      const QRect area = home->availableGeometry();
      // The lower bound of 0 keeps the top left corner on the screen when the palette is larger
      // than the area.
      data.left = area.left() + std::max(0, (area.width() - data.width) / 2);
      data.top = area.top() + std::max(0, (area.height() - data.height) / 2);
    }
  }

  // The record is kept as received, not as corrected, so saving an unshown palette returns exactly
  // what came in.
  m_restored = input;
  // Must come before setVisible, which sets this to true for a visible palette. For a hidden one
  // it stays false until the first show.
  m_shownSinceRestore = false;
  setVisible(data.visible);

  // The old value is put back at the end, so a nested restore does not clear the mark for the
  // outer one.
  const bool wasInsideRestore = m_insideRestore;
  m_insideRestore = true;
  // Docking and floating below emit these signals for intermediate states. The slot is instead
  // called once by hand, when the final place is known.
  disconnect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged);
  disconnect(this, &QDockWidget::topLevelChanged, this, &NewCVyPaletteWidget::onTopLevelChanged);
  const auto area = static_cast<Qt::DockWidgetArea>(data.dockArea);
  if (QMainWindow* window = mainWindow())
    window->addDockWidget(area, this);
  setFloating(data.floating);
  if (data.visible)
    onDockLocationChanged(area);
  connect(this, &QDockWidget::dockLocationChanged, this, &NewCVyPaletteWidget::onDockLocationChanged,
          Qt::UniqueConnection);
  connect(this, &QDockWidget::topLevelChanged, this, &NewCVyPaletteWidget::onTopLevelChanged,
          Qt::UniqueConnection);
  m_insideRestore = wasInsideRestore;

  if (data.floating) {
    if (data.visible && getAutohideEnabled() && !data.autoHide)
      setAutohideEnabledEx(false);
    move(data.left, data.top);
    resize(data.width, data.height);
    // Switched on only after the resize, because hiding later takes the content width from the
    // size set here.
    if (data.visible && !getAutohideEnabled() && data.autoHide)
      setAutohideEnabledEx(true);
  } else if (data.visible) {
    QMainWindow* window = mainWindow();
    if (data.autoHide) {
      if (!getAutohideEnabled())
        setAutohideEnabledEx(true);
      // Size before position: on the right side the wrapper's x depends on its width.
      setWrapperWidgetSizeEx(QSize(data.contentWidth, data.contentHeight));
      adjustWrapperWidgetSizeAndPosEx();
    } else {
      if (getAutohideEnabled())
        setAutohideEnabledEx(false);
      // A vertical bar means a side area, where the width can be set; at the top or bottom it is
      // the height.
      if (window && hasVerticalTitleBar())
        ResizeDocks(window, {this}, {data.width}, Qt::Horizontal);
      else if (window && checkFlag(HorizontalTitleBar))
        ResizeDocks(window, {this}, {data.height}, Qt::Vertical);
    }
  }
}

void NewCVyPaletteWidget::setNoDocModeEx(bool noDoc)
{
  if (!verifyState(kVerticalCombo) || checkFlag(NoDocMode) == noDoc)
    return;
  std::vector<NewCVyPaletteWidget*> group;
  // Members already in the wanted mode are skipped, so a partly switched group is completed rather
  // than refused.
  for (NewCVyPaletteWidget* member : tabGroup())
    if (member->verifyState(kVerticalCombo) && member->checkFlag(NoDocMode) != noDoc)
      group.push_back(member);
  for (NewCVyPaletteWidget* member : group) {
    if (noDoc)
      member->setFlag(NoDocMode);
    else
      member->removeFlag(NoDocMode);
    member->m_verticalTitleBar->setAutohideButtonEnabled(!noDoc);
  }
  if (noDoc) {
    // Content of a floating palette returns only through this call, since switching auto-hide off
    // joins docked palettes only. Leaving the mode does not turn auto-hide on again.
    if (isHiddenContentWidget())
      showContentWidgetEx();
    setAutohideEnabledEx(false);
  }
}

// Size limits

void NewCVyPaletteWidget::storeMinMaxSize()
{
  // Works once per stay outside the dock and only when the content is already marked separated or
  // hidden, so callers set that flag first.
  if (checkFlag(SizeLimitsStored) || !verifyState(kVerticalCombo | AutohideOn) ||
      !(isSeparated() || isHiddenContentWidget()))
    return;
  setFlag(SizeLimitsStored);
  m_minWidth = minimumWidth();
  m_minHeight = minimumHeight();
  m_maxWidth = maximumWidth();
  m_maxHeight = maximumHeight();
  // With the old limits in force the dock could not shrink to its title bar.
  QWidget::setMinimumSize(0, 0);
  QWidget::setMaximumSize(kLargest, kLargest);
  // Setting an invalid value removes a dynamic property, so a limit found here later was set after
  // this point.
  for (const char* name : {"VyMinSizeW", "VyMinSizeH", "VyMaxSizeW", "VyMaxSizeH"})
    setProperty(name, QVariant());
  // While this property is set, eventFilter sends new limits into the stored members instead of
  // leaving them on the narrow dock.
  setProperty("VyStoreMinMaxSize", true);
  if (layout())
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

void NewCVyPaletteWidget::restoreMinMaxSize()
{
  if (!checkFlag(SizeLimitsStored))
    return;
  removeFlag(SizeLimitsStored);
  auto take = [this](const char* name, int& limit) {
    const QVariant value = property(name);
    if (value.isValid() && value.type() == QVariant::Int)
      limit = value.toInt();
  };
  // A limit still waiting as a property overrides the stored one; other types than int are
  // ignored.
  take("VyMinSizeW", m_minWidth);
  take("VyMinSizeH", m_minHeight);
  take("VyMaxSizeW", m_maxWidth);
  take("VyMaxSizeH", m_maxHeight);
  for (const char* name : {"VyMinSizeW", "VyMinSizeH", "VyMaxSizeW", "VyMaxSizeH", "VyStoreMinMaxSize"})
    setProperty(name, QVariant());
  if (layout())
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
  QWidget::setMinimumSize(std::max(0, m_minWidth), std::max(0, m_minHeight));
  // A negative maximum means no limit.
  QWidget::setMaximumSize(m_maxWidth < 0 ? kLargest : m_maxWidth, m_maxHeight < 0 ? kLargest : m_maxHeight);
  // Back to neutral values, with kLargest standing for no maximum.
  m_minWidth = 0;
  m_minHeight = 0;
  m_maxWidth = kLargest;
  m_maxHeight = kLargest;
}

// Events

bool NewCVyPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
  // Raising the central widget could cover the wrapper, so the wrapper of the front palette is
  // raised after it.
  if (watched == m_filteredCentral && event->type() == QEvent::ZOrderChange) {
    if (isSeparated() && IsOnTop() && m_wrapper->isVisible())
      m_wrapper->raise();
  } else if (watched == this && event->type() == QEvent::DynamicPropertyChange) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    const QVariant value = property(name.constData());
    if (name == "EnabledCloseButton") {
      if (value.isValid())
        m_verticalTitleBar->setCloseButtonEnabled(value.toBool());
    } else if ((name == "VyMinSizeW" || name == "VyMinSizeH" || name == "VyMaxSizeW" ||
                name == "VyMaxSizeH") &&
               value.isValid() && value.type() == QVariant::Int) {
      const QVariant store = property("VyStoreMinMaxSize");
      if (store.type() == QVariant::Bool && store.toBool()) {
        const int v = value.toInt();
        const int titleBar = getTitleBarWidth();
        const int separator = m_wrapper->getSeparatorWidth();
        if (name == "VyMinSizeW") {
          const int before = m_minWidth;
          // Stored limits count the title bar, wrapper widths count the separator. With a value of
          // 300, title bar 20, separator 5 and hint 250 this is min(320, 265) = 265, and a
          // narrower wrapper is widened to 265 - 20 + 5 = 250.
          m_minWidth = std::min(v + titleBar, m_wrapper->minimumSizeHint().width() - separator + titleBar);
          if (m_minWidth != before && m_wrapper->width() < m_minWidth)
            setWidgetWidth(m_wrapper, m_minWidth - titleBar + separator);
        } else if (name == "VyMinSizeH") {
          m_minHeight = v;
        } else if (name == "VyMaxSizeW") {
          m_maxWidth = v + titleBar;
        } else {
          m_maxHeight = v;
        }
        // The value has been used up. Removing it triggers this filter again, but the property is
        // then invalid and the second pass ends.
        setProperty(name.constData(), QVariant());
      }
    }
  }
  return QDockWidget::eventFilter(watched, event);
}

void NewCVyPaletteWidget::moveEvent(QMoveEvent* event)
{
  QDockWidget::moveEvent(event);
  // The wrapper does not move with the dock and has to follow by hand. Only the front palette
  // raises its own, or a covered tab would put its content over the selected one.
  if (checkFlag(Shown) && isSeparated()) {
    adjustWrapperWidgetSizeAndPos();
    if (IsOnTop() && m_wrapper->isVisible())
      m_wrapper->raise();
  }
}

void NewCVyPaletteWidget::resizeEvent(QResizeEvent* event)
{
  QDockWidget::resizeEvent(event);
  if (checkFlag(Shown) && isSeparated()) {
    adjustWrapperWidgetSizeAndPos();
    if (IsOnTop() && m_wrapper->isVisible())
      m_wrapper->raise();
  }
}

void NewCVyPaletteWidget::paintEvent(QPaintEvent* event)
{
  QDockWidget::paintEvent(event);
  if (!verifyState(Docked) || !checkFlag(DockedLeft | DockedRight))
    return;
  QPainter painter(this);
  painter.setPen(VyDocking::Theme() < 2 ? QColor(137, 140, 149) : CVyUtils::GetQuintarColor(8));
  // A one pixel pen draws right and bottom lines just outside the rectangle, so it is shrunk to
  // stay within the widget.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  if (!isSeparated()) {
    painter.drawRect(r);
  } else if (!isHiddenContentWidget()) {
    // The edge that touches the wrapper stays open: docked left draws top and left, docked right
    // draws top and right. Hidden content gets no frame.
    painter.drawLine(r.topLeft(), r.topRight());
    if (checkFlag(DockedRight))
      painter.drawLine(r.topRight(), r.bottomRight());
    else
      painter.drawLine(r.topLeft(), r.bottomLeft());
  }
}

// Auto-hide

void NewCVyPaletteWidget::setAutohideEnabledEx(bool on)
{
  // Each member must be in the opposite state, otherwise the group is empty and the request has no
  // effect. Callers have to read the state back to know the outcome.
  const std::vector<NewCVyPaletteWidget*> group =
    on ? groupWhere(kVerticalCombo, [](const NewCVyPaletteWidget* p) { return !p->getAutohideEnabled(); })
       : groupWhere(kVerticalCombo, [](const NewCVyPaletteWidget* p) { return p->getAutohideEnabled(); });
  if (!group.empty())
    setAutohideEnabledBase(group, false, on);
}

void NewCVyPaletteWidget::setAutohideEnabled(bool on)
{
  if (verifyState(kVerticalCombo) && getAutohideEnabled() != on)
    setAutohideEnabledBase({this}, true, on);
}

void NewCVyPaletteWidget::setAutohideEnabledBase(const std::vector<NewCVyPaletteWidget*>& list, bool direct,
                                                 bool on)
{
  if (list.empty())
    return;
  // Every member gets its flag before anything moves, because separateEx checks AutohideOn across
  // the whole group.
  for (NewCVyPaletteWidget* member : list) {
    if (on)
      member->setFlag(AutohideOn);
    else
      member->removeFlag(AutohideOn);
    member->m_verticalTitleBar->setAutohideEnabled(on);
    emit member->autohideStateChanged(on);
  }
  NewCVyPaletteWidget* last = list.back();
  // Floating palettes keep their content inside, so for them only the flag, the bar and the
  // handler change.
  if (last->checkFlag(Docked)) {
    if (on)
      direct ? last->separate() : last->separateEx();
    else
      direct ? last->join() : last->joinEx();
  }
  // Handlers are switched last, when the content is in its new place. The pointer is null while a
  // palette is being destroyed.
  for (NewCVyPaletteWidget* member : list)
    if (member->m_autohide)
      member->m_autohide->setEnabled(on);
}

void NewCVyPaletteWidget::setAutohideButtonEnabledEx(bool on)
{
  setAutohideButtonEnabledBase(groupWhere(kVerticalCombo, nullptr), on);
}

void NewCVyPaletteWidget::setAutohideButtonEnabled(bool on)
{
  if (verifyState(kVerticalCombo))
    setAutohideButtonEnabledBase({this}, on);
}

void NewCVyPaletteWidget::setAutohideButtonEnabledBase(const std::vector<NewCVyPaletteWidget*>& list, bool on)
{
  for (NewCVyPaletteWidget* member : list)
    member->m_verticalTitleBar->setAutohideButtonEnabled(on);
}

void NewCVyPaletteWidget::showContentWidgetEx() { showContentWidgetBase(groupWhere(ContentHidden, nullptr)); }

void NewCVyPaletteWidget::showContentWidget()
{
  if (verifyState(ContentHidden))
    showContentWidgetBase({this});
}

void NewCVyPaletteWidget::hideContentWidgetEx()
{
  hideContentWidgetBase(groupWhere(AutohideOn | kVerticalCombo,
                                   [](const NewCVyPaletteWidget* p) { return !p->isHiddenContentWidget(); }));
}

void NewCVyPaletteWidget::hideContentWidget()
{
  if (verifyState(AutohideOn | kVerticalCombo) && !isHiddenContentWidget())
    hideContentWidgetBase({this});
}

void NewCVyPaletteWidget::showContentWidgetWithDelayEx()
{
  // The show happens when the handler's timer fires; without an enabled handler the request is
  // dropped.
  if (m_autohide && m_autohide->isEnabled())
    m_autohide->startShowTimer();
}

void NewCVyPaletteWidget::hideContentWidgetWithDelayEx()
{
  if (m_autohide && m_autohide->isEnabled())
    m_autohide->startHideTimer();
}

void NewCVyPaletteWidget::hideContentWidgetBase(const std::vector<NewCVyPaletteWidget*>& list)
{
  for (NewCVyPaletteWidget* m : list) {
    // Set first, since storeMinMaxSize below refuses to work on a palette that is neither hidden
    // nor separated.
    m->setFlag(ContentHidden);
    if (m->isSeparated()) {
      m->m_wrapper->hide();
      m->update();
      continue;
    }
    QWidget* content = m->m_content;
    if (!content)
      continue;
    // Taken while the content still has its full size; showing it again and saving the state both
    // depend on this value.
    m->m_storedContentWidth = content->width();
    m->storeMinMaxSize();
    content->hide();
    m->setWidget(m->m_empty);
    const bool right = m->checkFlag(VerticalTitleBarRight);
    const QRect before = m->geometry();
    QRect after(before.topLeft(),
                QSize(m->getTitleBarWidth() + LayoutSpacing(m) + (right ? 1 : 0), before.height()));
    // The right edge stays still. With title bar 20, no spacing and content 200, a frame 221 wide
    // at x 500 becomes 21 wide at 700, and both end at pixel 720.
    if (right)
      after.moveLeft(before.left() + m->m_storedContentWidth);
    m->setGeometry(after);
    // Sent directly so the resize handling runs now, even where setGeometry itself sends no event.
    QResizeEvent resize(after.size(), before.size());
    QCoreApplication::sendEvent(m, &resize);
  }
}

void NewCVyPaletteWidget::showContentWidgetBase(const std::vector<NewCVyPaletteWidget*>& list)
{
  for (NewCVyPaletteWidget* m : list) {
    m->removeFlag(ContentHidden);
    if (m->isSeparated()) {
      m->m_wrapper->show();
      m->adjustWrapperWidgetSizeAndPos();
      m->m_wrapper->raise();
      m->update();
      continue;
    }
    QWidget* content = m->m_content;
    if (!content)
      continue;
    m->setWidget(content);
    content->show();
    const bool right = m->checkFlag(VerticalTitleBarRight);
    const QRect before = m->geometry();
    QRect after(before.topLeft(),
                QSize(m->getTitleBarWidth() + LayoutSpacing(m) + m->m_storedContentWidth + (right ? 1 : 0),
                      before.height()));
    // Mirrors the shift made when hiding, using the same stored width, so a hide and show pair
    // returns to the old place.
    if (right)
      after.moveLeft(before.left() - m->m_storedContentWidth);
    m->setGeometry(after);
    QResizeEvent resize(after.size(), before.size());
    QCoreApplication::sendEvent(m, &resize);
    // The limits return after the frame is wide again; earlier they would act on the narrow one.
    m->restoreMinMaxSize();
  }
}

void NewCVyPaletteWidget::separateEx()
{
  separateBase(groupWhere(kDockedCombo | VerticalTitleBar | AutohideOn,
                          [](const NewCVyPaletteWidget* p) { return !p->isSeparated(); }),
               false);
}

void NewCVyPaletteWidget::separate()
{
  if (verifyState(kDockedCombo | VerticalTitleBar | AutohideOn) && !isSeparated())
    separateBase({this}, true);
}

void NewCVyPaletteWidget::separateBase(const std::vector<NewCVyPaletteWidget*>& list, bool direct)
{
  if (list.empty())
    return;
  NewCVyPaletteWidget* last = list.back();
  // Both widths are read before the content leaves the dock, while they still describe the docked
  // layout.
  const int contentWidth = last->m_content ? last->m_content->width() : 0;
  const int tabBarWidth = getTabBarWidth(last);
  // All members are marked and freed of their limits before the docks are resized, or one with a
  // minimum width would hold the shared area open.
  for (NewCVyPaletteWidget* m : list) {
    m->setFlag(Separated);
    m->storeMinMaxSize();
  }
  for (NewCVyPaletteWidget* m : list)
    m->setWidget(m->m_empty);
  if (QMainWindow* window = last->mainWindow()) {
    QList<int> sizes;
    // The dock keeps just enough room for the tab bar and its title bar.
    for (NewCVyPaletteWidget* m : list)
      sizes.append(tabBarWidth + m->getTitleBarWidth());
    ResizeDocks(window, AsDocks(list), sizes, Qt::Horizontal);
  }
  for (NewCVyPaletteWidget* m : list)
    m->m_wrapper->addContentWidget(m->checkFlag(VerticalTitleBarRight), m->m_content);
  NewCVyWrapperWidget* wrapper = last->m_wrapper;
  const bool right = last->checkFlag(VerticalTitleBarRight);
  // A content 200 wide with a separator of 5 gives a wrapper 205 wide, plus the layout spacing on
  // the right side.
  const QSize size(wrapper->getSeparatorWidth() + contentWidth +
                     (right && wrapper->layout() ? wrapper->layout()->spacing() : 0),
                   last->height());
  // Takes effect only with Separated and SizeLimitsStored set, which the first loop has seen to.
  direct ? last->setWrapperWidgetSize(size) : last->setWrapperWidgetSizeEx(size);
  for (NewCVyPaletteWidget* m : list) {
    m->m_wrapper->show();
    if (m->m_content)
      m->m_content->show();
    m->adjustWrapperWidgetSizeAndPos();
  }
  // All wrappers of the group lie in the same place, so the leading palette's has to end up above
  // the others.
  wrapper->raise();
}

void NewCVyPaletteWidget::joinEx() { joinBase(groupWhere(Separated, nullptr)); }

void NewCVyPaletteWidget::join()
{
  if (isSeparated())
    joinBase({this});
}

void NewCVyPaletteWidget::joinBase(const std::vector<NewCVyPaletteWidget*>& list)
{
  if (list.empty())
    return;
  NewCVyPaletteWidget* last = list.back();
  const bool right = last->checkFlag(VerticalTitleBarRight);
  // Measured before the content leaves the wrapper: content 200, title bar 20 and no tab bar give
  // 220, or 221 on the right.
  const int target = (last->m_content ? last->m_content->width() : 0) + last->getTitleBarWidth() +
                     getTabBarWidth(last) + (right ? 1 : 0);
  // Cleared before resizing, so the resulting move and resize events no longer position the
  // wrappers.
  for (NewCVyPaletteWidget* m : list)
    m->removeFlag(Separated);
  auto resizeToTarget = [&]() {
    if (last->checkFlag(Docked)) {
      if (QMainWindow* window = last->mainWindow())
        ResizeDocks(window, AsDocks(list), QList<int>::fromVector(QVector<int>(list.size(), target)),
                    Qt::Horizontal);
    } else if (list.size() == 1) {
      setWidgetWidth(last, target);
    }
  };
  // The first pass makes room while the old limits are still lifted; the second, after limits and
  // content are back, settles the width again.
  resizeToTarget();
  for (NewCVyPaletteWidget* m : list) {
    m->m_wrapper->hide();
    m->m_wrapper->removeContentWidget(m->m_content);
    m->restoreMinMaxSize();
    // The content is back in the dock, shown.
    m->removeFlag(ContentHidden);
  }
  for (NewCVyPaletteWidget* m : list) {
    if (m->m_content) {
      m->setWidget(m->m_content);
      m->m_content->show();
    }
  }
  resizeToTarget();
}

void NewCVyPaletteWidget::setWrapperWidgetSizeEx(const QSize& size)
{
  setWrapperWidgetSizeBase(groupWhere(kVerticalCombo | AutohideOn | Separated | SizeLimitsStored, nullptr),
                           size);
}

void NewCVyPaletteWidget::setWrapperWidgetSize(const QSize& size)
{
  if (verifyState(kVerticalCombo | AutohideOn | Separated | SizeLimitsStored))
    setWrapperWidgetSizeBase({this}, size);
}

void NewCVyPaletteWidget::setWrapperWidgetSizeBase(const std::vector<NewCVyPaletteWidget*>& list,
                                                   const QSize& size)
{
  if (list.empty())
    return;
  int width = size.width();
  int height = size.height();
  for (NewCVyPaletteWidget* m : list) {
    const int separator = m->m_wrapper->getSeparatorWidth();
    const int titleBar = m->getTitleBarWidth();
    // The stored minimum includes the title bar but not the separator: minimum 220, title bar 20
    // and separator 5 ask for at least 205.
    width = std::max(width, separator + m->m_minWidth - titleBar);
    if (m->m_maxWidth != kLargest)
      width = std::min(width, separator + m->m_maxWidth - titleBar);
    height = std::min(height, m->m_maxHeight);
    // For a member with conflicting limits the minimum height wins, whereas for the width above
    // the maximum is applied last and wins.
    height = std::max(height, m->m_minHeight);
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The limits of the whole list have been merged, so its wrappers get one size and changing tabs
  // does not make it jump.
  for (NewCVyPaletteWidget* m : list)
    setWidgetSize(m->m_wrapper, QSize(width, height));
}

void NewCVyPaletteWidget::adjustWrapperWidgetSizeAndPosEx()
{
  adjustWrapperWidgetSizeAndPosBase(
    groupWhere(kVerticalCombo | AutohideOn | Separated | SizeLimitsStored, nullptr));
}

void NewCVyPaletteWidget::adjustWrapperWidgetSizeAndPos()
{
  if (verifyState(kVerticalCombo | AutohideOn | Separated | SizeLimitsStored))
    adjustWrapperWidgetSizeAndPosBase({this});
}

void NewCVyPaletteWidget::adjustWrapperWidgetSizeAndPosBase(const std::vector<NewCVyPaletteWidget*>& list)
{
  for (NewCVyPaletteWidget* m : list) {
    NewCVyWrapperWidget* wrapper = m->m_wrapper;
    const QRect palette = m->geometry();
    // QRect::right() is the last pixel inside, hence the 1: a palette at x 0 and 20 wide puts the
    // wrapper at 20. On the right, a palette at 980 with a wrapper of 205 puts it at 775.
    const int x = m->checkFlag(DockedLeft) ? palette.right() + 1 : palette.left() - wrapper->width();
    // The width is kept, but the height follows the palette and replaces whatever height was set
    // earlier.
    wrapper->setGeometry(x, palette.top(), wrapper->width(), palette.height());
  }
}
