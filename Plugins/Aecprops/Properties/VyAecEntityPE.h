#pragma once
// The base of the architectural property providers and object reports: the "Comment" row kept in
// the object's extension dictionary, the class name shown in the palette, and the common flow of
// a provider's static rows.
#include <initializer_list>
#include <utility>
#include <vector>

#include "Aecprops/Properties/aecprops_export.h"
#include "RxObject.h"
#include "cvyprintobjectinfo.h"
#include "cvyproperties.h"

class AECPROPS_EXPORT CVyAecEntityPE : public CVyEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyAecEntityPE);

public:
  using RowList = std::vector<CVyPropertyDescription*>;

  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

  static CVyVariant GetComment(OdRxObject* object, const CVyPropertyDescription* description,
                               const CVyVariant& extra);
  static int SetComment(OdRxObject* object, const CVyPropertyDescription* description,
                        const CVyVariant& value, const CVyVariant& extra);

  struct Row
  {
    const char* group;
    const char* name;
    int kind;
    const wchar_t* guid;
    CVyPropertyGetMethod get;
    CVyPropertySetMethod set;
    CVyPropertyIsReadOnlyMethod readOnly;
    const char* darkIcon;
    const char* lightIcon;
  };
  // A static row as every provider builds it.
  static CVyPropertyDescription* MakeRow(const Row& row);
  // A per-object row, handed to the container at once.
  static void AddDynamicRow(CVyPropertiesContainerImpl* container, const char* group, const char* name,
                            int kind, const wchar_t* guid, CVyPropertyGetMethod get, CVyPropertySetMethod set,
                            CVyPropertyIsReadOnlyMethod readOnly);
  static CVyString Translate(const char* context, const char* text);
  // A finite number the palette handed in; false for anything else.
  static bool PlainReal(const CVyVariant& value, double& out);
  // The chosen entry of a number list; the palette hands a typed number in as the number itself.
  static bool ListReal(const CVyVariant& value, double& out);

protected:
  // Steps 2 to 6 of every provider's listing, after its parent's: whether the object passed the
  // class test (its per-object rows are then to be added).
  static bool AddStaticRows(CVyPropertiesContainerImpl* container, OdRxClass* objectClass,
                            OdRxClass* extensionClass, bool flag, OdRxClass* providerClass,
                            OdRxClass* servedClass, RowList& list, void (*build)(RowList&));
  // The framework's name, else the display name translated in "entity_types", else the DXF name
  // of the object's class.
  CVyString ClassNameOr(OdRxObject* object, const char* displayName);
};

class AECPROPS_EXPORT CVyAecPrintObjectInfoPE : public CVyPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;

  // A named automatic (schedule) value of an architectural object open for read, as a length.
  static CVyVariant ExtractAutomaticDimension(OdRxObject* object, const OdString& name);
};

// A choice list of (label, tag) items, labels translated in "property_values", the item of the
// tag current (none when no item has it).
AECPROPS_EXPORT CVyVariant vyAecChoice(std::initializer_list<std::pair<const char*, int>> items,
                                       int currentTag);
// The tag of a chosen list element; false for a value that is not one.
AECPROPS_EXPORT bool vyAecChosenTag(const CVyVariant& value, int& tag);
