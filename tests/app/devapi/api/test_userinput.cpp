// The prompts and requests of the developer API, answered by a scripted user: what each
// request returns and writes for values, keywords, empty answers and cancels.
#include "DbBlockTableRecord.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "apitestsupport.h"
#include "cvyuserio.h"

using namespace noru::test::devapi;

namespace
{
// kValue lets a request return its set value; the other three answers leave respond by an
// exception, so the getter's own return is not reached.
enum class Answer { kValue, kCancel, kKeyword, kEmpty };

// A user who answers every request the same way: with the set values, a keyword, Enter alone
// or a cancel.
class ScriptedIO : public OdEdUserIO
{
public:
  Answer answer = Answer::kValue;
  OdGePoint3d point{3, 4, 0};
  double number = 2.5;
  int integer = 7;
  OdString text = L"hello";
  int keywordIndex = 0;
  OdString lastKeywords;
  // The value -1 stands for no request asked yet, which the test without a drawing relies on.
  int lastOptions = -1;

  // The getters that can be scripted call this before returning. It stores the options first, so a
  // test can read them even when the answer is thrown.
  void respond(int options)
  {
    lastOptions = options;
    if (answer == Answer::kCancel)
      throw OdEdCancel();
    // The text thrown here is always Maybe, but the result a test expects depends on
    // LastInput::last, which is set separately.
    if (answer == Answer::kKeyword)
      throw OdEdKeyword(0, OdString(L"Maybe"));
    if (answer == Answer::kEmpty)
      throw OdEdEmptyInput();
  }
  int getKeyword(const OdString&, const OdString& keywords, int options, int, OdEdInputTracker*) override
  {
    // Recorded before respond, so the offered keywords are known even when the answer throws.
    lastKeywords = keywords;
    respond(options);
    return keywordIndex;
  }
  int getInt(const OdString&, int options, int, const OdString&, OdEdInputTracker*) override
  {
    respond(options);
    return integer;
  }
  double getReal(const OdString&, int options, double, const OdString&, OdEdInputTracker*) override
  {
    respond(options);
    return number;
  }
  OdString getString(const OdString&, int options, const OdString&, const OdString&, OdEdInputTracker*) override
  {
    respond(options);
    return text;
  }
  void putString(const OdString&) override {}
  std::shared_ptr<OdCmColor> getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                        OdEdInputTracker*) override
  {
    // Kinds of input that no test here scripts end as a cancel, whatever answer is set.
    throw OdEdCancel();
  }
  OdString getFilePath(const OdString&, int, const OdString&, const OdString&, const OdString&, const OdString&,
                       const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdGePoint3d getLASTPOINT() const override { return OdGePoint3d(); }
  void setLASTPOINT(const OdGePoint3d&) override {}
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdGePoint3d getPoint(const OdString&, int options, const OdGePoint3d*, const OdString&, OdEdPointTracker*) override
  {
    respond(options);
    return point;
  }
  double getAngle(const OdString&, int options, double, const OdString&, OdEdInputTracker*) override
  {
    respond(options);
    return number;
  }
  double getDist(const OdString&, int options, double, const OdString&, OdEdInputTracker*) override
  {
    respond(options);
    return number;
  }
  void setPickfirst(OdDbSelectionSet*) override {}
  OdSmartPtr<OdDbSelectionSet> pickfirst() override { return OdSmartPtr<OdDbSelectionSet>(); }
  OdCmColor getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdSmartPtr<OdDbSelectionSet> select(const OdString&, int, const OdDbSelectionSet*, const OdString&,
                                      OdEdInputTracker*, OdGePoint3dArray*) override
  {
    throw OdEdCancel();
  }
};

class ScriptedContext : public noru::test::StubCommandContext
{
public:
  OdStaticRxObject<ScriptedIO> io;
  OdEdUserIO* userIO() override { return &io; }
};

// The document's input as far as the requests read it: the text of the last entry.
class LastInput : public CVyUserIO
{
public:
  // Nothing fills this from ScriptedIO; a test whose result depends on the typed text sets it by
  // hand.
  CVyString last;
  void Write(const CVyString&) override {}
  const CVyString& GetUserInput() const override { return last; }
};

// Joins the two sources a request reads: the command context leads to ScriptedIO, which answers,
// and GetVyUserIO leads to LastInput, which tells what was typed. Both are members handed out as
// plain pointers, so the document must outlive their use.
class ScriptedDocument : public ApiDocument
{
public:
  OdStaticRxObject<ScriptedContext> scripted;
  LastInput input;
  CVyCommandContext* GetCommandContext() override { return &scripted; }
  CVyUserIO* GetVyUserIO() override { return &input; }
};

class UserInputTest : public ApiTest
{
protected:
  void SetUp() override
  {
    // The base fixture goes first because its drawing, hub and api are used below. The document is
    // then listed, made active and given to the api.
    ApiTest::SetUp();
    own.database = drawing.get();
    hub.manager.documents.push_back(&own);
    hub.manager.active = &own;
    api.SetDatabase(&own);
  }
  void TearDown() override
  {
    // The api lets go of the document before the base fixture is taken down.
    api.SetDatabase(nullptr);
    ApiTest::TearDown();
  }
  ScriptedIO& user() { return own.scripted.io; }
  OdStaticRxObject<ScriptedDocument> own;
};

// Each row drives the four requests with one answer. A keyword counts as one only if the last
// input holds text: with an empty last input the same exception gives QPX_NONE, with Maybe it
// gives QPX_KEYWORD.
TEST_F(UserInputTest, RequestsMapKeywordsWithNothingTypedToNoneAndWriteTheirValues)
{
  const struct
  {
    Answer answer;
    const wchar_t* lastInput;
    int expected;
  } cases[] = {
    {Answer::kValue, L"", QPX_OK},           {Answer::kKeyword, L"", QPX_NONE},
    {Answer::kKeyword, L"Maybe", QPX_KEYWORD}, {Answer::kCancel, L"", QPX_CANCEL},
    {Answer::kEmpty, L"", QPX_NONE},
  };
  for (const auto& c : cases) {
    user().answer = c.answer;
    own.input.last = CVyString(c.lastInput);
    // The label is the number of the answer, so a failure marked 2 belongs to one of the two
    // keyword rows.
    const int label = static_cast<int>(c.answer);
    // The outputs start at -1, a value no answer gives, so a result left untouched differs from
    // one written as zero.
    qpx_point point = {-1, -1, -1};
    EXPECT_EQ(c.expected, api.qpx_getpointW(nullptr, L"Point: ", point)) << label;
    if (c.expected == QPX_NONE)
      EXPECT_EQ(-1.0, point[0]) << "a point not given leaves the caller's " << label;
    else if (c.answer == Answer::kValue)
      EXPECT_EQ(3.0, point[0]);
    double distance = -1;
    EXPECT_EQ(c.expected, api.qpx_getdistW(nullptr, L"Distance: ", &distance)) << label;
    // Without a value the distance is written as 0, while the integer below keeps its -1. The two
    // requests differ here, and callers can see it.
    EXPECT_EQ(c.answer == Answer::kValue ? 2.5 : 0.0, distance) << label;
    int integer = -1;
    EXPECT_EQ(c.expected, api.qpx_getintW(L"Count: ", &integer)) << label;
    EXPECT_EQ(c.answer == Answer::kValue ? 7 : -1, integer) << label;
    double real = -1;
    EXPECT_EQ(c.expected, api.qpx_getrealW(L"Factor: ", &real)) << label;
    if (c.answer == Answer::kValue)
      EXPECT_EQ(2.5, real);
    // Enter alone is none, not a value of zero.
    EXPECT_EQ(OdEd::kInpThrowEmpty, user().lastOptions & OdEd::kInpThrowEmpty);
  }
}

// Follows a keyword list from initget to the one getkword that uses it up. The user answers with
// an index, and the request turns it into the keyword's text.
TEST_F(UserInputTest, KeywordsComeFromInitgetOnceAndAreCutToTheCallersBuffer)
{
  ASSERT_EQ(QPX_OK, api.qpx_initgetW(0, L"Yes No _Yes No"));
  user().keywordIndex = 0;
  wchar_t text[8] = {0};
  // The length counts the terminator: 4 holds all of Yes, while 3 further down leaves room for Ye
  // only.
  EXPECT_EQ(QPX_OK, api.qpx_getkwordW(L"Sure? ", text, 4));
  EXPECT_STREQ(L"Yes", text);
  EXPECT_EQ(OdString(L"Yes No"), user().lastKeywords) << "the local keywords are offered";
  ASSERT_EQ(QPX_OK, api.qpx_initgetW(0, L"Yes,No"));
  EXPECT_EQ(QPX_OK, api.qpx_getkwordW(L"Sure? ", text, 3));
  EXPECT_STREQ(L"Ye", text);
  // The keywords served one request; the next asks without any and nothing chosen is none.
  EXPECT_NE(QPX_OK, api.qpx_getkwordW(L"Sure? ", text, 8));
  // The empty list shows that the earlier keywords were not offered a second time.
  EXPECT_EQ(OdString(), user().lastKeywords);
  char narrow[3] = {0};
  ASSERT_EQ(QPX_OK, api.qpx_initgetA(0, "Left Right"));
  // Index 1 picks Right from the narrow list, and a buffer of 3 cuts it to Ri.
  user().keywordIndex = 1;
  EXPECT_EQ(QPX_OK, api.qpx_getkwordA("Side: ", narrow, 3));
  EXPECT_STREQ("Ri", narrow);

  // Both strings are reused for all rows, so SplitKeywords must replace their content and not
  // append to it.
  std::wstring local, global;
  const struct
  {
    const wchar_t* text;
    const wchar_t* local;
    // An underscore starts the global part and stays on its first word. Standing alone it is
    // dropped, and the space after it remains. Without an underscore both parts are the same, with
    // commas turned into spaces.
    const wchar_t* global;
  } splits[] = {{L"Yes No _Yes No", L"Yes No", L"_Yes No"}, {L"A,B", L"A B", L"A B"}, {L"Ja Nein _ Yes No", L"Ja Nein", L" Yes No"}};
  for (const auto& s : splits) {
    CQPXWrapper::SplitKeywords(s.text, local, global);
    EXPECT_EQ(s.local, local);
    EXPECT_EQ(s.global, global);
  }
}

TEST_F(UserInputTest, StringsAskWithoutKeywordsAndTextsReachTheCommandLineEncoded)
{
  // Keywords are set first to show that a string request still returns the typed text.
  ASSERT_EQ(QPX_OK, api.qpx_initgetW(0, L"Yes No"));
  wchar_t text[4] = {0};
  EXPECT_EQ(QPX_OK, api.qpx_getstringW(1, L"Name: ", text, 4));
  EXPECT_STREQ(L"hel", text);
  user().answer = Answer::kKeyword;
  // With no text in the last input a keyword gives QPX_OK here, where the point and number
  // requests give QPX_NONE.
  own.input.last = CVyString(L"");
  EXPECT_EQ(QPX_OK, api.qpx_getstringW(0, L"Name: ", text, 4)) << "a keyword with no text is an empty answer";
  user().answer = Answer::kCancel;
  EXPECT_EQ(QPX_CANCEL, api.qpx_getstringW(0, L"Name: ", text, 4));

  // Emptied so that the comparison below sees the prompt's output alone.
  apiHub.written.clear();
  EXPECT_EQ(QPX_OK, api.qpx_promptW(L"<b>bold</b> & more\n"));
  EXPECT_EQ(L"&lt;b&gt;bold&lt;/b&gt; &amp; more<br>", apiHub.written);
  // Requests hand the document's input plain text, which it encodes once.
  EXPECT_EQ(L"\n", CQPXWrapper::PreprocessPrompt(L""));
  // The angle bracket stays as it is, unlike in qpx_promptW above, and an empty prompt becomes a
  // line break.
  EXPECT_EQ(L"a < b", CQPXWrapper::PreprocessPrompt(L"a < b"));
}

// With no database set each request must fail before it reaches the user, so the scripted answer,
// a value by default, plays no part.
TEST_F(UserInputTest, WithoutADrawingEveryRequestFails)
{
  api.SetDatabase(nullptr);
  qpx_point point = {0, 0, 0};
  double value = 0;
  int integer = 0;
  wchar_t text[4] = {0};
  EXPECT_EQ(QPX_ERROR, api.qpx_getpointW(nullptr, L"", point));
  EXPECT_EQ(QPX_ERROR, api.qpx_getdistW(nullptr, L"", &value));
  EXPECT_EQ(QPX_ERROR, api.qpx_getintW(L"", &integer));
  EXPECT_EQ(QPX_ERROR, api.qpx_getrealW(L"", &value));
  EXPECT_EQ(QPX_ERROR, api.qpx_getkwordW(L"", text, 4));
  EXPECT_EQ(QPX_ERROR, api.qpx_getstringW(0, L"", text, 4));
  EXPECT_EQ(QPX_ERROR, api.qpx_initgetW(0, L"A"));
  // lastOptions still being -1 proves that respond did not run.
  EXPECT_EQ(0, user().lastOptions + 1) << "nothing was asked";
}
TEST_F(UserInputTest, TextboxMeasuresAtTheOriginWhateverThePlaceAndLeavesTheDrawingAlone)
{
  const double at[3] = {40, 30, 0};
  qpx_resbufW* plain = api.qpx_buildlistW(1, L"ABCD", 40, 2.0, 0);
  // The same text and 2.0 as in the plain list, with a type, a point at 40, 30 and other entries
  // added, six in all. None of the additions may change the box.
  qpx_resbufW* placed = api.qpx_buildlistW(QPX_T_GROUP0, L"TEXT", 5, L"2F", 10, at, 1, L"ABCD", 40, 2.0, 50, 0.7, 0);
  // The low corners start at 9 and the high ones at 0, so corners that are not written fail the
  // checks below.
  qpx_point low1 = {9, 9, 9}, high1 = {0, 0, 0}, low2 = {9, 9, 9}, high2 = {0, 0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_textboxW(plain, low1, high1));
  ASSERT_EQ(QPX_OK, api.qpx_textboxW(placed, low2, high2));
  EXPECT_EQ(0.0, low1[0]);
  EXPECT_EQ(0.0, low1[1]);
  EXPECT_GT(high1[0], 2.0);
  EXPECT_DOUBLE_EQ(2.0, high1[1]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(low1[i], low2[i]);
    EXPECT_DOUBLE_EQ(high1[i], high2[i]);
  }
  // The caller's list is left as it was.
  EXPECT_EQ(5, lengthOf(placed) - 1);
  api.qpx_relrbW(plain);
  api.qpx_relrbW(placed);
  // An empty model space shows that measuring left no text entity behind.
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
  EXPECT_TRUE(space->newIterator()->done()) << "nothing is added";
  api.SetDatabase(nullptr);
  EXPECT_EQ(QPX_ERROR, api.qpx_textboxW(nullptr, low1, high1));
}
} // namespace
