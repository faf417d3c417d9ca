#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QByteArray>

#include "DbObjectReactor.h"
#include "actionrecorder/cvyactionsaver.h"
#include "cvyactionrecord.h"

class CVyDocument;
class CVyPropertyDescription;
class CVySelectionSet;
class OdDbObject;

// The records of one kind test each other through these helpers; they answer whether the record
// is of the kind, without a reference.
template <class T>
T* VyActionRecordAs(const CVyActionRecord* record)
{
  return const_cast<T*>(dynamic_cast<const T*>(record));
}

// The saver of a command, prompt answer, selection or property change; null for other kinds.
CVyActionSaver* VyActionSaverOf(const CVyActionRecord* record);
// Writes the records that have a saver as child "action" elements of the element.
void VySaveActionRecords(const CVyActionRecordArray& records, QDomElement& element);
// Reads the child "action" elements of the four saved kinds; other "type" words are skipped.
void VyLoadActionRecords(const QDomElement& element, CVyActionRecordArray& records);

class CVyUserCommandImpl : public CVyUserCommand, public CVyActionSaver
{
public:
  CVyUserCommandImpl();
  CVyUserCommandImpl(const CVyString& globalName, const CVyString& localName, bool actionMacro);

  bool IsExecutable() const override { return true; }
  OdResBufPtr GetExecutableData() const override;
  OdResBufPtr GetGlobalName() const override { return m_globalName; }
  OdResBufPtr GetLocalName() const override { return m_localName; }
  const CVyActionRecordArray& GetNestedActions() const override { return m_nested; }
  CVyActionRecordArray& GetNestedActions() override { return m_nested; }
  bool SaveXML(QDomElement& element) const override;
  bool LoadXML(const QDomElement& element) override;
  // The copy has the names and flags, no nested records.
  OdRxObjectPtr clone() const override;

  void SetRestoreSelection(bool restore) { m_restoreSelection = restore; }
  bool GetRestoreSelection() const { return m_restoreSelection; }
  bool IsActionMacro() const { return m_actionMacro; }
  // A record that cannot be played as it was recorded: no name, or an answer (its own or a nested
  // command's) whose value is missing or does not read. Played, the command is sent with the
  // answers before that one and then cancelled.
  bool IsDamaged() const;
  // A command to send by name (a macro played inside the recording is sent by what it did).
  bool HasName() const;

private:
  OdResBufPtr m_globalName;
  OdResBufPtr m_localName;
  bool m_restoreSelection = false;
  bool m_actionMacro = false;
  CVyActionRecordArray m_nested;
};

class CVyUserInteractionImpl : public CVyUserInteraction, public CVyActionSaver
{
public:
  // The file reader's record: the mode comes from the file.
  CVyUserInteractionImpl();
  explicit CVyUserInteractionImpl(int mode);

  bool IsExecutable() const override { return true; }
  OdResBufPtr GetExecutableData() const override;
  int GetMode() const override { return m_mode; }
  int GetReturnStatus() const override { return m_status; }
  OdResBufPtr GetResult() const override { return m_result; }
  void GetKeyWordArrays(std::vector<CVyString>& local, std::vector<CVyString>& global) const override;
  CVyString GetActivePrompt() const override { return m_prompt; }
  bool SaveXML(QDomElement& element) const override;
  bool LoadXML(const QDomElement& element) override;
  // The copy has the mode, status, raw input and a copy of the result; no keywords or prompt.
  OdRxObjectPtr clone() const override;

  void SetMode(int mode) { m_mode = mode; }
  void SetReturnStatus(int status) { m_status = status; }
  const CVyString& GetRawInput() const { return m_rawInput; }
  void SetRawInput(const CVyString& text) { m_rawInput = text; }
  void SetKeywordArrays(const std::vector<CVyString>& local, const std::vector<CVyString>& global);
  void SetActivePrompt(const CVyString& prompt) { m_prompt = prompt; }
  // Shared; a keyword status (-5005) makes the record a keyword answer.
  void SetResult(const OdResBufPtr& result, int status);
  // An answer recorded as a value that has none (missing or unreadable in its file).
  bool IsDamaged() const;

private:
  int m_mode = 0;
  int m_status = 0;
  OdResBufPtr m_result;
  CVyString m_rawInput;
  std::vector<CVyString> m_localKeywords;
  std::vector<CVyString> m_globalKeywords;
  CVyString m_prompt;
};

class CVyUserSelectionImpl : public CVyUserSelection, public CVyActionSaver
{
public:
  CVyUserSelectionImpl();
  explicit CVyUserSelectionImpl(int type);

  bool IsExecutable() const override { return true; }
  OdResBufPtr GetExecutableData() const override;
  int GetSelectionType() const override { return m_type; }
  int GetSelectionCount() const override { return static_cast<int>(m_methods.size()); }
  int GetSelectionMethod(int index) const override;
  CVyString GetSelectionKeyword(int index) const override;
  const std::vector<OdGePoint3d>& GetSelectionPoints(int index) const override;
  const std::vector<OdDbHandle>& GetHandles() const override { return m_handles; }
  const std::vector<OdRxClass*>& GetClasses() const override { return m_classes; }
  bool SaveXML(QDomElement& element) const override;
  bool LoadXML(const QDomElement& element) override;
  // Everything but the watched set.
  OdRxObjectPtr clone() const override;

  // The object id is not kept.
  void AddData(int method, const std::vector<OdGePoint3d>& points, const OdDbObjectId& id);
  void SetResult(const OdResBufPtr& result) { m_result = result; }
  OdResBufPtr GetResult() const { return m_result; }
  void SetReturnStatus(int status) { m_status = status; }
  int GetReturnStatus() const { return m_status; }
  void SetWatchedSet(CVySelectionSet* set) { m_watched = set; }
  CVySelectionSet* GetWatchedSet() const { return m_watched; }
  // Takes the handles and classes of what the watched set holds.
  void SelectionEnded();

  static CVyString EnumToKeyword(int method);
  static bool IsSelectionKeyword(const CVyString& text);

private:
  void checkIndex(int index) const;

  int m_type = 0;
  std::vector<int> m_methods;
  std::vector<std::vector<OdGePoint3d>> m_points;
  std::vector<OdDbHandle> m_handles;
  std::vector<OdRxClass*> m_classes;
  CVySelectionSet* m_watched = nullptr;
  int m_status = 5100;
  OdResBufPtr m_result;
};

// A property snapshot: (category, name) to value, in key order.
using CVyPropertySnapshot = std::map<std::pair<CVyString, CVyString>, CVyVariant>;

class CVyPropertyChangedImpl : public CVyPropertyChanged, public CVyActionSaver
{
public:
  CVyPropertyChangedImpl();
  // object and key may be null; the values are kept as their bytes.
  CVyPropertyChangedImpl(const OdRxObject* object, const std::pair<CVyString, CVyString>* key,
                         const CVyVariant& value, const CVyVariant& tag);

  bool IsExecutable() const override { return false; }
  OdResBufPtr GetExecutableData() const override { return OdResBufPtr(); }
  CVyString GetName() const override { return m_name; }
  CVyString GetCategory() const override { return m_category; }
  CVyVariant GetValue(CVyDocument* document) const override;
  CVyVariant GetTag(CVyDocument* document) const override;
  OdRxClass* GetClass() const override { return m_class; }
  OdDbHandle GetHandle() const override { return m_handle; }
  bool SaveXML(QDomElement& element) const override;
  bool LoadXML(const QDomElement& element) override;
  // Names and values; no class, an empty handle.
  OdRxObjectPtr clone() const override;

  // Property snapshots of objects and their differences.
  static CVyPropertySnapshot GetProperites(const OdRxObject* object);
  static void FillProps(const OdRxObject* object, const CVyPropertyDescription* description,
                        CVyPropertySnapshot& snapshot);
  // The outside converter module, or null when it is not there.
  static OdRxObjectPtr GetConverterModule();
  struct PropertyData
  {
    CVyString name;
    CVyVariant value;
  };
  static void Merge(CVyPropertySnapshot& snapshot, const std::vector<PropertyData>& data);
  static CVyPropertyChangedArray GetDifference(const OdRxObject* object, const CVyPropertySnapshot& before,
                                               const CVyPropertySnapshot& after);

private:
  CVyString m_name;
  CVyString m_category;
  QByteArray m_value;
  QByteArray m_tag;
  OdRxClass* m_class = nullptr;
  OdDbHandle m_handle;
};

class CVyObjectAddedImpl : public CVyObjectAdded
{
public:
  explicit CVyObjectAddedImpl(const OdDbObject* object);
  bool IsExecutable() const override { return false; }
  OdResBufPtr GetExecutableData() const override { return OdResBufPtr(); }
  OdRxClass* GetClass() const override { return m_class; }
  const CVyPropertyChangedArray& GetAllProperties() const override { return m_all; }
  const CVyPropertyChangedArray& GetPropertiesDiff() const override { return m_diff; }
  OdDbHandle GetHandle() const override { return m_handle; }

private:
  OdRxClass* m_class = nullptr;
  OdDbHandle m_handle;
  CVyPropertyChangedArray m_all;
  CVyPropertyChangedArray m_diff;
};

class CVyObjectModifiedImpl : public CVyObjectModified
{
public:
  explicit CVyObjectModifiedImpl(const OdDbObject* object);
  bool IsExecutable() const override { return false; }
  OdResBufPtr GetExecutableData() const override { return OdResBufPtr(); }
  OdRxClass* GetClass() const override { return m_class; }
  const CVyPropertyChangedArray& GetProperties() const override { return m_changes; }
  OdDbHandle GetHandle() const override { return m_handle; }

  void ModificationStarted(const OdDbObject* object);
  void ModificationEnded(const OdDbObject* object);

private:
  OdRxClass* m_class = nullptr;
  OdDbHandle m_handle;
  CVyPropertySnapshot m_before;
  CVyPropertyChangedArray m_changes;
};

class CVySysVarChangedImpl : public CVySysVarChanged
{
public:
  explicit CVySysVarChangedImpl(const CVyString& name) : m_name(name) {}
  bool IsExecutable() const override { return false; }
  OdResBufPtr GetExecutableData() const override { return OdResBufPtr(); }
  CVyString GetSysVarName() const override { return m_name; }
  OdResBufPtr GetValue() const override { return m_value; }
  // Keeps a copy, so later changes to the caller's buffer do not reach the record.
  void SetValue(const OdResBuf* value) { m_value = CVyActionSaver::CopyBuffer(value); }

private:
  CVyString m_name;
  OdResBufPtr m_value;
};

class CVyCustomActionImpl : public CVyCustomAction
{
public:
  CVyCustomActionImpl(int type, const std::vector<CVyCustomActionData>& data) : m_type(type), m_data(data) {}
  bool IsExecutable() const override { return false; }
  OdResBufPtr GetExecutableData() const override { return OdResBufPtr(); }
  int GetType() const override { return m_type; }
  int GetRecordCount() const override { return static_cast<int>(m_data.size()); }
  const CVyCustomActionData& GetData(int index) const override;
  OdRxObjectPtr clone() const override;

private:
  int m_type = 0;
  std::vector<CVyCustomActionData> m_data;
};

// A marker on an object opened for change during a detailed recording: it carries the record of
// the change until the object reports the change ended.
class CVyObjectAttachment : public OdDbObjectReactor
{
  ODRX_DECLARE_MEMBERS(CVyObjectAttachment);

public:
  CVyObjectAttachment() = default;
  void SetRecord(CVyObjectModifiedImpl* record) { m_record = record; }
  CVyObjectModifiedImpl* GetRecord() const { return m_record; }

private:
  CVyObjectModifiedImpl* m_record = nullptr;
};
