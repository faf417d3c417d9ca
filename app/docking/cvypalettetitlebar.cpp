/*
 * Builds and paints the narrow vertical title bar of a docked palette, with close and pin buttons
 * above and the turned title and icon below. The window title feeds the label, and the buttons act
 * through connections made in the constructor. Icon and style are renewed on each show, and
 * painting depends on the current theme. A static lookup maps the palette's content to the place
 * its icon comes from.
 */
#include "docking/cvypalettetitlebar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/cvyverticallabel.h"

CVyPaletteTitleBar::CVyPaletteTitleBar(QDockWidget* palette, QWidget* styleSource)
  : QFrame(palette), m_title(new CVyVerticalLabel(this)), m_pin(new QPushButton(this)),
    m_close(new QPushButton(this)), m_iconLabel(new QLabel(this)), m_styleSource(styleSource)
{
  VyDocking::LoadImages();
  setFixedWidth(kWidth);
  setObjectName(QStringLiteral("CVyPaletteTitleBarWidget"));

  m_pin->setFlat(true);
  m_pin->setCheckable(true);
  m_pin->setFixedSize(kIconWidth + 2, kIconHeight + 4);
  m_pin->setIconSize(QSize(kIconWidth + 4, kIconHeight + 4));
  m_pin->setFocusPolicy(Qt::NoFocus);
  // This policy makes a right click emit customContextMenuRequested, which the connection below
  // relies on.
  m_pin->setContextMenuPolicy(Qt::CustomContextMenu);

  m_close->setFlat(true);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, m_styleSource));
  m_close->setMaximumSize(kIconWidth, kIconHeight);
  m_close->setFocusPolicy(Qt::NoFocus);

  m_iconLabel->setMaximumSize(kIconWidth, kIconHeight);
  m_iconLabel->setScaledContents(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_close);
  layout->addSpacing(1);
  layout->addWidget(m_pin);
  // The stretch takes the spare height, keeping the buttons at the top and the title and icon at
  // the bottom.
  layout->addStretch();
  layout->addWidget(m_title);
  layout->addSpacing(2);
  layout->addWidget(m_iconLabel);

  connect(this, &QWidget::windowTitleChanged, this, &CVyPaletteTitleBar::onWindowTitleChanged);
  connect(m_pin, &QPushButton::clicked, this, &CVyPaletteTitleBar::onToggleAutohideState);
  connect(m_pin, &QWidget::customContextMenuRequested, this,
          &CVyPaletteTitleBar::onAutohideButtonContextMenuRequested);
  // Going through QWidget::close means that the palette's closeEvent still runs.
  connect(m_close, &QPushButton::clicked, palette, &QWidget::close);
}

QString CVyPaletteTitleBar::translated(const char* text) const
{
  // Each palette's bar keeps its own translation context.
  return QCoreApplication::translate(metaObject()->className(), text);
}

void CVyPaletteTitleBar::showPinState(bool on)
{
  const QString path = on ? QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/un_pin.svg")
                          : QStringLiteral(":/images/svg_icons/dark/AutohidePalettes/pin.svg");
  // A build without the image resources shows the button without its image, and says nothing.
  QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  // Themes 0 and 1 get the inverted picture. Only the colours are inverted, not the alpha, so
  // transparent parts stay transparent.
  if (VyDocking::Theme() <= 1 && !icon.isNull()) {
    // The dark images serve the light theme inverted.
    QImage image = icon.pixmap(kIconWidth + 4, kIconHeight + 4).toImage();
    image.invertPixels();
    icon = QIcon(QPixmap::fromImage(image));
  }
  m_pin->setIcon(icon);
  m_pin->setToolTip(on ? translated("Auto-hide OFF") : translated("Auto-hide ON"));
  // setChecked doesn't emit clicked, so this can't call onToggleAutohideState again.
  m_pin->setChecked(on);
}

void CVyPaletteTitleBar::setAutohideButtonEnabled(bool on) { m_pin->setEnabled(on); }

void CVyPaletteTitleBar::setCloseButtonEnabled(bool on) { m_close->setEnabled(on); }

void CVyPaletteTitleBar::setDockIcon(const QIcon& icon)
{
  // Even a null icon counts as set from here on: getDockIcon then returns it instead of falling
  // back on the label's pixmap. The label itself isn't touched.
  m_iconSet = true;
  m_icon = icon;
}

QIcon CVyPaletteTitleBar::getDockIcon() const
{
  if (m_iconSet)
    return m_icon;
  const QPixmap pixmap = m_iconLabel->pixmap(Qt::ReturnByValue);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void CVyPaletteTitleBar::onWindowTitleChanged(const QString& title) { m_title->setText(title); }

void CVyPaletteTitleBar::onDropLeft() { dropWidget(Qt::LeftDockWidgetArea); }

void CVyPaletteTitleBar::onDropRight() { dropWidget(Qt::RightDockWidgetArea); }

void CVyPaletteTitleBar::updateStyle()
{
  VyDocking::ApplyTitleBarStyle(this, m_pin);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, m_styleSource));
}

void CVyPaletteTitleBar::showEvent(QShowEvent* event)
{
  initIcon();
  // Applied before the bar appears, so a theme change made while it was hidden shows at once.
  updateStyle();
  QFrame::showEvent(event);
}

void CVyPaletteTitleBar::paintEvent(QPaintEvent* event)
{
  if (VyDocking::Theme() == 0) {
    QFrame::paintEvent(event);
    return;
  }
  QPainter painter(this);
  // The fill stops one column short of the frame's right edge. In a bar 24 wide it covers x 0 to
  // 20, while the frame below is 22 wide and ends at x 21; the last two columns are not painted
  // here.
  painter.fillRect(QRect(0, 0, width() - 3, height() - 1), CVyUtils::GetQuintarColor(1));
  QStyleOptionFrame option;
  initStyleOption(&option);
  option.rect = rect().adjusted(0, 0, -2, 0);
  style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
}

// The first match wins, so a test for a derived class must stand before one for its base. A match
// fills either the item, the resource, or the program icon with its path; with no match the source
// comes back as constructed.
CVyPaletteTitleBar::IconSource CVyPaletteTitleBar::IconSourceFor(const QWidget* content, bool dark)
{
  const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
  IconSource source;
  // inherits() compares class names at run time, base classes included. No header is needed, but
  // renaming a class silently loses its icon.
  if (content->inherits("CVyPropertiesWindow"))
    source.item = L"ID_PROPERTIES_TOGGLE";
  // The tool matrix panel is named by its class until its own class exists.
  else if (content->inherits("CVyMatrixToolbar") || content->objectName() == QLatin1String("CVyMatrixToolbar"))
    source.resource = QStringLiteral(":/images/svg_icons/%1/matrixtoolbar/tool_matrix.svg").arg(theme);
  else if (content->inherits("CVyDlgLightList"))
    source.resource = QStringLiteral(":/images/svg_icons/%1/command/Lighting.svg").arg(theme);
  else if (content->inherits("CVyDlgCloudStorage")) {
    source.programIcon = 61;
    source.programIconPath = QStringLiteral(":/images/svg_icons/%1/CloudStorage.svg").arg(theme);
  } else if (content->objectName().compare(QLatin1String("CloudCommenting"), Qt::CaseInsensitive) == 0) {
    // This panel is recognised by its object name alone, in upper or lower case, so that name must
    // be kept.
    source.programIcon = 62;
    source.programIconPath = QStringLiteral(":/images/svg_icons/%1/CloudCommenting.svg").arg(theme);
  } else if (content->inherits("CVyDlgDesignResources"))
    source.item = L"ID_DESIGNRESOURCES_TOGGLE";
  else if (content->inherits("CVyDlgXRef"))
    source.item = L"ID_REFERENCES_II";
  else if (content->inherits("CVyDlgParameters"))
    source.item = L"ID_PARAMETERS";
  else if (content->inherits("CVyDlgDrawingRecovery"))
    source.item = L"ID_RECOVERY_MANAGER";
  else if (content->inherits("CVyDlgLayerManagerPalette"))
    source.item = L"ID_LAYER";
  return source;
}
