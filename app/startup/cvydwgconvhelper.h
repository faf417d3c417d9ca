#pragma once

#include <QProcess>
#include <QStringList>

#include "DbEnums.h"
#include "OdStreamBuf.h"
#include "OdString.h"
#include "noru_export.h"
#include "cvyipcprotocol.h"

class OdDbAuditInfo;

// Reads drawings of the 2018 format through the outside converter program, which converts them
// into the 2013 format first. The converter is run only from the program's own folder
// ("DWGConverter" there), with an argument file in a private temporary folder, a converted copy
// under a name of its own, and a time limit. One object serves one file.
class NORU_EXPORT CVyDWGConvHelper : public CVyIPCProtocol
{
public:
  CVyDWGConvHelper();
  ~CVyDWGConvHelper() override;

  // The stream, read from its current position, holds a DWG (or DXF, text or binary) of 2018.
  static bool IsDWG2018(OdStreamBufPtr stream);
  static bool IsDXF2018(OdStreamBufPtr stream);

  // Converts the file behind the stream; a stream on the converted copy, or OdError with the
  // converter's code.
  OdStreamBufPtr getCurrentVersionStream(OdStreamBufPtr stream);
  // The same for a recovery; the converter's audit messages go to audit.
  OdStreamBufPtr recoverFile(OdStreamBufPtr stream, OdDbAuditInfo* audit);
  // Runs the converter once; 0 on success, else an SDK result code.
  int convert(const OdString& source, const OdString& target, OdDb::SaveType saveType,
              OdDb::DwgVersion version, bool saveThumbnail, int dxfPrecision);
  // The kept audit messages, in order, to the audit report (the list stays).
  void ShowRecoveryMessages();

  QString ProcessMessage(const QString& message) override;
  // Nothing is sent to the converter.
  bool SendMessage(QString& message) override;
  QString ProtocolName() const override;

  float Progress() const { return m_progress; }
  const QStringList& DeferredMessages() const { return m_deferredMessages; }
  void SetDeferMessages(bool defer) { m_deferMessages = defer; }
  // The longest a conversion may run, in milliseconds.
  void SetTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }
  // The converter program: "DWGConverter" in the program's folder.
  static QString ConverterPath();

private:
  void deliver(const QString& message);

  QProcess m_process;
  QStringList m_deferredMessages;
  float m_progress = 0;
  int m_recover = 0;
  OdDbAuditInfo* m_audit = nullptr;
  bool m_deferMessages = true;
  int m_timeLimit = 10 * 60 * 1000;
};
