// The defaults of the parameter and action families that the kinds and the block-editor commands
// ask: point input, entity creation, label offsets, and the elements an activity acts on.
#include "VyCustBlockElementUtils.h"

#include "VyCustBlockAction.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockHostVars.h"
#include "VyCustBlockInput.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockEntity.h"

#include "DbDatabase.h"
#include "OdError.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"

#include <QCoreApplication>

#include <cmath>

namespace
{
CVyString tr(const char* context, const char* text) { return CVyString(QCoreApplication::translate(context, text)); }

// The drawing's ANGBASE for the duration of a question: given back on every way out.
class AngBaseScope
{
public:
  // A null m_db marks a scope with nothing to do: either clear is false or there is no drawing,
  // and the destructor then leaves at once.
  AngBaseScope(OdDbDatabase* db, bool clear) : m_db(clear ? db : nullptr)
  {
    if (m_db) {
      m_saved = m_db->getANGBASE();
      m_db->setANGBASE(0.0);
    }
  }
  ~AngBaseScope()
  {
    if (!m_db)
      return;
    // A destructor is noexcept by default, so an OdError leaving it would end the program.
    try {
      if (m_db->getANGBASE() != m_saved)
        m_db->setANGBASE(m_saved);
    } catch (const OdError&) {
      // The drawing refused its own value back; nothing more can be done here.
    }
  }
  AngBaseScope(const AngBaseScope&) = delete;
  AngBaseScope& operator=(const AngBaseScope&) = delete;

private:
  OdDbDatabase* m_db;
  double m_saved = 0.0;
};

// A running LISP routine or script rules dynamic input out whatever DYNMODE says, and a DYNMODE of
// zero or below counts as off. A missing command context is taken as no script, missing app
// services as off.
bool dynamicInputCounts(CVyDocument* document)
{
  CVyCommandContext* context = document->GetCommandContext();
  if (context && (context->IsLISPActive() || context->IsScriptActive()))
    return false;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  return app && app->getDYNMODE() > 0;
}
} // namespace

// Finds the helper attached as a protocol extension to the given class. The result is null when
// the class is null, when desc() is null or when nothing of this type is attached, so it needs a
// test before use.
CVyCustBlockElementUtilsPEPtr CVyCustBlockElementUtilsPE::GetUtils(OdRxClass* cls)
{
  if (!cls || !desc())
    return CVyCustBlockElementUtilsPEPtr();
  OdRxObjectPtr x = cls->getX(desc());
  return CVyCustBlockElementUtilsPE::cast(x.get());
}

CVyString CVyCustBlockElementUtilsPE::GetElementName() const { return CVyString(); }

// Empty, zero, false and -1 in these defaults mean that the kind has nothing of the sort, so a
// kind overrides just what it needs.
OdRxClass* CVyCustBlockParameterUtilsPE::GetGripEntityClass() const { return nullptr; }
unsigned CVyCustBlockParameterUtilsPE::GetRequiredDefinitionPointCount() const { return 0; }
OdArray<OdRxClass*> CVyCustBlockParameterUtilsPE::GetRequiredActionTypes() const { return OdArray<OdRxClass*>(); }
CVyString CVyCustBlockParameterUtilsPE::GetPromptForPoint(unsigned) const { return GetPromptForLabel(); }
std::pair<CVyString, CVyString> CVyCustBlockParameterUtilsPE::GetKeywordForPoint(unsigned) const { return {}; }
CVyString CVyCustBlockParameterUtilsPE::GetPromptForLabel() const
{
  return tr("CVyCustBlockParameterUtilsPE", "Specify label location");
}
// A kind that answers true here must also override ConvertDistanceToPoint: the default refuses
// every value, and AskParameterPoint would go on asking until the input ends some other way. The
// angle pair below works the same.
bool CVyCustBlockParameterUtilsPE::IsDistanceRequired(unsigned) const { return false; }
bool CVyCustBlockParameterUtilsPE::ConvertDistanceToPoint(unsigned, const OdArray<OdGePoint3d>&, double,
                                                          OdGePoint3d&) const
{
  return false;
}
bool CVyCustBlockParameterUtilsPE::IsAngleRequired(unsigned) const { return false; }
bool CVyCustBlockParameterUtilsPE::ConvertAngleToPoint(unsigned, const OdArray<OdGePoint3d>&, double,
                                                       OdGePoint3d&) const
{
  return false;
}
bool CVyCustBlockParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>&, OdGePoint3d&) const { return false; }
// With -1, AskParameterPoint passes a null base to the input call.
int CVyCustBlockParameterUtilsPE::GetBasePointForParameterPoint(unsigned) const { return -1; }
bool CVyCustBlockParameterUtilsPE::ShowBaseLineForParameterPoint(unsigned) const { return false; }
double CVyCustBlockParameterUtilsPE::GetLabelOffset(const CVyDbCustBlockEntity*, unsigned) const { return 0.0; }
bool CVyCustBlockParameterUtilsPE::SetLabelOffset(CVyDbCustBlockEntity*, unsigned, double) const { return false; }
CVyString CVyCustBlockParameterUtilsPE::GetValueInfoIconNameInternal(unsigned) const { return CVyString(); }
bool CVyCustBlockParameterUtilsPE::CreateChildEntities(CVyDbCustBlockEntity*, const OdDbObjectId&, unsigned,
                                                       OdDbObjectIdArray&) const
{
  return false;
}

CVyString CVyCustBlockParameterUtilsPE::GetValueInfoIconName(unsigned index, bool dark) const
{
  // Patterns carry %1 where the theme goes, so ":/images/svg_icons/%1/custom_block/" ends up with
  // "dark" or "light" in that place. A kind without an icon for the index gives an empty string.
  QString name = GetValueInfoIconNameInternal(index).toQString();
  if (name.isEmpty())
    return CVyString();
  return CVyString(name.replace(QStringLiteral("%1"), dark ? QStringLiteral("dark") : QStringLiteral("light")));
}

int CVyCustBlockParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,
                                                        OdArray<OdGePoint3d>& points) const
{
  if (!document)
    return CVyCustBlockInput::kError;
  CVyCustBlockInput input(document);
  if (!input.IsValid())
    return CVyCustBlockInput::kError;
  return AskParameterPoint(input, tracker, points);
}

int CVyCustBlockParameterUtilsPE::AskParameterPoint(CVyCustBlockInput& input, OdEdInputTracker* tracker,
                                                        OdArray<OdGePoint3d>& points) const
{
  // The number of points gathered so far is the index of the one to ask for, so a caller walks
  // through the sequence by passing the same array again. One point is added on kNormal and none
  // on any other result.
  const unsigned index = points.size();
  const CVyString prompt = input.GetPrompt(GetPromptForPoint(index));
  const int b = GetBasePointForParameterPoint(index);
  // The pointer goes into the array itself and could dangle once append makes it grow, so it
  // serves just the input calls before that. A base index not yet filled gives no base.
  const OdGePoint3d* base = b >= 0 && static_cast<unsigned>(b) < points.size() ? &points[static_cast<unsigned>(b)] : nullptr;
  const char* context = "CVyCustBlockParameterUtilsPE";
  if (IsDistanceRequired(index)) {
    for (;;) {
      double distance = 0.0;
      const int result = input.GetDist(prompt, base, tracker, distance);
      if (result != CVyCustBlockInput::kNormal)
        return result;
      // Only the size is tested: -5 goes on to the conversion, while 0 or 1e-11 is asked again.
      if (std::fabs(distance) <= 1e-10) {
        input.Write(tr(context, "Specify a value greater than zero."));
        continue;
      }
      OdGePoint3d point;
      if (!ConvertDistanceToPoint(index, points, distance, point)) {
        input.Write(tr(context, "Invalid value."));
        continue;
      }
      points.append(point);
      return CVyCustBlockInput::kNormal;
    }
  }
  if (IsAngleRequired(index)) {
    CVyDatabase* db = input.GetDocument()->GetVyDatabase();
    const bool dynamic = dynamicInputCounts(input.GetDocument());
    for (;;) {
      int result = 0;
      double angle = 0.0;
      OdGePoint3d point;
      bool made = false;
      {
        // The scope covers the question and the conversion and ends before the messages, so each
        // round starts with the drawing's own ANGBASE.
        AngBaseScope angBase(db, dynamic);
        result = input.GetAngle(prompt, base, tracker, angle);
        if (result == CVyCustBlockInput::kNormal) {
          // With ANGBASE at 90 degrees and an answer of 30, the angle passed on is 120 (in
          // radians). When the scope has cleared ANGBASE this adds 0 and the 30 stays.
          if (db)
            angle += db->getANGBASE();
          made = ConvertAngleToPoint(index, points, angle, point);
        }
      }
      if (result != CVyCustBlockInput::kNormal)
        return result;
      if (!made) {
        input.Write(tr(context, "Invalid value."));
        continue;
      }
      points.append(point);
      return CVyCustBlockInput::kNormal;
    }
  }
  OdGePoint3d point;
  const int result = input.GetPoint(prompt, base, tracker, point);
  if (result == CVyCustBlockInput::kNormal) {
    points.append(point);
    return result;
  }
  // Cancel leaves before the default is tried; otherwise a cancelled question could still place a
  // point.
  if (result == CVyCustBlockInput::kCancel)
    return result;
  // Any other result, such as an empty answer, takes the kind's default where there is one. A
  // keyword would be replaced by it as well, so a step that offers keywords must have no default.
  if (GetDefaultPoint(points, point)) {
    points.append(point);
    return CVyCustBlockInput::kNormal;
  }
  return result;
}

CVyDbCustBlockParameterEntityPtr CVyCustBlockParameterUtilsPE::CreateParameterEntity(
  const OdArray<OdGePoint3d>& points) const
{
  OdRxClass* cls = GetEntityClass();
  // At least one point is needed: the label index below uses points.size() - 1, which would wrap
  // round for an empty array.
  if (!cls || points.isEmpty())
    return CVyDbCustBlockParameterEntityPtr();
  CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(cls->create().get());
  if (entity.isNull())
    return entity;
  // The new entity's own array sets how many points are taken; when fewer are given, the rest keep
  // the entity's initial values.
  OdArray<OdGePoint3d> definition = entity->GetDefinitionPoints();
  const unsigned d = definition.size();
  for (unsigned i = 0; i < d && i < points.size(); ++i)
    definition[i] = points[i];
  entity->SetDefinitionPoints(definition);
  // Points after the definition points are label positions, and the last point stands in for
  // missing ones. With d = 2 and three points, label 0 gets points[2] and so does label 1; with
  // two points both get points[1].
  if (d > 0)
    for (unsigned i = 0; i < entity->GetLabelCount(); ++i)
      entity->SetLabelPosition(i, points[std::min(d + i, points.size() - 1)]);
  return entity;
}

// What each activity kind acts on, in the order it offers them.
OdArray<OdRxClass*> CVyCustBlockActionUtilsPE::GetRequiredParameterTypes() const
{
  // Classes are compared by identity, so an unlisted class, even one derived from these, gets an
  // empty list and ValidateParameter then refuses every element. The lists are the reverse of
  // GetRequiredActionTypes in the parameter kinds and must change together with them.
  OdArray<OdRxClass*> kinds;
  OdRxClass* cls = GetElementClass();
  if (!cls)
    return kinds;
  if (cls == CVyCustBlockMoveAction::desc() || cls == CVyCustBlockStretchAction::desc()) {
    kinds.append(CVyCustBlockPointParameter::desc());
    kinds.append(CVyCustBlockLinearParameter::desc());
    kinds.append(CVyCustBlockPolarParameter::desc());
    kinds.append(CVyCustBlockXYParameter::desc());
  } else if (cls == CVyCustBlockArrayAction::desc() || cls == CVyCustBlockScaleAction::desc()) {
    kinds.append(CVyCustBlockLinearParameter::desc());
    kinds.append(CVyCustBlockPolarParameter::desc());
    kinds.append(CVyCustBlockXYParameter::desc());
  } else if (cls == CVyCustBlockPolarStretchAction::desc()) {
    kinds.append(CVyCustBlockPolarParameter::desc());
  } else if (cls == CVyCustBlockRotateAction::desc()) {
    kinds.append(CVyCustBlockRotationParameter::desc());
  } else if (cls == CVyCustBlockFlipAction::desc()) {
    kinds.append(CVyCustBlockFlipParameter::desc());
  } else if (cls == CVyCustBlockLookupAction::desc()) {
    kinds.append(CVyCustBlockLookupParameter::desc());
  }
  return kinds;
}

// Some shown names differ from the class names: array is "Pattern", flip is "Mirror" and lookup is
// "Table".
CVyString CVyCustBlockActionUtilsPE::GetElementName() const
{
  OdRxClass* cls = GetElementClass();
  const char* context = "CVyCustBlockActionUtilsPE";
  if (!cls)
    return CVyString();
  if (cls == CVyCustBlockMoveAction::desc())
    return tr(context, "Move");
  if (cls == CVyCustBlockStretchAction::desc())
    return tr(context, "Stretch");
  if (cls == CVyCustBlockPolarStretchAction::desc())
    return tr(context, "Polar Stretch");
  if (cls == CVyCustBlockArrayAction::desc())
    return tr(context, "Pattern");
  if (cls == CVyCustBlockScaleAction::desc())
    return tr(context, "Scale");
  if (cls == CVyCustBlockRotateAction::desc())
    return tr(context, "Rotate");
  if (cls == CVyCustBlockFlipAction::desc())
    return tr(context, "Mirror");
  if (cls == CVyCustBlockLookupAction::desc())
    return tr(context, "Table");
  return CVyString();
}

// The element must be of a kind the activity acts on; the element's own tests are the element's.
bool CVyCustBlockActionUtilsPE::ValidateParameter(const OdDbObjectId& parameterEntityId, CVyString* error) const
{
  CVyDbCustBlockParameterEntityPtr entity;
  // An entity that cannot be opened, whether that shows as an exception or as a null pointer, is
  // refused without touching error.
  try {
    entity = CVyDbCustBlockParameterEntity::cast(parameterEntityId.openObject().get());
  } catch (const OdError&) {
    return false;
  }
  if (entity.isNull())
    return false;
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity.get());
  OdRxClass* kind = utils.isNull() ? nullptr : utils->GetElementClass();
  const OdArray<OdRxClass*> accepted = GetRequiredParameterTypes();
  for (OdRxClass* cls : accepted)
    if (kind && cls == kind)
      return true;
  // Text is set just for a known kind that does not fit, such as "Rotate activity cannot act on a
  // Linear element.", so false can come with error unchanged. The two-argument arg fills both
  // places at once, so a %1 inside a name would not be replaced.
  if (error && kind)
    *error = CVyString(QCoreApplication::translate("CVyCustBlockActionUtilsPE", "%1 activity cannot act on a %2 element.")
                         .arg(GetElementName().toQString(), utils->GetElementName().toQString()));
  return false;
}

CVyString CVyCustBlockActionUtilsPE::GetPromptForParameter() const
{
  return tr("CVyCustBlockActionUtilsPE", "Specify element");
}
