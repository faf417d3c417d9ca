// The converter's block checks that the conversion commands share (names, listings, blocks that
// contain themselves, the reset of a definition) and the "Convert Block" dialog, offscreen.
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>

#include <string>

#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DynBlockFactory.h"
#include "ResBuf.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"
#include "Blockconvert/ui/VyDlgBConvert.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/fakesystemservices.h"

#include "support/custblocks/custblocktestsupport.h"

namespace
{
class ConverterUtilsTest : public noru::test::custblocks::CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    odDynBlocksInit();
  }
  static void TearDownTestSuite()
  {
    odDynBlocksUninit();
    CustBlockTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_db = newDrawing();
    CVyScriptedAnswers::Clear();
    CVyDlgBConvert::ResetRememberedChoices();
  }
  void TearDown() override
  {
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
      << CVyScriptedAnswers::Leftovers().join(L' ').toStdString();
    CVyScriptedAnswers::Clear();
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db.release();
  }

  // A plain block of that name holding references to the given blocks.
  OdDbObjectId plainBlock(const OdString& name, const std::vector<OdDbObjectId>& holds = {})
  {
    OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    const OdDbObjectId id = table->add(record);
    for (const OdDbObjectId& held : holds) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setBlockTableRecord(held);
      record->appendOdDbEntity(reference);
    }
    return id;
  }

  OdDbDatabasePtr m_db;
  CVyCustBlockConverterUtilsImpl m_utils;
};

TEST_F(ConverterUtilsTest, BlockNamesAreCheckedOneRuleAtATimeAndTakeTheDrawingsSpelling)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 1, 1);
  const OdDbObjectId inner = plainBlock(L"Inner", {door.block});
  plainBlock(L"Holder", {inner});
  plainBlock(L"Frame");

  struct Case
  {
    const wchar_t* typed;
    bool anyBlock;
    bool withSource;
    bool valid;
    const wchar_t* nameAfter;
    const char* message;
  };
  const char* const characters =
    "The following characters are not valid in block names: &lt; &gt; / \\ &quot; : ; ? * | , = `";
  const std::wstring longest(255, L'N'), tooLong(256, L'N');
  const Case cases[] = {
    {L"door", false, false, true, L"Door", nullptr},
    {longest.c_str(), true, false, true, longest.c_str(), nullptr},
    {tooLong.c_str(), true, false, false, tooLong.c_str(), "Block name must not be longer than 255 characters."},
    {L"DOOR", true, true, true, L"Door", nullptr},
    {L"", true, false, false, L"", "Block name must not be empty."},
    {L"Do\"or", true, false, false, L"Do\"or", characters},
    {L"Do`or", true, false, false, L"Do`or", characters},
    {L"Do\\or", true, false, false, L"Do\\or", characters},
    {L"Do:or", true, false, false, L"Do:or", characters},
    {L"frame", false, false, false, L"frame", "Dynamic block frame is not found."},
    {L"Nowhere", true, true, true, L"Nowhere", nullptr},
    {L"frame", true, true, true, L"Frame", nullptr},
    // A block that already shows the source, even two blocks down, cannot take its copy.
    {L"holder", true, true, false, L"Holder", "Block Holder references itself"},
    {L"Inner", true, true, false, L"Inner", "Block Inner references itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.typed).toStdString());
    std::vector<CVyString> written;
    const CVyCustBlockConverterUtilsImpl::Writer writer = [&written](const CVyString& t) {
      written.push_back(t);
    };
    CVyString name(c.typed);
    OdDbObjectId found = door.references[0];
    EXPECT_EQ(m_utils.ValidateBlockName(m_db, c.anyBlock, name, &found,
                                        c.withSource ? door.block : OdDbObjectId(), &writer, nullptr),
              c.valid);
    EXPECT_EQ(name.toQString(), QString::fromWCharArray(c.nameAfter));
    if (c.valid) {
      EXPECT_TRUE(written.empty());
      EXPECT_EQ(found,
                m_utils.HasBlock(m_db, name)
                  ? OdDbBlockTablePtr(m_db->getBlockTableId().safeOpenObject())->getAt(name.toOdString())
                  : OdDbObjectId());
    } else {
      ASSERT_EQ(written.size(), 1u);
      EXPECT_EQ(written[0].toQString(), QString::fromUtf8(c.message));
      EXPECT_TRUE(found.isNull());
      // Without a writer the one message goes to the error text.
      CVyString again(c.typed);
      CVyString error(L"stale");
      EXPECT_FALSE(m_utils.ValidateBlockName(m_db, c.anyBlock, again, nullptr,
                                             c.withSource ? door.block : OdDbObjectId(), nullptr, &error));
      EXPECT_EQ(error.toQString(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(ConverterUtilsTest, ListingsNameDynamicBlocksOnceAndMarkThemAmongAllBlocks)
{
  OdDynBlockFactory factory(m_db);
  factory.makeStretchBlock(L"Door", 1, 2);
  plainBlock(L"Frame");
  plainBlock(L"*U99");
  auto lines = [this](bool all) {
    QStringList shown;
    for (const CVyString& line : m_utils.ListBlockLines(m_db, all))
      shown << line.toQString();
    return shown;
  };
  EXPECT_EQ(lines(false),
            (QStringList{QStringLiteral("\nDefined dynamic blocks:"), QStringLiteral("\n  \"Door\"")}));
  EXPECT_EQ(lines(true),
            (QStringList{QStringLiteral("\nDefined blocks:"), QStringLiteral("\n  \"Door\" (dynamic)"),
                         QStringLiteral("\n  \"Frame\"")}));
}

TEST_F(ConverterUtilsTest, ResettingADefinitionDropsItsGraphDictionaryEntriesAndDynamicBlockData)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 1, 1);
  const wchar_t* const apps[] = {L"AcDbBlockRepETag",          L"ACAD",
                                 L"AcDbDynamicBlockGUID",      L"AcDbDynamicBlockTrueName",
                                 L"AcDbDynamicBlockTrueName2", L"KeepMe"};
  {
    OdDbSymbolTablePtr table = m_db->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    for (const wchar_t* app : apps)
      if (!table->has(app)) {
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
        record->setName(app);
        table->add(record);
      }
    OdDbBlockTableRecordPtr block = door.block.safeOpenObject(OdDb::kForWrite);
    for (const wchar_t* app : apps) {
      OdResBufPtr head = OdResBuf::newRb(1001);
      head->setString(app);
      OdResBufPtr value = OdResBuf::newRb(1000);
      value->setString(L"x");
      head->setNext(value);
      block->setXData(head.get());
    }
    block->createExtensionDictionary();
    OdDbDictionaryPtr xdict = block->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    xdict->setAt(L"AcDbDynamicBlockRoundTripPurgePreventer", OdDbXrecord::createObject());
  }
  m_utils.ResetDynBlockAndRemoveCustomization(door.block);
  EXPECT_FALSE(OdDbDynBlockTableRecord(door.block).isDynamicBlock());
  EXPECT_TRUE(door.representations[0].isErased());
  OdDbBlockTableRecordPtr block = door.block.safeOpenObject();
  for (const wchar_t* app : apps)
    EXPECT_EQ(block->xData(app).isNull(), OdString(app) != L"KeepMe")
      << QString::fromWCharArray(app).toStdString();
  if (!block->extensionDictionary().isNull()) {
    OdDbDictionaryPtr xdict = block->extensionDictionary().safeOpenObject();
    EXPECT_TRUE(xdict->getAt(L"AcDbDynamicBlockRoundTripPurgePreventer").isNull());
    EXPECT_TRUE(xdict->getAt(L"ACAD_ENHANCEDBLOCK").isNull());
  }
}

// Before a block is edited in place: nothing to ask for a block that needs no conversion; OK edits
// it as it is, Cancel and a box closed any other way leave it, Convert converts it in place and
// says how that went. Without dialogs the question is a line and the conversion follows.
TEST_F(ConverterUtilsTest, TheQuestionBeforeAnInPlaceEditAndTheMessagesOfItsConversion)
{
  noru::test::FakeSystemServices hub;
  noru::test::SystemServicesScope scope(&hub);
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 1, 0);
  const OdDbObjectId plain = plainBlock(L"Frame");
  const bool gui = CVyTestUtils::IsGUIEnabled();
  CVyTestUtils::SetGUIEnabled(false);
  CVyScriptedAnswers::ClearDefaultedQuestions();
  const QString box = CVyScriptedAnswers::kMessageBox;

  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, plain), 0);
  CVyScriptedAnswers::PushResult(box, QMessageBox::Ok);
  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, door.block), 1);
  CVyScriptedAnswers::PushResult(box, QMessageBox::Cancel);
  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, door.block), 2);
  // Unanswered, the box takes Cancel: closing it converts nothing.
  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, door.block), 2);
  EXPECT_TRUE(m_utils.NeedConversion(door.block));

  CVyScriptedAnswers::ClearDefaultedQuestions();
  CVyScriptedAnswers::PushResult(box, 0, QStringLiteral("Convert"));
  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, door.block), 0);
  // No converter is attached here, so each of the block's seven nodes is rejected.
  const QStringList told = CVyScriptedAnswers::DefaultedQuestions();
  ASSERT_EQ(told.size(), 1) << told.join(L'\n').toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("Block Door cannot be converted.\nRejected elements: 7.")))
    << told[0].toStdString();
  EXPECT_FALSE(m_utils.NeedConversion(door.block));

  // Without dialogs (and without a document for the question's line): the conversion and its counts
  // as lines.
  const OdDynBlockFactoryResult gate = factory.makeStretchBlock(L"Gate", 1, 0);
  hub.hostServices->setFILEDIA(false);
  hub.writtenLines.clear();
  EXPECT_EQ(m_utils.InvokeConverterMessageBox(nullptr, gate.block), 0);
  EXPECT_EQ(hub.writtenLines,
            (QStringList{QStringLiteral("Converted elements: 0"), QStringLiteral("Rejected elements: 7")}));
  hub.hostServices->setFILEDIA(true);
  CVyTestUtils::SetGUIEnabled(gui);
}

class ConvertDialogTest : public ConverterUtilsTest
{
protected:
  template <class W>
  static W* child(CVyDlgBConvert& dialog, const char* name)
  {
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QString nameField(CVyDlgBConvert& dialog) { return child<QLineEdit>(dialog, "nameEdit")->text(); }
  static QString counter(CVyDlgBConvert& dialog) { return child<QLabel>(dialog, "counter")->text(); }
  // exec as the user would meet it, closed again at once: the labels are brought up to date.
  static void show(CVyDlgBConvert& dialog)
  {
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgBConvert"), {0, QVariant(), [](QDialog*) { return 0; }});
    EXPECT_EQ(dialog.exec(), 0);
  }
};

TEST_F(ConvertDialogTest, CopyNamesTakeTheFirstFreeNumber)
{
  plainBlock(L"Door - Copy");
  plainBlock(L"Door - Copy (2)");
  EXPECT_EQ(CVyDlgBConvert::GetCopyName(m_db, L"Door", L" - Copy").toQString(),
            QStringLiteral("Door - Copy (3)"));
  EXPECT_EQ(CVyDlgBConvert::GetCopyName(m_db, L"Gate", L" - Copy").toQString(),
            QStringLiteral("Gate - Copy"));
}

TEST_F(ConvertDialogTest, TheFirstDialogReplacesAndCopyModeProposesAFreeName)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 2, 1);
  factory.makeStretchBlock(L"Alpha", 1, 0);
  plainBlock(L"Door - Copy");

  {
    // Nothing pre-selected: the first block of the list.
    CVyDlgBConvert first(m_db, OdDbObjectId(), nullptr);
    EXPECT_EQ(child<QComboBox>(first, "blockList")->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(first.GetSourceName().toQString(), QStringLiteral("Alpha"));
    first.SetBlockId(door.block);
    EXPECT_EQ(first.GetBlockId(), door.block);
    EXPECT_EQ(nameField(first), QStringLiteral("Door"));
  }
  CVyDlgBConvert dialog(m_db, door.block, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convert Block"));
  EXPECT_EQ(nameField(dialog), QStringLiteral("Door"));
  EXPECT_TRUE(dialog.IsReplace());
  EXPECT_FALSE(child<QLineEdit>(dialog, "nameEdit")->isEnabled());
  show(dialog);
  EXPECT_TRUE(dialog.IsAll());
  EXPECT_FALSE(child<QCheckBox>(dialog, "allCheck")->isEnabled());
  EXPECT_FALSE(child<QToolButton>(dialog, "referencesButton")->isEnabled());
  EXPECT_EQ(counter(dialog), QStringLiteral("3 of 3 block instance(s) specified"));

  child<QRadioButton>(dialog, "copyRadio")->setChecked(true);
  EXPECT_EQ(nameField(dialog), QStringLiteral("Door - Copy (2)"));
  EXPECT_TRUE(child<QCheckBox>(dialog, "allCheck")->isEnabled());
  // A typed name survives replace mode; the proposal would be recomputed.
  child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Porch"));
  child<QRadioButton>(dialog, "replaceRadio")->setChecked(true);
  EXPECT_EQ(nameField(dialog), QStringLiteral("Door"));
  child<QRadioButton>(dialog, "copyRadio")->setChecked(true);
  EXPECT_EQ(nameField(dialog), QStringLiteral("Porch"));
  EXPECT_EQ(dialog.GetNewName().toQString(), QStringLiteral("Porch"));
  // Another block follows only while the name is still the proposed one.
  child<QComboBox>(dialog, "blockList")->setCurrentIndex(0);
  EXPECT_EQ(nameField(dialog), QStringLiteral("Porch"));
  child<QComboBox>(dialog, "blockList")->setCurrentIndex(1);
  child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Door - Copy (2)"));
  child<QComboBox>(dialog, "blockList")->setCurrentIndex(0);
  EXPECT_EQ(nameField(dialog), QStringLiteral("Alpha - Copy"));
}

TEST_F(ConvertDialogTest, ChosenReferencesCountOnlyTheBlocksOwnOnce)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 2, 1);
  const OdDynBlockFactoryResult gate = factory.makeStretchBlock(L"Gate", 1, 0);
  const OdDynBlockFactoryResult lonely = factory.makeStretchBlock(L"Lonely", 0, 0);
  CVyDlgBConvert dialog(m_db, door.block, nullptr);
  child<QRadioButton>(dialog, "copyRadio")->setChecked(true);
  dialog.SetAll(false);
  OdArray<OdDbObjectId> picked;
  picked.push_back(door.representationReferences[0]);
  picked.push_back(gate.references[0]);
  picked.push_back(door.representationReferences[0]);
  dialog.SetBlockRefIds(picked);
  ASSERT_EQ(dialog.GetBlockRefIds().size(), 1u);
  EXPECT_EQ(dialog.GetBlockRefIds()[0], door.representationReferences[0]);
  EXPECT_EQ(counter(dialog), QStringLiteral("1 of 3 block instance(s) specified"));
  // While all references are meant, a selection changes nothing.
  dialog.SetAll(true);
  dialog.SetBlockRefIds(OdArray<OdDbObjectId>());
  EXPECT_EQ(dialog.GetBlockRefIds().size(), 1u);
  EXPECT_EQ(counter(dialog), QStringLiteral("3 of 3 block instance(s) specified"));

  dialog.SetBlockId(lonely.block);
  show(dialog);
  EXPECT_EQ(dialog.GetBlockId(), lonely.block);
  EXPECT_EQ(counter(dialog), QStringLiteral("0 of 0 block instance(s) specified"));
  EXPECT_FALSE(child<QCheckBox>(dialog, "allCheck")->isEnabled());
  EXPECT_FALSE(child<QCheckBox>(dialog, "resetCheck")->isEnabled());
  EXPECT_FALSE(child<QToolButton>(dialog, "referencesButton")->isEnabled());
}

TEST_F(ConvertDialogTest, AcceptingAsksBeforeReplacingAnotherBlockAndRefusesBadNames)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 1, 0);
  plainBlock(L"Frame");
  const QString box = CVyScriptedAnswers::kMessageBox;
  {
    CVyDlgBConvert dialog(m_db, door.block, nullptr);
    child<QRadioButton>(dialog, "copyRadio")->setChecked(true);
    QLineEdit* name = child<QLineEdit>(dialog, "nameEdit");
    name->setText(QStringLiteral("frame"));
    CVyScriptedAnswers::PushResult(box, QMessageBox::No);
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0) << "No keeps the dialog open";
    EXPECT_EQ(name->selectedText(), QStringLiteral("frame"));

    name->setText(QStringLiteral("Fr|ame"));
    CVyScriptedAnswers::PushResult(box, QMessageBox::Ok);
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0) << "a bad name keeps the dialog open";

    name->setText(QStringLiteral("frame"));
    CVyScriptedAnswers::PushResult(box, QMessageBox::Yes);
    dialog.accept();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.GetNewName().toQString(), QStringLiteral("Frame"));
  }
  // The copy mode of that dialog is where the next one starts; its own name in another case is
  // taken without a check (the conversion takes it as its own).
  CVyDlgBConvert next(m_db, door.block, nullptr);
  EXPECT_FALSE(next.IsReplace());
  child<QLineEdit>(next, "nameEdit")->setText(QStringLiteral("DOOR"));
  CVyScriptedAnswers::PushResult(box, QMessageBox::Yes);
  next.accept();
  EXPECT_EQ(next.result(), 1);
  EXPECT_EQ(next.GetNewName().toQString(), QStringLiteral("DOOR"));
}

TEST_F(ConvertDialogTest, ClosingOrCancellingAnswersZeroAndPickingHidesWithItsOwnValue)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"Door", 1, 0);
  CVyDlgBConvert dialog(m_db, door.block, nullptr);
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgBConvert"), {0, QVariant(), [](QDialog* d) {
                                                                d->close();
                                                                return d->result();
                                                              }});
  EXPECT_EQ(dialog.exec(), 0);
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgBConvert"),
                           {0, QVariant(), [](QDialog* d) {
                              d->findChild<QToolButton*>(QStringLiteral("blockButton"))->click();
                              return d->result();
                            }});
  EXPECT_EQ(dialog.exec(), CVyDlgBConvert::kPickBlock);
}
} // namespace
