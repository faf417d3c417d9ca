// The interface observer attaches one client per named configuration and frees them all.
#include <gtest/gtest.h>

#include <QNetworkConfigurationManager>
#include <QSignalSpy>

#include "services/cvynetworkobserver.h"

// Qt marks the network configuration classes used below as deprecated. The push is undone by the
// pop at the end.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace
{
TEST(NetworkObserver, AttachesKnownNamesOnlyAndDetachesEveryClientOfAName)
{
  // QSignalSpy records arguments as QVariant, so the enum must be registered before the spy is
  // built.
  qRegisterMetaType<QNetworkAccessManager::NetworkAccessibility>();
  CVyNetworkObserver observer;
  QSignalSpy changes(&observer, &CVyNetworkObserver::networkAccessibleChanged);
  observer.attachToInterface(QStringLiteral("no-such-interface-47"));
  EXPECT_EQ(observer.attachedCount(), 0);

  QNetworkConfigurationManager configurations;
  const QList<QNetworkConfiguration> all = configurations.allConfigurations();
  // A machine that reports no configurations skips this block.
  if (!all.isEmpty()) {
    const QString name = all.first().name();
    observer.attachToInterface(name);
    observer.attachToInterface(name);
    EXPECT_EQ(observer.attachedCount(), 2);
    QList<QNetworkAccessManager*> out;
    // Disconnecting only hands both clients out: the count stays 2 until detachFromInterface drops
    // them together.
    observer.disconnectFromInterface(name, out);
    EXPECT_EQ(out.size(), 2);
    EXPECT_EQ(observer.attachedCount(), 2);
    observer.detachFromInterface(name);
    EXPECT_EQ(observer.attachedCount(), 0);
  }

  observer.attachToDefaultInterfaces();
  // Called directly, so the test needs no real network change.
  observer.onNetworkInterfaceChanged(QNetworkAccessManager::Accessible);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].value<QNetworkAccessManager::NetworkAccessibility>(), QNetworkAccessManager::Accessible);
  observer.detachFromAllInterfaces();
  EXPECT_EQ(observer.attachedCount(), 0);
}
} // namespace

QT_WARNING_POP
