#pragma once

#include "qtnofficestyle.h"

namespace Qtitan
{
// The kit's ribbon style, the base of the application's own styles.
class RIBBON_EXPORT RibbonStyle : public OfficeStyle
{
  Q_OBJECT

public:
  explicit RibbonStyle(QStyle* baseStyle = nullptr);
  ~RibbonStyle() override;
};
} // namespace Qtitan
