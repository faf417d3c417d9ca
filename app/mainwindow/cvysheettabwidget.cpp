/*
 * Shows a drawing's sheet tabs in a custom tab bar, with a corner button that adds a sheet. The
 * button's click and context menu are handed to the bar. UpdateLayoutTabs has the bar renew its
 * tabs first and then fits the widget's fixed width to them; a caller with a resize event gets the
 * same fitting within the width the event reports.
 */
#include "mainwindow/cvysheettabwidget.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

#include "cvyaccessors.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvytabbar.h"

namespace
{
constexpr int kScrollerGap = 15;
} // namespace

CVySheetTabWidget::CVySheetTabWidget(CVyDocumentImpl* document, QWidget* parent)
  : QTabWidget(parent), m_document(document)
{
  m_bar = new CVyTabBar(document, this);
  setTabBar(m_bar);
  setStyle(m_bar->style());

  m_addButton = new QToolButton(this);
  m_addButton->setObjectName(QStringLiteral("CVyTabWidget_AddButton"));
  m_addButton->setContextMenuPolicy(Qt::CustomContextMenu);
  m_addButton->setFocusPolicy(Qt::NoFocus);
  m_addButton->setToolTip(tr("New Sheet"));
  m_addButton->setIconSize(QSize(16, 16));
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  const QString file = QStringLiteral(":/images/newfiletab.png");
  QIcon icon;
  QImage image(file);
  // Inverting the colours but not the alpha adapts the picture to the themes numbered above 1; a
  // picture that failed to load goes to the other branch.
  if (profiles && profiles->ProfileGetCurrent() && static_cast<int>(hub->GetRibbonTheme()) > 1 &&
      !image.isNull()) {
    image.invertPixels(QImage::InvertRgb);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
  } else {
    icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
  }
  m_addButton->setIcon(icon);
  // Without the picture the button still says what it does.
  if (image.isNull())
    m_addButton->setText(QStringLiteral("+"));
  m_addButton->show();
  setCornerWidget(m_addButton, Qt::TopRightCorner);
  connect(m_addButton, &QToolButton::clicked, m_bar, &CVyTabBar::OnNewLayout);
  connect(m_addButton, &QToolButton::customContextMenuRequested, this,
          &CVySheetTabWidget::onCustomContextMenuRequested);
}

CVySheetTabWidget::~CVySheetTabWidget()
{
  // The bar's style is the bar's: this widget lets go of it first.
  setStyle(nullptr);
}

void CVySheetTabWidget::onCustomContextMenuRequested(const QPoint& pos) { m_bar->onAddButtonConextMenu(pos); }

void CVySheetTabWidget::UpdateLayoutTabs()
{
  m_bar->updateTabList();
  UpdateWidth(nullptr);
}

int CVySheetTabWidget::CalculateWidth(QResizeEvent* event)
{
  // With scroll buttons on, the size hint can shrink, so they go off first to measure the tabs'
  // natural width.
  m_bar->setUsesScrollButtons(false);
  const int natural = sizeHint().width();
  QWidget* parent = parentWidget();
  if (!parent)
    return natural;
  int room = parent->width();
  if (event && event->size().width() > 0) {
    room = event->size().width() - kScrollerGap;
    auto* window =
      m_document ? dynamic_cast<CVyDocumentWindowImpl*>(m_document->GetVyDocumentWindow()) : nullptr;
    QScrollBar* scroller = window ? window->GetHorizontalScroller() : nullptr;
    if (scroller && scroller->isVisible())
      room -= scroller->width();
  }
  // An event width of 500 with a visible scroller 100 wide leaves 500 - 15 - 100 = 385; tabs that
  // want 400 then get 385 and scroll buttons. With room at zero or below, the natural width is
  // returned with the scroll buttons still on.
  if (room <= natural) {
    m_bar->setUsesScrollButtons(true);
    if (room > 0)
      return room;
  }
  return natural;
}

void CVySheetTabWidget::UpdateWidth(QResizeEvent* event)
{
  const int first = CalculateWidth(event);
  setFixedWidth(first);
  // The scroll buttons change the size hint: a second pass settles it.
  const int second = CalculateWidth(event);
  if (second != first)
    setFixedWidth(second);
}
