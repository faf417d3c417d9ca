// What the recorder keeps of prompt answers (keyword abbreviations, an Enter that took the
// default), of the property controls' operations and of changes of system variables.
#include <gtest/gtest.h>

#include <QStringList>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "Editor.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvyaccessors.h"
#include "cvyscriptedanswers.h"
#include "cvyselectionsetimplprivate.h"
#include "support/documents/drawingtestsupport.h"
#include "userinput/cvykeywordsresolver.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
using noru::test::documents::DrawingTest;

// Flattens a buffer chain into "type:value" strings, so that a test compares a whole record with
// one literal list. A type without a case still yields an entry with an empty value, so an
// unexpected buffer in the chain makes the comparison fail instead of passing unseen. A null chain
// gives an empty list.
QStringList items(const OdResBufPtr& chain)
{
  QStringList out;
  for (OdResBuf* rb = chain.get(); rb; rb = rb->next().get()) {
    QString value;
    switch (rb->restype()) {
    case OdResBuf::kRtString:
      value = QString::fromWCharArray(rb->getString().c_str());
      break;
    case OdResBuf::kRt3dPoint: {
      const OdGePoint3d p = rb->getPoint3d();
      value = QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
      break;
    }
    case OdResBuf::kRtInt16:
      value = QString::number(rb->getInt16());
      break;
    // The id is reduced to a fixed word, since the expected lists can't know which id the drawing
    // gave out. A test that cares which object it is compares getObjectId itself.
    case 330:
      value = QStringLiteral("id");
      break;
    default:
      break;
    }
    out << QStringLiteral("%1:%2").arg(rb->restype()).arg(value);
  }
  return out;
}

// A document with a real input engine and its own recorder.
class CaptureDocument : public noru::test::documents::FakeDocument
{
public:
  // Declared before the recorder, so it is destroyed after it.
  CVyUserIOImpl io{this};
  CVyActionRecorderImpl recorder;
  // The recorder gets the document in the constructor body, when both members already exist.
  CaptureDocument() { recorder.SetDocument(this); }
  CVyUserIO* GetVyUserIO() override { return &io; }
  CVyActionRecorder* GetActionRecorder() override { return &recorder; }
};

class InteractionCaptureTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    drawing = newDrawing();
    // The document holds plain pointers to the drawing and, below, to the selection set. The
    // fixture owns both, which is why TearDown clears these pointers before it lets the objects
    // go.
    document.database = drawing.get();
    hub.manager.documents.push_back(&document);
    hub.manager.active = &document;
    VyRegisterActionRecordClasses();
    // SetUp runs again for each test in the same process, so the class is registered only while it
    // has no descriptor yet.
    if (!CVyEditorReactor::desc())
      CVyEditorReactor::rxInit();
    selection = std::make_unique<CVySelectionSetImplPrivate>(&document, true, false);
    selection->SetDatabase(drawing.get());
    document.mainSelection = selection.get();
  }
  void TearDown() override
  {
    // A failed ASSERT leaves a test body early, possibly in the middle of a recording. The
    // recorder is stopped here while the document still has its selection set and its database.
    if (document.recorder.IsRecording())
      document.recorder.StopRecording();
    document.mainSelection = nullptr;
    selection.reset();
    document.database = nullptr;
    drawing.release();
    DrawingTest::TearDown();
  }
  // Ends the recording and hands over what was kept, in the order of recording. The tests rely on
  // that order when they match records with their cases by index.
  CVyActionRecordArray stop()
  {
    CVyActionRecordArray records;
    document.recorder.StopRecording(records);
    return records;
  }
  OdDbObjectId addLayer(const wchar_t* name)
  {
    // The table is open for writing just for the length of this call; the pointers close it and
    // the new record when they go out of scope. The name is set before the record is added,
    // because the table finds its records by name.
    OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layers->add(layer);
  }
  // CLAYER is set by layer name, so the layer has to be in the table already. The test that uses
  // this adds Walls and Doors first.
  void setClayer(const wchar_t* name)
  {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(name);
    drawing->setSysVar(L"CLAYER", value.get());
  }
  // A control's operation as its owner reports it.
  void operate(const wchar_t* operation, const std::function<void()>& change)
  {
    // The change runs between the two events, so a value read at the ended event is the new one.
    // Both events carry the same operation name.
    OdEditorPtr editor = odedEditor();
    editor->fire_modelessOperationWillStart(operation);
    change();
    editor->fire_modelessOperationEnded(operation);
  }

  // Reference counting doesn't delete an object held in OdStaticRxObject, so the document can be a
  // plain member of the fixture.
  OdStaticRxObject<CaptureDocument> document;
  CVyDatabaseImplPtr drawing;
  std::unique_ptr<CVySelectionSetImplPrivate> selection;
};

TEST_F(InteractionCaptureTest, TypedKeywordsAreKeptAsTheirGlobalAbbreviation)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  // The two lists are parallel, global names first and local ones second. "z" fits Zurueck at
  // index 1, so what gets stored is the abbreviation of Undo, also at index 1.
  document.io.GetKeywordsResolver()->SetKeywords({CVyString(L"Close"), CVyString(L"Undo")},
                                                 {CVyString(L"Schliessen"), CVyString(L"Zurueck")});
  recorder.StartRecording(true, 0);
  struct Case
  {
    const wchar_t* typed;
    QString stored;
  };
  const CVyKeywordsResolver* resolver = document.io.GetKeywordsResolver();
  // Fatal on purpose: the table below reads index 1.
  ASSERT_EQ(2u, resolver->GetAbbreviations().size());
  const Case cases[] = {
    // A local abbreviation that names one keyword: the global abbreviation at its place.
    {L"z", resolver->GetAbbreviations()[1].toQString()},
    // Text that names no keyword stays as typed.
    {L"qqq", QStringLiteral("qqq")},
  };
  for (const Case& c : cases) {
    // The recorder takes the typed text from the input engine, so it has to be there before the
    // prompt ends. The point given to EndGetPoint doesn't reach the record: with status -5005 the
    // result is the text, as 5005.
    document.io.SetUserInput(CVyString(c.typed));
    recorder.BeginGetPoint(&document.io);
    recorder.EndGetPoint(-5005, &document.io, OdGePoint3d());
  }
  const CVyActionRecordArray records = stop();
  ASSERT_EQ(2u, records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    auto* record = dynamic_cast<CVyUserInteractionImpl*>(records[i].get());
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(CVyUserInteraction::kKeyword, record->GetMode());
    EXPECT_EQ(-5005, record->GetReturnStatus());
    EXPECT_EQ(items(record->GetResult()), QStringList{QStringLiteral("5005:") + cases[i].stored});
    std::vector<CVyString> local, global;
    // The record carries the prompt's keyword lists as well, even when the typed text named none
    // of them.
    record->GetKeyWordArrays(local, global);
    EXPECT_EQ(2u, global.size());
  }
}

TEST_F(InteractionCaptureTest, EnterThatTookTheDefaultAsksWhichValueToRecord)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  struct Case
  {
    int waited;      // the type the modal wait returned
    QString answer;  // the button chosen; empty: no question expected
    QString stored;
  };
  // All three prompts end with "Walls". The first answer drops that value and stores an empty
  // string, the second keeps it, and the third case keeps it without a question.
  const Case cases[] = {
    {5005, QStringLiteral("Use the value that is current at playback"), QStringLiteral("5005:")},
    {5005, QStringLiteral("Use the current default value"), QStringLiteral("5005:Walls")},
    // A picked point is no default taken by Enter: nothing is asked.
    {5009, QString(), QStringLiteral("5005:Walls")},
  };
  recorder.StartRecording(true, 0);
  for (const Case& c : cases) {
    // The answer has to be queued before the prompt runs, because the question box takes it from
    // the queue while the recorder is working.
    if (!c.answer.isEmpty())
      CVyScriptedAnswers::Push(CVyScriptedAnswers::kMessageBox, CVyScriptedAnswer{0, c.answer});
    // The typed text is empty in all three cases, so it is the waited type, 5005 against 5009,
    // that decides whether the question comes up.
    document.io.SetUserInput(CVyString());
    recorder.BeginGetString(&document.io);
    recorder.SetPrimaryInteractionResult(c.waited);
    recorder.EndGetString(5100, &document.io, CVyString(L"Walls"));
    // An answer still in the queue would mean that the question was never asked, and the next case
    // would then take it by mistake.
    EXPECT_FALSE(CVyScriptedAnswers::HasAnswer(CVyScriptedAnswers::kMessageBox)) << c.answer.toStdString();
  }
  const CVyActionRecordArray records = stop();
  ASSERT_EQ(3u, records.size());
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(items(records[i]->GetExecutableData()), QStringList{cases[i].stored}) << i;
}

TEST_F(InteractionCaptureTest, TheLayerControlGivesTheVariableOrThePropertyCommand)
{
  addLayer(L"Walls");
  addLayer(L"Doors");
  CVyActionRecorderImpl& recorder = document.recorder;
  // Not a detailed recording: control operations are kept without that flag, unlike changes of
  // variables.
  recorder.StartRecording(false, 0);

  // Nothing selected: the variable used as a command, with the new current layer.
  operate(L"LAYER_VALUE", [&] { setClayer(L"Walls"); });
  // Operations of no control, in another letter case or with more parts record nothing.
  for (const wchar_t* other : {L"PROPERTY_VALUE", L"layer_value", L"LAYER_VALUE_X", L"LAYER"})
    operate(other, [&] { setClayer(L"Doors"); });

  // With a line selected: the property command, its keyword, the line's layer and an Enter.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  OdDbObjectId lineId;
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    lineId = space->appendOdDbEntity(line);
  }
  // The layer is given by name once the line belongs to the drawing, whose layer table resolves
  // it. Starting on Doors makes the operation below a real change to Walls.
  line->setLayer(L"Doors");
  // Dropping this pointer closes the line, which the operation opens again by its id.
  line.release();
  // From here on the same LAYER_VALUE operation yields the property command instead of the
  // variable.
  selection->Add(lineId);
  operate(L"LAYER_VALUE", [&] {
    OdDbEntityPtr(lineId.safeOpenObject(OdDb::kForWrite))->setLayer(L"Walls");
  });
  // A text style asked of a line: no value, and nothing is kept of the operation.
  operate(L"TEXTSTYLE_VALUE", [] {});

  const CVyActionRecordArray records = stop();
  // Seven operations ran: one without a selection, four with foreign names, and two with the line
  // selected. The first of each of those two groups with a control's name is kept.
  ASSERT_EQ(2u, records.size());
  auto* current = dynamic_cast<CVyUserCommandImpl*>(records[0].get());
  ASSERT_NE(nullptr, current);
  // The value was taken when the operation ended. The foreign operations later made Doors current,
  // yet the record still says Walls.
  EXPECT_EQ(items(current->GetExecutableData()), (QStringList{"5005:CLAYER", "5005:Walls"}));
  EXPECT_FALSE(current->GetRestoreSelection());
  auto* property = dynamic_cast<CVyUserCommandImpl*>(records[1].get());
  ASSERT_NE(nullptr, property);
  // The last entry is an empty string, the Enter that ends the command. This record also asks for
  // the selection to be restored, since the command works on selected objects; the variable above
  // needs none.
  EXPECT_EQ(items(property->GetExecutableData()), (QStringList{"5005:_CHPROP", "5005:_LAYER", "330:id", "5005:"}));
  EXPECT_TRUE(property->GetRestoreSelection());
  EXPECT_EQ(CVyUserInteraction::kString,
            dynamic_cast<CVyUserInteraction*>(property->GetNestedActions()[1].get())->GetMode());
}

TEST_F(InteractionCaptureTest, VariablesAreRecordedOnlyWhileDetailedAndOnlyForThisDrawingOrTheApplication)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  OdEditorPtr editor = odedEditor();
  CVyDatabaseImplPtr other = newDrawing();
  // Picks out the records of changed variables and skips records of other classes, so the lists
  // compared below hold variable names alone.
  auto names = [&](const CVyActionRecordArray& records) {
    QStringList out;
    for (const CVyActionRecordPtr& record : records)
      if (auto* variable = dynamic_cast<CVySysVarChanged*>(record.get()))
        out << variable->GetSysVarName().toQString();
    return out;
  };

  recorder.StartRecording(false, 0);
  editor->fire_sysVarChanged(nullptr, L"PICKBOX");
  EXPECT_TRUE(names(stop()).isEmpty()) << "not detailed";

  recorder.StartRecording(true, 0);
  editor->fire_sysVarChanged(nullptr, L"PICKBOX");    // the application's, without a drawing
  editor->fire_sysVarChanged(other.get(), L"TEXTSIZE"); // another drawing's own
  // The leading asterisk isn't part of the recorded name: "*USERS3" is kept as USERS3.
  editor->fire_sysVarChanged(drawing.get(), L"*USERS3");
  editor->fire_sysVarChanged(drawing.get(), L"NO_SUCH_VARIABLE");
  // Four changes were fired and two remain. The other drawing's TEXTSIZE and the unknown name
  // leave no record.
  EXPECT_EQ(names(stop()), (QStringList{"PICKBOX", "USERS3"}));
  // These lookups work without a running recording; stop() has already ended it. An unknown
  // variable doesn't fail but answers kPoint.
  EXPECT_EQ(CVyUserInteraction::kString, recorder.GetSysVarInteraction(CVyString(L"CLAYER")));
  EXPECT_EQ(CVyUserInteraction::kPoint, recorder.GetSysVarInteraction(CVyString(L"NO_SUCH_VARIABLE")));
  // The lookup ignores letter case. CLAYER is saved with the drawing, so it doesn't count as a
  // registry variable.
  EXPECT_TRUE(CVyActionRecorderImpl::isRegistrySysvar(CVyString(L"pickbox")));
  EXPECT_FALSE(CVyActionRecorderImpl::isRegistrySysvar(CVyString(L"CLAYER")));
}

TEST_F(InteractionCaptureTest, TheTextStyleControlReadsTheStyleOfASelectedMultilineText)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  OdDbObjectId textId;
  {
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setContents(L"note");
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    textId = space->appendOdDbEntity(text);
  }
  OdDbSymbolTablePtr styles = drawing->getTextStyleTableId().safeOpenObject();
  // The text was given no style of its own, so it is expected to have the new drawing's Standard
  // style.
  const OdDbObjectId standard = styles->getAt(L"Standard");
  ASSERT_FALSE(standard.isNull());
  selection->Add(textId);
  // The control is named without the _VALUE ending that its operation has. The value is read
  // straight from the selection, before any recording starts.
  OdResBufPtr value = recorder.GetControlOperationResult(CVyString(L"TEXTSTYLE"));
  ASSERT_FALSE(value.isNull()) << "a multiline text has a text style as a single-line one has";
  EXPECT_EQ(330, value->restype());
  // The buffer's id is resolved against a drawing, so the one that holds the style has to be
  // passed.
  EXPECT_EQ(standard, value->getObjectId(drawing.get()));

  // Recorded as a control operation: the property command with the style as its value.
  recorder.StartRecording(false, 0);
  // Nothing changes during the operation, and it is recorded all the same: the record comes from
  // the operation and the selection, not from a difference in the drawing.
  operate(L"TEXTSTYLE_VALUE", [] {});
  const CVyActionRecordArray records = stop();
  ASSERT_EQ(1u, records.size());
  // The text style goes through _OPTCHPROP, while the layer and the plot style use _CHPROP.
  EXPECT_EQ(items(records[0]->GetExecutableData()), (QStringList{"5005:_OPTCHPROP", "5005:_TEXTSTYLE", "330:id", "5005:"}));
}

TEST_F(InteractionCaptureTest, ThePlotStyleControlRecordsThePlotStyleNameOfTheFirstSelectedObject)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  OdDbObjectId lineId;
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    lineId = space->appendOdDbEntity(line);
  }
  selection->Add(lineId);
  struct Case
  {
    bool named; // a drawing of named plot styles
    const char* shown;
  };
  for (const Case& c : {Case{false, "5005:ByColor"}, Case{true, "5005:ByLayer"}}) {
    SCOPED_TRACE(c.shown);
    // PSTYLEMODE is true for colour-dependent plot styles, hence the negation: named false sets it
    // to true and gives ByColor, named true sets it to false and gives ByLayer.
    odDbSetPSTYLEMODE(*drawing, !c.named);
    // The control asks by the variable's name, CPLOTSTYLE, while its operation and the recorded
    // keyword say PLOTSTYLE without the C.
    OdResBufPtr value = recorder.GetControlOperationResult(CVyString(L"CPLOTSTYLE"));
    ASSERT_FALSE(value.isNull());
    EXPECT_EQ(items(value), QStringList{QString::fromLatin1(c.shown)});
    // Each pass has a recording of its own, so its single record belongs to the mode just set.
    recorder.StartRecording(false, 0);
    operate(L"PLOTSTYLE_VALUE", [] {});
    const CVyActionRecordArray records = stop();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(items(records[0]->GetExecutableData()),
              (QStringList{"5005:_CHPROP", "5005:_PLOTSTYLE", QString::fromLatin1(c.shown), "5005:"}));
  }
  odDbSetPSTYLEMODE(*drawing, true);
}
} // namespace
