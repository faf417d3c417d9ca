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
  const bool wasCollapsed = palette->isAutohidden();
  palette->applyAutohideState(on);
  if (!on && wasCollapsed)
    palette->showNowAutohiddenContent();
}
} // namespace

OldCVyPaletteTitleBarWidget::OldCVyPaletteTitleBarWidget(OldCVyPaletteWidget* palette)
  : QFrame(palette), m_palette(palette), m_title(new CVyVerticalLabel(this)), m_pin(new QPushButton(this)),
    m_close(new QPushButton(this)), m_iconLabel(new QLabel(this))
{
  VyDocking::LoadImages();
  setFixedWidth(kWidth);
  setObjectName(QStringLiteral("CVyPaletteTitleBarWidget"));

  m_pin->setFlat(true);
  m_pin->setCheckable(true);
  m_pin->setFixedSize(kIconWidth + 2, kIconHeight + 4);
  m_pin->setIconSize(QSize(20, 20));
  m_pin->setToolTip(Tr("Auto-hide Palette"));
  m_pin->setFocusPolicy(Qt::NoFocus);
  m_pin->setContextMenuPolicy(Qt::CustomContextMenu);

  m_close->setFlat(true);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, palette));
  m_close->setMaximumSize(kIconWidth, kIconHeight);
  m_close->setToolTip(Tr("Close Palette"));
  m_close->setFocusPolicy(Qt::NoFocus);

  m_iconLabel->setMaximumSize(kIconWidth, kIconHeight);
  m_iconLabel->setScaledContents(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_close);
  layout->addSpacing(1);
  layout->addWidget(m_pin);
  layout->addStretch();
  layout->addWidget(m_title);
  layout->addSpacing(2);
  layout->addWidget(m_iconLabel);

  connect(this, &QWidget::windowTitleChanged, this, &OldCVyPaletteTitleBarWidget::onWindowTitleChanged);
  connect(m_pin, &QPushButton::clicked, this, &OldCVyPaletteTitleBarWidget::onToggleAutohideState);
  connect(m_pin, &QWidget::customContextMenuRequested, this,
          &OldCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested);
  connect(m_close, &QPushButton::clicked, m_palette, &QWidget::close);
}

void OldCVyPaletteTitleBarWidget::updateAutohideButtonState(bool on)
{
  const QString path = on ? QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/un_pin.svg")
                          : QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/pin.svg");
  // A build without the image resources shows the button without its image, and says nothing.
  QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  if (VyDocking::Theme() <= 1 && !icon.isNull()) {
    QImage image = icon.pixmap(20, 20).toImage();
    image.invertPixels();
    icon = QIcon(QPixmap::fromImage(image));
  }
  m_pin->setIcon(icon);
  m_pin->setToolTip(on ? Tr("Auto-hide OFF") : Tr("Auto-hide ON"));
  m_pin->setChecked(on);
}

void OldCVyPaletteTitleBarWidget::setDockIcon(const QIcon& icon)
{
  m_iconSet = true;
  m_icon = icon;
}

QIcon OldCVyPaletteTitleBarWidget::getDockIcon() const
{
  if (m_iconSet)
    return m_icon;
  const QPixmap pixmap = m_iconLabel->pixmap(Qt::ReturnByValue);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void OldCVyPaletteTitleBarWidget::setAutohideButtonEnabled(bool on) { m_pin->setEnabled(on); }

void OldCVyPaletteTitleBarWidget::setCloseButtonEnabled(bool on) { m_close->setEnabled(on); }

void OldCVyPaletteTitleBarWidget::onWindowTitleChanged(const QString& title) { m_title->setText(title); }

void OldCVyPaletteTitleBarWidget::onToggleAutohideState()
{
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
  for (QAction* action : {one, all}) {
    action->setCheckable(true);
    action->setChecked(m_palette->getAutohideEnabled());
    connect(action, &QAction::triggered, this, &OldCVyPaletteTitleBarWidget::onToggleAutohideState);
  }
  one->setEnabled(single);
  all->setEnabled(!single);
  menu->addAction(single ? one : all);
  menu->addSeparator();
  const Qt::DockWidgetArea area = floating ? Qt::NoDockWidgetArea : m_palette->currentArea();
  if (area != Qt::LeftDockWidgetArea)
    connect(menu->addAction(Tr("Dock Left")), &QAction::triggered, this,
            &OldCVyPaletteTitleBarWidget::onDropLeft);
  if (area != Qt::RightDockWidgetArea)
    connect(menu->addAction(Tr("Dock Right")), &QAction::triggered, this,
            &OldCVyPaletteTitleBarWidget::onDropRight);
  menu->addSeparator();
  connect(menu->addAction(Tr("Close")), &QAction::triggered, m_palette, &QWidget::close);
  return menu;
}

void OldCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested(const QPoint& pos)
{
  QMenu* menu = buildAutohideMenu();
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
  QWidget* content = m_palette->GetInternalWidget();
  if (m_palette->isSeparated() && content && content->contentsRect().contains(content->mapFromGlobal(cursor)))
    return;
  m_palette->hideOnTimerAutohiddenContent();
}

void OldCVyPaletteTitleBarWidget::onDropLeft() { dropWidget(Qt::LeftDockWidgetArea); }

void OldCVyPaletteTitleBarWidget::onDropRight() { dropWidget(Qt::RightDockWidgetArea); }

void OldCVyPaletteTitleBarWidget::dropWidget(Qt::DockWidgetArea area)
{
  QMainWindow* window = m_palette->mainWindow();
  if (!window)
    return;
  window->addDockWidget(area, m_palette);
  if (m_palette->isFloating())
    m_palette->setFloating(false);
  m_palette->raise();
}

void OldCVyPaletteTitleBarWidget::showEvent(QShowEvent* event)
{
  initIcon();
  updateStyle();
  QFrame::showEvent(event);
}

void OldCVyPaletteTitleBarWidget::initIcon()
{
  QWidget* content = m_palette->GetInternalWidget();
  if (!MainGroup() || !content)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  const bool dark = profiles && profiles->ProfileGetCurrent() && VyDocking::Theme() > 1;
  if (m_iconSet) {
    m_iconLabel->setPixmap(m_icon.pixmap(20, 20));
    return;
  }
  const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
  QIcon icon;
  int size = kIconWidth;
  QString resource;
  if (content->inherits("CVyPropertiesWindow"))
    icon = ItemIcon(L"ID_PROPERTIES_TOGGLE");
  else if (content->inherits("CVyMatrixToolbar") ||
           content->objectName() == QLatin1String("CVyMatrixToolbar"))
    resource = QStringLiteral(":/images/svg_icons/%1/matrixtoolbar/tool_matrix.svg").arg(theme);
  else if (content->inherits("CVyDlgLightList"))
    resource = QStringLiteral(":/images/svg_icons/%1/command/Lighting.svg").arg(theme);
  else if (content->inherits("CVyDlgCloudStorage"))
    icon = CVyUtils::GetIcon(61, 16);
  else if (content->objectName().compare(QLatin1String("CloudCommenting"), Qt::CaseInsensitive) == 0)
    icon = CVyUtils::GetIcon(62, 16);
  else if (content->inherits("CVyDlgDesignResources"))
    icon = ItemIcon(L"ID_DESIGNRESOURCES_TOGGLE");
  else if (content->inherits("CVyDlgXRef"))
    icon = ItemIcon(L"ID_REFERENCES_II");
  else if (content->inherits("CVyDlgParameters"))
    icon = ItemIcon(L"ID_PARAMETERS");
  else if (content->inherits("CVyDlgDrawingRecovery"))
    icon = ItemIcon(L"ID_RECOVERY_MANAGER");
  else if (content->inherits("CVyDlgLayerManagerPalette"))
    icon = ItemIcon(L"ID_LAYER");
  if (!resource.isEmpty()) {
    if (QFile::exists(resource))
      m_iconLabel->setPixmap(QPixmap(resource));
  } else if (!icon.isNull()) {
    m_iconLabel->setPixmap(icon.pixmap(size, size));
  }
}

void OldCVyPaletteTitleBarWidget::updateStyle()
{
  VyDocking::ApplyTitleBarStyle(this, m_pin);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, m_palette));
}

void OldCVyPaletteTitleBarWidget::paintEvent(QPaintEvent* event)
{
  if (VyDocking::Theme() == 0) {
    QFrame::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 4, height() - 2)), CVyUtils::GetQuintarColor(1));
  QStyleOptionFrame option;
  initStyleOption(&option);
  option.rect = rect().adjusted(0, 0, -2, 0);
  style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
}
