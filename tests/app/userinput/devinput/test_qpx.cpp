/*
 * Checks the requests that answer with result records: GetInputQPX, which returns a linked list,
 * and GetGrReadQPX, which fills one record and a type number. Answers come from scripted waits,
 * from Qt events passed through UpdateTrackers, or from typed-ahead text that needs no wait.
 * describe() turns a list into one string, so that a whole answer is compared at once, and List
 * frees it when the test ends. Waits and typed text have to be set up before the request is
 * called.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "support/userinput/trackertestsupport.h"
#include "userinput/cvyqpxtrackers.h"

using namespace noru::test::userinput;

namespace
{
// The list as text: "5003:4|5009:1,2,0|...".
std::string describe(const qpx_resbufW* list)
{
  // A null list gives an empty string, so a request that returned nothing shows as a plain
  // mismatch.
  std::string out;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next) {
    if (!out.empty())
      out += "|";
    out += std::to_string(rb->type);
    switch (rb->type) {
    case QPX_T_SHORT:
      out += ":" + std::to_string(rb->value.shortValue);
      break;
    case QPX_T_REAL:
      // QString::number drops trailing zeros, so 150.0 reads "150" and 12.5 reads "12.5", where
      // std::to_string would write six decimals.
      out += ":" + QString::number(rb->value.real).toStdString();
      break;
    case QPX_T_POINT3D:
      out += ":" + QString::number(rb->value.point[0]).toStdString() + "," +
             QString::number(rb->value.point[1]).toStdString() + "," + QString::number(rb->value.point[2]).toStdString();
      break;
    case QPX_T_STRING:
      out += ":" + QString::fromWCharArray(rb->value.string).toStdString();
      break;
    // A type without a case above prints its number alone, whereas an empty string still prints
    // its colon, as in "5005:".
    default:
      break;
    }
  }
  return out;
}

struct ListDeleter
{
  void operator()(qpx_resbufW* list) const { vyQpxReleaseList(list); }
};
using List = std::unique_ptr<qpx_resbufW, ListDeleter>;

// Fixture whose helpers build waits. eventWait() wraps an event and click() a button press; both
// only return a function, which the test itself has to push to testHost.scriptedWaits.
class DevInputTest : public RecordingInputTest
{
protected:
  void SetUp() override
  {
    RecordingInputTest::SetUp();
    document->view.setFieldHeight(10.0);
  }
  // A wait in which the event reaches the request's trackers; the answer is what they posted.
  std::function<OdResBufPtr(CVyUserIOImpl*)> eventWait(std::function<std::unique_ptr<QEvent>()> make)
  {
    // The wait captures a function that makes the event, not the event: std::function needs a
    // callable that can be copied, and a captured unique_ptr cannot be.
    return [this, make](CVyUserIOImpl* engine) {
      const std::size_t before = recordingHub.sent.size();
      std::unique_ptr<QEvent> event = make();
      engine->UpdateTrackers(event.get());
      // An event that no tracker answers ends the wait as a cancel.
      if (recordingHub.sent.size() == before)
        return OdResBuf::newRb(-5002);
      return recordingHub.sent.back().chain;
    };
  }
  std::function<OdResBufPtr(CVyUserIOImpl*)> click(Qt::MouseButton button, const QPointF& at)
  {
    return eventWait([button, at] {
      return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
    });
  }
  // The world point at device (200, 150), the view's centre.
  OdGePoint3d centre() const { return document->view.ScreenToWorld(QPointF(200, 150)); }
};

TEST_F(DevInputTest, InputAnsweredWithAClickGivesThePointForm)
{
  // The wait ends on the press with the cursor's final point.
  testHost.scriptedWaits.push_back([](CVyUserIOImpl* engine) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    engine->UpdateTrackers(&press);
    return pointAnswer(engine->GetCursor().GetFinalPoint());
  });
  List list(document->io.GetInputQPX(L"Point: ", 0));
  const OdGePoint3d p = centre();
  // Built with the same QString::number as describe(), so both sides round alike.
  const std::string xyz = QString::number(p.x).toStdString() + "," + QString::number(p.y).toStdString() + ",0";
  // The point stands in the list twice, and the string after it is empty because nothing was
  // typed; for the typed "3,4 " it carries that text.
  EXPECT_EQ("5003:4|5009:" + xyz + "|5009:" + xyz + "|5005:|5003:3", describe(list.get()));
  EXPECT_EQ(1, document->io.GetInputContextCount()) << "the request is closed";
}

TEST_F(DevInputTest, InputOutsideTheLimitsAsksAgain)
{
  drawing->setLIMCHECK(true);
  drawing->setLIMMIN(OdGePoint2d(100, 100));
  drawing->setLIMMAX(OdGePoint2d(200, 200));
  // With limits from (100, 100) to (200, 200) the answer (1, 1) is refused and the next one, (150,
  // 150), is taken, which makes two waits.
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(1, 1, 0)); });
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(150, 150, 0)); });
  List list(document->io.GetInputQPX(L"Point: ", 0));
  EXPECT_EQ("5003:4|5009:150,150,0|5009:150,150,0|5005:|5003:3", describe(list.get()));
  EXPECT_EQ(2, testHost.waits);
  EXPECT_EQ(2, recordingHub.prompts.count(QStringLiteral("Point: "))) << "the same question again";
  // The message is fetched from the engine, so the test does not fix its wording.
  EXPECT_TRUE(recordingHub.prompts.contains(QString(document->io.GetInitGetErrorPrompt(CVyUserIOImpl::kCalledPoint).toQString())));
}

// One row: the typed text, with the blank that ends the answer, and the expected list in the form
// of describe().
struct TypedCase
{
  const wchar_t* typed;
  const char* list;
};

class TypedInputTest : public DevInputTest, public ::testing::WithParamInterface<TypedCase>
{};

TEST_P(TypedInputTest, TypedAheadAnswersTakeTheirForm)
{
  document->io.Initget(0, {CVyInitgetKeyword{L"Yes", L"Yes"}, CVyInitgetKeyword{L"No", L"No"}});
  typeAhead(GetParam().typed);
  List list(document->io.GetInputQPX(L"Answer: ", 0));
  EXPECT_EQ(GetParam().list, describe(list.get()));
  EXPECT_EQ(0, testHost.waits);
}

// The first 5003 value differs by row: 4 for a point, 2 for a number, 8 for text that is neither,
// and 512 for a keyword, where the full "Yes" replaces the typed "y".
INSTANTIATE_TEST_SUITE_P(
  Forms, TypedInputTest,
  ::testing::Values(TypedCase{L"3,4 ", "5003:4|5009:3,4,0|5009:3,4,0|5005:3,4|5003:3"},
                    TypedCase{L"12.5 ", "5003:2|5001:12.5|5005:12.5|5003:2"},
                    TypedCase{L"hello ", "5003:8|5005:hello|5003:2"},
                    TypedCase{L"y ", "5003:512|5005:Yes|5005:Yes|5003:1|5003:2"}));

TEST_F(DevInputTest, CancelledInputIsTheCancelList)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  List list(document->io.GetInputQPX(L"Point: ", 0));
  // A cancel still gives a list, of one record, not a null pointer.
  EXPECT_EQ("5003:1", describe(list.get()));
}

struct ClickCase
{
  Qt::MouseButton button;
  int type;
};

class GrReadClickTest : public DevInputTest, public ::testing::WithParamInterface<ClickCase>
{};

TEST_P(GrReadClickTest, AButtonGivesItsTypeAndThePoint)
{
  testHost.scriptedWaits.push_back(click(GetParam().button, QPointF(200, 150)));
  int type = 0;
  qpx_resbufW result{};
  EXPECT_EQ(5100, document->io.GetGrReadQPX(0, &type, &result, false));
  EXPECT_EQ(GetParam().type, type);
  // Asserted, because the lines below read the point from the value, which holds one only for this
  // type.
  ASSERT_EQ(QPX_T_POINT3D, result.type);
  EXPECT_NEAR(centre().x, result.value.point[0], 1e-9);
  EXPECT_NEAR(centre().y, result.value.point[1], 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GrReadClickTest,
                         ::testing::Values(ClickCase{Qt::RightButton, 25}, ClickCase{Qt::LeftButton, 3}));

TEST_F(DevInputTest, GrReadTracksTheMouseWithTheTrackFlag)
{
  // A move without a button is an answer here because the request is made with its last argument
  // true; the click and key tests pass false.
  testHost.scriptedWaits.push_back(eventWait([] {
    return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::NoButton,
                                         Qt::NoModifier);
  }));
  int type = 0;
  qpx_resbufW result{};
  EXPECT_EQ(5100, document->io.GetGrReadQPX(0, &type, &result, true));
  EXPECT_EQ(5, type);
  // The result is compared with the rubber line point that the request leaves behind, not with the
  // world point of the pixel.
  const OdGePoint3d rubber = document->io.GetRubberLinePoint();
  EXPECT_NEAR(rubber.x, result.value.point[0], 1e-9);
  EXPECT_NEAR(rubber.y, result.value.point[1], 1e-9);
}

TEST_F(DevInputTest, GrReadKeysAndTypedAheadText)
{
  testHost.scriptedWaits.push_back(
    eventWait([] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }));
  int type = 0;
  qpx_resbufW result{};
  EXPECT_EQ(5100, document->io.GetGrReadQPX(0, &type, &result, false));
  EXPECT_EQ(2, type);
  ASSERT_EQ(QPX_T_SHORT, result.type);
  EXPECT_EQ('a', result.value.shortValue);

  // Typed-ahead text answers the second request without a wait, and gives the whole word as a
  // string record where the key press gave a single character code.
  typeAhead(L"abc ");
  qpx_resbufW text{};
  EXPECT_EQ(5100, document->io.GetGrReadQPX(0, &type, &text, false));
  EXPECT_EQ(2, type);
  ASSERT_EQ(QPX_T_STRING, text.type);
  EXPECT_EQ(QStringLiteral("abc"), QString::fromWCharArray(text.value.string));
  // The string in the record is the caller's to free.
  odrxFree(text.value.string);
}

TEST_F(DevInputTest, GrReadEscapeCancels)
{
  testHost.scriptedWaits.push_back(
    eventWait([] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); }));
  int type = 0;
  qpx_resbufW result{};
  EXPECT_EQ(-5002, document->io.GetGrReadQPX(0, &type, &result, false));
}

TEST_F(DevInputTest, GrReadWithoutAResultRecordFailsAndLeavesNoRequestOpen)
{
  int type = 0;
  EXPECT_EQ(-5001, document->io.GetGrReadQPX(0, &type, nullptr, false));
  EXPECT_EQ(81, document->io.GetQPXErrno());
  EXPECT_EQ(1, document->io.GetInputContextCount());

  // State left behind by the failed request would show here: the typed text must reach the new
  // request and be read as (7, 8, 0).
  typeAhead(L"7,8 ");
  OdGePoint3d point;
  EXPECT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, point)) << "the next request runs normally";
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(7, 8, 0)));
}
} // namespace
