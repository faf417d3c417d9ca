/*
 * Completes the vertical box with its class name and a busy spinner; the layout work is done in
 * CVyUIBoxLayoutImpl.
 */
#include "UI/Impl/cvyuiverticallayoutimpl.h"

namespace VyUIKit
{
CVyUIVerticalLayoutImpl::CVyUIVerticalLayoutImpl(CVyUIBaseView* pub) : CVyUIBoxLayoutImpl(pub) {}

QString CVyUIVerticalLayoutImpl::GetFrontendClassName() const { return QStringLiteral("QVBoxLayout"); }

void CVyUIVerticalLayoutImpl::setBusyStateImpl(bool busy)
{
  // The base always learns the state; the spinner follows only if a frontend exists.
  CVyUIBaseViewImpl::setBusyStateImpl(busy);
  if (CVyUIVertLayoutFrontend* frontend = Frontend()) {
    if (busy)
      frontend->startSpinner();
    else
      frontend->stopSpinner();
  }
}
} // namespace VyUIKit
