// Result buffers: kinds of codes, lists built from argument lists, copies, releases, the node
// writers and the narrow twins.
#include <cstring>
#include <cwchar>

#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// An API object whose allocator fails from the given allocation on, for a number of them.
class RunningOut : public CQPXWrapper
{
public:
  // Index, counted from zero, of the first request to refuse. A negative value switches refusals
  // off, whatever failCount says.
  int failFrom = -1;
  int failCount = 0;
  int count = 0;
  void* qpx_malloc(std::uint32_t size) override
  {
    // Refused requests are counted too, so failFrom and failCount mark out a window of call
    // numbers: 2 and 1 refuse the third request and serve the fourth again.
    const int n = count++;
    if (failFrom >= 0 && n >= failFrom && n < failFrom + failCount)
      return nullptr;
    return CQPXWrapper::qpx_malloc(size);
  }
};
} // namespace

TEST_F(ApiTest, CodesMapToTheirValueKinds)
{
  // Each row pairs an input with the kind expected for it. Some inputs must come back unchanged,
  // and neighbours pin the edge between the two outcomes: 2000 gives 5005, while 2001 gives 2001.
  const int table[][2] = {{0, 5005},     {10, 5009},    {62, 5003},    {330, 5006},   {340, 5006},
                          {1071, 5010},  {1004, 5022},  {1040, 5001},  {2000, 5005},  {-1, 5006},
                          {-4, 5005},    {-3, -3},      {85, 85},      {5001, 5001},  {1010, 5009},
                          {1070, 5003},  {1005, 5005},  {90, 5010},    {310, 5022},   {999, 5005},
                          {-11, -11},    {2001, 2001},  {50, 5004},    {1000, 5005},  {428, 428}};
  for (const auto& row : table) {
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(api.qpx_norm_dxfcode(row[0]), row[1]);
  }
}

TEST_F(ApiTest, BuildListMakesNodesOfTheCodesGiven)
{
  // QPX_T_POINT takes two coordinates from the caller. The 99 in the array must be ignored and the
  // drawing's elevation used instead, so the node ends up with z = 5.
  drawing->setELEVATION(5.0);
  const double point[3] = {1, 2, 99};
  const char bytes[] = {1, 2, 3};
  // Codes and values alternate until a code of 0 ends the list. An entity type therefore has to be
  // passed as QPX_T_GROUP0, which is stored as type 0. Code 1004 takes two arguments, the length
  // and the bytes.
  qpx_resbufW* list = api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 8, L"Walls", QPX_T_POINT, point, 1004, 3,
                                         bytes, QPX_T_SHORT, 70000, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(lengthOf(list), 5);
  EXPECT_EQ(list->type, 0);
  EXPECT_STREQ(list->value.string, L"LINE");
  EXPECT_EQ(list->next->type, 8);
  EXPECT_STREQ(list->next->value.string, L"Walls");
  const qpx_resbufW* p = list->next->next;
  EXPECT_EQ(p->type, QPX_T_POINT);
  EXPECT_DOUBLE_EQ(p->value.point[2], 5.0);
  EXPECT_EQ(p->next->value.binary.length, 3);
  EXPECT_EQ(std::memcmp(p->next->value.binary.data, bytes, 3), 0);
  // The value is passed as an int and stored in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(p->next->next->value.shortValue, static_cast<std::int16_t>(70000));
  EXPECT_EQ(api.qpx_relrbW(list), QPX_OK);

  // An immediate end code gives no list at all, and releasing null counts as success, so callers
  // can release such a result without a check.
  EXPECT_EQ(api.qpx_buildlistW(0), nullptr);
  EXPECT_EQ(api.qpx_relrbW(nullptr), QPX_OK);
}

TEST_F(ApiTest, AnUnknownKindStopsTheListWithErrorNumber22)
{
  // The text node before the unknown kind 5012 is not handed out: the caller gets either the whole
  // list or null.
  EXPECT_EQ(api.qpx_buildlistW(QPX_T_STRING, L"kept until here", 5012, 1, 0), nullptr);
  EXPECT_EQ(errorNumber(), 22);
  // The next operation starts with the error number cleared.
  qpx_resbufW* list = api.qpx_buildlistW(QPX_T_STRING, L"x", 0);
  qpx_resbufW* copy = nullptr;
  EXPECT_EQ(api.qpx_copyresbufW(list, &copy), QPX_OK);
  EXPECT_EQ(errorNumber(), 0);
  api.qpx_relrbW(copy);
  api.qpx_relrbW(list);
  // copy still holds the address of the list released above, so the null checked next must have
  // been written by the failing call itself.
  EXPECT_EQ(api.qpx_copyresbufW(nullptr, &copy), QPX_ERROR);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(ApiTest, ACopyIsReleasedApartFromItsSource)
{
  const double point[3] = {3, 4, 5};
  // The 1004 node has length 0 and no bytes. Its copy must hold a null pointer too.
  qpx_resbufW* source = api.qpx_buildlistW(QPX_T_STRING, L"text", 1004, 0, nullptr, QPX_T_POINT3D, point, 1000,
                                           L"xdata text", 0);
  qpx_resbufW* copy = nullptr;
  ASSERT_EQ(api.qpx_copyresbufW(source, &copy), QPX_OK);
  ASSERT_EQ(lengthOf(copy), 4);
  EXPECT_NE(copy->value.string, source->value.string);
  EXPECT_EQ(copy->next->value.binary.data, nullptr);
  EXPECT_DOUBLE_EQ(copy->next->next->value.point[2], 5.0);
  // Group 1000 holds a text like QPX_T_STRING: it is copied, not shared.
  EXPECT_NE(copy->next->next->next->value.string, source->next->next->next->value.string);
  // The source is released first, so the text compared afterwards can only come from storage that
  // belongs to the copy.
  api.qpx_relrbW(source);
  EXPECT_STREQ(copy->value.string, L"text");
  api.qpx_relrbW(copy);
}

TEST_F(ApiTest, LongTextsAreWrittenInPiecesOf250)
{
  const std::wstring text(600, L'a');
  qpx_resbufW* nodes = nullptr;
  // 600 characters split into 250 + 250 + 100. The leading pieces carry code 3 and only the last
  // one carries the requested code 1, so a reader knows the text is complete when it meets code 1.
  ASSERT_EQ(api.WriteStringMW(1, text.c_str(), &nodes), 0);
  ASSERT_EQ(lengthOf(nodes), 3);
  EXPECT_EQ(nodes->type, 3);
  EXPECT_EQ(std::wcslen(nodes->value.string), 250u);
  EXPECT_EQ(nodes->next->type, 3);
  EXPECT_EQ(nodes->next->next->type, 1);
  EXPECT_EQ(std::wcslen(nodes->next->next->value.string), 100u);
  api.qpx_relrbW(nodes);

  // An empty text succeeds without making a node. nodes still held the released list, so the call
  // has to overwrite it, and callers must test the pointer and not just the result.
  ASSERT_EQ(api.WriteStringMW(1, L"", &nodes), 0);
  EXPECT_EQ(nodes, nullptr);
}

TEST_F(ApiTest, AWriterThatRanOutOfMemoryFailsOnlyItsOwnCall)
{
  RunningOut tight;
  tight.SetDatabase(&document);
  qpx_resbufW* node = nullptr;
  tight.failFrom = 0;
  // Only request 0 is refused. The second WriteIntW below therefore succeeds without any reset of
  // the counters.
  tight.failCount = 1;
  EXPECT_EQ(tight.WriteIntW(70, 1, &node), -1);
  EXPECT_EQ(node, nullptr);
  // Memory is back: every writer works again.
  EXPECT_EQ(tight.WriteIntW(70, 2, &node), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->type, 70);
  EXPECT_EQ(node->value.shortValue, 2);
  tight.qpx_relrbW(node);

  // A conversion that runs out part way gives nothing and no damaged list; the next one works.
  OdResBufPtr chain = OdResBuf::newRb(0);
  chain->setString(OdString(L"LINE"));
  OdResBufPtr layer = OdResBuf::newRb(8);
  layer->setString(OdString(L"0"));
  chain->setNext(layer.get());
  qpx_resbufW* list = nullptr;
  // Counting restarts so that failFrom refers to the conversion's own requests. failCount is still
  // 1: requests 0 and 1 are served and request 2 is refused, when part of the list already exists.
  tight.count = 0;
  tight.failFrom = 2;
  EXPECT_EQ(tight.GetResBufQPXW(chain, &list, false, false), QPX_NOMEM);
  EXPECT_EQ(list, nullptr);
  tight.failFrom = -1;
  EXPECT_EQ(tight.GetResBufQPXW(chain, &list, false, false), QPX_OK);
  EXPECT_EQ(lengthOf(list), 2);
  tight.qpx_relrbW(list);
  // tight is local to this test, so it lets go of the fixture's document before it is destroyed.
  tight.SetDatabase(nullptr);
}

TEST_F(ApiTest, ChainsFromTheSdkStopAtExtendedDataUnlessAsked)
{
  OdResBufPtr head = OdResBuf::newRb(0);
  head->setString(OdString(L"LINE"));
  OdResBufPtr app = OdResBuf::newRb(1001);
  app->setString(OdString(L"ACAD"));
  OdResBufPtr value = OdResBuf::newRb(1070);
  value->setInt16(7);
  head->setNext(app.get());
  app->setNext(value.get());
  qpx_resbufW* list = nullptr;
  // Without the flags the conversion ends before the 1001 node, so one of the three nodes arrives.
  ASSERT_EQ(api.GetResBufQPXW(head, &list, false, false), QPX_OK);
  EXPECT_EQ(lengthOf(list), 1);
  api.qpx_relrbW(list);
  // With both flags set, three source nodes become four: a -3 node is put in front of the first
  // 1001 node to open the extended data.
  ASSERT_EQ(api.GetResBufQPXW(head, &list, true, true), QPX_OK);
  ASSERT_EQ(lengthOf(list), 4);
  EXPECT_EQ(list->next->type, -3);
  EXPECT_EQ(list->next->next->type, 1001);
  EXPECT_EQ(list->next->next->next->value.shortValue, 7);
  api.qpx_relrbW(list);

  // A node of a kind the SDK has no form for ends the conversion and leaves the chain as it was.
  qpx_resbufW* odd = api.qpx_newrbW(5011);
  OdResBufPtr untouched = OdResBuf::newRb(5005);
  // out starts with a real chain and not null, so the pointer comparison can tell an untouched
  // output from a cleared one.
  OdResBufPtr out = untouched;
  EXPECT_EQ(api.GetResBufDDW(odd, out, -1), QPX_ERROR);
  EXPECT_EQ(out.get(), untouched.get());
  api.qpx_relrbW(odd);
}

TEST_F(ApiTest, ExtendedDataSizesAreEstimated)
{
  // The -3 marker takes no value, so the argument right after it is read as the next code.
  qpx_resbufW* list = api.qpx_buildlistW(-3, 1001, L"APP", 1000, L"abc", 0);
  int size = 0;
  ASSERT_EQ(api.qpx_xdsizeW(list, &size), QPX_OK);
  EXPECT_EQ(size, 18);
  api.qpx_relrbW(list);
  // Five nodes come to 9 where the three nodes above came to 18: the estimate follows the content
  // of the nodes and not their number.
  list = api.qpx_buildlistW(1001, L"APP", 1001, L"two", 1001, L"three", 1001, L"app", 1070, 1, 0);
  ASSERT_EQ(api.qpx_xdsizeW(list, &size), QPX_OK);
  EXPECT_EQ(size, 3 + 0 + 3 + 3);
  api.qpx_relrbW(list);
  EXPECT_EQ(api.qpx_xdsizeW(nullptr, &size), QPX_ERROR);
}

TEST_F(ApiTest, NarrowTwinsGiveWhatTheWideFormsGive)
{
  const double point[3] = {1, 2, 3};
  qpx_resbufA* narrow = api.qpx_buildlistA(QPX_T_STRING, "Grüße", 62, 3, QPX_T_POINT3D, point, 0);
  ASSERT_EQ(lengthOf(narrow), 3);
  qpx_resbufA* copy = nullptr;
  ASSERT_EQ(api.qpx_copyresbufA(narrow, &copy), QPX_OK);
  // The narrow source is gone before the copy is converted, so the texts below also prove that the
  // copy owns its strings.
  api.qpx_relrbA(narrow);
  qpx_resbufW* wide = api.ConvertToW(copy, 0);
  ASSERT_EQ(lengthOf(wide), 3);
  EXPECT_STREQ(wide->value.string, L"Grüße");
  EXPECT_EQ(wide->next->value.shortValue, 3);
  EXPECT_DOUBLE_EQ(wide->next->next->value.point[2], 3.0);
  // The second argument limits how many nodes are converted. The 0 used above meant the whole
  // list, while 1 takes just the first node.
  qpx_resbufA* back = api.ConvertToA(wide, 1);
  ASSERT_EQ(lengthOf(back), 1);
  EXPECT_STREQ(back->value.string, copy->value.string);
  api.qpx_relrbA(back);
  api.qpx_relrbW(wide);
  api.qpx_relrbA(copy);

  qpx_resbufA* node = api.qpx_newrbA(QPX_T_NIL);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->type, QPX_T_NIL);
  EXPECT_EQ(node->next, nullptr);
  api.qpx_relrbA(node);

  // (code, 0) reaches the va_list form with a null list: it reads no values.
  EXPECT_EQ(api.qpx_buildlistA(5013, 0), nullptr);
  EXPECT_EQ(errorNumber(), 22);
  // QPX_T_NIL needs no value, so this form yields a real node. The same form with QPX_T_STRING has
  // no text to read and gives null.
  qpx_resbufW* nil = api.qpx_buildlistW(QPX_T_NIL, 0);
  ASSERT_EQ(lengthOf(nil), 1);
  EXPECT_EQ(nil->type, QPX_T_NIL);
  api.qpx_relrbW(nil);
  EXPECT_EQ(api.qpx_buildlistW(QPX_T_STRING, 0), nullptr);

  char buffer[4];
  // Four characters hold three letters and the terminator. A shortened text still counts as
  // success, so the result does not tell the caller about the cut.
  EXPECT_EQ(api.qpx_translateA("ctx", "longer text", buffer, sizeof buffer), QPX_OK);
  EXPECT_STREQ(buffer, "lon");
  wchar_t wideBuffer[4];
  // The size is a number of characters, not bytes, so sizeof would be too large here.
  EXPECT_EQ(api.qpx_translateW(L"ctx", L"longer text", wideBuffer, 4), QPX_OK);
  EXPECT_STREQ(wideBuffer, L"lon");
}

TEST_F(ApiTest, ListEditorsInsertRemoveAndRename)
{
  qpx_resbufW* list = api.qpx_buildlistW(QPX_T_GROUP0, L"line", 8, L"0", 0);
  CVyString name;
  ASSERT_EQ(api.GetDXFName(list, name), QPX_OK);
  EXPECT_EQ(name, CVyString(L"LINE"));
  qpx_u_valW value{};
  value.shortValue = 3;
  // The new node goes directly behind the one passed in, which makes the order 0, 62, 8.
  ASSERT_EQ(api.AddResBuf(list, 62, value), QPX_OK);
  EXPECT_EQ(list->next->type, 62);
  // Removing a code that the list does not contain succeeds and leaves the list as it was.
  EXPECT_EQ(api.RemoveResBuf(&list, 999), QPX_OK);
  EXPECT_EQ(lengthOf(list), 3);
  // Removing the first node moves the head, which is why the call takes the address of the
  // pointer. The list must be released from the new head.
  EXPECT_EQ(api.RemoveResBuf(&list, 0), QPX_OK);
  EXPECT_EQ(list->type, 62);
  api.qpx_relrbW(list);
}
