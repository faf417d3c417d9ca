// Exploding a raster image in a batch run: the program's overrule turns the image into the lines
// of its outline, and the saved drawing, read back by ezdxf, holds those lines and no image.
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbRasterImage.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

class EntityOverrulesRunTest : public DrawingRunTest
{
protected:
  QStringList facts(const QString& name)
  {
    QFile checker(QStringLiteral(NORU_ENTITYOVERRULES_CHECKER));
    if (!checker.open(QIODevice::ReadOnly))
      return {QStringLiteral("no checker")};
    return runEzdxf(checker.readAll().constData(), {file(name)});
  }
};

TEST_F(EntityOverrulesRunTest, AnExplodedImageBecomesTheFourLinesOfItsOutline)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A picture of 40 by 30 pixels, half a unit each, its lower left corner at (5, 6).
  OdDbDatabasePtr db = newDrawing();
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(L"plan.png");
  def->setSize(OdGeVector2d(40, 30));
  const OdDbObjectId defId = db->addOdDbObject(def);
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setOrientation(OdGePoint3d(5, 6, 0), OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0));
  image->setImageSize(OdGeVector2d(40, 30));
  image->setImageDefId(defId);
  image->setDatabaseDefaults(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(image);
  space.release();
  save(db, QStringLiteral("image.dxf"));
  ASSERT_TRUE(facts(QStringLiteral("image.dxf")).contains(QStringLiteral("image")));

  write(QStringLiteral("run.scr"), "_EXPLODE\nALL\n\n_QSAVE\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("image.dxf"))},
        options);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  EXPECT_FALSE(result.timedOut);

  const QStringList got = facts(QStringLiteral("image.dxf"));
  const QStringList expected = {QStringLiteral("errors 0"),
                                QStringLiteral("line 5.000,6.000 25.000,6.000"),
                                QStringLiteral("line 25.000,6.000 25.000,21.000"),
                                QStringLiteral("line 25.000,21.000 5.000,21.000"),
                                QStringLiteral("line 5.000,21.000 5.000,6.000")};
  EXPECT_EQ(expected, got) << got.join('\n').toStdString() << "\n" << (result.out + result.err).toStdString();
}
} // namespace
