#pragma once

#include <functional>
#include <map>
#include <vector>

#include "OdError.h"
#include "OdString.h"
#include "OdVariant.h"
#include "RxObject.h"

#define SHEETSET_EXPORT __attribute__((visibility("default")))

// The SDK's sheet set model (TD_Sm): a manager of open ".dst" files, each a database whose
// objects form one tree under its sheet set. Every persistent object knows its database and
// owner and carries a handle text ("g" and a hexadecimal number) unique in its database and kept
// in the file. Failures throw OdError.
namespace dst
{
class OdSmDatabase;
class OdSmPersist;

// Registers the classes (counted: the module and tests may both call it).
SHEETSET_EXPORT void odSmInitialize();
SHEETSET_EXPORT void odSmUninitialize();

// A test's way to make the file operations fail: called before each open and save with the
// operation ("open", "save") and the path; answering true makes the operation throw as a failed
// read or write would. Empty: no injected failures. Returns the previous hook.
using OdSmFaultHook = std::function<bool(const char* operation, const OdString& path)>;
SHEETSET_EXPORT OdSmFaultHook odSmSetFaultHook(OdSmFaultHook hook);

template <class T>
class OdSmEnum
{
public:
  explicit OdSmEnum(std::vector<OdSmartPtr<T>> items = {}) : m_items(std::move(items)) {}
  // The next item, or null at the end.
  OdSmartPtr<T> next() { return m_pos < m_items.size() ? m_items[m_pos++] : OdSmartPtr<T>(); }
  void reset() { m_pos = 0; }
  std::size_t count() const { return m_items.size(); }

private:
  std::vector<OdSmartPtr<T>> m_items;
  std::size_t m_pos = 0;
};

class SHEETSET_EXPORT OdSmPersist : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdSmPersist);

public:
  ~OdSmPersist() override;
  // The class's name in the file ("AcSmSubset", ...).
  virtual const char* typeName() const { return "AcSmPersist"; }
  // Gives a new object its owner (and so its database and a handle). An object is given one once.
  void initNew(OdSmPersist* owner);
  OdSmPersist* getOwner() const { return m_owner; }
  OdSmDatabase* getDatabase() const { return m_db; }
  // The handle text of the object id; empty before initNew.
  const OdString& getObjectId() const { return m_handle; }

protected:
  void setOwner(OdSmPersist* owner) { m_owner = owner; }

private:
  friend class OdSmDatabase;
  friend class OdSmViewCategories;
  friend class SmFiler;
  void attachTo(OdSmDatabase* db, const OdString& handle);
  OdSmPersist* m_owner = nullptr;
  OdSmDatabase* m_db = nullptr;
  OdString m_handle;
};
using OdSmPersistPtr = OdSmartPtr<OdSmPersist>;

// A file named in the sheet set. The stored name is what was set; the resolved name is the file
// that is there: the stored name when it is an existing absolute path; a relative name taken
// from the sheet set file's folder; else the stored name's file part in the sheet set file's
// folder (a sheet set moved with its drawings); else empty.
class SHEETSET_EXPORT OdSmFileReference : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmFileReference);

public:
  const char* typeName() const override { return "AcSmFileReference"; }
  void setFileName(const OdString& name) { m_fileName = name; }
  const OdString& getFileName() const { return m_fileName; }
  OdString resolveFileName() const;

private:
  OdString m_fileName;
};
using OdSmFileReferencePtr = OdSmartPtr<OdSmFileReference>;

// A named object of a drawing: its handle text and name.
class SHEETSET_EXPORT OdSmDbObjectReference : public OdSmFileReference
{
  ODRX_DECLARE_MEMBERS(OdSmDbObjectReference);

public:
  void setAcDbHandle(const OdString& handle) { m_dbHandle = handle; }
  const OdString& getAcDbHandle() const { return m_dbHandle; }
  void setName(const OdString& name) { m_name = name; }
  const OdString& getName() const { return m_name; }

private:
  OdString m_dbHandle;
  OdString m_name;
};

class SHEETSET_EXPORT OdSmDbLayoutReference : public OdSmDbObjectReference
{
  ODRX_DECLARE_MEMBERS(OdSmDbLayoutReference);

public:
  const char* typeName() const override { return "AcSmAcDbLayoutReference"; }
};
using OdSmDbLayoutReferencePtr = OdSmartPtr<OdSmDbLayoutReference>;

class SHEETSET_EXPORT OdSmDbViewReference : public OdSmDbObjectReference
{
  ODRX_DECLARE_MEMBERS(OdSmDbViewReference);

public:
  const char* typeName() const override { return "AcSmAcDbViewReference"; }
};
using OdSmDbViewReferencePtr = OdSmartPtr<OdSmDbViewReference>;

class SHEETSET_EXPORT OdSmDbBlockRecordReference : public OdSmDbObjectReference
{
  ODRX_DECLARE_MEMBERS(OdSmDbBlockRecordReference);

public:
  const char* typeName() const override { return "AcSmAcDbBlockRecordReference"; }
};
using OdSmDbBlockRecordReferencePtr = OdSmartPtr<OdSmDbBlockRecordReference>;

// A custom property: a value and its flags (1 a property of the sheet set, 2 a property each
// sheet carries).
class SHEETSET_EXPORT OdSmCustomPropertyValue : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmCustomPropertyValue);

public:
  enum Flags
  {
    kSheetSetProperty = 1,
    kSheetProperty = 2
  };
  const char* typeName() const override { return "AcSmCustomPropertyValue"; }
  void setFlags(int flags) { m_flags = flags; }
  int getFlags() const { return m_flags; }
  void setValue(const OdVariant& value) { m_value = value; }
  const OdVariant& getValue() const { return m_value; }

private:
  int m_flags = 0;
  OdVariant m_value;
};
using OdSmCustomPropertyValuePtr = OdSmartPtr<OdSmCustomPropertyValue>;

// Named custom properties in the order they were first set.
class SHEETSET_EXPORT OdSmCustomPropertyBag : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmCustomPropertyBag);

public:
  struct Entry
  {
    OdString name;
    OdSmCustomPropertyValuePtr value;
  };
  const char* typeName() const override { return "AcSmCustomPropertyBag"; }
  // Stores value under name (replacing one of that name); the value takes the bag as owner.
  void setProperty(const OdString& name, OdSmCustomPropertyValue* value);
  OdSmCustomPropertyValuePtr getProperty(const OdString& name) const;
  bool removeProperty(const OdString& name);
  const std::vector<Entry>& properties() const { return m_entries; }

private:
  std::vector<Entry> m_entries;
  friend class SmFiler;
};
using OdSmCustomPropertyBagPtr = OdSmartPtr<OdSmCustomPropertyBag>;

class SHEETSET_EXPORT OdSmComponent : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmComponent);

public:
  const char* typeName() const override { return "AcSmComponent"; }
  void setName(const OdString& name) { m_name = name; }
  const OdString& getName() const { return m_name; }
  void setDesc(const OdString& desc) { m_desc = desc; }
  const OdString& getDesc() const { return m_desc; }
  // Created with the component once it has an owner.
  OdSmCustomPropertyBagPtr getCustomPropertyBag() const;

private:
  OdString m_name;
  OdString m_desc;
  mutable OdSmCustomPropertyBagPtr m_bag;
  friend class SmFiler;
};
using OdSmComponentPtr = OdSmartPtr<OdSmComponent>;

class SHEETSET_EXPORT OdSmCalloutBlocks : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmCalloutBlocks);

public:
  const char* typeName() const override { return "AcSmCalloutBlocks"; }
  void add(OdSmDbBlockRecordReference* block);
  bool remove(OdSmDbBlockRecordReference* block);
  OdSmEnum<OdSmDbBlockRecordReference> getEnumerator() const { return OdSmEnum<OdSmDbBlockRecordReference>(m_items); }

private:
  std::vector<OdSmDbBlockRecordReferencePtr> m_items;
  friend class SmFiler;
};
using OdSmCalloutBlocksPtr = OdSmartPtr<OdSmCalloutBlocks>;

class SHEETSET_EXPORT OdSmViewCategory : public OdSmComponent
{
  ODRX_DECLARE_MEMBERS(OdSmViewCategory);

public:
  const char* typeName() const override { return "AcSmViewCategory"; }
  OdSmCalloutBlocksPtr getCalloutBlocks() const;

private:
  mutable OdSmCalloutBlocksPtr m_callouts;
  friend class SmFiler;
};
using OdSmViewCategoryPtr = OdSmartPtr<OdSmViewCategory>;

class SHEETSET_EXPORT OdSmViewCategories : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmViewCategories);

public:
  const char* typeName() const override { return "AcSmViewCategories"; }
  // A new category; id, when given, is its handle text (refused when taken).
  OdSmViewCategoryPtr createViewCategory(const OdString& name, const OdString& desc, const OdString& id = OdString());
  bool remove(OdSmViewCategory* category);
  OdSmEnum<OdSmViewCategory> getEnumerator() const { return OdSmEnum<OdSmViewCategory>(m_items); }

private:
  std::vector<OdSmViewCategoryPtr> m_items;
  friend class SmFiler;
};
using OdSmViewCategoriesPtr = OdSmartPtr<OdSmViewCategories>;

class SHEETSET_EXPORT OdSmSheetView : public OdSmComponent
{
  ODRX_DECLARE_MEMBERS(OdSmSheetView);

public:
  const char* typeName() const override { return "AcSmSheetView"; }
  OdSmDbViewReferencePtr getNamedView() const { return m_view; }
  void setNamedView(OdSmDbViewReference* view);
  // The category by handle; null for none or when it went.
  OdSmViewCategoryPtr getCategory() const;
  void setCategory(OdSmViewCategory* category);
  void setNumber(const OdString& number) { m_number = number; }
  const OdString& getNumber() const { return m_number; }
  void setTitle(const OdString& title) { m_title = title; }
  const OdString& getTitle() const { return m_title; }

private:
  OdSmDbViewReferencePtr m_view;
  OdString m_category;
  OdString m_number;
  OdString m_title;
  friend class SmFiler;
};
using OdSmSheetViewPtr = OdSmartPtr<OdSmSheetView>;

class SHEETSET_EXPORT OdSmSheetViews : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmSheetViews);

public:
  const char* typeName() const override { return "AcSmSheetViews"; }
  void add(OdSmSheetView* view);
  bool remove(OdSmSheetView* view);
  void clear() { m_items.clear(); }
  OdSmEnum<OdSmSheetView> getEnumerator() const { return OdSmEnum<OdSmSheetView>(m_items); }

private:
  std::vector<OdSmSheetViewPtr> m_items;
  friend class SmFiler;
};
using OdSmSheetViewsPtr = OdSmartPtr<OdSmSheetViews>;

class SHEETSET_EXPORT OdSmSheet : public OdSmComponent
{
  ODRX_DECLARE_MEMBERS(OdSmSheet);

public:
  const char* typeName() const override { return "AcSmSheet"; }
  void setNumber(const OdString& v) { m_number = v; }
  const OdString& getNumber() const { return m_number; }
  void setTitle(const OdString& v) { m_title = v; }
  const OdString& getTitle() const { return m_title; }
  OdSmDbLayoutReferencePtr getLayout() const { return m_layout; }
  void setLayout(OdSmDbLayoutReference* layout);
  void setDoNotPlot(bool v) { m_doNotPlot = v; }
  bool getDoNotPlot() const { return m_doNotPlot; }
  OdSmSheetViewsPtr getSheetViews() const;
  void setRevisionNumber(const OdString& v) { m_revisionNumber = v; }
  const OdString& getRevisionNumber() const { return m_revisionNumber; }
  void setRevisionDate(const OdString& v) { m_revisionDate = v; }
  const OdString& getRevisionDate() const { return m_revisionDate; }
  void setIssuePurpose(const OdString& v) { m_issuePurpose = v; }
  const OdString& getIssuePurpose() const { return m_issuePurpose; }
  void setCategory(const OdString& v) { m_category = v; }
  const OdString& getCategory() const { return m_category; }

private:
  OdString m_number, m_title, m_revisionNumber, m_revisionDate, m_issuePurpose, m_category;
  OdSmDbLayoutReferencePtr m_layout;
  bool m_doNotPlot = false;
  mutable OdSmSheetViewsPtr m_views;
  friend class SmFiler;
};
using OdSmSheetPtr = OdSmartPtr<OdSmSheet>;

class OdSmSubset;
using OdSmSubsetPtr = OdSmartPtr<OdSmSubset>;

class SHEETSET_EXPORT OdSmSubset : public OdSmComponent
{
  ODRX_DECLARE_MEMBERS(OdSmSubset);

public:
  const char* typeName() const override { return "AcSmSubset"; }
  // Its direct sheets and subsets in stored order.
  OdSmEnum<OdSmComponent> getSheetEnumerator() const { return OdSmEnum<OdSmComponent>(m_components); }
  // Inserts a sheet or subset before another of this subset, at the end without one.
  void insertComponent(OdSmComponent* component, OdSmComponent* before = nullptr);
  bool removeComponent(OdSmComponent* component);
  OdSmSubsetPtr createSubset(const OdString& name, const OdString& desc);
  // A new sheet (not yet inserted) for the layout, which it keeps.
  OdSmSheetPtr importSheet(OdSmDbLayoutReference* layout);
  OdSmFileReferencePtr getNewSheetLocation() const { return m_location; }
  void setNewSheetLocation(OdSmFileReference* location);
  OdSmDbLayoutReferencePtr getDefDwtLayout() const { return m_template; }
  void setDefDwtLayout(OdSmDbLayoutReference* layout);
  void setPromptForDwt(bool v) { m_promptForDwt = v; }
  bool getPromptForDwt() const { return m_promptForDwt; }
  void setOverrideSheetPublish(bool v) { m_excludeFromPublish = v; }
  bool getOverrideSheetPublish() const { return m_excludeFromPublish; }

private:
  std::vector<OdSmComponentPtr> m_components;
  OdSmFileReferencePtr m_location;
  OdSmDbLayoutReferencePtr m_template;
  bool m_promptForDwt = false;
  bool m_excludeFromPublish = false;
  friend class SmFiler;
};

class SHEETSET_EXPORT OdSmResources : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmResources);

public:
  const char* typeName() const override { return "AcSmResources"; }
  void add(OdSmFileReference* location);
  bool remove(OdSmFileReference* location);
  OdSmEnum<OdSmFileReference> getEnumerator() const { return OdSmEnum<OdSmFileReference>(m_items); }

private:
  std::vector<OdSmFileReferencePtr> m_items;
  friend class SmFiler;
};
using OdSmResourcesPtr = OdSmartPtr<OdSmResources>;

// A named selection of sheets and subsets (kept by handle).
class SHEETSET_EXPORT OdSmSheetSelSet : public OdSmComponent
{
  ODRX_DECLARE_MEMBERS(OdSmSheetSelSet);

public:
  const char* typeName() const override { return "AcSmSheetSelSet"; }
  void add(OdSmComponent* component);
  bool remove(OdSmComponent* component);
  OdSmEnum<OdSmComponent> getEnumerator() const;

private:
  std::vector<OdString> m_members;
  friend class SmFiler;
};
using OdSmSheetSelSetPtr = OdSmartPtr<OdSmSheetSelSet>;

class SHEETSET_EXPORT OdSmSheetSelSets : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmSheetSelSets);

public:
  const char* typeName() const override { return "AcSmSheetSelSets"; }
  OdSmSheetSelSetPtr add(const OdString& name, const OdString& desc);
  bool remove(OdSmSheetSelSet* set);
  OdSmEnum<OdSmSheetSelSet> getEnumerator() const { return OdSmEnum<OdSmSheetSelSet>(m_items); }

private:
  std::vector<OdSmSheetSelSetPtr> m_items;
  friend class SmFiler;
};
using OdSmSheetSelSetsPtr = OdSmartPtr<OdSmSheetSelSets>;

class SHEETSET_EXPORT OdSmSheetSet : public OdSmSubset
{
  ODRX_DECLARE_MEMBERS(OdSmSheetSet);

public:
  const char* typeName() const override { return "AcSmSheetSet"; }
  OdSmFileReferencePtr getAltPageSetups() const { return m_pageSetups; }
  void setAltPageSetups(OdSmFileReference* file);
  OdSmResourcesPtr getResources() const;
  OdSmCalloutBlocksPtr getCalloutBlocks() const;
  OdSmDbBlockRecordReferencePtr getDefLabelBlk() const { return m_labelBlock; }
  void setDefLabelBlk(OdSmDbBlockRecordReference* block);
  OdSmSheetSelSetsPtr getSheetSelSets() const;
  OdSmViewCategoriesPtr getViewCategories() const;
  void setProjectNumber(const OdString& v) { m_projectNumber = v; }
  const OdString& getProjectNumber() const { return m_projectNumber; }
  void setProjectName(const OdString& v) { m_projectName = v; }
  const OdString& getProjectName() const { return m_projectName; }
  void setProjectPhase(const OdString& v) { m_projectPhase = v; }
  const OdString& getProjectPhase() const { return m_projectPhase; }
  void setProjectMilestone(const OdString& v) { m_projectMilestone = v; }
  const OdString& getProjectMilestone() const { return m_projectMilestone; }

private:
  OdSmFileReferencePtr m_pageSetups;
  mutable OdSmResourcesPtr m_resources;
  mutable OdSmCalloutBlocksPtr m_callouts;
  OdSmDbBlockRecordReferencePtr m_labelBlock;
  mutable OdSmSheetSelSetsPtr m_selSets;
  mutable OdSmViewCategoriesPtr m_categories;
  OdString m_projectNumber, m_projectName, m_projectPhase, m_projectMilestone;
  friend class SmFiler;
};
using OdSmSheetSetPtr = OdSmartPtr<OdSmSheetSet>;

// One ".dst" file.
class SHEETSET_EXPORT OdSmDatabase : public OdSmPersist
{
  ODRX_DECLARE_MEMBERS(OdSmDatabase);

public:
  OdSmDatabase();
  ~OdSmDatabase() override;
  const char* typeName() const override { return "AcSmDatabase"; }
  const OdString& getFileName() const { return m_fileName; }
  void setFileName(const OdString& path) { m_fileName = path; }
  OdSmSheetSetPtr getSheetSet() const { return m_sheetSet; }
  // The object of a handle text (null when none).
  OdSmPersistPtr findObject(const OdString& handle) const;
  // Every object of the sheet set's tree once, each before the objects it owns.
  OdSmEnum<OdSmPersist> enumerate() const;
  // The version of the file format the database is written in.
  int getVersion() const;
  // Writes the file (to path when given, else to its own file name); throws on failure and then
  // leaves the old file as it was.
  void save(const OdChar* path = nullptr);

  // The file's contents and the reading of them (the manager opens files through these).
  std::string toBytes() const;
  // Throws OdError(eBadDwgFile) with a reason for anything that is not a sheet set file of ours.
  void fromBytes(const std::string& bytes);

private:
  friend class OdSmPersist;
  friend class OdSmViewCategories;
  friend class SmFiler;
  OdString newHandle();
  bool claimHandle(const OdString& handle);
  void forget(const OdSmPersist* object);
  OdString m_fileName;
  OdSmSheetSetPtr m_sheetSet;
  std::map<std::wstring, OdSmPersist*> m_objects;
  unsigned long long m_nextHandle = 1;
};
using OdSmDatabasePtr = OdSmartPtr<OdSmDatabase>;

// The open sheet set files of one user of the module; managers are independent of each other.
class SHEETSET_EXPORT OdSmSheetSetMgr : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdSmSheetSetMgr);

public:
  ~OdSmSheetSetMgr() override;
  // The database of the file: the one already open in this manager (the same path), or read
  // now. failIfAlreadyOpen refuses a file already open (eAlreadyActive). Throws when the file
  // cannot be read or is no sheet set file.
  OdSmDatabasePtr openDatabase(const OdString& path, bool failIfAlreadyOpen = false, bool readOnly = false);
  // A new database with an empty sheet set, not yet written (save writes it).
  OdSmDatabasePtr createDatabase(const OdString& path, const OdString& templatePath = OdString(),
                                 bool alwaysCreate = true);
  OdSmDatabasePtr findOpenDatabase(const OdString& path) const;
  void closeDatabase(OdSmDatabase* db);
  void closeAll() { m_open.clear(); }
  OdSmEnum<OdSmDatabase> getDatabaseEnumerator() const { return OdSmEnum<OdSmDatabase>(m_open); }

private:
  std::vector<OdSmDatabasePtr> m_open;
};
using OdSmSheetSetMgrPtr = OdSmartPtr<OdSmSheetSetMgr>;
} // namespace dst
