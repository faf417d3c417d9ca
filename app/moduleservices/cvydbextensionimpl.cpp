/*
 * Answers the drawing database's calls into the application: purge filtering, reference cycles,
 * hatch and text checks, variable ranges, plot settings, object events, constraints and MPolygon
 * measurement. Most methods stand alone and first look up a helper (system services, constraint
 * utilities, validator, graphics model); when it is absent they fall back to a neutral result
 * instead of failing. The cycle checks are recursive walks that carry a set of visited items so
 * that they end. Perimeter and closest loop both read loops through getPolygonAt, whose null
 * result ends their iteration.
 */
#include "moduleservices/cvydbextensionimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "DbLayoutManager.h"
#include "DbMPolygon.h"
#include "DbPolyline.h"
#include "DbPlotSettings.h"
#include "DbSubentPath.h"
#include "DbXrefGraph.h"
#include "OdAssert.h"
#include "FacetModeler/FMContour2D.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Gs/GsModel.h"
#include "OdError.h"
#include "cassocpatternutils.h"
#include "cvyaccessors.h"
#include "cvyarxengine.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"
#include "cvylayoutmanagerreactor.h"
#include "cvyobjectcache.h"
#include "cvysetvarvalidator.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// The host's find-file hint for drawing files.
constexpr int kDrawingFileHint = 5;

void removeFirst(OdDbObjectIdArray& ids, const OdDbObjectId& id)
{
  // Returning right after the removal keeps the index from running on over the shifted array. A
  // second copy of the same id would stay.
  for (unsigned int i = 0; i < ids.size(); ++i)
    if (ids[i] == id) {
      ids.removeAt(i);
      return;
    }
}

QString toQ(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString toOd(const QString& text) { return OdString(text.toStdWString().c_str()); }
} // namespace

CVyDbExtensionImpl::CVyDbExtensionImpl()
{
  // Raster image frames are drawn unless a caller says otherwise.
  EnableDrawImageFrame(true);
}

CVyDbExtensionImpl::~CVyDbExtensionImpl() = default;

// Without an installed runner the function runs directly on the calling thread. An empty function
// is ignored.
void CVyDbExtensionImpl::ExecuteInMainThread(std::function<void()> fn)
{
  if (!fn)
    return;
  if (MainThreadRunner runner = GetMainThreadRunner())
    runner(fn);
  else
    fn();
}

// With no file data the name is left as it was. With data whose file name is empty, the name is
// overwritten with the empty string and the result is still false.
bool CVyDbExtensionImpl::getFilename(const OdDbDatabase* db, OdString& name) const
{
  auto* database = dynamic_cast<CVyDatabase*>(const_cast<OdDbDatabase*>(db));
  CVyFileData* data = database ? database->GetFileData() : nullptr;
  if (!data)
    return false;
  name = OdString(data->GetFileName().c_str());
  return !name.isEmpty();
}

// The caller passes purge candidates, and what is left in the array afterwards may go. Two groups
// are taken out: the ids the database blocks, and the direct entries of the named object
// dictionary. Objects nested deeper in that dictionary are not looked at.
OdResult CVyDbExtensionImpl::purge(const OdDbDatabase* db, OdDbObjectIdArray& ids) const
{
  if (auto* database = dynamic_cast<const CVyDatabase*>(db))
    for (const OdDbObjectId& kept : database->GetBlockedPurge())
      removeFirst(ids, kept);
  // The top-level entries of the named object dictionary are the drawing's own.
  if (db)
    if (OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject()))
      for (OdDbDictionaryIteratorPtr it = named->newIterator(); !it->done(); it->next())
        removeFirst(ids, it->objectId());
  return eOk;
}

// The counts run parallel to the ids, so the array needs at least as many elements as there are
// ids. Blocked ids are given one extra reference on top of the count already there, which makes
// them look used. A foreign database or a null array changes nothing and still gives eOk.
OdResult CVyDbExtensionImpl::countHardReferences(const OdDbDatabase* db, const OdDbObjectIdArray& ids,
                                                 unsigned int* counts) const
{
  auto* database = dynamic_cast<const CVyDatabase*>(db);
  if (!database || !counts)
    return eOk;
  for (const OdDbObjectId& kept : database->GetBlockedPurge())
    for (unsigned int i = 0; i < ids.size(); ++i)
      if (ids[i] == kept) {
        ++counts[i];
        break;
      }
  return eOk;
}

// The application's own search goes first, then the host services of the given drawing. With
// neither at hand the name comes back unresolved.
OdString CVyDbExtensionImpl::FindDrawing(const OdString& name, OdDbDatabase* db)
{
  if (CVySystemServices* hub = GetVySystemServices())
    return OdString(hub->FindFile(CVyString(name.c_str()), false, db, kDrawingFileHint).c_str());
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  return host ? host->findFile(name, db, kXRefDrawing) : name;
}

// Tells whether following the references out of this xref leads back to its own file. If A
// attaches B and B attaches A, the target is A's file; the walk enters B, then A, finds the same
// file and reports the circle.
bool CVyDbExtensionImpl::XrefHasCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* xrefBlock)
{
  if (!db || !xrefBlock)
    return false;
  const OdString target = FindDrawing(xrefBlock->pathName(), db);
  OdDbXrefGraph graph;
  OdDbXrefGraph::getFrom(db, graph, false);
  OdDbXrefGraphNode* node = graph.xrefNode(xrefBlock->objectId());
  // An xref that the graph does not know cannot be followed, so it counts as not circular.
  if (!node) {
    odAssert("The reference block has no node in its drawing's graph", __FILE__, __LINE__);
    return false;
  }
  // One set serves all outgoing branches: a node already searched without success need not be
  // searched again from a sibling.
  std::set<OdDbXrefGraphNode*> entered;
  // The walk starts at the nodes the xref points to. Starting at the xref's own node would match
  // the target at once and call every found xref circular.
  for (int i = 0; i < node->numOut(); ++i)
    if (circularRefFound(node->out(i), target, db, entered)) {
      const QString text = QCoreApplication::translate("CVyDatabase", "Error: Xref \"%1\" contains circular reference")
                             .arg(toQ(xrefBlock->getName()));
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(text.toStdWString()), nullptr, false);
      return true;
    }
  return false;
}

bool CVyDbExtensionImpl::circularRefFound(OdDbXrefGraphNode* node, const OdString& target, OdDbDatabase* db,
                                          std::set<OdDbXrefGraphNode*>& entered) const
{
  if (!node) {
    odAssert("A reference graph without a node", __FILE__, __LINE__);
    return false;
  }
  // Each node once per question: a circle that never reaches the target ends here.
  if (!entered.insert(node).second)
    return false;
  OdString name;
  // A loaded reference gives its name through its drawing; an unloaded one has no drawing, so the
  // path stored in its block is used.
  if (OdDbDatabase* loaded = node->database())
    name = loaded->getFilename();
  else if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(node->btrId().openObject()))
    name = btr->pathName();
  else {
    odAssert("A reference node with neither drawing nor block", __FILE__, __LINE__);
    return false;
  }
  // The path is resolved the same way as the target was, so that a relative and a full name of one
  // drawing can meet. Comparing as QFileInfo then matches locations and not spellings.
  const OdString path = FindDrawing(name, db);
  // A name that is found nowhere names no file, and so not the target either.
  if (!path.isEmpty() && !target.isEmpty() && QFileInfo(toQ(path)) == QFileInfo(toQ(target)))
    return true;
  for (int i = 0; i < node->numOut(); ++i)
    if (circularRefFound(node->out(i), target, db, entered))
      return true;
  return false;
}

bool CVyDbExtensionImpl::BlockHasSelfReferences(OdDbObjectId block, const OdString& name)
{
  // Each question gets a fresh set, since a successful walk returns without emptying it.
  std::set<OdDbObjectId> walking;
  return blockHasSelfReferences(block, name, walking);
}

// Depth-first search through the block references inside the block. It succeeds when a block of
// the given name is met, ignoring case, or when a block directly contains itself whatever its
// name. The starting block is tested too, so asking with its own name gives true. An id that opens
// as no block record gives false.
bool CVyDbExtensionImpl::blockHasSelfReferences(OdDbObjectId block, const OdString& name,
                                                std::set<OdDbObjectId>& walking)
{
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
  if (record.isNull())
    return false;
  if (CVyString(record->getName().c_str()).equalNoCase(CVyString(name.c_str())))
    return true;
  // A block met higher up on this walk is not entered again: nested cycles end.
  if (!walking.insert(block).second)
    return false;
  for (OdDbObjectIteratorPtr it = record->newIterator(true, true); !it->done(); it->step()) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->entity());
    if (ref.isNull())
      continue;
    const OdDbObjectId inner = ref->blockTableRecord();
    if (inner == block || blockHasSelfReferences(inner, name, walking))
      return true;
  }
  // The set holds just the blocks on the current path. Taking this one out again lets a sibling
  // branch that uses the same block walk it anew.
  walking.erase(block);
  return false;
}

OdString CVyDbExtensionImpl::GetPDFFontsPath()
{
  // The folder sits beside the program's own folder: /opt/app/bin gives /opt/app/Fonts. cleanPath
  // resolves the two dots and drops the trailing slash, so a caller that appends a file name has
  // to add a separator.
  return toOd(QDir::cleanPath(CVyUtils::applicationDirPath() + QDir::separator() + QStringLiteral("../Fonts/")));
}

void CVyDbExtensionImpl::OnUndoGroupEnd(OdDbDatabase*)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(CVyString(QCoreApplication::translate("CVyDatabase", "GROUP").toStdWString()), nullptr);
}

void CVyDbExtensionImpl::SetBoundaryInverted(unsigned int count, const OdGePoint2d* points)
{
  m_invertedBoundary.clear();
  // The flag and the points change together: the flag is true exactly when at least one point is
  // stored. A zero count or a null pointer thus switches the inverted boundary off and drops the
  // earlier points.
  m_boundaryInverted = count != 0 && points;
  if (m_boundaryInverted)
    for (unsigned int i = 0; i < count; ++i)
      m_invertedBoundary.append(points[i]);
}

// Returns true and rewrites the text only if something was replaced. For example, \ftxt.shx;Hi
// becomes \Ftxt.shx;Hi, while \fArial|b0;Hi stays as it is because no .shx name follows the
// switch.
bool CVyDbExtensionImpl::AuditMTextContents(OdString& contents)
{
  // \f switches to a TrueType font; an SHX font needs \F.
  static const QRegularExpression shxSwitch(QStringLiteral("(\\\\)f([A-Za-z0-9 _]*\\.[sS][hH][xX])"));
  const QString before = toQ(contents);
  QString after = before;
  after.replace(shxSwitch, QStringLiteral("\\1F\\2"));
  if (after == before)
    return false;
  contents = toOd(after);
  return true;
}

// The result is a bit mask: 1 for a gap longer than the limit, 2 for lines spaced wider than it, 3
// for both. With limit 10, dashes 5 and -12 and a spacing of 3 give 1. A null or empty pattern
// gives 0.
int CVyDbExtensionImpl::CheckPattern(const OdHatchPattern* lines, double limit)
{
  if (!lines || lines->empty())
    return 0;
  bool longGap = false;
  bool wideSpacing = false;
  for (const OdHatchPatternLine& line : *lines) {
    if (longGap && wideSpacing)
      break;
    if (!longGap)
      for (double d : line.m_dashes)
        if (d < 0.0 && std::fabs(d) > limit) {
          longGap = true;
          break;
        }
    OdGeVector2d offset = line.m_patternOffset;
    // Turning the offset back by the line's angle puts the line along x, so y is the distance to
    // the next parallel line. A line at 90 degrees with offset (4, 0) turns into (0, -4), a
    // spacing of 4; hence the absolute value.
    offset.rotateBy(-line.m_dLineAngle);
    if (std::fabs(offset.y) > limit)
      wideSpacing = true;
  }
  return (longGap ? 1 : 0) + (wideSpacing ? 2 : 0);
}

void CVyDbExtensionImpl::DrawSolidHatchFor(bool forPlot, const std::function<void()>& draw)
{
  // The whole flag word is saved, so nested calls restore what the outer one had set. An inner
  // call with forPlot false does not clear the bit; it draws with the outer setting.
  const int before = m_solidHatchFlags;
  if (forPlot)
    m_solidHatchFlags |= 1;
  try {
    if (draw)
      draw();
  } catch (...) {
    // The flags must be put back before the exception leaves, or later drawing would still run as
    // a plot.
    m_solidHatchFlags = before;
    throw;
  }
  m_solidHatchFlags = before;
}

void CVyDbExtensionImpl::GetHatchPatternSize(const OdDbHatch* hatch, double& patternSize, double& longestDash,
                                             bool& canBeSolid)
{
  // A size of -1 means that none could be found: it stays for a null hatch and for a pattern
  // without line definitions. A solid fill reports 0 and is not offered for conversion, being
  // solid already.
  patternSize = -1.0;
  canBeSolid = true;
  if (!hatch)
    return;
  if (hatch->isSolidFill()) {
    patternSize = 0.0;
    longestDash = 0.0;
    canBeSolid = false;
    return;
  }
  // Could it be shown solid: the copy must take the solid pattern and have closed loops only.
  OdDbHatchPtr copy = OdDbHatch::cast(hatch->clone());
  if (copy.isNull())
    canBeSolid = false;
  else {
    // The pattern is tried on a clone because setting it changes the hatch, and the caller's must
    // stay as it is. A refusal arrives as an exception and simply means no.
    try {
      copy->setPattern(OdDbHatch::kPreDefined, OdString(L"SOLID"));
    } catch (const OdError&) {
      canBeSolid = false;
    }
    for (int i = 0; canBeSolid && i < copy->numLoops(); ++i)
      if (copy->loopTypeAt(i) & 0x20)
        canBeSolid = false;
  }
  copy.release();
  const double largest = std::numeric_limits<double>::max();
  std::vector<double> sizes;
  for (int i = 0; i < hatch->numPatternDefinitions(); ++i) {
    const OdHatchPatternLine line = hatch->patternDefinitionAt(i);
    double size = -1.0;
    // A line without dashes is continuous, so its dash length counts as unlimited.
    if (line.m_dashes.empty())
      longestDash = largest;
    for (double d : line.m_dashes) {
      if (d >= 0.0)
        longestDash = std::max(longestDash, d);
      else
        size = std::max(size, std::fabs(d));
    }
    OdGeVector2d offset = line.m_patternOffset;
    offset.rotateBy(-line.m_dLineAngle);
    // The spacing is zero or more, so the starting value of -1 never reaches the list. What is
    // stored is the larger of the line's longest gap and its spacing.
    size = std::max(size, std::fabs(offset.y));
    sizes.push_back(size);
  }
  if (sizes.empty())
    return;
  double inverseSum = 0.0;
  double smallest = largest;
  for (double size : sizes) {
    inverseSum += 1.0 / size;
    smallest = std::min(smallest, size);
  }
  // Mean of two estimates: the combined size, which shrinks as lines are added, and the smallest
  // single size. One line of size 4 gives (4 + 4) / 2 = 4; two lines of size 2 give (1 + 2) / 2 =
  // 1.5. A size of 0 makes the inverse sum infinite and the result 0.
  patternSize = (1.0 / inverseSum + smallest) / 2.0;
}

int CVyDbExtensionImpl::GetSysVarStorageType(const OdString& name)
{
  // Built once, on first use, from the entries of the included list, which the macro turns into
  // name and kind pairs. The lookup is exact, so case matters, and an unknown name gives -1.
  static const std::unordered_map<std::wstring, int> kinds = {
#define VY_STORAGE(text, kind) {L"" text, kind},
#include "cvysysvarstoragetypes.def"
#undef VY_STORAGE
  };
  const auto it = kinds.find(std::wstring(name.c_str()));
  return it == kinds.end() ? -1 : it->second;
}

bool CVyDbExtensionImpl::GetSystemVariableRange(OdResBufPtr& minimum, OdResBufPtr& maximum, const OdString& name)
{
  const CVySetVarValidator* validator = CVySetVarValidator::GetValidator();
  if (!validator)
    return false;
  // The integer range is asked for first and wins if a variable has both. The buffer type follows
  // the range found. If neither exists, both outputs are left untouched.
  if (const auto range = validator->GetRangeInt(name)) {
    minimum = OdResBuf::newRb(OdResBuf::kRtInt32);
    minimum->setInt32(range->first);
    maximum = OdResBuf::newRb(OdResBuf::kRtInt32);
    maximum->setInt32(range->second);
    return true;
  }
  // Real ranges stay real: cutting 0.5 .. 2.5 to whole numbers would refuse valid values.
  if (const auto range = validator->GetRangeDouble(name)) {
    minimum = OdResBuf::newRb(OdResBuf::kRtDouble);
    minimum->setDouble(range->first);
    maximum = OdResBuf::newRb(OdResBuf::kRtDouble);
    maximum->setDouble(range->second);
    return true;
  }
  return false;
}

// ---- layout reactors, plot validators, object events, graphics, constraints ----

void CVyDbExtensionImpl::fire_layoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                                  const OdDbObjectId& id) const
{
  // The notification exists on the application's own reactor type. Other reactors, and null, fail
  // the cast and are passed over.
  if (auto* own = dynamic_cast<CVyLayoutManagerReactor*>(reactor))
    own->layoutToBeActivated(name, id);
}

void CVyDbExtensionImpl::fire_layoutToBeDeactivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                                    const OdDbObjectId& id) const
{
  if (auto* own = dynamic_cast<CVyLayoutManagerReactor*>(reactor))
    own->layoutToBeDeactivated(name, id);
}

namespace
{
// Null for a validator that lacks the second interface. The plot setters below turn that into
// eNotImplementedYet and leave the settings unchanged.
OdDbPlotSettingsValidator2* secondValidator(OdDbPlotSettingsValidator* validator)
{
  return validator ? dynamic_cast<OdDbPlotSettingsValidator2*>(validator) : nullptr;
}
} // namespace

OdResult CVyDbExtensionImpl::setPlotViewId(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                           const OdDbObjectId& viewId)
{
  OdDbPlotSettingsValidator2* second = secondValidator(validator);
  return second ? second->trySetPlotViewId(settings, viewId) : eNotImplementedYet;
}

OdResult CVyDbExtensionImpl::setPlotPaperSize(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                              double width, double height)
{
  OdDbPlotSettingsValidator2* second = secondValidator(validator);
  return second ? second->trySetPlotPaperSize(settings, width, height) : eNotImplementedYet;
}

OdResult CVyDbExtensionImpl::setMargins(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                        double left, double bottom, double right, double top)
{
  OdDbPlotSettingsValidator2* second = secondValidator(validator);
  return second ? second->trySetMargins(settings, left, bottom, right, top) : eNotImplementedYet;
}

OdResult CVyDbExtensionImpl::setStyleSheet(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                           const OdString& styleSheet)
{
  OdDbPlotSettingsValidator2* second = secondValidator(validator);
  return second ? second->trySetStyleSheet(settings, styleSheet) : eNotImplementedYet;
}

void CVyDbExtensionImpl::OnObjectAboutToDestroy(OdDbDatabase*, const OdDbObject* object)
{
  if (!object)
    return;
  // The graphics node keeps a link to its object, so it is cut while the object is still alive.
  // The cache entry and the engine's knowledge of the object follow for the same reason.
  if (OdGsCache* node = object->gsNode())
    node->setDrawableNull();
  CVyObjectCache::Reset(object);
  if (CVyARXEngine* engine = GetVyARXEngine())
    engine->OnObjectDestroyed(object);
}

// Data cached for the object may no longer fit it after a change, so it is dropped.
void CVyDbExtensionImpl::OnObjectModified(OdDbDatabase*, const OdDbObject* object) { CVyObjectCache::Reset(object); }

void CVyDbExtensionImpl::FlushGraphics(OdDbDatabase* db, const OdDbObject* object)
{
  auto* database = dynamic_cast<CVyDatabase*>(db);
  if (OdGsModel* model = database ? database->GetVyGsModel() : nullptr)
    model->flushGraphics(db, object);
}

void CVyDbExtensionImpl::HighlightEntity(const OdDbObject* object, bool highlight, const OdDbFullSubentPath* path)
{
  OdGsCache* node = object ? object->gsNode() : nullptr;
  // An object that has no graphics node, or whose node has no model, has nothing to highlight, and
  // the call does nothing.
  OdGsModel* model = node ? node->model() : nullptr;
  if (!model)
    return;
  // Exactly one of the two masks carries the highlight flag, so a call either sets or clears it
  // and leaves other flags alone. With a path the change is limited to that subentity.
  const OdUInt32 setMask = highlight ? OdGsModel::kHighlighted : 0;
  const OdUInt32 clearMask = highlight ? 0 : OdGsModel::kHighlighted;
  if (path)
    model->setSubentityFlags(*path, setMask, clearMask);
  else
    model->setEntityFlags(object, setMask, clearMask);
}

void CVyDbExtensionImpl::DrawDimensionalConstraintIcon(OdGiViewportDraw* draw, const OdDbBlockTableRecord* blockRecord,
                                                       const OdDbDimension* dimension, bool flag)
{
  // The constraint utilities are optional. Without them the drawing and audit calls do nothing and
  // the queries answer false.
  if (CVyConstraintUtils* utils = GetConstraintUtils())
    utils->DrawDimensionalConstraintIcon(draw, blockRecord, dimension, flag);
}

bool CVyDbExtensionImpl::IsConstrainedDimension(const OdDbDimension* dimension)
{
  CVyConstraintUtils* utils = GetConstraintUtils();
  return utils && utils->IsConstrainedDimension(dimension);
}

void CVyDbExtensionImpl::DrawDynamicConstraint(OdGiViewportDraw* draw, const OdDbDimension* dimension)
{
  if (CVyConstraintUtils* utils = GetConstraintUtils())
    utils->DrawDynamicConstraint(draw, dimension);
}

void CVyDbExtensionImpl::ConstraintAuditDatabase(OdDbDatabase* db, OdDbAuditInfo* auditInfo)
{
  if (CVyConstraintUtils* utils = GetConstraintUtils())
    utils->ConstraintAuditDatabase(db, auditInfo);
}

// The presence of the utilities is itself the switch; there is no separate setting here.
bool CVyDbExtensionImpl::IsConstraintsEnabled() { return GetConstraintUtils() != nullptr; }

OdResBufPtr CVyDbExtensionImpl::GetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                                            const OdGeMatrix3d& matrix)
{
  CVyConstraintUtils* utils = GetConstraintUtils();
  CVyConstraintBlockParameterHandler* handler = utils ? utils->GetBlockParameterHandler() : nullptr;
  // Both the utilities and their handler may be missing; the caller then gets a null buffer, which
  // it must test before reading.
  return handler ? handler->Get(blockName, parameterName, matrix) : OdResBufPtr();
}

bool CVyDbExtensionImpl::SetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                                     const OdResBuf* value, const OdGeMatrix3d& matrix)
{
  CVyConstraintUtils* utils = GetConstraintUtils();
  CVyConstraintBlockParameterHandler* handler = utils ? utils->GetBlockParameterHandler() : nullptr;
  return handler && handler->Set(blockName, parameterName, value, matrix);
}

bool CVyDbExtensionImpl::EvaluateConstraintBlockParameterFromGripPoint(const OdString& parameterName,
                                                                       OdDbBlockGrip* grip)
{
  CVyConstraintUtils* utils = GetConstraintUtils();
  CVyConstraintBlockParameterHandler* handler = utils ? utils->GetBlockParameterHandler() : nullptr;
  return handler && handler->EvaluateFromGripPoint(parameterName, grip);
}

bool CVyDbExtensionImpl::IsDynamicDimensionVisibleOnLoading(const OdDbDimension* dimension)
{
  CVyConstraintUtils* utils = GetConstraintUtils();
  return utils && utils->IsDynamicDimensionVisibleOnLoading(dimension);
}

// ---- MPolygon measurement ----

OdDbPolylinePtr CVyDbExtensionImpl::getPolygonAt(const OdDbMPolygon* polygon, int loopIndex)
{
  // Builds a closed, flat polyline from one loop. The polygon must not be null, which both callers
  // check beforehand. A null result means that there are no further loops, so they stop instead of
  // skipping.
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;
  try {
    polygon->getMPolygonLoopAt(loopIndex, vertices, bulges);
  } catch (const OdError&) {
    // A damaged drawing may count more loops than it holds: there are no more.
    return OdDbPolylinePtr();
  }
  // The bulge array may be empty or shorter than the vertex array; sides without an entry are
  // straight.
  const bool bulged = !bulges.empty();
  for (unsigned int i = 0; i < vertices.size(); ++i) {
    // A bulge a damaged file gives as no number makes no arc: the side is straight.
    const double bulge = bulged && i < bulges.size() ? bulges[i] : 0.0;
    polyline->addVertexAt(i, vertices[i], std::isfinite(bulge) ? bulge : 0.0, -1.0, -1.0);
  }
  // Closing adds the side from the last vertex back to the first, which is why the perimeter
  // visits as many sides as there are vertices.
  polyline->setClosed(true);
  polyline->setElevation(0.0);
  return polyline;
}

// Adds up the lengths of all readable loops; inner loops add to the sum and are not subtracted. A
// null polygon gives 0.
double CVyDbExtensionImpl::GetMPolygonPerimeter(const OdDbMPolygon* polygon)
{
  const int loops = polygon ? polygon->numMPolygonLoops() : 0;
  double length = 0.0;
  for (int i = 0; i < loops; ++i) {
    OdDbPolylinePtr loop = getPolygonAt(polygon, i);
    if (loop.isNull())
      break;
    for (unsigned int j = 0; j < loop->numVerts(); ++j)
      switch (loop->segType(j)) {
      case OdDbPolyline::kLine: {
        OdGeLineSeg2d line;
        loop->getLineSegAt(j, line);
        length += line.startPoint().distanceTo(line.endPoint());
        break;
      }
      case OdDbPolyline::kArc: {
        // A clockwise arc has its angles the other way round; its length is never negative. A
        // bulge too small (or too damaged) to make a finite circle of gives the side's chord.
        double side = std::numeric_limits<double>::quiet_NaN();
        try {
          OdGeCircArc2d arc;
          loop->getArcSegAt(j, arc);
          // Radius times swept angle: a half circle of radius 2 running from pi to 0 gives 2 * |0
          // - pi|, about 6.28.
          side = arc.radius() * std::fabs(arc.endAng() - arc.startAng());
        } catch (const OdError&) {
        }
        // Both failures end here: an exception leaves the side at its initial NaN, and an endless
        // radius makes it infinite or NaN. One such value added to the sum would spoil the whole
        // perimeter.
        if (!std::isfinite(side)) {
          OdGePoint2d a, b;
          loop->getPointAt(j, a);
          // The modulo leads from the last vertex to the first for the closing side.
          loop->getPointAt((j + 1) % loop->numVerts(), b);
          side = a.distanceTo(b);
        }
        length += side;
        break;
      }
      // Sides that are neither line nor arc, such as coincident points, add no length.
      default:
        break;
      }
  }
  return length;
}

namespace
{
// The bulge of a side as the contour takes it: one too large (or too damaged) to make a finite
// circle of gives a straight side, as the perimeter measures it.
double arcBulgeOf(const OdGePoint2d& start, const OdGePoint2d& end, double bulge)
{
  // The zero tolerance matches exactly equal points only. No circle runs through a single point,
  // so the trial below is skipped and the bulge passes through.
  if (bulge == 0.0 || start.isEqualTo(end, OdGeTol(0.0)))
    return bulge;
  try {
    // The arc is built just to see whether its radius and centre are finite; the contour receives
    // the bulge, not this arc.
    const OdGeCircArc2d arc(start, end, bulge, true);
    if (std::isfinite(arc.radius()) && std::isfinite(arc.center().x) && std::isfinite(arc.center().y))
      return bulge;
  } catch (const OdError&) {
  }
  return 0.0;
}

// The loop as a contour of the facet modeler; false when a vertex is refused.
bool toContour(const OdDbPolyline& polyline, FacetModeler::Contour2D& contour)
{
  contour.clear();
  const unsigned int count = polyline.numVerts();
  // With no vertices the loop body never runs, so the modulo by zero is not reached, and the empty
  // contour gives false at the end.
  for (unsigned int i = 0; i < count; ++i) {
    OdGePoint2d point, next;
    polyline.getPointAt(i, point);
    polyline.getPointAt((i + 1) % count, next);
    // A refused vertex leaves the contour partly filled, so on false the caller must not use it.
    if (contour.appendVertex(point, arcBulgeOf(point, next, polyline.getBulgeAt(i))) != FacetModeler::erOk)
      return false;
  }
  contour.setClosed(polyline.isClosed());
  return !contour.isEmpty();
}
} // namespace

// Returns the index of the loop whose outline lies nearest to the point, or -1 for a null polygon
// or when no loop can be measured. Being inside a loop plays no part; the distance to its edge
// decides.
int CVyDbExtensionImpl::GetMPolygonClosestLoopTo(const OdDbMPolygon* polygon, const OdGePoint3d& point)
{
  if (!polygon)
    return -1;
  // Starts as the identity, so without a hatch the x and y of the point are used as they come.
  OdGeMatrix3d toLoops;
  if (polygon->hasHatch()) {
    const OdGeVector3d normal = polygon->normal();
    const OdGePlane plane(OdGePoint3d::kOrigin + normal * polygon->elevation(), normal);
    const OdGeVector2d offset = polygon->offset();
    // The right factor acts first: the point goes from world to the hatch plane, then the offset
    // is taken away. A point at (12, 3) in the plane with offset (10, 0) becomes (2, 3) for the
    // loops.
    toLoops = OdGeMatrix3d::translation(OdGeVector3d(-offset.x, -offset.y, 0.0)) * OdGeMatrix3d::worldToPlane(plane);
  }
  const OdGePoint3d local = toLoops * point;
  const OdGePoint2d query(local.x, local.y);
  const int loops = polygon->numMPolygonLoops();
  if (loops <= 0)
    return -1;
  int closest = -1;
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < loops; ++i) {
    OdDbPolylinePtr loop = getPolygonAt(polygon, i);
    if (loop.isNull())
      break;
    FacetModeler::Contour2D contour;
    // A loop that makes no contour is skipped, yet the index still advances, so the result stays
    // the polygon's own loop number.
    if (!toContour(*loop, contour))
      continue;
    double param = 0.0;
    OdGePoint2d nearest;
    // A loop the modeler cannot measure is no candidate; the others still are.
    try {
      if (contour.nearestParam(query, param, &nearest) != FacetModeler::erOk)
        continue;
    } catch (const OdError&) {
      continue;
    }
    const double distance = nearest.distanceTo(query);
    // The strict comparison keeps the lower index when two loops are equally near, and a NaN
    // distance can never win.
    if (distance < best) {
      best = distance;
      closest = i;
    }
  }
  return closest;
}
