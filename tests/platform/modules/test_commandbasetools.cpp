// The command base's shared tools as the module's commands and the program's callers use them:
// block insertion with attributes, the table format lists, variable ranges, the note editor
// gate and the text editor extensions.
#include "modulestest.h"

#include <QFile>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbHostAppServices.h"
#include "DbText.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvycommandsavebase.h"
#include "cvyinsertcommands.h"
#include "cvytableeditor.h"
#include "DbDataLink.h"
#include "DbTable.h"
#include "cvysetvarvalidator.h"
#include "cvytableutils.h"
#include "cvytexteditorextension.h"
#include "support/sdk/dxfcheck.h"

namespace modtest
{
namespace
{
// Goes through the wide string, so tags, names and texts can be compared with QStringLiteral
// values and printed by the assertions.
QString qs(const OdString& text) { return QString::fromStdWString(text.str()); }

class CommandBaseToolsTest : public CommandsTest
{
protected:
  // A drawing with a line and two attribute definitions, the second preset, written as DXF.
  QString writeTitleBlock()
  {
    // The part is a database of its own, so m_db holds nothing of it until the insert command
    // reads the file back.
    OdDbDatabasePtr part = m_db->appServices()->createDatabase(true, OdDb::kMetric);
    OdDbBlockTableRecordPtr space = part->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    space->appendOdDbEntity(line);
    // Appends to the space opened for write above. The order of the three calls counts: tests
    // answer the prompts by position, so the first text goes to ROOM and the second to AREA.
    auto attdef = [&](const wchar_t* tag, const wchar_t* prompt, const wchar_t* value, bool preset) {
      OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
      definition->setTag(tag);
      definition->setPrompt(prompt);
      definition->setTextString(value);
      definition->setPreset(preset);
      definition->setPosition(OdGePoint3d(1, 1, 0));
      definition->setHeight(2.5);
      space->appendOdDbEntity(definition);
    };
    attdef(L"ROOM", L"Room name", L"Hall", false);
    attdef(L"AREA", L"Area", L"12", false);
    attdef(L"FIXED", L"Fixed", L"F1", true);
    const QString file = path(QStringLiteral("titleblock.dxf"));
    // The local QFile is closed when the function returns, which flushes the bytes before a
    // command reads the file.
    QFile out(file);
    const std::string bytes = noru::test::writeDxfBytes(part, OdDb::vAC32);
    // A short write counts as a failure too, since a truncated DXF would make the insert fail for
    // the wrong reason. EXPECT is used because ASSERT macros need a function that returns void.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
    return file;
  }

  // Collects the block references of model space in iteration order. Other entities give a null
  // cast and are passed over, so an empty result means that nothing was inserted.
  std::vector<OdDbBlockReferencePtr> references() const
  {
    std::vector<OdDbBlockReferencePtr> found;
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject()); !reference.isNull())
        found.push_back(reference);
    return found;
  }

  // Keyed by tag, so if two attributes shared a tag the later one would replace the earlier.
  // Callers read with at(), which throws for a missing tag and so fails the test.
  static std::map<QString, QString> attributesOf(const OdDbBlockReference* reference)
  {
    std::map<QString, QString> values;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
      OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject());
      values[qs(attribute->tag())] = qs(attribute->textString());
    }
    return values;
  }
};

// The three answers go to the file name, ROOM and AREA in turn. AREA gets Enter and keeps "12". A
// prompt for FIXED would find the list empty and cancel, so run would throw before any value is
// compared.
TEST_F(CommandBaseToolsTest, InsertingADrawingAsksItsAttributesAndEnterKeepsTheDefault)
{
  const QString file = writeTitleBlock();
  run("_-INSERTBLOCK", {file.toUtf8().constData(), "Kitchen 2", ""});
  const auto placed = references();
  // Must stop the test here, because placed[0] is read next.
  ASSERT_EQ(placed.size(), 1u);
  const auto values = attributesOf(placed[0]);
  EXPECT_EQ(values.at(QStringLiteral("ROOM")), QStringLiteral("Kitchen 2")) << "blanks belong to the value";
  EXPECT_EQ(values.at(QStringLiteral("AREA")), QStringLiteral("12"));
  EXPECT_EQ(values.at(QStringLiteral("FIXED")), QStringLiteral("F1")) << "a preset attribute is not asked";
  EXPECT_TRUE(m_context.io.prompts.contains(QStringLiteral("Room name <Hall>: "))) << m_context.io.prompts.join('|').toStdString();
  EXPECT_FALSE(m_context.io.prompts.join('|').contains(QStringLiteral("Fixed")));
}

// Covers three rules of insertion: a cancel midway leaves no reference, copying a name a second
// time yields the same block, and a refused name leaves the id null.
TEST_F(CommandBaseToolsTest, ACancelledAttributeAddsNoReferenceAndACopiedBlockIsReused)
{
  const QString file = writeTitleBlock();
  // The path and "Kitchen" use up the list, so the prompt for AREA cancels after ROOM has already
  // been answered.
  EXPECT_THROW(run("_-INSERTBLOCK", {file.toUtf8().constData(), "Kitchen"}), OdEdCancel);
  EXPECT_TRUE(references().empty()) << "nothing half-placed";

  OdDbDatabasePtr source = m_db->appServices()->createDatabase(true, OdDb::kMetric);
  OdDbObjectId first, second;
  ASSERT_EQ(CVyInsertCommands::CopyFrom(m_db, source, OdString(L"EMPTY"), OdString(), first), 5100);
  // Same name as the call before, into another id variable: the equal ids below show that no
  // second block record was made.
  ASSERT_EQ(CVyInsertCommands::CopyFrom(m_db, source, OdString(L"EMPTY"), OdString(), second), 5100);
  EXPECT_EQ(first, second);
  OdDbObjectId none;
  EXPECT_EQ(CVyInsertCommands::CopyFrom(m_db, source, OdString(L"NOSUCH"), OdString(L"NOSUCH"), none), -5001);
  EXPECT_TRUE(none.isNull());

  OdDbBlockReferencePtr reference;
  // With no answers queued, a prompt inside DoInsert would cancel instead of taking a text left
  // from an earlier step.
  m_context.io.answers.clear();
  EXPECT_EQ(CVyInsertCommands::DoInsert(&m_context, reference, m_db->getModelSpaceId(), false, false, false, false,
                                        false, false, false, OdGePoint3d::kOrigin, 1, 1, 1, 1, 0, false, false,
                                        OdDbObjectId()),
            -5001)
    << "a layout is no block to insert";
  EXPECT_EQ(CVyInsertCommands::DoInsert(&m_context, reference, first, false, false, false, false, false, false,
                                        false, OdGePoint3d(5, 5, 0), 2, 2, 2, 1.5, 0.5, true, false, OdDbObjectId()),
            5100);
  ASSERT_FALSE(reference.isNull());
  // Scale 2 times unit factor 1.5 gives 3.0. All three are exact in binary floating point, so a
  // plain equality holds.
  EXPECT_EQ(reference->scaleFactors().sx, 3.0) << "the unit factor multiplies the scale";
  EXPECT_EQ(reference->position(), OdGePoint3d(5, 5, 0));
}

// Each of the four entities stands for one case: a sloping line, a line that shrinks to a point, a
// circle parallel to the plan and a circle seen edge-on. Only the first and third have a
// projection that stays a line or a circle.
TEST_F(CommandBaseToolsTest, AFlatShotProjectsCurvesOntoThePlanAndLeavesTheRestOut)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 5));
  line->setEndPoint(OdGePoint3d(10, 0, -3));
  OdDbLinePtr upright = OdDbLine::createObject();
  upright->setStartPoint(OdGePoint3d(1, 1, 0));
  upright->setEndPoint(OdGePoint3d(1, 1, 9)); // a point seen from above
  OdDbCirclePtr raised = OdDbCircle::createObject();
  raised->setCenter(OdGePoint3d(3, 3, 7));
  raised->setRadius(2);
  OdDbCirclePtr tilted = OdDbCircle::createObject();
  tilted->setRadius(1);
  // A normal along X stands the circle's plane upright, so from above it covers only a straight
  // stretch and is left out.
  tilted->setNormal(OdGeVector3d(1, 0, 0));
  OdArray<OdSmartPtr<OdDbEntity>> entities{line, upright, raised, tilted};
  OdDbBlockTableRecordPtr model = m_db->getModelSpaceId().safeOpenObject();
  const OdDbObjectId block = CVyInsertCommands::FlatShot(nullptr, model, nullptr, OdString(), entities);
  // The id has to be checked first, because safeOpenObject throws on a null id.
  ASSERT_FALSE(block.isNull());
  OdDbBlockTableRecordPtr record = block.safeOpenObject();
  // The name passed in was empty, so the block gets a generated one with a number.
  EXPECT_EQ(qs(record->getName()), QStringLiteral("FLATSHOT1"));
  QStringList found;
  for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (OdDbLine* l = OdDbLine::cast(entity).get())
      found << QStringLiteral("line %1 %2").arg(l->startPoint().z).arg(l->endPoint().z);
    else if (OdDbCircle* c = OdDbCircle::cast(entity).get())
      found << QStringLiteral("circle %1,%2,%3").arg(c->center().x).arg(c->center().y).arg(c->center().z);
  }
  // The sloping line's heights 5 and -3 both become 0, and the circle's centre (3,3,7) becomes
  // (3,3,0) with x and y kept. The loop names lines and circles only, so a new kind of projected
  // entity needs its own branch there to show up in this list.
  EXPECT_EQ(found, (QStringList{"line 0 0", "circle 3,3,0"}));
  EXPECT_TRUE(CVyInsertCommands::FlatShot(nullptr, model, nullptr, OdString(), {tilted}).isNull())
    << "nothing to project, no block";
}

TEST(CommandBaseTables, PrecisionListsFollowTheDataTypeAndFormat)
{
  QStringList formats, precisions;
  CVyTableUtils::getFormatList(CVyTableUtils::kDecimalNumber, formats);
  // indexOf gives -1 when the name is absent. The assertion below stops that case here, since a
  // format of -1 yields an empty list, as the loop further down checks.
  const int decimal = formats.indexOf(QStringLiteral("Decimal"));
  ASSERT_GE(decimal, 0) << formats.join(',').toStdString();
  CVyTableUtils::getPrecisionList(CVyTableUtils::kDecimalNumber, decimal, precisions);
  // Nine entries, from no decimal place to eight. The same list object is passed to the later
  // calls, so each call has to replace its contents and not append to them.
  EXPECT_EQ(precisions, (QStringList{"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000",
                                     "0.00000000"}));
  CVyTableUtils::getPrecisionList(CVyTableUtils::kDecimalNumber, formats.indexOf(QStringLiteral("Fractional")),
                                  precisions);
  EXPECT_EQ(precisions.last(), QStringLiteral("1/256"));
  // -1 is below the first format and 99 lies past the last. The list still holds the fractional
  // entries at the first pass, so an empty result shows that it was cleared.
  for (int bad : {-1, 99}) {
    CVyTableUtils::getPrecisionList(CVyTableUtils::kDecimalNumber, bad, precisions);
    EXPECT_TRUE(precisions.isEmpty()) << bad;
  }
  // A data type that does not exist must also empty the list, which was filled by the first call.
  CVyTableUtils::getFormatList(42, formats);
  EXPECT_TRUE(formats.isEmpty());
  CVyTableUtils::getPrecisionList(CVyTableUtils::kWholeNumber, 0, precisions);
  EXPECT_TRUE(precisions.isEmpty()) << "whole numbers have no precision";
}

// The validator is one shared object behind static calls. The test finds none, creates it and
// destroys it at the end, so tests that run afterwards start without one as well.
TEST(CommandBaseVariables, RangesComeFromTheVariableTablesIgnoringCase)
{
  EXPECT_EQ(CVySetVarValidator::GetValidator(), nullptr);
  CVySetVarValidator::CreateValidator();
  const CVySetVarValidator* validator = CVySetVarValidator::GetValidator();
  ASSERT_NE(validator, nullptr);
  EXPECT_EQ(validator->GetRangeInt(OdString(L"APERTURE")), std::make_pair(1, 50));
  EXPECT_EQ(validator->GetRangeInt(OdString(L"aperture")), std::make_pair(1, 50));
  EXPECT_EQ(validator->GetRangeInt(OdString(L"LUPREC")), std::make_pair(0, 8)) << "a drawing's variable";
  // An unknown name has no range at all, which the empty optional tells apart from a range such as
  // 0 to 0. Asking for a double range of the integer variable APERTURE is empty in the same way.
  EXPECT_FALSE(validator->GetRangeInt(OdString(L"NOSUCHVAR")).has_value());
  EXPECT_FALSE(validator->GetRangeDouble(OdString(L"APERTURE")).has_value());

  // Both ends belong to the range: for APERTURE, 1 and 50 pass while 0 and 51 fail; for LUPREC,
  // with 0 to 8, 9 fails. A name without a range has nothing to break, so 7 is accepted for
  // NOSUCHVAR.
  struct Case
  {
    const wchar_t* name;
    int value;
    bool valid;
  } cases[] = {{L"APERTURE", 1, true}, {L"APERTURE", 50, true}, {L"APERTURE", 0, false},
               {L"APERTURE", 51, false}, {L"LUPREC", 9, false}, {L"LUPREC", 4, true}, {L"NOSUCHVAR", 7, true}};
  for (const Case& c : cases) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16);
    value->setInt16(static_cast<OdInt16>(c.value));
    EXPECT_EQ(validator->IsValid(OdString(c.name), value.get(), nullptr), c.valid)
      << QString::fromWCharArray(c.name).toStdString() << " " << c.value;
  }
  OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
  // As a number 10 would lie within 1 to 50, so the refusal can come only from the value being a
  // string.
  text->setString(OdString(L"10"));
  EXPECT_FALSE(validator->IsValid(OdString(L"APERTURE"), text.get(), nullptr)) << "a number is needed";
  CVySetVarValidator::DestroyValidator();
  EXPECT_EQ(CVySetVarValidator::GetValidator(), nullptr);
}

// Takes text entities only and counts its edits without touching the arguments. It is registered
// by address, so each test must call Uninit before its editor goes out of scope.
class LabelEditor : public CVyTextEditorExtension
{
public:
  int edits = 0;
  bool CanEditText(const OdDbEntity* entity) override { return OdDbText::cast(entity).get() != nullptr; }
  int EditText(CVyCommandContext*, OdDbEntity*) override
  {
    ++edits;
    return 5100;
  }
};

// Find answers the first registered extension whose CanEditText accepts the entity. Both editors
// accept text, so the order of Init decides: first wins until its Uninit, then second. Neither
// takes a line, which gives null.
TEST_F(CommandBaseToolsTest, TextEditorExtensionsAreAskedInOrderAndLeaveWithUninit)
{
  LabelEditor first, second;
  CVyTextEditorExtension::Init(&first);
  CVyTextEditorExtension::Init(&second);
  CVyTextEditorExtension::Init(&first);
  EXPECT_EQ(CVyTextEditorExtension::Extensions().size(), 2u) << "registered once";
  OdDbTextPtr text = OdDbText::createObject();
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(CVyTextEditorExtension::Find(text), &first);
  EXPECT_EQ(CVyTextEditorExtension::Find(line), nullptr);
  CVyTextEditorExtension::Uninit(&first);
  EXPECT_EQ(CVyTextEditorExtension::Find(text), &second);
  // The list is shared by the whole process; leaving this local object in it would hand later
  // tests a dangling pointer.
  CVyTextEditorExtension::Uninit(&second);
  EXPECT_TRUE(CVyTextEditorExtension::Extensions().empty());

  OdSmartPtr<OdDbEntity> entity = text;
  EXPECT_EQ(GetNoteEditor(nullptr, entity, 7, 0, CVyString(), nullptr, nullptr, false), -5001)
    << "no widget gate installed";
}
TEST_F(CommandBaseToolsTest, TheAnnotationEditGoesToTheExtensionThatTakesThePickedEntity)
{
  LabelEditor labels;
  CVyTextEditorExtension::Init(&labels);
  OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbTextPtr text = OdDbText::createObject();
  const OdDbObjectId textId = space->appendOdDbEntity(text);
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = space->appendOdDbEntity(line);
  // Lets go of model space, which was open for write, before the command runs.
  space = OdDbBlockTableRecordPtr();

  // The picked entity decides the path: the text goes to the registered editor, while the line is
  // turned down with a message and leaves the count of edits at 1.
  m_context.io.selection = {textId};
  EXPECT_EQ(execute("_EDITANNOTATION"), 5100);
  EXPECT_EQ(labels.edits, 1);
  m_context.io.selection = {lineId};
  EXPECT_EQ(execute("_EDITANNOTATION"), -5001);
  EXPECT_TRUE(m_context.io.output.contains(QStringLiteral("The object is not an annotation.")));
  CVyTextEditorExtension::Uninit(&labels);
  // The same text as in the first run. With the extension gone the command fails, and the count
  // staying at 1 shows that the editor was not called again.
  m_context.io.selection = {textId};
  EXPECT_EQ(execute("_EDITANNOTATION"), -5001) << "no widget gate for the in-place editor here";
  EXPECT_EQ(labels.edits, 1);
}

TEST_F(CommandBaseToolsTest, SaveAsForOtherCallersAsksAsTheSaveCommandDoes)
{
  const QString target = path(QStringLiteral("saved.dxf"));
  // One answer for each prompt: format, version, file name. The first save uses them all up, so
  // the identical second call cancels.
  m_context.io.answer({"DXF", "2018", target.toUtf8().constData()});
  EXPECT_EQ(CVyCommandSaveBase::saveAs(m_db, &m_context.io, &m_context, nullptr, true, false, -1), 5100);
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(CVyCommandSaveBase::saveAs(m_db, &m_context.io, &m_context, nullptr, true, false, -1), -5002)
    << "no answers: cancelled";
  OdDbDatabasePtr other = m_db->appServices()->createDatabase(true, OdDb::kMetric);
  // The list is still empty, so a prompt would end in -5002 as above. The result -5001 shows that
  // the foreign drawing is refused before anything is asked.
  EXPECT_EQ(CVyCommandSaveBase::saveAs(other, &m_context.io, &m_context, nullptr, true, false, -1), -5001)
    << "not the context's drawing";
}

TEST_F(CommandBaseToolsTest, ASheetListTableIsOneThatTheSheetListAdapterFillsAndTheRangeNarrowsToItsCells)
{
  OdDbDataLinkManager links(m_db);
  // The two links differ in their adapter id, and it is this id that makes a linked table a sheet
  // list.
  const OdDbObjectId sheets = links.createDataLink(kVySheetListAdapterId, L"Sheets", L"", L"set.dst");
  const OdDbObjectId prices = links.createDataLink(L"AcExcel", L"Prices", L"", L"prices.xlsx");
  // Builds a table of 4 rows and 3 columns whose link covers rows 1 to 3 and columns 0 to 2,
  // leaving row 0 unlinked. That gap is what lets the test see the range narrow.
  auto addTable = [&](const OdDbObjectId& link) {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbTablePtr table = OdDbTable::createObject();
    table->setSize(4, 3);
    const OdDbObjectId id = space->appendOdDbEntity(table);
    table->setDataLink(OdCellRange(1, 0, 3, 2), link, false);
    return id;
  };
  const OdDbObjectId sheetTable = addTable(sheets);
  const OdDbObjectId priceTable = addTable(prices);
  // The range is passed in and changed by the call: it starts as the whole table and comes back
  // without row 0. For a table that is turned down it must stay untouched.
  CVyCellRange whole(0, 0, 3, 2);
  EXPECT_TRUE(CVyTableEditor::IsSheetListTableMenuVisible(sheetTable, whole));
  EXPECT_EQ(whole, OdCellRange(1, 0, 3, 2)) << "the update starts at the first linked row";
  CVyCellRange other(0, 0, 3, 2);
  EXPECT_FALSE(CVyTableEditor::IsSheetListTableMenuVisible(priceTable, other));
  EXPECT_EQ(other, OdCellRange(0, 0, 3, 2)) << "left as it was";
  EXPECT_FALSE(CVyTableEditor::IsSheetListTableMenuVisible(m_db->getModelSpaceId(), other)) << "not a table";

  // The running editor of a table, found for its document and refused for another table.
  {
    // The tracker registers itself under its document for as long as it lives. The inner scope
    // ends that life, so the lookup after the block finds nothing.
    CVyTableEditTracker editor(&m_document, sheetTable);
    editor.SetRange(OdCellRange(1, 1, 1, 1));
    EXPECT_EQ(CVyTableEditTracker::GetEditor(&m_document), &editor);
    EXPECT_EQ(CVyTableEditTracker::GetEditor(&m_document, priceTable), nullptr);
    // Cell (3,2) is outside the range set above, which is the single cell (1,1), so the lookup
    // fails although document and table match.
    const OdCellRange far(3, 2, 3, 2);
    EXPECT_EQ(CVyTableEditTracker::GetEditor(&m_document, sheetTable, &far), nullptr);
    EXPECT_FALSE(editor.IsSequenceDragging());
    editor.SetSequenceDragging(true);
    EXPECT_EQ(CVyTableEditTracker::SequenceOptionNames().size(), 5);
  }
  EXPECT_EQ(CVyTableEditTracker::GetEditor(&m_document), nullptr) << "gone with the tracker";
}
} // namespace
} // namespace modtest
