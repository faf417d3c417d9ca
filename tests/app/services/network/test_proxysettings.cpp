// The proxy settings file: escaped XML with the fixed lines that a standard parser accepts,
// written owner-only and replaced in one step; the three stored credential forms; the legacy
// checksum form; and a reader that survives thousands of mangled files.
#include <gtest/gtest.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QStandardPaths>

#include "cvycryptlib.h"
#include "cvyresources.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvyuserdatafolder.h"
#include "support/network/loopbackhttpserver.h"

using namespace noru::test::network;

namespace
{
// Compared after masking ReadUser and WriteUser, which Qt adds on Unix for the user running the
// test.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class ProxySettingsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    UserAppDataOverride::Refresh();
    // Built anew for each test and after the refresh, so no proxy is carried over and the path
    // asked for below belongs to this test.
    manager = std::make_unique<CVyNetworkAccessManagerImpl>();
    scope.hub.manager = manager.get();
    path = manager->getConfigFilename();
    ASSERT_FALSE(path.isEmpty());
  }
  void TearDown() override { manager.reset(); }

  // The file is closed, and so flushed, when the helper returns. A failed ASSERT leaves only this
  // helper, not the calling test.
  void writeConfig(const QByteArray& text)
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }

  // The values are pasted in unescaped, which lets a test write broken files on purpose. A caller
  // that wants valid XML passes "a&amp;b", not "a&b".
  static QByteArray configWith(const QByteArray& useSystem, const QByteArray& type, const QByteArray& host,
                               const QByteArray& port, const QByteArray& user, const QByteArray& password)
  {
    return "<proxy_config>\n  <useSystemProxy>" + useSystem + "</useSystemProxy>\n  <type>" + type +
           "</type>\n  <host>" + host + "</host>\n  <port>" + port + "</port>\n  <user>" + user +
           "</user>\n  <password>" + password + "</password>\n</proxy_config>\n";
  }

  QByteArray readConfig() const
  {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  NetworkTestScope scope;
  std::unique_ptr<CVyNetworkAccessManagerImpl> manager;
  QString path;
};

TEST_F(ProxySettingsTest, HostsWithMarkupCharactersRoundTripThroughValidXml)
{
  const QString host = QStringLiteral("a&b<c>.example");
  manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, 8080), true);

  const QByteArray text = readConfig();
  const QList<QByteArray> lines = text.split('\n');
  // Fourteen lines, each ending in a newline, split into fifteen parts, the last one empty. Parts
  // 2 to 7 are the comments on types 0 to 5, which puts the type element at 8.
  ASSERT_EQ(lines.size(), 15) << text.constData();
  EXPECT_EQ(lines[0], "<proxy_config>");
  EXPECT_EQ(lines[1], "  <useSystemProxy>false</useSystemProxy>");
  EXPECT_EQ(lines[2], "  <!-- type = 0 - Proxy is determined based on the application proxy set using "
                      "setApplicationProxy() -->");
  EXPECT_EQ(lines[7], "  <!-- type = 5 - Proxying for FTP requests only -->");
  EXPECT_EQ(lines[8], "  <type>3</type>");
  EXPECT_EQ(lines[9], "  <host>a&amp;b&lt;c&gt;.example</host>");
  EXPECT_EQ(lines[10], "  <port>8080</port>");
  EXPECT_EQ(lines[11], "  <user></user>");
  EXPECT_EQ(lines[12], "  <password></password>");
  EXPECT_EQ(lines[13], "</proxy_config>");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);

  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  // An extra check for machines that have xmllint; the line comparisons above hold without it.
  if (!xmllint.isEmpty()) {
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
  }

  CVyNetworkAccessManagerImpl reader;
  // Reading back must undo the escaping, so the host equals the raw text and not the "a&amp;b"
  // form in the file.
  reader.loadSettings();
  EXPECT_EQ(reader.proxy().type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(reader.proxy().hostName(), host);
  EXPECT_EQ(reader.proxy().port(), 8080);
  EXPECT_FALSE(reader.usesSystemProxyConfiguration());
}

TEST_F(ProxySettingsTest, AFileOpenToAllIsOwnerOnlyOnceWrittenAndChmodSparesIt)
{
  writeConfig(configWith("false", "1", "old", "1", "", ""));
  // In Qt's flags each hex digit is one group: owner, user, group, other. So 0x7777 grants read,
  // write and execute to all four, and the save that follows has to take most of that away.
  QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
  manager->setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("new"), 1080), true);
  EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);
  EXPECT_TRUE(readConfig().contains("<host>new</host>"));

  // The three switches stand for read, write and execute, as the second call below shows. For the
  // settings file the request has no effect.
  manager->setAccessibleForAll(path, true, true, true);
  EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);

  // A neighbour in the same folder does get the rights, so the exemption goes by the file and not
  // by its folder.
  const QString other = QDir(QFileInfo(path).path()).filePath(QStringLiteral("shared.txt"));
  QFile created(other);
  ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  created.close();
  QFile::setPermissions(other, kOwnerOnly);
  manager->setAccessibleForAll(other, true, true, false);
  EXPECT_TRUE(QFile(other).permissions() & QFileDevice::ReadOther);
  EXPECT_TRUE(QFile(other).permissions() & QFileDevice::WriteOther);
  EXPECT_FALSE(QFile(other).permissions() & QFileDevice::ExeOther);
}

TEST_F(ProxySettingsTest, StoredCredentialsAreReadInAllThreeForms)
{
  QByteArray legacy;
  ASSERT_TRUE(CVyNetworkAccessManagerImpl::encrypt("bob", legacy));
  QByteArray sealed;
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("s3cret", scope.resources->GetProxyCredentialKey().toQString().toUtf8(),
                                        sealed));
  // One file mixes two forms, the user in the legacy one and the password encrypted, so each field
  // has to be recognised by itself.
  writeConfig(configWith("false", "3", "h.example", "81", legacy.toBase64(), sealed.toBase64()));
  manager->loadSettings();
  EXPECT_EQ(manager->proxy().user(), QStringLiteral("bob"));
  EXPECT_EQ(manager->proxy().password(), QStringLiteral("s3cret"));
  EXPECT_EQ(manager->proxy().port(), 81);
  // Rewritten at once, and without credentials unless the profile asks to keep them.
  EXPECT_TRUE(readConfig().contains("<user></user>"));

  // A separate manager, so that nothing from the first load can stand in for a value the second
  // should have read.
  CVyNetworkAccessManagerImpl plain;
  writeConfig(configWith("false", "3", "h.example", "port?", "plain user", "plain!"));
  plain.loadSettings();
  EXPECT_EQ(plain.proxy().user(), QStringLiteral("plain user"));
  EXPECT_EQ(plain.proxy().password(), QStringLiteral("plain!"));
  // "port?" is not a number and is read as port 0; the rest of the file still counts.
  EXPECT_EQ(plain.proxy().port(), 0);
}

TEST_F(ProxySettingsTest, WhatTheFileSaysAboutTheSystemConfiguration)
{
  struct Case
  {
    const char* what;
    QByteArray file;
    bool usesSystem;
    QNetworkProxy::ProxyType type;
  };
  // What the system answers depends on the machine, so the expected type is taken from the same
  // query. The list must not be empty, because first() needs an element.
  const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery();
  ASSERT_FALSE(system.isEmpty());
  const QByteArray systemType = QByteArray::number(int(system.first().type()));
  // Only the exact text "true" selects the system proxy, and then the stored type gives way to the
  // system's. Without a type element the system's type is used although the flag stays false. A
  // file that is not XML counts as system wanted.
  const std::vector<Case> cases = {
    {"stored proxy", configWith("false", "3", "h", "8", "", ""), false, QNetworkProxy::HttpProxy},
    {"'True' is not true", configWith("True", "1", "h", "8", "", ""), false, QNetworkProxy::Socks5Proxy},
    {"system wanted, other type", configWith("true", "1", "h", "8", "", ""), true, system.first().type()},
    {"system wanted, its type", configWith("true", systemType, "h", "8", "", ""), true, system.first().type()},
    {"no type item", "<proxy_config><useSystemProxy>false</useSystemProxy></proxy_config>", false,
     system.first().type()},
    {"not XML", "<<<", true, system.first().type()},
  };
  for (const Case& c : cases) {
    // This Qt switch is shared by the whole process, and a case that wants the system proxy may
    // turn it on. Resetting it before each reader keeps the cases independent of their order.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    CVyNetworkAccessManagerImpl reader;
    writeConfig(c.file);
    reader.loadSettings();
    EXPECT_EQ(reader.usesSystemProxyConfiguration(), c.usesSystem) << c.what;
    EXPECT_EQ(reader.proxy().type(), c.type) << c.what;
  }
}

TEST(ProxyCredentials, TheLegacyFormIsTheInvertedBytesAndChecksum)
{
  QByteArray out;
  ASSERT_TRUE(CVyNetworkAccessManagerImpl::encrypt("abc", out));
  // Worked through: 61 62 63 inverted is 9E 9D 9C. The sum of the plain bytes is 126 in hex, its
  // low byte 26, and that inverted is D9.
  EXPECT_EQ(out, QByteArray::fromHex("9E9D9CD9"));
  QByteArray back;
  ASSERT_TRUE(CVyNetworkAccessManagerImpl::decrypt(out, back));
  EXPECT_EQ(back, "abc");

  // 9E becomes 9F, which decodes to 60 instead of 61. The sum is then one short of the stored
  // checksum.
  out[0] = char(out[0] ^ 1);
  // Filled beforehand to show that a failed decrypt empties its output and leaves no old text
  // behind.
  back = "stale";
  EXPECT_FALSE(CVyNetworkAccessManagerImpl::decrypt(out, back));
  EXPECT_TRUE(back.isEmpty());
  // No bytes at all means no checksum either, so this fails. Encrypted empty text differs from it:
  // the sum 0 inverted gives the single byte FF.
  EXPECT_FALSE(CVyNetworkAccessManagerImpl::decrypt(QByteArray(), back));
  QByteArray none;
  ASSERT_TRUE(CVyNetworkAccessManagerImpl::encrypt(QByteArray(), none));
  EXPECT_EQ(none, QByteArray(1, char(0xFF)));
}

TEST_F(ProxySettingsTest, MangledFilesNeverBreakTheReader)
{
  QByteArray legacy;
  CVyNetworkAccessManagerImpl::encrypt("user", legacy);
  const QByteArray fixture = configWith("false", "3", "a&amp;b", "8080", legacy.toBase64(), "pw");
  // The fixed seed repeats the same edits on every run of a build, so the round printed on failure
  // leads back to its input.
  std::mt19937 random(47);
  for (int round = 0; round < 3000; ++round) {
    // Every thirtieth round, 100 of the 3000, goes through disk and loadSettings; the others call
    // the parser directly.
    const bool throughTheFile = round % 30 == 0; // the whole load is slow: every file is written back
    QByteArray text = fixture;
    const int edits = 1 + int(random() % 6);
    // An earlier edit may have removed everything, and the modulo by the size below would then
    // divide by zero.
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
      const int at = int(random() % unsigned(text.size()));
      switch (random() % 4) {
      case 0: text[at] = char(random() % 256); break;
      // Cuts one to eight bytes; QByteArray stops at the end of the text if fewer are left.
      case 1: text.remove(at, 1 + int(random() % 8)); break;
      // Copies up to eleven bytes from elsewhere in the text, which can double tags or nest pieces
      // of them. A length of 0 changes nothing.
      case 2: text.insert(at, text.mid(int(random() % unsigned(text.size())), int(random() % 12))); break;
      default: text.truncate(at); break;
      }
    }
    QNetworkProxy result;
    bool useSystem = false;
    if (throughTheFile) {
      writeConfig(text);
      // Reset because an earlier mangled file may have switched the process to the system proxy.
      QNetworkProxyFactory::setUseSystemConfiguration(false);
      manager->loadSettings();
      result = manager->proxy();
    } else {
      CVyNetworkAccessManagerImpl::readSettings(text, result, useSystem);
    }
    // 0 to 5 is the whole range of Qt's proxy types. A mangled number such as 38 must not end up
    // in the enum.
    ASSERT_GE(int(result.type()), 0) << round;
    ASSERT_LE(int(result.type()), 5) << round;
  }
}
} // namespace
