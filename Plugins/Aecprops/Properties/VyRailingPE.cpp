#include "Aecprops/Properties/VyRailingPE.h"

#include "AECDbRailing.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyRailingPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

const AECDbRailing* readable(OdRxObject* object)
{
  const AECDbRailing* railing = AECDbRailing::cast(object).get();
  return railing && railing->isReadEnabled() ? railing : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }
CVyVariant text(const OdString& value) { return CVyVariant(CVyString(value)); }

// The railing laid out along its path; null when it has no draw cache. A cache of another kind
// is the SDK's class error.
AECDrawRailingPtr drawRailing(const AECDbRailing* railing)
{
  OdRxObjectPtr cache = AECInternalTools::GetDrawCache(railing);
  if (cache.isNull())
    return AECDrawRailingPtr();
  AECDrawRailingPtr draw = AECDrawRailing::cast(cache);
  if (draw.isNull())
    throw OdError(eNotThatKindOfClass);
  draw->Update();
  return draw;
}

// A count getter's number (0 for an empty value).
int countOf(CVyVariant (*getter)(OdRxObject*, const Description*, const CVyVariant&), OdRxObject* object)
{
  return getter(object, nullptr, CVyVariant()).GetInt32();
}

// A value of a component the railing hands out, let go of after the read; empty without one.
template <class Component, typename Read>
CVyVariant withPart(OdSmartPtr<Component> component, Read read)
{
  if (component.isNull())
    return CVyVariant();
  CVyVariant value = read(*component);
  AECImpObj::releaseSubPtr(component);
  return value;
}

template <class Component>
CVyVariant profileOf(OdSmartPtr<Component> component)
{
  return withPart(component, [](const AECRailing& c) {
    return text(CVyRailingPE::ProfileToString(c.GetProfileType(), c.GetProfile()));
  });
}
} // namespace

OdString CVyRailingPE::ProfileToString(int kind, const OdDbObjectId& profile)
{
  switch (kind) {
  case AECDefs::kRectangular:
    return OdString(L"Rectangular");
  case AECDefs::kCircular:
    return OdString(L"Circular");
  case AECDefs::kCustomProfile:
    return AECInternalTools::GetDictRecordName(profile);
  default:
    return OdString();
  }
}

OdString CVyRailingPE::OffsetSideToString(int side)
{
  static const wchar_t* const kSides[] = {L"Right", L"Left", L"Center", L"Automatic", L"Both"};
  return side >= 0 && side < 5 ? OdString(kSides[side]) : OdString();
}

// A getter of a readable railing.
#define RAIL_GET(Name, body)                                                               \
  CVyVariant CVyRailingPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                        \
    const AECDbRailing* railing = readable(object);                                        \
    if (!railing)                                                                          \
      return CVyVariant();                                                                 \
    body                                                                                   \
  }
// A getter that answers only while its component is counted (0.0 or "" otherwise).
#define RAIL_COUNTED(Name, Count, zero, body) \
  RAIL_GET(Name, if (countOf(Count, object) < 1) return zero; body)

const CVyVariant kZero = real(0.0);
const CVyVariant kNoText = CVyVariant(CVyString());

// Counts.
RAIL_GET(GetBalusterCount, {
  AECDrawRailingPtr draw = drawRailing(railing);
  return draw.isNull() ? CVyVariant() : CVyVariant(draw->GetBalusterCount());
})
RAIL_GET(GetDynamicPostCount, {
  AECDrawRailingPtr draw = drawRailing(railing);
  return draw.isNull() ? CVyVariant() : CVyVariant(draw->GetDynamicPostCount());
})
RAIL_GET(GetFixedPostCount, {
  AECDrawRailingPtr draw = drawRailing(railing);
  return draw.isNull() ? CVyVariant() : CVyVariant(draw->GetFixedPostCount());
})
RAIL_GET(GetGuardrailCount, return CVyVariant(railing->IsGuardrailPresent() ? 1 : 0);)
RAIL_GET(GetHandrailCount, return CVyVariant(railing->IsHandrailPresent() ? 1 : 0);)
RAIL_GET(GetBottomrailCount,
         return CVyVariant(railing->IsBottomrailPresent() ? int(railing->GetBottomrailCount()) : 0);)

CVyVariant CVyRailingPE::GetPostCount(OdRxObject* object, const Description*, const CVyVariant&)
{
  return CVyVariant(countOf(GetFixedPostCount, object) + countOf(GetDynamicPostCount, object));
}

// Balusters.
RAIL_COUNTED(GetBalusterDepth, GetBalusterCount, kZero,
             return withPart(railing->GetBaluster(), [](const AECRailing& c) { return real(c.GetDepth()); });)
RAIL_COUNTED(GetBalusterWidth, GetBalusterCount, kZero,
             return withPart(railing->GetBaluster(), [](const AECRailing& c) { return real(c.GetWidth()); });)
RAIL_COUNTED(GetBalusterRotation, GetBalusterCount, kZero,
             return withPart(railing->GetBaluster(),
                             [](const AECRailingVerticalComponent& c) { return real(c.GetRotation()); });)
RAIL_COUNTED(GetBalusterMaxSpacing, GetBalusterCount, kZero, return real(railing->GetBalustersMaxDistance());)
RAIL_COUNTED(GetBalusterProfile, GetBalusterCount, kNoText, return profileOf(railing->GetBaluster());)

// The guardrail and the handrail.
#define RAIL_SET(Rail, Count, component, height, sloping, offset, side, length)                         \
  RAIL_COUNTED(                                                                                         \
    Get##Rail##Depth, Count, kZero,                                                                     \
    return withPart(railing->component(), [](const AECRailing& c) { return real(c.GetDepth()); });)     \
  RAIL_COUNTED(                                                                                         \
    Get##Rail##Width, Count, kZero,                                                                     \
    return withPart(railing->component(), [](const AECRailing& c) { return real(c.GetWidth()); });)     \
  RAIL_COUNTED(Get##Rail##Height, Count, kZero, return real(railing->height());)                        \
  RAIL_COUNTED(Get##Rail##SlopingHeight, Count, kZero, return real(railing->sloping());)                \
  RAIL_COUNTED(Get##Rail##Offset, Count, kZero, return real(railing->offset());)                        \
  RAIL_COUNTED(Get##Rail##Placement, Count, kNoText, return text(OffsetSideToString(railing->side()));) \
  RAIL_COUNTED(Get##Rail##Profile, Count, kNoText, return profileOf(railing->component());)             \
  RAIL_GET(Get##Rail##Length, {                                                                         \
    AECDrawRailingPtr draw = drawRailing(railing);                                                      \
    if (countOf(Count, object) < 1)                                                                     \
      return kZero;                                                                                     \
    return draw.isNull() ? CVyVariant() : real(draw->length());                                         \
  })

RAIL_SET(Guardrail, GetGuardrailCount, GetGuardrail, GetGuardrailHorizontalHeight, GetGuardrailSlopingHeight,
         GetGuardrailOffsetFromPost, GetGuardrailOffsetSide, GetGuardrailLength)
RAIL_SET(Handrail, GetHandrailCount, GetHandrail, GetHandrailHorizontalHeight, GetHandrailSlopingHeight,
         GetHandrailOffsetFromPost, GetHandrailOffsetSide, GetHandrailLength)

// Bottom rails.
RAIL_COUNTED(GetBottomrailDepth, GetBottomrailCount, kZero,
             return withPart(railing->GetBottomrail(),
                             [](const AECRailing& c) { return real(c.GetDepth()); });)
RAIL_COUNTED(GetBottomrailWidth, GetBottomrailCount, kZero,
             return withPart(railing->GetBottomrail(),
                             [](const AECRailing& c) { return real(c.GetWidth()); });)
RAIL_COUNTED(GetBottomrailHeight, GetBottomrailCount, kZero,
             return real(railing->GetBottomrailHorizontalHeight());)
RAIL_COUNTED(GetBottomrailSlopingHeight, GetBottomrailCount, kZero,
             return real(railing->GetBottomrailSlopingHeight());)
RAIL_COUNTED(GetBottomrailSpacing, GetBottomrailCount, kZero, return real(railing->GetBottomrailSpacing());)
RAIL_COUNTED(GetBottomrailProfile, GetBottomrailCount, kNoText, return profileOf(railing->GetBottomrail());)
RAIL_GET(GetBottomrailLength, {
  AECDrawRailingPtr draw = drawRailing(railing);
  if (countOf(GetBottomrailCount, object) < 1)
    return kZero;
  return draw.isNull() ? CVyVariant() : real(draw->GetBottomrailLength());
})

// Fixed posts.
RAIL_COUNTED(GetFixedPostDepth, GetFixedPostCount, kZero,
             return withPart(railing->GetFixedPost(),
                             [](const AECRailing& c) { return real(c.GetDepth()); });)
RAIL_COUNTED(GetFixedPostWidth, GetFixedPostCount, kZero,
             return withPart(railing->GetFixedPost(),
                             [](const AECRailing& c) { return real(c.GetWidth()); });)
RAIL_COUNTED(GetFixedPostRotation, GetFixedPostCount, kZero,
             return withPart(railing->GetFixedPost(),
                             [](const AECRailingVerticalComponent& c) { return real(c.GetRotation()); });)
RAIL_GET(GetFixedPostProfile, return profileOf(railing->GetFixedPost());)
RAIL_GET(GetFixedPostsatCorners, {
  const bool yes = countOf(GetFixedPostCount, object) >= 1 && railing->IsFixedPostsAtCornersPresent();
  return vyAecChoice({{"No", 0}, {"Yes", 1}}, yes ? 1 : 0);
})
RAIL_GET(GetPostExtension, return withPart(railing->GetFixedPost(), [](const AECRailingVerticalComponent& c) {
           return real(c.GetTopExtension() + c.GetBottomExtension());
         });)

// Dynamic posts: shown whatever their count.
RAIL_GET(GetDynamicPostDepth,
         return withPart(railing->GetDynamicPost(), [](const AECRailing& c) { return real(c.GetDepth()); });)
RAIL_GET(GetDynamicPostWidth,
         return withPart(railing->GetDynamicPost(), [](const AECRailing& c) { return real(c.GetWidth()); });)
RAIL_GET(GetDynamicPostRotation,
         return withPart(railing->GetDynamicPost(),
                         [](const AECRailingVerticalComponent& c) { return real(c.GetRotation()); });)
RAIL_GET(GetDynamicPostMaxSpacing, return real(railing->GetDynamicPostsMaxDistance());)
RAIL_GET(GetDynamicPostProfile, return profileOf(railing->GetDynamicPost());)

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
  struct Entry
  {
    const char* name;
    int kind;
    CVyPropertyGetMethod get;
  };
  const Entry entries[] = {
    {"Baluster Count", 4, CVyRailingPE::GetBalusterCount},
    {"Baluster Depth", 2, CVyRailingPE::GetBalusterDepth},
    {"Baluster Max Spacing", 2, CVyRailingPE::GetBalusterMaxSpacing},
    {"Baluster Profile", 2, CVyRailingPE::GetBalusterProfile},
    {"Baluster Rotation", 2, CVyRailingPE::GetBalusterRotation},
    {"Baluster Width", 2, CVyRailingPE::GetBalusterWidth},
    {"Bottomrail Count", 4, CVyRailingPE::GetBottomrailCount},
    {"Bottomrail Depth", 2, CVyRailingPE::GetBottomrailDepth},
    {"Bottomrail Height", 2, CVyRailingPE::GetBottomrailHeight},
    {"Bottomrail Length", 2, CVyRailingPE::GetBottomrailLength},
    {"Bottomrail Profile", 2, CVyRailingPE::GetBottomrailProfile},
    {"Bottomrail Sloping Height", 2, CVyRailingPE::GetBottomrailSlopingHeight},
    {"Bottomrail Spacing", 2, CVyRailingPE::GetBottomrailSpacing},
    {"Bottomrail Width", 2, CVyRailingPE::GetBottomrailWidth},
    {"Dynamic Post Count", 4, CVyRailingPE::GetDynamicPostCount},
    {"Dynamic Post Depth", 2, CVyRailingPE::GetDynamicPostDepth},
    {"Dynamic Post Max Spacing", 2, CVyRailingPE::GetDynamicPostMaxSpacing},
    {"Dynamic Post Profile", 2, CVyRailingPE::GetDynamicPostProfile},
    {"Dynamic Post Rotation", 2, CVyRailingPE::GetDynamicPostRotation},
    {"Dynamic Post Width", 2, CVyRailingPE::GetDynamicPostWidth},
    {"Fixed Post Count", 4, CVyRailingPE::GetFixedPostCount},
    {"Fixed Post Depth", 2, CVyRailingPE::GetFixedPostDepth},
    {"Fixed Post Profile", 2, CVyRailingPE::GetFixedPostProfile},
    {"Fixed Post Rotation", 2, CVyRailingPE::GetFixedPostRotation},
    {"Fixed Post Width", 2, CVyRailingPE::GetFixedPostWidth},
    {"Fixed Posts at Corners", 2, CVyRailingPE::GetFixedPostsatCorners},
    {"Guardrail Count", 4, CVyRailingPE::GetGuardrailCount},
    {"Guardrail Depth", 2, CVyRailingPE::GetGuardrailDepth},
    {"Guardrail Height", 2, CVyRailingPE::GetGuardrailHeight},
    {"Guardrail Length", 2, CVyRailingPE::GetGuardrailLength},
    {"Guardrail Offset", 2, CVyRailingPE::GetGuardrailOffset},
    {"Guardrail Placement", 2, CVyRailingPE::GetGuardrailPlacement},
    {"Guardrail Profile", 2, CVyRailingPE::GetGuardrailProfile},
    {"Guardrail Sloping Height", 2, CVyRailingPE::GetGuardrailSlopingHeight},
    {"Guardrail Width", 2, CVyRailingPE::GetGuardrailWidth},
    {"Handrail Count", 4, CVyRailingPE::GetHandrailCount},
    {"Handrail Depth", 2, CVyRailingPE::GetHandrailDepth},
    {"Handrail Height", 2, CVyRailingPE::GetHandrailHeight},
    {"Handrail Length", 2, CVyRailingPE::GetHandrailLength},
    {"Handrail Offset", 2, CVyRailingPE::GetHandrailOffset},
    {"Handrail Placement", 2, CVyRailingPE::GetHandrailPlacement},
    {"Handrail Profile", 2, CVyRailingPE::GetHandrailProfile},
    {"Handrail Sloping Height", 2, CVyRailingPE::GetHandrailSlopingHeight},
    {"Handrail Width", 2, CVyRailingPE::GetHandrailWidth},
    {"Post Count", 4, CVyRailingPE::GetPostCount},
    {"Post Extension", 2, CVyRailingPE::GetPostExtension},
  };
  for (const Entry& e : entries) {
    const char* group = e.get == &CVyRailingPE::GetDynamicPostCount ? "General" : "Dimensions";
    list.push_back(CVyAecEntityPE::MakeRow(
      {group, e.name, e.kind, L"", e.get, nullptr, &CVyPropertyPEImpl::IsReadOnlyTrue, "", ""}));
  }
}
} // namespace

CVyString CVyRailingPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Railing"); }

void CVyRailingPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                    OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbRailing::desc(), s_Names,
                &buildNames);
}
