#pragma once

#include <deque>
#include <vector>

#include "RxIterator.h"
#include "RxObject.h"

class OdStreamBuf;

// One stored undo group as the controller's iterator shows it.
class ODSDK_EXPORT OdDbUndoControllerRecord : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbUndoControllerRecord);

public:
  virtual OdUInt32 options() const = 0;
};

using OdDbUndoControllerRecordPtr = OdSmartPtr<OdDbUndoControllerRecord>;

// Keeps a drawing's finished undo groups. Each group arrives as one stream of bytes; the last
// pushed comes back first.
class ODSDK_EXPORT OdDbUndoController : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbUndoController);

public:
  // Stores size bytes of the stream from its current position, with the group's options.
  virtual void pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options) = 0;
  virtual bool hasData() const = 0;
  // Writes the newest group into the stream, removes it and answers its options; an empty
  // controller raises eEndOfFile.
  virtual OdUInt32 popData(OdStreamBuf* pStream) = 0;
  // The stored groups, newest first (null when the controller cannot list them).
  virtual OdRxIteratorPtr newRecordStackIterator() const = 0;
  virtual void clearData() = 0;
};

using OdDbUndoControllerPtr = OdSmartPtr<OdDbUndoController>;

// The SDK's own controller: groups in memory, without limits.
class ODSDK_EXPORT OdDbMemoryUndoController : public OdDbUndoController
{
  ODRX_DECLARE_MEMBERS(OdDbMemoryUndoController);

public:
  void pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options) override;
  bool hasData() const override;
  OdUInt32 popData(OdStreamBuf* pStream) override;
  OdRxIteratorPtr newRecordStackIterator() const override;
  void clearData() override;

private:
  struct Group
  {
    OdUInt32 options = 0;
    std::vector<OdUInt8> data;
  };
  std::deque<Group> m_groups;
};
