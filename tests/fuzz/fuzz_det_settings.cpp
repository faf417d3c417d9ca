// An extraction settings file (".det") on any bytes: read into fresh records, never a crash, a
// hang or a sanitizer finding. What was read writes well-formed XML, and that document is a fixed
// point: read and written again it gives the same bytes.
#include <QCoreApplication>

#include <cstdint>

#include "Dataextract/Output/cdataextracthelper.h"
#include "fuzzfiles.h"

namespace
{
struct Records
{
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;

  QByteArray write() const
  {
    return CVyFileHandling::settingsDocument(&source, &objects, &properties, &refined, &output, &style);
  }
  bool read(const QByteArray& data)
  {
    return CVyFileHandling::readSettingsDocument(data, &source, &objects, &properties, &refined, &output,
                                                 &style)
      .ok;
  }
};
} // namespace

// A damaged file is warned about; thousands of warnings a second only slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString path = noru::fuzz::writeInput(QStringLiteral("extraction.det"), data, size);
  if (path.isEmpty())
    return 0;
  Records first;
  (void)CDataextractHelper::loadSetting(CVyString(path), &first.source, &first.objects, &first.properties,
                                        &first.refined, &first.output, &first.style);
  const QByteArray written = first.write();
  Records second;
  if (!second.read(written))
    __builtin_trap(); // the writer made a document its reader refuses
  const QByteArray again = second.write();
  Records third;
  if (!third.read(again) || third.write() != again)
    __builtin_trap();
  return 0;
}
