// The in-place label editor of elements in a block-editing session: what it admits, which label the
// pick point chooses, what the note editor is handed, and the renames it lets through or refuses.
#include "moduletestsupport.h"

#include "Custblocks/commands/VyCustBlockCommands.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"

#include "DbLine.h"
#include "DbText.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "cvyhostappservices.h"
#include "support/programgate.h"

#include <gtest/gtest.h>

#include <deque>

using namespace noru::test::custblocks;

namespace
{
// The note editor: records the text it was opened on and answers with the next typed text (or
// a cancel when none is left).
class TypingGate : public noru::test::ProgramGate
{
public:
  // Answers for the coming passes, used from the front. An empty queue is how a test makes the
  // user cancel.
  std::deque<OdString> typed;
  // One entry for each time the editor opened on a text, cancelled or not, so its size counts the
  // passes.
  std::vector<OdString> shown;
  std::vector<OdString> styles;
  std::vector<double> heights;
  // Only the latest call's count, overwritten each time, unlike the lists above.
  std::size_t trackers = 0;

  // Plays the user for one pass: it records the text as handed in, then writes the answer into
  // that same entity, where the label editor picks it up. The results are the usual command codes:
  // 5100 for normal, -5001 for an error and -5002 for a cancel.
  int GetNoteEditor(CVyCommandContext*, OdSmartPtr<OdDbEntity>& entity, int mode, int, const CVyString&,
                    std::vector<CVyTracker*>* extra, OdGePlane*, bool) override
  {
    noteMode = mode;
    trackers = extra ? extra->size() : 0;
    OdDbTextPtr text = OdDbText::cast(entity.get());
    if (text.isNull())
      return -5001;
    // Recorded before the text is overwritten below, so it is what the user would have seen.
    shown.push_back(text->textString());
    heights.push_back(text->height());
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(text->textStyle().openObject().get());
    // Name and font file joined by a bar. A style that cannot be opened still adds an empty entry,
    // which keeps this list in step with shown.
    styles.push_back(style.isNull() ? OdString() : style->getName() + L"|" + style->fileName());
    if (typed.empty())
      return -5002;
    text->setTextString(typed.front());
    typed.pop_front();
    return 5100;
  }
};

class LabelEditorTest : public ModuleTest
{
protected:
  // Opens an editing session on the master block itself. The gate goes in last, once the session
  // is known to be active.
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    ASSERT_FALSE(master.isNull());
    service()->AfterBEDITStarted(document, master, master, false);
    ASSERT_TRUE(service()->IsBEDITActive(document));
    SetVyIMBRAQTGate(&gate);
  }
  void TearDown() override
  {
    // The program keeps a plain pointer to the gate, which is a member of this fixture, so it has
    // to be cleared before the fixture is destroyed.
    SetVyIMBRAQTGate(nullptr);
    // The document is still null when SetUp failed early. Otherwise the session is ended before
    // the base class tears down what it runs on.
    if (service() && document)
      service()->BeforeBEDITEnded(document, true);
    ModuleTest::TearDown();
  }

  // Creates a parameter entity in the master through the utilities registered for its class. The
  // id is null when the class has none.
  OdDbObjectId append(OdRxClass* entityClass, std::initializer_list<OdGePoint3d> list)
  {
    OdArray<OdGePoint3d> points;
    for (const OdGePoint3d& p : list)
      points.append(p);
    CVyCustBlockParameterUtilsPEPtr utils =
      CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(entityClass).get());
    return utils.isNull() ? OdDbObjectId() : utils->CreateParameterEntity(points, master);
  }
  // The question mark stands for an entity that is not a parameter, so a wrong id fails a
  // comparison instead of crashing.
  OdString label(const OdDbObjectId& id, unsigned index) const
  {
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(id.openObject().get());
    return entity.isNull() ? OdString(L"?") : entity->GetLabelText(index);
  }
  // Uses the overload with a pick point only when one is given. The entity is open for write just
  // for this call, so label() can read it afterwards.
  int edit(const OdDbObjectId& id, const OdGePoint3d* at = nullptr)
  {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    return at ? editor.EditText(nullptr, entity.get(), *at) : editor.EditText(nullptr, entity.get());
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
  TypingGate gate;
  CVyCustBlockParameterTextEditorExtension editor;
};

TEST_F(LabelEditorTest, OnlyElementEntitiesWithLabelsAreAdmittedAndTheFilterGainsOneClass)
{
  const OdDbObjectId linear =
    append(CVyDbCustBlockLinearParameterEntity::desc(), {OdGePoint3d(0, 20, 0), OdGePoint3d(10, 20, 0)});
  OdDbEntityPtr element = OdDbEntity::cast(linear.openObject().get());
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_TRUE(editor.CanEditText(element.get()));
  EXPECT_TRUE(editor.CanEditText(nullptr, element.get(), OdGePoint3d::kOrigin));
  EXPECT_FALSE(editor.CanEditText(line.get()));
  EXPECT_FALSE(editor.CanEditText(nullptr));
  std::vector<OdString> classes;
  editor.AddFilter(classes);
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0], CVyDbCustBlockParameterEntity::desc()->name());

  // Another entity is not the editor's: nothing happens, and the command ends normally.
  OdDbEntityPtr other = line;
  EXPECT_EQ(editor.EditText(nullptr, other.get()), 5100);
  EXPECT_TRUE(gate.shown.empty());
}

TEST_F(LabelEditorTest, TheEditorOpensOnTheNameAloneAndKeepsWhatIsTypedBeforeASemicolon)
{
  const OdDbObjectId linear =
    append(CVyDbCustBlockLinearParameterEntity::desc(), {OdGePoint3d(0, 20, 0), OdGePoint3d(10, 20, 0)});
  const OdString before = label(linear, 0);
  // Everything from the semicolon on is cut off, which leaves Depth as the new name.
  gate.typed = {L"Depth;ignored"};
  EXPECT_EQ(edit(linear), 5100);
  ASSERT_EQ(gate.shown.size(), 1u);
  EXPECT_EQ(gate.shown[0], before) << "the label's format codes are not edited";
  EXPECT_EQ(gate.noteMode, 7);
  EXPECT_EQ(gate.trackers, 1u) << "the tracker that hides the element and draws its other pieces";
  EXPECT_EQ(label(linear, 0), OdString(L"Depth"));

  // Cancelled: the note editor's answer, and the label as it was.
  EXPECT_EQ(edit(linear), -5002);
  EXPECT_EQ(label(linear, 0), OdString(L"Depth"));
}

TEST_F(LabelEditorTest, RefusedNamesEndAfterOnePassWithoutDialogsAndLeaveTheLabel)
{
  const OdDbObjectId first =
    append(CVyDbCustBlockLinearParameterEntity::desc(), {OdGePoint3d(0, 20, 0), OdGePoint3d(10, 20, 0)});
  const OdDbObjectId second =
    append(CVyDbCustBlockLinearParameterEntity::desc(), {OdGePoint3d(0, 40, 0), OdGePoint3d(10, 40, 0)});
  const OdString own = label(first, 0);
  const OdString taken = label(second, 0);
  // A name is refused when another label has it, when it is empty, and when nothing stands before
  // its semicolon, as in the third row. The element's own name does not clash with itself. The
  // label reads the same after all four rows.
  const struct
  {
    OdString typed;
    bool accepted;
  } rows[] = {{taken, false}, {OdString(), false}, {L";Width", false}, {own, true}};
  // A batch of dialogs off: the refusal is written and the edit ends.
  host->setFILEDIA(0);
  for (const auto& row : rows) {
    gate.shown.clear();
    // The second answer is bait: if the editor opened again, shown would hold two entries and the
    // label could change.
    gate.typed = {row.typed, L"never asked"};
    EXPECT_EQ(edit(first), 5100) << row.typed.c_str();
    EXPECT_EQ(gate.shown.size(), 1u) << "no second pass where dialogs are not in effect: " << row.typed.c_str();
    EXPECT_EQ(label(first, 0), own) << row.typed.c_str();
  }
  host->setFILEDIA(1);
  // With dialogs the message box's OK opens the editor again on the refused text.
  gate.shown.clear();
  // The first answer is refused and the second one accepted, which makes two passes within a
  // single edit.
  gate.typed = {taken, L"Span"};
  EXPECT_EQ(edit(first), 5100);
  ASSERT_EQ(gate.shown.size(), 2u);
  EXPECT_EQ(gate.shown[1], taken);
  EXPECT_EQ(label(first, 0), OdString(L"Span"));

  // The taken name in another case is another name.
  OdString lower = taken;
  lower.makeLower();
  gate.typed = {lower};
  EXPECT_EQ(edit(first), 5100);
  EXPECT_EQ(label(first, 0), lower);
}

TEST_F(LabelEditorTest, APickOnALabelOrAwayFromEveryLabelEditsTheLabelThatIsDrawn)
{
  const OdDbObjectId polar =
    append(CVyDbCustBlockPolarParameterEntity::desc(), {OdGePoint3d(0, 60, 0), OdGePoint3d(30, 60, 0)});
  const OdString distance = label(polar, 0);
  const OdString angle = label(polar, 1);
  // The first point is the middle of the line from (0, 60) to (30, 60) and the second lies far
  // from everything. Both must rename label 0, the distance, so the second row replaces the first
  // row's Reach with Span.
  const struct
  {
    OdGePoint3d at;
    const wchar_t* typed;
  } rows[] = {{OdGePoint3d(15, 60, 0), L"Reach"}, {OdGePoint3d(-1000, -1000, 0), L"Span"}};
  for (const auto& row : rows) {
    gate.shown.clear();
    gate.typed = {row.typed};
    EXPECT_EQ(edit(polar, &row.at), 5100);
    ASSERT_EQ(gate.shown.size(), 1u);
    EXPECT_EQ(label(polar, 0), OdString(row.typed));
    EXPECT_EQ(label(polar, 1), angle) << "the other property keeps its label";
  }
  EXPECT_NE(distance, OdString(L"Span"));
}

TEST_F(LabelEditorTest, WithALabelFontTheEditedTextUsesATemporaryElementStyleOfThatFont)
{
  const OdDbObjectId linear =
    append(CVyDbCustBlockLinearParameterEntity::desc(), {OdGePoint3d(0, 20, 0), OdGePoint3d(10, 20, 0)});
  host->setBPARAMETERFONT(L"Noto Sans bold");
  // Set far from 12 so that the height checked at the end cannot have come from it.
  drawing->setTEXTSIZE(123.0);
  // Nothing is typed, so both edits end in a cancel, but the gate notes style and height before it
  // answers.
  edit(linear);
  host->setBPARAMETERFONT(L"");
  edit(linear);
  ASSERT_EQ(gate.styles.size(), 2u);
  // The style's font is the family name alone. The word bold from the setting does not appear in
  // it.
  EXPECT_EQ(gate.styles[0], OdString(L"*ELEMENT|Noto Sans"));
  EXPECT_NE(gate.styles[1], OdString(L"*ELEMENT|Noto Sans"));
  OdDbTextStyleTablePtr styles = drawing->getTextStyleTableId().safeOpenObject();
  EXPECT_FALSE(styles->has(L"*ELEMENT")) << "the temporary style never reaches the drawing";
  // As high as the label is drawn, 12 pixels (of a unit, with no view here), not the drawing's
  // text size.
  ASSERT_EQ(gate.heights.size(), 2u);
  EXPECT_DOUBLE_EQ(gate.heights[0], 12.0);
}
} // namespace
