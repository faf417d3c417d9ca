// The recent-file list: its order, its bound of ten with pinned entries kept, the local-first
// view, and what a store holds after a save and gives back to a load.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "preferences/cvyrecentfilesimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyuserdatafolder.h"

namespace
{
class RecentFilesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    UserAppDataOverride::Refresh();
    CVySystemFilesImpl::UpdateSystemPaths();
    CVyRecentFilesImpl::clearPinnedList();
  }
  void TearDown() override { CVyRecentFilesImpl::clearPinnedList(); }

  // A drawing file that exists, so that the list takes it.
  QString drawing(int n)
  {
    const QString path = m_dir.filePath(QStringLiteral("d%1.dxf").arg(n));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }
  static QStringList listed(const CVyRecentFilesImpl& list)
  {
    QStringList out;
    for (const CVyString& name : list.GetFileNamesUnsorted())
      out << name.toQString();
    return out;
  }
  std::unique_ptr<CVySettingsImpl> store(const QString& name)
  {
    auto settings =
      std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(m_dir.filePath(name)), false);
    settings->BeginLoad();
    settings->EndLoad();
    return settings;
  }
  static void pin(const QString& path)
  {
    QMap<QString, bool> pins = CVyRecentFilesImpl::GetPinnedList();
    pins[path] = true;
    CVyRecentFilesImpl::SetPinnedList(pins);
  }

  QTemporaryDir m_dir;
};

TEST_F(RecentFilesTest, AnAddedDrawingComesFirstOnceAndKeepsItsPin)
{
  CVyRecentFilesImpl list;
  const QString a = drawing(1), b = drawing(2);
  list.Add(CVyString(a));
  list.Add(CVyString(b));
  pin(a);
  // Written with backslashes, the same drawing is found and moves up with its pin.
  list.Add(CVyString(QString(a).replace(QLatin1Char('/'), QLatin1Char('\\'))));
  EXPECT_EQ(listed(list), (QStringList{a, b}));
  EXPECT_TRUE(CVyRecentFilesImpl::GetPinnedList().value(a));
  // A path that names no file is not listed.
  list.Add(CVyString(m_dir.filePath(QStringLiteral("missing.dxf"))));
  EXPECT_EQ(listed(list), (QStringList{a, b}));
  list.Remove(CVyString(a));
  EXPECT_EQ(listed(list), QStringList{b});
  EXPECT_FALSE(CVyRecentFilesImpl::GetPinnedList().contains(a));
}

TEST_F(RecentFilesTest, AFullListDropsItsOldestUnpinnedDrawingAndRefusesWhenAllArePinned)
{
  CVyRecentFilesImpl list;
  QStringList files;
  for (int n = 0; n < 10; ++n) {
    files.prepend(drawing(n));
    list.Add(CVyString(files.first()));
  }
  ASSERT_EQ(listed(list), files);
  // The oldest (d0) is pinned: d1 goes instead.
  pin(files.last());
  const QString eleventh = drawing(10);
  list.Add(CVyString(eleventh));
  QStringList expected = files;
  expected.removeAt(8);
  expected.prepend(eleventh);
  EXPECT_EQ(listed(list), expected);
  EXPECT_EQ(list.GetFileNamesUnsorted().size(), 10u);

  for (const QString& path : expected)
    pin(path);
  list.Add(CVyString(drawing(11)));
  EXPECT_EQ(listed(list), expected);
}

TEST_F(RecentFilesTest, LocalEntriesComeBeforeCloudOnes)
{
  CVyRecentFilesImpl list;
  const QString cloud = CVyRecentFilesImpl::CloudIdPrefix().toQString() + QStringLiteral("id7/plan.dxf");
  const QString a = drawing(1), b = drawing(2);
  list.Add(CVyString(a));
  list.Add(CVyString(cloud));
  list.Add(CVyString(b));
  std::vector<CVyString> names = list.GetFileNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].toQString(), b);
  EXPECT_EQ(names[1].toQString(), a);
  EXPECT_EQ(names[2].toQString(), cloud);
  EXPECT_EQ(list.GetBackLocalIndex(), 2);
}

TEST_F(RecentFilesTest, ASaveIsReadBackWithItsPinsAndALoadStopsAtTenOrAGap)
{
  CVyRecentFilesImpl list;
  const QString a = drawing(1), b = drawing(2);
  list.Add(CVyString(a));
  list.Add(CVyString(b));
  pin(a);
  auto target = store(QStringLiteral("fixed.xml"));
  // A longer list left by an older run goes entirely.
  for (int n = 1; n <= 4; ++n)
    target->Write<QString>(L"Recent Files", CVyRecentFilesImpl::RecentFileName(n), QStringLiteral("old"));
  list.Save(target.get());
  EXPECT_EQ(target->Read<QString>(L"recent files", L"file 1"), b);
  EXPECT_EQ(target->Read<QString>(L"recent files", L"file 2"), a);
  EXPECT_FALSE(target->HasKey(L"recent files", L"file 3"));
  EXPECT_TRUE(target->Read<bool>(L"Recent Files/Pinned", L"File 2"));
  EXPECT_FALSE(target->Read<bool>(L"Recent Files/Pinned", L"File 1"));

  CVyRecentFilesImpl::clearPinnedList();
  CVyRecentFilesImpl again;
  again.Load(target.get());
  EXPECT_EQ(listed(again), (QStringList{b, a}));
  EXPECT_TRUE(CVyRecentFilesImpl::GetPinnedList().value(a));

  // Twelve keys: ten are read. A missing third key ends the list after two.
  auto many = store(QStringLiteral("many.xml"));
  for (int n = 1; n <= 12; ++n)
    many->Write<QString>(L"Recent Files", CVyRecentFilesImpl::RecentFileName(n), QStringLiteral("/d/%1.dxf").arg(n));
  again.Load(many.get());
  EXPECT_EQ(again.GetFileNamesUnsorted().size(), 10u);
  many->RemoveKey(L"Recent Files", L"File 3");
  again.Load(many.get());
  EXPECT_EQ(listed(again), (QStringList{QStringLiteral("/d/1.dxf"), QStringLiteral("/d/2.dxf")}));

  // An empty list leaves no entry behind.
  CVyRecentFilesImpl empty;
  empty.Save(many.get());
  EXPECT_FALSE(many->HasKey(L"Recent Files", L"File 1"));
}
} // namespace
