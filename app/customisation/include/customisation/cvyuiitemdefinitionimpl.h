#pragma once

#include <functional>

#include <map>
#include <memory>
#include <unordered_map>

#include <QDomElement>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuiitemimpl.h"
#include "customisation/cvyuixmlitems.h"

// Runs a picked definition: queues its command as a menu macro, with the echo that MENUECHO
// asks for. It adds nothing to context menus.
class CVyUIContextImpl : public CVyUIContext
{
public:
  ~CVyUIContextImpl() override;
  void OnCommand(CVyUIItemDefinition* definition) override;
  void OnUpdateMenu() override {}
  // The context of every definition made without one.
  static CVyUIContextImpl* Default();
};

// The application's own images for a resource icon name of imported files.
struct CVyIconName
{
  CVyString smallName;
  CVyString largeName;
};
using CVyIconMappingTable = std::map<QString, CVyIconName>;

class QAction;
class QWidget;

// A command of a customisation group: id, name, macro, icons and description.
class CVyUIItemDefinitionImpl : public CVyUIItemImpl<CVyUIItemDefinition>
{
public:
  explicit CVyUIItemDefinitionImpl(const CVyString& id = CVyString(), CVyUIContext* context = nullptr);
  // Id, name, context, command, the icon strings and the description; not the resource file
  // name, the usage count nor the identity and flags.
  CVyUIItemDefinitionImpl& operator=(const CVyUIItemDefinitionImpl& other);
  CVyUIItemDefinitionImpl(const CVyUIItemDefinitionImpl&) = delete;

  void SetID(const CVyString& id) override { m_id = id; }
  CVyString GetID() const override { return m_id; }
  CVyUIContext* GetContext() const override { return m_context; }
  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetCommand() const override { return m_command; }
  // Trailing white space is dropped.
  void SetCommand(const CVyString& command) override;
  QIcon GetIcon(int size) override;
  QIcon GetDarkIcon(int size) override;
  QIcon GetLightIcon(int size) override;
  CVyString GetDarkIconInfo(CVyString& resource) const override;
  void SetDarkIconInfo(const CVyString& name, const CVyString& resource) override;
  CVyString GetLightIconInfo(CVyString& resource) const override;
  void SetLightIconInfo(const CVyString& name, const CVyString& resource) override;
  CVyString GetDescription() const override { return m_description; }
  void SetDescription(const CVyString& text) override { m_description = text; }

  CVyString GetResourceDLLFileName() const { return m_resourceFile; }
  void SetResourceDLLFileName(const CVyString& file) { m_resourceFile = file; }
  CVyString GetIconResource() const { return m_iconResource; }

  // One "definition" element; absent attributes read as empty. Always true.
  bool LoadXML(const QDomElement& element);
  // Appends a "definition" element; a run-time definition writes nothing (false).
  bool SaveXML(QDomElement& parent);
  // The attributes of the fields that differ from the reference, with this definition's values;
  // an icon name is not written when it names no file and the reference's does.
  bool CreateDiff(QDomElement& changed, const CVyUIItemDefinitionImpl& reference);
  // Sets each field whose attribute is present; the icon names keep the current icon resource.
  void ApplyDiff(const QDomElement& changed);
  // A "MenuMacro" element of a customisation file: id, name, help, command and its images,
  // taken from the resource file when the import has one, else mapped to the program's own.
  bool LoadCUI(const QDomElement& element);
  bool SaveCUI(QDomElement&) const { return false; }

  // A resource icon name ("RCDATA_[16_]KEY") as the path of the program's image for KEY, or the
  // name unchanged when it has no such form or the table has no KEY.
  static CVyString MapIconName(const CVyString& name);
  // The table of the program's resources, loaded on first need; empty while it cannot be read.
  static CVyIconMappingTable& GetIconMappingTable();
  // Fills the table from an "iconmapping" document; false (the table untouched) when the file
  // cannot be read or parsed.
  static bool LoadIconMapping(const QString& path, CVyIconMappingTable& table);

  void AddRef() { ++m_refs; }
  void DelRef()
  {
    if (m_refs > 0)
      --m_refs;
  }
  int NumRefs() const { return m_refs; }
  // False for the commands that work without a drawing and for those of the start-up group.
  bool IsDocumentRequired() const;

  // A toolbar button's action, never null: a control action for the undo, redo, component and
  // dimension ids, else a plain action that runs the definition. The caller owns it.
  QAction* CreateToolbarAction();
  // A menu entry's action that runs the definition once its menu has closed. The caller owns it.
  QAction* CreateMenuAction();
  // The property combo box of a control id (the preview variant on request), or null for an id
  // that names no control. The caller owns it.
  QWidget* CreateControl(QWidget* parent, bool preview);

private:
  CVyUICompactText m_id;
  CVyUICompactText m_name;
  CVyUIContext* m_context = nullptr;
  CVyUICompactText m_command;
  CVyUICompactText m_iconResource;
  CVyUICompactText m_iconName;
  CVyUICompactText m_smallIconName;
  CVyUICompactText m_darkIconName;
  CVyUICompactText m_lightIconName;
  CVyUICompactText m_resourceFile;
  CVyUICompactText m_description;
  int m_refs = 0;
};

// The definitions of a group by id (looked up without case), in id order.
class CVyUIItemDefinitionCollectionImpl : public CVyUIItemDefinitionCollection, public CVyUIXmlSection
{
public:
  explicit CVyUIItemDefinitionCollectionImpl(CVyUIGroup* owner = nullptr) : m_owner(owner) {}
  ~CVyUIItemDefinitionCollectionImpl() override;
  CVyUIItemDefinitionCollectionImpl(const CVyUIItemDefinitionCollectionImpl&) = delete;
  CVyUIItemDefinitionCollectionImpl& operator=(const CVyUIItemDefinitionCollectionImpl&) = delete;

  // Refuses none, an empty id and an id present in any letter case.
  bool Add(CVyUIItemDefinition* definition) override;
  // By the definition's current id, exactly; the definition is not destroyed.
  bool Remove(CVyUIItemDefinition* definition) override;
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  CVyUIItemDefinition* GetItem(int index) const override;
  CVyUIItemDefinition* FindItem(const CVyString& id) const override;
  bool Has(const CVyUIItemDefinition* definition) const override;
  int Count() const override { return GetCount(); }
  CVyUIItemDefinitionImpl* FindByCommandName(const CVyString& command) const;
  void SetOwnerGroup(CVyUIGroup* group) { m_owner = group; }
  CVyString GetCollectionPrefix() const { return CVyString(); }
  CVyString GetResourceDLLFileName() const { return m_resourceFile; }
  void SetResourceDLLFileName(const CVyString& file) { m_resourceFile = file; }

  // The "definition" elements of a "definitions" section; with merge an id present already is
  // read again into that definition. Obsolete new definitions do not stay.
  bool LoadXML(const QDomElement& section, bool merge) override;
  bool SaveXML(QDomElement& section) const override;
  // The same one definition at a time: each element, in a document of its own, is handed on.
  void SaveEachXML(const std::function<void(const QDomElement&)>& take) const;
  bool CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const override;
  void ApplyDiff(const QDomElement& section) override;
  // The "MenuMacro" elements of a customisation file.
  bool LoadCUI(const QDomElement& root);
  bool SaveCUI(QDomElement&) const { return false; }

private:
  CVyUIGroup* m_owner = nullptr;
  // The ids in the order of their texts (as QString orders them), kept compact.
  struct IdLess
  {
    using is_transparent = void;
    bool operator()(const CVyUICompactText& a, const CVyUICompactText& b) const;
    bool operator()(const CVyUICompactText& a, const QString& b) const { return a.toQString() < b; }
    bool operator()(const QString& a, const CVyUICompactText& b) const { return a < b.toQString(); }
  };
  using Items = std::map<CVyUICompactText, CVyUIItemDefinitionImpl*, IdLess>;
  Items::const_iterator findFolded(const QString& folded) const;
  Items m_items;
  // The same definitions by their case-folded id: ids are looked up in any letter case, and a
  // customisation holds tens of thousands of them.
  // Held by the hash of the folded id, pointing at the entry: no second copy of every id.
  std::unordered_multimap<uint, Items::iterator> m_byFoldedId;
  CVyString m_resourceFile;
};
