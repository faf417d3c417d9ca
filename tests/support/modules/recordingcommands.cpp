#include "recordingcommands.h"

#include <functional>
#include <map>

#include <QFile>
#include <QFileInfo>

#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "cvypackandgossminfo.h"
#include "cvysheetgroupinterface.h"
#include "vycommandmodule.h"

namespace noru::test::modules
{
const wchar_t* const kRecordingModuleName = L"VyRecordingCommands";

const std::vector<OdString>& recordedCommandNames()
{
  static const std::vector<OdString> names = {
    // Selection, views and documents, as trackers and windows send them.
    L"_MAINSELECT", L"_SNAPGRIP", L"_PAN_INTERNAL", L"_ZOOM", L"_ACTIVATEVIEWPORT", L"_SETACTIVEDOCUMENT",
    L"_SELECT", L"_HELP", L"_REPEAT", L"_MULTIPLE", L"_MOVE", L"_UNDON", L"_REDON",
    // Sheet sets, publishing and pack-and-go.
    L"_SHEETSET", L"_OPENSHEETSET", L"_NEWSHEETSET", L"_HIDESHEETSET", L"_SSMPUBLISH", L"_SSMPACKANDGO",
    L"_PUBLISH", L"_ETRANSMIT",
    // Settings, customisation and toolbars.
    L"_OPTIONS", L"_CUSTOMIZE", L"_TOOLBARS", L"_TBCONFIG", L"_LOCKUI",
    // Printing and layouts.
    L"_PLOT", L"_PAGESETUP", L"_PRINTSTAMP", L"_LAYOUT",
    // Blocks, references, layers and properties.
    L"_INSERT", L"_EDITBLOCK", L"_REFEDIT", L"_XREF", L"_LAYER", L"_PROPERTIES", L"_CHPROP",
    // Images, DGN, dropped geometry, data and statistics.
    L"_IMAGE", L"_EDITIMAGE", L"_DGNATTACH", L"_DROPGEOMETRY", L"_SCRIPT", L"_STATISTICS",
    L"_EXTRACTDATA", L"_DRAWINGCOMPARE", L"_HIDEDRAWINGCOMPARE",
    // Cloud files.
    L"_CLOUDOPEN", L"_CLOUDSAVE",
  };
  return names;
}

QStringList& commandLog()
{
  static QStringList log;
  return log;
}

RecordedPublish& lastPublish()
{
  static RecordedPublish publish;
  return publish;
}

RecordedPackAndGo& lastPackAndGo()
{
  static RecordedPackAndGo packAndGo;
  return packAndGo;
}

namespace
{
QString toQString(const OdString& text) { return QString::fromWCharArray(text.c_str(), text.getLength()); }

QString nextString(OdEdCommandContext* context)
{
  try {
    return toQString(context->userIO()->getString(OdString(), 1, OdString()));
  } catch (const OdError&) {
    return QString();
  }
}

QString nextInt(OdEdCommandContext* context)
{
  try {
    return QString::number(context->userIO()->getInt(OdString()));
  } catch (const OdError&) {
    return QString();
  }
}

void dumpTree(const CVyPnGSheetItem* item, int depth, QStringList& lines)
{
  lines << QString(depth * 2, QLatin1Char(' ')) +
             QStringLiteral("%1|%2|%3|%4")
               .arg(static_cast<int>(item->itemType()))
               .arg(item->name(), item->file(), item->layoutName());
  for (const CVyPnGSheetItem* child : item->getChildren())
    dumpTree(child, depth + 1, lines);
}

// The sheet set's write lock file: its name with ".dbl" for its extension.
QString writeLockOf(const QString& sheetSet)
{
  const int dot = sheetSet.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? sheetSet : sheetSet.left(dot)) + QStringLiteral(".dbl");
}

// The list path, the mode and the sheet set's name, as the palette sends them.
void recordPublish(OdEdCommandContext* context)
{
  RecordedPublish& publish = lastPublish();
  publish = RecordedPublish();
  if (!context || !context->userIO())
    return;
  publish.arguments << nextString(context) << nextInt(context) << nextString(context);
  QFile list(publish.arguments.front());
  if (list.open(QIODevice::ReadOnly))
    publish.listText = QString::fromUtf8(list.readAll());
}

void recordPackAndGo(OdEdCommandContext* context)
{
  RecordedPackAndGo& packAndGo = lastPackAndGo();
  packAndGo = RecordedPackAndGo();
  if (!context || !context->userIO())
    return;
  const QString kind = nextInt(context);
  packAndGo.arguments << kind;
  if (kind == QLatin1String("1"))
    packAndGo.arguments << nextString(context);
  // The command's own arguments: 2 packs the sheet list's selection, 1 the active drawing.
  if (kind != QLatin1String("1") && kind != QLatin1String("2"))
    return;
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  std::unique_ptr<CVyPackAndGoSSMInfo> info(
    service ? service->getSSMInfoForPnG(kind == QLatin1String("2") ? 1 : 0) : nullptr);
  if (!info)
    return;
  packAndGo.answered = true;
  packAndGo.lockedWhileHeld =
    info->lockHolder != nullptr && QFileInfo::exists(writeLockOf(info->sheetSetFile));
  packAndGo.status = info->status;
  packAndGo.sheetSetFile = info->sheetSetFile;
  if (info->root)
    dumpTree(info->root.get(), 0, packAndGo.tree);
  for (const QString& file : info->templateFiles)
    packAndGo.templateFiles << file;
  for (const QString& file : info->blockFiles)
    packAndGo.blockFiles << file;
  for (const auto& entry : info->drawingFiles)
    packAndGo.drawingFiles << entry.first;
  info.reset();
  packAndGo.releasedAfter = !QFileInfo::exists(writeLockOf(packAndGo.sheetSetFile));
}

// What a recorded command does beyond being logged.
const std::map<std::wstring, std::function<void(OdEdCommandContext*)>>& recorders()
{
  static const std::map<std::wstring, std::function<void(OdEdCommandContext*)>> table = {
    {L"_SSMPUBLISH", recordPublish},
    {L"_SSMPACKANDGO", recordPackAndGo},
    // The stamp's own command opens its dialog: the palette's hand-over alone is what is read.
    {L"_PRINTSTAMP", [](OdEdCommandContext*) {}},
  };
  return table;
}

class RecordingModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"VYRECORDING"); }

  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    std::vector<OdSmartPtr<VyModuleCommand>> list;
    OdEdCommandStackPtr stack = odedRegCmds();
    for (const OdString& name : recordedCommandNames()) {
      // The hand-overs whose arguments a test reads take the place of the real command.
      if (!stack.isNull() && recorders().count(name.c_str()))
        if (OdEdCommandPtr real = stack->lookupCmd(name); !real.isNull())
          stack->removeCmd(real.get());
      // A name the stand-in modules own by now (the main tracker's) keeps its real command.
      if (stack.isNull() || stack->lookupCmd(name).isNull())
        list.push_back(VyModuleCommand::create(group(), name, [name](OdEdCommandContext* context) {
          commandLog() << QString::fromStdWString(name.str());
          const auto recorder = recorders().find(name.c_str());
          if (recorder != recorders().end())
            recorder->second(context);
          return RTNORM;
        }));
    }
    return list;
  }
};
} // namespace

bool loadRecordingCommands()
{
  odrxRegisterModuleFactory(kRecordingModuleName, &odrxStaticModuleFactory<RecordingModule>);
  return !odrxDynamicLinker()->loadModule(kRecordingModuleName, false).isNull();
}
} // namespace noru::test::modules
