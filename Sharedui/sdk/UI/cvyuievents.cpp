#include "sharedui/cvyuievents.h"

namespace VyUIKit
{
// Out of line, so that each event class has one vtable and type, exported from the library.
CVyUIEvent::~CVyUIEvent() = default;
CVyUIFocusEvent::~CVyUIFocusEvent() = default;
CVyUIPaintEvent::~CVyUIPaintEvent() = default;
CVyUIResizeEvent::~CVyUIResizeEvent() = default;
CVyUIShowEvent::~CVyUIShowEvent() = default;
CVyUIHideEvent::~CVyUIHideEvent() = default;
} // namespace VyUIKit
