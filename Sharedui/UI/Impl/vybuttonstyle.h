#pragma once

#include <QString>

class QObject;

namespace VyUIKit
{
// The menu-arrow rule of the two buttons: hiding appends the rule, showing removes every exact copy.
namespace VyButtonStyle
{
void SetMenuArrowVisible(QObject* handle, const QString& rule, bool visible);
} // namespace VyButtonStyle
} // namespace VyUIKit
