/*
 * Places model views, whole drawings and label or callout blocks in an open drawing, and ties the
 * label fields to the sheet set. A model view placement takes a pending request, loads the source
 * drawing, has a tracker ask for one point, writes reference, named view and viewport in one undo
 * group, and inserts the label block afterwards. Pending requests, the last scale name and the
 * installed callbacks are shared static state: a request is used up by the first call that reads
 * it, and the sheet set callbacks must be installed before a placement can find a sheet set.
 */
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"

#include <QCoreApplication>
#include <QDir>

#include "DbAttribute.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbObjectFields.h"
#include "DbHostAppServices.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "DbXrefGraph.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvyinsertcommands.h"
#include "cvymessages.h"
#include "cvyobjectannotationcontext.h"

namespace
{
// These result codes are also compared with what CVyInsertCommands returns, so their values can't
// be changed here alone.
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
constexpr int kImproperlyRead = 83; // "Drawing Object Improperly Read"

QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }
// Texts are looked up in the CSheetgroupsHelper translation context, so a new message needs its
// translation under that name to show translated.
QString tr(const char* text) { return QCoreApplication::translate("CSheetgroupsHelper", text); }

// The callbacks live in function-local statics, which are built on first use. A setter may
// therefore run during static initialisation elsewhere without depending on the order of the
// translation units.
CSheetgroupsPlacement::Notifier& notifier()
{
  static CSheetgroupsPlacement::Notifier n;
  return n;
}
CSheetgroupsPlacement::SheetSets& sheetSets()
{
  static CSheetgroupsPlacement::SheetSets s;
  return s;
}
CVyMVPlaceOnSheetTracker::Maker& trackerMaker()
{
  static CVyMVPlaceOnSheetTracker::Maker m;
  return m;
}

// Without an installed callback the result is an empty list, so callers can loop over it without a
// test of their own.
std::vector<dst::OdSmDatabasePtr> openSheetSets()
{
  return sheetSets().open ? sheetSets().open() : std::vector<dst::OdSmDatabasePtr>();
}

void warn(const QString& text) { CVyMessages::Warning(text, CVyMessages::Buttons::Ok, CVyMessages::Over::Nothing); }

// A missing table, a missing name and an erased record all give a null id. An erased record's name
// thus counts as free in uniqueName, and a null table ends its loop at once.
OdDbObjectId recordNamed(OdDbSymbolTable* table, const OdString& name)
{
  if (!table || !table->has(name))
    return OdDbObjectId();
  const OdDbObjectId id = table->getAt(name);
  return id.isErased() ? OdDbObjectId() : id;
}

// "%1 (%2)" with n from 2 up until the table lacks the name.
OdString uniqueName(OdDbSymbolTable* table, const OdString& wanted, int& n)
{
  OdString name = wanted;
  // n ends one past the number used. A free "Plan" returns "Plan" with n = 2; with "Plan" and
  // "Plan (2)" taken, it returns "Plan (3)" with n = 4. A caller gets the ordinal of the copy as n
  // - 1.
  n = 2;
  while (!recordNamed(table, name).isNull()) {
    name = od(QStringLiteral("%1 (%2)").arg(qs(wanted)).arg(n));
    ++n;
  }
  return name;
}

// Stores the chain as a named xrecord in the object's extension dictionary. The object must
// already belong to a database, because only then can it own such a dictionary; the callers add
// the view or viewport first.
void writeXrecord(OdDbObject* object, const OdString& name, OdResBuf* chain)
{
  object->createExtensionDictionary();
  OdDbDictionaryPtr extension =
    OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForWrite));
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  // The record enters the dictionary before it is filled, so it belongs to the database by the
  // time it receives object ids.
  extension->setAt(name, record.get());
  record->setFromRbChain(chain);
}

OdResBufPtr rb(int code) { return OdResBuf::newRb(code); }

// The sheet set field codes of the stand-in carry their "%<" ">%" brackets.
bool isSheetSetCode(const QString& code)
{
  // A field code may arrive bare or wrapped in its "%<" bracket, and both forms have to be
  // recognised.
  return code.startsWith(QLatin1String("\\AcSm")) || code.startsWith(QLatin1String("%<\\AcSm"));
}

// The text is the sheet set object's id, which the field expressions use to name a component; a
// null object gives an empty text.
OdString handleText(const dst::OdSmPersist* object) { return object ? object->getObjectId() : OdString(); }
} // namespace

// ---- tracker ------------------------------------------------------------------------------------

CVyMVPlaceOnSheetTracker::CVyMVPlaceOnSheetTracker(OdDbDatabase*, const OdDbViewTableRecord* view,
                                                   OdDbAnnotationScalePtr scale)
  : m_scale(scale)
{
  if (view) {
    m_viewWidth = view->width();
    m_viewHeight = view->height();
  }
}

CVyMVPlaceOnSheetTracker::~CVyMVPlaceOnSheetTracker() = default;

// Reports a missing user interface as kError, and both a cancel and an error during input as
// kCancel, so the placement ends before anything is written for it and no exception leaves this
// call.
int CVyMVPlaceOnSheetTracker::getPoint(CVyCommandContext* context, const OdString& prompt, OdGePoint3d& point)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return kError;
  try {
    point = io->getPoint(prompt);
  } catch (const OdEdCancel&) {
    return kCancel;
  } catch (const OdError&) {
    return kCancel;
  }
  return kNormal;
}

// The size on paper is the view's size in the model times the annotation scale: a view 200 wide at
// a factor of 0.5 takes 100 on the sheet. Without a scale the factor is 1.
double CVyMVPlaceOnSheetTracker::width() const
{
  return m_viewWidth * (m_scale.isNull() ? 1.0 : m_scale->getScale());
}

double CVyMVPlaceOnSheetTracker::height() const
{
  return m_viewHeight * (m_scale.isNull() ? 1.0 : m_scale->getScale());
}

void CVyMVPlaceOnSheetTracker::SetMaker(const Maker& maker) { trackerMaker() = maker; }

bool CVyMVPlaceOnSheetTracker::HasMaker() { return static_cast<bool>(trackerMaker()); }

// An installed maker is asked first and may decline by returning null; the plain tracker then
// steps in, so the caller always gets a tracker.
std::unique_ptr<CVyMVPlaceOnSheetTracker> CVyMVPlaceOnSheetTracker::Make(OdDbDatabase* sheet,
                                                                         const OdDbViewTableRecord* view,
                                                                         OdDbAnnotationScalePtr scale)
{
  if (trackerMaker())
    if (std::unique_ptr<CVyMVPlaceOnSheetTracker> made = trackerMaker()(sheet, view, scale))
      return made;
  return std::make_unique<CVyMVPlaceOnSheetTracker>(sheet, view, scale);
}

// ---- state ----------------------------------------------------------------------------------------

std::optional<CSheetgroupsPlacement::PendingModelView> CSheetgroupsPlacement::pendingModelView;
// Consumed by the setBlockAttributeExpressions overload that takes only a block reference, which
// placeBlock calls after a successful insertion.
std::optional<CSheetgroupsPlacement::PendingSheetView> CSheetgroupsPlacement::pendingSheetView;
// Name of the scale last used by a tracker. The next placement tries it first, so a choice carries
// over between commands.
OdString CSheetgroupsPlacement::scale;

void CSheetgroupsPlacement::setNotifier(const Notifier& n) { notifier() = n; }
void CSheetgroupsPlacement::setSheetSets(const SheetSets& s) { sheetSets() = s; }

// Tries the CVyDatabase loader first and falls back to the host's file services when that throws
// or gives nothing. A path that is no file, a missing host or a failing read all give null, so
// callers test the pointer and need no handler.
OdDbDatabasePtr CSheetgroupsPlacement::loadDrawing(OdDbDatabase* host, const QString& path)
{
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return OdDbDatabasePtr();
  try {
    if (CVyDatabasePtr loaded = CVyDatabase::LoadFile(CVyString(path), nullptr, CVyString());
        !loaded.isNull())
      return OdDbDatabasePtr(loaded.get());
  } catch (const OdError&) {
  }
  OdDbHostAppServices* services = host ? host->appServices() : nullptr;
  if (!services)
    return OdDbDatabasePtr();
  try {
    return services->readFile(od(path), false, false, Oda::kShareDenyNo);
  } catch (const OdError&) {
    return OdDbDatabasePtr();
  }
}

// ---- placing a model view ---------------------------------------------------------------------------

void CSheetgroupsPlacement::commandMVPlaceOnSheet(CVyCommandContext* context)
{
  if (!pendingModelView)
    return;
  // The request is copied and cleared before any work starts. A cancelled or failed command then
  // leaves nothing for the next call to repeat, and the providers below hold the copy, not the
  // static.
  const PendingModelView item = *pendingModelView;
  pendingModelView.reset();
  // An empty view handle is how a request asks for the whole drawing instead of one named view.
  const bool whole = item.viewHandle.isEmpty();
  // Each early return leaves view null, which is how the provider reports failure; the placement
  // then warns the user and stops.
  const ViewProvider views = [item](OdDbDatabasePtr model, CVyString& name, OdDbViewTableRecordPtr& view) {
    if (model.isNull())
      return;
    bool ok = false;
    // The handle is hexadecimal text, so "2F" is read as 47; text that doesn't parse ends the
    // lookup.
    const qulonglong value = item.viewHandle.toULongLong(&ok, 16);
    if (!ok)
      return;
    const OdDbObjectId id = model->getOdDbObjectId(OdDbHandle(OdUInt64(value)), false);
    if (id.isNull() || id.isErased())
      return;
    OdDbViewTableRecordPtr found = OdDbViewTableRecord::cast(id.openObject());
    if (found.isNull())
      return;
    view = found;
    // The name in the request takes precedence over the one stored in the drawing.
    name = CVyString(item.viewName.isEmpty() ? qs(found->getName()) : item.viewName);
  };
  OdDbDatabase* host = context ? context->database() : nullptr;
  const DatabaseProvider databases = [item, host](OdDbDatabasePtr& model) {
    model = loadDrawing(host, item.drawingPath);
  };
  commandMVPlaceOnSheetImpl(context, item.drawingPath, whole, views, databases);
}

// Runs in three stages: checks that may refuse, a retry loop that does the writing, and the label
// and notifications once the view stands. Only the providers know where model and view come from.
// The result is kNormal, kCancel or kError, and a failure in the label stage does not turn kNormal
// into an error.
int CSheetgroupsPlacement::commandMVPlaceOnSheetImpl(CVyCommandContext* context, const QString& drawingPath,
                                                     bool wholeDrawing, const ViewProvider& views,
                                                     const DatabaseProvider& databases)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  CVyDatabase* sheet = document ? document->GetVyDatabase() : nullptr;
  if (!sheet)
    return kError;
  // TILEMODE is on while the model tab is current, and the viewport made later can only go into a
  // paper space layout.
  if (sheet->getTILEMODE()) {
    warn(tr("Content can not be placed into model space. Please switch to paper space and try again."));
    return kError;
  }
  CVyFileData* data = sheet->GetFileData();
  // The model is attached with a path relative to the sheet's folder, so the sheet needs a file of
  // its own first.
  if (data && data->IsNew()) {
    warn(tr("Model view cannot be placed on unsaved new drawing file."));
    return kError;
  }
  const QString sheetFile = qs(sheet->getFilename());
  dst::OdSmDatabasePtr sheetSet;
  if (sheetSets().currentPath) {
    const QString current = sheetSets().currentPath();
    if (!current.isEmpty())
      sheetSet = CSheetgroupsHelper::openOdSmDatabase(CVyString(current));
  }
  // Under another's lock nothing is placed: the sheet set could not keep the view it gets.
  if (const QString held = CVyDWLFileWriteLocker::heldElsewhereReason(sheetSet.get()); !held.isEmpty()) {
    warn(held);
    return kError;
  }
  // A result of -1 counts as the sheet not belonging to the set. The user may still go on; without
  // a current sheet set the short circuit skips the question.
  if (!sheetSet.isNull() &&
      CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(CVyString(sheetFile), {sheetSet}) == -1 &&
      !CVyMessages::Question(tr("You are placing content onto a sheet that is not the part of current\n"
                                "drawing sheet set."),
                             CVyMessages::Buttons::OkCancel, CVyMessages::Over::Nothing))
    return kCancel;
  const OdGeVector3d normal = OdGeVector3d::kZAxis;

  OdDbDatabasePtr model;
  OdDbViewTableRecordPtr view;
  CVyString viewName;
  CVyString placedName;
  OdString viewHandle;
  OdDbObjectId referenceId, viewportId;
  int suffix = 1;
  int result = kError;
  int recoveries = 0;
  // The tracker, the point and its result live outside the loop, so a retry after a file recovery
  // reuses the point and does not ask the user again.
  std::unique_ptr<CVyMVPlaceOnSheetTracker> tracker;
  OdGePoint3d insertion;
  for (;;) {
    // One undo group per attempt: whatever an attempt wrote is rolled back before the next one,
    // and a failed placement leaves the sheet as it was.
    bool grouped = false;
    try {
      // After a recovery the model is already set to the repaired database; asking the provider
      // again would load the damaged file once more.
      if (model.isNull())
        databases(model);
      if (model.isNull()) {
        warn(tr("Selected drawing can not be opened.\n\n%1").arg(drawingPath));
        return kError;
      }
      if (!wholeDrawing) {
        views(model, viewName, view);
      } else {
        // A whole drawing has no named view to copy, so one is built from the extents of model
        // space. An empty model space is refused first, since it would give no usable extents.
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(model->getModelSpaceId().openObject());
        OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator(true, true);
        if (it.isNull() || it->done()) {
          warn(tr("This drawing contains no entity hence can not be placed."));
          return kError;
        }
        // The box starts inside out, with its minimum above its maximum, so that the first real
        // extents replace both corners.
        OdGeExtents3d extents(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
        space->getGeomExtents(extents);
        view = OdDbViewTableRecord::createObject();
        const double width = extents.maxPoint().x - extents.minPoint().x;
        const double height = extents.maxPoint().y - extents.minPoint().y;
        view->setWidth(width);
        view->setHeight(height);
        // Extents from (10, 10) to (50, 30) give a view 40 by 20 centred on (30, 20).
        view->setCenterPoint(
          OdGePoint2d(extents.minPoint().x + width * 0.5, extents.minPoint().y + height * 0.5));
        viewName = CVyString(QFileInfo(drawingPath).completeBaseName());
      }
      if (view.isNull()) {
        warn(tr("Selected model view can not be opened."));
        return kError;
      }
      if (!tracker) {
        OdDbAnnotationScalePtr chosen;
        // The remembered name is looked up in the model drawing. If that drawing lacks it, the
        // choice falls to the model's current scale, then the sheet's, then 1:1.
        if (!scale.isEmpty())
          chosen = CVyObjectAnnotationContext::GetByName(model.get(), qs(scale));
        if (chosen.isNull())
          chosen = OdDbObjectContextCollection(model.get()).currentContext();
        // A model drawing without a scale list of its own: the viewport takes the sheet's scale,
        // and a sheet without one gets the unit scale every scale list starts with.
        if (chosen.isNull())
          chosen = OdDbObjectContextCollection(sheet).currentContext();
        if (chosen.isNull()) {
          OdDbObjectContextCollection scales(sheet);
          if (!scales.hasContext(OdString(L"1:1")))
            scales.addContext(OdString(L"1:1"), 1.0, 1.0);
          chosen = scales.getContext(OdString(L"1:1"));
        }
        tracker = CVyMVPlaceOnSheetTracker::Make(sheet, view.get(), chosen);
        result = tracker->getPoint(context, OdString(L"Specify insertion point: "), insertion);
        // The tracker may end with another scale than it was given. Its name is remembered before
        // the result is tested, so it survives even when the user cancels the point.
        if (!tracker->annotationScale().isNull())
          scale = tracker->annotationScale()->getName();
      }
      // addModelView changes viewName to make it unique on the sheet. This copy keeps the name as
      // it was, for the listeners and for a retry.
      placedName = viewName;
      if (result != kNormal)
        return result;
      // Without undo recording there is no group of ours to roll back (undo would take the
      // user's last step instead).
      grouped = !sheet->isUndoRecordingDisabled();
      // From here on the flag tells both failure paths that there is a group to undo. An exception
      // thrown earlier finds it false and leaves the user's own last step alone.
      if (grouped)
        sheet->startUndoRecord();
      result = addModelView(sheet, view.get(), viewName, QFileInfo(drawingPath), wholeDrawing, insertion,
                            *tracker, normal, viewHandle, referenceId, viewportId, suffix);
      // addModelView returns in the middle of its work without cleaning up, so the rollback here
      // is what removes a half-made reference, layer or view.
      if (result != kNormal) {
        if (grouped)
          sheet->undo();
        return result;
      }
      break;
    } catch (const OdError& error) {
      if (grouped)
        sheet->undo();
      // Only an improperly read drawing is worth a recovery; another error would come back in the
      // same way on a second attempt.
      if (error.code() != kImproperlyRead)
        return kError;
      CVyDatabasePtr repaired;
      try {
        repaired = CVyDatabase::RecoverFile(CVyString(drawingPath), nullptr, CVyString());
      } catch (const OdError&) {
      }
      // The count allows a single retry: the first recovery raises it to 1 and loops, a second one
      // reaches 2 and gives up.
      if (repaired.isNull() || ++recoveries >= 2)
        return kError;
      model = OdDbDatabasePtr(repaired.get());
      view = OdDbViewTableRecordPtr();
      // The ids of the undone attempt must go. addModelView creates a reference only when
      // referenceId is null, so a stale id would make it skip that step.
      referenceId = viewportId = OdDbObjectId();
      viewName = placedName;
    }
  }

  if (notifier().labelBlockSettings)
    notifier().labelBlockSettings(sheet);
  OdDbBlockReferencePtr label;
  if (!sheetSet.isNull()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(sheet->currentLayoutId().openObject());
    if (!layout.isNull()) {
      CVyString named;
      // The current sheet set is kept only if the sheet is associated with a set and that set's
      // path is the current one's. Otherwise the open sets are searched for the one holding this
      // file and layout, and finding none means no label.
      if (!(CSheetgroupsHelper::isDwgAssociatedWithSheetSet(sheet, CVyString(sheetFile), named) &&
            QDir::toNativeSeparators(named.toQString()) ==
              QDir::toNativeSeparators(qs(sheetSet->getFileName()))))
        sheetSet =
          CSheetgroupsHelper::getOdSmDatabase(CVyString(QDir::toNativeSeparators(sheetFile)),
                                              CVyString(qs(layout->getLayoutName())), openSheetSets());
      dst::OdSmDbBlockRecordReferencePtr labelBlock =
        sheetSet.isNull() ? dst::OdSmDbBlockRecordReferencePtr() : sheetSet->getSheetSet()->getDefLabelBlk();
      // The resolved path is preferred and the stored one is used when nothing was resolved. No
      // file name at all means the set defines no label block, and the placement goes on without
      // one.
      const QString labelFile =
        labelBlock.isNull() ? QString()
                            : qs(labelBlock->resolveFileName().isEmpty() ? labelBlock->getFileName()
                                                                         : labelBlock->resolveFileName());
      if (!labelFile.isEmpty()) {
        const OdString blockName = labelBlock->getName();
        OdDbObjectId blockId;
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(sheet->getBlockTableId().openObject());
        const OdDbObjectId existing =
          blockName.isEmpty() ? OdDbObjectId() : recordNamed(blocks.get(), blockName);
        // A block already in the sheet is reused and the label file is not read. If the name
        // belongs to an external reference, blockId stays null and no label is inserted.
        if (!existing.isNull()) {
          OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(existing.openObject());
          if (!block.isNull() && !block->isFromExternalReference())
            blockId = existing;
        } else if (OdDbDatabasePtr source = loadDrawing(sheet, labelFile); !source.isNull()) {
          const OdString base = od(QFileInfo(labelFile).completeBaseName());
          // Without a block name the whole label drawing becomes the block and is named after its
          // file; with one, only that block is copied.
          const int copied =
            blockName.isEmpty()
              ? CVyInsertCommands::CopyFrom(sheet, source.get(), base, OdString(), blockId)
              : CVyInsertCommands::CopyFrom(sheet, source.get(), blockName, blockName, blockId);
          if (copied != kNormal)
            blockId = OdDbObjectId();
        }
        // The label's attributes take their defaults: its fields give them their values, and the
        // placement asks nothing after the point. It joins the placement's undo group.
        if (!blockId.isNull() && CVyInsertCommands::DoInsert(
                                   context, label, blockId, false, false, false, false, false, false, false,
                                   insertion, 1, 1, 1, 1.0, 0.0, true, false, OdDbObjectId()) == kNormal)
          setBlockAnnotation(blockId, label, sheet);
        else
          label = OdDbBlockReferencePtr();
      }
    } else {
      // Without a layout the sheet set is dropped, which also switches off the label notification
      // below.
      sheetSet = dst::OdSmDatabasePtr();
    }
  }
  CVySheetViewsRefresh::refreshSheetViews(sheet, true);
  // The listener gets the view's handle before the label's fields are filled, because the field
  // step finds its sheet view by searching the sheet set for that handle.
  if (!sheetSet.isNull() && notifier().labelBlockAdded)
    notifier().labelBlockAdded(OdSmartPtr<CVyDatabase>(sheet), sheetSet, suffix, placedName, viewHandle);
  OdDbObjectId labelId;
  if (!label.isNull()) {
    setBlockAttributeExpressions(viewHandle, label.get(), sheetSet.get());
    labelId = label->objectId();
  }
  // Listeners get the name before and after it was made unique, for example "Plan" and "Plan (2)";
  // labelId is null when no label was inserted.
  if (notifier().placed)
    notifier().placed(OdSmartPtr<CVyDatabase>(sheet), placedName, viewName, referenceId, viewportId, labelId);
  return kNormal;
}

// Writes the external reference if the model is another file, then the named view, then the
// viewport, and links the last two. It returns kError part way without removing what it wrote, so
// it has to run inside the caller's undo group.
int CSheetgroupsPlacement::addModelView(OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                                        CVyString& viewName, const QFileInfo& modelFile, bool wholeDrawing,
                                        const OdGePoint3d& insertion, CVyMVPlaceOnSheetTracker& tracker,
                                        OdGeVector3d normal, OdString& viewHandle, OdDbObjectId& referenceId,
                                        OdDbObjectId& viewportId, int& suffix)
{
  const QString base = modelFile.completeBaseName();
  const QString modelPath = QDir::toNativeSeparators(modelFile.absoluteFilePath());
  const QString sheetPath = qs(sheet->getFilename());
  // A model view of the sheet's own file needs no external reference and no layer freezing; both
  // are skipped when the paths are equal.
  const bool other = modelPath != QDir::toNativeSeparators(sheetPath);
  OdDbObjectId modelObject;
  OdDbObjectId referenceLayer;
  std::set<OdString> prefixes;
  if (other) {
    const QDir sheetFolder = QFileInfo(sheetPath).absoluteDir();
    OdString refName = od(base);
    int n = 2;
    OdDbObjectId blockId;
    bool isNew = false;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(sheet->getBlockTableId().openObject());
    // Looks for a block name that is free or already refers to this same file. With "Plan" taken
    // by another drawing it tries "Plan (2)" next. A free name gets a new reference definition, a
    // matching one is reused, so repeated placements of a model share a definition.
    for (;;) {
      const OdDbObjectId found = recordNamed(blocks.get(), refName);
      if (found.isNull()) {
        OdDbBlockTableRecord* made = nullptr;
        blockId = OdDbXRefManExt::addNewXRefDefBlock(
          sheet, od(sheetFolder.relativeFilePath(modelFile.absoluteFilePath())), refName, true, OdString(),
          &made);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        if (block.isNull() || OdDbXRefMan::load(block.get()) != eOk)
          return kError;
        isNew = true;
        break;
      }
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(found.openObject());
      // The stored path may be relative, so it is resolved against the sheet's folder before it is
      // compared with the model's absolute path.
      if (!block.isNull() && block->isFromExternalReference() &&
          QDir::toNativeSeparators(
            QFileInfo(sheetFolder.absoluteFilePath(qs(block->pathName()))).absoluteFilePath()) == modelPath) {
        blockId = found;
        break;
      }
      refName = od(QStringLiteral("%1 (%2)").arg(base).arg(n++));
    }
    OdDbBlockTableRecordPtr xref = OdDbBlockTableRecord::cast(blockId.openObject());
    const OdGePoint3d origin = xref->origin();
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(sheet->getModelSpaceId().openObject());
    // A definition made just now has no reference yet. For a reused one, a reference standing at
    // its origin is taken over together with its layer, so the model isn't drawn twice in the same
    // place.
    if (!isNew)
      for (OdDbObjectIteratorPtr it = modelSpace->newIterator(true, true); !it->done(); it->step()) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->objectId().openObject());
        if (!ref.isNull() && ref->blockTableRecord() == blockId && ref->position().isEqualTo(origin)) {
          referenceLayer = ref->layerId();
          referenceId = ref->objectId();
          break;
        }
      }
    if (referenceId.isNull()) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setDatabaseDefaults(sheet);
      ref->setBlockTableRecord(blockId);
      ref->setNormal(normal);
      ref->setPosition(origin);
      OdDbLayerTablePtr layers = OdDbLayerTable::cast(sheet->getLayerTableId().openObject(OdDb::kForWrite));
      int m = 2;
      // Each new reference gets a layer of its own, because freezing that layer per viewport is
      // the means of showing the model in one viewport and hiding it in others.
      const OdString layerName = uniqueName(layers.get(), od(base), m);
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(layerName);
      referenceLayer = layers->add(layer.get());
      modelSpace = OdDbBlockTableRecord::cast(sheet->getModelSpaceId().openObject(OdDb::kForWrite));
      referenceId = modelSpace->appendOdDbEntity(ref.get());
      ref->setLayer(referenceLayer, true, false);
      // The reference shows only in the viewports that place it.
      OdDbDictionaryPtr layouts = OdDbDictionary::cast(sheet->getLayoutDictionaryId().openObject());
      for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        if (!CSheetgroupsHelper::isLayoutInitialized(it->objectId()))
          continue;
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
        OdDbBlockTableRecordPtr space =
          layout.isNull() ? OdDbBlockTableRecordPtr()
                          : OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
        if (space.isNull() || layout->getBlockTableRecordId() == sheet->getModelSpaceId())
          continue;
        // Viewports already on the sheets get the new layer frozen. The viewport for this
        // placement doesn't exist yet and so stays out of this loop.
        for (OdDbObjectIteratorPtr e = space->newIterator(true, true); !e->done(); e->step())
          if (OdDbViewportPtr vp = OdDbViewport::cast(e->objectId().openObject(OdDb::kForWrite));
              !vp.isNull()) {
            OdDbObjectIdArray one;
            one.append(referenceLayer);
            vp->freezeLayersInViewport(one);
          }
      }
    }
    // Layers of an external reference are named after its block, as in "Plan|Walls". The collected
    // prefixes, those of nested references included, later tell which layers the new viewport
    // keeps.
    prefixes.insert(refName + OdString(L"|"));
    getNewLayersPrefix(xref.get(), prefixes);
    // The object the viewport record points to: the reference's block for another file, the source
    // view for the sheet's own file, and nothing for a whole drawing.
    if (!wholeDrawing)
      modelObject = blockId;
  } else if (!wholeDrawing && view) {
    modelObject = view->objectId();
  }

  OdDbDictionaryPtr scaleList = OdDbDictionary::cast(sheet->getScaleListDictionaryId(true).openObject());
  // This can rename the scale object, so it has to come before the scale's name is read for the
  // lookup below.
  correctScaleName(tracker.annotationScale(), scaleList);

  OdDbViewTablePtr viewTable = OdDbViewTable::cast(sheet->getViewTableId().openObject(OdDb::kForWrite));
  int n = 2;
  viewName = CVyString(qs(uniqueName(viewTable.get(), od(viewName.toQString()), n)));
  // The suffix is 1 when the name was free and 2 for "Plan (2)", following the counting in
  // uniqueName.
  suffix = n - 1;
  const OdDbObjectId layoutId = sheet->currentLayoutId();
  OdDbViewTableRecordPtr placed = OdDbViewTableRecord::createObject();
  placed->setName(od(viewName.toQString()));
  const double width = tracker.width(), height = tracker.height();
  placed->setWidth(width);
  placed->setHeight(height);
  // The picked point is the lower left corner. With a size of 100 by 50 and a point at (10, 20)
  // the centre is (60, 45); the viewport below uses the same centre, so view and viewport cover
  // the same area.
  placed->setCenterPoint(OdGePoint2d(insertion.x + width * 0.5, insertion.y + height * 0.5));
  const OdDbObjectId placedId = viewTable->add(placed.get());
  if (view && !view->getCategoryName().isEmpty())
    placed->setCategoryName(view->getCategoryName());
  const OdString scaleName =
    tracker.annotationScale().isNull() ? OdString() : tracker.annotationScale()->getName();
  OdDbObjectId scaleId;
  // The search stops at the first scale with that name, since the loop condition also requires
  // scaleId to be null.
  for (OdDbDictionaryIteratorPtr it = scaleList->newIterator(); !it->done() && scaleId.isNull(); it->next())
    if (OdDbScalePtr s = OdDbScale::cast(it->getObject()); !s.isNull() && s->scaleName() == scaleName)
      scaleId = it->objectId();
  // A scale offered from the standard list joins the sheet's scale list with the view.
  OdDbAnnotationScalePtr annotation = tracker.annotationScale();
  if (scaleId.isNull() && !annotation.isNull() && !scaleName.isEmpty()) {
    OdDbObjectContextCollection collection(sheet);
    // A scale already in the collection is not added again; either way it is fetched from the
    // sheet, so the id and the object used from here on belong to the sheet's database and not to
    // the model's.
    if (!collection.hasContext(scaleName))
      collection.addContext(scaleName, annotation->getPaperUnits(), annotation->getDrawingUnits());
    if (OdDbAnnotationScalePtr added = collection.getContext(scaleName); !added.isNull()) {
      annotation = added;
      scaleId = added->scaleId();
    }
  }
  if (!scaleId.isNull()) {
    OdResBufPtr item = rb(340);
    item->setObjectId(scaleId);
    writeXrecord(placed.get(), OdString(L"ADSK_XREC_VTR_ANNOSCALE_DATA"), item.get());
  }
  placed->setLayout(layoutId);
  placed->setIsPaperspaceView(true);

  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setDatabaseDefaults(sheet);
  viewport->setWidth(width);
  viewport->setHeight(height);
  viewport->setCenterPoint(OdGePoint3d(insertion.x + width * 0.5, insertion.y + height * 0.5, insertion.z));
  OdDbBlockTableRecordPtr paper =
    OdDbBlockTableRecord::cast(sheet->getActiveLayoutBTRId().openObject(OdDb::kForWrite));
  // A viewport must not end up in model space. The named view is already in its table at this
  // point, and the caller's undo takes it out again.
  if (paper.isNull() || paper->objectId() == sheet->getModelSpaceId())
    return kError;
  viewportId = paper->appendOdDbEntity(viewport.get());
  // The handle is readable here because the view was added to the table above; the label fields
  // and listeners identify the view by this text.
  viewHandle = placed->objectId().getHandle().ascii();

  OdResBufPtr chain = rb(290);
  // This flag and the optional last item must agree: it is true exactly when the 331 item with the
  // model object follows.
  chain->setBool(!modelObject.isNull());
  OdResBufPtr last = chain->setNext(rb(291));
  last->setBool(true);
  last = last->setNext(rb(292));
  last->setBool(false);
  last = last->setNext(rb(330));
  last->setObjectId(placedId);
  if (!modelObject.isNull()) {
    last = last->setNext(rb(331));
    last->setObjectId(modelObject);
  }
  writeXrecord(viewport.get(), OdString(L"ASDK_XREC_VIEWS"), chain.get());
  // With the viewport as a persistent reactor, changes to the named view are notified to it, and
  // the link is saved with the drawing.
  placed->addPersistentReactor(viewportId);

  if (OdDbDictionaryPtr extension =
        OdDbDictionary::cast(placed->extensionDictionary().openObject(OdDb::kForWrite));
      !extension.isNull())
    if (OdDbXrecordPtr info =
          OdDbXrecord::cast(extension->getAt(OdString(L"ADSK_XREC_VTRVIEWINFO"), OdDb::kForWrite));
        !info.isNull()) {
      OdResBufPtr items = info->rbChain();
      OdResBufPtr flag = findViewsResBufGC(items, 294);
      if (!flag.isNull() && !flag->getBool()) {
        // findViewsResBufGC returns a link of this same chain, so setting it changes items, and
        // the whole chain is then written back.
        flag->setBool(true);
        info->setFromRbChain(items.get());
      }
    }

  if (!annotation.isNull())
    viewport->setAnnotationScale(annotation.get());
  if (view) {
    // For a whole drawing the view was built from extents and has no direction or target of its
    // own, so the viewport keeps its defaults.
    if (!wholeDrawing) {
      viewport->setViewDirection(view->viewDirection());
      viewport->setViewTarget(view->target());
    }
    viewport->setViewHeight(view->height());
    viewport->setViewCenter(view->centerPoint());
    viewport->setTwistAngle(view->viewTwist());
    // Paper height over model height is the viewport's zoom: 50 over 100 gives 0.5, the tracker's
    // factor again. A flat view of height 0 would divide by zero and is left without a custom
    // scale.
    if (view->height() > 0.0)
      viewport->setCustomScale(height / view->height());
  }
  // The new viewport should show only the model, so it freezes the layers that are neither the
  // reference's own nor carry one of the collected prefixes. The sheet's plain layers have no bar
  // in their names and are frozen too.
  if (other) {
    OdDbObjectIdArray frozen;
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(sheet->getLayerTableId().openObject());
    for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) {
      const OdDbObjectId id = it->getRecordId();
      if (id.isErased() || id == referenceLayer)
        continue;
      OdDbSymbolTableRecordPtr layer = it->getRecord();
      const QString name = qs(layer->getName());
      const int bar = name.indexOf(QLatin1Char('|'));
      // The prefix is compared with its bar: "Plan|Walls" gives "Plan|", so the layers of "Plan
      // (2)" are not mistaken for those of "Plan".
      if (bar >= 0 && prefixes.count(od(name.left(bar + 1))))
        continue;
      frozen.append(id);
    }
    if (!frozen.isEmpty())
      viewport->freezeLayersInViewport(frozen);
  }
  return kNormal;
}

// Makes the annotation scale agree with the sheet's list when the same name stands there for other
// units. If "1:50" differs but "1:50_XREF" has the right units, the scale takes the latter name.
// The passed object itself is renamed, not a copy; with no match it stays as it is.
void CSheetgroupsPlacement::correctScaleName(OdDbAnnotationScalePtr annotation,
                                             OdSmartPtr<OdDbDictionary> list)
{
  if (annotation.isNull() || list.isNull())
    return;
  const OdString name = annotation->getName();
  OdDbScalePtr same = OdDbScale::cast(list->getAt(name, OdDb::kForRead));
  auto units = [&](const OdDbScale* s) {
    return s->drawingUnits() == annotation->getDrawingUnits() &&
           s->paperUnits() == annotation->getPaperUnits();
  };
  if (!same.isNull() && units(same.get()))
    return;
  const QString prefix = qs(name) + QStringLiteral("_XREF");
  for (OdDbDictionaryIteratorPtr it = list->newIterator(); !it->done(); it->next()) {
    OdDbScalePtr s = OdDbScale::cast(it->getObject());
    if (!s.isNull() && qs(s->scaleName()).startsWith(prefix) && units(s.get())) {
      annotation->set(s->scaleName(), annotation->getPaperUnits(), annotation->getDrawingUnits(),
                      annotation->scaleId(), annotation->getIsTemporaryScale());
      return;
    }
  }
}

// Adds the layer prefixes of the references nested in the block, at any depth. The caller enters
// the outermost prefix itself.
void CSheetgroupsPlacement::getNewLayersPrefix(OdDbBlockTableRecord* block, std::set<OdString>& prefixes)
{
  if (!block)
    return;
  OdDbObjectIdArray nested;
  OdDbXRefManExt::getNestedXRefIds(block, nested);
  for (const OdDbObjectId& id : nested) {
    OdDbBlockTableRecordPtr inner = OdDbBlockTableRecord::cast(id.openObject());
    if (inner.isNull())
      continue;
    // Recursion goes on only for a prefix that was new to the set. This ends the walk when
    // references contain each other and visits a shared one once.
    if (prefixes.insert(inner->getName() + OdString(L"|")).second)
      getNewLayersPrefix(inner.get(), prefixes);
  }
}

// Returns the first link with the code, or null. It is the link itself and not a copy, so a change
// to it shows in the caller's chain.
OdResBufPtr CSheetgroupsPlacement::findViewsResBufGC(OdResBufPtr chain, int code)
{
  for (; !chain.isNull(); chain = chain->next())
    if (chain->restype() == code)
      return chain;
  return OdResBufPtr();
}

// ---- block attribute expressions --------------------------------------------------------------------

namespace
{
// Walks the subset depth first and compares views by address, so the view must be the object held
// by this very database, not an equal one from another copy of the file.
dst::OdSmSheetPtr findSheetOf(const dst::OdSmSubset* subset, const dst::OdSmSheetView* view)
{
  auto components = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr component = components.next()) {
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      if (dst::OdSmSheetPtr found = findSheetOf(inner, view); !found.isNull())
        return found;
    } else if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      dst::OdSmSheetViewsPtr views = sheet->getSheetViews();
      auto it = views.isNull() ? dst::OdSmEnum<dst::OdSmSheetView>() : views->getEnumerator();
      while (dst::OdSmSheetViewPtr candidate = it.next())
        if (candidate.get() == view)
          return dst::OdSmSheetPtr(sheet);
    }
  }
  return dst::OdSmSheetPtr();
}
} // namespace

// A sheet view is traced to its sheet by searching from the sheet set down; a view without a
// database, or a database without a sheet set, gives null.
dst::OdSmSheetPtr CSheetgroupsPlacement::sheetOfView(const dst::OdSmSheetView* view)
{
  dst::OdSmDatabase* db = view ? view->getDatabase() : nullptr;
  if (!db || db->getSheetSet().isNull())
    return dst::OdSmSheetPtr();
  return findSheetOf(db->getSheetSet().get(), view);
}

// Finds the sheet view by the handle text of its named view and passes the first match on. The
// comparison is exact, so the handle must be written as addModelView writes it.
bool CSheetgroupsPlacement::setBlockAttributeExpressions(const OdString& viewHandle,
                                                         OdDbBlockReference* reference, dst::OdSmDatabase* db)
{
  if (!db)
    return false;
  auto objects = db->enumerate();
  while (dst::OdSmPersistPtr object = objects.next()) {
    auto* view = dynamic_cast<dst::OdSmSheetView*>(object.get());
    if (view && !view->getNamedView().isNull() && view->getNamedView()->getAcDbHandle() == viewHandle)
      return setBlockAttributeExpressions(view, reference);
  }
  return false;
}

// Turns the placeholders in a label's or callout's fields into expressions for this view and its
// sheet. True means that view and sheet were found, even if no attribute held a placeholder.
bool CSheetgroupsPlacement::setBlockAttributeExpressions(dst::OdSmSheetView* view,
                                                         OdDbBlockReference* reference)
{
  dst::OdSmDatabase* db = view ? view->getDatabase() : nullptr;
  if (!db || !reference)
    return false;
  dst::OdSmSheetPtr sheet = sheetOfView(view);
  if (sheet.isNull())
    return false;
  // The prefixes name an object by file and ids, in the form
  // Database("S.dst").SheetSet("g1").Component("g2"). and a property name follows the last dot.
  // Passing both values in a single arg call keeps a percent sign in a file name from being taken
  // for a place marker.
  const QString component = QStringLiteral("Database(\"%1\").SheetSet(\"%2\").Component")
                              .arg(qs(db->getFileName()), qs(handleText(db->getSheetSet().get())));
  const QString sheetPrefix = QStringLiteral("%1(\"%2\").").arg(component, qs(handleText(sheet.get())));
  const QString viewPrefix = QStringLiteral("%1(\"%2\").").arg(component, qs(handleText(view)));
  dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
  const QString drawing = layout.isNull() ? QString() : qs(layout->getFileName());
  const QString layoutName = layout.isNull() ? QString() : qs(layout->getName());
  const QString viewName = view->getNamedView().isNull() ? QString() : qs(view->getNamedView()->getName());
  // A sheet link leaves the view part empty: drawing A.dwg with layout L1 gives "A.dwg#,L1##1",
  // while the view link for Plan gives "A.dwg#Plan,L1##1".
  const QString sheetLink = QStringLiteral("\\href \"%1#,%2##1\"").arg(drawing, layoutName);
  const QString viewLink = QStringLiteral("\\href \"%1#%2,%3##1\"").arg(drawing, viewName, layoutName);
  const QString placeholder = QStringLiteral("\\href \"?href###0\"");

  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it.isNull() && !it->done(); it->step()) {
    OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject(OdDb::kForWrite));
    if (attribute.isNull() || !odDbHasFields(attribute.get()))
      continue;
    OdDbDictionaryPtr fields = OdDbDictionary::cast(odDbGetFieldDictionary(attribute.get()).openObject());
    bool changed = false;
    for (OdDbDictionaryIteratorPtr entry = fields->newIterator(); !entry->done(); entry->next()) {
      OdDbFieldPtr field = OdDbField::cast(entry->getObject(OdDb::kForWrite));
      if (field.isNull())
        continue;
      // The sheet set codes sit in the child fields; the parent holds the text around them. Codes
      // of other kinds are left alone.
      for (OdUInt32 i = 0; i < field->childCount(); ++i) {
        OdDbFieldPtr child = OdDbField::cast(field->getChild(i).openObject(OdDb::kForWrite));
        if (child.isNull())
          continue;
        QString code = qs(child->getFieldCode(OdDbField::kFieldCode));
        if (!isSheetSetCode(code))
          continue;
        // A code containing "?Sheet." is treated as a sheet code, and "?View." is looked for only
        // otherwise. The link placeholder is the same in both, so the branch decides where the
        // link leads.
        if (code.contains(QLatin1String("?Sheet."))) {
          code.replace(QLatin1String("?Sheet."), sheetPrefix);
          code.replace(placeholder, sheetLink);
        } else if (code.contains(QLatin1String("?View."))) {
          code.replace(QLatin1String("?View."), viewPrefix);
          code.replace(placeholder, viewLink);
        } else {
          continue;
        }
        child->setFieldCode(od(code));
        child->evaluate(OdDbField::kOnDemand, nullptr);
        changed = true;
      }
      // The attribute shows what its field now reads.
      if (changed && entry->name() == OdString(L"TEXT")) {
        // The parent is evaluated after its children, since its value is put together from theirs,
        // and the attribute then takes over the finished text.
        field->evaluate(OdDbField::kOnDemand, nullptr);
        attribute->setTextString(field->getValue());
      }
    }
  }
  return true;
}

// Serves an insertion started from a sheet view. The request is cleared before the search, so it
// is used up even if its sheet set is no longer open; the database stays null in that case and the
// result is false.
bool CSheetgroupsPlacement::setBlockAttributeExpressions(OdDbBlockReference* reference)
{
  if (!pendingSheetView)
    return false;
  const PendingSheetView pending = *pendingSheetView;
  pendingSheetView.reset();
  dst::OdSmDatabasePtr db;
  for (const dst::OdSmDatabasePtr& open : openSheetSets())
    if (!open.isNull() && qs(open->getFileName()) == pending.sheetSetPath)
      db = open;
  return setBlockAttributeExpressions(od(pending.viewHandle), reference, db.get());
}

// ---- label and callout blocks -----------------------------------------------------------------------

int CSheetgroupsPlacement::placeBlock(CVyCommandContext* context, CVyString blockName,
                                      const CVyString& drawingFile, OdDbBlockReferencePtr& reference,
                                      bool place, const OdDbObjectId& spaceId)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = context ? context->database() : nullptr;
  if (!io || !db)
    return kError;
  bool whole = false;
  // An empty block name, or one equal to the file, asks for the whole drawing as a block named
  // after the file: "Arrow.dwg" becomes "Arrow".
  if (blockName.toQString().isEmpty() || blockName.toQString() == drawingFile.toQString()) {
    blockName = CVyString(QFileInfo(drawingFile.toQString()).completeBaseName());
    whole = true;
  }
  const OdString name = od(blockName.toQString());
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  OdDbObjectId blockId = recordNamed(blocks.get(), name);
  // A block of this name already in the drawing is used as it is, and the source file isn't
  // opened.
  if (blockId.isNull()) {
    OdDbDatabasePtr source = loadDrawing(db, drawingFile.toQString());
    if (source.isNull()) {
      io->putError(od(
        QCoreApplication::translate("CVySheetGroupController", "Error trying to open callout drawing \"%1\"")
          .arg(drawingFile.toQString())));
      // A source that can't be opened is reported on the command line and ends normally. The
      // caller must look at the reference, which is left as it was passed in, to learn whether
      // something was inserted.
      return kNormal;
    }
    const int copied =
      CVyInsertCommands::CopyFrom(db, source.get(), name, whole ? OdString() : name, blockId);
    if (copied != kNormal) {
      io->putError(
        od(QCoreApplication::translate("CVySheetGroupController", "Error trying to open callout block \"%1\"")
             .arg(qs(name))));
      return kNormal;
    }
  }
  const int inserted =
    CVyInsertCommands::DoInsert(context, reference, blockId, false, place, false, false, false, false, false,
                                OdGePoint3d(0, 0, 0), 1, 1, 1, 1.0, 0.0, false, true, spaceId);
  if (inserted != kNormal)
    return inserted;
  // Scaling and fields are handled only after a successful insertion. When the user cancels, the
  // pending sheet view request is therefore not consumed here.
  setBlockAnnotation(blockId, reference, db);
  setBlockAttributeExpressions(reference.get());
  return kNormal;
}

// Replaces the scale factors of an annotative block's reference by their reciprocals: 0.5 becomes
// 2. A second call would bring the old factors back, so it belongs exactly once after each
// insertion.
void CSheetgroupsPlacement::setBlockAnnotation(const OdDbObjectId& blockId, OdDbBlockReferencePtr reference,
                                               OdDbDatabase*)
{
  if (reference.isNull() || !CVyObjectAnnotationContext::IsAnnotative(blockId))
    return;
  const OdGeScale3d factors = reference->scaleFactors();
  if (factors.sx == 1.0 && factors.sy == 1.0 && factors.sz == 1.0)
    return;
  // A zero factor has no reciprocal, so such a reference keeps its scale.
  if (factors.sx == 0.0 || factors.sy == 0.0 || factors.sz == 0.0)
    return;
  // The reference is open for reading at this point; it is raised to write for the change and
  // lowered again, so the caller gets it back in the mode it had.
  reference->upgradeOpen();
  reference->setScaleFactors(OdGeScale3d(1.0 / factors.sx, 1.0 / factors.sy, 1.0 / factors.sz));
  reference->downgradeOpen();
}

dst::OdSmDbBlockRecordReferencePtr
CSheetgroupsPlacement::addToSheetSetCalloutBlocks(dst::OdSmPersist* component, const CalloutEntry& entry)
{
  dst::OdSmDatabase* db = component ? component->getDatabase() : nullptr;
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  dst::OdSmCalloutBlocksPtr list = set.isNull() ? dst::OdSmCalloutBlocksPtr() : set->getCalloutBlocks();
  if (list.isNull())
    return dst::OdSmDbBlockRecordReferencePtr();
  const OdString file = od(std::get<0>(entry)), name = od(std::get<1>(entry)),
                 handle = od(std::get<2>(entry));
  auto blocks = list->getEnumerator();
  while (dst::OdSmDbBlockRecordReferencePtr block = blocks.next())
    if (block->getAcDbHandle() == handle && block->getName() == name && block->getFileName() == file)
      return block;
  dst::OdSmDbBlockRecordReferencePtr made = dst::OdSmDbBlockRecordReference::createObject();
  // The new reference is initialised with the list as its owner before its values are set and
  // before it joins the list.
  made->initNew(list.get());
  made->setFileName(file);
  made->setName(name);
  made->setAcDbHandle(handle);
  list->add(made.get());
  return made;
}

// Drops the callouts that match no entry of keep in file, name and handle together. An empty keep
// therefore clears the list. Each dropped block is also taken out of the second list, if one is
// given.
void CSheetgroupsPlacement::removeFromSheetSetCalloutBlocks(dst::OdSmPersist* component,
                                                            dst::OdSmCalloutBlocks* second,
                                                            const std::vector<CalloutEntry>& keep)
{
  dst::OdSmDatabase* db = component ? component->getDatabase() : nullptr;
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  dst::OdSmCalloutBlocksPtr list = set.isNull() ? dst::OdSmCalloutBlocksPtr() : set->getCalloutBlocks();
  if (list.isNull())
    return;
  // The blocks to drop are gathered first and removed afterwards, so the list doesn't change while
  // its enumerator is running.
  std::vector<dst::OdSmDbBlockRecordReferencePtr> drop;
  auto blocks = list->getEnumerator();
  while (dst::OdSmDbBlockRecordReferencePtr block = blocks.next()) {
    bool kept = false;
    for (const CalloutEntry& entry : keep)
      kept = kept ||
             (qs(block->getFileName()) == std::get<0>(entry) && qs(block->getName()) == std::get<1>(entry) &&
              qs(block->getAcDbHandle()) == std::get<2>(entry));
    if (!kept)
      drop.push_back(block);
  }
  for (const dst::OdSmDbBlockRecordReferencePtr& block : drop) {
    list->remove(block.get());
    if (second)
      second->remove(block.get());
  }
}

// Adds a folder to the model view locations unless it is listed already. False means that nothing
// was added, either for lack of resources or because of a duplicate. Paths are compared as plain
// text, so another letter case or separator counts as a different folder.
bool CSheetgroupsPlacement::addModelViewFileReference(dst::OdSmResources* resources, const CVyString& folder)
{
  if (!resources)
    return false;
  auto locations = resources->getEnumerator();
  while (dst::OdSmFileReferencePtr location = locations.next())
    if (qs(location->getFileName()) == folder.toQString())
      return false;
  dst::OdSmFileReferencePtr made = dst::OdSmFileReference::createObject();
  made->initNew(resources);
  made->setFileName(od(folder.toQString()));
  resources->add(made.get());
  return true;
}
