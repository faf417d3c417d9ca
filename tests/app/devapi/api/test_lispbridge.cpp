// The LISP bridge: registrations and results handed to the document's engine, evaluation with
// its guard, the command processor only for a document without an engine, and one undo step per
// evaluation.
#include <QImage>
#include <QTemporaryDir>

#include "apitestsupport.h"
#include "cvyimages.h"

using namespace noru::test::devapi;

TEST_F(ApiTest, RegistrationsGoToTheEngine)
{
  document.withEngine = true;
  EXPECT_EQ(api.qpx_registerW(L"C:HELLO", L"(princ)"), QPX_OK);
  EXPECT_EQ(api.qpx_register_paramA("ADDIN", "text", 7), QPX_OK);
  EXPECT_EQ(api.qpx_register_funcW(L"F", nullptr), QPX_OK);
  const std::vector<std::wstring> expected = {L"Register C:HELLO", L"RegisterWithParam ADDIN 7", L"RegFunc F"};
  EXPECT_EQ(engine.calls, expected);
  document.withEngine = false;
  EXPECT_EQ(api.qpx_registerW(L"C:HELLO", L"(princ)"), QPX_ERROR);
}

TEST_F(ApiTest, ResultsAreHandedToTheEngineAsCopies)
{
  document.withEngine = true;
  const char bytes[] = {9};
  qpx_resbufW* mine = api.qpx_buildlistW(QPX_T_STRING, L"kept", 1004, 1, bytes, QPX_T_REAL, 2.5, 0);
  ASSERT_EQ(api.qpx_retlistW(mine), QPX_OK);
  ASSERT_EQ(lengthOf(engine.returned), 4);
  EXPECT_EQ(engine.returned->type, QPX_T_LIST_BEGIN);
  EXPECT_EQ(engine.returned->next->type, QPX_T_STRING);
  EXPECT_NE(engine.returned->next->value.string, mine->value.string);
  EXPECT_EQ(engine.returned->next->next->type, QPX_T_REAL);
  EXPECT_EQ(engine.returned->next->next->next->type, QPX_T_LIST_END);
  EXPECT_STREQ(mine->value.string, L"kept");
  EXPECT_EQ(lengthOf(mine), 3);

  ASSERT_EQ(api.qpx_retvalW(mine), QPX_OK);
  EXPECT_EQ(lengthOf(engine.returned), 3);
  api.qpx_relrbW(mine);

  ASSERT_EQ(api.qpx_retlistW(nullptr), QPX_OK);
  EXPECT_EQ(engine.returned->type, QPX_T_NIL);
  EXPECT_EQ(api.qpx_retvalW(nullptr), QPX_ERROR);
  EXPECT_EQ(api.qpx_retname(nullptr), QPX_ERROR);
  EXPECT_EQ(engine.returned->type, QPX_T_NIL);

  ASSERT_EQ(api.qpx_retstrA("Maße"), QPX_OK);
  EXPECT_STREQ(engine.returned->value.string, L"Maße");
  ASSERT_EQ(api.qpx_retint(70000), QPX_OK);
  EXPECT_EQ(engine.returned->type, QPX_T_SHORT);
  const double point[3] = {1, 2, 3};
  ASSERT_EQ(api.qpx_retpoint(point), QPX_OK);
  EXPECT_DOUBLE_EQ(engine.returned->value.point[2], 3.0);
}

TEST_F(ApiTest, AnEvaluationInsideAnEvaluationIsRefused)
{
  document.withEngine = true;
  int inner = 0;
  engine.duringInvokeText = [&]() { inner = api.qpx_invoke_lispW(L"(inner)", nullptr); };
  EXPECT_EQ(api.qpx_invoke_lispW(L"(outer)", nullptr), QPX_OK);
  EXPECT_EQ(inner, QPX_ERROR);
  const std::vector<std::wstring> expected = {L"InvokeText (outer)"};
  EXPECT_EQ(engine.calls, expected);
  // The guard is down again.
  engine.duringInvokeText = nullptr;
  EXPECT_EQ(api.qpx_invoke_lispW(L"(again)", nullptr), QPX_OK);

  const int answers[][2] = {{0, QPX_OK}, {-20, QPX_CANCEL}, {-14, -14}, {-1, QPX_ERROR}, {QPX_ERROR, QPX_ERROR}};
  for (const auto& row : answers) {
    SCOPED_TRACE(row[0]);
    engine.invokeTextAnswer = row[0];
    EXPECT_EQ(api.qpx_invoke_lispW(L"(x)", nullptr), row[1]);
  }
}

TEST_F(ApiTest, OnlyADocumentWithoutAnEngineSendsTheEvaluationToTheCommandProcessor)
{
  document.withEngine = true;
  engine.invokeTextAnswer = QPX_ERROR;
  engine.invokeAnswer = QPX_ERROR;
  EXPECT_EQ(api.qpx_invoke_lispW(L"(refused)", nullptr), QPX_ERROR);
  qpx_resbufW* call = api.qpx_buildlistW(QPX_T_STRING, L"F", 0);
  qpx_resbufW* result = nullptr;
  EXPECT_EQ(api.qpx_invokeW(call, &result), QPX_ERROR);
  // Run once, by the engine: never again by the command processor.
  EXPECT_TRUE(apiHub.sent.empty());

  document.withEngine = false;
  apiHub.answer = QPX_T_NIL;
  EXPECT_EQ(api.qpx_invoke_lispW(L"(sent)", nullptr), QPX_OK);
  EXPECT_EQ(api.qpx_invokeW(call, &result), QPX_OK);
  ASSERT_EQ(apiHub.sent.size(), 2u);
  EXPECT_TRUE(apiHub.sent[0].suppressCommandNames);
  EXPECT_EQ(apiHub.sent[0].texts, std::vector<std::wstring>{L"(sent)"});
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->type, QPX_T_NIL);
  api.qpx_relrbW(result);
  api.qpx_relrbW(call);

  // Without a document nothing runs, and that is no success.
  CQPXWrapper unbound;
  EXPECT_EQ(unbound.qpx_invoke_lispW(L"(nothing)", nullptr), QPX_ERROR);
}

TEST_F(ApiTest, OneEvaluationMakesOneUndoStepOutsideACommand)
{
  api.BeginLISP();
  api.StartUndo();
  drawing->setELEVATION(1.0);
  api.StartUndo();
  drawing->setSNAPANG(2.0);
  api.EndLISP();
  api.BeginLISP();
  api.StartUndo();
  drawing->setELEVATION(3.0);
  api.EndLISP();

  drawing->undo();
  EXPECT_DOUBLE_EQ(drawing->getELEVATION(), 1.0);
  EXPECT_DOUBLE_EQ(drawing->getSNAPANG(), 2.0);
  drawing->undo();
  EXPECT_DOUBLE_EQ(drawing->getELEVATION(), 0.0);
  EXPECT_DOUBLE_EQ(drawing->getSNAPANG(), 0.0);
}

TEST_F(ApiTest, LoadedApplicationsAreListedByTheFlagsAsked)
{
  document.withEngine = true;
  engine.loaded = {CVyString(L"/work/tools/a.lsp"), CVyString(L"b.lsp")};
  struct Case
  {
    int flags;
    std::vector<std::wstring> first;
  };
  for (const Case& c : {Case{1, {L"/work/tools/a.lsp", L"b.lsp"}}, Case{1 | 0x100, {L"a.lsp", L"b.lsp"}},
                        Case{0x100, {}}, Case{0, {L"/work/tools/a.lsp", L"b.lsp"}}}) {
    SCOPED_TRACE(c.flags);
    qpx_resbufW* names = nullptr;
    ASSERT_EQ(api.qpx_loaded_appsW(c.flags, &names), QPX_OK);
    std::vector<std::wstring> got;
    for (const qpx_resbufW* node = names; node && got.size() < c.first.size(); node = node->next)
      got.emplace_back(node->value.string);
    EXPECT_EQ(got, c.first);
    if (c.first.empty())
      EXPECT_EQ(names, nullptr);
    api.qpx_relrbW(names);
  }
  qpx_resbufA* narrow = nullptr;
  ASSERT_EQ(api.qpx_loaded_appsA(1 | 0x100, &narrow), QPX_OK);
  EXPECT_STREQ(narrow->value.string, "a.lsp");
  api.qpx_relrbA(narrow);
}

TEST_F(ApiTest, HelpIsSetOnlyForCommandsDefinedInLisp)
{
  EXPECT_EQ(api.qpx_setfunhelpW(L"NOSUCHCOMMAND", L"help.chm", L"topic"), QPX_ERROR);
  EXPECT_EQ(api.qpx_setfunhelpW(L"", nullptr, L"topic"), QPX_ERROR);
  EXPECT_EQ(api.qpx_setfunhelpA("X", nullptr, nullptr), QPX_ERROR);
  // Without an application registry nothing loads.
  EXPECT_EQ(api.qpx_drxloadW(L"/nowhere/addin.so"), QPX_ERROR);
}

TEST_F(ApiTest, PicturesAreFiledInImageLibraries)
{
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("dot.png"));
  QImage dot(4, 4, QImage::Format_ARGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(picture));
  const std::wstring file = picture.toStdWString();
  EXPECT_EQ(api.qpx_addimage2libW(L"tools", L"dot", L"/no/such/picture.png", 3), QPX_ERROR);
  ASSERT_EQ(api.qpx_addimage2libW(L"tools", L"dot", file.c_str(), 3), QPX_OK);
  EXPECT_EQ(api.qpx_getimagetypeA("tools", "dot"), 3);
  EXPECT_FALSE(api.GetVYImages()->GetImage(QStringLiteral("tools"), QStringLiteral("dot")).isNull());
  EXPECT_EQ(api.qpx_delimagefromlibA("tools", "dot"), QPX_OK);
  EXPECT_EQ(api.qpx_delimagefromlibW(L"tools", L"dot"), QPX_ERROR);
  EXPECT_EQ(api.qpx_getimagetypeW(L"tools", L"dot"), 0);
}

namespace
{
std::vector<std::string> g_heard;
int hearWide(int code, qpx_resbufW* data)
{
  std::string note = "wide " + std::to_string(code);
  if (data && data->type == QPX_T_SHORT)
    note += " " + std::to_string(data->value.shortValue);
  else if (data && data->type == QPX_T_STRING)
    note += " " + QString::fromWCharArray(data->value.string).toStdString();
  g_heard.push_back(note);
  return QPX_OK;
}
int hearNarrow(int code, qpx_resbufA* data)
{
  g_heard.push_back("narrow " + std::to_string(code) + (data && data->type == QPX_T_STRING ? std::string(" ") + data->value.string : std::string()));
  return QPX_OK;
}
TEST_F(ApiTest, PrintedTextIsFormattedAsPrintfDoesWhateverItsLength)
{
  EXPECT_EQ(api.qpx_printfW(L"%ls %d%%", L"drawn", 100), QPX_OK);
  EXPECT_EQ(apiHub.written, L"drawn 100%");
  apiHub.written.clear();
  // A text given as the argument of "%ls" stays as it is, percent signs and all.
  const std::wstring longText = std::wstring(3000, L'x') + L"%s%d";
  EXPECT_EQ(api.qpx_printfW(L"%ls", longText.c_str()), QPX_OK);
  EXPECT_EQ(apiHub.written, longText);
  EXPECT_EQ(api.qpx_printfW(nullptr), QPX_ERROR);
}

TEST_F(ApiTest, PrintedTextReachesTheCommandLineAsWrittenNotAsMarkup)
{
  struct Case
  {
    const wchar_t* format;
    const wchar_t* argument;
    const wchar_t* shown;
  };
  const Case cases[] = {
    {L"%ls", L"<b>bold</b>", L"&lt;b&gt;bold&lt;/b&gt;"},
    {L"<i>%ls</i>", L"x", L"&lt;i&gt;x&lt;/i&gt;"},
    {L"%ls", L"a & b", L"a &amp; b"},
    {L"%ls\n", L"line", L"line<br>"},
  };
  for (const Case& c : cases) {
    apiHub.written.clear();
    EXPECT_EQ(api.qpx_printfW(c.format, c.argument), QPX_OK);
    EXPECT_EQ(apiHub.written, c.shown) << QString::fromWCharArray(c.format).toStdString();
  }
}

} // namespace

TEST_F(ApiTest, NoticesReachEveryLoadedAddInInItsOwnForm)
{
  document.withEngine = true;
  g_heard.clear();
  EXPECT_EQ(api.qpxi_notify(9, nullptr), QPX_OK);
  EXPECT_TRUE(g_heard.empty());
  engine.modules = {{nullptr, reinterpret_cast<void*>(&hearWide)}, {reinterpret_cast<void*>(&hearNarrow), nullptr}};
  EXPECT_EQ(api.qpxi_notify(9, nullptr), QPX_OK);
  EXPECT_EQ(api.qpxi_notify_short(11, -5002), QPX_OK);
  EXPECT_EQ(api.qpxi_notify(10, L"LINE"), QPX_OK);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"wide 9", "narrow 9", "wide 11 -5002", "narrow 11", "wide 10 LINE",
                                               "narrow 10 LINE"}));
}
