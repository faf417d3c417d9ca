// The print preview: the level ladder and the render steps; a canvas on a drawing receives every
// level from the preview engine's thread until the percentage is 100; the wheel zooms by whole
// notches of ZOOMFACTOR and stops at the paper's size; the layout state gives every layout its
// settings back, also when an error stops it half way; the window answers 1 after Print and 2
// after Close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QWheelEvent>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbObjectReactor.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyplplotinfo.h"
#include "cvyplpreviewengine.h"
#include "cvyscriptedanswers.h"
#include "mainwindow/cvylayoutstate.h"
#include "mainwindow/cvyplotpreviewscrollarea.h"
#include "program/cvydlgplotpreview.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test::hostservices;
using Steps = QVector<CVyPlotPreviewScrollArea::RenderTarget>;

namespace
{
// Appends one step per level to head and returns it, so a nested call lists the earlier pass:
// steps({7}, 6, steps({7, 6}, 0)) gives (7,0), (6,0), (7,6).
Steps steps(std::initializer_list<int> levels, int type, Steps head = {})
{
  for (int level : levels)
    head.append(CVyPlotPreviewScrollArea::RenderTarget{static_cast<quint8>(level), type});
  return head;
}

// Gives each test a new database with a single line in model space. The database is made by the
// host, so the base class sets up first and tears down last.
class PrintPreviewTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    HostVarsTest::SetUp();
    db = host->createDatabase(true);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(100, 50, 0));
    // Colour index 1 is red; the canvas test counts pure red pixels to find this line on the page.
    line->setColorIndex(1);
    space->appendOdDbEntity(line);
  }
  void TearDown() override
  {
    db.release();
    HostVarsTest::TearDown();
  }
  OdDbObjectId layoutId(const OdString& name) const
  {
    OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
    return layouts->getAt(name);
  }
  // Waits (bounded) until the condition holds, letting the render thread's results arrive.
  static bool waitFor(const std::function<bool()>& done, int ms = 20000)
  {
    QElapsedTimer timer;
    timer.start();
    // Handling events here is what lets queued results arrive. The condition is asked at least
    // twice, and once more after the time is up, so it must be repeatable without side effects.
    while (!done() && timer.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }
  OdDbDatabasePtr db;
};
} // namespace

TEST(PrintPreviewLevels, TheLadderAndTheStepsOfEachStart)
{
  struct Case
  {
    double ratio;
    int level;
    bool noFinalPass;
    Steps expected;
  };
  // Each level halves the scale: 0.3 lies nearer level 2 (0.25) than level 1 (0.5), 0.45 nearer
  // level 1, and ratios beyond either end stay at 0 or 7. The first pass takes the start level,
  // the next finer one and level 0, then the rest; from level 1 the next finer is already 0, so 0
  // comes twice. The second pass, of type 6, runs from the start level up to 7 and is left out
  // with noFinalPass.
  const Case cases[] = {
    {0.3, 2, false, steps({2, 3, 4, 5, 6, 7}, 6, steps({2, 1, 0, 3, 4, 5, 6, 7}, 0))},
    {0.45, 1, false, steps({1, 2, 3, 4, 5, 6, 7}, 6, steps({1, 0, 0, 2, 3, 4, 5, 6, 7}, 0))},
    {2.0, 0, false, steps({0, 1, 2, 3, 4, 5, 6, 7}, 6, steps({0, 1, 2, 3, 4, 5, 6, 7}, 0))},
    {0.8, 0, false, steps({0, 1, 2, 3, 4, 5, 6, 7}, 6, steps({0, 1, 2, 3, 4, 5, 6, 7}, 0))},
    {1.0 / 128, 7, false, steps({7}, 6, steps({7, 6, 0, 5, 4, 3, 2, 1}, 0))},
    {0.001, 7, true, steps({7, 6, 0, 5, 4, 3, 2, 1}, 0)},
    {0.3, 2, true, steps({2, 1, 0, 3, 4, 5, 6, 7}, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const int level = CVyPlotPreviewScrollArea::LevelForRatio(c.ratio);
    EXPECT_EQ(level, c.level);
    const Steps got = CVyPlotPreviewScrollArea::StepsForLevel(level, c.noFinalPass);
    EXPECT_EQ(got, c.expected);
    EXPECT_LE(got.size(), CVyPlotPreviewScrollArea::kMaxSteps);
  }
  // From level 2: eight steps in the first pass and six (2 to 7) in the second. From level 0 both
  // passes have eight.
  EXPECT_EQ(CVyPlotPreviewScrollArea::StepsForLevel(2, false).size(), 14);
  EXPECT_EQ(CVyPlotPreviewScrollArea::StepsForLevel(0, false).size(), 16);
}

TEST_F(PrintPreviewTest, TheCanvasGetsEveryLevelAndZoomsByWholeNotchesUpToThePaper)
{
  // The engine, dialog and status bar are declared before the canvas that is given their
  // addresses, so they are destroyed after it.
  CVyPlPreviewEngine engine;
  CVyPreviewParameters params = CVyPlPreviewEngine::ParametersForLayout(db, layoutId(L"Model"));
  ASSERT_EQ(params.layouts.size(), 1u);
  QDialog dialog;
  QStatusBar status;
  CVyPlotPreviewScrollArea canvas(&dialog, &engine, &status, nullptr, nullptr, params, nullptr);
  canvas.resize(800, 600);
  canvas.show();
  canvas.reset();
  ASSERT_TRUE(waitFor([&] { return canvas.GetPercentDone() >= 100; })) << canvas.GetPercentDone();
  // The percentage alone is not taken as proof of the images: each level must also hold one, and
  // the pointer is tested before the image behind it.
  ASSERT_TRUE(waitFor([&] {
    for (int k = 0; k < CVyPlotPreviewScrollArea::kLevels; ++k)
      if (!canvas.levelImage(k) || canvas.levelImage(k)->isNull())
        return false;
    return true;
  }));
  const QSizeF full = canvas.fullImageSize();
  // A4 at the device's 150 dpi, and each level half the one before.
  EXPECT_EQ(full.toSize(), QSize(1240, 1754));
  EXPECT_EQ(canvas.levelImage(0)->size(), QSize(1240, 1754));
  // Level 3 is an eighth of full size: 1240 / 8 = 155 and 1754 / 8 = 219.25, cut to 219.
  EXPECT_EQ(canvas.levelImage(3)->size(), QSize(155, 219));
  EXPECT_EQ(canvas.levelType(0), kPreviewFinal);
  // The red line is on the white page.
  const QImage& page = *canvas.levelImage(0);
  int red = 0;
  // Every second pixel in both directions is enough, and only exact red counts, so blended edge
  // pixels add nothing.
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2)
      red += page.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_GT(red, 100);
  EXPECT_EQ(page.pixel(2, 2), qRgb(255, 255, 255));

  host->setZOOMFACTOR(60);
  // Sends the wheel event straight to the canvas, which handles it before the call returns, so the
  // page rectangle can be read at once. A delta of 120 is one notch.
  auto wheel = [&](int delta) {
    const QPointF centre(400, 300);
    QWheelEvent event(centre, canvas.mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &event);
  };
  // All widths below are relative to this one. At ZOOMFACTOR 60 a notch in divides the width by
  // 0.9, so two give before / 0.81 and a notch out returns to before / 0.9.
  const double before = canvas.pageRect().width();
  wheel(120);
  EXPECT_NEAR(canvas.pageRect().width(), before / 0.9, 1e-6);
  wheel(60); // half a notch waits for the other half
  EXPECT_NEAR(canvas.pageRect().width(), before / 0.9, 1e-6);
  wheel(60);
  EXPECT_NEAR(canvas.pageRect().width(), before / 0.81, 1e-6);
  wheel(-120);
  EXPECT_NEAR(canvas.pageRect().width(), before / 0.9, 1e-6);
  // Forty notches would enlarge the page about 67 times, so the paper's size decides where it
  // ends.
  for (int i = 0; i < 40; ++i)
    wheel(120);
  EXPECT_NEAR(canvas.pageRect().width(), full.width(), 1.0);
  // repaint() paints at once, where update() would only schedule it, so the texts are read after
  // the last zoom is drawn.
  canvas.repaint();
  EXPECT_EQ(canvas.zoomText(), QStringLiteral("Zoom: 100% (maximum)"));
  EXPECT_EQ(canvas.paperText(), QStringLiteral("Paper size: 210 x 297 mm"));
  EXPECT_EQ(canvas.qualityText(), QStringLiteral("Print quality: 150dpi"));
  EXPECT_FALSE(canvas.progressVisible());
}

TEST_F(PrintPreviewTest, TheLayoutStateGivesEveryLayoutItsSettingsBack)
{
  const OdDbObjectId ids[] = {layoutId(L"Model"), layoutId(L"Layout1")};
  // Opens the layout anew on each call, so the name comes from the database, and closes it again
  // with the temporary pointer.
  auto device = [&](const OdDbObjectId& id) { return OdDbLayout::cast(id.openObject())->getPlotCfgName(); };
  auto media = [](const wchar_t* name) {
    OdDbPlotSettingsPtr s = OdDbPlotSettings::createObject();
    OdDbPlotSettingsValidator::instance()->setPlotCfgName(s, L"DWG To PDF.pc3", name);
    return s;
  };
  const OdString before[] = {device(ids[0]), device(ids[1])};
  OdDbObjectIdArray layouts;
  layouts.append(ids[0]);
  layouts.append(ids[1]);

  // One override per layout: each gets its own.
  {
    CVyPlPlotInfo info;
    info.setLayouts(layouts);
    OdArray<OdDbPlotSettingsPtr> overrides;
    overrides.append(media(L"ISO_A3_(297.00_x_420.00_MM)"));
    overrides.append(media(L"ISO_A1_(594.00_x_841.00_MM)"));
    info.setOverrideSettings(overrides);
    // The overrides hold only while this object lives; the block ends it, so the checks after the
    // brace see the restored settings.
    CVyLayoutState state(layouts, info);
    EXPECT_EQ(OdDbLayout::cast(ids[1].openObject())->getCanonicalMediaName(),
              OdString(L"ISO_A1_(594.00_x_841.00_MM)"));
    EXPECT_EQ(OdDbLayout::cast(ids[0].openObject())->getCanonicalMediaName(),
              OdString(L"ISO_A3_(297.00_x_420.00_MM)"));
  }
  EXPECT_EQ(device(ids[0]), before[0]);
  EXPECT_EQ(device(ids[1]), before[1]);

  // Fewer overrides than layouts: all take the validated settings.
  {
    CVyPlPlotInfo info;
    info.setLayouts(layouts);
    OdArray<OdDbPlotSettingsPtr> overrides;
    overrides.append(media(L"ISO_A4_(210.00_x_297.00_MM)"));
    info.setOverrideSettings(OdArray<OdDbPlotSettingsPtr>());
    CVyPlPlotInfo validated = info;
    validated.setOverrideSettings(overrides);
    // Validation has to run while the A4 override is set. The overrides are then emptied, so the
    // A4 medium found below can only come from the validated settings.
    CVyPlPlotInfoValidator().validate(validated);
    validated.setOverrideSettings(OdArray<OdDbPlotSettingsPtr>());
    CVyLayoutState state(layouts, validated);
    for (const OdDbObjectId& id : ids)
      EXPECT_EQ(OdDbLayout::cast(id.openObject())->getCanonicalMediaName(),
                OdString(L"ISO_A4_(210.00_x_297.00_MM)"));
  }
  EXPECT_EQ(device(ids[0]), before[0]);
  EXPECT_EQ(device(ids[1]), before[1]);

  // An SDK error half way (a reactor of the second layout refuses its change) reaches the
  // caller, with the first layout already given back.
  {
    struct Refusing : OdDbObjectReactor
    {
      void openedForModify(const OdDbObject*) override { throw OdError(eNotApplicable); }
    };
    OdStaticRxObject<Refusing> refusing;
    // Attached before the state is built, so the first change to the second layout throws, when
    // the first layout has already been handled.
    OdDbLayout::cast(ids[1].openObject(OdDb::kForWrite))->addReactor(&refusing);
    CVyPlPlotInfo info;
    info.setLayouts(layouts);
    OdArray<OdDbPlotSettingsPtr> overrides;
    overrides.append(media(L"ISO_A3_(297.00_x_420.00_MM)"));
    overrides.append(media(L"ISO_A3_(297.00_x_420.00_MM)"));
    info.setOverrideSettings(overrides);
    bool threw = false;
    try {
      // A constructor that throws never gets its object's destructor run, so the first layout must
      // be given back before the error leaves the constructor.
      CVyLayoutState state(layouts, info);
    } catch (const OdError&) {
      threw = true;
    }
    EXPECT_TRUE(threw);
    // The reactor lives on the stack of this block; the layout must drop it before it is
    // destroyed.
    OdDbLayout::cast(ids[1].openObject(OdDb::kForWrite))->removeReactor(&refusing);
  }
  EXPECT_EQ(device(ids[0]), before[0]);
  EXPECT_EQ(device(ids[1]), before[1]);

  // An id that is no layout and an override that is missing change nothing and fail nothing.
  {
    // Three ids meet three overrides, so they pair by position: Layout1 gets the missing one, and
    // the model space record, which is no layout, gets the last.
    OdDbObjectIdArray mixed = layouts;
    mixed.append(db->getModelSpaceId());
    CVyPlPlotInfo info;
    info.setLayouts(mixed);
    OdArray<OdDbPlotSettingsPtr> overrides;
    overrides.append(media(L"ISO_A3_(297.00_x_420.00_MM)"));
    overrides.append(OdDbPlotSettingsPtr());
    overrides.append(media(L"ISO_A3_(297.00_x_420.00_MM)"));
    info.setOverrideSettings(overrides);
    CVyLayoutState state(mixed, info);
    EXPECT_EQ(device(ids[1]), before[1]);
  }
  EXPECT_EQ(device(ids[0]), before[0]);
  EXPECT_EQ(device(ids[1]), before[1]);
}

TEST_F(PrintPreviewTest, TheWindowAnswersOneAfterPrintAndTwoAfterClose)
{
  CVyPlPreviewEngine engine;
  CVyPreviewParameters params = CVyPlPreviewEngine::ParametersForLayout(db, layoutId(L"Model"));
  struct Case
  {
    int action; // index in the tool bar's order
    int expected;
  };
  for (const Case c : {Case{0, 1}, Case{5, 2}}) {
    SCOPED_TRACE(c.action);
    CVyDlgPlotPreview window(&engine, params);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(window.actions6().size(), 6);
    CVyScriptedAnswer answer;
    // Stands in for the user while exec() runs. trigger() calls its slots directly, so the result
    // is already set when it is read.
    answer.apply = [&](QDialog* dialog) {
      auto* preview = static_cast<CVyDlgPlotPreview*>(dialog);
      preview->actions6()[c.action]->trigger();
      return dialog->result();
    };
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgPlotPreview"), answer);
    EXPECT_EQ(window.exec(), c.expected);
  }
  // A device that may not plot has no Print.
  engine.setPlotAllowed(false);
  CVyDlgPlotPreview window(&engine, params);
  // An action's visibility is its own flag, so it can be checked without showing the window.
  EXPECT_FALSE(window.actions6()[0]->isVisible());
}
