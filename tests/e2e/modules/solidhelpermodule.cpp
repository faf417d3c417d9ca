// The test support a run loads with "-ld" to call the program's automation helper as an outside
// command module does. NORUTESTSOLIDS extrudes (adding what it makes to model space), revolves
// and slices every entity of model space on its own and lofts the circles together, writing for
// each call what came back:
//   "extrude <DXF name>: <count> created <yes|no>", "revolve <DXF name>: <count>",
//   "loft: <null|made> created <yes|no>", "slice: <count>".
// NORUTESTPICKCOLOR asks for a text, answers the helper's colour picker with it and writes
// "picker <text>: <colour>" (the colour starts as index 3; a refused text leaves it).
#include <QDialog>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDictionary.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbRawDxfObject.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "AcisModeler.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "OdError.h"
#include "cvyimbramodelerextension.h"
#include "cvydatabase.h"
#include "cvydialog.h"
#include "cvydockframe.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvydocument.h"
#include "cvyscriptedanswers.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyvlapihelper.h"
#include "vycommandmodule.h"
#include "vygeometryhelpers.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString nameOf(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.openObject();
  if (object.isNull())
    return QStringLiteral("?");
  // Entities this SDK keeps raw (a ray read from a file) carry the name they were read under.
  if (OdDbRawDxfEntity* raw = OdDbRawDxfEntity::cast(object.get()).get())
    return QString::fromStdWString(raw->dxfName().str());
  return QString::fromStdWString(object->isA()->dxfName().str());
}

int solidOperations(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!helper || !db) {
    say(context, QStringLiteral("no helper"));
    return RTERROR;
  }
  OdArray<OdDbObjectId> ids, circles;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    ids.push_back(it->objectId());
    if (nameOf(it->objectId()) == QLatin1String("CIRCLE"))
      circles.push_back(it->objectId());
  }
  for (const OdDbObjectId& id : ids) {
    const QString name = nameOf(id);
    bool created = true;
    const OdRxObjectPtrArray made =
      helper->ExtrudeEntitiesByHeight(document, db, {id}, 10.0, 0.0, false, created);
    // What came back goes into the drawing, as an outside module's caller puts it there.
    {
      OdDbBlockTableRecordPtr target = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (const OdRxObjectPtr& object : made)
        if (OdDbEntity* entity = OdDbEntity::cast(object.get()).get(); entity && entity->objectId().isNull())
          target->appendOdDbEntity(entity);
    }
    say(context, QStringLiteral("extrude %1: %2 created %3")
                   .arg(name)
                   .arg(made.size())
                   .arg(created ? QStringLiteral("yes") : QStringLiteral("no")));
    const OdRxObjectPtrArray revolved =
      helper->RevolveEntities(document, db, {id}, OdGePoint3d(0, -100, 0), OdGeVector3d::kYAxis, 3.0, false);
    say(context, QStringLiteral("revolve %1: %2").arg(name).arg(revolved.size()));
  }
  bool created = true;
  const OdDbEntityPtr loft =
    helper->LoftEntities(document, db, circles, {}, 1, 0, true, 0.0, 0.0, 0.0, 0.0, false, false, created);
  say(context, QStringLiteral("loft: %1 created %2")
                 .arg(loft.isNull() ? QStringLiteral("null") : QStringLiteral("made"))
                 .arg(created ? QStringLiteral("yes") : QStringLiteral("no")));
  const OdRxObjectPtrArray halves = helper->SliceEntities(
    ids, OdDbObjectId(), OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), true, OdGePoint3d::kOrigin);
  say(context, QStringLiteral("slice: %1").arg(halves.size()));
  return RTNORM;
}

int pickColor(OdEdCommandContext* context)
{
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!helper || !io)
    return RTERROR;
  const QString text = QString::fromStdWString(io->getString(OdString(L"Picker text: ")).str());
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyQtColorPicker"), QDialog::Accepted, text);
  CVyDialog* picker = helper->CreateColorPicker(false, false);
  OdCmColor color;
  color.setColorIndex(3);
  if (picker && picker->exec() == QDialog::Accepted)
    helper->getColorPickerColor(picker, color);
  delete picker;
  say(context,
      QStringLiteral("picker %1: %2").arg(text, QString::fromStdWString(color.getDescription().str())));
  return RTNORM;
}

// ---- The helper's work on a drawing -----------------------------------------------------------
// NORUTESTUCS saves the current UCS and writes what the history gives back:
//   "ucs before <yes|no>", "ucs saved <yes|no> previous <yes|no> view <n> named <yes|no> identity <yes|no>".
// NORUTESTLISPNAME writes "lisp function <name>" (a name nobody sets stays "none").
// NORUTESTSAVEAS writes "save as <file type> <drawing version>".
// NORUTESTLAYOUTS gives every empty paper layout a viewport.
// NORUTESTATTRIBUTES writes "attributes <count>" for each reference of model space (the
// attributes it got) and then synchronises every block's references.
// NORUTESTMOVE moves every line of model space by (5,0,0).
// NORUTESTFLATSHOT writes "flat shot <block name|none>".
// NORUTESTOFFSET writes, for every line of model space, "offset <signed distance of (5,2,0)>
// <offset distance of -1.5>".
OdArray<OdDbObjectId> modelSpace(CVyDatabase* db, const char* dxfName = nullptr)
{
  OdArray<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!dxfName || nameOf(it->objectId()) == QLatin1String(dxfName))
      ids.push_back(it->objectId());
  return ids;
}

template <class Work>
int withHelper(OdEdCommandContext* context, Work work)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!helper || !db) {
    say(context, QStringLiteral("no helper"));
    return RTERROR;
  }
  work(helper, document, db);
  return RTNORM;
}

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

int ucsHistory(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase* db) {
    OdGeMatrix3d matrix;
    OdDbObjectId named;
    OdDb::OrthographicView view = OdDb::kNonOrthoView;
    say(context, QStringLiteral("ucs before %1").arg(yesNo(helper->GetPreviousUCS(db, matrix, named, view))));
    const bool saved = helper->SaveCurrentUCS(db);
    matrix.setTranslation(OdGeVector3d(1, 1, 1));
    const bool previous = helper->GetPreviousUCS(db, matrix, named, view);
    say(context, QStringLiteral("ucs saved %1 previous %2 view %3 named %4 identity %5")
                   .arg(yesNo(saved), yesNo(previous))
                   .arg(static_cast<int>(view))
                   .arg(yesNo(!named.isNull()), yesNo(matrix.isEqualTo(OdGeMatrix3d::kIdentity))));
  });
}

int lispName(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument* document, CVyDatabase*) {
    QString name = QStringLiteral("none");
    helper->GetLISPFuncName(document, name);
    say(context, QStringLiteral("lisp function %1").arg(name.isEmpty() ? QStringLiteral("(empty)") : name));
  });
}

int saveAs(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase*) {
    CVyFileData::FileType type = CVyFileData::kNew;
    OdDb::DwgVersion version = OdDb::kDHL_Unknown;
    helper->GetDefaultSaveAsData(type, version);
    say(context, QStringLiteral("save as %1 %2").arg(static_cast<int>(type)).arg(static_cast<int>(version)));
  });
}

int layouts(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase* db) {
    OdArray<OdDbObjectId> ids;
    OdDbDictionaryPtr dictionary = db->getLayoutDictionaryId().safeOpenObject();
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
      ids.push_back(it->objectId());
    helper->FixEmptyLayouts(ids, db);
    say(context, QStringLiteral("layouts %1").arg(ids.size()));
  });
}

int attributes(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase* db) {
    OdArray<OdDbObjectId> blocks;
    for (const OdDbObjectId& id : modelSpace(db, "INSERT")) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
      say(context,
          QStringLiteral("attributes %1").arg(helper->PrehandleAttributeDefinitions(block, reference)));
      blocks.push_back(reference->blockTableRecord());
    }
    helper->SynchronizeBlockAttributes(blocks);
  });
}

int moveLines(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase* db) {
    OdGeMatrix3d shift;
    shift.setTranslation(OdGeVector3d(5, 0, 0));
    helper->TransformSelectionSetObjectArray(db, modelSpace(db, "LINE"), shift);
  });
}

int flatShot(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument* document, CVyDatabase* db) {
    OdArray<OdSmartPtr<OdDbEntity>> entities;
    for (const OdDbObjectId& id : modelSpace(db))
      entities.push_back(OdDbEntity::cast(id.openObject()));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    const OdDbObjectId shot = helper->FlatShotEntities(space, OdSmartPtr<CVyDocument>(document), entities);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(shot.openObject());
    say(context,
        QStringLiteral("flat shot %1")
          .arg(block.isNull() ? QStringLiteral("none") : QString::fromStdWString(block->getName().str())));
  });
}

int offsets(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument*, CVyDatabase* db) {
    for (const OdDbObjectId& id : modelSpace(db, "LINE")) {
      OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
      double distance = 0.0;
      const int status =
        helper->GetSignedDistance(OdGePoint3d(5, 2, 0), curve.get(), OdGeVector3d::kZAxis, distance);
      say(context, QStringLiteral("offset %1 %2")
                     .arg(status == 0 ? QString::number(distance) : QStringLiteral("failed"))
                     .arg(helper->GetOffsetDistanceByObjectType(curve.get(), -1.5)));
    }
  });
}

// NORUTESTPANELS asks the helper to show every dock panel of the main window at the next start
// and writes "panels <count> forced <count>"; then it refreshes the document's layout tabs and
// status bar and writes "tabs updated".
int panels(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument* document, CVyDatabase*) {
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    QWidget* window = frame ? frame->GetVyWidget() : nullptr;
    int count = 0, forced = 0;
    if (window)
      for (QWidget* widget : window->findChildren<QWidget*>())
        if (auto* dock = dynamic_cast<CVyDockFrame*>(widget)) {
          ++count;
          helper->SetVisibleOnStartup(widget);
          forced += dock->GetForceVisibleRestart() ? 1 : 0;
        }
    helper->SetVisibleOnStartup(window);
    say(context, QStringLiteral("panels %1 forced %2").arg(count).arg(forced));
    helper->UpdateLayoutTabs(document);
    say(context, QStringLiteral("tabs updated"));
  });
}

// NORUTESTSHEETPICK has the helper pick one entity on the sheet and through its viewports, the
// engine asking for the point; NORUTESTSHEETPICKAT asks for the point first and hands it to the
// helper. Both write "sheet pick <code> <count> <DXF names>" and colour what was picked red.
int sheetPick(OdEdCommandContext* context, bool pointFirst)
{
  return withHelper(context, [&](CVyVLAPIHelper* helper, CVyDocument* document, CVyDatabase* db) {
    OdArray<OdGePoint3d> points;
    if (pointFirst) {
      OdEdUserIO* io = context->userIO();
      points.push_back(io->getPoint(OdString(L"Point to pick at: ")));
    }
    auto* own = new CVySelectionSetImplPrivate(document, false, false);
    own->SetDatabase(db);
    std::unique_ptr<CVySelectionSet> set(own);
    CVyString prompt(L"Select entity through a viewport: ");
    const int code = helper->DoPaperSpaceSelection(set, prompt, nullptr, points, nullptr, 0);
    auto* picked = dynamic_cast<CVySelectionSetImplPrivate*>(set.get());
    QStringList names;
    for (const OdDbObjectId& id : picked ? picked->GetIds() : std::vector<OdDbObjectId>()) {
      names << nameOf(id);
      if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
        entity->setColorIndex(1);
    }
    say(context,
        QStringLiteral("sheet pick %1 %2 %3").arg(code).arg(names.size()).arg(names.join(QLatin1Char(' '))));
  });
}

// NORUTESTMODELER asks the kernel's modeller extension about every 3D solid of model space and
// writes "modeller <none|loaded>", per solid "solid volume <v> lumps <n> edges <n> edge faces <n>
// vertices <n> extents <x,y,z>-<x,y,z>", then "null face type <t> edges <r>" and "line face type
// <t> edges <r>" for a null entity and a line, and with a scripted modeller failure armed
// "failure raised <code>" (or "failure not raised"). Before the failure it makes a 10 x 20 x 30 box
// and a cylinder with the kernel's helpers, adds both to model space and writes "box <size>
// extents <min>-<max> edges <n> edge faces <n>", "flat faces <n> at <heights> face edges <n>
// corner faces <n> corner edges <n>" and "cylinder faces <n> round <n> circle box <min>-<max>
// subtracted <status> volume <v>" (the box minus the cylinder apart from it).
int modellerQueries(OdEdCommandContext* context)
{
  return withHelper(context, [&](CVyVLAPIHelper*, CVyDocument*, CVyDatabase* db) {
    CVyImbraModelerExtension* ext = GetVyImbraModelerExtension();
    say(context, QStringLiteral("modeller %1").arg(ext ? QStringLiteral("loaded") : QStringLiteral("none")));
    if (!ext)
      return;
    auto pt = [](const OdGePoint3d& p) { return QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z); };
    OdDbEntityPtr first;
    for (const OdDbObjectId& id : modelSpace(db, "3DSOLID")) {
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(id.openObject());
      if (first.isNull())
        first = solid;
      OdDbSubentId edge(OdDbFullSubentPath::kEdgeSubentType, 1);
      OdArray<OdDbFullSubentPath> faces;
      ext->GetNeighborFacesToEdge(solid, edge, faces);
      std::vector<OdGePoint3d> points;
      ext->getVertices(solid, points);
      std::vector<OdDbCurvePtr> edges;
      ext->getEdgesFromEntity(solid, edges);
      OdGeExtents3d box;
      ext->getBBox(solid, box);
      say(context, QStringLiteral("solid volume %1 lumps %2 edges %3 edge faces %4 vertices %5 extents %6-%7")
                     .arg(ext->getVolume(solid))
                     .arg(ext->numLumbs(solid))
                     .arg(edges.size())
                     .arg(faces.size())
                     .arg(points.size())
                     .arg(pt(box.minPoint()), pt(box.maxPoint())));
    }
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbSubentId face(OdDbFullSubentPath::kFaceSubentType, 1);
    for (const auto& probe : {std::make_pair(QStringLiteral("null"), OdDbEntityPtr()),
                              std::make_pair(QStringLiteral("line"), OdDbEntityPtr(line))}) {
      std::vector<OdDbCurvePtr> edges;
      say(context, QStringLiteral("%1 face type %2 edges %3")
                     .arg(probe.first)
                     .arg(int(ext->getFaceType(probe.second, face)))
                     .arg(int(ext->getEdgesFromEntity(probe.second, edges))));
    }
    // A 10 x 20 x 30 box and a round cylinder of the kernel's helpers, added to model space.
    OdDbPolylinePtr rect = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    for (unsigned int i = 0; i < 4; ++i)
      rect->addVertexAt(i, corners[i]);
    rect->setClosed(true);
    OdResult status = eOk;
    OdDb3dSolidPtr box =
      VySolids::MakeSolidExtrude(rect, OdGePlane::kXYPlane, 30, OdGeVector3d::kZAxis, 0.0, status, true);
    OdDb3dSolidPtr cylinder =
      VySolids::MakeCylinder(OdGePoint3d(50, 0, 0), OdGeVector3d::kZAxis, 2, 10, status);
    if (box.isNull() || cylinder.isNull()) {
      say(context, QStringLiteral("kernel solids not made"));
      return;
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(box);
    space->appendOdDbEntity(cylinder);
    if (first.isNull())
      first = box;
    OdGePoint3d low, high;
    const bool boxed = VyBBox::minmaxBox(box.get(), low, high);
    OdGeExtents3d extents;
    ext->getBBox(box, extents);
    std::vector<OdDbCurvePtr> boxEdges;
    ext->getEdgesFromEntity(box, boxEdges);
    OdDbSubentId edge(OdDbFullSubentPath::kEdgeSubentType, 1);
    OdArray<OdDbFullSubentPath> besideEdge;
    ext->GetNeighborFacesToEdge(box, edge, besideEdge);
    say(context, QStringLiteral("box %1 extents %2-%3 edges %4 edge faces %5")
                   .arg(boxed ? pt(high - low.asVector()) : QStringLiteral("none"))
                   .arg(pt(extents.minPoint()), pt(extents.maxPoint()))
                   .arg(boxEdges.size())
                   .arg(besideEdge.size()));
    std::vector<OdDbSubentId> flats;
    std::vector<double> heights;
    const int found = ext->findPlaneFacesWithNormalZ(box, flats, heights, OdGeVector3d::kZAxis, 1e-6);
    QStringList levels;
    for (double h : heights)
      levels << QString::number(h);
    std::vector<OdDbCurvePtr> faceEdges;
    if (!flats.empty())
      ext->getEdgesFromFace(box, flats.front(), faceEdges, nullptr);
    OdDbSubentId corner(OdDbFullSubentPath::kVertexSubentType, 1);
    OdArray<OdDbFullSubentPath> cornerFaces, cornerEdges;
    ext->GetNeighborFacesToVertex(box, corner, cornerFaces);
    ext->GetNeighborEdgesToVertex(box, corner, cornerEdges);
    say(context, QStringLiteral("flat faces %1 at %2 face edges %3 corner faces %4 corner edges %5")
                   .arg(found)
                   .arg(levels.join(QLatin1Char(',')))
                   .arg(faceEdges.size())
                   .arg(cornerFaces.size())
                   .arg(cornerEdges.size()));
    int sides = 0;
    for (OdDbSubentId id : VySolids::getFaces(cylinder.get()))
      sides += ext->isCylindersurface(cylinder, id);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(5);
    OdGeExtents3d circleBox;
    ext->getBBoxCurve(circle, circleBox);
    OdDb3dSolidPtr rest = VySolids::subtractSolids(box.get(), cylinder.get(), status);
    say(context, QStringLiteral("cylinder faces %1 round %2 circle box %3-%4 subtracted %5 volume %6")
                   .arg(VySolids::getFaces(cylinder.get()).size())
                   .arg(sides)
                   .arg(pt(circleBox.minPoint()), pt(circleBox.maxPoint()))
                   .arg(int(status))
                   .arg(rest.isNull() ? 0.0 : ext->getVolume(rest)));
    acis_script_failure("api_get_faces", 0, "the faces could not be listed");
    try {
      ext->getFaceType(first, face);
      say(context, QStringLiteral("failure not raised"));
    } catch (const OdError& e) {
      say(context, QStringLiteral("failure raised %1").arg(int(e.code())));
    }
    acis_clear_scripted_failures();
  });
}

int sheetPickAsked(OdEdCommandContext* context) { return sheetPick(context, false); }
int sheetPickAt(OdEdCommandContext* context) { return sheetPick(context, true); }

} // namespace

// Regions, intersections, facets, rays, slices and offsets (solidregionqueries.cpp).
int noruTestRegions(OdEdCommandContext* context);
int noruTestOffsetCurve(OdEdCommandContext* context);

namespace
{
class SolidHelperModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTEST"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTSOLIDS"), solidOperations),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPICKCOLOR"), pickColor),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTUCS"), ucsHistory),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLISPNAME"), lispName),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSAVEAS"), saveAs),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLAYOUTS"), layouts),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTATTRIBUTES"), attributes),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTMOVE"), moveLines),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTFLATSHOT"), flatShot),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTOFFSET"), offsets),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPANELS"), panels),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETPICK"), sheetPickAsked),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETPICKAT"), sheetPickAt),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTMODELER"), modellerQueries),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTREGIONS"), noruTestRegions),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTOFFSETCURVE"), noruTestOffsetCurve)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SolidHelperModule)
