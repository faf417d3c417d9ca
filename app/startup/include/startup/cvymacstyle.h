/*
 * Declares a widget style that overrides Qt's hooks for preparing widgets, measuring, hit testing
 * and drawing, so that each can answer for the themed or the native look. Qt calls these hooks
 * separately and combines their answers: sizes and rectangles from one are drawn into by another.
 * Within one state of isThemed they therefore have to describe the same look.
 */
#pragma once

#include <QPixmap>

#include "qtnribbonstyle.h"

// The application's widget style: the ribbon kit draws while the themed interface is on and the
// style carries the kit's dark theme; otherwise the kit's native style answers unchanged.
class CVyMacStyle : public Qtitan::RibbonStyle
{
  Q_OBJECT

public:
  CVyMacStyle();
  ~CVyMacStyle() override;

  // The resources switch for the themed interface is on and this style uses the kit theme 17.
  bool isThemed() const;

  // Overriding one overload hides the base class's others of that name, so the widget, application
  // and palette forms are declared together.
  void polish(QWidget* widget) override;
  // Has to take back what polish set on the widget, or it would carry leftovers into the next
  // style.
  void unpolish(QWidget* widget) override;
  void polish(QApplication* application) override;
  void unpolish(QApplication* application) override;
  // Changes the caller's palette in place.
  void polish(QPalette& palette) override;
  QRect itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                     const QString& text) const override;
  QRect itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const override;
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole) const override;
  void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                      const QPixmap& pixmap) const override;
  QPalette standardPalette() const override;
  // The painter belongs to the caller, so pen, brush and transform changes must be restored before
  // returning.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  // Must agree with subControlRect: a point inside the rectangle given for a scroll bar's arrow
  // has to answer that arrow, or clicks would act on another part than the one drawn.
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   const QPoint& pos, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  // Qt also asks with a null option and a null widget, so neither may be used unchecked.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  // The size passed in is that of the contents; the result adds the room for frame and margins.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  // returnData is null for most hints and needs a test before it is filled.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
  QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                         const QWidget* widget) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
  QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                              const QStyleOption* option) const override;
  // A negative answer makes the layout fall back to the spacing values of pixelMetric.
  int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                    Qt::Orientation orientation, const QStyleOption* option,
                    const QWidget* widget) const override;

  // The white point-down triangle of the themed arrows, turned for left, right and up.
  static void drawThemedArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter);
};
