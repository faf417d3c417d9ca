// The editor reactor: the undo record a command opens, the events of the document's input point
// manager, the reaction to ORTHOMODE and DYNASNAP, the translations folder of a language, and the
// drawing that receives an external reference.

#include <functional>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtWidgets/QWidget>

#include "EdCommandStack.h"
#include "cvycustomevent.h"
#include "documents/cvyeditorreactorimpl.h"
#include "fakesystemservices.h"
#include "namedcommand.h"
#include "startup/vycustomevents.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::documents;

namespace
{
// Drives the editor reactor's callbacks by hand against a fake document and reads the outcome back
// from outside it: texts written to the command line, events delivered to the main window's
// widget, calls on a status bar or document window, and system variables on the host. The fixture
// installs its own services hub in place of the base one, and a main window exists only once a
// test sets mainFrame. This hub keeps the written texts, because the name of an undo record shows
// only in what an undo prints.
class WrittenHub : public DrawingTestHub
{
public:
  std::vector<CVyString> written;
  void Write(const CVyString& text, CVyDocument*) override { written.push_back(text); }
};

// Keeps the types of the program's events that reach the main window.
class EventLog : public QObject
{
public:
  std::vector<int> types;
  bool eventFilter(QObject*, QEvent* event) override
  {
    // Both ends count. Qt's own event types lie below QEvent::User, which is 1000, so a paint or
    // resize of the widget never enters the log.
    if (event->type() >= 1257 && event->type() <= 1310)
      types.push_back(event->type());
    // False lets the event go on to the widget; the log only listens.
    return false;
  }
};

class EditorReactorTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    // Drops whatever making the drawing has recorded, so that an undo in a test meets the test's
    // own records.
    db->clearUndo();
    document = &openDocument(db.get());
    writtenHub.host = host.get();
    writtenHub.manager.documents = hub.manager.documents;
    // The two managers hold separate active pointers from here on, so a test that changes the
    // active document sets it in both, as the save test does.
    writtenHub.manager.active = hub.manager.active;
    SetVySystemServices(&writtenHub);
    command.name = L"_LINE";
  }
  void TearDown() override
  {
    writtenHub.mainFrame = nullptr;
    // The drawing is let go before the base tear-down, not afterwards with the fixture's other
    // members.
    db.release();
    DrawingTest::TearDown();
  }
  // Tests that never call this run the reactor without a main window, which is a case of its own
  // in several of them.
  void withMainWindow()
  {
    writtenHub.mainFrame = &frame;
    frame.GetVyWidget()->installEventFilter(&log);
  }
  std::vector<int> postedEvents()
  {
    // No event loop runs in the test, so posted events wait in the queue until they are flushed
    // here. Taking and clearing the log makes each call report just what came since the one
    // before.
    QCoreApplication::sendPostedEvents();
    std::vector<int> out = log.types;
    log.types.clear();
    return out;
  }
  // The name the undo of the last group shows.
  CVyString undoneName()
  {
    // Adding 1.0 makes the value differ from the stored one, so the group has a change to undo.
    // The qualified call runs the base class's setter and bypasses an override in the drawing's
    // class.
    db->OdDbDatabase::setLTSCALE(db->getLTSCALE() + 1.0);
    // Cleared before the undo, so the last text can come from this undo alone; an undo that writes
    // nothing gives an empty name.
    writtenHub.written.clear();
    db->undo();
    return writtenHub.written.empty() ? CVyString() : writtenHub.written.back();
  }

  WrittenHub writtenHub;
  FakeMainFrame frame;
  // Declared after frame and so destroyed before it; Qt removes a destroyed filter object from the
  // widget by itself.
  EventLog log;
  CVyDatabaseImplPtr db;
  FakeDocument* document = nullptr;
  OdStaticRxObject<NamedCommand> command;
  OdStaticRxObject<CVyEditorReactorImpl> reactor;
};

TEST_F(EditorReactorTest, CommandOpensAnUndoRecordNamedByItsLocalNameOrItsSetVarToken)
{
  // The context is null here and below, yet the token and transparency cases set their state on
  // the active document's context, which is where the reactor has to find it.
  reactor.commandWillStart(&command, nullptr);
  EXPECT_EQ(undoneName(), CVyString(L"\nUndo _LINE"));

  // SETVAR typed with its prefixes, and with the point before the underscore.
  OdStaticRxObject<NamedCommand> setvar;
  setvar.name = L"SETVAR";
  odedRegCmds()->addCommand(&setvar);
  const struct
  {
    // One pass strips apostrophes, then underscores, then points. "'_.SETVAR" loses all three and
    // leaves SETVAR; "._SETVAR" has no leading underscore when those are stripped, loses the point
    // last and keeps _SETVAR. The second row proves that the token is used, since the command's
    // own name has no underscore.
    const wchar_t* typed;
    const wchar_t* shown;
  } tokens[] = {{L"'_.SETVAR", L"\nUndo SETVAR"}, {L"._SETVAR", L"\nUndo _SETVAR"}};
  for (const auto& token : tokens) {
    document->context.tokens.assign(1, CVyCommandToken(token.typed, nullptr));
    ASSERT_TRUE(document->context.tokens.back().IsSetVarCommand());
    reactor.commandWillStart(&setvar, nullptr);
    EXPECT_EQ(undoneName(), CVyString(token.shown));
  }
  // The command stack outlives this test while setvar is a local, so it must be taken out again.
  odedRegCmds()->removeCmd(OdString(L"TEST"), OdString(L"SETVAR"));
  document->context.tokens.clear();

  // A transparent command and a command that keeps no undo record of its own open none.
  command.name = L"_ZOOM";
  document->context.transparent = true;
  reactor.commandWillStart(&command, nullptr);
  EXPECT_NE(undoneName(), CVyString(L"\nUndo _ZOOM"));
  // Reset so that the flag alone decides the next case.
  document->context.transparent = false;
  command.flagWord = 0x01000000;
  reactor.commandWillStart(&command, nullptr);
  EXPECT_NE(undoneName(), CVyString(L"\nUndo _ZOOM"));
}

TEST_F(EditorReactorTest, CommandEndAndCancelPostTheInputPointManagersEventsOutsideScripts)
{
  reactor.commandEnded(&command, nullptr); // no main window: nothing to post to
  withMainWindow();
  // The filter is in place before the queue is flushed, so an event posted by the call above would
  // show up here.
  EXPECT_TRUE(postedEvents().empty());

  reactor.commandEnded(&command, nullptr);
  EXPECT_EQ(postedEvents(), (std::vector<int>{VyCustomEvents::CommandEnded}));
  // The name makes no difference: this command posts the same event as _LINE.
  command.name = L"_MAINSELECT";
  reactor.commandEnded(&command, nullptr);
  EXPECT_EQ(postedEvents(), (std::vector<int>{VyCustomEvents::CommandEnded}));
  reactor.commandCancelled(&command, nullptr);
  EXPECT_EQ(postedEvents(), (std::vector<int>{VyCustomEvents::CommandCancelled}));

  // Sets one flag at a time, script first and then lisp, to show that either one alone silences
  // both callbacks.
  for (bool lisp : {false, true}) {
    document->context.lisp = lisp;
    document->context.script = !lisp;
    reactor.commandEnded(&command, nullptr);
    reactor.commandCancelled(&command, nullptr);
    EXPECT_TRUE(postedEvents().empty());
  }
}

TEST_F(EditorReactorTest, OrthoSwitchesPolarTrackingOffAndNamesAreExact)
{
  host->setDYNASNAP(63);
  db->setORTHOMODE(true);
  // The variable already holds its new value, so only the lower-case name can be the reason that
  // nothing happens.
  reactor.sysVarChanged(db.get(), OdString(L"orthomode"));
  EXPECT_EQ(host->getDYNASNAP(), 63);
  reactor.sysVarChanged(db.get(), OdString(L"ORTHOMODE"));
  // Only the bit 8 is cleared: 63 becomes 55, and the other snap bits survive.
  EXPECT_EQ(host->getDYNASNAP(), 63 & ~8);

  // Ortho off leaves DYNASNAP alone.
  host->setDYNASNAP(63);
  db->setORTHOMODE(false);
  reactor.sysVarChanged(db.get(), OdString(L"ORTHOMODE"));
  EXPECT_EQ(host->getDYNASNAP(), 63);

  withMainWindow();
  // DYNASNAP is still 63, so there is a bit to clear again; the window gets exactly one event for
  // it.
  db->setORTHOMODE(true);
  reactor.sysVarChanged(db.get(), OdString(L"ORTHOMODE"));
  EXPECT_EQ(postedEvents(), (std::vector<int>{VyCustomEvents::TrackersChanged}));
}

TEST_F(EditorReactorTest, TranslationsComeFromTheLanguageFolderElseTheMessagesFolder)
{
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString messages = temp.path() + QStringLiteral("/messages/");
  // A variable and not a literal, because the folder lookup may write the language back, as the
  // system case below shows.
  int german = 1;
  EXPECT_TRUE(CVyEditorReactorImpl::TranslationsFolder(messages, german).isEmpty());
  EXPECT_FALSE(CVyEditorReactorImpl::LoadTranslatorsFrom(messages, 1));

  ASSERT_TRUE(QDir().mkpath(messages));
  // The folder exists but has no "de" inside, so the lookup falls back to the messages folder
  // itself.
  EXPECT_EQ(CVyEditorReactorImpl::TranslationsFolder(messages, german), messages);
  ASSERT_TRUE(QDir().mkpath(messages + QStringLiteral("de")));
  EXPECT_EQ(QDir::fromNativeSeparators(CVyEditorReactorImpl::TranslationsFolder(messages, german)),
            messages + QStringLiteral("de"));
  // Finding the folder also changes the default locale of the whole process, which is why the test
  // puts the C locale back at its end.
  EXPECT_EQ(QLocale().language(), QLocale::German);

  // Zero asks for the system's language, and the lookup replaces it with the positive number of a
  // real one.
  int system = 0;
  CVyEditorReactorImpl::TranslationsFolder(messages, system);
  EXPECT_GT(system, 0);

  // The folder is empty, so the count of nine does not depend on the files found. The caller owns
  // the translators and deletes them.
  QList<QTranslator*> translators = CVyEditorReactorImpl::MakeTranslators(messages + QStringLiteral("de"));
  EXPECT_EQ(translators.size(), 9);
  qDeleteAll(translators);
  EXPECT_TRUE(CVyEditorReactorImpl::LoadTranslatorsFrom(messages, 1));
  QLocale::setDefault(QLocale::c());
}

TEST_F(EditorReactorTest, NestedAttachesKeepTheOutermostDrawing)
{
  CVyDatabaseImplPtr inner = newDrawing();
  reactor.beginAttach(db.get(), OdString(L"a.dwg"), nullptr);
  reactor.beginAttach(inner.get(), OdString(L"b.dwg"), nullptr);
  EXPECT_EQ(reactor.GetXrefRootDatabase(), db.get());
  // Only the outermost end clears the root: two begins, one end, and db stays. The abort that
  // follows counts as an end too and brings the nesting to rest.
  reactor.endAttach(inner.get());
  EXPECT_EQ(reactor.GetXrefRootDatabase(), db.get());
  reactor.abortAttach(db.get());
  EXPECT_EQ(reactor.GetXrefRootDatabase(), nullptr);
  reactor.endAttach(db.get()); // one end too many stays at rest
  reactor.beginAttach(inner.get(), OdString(L"b.dwg"), nullptr);
  // Had the surplus end pushed the nesting below zero, this begin would not count as outermost and
  // inner would not become the root.
  EXPECT_EQ(reactor.GetXrefRootDatabase(), inner.get());
}
} // namespace

#include "cvystatusbar.h"

namespace
{
// Keeps the drafting toggles and the variables the status bar was told about.
class ToggleStatusBar : public noru::test::FakeStatusBar
{
public:
  std::vector<std::string> toggles;
  std::vector<std::string> variables;
  void OnOSNAPChanged(bool on) override { toggles.push_back(on ? "osnap on" : "osnap off"); }
  void OnORTHOChanged(bool on) override { toggles.push_back(on ? "ortho on" : "ortho off"); }
  void OnPOLARChanged(bool on) override { toggles.push_back(on ? "polar on" : "polar off"); }
  void OnENTTRACKChanged(bool on) override { toggles.push_back(on ? "otrack on" : "otrack off"); }
  void OnDYNChanged(bool on) override { toggles.push_back(on ? "dyn on" : "dyn off"); }
  void sysVarChanged(OdDbDatabase*, const OdString& name) override
  {
    variables.push_back(CVyString(name).toQString().toStdString());
  }
};

TEST_F(EditorReactorTest, StatusBarTogglesFollowTheirVariablesOnceTheMainWindowExists)
{
  host->setOSMODE(0x25);
  reactor.sysVarChanged(nullptr, OdString(L"OSMODE")); // no main window: nothing to tell

  // Declared before the frame that points to it, so it is destroyed after it.
  ToggleStatusBar status;
  FakeMainFrame withStatus(&status);
  writtenHub.mainFrame = &withStatus;
  // OSMODE counts as on when it has snap modes and the bit 0x4000 is clear: 0x25 is on, 0x4025
  // keeps the same modes but is off, and 0 has none. A negative DYNMODE is off.
  const struct
  {
    const wchar_t* variable;
    std::function<void()> set;
    const char* toggle;
  } rows[] = {
    {L"OSMODE", [&] { host->setOSMODE(0x25); }, "osnap on"},
    {L"OSMODE", [&] { host->setOSMODE(0x4025); }, "osnap off"},
    {L"OSMODE", [&] { host->setOSMODE(0); }, "osnap off"},
    {L"DYNMODE", [&] { host->setDYNMODE(-2); }, "dyn off"},
    {L"DYNMODE", [&] { host->setDYNMODE(1); }, "dyn on"},
    {L"ORTHOMODE", [&] { db->setORTHOMODE(true); }, "ortho on"},
  };
  for (const auto& row : rows) {
    status.toggles.clear();
    row.set();
    reactor.sysVarChanged(db.get(), OdString(row.variable));
    EXPECT_EQ(status.toggles, (std::vector<std::string>{row.toggle})) << CVyString(row.variable).toQString().toStdString();
  }

  status.toggles.clear();
  host->setDYNASNAP(0x0008);
  reactor.sysVarChanged(nullptr, OdString(L"DYNASNAP"));
  // One variable drives two toggles, polar first. With only the bit 8 set, polar is on and object
  // tracking is off.
  EXPECT_EQ(status.toggles, (std::vector<std::string>{"polar on", "otrack off"}));

  // Every name reaches the status bar, also one that matches no row.
  status.variables.clear();
  reactor.sysVarChanged(nullptr, OdString(L"osmode"));
  EXPECT_EQ(status.variables, (std::vector<std::string>{"osmode"}));
  // withStatus is a local, and TearDown would clear the pointer only after it is gone.
  writtenHub.mainFrame = nullptr;
}
} // namespace

#include "cvydocumentwindow.h"
#include "cvyfiledata.h"

namespace
{
class TitleWindow : public CVyDocumentWindow
{
public:
  QStringList titles;
  CVyDocument* GetDocument() const override { return nullptr; }
  QString currentFile() const override { return titles.isEmpty() ? QString() : titles.back(); }
  // Folds the read-only state into the recorded text, so one comparison checks both arguments.
  void setCurrentFile(const QString& name, bool readOnly) override
  {
    titles.append(name + (readOnly ? QStringLiteral(" (read-only)") : QString()));
  }
  void UpdateLayoutTabs() override {}
  Qt::WindowStates GetSavedWndState() const override { return Qt::WindowNoState; }
  void SetSavedWndState(Qt::WindowStates) override {}
};

class WindowedDocument : public FakeDocument
{
public:
  TitleWindow window;
  QWidget* GetVyDocumentWindow() override { return &window; }
};

TEST_F(EditorReactorTest, SaveOfTheActiveDrawingRetitlesItsWindow)
{
  OdStaticRxObject<WindowedDocument> windowed;
  // The reactor compares the saved drawing with the active document's, so the windowed document
  // must hold db for the first save to match.
  windowed.database = db.get();
  writtenHub.manager.active = &windowed;
  hub.manager.active = &windowed;
  db->GetFileData()->SetReadOnly(true);
  reactor.saveComplete(db.get(), OdString(L"/drawings/plan.dwg"));
  EXPECT_EQ(windowed.window.titles, QStringList{QStringLiteral("/drawings/plan.dwg (read-only)")});

  // Another drawing's save leaves the active window alone.
  CVyDatabaseImplPtr other = newDrawing();
  reactor.saveComplete(other.get(), OdString(L"/drawings/other.dwg"));
  EXPECT_EQ(windowed.window.titles.size(), 1);
  // windowed ends with this test, so neither manager may keep pointing to it.
  writtenHub.manager.active = document;
  hub.manager.active = document;
}
} // namespace
