#pragma once

#include <vector>

#include "DbObject.h"
#include "cvyproperties.h"
#include "Custblocks/Database/custblocks_export.h"

class CVyDbCustBlockGraph;

// The palette's extension of every block-editor authoring entity, root of the family that lists
// the entities' rows. A request made with an extension class outside the family lists the
// entity as a plain entity, which is how a mixed selection shows only the rows all share. Each
// list starts with the plain entities' rows when plain entities have an extension.
class CUSTBLOCKS_EXPORT CVyPropertyBlockEditorEntityPE : public CVyPropertyPEImpl
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyBlockEditorEntityPE);

  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject* object) override;
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

  // The graph the authoring entity belongs to, opened in the mode; null when there is none.
  static OdSmartPtr<CVyDbCustBlockGraph> GetGraph(OdRxObject* object, OdDb::OpenMode mode);
  // The class of the plain entities' extension; this class when plain entities have none.
  static OdRxClass* GetBasePEClass();

  // A translated text of the palette.
  static CVyString Tr(const char* context, const char* text);
  // A real as the palette shows it (in the drawing's units).
  static CVyVariant Real(double value) { return CVyVariant(value, true); }

  using DescriptionList = std::vector<CVyPropertyDescription*>;
  using ListBuilder = void (*)(DescriptionList&);

  // A static row: category, name, type, the callbacks, always editable, the two icons.
  static CVyPropertyDescriptionImpl* MakeRow(const char* name, const char* category, int kind, const wchar_t* guid,
                                             CVyPropertyGetMethod get, CVyPropertySetMethod set,
                                             const char* darkIcon, const char* lightIcon);

protected:
  // A derived class's name: the framework's, else its own text, else the object's class.
  CVyString DerivedClassName(OdRxObject* object, const char* text);
  // The family's listing after the parent listed: false when the request stops here. Sets
  // `applies` when the object is of the entity class the member serves.
  static bool OwnTurn(CVyPropertiesContainerImpl* container, OdRxClass* ownClass, OdRxClass* objectClass,
                      OdRxClass* extensionClass, OdRxClass* entityClass, bool& applies);
  // Builds the static list once and adds it when the member applies (on later listings only
  // when the flag is clear).
  static void AddStaticList(CVyPropertiesContainerImpl* container, DescriptionList& list, ListBuilder build,
                            bool applies, bool flag);
};

// A refused write of a row; the entity is then left unmarked. Listings open the graph for read.
constexpr int kVyPropertySetRefused = -5001;
constexpr int kVyPropertySetTaken = 5100;
