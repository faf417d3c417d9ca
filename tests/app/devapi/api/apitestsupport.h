/*
 * Sets up a developer API object over one drawing and records what it passes on, so tests can
 * check calls without a real command processor or LISP engine. ApiTest installs ApiHub as the
 * system services in front of the base fixture's hub; chains sent for execution end up in its list
 * of SentChain records, and its preset answer goes back as the result. LISP calls reach FakeEngine
 * through the document's FakeKernel, but the document gives out that kernel when withEngine is
 * set. Answers are read at the time of the call, so a test sets them beforehand.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "StaticRxObject.h"
#include "cvylisp.h"
#include "devapi/cvyapiimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::devapi
{
// What the hub's command processor was handed, and what it answers.
struct SentChain
{
  // One entry per node in chain order. The points and texts below hold entries for matching nodes
  // alone, so their indexes do not line up with this list.
  std::vector<int> types;
  std::vector<OdGePoint3d> points;
  std::vector<std::wstring> texts;
  bool ucs = false;
  bool suppressCommandNames = false;
};

class ApiHub : public documents::DrawingTestHub
{
public:
  // Must be set before the document manager is asked for, as it is followed without a check.
  // ApiTest does so in SetUp.
  documents::DrawingTestHub* inner = nullptr;
  std::vector<SentChain> sent;
  int answer = 5100;
  // The texts given to Write, one after the other.
  std::wstring written;

  CVyDocumentManager* GetVyDocumentManager() override { return inner->GetVyDocumentManager(); }
  void Write(const CVyString& text, CVyDocument*) override { written += text.toQString().toStdWString(); }
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    SentChain record;
    // The parser data may be null, in which case both flags are recorded as false.
    record.ucs = data && data->ucs;
    record.suppressCommandNames = data && data->suppressCommandNames;
    // A raw pointer is enough for the walk, since the caller's chain holds the first node and each
    // node holds the next.
    for (OdResBuf* rb = chain.get(); rb; rb = rb->next().get()) {
      record.types.push_back(rb->restype());
      // A node's value is read by its type: points from 5009 and 5002, texts from 5005. Other
      // nodes leave just their type in the record.
      if (rb->restype() == 5009 || rb->restype() == 5002)
        record.points.push_back(rb->getPoint3d());
      if (rb->restype() == 5005)
        record.texts.push_back(rb->getString().c_str());
    }
    sent.push_back(record);
    // The answer is the type of a single node without a value, so setting it to -5002 makes the
    // next call look cancelled.
    return OdResBuf::newRb(answer);
  }
};

// The document's LISP engine as the bridge reaches it: answers are set by the test, calls noted.
class FakeEngine : public CVyLISP
{
public:
  std::vector<std::wstring> calls;
  int invokeAnswer = QPX_OK;
  int invokeTextAnswer = 0;
  // Owned by the engine: a list given to SetReturnResBuf stays here for the test to inspect until
  // another replaces it or the engine goes.
  qpx_resbufW* returned = nullptr;
  // Runs inside InvokeText, after the call is noted and before the result is cleared, so a test
  // can act while an evaluation is under way.
  std::function<void()> duringInvokeText;
  // Released by kind: group-coded texts and chunks are the node's too.
  ~FakeEngine() override { VyQpxReleaseListW(returned); }

  void ClearSS(int) override {}
  // The message functions of the loaded add-ins: narrow, wide.
  std::vector<std::pair<void*, void*>> modules;
  int GetDllInfo(qpx_resbufW** info) override
  {
    *info = nullptr;
    // Points at the link to fill next, first the caller's pointer and then the last node's next.
    // The list keeps the order of modules, and no modules leave it null.
    qpx_resbufW** at = info;
    for (const auto& module : modules) {
      auto* node = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
      // Zeroing the node also clears its next link, which ends the list if no further module
      // follows.
      std::memset(node, 0, sizeof(qpx_resbufW));
      node->type = QPX_T_VOID;
      // The pointer's bytes are copied as they are: the narrow function goes into name[0] and the
      // wide one into name[1].
      std::memcpy(&node->value.name[0], &module.first, sizeof(void*));
      std::memcpy(&node->value.name[1], &module.second, sizeof(void*));
      *at = node;
      at = &node->next;
    }
    return QPX_OK;
  }
  qpx_resbufW* GetArguments() override { return nullptr; }
  int GetSym(const wchar_t*, qpx_resbufW**) override { return QPX_ERROR; }
  int Invoke(const qpx_resbufW*, qpx_resbufW** result) override
  {
    calls.push_back(L"Invoke");
    if (result)
      *result = nullptr;
    return invokeAnswer;
  }
  int LoadLisp(const wchar_t*) override { return QPX_OK; }
  int LoadApp(const wchar_t*) override { return QPX_OK; }
  int UnloadApp(const wchar_t*) override { return QPX_OK; }
  int SetReturnResBuf(qpx_resbufW* value) override
  {
    // The earlier list is released first, so passing null simply clears the stored value.
    VyQpxReleaseListW(returned);
    returned = value;
    return QPX_OK;
  }
  qpx_resbufW* Loaded() override { return nullptr; }
  int SetSym(const wchar_t*, const qpx_resbufW*) override { return QPX_OK; }
  int Register(const wchar_t* name, const wchar_t*) override
  {
    calls.push_back(std::wstring(L"Register ") + name);
    return QPX_OK;
  }
  int RegisterWithParam(const wchar_t* name, const wchar_t*, int param) override
  {
    // The parameter is part of the note: name foo with 3 is recorded as "RegisterWithParam foo 3".
    calls.push_back(std::wstring(L"RegisterWithParam ") + name + L" " + std::to_wstring(param));
    return QPX_OK;
  }
  int UnregFunc(const wchar_t*) override { return QPX_OK; }
  int RegFunc(const wchar_t* name, int (*)()) override
  {
    calls.push_back(std::wstring(L"RegFunc ") + name);
    return QPX_OK;
  }
  int InvokeText(const wchar_t* text, qpx_resbufW** result) override
  {
    calls.push_back(std::wstring(L"InvokeText ") + text);
    if (duringInvokeText)
      duringInvokeText();
    if (result)
      *result = nullptr;
    return invokeTextAnswer;
  }
  int Initialize(CVyLISPKernel*) override { return QPX_OK; }
  void OnNewDialog(void*) override {}
  void OnStartDialog() override {}
  void OnTermDialog() override {}
  int Execute(const CVyString&, OdResBufPtr&, bool) override { return QPX_OK; }
  void RunStartup() override {}
  void Uninitialize() override {}
  std::vector<CVyString> loaded;
  void GetLoadedApplications(std::vector<CVyString>& names) override { names = loaded; }
  CVyString GetLispFunctionName() override { return CVyString(); }
};

class FakeKernel : public CVyLISPKernel
{
public:
  CVyLISP* engine = nullptr;
  int VYCCO_SetCommandState(const wchar_t*, short) override { return -1; }
  int VYCCO_RegisterCmd(const wchar_t*, short) override { return 0; }
  int VYCCO_UnregisterCmd(const wchar_t*) override { return -1; }
  int VYCCO_SetExtCmdHelp(const wchar_t*, const wchar_t*, const wchar_t*) override { return -1; }
  void* LoadLib(const wchar_t*) const override { return nullptr; }
  short GetVYCERRNO() const override { return 0; }
  void SetVYCERRNO(short) override {}
  CVyLISP* GetVyLisp() override { return engine; }
  CVyAPI* GetVyAPI() override { return nullptr; }
};

// A document with a drawing and, when given, a LISP engine.
class ApiDocument : public documents::FakeDocument
{
public:
  FakeKernel kernel;
  bool withEngine = false;
  // Null by default, so a test that needs LISP must set withEngine before its call.
  CVyLISPKernel* GetLISPProcessor() override { return withEngine ? &kernel : nullptr; }
  // The drawing an exchange put in place of the held one.
  OdRxObjectPtr attached;
  bool AttachVyDatabase(CVyDatabase* drawing) override
  {
    // The smart pointer holds the new drawing until a further exchange or the end of the document.
    attached = OdRxObjectPtr(static_cast<OdRxObject*>(drawing));
    database = drawing;
    return true;
  }
};

// The SDK, the drawing classes and variables, one drawing in an active document bound to an API
// object, and a hub that notes what is sent to the command processor.
class ApiTest : public documents::DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    // The base set-up comes first, as its hub and host are wired in here. The API is bound last,
    // once the document has its drawing and engine and is the active one.
    apiHub.inner = &hub;
    apiHub.host = host.get();
    SetVySystemServices(&apiHub);
    drawing = newDrawing();
    document.database = drawing.get();
    document.kernel.engine = &engine;
    hub.manager.documents.push_back(&document);
    hub.manager.active = &document;
    api.SetDatabase(&document);
  }
  void TearDown() override
  {
    // The API lets go of the document before the base class takes down the services.
    api.SetDatabase(nullptr);
    DrawingTest::TearDown();
  }

  short errorNumber() const { return drawing->getERRNO(); }

  // Members are destroyed in reverse order, so the API goes first and the drawing outlives the
  // document that points to it.
  ApiHub apiHub;
  CVyDatabaseImplPtr drawing;
  OdStaticRxObject<ApiDocument> document;
  FakeEngine engine;
  CQPXWrapper api;
};

// Counts the nodes of a list.
template <typename Node>
int lengthOf(const Node* list)
{
  // A null list counts as 0. As a template it serves any node type with a next pointer.
  int n = 0;
  for (; list; list = list->next)
    ++n;
  return n;
}
} // namespace noru::test::devapi
