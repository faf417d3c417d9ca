// The drawing preview and the sheet details pane. A layout the drawing does not have shows the
// companion widget; a layout without a stored picture, or a view handle in other letter case,
// shows the palette's notice; a named view is rendered from model space of the copy. The details
// list a sheet's views one row each, and a missing drawing's expected location instead of its
// file facts; each half of the pane is left alone when only the other is asked for.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDxfIo.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Widgets/CVySheetPreview.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvypreviewwidget.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

class PreviewTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    CVySheetPreview::setNotAvailableHandler([this](CVyPreviewWidget*, QWidget*) { ++m_notices; });
    m_placeholder.show();
  }
  void TearDown() override
  {
    CVySheetPreview::setNotAvailableHandler({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  QTemporaryDir m_dir;
  CVyPreviewWidget m_preview;
  QWidget m_placeholder;
  int m_notices = 0;
};

std::vector<OdUInt8> bitmap()
{
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return std::vector<OdUInt8>(bytes.begin(), bytes.end());
}

TEST_F(PreviewTest, EachModeShowsItsPictureOrSaysWhyNot)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr model =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 10, 0));
  model->appendOdDbEntity(line);
  model.release();
  OdDbViewTablePtr views = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForWrite));
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setName(L"North");
  view->setCenterPoint(OdGePoint2d(5, 5));
  view->setHeight(10);
  view->setWidth(10);
  views->add(view);
  const QString handle = qs(view->handle().ascii());
  view.release();
  views.release();
  oddbSetDxfThumbnail(db, bitmap());

  struct Case
  {
    const char* what;
    int mode;
    QString name;
    int notices;
    bool picture;
    bool placeholderShown;
  };
  const QString otherCase = handle.toLower() != handle ? handle.toLower() : handle + "z";
  // The drawing was made with model space current: its picture is the model layout's.
  const Case cases[] = {
    {"a layout the drawing does not have", CVySheetPreview::kLayout, "Nowhere", 0, false, true},
    {"a paper layout without a picture", CVySheetPreview::kLayout, "Layout1", 1, false, false},
    {"the model layout's picture", CVySheetPreview::kModelView, QString(), 0, true, false},
    {"a view handle in other letter case", CVySheetPreview::kModelView, otherCase, 1, false, false},
    {"an unknown block", CVySheetPreview::kBlock, "NoSuchBlock", 0, false, false},
  };
  for (const Case& c : cases) {
    m_notices = 0;
    m_placeholder.show();
    m_preview.hide();
    m_preview.Destroy();
    CVySheetPreview::updatePreview(db, &m_preview, &m_placeholder, c.mode, c.name);
    EXPECT_EQ(m_notices, c.notices) << c.what;
    EXPECT_EQ(m_preview.HasPreview(), c.picture) << c.what;
    if (c.mode != CVySheetPreview::kBlock)
      EXPECT_EQ(m_placeholder.isVisibleTo(nullptr) || !m_placeholder.isHidden(), c.placeholderShown)
        << c.what;
  }

  // A named view: the copy goes to model space and the view is drawn.
  db->setTILEMODE(false);
  CVySheetPreview::updatePreview(db, &m_preview, &m_placeholder, CVySheetPreview::kModelView, handle);
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_TRUE(m_preview.HasPreview());
  EXPECT_GE(m_preview.GetEntitiesDrawn(), 1);

  // No drawing: the notice; the block mode does nothing.
  m_notices = 0;
  CVySheetPreview::updatePreview(nullptr, &m_preview, &m_placeholder, CVySheetPreview::kLayout, "Layout1");
  CVySheetPreview::updatePreview(nullptr, &m_preview, &m_placeholder, CVySheetPreview::kBlock, QString());
  EXPECT_EQ(m_notices, 1);
}

QStringList rows(const QListWidget& list)
{
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out << list.item(i)->text();
  return out;
}

TEST_F(PreviewTest, TheDetailsListASheetsViewsAndWhereItsDrawingIsOrShouldBe)
{
  const QString dwg = path("A-101.dxf");
  {
    OdDbDatabasePtr db = newDrawing();
    QFile out(dwg);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(path("Job.dst")));
  OdSmSheetPtr sheet =
    CSheetgroupsHelper::addSheetToOdSmDatabase(db, db->getSheetSet(), CVyString(dwg), CVyString("Layout1"),
                                               CVyString("Plan"), CVyString("A1"), CVyString("1F"));
  sheet->setDesc(L"Ground floor");
  OdSmViewCategoriesPtr categories = db->getSheetSet()->getViewCategories();
  for (const wchar_t* name : {L"Plans", L"Sections"}) {
    OdSmSheetViewPtr view = OdSmSheetView::createObject();
    view->initNew(sheet->getSheetViews());
    view->setCategory(categories->createViewCategory(name, L""));
    view->setTitle(OdString(name) + L" view");
    sheet->getSheetViews()->add(view);
  }

  QListWidget details;
  CVySheetPreview::updatePreviewAndDetails(CVySheetPreview::kDetails, sheet, &m_preview, &m_placeholder,
                                           &details);
  const QStringList shown = rows(details);
  ASSERT_GE(shown.size(), 12) << shown.join('\n').toStdString();
  EXPECT_EQ(shown[1], "Drawing sheet name: A1 - Plan");
  EXPECT_EQ(shown[2], "Description: Ground floor");
  const int at = shown.indexOf("Views:");
  ASSERT_GE(at, 0);
  EXPECT_EQ(shown.mid(at + 1, 3), (QStringList{"Plans - Plans view", "Sections - Sections view", ""}));
  EXPECT_TRUE(shown.contains("File name: A-101.dxf"));
  EXPECT_TRUE(shown.contains("Location: " + m_dir.path())) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.last().startsWith("Paper size: ")) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.filter("Expected location: ").isEmpty());

  // Only the preview: the list stays as it was.
  details.addItem("kept");
  CVySheetPreview::updatePreviewAndDetails(CVySheetPreview::kPreview, sheet, &m_preview, &m_placeholder,
                                           &details);
  EXPECT_EQ(rows(details).last(), "kept");

  // The drawing gone: its expected place, and none of the file's facts.
  QFile::remove(dwg);
  CVySheetPreview::updatePreviewAndDetails(CVySheetPreview::kDetails | CVySheetPreview::kPreview, sheet,
                                           &m_preview, &m_placeholder, &details);
  const QStringList missing = rows(details);
  EXPECT_EQ(missing.first(), "Status: File is missing");
  EXPECT_EQ(missing.last(), "Expected location: " + m_dir.path());
  EXPECT_TRUE(missing.filter(QRegExp("^(Location|File size|Paper size): ")).isEmpty());

  // Clearing an already hidden preview empties the list only.
  m_preview.hide();
  CVySheetPreview::clearDetailsAndPreview(&m_preview, &m_placeholder, &details);
  EXPECT_EQ(details.count(), 0);
}
} // namespace
