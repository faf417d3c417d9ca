/*
 * Gives callers one shared object for building geometry, PDF export parameters, pickers, help and
 * watchers; much of it forwards to engines and helper functions. Extrude, loft and revolve share a
 * path: ids are opened through openFor, entities are sorted or copied, solids or surfaces are
 * built, and the sources are erased last, when the DELOBJ setting asks for it. For the extrusions,
 * CheckSelectedEntities supplies normalised copies with a backTransform that returns each result
 * to its source's place. State kept between calls is the PDF parameter object, the search flag and
 * the drag-and-drop log file.
 */
#include "moduleservices/cvyvlapihelperimpl.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbHostAppServices.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbModelerGeometry.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbXline.h"
#include "DbSpline.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "Gi/GiShapeFile.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeClipUtils.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "PdfExportParams.h"
#include "SummInfo.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "DbExtension.h"
#include "EdEditorImpl.h"
#include "cvyaccessors.h"
#include "cvyengines.h"
#include "cvyevalwatchermanager.h"
#include "cvyhelp.h"
#include "cvyimbraqtgate.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvymainframe.h"
#include "cvyqtcolorpicker.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "vygeometryhelpers.h"

using TD_PDF_2D_EXPORT::PDFExportParams;

namespace
{
// The tolerance ExtrudeEntitiesByHeight starts from before it takes in the tolerance of each
// profile.
const OdGeTol kStartTol(1e-10, 1e-10);

OdGePlane workingPlaneOf(CVyDocument* document)
{
  // The plane is rebuilt from a point and a normal, so only its position and direction are taken
  // over. A null document, or user input of another type, gives the world XY plane.
  if (document)
    if (auto* input = dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO())) {
      const OdGePlane plane = input->GetWorkingPlane();
      return OdGePlane(plane.pointOnPlane(), plane.normal());
    }
  return OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
}

bool delObj(OdDbDatabase* database)
{
  // A missing database or missing services counts as "keep the sources", the choice that loses
  // nothing.
  OdDbHostAppServices* services = database ? database->appServices() : nullptr;
  return services && services->getDELOBJ();
}

// Erases what an operation that succeeded used up; ids that no longer open are passed over.
void eraseAll(const OdArray<OdDbObjectId>& ids)
{
  for (const OdDbObjectId& id : ids) {
    if (id.isNull())
      continue;
    // The try sits inside the loop, so one object that cannot be erased does not keep the later
    // ones from being erased.
    try {
      if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite))
        object->erase(true);
    } catch (const OdError&) {
      // Locked or already gone: the result stands.
    }
  }
}

template <class T>
bool isOneOf(const OdRxObject* object)
{
  // isKindOf also accepts classes derived from T. A null object gives false, so callers can pass
  // the pointer of an object that did not open without a test of their own.
  return object && object->isKindOf(T::desc());
}
// Tests the first type and recurses on the rest until the one-type overload above ends it. Naming
// two types before the pack keeps a call with a single type from matching both templates.
template <class T, class U, class... Rest>
bool isOneOf(const OdRxObject* object)
{
  return isOneOf<T>(object) || isOneOf<U, Rest...>(object);
}

// Turns the exception of a failed open into a null pointer, so callers have a single thing to
// test. Casting that null pointer gives null again, which is why many calls wrap this one directly
// in a cast.
OdDbObjectPtr openFor(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  try {
    return id.openObject(mode);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

// Opened selection for the profile checks; ids that do not open are left out.
OdRxObjectPtrArray openAll(const OdArray<OdDbObjectId>& ids, OdDb::OpenMode mode)
{
  // The order of the ids is kept, but an id that does not open leaves no gap: with ids A, B, C and
  // B failing, C is at index 1. Positions in the result must not be used as positions in ids.
  OdRxObjectPtrArray objects;
  for (const OdDbObjectId& id : ids)
    if (OdDbObjectPtr object = openFor(id, mode))
      objects.push_back(OdRxObjectPtr(object.get()));
  return objects;
}

bool transformed(OdDbEntity* entity, const OdGeMatrix3d& xfm)
{
  // Identity means the entity is already in place, so transformBy is not called at all. Otherwise
  // an error code and an exception both come out as false, and the extrusions then drop the result
  // and leave its source alone.
  if (xfm.isEqualTo(OdGeMatrix3d::kIdentity))
    return true;
  try {
    return entity->transformBy(xfm) == eOk;
  } catch (const OdError&) {
    return false;
  }
}

QString documentsLogPath()
{
  // The milliseconds in the name set the logs of separate runs apart. The path has to be computed
  // once and kept, since a second call would give another name.
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/drag-and-drop-") +
         QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".txt");
}

std::unique_ptr<QFile>& dragAndDropLog()
{
  // A local static, so nothing is set up until the first drop. It is returned by reference because
  // writeDragAndDropLine fills it in.
  static std::unique_ptr<QFile> file;
  return file;
}

void writeDragAndDropLine(const QString& line)
{
  std::unique_ptr<QFile>& file = dragAndDropLog();
  if (!file)
    file = std::make_unique<QFile>(documentsLogPath());
  // The file is opened and closed for each line, so a line is handed to the system before the
  // method returns. When the open fails, the line is lost, but the QFile stays and the next line
  // tries the same path.
  if (!file->open(QIODevice::Append | QIODevice::Text))
    return;
  QTextStream out(file.get());
  out << line << endl;
  file->close();
}
} // namespace

CVyVLAPIHelperImpl& VyProgramVLAPIHelper()
{
  // Built on the first call and shared from then on, so PDF parameters or the search flag set by
  // one caller are seen by the next.
  static CVyVLAPIHelperImpl helper;
  return helper;
}

CVyVLAPIHelperImpl::CVyVLAPIHelperImpl() = default;
// Defined here because the full type of the PDF parameters is included here, which deleting them
// needs.
CVyVLAPIHelperImpl::~CVyVLAPIHelperImpl() = default;

// ---- Shapes -------------------------------------------------------------------------------------
namespace
{
// Calls fn(record id, shape file) for every shape-file style of the drawing, in table order.
template <class Fn>
bool forEachShapeStyle(OdDbDatabase* database, Fn fn)
{
  OdDbTextStyleTablePtr styles = database ? OdDbTextStyleTable::cast(openFor(database->getTextStyleTableId(), OdDb::kForRead)) : OdDbTextStyleTablePtr();
  // False means that the style table itself could not be had. A record that does not open, or a
  // shape file that is not found, is merely skipped, and the result is still true.
  if (styles.isNull())
    return false;
  for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(openFor(it->getRecordId(), OdDb::kForRead));
    if (record.isNull() || !record->isShapeFile())
      continue;
    // The shared pointer holds the shape file only while fn runs, so fn has to copy what it wants
    // to keep, as both callers do.
    if (std::shared_ptr<const OdGiShapeFile> file = odgiShapeFileOfStyle(database, record->fileName()))
      fn(record->objectId(), *file);
  }
  return true;
}
} // namespace

bool CVyVLAPIHelperImpl::GetShapeDefinition(CVyString name, OdSmartPtr<CVyDatabase> database, OdDbObjectId* style,
                                            unsigned short* number)
{
  // The search works on locals and the out parameters are written once at the end, so both
  // pointers may be null. When the name is not found, a given style becomes the null id and a
  // given number becomes 0.
  OdDbObjectId found;
  unsigned short foundNumber = 0;
  const QString wanted = name.toQString();
  forEachShapeStyle(database.get(), [&](const OdDbObjectId& id, const OdGiShapeFile& file) {
    for (const OdGiShapeFile::Shape& shape : file.shapes())
      if (QString::fromStdString(shape.name).compare(wanted, Qt::CaseInsensitive) == 0) {
        found = id;
        foundNumber = shape.number;
        // Leaves the loop over this file's shapes, not the walk over the styles. Within a file the
        // first match counts; a match in a later style of the table replaces an earlier one.
        break;
      }
  });
  if (style)
    *style = found;
  if (number)
    *number = found.isNull() ? 0 : foundNumber;
  return !found.isNull();
}

bool CVyVLAPIHelperImpl::IsShapeFile(const CVyString& fileName) { return CVyUtils::IsShapeFile(fileName); }

bool CVyVLAPIHelperImpl::GetAvailableShapes(OdSmartPtr<CVyDatabase> database, QList<QString>* names)
{
  // Cleared before the table is opened, so a failure leaves an empty list and not the names of an
  // earlier call. A null list is allowed; the call then just tells whether the table could be
  // read.
  if (names)
    names->clear();
  return forEachShapeStyle(database.get(), [&](const OdDbObjectId&, const OdGiShapeFile& file) {
    if (names)
      for (const OdGiShapeFile::Shape& shape : file.shapes())
        names->append(QString::fromStdString(shape.name));
  });
}

// ---- Pickers ----------------------------------------------------------------------------------
CVyDialog* CVyVLAPIHelperImpl::CreateColorPicker(bool indexColorsOnly, bool hideByLayerByBlock)
{
  // Stays null when there are no system services or no main frame yet; the picker is then created
  // without a parent.
  QWidget* parent = nullptr;
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyMainFrame* frame = hub->GetMainFrame())
      parent = frame->GetVyWidget();
  // The parameter says "hide" while the picker's last argument has the opposite sense, hence the
  // negation.
  return new CVyQtColorPicker(parent, Qt::black, indexColorsOnly, !hideByLayerByBlock);
}

// Reads the three forms of picker text: the words ByLayer and ByBlock, "r,g,b", and a bare colour
// index. The length separates the last two, since the shortest triple, such as "1,2,3", has five
// characters and an index such as "255" has at most three.
void CVyVLAPIHelperImpl::ColorFromPickerText(const QString& text, OdCmColor& color)
{
  if (text == QLatin1String("ByLayer")) {
    color.setColorMethod(OdCmEntityColor::kByLayer);
  } else if (text == QLatin1String("ByBlock")) {
    color.setColorMethod(OdCmEntityColor::kByBlock);
  } else if (text.size() > 3) {
    // Longer text without exactly two commas is no triple, and color keeps the value it came with.
    if (text.count(QLatin1Char(',')) != 2)
      return;
    const QStringList parts = text.split(QLatin1Char(','));
    color.setColorMethod(OdCmEntityColor::kByColor);
    // The mask keeps the low byte: "256,10,300" gives 0, 10 and 44. A part that is not a number is
    // read by toInt as 0.
    color.setRGB(static_cast<OdUInt8>(parts[0].toInt(nullptr, 10) & 0xFF),
                 static_cast<OdUInt8>(parts[1].toInt(nullptr, 10) & 0xFF),
                 static_cast<OdUInt8>(parts[2].toInt(nullptr, 10) & 0xFF));
  } else {
    color.setColorMethod(OdCmEntityColor::kByACI);
    // "7" gives index 7. Empty or non-numeric text of up to three characters gives index 0, as
    // toInt returns 0 on failure.
    color.setColorIndex(static_cast<OdInt16>(text.toInt(nullptr, 10) & 0xFFFF));
  }
}

void CVyVLAPIHelperImpl::getColorPickerColor(CVyDialog* dialog, OdCmColor& color)
{
  // A dialog of another class, or null, makes the cast null, and color is left as the caller set
  // it.
  if (auto* picker = qobject_cast<CVyQtColorPicker*>(dialog))
    ColorFromPickerText(picker->getColor(), color);
}

void CVyVLAPIHelperImpl::setColorPickerColor(CVyDialog* dialog, OdCmColor color)
{
  if (auto* picker = qobject_cast<CVyQtColorPicker*>(dialog))
    picker->setColor(color);
}

bool CVyVLAPIHelperImpl::isVLAPIPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices,
                                                unsigned int count, const OdGeTol& tol)
{
  return OdGeClipUtils::isPointBelongPoly(point, vertices, count, tol);
}

// ---- Fillet, chamfer and viewports ------------------------------------------------------------
int CVyVLAPIHelperImpl::filletEntities(CVyDocument* document, OdDbBlockTableRecord* owner,
                                       const OdArray<OdDbObjectId> ids, const OdArray<OdGePoint3d> picks)
{
  // A new engine is built for each call, here and in the three methods below, so nothing of one
  // operation reaches the next. The value returned is the engine's own.
  CVyFilletEngine engine(document, owner, ids, picks);
  return engine.FilletEntities();
}

int CVyVLAPIHelperImpl::chamferEntities(CVyDocument* document, OdDbBlockTableRecord* owner,
                                        const OdArray<OdDbObjectId> ids, const OdArray<OdGePoint3d> picks)
{
  CVyChamferEngine engine(document, owner, ids, picks);
  return engine.ChamferEntities();
}

int CVyVLAPIHelperImpl::filletPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id)
{
  CVyFilletEngine engine(document, owner, id);
  return engine.FilletPolyline();
}

int CVyVLAPIHelperImpl::chamferPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id)
{
  CVyChamferEngine engine(document, owner, id);
  return engine.ChamferPolyline();
}

OdDbObjectId CVyVLAPIHelperImpl::CreateViewportByEntity(OdDbDatabase* database, const OdDbObjectId& id)
{
  CVyViewportCreator creator(false);
  return creator.CreateViewportByEntity(database, id);
}

OdDbObjectId CVyVLAPIHelperImpl::CreateRectangularViewport(CVyDocument* document, int number, bool flag,
                                                           OdGePoint3d& first, OdGePoint3d& second)
{
  CVyViewportCreator creator(false);
  return creator.CreateRectangularViewport(document, number, flag, first, second);
}

// ---- PDF export parameters --------------------------------------------------------------------
PDFExportParams& CVyVLAPIHelperImpl::pdf()
{
  // Created on first use, so even a getter that goes through pdf() brings a default object into
  // being. That matters to code that tests m_pPdfExportParams directly, such as
  // GetEnableSaveToPDFDocumentPropertiesData.
  if (!m_pPdfExportParams)
    m_pPdfExportParams = std::make_unique<PDFExportParams>();
  return *m_pPdfExportParams;
}

PDFExportParams* CVyVLAPIHelperImpl::CreatePDFExportParams()
{
  // Callers may still hold the pointer of an earlier call: the same object starts afresh.
  pdf() = PDFExportParams();
  return m_pPdfExportParams.get();
}

// Unlike the accessors that use pdf(), this creates nothing: it returns null until one of them or
// CreatePDFExportParams has run.
PDFExportParams* CVyVLAPIHelperImpl::getPDFExportParams() { return m_pPdfExportParams.get(); }

bool CVyVLAPIHelperImpl::GetEnableFlagsParam(int mask)
{
  // One shared bit is enough. Flags 0x5 with mask 0x6 leave 0x4 and give true, although bit 0x2 is
  // not set.
  return (pdf().exportFlags() & static_cast<OdUInt32>(mask)) != 0;
}

void CVyVLAPIHelperImpl::SetEnableLayersInPDFFile(bool enable, int mask)
{
  const OdUInt32 flags = pdf().exportFlags();
  // Only the bits of mask change. Disabling mask 0x4 on flags 0x5 leaves 0x1; enabling mask 0x2 on
  // them gives 0x7.
  pdf().setExportFlags(enable ? flags | static_cast<OdUInt32>(mask) : flags & ~static_cast<OdUInt32>(mask));
}

void CVyVLAPIHelperImpl::SetTrueTypeFontsType(int type)
{
  // Both font bits are cleared first because they are alternatives: without this, going from type
  // 1 to type 2 would leave both set. A type other than 1 and 2 leaves both off.
  OdUInt32 flags = pdf().exportFlags() & ~OdUInt32(PDFExportParams::kEmbededTTF | PDFExportParams::kTTFTextAsGeometry);
  if (type == 1)
    flags |= PDFExportParams::kEmbededTTF;
  else if (type == 2)
    flags |= PDFExportParams::kTTFTextAsGeometry;
  pdf().setExportFlags(flags);
}

QString CVyVLAPIHelperImpl::GetDocumentPropertiesValue(const bool& author, const bool& keywords, const bool& title,
                                                       const bool& subject)
{
  const PDFExportParams& p = pdf();
  // The flags are tried in the order author, keywords, title, subject, and the first true one
  // decides. With keywords and title both true, the keywords are returned; with none true, an
  // empty string.
  const OdString* value = author     ? &p.author()
                          : keywords ? &p.keywords()
                          : title    ? &p.title()
                          : subject  ? &p.subject()
                                     : nullptr;
  return value ? QString::fromStdWString(value->str()) : QString();
}

void CVyVLAPIHelperImpl::SetDocumentPropertiesValue(const QString& value, const bool& author, const bool& keywords,
                                                    const bool& title, const bool& subject)
{
  const OdString text(value.toStdWString().c_str());
  // Same order as in GetDocumentPropertiesValue, so equal flags read and write the same field. One
  // call sets one field at most, and without a true flag nothing changes.
  if (author)
    pdf().setAuthor(text);
  else if (keywords)
    pdf().setKeywords(text);
  else if (title)
    pdf().setTitle(text);
  else if (subject)
    pdf().setSubject(text);
}

double CVyVLAPIHelperImpl::GetCustomBitmapResolution() { return pdf().getHatchDPI(); }

void CVyVLAPIHelperImpl::SetCustomBitmapResolution(const unsigned short& dpi)
{
  const unsigned short highest = pdf().getColorImagesDPI();
  // The colour image resolution is the upper bound and 72 the lower. With colour images at 300, a
  // dpi of 600 becomes 300 and one of 40 becomes 72. The lower bound is applied last, so with
  // colour images at 50 the result is 72.
  pdf().setHatchDPI(std::max<unsigned short>(72, std::min(dpi, highest)));
}

bool CVyVLAPIHelperImpl::GetEnableSaveToPDFDocumentPropertiesData(CVyDatabase* database, bool fromDrawing)
{
  // For the export parameters the answer is whether at least one of the four fields holds text.
  // The member is tested directly, not through pdf(), so that asking does not create it.
  if (!fromDrawing && m_pPdfExportParams) {
    const PDFExportParams& p = *m_pPdfExportParams;
    return !(p.author().isEmpty() && p.keywords().isEmpty() && p.title().isEmpty() && p.subject().isEmpty());
  }
  if (fromDrawing && database) {
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(database);
    if (!info.isNull())
      return !(info->getAuthor().isEmpty() && info->getKeywords().isEmpty() && info->getTitle().isEmpty() &&
               info->getSubject().isEmpty());
  }
  // Reached when there is nothing to look at: no parameter object yet, no database, or no summary
  // info. The option then counts as enabled.
  return true;
}

void CVyVLAPIHelperImpl::SetEnableSaveToPDFDocumentPropertiesData(const bool& enable, CVyDatabase* database,
                                                                  bool toDrawing)
{
  // Without a parameter object there is no text to clear, so none is created for it.
  if (!enable && m_pPdfExportParams && !toDrawing) {
    PDFExportParams& p = *m_pPdfExportParams;
    p.setAuthor(OdString());
    p.setKeywords(OdString());
    p.setTitle(OdString());
    p.setSubject(OdString());
  }
  if (database && toDrawing) {
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(database);
    if (info.isNull())
      return;
    info->setAuthor(OdString());
    info->setKeywords(OdString());
    info->setTitle(OdString());
    info->setSubject(OdString());
    // The setters work on the info object fetched above; this hands the changed fields back to the
    // database.
    oddbPutSummaryInfo(info.get());
  }
}

// ---- Matrix toolbar and forwarding --------------------------------------------------------------
bool CVyVLAPIHelperImpl::IsVisibleInMatrixToolbar(CVyUIToolbarItem* item)
{
  return item && item->IsVisibleInMatrixToolbar();
}

void CVyVLAPIHelperImpl::SetVisibleInMatrixToolbar(CVyUIToolbarItem* item, bool visible)
{
  if (item)
    item->SetVisibleInMatrixToolbar(visible);
}

// ---- Help and modeless operations ---------------------------------------------------------------
namespace
{
const int kHelpFlags = 16;

CVyString currentHelpFile()
{
  // Each step down to the system files may be missing, for example while the program starts. The
  // result is then an empty name, which openHelp passes on as it is.
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  return files ? files->GetHelpFile() : CVyString();
}

void fireModeless(bool starting)
{
  OdEditorPtr editor = odedEditor();
  // Firing the reactors needs the implementation class. Without an editor, or with one of another
  // class, no notification goes out.
  OdEditorImpl* impl = dynamic_cast<OdEditorImpl*>(editor.get());
  if (!impl)
    return;
  // The context lives in this frame: the runner returns only after the function ran.
  const OdString context(L"PROPERTY_VALUE");
  CVyDbExtension::StaticExecuteInMainThread([impl, &context, starting] {
    // Start and end carry the same context string, so a reactor can match the two. A caller has to
    // send the end for each start it sent.
    impl->fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* reactor) {
      if (starting)
        reactor->modelessOperationWillStart(context);
      else
        reactor->modelessOperationEnded(context);
    });
  });
}
} // namespace

bool CVyVLAPIHelperImpl::IsWebHelpEnabled() { return GetVyHelp()->IsWebHelpEnable(); }

bool CVyVLAPIHelperImpl::openHelp(int topic, int mode)
{
  CVyHelp* help = GetVyHelp();
  // The web help setting is read at the time of the call and decides between web and local help.
  // The method returns true whatever comes of it, so the result says nothing about whether help
  // appeared.
  help->Help(currentHelpFile(), topic, help->IsWebHelpEnable(), nullptr, mode);
  return true;
}

bool CVyVLAPIHelperImpl::openWebHelp(CVyString address)
{
  GetVyHelp()->OpenHelp(address, true, nullptr, kHelpFlags);
  return true;
}

bool CVyVLAPIHelperImpl::openChmHelp(int topic, CVyString helpFile)
{
  CVyHelp* help = GetVyHelp();
  help->Help(helpFile, topic, help->IsWebHelpEnable(), nullptr, kHelpFlags);
  return true;
}

bool CVyVLAPIHelperImpl::openOnlineHelp(int topic) const
{
  // Asks for web help whatever the setting is, which is why no local help file is named.
  GetVyHelp()->Help(CVyString(), topic, true, nullptr, kHelpFlags);
  return true;
}

CVyString CVyVLAPIHelperImpl::GetGlobalLanguage() { return CVyString(GetVyHelp()->GetWebHelpProperties().language); }

CVyString CVyVLAPIHelperImpl::GetVendralineOnlineHelpLink()
{
  return CVyString(GetVyHelp()->GetWebHelpProperties().baseUrl);
}

void CVyVLAPIHelperImpl::WillStartModelessOperation() { fireModeless(true); }
void CVyVLAPIHelperImpl::EndedModelessOperation() { fireModeless(false); }

bool CVyVLAPIHelperImpl::Load3DModeler() { return CVyUtils::LoadModeler(); }

CVyString CVyVLAPIHelperImpl::GetUniqueBlockName(CVyDatabase* database)
{
  return CVyUtils::GenerateUniqueBlockName(database);
}

void CVyVLAPIHelperImpl::UpdateFilenames()
{
  if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
    gate->UpdateFilenames();
}

QString CVyVLAPIHelperImpl::GetStringForUnitScalingFactorShort(OdDb::UnitsValue units)
{
  return CVyUtils::GetStringForUnitScalingFactorShort(units);
}

bool CVyVLAPIHelperImpl::IsDynBlockSupportEnabled() { return CVyUtils::IsDynBlockSupportEnabled(); }
void CVyVLAPIHelperImpl::setSearchInCache(const bool& search) { m_searchInCache = search; }
bool CVyVLAPIHelperImpl::IsSearchInCache() { return m_searchInCache; }

int CVyVLAPIHelperImpl::computeOffset(OdSmartPtr<OdDbEntity> entity, double distance, int side,
                                      OdRxObjectPtrArray& out)
{
  // Emptied first, so an early return cannot leave results of an earlier call. An entity that is
  // no curve returns eOk with an empty out: callers have to look at the array as well as at the
  // code.
  out.clear();
  OdDbCurvePtr curve = OdDbCurve::cast(entity);
  if (curve.isNull())
    return eOk;
  // The helper reports just success or failure, so every failed offset of a curve comes out as
  // eNotImplementedYet, whatever the cause.
  return VyCurves::offsetCurve(curve.get(), distance, side, out, false) ? eOk : eNotImplementedYet;
}

// ---- Profile checks -----------------------------------------------------------------------------
OdGeMatrix3d CVyVLAPIHelperImpl::normalizeEntity(const OdSmartPtr<OdDbObject>& object)
{
  // Receives the matrix that the normalisation used. CheckSelectedEntities calls this on a copy,
  // never on the selected object, and stores the inverse of the matrix as backTransform to undo
  // the move on the finished solid or surface.
  OdGeMatrix3d applied;
  VyCurvesHelper::GetNormalizedEntity(object.get(), applied);
  return applied;
}

// Sorts a selection into closed and open profiles and counts what cannot be used. The arrays and
// counters are added to and not reset, so the caller has to start them empty and at 0. The records
// hold copies; the selected objects are left as they are, and sourceId is what leads back to them.
void CVyVLAPIHelperImpl::CheckSelectedEntities(const OdRxObjectPtrArray& selection, const std::vector<bool>* flags,
                                               const OdGePoint3d& point, const OdGeVector3d& vector,
                                               NormVLAPIEntityArray& closed, NormVLAPIEntityArray& open,
                                               int& nonPlanar, int& unsupported, int& selfIntersecting)
{
  for (const OdRxObjectPtr& element : selection) {
    OdDbObjectPtr object = OdDbObject::cast(element);
    if (object.isNull()) {
      ++unsupported;
      continue;
    }
    if (OdDbCurvePtr curve = OdDbCurve::cast(object)) {
      // Tested before the type, so a curve that fails both tests is counted once, as non-planar.
      if (!curve->isPlanar()) {
        ++nonPlanar;
        continue;
      }
      // A ray or an xline has no finite length and so gives no profile. Leaders are turned away
      // with them.
      if (isOneOf<OdDbRay, OdDbXline, OdDbLeader>(curve.get())) {
        ++unsupported;
        continue;
      }
      OdDbCurvePtr profile;
      if (isOneOf<OdDb2dPolyline, OdDb3dPolyline>(curve.get())) {
        OdDbPolylinePtr converted;
        // The conversion yields a new polyline, which spares the clone that the other curves need.
        // A 3D polyline that does not lie in one plane has no OdDbPolyline form, so a failure is
        // counted as non-planar.
        if (!VyCurvesHelper::ConvertToDbPolyline(curve.get(), converted, true) || converted.isNull()) {
          ++nonPlanar;
          continue;
        }
        profile = converted;
      } else {
        profile = OdDbCurve::cast(curve->clone());
      }
      if (profile.isNull()) {
        ++unsupported;
        continue;
      }
      const OdGeMatrix3d m = normalizeEntity(profile);
      const bool flagged = profile->isClosed();
      // The closed flag and the geometry can disagree: a polyline drawn back to its start has
      // meeting ends but no flag. The result of this test, and not the flag, chooses the list
      // further down.
      const bool isClosed = VyCurvesHelper::IsDbCurveClosed(profile.get(), OdGeTol(1e-6, 1e-6));
      if (!flagged && isClosed)
        if (OdDbPolylinePtr pl = OdDbPolyline::cast(profile)) {
          // A square drawn with five vertices, the fifth on top of the first, becomes four
          // vertices with the flag set. Setting the flag alone would add a closing segment of no
          // length between the fifth and the first.
          pl->setClosed(true);
          if (pl->numVerts() > 0)
            pl->removeVertexAt(pl->numVerts() - 1);
        }
      // Run on the repaired copy. A curve that crosses itself encloses no clear area, so it goes
      // into neither list.
      if (VyCurvesHelper::IsSelfIntersectingCurve(profile.get(), OdGeContext::gTol)) {
        ++selfIntersecting;
        continue;
      }
      NormVLAPIEntity record{object->objectId(), OdDbEntityPtr(profile.get()), m.inverse(), false};
      (isClosed ? closed : open).push_back(record);
    } else if (OdDbRegionPtr region = OdDbRegion::cast(object)) {
      // A region is planar and bounded by nature, so it needs none of the curve tests and goes
      // straight to the closed list.
      OdDbEntityPtr profile = OdDbEntity::cast(region->clone());
      if (profile.isNull()) {
        ++unsupported;
        continue;
      }
      const OdGeMatrix3d m = normalizeEntity(profile);
      closed.push_back(NormVLAPIEntity{object->objectId(), profile, m.inverse(), false});
    } else if (OdDbFacePtr face = OdDbFace::cast(object)) {
      // A face is turned into a region and sent through this method again as a selection of one.
      // The second pass takes the region branch, so the recursion is one level deep and adds to
      // the same lists and counters.
      OdDbRegionPtr region = VyFaces::face2region(face.get());
      if (region.isNull()) {
        ++unsupported;
        continue;
      }
      OdRxObjectPtrArray one;
      one.push_back(OdRxObjectPtr(region.get()));
      CheckSelectedEntities(one, flags, point, vector, closed, open, nonPlanar, unsupported, selfIntersecting);
    } else {
      ++unsupported;
    }
  }
}

// Replaces pointers inside the array and leaves the old entities alone. One that cannot be
// converted stays in its place, so size and order do not change.
void CVyVLAPIHelperImpl::Convert2dAnd3dPolyToPolyline(OdArray<OdDbEntityPtr>& entities)
{
  for (OdDbEntityPtr& entity : entities) {
    if (!isOneOf<OdDb2dPolyline, OdDb3dPolyline>(entity.get()))
      continue;
    OdDbPolylinePtr converted;
    if (VyCurvesHelper::ConvertToDbPolyline(OdDbCurve::cast(entity).get(), converted, false) && !converted.isNull())
      entity = converted;
  }
}

// Returns the first derivative at one end of a segment, whose direction is the tangent there. The
// array is empty for a null polyline, an index past the vertices, or a segment that is neither
// line nor arc; callers have to test for that before they take element 0.
OdGeVector3dArray CVyVLAPIHelperImpl::GetDerive(const OdSmartPtr<OdDbPolyline>& polyline, unsigned int segment,
                                                bool atEnd)
{
  OdGeVector3dArray derivatives;
  if (polyline.isNull() || segment >= polyline->numVerts())
    return derivatives;
  const OdDbPolyline::SegType type = polyline->segType(segment);
  if (type == OdDbPolyline::kLine) {
    OdGeLineSeg3d line;
    polyline->getLineSegAt(segment, line);
    const OdGePoint3d p = atEnd ? line.endPoint() : line.startPoint();
    // The end point is turned into its parameter first, because evalPoint works on the parameter
    // and not on the point.
    line.evalPoint(line.paramOf(p, OdGeContext::gTol), 1, derivatives);
  } else if (type == OdDbPolyline::kArc) {
    OdGeCircArc3d arc;
    polyline->getArcSegAt(segment, arc);
    const OdGePoint3d p = atEnd ? arc.endPoint() : arc.startPoint();
    arc.evalPoint(arc.paramOf(p, OdGeContext::gTol), 1, derivatives);
  }
  return derivatives;
}

// Tells whether segments run into each other without a corner, by comparing the tangent at the end
// of one with the tangent at the start of the next. LoftEntities uses it to turn away a polyline
// path with a kink: two lines at a right angle give false. An open polyline of two vertices has no
// join and gives true.
bool CVyVLAPIHelperImpl::CheckPolyLine(const OdSmartPtr<OdDbPolyline>& polyline)
{
  if (polyline.isNull())
    return false;
  const unsigned int n = polyline->numVerts();
  auto same = [](const OdGeVector3dArray& a, const OdGeVector3dArray& b) {
    // A missing or zero tangent has no direction to compare, so it counts as a corner. This also
    // protects normal() from a vector of length zero.
    if (a.isEmpty() || b.isEmpty() || a[0].isZeroLength() || b[0].isZeroLength())
      return false;
    // Normalised first, since the length of a derivative depends on the segment and only its
    // direction matters here.
    return !(a[0].normal(OdGeContext::gTol) != b[0].normal(OdGeContext::gTol));
  };
  // An open polyline of 4 vertices has segments 0 to 2 and two joins, for i = 0 and 1. Writing i +
  // 2 < n instead of i < n - 2 keeps the unsigned value from wrapping when n is 0 or 1.
  for (unsigned int i = 0; i + 2 < n; ++i)
    if (!same(GetDerive(polyline, i, true), GetDerive(polyline, i + 1, false)))
      return false;
  // The segment from the last vertex back to the first has to lead into segment 0 in the same
  // direction.
  if (polyline->isClosed() && n > 0)
    return same(GetDerive(polyline, 0, false), GetDerive(polyline, n - 1, true));
  return true;
}

// ---- Extrusion ----------------------------------------------------------------------------------
namespace
{
struct Profiles
{
  // Closed profiles are the input for solids and open ones for surfaces; prepare empties closed
  // when surfaces are wanted.
  NormVLAPIEntityArray closed, open;
};

// The preparation shared by both extrusions; false when nothing is left to extrude.
bool prepare(CVyVLAPIHelperImpl& helper, const OdArray<OdDbObjectId>& ids, bool surfaces, Profiles& profiles)
{
  // Opened for writing, so an entity that is locked drops out before work is spent on it. The
  // array ends with this method, which closes the sources again; the records go on with their
  // copies, and eraseAll later opens the sources anew.
  const OdRxObjectPtrArray selection = openAll(ids, OdDb::kForWrite);
  int nonPlanar = 0, unsupported = 0, selfIntersecting = 0;
  helper.CheckSelectedEntities(selection, nullptr, OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, profiles.closed,
                               profiles.open, nonPlanar, unsupported, selfIntersecting);
  // A closed curve can give a surface too, a circle for instance a tube, so the closed records
  // join the open ones. With closed now empty, the loops that build solids have nothing to do and
  // the open loops handle everything.
  if (surfaces) {
    for (const NormVLAPIEntity& record : profiles.closed)
      profiles.open.push_back(record);
    profiles.closed.clear();
    return !profiles.open.isEmpty();
  }
  // For solids at least one closed profile is needed; a selection of open curves alone ends here.
  return !profiles.closed.isEmpty();
}

OdGeVector3d normalOf(const OdDbObject* object, const OdGePlane& plane)
{
  OdGeVector3d normal;
  OdGePoint3d origin;
  bool planar = false;
  // Only the normal is of interest to the callers; the origin and the planar flag are filled in
  // and dropped.
  VyCurves::GetNormalAndOrigin(object, plane, normal, origin, planar, true, 1e-5);
  return normal;
}

// Whether the record's source was erased-able: the operation made something of it.
struct Made
{
  OdRxObjectPtrArray result;
  // Sources are collected here while the loops run and erased together at the end, so a return in
  // the middle leaves the drawing as it was.
  OdArray<OdDbObjectId> usedUp;
};
} // namespace

// Extrudes each profile by height along a direction chosen from the working plane and from how the
// profiles lie to each other. Closed records give solids, open ones surfaces. A profile that fails
// is skipped and its source kept; created is true as soon as one result exists. The results are
// handed back without being appended to a database here.
OdRxObjectPtrArray CVyVLAPIHelperImpl::ExtrudeEntitiesByHeight(CVyDocument* document, CVyDatabase* database,
                                                               const OdArray<OdDbObjectId> ids, const double& height,
                                                               const double& taperAngle, const bool& surfaces,
                                                               bool& created)
{
  created = false;
  Profiles profiles;
  if (!prepare(*this, ids, surfaces, profiles))
    return OdRxObjectPtrArray();
  const bool erase = delObj(database);
  const OdGePlane plane = workingPlaneOf(document);

  OdGeTol tol = kStartTol;
  OdArray<OdDbEntityPtr> all;
  for (const NormVLAPIEntityArray* list : {&profiles.closed, &profiles.open})
    for (const NormVLAPIEntity& record : *list)
      if (!record.profile.isNull()) {
        all.push_back(record.profile);
        // The tolerance takes in that of each profile in turn and serves the test for parallel
        // planes below.
        tol = VyCurvesHelper::GetEffectiveTolerance(tol, VyCurvesHelper::GetNormalizedTolerance(record.profile.get()));
      }
  // One of the lists has an entry, since prepare returned true, so first() is not called on an
  // empty array.
  const NormVLAPIEntity& first = profiles.closed.isEmpty() ? profiles.open.first() : profiles.closed.first();
  const OdGeVector3d normal0 = normalOf(first.profile.get(), plane);
  OdGePlane common = plane;
  // The reference direction: the normal of the shared plane when all profiles lie in one,
  // otherwise that of the first profile.
  const OdGeVector3d dir = VyCurves::AreAllEntitiesInSamePlane(all, plane, common, 1e-5) ? common.normal() : normal0;
  OdGePlane parallelPlane = plane;
  const bool parallel = !all.isEmpty() && VyCurves::AreAllEntitiesInParallelPlanes(all, plane, parallelPlane, tol);

  Made made;
  bool made1 = false;
  for (const NormVLAPIEntity& record : profiles.closed) {
    std::vector<OdDbRegionPtr> regions;
    // A profile that bounds no region cannot become a solid. The conversion comes first because
    // the region also supplies the direction, and for a region profile the body, further down.
    if (!VyCurves::ConvertToRegions(record.profile.get(), regions, OdGeVector3d::kZAxis) || regions.empty())
      continue;
    const bool isCurve = record.profile->isKindOf(OdDbCurve::desc());
    OdGeVector3d direction;
    if (parallel) {
      // A single profile lying in the working plane follows that plane's normal, so a positive
      // height goes to the side the user sees as up. Several parallel profiles share dir, so that
      // they rise to the same side.
      direction = VyCurves::IsEntityInPlane(plane, record.profile.get(), true, 1e-6) && all.size() == 1
                    ? plane.normal()
                    : dir;
    } else if (!isCurve) {
      direction = normalOf(regions.front().get(), plane);
    } else {
      std::vector<OdDbRegionPtr> regions2;
      if (!VyCurves::ConvertToRegions(record.profile.get(), regions2, plane.normal()) || regions2.empty())
        return OdRxObjectPtrArray(); // nothing erased yet: the sources stay
      direction = VyCurves::IsEntityInPlane(plane, record.profile.get(), false, 1e-6)
                    ? plane.normal()
                    : normalOf(regions2.front().get(), plane);
      // Turns a direction that points against the reference: with dir (0,0,1), a normal of
      // (0,0,-1) has the dot product -1 and is reversed, so the solids grow to one side. A normal
      // that is not parallel to dir is left as it is.
      if (direction.isParallelTo(dir) && direction.dotProduct(dir) < -1e-10)
        direction = -direction;
    }
    const OdDbEntity* source = isCurve ? record.profile.get() : regions.front().get();
    OdResult status = eOk;
    OdDb3dSolidPtr solid = VySolids::MakeSolidExtrude(source, plane, height, direction, taperAngle, status, true);
    // The solid was made from the normalised copy and has to move back to where the source lies.
    // If that fails it is dropped, since it would stand in the wrong place, and the source is not
    // listed for erasing.
    if (status != eOk || solid.isNull() || !transformed(solid.get(), record.backTransform))
      continue;
    made1 = true;
    solid->setDatabaseDefaults(database, true);
    if (erase)
      made.usedUp.push_back(record.sourceId);
    made.result.push_back(OdRxObjectPtr(solid.get()));
  }

  if (surfaces)
    for (const NormVLAPIEntity& record : profiles.open) {
      OdGeVector3d direction;
      if (!parallel)
        direction = normalOf(record.profile.get(), plane);
      else
        direction = VyCurves::IsEntityInPlane(plane, record.profile.get(), true, 1e-6) && all.size() == 1
                      ? plane.normal()
                      : common.normal();
      // A vector, because a region can give several surfaces while a curve gives one.
      std::vector<OdDbExtrudedSurfacePtr> kept;
      OdResult status = eOk;
      // The smart pointer made by cast ends with this line, but record.profile still holds the
      // object, so the raw pointer stays valid in the branch.
      if (const OdDbCurve* curve = OdDbCurve::cast(record.profile.get()).get()) {
        OdDbExtrudedSurfacePtr s = VySurfaces::MakeSurfaceExtrude(curve, plane, height, direction, taperAngle, status);
        if (status == eOk && !s.isNull())
          kept.push_back(s);
      } else if (const OdDbRegion* region = OdDbRegion::cast(record.profile.get()).get()) {
        kept = VySurfaces::MakeSurfaceExtrude(region, plane, height, direction, taperAngle, status);
        if (status != eOk)
          kept.clear();
      }
      // The source counts as used up as soon as one of its surfaces was made and moved back, even
      // if others of the same region failed.
      bool any = false;
      for (const OdDbExtrudedSurfacePtr& s : kept)
        if (transformed(s.get(), record.backTransform)) {
          made.result.push_back(OdRxObjectPtr(s.get()));
          any = true;
        }
      made1 = made1 || any;
      if (any && erase)
        made.usedUp.push_back(record.sourceId);
    }
  created = made1;
  // Last of all, when the results exist. With DELOBJ off the list is empty and nothing happens.
  eraseAll(made.usedUp);
  return made.result;
}

OdRxObjectPtrArray CVyVLAPIHelperImpl::ExtrudeEntitiesByPath(CVyDocument*, CVyDatabase* database,
                                                             const OdArray<OdDbObjectId> ids,
                                                             const OdDbObjectId& pathId, const double& draftAngle,
                                                             const double& surfaceMode, bool& created)
{
  created = false;
  // Read access is enough because the path is not changed. It is opened before the selection, so a
  // bad path ends the call before any profile is prepared.
  OdDbCurvePtr path = OdDbCurve::cast(openFor(pathId, OdDb::kForRead));
  if (path.isNull())
    return OdRxObjectPtrArray();
  // Passed as a number but used as a switch: 0.0 asks for solids, any other value for surfaces.
  const bool surfaces = surfaceMode != 0.0;
  Profiles profiles;
  if (!prepare(*this, ids, surfaces, profiles))
    return OdRxObjectPtrArray();
  const bool erase = delObj(database);

  Made made;
  for (const NormVLAPIEntity& record : profiles.closed) {
    std::vector<OdDbRegionPtr> regions;
    // The conversion serves as a test here: a profile for which it fails is skipped, while the
    // sweep below takes the profile itself and not the regions.
    if (!VyCurves::ConvertToRegions(record.profile.get(), regions, OdGeVector3d::kZAxis))
      continue;
    OdDbSweepOptions options;
    options.setDraftAngle(draftAngle);
    // The path is moved to the profile, not the profile to the path. So the path need not start on
    // the profile, and the profile keeps the position that backTransform is based on.
    options.setAlign(OdDbSweepOptions::kTranslatePathToSweepEntity);
    options.setAlignStart(true);
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    OdResult status = eOk;
    // An exception becomes a status, so a profile that cannot be swept costs just its own result
    // and the loop goes on.
    try {
      status = solid->createSweptSolid(record.profile.get(), path.get(), options);
    } catch (const OdError& e) {
      status = e.code();
    }
    if (status != eOk || !transformed(solid.get(), record.backTransform))
      continue;
    created = true;
    solid->setDatabaseDefaults(database, true);
    if (erase)
      made.usedUp.push_back(record.sourceId);
    made.result.push_back(OdRxObjectPtr(solid.get()));
  }
  if (surfaces)
    for (const NormVLAPIEntity& record : profiles.open) {
      // From here on the steps are those of the surface loop in ExtrudeEntitiesByHeight, with the
      // path in place of height and direction.
      std::vector<OdDbSweptSurfacePtr> kept;
      OdResult status = eOk;
      if (const OdDbCurve* curve = OdDbCurve::cast(record.profile.get()).get()) {
        OdDbSweptSurfacePtr s = VySurfaces::MakeSurfaceSwept(curve, path.get(), draftAngle, status);
        if (status == eOk && !s.isNull())
          kept.push_back(s);
      } else if (const OdDbRegion* region = OdDbRegion::cast(record.profile.get()).get()) {
        kept = VySurfaces::MakeSurfaceSwept(region, path.get(), draftAngle, status);
        if (status != eOk)
          kept.clear();
      }
      bool any = false;
      for (const OdDbSweptSurfacePtr& s : kept)
        if (transformed(s.get(), record.backTransform)) {
          made.result.push_back(OdRxObjectPtr(s.get()));
          any = true;
        }
      created = created || any;
      if (any && erase)
        made.usedUp.push_back(record.sourceId);
    }
  // Only the sources of profiles were collected; the path is not added to the list by this method.
  eraseAll(made.usedUp);
  return made.result;
}

// ---- Loft and revolve ---------------------------------------------------------------------------
OdSmartPtr<OdDbEntity> CVyVLAPIHelperImpl::LoftEntities(
  CVyDocument*, CVyDatabase* database, const OdArray<OdDbObjectId> crossSectionIds,
  const OdArray<OdDbObjectId> guidesOrPath, const int& surfaceControl, const int& normalChoice,
  const bool& crossSectionsOnly, const double& draftStartAngle, const double& draftEndAngle,
  const double& draftStartMagnitude, const double& draftEndMagnitude, const bool& surface, const bool& path,
  bool& created)
{
  // The loft gives one entity or none, so one unsuitable input ends the whole call, unlike the
  // extrusions, which skip it. A null result goes with created being false.
  created = false;
  // A loft runs from one section to another, so a single one is not enough.
  if (crossSectionIds.size() < 2)
    return OdDbEntityPtr();
  OdArray<OdDbEntityPtr> sections;
  for (const OdDbObjectId& id : crossSectionIds) {
    OdDbObjectPtr object = openFor(id, OdDb::kForRead);
    // Also catches an id that did not open, since isOneOf gives false for null; the cast below can
    // therefore rely on an object.
    if (!isOneOf<OdDbLine, OdDbArc, OdDbEllipse, OdDb2dPolyline, OdDbSpline, OdDbCircle, OdDbPolyline,
                 OdDb3dPolyline>(object.get()))
      return OdDbEntityPtr();
    // Sections have to be closed, for surfaces as well as for solids. A line passes the type test
    // above but is turned away here.
    if (!OdDbCurve::cast(object)->isClosed())
      return OdDbEntityPtr();
    sections.push_back(OdDbEntity::cast(object));
  }
  OdArray<OdDbEntityPtr> guides;
  OdDbEntityPtr pathEntity;
  // With crossSectionsOnly the second id list is not even opened; guides stays empty and
  // pathEntity null.
  if (!crossSectionsOnly) {
    for (const OdDbObjectId& id : guidesOrPath) {
      OdDbObjectPtr object = openFor(id, OdDb::kForRead);
      // The flag gives the second list its meaning: a path or a set of guide curves. For a path,
      // each id is checked, but the first one is the path that is used.
      if (path) {
        if (!isOneOf<OdDbLine, OdDbArc, OdDbEllipse, OdDbSpline, OdDbCircle, OdDb2dPolyline, OdDb3dPolyline,
                     OdDbPolyline>(object.get()))
          return OdDbEntityPtr();
        if (OdDbPolylinePtr pl = OdDbPolyline::cast(object))
          if (!CheckPolyLine(pl))
            return OdDbEntityPtr();
        if (pathEntity.isNull())
          pathEntity = OdDbEntity::cast(object);
      } else {
        if (!isOneOf<OdDbLine, OdDbArc, OdDbEllipse, OdDbSpline, OdDb2dPolyline, OdDb3dPolyline>(object.get()))
          return OdDbEntityPtr();
        guides.push_back(OdDbEntity::cast(object));
      }
    }
  }

  // Starts from neutral settings, which stay in force when surfaceControl has none of the values
  // below.
  OdDbLoftOptions options;
  options.setClosed(false);
  options.setNormal(OdDbLoftOptions::kNoNormal);
  options.setArcLengthParam(false);
  options.setNoTwist(true);
  // 0 gives straight, ruled faces between the sections and 1 smooth ones; 2 takes the normal rule
  // from normalChoice and 3 the draft angles and magnitudes. So 2 with 5 sets kAllNormal, while 2
  // with 0 keeps kNoNormal. The draft arguments have no effect unless the value is 3.
  switch (surfaceControl) {
  case 0: options.setRuled(true); break;
  case 1: options.setRuled(false); break;
  case 2:
    switch (normalChoice) {
    case 4: options.setNormal(OdDbLoftOptions::kFirstNormal); break;
    case 5: options.setNormal(OdDbLoftOptions::kAllNormal); break;
    case 6: options.setNormal(OdDbLoftOptions::kLastNormal); break;
    case 7: options.setNormal(OdDbLoftOptions::kEndsNormal); break;
    default: break;
    }
    break;
  case 3:
    options.setDraftStart(draftStartAngle);
    options.setDraftEnd(draftEndAngle);
    options.setDraftStartMag(draftStartMagnitude);
    options.setDraftEndMag(draftEndMagnitude);
    break;
  default: break;
  }

  OdDbEntityPtr made;
  OdResult status = eOk;
  try {
    if (surface) {
      OdDbLoftedSurfacePtr s = OdDbLoftedSurface::createObject();
      s->setDatabaseDefaults(database, false);
      status = s->createLoftedSurface(sections, guides, pathEntity.get(), options, nullptr);
      made = s;
    } else {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      solid->setDatabaseDefaults(database, false);
      // The solid gets sections and guides as OdDbPolyline where they can be converted. This comes
      // after the input checks and changes the two local arrays, not the drawing.
      Convert2dAnd3dPolyToPolyline(sections);
      Convert2dAnd3dPolyToPolyline(guides);
      status = solid->createLoftedSolid(sections, guides, pathEntity.get(), options);
      made = solid;
    }
  } catch (const OdError& e) {
    status = e.code();
  }
  // made may already hold an object whose creation failed, so the status decides and not the
  // pointer.
  if (status != eOk)
    return OdDbEntityPtr();
  created = true;
  if (delObj(database)) {
    OdArray<OdDbObjectId> usedUp;
    for (const OdArray<OdDbEntityPtr>* list : {&sections, &guides})
      for (const OdDbEntityPtr& e : *list)
        usedUp.push_back(e->objectId());
    if (!pathEntity.isNull())
      usedUp.push_back(pathEntity->objectId());
    eraseAll(usedUp);
  }
  return made;
}

// Sorts the ids into regions, open curves and closed curves, then revolves each group about the
// axis. The results follow that grouping, regions first and closed curves last, and not the order
// of the selection. There is no created flag: an empty array means that nothing was made.
OdRxObjectPtrArray CVyVLAPIHelperImpl::RevolveEntities(CVyDocument*, CVyDatabase* database,
                                                       const OdArray<OdDbObjectId> ids, OdGePoint3d axisPoint,
                                                       OdGeVector3d axisDir, const double& angle,
                                                       const bool& surface)
{
  OdArray<OdDbObjectId> curves, regions;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = openFor(id, OdDb::kForRead);
    if (isOneOf<OdDb3dPolyline, OdDbArc, OdDbCircle, OdDbEllipse, OdDbLine, OdDbPolyline, OdDbSpline,
                OdDb2dPolyline>(object.get())) {
      // A curve that crosses itself is left out without a message, as is an entity of a type not
      // listed here.
      if (!VyCurvesHelper::IsSelfIntersectingCurve(OdDbCurve::cast(object).get(), OdGeContext::gTol))
        curves.push_back(id);
    } else if (isOneOf<OdDbRegion>(object.get())) {
      regions.push_back(id);
    }
  }
  if (curves.isEmpty() && regions.isEmpty())
    return OdRxObjectPtrArray();

  struct ClosedCurve
  {
    // The id is kept beside the copy because the copy is not the object in the drawing, and the
    // source has to be found again for erasing.
    OdDbObjectId id;
    OdDbCurvePtr curve;
  };
  std::vector<ClosedCurve> closedCurves;
  OdArray<OdDbObjectId> openCurves;
  for (const OdDbObjectId& id : curves) {
    OdDbCurvePtr source = OdDbCurve::cast(openFor(id, OdDb::kForRead));
    if (source.isNull())
      continue;
    OdDbCurvePtr judged;
    if (isOneOf<OdDb2dPolyline, OdDb3dPolyline>(source.get())) {
      OdDbPolylinePtr converted;
      if (VyCurvesHelper::ConvertToDbPolyline(source.get(), converted, false))
        judged = converted;
      else {
        // Without a converted form the curve cannot be judged closed, so it is treated as open and
        // gives a result only when surfaces are wanted.
        openCurves.push_back(id);
        continue;
      }
    } else {
      judged = OdDbCurve::cast(source->clone());
    }
    // A closed curve is later revolved from this copy, while an open one is opened again by its
    // id.
    if (!judged.isNull() && judged->isClosed())
      closedCurves.push_back(ClosedCurve{id, judged});
    else
      openCurves.push_back(id);
  }

  const bool erase = delObj(database);
  const OdDbRevolveOptions options;
  Made made;
  // Shared by regions and closed curves. The open curves do without it because their surface gets
  // its defaults before it is created.
  auto keep = [&](const OdDbEntityPtr& entity) {
    entity->setDatabaseDefaults(database, true);
    made.result.push_back(OdRxObjectPtr(entity.get()));
  };
  for (const OdDbObjectId& id : regions) {
    // Opened for writing even though it is just read, so a region that is locked is passed over
    // and not revolved.
    OdDbRegionPtr region = OdDbRegion::cast(openFor(id, OdDb::kForWrite));
    if (region.isNull())
      continue;
    OdResult status = eOk;
    if (!surface) {
      OdDb3dSolidPtr solid = VySolids::MakeSolidRevolve(region.get(), axisPoint, axisDir, angle, 0.0, options, status);
      if (status != eOk || solid.isNull())
        continue;
      keep(solid);
    } else {
      std::vector<OdDbRevolvedSurfacePtr> surfaces =
        VySurfaces::MakeSurfaceRevolve(region.get(), axisPoint, axisDir, angle, 0.0, options, status);
      if (status != eOk)
        continue;
      for (const OdDbRevolvedSurfacePtr& s : surfaces)
        keep(s);
    }
    if (erase)
      made.usedUp.push_back(id);
  }
  // An open curve encloses no area and cannot bound a solid, so for solids this group is dropped.
  if (surface)
    for (const OdDbObjectId& id : openCurves) {
      OdDbEntityPtr source = OdDbEntity::cast(openFor(id, OdDb::kForWrite));
      if (source.isNull())
        continue;
      OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
      s->setDatabaseDefaults(database, true);
      OdResult status = eOk;
      try {
        status = s->createRevolvedSurface(source.get(), axisPoint, axisDir, angle, 0.0, options, nullptr);
      } catch (const OdError& e) {
        status = e.code();
      }
      if (status != eOk)
        continue;
      made.result.push_back(OdRxObjectPtr(s.get()));
      if (erase)
        made.usedUp.push_back(id);
    }
  for (const ClosedCurve& closedCurve : closedCurves) {
    OdResult status = eOk;
    OdDbEntityPtr entity;
    if (!surface)
      entity = VySolids::MakeSolidRevolve(closedCurve.curve.get(), axisPoint, axisDir, angle, 0.0, options, status);
    else
      entity = VySurfaces::MakeSurfaceRevolve(closedCurve.curve.get(), axisPoint, axisDir, angle, 0.0, options, status);
    // One test for both kinds: a failed status or a missing entity skips the curve and keeps its
    // source.
    if (status != eOk || entity.isNull())
      continue;
    keep(entity);
    if (erase)
      made.usedUp.push_back(closedCurve.id);
  }
  eraseAll(made.usedUp);
  return made.result;
}

// ---- Slice, section and other helpers ----------------------------------------------------------
OdRxObjectPtrArray CVyVLAPIHelperImpl::SliceEntities(const OdArray<OdDbObjectId> solidIds,
                                                     const OdDbObjectId& surfaceId, const OdGePlane& plane,
                                                     const bool& bothHalves, OdGePoint3d sidePoint)
{
  // Keeps the solids and drops the rest of the selection without a message.
  OdArray<OdDbObjectId> solids;
  for (const OdDbObjectId& id : solidIds)
    if (isOneOf<OdDb3dSolid>(openFor(id, OdDb::kForRead).get()))
      solids.push_back(id);
  if (solids.isEmpty())
    return OdRxObjectPtrArray();

  OdDbSurfacePtr cutter;
  if (!surfaceId.isNull()) {
    // A null surface id means a cut by the plane. An id that was given but is no surface ends the
    // call, so that the plane does not silently take its place.
    cutter = OdDbSurface::cast(openFor(surfaceId, OdDb::kForRead));
    if (cutter.isNull())
      return OdRxObjectPtrArray();
  }
  const double distance = plane.signedDistanceTo(sidePoint);
  // Says whether the half on the negative side of the plane has to be made. With bothHalves false,
  // a side point at distance -2 gives true and one at 3 gives false; a point on the plane counts
  // as negative. A cutting surface always asks for it.
  const bool getNegative = cutter.isNull() ? (bothHalves || !(distance > 0.0)) : true;

  // Every solid is cut on a copy first, so that a failing cut leaves all of them as they were.
  struct Cut
  {
    OdDbObjectId id;
    OdDb3dSolidPtr kept, negative;
  };
  std::vector<Cut> cuts;
  for (const OdDbObjectId& id : solids) {
    OdDb3dSolidPtr solid = OdDb3dSolid::cast(openFor(id, OdDb::kForRead));
    // The copy is what gets cut and keeps one half as its body; the other half, if asked for,
    // comes back in negative.
    OdDb3dSolidPtr copy = solid.isNull() ? OdDb3dSolidPtr() : OdDb3dSolid::cast(solid->clone());
    if (copy.isNull())
      return OdRxObjectPtrArray();
    OdDb3dSolidPtr negative;
    OdResult status = eOk;
    try {
      status = cutter.isNull() ? copy->getSlice(plane, getNegative, negative)
                               : copy->getSlice(cutter.get(), true, negative);
    } catch (const OdError& e) {
      status = e.code();
    }
    if (status != eOk)
      return OdRxObjectPtrArray();
    // The other half is a new solid with default properties, so it takes layer, colour and the
    // like from the source.
    if (!negative.isNull())
      negative->setPropertiesFrom(solid.get(), true);
    cuts.push_back(Cut{id, copy, negative});
  }

  // From here on the drawing changes, and this point is reached only when every cut has worked.
  OdRxObjectPtrArray result;
  for (const Cut& cut : cuts) {
    OdDb3dSolidPtr solid = OdDb3dSolid::cast(openFor(cut.id, OdDb::kForWrite));
    if (solid.isNull())
      continue;
    // True when the user wants just the negative side of a plane cut: the source is erased and the
    // new half takes its place. In the other cases the source takes over the body of the cut copy,
    // and so keeps its id and whatever refers to it.
    const bool erased = cutter.isNull() && getNegative && !cut.negative.isNull() && !bothHalves;
    if (erased)
      solid->erase(true);
    else
      solid->setBody(cut.kept->body());
    // With a plane, each solid that opens adds an entry, and that entry is null when no negative
    // half was made, for example for a side point at distance 3. Callers have to test the entries.
    // With a surface, null halves are left out.
    if (cutter.isNull() || !cut.negative.isNull())
      result.push_back(OdRxObjectPtr(cut.negative.get()));
  }
  return result;
}

OdRxObjectPtrArray CVyVLAPIHelperImpl::CrossSectionEntities(const OdArray<OdDbObjectId> solidIds,
                                                            const OdGePlane& plane)
{
  OdRxObjectPtrArray result;
  for (const OdDbObjectId& id : solidIds) {
    OdDb3dSolidPtr solid = OdDb3dSolid::cast(openFor(id, OdDb::kForRead));
    if (solid.isNull())
      continue;
    OdDbRegionPtr region;
    try {
      // The solids are just read. A solid that the plane misses or that fails adds no entry, so
      // the result can be shorter than solidIds and positions do not match.
      if (solid->getSection(plane, region) == eOk && !region.isNull())
        result.push_back(OdRxObjectPtr(region.get()));
    } catch (const OdError&) {
      // A section that cannot be made is passed over.
    }
  }
  return result;
}

OdSmartPtr<OdDbEntity> CVyVLAPIHelperImpl::PolySolidEntities(CVyDocument* document, CVyDatabase*,
                                                             OdDbBlockTableRecord*, OdSmartPtr<OdDbObject> path,
                                                             double width, double height, int justification)
{
  // The reversal below changes the curve, so it works on a clone and the caller's path keeps its
  // direction.
  OdDbCurvePtr clone = path.isNull() ? OdDbCurvePtr() : OdDbCurve::cast(path->clone());
  if (clone.isNull())
    return OdDbEntityPtr();
  const OdGePlane plane = workingPlaneOf(document);
  try {
    clone->reverseCurve();
  } catch (const OdError&) {
    return OdDbEntityPtr();
  }
  // Taken after the reversal, from the same curve that MakeWall gets, so that curve and normal
  // belong together.
  const OdGeVector3d normal = normalOf(clone.get(), plane);
  OdResult status = eOk;
  return VySolids::MakeWall(clone.get(), plane, width, normal, height, justification, status, true);
}

bool CVyVLAPIHelperImpl::ConvertToPolyline(const OdDbCurve* curve, OdSmartPtr<OdDbObject>& target, bool keepWidths)
{
  OdDbPolylinePtr converted;
  // target is assigned on success only; after false it still holds what the caller put there.
  if (!VyCurvesHelper::ConvertToDbPolyline(curve, converted, keepWidths) || converted.isNull())
    return false;
  target = converted;
  return true;
}

bool CVyVLAPIHelperImpl::isEntitySmooth(OdSmartPtr<OdDbObject> object)
{
  return VyCurves::isSmooth(OdDbPolyline::cast(object).get());
}

// ---- Drag-and-drop log --------------------------------------------------------------------------
void CVyVLAPIDragAndDropHelper::DropEvent(const QMimeData*, int)
{
  writeDragAndDropLine(QStringLiteral("[CVyVLAPIDragAndDropHelper::DropEvent] Drag And Drop Override enabled"));
}

bool CVyVLAPIDragAndDropHelper::AcceptDrop(const QMimeData*)
{
  writeDragAndDropLine(QStringLiteral("[CVyVLAPIDragAndDropHelper::AcceptDrop] Drag And Drop Override enabled"));
  // Refuses the drop whatever the data is; the log line is the only effect.
  return false;
}

// ---- Hatch watcher ------------------------------------------------------------------------------
namespace
{
// The operation type of hatching among the evaluation watchers.
const int kHatchOperation = 3;
} // namespace

void CVyVLAPIHelperImpl::enableHatchWatcher()
{
  // Switches the watchers by operation type, and so not one by one. Without a manager there is
  // nothing to switch, here and in the two methods below.
  if (CVyEvalWatcherManager* manager = CVyEvalWatcherManager::Get())
    manager->EnableOperationWatchers(kHatchOperation, true);
}

void CVyVLAPIHelperImpl::disableHatchWatcher()
{
  if (CVyEvalWatcherManager* manager = CVyEvalWatcherManager::Get())
    manager->EnableOperationWatchers(kHatchOperation, false);
}

// Overload for the watcher of one object: the others go on, unlike with the version without an id.
// No method here takes an id to turn a single watcher on again.
void CVyVLAPIHelperImpl::disableHatchWatcher(const OdDbObjectId& id)
{
  if (CVyEvalWatcherManager* manager = CVyEvalWatcherManager::Get())
    manager->DisableWatcher(id);
}
