// The quiet input of developer-API requests over an opened drawing: selections by mode, every
// candidate judged by the document's API filter check, and the gate of the in-place note editor.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbText.h"
#include "cvyapi.h"
#include "cvyimbraqtgate.h"
#include "cvyquiescentuserio.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"
#include "cvytexteditorextension.h"
#include "support/programgate.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using namespace noru::test::documents;

// An API object whose filter check passes only lines (whatever the list says) and counts calls.
class LineOnlyAPI : public CVyAPI2
{
public:
  int checks = 0;
  bool CheckFilter(const qpx_name name, const qpx_resbufW* filter) override
  {
    // Counted before anything can return, so refused candidates are included and the total equals
    // the number of entities judged.
    ++checks;
    OdDbObjectId id;
    // GetObjectId fills id and answers 5100 when the name leads to an object. Any other answer, or
    // a missing filter list, refuses the candidate before id is used.
    if (!filter || CVyAPI::GetObjectId(name, id) != 5100)
      return false;
    return !OdDbLine::cast(id.openObject()).isNull();
  }
};

// Hands out the API object a test gives it. The pointer is not owned, and it stays null until it
// is set.
class ApiDocument : public FakeDocument
{
public:
  CVyAPI* api = nullptr;
  CVyAPI* GetVyAPI() override { return api; }
};

// The drawing holds a line and a circle in model space and a line in paper space. The expected
// counts follow from that: three in total, two lines, one line in the current space.
class QuietInputTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    drawing = newDrawing();
    // A plain pointer, so the drawing has to outlive its use here. It is declared before the
    // document and therefore destroyed after it.
    document.database = drawing.get();
    document.api = &api;
    add(drawing->getModelSpaceId(), OdDbLine::createObject());
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2.0);
    add(drawing->getModelSpaceId(), circle);
    add(drawing->getPaperSpaceId(), OdDbLine::createObject());
  }

  OdDbObjectId add(const OdDbObjectId& space, OdDbEntityPtr entity)
  {
    OdDbBlockTableRecordPtr block = space.safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(drawing.get());
    return block->appendOdDbEntity(entity);
  }

  CVyDatabaseImplPtr drawing;
  OdStaticRxObject<ApiDocument> document;
  LineOnlyAPI api;
};

TEST_F(QuietInputTest, ModeXTakesEveryEntityOfEverySpaceAndTheFilterDropsWhatTheApiRefuses)
{
  CVyQuiescentUserIO input(&document);
  CVySelectionSetImplPrivate set(&document);
  EXPECT_EQ(input.DoSSGet(OdString(L"X"), set, 0, OdString(), OdString(), nullptr, {}, false, 0, nullptr), 5100);
  EXPECT_EQ(set.Length(), 3) << "model space and the paper space";
  EXPECT_EQ(api.checks, 0) << "no filter list, no check";

  qpx_resbufW filter{};
  // The content of the list is irrelevant, because LineOnlyAPI just tests that there is one.
  // Passing it is what turns the check on.
  filter.type = 0;
  // The mode letter works in lower case too. The set is filled anew, not added to: it goes from
  // three entities to two.
  EXPECT_EQ(input.DoSSGet(OdString(L"x"), set, 0, OdString(), OdString(), &filter, {}, false, 0, nullptr), 5100);
  EXPECT_EQ(set.Length(), 2) << "the circle is refused";
  EXPECT_EQ(api.checks, 3) << "one check per candidate";

  // Mode A leaves out the line in paper space and the filter the circle, so the line in model
  // space remains.
  EXPECT_EQ(input.DoSSGet(OdString(L"A"), set, 0, OdString(), OdString(), &filter, {}, false, 0, nullptr), 5100);
  EXPECT_EQ(set.Length(), 1) << "the current space only";
}

TEST_F(QuietInputTest, ModesWithoutTheirPointsOrADrawingFail)
{
  CVyQuiescentUserIO input(&document);
  CVySelectionSetImplPrivate set(&document);
  // A window needs two corners. With one the request fails with -5001, which differs from the 5000
  // given below for a proper window that finds nothing.
  EXPECT_EQ(input.DoSSGet(OdString(L"W"), set, 0, OdString(), OdString(), nullptr, {OdGePoint3d()}, false, 0,
                          nullptr),
            -5001);
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(input.DoSSGet(OdString(L"W"), set, 0, OdString(), OdString(), nullptr,
                          {OdGePoint3d(50, 50, 0), OdGePoint3d(60, 60, 0)}, false, 0, nullptr),
            5000)
    << "a window that holds nothing";
  // The input was made while the document still had its drawing, so the failure shows that the
  // database is looked up on each request.
  document.database = nullptr;
  EXPECT_EQ(input.DoSSGet(OdString(L"X"), set, 0, OdString(), OdString(), nullptr, {}, false, 0, nullptr), -5001);
  CVyQuiescentUserIO none(nullptr);
  int value = 0;
  EXPECT_EQ(none.GetInt(OdString(L"Number: "), value), -5001) << "no input to ask";
}

TEST_F(QuietInputTest, TheNoteEditorRunsThroughTheInstalledGate)
{
  OdSmartPtr<OdDbEntity> text = OdDbText::createObject();
  EXPECT_EQ(GetNoteEditor(nullptr, text, 7, 0, CVyString(), nullptr, nullptr, false), -5001) << "no gate yet";
  noru::test::ProgramGate gate;
  gate.noteAnswer = 5100; // the script's Enter confirms the text
  SetVyIMBRAQTGate(&gate);
  // The trackers may be null here, because the gate's record of them is checked for their number
  // alone.
  std::vector<CVyTracker*> extra(2, nullptr);
  EXPECT_EQ(GetNoteEditor(document.GetCommandContext(), text, 7, 0, CVyString(), &extra, nullptr, false), 5100);
  // Withdrawn by hand; the gate object itself is still alive, and what it noted about the call is
  // read below.
  SetVyIMBRAQTGate(nullptr);
  EXPECT_EQ(gate.noteMode, 7);
  EXPECT_EQ(gate.noteOption, 0);
  EXPECT_FALSE(gate.noteFlag);
  EXPECT_EQ(gate.noteTrackers, 2u);
}
} // namespace

namespace
{
// A document's input that fills the request's set itself, as the program's input engine does:
// it notes how it was asked and picks the first model-space entity twice where the filter takes it.
class SelectingIO : public CVyUserIO
{
public:
  int mask = -1;
  CVyString prompt;
  bool single = false;
  bool duplicatesSeen = false;
  OdDbObjectId pick;
  void Write(const CVyString&) override {}
  int SelectInto(CVySelectionSetImplPrivate& set, int, int keywordMask, const CVyString& selectPrompt,
                 const CVyString&, const std::function<bool(const OdDbEntity*)>* filter,
                 std::vector<OdGePoint3d>&, bool singleSelection, int) override
  {
    mask = keywordMask;
    prompt = selectPrompt;
    single = singleSelection;
    // Read before anything is added, to show that the caller's setting is already on the set
    // passed in.
    duplicatesSeen = set.GetAllowDuplicates();
    OdDbEntityPtr entity = OdDbEntity::cast(pick.openObject());
    // Both a null pointer and an empty function mean that no filter applies. A refusal returns
    // before the adds, so it puts nothing in the set.
    if (filter && *filter && !(*filter)(entity.get()))
      return 5000;
    set.Add(pick);
    // The second add tells the settings apart: the entity counts twice if the set allows
    // duplicates.
    set.Add(pick);
    return 5100;
  }
};

class SelectingDocument : public ApiDocument
{
public:
  SelectingIO io;
  CVyUserIO* GetVyUserIO() override { return &io; }
};
} // namespace

// Runs two requests with the same set. The first goes without a filter and allows duplicates, the
// second has a filter that refuses its pick, and both must reach the document's own input with the
// caller's set and arguments.
TEST_F(QuietInputTest, AnAskedSelectionFillsTheRequestsOwnSetThroughTheDocumentsInput)
{
  OdStaticRxObject<SelectingDocument> asking;
  asking.database = drawing.get();
  asking.api = &api;
  OdDbBlockTableRecordPtr model = drawing->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = model->newIterator();
  asking.io.pick = it->objectId();
  CVyQuiescentUserIO input(&asking);
  CVySelectionSetImplPrivate set(&asking);
  set.AllowDuplicates(true);
  // The mask passes through unchanged, but the prompt is altered on the way: it gets a leading
  // line break and its angle brackets are escaped, so "<one>" arrives as "&lt;one&gt;".
  EXPECT_EQ(input.DoSSGet(OdString(L""), set, 0x53000, OdString(L"Pick <one>"), OdString(), nullptr, {}, false, 121,
                          nullptr),
            5100);
  EXPECT_TRUE(asking.io.duplicatesSeen) << "the engine fills the set that holds the mode's settings";
  EXPECT_EQ(0x53000, asking.io.mask);
  EXPECT_EQ(CVyString(L"\nPick &lt;one&gt;"), asking.io.prompt);
  EXPECT_EQ(set.Length(), 2) << "picked twice, kept twice";

  // The API's filter check goes with the request: the circle is refused.
  qpx_resbufW filter{};
  filter.type = 0;
  // The fixture added the line first and the circle second, so one step moves the pick to the
  // circle.
  it->step();
  asking.io.pick = it->objectId();
  set.AllowDuplicates(false);
  EXPECT_EQ(input.DoSSGet(OdString(L":S"), set, 0x10000, OdString(), OdString(), &filter, {}, true, 121, nullptr),
            5000);
  EXPECT_TRUE(asking.io.single);
  // The set held two entries from the first request, so a refused request also has to leave it
  // without the old ones.
  EXPECT_TRUE(set.IsEmpty());
}
