// The system page's values that act outside its group: the cap of every open document's command
// output, and the top-level window mode kept in the fixed profile, moved there once from an older
// profile's own key.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <vector>

#include "cvyprofilemanager.h"
#include "preferences/cvypreferenceshost.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "support/fakesystemservices.h"

using noru::test::FakeSystemServices;
using noru::test::SystemServicesScope;

namespace
{
// Owns the text documents that stand for the command output of the open drawings, and counts how
// often their number is asked for.
class OutputHost : public CVyPreferencesHost
{
public:
  int GetDocumentCount() override
  {
    ++countAsked;
    return static_cast<int>(outputs.size());
  }
  QTextDocument* GetOutputContent(int index) override
  {
    // The checked access throws on an index outside the list, so a wrong index fails the test
    // instead of reading past the end.
    return outputs.at(static_cast<std::size_t>(index)).get();
  }
  std::vector<std::unique_ptr<QTextDocument>> outputs;
  int countAsked = 0;
};

// The host owns the new document and the caller gets a plain pointer. It stays valid when more are
// added, because a growing vector moves the unique_ptrs and not the documents they hold.
QTextDocument* withLines(OutputHost& host, int lines)
{
  host.outputs.push_back(std::make_unique<QTextDocument>());
  QTextDocument* text = host.outputs.back().get();
  QStringList all;
  for (int i = 1; i <= lines; ++i)
    all << QString("line %1").arg(i);
  text->setPlainText(all.join('\n'));
  return text;
}

TEST(SystemPage, TheOutputCapReachesEveryOpenDocumentAtOnce)
{
  OutputHost host;
  CVyPreferencesHostScope scope(&host);
  QTextDocument* first = withLines(host, 10);
  QTextDocument* second = withLines(host, 5);
  CVyPreferencesImpl prefs;

  prefs.System()->SetOutputMaxLineCount(3);
  EXPECT_EQ(prefs.System()->GetOutputMaxLineCount(), 3);
  for (QTextDocument* text : {first, second}) {
    EXPECT_EQ(text->blockCount(), 3);
    EXPECT_EQ(text->lastBlock().text(), text == first ? QString("line 10") : QString("line 5"));
    EXPECT_EQ(text->firstBlock().text(), text == first ? QString("line 8") : QString("line 3"));
  }
  // The count is asked again after each document.
  EXPECT_EQ(host.countAsked, 3);

  // Zero lifts the cap (the text document's rule).
  prefs.System()->SetOutputMaxLineCount(0);
  first->setPlainText("a\nb\nc\nd\ne");
  EXPECT_EQ(first->blockCount(), 5);
}

TEST(SystemPage, TheOutputCapWithoutDocumentsOnlyStores)
{
  CVyPreferencesImpl prefs;
  // With no host installed there is no output to limit, and the negative number is stored as
  // given.
  prefs.System()->SetOutputMaxLineCount(-7);
  EXPECT_EQ(prefs.System()->GetOutputMaxLineCount(), -7);
}

// A hub whose profile manager holds a fixed and a current profile on files of a private folder.
class TopModeTest : public ::testing::Test, public CVyProfileManager
{
protected:
  // Hands out the fixture itself as profile manager, so the preferences reach the two profiles
  // below through the installed services.
  class Hub : public FakeSystemServices
  {
  public:
    explicit Hub(CVyProfileManager* m) : manager(m) {}
    CVyProfileManager* GetVyProfileManager() override { return manager; }
    CVyProfileManager* manager;
  };

  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    fixed = std::make_unique<CVyProfileImpl>(CVyString(m_dir.filePath("fixed.xml")), true);
    current = std::make_unique<CVyProfileImpl>(CVyString(m_dir.filePath("profile.xml")), false);
    // The two helpers below dereference these pointers without a check, so SetUp stops here if
    // either is null.
    ASSERT_NE(fixed->GetSettingsImpl(), nullptr);
    ASSERT_NE(current->GetSettingsImpl(), nullptr);
  }

  CVyProfile* ProfileGetCurrent() override { return current.get(); }
  CVyProfile* ProfileGetFixed() override { return withoutFixed ? nullptr : fixed.get(); }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString("21.1"); }

  CVySettingsImpl& fixedSettings() { return *fixed->GetSettingsImpl(); }
  CVySettingsImpl& currentSettings() { return *current->GetSettingsImpl(); }

  // Declared ahead of the profiles, so the folder with their files is removed only after both are
  // destroyed.
  QTemporaryDir m_dir;
  std::unique_ptr<CVyProfileImpl> fixed;
  std::unique_ptr<CVyProfileImpl> current;
  Hub hub{this};
  SystemServicesScope scope{&hub};
  bool withoutFixed = false;
  // Built before SetUp creates the profiles; until then the manager returns null for both.
  CVyPreferencesImpl prefs;
  const CVyString macUi{L"mac_ui"};
  const CVyString pageGroup{L"preferences_system"};
};

TEST_F(TopModeTest, ANewModeTakesEffectOnceTheFixedProfileIsSaved)
{
  EXPECT_FALSE(prefs.System()->GetTopLevelMode());
  // The new mode waits under "top_mode_next" while the getter goes on reporting the mode in force,
  // so the setting does not switch halfway through a run.
  prefs.System()->SetTopLevelMode(true);
  EXPECT_FALSE(prefs.System()->GetTopLevelMode());
  EXPECT_EQ(fixedSettings().Read<int>(macUi, CVyString(L"top_mode_next")), 1);
  EXPECT_FALSE(fixedSettings().HasKey(macUi, CVyString(L"top_mode")));

  // Saving turns the waiting value into "top_mode" and removes the waiting key, after which the
  // getter sees it.
  fixed->Save(&fixedSettings());
  EXPECT_FALSE(fixedSettings().HasKey(macUi, CVyString(L"top_mode_next")));
  EXPECT_EQ(fixedSettings().Read<int>(macUi, CVyString(L"top_mode")), 1);
  EXPECT_TRUE(prefs.System()->GetTopLevelMode());
}

TEST_F(TopModeTest, AnOlderProfilesOwnKeyMovesIntoTheFixedProfileOnce)
{
  currentSettings().Write<int>(pageGroup, CVyString(L"TopLevelMode"), 1);
  // The read itself does the move: it finds no mode in the fixed profile, takes the 1 from the
  // current one, stores it as "top_mode" and deletes the old key.
  EXPECT_TRUE(prefs.System()->GetTopLevelMode());
  EXPECT_FALSE(currentSettings().HasKey(pageGroup, CVyString(L"TopLevelMode")));
  EXPECT_EQ(fixedSettings().Read<int>(macUi, CVyString(L"top_mode")), 1);

  // From now on the fixed profile wins over any profile's key.
  currentSettings().Write<int>(pageGroup, CVyString(L"TopLevelMode"), 0);
  // The fixed profile now has a mode, so the 0 is neither read nor removed.
  EXPECT_TRUE(prefs.System()->GetTopLevelMode());
  EXPECT_TRUE(currentSettings().HasKey(pageGroup, CVyString(L"TopLevelMode")));
}

TEST_F(TopModeTest, WithoutAFixedProfileTheOldKeyIsReadAndKept)
{
  withoutFixed = true;
  currentSettings().Write<int>(pageGroup, CVyString(L"TopLevelMode"), 1);
  EXPECT_TRUE(prefs.System()->GetTopLevelMode());
  EXPECT_TRUE(currentSettings().HasKey(pageGroup, CVyString(L"TopLevelMode")));
  // There is no fixed profile to hold the waiting value, so the call has no effect and the old
  // key's 1 still decides.
  prefs.System()->SetTopLevelMode(false);
  EXPECT_TRUE(prefs.System()->GetTopLevelMode());
}

TEST(SystemPageWithoutProfiles, TheModeIsOffAndSettingItChangesNothing)
{
  // No services are installed here, so there is no profile to read from or write to and the mode
  // falls back to off.
  CVyPreferencesImpl prefs;
  prefs.System()->SetTopLevelMode(true);
  EXPECT_FALSE(prefs.System()->GetTopLevelMode());
}
} // namespace
