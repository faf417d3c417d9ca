/*
 * Gives a palette's title bar its auto-hide toggle, context menu, docking commands and icon. The
 * auto-hide state is read from m_palette and changed through its methods, for a docked palette on
 * its tab neighbours too. While the context menu is open, hiding is blocked; closing the menu
 * lifts the block and starts the hide unless the cursor still rests on the palette or its
 * separated content. The icon is m_icon if one was set, else a resource file, an item of the group
 * "MAIN" or a program icon.
 */
#include "docking/oldcvypalettetitlebarwidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QCursor>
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
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/cvyverticallabel.h"
#include "docking/oldcvypalettewidget.h"

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("OldCVyPaletteTitleBarWidget", text); }

CVyUIGroup* MainGroup()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui ? ui->GetGroup(CVyString(L"MAIN")) : nullptr;
}

// The icon of a command item of the group "MAIN", or an empty one.
QIcon ItemIcon(const wchar_t* id)
{
  CVyUIGroup* group = MainGroup();
  CVyUIItemDefinitionCollection* items = group ? group->GetUIItemDefinitions() : nullptr;
  CVyUIItemDefinition* item = items ? items->FindItem(CVyString(id)) : nullptr;
  return item ? item->GetIcon(CVyUtils::GetToolbarsIconSize()) : QIcon();
}

// The toggle of every tabbed palette's auto-hide, one palette at a time.
void SwitchAutohide(OldCVyPaletteWidget* palette, bool on)
{
  // Read before the switch: a palette that was collapsed at this moment is opened again when
  // auto-hide goes off.
  const bool wasCollapsed = palette->isAutohidden();
  palette->applyAutohideState(on);
  if (!on && wasCollapsed)
    palette->showNowAutohiddenContent();
}
} // namespace

OldCVyPaletteTitleBarWidget::OldCVyPaletteTitleBarWidget(OldCVyPaletteWidget* palette)
  : CVyPaletteTitleBar(palette, palette), m_palette(palette)
{
  m_pin->setToolTip(Tr("Auto-hide Palette"));
  m_close->setToolTip(Tr("Close Palette"));
}

void OldCVyPaletteTitleBarWidget::onToggleAutohideState()
{
  // One value, taken from this palette, goes to the whole group, so neighbours with a different
  // state end up equal instead of being flipped one by one.
  const bool on = !m_palette->getAutohideEnabled();
  SwitchAutohide(m_palette, on);
  // A docked palette's tab group switches with it.
  if (!m_palette->isWindow())
    for (OldCVyPaletteWidget* other : m_palette->tabNeighbours())
      SwitchAutohide(other, on);
}

QMenu* OldCVyPaletteTitleBarWidget::buildAutohideMenu()
{
  auto* menu = new QMenu(Tr("Auto-hide"), this);
  QMainWindow* window = m_palette->mainWindow();
  const bool floating = m_palette->isWindow();
  const bool single = floating || !window || window->tabifiedDockWidgets(m_palette).isEmpty();
  auto* one = new QAction(Tr("Auto-hide"), menu);
  auto* all = new QAction(Tr("Auto-hide All"), menu);
  // Both actions are prepared but just one enters the menu: "Auto-hide All" when docked with tabs,
  // else "Auto-hide". The other is freed with the menu, its parent.
  for (QAction* action : {one, all}) {
    action->setCheckable(true);
    action->setChecked(m_palette->getAutohideEnabled());
    connect(action, &QAction::triggered, this, &OldCVyPaletteTitleBarWidget::onToggleAutohideState);
  }
  one->setEnabled(single);
  all->setEnabled(!single);
  menu->addAction(single ? one : all);
  menu->addSeparator();
  // No area while floating, so both docking commands are offered; a palette docked left gets just
  // "Dock Right".
  const Qt::DockWidgetArea area = floating ? Qt::NoDockWidgetArea : m_palette->currentArea();
  if (area != Qt::LeftDockWidgetArea)
    connect(menu->addAction(Tr("Dock Left")), &QAction::triggered, this,
            &CVyPaletteTitleBar::onDropLeft);
  if (area != Qt::RightDockWidgetArea)
    connect(menu->addAction(Tr("Dock Right")), &QAction::triggered, this,
            &CVyPaletteTitleBar::onDropRight);
  menu->addSeparator();
  connect(menu->addAction(Tr("Close")), &QAction::triggered, m_palette, &QWidget::close);
  return menu;
}

void OldCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested(const QPoint& pos)
{
  QMenu* menu = buildAutohideMenu();
  // Set before exec, which returns when the menu has closed; onAboutToHideContextMenu takes the
  // block off again.
  m_palette->setBlockAutohiding(true);
  connect(menu, &QMenu::aboutToHide, this, &OldCVyPaletteTitleBarWidget::onAboutToHideContextMenu);
  menu->exec(mapToGlobal(pos));
  menu->deleteLater();
}

void OldCVyPaletteTitleBarWidget::onAboutToHideContextMenu()
{
  m_palette->setBlockAutohiding(false);
  const QPoint cursor = QCursor::pos();
  if (m_palette->contentsRect().contains(m_palette->mapFromGlobal(cursor)))
    return;
  // Separated content sits outside the palette's rectangle, so the cursor has to be tested against
  // it as well.
  QWidget* content = m_palette->GetInternalWidget();
  if (m_palette->isSeparated() && content && content->contentsRect().contains(content->mapFromGlobal(cursor)))
    return;
  m_palette->hideOnTimerAutohiddenContent();
}

void OldCVyPaletteTitleBarWidget::dropWidget(Qt::DockWidgetArea area)
{
  QMainWindow* window = m_palette->mainWindow();
  if (!window)
    return;
  // The area is assigned before floating ends, so that the palette lands on the wanted side.
  window->addDockWidget(area, m_palette);
  if (m_palette->isFloating())
    m_palette->setFloating(false);
  m_palette->raise();
}

void OldCVyPaletteTitleBarWidget::initIcon()
{
  QWidget* content = m_palette->GetInternalWidget();
  if (!MainGroup() || !content)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  const bool dark = profiles && profiles->ProfileGetCurrent() && VyDocking::Theme() > 1;
  // An icon set beforehand wins over the lookup below.
  if (m_iconSet) {
    m_iconLabel->setPixmap(m_icon.pixmap(20, 20));
    return;
  }
  const IconSource source = IconSourceFor(content, dark);
  QIcon icon;
  const int size = kIconWidth;
  const QString resource = source.resource;
  if (source.item)
    icon = ItemIcon(source.item);
  else if (source.programIcon >= 0)
    icon = CVyUtils::GetIcon(source.programIcon, 16);
  // A resource path outranks the icon found above. If its file does not exist, the label keeps its
  // present pixmap.
  if (!resource.isEmpty()) {
    if (QFile::exists(resource))
      m_iconLabel->setPixmap(QPixmap(resource));
  } else if (!icon.isNull()) {
    m_iconLabel->setPixmap(icon.pixmap(size, size));
  }
}
