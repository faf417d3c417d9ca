// Pictures placed in a drawing (IMAGE over IMAGEDEF): their values as the file holds them, a
// round trip that leaves them and their reactors as they were, where their files are looked for,
// what they draw with and without their picture, and damaged files of them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbRasterImage.h"
#include "Gi/GiBaseVectorizer.h"
#include "RxObjectImpl.h"
#include "RxRasterServices.h"
#include "dxftestsupport.h"
#include "support/sdk/girecorder.h"

using namespace noru::test;

namespace
{
// Raster services that make an empty picture of 16 by 8 pixels for the files that exist and
// keep the names they were asked for.
class FakeRasterServices : public OdRxRasterServices
{
public:
  OdGiRasterImagePtr loadRasterImage(const OdString& fileName) override
  {
    asked.push_back(fileName.toUtf8());
    if (!std::filesystem::exists(fileName.toUtf8()))
      return OdGiRasterImagePtr();
    return OdGiRasterImagePtr(OdGiRasterImageMem::create(16, 8, 32));
  }
  std::vector<std::string> asked;
};

// What reaches the conveyor, with the pictures' corners.
class ImageRecorder : public GiRecorder
{
public:
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override
  {
    Recorded& r = add("image");
    const double w = image->pixelWidth(), h = image->pixelHeight();
    r.points = {origin, origin + u * w, origin + u * w + v * h};
  }
};

class DxfImagesTest : public DbTest
{
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    odrxSetRasterServices(&services);
    folder = std::filesystem::temp_directory_path() / ("noru_images_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "pictures");
  }
  void TearDown() override
  {
    odrxSetRasterServices(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    DbTest::TearDown();
  }
  static std::vector<OdDbRasterImagePtr> images(OdDbDatabase* db)
  {
    std::vector<OdDbRasterImagePtr> out;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbRasterImagePtr image = OdDbRasterImage::cast(it->entity()))
        out.push_back(image);
    return out;
  }
  std::vector<Recorded> draw(const OdDbEntity* entity, OdDbDatabase* db)
  {
    OdGiBaseVectorizer vectorizer;
    OdSmartPtr<OdGiContextForDbDatabase> context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    ImageRecorder recorder;
    vectorizer.setOutput(&recorder);
    recorder.vectorizer = &vectorizer;
    vectorizer.doDraw(entity);
    return recorder.items;
  }
  void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

  FakeRasterServices services;
  std::filesystem::path folder;
};

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b)
{
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}
} // namespace

// The members read what the file holds; written and read again the drawing writes the same
// bytes, IMAGEDEF_REACTOR objects included.
TEST_F(DxfImagesTest, TheFilesValuesReadAndARoundTripKeepsEveryGroup)
{
  const std::string original = fixture("images_r2018.dxf");
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, original);
  std::vector<OdDbRasterImagePtr> placed = images(db);
  ASSERT_EQ(placed.size(), 2u);
  const OdDbRasterImage* a = placed[0].get();
  expectNear(a->position(), OdGePoint3d(10, 20, 0));
  expectNear(OdGePoint3d::kOrigin + a->uVector() * 64, OdGePoint3d(128, 0, 0));
  expectNear(OdGePoint3d::kOrigin + a->vVector() * 32, OdGePoint3d(0, 64, 0));
  EXPECT_EQ(a->imageSize(), OdGeVector2d(64, 32));
  EXPECT_TRUE(a->displayOptions() & OdDbRasterImage::kShow);
  EXPECT_FALSE(a->isClipped());
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(a->imageDefId().openObject());
  ASSERT_FALSE(def.isNull());
  EXPECT_EQ(def->sourceFileName().toUtf8(), "pictures/checker.png");
  EXPECT_EQ(def->size(), OdGeVector2d(64, 32));

  const OdDbRasterImage* b = placed[1].get();
  EXPECT_TRUE(b->isClipped());
  EXPECT_EQ(b->clipBoundaryType(), OdDbRasterImage::kPoly);
  EXPECT_GE(b->clipBoundary().size(), 3u);
  EXPECT_EQ(b->brightness(), 70);
  EXPECT_EQ(b->contrast(), 30);
  EXPECT_EQ(b->fade(), 20);
  // Turned a quarter: u points up.
  EXPECT_NEAR(b->uVector().x, 0.0, 1e-9);
  EXPECT_GT(b->uVector().y, 0.0);
  // The frame follows the clip boundary (closed as the file has it: last point the first).
  const std::vector<OdGePoint3d> frame = b->frame();
  EXPECT_EQ(frame.size(), b->clipBoundary().size());
  expectNear(frame.front(), frame.back());

  for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
    const std::string written = writeDxf(db, version);
    EXPECT_NE(written.find("IMAGEDEF_REACTOR"), std::string::npos);
    EXPECT_NE(written.find("pictures/checker.png"), std::string::npos);
    OdDbDatabasePtr back = newDrawing();
    readDxf(back, written);
    EXPECT_EQ(images(back).size(), 2u);
    EXPECT_EQ(writeDxf(back, version), written);
  }
}

// A new image and definition written and read back keep what was set.
TEST_F(DxfImagesTest, SetValuesComeBackFromAFile)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(L"plan.png");
  def->setSize(OdGeVector2d(40, 30));
  const OdDbObjectId defId = db->addOdDbObject(def);
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setOrientation(OdGePoint3d(5, 6, 0), OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0));
  image->setImageSize(OdGeVector2d(40, 30));
  image->setImageDefId(defId);
  image->setDisplayOpt(OdDbRasterImage::kTransparent, true);
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  space->appendOdDbEntity(image);

  OdDbDatabasePtr back = newDrawing();
  readDxf(back, writeDxf(db, OdDb::kDHL_1032));
  std::vector<OdDbRasterImagePtr> placed = images(back);
  ASSERT_EQ(placed.size(), 1u);
  expectNear(placed[0]->position(), OdGePoint3d(5, 6, 0));
  EXPECT_EQ(placed[0]->imageSize(), OdGeVector2d(40, 30));
  EXPECT_TRUE(placed[0]->displayOptions() & OdDbRasterImage::kTransparent);
  OdDbRasterImageDefPtr backDef = OdDbRasterImageDef::cast(placed[0]->imageDefId().openObject());
  ASSERT_FALSE(backDef.isNull());
  EXPECT_EQ(backDef->sourceFileName().toUtf8(), "plan.png");
  EXPECT_EQ(backDef->size(), OdGeVector2d(40, 30));
}

// The file is looked for as named, then by the same relative name and by its last part in the
// drawing's folder; a file found nowhere is not asked of the raster services, and its image
// draws its frame only.
TEST_F(DxfImagesTest, PicturesAreFoundBesideTheDrawingAndMissingOnesDrawTheirFrame)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("images_r2018.dxf"));
  db->setFilename(OdString((folder / "plan.dxf").string()));
  std::vector<OdDbRasterImagePtr> placed = images(db);
  ASSERT_EQ(placed.size(), 2u);

  // Neither file there: frames only, nothing loaded.
  std::vector<Recorded> first = draw(placed[0].get(), db);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, "polyline");
  EXPECT_EQ(first[0].points.size(), 5u);
  EXPECT_TRUE(services.asked.empty());

  // Each file put where it is looked for shows; the picture's 16 x 8 pixels fill the place of
  // the 64 x 32 the drawing says.
  touch(folder / "pictures" / "checker.png");
  touch(folder / "gone.png");
  struct Case
  {
    std::size_t image;
    std::filesystem::path expected;
  };
  for (const Case& c : {Case{0, folder / "pictures" / "checker.png"}, Case{1, folder / "gone.png"}}) {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(placed[c.image]->imageDefId().openObject());
    ASSERT_FALSE(def.isNull());
    EXPECT_EQ(def->foundFileName().toUtf8(), c.expected.string());
  }
  // The first definition was tried already: a definition reads its file once.
  OdDbRasterImageDefPtr def0 = OdDbRasterImageDef::cast(placed[0]->imageDefId().openObject());
  def0->upgradeOpen();
  def0->setSourceFileName(def0->sourceFileName());
  def0->downgradeOpen();
  std::vector<Recorded> shown = draw(placed[0].get(), db);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "image");
  expectNear(shown[0].points[0], OdGePoint3d(10, 20, 0));
  expectNear(shown[0].points[2], OdGePoint3d(138, 84, 0));
  EXPECT_EQ(shown[1].kind, "polyline");
  draw(placed[0].get(), db);
  EXPECT_EQ(services.asked.size(), 1u);

  // An absolute name that exists is taken as it stands.
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(OdString((folder / "gone.png").string()));
  EXPECT_EQ(def->foundFileName().toUtf8(), (folder / "gone.png").string());
  def->setSourceFileName(L"");
  EXPECT_TRUE(def->foundFileName().isEmpty());
  EXPECT_TRUE(def->image().isNull());
}

// A few thousand seeded mutations of the image drawing: each read succeeds or fails with an
// OdError that says why; what reads draws its images without fault and writes a file that reads.
TEST_F(DxfImagesTest, SeededMutationsNeverCrash)
{
  const std::string source = fixture("images_r2018.dxf");
  ASSERT_FALSE(source.empty());
  touch(folder / "pictures" / "checker.png");
  // The mutations stay within the part that holds the images and their definitions.
  const std::size_t from = source.find("ENTITIES");
  ASSERT_NE(from, std::string::npos);
  std::mt19937 rng(20261227);
  int refused = 0, drawn = 0;
  const int kMutations = 3000;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = source;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = from + rng() % (bytes.size() - from);
      switch (rng() % 4) {
      case 0:
        bytes[at] = "0123456789-.e\n "[rng() % 15];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 24);
        break;
      case 2:
        bytes.insert(at, bytes.substr(from + rng() % (bytes.size() - from), 1 + rng() % 24));
        break;
      default:
        bytes[at] = static_cast<char>(rng());
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    db->setFilename(OdString((folder / "m.dxf").string()));
    try {
      readDxf(db, bytes);
    } catch (const OdError& e) {
      ++refused;
      ASSERT_FALSE(e.description().isEmpty());
      continue;
    }
    for (const OdDbRasterImagePtr& image : images(db)) {
      draw(image.get(), db);
      ++drawn;
    }
    OdDbDatabasePtr back = newDrawing();
    try {
      readDxf(back, writeDxf(db, n % 2 ? OdDb::kDHL_1015 : OdDb::kDHL_1032));
    } catch (const OdError& e) {
      ADD_FAILURE() << "mutation " << n << ": the written file does not read: " << e.description().toUtf8();
    }
  }
  EXPECT_GT(refused, kMutations / 10);
  EXPECT_GT(drawn, kMutations / 4);
}
