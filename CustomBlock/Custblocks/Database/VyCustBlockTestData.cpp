/*
 * Builds and ends the test window for a block open in the block editor. CreateTestDocument picks a
 * name, opens a new document, titles and colours it, and lets fill copy the block in and place one
 * reference of it. The resulting object only links the test and source documents; it owns neither.
 * Later the caller either closes the test document, which makes the source active again, or
 * detaches it to live on as a normal drawing. Closing is always posted as an event rather than
 * done on the spot.
 */
#include "VyCustBlockTestData.h"

#include "VyCustBlockMainWindowEvents.h"
#include "VyCustBlockUtilsImpl.h"

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydisplaydevicebase.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvyimbraqtgate.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvyview.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace
{
constexpr int kCloseDocumentEvent = 1283;

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The display colours of the current profile, or null.
void setBackground(CVyDocument* document, unsigned int color)
{
  if (CVyDisplayDeviceBase* device = document ? document->GetVyDisplayDevice() : nullptr)
    device->SetBackground(color);
}

// The block open in the block editor (BEDITNAME), empty without host services.
CVyString blockEditorName()
{
  CVySystemServices* hub = GetVySystemServices();
  // The cast gives null for other host services and for a null pointer, and the name is then
  // empty.
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host ? CVyString(host->getBEDITNAME()) : CVyString();
}

// The drawing's extents, or its limits when it reports none.
void zoomToDrawing(CVyDocument* document, OdDbDatabase* db)
{
  CVyView* view = document->GetActiveVyView();
  if (!view)
    return;
  OdGePoint3d low = db->getEXTMIN();
  OdGePoint3d high = db->getEXTMAX();
  // An empty drawing reports inverted extents, with the minimum above the maximum. The limits are
  // 2D, so the box made from them lies at z = 0.
  if (low.x > high.x || low.y > high.y) {
    const OdGePoint2d lmin = db->getLIMMIN();
    const OdGePoint2d lmax = db->getLIMMAX();
    low = OdGePoint3d(lmin.x, lmin.y, 0);
    high = OdGePoint3d(lmax.x, lmax.y, 0);
  }
  view->ZoomToBox(low, high);
}

// Fills the new document: the source's edited block as a definition named name, one reference
// of it at the origin with the attributes its definitions ask for. False when no block came.
bool fill(OdDbDatabase* target, OdDbDatabase* source, const OdDbObjectId& blockId, const CVyString& name)
{
  // The block travels through a temporary database: wblock writes it out of the source, and insert
  // brings it into the target as a definition under the given name. The temporary database is let
  // go as soon as the copy is made.
  OdDbDatabasePtr written = source->wblock(blockId);
  const OdDbObjectId inserted = target->insert(name.toOdString(), written.get(), true);
  written.release();
  if (inserted.isNull())
    return false;
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(target->getModelSpaceId().openObject(OdDb::kForWrite).get());
  if (space.isNull())
    return false;
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setDatabaseDefaults(target);
  ref->setBlockTableRecord(inserted);
  space->appendOdDbEntity(ref);
  // safeOpenObject throws on failure instead of returning null; the OdError ends up in the catch
  // of CreateTestDocument.
  OdDbBlockTableRecordPtr block = inserted.safeOpenObject();
  if (block->hasAttributeDefinitions()) {
    // Definitions are placed in block coordinates, and this matrix carries them to where the
    // reference shows them.
    const OdGeMatrix3d transform = ref->blockTransform();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->objectId().openObject().get());
      // Constant attributes are drawn from the definition itself, so a reference holds no
      // attribute for them.
      if (definition.isNull() || definition->isConstant())
        continue;
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setDatabaseDefaults(target);
      ref->appendAttribute(attribute);
      attribute->setAttributeFromBlock(definition, transform);
    }
  }
  return true;
}
} // namespace

// The document pointers are borrowed. The source may be dropped later through
// ForgetSourceDocument, so m_source can become null during the object's life.
CVyCustBlockTestData::CVyCustBlockTestData(CVyDocument* testDocument, CVyDocument* sourceDocument,
                                           const CVyString& blockName)
  : m_test(testDocument), m_source(sourceDocument), m_name(blockName)
{}

CVyCustBlockTestData::~CVyCustBlockTestData() = default;

bool CVyCustBlockTestData::IsUsableName(const CVyString& name)
{
  if (name.isEmpty())
    return false;
  static const QString forbidden = QStringLiteral("<>/\\\n:;?*|,=`");
  const QString text = name.toQString();
  // One forbidden character is enough to refuse the name: "Door 1" passes, "A|B" does not.
  for (const QChar c : text)
    if (forbidden.contains(c))
      return false;
  return true;
}

// Tries the sources of a name from best to worst and returns the first that IsUsableName accepts.
// A null document skips all of them and gets the fixed name at the end, so the result is never
// empty.
CVyString CVyCustBlockTestData::GetBlockName(CVyDocument* document)
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (utils && document) {
    OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(utils->GetOriginalBlockId(document).openObject(OdDb::kForRead).get());
    if (!block.isNull()) {
      const CVyString name(std::wstring(block->getName().c_str()));
      if (IsUsableName(name))
        return name;
    }
  }
  // An anonymous block has no usable name of its own; the block editor's name of it is the next
  // best, but it speaks of the active drawing only.
  CVyDocumentManager* manager = documentManager();
  if (document && manager && manager->GetActiveDocument() == document) {
    const CVyString edited = blockEditorName();
    if (IsUsableName(edited))
      return edited;
  }
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  if (file) {
    // completeBaseName drops only the last suffix: "plan.v2.dwg" gives "plan.v2". An empty file
    // name gives an empty base, which IsUsableName refuses.
    const CVyString base(QFileInfo(file->GetFileName().toQString()).completeBaseName().toStdWString());
    if (IsUsableName(base))
      return base;
  }
  return CVyString(L"block");
}

// A null document is ignored, so callers need not check theirs first.
void CVyCustBlockTestData::PostCloseRequest(CVyDocument* document)
{
  if (document)
    VyPostCustBlockEventToMainWindow(new CVyCustomEvent(kCloseDocumentEvent, document, document));
}

CVyCustBlockTestData* CVyCustBlockTestData::CreateTestDocument(CVyDocument* source)
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils || !source || !utils->IsBEDITActive(source))
    return nullptr;
  const OdDbObjectId blockId = utils->GetCurrentBlockId(source);
  OdDbDatabase* sourceDb = source->GetVyDatabase();
  CVyDocumentManager* manager = documentManager();
  if (blockId.isNull() || !sourceDb || !manager)
    return nullptr;
  // The name is taken before the new document is made, because GetBlockName uses the block
  // editor's name only while the source is the active document.
  const CVyString name = GetBlockName(source);
  CVyDocument* test = manager->NewDocument(CVyString());
  if (!test)
    return nullptr;
  bool made = false;
  // Declared outside the try block so that the catch can switch undo recording on again.
  CVyDatabase* db = test->GetVyDatabase();
  try {
    if (db) {
      if (CVyFileData* file = db->GetFileData()) {
        const CVyString title(
          QCoreApplication::translate("custblock", "Test Block Window - %1").arg(name.toQString()).toStdWString());
        // Both names are set before the gate is asked to refresh, so it finds the new title.
        file->SetFileName(title);
        file->SetDisplayPath(title);
        if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
          gate->UpdateFilenames();
      }
      if (CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences())
        setBackground(test, display->GetRefeditBackgrndColor());
      // With recording off, filling the drawing leaves no undo steps that would take the block out
      // again.
      db->disableUndoRecording(true);
      made = fill(db, sourceDb, blockId, name);
      if (made) {
        zoomToDrawing(test, db);
        // DBMOD 0 marks the drawing as unmodified, so the setup does not count as a change to be
        // saved.
        db->setDBMOD(0);
      }
      db->disableUndoRecording(false);
    }
  } catch (const OdError&) {
    // A throw jumps over the call above that restores undo recording, so it is repeated here. The
    // failure then takes the same way out as a fill that returned false.
    made = false;
    if (db)
      db->disableUndoRecording(false);
  }
  if (!made) {
    // The source is made active before the half-built document is asked to close, so the user
    // lands back in the block editor's drawing.
    manager->SetActiveDocument(source);
    PostCloseRequest(test);
    return nullptr;
  }
  return new CVyCustBlockTestData(test, source, name);
}

void CVyCustBlockTestData::CloseTestDocument()
{
  // After ForgetSourceDocument there is nothing to activate, and the test window is still asked to
  // close.
  if (m_source)
    if (CVyDocumentManager* manager = documentManager())
      manager->SetActiveDocument(m_source);
  PostCloseRequest(m_test);
}

void CVyCustBlockTestData::DetachTestDocument()
{
  // The drawing stays as an ordinary one: its window takes the background of what it shows.
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  CVyDatabase* db = m_test ? m_test->GetVyDatabase() : nullptr;
  if (!display || !db)
    return;
  // The layout colour is the starting choice and gives way to the model colour when the model tab
  // is active. Reference editing is looked at only outside the model tab.
  unsigned int color = display->GetGraphicsWinLayoutBackgrndColor();
  if (db->IsModelLayoutActive())
    color = display->GetGraphicsWinModelBackgrndColor();
  else if (m_test->IsRefeditActive())
    color = 0;
  setBackground(m_test, color);
}
