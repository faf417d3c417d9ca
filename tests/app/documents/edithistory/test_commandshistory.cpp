// The command and input history of a document: one list of answers per kind of prompt for the
// arrow keys, the command names, and a line in the session's "history.txt" per top-level command.

#include <QtCore/QTextStream>

#include "EdCommandStack.h"
#include "cvyaccessors.h"
#include "cvycommandtoken.h"
#include "cvysession.h"
#include "documents/cvycommandshistoryimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "namedcommand.h"

using namespace noru::test::documents;

namespace
{
class LineSession : public CVySession
{
public:
  std::vector<CVyString> lines;
  QString logText;
  QTextStream log{&logText};
  CVyString GetCmdHistoryFileName() override { return CVyString(L"history.txt"); }
  void CmdHistory(const CVyString& text) override { lines.push_back(text); }
  QTextStream& VyLog() override { return log; }
  CVyString GetSessionFolder() override { return CVyString(); }
};

using noru::test::NamedCommand;

class CommandsHistoryTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    document = &openDocument(db.get());
    history = std::make_unique<OdStaticRxObject<CVyCommandsHistoryImpl>>(document);
    vySetSession(&session);
  }
  void TearDown() override
  {
    vySetSession(nullptr);
    history.reset();
    db.release();
    DrawingTest::TearDown();
  }
  double prevReal()
  {
    OdResBufPtr item = history->GetPrevHistory(false);
    return item.isNull() ? -1.0 : item->getDouble();
  }

  LineSession session;
  CVyDatabaseImplPtr db;
  FakeDocument* document = nullptr;
  std::unique_ptr<OdStaticRxObject<CVyCommandsHistoryImpl>> history;
};

TEST_F(CommandsHistoryTest, UpArrowOffersTheAnswersOfTheWaitingKindOfPrompt)
{
  history->BeginGetDistance(nullptr);
  history->EndGetDistance(RTNORM, nullptr, 5.0);
  history->BeginGetReal(nullptr, nullptr);
  history->EndGetReal(RTNORM, nullptr, 7.0);
  history->BeginGetReal(nullptr, nullptr);
  history->EndGetReal(-5002, nullptr, 9.0); // a cancelled answer is not kept
  history->BeginGetPoint(nullptr);
  history->EndGetPoint(RTNORM, nullptr, OdGePoint3d(1, 2, 0));
  history->BeginGetCorner(nullptr);
  history->EndGetCorner(RTNORM, nullptr, OdGePoint3d(3, 4, 0));
  EXPECT_TRUE(history->IsQuiescentMode());

  history->BeginGetDistance(nullptr);
  EXPECT_EQ(prevReal(), 5.0);
  EXPECT_EQ(prevReal(), 5.0); // the oldest keeps being offered
  EXPECT_TRUE(history->GetNextHistory(false).isNull());
  history->EndGetDistance(-5002, nullptr, 0.0);

  history->BeginGetReal(nullptr, nullptr);
  EXPECT_EQ(prevReal(), 7.0);
  history->EndGetReal(-5002, nullptr, 0.0);

  // Corner and point requests share their list.
  history->BeginGetPoint(nullptr);
  EXPECT_TRUE(history->IsGetPointMode());
  OdResBufPtr point = history->GetPrevHistory(true);
  ASSERT_FALSE(point.isNull());
  EXPECT_EQ(point->restype(), OdResBuf::kRt3dPoint);
  EXPECT_EQ(point->getPoint3d(), OdGePoint3d(3, 4, 0));
  EXPECT_EQ(history->GetPrevHistory(true)->getPoint3d(), OdGePoint3d(1, 2, 0));
  history->Reset();
  EXPECT_EQ(history->GetList(CVyCommandsHistoryImpl::kPoints).Position(), 2u);
}

TEST_F(CommandsHistoryTest, EachRequestsEndPutsABrowsedListBackAndHidesTheBrowsedPoint)
{
  for (const double value : {1.0, 2.0, 3.0}) {
    history->BeginGetReal(nullptr, nullptr);
    history->EndGetReal(RTNORM, nullptr, value);
  }
  // A request ended without browsing, then one browsed back and cancelled, twice over: Up starts
  // from the newest answer each time.
  for (int round = 0; round < 2; ++round) {
    history->BeginGetReal(nullptr, nullptr);
    history->EndGetReal(-5002, nullptr, 0.0);
    history->BeginGetReal(nullptr, nullptr);
    EXPECT_EQ(prevReal(), 3.0) << round;
    EXPECT_EQ(prevReal(), 2.0) << round;
    history->EndGetReal(-5002, nullptr, 0.0);
  }
  history->BeginGetPoint(nullptr);
  history->EndGetPoint(RTNORM, nullptr, OdGePoint3d(1, 2, 0));
  history->BeginGetPoint(nullptr);
  history->EndGetPoint(-5002, nullptr, OdGePoint3d());
  history->BeginGetPoint(nullptr);
  ASSERT_FALSE(history->GetPrevHistory(true).isNull());
  ASSERT_NE(history->GetBrowsedPoint(), nullptr);
  history->EndGetPoint(-5002, nullptr, OdGePoint3d());
  EXPECT_EQ(history->GetBrowsedPoint(), nullptr);
  // A cleared history starts its lists anew.
  history->Clear();
  history->BeginGetReal(nullptr, nullptr);
  history->EndGetReal(RTNORM, nullptr, 4.0);
  history->BeginGetReal(nullptr, nullptr);
  EXPECT_EQ(prevReal(), 4.0);
  history->EndGetReal(-5002, nullptr, 0.0);
}

TEST_F(CommandsHistoryTest, TokensFillTheCommandNamesOnceAndSkipUnrememberedCommands)
{
  OdStaticRxObject<NamedCommand> line, quiet;
  line.name = L"LINE";
  quiet.name = L"QUIET";
  quiet.flagWord = 0x00800000;
  odedRegCmds()->addCommand(&line);
  odedRegCmds()->addCommand(&quiet);
  for (const wchar_t* typed : {L"LINE", L"LINE", L"QUIET"})
    history->BeginTokenProcessing(&(document->context.tokens.emplace_back(typed, nullptr)));
  odedRegCmds()->removeCmd(OdString(L"TEST"), OdString(L"LINE"));
  odedRegCmds()->removeCmd(OdString(L"TEST"), OdString(L"QUIET"));
  document->context.tokens.clear(); // the tokens hold the commands of this test

  EXPECT_EQ(history->GetCommandNames().Items(), (std::vector<CVyString>{L"LINE"}));
  EXPECT_EQ(history->GetList(CVyCommandsHistoryImpl::kCommandLine).Items().size(), 1u);
  EXPECT_EQ(history->GetLastCommandName(false), CVyString(L"LINE"));
  EXPECT_EQ(history->GetLastCommandName(true), CVyString(L"LINE"));
  // Answers inside the unremembered command are not kept.
  history->BeginGetString(nullptr);
  history->EndGetString(RTNORM, nullptr, CVyString(L"abc"));
  EXPECT_TRUE(history->GetList(CVyCommandsHistoryImpl::kStrings).Items().empty());
}

TEST_F(CommandsHistoryTest, HistoryFileGetsOneLinePerTopLevelCommand)
{
  OdStaticRxObject<NamedCommand> line, zoom;
  line.name = L"LINE";
  zoom.name = L"ZOOM";
  history->SetCurrentCommand(&line);
  history->SetCurrentCommand(&zoom); // nested: a child, not a line
  EXPECT_EQ(history->GetCurrentCommand()->GetGlobalName(), CVyString(L"ZOOM"));
  history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
  history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
  EXPECT_EQ(history->GetCurrentCommand(), nullptr);
  history->SetCurrentCommand(CVyString(L"NOSUCH")); // unknown names are logged too
  history->SetCurrentCommand(CVyString());

  EXPECT_EQ(session.lines, (std::vector<CVyString>{L"LINE\n", L"NOSUCH\n"}));
  ASSERT_EQ(history->GetHistoryImpl().size(), 2u);
  EXPECT_EQ(history->GetHistoryImpl()[0]->GetChildren().size(), 1u);

  host->setDEBUGMODE2(0x2000);
  history->SetCurrentCommand(&line);
  history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
  EXPECT_EQ(session.lines.size(), 2u);
}

TEST_F(CommandsHistoryTest, HistoryFileLineFollowsTheCommandsNameFromRecordToRecord)
{
  // The records of one command share its names and their line: a renamed command gets its own.
  OdStaticRxObject<NamedCommand> command;
  const struct
  {
    const wchar_t* name;
    const wchar_t* line;
  } cases[] = {{L"LINE", L"LINE\n"},
               {L"LINE", L"LINE\n"},
               {L"-LAYER ", L"-LAYER "},
               {L"PLINE\n", L"PLINE\n"},
               {L"LINE", L"LINE\n"}};
  std::vector<CVyString> expected;
  for (const auto& c : cases) {
    command.name = c.name;
    history->SetCurrentCommand(&command);
    history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
    expected.push_back(CVyString(c.line));
  }
  EXPECT_EQ(session.lines, expected);
}

TEST_F(CommandsHistoryTest, RecordLimitTrimsToTheMaximumPlusTheOpenRecords)
{
  OdStaticRxObject<NamedCommand> line;
  line.name = L"LINE";
  history->SetMaxHistorySize(10);
  for (int i = 0; i < 12; ++i) {
    history->SetCurrentCommand(&line);
    history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
  }
  EXPECT_EQ(history->GetHistoryImpl().size(), 12u);
  history->SetCurrentCommand(&line);
  EXPECT_EQ(history->GetHistoryImpl().size(), 11u);
}
} // namespace
