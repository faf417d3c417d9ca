// The block editor's reactor: its toolbars follow the editor, and a drawing that holds a
// customizable block is offered for the editor through the question box.
#include <cstdarg>

#include <QMessageBox>
#include <QStringList>

#include "StaticRxObject.h"
#include "commands/cvybedituireactor.h"
#include "cvycustblockutils.h"
#include "cvyscriptedanswers.h"
#include "fakesystemservices.h"
#include "hostservices/cvyvariableshost.h"
#include "support/documents/drawingtestsupport.h"
#include "../../mainwindow/toolbars/toolbartestsupport.h"

using namespace noru::test;
using namespace noru::test::documents;
using noru::test::toolbars::BaseGroupUI;
using noru::test::toolbars::FakeToolbarItem;
using noru::test::toolbars::ToolbarGroup;

namespace
{
// A command that does nothing when run. The tests pass it straight to the reactor's callbacks,
// where its global name is what tells one command from another.
class Command : public OdEdCommand
{
public:
  explicit Command(const wchar_t* name) : m_name(name) {}
  const OdString groupName() const override { return L"NORUTEST"; }
  const OdString globalName() const override { return m_name; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
};

// The toolbar service: what is shown, in call order, and what counts as visible.
class RecordingToolBars : public CVyMainFrame::CVyToolBars
{
public:
  QStringList shown;
  QStringList hidden;
  // Filled by the tests alone. SetVisible doesn't touch it, so showing a toolbar here doesn't make
  // IsVisible true for it later.
  QStringList visible;
  bool IsVisible(CVyUIToolbarItem* item) override { return visible.contains(item->GetUID().toQString()); }
  void SetVisible(CVyUIToolbarItem* item, bool show) override
  {
    (show ? shown : hidden) << item->GetUID().toQString();
  }
  void SetVisible(CVyUIToolbarItemCollection*, bool) override {}
  void SaveState(CVyUIToolbarItem*) override {}
};

class Frame : public FakeMainFrame
{
public:
  RecordingToolBars toolBars;
  CVyToolBars* GetToolBars() override { return &toolBars; }
};

class BEditHub : public DrawingTestHub
{
public:
  // Set to the base fixture's document manager in SetUp, so that both hubs answer with the same
  // one.
  CVyDocumentManager* shared = nullptr;
  BaseGroupUI ui;
  Frame frame;
  QStringList queued;
  CVyDocumentManager* GetVyDocumentManager() override { return shared; }
  CVyUI* GetVyUI() override { return &ui; }
  CVyMainFrame* GetMainFrame() override { return &frame; }
  // Reads type and value pairs up to the closing 5000 and keeps the strings. For example 5005,
  // "_CLOSE", 5000 queues "_CLOSE". A value is fetched for 5005 alone, so any other type that
  // brings a value would throw the reading out of step.
  void QueueExpr(const CVyExpressionParserData*, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    for (; type != 5000; type = va_arg(args, int))
      if (type == 5005)
        queued << QString::fromWCharArray(va_arg(args, const wchar_t*));
    va_end(args);
  }
};

// The block editor's name as the edit history would answer it.
class EditNames : public CVyVariablesHost
{
public:
  CVyString blockName;
  // Succeeds whatever it is asked. An empty block name therefore stands for "no block is being
  // edited", which is how the tests close the editor.
  bool GetEditName(const CVyString&, bool blockNameWanted, CVyString& name) override
  {
    name = blockNameWanted ? blockName : CVyString();
    return true;
  }
};

// Creating one is enough for the reactor to reach it: no test passes it on, yet its warnings are
// counted. It therefore has to live as long as the callbacks that need it.
class Blocks : public CVyCustBlockUtils
{
public:
  bool custom = false;
  int warnings = 0;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString&) override
  {
    return false;
  }
  bool IsCustomBlock(const OdDbObjectId&, bool) override { return custom; }
  void WriteWarnings(CVyDocument*) override { ++warnings; }
};

class Converter : public CVyCustBlockConverterUtils
{
public:
  int conversions = 0;
  // Any block counts as needing conversion, so whether a conversion is pending depends on
  // Blocks::custom alone.
  bool NeedConversion(const OdDbObjectId&) override { return true; }
  void FastConvertion(CVyDocument*, const OdDbObjectId&) override { ++conversions; }
};

class BEditReactorTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    bedit.host = host.get();
    bedit.shared = &hub.manager;
    bedit.ui.base = &group;
    // The hub is put in place before Init, complete with its host, document manager and toolbar
    // group, so whatever the reactor asks for is there.
    SetVySystemServices(&bedit);
    // The toolbars come from the reactor's own table, and editorToolbars() reads the same one, so
    // a change to that table needs no change here.
    for (const wchar_t* uid : CVyBEditUIReactor::m_toolbars)
      addToolbar(uid);
    // The general constraints toolbar isn't one of the editor's own. It is added so that its
    // visibility can be tested against the editor's copy.
    addToolbar(L"ID_TbGeomConstraints");
    // Answers left by an earlier test would otherwise be taken by the first question of this one.
    CVyScriptedAnswers::Clear();
    CVyBEditUIReactor::Init();
    reactor = CVyBEditUIReactor::Instance();
  }
  void TearDown() override
  {
    // The reactor goes while this fixture's hub is still installed. The base hub is put back
    // afterwards, since this one dies with the fixture.
    CVyBEditUIReactor::Uninit();
    // A scripted answer that nobody took means that an expected question was never asked, so this
    // check covers each test of the fixture.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }
  void addToolbar(const wchar_t* uid)
  {
    // The vector owns the items and the group keeps plain pointers to them. Each item has its own
    // allocation, so growth of the vector doesn't move it.
    toolbarItems.push_back(std::make_unique<FakeToolbarItem>(uid, uid));
    group.toolbars.Add(toolbarItems.back().get());
  }
  // The expected toolbars in the order of the reactor's table. As the lists are compared whole,
  // the order of the calls is checked too.
  static QStringList editorToolbars(bool withConstraints)
  {
    QStringList ids;
    for (const wchar_t* uid : CVyBEditUIReactor::m_toolbars)
      ids << QString::fromWCharArray(uid);
    if (!withConstraints)
      ids.removeAll(QStringLiteral("ID_TbGeomConstraintsCB"));
    return ids;
  }

  BEditHub bedit;
  EditNames names;
  // Declared after the names it installs, so the scope ends before they are destroyed.
  CVyVariablesHostScope namesScope{names};
  ToolbarGroup group;
  std::vector<std::unique_ptr<FakeToolbarItem>> toolbarItems;
  // Not owned: Init creates the instance and Uninit ends it.
  CVyBEditUIReactor* reactor = nullptr;
};
} // namespace

TEST_F(BEditReactorTest, TheEditorsToolbarsShowWhenItStartsAndGoWhenItEnds)
{
  Blocks blocks;
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = openDocument(drawing.get());
  OdStaticRxObject<Command> edit(L"_EDITBLOCK");
  OdStaticRxObject<Command> close(L"_CBCLOSE");

  names.blockName = CVyString(L"Door");
  // Two things decide here: the command's name says whether the toolbars are set at all, and the
  // edited block's name says whether they are shown or hidden.
  reactor->commandEnded(&edit, &document.context);
  EXPECT_EQ(bedit.frame.toolBars.shown, editorToolbars(true));

  // Closing the editor hides all of them, the constraints copy included.
  names.blockName = CVyString();
  // A cancelled command is handled like an ended one, and so is the failed one below.
  reactor->commandCancelled(&close, &document.context);
  EXPECT_EQ(bedit.frame.toolBars.hidden, editorToolbars(true));
  // One for each of the two commands so far, whether the editor was opened or closed.
  EXPECT_EQ(blocks.warnings, 2);

  // The general constraints toolbar already shows: the editor's copy is left alone.
  bedit.frame.toolBars.shown.clear();
  bedit.frame.toolBars.visible << QStringLiteral("ID_TbGeomConstraints");
  names.blockName = CVyString(L"Door");
  reactor->commandFailed(&edit, &document.context);
  EXPECT_EQ(bedit.frame.toolBars.shown, editorToolbars(false));

  // Other commands touch no toolbar; the document's start-up writes no warnings.
  bedit.frame.toolBars.shown.clear();
  OdStaticRxObject<Command> line(L"_LINE");
  OdStaticRxObject<Command> docinit(L"_DOCINIT");
  reactor->commandEnded(&line, &document.context);
  reactor->commandEnded(&docinit, &document.context);
  EXPECT_TRUE(bedit.frame.toolBars.shown.isEmpty());
  // The failed _EDITBLOCK was the third and _LINE the fourth. Writing warnings thus doesn't depend
  // on the commands that set toolbars; _DOCINIT is the one left out.
  EXPECT_EQ(blocks.warnings, 4);
}

// Exactly the commands that enter or leave the editor set its toolbars; names of the same
// length, or a letter more or less, do not.
TEST_F(BEditReactorTest, OnlyTheEditorsCommandsSetItsToolbars)
{
  Blocks blocks;
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = openDocument(drawing.get());
  // The name stays set for all cases, so even _CLOSE or _EXIT shows the toolbars, and a filled
  // list is enough to tell that they were set.
  names.blockName = CVyString(L"Door");
  // The refused names match accepted ones in length: _LINE and _EXIT have 5 letters, _ERASE and
  // _CLOSE 6, _EDITBLOC and _CLOSEALL 9, _MAKEBLOCKS and _-EDITBLOCK 11. A comparison by length or
  // by prefix alone would fail here.
  const struct
  {
    const wchar_t* name;
    bool sets;
  } cases[] = {
    {L"_EXIT", true},
    {L"_CLOSE", true},
    {L"_CBCLOSE", true},
    {L"_CLOSEALL", true},
    {L"_EDITBLOCK", true},
    {L"_MAKEBLOCK", true},
    {L"_-EDITBLOCK", true},
    {L"_EDITBLOCKDRAWING", true},
    {L"_LINE", false},
    {L"_ERASE", false},
    {L"_CLOSEA", false},
    {L"_MAKEBLOCKS", false},
    {L"_EDITBLOC", false},
    {L"EDITBLOCK", false},
    {L"_EDITBLOCKDRAWINGS", false},
    {L"", false},
  };
  for (const auto& c : cases) {
    // The list grows with each call, so without this a later case would see the toolbars of an
    // earlier one.
    bedit.frame.toolBars.shown.clear();
    OdStaticRxObject<Command> command(c.name);
    reactor->commandEnded(&command, &document.context);
    EXPECT_EQ(!bedit.frame.toolBars.shown.isEmpty(), c.sets) << QString::fromWCharArray(c.name).toStdString();
  }
}

TEST_F(BEditReactorTest, AWorkspaceSwitchSetsTheToolbarsByTheEditorsState)
{
  names.blockName = CVyString(L"Door");
  // The variable's name is given in lower case and still recognised, and no drawing is needed.
  reactor->sysVarChanged(nullptr, L"wscurrent");
  EXPECT_EQ(bedit.frame.toolBars.shown, editorToolbars(true));
  reactor->sysVarChanged(nullptr, L"ORTHOMODE");
  // The list wasn't cleared, so an unchanged list means that ORTHOMODE added nothing.
  EXPECT_EQ(bedit.frame.toolBars.shown, editorToolbars(true));
}

TEST_F(BEditReactorTest, ADrawingWithACustomBlockIsOfferedAndTheAnswerDecides)
{
  struct Case
  {
    const char* name;
    bool custom;
    QMessageBox::StandardButton answer;
    QStringList queued;
    int conversions;
    bool stillPending;
  };
  // The second case has no customizable block and is offered because of the pending conversion.
  // Yes then converts once and opens the editor as well.
  const Case cases[] = {
    {"yes", true, QMessageBox::Yes, {QStringLiteral("_EDITBLOCKDRAWING")}, 0, false},
    {"yes with conversion", false, QMessageBox::Yes, {QStringLiteral("_EDITBLOCKDRAWING")}, 1, false},
    {"cancel", true, QMessageBox::Cancel, {QStringLiteral("_CLOSE")}, 0, false},
    {"no", true, QMessageBox::No, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New utilities for each pass, so the conversion count starts at zero and no setting carries
    // over.
    Blocks blocks;
    blocks.custom = c.custom;
    Converter converter;
    bedit.queued.clear();
    CVyDatabaseImplPtr drawing = newDrawing();
    FakeDocument& document = openDocument(drawing.get());
    // Any nonzero value would do: it shows later whether the modified state was kept or cleared.
    drawing->setDBMOD(5);

    // Creation just notes the document and the question waits for its activation, which is why the
    // answer is pushed between the two calls.
    reactor->DocumentCreated(&document);
    ASSERT_EQ(reactor->PendingDocument(), &document);
    EXPECT_EQ(reactor->PendingConversion(), !c.custom);
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, c.answer);
    reactor->DocumentActivated(&document);

    EXPECT_EQ(bedit.queued, c.queued);
    EXPECT_EQ(converter.conversions, c.conversions);
    // Yes and Cancel both settle the matter and drop the document; No keeps it pending.
    EXPECT_EQ(reactor->PendingDocument() == &document, c.stillPending);
    // No leaves the drawing as it was; a taken answer clears only what opening it did.
    EXPECT_EQ(drawing->getDBMOD(), c.stillPending ? 5 : 0);
    if (c.stillPending) {
      // Asked again when it comes back; another drawing's activation forgets it.
      CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
      // This has to ask and use up the answer, or TearDown would find it left over. The activation
      // with null asks nothing, so no answer is queued for it.
      reactor->DocumentActivated(&document);
      reactor->DocumentActivated(nullptr);
      EXPECT_EQ(reactor->PendingDocument(), nullptr);
    }
  }
}

TEST_F(BEditReactorTest, WithoutTheBlockModuleOrFileDialogsNothingIsOffered)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = openDocument(drawing.get());
  // No Blocks object exists yet, so there is nothing that could tell whether the drawing holds a
  // customizable block.
  reactor->DocumentCreated(&document);
  EXPECT_EQ(reactor->PendingDocument(), nullptr);

  Blocks blocks;
  blocks.custom = true;
  // The block now counts as customizable, which is enough for an offer in the test above, so the
  // switched-off file dialogs alone prevent it.
  host->setFILEDIA(false);
  reactor->DocumentCreated(&document);
  EXPECT_EQ(reactor->PendingDocument(), nullptr);
}
