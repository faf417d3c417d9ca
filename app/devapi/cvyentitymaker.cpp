// The entity maker: entity lists become entities, and sequences of lists become polylines,
// inserts with attributes and block definitions.
#include "devapi/cvyentitymaker.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbDimension.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbLinetypeTable.h"
#include "DbMInsertBlock.h"
#include "DbPolyline.h"
#include "DbMText.h"
#include "DbPolylines.h"
#include "DbProxyEntity.h"
#include "DbRegAppTable.h"
#include "OdError.h"
#include "RxClass.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyeditedblock.h"
#include "cvyaccessors.h"
#include "cvyactionmacro.h"
#include "cvyactionrecord.h"
#include "cvylayoutcontrol.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// The custom action a detailed recording keeps for a layout made ready by entmake.
constexpr int kPrepareLayoutAction = 13;

// The dialect's error numbers of refused entity lists.
constexpr int kErrnoZero = 21;
constexpr int kErrnoOutOfRange = 22;
constexpr int kErrnoBadLayer = 25;
constexpr int kErrnoBadLinetype = 26;
constexpr int kErrnoBadBlockName = 39;
constexpr int kErrnoMandatoryMissing = 47;
constexpr int kErrnoUnknownApp = 48;

// Beyond this a coordinate is no drawing's.
constexpr double kCoordinateBound = 1e15;

QString tr(const char* text) { return QCoreApplication::translate("CVyEntityMaker", text); }

// A refused list: its error number, and why on the command line.
int refuse(CVyAPIImpl* api, int errorNumber, const QString& reason)
{
  // Returning QPX_ERROR from here lets a check end with "return refuse(...)" and be sure that
  // number and message belong together. Without a hub the number is still set and the message is
  // dropped.
  api->setERRNO(errorNumber);
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(CVyString(QStringLiteral("\n") + reason + QLatin1Char('\n')));
  return QPX_ERROR;
}

// Why a group's value cannot be stored: not finite, or a coordinate past the bound; empty when
// it can.
QString badValueOf(const qpx_resbufW* node)
{
  int count = 0;
  // The group's code decides what its value is read as. Strings, integers and other kinds fall to
  // the default and pass, since there is nothing in them to measure here.
  switch (VyQpxKind(node->type)) {
  case QPX_T_REAL:
  case QPX_T_ANGLE:
  case QPX_T_ORIENTATION:
    if (!std::isfinite(node->value.real))
      return tr("The value of group %1 is not a finite number.").arg(node->type);
    // Radii, heights, widths and scales are held to the bound of points.
    if (node->type >= 40 && node->type <= 48 && std::fabs(node->value.real) > kCoordinateBound)
      return tr("The value of group %1 lies past the drawing's bound of %2.")
        .arg(node->type)
        .arg(kCoordinateBound);
    // A real outside codes 40 to 48 needs just to be finite: 2e15 is refused in group 40 but
    // accepted in a group 50 that holds an angle.
    return QString();
  // A two-dimensional point has its first two coordinates looked at; the third is ignored, as it
  // need not have been filled in.
  case QPX_T_POINT:
    count = 2;
    break;
  case QPX_T_POINT3D:
    count = 3;
    break;
  default:
    return QString();
  }
  for (int i = 0; i < count; ++i) {
    const double value = node->value.point[i];
    // This has to come before the bound: NaN compares false with every number, so the test below
    // would let it through.
    if (!std::isfinite(value))
      return tr("The point of group %1 is not made of finite numbers.").arg(node->type);
    if (std::fabs(value) > kCoordinateBound)
      return tr("The point of group %1 lies past the drawing's bound of %2.").arg(node->type).arg(kCoordinateBound);
  }
  return QString();
}

// The first node of a code behind the list's first node.
const qpx_resbufW* groupOf(const qpx_resbufW* list, int code)
{
  // The search starts behind the type node, so it wants a list as the caller of entmake gave it,
  // not one already advanced by list->next. A null list gives null, which spares the callers a
  // check of their own.
  for (const qpx_resbufW* node = list ? list->next : nullptr; node; node = node->next)
    if (node->type == code)
      return node;
  return nullptr;
}

// A list without group 70 counts as flags 0. That makes a POLYLINE a 2D polyline, a VERTEX a 2D
// vertex and a DIMENSION a rotated one.
int flagsOf(const qpx_resbufW* list)
{
  const qpx_resbufW* node = groupOf(list, 70);
  return node ? node->value.shortValue : 0;
}

// The bits are tested in a fixed order and the first hit wins, so other bits may be set beside
// them. Flags 9 (8 + 1) give a 3D polyline, flags 1 a 2D polyline, and 64 wins over 16 if both are
// there.
OdRxClass* polylineClass(int flags)
{
  if (flags & 64)
    return OdDbPolyFaceMesh::desc();
  if (flags & 16)
    return OdDbPolygonMesh::desc();
  if (flags & 8)
    return OdDb3dPolyline::desc();
  return OdDb2dPolyline::desc();
}

// Bit 128 must be tested first, because bit 64 means something else beside it: 192 (128 + 64) is a
// polyface vertex, 128 alone a face record, and 64 alone a vertex of a polygon mesh.
OdRxClass* vertexClass(int flags)
{
  if (flags & 128)
    return (flags & 64) ? OdDbPolyFaceMeshVertex::desc() : OdDbFaceRecord::desc();
  if (flags & 64)
    return OdDbPolygonMeshVertex::desc();
  if (flags & 32)
    return OdDb3dPolylineVertex::desc();
  return OdDb2dVertex::desc();
}

// Whether a vertex of that class belongs in a polyline of that class.
bool vertexFits(OdRxClass* polyline, OdRxClass* vertex)
{
  // The classes are compared for identity, not by derivation. A polyface mesh is the one polyline
  // that takes two classes, its vertices and its face records.
  if (polyline == OdDb2dPolyline::desc())
    return vertex == OdDb2dVertex::desc();
  if (polyline == OdDb3dPolyline::desc())
    return vertex == OdDb3dPolylineVertex::desc();
  if (polyline == OdDbPolyFaceMesh::desc())
    return vertex == OdDbPolyFaceMeshVertex::desc() || vertex == OdDbFaceRecord::desc();
  if (polyline == OdDbPolygonMesh::desc())
    return vertex == OdDbPolygonMeshVertex::desc();
  return false;
}

// The class of reference an INSERT list asks for; false when it names no block. The scan ends at
// the first group 70 or 71, as the reader of the list does.
bool insertClass(const qpx_resbufW* list, OdRxClass*& cls)
{
  // A group 2 behind the first group 70 or 71 is not reached, and the list then counts as naming
  // no block.
  bool named = false;
  cls = OdDbBlockReference::desc();
  for (const qpx_resbufW* node = list ? list->next : nullptr; node; node = node->next) {
    if (node->type == 2)
      named = true;
    if (node->type == 70 || node->type == 71) {
      // A count of 1 is an ordinary insert. With 70 = 3 the list asks for an array of inserts,
      // which needs the other class.
      if (node->value.shortValue > 1)
        cls = OdDbMInsertBlock::desc();
      break;
    }
  }
  return named;
}

OdDbEntityPtr createEntity(OdRxClass* cls)
{
  // The result is null for a null class and for a class that does not create an entity, so callers
  // test it before use.
  return cls ? OdDbEntity::cast(cls->create()) : OdDbEntityPtr();
}
} // namespace

// ---- Kept lists --------------------------------------------------------------------------------

CVyEntityMaker::CVyBlockEntity::CVyBlockEntity(CVyAPIImpl* api, int type, qpx_resbufW* list)
  : m_api(api), m_type(type), m_list(list)
{
}

// A record owns its lists and frees them in its destructor. Records are copied when they move into
// m_blockContents and may be copied when a vector grows, so each copy needs lists of its own, or
// the same nodes would be released twice.
CVyEntityMaker::CVyBlockEntity::CVyBlockEntity(const CVyBlockEntity& other)
  : m_api(other.m_api), m_type(other.m_type), m_list(nullptr)
{
  if (other.m_list)
    m_api->qpx_copyresbufW(other.m_list, &m_list);
  for (const qpx_resbufW* sub : other.m_subLists) {
    qpx_resbufW* copy = nullptr;
    m_api->qpx_copyresbufW(sub, &copy);
    m_subLists.push_back(copy);
  }
}

CVyEntityMaker::CVyBlockEntity& CVyEntityMaker::CVyBlockEntity::operator=(const CVyBlockEntity& other)
{
  // Without this an assignment to itself would release the lists first and then copy from what was
  // released.
  if (this == &other)
    return *this;
  // The old lists go back through the old m_api, before that pointer is replaced below.
  release();
  CVyBlockEntity copy(other);
  m_api = copy.m_api;
  m_type = copy.m_type;
  // The swap hands the fresh lists over and leaves the local copy with the emptied members, so its
  // destructor has nothing to free.
  std::swap(m_list, copy.m_list);
  std::swap(m_subLists, copy.m_subLists);
  return *this;
}

CVyEntityMaker::CVyBlockEntity::~CVyBlockEntity() { release(); }

void CVyEntityMaker::CVyBlockEntity::release()
{
  if (m_list)
    m_api->qpx_relrbW(m_list);
  // Setting the pointer to null and clearing the vector leave an empty record, so the destructor
  // can call this again after an assignment has done so.
  m_list = nullptr;
  for (qpx_resbufW* sub : m_subLists)
    m_api->qpx_relrbW(sub);
  m_subLists.clear();
}

// ---- The maker ---------------------------------------------------------------------------------

CVyEntityMaker::CVyEntityMaker(CVyAPIImpl* api) : m_api(api)
{
  // These are the names that steer a sequence or need a step of their own. Any other name is
  // sorted by GetMakeModeW into table record or plain entity.
  m_kinds = {{CVyString(L"DIMENSION"), kDimension}, {CVyString(L"VERTEX"), kVertex},
             {CVyString(L"ATTRIB"), kAttrib},       {CVyString(L"SEQEND"), kSeqEnd},
             {CVyString(L"ENDBLK"), kEndBlk},       {CVyString(L"POLYLINE"), kPolyline},
             {CVyString(L"INSERT"), kInsert},       {CVyString(L"BLOCK"), kBlock}};
}

CVyEntityMaker::~CVyEntityMaker()
{
  // The raw lists have to be freed by hand. The polyline, insert and block records free theirs
  // through their own destructors.
  for (qpx_resbufW* list : m_attributes)
    m_api->qpx_relrbW(list);
  if (m_blockHeader)
    m_api->qpx_relrbW(m_blockHeader);
}

void CVyEntityMaker::Clear()
{
  // The current list is forgotten, not released: unlike the copies below, the maker does not own
  // it.
  m_list = nullptr;
  m_made = OdDbObjectId();
  m_state = kNone;
  if (m_blockHeader)
    m_api->qpx_relrbW(m_blockHeader);
  m_blockHeader = nullptr;
  m_blockRecord.release();
  m_blockContents.clear();
  m_polylineRecord.clear();
  m_blockPolylineRecord.clear();
  m_blockInsertRecord.clear();
  for (qpx_resbufW* list : m_attributes)
    m_api->qpx_relrbW(list);
  m_attributes.clear();
  m_insert = OdDbObjectId();
}

// The copy belongs to the caller, who must hand it to a record, keep it in a member that is
// released later, or release it. Null stands both for no list and for a failed copy.
qpx_resbufW* CVyEntityMaker::copyOf(const qpx_resbufW* list) const
{
  qpx_resbufW* copy = nullptr;
  if (!list || m_api->qpx_copyresbufW(list, &copy) != QPX_OK)
    return nullptr;
  return copy;
}

void CVyEntityMaker::erase(const OdDbObjectId& id) const
{
  // Callers clean up with whatever id they hold, and it is null when the failure came before the
  // append.
  if (id.isNull())
    return;
  // This runs on paths that have already failed. An exception thrown here would replace the error
  // the caller is about to report, so it is swallowed.
  try {
    if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite))
      object->erase(true);
  } catch (const OdError&) {
  }
}

int CVyEntityMaker::GetMakeModeW(const qpx_resbufW* list, int& kind) const
{
  kind = kNone;
  if (!list)
    return QPX_ERROR;
  CVyString name;
  const int found = m_api->GetDXFName(list, name);
  // The reader's own code is passed on unchanged, with kind left at kNone.
  if (found != QPX_OK)
    return found;
  auto hit = m_kinds.find(name);
  if (hit != m_kinds.end()) {
    kind = hit->second;
    return QPX_OK;
  }
  OdDbObjectId table;
  // Just the existence of such a table matters here; its id is dropped. SetMakeMode has no step
  // for kTableRecord and answers QPX_ERROR to it, so table records need another path.
  kind = m_api->GetTableUtils().GetTableByName(name, table) == QPX_OK ? kTableRecord : kEntity;
  return QPX_OK;
}

// One list is taken one step further here. m_state holds the last kind together with the bits of
// the sequences still open, so the values of the kinds must keep clear of those three bits. The
// open bits choose which kinds are accepted, and each step works on m_list, which must be set
// before the call.
int CVyEntityMaker::SetMakeMode(int kind)
{
  // This decides for every sequence step below whether it records for the open block or works on
  // the drawing itself.
  const bool inBlock = (m_state & kBlockOpen) != 0;
  if ((m_state & kInsertOpen) && kind != kAttrib && kind != kSeqEnd && kind != kNone)
    endInsertEarly();
  // The bits are read after endInsertEarly, which may have taken the insert's away. An INSERT
  // followed by a LINE thus reaches the plain branch, or the block's branch inside a definition,
  // instead of being refused by the insert's.
  const int open = m_state & (kPolylineOpen | kInsertOpen | kBlockOpen);
  int flags = open;
  int result = QPX_ERROR;
  // The innermost sequence is asked first. A polyline inside a block has both bits set, and if the
  // block came first its VERTEX would find no case there. A kind the open sequence does not know
  // leaves the result at QPX_ERROR.
  if (open & kPolylineOpen) {
    if (kind == kVertex) {
      result = DoPolylineVertex(inBlock);
    } else if (kind == kSeqEnd) {
      result = DoPolylineEnd(inBlock);
      // The bit goes out of the local flags alone; m_state takes them over below if the step
      // succeeded, and a failure drops all the bits anyway.
      flags &= ~kPolylineOpen;
    }
  } else if (open & kInsertOpen) {
    if (kind == kAttrib) {
      result = DoInsertAttribute(inBlock);
    } else if (kind == kSeqEnd) {
      result = DoInsertEnd(inBlock);
      flags &= ~kInsertOpen;
    }
  } else if (open & kBlockOpen) {
    switch (kind) {
    case kEntity:
      result = DoBlockEntity(CVyBlockEntity::kPlain);
      break;
    case kDimension:
      result = DoBlockEntity(CVyBlockEntity::kDimension);
      break;
    case kEndBlk:
      result = DoBlockEnd();
      flags &= ~kBlockOpen;
      break;
    case kPolyline:
      // Inside a block the two bits stand side by side, so after the polyline's SEQEND the block
      // is still open.
      result = DoPolylineBegin(true);
      flags |= kPolylineOpen;
      break;
    case kInsert:
      result = DoInsertBegin(true);
      flags |= kInsertOpen;
      break;
    default:
      break;
    }
  } else if (kind != kNone) {
    switch (kind) {
    case kEntity:
      // DoEntityNormal and MakeDimensionW do not start the undo step themselves, so it is started
      // here. The sequence steps that write to the drawing start their own.
      m_api->StartUndo();
      result = DoEntityNormal();
      break;
    case kDimension: {
      m_api->StartUndo();
      OdDbObjectId id;
      // The null owner makes MakeDimensionW choose the space of the current layout.
      result = MakeDimensionW(m_list, OdDbObjectId(), id);
      if (result == QPX_OK)
        m_made = id;
      break;
    }
    case kPolyline:
      result = DoPolylineBegin(false);
      flags |= kPolylineOpen;
      break;
    case kInsert:
      result = DoInsertBegin(false);
      flags |= kInsertOpen;
      break;
    case kBlock:
      result = DoBlockBegin();
      flags |= kBlockOpen;
      break;
    default:
      break;
    }
  }
  // An anonymous block's end answers with its name to read: a success that closes the block.
  if (result == QPX_OK || (kind == kEndBlk && result == QPX_KEYWORD)) {
    // After BLOCK and then LINE this is kEntity | kBlockOpen, so the next list goes to the block's
    // branch again.
    m_state = kind | flags;
    return result;
  }
  // A refused attribute is only left out: the insert's sequence stays open for the attributes
  // it has taken and those still to come, and the SEQEND makes them.
  if (kind == kAttrib && (open & kInsertOpen))
    return result;
  // A failure abandons every open sequence; nothing half made stays.
  m_state = kEntity;
  // The block's record, header and contents are not touched here. With kBlockOpen gone no step
  // reaches them, and the next DoBlockBegin or Clear disposes of them.
  m_polylineRecord.clear();
  m_blockPolylineRecord.clear();
  m_blockInsertRecord.clear();
  for (qpx_resbufW* list : m_attributes)
    m_api->qpx_relrbW(list);
  m_attributes.clear();
  m_insert = OdDbObjectId();
  return result;
}

// An insert without attributes need not be followed by a SEQEND, so the next list of another kind
// closes it here.
void CVyEntityMaker::endInsertEarly()
{
  m_state &= ~kInsertOpen;
  // In a block the insert exists just as a record and has to move to the contents now, with the
  // attributes it has taken, or it would be lost. Outside a block DoInsertBegin has already put it
  // in the drawing.
  if ((m_state & kBlockOpen) && !m_blockInsertRecord.empty()) {
    m_blockContents.push_back(m_blockInsertRecord.front());
    m_blockInsertRecord.clear();
  }
  for (qpx_resbufW* list : m_attributes)
    m_api->qpx_relrbW(list);
  m_attributes.clear();
  m_insert = OdDbObjectId();
}

// ---- Writing lists -----------------------------------------------------------------------------

int CVyEntityMaker::ModifyEntityW(const qpx_resbufW* list, OdDbObject* object, bool mergeXData)
{
  if (!object)
    return QPX_ERROR;
  OdDbDatabase* db = object->database();
  // The owner is remembered before the list is applied, as a group of the list may set another
  // one. An object not yet in a database has none to keep.
  const OdDbObjectId owner = object->isDBRO() ? object->ownerId() : OdDbObjectId();
  // The transaction makes the list all or nothing: a refusal halfway through takes back the groups
  // already applied and a layer made for them.
  if (db)
    db->startTransaction();
  int result = QPX_ERROR;
  // Objects that are no entities skip the checks and the making of a layer, and go straight to the
  // reader.
  const bool entity = !OdDbEntity::cast(object).isNull();
  try {
    // The names and values are checked before anything is written, so a refused list does not get
    // as far as making its layer.
    result = entity ? checkEntityList(db, list, object) : QPX_OK;
    if (result == QPX_OK && entity)
      result = makeLayerNamed(db, list);
    if (result == QPX_OK) {
      result = m_api->ModifyEntityW(object, list, mergeXData);
      // A polyline list whose vertices do not make one (a count the groups do not fill) says why.
      if (result != QPX_OK && OdDbPolyline::cast(object).get()) {
        // The points are counted in the list, not in the object. One group 10 gives 1 and the
        // message; with two or more the reader failed for another reason, and its own result
        // stands.
        int vertices = 0;
        for (const qpx_resbufW* node = list; node; node = node->next)
          vertices += node->type == 10 ? 1 : 0;
        if (vertices < 2)
          result = refuse(m_api, kErrnoZero, tr("A polyline needs at least two vertices."));
      }
    }
    // The shape is judged after the list has been applied, because a modification may give one end
    // of a line and leave the other as it was.
    if (result == QPX_OK && entity)
      result = checkEntityShape(list, object);
    // The object goes back under the owner it had on entry. Vertices must therefore have been
    // given their polyline as owner before they come here.
    if (result == QPX_OK && !owner.isNull() && object->ownerId() != owner)
      object->setOwnerId(owner);
  } catch (const OdError&) {
    // The exception stops here so that the transaction below is closed on this path too.
    result = QPX_ERROR;
  }
  if (db) {
    if (result == QPX_OK)
      db->endTransaction();
    else
      db->abortTransaction();
  }
  return result;
}

int CVyEntityMaker::makeLayerNamed(OdDbDatabase* db, const qpx_resbufW* list) const
{
  // The last group 8 before the extended data: the reader takes the common groups in order.
  const qpx_resbufW* node = nullptr;
  // Group -3 opens the extended data, and nothing behind it can name the entity's layer.
  for (const qpx_resbufW* at = list; at && at->type != -3; at = at->next)
    if (at->type == 8)
      node = at;
  // A list without a layer group leaves the entity on the layer it has.
  if (!db || !node)
    return QPX_OK;
  const OdString name(node->value.string ? node->value.string : L"");
  if (!VyIsValidSymbolName(std::wstring(name.c_str()), true)) {
    m_api->setERRNO(kErrnoBadLayer);
    return QPX_ERROR;
  }
  // The table is opened for reading and upgraded further down just when a layer has to be added,
  // so naming an existing layer asks for no write access.
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  if (layers.isNull())
    return QPX_ERROR;
  if (!name.isEmpty() && !layers->getAt(name).isNull())
    return QPX_OK;
  // A new layer of that name, as entmake has always made one; a name no layer may have is
  // refused rather than put on layer 0.
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  try {
    // The name is set before the record joins the table, so a name the library refuses throws
    // while the table is still untouched.
    layer->setName(name);
    layers->upgradeOpen();
    layers->add(layer);
  } catch (const OdError&) {
    m_api->setERRNO(kErrnoBadLayer);
    return QPX_ERROR;
  }
  return QPX_OK;
}

namespace
{
bool isRecordOf(OdDbDatabase* db, const OdDbObjectId& tableId, const wchar_t* name)
{
  // A missing or empty name counts as no record, so a group 6 without a string is refused like an
  // unknown linetype.
  if (!name || !*name)
    return false;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table && !table->getAt(OdString(name)).isNull();
}

// Unlike groupOf this looks at the first node as well: the lists that come here from ModifyEntityW
// already start behind the type node. The flag tells a value of 0.0 from a group that is not
// there.
double realOf(const qpx_resbufW* list, int code, bool& found)
{
  for (const qpx_resbufW* node = list; node; node = node->next)
    if (node->type == code) {
      found = true;
      return node->value.real;
    }
  found = false;
  return 0.0;
}

bool hasGroup(const qpx_resbufW* list, int code)
{
  for (const qpx_resbufW* node = list; node; node = node->next)
    if (node->type == code)
      return true;
  return false;
}
} // namespace

int CVyEntityMaker::checkEntityList(OdDbDatabase* db, const qpx_resbufW* list, const OdDbObject* object) const
{
  // Names can be looked up just in a database, so an object outside one passes here with none of
  // its groups checked. The makers therefore append an object before they apply its list.
  if (!db)
    return QPX_OK;
  // Group 2 names a block just in a reference. In an attribute it is the tag, which no table knows
  // and which must not be looked up.
  const bool reference = object->isKindOf(OdDbBlockReference::desc());
  bool inXData = false;
  for (const qpx_resbufW* node = list; node; node = node->next) {
    int errno_ = 0;
    QString reason;
    // From here on the application names are checked and the other groups of the extended data are
    // passed over.
    if (node->type == -3)
      inXData = true;
    else if (inXData && node->type == 1001) {
      if (!isRecordOf(db, db->getRegAppTableId(), node->value.string)) {
        errno_ = kErrnoUnknownApp;
        reason = tr("The application %1 is not registered.").arg(CVyString(node->value.string).toQString());
      }
    } else if (inXData)
      continue;
    else if (node->type == 62) {
      // The range takes in 0 for by block and 256 for by layer. A value of 300 or -1 is refused
      // with error 22.
      if (node->value.shortValue < 0 || node->value.shortValue > 256) {
        errno_ = kErrnoOutOfRange;
        reason = tr("The colour %1 is not from 0 to 256.").arg(node->value.shortValue);
      }
    } else if (node->type == 6) {
      // A linetype has to be there already, whereas a layer that is missing is made by
      // makeLayerNamed.
      if (!isRecordOf(db, db->getLinetypeTableId(), node->value.string)) {
        errno_ = kErrnoBadLinetype;
        reason = tr("The linetype %1 is not loaded.").arg(CVyString(node->value.string).toQString());
      }
    } else if (node->type == 2 && reference) {
      if (!isRecordOf(db, db->getBlockTableId(), node->value.string)) {
        errno_ = kErrnoBadBlockName;
        reason = tr("The block %1 is not defined.").arg(CVyString(node->value.string).toQString());
      }
    } else {
      // An empty answer means the value can be stored. The group falls under the out of range
      // number whether it was not finite or too large.
      reason = badValueOf(node);
      if (!reason.isEmpty())
        errno_ = kErrnoOutOfRange;
    }
    // The first refusal ends the scan, so a list with several bad groups gives one number and one
    // message.
    if (errno_)
      return refuse(m_api, errno_, reason);
  }
  return QPX_OK;
}

int CVyEntityMaker::checkEntityShape(const qpx_resbufW* list, const OdDbObject* object) const
{
  // The 1.0 stands for every type that has no radius, so that the test below passes them.
  double radius = 1.0;
  if (const OdDbCircle* circle = OdDbCircle::cast(object).get())
    radius = circle->radius();
  else if (const OdDbArc* arc = OdDbArc::cast(object).get())
    radius = arc->radius();
  bool given = false;
  // What counts is whether the list gave a group 40; the value comes from the object, as it stands
  // after the list. A modification that does not touch the radius is thus not judged by it.
  realOf(list, 40, given);
  if (given && !(radius > 0.0))
    return refuse(m_api, radius == 0.0 ? kErrnoZero : kErrnoOutOfRange, tr("The radius must be positive."));
  // The ends are compared when the list gave at least one of them, so a change of colour alone
  // does not fail on a line that was already without length.
  if (const OdDbLine* line = OdDbLine::cast(object).get())
    if ((hasGroup(list, 10) || hasGroup(list, 11)) && line->startPoint() == line->endPoint())
      return refuse(m_api, kErrnoZero, tr("The line has no length: its start is its end."));
  // This is asked whatever groups the list held, as the vertex count is that of the finished
  // object.
  if (const OdDbPolyline* polyline = OdDbPolyline::cast(object).get())
    if (polyline->numVerts() < 2)
      return refuse(m_api, kErrnoZero, tr("A polyline needs at least two vertices."));
  if (const OdDbMText* text = OdDbMText::cast(object).get()) {
    // A height of 0 gives error 21 and a negative one 22, the same split as for the radius above.
    const double height = text->textHeight();
    if (hasGroup(list, 40) && !(height > 0.0))
      return refuse(m_api, height == 0.0 ? kErrnoZero : kErrnoOutOfRange,
                    tr("The text height must be positive."));
    const int attachment = text->attachment();
    if (hasGroup(list, 71) && (attachment < 1 || attachment > 9))
      return refuse(m_api, kErrnoOutOfRange, tr("The attachment %1 is not from 1 to 9.").arg(attachment));
  }
  return QPX_OK;
}

int CVyEntityMaker::checkRequiredGroups(const qpx_resbufW* list) const
{
  // The groups the dialect asks of a new entity of these types before it makes one.
  static const std::map<std::wstring, std::vector<int>> required = {
    {L"LINE", {10, 11}},         {L"3DLINE", {10, 11}},   {L"CIRCLE", {10, 40}},
    {L"ARC", {10, 40, 50, 51}},  {L"POINT", {10}},        {L"TEXT", {1, 10, 40}},
    {L"ATTRIB", {1, 2, 10, 40}}, {L"INSERT", {2, 10}},    {L"ELLIPSE", {10, 11, 40}},
    {L"RAY", {10, 11}},          {L"XLINE", {10, 11}},    {L"MTEXT", {1, 10}},
  };
  // This needs the whole list: GetDXFName reads the type from it, and groupOf steps over the first
  // node.
  CVyString name;
  if (m_api->GetDXFName(list, name) != QPX_OK)
    return QPX_ERROR;
  auto hit = required.find(name.str());
  // A type that is not in the table has no group demanded here and is left to the checks of
  // ModifyEntityW.
  if (hit == required.end())
    return QPX_OK;
  // The groups are tried in the table's order and the first one missing is reported: a CIRCLE with
  // neither centre nor radius hears of group 10.
  for (int code : hit->second)
    if (!groupOf(list, code))
      return refuse(m_api, kErrnoMandatoryMissing,
                    tr("The %1 lacks its group %2.").arg(name.toQString()).arg(code));
  return QPX_OK;
}

int CVyEntityMaker::GetRxClassByDXFName(const CVyString& name, OdRxClass*& rxClass)
{
  rxClass = nullptr;
  auto cached = m_classes.find(name);
  if (cached != m_classes.end()) {
    // Names that found no class are cached as null too, and are refused here without a second
    // search.
    rxClass = cached->second;
    return rxClass ? QPX_OK : QPX_ERROR;
  }
  const std::wstring& text = name.str();
  if (text == L"ACAD_ZOMBIE_ENTITY")
    rxClass = OdDbProxyEntity::desc();
  else if (text == L"ACAD_ZOMBIE_OBJECT")
    rxClass = OdDbProxyObject::desc();
  else if (text == L"3DLINE")
    rxClass = OdDbLine::desc();
  else if (text == L"ATTBLOCKREF" || text == L"BLOCKREF")
    rxClass = OdDbBlockReference::desc();
  else if (!text.empty()) {
    OdRxClassPtr found = odrxClassByDxfName(name.toOdString());
    // The class found counts just when its own DXF name is exactly the one asked for, so an
    // approximate hit does not make an entity of another type.
    if (!found.isNull() && found->dxfName() == name.toOdString())
      rxClass = found.get();
  }
  m_classes[name] = rxClass;
  return rxClass ? QPX_OK : QPX_ERROR;
}

int CVyEntityMaker::MakeEntityW(const qpx_resbufW* list, const OdDbObjectId& owner, OdDbObjectPtr& object,
                                OdDbObjectId& id)
{
  // Both results are emptied first, so that a caller who gets a failure does not hold an object or
  // id of an earlier call.
  object.release();
  id = OdDbObjectId();
  CVyString name;
  if (m_api->GetDXFName(list, name) != QPX_OK || checkRequiredGroups(list) != QPX_OK)
    return QPX_ERROR;
  OdRxClass* cls = nullptr;
  if (GetRxClassByDXFName(name, cls) != QPX_OK)
    return QPX_ERROR;
  // Blocks, tables and the parts of a sequence are made by their own steps.
  if (cls->isDerivedFrom(OdDbSymbolTableRecord::desc()) || cls->isDerivedFrom(OdDbSymbolTable::desc()) ||
      cls->isDerivedFrom(OdDbVertex::desc()) || cls->isDerivedFrom(OdDbSequenceEnd::desc()))
    return QPX_ERROR;
  OdDbDatabase* db = m_api->GetVyDatabase();
  OdDbObjectPtr made;
  try {
    made = OdDbObject::cast(cls->create());
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (made.isNull() || !db)
    return QPX_ERROR;
  try {
    // An owner that is no block table record gives null here, and the object then goes to the
    // database instead of a block.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite));
    OdDbEntity* entity = OdDbEntity::cast(made).get();
    if (block && entity) {
      // The defaults go in before the list, so that the layer, colour or linetype the list names
      // overrides them.
      entity->setDatabaseDefaults(db);
      id = block->appendOdDbEntity(entity);
    } else {
      // Objects that are no entities end up here: they become part of the database without an
      // owner of their own set at this point.
      id = db->addOdDbObject(made);
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  // The object must be in the database by now, as ModifyEntityW takes its transaction and its
  // checks from the object's database. The type node is stepped over.
  const int result = ModifyEntityW(list->next, made.get(), false);
  if (result != QPX_OK) {
    // What the list could not describe does not stay in the drawing.
    erase(id);
    // The append took place outside ModifyEntityW's transaction, so its abort did not undo it;
    // hence the erase, and the id that must not be handed out.
    id = OdDbObjectId();
    return result;
  }
  object = made;
  return QPX_OK;
}

int CVyEntityMaker::MakeDimensionW(const qpx_resbufW* list, const OdDbObjectId& owner, OdDbObjectId& id)
{
  id = OdDbObjectId();
  CVyString name;
  if (m_api->GetDXFName(list, name) != QPX_OK || name.str() != L"DIMENSION")
    return QPX_ERROR;
  OdRxClass* cls = nullptr;
  // The low four bits hold the type and the higher ones are separate flags. With 70 = 33 (32 + 1)
  // the rest is 1, an aligned dimension; with 70 = 160 it is 0, a rotated one.
  switch (flagsOf(list) & 15) {
  case 0:
    cls = OdDbRotatedDimension::desc();
    break;
  case 1:
    cls = OdDbAlignedDimension::desc();
    break;
  case 2:
    cls = OdDb2LineAngularDimension::desc();
    break;
  case 3:
    cls = OdDbDiametricDimension::desc();
    break;
  case 4:
    cls = OdDbRadialDimension::desc();
    break;
  case 5:
    cls = OdDb3PointAngularDimension::desc();
    break;
  case 6:
    cls = OdDbOrdinateDimension::desc();
    break;
  default:
    return 0;
  }
  OdDbDatabase* db = m_api->GetVyDatabase();
  OdDbEntityPtr dimension = createEntity(cls);
  if (!db || dimension.isNull())
    return QPX_ERROR;
  OdDbObjectId block = owner;
  // DoBlockEnd passes the block being defined; a dimension on its own comes with a null owner and
  // goes to the current layout.
  if (block.isNull())
    block = layoutBlock(db->currentLayoutId());
  try {
    dimension->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (!space)
      return QPX_ERROR;
    id = space->appendOdDbEntity(dimension);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (ModifyEntityW(list->next, dimension.get(), false) != QPX_OK) {
    erase(id);
    id = OdDbObjectId();
    return QPX_ERROR;
  }
  return QPX_OK;
}

// ---- Layouts -----------------------------------------------------------------------------------

// In a block-editing session what is made goes to the edited block, which stands for the spaces.
OdDbObjectId CVyEntityMaker::layoutBlock(const OdDbObjectId& layout) const
{
  OdDbDatabase* db = m_api->GetVyDatabase();
  try {
    // The layout's block goes through SpaceFor rather than being used directly, or the result
    // would bypass the block being edited.
    if (OdDbLayoutPtr opened = OdDbLayout::cast(layout.openObject()))
      return VyEditedBlock::SpaceFor(db, opened->getBlockTableRecordId());
  } catch (const OdError&) {
  }
  // A layout that could not be opened, by a null result or an exception, falls back to the active
  // layout. The id is null just without a database to ask, or if SpaceFor gives none.
  return db ? VyEditedBlock::SpaceFor(db, db->getActiveLayoutBTRId()) : OdDbObjectId();
}

int CVyEntityMaker::GetLayoutIdSpecifiedByDXF(OdDbObjectId& layout) const
{
  OdDbDatabase* db = m_api->GetVyDatabase();
  layout = OdDbObjectId();
  if (!db)
    return QPX_OK;
  if (const qpx_resbufW* node = groupOf(m_list, 410)) {
    if (node->value.string) {
      // A name no layout has is no error: the search falls through to the current layout below.
      layout = db->findLayoutNamed(OdString(node->value.string));
      if (!layout.isNull())
        return QPX_OK;
    }
  }
  // Every path answers QPX_OK, which is why the callers look at the layout alone.
  layout = db->currentLayoutId();
  return QPX_OK;
}

int CVyEntityMaker::CheckLayout(const OdDbObjectId& layout) const
{
  CVyString name;
  try {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layoutBlock(layout).openObject());
    if (block.isNull())
      return QPX_ERROR;
    // A session's block is no layout to make ready.
    if (!block->newIterator()->done() || !block->isLayout())
      return QPX_OK;
    // Just an empty block that belongs to a layout comes this far; the others have been passed as
    // ready above.
    OdDbLayoutPtr opened = OdDbLayout::cast(layout.openObject());
    if (opened.isNull())
      return QPX_ERROR;
    name = CVyString(opened->getLayoutName());
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  // The first entity of a layout finds it ready; a detailed recording notes that it was made so.
  CVyDocument* active = nullptr;
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyDocumentManager* manager = hub->GetVyDocumentManager())
      active = manager->GetActiveDocument();
  CVyActionRecorder* recorder = active ? active->GetActionRecorder() : nullptr;
  // The recorder is asked before it is paused, so that the answer is about the recording and not
  // about the pause.
  const bool noted = recorder && recorder->IsRecording() && recorder->IsDetailed();
  const std::vector<CVyCustomActionData> item{CVyCustomActionData{name.toQString()}};
  int result = QPX_ERROR;
  // Preparing the layout may do things a recorder would write down. It is paused meanwhile, and a
  // single custom action afterwards stands for all of it.
  if (recorder)
    recorder->Pause();
  CVyLayoutControl::FixEmptyLayout(name, m_api->GetVyDatabase(), false, &result);
  if (recorder)
    recorder->Resume();
  if (result == QPX_ERROR)
    return result;
  // The note is written after Resume, as it is meant for the recording, and just for a layout
  // whose preparation did not fail.
  if (noted)
    recorder->OnCustomAction(kPrepareLayoutAction, item);
  return result;
}

// ---- Plain entities ----------------------------------------------------------------------------

int CVyEntityMaker::DoEntityNormal()
{
  OdDbObjectId layout;
  GetLayoutIdSpecifiedByDXF(layout);
  // This has to come before the entity is made: with the entity in it the block would no longer be
  // empty, and the layout would be taken for one already prepared.
  const int checked = CheckLayout(layout);
  if (checked != QPX_OK)
    return checked;
  OdDbObjectPtr object;
  OdDbObjectId id;
  const int result = MakeEntityW(m_list, layoutBlock(layout), object, id);
  // On failure the entity made last by an earlier call stays the last one.
  if (result == QPX_OK)
    m_made = id;
  return result;
}

// ---- Polylines ---------------------------------------------------------------------------------

int CVyEntityMaker::DoPolylineBegin(bool inBlock)
{
  CVyString name;
  if (m_api->GetDXFName(m_list, name) != QPX_OK)
    return QPX_ERROR;
  // The list is needed until the sequence ends, long after this call, so a copy is kept. Nothing
  // reaches the drawing before DoPolylineEnd or, in a block, DoBlockEnd.
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy)
    return QPX_ERROR;
  std::vector<CVyBlockEntity>& record = inBlock ? m_blockPolylineRecord : m_polylineRecord;
  // The vector serves as an optional value with one element at most. Whatever an unfinished
  // polyline left is dropped here, so front() is the current one.
  record.clear();
  record.emplace_back(m_api, CVyBlockEntity::kPolyline, copy);
  return QPX_OK;
}

int CVyEntityMaker::DoPolylineVertex(bool inBlock)
{
  CVyString name;
  std::vector<CVyBlockEntity>& record = inBlock ? m_blockPolylineRecord : m_polylineRecord;
  // A vertex needs a polyline to belong to; without the record there would be no front() to add it
  // to.
  if (m_api->GetDXFName(m_list, name) != QPX_OK || record.empty())
    return QPX_ERROR;
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy)
    return QPX_ERROR;
  // The copy passes to the record, which releases it with its own lists.
  record.front().AddSubList(copy);
  return QPX_OK;
}

int CVyEntityMaker::makePolyline(const CVyBlockEntity& record, const OdDbObjectId& block, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdDbDatabase* db = m_api->GetVyDatabase();
  OdRxClass* cls = polylineClass(flagsOf(record.List()));
  // A polyline of no vertex that fits it is no polyline.
  std::vector<const qpx_resbufW*> vertices;
  // Vertices of another kind are left out without a word. A POLYLINE with flags 8 and vertices
  // with flags 32, 32 and 0 keeps the first two, which is enough to make it.
  for (const qpx_resbufW* list : record.SubLists())
    if (vertexFits(cls, vertexClass(flagsOf(list))))
      vertices.push_back(list);
  OdDbEntityPtr polyline = createEntity(cls);
  if (!db || polyline.isNull())
    return QPX_ERROR;
  // The count is taken after the sorting and before anything is appended, so there is nothing to
  // take back.
  if (vertices.size() < 2)
    return refuse(m_api, kErrnoZero, tr("A polyline needs at least two vertices."));
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (!space)
      return QPX_ERROR;
    polyline->setDatabaseDefaults(db);
    id = space->appendOdDbEntity(polyline);
    int result = ModifyEntityW(record.List()->next, polyline.get(), false);
    // The first vertex that fails ends the loop, and the whole polyline is then erased.
    for (size_t i = 0; result == QPX_OK && i < vertices.size(); ++i) {
      OdDbEntityPtr vertex = createEntity(vertexClass(flagsOf(vertices[i])));
      if (vertex.isNull()) {
        result = QPX_ERROR;
        break;
      }
      vertex->setDatabaseDefaults(db);
      // The append gives the vertex its id and its database, which ModifyEntityW needs; the next
      // line then moves it from the space to the polyline.
      space->appendOdDbEntity(vertex);
      // This must precede ModifyEntityW, which puts back the owner it finds on entry. Otherwise
      // the vertex would stay with the space.
      vertex->setOwnerId(id);
      result = ModifyEntityW(vertices[i]->next, vertex.get(), false);
    }
    if (result == QPX_OK) {
      OdDbEntityPtr end = OdDbSequenceEnd::createObject();
      // The sequence end takes its layer, colour and the like from the polyline, after the list
      // has set them there. It is appended last, behind all the vertices.
      end->setPropertiesFrom(polyline.get());
      space->appendOdDbEntity(end);
      end->setOwnerId(id);
      return QPX_OK;
    }
    // The polyline takes its vertices with it.
    polyline->erase(true);
    id = OdDbObjectId();
    return result;
  } catch (const OdError&) {
    // The exception may have come before or after the append; erase accepts the null id of the
    // first case.
    erase(id);
    id = OdDbObjectId();
    return QPX_ERROR;
  }
}

int CVyEntityMaker::DoPolylineEnd(bool inBlock)
{
  if (inBlock) {
    if (m_blockPolylineRecord.empty())
      return QPX_ERROR;
    // push_back copies the lists, and the clear below releases the originals and leaves room for
    // the block's next polyline.
    m_blockContents.push_back(m_blockPolylineRecord.front());
    m_blockPolylineRecord.clear();
    return QPX_OK;
  }
  if (m_polylineRecord.empty())
    return QPX_ERROR;
  m_api->StartUndo();
  OdDbObjectId layout;
  GetLayoutIdSpecifiedByDXF(layout);
  // The layout is prepared now and not at the beginning, as this is the first moment something is
  // put into it.
  const int checked = CheckLayout(layout);
  if (checked != QPX_OK)
    return checked;
  OdDbObjectId id;
  const int result = makePolyline(m_polylineRecord.front(), layoutBlock(layout), id);
  // The record goes whatever the result, since this SEQEND has ended the sequence either way.
  m_polylineRecord.clear();
  if (result == QPX_OK)
    m_made = id;
  return result;
}

// ---- Inserts -----------------------------------------------------------------------------------

int CVyEntityMaker::DoInsertBegin(bool inBlock)
{
  // In a block the insert is just kept. Whether its list names a block, and which class it asks
  // for, is looked at by makeInsert at the block's end.
  if (inBlock) {
    qpx_resbufW* copy = copyOf(m_list);
    if (!copy)
      return QPX_ERROR;
    m_blockInsertRecord.clear();
    m_blockInsertRecord.emplace_back(m_api, CVyBlockEntity::kInsert, copy);
    return QPX_OK;
  }
  m_api->StartUndo();
  // If this insert is refused, no earlier one may be left for a SEQEND to write to.
  m_insert = OdDbObjectId();
  OdRxClass* cls = nullptr;
  if (!insertClass(m_list, cls)) {
    m_api->setERRNO(kErrnoMandatoryMissing);
    return QPX_ERROR;
  }
  if (checkRequiredGroups(m_list) != QPX_OK)
    return QPX_ERROR;
  OdDbDatabase* db = m_api->GetVyDatabase();
  OdDbEntityPtr reference = createEntity(cls);
  if (!db || reference.isNull())
    return QPX_ERROR;
  OdDbObjectId layout;
  GetLayoutIdSpecifiedByDXF(layout);
  const int checked = CheckLayout(layout);
  if (checked != QPX_OK)
    return checked;
  OdDbObjectId id;
  try {
    reference->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(layoutBlock(layout).openObject(OdDb::kForWrite));
    if (!space)
      return QPX_ERROR;
    // Appending comes before the list here too, so that ModifyEntityW finds a database to check
    // the block name against.
    id = space->appendOdDbEntity(reference);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (ModifyEntityW(m_list->next, reference.get(), false) != QPX_OK) {
    erase(id);
    return QPX_ERROR;
  }
  // The attributes and the SEQEND to come refer to this id. m_made is set as well, because the
  // insert is complete without them.
  m_insert = id;
  m_made = id;
  return QPX_OK;
}

int CVyEntityMaker::DoInsertAttribute(bool inBlock)
{
  // An attribute is made only at the sequence end: what it could not be is refused now.
  if (checkRequiredGroups(m_list) != QPX_OK)
    return QPX_ERROR;
  if (!inBlock) {
    // The probe never joins the drawing. It tells checkEntityList that the list is for an
    // attribute, so that group 2 is taken as a tag and not as a block's name.
    OdDbAttributePtr probe = OdDbAttribute::createObject();
    if (checkEntityList(m_api->GetVyDatabase(), m_list->next, probe.get()) != QPX_OK)
      return QPX_ERROR;
  }
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy)
    return QPX_ERROR;
  if (inBlock) {
    if (m_blockInsertRecord.empty()) {
      // No record has taken the copy yet, so it must be released here.
      m_api->qpx_relrbW(copy);
      return QPX_ERROR;
    }
    m_blockInsertRecord.front().AddSubList(copy);
  } else {
    // From here the list belongs to m_attributes, and each place that empties that vector releases
    // its lists first.
    m_attributes.push_back(copy);
  }
  return QPX_OK;
}

int CVyEntityMaker::DoInsertEnd(bool inBlock)
{
  if (inBlock) {
    if (!m_blockInsertRecord.empty()) {
      m_blockContents.push_back(m_blockInsertRecord.front());
      m_blockInsertRecord.clear();
    }
    return QPX_OK;
  }
  // Without an insert there is nothing the SEQEND could end.
  if (m_insert.isNull())
    return QPX_ERROR;
  m_api->StartUndo();
  OdDbDatabase* db = m_api->GetVyDatabase();
  int result = QPX_OK;
  try {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_insert.openObject(OdDb::kForWrite));
    if (!reference)
      result = QPX_ERROR;
    for (size_t i = 0; reference && i < m_attributes.size(); ++i) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setDatabaseDefaults(db);
      // The append makes the insert the attribute's owner and gives it a database, both before its
      // list is applied.
      const OdDbObjectId id = reference->appendAttribute(attribute);
      // The loop goes on after a failure: of three attributes with a bad second one, the first and
      // the third are kept and the result is QPX_ERROR.
      if (ModifyEntityW(m_attributes[i]->next, attribute.get(), false) != QPX_OK) {
        // An attribute its list cannot describe is not kept, and the caller hears of it.
        attribute->erase(true);
        result = QPX_ERROR;
      }
      (void)id;
    }
  } catch (const OdError&) {
    result = QPX_ERROR;
  }
  // The insert's own sequence end takes what the SEQEND list says of it (its layer, say).
  if (result == QPX_OK)
    result = writeSequenceEnd();
  // The insert counts as made even if an attribute failed, because it stays in the drawing.
  m_made = m_insert;
  for (qpx_resbufW* list : m_attributes)
    m_api->qpx_relrbW(list);
  m_attributes.clear();
  m_insert = OdDbObjectId();
  return result;
}

int CVyEntityMaker::writeSequenceEnd()
{
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy)
    return QPX_ERROR;
  // ModifyEntityW wants the list without its type node. The rest is unhooked before the release,
  // which would otherwise free the whole chain.
  if (copy->type == 0) {
    qpx_resbufW* type = copy;
    copy = copy->next;
    type->next = nullptr;
    m_api->qpx_relrbW(type);
  }
  int result = QPX_OK;
  try {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_insert.openObject(OdDb::kForWrite));
    // An end the insert already has is changed in place; a new one is made just when there is
    // none, and starts with the insert's own properties.
    OdDbSequenceEndPtr end = reference ? reference->openSequenceEnd(OdDb::kForWrite) : OdDbSequenceEndPtr();
    if (reference && end.isNull()) {
      end = OdDbSequenceEnd::createObject();
      end->setPropertiesFrom(reference.get());
      reference->setSequenceEnd(end);
    }
    // A SEQEND with nothing but its type leaves no list to apply, and the end stays as it was
    // found or made.
    if (end.isNull() || (copy && ModifyEntityW(copy, end.get(), false) != QPX_OK))
      result = QPX_ERROR;
  } catch (const OdError&) {
    result = QPX_ERROR;
  }
  m_api->qpx_relrbW(copy);
  return result;
}

int CVyEntityMaker::makeInsert(const CVyBlockEntity& record, const OdDbObjectId& block, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdRxClass* cls = nullptr;
  OdDbDatabase* db = m_api->GetVyDatabase();
  if (!insertClass(record.List(), cls) || !db)
    return QPX_ERROR;
  OdDbEntityPtr entity = createEntity(cls);
  // The raw pointer lives as long as the smart pointer entity above, which has to stay in scope.
  OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference)
    return QPX_ERROR;
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (!space)
      return QPX_ERROR;
    reference->setDatabaseDefaults(db);
    id = space->appendOdDbEntity(reference);
    // An unknown block name is found here, through checkEntityList, and costs the block just this
    // one insert.
    if (ModifyEntityW(record.List()->next, reference, false) != QPX_OK) {
      reference->erase(true);
      id = OdDbObjectId();
      return QPX_ERROR;
    }
    int result = QPX_OK;
    // As in DoInsertEnd, a bad attribute is erased by itself: the insert and the other attributes
    // stay, and the caller gets QPX_ERROR.
    for (const qpx_resbufW* list : record.SubLists()) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setDatabaseDefaults(db);
      reference->appendAttribute(attribute);
      if (ModifyEntityW(list->next, attribute.get(), false) != QPX_OK) {
        attribute->erase(true);
        result = QPX_ERROR;
      }
    }
    return result;
  } catch (const OdError&) {
    erase(id);
    id = OdDbObjectId();
    return QPX_ERROR;
  }
}

// ---- Block definitions -------------------------------------------------------------------------

int CVyEntityMaker::DoBlockBegin()
{
  CVyString name;
  const int found = m_api->GetDXFName(m_list, name);
  if (found != QPX_OK)
    return found;
  m_blockContents.clear();
  // The record stays outside the block table until DoBlockEnd, so a definition that is abandoned
  // has changed nothing in the drawing.
  m_blockRecord = OdDbBlockTableRecord::createObject();
  if (m_blockHeader)
    m_api->qpx_relrbW(m_blockHeader);
  m_blockHeader = nullptr;
  const qpx_resbufW* nameNode = groupOf(m_list, 2);
  // The name is required, even for an anonymous block. Releasing the record makes sure that no
  // nameless one is left behind.
  if (!nameNode || !nameNode->value.string || !*nameNode->value.string) {
    m_blockRecord.release();
    return QPX_ERROR;
  }
  try {
    m_blockRecord->setName(OdString(nameNode->value.string));
  } catch (const OdError&) {
    // A name no block may have.
    m_blockRecord.release();
    return QPX_ERROR;
  }
  // The header keeps what is neither the type nor the name.
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy) {
    m_blockRecord.release();
    return QPX_ERROR;
  }
  // link points at the pointer that leads to the current node, so the first node is removed like
  // any other. A list of groups 0, 2, 70 and 10 becomes 70 and 10.
  qpx_resbufW** link = &copy;
  while (*link) {
    qpx_resbufW* node = *link;
    if (node->type == 0 || node->type == 2) {
      *link = node->next;
      // The node is cut off before its release, or the rest of the list would go with it. link
      // stays where it is, so the node that moved up is tested next.
      node->next = nullptr;
      m_api->qpx_relrbW(node);
    } else {
      link = &node->next;
    }
  }
  // This may be null, when the list held nothing but its type and name; the loop in DoBlockEnd
  // then has no turn.
  m_blockHeader = copy;
  return QPX_OK;
}

int CVyEntityMaker::DoBlockEntity(int type)
{
  qpx_resbufW* copy = copyOf(m_list);
  if (!copy)
    return QPX_ERROR;
  // The type kept here picks the maker at the block's end. The content is not checked before then.
  m_blockContents.emplace_back(m_api, type, copy);
  return QPX_OK;
}

int CVyEntityMaker::DoBlockEnd()
{
  m_api->StartUndo();
  CVyString name;
  const int found = m_api->GetDXFName(m_list, name);
  if (found != QPX_OK)
    return found;
  if (m_blockRecord.isNull())
    return QPX_ERROR;
  OdDbDatabase* db = m_api->GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdDbObjectId blockId;
  try {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    if (!table)
      return QPX_ERROR;
    const OdString recordName = m_blockRecord->getName();
    // An anonymous block is not looked up but added as a new one each time, so it does not replace
    // an earlier anonymous block.
    const OdDbObjectId existing = m_blockRecord->isAnonymous() ? OdDbObjectId() : table->getAt(recordName);
    if (existing.isNull()) {
      blockId = table->add(m_blockRecord);
    } else {
      // A new definition of a block replaces its contents under the same id, so that its
      // inserts show the new one.
      blockId = existing;
      OdDbBlockTableRecordPtr old = OdDbBlockTableRecord::cast(existing.openObject(OdDb::kForWrite));
      // The block behind a layout is no definition to be replaced; clearing it would empty a space
      // of the drawing.
      if (!old || old->isLayout())
        return QPX_ERROR;
      // The ids are collected first and erased afterwards, so that the iterator does not walk over
      // contents that change under it.
      std::vector<OdDbObjectId> contents;
      for (OdDbObjectIteratorPtr it = old->newIterator(); !it->done(); it->step())
        contents.push_back(it->objectId());
      for (const OdDbObjectId& id : contents)
        erase(id);
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  // From here on the work goes through blockId. For a redefinition that is the old block, and the
  // new record has merely supplied the name.
  m_blockRecord.release();
  OdDbBlockTableRecordPtr block;
  try {
    block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  } catch (const OdError&) {
  }
  if (!block)
    return QPX_ERROR;
  // The name is read from the block in the table and not from the record begun with, as the table
  // completes an anonymous one: *U becomes *U1, for example.
  const CVyString blockName(block->getName());
  // The completed name is the last input, for qpx_getinput to give.
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyDocumentManager* manager = hub->GetVyDocumentManager())
      if (CVyDocument* active = manager->GetActiveDocument())
        if (auto* io = dynamic_cast<CVyUserIOImpl*>(active->GetVyUserIO()))
          io->SetUserInput(blockName);
  // The header's groups: the base point, the description and the path of an external reference.
  for (const qpx_resbufW* node = m_blockHeader; node; node = node->next) {
    // For a redefined block these groups overwrite the old values, and a group the header lacks
    // leaves the old value in place.
    if (node->type == 10)
      block->setOrigin(OdGePoint3d(node->value.point[0], node->value.point[1], node->value.point[2]));
    else if (node->type == 4 && node->value.string)
      block->setComments(OdString(node->value.string));
    else if (node->type == 1 && node->value.string)
      block->setPathName(OdString(node->value.string));
  }
  // The block is let go before its contents are made, as each maker opens it for writing by its
  // id.
  block.release();
  int result = QPX_OK;
  for (const CVyBlockEntity& record : m_blockContents) {
    OdDbObjectId id;
    OdDbObjectPtr object;
    int made = QPX_OK;
    switch (record.Type()) {
    case CVyBlockEntity::kPlain:
      made = MakeEntityW(record.List(), blockId, object, id);
      break;
    case CVyBlockEntity::kDimension:
      made = MakeDimensionW(record.List(), blockId, id);
      break;
    case CVyBlockEntity::kPolyline:
      // A polyline without any vertex list fails here, before makePolyline sorts the vertices.
      made = record.SubLists().empty() ? QPX_ERROR : makePolyline(record, blockId, id);
      break;
    case CVyBlockEntity::kInsert:
      made = makeInsert(record, blockId, id);
      break;
    default:
      break;
    }
    // A piece that could not be made is said, the rest of the block is kept.
    if (made != QPX_OK && result == QPX_OK)
      result = QPX_ERROR;
  }
  // The contents and the header are used up now, whether or not every piece was made.
  m_blockContents.clear();
  if (m_blockHeader)
    m_api->qpx_relrbW(m_blockHeader);
  m_blockHeader = nullptr;
  // The block stays in the table even when a piece failed, so it counts as made before the result
  // is looked at.
  m_made = blockId;
  if (result != QPX_OK)
    return result;
  // rfind from position 0 tests whether the name begins with the star. *U1 answers QPX_KEYWORD,
  // which tells the caller to fetch the name and which SetMakeMode takes as a success; DOOR
  // answers QPX_OK.
  return blockName.str().rfind(L"*", 0) == 0 ? QPX_KEYWORD : QPX_OK;
}
