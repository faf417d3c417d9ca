#pragma once

// Railings: a path with a guardrail, a handrail and bottom rails, and vertical components (fixed
// posts at the ends and, if asked, at the corners; dynamic posts between them; balusters
// between posts), each with a size, a rotation and a profile. The draw cache lays them out
// along the path and counts what it placed.
#include <vector>

#include "AECDbEntity.h"
#include "Ge/GePoint2d.h"

class AEC_EXPORT AECRailing : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECRailing);

public:
  double GetDepth() const { return m_depth; }
  void SetDepth(double depth) { m_depth = depth; }
  double GetWidth() const { return m_width; }
  void SetWidth(double width) { m_width = width; }
  int GetProfileType() const { return m_profileType; }
  // The profile definition of a custom profile (kind 2); null otherwise.
  OdDbObjectId GetProfile() const { return m_profile; }
  void SetProfile(int type, const OdDbObjectId& profile = OdDbObjectId())
  {
    m_profileType = type;
    m_profile = profile;
  }

private:
  double m_depth = 0.0;
  double m_width = 0.0;
  int m_profileType = AECDefs::kRectangular;
  OdDbObjectId m_profile;
};
typedef OdSmartPtr<AECRailing> AECRailingPtr;

class AEC_EXPORT AECRailingVerticalComponent : public AECRailing
{
  ODRX_DECLARE_MEMBERS(AECRailingVerticalComponent);

public:
  double GetRotation() const { return m_rotation; }
  void SetRotation(double rotation) { m_rotation = rotation; }
  double GetTopExtension() const { return m_top; }
  void SetTopExtension(double extension) { m_top = extension; }
  double GetBottomExtension() const { return m_bottom; }
  void SetBottomExtension(double extension) { m_bottom = extension; }

private:
  double m_rotation = 0.0;
  double m_top = 0.0;
  double m_bottom = 0.0;
};
typedef OdSmartPtr<AECRailingVerticalComponent> AECRailingVerticalComponentPtr;

class AECDbRailing;

// What a railing looks like laid out along its path: Update() lays it out again.
class AEC_EXPORT AECDrawRailing : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECDrawRailing);

public:
  void SetRailing(const AECDbRailing* railing) { m_railing = railing; }
  virtual void Update();
  int GetBalusterCount() const { return m_balusters; }
  int GetFixedPostCount() const { return m_fixedPosts; }
  int GetDynamicPostCount() const { return m_dynamicPosts; }
  double GetGuardrailLength() const { return m_guardrail; }
  double GetHandrailLength() const { return m_handrail; }
  double GetBottomrailLength() const { return m_bottomrail; }

private:
  const AECDbRailing* m_railing = nullptr;
  int m_balusters = 0;
  int m_fixedPosts = 0;
  int m_dynamicPosts = 0;
  double m_guardrail = 0.0;
  double m_handrail = 0.0;
  double m_bottomrail = 0.0;
};
typedef OdSmartPtr<AECDrawRailing> AECDrawRailingPtr;

class AEC_EXPORT AECDbRailing : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbRailing);
  AEC_DECLARE_FILED

  AECDbRailing();
  // The path in the railing's plane, two points or more; corners between.
  const std::vector<OdGePoint2d>& GetPath() const { return m_path; }
  void SetPath(const std::vector<OdGePoint2d>& path);

  bool IsGuardrailPresent() const { return m_guardrailOn; }
  bool IsHandrailPresent() const { return m_handrailOn; }
  bool IsBottomrailPresent() const { return m_bottomrailOn; }
  bool IsFixedPostsAtCornersPresent() const { return m_cornerPosts; }
  void SetPresent(bool guardrail, bool handrail, bool bottomrail, bool cornerPosts);
  OdUInt16 GetBottomrailCount() const { return m_bottomrailCount; }
  void SetBottomrailCount(OdUInt16 count);

  // The components, handed out as sub-objects (edited in place after opening for write).
  AECRailingPtr GetGuardrail() const { return m_guardrail; }
  AECRailingPtr GetHandrail() const { return m_handrail; }
  AECRailingPtr GetBottomrail() const { return m_bottomrail; }
  AECRailingVerticalComponentPtr GetBaluster() const { return m_baluster; }
  AECRailingVerticalComponentPtr GetFixedPost() const { return m_fixedPost; }
  AECRailingVerticalComponentPtr GetDynamicPost() const { return m_dynamicPost; }

  double GetGuardrailHorizontalHeight() const { return m_values[kGuardHeight]; }
  double GetGuardrailSlopingHeight() const { return m_values[kGuardSloping]; }
  double GetGuardrailOffsetFromPost() const { return m_values[kGuardOffset]; }
  double GetHandrailHorizontalHeight() const { return m_values[kHandHeight]; }
  double GetHandrailSlopingHeight() const { return m_values[kHandSloping]; }
  double GetHandrailOffsetFromPost() const { return m_values[kHandOffset]; }
  double GetBottomrailHorizontalHeight() const { return m_values[kBottomHeight]; }
  double GetBottomrailSlopingHeight() const { return m_values[kBottomSloping]; }
  double GetBottomrailSpacing() const { return m_values[kBottomSpacing]; }
  double GetBalustersMaxDistance() const { return m_values[kBalusterMax]; }
  double GetDynamicPostsMaxDistance() const { return m_values[kDynamicMax]; }
  int GetGuardrailOffsetSide() const { return m_guardrailSide; }
  int GetHandrailOffsetSide() const { return m_handrailSide; }
  void SetOffsetSides(int guardrail, int handrail);

  enum Value
  {
    kGuardHeight,
    kGuardSloping,
    kGuardOffset,
    kHandHeight,
    kHandSloping,
    kHandOffset,
    kBottomHeight,
    kBottomSloping,
    kBottomSpacing,
    kBalusterMax,
    kDynamicMax,
    kValueCount
  };
  void SetValue(Value which, double value);

private:
  std::vector<OdGePoint2d> m_path;
  bool m_guardrailOn = true;
  bool m_handrailOn = true;
  bool m_bottomrailOn = false;
  bool m_cornerPosts = true;
  OdUInt16 m_bottomrailCount = 0;
  AECRailingPtr m_guardrail, m_handrail, m_bottomrail;
  AECRailingVerticalComponentPtr m_baluster, m_fixedPost, m_dynamicPost;
  double m_values[kValueCount] = {1070, 865, 0, 865, 865, 100, 100, 100, 150, 100, 1200};
  int m_guardrailSide = AECDefs::kCenter;
  int m_handrailSide = AECDefs::kAutomatic;
};
typedef OdSmartPtr<AECDbRailing> AECDbRailingPtr;

struct AEC_EXPORT AECInternalTools
{
  // The object's draw cache, laid out afresh (an AECDrawRailing for a railing); null for an
  // object without one.
  static OdRxObjectPtr GetDrawCache(const AECDbEntity* entity);
  // The name under which the object is kept in the dictionary that owns it; empty when it is
  // not kept in one.
  static OdString GetDictRecordName(const OdDbObjectId& id);
};
