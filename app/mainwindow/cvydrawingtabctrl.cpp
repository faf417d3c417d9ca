#include <QAction>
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
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvyworkspaceimpl.h"

CVyDrawingTabCtrl::CVyDrawingTabCtrl(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("DRAWING_TAB"));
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
  m_listMenu = new QMenu(this);
  Update();
}

void CVyDrawingTabCtrl::TraverseDocument(bool forward)
{
  if (m_tabBar)
    m_tabBar->TraverseDocument(forward);
}

CVyDrawingTabLayout CVyDrawingTabCtrl::Layout(int W, int H, int listButtonWidth, int newButtonWidth,
                                              const std::vector<int>& widths, int current)
{
  CVyDrawingTabLayout layout;
  const int limit = W - 37 - (listButtonWidth - 1) - (newButtonWidth - 1);
  if (!widths.empty()) {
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
  layout.barWidth = layout.used + (layout.scroll ? H : 0);
  layout.newButtonX = layout.scroll ? layout.barWidth - 9 : (widths.empty() ? 1 : layout.barWidth - 2);
  return layout;
}

void CVyDrawingTabCtrl::Update()
{
  if (!m_tabBar || m_inUpdate)
    return;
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

QMenu* CVyDrawingTabCtrl::BuildDocumentList()
{
  m_listMenu->clear();
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  for (int i = 0; i < m_tabBar->count(); ++i) {
    const int number = m_tabBar->GetDocumentNumberByTabIndex(i);
    CVyDocument* document = nullptr;
    if (manager) {
      CVyDocumentIteratorPtr it = manager->NewIterator();
      if (!it.isNull())
        for (it->Start(); !it->Done() && !document; it->Step())
          if (it->Document() && it->Document()->GetVyNumber() == number)
            document = it->Document();
    }
    if (!document)
      continue;
    QAction* action = m_listMenu->addAction(CVyDocumentTabBar::DocumentListText(document));
    action->setCheckable(true);
    action->setChecked(document == active);
    connect(action, &QAction::triggered, this,
            [this, number] { m_tabBar->ActivateDocumentByDocumentNumber(number); });
  }
  return m_listMenu;
}

void CVyDrawingTabCtrl::ShowDocumentList()
{
  BuildDocumentList()->popup(m_listButton->mapToGlobal(QPoint(0, m_listButton->height())));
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
