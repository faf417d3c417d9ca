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
  : QFrame(palette), m_palette(palette), m_title(new CVyVerticalLabel(this)), m_pin(new QPushButton(this)),
    m_close(new QPushButton(this)), m_iconLabel(new QLabel(this))
{
  VyDocking::LoadImages();
  setFixedWidth(kWidth);
  setObjectName(QStringLiteral("CVyPaletteTitleBarWidget"));

  m_pin->setFixedSize(kIconWidth + 2, kIconHeight + 4);
  m_pin->setIconSize(QSize(kIconWidth + 4, kIconHeight + 4));
  m_pin->setCheckable(true);
  m_pin->setFlat(true);
  m_pin->setToolTip(Tr("Auto-hide Palette"));
  m_pin->setFocusPolicy(Qt::NoFocus);
  m_pin->setContextMenuPolicy(Qt::CustomContextMenu);

  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  m_close->setMaximumSize(kIconWidth, kIconHeight);
  m_close->setFlat(true);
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

  setAutohideEnabled(false);
  connect(this, &QWidget::windowTitleChanged, this, &NewCVyPaletteTitleBarWidget::onWindowTitleChanged);
  connect(m_pin, &QPushButton::clicked, this, &NewCVyPaletteTitleBarWidget::onToggleAutohideState);
  connect(m_pin, &QWidget::customContextMenuRequested, this,
          &NewCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested);
  connect(m_close, &QPushButton::clicked, m_palette, &QWidget::close);
}

void NewCVyPaletteTitleBarWidget::setAutohideEnabled(bool on)
{
  const QString path = on ? QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/un_pin.svg")
                          : QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/pin.svg");
  m_pin->setToolTip(on ? Tr("Auto-hide OFF") : Tr("Auto-hide ON"));
  m_pin->setChecked(on);
  // A build without the image resources shows the button without its image, and says nothing.
  QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  if (VyDocking::Theme() <= 1 && !icon.isNull()) {
    // The dark images serve the light theme inverted.
    QImage image = icon.pixmap(kIconWidth + 4, kIconHeight + 4).toImage();
    image.invertPixels();
    icon = QIcon(QPixmap::fromImage(image));
  }
  m_pin->setIcon(icon);
}

void NewCVyPaletteTitleBarWidget::setAutohideButtonEnabled(bool on) { m_pin->setEnabled(on); }

void NewCVyPaletteTitleBarWidget::setCloseButtonEnabled(bool on) { m_close->setEnabled(on); }

void NewCVyPaletteTitleBarWidget::setDockIcon(const QIcon& icon)
{
  m_customIcon = true;
  m_icon = icon;
}

QIcon NewCVyPaletteTitleBarWidget::getDockIcon() const
{
  if (m_customIcon)
    return m_icon;
  const QPixmap pixmap = m_iconLabel->pixmap(Qt::ReturnByValue);
  if (!pixmap.isNull())
    return QIcon(pixmap);
  return QIcon();
}

void NewCVyPaletteTitleBarWidget::onWindowTitleChanged(const QString& title) { m_title->setText(title); }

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

void NewCVyPaletteTitleBarWidget::showEvent(QShowEvent* event)
{
  initIcon();
  updateStyle();
  QFrame::showEvent(event);
}

void NewCVyPaletteTitleBarWidget::showIcon(const QIcon& icon, int size)
{
  m_iconLabel->setPixmap(icon.pixmap(size, size));
}

void NewCVyPaletteTitleBarWidget::showResource(const QString& path)
{
  if (QFile::exists(path))
    m_iconLabel->setPixmap(QPixmap(path));
  m_iconPath = path;
}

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
  if (m_customIcon) {
    showIcon(m_icon, kIconWidth + 4);
    return;
  }
  const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
  if (content->inherits("CVyPropertiesWindow"))
    showItem(CVyString(L"ID_PROPERTIES_TOGGLE"), dark);
  // The tool matrix panel is named by its class until its own class exists.
  else if (content->inherits("CVyMatrixToolbar") ||
           content->objectName() == QLatin1String("CVyMatrixToolbar"))
    showResource(QStringLiteral(":/images/svg_icons/%1/matrixtoolbar/tool_matrix.svg").arg(theme));
  else if (content->inherits("CVyDlgLightList"))
    showResource(QStringLiteral(":/images/svg_icons/%1/command/Lighting.svg").arg(theme));
  else if (content->inherits("CVyDlgCloudStorage")) {
    showIcon(CVyUtils::GetIcon(61, 16), kIconWidth);
    m_iconPath = QStringLiteral(":/images/svg_icons/%1/CloudStorage.svg").arg(theme);
  } else if (content->objectName().compare(QLatin1String("CloudCommenting"), Qt::CaseInsensitive) == 0) {
    showIcon(CVyUtils::GetIcon(62, 16), kIconWidth);
    m_iconPath = QStringLiteral(":/images/svg_icons/%1/CloudCommenting.svg").arg(theme);
  } else if (content->inherits("CVyDlgDesignResources"))
    showItem(CVyString(L"ID_DESIGNRESOURCES_TOGGLE"), dark);
  else if (content->inherits("CVyDlgXRef"))
    showItem(CVyString(L"ID_REFERENCES_II"), dark);
  else if (content->inherits("CVyDlgParameters"))
    showItem(CVyString(L"ID_PARAMETERS"), dark);
  else if (content->inherits("CVyDlgDrawingRecovery"))
    showItem(CVyString(L"ID_RECOVERY_MANAGER"), dark);
  else if (content->inherits("CVyDlgLayerManagerPalette"))
    showItem(CVyString(L"ID_LAYER"), dark);
}

void NewCVyPaletteTitleBarWidget::updateStyle()
{
  VyDocking::ApplyTitleBarStyle(this, m_pin);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
}

void NewCVyPaletteTitleBarWidget::paintEvent(QPaintEvent* event)
{
  if (VyDocking::Theme() == 0) {
    QFrame::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, width() - 3, height() - 1), CVyUtils::GetQuintarColor(1));
  QStyleOptionFrame option;
  initStyleOption(&option);
  option.rect = rect().adjusted(0, 0, -2, 0);
  style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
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
  if (!(docked && area == Qt::LeftDockWidgetArea))
    connect(menu->addAction(Tr("Dock Left")), &QAction::triggered, this,
            &NewCVyPaletteTitleBarWidget::onDropLeft);
  if (!(docked && area == Qt::RightDockWidgetArea))
    connect(menu->addAction(Tr("Dock Right")), &QAction::triggered, this,
            &NewCVyPaletteTitleBarWidget::onDropRight);
  menu->addSeparator();
  connect(menu->addAction(Tr("Close")), &QAction::triggered, m_palette, &QWidget::close);
  return menu;
}

void NewCVyPaletteTitleBarWidget::onAutohideButtonContextMenuRequested(const QPoint& pos)
{
  QMenu* menu = buildAutohideMenu();
  menu->exec(m_pin->mapToGlobal(pos));
  menu->deleteLater();
}

void NewCVyPaletteTitleBarWidget::onToggleAutohideState()
{
  m_pin->setEnabled(false);
  if (m_palette->getAutohideEnabled() && m_palette->isHiddenContentWidget())
    m_palette->showContentWidgetEx();
  m_palette->setAutohideEnabledEx(!m_palette->getAutohideEnabled());
  m_pin->setEnabled(true);
  // The pin shows the palette's state, also when the group refused the switch.
  setAutohideEnabled(m_palette->getAutohideEnabled());
}

void NewCVyPaletteTitleBarWidget::onDropLeft() { dropWidget(Qt::LeftDockWidgetArea); }

void NewCVyPaletteTitleBarWidget::onDropRight() { dropWidget(Qt::RightDockWidgetArea); }

void NewCVyPaletteTitleBarWidget::dropWidget(Qt::DockWidgetArea area)
{
  QMainWindow* window = m_palette->mainWindow();
  if (!window)
    return;
  m_palette->hide();
  m_palette->setFloating(false);
  window->addDockWidget(area, m_palette);
  m_palette->onCheckIfReallyInvisible();
  m_palette->show();
}

void NewCVyPaletteWidget::createHorizontalTitlebar()
{
  if (m_horizontalTitleBar)
    return;
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("CVyHorizontalTitlebarWidget"));
  bar->setFrameStyle(QFrame::Box);
  bar->setLineWidth(1);
  if (VyDocking::Theme() < 2)
    bar->setStyleSheet(QStringLiteral("QFrame#CVyHorizontalTitlebarWidget {background-color:silver; color: "
                                      "black; border: 1px solid gray; }"));
  else
    bar->setStyleSheet(
      QStringLiteral("QFrame#CVyHorizontalTitlebarWidget {background-color: %1; color: %2; border: "
                     "1px solid black; border-bottom: 0px; }")
        .arg(CVyUtils::GetQuintarColor(1).name(), CVyUtils::GetQuintarColor(7).name()));
  auto* label = new QLabel(windowTitle(), bar);
  QFont font = label->font();
  font.setWeight(75);
  label->setFont(font);
  auto* floatButton = new QPushButton(bar);
  floatButton->setFlat(true);
  floatButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  floatButton->setMaximumSize(16, 16);
  connect(floatButton, &QPushButton::clicked, this, &NewCVyPaletteWidget::onHTitleBarToggleFloating);
  auto* closeButton = new QPushButton(bar);
  closeButton->setFlat(true);
  closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  closeButton->setMaximumSize(16, 16);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(label);
  layout->addStretch();
  layout->addWidget(floatButton);
  layout->addWidget(closeButton);
  bar->hide();
  m_horizontalTitleBar = bar;
}
