// The test support a run loads with "-ld" to drive the drawing compare engine from inside the
// running program, as the compare module will: NORUTESTCOMPARE asks for a reference drawing's
// path and an export path (empty: none) and compares the active drawing with it through the
// engine's facade, with a host that reads and makes drawings through the program's own host
// services, copies the active drawing and writes the result drawing as DXF through the shared
// safe-save helper. It writes one line
//   compare: result R, current N nodes U unpaired, reference N nodes U unpaired, differences X,
//   clouds C, workers W
// and a line "compare message F: TEXT" for each message the engine showed.
#include <QString>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "MemoryStream.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "vycommandmodule.h"
#include "vysafefile.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString text(const OdString& s) { return QString::fromWCharArray(s.c_str()); }

// The host the compare module will give, reduced to what a batch run needs.
class ProgramHost : public CVyExternalImplementation
{
public:
  explicit ProgramHost(OdDbDatabase* current) : m_current(current) {}

  OdSmartPtr<OdDbDatabase> readFile(const OdString& path) override
  {
    return m_current->appServices()->readFile(path);
  }
  OdSmartPtr<OdDbDatabase> createDatabase() override
  {
    return m_current->appServices()->createDatabase(true);
  }
  bool ReadSourceDatabase() override
  {
    // The engine works on a copy: the open drawing stays as the user left it.
    CDrawcompareProcessor* cache = CDrawcomparecoreUtils::Get()->GetCache();
    cache->sourceDatabase = m_current->wblock();
    cache->fullCopy = true;
    return !cache->sourceDatabase.isNull();
  }
  OdString getResultFileName(OdSmartPtr<OdDbDatabase>) override { return OdString(L"drawing"); }
  bool ExportDrawing(OdSmartPtr<OdDbDatabase> result) override
  {
    const OdString target = CDrawcomparecoreUtils::Get()->GetCache()->options.exportFileName;
    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    result->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
    std::string bytes(static_cast<size_t>(stream->length()), '\0');
    stream->rewind();
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    std::string error;
    return VySafeFile::writeFile(QString::fromWCharArray(target.c_str()).toStdString(), bytes, &error);
  }
  void ShowMessageBox(const OdString& message, int flags) override { messages.push_back({message, flags}); }

  std::vector<std::pair<OdString, int>> messages;

private:
  OdDbDatabase* m_current;
};

struct Tally
{
  int nodes = 0, unpaired = 0;
};
Tally tally(const std::list<Drawcompare::Object*>& roots)
{
  Tally t;
  for (Drawcompare::Object* root : roots)
    Drawcompare::Object::Interate(root, [&t](Drawcompare::Object* node) {
      ++t.nodes;
      for (Drawcompare::GeData* g : node->GetGeData())
        t.unpaired += g->GetPair() ? 0 : 1;
    });
  return t;
}

int compare(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  if (!db || !io || !engine)
    return RTERROR;
  const OdString path = io->getString(OdString(L"Reference drawing: "));
  const OdString exportPath = io->getString(OdString(L"Export file: "));
  ProgramHost host(db);
  engine->rxInit();
  engine->setExternalImplementation(&host);
  CDrawcompareOptions options;
  options.database = db;
  options.referenceFile = CDrawcompareFileResolver(path);
  options.reload = true;
  options.exportFileName = exportPath;
  CDrawcompareOptions::Result result = CDrawcompareOptions::None;
  options.callbacks.push_back([&result](CDrawcompareOptions::Result r) { result = r; });
  engine->RunComparison(options);
  CDrawcompareProcessor* cache = engine->GetCache();
  const Tally current = tally(cache->currentObjects), reference = tally(cache->referenceObjects);
  std::map<OdRxClass*, std::pair<unsigned, unsigned>> statistics;
  engine->GetStatistics(statistics);
  unsigned differences = 0;
  for (const auto& entry : statistics)
    differences += entry.second.first + entry.second.second;
  say(context,
      QStringLiteral("compare: result %1, current %2 nodes %3 unpaired, reference %4 nodes %5 unpaired, "
                     "differences %6, clouds %7, workers %8")
        .arg(static_cast<int>(result))
        .arg(current.nodes)
        .arg(current.unpaired)
        .arg(reference.nodes)
        .arg(reference.unpaired)
        .arg(differences)
        .arg(engine->GetCloudCount())
        .arg(Drawcompare::GetMaxThreadCount()));
  for (const auto& message : host.messages)
    say(context, QStringLiteral("compare message %1: %2")
                   .arg(message.second)
                   .arg(text(message.first).replace(QLatin1Char('\n'), QLatin1Char('|'))));
  engine->ClearCache();
  engine->setExternalImplementation(nullptr);
  engine->rxUninit();
  return RTNORM;
}

class DrawcompareProbeModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTCOMPARE"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTCOMPARE"), compare)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DrawcompareProbeModule)
