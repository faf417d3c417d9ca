// The services hub without the SDK: its getters and fixed answers, command-line output to the
// command window and the output devices, the forms of command submission, the posted
// expressions, and the add-in registrations read from the user's settings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <cstring>
#include <memory>

#include "cvyaccessors.h"
#include "cvyaddinregistrations.h"
#include "cvyexpressionparser.h"
#include "cvyoutputdevice.h"
#include "cvysecurityimpl.h"
#include "cvysystemservicesimpl.h"
#include "cvytestutils.h"

#include "support/services/hubtestsupport.h"

namespace
{
using Names = std::vector<std::string>;
using Data = CVySystemServices::CVyExpressionParserData;

std::string text(const CVyString& value) { return value.toQString().toStdString(); }

// Output devices and the command window write into one list, so that their order shows.
class Device : public CVyOutputDevice
{
public:
  // The list is held by reference and must outlive the device. An entry reads like
  // "first:command:" followed by the text, line ends included.
  Device(const char* name, Names& events) : m_name(name), m_events(events) {}
  void CommandOutput(const CVyString& line, CVyDocument* document) override
  {
    m_events.push_back(m_name + ":command:" + text(line));
    documents.push_back(document);
  }
  void SystemOutput(const CVyString& line, CVyDocument* document) override
  {
    m_events.push_back(m_name + ":system:" + text(line));
    documents.push_back(document);
  }
  // The document that came with each line, for both kinds of output in one list; a null is
  // recorded too.
  std::vector<CVyDocument*> documents;

private:
  std::string m_name;
  Names& m_events;
};

class Parser : public CVyExpressionParser
{
public:
  // Exists for its suppression switch. The tests give it no tokens, so the handler below can be
  // empty.
  Parser() : CVyExpressionParser(nullptr, OdResBufPtr()) {}
  void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
};

// What reached the command processor.
struct Submission
{
  CVyDocument* document;
  // Tells a missing data block from a default one, since the copy below is filled with defaults
  // when none was passed.
  bool withData;
  Data data;
  std::vector<int> types;
  std::vector<std::string> texts;
};

class SubmittingHost : public noru::test::services::RecordingHost
{
public:
  // Copies what it is given, so the record stays valid after the caller's block is gone, and
  // answers with a one-element chain of RTNORM that the caller should get back.
  OdResBufPtr VySendCommand(CVyDocument* document, const Data* data, const OdResBufPtr& chain) override
  {
    Submission s{document, data != nullptr, data ? *data : Data(), {}, {}};
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
      s.types.push_back(rb->restype());
      // The texts run parallel to the types. A string is read for the two codes that carry one
      // here, 1000 and 5005; for the others an empty text keeps the indexes equal.
      s.texts.push_back(rb->restype() == 1000 || rb->restype() == 5005 ? rb->getString().toUtf8() : "");
    }
    submissions.push_back(s);
    OdResBufPtr answer = OdResBuf::newRb(RTNORM);
    return answer;
  }
  // Suppression is tied to one document: a question about another document gets no parser. A null
  // document also matches as long as suppressedDocument is null.
  CVyExpressionParser* GetCurrentExpressionParser(CVyDocument* document) override
  {
    return document == suppressedDocument ? &parser : nullptr;
  }

  std::vector<Submission> submissions;
  CVyDocument* suppressedDocument = nullptr;
  Parser parser;
};

// Kept outside the fixture because activeDocument() is a plain function and has no object to read
// it from. SetUp() clears it, so no test inherits a document that is gone.
CVyDocument* g_activeDocument = nullptr;
CVyDocument* activeDocument() { return g_activeDocument; }

class HubInterface : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_activeDocument = nullptr;
    SetActiveDocumentProvider(&activeDocument);
    m_host.events.clear();
    m_hub = std::make_unique<CVySystemServicesImpl>(&m_host);
  }
  void TearDown() override
  {
    // The hub goes first, while the host, the frame and the provider it may still ask are in
    // place.
    m_hub.reset();
    SetActiveDocumentProvider(nullptr);
  }

  // Until this is called the host has no main frame, which is the state of the program before its
  // window exists. Tests that need that state leave the call out.
  void withMainWindow(bool commandWindow = true)
  {
    m_host.mainFrame = &m_frame;
    m_host.commandWindow = commandWindow;
  }

  SubmittingHost m_host;
  noru::test::FakeMainFrame m_frame;
  std::unique_ptr<CVySystemServicesImpl> m_hub;
};

// ---- The object ------------------------------------------------------------------------------

TEST_F(HubInterface, BeforeSdkStartOnlyTheBuiltObjectsExist)
{
  EXPECT_EQ(m_hub->GetHostAppServices(), nullptr);
  EXPECT_TRUE(m_hub->GetEditor().isNull());
  EXPECT_EQ(m_hub->GetVyNetworkAccessManager(), nullptr);
  EXPECT_NE(m_hub->GetSystemServices(), nullptr);
  EXPECT_EQ(m_hub->GetInitCount(), 0);
  EXPECT_FALSE(m_hub->IsApplicationExiting());
  // The hub becomes the kernel's services object only when the SDK starts.
  EXPECT_EQ(GetVySystemServices(), nullptr);
}

TEST_F(HubInterface, SecurityServiceLivesWithTheHub)
{
  class SecureHost : public noru::test::services::RecordingHost
  {
  public:
    CVySecurity* CreateSecurity() override { return new CVySecurityImpl; }
  } host;
  // Held by a pointer so that it can be destroyed before the host. The host makes the service
  // while the hub is built, and the global getter is empty again once the hub is gone.
  auto hub = std::make_unique<CVySystemServicesImpl>(&host);
  EXPECT_NE(GetVySecurity(), nullptr);
  hub.reset();
  EXPECT_EQ(GetVySecurity(), nullptr);
}

TEST_F(HubInterface, UserBreakIsConsumedByTheFirstQuestion)
{
  m_hub->SetUserBreak(true);
  EXPECT_TRUE(m_hub->userBreak());
  EXPECT_FALSE(m_hub->userBreak());
}

TEST_F(HubInterface, FixedAnswers)
{
  EXPECT_FALSE(m_hub->DotNetInstalled());
  // Asked twice so that an answer remembered from the first call is checked as well.
  EXPECT_FALSE(m_hub->DotNetInstalled());
  // The result follows the GUI switch and not the argument.
  for (bool gui : {true, false}) {
    CVyTestUtils::SetGUIEnabled(gui);
    EXPECT_EQ(m_hub->ActivateRibbon(true), gui);
    EXPECT_EQ(m_hub->ActivateRibbon(false), gui);
  }
  // The switch is shared by the whole process, so it is put back for the tests that follow.
  CVyTestUtils::SetGUIEnabled(true);

  OdString password(L"unchanged");
  EXPECT_FALSE(m_hub->GetPassword(CVyString(L"a.dwg"), false, password));
  // A refusal leaves the caller's string as it was.
  EXPECT_EQ(password, OdString(L"unchanged"));

  EXPECT_EQ(m_hub->GetIApplication(), nullptr);
  // Static, so that the lambda can use it without a capture; a capture would keep it from becoming
  // a plain function pointer.
  static int application = 0;
  g_pGetIApplication = []() -> void* { return &application; };
  EXPECT_EQ(m_hub->GetIApplication(), &application);
  g_pGetIApplication = nullptr;

  m_hub->SetRibbonTheme(static_cast<CVyUIStyle::UIStyle>(3));
  EXPECT_EQ(m_hub->GetRibbonTheme(), static_cast<CVyUIStyle::UIStyle>(3));

  int major = -1, minor = -1, patch = -1, build = -1;
  EXPECT_TRUE(m_hub->GetVersion(&major, &minor, &patch, &build));
  EXPECT_EQ(m_hub->GetVersion(),
            CVyString(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(patch).arg(build)));
}

TEST_F(HubInterface, DeveloperApiIsTheDocumentsOrTheApplications)
{
  // Made-up addresses: the test compares them and does not follow them.
  CVyAPI* application = reinterpret_cast<CVyAPI*>(0x1000);
  CVyAPI* own = reinterpret_cast<CVyAPI*>(0x2000);
  m_host.applicationAPI = application;
  noru::test::services::StaticDocument document(own);
  EXPECT_EQ(m_hub->GetVyAPI(nullptr), application);
  EXPECT_EQ(m_hub->GetVyAPI(nullptr), application);
  EXPECT_EQ(m_hub->GetVyAPI(&document), own);
}

// ---- Output ----------------------------------------------------------------------------------

TEST_F(HubInterface, WriteLineReachesTheDevicesBeforeTheWindow)
{
  withMainWindow();
  noru::test::services::StaticDocument document;
  Device first("first", m_host.events);
  Device second("second", m_host.events);
  m_hub->AddOutputDevice(&first);
  m_hub->AddOutputDevice(&second);

  // The last argument changes neither the text nor the order. "Done" arrives as "\nDone\n" because
  // WriteLine puts a line end on both sides.
  for (bool flag : {false, true}) {
    m_host.events.clear();
    m_hub->WriteLine(CVyString(L"Done"), &document, flag);
    EXPECT_EQ(m_host.events, (Names{"first:command:\nDone\n", "second:command:\nDone\n", "window:\nDone\n"}));
  }
  EXPECT_EQ(first.documents.back(), &document);

  // Write goes to the window first, without line ends.
  m_host.events.clear();
  m_hub->Write(CVyString(L"Text"), &document);
  EXPECT_EQ(m_host.events, (Names{"window:Text", "first:command:Text", "second:command:Text"}));

  // The hub's list holds plain pointers, so each device is taken out before it leaves the scope.
  m_hub->RemoveOutputDevice(&first);
  m_hub->RemoveOutputDevice(&second);
}

TEST_F(HubInterface, ExactWritersTellTheDevicesSystemOutput)
{
  withMainWindow();
  Device device("device", m_host.events);
  m_hub->AddOutputDevice(&device);
  // With false as the last argument the devices get system output; a later test passes true and
  // gets command output. The order differs as well: ExactWrite tells the window first,
  // ExactWriteLine the devices.
  m_hub->ExactWrite(CVyString(L"Command: "), nullptr, false);
  m_hub->ExactWriteLine(CVyString(L"Echo"), nullptr, false);
  EXPECT_EQ(m_host.events, (Names{"window:Command: ", "device:system:Command: ", "device:system:\nEcho\n",
                                  "window:\nEcho\n"}));
  m_hub->RemoveOutputDevice(&device);
}

TEST_F(HubInterface, BeforeTheMainWindowOnlyWriteLineReachesTheDevices)
{
  Device device("device", m_host.events);
  m_hub->AddOutputDevice(&device);
  // Without a main window this text and the next are dropped for the devices too, not just for the
  // window.
  m_hub->Write(CVyString(L"lost"));
  m_hub->ExactWrite(CVyString(L"lost"), nullptr, true);
  m_hub->WriteLine(CVyString(L"kept"));
  EXPECT_EQ(m_host.events, (Names{"device:command:\nkept\n"}));
  // No active document is set in this test, so the device is told null.
  EXPECT_EQ(device.documents, std::vector<CVyDocument*>{nullptr});
  m_hub->RemoveOutputDevice(&device);
}

TEST_F(HubInterface, WriteWithoutDocumentTakesTheCommandWindowsDocument)
{
  noru::test::services::StaticDocument shown;
  noru::test::services::StaticDocument active;
  g_activeDocument = &active;
  withMainWindow();
  // The two documents differ, so the check can tell which source was asked first.
  m_host.commandWindowDocument = &shown;
  m_hub->Write(CVyString(L"a"));
  ASSERT_EQ(m_host.prompts.size(), 1u);
  EXPECT_EQ(m_host.prompts[0].second, &shown);

  // Without a document in the command window: the active one.
  m_host.commandWindowDocument = nullptr;
  m_hub->Write(CVyString(L"b"));
  EXPECT_EQ(m_host.prompts.back().second, &active);
}

TEST_F(HubInterface, SuppressedCommandOutputIsDropped)
{
  withMainWindow();
  noru::test::services::StaticDocument document;
  m_host.suppressedDocument = &document;
  // Both settings are needed: the host returns the parser for this document, and the parser says
  // that output is suppressed.
  m_host.parser.SuppressCommandOutput(true);
  Device device("device", m_host.events);
  m_hub->AddOutputDevice(&device);

  m_hub->Write(CVyString(L"quiet"), &document);
  m_hub->WriteLine(CVyString(L"quiet"), &document);
  EXPECT_TRUE(m_host.events.empty());
  // The exact writer is not subject to it.
  m_hub->ExactWrite(CVyString(L"loud"), &document, true);
  EXPECT_EQ(m_host.events, (Names{"window:loud", "device:command:loud"}));
  m_hub->RemoveOutputDevice(&device);
}

// Output of another thread (an open running as a task) reaches the command line on the
// application thread, in its order, once that thread runs its events.
TEST_F(HubInterface, WritersFromAnotherThreadReachTheApplicationThread)
{
  withMainWindow();
  Device device("device", m_host.events);
  m_hub->AddOutputDevice(&device);
  std::unique_ptr<QThread> worker(QThread::create([this]() {
    m_hub->Write(CVyString(L"x"));
    m_hub->WriteLine(CVyString(L"x"));
    m_hub->ExactWrite(CVyString(L"x"), nullptr, true);
    m_hub->ExactWriteLine(CVyString(L"x"), nullptr, false);
  }));
  worker->start();
  // Waiting blocks this thread without running its events, so whatever the worker queued is still
  // pending at the next check.
  worker->wait();
  // Nothing was written on the worker itself.
  EXPECT_TRUE(m_host.events.empty());
  // Delivers the queued calls on this thread; without it the list would stay empty.
  QCoreApplication::processEvents();
  Names expected;
  {
    Names main;
    // Sets the worker's lines aside and leaves the host's list empty. The device writes to that
    // same list by reference, so its contents are swapped and the list itself stays in place.
    std::swap(main, m_host.events);
    m_hub->Write(CVyString(L"x"));
    m_hub->WriteLine(CVyString(L"x"));
    m_hub->ExactWrite(CVyString(L"x"), nullptr, true);
    m_hub->ExactWriteLine(CVyString(L"x"), nullptr, false);
    // Swaps back: the host has the worker's lines again, and the local list holds what the same
    // four calls give on this thread. The expected order is thus measured and not spelt out.
    std::swap(main, m_host.events);
    expected = main;
  }
  // Two empty lists would compare equal, so the next check means something only after this one.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(m_host.events, expected);
  m_hub->RemoveOutputDevice(&device);
}

TEST_F(HubInterface, DevicesAreListedOnceInTheirOrder)
{
  Names events;
  Device a("a", events);
  Device b("b", events);
  m_hub->AddOutputDevice(&a);
  m_hub->AddOutputDevice(nullptr);
  m_hub->AddOutputDevice(&b);
  // Adding a device again neither lists it twice nor moves it to the end, and the null added above
  // leaves no entry.
  m_hub->AddOutputDevice(&a);
  EXPECT_EQ(m_hub->GetOutputDevices(), (std::list<CVyOutputDevice*>{&a, &b}));
  m_hub->RemoveOutputDevice(&a);
  EXPECT_EQ(m_hub->GetOutputDevices(), (std::list<CVyOutputDevice*>{&b}));
  // The device is no longer listed; removing it again changes nothing.
  m_hub->RemoveOutputDevice(&a);
  m_hub->RemoveOutputDevice(&b);
  EXPECT_TRUE(m_hub->GetOutputDevices().empty());
}

// ---- Submission ------------------------------------------------------------------------------

TEST_F(HubInterface, TextWithoutDataRunsAsMenuMacroInTheActiveDocument)
{
  noru::test::services::StaticDocument active;
  g_activeDocument = &active;
  const OdResBufPtr answer = m_hub->SendStringToExecute(CVyString(L"LINE"));
  ASSERT_EQ(m_host.submissions.size(), 1u);
  // Refers into the vector, so it must not be used after the next submission, which may move the
  // elements.
  const Submission& s = m_host.submissions[0];
  EXPECT_EQ(s.document, &active);
  ASSERT_TRUE(s.withData);
  // No block was passed, yet one arrives, with macro symbols left active. That is what makes the
  // text run as a menu macro.
  EXPECT_FALSE(s.data.ignoreMacroSymbols);
  EXPECT_EQ(s.types, std::vector<int>{1000});
  EXPECT_EQ(s.texts, Names{"LINE"});
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(answer->restype(), RTNORM);

  // A block of the caller's own is handed on with its values, so symbols can be switched off for
  // plain text.
  Data plain;
  plain.ignoreMacroSymbols = true;
  plain.suppressCommandNames = true;
  m_hub->SendStringToExecute(CVyString(L"LINE"), &plain);
  EXPECT_TRUE(m_host.submissions[1].data.ignoreMacroSymbols);
  EXPECT_TRUE(m_host.submissions[1].data.suppressCommandNames);
}

TEST_F(HubInterface, TypedListsBecomeOneChain)
{
  const OdGePoint3d point(1, 2, 3);
  Data data;
  // The arguments alternate between a code and its value, and each value must have the C++ type
  // its code implies, as nothing checks it: a point goes by address, 2.5 as a double. The code
  // -5002 takes no value, so the end code 5000 follows it directly.
  m_hub->SendStringToExecute(&data, 5005, L"_MOVE", 5009, &point, 5001, 2.5, 5003, 7, 5010, 70000, -5002,
                             5000);
  ASSERT_EQ(m_host.submissions.size(), 1u);
  // Six codes were given before the end code, and six elements arrive; the end code is not part of
  // the chain.
  EXPECT_EQ(m_host.submissions[0].types, (std::vector<int>{5005, 5009, 5001, 5003, 5010, -5002}));
  EXPECT_EQ(m_host.submissions[0].texts[0], "_MOVE");
  EXPECT_EQ(m_host.submissions[0].document, nullptr);

  // The end code may also be 0.
  m_hub->SendStringToExecute(&data, 1000, L"_ZOOM _E", 0);
  EXPECT_EQ(m_host.submissions[1].types, std::vector<int>{1000});
}

TEST_F(HubInterface, DocumentFormHandsTheChainOnUnchanged)
{
  noru::test::services::StaticDocument document;
  noru::test::services::StaticDocument active;
  // A second document is made active so that taking it in place of the one passed would show.
  g_activeDocument = &active;
  OdResBufPtr chain = OdResBuf::newRb(1000);
  chain->setString(OdString(L"CIRCLE"));
  m_hub->SendStringToExecute(&document, nullptr, chain);
  ASSERT_EQ(m_host.submissions.size(), 1u);
  EXPECT_EQ(m_host.submissions[0].document, &document);
  // A missing block stays missing in this form, while the text form supplies one.
  EXPECT_FALSE(m_host.submissions[0].withData);

  // The chain form takes the active document.
  m_hub->SendStringToExecute(static_cast<const Data*>(nullptr), chain);
  // The cast above picks the overload, as a bare null does not say which form is meant.
  EXPECT_EQ(m_host.submissions[1].document, &active);
}

TEST_F(HubInterface, EveryFormEndsInTheDocumentForm)
{
  // Each form reaches the next through the kernel interface, so an override of the last form
  // sees all of them.
  class Counting : public CVySystemServicesImpl
  {
  public:
    using CVySystemServicesImpl::CVySystemServicesImpl;
    using CVySystemServicesImpl::SendStringToExecute;
    // Counts and then calls the base, so the submission still reaches the host. Overriding one
    // form hides the others of that name, which is why the class brings them back with a using
    // declaration.
    OdResBufPtr SendStringToExecute(CVyDocument* document, const Data* data,
                                    const OdResBufPtr& chain) override
    {
      ++calls;
      return CVySystemServicesImpl::SendStringToExecute(document, data, chain);
    }
    int calls = 0;
  } hub(&m_host);
  Data data;
  hub.SendStringToExecute(CVyString(L"a"));
  hub.SendStringToExecute(&data, 5005, L"b", 5000);
  hub.SendStringToExecute(&data, OdResBuf::newRb(1000));
  // The last call goes through the interface type, as other modules would make it.
  CVySystemServices& services = hub;
  services.SendStringToExecute(nullptr, &data, OdResBuf::newRb(1000));
  // Four calls, one for each form: text, typed list, chain and document. Equal counts here and at
  // the host show that none was submitted twice.
  EXPECT_EQ(hub.calls, 4);
  EXPECT_EQ(m_host.submissions.size(), 4u);
}

// ---- Posted expressions ----------------------------------------------------------------------

class EventCounter : public QObject
{
public:
  // Returning false lets the event travel on to the widget; the filter just counts.
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == 1267)
      ++count;
    return false;
  }
  int count = 0;
};

TEST_F(HubInterface, ThreeQueuedExpressionsPostOneEvent)
{
  withMainWindow();
  EventCounter counter;
  m_frame.widget.installEventFilter(&counter);
  Data data;
  data.disableHistory = true;
  m_hub->QueueExpr(&data, OdResBuf::newRb(1000));
  data.disableHistory = false; // a later change of the caller's block leaves the entry alone
  m_hub->QueueExpr(nullptr, OdResBuf::newRb(1000));
  m_hub->QueueExpr(nullptr, 1000, L"(princ)", 5000);
  // Delivers what is waiting for this widget. The event was posted and not sent, so the count
  // would still be zero without this call.
  QCoreApplication::sendPostedEvents(&m_frame.widget);
  // The expressions wait in the host's queue and the event is merely the signal to look there, so
  // one is enough for all three.
  EXPECT_EQ(counter.count, 1);
  ASSERT_EQ(m_host.GetPostedExprCount(), 3);

  CVySystemServicesHost::PostedExpr first, second, third;
  ASSERT_TRUE(m_host.GetPostedExpr(first));
  ASSERT_TRUE(m_host.GetPostedExpr(second));
  ASSERT_TRUE(m_host.GetPostedExpr(third));
  // The entry holds the value the block had when it was queued, although the caller has changed it
  // since.
  EXPECT_TRUE(first.data.disableHistory);
  const Data defaults;
  // A null block is stored as a default one; the whole block is compared, not a single field.
  EXPECT_EQ(std::memcmp(&second.data, &defaults, sizeof defaults), 0);
  EXPECT_EQ(std::memcmp(&third.data, &defaults, sizeof defaults), 0);
  EXPECT_EQ(third.chain->getString(), OdString(L"(princ)"));
  m_frame.widget.removeEventFilter(&counter);
}

TEST_F(HubInterface, ExpressionsQueuedBeforeTheMainWindowAreNotForgotten)
{
  // There is no window to post to yet, so the expression is just kept. The hub must not note an
  // event as pending here, or the next call would post none.
  m_hub->QueueExpr(nullptr, OdResBuf::newRb(1000));
  EXPECT_EQ(m_host.GetPostedExprCount(), 1);
  withMainWindow();
  EventCounter counter;
  m_frame.widget.installEventFilter(&counter);
  m_hub->QueueExpr(nullptr, OdResBuf::newRb(1000));
  QCoreApplication::sendPostedEvents(&m_frame.widget);
  EXPECT_EQ(counter.count, 1);
  m_frame.widget.removeEventFilter(&counter);
}

// ---- Add-in registrations --------------------------------------------------------------------

class AddInRegistrations : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The user's settings file under the names of the test program, which the reader opens for
    // itself. It is emptied before and after each test.
    m_settings =
      std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                  QCoreApplication::organizationName(), QCoreApplication::applicationName());
    m_settings->clear();
    // A path and no more: no file is created there.
    m_loader = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("addin.lsp"));
    // Loaders in the program's folder pass the trust test.
    SetVySecurity(&m_security);
  }
  void TearDown() override
  {
    m_settings->clear();
    m_settings->sync();
    // The service is a member of the fixture, so the global pointer is cleared before the member
    // is destroyed.
    SetVySecurity(nullptr);
  }
  void set(const QString& key, const QVariant& value)
  {
    m_settings->setValue(QStringLiteral("Applications/") + key, value);
  }
  std::vector<CVyAddInRegistration> read()
  {
    // Writes the pending changes to the file first, because the reader takes no settings object
    // and goes to the file itself.
    m_settings->sync();
    return ReadAddInRegistrations();
  }

  std::unique_ptr<QSettings> m_settings;
  QString m_loader;
  CVySecurityImpl m_security;
};

TEST_F(AddInRegistrations, ApplicationWithCommandsAndGroups)
{
  set(QStringLiteral("Survey/LOADER"), m_loader);
  set(QStringLiteral("Survey/LOADCTRLS"), 14);
  set(QStringLiteral("Survey/DESCRIPTION"), QStringLiteral("Survey tools"));
  set(QStringLiteral("Survey/MANAGED"), true);
  set(QStringLiteral("Survey/Commands/_TRAVERSE"), QStringLiteral("TRAVERSE"));
  set(QStringLiteral("Survey/groups/SURVEY"), QString());
  set(QStringLiteral("Survey/Other/IGNORED"), 1);

  // Under Commands the key is the global name and the value the local one. Under groups the key is
  // the name and its value does not count. A child group of another name is passed over.
  const auto registrations = read();
  ASSERT_EQ(registrations.size(), 1u);
  const CVyAddInRegistration& r = registrations[0];
  EXPECT_EQ(r.appName, CVyString(L"Survey"));
  EXPECT_EQ(r.loader, CVyString(m_loader));
  EXPECT_EQ(r.loadReasons, 14);
  EXPECT_EQ(r.description, CVyString(L"Survey tools"));
  EXPECT_TRUE(r.managed);
  EXPECT_EQ(r.globalCommandNames, std::vector<CVyString>{CVyString(L"_TRAVERSE")});
  EXPECT_EQ(r.localCommandNames, std::vector<CVyString>{CVyString(L"TRAVERSE")});
  EXPECT_EQ(r.groupNames, std::vector<CVyString>{CVyString(L"SURVEY")});
}

TEST_F(AddInRegistrations, RegistrationsThatAddNothingOrTakeDefaults)
{
  struct Case
  {
    const char* name;
    // An invalid value stands for a loader in a trusted folder.
    std::vector<std::pair<QString, QVariant>> keys;
    bool added;
    int loadReasons;
    bool managed;
  };
  // An empty loader or none at all drops the registration, whatever else it holds. Values of the
  // wrong type fall back to 0 and false, while the texts "2" and "true" are converted.
  const std::vector<Case> cases = {
    {"loader only", {{"A/LOADER", QVariant()}}, true, 0, false},
    {"empty loader with description", {{"A/LOADER", ""}, {"A/DESCRIPTION", "x"}}, false, 0, false},
    {"child groups only", {{"A/Commands/_X", "X"}}, false, 0, false},
    {"ill-typed values",
     {{"A/LOADER", QVariant()}, {"A/LOADCTRLS", "many"}, {"A/MANAGED", "perhaps"}},
     true,
     0,
     false},
    {"managed as text",
     {{"A/LOADER", QVariant()}, {"A/MANAGED", "true"}, {"A/LOADCTRLS", "2"}},
     true,
     2,
     true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same application name, so keys of the case before would otherwise count
    // as its own.
    m_settings->clear();
    for (const auto& key : c.keys)
      set(key.first, key.second.isValid() ? key.second : QVariant(m_loader));
    const auto registrations = read();
    ASSERT_EQ(registrations.size(), c.added ? 1u : 0u);
    // With no registration expected there is no first element to look at.
    if (c.added) {
      EXPECT_EQ(registrations[0].loadReasons, c.loadReasons);
      EXPECT_EQ(registrations[0].managed, c.managed);
    }
  }
}

TEST_F(AddInRegistrations, UntrustedLoaderIsRefused)
{
  CVySecurityImpl security;
  SetVySecurity(&security);
  set(QStringLiteral("Trusted/LOADER"), m_loader);
  set(QStringLiteral("Foreign/LOADER"), QStringLiteral("/nonexistent-folder/foreign.lsp"));
  const auto registrations = read();
  // The refusal concerns the foreign entry alone; the other one is still read.
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].appName, CVyString(L"Trusted"));
}

TEST_F(AddInRegistrations, WithoutASecurityServiceNoLoaderIsAccepted)
{
  set(QStringLiteral("Trusted/LOADER"), m_loader);
  // Shows that the entry itself is good, so the empty result after the service is taken away has
  // that one cause.
  ASSERT_EQ(read().size(), 1u);
  SetVySecurity(nullptr);
  EXPECT_TRUE(read().empty());
}

TEST_F(AddInRegistrations, RecordIsMadeWithTheSettersInOrder)
{
  struct Record
  {
    Names* calls;
    void SetAppName(const CVyString& v) { calls->push_back("name " + text(v)); }
    void SetLoadReasons(int v) { calls->push_back("reasons " + std::to_string(v)); }
    void SetAppDesc(const CVyString& v) { calls->push_back("description " + text(v)); }
    void SetManaged(bool v) { calls->push_back(std::string("managed ") + (v ? "1" : "0")); }
    void SetGroupNames(const std::vector<CVyString>& v)
    {
      calls->push_back("groups " + std::to_string(v.size()));
    }
    // Takes the first name, so the test must give at least one; an empty list would throw.
    void SetLocalCommandNames(const std::vector<CVyString>& v) { calls->push_back("local " + text(v.at(0))); }
    void SetGlobalCommandNames(const std::vector<CVyString>& v)
    {
      calls->push_back("global " + text(v.at(0)));
    }
  };
  struct Registry
  {
    // Declared before the record, which is built with its address.
    Names calls;
    Record record{&calls};
    Record* CreateAppInfo(const CVyString& file)
    {
      calls.push_back("create " + text(file));
      return &record;
    }
  } registry;
  CVyAddInRegistration r;
  r.appName = CVyString(L"Survey");
  r.loader = CVyString(L"/x/survey.lsp");
  r.loadReasons = 2;
  r.description = CVyString(L"d");
  r.localCommandNames = {CVyString(L"TRAVERSE")};
  r.globalCommandNames = {CVyString(L"_TRAVERSE")};
  ApplyAddInRegistration(registry, r);
  // The setters are called for defaults too: "managed 0" and "groups 0" come from fields the test
  // did not fill.
  EXPECT_EQ(registry.calls, (Names{"create /x/survey.lsp", "name Survey", "reasons 2", "description d",
                                   "managed 0", "groups 0", "local TRAVERSE", "global _TRAVERSE"}));
}
} // namespace

// ---- Operations through the kernel interface ------------------------------------------------

TEST_F(HubInterface, PropertiesWindowRequestsReachTheMainWindow)
{
  class Frame : public noru::test::FakeMainFrame
  {
  public:
    void ShowPropertiesWindow(bool show) override { requests.push_back(show); }
    std::vector<bool> requests;
  } frame;
  // The requests go through the interface type, so the hub's overrides are what is tested.
  CVySystemServices& services = *m_hub;
  services.ShowPropertiesWindow(true); // no main window yet: nothing happens
  m_host.mainFrame = &frame;
  services.ShowPropertiesWindow(true);
  services.ShowPropertiesWindow(false);
  EXPECT_EQ(frame.requests, (std::vector<bool>{true, false}));
  // The frame belongs to this test and is gone before TearDown() destroys the hub, so the host
  // must not keep pointing at it.
  m_host.mainFrame = nullptr;
}

TEST_F(HubInterface, OemVersionIsKeptThroughTheKernelInterface)
{
  CVySystemServices& services = *m_hub;
  // Empty until set, and the value set through the interface is the one the hub's own getter
  // gives.
  EXPECT_TRUE(services.GetOEMVersion().isEmpty());
  services.SetOEMVersion(CVyString(L"Partner 4.2"));
  EXPECT_EQ(services.GetOEMVersion(), CVyString(L"Partner 4.2"));
  EXPECT_EQ(m_hub->GetOEMVersion(), CVyString(L"Partner 4.2"));
}

// ---- Exit ------------------------------------------------------------------------------------

TEST_F(HubInterface, ExitEndsTheLoopAndRaisesTheExitingState)
{
  // This test starts no event loop, so the call comes back and the raised state can be checked.
  m_hub->ExitApplication(3);
  EXPECT_TRUE(m_hub->IsApplicationExiting());
}

TEST(HubExitDeathTest, CrashOnExitEndsTheProcessAbnormally)
{
  class CrashingHost : public noru::test::services::RecordingHost
  {
  public:
    // The count is declared before the switches and therefore already holds 2, the length of the
    // list, when they are built from it.
    CrashingHost()
      : crashSwitches(argCount, nullptr, QStringList{QStringLiteral("noru"), QStringLiteral("-crashonexit")})
    {}
    const CVyStartupSwitches* GetStartupSwitches() const override { return &crashSwitches; }
    int argCount = 2;
    CVyStartupSwitches crashSwitches;
  };
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The host and the hub are made inside the statement because it runs in a child process. The
  // test passes if that process ends by a signal or with a code other than zero; the empty pattern
  // accepts whatever it prints.
  EXPECT_DEATH(
    {
      CrashingHost host;
      ASSERT_TRUE(host.crashSwitches.IsCrashOnExit());
      CVySystemServicesImpl hub(&host);
      hub.ExitApplication(0);
    },
    "");
}
