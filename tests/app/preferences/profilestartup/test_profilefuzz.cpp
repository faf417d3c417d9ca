// Seeded mutations of a named and of the fixed profile's file through a whole start and shut-down:
// nothing crashes, a file the reader refuses is left exactly as it was, and a profile is current
// after every start.
#include <gtest/gtest.h>

#include <QBuffer>

#include <random>

#include "preferences/cvyprofilemanagerimpl.h"

#include "profilestartuptest.h"

using namespace noru::test::preferences;

namespace
{
QByteArray mutate(QByteArray bytes, std::mt19937& random)
{
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
    const int at = static_cast<int>(random() % static_cast<unsigned>(bytes.size()));
    switch (random() % 5) {
    case 0:
      bytes[at] = static_cast<char>(random() % 256);
      break;
    case 1:
      bytes.remove(at, 1 + static_cast<int>(random() % 16));
      break;
    case 2:
      bytes.insert(at, "<>\"/&'\0"[random() % 7]);
      break;
    case 3:
      bytes.insert(at, bytes.mid(static_cast<int>(random() % static_cast<unsigned>(bytes.size())), 24));
      break;
    default:
      bytes.truncate(at);
      break;
    }
  }
  return bytes;
}

bool readable(QByteArray bytes)
{
  if (bytes.trimmed().isEmpty())
    return true;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QSettings::SettingsMap map;
  return CVySettingsImpl::ReadXmlFile(buffer, map);
}
} // namespace

TEST_F(ProfileStartupTest, MutatedProfileFilesNeitherCrashNorGetOverwritten)
{
  const QByteArray named = settingsFile({{"profile/name", "Default"},
                                         {"profile/description", "As installed"},
                                         {"Current Workspace/Workspace Name", "Drafting"},
                                         {"preferences_drafting/ModelAnnoautoscaleValue", 3},
                                         {"cip/CIPCONTROL", 1}});
  const QByteArray fixed = settingsFile({{"profile/name", "fixed"},
                                         {"variables/CPROFILE", "Default"},
                                         {"profile_names/default", "Default"},
                                         {"prev_user_version/version", "20.0"},
                                         {"mac_ui/top_mode_next", 1}});
  std::mt19937 random(20261219u);
  // The load and save of the profiles themselves, a few thousand times.
  const QString loose = root + "/loose/profile.xml";
  for (int round = 0; round < 2000; ++round) {
    const bool fixedFile = round % 2 == 1;
    const QByteArray bytes = mutate(fixedFile ? fixed : named, random);
    noru::test::writeFile(loose, bytes);
    {
      CVyProfileImpl profile(CVyString(loose), fixedFile);
      profile.BeginLoad(0);
      profile.EndLoad();
      profile.BeginSave();
      profile.EndSave();
      EXPECT_TRUE(fixedFile || CVyProfileManagerImpl::IsValidProfileName(profile.GetName()) ||
                  profile.GetName().isEmpty());
    }
    if (!readable(bytes)) {
      ASSERT_EQ(noru::test::readFile(loose), bytes) << "round " << round;
    }
  }
  // Whole start-ups and shut-downs, fewer: each also builds the support paths.
  for (int round = 0; round < 100; ++round) {
    const bool fixedFile = round % 2 == 1;
    const QString path =
      fixedFile ? profilesFolder() + "/profile_fixed.xml" : profilesFolder() + "/Default/profile.xml";
    const QByteArray bytes = mutate(fixedFile ? fixed : named, random);
    noru::test::writeFile(path, bytes);
    {
      CVyProfileManagerImpl manager;
      manager.OnDWGDirectInitialized();
      ASSERT_NE(manager.ProfileGetCurrent(), nullptr) << "round " << round;
      manager.OnDWGDirectUninitialized();
    }
    if (!readable(bytes)) {
      ASSERT_EQ(noru::test::readFile(path), bytes) << "round " << round;
    }
    // The next round starts from sound files again.
    noru::test::writeFile(profilesFolder() + "/profile_fixed.xml", fixed);
    noru::test::writeFile(profilesFolder() + "/Default/profile.xml", named);
  }
}
