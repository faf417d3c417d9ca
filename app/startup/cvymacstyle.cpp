/*
 * Draws widgets with the Qtitan ribbon style while the dark theme is on and with the kit's default
 * style otherwise. Nearly every method makes that choice through isThemed and passes its arguments
 * on unchanged. The exceptions are arrows, combo box labels, the tab bar overlap and some standard
 * pixmaps, which get their own treatment here. Nothing about the theme is stored in these methods,
 * so a change shows at the next call.
 */
#include "startup/cvymacstyle.h"

#include <QApplication>
#include <QDockWidget>
#include <QPainter>
#include <QStyleOption>

#include "cvyaccessors.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// Callers use the pointer at once, so the kit must be able to supply a default style whenever this
// style is in use. It is not deleted here.
QStyle* nativeStyle() { return Qtitan::CommonStyle::defaultStyle(); }
} // namespace

CVyMacStyle::CVyMacStyle() = default;
CVyMacStyle::~CVyMacStyle() = default;

// Needs all three: resources, a themed state in them, and the kit set to DarkTheme. Any other kit
// theme counts as native.
bool CVyMacStyle::isThemed() const
{
  CVyResources* resources = GetVyResources();
  return resources && resources->IsThemed() && getTheme() == Qtitan::OfficeStyle::DarkTheme;
}

// Every operation: the kit while themed, else the kit's native style with the same arguments.
#define CVY_THEMED_OR_NATIVE(call) (isThemed() ? Qtitan::RibbonStyle::call : nativeStyle()->call)

void CVyMacStyle::polish(QWidget* widget)
{
  // The class name in front matters: it calls the base version directly, where a plain call to
  // polish would come back to this method and never end.
  if (isThemed())
    Qtitan::RibbonStyle::polish(widget);
  else
    nativeStyle()->polish(widget);
}

// The theme is asked again here, so a widget is unpolished by the style that polished it only if
// the theme did not change in between.
void CVyMacStyle::unpolish(QWidget* widget)
{
  if (isThemed())
    Qtitan::RibbonStyle::unpolish(widget);
  else
    nativeStyle()->unpolish(widget);
}

void CVyMacStyle::polish(QApplication* application)
{
  if (isThemed())
    Qtitan::RibbonStyle::polish(application);
  else
    nativeStyle()->polish(application);
}

void CVyMacStyle::unpolish(QApplication* application)
{
  if (isThemed())
    Qtitan::RibbonStyle::unpolish(application);
  else
    nativeStyle()->unpolish(application);
}

// The palette is changed in place, by one style only.
void CVyMacStyle::polish(QPalette& palette)
{
  if (isThemed())
    Qtitan::RibbonStyle::polish(palette);
  else
    nativeStyle()->polish(palette);
}

QRect CVyMacStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                                const QString& text) const
{
  // The macro is a conditional expression, so only the chosen style is called, and both calls must
  // have matching result types. It also works for the void methods below.
  return CVY_THEMED_OR_NATIVE(itemTextRect(metrics, rect, flags, enabled, text));
}

QRect CVyMacStyle::itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const
{
  return CVY_THEMED_OR_NATIVE(itemPixmapRect(rect, flags, pixmap));
}

void CVyMacStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
  CVY_THEMED_OR_NATIVE(drawItemText(painter, rect, flags, palette, enabled, text, textRole));
}

void CVyMacStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                 const QPixmap& pixmap) const
{
  CVY_THEMED_OR_NATIVE(drawItemPixmap(painter, rect, alignment, pixmap));
}

QPalette CVyMacStyle::standardPalette() const { return CVY_THEMED_OR_NATIVE(standardPalette()); }

// Draws a white triangle by hand for the four arrow elements. A missing option or painter draws
// nothing.
void CVyMacStyle::drawThemedArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter)
{
  if (!option || !painter)
    return;
  // Transform, pen, brush and render hint all change below; the matching restore keeps them from
  // affecting what the caller draws next.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect& r = option->rect;
  // The centre, moved slightly. For a 16 by 16 rectangle at 0,0 the edges are 0 and 15, so x is 7
  // - 1 = 6, or 9 with left-to-right layout, and y is 7 + 2 = 9.
  int x = (r.left() + r.right()) / 2 - 1;
  if (option->direction == Qt::LeftToRight)
    x += 3;
  const int y = (r.top() + r.bottom()) / 2 + 2;
  QTransform transform;
  // Translating before rotating makes the triangle turn around its own origin and then move to x,
  // y. In the other order the position itself would be rotated.
  transform.translate(x, y);
  if (element == PE_IndicatorArrowLeft)
    transform.rotate(90);
  else if (element == PE_IndicatorArrowRight)
    transform.rotate(-90);
  else if (element == PE_IndicatorArrowUp)
    transform.rotate(180);
  // Points down, with its tip at (0, 5), so the down arrow needs no rotation. Turning it by 90
  // degrees takes the tip to (-5, 0), which is left.
  const QPolygon triangle({QPoint(0, 5), QPoint(-4, -3), QPoint(4, -3)});
  // With false this replaces the painter's world transform instead of adding to it.
  painter->setWorldTransform(transform, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(255, 255, 255));
  painter->drawPolygon(triangle);
  painter->restore();
}

void CVyMacStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
  const bool arrow = element == PE_IndicatorArrowDown || element == PE_IndicatorArrowLeft ||
                     element == PE_IndicatorArrowRight || element == PE_IndicatorArrowUp;
  if (arrow && isThemed()) {
    drawThemedArrow(element, option, painter);
    return;
  }
  // An arrow gets here only when the style is not themed, so the native style is called without
  // asking again.
  if (arrow)
    nativeStyle()->drawPrimitive(element, option, painter, widget);
  else
    CVY_THEMED_OR_NATIVE(drawPrimitive(element, option, painter, widget));
}

void CVyMacStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
  // Asked once, so that the pen colour and the style that draws the label belong together.
  const bool themed = isThemed();
  // The pen is set before the style draws, for styles that use the painter's current pen. Without
  // a painter there is nothing to prepare and the call takes the ordinary path below.
  if (element == CE_ComboBoxLabel && painter) {
    painter->save();
    QColor colour(0, 0, 0);
    // Disabled comes first, so a disabled box is grey in both themes. Without a widget the label
    // counts as enabled.
    if (widget && !widget->isEnabled())
      colour = QColor(128, 128, 128);
    else if (themed)
      colour = QColor(255, 255, 255);
    painter->setPen(colour);
    if (themed)
      Qtitan::RibbonStyle::drawControl(element, option, painter, widget);
    else
      nativeStyle()->drawControl(element, option, painter, widget);
    painter->restore();
    return;
  }
  if (themed)
    Qtitan::RibbonStyle::drawControl(element, option, painter, widget);
  else
    nativeStyle()->drawControl(element, option, painter, widget);
}

QRect CVyMacStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
  return CVY_THEMED_OR_NATIVE(subElementRect(element, option, widget));
}

void CVyMacStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
  CVY_THEMED_OR_NATIVE(drawComplexControl(control, option, painter, widget));
}

// Hit testing has to use the same style as drawing and subControlRect, or clicks would not match
// the parts on screen.
QStyle::SubControl CVyMacStyle::hitTestComplexControl(ComplexControl control,
                                                      const QStyleOptionComplex* option, const QPoint& pos,
                                                      const QWidget* widget) const
{
  return CVY_THEMED_OR_NATIVE(hitTestComplexControl(control, option, pos, widget));
}

QRect CVyMacStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const
{
  return CVY_THEMED_OR_NATIVE(subControlRect(control, option, sub, widget));
}

int CVyMacStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
  // Only the themed overlap is decided here; the native style works out its own.
  if (metric == PM_TabBarBaseOverlap && isThemed()) {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    // No option, an option of another type or one that is too old tells nothing about the tab
    // shape, so there is no overlap.
    if (!tab || tab->version < 3)
      return 0;
    // The overlap depends on the side the tabs are on: 1 for north and west, 2 for south, 3 for
    // east.
    switch (tab->shape) {
    case QTabBar::RoundedNorth:
    case QTabBar::TriangularNorth:
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
      return 1;
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
      return 2;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
      return 3;
    default:
      return 0;
    }
  }
  return CVY_THEMED_OR_NATIVE(pixelMetric(metric, option, widget));
}

// Sizes come from the style that also draws, so that contents fit the frame around them.
QSize CVyMacStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const
{
  return CVY_THEMED_OR_NATIVE(sizeFromContents(type, option, size, widget));
}

int CVyMacStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
  return CVY_THEMED_OR_NATIVE(styleHint(hint, option, widget, returnData));
}

QPixmap CVyMacStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                    const QWidget* widget) const
{
  if (!isThemed())
    return nativeStyle()->standardPixmap(pixmap, option, widget);
  QPixmap kit = Qtitan::RibbonStyle::standardPixmap(pixmap, option, widget);
  const bool extension =
    pixmap == SP_ToolBarHorizontalExtensionButton || pixmap == SP_ToolBarVerticalExtensionButton;
  // The close and normal buttons are changed for dock widgets only; a null widget fails the cast
  // and counts as none.
  const bool dockButton = (pixmap == SP_TitleBarCloseButton || pixmap == SP_TitleBarNormalButton) &&
                          qobject_cast<const QDockWidget*>(widget);
  // All other pixmaps leave as the kit made them, neither inverted nor scaled.
  if (kit.isNull() || !(extension || dockButton))
    return kit;
  // Pixels can be inverted on a QImage but not on a QPixmap, hence the way there and back.
  QImage image = kit.toImage();
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  // Needs a current profile. InvertRgb leaves the alpha channel alone, so transparent parts stay
  // transparent. hub cannot be null here, because profiles came from it.
  if (profiles && profiles->ProfileGetCurrent() && static_cast<int>(hub->GetRibbonTheme()) >= 2)
    image.invertPixels(QImage::InvertRgb);
  // The cast cuts off any fraction: 12.5 would become 12.
  const int w = static_cast<int>(CVyUtils::dpiScaled(kit.width()));
  const int h = static_cast<int>(CVyUtils::dpiScaled(kit.height()));
  // The fast transformation copies pixels without blending, which keeps the edges of small artwork
  // hard.
  return QPixmap::fromImage(image).scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QIcon CVyMacStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
  // The inverting and scaling in standardPixmap are not repeated here; the icon comes as the
  // chosen style makes it.
  return CVY_THEMED_OR_NATIVE(standardIcon(icon, option, widget));
}

QPixmap CVyMacStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                         const QStyleOption* option) const
{
  return CVY_THEMED_OR_NATIVE(generatedIconPixmap(mode, pixmap, option));
}

int CVyMacStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                               Qt::Orientation orientation, const QStyleOption* option,
                               const QWidget* widget) const
{
  // Spacing follows the same choice as the sizes, so that a layout suits the controls drawn in it.
  return CVY_THEMED_OR_NATIVE(layoutSpacing(control1, control2, orientation, option, widget));
}
