#include "program/cvybatchrun.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cwchar>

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

bool quiescent(CVyDocument* document)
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

bool CVyBatchRun::Unattended(const QString& title, const QString& text)
{
  CVyBatchRun& run = Instance();
  if (run.m_mode == Mode::None || (run.m_mode == Mode::StartupScript && run.m_scriptEnded))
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
  if (m_mode == Mode::None)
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
  if (!m_flusher.joinable()) {
    std::fflush(m_stream);
    return;
  }
  // Only the first line after a flush wakes the flusher.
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
  return m_standardPrompt;
}

void CVyCommandLineEcho::CommandOutput(const CVyString& text, CVyDocument* document) { add(text, document); }

void CVyCommandLineEcho::SystemOutput(const CVyString& text, CVyDocument* document) { add(text, document); }

// The command line's own rules: a run of line feeds ends one line, a carriage return
// overwrites the line, and a quiescent drawing shows the standard prompt after any text.
void CVyCommandLineEcho::add(const CVyString& text, CVyDocument* document)
{
  const std::wstring& raw = text.str();
  bool shownEmpty = raw.empty();
  // Most texts carry no markup: they pass as they are, without a round trip through QString.
  // (One search for each character over the whole text: find_first_of would search the set once
  // for every character of the text instead.)
  const bool markup = !raw.empty() && (std::wmemchr(raw.data(), L'<', raw.size()) != nullptr ||
                                       std::wmemchr(raw.data(), L'&', raw.size()) != nullptr);
  if (!markup) {
    pass(raw.data(), raw.size());
  } else {
    const std::wstring shown = CVyBatchRun::ShownText(text.toQString()).toStdWString();
    shownEmpty = shown.empty();
    pass(shown.data(), shown.size());
  }
  if (document && quiescent(document) && (m_line.empty() || !shownEmpty)) {
    const std::wstring& prompt = standardPrompt();
    pass(L"\n", 1);
    pass(prompt.data(), prompt.size());
  }
}

void CVyCommandLineEcho::pass(const wchar_t* chars, std::size_t size)
{
  for (std::size_t i = 0; i < size;) {
    const wchar_t c = chars[i];
    if (c == L'\n') {
      if (!m_afterLineFeed)
        endLine();
      m_afterLineFeed = true;
      m_carriageReturn = false;
      ++i;
      continue;
    }
    m_afterLineFeed = false;
    if (c == L'\r') {
      m_carriageReturn = true;
      ++i;
      continue;
    }
    if (m_carriageReturn)
      m_line.clear();
    m_carriageReturn = false;
    // The run of ordinary characters up to the next line feed or carriage return, in one piece
    // (searched for, not stepped through).
    const wchar_t* from = chars + i;
    std::size_t span = size - i;
    if (const wchar_t* lineFeed = std::wmemchr(from, L'\n', span))
      span = static_cast<std::size_t>(lineFeed - from);
    if (const wchar_t* carriageReturn = std::wmemchr(from, L'\r', span))
      span = static_cast<std::size_t>(carriageReturn - from);
    m_line.append(from, span);
    i += span;
  }
}

void CVyCommandLineEcho::endLine()
{
  std::size_t whole = m_line.size();
  while (whole > 0 && m_line[whole - 1] == L' ')
    --whole;
  if (whole > 0) {
    const wchar_t* const line = m_line.data();
    std::size_t first = 0;
    while (first < whole && QChar::isSpace(static_cast<uint>(line[first])))
      ++first;
    std::size_t last = whole;
    while (last > first && QChar::isSpace(static_cast<uint>(line[last - 1])))
      --last;
    // Each line is flushed as it ends or soon after: a run that is killed keeps its echo so far.
    if (m_stream) {
      // A very long line (a pasted answer, a huge LISP value) is shown shortened.
      std::wstring shortened;
      const wchar_t* chars = m_line.data();
      std::size_t end = whole;
      if (end > kLongestEchoLine) {
        shortened.assign(m_line.data(), kLongestEchoLine);
        shortened += L"... (" + std::to_wstring(end) + L" characters)";
        chars = shortened.data();
        end = shortened.size();
      }
      // ASCII is its own bytes: narrowed in one pass that also notes whether the line is ASCII,
      // into a kept buffer that only grows; a line that is not is converted again below.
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
        std::fwrite(bytes, 1, end + 1, m_stream);
      } else {
        QByteArray local = QString::fromWCharArray(chars, static_cast<int>(end)).toLocal8Bit();
        local += '\n';
        std::fwrite(local.constData(), 1, static_cast<std::size_t>(local.size()), m_stream);
      }
      flushLater();
    }
    static const std::wstring failed = L"The command failed.";
    if (last - first != failed.size() || m_line.compare(first, last - first, failed) != 0) {
      // The line is kept by trading buffers with the last one, not copied: both keep their
      // storage for the lines after.
      m_line.swap(m_lastLine);
      m_lastFirst = first;
      m_lastSize = last - first;
    }
  }
  m_line.clear();
}

QString CVyCommandLineEcho::LastLine() const
{
  const std::size_t size = std::min(m_lastSize, kLongestEchoLine);
  QString line = QString::fromWCharArray(m_lastLine.data() + m_lastFirst, static_cast<int>(size));
  if (size < m_lastSize)
    line += QStringLiteral("... (%1 characters)").arg(m_lastSize);
  return line;
}

void CVyCommandLineEcho::Finish()
{
  if (m_line == standardPrompt())
    m_line.clear();
  endLine();
  if (m_stream)
    std::fflush(m_stream);
}
