#pragma once

#include <QDomElement>

#include "actionrecorder/cvyactionsaver.h"
#include "cvyactionmacro.h"
#include "cvycommand.h"

class CVyPropertyChanged;

// A named list of action records that is also a command of the action macro group: running it
// plays the records back into the document through the command processor.
class CVyActionMacroImpl : public CVyActionMacro, public CVyCommand
{
public:
  CVyActionMacroImpl();
  ~CVyActionMacroImpl() override;

  const CVyString& GetName() const override { return m_name; }
  unsigned int GetActionCount() const override { return static_cast<unsigned int>(m_records.size()); }
  CVyActionRecord* GetAt(unsigned int index) override;
  const CVyActionRecord* GetAt(unsigned int index) const override;
  // Records are never taken out of a macro one by one.
  void Remove(CVyActionRecord*) override {}
  const OdString groupName() const override;
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;

  void SetName(const CVyString& globalName, const CVyString& localName);
  // Appends copies of the records (the kinds a macro keeps).
  void Initialize(const CVyActionRecordArray& records);
  static void CopyActions(const CVyActionRecordArray& source, CVyActionRecordArray& destination);
  // Takes over the caller's reference.
  void AddAction(const CVyActionRecordPtr& record) { m_records.push_back(record); }
  const CVyActionRecordArray& GetActions() const { return m_records; }
  static CVyActionSaver* GetSaver(const CVyActionRecord* record);

  // Command records nest at most this deep in a macro and its file; a deeper file is refused
  // and a deeper macro not written.
  static constexpr int kMaxNesting = 200;

  // The macro file (written through a temporary file that replaces the old one only when whole).
  // why, when given, receives the reason of a refusal of the depth bound or of the write.
  bool Save(const CVyString& path, QString* why = nullptr) const;
  bool Load(const CVyString& path, QString* why = nullptr);
  // The reading of Load on a file's bytes.
  bool LoadBytes(const QByteArray& bytes, QString* why = nullptr);
  bool SaveXML(QDomElement& element) const;
  bool LoadXML(const QDomElement& element);

  OdResBufPtr PlaybackPropertyAction(OdEdCommandContext* context, const CVyPropertyChanged* record);

private:
  CVyString m_name;
  CVyString m_localName;
  CVyActionRecordArray m_records;
};
