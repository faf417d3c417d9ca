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
#include "DbXrefGraph.h"
#include "OdAssert.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"
#include "cvysetvarvalidator.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// The host's find-file hint for drawing files.
constexpr int kDrawingFileHint = 5;

void removeFirst(OdDbObjectIdArray& ids, const OdDbObjectId& id)
{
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

void CVyDbExtensionImpl::ExecuteInMainThread(std::function<void()> fn)
{
  if (!fn)
    return;
  if (MainThreadRunner runner = GetMainThreadRunner())
    runner(fn);
  else
    fn();
}

bool CVyDbExtensionImpl::getFilename(const OdDbDatabase* db, OdString& name) const
{
  auto* database = dynamic_cast<CVyDatabase*>(const_cast<OdDbDatabase*>(db));
  CVyFileData* data = database ? database->GetFileData() : nullptr;
  if (!data)
    return false;
  name = OdString(data->GetFileName().c_str());
  return !name.isEmpty();
}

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

OdString CVyDbExtensionImpl::FindDrawing(const OdString& name, OdDbDatabase* db)
{
  if (CVySystemServices* hub = GetVySystemServices())
    return OdString(hub->FindFile(CVyString(name.c_str()), false, db, kDrawingFileHint).c_str());
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  return host ? host->findFile(name, db, kXRefDrawing) : name;
}

bool CVyDbExtensionImpl::XrefHasCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* xrefBlock)
{
  if (!db || !xrefBlock)
    return false;
  const OdString target = FindDrawing(xrefBlock->pathName(), db);
  OdDbXrefGraph graph;
  OdDbXrefGraph::getFrom(db, graph, false);
  OdDbXrefGraphNode* node = graph.xrefNode(xrefBlock->objectId());
  if (!node) {
    odAssert("The reference block has no node in its drawing's graph", __FILE__, __LINE__);
    return false;
  }
  std::set<OdDbXrefGraphNode*> entered;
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
  if (OdDbDatabase* loaded = node->database())
    name = loaded->getFilename();
  else if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(node->btrId().openObject()))
    name = btr->pathName();
  else {
    odAssert("A reference node with neither drawing nor block", __FILE__, __LINE__);
    return false;
  }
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
  std::set<OdDbObjectId> walking;
  return blockHasSelfReferences(block, name, walking);
}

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
  walking.erase(block);
  return false;
}

OdString CVyDbExtensionImpl::GetPDFFontsPath()
{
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
  m_boundaryInverted = count != 0 && points;
  if (m_boundaryInverted)
    for (unsigned int i = 0; i < count; ++i)
      m_invertedBoundary.append(points[i]);
}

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
    offset.rotateBy(-line.m_dLineAngle);
    if (std::fabs(offset.y) > limit)
      wideSpacing = true;
  }
  return (longGap ? 1 : 0) + (wideSpacing ? 2 : 0);
}

void CVyDbExtensionImpl::DrawSolidHatchFor(bool forPlot, const std::function<void()>& draw)
{
  const int before = m_solidHatchFlags;
  if (forPlot)
    m_solidHatchFlags |= 1;
  try {
    if (draw)
      draw();
  } catch (...) {
    m_solidHatchFlags = before;
    throw;
  }
  m_solidHatchFlags = before;
}

void CVyDbExtensionImpl::GetHatchPatternSize(const OdDbHatch* hatch, double& patternSize, double& longestDash,
                                             bool& canBeSolid)
{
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
  patternSize = (1.0 / inverseSum + smallest) / 2.0;
}

int CVyDbExtensionImpl::GetSysVarStorageType(const OdString& name)
{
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
