// The command stack: groups, lookups, removal, iteration, execution events, unknown names.
#include "EdEditorImpl.h"
#include "EdExceptions.h"
#include "RxSysRegistry.h"
#include "edfixture.h"

namespace edtest
{
namespace
{
// Notes every notification as one line.
class StackRecorder : public OdEdCommandStackReactor
{
public:
  void commandAdded(OdEdCommand* c) override { log.push_back("added " + narrow(c->globalName())); }
  void commandWillBeRemoved(OdEdCommand* c) override { log.push_back("removing " + narrow(c->globalName())); }
  void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override
  {
    log.push_back("start " + narrow(c->globalName()));
  }
  void commandEnded(OdEdCommand* c, OdEdCommandContext*) override
  {
    log.push_back("ended " + narrow(c->globalName()));
  }
  void commandCancelled(OdEdCommand* c, OdEdCommandContext*) override
  {
    log.push_back("cancelled " + narrow(c->globalName()));
  }
  void commandFailed(OdEdCommand* c, OdEdCommandContext*) override
  {
    log.push_back("failed " + narrow(c->globalName()));
  }
  OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override
  {
    log.push_back("unknown " + narrow(name));
    // Null unless a test sets it, so by default the recorder logs the name and leaves the question
    // to the next reactor.
    return offer;
  }

  std::vector<std::string> log;
  OdEdCommandPtr offer;
};

class CommandStack : public SdkStarted
{
protected:
  // The order matters twice: plugLine is added last, so its group is the latest one when local
  // names clash, and the recorder is attached after the three commands, so each test starts with
  // an empty log, without "added" lines.
  void SetUp() override
  {
    SdkStarted::SetUp();
    stack = odedRegCmds();
    ASSERT_FALSE(stack.isNull());
    stack->addCommand(&line);
    stack->addCommand(&zoom);
    stack->addCommand(&plugLine);
    stack->addReactor(&recorder);
  }
  // The reactor is detached and the stack pointer dropped while the SDK still runs. The commands
  // and the recorder are members of the fixture, so they are destroyed later, after the SDK has
  // ended.
  void TearDown() override
  {
    stack->removeReactor(&recorder);
    stack.release();
    SdkStarted::TearDown();
  }

  OdStaticRxObject<TestCommand> line{"BUILTIN", "_LINE", "LINE"};
  OdStaticRxObject<TestCommand> zoom{"VIEWS", "_ZOOM", "ZOOM", 0x1};
  // A plug-in's command whose local name shadows the built-in one.
  OdStaticRxObject<TestCommand> plugLine{"PLUGIN", "_PLINE2", "LINE"};
  OdStaticRxObject<StackRecorder> recorder;
  OdEdCommandStackPtr stack;
};

TEST_F(CommandStack, LookupByGlobalAndLocalNamesAcrossGroups)
{
  struct Case
  {
    const char* name;
    // Bit 1 searches global names, bit 2 local names, and 3 both. An empty group means that every
    // group is searched.
    int flags;
    const char* group;
    OdEdCommand* expected;
  };
  const Case cases[] = {
    {"_LINE", 1, "", &line},
    {"_line", 1, "", &line},  // names ignore case
    {"LINE", 1, "", nullptr}, // local name, global lookup
    {"_ZOOM", 3, "", &zoom},
    {"zoom", 3, "", &zoom},
    {"ZOOM", 2, "", &zoom},
    {"_ZOOM", 2, "", nullptr},
    {"LINE", 3, "", &plugLine}, // the latest group wins among local names
    {"LINE", 3, "BUILTIN", &line},
    {"_LINE", 3, "VIEWS", nullptr},
    {"_PLINE2", 3, "plugin", &plugLine}, // group names ignore case too
    {"", 3, "", nullptr},
    {"MISSING", 3, "", nullptr},
  };
  for (const Case& c : cases) {
    OdEdCommandPtr found = stack->lookupCmd(OdString(c.name), c.flags, OdString(c.group));
    EXPECT_EQ(found.get(), c.expected) << c.name << " flags " << c.flags << " group " << c.group;
  }
}

TEST_F(CommandStack, GlobalNamesAreUnique)
{
  // Differs from the built-in command's global name by case alone, which is enough to count as a
  // duplicate.
  OdStaticRxObject<TestCommand> twin{"OTHER", "_line", "LINE2"};
  try {
    stack->addCommand(&twin);
    ADD_FAILURE() << "a second _LINE was accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateKey);
  }
  // A refused command leaves nothing behind: the first holder keeps the global name, and the local
  // name LINE2, which nobody else uses, isn't found either.
  EXPECT_EQ(stack->lookupCmd(OdString("_LINE"), 3).get(), &line);
  EXPECT_TRUE(stack->lookupCmd(OdString("LINE2"), 3).isNull());

  // An empty global name is refused just as a null command is.
  OdStaticRxObject<TestCommand> unnamed{"OTHER", "", ""};
  EXPECT_THROW(stack->addCommand(&unnamed), OdError);
  EXPECT_THROW(stack->addCommand(nullptr), OdError);
}

// A further global name finds the same command, which keeps its own name; it is unique like any
// global name and goes with the command.
TEST_F(CommandStack, AFurtherGlobalNameFindsTheSameCommand)
{
  stack->addGlobalName(&zoom, OdString("_ZOOMIN"));
  EXPECT_EQ(stack->lookupCmd(OdString("_zoomin")).get(), &zoom);
  // The further name joins the global names alone, so a search limited to local names misses it.
  EXPECT_TRUE(stack->lookupCmd(OdString("_ZOOMIN"), OdEdCommandStack::kLocal).isNull());
  EXPECT_TRUE(zoom.globalName() == OdString("_ZOOM"));
  try {
    stack->addGlobalName(&line, OdString("_ZOOMIN"));
    ADD_FAILURE() << "a name held already was accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateKey);
  }
  // This command was not added to the stack, so it can't be given a further name, and the failed
  // attempt must not leave _ELSEWHERE registered.
  OdStaticRxObject<TestCommand> outside{"OTHER", "_OUTSIDE", "OUTSIDE"};
  EXPECT_THROW(stack->addGlobalName(&outside, OdString("_ELSEWHERE")), OdError);
  EXPECT_TRUE(stack->lookupCmd(OdString("_ELSEWHERE")).isNull());
  stack->removeCmd(&zoom);
  EXPECT_TRUE(stack->lookupCmd(OdString("_ZOOMIN")).isNull());
}

TEST_F(CommandStack, UndefinedCommandsNeedTheUndefinedFlag)
{
  line.undefine(true);
  EXPECT_TRUE(stack->lookupCmd(OdString("_LINE"), 3).isNull());
  // The flag is added to the kinds of name to search; it doesn't replace them.
  EXPECT_EQ(stack->lookupCmd(OdString("_LINE"), 3 | OdEdCommandStack::kUndefed).get(), &line);
  line.undefine(false);
  EXPECT_EQ(stack->lookupCmd(OdString("_LINE"), 1).get(), &line);
}

// The same name asked again and again, as a script asks it, follows every change in between.
TEST_F(CommandStack, RepeatedLookupFollowsChanges)
{
  // Returns the bare pointer after the smart pointer has gone, which works because the commands
  // are objects of the fixture or of the test and outlive the comparison.
  const auto local = [&] { return stack->lookupCmd(OdString("LINE"), 3).get(); };
  const auto added = [&] { return stack->lookupCmd(OdString("_ADDED"), 3).get(); };
  EXPECT_EQ(local(), &plugLine);
  // Asked twice with nothing changed, so that the next lookup, after plugLine is undefined, would
  // expose an answer kept too long.
  EXPECT_EQ(local(), &plugLine);
  plugLine.undefine(true);
  EXPECT_EQ(local(), &line);
  plugLine.undefine(false);
  EXPECT_EQ(local(), &plugLine);
  line.undefine(true);
  plugLine.undefine(true);
  EXPECT_EQ(local(), nullptr);
  line.undefine(false);
  EXPECT_EQ(local(), &line);
  plugLine.undefine(false);

  // The miss is asked for first, so that a remembered "not found" would show once _ADDED exists.
  EXPECT_EQ(added(), nullptr);
  // Its group is the newest, so it also takes the local name LINE from plugLine until it is
  // removed: plugLine, then newer, then plugLine again.
  OdStaticRxObject<TestCommand> newer{"NEWER", "_ADDED", "LINE"};
  stack->addCommand(&newer);
  EXPECT_EQ(added(), &newer);
  EXPECT_EQ(local(), &newer);
  stack->removeCmd(&newer);
  EXPECT_EQ(added(), nullptr);
  EXPECT_EQ(local(), &plugLine);
  stack->removeCmd(&plugLine);
  EXPECT_EQ(local(), &line);
  // Another case or group filter is another question.
  EXPECT_EQ(stack->lookupCmd(OdString("line"), 3).get(), &line);
  // The VIEWS group holds just _ZOOM, and in the next check LINE is no command's global name, so
  // both answers are null although the plain question still finds line.
  EXPECT_EQ(stack->lookupCmd(OdString("LINE"), 3, OdString("VIEWS")).get(), nullptr);
  EXPECT_EQ(stack->lookupCmd(OdString("LINE"), 1).get(), nullptr);
}

// odedRegCmds keeps the stack it found, but never past a change of the registry.
TEST_F(CommandStack, RegisteredStackFollowsTheRegistry)
{
  EXPECT_EQ(odedRegCmds().get(), stack.get());
  OdRxDictionaryPtr registry = odrxSysRegistry();
  // Removing the entry hands back the stack, and the fixture's own pointer refers to it as well,
  // so it survives and the same object can be registered again.
  OdRxObjectPtr kept = registry->remove(ODED_COMMAND_STACK);
  EXPECT_EQ(kept.get(), static_cast<OdRxObject*>(stack.get()));
  EXPECT_TRUE(odedRegCmds().isNull());
  registry->putAt(ODED_COMMAND_STACK, kept.get());
  EXPECT_EQ(odedRegCmds().get(), stack.get());
  EXPECT_EQ(odedRegCmds()->lookupCmd(OdString("_LINE"), 1).get(), &line);
}

TEST_F(CommandStack, RemovalAnnouncedAndIterationFollowsGroups)
{
  std::vector<std::string> names;
  for (OdRxIteratorPtr it = stack->newIterator(); !it->done(); it->next())
    names.push_back(narrow(OdEdCommand::cast(it->object().get())->globalName()));
  // Commands come out group by group, in the order in which the groups were first added.
  EXPECT_EQ(names, (std::vector<std::string>{"_LINE", "_ZOOM", "_PLINE2"}));

  // Removal by name ignores case as lookup does. Removing an unknown group or a command already
  // gone raises no error and notifies nobody, hence two log lines for four calls.
  stack->removeCmd(OdString("VIEWS"), OdString("_zoom"));
  stack->removeGroup(OdString("PLUGIN"));
  stack->removeGroup(OdString("NO SUCH GROUP"));
  stack->removeCmd(&zoom); // already gone
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"removing _ZOOM", "removing _PLINE2"}));
  EXPECT_TRUE(stack->lookupCmd(OdString("ZOOM"), 3).isNull());
  EXPECT_EQ(stack->lookupCmd(OdString("LINE"), 3).get(), &line);

  OdRxIteratorPtr it = stack->newIterator();
  ASSERT_FALSE(it->done());
  EXPECT_EQ(it->object().get(), static_cast<OdRxObject*>(&line));
  // With _LINE alone left, the first step reaches the end: next answers false, and asking for the
  // object there throws.
  EXPECT_FALSE(it->next());
  EXPECT_THROW(it->object(), OdError);

  // A removed group comes back as a new one.
  stack->addCommand(&zoom);
  EXPECT_EQ(recorder.log.back(), "added _ZOOM");
  EXPECT_EQ(stack->lookupCmd(OdString("ZOOM"), 2, OdString("VIEWS")).get(), &zoom);
}

// Each execution logs a start and exactly one ending. OdEdCancel is itself an OdError, yet it must
// be reported as cancelled rather than failed; in both cases the exception still reaches the
// caller.
TEST_F(CommandStack, ExecutionEventsAndExceptions)
{
  stack->executeCommand(&line, nullptr);

  zoom.action = [] { throw OdEdCancel(); };
  EXPECT_THROW(stack->executeCommand(&zoom, nullptr), OdEdCancel);

  plugLine.action = [] { throw OdError(eInvalidInput); };
  try {
    stack->executeCommand(&plugLine, nullptr);
    ADD_FAILURE() << "the failure did not pass on";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }

  EXPECT_EQ(recorder.log, (std::vector<std::string>{"start _LINE", "ended _LINE", "start _ZOOM",
                                                    "cancelled _ZOOM", "start _PLINE2", "failed _PLINE2"}));
}

TEST_F(CommandStack, UnknownNamesAskTheReactorsInTurn)
{
  // The fixture's recorder is asked here, but its offer is null, so nobody answers. A null stack
  // gives null too.
  EXPECT_TRUE(odedFireUnknownCommand(stack.get(), OdString("FOO"), nullptr).isNull());
  EXPECT_TRUE(odedFireUnknownCommand(nullptr, OdString("FOO"), nullptr).isNull());

  OdStaticRxObject<StackRecorder> second;
  second.offer = &zoom;
  OdStaticRxObject<StackRecorder> third;
  third.offer = &line;
  stack->addReactor(&second);
  stack->addReactor(&third);
  // The fixture's recorder is asked first and has no offer, then second answers with zoom, so
  // third is not asked.
  EXPECT_EQ(odedFireUnknownCommand(stack.get(), OdString("BAR"), nullptr).get(), &zoom);
  EXPECT_TRUE(third.log.empty()); // the first answer settles it
  // Both reactors are locals of this test and end before TearDown, so the stack has to let them go
  // here.
  stack->removeReactor(&second);
  stack->removeReactor(&third);
}

// Uses no fixture, because the first check needs the SDK not yet started.
TEST(CommandStackLifetime, ExistsWhileTheSdkRuns)
{
  EXPECT_TRUE(odedRegCmds().isNull());
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  EXPECT_FALSE(odedRegCmds().isNull());
  odUninitialize();
  EXPECT_TRUE(odedRegCmds().isNull());
}
// Taking a command out of the middle of a group leaves the others found by both names.
TEST_F(CommandStack, RemovalInsideAGroupKeepsTheOthersFound)
{
  // BUILTIN now holds _LINE, _CIRCLE and _ARC in that order, so _CIRCLE is the middle one.
  OdStaticRxObject<TestCommand> circle{"BUILTIN", "_CIRCLE", "CIRCLE"};
  OdStaticRxObject<TestCommand> arc{"BUILTIN", "_ARC", "ARC"};
  stack->addCommand(&circle);
  stack->addCommand(&arc);
  stack->removeCmd(&circle);
  EXPECT_TRUE(stack->lookupCmd(OdString("circle"), 3).isNull());
  EXPECT_EQ(stack->lookupCmd(OdString("_arc"), 1).get(), &arc);
  EXPECT_EQ(stack->lookupCmd(OdString("Arc"), 2).get(), &arc);
  EXPECT_EQ(stack->lookupCmd(OdString("_LINE"), 1, OdString("builtin")).get(), &line);
  // arc ends with this test while the stack lives on until TearDown, so it is taken out first.
  stack->removeCmd(&arc);
}

// Editor reactors of their own classes, which may gain or lose the command-stack face.
class GainingReactor : public OdEditorReactor
{
  ODRX_DECLARE_MEMBERS(GainingReactor);
};
ODRX_NO_CONS_DEFINE_MEMBERS(GainingReactor, OdEditorReactor)

class LosingReactor : public OdEditorReactor
{
  ODRX_DECLARE_MEMBERS(LosingReactor);
};
ODRX_NO_CONS_DEFINE_MEMBERS(LosingReactor, OdEditorReactor)

// The stack remembers which editor reactors lack the command-stack face; a class that gains it
// between two commands makes its reactor hear the second, one that loses it keeps its reactor
// out of the second.
TEST_F(CommandStack, EditorReactorsHearCommandsWhileTheirClassHasTheFace)
{
  OdStaticRxObject<StackRecorder> gainedFace, lostFace;
  OdStaticRxObject<GainingReactor> gaining;
  OdStaticRxObject<LosingReactor> losing;
  OdSmartPtr<OdRxEventImpl> editor = OdSmartPtr<OdRxEventImpl>::cast(odedEditor().get());
  ASSERT_FALSE(editor.isNull());
  // The classes are registered before desc() is used to attach or detach a face.
  GainingReactor::rxInit();
  LosingReactor::rxInit();
  OdRxClass* face = OdEdCommandStackReactor::desc();
  // Runs on every way out of the test. Being declared after the reactors and faces, it is
  // destroyed before them, so the editor drops its reactors and the classes drop their faces while
  // those objects still exist. The classes are unregistered last.
  struct Undo
  {
    OdRxEventImpl* editor;
    OdRxClass* face;
    ~Undo()
    {
      editor->setReactors({});
      GainingReactor::desc()->delX(face);
      LosingReactor::desc()->delX(face);
      GainingReactor::rxUninit();
      LosingReactor::rxUninit();
    }
  } undo{editor.get(), face};

  // The face belongs to the class, so lostFace is what hears commands on behalf of the reactor
  // losing.
  LosingReactor::desc()->addX(face, &lostFace);
  editor->addReactor(&gaining);
  editor->addReactor(&losing);
  stack->executeCommand(&line, nullptr);
  // The second run meets whatever the stack remembered from the first.
  stack->executeCommand(&line, nullptr);
  EXPECT_TRUE(gainedFace.log.empty());

  // Only the classes change here; the editor's list of reactors stays the same, so the list alone
  // gives no sign that the remembered answers are out of date.
  GainingReactor::desc()->addX(face, &gainedFace);
  LosingReactor::desc()->delX(face);
  stack->executeCommand(&zoom, nullptr);

  EXPECT_EQ(gainedFace.log, (std::vector<std::string>{"start _ZOOM", "ended _ZOOM"}));
  EXPECT_EQ(lostFace.log,
            (std::vector<std::string>{"start _LINE", "ended _LINE", "start _LINE", "ended _LINE"}));
  // Three commands with two events each, a start and an end, make 6.
  EXPECT_EQ(recorder.log.size(), 6u); // the stack's own reactor heard all three
}

} // namespace
} // namespace edtest
