// The command line as standard output shows it in a run without a display, and how a run with a
// script and a display treats a failure of its script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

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

// The command line's rules one character at a time, as the echo must apply them whatever the
// lengths of the texts and where their breaks and wide characters fall.
struct PlainEcho
{
  std::wstring line, last;
  bool afterLineFeed = false, carriageReturn = false;
  QByteArray out;

  void endLine()
  {
    std::wstring shown = line;
    while (!shown.empty() && shown.back() == L' ')
      shown.pop_back();
    if (!shown.empty()) {
      const std::size_t size = shown.size();
      if (size > CVyCommandLineEcho::kLongestEchoLine)
        shown = shown.substr(0, CVyCommandLineEcho::kLongestEchoLine) + L"... (" + std::to_wstring(size) +
                L" characters)";
      out += QString::fromStdWString(shown).toLocal8Bit() + '\n';
      const QString trimmed = QString::fromStdWString(line).trimmed();
      if (trimmed != QLatin1String("The command failed."))
        last = trimmed.toStdWString();
    }
    line.clear();
  }
  void add(const std::wstring& text)
  {
    for (wchar_t c : text) {
      if (c == L'\n') {
        if (!afterLineFeed)
          endLine();
        afterLineFeed = true;
        carriageReturn = false;
        continue;
      }
      afterLineFeed = false;
      if (c == L'\r') {
        carriageReturn = true;
        continue;
      }
      if (carriageReturn)
        line.clear();
      carriageReturn = false;
      line += c;
    }
  }
};

TEST(CommandLineEcho, TextsOfAnyShapeAreEchoedAsCharacterByCharacter)
{
  // Wide characters, blanks and breaks at every place of texts that are shorter and longer than
  // the blocks the echo searches at once; now and then a line past the longest one shown.
  const std::wstring alphabet = L"ab :,0\n\n\r \t\u00e9\u4e2d\u00a0";
  std::mt19937 random(156);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    PlainEcho plain;
    QString lastLine;
    {
      CVyCommandLineEcho echo(stream);
      const int texts = 1 + static_cast<int>(random() % 8);
      for (int t = 0; t < texts; ++t) {
        std::wstring text;
        const std::size_t length = random() % 50 == 0 ? 2100 + random() % 20 : random() % 40;
        // Mostly ASCII, as most output is.
        const bool wide = random() % 4 == 0;
        for (std::size_t i = 0; i < length; ++i)
          text += alphabet[random() % (wide ? alphabet.size() : alphabet.size() - 3)];
        echo.SystemOutput(CVyString(text), nullptr);
        plain.add(text);
      }
      plain.endLine();
      echo.Finish();
      lastLine = echo.LastLine();
    }
    EXPECT_EQ(written(stream).toLocal8Bit(), plain.out);
    std::wstring expectedLast = plain.last;
    if (expectedLast.size() > CVyCommandLineEcho::kLongestEchoLine)
      expectedLast = expectedLast.substr(0, CVyCommandLineEcho::kLongestEchoLine) + L"... (" +
                     std::to_wstring(plain.last.size()) + L" characters)";
    EXPECT_EQ(lastLine, QString::fromStdWString(expectedLast));
    std::fclose(stream);
  }
}

TEST(CommandLineEcho, TextsThatComeAgainAreEchoedAsTheFirstTime)
{
  // Prompts come with every command: a few texts of equal lengths and equal starts, wide or
  // with breaks, in a seeded order, so that a text often follows one that it only nearly equals.
  const std::vector<std::wstring> texts = {L"Specify next point: ",
                                           L"Specify next point; ",
                                           L"Specify next\npoint: ",
                                           L"Specify next\rpoint: ",
                                           L"Specify n\u00e9xt point: ",
                                           L"Specify next point: 1,2\n",
                                           L"Specify first point: ",
                                           L"Specify next point or [Undo]: ",
                                           L"1,10",
                                           L"\n"};
  std::mt19937 random(7);
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  PlainEcho plain;
  {
    CVyCommandLineEcho echo(stream);
    for (int i = 0; i < 400; ++i) {
      const std::wstring& text = texts[random() % texts.size()];
      echo.SystemOutput(CVyString(text), nullptr);
      plain.add(text);
    }
    plain.endLine();
    echo.Finish();
  }
  EXPECT_EQ(written(stream).toLocal8Bit(), plain.out);
  std::fclose(stream);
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

// Only the note itself, whatever white space is around it, leaves the reason before it the last
// line; a line that only resembles it is the last line, trimmed.
TEST(CommandLineEcho, TheClosingNoteIsKnownInAnyWhiteSpace)
{
  struct Case
  {
    const wchar_t* line;
    const wchar_t* last;
  };
  const Case cases[] = {
    {L"  The command failed.\t ", L"Reason."},
    {L"\tThe command failed.", L"Reason."},
    {L"The command failed.\u00a0", L"Reason."},
    {L"\u00a0The command failed.  ", L"Reason."},
    {L"The command failed!", L"The command failed!"},
    {L"The command failed..", L"The command failed.."},
    {L"he command failed.", L"he command failed."},
    {L"Why: The command failed.", L"Why: The command failed."},
    {L"  The command failed. \u00e9", L"The command failed. \u00e9"},
    {L" \t x \t ", L"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.line).toStdString());
    CVyCommandLineEcho echo(nullptr);
    echo.CommandOutput(CVyString(L"\nReason.\n"), nullptr);
    echo.CommandOutput(CVyString(std::wstring(L"\n") + c.line + L"\n"), nullptr);
    EXPECT_EQ(echo.LastLine(), QString::fromWCharArray(c.last));
  }
}

// Beside standard error in one file (a run's output and errors in one log) each line is in the
// file as soon as it ended, so that an error written next comes after it.
TEST(CommandLineEcho, BesideStandardErrorEachLineIsInTheFileAtOnce)
{
  char path[] = "/tmp/echoXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::fflush(stderr);
  const int savedError = dup(2);
  ASSERT_GE(savedError, 0);
  ASSERT_EQ(dup2(fd, 2), 2);
  std::FILE* stream = fdopen(fd, "w");
  ASSERT_NE(stream, nullptr);
  const auto contents = [&] {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  std::string afterFirst, afterSecond;
  {
    CVyCommandLineEcho echo(stream);
    echo.SystemOutput(CVyString(L"\nSpecify first point: 0,0\nSpecify next point: "), nullptr);
    afterFirst = contents();
    echo.SystemOutput(CVyString(L"1,\u00e9\n"), nullptr);
    afterSecond = contents();
  }
  std::fflush(stderr);
  dup2(savedError, 2);
  close(savedError);
  std::fclose(stream);
  std::remove(path);
  EXPECT_EQ(afterFirst, "Specify first point: 0,0\n");
  // A line that is not ASCII is written in the local encoding.
  EXPECT_EQ(afterSecond, QString::fromWCharArray(L"Specify first point: 0,0\nSpecify next point: 1,\u00e9\n")
                           .toLocal8Bit()
                           .toStdString());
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
