// A settings store saves its tree only when the file does not hold it already: an unchanged store
// leaves its file untouched, any change of the tree or of the file makes it write again.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <memory>

#include "preferences/cvysettingsimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyuserdatafolder.h"
#include "support/files.h"

using noru::test::readFile;
using noru::test::writeFile;

namespace
{
class SettingsSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("Profile.xml"));
    UserAppDataOverride::Refresh();
    CVySystemFilesImpl::UpdateSystemPaths();
  }

  std::unique_ptr<CVySettingsImpl> loaded()
  {
    auto store = std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(m_file), false);
    EXPECT_TRUE(store->BeginLoad());
    store->EndLoad();
    return store;
  }
  static bool save(CVySettingsImpl& store)
  {
    store.BeginSave();
    return store.EndSave();
  }
  // A save writes a new file in the old one's place: a file not written keeps its inode.
  ino_t inode() const
  {
    struct stat st;
    return ::stat(QFile::encodeName(m_file).constData(), &st) == 0 ? st.st_ino : 0;
  }

  QTemporaryDir m_dir;
  QString m_file;
};

TEST_F(SettingsSave, AStoreWritesItsFileOnlyWhenTheTreeOrTheFileChanged)
{
  {
    auto first = loaded(); // no file yet: the first save makes it
    first->Write<int>(L"Display", L"Int", 7);
    first->Write<QString>(L"Display", L"Text", QStringLiteral("kept"));
    ASSERT_TRUE(save(*first));
  }
  const QByteArray written = readFile(m_file);
  ASSERT_FALSE(written.isEmpty());

  struct Case
  {
    const char* name;
    std::function<void(CVySettingsImpl&, const QString&)> between; // after the load, before the save
    bool rewritten;
    int intAfter;
  };
  const Case cases[] = {
    {"nothing changed", [](CVySettingsImpl&, const QString&) {}, false, 7},
    {"a value written back as it was",
     [](CVySettingsImpl& s, const QString&) { s.Write<int>(L"Display", L"Int", 7); }, false, 7},
    {"a value changed", [](CVySettingsImpl& s, const QString&) { s.Write<int>(L"Display", L"Int", 8); }, true,
     8},
    {"a key removed", [](CVySettingsImpl& s, const QString&) { s.RemoveKey(L"Display", L"Text"); }, true, 7},
    // Another writer's file gets the store's tree again, as every save did.
    {"the file changed by another writer",
     [](CVySettingsImpl&, const QString& file) {
       QByteArray other = readFile(file);
       other.replace("kept", "other writer");
       writeFile(file, other);
     },
     true, 7},
    {"the file gone", [](CVySettingsImpl&, const QString& file) { QFile::remove(file); }, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(m_file, written);
    auto store = loaded();
    c.between(*store, m_file);
    const ino_t before = inode();
    ASSERT_TRUE(save(*store));
    EXPECT_EQ(inode() != before, c.rewritten);
    auto back = loaded();
    EXPECT_EQ(back->Read<int>(L"Display", L"Int"), c.intAfter);
    if (!c.rewritten)
      EXPECT_EQ(readFile(m_file), written);
    // A second save of the same tree writes nothing more.
    const ino_t after = inode();
    ASSERT_TRUE(save(*store));
    EXPECT_EQ(inode(), after);
  }
}

TEST_F(SettingsSave, AStoreWhoseFileCouldNotBeReadStillLeavesItAlone)
{
  writeFile(m_file, QByteArray("<not settings"));
  auto store = std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(m_file), false);
  EXPECT_FALSE(store->BeginLoad());
  EXPECT_FALSE(save(*store));
  EXPECT_EQ(readFile(m_file), QByteArray("<not settings"));
}
} // namespace
