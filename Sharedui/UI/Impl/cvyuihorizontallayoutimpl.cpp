/*
 * Supplies the constructor and class name of the horizontal box; its other behaviour comes from
 * CVyUIBoxLayoutImpl.
 */
#include "UI/Impl/cvyuihorizontallayoutimpl.h"

namespace VyUIKit
{
CVyUIHorizontalLayoutImpl::CVyUIHorizontalLayoutImpl(CVyUIBaseView* pub) : CVyUIBoxLayoutImpl(pub) {}

QString CVyUIHorizontalLayoutImpl::GetFrontendClassName() const { return QStringLiteral("QHBoxLayout"); }
} // namespace VyUIKit
