/*
 * Fixes the box layout template for a column of views, with the Minimum size policy for children,
 * and adds a busy state that the frontend shows as a spinner.
 */
#pragma once

#include <QVBoxLayout>

#include "UI/Impl/cvyuiboxlayoutimpl.h"
#include "UI/Impl/qt/frontend/cvyuivertlayoutfrontend.h"

namespace VyUIKit
{
class CVyUIVerticalLayoutImpl : public CVyUIBoxLayoutImpl<CVyUIVerticalLayoutImpl, CVyUIVertLayoutFrontend,
                                                          QVBoxLayout, QSizePolicy::Minimum>
{
public:
  explicit CVyUIVerticalLayoutImpl(CVyUIBaseView* pub);

  QString GetFrontendClassName() const override;
  void setBusyStateImpl(bool busy) override;
};
} // namespace VyUIKit
