// Viewports, the view extension, named views and page setups: their behaviour and DXF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include "AbstractViewPE.h"
#include "DbAnnotationScale.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPlotSettings.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "DbViewportTableRecord.h"
#include "OdError.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::DbTest;

// Looks for a whole line of the checker's output, so the numbers and names in a fact have to match
// exactly, down to the spacing.
bool has(const std::vector<std::string>& facts, const std::string& fact)
{
  return std::find(facts.begin(), facts.end(), fact) != facts.end();
}

// Fixture of the view tests: a new drawing for each, with helpers that put lines in model space,
// to give the views something to frame, and layers in the layer table, to be frozen in viewports.
class ViewTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }
  OdDbObjectId addLine(double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x0, y0, 0));
    line->setEndPoint(OdGePoint3d(x1, y1, 0));
    line->setLayer(db->getLayerZeroId());
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(line);
  }
  OdDbObjectId addLayer(const OdString& name)
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layers->add(layer);
  }
  OdDbDatabasePtr db;
};

// The lines span x from 0 to 10 and y from -1 to 5, a box of 10 by 6 around (5, 2). The checks
// below derive from these numbers.
TEST_F(ViewTest, ZoomExtentsFramesTwoLines)
{
  addLine(0, 0, 10, 0);
  addLine(2, -1, 4, 5);
  OdDbViewportTableRecordPtr active = db->activeViewportId().safeOpenObject(OdDb::kForWrite);
  OdAbstractViewPEPtr pe = OdAbstractViewPE::of(active);
  ASSERT_FALSE(pe.isNull());
  ASSERT_TRUE(pe->zoomExtents(active, nullptr, 1.0));
  // The window's shape depends on the drawing, so the expected height is computed from it. At an
  // aspect of 2 the height is max(6, 5) = 6; at 1.25 it is max(6, 8) = 8, and the width decides.
  const double aspect = active->width() / active->height();
  EXPECT_NEAR(active->centerPoint().x, 5.0, 1e-9);
  EXPECT_NEAR(active->centerPoint().y, 2.0, 1e-9);
  // The field holds the lines' box (10 by 6) in the window's shape.
  EXPECT_NEAR(active->height(), std::max(6.0, 10.0 / aspect), 1e-9);
  EXPECT_GE(pe->fieldWidth(active), 10.0 - 1e-9);
  OdGeBoundBlock3d shown;
  ASSERT_TRUE(pe->viewExtents(active, shown));
  EXPECT_LE(shown.minPoint().x, 1e-9);
  EXPECT_GE(shown.maxPoint().x, 10.0 - 1e-9);
  // With a margin the field grows by it.
  pe->zoomExtents(active, nullptr, 2.0);
  EXPECT_NEAR(active->height(), 2.0 * std::max(6.0, 10.0 / aspect), 1e-9);
  // A view from the side: the lines' y becomes the eye's x.
  pe->setView(active, OdGePoint3d(), OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1), 1.0, 1.0, false);
  EXPECT_TRUE(pe->upVector(active).isEqualTo(OdGeVector3d(0, 0, 1)));
  const OdGePoint3d eye = OdGePoint3d(0, 5, 0).transformBy(pe->worldToEye(active));
  EXPECT_NEAR(std::fabs(eye.x), 5.0, 1e-9);
  EXPECT_NEAR(eye.y, 0.0, 1e-9);
  // A twisted plan view turns up by the twist.
  pe->setView(active, OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(-1, 0, 0), 1.0, 1.0, false);
  // Up along -x is a quarter turn from the usual up along y. The sign of the twist is left open,
  // while the check of the up vector settles the direction.
  EXPECT_NEAR(std::fabs(active->viewTwist()), M_PI / 2.0, 1e-9);
  EXPECT_TRUE(pe->upVector(active).isEqualTo(OdGeVector3d(-1, 0, 0)));
  // Nothing to frame: nothing changes.
  OdDbDatabasePtr empty = newDrawing();
  OdDbViewportTableRecordPtr none = empty->activeViewportId().safeOpenObject(OdDb::kForWrite);
  const double before = none->height();
  // The extension got from the first drawing's viewport is used on a record of another drawing: it
  // works on the record it is given. With nothing to frame it returns false and leaves the view as
  // it was.
  EXPECT_FALSE(pe->zoomExtents(none));
  EXPECT_DOUBLE_EQ(none->height(), before);
}

TEST_F(ViewTest, ViewportsKeepScalesFrozenLayersAndViewsThroughAFile)
{
  addLine(0, 0, 100, 0);
  addLine(0, 0, 0, 50);
  const OdDbObjectId walls = addLayer(L"Walls");
  const OdDbObjectId doors = addLayer(L"Doors");
  OdDbObjectContextCollection scales(db);
  scales.addContext(L"1:50", 1, 50);
  OdDbViewportPtr vp = OdDbViewport::createObject();
  // The window of 8 by 6 is set before the scale, because the height of the view is worked out
  // from the height of the window.
  vp->setCenterPoint(OdGePoint3d(5, 4, 0));
  vp->setWidth(8);
  vp->setHeight(6);
  vp->setLayer(db->getLayerZeroId());
  OdDbBlockTableRecordPtr ps = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  ps->appendOdDbEntity(vp);
  vp->setNumber(2);
  vp->setAnnotationScale(scales.getContext(L"1:50"));
  EXPECT_EQ(vp->standardScale(), OdDbViewport::k1_50);
  // At 1:50 a window 6 high shows 6 / 0.02 = 300 drawing units.
  EXPECT_DOUBLE_EQ(vp->viewHeight(), 300.0);
  OdDbObjectIdArray frozen;
  frozen.append(walls);
  frozen.append(doors);
  vp->freezeLayersInViewport(frozen);
  // With Walls taken out, the array holds Doors alone, so the thaw must free that layer and leave
  // the other frozen.
  frozen.removeAt(0);
  vp->thawLayersInViewport(frozen);
  EXPECT_TRUE(vp->isLayerFrozenInViewport(walls));
  EXPECT_FALSE(vp->isLayerFrozenInViewport(doors));
  vp->setShadePlot(OdDbViewport::kHidden);
  // Values outside the range are refused by the setters. The render mode is checked again after
  // its two refusals to show that the earlier 3 stays.
  EXPECT_THROW(vp->setShadePlot(7), OdError);
  EXPECT_EQ(vp->renderMode(), 0);
  vp->setRenderMode(3);
  EXPECT_THROW(vp->setRenderMode(7), OdError);
  EXPECT_THROW(vp->setRenderMode(-1), OdError);
  EXPECT_EQ(vp->renderMode(), 3);
  EXPECT_THROW(vp->setWidth(0), OdError);
  vp->setLocked(true);
  // Scale to fit frames the model (100 by 50) in the window (8 by 6).
  vp->setStandardScale(OdDbViewport::kScaleToFit);
  // The model is 100 wide and the window 8 by 6, so the view must be 100 * 6 / 8 = 75 high; the
  // model's own height of 50 fits within that.
  EXPECT_NEAR(vp->viewHeight(), 75.0, 1e-9);
  EXPECT_NEAR(vp->viewCenter().x, 50.0, 1e-9);
  EXPECT_EQ(vp->standardScale(), OdDbViewport::kScaleToFit);
  // Goes back to 1:50, which makes the view 300 high again. The file is checked with this scale.
  vp->setStandardScale(OdDbViewport::k1_50);
  const OdDbObjectId vpId = vp->objectId();
  vp.release();
  ps.release();

  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_TABLES_CHECKER);
  if (!facts.empty()) {
    const std::string all = ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "errors 0")) << all;
    EXPECT_TRUE(has(facts, "fixes 0")) << all;
  }
  const std::vector<std::string> paper = noru::test::ezdxfFacts(bytes, NORU_VIEWS_CHECKER);
  if (!paper.empty()) {
    // The fact gives the viewport's number, width, height and view height, then its frozen layers.
    // Doors must be missing, as it was thawed.
    EXPECT_TRUE(has(paper, "viewport 2 8 6 300 Walls")) << ::testing::PrintToString(paper);
    EXPECT_TRUE(has(paper, "viewport-mode 2 3")) << ::testing::PrintToString(paper);
  }
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, bytes);
  OdDbViewportPtr back;
  OdDbBlockTableRecordPtr cps = copy->getPaperSpaceId().safeOpenObject();
  // Viewport 2 is picked by its number because paper space may hold other viewports.
  for (OdDbObjectIteratorPtr it = cps->newIterator(); !it->done(); it->step())
    if (OdDbViewportPtr v = OdDbViewport::cast(it->entity()))
      if (v->number() == 2)
        back = v;
  ASSERT_FALSE(back.isNull());
  EXPECT_DOUBLE_EQ(back->customScale(), 0.02);
  EXPECT_EQ(back->standardScale(), OdDbViewport::k1_50);
  EXPECT_EQ(back->shadePlot(), OdDbViewport::kHidden);
  EXPECT_EQ(back->renderMode(), 3);
  EXPECT_TRUE(back->isLocked());
  OdDbObjectIdArray list;
  back->getFrozenLayerList(list);
  ASSERT_EQ(list.size(), 1u);
  // Ids differ from one drawing to another, so the frozen layer is recognised by its name.
  EXPECT_EQ(OdDbLayerTableRecordPtr(list[0].safeOpenObject())->getName(), OdString(L"Walls"));
  // The viewport's view through the extension.
  OdAbstractViewPEPtr pe = OdAbstractViewPE::of(back);
  ASSERT_FALSE(pe.isNull());
  EXPECT_DOUBLE_EQ(pe->fieldHeight(back), 300.0);
  // The width follows from the shape of the window: 300 * 8 / 6 = 400.
  EXPECT_DOUBLE_EQ(pe->fieldWidth(back), 400.0);
  (void)vpId;
}

// A viewport's render mode from a file: each mode a view can be drawn in is taken and written
// back; one beyond them is left out, the viewport drawn in 2D wireframe, the rest of it read.
TEST_F(ViewTest, AViewportsRenderModeIsReadBackAndAnUnknownOneLeftOut)
{
  OdDbViewportPtr vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(5, 4, 0));
  vp->setLayer(db->getLayerZeroId());
  OdDbBlockTableRecordPtr ps = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  ps->appendOdDbEntity(vp);
  vp->setNumber(2);
  vp->setRenderMode(4);
  vp.release();
  ps.release();
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  // Reads a file into a new drawing and gives the mode of viewport 2 with its width. The width
  // shows that the rest of the viewport was read as well; -1 means there was no such viewport. 12
  // is the width of a viewport for which none was set.
  const auto modeRead = [&](const std::string& file) {
    OdDbDatabasePtr copy = newDrawing();
    noru::test::readDxfBytes(copy, file);
    OdDbBlockTableRecordPtr cps = copy->getPaperSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = cps->newIterator(); !it->done(); it->step())
      if (OdDbViewportPtr v = OdDbViewport::cast(it->entity()))
        if (v->number() == 2)
          return std::make_pair(int(v->renderMode()), v->width());
    return std::make_pair(-1, 0.0);
  };
  EXPECT_EQ(modeRead(bytes), std::make_pair(4, 12.0));
  // The group as written (its code line, however padded), its value replaced.
  std::size_t value = std::string::npos;
  // "AcDbViewport" also begins longer class names such as "AcDbViewportTableRecord". The 13th
  // character must therefore be a line end, with or without a carriage return.
  std::size_t marker = bytes.find("AcDbViewport");
  while (marker != std::string::npos && bytes.compare(marker, 13, "AcDbViewport\n") != 0 &&
         bytes.compare(marker, 13, "AcDbViewport\r") != 0)
    marker = bytes.find("AcDbViewport", marker + 1);
  // Walks line by line from the class marker to the first code 281 and notes where the line after
  // it starts. Spaces and carriage returns are removed before comparing, because codes may be
  // padded.
  for (std::size_t line = marker; line != std::string::npos && value == std::string::npos;) {
    const std::size_t next = bytes.find('\n', line);
    if (next == std::string::npos)
      break;
    std::string code = bytes.substr(line, next - line);
    code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ' ' || c == '\r'; }), code.end());
    if (code == "281")
      value = next + 1;
    line = next + 1;
  }
  ASSERT_NE(value, std::string::npos);
  const std::size_t end = bytes.find('\n', value);
  for (const char* given : {"0", "6", "9", "-3"}) {
    std::string changed = bytes;
    changed.replace(value, end - value, given);
    // 0 to 6 are the modes taken; others fall back to 0. So "6" stays 6, while "9" and "-3" both
    // give 0 with the width unchanged.
    const int expected = std::atoi(given) >= 0 && std::atoi(given) <= 6 ? std::atoi(given) : 0;
    EXPECT_EQ(modeRead(changed), std::make_pair(expected, 12.0)) << given;
  }
}

// Also shows that the view extension serves records of the view table, not just viewports: the
// line from x = 0 to 4 puts the center at 2.
TEST_F(ViewTest, NamedViewsKeepTheirCategory)
{
  OdDbViewTablePtr views = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setName(L"North");
  view->setCategoryName(L"Elevations");
  views->add(view);
  OdAbstractViewPEPtr pe = OdAbstractViewPE::of(view);
  ASSERT_FALSE(pe.isNull());
  addLine(0, 0, 4, 2);
  ASSERT_TRUE(pe->zoomExtents(view, nullptr, 1.0));
  EXPECT_NEAR(view->centerPoint().x, 2.0, 1e-9);
  view.release();
  views.release();
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, noru::test::writeDxfBytes(db, OdDb::kDHL_1032));
  OdDbViewTablePtr copied = copy->getViewTableId().safeOpenObject();
  OdDbViewTableRecordPtr north = copied->getAt(L"North", OdDb::kForRead);
  ASSERT_FALSE(north.isNull());
  EXPECT_EQ(north->getCategoryName(), OdString(L"Elevations"));
}

// The validator is the way to change a page setup here: it checks each value against the device
// and paper chosen before, so the device has to be set first.
TEST_F(ViewTest, PageSetupsTakeOnlyWhatTheirDeviceOffers)
{
  OdDbPlotSettingsValidator* validator = host().plotSettingsValidator();
  ASSERT_NE(validator, nullptr);
  OdArray<OdString> devices;
  validator->plotDeviceList(devices);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0], OdString(L"None"));
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  ps->setPlotSettingsName(L"A3 PDF");
  // The paper is named together with the device, since a paper is accepted only if the device
  // offers it. Its size and its unit then follow from the name, as checked below.
  validator->setPlotCfgName(ps, L"DWG To PDF.pc3", L"ISO_A3_(297.00_x_420.00_MM)");
  OdArray<OdString> papers;
  validator->canonicalMediaNameList(ps, papers);
  EXPECT_EQ(papers.size(), 5u);
  EXPECT_EQ(validator->getLocaleMediaName(ps, L"ISO_A3_(297.00_x_420.00_MM)"),
            OdString(L"ISO A3 (297.00 x 420.00 MM)"));
  double w = 0, h = 0;
  ps->getPlotPaperSize(w, h);
  EXPECT_DOUBLE_EQ(w, 297.0);
  EXPECT_DOUBLE_EQ(h, 420.0);
  EXPECT_EQ(ps->plotPaperUnits(), OdDbPlotSettings::kMillimeters);
  validator->setPlotRotation(ps, OdDbPlotSettings::k90degrees);
  ps->getPrintableSize(w, h);
  // The paper of 297 by 420 loses 10 in each direction to margins, leaving 287 by 410; turned by
  // 90 degrees that reads 410 by 287.
  EXPECT_DOUBLE_EQ(w, 410.0); // rotated: height and width swap
  EXPECT_DOUBLE_EQ(h, 287.0);
  validator->setCurrentStyleSheet(ps, L"monochrome.ctb");
  validator->setCustomPrintScale(ps, 1, 50);
  // Values the device does not offer are refused and change nothing.
  const struct
  {
    const char* what;
    // Each action runs in the loop below on the same setup, so the checks after the loop would
    // notice a refused value that was stored in part.
    std::function<void()> act;
  } refusals[] = {
    {"an unknown device", [&] { validator->setPlotCfgName(ps, L"Plotter 9000.pc3"); }},
    {"a paper of another device",
     [&] { validator->setCanonicalMediaName(ps, L"VGA_(640.00_x_480.00_Pixels)"); }},
    {"pixels on a PDF", [&] { validator->setPlotPaperUnits(ps, OdDbPlotSettings::kPixels); }},
    {"another size of a device's paper", [&] { validator->setPlotPaperSize(ps, 100, 100); }},
    {"margins larger than the paper", [&] { validator->setMargins(ps, 200, 0, 200, 0); }},
    {"a style sheet that is a path", [&] { validator->setCurrentStyleSheet(ps, L"../../etc/x.ctb"); }},
    {"a view the drawing lacks",
     [&] {
       OdDbDictionaryPtr dict = db->getPlotSettingsDictionaryId(true).safeOpenObject(OdDb::kForWrite);
       OdDbPlotSettingsPtr named = OdDbPlotSettings::createObject();
       // The probe is put in the drawing's dictionary first, because a view can be looked up only
       // through the drawing that the setup belongs to.
       dict->setAt(L"Probe", named);
       validator->setPlotViewName(named, L"Nowhere");
     }},
  };
  for (const auto& r : refusals)
    EXPECT_THROW(r.act(), OdError) << r.what;
  EXPECT_EQ(ps->getPlotCfgName(), OdString(L"DWG To PDF.pc3"));
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(L"ISO_A3_(297.00_x_420.00_MM)"));
  EXPECT_EQ(ps->getCurrentStyleSheet(), OdString(L"monochrome.ctb"));
  // A page setup of the drawing plots one of its named views.
  {
    OdDbViewTablePtr views = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"Plan");
    const OdDbObjectId viewId = views->add(view);
    OdDbDictionaryPtr dict = db->getPlotSettingsDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbPlotSettingsPtr named = OdDbPlotSettings::createObject();
    dict->setAt(L"Plan only", named);
    // Choosing a view does two things: it stores the view's name and switches the plot type to
    // kView.
    validator->setPlotViewId(named, viewId);
    EXPECT_EQ(named->getPlotViewName(), OdString(L"Plan"));
    EXPECT_EQ(named->plotType(), OdDbPlotSettings::kView);
  }
  // A copy takes every value; the dictionary and a file keep them.
  OdDbPlotSettingsPtr copy = OdDbPlotSettings::createObject();
  copy->copyFrom(ps);
  EXPECT_EQ(copy->getPlotSettingsName(), OdString(L"A3 PDF"));
  EXPECT_EQ(copy->plotRotation(), OdDbPlotSettings::k90degrees);
  OdDbDictionaryPtr dict = db->getPlotSettingsDictionaryId(true).safeOpenObject(OdDb::kForWrite);
  // The setup was outside the drawing until now; storing it in the dictionary is what gets it into
  // the file.
  dict->setAt(L"A3 PDF", ps);
  dict.release();
  ps.release();
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_VIEWS_CHECKER);
  if (!facts.empty()) {
    const std::string all = ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "errors 0")) << all;
    EXPECT_TRUE(has(facts, "fixes 0")) << all;
    EXPECT_TRUE(has(facts, "plotsettings A3 PDF|DWG To PDF.pc3|ISO_A3_(297.00_x_420.00_MM)|monochrome.ctb|1"))
      << all;
  }
  OdDbDatabasePtr back = newDrawing();
  noru::test::readDxfBytes(back, bytes);
  // With false the dictionary is not created, so it must have come from the file.
  OdDbDictionaryPtr backDict = back->getPlotSettingsDictionaryId(false).safeOpenObject();
  OdDbPlotSettingsPtr read = OdDbPlotSettings::cast(backDict->getAt(L"A3 PDF").openObject());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getCanonicalMediaName(), OdString(L"ISO_A3_(297.00_x_420.00_MM)"));
  double num = 0, den = 0;
  read->getCustomPrintScale(num, den);
  EXPECT_DOUBLE_EQ(den, 50.0);
  EXPECT_EQ(read->plotRotation(), OdDbPlotSettings::k90degrees);
}
} // namespace

namespace
{
// Another program's viewport keeps what this SDK has no field for through a read and a write.
TEST_F(ViewTest, AnotherProgramsViewportLosesNothingOnSave)
{
  // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
  // characters.
  char path[] = "/tmp/noru_viewport_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The file is wanted for its unique name; the script opens it again by path.
  close(fd);
  const std::string made =
    std::string("/usr/bin/python3 ") + NORU_MAKE_VIEWPORT + " " + path + " 2>/dev/null";
  // Running the checker on empty input serves as a probe: no output means ezdxf is not available.
  // The script is started only if the probe gave something, and the temporary file is removed on
  // this way out too.
  if (noru::test::ezdxfFacts("", NORU_VIEWS_CHECKER).empty() || std::system(made.c_str()) != 0) {
    unlink(path);
    GTEST_SKIP() << "ezdxf is not installed";
  }
  std::ifstream in(path, std::ios::binary);
  // The parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path);
  OdDbDatabasePtr read = newDrawing();
  noru::test::readDxfBytes(read, original);
  const std::string saved = noru::test::writeDxfBytes(read, OdDb::kDHL_1032);
  const std::vector<std::string> before = noru::test::ezdxfFacts(original, NORU_VIEWPORT_GROUPS);
  const std::vector<std::string> after = noru::test::ezdxfFacts(saved, NORU_VIEWPORT_GROUPS);
  // Makes sure there is something to compare: two empty lists would be equal and prove nothing.
  ASSERT_EQ(before.size(), 2u) << ::testing::PrintToString(before);
  EXPECT_EQ(after, before);
}

// A point another program gives without its z (a viewport's snap base, 13 and 23) is written back
// as it came: a saved drawing read and saved again gives the same bytes, with no z group added.
TEST_F(ViewTest, APointGivenWithoutItsZIsWrittenBackSo)
{
  // A file of one section with one viewport. Group 67 with value 1 puts it in paper space, and the
  // snap base has 13 and 23 but no 33.
  const std::string given = "  0\nSECTION\n  2\nENTITIES\n  0\nVIEWPORT\n  5\n2A\n 67\n1\n  8\n0\n100\nAcDbViewport\n"
                            " 10\n150.0\n 20\n110.0\n 30\n0.0\n 40\n160.0\n 41\n120.0\n 68\n2\n 69\n2\n"
                            " 12\n100.0\n 22\n50.0\n 13\n5.0\n 23\n7.0\n 45\n200.0\n  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr first = newDrawing();
  noru::test::readDxfBytes(first, given);
  const std::string saved = noru::test::writeDxfBytes(first, OdDb::kDHL_1032);
  OdDbDatabasePtr second = newDrawing();
  noru::test::readDxfBytes(second, saved);
  const std::string again = noru::test::writeDxfBytes(second, OdDb::kDHL_1032);
  // The two saves are compared with each other, not with the given text, since the first save adds
  // the parts of a full drawing that the input lacks.
  EXPECT_EQ(again, saved);
  const std::size_t snap = saved.find("\n 13\n5.0");
  ASSERT_NE(snap, std::string::npos) << saved;
  // The searched text "\n 23\n7.0" is 8 characters long, so the comparison starts at the line end
  // after the y value, where a z group would have to begin.
  EXPECT_NE(saved.compare(saved.find("\n 23\n7.0", snap) + 8, 5, "\n 33\n"), 0) << "a z group was added";
}
} // namespace
