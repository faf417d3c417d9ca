// Script files: reading them into resbuf chains, and queueing them for the command processor.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCodec>

#include "cvyaccessors.h"
#include "cvyexpressionparser.h"
#include "cvyscriptengineimpl.h"
#include "cvyscriptlines.h"
#include "cvysecurity.h"
#include "support/recordingsecurity.h"

using noru::test::RecordingSecurity;

namespace
{
// The chain as "type:text" items, line feeds shown as "|".
QStringList itemsOf(OdResBufPtr chain)
{
  QStringList items;
  for (; !chain.isNull(); chain = chain->next()) {
    if (chain->restype() == OdResBuf::kRtNone)
      items << QStringLiteral("5000");
    else
      items << QStringLiteral("%1:%2")
                 .arg(chain->restype())
                 .arg(QString::fromStdWString(chain->getString().str()).replace('\n', '|'));
  }
  return items;
}

class QueueParser : public CVyExpressionParser
{
public:
  using CVyExpressionParser::CVyExpressionParser;
  void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
};

CVyExpressionParser* makeQueueParser(CVyDocument* document, const OdResBufPtr& chain)
{
  return new QueueParser(document, chain);
}

class ScriptTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    delete CVyExpressionParser::GetExecutionQueueParser();
    CVyScriptEngineImpl::SetQueueParserFactory(nullptr);
    SetVySecurity(nullptr);
  }

  QString write(const QString& name, const QByteArray& bytes)
  {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // The text in the encoding, with exactly one byte-order mark in front.
  static QByteArray encoded(const QString& text, const char* codec)
  {
    QTextCodec* c = QTextCodec::codecForName(codec);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString withBom = QStringLiteral("\uFEFF") + text;
    return c->fromUnicode(withBom.constData(), withBom.size(), &state);
  }

  static QStringList read(const QString& path, bool* ok = nullptr)
  {
    OdResBufPtr chain;
    const bool loaded = LoadScript(CVyString(path), chain);
    if (ok)
      *ok = loaded;
    return itemsOf(chain);
  }

  QTemporaryDir m_dir;
  CVyScriptEngineImpl m_engine;
};

TEST_F(ScriptTest, EveryLineButCommentsBecomesOneTypedTextEndedByAMarker)
{
  struct Case
  {
    QByteArray file;
    QStringList items;
  };
  const Case cases[] = {
    {"LINE\n0,0\n\n", {"1000:LINE|", "1000:0,0|", "1000:|", "5000"}},
    {"LINE\r\n0,0\r\n", {"1000:LINE|", "1000:0,0|", "5000"}},
    {";a comment\n  ;kept\n_ZOOM _E ", {"1000:  ;kept|", "1000:_ZOOM _E |", "5000"}},
    {";only\n;comments\n", {}},
    {"", {}},
    // Line ends as a text stream reads them: "\r" only before "\n" or at the very end.
    {"a\rb\n", {"1000:a\rb|", "5000"}},
    {"a\r\r\nb", {"1000:a\r|", "1000:b|", "5000"}},
    {"x\r", {"1000:x|", "5000"}},
    {"a\n\r", {"1000:a|", "1000:|", "5000"}},
    {"\n\n", {"1000:|", "1000:|", "5000"}},
    // Control characters are kept as they are, an escape among them.
    {"\tA\x1b" "B\n", {"1000:\tA\x1b" "B|", "5000"}},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(read(write("case.scr", c.file), &ok), c.items) << c.file.constData();
    EXPECT_TRUE(ok);
  }
}

TEST_F(ScriptTest, AFileThatCannotBeOpenedIsReported)
{
  bool ok = true;
  EXPECT_TRUE(read(m_dir.filePath("missing.scr"), &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(m_engine.LoadScript(CVyString(m_dir.filePath("missing.scr"))));
  EXPECT_FALSE(m_engine.LoadScript(CVyString()));
}

TEST_F(ScriptTest, AByteOrderMarkSelectsTheUnicodeEncoding)
{
  QString text;
  for (int i = 0; i < 1000; ++i)
    text += QStringLiteral("Línea %1 ☂\n").arg(i);
  const QStringList utf8 = read(write("utf8.scr", encoded(text, "UTF-8")));
  ASSERT_EQ(utf8.size(), 1001);
  EXPECT_EQ(utf8.first(), QStringLiteral("1000:Línea 0 ☂|"));
  EXPECT_EQ(utf8.last(), QStringLiteral("5000"));
  for (const char* codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"})
    EXPECT_EQ(read(write("bom.scr", encoded(text, codec))), utf8) << codec;
}

TEST_F(ScriptTest, AByteOfAnotherEncodingAnywhereInALineDecodesTheScript)
{
  // Without a byte-order mark the locale's encoding decides: UTF-8 here, so a two-byte letter
  // read as two characters would show the file read as plain ASCII.
  QTextCodec* before = QTextCodec::codecForLocale();
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  for (int at = 0; at < 20; ++at) {
    const QByteArray line = "LINE\n" + QByteArray(at, 'a') + "\xc3\xa9" + "b\n";
    EXPECT_EQ(read(write("accent.scr", line)),
              QStringList({"1000:LINE|", "1000:" + QString(at, 'a') + QChar(0xE9) + "b|", "5000"}))
      << at;
  }
  QTextCodec::setCodecForLocale(before);
}

// The bytes are looked at many at a time: a line end, and a byte that has the file decoded, count
// wherever they lie, in a block or in the bytes after the last one.
TEST_F(ScriptTest, LineEndsAndEscapesCountWhereverTheyLie)
{
  QByteArray file;
  QStringList items;
  for (int length = 0; length <= 20; ++length) {
    const QByteArray line(length, static_cast<char>('a' + length));
    file += line + (length % 3 == 0 ? "\r\n" : "\n");
    items << "1000:" + QString::fromLatin1(line) + "|";
  }
  items << "5000";
  EXPECT_EQ(read(write("lines.scr", file)), items);

  // An escape shifts a stateful encoding: read byte by byte, the kanji would be four letters.
  QTextCodec* jis = QTextCodec::codecForName("ISO-2022-JP");
  if (!jis)
    GTEST_SKIP() << "no ISO-2022-JP codec";
  QTextCodec* before = QTextCodec::codecForLocale();
  QTextCodec::setCodecForLocale(jis);
  for (int at = 0; at < 40; ++at) {
    const QByteArray line = "LINE\n" + QByteArray(at, 'a') + "\x1b$B0!\x1b(B" + "b\n";
    EXPECT_EQ(read(write("escape.scr", line)),
              QStringList({"1000:LINE|", "1000:" + QString(at, 'a') + QChar(0x4E9C) + "b|", "5000"}))
      << at;
  }
  QTextCodec::setCodecForLocale(before);
}

TEST_F(ScriptTest, ALineLongerThanTheLimitIsRefusedByItsNumber)
{
  const int limit = static_cast<int>(kLongestScriptLine);
  const QByteArray full(limit, 'a');
  const QByteArray over(limit + 1, 'a');
  // Two bytes a character in UTF-8, marked as such.
  const QString accents(limit, QChar(0xE9));
  const QString accentsOver(limit + 1, QChar(0xE9));
  const QByteArray hugeBytes(4 * limit + 1, 'a');
  struct Case
  {
    const char* what;
    QByteArray file;
    int refused; // the line named, 0 when the script is read
  };
  const Case cases[] = {
    {"full lines with their ends", full + "\r\n" + full + "\n" + full + "\r", 0},
    {"one more, comments counted", "a\n;c\n" + over + "\nb\n", 3},
    {"one more, last line", "a\n" + over, 2},
    {"one more with \\r kept inside", "a\n" + full + "\rb\n", 2},
    {"decoded: full", encoded("x\n" + accents + "\r\n", "UTF-8"), 0},
    {"decoded: one more", encoded("x\n" + accentsOver + "\ny\n", "UTF-8"), 2},
    // Lines too long to decode are refused first, wherever a shorter long line lies.
    {"too many bytes", "a\n" + over + "\nb\n" + hugeBytes + "\n", 4},
    {"too many bytes, decoded", encoded(accentsOver + "\n", "UTF-8") + hugeBytes, 2},
  };
  for (const Case& c : cases) {
    QString problem;
    const std::unique_ptr<CVyScriptLines> lines = ReadScript(CVyString(write("long.scr", c.file)), &problem);
    if (c.refused == 0) {
      EXPECT_NE(lines, nullptr) << c.what;
      EXPECT_TRUE(problem.isEmpty()) << c.what;
    } else {
      EXPECT_EQ(lines, nullptr) << c.what;
      EXPECT_TRUE(problem.startsWith(QStringLiteral("line %1 ").arg(c.refused))) << c.what << ": " << problem.toStdString();
    }
  }
}

TEST_F(ScriptTest, AScriptRunsBeforeWhatTheQueueStillHolds)
{
  OdResBufPtr pending = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
  pending->setString(OdString(L"PENDING\n"));
  CVyExpressionParser::SetExecutionQueueParser(new QueueParser(nullptr, pending));
  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();

  ASSERT_TRUE(m_engine.LoadScript(CVyString(write("a.scr", "LINE\n0,0\n"))));
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), queue);
  EXPECT_EQ(itemsOf(queue->GetBuffer()), (QStringList{"1000:LINE|", "1000:0,0|", "1000:PENDING|"}));

  // Comments only: the queue stays as it is.
  ASSERT_TRUE(m_engine.LoadScript(CVyString(write("c.scr", ";nothing\n"))));
  EXPECT_EQ(itemsOf(queue->GetBuffer()).size(), 3);
}

TEST_F(ScriptTest, WithoutAQueueTheScriptStartsOne)
{
  EXPECT_FALSE(m_engine.LoadScript(CVyString(write("a.scr", "LINE\n")))); // nobody to run it
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), nullptr);

  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  ASSERT_TRUE(m_engine.LoadScript(CVyString(write("a.scr", "LINE\n"))));
  ASSERT_NE(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
  EXPECT_EQ(itemsOf(CVyExpressionParser::GetExecutionQueueParser()->GetBuffer()),
            (QStringList{"1000:LINE|", "5000"}));

  delete CVyExpressionParser::GetExecutionQueueParser();
  ASSERT_TRUE(m_engine.LoadScript(CVyString(write("c.scr", ";only a comment\n"))));
  ASSERT_NE(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
  EXPECT_TRUE(CVyExpressionParser::GetExecutionQueueParser()->GetBuffer().isNull());
}

TEST_F(ScriptTest, AnUntrustedScriptIsNotRead)
{
  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  RecordingSecurity security;
  security.answer = false;
  SetVySecurity(&security);
  const QString path = write("a.scr", "LINE\n");
  // Asked by a relative path, the test judges the file that would be read.
  const QString saved = QDir::currentPath();
  QDir::setCurrent(m_dir.path());
  EXPECT_FALSE(m_engine.LoadScript(CVyString(QStringLiteral("a.scr"))));
  QDir::setCurrent(saved);
  EXPECT_EQ(security.asked, QStringList{QFileInfo(path).canonicalFilePath()});
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
}

// The tokens a queued script gives, line feeds shown as "|"; asChain: its lines made into a chain
// first, as when a parser is chained behind the queue.
QStringList queuedTokens(CVyScriptEngineImpl& engine, const QString& path, bool asChain)
{
  EXPECT_TRUE(engine.LoadScript(CVyString(path)));
  CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
  if (!queue)
    return {};
  if (asChain)
    queue->GetBuffer();
  QStringList tokens;
  for (OdResBufPtr token; queue->GetToken(token);)
    tokens << QString::fromStdWString(token->getString().str()).replace('\n', '|');
  delete queue;
  return tokens;
}

// A script line that opens a LISP expression goes on into the script lines that close it: the
// expression is one token.
TEST_F(ScriptTest, AnOpenExpressionTakesTheScriptLinesThatCloseIt)
{
  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  struct Case
  {
    QByteArray file;
    QStringList tokens;
  };
  const Case cases[] = {
    {"(defun c:t ()\n  (command \"LINE\" \"0,0\" \"1,1\" \"\")\r\n  (princ))\nT\n",
     {"(defun c:t ()|  (command \"LINE\" \"0,0\" \"1,1\" \"\")|  (princ))|", "T|"}},
    // A string that holds a line feed, and parentheses in it.
    {"(princ \"a\n(b\\\"\n\")\nX\n", {"(princ \"a|(b\\\"|\")|", "X|"}},
    // LISP comments: their parentheses count for nothing; a script's comment line is left out.
    {"(setq a ; ) here\n;a comment line )\n 1)\nX\n", {"(setq a ; ) here| 1)|", "X|"}},
    {"(setq a ;| ) (\n |; 1)\nX\n", {"(setq a ;| ) (| |; 1)|", "X|"}},
    // Opened again after one closed, or after a command's name, on the same line.
    {"(setq a 1) (setq b\n2)\nX\n", {"(setq a 1) ", "(setq b|2)|", "X|"}},
    {"LINE (list 1\n2)\n", {"LINE ", "(list 1|2)|"}},
    // Inside a token a "(" opens nothing; a closed one is left as it is.
    {"(princ)x(y\nZ\n", {"(princ)", "x(y|", "Z|"}},
    {"(a))\nX\n", {"(a)", ")|", "X|"}},
  };
  for (const Case& c : cases)
    for (const bool asChain : {false, true}) {
      EXPECT_EQ(queuedTokens(m_engine, write("case.scr", c.file), asChain), c.tokens) << c.file.constData();
      EXPECT_TRUE(m_engine.TakeRunProblem().isEmpty());
    }
  // Decoded text is cut the same way.
  EXPECT_EQ(queuedTokens(m_engine, write("wide.scr", encoded("(princ\n\"\u00e9\")\n", "UTF-16LE")), false),
            QStringList{"(princ|\"\u00e9\")|"});
}

// An expression the script never closes, or not within the bounds, is not run, and the run notes
// why, naming the line it began on (or its start, once the lines are a chain); the tokens before
// it are given as usual.
TEST_F(ScriptTest, AnExpressionLeftOpenIsNotRunAndIsNamed)
{
  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  SetVyScriptEngine(&m_engine);
  QByteArray manyLines = "(progn\n";
  for (std::size_t i = 0; i < kMostExpressionLines; ++i)
    manyLines += "1\n";
  const QByteArray longLine(kLongestExpression / 2 + 1, 'a');
  struct Case
  {
    const char* what;
    QByteArray file;
    QStringList tokens;
    const char* named; // by its line, "" when nothing is left out
    const char* namedInChain;
    const char* reason;
  };
  const Case cases[] = {
    {"open at the end",
     "LINE\n;c\n0,0\n(setq a\n(b\n",
     {"LINE|", "0,0|"},
     "begins on line 4 of the script",
     "begins \"(setq a\"",
     "is not closed by its end; it was not run."},
    {"string open at the end",
     "(princ \"a)\n",
     {},
     "begins on line 1 ",
     "begins \"(princ \"a)\"",
     "not closed by its end"},
    {"just within the lines", manyLines.left(manyLines.size() - 4) + ")\nX\n", {}, "", "", ""},
    {"one line too many",
     "X\n" + manyLines + ")\nY\n",
     {"X|"},
     "begins on line 2 ",
     "begins \"(progn\"",
     "is not closed within 10000 lines or 1048576 characters; it and the rest of the script were not run."},
    {"too many characters",
     "(a\n" + longLine + "\n" + longLine + "\n)\nY\n",
     {},
     "begins on line 1 ",
     "begins \"(a\"",
     "within 10000 lines"},
  };
  for (const Case& c : cases)
    for (const bool asChain : {false, true}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(asChain);
      const QStringList tokens = queuedTokens(m_engine, write("open.scr", c.file), asChain);
      const QString problem = m_engine.TakeRunProblem().toQString();
      if (!*c.named) {
        EXPECT_EQ(tokens.size(), 2);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        continue;
      }
      EXPECT_EQ(tokens, c.tokens);
      EXPECT_TRUE(problem.contains(QString::fromLatin1(asChain ? c.namedInChain : c.named)))
        << problem.toStdString();
      EXPECT_TRUE(problem.contains(QString::fromLatin1(c.reason))) << problem.toStdString();
      EXPECT_TRUE(m_engine.TakeRunProblem().isEmpty());
    }
  SetVyScriptEngine(nullptr);
}

// Where LISP is ignored (a request for a text), a line that starts with "(" is that text alone.
TEST_F(ScriptTest, WhereLispIsIgnoredALineIsNotJoined)
{
  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  QueueParser asking(nullptr, OdResBufPtr());
  asking.SetIgnoreLISP(true);
  CVyExpressionParser::SetStaticExpressionParser(&asking);
  EXPECT_EQ(queuedTokens(m_engine, write("text.scr", "(see note\nX\n"), false),
            (QStringList{"(see note|", "X|"}));
  CVyExpressionParser::SetStaticExpressionParser(nullptr);
}

TEST_F(ScriptTest, RestartRetriesTheLastPathAndStopDropsTheQueue)
{
  CVyScriptEngineImpl::SetQueueParserFactory(&makeQueueParser);
  m_engine.Restart(); // nothing loaded yet
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), nullptr);

  const QString path = m_dir.filePath("late.scr");
  EXPECT_FALSE(m_engine.LoadScript(CVyString(path)));
  write("late.scr", "REDRAW\n");
  m_engine.Restart();
  ASSERT_NE(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
  m_engine.Restart();
  EXPECT_EQ(itemsOf(CVyExpressionParser::GetExecutionQueueParser()->GetBuffer()),
            (QStringList{"1000:REDRAW|", "1000:REDRAW|", "5000"}));

  m_engine.Stop();
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
  m_engine.Stop(); // nothing left to stop
}

TEST_F(ScriptTest, TheActiveFlagIsTheCallersToSet)
{
  EXPECT_FALSE(m_engine.IsActive());
  ASSERT_FALSE(m_engine.LoadScript(CVyString(m_dir.filePath("missing.scr"))));
  EXPECT_FALSE(m_engine.IsActive());
  m_engine.SetActive(true);
  EXPECT_TRUE(m_engine.IsActive());
  m_engine.PauseScript();
  m_engine.ResumeScript();
  EXPECT_TRUE(m_engine.IsActive());
}
} // namespace
