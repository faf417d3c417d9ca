#pragma once

// The parameter utility extensions of the ten element kinds: names, classes, the points the
// creation asks and how, the activities each takes and the icons of its value properties.
#include "VyCustBlockElementUtils.h"

#define VY_CUSTBLOCK_PARAMETER_UTILS_KIND(Name, Parent)                                         \
  class CUSTBLOCKS_EXPORT Name : public Parent                                                   \
  {                                                                                             \
  public:                                                                                       \
    ODRX_DECLARE_MEMBERS(Name);                                                                 \
    OdRxClass* GetEntityClass() const override;                                                 \
    OdRxClass* GetElementClass() const override;                                                \
    int GetType() const override;                                                               \
    int GetDimensionType() const override;                                                      \
    CVyString GetElementName() const override;                                                  \
    OdRxClass* GetGripEntityClass() const override;                                             \
    unsigned GetRequiredDefinitionPointCount() const override;                                  \
    OdArray<OdRxClass*> GetRequiredActionTypes() const override;                                \
    CVyString GetPromptForPoint(unsigned index) const override;                                 \
    std::pair<CVyString, CVyString> GetKeywordForPoint(unsigned index) const override;          \
    CVyString GetValueInfoIconNameInternal(unsigned index) const override;                      \
    VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA                                                          \
  };

#define VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockPointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockLinearParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockPolarParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockVisibilityParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockLookupParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockBasePointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA

// The XY element lays its two distance labels out from the label location the user gives.
#define VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA                                                      \
  int GetBasePointForParameterPoint(unsigned index) const override;                             \
  bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const override;  \
  double GetLabelOffset(const CVyDbCustBlockEntity* entity, unsigned index) const override;     \
  bool SetLabelOffset(CVyDbCustBlockEntity* entity, unsigned index, double offset) const override; \
  OdSmartPtr<CVyDbCustBlockParameterEntity> CreateParameterEntity(const OdArray<OdGePoint3d>& points) \
    const override;
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockXYParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA

// The mirror element has one grip, across its axis.
#define VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA                                                      \
  int GetBasePointForParameterPoint(unsigned index) const override;                             \
  bool CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId, unsigned count, \
                           OdDbObjectIdArray& ids) const override;
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockFlipParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA

// The alignment element has one grip and is perpendicular unless "Tangent" is chosen while its
// direction is asked.
#define VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA                                                      \
  int GetBasePointForParameterPoint(unsigned index) const override;                             \
  bool CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId, unsigned count, \
                           OdDbObjectIdArray& ids) const override;                              \
  int SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,                   \
                            OdArray<OdGePoint3d>& points) const override;                       \
  OdSmartPtr<CVyDbCustBlockParameterEntity> CreateParameterEntity(const OdArray<OdGePoint3d>& points) \
    const override;                                                                             \
  bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity) override; \
  bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element) override; \
  /* The type chosen in the running creation: true perpendicular, false tangent. */             \
  static bool IsPerpendicularChosen();
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockAlignmentParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA

// The rotation asks its radius as a distance and its angles as angles; "Base angle" at the
// default angle's question asks the direction of the radius point first.
#define VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA                                                      \
  bool IsDistanceRequired(unsigned index) const override;                                       \
  bool ConvertDistanceToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double distance, \
                              OdGePoint3d& point) const override;                               \
  bool IsAngleRequired(unsigned index) const override;                                          \
  bool ConvertAngleToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double angle,    \
                           OdGePoint3d& point) const override;                                  \
  int SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,                   \
                            OdArray<OdGePoint3d>& points) const override;                       \
  bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const override;  \
  int GetBasePointForParameterPoint(unsigned index) const override;                             \
  bool ShowBaseLineForParameterPoint(unsigned index) const override;                            \
  double GetLabelOffset(const CVyDbCustBlockEntity* entity, unsigned index) const override;     \
  bool SetLabelOffset(CVyDbCustBlockEntity* entity, unsigned index, double offset) const override; \
  OdSmartPtr<CVyDbCustBlockParameterEntity> CreateParameterEntity(const OdArray<OdGePoint3d>& points) \
    const override;                                                                             \
  bool CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId, unsigned count, \
                           OdDbObjectIdArray& ids) const override;                              \
  bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity) override; \
  bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element) override; \
  /* The radius kept while the base angle is asked; null at all other times. */                 \
  const double* FixedRadius() const { return m_pFixedRadius; }                                  \
                                                                                                \
private:                                                                                        \
  mutable const double* m_pFixedRadius = nullptr;
VY_CUSTBLOCK_PARAMETER_UTILS_KIND(CVyCustBlockRotationParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS_EXTRA
#undef VY_CUSTBLOCK_PARAMETER_UTILS_KIND
