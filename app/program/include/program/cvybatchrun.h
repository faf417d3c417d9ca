#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "cvyoutputdevice.h"

class CVyDocument;

// A run with a script (-b). Without a display nobody can answer anything but the script: every
// request it cannot answer (its lines ran out while a command waits, an answer refused, a
// question it did not expect), every command that fails and every line that names no command
// cancels the command, stops the script and ends the run with status 1, the message on
// standard error; the run ends with its script (status 0). With a display the script is the
// start-up script: a failure cancels the command and stops the script with its message on the
// command line, and the window stays. Main thread only.
class CVyBatchRun
{
public:
  enum class Mode
  {
    // No script: nothing of this applies.
    None,
    // A display: the script is the start-up script.
    StartupScript,
    // No display: the script is all the input there is.
    Headless
  };

  static CVyBatchRun& Instance();

  void SetMode(Mode mode) { m_mode = mode; }
  Mode GetMode() const { return m_mode; }
  bool IsHeadless() const { return m_mode == Mode::Headless; }

  // A failure of the script's run. Headless: the first one goes to standard error as
  // "noru: message", the script stops, every later request is cancelled (TakeCancel) and the
  // run ends with status 1. With a display: the message goes on the command line and the script
  // stops.
  void Fail(const QString& message);
  bool Failed() const { return !m_failure.isEmpty(); }
  const QString& Failure() const { return m_failure; }
  // Whether the request that would wait now is to be cancelled instead; headless always once
  // a failure ended the run, with a display once after a refused answer of the script.
  bool TakeCancel();

  // The script's answer was refused at the prompt: a failure when nobody else can answer
  // (headless) or when the script gave the answer; the request that asks again is cancelled.
  void AnswerRefused(const QString& command, const QString& prompt, const QString& answer,
                     const QString& message, bool fromScript);
  // A request would wait for input: headless the script has nothing left for it.
  void RequestWaits(const QString& command, const QString& prompt);

  // A document became quiescent: the script, once it ran all its lines, has ended. Headless the
  // run then ends (checked once the event loop is back, so a line still being handed on counts).
  void DocumentQuiescent();

  // A message box nobody can answer (the run's script has not ended): its title and text go to
  // the command line and standard error ("noru (message, title): text"), and the box takes its
  // default.
  // False: the box shows.
  static bool Unattended(const QString& title, const QString& text);
  // Whether a box shown now would go that way: the user in the window answers the rest.
  static bool NobodyAnswers();

  // The exit status of the run: 1 after a failure, else the event loop's.
  int ExitStatus(int loopStatus) const { return Failed() ? 1 : loopStatus; }

  // The command line's text as a reader sees it: HTML tags dropped, character references
  // resolved, line breaks kept.
  static QString ShownText(const QString& html);

private:
  void checkScriptEnded();
  static void stopScript();

  Mode m_mode = Mode::None;
  QString m_failure;
  bool m_cancelPending = false;
  bool m_endCheckQueued = false;
  bool m_scriptEnded = false;
};

// The command line's prompts, echoes and messages, line by line as the command line shows them
// (an answer on its prompt's line, the standard prompt before each command), written to a
// stream as each line ends. Registered with the hub as an output device.
// Where the stream goes elsewhere than standard error, lines that follow each other quickly
// reach it together, at most kFlushDelayMs after they ended (one write for a run of lines, not
// one each); beside standard error in one file each line is flushed as it ends, so that the
// two keep their order.
class CVyCommandLineEcho : public CVyOutputDevice
{
public:
  // stream null: nothing is written, the lines are only noted.
  explicit CVyCommandLineEcho(std::FILE* stream);
  ~CVyCommandLineEcho() override;

  void CommandOutput(const CVyString& text, CVyDocument* document) override;
  void SystemOutput(const CVyString& text, CVyDocument* document) override;

  // Longer lines are written shortened to this many characters and their length.
  static constexpr std::size_t kLongestEchoLine = 2000;
  // A line that ended is in the stream's file by then (a run that is killed keeps it).
  static constexpr int kFlushDelayMs = 10;
  // The stream's buffer while the flusher serves it.
  static constexpr std::size_t kEchoBuffer = 1 << 16;

  // What is left on the line: written unless it is only the standard prompt.
  void Finish();
  // The last line that was not empty (the reason a failed command gave).
  QString LastLine() const;

  // What a search of a text for the characters the echo treats apart found.
  struct Scan
  {
    bool markup = false;
    bool ascii = true;
    // The first and the last line feed or carriage return (firstBreak is the size: none).
    std::size_t firstBreak = 0;
    std::size_t lastBreak = 0;
  };

private:
  // The line being built. While all its characters are ASCII it is kept only as their bytes,
  // narrowed as the text was searched, and written as it stands; a character that is not makes
  // it wide from there on, converted when it ends.
  struct Line
  {
    // The bytes, and room after them for the next text's (size() is the room, not the line).
    std::vector<char> bytes = std::vector<char>(256);
    std::size_t used = 0;
    std::wstring wide;
    bool ascii = true;
    std::size_t size() const { return ascii ? used : wide.size(); }
    void clear();
  };

  void add(const CVyString& text, CVyDocument* document);
  // The text searched and narrowed into narrowed (room for size), or taken from the same text
  // searched before.
  Scan scanned(const wchar_t* chars, std::size_t size, char* narrowed);
  struct Searched;
  [[gnu::noinline]] Scan searchedNow(Searched& searched, const wchar_t* chars, std::size_t size,
                                     char* narrowed);
  // The text, searched (and narrowed into the line's room) first.
  void passText(const wchar_t* chars, std::size_t size);
  void pass(const wchar_t* chars, std::size_t size, const char* narrowed, std::size_t firstBreak,
            std::size_t lastBreak, bool ascii);
  void passScanned(const wchar_t* chars, std::size_t size, const char* narrowed, std::size_t firstBreak,
                   std::size_t lastBreak, bool ascii);
  void appendRun(const wchar_t* chars, std::size_t size, const char* narrowed, bool ascii);
  void lineFeed();
  std::size_t leadingBreaks(const wchar_t* chars, std::size_t size);
  // Room for size more bytes after the line: where the next text's bytes go.
  char* room(std::size_t size);
  void endLine();
  void writeLine(const Line& line, std::size_t whole);
  // The bytes of ended lines into the stream, flushed now or by the flusher.
  void put(const char* bytes, std::size_t size);
  bool lineIs(const std::wstring& text) const;
  Line& line() { return m_lines[m_current]; }
  const Line& line() const { return m_lines[m_current]; }
  const std::wstring& standardPrompt();
  void flushed();
  void flushLater();

  std::FILE* m_stream;
  // The flusher of a stream whose lines are written together (none: each line is flushed).
  std::thread m_flusher;
  std::mutex m_flushMutex;
  std::condition_variable m_flushWake;
  std::atomic<bool> m_unflushed{false};
  bool m_stopFlusher = false;
  std::wstring m_promptName;
  std::wstring m_standardPrompt;
  bool m_promptKnown = false;
  std::string m_promptBytes;
  // The line being built, and the last line that was not empty: its first m_lastWhole
  // characters. Each ended line becomes the last by trading places, so neither is copied.
  Line m_lines[2];
  unsigned m_current = 0;
  std::size_t m_lastWhole = 0;
  // The bytes of a wide line being written, kept for the next one.
  std::string m_bytes;
  // Texts searched lately, one for each length modulo their count: the prompts come again with
  // every command. An entry is used only for a text equal to it, so it never goes stale.
  struct Searched
  {
    std::wstring text;
    std::string bytes;
    Scan scan;
  };
  static constexpr std::size_t kSearchedTexts = 16;
  // Shorter texts are searched again: that costs about what the comparison would.
  static constexpr std::size_t kShortestSearchedText = 12;
  Searched m_searched[kSearchedTexts];
  bool m_afterLineFeed = false;
  bool m_carriageReturn = false;
};
