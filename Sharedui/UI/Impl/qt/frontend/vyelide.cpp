/*
 * Shortens a text with an ellipsis, measured in the widget's own font against its width at call
 * time.
 */
#include "UI/Impl/qt/frontend/vyelide.h"

#include <QFontMetrics>
#include <QWidget>

namespace VyUIKit
{
namespace VyElide
{
QString ShownText(const QWidget* widget, const QString& fullText, bool eliding)
{
  if (!eliding || fullText.isEmpty())
    return fullText;
  return QFontMetrics(widget->font()).elidedText(fullText, Qt::ElideRight, widget->width());
}
} // namespace VyElide
} // namespace VyUIKit
