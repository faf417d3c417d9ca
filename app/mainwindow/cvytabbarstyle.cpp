/*
 * Paints the tabs of a tab bar as trapezoids that narrow towards the bottom, with the current
 * tab's label in bold, and leaves other drawing to the base style. The common style intercepts the
 * shape, the label and the spacing metric; the spacing reserves the room that the bold label later
 * takes. The platform variants differ in polish, where they set the palette colours that the label
 * and the light theme's outline are drawn with. Shape colours follow the theme at each paint,
 * while palette colours are fixed when polish runs.
 */
#include "mainwindow/cvytabbarstyle.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionTab>
#include <QTabBar>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
constexpr int kBold = 75;

// Returns null for an option that is not a tab or is older than version 3; the callers then draw
// nothing or leave the width as it is.
const QStyleOptionTab* tabOption(const QStyleOption* option)
{
  if (!option || option->type != QStyleOption::SO_Tab || option->version < 3)
    return nullptr;
  return qstyleoption_cast<const QStyleOptionTab*>(option);
}

QFont bold(QFont font)
{
  font.setWeight(kBold);
  return font;
}

// Theme values 0 and 1 count as light. Theme() falls back to 0, so the light colours also apply
// while the services do not exist.
bool lightTheme() { return CVyTabBarCommonStyle::Theme() <= 1; }

// Changes a copy of the widget's palette and sets it back, for tab bars only; other widgets given
// to polish, and null, are left alone.
void repaletteTabBar(QWidget* widget, const std::function<void(QPalette&)>& change)
{
  if (!qobject_cast<QTabBar*>(widget))
    return;
  QPalette palette = widget->palette();
  change(palette);
  widget->setPalette(palette);
}
} // namespace

// A null base style makes QProxyStyle wrap the application's native style. The cast selects the
// constructor that takes a style pointer over the one that takes a style name.
CVyTabBarCommonStyle::CVyTabBarCommonStyle() : QProxyStyle(static_cast<QStyle*>(nullptr)) {}

int CVyTabBarCommonStyle::Theme()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
}

// Runs from the top left down, along the bottom and up to the top right, with a slant of about a
// third of the height. For 80 by 23, w is 79 and t is 7: the left side goes from (0, 0) to (7,
// 20), (9, 21) and (10, 22), and the right side mirrors it from (69, 22) up to (79, 0). The ends
// at y = -1 reach just above the tab.
QPolygon CVyTabBarCommonStyle::TabOutline(int width, int height)
{
  const int w = width - 1;
  const int h = height;
  const int t = (h - 2) / 3;
  QPolygon outline;
  outline << QPoint(0, -1) << QPoint(0, 0) << QPoint(t, h - 3) << QPoint(t + 2, h - 2) << QPoint(t + 3, h - 1)
          << QPoint(w - t - 3, h - 1) << QPoint(w - t - 2, h - 2) << QPoint(w - t, h - 3) << QPoint(w, 0)
          << QPoint(w, -1);
  return outline;
}

void CVyTabBarCommonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const
{
  switch (element) {
  case PE_FrameTabWidget:
  case PE_FrameTabBarBase:
  case PE_IndicatorTabTear:
    // Drawing nothing here suppresses the frame, the base line and the tear mark that would
    // otherwise show around the tabs.
    return;
  default:
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void CVyTabBarCommonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
  switch (element) {
  case CE_TabBarTabShape:
    drawTabBarShape(option, painter);
    return;
  case CE_TabBarTabLabel:
    drawTabBarLabel(option, painter, widget);
    return;
  default:
    QProxyStyle::drawControl(element, option, painter, widget);
  }
}

int CVyTabBarCommonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                      const QWidget* widget) const
{
  switch (metric) {
  case PM_TabBarTabShiftHorizontal:
  case PM_TabBarTabShiftVertical:
    // No shift, so the selected tab stays level with its neighbours.
    return 0;
  case PM_TabBarTabHSpace: {
    // Each tab is widened, not just the current one, so a tab keeps its width when it becomes
    // current. With a text 40 wide in the normal font and 44 in bold, a space of 24 becomes 28.
    int space = QProxyStyle::pixelMetric(metric, option, widget);
    expandTabBarTabWidth(option, widget, space);
    return space;
  }
  default:
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

void CVyTabBarCommonStyle::drawTabBarShape(const QStyleOption* option, QPainter* painter) const
{
  const QStyleOptionTab* tab = tabOption(option);
  if (!tab || !painter)
    return;
  painter->save();
  // The fill depends on State_HasFocus, whereas drawTabBarLabel takes State_Selected as the sign
  // of the current tab; the two can differ.
  const bool inSelection = tab->state & State_HasFocus;
  QPen pen;
  QBrush brush;
  if (lightTheme()) {
    pen = QPen(tab->palette.brush(QPalette::Current, QPalette::WindowText), 0);
    brush = inSelection ? QBrush(Qt::white) : QBrush(QColor(200, 200, 200, 255));
  } else {
    pen = QPen(QBrush(CVyUtils::GetQuintarColor(8)), 0);
    brush = QBrush(CVyUtils::GetQuintarColor(inSelection ? 3 : 2));
  }
  pen.setCosmetic(true);
  // Width 0 with a cosmetic pen keeps the line one pixel wide under any painter transform.
  pen.setWidth(0);
  pen.setStyle(Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::BevelJoin);
  painter->setPen(pen);
  painter->setBrush(brush);
  QPolygon outline = TabOutline(tab->rect.width(), tab->rect.height());
  outline.translate(tab->rect.topLeft());
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Half a pixel down puts horizontal edges on pixel centres, so antialiasing does not smear them
  // over two rows.
  painter->translate(0, 0.5);
  QPainterPath path;
  // addPolygon leaves the path open: the fill is closed implicitly, but no line is stroked along
  // the top between the two end points.
  path.addPolygon(outline);
  painter->drawPath(path);
  painter->restore();
}

void CVyTabBarCommonStyle::drawTabBarLabel(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
  const QStyleOptionTab* tab = tabOption(option);
  if (!tab || !painter)
    return;
  int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
    flags |= Qt::TextHideMnemonic;
  QRect text = proxy()->subElementRect(SE_TabBarTabText, option, widget);
  const bool current = tab->state & State_Selected;
  if (current) {
    painter->save();
    const QFont former = painter->font();
    const QFont heavy = bold(former);
    // Half of the extra width goes to each side so that the text stays centred: 44 against 40
    // widens the rectangle by 2 left and right.
    const int grow =
      (QFontMetrics(heavy).horizontalAdvance(tab->text) - QFontMetrics(former).horizontalAdvance(tab->text)) /
      2;
    painter->setFont(heavy);
    text.adjust(-grow, 0, grow, 0);
  }
  // The text is drawn with the WindowText role, which is the one the polish overrides set.
  proxy()->drawItemText(painter, text, flags, tab->palette, tab->state & State_Enabled, tab->text,
                        QPalette::WindowText);
  if (current)
    painter->restore();
}

// Adds the difference between the bold and the normal text width to width, and leaves it unchanged
// without a tab option or a widget.
void CVyTabBarCommonStyle::expandTabBarTabWidth(const QStyleOption* option, const QWidget* widget,
                                                int& width) const
{
  const QStyleOptionTab* tab = tabOption(option);
  if (!tab || !widget)
    return;
  width += QFontMetrics(bold(widget->font())).horizontalAdvance(tab->text) -
           QFontMetrics(widget->font()).horizontalAdvance(tab->text);
}

// Sets the label colour under light and dark themes alike, unlike the other two variants.
void CVyTabBarWinStyle::polish(QWidget* widget)
{
  CVyTabBarCommonStyle::polish(widget);
  repaletteTabBar(widget, [](QPalette& palette) {
    palette.setBrush(QPalette::All, QPalette::WindowText, CVyUtils::GetQuintarColor(lightTheme() ? 8 : 7));
  });
}

void CVyTabBarLinuxStyle::polish(QWidget* widget)
{
  CVyTabBarCommonStyle::polish(widget);
  // Under a light theme the palette stays as the base class left it.
  if (lightTheme())
    return;
  repaletteTabBar(widget, [](QPalette& palette) {
    palette.setBrush(QPalette::All, QPalette::Base, CVyUtils::GetQuintarColor(3));
    palette.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    palette.setBrush(QPalette::All, QPalette::WindowText, CVyUtils::GetQuintarColor(0));
  });
}

// Replaces the label colour alone, and only outside the light themes.
void CVyTabBarMacStyle::polish(QWidget* widget)
{
  CVyTabBarCommonStyle::polish(widget);
  if (lightTheme())
    return;
  repaletteTabBar(
    widget, [](QPalette& palette) { palette.setBrush(QPalette::All, QPalette::WindowText, Qt::white); });
}
