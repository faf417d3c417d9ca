// The command line as standard output shows it in a run without a display, and how a run with a
// script and a display treats a failure of its script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <QString>

#include <gtest/gtest.h>

#include "program/cvybatchrun.h"

namespace
{
// What the echo wrote to its stream.
QString written(std::FILE* stream)
{
  std::fflush(stream);
  std::rewind(stream);
  QByteArray bytes;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    bytes.append(buffer, static_cast<int>(n));
  return QString::fromLocal8Bit(bytes);
}

TEST(CommandLineEcho, WritesEachLineAsTheCommandLineShowsIt)
{
  struct Case
  {
    const char* name;
    std::vector<const wchar_t*> texts;
    const char* out;
  };
  const Case cases[] = {
    {"an answer goes on its prompt's line",
     {L"\nSpecify first point: ", L"0,0\n"},
     "Specify first point: 0,0\n"},
    {"a run of line feeds ends one line", {L"\nInvalid point.\n\n\n", L"\nnext\n"}, "Invalid point.\nnext\n"},
    {"markup is shown as text", {L"<b>Save</b> &lt;a&gt; &amp; b<br>c\n"}, "Save <a> & b\nc\n"},
    {"a carriage return overwrites the line", {L"10%\r20%\r", L"done\n"}, "done\n"},
    {"trailing blanks go, an empty line is no line", {L"text   \n", L"   \n"}, "text\n"},
    {"what is left is written at the end", {L"\nSpecify next point: "}, "Specify next point:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
      CVyCommandLineEcho echo(stream);
      for (const wchar_t* text : c.texts)
        echo.SystemOutput(CVyString(text), nullptr);
      echo.Finish();
    }
    EXPECT_EQ(written(stream), QString::fromLatin1(c.out));
    std::fclose(stream);
  }
}

// A file that another process reads while the run goes on (or after it was killed) has each
// line soon after it ended, without the run's end.
TEST(CommandLineEcho, AnEndedLineReachesTheFileWhileTheRunGoesOn)
{
  char path[] = "/tmp/echoXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::FILE* stream = fdopen(fd, "w");
  ASSERT_NE(stream, nullptr);
  std::string seen;
  {
    CVyCommandLineEcho echo(stream);
    echo.SystemOutput(CVyString(L"\nSpecify first point: 0,0\nSpecify next point: "), nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::ifstream file(path, std::ios::binary);
      seen.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  std::fclose(stream);
  std::remove(path);
  EXPECT_EQ(seen, "Specify first point: 0,0\n");
}

TEST(CommandLineEcho, TheLastLineIsTheReasonNotTheClosingNote)
{
  CVyCommandLineEcho echo(nullptr);
  echo.CommandOutput(CVyString(L"\nThe drawing could not be saved to \"x\".\n"), nullptr);
  echo.CommandOutput(CVyString(L"\nThe command failed.\n"), nullptr);
  EXPECT_EQ(echo.LastLine(), QStringLiteral("The drawing could not be saved to \"x\"."));
}

// With a display only a refused answer of the script cancels the request that asks again; the
// user's own answers, and the requests after the failed command, are the user's.
TEST(BatchRunWithDisplay, OnlyARefusedScriptAnswerCancelsTheRequest)
{
  CVyBatchRun& run = CVyBatchRun::Instance();
  run.SetMode(CVyBatchRun::Mode::StartupScript);
  run.AnswerRefused(QStringLiteral("LINE"), QStringLiteral("Specify first point:"), QStringLiteral("abc"),
                    QStringLiteral("Invalid point."), false);
  EXPECT_FALSE(run.TakeCancel());
  run.AnswerRefused(QStringLiteral("LINE"), QStringLiteral("Specify first point:"), QStringLiteral("abc"),
                    QStringLiteral("Invalid point."), true);
  EXPECT_TRUE(run.TakeCancel());
  EXPECT_FALSE(run.TakeCancel());
  run.Fail(QStringLiteral("Unrecognized command LINEX."));
  EXPECT_FALSE(run.TakeCancel());
  EXPECT_FALSE(run.Failed()) << "with a display the run goes on";
  run.SetMode(CVyBatchRun::Mode::None);
}
} // namespace
