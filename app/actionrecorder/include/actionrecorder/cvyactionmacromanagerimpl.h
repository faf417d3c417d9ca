#pragma once

#include <QString>

#include "actionrecorder/cvyactionmacroimpl.h"
#include "cvyactionmacro.h"

using CVyActionMacroImplPtr = OdSmartPtr<CVyActionMacroImpl>;

// The application's one store of action macros: the macro files of the ACTPATH folder, each
// registered as a command while the program runs, and written back at shut-down.
class CVyActionMacroManagerImpl : public CVyActionMacroManager
{
public:
  CVyActionMacroManagerImpl();
  ~CVyActionMacroManagerImpl() override;

  CVyString GenerateDefaultName() override;
  unsigned int GetCount() const override { return static_cast<unsigned int>(m_macros.size()); }
  CVyActionMacro* GetAt(unsigned int index) const override;
  CVyActionMacro* GetAt(const CVyString& name) const override;
  bool CreateActionMacro(const CVyActionRecordArray& records, const CVyString& name, bool save) override;
  void DeleteActionMacro(const CVyString& name) override;
  bool RenameActionMacro(const CVyString& oldName, const CVyString& newName) override;
  bool CopyActionMacro(const CVyString& sourceName, const CVyString& newName) override;
  void Play(const CVyString& name) override;

  void Initialize();
  void Uninitialize();
  // ACTPATH, the separator, the name and ".am"; empty with an empty ACTPATH or a name that is no
  // plain file name.
  QString GetFilePath(const CVyString& name) const;
  int GetIndex(const CVyString& name, CVyActionMacroImplPtr& macro) const;
  unsigned int GetRegesteredCommandCount() const { return GetCount(); }
  CVyString GetNewCommandSuggestedName() const;

  // A macro name becomes a file name and a command name: no separators, no "..", no leading dot,
  // no control characters, not empty.
  static bool IsValidMacroName(const CVyString& name);
  // The current profile's user-data folder followed by "/Actions/"; empty without a profile.
  static QString DefaultFolder();

private:
  // Sets ACTPATH to the default folder when it is empty; needProfile: only with a current profile.
  void ensureFolder(bool needProfile);

  std::vector<CVyActionMacroImplPtr> m_macros;
  // The file each loaded macro came from, by macro: written back there, whatever name it carries.
  std::vector<QString> m_files;
  int m_counter = 1;
};
