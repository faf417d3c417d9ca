// Language table, event helpers, usage statistics and history stacks.
#include <QKeyEvent>
#include <cstring>
#include <iterator>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLocale>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvycip.h"
#include "cvyeventprocessor.h"
#include "cvyhistorystack.h"
#include "cvylanguagemanager.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// The ids that LANGUAGE holds, written out here: 2 is the fallback language of the path builder and
// the help (English), 6, 8, 9 and 13 the languages for which the keyword resolver also matches the
// global keywords.
struct LanguageRow
{
  // The ids run from 1 without a gap and in the order of the rows, so the row of an id is at index
  // id - 1. The lookup of the system language relies on this.
  int id;
  QLocale::Language language;
  QLocale::Country country;
  const char* folder;
  const char* name;
};
// The order of rows also decides for a language with several countries: the first one stands for
// countries that have no row.
const LanguageRow kExpectedLanguages[] = {
  {1, QLocale::German, QLocale::AnyCountry, "de", "German"},
  {2, QLocale::English, QLocale::AnyCountry, "en", "English"},
  {3, QLocale::French, QLocale::AnyCountry, "fr", "French"},
  {4, QLocale::Spanish, QLocale::AnyCountry, "es", "Spanish"},
  {5, QLocale::Italian, QLocale::AnyCountry, "it", "Italian"},
  {6, QLocale::Japanese, QLocale::AnyCountry, "ja", "Japanese"},
  {7, QLocale::Portuguese, QLocale::Brazil, "pt_BR", "Portuguese (Brazil)"},
  {8, QLocale::Chinese, QLocale::China, "zh_CN", "Chinese (Simplified)"},
  {9, QLocale::Chinese, QLocale::Taiwan, "zh_TW", "Chinese (Traditional)"},
  {10, QLocale::Russian, QLocale::AnyCountry, "ru", "Russian"},
  {11, QLocale::Polish, QLocale::AnyCountry, "pl", "Polish"},
  {12, QLocale::Czech, QLocale::AnyCountry, "cs", "Czech"},
  {13, QLocale::Korean, QLocale::AnyCountry, "ko", "Korean"},
  {14, QLocale::Hungarian, QLocale::AnyCountry, "hu", "Hungarian"},
  {15, QLocale::Turkish, QLocale::AnyCountry, "tr", "Turkish"},
  {16, QLocale::Dutch, QLocale::AnyCountry, "nl", "Dutch"},
  {17, QLocale::Swedish, QLocale::AnyCountry, "sv", "Swedish"},
  {18, QLocale::Danish, QLocale::AnyCountry, "da", "Danish"},
  {19, QLocale::Finnish, QLocale::AnyCountry, "fi", "Finnish"},
  {20, QLocale::NorwegianBokmal, QLocale::AnyCountry, "nb", "Norwegian"},
  {21, QLocale::Greek, QLocale::AnyCountry, "el", "Greek"},
  {22, QLocale::Slovak, QLocale::AnyCountry, "sk", "Slovak"},
  {23, QLocale::Ukrainian, QLocale::AnyCountry, "uk", "Ukrainian"},
  {24, QLocale::Romanian, QLocale::AnyCountry, "ro", "Romanian"},
};

// The id the machine's locale should get, from the table above: the row of its language and
// country, else the first of its language, else English.
int expectedSystemId()
{
  // Traced: Chinese in Taiwan first notes row 8 as the same language, then returns 9 for the exact
  // country. Chinese in Singapore matches neither country and gets 8. German in Austria gets 1,
  // since AnyCountry is no exact match.
  const QLocale system = QLocale::system();
  int sameLanguage = 0;
  for (const LanguageRow& row : kExpectedLanguages) {
    if (row.language != system.language())
      continue;
    if (row.country == system.country())
      return row.id;
    if (!sameLanguage)
      sameLanguage = row.id;
  }
  // 0 means that no row had the language; it is not the id 0 of the manager's table.
  return sameLanguage ? sameLanguage : 2;
}
} // namespace

TEST(LanguageManager, SystemIdZeroAndTheTable)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  ASSERT_NE(languages, nullptr);
  // Asking again gives the same object, so what one test reloads is seen by the others.
  EXPECT_EQ(languages, CVyUtils::GetLanguageManager());
  // 24 languages and the entry for id 0.
  EXPECT_EQ(languages->GetLangCount(), 25);

  const int expected = expectedSystemId();
  EXPECT_EQ(languages->GetSystemLangId(), expected);
  // Id 0 is the machine's language: the row of the expected id, by its own values.
  CVyLanguageInfo zero;
  ASSERT_TRUE(languages->GetInfoByLangId(0, zero));
  // Index and id differ by one because the expected table has no row for id 0.
  const LanguageRow& own = kExpectedLanguages[expected - 1];
  EXPECT_EQ(zero.language, own.language);
  EXPECT_EQ(zero.folder, QLatin1String(own.folder));

  CVyLanguageInfo none;
  // Valid ids are 0 to 24. The count itself, 25, is the first one too many and must be refused
  // like a negative id.
  EXPECT_FALSE(languages->GetInfoByLangId(-1, none));
  EXPECT_FALSE(languages->GetInfoByLangId(languages->GetLangCount(), none));
}

TEST(LanguageManager, IdsOfTheLanguages)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  // Stops the test if a language was added on one side only; the extra one is id 0.
  ASSERT_EQ(languages->GetLangCount(), static_cast<int>(std::size(kExpectedLanguages)) + 1);
  for (const LanguageRow& row : kExpectedLanguages) {
    CVyLanguageInfo info;
    ASSERT_TRUE(languages->GetInfoByLangId(row.id, info)) << row.id;
    EXPECT_EQ(info.language, row.language) << row.id;
    EXPECT_EQ(info.country, row.country) << row.id;
    EXPECT_EQ(info.folder, QLatin1String(row.folder)) << row.id;
    EXPECT_EQ(info.name, QLatin1String(row.name)) << row.id;
  }
  // The program's own texts are English: always there.
  CVyLanguageInfo english;
  ASSERT_TRUE(languages->GetInfoByLangId(2, english));
  EXPECT_TRUE(english.available);
}

TEST(LanguageManager, AvailableWhenItsMessagesFolderExists)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  CVyLanguageInfo german;
  ASSERT_TRUE(languages->GetInfoByLangId(1, german));
  ASSERT_EQ(german.folder, QStringLiteral("de"));
  // The language's folder inside the messages folder, not a sibling named "messagesde".
  const QString folder = QDir(CVyLanguageManager::MessagesFolder()).filePath(german.folder);
  // Looked up before anything is created: it decides whether this test may make the folder and
  // delete it again.
  const bool existed = QDir(folder).exists();
  EXPECT_EQ(german.available, existed);
  // Must return before the removal below, which would otherwise delete the messages of an
  // installed language.
  if (existed)
    return; // an installed tree: nothing to add
  ASSERT_TRUE(QDir().mkpath(folder));
  // Whether a language is available is settled when the table is loaded, so the new folder counts
  // only after a reload. The info is a filled-in structure and has to be fetched again too.
  languages->ReloadLanguages();
  ASSERT_TRUE(languages->GetInfoByLangId(1, german));
  EXPECT_TRUE(german.available);
  QDir(folder).removeRecursively();
  // The manager is shared, so it is reloaded after the folder is gone; otherwise later tests would
  // still find German available.
  languages->ReloadLanguages();
  ASSERT_TRUE(languages->GetInfoByLangId(1, german));
  EXPECT_FALSE(german.available);
}

// Nothing is really dispatched here. A CVyQtEventHelper makes its event the current one for as
// long as it lives, so the blocks play the part of nested event handling.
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
      // The current event is the innermost one, while the question about painting also takes in
      // the events around it.
      EXPECT_EQ(info->GetCurrentEvent(), &close);
    }
    EXPECT_FALSE(info->IsCloseDocumentEvent());
  }
  EXPECT_FALSE(info->IsPaintEvent());
  EXPECT_EQ(info->GetCurrentEvent(), nullptr);
}

TEST(EventProcessor, EscapeIsABreakRequestAnsweredOnce)
{
  // There is no processor before Init or after Uninit, so callers have to expect null from Get.
  EXPECT_EQ(CVyEventProcessor::Get(), nullptr);
  CVyEventProcessor::Init();
  CVyEventProcessor* processor = CVyEventProcessor::Get();
  ASSERT_NE(processor, nullptr);
  EXPECT_FALSE(processor->UserBreak());
  // The target does nothing with the key itself: the processor has to notice Escape as it goes
  // through the application. sendEvent returns only after delivery, so the question can follow at
  // once.
  QObject target;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &escape);
  EXPECT_TRUE(processor->UserBreak());
  // Asking uses up the request: one press of Escape breaks one operation and not the next one too.
  EXPECT_FALSE(processor->UserBreak());
  CVyEventProcessor::Uninit();
  EXPECT_EQ(CVyEventProcessor::Get(), nullptr);
}

namespace
{
// Stands for a part of the program that counts quietly and reports its totals at the end. It
// reaches the service through GetVyCIP, so the service must still be set when it is stopped.
class CountingRecorder : public CVyCIPRecorder
{
public:
  void StartRecording() override { ++started; }
  void StopRecording() override
  {
    // Writes its items while the service still collects.
    if (CVyCIPUsageLog* log = GetVyCIP()->GetUsageLog()) {
      // These values come back in the test: the 5 is the item's value, and the Close makes the one
      // closed log.
      log->RecordInt(CVyString(L"Drawings"), CVyString(L"Documents"), 10, 5);
      log->Close();
    }
  }
  int started = 0;
};
} // namespace

// The items go to the local file only when the service stops, appended run after run, one line
// each with tabs and line breaks of the texts made blanks; without a file they stay in memory.
TEST(UsageStatistics, StopAppendsTheItemsToTheLocalFile)
{
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("usage.txt"));
  // Tells a file that is not there, "(none)", from an empty one, which gives an empty list.
  auto readLines = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text)
             ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
             : QStringList{QStringLiteral("(none)")};
  };
  // Grows with each run. Before the stop of run 2 the file must still hold just the two lines of
  // run 1, and after it four.
  QStringList expected;
  for (int run = 1; run <= 2; ++run) {
    // A new service for every run: the earlier lines can then only have stayed because the file is
    // appended to, not because they were still in memory.
    CVyCIP service;
    service.SetLogFile(path);
    // Recorded before Start, so it is dropped; it appears in no expected line.
    service.RecordInt(CVyString(L"Before"), CVyString(L"Start"), 1, 1);
    service.Start();
    service.RecordInt(CVyString(L"Drawings"), CVyString(L"Documents"), 10, run);
    service.RecordString(CVyString(L"Odd\tname"), CVyString(L"two\nlines"), 3, CVyString(L"x"));
    EXPECT_EQ(readLines(), run == 1 ? QStringList{QStringLiteral("(none)")} : expected)
      << "written before the stop";
    service.Stop();
    expected << QStringLiteral("Drawings\tDocuments\t10\t%1").arg(run)
             << QStringLiteral("Odd name\ttwo lines\t3\tx");
    EXPECT_EQ(readLines(), expected);
  }
  // No log file is set here, so Stop has nowhere to write, and the item must still be there
  // afterwards.
  CVyCIP memoryOnly;
  memoryOnly.Start();
  memoryOnly.RecordInt(CVyString(L"A"), CVyString(L"B"), 1, 2);
  memoryOnly.Stop();
  EXPECT_EQ(memoryOnly.Items().size(), 1);
}

TEST(UsageStatistics, AbsentUnlessSetAndRecordsOnlyWhileCollecting)
{
  // Without a service both answers are null, so code that records has to check first. The test
  // needs a process in which no service has been set.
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
  // The recorder can still be reached because the service is set, but the service no longer
  // collects, so this name must not show up among the events.
  CVyCIPVariableRecorder::GetRecorder()->Record(CVyString(L"IGNORED"));
  // The service is a local object: the global pointer has to be taken back before the object goes.
  // The collected data is read from the object itself afterwards.
  SetVyCIP(nullptr);

  ASSERT_EQ(service.Events().size(), 1);
  EXPECT_EQ(service.Events()[0][0].event, QStringLiteral("Variable"));
  EXPECT_EQ(service.Events()[0][0].value, QStringLiteral("COLORTHEME"));
  ASSERT_EQ(service.Items().size(), 1);
  // Values are kept as text, so the integer 5 comes back as "5".
  EXPECT_EQ(service.Items()[0].value, QStringLiteral("5"));
  EXPECT_EQ(service.ClosedLogs(), 1);
}

namespace
{
// The stack handles its items through the base class, so it needs Clone to copy one without
// knowing its type. Each clone is a new object on the heap.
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
  // An empty stack gives null from Top and ignores Pop, so neither needs a check beforehand.
  EXPECT_EQ(stack.Top(), nullptr);
  stack.Pop(); // nothing to drop
  {
    // Both items are gone at the end of the block. The values read afterwards can only come from
    // copies that the stack made.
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
  // Changed after the defaults were checked, so that the copy is taken from data that was altered
  // and not from a fresh object.
  data.hiddenCommandAllowed = true;
  data.ignoreWhiteSpace = true;
  CVySystemServices::CVyExpressionParserData copy = data;
  EXPECT_EQ(std::memcmp(&copy, &data, sizeof data), 0);
}
