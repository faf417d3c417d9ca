#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Drawcomparecore/Engine/DrawcompareCache.h"

class CVyExternalImplementation;
class OdRxClass;

namespace Drawcompare
{
class Object;
class GeData;
class DbData;
} // namespace Drawcompare

// Carries out a comparison run. It makes both drawings ready, lists what cannot be compared and
// calls the stages in a fixed order: vectorization of both drawings (Simplify), primitive
// matching (Compare), classification (CreateResult), revision clouds (CreateCloud), the preview
// drawing (CreatePreview) and the export (ExportDrawing). Each stage works only when its cached
// result is stale. Every stage answers 1 (done, or nothing to do), 2 (failed) or 3 (aborted).
//
// Failures: a stage that fails discards its own result and everything after it; an OdError or any
// other exception inside Process discards everything, the drawings included, and fails the run;
// the message is shown by OnFinished (flags 16), "Failed to compare drawings" when the stage set
// none. An abort calls the host's Abort(false) and shows nothing.
class DRAWCOMPARECORE_EXPORT CDrawcompareProcessor : public CDrawcompareCache
{
public:
  enum StageResult
  {
    kDone = 1,
    kFailed = 2,
    kAborted = 3
  };

  CDrawcompareProcessor();
  ~CDrawcompareProcessor() override;

  bool RunComparison(const CDrawcompareOptions& options);
  void PreProcess();
  int ReadSourceDatabase();
  // Multi-threaded mode 1, no undo, fill mode off (filled areas as outlines), and every
  // single-line text's alignment settled; nothing for null.
  void InitDatabase(OdSmartPtr<OdDbDatabase> database);
  void Process();
  int ReadDestDatabase();
  void ReportUncomparableEntities(std::vector<OdString>& list);
  int Simplify();
  int Compare();
  int CreateResult();
  int CreateCloud();
  int CreatePreview();
  int ExportDrawing();
  // Draw into target: export false gives plain coloured entities in model space (the preview),
  // true named blocks and layers (the result drawing). 1 done, 2 no model space, 3 aborted.
  int CreateDifferencesPreview(OdDbDatabase* target, bool exporting, int start, int end);
  int CreateCloudPreview(OdDbDatabase* target, bool exporting, int start, int end);
  int CreateNoDifferencesPreview(OdDbDatabase* target, bool exporting, int start, int end);
  void OnFinished();
  void OnAborted() {}
  void PostProcess();
  void InvalidateCacheAfterAbort(bool restoreView);
  void ClearCache();
  unsigned GetCloudCount() const;
  bool GetCloudExtents(unsigned index, OdGeExtents3d& extents) const;
  void GetStatistics(std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics) const;

  // Whether a node counts as unchanged at the options' reporting level.
  bool IsObjectDuplicated(const Drawcompare::Object* object) const;
  bool IsPrimitiveDuplicated(const Drawcompare::DbData* data, bool) const;
  bool IsPrimitiveDuplicated(const Drawcompare::GeData* data, bool) const;

  // The classes that cannot be compared, and with their display names, as registered now: a class
  // object kept from an earlier start of the SDK may stand at the address of one a line derives
  // from, and every line would be left out.
  static std::set<OdRxClass*> GetUncomparableEntitiesSet();
  static std::map<OdRxClass*, OdString> GetUncomparableEntitiesMap();

private:
  static CVyExternalImplementation* Host();
  // Handles a stage's answer in Process: false when the run ends here.
  bool StageEnded(int result, void (CDrawcompareCache::*discard)(bool));
};
