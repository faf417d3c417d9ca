/*
 * Keeps a row of tabs in step with the layouts of one drawing and turns clicks, drags and keys on
 * it into layout commands. In one direction updateTabList takes the order from VySheetTabOrder,
 * matches the number of tabs, stores the layouts' ids in the tab data and selects the current
 * layout, with signals blocked. In the other, a tab change reaches OnTabChanged, which sends a
 * command to the document. While such work runs m_rebuildEnabled is off, so that a notification
 * can't rebuild the tabs half-way. Press, move and release share their state, and plain clicks
 * wait out the double-click interval in m_pendingClicks.
 */
#include "mainwindow/cvytabbar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvymainframe.h"
#include "cvymenu.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "docking/cvydlglayoutrename.h"
#include "docking/cvysheettaborder.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbarstyle.h"

namespace
{
constexpr int kMaxShownName = 22;
constexpr int kNameEnds = 10;
constexpr int kBold = 75;

// Appends a new item and moves last on to it, so the caller has to keep the head of the chain
// itself. The returned pointer is for setting the item's value.
OdResBufPtr link(OdResBufPtr& last, int type)
{
  OdResBufPtr next = OdResBuf::newRb(type);
  if (!last.isNull())
    last->setNext(next.get());
  last = next;
  return next;
}

QWidget* mainWidget()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

bool hasCurrentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles && profiles->ProfileGetCurrent();
}

QString odText(const OdString& text) { return QString::fromStdWString(text.c_str()); }
} // namespace

// A frameless window of its own, so it can stand above the bar, outside the bar's bounds. It lets
// mouse events through and so doesn't disturb the drag it marks.
ArrowWidget::ArrowWidget(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
  setFixedSize(15, 8);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ArrowWidget::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::red);
  painter.setBrush(Qt::red);
  // A triangle with its base on top and its tip at the bottom centre; at 15 by 8 the tip lies at
  // (7, 8).
  const QPoint corners[3] = {QPoint(width(), 0), QPoint(0, 0), QPoint(width() / 2, height())};
  painter.drawPolygon(corners, 3);
}

CVyTabBar::CVyTabBar(CVyDocumentImpl* document, CVySheetTabWidget* owner)
  : QTabBar(owner), m_document(document), m_owner(owner)
{
  setAttribute(Qt::WA_DeleteOnClose, true);
  setShape(QTabBar::TriangularSouth);
  // The bar never takes the focus by itself; its keys arrive through the filter on the
  // application.
  setFocusPolicy(Qt::NoFocus);
  setUsesScrollButtons(true);
  m_style = std::make_shared<CVyTabBarMacStyle>();
  // setStyle doesn't take ownership, so m_style has to keep the style alive.
  setStyle(m_style.get());
  connect(this, &QTabBar::currentChanged, this, &CVyTabBar::OnTabChanged);
  m_dropArrow = new ArrowWidget(mainWidget());
  m_dropArrow->hide();
  initContextMenuActions();
  CVySystemServices* hub = GetVySystemServices();
  if (CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr) {
    documents->AddReactor(this);
    m_reactorManager = documents;
    // A window made for the document that is active already gets no activation of its own.
    if (documents->GetActiveDocument() == static_cast<CVyDocument*>(m_document))
      DocumentActivated(documents->GetActiveDocument());
  }
}

// DocumentToBeDestroyed may already have removed the filter and the reactor; the flag and the
// cleared manager keep either from being removed twice.
CVyTabBar::~CVyTabBar()
{
  if (m_filterInstalled)
    qApp->removeEventFilter(this);
  unregisterReactor();
  delete m_contextMenu.data();
  // The arrow is a child of the main window, which may have gone first.
  delete m_dropArrow.data();
  // The style must outlive the widgets that use it.
  setStyle(nullptr);
}

void CVyTabBar::unregisterReactor()
{
  if (!m_reactorManager)
    return;
  // The manager registered with, even while it closes its documents on its way out (the hub
  // may not hand it out any more then): its drawing's going told the bar before the manager goes.
  m_reactorManager->RemoveReactor(this);
  m_reactorManager = nullptr;
}

void CVyTabBar::DocumentToBeDestroyed(CVyDocument* document)
{
  if (document != static_cast<CVyDocument*>(m_document))
    return;
  if (m_filterInstalled) {
    qApp->removeEventFilter(this);
    m_filterInstalled = false;
  }
  unregisterReactor();
}

// The filter is on the application only while this bar's document is active, so that the sheet
// keys move the tabs of the active drawing and not those of every open one.
void CVyTabBar::DocumentToBeDeactivated(CVyDocument* document)
{
  if (document != static_cast<CVyDocument*>(m_document) || !m_filterInstalled)
    return;
  qApp->removeEventFilter(this);
  m_filterInstalled = false;
}

void CVyTabBar::DocumentActivated(CVyDocument* document)
{
  if (document != static_cast<CVyDocument*>(m_document) || m_filterInstalled || !qApp)
    return;
  // The flag tested above keeps the filter from being installed again when activation is reported
  // more than once, as can happen after the constructor's own call.
  qApp->installEventFilter(this);
  m_filterInstalled = true;
}

// Names of up to 22 characters stay whole. A longer one, say 30, becomes its first ten, three dots
// and its last ten, 23 in all.
QString CVyTabBar::ShortenedName(const QString& name)
{
  if (name.size() <= kMaxShownName)
    return name;
  return name.left(kNameEnds) + QStringLiteral("...") + name.right(kNameEnds);
}

// The counterpart of the id stored by fillInTabsContent. An index out of range, such as the -1 of
// tabAt, or a tab not yet filled gives a null id.
OdDbObjectId CVyTabBar::layoutOfTab(int index) const
{
  if (index < 0 || index >= count())
    return OdDbObjectId();
  const QVariant data = tabData(index);
  if (!data.isValid())
    return OdDbObjectId();
  return OdDbObjectId::fromStableId(static_cast<OdUInt64>(data.toLongLong()));
}

// Callers take an empty name to mean that there is no usable layout.
QString CVyTabBar::layoutName(const OdDbObjectId& layoutId) const
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  return layout ? odText(layout->getLayoutName()) : QString();
}

bool CVyTabBar::restrictedInterface() const
{
  CVyResources* resources = GetVyResources();
  return resources && resources->IsReducedInterface();
}

OdDbObjectId CVyTabBar::activeLayoutId() const
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return OdDbObjectId();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject());
  return block ? block->getLayoutId() : OdDbObjectId();
}

void CVyTabBar::UpdateLayoutTabs() { updateTabList(); }

std::map<int, OdDbObjectId> CVyTabBar::getMapIndexLayoutId() const
{
  return VySheetTabOrder(m_document ? m_document->GetVyDatabase() : nullptr);
}

// Only the number of tabs matters here, since fillInTabsContent writes their contents afterwards.
// Signals must be blocked by the caller: adding or removing tabs can change the current one, which
// would otherwise activate a layout.
int CVyTabBar::changeTabCountByMap(const std::map<int, OdDbObjectId>& layouts)
{
  const int wanted = static_cast<int>(layouts.size());
  while (count() < wanted)
    addTab(QString());
  while (count() > wanted)
    removeTab(0);
  return count();
}

// The map's keys are the tab indices. Texts are collected first and written afterwards, and a
// layout that can't be opened is skipped, which leaves its tab as it was.
int CVyTabBar::fillInTabsContent(const std::map<int, OdDbObjectId>& layouts)
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  QStringList shown;
  std::map<int, std::pair<QString, QString>> content;
  for (const auto& entry : layouts) {
    OdDbLayoutPtr layout = OdDbLayout::cast(entry.second.openObject());
    if (!layout)
      continue;
    const QString name = odText(layout->getLayoutName());
    QString text = ShortenedName(name);
    // Only the display text of the model tab is replaced; the tooltip keeps the layout's real
    // name.
    if (database && layout->getBlockTableRecordId() == database->getModelSpaceId() &&
        name == QLatin1String("Model"))
      text = restrictedInterface() ? tr("Sheet1") : tr("Model");
    // Different long names can shorten to the same text. Trailing spaces keep the texts distinct:
    // three equal ones get none, one and two.
    while (shown.contains(text))
      text += QLatin1Char(' ');
    shown << text;
    content[entry.first] = {text, name};
  }
  int filled = 0;
  for (const auto& entry : content) {
    const int index = entry.first;
    if (index >= count())
      continue;
    const qlonglong id = static_cast<qlonglong>(layouts.at(index).asStableId());
    // Text, data and tooltip are written only where they differ, which spares the bar needless
    // layout and painting.
    if (tabText(index) != entry.second.first)
      setTabText(index, entry.second.first);
    // Missing data also reads as 0, so validity is tested as well as the number.
    if (tabData(index).toLongLong() != id || !tabData(index).isValid())
      setTabData(index, QVariant(id));
    if (tabToolTip(index) != entry.second.second)
      setTabToolTip(index, entry.second.second);
    ++filled;
  }
  return filled;
}

// Gives -1 when no tab shows the current layout; setCurrentIndex ignores that and leaves the
// current tab alone.
int CVyTabBar::getCurLayoutIndexFromDatabase(const std::map<int, OdDbObjectId>& layouts) const
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return -1;
  const OdDbObjectId current = database->currentLayoutId();
  for (const auto& entry : layouts)
    if (!entry.second.isNull() && entry.second == current)
      return entry.first;
  return -1;
}

// Does nothing while rebuilding is off, without a current profile or with the GUI disabled, so
// callers needn't check these first.
void CVyTabBar::updateTabList()
{
  if (!m_rebuildEnabled || !hasCurrentProfile() || !CVyTestUtils::IsGUIEnabled())
    return;
  // With signals on, every step below could reach OnTabChanged and send an activation command for
  // a change the user didn't make. The earlier blocking state is put back at the end, as a caller
  // may have blocked them too.
  const bool wasBlocked = blockSignals(true);
  const std::map<int, OdDbObjectId> layouts = getMapIndexLayoutId();
  changeTabCountByMap(layouts);
  fillInTabsContent(layouts);
  setCurrentIndex(getCurLayoutIndexFromDatabase(layouts));
  if (m_selectionFollowsCurrent)
    resetFocusedList();
  blockSignals(wasBlocked);
}

// Shrinks the selection to the current tab, or to nothing if there is none. The flag is off after
// a rename, so that the selection survives that rebuild.
void CVyTabBar::resetFocusedList()
{
  if (!m_selectionFollowsCurrent)
    return;
  m_selection.clear();
  if (currentIndex() >= 0)
    m_selection << currentIndex();
  update();
}

// The focus state is used as the mark of a selected tab. The bar takes no keyboard focus, so the
// flag is free for this, and several tabs can carry it at once.
void CVyTabBar::initStyleOption(QStyleOptionTab* option, int tabIndex) const
{
  QTabBar::initStyleOption(option, tabIndex);
  if (m_selection.contains(tabIndex))
    option->state |= QStyle::State_HasFocus;
  else
    option->state &= ~QStyle::State_HasFocus;
}

// Builds one chain of items: for activating a layout named Plan it holds two cancels, the command
// name, _ACTIVATE and Plan. Sends nothing without the system services or a document.
void CVyTabBar::sendSheetCommand(const QStringList& arguments)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || !m_document)
    return;
  // Twice cancelled first, so that a running command and its nested one end.
  OdResBufPtr first = OdResBuf::newRb(RTCAN);
  OdResBufPtr last = first;
  link(last, RTCAN);
  link(last, OdResBuf::kRtString)->setString(L"_.SHEET_CONTROL");
  for (const QString& argument : arguments)
    link(last, OdResBuf::kRtString)->setString(OdString(argument.toStdWString()));
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  data.ignoreWhiteSpace = true;
  // The head is passed, since last has moved on to the end of the chain.
  hub->SendStringToExecute(m_document, &data, first);
}

void CVyTabBar::activateLayout(const OdDbObjectId& layoutId)
{
  const QString name = layoutName(layoutId);
  if (name.isEmpty())
    return;
  // Must be noted before the command is sent, since afterwards the active layout may already be
  // the new one.
  m_previousSheet = activeLayoutId();
  sendSheetCommand({QStringLiteral("_ACTIVATE"), name});
}

// Runs for any change of the current tab while signals are on, whether by click or by key. A tab
// without a usable layout is ignored.
void CVyTabBar::OnTabChanged(int index)
{
  const OdDbObjectId layoutId = layoutOfTab(index);
  if (layoutName(layoutId).isEmpty())
    return;
  const bool rebuild = m_rebuildEnabled;
  // A layout change reported while the command runs must not rebuild the tabs from within their
  // own signal. The old value is put back and not simply true, as an outer operation may have it
  // off.
  m_rebuildEnabled = false;
  activateLayout(layoutId);
  resetFocusedList();
  m_rebuildEnabled = rebuild;
}

// Ctrl+PageUp and Ctrl+PageDown step through the sheets wherever the focus is in the application,
// going round at the ends: of five tabs, 4 goes on to 0 and 0 back to 4.
bool CVyTabBar::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress || !isEnabled())
    return QTabBar::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (!(key->modifiers() & Qt::ControlModifier) ||
      (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown))
    return QTabBar::eventFilter(watched, event);
  const int tabs = static_cast<int>(getMapIndexLayoutId().size());
  if (tabs > 0) {
    int next = currentIndex() + (key->key() == Qt::Key_PageUp ? -1 : 1);
    if (next < 0)
      next = tabs - 1;
    else if (next >= tabs)
      next = 0;
    // Emits currentChanged, so the layout itself is switched by OnTabChanged.
    setCurrentIndex(next);
  }
  // The key is consumed even when there are no tabs to step through.
  return true;
}

// Left-button events are handled here and don't reach QTabBar, whose own press handling would
// switch the tab at once and leave no time to tell a click from a double click or a drag.
bool CVyTabBar::event(QEvent* event)
{
  if (!isEnabled())
    return QTabBar::event(event);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      onMousePressEvent(static_cast<QMouseEvent*>(event));
      return true;
    }
    break;
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      onMouseReleaseEvent(static_cast<QMouseEvent*>(event));
      return true;
    }
    break;
  case QEvent::MouseButtonDblClick:
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a double click without modifiers, on its first press as well as now, starts a rename;
      // others are consumed without effect.
      if (m_pressModifiers == Qt::NoModifier && mouse->modifiers() == Qt::NoModifier) {
        m_clickedIndex = tabAt(mouse->pos());
        onMouseDblClickEvent();
      }
      return true;
    }
    break;
  case QEvent::MouseMove:
    onMouseMoveEvent(static_cast<QMouseEvent*>(event));
    return true;
  default:
    break;
  }
  return QTabBar::event(event);
}

// One timer is started for each queued click and none is cancelled, so onDblClickTimeOut has to
// cope with a queue that is already empty.
void CVyTabBar::startDoubleClickTimer()
{
  QTimer::singleShot(QApplication::doubleClickInterval(), this, &CVyTabBar::onDblClickTimeOut);
}

void CVyTabBar::onMousePressEvent(QMouseEvent* event)
{
  m_pressed = true;
  m_dragging = false;
  m_pressPosition = event->pos();
  m_pressModifiers = static_cast<int>(event->modifiers());
  m_clickedIndex = tabAt(event->pos());
  // An unselected tab is queued on the press. A selected one is queued only on release, because
  // the press may be the start of dragging the whole selection.
  if (event->modifiers() == Qt::NoModifier && !m_selection.contains(m_clickedIndex)) {
    m_pendingClicks << m_clickedIndex;
    startDoubleClickTimer();
  }
}

// Each timer takes one click off the queue, and only the last one switches the tab. After quick
// clicks on tabs 2 and 5 the first timer drops 2 and the second activates 5.
void CVyTabBar::onDblClickTimeOut()
{
  if (m_pendingClicks.isEmpty())
    return;
  const int index = m_pendingClicks.takeFirst();
  if (m_pendingClicks.isEmpty())
    setCurrentIndex(index);
}

void CVyTabBar::onMouseDblClickEvent()
{
  // Activates the clicked tab now instead of waiting, so the rename starts on it; the timer still
  // to come finds the queue empty.
  onDblClickTimeOut();
  onDblClick();
}

void CVyTabBar::onDblClick()
{
  // The first tab can't be renamed, and -1 means that no tab was hit.
  if (m_clickedIndex <= 0)
    return;
  auto* edit = new CVyLayoutRenameControl(m_clickedIndex, this);
  QFont font = edit->font();
  font.setWeight(kBold);
  edit->setFont(font);
  // Connected before the text is set, so that a change reported while the control is being filled
  // already reaches the slot that places it over the tab.
  connect(edit, &CVyLayoutRenameControl::textChanged, this, &CVyTabBar::OnTabRenamingTextChanged);
  // The end of a rename is recognised by the control's destruction, whether the new name was
  // accepted or not.
  connect(edit, &QObject::destroyed, this, &CVyTabBar::OnTabRenamingFinished);
  edit->setFrame(false);
  edit->show();
  // The edit gets the full layout name, since the tab may show only a shortened one.
  edit->setText(layoutName(layoutOfTab(m_clickedIndex)));
  edit->selectAll();
  if (CVyTestUtils::IsGUIEnabled())
    edit->setFocus(Qt::OtherFocusReason);
}

void CVyTabBar::setCursorShape(Qt::CursorShape shape) { setCursor(QCursor(shape)); }

void CVyTabBar::onMouseMoveEvent(QMouseEvent* event)
{
  // While a click waits for its timer no drag begins, so an unselected tab can be dragged only
  // once the interval is over.
  if (!m_pressed || !m_pendingClicks.isEmpty())
    return;
  // A click whose pointer shakes a little is a click, not a drag.
  if (!m_dragging) {
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
      return;
    m_dragging = true;
  }
  m_dropIndex = tabAt(event->pos());
  if (!m_dropArrow)
    return;
  // The first tab can neither be moved nor be a target. The drop index stays below 1, and the
  // release then moves nothing.
  if (m_dropIndex < 1 || m_clickedIndex < 1) {
    m_dropArrow->hide();
    setCursorShape(Qt::ArrowCursor);
    return;
  }
  const QRect r = tabRect(m_dropIndex);
  // True when the pointer is nearer the left edge: on a tab from 100 to 199, x 120 gives 20 < 79,
  // so the sheet goes before it.
  m_dropBefore = event->pos().x() - r.left() < r.right() - event->pos().x();
  setCursorShape(event->modifiers() == Qt::ControlModifier ? Qt::DragCopyCursor : Qt::DragMoveCursor);
  // Painting also moves the arrow to its place, so it is done at once, before the arrow is shown.
  repaint();
  if (m_dropArrow->isHidden())
    m_dropArrow->show();
}

void CVyTabBar::onMouseReleaseEvent(QMouseEvent* event)
{
  // Taken and reset before any return, so that no target is left over for the next click.
  const int drop = m_dropIndex;
  m_dropIndex = -1;
  if (m_dropArrow)
    m_dropArrow->hide();
  setCursorShape(Qt::ArrowCursor);
  // The release that ends a double click has no press of its own and stops here.
  if (!m_pressed)
    return;
  m_pressed = false;
  m_dragging = false;
  const int pressedTab = m_clickedIndex;
  m_clickedIndex = tabAt(event->pos());
  const int modifiers = static_cast<int>(event->modifiers());
  // No tab under the pointer as drop target: either nothing was dragged or the drag left the tabs.
  // Only a release on the pressed tab counts as a click.
  if (drop < 0) {
    if (m_clickedIndex != pressedTab)
      return;
    if (m_pressModifiers == Qt::NoModifier && modifiers == Qt::NoModifier) {
      if (m_selection.contains(pressedTab)) {
        m_pendingClicks << pressedTab;
        startDoubleClickTimer();
      }
      return;
    }
    // The same single modifier must be held at press and release; a key pressed or let go in
    // between cancels the click.
    const bool ctrl = m_pressModifiers == Qt::ControlModifier && modifiers == Qt::ControlModifier;
    const bool shift = m_pressModifiers == Qt::ShiftModifier && modifiers == Qt::ShiftModifier;
    if ((!ctrl && !shift) || pressedTab < 0)
      return;
    if (ctrl) {
      if (m_selection.contains(pressedTab))
        m_selection.removeAll(pressedTab);
      else
        m_selection << pressedTab;
    } else {
      m_selection.clear();
      const int from = currentIndex();
      const int step = pressedTab >= from ? 1 : -1;
      // Selects from the current tab to the pressed one in either direction: from 4 to 2 it adds
      // 4, 3 and 2.
      for (int index = from;; index += step) {
        m_selection << index;
        if (index == pressedTab)
          break;
      }
    }
    update();
    return;
  }
  if (!m_pendingClicks.isEmpty() || drop < 1 || pressedTab < 1)
    return;
  QList<int> sheets;
  // The whole selection moves only if the drag began on one of its tabs; otherwise just the
  // pressed tab does.
  if (m_selection.size() >= 2 && m_selection.contains(pressedTab)) {
    for (int index : m_selection)
      if (index > 0)
        sheets << index;
    // The selection is in the order of the clicks; sorting hands the sheets over in the order of
    // their tabs.
    std::sort(sheets.begin(), sheets.end());
  } else {
    sheets << pressedTab;
  }
  // The position in the order before the move: dropped on tab 3, the target is 3 for its left half
  // and 4 for its right.
  const int target = drop + (m_dropBefore ? 0 : 1);
  const bool rebuild = m_rebuildEnabled;
  m_rebuildEnabled = false;
  if (modifiers == Qt::ControlModifier) {
    QList<bool> none;
    for (int i = 0; i < sheets.size(); ++i)
      none << false;
    copyLayouts(sheets, target, none);
  } else {
    moveLayouts(sheets, target);
  }
  // Rebuilds once, after the whole copy or move. It leaves m_rebuildEnabled on, which is why the
  // saved value is put back afterwards.
  rebuildAfterOperation();
  m_rebuildEnabled = rebuild;
}

// Switches rebuilding on and leaves it on, so callers save m_rebuildEnabled before and restore it
// after. With selectionFollows false the selected tabs stay as they are.
void CVyTabBar::rebuildAfterOperation(bool selectionFollows)
{
  // Stock Qt has no switch for the tabs' sliding animation: a rebuild is immediate anyway.
  const bool follows = m_selectionFollowsCurrent;
  m_selectionFollowsCurrent = selectionFollows;
  m_rebuildEnabled = true;
  if (m_owner)
    m_owner->UpdateLayoutTabs();
  else
    updateTabList();
  m_selectionFollowsCurrent = follows;
}

void CVyTabBar::paintEvent(QPaintEvent* event)
{
  QTabBar::paintEvent(event);
  QStylePainter painter(this);
  // The tabs are drawn again over the base painting, with options from this class's
  // initStyleOption, so that the selection marks show.
  for (int index = 0; index < count(); ++index) {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
  if (m_dropArrow && m_pressed && m_clickedIndex > 0 && m_dropIndex > 0) {
    const QRect r = tabRect(m_dropIndex);
    const int w = m_dropArrow->width();
    const int h = m_dropArrow->height();
    // Centres the arrow on the edge where the sheet will go, its tip on the tab's top. With a
    // width of 15, a left edge at 100 gives x 93 and a right edge at 199 gives 193.
    const QPoint corner =
      m_dropBefore ? QPoint(r.left() - w / 2, r.top() - h) : QPoint(r.right() + 1 - w / 2, r.top() - h);
    // The arrow is a window of its own, so it needs screen coordinates.
    m_dropArrow->move(mapToGlobal(corner));
  }
}

void CVyTabBar::OnTabRenamingTextChanged(const QString& text, int index)
{
  const QRect r = tabRect(index);
  setTabText(index, text);
  if (auto* edit = qobject_cast<QWidget*>(sender())) {
    // The margins at the sides grow with the tab's height: a height of 24 gives t = 8, so at left
    // 0 and a width of 100 the edit covers 10 to 89. The width comes from the size hint of the new
    // text, so the edit grows as the user types.
    const int t = r.height() / 3;
    const int s = tabSizeHint(index).width();
    edit->setGeometry(QRect(QPoint(r.left() + t + 2, r.top()), QPoint(r.left() + s - t - 3, r.bottom())));
  }
  if (m_owner) {
    const bool rebuild = m_rebuildEnabled;
    // With rebuilding off the owner can adjust to the new width, while updateTabList returns at
    // once and doesn't put the old layout name over the typed text.
    m_rebuildEnabled = false;
    m_owner->UpdateLayoutTabs();
    m_rebuildEnabled = rebuild;
  }
}

// Fills the tabs from the drawing again, so typed text that didn't become the layout's name
// disappears. Without a document or database there is nothing to read from.
void CVyTabBar::OnTabRenamingFinished()
{
  if (!m_document || !m_document->GetVyDatabase())
    return;
  const bool rebuild = m_rebuildEnabled;
  rebuildAfterOperation(false);
  m_rebuildEnabled = rebuild;
}
