/*
 * Handles mouse, wheel, gesture and Escape input that reaches a drawing's main tracker, and draws
 * the grips of the selection and the preview of a drop. DoAction picks one branch per event, and
 * most branches queue a command expression, change the view or call the installed host, whose
 * defaults do little or nothing. Presses leave flags that the later hold and release events read,
 * so the order of events matters. Dragging the selection writes it to a temporary drawing and
 * packs file, handles and base point into MIME data, which vyReadDropGeometry reads back in the
 * same layout.
 */
#include "userinput/cvymaintracker.h"
#include "cvypickaperture.h"
#include <atomic>

#include "cvylogging.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QMenu>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbGripPoints.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "Ge/GeTol.h"
#include "DbBlockTableRecord.h"
#include "OdFileModes.h"
#include "OdStreamBuf.h"
#include "RxEvent.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvygroupsupdater.h"
#include "cvyhittestinfo.h"
#include "cvyhostappservices.h"
#include "cvymousewheelaccumulator.h"
#include "cvygrips.h"
#include "cvyselectiongrips.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyusertrackers.h"
#include "cvyutils.h"
#include "cvyview.h"
#include "cvyviewdrawinfo.h"
#include "userinput/cvyuseriohost.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// Borrowed, not owned: the host has to outlive the scope object that installs it.
CVyMainTrackerHost* s_host = nullptr;

// While the dragged selection is copied into its own drawing, the copies join groups like those
// of their sources: a group dragged out arrives as a group.
class CVyGroupCloneReactor : public OdRxEventReactor
{
public:
  // Keeps only the pointer, so the vector must live as long as the reactor is registered.
  explicit CVyGroupCloneReactor(const std::vector<OdDbObjectId>* ids) : m_ids(ids) {}
  // Runs when the copying is finished and the mapping is complete. Ids without a copy are skipped,
  // and the groups are updated once, after all pairs are known.
  void endDeepClone(OdDbIdMapping& mapping) override
  {
    CVyGroupsUpdater updater;
    for (const OdDbObjectId& id : *m_ids) {
      OdDbIdPair pair(id);
      if (!mapping.compute(pair) || !pair.isCloned())
        continue;
      OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
      OdDbEntityPtr clone = OdDbEntity::cast(pair.value().openObject());
      if (!source.isNull() && !clone.isNull())
        updater.Add(source.get(), clone.get());
    }
    updater.Update();
  }

private:
  const std::vector<OdDbObjectId>* m_ids;
};

QString trText(const char* text) { return QCoreApplication::translate("CVyMainTracker", text); }

// Null when the services are missing or of another type. Callers then use their own defaults, such
// as 60 for the zoom factor and 11 for the shortcut menu setting.
CVyHostAppServices* appVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

bool insideCommand(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && !context->IsQuiescent();
}

// Opens an undo record only outside a command, so that a zoom during a command adds no record of
// its own. The document must not be null.
void startUndo(CVyDocument* document, const wchar_t* name)
{
  if (!insideCommand(document))
    if (CVyDatabase* database = document->GetVyDatabase())
      database->StartUndoRecord(CVyString(name));
}

// The plane through the point, spanned by the view's horizontal axis and its up vector.
OdGePlane viewPlane(const CVyView* view, const OdGePoint3d& origin)
{
  const OdGeVector3d xAxis = view->viewDir().crossProduct(view->upVector());
  return OdGePlane(origin, xAxis, view->upVector());
}

// Zooms by factor about the device point, so that the drawing under it stays put.
void zoomAbout(CVyView* view, const QPointF& device, double factor)
{
  const OdGePlane plane = viewPlane(view, view->target());
  OdGePoint3d w1, w2;
  const bool before = view->DevicePointOnPlane(device, plane, w1);
  view->Zoom(factor);
  // Compares the plane point under the cursor before and after the zoom and shifts the view back
  // by the difference. If x was 10 and is 6 afterwards, v is -4 and the view moves by +4, so 10 is
  // under the cursor again. If the point cannot be found on the plane, the zoom stands without the
  // shift.
  if (before && view->DevicePointOnPlane(device, plane, w2)) {
    // The difference is measured in world coordinates but Dolly is given eye coordinates, hence
    // the transformation.
    OdGeVector3d v = w2 - w1;
    v.transformBy(view->worldToEye());
    view->Dolly(-v);
  }
}

// Settings for pan and zoom requests sent on the user's behalf: no echo, no history entry, and the
// selection must survive them.
CVySystemServices::CVyExpressionParserData quietData()
{
  CVySystemServices::CVyExpressionParserData data;
  data.suppressSystemOutput = true;
  data.suppressCommandOutput = true;
  data.suppressCommandNames = true;
  data.disableHistory = true;
  data.prohibitSelectionSetModifications = true;
  return data;
}

void queue(const CVySystemServices::CVyExpressionParserData& data, const OdResBufPtr& chain)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->QueueExpr(&data, chain);
}

// Links the items in the given order and returns the first, which then leads to all the others.
// The links of the items are rewritten, so each call needs nodes that are not part of another
// chain.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items)
{
  OdResBufPtr head, last;
  for (const OdResBufPtr& item : items) {
    if (!head.get())
      head = item;
    else
      last->setNext(item.get());
    last = item;
  }
  return head;
}

OdResBufPtr textRb(const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(5005);
  rb->setString(text.toOdString());
  return rb;
}

OdResBufPtr pointRb(const OdGePoint3d& point)
{
  OdResBufPtr rb = OdResBuf::newRb(5009);
  rb->setPoint3d(point);
  return rb;
}

OdResBufPtr shortRb(int type, OdInt16 value)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setInt16(value);
  return rb;
}

OdResBufPtr endRb() { return OdResBuf::newRb(5000); }

// 13 by 9 pixels: "." transparent, blank black, "X" white.
QPixmap dragPicture()
{
  static const char* rows[] = {"XXXXXXXXXXXXX", " X X X X X X ", "X           X", " X         X ",
                               "X           X", " X         X ", "X           X", " X X X X X X ",
                               "XXXXXXXXXXXXX"};
  QImage image(13, 9, QImage::Format_ARGB32);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      const char c = rows[y][x];
      // Clears rows 2 to 6 in columns 2 to 10, which leaves a patterned frame two pixels wide
      // around a transparent middle.
      const bool inner = (y == 2 || y == 4 || y == 6) ? (x >= 2 && x <= 10) : (y == 3 || y == 5) && x >= 2 && x <= 10;
      image.setPixel(x, y, inner ? qRgba(0, 0, 0, 0) : c == 'X' ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
    }
  return QPixmap::fromImage(image);
}

// Maps each token to a drawing it does not own. An entry can outlast its drawing until Forget is
// called, which is why Resolve also asks whether the drawing is still open.
std::map<std::uint64_t, OdDbDatabase*>& tokens()
{
  static std::map<std::uint64_t, OdDbDatabase*> map;
  return map;
}

bool isOpenDrawing(OdDbDatabase* database)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return database && manager && manager->GetVyDocument(database);
}
} // namespace

// ---- Host ----

CVyMainTrackerHost::CVyMainTrackerHost() = default;
CVyMainTrackerHost::~CVyMainTrackerHost() = default;

// Without an installed host a shared default object answers, so callers need no null check. The
// missing host is logged once per run.
CVyMainTrackerHost& CVyMainTrackerHost::Get()
{
  static CVyMainTrackerHost fallback;
  if (!s_host) {
    // Once per run, as the services' note of a seam left empty.
    static std::atomic<bool> noted{false};
    if (!noted.exchange(true))
      vyLog(QStringLiteral("no host installed for CVyMainTrackerHost"));
  }
  return s_host ? *s_host : fallback;
}

// The document installs its main set in its input engine, so the default finds it there.
CVySelectionSetImplPrivate* CVyMainTrackerHost::GetMainSelection(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine ? engine->GetMainSelectionSet() : nullptr;
}
CVyView* CVyMainTrackerHost::GetViewForZoomPan(CVyDocument* document)
{
  return document ? document->GetActiveVyView() : nullptr;
}
// The default takes the active view as hit wherever the cursor is, so with it a click never counts
// as one into another viewport.
CVyView* CVyMainTrackerHost::HitTestView(CVyDocument* document, const QPoint&)
{
  return document ? document->GetActiveVyView() : nullptr;
}
bool CVyMainTrackerHost::ProcessMouseClick(int, int, CVyHitTestInfo*) { return false; }
bool CVyMainTrackerHost::ProcessDoubleClick(CVyHitTestInfo*) { return false; }
bool CVyMainTrackerHost::DisplayContextMenu(CVyHitTestInfo*) { return false; }
CVyString CVyMainTrackerHost::GetCommandLineInput() { return CVyString(); }
CVyString CVyMainTrackerHost::GetDynamicInputText(CVyDocument*) { return CVyString(); }
bool CVyMainTrackerHost::IsEntityMoveEnabled() { return false; }
QString CVyMainTrackerHost::GetTempPath() { return QDir::tempPath(); }
// A bit mask that DoAction tests: 1 for the left button, 2 for the right, 4 for the middle. Zero
// means that no button is hooked.
int CVyMainTrackerHost::GetMouseHookButtons() { return 0; }
void CVyMainTrackerHost::ExecuteDrag(QDrag*) {}
bool CVyMainTrackerHost::CheckEvents(bool, bool, bool, bool) { return false; }
bool CVyMainTrackerHost::IsSceneUpdating(CVyDocument*) { return false; }

// Remembers the host installed before and puts it back at the end. Nested scopes must therefore
// end in reverse order, or a host that is already gone could be restored.
CVyMainTrackerHostScope::CVyMainTrackerHostScope(CVyMainTrackerHost* host) : m_previous(s_host) { s_host = host; }
CVyMainTrackerHostScope::~CVyMainTrackerHostScope() { s_host = m_previous; }

// ---- Drag tokens ----

std::uint64_t VyDragTokens::TokenFor(OdDbDatabase* database)
{
  // A drawing keeps its token from one drag to the next, until Forget removes it.
  for (const auto& entry : tokens())
    if (entry.second == database)
      return entry.first;
  // Zero is never given out, and a number already in use is drawn again, so a token leads to one
  // drawing only.
  std::uint64_t token = 0;
  do
    token = QRandomGenerator::system()->generate64();
  while (token == 0 || tokens().count(token));
  tokens()[token] = database;
  return token;
}

OdDbDatabase* VyDragTokens::Resolve(std::uint64_t token)
{
  auto it = tokens().find(token);
  if (it == tokens().end())
    return nullptr;
  return isOpenDrawing(it->second) ? it->second : nullptr;
}

// Erasing invalidates only the erased iterator, and erase returns the next one; advancing the
// erased iterator itself would not be allowed.
void VyDragTokens::Forget(OdDbDatabase* database)
{
  for (auto it = tokens().begin(); it != tokens().end();)
    it = it->second == database ? tokens().erase(it) : std::next(it);
}

// Reads what PrepareForDropGeom packs, and also a plain file drop. The result is reset first, so
// nothing from an earlier drop remains. It returns true when there is an open source drawing or a
// local file name; a base point alone is not enough.
bool vyReadDropGeometry(const QMimeData* data, bool fromThisProcess, CVyDropGeometry& result)
{
  result = CVyDropGeometry();
  if (!data)
    return false;
  const QList<QUrl> urls = data->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile())
    result.fileName = urls.first().toLocalFile();
  if (data->hasFormat(QStringLiteral("BASE_POINT"))) {
    QDataStream in(data->data(QStringLiteral("BASE_POINT")));
    qint32 count = 0;
    in >> count;
    double xyz[3] = {0, 0, 0};
    // Takes at most three coordinates whatever the count says, and missing ones stay zero. The
    // point is used only if the whole read succeeded; otherwise the default base point remains.
    for (int i = 0; i < count && i < 3; ++i)
      in >> xyz[i];
    if (in.status() == QDataStream::Ok)
      result.basePoint.set(xyz[0], xyz[1], xyz[2]);
  }
  // Only a drag of this process may name a drawing, and only one still open.
  if (fromThisProcess && data->hasFormat(QStringLiteral("DATABASE"))) {
    bool ok = false;
    const std::uint64_t token = QVariant(data->data(QStringLiteral("DATABASE"))).toULongLong(&ok);
    OdDbDatabase* database = ok ? VyDragTokens::Resolve(token) : nullptr;
    if (database) {
      QDataStream in(data->data(QStringLiteral("ENTITIES")));
      qint32 count = 0;
      in >> count;
      // The count comes from the data, so the stream state is checked as well and the loop ends
      // where the data ends, even when the count is larger.
      for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QVariant value;
        in >> value;
        if (in.status() != QDataStream::Ok)
          break;
        // The entities travel as handles, which mean something only within their drawing. Those
        // that no longer lead to a live object are left out.
        const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(value.toULongLong()));
        if (!id.isNull() && !id.isErased())
          result.ids.push_back(id);
      }
      result.database = database;
    }
  }
  return result.database || !result.fileName.isEmpty();
}

CVyString vyGetTempFileName(const CVyString& folder)
{
  // The X characters are replaced to form an unused name, and opening creates the file, which
  // reserves that name.
  QTemporaryFile file(QDir(folder.toQString()).filePath(QStringLiteral("XXXXXX.dxf")));
  if (!file.open())
    return CVyString();
  // The file has to survive this object, so the caller becomes responsible for deleting it, as
  // PrepareForDropGeom does.
  file.setAutoRemove(false);
  return CVyString(file.fileName());
}

// ---- Tracker ----

CVyMainTracker::CVyMainTracker()
  : CVyTracker(CVyString(L"CVyMainTracker")), m_grips(std::make_unique<CVySelectionGrips>())
{
}

CVyMainTracker::~CVyMainTracker() = default;

int CVyMainTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  if (hit)
    m_grips->SetCursor(hit->GetCursor().GetRawPoint(), !hit->IsCursorInactive());
  return 0;
}

void CVyMainTracker::DrawTracker(CVyTrackerContext* context)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  CVySelectionSetImplPrivate* selection = document ? CVyMainTrackerHost::Get().GetMainSelection(document) : nullptr;
  if (!selection)
    return;
  // Under a command's trackers they show what the command does with the grips.
  CVyUserIOImpl* engine = engineOf(document);
  if (engine && !engine->GetTrackers().empty() && insideCommand(document))
    return;
  m_grips->Draw(context, selection->GetIds());
}

void CVyMainTracker::OnMainSelectionSetChanged() { m_grips->Invalidate(); }

void CVyMainTracker::DrawDDTracker(CVyTrackerContext* context)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  CVyUserIOImpl* engine = engineOf(document);
  if (engine)
    DrawDragDropPreview(context, &engine->GetHitTestInfo());
}

// Draws an outline for each entity of the pending drop, moved to the cursor. Ids come straight
// from the payload when the drop stays within its drawing, and from the dropped file when the
// source is not open here. For another drawing open in this program nothing is drawn, nor with
// DRAGMODE below 2.
void CVyMainTracker::DrawDragDropPreview(CVyTrackerContext* context, CVyHitTestInfo* hit) const
{
  auto* info = dynamic_cast<CVyHitTestInfoImpl*>(hit);
  if (!context || !info || !info->HasDragDropPayload())
    return;
  const CVyHitTestInfoImpl::DragDropPayload& payload = info->GetDragDropPayload();
  CVyDocument* document = info->GetVyDocument();
  CVyUserIOImpl* engine = engineOf(document);
  OdDbHostAppServices* services = GetVySystemServices() ? GetVySystemServices()->GetHostAppServices() : nullptr;
  if (!payload.sourceDatabase || !engine || (services && services->getDRAGMODE() < 2))
    return;
  std::vector<OdDbObjectId> ids;
  OdGePoint3d base;
  // Holds the drawing read from the file until the method ends, since the ids collected from it
  // are opened in the loop below.
  OdDbDatabasePtr loaded;
  if (document->GetVyDatabase() == payload.sourceDatabase) {
    ids = payload.ids;
    base = payload.basePoint;
  } else if (isOpenDrawing(payload.sourceDatabase)) {
    return;
  } else {
    try {
      if (!services || payload.fileName.isEmpty())
        return;
      loaded = services->readFile(CVyString(payload.fileName).toOdString());
    } catch (const OdError&) {
      return;
    }
    if (loaded.isNull())
      return;
    OdDbBlockTableRecordPtr space = loaded->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    base = loaded->getINSBASE();
  }
  // Shifts the base point onto the cursor point: with the base at (2, 1) and the cursor at (5, 5),
  // everything moves by (3, 4).
  const OdGeMatrix3d move = OdGeMatrix3d::translation(engine->GetRubberLinePoint() - base);
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull())
      continue;
    // The drawing has no drawable form of its entities: each copy shows as its moved extents.
    OdGeExtents3d extents;
    // An entity without extents, for which no box can be made, is left out of the preview.
    if (entity->getGeomExtents(extents) != eOk)
      continue;
    const OdGePoint3d a = move * extents.minPoint(), b = move * extents.maxPoint();
    OdSmartPtr<CVyPolylineDrawable> outline = CVyPolylineDrawable::create(
      {a, OdGePoint3d(b.x, a.y, a.z), b, OdGePoint3d(a.x, b.y, a.z)});
    outline->setClosed(true);
    context->DrawDrawable(outline.get());
  }
}

bool CVyMainTracker::CheckRegenAbort()
{
  CVyDocument* document = CVyUserIOHost::Get().GetActiveDocument();
  if (!document || !document->GetVyDocumentWindow())
    return false;
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  // While the scene is being updated, moving the cursor does not abort.
  if (host.IsSceneUpdating(document))
    return host.CheckEvents(false, true, false, false);
  return host.CheckEvents(true, true, true, true);
}

// A break anywhere in the chain from hit to command counts as no view command. While one is
// active, clicks do not switch viewports.
bool CVyMainTracker::IsViewCommandActive(CVyHitTestInfo* hit)
{
  CVyDocument* document = hit ? hit->GetVyDocument() : nullptr;
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const CVyCommandToken* token = context ? context->GetActiveCommandToken() : nullptr;
  OdEdCommand* command = token ? token->GetCommand() : nullptr;
  return command && (command->flags() & 0x8000000);
}

// Queues the mouse hook command with the button code and the primary point, once in world and once
// in eye coordinates. Without a view the world point is sent twice. The button codes are the bits
// tested in DoAction.
void CVyMainTracker::queueMouseHook(CVyHitTestInfo* hit, CVyDocument* document, int button)
{
  CVyUserIOImpl* engine = engineOf(document);
  OdGePoint3d primary;
  if (engine)
    engine->GetPrimaryPoint(primary);
  CVyView* view = document->GetActiveVyView();
  const OdGePoint3d eye = view ? view->worldToEye() * primary : primary;
  CVySystemServices::CVyExpressionParserData data;
  data.prohibitSelectionSetModifications = true;
  OdResBufPtr code = OdResBuf::newRb(5010);
  code->setInt32(button);
  queue(data, chainOf({textRb(L"._MOUSEHOOK "), code, pointRb(primary), pointRb(eye)}));
  (void)hit;
}

// Chooses the first branch that fits the event. Branches that do not return early go on to the
// drag-and-drop step at the end.
bool CVyMainTracker::DoAction(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  CVyDocument* document = hit ? hit->GetVyDocument() : nullptr;
  if (!document)
    return false;
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  CVyView* zoomView = host.GetViewForZoomPan(document);

  bool hooked = false;
  if (!hit->IsMouseHookSuppressed() && !hit->IsSelectionSuppressed()) {
    // The tests run in sequence and a later one replaces the mask, so right wins over middle and
    // middle over left. An event without a button leaves 0, which matches no hook.
    int mask = 0;
    if (hit->IsLeftButtonPressed() || hit->IsLeftButtonReleased())
      mask = 1;
    if (hit->IsMiddleButtonPressed() || hit->IsMiddleButtonReleased())
      mask = 4;
    if (hit->IsRightButtonPressed() || hit->IsRightButtonReleased())
      mask = 2;
    hooked = (host.GetMouseHookButtons() & mask) != 0;
  }
  const bool alternateMiddle = hit->IsAlternateMiddlePress() && zoomView && !zoomView->IsPanLocked() &&
                               !hit->IsShiftPressed() && !hit->IsCtrlPressed();
  CVyHostAppServices* vars = appVars();
  bool done = false;

  if (hit->IsWheelEvent()) {
    if (!zoomView)
      return false;
    wheel(hit, document);
  } else if (hit->IsGestureEvent()) {
    if (!zoomView)
      return false;
    gesture(hit, document);
  } else if (hit->IsLeftButtonPressed()) {
    // The flag done decides: when set, the result is returned at once; otherwise control goes on
    // to the completion step at the end.
    const bool result = leftPress(hit, document, hooked, done);
    if (done)
      return result;
  } else if (hit->IsLeftButtonReleased()) {
    m_hasDragPreview = false;
    m_dragIds.clear();
  } else if (hit->IsEscapePressed()) {
    CVyCommandContext* context = document->GetCommandContext();
    // Inside a command Escape is left alone here. With none running it empties the selection,
    // prints the cancel text and signals one end and one begin of the quiescent state, so
    // listeners see a fresh start.
    if (!context || context->IsQuiescent()) {
      if (CVySelectionSetImplPrivate* selection = host.GetMainSelection(document))
        selection->Clear();
      if (CVySystemServices* hub = GetVySystemServices())
        hub->Write(CVyString(CVyUtils::quoteString(trText("Cancel"), true) + QStringLiteral("\n")));
      if (CVyUserIOImpl* engine = engineOf(document)) {
        engine->Fire_EndQuiescentState();
        engine->Fire_BeginQuiescentState();
      }
    }
  } else if (hit->IsMiddleButtonPressed() || alternateMiddle) {
    if (hooked) {
      queueMouseHook(hit, document, 4);
    } else if (hit->IsShiftPressed() || hit->IsCtrlPressed()) {
      // Code for the modifier keys: 1 for Shift, 2 for Ctrl, 3 for both. The host receives it
      // together with the button number.
      const int kind = hit->IsShiftPressed() && hit->IsCtrlPressed() ? 3 : hit->IsShiftPressed() ? 1 : 2;
      host.ProcessMouseClick(3, kind, hit);
    } else if (!vars || vars->getMBUTTONPAN() != 0) {
      if (zoomView && !zoomView->IsPanLocked()) {
        CVySystemServices::CVyExpressionParserData data = quietData();
        data.hiddenCommandAllowed = true;
        queue(data, chainOf({textRb(L"'._PAN_INTERNAL"), endRb()}));
      }
    } else {
      host.ProcessMouseClick(3, 0, hit);
    }
  } else if (hit->IsMiddleDoubleClick()) {
    queue(quietData(), chainOf({textRb(L"'._ZOOM"), textRb(L"_FIT"), endRb()}));
  } else if (hit->IsMiddleButtonReleased()) {
  } else if (hit->IsRightButtonPressed()) {
    // Each press starts anew. The flag is set when the press or a long hold has already been
    // answered, and the release then opens no second menu.
    m_rightPressHandled = false;
    if (hit->IsShiftPressed() || hit->IsCtrlPressed()) {
      const int kind = hit->IsShiftPressed() && hit->IsCtrlPressed() ? 3 : hit->IsShiftPressed() ? 1 : 2;
      host.ProcessMouseClick(2, kind, hit);
      m_rightPressHandled = true;
      if (CVyUserIOImpl* engine = engineOf(document))
        engine->StopContinuousEventTimer();
    }
  } else if (hit->IsRightButtonReleased()) {
    const bool result = rightRelease(hit, document, hooked, done);
    if (done)
      return result;
  } else if (hit->IsLeftDoubleClick()) {
    return leftDoubleClick(hit, document);
  } else if (hit->IsContinuousEvent()) {
    continuous(hit, document);
  }
  // A pending drop with a source drawing is finished here, after the branch for the event has run.
  // Branches that returned early do not get this far.
  if (auto* info = dynamic_cast<CVyHitTestInfoImpl*>(hit))
    if (info->HasDragDropPayload() && info->GetDragDropPayload().sourceDatabase)
      info->CompleteDragDrop(info->GetDragDropAction());
  return true;
}

// Turns wheel movement into whole zoom steps about the cursor. DoAction has already made sure that
// there is a view to zoom.
bool CVyMainTracker::wheel(CVyHitTestInfo* hit, CVyDocument* document)
{
  CVyView* view = CVyMainTrackerHost::Get().GetViewForZoomPan(document);
  startUndo(document, L"INTELLIZOOM");
  CVyHostAppServices* vars = appVars();
  const double z = vars ? vars->getZOOMFACTOR() : 60;
  int delta = hit->GetWheelDelta();
  if (vars && vars->getZOOMWHEEL() == 1)
    delta = -delta;
  CVyMouseWheelAccumulator& accumulator = CVyMouseWheelAccumulator::instance();
  int acc = accumulator.getAccumulatedDelta(delta, 0);
  double factor = 1.0;
  const double step = 1.0 - z / 300.0;
  // One step is 120 units, and with the factor 60 step is 0.8. A movement of 240 gives 1.25 * 1.25
  // = 1.5625, and -120 gives 0.8. From 150 one step is taken and 30 is stored for the next event,
  // so fine wheels add up instead of being lost.
  while (std::abs(acc) >= 120) {
    factor *= acc > 0 ? 1.0 / step : step;
    acc += acc > 0 ? -120 : 120;
  }
  accumulator.setAccumulatedDelta(acc, 0);
  zoomAbout(view, QPointF(hit->GetCursorPosition()), factor);
  return true;
}

namespace
{
double gestureFactor(double scale, double zoomFactor)
{
  const double r = zoomFactor / 300.0;
  return scale >= 1.0 ? r * (scale - 1.0) + 1.0 : 1.0 - r * (1.0 - scale);
}

// Moves the view so that the drawing follows from one device point to the other. Nothing happens
// when either point misses the plane or the shift is within tolerance.
void panBy(CVyView* view, const QPointF& from, const QPointF& to)
{
  const OdGePlane plane = viewPlane(view, view->target());
  OdGePoint3d a, b;
  if (!view->DevicePointOnPlane(from, plane, a) || !view->DevicePointOnPlane(to, plane, b))
    return;
  OdGeVector3d v = b - a;
  if (v.length() <= OdGeContext::gTol.equalPoint())
    return;
  v.transformBy(view->worldToEye());
  view->Dolly(-v);
}
} // namespace

bool CVyMainTracker::gesture(CVyHitTestInfo* hit, CVyDocument* document)
{
  CVyView* view = CVyMainTrackerHost::Get().GetViewForZoomPan(document);
  CVyHostAppServices* vars = appVars();
  const double z = vars ? vars->getZOOMFACTOR() : 60;
  // This bit of DEBUGMODE2 selects the second way of handling gestures, where start and update
  // events are tracked and one update can both pan and zoom. Without it, each pan or zoom event is
  // applied by itself.
  const bool separate = vars && (vars->getDEBUGMODE2() & 1048576);
  const QPointF cursor(hit->GetCursorPosition());
  if (!separate) {
    if (hit->IsPanGesture()) {
      const QPointF to(std::trunc(cursor.x() + hit->GetPanOffset().x()), std::trunc(cursor.y() + hit->GetPanOffset().y()));
      startUndo(document, L"PAN");
      panBy(view, cursor, to);
    } else if (hit->IsZoomGesture()) {
      const double f = gestureFactor(hit->GetScale(), z);
      // A factor of practically 1 would change nothing, so it also opens no undo record.
      if (std::fabs(f - 1.0) > OdGeContext::gTol.equalPoint()) {
        startUndo(document, L"INTELLIZOOM");
        zoomAbout(view, cursor, f);
      }
    }
    return true;
  }
  if (!hit->IsZoomGesture())
    return true;
  switch (hit->GetGestureState()) {
  case CVyHitTestInfo::kGestureStarted:
    // One undo record is opened at the start, so the updates that follow open none of their own.
    startUndo(document, L"GESTURE");
    m_lastGesturePoint = hit->GetGestureCenter();
    break;
  case CVyHitTestInfo::kGestureUpdated: {
    // The shift is measured from the previous centre, so the centre must be replaced only after
    // this line; otherwise the shift would be zero.
    const QPointF delta(hit->GetGestureCenter() - m_lastGesturePoint);
    const double f = gestureFactor(hit->GetScale(), z);
    m_lastGesturePoint = hit->GetGestureCenter();
    ProcessGesture(hit, delta, f);
    break;
  }
  default:
    break;
  }
  return true;
}

void CVyMainTracker::ProcessGesture(CVyHitTestInfo* hit, const QPointF& delta, double factor)
{
  CVyView* view = CVyMainTrackerHost::Get().GetViewForZoomPan(hit ? hit->GetVyDocument() : nullptr);
  if (!view)
    return;
  // The pan comes first, so the zoom then works about the gesture centre in the view as already
  // moved.
  panBy(view, QPointF(0, 0), QPointF(std::trunc(delta.x()), std::trunc(delta.y())));
  if (factor - 1.0 < -1e-10 || factor - 1.0 > 1e-10)
    zoomAbout(view, QPointF(hit->GetGestureCenter()), factor);
}

namespace
{

// A grip that a selected entity's grip extension answers near the point; such grips are clicked
// as the drawn grips are (a click callback runs, other grips start a grip edit).
bool extensionGripAt(const CVySelectionSetImplPrivate& selection, const OdGePoint3d& point, double aperture,
                     OdGePoint3d& grip)
{
  // Gives up early when no grip extension is registered or when grips are not shown for a
  // selection of this size: a grip that is not drawn must not catch clicks.
  if (!OdDbGripPointsPE::desc() || !CVySelectionGrips::ShownFor(selection.GetIds().size()))
    return false;
  for (const OdDbObjectId& id : selection.GetIds()) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
    if (pe.isNull())
      continue;
    OdDbGripDataPtrArray grips;
    VyGetGripData(pe.get(), entity, grips, aperture, 5, OdGeVector3d::kZAxis, 0);
    bool found = false;
    // The loop runs to the end even after a hit, since the grip data are plain pointers that must
    // each be deleted here. The first grip in range is kept, and the distance is measured in x and
    // y only.
    for (unsigned i = 0; i < grips.size(); ++i) {
      if (!found && grips[i] &&
          std::hypot(grips[i]->gripPoint().x - point.x, grips[i]->gripPoint().y - point.y) <= aperture) {
        grip = grips[i]->gripPoint();
        found = true;
      }
      delete grips[i];
    }
    if (found)
      return true;
  }
  return false;
}
} // namespace

// Handles a left press in order: switching viewports, the mouse hook, grips, then selection. With
// done set, DoAction returns at once; once it is cleared, DoAction still runs its final step.
bool CVyMainTracker::leftPress(CVyHitTestInfo* hit, CVyDocument* document, bool hooked, bool& done)
{
  done = true;
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  CVyView* active = document->GetActiveVyView();
  if (CVyUserIOHost::Get().GetActiveDocument() != document || !active)
    return false;
  if (!active->IsPaperSpaceView()) {
    CVyView* under = host.HitTestView(document, hit->GetCursorPosition());
    // A click into another viewport makes that one current and selects nothing. Over paper space
    // it is merely swallowed. While a view command runs, it carries on as an ordinary click.
    if (under && under != active) {
      if (under->IsPaperSpaceView())
        return true;
      if (!IsViewCommandActive(hit)) {
        if (CVyDatabase* database = document->GetVyDatabase()) {
          try {
            database->setCVPORT(static_cast<OdInt16>(CVyViewDrawInfo::GetCadWindowId(under->GetViewportId())));
          } catch (const OdError&) {
            // A viewport the drawing refuses stays inactive; the click is taken all the same.
          }
        }
        return true;
      }
    }
  }
  OdDbHostAppServices* services = GetVySystemServices() ? GetVySystemServices()->GetHostAppServices() : nullptr;
  const bool pickfirst = services ? services->getPICKFIRST() : true;
  // With PICKFIRST off the hook replaces the selection. With it on, the hooked press is handled as
  // a normal click.
  if (hooked && !pickfirst) {
    queueMouseHook(hit, document, 1);
    return true;
  }
  done = false;
  if (hit->IsMouseHookSuppressed() || hit->IsSelectionSuppressed())
    return true;
  CVyUserIOImpl* engine = engineOf(document);
  CVySelectionSetImplPrivate* selection = host.GetMainSelection(document);
  OdGePoint3d grip;
  bool onGrip = engine && engine->GetGripPoint(grip);
  // The engine's own grip comes first; the selected entities are asked only if it has none and
  // Shift is up.
  if (!onGrip && engine && selection && !hit->IsShiftPressed())
    onGrip = extensionGripAt(*selection, engine->GetRubberLinePoint(), VyPickAperture(active), grip);
  if (onGrip) {
    engine->Fire_EndQuiescentState();
    if (!hit->IsShiftPressed()) {
      // Erased entities must be gone before the length is tested, or a set holding nothing else
      // would still start a grip edit.
      if (selection)
        selection->RemoveInvalid();
      if (selection && selection->Length() != 0) {
        CVySystemServices::CVyExpressionParserData data;
        data.hiddenCommandAllowed = true;
        queue(data, chainOf({textRb(L"._SNAPGRIP "), pointRb(grip)}));
      }
    }
    engine->Fire_BeginQuiescentState();
    return true;
  }
  if (hit->IsCursorInactive())
    return true;
  const OdGePoint3d point = engine ? engine->GetRubberLinePoint() : OdGePoint3d();
  const OdResBufPtr chain = chainOf({textRb(L"._MAINSELECT "), pointRb(point)});
  m_selectionChangedByClick = false;
  const std::int16_t pickadd = services ? services->getPICKADD() : 2;
  // A copy, because the selection command below changes the set itself. The comparison relies on
  // that command having run when the call returns.
  const std::vector<OdDbObjectId> before = selection ? selection->GetIds() : std::vector<OdDbObjectId>();
  if (CVySystemServices* hub = GetVySystemServices()) {
    CVySystemServices::CVyExpressionParserData data;
    hub->SendStringToExecute(&data, chain);
  }
  // The set is fetched again instead of reusing the earlier pointer, as the command may have
  // replaced it.
  if (CVySelectionSetImplPrivate* after = host.GetMainSelection(document)) {
    // With PICKADD 0 a click can replace the content without changing its size: from A to B both
    // sets hold one id, so the ids are compared. Otherwise the sizes tell. The hold handler starts
    // a drag only when this flag is false, that is, when the click changed nothing.
    m_selectionChangedByClick = pickadd == 0 ? after->GetIds() != before
                                             : after->GetIds().size() != before.size();
  }
  return true;
}

// Opens the menu of the grip under the cursor and returns true when one was shown, even if nothing
// was chosen. It needs a selection, a view and no running command. Grips without a menu of their
// own are passed to showGripModes.
bool CVyMainTracker::showGripMenu(CVyHitTestInfo* hit, CVyDocument* document)
{
  CVySelectionSetImplPrivate* selection = CVyMainTrackerHost::Get().GetMainSelection(document);
  CVyView* view = document->GetActiveVyView();
  if (!selection || selection->Length() == 0 || !view || insideCommand(document))
    return false;
  const double ppu = view->PixelsPerUnit();
  // Gives the grips the size of one pixel in drawing units, for example 0.25 at 4 pixels per unit.
  // A zero, negative or infinite scale falls back to 1.
  m_grips->Collect(selection->GetIds(), ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 1.0);
  OdDbObjectId owner;
  CVyUserIOImpl* engine = engineOf(document);
  const OdGePoint3d at = engine ? engine->GetRubberLinePoint() : hit->GetCursor().GetRawPoint();
  OdDbGripData* grip = m_grips->GripAt(at, VyPickAperture(view), &owner);
  std::unique_ptr<CVyGripMenuEx> menu = CVyCustomGrip::ContextMenuOf(grip, owner);
  if (!menu && grip) {
    const bool shown = showGripModes(document, *selection, grip, owner, VyPickAperture(view),
                                     ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 1.0);
    m_grips->Invalidate();
    return shown;
  }
  m_grips->Invalidate();
  if (!menu)
    return false;
  QMenu popup;
  // Keeps one entry per menu item, separators included, so the position of the chosen action is
  // the index that Choose expects.
  std::vector<QAction*> actions;
  for (int i = 0; i < menu->GetItemCount(); ++i) {
    if (menu->IsSeparator(i)) {
      actions.push_back(popup.addSeparator());
      continue;
    }
    QAction* action = popup.addAction(menu->GetItemText(i).toQString());
    action->setCheckable(true);
    action->setChecked(menu->IsChecked(i));
    action->setEnabled(menu->IsEnabled(i));
    actions.push_back(action);
  }
  QAction* chosen = popup.exec(QCursor::pos());
  const auto picked = std::find(actions.begin(), actions.end(), chosen);
  if (chosen && picked != actions.end())
    menu->Choose(static_cast<int>(picked - actions.begin()));
  // A choice may have changed the entity, so the collected grips are dropped once more.
  m_grips->Invalidate();
  return true;
}

// Shows the modes that an entity offers for one of its grips. It returns false when there are
// none, so the right click can still be used for something else, and true once the menu has been
// shown.
bool CVyMainTracker::showGripModes(CVyDocument* document, const CVySelectionSetImplPrivate& selection,
                                   OdDbGripData* grip, const OdDbObjectId& owner, double aperture,
                                   double unit)
{
  OdDbEntityPtr entity = OdDbEntity::cast(owner.openObject());
  if (entity.isNull())
    return false;
  const OdGePoint3d at = grip->gripPoint();
  // A mode that runs a command runs it with this grip hot: the grip edit's set is the document's
  // while the command runs, and the grip's point is the edit's first answer.
  auto runner = [document, &selection, at, aperture, unit](const CVyString& command) {
    CVySystemServices* hub = GetVySystemServices();
    if (!hub)
      return false;
    CVyGripPointSetEx set;
    for (const OdDbObjectId& id : selection.GetIds())
      set.Add(OdDbEntity::cast(id.openObject()).get(), unit);
    // No grip of the selection lies at the point, so there is nothing to edit and the command is
    // not started.
    if (set.SetHotAt(at, aperture) == 0)
      return false;
    // Declared after the set and so destroyed before it: the document is no longer pointed at the
    // set when the set dies, even if the command throws.
    struct Registration
    {
      CVyDocument* document;
      ~Registration() { CVyGripPointSetEx::SetInstance(document, nullptr); }
    } registration{document};
    CVyGripPointSetEx::SetInstance(document, &set);
    CVySystemServices::CVyExpressionParserData data;
    data.hiddenCommandAllowed = true;
    hub->SendStringToExecute(
      &data, chainOf({textRb(CVyString(command.toQString() + QStringLiteral(" "))), pointRb(at)}));
    return true;
  };
  CVyGripMenu menu(entity.get(), grip, runner);
  // This pointer is let go before a mode can run, so that it does not itself keep the entity open
  // while the command edits it.
  entity.release();
  if (menu.IsEmpty())
    return false;
  QMenu popup;
  popup.setObjectName(QStringLiteral("GripModesMenu"));
  std::vector<QAction*> actions;
  for (int i = 0; i < menu.GetCount(); ++i) {
    const CVyGripMode* mode = menu.GetAt(i);
    QAction* action = popup.addAction(mode->DisplayString.toQString());
    action->setToolTip(mode->ToolTip.toQString());
    action->setCheckable(true);
    action->setChecked(mode->Mode == menu.GetCurrentMode());
    actions.push_back(action);
  }
  QAction* chosen = popup.exec(QCursor::pos());
  const auto picked = std::find(actions.begin(), actions.end(), chosen);
  if (chosen && picked != actions.end())
    menu.Choose(static_cast<int>(picked - actions.begin()));
  return true;
}

// Answers a right click in order: hook, grip menu, then the SHORTCUTMENU setting. If the press or
// a long hold was already handled, only the hook can still act, and the flag is cleared.
bool CVyMainTracker::rightRelease(CVyHitTestInfo* hit, CVyDocument* document, bool hooked, bool& done)
{
  done = false;
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  if (hooked) {
    queueMouseHook(hit, document, 2);
    return true;
  }
  // A right click on a grip with a menu of its own (a block's states) opens that menu.
  if (!m_rightPressHandled && showGripMenu(hit, document)) {
    done = true;
    return true;
  }
  if (!m_rightPressHandled) {
    CVyHostAppServices* vars = appVars();
    // The default 11 has neither bit 16 nor bit 32 set, so the release opens the context menu.
    const int shortcut = vars ? vars->getSHORTCUTMENU() : 11;
    if (shortcut & 32) {
      done = true;
      return false;
    }
    // With bit 16 set, a short right click acts as Enter, and the menu belongs to the long press
    // that the hold handler answers. With it clear, the menu opens here, and the host gets a plain
    // click if it shows none.
    if (!(shortcut & 16)) {
      if (!host.DisplayContextMenu(hit))
        host.ProcessMouseClick(2, 0, hit);
    } else {
      CVyString text;
      const CVyString dynamic = host.GetDynamicInputText(document);
      // Text in the dynamic input wins over the command line, but only while DYNMODE is positive
      // and something has been typed there. A line end is added, so the text is sent as if Enter
      // had been pressed.
      if (vars && vars->getDYNMODE() > 0 && !dynamic.isEmpty())
        text = dynamic;
      else
        text = host.GetCommandLineInput();
      queue(CVySystemServices::CVyExpressionParserData(),
            chainOf({textRb(CVyString(text.toQString() + QStringLiteral("\n"))), endRb()}));
      done = true;
      return true;
    }
  }
  m_rightPressHandled = false;
  return true;
}

bool CVyMainTracker::leftDoubleClick(CVyHitTestInfo* hit, CVyDocument* document)
{
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  CVyView* active = document->GetActiveVyView();
  CVyView* under = host.HitTestView(document, hit->GetCursorPosition());
  bool handled = false;
  // The host is offered the double click when it falls into the active view or when paper space is
  // active. Only if it declines, and another viewport lies under the cursor, is that viewport
  // activated.
  if (under == active || (active && active->IsPaperSpaceView()))
    handled = host.ProcessDoubleClick(hit);
  if (!under || under == active || handled)
    return true;
  if (!IsViewCommandActive(hit))
    queue(CVySystemServices::CVyExpressionParserData(),
          chainOf({OdResBuf::newRb(-5002), OdResBuf::newRb(-5002), textRb(L"_ACTIVATEVIEWPORT"),
                   shortRb(5003, under->GetViewportNumber()), endRb()}));
  return true;
}

// Runs repeatedly while a button is held. A held right button opens the menu if bit 16 of the
// shortcut setting is on; a held left button starts dragging the selection.
void CVyMainTracker::continuous(CVyHitTestInfo* hit, CVyDocument* document)
{
  CVyMainTrackerHost& host = CVyMainTrackerHost::Get();
  CVyHostAppServices* vars = appVars();
  const int state = hit->GetGestureState();
  if (vars && (vars->getDEBUGMODE2() & 1048576) && (state == 1 || state == 2))
    return;
  if (hit->IsRightButtonHeld()) {
    if (vars && (vars->getSHORTCUTMENU() & 16)) {
      // Set before the menu opens, so the release that follows does not count as a short click.
      m_rightPressHandled = true;
      if (!host.DisplayContextMenu(hit))
        host.ProcessMouseClick(2, 0, hit);
    }
  } else if (hit->IsLeftButtonHeld()) {
    CVySelectionSetImplPrivate* selection = host.GetMainSelection(document);
    // No drag starts when the click has just changed the selection, so pressing on a new entity
    // only selects it. The user has to press again on the unchanged selection to drag it.
    if (host.IsEntityMoveEnabled() || m_selectionChangedByClick || hit->IsMouseHookSuppressed() || !selection ||
        selection->IsEmpty())
      return;
    // Borrowed as a lock: hold events arriving while the drag runs stop at the test above instead
    // of starting another drag.
    m_selectionChangedByClick = true;
    CVyUserIOImpl* engine = engineOf(document);
    OdGePoint3d point = engine ? engine->GetRubberLinePoint() : OdGePoint3d();
    PrepareForDropGeom(point);
    m_selectionChangedByClick = false;
  }
}

// Copies the selection into a temporary drawing, describes it in MIME data and runs the drag. Any
// failure on the way ends the method before the drag starts.
void CVyMainTracker::PrepareForDropGeom(const OdGePoint3d& basePoint)
{
  static int depth = 0;
  struct Guard
  {
    int& value;
    int saved;
    ~Guard() { value = saved; }
  } guard{depth, depth};
  // Lets only the outermost call through. It saves 0 and raises the depth to 1; a nested call
  // finds 1 and returns, and its guard restores 1. The outer guard restores 0 on every way out,
  // exceptions included.
  if (depth++ >= 1)
    return;
  CVyDocument* document = CVyUserIOHost::Get().GetActiveDocument();
  CVyDatabase* source = document ? document->GetVyDatabase() : nullptr;
  CVySelectionSetImplPrivate* selection = CVyMainTrackerHost::Get().GetMainSelection(document);
  CVySystemServices* hub = GetVySystemServices();
  if (!source || !selection || !hub)
    return;
  selection->RemoveInvalid();
  // A copy, since the reactor, the copying and the MIME data all need the same ids even if the
  // selection changes meanwhile.
  const std::vector<OdDbObjectId> ids = selection->GetIds();
  m_dragIds = ids;
  m_hasDragPreview = true;

  OdDbDatabasePtr copy;
  {
    OdStaticRxObject<CVyGroupCloneReactor> groups(&ids);
    OdRxEventPtr events = odrxEvent();
    if (events)
      events->addReactor(&groups);
    // The reactor lives on the stack, so it must be unregistered before this block ends. This
    // object is declared later and so destroyed first, also when the copying throws.
    struct Removal
    {
      OdRxEvent* events;
      OdRxEventReactor* reactor;
      ~Removal()
      {
        if (events)
          events->removeReactor(reactor);
      }
    } removal{events.get(), &groups};
    try {
      OdDbObjectIdArray array;
      for (const OdDbObjectId& id : ids)
        array.append(id);
      copy = source->wblock(array, OdGePoint3d::kOrigin);
      // The base point travels in the file as well: DrawDragDropPreview reads it from there when
      // the source drawing is not open.
      copy->setINSBASE(basePoint);
    } catch (const OdError& error) {
      // Only the refusal because of proxy entities is explained to the user; other errors end the
      // drag without a message.
      if (error.code() == eNotAllowedForThisProxy)
        hub->WriteLine(CVyString(L"Command rejected due to proxy entities."), nullptr, false);
      return;
    }
  }
  const CVyString name = vyGetTempFileName(CVyString(CVyMainTrackerHost::Get().GetTempPath()));
  if (name.isEmpty()) {
    hub->WriteLine(CVyString(trText("Unable to create temporary file.")), nullptr, false);
    return;
  }
  // DWG writing is not available: the temporary drawing is DXF.
  try {
    OdWrFileBufPtr stream = OdWrFileBuf::createObject();
    // The name belongs to the empty file that vyGetTempFileName created, so the file exists
    // already and is overwritten.
    stream->open(name.toOdString(), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
    copy->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_1032, false, 16);
    stream->close();
  } catch (const OdError&) {
    // Removes the reserved or half-written file, as no drag will follow to clean it up.
    QFile::remove(name.toQString());
    hub->WriteLine(CVyString(trText("Can't create temporary file")), nullptr, false);
    return;
  }

  auto* mime = new QMimeData;
  mime->setText(QStringLiteral("._DROPGEOMETRY"));
  mime->setUrls({QUrl::fromLocalFile(name.toQString())});
  // A token, never an address: only this process can resolve it, and only while the drawing is open.
  mime->setData(QStringLiteral("DATABASE"), QVariant(qulonglong(VyDragTokens::TokenFor(source))).toByteArray());
  QByteArray entities;
  {
    QDataStream out(&entities, QIODevice::WriteOnly);
    // The count comes first, then one variant per handle. vyReadDropGeometry reads exactly this
    // order and these types, so both must change together.
    out << qint32(ids.size());
    for (const OdDbObjectId& id : ids)
      out << QVariant(qulonglong(id.getHandle().value()));
  }
  mime->setData(QStringLiteral("ENTITIES"), entities);
  QByteArray base;
  {
    QDataStream out(&base, QIODevice::WriteOnly);
    // The leading 3 is the number of coordinates, which the reader uses as its loop limit.
    out << qint32(3) << basePoint.x << basePoint.y << basePoint.z;
  }
  mime->setData(QStringLiteral("BASE_POINT"), base);

  QDrag drag(document->GetVyDocumentWindow() ? static_cast<QObject*>(document->GetVyDocumentWindow())
                                             : static_cast<QObject*>(this));
  // The drag object takes over the MIME data, so it is not deleted here.
  drag.setMimeData(mime);
  drag.setPixmap(dragPicture());
  drag.setHotSpot(QPoint(-2, -16));
  // The file is deleted right after this call, so the host must return only when the drop is
  // finished or abandoned.
  CVyMainTrackerHost::Get().ExecuteDrag(&drag);
  // The drop has read the copy (or the drag was abandoned): it is not needed any more.
  QFile::remove(name.toQString());
}
