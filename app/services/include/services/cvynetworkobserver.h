#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

// Qt marks per-interface reachability as deprecated; it is still the only source for it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// Reports reachability changes of chosen network interfaces: one Qt network client per attached
// interface configuration, whose accessibility changes it passes on. Attaching a name twice
// watches it twice; detaching a name removes all its clients. Thread of its creator only.
class CVyNetworkObserver : public QObject
{
  Q_OBJECT

public:
  CVyNetworkObserver();
  ~CVyNetworkObserver() override;

  // Every interface whose name begins with "en".
  void attachToDefaultInterfaces();
  // The first configuration of that exact name; nothing when there is none.
  void attachToInterface(const QString& name);
  void detachFromInterface(const QString& name);
  void detachFromAllInterfaces();
  // Disconnects the clients of that configuration name and hands them out; they stay listed.
  void disconnectFromInterface(const QString& name, QList<QNetworkAccessManager*>& out);

  int attachedCount() const { return m_managers.size(); }

signals:
  void networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility state);

public slots:
  void onNetworkInterfaceChanged(QNetworkAccessManager::NetworkAccessibility state);

private:
  QList<QNetworkAccessManager*> m_managers;
};

QT_WARNING_POP
