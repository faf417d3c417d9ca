#pragma once

#include <QSizePolicy>

class QWidget;

namespace VyUIKit
{
class CVyUIBaseView;

namespace VyLayoutPlacement
{
// The child's widget, with the size policy the layout gives its children; null when the child is
// a radio group (a QButtonGroup places nothing) or has no widget.
QWidget* PrepareChild(CVyUIBaseView* child, QSizePolicy::Policy vertical);
// The group-box frame every layout frontend starts with.
extern const char* const kFrontendStyleSheet;
} // namespace VyLayoutPlacement
} // namespace VyUIKit
