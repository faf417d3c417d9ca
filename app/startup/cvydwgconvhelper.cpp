/*
 * Converts 2018 drawings to the 2013 format by running an outside program, and hands back a stream
 * on the converted copy. The two static tests tell from the first bytes whether a stream needs
 * this. getCurrentVersionStream makes a folder for the copy and calls convert, which passes the
 * job in an argument file and waits for the process to end. recoverFile does the same with the
 * recovery flag set and then passes the kept messages to the audit report. ProcessMessage takes in
 * progress and audit messages, either keeping the latter or delivering them at once.
 */
#include "cvydwgconvhelper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "DbAuditInfo.h"
#include "OdError.h"
#include "OdFileModes.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// In milliseconds, for the start of the process alone; the run itself is limited by m_timeLimit.
constexpr int kStartLimit = 10000;

QString qs(const OdString& text) { return CVyString(text).toQString(); }

// The fields of a message: the kind and at most fields - 1 more, the last keeping its colons;
// empty when the message has fewer.
QStringList fieldsOf(const QString& message, int fields)
{
  QStringList parts;
  QString rest = message;
  // Splits at the first fields - 1 colons only: "PRINTERROR:a:b:c:d:e" with 5 fields ends in
  // "d:e", while "PRINTINFO" with 2 fields has no colon and gives an empty list.
  while (parts.size() < fields - 1) {
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
      break;
    parts << rest.left(colon);
    rest = rest.mid(colon + 1);
  }
  parts << rest;
  return parts.size() == fields ? parts : QStringList();
}

// The folder that receives converted copies: the current profile's temporary folder.
QString conversionFolder()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  const QString folder = files ? files->GetTempPath().toQString() : QString();
  return folder.isEmpty() ? QDir::tempPath() : folder;
}
} // namespace

CVyDWGConvHelper::CVyDWGConvHelper() = default;

CVyDWGConvHelper::~CVyDWGConvHelper()
{
  // The process must not outlive its QProcess object; the wait gives the killed process up to a
  // second to end.
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(1000);
  }
}

QString CVyDWGConvHelper::ConverterPath()
{
  return CVyUtils::applicationDirPath() + QStringLiteral("/DWGConverter");
}

bool CVyDWGConvHelper::IsDWG2018(OdStreamBufPtr stream)
{
  // The version mark takes six bytes. Reading it moves the stream on by six, so a caller that goes
  // on to read the drawing has to set the position back.
  if (stream.isNull() || stream->length() - stream->tell() < 6)
    return false;
  char head[6];
  stream->getBytes(head, sizeof head);
  return QLatin1String(head, 6).compare(QLatin1String("AC1032"), Qt::CaseInsensitive) == 0;
}

bool CVyDWGConvHelper::IsDXF2018(OdStreamBufPtr stream)
{
  if (stream.isNull())
    return false;
  // One byte more than is ever read, and zeroed, so the text ends in a null even after a full read
  // of 100 bytes. The stream's position moves on by the bytes read.
  char buffer[101] = {};
  const OdUInt64 available = stream->length() - stream->tell();
  const OdUInt32 count = static_cast<OdUInt32>(std::min<OdUInt64>(available, 100));
  if (count)
    stream->getBytes(buffer, count);
  const QByteArray bytes(buffer, static_cast<int>(qstrnlen(buffer, count)));
  const QString text = QString::fromLatin1(bytes);
  // Text DXF, with either line end.
  for (const char* marker : {"$ACADVER\r\n  1\r\nAC1032", "$ACADVER\n  1\nAC1032"}) {
    // A match at position 0 does not count; in a DXF file the section heading comes before
    // $ACADVER.
    if (text.indexOf(QLatin1String(marker)) > 0)
      return true;
  }
  if (text.contains(QLatin1String("AutoCAD Binary DXF"))) {
    // In a binary DXF that starts with its header the value of $ACADVER begins at byte 54.
    const int start = 54;
    if (static_cast<int>(count) <= start)
      return false;
    const QByteArray version(buffer + start, static_cast<int>(qstrnlen(buffer + start, count - start)));
    return version == "AC1032";
  }
  return false;
}

OdStreamBufPtr CVyDWGConvHelper::getCurrentVersionStream(OdStreamBufPtr stream)
{
  if (stream.isNull())
    throw OdError(eNullObjectPointer);
  // The converter opens the file by this name and does not read the stream, so the stream's
  // position has no effect on the result.
  const QString source = qs(stream->fileName());
  const QFileInfo info(source);
  // A folder of its own, so that neither another conversion nor a source lying in the temporary
  // folder is overwritten.
  QTemporaryDir folder(conversionFolder() + QStringLiteral("/DWGConv_XXXXXX"));
  if (!folder.isValid())
    throw OdError(eCreateFailed);
  // The copy has to outlast this method, since the returned stream reads it. Hence the folder
  // stays after a success and is removed by hand when the conversion fails.
  folder.setAutoRemove(false);
  const QString target = folder.filePath(info.fileName());
  const QString suffix = info.suffix().toUpper();
  const OdDb::SaveType type = suffix == QLatin1String("DXF") ? OdDb::kDxf : OdDb::kDwg;
  const int result =
    convert(CVyString(source).toOdString(), CVyString(target).toOdString(), type, OdDb::kDHL_1027, false, 16);
  if (result == 0 && QFileInfo(target).isFile()) {
    return odSystemServices()->createFile(CVyString(target).toOdString(), Oda::kFileRead, Oda::kShareDenyNo,
                                          Oda::kOpenExisting);
  }
  QDir(folder.path()).removeRecursively();
  // A converter that reports success without leaving a file counts as eFileNotFound.
  throw OdError(result == 0 ? eFileNotFound : result);
}

OdStreamBufPtr CVyDWGConvHelper::recoverFile(OdStreamBufPtr stream, OdDbAuditInfo* audit)
{
  // The flag and the audit pointer stay set on the object after the call. The audit object is not
  // owned here and must live as long as messages may still be delivered to it.
  m_recover = 1;
  m_audit = audit;
  OdStreamBufPtr converted = getCurrentVersionStream(stream);
  if (m_deferMessages)
    ShowRecoveryMessages();
  return converted;
}

int CVyDWGConvHelper::convert(const OdString& source, const OdString& target, OdDb::SaveType saveType,
                              OdDb::DwgVersion version, bool saveThumbnail, int dxfPrecision)
{
  const QString program = ConverterPath();
  // A missing converter gives eInvalidDwgVersion, as if the format were unsupported; other
  // failures to prepare or run it give eCreateFailed.
  if (!QFileInfo(program).isFile() || !QFileInfo(program).isExecutable())
    return eInvalidDwgVersion;

  // Private to this user and removed after the run.
  QTemporaryDir argumentFolder;
  if (!argumentFolder.isValid())
    return eCreateFailed;
  QTemporaryFile arguments(argumentFolder.filePath(QStringLiteral("DWGConv_XXXXXX.txt")));
  if (!arguments.open())
    return eCreateFailed;
  // The UTF-8 byte order mark opens the file, followed by eight lines whose meaning lies in their
  // order alone: heading, source, target, save type, version, thumbnail, precision, recovery.
  QByteArray text("\xEF\xBB\xBF");
  const QStringList lines = {QStringLiteral("DWGCONV ARGUMENTS"),
                             QDir::toNativeSeparators(qs(source)),
                             QDir::toNativeSeparators(qs(target)),
                             QString::number(static_cast<int>(saveType)),
                             QString::number(static_cast<int>(version)),
                             QString::number(saveThumbnail ? 1 : 0),
                             QString::number(dxfPrecision),
                             QString::number(m_recover)};
  for (const QString& line : lines)
    text += line.toUtf8() + '\n';
  // The flush brings a failed write, such as on a full disk, to light before the converter starts
  // on a partial file.
  if (arguments.write(text) != text.size() || !arguments.flush())
    return eCreateFailed;
  // Named before closing: Qt may create the file unnamed at first.
  const QString argumentFile = arguments.fileName();
  arguments.close();

  m_process.setProgram(program);
  m_process.setArguments({QDir::toNativeSeparators(argumentFile)});
  m_process.start(QIODevice::ReadWrite);
  if (!m_process.waitForStarted(kStartLimit))
    return eCreateFailed;
  // With the default limit of 10 * 60 * 1000 = 600000 ms a run is killed after ten minutes. The
  // argument file exists until this method returns, so it is there for the whole run.
  if (!m_process.waitForFinished(m_timeLimit)) {
    m_process.kill();
    m_process.waitForFinished(1000);
    return eCreateFailed;
  }
  // After a crash the exit code means nothing; after a normal exit it is taken as the SDK's result
  // code.
  if (m_process.exitStatus() != QProcess::NormalExit)
    return eCreateFailed;
  return m_process.exitCode();
}

void CVyDWGConvHelper::deliver(const QString& message)
{
  // Without an audit object, as in a plain conversion, messages are dropped.
  if (!m_audit)
    return;
  if (message.startsWith(QLatin1String("PRINTINFO:"))) {
    const QStringList fields = fieldsOf(message, 2);
    if (!fields.isEmpty())
      m_audit->printInfo(CVyString(fields[1]).toOdString());
  } else if (message.startsWith(QLatin1String("PRINTERROR:"))) {
    const QStringList fields = fieldsOf(message, 5);
    if (!fields.isEmpty())
      m_audit->printError(CVyString(fields[1]).toOdString(), CVyString(fields[2]).toOdString(),
                          CVyString(fields[3]).toOdString(), CVyString(fields[4]).toOdString());
  }
}

QString CVyDWGConvHelper::ProcessMessage(const QString& message)
{
  const QString kind = message.section(QLatin1Char(':'), 0, 0);
  if (kind == QLatin1String("PROGRESS")) {
    const QStringList fields = fieldsOf(message, 2);
    bool ok = false;
    const float value = fields.isEmpty() ? 0.f : fields[1].toFloat(&ok);
    // A value that is missing or not a number leaves the last progress standing.
    if (ok)
      m_progress = value;
  } else if (kind == QLatin1String("PRINTINFO") || kind == QLatin1String("PRINTERROR")) {
    if (m_deferMessages)
      m_deferredMessages << message;
    else
      deliver(message);
  }
  return QString();
}

void CVyDWGConvHelper::ShowRecoveryMessages()
{
  // The list is not emptied, so a second call delivers the same messages again.
  for (const QString& message : m_deferredMessages)
    deliver(message);
}

bool CVyDWGConvHelper::SendMessage(QString&) { return false; }

QString CVyDWGConvHelper::ProtocolName() const { return QStringLiteral("DWGConv"); }
