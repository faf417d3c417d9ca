#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The records of the copies that keep a drawing's work until it is saved or closed, in
// DrawingRecoverData.xml of the user-data folder: root "List", one "RecoveryInfo" per drawing with
// "File" (the drawing), "SaveFile" (its automatic save, a name inside the automatic-save folder)
// and "RecoveryFile" (its emergency copy), and the session that wrote it. A session's records go
// with a clean close; those of a session that crashed, was ended by a signal or killed stay for
// the next start's drawing recovery palette.
//
// The session marker DRM.scr in the temporary folder says that a session runs: a session adds
// its line at its start and takes it out at a clean end, so a session that ended otherwise leaves
// it. Its lines name the user-data folder of their session, so that runs of other user-data
// folders sharing the temporary folder do not count.
struct CVyRecoveryInfo
{
  QString file;
  QString saveFile;
  QString recoveryFile;
  QString session;
};

class CVyDrawingRecoverData
{
public:
  static QString Path();
  // The records as written; a missing or damaged file gives none (the damage is said on standard
  // error once), at most kMaxRecords of them.
  static QList<CVyRecoveryInfo> Read();
  static bool Write(const QList<CVyRecoveryInfo>& records, QString* why = nullptr);

  // This run's name for its records.
  static QString Session();
  // This session's record of the drawing: the given fields set (null leaves a field as it is, an
  // empty text clears it); the record goes when both copies are cleared.
  static void Update(const QString& file, const QString* saveFile, const QString* recoveryFile);
  // This session's record of the drawing goes.
  static void Remove(const QString& file);

  // The automatic-save copy of a record, as a path (SaveFile inside the folder); empty without.
  static QString SaveFilePath(const CVyRecoveryInfo& info, const QString& autosaveFolder);

  // The marker of a running session in the temporary folder; answers whether the marker named an
  // earlier session of this user-data folder that did not end cleanly.
  static bool MarkSessionStart(const QString& tempFolder);
  // A clean end takes this session's line out (the file with the last line).
  static void MarkSessionEnd();

  static constexpr int kMaxRecords = 500;
};
