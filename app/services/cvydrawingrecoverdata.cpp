/*
 * Keeps the records from which a later start can tell that drawings may need recovery. An XML list
 * holds the save and recovery files of each drawing; Update reads it whole, changes the record of
 * this session and writes it back. A separate marker file has a line for each session:
 * MarkSessionStart adds one, MarkSessionEnd takes it out, and a line still there for the same
 * user-data folder tells the next start of an earlier session. The value of Session ties both
 * files to the running process.
 */
#include "services/cvydrawingrecoverdata.h"

#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "services/cvyuserdatafolder.h"
#include "vysafefileqt.h"

namespace
{
// 4 << 20 is 4,194,304 bytes. The XML list is refused above this size, while the marker text is
// cut off at it.
constexpr qint64 kMaxFileBytes = 4 << 20;

// Set by MarkSessionStart and empty until then, which turns MarkSessionEnd into a no-op when no
// start was marked.
QString g_marker;

QString readBounded(const QString& path, bool* present)
{
  QFile in(path);
  *present = in.exists();
  if (!in.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(in.read(kMaxFileBytes));
}

// Marker lines are compared with this text exactly, so the folder is written and looked up in the
// same cleaned form.
QString userDataFolder() { return QDir::cleanPath(CVyUserDataFolder::Path(false, false, false).toQString()); }

void say(const QString& text)
{
  // Flushing standard output first keeps the message behind text printed earlier when both streams
  // go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}
} // namespace

QString CVyDrawingRecoverData::Path()
{
  // The empty case is tested before the name is added, since the result would otherwise be a file
  // in the root folder.
  const QString folder = CVyUserDataFolder::Path(false, false, false).toQString();
  return folder.isEmpty() ? QString() : QDir::cleanPath(folder) + QStringLiteral("/DrawingRecoverData.xml");
}

QList<CVyRecoveryInfo> CVyDrawingRecoverData::Read()
{
  QList<CVyRecoveryInfo> records;
  const QString path = Path();
  if (path.isEmpty())
    return records;
  QFile in(path);
  if (!in.exists() || !in.open(QIODevice::ReadOnly))
    return records;
  QDomDocument document;
  QString error;
  // The size is tested before parsing, so an oversized file is refused and not parsed as a
  // truncated one.
  if (in.size() > kMaxFileBytes || !document.setContent(in.read(kMaxFileBytes), &error) ||
      document.documentElement().tagName() != QLatin1String("List")) {
    // Update calls Read each time, so the message is limited to one per process.
    static bool said = false;
    if (!said)
      say(QCoreApplication::translate("CVyDrawingRecoverData", "%1 is damaged and is not read: %2")
            .arg(QDir::toNativeSeparators(path), error.isEmpty() ? QStringLiteral("no List") : error));
    said = true;
    return records;
  }
  for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("RecoveryInfo"));
       !e.isNull() && records.size() < kMaxRecords; e = e.nextSiblingElement(QStringLiteral("RecoveryInfo")))
    records << CVyRecoveryInfo{e.attribute(QStringLiteral("File")), e.attribute(QStringLiteral("SaveFile")),
                               e.attribute(QStringLiteral("RecoveryFile")),
                               e.attribute(QStringLiteral("Session"))};
  return records;
}

bool CVyDrawingRecoverData::Write(const QList<CVyRecoveryInfo>& records, QString* why)
{
  // Without a user-data folder the result is false and why is left untouched; why is filled only
  // when writing the file fails.
  const QString path = Path();
  if (path.isEmpty())
    return false;
  if (records.isEmpty()) {
    // Nothing waits: no file, so that the next start has nothing to look at.
    return !QFileInfo::exists(path) || QFile::remove(path);
  }
  QDomDocument document;
  document.appendChild(document.createProcessingInstruction(
    QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
  QDomElement list = document.createElement(QStringLiteral("List"));
  document.appendChild(list);
  for (const CVyRecoveryInfo& info : records) {
    QDomElement e = document.createElement(QStringLiteral("RecoveryInfo"));
    e.setAttribute(QStringLiteral("File"), info.file);
    e.setAttribute(QStringLiteral("SaveFile"), info.saveFile);
    e.setAttribute(QStringLiteral("RecoveryFile"), info.recoveryFile);
    e.setAttribute(QStringLiteral("Session"), info.session);
    list.appendChild(e);
  }
  QString failure;
  const bool written = VySafeFile::writeFile(path, document.toByteArray(2), &failure);
  if (!written) {
    say(QCoreApplication::translate("CVyDrawingRecoverData", "%1 could not be written: %2")
          .arg(QDir::toNativeSeparators(path), failure));
    if (why)
      *why = failure;
  }
  return written;
}

QString CVyDrawingRecoverData::Session()
{
  // The text is built once and stays the same for the life of the process. The time is needed
  // because process ids are reused: process 4321 gives "4321-" and 17 digits of UTC time down to
  // the millisecond.
  static const QString session =
    QStringLiteral("%1-%2")
      .arg(::getpid())
      .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
  return session;
}

void CVyDrawingRecoverData::Update(const QString& file, const QString* saveFile, const QString* recoveryFile)
{
  QList<CVyRecoveryInfo> records = Read();
  int at = -1;
  // The session must match as well as the file, so records left by earlier sessions for the same
  // drawing are not changed.
  for (int i = 0; i < records.size() && at < 0; ++i)
    if (records[i].session == Session() && records[i].file == file)
      at = i;
  if (at < 0) {
    if (records.size() >= kMaxRecords)
      records.removeFirst();
    records << CVyRecoveryInfo{file, QString(), QString(), Session()};
    at = records.size() - 1;
  }
  // A null pointer leaves the stored value alone, while a pointer to an empty string clears it.
  if (saveFile)
    records[at].saveFile = *saveFile;
  if (recoveryFile)
    records[at].recoveryFile = *recoveryFile;
  // A record with neither file has nothing to recover and is dropped; Remove works through this by
  // clearing both.
  if (records[at].saveFile.isEmpty() && records[at].recoveryFile.isEmpty())
    records.removeAt(at);
  Write(records);
}

void CVyDrawingRecoverData::Remove(const QString& file)
{
  const QString none;
  Update(file, &none, &none);
}

QString CVyDrawingRecoverData::SaveFilePath(const CVyRecoveryInfo& info, const QString& autosaveFolder)
{
  if (info.saveFile.isEmpty() || autosaveFolder.isEmpty())
    return QString();
  // A name only: a record never points the program outside the folder.
  if (info.saveFile.contains(QLatin1Char('/')) || info.saveFile == QLatin1String("..") ||
      info.saveFile == QLatin1String("."))
    return QString();
  return QDir::cleanPath(autosaveFolder) + QLatin1Char('/') + info.saveFile;
}

bool CVyDrawingRecoverData::MarkSessionStart(const QString& tempFolder)
{
  if (tempFolder.isEmpty())
    return false;
  g_marker = QDir::cleanPath(tempFolder) + QStringLiteral("/DRM.scr");
  // Sessions of other user-data folders may change the marker at the same moment.
  QLockFile guard(g_marker + QStringLiteral(".lock"));
  guard.tryLock(2000);
  bool present = false;
  const QString text = readBounded(g_marker, &present);
  const QString mine = userDataFolder();
  bool earlier = false;
  QStringList kept;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // A line is the session, a tab and the folder. Taking everything after the first tab keeps a
    // folder name that contains tabs whole.
    const QString folder = line.section(QLatin1Char('\t'), 1);
    if (folder == mine) {
      // The earlier session of this folder has ended one way or the other: this start answers for it.
      earlier = true;
      continue;
    }
    // A folder since removed has no next start to tell; its line would only crowd out others.
    if (!QFileInfo(folder).isDir())
      continue;
    kept << line;
  }
  // Past the bound the oldest lines go: the newest are the sessions still running.
  while (kept.size() >= 200)
    kept.removeFirst();
  // The loop above leaves at most 199 lines, so this one brings the file to 200 at most. Appending
  // at the end keeps the oldest lines first.
  kept << Session() + QLatin1Char('\t') + mine;
  QString why;
  if (!VySafeFile::writeFile(g_marker, (kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &why,
                             0600))
    say(QCoreApplication::translate("CVyDrawingRecoverData", "%1 could not be written: %2")
          .arg(QDir::toNativeSeparators(g_marker), why));
  return earlier;
}

void CVyDrawingRecoverData::MarkSessionEnd()
{
  if (g_marker.isEmpty())
    return;
  QLockFile guard(g_marker + QStringLiteral(".lock"));
  guard.tryLock(2000);
  bool present = false;
  const QString text = readBounded(g_marker, &present);
  // The file is read again because other sessions may have changed it since the start. Lines are
  // matched by session and not by folder, so the line of a newer session on the same folder
  // survives.
  QStringList kept;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (line.section(QLatin1Char('\t'), 0, 0) != Session())
      kept << line;
  // The last session to end removes the marker file instead of leaving an empty one.
  if (kept.isEmpty())
    QFile::remove(g_marker);
  else
    VySafeFile::writeFile(g_marker, (kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), nullptr,
                          0600);
}
