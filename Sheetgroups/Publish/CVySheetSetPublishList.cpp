/*
 * Turns chosen sheets and subsets into the XML list that the publish command reads, and queues
 * that command. publishItems calls write, which creates the file and fills it with the text from
 * document; document walks the components and adds one element for each sheet that can be
 * published. A ListState travels through that walk and carries the XML tree, the mode and the
 * titles used so far. Drawings are opened through loadDrawing, whose replaceable loader is shared
 * by the whole process. Failures to load a drawing leave out its sheet, while failures to write
 * the file stop the publish with a message.
 */
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"

#include <map>
#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDomDocument>
#include <QTemporaryFile>
#include <QTextStream>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "OdError.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessages.h"
#include "cvysheetgroupinterface.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CSheetgroupsHelper", text); }

// Titles of one list: a base title already used (as a base or as a title made here, or a
// sheet's own title that looks like one) gets the next free "(n)".
class Titles
{
public:
  // Three sheets titled "Plan" become "Plan", "Plan(1)" and "Plan(2)". If a sheet's own title
  // "Plan(1)" came first, the second "Plan" skips that number and becomes "Plan(2)". The counter
  // is kept per base title, so the search goes on where it last stopped.
  QString unique(const QString& base)
  {
    if (!m_used.count(base)) {
      m_counts.emplace(base, 0);
      m_used.insert(base);
      return base;
    }
    int& count = m_counts[base];
    QString title;
    do
      title = QStringLiteral("%1(%2)").arg(base).arg(++count);
    while (m_used.count(title));
    m_used.insert(title);
    return title;
  }

private:
  std::map<QString, int> m_counts;
  std::set<QString> m_used;
};

// Lives for one call of document, so titles are unique within one list and not across lists.
struct ListState
{
  QDomDocument document;
  QDomElement list;
  QString pageSetup;
  int mode = 0;
  bool fileOutput = false;
  Titles titles;
};

// A layout with a named page setup shows that name. One without shows its layout name between
// asterisks, as in "Active: *A1*". In override mode the imported page setup's name stands for
// every layout.
QString activeText(int mode, const OdDbLayout* layout, const QString& pageSetup)
{
  switch (mode) {
  case kPublishPdf:
  case kPublishPrinter:
  case kPublishBatchPrint:
  case kPublishDwf:
  case kPublishDwfx: {
    const QString own = qs(layout->getPlotSettingsName());
    return own.isEmpty() ? tr("Active: *%1*").arg(qs(layout->getLayoutName())) : tr("Active: %1").arg(own);
  }
  case kPublishPageSetupOverride:
    return tr("<Imported: %1>").arg(pageSetup);
  default:
    return QString();
  }
}

// Also takes the null that a failed cast gives for a component that is neither subset nor sheet.
// Each missing piece (layout reference, file name, drawing, layout) leaves the sheet out without a
// message.
void addSheet(ListState& state, OdSmSheet* sheet)
{
  if (!sheet || sheet->getDoNotPlot())
    return;
  OdSmDbLayoutReferencePtr reference = sheet->getLayout();
  if (reference.isNull())
    return; // nothing to publish
  // The file the reference resolves to, the stored name when nothing resolves.
  QString drawing = qs(reference->resolveFileName());
  if (drawing.isEmpty())
    drawing = qs(reference->getFileName());
  if (drawing.isEmpty())
    return;
  // The smart pointer has to live to the end of the function, because the layout opened below
  // belongs to this database.
  OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(drawing));
  if (db.isNull())
    return;
  const OdDbObjectId id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, reference);
  if (id.isNull() || !id.isValid())
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForRead));
  if (layout.isNull())
    return;
  QDomElement info = state.document.createElement(QStringLiteral("Info"));
  info.setAttribute(QStringLiteral("File"), drawing);
  info.setAttribute(QStringLiteral("Sheet"), qs(layout->getLayoutName()));
  info.setAttribute(QStringLiteral("Active"), activeText(state.mode, layout, state.pageSetup));
  if (state.fileOutput) {
    const QString number = qs(sheet->getNumber());
    const QString title = qs(sheet->getTitle());
    const QString base = number.isEmpty() ? title : QStringLiteral("%1 %2").arg(number, title);
    // Asked for last, after all the checks, so a sheet that is left out does not use up a title.
    // With number "A-01" and title "Plan" the base is "A-01 Plan"; without a number it is the
    // title alone.
    info.setAttribute(QStringLiteral("SheetTitle"), state.titles.unique(base));
  }
  state.list.appendChild(info);
}

// An excluded subset takes everything nested in it along, since its components are not visited.
// Nested subsets are tested for their own flag as the recursion reaches them.
void addSubset(ListState& state, OdSmSubset* subset)
{
  if (!subset || subset->getOverrideSheetPublish())
    return;
  auto components = subset->getSheetEnumerator();
  while (OdSmComponentPtr component = components.next()) {
    if (OdSmSubsetPtr child = OdSmSubset::cast(component); !child.isNull())
      addSubset(state, child);
    else
      addSheet(state, OdSmSheet::cast(component));
  }
}
} // namespace

namespace
{
// Held inside a function, so it is constructed on first use and does not depend on the order in
// which static objects are initialised.
CVySheetSetPublishList::Loader& loader()
{
  static CVySheetSetPublishList::Loader l;
  return l;
}
} // namespace

void CVySheetSetPublishList::setLoader(const Loader& l) { loader() = l; }

OdDbDatabasePtr CVySheetSetPublishList::loadDrawing(const CVyString& path)
{
  if (path.isEmpty() || !QFileInfo(path.toQString()).isFile())
    return OdDbDatabasePtr();
  // An installed loader replaces the host services entirely: when it gives null or throws, the
  // file is not tried a second way.
  if (loader()) {
    try {
      return loader()(path);
    } catch (const OdError&) {
      return OdDbDatabasePtr();
    }
  }
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host || path.isEmpty() || !QFileInfo(path.toQString()).isFile())
    return OdDbDatabasePtr();
  try {
    return host->readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
  } catch (const OdError&) {
    return OdDbDatabasePtr();
  }
}

bool CVySheetSetPublishList::pageSetupPlotsToPdf(const QString& pageSetupFile, const QString& pageSetup)
{
  OdDbDatabasePtr db = loadDrawing(CVyString(pageSetupFile));
  if (db.isNull())
    return false;
  OdDbDictionaryPtr dictionary =
    OdDbDictionary::cast(db->getPlotSettingsDictionaryId(true).openObject(OdDb::kForRead));
  if (dictionary.isNull())
    return false;
  OdDbPlotSettingsPtr settings = OdDbPlotSettings::cast(dictionary->getAt(od(pageSetup), OdDb::kForRead));
  return !settings.isNull() && qs(settings->getPlotCfgName()) == QLatin1String("PDF");
}

QByteArray CVySheetSetPublishList::document(const QString& pageSetupFile, const QString& pageSetup,
                                            const std::vector<OdSmComponentPtr>& items, int mode)
{
  ListState state;
  state.mode = mode;
  state.pageSetup = pageSetup;
  // Decides whether the sheets get a "SheetTitle". Printer and batch print do without; for an
  // override publish the answer is replaced below, because it depends on the page setup's plotter.
  state.fileOutput = mode == kPublishPdf || mode == kPublishDwf || mode == kPublishDwfx;
  state.list = state.document.createElement(QStringLiteral("List"));
  state.document.appendChild(state.list);
  if (mode == kPublishPageSetupOverride) {
    QDomElement imported = state.document.createElement(QStringLiteral("Imported"));
    imported.setAttribute(QStringLiteral("File"), pageSetupFile);
    imported.setAttribute(QStringLiteral("PageSetup"), pageSetup);
    state.list.appendChild(imported);
    // Must be settled before the walk over the items, since addSheet reads the flag for each
    // sheet.
    state.fileOutput = pageSetupPlotsToPdf(pageSetupFile, pageSetup);
  }
  for (const OdSmComponentPtr& item : items) {
    if (OdSmSubsetPtr subset = OdSmSubset::cast(item); !subset.isNull())
      addSubset(state, subset);
    else
      addSheet(state, OdSmSheet::cast(item));
  }
  QByteArray bytes;
  QTextStream stream(&bytes);
  // The XML declaration takes its encoding from the stream, so the codec has to be set before
  // saving.
  stream.setCodec("UTF-8");
  state.document.save(stream, 4, QDomNode::EncodingFromTextStream);
  // The stream buffers its output; without the flush the returned array could lack the end of the
  // text or all of it.
  stream.flush();
  return bytes;
}

QString CVySheetSetPublishList::write(const QString& pageSetupFile, const QString& pageSetup,
                                      const std::vector<OdSmComponentPtr>& items, int mode, QString* error)
{
  // Never the working folder, never a fixed name another user could take first.
  const QString folder = CVySheetGroupInterface::GetPrivateRuntimeFolder();
  if (folder.isEmpty()) {
    if (error)
      *error = tr("There is no private temporary folder for the publish list.");
    return QString();
  }
  QTemporaryFile file(folder + QStringLiteral("/SsmBpTemp-XXXXXX.bpl"));
  // The file must outlive this object, because the publish command reads it later by its path. The
  // error path below therefore removes it by hand.
  file.setAutoRemove(false);
  if (!file.open()) {
    if (error)
      *error = tr("The publish list cannot be written: %1").arg(file.errorString());
    return QString();
  }
  const QByteArray bytes = document(pageSetupFile, pageSetup, items, mode);
  // A short write and a failing flush both count as failure, so a full disk does not hand on a
  // truncated list.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error)
      *error = tr("The publish list cannot be written: %1").arg(file.errorString());
    file.remove();
    return QString();
  }
  file.close();
  return file.fileName();
}

bool CVySheetSetPublishList::publishItems(const QString& pageSetupFile, const QString& pageSetup,
                                          const std::vector<OdSmComponentPtr>& items, int mode,
                                          const CVyString& sheetSetName)
{
  QString error;
  const QString path = write(pageSetupFile, pageSetup, items, mode, &error);
  CVySystemServices* services = GetVySystemServices();
  if (path.isEmpty()) {
    CVyMessages::Warning(error);
    return false;
  }
  if (!services)
    return false;
  CVySystemServices::CVyExpressionParserData parse;
  parse.hiddenCommandAllowed = true;
  // Named variables keep the characters alive while the call below uses their raw pointers.
  const std::wstring list = path.toStdWString();
  const std::wstring name = sheetSetName.toQString().toStdWString();
  // The arguments go in pairs, a type code and then its value: command, list path, mode, name. The
  // closing 5000 ends the list and must stay last.
  services->SendStringToExecute(&parse, 5005, L"_SSMPUBLISH", 5005, list.c_str(), 5003, mode, 5005,
                                name.c_str(), 5000);
  return true;
}
