// The program's editor: kernel reactors beside the SDK's, command-stack events through the
// reactor's command-stack face, vetoes, taking over and giving back the SDK editor's reactors.
#include "EdCommandStack.h"
#include "RxSysRegistry.h"
#include "cvycommandcontext.h"
#include "cvyeditor.h"
#include "parsingfixture.h"
#include "stubcommandcontext.h"

namespace parsingtest
{
namespace
{
// Writes each event as a line with its own name in front. Several recorders can share one log,
// which then shows the order in which they were called.
class Recorder : public CVyEditorReactor
{
public:
  explicit Recorder(std::vector<std::string>& log, const char* name = "r") : m_log(log), m_name(name) {}
  void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override
  {
    note("start " + narrow(c->globalName()));
  }
  void commandEnded(OdEdCommand* c, OdEdCommandContext*) override
  {
    note("ended " + narrow(c->globalName()));
  }
  OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override
  {
    note("unknown " + narrow(name));
    // Null unless a test sets an offer, which means that this reactor has no command for the
    // unknown name.
    return offer;
  }
  void sysVarChanged(OdDbDatabase*, const OdString& name) override { note(narrow(name)); }
  void beginSaveEx(OdDbDatabase*, const OdString& name, int kind, int version) override
  {
    // Noted before any veto, so the log shows the call whether or not the veto counts.
    note("save " + narrow(name) + " " + std::to_string(kind) + " " + std::to_string(version));
    if (vetoSave)
      veto();
  }

  bool vetoSave = false;
  OdEdCommandPtr offer;

private:
  void note(const std::string& line) { m_log.push_back(m_name + ": " + line); }
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Executing does nothing, because the tests look only at the events around the command.
class Line : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(L"TEST"); }
  const OdString globalName() const override { return OdString(L"_LINE"); }
  void execute(OdEdCommandContext*) override {}
};

// An SDK reactor that is not a kernel reactor, used to show that the editor keeps it in the
// general list but leaves it out of GetVyReactors.
class PlainReactor : public OdEditorReactor
{};

// Registers the kernel's reactor and editor classes and creates an editor, but does not install
// it; a test that needs it in the SDK's place calls install itself.
class KernelEditor : public SdkStarted
{
protected:
  void SetUp() override
  {
    SdkStarted::SetUp();
    // The classes must be registered before createObject can make an editor. TearDown unregisters
    // them in the reverse order.
    CVyEditorReactor::rxInit();
    CVyEditorReactor_private::rxInit();
    CVyEditor::rxInit();
    editor = CVyEditor::createObject();
  }
  void TearDown() override
  {
    editor->Clear();
    // Back to the SDK's editor before the classes go.
    if (!sdkEditor.isNull()) {
      odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, sdkEditor.get());
      odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, sdkEditor.get());
    }
    // The editor must be let go while its class is still registered, hence before the rxUninit
    // calls. By now the registry no longer refers to it either.
    editor.release();
    sdkEditor.release();
    CVyEditor::rxUninit();
    CVyEditorReactor_private::rxUninit();
    CVyEditorReactor::rxUninit();
    SdkStarted::TearDown();
  }
  // As the hub installs it: the SDK editor's reactors move over, one object under both keys.
  void install()
  {
    // Fetched before the registry changes, because afterwards odedEditor() returns the new editor.
    // Holding the pointer also keeps the SDK's editor alive once its registry entries are
    // replaced.
    sdkEditor = OdEditorImpl::cast(odedEditor().get());
    editor->CopyFrom(sdkEditor.get());
    odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, editor.get());
    odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, editor.get());
  }

  std::vector<std::string> log;
  CVyEditorPtr editor;
  OdEditorImplPtr sdkEditor;
};

TEST_F(KernelEditor, InstalledEditorTakesOverTheSdkEditorsReactors)
{
  OdStaticRxObject<Recorder> early(log, "early");
  OdStaticRxObject<PlainReactor> plain;
  OdEditorImplPtr sdk = OdEditorImpl::cast(odedEditor().get());
  // Added before install, so these two can reach the new editor only through CopyFrom.
  sdk->addReactor(&early);
  sdk->addReactor(&plain);

  install();
  EXPECT_EQ(odedEditor().get(), static_cast<OdEditor*>(editor.get()));
  EXPECT_EQ(odrxEvent().get(), static_cast<OdRxEvent*>(editor.get()));
  ASSERT_EQ(editor->reactors().size(), 2u);
  ASSERT_EQ(editor->GetVyReactors().size(), 1u); // only the kernel reactor
  EXPECT_EQ(editor->GetVyReactors()[0].get(), static_cast<CVyEditorReactor*>(&early));

  OdStaticRxObject<Recorder> late(log, "late");
  editor->addReactor(&late);
  editor->fire_sysVarChanged(nullptr, OdString(L"OSMODE"));
  // Each recorder is told once, in the order of being added, whether it was taken over or added
  // later.
  EXPECT_EQ(log, (std::vector<std::string>{"early: OSMODE", "late: OSMODE"}));

  // Shutting down gives the reactors back to the SDK's editor.
  editor->CopyTo(sdk.get());
  editor->Clear();
  EXPECT_TRUE(editor->reactors().isEmpty());
  EXPECT_TRUE(editor->GetVyReactors().isEmpty());
  EXPECT_EQ(sdk->reactors().size(), 3u);
  // The reactors are local objects and end with this test, but the SDK's editor lives on until
  // TearDown and must not keep pointers to them.
  sdk->setReactors({});
}

TEST_F(KernelEditor, CommandStackEventsReachKernelReactorsOnce)
{
  install();
  OdStaticRxObject<Line> line, offered;
  OdStaticRxObject<Recorder> reactor(log);
  editor->addReactor(&reactor);

  OdEdCommandStackPtr stack = odedRegCmds();
  stack->addCommand(&line);
  // Also registered with the stack directly: still told once.
  stack->addReactor(reactor.commandStackReactor());
  stack->executeCommand(&line, nullptr);
  stack->removeReactor(reactor.commandStackReactor());

  reactor.offer = &offered;
  // The reactor is off the stack's own list by now, so the event comes through the editor, and the
  // offered command is handed back to the caller.
  EXPECT_EQ(odedFireUnknownCommand(stack.get(), OdString(L"FOO"), nullptr).get(), &offered);
  EXPECT_EQ(log, (std::vector<std::string>{"r: start _LINE", "r: ended _LINE", "r: unknown FOO"}));

  // The face and the reactor find each other through queryX and share the reference count.
  OdEdCommandStackReactorPtr face = OdEdCommandStackReactor::cast(static_cast<OdEditorReactor*>(&reactor));
  EXPECT_EQ(face.get(), reactor.commandStackReactor());
  EXPECT_EQ(CVyEditorReactor::cast(face.get()).get(), static_cast<CVyEditorReactor*>(&reactor));

  // Reactor and command are locals, so both are taken out before they are destroyed.
  editor->removeReactor(&reactor);
  EXPECT_TRUE(editor->GetVyReactors().isEmpty());
  stack->removeCmd(&line);
}

TEST_F(KernelEditor, VetoOnlyWhileAllowedAndIsVetoResetsAll)
{
  OdStaticRxObject<Recorder> first(log, "first"), second(log, "second");
  // Declared after the reactors and therefore destroyed before them, which detaches them even if
  // the test is left early.
  struct Detach
  {
    CVyEditor* editor;
    ~Detach() { editor->Clear(); } // before the reactors end
  } detach{editor.get()};
  editor->addReactor(&first);
  editor->addReactor(&second);
  second.vetoSave = true;

  // Not allowed: the veto is ignored.
  editor->FireVyReactors([](CVyEditorReactor* r) { r->beginSaveEx(nullptr, OdString(L"a.dwg"), 0, 33); });
  EXPECT_FALSE(editor->IsVeto());

  // From here a veto counts. The same recorder whose veto was ignored a moment ago now stops the
  // save.
  EXPECT_TRUE(editor->AllowVeto());
  editor->FireVyReactors([](CVyEditorReactor* r) { r->beginSaveEx(nullptr, OdString(L"b.dwg"), 1, 33); });
  // Reading the veto also uses it up: the call returns true, clears the bits of all reactors, and
  // a second call returns false.
  EXPECT_TRUE(editor->IsVeto());
  EXPECT_EQ(first.GetVetoBits(), 0);
  EXPECT_EQ(second.GetVetoBits(), 0);
  EXPECT_FALSE(editor->IsVeto());
  EXPECT_EQ(log.back(), "second: save b.dwg 1 33");

  // The check accepts both a smart pointer and a raw object pointer.
  EXPECT_TRUE(CVyEditor::isNull(OdSmartPtr<CVyEditorReactor>()));
  EXPECT_FALSE(CVyEditor::isNull(static_cast<OdRxObject*>(editor.get())));
}

// A command context with the kernel's parts only.
using Context = noru::test::StubCommandContext;

// A context without a database or input and output answers with null for these parts and refuses
// reset with an error.
TEST_F(KernelEditor, CommandContextKernelParts)
{
  OdStaticRxObject<Context> context;
  EXPECT_EQ(context.funcIO(), nullptr);
  EXPECT_EQ(context.database(), nullptr);
  EXPECT_TRUE(context.cloneObject().isNull());
  EXPECT_THROW(context.reset(nullptr, nullptr), OdError);

  OdResBufPtr data = OdResBuf::newRb(OdResBuf::kRtInt16);
  context.setArbitraryData(OdString(L"key"), data.get());
  EXPECT_EQ(context.arbitraryData(OdString(L"key")).get(), static_cast<OdRxObject*>(data.get()));
  // Storing null under a key takes the earlier value away, so the next lookup gives null.
  context.setArbitraryData(OdString(L"key"), nullptr);
  EXPECT_TRUE(context.arbitraryData(OdString(L"key")).isNull());

  // The editor's reactors recognise a kernel command context.
  EXPECT_FALSE(CVyCommandContext::cast(static_cast<OdEdCommandContext*>(&context)).isNull());
}
} // namespace
} // namespace parsingtest
