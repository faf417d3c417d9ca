/*
 * Fixes the box layout template for a row of views: itself as the first argument, then the
 * frontend, the Qt layout class and the Preferred size policy.
 */
#pragma once

#include <QHBoxLayout>

#include "UI/Impl/cvyuiboxlayoutimpl.h"
#include "UI/Impl/qt/frontend/cvyuihorlayoutfrontend.h"

namespace VyUIKit
{
class CVyUIHorizontalLayoutImpl : public CVyUIBoxLayoutImpl<CVyUIHorizontalLayoutImpl, CVyUIHorLayoutFrontend,
                                                            QHBoxLayout, QSizePolicy::Preferred>
{
public:
  explicit CVyUIHorizontalLayoutImpl(CVyUIBaseView* pub);

  QString GetFrontendClassName() const override;
};
} // namespace VyUIKit
