// The optional formats: the DWF codec loaded once by its path and again after a failed load,
// COLLADA never read, and the own format and SHP writers that write nothing answering false.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "hostservices/cvyioimpl.h"
#include "readfiletest.h"

namespace noru::test::hostservices
{
TEST(FormatsTest, TheDwfCodecBesideTheProgramLoadsOnceAndAMissingOneIsTriedAgain)
{
  ASSERT_TRUE(QFileInfo::exists(CVyIOImpl::DefaultDWFModulePath())) << CVyIOImpl::DefaultDWFModulePath().toStdString();
  CVyIOImpl missing;
  missing.SetDWFModulePath(QStringLiteral("/nonexistent/dwfcodec.so"));
  EXPECT_TRUE(missing.ReadDWFFile(CVyString(L"/drawings/plan.dwf")).isNull());
  EXPECT_FALSE(missing.LoadDWF());
  EXPECT_EQ(missing.DWFLoadCount(), 0);
  // Once the module is there, the next call loads it.
  missing.SetDWFModulePath(CVyIOImpl::DefaultDWFModulePath());
  EXPECT_TRUE(missing.LoadDWF());
  missing.Unload();

  CVyIOImpl io;
  EXPECT_TRUE(io.ReadDWFFile(CVyString(L"/drawings/plan.dwf")).isNull());
  EXPECT_TRUE(io.ReadDWFFile(CVyString(L"/drawings/plan.dwf")).isNull());
  EXPECT_FALSE(io.WriteDWFFile(nullptr, CVyString(L"/drawings/plan.dwf")));
  EXPECT_EQ(io.DWFLoadCount(), 1);
  io.Unload();
  EXPECT_TRUE(io.LoadDWF());
  EXPECT_EQ(io.DWFLoadCount(), 2);
  io.Unload();
}

TEST_F(ReadFileTest, FormatsWithoutReaderOrWriterGiveNothingAndWriteNothing)
{
  CVyIOImpl io;
  for (int debugMode2 : {0, 1}) {
    scripted->setDEBUGMODE2(debugMode2);
    EXPECT_TRUE(io.ReadCOLLADAFile(CVyString(L"/drawings/model.dae")).isNull());
    EXPECT_FALSE(io.LoadCOLLADA());
  }
  CVyFileData::ZazVersion version = 14;
  EXPECT_TRUE(io.ReadZAZFile(CVyString(L"/drawings/plan.zaz"), version).isNull());
  EXPECT_EQ(version, 14);
  EXPECT_TRUE(io.ReadSHPFile(CVyString(L"/drawings/plan.shp")).isNull());

  OdDbDatabasePtr db = scripted->createDatabase(true);
  const QString zaz = folder.filePath(QStringLiteral("plan.zaz"));
  const QString shp = folder.filePath(QStringLiteral("plan.shp"));
  EXPECT_FALSE(io.WriteZAZFile(db, CVyString(zaz), 14));
  EXPECT_FALSE(io.WriteSHPFile(db, CVyString(shp)));
  EXPECT_FALSE(QFileInfo::exists(zaz));
  EXPECT_FALSE(QFileInfo::exists(shp));
  EXPECT_TRUE(io.LoadSHP());
  EXPECT_TRUE(io.LoadZAZ());
}
} // namespace noru::test::hostservices
