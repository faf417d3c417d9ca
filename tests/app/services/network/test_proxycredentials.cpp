// What the profile and the host services decide: stored proxy credentials are written only when
// the profile asks for it and then only encrypted; the URL log runs at DEBUGMODE 2048 exactly;
// the proxy dialog applies what the user accepted and nothing when cancelled.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "cvycryptlib.h"
#include "cvyprofile.h"
#include "cvyscriptedanswers.h"
#include "cvysession.h"
#include "cvysettings.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvyuserdatafolder.h"
#include "support/network/loopbackhttpserver.h"
#include "support/services/hubtestsupport.h"

using namespace noru::test::network;

namespace
{
// A profile whose settings hold only the switch that keeps proxy credentials.
class CredentialSettings : public CVySettings
{
public:
  // Read anew through Read(), so a test can flip it between two saves: 0 drops the credentials, 1
  // keeps them.
  int keep = 0;
  bool HasGroup(const CVyString&) override { return false; }
  // True for exactly one group and key pair. Read() uses it as its gate, so every other setting
  // looks unset.
  bool HasKey(const CVyString& group, const CVyString& key) override
  {
    return group.toQString() == QLatin1String("Proxy_Network_Credential") &&
           key.toQString() == QLatin1String("Save_Credential");
  }
  std::vector<CVyString> GetGroups(const CVyString&) override { return {}; }
  std::vector<CVyString> GetKeys(const CVyString&) override { return {}; }
  ValueType GetType(const CVyString&, const CVyString&) override { return kInt32; }
  OdSmartPtr<OdResBuf> Read(const CVyString& group, const CVyString& key, ValueType) override
  {
    // A null pointer stands for "no such value" here.
    if (!HasKey(group, key))
      return OdResBufPtr();
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
    value->setInt32(keep);
    return value;
  }
  bool Write(const CVyString&, const CVyString&, OdSmartPtr<OdResBuf>) override { return false; }
  bool RemoveKey(const CVyString&, const CVyString&) override { return false; }
  bool RemoveGroup(const CVyString&) override { return false; }
  bool IsEmpty() override { return false; }
  bool HasGroup(CVyString, CVyString) override { return false; }
};

class CredentialProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"test"); }
  // Hands out the address of the member below, so a change made through
  // hub.profiles.profile.settings reaches whoever asks the profile for its settings.
  CVySettings* GetSettings() override { return &settings; }
  CVySystemFiles* GetSystemFiles() override { return nullptr; }
  CredentialSettings settings;
};

class Profiles : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R21"); }
  CredentialProfile profile;
};

class ProfileHub : public NetworkTestHub
{
public:
  // Links the chain from hub to profile manager to profile to settings. The hub owns all of it by
  // value, so the pointers handed out live as long as the fixture.
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  Profiles profiles;
};

class FolderSession : public CVySession
{
public:
  explicit FolderSession(const QString& folder) : m_folder(folder) {}
  CVyString GetCmdHistoryFileName() override { return CVyString(); }
  void CmdHistory(const CVyString&) override {}
  QTextStream& VyLog() override { return m_log; }
  // The URL log test gives a temporary folder here and later looks for net_access.txt in it.
  CVyString GetSessionFolder() override { return m_folder; }

private:
  QString m_folder;
  QTextStream m_log;
};

class ProfileNetworkTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The order matters: the scripted answers are emptied before a test pushes its own, and this
    // hub is put in place after the one that the scope member brought along.
    UserAppDataOverride::Refresh();
    CVyScriptedAnswers::Clear();
    m_hubScope = std::make_unique<noru::test::SystemServicesScope>(&hub);
    hub.manager = &manager;
  }
  void TearDown() override
  {
    // Released here, while hub, manager and scope are all still alive, and in the reverse order of
    // installation.
    m_hubScope.reset();
    CVyScriptedAnswers::Clear();
  }
  // A missing or unreadable file gives an empty array, on which every contains() is false. Tests
  // that expect text to be absent therefore also load the file back.
  QByteArray config() const
  {
    QFile file(manager.getConfigFilename());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Declared first, so it is built before the manager and destroyed after it.
  NetworkTestScope scope; // resources and proxies; its own hub is replaced by this one
  ProfileHub hub;
  CVyNetworkAccessManagerImpl manager;

private:
  std::unique_ptr<noru::test::SystemServicesScope> m_hubScope;
};

TEST_F(ProfileNetworkTest, CredentialsAreKeptOnlyWhenAskedAndNeverInClear)
{
  const QNetworkProxy withLogin(QNetworkProxy::HttpProxy, QStringLiteral("p.example"), 3128,
                                QStringLiteral("ann"), QStringLiteral("pa ss"));
  // With true as the second argument the file is written at once, so config() can be read on the
  // next line. The switch is still 0 here: both elements are written, but empty.
  manager.setProxy(withLogin, true);
  EXPECT_TRUE(config().contains("<user></user>"));
  EXPECT_TRUE(config().contains("<password></password>"));

  hub.profiles.profile.settings.keep = 1;
  // The proxy in memory has kept its login all along. Saving again without another setProxy shows
  // that the switch is consulted on each save.
  manager.saveSettings();
  const QByteArray text = config();
  EXPECT_FALSE(text.contains("<user></user>")) << text.constData();
  EXPECT_FALSE(text.contains("ann"));
  EXPECT_FALSE(text.contains("pa ss"));
  QByteArray legacyForm;
  // The legacy form has no key and no random part, so the same text gives the same bytes. That
  // makes it possible to compute what the old form of "ann" would be and search for it.
  CVyNetworkAccessManagerImpl::encrypt("ann", legacyForm);
  EXPECT_FALSE(text.contains(legacyForm.toBase64())) << "written encrypted, not in the legacy form";

  // A second manager starts without the first one's proxy, so what it reports must have come from
  // the file.
  CVyNetworkAccessManagerImpl reader;
  reader.loadSettings();
  EXPECT_EQ(reader.proxy().user(), QStringLiteral("ann"));
  EXPECT_EQ(reader.proxy().password(), QStringLiteral("pa ss"));
}

// Any text the user typed comes back as typed; the file holds it encrypted under a key of the
// user's own (owner-only), not under the key that ships with the program.
TEST_F(ProfileNetworkTest, KeptCredentialsComeBackAsTypedInAnyScript)
{
  hub.profiles.profile.settings.keep = 1;
  const struct
  {
    // Printed when a check fails, to tell the cases apart. They widen step by step: plain ASCII,
    // then letters that fit one byte in Latin-1, then characters that do not, among them one above
    // U+FFFF that takes two QChars and four UTF-8 bytes.
    const char* what;
    QString user;
    QString password;
  } cases[] = {
    {"ASCII", QStringLiteral("ann"), QStringLiteral("pa ss")},
    {"umlaut", QStringLiteral("j\u00FCrgen"), QStringLiteral("\u00E4")},
    {"beyond Latin-1", QStringLiteral("\u5F20\u4F1F"), QStringLiteral("\u20AC\u00DF\U0001F511")},
  };
  for (const auto& c : cases) {
    // Each pass overwrites the same file, so the checks below see only the current case.
    manager.setProxy(
      QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p.example"), 3128, c.user, c.password), true);
    const QByteArray text = config();
    EXPECT_FALSE(text.contains(c.password.toUtf8())) << c.what;
    EXPECT_FALSE(text.contains(c.user.toUtf8())) << c.what;
    // Takes what follows the first opening tag, up to the next '<'. Base64 has no '<', so the cut
    // is exact: "<password>QUJD</password>" gives "QUJD".
    const QString stored =
      QString::fromUtf8(text).section(QStringLiteral("<password>"), 1).section('<', 0, 0);
    QByteArray plain;
    // Decrypt reports a key that does not fit through its return value, so false is the expected
    // result here.
    EXPECT_FALSE(GetCVyCryptLib()->Decrypt(QByteArray::fromBase64(stored.toLatin1()),
                                           scope.resources->GetProxyCredentialKey().toQString().toUtf8(),
                                           plain))
      << c.what << ": the shipped key must not open it";

    // The new manager gets no key from the test. It has to find the one stored beside the settings
    // file.
    CVyNetworkAccessManagerImpl reader;
    reader.loadSettings();
    EXPECT_EQ(reader.proxy().user(), c.user) << c.what;
    EXPECT_EQ(reader.proxy().password(), c.password) << c.what;
  }
  const QString key =
    QFileInfo(manager.getConfigFilename()).absolutePath() + QStringLiteral("/ProxyServerConfig.key");
  ASSERT_TRUE(QFileInfo::exists(key));
  // On Unix, Qt reports the rights of the current user next to those of the owner, so a file with
  // mode 0600 also shows ReadUser and WriteUser. Those two are masked out; any group, other or
  // execute bit still fails the comparison.
  EXPECT_EQ(QFile(key).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Files written before: under the shipped key (UTF-8 or one-byte text) and in the legacy form.
TEST_F(ProfileNetworkTest, CredentialsOfEarlierFilesReadInTheirEncoding)
{
  // The same resource string the manager is given in this fixture, as UTF-8 bytes.
  const QByteArray shipped = scope.resources->GetProxyCredentialKey().toQString().toUtf8();
  QByteArray utf8, latin1, legacy;
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("j\xC3\xBCrgen", shipped, utf8));
  // A lone E4 is not valid UTF-8, as it would open a three-byte sequence. The reader has to take
  // it as one-byte text, where it is U+00E4.
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("\xE4", shipped, latin1));
  ASSERT_TRUE(CVyNetworkAccessManagerImpl::encrypt("K\xF6ln", legacy));
  const struct
  {
    const char* what;
    QByteArray stored;
    QString expected;
  } cases[] = {
    {"shipped key, UTF-8", utf8.toBase64(), QStringLiteral("j\u00FCrgen")},
    {"shipped key, one byte", latin1.toBase64(), QStringLiteral("\u00E4")},
    {"legacy form", legacy.toBase64(), QStringLiteral("K\u00F6ln")},
  };
  for (const auto& c : cases) {
    // Written afresh for each case, since loading writes the file back, and with the switch at 0
    // it does so without credentials.
    QFile file(manager.getConfigFilename());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<proxy_config>\n  <useSystemProxy>false</useSystemProxy>\n  <type>3</type>\n"
               "  <host>h</host>\n  <port>8</port>\n  <user>u</user>\n  <password>" +
               c.stored + "</password>\n</proxy_config>\n");
    // Flushes the text to disk before the reader opens the same path.
    file.close();
    CVyNetworkAccessManagerImpl reader;
    reader.loadSettings();
    EXPECT_EQ(reader.proxy().password(), c.expected) << c.what;
  }
}

TEST_F(ProfileNetworkTest, TheUrlLogRunsAtDebugModeTwoThousandFortyEightOnly)
{
  LoopbackHttpServer server;
  server.route("/a?key=1", HttpResponse{});
  QTemporaryDir folder;
  FolderSession session(folder.path());
  // The session is a local object and only its address is installed, so it has to be taken out
  // again before the test ends.
  vySetSession(&session);
  auto host = OdRxObjectImpl<noru::test::services::HostServices>::createObject();
  hub.hostServices = host.get();

  // 2049 is 2048 + 1 and has the 2048 bit set as well. A bit test would log it too, whereas a
  // comparison for equality leaves it out.
  for (int mode : {0, 2049, 2048}) {
    host->setDEBUGMODE(mode);
    CVyNetworkAccessManager::AccessData data;
    data.request = QNetworkRequest(server.url(QStringLiteral("/a?key=1")));
    // The reply is complete when get() or post() returns, so no event loop has to run before the
    // log is read.
    data.bSynchronous = true;
    manager.get(data)->deleteLater();
    data.body = "x";
    manager.post(data)->deleteLater();
  }
  // Both pointers are cleared before the ASSERT below, which may leave the test early while
  // session and host go out of scope.
  vySetSession(nullptr);
  hub.hostServices = nullptr;

  QFile log(folder.filePath(QStringLiteral("net_access.txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // Three modes with one GET and one POST each make six requests. Only the two at 2048 leave a
  // line.
  EXPECT_EQ(text.count('\n'), 2) << text.constData();
  // The query part of the address stays out of the log.
  EXPECT_FALSE(text.contains("key=1"));
}

TEST_F(ProfileNetworkTest, TheProxyDialogAppliesWhatWasAcceptedAndNothingElse)
{
  manager.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("old.example"), 1080), true);
  // Kept as bytes, so that a cancelled dialog can be shown to leave the whole file as it was, not
  // just the host.
  const QByteArray before = config();

  // Answers are queued before the dialog is asked for. A result of 0 plays the cancel and makes
  // showDialog return -5002; the 1 further down plays the acceptance and gives 5100.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 0);
  EXPECT_EQ(manager.showDialog(), -5002);
  EXPECT_EQ(config(), before);
  EXPECT_EQ(manager.proxy().hostName(), QStringLiteral("old.example"));

  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 1,
                                 QVariantMap{{"host", "new.example"}, {"port", 8080}, {"user", "u"},
                                             {"password", "p"}, {"type", 3}});
  EXPECT_EQ(manager.showDialog(), 5100);
  // The dialog counts types in its own way: its 3 becomes HttpCachingProxy, which is 4 in Qt's
  // enum, while a 3 in the settings file means HttpProxy.
  EXPECT_EQ(manager.proxy().type(), QNetworkProxy::HttpCachingProxy);
  EXPECT_EQ(manager.proxy().hostName(), QStringLiteral("new.example"));
  EXPECT_EQ(manager.proxy().port(), 8080);
  EXPECT_TRUE(config().contains("<host>new.example</host>"));
}
} // namespace
