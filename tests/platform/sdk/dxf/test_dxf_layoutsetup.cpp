// Layouts keep their page setup: what a file gives for a layout's plot settings is read into the
// layout and written back, and a layout takes plain plot settings without losing its own part;
// the print area, offset, scale and resolution survive, and values no drawing has are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
// The fixture looks at a drawing from two sides: layoutsOf has an outside script list the layouts
// of DXF bytes, so that two files can be compared as text, while layoutNamed opens one layout
// through the SDK for checks on single values.
class DxfLayoutSetupTest : public DbTest
{
protected:
  static std::string layoutsOf(const std::string& bytes)
  {
    // mkstemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/noru_layouts_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return "cannot write";
    close(fd);
    std::string out;
    // The script's error output is merged into the listing, so a script that fails shows its
    // message in the comparison instead of leaving an empty text.
    const std::string cmd = std::string("/usr/bin/python3 ") + NORU_DXF_CHECK_LAYOUTS + " " + path + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (fgets(buf, sizeof(buf), p))
        out += buf;
      pclose(p);
    }
    // The script opens the file by name, so the file may go only after pclose has waited for the
    // script to end.
    unlink(path);
    return out;
  }
  static OdDbLayoutPtr layoutNamed(OdDbDatabase* db, const OdString& name,
                                   OdDb::OpenMode mode = OdDb::kForRead)
  {
    OdDbDictionaryPtr dict = db->getLayoutDictionaryId().safeOpenObject();
    return OdDbLayout::cast(dict->getAt(name).openObject(mode));
  }
};
} // namespace

TEST_F(DxfLayoutSetupTest, EveryLayoutsPageSetupSurvivesARoundTrip)
{
  // This whole test rests on the script's listing, so without ezdxf nothing of it can run.
  if (!haveChecker())
    GTEST_SKIP() << "ezdxf is not installed";
  for (const char* name : {"all_r2018.dxf", "r2018.dxf", "all_r2007.dxf", "r2000.dxf"}) {
    SCOPED_TRACE(name);
    const std::string original = fixture(name);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, original);
    const std::string expected = layoutsOf(original);
    // Two failed listings could be equal to each other; asking for the separator first makes sure
    // that the expected text really lists layouts.
    ASSERT_NE(expected.find(" | "), std::string::npos) << expected;
    EXPECT_EQ(layoutsOf(writeDxf(db, OdDb::kDHL_1032)), expected);
    // The in-memory filer (undo, copies) keeps it too.
    OdDbDatabasePtr copy = newDrawing();
    // The written bytes are read and written once more, which catches a setup that looks right in
    // the output but that the reader cannot take back.
    readDxf(copy, writeDxf(db, OdDb::kDHL_1032));
    EXPECT_EQ(layoutsOf(writeDxf(copy, OdDb::kDHL_1032)), expected);
  }
}

TEST_F(DxfLayoutSetupTest, ALayoutTakesPlotSettingsAndKeepsItsOwnPart)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("all_r2018.dxf"));
  OdDbLayoutPtr layout = layoutNamed(db, L"Layout1", OdDb::kForWrite);
  ASSERT_FALSE(layout.isNull());
  // The block and the tab order belong to the layout and not to plain plot settings, so they are
  // noted before copyFrom and compared after it.
  const OdDbObjectId block = layout->getBlockTableRecordId();
  const int tabOrder = layout->getTabOrder();

  OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
  OdDbPlotSettingsValidator* validator = OdDbPlotSettingsValidator::instance();
  validator->setPlotCfgName(settings, L"DWG To PDF.pc3", L"ISO_A3_(297.00_x_420.00_MM)");
  validator->setPlotRotation(settings, OdDbPlotSettings::k90degrees);
  // The source is plain plot settings, so only that part of the layout may change; further down
  // the same call with a layout as its source brings the name and block too.
  layout->copyFrom(settings.get());

  double w = 0, h = 0;
  // No paper size was set by hand: 297 by 420 has to follow from the chosen medium, and the
  // rotation of 90 degrees must not swap the two.
  layout->getPlotPaperSize(w, h);
  EXPECT_EQ(layout->getPlotCfgName(), OdString(L"DWG To PDF.pc3"));
  EXPECT_DOUBLE_EQ(w, 297.0);
  EXPECT_DOUBLE_EQ(h, 420.0);
  EXPECT_EQ(layout->plotRotation(), OdDbPlotSettings::k90degrees);
  EXPECT_EQ(layout->getLayoutName(), OdString(L"Layout1"));
  EXPECT_EQ(layout->getBlockTableRecordId(), block);
  EXPECT_EQ(layout->getTabOrder(), tabOrder);

  // A layout copied whole gives the other everything, its name and block included.
  OdDbLayoutPtr backup = OdDbLayout::createObject();
  backup->copyFrom(layout.get());
  EXPECT_EQ(backup->getLayoutName(), OdString(L"Layout1"));
  EXPECT_EQ(backup->getBlockTableRecordId(), block);
  EXPECT_EQ(backup->getCanonicalMediaName(), layout->getCanonicalMediaName());
  // Letting go of the pointer closes the layout that was open for write, before the drawing is
  // written.
  layout = nullptr;

  OdDbDatabasePtr back = newDrawing();
  readDxf(back, writeDxf(db, OdDb::kDHL_1032));
  OdDbLayoutPtr read = layoutNamed(back, L"Layout1");
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getPlotCfgName(), OdString(L"DWG To PDF.pc3"));
  EXPECT_EQ(read->plotRotation(), OdDbPlotSettings::k90degrees);
  EXPECT_EQ(read->getCanonicalMediaName(), OdString(L"ISO_A3_(297.00_x_420.00_MM)"));
}

TEST_F(DxfLayoutSetupTest, TheCurrentSheetIsTheFilesPaperSpace)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbObjectId blockId;
  const OdDbObjectId second = db->appServices()->layoutManager()->createLayout(L"North", db, &blockId);
  ASSERT_FALSE(second.isNull());
  {
    // The inner scope closes the block and its line before the layout is made current and the
    // drawing is written.
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(5, 5, 0));
    block->appendOdDbEntity(line);
  }
  db->setCurrentLayout(second);
  const std::string written = writeDxf(db, OdDb::kDHL_1032);

  OdDbDatabasePtr back = newDrawing();
  readDxf(back, written);
  OdDbLayoutPtr current = OdDbLayout::cast(layoutNamed(back, L"North"));
  ASSERT_FALSE(current.isNull());
  // Both ids come from the drawing read back, since an object id has meaning only within its own
  // database.
  EXPECT_EQ(back->getPaperSpaceId(), current->getBlockTableRecordId());
  OdDbBlockTableRecordPtr block = back->getPaperSpaceId().safeOpenObject();
  int count = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ++count;
  // The one line drawn on North is all the block may hold, so this shows that the sheet's content
  // moved with it.
  EXPECT_EQ(count, 1);
  // Layout1 keeps its own block, under another name.
  OdDbLayoutPtr first = layoutNamed(back, L"Layout1");
  ASSERT_FALSE(first.isNull());
  EXPECT_NE(first->getBlockTableRecordId(), back->getPaperSpaceId());

  // A plain return, not a skip, lets the SDK checks above count even where ezdxf is not installed.
  if (!haveChecker())
    return;
  char path[] = "/tmp/noru_sheet_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, written.data(), written.size()), static_cast<ssize_t>(written.size()));
  close(fd);
  // ezdxf acts as a second, independent reader: it prints the name of the layout it takes as
  // active and the number of entities there, here "North 1".
  const std::string cmd =
    std::string("/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                "l=d.layouts.active_layout(); print(l.name, len(l))\" ") +
    path + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof(buf), p))
      out += buf;
    pclose(p);
  }
  unlink(path);
  EXPECT_EQ(out, "North 1\n");
}

// What a print configuration says of the area, offset, scale and resolution is kept by a DXF
// round trip and by the in-memory filer; values that no drawing has are refused, and a file's
// damaged values read as the defaults.
TEST_F(DxfLayoutSetupTest, ThePrintAreaOffsetScaleAndResolutionSurviveAndBadValuesAreRefused)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, fixture("all_r2018.dxf"));
  OdDbPlotSettingsValidator* validator = OdDbPlotSettingsValidator::instance();
  {
    OdDbLayoutPtr layout = layoutNamed(db, L"Layout1", OdDb::kForWrite);
    ASSERT_FALSE(layout.isNull());
    validator->setPlotWindowArea(layout, 30.0, 40.0, -10.0, 5.0); // corners in any order
    validator->setPlotType(layout, OdDbPlotSettings::kWindow);
    validator->setPlotOrigin(layout, 12.5, -3.0);
    validator->setStdScaleType(layout, 26); // 1:100
    layout->setShadePlotResLevel(5);
    layout->setShadePlotCustomDPI(600);
    layout->setPrintLineweights(true);
    const double inf = std::numeric_limits<double>::infinity();
    // Each refused call must also leave the earlier value alone, because check later expects the
    // values set above. Refused are a window of no width, an infinite corner, an origin that is
    // not a number, a scale type of 33 and a resolution of 50000.
    EXPECT_THROW(validator->setPlotWindowArea(layout, 0, 0, 0, 10), OdError);
    EXPECT_THROW(validator->setPlotWindowArea(layout, 0, 0, inf, 10), OdError);
    EXPECT_THROW(validator->setPlotOrigin(layout, std::nan(""), 0), OdError);
    EXPECT_THROW(validator->setStdScaleType(layout, 33), OdError);
    EXPECT_THROW(layout->setShadePlotCustomDPI(50000), OdError);
  }
  // A failed ASSERT leaves only this lambda, which therefore has to return void; the test itself
  // goes on.
  auto check = [](OdDbLayout* read) {
    ASSERT_NE(read, nullptr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, ox = 0, oy = 0;
    read->getPlotWindowArea(x0, y0, x1, y1);
    read->getPlotOrigin(ox, oy);
    EXPECT_EQ(read->plotType(), OdDbPlotSettings::kWindow);
    // The corners went in as (30, 40) and (-10, 5). Taking the smaller and larger value on each
    // axis gives (-10, 5) to (30, 40).
    EXPECT_DOUBLE_EQ(x0, -10.0);
    EXPECT_DOUBLE_EQ(y0, 5.0);
    EXPECT_DOUBLE_EQ(x1, 30.0);
    EXPECT_DOUBLE_EQ(y1, 40.0);
    EXPECT_DOUBLE_EQ(ox, 12.5);
    EXPECT_DOUBLE_EQ(oy, -3.0);
    EXPECT_TRUE(read->useStandardScale());
    EXPECT_EQ(read->stdScaleType(), 26);
    // Scale type 26 is 1:100, so the factor is 1 / 100 = 0.01, though no factor was ever set
    // directly.
    EXPECT_DOUBLE_EQ(read->plotScaleFactor(), 0.01);
    EXPECT_EQ(read->shadePlotResLevel(), 5);
    EXPECT_EQ(read->shadePlotCustomDPI(), 600);
    EXPECT_TRUE(read->printLineweights());
  };
  OdDbDatabasePtr back = newDrawing();
  readDxf(back, writeDxf(db, OdDb::kDHL_1032));
  check(layoutNamed(back, L"Layout1").get());
  OdDbLayoutPtr copy = OdDbLayout::createObject();
  // This copies from layout to layout without DXF in between, so copyFrom must carry every value
  // that check looks at.
  copy->copyFrom(layoutNamed(back, L"Layout1").get());
  check(copy.get());

  // A file's window beyond any drawing, and a resolution level outside its list, read as none.
  std::string text = writeDxf(back, OdDb::kDHL_1032);
  for (const char* code : {"\n 48\n", "\n 77\n"}) {
    // The search starts at the first plot settings, because the same group codes may occur earlier
    // with another meaning. The line breaks in the pattern keep it from matching part of a longer
    // line.
    const std::size_t at = text.find(code, text.find("AcDbPlotSettings"));
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find('\n', at + std::strlen(code));
    // Only the value line after the code is replaced. In "\n 48\n" the character at index 2 is
    // '4', which selects 1e300; for group 77 it is '7', which selects 9.
    text.replace(at + std::strlen(code), end - at - std::strlen(code), code[2] == '4' ? "1e300" : "9");
  }
  OdDbDatabasePtr damaged = newDrawing();
  readDxf(damaged, text);
  bool sawDefaults = false;
  OdDbDictionaryPtr layouts = damaged->getLayoutDictionaryId().safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    // x0 starts at 1 so that a zero found below must have been stored by getPlotWindowArea.
    double x0 = 1, y0, x1, y1;
    layout->getPlotWindowArea(x0, y0, x1, y1);
    sawDefaults = sawDefaults || (x0 == 0.0 && layout->shadePlotResLevel() == 2);
    EXPECT_TRUE(std::isfinite(x0));
  }
  EXPECT_TRUE(sawDefaults);
}
