// The developer API's input and grread requests.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstring>
#include <cwchar>
#include <limits>

#include "Ge/GeTol.h"
#include "OdAlloc.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhittestinfo.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyusertrackers.h"
#include "cvyutils.h"
#include "cvyview.h"
#include "userinput/cvyqpxtrackers.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// The copy comes from odrxAlloc with one wchar_t more than the text for the terminator, so "ab"
// takes three. Whoever receives it owns it; vyQpxReleaseList gives such strings back with
// odrxFree, so the two allocators must stay paired.
wchar_t* duplicate(const CVyString& text)
{
  const std::wstring wide = text.toQString().toStdWString();
  auto* copy = static_cast<wchar_t*>(odrxAlloc((wide.size() + 1) * sizeof(wchar_t)));
  std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
  return copy;
}

// Builds a list node by node; null when a node cannot be made.
class ListBuilder
{
public:
  // Frees whatever release() has not handed out. After release() the head is null and this does
  // nothing.
  ~ListBuilder() { vyQpxReleaseList(m_head); }
  ListBuilder& shortValue(std::int16_t value)
  {
    if (qpx_resbufW* node = add(QPX_T_SHORT))
      node->value.shortValue = value;
    return *this;
  }
  ListBuilder& real(double value)
  {
    if (qpx_resbufW* node = add(QPX_T_REAL))
      node->value.real = value;
    return *this;
  }
  ListBuilder& point(const OdGePoint3d& p)
  {
    if (qpx_resbufW* node = add(QPX_T_POINT3D)) {
      node->value.point[0] = p.x;
      node->value.point[1] = p.y;
      node->value.point[2] = p.z;
    }
    return *this;
  }
  ListBuilder& text(const CVyString& value)
  {
    if (qpx_resbufW* node = add(QPX_T_STRING))
      node->value.string = duplicate(value);
    return *this;
  }
  // Hands the whole list to the caller, who then has to free it with vyQpxReleaseList. Call it
  // last: m_tail still points into the list that was given away.
  qpx_resbufW* release()
  {
    qpx_resbufW* head = m_head;
    m_head = nullptr;
    return head;
  }

private:
  // Zeroing the node leaves next null, which ends the list for every walker. The first node
  // becomes the head and later ones hang behind the tail, so nodes keep the order of the calls.
  qpx_resbufW* add(int type)
  {
    auto* node = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
    std::memset(node, 0, sizeof(qpx_resbufW));
    node->type = static_cast<std::int16_t>(type);
    (m_tail ? m_tail->next : m_head) = node;
    m_tail = node;
    return node;
  }
  qpx_resbufW* m_head = nullptr;
  qpx_resbufW* m_tail = nullptr;
};

// Strips spaces, line feeds and carriage returns from the end only: "12,5 \r\n" becomes "12,5",
// while leading blanks and trailing tabs stay.
CVyString trimmedEnd(const CVyString& text)
{
  QString s = text.toQString();
  int end = s.size();
  while (end > 0 && (s[end - 1] == QLatin1Char(' ') || s[end - 1] == QLatin1Char('\n') || s[end - 1] == QLatin1Char('\r')))
    --end;
  return CVyString(s.left(end));
}

// Feeds an answer back as if it were input for the document, which is how a tracker's event
// reaches the waiting GetInput. Without system services or an answer nothing is sent.
void postToDocument(CVyDocument* document, const OdResBufPtr& answer)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || !answer.get())
    return;
  CVySystemServices::CVyExpressionParserData data;
  hub->SendStringToExecute(document, &data, answer);
}
} // namespace

// Reads next before the node is freed, since the node's memory is gone afterwards. Only
// QPX_T_STRING nodes own a second block, and a null list is simply an empty walk.
void vyQpxReleaseList(qpx_resbufW* list)
{
  while (list) {
    qpx_resbufW* next = list->next;
    if (list->type == QPX_T_STRING)
      odrxFree(list->value.string);
    odrxFree(list);
    list = next;
  }
}

// ---- Trackers ----

CVyQPXInputTracker::CVyQPXInputTracker(int flags) : CVyTracker(CVyString(L"CVyQPXInputTracker")), m_flags(flags) {}

// Pointer and key events get no answer from this tracker; GetInputQPX works from what GetInput
// itself brings back.
int CVyQPXInputTracker::Update(CVyTrackerContext*, CVyHitTestInfo*) { return 0; }

CVyQPXGrReadTracker::CVyQPXGrReadTracker(CVyDocument* document, int flags, bool track, int cursorType)
  : CVyTracker(CVyString(L"CVyQPXGrReadTracker")), m_document(document), m_flags(flags), m_track(track),
    m_cursorType(cursorType)
{
  resetLastPoint();
}

// Sets the last point to a place no cursor reaches, so the next movement counts as a change
// whatever its position.
void CVyQPXGrReadTracker::resetLastPoint()
{
  const double big = std::numeric_limits<double>::max();
  m_last.set(big, big, big);
}

void CVyQPXGrReadTracker::post(const OdResBufPtr& answer)
{
  // A tracker answers once: Update returns at once while m_active is false. It is cleared before
  // sending, so an event that arrives during the send cannot post a second answer. GetGrReadQPX
  // makes a new tracker for each round.
  m_active = false;
  postToDocument(m_document, answer);
}

// Looks at Escape first, then at typed characters, then at the pointer, and posts for the first
// that applies. The answer travels through post(), so the return value is 0 on every path.
int CVyQPXGrReadTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (!m_active || !hit)
    return 0;
  QEvent* event = hit->GetPointerEvent();
  if (hit->IsEscapePressed()) {
    OdResBufPtr cancel = OdResBuf::newRb(-5002);
    cancel->setNext(OdResBuf::newRb(5000).get());
    post(cancel);
    return 0;
  }
  // A key press without text, such as a bare modifier key, falls through and posts nothing. The
  // character flag set here later tells GetGrReadQPX to report the key itself and not to read it
  // as a point.
  if (event && event->type() == QEvent::KeyPress && !hit->GetText().isEmpty()) {
    resetLastPoint();
    m_text = CVyString(hit->GetText());
    m_character = true;
    OdResBufPtr text = OdResBuf::newRb(5005);
    text->setString(m_text.toOdString());
    post(text);
    return 0;
  }
  if (!event || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress))
    return 0;
  CVyView* view = context ? context->GetVyView() : hit->GetVyView();
  // With a view the point comes from the cursor's screen position; without one the raw cursor
  // point has to do.
  const OdGePoint3d point =
    view ? view->ScreenToWorld(QPointF(hit->GetCursorPosition())) : hit->GetCursor().GetRawPoint();
  OdResBufPtr answer = OdResBuf::newRb(5009);
  answer->setPoint3d(point);
  // A held button answers even when tracking is off. With several down, left goes before right,
  // and middle is stored as 0, the same value as plain movement.
  if (hit->IsLeftButtonPressed() || hit->IsRightButtonPressed() || hit->IsMiddleButtonPressed()) {
    resetLastPoint();
    m_button = hit->IsLeftButtonPressed() ? 1 : hit->IsRightButtonPressed() ? 2 : 0;
    post(answer);
  } else if (m_track && !point.isEqualTo(m_last)) {
    // Remembering the point keeps repeated events at one position from each posting an answer.
    m_last = point;
    m_button = 0;
    post(answer);
  }
  return 0;
}

// ---- Requests ----

void CVyUserIOImpl::setQPXErrno(short value)
{
  // Stored before the drawing is tried, so the value is kept without a document or database too.
  m_qpxErrno = value;
  if (CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr) {
    try {
      OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
      rb->setInt16(value);
      database->setSysVar(OdString(L"ERRNO"), rb.get());
    } catch (const OdError&) {
      // ERRNO is read-only by name until the drawing offers its setter; the engine keeps it.
    }
  }
}

// Asks until the answer fits one of the forms, then turns that form into a node list. The caller
// owns the list and frees it with vyQpxReleaseList. A null prompt counts as an empty one.
qpx_resbufW* CVyUserIOImpl::GetInputQPX(const wchar_t* prompt, int flags)
{
  BeginInput();
  if (CVyUserIOContext* context = GetCurrentUserIOContext())
    context->SetDefaultTrackers(kInputRaw);
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  CVyUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
  // A drawing without a formatter of its own reads with the drawing's units all the same.
  CVyUnitsFormatter ownUnits(database);
  if (!formatter && database)
    formatter = &ownUnits;
  const CVyString question(prompt ? prompt : L"");
  enum Form
  {
    kNoForm,
    kPointForm,
    kNumberForm,
    kKeywordForm,
    kTextForm,
    kCancelForm,
    kErrorForm
  } form = kNoForm;
  CVyString answerText;
  OdGePoint3d point;
  double number = 0.0;
  CVyQPXInputTracker tracker(flags);

  // A point read from text counts when it is inside the limits; outside, the question repeats.
  auto pointFromText = [&](const CVyString& text, OdGePoint3d& result) {
    return formatter && !text.isEmpty() && formatter->StringToPoint(result, text) == kNormal;
  };
  for (bool again = true; again;) {
    again = false;
    SetCurrentPrompt(question, false);
    OdResBufPtr answer;
    GetInput(&tracker, question, true, false, false, nullptr, answer);
    m_userInput = trimmedEnd(m_userInput);
    int result = kError;
    // A missing answer is handled like an error, so the switch never touches a null pointer.
    const int type = answer.get() ? answer->restype() : kError;
    switch (type) {
    case kKeyword:
      PrintParameter(answer);
      m_userInput = CVyString(answer->getString());
      answerText = m_userInput;
      result = kKeyword;
      break;
    case kCancel:
      PrintParameter(answer);
      result = kCancel;
      break;
    case kError:
      PrintParameter(answer);
      result = kError;
      break;
    case 5002:
    case 5009:
      point = answer->getPoint3d();
      result = kNormal;
      break;
    default:
      if (type == 5005) {
        PrintParameter(answer);
        answerText = trimmedEnd(CVyString(answer->getString()));
      } else {
        CVyUtils::ConvertToString(answerText, answer.get());
      }
      // kKeyword here only means "not a point yet". Real keywords are told apart below by the type
      // of the answer, which is still the original one.
      result = pointFromText(answerText, point) ? kNormal : kKeyword;
      break;
    }
    if (result == kNormal) {
      if (!checkLimits(point)) {
        Write(GetInitGetErrorPrompt(kCalledPoint));
        again = true;
        continue;
      }
      form = kPointForm;
    } else if (result == kKeyword && type == kKeyword) {
      form = kKeywordForm;
    } else if (result == kKeyword) {
      // Enter gives the keyword form with an empty text and skips the keyword lookup.
      if (answerText.isEmpty()) {
        form = kKeywordForm;
      } else {
        // Text is tried as a keyword first, then as a point, then as a real, and is otherwise
        // passed on as plain text. So "12.5", if it names no keyword and is not read as a point,
        // becomes the number form with 12.5.
        OdResBufPtr processed = ProcessKeywords(answerText, nullptr, nullptr, false);
        const int processedType = processed.get() ? processed->restype() : kError;
        if (processedType == kKeyword) {
          answerText = CVyString(processed->getString());
          form = kKeywordForm;
        } else if (processedType == 5005) {
          answerText = CVyString(processed->getString());
          if (pointFromText(answerText, point)) {
            if (!checkLimits(point)) {
              Write(GetInitGetErrorPrompt(kCalledPoint));
              again = true;
              continue;
            }
            form = kPointForm;
          } else if (formatter && formatter->StringToReal(number, answerText) == kNormal) {
            form = kNumberForm;
          } else {
            form = kTextForm;
          }
        } else {
          // Any other outcome, such as a cancelled clarification of an ambiguous keyword, puts the
          // original question again.
          again = true;
          continue;
        }
      }
    } else if (result == kCancel) {
      form = kCancelForm;
    } else {
      form = kErrorForm;
    }
  }

  // The first short tells the reader which layout follows: 4 a point, 2 a number, 512 a keyword, 8
  // a text, 1 a cancel and 0 an error. Readers depend on the node order, so it must not change.
  ListBuilder list;
  switch (form) {
  case kPointForm:
    // The point goes in twice, first as it was read and then in UCS coordinates; without a
    // formatter both are the same.
    list.shortValue(4).point(point).point(formatter ? formatter->PointToUCS(point) : point).text(answerText).shortValue(3);
    break;
  case kNumberForm:
    list.shortValue(2).real(number).text(answerText).shortValue(2);
    break;
  case kKeywordForm:
    list.shortValue(512).text(answerText).text(m_userInput).shortValue(1).shortValue(2);
    break;
  case kTextForm:
    list.shortValue(8).text(answerText).shortValue(2);
    break;
  case kCancelForm:
    list.shortValue(1);
    break;
  case kErrorForm:
    list.shortValue(0);
    break;
  case kNoForm:
    setQPXErrno(122);
    break;
  }
  qpx_resbufW* head = list.release();
  if (!head && form != kNoForm)
    setQPXErrno(81);
  EndInput();
  return head;
}

// Fills the caller's node and reports the kind of event in *type. On cancel or error both are left
// as they were. A string result is allocated with odrxAlloc and belongs to the caller.
int CVyUserIOImpl::GetGrReadQPX(int flags, int* type, qpx_resbufW* result, bool track)
{
  BeginInput();
  if (CVyUserIOContext* context = GetCurrentUserIOContext())
    context->SetDefaultTrackers(kInputRaw);
  // Cleared first, so a value found after the call was set by this call.
  setQPXErrno(0);
  if (!result) {
    setQPXErrno(81);
    EndInput();
    return kError;
  }
  // The caller may pass no type; this local then takes its place and, being 0, selects no special
  // cursor.
  int localType = 0;
  int* kind = type ? type : &localType;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  CVyUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
  // A drawing without a formatter of its own reads with the drawing's units all the same.
  CVyUnitsFormatter ownUnits(database);
  if (!formatter && database)
    formatter = &ownUnits;
  CVyPickboxCursor pickbox;
  int code = kError;
  for (bool again = true; again;) {
    again = false;
    // *type is both input and output: with bit 4 of the flags its incoming value picks the cursor,
    // and 2 adds the pickbox. It is written only once an answer is accepted, so a repeated round
    // still reads the caller's value.
    const int cursorType = (flags & 4) ? *kind : 0;
    CVyQPXGrReadTracker tracker(m_document, flags, track, cursorType);
    std::vector<CVyTracker*> extra;
    if (cursorType == 2)
      extra.push_back(&pickbox);
    bool waited = false;
    OdResBufPtr answer;
    GetInput(&tracker, CVyString(), true, false, false, &extra, answer, [&waited](bool) { waited = true; });
    bool character = false;
    // If the callback ran, the tracker knows more than the posted answer. Movement takes the
    // current rubber line point and a key takes the tracker's text, while a left or right click
    // keeps its own point. Without the callback the answer is used as it came.
    if (waited && answer.get() && answer->restype() != kCancel) {
      if (tracker.GetButton() == 0 && !tracker.IsCharacter()) {
        answer = OdResBuf::newRb(5009);
        answer->setPoint3d(GetRubberLinePoint());
      }
      if (tracker.IsCharacter()) {
        answer = OdResBuf::newRb(5005);
        answer->setString(tracker.GetText().toOdString());
        character = true;
      }
    }
    const int answerType = answer.get() ? answer->restype() : kError;
    if (answerType == kCancel) {
      code = kCancel;
      break;
    }
    if (answerType == kError) {
      PrintParameter(answer);
      code = kError;
      break;
    }
    OdGePoint3d point;
    bool isPoint = false;
    CVyString text;
    if (answerType == 5002 || answerType == 5009) {
      point = answer->getPoint3d();
      isPoint = true;
    } else {
      if (answerType == 5005)
        text = CVyString(answer->getString());
      else
        CVyUtils::ConvertToString(text, answer.get());
      // A typed character is never read as a point, so the key "1" stays a key.
      isPoint = !character && formatter && !text.isEmpty() && formatter->StringToPoint(point, text) == kNormal;
    }
    m_userInput = trimmedEnd(text);
    // A point has kind 3 for the left button, 25 for the right and 5 for the rest, which includes
    // the middle button.
    if (isPoint) {
      if (!checkLimits(point)) {
        Write(GetInitGetErrorPrompt(kCalledPoint));
        again = true;
        continue;
      }
      *kind = tracker.GetButton() == 1 ? 3 : tracker.GetButton() == 2 ? 25 : 5;
      // The limits were checked on the unconverted point; only the value handed out is in UCS
      // coordinates.
      const OdGePoint3d ucs = formatter ? formatter->PointToUCS(point) : point;
      result->type = QPX_T_POINT3D;
      result->value.point[0] = ucs.x;
      result->value.point[1] = ucs.y;
      result->value.point[2] = ucs.z;
      code = kNormal;
    } else {
      *kind = 2;
      // Both branches use kind 2, and the node type tells them apart: a key gives its first
      // character code as a short, 65 for "A", and other text gives a string.
      if (character) {
        const std::wstring wide = text.toQString().toStdWString();
        result->type = QPX_T_SHORT;
        result->value.shortValue = static_cast<std::int16_t>(wide.empty() ? 0 : wide[0]);
      } else {
        result->type = QPX_T_STRING;
        result->value.string = duplicate(m_userInput);
      }
      code = kNormal;
    }
  }
  EndInput();
  return code;
}
