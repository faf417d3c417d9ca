#pragma once

#include <QString>

class QWidget;

namespace VyUIKit
{
namespace VyElide
{
// What a frontend shows for its full text: cut at the right to the whole widget width (no
// allowance for icon or margins) when eliding is on and the text is not empty, else the text.
QString ShownText(const QWidget* widget, const QString& fullText, bool eliding);
} // namespace VyElide
} // namespace VyUIKit
