#pragma once

#include "DbObjectId.h"
#include "RxEvent.h"
#include "custblocks_export.h"
#include "cvyevalwatcher.h"

#include <map>
#include <memory>
#include <vector>

class OdDbIdMapping;

// Follows every deep and wblock clone: the graphs of the masters involved (and a master whose
// instance only was cloned) come along into the destination storage before ids are translated,
// and the cloned masters and instance blocks are registered there at the end.
class CUSTBLOCKS_EXPORT CVyCustBlockDeepCloneReactor : public OdRxEventReactor
{
public:
  CVyCustBlockDeepCloneReactor();
  ~CVyCustBlockDeepCloneReactor() override;

  void endInsert(OdDbDatabase* toDb) override;
  void beginDeepCloneXlation(OdDbIdMapping& idMap) override;
  void abortDeepClone(OdDbIdMapping& idMap) override;
  void endDeepClone(OdDbIdMapping& idMap) override;

  static bool GetBlocks(OdDbIdMapping& idMap, OdDbObjectIdArray& masters,
                        std::vector<std::pair<OdDbObjectId, OdDbObjectId>>& instances);

private:
  struct Context
  {
    std::vector<std::pair<OdDbObjectId, OdDbObjectId>> masters;   // master, graph
    std::vector<std::pair<OdDbObjectId, OdDbObjectId>> instances; // instance, master
    OdDbObjectIdArray clonedMasters;
  };
  std::map<OdDbDatabase*, std::unique_ptr<Context>> m_contexts;
};

// Rebuilds the instance blocks of cloned masters once the host's operation evaluates.
class CUSTBLOCKS_EXPORT CVyCustBlockDeepCloneEvalWatcher : public CVyEvalWatcher
{
public:
  struct Data
  {
    OdDbDatabase* database = nullptr;
    OdDbObjectId master;
    OdDbObjectIdArray blocks;
    bool masterWasCloned = false;
  };

  CVyCustBlockDeepCloneEvalWatcher();
  ~CVyCustBlockDeepCloneEvalWatcher() override;

  static CVyCustBlockDeepCloneEvalWatcher* Get();

  void OperationEvaluate(CVyDocument* document) override;
  void DatabaseToBeDestroyed(OdDbDatabase* database) override;

  void EvaluateBlockInstances(const Data& data);
  void Evaluate(OdDbDatabase* database);
  const std::vector<Data>& Pending() const { return m_pending; }

private:
  std::vector<Data> m_pending;
};
