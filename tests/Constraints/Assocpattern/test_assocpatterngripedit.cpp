// Editing arrays by their grips: the modes each grip offers and the one chosen for all grips,
// drags of a grip in its mode, the grip commands with typed and picked answers (their checks and
// messages), and the grey circle or arc drawn while a polar array's command waits.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include <QString>
#include <QStringList>

#include "Assocpattern/Properties/AssocpatternGripEdit.h"
#include "Assocpattern/Properties/AssocpatternGripPoints.h"
#include "Assocpattern/Properties/AssocpatternMultiModesGripPE.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "Assocpattern/commands/VyCircularArrayTracker.h"
#include "Assocpattern/commands/VyCommandMultiGripPattern.h"
#include "DbArc.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "StaticRxObject.h"
#include "cvydocument.h"
#include "cvyproperties.h"
#include "cvyuserio.h"

#include "stubcommandcontext.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using namespace noru::test;

const double kPi = 3.141592653589793;

double deg(double radians) { return radians * 180.0 / kPi; }

// Answers a grip command's requests from a script: a point, a typed text or a cancel.
class ScriptedIO : public CVyUserIO
{
public:
  // One scripted reply: status is what AskPoint returns, 5100 along with a point and -5005 along
  // with a text.
  struct Answer
  {
    int status;
    OdGePoint3d point;
    QString text;
  };
  std::deque<Answer> answers;
  QStringList lines;
  QStringList prompts;

  void point(const OdGePoint3d& p) { answers.push_back({5100, p, QString()}); }
  void type(const QString& t) { answers.push_back({-5005, OdGePoint3d(), t}); }

  void Write(const CVyString& text) override { lines << text.toQString(); }
  const CVyString& GetUserInput() const override { return m_input; }
  // Plays back one answer a call and notes the prompt even when none is left. The text goes to
  // m_input, where GetUserInput finds it; a point answer carries an empty text and so wipes what
  // was typed before.
  int AskPoint(const CVyString& prompt, const OdGePoint3d*, CVyEdInputTracker*, bool,
               OdGePoint3d& out) override
  {
    prompts << prompt.toQString();
    // An exhausted script counts as a cancel, so a command that keeps asking comes to an end.
    if (answers.empty())
      return -5002;
    // Copied, because pop_front destroys the queue's element.
    const Answer a = answers.front();
    answers.pop_front();
    out = a.point;
    m_input = CVyString(a.text);
    return a.status;
  }

private:
  CVyString m_input;
};

// A document with just enough behind it to run a command: the scripted input and a command context
// that points back to it. Database, view and selection are null, so a command has to reach its
// array through the hot grip.
class Document : public CVyDocument
{
public:
  ScriptedIO io;
  OdStaticRxObject<StubCommandContext> context;
  Document() { context.document = this; }
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return &context; }
  CVyUserIO* GetVyUserIO() override { return &io; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

QStringList labelsOf(const std::vector<CVyGripMode>& modes)
{
  QStringList out;
  for (const CVyGripMode& m : modes)
    out << m.DisplayString.toQString();
  return out;
}

class AssocpatternGripEditTest : public DbTest
{
protected:
  // The array and property modules start on top of the base suite and are taken down in the
  // reverse order.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_db = newDrawing();
    m_grips.Init();
    m_modes.Init();
  }
  void TearDown() override
  {
    // Some tests leave a local grip set registered. It is gone by now, so the document must stop
    // pointing to it before anything else runs.
    CVyGripPointSetEx::SetInstance(&m_document, nullptr);
    OdDbBlockReferencePtr none;
    // Resets the chosen mode with a null entity, as no array is needed for that.
    m_modes.reset(none.get());
    m_modes.Uninit();
    m_grips.Uninit();
  }
  // Adds a circle of radius 1 to model space and returns its id in the array form that the service
  // takes as source objects.
  OdDbObjectIdArray circleAt(const OdGePoint3d& centre)
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setDatabaseDefaults(m_db);
    c->setCenter(centre);
    c->setRadius(1);
    OdDbObjectIdArray ids;
    ids.append(ms->appendOdDbEntity(c));
    return ids;
  }
  // Rows run along Y, 10 apart unless said otherwise; columns along X.
  OdDbObjectId rectangular(int rows, int columns, int levels = 1, double rowSpacing = 10)
  {
    OdDbObjectId id;
    EXPECT_EQ(5100, m_service.createRectangularArrayAssoc(circleAt(OdGePoint3d()), rows, rowSpacing, 0,
                                                          levels, 5, OdGePoint3d(), OdGeVector3d::kZAxis,
                                                          columns, 10, kPi / 2, id));
    return id;
  }
  // Centre (100, 0), source at (110, 0): radius 10.
  OdDbObjectId polar(int items, double fillDegrees, int rows = 1, int levels = 1, int direction = 1)
  {
    OdDbObjectId id;
    const double fill = fillDegrees * kPi / 180.0;
    // On a full circle the last item must not land on the first, so 6 items over 360 degrees are
    // 60 apart. An open fill has one gap less than items: 4 over 90 degrees are 30 apart. The max
    // keeps a single item from dividing by zero.
    const double step = fillDegrees >= 360.0 ? fill / items : fill / std::max(1, items - 1);
    EXPECT_EQ(5100, m_service.createPolarArrayAssoc(circleAt(OdGePoint3d(110, 0, 0)), rows, 10, 0, levels, 5,
                                                    OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0),
                                                    OdGeVector3d::kZAxis, items, step, fill, 0, false,
                                                    direction, id));
    return id;
  }
  // Asks the modes extension about a grip made on the spot from the key alone, so the array need
  // not really have such a grip. The call has to succeed even where the list comes back empty.
  QStringList modesAt(const OdDbObjectId& id, int key, unsigned* current = nullptr)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    CAssocpatternCustomGrip grip(OdGePoint3d(), key);
    std::vector<CVyGripMode> modes;
    unsigned now = 0;
    EXPECT_TRUE(m_modes.getGripModes(entity, &grip, modes, now));
    if (current)
      *current = now;
    return labelsOf(modes);
  }
  // The array's grip of the key as its grip extension makes it; owned by the caller's set.
  CAssocpatternCustomGrip* gripOf(const OdDbObjectId& id, int key, CVyGripPointSetEx& set)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    EXPECT_TRUE(set.Collect(entity));
    for (int i = 0; i < set.GetCount(); ++i)
      if (auto* grip = dynamic_cast<CAssocpatternCustomGrip*>(set.GetAt(i)))
        if (grip->GetKey() == key)
          return grip;
    ADD_FAILURE() << "no grip " << key;
    return nullptr;
  }
  // Moves the grip by an offset from where it stands, not to a point. The set has to live until
  // the move is done, since it owns the grip, and the write-opened reference closes on return, so
  // the tests can then read the new parameters.
  void drag(const OdDbObjectId& id, int key, const OdGeVector3d& offset)
  {
    CVyGripPointSetEx set;
    CAssocpatternCustomGrip* grip = gripOf(id, key, set);
    ASSERT_TRUE(grip);
    OdDbBlockReferencePtr ref = id.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(VyAssocGripEdit::MoveGripAt(*grip, ref, offset, ref->blockTransform()), 0);
  }
  // Goes from the array's block reference to the action body that controls it. The parameters are
  // fetched anew on each call, so a test sees the values after its edit.
  OdDbAssocArrayCommonParametersPtr params(const OdDbObjectId& id)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    OdDbAssocArrayActionBodyPtr body =
      OdDbAssocArrayActionBody::getControllingActionBody(entity).safeOpenObject();
    return body->parameters();
  }
  OdDbAssocArrayRectangularParametersPtr rect(const OdDbObjectId& id)
  {
    return OdDbAssocArrayRectangularParameters::cast(params(id));
  }
  OdDbAssocArrayPolarParametersPtr polarOf(const OdDbObjectId& id)
  {
    return OdDbAssocArrayPolarParameters::cast(params(id));
  }
  // Runs a grip command with the array's grip of the key hot; the first answer is the grip's.
  int runCommand(CVyCommandMultiGripPattern& command, const OdDbObjectId& id, int key,
                 const std::vector<QString>& typed)
  {
    CVyGripPointSetEx set;
    OdDbEntityPtr entity = id.safeOpenObject();
    set.Collect(entity);
    // The command has to change this array, so the reading access is given up before it runs.
    entity.release();
    CAssocpatternCustomGrip* grip = nullptr;
    for (int i = 0; i < set.GetCount() && !grip; ++i)
      if (auto* g = dynamic_cast<CAssocpatternCustomGrip*>(set.GetAt(i)))
        if (g->GetKey() == key)
          grip = g;
    EXPECT_TRUE(grip);
    if (!grip)
      return 0;
    // Makes the grip at this point hot, which is how the command learns what to edit.
    set.SetHotAt(grip->gripPoint(), 1e-6);
    CVyGripPointSetEx::SetInstance(&m_document, &set);
    // The command asks for the grip first; the typed texts answer the questions after it. Once
    // they are used up, the next question is cancelled.
    m_document.io.point(grip->gripPoint());
    for (const QString& t : typed)
      m_document.io.type(t);
    const int status = command.Execute(&m_document.context);
    // The set dies with this function, so the document must not keep its address.
    CVyGripPointSetEx::SetInstance(&m_document, nullptr);
    return status;
  }

  OdDbDatabasePtr m_db;
  CAssocpatternUtilsImpl m_service;
  OdStaticRxObject<CVyAssocBlockRefGripPointsPE> m_grips;
  OdStaticRxObject<CAssocpatternMultiModesGripPE> m_modes;
  OdStaticRxObject<Document> m_document;
};

// Whole turns taken off or added in one step, as the loops of subtracting 360 gave, for any size.
TEST(AssocpatternAngleTurns, AnglesOfAnySizeComeWithinATurnAtOnce)
{
  // The slack is how far past 360 an angle may lie and still be left alone. The column within is
  // the expected result of WithinOneTurn, notBelow that of NotBelowZero.
  struct Case
  {
    double degrees, slack, within, notBelow;
  };
  // 720 comes down to 360 and not to 0, so a full turn stays a full turn. 1e20 leaves 280 when
  // divided by 360, hence 280 from above and 360 - 280 = 80 from below. NotBelowZero leaves
  // positive angles alone, whatever their size.
  const Case cases[] = {{725, 1e-10, 5, 725},        {720, 1e-10, 360, 720},      {360, 0, 360, 360},
                        {360.00000000005, 1e-10, 360.00000000005, 360.00000000005},
                        {1e20, 1e-10, 280, 1e20},    {-90, 1e-10, -90, 270},      {-360, 1e-10, -360, 0},
                        {-1e20, 1e-10, -1e20, 80},   {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(VyAssocGripEdit::WithinOneTurn(c.degrees, c.slack), c.within, 1e-9) << c.degrees;
    EXPECT_NEAR(VyAssocGripEdit::NotBelowZero(c.degrees, c.slack), c.notBelow, 1e-9) << c.degrees;
  }
  // Counts worked out in reals past the bound come back one past it.
  EXPECT_EQ(VyAssocGripEdit::CountOf(1e30), kOdDbAssocArrayMaxItems + 1);
  EXPECT_EQ(VyAssocGripEdit::CountOf(-1e30), -kOdDbAssocArrayMaxItems - 1);
  EXPECT_EQ(VyAssocGripEdit::CountOf(std::nan("")), kOdDbAssocArrayMaxItems + 1);
  EXPECT_EQ(VyAssocGripEdit::CountOf(7.9), 7);
}

TEST_F(AssocpatternGripEditTest, EachGripListsTheModesOfItsKeyAndArray)
{
  struct Case
  {
    const char* what;
    OdDbObjectId id;
    int key;
    QStringList labels;
  };
  // The same key means different things by kind of array: 2 is the last row of a rectangular one
  // and the radius of a polar one. The lists also follow the counts. A base grip offers the counts
  // of directions that hold a single item, so 3x4x1 is left with levels only; two levels offer
  // their spacing, five the total, and polar items switch from the angle between to the fill angle
  // likewise.
  const Case cases[] = {
    {"base of 1x1x1", rectangular(1, 1), 1, {"Move", "Row Count", "Column Count", "Level Count"}},
    {"base of 3x4x1", rectangular(3, 4), 1, {"Move", "Level Count"}},
    {"last row", rectangular(3, 1), 2, {"Row Count", "Total Row Spacing"}},
    {"levels of 2", rectangular(2, 2, 2), 2048, {"Level Count", "Level Spacing"}},
    {"levels of 5", rectangular(2, 2, 5), 2048, {"Level Count", "Total Level Spacing"}},
    {"corner", rectangular(2, 2), 128, {"Row and Column Count", "Total Row and Column Spacing"}},
    {"polar 2 items", polar(2, 180), 256, {"Element Count", "Angle Between"}},
    {"polar 6 items", polar(6, 300), 256, {"Element Count", "Fill Angle"}},
    {"full circle 2x2", polar(6, 360, 2, 2), 2, {"Stretch Radius", "Element Count", "Fill Angle"}},
    {"half circle 2x2", polar(4, 180, 2, 2), 2, {"Stretch Radius"}},
    {"half circle 1x1", polar(4, 180), 2, {"Stretch Radius", "Level Count", "Row Count"}},
    {"no such key", rectangular(3, 3), 8, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modesAt(c.id, c.key).join('|').toStdString(), c.labels.join('|').toStdString()) << c.what;

  // The status line keeps its pattern; each mode but Move runs its command.
  OdDbEntityPtr entity = rectangular(3, 1).safeOpenObject();
  CAssocpatternCustomGrip grip(OdGePoint3d(), 2);
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  ASSERT_TRUE(m_modes.getGripModes(entity, &grip, modes, current));
  // Nothing has been chosen yet, so this is the grip's default mode.
  EXPECT_EQ(current, 2u);
  EXPECT_EQ(modes[0].CLIStatusString.toQString(), QStringLiteral("** ROW COUNT **"));
  EXPECT_EQ(modes[0].CLIPromptString.toQString(), QStringLiteral("Specify row count"));
  EXPECT_EQ(modes[1].CommandString.toQString(), QStringLiteral("._TOTALROWSPACING"));
  EXPECT_EQ(modes[1].Action, CVyGripMode::kCommand);
}

// Chooses a mode through a grip of one array and reads it back through another key on an array of
// the other kind. The refused value 64 must leave no trace, and after the reset the second grip
// shows its own default, 4, again.
TEST_F(AssocpatternGripEditTest, TheChosenModeIsOneValueForAllArrayGripsUntilReset)
{
  const OdDbObjectId first = rectangular(3, 1);
  const OdDbObjectId second = polar(4, 180, 2);
  OdDbEntityPtr entity = first.safeOpenObject();
  CAssocpatternCustomGrip grip(OdGePoint3d(), 2);
  EXPECT_FALSE(m_modes.setMode(entity, &grip, 64)) << "not a mode of this grip";
  EXPECT_TRUE(m_modes.setMode(entity, &grip, 8));
  unsigned current = 0;
  modesAt(second, 4, &current);
  EXPECT_EQ(current, 8u);
  m_modes.reset(entity);
  modesAt(second, 4, &current);
  EXPECT_EQ(current, 4u);
}

TEST_F(AssocpatternGripEditTest, DraggingTheLastRowChangesTheCountAndPastTheBaseFlipsTheRows)
{
  const OdDbObjectId out = rectangular(3, 1);
  // The last of 3 rows is at 20 and goes to 45. That is 4 whole spacings of 10 from the base, so 5
  // rows; the half spacing is dropped.
  drag(out, 2, OdGeVector3d(0, 25, 0));
  EXPECT_EQ(rect(out)->rowCount(), 5);
  EXPECT_DOUBLE_EQ(rect(out)->rowSpacing(), 10.0);

  const OdDbObjectId back = rectangular(3, 1);
  // From 20 to -15: one whole spacing on the far side of the base gives 2 rows, and the spacing
  // turns negative.
  drag(back, 2, OdGeVector3d(0, -35, 0));
  EXPECT_EQ(rect(back)->rowCount(), 2);
  EXPECT_DOUBLE_EQ(rect(back)->rowSpacing(), -10.0);

  // Across the rows' axis nothing changes.
  const OdDbObjectId across = rectangular(3, 1);
  drag(across, 2, OdGeVector3d(7, 0, 0));
  EXPECT_EQ(rect(across)->rowCount(), 3);

  // A zero spacing gives no count at all: the rows stay as they are.
  const OdDbObjectId flat = rectangular(3, 1, 1, 0.0);
  drag(flat, 2, OdGeVector3d(0, 25, 0));
  EXPECT_EQ(rect(flat)->rowCount(), 3);

  // In its Move mode the base grip moves the array.
  const OdDbObjectId moved = rectangular(3, 1);
  // The array's base lies at the origin, so the offset is also its new position.
  drag(moved, 1, OdGeVector3d(5, 6, 0));
  OdDbBlockReferencePtr ref = moved.safeOpenObject();
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(5, 6, 0)));
}

TEST_F(AssocpatternGripEditTest, DraggingAPolarAngleGripSetsTheAngleBetweenAndTheFill)
{
  const OdDbObjectId id = polar(4, 90);
  CVyGripPointSetEx set;
  CAssocpatternCustomGrip* grip = gripOf(id, 512, set);
  ASSERT_TRUE(grip);
  // The point at 45 degrees on the circle of radius 10. The 4 items start 30 degrees apart;
  // pulling this grip to 45 sets the angle between them, and three gaps of 45 make the fill 135.
  const OdGePoint3d to(100 + 10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), 0);
  {
    OdDbBlockReferencePtr ref = id.safeOpenObject(OdDb::kForWrite);
    VyAssocGripEdit::MoveGripAt(*grip, ref, to - grip->gripPoint(), ref->blockTransform());
  }
  EXPECT_NEAR(deg(polarOf(id)->fillAngle()), 135.0, 1e-9);
  EXPECT_NEAR(deg(polarOf(id)->angleBetweenItems()), 45.0, 1e-9);
  EXPECT_EQ(polarOf(id)->direction(), OdDbAssocArrayPolarParameters::kCounterClockwise);
}

TEST_F(AssocpatternGripEditTest, RowCountCommandChecksWhatIsTypedAndAsksAgain)
{
  OdStaticRxObject<CVyCommandMultiGripPatternRowCount> command;
  const OdDbObjectId id = rectangular(3, 1);
  // Neither answer is a usable count: the text is refused as invalid and the zero as zero. The
  // command still returns 5100, and the 3 rows stay.
  EXPECT_EQ(runCommand(command, id, 2, {"abc", "0"}), 5100);
  EXPECT_EQ(rect(id)->rowCount(), 3);
  const QStringList& lines = m_document.io.lines;
  // The current count is written ahead of each of the two questions, and each refusal follows its
  // answer.
  EXPECT_EQ(lines.join('|').toStdString(),
            "** ROW COUNT **|Rows = 3|Value must be valid|Rows = 3|Value must be non-zero");
  EXPECT_EQ(m_document.io.prompts.first().toStdString(), "") << "the grip edit's first answer";
  EXPECT_EQ(m_document.io.prompts.last().toStdString(), "Specify row count");

  // The sign of a typed count is dropped, so -5 makes 5 rows.
  EXPECT_EQ(runCommand(command, id, 2, {"-5"}), 5100);
  EXPECT_EQ(rect(id)->rowCount(), 5);
}

TEST_F(AssocpatternGripEditTest, GripCommandsWriteTypedSpacingsAndAngles)
{
  OdStaticRxObject<CVyCommandMultiGripPatternTotalRowSpacing> total;
  const OdDbObjectId four = rectangular(4, 1);
  // A total of 30 over 4 rows is divided by the three gaps between them, which gives 10.
  EXPECT_EQ(runCommand(total, four, 2, {"30"}), 5100);
  EXPECT_DOUBLE_EQ(rect(four)->rowSpacing(), 10.0);

  // One row has no total spacing to divide: the spacing stays.
  OdStaticRxObject<CVyCommandMultiGripPatternTotalColumnSpacing> columns;
  const OdDbObjectId one = rectangular(3, 1);
  EXPECT_EQ(runCommand(columns, one, 1, {"30"}), 5100);
  EXPECT_DOUBLE_EQ(rect(one)->columnSpacing(), 10.0);

  OdStaticRxObject<CVyCommandMultiGripPatternFillAngle> fill;
  struct Case
  {
    const char* typed;
    // The expected fill in degrees: 725 loses two whole turns and leaves 5, while 720 stops at a
    // full 360.
    double fill;
  } cases[] = {{"720", 360.0}, {"725", 5.0}, {"135", 135.0}};
  for (const Case& c : cases) {
    const OdDbObjectId id = polar(4, 180);
    EXPECT_EQ(runCommand(fill, id, 256, {c.typed}), 5100);
    EXPECT_NEAR(deg(polarOf(id)->fillAngle()), c.fill, 1e-9) << c.typed;
    // Four items leave three gaps, and the test expects this division at a full 360 too, where the
    // angle between becomes 120.
    EXPECT_NEAR(deg(polarOf(id)->angleBetweenItems()), c.fill / 3, 1e-9) << c.typed;
  }

  OdStaticRxObject<CVyCommandMultiGripPatternAngleBetween> between;
  const OdDbObjectId five = polar(5, 120);
  // Five items 100 degrees apart would need 400 degrees. The fill is held at 360, and as the
  // circle is now closed the angle is shared by all five items: 72.
  EXPECT_EQ(runCommand(between, five, 256, {"100"}), 5100);
  EXPECT_NEAR(deg(polarOf(five)->fillAngle()), 360.0, 1e-9);
  EXPECT_NEAR(deg(polarOf(five)->angleBetweenItems()), 72.0, 1e-9);

  // Escape at a polar command's prompt cancels it.
  OdStaticRxObject<CVyCommandMultiGripPatternStretchRadius> radius;
  // Only the grip itself is answered, so the radius question meets an empty script and gets the
  // cancel.
  EXPECT_EQ(runCommand(radius, five, 2, {}), -5002);
  const double before = polarOf(five)->radius();
  // A negative radius changes nothing, although the command reports 5100; the next run with 25
  // shows that the same grip can still be edited.
  EXPECT_EQ(runCommand(radius, five, 2, {"-5"}), 5100);
  EXPECT_DOUBLE_EQ(polarOf(five)->radius(), before);
  EXPECT_EQ(runCommand(radius, five, 2, {"25"}), 5100);
  EXPECT_DOUBLE_EQ(polarOf(five)->radius(), 25.0);
}

// Sets the command up by hand, since runCommand can only type its later answers. The first point
// picks the grip, the second is the new place of the last row.
TEST_F(AssocpatternGripEditTest, APickedPointBecomesACount)
{
  OdStaticRxObject<CVyCommandMultiGripPatternRowCount> command;
  const OdDbObjectId id = rectangular(3, 1);
  CVyGripPointSetEx set;
  CAssocpatternCustomGrip* grip = gripOf(id, 2, set);
  ASSERT_TRUE(grip);
  const OdGePoint3d at = grip->gripPoint();
  set.SetHotAt(at, 1e-6);
  CVyGripPointSetEx::SetInstance(&m_document, &set);
  m_document.io.point(at);
  // From 20 to 35: three whole spacings from the base and the base row itself make 4, the same
  // rounding as in a drag.
  m_document.io.point(at + OdGeVector3d(0, 15, 0));
  EXPECT_EQ(command.Execute(&m_document.context), 5100);
  EXPECT_EQ(rect(id)->rowCount(), 4);
}

TEST_F(AssocpatternGripEditTest, WithoutAHotGripACommandFailsAndChangesNothing)
{
  OdStaticRxObject<CVyCommandMultiGripPatternRowCount> command;
  rectangular(3, 1);
  // No grip set is registered here; the second call below finds one, but it is empty. Both end
  // with the same failure.
  EXPECT_EQ(command.Execute(&m_document.context), -5001);
  CVyGripPointSetEx empty;
  CVyGripPointSetEx::SetInstance(&m_document, &empty);
  EXPECT_EQ(command.Execute(&m_document.context), -5001);
}

// Checks the helper curve for each shape of array: an arc for an open fill, a circle for a full
// turn, and nothing for a rectangular array.
TEST_F(AssocpatternGripEditTest, TheTrackerDrawsAGreyArcOverTheFillOrTheWholeCircle)
{
  // The source lies at angle 0 from the centre, so a counter-clockwise half turn runs from 0 to
  // pi.
  OdSmartPtr<OdDbEntity> half = CVyCircularArrayTracker(polar(4, 180)).MakeCurve();
  OdDbArcPtr arc = OdDbArc::cast(half);
  ASSERT_FALSE(arc.isNull());
  EXPECT_NEAR(arc->endAngle() - arc->startAngle(), kPi, 1e-9);
  EXPECT_NEAR(arc->startAngle(), 0.0, 1e-9) << "it starts at the source";
  EXPECT_DOUBLE_EQ(arc->radius(), 10.0);
  EXPECT_EQ(arc->color().red(), 153);
  EXPECT_EQ(arc->color().green(), 153);

  // Clockwise, the half arc ends at the source.
  OdDbArcPtr back = OdDbArc::cast(CVyCircularArrayTracker(polar(4, 180, 1, 1, 0)).MakeCurve());
  ASSERT_FALSE(back.isNull());
  // An arc runs counter-clockwise, so a clockwise fill has the source at its end. The remainder
  // accepts 0 and a full turn alike, as both name the same direction.
  EXPECT_NEAR(std::remainder(back->endAngle(), 2 * kPi), 0.0, 1e-9);

  OdDbCirclePtr full = OdDbCircle::cast(CVyCircularArrayTracker(polar(6, 360)).MakeCurve());
  ASSERT_FALSE(full.isNull());
  EXPECT_TRUE(full->center().isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(CVyCircularArrayTracker(rectangular(2, 2)).MakeCurve().isNull());
}
} // namespace
