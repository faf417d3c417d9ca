/*
 * Checks a settings loader that fills its getters from a JSON file, and two helpers that tidy
 * names and web addresses. A test first chooses the file, through a static override, an
 * environment variable or the program folder, then constructs the loader and compares its getters
 * and problem list with expected values. The override, the environment variable and the registered
 * loader pointer are shared by the whole process, so each test that sets one has to undo it before
 * the next one runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "paths.h"
#include "printers.h"

namespace
{
// Points the loader at one file for the life of the object.
class ResourcesFile
{
public:
  // The override has to be in place before the CVyResourcesImpl is constructed, so the tests
  // declare this object first; being declared first, it is also destroyed last.
  explicit ResourcesFile(const QString& path) { CVyResourcesImpl::setResourcesFileOverride(path); }
  // Without this reset, the block below that expects the lookup through the program folder would
  // still get the file of an earlier block.
  ~ResourcesFile() { CVyResourcesImpl::setResourcesFileOverride(QString()); }
};

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content)
{
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  // The destructor of f flushes and closes the file as the function returns, so the loader opens
  // complete content.
  return path;
}
} // namespace

TEST(Resources, FixtureOverridesSomeKeysAndKeepsTheRest)
{
  ResourcesFile file(noru::test::dataDir() + QStringLiteral("/corekernel/resources.json"));
  // The program folder plays no part while an override is set, so a path that leads nowhere will
  // do.
  CVyResourcesImpl res(QStringLiteral("/unused"));
  EXPECT_TRUE(res.isLoaded());
  EXPECT_TRUE(res.problems().isEmpty()) << res.problems().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(res.GetApplicationName(), CVyString(L"noru test"));
  EXPECT_EQ(res.GetCompanyName(), CVyString(L"Test Maker"));
  EXPECT_EQ(res.GetOwnFormatExtension(), CVyString(L".tst"));
  EXPECT_EQ(res.GetReleaseLabels(), CVyString(L"Beta;0.9.1"));
  EXPECT_FALSE(res.IsThemed());
  EXPECT_TRUE(res.IsCloudEnabled());
  EXPECT_TRUE(res.IsMechanical());
  EXPECT_EQ(res.GetRecentFileLimit(), 20);
  // Not in the fixture: the defaults.
  EXPECT_EQ(res.GetProductName(), CVyString(L"noru"));
  EXPECT_FALSE(res.MayGoOnline());
  EXPECT_TRUE(res.OffersMigration());
}

TEST(Resources, UnknownKeysAndWrongKindsAreReported)
{
  QTemporaryDir dir;
  ResourcesFile file(writeFile(
    dir, "resources.json",
    R"({"applicationName": "x", "applicatonName": "typo", "themed": "yes", "recentFileLimit": 2.5})"));
  CVyResourcesImpl res(QStringLiteral("/unused"));
  EXPECT_EQ(res.unknownKeys(), QStringList{QStringLiteral("applicatonName")});
  // One problem each for the misspelt key, the text given to a switch and the fraction given to a
  // whole number. unknownKeys() lists the first alone.
  ASSERT_EQ(res.problems().size(), 3);
  EXPECT_TRUE(
    res.problems().join(QLatin1Char('\n')).contains(QStringLiteral("unknown key \"applicatonName\"")));
  // Good keys still apply; bad values keep the defaults.
  EXPECT_EQ(res.GetApplicationName(), CVyString(L"x"));
  EXPECT_TRUE(res.IsThemed());
  EXPECT_EQ(res.GetRecentFileLimit(), 9);
}

TEST(Resources, BrokenOrMissingFilesGiveTheDefaults)
{
  QTemporaryDir dir;
  {
    ResourcesFile file(writeFile(dir, "broken.json", "{ \"applicationName\": "));
    CVyResourcesImpl res(QStringLiteral("/unused"));
    EXPECT_FALSE(res.isLoaded());
    EXPECT_EQ(res.problems().size(), 1);
    EXPECT_EQ(res.GetApplicationName(), CVyString(L"noru"));
  }
  {
    // Well-formed JSON is not enough: the top level must be an object, so an array is refused like
    // broken text.
    ResourcesFile file(writeFile(dir, "array.json", "[1, 2]"));
    CVyResourcesImpl res(QStringLiteral("/unused"));
    EXPECT_FALSE(res.isLoaded());
    EXPECT_EQ(res.problems().size(), 1);
  }
  {
    // No override: the program folder's ../Default Files/resources.json, absent here.
    CVyResourcesImpl res(dir.filePath(QStringLiteral("bin")));
    EXPECT_EQ(res.resourcesFile(),
              QDir::cleanPath(dir.filePath(QStringLiteral("Default Files/resources.json"))));
    EXPECT_FALSE(res.isLoaded());
    // An absent file counts as normal and reports nothing, whereas an unreadable one above reports
    // one problem.
    EXPECT_TRUE(res.problems().isEmpty());
    EXPECT_EQ(res.GetApplicationName(), CVyString(L"noru"));
  }
}

TEST(Resources, ShippedFileHoldsEveryKeyWithTheBuiltInValues)
{
  const QString shipped = noru::test::sourceDir() + QStringLiteral("/Default Files/resources.json");
  // With no file to load, this object holds the built-in values and serves as the reference for
  // the comparisons below.
  CVyResourcesImpl defaults(QStringLiteral("/nonexistent/bin"));
  ASSERT_FALSE(defaults.isLoaded());

  // Found through the program folder, as the program finds it.
  CVyResourcesImpl res(noru::test::sourceDir() + QStringLiteral("/bin"));
  ASSERT_EQ(res.resourcesFile(), shipped);
  ASSERT_TRUE(res.isLoaded());
  EXPECT_TRUE(res.problems().isEmpty()) << res.problems().join(QLatin1Char('\n')).toStdString();

  QFile f(shipped);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray content = f.readAll();
  // The search is for the quoted key directly followed by a colon, so a space before the colon in
  // the shipped file would fail here.
  for (const QString& key : CVyResourcesImpl::knownKeys())
    EXPECT_TRUE(content.contains(("\"" + key + "\":").toUtf8())) << key.toStdString();

// Every entry of the .def becomes one comparison of the shipped value with the built-in one. The
// def argument goes unused because the defaults object already supplies it.
#define CVY_RESOURCE_TEXT(getter, key, def) EXPECT_EQ(res.getter(), defaults.getter()) << key;
#define CVY_RESOURCE_SWITCH(getter, key, def) EXPECT_EQ(res.getter(), defaults.getter()) << key;
#define CVY_RESOURCE_NUMBER(getter, key, def) EXPECT_EQ(res.getter(), defaults.getter()) << key;
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER
}

TEST(Resources, EnvironmentOverrideAndRegistration)
{
  qputenv("NORU_RESOURCES_FILE",
          (noru::test::dataDir() + QStringLiteral("/corekernel/resources.json")).toUtf8());
  CVyResourcesImpl res(QStringLiteral("/unused"));
  // The variable matters during construction alone; the values read from its file stay after it is
  // removed.
  qunsetenv("NORU_RESOURCES_FILE");
  EXPECT_EQ(res.GetApplicationName(), CVyString(L"noru test"));

  EXPECT_EQ(GetVyResources(), nullptr);
  SetVyResources(&res);
  EXPECT_EQ(GetVyResources(), &res);
  GetVyResources()->SetActiveX(true);
  EXPECT_TRUE(res.IsActiveX());
  GetVyResources()->OnModulesLoaded();
  EXPECT_TRUE(res.AreModulesLoaded());
  // The registry holds a bare pointer to a local object, so it must be cleared before res goes out
  // of scope.
  SetVyResources(nullptr);
  EXPECT_EQ(GetVyResources(), nullptr);
}

TEST(Resources, NamesForQt)
{
  struct Row
  {
    const char* in;
    const char* simplified;
    const char* host;
  } rows[] = {
    {"Velkrane", "Velkrane", "velkrane"},
    {"  Test   Maker / Inc.\t", "Test Maker Inc.", ""},
    {"https://www.velkrane.example/", "httpswww.velkrane.example", "velkrane.example"},
    {"velkrane.example", "velkrane.example", "velkrane.example"},
    {"http://WWW.Test-Maker.example/path?x=1", "httpWWW.Test-Maker.examplepathx1", "test-maker.example"},
  };
  for (const Row& row : rows) {
    const QString in = QString::fromUtf8(row.in);
    EXPECT_EQ(CVyUtilsResources::resourceStringSimplified(in), QString::fromUtf8(row.simplified)) << row.in;
    // An empty host column means the host is not checked for this row, not that an empty result is
    // expected.
    if (*row.host) {
      EXPECT_EQ(CVyUtilsResources::resourceStringUrl4PList(in), QString::fromUtf8(row.host)) << row.in;
    }
  }
}
