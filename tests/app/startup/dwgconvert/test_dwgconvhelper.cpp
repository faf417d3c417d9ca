// The outside converter: the 2018 version tests, the eight-line argument file in a private
// temporary folder, a converted copy under a name of its own, the failures (exit code, no copy,
// a hang past the time limit) and the converter's audit messages.
#include <gtest/gtest.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DbAuditInfo.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvydwgconvhelper.h"

namespace
{
// A static Rx object is not deleted when its reference count drops, so it can stay at file scope
// and outlast odUninitialize.
OdStaticRxObject<OdRxSystemServices> g_services;

// Writing leaves the position at the end, so the stream is rewound; otherwise a reader would find
// no bytes.
OdStreamBufPtr memory(const QByteArray& bytes)
{
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.constData(), static_cast<OdUInt32>(bytes.size()));
  stream->rewind();
  return stream;
}

// A missing file gives an empty array, which splits into a single line, so the line count checks
// below fail rather than an index running out of range.
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingAudit : public OdDbAuditInfo
{
public:
  QStringList lines;
  // The fields are joined with bars and not colons, so a colon that belongs to a field's own text
  // stays visible in the expected lines.
  void printInfo(const OdString& info) override { lines << QStringLiteral("info ") + QString::fromStdWString(info.str()); }
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override
  {
    lines << QStringLiteral("error %1|%2|%3|%4")
               .arg(QString::fromStdWString(name.str()), QString::fromStdWString(value.str()),
                    QString::fromStdWString(validation.str()), QString::fromStdWString(defaultValue.str()));
  }
};

class DwgConvTest : public ::testing::Test
{
protected:
  // The Rx system is started once for the suite, because sourceStream opens its files through
  // odSystemServices.
  static void SetUpTestSuite() { odInitialize(&g_services); }
  static void TearDownTestSuite() { odUninitialize(); }
  void SetUp() override
  {
    // The converter runs as a process of its own and inherits this variable; the record is how a
    // test learns what it was given.
    record = folder.filePath(QStringLiteral("arguments.txt"));
    qputenv("NORU_FAKE_DWGCONV_RECORD", QFile::encodeName(record));
    // The failure variables are cleared before each test, so a value left in the environment
    // cannot make a good conversion fail.
    for (const char* name : {"NORU_FAKE_DWGCONV_EXIT", "NORU_FAKE_DWGCONV_NO_OUTPUT", "NORU_FAKE_DWGCONV_SLEEP_MS"})
      qunsetenv(name);
  }
  void TearDown() override { qunsetenv("NORU_FAKE_DWGCONV_RECORD"); }

  // The bytes go into a real file because the converter opens its source by path. The file is
  // closed first, so that the text is on disk before the stream opens it.
  OdStreamBufPtr sourceStream(const QString& name, const QByteArray& bytes = "AC1032 drawing")
  {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return odSystemServices()->createFile(OdString(path.toStdWString().c_str()), Oda::kFileRead,
                                          Oda::kShareDenyNo, Oda::kOpenExisting);
  }

  QTemporaryDir folder;
  QString record;
};

TEST(DwgVersionTest, TheVersionTextsOf2018AreRecognised)
{
  struct Case
  {
    QByteArray bytes;
    bool dwg;
    bool dxf;
  };
  // The visible text has 21 bytes; a length of 22 takes in the closing zero byte of the literal as
  // well.
  QByteArray binary("AutoCAD Binary DXF\r\n\x1a", 22);
  // Padding to 54 bytes puts the version text appended in the cases at offset 54.
  binary += QByteArray(54 - binary.size(), 'x');
  // The DWG test ignores the case of the letters, while the text DXF test does not. "AC10" is
  // shorter than a version text, and the DXF head is accepted with either kind of line end.
  const Case cases[] = {
    {"AC1032xxxx", true, false},
    {"ac1032", true, false},
    {"AC1027", false, false},
    {"AC10", false, false},
    {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n", false, true},
    {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n", false, true},
    {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nac1032\r\n", false, false},
    {binary + QByteArray("AC1032\0rest", 11), false, true},
    {binary + QByteArray("AC1027\0rest", 11), false, false},
    {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    // Each test gets a new stream, so the reading position of the first cannot disturb the second.
    // Both run on each input, which also shows that neither claims the other's format.
    EXPECT_EQ(CVyDWGConvHelper::IsDWG2018(memory(c.bytes)), c.dwg);
    EXPECT_EQ(CVyDWGConvHelper::IsDXF2018(memory(c.bytes)), c.dxf);
  }
}

TEST_F(DwgConvTest, TheConverterGetsItsEightLinesInAPrivateFolderAndAnswersWithACopy)
{
  ASSERT_TRUE(QFileInfo(CVyDWGConvHelper::ConverterPath()).isExecutable());
  CVyDWGConvHelper helper;
  OdStreamBufPtr converted = helper.getCurrentVersionStream(sourceStream(QStringLiteral("plan.DXF")));
  ASSERT_FALSE(converted.isNull());
  // "AC1032 drawing" has 14 bytes, the whole of the source file.
  QByteArray head(14, '\0');
  converted->getBytes(head.data(), 14);
  EXPECT_EQ(head, QByteArray("AC1032 drawing"));

  // The record starts with the path of the argument file, so line n of the arguments, counted from
  // 0, is lines[n + 1] here: the source is lines[2] and the target lines[3].
  const QList<QByteArray> lines = readAll(record).split('\n');
  ASSERT_GE(lines.size(), 9);
  const QString argumentFile = QString::fromUtf8(lines[0]);
  EXPECT_EQ(lines[1], QByteArray("\xEF\xBB\xBF" "DWGCONV ARGUMENTS"));
  EXPECT_EQ(QString::fromUtf8(lines[2]), folder.filePath(QStringLiteral("plan.DXF")));
  const QString target = QString::fromUtf8(lines[3]);
  EXPECT_EQ(QFileInfo(target).fileName(), QStringLiteral("plan.DXF"));
  EXPECT_NE(QFileInfo(target).absolutePath(), QDir::tempPath());
  // The first of these five values is 1 for this DXF source and 0 for the drawing template further
  // down; the last is 1 when a file is recovered.
  EXPECT_EQ(lines.mid(4, 5), QList<QByteArray>({"1", "31", "0", "16", "0"}));
  EXPECT_TRUE(lines.size() == 9 || lines[9].isEmpty());
  // The argument file lay in a folder of the user's own and is gone after the run.
  EXPECT_TRUE(QFileInfo(argumentFile).fileName().startsWith(QStringLiteral("DWGConv_")));
  EXPECT_FALSE(QFileInfo::exists(argumentFile));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(argumentFile).absolutePath()));

  // A second conversion of the same name gets a target of its own.
  CVyDWGConvHelper second;
  second.getCurrentVersionStream(sourceStream(QStringLiteral("plan.dwt")));
  // The second run overwrote the record, so the first target had to be read out before it.
  const QList<QByteArray> again = readAll(record).split('\n');
  EXPECT_NE(QString::fromUtf8(again[3]), target);
  EXPECT_EQ(again[4], QByteArray("0"));
  QDir(QFileInfo(target).absolutePath()).removeRecursively();
  QDir(QFileInfo(QString::fromUtf8(again[3])).absolutePath()).removeRecursively();
}

TEST_F(DwgConvTest, AFailedConversionRaisesTheConvertersCode)
{
  struct Case
  {
    const char* variable;
    const char* value;
    int code; // 0: any failure code
  };
  // The exit code 42 must come through unchanged. With no output the converter still returns 0, so
  // the missing copy itself has to count as a failure. The third case sleeps 5000 ms against a
  // limit of 500.
  for (const Case& c : {Case{"NORU_FAKE_DWGCONV_EXIT", "42", 42}, Case{"NORU_FAKE_DWGCONV_NO_OUTPUT", "1", 0},
                        Case{"NORU_FAKE_DWGCONV_SLEEP_MS", "5000", 0}}) {
    SCOPED_TRACE(c.variable);
    qputenv(c.variable, c.value);
    CVyDWGConvHelper helper;
    helper.SetTimeLimit(500);
    try {
      helper.getCurrentVersionStream(sourceStream(QStringLiteral("bad.dwg")));
      ADD_FAILURE() << "no error";
    } catch (const OdError& error) {
      EXPECT_NE(error.code(), 0);
      if (c.code) {
        EXPECT_EQ(static_cast<int>(error.code()), c.code);
      }
    }
    // The variable is removed again, so that each case has one cause of failure only.
    qunsetenv(c.variable);
  }
}

TEST(DwgConvMessagesTest, AuditMessagesAreKeptUntilTheRecoveryAndKeepTheirColons)
{
  CVyDWGConvHelper helper;
  EXPECT_EQ(helper.ProtocolName(), QStringLiteral("DWGConv"));
  QString out;
  EXPECT_FALSE(helper.SendMessage(out));
  EXPECT_TRUE(helper.ProcessMessage(QStringLiteral("PROGRESS:42.5")).isEmpty());
  helper.ProcessMessage(QStringLiteral("PROGRESS:lots"));
  // "lots" is not a number, so the last good value of 42.5 stays.
  EXPECT_FLOAT_EQ(helper.Progress(), 42.5f);
  helper.ProcessMessage(QStringLiteral("PRINTINFO:Layer 0: repaired"));
  helper.ProcessMessage(QStringLiteral("PRINTERROR:Line:length:-1:positive:1"));
  helper.ProcessMessage(QStringLiteral("PRINTERROR:too:few"));
  helper.ProcessMessage(QStringLiteral("printinfo:ignored"));
  helper.ProcessMessage(QStringLiteral("OTHER:ignored"));
  // The three are the PRINTINFO and both PRINTERROR messages, the one with too few fields
  // included. The keyword in small letters and the unknown one add nothing.
  EXPECT_EQ(helper.DeferredMessages().size(), 3);

  RecordingAudit audit;
  helper.SetDeferMessages(false);
  helper.ProcessMessage(QStringLiteral("PRINTINFO:not yet"));
  EXPECT_TRUE(audit.lines.isEmpty());
}

TEST_F(DwgConvTest, ARecoveryPassesTheDeferredMessagesOnAfterTheConversion)
{
  CVyDWGConvHelper helper;
  // The messages are handed over before the conversion starts, so they have to wait until
  // recoverFile has an audit object to pass them to.
  helper.ProcessMessage(QStringLiteral("PRINTINFO:Layer 0: repaired"));
  helper.ProcessMessage(QStringLiteral("PRINTERROR:Line:length:-1:positive:1"));
  RecordingAudit audit;
  OdStreamBufPtr converted = helper.recoverFile(sourceStream(QStringLiteral("broken.dwg")), &audit);
  // The error text is split at its first three colons. "Line:length:-1:positive:1" gives Line,
  // length and -1, and the last field keeps the rest, "positive:1". The order of arrival is kept.
  EXPECT_EQ(audit.lines, QStringList({QStringLiteral("info Layer 0: repaired"),
                                      QStringLiteral("error Line|length|-1|positive:1")}));
  const QList<QByteArray> lines = readAll(record).split('\n');
  ASSERT_GE(lines.size(), 9);
  EXPECT_EQ(lines[8], QByteArray("1"));
  QDir(QFileInfo(QString::fromUtf8(lines[3])).absolutePath()).removeRecursively();
}
} // namespace

namespace
{
// The version tests and the message reader take whatever a file or the converter hands them.
TEST(DwgConvMutationTest, MangledHeadsAndMessagesAreTakenWithoutHarm)
{
  const QByteArray seeds[] = {
    QByteArray("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n"),
    QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 23) + QByteArray(40, '\0') + QByteArray("AC1032\0", 7),
    QByteArray("AC1032\0\0\0\0", 10),
  };
  const QString messages[] = {QStringLiteral("PROGRESS:12.5"), QStringLiteral("PRINTINFO:a:b"),
                              QStringLiteral("PRINTERROR:n:v:c:d")};
  // A constant seed gives the same 3000 rounds on each run, so a failure can be repeated.
  std::mt19937 random(20261219);
  RecordingAudit audit;
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = seeds[round % 3];
    const int edits = 1 + static_cast<int>(random() % 6);
    // A removal can use up the last byte. The emptiness test ends the edits then, since the next
    // line would otherwise take a remainder by zero.
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
      const int at = static_cast<int>(random() % bytes.size());
      switch (random() % 3) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      case 1: bytes.remove(at, 1 + static_cast<int>(random() % 8)); break;
      default: bytes.insert(at, static_cast<char>(random())); break;
      }
    }
    CVyDWGConvHelper::IsDWG2018(memory(bytes));
    CVyDWGConvHelper::IsDXF2018(memory(bytes));
    CVyDWGConvHelper helper;
    QString message = messages[round % 3];
    // The position may equal the length, so text can also land behind the message. Latin-1 turns
    // each of the up to 11 bytes into one character, whatever its value.
    message.insert(static_cast<int>(random() % (message.size() + 1)),
                   QString::fromLatin1(bytes.left(static_cast<int>(random() % 12))));
    helper.ProcessMessage(message);
    // The message comes whole, cut off at a random place, and then once more with deferring
    // switched off, so both ways of handling it are run.
    helper.ProcessMessage(message.left(static_cast<int>(random() % (message.size() + 1))));
    helper.SetDeferMessages(false);
    helper.ProcessMessage(message);
  }
  // No result is compared: the test passes by getting here without a crash or an exception.
  SUCCEED();
}
} // namespace
