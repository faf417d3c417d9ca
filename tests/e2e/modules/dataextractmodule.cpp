// An add-in that drives the data extraction engine in the running program: a settings file read
// into fresh records and written again, the folder scan a data source runs, and a collection from
// drawing files, a folder and the current drawing.
#include <cmath>
#include <string>
#include <vector>

#include <QFile>
#include <QMessageBox>
#include <QStringList>

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydatatableview.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyscriptedanswers.h"
#include "DbTable.h"
#include "OdError.h"

namespace
{
std::vector<std::wstring> texts(CVyAPI* api)
{
  std::vector<std::wstring> out;
  qpx_resbufW* args = api->qpx_getargsW();
  for (const qpx_resbufW* node = args; node; node = node->next)
    if (node->type == QPX_T_STRING && node->value.string)
      out.emplace_back(node->value.string);
  api->qpx_relrbW(args);
  return out;
}

// (DX-DETCOPY "from.det" "to.det"): 1 when read and written, else the reader's or writer's message.
int copySettings()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;
  const CVySettingsReadStatus status = CDataextractHelper::loadSetting(
    CVyString(a[0]), &source, &objects, &properties, &refined, &output, &style);
  if (!status.ok)
    return api->qpx_retstrW(CVyString(status.message()).c_str()), QPX_OK;
  QString error;
  if (!CVyFileHandling::writeSettingsFile(CVyString(a[1]), &source, &objects, &properties, &refined, &output,
                                          &style, &error))
    return api->qpx_retstrW(CVyString(error).c_str()), QPX_OK;
  api->qpx_retint(1);
  return QPX_OK;
}

// (DX-SCAN "folder" "*.dxf"): the number of drawings a scan with subfolders lists.
int scanFolder()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  std::vector<CVyString> files;
  CDataextractHelper::iterateFiles(CVyString(a[0]), true, {CVyString(a[1])}, files);
  api->qpx_retint(static_cast<int>(files.size()));
  return QPX_OK;
}
QString pointText(const OdGePoint3d& p)
{
  const auto n = [](double v) { return QString::number(std::abs(v) < 5e-7 ? 0.0 : v, 'f', 3); };
  return n(p.x) + QLatin1Char(',') + n(p.y) + QLatin1Char(',') + n(p.z);
}

// One collected object as text: its kind, where it lies, and "-" when it is no row.
QString describe(const CVyCollectedObject& entry)
{
  QString text;
  if (OdDbLinePtr line = OdDbLine::cast(entry.object); !line.isNull())
    text = QStringLiteral("LINE ") + pointText(line->startPoint()) + QLatin1Char(' ') +
           pointText(line->endPoint());
  else if (OdDbCirclePtr circle = OdDbCircle::cast(entry.object); !circle.isNull())
    text = QStringLiteral("CIRCLE ") + pointText(circle->center());
  else if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entry.object); !reference.isNull()) {
    CVyString name;
    CDataextractHelper::getClassName(reference, name);
    text = QStringLiteral("INSERT ") + name.toQString() + QLatin1Char(' ') + pointText(reference->position());
  } else
    text = CVyString(entry.object->isA()->name()).toQString();
  return entry.extract ? text : text + QStringLiteral(" -");
}

// (DX-COLLECT "ask"|"quiet" "folder" "file" ...): a collection from the files, the folder
// (scanned for "*.dxf" with its subfolders) and the current drawing, with the main window as
// parent when asked to. "result N unread M" and one line per object, joined by "|".
int collect()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  CVyDataSourceSettings source;
  source.useDrawings = true;
  source.includeCurrentDrawing = true;
  if (!a[1].empty()) {
    CVyFolderSettings folder;
    folder.folderPath = CVyString(a[1]);
    folder.autoInclude = true;
    folder.includeSubfolders = true;
    folder.useWildcard = true;
    folder.wildcard = CVyString(L"*.dxf");
    source.folders.push_back(folder);
  }
  for (size_t i = 2; i < a.size(); ++i)
    source.drawingFiles.push_back(CVyString(a[i]));
  QObject* parent = nullptr;
  if (a[0] == L"ask")
    if (CVySystemServices* hub = GetVySystemServices())
      if (CVyMainFrame* frame = hub->GetMainFrame())
        parent = frame->GetVyWidget();
  const bool result = CDataextractHelper::fillDatabase(&source, false, parent);
  QStringList lines;
  lines << QStringLiteral("result %1 unread %2 drawings %3 nonuniform %4")
             .arg(result ? 1 : 0)
             .arg(CDataextractHelper::unreadDrawings().size())
             .arg(source.openedDatabases.size())
             .arg(source.nonUniformBlocksFound ? 1 : 0);
  for (const CVyCollectedObject& entry : source.collectedObjects)
    lines << describe(entry);
  api->qpx_retstrW(CVyString(lines.join(QLatin1Char('|'))).c_str());
  return QPX_OK;
}
// (DX-WRITE "path" "text"): the text as a file, for a run whose output nobody reads; 1 when written.
int writeText()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  QFile out(QString::fromStdWString(a[0]));
  const bool written =
    out.open(QIODevice::WriteOnly) && out.write(QString::fromStdWString(a[1]).toUtf8()) >= 0 && out.flush();
  api->qpx_retint(written ? 1 : 0);
  return QPX_OK;
}

// (DX-FILTER "det" "Count,Name,..." "row cells|row cells"): the rows of an extraction table in
// the order, with the columns, that the settings file gives; cells split by ",", rows by "|".
int filterRows()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 3)
    return QPX_ERROR;
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;
  CDataextractHelper::loadSetting(CVyString(a[0]), &source, &objects, &properties, &refined, &output, &style);
  const auto split = [](const QString& text) {
    std::vector<CVyString> cells;
    for (const QString& cell : text.split(QLatin1Char(',')))
      cells.emplace_back(cell);
    return cells;
  };
  std::vector<CVyString> header = split(QString::fromStdWString(a[1]));
  std::vector<std::vector<CVyString>> rows;
  for (const QString& row : QString::fromStdWString(a[2]).split(QLatin1Char('|')))
    rows.push_back(split(row));
  CVyDataTableView view(nullptr);
  view.getFilteredData(header, rows, refined.columnOrder, refined.hiddenColumns, refined.sortColumn,
                       refined.sortOrder);
  QStringList lines;
  const auto join = [](const std::vector<CVyString>& cells) {
    QStringList list;
    for (const CVyString& cell : cells)
      list << cell.toQString();
    return list.join(QLatin1Char(','));
  };
  lines << join(header);
  for (const std::vector<CVyString>& row : rows)
    lines << join(row);
  api->qpx_retstrW(CVyString(lines.join(QLatin1Char('|'))).c_str());
  return QPX_OK;
}

OdDbTablePtr tableOfHandle(const QString& handle)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  bool ok = false;
  const qulonglong value = handle.toULongLong(&ok, 16);
  if (!db || !ok || value == 0)
    return OdDbTablePtr();
  return OdDbTable::cast(
    db->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(value))).openObject(OdDb::kForWrite));
}

QString qstr(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

// (DX-ANSWER "button"): the next message box answered with that button ("Yes", "No").
int answerNext()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.empty())
    return QPX_ERROR;
  const QString button = QString::fromStdWString(a[0]);
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox,
                                 button == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
  api->qpx_retint(1);
  return QPX_OK;
}

// (DX-EDITCELL "handle" "row" "column" "text"): a linked cell changed by hand, as the table
// editor changes it; its state after the edit.
int editCell()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 4)
    return QPX_ERROR;
  OdDbTablePtr table = tableOfHandle(QString::fromStdWString(a[0]));
  if (table.isNull())
    return QPX_ERROR;
  const OdUInt32 row = QString::fromStdWString(a[1]).toUInt(),
                 column = QString::fromStdWString(a[2]).toUInt();
  try {
    table->setCellState(row, column, table->cellState(row, column) & ~OdDb::kCellStateContentLocked);
    table->setTextString(row, column, OdString(a[3].c_str()));
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  api->qpx_retint(table->cellState(row, column));
  return QPX_OK;
}

// (DX-CELLS): every table of model space as "handle rows x columns" and "text/state" of each
// cell, row by row, "|" between; tables separated by "#".
int tableCells()
{
  CVyAPI* api = VYAPI();
  texts(api);
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdDbBlockTableRecordPtr space =
    db ? OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject()) : OdDbBlockTableRecordPtr();
  QStringList tables;
  if (!space.isNull())
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbTablePtr table = OdDbTable::cast(it->entity());
      if (table.isNull())
        continue;
      QStringList parts{QStringLiteral("%1 %2x%3")
                          .arg(qstr(table->objectId().getHandle().ascii()))
                          .arg(table->numRows())
                          .arg(table->numColumns())};
      for (OdUInt32 r = 0; r < table->numRows(); ++r)
        for (OdUInt32 c = 0; c < table->numColumns(); ++c)
          parts << QStringLiteral("%1/%2").arg(qstr(table->textString(r, c))).arg(table->cellState(r, c));
      tables << parts.join(QLatin1Char('|'));
    }
  api->qpx_retstrW(CVyString(tables.join(QLatin1Char('#'))).c_str());
  return QPX_OK;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  if (api->qpx_register_funcW(L"DX-DETCOPY", &copySettings) != QPX_OK ||
      api->qpx_register_funcW(L"DX-SCAN", &scanFolder) != QPX_OK ||
      api->qpx_register_funcW(L"DX-COLLECT", &collect) != QPX_OK ||
      api->qpx_register_funcW(L"DX-WRITE", &writeText) != QPX_OK ||
      api->qpx_register_funcW(L"DX-FILTER", &filterRows) != QPX_OK ||
      api->qpx_register_funcW(L"DX-ANSWER", &answerNext) != QPX_OK ||
      api->qpx_register_funcW(L"DX-EDITCELL", &editCell) != QPX_OK ||
      api->qpx_register_funcW(L"DX-CELLS", &tableCells) != QPX_OK)
    return QPX_ERROR;
  return QPX_OK;
}
