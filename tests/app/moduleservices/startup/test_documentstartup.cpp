// A document's start-up: the steps in their order, only the script in a hidden start, the
// drawing's LSPALOAD file loaded by its exact name and only from a trusted folder, the menu LISP
// file beside each customisation group's file, and the start-up script in the first document only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "OdAlloc.h"
#include "RxObjectImpl.h"
#include "commands/cvycommandprocessorhost.h"
#include "cvyapi.h"
#include "cvylisp.h"
#include "cvysecurity.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "documents/cvydatabaseimpl.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "moduleservices/cvyappinfoimpl.h"
#include "services/cvystartupswitches.h"
#include "startup/cvyapplication.h"
#include "startup/vysdkservices.h"
#include "support/documents/drawingtestsupport.h"
#include "support/recordingsecurity.h"

namespace noru::test::moduleservices
{
namespace
{
using Log = std::vector<std::string>;

// Gives UTF-8, so that log entries compare as plain strings and a failing test prints them
// readably.
std::string text(const CVyString& value) { return value.toQString().toStdString(); }

// The LISP engine as far as the start-up uses it.
class Engine : public CVyLISP
{
public:
  explicit Engine(Log& log) : m_log(log) {}
  // The one call here that leaves a trace in the log. The other functions report an error or
  // return nothing, so a start-up that relied on them would get no result from this engine.
  void RunStartup() override { m_log.push_back("lisp start-up"); }

  void ClearSS(int) override {}
  int GetDllInfo(qpx_resbufW**) override { return QPX_ERROR; }
  qpx_resbufW* GetArguments() override { return nullptr; }
  int GetSym(const wchar_t*, qpx_resbufW**) override { return QPX_ERROR; }
  int Invoke(const qpx_resbufW*, qpx_resbufW**) override { return QPX_ERROR; }
  int LoadLisp(const wchar_t*) override { return QPX_ERROR; }
  int LoadApp(const wchar_t*) override { return QPX_ERROR; }
  int UnloadApp(const wchar_t*) override { return QPX_ERROR; }
  int SetReturnResBuf(qpx_resbufW*) override { return QPX_ERROR; }
  qpx_resbufW* Loaded() override { return nullptr; }
  int SetSym(const wchar_t*, const qpx_resbufW*) override { return QPX_ERROR; }
  int Register(const wchar_t*, const wchar_t*) override { return QPX_ERROR; }
  int RegisterWithParam(const wchar_t*, const wchar_t*, int) override { return QPX_ERROR; }
  int UnregFunc(const wchar_t*) override { return QPX_ERROR; }
  int RegFunc(const wchar_t*, int (*)()) override { return QPX_ERROR; }
  int InvokeText(const wchar_t*, qpx_resbufW**) override { return QPX_ERROR; }
  int Initialize(CVyLISPKernel*) override { return 0; }
  void OnNewDialog(void*) override {}
  void OnStartDialog() override {}
  void OnTermDialog() override {}
  int Execute(const CVyString&, OdResBufPtr&, bool) override { return QPX_ERROR; }
  void Uninitialize() override {}
  void GetLoadedApplications(std::vector<CVyString>&) override {}
  CVyString GetLispFunctionName() override { return CVyString(); }

private:
  // A reference to the fixture's log. All the fakes append to the same list, which is how the
  // tests can see the order of steps that pass through different objects.
  Log& m_log;
};

// Holds the engine by value and hands out its address, so the pointer is good for as long as the
// kernel lives. It offers no developer API object; the tests supply that through the document.
class Kernel : public CVyLISPKernel
{
public:
  explicit Kernel(Log& log) : engine(log) {}
  int VYCCO_SetCommandState(const wchar_t*, short) override { return -1; }
  int VYCCO_RegisterCmd(const wchar_t*, short) override { return -1; }
  int VYCCO_UnregisterCmd(const wchar_t*) override { return -1; }
  int VYCCO_SetExtCmdHelp(const wchar_t*, const wchar_t*, const wchar_t*) override { return -1; }
  void* LoadLib(const wchar_t*) const override { return nullptr; }
  short GetVYCERRNO() const override { return 0; }
  void SetVYCERRNO(short) override {}
  CVyLISP* GetVyLisp() override { return &engine; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  Engine engine;
};

// The developer API object: notes what it evaluates, hands out a one-node result and counts
// the releases of what it handed out.
class Api : public CVyAPI
{
public:
  explicit Api(Log& log) : m_log(log) {}
  CVyDatabase* GetVyDatabase() override { return database; }
  int qpx_invoke_lispW(const wchar_t* expression, qpx_resbufW** result) override
  {
    m_log.push_back("evaluate " + QString::fromWCharArray(expression).toStdString());
    // The node is later given to the base class's qpx_relrbW, so it is allocated with odrxAlloc
    // and not with new.
    auto* node = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
    // The list is walked until next is null, so the end has to be set by hand before the node is
    // handed out.
    node->next = nullptr;
    node->type = QPX_T_NIL;
    *result = node;
    ++handedOut;
    return QPX_OK;
  }
  int qpx_relrbW(qpx_resbufW* list) override
  {
    // Null is not counted, so that the number of releases can be compared with handedOut: equal
    // counts mean that no result was leaked. The base class then does the actual freeing.
    if (list)
      ++released;
    return CVyAPI::qpx_relrbW(list);
  }
  // Stays null until the fixture binds a drawing. LoadMNL sends nothing while it is null.
  CVyDatabase* database = nullptr;
  int handedOut = 0;
  int released = 0;

private:
  Log& m_log;
};

// A document with a LISP processor and a developer API object, when given.
class DocumentWithLisp : public documents::FakeDocument
{
public:
  CVyAPI* GetVyAPI() override { return api; }
  CVyLISPKernel* GetLISPProcessor() override { return lisp; }
  // Both pointers are borrowed, not owned, and null by default: a Document made without further
  // set-up has neither a LISP processor nor a developer API object.
  CVyAPI* api = nullptr;
  CVyLISPKernel* lisp = nullptr;
};
using Document = OdStaticRxObject<DocumentWithLisp>;

// Known by its file only. The name is the part before the first dot, so custom.menu.cfg gives
// custom; the collections of interface items are null.
class Group : public CVyUIGroup
{
public:
  explicit Group(const QString& file) : m_file(file) {}
  CVyString GetName() const override { return CVyString(QFileInfo(m_file).baseName()); }
  CVyString GetFileName() const override { return CVyString(m_file); }
  bool IsBaseGroup() const override { return false; }
  CVyUIItemDefinitionCollection* GetUIItemDefinitions() override { return nullptr; }
  CVyUIToolbarItemCollection* GetToolbars() override { return nullptr; }
  CVyUIMenuItemCollection* GetMenus() override { return nullptr; }
  CVyUIMenuItemCollection* GetContextMenus() override { return nullptr; }
  CVyUIDoubleClickActionsCollection* GetDoubleClickActions() override { return nullptr; }
  CVyUIAcceleratorsCollection* GetAccelerators() override { return nullptr; }
  CVyUITabletMenuCollection* GetTabletMenus() override { return nullptr; }
  CVyUITempOverrideKeyCollection* GetTempOverrideKeys() override { return nullptr; }
  CVyUIImageItemCollection* GetImageItems() override { return nullptr; }
  bool IsRuntimeGroup() const override { return false; }

private:
  QString m_file;
};

class Groups : public CVyUIIterator
{
public:
  explicit Groups(std::vector<Group*> groups, int* deleted) : m_groups(std::move(groups)), m_deleted(deleted) {}
  // Counts its own deletion in a counter that belongs to the UI and outlives it. This shows
  // whether the caller who received the iterator also deleted it.
  ~Groups() override { ++*m_deleted; }
  bool Done() const override { return m_at >= m_groups.size(); }
  void Next() override { ++m_at; }
  void Rewind() override { m_at = 0; }
  // Past the end the result is null, so reading after Done is harmless.
  void* GetItem() const override { return Done() ? nullptr : m_groups[m_at]; }

private:
  std::vector<Group*> m_groups;
  size_t m_at = 0;
  int* m_deleted;
};

// The UI manager as far as the menu LISP files ask it: its groups.
class UI : public CVyUI
{
public:
  std::vector<std::unique_ptr<Group>> groups;
  int iteratorsDeleted = 0;

  // Returns a new iterator which the caller has to delete. It holds plain pointers; the groups
  // themselves stay owned by the vector above, so the iterator must not be used after that vector
  // has changed.
  CVyUIIterator* CreateGroupIterator() override
  {
    std::vector<Group*> list;
    for (const auto& g : groups)
      list.push_back(g.get());
    return new Groups(list, &iteratorsDeleted);
  }
  void LoadInterface() override {}
  void SaveInterface() override {}
  bool LoadResourceFile(const CVyString&, CVyUIGroup**) override { return false; }
  CVyUIGroup* GetStartUpGroup() override { return nullptr; }
  CVyUIWorkspace* GetStartUpWorkspace() override { return nullptr; }
  CVyUIGroup* GetGroup(const CVyString&) override { return nullptr; }
  CVyUIWorkspace* GetWorkspace(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateWorkspaceIterator() override { return nullptr; }
  CVyUIWorkspace* GetCurrentWorkspace() override { return nullptr; }
  bool SetCurrentWorkspace(CVyUIWorkspace*) override { return false; }
  CVyString CreateUniqueID() override { return CVyString(); }
  bool CheckEvents(bool, bool, bool, bool) override { return false; }
  void ResetEvents() override {}
  void Update(bool) override {}
  void UpdateMenu() override {}
  void SetCleanScreenState(bool) override {}
  void AddUIReactor(CVyUIReactor*) override {}
  void RemoveUIReactor(CVyUIReactor*) override {}
  void setBlockAppleMenuActions(bool) override {}
  bool isMacMenuVisible() override { return false; }
  void setHideFloatingToolbars(bool) override {}
  CVyUIGroup* GetBaseGroup() override { return nullptr; }
  CVyUIWorkspaceCollection* GetWorkspaceCollection() override { return nullptr; }
  void UpdateDockMenu() override {}
};

class OpenDocuments : public CVyDocumentIterator
{
public:
  // Takes the list by value: an iterator walks the documents that were open when it was made, and
  // a later change of the manager's list does not touch it.
  explicit OpenDocuments(std::vector<CVyDocument*> documents) : m_documents(std::move(documents)) {}
  bool Done() const override { return m_at >= m_documents.size(); }
  void Step() override { ++m_at; }
  CVyDocument* Document() override { return Done() ? nullptr : m_documents[m_at]; }
  bool Seek(CVyDocument*) override { return false; }
  void Start() override { m_at = 0; }

private:
  std::vector<CVyDocument*> m_documents;
  size_t m_at = 0;
};

class Manager : public documents::FakeDocumentManager
{
public:
  // Each call makes a fresh iterator from the current list, so a test can close a document simply
  // by taking it out of the list before the next iterator is asked for.
  CVyDocumentIteratorPtr NewIterator() override { return OdRxObjectImpl<OpenDocuments>::createObject(documents); }
};

// What a document sent to be executed: its string elements and the parser data.
struct Sent
{
  CVyDocument* document;
  std::vector<std::string> strings;
  // The type code of the chain's last element, whatever its kind; it stays 0 when the chain is
  // empty. Elements that are not strings leave no other trace in this record.
  int lastType;
  // A copy, so the flags can be checked after the sender's own data is gone.
  CVySystemServices::CVyExpressionParserData data;
};

// The hub: the files it knows by name, its UI manager, the open documents and what was sent.
class Hub : public documents::DrawingTestHub
{
public:
  explicit Hub(Log& log) : m_log(log) {}
  // Exact, case-sensitive names and the paths they are found at. A name that is not listed gives
  // an empty string, which stands for a file not found.
  std::map<QString, QString> known;
  UI ui;
  Manager documents;
  std::vector<Sent> sent;

  CVyString FindFile(const CVyString& name, bool, OdDbDatabase*, int) override
  {
    // The question is logged whether or not the file is known, so a search without a hit still
    // appears among the steps.
    m_log.push_back("find " + text(name));
    auto it = known.find(name.toQString());
    return it == known.end() ? CVyString() : CVyString(it->second);
  }
  CVyUI* GetVyUI() override { return &ui; }
  CVyDocumentManager* GetVyDocumentManager() override { return &documents; }
  OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData* data,
                                  const OdResBufPtr& chain) override
  {
    // Null parser data is recorded as a default object, so the tests can read the flags without a
    // check.
    Sent s{document, {}, 0, data ? *data : CVyExpressionParserData()};
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
      s.lastType = rb->restype();
      if (rb->restype() == OdResBuf::kRtString)
        s.strings.push_back(text(CVyString(rb->getString())));
    }
    // Only the first string goes into the log. For a script that is the command _LOADSCRIPT; its
    // path has to be looked up in sent.
    m_log.push_back("send " + (s.strings.empty() ? std::string() : s.strings.front()));
    sent.push_back(s);
    return OdResBufPtr();
  }

private:
  Log& m_log;
};

// The LISP files of the start-up suite are loaded through the document's LISP kernel.
class SuiteLisp : public CVyCommandProcessorHost
{
public:
  explicit SuiteLisp(Log& log) : m_log(log) {}
  // Says yes for any document, so the loading of suite files does not depend on the kernel of the
  // document under test.
  bool HasLISPKernel(CVyDocument*) override { return true; }
  bool ExecuteLISP(CVyDocument*, const CVyString& expression, OdResBufPtr& result, bool) override
  {
    // The prefix tells this way of loading apart from the others in the log: "suite" for
    // registered files, "evaluate" for the developer API object and "send" for strings sent to the
    // document.
    m_log.push_back("suite " + text(expression));
    // A result that is not null, together with true, reports the load as successful.
    result = OdResBuf::newRb(5100);
    return true;
  }

private:
  Log& m_log;
};

// The start-up switches as the test sets them, put back afterwards.
class SwitchesScope
{
public:
  // Saves the whole set of switches by value and assigns it back at the end. The set belongs to
  // the application object and is shared by all tests in the process, and a start-up empties the
  // script in it, so a change left behind would reach the next test.
  SwitchesScope() : m_saved(GetApp()->GetStartupSwitches()) {}
  ~SwitchesScope() { GetApp()->GetStartupSwitches() = m_saved; }
  CVyStartupSwitches& switches() { return GetApp()->GetStartupSwitches(); }

private:
  CVyStartupSwitches m_saved;
};

class DocumentStartupTest : public documents::DrawingTest
{
protected:
  void SetUp() override
  {
    // SwitchesScope uses the application object without a check, so the test ends here if there is
    // none.
    ASSERT_NE(GetApp(), nullptr);
    ASSERT_TRUE(m_dir.isValid());
    // SECURELOAD and TRUSTEDPATHS live in the machine-wide store: a private one.
    ASSERT_TRUE(m_machine.isValid());
    // QSettings::setPath has no effect on QSettings objects that already exist, so it comes before
    // the base class's set-up and anything that set-up may read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    DrawingTest::SetUp();
    hub.host = host.get();
    // The hub and the recording security are in place before the registry is initialised, so
    // whatever the registry asks of them reaches the fakes.
    SetVySystemServices(&hub);
    SetVySecurity(&security);
    registry.Initialize();
    drawing = newDrawing();
    // The drawing is bound twice, to the API object and to the document, because the steps ask for
    // it in both places: a document without a drawing starts nothing, and an API object without
    // one gets no menu files.
    api.database = drawing.get();
    document.database = drawing.get();
    document.api = &api;
    document.lisp = &kernel;
    // The script goes only to a document that is still open when the event loop runs, so the
    // document has to be in the manager's list.
    hub.documents.documents = {&document};
  }
  void TearDown() override
  {
    // The global pointer refers to a member of this fixture and would dangle once the test object
    // is destroyed.
    SetVySecurity(nullptr);
    // The drawing is given up while the base class's environment still stands, and not when the
    // members are destroyed after TearDown.
    drawing.release();
    DrawingTest::TearDown();
  }

  // Makes the folders on the way and an empty file, which suffices since the fakes look at names
  // and not at contents. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value. The path comes back with forward slashes.
  QString makeFile(const QString& relative)
  {
    const QString path = QDir(m_dir.path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  QTemporaryDir m_dir;
  QTemporaryDir m_machine;
  // Declared before the hub, the kernel, the API object and the suite's LISP: members are
  // initialised in the order of their declaration, and those four keep a reference to it.
  Log log;
  Hub hub{log};
  RecordingSecurity security;
  Kernel kernel{log};
  Api api{log};
  Document document;
  CVyDatabaseImplPtr drawing;
  SuiteLisp suiteLisp{log};
  // Registers suiteLisp for the life of the fixture. It follows that member, so it is destroyed
  // first and does not outlast the object it points to.
  CVyCommandProcessorHostScope lispScope{&suiteLisp};
  CVyApplicationsImpl registry;
};

// Five ways of loading are set up at once: a registered LISP file, the search for startup.rx, the
// drawing's own file, a menu file and a script. The shared log then has to show them in one fixed
// order, after the engine's own start-up.
TEST_F(DocumentStartupTest, StepsRunInOrderAndAHiddenStartRunsOnlyTheScript)
{
  const QString suite = makeFile(QStringLiteral("suite/tool.lsp"));
  const QString lspaload = makeFile(QStringLiteral("drawing/own.lsp"));
  const QString script = makeFile(QStringLiteral("start.scr"));
  const QString group = makeFile(QStringLiteral("menus/custom.menu.cfg"));
  makeFile(QStringLiteral("menus/custom.mnl"));
  hub.ui.groups.push_back(std::make_unique<Group>(group));
  CVyAppInfoImpl* record = registry.Add(CVyString(suite));
  record->SetType(CVyAppInfo::kAppTypeLisp);
  // The start-up reason is what makes the suite load this record when a document starts; the LISP
  // type leads it through ExecuteLISP.
  record->SetLoadReasons(CVyAppInfo::kReasonStartup);
  drawing->setLSPALOAD(OdString(lspaload.toStdWString().c_str()));

  const std::string suiteLoad = "suite (load \"" + suite.toStdString() + "\")";
  const std::string drawingLoad = "evaluate (load \"" + lspaload.toStdString() + "\")";
  // The menu file is expected in the group's folder under the name up to the first dot:
  // custom.menu.cfg leads to custom.mnl.
  const std::string menuLoad =
    "send (load \"" + QDir::fromNativeSeparators(QFileInfo(group).path()).toStdString() + "/custom.mnl\")";
  struct Case
  {
    bool hidden;
    Log steps;
  };
  // The hub does not know startup.rx, so that step shows as a search and no load follows. In the
  // hidden case even that search is left out.
  const Case cases[] = {
    {false,
     {"lisp start-up", suiteLoad, "find startup.rx", drawingLoad, menuLoad, "send _LOADSCRIPT"}},
    {true, {"send _LOADSCRIPT"}},
  };
  for (const Case& c : cases) {
    // A scope of its own for each case: it drops the hidden flag again, and the script has to be
    // set anew because a start-up removes it from the switches.
    SwitchesScope scope;
    if (c.hidden)
      scope.switches().SetIsHidden();
    scope.switches().SetScript(CVyString(script));
    scope.switches().SetHasValid(CVyStartupSwitches::ResolvedValue::Script);
    // Setting up a case may leave entries behind; the comparison is to see the steps of this start
    // alone.
    log.clear();
    registry.ExecuteDocumentStartup(&document);
    // The script is sent once the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, c.steps) << "hidden " << c.hidden;
  }
  // The engine's start-up ran under a token of its own, which is gone again.
  EXPECT_EQ(document.context.GetCommandStackDepth(), 0);
  // The result of the drawing's LISP file was released.
  EXPECT_EQ(api.handedOut, 1);
  // The counts cover both rounds of the loop. The hidden start evaluates nothing, so there is one
  // result handed out and one released, not two.
  EXPECT_EQ(api.released, 1);
}

TEST_F(DocumentStartupTest, WithoutDocumentOrDrawingNothingRuns)
{
  registry.ExecuteDocumentStartup(nullptr);
  // This document has no drawing, which has to stop the start-up just as a null document does.
  Document empty;
  registry.ExecuteDocumentStartup(&empty);
  // Runs the event loop too, so that a step merely put off would show up in the log.
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.empty());
}

// The drawing's file is loaded by its exact name: a double quote or a backslash in it stays
// part of the name, and nothing else is evaluated.
TEST_F(DocumentStartupTest, DrawingsLispFileIsLoadedByItsExactName)
{
  struct Case
  {
    const char* name;
    const char* written;
  };
  // Inside a LISP string a double quote is written \" and a backslash \\, so a\"b.lsp stands for
  // the file a"b.lsp. The third name has quotes and parentheses that would end the string and
  // begin new expressions if they were left as they are; escaped, the whole name remains a single
  // string.
  const Case cases[] = {
    {"a\"b.lsp", "a\\\"b.lsp"},
    {"c\\d.lsp", "c\\\\d.lsp"},
    {"x\") (command \"ERASE\" \"ALL\") (\"y.lsp", "x\\\") (command \\\"ERASE\\\" \\\"ALL\\\") (\\\"y.lsp"},
  };
  const QString folder = QDir::fromNativeSeparators(m_dir.path());
  for (const Case& c : cases) {
    const QString file = makeFile(QString::fromUtf8(c.name));
    drawing->setLSPALOAD(OdString(file.toStdWString().c_str()));
    log.clear();
    security.asked.clear();
    registry.ExecuteDocumentStartup(&document);
    Log evaluated;
    // rfind with position 0 tests for a prefix. The other steps of the start-up are in the log as
    // well and are passed over.
    for (const std::string& step : log)
      if (step.rfind("evaluate ", 0) == 0)
        evaluated.push_back(step);
    // The list must hold exactly one entry, so an additional evaluation fails the test just as a
    // wrong text does.
    EXPECT_EQ(evaluated, Log{"evaluate (load \"" + folder.toStdString() + "/" + c.written + "\")"}) << c.name;
    // The question of trust is put once and with the plain file name. The escaping belongs to the
    // expression alone; asking with the escaped text would ask about another path.
    EXPECT_EQ(security.asked, QStringList{file}) << c.name;
  }
}

TEST_F(DocumentStartupTest, UntrustedDrawingsLispFileIsNotEvaluated)
{
  CVyTestUtils::SetATFMode(true); // no question may be put
  // The real check takes the place of the recording one, so that the decision comes from
  // SECURELOAD and TRUSTEDPATHS.
  std::unique_ptr<CVySecurity> real(VyCreateSecurity());
  SetVySecurity(real.get());
  const QString file = makeFile(QStringLiteral("outside/own.lsp"));
  drawing->setLSPALOAD(OdString(file.toStdWString().c_str()));
  // With this value a file outside the trusted folders is refused outright. The temporary folder
  // is not among them yet.
  host->setSECURELOAD(2);

  registry.ExecuteDocumentStartup(&document);
  for (const std::string& step : log)
    EXPECT_NE(step.rfind("evaluate", 0), 0u) << step;
  EXPECT_EQ(api.handedOut, 0);
  ASSERT_FALSE(hub.lines.empty());
  // The refusal is not silent: the last line written names the file, with the separators of the
  // platform.
  EXPECT_TRUE(hub.lines.back().toQString().contains(QDir::toNativeSeparators(file)))
    << text(hub.lines.back());

  // Its folder made trusted, the same file loads.
  host->setTRUSTEDPATHS(OdString(QFileInfo(file).absolutePath().toStdWString().c_str()));
  log.clear();
  registry.ExecuteDocumentStartup(&document);
  EXPECT_EQ(api.handedOut, 1);
  host->setTRUSTEDPATHS(OdString());
  host->setSECURELOAD(1);
  // The fixture's object goes back in before the function ends, since the real one is destroyed on
  // return and the global pointer would be left pointing at it.
  SetVySecurity(&security);
  CVyTestUtils::SetATFMode(false);
}

TEST_F(DocumentStartupTest, MenuLispFileLiesBesideTheGroupsFile)
{
  const QString withMenu = makeFile(QStringLiteral("menus/custom.menu.cfg"));
  makeFile(QStringLiteral("menus/custom.mnl"));
  // This group has no .mnl file beside it. It has to be passed over without anything being sent,
  // which is why one entry is expected for two groups.
  const QString without = makeFile(QStringLiteral("other/plain.cfg"));
  hub.ui.groups.push_back(std::make_unique<Group>(withMenu));
  hub.ui.groups.push_back(std::make_unique<Group>(without));

  registry.LoadMNL(&document);
  ASSERT_EQ(hub.sent.size(), 1u);
  const Sent& s = hub.sent.front();
  EXPECT_EQ(s.document, &document);
  const std::string menu = QDir::fromNativeSeparators(QFileInfo(withMenu).path()).toStdString() + "/custom.mnl";
  EXPECT_EQ(s.strings, std::vector<std::string>{"(load \"" + menu + "\")"});
  // Checked apart from the strings, because the hub keeps only string elements in that list and
  // the chain goes on after the load expression.
  EXPECT_EQ(s.lastType, 5000);
  // The load is meant to run without a trace: no command names, no history entry and no result
  // wanted, and it may run hidden commands.
  EXPECT_TRUE(s.data.suppressCommandNames);
  EXPECT_TRUE(s.data.disableHistory);
  EXPECT_TRUE(s.data.hiddenCommandAllowed);
  EXPECT_FALSE(s.data.lispResultWanted);
  // LoadMNL receives the iterator as its owner and has to delete it exactly once.
  EXPECT_EQ(hub.ui.iteratorsDeleted, 1);

  // Without a developer API object bound to a drawing nothing is sent.
  api.database = nullptr;
  // The document still has its API object; only the drawing behind it is gone. The count below
  // stays at the 1 of the first call.
  registry.LoadMNL(&document);
  EXPECT_EQ(hub.sent.size(), 1u);
}

TEST(MenuLispFile, IsTheGroupFilesBaseNameUpToTheFirstDot)
{
  struct Case
  {
    const char* group;
    const char* menu;
  };
  // The cut is made at the first dot of the file name, not of the path: /a.dir/b.c.d keeps its
  // folder and gives b.mnl. A name without a dot just gets the ending, and an empty name stays
  // empty instead of becoming a bare .mnl.
  const Case cases[] = {
    {"/a/b/custom.menu.cfg", "/a/b/custom.mnl"},
    {"/a/b/plain", "/a/b/plain.mnl"},
    {"/a.dir/b.c.d", "/a.dir/b.mnl"},
    {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VyMenuLispFile(QString::fromUtf8(c.group)).toStdString(), c.menu) << c.group;
}

TEST_F(DocumentStartupTest, ScriptRunsInTheFirstDocumentOnly)
{
  // The folder has a blank in its name, so a path split at blanks would arrive as two strings.
  const QString script = makeFile(QStringLiteral("with blank/start.scr"));
  Document second;
  // The second document has a drawing, so it is a valid target; a missing drawing would stop its
  // start-up and the test would prove nothing.
  second.database = drawing.get();
  hub.documents.documents = {&document, &second};
  SwitchesScope scope;
  scope.switches().SetScript(CVyString(script));
  scope.switches().SetHasValid(CVyStartupSwitches::ResolvedValue::Script);

  registry.ExecuteDocumentStartup(&document);
  // Both start-ups run before the event loop does, so the second one comes while the script of the
  // first is still waiting to be sent.
  registry.ExecuteDocumentStartup(&second);
  QCoreApplication::processEvents();
  // The pointers refer to elements of hub.sent and hold because nothing more is sent before they
  // are read.
  std::vector<const Sent*> scripts;
  for (const Sent& s : hub.sent)
    if (!s.strings.empty() && s.strings.front() == "_LOADSCRIPT")
      scripts.push_back(&s);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0]->document, &document);
  // The path is one answer of its own, blank and all.
  EXPECT_EQ(scripts[0]->strings, (std::vector<std::string>{"_LOADSCRIPT", script.toStdString()}));
  // A script is treated differently from a menu file: macro symbols in its path are taken
  // literally, and its output is shown.
  EXPECT_TRUE(scripts[0]->data.ignoreMacroSymbols);
  EXPECT_FALSE(scripts[0]->data.suppressCommandOutput);
  // The start-up takes the script out of the switches, which is what keeps later documents from
  // running it again. The scope is still alive here, so this is the emptied value and not the
  // restored one.
  EXPECT_TRUE(scope.switches().GetScript().isEmpty());
}

TEST_F(DocumentStartupTest, ScriptOfADocumentClosedMeanwhileIsNotSent)
{
  const QString script = makeFile(QStringLiteral("start.scr"));
  SwitchesScope scope;
  scope.switches().SetScript(CVyString(script));
  scope.switches().SetHasValid(CVyStartupSwitches::ResolvedValue::Script);
  registry.ExecuteDocumentStartup(&document);
  // The document is closed between the start-up and the event loop. Whoever sends the script has
  // to look for the document among the open ones first, since the pointer kept from the start-up
  // may no longer be valid.
  hub.documents.documents.clear();
  QCoreApplication::processEvents();
  for (const Sent& s : hub.sent)
    EXPECT_NE(s.strings.front(), "_LOADSCRIPT");
}

TEST_F(DocumentStartupTest, AcadRxRegistersExtendedApiModulesAlsoWhenHidden)
{
  const QString list = makeFile(QStringLiteral("acad.rx"));
  {
    // The inner block closes the file and writes its buffer out before the list is read.
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three kinds of entry: one without an ending, which is searched as tools.vrx; one whose
    // ending is in capitals and must be accepted as it stands; and one that is found nowhere and
    // has to be skipped without ending the pass.
    f.write("tools\nother.VRX\nmissing\n");
  }
  const QString tools = makeFile(QStringLiteral("tools.vrx"));
  const QString other = makeFile(QStringLiteral("other.VRX"));
  // The hub compares names exactly. A search for plain tools, or for other.vrx in small letters,
  // would find nothing, so the two records below also prove the names that were asked for.
  hub.known = {{QStringLiteral("acad.rx"), list}, {QStringLiteral("tools.vrx"), tools},
               {QStringLiteral("other.VRX"), other}};
  SwitchesScope scope;
  scope.switches().SetIsHidden();
  // Called directly and without a document. The hidden flag, which cuts ExecuteDocumentStartup
  // down to the script, must not stop the registration.
  registry.LoadAcadRx(nullptr);
  registry.LoadAcadRx(nullptr); // a second pass adds nothing
  ASSERT_EQ(registry.GetAppCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // The modules are entered in the order of the list with the load reason, not with the start-up
    // reason that the suite's LISP file has above.
    EXPECT_EQ(registry.GetAppInfo(i)->GetType(), CVyAppInfo::kAppTypeExtendedApi);
    EXPECT_EQ(registry.GetAppInfo(i)->GetLoadReasons(), CVyAppInfo::kReasonLoad);
  }
  // The record keeps the full path that the search returned, with the platform's separators, and
  // not the short name from the list.
  EXPECT_EQ(text(registry.GetAppInfo(0)->GetFileName()), QDir::toNativeSeparators(tools).toStdString());
  EXPECT_EQ(text(registry.GetAppInfo(1)->GetFileName()), QDir::toNativeSeparators(other).toStdString());
}
} // namespace
} // namespace noru::test::moduleservices
