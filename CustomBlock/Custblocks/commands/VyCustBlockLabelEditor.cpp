// The in-place editor of the labels that elements' authoring entities draw: the annotation edit
// hands a labelled element here, the note editor edits the label under the pick point while the
// element is hidden, and the element's utility extension renames the label.
#include "VyCustBlockCommands.h"

#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiContext.h"
#include "Gi/GiTextStyle.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvygsmodelimpl.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvytracker.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;

CVyString tr(const char* text)
{
  return CVyString(QCoreApplication::translate("CVyCustBlockParameterTextEditorExtension", text));
}

// One text the entity draws, with the direction it runs in (the stand-in paragraph text keeps
// none of its own).
struct Piece
{
  OdRxObjectPtr object;
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  // Where a text lies as it was drawn, for a text whose own extents are not known.
  OdGeExtents3d box;
};

// Collects what an entity draws as simple entities: lines for its strokes, paragraph texts for
// its labels (which carry their format codes).
class PieceCollector : public OdGiBaseVectorizer
{
public:
  std::vector<Piece> pieces;

  void polyline(OdInt32 count, const OdGePoint3d* points, bool closed, bool) override
  {
    const OdGeMatrix3d xform = getModelToWorldTransform();
    for (OdInt32 i = 0; i + 1 < count; ++i)
      line((xform * points[i]), (xform * points[i + 1]));
    if (closed && count > 2)
      line((xform * points[count - 1]), (xform * points[0]));
  }
  void polygon(OdInt32 count, const OdGePoint3d* points) override { polyline(count, points, true, false); }
  void text(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d& direction, double height,
            double, double, const OdString& message) override
  {
    const OdGeMatrix3d xform = getModelToWorldTransform();
    OdDbMTextPtr label = OdDbMText::createObject();
    label->setLocation(xform * position);
    label->setTextHeight(height);
    label->setAttachment(7);
    label->setContents(message);
    Piece piece;
    piece.object = label;
    const OdGeVector3d along = xform * direction;
    piece.direction = along.isZeroLength() ? OdGeVector3d::kXAxis : along.normal();
    OdGiTextStyle style;
    style.setTextSize(height);
    OdGePoint3d min, max;
    odgiTextExtents(style, message.c_str(), message.getLength(), min, max);
    const OdGeVector3d up = OdGeVector3d::kZAxis.crossProduct(piece.direction);
    const OdGePoint3d start = xform * position;
    for (const OdGePoint3d& corner :
         {start + piece.direction * min.x + up * min.y, start + piece.direction * max.x + up * min.y,
          start + piece.direction * min.x + up * max.y, start + piece.direction * max.x + up * max.y})
      piece.box.addPoint(corner);
    pieces.push_back(piece);
  }

private:
  void line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr stroke = OdDbLine::createObject();
    stroke->setStartPoint(a);
    stroke->setEndPoint(b);
    pieces.push_back({stroke, OdGeVector3d::kXAxis, OdGeExtents3d()});
  }
};

// The size of one pixel of the active view in drawing units; one unit where no view tells it,
// so that labels still have a size to be found by.
double pixelSize()
{
  const double p = VyGiCustBlock::GetPixelSize(nullptr);
  return p > 0.0 ? p : 1.0;
}

// The world seen from above at the active view's pixel size.
class LabelViewport : public OdGiViewport
{
public:
  OdGeMatrix3d getModelToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGePoint3d getCameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d getCameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d getCameraUpVector() const override { return OdGeVector3d::kYAxis; }
  bool isPerspective() const override { return false; }
  double pixelsPerUnit() const override { return 1.0 / pixelSize(); }
  OdUInt32 viewportId() const override { return 0; }
  void getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& density, bool = true) const override
  {
    density.set(1.0 / pixelSize(), 1.0 / pixelSize());
  }
};

std::vector<Piece> explodeGeometry(const OdDbEntity* entity)
{
  PieceCollector collector;
  LabelViewport viewport;
  collector.setViewport(&viewport);
  collector.setFlags(OdGiBaseVectorizer::kDrawInvisibleEnts | OdGiBaseVectorizer::kDrawLayerOff |
                     OdGiBaseVectorizer::kDrawLayerFrozen);
  collector.doDraw(entity);
  return collector.pieces;
}

bool isText(const OdRxObjectPtr& object)
{
  return !OdDbText::cast(object.get()).isNull() || !OdDbMText::cast(object.get()).isNull();
}

// The name a multi-line label shows: what follows its last format code.
OdString afterLastCode(const OdString& contents)
{
  const int at = contents.reverseFind(L';');
  return at < 0 ? contents : contents.mid(at + 1);
}

OdString beforeFirstSemicolon(const OdString& text)
{
  const int at = text.find(L';');
  return at < 0 ? text : text.left(at);
}

// The angle from the X axis of the normal's plane to the direction, counterclockwise about the
// normal, turned into the text rotation that undoes it (0 to 2 pi).
double rotationOf(const OdGeVector3d& normal, const OdGeVector3d& direction)
{
  const OdGeVector3d xAxis = OdGeMatrix3d::planeToWorld(normal) * OdGeVector3d::kXAxis;
  const double a = xAxis.angleTo(direction, normal);
  const double twoPi = 2.0 * 3.14159265358979323846;
  return a <= 0.0 || a >= twoPi ? 0.0 : twoPi - a;
}

OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// Dialogs are in effect where a user can see them and FILEDIA is on; a batch run never waits on
// a message box.
bool dialogsInEffect()
{
  OdDbHostAppServices* host = hostServices();
  return host && host->getFILEDIA() && CVyTestUtils::IsGUIEnabled();
}

// Keeps the element being edited off the screen while it lives, and draws the element's other
// pieces in its place.
class CVyRedrawTracker : public CVyTracker
{
public:
  CVyRedrawTracker(const OdDbObjectId& entityId, const std::vector<OdRxObjectPtr>& pieces)
    : m_entityId(entityId), m_pieces(pieces)
  {
    redraw(1, 0);
  }
  ~CVyRedrawTracker() override { redraw(0, 1); }

  int Update(CVyTrackerContext*, CVyHitTestInfo*) override { return 0; }
  void DrawTracker(CVyTrackerContext*) override {}
  void DrawDDTracker(CVyTrackerContext* context) override
  {
    if (!context)
      return;
    for (const OdRxObjectPtr& piece : m_pieces)
      if (OdDbEntity* entity = OdDbEntity::cast(piece.get()).get())
        context->DrawDrawable(entity);
  }

private:
  void redraw(int undraw, int draw)
  {
    CVyDatabase* db = dynamic_cast<CVyDatabase*>(m_entityId.database());
    if (!db)
      return;
    try {
      if (m_entityId.openObject().isNull())
        return;
    } catch (const OdError&) {
      return;
    }
    if (auto* model = dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel()))
      model->RedrawEntity(m_entityId, undraw, draw);
    // The window shows the change at its next paint.
    CVyDocument* document = ACTIVE_DOCUMENT();
    if (auto* device = document && document->GetVyDatabase() == db
                         ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice())
                         : nullptr)
      device->invalidate();
  }

  const OdDbObjectId& m_entityId;
  const std::vector<OdRxObjectPtr>& m_pieces;
};

// The single-line text the note editor edits in place of a multi-line label.
struct TemporaryText
{
  OdDbDatabasePtr database;
  OdDbTextPtr text;
};

TemporaryText singleLineFor(const OdDbMText* label, const OdGeVector3d& labelDirection, OdDbDatabase* labelDb)
{
  TemporaryText made;
  OdDbHostAppServices* host = hostServices();
  made.database = host ? host->createDatabase(true, OdDb::kEnglish) : OdDbDatabasePtr();
  if (made.database.isNull())
    return made;
  OdDbTextPtr text = OdDbText::createObject();
  const OdGeVector3d normal = label->normal().isZeroLength() ? OdGeVector3d::kZAxis : label->normal().normal();
  text->setNormal(normal);
  text->setRotation(rotationOf(normal, labelDirection));
  text->setTextString(afterLastCode(label->contents()));
  made.database->addOdDbObject(text);
  // The label is drawn with the element's drawing's defaults and style; its own height after
  // them, which would set the drawing's text size.
  text->setDatabaseDefaults(labelDb ? labelDb : made.database.get());
  text->setHeight(label->textHeight());
  text->setPosition(label->location());
  bool bold = false, italic = false;
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  const OdString font = CVyCustBlockUtilsImpl::GetParameterMTextFont(app ? app->getBPARAMETERFONT() : OdString(),
                                                                     bold, italic);
  if (!font.isEmpty()) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"*ELEMENT");
    style->setFileName(font);
    OdDbTextStyleTablePtr styles = made.database->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    text->setTextStyle(styles->add(style));
  }
  made.text = text;
  return made;
}

OdString editedText(const OdDbEntity* label)
{
  if (const OdDbText* text = OdDbText::cast(label).get())
    return text->textString();
  if (const OdDbMText* mtext = OdDbMText::cast(label).get())
    return mtext->contents();
  return OdString();
}
} // namespace

void CVyCustBlockParameterTextEditorExtension::AddFilter(std::vector<OdString>& classNames)
{
  classNames.push_back(CVyDbCustBlockParameterEntity::desc()->name());
}

bool CVyCustBlockParameterTextEditorExtension::CanEditText(const OdDbEntity* entity)
{
  const CVyDbCustBlockParameterEntity* element = CVyDbCustBlockParameterEntity::cast(entity).get();
  return element && element->GetLabelCount() != 0;
}

bool CVyCustBlockParameterTextEditorExtension::CanEditText(CVyCommandContext*, const OdDbEntity* entity,
                                                           const OdGePoint3d&)
{
  return CanEditText(entity);
}

int CVyCustBlockParameterTextEditorExtension::EditText(CVyCommandContext* context, OdDbEntity* entity)
{
  return edit(context, entity, nullptr);
}

int CVyCustBlockParameterTextEditorExtension::EditText(CVyCommandContext* context, OdDbEntity* entity,
                                                       const OdGePoint3d& pickPoint)
{
  return edit(context, entity, &pickPoint);
}

int CVyCustBlockParameterTextEditorExtension::edit(CVyCommandContext* context, OdDbEntity* entity,
                                                   const OdGePoint3d* pickPoint)
{
  CVyDocument* document = context ? context->GetVyDocument() : ACTIVE_DOCUMENT();
  CVyCustBlockInput input(document);
  CVyDbCustBlockParameterEntityPtr element = CVyDbCustBlockParameterEntity::cast(entity);
  if (element.isNull())
    return kNormal;

  const std::vector<Piece> drawn = explodeGeometry(element);
  std::vector<const Piece*> texts;
  for (const Piece& piece : drawn)
    if (isText(piece.object))
      texts.push_back(&piece);
  if (texts.empty()) {
    input.Write(tr("No label found"));
    return kNormal;
  }

  // The label under the pick point, else the first.
  std::size_t index = 0;
  if (pickPoint) {
    const double p = pixelSize();
    const OdGeVector3d reach(p, p, p);
    const OdGeExtents3d box(*pickPoint - reach, *pickPoint + reach);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      OdGeExtents3d extents;
      const OdDbEntity* text = OdDbEntity::cast(texts[i]->object.get()).get();
      if (!text || text->getGeomExtents(extents) != eOk || !extents.isValidExtents())
        extents = texts[i]->box;
      if (extents.isValidExtents() && extents.intersectWith(box) != OdGeExtents3d::kIntersectNot) {
        index = i;
        break;
      }
    }
  }
  const Piece* label = texts[index];
  std::vector<OdRxObjectPtr> others;
  for (const Piece& piece : drawn)
    if (&piece != label)
      others.push_back(piece.object);

  CVyCustBlockParameterUtilsPEPtr utils =
    CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(element->isA()).get());
  if (utils.isNull())
    return kError;

  TemporaryText temporary;
  OdSmartPtr<OdDbEntity> edited = OdDbEntity::cast(label->object.get());
  if (const OdDbMText* mtext = OdDbMText::cast(label->object.get()).get()) {
    temporary = singleLineFor(mtext, label->direction, element->database());
    if (temporary.text.isNull())
      return kError;
    edited = temporary.text;
  }

  const OdDbObjectId entityId = element->objectId();
  int result = kError;
  for (bool again = true; again;) {
    again = false;
    CVyRedrawTracker tracker(entityId, others);
    std::vector<CVyTracker*> trackers{&tracker};
    const int answer = GetNoteEditor(context, edited, 7, 0, CVyString(), &trackers, nullptr, false);
    if (answer != kNormal) {
      result = answer;
      break;
    }
    const OdString name = beforeFirstSemicolon(editedText(edited));
    if (utils->SetLabelName(element, unsigned(index), CVyString(name))) {
      result = kNormal;
      break;
    }
    result = kNormal;
    const CVyString message = name.isEmpty()
                                ? tr("Label name is invalid. Do you want to continue editing?")
                                : tr("Label name already exists. Do you want to continue editing?");
    if (dialogsInEffect()) {
      CVySystemServices* hub = GetVySystemServices();
      OdDbHostAppServices* host = hostServices();
      const CVyString caption = host ? CVyString(host->program()) : CVyString();
      again = hub && hub->MessageBox(message, caption, 0x31) == 1;
    } else {
      input.Write(message);
    }
  }
  edited.release();
  temporary.text.release();
  temporary.database.release();
  return result;
}
