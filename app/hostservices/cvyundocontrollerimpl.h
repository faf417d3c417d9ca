#pragma once

#include <deque>
#include <vector>

#include "cvyundocontroller.h"

// A drawing's undo records in memory, under a budget: when a new record does not fit, the oldest
// records give way ("Undo truncated" for every one but the last). Newest comes back first.
class CVyUndoControllerImpl : public CVyUndoController, public CVyDbUndoReactor
{
  ODRX_DECLARE_MEMBERS(CVyUndoControllerImpl);

public:
  static constexpr OdUInt32 kEmptyMemory = 160;
  static constexpr OdUInt32 kRecordOverhead = 40;

  ~CVyUndoControllerImpl() override;

  void pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options) override;
  bool hasData() const override;
  OdUInt32 popData(OdStreamBuf* pStream) override;
  OdRxIteratorPtr newRecordStackIterator() const override;
  void clearData() override;

  void EnablePermanentUndo(bool enable) override;
  bool IsPermanentUndoEnabled() const override;
  void StoreData(const CVyString& folder, OdDbDatabase* database) override;
  void LoadData(const CVyString& folder, OdDbDatabase* database) override;
  QByteArray GetRecordData(OdUInt32 index) const override;
  OdUInt32 GetRecordCount() const override;

  void setLimits(OdUInt32 countLimit, OdUInt32 memoryLimit);
  void freeExtra();
  OdUInt32 memoryInUse() const { return m_memoryInUse; }
  // The options of the stored records, oldest first, as the iterator walks them backwards.
  const std::deque<OdUInt32>& optionsList() const { return m_options; }

private:
  bool makeRoom(std::vector<OdUInt8>&& record);
  void dropOldestWithReport();

  std::deque<std::vector<OdUInt8>> m_records;
  std::deque<OdUInt32> m_options;
  OdUInt32 m_memoryInUse = kEmptyMemory;
  OdUInt32 m_countLimit = 0xFFFFFFFFu;
  OdUInt32 m_memoryLimit = 0x05FFFFFFu;
};

// The debug controller: every record in memory without limit, and folders of numbered record
// files ("1.und", "2.und", ... oldest first) to store them in and load them from.
class CKqUndoControllerImpl : public CVyUndoController, public CVyDbUndoReactor
{
  ODRX_DECLARE_MEMBERS(CKqUndoControllerImpl);

public:
  void pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options) override;
  bool hasData() const override;
  OdUInt32 popData(OdStreamBuf* pStream) override;
  // No walk over these records: null.
  OdRxIteratorPtr newRecordStackIterator() const override;
  void clearData() override;

  void EnablePermanentUndo(bool enable) override;
  bool IsPermanentUndoEnabled() const override;
  // Replaces the folder's record files by this controller's records; other files stay. Folder and
  // files are the user's own (owner-only access).
  void StoreData(const CVyString& folder, OdDbDatabase* database) override;
  // Adds the folder's records above those held, up to the first missing number.
  void LoadData(const CVyString& folder, OdDbDatabase* database) override;
  QByteArray GetRecordData(OdUInt32 index) const override;
  OdUInt32 GetRecordCount() const override;

private:
  std::vector<std::vector<OdUInt8>> m_records;
};

// One step of the in-memory controller's walk: the options of a record.
class CVyUndoControllerRecord : public OdDbUndoControllerRecord
{
  ODRX_DECLARE_MEMBERS(CVyUndoControllerRecord);

public:
  OdUInt32 options() const override { return m_options; }
  void setOptions(OdUInt32 options) { m_options = options; }

private:
  OdUInt32 m_options = 0;
};

// Walks the in-memory controller's records from the newest to the oldest; valid until the
// controller changes.
class CVyUndoControllerIterator : public OdRxIterator
{
  ODRX_DECLARE_MEMBERS(CVyUndoControllerIterator);

public:
  void attach(const CVyUndoControllerImpl* controller);
  bool done() const override;
  bool next() override;
  OdRxObjectPtr object() const override;

private:
  OdSmartPtr<CVyUndoControllerImpl> m_controller;
  std::size_t m_step = 0; // records passed, from the newest
};
