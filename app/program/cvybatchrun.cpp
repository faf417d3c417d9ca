#include "program/cvybatchrun.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <type_traits>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyexpressionparser.h"
#include "cvyhostappservices.h"
#include "cvyscriptengine.h"
#include "cvysystemservices.h"
#include "cvycachedcast.h"
#include "vybreakrequest.h"
#include "vyquotedtext.h"

namespace
{
QString oneLine(const QString& text) { return CVyBatchRun::ShownText(text).simplified(); }

inline bool quiescent(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Every open drawing is idle: no command waits for anything.
bool allQuiescent()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocumentIteratorPtr it = documents ? documents->NewIterator() : CVyDocumentIteratorPtr();
  if (it.isNull())
    return true;
  for (it->Start(); !it->Done(); it->Step())
    if (!quiescent(it->Document()))
      return false;
  return true;
}
} // namespace

CVyBatchRun& CVyBatchRun::Instance()
{
  static CVyBatchRun run;
  return run;
}

// The queued lines are dropped; the queue itself stays, as its parser may be the one running.
void CVyBatchRun::stopScript()
{
  if (CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser())
    queue->ClearBuffer();
}

void CVyBatchRun::Fail(const QString& given)
{
  if (m_mode == Mode::None)
    return;
  // A signal that ends the run is its reason, also for the LISP it stopped.
  const int signal = VyBreakRequest::EndingSignal();
  const QString message = signal ? QStringLiteral("The run was ended by %1.")
                                     .arg(signal == SIGINT    ? QStringLiteral("SIGINT")
                                          : signal == SIGTERM ? QStringLiteral("SIGTERM")
                                          : signal == SIGHUP  ? QStringLiteral("SIGHUP")
                                                              : QString::number(signal))
                                 : given;
  stopScript();
  if (m_mode == Mode::StartupScript) {
    m_scriptEnded = true;
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(
        CVyString(QCoreApplication::translate("CVyBatchRun", "The script stopped: %1").arg(message)), nullptr,
        false);
    return;
  }
  if (!m_failure.isEmpty())
    return;
  m_failure = message;
  // The echo so far comes first, as on the command line.
  std::fflush(stdout);
  // What the message quotes of a file or an answer is shown shortened, its control bytes escaped.
  std::fprintf(stderr, "noru: %s\n", VyQuotedText(message, 2000).toLocal8Bit().constData());
  std::fflush(stderr);
  CVySystemServices* hub = GetVySystemServices();
  if (hub && !hub->IsApplicationExiting())
    hub->ExitApplication(1);
  // A quit that something vetoed still ends a failed run: nobody is there to go on.
  QCoreApplication::exit(1);
}

bool CVyBatchRun::NobodyAnswers()
{
  CVyBatchRun& run = Instance();
  // A script started in the window (SCRIPT, a dropped file) has nobody to answer either.
  CVyScriptEngine* script = GetVyScriptEngine();
  const bool scriptRunning = script && script->IsActive();
  return scriptRunning ||
         !(run.m_mode == Mode::None || (run.m_mode == Mode::StartupScript && run.m_scriptEnded));
}

bool CVyBatchRun::Unattended(const QString& title, const QString& text)
{
  if (!NobodyAnswers())
    return false;
  const QString shown = oneLine(text);
  const QString line = title.isEmpty() ? shown : title + QStringLiteral(": ") + shown;
  const QString head = title.isEmpty() ? QStringLiteral("noru (message): ")
                                       : QStringLiteral("noru (message, %1): ").arg(oneLine(title));
  CVySystemServices* hub = GetVySystemServices();
  if (hub && QCoreApplication::instance() &&
      QThread::currentThread() == QCoreApplication::instance()->thread())
    hub->WriteLine(CVyString(line), nullptr, false);
  // Not "noru: ", which is the one line of a failure's reason.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", VyQuotedText(head + shown, 2000).toLocal8Bit().constData());
  std::fflush(stderr);
  return true;
}

bool CVyBatchRun::TakeCancel()
{
  if (m_mode == Mode::Headless && Failed())
    return true;
  const bool cancel = m_cancelPending;
  m_cancelPending = false;
  return cancel;
}

namespace
{
QString commandHead(const QString& command)
{
  return command.isEmpty() ? QString() : command + QStringLiteral(": ");
}
} // namespace

void CVyBatchRun::AnswerRefused(const QString& command, const QString& prompt, const QString& answer,
                                const QString& message, bool fromScript)
{
  if (m_mode == Mode::None || (m_mode == Mode::StartupScript && !fromScript))
    return;
  Fail(QStringLiteral("%1The answer \"%2\" to \"%3\" was refused: %4")
         .arg(commandHead(command), oneLine(answer), oneLine(prompt), oneLine(message)));
  // The request asks again: it is cancelled instead, so the command ends here.
  m_cancelPending = true;
}

void CVyBatchRun::RequestWaits(const QString& command, const QString& prompt)
{
  if (m_mode != Mode::Headless || Failed())
    return;
  const QString asked = oneLine(prompt);
  const QString who = commandHead(command);
  Fail(asked.isEmpty() ? QStringLiteral("%1The script ended while a command waits for input.").arg(who)
                       : QStringLiteral("%1The script ended at \"%2\".").arg(who, asked));
}

void CVyBatchRun::DocumentQuiescent()
{
  // A script started in the window ends too: the boxes after it are the user's again.
  CVyScriptEngine* engine = GetVyScriptEngine();
  if (m_mode == Mode::None && !(engine && engine->IsActive()))
    return;
  // The command that failed has ended: later requests are the user's.
  if (m_mode == Mode::StartupScript)
    m_cancelPending = false;
  if (m_endCheckQueued)
    return;
  m_endCheckQueued = true;
  QTimer::singleShot(0, [this] {
    m_endCheckQueued = false;
    checkScriptEnded();
  });
}

void CVyBatchRun::checkScriptEnded()
{
  CVyScriptEngine* engine = GetVyScriptEngine();
  if (!engine || !engine->IsActive())
    return;
  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
  if ((queue && !queue->IsEmpty()) || !allQuiescent())
    return;
  engine->SetActive(false);
  m_scriptEnded = true;
  // An expression the script left open was not run: the lines before it were, and the run says
  // what was left out.
  const QString leftOut = engine->TakeRunProblem().toQString();
  if (!leftOut.isEmpty() && !Failed()) {
    // A run with a window says it as the script's stop.
    if (m_mode != Mode::StartupScript)
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(leftOut), nullptr, false);
    if (m_mode != Mode::None) {
      Fail(leftOut);
      return;
    }
  }
  if (m_mode != Mode::Headless || Failed())
    return;
  // The script ended because a signal stopped it: that is a failure.
  if (VyBreakRequest::EndingSignal()) {
    Fail(QString());
    return;
  }
  CVySystemServices* hub = GetVySystemServices();
  if (hub && !hub->IsApplicationExiting())
    hub->ExitApplication(0);
}

QString CVyBatchRun::ShownText(const QString& html)
{
  if (!html.contains(QLatin1Char('<')) && !html.contains(QLatin1Char('&')))
    return html;
  static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^<>]*>"));
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z]+);"));
  QString text = html;
  text.replace(lineBreak, QStringLiteral("\n"));
  text.remove(tag);
  QString out;
  int from = 0;
  for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += text.mid(from, match.capturedStart() - from);
    from = match.capturedEnd();
    const QString name = match.captured(1);
    if (name.startsWith(QLatin1String("#x")))
      out += QChar(name.mid(2).toUInt(nullptr, 16));
    else if (name.startsWith(QLatin1Char('#')))
      out += QChar(name.mid(1).toUInt());
    else if (name == QLatin1String("lt"))
      out += QLatin1Char('<');
    else if (name == QLatin1String("gt"))
      out += QLatin1Char('>');
    else if (name == QLatin1String("amp"))
      out += QLatin1Char('&');
    else if (name == QLatin1String("quot"))
      out += QLatin1Char('"');
    else if (name == QLatin1String("apos"))
      out += QLatin1Char('\'');
    else if (name == QLatin1String("nbsp"))
      out += QLatin1Char(' ');
    else if (name == QLatin1String("raquo"))
      out += QChar(0x00BB);
    else if (name == QLatin1String("laquo"))
      out += QChar(0x00AB);
    else
      out += match.captured(0);
  }
  out += text.mid(from);
  return out;
}

// ---- The echo ----

namespace
{
// The stream and standard error are one file (a run's output and errors in one log).
bool besideStandardError(std::FILE* stream)
{
  struct stat out = {}, err = {};
  if (fstat(fileno(stream), &out) != 0 || fstat(fileno(stderr), &err) != 0)
    return true;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}
} // namespace

CVyCommandLineEcho::CVyCommandLineEcho(std::FILE* stream) : m_stream(stream)
{
  if (!m_stream || besideStandardError(m_stream))
    return;
  // The flusher sends the lines on within moments: between its flushes the stream writes in large
  // pieces, not in a call to the system every few lines. One buffer, for the process's life: the
  // stream may be written to after the echo is gone.
  static char buffer[kEchoBuffer];
  static std::atomic<bool> taken{false};
  if (!taken.exchange(true)) {
    std::fflush(m_stream);
    std::setvbuf(m_stream, buffer, _IOFBF, sizeof buffer);
  }
  m_flusher = std::thread([this] { flushed(); });
}

CVyCommandLineEcho::~CVyCommandLineEcho()
{
  if (m_flusher.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_flushMutex);
      m_stopFlusher = true;
    }
    m_flushWake.notify_one();
    m_flusher.join();
  }
  if (m_stream)
    std::fflush(m_stream);
}

// The flusher's thread: once a line waits, the lines of the next moments go with it.
void CVyCommandLineEcho::flushed()
{
  std::unique_lock<std::mutex> lock(m_flushMutex);
  for (;;) {
    m_flushWake.wait(lock, [this] { return m_stopFlusher || m_unflushed.load(); });
    if (m_stopFlusher)
      return;
    m_flushWake.wait_for(lock, std::chrono::milliseconds(kFlushDelayMs), [this] { return m_stopFlusher; });
    m_unflushed.store(false);
    lock.unlock();
    std::fflush(m_stream);
    lock.lock();
  }
}

void CVyCommandLineEcho::flushLater()
{
  // The flag is only looked at while it is set: this line was written before the flusher's next
  // flush, which clears it first.
  if (!m_unflushed.exchange(true)) {
    std::lock_guard<std::mutex> lock(m_flushMutex);
    m_flushWake.notify_one();
  }
}

// Taken from CMDLNTEXT, built again only when the variable changes.
const std::wstring& CVyCommandLineEcho::standardPrompt()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* services = hub ? VyCachedCast<CVyHostAppServices>(hub->GetHostAppServices()) : nullptr;
  // Compared where the variable's value came back, not copied out of it first.
  const OdString value = services ? services->getCMDLNTEXT() : OdString();
  const std::wstring& name = value.str();
  if (m_promptKnown && name == m_promptName)
    return m_standardPrompt;
  m_standardPrompt = (name.empty() ? std::wstring(L"Command") : name) + L": ";
  m_promptName = name;
  m_promptKnown = true;
  // Its bytes, for a prompt that is ASCII without breaks: copied onto the line as they are.
  m_promptBytes.clear();
  const bool plain = std::all_of(m_standardPrompt.begin(), m_standardPrompt.end(),
                                 [](wchar_t c) { return c >= 0 && c < 0x80 && c != L'\n' && c != L'\r'; });
  if (plain)
    m_promptBytes.assign(m_standardPrompt.begin(), m_standardPrompt.end());
  return m_standardPrompt;
}

namespace
{
// What one pass over a text found. Its characters go narrowed to their low byte at the same
// time, which are the line's bytes wherever the text is ASCII.
using EchoScan = CVyCommandLineEcho::Scan;

// The characters the echo treats apart: line feed, carriage return, '&' and '<'.
constexpr std::uint64_t kSpecial = (1ull << L'\n') | (1ull << L'\r') | (1ull << L'&') | (1ull << L'<');

void scanChar(wchar_t c, std::size_t i, EchoScan& scan)
{
  const auto code = static_cast<std::uint32_t>(c);
  if (code >= 64 || !((kSpecial >> code) & 1))
    return;
  if (c == L'&' || c == L'<') {
    scan.markup = true;
    return;
  }
  if (scan.firstBreak > i)
    scan.firstBreak = i;
  scan.lastBreak = i;
}

// One pass over the text: its markup, its line breaks, whether it is ASCII, and its bytes into
// narrowed (room for size).
inline EchoScan scanText(const wchar_t* chars, std::size_t size, char* narrowed)
{
  EchoScan scan;
  scan.firstBreak = size;
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const wchar_t c = chars[i];
    seen |= static_cast<std::uint32_t>(c);
    narrowed[i] = static_cast<char>(c);
    scanChar(c, i, scan);
  }
  scan.ascii = seen < 0x80;
  return scan;
}

// The first line feed or carriage return of a text that has one.
std::size_t nextBreak(const wchar_t* chars)
{
  std::size_t i = 0;
  while (chars[i] != L'\n' && chars[i] != L'\r')
    ++i;
  return i;
}

bool isSpace(wchar_t c) { return QChar::isSpace(static_cast<uint>(c)); }
} // namespace

void CVyCommandLineEcho::Line::clear()
{
  used = 0;
  if (!ascii) {
    wide.clear();
    ascii = true;
  }
}

void CVyCommandLineEcho::CommandOutput(const CVyString& text, CVyDocument* document) { add(text, document); }

void CVyCommandLineEcho::SystemOutput(const CVyString& text, CVyDocument* document) { add(text, document); }

// In line with the echo of every text: only a text not searched lately is searched out of it.
inline CVyCommandLineEcho::Scan CVyCommandLineEcho::scanned(const wchar_t* chars, std::size_t size,
                                                            char* narrowed)
{
  if (size < kShortestSearchedText)
    return scanText(chars, size, narrowed);
  Searched& searched = m_searched[size % kSearchedTexts];
  if (searched.text.size() == size && std::wmemcmp(searched.text.data(), chars, size) == 0) {
    std::memcpy(narrowed, searched.bytes.data(), size);
    return searched.scan;
  }
  return searchedNow(searched, chars, size, narrowed);
}

CVyCommandLineEcho::Scan CVyCommandLineEcho::searchedNow(Searched& searched, const wchar_t* chars,
                                                         std::size_t size, char* narrowed)
{
  searched.scan = scanText(chars, size, narrowed);
  searched.text.assign(chars, size);
  searched.bytes.assign(narrowed, size);
  return searched.scan;
}

inline char* CVyCommandLineEcho::room(std::size_t size)
{
  Line& current = line();
  // One more for the line feed written after the line.
  const std::size_t needed = current.used + size + 1;
  if (current.bytes.size() < needed)
    current.bytes.resize(std::max(needed, 2 * current.bytes.size()));
  return current.bytes.data() + current.used;
}

// The line feeds and carriage returns a text starts with (most prompts start with one): taken
// one by one, so that what follows is narrowed where the new line begins.
inline std::size_t CVyCommandLineEcho::leadingBreaks(const wchar_t* chars, std::size_t size)
{
  std::size_t i = 0;
  for (; i < size; ++i) {
    if (chars[i] == L'\n') {
      lineFeed();
    } else if (chars[i] == L'\r') {
      m_afterLineFeed = false;
      m_carriageReturn = true;
    } else {
      break;
    }
  }
  return i;
}

// A text that does not start with a break, scanned: its first run's bytes are where they
// belong unless a carriage return before it overwrites the line, and most texts end with that
// run or with one line feed after it.
inline void CVyCommandLineEcho::passScanned(const wchar_t* chars, std::size_t size, const char* narrowed,
                                            std::size_t firstBreak, std::size_t lastBreak, bool ascii)
{
  Line& current = line();
  if (!(ascii && current.ascii && !m_carriageReturn)) {
    pass(chars, size, narrowed, firstBreak, lastBreak, ascii);
    return;
  }
  const std::size_t run = firstBreak;
  current.used += run;
  m_afterLineFeed = false;
  if (run == size)
    return;
  if (run + 1 == size && chars[run] == L'\n') {
    lineFeed();
    return;
  }
  pass(chars + run, size - run, narrowed + run, 0, lastBreak - run, true);
}

// The command line's own rules: a run of line feeds ends one line, a carriage return
// overwrites the line, and a quiescent drawing shows the standard prompt after any text.
void CVyCommandLineEcho::add(const CVyString& text, CVyDocument* document)
{
  const std::wstring& raw = text.str();
  bool shownEmpty = raw.empty();
  // Markup is found after the breaks the text starts with, which it never changes.
  const std::size_t from = leadingBreaks(raw.data(), raw.size());
  if (from < raw.size()) {
    // Most texts carry no markup: they pass as they are, without a round trip through QString,
    // searched only once.
    const wchar_t* const chars = raw.data() + from;
    const std::size_t size = raw.size() - from;
    char* const narrowed = room(size);
    const EchoScan scan = scanned(chars, size, narrowed);
    if (!scan.markup) {
      passScanned(chars, size, narrowed, scan.firstBreak, scan.lastBreak, scan.ascii);
    } else {
      const std::wstring shown =
        CVyBatchRun::ShownText(QString::fromWCharArray(chars, static_cast<int>(size))).toStdWString();
      shownEmpty = from == 0 && shown.empty();
      passText(shown.data(), shown.size());
    }
  }
  if (document && quiescent(document) && (line().size() == 0 || !shownEmpty)) {
    lineFeed();
    const std::wstring& prompt = standardPrompt();
    if (!m_promptBytes.empty() && line().ascii && !m_carriageReturn) {
      std::memcpy(room(m_promptBytes.size()), m_promptBytes.data(), m_promptBytes.size());
      line().used += m_promptBytes.size();
      m_afterLineFeed = false;
    } else {
      passText(prompt.data(), prompt.size());
    }
  }
}

void CVyCommandLineEcho::passText(const wchar_t* chars, std::size_t size)
{
  const std::size_t from = leadingBreaks(chars, size);
  if (from == size)
    return;
  char* const narrowed = room(size - from);
  const EchoScan scan = scanText(chars + from, size - from, narrowed);
  passScanned(chars + from, size - from, narrowed, scan.firstBreak, scan.lastBreak, scan.ascii);
}

void CVyCommandLineEcho::lineFeed()
{
  if (!m_afterLineFeed)
    endLine();
  m_afterLineFeed = true;
  m_carriageReturn = false;
}

// The runs between the breaks the scan found; narrowed holds the text's bytes.
void CVyCommandLineEcho::pass(const wchar_t* chars, std::size_t size, const char* narrowed,
                              std::size_t firstBreak, std::size_t lastBreak, bool ascii)
{
  std::size_t next = firstBreak;
  for (std::size_t i = 0; i < size;) {
    if (i == next) {
      if (chars[i] == L'\n') {
        lineFeed();
      } else {
        m_afterLineFeed = false;
        m_carriageReturn = true;
      }
      ++i;
      next = i > lastBreak ? size : i + nextBreak(chars + i);
      continue;
    }
    m_afterLineFeed = false;
    if (m_carriageReturn)
      line().clear();
    m_carriageReturn = false;
    appendRun(chars + i, next - i, narrowed + i, ascii);
    i = next;
  }
}

void CVyCommandLineEcho::appendRun(const wchar_t* chars, std::size_t size, const char* narrowed, bool ascii)
{
  Line& current = line();
  if (current.ascii && ascii) {
    // The bytes are where they belong unless a line ended (or was overwritten) before them in
    // the same text. Room in this line's buffer was made for them when they were narrowed into
    // it; into the other line's they came from, it is made here.
    const char* const begin = current.bytes.data();
    const std::less<const char*> before;
    if (before(narrowed, begin) || !before(narrowed, begin + current.bytes.size()))
      room(size);
    char* const to = current.bytes.data() + current.used;
    if (to != narrowed)
      std::memmove(to, narrowed, size);
    current.used += size;
    return;
  }
  if (current.ascii) {
    current.wide.assign(current.bytes.data(), current.bytes.data() + current.used);
    current.ascii = false;
  }
  current.wide.append(chars, size);
}

namespace
{
// The line's characters between the white space it starts and ends with: [first, last).
template <class Char>
void trimmed(const Char* chars, std::size_t whole, std::size_t& first, std::size_t& last)
{
  first = 0;
  while (first < whole && isSpace(static_cast<typename std::make_unsigned<Char>::type>(chars[first])))
    ++first;
  last = whole;
  while (last > first && isSpace(static_cast<typename std::make_unsigned<Char>::type>(chars[last - 1])))
    --last;
}

// The line (whole characters, its trailing blanks gone) is only the note of a failed command.
// Most lines end in neither the note's full stop nor white space: they are not looked at again.
template <class Char>
bool isFailureNote(const Char* chars, std::size_t whole)
{
  static constexpr char failure[] = "The command failed.";
  constexpr std::size_t failureSize = sizeof failure - 1;
  const Char end = chars[whole - 1];
  if (whole < failureSize ||
      (end != Char('.') && !isSpace(static_cast<typename std::make_unsigned<Char>::type>(end))))
    return false;
  std::size_t first = 0;
  std::size_t last = 0;
  trimmed(chars, whole, first, last);
  return last - first == failureSize && std::equal(chars + first, chars + last, failure);
}
} // namespace

void CVyCommandLineEcho::endLine()
{
  Line& current = line();
  std::size_t whole = current.size();
  bool failed = false;
  if (current.ascii) {
    const char* const chars = current.bytes.data();
    while (whole > 0 && chars[whole - 1] == ' ')
      --whole;
    if (whole == 0) {
      current.clear();
      return;
    }
    failed = isFailureNote(chars, whole);
  } else {
    const wchar_t* const chars = current.wide.data();
    while (whole > 0 && chars[whole - 1] == L' ')
      --whole;
    if (whole == 0) {
      current.clear();
      return;
    }
    failed = isFailureNote(chars, whole);
  }
  // Each line is flushed as it ends or soon after: a run that is killed keeps its echo so far.
  if (m_stream) {
    if (current.ascii && whole <= kLongestEchoLine) {
      // Its bytes as they stand, with the line feed in the room after them (past the trailing
      // blanks, which are not written).
      current.bytes[whole] = '\n';
      put(current.bytes.data(), whole + 1);
    } else {
      writeLine(current, whole);
    }
  }
  if (!failed) {
    // The line becomes the last one by trading places: both keep their storage for the lines
    // after. Its white space is trimmed only when it is asked for.
    m_current ^= 1;
    m_lastWhole = whole;
  }
  line().clear();
}

inline void CVyCommandLineEcho::put(const char* bytes, std::size_t size)
{
  if (m_flusher.joinable()) {
    std::fwrite(bytes, 1, size, m_stream);
    // Only the first line after a flush wakes the flusher.
    if (!m_unflushed.load(std::memory_order_relaxed))
      flushLater();
    return;
  }
  // Beside standard error each line is flushed as it ends: the write and the flush take the
  // stream's lock once.
  flockfile(m_stream);
  fwrite_unlocked(bytes, 1, size, m_stream);
  fflush_unlocked(m_stream);
  funlockfile(m_stream);
}

// A line that is not ASCII, or too long to be shown whole.
void CVyCommandLineEcho::writeLine(const Line& current, std::size_t whole)
{
  // A very long line (a pasted answer, a huge LISP value) is shown shortened: only the part shown
  // is copied, never the whole line again.
  const std::size_t shown = std::min(whole, kLongestEchoLine);
  std::wstring wide = current.ascii ? std::wstring(current.bytes.data(), current.bytes.data() + shown)
                                    : current.wide.substr(0, shown);
  if (whole > shown)
    wide += L"... (" + std::to_wstring(whole) + L" characters)";
  const wchar_t* chars = wide.data();
  const std::size_t end = wide.size();
  // ASCII is its own bytes; a line that is not is converted to the local encoding.
  if (m_bytes.size() < end + 1)
    m_bytes.resize(end + 1);
  char* const bytes = &m_bytes[0];
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<std::uint32_t>(chars[i]);
    seen |= c;
    bytes[i] = static_cast<char>(c);
  }
  if (seen < 0x80) {
    bytes[end] = '\n';
    put(bytes, end + 1);
  } else {
    QByteArray local = QString::fromWCharArray(chars, static_cast<int>(end)).toLocal8Bit();
    local += '\n';
    put(local.constData(), static_cast<std::size_t>(local.size()));
  }
}

QString CVyCommandLineEcho::LastLine() const
{
  const Line& lastLine = m_lines[m_current ^ 1];
  std::size_t first = 0;
  std::size_t last = 0;
  if (lastLine.ascii)
    trimmed(lastLine.bytes.data(), m_lastWhole, first, last);
  else
    trimmed(lastLine.wide.data(), m_lastWhole, first, last);
  const std::size_t whole = last - first;
  const std::size_t size = std::min(whole, kLongestEchoLine);
  QString line = lastLine.ascii
                   ? QString::fromLatin1(lastLine.bytes.data() + first, static_cast<int>(size))
                   : QString::fromWCharArray(lastLine.wide.data() + first, static_cast<int>(size));
  if (size < whole)
    line += QStringLiteral("... (%1 characters)").arg(whole);
  return line;
}

bool CVyCommandLineEcho::lineIs(const std::wstring& text) const
{
  const Line& current = line();
  if (!current.ascii)
    return current.wide == text;
  return current.used == text.size() &&
         std::equal(text.begin(), text.end(), current.bytes.begin(), [](wchar_t c, char b) {
           return c == static_cast<wchar_t>(static_cast<unsigned char>(b));
         });
}

void CVyCommandLineEcho::Finish()
{
  if (lineIs(standardPrompt()))
    line().clear();
  endLine();
  if (m_stream)
    std::fflush(m_stream);
}
