// The document manager with the real DOCINIT of the outside commands: opening and creating in two
// passes, cancelled creations, recovery with its audit report, numbers, closing and activation.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "EdCommandStack.h"
#include "EdExceptions.h"
#include "DbSelectionSet.h"
#include "EdUserIO.h"
#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "cvycommand.h"
#include "cvydwlfilemanager.h"
#include "cvyeditor.h"
#include "Editor.h"
#include <QCoreApplication>
#include "cvyexpressionparser.h"
#include "EdEditorImpl.h"
#include "RxSysRegistry.h"
#include "cvyfiledata.h"
#include "cvydocumentmanagerimpl.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyhistorystacks.h"
#include "cvydatabasehistory.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "cvygdidisplay.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::documents
{
namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(text.str()); }

// Answers the command's prompts with the values of a chain, in order.
class ChainIO : public OdEdUserIO
{
public:
  std::deque<OdResBufPtr> values;

  // Hands out the values first in, first out. A prompt beyond the last value throws a cancel, as
  // if the user had broken off, so a command that asks too much ends instead of waiting.
  OdResBufPtr next()
  {
    if (values.empty())
      throw OdEdCancel();
    OdResBufPtr value = values.front();
    values.pop_front();
    return value;
  }
  int getInt(const OdString&, int, int, const OdString&, OdEdInputTracker*) override
  {
    OdResBufPtr value = next();
    // The chain carries whole numbers in two widths, and reading one with the wrong getter would
    // fail, so the type decides.
    return value->restype() == OdResBuf::kRtInt16 ? value->getInt16() : value->getInt32();
  }
  OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdInputTracker*) override
  {
    OdResBufPtr value = next();
    // An element that is not a string answers as empty text but is still used up, which keeps the
    // later prompts in step with the chain.
    return value->restype() == OdResBuf::kRtString ? value->getString() : OdString();
  }
  int getKeyword(const OdString&, const OdString&, int, int, OdEdInputTracker*) override
  {
    // Only whole numbers and strings are answered from the chain. This prompt and the other
    // interactive ones below cancel the command at once.
    throw OdEdCancel();
  }
  double getReal(const OdString&, int, double, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  void putString(const OdString&) override {}
  std::shared_ptr<OdCmColor> getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                        OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdString getFilePath(const OdString&, int, const OdString&, const OdString&, const OdString&,
                       const OdString&, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdGePoint3d getLASTPOINT() const override { return OdGePoint3d(); }
  void setLASTPOINT(const OdGePoint3d&) override {}
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdGePoint3d getPoint(const OdString&, int, const OdGePoint3d*, const OdString&, OdEdPointTracker*) override
  {
    throw OdEdCancel();
  }
  double getAngle(const OdString&, int, double, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  double getDist(const OdString&, int, double, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  void setPickfirst(OdDbSelectionSet*) override {}
  OdSmartPtr<OdDbSelectionSet> pickfirst() override { return OdSmartPtr<OdDbSelectionSet>(); }
  OdCmColor getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdSmartPtr<OdDbSelectionSet> select(const OdString&, int, const OdDbSelectionSet*, const OdString&,
                                      OdEdInputTracker*, OdGePoint3dArray*) override
  {
    throw OdEdCancel();
  }
};

// The command context DOCINIT runs under: the document it was sent to and the chain's values.
class DocInitContext : public FakeCommandContext
{
public:
  // A static object is not deleted by reference counting, so it can be a plain member and lives
  // exactly as long as the context.
  OdStaticRxObject<ChainIO> io;
  OdEdUserIO* userIO() override { return &io; }
};

// Everything the reactors heard, one line per notification.
class LogReactor : public CVyDocumentManagerReactor
{
public:
  QStringList log;
  // Counting does nothing, because the fixture owns the reactor as a member and takes it off the
  // manager itself.
  void addRef() override {}
  void release() override {}
  void DocumentCreateStarted(CVyDocument*) override { log << QStringLiteral("CreateStarted"); }
  void DocumentCreated(CVyDocument*) override { log << QStringLiteral("Created"); }
  void DocumentToBeDestroyed(CVyDocument*) override { log << QStringLiteral("ToBeDestroyed"); }
  void DocumentDestroyed(CVyDocument*, const CVyString&) override { log << QStringLiteral("Destroyed"); }
  void DatabaseAttached(CVyDocument*) override { log << QStringLiteral("DatabaseAttached"); }
  void DatabaseDetached(CVyDocument*) override { log << QStringLiteral("DatabaseDetached"); }
  void DocumentToBeActivated(CVyDocument*) override { log << QStringLiteral("ToBeActivated"); }
  void DocumentToBeDeactivated(CVyDocument*) override { log << QStringLiteral("ToBeDeactivated"); }
  void DocumentActivated(CVyDocument*) override { log << QStringLiteral("Activated"); }
  void DocumentCreateCanceled(CVyDocument*) override { log << QStringLiteral("CreateCanceled"); }
  void DocumentBecameCurrent(CVyDocument*) override { log << QStringLiteral("BecameCurrent"); }
  void DocumentActivationModified(bool on) override
  {
    // The bool is printed as a number, so the log reads "ActivationModified 1" or
    // "ActivationModified 0".
    log << QStringLiteral("ActivationModified %1").arg(on);
  }
  void DocumentPreOpen(CVyDocument*, const CVyString&, int, int flags) override
  {
    log << QStringLiteral("PreOpen %1").arg(flags);
  }
};

// The hub with the program's document manager; commands sent to a document run DOCINIT there.
class ManagerHub : public DrawingTestHub
{
public:
  CVyDocumentManagerImpl real;
  std::vector<OdResBufPtr> chains;
  std::vector<CVyExpressionParserData> data;

  CVyDocumentManager* GetVyDocumentManager() override { return &real; }
  // Runs the command at once and returns only when it is done, so the manager finds the result of
  // DOCINIT as soon as the call is back. The chain and the parser data are recorded before that,
  // for the tests to look at.
  OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData* parserData,
                                  const OdResBufPtr& chain) override
  {
    chains.push_back(chain);
    // Keeps a copy, as the caller's block need not outlive the call; a null pointer is recorded as
    // a default block.
    data.push_back(parserData ? *parserData : CVyExpressionParserData());
    OdStaticRxObject<DocInitContext> context;
    context.document = document;
    OdResBufPtr link = chain;
    // The first element is the command's name and no answer to a prompt; the values start with the
    // next one.
    OdString name = link->getString();
    for (link = link->next(); !link.isNull(); link = link->next())
      if (link->restype() != OdResBuf::kRtNone)
        context.io.values.push_back(link);
    // Cuts off what stands before the underscore: "._DOCINIT" is looked up as "_DOCINIT".
    OdEdCommandPtr command = odedRegCmds()->lookupCmd(name.mid(name.find(L'_')));
    auto* vyCommand = dynamic_cast<CVyCommand*>(command.get());
    // A name that is not registered, or a command of another class, leaves a null pointer here and
    // gives RTERROR without running anything.
    OdResBufPtr result = OdResBuf::newRb(vyCommand ? vyCommand->Execute(&context) : RTERROR);
    return result;
  }
};

// Puts the real manager behind the system services and loads the module with the real DOCINIT, so
// that opening goes through the whole round: the manager sends a chain, the hub runs the command,
// and the command calls the manager again.
class DocumentManagerTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    // The hub takes over the host made by the base fixture, so this has to follow the base SetUp.
    managerHub.host = host.get();
    SetVySystemServices(&managerHub);
    CVyDocumentManagerImpl::InstallActiveDocumentProviders();
    CVyDocumentManagerImpl::InstallLoadFunctions();
    // The module is loaded by its bare name, so the folder must be on the search path first.
    odrxSetModuleSearchPath({OdString(QString::fromUtf8(NORU_TEST_MODULE_DIR).toStdWString())});
    // Loading registers the commands; without it the hub's lookup finds no DOCINIT and every
    // opening fails.
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"VYCommands", false).isNull());
    manager().AddReactor(&reactor);
  }
  void TearDown() override
  {
    // The reactor goes first, then the documents are closed while the command module and the hub
    // are still in place. The base fixture gets its own hub back before it tears down.
    manager().RemoveReactor(&reactor);
    manager().Destroy();
    odrxDynamicLinker()->unloadModule(L"VYCommands");
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }

  CVyDocumentManagerImpl& manager() { return managerHub.real; }

  QString write(const QString& name, const QByteArray& bytes)
  {
    // The file is flushed and closed when the function returns, so the caller can open the path at
    // once.
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The shortest DXF text that loads: nothing but the end-of-file group.
  QString drawing(const QString& name) { return write(name, "0\nEOF\n"); }

  QTemporaryDir folder;
  ManagerHub managerHub;
  OdStaticRxObject<LogReactor> reactor;
};

TEST_F(DocumentManagerTest, OpeningADrawingThroughDocInitGivesAnActiveDocumentInTheEventOrder)
{
  const QString path = drawing(QStringLiteral("plan.dxf"));
  CVyDocument* opened = manager().OpenDocument(CVyString(path), nullptr, 0UL, OdString(L"secret"));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(manager().GetActiveDocument(), opened);
  EXPECT_EQ(manager().GetDocumentCount(), 1);
  ASSERT_NE(opened->GetVyDatabase(), nullptr);
  EXPECT_EQ(opened->GetVyDatabase()->GetFileData()->GetFileName().toQString(), path);
  // The drawing is attached before the document counts as created, and only a created document is
  // activated. Reactors that need the drawing can rely on it from DatabaseAttached on.
  EXPECT_EQ(reactor.log,
            QStringList({"CreateStarted", "PreOpen 0", "DatabaseAttached", "Created", "ToBeActivated",
                         "ActivationModified 1", "Activated", "BecameCurrent"}));
  EXPECT_EQ(manager().GetDocumentByFileName(CVyString(path)), opened);
  // The lookup by file name heeds case: the same path in capitals finds nothing.
  EXPECT_EQ(manager().GetDocumentByFileName(CVyString(path.toUpper())), nullptr);

  // The long chain: the mode, the active number, pass-through, code page, flags, password, an
  // empty text, the file and the placeholder; none of it goes to a history.
  ASSERT_EQ(managerHub.chains.size(), 1u); // DOCINIT calls the manager itself
  OdResBufPtr link = managerHub.chains.front();
  EXPECT_EQ(qs(link->getString()), QStringLiteral("._DOCINIT"));
  std::vector<int> numbers;
  QStringList texts;
  // Sorts the elements into numbers and texts, so the order is checked within each kind but not
  // between the two.
  for (link = link->next(); !link.isNull(); link = link->next()) {
    if (link->restype() == OdResBuf::kRtString)
      texts << qs(link->getString());
    else if (link->restype() == OdResBuf::kRtInt16)
      numbers.push_back(link->getInt16());
    else
      numbers.push_back(link->getInt32());
  }
  // In the order given above: mode 41, active number -1 since no document is open yet,
  // pass-through 0, code page -1, flags 0 and placeholder 0.
  EXPECT_EQ(numbers, (std::vector<int>{41, -1, 0, -1, 0, 0}));
  // The empty text must stay in the chain: DOCINIT takes its answers by position, and leaving it
  // out would shift the file name into its place.
  EXPECT_EQ(texts, QStringList({"secret", "", path}));
  // The block allows the hidden command and nothing else: DOCINIT's own flags keep the password
  // off the command line and out of the history.
  const CVySystemServices::CVyExpressionParserData& data = managerHub.data.front();
  EXPECT_TRUE(data.hiddenCommandAllowed);
  EXPECT_FALSE(data.disableHistory);
  EXPECT_FALSE(data.suppressCommandOutput);
  EXPECT_FALSE(data.suppressSystemOutput);
  EXPECT_FALSE(data.suppressCommandNames);
}

TEST_F(DocumentManagerTest, AFileThatCannotBeReadLeavesNoDocument)
{
  const QString path = write(QStringLiteral("broken.dxf"), "this is no drawing");
  EXPECT_EQ(manager().OpenDocument(CVyString(path), nullptr, 0UL, OdString::kEmpty), nullptr);
  EXPECT_EQ(manager().GetDocumentCount(), 0);
  EXPECT_EQ(manager().GetActiveDocument(), nullptr);
  // Reading fails after the pre-open, so no drawing is attached and the document never counts as
  // created. Every CreateStarted is still answered, here by CreateCanceled.
  EXPECT_EQ(reactor.log, QStringList({"CreateStarted", "PreOpen 0", "CreateCanceled"}));
}

TEST_F(DocumentManagerTest, ARecoverOpenWritesTheAuditReportOnlyWhenAuditctlIsOn)
{
  for (short auditctl : {short(1), short(0)}) {
    SCOPED_TRACE(auditctl);
    // A folder of its own for each round, or the report of the first would still be there in the
    // second.
    QTemporaryDir own;
    const QString path = own.filePath(QStringLiteral("plan.dxf"));
    QFile::copy(drawing(QStringLiteral("source.dxf")), path);
    host->setAUDITCTL(auditctl);
    // The value 1 asks for recovery; 0 in the first test was a plain opening.
    manager().OpenDocument(CVyString(path), nullptr, 1UL, OdString::kEmpty);
    // The report lies beside the drawing under the same base name: plan.dxf gives plan.adt.
    EXPECT_EQ(QFileInfo::exists(own.filePath(QStringLiteral("plan.adt"))), auditctl == 1);
    // Closes the round's document while its folder still exists, and leaves the manager empty for
    // the next round.
    manager().Destroy();
  }
}

TEST_F(DocumentManagerTest, ARecoverOpenOfAnUnknownSuffixReadsByTheFirstBytes)
{
  // The suffix says nothing about the format. The text has the letters AC further in and not at
  // its start, which marks a DXF.
  const QString path =
    write(QStringLiteral("plan.bak"), "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nEOF\n");
  CVyDocument* opened = manager().OpenDocument(CVyString(path), nullptr, 1UL, OdString::kEmpty);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetVyDatabase()->GetFileData()->GetFileType(), CVyFileData::kDXF);
}

TEST_F(DocumentManagerTest, ANewDrawingWithoutTemplateIsUntitledAndNamedAutomatically)
{
  CVyDocument* made = manager().NewDocument(CVyString(), 0UL, OdString::kEmpty, CVyString());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(manager().GetActiveDocument(), made);
  auto* database = dynamic_cast<CVyDatabaseImpl*>(made->GetVyDatabase());
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->IsTitled());
  EXPECT_TRUE(database->GetFileData()->IsNew());
  EXPECT_TRUE(database->GetFileData()->GetFileName().toQString().startsWith(QStringLiteral("Drawing")));
  // The second argument of NewDocument chooses the units: 0 gives metric here, 1 gives English for
  // the second drawing.
  EXPECT_EQ(database->getMEASUREMENT(), OdDb::kMetric);

  CVyDocument* second = manager().NewDocument(CVyString(), 1UL, OdString::kEmpty, CVyString(L"Plan A"));
  ASSERT_NE(second, nullptr);
  // A name given by the caller is taken as it stands, whereas the empty one above was replaced by
  // an automatic name.
  EXPECT_EQ(second->GetVyDatabase()->GetFileData()->GetFileName().toQString(), QStringLiteral("Plan A"));
  EXPECT_EQ(second->GetVyDatabase()->getMEASUREMENT(), OdDb::kEnglish);
  EXPECT_NE(database->GetFileData()->GetFileName(), second->GetVyDatabase()->GetFileData()->GetFileName());
}

TEST_F(DocumentManagerTest, ATemplateThatDoesNotLoadStillGivesANewDrawing)
{
  // The template was never written, so loading it must fail; the caller still gets a document with
  // a drawing of its own.
  CVyDocument* made = manager().NewDocument(CVyString(folder.filePath(QStringLiteral("missing.dwt"))));
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->GetVyDatabase(), nullptr);
}

TEST_F(DocumentManagerTest, ClosedNumbersAreGivenAgainLowestFirst)
{
  // The vector keeps its own references, so a document can still be passed to the manager after it
  // was closed.
  std::vector<OdSmartPtr<CVyDocumentImpl>> documents;
  for (int i = 0; i < 4; ++i) {
    documents.push_back(OdRxObjectImpl<CVyDocumentImpl>::createObject());
    manager().AdoptDocument(documents.back().get());
  }
  // The four documents took 0 to 3, so 4 is the next number.
  EXPECT_EQ(manager().GetFreeVyNumber(), 4);
  ASSERT_TRUE(manager().CloseDocument(documents[2].get())); // numbers 0, 1 and 3 stay
  EXPECT_EQ(manager().GetFreeVyNumber(), 2);
  manager().CloseDocument(documents[0].get());
  // Now 0 and 2 are both free, and the lower one is offered first.
  EXPECT_EQ(manager().GetFreeVyNumber(), 0);
  // A document the manager no longer holds is refused, so closing twice does no second round of
  // work.
  EXPECT_FALSE(manager().CloseDocument(documents[0].get()));
  // Indexes end one below the count: with two documents left, index 2 answers null.
  EXPECT_EQ(manager().GetDocumentByIndex(static_cast<OdUInt16>(manager().GetDocumentCount())), nullptr);
}

TEST_F(DocumentManagerTest, ActivationByDocumentTellsTheChangeInOrder)
{
  CVyDocument* first = manager().NewDocument(CVyString());
  CVyDocument* second = manager().NewDocument(CVyString());
  ASSERT_NE(second, nullptr);
  reactor.log.clear();
  // The answer is the document that was active before the call. A new document becomes active, so
  // that is the second.
  EXPECT_EQ(manager().SetActiveDocumentImpl(first), second);
  EXPECT_EQ(reactor.log, QStringList({"ToBeDeactivated", "ActivationModified 0", "ToBeActivated",
                                      "ActivationModified 1", "Activated", "BecameCurrent"}));
  reactor.log.clear();
  // Activating the active document changes nothing and tells nobody; the log stays empty to the
  // end of the test.
  EXPECT_EQ(manager().SetActiveDocumentImpl(first), first);
  manager().DocumentActiveEnable(false);
  // While activation is off, the switch is refused and the answer is the document that stays
  // active. A new document would have to be activated, so none is made.
  EXPECT_EQ(manager().SetActiveDocumentImpl(second), first);
  EXPECT_EQ(manager().NewDocument(CVyString()), nullptr);
  EXPECT_TRUE(reactor.log.isEmpty());
  // Activation is turned on again before the fixture closes the remaining documents.
  manager().DocumentActiveEnable(true);
}

TEST_F(DocumentManagerTest, ClosingTheActiveDocumentActivatesTheLastAndGivesBackOnlyItsOwnLock)
{
  const QString mine = drawing(QStringLiteral("mine.dxf"));
  const QString theirs = drawing(QStringLiteral("theirs.dxf"));
  CVyDocument* first = manager().OpenDocument(CVyString(mine), nullptr, 0UL, OdString::kEmpty);
  ASSERT_NE(first, nullptr);
  // An ordinary opening takes the lock, which is the one that has to vanish when this document is
  // closed.
  ASSERT_TRUE(first->GetVyDatabase()->GetFileData()->IsLocked());
  // Opened read-only: this instance holds no lock, so a lock file beside it is somebody else's.
  CVyDocument* second = manager().OpenDocument(CVyString(theirs), nullptr, 2UL, OdString::kEmpty);
  ASSERT_NE(second, nullptr);
  const QString foreignLock = CVyDwlFileManager::GetDwlFileName(CVyString(theirs)).toQString();
  // The lock file's name is derived from the drawing's path, and the drawing lies in the same
  // folder, so writing the bare name there puts it in the right place.
  write(QFileInfo(foreignLock).fileName(), "user=someone\n");
  CVyDocument* third = manager().NewDocument(CVyString());
  ASSERT_EQ(manager().GetActiveDocument(), third);

  // The third document was active. Going back to the second makes the one to be closed the active
  // one, with another left to follow it.
  manager().SetActiveDocument(second);
  reactor.log.clear();
  EXPECT_TRUE(manager().CloseDocument(second));
  // Closing removes a lock file only if this instance holds the lock; otherwise it would open
  // somebody else's drawing to a second writer.
  EXPECT_TRUE(QFileInfo::exists(foreignLock));
  EXPECT_EQ(manager().GetActiveDocument(), third);
  // The deactivation comes before the destruction, and the next document is activated only when
  // the old one is gone. Unlike a plain switch, no ActivationModified is sent.
  EXPECT_EQ(reactor.log, QStringList({"ToBeDeactivated", "ToBeDestroyed", "DatabaseDetached", "Destroyed",
                                      "ToBeActivated", "Activated", "BecameCurrent"}));

  CVyDatabase* database = first->GetVyDatabase();
  EXPECT_TRUE(manager().CloseDocument(first));
  EXPECT_FALSE(QFileInfo::exists(CVyDwlFileManager::GetDwlFileName(CVyString(mine)).toQString()));
  (void)database;
  // The first document was not the active one, so closing it moves no activation.
  EXPECT_EQ(manager().GetActiveDocument(), third);
}
} // namespace
} // namespace noru::test::documents

namespace noru::test::documents
{
namespace
{
// One file content with the expected answer; the format is empty where nothing is recognised.
struct FormatCase
{
  QByteArray bytes;
  bool recognised;
  const char* format;
};
} // namespace

TEST(DocumentManagerFormat, TheFirstLettersAndDigitsOfAFileGiveItsFormat)
{
  // Bytes that are neither letters nor digits are passed over, so "(DWF V06.00)" starts with DWF
  // and the two control bytes before PCAD do not count. AC at the start means dwg, AC further in
  // means dxf.
  const FormatCase cases[] = {
    {"AC1032\x01\x02", true, "dwg"},
    {"  ac1015 binary", true, "dwg"}, // leading blanks are no letters; case does not matter
    {"0\nSECTION\n9\n$ACADVER\n1\nAC1032\n", true, "dxf"}, // "AC" further in
    {"(DWF V06.00)", true, "dwf"},
    {"\x01\x02PCAD 14 data", true, "zaz"},
    {"A", false, ""}, // one byte decides alone and finds nothing
    {"plain text", false, ""},
    {"\xC4\xD6\xDC", false, ""}, // Latin-1 letters are collected, but form no rule
    {"", false, ""},
  };
  QTemporaryDir folder;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    // The name has no suffix, so the content alone can decide.
    const QString path = folder.filePath(QStringLiteral("sample"));
    QFile file(path);
    // The same file is written for each case, so it is cut to zero first; a longer content before
    // would leave its tail behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    // A value from before the call must not survive: the format has to come back empty when
    // nothing is recognised.
    QString format = QStringLiteral("stale");
    EXPECT_EQ(CVyDocumentManagerImpl::guessFormat(path, format), c.recognised);
    EXPECT_EQ(format.toStdString(), c.format);
  }
  QString format = QStringLiteral("stale");
  // A file that cannot be opened counts as not recognised and clears the format too.
  EXPECT_FALSE(CVyDocumentManagerImpl::guessFormat(folder.filePath(QStringLiteral("missing")), format));
  EXPECT_TRUE(format.isEmpty());
}

// Only the first hundred bytes count, and any bytes at all give an answer without harm.
TEST(DocumentManagerFormat, MutatedFilesAreSniffedSafelyFromTheirFirstHundredBytes)
{
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("mutated"));
  const QString headPath = folder.filePath(QStringLiteral("head"));
  const QByteArray seeds[] = {"AC1032 drawing", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n",
                              "(DWF V06.00)", "PCAD"};
  // The fixed seed gives the same mutations in every run, so a failing round can be repeated.
  std::mt19937 random(27);
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = seeds[round % 4];
    // One to eight edits per round, each changing, inserting or removing one byte.
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      // The deletions can empty the shortest seed, PCAD, and a remainder by size 0 is undefined.
      // Position 0 still serves for an insertion then.
      const int at = bytes.isEmpty() ? 0 : int(random() % bytes.size());
      switch (random() % 3) {
      case 0:
        if (!bytes.isEmpty())
          bytes[at] = char(random() % 256);
        break;
      case 1:
        bytes.insert(at, char(random() % 256));
        break;
      default:
        bytes.remove(at, 1);
      }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // The hundred blanks push the letters AC to offset 100 or beyond, even when no mutated bytes
    // are left. Reading too far would find them and change the answer.
    file.write(QByteArray(100, ' ') + "AC"); // past the first hundred bytes: never read
    file.close();
    QString format;
    const bool recognised = CVyDocumentManagerImpl::guessFormat(path, format);
    // The return value and the format must agree: a recognised file has a name for its format, an
    // unrecognised one has none.
    EXPECT_EQ(recognised, !format.isEmpty());
    QFile head(headPath);
    ASSERT_TRUE(head.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The second file has the mutated bytes without the tail. No seed grows near a hundred bytes,
    // so nothing is cut off, and the two files differ only in blanks and the unread letters.
    head.write(bytes.left(100));
    head.close();
    QString headFormat;
    // The same answer for both files shows that the tail had no influence.
    EXPECT_EQ(CVyDocumentManagerImpl::guessFormat(headPath, headFormat), recognised);
    EXPECT_EQ(headFormat, format);
  }
}

TEST_F(DocumentManagerTest, WithSdiTheActiveDocumentTakesTheNewDrawing)
{
  CVyDocument* first = manager().NewDocument(CVyString());
  ASSERT_NE(first, nullptr);
  // Set only after the first document exists, as the test needs an active document to take the new
  // drawing.
  host->setSDI(true);
  reactor.log.clear();
  const QString path = drawing(QStringLiteral("plan.dxf"));
  EXPECT_EQ(manager().OpenDocument(CVyString(path), nullptr, 3UL, OdString::kEmpty), nullptr); // mode 39
  // The one chain is from making the first document: the refused opening sent no command at all.
  EXPECT_TRUE(managerHub.chains.size() == 1u);
  // The answer is the existing document with its drawing exchanged, so the count stays at 1 and
  // reactors hear neither a creation nor an activation.
  EXPECT_EQ(manager().OpenDocument(CVyString(path), nullptr, 0UL, OdString::kEmpty), first);
  EXPECT_EQ(manager().GetDocumentCount(), 1);
  EXPECT_EQ(first->GetVyDatabase()->GetFileData()->GetFileName().toQString(), path);
  EXPECT_FALSE(reactor.log.contains(QStringLiteral("CreateStarted")));
  EXPECT_FALSE(reactor.log.contains(QStringLiteral("Created")));
  EXPECT_FALSE(reactor.log.contains(QStringLiteral("Activated")));
  ASSERT_EQ(managerHub.chains.size(), 2u);
  // The element after the name is the mode. Here it is 33, where the opening in a new document
  // sent 41.
  EXPECT_EQ(managerHub.chains.back()->next()->getInt16(), 33); // the short chain in the active document
  host->setSDI(false);
}
} // namespace noru::test::documents

namespace noru::test::documents
{
TEST_F(DocumentManagerTest, TheOpenFlagsAndThePlaceholderReachTheDrawingsFileData)
{
  const QString path = drawing(QStringLiteral("plan.dxf"));
  // The third argument can also carry the address of such a block instead of plain flags. It is
  // only read during the call, so a local variable is enough here.
  VyOpenDocumentArgs args;
  args.mode = 0;
  args.flags = 2; // read-only
  args.placeholder = 1;
  CVyDocument* opened = manager().OpenDocument(CVyString(path), nullptr,
                                               reinterpret_cast<unsigned long>(&args), OdString::kEmpty);
  ASSERT_NE(opened, nullptr);
  CVyFileData* data = opened->GetVyDatabase()->GetFileData();
  EXPECT_TRUE(data->IsReadOnly());
  // Read-only and locked exclude each other: the opening with flag 2 takes no lock.
  EXPECT_FALSE(data->IsLocked());
  // The number 1 arrives in the file data as a text property, having passed through the chain and
  // DOCINIT.
  EXPECT_EQ(data->GetPropertyMap().value(QStringLiteral("placeholder")).toString(),
            QStringLiteral("placeholder"));
  EXPECT_TRUE(reactor.log.contains(QStringLiteral("PreOpen 2")));
  // A mode that neither creates nor names a document does nothing.
  VyOpenDocumentArgs badMode;
  badMode.mode = 44;
  EXPECT_EQ(manager().OpenDocument(CVyString(path), nullptr, reinterpret_cast<unsigned long>(&badMode),
                                   OdString::kEmpty),
            nullptr);
  // The refused mode left the document opened before as it was and added none.
  EXPECT_EQ(manager().GetDocumentCount(), 1);
}
} // namespace noru::test::documents

namespace noru::test::documents
{
TEST_F(DocumentManagerTest, TheWindowTitleNamesTheDrawingAndTheBlockEditedInPlace)
{
  // Documents get a window only while a factory is set. It is taken away right after the creation,
  // so that later documents are made without one.
  CVyDocumentWindowImpl::InstallFactory();
  CVyDocument* made = manager().NewDocument(CVyString(), 0UL, OdString::kEmpty, CVyString(L"/x/y/a.dwg"));
  CVyDocumentWindow::SetFactory(nullptr);
  ASSERT_NE(made, nullptr);
  auto* window = qobject_cast<CVyDocumentWindowImpl*>(made->GetVyDocumentWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetDocument(), made);
  window->UpdateLayoutTabs();
  // The title has the file name without its folder. Qt shows the [*] as the mark of a modified
  // window, or leaves it out.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("a.dwg[*]"));
  auto* refEdit =
    dynamic_cast<CVyRefEditHistory*>(made->GetVyDatabase()->GetDatabaseHistory()->Get(CVyString(L"REFEDIT")));
  ASSERT_NE(refEdit, nullptr);
  refEdit->SetREFEDITNAME(CVyString(L"BLK1"));
  // Setting the file again builds the title anew, now with the reference's name in front: BLK1,
  // "-in-" and a.dwg.
  window->setCurrentFile(QStringLiteral("/x/y/a.dwg"), false);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("BLK1-in-a.dwg[*]"));
  refEdit->SetREFEDITNAME(CVyString());
  // The window goes with its document.
  QPointer<QWidget> kept(window);
  manager().CloseDocument(made);
  // A QPointer turns null when its widget is deleted, so the window must be gone by the time
  // CloseDocument returns and not at some later event.
  EXPECT_TRUE(kept.isNull());
}
} // namespace noru::test::documents

namespace noru::test::documents
{
namespace
{
// Refuses a close as long as the switch is on and counts how often the editor reports a refusal.
class Vetoer : public CVyEditorReactor
{
public:
  bool vetoing = true;
  int vetoed = 0;
  void beginClose(OdDbDatabase*) override
  {
    if (vetoing)
      veto();
  }
  void closeVetoed(OdDbDatabase*) override { ++vetoed; }
};
} // namespace

TEST_F(DocumentManagerTest, AVetoedCloseKeepsTheActiveDocumentAndItsLock)
{
  // The classes may already be registered by another test. Only what is registered here is taken
  // back at the end, in the reverse order, as the editor class builds on the others.
  const bool registered = CVyEditor::desc() != nullptr;
  if (!registered) {
    CVyEditorReactor::rxInit();
    CVyEditorReactor_private::rxInit();
    CVyEditor::rxInit();
  }
  CVyEditorPtr editor = CVyEditor::createObject();
  OdEditorImplPtr sdkEditor = OdEditorImpl::cast(odedEditor().get());
  // The replacement takes over the state of the running editor before it stands in the registry in
  // its place, under both keys.
  editor->CopyFrom(sdkEditor.get());
  odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, editor.get());
  odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, editor.get());
  OdStaticRxObject<Vetoer> vetoer;
  editor->addReactor(&vetoer);

  const QString path = drawing(QStringLiteral("plan.dxf"));
  CVyDocument* first = manager().OpenDocument(CVyString(path), nullptr, 0UL, OdString::kEmpty);
  CVyDocument* second = manager().NewDocument(CVyString());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The new drawing had become active, and only the close of the active document asks the
  // reactors.
  manager().SetActiveDocument(first);
  reactor.log.clear();
  EXPECT_FALSE(manager().CloseDocument(first));
  EXPECT_EQ(vetoer.vetoed, 1);
  EXPECT_EQ(manager().GetActiveDocument(), first);
  EXPECT_TRUE(first->GetVyDatabase()->GetFileData()->IsLocked());
  // The refusal comes before any notification: the reactors are not told of a deactivation that
  // then does not happen.
  EXPECT_TRUE(reactor.log.isEmpty());
  // Only the active document's close can be vetoed: the walk closes the other and goes on.
  manager().Destroy();
  // The second document is gone and the vetoed first remains, so Destroy can return with documents
  // still open.
  EXPECT_EQ(manager().GetDocumentCount(), 1);
  EXPECT_EQ(manager().GetDocumentByIndex(0), first);
  vetoer.vetoing = false;
  // A second walk finishes the work once nobody objects.
  manager().Destroy();
  EXPECT_EQ(manager().GetDocumentCount(), 0);

  // The vetoer is a local object, so it is taken off before it goes out of scope. The former
  // editor is put back under both keys before the replacement is released and its class
  // unregistered.
  editor->removeReactor(&vetoer);
  editor->Clear();
  odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, sdkEditor.get());
  odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, sdkEditor.get());
  editor.release();
  if (!registered) {
    CVyEditor::rxUninit();
    CVyEditorReactor_private::rxUninit();
    CVyEditorReactor::rxUninit();
  }
}
} // namespace noru::test::documents

namespace noru::test::documents
{
TEST_F(DocumentManagerTest, TypedAheadInputGoesOnInTheOpenedDrawing)
{
  // Does nothing with its tokens, so the typed-ahead input stays in the buffer until the manager
  // fetches it.
  struct IdleParser : CVyExpressionParser
  {
    IdleParser() : CVyExpressionParser(nullptr, OdResBufPtr()) {}
    void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
  };
  auto parser = std::make_unique<IdleParser>();
  CVyExpressionParser::SetStaticExpressionParser(parser.get());
  OdResBufPtr pending = OdResBuf::newRb(OdResBuf::kRtString);
  pending->setString(L"_LINE");
  parser->SetBuffer(pending, false);
  const QString path = drawing(QStringLiteral("plan.dxf"));
  VyOpenDocumentArgs args;
  args.mode = 32;
  ASSERT_NE(manager().OpenDocument(CVyString(path), nullptr, reinterpret_cast<unsigned long>(&args),
                                   OdString::kEmpty),
            nullptr);
  QStringList texts;
  OdResBufPtr link = managerHub.chains.front();
  // Stops on the last element instead of running past it, so that its type can be checked after
  // the loop.
  for (; !link->next().isNull(); link = link->next())
    if (link->restype() == OdResBuf::kRtString)
      texts << qs(link->getString());
  EXPECT_EQ(link->restype(), OdResBuf::kRtNone); // the chain ends with an end element
  // The pending command follows the file name in the same chain, and so runs after the drawing has
  // been opened.
  EXPECT_EQ(texts, QStringList({"._DOCINIT", path, "_LINE"}));
  // The input was moved and not copied; left in the buffer, _LINE would run a second time.
  EXPECT_TRUE(parser->GetBuffer().isNull());
}
} // namespace noru::test::documents

namespace noru::test::documents
{
namespace
{
class FrameReactor : public OdEditorReactor
{
public:
  std::vector<bool> moves;
  // One notification serves both cases: the flag is true for a move and false for a change of
  // size.
  void docFrameMovedOrResized(long, bool moved) override { moves.push_back(moved); }
};
} // namespace

TEST_F(DocumentManagerTest, MovingAndResizingADocumentWindowTellsTheEditorReactors)
{
  OdStaticRxObject<FrameReactor> frames;
  odedEditor()->addReactor(&frames);
  {
    CVyDocumentWindowImpl window(nullptr);
    window.resize(300, 200);
    window.show();
    // Showing the window and giving it its first size can send notifications of their own, which
    // must not count.
    frames.moves.clear();
    window.move(40, 30);
    // Delivers the events still waiting in the queue before the next change is made.
    QCoreApplication::sendPostedEvents();
    window.resize(320, 210);
    QCoreApplication::sendPostedEvents();
  }
  // The reactor is a local object, so the editor must let go of it before the test ends.
  odedEditor()->removeReactor(&frames);
  ASSERT_FALSE(frames.moves.empty());
  // Asks only that both kinds were heard. How many events a move or a resize causes depends on the
  // window system.
  EXPECT_NE(std::find(frames.moves.begin(), frames.moves.end(), true), frames.moves.end());
  EXPECT_NE(std::find(frames.moves.begin(), frames.moves.end(), false), frames.moves.end());
}
} // namespace noru::test::documents

namespace noru::test::documents
{
// A drawing opened into a window is painted once, by the window's first paint at its settled
// size, not also while it is attached (a large drawing paints for seconds).
TEST_F(DocumentManagerTest, ADrawingInAWindowIsPaintedByTheWindowOnly)
{
  CVyDocumentWindowImpl::InstallFactory();
  CVyDocument* made = manager().NewDocument(CVyString(), 0UL, OdString::kEmpty, CVyString(L"/x/y/a.dwg"));
  CVyDocumentWindow::SetFactory(nullptr);
  ASSERT_NE(made, nullptr);
  auto* document = dynamic_cast<CVyDocumentImpl*>(made);
  ASSERT_NE(document, nullptr);
  CVyDisplayDevice* device = document->GetVyPaintingDevice();
  ASSERT_NE(device, nullptr);
  QWidget* area = device->GetDisplayContext()->GetWidget();
  ASSERT_NE(area, nullptr);
  // The drawing is attached by now, and the count of 0 shows that attaching painted nothing.
  EXPECT_EQ(device->GetUpdateCount(), 0);
  area->resize(320, 200);
  // Grabbing renders the widget at once, even though it was not shown, and so stands for its first
  // paint at the size just set.
  area->grab(); // the window's paint
  // Exactly one update: a second would mean that the drawing was painted twice on its way to the
  // screen.
  EXPECT_EQ(device->GetUpdateCount(), 1);
  EXPECT_FALSE(device->GetDisplayContext()->GetPicture().isNull());
  manager().CloseDocument(made);
}
} // namespace noru::test::documents
