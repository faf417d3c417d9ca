#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "RxObject.h"
#include "cvystring.h"
#include "cvyvariant.h"
#include "propertykit_export.h"

class CVyPropertyDescription;

// The status a set callback answers.
enum CVyPropertyStatus
{
  kVyPropertyTaken = 5100,
  kVyPropertyRefused = -5001
};

// The editor a row asks for: the variant kind and the GUID of a special editor ("" for none).
class PROPERTYKIT_EXPORT CVyPropertyType
{
public:
  static const wchar_t* const kLineEditToolButtonGUID;
  static const wchar_t* const kOrientGUID;
  static const wchar_t* const kAngleGUID;
  static const wchar_t* const kAngleTotalGUID;
  static const wchar_t* const kWidthGUID;
  static const wchar_t* const kHeightGUID;
  static const wchar_t* const kVertexGUID;
  static const wchar_t* const kVertexXGUID;
  static const wchar_t* const kVertexYGUID;
  static const wchar_t* const kCoordinateXGUID;
  static const wchar_t* const kCoordinateYGUID;
  static const wchar_t* const kCoordinateZGUID;

  virtual ~CVyPropertyType();
  virtual int GetKind() const = 0;
  virtual CVyString GetGUID() const = 0;
};

class PROPERTYKIT_EXPORT CVyPropertyTypeImpl : public CVyPropertyType
{
public:
  CVyPropertyTypeImpl(int kind = CVyVariant::kEmpty, const CVyString& guid = CVyString());
  int GetKind() const override { return m_kind; }
  CVyString GetGUID() const override { return m_guid; }

private:
  int m_kind;
  CVyString m_guid;
};

// Row callbacks. The extra value carries what the palette adds (for a choice list, the chosen
// index).
using CVyPropertyGetMethod = CVyVariant (*)(OdRxObject* object, const CVyPropertyDescription* description,
                                            const CVyVariant& extra);
using CVyPropertySetMethod = int (*)(OdRxObject* object, const CVyPropertyDescription* description,
                                     const CVyVariant& value, const CVyVariant& extra);
using CVyPropertyIsReadOnlyMethod = bool (*)(OdRxObject* object, const CVyPropertyDescription* description);

// One row of the palette.
class PROPERTYKIT_EXPORT CVyPropertyDescription
{
public:
  // The bit of rows the block wizard lists.
  static constexpr int kVisibleInWizard = 8;

  virtual ~CVyPropertyDescription();

  virtual CVyString GetName() const = 0;
  virtual CVyString GetCategory() const = 0;
  virtual CVyString GetDescription() const = 0;
  virtual const CVyPropertyType& GetType() const = 0;
  virtual CVyString GetIcon() const = 0;
  virtual CVyString GetDarkIcon() const = 0;
  virtual CVyString GetLightIcon() const = 0;
  virtual bool IsDynamic() const = 0;
  virtual int GetVisibility() const = 0;

  // Empty without a get callback.
  virtual CVyVariant GetValue(OdRxObject* object, const CVyVariant& extra = CVyVariant()) const = 0;
  // Without a read-only callback a row is read-only exactly when it has no set callback.
  virtual bool IsReadOnly(OdRxObject* object) const = 0;
  // kVyPropertyTaken or kVyPropertyRefused; a read-only row refuses without asking its callback.
  virtual int SetValue(OdRxObject* object, const CVyVariant& value, const CVyVariant& extra = CVyVariant()) const = 0;

  // A set callback that refuses a value may say why, for the palette to tell the user. Main
  // thread only.
  static void SetRefusalReason(const CVyString& reason);
  // The reason left since the last call; empty when none was given.
  static CVyString TakeRefusalReason();
};

class PROPERTYKIT_EXPORT CVyPropertyDescriptionImpl : public CVyPropertyDescription
{
public:
  CVyPropertyDescriptionImpl();
  CVyPropertyDescriptionImpl(const CVyString& name, const CVyString& category, const CVyPropertyTypeImpl& type,
                             CVyPropertyGetMethod get, CVyPropertySetMethod set = nullptr,
                             CVyPropertyIsReadOnlyMethod isReadOnly = nullptr);

  void SetName(const CVyString& name) { m_name = name; }
  void SetCategory(const CVyString& category) { m_category = category; }
  void SetDescription(const CVyString& description) { m_description = description; }
  void SetType(const CVyPropertyTypeImpl& type) { m_type = type; }
  void SetIcon(const CVyString& icon) { m_icon = icon; }
  void SetDarkIcon(const CVyString& icon) { m_darkIcon = icon; }
  void SetLightIcon(const CVyString& icon) { m_lightIcon = icon; }
  void SetIsDynamic(bool dynamic) { m_dynamic = dynamic; }
  void SetVisibility(int visibility) { m_visibility = visibility; }
  void PutGetMethod(CVyPropertyGetMethod method) { m_get = method; }
  void PutSetMethod(CVyPropertySetMethod method) { m_set = method; }
  void PutIsReadOnlyMethod(CVyPropertyIsReadOnlyMethod method) { m_isReadOnly = method; }

  CVyString GetName() const override { return m_name; }
  CVyString GetCategory() const override { return m_category; }
  CVyString GetDescription() const override { return m_description; }
  const CVyPropertyType& GetType() const override { return m_type; }
  CVyString GetIcon() const override { return m_icon; }
  CVyString GetDarkIcon() const override { return m_darkIcon; }
  CVyString GetLightIcon() const override { return m_lightIcon; }
  bool IsDynamic() const override { return m_dynamic; }
  int GetVisibility() const override { return m_visibility; }

  CVyVariant GetValue(OdRxObject* object, const CVyVariant& extra = CVyVariant()) const override;
  bool IsReadOnly(OdRxObject* object) const override;
  int SetValue(OdRxObject* object, const CVyVariant& value, const CVyVariant& extra = CVyVariant()) const override;

private:
  CVyString m_name;
  CVyString m_category;
  CVyString m_description;
  CVyPropertyTypeImpl m_type;
  CVyString m_icon;
  CVyString m_darkIcon;
  CVyString m_lightIcon;
  bool m_dynamic = false;
  int m_visibility = 0xF; // every view, the wizard's included
  CVyPropertyGetMethod m_get = nullptr;
  CVyPropertySetMethod m_set = nullptr;
  CVyPropertyIsReadOnlyMethod m_isReadOnly = nullptr;
};

// The rows of one object, in the order they were added.
class PROPERTYKIT_EXPORT CVyPropertiesContainer
{
public:
  virtual ~CVyPropertiesContainer();
  // The static rows only.
  virtual const std::vector<const CVyPropertyDescription*>& GetStaticList() const = 0;
  // Static and dynamic rows.
  virtual int GetCount() const = 0;
  // Null out of range.
  virtual const CVyPropertyDescription* GetAt(int index) const = 0;
  // The first row of that name (case ignored); null when none.
  const CVyPropertyDescription* Find(const CVyString& name) const;
};

class PROPERTYKIT_EXPORT CVyPropertiesContainerImpl : public CVyPropertiesContainer
{
public:
  CVyPropertiesContainerImpl();
  ~CVyPropertiesContainerImpl() override;
  CVyPropertiesContainerImpl(const CVyPropertiesContainerImpl&) = delete;
  CVyPropertiesContainerImpl& operator=(const CVyPropertiesContainerImpl&) = delete;

  // A static list that stays the caller's; null entries are skipped.
  void Add(const CVyPropertyDescription* const* list, int count);
  void Add(const std::vector<const CVyPropertyDescription*>& list);
  void Add(const std::vector<CVyPropertyDescription*>& list);
  // One row that the container owns from now on.
  void AddDynamic(CVyPropertyDescription* description);

  const std::vector<const CVyPropertyDescription*>& GetStaticList() const override { return m_static; }
  int GetCount() const override { return static_cast<int>(m_rows.size()); }
  const CVyPropertyDescription* GetAt(int index) const override;

private:
  std::vector<const CVyPropertyDescription*> m_rows;
  std::vector<const CVyPropertyDescription*> m_static;
  std::vector<std::unique_ptr<CVyPropertyDescription>> m_owned;
};

// The protocol class under which property extensions hang on SDK classes.
class PROPERTYKIT_EXPORT CVyPropertyBase : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyPropertyBase);

public:
  // Empty: no special name.
  virtual CVyString GetClassName(OdRxObject* object) = 0;
  // Creates or fills the container. A null container after the call means no rows.
  virtual void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                                OdRxClass* extensionClass, bool flag) = 0;
  virtual bool HasDynamicProperties(OdRxObject* object) = 0;
  virtual bool GetPropertyByName(OdRxObject* object, const CVyString& name, CVyVariant& value) = 0;
  virtual bool GetPropertyByGUID(OdRxObject* object, const CVyString& guid, CVyVariant& value) = 0;
  virtual bool SetPropertyByName(OdRxObject* object, const CVyString& name, const CVyVariant& value) = 0;
  virtual bool SetPropertyByGUID(OdRxObject* object, const CVyString& guid, const CVyVariant& value) = 0;
  // The extension that answers for this object (this one, or another it hands over to).
  virtual CVyPropertyBase* GetPropertyPEOverride(OdRxObject* object) = 0;
  virtual void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) = 0;
  virtual void GetPropertyNamesDynamicImpl(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                           OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) = 0;

  // The extension of the object's class, after its override; null when none.
  static OdSmartPtr<CVyPropertyBase> GetPropertyPE(const OdRxObject* object);
  // What the palette shows for the object: static rows, then the dynamic ones; null when none.
  // A listing that already holds dynamic rows is taken as complete.
  static std::unique_ptr<CVyPropertiesContainerImpl> ListProperties(OdRxObject* object, bool flag = true);
};
using CVyPropertyBasePtr = OdSmartPtr<CVyPropertyBase>;

// The base of property extensions. It keeps the extension it replaced on a class, answers its
// predecessor's rows before its own and restores it when it goes.
class PROPERTYKIT_EXPORT CVyPropertyPEImpl : public CVyPropertyBase
{
  ODRX_DECLARE_MEMBERS(CVyPropertyPEImpl);

public:
  CVyPropertyPEImpl();
  ~CVyPropertyPEImpl() override;

  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject* object) override;
  bool GetPropertyByName(OdRxObject* object, const CVyString& name, CVyVariant& value) override;
  bool GetPropertyByGUID(OdRxObject* object, const CVyString& guid, CVyVariant& value) override;
  bool SetPropertyByName(OdRxObject* object, const CVyString& name, const CVyVariant& value) override;
  bool SetPropertyByGUID(OdRxObject* object, const CVyString& guid, const CVyVariant& value) override;
  CVyPropertyBase* GetPropertyPEOverride(OdRxObject* object) override;
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;
  void GetPropertyNamesDynamicImpl(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                   OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) override;

  static bool IsReadOnlyTrue(OdRxObject* object, const CVyPropertyDescription* description);
  static bool IsReadOnlyFalse(OdRxObject* object, const CVyPropertyDescription* description);

  // Hangs this extension on the class, keeping the one it replaces.
  void AttachTo(OdRxClass* objectClass);
  // Takes this extension off the class: its predecessor comes back (or, when a later extension
  // sits on top, the chain skips this one).
  void DetachFrom(OdRxClass* objectClass);
  CVyPropertyBase* GetPredecessor() const { return m_predecessor.get(); }

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  const CVyPropertyDescription* findRow(OdRxObject* object, const CVyString& key, bool byGuid,
                                        std::unique_ptr<CVyPropertiesContainerImpl>& rows);

  CVyPropertyBasePtr m_predecessor;
  std::atomic<long> m_refs{1};
};

// The extension of every entity: the generic rows (colour, layer, linetype ...). Providers of
// other entity classes derive from it and add their rows after its own.
class PROPERTYKIT_EXPORT CVyEntityPE : public CVyPropertyPEImpl
{
  ODRX_DECLARE_MEMBERS(CVyEntityPE);

public:
  static constexpr const wchar_t* kGeneralCategory = L"General";

  // Starts a new container with the generic rows (or the predecessor's) when the object is an
  // entity; leaves it null otherwise.
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;

  static const std::vector<const CVyPropertyDescription*>& GenericRows();
};

// Registers the kit's classes once per process; every Init is matched by an Uninit.
PROPERTYKIT_EXPORT void vyPropertyKitInit();
PROPERTYKIT_EXPORT void vyPropertyKitUninit();

// The generic rows on every entity (class name: the class as the program shows it, "Line"), for
// readers of entity properties such as the data extraction, while one of them holds them;
// extensions of entity classes stay in front. Every Hold is matched by a Release.
PROPERTYKIT_EXPORT void vyEntityPropertiesHold();
PROPERTYKIT_EXPORT void vyEntityPropertiesRelease();
