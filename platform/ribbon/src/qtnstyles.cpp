#include "qtncommonstyle.h"
#include "qtnofficestyle.h"
#include "qtnribbonstyle.h"

#include <QPointer>
#include <QStyleFactory>

namespace Qtitan
{
namespace
{
QStyle* createFusion()
{
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  // Fusion ships inside QtWidgets; the fallback only guards against a stripped Qt build.
  return style ? style : QStyleFactory::create(QStyleFactory::keys().value(0));
}
} // namespace

CommonStyle::CommonStyle(QStyle* baseStyle) : QProxyStyle(baseStyle ? baseStyle : createFusion()) {}

CommonStyle::~CommonStyle() = default;

QStyle* CommonStyle::defaultStyle()
{
  // Kept alive until the process ends: styles handed to widgets must outlive them.
  static QPointer<QStyle> s_style;
  if (!s_style)
    s_style = createFusion();
  return s_style;
}

OfficeStyle::OfficeStyle(QStyle* baseStyle) : CommonStyle(baseStyle) {}
OfficeStyle::~OfficeStyle() = default;

RibbonStyle::RibbonStyle(QStyle* baseStyle) : OfficeStyle(baseStyle) {}
RibbonStyle::~RibbonStyle() = default;
} // namespace Qtitan
