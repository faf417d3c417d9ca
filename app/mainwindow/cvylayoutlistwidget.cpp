// The layout preview's name list, which the tab bar's hover shows instead of the tiles while
// FILETABPREVIEW is 0.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainwindowhelpers.h"
#include "cvyutils.h"
#include "mainwindow/cvydrawingpreview.h"

namespace
{
// The item data role that carries a layout's index.
constexpr int kLayoutIndexRole = Qt::UserRole + 1;

// The image of the resources, or the stand-in when the program carries none under that name.
QIcon resourceIcon(const QString& path, const QIcon& otherwise)
{
  return QFile::exists(path) ? QIcon(path) : otherwise;
}
} // namespace

// A parentless tool-tip window that takes no focus, so the keyboard stays where it was while the
// list is up; mouse tracking lets the hover colour follow the pointer with no button held.
CVyLayoutListWidget::CVyLayoutListWidget() : QListWidget(nullptr)
{
  setWindowFlags(Qt::ToolTip);
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(QStringLiteral("QListWidget::item:hover{background-color:rgb(51,153,255)  ;}"));
}

void CVyLayoutListWidget::leaveEvent(QEvent* event)
{
  QListWidget::leaveEvent(event);
  hide();
}

// Keeps the position and width for ShowsNameList, which opens the list later; a width of zero or
// less becomes 200 scaled for the DPI.
void CVyDrawingPreview::Show(const QPoint& pos, DrawingPreviewAnchor anchor, bool showList, int listWidth)
{
  Show(pos, anchor);
  m_listModeWanted = showList;
  if (showList) {
    m_listPosition = pos;
    m_listWidth = listWidth > 0 ? listWidth : static_cast<int>(CVyUtils::dpiScaled(200.0));
  }
}

// True means the list takes the tiles' place, not that it is on screen: hide mode or a missing
// drawing skips the opening but still returns true. Asking has a side effect, as a call that
// passes the checks rebuilds and shows the list.
bool CVyDrawingPreview::ShowsNameList()
{
  if (!m_listModeWanted)
    return false;
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host || host->getFILETABPREVIEW() != 0)
    return false;
  if (!m_hideMode && m_document && m_document->GetVyDatabase())
    ShowDrawingPreviewListView(m_listPosition);
  return true;
}

void CVyDrawingPreview::ShowDrawingPreviewListView(const QPoint& pos)
{
  if (!m_listWidget) {
    m_listWidget = std::make_unique<CVyLayoutListWidget>();
    connect(m_listWidget.get(), &QListWidget::itemClicked, this,
            &CVyDrawingPreview::OnDocumentPreViewClicked);
  }
  CVyLayoutListWidget& list = *m_listWidget;
  list.clear();
  const int active = GetActiveLayoutIndex();
  const QIcon tick = resourceIcon(QStringLiteral(":/images/icons/command/checkmark.png"),
                                  list.style()->standardIcon(QStyle::SP_DialogApplyButton));
  const QIcon blank = resourceIcon(QStringLiteral(":/images/icons/command/blank.png"), QIcon());
  const int itemHeight = list.fontMetrics().height();
  for (int i = 0; i < m_layoutCount; ++i) {
    auto* item = new QListWidgetItem(ShortName(LayoutName(i)));
    // The click handler finds the layout by this index, not by the displayed text.
    item->setData(kLayoutIndexRole, i);
    item->setIcon(i == active ? tick : blank);
    item->setSizeHint(QSize(m_listWidth, itemHeight));
    list.addItem(item);
  }
  const QRect screen = m_screen.isValid() ? m_screen : QGuiApplication::primaryScreen()->geometry();
  const int x = std::max(pos.x() - m_listWidth / 2, screen.left());
  const int needed = list.count() > 0 ? list.count() * list.item(0)->sizeHint().height() : 0;
  // The list may take half of what lies below pos: with a screen height of 1080 and pos.y() at 80,
  // room is 500, so 30 rows of 16 (480) fit without a scroll bar, while 32 rows (512) are held to
  // 500 and scroll.
  const int room = (screen.height() - pos.y()) / 2;
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (needed < room) {
    list.setGeometry(x, pos.y(), m_listWidth, needed + 5);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    // Near the bottom edge room can fall below one row, even below zero; one row's height remains.
    list.setGeometry(x, pos.y(), m_listWidth, std::max(room, itemHeight));
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (active >= 0 && active < list.count())
      list.scrollToItem(list.item(active));
  }
  list.show();
}

// The item stays valid after hide(), which only conceals the list; its items go at the next
// clear().
void CVyDrawingPreview::OnDocumentPreViewClicked(QListWidgetItem* item)
{
  if (!item)
    return;
  if (m_listWidget)
    m_listWidget->hide();
  ActivateLayout(item->data(kLayoutIndexRole).toInt());
}
