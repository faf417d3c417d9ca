#include "UI/Impl/vybaseviewimpl.h"

#include <QWidget>

namespace VyUIKit
{
namespace VyBaseViewImpl
{
QObject* CreateFrontendControl(const QString&, CVyUIObjectImpl*) { return nullptr; }

void ReleaseFrontendControl(const QString&, QObject* frontend)
{
  // Deferred: the frontend may be in the middle of delivering the event that led here.
  if (QWidget* widget = qobject_cast<QWidget*>(frontend))
    widget->deleteLater();
}

void InvokeMethod(QObject*, const char*, ...) {}

void InvokeMethod(QObject*, const char*, int, const QVariantList&) {}
} // namespace VyBaseViewImpl
} // namespace VyUIKit
