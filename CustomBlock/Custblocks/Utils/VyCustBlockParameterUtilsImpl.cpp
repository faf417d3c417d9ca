/*
 * Generates the helper classes of the parameter kinds from rows of facts. Each VY_PARAMETER_KIND
 * row names a kind's entity, element, grip and action classes and a KindFacts value, and expands
 * to a full set of overrides that read it through the small prompt, keyword, icon and classes
 * functions. The facts sit in a function-local static made at first use, so they do not depend on
 * the order of static initialisation. Rotation has no row: its prompts change during input, and
 * its methods are written out in VyCustBlockParameterUtilsKinds.cpp.
 */
#include "VyCustBlockParameterUtils.h"

#include <QCoreApplication>

#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "RxObjectImpl.h"

namespace
{
// The rows fill this by position, so a field added in the middle shifts them. It must stay an
// aggregate: that is what keeps the arrays behind the initializer_list members alive as long as
// the static object. A constructor taking the lists would leave them pointing at dead arrays.
struct KindFacts
{
  // English source text, translated at each call, so a language change takes effect without
  // rebuilding the facts.
  const char* displayName;
  // Counts definition points without the label. It may differ from the number of prompts, as for
  // alignment with 1 point and 2 prompts.
  unsigned points;
  // Not unique to a kind: mirror, visibility and table share 7, so it cannot tell them apart.
  int type;
  int dimension;
  // Point prompts by index, the rest asking the label location.
  std::initializer_list<const char*> prompts;
  // (global, local) keywords by point index.
  std::initializer_list<std::pair<const wchar_t*, const char*>> keywords;
  // Icon patterns by value-info index; null for none.
  std::initializer_list<const char*> icons;
};

// The %1 stays in the path here; GetValueInfoIconName replaces it with the theme.
const char* const kIcons = ":/images/svg_icons/%1/custom_block/";

// An empty VY_LIST() arrives as {} and gives an empty array, for a kind that no action class works
// on.
OdArray<OdRxClass*> classes(std::initializer_list<OdRxClass*> list)
{
  OdArray<OdRxClass*> result;
  for (OdRxClass* cls : list)
    result.append(cls);
  return result;
}

CVyString prompt(const CVyCustBlockParameterUtilsPE& utils, const char* context, const KindFacts& facts,
                 unsigned index)
{
  // The limit is the number of prompts, not facts.points. For linear, index 1 gives "Specify end
  // point" and index 2 the label prompt.
  if (index < facts.prompts.size())
    return QCoreApplication::translate(context, facts.prompts.begin()[index]);
  return utils.GetPromptForLabel();
}

CVyCustBlockParameterUtilsPE::KeywordPair keyword(const char* context, const KindFacts& facts, unsigned index)
{
  // A point without keywords gets a pair of two empty strings, as mirror does for every index.
  if (index >= facts.keywords.size())
    return {};
  // An initializer_list has no index operator, so begin() is used as a pointer, which relies on
  // the range check above.
  const auto& pair = facts.keywords.begin()[index];
  // The first name is global and stays untranslated, so it works in every language; only the
  // second is translated.
  return {CVyString(pair.first), CVyString(QCoreApplication::translate(context, pair.second))};
}

CVyString icon(const KindFacts& facts, unsigned index)
{
  // A null entry holds a place: for the point kind, index 0 has no icon, while 1 and 2 give the X
  // and Y ones.
  if (index >= facts.icons.size() || !facts.icons.begin()[index])
    return CVyString();
  return QString::fromLatin1(kIcons) + QString::fromLatin1(facts.icons.begin()[index]);
}
} // namespace

// The facts come last, as __VA_ARGS__, because the preprocessor splits arguments at commas inside
// braces; only parentheses protect them. The action list is therefore wrapped in VY_LIST. #Name
// makes the class name the translation context, and facts##Name gives each kind its own accessor.
// An override added to the kinds needs a line here and, for rotation, a method of its own.
#define VY_PARAMETER_KIND(Name, Parent, Entity, Element, Grip, Actions, ...)              \
  namespace                                                                               \
  {                                                                                       \
  const KindFacts& facts##Name()                                                          \
  {                                                                                       \
    static const KindFacts facts = __VA_ARGS__;                                           \
    return facts;                                                                         \
  }                                                                                       \
  }                                                                                       \
  ODRX_DEFINE_MEMBERS(Name, Parent)                                                       \
  OdRxClass* Name::GetEntityClass() const { return Entity::desc(); }                      \
  OdRxClass* Name::GetElementClass() const { return Element::desc(); }                    \
  CVyString Name::GetElementName() const                                                  \
  {                                                                                       \
    return QCoreApplication::translate(#Name, facts##Name().displayName);                 \
  }                                                                                       \
  OdRxClass* Name::GetGripEntityClass() const { return Grip; }                            \
  OdUInt32 Name::GetRequiredDefinitionPointCount() const { return facts##Name().points; } \
  OdArray<OdRxClass*> Name::GetRequiredActionTypes() const { return classes(Actions); }   \
  CVyString Name::GetPromptForPoint(unsigned index) const                                 \
  {                                                                                       \
    return prompt(*this, #Name, facts##Name(), index);                                    \
  }                                                                                       \
  Name::KeywordPair Name::GetKeywordForPoint(unsigned index) const                        \
  {                                                                                       \
    return keyword(#Name, facts##Name(), index);                                          \
  }                                                                                       \
  int Name::GetType() const { return facts##Name().type; }                                \
  int Name::GetDimensionType() const { return facts##Name().dimension; }                  \
  CVyString Name::GetValueInfoIconNameInternal(unsigned index) const { return icon(facts##Name(), index); }

// The braces are put on after the outer arguments have been split, so a list with commas passes as
// one argument.
#define VY_LIST(...) \
  {                  \
    __VA_ARGS__      \
  }
// Two keyword pairs without outer braces, so that a row can add more behind them, as XY does with
// its corners. The capital marks the short form: T for the start, since S belongs to Second.
#define VY_START_SECOND \
  {L"_sTart", "sTart point"}, { L"_Second", "Second point" }

// Each row gives its facts in the order of KindFacts: name, point count, type, dimension, prompts,
// keywords, icons. Point has one definition point, codes 2 and 1024, one prompt, one keyword pair
// and three icon places. Rows with 0 points, such as visibility and table, still carry one prompt,
// for the position of the element. The grip class may be nullptr, as for the base point.
VY_PARAMETER_KIND(CVyCustBlockPointParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockPointParameterEntity, CVyCustBlockPointParameter,
                  CVyDbCustBlockBaseGripEntity::desc(),
                  VY_LIST(CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc()),
                  {"Point",
                   1,
                   2,
                   1024,
                   {"Specify element location"},
                   {{L"_Base", "Base point"}},
                   {nullptr, "instance_properties/point_position_x.svg",
                    "instance_properties/point_position_y.svg"}})
VY_PARAMETER_KIND(CVyCustBlockLinearParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE,
                  CVyDbCustBlockLinearParameterEntity, CVyCustBlockLinearParameter,
                  CVyDbCustBlockLinearGripEntity::desc(),
                  VY_LIST(CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc(),
                          CVyCustBlockScaleAction::desc(), CVyCustBlockArrayAction::desc()),
                  {"Linear",
                   2,
                   3,
                   8,
                   {"Specify start point", "Specify end point"},
                   {VY_START_SECOND},
                   {"instance_properties/linear_distance.svg"}})
VY_PARAMETER_KIND(CVyCustBlockPolarParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE,
                  CVyDbCustBlockPolarParameterEntity, CVyCustBlockPolarParameter,
                  CVyDbCustBlockPolarGripEntity::desc(),
                  VY_LIST(CVyCustBlockArrayAction::desc(), CVyCustBlockMoveAction::desc(),
                          CVyCustBlockStretchAction::desc(), CVyCustBlockScaleAction::desc(),
                          CVyCustBlockPolarStretchAction::desc()),
                  {"Polar",
                   2,
                   4,
                   8,
                   {"Specify start point", "Specify end point"},
                   {VY_START_SECOND},
                   {"instance_properties/polar_distance.svg", "instance_properties/polar_angle.svg"}})
VY_PARAMETER_KIND(CVyCustBlockXYParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockXYParameterEntity, CVyCustBlockXYParameter,
                  CVyDbCustBlockXYGripEntity::desc(),
                  VY_LIST(CVyCustBlockMoveAction::desc(), CVyCustBlockStretchAction::desc(),
                          CVyCustBlockScaleAction::desc(), CVyCustBlockArrayAction::desc()),
                  {"XY",
                   2,
                   5,
                   1,
                   {"Specify base point", "Specify end point"},
                   {VY_START_SECOND, {L"_Xcorner", "X corner"}, {L"_Ycorner", "Y corner"}},
                   {"instance_properties/xy_distance_x.svg", "instance_properties/xy_distance_y.svg"}})
VY_PARAMETER_KIND(CVyCustBlockFlipParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockFlipParameterEntity, CVyCustBlockFlipParameter,
                  CVyDbCustBlockFlipGripEntity::desc(), VY_LIST(CVyCustBlockFlipAction::desc()),
                  {"Mirror",
                   2,
                   7,
                   0,
                   {"Specify base point of mirror axis", "Specify endpoint of mirror axis"},
                   {},
                   {"instance_properties/mirror.svg"}})
VY_PARAMETER_KIND(CVyCustBlockVisibilityParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockVisibilityParameterEntity, CVyCustBlockVisibilityParameter,
                  CVyDbCustBlockVisibilityGripEntity::desc(), VY_LIST(),
                  {"Visibility", 0, 7, 0, {"Specify element position"}, {}, {"parameters/visibility-20.svg"}})
VY_PARAMETER_KIND(CVyCustBlockLookupParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockLookupParameterEntity, CVyCustBlockLookupParameter,
                  CVyDbCustBlockLookupGripEntity::desc(), VY_LIST(CVyCustBlockLookupAction::desc()),
                  {"Table", 0, 7, 0, {"Specify element position"}, {}, {"parameters/lookup-20.svg"}})
VY_PARAMETER_KIND(CVyCustBlockBasePointParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockBasePointParameterEntity, CVyCustBlockBasePointParameter, nullptr, VY_LIST(),
                  {"Base Point", 0, 1, 0, {"Specify element position"}, {}, {}})
VY_PARAMETER_KIND(CVyCustBlockAlignmentParameterUtilsPE, CVyCustBlockParameterUtilsPE,
                  CVyDbCustBlockAlignmentParameterEntity, CVyCustBlockAlignmentParameter,
                  CVyDbCustBlockAlignmentGripEntity::desc(), VY_LIST(),
                  {"Alignment",
                   1,
                   0,
                   0,
                   {"Specify base point of alignment", "Specify alignment direction"},
                   {},
                   {"instance_properties/alignment.svg"}})
