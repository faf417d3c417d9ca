// The LISP bridge: the module opens the engine by its file name and makes sessions through its
// exports; a "C:" function defined in LISP becomes a command of the document's LISP group that
// hands "(C:NAME)" to the document's parser, and reports the expression's error or cancel; the
// kernel's command, help, ERRNO and library callbacks answer as the engine relies on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "EdCommandStack.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "commands/cvylispcommand.h"
#include "commands/cvylispkernelimpl.h"
#include "commands/cvylispmodule.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvydocument.h"
#include "cvyexpressionparser.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "fakesystemservices.h"
#include "recordingsecurity.h"

namespace
{
class BridgeDocument;

// The parser of typed parameters: keeps every token and runs LISP expressions in the document's
// kernel, answering with the expression's result.
class RecordingParser : public CVyExpressionParser
{
public:
  RecordingParser(CVyDocument* document, CVyLISPKernelImpl* kernel)
      : CVyExpressionParser(document, OdResBufPtr()), m_kernel(kernel)
  {}
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override
  {
    tokens.push_back(token->getString().c_str());
    types.push_back(token->restype());
    // Read before the expression runs, because the command puts the flag back afterwards and the
    // test could no longer see it.
    lispWantedWhileRunning = IsLispResultWanted();
    m_kernel->ExecuteLISP(token->getString(), result, false);
  }
  std::vector<std::wstring> tokens;
  std::vector<int> types;
  // Starts as true so that a false reading proves a token was processed with the flag off.
  bool lispWantedWhileRunning = true;

private:
  CVyLISPKernelImpl* m_kernel;
};

// A document's input engine as far as the bridge reaches it: its user IO is the input point
// manager whose parameter parser the test gives.
class BridgeUserIO : public CVyUserIO, public CVyInputPointManagerImpl
{
public:
  void Write(const CVyString&) override {}
  CVyExpressionParser* GetParameterParser() override { return parser; }
  // Null stands for a document without an input engine; the command then goes through the hub
  // instead.
  CVyExpressionParser* parser = nullptr;
};

// Reference counting does nothing here because the fixture owns the document as a plain member,
// and a smart pointer must not delete it.
class BridgeDocument : public CVyDocument
{
public:
  void addRef() override {}
  void release() override {}
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return &userIO; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 1; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
  BridgeUserIO userIO;
};

// The hub hands out the module and keeps what is sent to the command processor.
class BridgeHub : public noru::test::FakeSystemServices
{
public:
  CVyLISPModule* module = nullptr;
  std::vector<std::wstring> sent;
  CVyLISPModule* GetVyLISPModule() override { return module; }
  void Write(const CVyString&, CVyDocument*) override {}
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData*, const OdResBufPtr& chain) override
  {
    sent.push_back(chain->getString().c_str());
    // Answers with the same 5100 that the tests expect from a command that ran well, so the
    // command sees the sent expression as successful.
    return OdResBuf::newRb(5100);
  }
};

// A built-in command, to see that LISP does not take its name.
class BuiltIn : public CVyCommand
{
public:
  const OdString globalName() const override { return L"LINE"; }
  int Execute(OdEdCommandContext*) override { return 5100; }
};

// The SDK runs (its command stack) for the life of a fixture.
struct SdkScope
{
  // The services object is a member, so it is complete before this body runs and still exists when
  // the destructor shuts the SDK down.
  SdkScope() { odInitialize(&services); }
  ~SdkScope() { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> services;
};

class BridgeTest : public ::testing::Test
{
protected:
  // The order matters: the module is loaded and given to the hub before the kernel is initialized,
  // so that an engine can be found. The parser is attached last; a test that wants none sets it
  // back to null.
  void SetUp() override
  {
    ASSERT_TRUE(module.Load());
    hub.module = &module;
    kernel.InitializeLISP(nullptr);
    ASSERT_NE(kernel.GetVyLisp(), nullptr);
    document.userIO.parser = &parser;
  }
  void TearDown() override
  {
    // Must come before the members are destroyed, while the module that made the engine is still
    // loaded.
    kernel.UninitializeLISP();
  }

  // Gives the type of the first result item, or 0 when the expression left no result.
  int run(const wchar_t* expression)
  {
    OdResBufPtr result;
    kernel.ExecuteLISP(CVyString(expression), result, false);
    return result.isNull() ? 0 : result->restype();
  }
  // Gives 0 when no such command is registered, which none of the expected codes equals, so a
  // missing command cannot pass for one that ran.
  int runCommand(const wchar_t* name)
  {
    OdSmartPtr<CVyLISPCommand> command = kernel.FindLISPCommand(CVyString(name));
    return command.isNull() ? 0 : command->Execute(nullptr);
  }

  // Members are built in this order and destroyed in reverse: the SDK outlives everything here,
  // the hub outlives the scope that installs it, and the kernel goes before the module and the
  // document it points to.
  SdkScope sdk;
  BridgeHub hub;
  noru::test::SystemServicesScope scope{&hub};
  CVyLISPModule module;
  BridgeDocument document;
  CVyLISPKernelImpl kernel{&document};
  RecordingParser parser{&document, &kernel};
};

TEST_F(BridgeTest, ACommandFunctionRegistersTheCommandAndRunningItSendsItsExpression)
{
  run(L"(defun c:test () (command \"LINE\" '(0 0) '(1 1) \"\") (princ))");
  OdSmartPtr<CVyLISPCommand> command = kernel.FindLISPCommand(CVyString(L"test"));
  ASSERT_FALSE(command.isNull());
  // The name was defined in lower case and is registered in upper case, without its "c:" prefix.
  EXPECT_EQ(command->globalName(), OdString(L"TEST"));
  EXPECT_EQ(command->groupName(), OdString(CVyCommand::GetLISPGroupName(&document)));
  // Masking checks that the bits of kFlags are all set while leaving other bits free.
  EXPECT_EQ(command->flags() & CVyLISPCommand::kFlags, CVyLISPCommand::kFlags);

  // Turned on first so that both halves show: the command switches the flag off while its
  // expression runs and then restores the caller's value.
  parser.SetLispResultWanted(true);
  EXPECT_EQ(command->Execute(nullptr), 5100);
  ASSERT_EQ(parser.tokens.size(), 1u);
  EXPECT_EQ(parser.tokens[0], L"(C:TEST)\n");
  EXPECT_EQ(parser.types[0], 5005);
  EXPECT_FALSE(parser.lispWantedWhileRunning);
  EXPECT_TRUE(parser.IsLispResultWanted());
}

// The three functions fail in car, leave through exit, and finish normally. The command must turn
// these outcomes into -5001, -5002 and 5100.
TEST_F(BridgeTest, ACommandReportsItsExpressionsErrorOrCancel)
{
  run(L"(defun c:broken () (car 1))");
  run(L"(defun c:stop () (exit))");
  run(L"(defun c:fine () 1)");
  EXPECT_EQ(runCommand(L"BROKEN"), -5001);
  EXPECT_EQ(runCommand(L"STOP"), -5002);
  EXPECT_EQ(runCommand(L"FINE"), 5100);
}

TEST_F(BridgeTest, WithoutAnInputEngineTheCommandProcessorRunsTheExpression)
{
  document.userIO.parser = nullptr;
  run(L"(defun c:plain () 1)");
  EXPECT_EQ(runCommand(L"PLAIN"), 5100);
  // The text sent is the same as the one the parser would get, including the closing newline.
  EXPECT_EQ(hub.sent, (std::vector<std::wstring>{L"(C:PLAIN)\n"}));
}

TEST_F(BridgeTest, RegistrationReplacesByNameAndLeavesBuiltInCommandsAlone)
{
  // The two spellings are one name, so the second call replaces the first command and its type 2
  // wins.
  EXPECT_EQ(kernel.VYCCO_RegisterCmd(L"test", 1), 0);
  EXPECT_EQ(kernel.VYCCO_RegisterCmd(L"TEST", 2), 0);
  int found = 0;
  // Walks the whole command stack because a lookup by name returns a single command and would hide
  // a duplicate.
  for (OdRxIteratorPtr it = odedRegCmds()->newIterator(); !it->done(); it->next()) {
    auto* command = static_cast<OdEdCommand*>(it->object().get());
    found += command->globalName() == L"TEST";
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(kernel.FindLISPCommand(CVyString(L"TEST"))->GetType(), 2);
  EXPECT_EQ(kernel.VYCCO_RegisterCmd(nullptr, 0), -1);
  EXPECT_EQ(kernel.VYCCO_RegisterCmd(L"", 0), -1);

  OdStaticRxObject<BuiltIn> line;
  odedRegCmds()->addCommand(CVyCommand::GetBuiltInGroupName(), &line);
  // A name held by a built-in command is refused whatever its case, and the lookup below must
  // still find the very same object.
  EXPECT_EQ(kernel.VYCCO_RegisterCmd(L"line", 0), -1);
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"LINE").get(), &line);
  // The command lives on this test's stack, so it has to leave the global command stack before the
  // test returns.
  odedRegCmds()->removeCmd(&line);

  EXPECT_EQ(kernel.VYCCO_UnregisterCmd(L"test"), 0);
  EXPECT_EQ(kernel.VYCCO_UnregisterCmd(L"test"), -1);
  EXPECT_TRUE(kernel.FindLISPCommand(CVyString(L"TEST")).isNull());
}

TEST_F(BridgeTest, CommandStateHelpAndErrnoAnswerAsTheEngineReliesOn)
{
  kernel.VYCCO_RegisterCmd(L"STATE", 0);
  // States 1 and 2 both leave the command defined and 0 undefines it without removing it, so it
  // can still be found and brought back. The call answers 1 for a known name and -1 for an unknown
  // one.
  EXPECT_EQ(kernel.VYCCO_SetCommandState(L"STATE", 2), 1);
  EXPECT_FALSE(kernel.FindLISPCommand(CVyString(L"STATE"))->isUndefined());
  EXPECT_EQ(kernel.VYCCO_SetCommandState(L"STATE", 0), 1);
  EXPECT_TRUE(kernel.FindLISPCommand(CVyString(L"STATE"))->isUndefined());
  EXPECT_EQ(kernel.VYCCO_SetCommandState(L"STATE", 1), 1);
  EXPECT_FALSE(kernel.FindLISPCommand(CVyString(L"STATE"))->isUndefined());
  EXPECT_EQ(kernel.VYCCO_SetCommandState(L"NO_SUCH_COMMAND", 1), -1);

  // The answer is -1 even though the help key is stored, so the key has to be read back to see the
  // effect.
  EXPECT_EQ(kernel.VYCCO_SetExtCmdHelp(L"state", L"help.chm", L"42"), -1);
  EXPECT_EQ(kernel.FindLISPCommand(CVyString(L"STATE"))->GetHelpKey(), CVyString(L"42"));
  EXPECT_EQ(kernel.VYCCO_SetExtCmdHelp(L"", L"x", L"y"), -1);

  // The document has no database, and 123 is the answer when there is no drawing to read ERRNO
  // from.
  EXPECT_EQ(kernel.GetVYCERRNO(), 123);
}

TEST_F(BridgeTest, LibrariesWithAFolderPartLoadOnlyFromTrustedPaths)
{
  noru::test::RecordingSecurity security;
  SetVySecurity(&security);
  security.answer = false;
  // This is the engine in its own library folder, but the folder part in the name is enough to
  // make the kernel ask.
  const CVyString outside = CVyLISPModule::LibraryFolder() + L"/liblispengine.so";
  EXPECT_EQ(kernel.LoadLib(outside.c_str()), nullptr);
  ASSERT_EQ(security.asked.size(), 1);
  security.answer = true;
  void* handle = kernel.LoadLib(outside.c_str());
  EXPECT_NE(handle, nullptr);
  // The handle belongs to the caller, and closing it balances the library's load count.
  if (handle)
    dlclose(handle);
  // The security object is local, so the global pointer must be cleared before it goes. With none
  // installed, a path with a folder is refused.
  SetVySecurity(nullptr);
  EXPECT_EQ(kernel.LoadLib(outside.c_str()), nullptr);
  // A bare name comes from the program's library folder without asking.
  void* bare = kernel.LoadLib(CVyLISPModule::kEngineName);
  EXPECT_NE(bare, nullptr);
  if (bare)
    dlclose(bare);
}

TEST(LispModuleTest, WithoutTheLibraryNoEngineIsMadeAndNothingFails)
{
  CVyLISPModule module;
  EXPECT_EQ(module.CreateVyLISP(), nullptr);
  module.ReleaseVyLISP(nullptr);
  module.Unload();
  EXPECT_FALSE(module.IsLoaded());
  // Without an engine and a document the kernel stays usable: running an expression leaves the
  // result null, and ERRNO reads as 123.
  CVyLISPKernelImpl kernel(nullptr);
  kernel.InitializeLISP(nullptr);
  EXPECT_EQ(kernel.GetVyLisp(), nullptr);
  OdResBufPtr result;
  kernel.ExecuteLISP(CVyString(L"(+ 1 2)"), result, false);
  EXPECT_TRUE(result.isNull());
  EXPECT_EQ(kernel.GetVYCERRNO(), 123);
}
} // namespace
