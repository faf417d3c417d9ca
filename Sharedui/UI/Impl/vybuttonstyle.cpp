/*
 * Adds or removes one rule in a widget's style sheet by plain text editing.
 */
#include "UI/Impl/vybuttonstyle.h"

#include <QWidget>

namespace VyUIKit
{
namespace VyButtonStyle
{
void SetMenuArrowVisible(QObject* handle, const QString& rule, bool visible)
{
  QWidget* widget = qobject_cast<QWidget*>(handle);
  // Covers both a null handle and a non-widget object.
  if (!widget)
    return;
  QString sheet = widget->styleSheet();
  if (visible)
    sheet.remove(rule, Qt::CaseSensitive);
  else
    sheet.append(rule);
  widget->setStyleSheet(sheet);
}
} // namespace VyButtonStyle
} // namespace VyUIKit
