/*
 * Takes the point request, and Draggen beside it, through typed answers, scripted waits, real
 * window events, nesting, cancelling, reactors and trackers. A request reads typed-ahead text
 * first and waits only when that gives no answer; a wait is then answered by the next entry of
 * testHost.scriptedWaits or by events that a timer sends to the window. Text, waits and timers
 * therefore have to be in place before the call. Many tests end by checking that one context, the
 * base one, is left and that no tracker stays active.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>

#include "cvycustomevent.h"
#include "cvyinputcontextreactor.h"
#include "cvytracker.h"
#include "cvyusertrackers.h"
#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
// One row: the typed text and the rules of the request, then what it must give. The point is
// compared only where the code is 5100.
struct TypedCase
{
  const wchar_t* typed;
  int initget;
  bool withDefault;
  int code;
  OdGePoint3d point;
  const wchar_t* userInput;
  bool invalidShown;
};

class TypedPointTest : public InputTest, public ::testing::WithParamInterface<TypedCase>
{};

TEST_P(TypedPointTest, AnswersFromTypedAheadInput)
{
  const TypedCase& c = GetParam();
  typeAhead(c.typed);
  // No row answers with this point, so a LASTPOINT that was kept can be told from one that was
  // written.
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  const OdGePoint3d def(7, 8, 0);
  if (c.initget)
    document->io.Initget(c.initget);
  OdGePoint3d result(-1, -1, -1);
  const int code = document->io.GetPoint(L"Specify point", c.withDefault ? &def : nullptr, nullptr, result);
  EXPECT_EQ(c.code, code);
  EXPECT_EQ(0, testHost.waits) << "typed-ahead input needs no wait";
  if (code == 5100) {
    EXPECT_TRUE(result.isEqualTo(c.point)) << result.x << "," << result.y;
    EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(c.point));
  } else {
    EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)))
      << "a failed request keeps LASTPOINT";
  }
  EXPECT_EQ(CVyString(c.userInput), document->io.GetUserInput());
  // The row answered by the default has no typed text, so there is no echo to look for.
  if (code == 5100 && c.userInput[0]) {
    // On the prompt's line, which it ends, as if it had been typed there.
    EXPECT_TRUE(inputHub.prompts.contains(QString::fromWCharArray(c.userInput) + QLatin1Char('\n')))
      << "the answer is echoed";
  }
  EXPECT_EQ(c.invalidShown, inputHub.prompts.contains(QStringLiteral("\nInvalid point.")));
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// Flag 1 refuses an empty answer, so "\n1,2 " shows the message and goes on to 1,2. Flag 0x80 lets
// any text end the request with -5005, which turns even "10" into text. Without it "hello" is
// refused with the message, while "drag" is passed over silently, and the next answer is read.
INSTANTIATE_TEST_SUITE_P(
  Answers, TypedPointTest,
  ::testing::Values(TypedCase{L"3,4 ", 0, false, 5100, OdGePoint3d(3, 4, 0), L"3,4", false},
                    TypedCase{L"3,4,5\n", 0, false, 5100, OdGePoint3d(3, 4, 5), L"3,4,5", false},
                    TypedCase{L"\n", 0, true, 5100, OdGePoint3d(7, 8, 0), L"", false},
                    TypedCase{L"\n", 0, false, -5005, OdGePoint3d(), L"", false},
                    TypedCase{L"\n1,2 ", 1, false, 5100, OdGePoint3d(1, 2, 0), L"1,2", true},
                    TypedCase{L"drag 5,6 ", 0, false, 5100, OdGePoint3d(5, 6, 0), L"5,6", false},
                    TypedCase{L"hello 5,6 ", 0, false, 5100, OdGePoint3d(5, 6, 0), L"5,6", true},
                    TypedCase{L"hello ", 0x80, false, -5005, OdGePoint3d(), L"hello", false},
                    TypedCase{L"10 ", 0x80, false, -5005, OdGePoint3d(), L"10", false}));

// One row: where the rubber line ends, and the point that the typed 10 must give from the base (1,
// 1, 0).
struct DistanceCase
{
  OdGePoint3d rubberEnd;
  OdGePoint3d expected;
};

class DirectDistanceTest : public InputTest, public ::testing::WithParamInterface<DistanceCase>
{};

TEST_P(DirectDistanceTest, ANumberGoesAlongTheRubberLine)
{
  typeAhead(L"10 ");
  const OdGePoint3d base(1, 1, 0);
  // Stands in for the cursor, which gives a typed distance its direction.
  document->io.SetRubberLinePoint(&GetParam().rubberEnd);
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Next point", nullptr, &base, result));
  EXPECT_TRUE(result.isEqualTo(GetParam().expected)) << result.x << "," << result.y;
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(GetParam().expected));
}

// From (1, 1, 0) to (4, 5, 0) is (3, 4, 0), of length 5. Stretched to 10 it is (6, 8, 0), which
// added to the base gives (7, 9, 0). The second row points straight up, so only z changes.
INSTANTIATE_TEST_SUITE_P(Distances, DirectDistanceTest,
                         ::testing::Values(DistanceCase{OdGePoint3d(4, 5, 0), OdGePoint3d(7, 9, 0)},
                                           DistanceCase{OdGePoint3d(1, 1, 3), OdGePoint3d(1, 1, 10)}));

// A cursor on the base point gives no direction: the distance is refused (no zero-length
// answer at the base) and the request asks again.
TEST_F(InputTest, ADistanceWithoutADirectionIsRefusedAndAskedAgain)
{
  typeAhead(L"10 3,3 ");
  // A run that passes does not get here, as 3,3 is typed already; a second refusal would end in a
  // cancel instead of an endless wait.
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  const OdGePoint3d base(1, 1, 0);
  // The rubber line ends at its own base, so its direction has no length that could be stretched
  // to 10.
  document->io.SetRubberLinePoint(&base);
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Next point", nullptr, &base, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(3, 3, 0))) << result.x << "," << result.y;
  EXPECT_TRUE(inputHub.prompts.contains(
    QStringLiteral("\nA distance needs a direction: point the cursor the way to go, or enter a point.")))
    << inputHub.prompts.join(QLatin1Char('|')).toStdString();
}

TEST_F(InputTest, LimitsRefuseAPointAndAskAgain)
{
  drawing->setLIMCHECK(true);
  drawing->setLIMMIN(OdGePoint2d(0, 0));
  drawing->setLIMMAX(OdGePoint2d(10, 10));
  // 20,20 lies outside the limits of 0 to 10 and is refused with a message; 2,2 lies inside and is
  // taken from the same typed text.
  typeAhead(L"20,20 2,2 ");
  // Nothing more is typed: a refusal of the second point would cancel instead of hanging.
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(2, 2, 0)));
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("\nOutside drawing boundaries")));
}

TEST_F(InputTest, AClickInTheDrawingWindowEndsTheWaitWithTheCursorPoint)
{
  document->window.show();
  const QPoint pixel(300, 100);
  const OdGePoint3d expected = document->view.ScreenToWorld(QPointF(pixel));
  // A timer of 0 fires once the event loop runs, and here that happens inside the wait. A click
  // sent before the call would find no request to answer.
  QTimer::singleShot(0, [&] { QTest::mouseClick(&document->window, Qt::LeftButton, Qt::NoModifier, pixel); });
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  EXPECT_EQ(1, testHost.waits);
  EXPECT_NEAR(expected.x, result.x, 1e-9);
  EXPECT_NEAR(expected.y, result.y, 1e-9);
  EXPECT_TRUE(document->io.GetTrackerStack().empty());
  EXPECT_TRUE(document->io.GetTrackers().empty());
}

TEST_F(InputTest, TypedInputWakesTheWait)
{
  typeAhead(L"");
  // Leaves the parser without any text, so that the request has to wait.
  parser->ClearBuffer();
  QTimer::singleShot(0, [&] {
    OdResBufPtr more = OdResBuf::newRb(5005);
    more->setString(OdString(L"6,7 "));
    // The buffer is filled before the event is posted, so the text is there when the event reaches
    // the wait. Qt owns a posted event and deletes it after delivery.
    parser->SetBuffer(more, false);
    QCoreApplication::postEvent(&document->window, new CVyCustomEvent(1264, document.get()));
  });
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(6, 7, 0)));
}

TEST_F(InputTest, WhileExitingEveryRequestIsCancelled)
{
  // Neither text nor a wait is queued: the three requests below each have to notice this flag and
  // return -5002 without waiting.
  testHost.exiting = true;
  OdGePoint3d result;
  EXPECT_EQ(-5002, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  bool dialog = false;
  CVyString file;
  EXPECT_EQ(-5002, document->io.GetFileName(dialog, L"File", L"", nullptr, &file));
  EXPECT_EQ(-5002, document->io.MessageBox(false, L"Save?", L"", 4));
  EXPECT_EQ(0, testHost.waits);
  EXPECT_TRUE(document->io.GetTrackers().empty()) << "no tracker is pushed";
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

TEST_F(InputTest, ARequestOfAnInactiveDocumentIsCancelled)
{
  // With no active document at all, the request's own document is not the active one either.
  testHost.active = nullptr;
  OdGePoint3d result;
  EXPECT_EQ(-5002, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
}

TEST_F(InputTest, NestedRequestsRestoreTheOuterTrackers)
{
  CVyTracker outerExtra(L"outer");
  CVyTracker innerExtra(L"inner");
  std::vector<CVyTracker*> outerTrackers{&outerExtra};
  std::vector<CVyTracker*> innerTrackers{&innerExtra};
  // Looks at the engine's list anew on each call, so one helper serves before, during and after
  // the inner request.
  auto active = [&](CVyTracker* t) {
    const auto& all = document->io.GetTrackers();
    return std::find(all.begin(), all.end(), t) != all.end();
  };
  int innerCode = 0;
  bool outerBackAfterInner = false;
  // The outer request runs this wait, and the GetPoint inside it runs the second one of the queue.
  // The context count is 2 here, for the base and the outer request, and 3 in the inner wait.
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl* io) {
    EXPECT_TRUE(active(&outerExtra));
    EXPECT_EQ(2, io->GetInputContextCount());
    OdGePoint3d inner;
    innerCode = io->GetPoint(L"Inner", nullptr, nullptr, inner, nullptr, nullptr, false, &innerTrackers);
    // Taken right after the inner request has returned and while the outer one is still waiting,
    // the moment at which its trackers must be back.
    outerBackAfterInner = active(&outerExtra) && !active(&innerExtra);
    return pointAnswer(OdGePoint3d(1, 2, 0));
  });
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl* io) {
    EXPECT_TRUE(active(&innerExtra));
    EXPECT_FALSE(active(&outerExtra)) << "only the innermost request's trackers are active";
    EXPECT_EQ(3, io->GetInputContextCount());
    EXPECT_TRUE(io->IsPending());
    return pointAnswer(OdGePoint3d(5, 5, 0));
  });
  OdGePoint3d outer;
  ASSERT_EQ(
    5100, document->io.GetPoint(L"Outer", nullptr, nullptr, outer, nullptr, nullptr, false, &outerTrackers));
  EXPECT_EQ(5100, innerCode);
  EXPECT_TRUE(outerBackAfterInner);
  EXPECT_TRUE(outer.isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_TRUE(document->io.GetTrackers().empty());
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// The code that the wait delivers comes out of the request unchanged, for each of the three.
TEST_F(InputTest, CancelAndInterruptionEndThePointRequest)
{
  for (int type : {-5002, 5027, -5001}) {
    testHost.scriptedWaits.push_back([type](CVyUserIOImpl*) { return typeAnswer(type); });
    OdGePoint3d result;
    EXPECT_EQ(type, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  }
}

// Records the events it hears, and may change the reactor list while it hears one.
class LogReactor : public CVyInputContextReactorExtended
{
public:
  // The reactors of a test write to one log held by reference, so the log shows their order among
  // each other; it has to outlive them.
  LogReactor(std::vector<std::string>& log, const std::string& name) : m_log(log), m_name(name) {}
  // Runs after the event has been logged, while the engine is still going through its reactors.
  std::function<void()> onEnd;
  // Counting does nothing, because the reactor lives on the test's stack and must not delete
  // itself.
  void addRef() override {}
  void release() override {}
  void BeginGetPoint(CVyUserIO*) override { m_log.push_back(m_name + ":begin"); }
  void EndGetPoint(int code, CVyUserIO*, const OdGePoint3d&) override
  {
    m_log.push_back(m_name + ":end " + std::to_string(code));
    if (onEnd)
      onEnd();
  }
  void BeginModifier(CVyUserIO*) override { m_log.push_back(m_name + ":modifier"); }

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Has the basic interface only, to show that an event of the extended one passes it by.
class PlainReactor : public CVyInputContextReactor
{
public:
  int modifiers = 0;
  void addRef() override {}
  void release() override {}
};

TEST_F(InputTest, ReactorsHearBeginAndEndInOrder)
{
  std::vector<std::string> log;
  LogReactor a(log, "a"), b(log, "b");
  document->io.AddInputContextReactor(&a);
  document->io.AddInputContextReactor(&b);
  typeAhead(L"1,1 ");
  OdGePoint3d result;
  document->io.GetPoint(L"P", nullptr, nullptr, result);
  // The order is that of registration, and both reactors hear the begin before either hears the
  // end.
  EXPECT_EQ((std::vector<std::string>{"a:begin", "b:begin", "a:end 5100", "b:end 5100"}), log);
  // Taken off before the reactors go out of scope, as the engine was given their bare addresses.
  document->io.RemoveInputContextReactor(&a);
  document->io.RemoveInputContextReactor(&b);
}

TEST_F(InputTest, ReactorsChangingTheListDuringADispatch)
{
  std::vector<std::string> log;
  LogReactor a(log, "a"), b(log, "b"), c(log, "c"), added(log, "added");
  CVyUserIOImpl& io = document->io;
  io.AddInputContextReactor(&a);
  io.AddInputContextReactor(&b);
  io.AddInputContextReactor(&c);
  // Changes the list while it is being told. b is removed before its turn and must not be called,
  // c still is, and the new reactor has to wait for the next event: [a, b, c] reaches a and c, and
  // after that [c, added] is told.
  a.onEnd = [&] {
    io.RemoveInputContextReactor(&a);
    io.RemoveInputContextReactor(&b);
    io.AddInputContextReactor(&added);
  };
  // Fired directly, without a request, so that nothing but the dispatch itself is tested.
  io.Fire_EndGetPoint(5100, OdGePoint3d());
  EXPECT_EQ((std::vector<std::string>{"a:end 5100", "c:end 5100"}), log);
  log.clear();
  io.Fire_EndGetPoint(-5002, OdGePoint3d());
  EXPECT_EQ((std::vector<std::string>{"c:end -5002", "added:end -5002"}), log);

  PlainReactor plain;
  io.AddInputContextReactor(&plain);
  log.clear();
  io.Fire_BeginModifier();
  EXPECT_EQ((std::vector<std::string>{"c:modifier", "added:modifier"}), log) << "only extended reactors";
  io.RemoveInputContextReactor(&plain);
  io.RemoveInputContextReactor(&c);
  io.RemoveInputContextReactor(&added);
}
} // namespace

namespace
{
TEST_F(InputTest, AWaitTellsTheCommandWindowHistoryAndRecorder)
{
  // Set before the request, and read inside the wait, where the current value has to come from it.
  host->setOSMODE(5);
  OdUInt16 osmodeInWait = 0;
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl* io) {
    osmodeInWait = io->GetCurrentOSMODE();
    return pointAnswer(OdGePoint3d(2, 3, 0));
  });
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  EXPECT_EQ(5, osmodeInWait) << "the running object snaps come from OSMODE";
  // The order counts: the wait is reported before the history hears of it, and the point comes
  // last. 5009 is the type of the answer record, 5100 the code of the finished request.
  EXPECT_EQ((std::vector<std::string>{"switch", "switch", "waited 5009", "history 5009", "point 5100"}),
            testHost.told);
}
} // namespace

namespace
{
// Kept outside the fixture, because the callback is a plain function and has no object to store
// its calls in; the test sets both values before each run.
int s_scans = 0;
int s_scanResult = 5100;
// Writes the point's x and y into the last column of the matrix, which is its translation, and
// returns the result chosen by the test, so that a row can make the callback fail.
int scanMove(double* point, double (*matrix)[4])
{
  ++s_scans;
  matrix[0][3] = point[0];
  matrix[1][3] = point[1];
  return s_scanResult;
}

// One row: the typed text, what the callback returns, and the code of the request.
struct DragCase
{
  const wchar_t* typed;
  int scanResult;
  int code;
};

class DraggenTest : public InputTest, public ::testing::WithParamInterface<DragCase>
{};

TEST_P(DraggenTest, DragsWithTheCallersTransformation)
{
  s_scans = 0;
  s_scanResult = GetParam().scanResult;
  typeAhead(GetParam().typed);
  // Makes "b" an answer of its own, which the last row uses.
  document->io.Initget(0, {CVyInitgetKeyword{L"_Base", L"Base"}});
  // Passed in empty and checked to be empty afterwards, so a tracker of the request that stayed in
  // the caller's list would be noticed.
  std::vector<CVyTracker*> trackers;
  OdGePoint3d point;
  EXPECT_EQ(GetParam().code, document->io.Draggen(L"Second point", nullptr, &scanMove, 2, &point, &trackers));
  EXPECT_TRUE(trackers.empty()) << "the pick box is the request's own";
  if (GetParam().code == 5100) {
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(4, 2, 0)));
    EXPECT_EQ(1, s_scans) << "the final point is handed to the callback";
    EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(point));
  }
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// In the second row the point itself is good, yet the callback's -5001 turns the request into a
// cancel, -5002. The third row ends with the keyword Base, before a point is given.
INSTANTIATE_TEST_SUITE_P(Answers, DraggenTest,
                         ::testing::Values(DragCase{L"4,2 ", 5100, 5100}, DragCase{L"4,2 ", -5001, -5002},
                                           DragCase{L"b ", 5100, -5005}));
} // namespace

namespace
{
TEST_F(InputTest, AnInterruptionEndsTheWaitOnlyOfAnInterruptibleCommand)
{
  testHost.interruptible = true;
  QTimer::singleShot(
    0, [&] { QCoreApplication::postEvent(&document->window, new CVyCustomEvent(1309, document.get())); });
  OdGePoint3d result;
  EXPECT_EQ(5027, document->io.GetPoint(L"Pick", nullptr, nullptr, result));

  // The same event must now have no effect. The click is sent from a second timer, after the
  // interruption, so the request has to survive the one and end with the other: 5100, not 5027.
  testHost.interruptible = false;
  document->window.show();
  QTimer::singleShot(0, [&] {
    QCoreApplication::postEvent(&document->window, new CVyCustomEvent(1309, document.get()));
    QTimer::singleShot(
      0, [&] { QTest::mouseClick(&document->window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150)); });
  });
  EXPECT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
}

TEST_F(InputTest, ASkipRequestMakesTheRequestWaitAgain)
{
  document->window.show();
  const QPoint second(320, 60);
  QTimer::singleShot(0, [&] {
    // Asked for before the first click, so the answer of that click is dropped and the request
    // waits again. The second click has a timer of its own, so that it falls into the second wait.
    document->io.RequestSkipCurrentInput();
    QTest::mouseClick(&document->window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTimer::singleShot(0,
                       [&] { QTest::mouseClick(&document->window, Qt::LeftButton, Qt::NoModifier, second); });
  });
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, nullptr, result));
  EXPECT_EQ(2, testHost.waits);
  // The wish to skip is used up by one answer; if it stayed set, the second click would be dropped
  // as well.
  EXPECT_FALSE(document->io.IsSkipCurrentInputRequested());
  // Worked out from the second pixel, so a result taken from the first click at (10, 10) would
  // fail.
  const OdGePoint3d expected = document->view.ScreenToWorld(QPointF(second));
  EXPECT_NEAR(expected.x, result.x, 1e-9);
  EXPECT_NEAR(expected.y, result.y, 1e-9);
}
} // namespace

// A text answer is echoed as it was typed: escaped where it has markup characters, and the same
// whether its characters lie below the surrogates or above them.
TEST_F(InputTest, ATextAnswerIsEchoedAsTyped)
{
  struct Case
  {
    const wchar_t* typed;
    QString echoed;
  };
  // U+00E9 lies below the surrogate range D800 to DFFF and U+FF21 above it. Both the ASCII and the
  // wider texts come once with a character to escape and once without, and the echo ends with a
  // line end where the typed text had a blank.
  const Case cases[] = {
    {L"a<b&c ", QStringLiteral("a&lt;b&amp;c\n")},
    {L"plain ", QStringLiteral("plain\n")},
    {L"\uFF21\u00E9<x ", QString::fromWCharArray(L"\uFF21\u00E9&lt;x\n")},
    {L"\uFF21\u00E9 ", QString::fromWCharArray(L"\uFF21\u00E9\n")},
  };
  for (const Case& c : cases) {
    // Cleared, so that an echo from an earlier pass cannot satisfy the check.
    inputHub.prompts.clear();
    typeAhead(c.typed);
    // With 0x80 any text is an answer, so the request ends with -5005 and echoes it instead of
    // refusing it as an invalid point.
    document->io.Initget(0x80);
    OdGePoint3d result;
    EXPECT_EQ(-5005, document->io.GetPoint(L"Specify point", nullptr, nullptr, result));
    EXPECT_TRUE(inputHub.prompts.contains(c.echoed)) << inputHub.prompts.join(QStringLiteral("|")).toStdString();
  }
}

// The request's own tracker, made only once the request needs it, is the one the waits show: the
// caller's tracker under the engine's name, with the rubber line from the base when there is one,
// the same object through every wait of one request, and the one that a typed "drag" reaches.
struct WaitedTrackerCase
{
  const wchar_t* typed;
  bool withBase;
  int initget;
  // Answers of the waits before the point that ends the request.
  std::vector<const wchar_t*> refusedAnswers;
  // Whether the caller's tracker must have its preview on when the request is over.
  bool previewAfter;
};

class WaitedTrackerTest : public InputTest, public ::testing::WithParamInterface<WaitedTrackerCase>
{};

TEST_P(WaitedTrackerTest, TheWaitsShowTheRequestsOwnTracker)
{
  const WaitedTrackerCase& c = GetParam();
  typeAhead(c.typed);
  // Nothing typed: the request waits at once.
  if (!*c.typed)
    parser->ClearBuffer();
  CVyEdInputTracker caller(document.get(), nullptr);
  // Off at the start, so a preview found on at the end shows that "drag" got through the request's
  // own tracker to this one.
  caller.EnablePreview(false);
  const OdGePoint3d base(1, 2, 0);
  std::vector<CVyTracker*> seen;
  // Runs inside each wait. It finds the request's tracker among the active ones by its class and
  // stores its address, so that the waits can be compared after the request.
  auto look = [&](CVyUserIOImpl* io) {
    CVyUserIOTracker* own = nullptr;
    for (CVyTracker* t : io->GetTrackers())
      if (auto* user = dynamic_cast<CVyUserIOTracker*>(t))
        own = user;
    // A missing tracker is reported and the helper returns, but the wait still gives its answer,
    // so the request can end.
    EXPECT_NE(nullptr, own);
    if (!own)
      return;
    seen.push_back(own);
    EXPECT_EQ(CVyString(L"CVyUserIOTracker"), own->GetName());
    EXPECT_EQ(&caller, own->GetUserTracker());
    // The cast tells which kind the request made: a tracker with a rubber line exactly when a base
    // was passed, and otherwise one without.
    auto* line = dynamic_cast<CVyUserIOLineTracker*>(own);
    EXPECT_EQ(c.withBase, line != nullptr);
    if (line) {
      EXPECT_TRUE(line->GetBasePoint().isEqualTo(base));
      // Initget's 32 dashes the rubber line, as the request's rules stood when it started.
      EXPECT_EQ((c.initget & 0x20) != 0, line->GetLine()->isDashed());
    }
  };
  // Each of these waits answers with a text that does not end the request, so the request waits
  // again and takes the next one. The text is captured by copy, because the loop variable is gone
  // when the wait runs.
  for (const wchar_t* refused : c.refusedAnswers)
    testHost.scriptedWaits.push_back([&, refused](CVyUserIOImpl* io) {
      look(io);
      OdResBufPtr answer = OdResBuf::newRb(5005);
      answer->setString(OdString(refused));
      return answer;
    });
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl* io) {
    look(io);
    return pointAnswer(OdGePoint3d(5, 6, 0));
  });
  if (c.initget)
    document->io.Initget(c.initget);
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Pick", nullptr, c.withBase ? &base : nullptr, result, &caller,
                                        nullptr, false));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(5, 6, 0)));
  // One look for each refused answer and one for the final point: {"hello", "more"} makes three.
  ASSERT_EQ(c.refusedAnswers.size() + 1, seen.size());
  for (CVyTracker* t : seen)
    EXPECT_EQ(seen.front(), t) << "one tracker for the request's length";
  EXPECT_EQ(c.previewAfter, caller.IsPreviewEnabled());
  EXPECT_TRUE(document->io.GetTrackers().empty());
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// The typed "hello " is refused before the first wait, so only one wait follows. In the last row
// "drag" arrives twice, typed ahead and as the answer of a wait, and the preview stays on instead
// of switching back.
INSTANTIATE_TEST_SUITE_P(Requests, WaitedTrackerTest,
                         ::testing::Values(WaitedTrackerCase{L"", false, 0, {}, false},
                                           WaitedTrackerCase{L"", true, 0, {}, false},
                                           WaitedTrackerCase{L"", true, 0x20, {L"hello", L"more"}, false},
                                           WaitedTrackerCase{L"hello ", true, 0, {}, false},
                                           WaitedTrackerCase{L"drag ", true, 0, {}, true},
                                           WaitedTrackerCase{L"drag ", false, 0, {L"drag"}, true}));
