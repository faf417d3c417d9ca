// The angle, orientation, direction and corner requests.
#include <QCoreApplication>

#include <cmath>

#include "DxfCode.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeTol.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydynamicinputtracker.h"
#include "cvyexpressionparser.h"
#include "cvytracker.h"
#include "cvyunitsformatter.h"
#include "cvyusertrackers.h"
#include "cvyutils.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyUserIOImpl", text)); }

const CVyString lf(L"\n");

void trimAnswer(CVyString& text)
{
  text.trimRight(L" \t");
  text.trimRight(L"\n\r");
}

OdResBufPtr textAnswer(int type, const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(text.toOdString());
  return rb;
}

double normalized(double angle)
{
  const double turn = 2.0 * 3.14159265358979323846;
  angle = std::fmod(angle, turn);
  if (angle < 0.0)
    angle += turn;
  return angle;
}

bool hasKeywords(const CVyKeywordsResolver* resolver) { return resolver && !resolver->GetKeywords().empty(); }

// Starts the request's frame and ends it on every way out.
struct RequestFrame
{
  CVyUserIOImpl* io;
  ~RequestFrame() { io->EndInput(); }
};
} // namespace

// The dialogue of the angle and orientation requests. Angles are carried as measured directions
// (radians from the world X axis, counter-clockwise) until the end, where the angle request
// turns them into the drawing's conventions.
int CVyUserIOImpl::angleDialogue(bool orient, const CVyString& callerPrompt, const double* def,
                                 const OdGePoint3d* base, double* result, CVyEdInputTracker* tracker,
                                 const CVyString* message, std::vector<CVyTracker*>* extra)
{
  const int flags = InitgetFlags();
  CVyString prompt(callerPrompt);
  m_currentPrompt = prompt;
  m_userInput = CVyString();
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  const CVyUnitsFormatter units(database);
  const int aunits = units.GetAUNITS();
  const short angdir = units.GetANGDIR() ? 1 : 0;
  const double angbase = units.GetANGBASE();
  const OdGePoint3d lastPoint = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
  struct LastPointBack
  {
    CVyDatabase* database;
    OdGePoint3d point;
    ~LastPointBack()
    {
      if (database)
        database->setLASTPOINTImpl(point);
    }
  } lastPointBack{database, lastPoint};
  const bool keywords = hasKeywords(GetKeywordsResolver());
  CVyDynamicInputTracker* dynamic = CVyDynamicInputTracker::GetTracker(m_document);

  auto finalAngle = [&](double measured) {
    return orient ? normalized(measured) : CVyUtils::getRemAngleOf(measured, angdir, angbase);
  };
  // A number in the drawing's angle units as a measured direction; false when it does not read.
  auto fromNumber = [&](double number, double& measured) {
    double user = 0.0;
    if (CVyUtils::ConvertAngle(user, number, aunits) != kNormal)
      return false;
    measured = CVyUtils::getOrientationOf(user, angdir, angbase);
    return true;
  };
  // A typed angle as a measured direction. The formatter reads orientations from ANGBASE and
  // turns angles by ANGDIR already.
  auto fromText = [&](const CVyString& text, double& measured) {
    double v = 0.0;
    if (orient) {
      if (units.StringToOrient(v, text, aunits) == kNormal || units.StringToOrient(v, text, -1) == kNormal) {
        measured = v;
        return true;
      }
      return false;
    }
    if (units.StringToAngle(v, text, aunits) == kNormal || units.StringToAngle(v, text, -1) == kNormal) {
      measured = angbase + v;
      return true;
    }
    return false;
  };
  auto refuse = [&](bool second) {
    CVyString text;
    if (message)
      text = *message;
    else if (second)
      text = lf + tr(keywords ? "Requires a valid numeric angle or a second point, or an option keyword."
                              : "Requires a valid numeric angle or a second point.");
    else if (orient)
      text = lf + tr(keywords ? "Requires a valid numeric angle or two points, or an option keyword."
                              : "Requires a valid numeric angle or two points.");
    else
      text = lf + tr(keywords ? "Requires valid numeric angle or two points, or option keyword."
                              : "Requires valid numeric angle or two points.");
    Write(text);
    refused(text);
    if (!orient && !second && dynamic)
      dynamic->setErrorPrompt(message ? text : CVyString(text.toQString().mid(1)));
  };

  OdGePoint3d first = base ? *base : OdGePoint3d::kOrigin;
  double value = 0.0;
  auto twoPoints = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    const OdGeMatrix3d toPlane = WorldToWorkingPlaneMatrix();
    OdGePoint3d p = a, q = b;
    p.transformBy(toPlane);
    q.transformBy(toPlane);
    p.z = q.z = 0.0;
    const double measured = normalized(std::atan2(q.y - p.y, q.x - p.x));
    value = orient ? measured : CVyUtils::getRemAngleOf(measured, angdir, angbase);
  };

  // One stage; the code that ends the dialogue, or 0 when the first stage gave the first point.
  auto stage = [&](bool second) -> int {
    if (second) {
      SetBasePoint(&first);
    }
    for (;;) {
      m_userInput = CVyString();
      std::unique_ptr<CVyUserIOTracker> wrapped;
      if (second)
        wrapped = std::make_unique<CVyUserIOLineTracker>(tracker, first, (flags & 0x20) != 0, false);
      else
        wrapped = std::make_unique<CVyUserIOTracker>(tracker);
      OdResBufPtr answer;
      std::function<void(bool)> beforeWait;
      if (second)
        beforeWait = [&](bool) {
          m_currentPrompt = prompt;
          if (dynamic)
            dynamic->reInitializeTracker(orient ? 5 : 3);
        };
      GetInput(wrapped.get(), prompt, true, false, false, extra, answer, beforeWait);
      OdGePoint3d point;
      bool isPoint = false, isAngle = false, isDistance = false;
      double measured = 0.0, distance = 0.0;
      CVyString typed;
      if (answer->restype() == 5005) {
        typed = CVyString(answer->getString());
        trimAnswer(typed);
        m_userInput = typed;
        // A point text at the second orientation prompt is never taken for a keyword.
        const OdGePoint3d reference = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
        if (orient && second && !typed.isEmpty() &&
            units.StringToPoint(point, typed, 0, &reference) == kNormal)
          answer = textAnswer(5005, typed);
        else
          answer = ProcessKeywords(typed, second ? wrapped.get() : nullptr, extra, true);
      }
      switch (answer->restype()) {
      case kNone:
        break;
      case kKeyword:
        PrintParameter(answer);
        m_userInput = CVyString(answer->getString());
        return kKeyword;
      case kCancel:
      case kError:
        PrintParameter(answer);
        return answer->restype();
      case kModeless:
        return kModeless;
      case 5002:
      case 5009:
        point = answer->getPoint3d();
        isPoint = true;
        break;
      case 5004:
        PrintParameter(answer);
        // An angle answer is in radians in the drawing's conventions.
        measured = CVyUtils::getOrientationOf(answer->getDouble(), angdir, angbase);
        isAngle = true;
        break;
      case 5001:
      case 5003:
      case 5010: {
        PrintParameter(answer);
        const double number = answer->restype() == 5001   ? answer->getDouble()
                              : answer->restype() == 5003 ? answer->getInt16()
                                                          : answer->getInt32();
        if (second && !base) {
          distance = number;
          isDistance = true;
        } else if (fromNumber(number, measured)) {
          isAngle = true;
        } else {
          return kError;
        }
        break;
      }
      case 5005: {
        PrintParameter(answer);
        const CVyString text(answer->getString());
        const OdGePoint3d reference = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
        if (!text.isEmpty() && units.StringToPoint(point, text, 0, &reference) == kNormal) {
          isPoint = true;
        } else if (!text.isEmpty() && second && !base && units.StringToReal(distance, text) == kNormal) {
          isDistance = true;
        } else if (!text.isEmpty() && (!second || base) && fromText(text, measured)) {
          isAngle = true;
        } else if (text.isEmpty()) {
          if (def) {
            value = *def;
            return kNormal;
          }
          if (flags & 0x80)
            return kKeyword;
          if (flags & 0x01) {
            refuse(second);
            continue;
          }
          return kKeyword;
        } else {
          if (!second && (flags & 0x80))
            return kKeyword;
          refuse(second);
          continue;
        }
        break;
      }
      default: {
        CVyString text;
        if (CVyUtils::ConvertToString(text, answer.get()) != kNormal)
          return kError;
        m_userInput = text;
        if (second)
          return kKeyword;
        refuse(second);
        continue;
      }
      }
      if (answer->restype() == kNone) {
        refuse(second);
        continue;
      }
      if (isAngle) {
        value = finalAngle(measured);
        return kNormal;
      }
      if (!second && isPoint) {
        first = point;
        return 0;
      }
      if (isDistance) {
        const OdGePoint3d* managerBase = GetBasePoint();
        const OdGePoint3d start = managerBase ? *managerBase : (database ? database->getLASTPOINT() : first);
        const OdGeVector3d direction = GetRubberLinePoint() - start;
        point = direction.length() <= OdGeContext::gTol.equalPoint() ? start
                                                                     : start + direction.normal() * distance;
      }
      twoPoints(first, point);
      return kNormal;
    }
  };

  int code = 0;
  if (base) {
    if (database)
      database->setLASTPOINTImpl(*base);
    code = stage(true);
  } else {
    code = stage(false);
    if (code == 0) {
      prompt = CVyString(L"<b>") + tr("Specify second point") + L"</b>&raquo;";
      m_currentPrompt = prompt;
      code = stage(true);
    }
  }
  if (code == kNormal) {
    *result = value;
    // With a base point that ends well, LASTPOINT stays the base point.
    if (base)
      lastPointBack.point = *base;
  }
  return code;
}

int CVyUserIOImpl::GetAngleInternal(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                                    double* result, CVyEdInputTracker* tracker, const CVyString* message,
                                    bool, std::vector<CVyTracker*>* extra, CVyString* text)
{
  if (text)
    *text = CVyString();
  return angleDialogue(false, prompt, def, base, result, tracker, message, extra);
}

int CVyUserIOImpl::GetOrientInternal(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                                     double* result, CVyEdInputTracker* tracker, const CVyString* message,
                                     bool, std::vector<CVyTracker*>* extra, CVyString* text)
{
  if (text)
    *text = CVyString();
  return angleDialogue(true, prompt, def, base, result, tracker, message, extra);
}

int CVyUserIOImpl::GetAngle(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                            double* result, CVyRange<double>*, CVyEdInputTracker* tracker,
                            const CVyString* message, bool flag, std::vector<CVyTracker*>* extra,
                            const OdGePlane* plane)
{
  BeginInput();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  const bool hadBase = GetBasePoint() != nullptr;
  const OdGePoint3d outerBase = hadBase ? *GetBasePoint() : OdGePoint3d::kOrigin;
  double working = 0.0;
  int code = kError;
  {
    RequestFrame frame{this};
    GetCurrentUserIOContext()->SetDefaultTrackers(kInputAngle);
    if (plane) {
      SetWorkingPlane(*plane);
      GetCurrentUserIOContext()->GetInitgetData()->flags |= 0x400;
    }
    SetCurrentPrompt(prompt, false);
    Fire_BeginGetAngle();
    m_parserPauseOwner = true;
    try {
      code = GetAngleInternal(prompt, def, base, &working, tracker, message, flag, extra);
    } catch (...) {
      SetBasePoint(hadBase ? &outerBase : nullptr);
      restorePauseOwner(ownerBefore, parser);
      throw;
    }
    if (code == kNormal && result)
      *result = working;
    SetBasePoint(hadBase ? &outerBase : nullptr);
    Fire_EndGetAngle(code, working);
  }
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::GetOrient(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                             double* result, CVyRange<double>*, CVyEdInputTracker* tracker,
                             const CVyString* message, bool flag, std::vector<CVyTracker*>* extra,
                             const OdGePlane* plane)
{
  BeginInput();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  const bool hadBase = GetBasePoint() != nullptr;
  const OdGePoint3d outerBase = hadBase ? *GetBasePoint() : OdGePoint3d::kOrigin;
  double own = 0.0;
  double* value = result ? result : &own;
  int code = kError;
  {
    RequestFrame frame{this};
    GetCurrentUserIOContext()->SetDefaultTrackers(kInputOrient);
    if (plane) {
      SetWorkingPlane(*plane);
      GetCurrentUserIOContext()->GetInitgetData()->flags |= 0x400;
    }
    Fire_BeginGetOrientation();
    m_parserPauseOwner = true;
    try {
      code = GetOrientInternal(prompt, def, base, value, tracker, message, flag, extra);
    } catch (...) {
      SetBasePoint(hadBase ? &outerBase : nullptr);
      restorePauseOwner(ownerBefore, parser);
      throw;
    }
    SetBasePoint(hadBase ? &outerBase : nullptr);
    Fire_EndGetOrientation(code, *value);
  }
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::GetDirection(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                                double* result, CVyRange<double>*, CVyEdInputTracker* tracker,
                                const CVyString* message, bool flag, std::vector<CVyTracker*>* extra,
                                const OdGePlane* plane)
{
  const OdGePlane working = plane ? *plane : GetWorkingPlane();
  OdGePoint3d origin;
  OdGeVector3d x, y;
  working.getCoordSystem(origin, x, y);
  const OdGeVector3d n = x.crossProduct(y).normal();
  double planeDefault = 0.0;
  if (def) {
    OdGeVector3d v = OdGeVector3d::kXAxis;
    v.rotateBy(*def, OdGeVector3d::kZAxis);
    v.transformBy(OdGeMatrix3d::planeToWorld(n));
    planeDefault = x.angleTo(v, n);
  }
  const int code = GetAngle(prompt, def ? &planeDefault : nullptr, base, result, nullptr, tracker, message,
                            flag, extra, plane);
  if (code == kNormal && result) {
    OdGeVector3d v = x;
    v.rotateBy(*result, n);
    v.transformBy(OdGeMatrix3d::worldToPlane(n));
    *result = OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
  }
  return code;
}

// ---- The corner request ----

int CVyUserIOImpl::GetCorner(const CVyString& prompt, const OdGePoint3d* def, const OdGePoint3d* first,
                             OdGePoint3d* result, CVyEdInputTracker* tracker, const CVyString* message,
                             std::vector<CVyTracker*>* extra, const OdGePlane* plane)
{
  // Without a first corner there is no rectangle to ask for.
  if (!first || !result)
    return kError;
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputCorner);
  if (plane) {
    SetWorkingPlane(*plane);
    context->GetInitgetData()->flags |= 0x400;
  }
  Fire_BeginGetCorner();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  SetCurrentPrompt(prompt, false);
  const int flags = InitgetFlags();
  const OdGePoint3d defaultPoint = def ? *def : OdGePoint3d::kOrigin;
  const OdGePoint3d corner = *first;
  CVyFrameTracker frame(corner, false);
  std::vector<CVyTracker*> own;
  std::vector<CVyTracker*>* trackers = extra ? extra : &own;
  trackers->push_back(&frame);
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  const CVyUnitsFormatter units(database);
  const OdGePoint3d lastPoint = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
  if (database)
    database->setLASTPOINTImpl(corner);
  const bool keywords = hasKeywords(GetKeywordsResolver());
  auto invalid = [&]() {
    const CVyString text =
      message ? *message : lf + tr(keywords ? "Point or option keyword required." : "Invalid point.");
    Write(text);
    refused(text);
  };
  int code = kError;
  auto finish = [&]() {
    // The caller's vector keeps its former length whatever happened.
    for (auto it = trackers->end(); it != trackers->begin();) {
      --it;
      if (*it == &frame) {
        trackers->erase(it);
        break;
      }
    }
    if (database && code != kNormal)
      database->setLASTPOINTImpl(lastPoint);
  };
  try {
    for (bool done = false; !done;) {
      m_userInput = CVyString();
      CVyUserIOTracker wrapped(tracker);
      OdResBufPtr answer;
      GetInput(&wrapped, prompt, true, false, false, trackers, answer);
      bool isDistance = false;
      OdGePoint3d point;
      double distance = 0.0;
      if (answer->restype() == 5005) {
        CVyString text(answer->getString());
        trimAnswer(text);
        m_userInput = text;
        answer = ProcessKeywords(text, &frame, trackers, true);
      }
      switch (answer->restype()) {
      case kKeyword:
        PrintParameter(answer);
        m_userInput = CVyString(answer->getString());
        code = kKeyword;
        done = true;
        continue;
      case kCancel:
      case kError:
        PrintParameter(answer);
        code = answer->restype();
        done = true;
        continue;
      case kModeless:
        code = kModeless;
        done = true;
        continue;
      case 5002:
      case 5009:
        point = answer->getPoint3d();
        break;
      case 5001:
      case 5003:
      case 5010:
        PrintParameter(answer);
        distance = answer->restype() == 5001   ? answer->getDouble()
                   : answer->restype() == 5003 ? answer->getInt16()
                                               : answer->getInt32();
        m_userInput = CVyString(QString::number(distance, 'g'));
        isDistance = true;
        break;
      case 5005: {
        PrintParameter(answer);
        const CVyString text(answer->getString());
        if (!text.isEmpty() && units.StringToPoint(point, text, 0, &corner) == kNormal) {
        } else if (!text.isEmpty() && units.StringToReal(distance, text) == kNormal) {
          isDistance = true;
        } else if (text.isEmpty()) {
          if (def) {
            *result = defaultPoint;
            code = kNormal;
            done = true;
            continue;
          }
          if (flags & 0x80) {
            code = kKeyword;
            done = true;
            continue;
          }
          if (flags & 0x01) {
            invalid();
            continue;
          }
          code = kKeyword;
          done = true;
          continue;
        } else {
          if (flags & 0x80) {
            code = kKeyword;
            done = true;
            continue;
          }
          invalid();
          continue;
        }
        break;
      }
      default: {
        CVyString text;
        if (CVyUtils::ConvertToString(text, answer.get()) != kNormal) {
          code = kError;
          done = true;
          continue;
        }
        m_userInput = text;
        invalid();
        continue;
      }
      }
      if (isDistance) {
        if (flags & 0x80) {
          code = kKeyword;
          done = true;
          continue;
        }
        const OdGeVector3d direction = GetRubberLinePoint() - corner;
        point = direction.length() <= OdGeContext::gTol.equalPoint() ? corner
                                                                     : corner + direction.normal() * distance;
      }
      *result = point;
      if (CheckLimits(point)) {
        code = kNormal;
        done = true;
      } else {
        Write(GetInitGetErrorPrompt(kCalledPoint));
      }
    }
  } catch (...) {
    finish();
    EndInput();
    restorePauseOwner(ownerBefore, parser);
    throw;
  }
  finish();
  Fire_EndGetCorner(code, *result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}
