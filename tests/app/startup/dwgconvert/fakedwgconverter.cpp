// A stand-in for the outside drawing converter: reads its argument file, keeps a copy of it where
// NORU_FAKE_DWGCONV_RECORD says, and "converts" by copying the source to the target. Its exit
// code, a missing output or a hang come from NORU_FAKE_DWGCONV_EXIT, _NO_OUTPUT and _SLEEP_MS.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc != 2)
    return 2;
  QFile arguments(QString::fromLocal8Bit(argv[1]));
  if (!arguments.open(QIODevice::ReadOnly))
    return 3;
  const QByteArray text = arguments.readAll();
  const QByteArray record = qgetenv("NORU_FAKE_DWGCONV_RECORD");
  if (!record.isEmpty()) {
    QFile copy(QString::fromLocal8Bit(record));
    if (copy.open(QIODevice::WriteOnly))
      copy.write(QString::fromLocal8Bit(argv[1]).toUtf8() + "\n" + text);
  }
  const int sleep = qEnvironmentVariableIntValue("NORU_FAKE_DWGCONV_SLEEP_MS");
  if (sleep > 0)
    QThread::msleep(static_cast<unsigned long>(sleep));
  if (qEnvironmentVariableIsSet("NORU_FAKE_DWGCONV_EXIT"))
    return qEnvironmentVariableIntValue("NORU_FAKE_DWGCONV_EXIT");
  QList<QByteArray> lines = text.split('\n');
  if (lines.size() < 8 || !lines[0].startsWith("\xEF\xBB\xBF" "DWGCONV ARGUMENTS"))
    return 4;
  if (qEnvironmentVariableIsSet("NORU_FAKE_DWGCONV_NO_OUTPUT"))
    return 0;
  QFile::remove(QString::fromUtf8(lines[2]));
  return QFile::copy(QString::fromUtf8(lines[1]), QString::fromUtf8(lines[2])) ? 0 : 5;
}
