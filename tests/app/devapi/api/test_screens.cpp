// The display side of the developer API on a document with a display device: the graphics screen
// and the text window of the main window, the status bar's progress meter, whole and per-entity
// redraws, regenerations, the background colour, the colour dialog answered by script, and the
// entry points that only report failure.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "apitestsupport.h"
#include "cvydisplaydevice.h"
#include "cvyeventprocessor.h"
#include "cvygdidisplay.h"
#include "cvygsmodelimpl.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/fakesystemservices.h"

using namespace noru::test::devapi;

namespace
{
// A main window whose text window shows when asked, unless it is told to stay as it is.
class ScreenFrame : public noru::test::FakeMainFrame
{
public:
  using FakeMainFrame::FakeMainFrame;
  bool textShown = false;
  // While set, requests to show or hide the text window are ignored, which lets a test see how a
  // screen call reports a switch that did not happen.
  bool stuck = false;
  int clears = 0;
  bool IsTextWindowVisible() const override { return textShown; }
  void ShowTextWindow(bool show) override
  {
    if (!stuck)
      textShown = show;
  }
  void ClearCommandWindow() override { ++clears; }
};

class ScreenDocument : public ApiDocument
{
public:
  // Borrowed from the fixture. Null stands for a document without a display device.
  CVyDisplayDevice* device = nullptr;
  CVyDisplayDeviceBase* GetVyDisplayDevice() override { return device; }
};

class ScreensTest : public ApiTest
{
protected:
  void SetUp() override
  {
    ApiTest::SetUp();
    CVyScriptedAnswers::Clear();
    apiHub.mainFrame = &frame;
    screen.database = drawing.get();
    screen.device = &device;
    device.onSize(40, 30);
    hub.manager.documents.push_back(&screen);
    shown.SetDatabase(&screen);
  }
  void TearDown() override
  {
    shown.SetDatabase(nullptr);
    // A leftover answer means that a dialog the test counted on never asked for it, so this turns
    // a silent miss into a failure.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    // One test switches the interface off for the whole process. Restoring it here keeps later
    // tests unaffected even if that test ends early.
    CVyTestUtils::SetGUIEnabled(true);
    ApiTest::TearDown();
  }
  // qpx_name is an array and cannot be returned from a function, so this struct carries it.
  struct Name
  {
    qpx_name words = {0, 0};
  };
  // Adds a line to model space and also leaves its id in lineId: the API calls take the name,
  // while the checks on the graphics model take the id.
  Name lineName()
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(3, 4, 0));
    lineId = space->appendOdDbEntity(line);
    Name name;
    CVyAPI::GetEntityName(lineId, name.words);
    return name;
  }
  // Null when the drawing has no graphics model or one of another class, so a test has to check it
  // before use.
  CVyGsModelImpl* model() { return dynamic_cast<CVyGsModelImpl*>(drawing->GetVyGsModel()); }

  noru::test::FakeStatusBar bar;
  ScreenFrame frame{&bar};
  OdStaticRxObject<ScreenDocument> screen;
  // Built with the address of screen, so it must be declared after it. Members are destroyed in
  // reverse order, which ends the device before its document.
  CVyDisplayDevice device{&screen, new CVyGDIDisplayContext(nullptr)};
  // A second API object, bound to the document that has a device. The fixture's api stays on one
  // without, and tests compare how the two answer.
  CQPXWrapper shown;
  OdDbObjectId lineId;
};

TEST_F(ScreensTest, TheScreensAnswerWhatTheMainWindowShows)
{
  EXPECT_EQ(QPX_OK, api.qpx_textscr());
  EXPECT_TRUE(frame.textShown);
  EXPECT_EQ(QPX_OK, api.qpx_textpage()) << "already shown";
  EXPECT_TRUE(frame.textShown);
  EXPECT_EQ(QPX_OK, api.qpx_graphscr()) << "the graphics screen is what shows now";
  EXPECT_FALSE(frame.textShown);
  EXPECT_EQ(QPX_OK, api.qpx_graphscr());
  // The flag is set directly and the window then refuses to change. The error can only come from
  // looking at the window again after the request.
  frame.textShown = true;
  frame.stuck = true;
  EXPECT_EQ(QPX_ERROR, api.qpx_graphscr()) << "the text window stayed";
  EXPECT_EQ(QPX_OK, api.qpx_cleartextscr());
  EXPECT_EQ(1, frame.clears);

  apiHub.mainFrame = nullptr;
  // Member pointers run the same check over five calls. The unchanged clear count afterwards shows
  // that none of them reached the old frame.
  for (int (CVyAPI::*screenCall)() : {&CVyAPI::qpx_graphscr, &CVyAPI::qpx_textscr, &CVyAPI::qpx_textpage,
                                      &CVyAPI::qpx_cleartextscr, &CVyAPI::qpx_hide_progress_bar})
    EXPECT_EQ(QPX_ERROR, (api.*screenCall)());
  EXPECT_EQ(1, frame.clears);
}

TEST_F(ScreensTest, TheProgressMeterStartsMovesAndStops)
{
  EXPECT_EQ(QPX_OK, api.qpx_activate_progress_barW(L"Counting"));
  EXPECT_EQ(QPX_OK, api.qpx_set_progress_state(40));
  EXPECT_EQ(QPX_OK, api.qpx_hide_progress_bar());
  EXPECT_EQ(QPX_OK, api.qpx_activate_progress_barA("Zählen"));
  EXPECT_EQ(QPX_OK, api.qpx_activate_progress_barW(nullptr));
  // The events are compared in order. No "stop" stands between the last two starts, so starting a
  // meter again does not end the running one, and a null label arrives as an empty text.
  EXPECT_EQ(QStringList({QStringLiteral("start Counting"), QStringLiteral("meter 40"), QStringLiteral("stop"),
                         QString::fromUtf8("start Zählen"), QStringLiteral("start ")}),
            bar.events);
  noru::test::FakeMainFrame bare;
  apiHub.mainFrame = &bare;
  EXPECT_EQ(QPX_ERROR, api.qpx_activate_progress_barW(L"none")) << "a window without a status bar";
  EXPECT_EQ(QPX_ERROR, api.qpx_set_progress_state(1));
}

TEST_F(ScreensTest, AWholeRedrawPaintsUnlessTheDeveloperOptionsSaySo)
{
  host->setDEVOPTIONS(0);
  const int before = device.GetUpdateCount();
  ASSERT_EQ(QPX_OK, shown.qpx_redraw(nullptr, 0));
  EXPECT_EQ(before + 1, device.GetUpdateCount());
  const qpx_name notAnEntity = {0, 0x7fffffffffffull};
  ASSERT_EQ(QPX_OK, shown.qpx_redraw(notAnEntity, 3)) << "a name that is no entity redraws the whole display";
  EXPECT_EQ(before + 2, device.GetUpdateCount());
  // With the option at 1 the call still reports success but paints nothing, so the update count
  // stays at before + 2.
  host->setDEVOPTIONS(1);
  ASSERT_EQ(QPX_OK, shown.qpx_redraw(nullptr, 0));
  EXPECT_EQ(before + 2, device.GetUpdateCount());
  host->setDEVOPTIONS(0);
  {
    // The helper marks a paint as being in progress for as long as it lives. The inner block ends
    // that state before qpx_regen, which is expected to paint again.
    QPaintEvent paint(QRect(0, 0, 1, 1));
    CVyQtEventHelper inside(&paint);
    ASSERT_EQ(QPX_OK, shown.qpx_redraw(nullptr, 0));
    EXPECT_EQ(before + 2, device.GetUpdateCount()) << "not from inside a paint";
  }
  ASSERT_EQ(QPX_OK, shown.qpx_regen());
  EXPECT_EQ(before + 3, device.GetUpdateCount());
  EXPECT_EQ(QPX_OK, api.qpx_redraw(nullptr, 0)) << "a document without a window has nothing to paint";
  EXPECT_EQ(QPX_ERROR, api.qpx_regen());
  // Having no window and having no document differ: a redraw succeeds in the first case and fails
  // in the second, while a regeneration fails in both.
  shown.SetDatabase(nullptr);
  EXPECT_EQ(QPX_ERROR, shown.qpx_redraw(nullptr, 0));
  EXPECT_EQ(QPX_ERROR, shown.qpx_regen());
}

TEST_F(ScreensTest, AnEntityRedrawTellsTheGraphicsModelItsMode)
{
  const Name line = lineName();
  ASSERT_NE(nullptr, model());
  const int before = device.GetUpdateCount();
  // The steps run on one entity and build on each other. Mode 3 highlights, 2 hides but keeps the
  // highlight, 4 drops the highlight but leaves the entity hidden, 1 draws it again and 7 changes
  // nothing.
  struct
  {
    int mode;
    bool drawn;
    bool highlighted;
  } steps[] = {{1, true, false}, {3, true, true}, {2, false, true}, {4, false, false}, {1, true, false},
               {7, true, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.mode);
    ASSERT_EQ(QPX_OK, shown.qpx_redraw(line.words, step.mode));
    EXPECT_EQ(step.drawn, model()->IsDrawn(lineId));
    EXPECT_EQ(step.highlighted, model()->IsHighlighted(lineId));
  }
  EXPECT_EQ(before, device.GetUpdateCount()) << "the whole display is left to the next paint";
  // The redraw only marks the device as out of date, which is why the update count above has not
  // moved.
  EXPECT_FALSE(device.IsValid());
}

TEST_F(ScreensTest, TheBackgroundComesFromTheDisplayDevice)
{
  // The colour comes back with its outer bytes swapped: 0x332211 goes in and 0x112233 comes out.
  // Three different bytes are used because a grey would look right even without the swap.
  device.SetBackgroundColor(0x00332211);
  std::uint32_t rgb = 0;
  ASSERT_EQ(QPX_OK, shown.qpx_getbackgroundcolorref(&rgb));
  EXPECT_EQ(0x112233u, rgb);
  EXPECT_EQ(QPX_ERROR, shown.qpx_getbackgroundcolorref(nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_getbackgroundcolorref(&rgb)) << "no display device";
}

struct ColourCase
{
  const char* answer; // null: cancelled
  int flag;
  int result;
  // The expected output. It stays at the starting value -1 when the call fails, which shows that a
  // refused or cancelled dialog writes nothing.
  int number;
};

class ColourDialogTest : public ScreensTest, public ::testing::WithParamInterface<ColourCase>
{};

TEST_P(ColourDialogTest, TheChosenColourBecomesANumberOrNothing)
{
  const ColourCase& c = GetParam();
  // The answer has to be queued before the call, since the dialog takes it while the call runs.
  // Result 1 accepts with the given text and 0 cancels.
  if (c.answer)
    CVyScriptedAnswers::PushResult(QStringLiteral("CVyQtColorPicker"), 1, QString::fromUtf8(c.answer));
  else
    CVyScriptedAnswers::PushResult(QStringLiteral("CVyQtColorPicker"), 0);
  int number = -1;
  EXPECT_EQ(c.result, api.qpx_getcolorindex(0, 3, c.flag, &number));
  EXPECT_EQ(c.number, number);
}

INSTANTIATE_TEST_SUITE_P(
  Answers, ColourDialogTest,
  ::testing::Values(ColourCase{"ByLayer", 1, QPX_OK, 256}, ColourCase{"ByBlock", 1, QPX_OK, 0},
                    ColourCase{"5", 0, QPX_OK, 5}, ColourCase{"255", 1, QPX_OK, 255},
                    ColourCase{nullptr, 1, QPX_ERROR, -1},
                    // Not offered without the flag, nor true colours at all: the dialog refuses them.
                    ColourCase{"ByLayer", 0, QPX_ERROR, -1}, ColourCase{"10,20,30", 1, QPX_ERROR, -1}));

TEST_F(ScreensTest, TheColourDialogNeedsAnOutputAndCancelsInARunWithoutInterface)
{
  int number = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_getcolorindex(0, 1, 1, nullptr));
  // 256, the number for ByLayer, is the highest valid start value, so 257 is refused.
  EXPECT_EQ(QPX_ERROR, api.qpx_getcolorindex(0, 257, 1, &number));
  CVyTestUtils::SetGUIEnabled(false);
  EXPECT_EQ(QPX_ERROR, api.qpx_getcolorindex(0, 1, 1, &number));
  EXPECT_EQ(-1, number);
}

TEST_F(ScreensTest, ContoursAndPictureExportOnlyReportFailure)
{
  const Name line = lineName();
  double first[3] = {1, 2, 3}, second[3] = {4, 5, 6};
  EXPECT_EQ(QPX_ERROR, api.qpx_pcontour(line.words, 0, first, second));
  // The process id keeps runs that share the temporary directory from finding each other's file.
  const QString target = QDir::temp().filePath(QStringLiteral("noru-screens-%1.wmf").arg(QCoreApplication::applicationPid()));
  EXPECT_EQ(QPX_ERROR, api.qpx_wmfoutW(target.toStdWString().c_str(), 0, 1, L'm', first, second, 100, 100));
  EXPECT_EQ(QPX_ERROR, api.qpx_wmfoutA(target.toUtf8().constData(), 0, 1, 'm', first, second, 100, 100));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(1.0, first[0]);
}
} // namespace
