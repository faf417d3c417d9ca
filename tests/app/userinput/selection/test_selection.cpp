/*
 * Runs the engine's entity selection from typed text, handed-in points, pickfirst sets and
 * program-made answers. Most tests queue input with typeAhead, call ssget with a mode, then check
 * the returned code, the ids in the fixture's set and the messages written. In these tests 5100
 * comes with entities selected and 5000 with an interactive request that ended empty; the negative
 * codes cover cancel, keywords and refused or failed requests. An interactive request usually
 * needs a closing Enter, which is why most typed strings end in a newline.
 */
#include <gtest/gtest.h>

#include "cvydatabase.h"
#include "selectiontestsupport.h"
#include "userinput/cvymainselectionset.h"

using namespace noru::test::userinput;

namespace
{
using Ids = std::vector<OdDbObjectId>;

TEST_F(SelectionTest, AllThenEnterSelectsEveryEntity)
{
  // The space ends the keyword and the newline ends the whole selection; without it the request
  // would wait for more.
  typeAhead(L"ALL \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine, circle, longLine}), set.GetIds());
  EXPECT_TRUE(wrote("\n3 found"));
  EXPECT_EQ(set.GetIds(), io().GetPreviousSelectionSet()) << "the next Previous finds it";
  EXPECT_EQ(1, io().GetInputContextCount());
}

TEST_F(SelectionTest, WindowByTypedCorners)
{
  typeAhead(L"W -1,-2 5,7 \n");
  std::vector<OdGePoint3d> points;
  EXPECT_EQ(5100, ssget(1, &points));
  // longLine is not in the result: a window takes what lies wholly inside its corners.
  EXPECT_EQ(Ids({shortLine, circle}), set.GetIds());
  ASSERT_EQ(2u, points.size()) << "the corners the user gave";
  EXPECT_EQ(OdGePoint3d(5, 7, 0), points[1]);
}

TEST_F(SelectionTest, UndoTakesBackEachStep)
{
  // Two U against a single window step: going past the first step is reported, not treated as an
  // error, and the selection goes on until Enter.
  typeAhead(L"W -1,-2 5,7 U U \n");
  EXPECT_EQ(5000, ssget(1)) << "Enter with nothing selected";
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_TRUE(wrote("\nAll selections have been undone."));

  // A pick, then Last, then Undo: the pick stays.
  set.Clear();
  typeAhead(L"4,0 L U \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine}), set.GetIds());
}

TEST_F(SelectionTest, RemoveAndAddSwitchThePrompt)
{
  // ALL takes three entities, R turns to removing, the pick at 0,0 takes shortLine out, and A
  // turns back to adding, which the mode check below confirms.
  typeAhead(L"ALL R 0,0 A \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({circle, longLine}), set.GetIds());
  EXPECT_FALSE(set.IsRemoveMode());
  EXPECT_TRUE(inputHub.prompts.join(QString()).contains(QStringLiteral("Remove entities")));
}

TEST_F(SelectionTest, DirectModesNeedNoUser)
{
  struct Case
  {
    int mode;
    std::vector<OdGePoint3d> points;
    int code;
    size_t found;
  };
  // Modes 9 and 3 get the same two corners, the second time in reverse order: 9 finds two
  // entities, 3 also takes longLine and finds three. The other rows fix which code each mode
  // returns when it has too few points or finds nothing, with the set left empty.
  const Case cases[] = {
    {9, {{-1, -2, 0}, {5, 7, 0}}, 5100, 2},
    {3, {{5, 7, 0}, {-1, -2, 0}}, 5100, 3},
    {11, {}, 5100, 3},
    {7, {}, 5100, 1},
    {14, {{1, 1, 0}, {2, 2, 0}}, -5001, 0},
    {12, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, -5001, 0},
    {0, {}, -5002, 0},
    {13, {}, -5002, 0},
    {4, {}, -5001, 0},
  };
  for (const Case& c : cases) {
    set.Clear();
    // A copy, because ssget takes a pointer it may write through and the table is const.
    std::vector<OdGePoint3d> points = c.points;
    EXPECT_EQ(c.code, ssget(c.mode, &points)) << "mode " << c.mode;
    EXPECT_EQ(c.found, set.GetIds().size()) << "mode " << c.mode;
  }
  // The counter runs over all the rows, so a single prompt in one of them fails the test.
  EXPECT_EQ(0, testHost.waits) << "no mode asked";
}

TEST_F(SelectionTest, OneGivenCornerAsksForTheOther)
{
  // The corner in the vector counts as the first, the typed one as the second; the result is the
  // same as with both typed.
  typeAhead(L"5,7 ");
  std::vector<OdGePoint3d> points{{-1, -2, 0}};
  EXPECT_EQ(5100, ssget(9 | 0x100, &points));
  EXPECT_EQ(Ids({shortLine, circle}), set.GetIds());
}

TEST_F(SelectionTest, BoxWithAGivenCornerEndsOnCancel)
{
  // The given corner is the first pass's only: a cancel at the next prompt ends the request.
  std::vector<OdGePoint3d> points{{-1, -2, 0}};
  // Put at the front, so this corner is served before the waits already scripted, which then
  // cancel.
  testHost.scriptedWaits.insert(testHost.scriptedWaits.begin(),
                                [](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(5, 7, 0)); });
  EXPECT_EQ(-5002, ssget(12, &points));
  // One wait for the second corner and one for the cancel; more would mean the given corner had
  // been used again.
  EXPECT_LE(testHost.waits, 2);
}

TEST_F(SelectionTest, CancelClearsAndKeepsThePreviousSelection)
{
  typeAhead(L"ALL \n");
  ASSERT_EQ(5100, ssget(1));
  const Ids previous = io().GetPreviousSelectionSet();
  set.Clear();
  // A pick without Enter: shortLine is in the set when the cancel comes, and has to go again.
  typeAhead(L"4,0 ");
  EXPECT_EQ(-5002, ssget(1)) << "the scripted wait cancels";
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(previous, io().GetPreviousSelectionSet());

  // P brings back the three entities of the first request, untouched by the cancelled one.
  typeAhead(L"P \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(previous, set.GetIds());
}

TEST_F(SelectionTest, SingleEndsAfterOneStep)
{
  // No newline is needed: after SI the first step that is made ends the request.
  typeAhead(L"SI 4,0 ");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine}), set.GetIds());
  EXPECT_FALSE(wrote("\n1 found")) << "a single selection prints no counts";

  set.Clear();
  // 50,50 hits nothing and so opens a box that 50,51 closes. The empty box is still a step, so the
  // request ends here with 5000.
  typeAhead(L"SI 50,50 50,51 ");
  EXPECT_EQ(5000, ssget(1)) << "a step that finds nothing";
}

TEST_F(SelectionTest, PolygonWithEnterAndUndo)
{
  // U takes back the first point, so the start point is given twice. The first Enter closes the
  // polygon, the second ends the selection.
  typeAhead(L"CP -1,-2 U -1,-2 5,-2 5,7 \n \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine, circle, longLine}), set.GetIds());
  EXPECT_TRUE(inputHub.prompts.join(QString()).contains(QStringLiteral("Specify polygon start point")));
}

TEST_F(SelectionTest, CallersKeywordEndsTheSelection)
{
  io().Initget(0, {CVyString(L"_Extra")}, {CVyString(L"Extra")});
  typeAhead(L"Extra ");
  EXPECT_EQ(-5005, ssget(1));
  // The local name was typed, but the global one is what the caller reads.
  EXPECT_EQ(CVyString(L"_Extra"), io().GetUserInput());

  CVyKeywordsResolver resolver;
  std::vector<CVyInitgetKeyword> keywords;
  io().PrepareKeywords(0x21, resolver, keywords);
  ASSERT_EQ(3u, keywords.size());
  EXPECT_EQ(CVyString(L"_Window"), keywords[0].global);
  EXPECT_EQ(CVyString(L"_Fence"), keywords[1].global);
  EXPECT_EQ(CVyString(L"_CRossline"), keywords[2].global);
}

TEST_F(SelectionTest, GroupsByName)
{
  addGroup(L"DOORS", {shortLine, longLine});
  addGroup(L"WINDOWS", {circle});
  // The local name is "EGroup"; "_G" is the global one.
  typeAhead(L"EG ?\nNOPE\nDOORS\n\n");
  // The typed lines in turn: ? lists the groups, NOPE is refused and asked again, DOORS is taken,
  // and the empty line ends the request.
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine, longLine}), set.GetIds());
  EXPECT_TRUE(wrote("DOORS"));
  EXPECT_TRUE(wrote("WINDOWS"));
  EXPECT_TRUE(wrote("\nInvalid EGroup name."));

  set.Clear();
  // The star stands for every group: two entities from DOORS and one from WINDOWS.
  typeAhead(L"_G *\n\n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(3, set.Length());
}

TEST_F(SelectionTest, PickfirstIsTakenAtOnce)
{
  CVyMainSelectionSet main(document.get());
  main.SetDatabase(drawing.get());
  main.SelectAll();
  io().SetMainSelectionSet(&main);
  // Emptied so that nothing shown earlier is mistaken for this request's output.
  inputHub.prompts.clear();

  io().BeginInput();
  std::vector<OdGePoint3d> points;
  // Returns -5005 without a wait: the pickfirst entities move over to the request's set, the main
  // set is left empty, and the count is printed once.
  EXPECT_EQ(-5005, io().DoInteractiveSelect(CVyString(L"Select"), CVyString(), 1, &set, nullptr, points, 0x7f1ff,
                                            false, 0, nullptr, true));
  io().EndInput();
  EXPECT_EQ(3, set.Length());
  EXPECT_TRUE(main.IsEmpty());
  EXPECT_EQ(1, count("\n3 found"));
  EXPECT_EQ(0, testHost.waits);

  // The request finishes with the pickfirst entities.
  main.SetIdArray({circle});
  set.Clear();
  // The same through the whole request: the code is now 5100, and no input was queued.
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({circle}), set.GetIds());
  // main is a local, so the engine must drop it before the test ends.
  io().SetMainSelectionSet(nullptr);
}

TEST_F(SelectionTest, PickfirstOffClearsTheMainSet)
{
  CVyMainSelectionSet main(document.get());
  main.SetDatabase(drawing.get());
  main.SelectAll();
  io().SetMainSelectionSet(&main);
  // With PICKFIRST off, the three entities in the main set are not taken: the request asks, gets
  // shortLine from the pick and clears the main set.
  host->setPICKFIRST(false);
  typeAhead(L"4,0 \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(Ids({shortLine}), set.GetIds());
  EXPECT_TRUE(main.IsEmpty());
  io().SetMainSelectionSet(nullptr);
}

TEST_F(SelectionTest, EntityPick)
{
  struct Case
  {
    const wchar_t* typed;
    int initget;
    int code;
    short errnoValue;
    bool picked;
  };
  // Enter is told apart by Initget: with 1 it fails with -5001 and ERRNO 52, with 0 it returns
  // -5005 and leaves ERRNO at 0. A pick in empty space gives -5001 too, but without an ERRNO.
  const Case cases[] = {
    {L"4,0 ", 0, 5100, 0, true},
    {L"\n", 1, -5001, 52, false},
    {L"\n", 0, -5005, 0, false},
    {L"50,50 ", 0, -5001, 0, false},
  };
  for (const Case& c : cases) {
    set.Clear();
    // Reset for each row, or the 52 of the second would still be there in the third.
    drawing->setERRNO(0);
    typeAhead(c.typed);
    // Set anew before each request, so no row relies on what the one before it left.
    io().Initget(c.initget);
    OdGePoint3d point;
    bool picked = false;
    EXPECT_EQ(c.code, io().DoEntsel(CVyString(L"Select entity"), &set, nullptr, point, picked, 0, 0, nullptr))
      << CVyString(c.typed).toQString().toStdString();
    EXPECT_EQ(c.errnoValue, drawing->getERRNO());
    EXPECT_EQ(c.picked, picked);
    if (c.picked) {
      EXPECT_EQ(OdGePoint3d(4, 0, 0), point);
      EXPECT_EQ(Ids({shortLine}), set.GetIds());
    }
  }
}

TEST_F(SelectionTest, EntityNameGivenAsAnAnswer)
{
  // A value handed in by a program: the entity joins the set and the counts are printed.
  const OdDbObjectId id = circle;
  // The id is captured by value and served as the first answer; the waits scripted behind it end
  // the request.
  testHost.scriptedWaits.insert(testHost.scriptedWaits.begin(), [id](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(5006);
    rb->setObjectId(id);
    return rb;
  });
  EXPECT_EQ(5100, ssget(1 | 0x100));
  EXPECT_EQ(Ids({circle}), set.GetIds());
}

TEST_F(SelectionTest, SelectionSetGivenAsAnAnswer)
{
  // A set handed in whole takes the request's set's place; a request whose remove flags keep one
  // entity takes its first.
  const struct
  {
    int removeFlags;
    std::vector<OdDbObjectId> expected;
  } cases[] = {{0, {longLine, circle, shortLine}}, {0x100, {longLine}}};
  for (const auto& c : cases) {
    // Given in the reverse of the order ALL yields, so the comparison also shows that the
    // handed-in order is kept. With 0x100 its first, longLine, is left.
    const std::vector<OdDbObjectId> given = {longLine, circle, shortLine};
    testHost.scriptedWaits.insert(testHost.scriptedWaits.begin(), [given](CVyUserIOImpl*) {
      OdResBufPtr rb = OdResBuf::newRb(5007);
      rb->setPickSet(CVyPickSetIds::Create(given).get());
      return rb;
    });
    set.Clear();
    EXPECT_EQ(5100, io().DoSSGet(1 | 0x100, &set, 0x7f1ff, CVyString(), CVyString(), nullptr, nullptr, false,
                                 c.removeFlags, nullptr))
      << c.removeFlags;
    EXPECT_EQ(c.expected, set.GetIds()) << c.removeFlags;
  }
}
} // namespace

namespace
{
TEST_F(SelectionTest, PickaddZeroReplacesEachPick)
{
  host->setPICKADD(0);
  // 4,0 hits shortLine and 2,6 the circle. With PICKADD 0 the second pick replaces the first; with
  // 2, below, both stay.
  typeAhead(L"4,0 2,6 \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(std::vector<OdDbObjectId>({circle}), set.GetIds());

  host->setPICKADD(2);
  set.Clear();
  typeAhead(L"4,0 2,6 \n");
  EXPECT_EQ(5100, ssget(1));
  EXPECT_EQ(2, set.Length());
}

TEST_F(SelectionTest, ImpliedSelectionPassesTheFilter)
{
  CVyMainSelectionSet main(document.get());
  main.SetDatabase(drawing.get());
  main.SelectAll();
  io().SetMainSelectionSet(&main);
  // Passed by pointer, so it has to live until DoSSGet returns. It lets one of the three
  // preselected entities through.
  const CVyUserIOImpl::SelectionFilter circles = [](const OdDbEntity* e) { return e->isKindOf(OdDbCircle::desc()); };
  EXPECT_EQ(5100, io().DoSSGet(2, &set, 0, CVyString(), CVyString(), &circles, nullptr, false, 0, nullptr));
  EXPECT_EQ(std::vector<OdDbObjectId>({circle}), set.GetIds());
  EXPECT_FALSE(set.GetFilter()) << "the request's filter is not left on the set";
  io().SetMainSelectionSet(nullptr);
}
} // namespace
