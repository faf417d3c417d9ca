#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace noru::test::preferences
{
// Preferences with a settings store on a file of a private folder; the store starts empty.
class PagesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    settings = newStore();
  }

  std::unique_ptr<CVySettingsImpl> newStore()
  {
    auto store = std::make_unique<CVySettingsImpl>(QSettings::UserScope,
                                                   CVyString(m_dir.filePath("profile.xml")), false);
    store->BeginLoad();
    store->EndLoad();
    return store;
  }

  // Writes the store to its file and reads it back into new preferences, as a restart would.
  std::unique_ptr<CVyPreferencesImpl> restarted()
  {
    prefs.Save(settings.get());
    settings->BeginSave();
    EXPECT_TRUE(settings->EndSave());
    settings = newStore();
    auto next = std::make_unique<CVyPreferencesImpl>();
    next->Load(settings.get());
    return next;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<CVySettingsImpl> settings;
  CVyPreferencesImpl prefs;
};
} // namespace noru::test::preferences
