// Action records and their chains, action macro files, playback through the hub, the macro
// manager over an ACTPATH folder and the recorder's nesting of what it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "EdCommandStack.h"
#include "EdExceptions.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "actionrecorder/cvyactionmacroimpl.h"
#include "actionrecorder/cvyactionmacromanagerimpl.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "actionrecorder/cvyactionsaver.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvyselectionsetimplprivate.h"
#include "DbBlockTableRecord.h"
#include "DbFace.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "cvyproperties.h"
#include "cvytracker.h"
#include "userinput/cvyuserioimpl.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::actionrecorder
{
namespace
{
using documents::DrawingTest;

// Builds a buffer holding a single 3D point. With z left out it is 0, which is why the expected
// chains below read "5009:1,2,0" for point(1, 2).
OdResBufPtr point(double x, double y, double z = 0.0)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  rb->setPoint3d(OdGePoint3d(x, y, z));
  return rb;
}

// Builds a buffer holding a single string. The type can be replaced for another code that carries
// text; a node of type kRtString shows up in the expected chains as "5005:" followed by its text.
OdResBufPtr text(const wchar_t* value, int type = OdResBuf::kRtString)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(OdString(value));
  return rb;
}

// A chain as "type:value" items, for comparing whole chains at once.
QStringList items(const OdResBufPtr& chain)
{
  // The walk follows next() until it is null, so a null chain gives an empty list rather than a
  // failure. That lets a test compare "plays nothing" in the same way as a real chain.
  QStringList out;
  for (OdResBuf* rb = chain.get(); rb; rb = rb->next().get()) {
    QString value;
    switch (rb->restype()) {
    case OdResBuf::kRtString:
      value = QString::fromWCharArray(rb->getString().c_str());
      break;
    case OdResBuf::kRt3dPoint: {
      const OdGePoint3d p = rb->getPoint3d();
      // The numbers go through the default format of arg(), which drops trailing zeros, so a
      // coordinate of 2.0 is written "2" and the expected strings can stay short.
      value = QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
      break;
    }
    // Angles and plain doubles share one accessor and are told apart by the type code in front.
    // The default six significant digits are enough for 0.785398 to come out unchanged.
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtDouble:
      value = QString::number(rb->getDouble());
      break;
    // A type without a case of its own still leaves an item, with nothing after the colon. A
    // cancel therefore reads "-5002:", and an integer node would be compared by its type alone,
    // not by its value.
    default:
      break;
    }
    out << QStringLiteral("%1:%2").arg(rb->restype()).arg(value);
  }
  return out;
}

// Builds the record of one answered prompt: mode is the kind of prompt, status its return code,
// result the value given and raw the text as typed. The tests use 5100 for a normal answer, -5002
// for a cancel and -5005 for a keyword or an empty answer.
OdSmartPtr<CVyUserInteractionImpl> answer(int mode, int status, const OdResBufPtr& result,
                                          const wchar_t* raw = L"")
{
  auto record = OdRxObjectImpl<CVyUserInteractionImpl>::createObject(mode);
  record->SetReturnStatus(status);
  record->SetResult(result, status);
  record->SetRawInput(CVyString(raw));
  return record;
}

// Builds a command record that has the same text for both of its names. With macro set to true the
// record leaves its own name out of the chain it plays, as the second case of the first test
// shows.
OdSmartPtr<CVyUserCommandImpl> command(const wchar_t* name, bool macro = false)
{
  return OdRxObjectImpl<CVyUserCommandImpl>::createObject(CVyString(name), CVyString(name), macro);
}

// Turns a raw record pointer into the handle that the record arrays store. In many calls the
// factory's own smart pointer is a temporary that ends with the statement, so this handle's
// reference is what keeps the record alive afterwards.
CVyActionRecordPtr held(CVyActionRecord* record) { return CVyActionRecordPtr(record); }

// The LINE record of the examples: two points, then a cancel.
OdSmartPtr<CVyUserCommandImpl> lineRecord(bool macro)
{
  // The third answer has a null result and a status of -5002. It still contributes "-5002:" to the
  // chain, so a cancel is played from the status and needs no value.
  auto line = command(L"LINE", macro);
  line->GetNestedActions().push_back(held(answer(0, 5100, point(1, 2)).get()));
  line->GetNestedActions().push_back(held(answer(0, 5100, point(3, 4)).get()));
  line->GetNestedActions().push_back(held(answer(0, -5002, OdResBufPtr()).get()));
  return line;
}
} // namespace

// ---- What each record plays ------------------------------------------------------------------

TEST(ActionRecordChains, EachKindSendsWhatTheUserGave)
{
  // Builds one record for each case first and then compares whole chains in a table, so an item
  // too many, one missing or one out of order fails as surely as a wrong value.
  auto withOthers = command(L"MOVE");
  // A property change and a custom action may be filed inside a command, but neither adds anything
  // to its chain: MOVE with both of them inside plays just "5005:MOVE".
  withOthers->GetNestedActions().push_back(held(OdRxObjectImpl<CVyPropertyChangedImpl>::createObject(
                                                  nullptr, nullptr, CVyVariant(1), CVyVariant())
                                                  .get()));
  withOthers->GetNestedActions().push_back(
    held(OdRxObjectImpl<CVyCustomActionImpl>::createObject(17, std::vector<CVyCustomActionData>{}).get()));

  // The typed and the picked angle hold the same result, 0.785398 radians, which is 45 degrees.
  // They differ in the raw text alone, and where there is some it is sent as a string in place of
  // the value: "5005:45" against "5004:0.785398".
  auto angleTyped = answer(CVyUserInteraction::kAngle, 5100, OdResBufPtr(), L"45");
  OdResBufPtr radians = OdResBuf::newRb(OdResBuf::kRtAngle);
  radians->setDouble(0.785398);
  angleTyped->SetResult(radians, 5100);
  auto anglePicked = answer(CVyUserInteraction::kAngle, 5100, radians);

  auto selection = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(CVyUserSelection::kSSGet);
  // The three steps play differently. The pick is a bare point, the window is its keyword followed
  // by two corners, and ADD is a keyword without points. An empty string stands between the
  // window's last corner and "_ADD", while the lone box below ends without one.
  selection->AddData(CVyUserSelection::kPick, {OdGePoint3d(1, 1, 0)}, OdDbObjectId());
  selection->AddData(CVyUserSelection::kWindow, {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0)}, OdDbObjectId());
  selection->AddData(CVyUserSelection::kAdd, {}, OdDbObjectId());
  auto box = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(CVyUserSelection::kSSGet);
  box->AddData(CVyUserSelection::kBox, {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0)}, OdDbObjectId());
  // A selection that ends with status -5005 plays its steps first and then the text of its result,
  // so "_LAST" is followed by "U".
  auto keyword = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(CVyUserSelection::kSSGet);
  keyword->AddData(CVyUserSelection::kLast, {}, OdDbObjectId());
  keyword->SetReturnStatus(-5005);
  keyword->SetResult(text(L"U"));
  // No steps were added here, so the chain consists of the cancel alone.
  auto cancelled = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(CVyUserSelection::kSSGet);
  cancelled->SetReturnStatus(-5002);
  auto typed = lineRecord(false);
  auto replayed = lineRecord(true);

  struct Case
  {
    const char* what;
    const CVyActionRecord* record;
    QStringList chain;
  };
  // The table holds raw pointers. The smart pointers declared above own the records and last until
  // the end of the test, so they must not be replaced by temporaries inside the table.
  const Case cases[] = {
    {"LINE with two points and a cancel", typed.get(),
     {"5005:LINE", "5009:1,2,0", "5009:3,4,0", "-5002:"}},
    {"the same, played during the recording", replayed.get(), {"5009:1,2,0", "5009:3,4,0", "-5002:"}},
    {"a command with a property change and a custom action inside", withOthers.get(), {"5005:MOVE"}},
    {"an angle typed as 45", angleTyped.get(), {"5005:45"}},
    {"an angle picked", anglePicked.get(), {"5004:0.785398"}},
    {"a pick, a window and ADD", selection.get(),
     {"5009:1,1,0", "5005:_WINDOW", "5009:0,0,0", "5009:5,5,0", "5005:", "5005:_ADD"}},
    {"a box", box.get(), {"5005:_BOX", "5009:0,0,0", "5009:2,2,0"}},
    {"ended by a keyword", keyword.get(), {"5005:_LAST", "5005:U"}},
    {"a cancelled selection", cancelled.get(), {"-5002:"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(items(c.record->GetExecutableData()), c.chain) << c.what;
}

// Recognition ignores case but asks for the leading underscore and the entire word: "_window" is
// accepted, while "window", "_WINDOWS" and a lone "_" are not.
TEST(ActionRecordChains, SelectionKeywordsAndIndexes)
{
  for (const wchar_t* yes : {L"_window", L"_Fence", L"_ADD", L"_remove"})
    EXPECT_TRUE(CVyUserSelectionImpl::IsSelectionKeyword(CVyString(yes))) << QString::fromWCharArray(yes).toStdString();
  for (const wchar_t* no : {L"window", L"_WINDOWS", L"", L"_"})
    EXPECT_FALSE(CVyUserSelectionImpl::IsSelectionKeyword(CVyString(no))) << QString::fromWCharArray(no).toStdString();
  // With one step added, index 0 is the sole valid one. Both 1, just past the end, and -1 have to
  // throw OdError instead of reading outside the list. The custom action below reports a bad index
  // with std::out_of_range, so callers can't catch both kinds alike.
  auto selection = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(0);
  selection->AddData(CVyUserSelection::kFence, {OdGePoint3d()}, OdDbObjectId());
  EXPECT_EQ(selection->GetSelectionKeyword(0).toQString(), QStringLiteral("_FENCE"));
  EXPECT_THROW(selection->GetSelectionMethod(1), OdError);
  EXPECT_THROW(selection->GetSelectionPoints(-1), OdError);
  auto custom = OdRxObjectImpl<CVyCustomActionImpl>::createObject(3, std::vector<CVyCustomActionData>{});
  EXPECT_THROW(custom->GetData(0), std::out_of_range);
}

TEST(ActionRecordChains, CopiesLeaveWhatOnlyTheRecordingNeeds)
{
  // The record starts out as a point prompt, but its status of -5005 says that the user gave a
  // keyword. The copy must report kKeyword as its mode, not the kPoint that was passed in.
  auto keyword = answer(CVyUserInteraction::kPoint, -5005, text(L"Close"), L"C");
  keyword->SetKeywordArrays({CVyString(L"Close")}, {CVyString(L"Close")});
  keyword->SetActivePrompt(CVyString(L"Next point"));
  // The clone is held in a variable of its own because the cast below yields a plain pointer,
  // which would dangle once the last smart pointer to the clone was gone.
  OdRxObjectPtr copied = keyword->clone();
  auto* copy = dynamic_cast<CVyUserInteractionImpl*>(copied.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetMode(), CVyUserInteraction::kKeyword) << "a keyword answer is a keyword answer";
  EXPECT_EQ(copy->GetReturnStatus(), -5005);
  EXPECT_EQ(copy->GetRawInput().toQString(), QStringLiteral("C"));
  EXPECT_TRUE(copy->GetActivePrompt().isEmpty());
  // The prompt text and the keyword lists serve the recording while it runs. A copy drops them but
  // keeps the status, the raw text and the result.
  std::vector<CVyString> local, global;
  copy->GetKeyWordArrays(local, global);
  EXPECT_TRUE(local.empty() && global.empty());
  ASSERT_FALSE(copy->GetResult().isNull());
  EXPECT_NE(copy->GetResult().get(), keyword->GetResult().get()) << "the result is copied, not shared";

  // A macro keeps copies of the four kinds that play, nested ones too, and nothing else.
  auto outer = lineRecord(false);
  // The LINE now has four nested records: three answers and a custom action. Copying has to filter
  // at this level too, so that three remain.
  outer->GetNestedActions().push_back(
    held(OdRxObjectImpl<CVyCustomActionImpl>::createObject(17, std::vector<CVyCustomActionData>{}).get()));
  // Of the two top-level records, the system variable change is dropped and the command stays, so
  // two go in and one comes out.
  CVyActionRecordArray source{held(outer.get()), held(OdRxObjectImpl<CVySysVarChangedImpl>::createObject(
                                                      CVyString(L"ORTHOMODE"))
                                                      .get())};
  CVyActionRecordArray copies;
  CVyActionMacroImpl::CopyActions(source, copies);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(copies[0].get(), outer.get());
  auto* copiedLine = dynamic_cast<CVyUserCommandImpl*>(copies[0].get());
  ASSERT_NE(copiedLine, nullptr);
  EXPECT_EQ(copiedLine->GetNestedActions().size(), 3u);
  // The nested answers are new objects as well. If they were shared, a change to an answer of the
  // recorded command would show up in the macro.
  EXPECT_NE(copiedLine->GetNestedActions()[0].get(), outer->GetNestedActions()[0].get());
}

TEST(PropertySnapshots, DifferencesHoldTheChangedAndNewKeysOnly)
{
  using Key = std::pair<CVyString, CVyString>;
  // The three keys cover one case each: Color stays equal and must not be reported, Start X
  // changes from 0 to 2.5, and Gone is absent from the later snapshot.
  CVyPropertySnapshot before{{Key(L"General", L"Color"), CVyVariant(1)},
                             {Key(L"Geometry", L"Start X"), CVyVariant(0.0)},
                             {Key(L"Geometry", L"Gone"), CVyVariant(5)}};
  CVyPropertySnapshot after{{Key(L"General", L"Color"), CVyVariant(1)},
                            {Key(L"Geometry", L"Start X"), CVyVariant(2.5)},
                            {Key(L"Geometry", L"New"), CVyVariant(CVyString(L"x"))}};
  // Merge files custom values under the category CustomProperties. The same name comes twice, and
  // the last value wins, so a single Tag with the value 8 is left.
  CVyPropertyChangedImpl::Merge(after, {{CVyString(L"Tag"), CVyVariant(7)}, {CVyString(L"Tag"), CVyVariant(8)}});
  const CVyPropertyChangedArray changes = CVyPropertyChangedImpl::GetDifference(nullptr, before, after);
  QStringList keys;
  // Packs category, name, value as a number and "tag is empty" into one string per change. The
  // text value "x" has no numeric reading and gives 0, hence "Geometry/New=0|1"; the final 1
  // stands for an empty tag.
  for (const CVyPropertyChangedPtr& change : changes)
    keys << change->GetCategory().toQString() + QLatin1Char('/') + change->GetName().toQString() + QLatin1Char('=') +
              QString::number(change->GetValue(nullptr).GetDouble()) + QLatin1Char('|') +
              QString::number(change->GetTag(nullptr).IsEmpty());
  // In key order; a key that disappears is not reported; a later custom value replaces the earlier.
  EXPECT_EQ(keys, (QStringList{"CustomProperties/Tag=8|1", "Geometry/New=0|1", "Geometry/Start X=2.5|1"}));
  // Index 1 relies on the key order checked above, where CustomProperties sorts before Geometry
  // and New before Start X. The text is read here because the number in the list above could not
  // show it.
  EXPECT_EQ(changes[1]->GetValue(nullptr).GetString().toQString(), QStringLiteral("x"));
  // Values keep their kind through their bytes, and damaged bytes give an empty value.
  EXPECT_TRUE(CVyVariant::Load(QByteArray("VYV1garbage"), nullptr).IsEmpty());
  // The second constructor argument has to survive Save and Load as well, since the comparison is
  // with a value built from the same pair.
  EXPECT_EQ(CVyVariant::Load(CVyVariant(2.5, true).Save(), nullptr), CVyVariant(2.5, true));
}

// ---- The file --------------------------------------------------------------------------------

TEST(ActionMacroFile, ValuesAreEncodedAsTheFileCarriesThem)
{
  // The expected texts are fixed by the test instead of being produced by the encoder. A change
  // made to the encoder and the decoder together would still pass a round trip but would break
  // macro files already saved, and these strings catch that.
  OdResBufPtr integer = OdResBuf::newRb(OdResBuf::kRtInt32);
  integer->setInt32(7);
  OdResBufPtr colour = OdResBuf::newRb(OdResBuf::kRtColor);
  colour->setInt32(3);
  struct Case
  {
    OdResBufPtr value;
    const char* encoded;
  };
  const Case cases[] = {
    {point(1, 2, 3), "AAATkT/wAAAAAAAAQAAAAAAAAABACAAAAAAAAA=="},
    {integer, "AAATkgAAAAc="},
    {text(L"abc"), "AAATjQAAAAYAYQBiAGM="},
    {OdResBuf::newRb(OdResBuf::kRtCancel), "///sdg=="},
    // A colour keeps its value in the file (type, then a 32-bit integer).
    {colour, "AAATkwAAAAM="},
  };
  // Each value goes both ways: encoding must give the exact text, and decoding that text must give
  // an equal buffer. The null check comes before the comparison because the comparison
  // dereferences the decoded value.
  for (const Case& c : cases) {
    EXPECT_EQ(CVyActionSaver::EncodeValue(c.value.get()).toStdString(), c.encoded);
    OdResBufPtr back = CVyActionSaver::DecodeValue(QString::fromLatin1(c.encoded));
    ASSERT_FALSE(back.isNull()) << c.encoded;
    EXPECT_EQ(*back, *c.value) << c.encoded;
  }
  // Types the file does not carry read back as no value; noise in the text is skipped.
  EXPECT_TRUE(CVyActionSaver::DecodeValue(QStringLiteral("AAATiA==")).isNull()) << "5000";
  EXPECT_TRUE(CVyActionSaver::DecodeValue(QStringLiteral("AAAT")).isNull()) << "cut short";
  // A line break and an asterisk are inserted into the text of the integer case. Neither belongs
  // to the Base64 alphabet, so skipping them gives 7 again. The same text wrapped over several
  // lines stays readable for the same reason.
  OdResBufPtr noisy = CVyActionSaver::DecodeValue(QStringLiteral("AAAT\nkgAA*AAc="));
  ASSERT_FALSE(noisy.isNull());
  EXPECT_EQ(noisy->getInt32(), 7);
}

// Gives each test a temporary folder of its own, which is removed together with the fixture, so
// macro files from one test can't be met by another.
class ActionMacroFileTest : public ::testing::Test
{
protected:
  QTemporaryDir folder;
  QString path(const QString& name) const { return folder.filePath(name); }
  // Gives an empty string when the file can't be opened, so a missing file shows up as a failed
  // content check in the test, not as a crash.
  static QString read(const QString& file)
  {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The function returns void because a fatal assertion may be used only in such functions. It
  // leaves this helper and not the calling test. The file is closed when f goes out of scope, so
  // its content is complete before a macro loads it.
  static void write(const QString& file, const QByteArray& content)
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
};

// Builds a macro with nested and top-level records, saves it, checks the text of the file and
// reads it back into a second macro. Four records go in and three come back, since the system
// variable change isn't kept.
TEST_F(ActionMacroFileTest, AMacroWritesAndReadsItsTree)
{
  OdStaticRxObject<CVyActionMacroImpl> macro;
  macro.SetName(CVyString(L"M"), CVyString(L"M"));
  auto line = command(L"LINE");
  line->SetRestoreSelection(true);
  // The point has raw text too, yet the chain read back still sends the point as "5009:1,2,3". The
  // typed text is kept for GetRawInput and doesn't replace the value here, unlike in the typed
  // angle of the first test.
  line->GetNestedActions().push_back(held(answer(0, 5100, point(1, 2, 3), L"1,2,3").get()));
  line->GetNestedActions().push_back(held(answer(0, 5100, point(4, 5, 6)).get()));
  macro.AddAction(held(line.get()));
  macro.AddAction(held(answer(CVyUserInteraction::kString, 5100, text(L"top")).get()));
  auto selection = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(2);
  // The two steps have different numbers of points, two and one, so a reader that lost the border
  // between steps would fail the size checks below.
  selection->AddData(2, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)}, OdDbObjectId());
  selection->AddData(0, {OdGePoint3d(7, 8, 0)}, OdDbObjectId());
  macro.AddAction(held(selection.get()));
  // Kinds a file does not keep are left out silently.
  macro.AddAction(held(OdRxObjectImpl<CVySysVarChangedImpl>::createObject(CVyString(L"OSMODE")).get()));

  // Neither "sub" nor "dir" exists in the fresh folder, so Save has to create two levels before it
  // can open the file.
  const QString file = path(QStringLiteral("sub/dir/M.am"));
  ASSERT_TRUE(macro.Save(CVyString(file))) << "the missing folders are made";
  const QString xml = read(file);
  EXPECT_FALSE(xml.startsWith(QStringLiteral("<?xml"))) << xml.toStdString();
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<macro name=\"M\">\n    <action "))) << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("OSMODE")));

  // This check is an extra one for machines that have the tool; without it the test goes on. An
  // exit code of 0 means that xmllint could parse the file as well-formed XML, which is
  // independent of the program's own reader.
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (!xmllint.isEmpty())
    EXPECT_EQ(QProcess::execute(xmllint, {QStringLiteral("--noout"), file}), 0) << xml.toStdString();

  OdStaticRxObject<CVyActionMacroImpl> back;
  ASSERT_TRUE(back.Load(CVyString(file)));
  EXPECT_EQ(back.GetName().toQString(), QStringLiteral("M"));
  ASSERT_EQ(back.GetActionCount(), 3u);
  auto* readLine = dynamic_cast<CVyUserCommandImpl*>(back.GetAt(0));
  ASSERT_NE(readLine, nullptr);
  EXPECT_TRUE(readLine->GetRestoreSelection());
  EXPECT_FALSE(readLine->IsActionMacro());
  EXPECT_EQ(items(readLine->GetExecutableData()), (QStringList{"5005:LINE", "5009:1,2,3", "5009:4,5,6"}));
  EXPECT_EQ(dynamic_cast<CVyUserInteractionImpl*>(readLine->GetNestedActions()[0].get())->GetRawInput().toQString(),
            QStringLiteral("1,2,3"));
  // The answer "top" was added beside the command, not inside it. If the reader filed it under the
  // preceding LINE, the count of three and this index would both be wrong.
  EXPECT_EQ(items(back.GetAt(1)->GetExecutableData()), QStringList{"5005:top"}) << "a top-level answer stays there";
  auto* readSelection = dynamic_cast<CVyUserSelectionImpl*>(back.GetAt(2));
  ASSERT_NE(readSelection, nullptr);
  ASSERT_EQ(readSelection->GetSelectionCount(), 2);
  EXPECT_EQ(readSelection->GetSelectionPoints(0).size(), 2u);
  EXPECT_EQ(readSelection->GetSelectionPoints(1).size(), 1u);
  // Three records were read, so index 3 is the first invalid one and throws. The manager's GetAt
  // behaves differently and gives a null pointer for an index past its end.
  EXPECT_THROW(back.GetAt(3), OdError);
}

TEST_F(ActionMacroFileTest, ReadersTakeWhatMatchesAndRefuseWhatDoesNotParse)
{
  // One file collects several oddities: a root element with another name, an unknown element, an
  // unknown action type, a mode that is no number and a result that doesn't decode. Loading must
  // succeed, skip the unknown elements and keep commands A and B, hence a count of 2.
  write(path(QStringLiteral("flags.am")),
        "<other name=\"Odd\"><junk/><action type=\"command\" name=\"A\" restore_selection=\"0\" action_macro=\"0\">"
        "<action type=\"input\" mode=\"x\" return_status=\"5100\" result=\"AAATiA==\"/></action>"
        "<action type=\"mystery\"/><action type=\"command\" name=\"B\" restore_selection=\"2\"/></other>");
  OdStaticRxObject<CVyActionMacroImpl> macro;
  ASSERT_TRUE(macro.Load(CVyString(path(QStringLiteral("flags.am")))));
  EXPECT_EQ(macro.GetName().toQString(), QStringLiteral("Odd"));
  ASSERT_EQ(macro.GetActionCount(), 2u);
  auto* a = dynamic_cast<CVyUserCommandImpl*>(macro.GetAt(0));
  auto* b = dynamic_cast<CVyUserCommandImpl*>(macro.GetAt(1));
  ASSERT_TRUE(a && b);
  // The two flags are read by different rules. For restore_selection the value counts, so "0" is
  // false and "2" is true. For action_macro the presence of the attribute counts, so even "0" sets
  // it.
  EXPECT_FALSE(a->GetRestoreSelection());
  EXPECT_TRUE(a->IsActionMacro()) << "any action_macro attribute sets the flag";
  EXPECT_TRUE(b->GetRestoreSelection());
  // at() is used because it throws on an empty list, so a reader that lost the nested input would
  // end in a test failure instead of an invalid read.
  auto* input = dynamic_cast<CVyUserInteractionImpl*>(a->GetNestedActions().at(0).get());
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetMode(), 0) << "a malformed number reads as 0";
  EXPECT_TRUE(input->GetResult().isNull());
  // A macro's own record whose answer lost its value plays nothing rather than a wrong value.
  EXPECT_TRUE(a->GetExecutableData().isNull());

  // A selection ended by a keyword whose result the file gives as a point: no text, and no throw.
  OdResBufPtr point = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  point->setPoint3d(OdGePoint3d(1, 2, 3));
  // Status -5005 promises a keyword, but the result attribute holds an encoded point. Playing such
  // a record must not ask the buffer for a string without looking at its type first.
  write(path(QStringLiteral("select.am")),
        "<macro name=\"S\"><action type=\"selection\" mode=\"2\" return_status=\"-5005\" result=\"" +
          CVyActionSaver::EncodeValue(point.get()).toLatin1() + "\"/></macro>");
  OdStaticRxObject<CVyActionMacroImpl> selection;
  ASSERT_TRUE(selection.Load(CVyString(path(QStringLiteral("select.am")))));
  ASSERT_EQ(selection.GetActionCount(), 1u);
  EXPECT_NO_THROW(selection.GetAt(0)->GetExecutableData());

  write(path(QStringLiteral("broken.am")), "<macro name=\"X\"><action");
  OdStaticRxObject<CVyActionMacroImpl> untouched;
  // The name is set beforehand so that a failed Load can be seen to change nothing. Both the file
  // that is cut off and the one that doesn't exist must return false and leave the name "Keep" and
  // the empty list as they were.
  untouched.SetName(CVyString(L"Keep"), CVyString(L"Keep"));
  EXPECT_FALSE(untouched.Load(CVyString(path(QStringLiteral("broken.am")))));
  EXPECT_FALSE(untouched.Load(CVyString(path(QStringLiteral("missing.am")))));
  EXPECT_EQ(untouched.GetName().toQString(), QStringLiteral("Keep"));
  EXPECT_EQ(untouched.GetActionCount(), 0u);
}

// ---- Playback, the manager and the recorder, in a drawing --------------------------------------

namespace
{
// A document with its own recorder.
class RecordingDocument : public documents::FakeDocument
{
public:
  CVyActionRecorderImpl recorder;
  // The recorder gets the document it belongs to at once. It is a member of that document, so the
  // pointer given out by GetActionRecorder stays valid as long as the document does.
  RecordingDocument() { recorder.SetDocument(this); }
  CVyActionRecorder* GetActionRecorder() override { return &recorder; }
};

// The hub's command processor as playback meets it: every chain sent, one answer each, the
// answers to its questions and the command line.
class PlaybackHub : public documents::DrawingTestHub
{
public:
  // The chains are stored as text at the moment they are sent, so the tests can compare them later
  // whatever becomes of the buffers.
  std::vector<QStringList> sent;
  // Return codes by position: the first send gets answers[0], and a send past the end of the list
  // gets 5100. An empty list thus means that everything succeeds.
  std::vector<int> answers;
  // Replies to message boxes, used up from the front, with 6 once the list is empty. In the
  // playback cases 6 lets the macro go on after an error and 7 stops it.
  std::vector<int> questionAnswers;
  QStringList written;
  // A hook that runs in the middle of a send, where the real command would be running. It receives
  // the number of chains sent so far, counting from 1, and tests set it back to null because it
  // would otherwise run for later sends too.
  std::function<void(size_t)> duringSend;
  std::vector<QStringList> queued;

  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    // The chain is stored before the hook runs, so the hook's argument already counts the send in
    // progress: 2 means that the second record is being played.
    sent.push_back(items(chain));
    if (duringSend)
      duringSend(sent.size());
    const size_t i = sent.size() - 1;
    return OdResBuf::newRb(i < answers.size() ? answers[i] : 5100);
  }
  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) override
  {
    // The base class is called first so that the text still reaches the messages list, from which
    // the tests count and read the questions.
    DrawingTestHub::MessageBox(text, caption, flags);
    const int answer = questionAnswers.empty() ? 6 : questionAnswers.front();
    if (!questionAnswers.empty())
      questionAnswers.erase(questionAnswers.begin());
    return answer;
  }
  void Write(const CVyString& text, CVyDocument*) override { written << text.toQString(); }
  void QueueExpr(const CVyExpressionParserData*, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    QStringList chain;
    while (type != OdResBuf::kRtNone) {
      if (type == OdResBuf::kRtString)
        chain << QString::fromWCharArray(va_arg(args, const wchar_t*));
      type = va_arg(args, int);
    }
    va_end(args);
    queued.push_back(chain);
  }
};

// A command of the test group whose body the test gives.
class ScriptedCommand : public CVyCommand
{
public:
  // One name serves as the global and the local name, so a lookup finds the command by the same
  // text either way.
  OdString name;
  OdInt32 extraFlags = 0;
  // What the command does when it runs, and the code it returns. Left empty, the command does
  // nothing and returns 5100, which is what define(name, nullptr) relies on.
  std::function<int(OdEdCommandContext*)> body;
  // TearDown removes the commands by this very group name. If the two strings differed, test
  // commands would stay in the command stack and could be met by later tests.
  const OdString groupName() const override { return OdString(L"ACTIONRECORDER_TEST"); }
  const OdString globalName() const override { return name; }
  const OdString localName() const override { return name; }
  OdInt32 flags() const override { return extraFlags; }
  int Execute(OdEdCommandContext* context) override { return body ? body(context) : 5100; }
};

// Sets up a drawing, a document with a recorder, a hub that logs what playback sends, and an empty
// folder as ACTPATH. Tests define scripted commands and either run them under the recorder or play
// macros against the hub.
class ActionRecorderTest : public DrawingTest
{
protected:
  PlaybackHub playback;
  OdStaticRxObject<RecordingDocument> document;
  std::vector<OdSmartPtr<ScriptedCommand>> commands;
  QTemporaryDir actions;

  void SetUp() override
  {
    DrawingTest::SetUp();
    // The base fixture has to be set up first because its hub supplies the host. The playback hub
    // borrows that host and then takes the base hub's place as system services, until TearDown
    // puts the base hub back.
    playback.host = hub.host;
    SetVySystemServices(&playback);
    drawing = newDrawing();
    document.database = drawing.get();
    // The document is entered as the active one in both hubs, so it is found whether code asks the
    // installed playback hub or the base fixture's hub.
    playback.manager.documents.push_back(&document);
    playback.manager.active = &document;
    hub.manager.documents.push_back(&document);
    hub.manager.active = &document;
    VyRegisterActionRecordClasses();
    // The class may have been registered already by an earlier test in the same process, so it is
    // registered only when it has no descriptor yet.
    if (!CVyEditorReactor::desc())
      CVyEditorReactor::rxInit();
    // The temporary folder becomes the macro folder, so the manager's loading, saving and deleting
    // stays inside it.
    host->setACTPATH(OdString(actions.path().toStdWString().c_str()));
  }
  void TearDown() override
  {
    // A recording still open after a failed assertion is stopped first, while the document, the
    // commands and the services it may use are still in place.
    if (document.recorder.IsRecording())
      document.recorder.StopRecording();
    odedRegCmds()->removeGroup(OdString(L"ACTIONRECORDER_TEST"));
    // Macros are registered as commands under a group of their own, so that group is removed as
    // well. Otherwise a name such as "Third" would stay taken for later tests.
    odedRegCmds()->removeGroup(CVyActionMacro::GroupName().toOdString());
    commands.clear();
    // The base hub must be back in place before the rest is taken down, because the playback hub
    // is a member of this fixture and ends with it.
    SetVySystemServices(&hub);
    // The document holds a plain pointer to the database, so it is cleared before the drawing is
    // released. The drawing in turn goes before the base fixture's TearDown, which takes down what
    // the drawing was made with.
    document.database = nullptr;
    drawing.release();
    DrawingTest::TearDown();
  }

  // Creates a scripted command, registers it and keeps a reference in the list. The plain pointer
  // returned is therefore usable until TearDown clears that list.
  ScriptedCommand* define(const wchar_t* name, std::function<int(OdEdCommandContext*)> body, OdInt32 flags = 0)
  {
    auto made = OdRxObjectImpl<ScriptedCommand>::createObject();
    made->name = OdString(name);
    made->body = std::move(body);
    made->extraFlags = flags;
    odedRegCmds()->addCommand(made.get());
    commands.push_back(made);
    return made.get();
  }
  // Runs a command through the command stack, as the command processor does.
  void run(ScriptedCommand* command)
  {
    // The exceptions by which a cancelled or failed command may leave the stack end here. Tests
    // can then run such commands in a row, even one inside another, and look at what the recorder
    // kept of them.
    try {
      odedRegCmds()->executeCommand(command, &document.context);
    } catch (const OdEdCancel&) {
    } catch (const OdError&) {
    }
  }

  CVyDatabaseImplPtr drawing;
};
} // namespace

TEST_F(ActionRecorderTest, PlaybackSendsEachRecordAndAsksAboutErrors)
{
  // Builds a new macro for every playback, with commands that have no nested answers. Each of them
  // becomes exactly one chain, such as "5005:A", so the number of sends equals the number of
  // records played.
  auto macroOf = [](std::initializer_list<const wchar_t*> names) {
    auto macro = OdRxObjectImpl<CVyActionMacroImpl>::createObject();
    macro->SetName(CVyString(L"M3"), CVyString(L"M3"));
    for (const wchar_t* name : names)
      macro->AddAction(held(command(name).get()));
    return macro;
  };
  struct Case
  {
    const char* what;
    std::vector<int> answers;
    std::vector<int> questionAnswers;
    int status;
    int sent;
    int questions;
    bool completed;
  };
  // In the third case A gives 5100, B gives -5001 and the question is answered with 7. C is never
  // sent, so two chains went out and Execute returns -5002, yet the completion line is still
  // written.
  const Case cases[] = {
    {"all three play", {5100, 5100, 5100}, {}, 5100, 3, 0, true},
    {"an error, and the user goes on", {5100, -5001, 5100}, {6}, 5100, 3, 1, true},
    {"an error, and the user stops: a cancelled playback", {5100, -5001, 5100}, {7}, -5002, 2, 1, true},
    {"a command that cancels by itself is passed over", {-5002, 5100, 5100}, {}, 5100, 3, 0, true},
  };
  for (const Case& c : cases) {
    // The hub lives through the whole table, so its logs are emptied for each case; otherwise the
    // counts would add up from one case to the next.
    playback.sent.clear();
    playback.written.clear();
    playback.messages.clear();
    playback.answers = c.answers;
    playback.questionAnswers = c.questionAnswers;
    auto macro = macroOf({L"A", L"B", L"C"});
    EXPECT_EQ(macro->Execute(&document.context), c.status) << c.what;
    EXPECT_EQ(int(playback.sent.size()), c.sent) << c.what;
    ASSERT_EQ(playback.messages.size(), c.questions) << c.what;
    if (c.questions)
      EXPECT_TRUE(playback.messages.front().contains(QStringLiteral("with 'M3' action during playing")))
        << playback.messages.front().toStdString();
    EXPECT_EQ(playback.written.contains(QStringLiteral("\n** Play of \"M3\" macro completed. **")), c.completed)
      << c.what << " " << playback.written.join(QStringLiteral("|")).toStdString();
    // The playing state must be gone after every outcome, also after a stop by the user. A
    // recorder left in that state would make the document look busy with a macro that has ended.
    EXPECT_FALSE(document.recorder.IsPlaying()) << c.what;
  }
  // The log still holds the last case of the table, whose first chain is the command name alone.
  EXPECT_EQ(playback.sent.front(), QStringList{"5005:A"});

  // The user cancels during the second record: the third is not sent, no completion line.
  playback.sent.clear();
  playback.written.clear();
  // The second answer is the same -5002 as for the command that cancels by itself in the table,
  // which doesn't end the playback. What makes the difference is the call to AbortPlaying during
  // that send: then the loop stops after two chains.
  playback.answers = {5100, -5002, 5100};
  playback.duringSend = [this](size_t n) {
    EXPECT_TRUE(document.recorder.IsPlaying());
    if (n == 2)
      document.recorder.AbortPlaying();
  };
  EXPECT_EQ(macroOf({L"A", L"B", L"C"})->Execute(&document.context), -5002);
  EXPECT_EQ(playback.sent.size(), 2u);
  EXPECT_TRUE(playback.written.filter(QStringLiteral("completed")).isEmpty());
  playback.duringSend = nullptr;

  // Nothing to play: no line at all.
  playback.written.clear();
  // An empty macro still counts as a success with 5100, but writes nothing to the command line,
  // not even the completion message.
  EXPECT_EQ(macroOf({})->Execute(&document.context), 5100);
  EXPECT_TRUE(playback.written.isEmpty());
}

TEST_F(ActionRecorderTest, TheManagerLoadsTheFolderAndWritesEachMacroBack)
{
  QDir dir(actions.path());
  auto writeFile = [&](const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  };
  // The file's name is not the macro's: the macro is written back to its own file.
  writeFile(QStringLiteral("first.am"),
            "<macro name=\"Drawn\"><action type=\"command\" name=\"LINE\"/></macro>");
  // Of the entries in the folder, first.am alone becomes a macro. broken.am doesn't parse,
  // escape.am carries a name that would lead out of the folder, notes.txt has another extension
  // and folder.am is a directory.
  writeFile(QStringLiteral("broken.am"), "<macro name=\"Broken\"");
  writeFile(QStringLiteral("escape.am"), "<macro name=\"../outside\"/>");
  writeFile(QStringLiteral("notes.txt"), "<macro name=\"Text\"/>");
  ASSERT_TRUE(dir.mkpath(QStringLiteral("folder.am")));

  CVyActionMacroManagerImpl manager;
  // Reads the macros from ACTPATH, so the files must be written before this call.
  manager.Initialize();
  ASSERT_EQ(manager.GetCount(), 1u);
  EXPECT_EQ(manager.GetAt(0u)->GetName().toQString(), QStringLiteral("Drawn"));
  // The unsigned literal selects the overload that takes an index; the overload that takes a name
  // is used on the next line, where the case of the letters doesn't matter.
  EXPECT_EQ(manager.GetAt(1u), nullptr);
  EXPECT_NE(manager.GetAt(CVyString(L"dRaWn")), nullptr);
  EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(L"Drawn")).isNull()) << "typing its name plays it";

  // The macro is created from records taken as if from a recording, and its file appears at once
  // rather than when the manager shuts down.
  CVyActionRecordArray recorded{held(lineRecord(false).get())};
  EXPECT_TRUE(manager.CreateActionMacro(recorded, CVyString(L"Second"), true));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Second.am"))));
  // The name becomes part of a file name, so both kinds of path separator, a leading dot, an empty
  // name and a control character are refused. The two calls that succeed around this loop leave a
  // count of 2.
  for (const wchar_t* bad : {L"../up", L".hidden", L"a/b", L"a\\b", L"", L"tab\there"})
    EXPECT_FALSE(manager.CreateActionMacro(recorded, CVyString(bad), true))
      << QString::fromWCharArray(bad).toStdString();
  EXPECT_EQ(manager.GetCount(), 2u);
  // The parent folder is checked as well, because "../up" would have landed there. A refusal that
  // came only after the file was written would be caught here.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(actions.path()).dir().filePath(QStringLiteral("up.am"))));

  // A name held by another command is refused, and the macro stays what it was, registered.
  define(L"TAKEN", nullptr);
  EXPECT_FALSE(manager.RenameActionMacro(CVyString(L"Second"), CVyString(L"TAKEN")));
  EXPECT_NE(manager.GetAt(CVyString(L"Second")), nullptr);
  EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(L"Second")).isNull());
  // A successful rename takes the file along: Third.am appears and Second.am is gone, so a later
  // start would not load the macro twice.
  EXPECT_TRUE(manager.RenameActionMacro(CVyString(L"Second"), CVyString(L"Third")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Third.am"))));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Second.am"))));
  EXPECT_TRUE(manager.CopyActionMacro(CVyString(L"Third"), CVyString(L"Fourth")));
  // The name is given in lower case although the macro is called "Fourth". Deleting has to remove
  // the command as well as the list entry, or typing the name would still find it.
  manager.DeleteActionMacro(CVyString(L"fourth"));
  EXPECT_EQ(manager.GetAt(CVyString(L"Fourth")), nullptr);
  EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(L"Fourth")).isNull());

  // Playing doesn't run the macro directly but queues its name as a command. The queued text is
  // "Third", the macro's own spelling, even though it was asked for as "third".
  manager.Play(CVyString(L"third"));
  ASSERT_EQ(playback.queued.size(), 1u);
  EXPECT_EQ(playback.queued[0], QStringList{QStringLiteral("Third")});

  // Each call moves the counter on, although no macro of the first name was created in between.
  // Callers should keep the name they received and not ask for it a second time.
  EXPECT_EQ(manager.GenerateDefaultName().toQString(), QStringLiteral("ActionMacro001"));
  EXPECT_EQ(manager.GenerateDefaultName().toQString(), QStringLiteral("ActionMacro002"));

  // The file is deleted first, so its return can come only from Uninitialize writing the loaded
  // macros back. Drawn.am must not appear, because the file is remembered from loading and isn't
  // derived from the macro's name.
  QFile::remove(dir.filePath(QStringLiteral("first.am")));
  manager.Uninitialize();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("first.am")))) << "back to its own file";
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Drawn.am"))));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Third.am"))));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.am")))) << "never touched";
  // Makes sure that the record classes are registered after the manager was uninitialized, which
  // is the state SetUp establishes.
  VyRegisterActionRecordClasses();
}

TEST_F(ActionRecorderTest, CommandsAndPromptsNestAsTheyRan)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  // A command that asks for a string and gets "2x". The recorder is told of prompts in pairs, a
  // Begin followed by its End with status and value, and the body calls both as the input code
  // would.
  ScriptedCommand* transparent = define(L"ZOOMIN", [&](OdEdCommandContext*) {
    recorder.BeginGetString(nullptr);
    recorder.EndGetString(5100, nullptr, CVyString(L"2x"));
    return 5100;
  });
  // Runs ZOOMIN between its two points, while its own record is still open, and then ends with a
  // cancelled prompt. That makes four nested records in this order: point, ZOOMIN, point, cancel.
  ScriptedCommand* line = define(L"TWOPOINTS", [&](OdEdCommandContext*) {
    recorder.BeginGetPoint(nullptr);
    recorder.EndGetPoint(5100, nullptr, OdGePoint3d(0, 0, 0));
    run(transparent);
    recorder.BeginGetPoint(nullptr);
    recorder.EndGetPoint(5100, nullptr, OdGePoint3d(10, 0, 0));
    recorder.BeginGetPoint(nullptr);
    recorder.EndGetPoint(-5002, nullptr, OdGePoint3d());
    return -5002;
  });
  // Answers a prompt correctly and then returns -5001. The point has already been noted by then,
  // so the recorder has to drop the whole record when the command ends, not merely refuse to open
  // one.
  ScriptedCommand* failing = define(L"FAILS", [&](OdEdCommandContext*) {
    recorder.BeginGetPoint(nullptr);
    recorder.EndGetPoint(5100, nullptr, OdGePoint3d(1, 1, 0));
    return -5001;
  });
  // The flag value 0x1000 is what keeps this command out of the recording; it runs and succeeds
  // like any other.
  ScriptedCommand* hidden = define(L"HIDDEN", nullptr, 0x1000);

  // The second argument is the recording type, which GetType reports while the recording runs and
  // which falls back to 0 when it stops.
  recorder.StartRecording(false, 1);
  EXPECT_EQ(recorder.GetType(), 1);
  run(line);
  run(failing);
  run(hidden);
  CVyActionRecordArray records;
  recorder.StopRecording(records);
  EXPECT_EQ(recorder.GetType(), 0);
  EXPECT_FALSE(recorder.IsRecording());

  ASSERT_EQ(records.size(), 1u) << "a failed command and a hidden one leave nothing; a cancelled one stays";
  auto* outer = dynamic_cast<CVyUserCommandImpl*>(records[0].get());
  ASSERT_NE(outer, nullptr);
  // Playing the outer record flattens the tree. The transparent command's name and its answer
  // appear between the two points, exactly where it ran, and the cancel stays at the end.
  EXPECT_EQ(items(outer->GetExecutableData()),
            (QStringList{"5005:TWOPOINTS", "5009:0,0,0", "5005:ZOOMIN", "5005:2x", "5009:10,0,0", "-5002:"}));
  ASSERT_EQ(outer->GetNestedActions().size(), 4u);
  EXPECT_NE(dynamic_cast<CVyUserCommandImpl*>(outer->GetNestedActions()[1].get()), nullptr)
    << "the transparent command is filed inside the running one, in its place";

  // A command run after the stop is not heard, and a new recording starts empty.
  ScriptedCommand* after = define(L"AFTER", nullptr);
  run(after);
  CVyActionRecordArray none;
  recorder.StartRecording(true, 0);
  recorder.StopRecording(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(ActionRecorderTest, OpenRecordsDoNotOutliveTheirRecording)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  // Stops the recording from inside a running command, so that command's record is still open when
  // the recording ends and the command's own end comes when nothing is recorded any more.
  ScriptedCommand* stop = define(L"STOPS", [&](OdEdCommandContext*) {
    recorder.StopRecording();
    return 5100;
  });
  ScriptedCommand* plain = define(L"PLAIN", nullptr);
  recorder.StartRecording(true, 0);
  run(stop);
  EXPECT_FALSE(recorder.IsRecording());
  // If the open record of STOPS were carried over, PLAIN would be filed inside it and would not be
  // found at the top. Starting a recording must begin with nothing open.
  recorder.StartRecording(true, 0);
  run(plain);
  CVyActionRecordArray records;
  recorder.StopRecording(records);
  ASSERT_EQ(records.size(), 1u) << "PLAIN is a top-level record, not one inside the stale STOPS";
  EXPECT_EQ(items(records[0]->GetExecutableData()), QStringList{"5005:PLAIN"});

  // The document going ends the recording.
  recorder.StartRecording(true, 0);
  // The recorder is told directly, as the document manager would do it. It must end the recording
  // by itself, without a call to StopRecording.
  recorder.DocumentToBeDestroyed(&document);
  EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(ActionRecorderTest, TheLayerControlIsRecordedAsTheLayerCommand)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  recorder.StartRecording(true, 0);
  // Without the command nothing is recorded.
  recorder.OnLayerControlWillStart(CVyString(L"Walls"), CVyString(L"_Set"));
  recorder.OnLayerControlEnded(CVyString(), CVyString());
  EXPECT_TRUE(recorder.GetActions().empty());

  define(L"-LAYER", nullptr);
  recorder.OnLayerControlWillStart(CVyString(L"Walls"), CVyString(L"_Set"));
  recorder.OnLayerControlEnded(CVyString(), CVyString());
  CVyActionRecordArray records;
  recorder.StopRecording(records);
  ASSERT_EQ(records.size(), 1u);
  auto* layer = dynamic_cast<CVyUserCommandImpl*>(records[0].get());
  ASSERT_NE(layer, nullptr);
  // The keyword is played before the layer name, although the call passes them the other way
  // round. The closing empty string comes from the third answer, whose status of -5005 ends the
  // command's prompt.
  EXPECT_EQ(items(layer->GetExecutableData()), (QStringList{"5005:-LAYER", "5005:_Set", "5005:Walls", "5005:"}));
  ASSERT_EQ(layer->GetNestedActions().size(), 3u);
  auto* keyword = dynamic_cast<CVyUserInteractionImpl*>(layer->GetNestedActions()[0].get());
  auto* name = dynamic_cast<CVyUserInteractionImpl*>(layer->GetNestedActions()[1].get());
  auto* end = dynamic_cast<CVyUserInteractionImpl*>(layer->GetNestedActions()[2].get());
  ASSERT_TRUE(keyword && name && end);
  EXPECT_EQ(keyword->GetMode(), CVyUserInteraction::kKeyword);
  EXPECT_EQ(name->GetMode(), CVyUserInteraction::kString);
  EXPECT_EQ(end->GetReturnStatus(), -5005);
}
TEST_F(ActionRecorderTest, AnInactiveDocumentRecordsNothingUntilItIsActiveAgain)
{
  CVyActionRecorderImpl& recorder = document.recorder;
  ScriptedCommand* first = define(L"FIRST", nullptr);
  ScriptedCommand* second = define(L"SECOND", nullptr);
  ScriptedCommand* third = define(L"THIRD", nullptr);
  // A second document that is never recorded. Its deactivation must leave the recorder alone; only
  // the recorder's own document can pause it.
  OdStaticRxObject<RecordingDocument> other;
  recorder.StartRecording(true, 0);
  run(first);
  recorder.DocumentToBeDeactivated(&other);
  recorder.DocumentToBeDeactivated(&document);
  // This command runs during the pause and has to be missing from the result. The recording itself
  // continues, so FIRST is still there when THIRD is added.
  run(second);
  recorder.DocumentActivated(&document);
  EXPECT_TRUE(recorder.IsRecording()) << "a pause is no stop";
  run(third);
  CVyActionRecordArray records;
  recorder.StopRecording(records);
  QStringList names;
  for (const CVyActionRecordPtr& record : records)
    names << items(record->GetExecutableData());
  EXPECT_EQ(names, (QStringList{"5005:FIRST", "5005:THIRD"}));
}
TEST_F(ActionRecorderTest, ACommandPlayedWithItsSelectionKeptLeavesTheSelectionAsItWas)
{
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 2; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    // The lines run from the origin to (1,0,0) and (2,0,0); adding 1 to the index keeps the first
    // one from having no length.
    line->setEndPoint(OdGePoint3d(i + 1, 0, 0));
    ids.push_back(space->appendOdDbEntity(line));
  }
  // The model space was opened for writing and is closed here, before commands are played that may
  // need to open it.
  space.release();
  CVySelectionSetImplPrivate main(&document, true, false);
  main.SetIdArray(ids);
  // The document keeps a plain pointer to this local object, so it must be set back to null before
  // the test ends, which happens after playback.
  document.mainSelection = &main;

  auto kept = command(L"ERASE");
  kept->SetRestoreSelection(true);
  auto plain = command(L"SELECTNONE");
  auto macro = OdRxObjectImpl<CVyActionMacroImpl>::createObject();
  macro->SetName(CVyString(L"KEEP"), CVyString(L"KEEP"));
  macro->AddAction(held(kept.get()));
  macro->AddAction(held(plain.get()));
  std::vector<size_t> seen;
  // Notes how many objects each command finds and then empties the selection, as a command that
  // uses it up would. The first send sees 2 and clears, playback puts the 2 back, and the second
  // send sees 2 and clears again. Without the restoring the list would be 2 and 0.
  playback.duringSend = [&](size_t n) {
    seen.push_back(main.GetIds().size());
    main.Clear();
  };
  EXPECT_EQ(macro->Execute(&document.context), 5100);
  // The hook refers to local variables of this test, so it is removed before they go out of scope.
  playback.duringSend = nullptr;
  document.mainSelection = nullptr;
  EXPECT_EQ(seen, (std::vector<size_t>{2u, 2u})) << "the first command found the selection and got it back";
  EXPECT_TRUE(main.GetIds().empty()) << "the second one keeps what its command did";
}

// ---- Vertex lists in snapshots, and the recorder's tracker --------------------------------------

namespace
{
using Key = std::pair<CVyString, CVyString>;

// The vertex numbers the property framework presents for each kind: from 1 for polylines and
// leaders, from 0 for solids and faces; 9 is a number no test object has.
CVyVariant vertexNumbers(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  // A kind that matches no branch, such as a 3D polyline or a mesh, keeps a count of 0 and gets
  // just the number 9. The vertex lists expected for those kinds must therefore come from the
  // object itself, not from these numbers.
  int first = 0, count = 0;
  if (auto* polyline = OdDbPolyline::cast(object).get()) {
    first = 1;
    count = static_cast<int>(polyline->numVerts());
  } else if (auto* leader = OdDbLeader::cast(object).get()) {
    first = 1;
    count = leader->numVertices();
  } else if (object->isKindOf(OdDbSolid::desc()) || object->isKindOf(OdDbFace::desc())) {
    count = 4;
  }
  CVyVariantCollection numbers;
  for (int i = 0; i < count; ++i)
    numbers.Add(CVyVariantCollectionElement(CVyVariant(first + i), i));
  // The extra number must not become a point. For a polyline with three vertices the numbers are
  // 1, 2, 3 and 9, and the expected tags are 0, 1, 2.
  numbers.Add(CVyVariantCollectionElement(CVyVariant(9), count));
  return CVyVariant(numbers);
}

// Returns the name of the row as its value. The value is plain text and no list, so a test can
// tell whether the snapshot kept it or put a list of points in its place.
CVyVariant plainText(OdRxObject*, const CVyPropertyDescription* row, const CVyVariant&)
{
  return CVyVariant(row->GetName());
}

// The row is attached to several kinds of entity, so it must cope with an object that isn't a
// line, for which it gives an empty value.
CVyVariant lineStart(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  auto* line = OdDbLine::cast(object).get();
  return line ? CVyVariant(line->startPoint()) : CVyVariant();
}

CVyVariant lineEnd(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  auto* line = OdDbLine::cast(object).get();
  return line ? CVyVariant(line->endPoint()) : CVyVariant();
}

// The rows a property module would add: the vertex words, a row the palette never shows, and a
// line's two points.
class VertexRows : public CVyEntityPE
{
public:
  // Sets up the five rows, each with its category, type and the function that reads its value. The
  // two vertex words are of collection type, the hidden row is text and the line's ends are
  // points.
  VertexRows()
    : m_vertex(L"Vertex", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kCollection), vertexNumbers),
      m_fit(L"Fit point", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kCollection), plainText),
      m_hidden(L"Hidden", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kString), plainText),
      m_start(L"Start point", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kPoint), lineStart),
      m_end(L"End point", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kPoint), lineEnd)
  {
    // This visibility keeps the row out of snapshots, which the test checks by looking for its
    // key.
    m_hidden.SetVisibility(4);
  }
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override
  {
    // The base class goes first and may set the container, which is passed as a reference to a
    // pointer. If it is still null afterwards there is nothing to add to.
    CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    if (container) {
      const CVyPropertyDescription* rows[] = {&m_vertex, &m_fit, &m_hidden, &m_start, &m_end};
      // The rows are passed by address with their number, so the 5 has to follow the array above.
      // They are members of this object, which must therefore outlive any container that refers to
      // them.
      container->Add(rows, 5);
    }
  }

private:
  CVyPropertyDescriptionImpl m_vertex, m_fit, m_hidden, m_start, m_end;
};

// Built each time: the SDK makes its class objects anew at each start.
std::vector<OdRxClass*> vertexKinds()
{
  // SetUp and TearDown both use this list, so whatever was attached is detached again. A kind
  // added here takes part in both steps without further changes.
  const std::vector<OdRxClass*> kinds{OdDbPolyline::desc(),    OdDb3dPolyline::desc(),  OdDbSolid::desc(),
                                             OdDbFace::desc(),        OdDbLeader::desc(),      OdDbPolygonMesh::desc(),
                                             OdDbPolyFaceMesh::desc(), OdDbSpline::desc(),     OdDbLine::desc()};
  return kinds;
}

class VertexSnapshotTest : public DrawingTest
{
protected:
  // Created with new and given up through release() in TearDown, since it is a reference-counted
  // object and isn't deleted directly.
  VertexRows* rows = nullptr;

  void SetUp() override
  {
    DrawingTest::SetUp();
    // The property kit must be running before rows are attached to classes. TearDown goes the
    // opposite way: detach, release, shut down the kit, then the base fixture.
    vyPropertyKitInit();
    rows = new VertexRows;
    for (OdRxClass* kind : vertexKinds())
      rows->AttachTo(kind);
  }
  void TearDown() override
  {
    for (OdRxClass* kind : vertexKinds())
      rows->DetachFrom(kind);
    rows->release();
    vyPropertyKitUninit();
    DrawingTest::TearDown();
  }
};

// The tags of a vertex list, or "none" when the value is no list.
QString tagsOf(const CVyVariant& value)
{
  // GetCollection gives null for a value that isn't a list, which is reported as "none". An empty
  // list gives an empty string instead, so the two can be told apart.
  const CVyVariantCollection* list = value.GetCollection();
  if (!list)
    return QStringLiteral("none");
  QStringList tags;
  for (int i = 0; i < list->GetCount(); ++i) {
    EXPECT_EQ(list->GetAt(i)->GetValue().GetType(), CVyVariant::kPoint);
    tags << QString::number(list->GetAt(i)->GetTag());
  }
  return tags.join(QLatin1Char(','));
}

// A document whose user IO is a real input engine, as the program's documents have.
class TrackedDocument : public documents::FakeDocument
{
public:
  // The input engine is declared before the recorder, so it is created first and destroyed last. A
  // recorder that still has its tracker on the engine when the document ends therefore finds the
  // engine alive.
  CVyUserIOImpl io{this};
  CVyActionRecorderImpl recorder;
  TrackedDocument() { recorder.SetDocument(this); }
  CVyUserIO* GetVyUserIO() override { return &io; }
  CVyActionRecorder* GetActionRecorder() override { return &recorder; }
};
} // namespace

TEST(PropertySnapshots, PointValuesKeepTheirKindExactlyThroughCopiesAndBytes)
{
  // The coordinates are chosen to expose any loss: 0.1 and 4/3 have no exact binary form, and
  // -1e300 would overflow a float. A detour through short text or single precision would make the
  // comparisons below fail.
  const OdGePoint3d p(0.1, -1e300, 4.0 / 3.0);
  const CVyVariant point(p);
  EXPECT_EQ(point.GetType(), CVyVariant::kPoint);
  CVyVariant copy(point);
  CVyVariant moved(std::move(copy));
  EXPECT_EQ(moved, point);
  EXPECT_EQ(moved.GetPoint().y, -1e300);
  // Exact: the smallest move is a change; a point is never equal to a number or the origin.
  EXPECT_NE(point, CVyVariant(OdGePoint3d(0.1, -1e300, 4.0 / 3.0 + 1e-15)));
  EXPECT_NE(CVyVariant(OdGePoint3d()), CVyVariant(0.0));
  // Asking a number for a point gives the origin and doesn't fail, so a caller who needs to know
  // the difference has to look at the type first.
  EXPECT_EQ(CVyVariant(2.5).GetPoint().x, 0.0);
  // Lossless through bytes, alone and inside a list.
  EXPECT_EQ(CVyVariant::Load(point.Save(), nullptr), point);
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(point, 0));
  // Negative zero and 1e-320, a number below the smallest normal double, are the values that a
  // careless conversion would turn into plain zero.
  list.Add(CVyVariantCollectionElement(CVyVariant(OdGePoint3d(-0.0, 1e-320, 7)), 1));
  list.SetCurrentIndex(0);
  const CVyVariant listed(list);
  const CVyVariant back = CVyVariant::Load(listed.Save(), nullptr);
  EXPECT_EQ(back, listed);
  EXPECT_EQ(back.GetCollection()->GetAt(1)->GetValue().GetPoint().y, 1e-320);
  // Cut bytes of a point read as nothing, not as a half point.
  QByteArray cut = point.Save();
  // Four bytes are less than one double, so the data ends in the middle of a coordinate.
  cut.chop(4);
  EXPECT_TRUE(CVyVariant::Load(cut, nullptr).IsEmpty());
}

TEST_F(VertexSnapshotTest, EachKindGivesItsVerticesAsPointsWithTheirTags)
{
  OdDbDatabasePtr classes = host->readFile(OdString(QStringLiteral(NORU_DXF_DATA "/classes_r2018.dxf").toStdWString().c_str()));
  ASSERT_FALSE(classes.isNull());
  std::map<QString, OdDbEntityPtr> found;
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(classes->getModelSpaceId().openObject());
  // Collects one entity for each class name from the drawing's model space. emplace leaves an
  // existing entry alone, so the first one met is kept.
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    const QString name = QString::fromWCharArray(entity->isA()->name().c_str());
    OdDbSpline* spline = OdDbSpline::cast(entity).get();
    // Splines without fit points are passed over, so the one that is kept can serve for the fit
    // point checks. The case without any is covered by a spline made further down.
    if (spline && spline->numFitPoints() == 0)
      continue;
    found.emplace(name, entity);
  }

  // A polyline with known vertices. Because emplace doesn't replace an entry, the table uses it
  // only if the drawing brought no polyline of its own, but the checks after the table go to this
  // object directly.
  auto polyline = OdDbPolyline::createObject();
  polyline->addVertexAt(0, OdGePoint2d(1, 2));
  polyline->addVertexAt(1, OdGePoint2d(3, 4));
  polyline->addVertexAt(2, OdGePoint2d(5, 6));
  found.emplace(QStringLiteral("OdDbPolyline"), polyline);

  const struct
  {
    const char* kind;
    const wchar_t* word;
    QString tags;
  } cases[] = {
    {"OdDbPolyline", L"Vertex", "0,1,2"},
    {"OdDb3dPolyline", L"Vertex", "0,1,2"},
    {"OdDbSolid", L"Vertex", "0,1,2,3"},
    {"OdDbFace", L"Vertex", "0,1,2,3"},
    {"OdDbPolygonMesh", L"Vertex", "0,1,2,3,4,5"},
    {"OdDbPolyFaceMesh", L"Vertex", "0,1,2,3"},
    // Not the word of these kinds: the property's own value.
    {"OdDbPolyline", L"Fit point", "none"},
    {"OdDbSolid", L"Fit point", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + QString::fromWCharArray(c.word).toStdString());
    ASSERT_TRUE(found.count(QString::fromLatin1(c.kind)));
    // Takes the snapshot of the whole entity and looks up a single key. The tags must count from 0
    // for each kind, although the property's own numbers begin at 1 for some of them.
    const CVyPropertySnapshot snapshot = CVyPropertyChangedImpl::GetProperites(found[c.kind].get());
    auto value = snapshot.find(Key(L"Geometry", c.word));
    ASSERT_NE(value, snapshot.end());
    EXPECT_EQ(tagsOf(value->second), c.tags);
    EXPECT_EQ(snapshot.count(Key(L"Geometry", L"Hidden")), 0u) << "a row of visibility 4";
    for (const auto& [key, ignored] : snapshot)
      EXPECT_NE(key.first.toQString(), QStringLiteral("CustomProperties")) << "no converter module is loaded";
  }

  // The lightweight polyline's points, by the numbers less one.
  const CVyVariant polylineList = CVyPropertyChangedImpl::GetProperites(polyline.get())[Key(L"Geometry", L"Vertex")];
  const CVyVariantCollection* points = polylineList.GetCollection();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->GetCurrentIndex(), 0);
  // Element 2 comes from the number 3, and 3 - 1 is vertex index 2, the point (5, 6). The 2D
  // vertex gets a z of 0.
  EXPECT_EQ(points->GetAt(2)->GetValue(), CVyVariant(OdGePoint3d(5, 6, 0)));

  // A leader's vertex n is its vertex n - 1; a solid's n is its point n.
  ASSERT_TRUE(found.count("OdDbLeader"));
  auto* leader = static_cast<OdDbLeader*>(found["OdDbLeader"].get());
  const CVyVariant leaderList = CVyPropertyChangedImpl::GetProperites(leader)[Key(L"Geometry", L"Vertex")];
  // The row offers one number more than the leader has vertices, so equal counts show that the 9
  // was dropped here too.
  ASSERT_EQ(leaderList.GetCollection()->GetCount(), leader->numVertices());
  EXPECT_EQ(leaderList.GetCollection()->GetAt(0)->GetValue().GetPoint().x, leader->vertexAt(0).x);
  auto* solid = static_cast<OdDbSolid*>(found["OdDbSolid"].get());
  const CVyVariant solidList = CVyPropertyChangedImpl::GetProperites(solid)[Key(L"Geometry", L"Vertex")];
  ASSERT_EQ(solidList.GetCollection()->GetCount(), 4);
  EXPECT_EQ(solidList.GetCollection()->GetAt(3)->GetValue(), CVyVariant(solid->getPointAt(3)));

  // A spline's fit points, and a spline without any: an empty list under the same key.
  ASSERT_TRUE(found.count("OdDbSpline"));
  auto* spline = static_cast<OdDbSpline*>(found["OdDbSpline"].get());
  // The row's own value is text, as for the polyline, but for a spline "Fit point" is the word of
  // its vertex list, so the snapshot holds a list of points instead of that text.
  const CVyVariant fit = CVyPropertyChangedImpl::GetProperites(spline)[Key(L"Geometry", L"Fit point")];
  ASSERT_NE(fit.GetCollection(), nullptr);
  EXPECT_EQ(fit.GetCollection()->GetCount(), spline->numFitPoints());
  EXPECT_EQ(fit.GetCollection()->GetAt(spline->numFitPoints() - 1)->GetValue(),
            CVyVariant(spline->fitPointAt(spline->numFitPoints() - 1)));
  auto bare = OdDbSpline::createObject();
  const CVyPropertySnapshot none = CVyPropertyChangedImpl::GetProperites(bare.get());
  // The key must be present even without points. If it were missing, a later snapshot with fit
  // points would be compared with nothing instead of with an empty list.
  ASSERT_TRUE(none.count(Key(L"Geometry", L"Fit point")));
  ASSERT_NE(none.at(Key(L"Geometry", L"Fit point")).GetCollection(), nullptr);
  EXPECT_EQ(none.at(Key(L"Geometry", L"Fit point")).GetCollection()->GetCount(), 0);
}

TEST_F(VertexSnapshotTest, MovingALineRecordsOnlyItsPoints)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  auto line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  model->appendOdDbEntity(line);
  auto record = OdRxObjectImpl<CVyObjectModifiedImpl>::createObject(line.get());
  // The two calls enclose the change: the first takes the state before it and the second compares
  // with the state after it. A change made outside the pair would not be recorded.
  record->ModificationStarted(line.get());
  // Moves both ends by 5 in y, from (0,0,0) to (0,5,0) and from (10,0,0) to (10,5,0). The attached
  // text rows keep their values and must not be reported.
  line->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0)));
  record->ModificationEnded(line.get());
  QStringList keys;
  for (const CVyPropertyChangedPtr& change : record->GetProperties()) {
    keys << change->GetName().toQString();
    EXPECT_TRUE(change->GetTag(nullptr).IsEmpty());
  }
  EXPECT_EQ(keys, (QStringList{"End point", "Start point"}));
  // Changes come in key order and "End point" sorts before "Start point", so index 0 is the moved
  // end.
  EXPECT_EQ(record->GetProperties()[0]->GetValue(nullptr), CVyVariant(OdGePoint3d(10, 5, 0)));
}

TEST_F(ActionRecorderTest, TheRecordersTrackerSitsOnTheInputEngineOnlyWhileItRecords)
{
  OdStaticRxObject<TrackedDocument> tracked;
  tracked.database = drawing.get();
  CVyActionRecorderImpl& recorder = tracked.recorder;
  const CVyTracker* tracker = recorder.GetTracker();
  // Counts how often the tracker is in the list instead of asking whether it is there, so one that
  // was added twice would give 2 and fail.
  auto attached = [&] {
    const std::vector<CVyTracker*>& trackers = tracked.io.GetTrackers();
    return std::count(trackers.begin(), trackers.end(), tracker);
  };
  EXPECT_EQ(attached(), 0);
  recorder.StartRecording(true, 0);
  EXPECT_EQ(attached(), 1);
  // A pause keeps it; a second start does not add it twice.
  recorder.DocumentToBeDeactivated(&tracked);
  EXPECT_EQ(attached(), 1);
  recorder.DocumentActivated(&tracked);
  // Starts a recording while one is already running, right after a pause, which is where a second
  // registration could slip in. The single stop below must then be enough to take the tracker off.
  recorder.StartRecording(false, 0);
  EXPECT_EQ(attached(), 1);
  CVyActionRecordArray records;
  recorder.StopRecording(records);
  EXPECT_EQ(attached(), 0);
  // The document going while it records takes the tracker off too.
  recorder.StartRecording(true, 0);
  recorder.DocumentToBeDestroyed(&tracked);
  EXPECT_EQ(attached(), 0);
  // It shows nothing and takes no event.
  CVyTrackerContext context;
  // The recorder gives its tracker out as const, while drawing and event handling are not const
  // functions, hence the casts.
  const_cast<CVyTracker*>(tracker)->DrawTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty());
  EXPECT_FALSE(const_cast<CVyTracker*>(tracker)->DoAction(&context, nullptr));
}
} // namespace noru::test::actionrecorder
