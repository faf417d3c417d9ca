/*
 * Runs the strip of drawing tabs: the tab bar, a button for a new drawing and, when the tabs do
 * not fit, arrows and a button that lists the open drawings. Layout does the arithmetic without
 * touching a widget, and Update applies it on construction and on resizes. The list is rebuilt
 * each time it opens; its lines carry document numbers, which hovering turns into a preview and
 * clicking into an activation. m_listShown ties together the button's click, the menu's event
 * filter and the menu's hiding, which have to change it in a fixed order.
 */
#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QScreen>
#include <QWidgetAction>
#include <QActionGroup>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvyworkspaceimpl.h"

CVyDrawingTabCtrl::CVyDrawingTabCtrl(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("DRAWING_TAB"));
  LoadImages();
  auto makeButton = [this](const QString& tip, const QString& icon) {
    auto* button = new QToolButton(this);
    button->setCursor(Qt::ArrowCursor);
    button->setToolTip(tip);
    button->setIcon(QIcon(icon));
    return button;
  };
  m_tabBar = new CVyDocumentTabBar(this);
  m_newButton = makeButton(tr("New Drawing"), QStringLiteral(":/images/newfiletab.png"));
  m_newButton->setIconSize(QSize(16, 16));
  connect(m_newButton, &QToolButton::clicked, this, &CVyDrawingTabCtrl::OnNewDocumentTab);
  m_listButton = makeButton(tr("List All Drawings"), QStringLiteral(":/images/expansionBtn.png"));
  m_listButton->setAutoRaise(true);
  m_listButton->setArrowType(Qt::DownArrow);
  connect(m_listButton, &QToolButton::clicked, this, &CVyDrawingTabCtrl::ShowDocumentList);
  m_listButton->hide();
  m_leftArrow = makeButton(QString(), QStringLiteral(":/images/leftArrow.png"));
  m_leftArrow->setArrowType(Qt::LeftArrow);
  m_rightArrow = makeButton(QString(), QStringLiteral(":/images/rightArrow.png"));
  m_rightArrow->setArrowType(Qt::RightArrow);
  // The arrows move the current drawing through the hidden tabs.
  connect(m_leftArrow, &QToolButton::clicked, this, [this] { TraverseDocument(false); });
  connect(m_rightArrow, &QToolButton::clicked, this, [this] { TraverseDocument(true); });
  // Made without parent, as a popup of its own; the strip deletes it.
  m_listMenu = new CVyDocumentListMenu;
  m_listMenu->installEventFilter(this);
  connect(m_listMenu, &QMenu::aboutToHide, this, &CVyDrawingTabCtrl::OnExpansionBtnMenuLeave);
  connect(this, &QObject::destroyed, m_listMenu, &QObject::deleteLater);
  Update();
}

void CVyDrawingTabCtrl::TraverseDocument(bool forward)
{
  if (m_tabBar)
    m_tabBar->TraverseDocument(forward);
}

// The current tab is counted first, even when it alone is wider than the limit, so it never drops
// out of the count. With W 400, H 24 and both buttons 24 wide the limit is 400 - 37 - 23 - 23 =
// 317. Four tabs of 100 then give the sums 100, 200, 300 and 400, so three are visible, used is
// 300 and scroll is on.
CVyDrawingTabLayout CVyDrawingTabCtrl::Layout(int W, int H, int listButtonWidth, int newButtonWidth,
                                              const std::vector<int>& widths, int current)
{
  CVyDrawingTabLayout layout;
  const int limit = W - 37 - (listButtonWidth - 1) - (newButtonWidth - 1);
  if (!widths.empty()) {
    // An index outside the widths, such as -1, falls back to the first tab, so the lookup below
    // stays in range.
    if (current < 0 || current >= static_cast<int>(widths.size()))
      current = 0;
    int sum = widths[current];
    layout.used = sum;
    layout.visible = 1;
    // Once a tab does not fit no later one does: the sum keeps every width.
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
      if (i == current)
        continue;
      sum += widths[i];
      if (sum < limit) {
        layout.used = sum;
        ++layout.visible;
      }
    }
  }
  layout.scroll = layout.visible < static_cast<int>(widths.size());
  // With used 300 and H 24, scrolling gives a bar of 324 and the new button at 315. Two tabs of
  // 100 that fit give a bar of 200 and the button at 198; without tabs it sits at 1.
  layout.barWidth = layout.used + (layout.scroll ? H : 0);
  layout.newButtonX = layout.scroll ? layout.barWidth - 9 : (widths.empty() ? 1 : layout.barWidth - 2);
  return layout;
}

void CVyDrawingTabCtrl::Update()
{
  if (!m_tabBar || m_inUpdate)
    return;
  // Setting sizes below can raise a resize event, and resizeEvent calls back into Update; the flag
  // ends that nested call at the test above.
  m_inUpdate = true;
  const int hint = m_tabBar->minimumSizeHint().height();
  const int H = hint > 0 ? hint : 24;
  const int W = width();
  std::vector<int> widths;
  for (int i = 0; i < m_tabBar->count(); ++i)
    widths.push_back(m_tabBar->tabSizeHint(i).width());
  const CVyDrawingTabLayout layout =
    Layout(W, H, m_listButton->width(), m_newButton->width(), widths, m_tabBar->currentIndex());
  m_listButton->setGeometry(W - H - 1, 0, H, H);
  m_tabBar->setUsesScrollButtons(layout.scroll);
  m_tabBar->setGeometry(0, 0, layout.barWidth, H);
  const int currentWidth = widths.empty() ? 0 : m_tabBar->tabRect(m_tabBar->currentIndex()).width();
  int minimum = currentWidth;
  if (layout.scroll) {
    m_leftArrow->setGeometry(layout.barWidth - H - 7, 0, H / 2, H);
    // The right arrow ends where the new button starts: with a bar of 324 and H 24 it runs from
    // 303 to 315. The left one starts at 293 and overlaps it by two pixels.
    m_rightArrow->setGeometry(layout.barWidth - 9 - H / 2, 0, H / 2, H);
    m_leftArrow->show();
    m_rightArrow->show();
    m_listButton->show();
    minimum += m_leftArrow->width() + m_rightArrow->width() + m_listButton->width();
  } else {
    m_leftArrow->hide();
    m_rightArrow->hide();
    m_listButton->hide();
  }
  m_tabBar->show();
  m_newButton->setGeometry(layout.newButtonX, 0, H, H);
  setMinimumWidth(minimum + m_newButton->width());
  // Compared before setFixedHeight changes it, so that the workspace is called only when the strip
  // really gets another height.
  const bool heightChanged = height() != H;
  setFixedHeight(H);
  // The workspace keeps its sub-windows below the strip.
  if (auto* workspace = qobject_cast<CVyWorkspaceImpl*>(parentWidget()); workspace && heightChanged)
    workspace->SwitchDrawingTabVisibility();
  m_inUpdate = false;
}

void CVyDrawingTabCtrl::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  Update();
}

namespace
{
// Walks the manager's documents and returns null for a negative number, a missing manager or a
// number that no document has. Callers keep numbers instead of pointers, so a drawing closed in
// the meantime shows up as null.
CVyDocument* documentOfNumber(int number)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!manager || number < 0)
    return nullptr;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (!it.isNull())
    for (it->Start(); !it->Done(); it->Step())
      if (it->Document() && it->Document()->GetVyNumber() == number)
        return it->Document();
  return nullptr;
}

int scaled(double pixels) { return static_cast<int>(CVyUtils::dpiScaled(pixels)); }
} // namespace

CVyDocumentList* CVyDrawingTabCtrl::BuildDocumentList()
{
  // The menu's action owns the list it shows: clearing the menu takes the old list with it.
  delete m_documentList;
  m_listMenu->clear();
  m_activeEntry = nullptr;
  m_documentList = new CVyDocumentList(m_listMenu);
  m_documentList->setStyleSheet(
    QStringLiteral("QListWidget::item:hover{background-color:rgb(51,153,255)  ;}"));
  m_documentList->setMouseTracking(true);
  m_documentList->setSelectionRectVisible(false);
  m_documentList->overrideWindowFlags(Qt::ToolTip);
  connect(m_documentList, &QListWidget::itemEntered, this, &CVyDrawingTabCtrl::OnExpansionMenuHovered);
  connect(m_documentList, &QListWidget::itemClicked, this, &CVyDrawingTabCtrl::OnExpansionMenuTriggered);
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  for (int i = 0; i < m_tabBar->count(); ++i) {
    CVyDocument* document = documentOfNumber(m_tabBar->GetDocumentNumberByTabIndex(i));
    // Tabs without a document are skipped, so a row of the list need not match a tab index; that
    // is why each entry stores the document number.
    if (!document)
      continue;
    const QString name = CVyDocumentTabBar::DocumentListName(document);
    const QString suffix = CVyDocumentTabBar::DocumentListSuffix(document);
    // Recognised by the text of the suffix, so this literal has to match what DocumentListSuffix
    // gives for a read-only drawing.
    const bool readOnly = suffix.endsWith(QLatin1String(" ( Read Only )"));
    auto* entry = new QListWidgetItem;
    const QFontMetrics metrics(entry->font());
    entry->setSizeHint(QSize(scaled(200.0), 2 * metrics.height()));
    // A read-only line keeps room for its longer mark.
    const int width = scaled(readOnly ? 75.0 : 150.0);
    entry->setText(metrics.elidedText(name, Qt::ElideMiddle, width) + suffix);
    // The hover and click handlers read this same role, so all three places must change together.
    // The number is kept in 16 bits and comes back whole up to 65535.
    entry->setData(Qt::UserRole + 1,
                   QVariant::fromValue<quint16>(static_cast<quint16>(document->GetVyNumber())));
    if (document == active) {
      entry->setIcon(CVyUtils::GetIcon(59, 16));
      m_activeEntry = entry;
    } else {
      entry->setIcon(QIcon(QStringLiteral(":/images/icons/command/blank.png")));
    }
    m_documentList->addItem(entry);
    entry->setToolTip(name + suffix);
  }
  return m_documentList;
}

void CVyDrawingTabCtrl::ShowDocumentList()
{
  // A click on the button of the open list closes it.
  if (m_listShown) {
    m_listShown = false;
    return;
  }
  m_listShown = true;
  BuildDocumentList();
  const QRect button = m_listButton->geometry();
  // Puts the list's right edge under the button's where scaling leaves lengths alone: a button
  // ending at 400 gives 400 - 225 + 4 = 179, and a list 221 wide then ends at 400.
  const QPoint p = mapToGlobal(QPoint(button.right() + 1 - scaled(225.0) + 4, button.bottom() + 1));
  const int count = m_documentList->count();
  const int total = count > 0 ? count * std::max(0, m_documentList->item(0)->sizeHint().height()) : 0;
  if (!CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance = new CVyDrawingPreview(m_tabBar, m_tabBar, 10, 160, 180);
  QRect screen(0, 0, 1024, 768);
  if (QScreen* at = QGuiApplication::screenAt(p))
    screen = at->geometry();
  else if (QScreen* primary = QGuiApplication::primaryScreen())
    screen = primary->geometry();
  // The list takes at most three quarters of the room below it, scrolling beyond that.
  const int room = (3 * (screen.bottom() + 1 - p.y())) / 4;
  // On a screen ending at 1080 with p.y at 80 the room is 750: 20 rows of 32 need 640 and get it
  // without a scroll bar, while 30 rows need 960 and are cut to 750. A start below the screen
  // makes the room negative, hence the floor at 0.
  const int height = room > total ? total : std::max(0, room);
  m_documentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_documentList->setVerticalScrollBarPolicy(room > total ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  m_documentList->setAutoScroll(false);
  auto* action = new QWidgetAction(m_listMenu);
  action->setDefaultWidget(m_documentList);
  m_listMenu->addAction(action);
  m_documentList->setFixedHeight(height);
  m_documentList->setFixedWidth(scaled(221.0));
  if (m_activeEntry && room <= total)
    m_documentList->scrollToItem(m_activeEntry, QAbstractItemView::EnsureVisible);
  m_listMenu->popup(p);
}

void CVyDrawingTabCtrl::OnExpansionMenuHovered(QListWidgetItem* item)
{
  CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
  if (!item || !preview)
    return;
  CVyDocument* document = documentOfNumber(item->data(Qt::UserRole + 1).toInt());
  if (!document)
    return;
  const QPoint at(m_listMenu->x(), QCursor::pos().y());
  preview->SetDocument(document);
  preview->SetAnchorPoint(at);
  const QList<QScreen*> screens = QGuiApplication::screens();
  int screen = 0;
  // Only x decides the screen. The test takes in one pixel past right() and the first match wins,
  // so with screens from 0 to 1919 and from 1920 to 3839 an x of 1920 selects the first. No match
  // leaves 0.
  for (int i = 0; i < screens.size(); ++i)
    if (at.x() >= screens[i]->geometry().left() && at.x() <= screens[i]->geometry().right() + 1) {
      screen = i;
      break;
    }
  preview->CalculateGeometry(screen);
  preview->UpdateGeometryData();
  preview->SetPreviews(preview->FetchLayoutPreviews());
  preview->Show(at, CVyDrawingPreview::PreviewLeft);
}

void CVyDrawingTabCtrl::OnExpansionMenuTriggered(QListWidgetItem* item)
{
  if (m_documentList) {
    m_documentList->hide();
    m_listMenu->hide();
  }
  if (item)
    m_tabBar->ActivateDocumentByDocumentNumber(item->data(Qt::UserRole + 1).toInt());
}

void CVyDrawingTabCtrl::OnExpansionBtnMenuLeave()
{
  if (CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance->SetHideMode(true, false);
  // Flipped and not cleared, for the press on the list button: the open list has true, the event
  // filter makes it false, this makes it true again, and the click then finds it true, clears it
  // and opens nothing. A close without that press goes from true to false here.
  m_listShown = !m_listShown;
}

bool CVyDrawingTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
  // The press that closes the open list on its own button: the button's click then finds the
  // list marked open and leaves it closed.
  if (watched == m_listMenu && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if ((press->buttons() & Qt::LeftButton) && m_listButton->isVisible() &&
        m_listButton->rect().contains(m_listButton->mapFromGlobal(press->globalPos())))
      m_listShown = !m_listShown;
  }
  return QWidget::eventFilter(watched, event);
}

void CVyDrawingTabCtrl::OnNewDocumentTab()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVyDocumentManager* manager = hub->GetVyDocumentManager();
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  const int previous = active ? active->GetVyNumber() : -2;
  const int tabs = m_tabBar ? m_tabBar->count() : 0;
  try {
    CVySystemServices::CVyExpressionParserData data;
    data.hiddenCommandAllowed = true;
    data.ignoreMacroSymbols = false;
    OdResBufPtr chain = OdResBuf::newRb(1000);
    chain->setString(OdString(L"^C^C_SMARTNEW"));
    hub->SendStringToExecute(&data, chain);
    // No new tab: the drawing that was active stays the one commands go to.
    if (m_tabBar && m_tabBar->count() != tabs + 1)
      m_tabBar->ActivateDocumentByDocumentNumber(previous);
  } catch (const OdError& error) {
    // Said where the user looks, not swallowed.
    const QString message =
      tr("A new drawing could not be started: %1").arg(QString::fromStdWString(error.description().c_str()));
    hub->Write(CVyString(message));
    qWarning("%s", qPrintable(message));
  }
}
