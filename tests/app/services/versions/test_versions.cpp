/*
 * Checks the version numbers the program reports and the extension it picks for an open filter.
 * Build numbers are split out of a text, either the built-in one or one passed in, while the
 * version of the installed default files is read from an XML file beside the program folder. The
 * program folder, the resources file and the resources object are shared by the whole process, so
 * tests that replace them put them back or clear them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvysettingsxmlreader.h"
#include "cvysystemservicesversions.h"
#include "cvyutils.h"
#include "paths.h"
#include "support/files.h"

using noru::test::writeFile;

namespace
{
// Points the program folder somewhere for one test.
class ProgramFolder
{
public:
  // The old folder is read in the initializer list, before the body replaces it. The destructor
  // then restores it even when an ASSERT leaves the test early.
  explicit ProgramFolder(const QString& folder) : m_saved(CVyUtils::applicationDirPath())
  {
    CVyUtils::setApplicationDirPath(folder);
  }
  ~ProgramFolder() { CVyUtils::setApplicationDirPath(m_saved); }

private:
  QString m_saved;
  // The program reads its installed settings files with the settings store's reader.
  CVySettingsXmlReaderScope m_reader{&CVySettingsImpl::ReadXmlFile};
};
} // namespace

TEST(Versions, TheBuildIs21_2_1_3523)
{
  // The text carries the full year, 2021, while the number taken from the same build is 21.
  EXPECT_EQ(CVySystemServicesVersions::GetBuildVersion(), CVyString(L"2021.2.1.3523 (rHEAD)"));
  int major = -1;
  int minor = -1;
  int patch = -1;
  int build = -1;
  EXPECT_TRUE(CVySystemServicesVersions::GetVersionImpl(&major, &minor, &patch, &build));
  EXPECT_EQ(major, 21);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(patch, 1);
  EXPECT_EQ(build, 3523);
  EXPECT_EQ(CVySystemServicesVersions::GetVersionImpl(), CVyString(L"21.2.1.3523"));
}

TEST(Versions, NumbersComeFromTheBuildText)
{
  // A year loses its century, so 2022 gives 22, while 21 stays 21. Leading zeros vanish, so 0009
  // gives 9, and text after the blank is ignored. Anything but exactly four parts gives zeros
  // throughout: 1.2.3 does not become 1.2.3.0.
  const struct
  {
    const wchar_t* buildText;
    int numbers[4];
    const wchar_t* text;
  } cases[] = {
    {L"2022.1.0.100 (rRelease)", {22, 1, 0, 100}, L"22.1.0.100"},
    {L"21.3.0.7 (rHEAD)", {21, 3, 0, 7}, L"21.3.0.7"},
    {L"2021.2.1.3523", {21, 2, 1, 3523}, L"21.2.1.3523"},
    {L"2021.02.01.0009 (r)", {21, 2, 1, 9}, L"21.2.1.9"},
    {L"1.2.3 (rHEAD)", {0, 0, 0, 0}, L"0.0.0.0"},
    {L"1.2.3.4.5", {0, 0, 0, 0}, L"0.0.0.0"},
    {L"", {0, 0, 0, 0}, L"0.0.0.0"},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that an expected 0 proves the value was written.
    int n[4] = {-1, -1, -1, -1};
    // The result is true for unusable texts too; the four zeros are the only sign that nothing
    // could be read.
    EXPECT_TRUE(CVySystemServicesVersions::GetVersionImpl(&n[0], &n[1], &n[2], &n[3], c.buildText));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(n[i], c.numbers[i]) << CVyString(c.buildText).ansi_str() << " part " << i;
    EXPECT_EQ(CVySystemServicesVersions::GetVersionImpl(c.buildText), CVyString(c.text));
  }
}

TEST(Versions, NullPointersAreSkipped)
{
  int major = 0;
  int minor = 77;
  int build = 0;
  EXPECT_TRUE(CVySystemServicesVersions::GetVersionImpl(&major, nullptr, nullptr, &build));
  EXPECT_EQ(major, 21);
  // Nothing was passed for the minor number, so 77 must survive, while the numbers on both sides
  // of the skipped ones are still filled in.
  EXPECT_EQ(minor, 77);
  EXPECT_EQ(build, 3523);
  EXPECT_TRUE(CVySystemServicesVersions::GetVersionImpl(nullptr, nullptr, nullptr, nullptr, L"bad"));
}

TEST(Versions, InstalledDefaultFilesCarryTheirVersion)
{
  // The repository's own "Default Files" folder, as installed beside bin/.
  ProgramFolder program(noru::test::sourceDir() + QStringLiteral("/bin"));
  // This is the same number as the build's own, so the installed version file and the build text
  // have to be changed together.
  EXPECT_EQ(CVySystemServicesVersions::GetAppDataVersion(), CVyString(L"21.2.1.3523"));
}

TEST(Versions, AMissingOrUselessVersionFileGivesNoVersion)
{
  QTemporaryDir dir;
  // Only the parent of this path matters, because Default Files is looked for beside bin and not
  // inside it.
  ProgramFolder program(dir.filePath(QStringLiteral("bin")));
  const QString versionFile = dir.filePath(QStringLiteral("Default Files/version.xml"));
  // At this point the version file has not been written yet.
  EXPECT_TRUE(CVySystemServicesVersions::GetAppDataVersion().isEmpty());

  // In order: a complete file without a version setting, a file cut off inside the version value,
  // and an empty file. The cut-off one must not yield the partial text 2.
  const QByteArray contents[] = {
    "<settings><group name=\"Product\"><setting name=\"name\" type=\"QString\" "
    "value=\"x\"/></group></settings>",
    "<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" value=\"2",
    "",
  };
  for (const QByteArray& content : contents) {
    writeFile(versionFile, content);
    EXPECT_TRUE(CVySystemServicesVersions::GetAppDataVersion().isEmpty()) << content.constData();
  }
  writeFile(
    versionFile,
    "<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" value=\"22.0.0.1\"/>"
    "</group></settings>");
  // A good file is read after the bad ones, which shows that an earlier failure is not remembered.
  EXPECT_EQ(CVySystemServicesVersions::GetAppDataVersion(), CVyString(L"22.0.0.1"));
}

TEST(Versions, OpenFilterIndexChoosesTheExtension)
{
  // With resources installed, index 5 could stand for the program's own format, so the table below
  // holds only without them.
  ASSERT_EQ(GetVyResources(), nullptr);
  // Indexes 0 to 4 each have a fixed extension; anything else, negative or far too large, falls
  // back to .dwg.
  const struct
  {
    int index;
    const wchar_t* extension;
  } cases[] = {{0, L".dwg"}, {1, L".dxf"}, {2, L".dwf"},  {3, L".dws"},   {4, L".dwt"},
               {5, L".dwg"}, {6, L".dwg"}, {-1, L".dwg"}, {1000, L".dwg"}};
  for (const auto& c : cases)
    EXPECT_EQ(CVySystemServicesVersions::GetOpenDefaultExtension(c.index), CVyString(c.extension)) << c.index;
}

TEST(Versions, TheOwnFormatIsOfferedWhenTheResourcesDeclareIt)
{
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("resources.json"));
  const QString savedOverride = CVyResourcesImpl::resourcesFileOverride();
  CVyResourcesImpl::setResourcesFileOverride(json);

  // The file is written before the resources object is made, and the second text below gets a new
  // object of its own.
  writeFile(json, "{\"ownFormat\": true, \"ownFormatExtension\": \".zaz\"}");
  {
    CVyResourcesImpl resources(dir.path());
    SetVyResources(&resources);
    EXPECT_EQ(CVySystemServicesVersions::GetOpenDefaultExtension(5), CVyString(L".zaz"));
    // Declaring the own format changes index 5 only; the fixed entries keep their extensions.
    EXPECT_EQ(CVySystemServicesVersions::GetOpenDefaultExtension(2), CVyString(L".dwf"));
    // Detached before the block ends, since the object is destroyed there.
    SetVyResources(nullptr);
  }
  // The extension alone is not enough: with ownFormat false, index 5 falls back to .dwg although
  // .zaz is still given.
  writeFile(json, "{\"ownFormat\": false, \"ownFormatExtension\": \".zaz\"}");
  {
    CVyResourcesImpl resources(dir.path());
    SetVyResources(&resources);
    EXPECT_EQ(CVySystemServicesVersions::GetOpenDefaultExtension(5), CVyString(L".dwg"));
    SetVyResources(nullptr);
  }
  CVyResourcesImpl::setResourcesFileOverride(savedOverride);
}

TEST(Versions, ModuleVersionTextsStartEmpty)
{
  CVySystemServicesVersions versions;
  EXPECT_TRUE(versions.GetOEMVersion().isEmpty());
  EXPECT_TRUE(versions.GetFrxVersion().isEmpty());
  // Both texts are plain storage on the object, so they come back exactly as set.
  versions.SetOEMVersion(L"OEM 1");
  versions.SetFrxVersion(L"FRX 2");
  EXPECT_EQ(versions.GetOEMVersion(), CVyString(L"OEM 1"));
  EXPECT_EQ(versions.GetFrxVersion(), CVyString(L"FRX 2"));
}

TEST(Versions, WithoutAModellerTheKindIsZero)
{
  EXPECT_EQ(CVySystemServicesVersions::GetModelerManufacture(), 0);
}
