/*
 * Dresses the document tab strip and the bar inside it to suit the ribbon theme, where values
 * below 2 count as light and the rest as dark. The tab bar restyles itself on a Show event: the
 * style sheet is set first, then the base class dispatches to showEvent, which sets the palette.
 * The surrounding control reloads its button images and, when dark, its background on show. Both
 * draw their dark outline after the base class has painted, so that it stays on top.
 */
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "mainwindow/cvydocumenttabbar.h"

void CVyDrawingTabCtrl::LoadImages()
{
  // The static's initialiser runs once per process, so repeated calls cost nothing and callers
  // need not track whether the resource is registered.
  static const bool images = [] {
    Q_INIT_RESOURCE(documenttabs);
    return true;
  }();
  (void)images;
}

namespace
{
int ribbonTheme()
{
  CVySystemServices* hub = GetVySystemServices();
  // With no services object the theme is 0, so callers fall back to the light look.
  return hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
}

bool hasCurrentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles && profiles->ProfileGetCurrent();
}
} // namespace

QString CVyDocumentTabBar::StyleSheetString()
{
  // The sheet names images by resource path, so the resource must be registered before it is used.
  CVyDrawingTabCtrl::LoadImages();
  const int theme = ribbonTheme();
  const QString icon = theme < 2 ? QStringLiteral(":/images/svg_icons/light/closetab.svg")
                                 : QStringLiteral(":/images/svg_icons/dark/closetab.svg");
  QString sheet = QStringLiteral("QTabBar::close-button {  image: url(%1) }").arg(icon);
  if (theme < 2) {
    sheet += QStringLiteral("QTabBar::close-button:hover { image: url(%1); }").arg(icon);
  } else {
    const QColor hover = CVyUtils::GetQuintarColor(3);
    // Each arg() fills the lowest-numbered marker left, so the calls must keep the order icon,
    // red, green, blue.
    sheet +=
      QStringLiteral("QTabBar::close-button:hover {  image: url(%1); background-color: rgb( %2, %3, %4); }")
        .arg(icon)
        .arg(hover.red())
        .arg(hover.green())
        .arg(hover.blue());
  }
  sheet += QStringLiteral("QToolTip{ padding:5px;} ");
  sheet += QStringLiteral("QTabBar::tear { width: 0px;  border: none; image: none }; ");
  return sheet;
}

bool CVyDocumentTabBar::event(QEvent* event)
{
  // The theme may have changed while the bar was hidden.
  if (event->type() == QEvent::Show)
    setStyleSheet(StyleSheetString());
  const bool handled = QTabBar::event(event);
  if (event->type() == QEvent::Paint && ribbonTheme() >= 2) {
    QPainter painter(this);
    painter.setPen(CVyUtils::GetQuintarColor(0));
    const QRect area = rect();
    painter.drawRect(QRect(area.topLeft(), area.bottomRight() - QPoint(0, 1)));
  }
  return handled;
}

void CVyDocumentTabBar::showEvent(QShowEvent* event)
{
  QPalette colours = palette();
  const bool dark = ribbonTheme() >= 2;
  colours.setBrush(QPalette::All, QPalette::WindowText, CVyUtils::GetQuintarColor(dark ? 7 : 8));
  // Light labels need the dark strip under them: the tabs are drawn on the window and button
  // colours, which stay light otherwise.
  if (dark) {
    colours.setBrush(QPalette::All, QPalette::Window, CVyUtils::GetQuintarColor(0));
    colours.setBrush(QPalette::All, QPalette::Button, CVyUtils::GetQuintarColor(2));
    colours.setBrush(QPalette::All, QPalette::ButtonText, CVyUtils::GetQuintarColor(7));
  }
  setPalette(colours);
  QTabBar::showEvent(event);
}

void CVyDrawingTabCtrl::UpdateStyle()
{
  LoadImages();
  // Without a current profile the light images stay, whatever the theme.
  const bool dark = hasCurrentProfile() && ribbonTheme() > 1;
  if (dark) {
    QPalette strip = palette();
    strip.setBrush(QPalette::All, QPalette::Window, CVyUtils::GetQuintarColor(0));
    setPalette(strip);
    // A plain child widget doesn't paint its Window colour unless it fills its own background.
    setAutoFillBackground(true);
  }
  auto iconOf = [dark](const QString& file) {
    if (!dark)
      return QIcon(file);
    // Dark images for a dark strip: the light ones with their colours turned over.
    QImage image(file);
    // InvertRgb leaves alpha alone: an opaque black pixel turns white, while transparent areas
    // stay transparent.
    image.invertPixels(QImage::InvertRgb);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    return icon;
  };
  if (m_newButton) {
    m_newButton->setIcon(iconOf(QStringLiteral(":/images/newfiletab.png")));
    m_newButton->setIconSize(QSize(16, 16));
  }
  if (m_listButton)
    m_listButton->setIcon(iconOf(QStringLiteral(":/images/expansionBtn.png")));
  if (m_leftArrow)
    m_leftArrow->setIcon(iconOf(QStringLiteral(":/images/leftArrow.png")));
  if (m_rightArrow)
    m_rightArrow->setIcon(iconOf(QStringLiteral(":/images/rightArrow.png")));
}

void CVyDrawingTabCtrl::showEvent(QShowEvent* event)
{
  UpdateStyle();
  QWidget::showEvent(event);
}

void CVyDrawingTabCtrl::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  if (ribbonTheme() < 2)
    return;
  QPainter painter(this);
  painter.setPen(CVyUtils::GetQuintarColor(0));
  // The outline reaches one pixel past the rectangle's size: for 100 by 30 the rectangle is 99 by
  // 29, and its lines fall on column 99 and row 29, the last visible ones.
  painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}
