// The in-place text editing request.
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <memory>
#include <QWidget>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeTol.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvynoteeditortracker.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "userinput/cvyuseriohost.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// What a view shows, to put it back after the edit when the user left it alone.
struct ViewSnapshot
{
  OdGePoint3d target;
  OdGeVector3d direction;
  OdGeVector3d up;
  double fieldHeight = 0.0;

  static ViewSnapshot Of(const CVyView* view)
  {
    return {view->target(), view->viewDir(), view->upVector(), view->fieldHeight()};
  }
  void ApplyTo(CVyView* view) const
  {
    view->setView(target, direction, up);
    view->setFieldHeight(fieldHeight);
  }
  bool operator==(const ViewSnapshot& other) const
  {
    return target.isEqualTo(other.target) && direction.isEqualTo(other.direction) && up.isEqualTo(other.up) &&
           std::fabs(fieldHeight - other.fieldHeight) <= 1e-10;
  }
};

bool insideViewport(const CVyView* view, const OdGePoint3d& point)
{
  const QPointF at = view->WorldToScreen(point);
  return at.x() >= 0 && at.y() >= 0 && at.x() <= view->deviceWidth() && at.y() <= view->deviceHeight();
}

// The user interface stays off while the note is edited, on every way out.
class UIDisabled
{
public:
  UIDisabled()
  {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->DisableUI(true, true, true, true);
  }
  ~UIDisabled()
  {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->DisableUI(false, true, true, true);
  }
};
} // namespace

int CVyUserIOImpl::GetNoteEditor(OdSmartPtr<OdDbEntity>& entity, int mode, int option, const CVyString&,
                                 std::vector<CVyTracker*>* trackers, const OdGePlane*, bool flag)
{
  BeginInput();
  if (!m_document || !m_document->GetVyDatabase() || entity.isNull()) {
    EndInput();
    return kError;
  }
  int result = kError;
  {
    UIDisabled disabled;
    CVyView* view = m_document->GetActiveVyView();
    std::unique_ptr<ViewSnapshot> before, afterZoom;
    try {
      if (view) {
        before = std::make_unique<ViewSnapshot>(ViewSnapshot::Of(view));
        OdGeExtents3d extents;
        if (mode != 3 && entity->getGeomExtents(extents) == eOk && extents.isValidExtents() &&
            !insideViewport(view, extents.minPoint()) && !insideViewport(view, extents.maxPoint())) {
          const OdGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
          const OdGeVector3d half = extents.maxPoint() - centre;
          view->ZoomToBox(centre - half * 2.0, centre + half * 2.0);
          afterZoom = std::make_unique<ViewSnapshot>(ViewSnapshot::Of(view));
        }
      }
      std::vector<CVyTracker*> local;
      std::vector<CVyTracker*>* extra = trackers ? trackers : &local;
      CVyNoteEditorTracker tracker(m_document, entity, mode, GetWorkingPlane(), flag, option);
      for (bool waiting = true; waiting;) {
        m_userInput = CVyString();
        CVyUserIOContext* context = GetCurrentUserIOContext();
        if (context)
          context->IncrementPending();
        extra->push_back(&tracker);
        OdResBufPtr answer;
        try {
          while (!answer.get() || answer->restype() == kNone)
            MessageLoopEx(true, true, false, &tracker, answer, extra);
        } catch (...) {
          extra->erase(std::remove(extra->begin(), extra->end(), &tracker), extra->end());
          if (context)
            context->DecrementPending();
          throw;
        }
        extra->erase(std::remove(extra->begin(), extra->end(), &tracker), extra->end());
        if (context)
          context->DecrementPending();
        switch (answer->restype()) {
        case kNormal:
          result = kNormal;
          waiting = false;
          break;
        case 5009:
          result = kNone;
          waiting = false;
          break;
        case kCancel:
        case kError:
          PrintParameter(answer);
          result = answer->restype();
          waiting = false;
          break;
        default:
          break;
        }
      }
    } catch (...) {
      // A failing editor is reported as such; the interface comes back on below.
      result = kError;
    }
    if (view && afterZoom && ViewSnapshot::Of(view) == *afterZoom)
      before->ApplyTo(view);
  }
  EndInput();
  return result;
}

void CVyUserIOImpl::MessageLoopEx(bool clickAnswers, bool releaseAnswers, bool, CVyTracker*, OdResBufPtr& answer,
                                  std::vector<CVyTracker*>* extra)
{
  CVyUserIOHost& host = CVyUserIOHost::Get();
  if (host.IsApplicationExiting()) {
    answer = OdResBuf::newRb(kCancel);
    return;
  }
  PushTrackers(nullptr, extra);
  const bool abortAllowed = IsAbortAllowed();
  SetIsAbortAllowed(true);
  CVyView* view = m_document ? m_document->GetActiveVyView() : nullptr;
  {
    CVyCustomEvent started(kWaitStarted, m_document);
    InitializeHitTestInfo(view, &started);
    UpdateTrackers(&started);
  }
  QWidget* window = m_document ? m_document->GetVyDocumentWindow() : nullptr;
  const QCursor cursor = window ? window->cursor() : QCursor();
  OdResBufPtr got;
  try {
    got = host.RunModalWait(this, clickAnswers, releaseAnswers);
  } catch (...) {
    if (window)
      window->setCursor(cursor);
    SetIsAbortAllowed(abortAllowed);
    PopTrackers(nullptr, extra);
    throw;
  }
  if (window)
    window->setCursor(cursor);
  {
    CVyCustomEvent ended(kWaitEnded, m_document);
    InitializeHitTestInfo(view, &ended);
    UpdateTrackers(&ended);
  }
  SetIsAbortAllowed(abortAllowed);
  answer = got.get() ? got : OdResBuf::newRb(kCancel);
  PopTrackers(nullptr, extra);
}
