#pragma once

#include "EdUserIO.h"
#include "Ge/GePoint3d.h"

class CVyUserIOImpl;

// The drawing library's prompts of a command, answered through the document's input engine: the
// commands ask with OdEdUserIO, the engine reads typed-ahead text, scripts and the command line.
// Results follow the library's rules: a cancel raises OdEdCancel, a keyword OdEdKeyword, an empty
// answer under kInpThrowEmpty OdEdEmptyInput. Main thread only.
class CVyDocumentSdkUserIO : public OdEdUserIO
{
public:
  explicit CVyDocumentSdkUserIO(CVyUserIOImpl& engine) : m_engine(engine) {}

  void addRef() override {}
  void release() override {}

  int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex, int options,
                 OdEdInputTracker* tracker) override;
  int getInt(const OdString& prompt, int options, int defaultValue, const OdString& keywords,
             OdEdInputTracker* tracker) override;
  double getReal(const OdString& prompt, int options, double defaultValue, const OdString& keywords,
                 OdEdInputTracker* tracker) override;
  OdString getString(const OdString& prompt, int options, const OdString& defaultValue, const OdString& keywords,
                     OdEdInputTracker* tracker) override;
  void putString(const OdString& text) override;
  std::shared_ptr<OdCmColor> getCmColor(const OdString& prompt, int options, const OdCmColor* defaultValue,
                                        const OdString& keywords, OdEdInputTracker* tracker) override;
  OdString getFilePath(const OdString& prompt, int options, const OdString& dialogCaption,
                       const OdString& defaultExtension, const OdString& fileName, const OdString& filter,
                       const OdString& keywords, OdEdInputTracker* tracker) override;
  OdGePoint3d getLASTPOINT() const override { return m_last; }
  void setLASTPOINT(const OdGePoint3d& point) override { m_last = point; }
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdGePoint3d getPoint(const OdString& prompt, int options, const OdGePoint3d* basePoint, const OdString& keywords,
                       OdEdPointTracker* tracker) override;
  double getAngle(const OdString& prompt, int options, double defaultValue, const OdString& keywords,
                  OdEdInputTracker* tracker) override;
  double getDist(const OdString& prompt, int options, double defaultValue, const OdString& keywords,
                 OdEdInputTracker* tracker) override;
  void setPickfirst(OdDbSelectionSet*) override {}
  OdSmartPtr<OdDbSelectionSet> pickfirst() override;
  OdCmColor getColor(const OdString& prompt, int options, const OdCmColor* defaultValue, const OdString& keywords,
                     OdEdInputTracker* tracker) override;
  OdSmartPtr<OdDbSelectionSet> select(const OdString& prompt, int options, const OdDbSelectionSet* defaultValue,
                                      const OdString& keywords, OdEdInputTracker* tracker,
                                      OdGePoint3dArray* pickedPoints) override;

private:
  // Sets the request's keywords ("Local names _Global names") for the next request.
  void keywordsForNext(const OdString& keywords, int flags);
  // Raises the library's exception for a result that is not a value; answers true for a value.
  bool check(int code, const OdString& keywords, int options);

  CVyUserIOImpl& m_engine;
  OdGePoint3d m_last;
};
