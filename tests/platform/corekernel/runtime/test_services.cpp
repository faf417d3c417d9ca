// Language table, event helpers, usage statistics and history stacks.
#include <QKeyEvent>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvycip.h"
#include "cvyeventprocessor.h"
#include "cvyhistorystack.h"
#include "cvylanguagemanager.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

TEST(LanguageManager, SystemIdZeroAndTheTable)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(languages, CVyUtils::GetLanguageManager());
  EXPECT_EQ(languages->GetLangCount(), 25);

  const int system = languages->GetSystemLangId();
  EXPECT_GE(system, 1);
  EXPECT_LT(system, languages->GetLangCount());
  CVyLanguageInfo zero, own;
  ASSERT_TRUE(languages->GetInfoByLangId(0, zero));
  ASSERT_TRUE(languages->GetInfoByLangId(system, own));
  EXPECT_EQ(zero.folder, own.folder);

  CVyLanguageInfo english;
  ASSERT_TRUE(languages->GetInfoByLangId(1, english));
  EXPECT_EQ(english.language, QLocale::English);
  EXPECT_TRUE(english.available);

  CVyLanguageInfo none;
  EXPECT_FALSE(languages->GetInfoByLangId(-1, none));
  EXPECT_FALSE(languages->GetInfoByLangId(languages->GetLangCount(), none));
}

TEST(LanguageManager, AvailableWhenItsMessagesFolderExists)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  CVyLanguageInfo german;
  ASSERT_TRUE(languages->GetInfoByLangId(2, german));
  ASSERT_EQ(german.folder, QStringLiteral("de"));
  const QString folder = CVyLanguageManager::MessagesFolder() + german.folder;
  const bool existed = QDir(folder).exists();
  EXPECT_EQ(german.available, existed);
  if (existed)
    return; // an installed tree: nothing to add
  ASSERT_TRUE(QDir().mkpath(folder));
  languages->ReloadLanguages();
  ASSERT_TRUE(languages->GetInfoByLangId(2, german));
  EXPECT_TRUE(german.available);
  QDir(folder).removeRecursively();
  languages->ReloadLanguages();
  ASSERT_TRUE(languages->GetInfoByLangId(2, german));
  EXPECT_FALSE(german.available);
}

TEST(EventHelpers, KnowWhatIsBeingDispatched)
{
  CVyEventHelperInfo* info = CVyEventHelperInfo::Get();
  EXPECT_FALSE(info->IsPaintEvent());
  EXPECT_FALSE(info->IsInsideCOM());
  QEvent paint(QEvent::Paint);
  QEvent close(static_cast<QEvent::Type>(1283));
  {
    CVyQtEventHelper outer(&paint);
    EXPECT_TRUE(info->IsPaintEvent());
    {
      CVyQtEventHelper inner(&close);
      EXPECT_TRUE(info->IsCloseDocumentEvent());
      EXPECT_TRUE(info->IsPaintEvent()); // still inside the paint
      EXPECT_EQ(info->GetCurrentEvent(), &close);
    }
    EXPECT_FALSE(info->IsCloseDocumentEvent());
  }
  EXPECT_FALSE(info->IsPaintEvent());
  EXPECT_EQ(info->GetCurrentEvent(), nullptr);
}

TEST(EventProcessor, EscapeIsABreakRequestAnsweredOnce)
{
  EXPECT_EQ(CVyEventProcessor::Get(), nullptr);
  CVyEventProcessor::Init();
  CVyEventProcessor* processor = CVyEventProcessor::Get();
  ASSERT_NE(processor, nullptr);
  EXPECT_FALSE(processor->UserBreak());
  QObject target;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &escape);
  EXPECT_TRUE(processor->UserBreak());
  EXPECT_FALSE(processor->UserBreak());
  CVyEventProcessor::Uninit();
  EXPECT_EQ(CVyEventProcessor::Get(), nullptr);
}

namespace
{
class CountingRecorder : public CVyCIPRecorder
{
public:
  void StartRecording() override { ++started; }
  void StopRecording() override
  {
    // Writes its items while the service still collects.
    if (CVyCIPUsageLog* log = GetVyCIP()->GetUsageLog()) {
      log->RecordInt(CVyString(L"Drawings"), CVyString(L"Documents"), 10, 5);
      log->Close();
    }
  }
  int started = 0;
};
} // namespace

TEST(UsageStatistics, AbsentUnlessSetAndRecordsOnlyWhileCollecting)
{
  EXPECT_EQ(GetVyCIP(), nullptr);
  EXPECT_EQ(CVyCIPVariableRecorder::GetRecorder(), nullptr);

  CVyCIP service;
  SetVyCIP(&service);
  CountingRecorder recorder;
  service.AddRecorder(&recorder);
  EXPECT_EQ(service.GetEventSink(), nullptr);
  service.Start();
  EXPECT_EQ(recorder.started, 1);
  ASSERT_NE(CVyCIPVariableRecorder::GetRecorder(), nullptr);
  CVyCIPVariableRecorder::GetRecorder()->Record(CVyString(L"COLORTHEME"));
  service.Stop();
  CVyCIPVariableRecorder::GetRecorder()->Record(CVyString(L"IGNORED"));
  SetVyCIP(nullptr);

  ASSERT_EQ(service.Events().size(), 1);
  EXPECT_EQ(service.Events()[0][0].event, QStringLiteral("Variable"));
  EXPECT_EQ(service.Events()[0][0].value, QStringLiteral("COLORTHEME"));
  ASSERT_EQ(service.Items().size(), 1);
  EXPECT_EQ(service.Items()[0].value, QStringLiteral("5"));
  EXPECT_EQ(service.ClosedLogs(), 1);
}

namespace
{
struct VertexItem : CVyHistoryItem
{
  explicit VertexItem(int v) : value(v) {}
  CVyHistoryItem* Clone() const override { return new VertexItem(*this); }
  int value;
};
} // namespace

TEST(HistoryStack, KeepsCopiesLastPushedOnTop)
{
  CVyHistoryStack stack;
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(stack.Top(), nullptr);
  stack.Pop(); // nothing to drop
  {
    VertexItem a(1), b(2);
    stack.Push(a);
    stack.Push(b);
  }
  EXPECT_EQ(stack.GetStackDepth(), 2);
  EXPECT_EQ(static_cast<VertexItem*>(stack.Top())->value, 2);
  stack.Pop();
  EXPECT_EQ(static_cast<VertexItem*>(stack.Top())->value, 1);
}

TEST(ParserData, DefaultsToAPlainCommandParserAndCopiesWhole)
{
  CVySystemServices::CVyExpressionParserData data;
  EXPECT_TRUE(data.ignoreMacroSymbols);
  const bool* flags = &data.suppressSystemOutput;
  int set = 0;
  for (int i = 0; i < 12; ++i)
    set += flags[i] ? 1 : 0;
  EXPECT_EQ(set, 1);
  data.hiddenCommandAllowed = true;
  data.ignoreWhiteSpace = true;
  CVySystemServices::CVyExpressionParserData copy = data;
  EXPECT_EQ(std::memcmp(&copy, &data, sizeof data), 0);
}
