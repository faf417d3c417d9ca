#pragma once

// What the parameter kinds answer beyond the family's defaults, and the rotation kind, which
// asks its radius as a distance and its angles as angles ("Base angle" at the default angle's
// question, ANGDIR followed, the fixed radius given back on every way out, radial label offsets,
// one grip on the angle point). Read by VyCustBlockParameterUtilsImpl.h,
// where the kinds are declared with these members.

// Point: its value properties are always worth a value set.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockPointParameterUtilsPE bool IsChainUseful() const override;

// Linear: the base point is its start or the middle of its two points.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockLinearParameterUtilsPE                                   \
  bool IsBaseUseful() const override;                                                                         \
  CVyKeywordArray GetKeywordsForBase() const override;                                                        \
  void SetBase(const EntityPtr& entity, unsigned index) const override;                                       \
  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;            \
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;

#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockPolarParameterUtilsPE
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockLookupParameterUtilsPE

// Visibility: a double-click opens the visibility states; an element in a graph has a state.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockVisibilityParameterUtilsPE                               \
  CVyString GetDoubleClickCommand(const EntityPtr& entity) const override;                                    \
  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;

// Base point: no name to give.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockBasePointParameterUtilsPE bool IsNameUseful() const override;

// XY: two distance labels laid out from the label location, offsets measured along the axes.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockXYParameterUtilsPE                                       \
  int GetBasePointForParameterPoint(unsigned index) const override;                                           \
  bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const override;                \
  double GetLabelOffset(const EntityPtr& entity, unsigned index) const override;                              \
  bool SetLabelOffset(const EntityPtr& entity, unsigned index, double offset) const override;                 \
  ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points) const override;                \
  using CVyCustBlockParameterUtilsPE::CreateParameterEntity;

// Mirror: one grip across its axis.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockFlipParameterUtilsPE                                     \
  int GetBasePointForParameterPoint(unsigned index) const override;                                           \
  bool CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId, OdUInt32 count,              \
                           OdDbObjectIdArray& ids) const override;

// Alignment: one grip, perpendicular unless "Tangent" is chosen while the direction is asked.
#define VY_CUSTBLOCK_PARAMETER_UTILS_OWN_CVyCustBlockAlignmentParameterUtilsPE                                \
  int GetBasePointForParameterPoint(unsigned index) const override;                                           \
  bool CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId, OdUInt32 count,              \
                           OdDbObjectIdArray& ids) const override;                                            \
  int SpecifyParameterPoint(CVyDocument* document, CVyCustBlockParameterPreviewInputTracker* tracker,         \
                            OdArray<OdGePoint3d>& points) const override;                                     \
  ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points) const override;                \
  using CVyCustBlockParameterUtilsPE::CreateParameterEntity;                                                  \
  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;            \
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;            \
  /* The type chosen in the running creation: true perpendicular, false tangent. */                           \
  static bool IsPerpendicularChosen();

#define VY_CUSTBLOCK_ROTATION_PARAMETER_UTILS                                                                 \
  class CUSTBLOCKS_EXPORT CVyCustBlockRotationParameterUtilsPE : public CVyCustBlockParameterUtilsPE          \
  {                                                                                                           \
  public:                                                                                                     \
    ODRX_DECLARE_MEMBERS(CVyCustBlockRotationParameterUtilsPE);                                               \
    OdRxClass* GetEntityClass() const override;                                                               \
    OdRxClass* GetElementClass() const override;                                                              \
    CVyString GetElementName() const override;                                                                \
    OdRxClass* GetGripEntityClass() const override;                                                           \
    OdUInt32 GetRequiredDefinitionPointCount() const override;                                                \
    OdArray<OdRxClass*> GetRequiredActionTypes() const override;                                              \
    CVyString GetPromptForPoint(unsigned index) const override;                                               \
    KeywordPair GetKeywordForPoint(unsigned index) const override;                                            \
    int GetType() const override;                                                                             \
    int GetDimensionType() const override;                                                                    \
    CVyString GetValueInfoIconNameInternal(unsigned index) const override;                                    \
    bool IsDistanceRequired(unsigned index) const override;                                                   \
    bool ConvertDistanceToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double distance,          \
                                OdGePoint3d& point) const override;                                           \
    bool IsAngleRequired(unsigned index) const override;                                                      \
    bool ConvertAngleToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double angle,                \
                             OdGePoint3d& point) const override;                                              \
    int SpecifyParameterPoint(CVyDocument* document, CVyCustBlockParameterPreviewInputTracker* tracker,       \
                              OdArray<OdGePoint3d>& points) const override;                                   \
    bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const override;              \
    int GetBasePointForParameterPoint(unsigned index) const override;                                         \
    bool ShowBaseLineForParameterPoint(unsigned index) const override;                                        \
    double GetLabelOffset(const EntityPtr& entity, unsigned index) const override;                            \
    bool SetLabelOffset(const EntityPtr& entity, unsigned index, double offset) const override;               \
    ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points) const override;              \
    using CVyCustBlockParameterUtilsPE::CreateParameterEntity;                                                \
    bool CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId, OdUInt32 count,            \
                             OdDbObjectIdArray& ids) const override;                                          \
    bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;          \
    bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;          \
    /* The radius kept while the base angle is asked; null at all other times. */                             \
    const double* FixedRadius() const { return m_pFixedRadius; }                                              \
                                                                                                              \
  private:                                                                                                    \
    mutable const double* m_pFixedRadius = nullptr;                                                           \
  };
