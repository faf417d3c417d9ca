/*
 * Answers by-name queries for the values an AEC object reports, such as a wall's net area or a
 * zone's perimeter. One static table pairs each name with a class descriptor and a reader
 * function, and a row counts for an object of that class or one derived from it. Listing names and
 * reading a value walk the table through the same test, so a listed name can also be read. Values
 * are worked out from the object at each call and nothing is cached here. Callers get the
 * extension from a drawing object, then ask it by name.
 */
#include "AECPropertyExtensionBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbTextNote.h"
#include "DbDictionary.h"
#include "AECDbSpace.h"
#include "DbBlockTableRecord.h"
#include "OdError.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"

// Supplies the runtime class description behind desc() and cast(), which the lookup at the end of
// the file depends on.
ODRX_CONS_DEFINE_MEMBERS(AECPropertyExtensionBase, OdRxObject, RXIMPL_CONSTR)

AECVariant AECVariant::ofDouble(double value)
{
  // Only the type and its matching member are set; text keeps its default, so readers must check
  // type first.
  AECVariant v;
  v.type = kDouble;
  v.number = value;
  return v;
}

AECVariant AECVariant::ofText(const OdString& value)
{
  AECVariant v;
  v.type = kText;
  v.text = value;
  return v;
}

namespace
{
// One table row. The reader is called only after the object has passed the class test, so it can
// cast without checking.
struct Automatic
{
  // The published name, which need not echo the getter: a mass element's Length is read from
  // GetDepth. Several classes may share a name, as Width does.
  const wchar_t* name;
  // A function rather than a stored descriptor, so the descriptor is fetched at lookup time and
  // not while the static table is being built.
  OdRxClass* (*cls)();
  AECVariant (*value)(const OdDbObject*);
};

// Unchecked downcast. It is valid only for an object that applies() has accepted for T or a class
// derived from T.
template <class T>
const T* as(const OdDbObject* object)
{
  return static_cast<const T*>(object);
}

// The wall's elevation from one side: under its top cut line where it has one, else its height
// over its length.
double wallGrossArea(const AECDbWall* wall)
{
  // Worked example: a wall 10 long with a top line through (0,3), (5,5) and (10,3) is sampled at
  // 0, 5 and 10 and gives 5*(3+5)/2 twice, so 40. With no line and a base height of 3 it gives 30.
  const double length = wall->GetLength();
  const AECWallCutLinePtr cut = wall->GetTopCutLine();
  if (cut.isNull() || cut->GetRawContour().isEmpty())
    return length * wall->GetBaseHeight();
  // The line's height sampled at its own vertices and the wall's ends, trapezoids between.
  std::vector<double> xs{0.0, length};
  // Vertices on or beyond the ends are dropped: the ends are already in the list, and anything
  // outside is not part of the wall.
  for (const OdGePoint2d& p : cut->GetRawContour())
    if (p.x > 0.0 && p.x < length)
      xs.push_back(p.x);
  // The contour's points may come in any order along the wall; unsorted positions would give
  // negative strip widths below.
  std::sort(xs.begin(), xs.end());
  double area = 0.0;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    // Both start at zero, so a height that HeightAt leaves unset counts as zero.
    double a = 0.0, b = 0.0;
    cut->HeightAt(xs[i - 1], a);
    cut->HeightAt(xs[i], b);
    // Heights below the base are raised to zero before averaging, so a dipping line cannot
    // subtract area from its strip.
    area += (xs[i] - xs[i - 1]) * (std::max(a, 0.0) + std::max(b, 0.0)) / 2.0;
  }
  return area;
}

// The openings held on the wall, as much of each as lies in it.
double wallOpeningArea(const AECDbWall* wall)
{
  const OdDbObjectId wallId = wall->objectId();
  // A wall outside a drawing has no id. Going on would let the null id match an anchor whose curve
  // is null as well.
  if (wallId.isNull())
    return 0.0;
  OdDbObjectPtr owner = wall->ownerId().openObject();
  // The raw pointer is borrowed; owner holds the block open for the whole scan and must outlive
  // it.
  OdDbBlockTableRecord* space = owner.isNull() ? nullptr : OdDbBlockTableRecord::cast(owner).get();
  if (!space)
    return 0.0;
  double area = 0.0;
  // Walks the entire block holding the wall, so each net area or net volume costs time in
  // proportion to the number of entities there.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    // An entity that cannot be opened now (open for write elsewhere, damaged) is passed over.
    try {
      OdDbEntityPtr entity = it->entity();
      const AECDbOpeningBase* opening = entity.isNull() ? nullptr : AECDbOpeningBase::cast(entity).get();
      if (!opening)
        continue;
      // An opening belongs to the wall through its anchor, not by position; one that merely
      // overlaps the wall is not counted.
      const AECDbAnchorEntToCurvePtr anchor = opening->GetAnchorToCurve();
      if (anchor.isNull() || anchor->GetCurve() != wallId)
        continue;
      // Each side is clamped before multiplying, since two negative sizes would otherwise make a
      // positive area. Adding comes last in the try block, so a getter that throws leaves the
      // total as it was.
      area += std::max(opening->GetWidth(), 0.0) * std::max(opening->GetHeight(), 0.0);
    } catch (const OdError&) {
      continue;
    }
  }
  return area;
}

// Never negative: a gross area of 30 with openings totalling 36 gives 0. The left and right rows
// both use this result.
double wallNetArea(const AECDbWall* wall)
{
  return std::max(wallGrossArea(wall) - wallOpeningArea(wall), 0.0);
}

// A zone's sum over its spaces and, once each, the zones it holds.
template <class Of>
double zoneSum(const AECDbZone* zone, Of of, int depth = 0)
{
  // The depth test ends the recursion when zones contain one another. The starting zone has depth
  // 0, so zones nested up to 32 levels below it still add their spaces.
  double sum = 0.0;
  if (depth > 32)
    return sum;
  for (const OdDbObjectId& id : zone->GetSpaces()) {
    OdDbObjectPtr object = id.openObject();
    // An id that opens to nothing, or to something other than a space, adds nothing and does not
    // stop the sum.
    if (const AECDbSpace* space = object.isNull() ? nullptr : AECDbSpace::cast(object).get())
      sum += of(space);
  }
  for (const OdDbObjectId& id : zone->GetZones()) {
    OdDbObjectPtr object = id.openObject();
    if (const AECDbZone* inner = object.isNull() ? nullptr : AECDbZone::cast(object).get())
      sum += zoneSum(inner, of, depth + 1);
  }
  return sum;
}

AECVariant zoneArea(const OdDbObject* o)
{
  return AECVariant::ofDouble(
    zoneSum(static_cast<const AECDbZone*>(o), [](const AECDbSpace* s) { return s->GetArea(); }));
}
AECVariant zonePerimeter(const OdDbObject* o)
{
  return AECVariant::ofDouble(
    zoneSum(static_cast<const AECDbZone*>(o), [](const AECDbSpace* s) { return s->GetPerimeter(); }));
}

// An anchored opening is measured by its offset along the anchor's Z; a free one has only its own
// location, so its Z coordinate is used.
double sillHeight(const AECDbOpeningBase* opening)
{
  const AECDbAnchorEntToCurvePtr anchor = opening->GetAnchorToCurve();
  return anchor.isNull() ? opening->GetLocation().z
                         : anchor->GetSignedOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveZ);
}

OdString notesOf(const OdDbObject* object)
{
  // Each step may find nothing: no dictionary, no entry under the key, or an entry of another
  // class. All of these end in an empty string.
  const OdDbObjectId dictId = object->extensionDictionary();
  OdDbObjectPtr dictObject = dictId.isNull() ? OdDbObjectPtr() : dictId.openObject();
  const OdDbDictionary* dict = dictObject.isNull() ? nullptr : OdDbDictionary::cast(dictObject).get();
  if (!dict)
    return OdString();
  OdDbObjectPtr note = dict->getAt(OdString(AECDbTextNote::key()), OdDb::kForRead);
  const AECDbTextNote* text = note.isNull() ? nullptr : AECDbTextNote::cast(note).get();
  return text ? text->GetNote() : OdString();
}

// In the order a schedule lists them: the common ones first, then each class's own.
const Automatic kAutomatic[] = {
  {L"Description", &AECDbEntity::desc,
   [](const OdDbObject* o) { return AECVariant::ofText(as<AECDbEntity>(o)->GetDescription()); }},
  {L"Length", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetLength()); }},
  {L"Width", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetWidth()); }},
  {L"BaseHeight", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetBaseHeight()); }},
  {L"Area - Left Gross", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(wallGrossArea(as<AECDbWall>(o))); }},
  {L"Area - Left Net", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(wallNetArea(as<AECDbWall>(o))); }},
  {L"Area - Right Gross", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(wallGrossArea(as<AECDbWall>(o))); }},
  {L"Area - Right Net", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(wallNetArea(as<AECDbWall>(o))); }},
  {L"Volume - Gross", &AECDbWall::desc,
   [](const OdDbObject* o) {
     // Area times wall width: a plain wall 10 long, 3 high and 0.2 wide gives 6.
     return AECVariant::ofDouble(wallGrossArea(as<AECDbWall>(o)) * as<AECDbWall>(o)->GetWidth());
   }},
  {L"Volume - Net", &AECDbWall::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(wallNetArea(as<AECDbWall>(o)) * as<AECDbWall>(o)->GetWidth());
   }},
  {L"Width", &AECDbStair::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbStair>(o)->GetWidth()); }},
  {L"Height", &AECDbStair::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetHeight());
   }},
  {L"RiserCount", &AECDbStair::desc,
   [](const OdDbObject* o) {
     // Counts travel as doubles too, so 14 risers are returned as 14.0.
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetRiserCount());
   }},
  {L"RiserHeight", &AECDbStair::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetRiserHeight());
   }},
  {L"TreadDepth", &AECDbStair::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetTread());
   }},
  {L"Thickness", &AECDbSlabBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSlabBase>(o)->GetThickness()); }},
  {L"Area", &AECDbSlabBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSlabBase>(o)->GetFace()->GetArea()); }},
  {L"Baseline Length", &AECDbSlabBase::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbSlabBase>(o)->GetFace()->GetBaselineLength());
   }},
  {L"Width", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetWidth()); }},
  {L"Height", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetHeight()); }},
  {L"Rise", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetRise()); }},
  {L"OpenPercent", &AECDbOpenFiller::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpenFiller>(o)->GetOpenPercent()); }},
  {L"Sill Height", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(sillHeight(as<AECDbOpeningBase>(o))); }},
  {L"Head Height", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) {
     // The opening's own height on top of its sill: a sill at 0.9 and a height of 1.2 give 2.1.
     return AECVariant::ofDouble(sillHeight(as<AECDbOpeningBase>(o)) + as<AECDbOpeningBase>(o)->GetHeight());
   }},
  {L"Width", &AECDbGridAssembly::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbGridAssembly>(o)->GetWidth()); }},
  {L"Height", &AECDbGridAssembly::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbGridAssembly>(o)->GetHeight()); }},
  {L"Name", &AECDbSpace::desc,
   [](const OdDbObject* o) { return AECVariant::ofText(as<AECDbSpace>(o)->GetName()); }},
  {L"Base Area", &AECDbSpace::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSpace>(o)->GetArea()); }},
  {L"Base Perimeter", &AECDbSpace::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSpace>(o)->GetPerimeter()); }},
  {L"Base Volume", &AECDbSpace::desc,
   [](const OdDbObject* o) {
     // Uses the space's default height, so this is a prism volume: an area of 20 at 2.5 gives 50.
     return AECVariant::ofDouble(as<AECDbSpace>(o)->GetArea() * as<AECDbSpace>(o)->GetDefaultDefaultHeight());
   }},
  {L"Name", &AECDbZone::desc,
   [](const OdDbObject* o) { return AECVariant::ofText(as<AECDbZone>(o)->GetName()); }},
  // A zone's areas and perimeters are its spaces': no space here carries modifiers that tell
  // net, usable, gross and calculated apart.
  {L"Base Area", &AECDbZone::desc, zoneArea},
  {L"Net Area", &AECDbZone::desc, zoneArea},
  {L"Usable Area", &AECDbZone::desc, zoneArea},
  {L"Gross Area", &AECDbZone::desc, zoneArea},
  {L"Calculated Area", &AECDbZone::desc, zoneArea},
  {L"Base Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Net Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Usable Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Gross Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Calculated Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Base Volume", &AECDbZone::desc,
   [](const OdDbObject* o) {
     // Volume is formed per space before summing, because heights may differ: 20 at 2.5 and 10 at
     // 3 give 50 + 30 = 80, which total area times a single height would miss.
     return AECVariant::ofDouble(zoneSum(static_cast<const AECDbZone*>(o), [](const AECDbSpace* s) {
       return s->GetArea() * s->GetDefaultDefaultHeight();
     }));
   }},
  {L"Net Calculated Area", &AECDbZone::desc, zoneArea},
  {L"Net Calculated Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Usable Calculated Area", &AECDbZone::desc, zoneArea},
  {L"Usable Calculated Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Gross Calculated Area", &AECDbZone::desc, zoneArea},
  {L"Gross Calculated Perimeter", &AECDbZone::desc, zonePerimeter},
  {L"Height", &AECDbMassElem::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbMassElem>(o)->GetHeight()); }},
  {L"Width", &AECDbMassElem::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbMassElem>(o)->GetWidth()); }},
  {L"Length", &AECDbMassElem::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbMassElem>(o)->GetDepth()); }},
  // The object's comment, kept as the text note of its extension dictionary.
  {L"Notes", &AECDbEntity::desc, [](const OdDbObject* o) { return AECVariant::ofText(notesOf(o)); }},
};

bool applies(const Automatic& row, const OdDbObject* object)
{
  // A class that is not registered has a null descriptor; its rows then apply to nothing.
  OdRxClass* cls = row.cls();
  return object && cls && object->isKindOf(cls);
}
} // namespace

// The first row in table order that fits both name and class wins, so row order matters wherever
// one object could match two rows of the same name. Names must match exactly, spaces and hyphens
// included.
bool AECPropertyExtensionBase::GetAutomaticValue(const OdDbObject* object, const OdString& name,
                                                 AECVariant& value) const
{
  // Cleared up front, so on false the caller holds a default value and not a leftover from an
  // earlier query.
  value = AECVariant();
  for (const Automatic& row : kAutomatic)
    if (name == row.name && applies(row, object)) {
      value = row.value(object);
      return true;
    }
  return false;
}

// Names come back in table order, and a null object gives an empty list. No values are computed
// here, so listing stays cheap even for walls and zones.
OdStringArray AECPropertyExtensionBase::GetAutomaticNames(const OdDbObject* object) const
{
  OdStringArray names;
  for (const Automatic& row : kAutomatic)
    if (applies(row, object))
      names.append(OdString(row.name));
  return names;
}

AECPropertyExtensionBasePtr AECPropertyExtensionBase::of(const OdDbObject* object)
{
  // Null objects and objects that are not AEC entities get a null pointer, which callers must test
  // for. The descriptor is checked before isKindOf is handed it.
  if (!object || !AECDbEntity::desc() || !object->isKindOf(AECDbEntity::desc()))
    return AECPropertyExtensionBasePtr();
  // queryX returns a pointer whose reference already belongs to the caller. Attaching takes that
  // reference over without adding another; a plain assignment would leak the extension.
  const OdRxObjectPtr extension(object->queryX(AECPropertyExtensionBase::desc()), kOdRxObjAttach);
  // The result takes its own reference before the local one is released, and stays null when no
  // extension is registered for the object's class.
  return AECPropertyExtensionBase::cast(extension.get());
}
