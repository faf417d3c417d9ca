// The cookie jar's file: persistent cookies survive a save and load, session cookies and the web
// service's session id do not, the file is the owner's alone and no copy lands in the shared
// settings; the list stream refuses other versions and survives mangled input.
#include <gtest/gtest.h>

#include <random>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <QNetworkAccessManager>

#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvyuserdatafolder.h"
#include "startup/cvycookiejar.h"
#include "support/network/loopbackhttpserver.h"

using namespace noru::test::network;

namespace
{
// Without an expiration date Qt treats a cookie as a session cookie; the 30 days make it
// persistent and keep it from expiring during the test.
QNetworkCookie cookie(const QByteArray& name, const QString& domain, const QString& path, bool persistent)
{
  QNetworkCookie c(name, "v-" + name);
  c.setDomain(domain);
  c.setPath(path);
  if (persistent)
    c.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
  return c;
}

// Gives each cookie as name@domain and path, such as "token@.a.example/", sorted so that
// comparisons do not depend on the order inside the jar.
QStringList namesOf(const QList<QNetworkCookie>& cookies)
{
  QStringList names;
  for (const QNetworkCookie& c : cookies)
    names << QString::fromLatin1(c.name()) + QLatin1Char('@') + c.domain() + c.path();
  names.sort();
  return names;
}

// Lets the tests put cookies in directly, without the domain check that setCookiesFromUrl makes.
struct OpenJar : CVyCookieJar
{
  using CVyCookieJar::insertCookie;
  using CVyCookieJar::setAllCookies;
};

class CookieJarTest : public ::testing::Test
{
protected:
  // Every test starts without a cookie file and with empty shared settings, since the jar reads
  // its policies from the latter. The service address decides which domain's session id is
  // dropped.
  void SetUp() override
  {
    UserAppDataOverride::Refresh();
    scope.resources->webServiceUrl = CVyString(L"https://api.cloud.velkrane.com/api/v1");
    QFile::remove(CVyCookieJar::writeFileName());
    QSettings().clear();
  }
  NetworkTestScope scope;
};

TEST_F(CookieJarTest, PersistentCookiesSurviveSessionOnesAndTheSessionIdDoNot)
{
  {
    OpenJar jar;
    // A jar that has not been loaded must not write: its empty list would replace the cookies of
    // an existing file.
    jar.save(); // before load: nothing
    EXPECT_FALSE(QFile::exists(CVyCookieJar::readFileName()));
    jar.load();
    jar.insertCookie(cookie("token", QStringLiteral(".a.example"), QStringLiteral("/"), true));
    jar.insertCookie(cookie("visit", QStringLiteral(".a.example"), QStringLiteral("/"), false));
    // Of the three session ids only this one is dropped, as it has both the web service's domain
    // and the path "/". The next has another path and the third another domain, so both survive;
    // with "visit" lost as a session cookie, three of the five come back.
    jar.insertCookie(cookie("sessionId", QStringLiteral(".velkrane.com"), QStringLiteral("/"), true));
    jar.insertCookie(cookie("sessionId", QStringLiteral(".velkrane.com"), QStringLiteral("/x"), true));
    jar.insertCookie(cookie("sessionId", QStringLiteral(".other.example"), QStringLiteral("/"), true));
    jar.save();
  }
  const QString path = CVyCookieJar::readFileName();
  ASSERT_TRUE(QFile::exists(path));
  // Qt reports the current user's rights as User flags besides the Owner ones, so these are masked
  // out. What is left must be exactly the owner's read and write, with nothing for the group or
  // others.
  EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_FALSE(QSettings().contains(QStringLiteral("cookies"))) << "no copy in the shared settings";
  EXPECT_EQ(QSettings().value(QStringLiteral("cookies/acceptCookies")).toString(),
            QStringLiteral("AcceptOnlyFromSitesNavigatedTo"));

  CVyCookieJar again;
  again.load();
  EXPECT_EQ(namesOf(again.Cookies()),
            (QStringList{"sessionId@.other.example/", "sessionId@.velkrane.com/x", "token@.a.example/"}));
}

TEST_F(CookieJarTest, ListsComeBackSortedAndTheKeepPolicyCanEmptyTheJar)
{
  {
    OpenJar jar;
    jar.load();
    jar.insertCookie(cookie("token", QStringLiteral(".a.example"), QStringLiteral("/"), true));
    jar.save();
  }
  {
    // Writes the list into the jar's file unsorted; the end of the block destroys the QSettings
    // object, which puts the change on disk before the next jar loads.
    QSettings file(CVyCookieJar::writeFileName(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Exceptions/block"), QStringList{"z.example", "B.example", "a.example"});
  }
  CVyCookieJar sorted;
  sorted.load();
  // The sort is case-sensitive: "B.example" comes before "a.example" because capitals have lower
  // character codes.
  EXPECT_EQ(sorted.blockList(), (QStringList{"B.example", "a.example", "z.example"}));
  EXPECT_EQ(sorted.Cookies().size(), 1);

  // This policy empties the jar in memory during load, but the file keeps its cookie: the jar
  // loaded last finds one again.
  QSettings().setValue(QStringLiteral("cookies/keepCookiesUntil"), QStringLiteral("KeepUntilExit"));
  CVyCookieJar emptied;
  emptied.load();
  EXPECT_TRUE(emptied.Cookies().isEmpty());

  // Neither word is a known policy, so load falls back to the defaults instead of failing, and the
  // stored cookie is kept.
  QSettings().setValue(QStringLiteral("cookies/keepCookiesUntil"), QStringLiteral("Forever"));
  QSettings().setValue(QStringLiteral("cookies/acceptCookies"), QStringLiteral("Sometimes"));
  CVyCookieJar unknown;
  unknown.load();
  EXPECT_EQ(unknown.keepPolicy(), CVyCookieJar::KeepUntilExpire);
  EXPECT_EQ(unknown.acceptPolicy(), CVyCookieJar::AcceptOnlyFromSitesNavigatedTo);
  EXPECT_EQ(unknown.Cookies().size(), 1);
}

// A host without a dot gives no domain to derive, so the built-in one is used: its session id goes
// and the one for ".intranet" stays. No load is needed, as the deletion works on the list in
// memory.
TEST_F(CookieJarTest, ABareHostRemovesTheSessionIdOfTheBuiltInDomain)
{
  scope.resources->webServiceUrl = CVyString(L"http://intranet/api/v1");
  OpenJar jar;
  jar.insertCookie(cookie("sessionId", QStringLiteral(".velkrane.example"), QStringLiteral("/"), true));
  jar.insertCookie(cookie("sessionId", QStringLiteral(".intranet"), QStringLiteral("/"), true));
  jar.DeleteSessionIdCookies();
  EXPECT_EQ(namesOf(jar.Cookies()), QStringList{"sessionId@.intranet/"});
}

TEST_F(CookieJarTest, TheAccessManagerLoadsAndSavesTheInstalledJar)
{
  {
    OpenJar jar;
    jar.load();
    jar.insertCookie(cookie("token", QStringLiteral(".a.example"), QStringLiteral("/"), true));
    jar.save();
  }
  // Must be in place before the manager loads its settings, since it supplies the function that
  // creates the jar.
  CVyNetworkCookieStoreScope installed(&CVyCookieJar::Create);
  CVyNetworkAccessManagerImpl manager;
  manager.loadSettings();
  ASSERT_EQ(manager.GetCookies().size(), 1);
  QNetworkCookieJar* jar = manager.GetNetworkAccessManager()->cookieJar();
  ASSERT_TRUE(dynamic_cast<CVyCookieJar*>(jar));
  ASSERT_TRUE(jar->setCookiesFromUrl({cookie("later", QStringLiteral(".b.example"), QStringLiteral("/"), true)},
                                     QUrl(QStringLiteral("http://www.b.example/"))));
  manager.saveSettings();

  // A separate jar reads the file again, so the result shows what was saved and not what the
  // manager still held in memory.
  CVyCookieJar reread;
  reread.load();
  EXPECT_EQ(namesOf(reread.Cookies()), (QStringList{"later@.b.example/", "token@.a.example/"}));
}

TEST(CookieStream, OtherVersionsAndMangledStreamsGiveWhatParses)
{
  QList<QNetworkCookie> cookies{cookie("a", QStringLiteral(".x.example"), QStringLiteral("/"), true),
                                cookie("b", QStringLiteral(".y.example"), QStringLiteral("/p"), true)};
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << cookies;
  }
  {
    QList<QNetworkCookie> back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(namesOf(back), namesOf(cookies));
  }
  {
    QByteArray other = bytes;
    // QDataStream writes big-endian by default, so this changes the lowest byte of the first 32
    // bits, where the stream's version is checked.
    other[3] = 12;
    // Filled beforehand, so the empty result shows that a refused stream also clears what the list
    // held.
    QList<QNetworkCookie> back{cookies.first()};
    QDataStream in(other);
    in >> back;
    EXPECT_TRUE(back.isEmpty());
  }

  // A fixed seed gives the same 4000 streams on each run, so the round number in a failure message
  // is enough to repeat it.
  std::mt19937 random(1145);
  for (int round = 0; round < 4000; ++round) {
    QByteArray mangled = bytes;
    // One to five edits per round: a byte overwritten, one to six bytes cut out, or the end cut
    // off. The loop stops once nothing is left, as the remainder by a size of 0 would be
    // undefined.
    for (int e = 0, edits = 1 + int(random() % 5); e < edits && !mangled.isEmpty(); ++e) {
      const int at = int(random() % unsigned(mangled.size()));
      switch (random() % 3) {
      case 0: mangled[at] = char(random() % 256); break;
      case 1: mangled.remove(at, 1 + int(random() % 6)); break;
      default: mangled.truncate(at); break;
      }
    }
    QList<QNetworkCookie> back;
    QDataStream in(mangled);
    in >> back;
    // The original holds two cookies. The generous bound of 64 allows for odd parses but catches a
    // reader that trusts a damaged count and fills the list with entries the bytes do not contain.
    ASSERT_LE(back.size(), 64) << round;
  }
}
} // namespace
