#pragma once

#include <array>
#include <vector>

#include <QDomElement>
#include <QStringList>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuiacceleratorimpl.h"
#include "customisation/cvyuibuttonimpl.h"
#include "customisation/cvyuidoubleclickactionimpl.h"
#include "customisation/cvyuiimageitemimpl.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuitabletmenuimpl.h"
#include "customisation/cvyuitempoverridekeyimpl.h"
#include "customisation/cvyuitoolbaritemimpl.h"
#include "customisation/cvyuixmlitems.h"

// One customisation file in memory: its commands and every collection of items that refer to
// them, with the group's name, id, file names and partial file list. Its own file format is the
// "ui" document; patch files record its difference against another group.
class CVyUIGroupImpl : public CVyUIGroup
{
public:
  CVyUIGroupImpl();
  // Sets the file name and the source path to the file name.
  CVyUIGroupImpl(const CVyString& name, const CVyString& fileName);
  ~CVyUIGroupImpl() override;
  CVyUIGroupImpl(const CVyUIGroupImpl&) = delete;
  CVyUIGroupImpl& operator=(const CVyUIGroupImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  CVyString GetFileName() const override { return m_fileName; }
  bool IsBaseGroup() const override { return m_base; }
  CVyUIItemDefinitionCollection* GetUIItemDefinitions() override { return &m_definitions; }
  CVyUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
  CVyUIMenuItemCollection* GetMenus() override { return &m_menus; }
  CVyUIMenuItemCollection* GetContextMenus() override { return &m_contextMenus; }
  CVyUIDoubleClickActionsCollection* GetDoubleClickActions() override { return &m_doubleClickActions; }
  CVyUIAcceleratorsCollection* GetAccelerators() override { return &m_accelerators; }
  CVyUITabletMenuCollection* GetTabletMenus() override { return &m_tabletMenus; }
  CVyUITempOverrideKeyCollection* GetTempOverrideKeys() override { return &m_tempOverrideKeys; }
  CVyUIImageItemCollection* GetImageItems() override { return &m_imageItems; }
  bool IsRuntimeGroup() const override { return m_runtime; }

  CVyUIItemDefinitionCollectionImpl* GetUIItemDefinitionsImpl() { return &m_definitions; }
  CVyUIMenuItemCollectionImpl* GetMenusImpl() { return &m_menus; }
  CVyUIToolbarItemCollectionImpl* GetToolbarsImpl() { return &m_toolbars; }
  CVyUIMenuItemCollectionImpl* GetContextMenusImpl() { return &m_contextMenus; }
  CVyUIAcceleratorsCollectionImpl* GetAcceleratorsImpl() { return &m_accelerators; }
  CVyUIDoubleClickActionsCollectionImpl* GetDoubleClickActionsImpl() { return &m_doubleClickActions; }
  CVyUITempOverrideKeysCollectionImpl* GetTempOverrideKeysImpl() { return &m_tempOverrideKeys; }
  CVyUITabletMenusCollectionImpl* GetTabletMenusImpl() { return &m_tabletMenus; }
  CVyUIImageItemCollectionImpl* GetImageItemsImpl() { return &m_imageItems; }
  CVyUIButtonsCollectionImpl* GetTabletClicksImpl() { return &m_tabletClicks[0]; }
  // 0 no modifier, 1 Shift, 2 Ctrl, 3 Ctrl+Shift.
  CVyUIButtonsCollectionImpl* GetMouseClicksImpl(int modifiers) { return &m_mouseClicks[modifiers & 3]; }
  CVyUIButtonsCollectionImpl* GetTabletClicksImpl(int modifiers) { return &m_tabletClicks[modifiers & 3]; }

  CVyString GetId() const { return m_id; }
  void SetId(const CVyString& id) { m_id = id; }
  void SetName(const CVyString& name) { m_name = name; }
  void SetFileName(const CVyString& fileName) { m_fileName = fileName; }
  // The file the group was last loaded from; its save path is derived from it.
  CVyString GetSourcePath() const { return m_sourcePath; }
  void SetBaseGroup(bool base) { m_base = base; }
  void SetRuntimeGroup(bool runtime) { m_runtime = runtime; }

  // The definition of this group that a middle-button double-click runs, or null.
  CVyUIItemDefinition* GetMiddleButtonDoubleClickAction() const;
  void SetMiddleButtonDoubleClickAction(CVyUIItemDefinition* definition);

  // The content of a "ui" element. Loading stops at the first collection that fails (false);
  // the middle-button action is read in any case.
  bool LoadXML(const QDomElement& root, bool merge);
  bool SaveXML(QDomElement& root) const;
  // A group file, never held whole. One that does not parse is reported, moved to its name with ".error" and, when
  // its ".original" copy exists, read from that copy, which then takes the file's place.
  bool LoadXML(const CVyString& path, bool merge);
  // Writes the group file with the warning comments as a stream, one item at a time, unless the
  // file holds the same already; false (the old file kept) on failure.
  bool SaveXML(const CVyString& path) const;

  // The user's working copy of the installed default customisation.
  static bool IsPredefinedGroup(const CVyString& path);
  // Copies the installed default customisation of the current language to the target unless
  // the target exists, and makes it writable.
  static void CreateBackUp(const CVyString& target);

  // The "PopMenu" elements of a customisation file: a popup with an alias POP1 to POP499 is a
  // menu, one with another alias a context menu, one without alias is there to be referred to
  // by the others and is released once their references are filled.
  void LoadCUIMenus(const QDomElement& root);

  // A customisation file of the CUI family: false, reported, when it does not parse.
  bool LoadCUI(const CVyString& path);
  // Its document element: the group's name, the macro groups and each "MenuRoot" (or the
  // element itself when there is none).
  bool LoadCUI(const QDomElement& root);
  // The sections of one "MenuRoot" onto the group's collections; a missing one reads nothing.
  void LoadCUISubGroup(const QDomElement& element);
  // A CUIX package: its CUI entries are read from memory, its bitmaps go to the custom icon
  // folder under their own file names. False without a current profile, and (reported) for an
  // archive that cannot be read or holds no CUI entry that parses.
  bool LoadCUIX(const CVyString& path);
  // The same with the folder that takes the bitmaps.
  bool LoadCUIX(const CVyString& path, const QString& iconFolder);
  // No CUI files are written.
  bool SaveCUI(QDomElement&) const { return false; }

  // The menu with that alias (the part after the last dot), compared with letter case.
  CVyUIMenuItem* ResolveAlias(const CVyString& text) const;
  // False when an alias is POP1 to POP499; otherwise (also for none) true.
  static bool IsContextMenu(const QStringList& aliases);

  const QStringList& GetPartialFiles() const { return m_partialFiles; }
  void AddPartialFile(const CVyString& fileName);
  void RemovePartialFile(const CVyString& fileName);

  // Loads a customisation file by its suffix; the group file ("xml") takes the override files
  // listed in the overrides file, when one is given, in merge mode.
  bool Load(const CVyString& path, const CVyString* overridesPath);
  // The group files the overrides file lists for the user version and language. The overrides
  // file and each listed file are used only when they may be trusted (owned by the
  // administrator or this user, writable by nobody else).
  static QStringList Get3PPatchFiles(const CVyString& overridesPath, const CVyString& userVersion,
                                     const CVyString& language);

  // Writes the difference of this group against the reference to the path; false when the
  // file could not be written.
  bool CreatePatchFile(const CVyUIGroupImpl& reference, const CVyString& path) const;
  // Lays a patch file over this group; a file that does not parse is reported and changes
  // nothing.
  void ApplyPatchFile(const CVyString& path);

private:
  struct Section
  {
    const char* name;
    CVyUIXmlSection* collection;
  };
  static constexpr int kItemSections = 15;
  // The item collections in the order the file holds them, from the menus to the temporary
  // override keys (the image menus and the definitions follow them).
  std::array<Section, kItemSections> itemSections() const;
  // Those and the image menus, as a file is written.
  std::vector<Section> writtenSections() const;

  // A customisation file of another format by its suffix (lower case).
  bool import(const QString& path, const QString& suffix);
  // A well-formed group file read as a stream, one item at a time, as LoadXML of its "ui"
  // element reads it: the definitions in a first pass (the items refer to them), the rest in a
  // second.
  bool loadStreamed(const QString& path, bool merge);
  // The group file's content, as SaveXML writes it; false when the writer failed.
  bool writeStreamed(QIODevice& device) const;

  QStringList m_partialFiles;
  CVyUIItemDefinitionCollectionImpl m_definitions;
  CVyUIMenuItemCollectionImpl m_menus;
  CVyUIToolbarItemCollectionImpl m_toolbars;
  CVyUIMenuItemCollectionImpl m_contextMenus;
  CVyUIDoubleClickActionsCollectionImpl m_doubleClickActions;
  CVyUIButtonsCollectionImpl m_mouseClicks[4];
  CVyUIAcceleratorsCollectionImpl m_accelerators;
  CVyUITabletMenusCollectionImpl m_tabletMenus;
  CVyUIButtonsCollectionImpl m_tabletClicks[4];
  CVyUITempOverrideKeysCollectionImpl m_tempOverrideKeys;
  CVyUIImageItemCollectionImpl m_imageItems;
  QString m_middleButtonAction;
  CVyString m_name;
  CVyString m_id;
  CVyString m_fileName;
  CVyString m_sourcePath;
  bool m_base = false;
  bool m_runtime = false;
};

// The difference of two string lists ("added" and "removed" records with "value"); order alone
// makes no record. True when a record was written.
bool CreateArrayDiff(QDomElement& element, const QStringList& now, const QStringList& reference);
// Removes the "removed" values (first occurrence each), then appends the "added" ones.
void ApplyCollectionDiff(const QDomElement& element, QStringList& list);
