// The layout preview's rendered picture of a sheet, with the program's hub and hosts started as
// its entry starts them: the paper layout of a drawing opened from a file, drawn by the hub's
// painter preview at the tile's image size.
#include <cmath>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "cvyrasterimage.h"
#include "cvyviewdrawinfo.h"
#include "mainwindow/cvydrawingpreview.h"

#include "../../program/commandline/runningprogram.h"

namespace noru::test::program
{
namespace
{
OdDbObjectId layoutNamed(OdDbDatabase* db, const OdString& name)
{
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
  return layouts->getAt(name);
}

OdDbLinePtr line(const OdGePoint3d& from, const OdGePoint3d& to, OdUInt16 colour)
{
  OdDbLinePtr made = OdDbLine::createObject();
  made->setStartPoint(from);
  made->setEndPoint(to);
  made->setColorIndex(colour);
  return made;
}

void append(OdDbDatabase* db, const OdDbObjectId& spaceId, const OdDbLinePtr& entity)
{
  OdDbBlockTableRecordPtr space = spaceId.safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(entity);
}

// A drawing whose sheet holds a red diagonal from (0,0) to (10,5), and whose model space holds a
// green line along the other diagonal, which the sheet's picture must not show; written by
// ezdxf, as another program would write it. Empty when it could not be written.
QString writeSheetDrawing(const QString& folder)
{
  const QString path = folder + QStringLiteral("/sheet.dxf");
  QProcess python;
  python.start(
    QStringLiteral("/usr/bin/python3"),
    {QStringLiteral("-c"),
     QStringLiteral("import sys, ezdxf\n"
                    "doc = ezdxf.new('R2013')\n"
                    "doc.layouts.get('Layout1').add_line((0, 0), (10, 5), dxfattribs={'color': 1})\n"
                    "doc.modelspace().add_line((0, 5), (10, 0), dxfattribs={'color': 3})\n"
                    "doc.saveas(sys.argv[1])\n"),
     path});
  if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
      python.exitCode() != 0 || !QFileInfo::exists(path))
    return QString();
  return path;
}

bool reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool greenish(QRgb p) { return qGreen(p) > 120 && qRed(p) < 80 && qBlue(p) < 80; }

// Whether a pixel within two of (x, y) is red.
bool redNear(const QImage& image, int x, int y)
{
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (image.valid(x + dx, y + dy) && reddish(image.pixel(x + dx, y + dy)))
        return true;
  return false;
}

int count(const QImage& image, bool (*test)(QRgb))
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}
} // namespace

TEST(LayoutRenderedPreview, TheSheetOfAnOpenedDrawingIsDrawnAtTheTileImageSize)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = writeSheetDrawing(folder.path());
  ASSERT_FALSE(path.isEmpty()) << "ezdxf of /usr/bin/python3 wrote no drawing";
  RunningProgram program;
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyDocument* opened =
    program.hub.GetVyDocumentManager()->OpenDocument(CVyString(path), nullptr, 0, CVyString());
  ASSERT_NE(opened, nullptr) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == opened; }));
  OdSmartPtr<CVyDatabase> database(opened->GetVyDatabase());
  ASSERT_FALSE(database.isNull());

  // The standard tile: 160 by 180 with a margin of 10 gives a 140 by 140 image area.
  CVyDrawingPreview preview(nullptr, nullptr, 10, 160, 180);
  const QImage picture = preview.CreateBlockPreviewImage(layoutNamed(database.get(), L"Layout1"), database);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(140, 140));
  // The extents 10 by 5, a fifth larger, widened to the square: 12 drawing units across 140
  // pixels about the line's middle, y down.
  const auto px = [](double x) { return int(std::lround(70 + (x - 5) * 140 / 12.0)); };
  const auto py = [](double y) { return int(std::lround(70 - (y - 2.5) * 140 / 12.0)); };
  for (double x : {0.5, 2.5, 5.0, 7.5, 9.5}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(redNear(picture, px(x), py(x / 2)));
  }
  // White paper round the line; the model's green line is not on the sheet.
  EXPECT_EQ(QColor(picture.pixel(2, 2)), QColor(Qt::white));
  EXPECT_EQ(QColor(picture.pixel(px(1), py(4.5))), QColor(Qt::white));
  EXPECT_EQ(count(picture, greenish), 0);
  EXPECT_GT(count(picture, reddish), 60);

  // Ids that are no layout of the drawing give the null picture.
  const OdDbObjectId notLayouts[] = {OdDbObjectId(), database->getModelSpaceId(), database->getLayerZeroId()};
  for (const OdDbObjectId& id : notLayouts)
    EXPECT_TRUE(preview.CreateBlockPreviewImage(id, database).isNull());
  EXPECT_TRUE(
    preview.CreateBlockPreviewImage(layoutNamed(database.get(), L"Layout1"), OdSmartPtr<CVyDatabase>())
      .isNull());

  // Without an active document there is no picture either.
  program.servicesHost.CloseDocuments();
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == nullptr; }));
  EXPECT_TRUE(preview.CreateBlockPreviewImage(layoutNamed(database.get(), L"Layout1"), database).isNull());
  CVyViewDrawInfo info;
  EXPECT_FALSE(CVyDrawingPreview::PrepareViewDrawInfo(database.get(), database.get(), &info, 0xffffff));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}

TEST(LayoutRenderedPreview, TheHubFramesTheDrawablesWhenGivenNoDrawInfo)
{
  RunningProgram program;
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  OdDbDatabasePtr db = program.hub.GetHostAppServices()->createDatabase(true);
  OdDbLinePtr red = line(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 1);
  append(db.get(), db->getModelSpaceId(), red);
  OdArray<const OdGiDrawable*> drawables;
  drawables.push_back(red.get());
  CVySystemServices& hub = program.hub;
  OdSmartPtr<CVyRasterImage> raster(hub.CreateDrawablePreview(120, 60, db.get(), drawables, nullptr),
                                    kOdRxObjAttach);
  ASSERT_FALSE(raster.isNull());
  const QImage picture = raster->GetImage();
  ASSERT_EQ(picture.size(), QSize(120, 60));
  // The line's extents 12 wide after the fifth: it runs along the middle row from 10 to 110.
  EXPECT_TRUE(redNear(picture, 12, 30));
  EXPECT_TRUE(redNear(picture, 60, 30));
  EXPECT_TRUE(redNear(picture, 108, 30));
  EXPECT_FALSE(redNear(picture, 3, 30));
  EXPECT_FALSE(redNear(picture, 60, 5));

  // An empty size gives an empty picture, and no drawable a plain one.
  OdSmartPtr<CVyRasterImage> empty(hub.CreateDrawablePreview(0, 0, db.get(), drawables, nullptr),
                                   kOdRxObjAttach);
  ASSERT_FALSE(empty.isNull());
  EXPECT_TRUE(empty->GetImage().isNull());
  OdSmartPtr<CVyRasterImage> plain(
    hub.CreateDrawablePreview(20, 20, db.get(), OdArray<const OdGiDrawable*>(), nullptr), kOdRxObjAttach);
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(count(plain->GetImage(), reddish), 0);
}
} // namespace noru::test::program
