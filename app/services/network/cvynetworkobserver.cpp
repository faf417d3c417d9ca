#include "services/cvynetworkobserver.h"

#include <QNetworkConfigurationManager>
#include <QNetworkInterface>

// The bearer configurations are Qt's only per-interface reachability on this platform.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

CVyNetworkObserver::CVyNetworkObserver() = default;

CVyNetworkObserver::~CVyNetworkObserver() { detachFromAllInterfaces(); }

void CVyNetworkObserver::attachToDefaultInterfaces()
{
  for (const QNetworkInterface& entry : QNetworkInterface::allInterfaces()) {
    if (entry.name().startsWith(QLatin1String("en")))
      attachToInterface(entry.name());
  }
}

void CVyNetworkObserver::attachToInterface(const QString& name)
{
  QNetworkConfigurationManager configurations;
  for (const QNetworkConfiguration& configuration : configurations.allConfigurations()) {
    if (configuration.name() != name)
      continue;
    auto* manager = new QNetworkAccessManager;
    manager->setConfiguration(configuration);
    connect(manager, &QNetworkAccessManager::networkAccessibleChanged, this,
            &CVyNetworkObserver::onNetworkInterfaceChanged);
    m_managers.append(manager);
    return;
  }
}

void CVyNetworkObserver::disconnectFromInterface(const QString& name, QList<QNetworkAccessManager*>& out)
{
  for (QNetworkAccessManager* manager : m_managers) {
    if (manager->configuration().name() != name)
      continue;
    out.append(manager);
    disconnect(manager, nullptr, this, nullptr);
  }
}

void CVyNetworkObserver::detachFromInterface(const QString& name)
{
  QList<QNetworkAccessManager*> detached;
  disconnectFromInterface(name, detached);
  for (QNetworkAccessManager* manager : detached) {
    m_managers.removeOne(manager);
    delete manager;
  }
}

void CVyNetworkObserver::detachFromAllInterfaces()
{
  const QList<QNetworkAccessManager*> managers = m_managers;
  m_managers.clear();
  for (QNetworkAccessManager* manager : managers) {
    disconnect(manager, nullptr, this, nullptr);
    delete manager;
  }
}

void CVyNetworkObserver::onNetworkInterfaceChanged(QNetworkAccessManager::NetworkAccessibility state)
{
  emit networkAccessibleChanged(state);
}

QT_WARNING_POP
