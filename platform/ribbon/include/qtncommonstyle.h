#pragma once

#include <QProxyStyle>

#include "ribbon_export.h"

namespace Qtitan
{
// Root of the kit's styles: a proxy style that forwards every QStyle call to its base style.
// The kit keeps a native style beside its own look; on Linux that is Fusion.
class RIBBON_EXPORT CommonStyle : public QProxyStyle
{
  Q_OBJECT

public:
  // Without a base style the kit draws on Fusion, so that every desktop looks the same.
  explicit CommonStyle(QStyle* baseStyle = nullptr);
  ~CommonStyle() override;

  // The kit's default (native) style: one Fusion style per process, owned by the kit.
  static QStyle* defaultStyle();
};
} // namespace Qtitan
