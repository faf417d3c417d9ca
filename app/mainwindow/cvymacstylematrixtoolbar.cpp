/*
 * Draws toolbar backgrounds, tool buttons and their arrows in a light or dark look, and passes
 * what it does not handle to CVyMacStyle. A tool button enters through drawComplexControl, which
 * paints the frame, sends the menu arrow to drawPrimitive and the icon and text to drawControl.
 * The theme is read once, when GetInstance first builds the shared style, so the hub must hold its
 * theme by then. The two gradient colours are static and replaced at that moment for a dark theme.
 */
#include "mainwindow/cvymatrixtoolbar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOption>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

CVyMacStyleMatrixToolbar* CVyMacStyleMatrixToolbar::m_style = nullptr;
QColor CVyMacStyleMatrixToolbar::mainWindowGradientBegin(240, 240, 240);
QColor CVyMacStyleMatrixToolbar::mainWindowGradientEnd(200, 200, 200);

namespace
{
// Without a hub the light look applies; of the values ApplyInterfaceStyle stores, 3 counts as dark
// and 0 as light.
bool darkTheme()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && static_cast<int>(hub->GetRibbonTheme()) >= 2;
}
} // namespace

CVyMacStyleMatrixToolbar::CVyMacStyleMatrixToolbar() : m_dark(darkTheme())
{
  if (m_dark) {
    mainWindowGradientBegin = CVyUtils::GetQuintarColor(2);
    mainWindowGradientEnd = CVyUtils::GetQuintarColor(1);
  }
}

CVyMacStyleMatrixToolbar* CVyMacStyleMatrixToolbar::GetInstance()
{
  if (!m_style) {
    // One style for the program's life; Qt never owns it.
    m_style = new CVyMacStyleMatrixToolbar;
    if (m_style->m_dark)
      m_style->setTheme(Qtitan::OfficeStyle::DarkTheme);
  }
  return m_style;
}

QImage CVyMacStyleMatrixToolbar::pressedImage(const QImage& source)
{
  // In this format each pixel is one QRgb, which the cast of the scan line below relies on; the
  // caller's image stays as it was.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      QColor colour = QColor::fromRgba(line[x]);
      int h, s, v, a;
      colour.getHsv(&h, &s, &v, &a);
      // Halving the value darkens the pixel, and doubling the saturation up to 100 keeps some
      // colour in it: s 30, v 200 becomes s 60, v 100, while s 180 drops to 100. Greys report hue
      // -1, which setHsv accepts, and alpha is kept so that the icon's outline survives.
      colour.setHsv(h, qMin(2 * s, 100), v / 2, a);
      line[x] = colour.rgba();
    }
  }
  return image;
}

void CVyMacStyleMatrixToolbar::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                             QPainter* painter, const QWidget* widget) const
{
  const bool arrow = element == PE_IndicatorArrowDown || element == PE_IndicatorArrowLeft ||
                     element == PE_IndicatorArrowRight || element == PE_IndicatorArrowUp;
  if (!arrow || !option || !painter) {
    CVyMacStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect& r = option->rect;
  int x = (r.left() + r.right()) / 2;
  if (option->direction == Qt::RightToLeft)
    x -= 1;
  const int y = (r.top() + r.bottom()) / 2 + 2;
  // Starts from the painter's current transform, so the arrow stays in place when the painter is
  // already shifted or scaled; restore() undoes the change.
  QTransform transform = painter->worldTransform();
  transform.translate(x, y);
  // The polygon points down. Positive angles turn clockwise on screen, so 90 carries the tip from
  // (0, 5) to (-5, 0), which is left.
  if (element == PE_IndicatorArrowLeft)
    transform.rotate(90);
  else if (element == PE_IndicatorArrowRight)
    transform.rotate(-90);
  else if (element == PE_IndicatorArrowUp)
    transform.rotate(180);
  painter->setWorldTransform(transform);
  painter->setPen(Qt::NoPen);
  painter->setBrush(m_dark ? QColor(255, 255, 255) : QColor(0, 0, 0, 135));
  painter->drawPolygon(QPolygon({QPoint(0, 5), QPoint(-4, -3), QPoint(4, -3)}));
  painter->restore();
}

void CVyMacStyleMatrixToolbar::drawControl(ControlElement element, const QStyleOption* option,
                                           QPainter* painter, const QWidget* widget) const
{
  if (element == CE_ToolBar && option && painter) {
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    // Without a toolbar option the bar counts as horizontal.
    const bool vertical = bar ? bar->state & State_Horizontal ? false : true : false;
    const bool horizontal = !bar || !vertical;
    const QRect& r = option->rect;
    // The gradient runs across the bar's short side: top to bottom when horizontal, left to right
    // when vertical.
    QLinearGradient gradient(r.topLeft(), horizontal ? r.bottomLeft() : r.topRight());
    gradient.setColorAt(0, mainWindowGradientBegin);
    gradient.setColorAt(1, mainWindowGradientEnd);
    painter->fillRect(r, gradient);
    // The edge where the gradient begins gets a lighter line and the opposite edge a darker one,
    // for a raised look: in the light theme 240 goes to white and 200 to about 175.
    painter->setPen(mainWindowGradientBegin.lighter(114));
    if (horizontal)
      painter->drawLine(r.topLeft(), r.topRight());
    else
      painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->setPen(mainWindowGradientEnd.darker(114));
    if (horizontal)
      painter->drawLine(r.bottomLeft(), r.bottomRight());
    else
      painter->drawLine(r.topRight(), r.bottomRight());
    return;
  }
  const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (element != CE_ToolButtonLabel || !tool || !painter) {
    CVyMacStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The shift for a pressed or checked button is made on a copy, since the caller's option is
  // const.
  QStyleOptionToolButton copy(*tool);
  const bool sunken = copy.state & State_Sunken;
  const bool on = copy.state & State_On;
  if (sunken || on)
    copy.rect.translate(pixelMetric(PM_ButtonShiftHorizontal, &copy, widget),
                        pixelMetric(PM_ButtonShiftVertical, &copy, widget));
  if (copy.features & QStyleOptionToolButton::Arrow) {
    CVyMacStyle::drawControl(element, &copy, painter, widget);
    return;
  }
  QRect rect = copy.rect;
  if (copy.features & QStyleOptionToolButton::MenuButtonPopup)
    rect.translate(-5, 0);
  const bool hasIcon = !copy.icon.isNull();
  const bool hasText = !copy.text.isEmpty();
  QPixmap pixmap;
  if (hasIcon) {
    // The icon shrinks to a small button but does not grow past the requested icon size.
    const QSize size = copy.iconSize.boundedTo(rect.size());
    const QIcon::Mode mode = copy.state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
    pixmap = copy.icon.pixmap(size, mode, on ? QIcon::On : QIcon::Off);
    // Only a button held down gets the darkened image; a checked one relies on the icon's own On
    // state.
    if (sunken)
      pixmap = QPixmap::fromImage(pressedImage(pixmap.toImage()));
  }
  auto drawText = [&](const QRect& textRect, int flags) {
    painter->save();
    const bool textOnly = !hasIcon || copy.toolButtonStyle == Qt::ToolButtonTextOnly;
    if ((sunken || on) && textOnly)
      painter->setPen(copy.palette.color(QPalette::HighlightedText));
    else
      painter->setPen(copy.palette.color(QPalette::ButtonText));
    painter->drawText(textRect, flags, copy.text);
    painter->restore();
  };
  // A button without an icon shows its text even when its style asks for the icon only.
  if (!hasIcon || copy.toolButtonStyle == Qt::ToolButtonTextOnly) {
    if (hasText)
      drawText(rect, Qt::AlignCenter | Qt::TextShowMnemonic);
    return;
  }
  // A pixmap counts device pixels while the layout below uses logical ones: 64 pixels at ratio 2
  // take up 32.
  const QSize logical = pixmap.size() / pixmap.devicePixelRatio();
  if (!hasText || copy.toolButtonStyle == Qt::ToolButtonIconOnly) {
    const QPoint at(rect.x() + (rect.width() - logical.width()) / 2,
                    rect.y() + (rect.height() - logical.height()) / 2);
    painter->drawPixmap(at, pixmap);
  } else if (copy.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
    const QPoint at(rect.x() + (rect.width() - logical.width()) / 2, rect.y() + 2);
    painter->drawPixmap(at, pixmap);
    // The text gets what the icon and its 2-pixel top margin leave: with a height of 60 and an
    // icon of 32, it starts 34 down and is 26 high.
    drawText(QRect(rect.x(), at.y() + logical.height(), rect.width(), rect.height() - logical.height() - 2),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic);
  } else {
    const QPoint at(rect.x() + 2, rect.y() + (rect.height() - logical.height()) / 2);
    painter->drawPixmap(at, pixmap);
    const int textX = at.x() + logical.width() + 7;
    drawText(QRect(textX, rect.y(), rect.right() - textX, rect.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic);
  }
}

void CVyMacStyleMatrixToolbar::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                  QPainter* painter, const QWidget* widget) const
{
  const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (control != CC_ToolButton || !tool || !painter) {
    CVyMacStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Button panel from the base look, then the menu arrow and the label drawn here.
  QStyleOptionToolButton panel(*tool);
  panel.features &= ~QStyleOptionToolButton::HasMenu;
  const QRect button = subControlRect(control, tool, SC_ToolButton, widget);
  // An idle button gets no frame and lies flat on the toolbar's gradient.
  if (tool->state & (State_Sunken | State_On | State_MouseOver)) {
    QStyleOption frame(*tool);
    frame.rect = button;
    CVyMacStyle::drawPrimitive(PE_PanelButtonTool, &frame, painter, widget);
  }
  if (tool->subControls & SC_ToolButtonMenu) {
    QStyleOption arrow(*tool);
    const QRect menu = subControlRect(control, tool, SC_ToolButtonMenu, widget);
    // Starting at the menu area's middle and taking half its height puts the arrow in the lower
    // part.
    arrow.rect = QRect(menu.x(), menu.center().y(), menu.width(), menu.height() / 2);
    drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
  }
  // The label is confined to the button part, clear of the menu area; drawControl applies the
  // pressed shift itself, so it must not be added here.
  QStyleOptionToolButton label(*tool);
  label.rect = button;
  drawControl(CE_ToolButtonLabel, &label, painter, widget);
}
