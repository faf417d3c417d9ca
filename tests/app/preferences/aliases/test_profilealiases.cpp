// The profile's own aliases: empty until the manager makes the profile current, read from the
// profile's alias folder then, and resolved through the kernel's profile interface.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cvyprofilemanagerimpl.h"
#include "cvytestutils.h"
#include "preferences/cvyprofileimpl.h"

namespace
{
void writeAliases(const QString& path, const QByteArray& records)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aliases>\n" + records + "</aliases>\n");
}
} // namespace

TEST(ProfileAliases, LoadedWhenTheProfileBecomesCurrent)
{
  CVyTestUtils::SetATFMPWorker(true); // no copies beside the files
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  writeAliases(folder.filePath(QStringLiteral("alias.xml")), "<record alias=\"L\" command=\"LINE\"/>\n");

  CVyProfileImpl profile(CVyString(), false);
  profile.GetSystemFilesImpl()->SetAliasPath(CVyString(folder.path()));
  CVyProfile* kernel = &profile;
  EXPECT_EQ(kernel->ResolveAlias(CVyString(L"l")), CVyString(L"l"));

  CVyProfileManagerImpl manager;
  manager.ProfileSetCurrent(&profile);
  EXPECT_EQ(kernel->ResolveAlias(CVyString(L" l ")), CVyString(L"LINE"));

  // A changed file counts from the next time the profile becomes current.
  writeAliases(folder.filePath(QStringLiteral("alias.xml")), "<record alias=\"L\" command=\"PLINE\"/>\n");
  EXPECT_EQ(kernel->ResolveAlias(CVyString(L"L")), CVyString(L"LINE"));
  manager.ProfileSetCurrent(nullptr);
  manager.ProfileSetCurrent(&profile);
  EXPECT_EQ(kernel->ResolveAlias(CVyString(L"L")), CVyString(L"PLINE"));
  manager.ProfileSetCurrent(nullptr);
  CVyTestUtils::SetATFMPWorker(false);
}
