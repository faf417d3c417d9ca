// The records of the copies that keep a drawing's work (DrawingRecoverData.xml) and the marker of
// a running session (DRM.scr): what the next start's recovery palette reads.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/cvydrawingrecoverdata.h"
#include "services/cvyuserdatafolder.h"

namespace
{
class DrawingRecoverDataTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_previous = qgetenv("VY_VELKRANE_APPDATA_DIR");
    qputenv("VY_VELKRANE_APPDATA_DIR", m_data.path().toUtf8());
    UserAppDataOverride::Refresh();
  }
  void TearDown() override
  {
    qputenv("VY_VELKRANE_APPDATA_DIR", m_previous);
    UserAppDataOverride::Refresh();
  }
  void writeFile(const QString& path, const QByteArray& bytes)
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }
  QTemporaryDir m_data;
  QTemporaryDir m_temp;
  QByteArray m_previous;
};

TEST_F(DrawingRecoverDataTest, RecordsFollowTheCopiesOfThisSessionAndKeepOthers)
{
  const QString xml = CVyDrawingRecoverData::Path();
  EXPECT_EQ(xml, m_data.path() + QStringLiteral("/DrawingRecoverData.xml"));
  // An earlier session's record stays whatever this one does.
  ASSERT_TRUE(CVyDrawingRecoverData::Write(
    {{QStringLiteral("/d/old.dxf"), QStringLiteral("old_1.vl$"), QString(), QStringLiteral("earlier")}}));
  const QString saved = QStringLiteral("plan_0123abcd.vl$");
  CVyDrawingRecoverData::Update(QStringLiteral("/d/plan.dxf"), &saved, nullptr);
  const QString copy = QStringLiteral("/d/plan_recover_2027-01-02.dxf");
  CVyDrawingRecoverData::Update(QStringLiteral("/d/plan.dxf"), nullptr, &copy);
  QList<CVyRecoveryInfo> records = CVyDrawingRecoverData::Read();
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(records[1].file, QStringLiteral("/d/plan.dxf"));
  EXPECT_EQ(records[1].saveFile, saved);
  EXPECT_EQ(records[1].recoveryFile, copy);
  EXPECT_EQ(records[1].session, CVyDrawingRecoverData::Session());
  // The shape the layout's recovery step reads: root List, RecoveryInfo with the three names.
  QFile in(xml);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray text = in.readAll();
  EXPECT_TRUE(text.contains("<List>")) << text.constData();
  EXPECT_TRUE(text.contains("SaveFile=\"plan_0123abcd.vl$\"")) << text.constData();
  in.close();
  CVyDrawingRecoverData::Remove(QStringLiteral("/d/plan.dxf"));
  records = CVyDrawingRecoverData::Read();
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].session, QStringLiteral("earlier"));
  // Nothing waits: no file at all.
  ASSERT_TRUE(CVyDrawingRecoverData::Write({}));
  EXPECT_FALSE(QFile::exists(xml));
}

TEST_F(DrawingRecoverDataTest, ADamagedFileGivesNoRecordsAndANameNeverLeadsOutOfTheFolder)
{
  for (const QByteArray& damaged :
       {QByteArray("<List><RecoveryInfo File="), QByteArray("<Other/>"), QByteArray()}) {
    writeFile(CVyDrawingRecoverData::Path(), damaged);
    EXPECT_TRUE(CVyDrawingRecoverData::Read().isEmpty()) << damaged.constData();
  }
  struct Case
  {
    const char* saveFile;
    const char* path;
  };
  const Case cases[] = {
    {"plan_1.vl$", "/auto/plan_1.vl$"}, {"../plan.dxf", ""}, {"sub/plan.vl$", ""}, {"..", ""}, {"", ""}};
  for (const Case& c : cases) {
    CVyRecoveryInfo info;
    info.saveFile = QString::fromLatin1(c.saveFile);
    EXPECT_EQ(CVyDrawingRecoverData::SaveFilePath(info, QStringLiteral("/auto/")),
              QString::fromLatin1(c.path))
      << c.saveFile;
  }
}

TEST_F(DrawingRecoverDataTest, TheMarkerTellsOfAnEarlierSessionOfThisFolderThatDidNotEndCleanly)
{
  const QString marker = m_temp.path() + QStringLiteral("/DRM.scr");
  // Another user-data folder's running session shares the temporary folder.
  const QTemporaryDir elsewhere;
  const QByteArray other = "other-session\t" + QDir::cleanPath(elsewhere.path()).toUtf8() + "\n";
  writeFile(marker, other);
  EXPECT_FALSE(CVyDrawingRecoverData::MarkSessionStart(m_temp.path()));
  CVyDrawingRecoverData::MarkSessionEnd();
  QFile left(marker);
  ASSERT_TRUE(left.open(QIODevice::ReadOnly));
  EXPECT_EQ(left.readAll(), other);
  left.close();
  // A session of this folder that left its line (a crash, a kill) is seen by the next start.
  writeFile(marker, "killed-session\t" + QDir::cleanPath(m_data.path()).toUtf8() + "\n");
  EXPECT_TRUE(CVyDrawingRecoverData::MarkSessionStart(m_temp.path()));
  CVyDrawingRecoverData::MarkSessionEnd();
  EXPECT_FALSE(QFile::exists(marker));
}

// Many sessions share one temporary folder (every run of one user): lines of folders since removed
// go, and past the bound the oldest go, so a killed session's line is still there at its next start.
TEST_F(DrawingRecoverDataTest, AKilledSessionsLineOutlivesManyOthers)
{
  const QString marker = m_temp.path() + QStringLiteral("/DRM.scr");
  const QTemporaryDir running;
  const QByteArray mine = "killed\t" + QDir::cleanPath(m_data.path()).toUtf8() + "\n";
  for (const QByteArray& others : {QByteArray("gone\t/no/such/folder\n"),
                                   "running\t" + QDir::cleanPath(running.path()).toUtf8() + "\n"}) {
    QByteArray text;
    for (int i = 0; i < 250; ++i)
      text += others;
    writeFile(marker, text);
    // Another folder's start, then this folder's session killed after it...
    {
      const QTemporaryDir starter;
      qputenv("VY_VELKRANE_APPDATA_DIR", starter.path().toUtf8());
      UserAppDataOverride::Refresh();
      CVyDrawingRecoverData::MarkSessionStart(m_temp.path());
      qputenv("VY_VELKRANE_APPDATA_DIR", m_data.path().toUtf8());
      UserAppDataOverride::Refresh();
    }
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(mine);
    file.close();
    // ...and a third folder's start before this folder's next one.
    const QTemporaryDir third;
    qputenv("VY_VELKRANE_APPDATA_DIR", third.path().toUtf8());
    UserAppDataOverride::Refresh();
    CVyDrawingRecoverData::MarkSessionStart(m_temp.path());
    qputenv("VY_VELKRANE_APPDATA_DIR", m_data.path().toUtf8());
    UserAppDataOverride::Refresh();
    EXPECT_TRUE(CVyDrawingRecoverData::MarkSessionStart(m_temp.path())) << others.constData();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_LE(file.readAll().count('\n'), 200);
  }
}
} // namespace
