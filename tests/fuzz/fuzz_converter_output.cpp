// What the outside drawing converter hands back, on any bytes: the messages it prints (one a
// line: PROGRESS, PRINTINFO and PRINTERROR with their fields) delivered to a recovery's audit, and
// the version check of the file it is asked about. Never a crash or a sanitizer finding.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "DbAuditInfo.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "cvydwgconvhelper.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  OdSmartPtr<OdFlatMemStream> stream =
    OdFlatMemStream::createNew(static_cast<const void*>(data), static_cast<OdUInt64>(size));
  try {
    (void)CVyDWGConvHelper::IsDWG2018(stream);
    stream->seek(0, OdDb::kSeekFromStart);
    (void)CVyDWGConvHelper::IsDXF2018(stream);
  } catch (const OdError&) {
  }

  OdDbAuditInfo audit;
  CVyDWGConvHelper helper;
  // No converter stands beside the fuzzer: the recovery fails, and keeps the audit it was given.
  try {
    stream->seek(0, OdDb::kSeekFromStart);
    helper.recoverFile(OdStreamBufPtr(stream.get()), &audit);
  } catch (const OdError&) {
  }
  const QStringList lines =
    QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    helper.SetDeferMessages(i % 2 == 0);
    helper.ProcessMessage(lines[i]);
  }
  helper.ShowRecoveryMessages();
  (void)helper.Progress();
  return 0;
}
