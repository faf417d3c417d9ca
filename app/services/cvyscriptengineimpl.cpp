#include "cvyscriptengineimpl.h"

#include <atomic>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "cvyaccessors.h"
#include "cvyexpressionparser.h"
#include "cvylogging.h"
#include "cvyscriptlines.h"
#include "cvysecurity.h"
#include "services/cvynohostinstalled.h"

namespace
{
std::atomic<CVyScriptEngineImpl::QueueParserFactory> g_queueParserFactory{nullptr};

// The file a path leads to now, against the current folder, links resolved: the file that is
// judged is the file that is read.
QString scriptFile(const CVyString& path)
{
  const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path.toQString()));
  const QString canonical = QFileInfo(absolute).canonicalFilePath();
  return canonical.isEmpty() ? absolute : canonical;
}
} // namespace

namespace
{
QString longLine(std::size_t number)
{
  return QCoreApplication::translate(
           "CVyScriptEngine", "line %1 of the script is longer than %2 characters; the script was not run")
    .arg(number)
    .arg(kLongestScriptLine);
}
} // namespace

std::unique_ptr<CVyScriptLines> ReadScript(const CVyString& path, QString* problem)
{
  QFile file(path.toQString());
  // Not in text mode: dropping carriage-return bytes would tear UTF-16 and UTF-32 text apart;
  // the lines are cut at "\n" and "\r\n" after decoding.
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return nullptr;
  QByteArray bytes = file.readAll();
  file.close();
  const char* data = bytes.constData();
  const std::size_t size = static_cast<std::size_t>(bytes.size());
  // One pass over the bytes. A line past the limit is refused before it is decoded: a line of a
  // hundred megabytes would take gigabytes on its way to the command line (four bytes a
  // character at most). Plain ASCII (no byte of a byte-order mark, no escape that could shift a
  // stateful encoding) reads the same in every locale's encoding, each byte its character: its
  // lines are measured in the same pass.
  bool ascii = true;
  std::size_t tooLong = 0; // the first line over the limit in bytes, its characters if ASCII
  std::size_t number = 1;
  std::size_t start = 0;
  const auto refuse = [problem](std::size_t line) {
    if (problem)
      *problem = longLine(line);
    return std::unique_ptr<CVyScriptLines>();
  };
  const auto endLine = [&](std::size_t end) {
    const std::size_t length = end - start;
    // Only a line longer than the limit in bytes can be too long (the usual one is looked at once).
    if (length > kLongestScriptLine) {
      if (length > 4 * kLongestScriptLine)
        return false;
      if (!tooLong && length - (data[end - 1] == '\r') > kLongestScriptLine)
        tooLong = number;
    }
    start = end + 1;
    ++number;
    return true;
  };
  std::size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: most are plain characters, and the line feeds are found by their
  // bits.
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i escape = _mm_set1_epi8('\x1b');
  unsigned foreign = 0; // a byte at or above 0x80, or an escape
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    foreign |=
      static_cast<unsigned>(_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, escape)));
    for (unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed))); ends;
         ends &= ends - 1)
      if (!endLine(i + static_cast<std::size_t>(__builtin_ctz(ends))))
        return refuse(number);
  }
  ascii = foreign == 0;
#endif
  for (; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c < 0x80)
      continue;
    if (c == '\n') {
      if (!endLine(i))
        return refuse(number);
    } else if (c >= 0x80 || c == '\x1b') {
      ascii = false;
    }
  }
  if (start < size && !endLine(size))
    return refuse(number);
  if (ascii) {
    if (tooLong)
      return refuse(tooLong);
    // Kept as the bytes they are, widened a line at a time as the lines are reached.
    return std::make_unique<CVyScriptLines>(std::move(bytes));
  }
  QTextStream stream(bytes);
  stream.setAutoDetectUnicode(true);
  auto lines = std::make_unique<CVyScriptLines>(stream.readAll().toStdWString());
  // Decoded text is measured in its characters.
  if (const std::size_t decodedTooLong = lines->FirstLineLongerThan(kLongestScriptLine))
    return refuse(decodedTooLong);
  return lines;
}

namespace
{
// The lines as a chain of texts, ended by an end marker; null for a script without entries.
OdResBufPtr chainOf(CVyScriptLines& lines)
{
  OdResBufPtr chain;
  OdResBufPtr last;
  std::wstring line;
  while (lines.Next(line)) {
    OdResBufPtr entry = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
    entry->setString(OdString(line));
    if (last.isNull())
      chain = entry;
    else
      last->setNext(entry.get());
    last = entry;
  }
  if (!last.isNull())
    last->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
  return chain;
}
} // namespace

bool LoadScript(const CVyString& path, OdResBufPtr& chain, QString* problem)
{
  std::unique_ptr<CVyScriptLines> lines = ReadScript(path, problem);
  if (!lines)
    return false;
  chain = chainOf(*lines);
  return true;
}

CVyScriptEngineImpl::CVyScriptEngineImpl() = default;

CVyScriptEngineImpl::~CVyScriptEngineImpl() = default;

void CVyScriptEngineImpl::SetQueueParserFactory(QueueParserFactory factory)
{
  g_queueParserFactory = factory;
}

bool CVyScriptEngineImpl::HasQueueParserFactory() { return g_queueParserFactory.load() != nullptr; }

bool CVyScriptEngineImpl::LoadScript(const CVyString& path)
{
  m_scriptPath = path;
  // The script read is the file judged: its name is resolved once, links followed.
  const QString named = scriptFile(path);
  const QString resolved = VyCodeFilePath(named);
  const QString file = resolved.isEmpty() ? named : resolved;
  if (CVySecurity* security = GetVySecurity())
    if (!security->IsPathTrusted(CVyString(file)))
      return false;

  m_loadProblem.clear();
  std::unique_ptr<CVyScriptLines> lines = ReadScript(CVyString(file), &m_loadProblem);
  if (!lines)
    return false;

  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
  // A script that starts a run of its own starts without a problem; one loaded from a running
  // script belongs to that run.
  if (!queue)
    m_runProblem.clear();
  if (queue) {
    // A script loaded while another runs: its lines are put in front of the rest at once.
    OdResBufPtr chain = chainOf(*lines);
    if (chain.isNull())
      return true;
    // The script runs before whatever the queue still holds: its last line is linked to the
    // queue's input in place of the end marker.
    OdResBufPtr lastEntry = chain;
    while (!lastEntry->next().isNull() && !lastEntry->next()->next().isNull())
      lastEntry = lastEntry->next();
    lastEntry->setNext(queue->GetBuffer().get());
    queue->SetBuffer(chain, true);
    return true;
  }

  const QueueParserFactory factory = g_queueParserFactory;
  if (!factory) {
    VyNoHostInstalled("CVyScriptEngineImpl::QueueParserFactory");
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Script %1 not run: no command parser to queue it").arg(file),
      QString::fromLatin1(VyLogging::kSystemLogChannel));
    return false;
  }
  // The parser is made empty and handed the lines, which it makes into texts one at a time as
  // it reaches them (a script may hold thousands).
  CVyExpressionParser* parser = factory(nullptr, OdResBufPtr());
  if (parser)
    parser->SetScriptLines(std::move(lines));
  CVyExpressionParser::SetExecutionQueueParser(parser);
  return true;
}

CVyString CVyScriptEngineImpl::TakeRunProblem()
{
  const QString problem = m_runProblem;
  m_runProblem.clear();
  return CVyString(problem);
}

void CVyScriptEngineImpl::NoteRunProblem(const CVyString& problem)
{
  if (m_runProblem.isEmpty())
    m_runProblem = problem.toQString();
}

void CVyScriptEngineImpl::PauseScript() {}

void CVyScriptEngineImpl::ResumeScript() {}

void CVyScriptEngineImpl::Restart()
{
  if (!m_scriptPath.isEmpty())
    LoadScript(m_scriptPath);
}

bool CVyScriptEngineImpl::IsActive() const { return m_bActive; }

void CVyScriptEngineImpl::SetActive(bool active) { m_bActive = active; }

void CVyScriptEngineImpl::Stop()
{
  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
  if (!queue)
    return;
  queue->ClearBuffer();
  CVyExpressionParser::SetExecutionQueueParser(nullptr);
  delete queue;
}
