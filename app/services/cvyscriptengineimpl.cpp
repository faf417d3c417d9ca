#include "cvyscriptengineimpl.h"

#include <atomic>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "cvyaccessors.h"
#include "cvyexpressionparser.h"
#include "cvylogging.h"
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

bool LoadScript(const CVyString& path, OdResBufPtr& chain, QString* problem)
{
  QFile file(path.toQString());
  // Not in text mode: dropping carriage-return bytes would tear UTF-16 and UTF-32 text apart;
  // the stream takes "\r\n" off the lines itself.
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  file.close();
  // A line past the limit is refused before it is decoded: a line of a hundred megabytes would
  // take gigabytes on its way to the command line. (Four bytes a character at most.)
  std::size_t number = 1;
  for (int start = 0; start < bytes.size(); ++number) {
    int end = bytes.indexOf('\n', start);
    if (end < 0)
      end = bytes.size();
    if (static_cast<std::size_t>(end - start) > 4 * kLongestScriptLine) {
      if (problem)
        *problem = longLine(number);
      return false;
    }
    start = end + 1;
  }
  QTextStream stream(bytes);
  stream.setAutoDetectUnicode(true);
  // Decoded in one piece and cut into lines as readLine cuts them: a line ends at "\n" or
  // "\r\n", and a "\r" at the very end goes too.
  const std::wstring text = stream.readAll().toStdWString();
  OdResBufPtr last;
  number = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++number;
    std::size_t end = text.find(L'\n', start);
    const bool lineFeed = end != std::wstring::npos;
    if (!lineFeed)
      end = text.size();
    std::size_t length = end - start;
    if (length > kLongestScriptLine) {
      if (problem)
        *problem = longLine(number);
      chain = OdResBufPtr();
      return false;
    }
    if (length > 0 && text[end - 1] == L'\r')
      --length;
    const std::size_t next = lineFeed ? end + 1 : end;
    // Only the very first character makes a comment; leading blanks do not.
    if (length > 0 && text[start] == L';') {
      start = next;
      continue;
    }
    std::wstring line;
    line.reserve(length + 1);
    line.append(text, start, length);
    line += L'\n';
    start = next;
    OdResBufPtr entry = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
    entry->setString(OdString(std::move(line)));
    if (last.isNull())
      chain = entry;
    else
      last->setNext(entry.get());
    last = entry;
  }
  if (!last.isNull())
    last->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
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

  OdResBufPtr chain;
  m_loadProblem.clear();
  if (!::LoadScript(CVyString(file), chain, &m_loadProblem))
    return false;

  if (CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser()) {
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
  // The parser takes the loaded lines as they are instead of a copy of them (a script may hold
  // thousands): it is made empty and handed the chain, as a running queue is above.
  CVyExpressionParser* parser = factory(nullptr, OdResBufPtr());
  if (parser)
    parser->SetBuffer(chain, true);
  CVyExpressionParser::SetExecutionQueueParser(parser);
  return true;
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
