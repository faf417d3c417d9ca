// The command window inside the main window and the program around it: the hand-out of the
// command line, the option bar, the hub's writes, the document manager's events, the second
// window's geometry and the context menu.
#include <map>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QTextBlock>
#include <QUrl>

#include "commandlinefixture.h"
#include "cvyautoupdatemanager.h"
#include "cvyexpressionparser.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvytableeditor.h"
#include "cvyuserio.h"
#include "cvysettings.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "cvypreferences.h"
#include "preferences/cvyprofileimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "mainwindow/cvyoutputwindow.h"
#include "services/cvycommandwindowsink.h"
#include "services/cvysystemserviceshost.h"
#include "services/cvysystemservicesimpl.h"

namespace noru::test::commandline
{
namespace
{
// Keeps byte values as written; nothing else is asked of it here.
class ByteSettings : public CVySettings
{
public:
  // Keyed by group and key. It is public so that a test can look at the stored bytes directly.
  std::map<std::pair<CVyString, CVyString>, QByteArray> values;

  // The group name is ignored: once anything is stored, each group counts as present.
  bool HasGroup(const CVyString&) override { return !values.empty(); }
  bool HasKey(const CVyString& group, const CVyString& key) override { return values.count({group, key}) > 0; }
  std::vector<CVyString> GetGroups(const CVyString&) override { return {}; }
  std::vector<CVyString> GetKeys(const CVyString&) override { return {}; }
  // Agrees with Read and Write, which handle binary chunks only: a known key is bytes, an unknown
  // one has no type.
  ValueType GetType(const CVyString& group, const CVyString& key) override
  {
    return HasKey(group, key) ? kBytes : kNone;
  }
  // Packs the stored bytes into a new binary chunk. The requested type is ignored, as bytes are
  // the one kind kept.
  OdResBufPtr Read(const CVyString& group, const CVyString& key, ValueType) override
  {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    value->setBinaryChunk(CVyUtils::ConvertToBinaryData(values[{group, key}]));
    return value;
  }
  // Unpacks the chunk into a byte array, the reverse of Read, so a value comes back byte for byte
  // and can be compared with what a window reports.
  bool Write(const CVyString& group, const CVyString& key, OdResBufPtr value) override
  {
    values[{group, key}] = CVyUtils::ConvertToByteArray(value->getBinaryChunk());
    return true;
  }
  bool RemoveKey(const CVyString&, const CVyString&) override { return false; }
  bool RemoveGroup(const CVyString&) override { return false; }
  bool IsEmpty() override { return values.empty(); }
  bool HasGroup(CVyString, CVyString) override { return false; }
};

// Hands out its own settings object, so two windows created one after the other under the same
// profile see the same values. The profile has to outlive its use through the hub.
class SettingsProfile : public AliasProfile
{
public:
  CVySettings* GetSettings() override { return &settings; }
  ByteSettings settings;
};

// A hub host whose main frame is the test's main window; the command window comes from the
// host's defaults, that is from what the main window installed.
class FrameHost : public CVySystemServicesHost
{
public:
  // Not owned. It has to be cleared once the main window is destroyed, because GetMainFrame
  // returns it as it is.
  CVyMainFrame* frame = nullptr;
  CVyMainFrame* GetMainFrame() override { return frame; }
};

// Records what the document manager is told of reactors.
class ReactorManager : public documents::FakeDocumentManager
{
public:
  std::vector<CVyDocumentManagerReactor*> reactors;
  void AddReactor(CVyDocumentManagerReactor* reactor) override { reactors.push_back(reactor); }
  // Removes each entry equal to the pointer; one that was never added changes nothing.
  void RemoveReactor(CVyDocumentManagerReactor* reactor) override
  {
    reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
  }
};

// Replaces the fixture's own command window with the one inside a real main window, still on the
// fixture's document and hub.
class MainWindowWiring : public CommandLineTest
{
protected:
  void SetUp() override
  {
    // Comes first, because the document and the hub used below are prepared there.
    CommandLineTest::SetUp();
    // The docked window of the fixture makes way for the main window's.
    window.reset();
    frame = std::make_unique<CVyMainWindowImpl>();
    commandWindow = frame->GetCommandWindow();
    commandWindow->resize(600, 200);
    commandWindow->SwitchDocumentContext(&document);
  }
  void TearDown() override
  {
    // The main window goes before the base class takes down what it was running on. A test that
    // has already reset it does no harm, since resetting an empty pointer does nothing.
    frame.reset();
    CommandLineTest::TearDown();
  }

  // Reads the main window's command window block by block, as the fixture's window is gone here.
  // Blank blocks are skipped, so an empty result means no visible text, not an empty document.
  QStringList frameOutput() const
  {
    QStringList lines;
    QTextDocument* output = commandWindow->OutputContent(&document);
    for (QTextBlock block = output->begin(); block.isValid(); block = block.next())
      if (!block.text().isEmpty())
        lines << block.text();
    return lines;
  }

  std::unique_ptr<CVyMainWindowImpl> frame;
  // Fetched from frame and not owned here, so it must not be used after frame.reset().
  CVyCommandWindow* commandWindow = nullptr;
};
} // namespace

TEST_F(MainWindowWiring, HandsOutTheDockedLineAndForwardsTheTextWindow)
{
  EXPECT_EQ(frame->GetCommandLine(), commandWindow->GetCommandLine());
  EXPECT_EQ(CVyCommandWindow::GetDockedWindow(), commandWindow);

  CVyCommandLine* line = commandWindow->GetCommandLine();
  line->SetUserInput(CVyString(L"LIN"), true);
  EXPECT_EQ(frame->GetInput().toQString(), QStringLiteral("LIN"));

  CVyMainFrame::CVyCommandWindowInfo info;
  // The return value is 5100 with and without a second window; the difference is in info alone.
  // Before the second window exists its line count is -1, afterwards it is zero or more.
  EXPECT_EQ(frame->GetCommandWindowInfo(info), 5100);
  EXPECT_FALSE(info.secondWindowVisible);
  EXPECT_EQ(info.secondWindowLineCount, -1);

  frame->ShowTextWindow(true);
  ASSERT_NE(commandWindow->GetSecondCommandWindow(), nullptr);
  EXPECT_EQ(frame->GetCommandWindowInfo(info), 5100);
  EXPECT_TRUE(info.secondWindowVisible);
  EXPECT_GE(info.secondWindowLineCount, 0);
  EXPECT_EQ(commandWindow->GetSecondCommandWindow()->GetCommandLine()->toPlainText(), line->toPlainText());
  frame->ShowTextWindow(false);
  EXPECT_FALSE(commandWindow->GetSecondCommandWindow()->isVisible());
  EXPECT_FALSE(frame->IsTextWindowVisible());

  commandWindow->AddPrompt(CVyString(L"\nkept\n"), &document);
  // Without output at this point the check after clearing would pass even if clearing did nothing.
  ASSERT_FALSE(frameOutput().isEmpty());
  frame->ClearCommandWindow();
  EXPECT_TRUE(frameOutput().isEmpty());
}

TEST_F(MainWindowWiring, OptionBarShowsTheKeywordsOfEachPrompt)
{
  CVyOptionToolBar* bar = frame->GetOptionToolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetPlaceholder(), nullptr) << "the bar was put into its dock frame";
  EXPECT_EQ(bar->GetPlaceholder()->text(), QStringLiteral("No command options available"));
  // The bar's direct parent has to be the dock widget itself, with the bar as its content.
  auto* dock = qobject_cast<QDockWidget*>(bar->parentWidget());
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->widget(), bar);
  frame->ShowOptionToolbar(true);
  frame->show();

  // Captured by reference below, so it is declared before the source and outlives it; changing the
  // list changes what the next refresh finds.
  QStringList keywords{"Close", "Undo", "Width"};
  CVyOptionToolBar::KeywordSourceScope source([&keywords](QList<QAction*>& actions, QObject* owner) {
    for (const QString& keyword : keywords)
      actions << new QAction(keyword, owner);
    return !keywords.isEmpty();
  });
  // A hidden command window writes at once and refreshes the bar after the prompt.
  commandWindow->hide();
  // While a command runs, its prompt stays on the line instead of giving way to "Command: ".
  document.context.quiescent = false;
  commandWindow->AddPrompt(CVyString(L"\nSpecify next point or [Close/Undo/Width]: "), &document);
  // No Update call is made here: AddPrompt alone refreshes the bar. The three actions come from
  // the keyword source, not from the bracketed words in the prompt.
  EXPECT_EQ(bar->GetOptionBar()->actions().size(), 3);
  EXPECT_TRUE(bar->GetPlaceholder()->isHidden());

  // An empty list makes the source return false, which brings the placeholder back at the next
  // prompt.
  keywords.clear();
  commandWindow->AddPrompt(CVyString(L"\nSpecify next point: "), &document);
  EXPECT_TRUE(bar->GetOptionBar()->actions().isEmpty());
  EXPECT_FALSE(bar->GetPlaceholder()->isHidden());
}

TEST_F(MainWindowWiring, HubWritesBecomeOutputLinesAndPrompts)
{
  FrameHost host;
  host.frame = frame.get();
  CVySystemServicesImpl services(&host);
  // The host was given only the frame; the command window is found through what the main window
  // installed when it was built.
  ASSERT_TRUE(host.HasCommandWindow());
  EXPECT_EQ(host.GetCommandWindowDocument(), &document);

  // The text ends as a finished line, and as the document is quiescent the standard prompt follows
  // on the line.
  services.WriteLine(CVyString(L"Regenerating model."), &document, false);
  EXPECT_EQ(frameOutput(), QStringList{"Regenerating model."});
  EXPECT_EQ(commandWindow->GetCommandLine()->toPlainText(), QStringLiteral("Command: "));

  // Without a document named, the text goes to the document the window shows.
  services.Write(CVyString(L"\nNo document named\n"), nullptr);
  // The first line feed ends the waiting "Command: ", which arrives trimmed as "Command:"; the
  // second one ends the text itself. Together with the earlier line that makes three.
  EXPECT_EQ(frameOutput(), (QStringList{"Regenerating model.", "Command:", "No document named"}));

  frame.reset();
  EXPECT_FALSE(host.HasCommandWindow()) << "the main window took its command window back";
  // The frame is already destroyed, so the pointer is cleared before the next write can reach it.
  host.frame = nullptr;
  // Nothing is left to show the text; the test passes if the call simply returns.
  services.WriteLine(CVyString(L"after"), &document, false);
}

TEST_F(MainWindowWiring, SinkScopesEndingOutOfOrderLeaveNoStaleWindow)
{
  // Two sinks that do nothing; only their addresses matter, to tell which one is installed.
  class Sink : public CVyCommandWindowSink
  {
  public:
    CVyDocument* GetDocument() override { return nullptr; }
    void AddPrompt(const CVyString&, CVyDocument*) override {}
  } first, second;
  CVyCommandWindowSink* installed = CVyCommandWindowSink::Installed();
  // Held by pointer so the scopes can end in the order they began, which nested blocks would not
  // allow.
  auto a = std::make_unique<CVyCommandWindowSinkScope>(first);
  auto b = std::make_unique<CVyCommandWindowSinkScope>(second);
  a.reset();
  // The first scope ends while the second is on top, so the second sink has to stay installed.
  EXPECT_EQ(CVyCommandWindowSink::Installed(), &second);
  b.reset();
  // The second scope must not bring back the first sink, whose scope is over, but go back to what
  // was installed before both.
  EXPECT_EQ(CVyCommandWindowSink::Installed(), installed);
}

TEST_F(CommandLineTest, DocumentManagerEventsDriveTheContexts)
{
  ReactorManager manager;
  struct ManagerHub : LineHub
  {
    CVyDocumentManager* managerOverride = nullptr;
    CVyDocumentManager* GetVyDocumentManager() override { return managerOverride; }
  } managed;
  // Set before the window is built, because the window registers its reactor with the hub's
  // manager during construction.
  managed.managerOverride = &manager;
  SystemServicesScope scope(&managed);
  OdStaticRxObject<documents::FakeDocument> first, second;
  manager.documents = {&first, &second};
  manager.active = &first;
  {
    // Lives in a block of its own, so its destructor has run by the time the empty reactor list is
    // checked.
    CVyCommandWindow docked(false, nullptr);
    // Stops the test if nothing registered, since front() on an empty vector is undefined.
    ASSERT_EQ(manager.reactors.size(), 1u);
    CVyDocumentManagerReactor* reactor = manager.reactors.front();
    reactor->DocumentCreateStarted(&first);
    EXPECT_EQ(docked.GetVyDocument(), &first);
    EXPECT_TRUE(docked.isEnabled());
    // The event alone moves the window: manager.active still names the first document here.
    reactor->DocumentActivated(&second);
    EXPECT_EQ(docked.GetVyDocument(), &second);
    docked.AddPrompt(CVyString(L"\nsecond's line\n"), &second);

    // The current document goes: the window switches to the active one.
    manager.documents = {&first};
    reactor->DocumentDestroyed(&second, CVyString(L"second.dwg"));
    EXPECT_EQ(docked.GetVyDocument(), &first);
    // This time there is no document left to fall back to, so the window ends up with none and is
    // disabled.
    manager.documents.clear();
    manager.active = nullptr;
    reactor->DocumentCreateCanceled(&first);
    EXPECT_EQ(docked.GetVyDocument(), nullptr);
    EXPECT_FALSE(docked.isEnabled());
  }
  EXPECT_TRUE(manager.reactors.empty()) << "the window unregistered when it went";
}

TEST_F(CommandLineTest, SecondWindowReopensAtItsGeometryAfterARestart)
{
  SettingsProfile profile;
  hub.profiles.profile = &profile;
  const QRect placed(140, 120, 420, 260);
  {
    CVyCommandWindow docked(false, nullptr);
    docked.SwitchDocumentContext(&document);
    docked.ShowSecondWindow(true);
    // Moved while it is open; hiding it afterwards is what records the geometry.
    docked.GetSecondCommandWindow()->setGeometry(placed);
    docked.ShowSecondWindow(false);
    EXPECT_FALSE(docked.GetSecondWindowGeometry().isEmpty());
  }
  const auto key = std::make_pair(CVyString(L"window"), CVyString(L"second_cmdwnd_geometry"));
  // Checked before values[key] is read below, because operator[] would add an empty entry for an
  // absent key.
  ASSERT_EQ(profile.settings.values.count(key), 1u);

  // A new window object takes the place of a restarted program: only the bytes in the profile link
  // it to the first one.
  CVyCommandWindow restarted(false, nullptr);
  restarted.SwitchDocumentContext(&document);
  // The bytes are already loaded before the second window is opened, so they are available when it
  // is placed.
  EXPECT_EQ(restarted.GetSecondWindowGeometry(), profile.settings.values[key]);
  restarted.ShowSecondWindow(true);
  // Compares the size only; the position may be changed by the window system.
  EXPECT_EQ(restarted.GetSecondCommandWindow()->geometry().size(), placed.size());
  // The hub outlives this local profile, so it must not keep the pointer.
  hub.profiles.profile = nullptr;
}

TEST_F(CommandLineTest, ContextMenuFollowsSelectionsAndClipboard)
{
  window->AddPrompt(CVyString(L"\nfirst line\n"), &document);
  QApplication::clipboard()->setText(QStringLiteral("CIRCLE"));
  struct Entry
  {
    QString text;
    bool enabled;
  };
  // Builds a new menu per call, so the enabled states follow the selection and clipboard of that
  // moment. Text and state are copied out because the menu is gone when the call returns.
  const auto entries = [this] {
    QMenu menu;
    window->FillContextMenu(&menu);
    std::vector<Entry> found;
    for (QAction* action : menu.actions())
      if (!action->isSeparator())
        found.push_back({action->text(), action->isEnabled()});
    return found;
  };
  std::vector<Entry> found = entries();
  // Separators are left out of the six. A different number stops the test, since the loop below
  // indexes the expected texts by position.
  ASSERT_EQ(found.size(), 6u);
  const QStringList texts{"Copy", "Copy History", "Paste", "Paste into command", "Options...", "Drafting Options..."};
  // Runs parallel to the texts. With nothing selected, Copy and Paste into command are off; Copy
  // History needs only output, and Paste needs only text on the clipboard.
  const bool enabled[] = {false, true, true, false, true, true};
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].text, texts.at(static_cast<int>(i)));
    EXPECT_EQ(found[i].enabled, enabled[i]) << found[i].text.toStdString();
  }

  // Copied files are no text to paste.
  auto* files = new QMimeData;
  // The file data carries text as well, so asking only for text would wrongly enable Paste; the
  // URLs are what rule it out.
  files->setText(QStringLiteral("/tmp/a.dwg"));
  files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.dwg"))});
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(files);
  EXPECT_FALSE(entries()[2].enabled);

  QApplication::clipboard()->setText(QStringLiteral("LINE"));
  window->OnPaste();
  EXPECT_EQ(window->GetCommandLine()->GetUserInput().toQString(), QStringLiteral("LINE"));

  window->OnOptions();
  window->OnDSettings();
  // Each menu command arrives as two entries without text followed by its name. The pasted LINE
  // does not appear, because it has no line end and only sits on the line.
  EXPECT_EQ(hub.executed, (QStringList{"-5002:", "-5002:", "5005:'_OPTIONS", "-5002:", "-5002:",
                                       "5005:'_DRAFTINGOPTIONS"}));
}

TEST_F(CommandLineTest, EveryShowTellsTheUpdateManager)
{
  CVyAutoUpdateManager* manager = GetVyAutoUpdateManager();
  // Delivers what is still queued from earlier, so the count starts from a settled number.
  QCoreApplication::sendPostedEvents(manager);
  const int before = manager->ShownEventCount();
  window->show();
  window->hide();
  window->show();
  QCoreApplication::sendPostedEvents(manager);
  // Two shows count as two and the hide between them as none. The events are posted, so they are
  // counted only after the second delivery above.
  EXPECT_EQ(manager->ShownEventCount(), before + 2);
}
} // namespace noru::test::commandline

namespace noru::test::commandline
{
namespace
{
// Accepts blanks as part of a token. Its ProcessToken is empty, because only the question of where
// the token ends matters here.
class BlankTakingParser : public CVyExpressionParser
{
public:
  explicit BlankTakingParser(CVyDocument* document) : CVyExpressionParser(document, OdResBufPtr())
  {
    SetIgnoreWhiteSpace(true);
  }
  void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
};

// The user input of a document whose current request reads with a parser of its own.
class ParsingUserIO : public CVyUserIO, public CVyInputPointManagerImpl
{
public:
  // Not owned. Null means the current request brings no parser of its own.
  CVyExpressionParser* parser = nullptr;
  void Write(const CVyString&) override {}
  CVyExpressionParser* GetParameterParser() override { return parser; }
};

class ParsingDocument : public documents::FakeDocument
{
public:
  ParsingUserIO userIO;
  CVyUserIO* GetVyUserIO() override { return &userIO; }
};
} // namespace

TEST_F(CommandLineTest, RequestsParserDecidesWhereATokenEnds)
{
  OdStaticRxObject<ParsingDocument> parsing;
  hub.manager.documents.push_back(&parsing);
  // The document is made the active one as well as the one the window shows.
  hub.manager.active = &parsing;
  window->SwitchDocumentContext(&parsing);

  // Without a parser of the request a blank ends the token.
  typeText(QStringLiteral("ZOOM "));
  // The blank ends the token as soon as it is typed and is handed on with it.
  EXPECT_EQ(hub.executed, QStringList{"1000:ZOOM "});
  hub.executed.clear();
  // Clears the input, so the second half starts on an empty line.
  window->GetCommandLine()->SetUserInput(CVyString(), true);

  BlankTakingParser parser(&parsing);
  parsing.userIO.parser = &parser;
  typeText(QStringLiteral("Main street"));
  EXPECT_TRUE(hub.executed.isEmpty()) << "a prompt that takes blanks waits for Return";
  press(Qt::Key_Return);
  // Return is handed on as a line feed, and the blank inside the text is kept.
  EXPECT_EQ(hub.executed, QStringList{"1000:Main street\n"});
  // The parser is destroyed before the document that points to it, so the pointer goes first. Then
  // the window and the manager leave the document before it is taken off the list and destroyed.
  parsing.userIO.parser = nullptr;
  window->SwitchDocumentContext(&document);
  hub.manager.active = &document;
  hub.manager.documents.pop_back();
}
} // namespace noru::test::commandline

namespace noru::test::commandline
{
TEST_F(CommandLineTest, KeysTheDrawingHoldsNeverReachTheLine)
{
  OdStaticRxObject<ParsingDocument> drawing;
  hub.manager.documents.push_back(&drawing);
  hub.manager.active = &drawing;
  window->SwitchDocumentContext(&drawing);

  // While this flag is set, letters and Return alike are swallowed: nothing shows on the line and
  // nothing is executed.
  drawing.userIO.GetHitTestInfo().SetSkipKeyboardInput(true);
  typeText(QStringLiteral("L"));
  press(Qt::Key_Return);
  EXPECT_EQ(lineText(), QString());
  EXPECT_TRUE(hub.executed.isEmpty());
  drawing.userIO.GetHitTestInfo().SetSkipKeyboardInput(false);

  // A table cell being edited keeps its last key too.
  CVyTableEditor::SetTableEditDocument(&drawing);
  CVyTableEditor::SetSkipLastKeyboardInput(true);
  typeText(QStringLiteral("L"));
  EXPECT_EQ(lineText(), QString());
  // The table document stays set while the next key is typed, which shows that the flag holds the
  // key back, not the edit itself.
  CVyTableEditor::SetSkipLastKeyboardInput(false);
  typeText(QStringLiteral("L"));
  EXPECT_EQ(lineText(), QStringLiteral("L"));
  CVyTableEditor::SetTableEditDocument(nullptr);

  window->SwitchDocumentContext(&document);
  hub.manager.active = &document;
  hub.manager.documents.pop_back();
}
} // namespace noru::test::commandline

namespace noru::test::commandline
{
TEST_F(CommandLineTest, DisplayPreferencesColourBothWindows)
{
  CVyProfileImpl profile(CVyString(), false);
  CVyPreferencesDisplay* display = profile.GetPreferences()->Display();
  // The lowest byte is red: 0x10 red, 0x20 green and 0x30 blue give #102030. Reading it the other
  // way round would give #302010. The grey text colour has equal bytes and could not show such a
  // swap.
  display->SetTextWinBackgrndColor(0x00302010u); // 0x00BBGGRR
  display->SetTextWinTextColor(0x00F0F0F0u);
  display->SetTextFont(CVyString(L"Courier New"));
  display->SetTextFontSize(11);
  hub.profiles.profile = &profile;
  // Opened before the update, so a single UpdatePreferences call on the docked window has to reach
  // both.
  window->ShowSecondWindow(true);
  window->UpdatePreferences();

  for (CVyCommandWindow* shown : {window.get(), window->GetSecondCommandWindow()}) {
    // Compared as a whole string, so the order of the rules, the spacing and the lower-case hex
    // digits all count.
    EXPECT_EQ(shown->styleSheet(), QStringLiteral("QWidget#output { color: #f0f0f0; background-color: #102030; } "
                                                  "QWidget#input { color: #f0f0f0; background-color: #102030; }"));
    // The style sheet holds colours only; the font is set on the widgets and is therefore checked
    // on each of them.
    for (QWidget* widget : {static_cast<QWidget*>(shown->GetCommandLine()),
                            static_cast<QWidget*>(shown->GetCommandOutputWindow())}) {
      EXPECT_EQ(widget->font().family(), QStringLiteral("Courier New"));
      EXPECT_EQ(widget->font().pointSize(), 11);
      EXPECT_FALSE(widget->font().italic());
    }
  }
  // The profile is local to this test, so the hub has to let go of it before it is destroyed.
  hub.profiles.profile = nullptr;
}
} // namespace noru::test::commandline
