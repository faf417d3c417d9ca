/*
 * Readies a child view for placement by finding its widget and setting its size policy.
 */
#include "UI/Impl/vylayoutplacement.h"

#include <QButtonGroup>
#include <QWidget>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
namespace VyLayoutPlacement
{
const char* const kFrontendStyleSheet = "QGroupBox { border: none; padding: 0px; }";

QWidget* PrepareChild(CVyUIBaseView* child, QSizePolicy::Policy vertical)
{
  QObject* handle = child ? child->getHandle() : nullptr;
  // A QButtonGroup is a QObject without a visual of its own, so there is nothing to size.
  if (!handle || qobject_cast<QButtonGroup*>(handle))
    return nullptr;
  QWidget* widget = qobject_cast<QWidget*>(handle);
  if (widget)
    widget->setSizePolicy(QSizePolicy::Preferred, vertical);
  return widget;
}
} // namespace VyLayoutPlacement
} // namespace VyUIKit
