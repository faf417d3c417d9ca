#pragma once

#include <QString>
#include <QVariantList>

class QObject;

namespace VyUIKit
{
class CVyUIObjectImpl;

// The seam for frontends made by class name. This platform makes none and invokes nothing; the
// release rule is the one that works: a widget frontend is deleted by the event loop.
namespace VyBaseViewImpl
{
QObject* CreateFrontendControl(const QString& className, CVyUIObjectImpl* impl);
void ReleaseFrontendControl(const QString& className, QObject* frontend);
void InvokeMethod(QObject* frontend, const char* method, ...);
void InvokeMethod(QObject* frontend, const char* method, int argumentCount, const QVariantList& arguments);
} // namespace VyBaseViewImpl
} // namespace VyUIKit
