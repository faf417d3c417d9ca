/*
 * Drives the title strip of a dockable palette: it passes mouse presses and double clicks to the
 * shared drag support, chooses an icon for the palette's content, and turns pin and menu choices
 * into dock and auto-hide calls on the palette. The strip asks the palette for its area, floating
 * state and auto-hide state when it needs them, and reads the auto-hide state back after a switch.
 * The last function builds the palette's second, horizontal bar.
 */
#include "docking/newcvypalettetitlebarwidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/cvyverticallabel.h"
#include "docking/newcvypalettedragsupport.h"
#include "docking/newcvypalettewidget.h"

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("NewCVyPaletteTitleBarWidget", text); }
} // namespace

NewCVyPaletteTitleBarWidget::NewCVyPaletteTitleBarWidget(NewCVyPaletteWidget* palette)
  : CVyPaletteTitleBar(palette, nullptr), m_palette(palette)
{
  m_pin->setToolTip(Tr("Auto-hide Palette"));
  m_close->setToolTip(Tr("Close Palette"));
  setAutohideEnabled(false);
}

void NewCVyPaletteTitleBarWidget::mousePressEvent(QMouseEvent* event)
{
  NewCVyPaletteDragSupport::instance()->handlePress(m_palette);
  QFrame::mousePressEvent(event);
}

void NewCVyPaletteTitleBarWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
  NewCVyPaletteDragSupport::instance()->handleDBlClick(m_palette);
  QFrame::mouseDoubleClickEvent(event);
}

void NewCVyPaletteTitleBarWidget::showIcon(const QIcon& icon, int size)
{
  m_iconLabel->setPixmap(icon.pixmap(size, size));
}

void NewCVyPaletteTitleBarWidget::showResource(const QString& path)
{
  // A missing file leaves the pixmap as it was, but the path is stored either way.
  if (QFile::exists(path))
    m_iconLabel->setPixmap(QPixmap(path));
  m_iconPath = path;
}

// The first null in the lookup chain ends it, and pixmap and m_iconPath then stay unchanged.
void NewCVyPaletteTitleBarWidget::showItem(const CVyString& id, bool dark)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  CVyUIGroup* group = ui ? ui->GetGroup(CVyString(L"MAIN")) : nullptr;
  CVyUIItemDefinitionCollection* items = group ? group->GetUIItemDefinitions() : nullptr;
  CVyUIItemDefinition* item = items ? items->FindItem(id) : nullptr;
  if (!item)
    return;
  showIcon(item->GetIcon(16), kIconWidth);
  CVyString resource;
  if (dark)
    item->GetDarkIconInfo(resource);
  else
    item->GetLightIconInfo(resource);
  m_iconPath = resource.toQString();
}

void NewCVyPaletteTitleBarWidget::initIcon()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  QWidget* content = m_palette->GetContentWidget();
  if (!ui || !ui->GetGroup(CVyString(L"MAIN")) || !content)
    return;
  const bool dark = VyDocking::Theme() > 1;
  // An icon already held in m_icon wins over the content's own, is drawn four pixels larger and
  // leaves m_iconPath alone.
  if (m_iconSet) {
    showIcon(m_icon, kIconWidth + 4);
    return;
  }
  // The sources are tried in order: UI item, resource path, program icon. A negative programIcon
  // means there is none.
  const IconSource source = IconSourceFor(content, dark);
  if (source.item) {
    showItem(CVyString(source.item), dark);
  } else if (!source.resource.isEmpty()) {
    showResource(source.resource);
  } else if (source.programIcon >= 0) {
    showIcon(CVyUtils::GetIcon(source.programIcon, 16), kIconWidth);
    m_iconPath = source.programIconPath;
  }
}

QMenu* NewCVyPaletteTitleBarWidget::buildAutohideMenu()
{
  auto* menu = new QMenu(Tr("Auto-hide"), this);
  const bool floating = m_palette->isWindow();
  QMainWindow* window = m_palette->mainWindow();
  const bool tabbed = window && !window->tabifiedDockWidgets(m_palette).isEmpty();
  const Qt::DockWidgetArea area = m_palette->currentArea();
  QAction* autohide = menu->addAction(floating || !tabbed ? Tr("Auto-hide") : Tr("Auto-hide All"));
  autohide->setCheckable(true);
  autohide->setChecked(m_palette->getAutohideEnabled());
  connect(autohide, &QAction::triggered, this, &NewCVyPaletteTitleBarWidget::onToggleAutohideState);
  menu->addSeparator();
  const bool docked = !floating;
  // The side the palette is docked on is left out: docked left offers only Dock Right, while a
  // floating palette gets both.
  if (!(docked && area == Qt::LeftDockWidgetArea))
    connect(menu->addAction(Tr("Dock Left")), &QAction::triggered, this,
            &CVyPaletteTitleBar::onDropLeft);
  if (!(docked && area == Qt::RightDockWidgetArea))
    connect(menu->addAction(Tr("Dock Right")), &QAction::triggered, this,
            &CVyPaletteTitleBar::onDropRight);
  menu->addSeparator();
  connect(menu->addAction(Tr("Close")), &QAction::triggered, m_palette, &QWidget::close);
  return menu;
}

void NewCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested(const QPoint& pos)
{
  QMenu* menu = buildAutohideMenu();
  menu->exec(m_pin->mapToGlobal(pos));
  // Each request builds a new menu owned by this widget, so without this they would pile up until
  // the strip goes.
  menu->deleteLater();
}

void NewCVyPaletteTitleBarWidget::onToggleAutohideState()
{
  m_pin->setEnabled(false);
  // The switch joins only docked palettes, so a floating one would keep its content hidden if it
  // were not shown first.
  if (m_palette->getAutohideEnabled() && m_palette->isHiddenContentWidget())
    m_palette->showContentWidgetEx();
  m_palette->setAutohideEnabledEx(!m_palette->getAutohideEnabled());
  m_pin->setEnabled(true);
  // The pin shows the palette's state, also when the group refused the switch.
  setAutohideEnabled(m_palette->getAutohideEnabled());
}

void NewCVyPaletteTitleBarWidget::dropWidget(Qt::DockWidgetArea area)
{
  QMainWindow* window = m_palette->mainWindow();
  if (!window)
    return;
  // Hiding clears the Shown flag, so the palette's dock and float handlers ignore the intermediate
  // steps.
  m_palette->hide();
  m_palette->setFloating(false);
  window->addDockWidget(area, m_palette);
  // Called directly because the delayed check after hide() would find the palette visible again.
  // It marks the next show as a first show, which adds the dock to its area once more with the
  // handlers active.
  m_palette->onCheckIfReallyInvisible();
  m_palette->show();
}

void NewCVyPaletteWidget::createHorizontalTitlebar()
{
  if (m_horizontalTitleBar)
    return;
  QPushButton* floatButton = nullptr;
  m_horizontalTitleBar = VyDocking::MakeHorizontalTitleBar(this, true, &floatButton);
  connect(floatButton, &QPushButton::clicked, this, &NewCVyPaletteWidget::onHTitleBarToggleFloating);
  m_horizontalTitleBar->hide();
}
