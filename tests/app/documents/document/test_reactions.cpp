#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDimStyleTableRecord.h"
#include "DbSymbolTable.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "support/documents/documenttestsupport.h"

using namespace noru::test::documents;

namespace
{
class ReactionsTest : public DocumentTest
{
protected:
  OdDbObjectId append(CVyDatabaseImpl* db, OdDbEntityPtr entity)
  {
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(entity.get());
  }
  // The drawing opened in its document with two lines appended and picked: gone and kept.
  CVyMainSelectionSet* pickTwo(CVyDatabaseImpl* db, OdDbObjectId& gone, OdDbObjectId& kept)
  {
    openProgramDocument(db);
    CVyDocumentImpl* document = static_cast<CVyDocumentImpl*>(hub.manager.active);
    CVyMainSelectionSet* picked = document->GetMainSelectionSet();
    if (!picked)
      return nullptr;
    gone = append(db, OdDbLine::createObject());
    kept = append(db, OdDbLine::createObject());
    picked->Add(gone);
    picked->Add(kept);
    return picked;
  }
};

TEST_F(ReactionsTest, ChangesAddTheirBitsToDbmod)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(db.get());
  OdDbEntityPtr viewport = TestViewport::createObject();
  OdDbEntityPtr line = OdDbLine::createObject();
  append(db.get(), viewport);
  append(db.get(), line);

  struct Row
  {
    const char* what;
    short before;
    std::function<void()> change;
    short expected;
  };
  const Row rows[] = {
    {"viewport modified", 0, [&] { document.objectModified(db.get(), viewport.get()); }, 9},
    {"entity modified", 0, [&] { document.objectModified(db.get(), line.get()); }, 1},
    {"bits kept", 16, [&] { document.objectModified(db.get(), line.get()); }, 17},
    {"erased", 0, [&] { document.objectErased(db.get(), line.get(), true); }, 1},
    {"restored", 0, [&] { document.objectErased(db.get(), line.get(), false); }, 1},
    {"header variable", 0, [&] { document.headerSysVarChanged(db.get(), L"ANYNAME"); }, 4},
    {"appended", 0, [&] { document.objectAppended(db.get(), line.get()); }, 0},
  };
  for (const Row& row : rows) {
    db->setDBMOD(row.before);
    row.change();
    EXPECT_EQ(db->getDBMOD(), row.expected) << row.what;
  }
}

TEST_F(ReactionsTest, TheDrawingReportsItsChangesToTheDocument)
{
  CVyDatabaseImplPtr db = newDrawing();
  openProgramDocument(db.get());
  OdDbObjectId id = append(db.get(), OdDbLine::createObject());
  db->setDBMOD(0);
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(5, 5, 0));
  }
  EXPECT_EQ(db->getDBMOD(), 1);

  // An erased object's modification changes nothing.
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->erase(true);
  }
  db->setDBMOD(0);
  OdDbObjectPtr erased = id.openObject(OdDb::kForRead, true);
  ASSERT_FALSE(erased.isNull());
  ASSERT_TRUE(erased->isErased());
  CVyDocumentImpl* document = static_cast<CVyDocumentImpl*>(hub.manager.active);
  document->objectModified(db.get(), erased.get());
  EXPECT_EQ(db->getDBMOD(), 0);
}

TEST_F(ReactionsTest, LineTypeScaleRebuildsOnlyInRegenMode)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(db.get());
  CVyDisplayDevice* device = document.GetVyPaintingDevice();
  ASSERT_NE(device, nullptr);

  db->setREGENMODE(false);
  hub.writtenLines.clear();
  const int before = device->GetViewportInvalidations();
  db->setLTSCALE(4.0);
  EXPECT_TRUE(hub.writtenLines.contains(QStringLiteral("Rebuild queued.")))
    << hub.writtenLines.join('|').toStdString();
  EXPECT_EQ(device->GetViewportInvalidations(), before);

  db->setREGENMODE(true);
  hub.writtenLines.clear();
  db->setLTSCALE(5.0);
  EXPECT_TRUE(hub.writtenLines.contains(QStringLiteral("Rebuilding model.")));
  EXPECT_EQ(device->GetViewportInvalidations(), before + 1);
}

TEST_F(ReactionsTest, ChoosingADimensionStyleCopiesItsValuesIntoTheHeader)
{
  CVyDatabaseImplPtr db = newDrawing();
  openProgramDocument(db.get());
  OdDbObjectId styleId;
  {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject(OdDb::kForWrite));
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(L"BIG");
    style->setDimscale(3.0);
    style->setDimtxt(5.0);
    style->setDimasz(4.0);
    style->setDimdec(1);
    style->setDimzin(12);
    styleId = table->add(style.get());
  }
  db->setDIMSTYLE(styleId);
  EXPECT_DOUBLE_EQ(db->getDIMSCALE(), 3.0);
  EXPECT_DOUBLE_EQ(db->getDIMTXT(), 5.0);
  EXPECT_DOUBLE_EQ(db->getDIMASZ(), 4.0);
  EXPECT_EQ(db->getDIMDEC(), 1);
  EXPECT_EQ(db->getDIMZIN(), 12);
}

TEST_F(ReactionsTest, PreviewFitsIn256PixelsKeepingItsShape)
{
  struct Row
  {
    int width, height, expectedWidth, expectedHeight;
  };
  const Row rows[] = {
    {1000, 500, 256, 128}, {500, 1000, 128, 256}, {100, 50, 256, 128}, {256, 256, 256, 256}};
  for (const Row& row : rows) {
    const QImage preview = VyScalePreview(QImage(row.width, row.height, QImage::Format_RGB32));
    EXPECT_EQ(preview.size(), QSize(row.expectedWidth, row.expectedHeight)) << row.width << "x" << row.height;
  }
  EXPECT_TRUE(VyScalePreview(QImage()).isNull());
}

TEST_F(ReactionsTest, ThumbnailOfTheScreenPictureFollowsUpdateThumbnail)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(db.get());
  document.GetVyPaintingDevice()->onSize(1000, 500);
  const OdDbObjectId model = db->currentLayoutId();
  ASSERT_TRUE(IsModelSpaceLayout(model));

  struct Row
  {
    short flags;
    bool rendered;
  };
  // Bit 1 allows the model layout; 4 (other layouts) and 8 (on leaving) alone do not.
  const Row rows[] = {{0, false}, {8, false}, {4, false}, {1, true}, {15, true}};
  for (const Row& row : rows) {
    db->setUPDATETHUMBNAIL(row.flags);
    document.UpdateThumbNail(model);
    const QImage thumbnail = document.GetThumbNail(model);
    EXPECT_EQ(!thumbnail.isNull(), row.rendered) << row.flags;
    if (row.rendered) {
      EXPECT_EQ(thumbnail.size(), QSize(256, 128));
    }
  }
}

TEST_F(ReactionsTest, PictureIsLaidOnTheBackgroundWithRedAndBlueInQtOrder)
{
  QImage clear(4, 2, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const QImage result = VyLayOnBackground(clear, ODRGB(200, 10, 30));
  EXPECT_EQ(result.size(), QSize(4, 2));
  EXPECT_EQ(result.pixel(1, 1) & 0xffffff, 0xc80a1eu);
  EXPECT_FALSE(IsModelSpaceLayout(OdDbObjectId()));
}

TEST_F(ReactionsTest, LayoutsOfOtherDrawingsAreLeftAlone)
{
  CVyDatabaseImplPtr mine = newDrawing();
  CVyDatabaseImplPtr other = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(mine.get());
  CVyDisplayDevice* device = document.GetVyPaintingDevice();
  const OdDbObjectId shown = device->GetLayoutId();
  document.layoutToBeDeactivated(L"Model", other->currentLayoutId());
  EXPECT_EQ(device->GetLayoutId(), shown);
  document.layoutSwitched(L"Model", other->currentLayoutId());
  EXPECT_EQ(device->GetLayoutId(), shown);

  // Its own layout is taken down on leaving and shown again on switching.
  document.layoutToBeDeactivated(L"Model", shown);
  EXPECT_TRUE(device->GetLayoutId().isNull());
  document.layoutSwitched(L"Model", shown);
  EXPECT_EQ(device->GetLayoutId(), shown);
}
} // namespace

// An erased entity leaves the pickfirst set, so that a later command is not handed it; the others
// stay.
TEST_F(ReactionsTest, AnErasedEntityLeavesThePickfirstSet)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectId gone, kept;
  CVyMainSelectionSet* picked = pickTwo(db.get(), gone, kept);
  ASSERT_NE(picked, nullptr);
  OdDbEntityPtr(gone.openObject(OdDb::kForWrite))->erase(true);
  EXPECT_FALSE(picked->IsMember(gone));
  EXPECT_TRUE(picked->IsMember(kept));
  EXPECT_EQ(picked->Length(), 1);
}

// An append undone takes the entity out of the pickfirst set as an erase does; its redo does not
// pick it again.
TEST_F(ReactionsTest, AnUndoneAppendLeavesThePickfirstSet)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectId gone, kept;
  CVyMainSelectionSet* picked = pickTwo(db.get(), gone, kept);
  ASSERT_NE(picked, nullptr);
  OdDbObjectPtr object = gone.openObject();
  ASSERT_FALSE(object.isNull());
  CVyDocumentImpl* document = static_cast<CVyDocumentImpl*>(hub.manager.active);
  document->objectUnAppended(db.get(), object.get());
  EXPECT_FALSE(picked->IsMember(gone));
  EXPECT_TRUE(picked->IsMember(kept));
  document->objectReAppended(db.get(), object.get());
  EXPECT_FALSE(picked->IsMember(gone));
  EXPECT_EQ(picked->Length(), 1);
}
