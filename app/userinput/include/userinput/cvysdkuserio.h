#pragma once

#include "EdUserIO.h"
#include "cvykeywordarray.h"
#include "cvypointrequests.h"
#include "cvytracker.h"

class CVyDocument;
class CVyUserIOImpl;

// Shows an SDK command's tracker during an engine request; values other than points are not
// handed to it. The SDK tracker may be null.
class CVyDDUserTracker : public CVyEdInputTracker
{
public:
  CVyDDUserTracker(CVyDocument* document, OdEdInputTracker* tracker);
  int addDrawables(OdGsView* view);
  void removeDrawables(OdGsView* view);
  OdEdInputTracker* GetSdkTracker() const { return m_sdk; }

  // An SDK tracker that is also an engine tracker follows the request's events (buttons too),
  // may take an event for itself and draws its own feedback.
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;

private:
  OdEdInputTracker* m_sdk;
  CVyTracker* m_engineTracker;
};

// The wrapper of a point request: the cursor point also goes to the SDK point tracker, as the
// cursor moves and as the request's answer.
class CVyDDPointTracker : public CVyDDUserTracker
{
public:
  CVyDDPointTracker(CVyDocument* document, OdEdPointTracker* tracker);
  void setValue(const OdGePoint3d& value) override;
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;

private:
  OdEdPointTracker* m_point;
};

// The SDK's editor input interface over a document's input engine: each request maps onto the
// engine's own and its result code onto the SDK's protocol (a value, OdEdCancel, OdEdKeyword
// with the keyword's index, OdEdEmptyInput for Enter under kInpThrowEmpty, or OdError).
// LASTPOINT is the drawing's and the pickfirst set the engine's main selection set. Main thread
// only, inside the engine's modal wait.
class CVySdkUserIO : public OdEdUserIO, public CVyPointRequests
{
public:
  explicit CVySdkUserIO(CVyUserIOImpl* engine);

  // "Yes No" gives (_Yes, Yes), (_No, No); "Oui Non _Yes No" gives (_Yes, Oui), (_No, Non); lists
  // of different lengths give no keyword at all.
  static CVyKeywordArray SplitKeywords(const OdString& keywords);
  // Throws OdEdCancel for -5002 and OdEdKeyword for a keyword of K; false for a failure.
  // The keyword of OdEdKeyword is the keyword as the SDK list names it (without the "_").
  bool ProcessResult(int code, const CVyKeywordArray& keywords) const;
  // Under kInpThrowEmpty an empty answer (Enter without a default) throws OdEdEmptyInput.
  void ThrowIfEmpty(int code, int options) const;

  int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex = -1, int options = 0,
                 OdEdInputTracker* tracker = nullptr) override;
  int getInt(const OdString& prompt, int options = 0, int defaultValue = 0,
             const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) override;
  double getReal(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                 const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) override;
  OdString getString(const OdString& prompt, int options = 0, const OdString& defaultValue = OdString::kEmpty,
                     const OdString& keywords = OdString::kEmpty,
                     OdEdInputTracker* tracker = nullptr) override;
  void putString(const OdString& text) override;
  std::shared_ptr<OdCmColor> getCmColor(const OdString& prompt, int options = 0,
                                        const OdCmColor* defaultValue = nullptr,
                                        const OdString& keywords = OdString::kEmpty,
                                        OdEdInputTracker* tracker = nullptr) override;
  OdString getFilePath(const OdString& prompt, int options = 0,
                       const OdString& dialogCaption = OdString::kEmpty,
                       const OdString& defaultExtension = OdString::kEmpty,
                       const OdString& fileName = OdString::kEmpty, const OdString& filter = OdString::kEmpty,
                       const OdString& keywords = OdString::kEmpty,
                       OdEdInputTracker* tracker = nullptr) override;
  OdGePoint3d getLASTPOINT() const override;
  void setLASTPOINT(const OdGePoint3d& point) override;
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d& base) override;
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d& base) override;
  OdGePoint3d getPoint(const OdString& prompt, int options = 0, const OdGePoint3d* basePoint = nullptr,
                       const OdString& keywords = OdString::kEmpty,
                       OdEdPointTracker* tracker = nullptr) override;
  bool getPointOrEmpty(OdGePoint3d& point, const OdString& prompt, const OdGePoint3d* basePoint = nullptr,
                       const OdString& keywords = OdString::kEmpty,
                       OdEdPointTracker* tracker = nullptr) override;
  bool getDistOrEmpty(double& distance, const OdString& prompt, const OdGePoint3d& basePoint) override;
  bool takeDeferredBase(OdGePoint3d& base) override;
  double getAngle(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                  const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) override;
  double getDist(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                 const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) override;
  void setPickfirst(OdDbSelectionSet* selection) override;
  OdSmartPtr<OdDbSelectionSet> pickfirst() override;
  OdCmColor getColor(const OdString& prompt, int options = 0, const OdCmColor* defaultValue = nullptr,
                     const OdString& keywords = OdString::kEmpty,
                     OdEdInputTracker* tracker = nullptr) override;
  OdSmartPtr<OdDbSelectionSet> select(const OdString& prompt, int options = 0,
                                      const OdDbSelectionSet* defaultValue = nullptr,
                                      const OdString& keywords = OdString::kEmpty,
                                      OdEdInputTracker* tracker = nullptr,
                                      OdGePoint3dArray* pickedPoints = nullptr) override;

private:
  static CVyKeywordArray splitKeywords(const OdString& keywords);
  void install(const CVyKeywordArray& keywords, int flags) const;
  CVyUserIOImpl* m_engine;
};
