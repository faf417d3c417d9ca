#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "OdCodePage.h"
#include "ResBuf.h"
#include "qpxresbuf.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "userinput/cvykeywordsresolver.h"
#include "userinput/cvyuseriocontext.h"

class CVyDocument;
class CVySelectionSetImplPrivate;
class OdDbEntity;
class OdEdUserIO;
class CVyEdInputTracker;
class CVyExecutionContext;
class CVyExpressionParser;
class CVySelectionSet;
class CVyTracker;
class CVyView;

// What a request does just before it waits, told whether an answer was typed ahead. It refers to
// the caller's callable for the call's length: a request that a script answers at once neither
// copies nor calls it. An empty callable (a std::function without a target) is none.
class CVyBeforeWait
{
public:
  CVyBeforeWait() = default;
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CVyBeforeWait>>>
  CVyBeforeWait(F&& callable)
  {
    using Callable = std::remove_reference_t<F>;
    if constexpr (std::is_constructible_v<bool, Callable&>)
      if (!static_cast<bool>(callable))
        return;
    m_callable = const_cast<void*>(static_cast<const void*>(&callable));
    m_call = [](void* target, bool typed) { (*static_cast<Callable*>(target))(typed); };
  }
  explicit operator bool() const { return m_call != nullptr; }
  void operator()(bool typed) const { m_call(m_callable, typed); }

private:
  void* m_callable = nullptr;
  void (*m_call)(void*, bool) = nullptr;
};

// A request's own tracker, made when it is first needed: a request that a script answers at once
// neither draws nor hears, and builds none.
class CVyLazyTracker
{
public:
  virtual CVyTracker* get() = 0;

protected:
  ~CVyLazyTracker() = default;
};

class OdDbFullSubentPath;
class OdDbEntity;
template <class T>
class OdSmartPtr;

// The user input and output of one document: its command-line output and the input engine
// behind every prompt. Every request runs in an input context of its own (BeginInput, EndInput),
// takes its answer from typed-ahead input or waits in a modal loop, and tells the input context
// reactors. Main thread only.
class CVyUserIOImpl : public CVyUserIO, public CVyInputPointManagerImpl
{
public:
  // Result and answer codes.
  enum : int
  {
    kNormal = 5100,
    kNone = 5000,
    kError = -5001,
    kCancel = -5002,
    kRejected = -5003,
    kKeyword = -5005,
    kModeless = 5027,
  };

  explicit CVyUserIOImpl(CVyDocument* document = nullptr);
  ~CVyUserIOImpl() override;
  CVyUserIOImpl(const CVyUserIOImpl&) = delete;
  CVyUserIOImpl& operator=(const CVyUserIOImpl&) = delete;

  // The document whose command line this is; set once by the document.
  void SetDocument(CVyDocument* document);
  CVyDocument* GetVyDocumentImpl() const { return m_document; }

  // One line through the hub's WriteLine for this document: nothing off the main thread, while
  // the document's command output is suppressed, or without a hub.
  void Write(const CVyString& text) override;

  // ---- Requests ----
  void BeginInput();
  void EndInput();
  int GetUserInput(CVyString& text) const;
  const CVyString& GetUserInput() const override { return m_userInput; }
  // Made the last input by whoever answers for the user (the name of a block just defined).
  void SetUserInput(const CVyString& text) { m_userInput = text; }
  void SetCurrentPrompt(const CVyString& prompt) { m_currentPrompt = prompt; }
  const CVyString& GetCurrentPrompt() const { return m_currentPrompt; }
  // The prompt of the request that ended last: what a command that refuses its answer asked.
  const CVyString& GetLastPrompt() const { return m_lastPrompt; }
  // The last answer was taken from a script's lines (not typed, not picked).
  bool IsAnswerFromScript() const { return m_answerFromScript; }
  // Flags and keywords for the next request.
  void Initget(int flags, const std::vector<CVyInitgetKeyword>& keywords = {});
  // The same from data built once for a keyword list that comes again and again.
  void Initget(const InitgetData& prepared);
  int InitgetFlags() const;

  // The point request: an empty answer gives def (when given); base draws a rubber line and is
  // the last point while it runs; plane is a working plane for this request only.
  int GetPoint(const CVyString& prompt, const OdGePoint3d* def, const OdGePoint3d* base, OdGePoint3d& result,
               CVyEdInputTracker* tracker = nullptr, const CVyString* invalidMessage = nullptr,
               bool lineFlag = false, std::vector<CVyTracker*>* extra = nullptr,
               const OdGePlane* plane = nullptr);
  // The kernel's point, distance and angle requests of module code (no default, no range).
  int AskPoint(const CVyString& prompt, const OdGePoint3d* base, CVyEdInputTracker* tracker, bool noBaseLine,
               OdGePoint3d& point) override
  {
    return GetPoint(prompt, nullptr, base, point, tracker, nullptr, noBaseLine);
  }
  int AskDist(const CVyString& prompt, const OdGePoint3d* base, CVyEdInputTracker* tracker, bool,
              double& distance) override
  {
    return GetDist(prompt, nullptr, base, &distance, nullptr, tracker);
  }
  int AskAngle(const CVyString& prompt, const OdGePoint3d* base, CVyEdInputTracker* tracker, bool noBaseLine,
               double& angle) override
  {
    return GetAngle(prompt, nullptr, base, &angle, nullptr, tracker, nullptr, noBaseLine);
  }
  void InitgetKeywords(int flags, const CVyKeywordArray& keywords) override
  {
    std::vector<CVyString> global, local;
    for (int i = 0; i < keywords.size(); ++i) {
      global.push_back(keywords.global(i));
      local.push_back(keywords.local(i));
    }
    Initget(flags, global, local);
  }
  int GetPointInternal(bool pickDrag, const CVyString& prompt, const OdGePoint3d* def, OdGePoint3d& result,
                       CVyTracker* tracker, const CVyString* invalidMessage, std::vector<CVyTracker*>* extra)
  {
    return GetPointInternalWithParser(GetParameterParser(), pickDrag, prompt, def, result, tracker,
                                      invalidMessage, extra);
  }
  // The same for a request that has just looked up GetParameterParser(): nothing between the
  // look-up and the call runs a command or a wait (the reactors told of the request's start leave
  // the execution contexts as they found them), so the parser is still the one it would find.
  int GetPointInternalWithParser(CVyExpressionParser* parser, bool pickDrag, const CVyString& prompt,
                                 const OdGePoint3d* def, OdGePoint3d& result, CVyTracker* tracker,
                                 const CVyString* invalidMessage, std::vector<CVyTracker*>* extra,
                                 CVyLazyTracker* lazy = nullptr);
  // One raw answer, typed ahead or waited for; never of type 5000.
  void GetInput(CVyTracker* tracker, const CVyString& prompt, bool clickAnswers, bool releaseAnswers,
                bool keepWhiteSpace, std::vector<CVyTracker*>* extra, OdResBufPtr& answer,
                CVyBeforeWait beforeWait = {})
  {
    GetInputWithParser(GetParameterParser(), tracker, prompt, clickAnswers, releaseAnswers, keepWhiteSpace,
                       extra, answer, beforeWait);
  }
  // The same with the parser just looked up (as above); it serves the first turn only, each later
  // turn (after a wait or a script's answer) looks it up anew.
  // A lazy tracker, when given, stands for the tracker: it is made only when the request waits.
  void GetInputWithParser(CVyExpressionParser* parser, CVyTracker* tracker, const CVyString& prompt,
                          bool clickAnswers, bool releaseAnswers, bool keepWhiteSpace,
                          std::vector<CVyTracker*>* extra, OdResBufPtr& answer, CVyBeforeWait beforeWait = {},
                          CVyLazyTracker* lazy = nullptr);
  void MessageLoop(bool clickAnswers, bool releaseAnswers, bool keepWhiteSpace, CVyTracker* tracker,
                   OdResBufPtr& answer, std::vector<CVyTracker*>* extra, bool unused = false);
  int MessageLoop_Obsolete(bool clickAnswers, bool releaseAnswers, CVyTracker* tracker, OdResBufPtr& result,
                           std::vector<CVyTracker*>* extra);

  // File names and confirmations, on the command line or (useDialog, or "~" typed) by dialog.
  // The arguments after result go to the hub's file dialog unchanged.
  int GetFileName(bool& useDialog, const CVyString& prompt, const CVyString& defaultName,
                  CVyUserIO::_FileNameRetVal* retVal, CVyString* result, int flags = 0,
                  CVyUserIO::_FileNameType type = CVyUserIO::kFileNameOpen,
                  const CVyString& title = CVyString(), const CVyString& dialogDefault = CVyString(),
                  const CVyString& filter = CVyString(), const CVyString& folder = CVyString(),
                  int* filterIndex = nullptr, CVyString* extension = nullptr,
                  CVyUserIO::_FileNameFlags nameFlags = CVyUserIO::kFileNameNoFlags,
                  OdCodePageId** codePage = nullptr);
  int GetFileNames(bool& useDialog, const CVyString& prompt, const CVyString& defaultName,
                   CVyUserIO::_FileNameRetVal* retVal, std::vector<CVyString>* results, int flags = 0,
                   CVyUserIO::_FileNameType type = CVyUserIO::kFileNameOpen,
                   const CVyString& title = CVyString(), const CVyString& dialogDefault = CVyString(),
                   const CVyString& filter = CVyString(), const CVyString& folder = CVyString(),
                   int* filterIndex = nullptr, CVyString* extension = nullptr,
                   CVyUserIO::_FileNameFlags nameFlags = CVyUserIO::kFileNameNoFlags,
                   OdCodePageId** codePage = nullptr);
  int MessageBox(bool useDialog, const CVyString& text, const CVyString& caption, unsigned int type) override;

  // A developer drag of a selection set: scan gives the transformation of each cursor point;
  // cursorType 1 or 2 adds a pick box. A callback failure cancels; a text that is no keyword
  // gives 5005.
  int Draggen(const CVyString& prompt, CVySelectionSet* set, int (*scan)(double*, double (*)[4]),
              int cursorType, OdGePoint3d* point, std::vector<CVyTracker*>* trackers);

  // ---- Prompts (cvyuserioimpl_prompts.cpp): HTML fragments for the command line ----
  void Initget(int flags, const std::vector<CVyString>& global, const std::vector<CVyString>& local);
  void SetPromptExplanation(const CVyString& text) { m_promptExplanation = text; }
  // The resolver composers read: the pending one, else the current request's (an empty pending
  // record is made when there is neither).
  CVyKeywordsResolver* GetInitgetKeywords();
  CVyString GetPrompt(const CVyString& question) const override;
  CVyString GetPrompt(const CVyString& question, const CVyString& note) const;
  CVyString GetPromptPoint(const CVyString& question, const OdGePoint3d* def) const;
  CVyString GetPromptString(const CVyString& question, const CVyString* def) const;
  CVyString GetPromptString(const CVyString& question, const CVyString* def, const CVyString& note) const;
  CVyString GetPromptAngle(const CVyString& question, const double* def, bool flag) const;
  CVyString GetPromptInt(const CVyString& question, const int* def, const CVyString& note) const;
  // The question with the option head only when INITGETFLAG has bit 2.
  CVyString GetLispPrompt(const CVyString& question) const;
  CVyString GetPromptReal(const CVyString& question, const double* def) const;
  CVyString GetPromptDist(const CVyString& question, const double* def) const;
  CVyString GetPromptInt(const CVyString& question, const int* def) const;
  CVyString GetPromptKeyword(const CVyString* defaultKeyword, const CVyString* question) const;
  CVyString GetPromptKeyword(const CVyString& question, const CVyString* defaultKeyword) const;
  void FormatOptionsHead(const CVyString& question, CVyString& text) const;
  void FormatOptionsTail(const CVyString& question, CVyString& text) const;

  // ---- Text, keyword and numeric requests (cvyuserioimpl_requests.cpp) ----
  template <typename T>
  struct CVyRange
  {
    T minimum;
    T maximum;
  };
  enum eCalledFunction
  {
    kCalledInt = 0,
    kCalledReal = 1,
    kCalledDist = 2,
    kCalledPoint = 5,
  };
  // A typed text as a keyword (-5005), plain text (5005) or, after an ambiguous match, what the
  // user chose.
  OdResBufPtr ProcessKeywords(const CVyString& text, CVyTracker* tracker, std::vector<CVyTracker*>* extra,
                              bool modifiers);
  static int ProcessAmbiguousKeywords(CVyUserIOImpl* engine, const CVyKeywordsResolver& resolver,
                                      const OdArray<int>& matches, CVyString& global);
  void PrintParameter(const OdResBufPtr& answer);
  CVyKeywordsResolver* GetKeywordsResolver() const;
  // Puts back the initget data that InitgetCurrent replaced, when it ends.
  struct InitgetDataReset
  {
    CVyUserIOContext* context = nullptr;
    std::unique_ptr<InitgetData> saved;
    ~InitgetDataReset()
    {
      if (context)
        context->SetInitgetData(std::move(saved));
    }
  };
  // Fresh initget data with flags (no keywords) for the running request; an empty guard when
  // none runs (null). The guard must end inside that request.
  std::unique_ptr<InitgetDataReset> InitgetCurrent(int flags);
  const std::vector<CVyString>& GetActiveGlobalKeywords(std::vector<CVyString>& abbreviations) const;
  const std::vector<CVyString>& GetActiveLocalKeywords(std::vector<CVyString>& abbreviations) const;
  const CVyString& GetActivePrompt() const { return m_currentPrompt; }
  // echo writes a non-empty prompt to the command line; the dynamic-input tooltip shows it
  // unless a script runs.
  void SetCurrentPrompt(const CVyString& prompt, bool echo);
  CVyString GetInitGetErrorPrompt(eCalledFunction kind) const;
  int GetString(bool spaces, const CVyString& prompt, const CVyString& def, CVyString& result,
                CVyEdInputTracker* tracker = nullptr, std::vector<CVyTracker*>* extra = nullptr);
  int GetKeyword(const CVyString& prompt, const CVyString& def, CVyString& result,
                 CVyEdInputTracker* tracker = nullptr, std::vector<CVyTracker*>* extra = nullptr);
  // A caller's message (not null) replaces the built-in "not a number" texts.
  int GetDouble(const CVyString& prompt, const double* def, double* result, CVyRange<double>* range = nullptr,
                CVyEdInputTracker* tracker = nullptr, const CVyString* message = nullptr,
                std::vector<CVyTracker*>* extra = nullptr);
  int GetInt(const CVyString& prompt, const int* def, int* result, CVyRange<int>* range = nullptr,
             CVyEdInputTracker* tracker = nullptr, const CVyString* message = nullptr,
             std::vector<CVyTracker*>* extra = nullptr);
  int GetDist(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
              CVyRange<double>* range = nullptr, CVyEdInputTracker* tracker = nullptr,
              const CVyString* message = nullptr, bool trackerSwitch = false,
              std::vector<CVyTracker*>* extra = nullptr, const OdGePlane* plane = nullptr);

  // ---- Angle, orientation and corner requests (cvyuserioimpl_angles.cpp) ----
  // An angle in the drawing's conventions (ANGBASE, ANGDIR): typed, or shown by two points
  // (base gives the first). result is written only on 5100.
  int GetAngle(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
               CVyRange<double>* range = nullptr, CVyEdInputTracker* tracker = nullptr,
               const CVyString* message = nullptr, bool flag = false,
               std::vector<CVyTracker*>* extra = nullptr, const OdGePlane* plane = nullptr);
  // An absolute direction: two points give the measured angle unconverted.
  int GetOrient(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
                CVyRange<double>* range = nullptr, CVyEdInputTracker* tracker = nullptr,
                const CVyString* message = nullptr, bool flag = false,
                std::vector<CVyTracker*>* extra = nullptr, const OdGePlane* plane = nullptr);
  // An angle measured in the coordinate system of plane (else the working plane).
  int GetDirection(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
                   CVyRange<double>* range = nullptr, CVyEdInputTracker* tracker = nullptr,
                   const CVyString* message = nullptr, bool flag = false,
                   std::vector<CVyTracker*>* extra = nullptr, const OdGePlane* plane = nullptr);
  int GetAngleInternal(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
                       CVyEdInputTracker* tracker, const CVyString* message, bool flag,
                       std::vector<CVyTracker*>* extra, CVyString* text = nullptr);
  int GetOrientInternal(const CVyString& prompt, const double* def, const OdGePoint3d* base, double* result,
                        CVyEdInputTracker* tracker, const CVyString* message, bool flag,
                        std::vector<CVyTracker*>* extra, CVyString* text = nullptr);
  // The opposite corner of a rectangle from first (required); a frame follows the cursor.
  int GetCorner(const CVyString& prompt, const OdGePoint3d* def, const OdGePoint3d* first,
                OdGePoint3d* result, CVyEdInputTracker* tracker = nullptr, const CVyString* message = nullptr,
                std::vector<CVyTracker*>* extra = nullptr, const OdGePlane* plane = nullptr);
  // The object snap at point computed anew with the running snap bits; false when none.
  bool FindOsnapAt(const OdGePoint3d& point, OdGePoint3d& found);
  // The drawing limits test of picked and typed points (LIMCHECK, initget bit 8).
  bool CheckLimits(const OdGePoint3d& point) const { return checkLimits(point); }

  // A zoom-scale answer: "n", "n/d", "nX" or "nXP"; -5001 for malformed text (scale untouched).
  int GetZoomScale(double* scale, const CVyString& text, const CVyView* view) const override;
  void Refuse(const CVyString& message) override { refuse(message); }

  // ---- Trackers ----
  struct TEMP_TRACKERS
  {
    std::vector<CVyTracker*>* extra;
    CVyTracker* tracker;
  };
  void PushTrackers(CVyTracker* tracker, std::vector<CVyTracker*>* extra);
  void PopTrackers(CVyTracker* tracker, std::vector<CVyTracker*>* extra);
  const std::vector<TEMP_TRACKERS>& GetTrackerStack() const { return m_trackerStack; }

  // ---- Request state ----
  CVyInputContext* GetCurrentInputContext() override;
  CVyUserIOContext* GetCurrentUserIOContext() const;
  int GetInputContextCount() const override;
  bool IsPending() override;
  void InvalidateWorkingPlane() override;
  void FinalRelease() override;
  CVyExpressionParser* GetParameterParser() override;
  // The cursor's final point also becomes the end of the rubber line (direct distance entry).
  void UpdateTrackers(QEvent* event) override;
  bool IsInsideSelect() const;
  bool IsInsideEntsel() const;
  bool IsInsideNEntsel() const;
  bool IsInsideDragSelectSequence() const;
  bool IsInsideDragDropSequence() const;
  CVyExecutionContext* GetLastExecutionContext() const;
  bool IsParserPauseOwner() const { return m_parserPauseOwner; }

  // ---- Developer-API input and grread (cvyuserioimpl_qpx.cpp) ----
  // Whatever the user gives, as a list: (5003 4) point, (5003 2) number, (5003 512) keyword,
  // (5003 8) text, (5003 1) cancel, (5003 0) error. The caller releases it (vyQpxReleaseList).
  // Null with ERRNO set when no list can be made.
  qpx_resbufW* GetInputQPX(const wchar_t* prompt, int flags);
  // The next raw event: *type 3 left click, 25 right click, 5 movement or other button, 2 key
  // or text. *type is also the cursor type when flags hold 4.
  int GetGrReadQPX(int flags, int* type, qpx_resbufW* result, bool track);
  // The ERRNO the last developer-API request left (also set in the drawing where it may be).
  short GetQPXErrno() const { return m_qpxErrno; }

  // ---- In-place text editing (cvyuserioimpl_noteeditor.cpp) ----
  // 5100 accepted, 5000 ended by a click elsewhere, -5002 cancelled, -5001 error (also without
  // a drawing, and when the editor fails).
  int GetNoteEditor(OdSmartPtr<OdDbEntity>& entity, int mode, int option, const CVyString& prompt,
                    std::vector<CVyTracker*>* trackers, const OdGePlane* plane, bool flag);
  void MessageLoopEx(bool clickAnswers, bool releaseAnswers, bool unused, CVyTracker* noteTracker,
                     OdResBufPtr& answer, std::vector<CVyTracker*>* extra);

  // ---- Input context events ----
  void Fire_BeginQuiescentState();
  void Fire_EndQuiescentState();
  void Fire_BeginGetPoint();
  void Fire_EndGetPoint(int result, const OdGePoint3d& point);
  void Fire_BeginGetAngle();
  void Fire_EndGetAngle(int result, double value);
  void Fire_BeginGetDistance();
  void Fire_EndGetDistance(int result, double value);
  void Fire_BeginGetOrientation();
  void Fire_EndGetOrientation(int result, double value);
  void Fire_BeginGetCorner();
  void Fire_EndGetCorner(int result, const OdGePoint3d& point);
  void Fire_BeginGetScaleFactor();
  void Fire_EndGetScaleFactor(int result, double value);
  void Fire_BeginGetString();
  void Fire_EndGetString(int result, const CVyString& value);
  void Fire_BeginGetKeyword();
  void Fire_EndGetKeyword(int result, const CVyString& value);
  void Fire_BeginGetInteger(const int* def);
  void Fire_EndGetInteger(int result, int value);
  void Fire_BeginGetFileName();
  void Fire_EndGetFileName(int result, const CVyString& value);
  void Fire_BeginGetFileNames();
  void Fire_EndGetFileNames(int result, const std::vector<CVyString>& value);
  void Fire_BeginGetColor(const int* def);
  void Fire_EndGetColor(int result, int value);
  void Fire_BeginGetReal(const double* def);
  void Fire_EndGetReal(int result, double value);
  void Fire_BeginEntsel();
  void Fire_EndEntsel(int result, const OdDbObjectId& id);
  void Fire_BeginNentsel();
  void Fire_EndNentsel(int result, const OdDbFullSubentPath& path, const OdGePoint3d& point);
  void Fire_BeginSSGet();
  void Fire_EndSSGet(int result, const OdArray<OdDbObjectId>& ids);
  void Fire_BeginModifier();
  void Fire_EndModifier(const CVyString& modifier);

  // ---- Selection requests (cvyuserioimpl_select.cpp) ----
  // Selection modes: the low byte of a selection request's mode.
  enum _SelectMode
  {
    kSelectNone = 0,
    kSelectAuto = 1,
    kSelectImplied = 2,
    kSelectCrossing = 3,
    kSelectNothing = 4,
    kSelectCrossingPolygon = 5,
    kSelectFence = 6,
    kSelectLast = 7,
    kSelectPrevious = 8,
    kSelectWindow = 9,
    kSelectWindowPolygon = 10,
    kSelectAll = 11,
    kSelectBox = 12,
    kSelectPoint = 14,
    kSelectLasso = 15,
  };
  // Only entities the filter accepts are selected; null: all.
  using SelectionFilter = std::function<bool(const OdDbEntity* entity)>;
  // A set of entities in a mode (with bits 0x100 single, 0x200 nested); keywordFlags choose the
  // selection keywords offered. points (may be null) are the mode's given points and receive
  // the points the user gives. 5100, 5000, -5001, -5002 or -5005.
  int DoSSGet(int mode, CVySelectionSetImplPrivate* set, int keywordFlags, const CVyString& addPrompt,
              const CVyString& removePrompt, const SelectionFilter* filter, std::vector<OdGePoint3d>* points,
              bool single, int removeFlags, std::vector<CVyTracker*>* extra);
  int DoSSGetInternal(int mode, const CVyString& addPrompt, const CVyString& removePrompt,
                      CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                      std::vector<OdGePoint3d>* points, int keywordFlags, bool single, int removeFlags,
                      std::vector<CVyTracker*>* extra, bool pickFirst);
  // One entity picked at a point: picked tells whether pickPoint holds the pick.
  int DoEntsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
               OdGePoint3d& pickPoint, bool& picked, int value, int removeFlags,
               std::vector<CVyTracker*>* extra);
  int PickEntity(const CVyString& prompt, OdDbObjectId& entity, OdGePoint3d& point) override;
  int SelectInto(CVySelectionSetImplPrivate& set, int mode, int keywordMask, const CVyString& selectPrompt,
                 const CVyString& removePrompt, const SelectionFilter* filter, std::vector<OdGePoint3d>& points,
                 bool single, int removeFlags) override;
  int DoEntselCompatible(const CVyString& prompt, CVySelectionSetImplPrivate* set,
                         const SelectionFilter* filter, OdGePoint3d& pickPoint, bool& picked, int value,
                         int removeFlags, std::vector<CVyTracker*>* extra);
  // An answer given as a value (entity name, point) to a selection prompt; true when taken.
  bool ProcessSSGet(const OdResBufPtr& answer, int& code);
  // The interactive part of a selection: picks, windows, polygons, fences and keywords until
  // the selection is finished. A given first point is the first pick of the first pass.
  int DoInteractiveSelect(const CVyString& prompt, const CVyString& removePrompt, int mode,
                          CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                          std::vector<OdGePoint3d>& points, int keywordFlags, bool single, int unused,
                          std::vector<CVyTracker*>* extra, bool pickFirst,
                          const OdGePoint3d* firstPoint = nullptr);
  // The pickfirst set taken into set (-5005), or the main set cleared and the user to be asked.
  int ProcessPickFirst(CVySelectionSetImplPrivate* set, bool pickFirst);
  // The selection keywords of flags into resolver; keywords gets them and then the current
  // request's own keywords.
  void PrepareKeywords(int flags, CVyKeywordsResolver& resolver, std::vector<CVyInitgetKeyword>& keywords);
  // True: ask again; false: the selection ends with result.
  bool ProcessSelectionKeyword(CVyKeywordsResolver& resolver, CVySelectionSetImplPrivate* set, int& mode,
                               const CVyString& invalidText, bool& single, const SelectionFilter* filter,
                               std::vector<std::vector<OdDbObjectId>>& history, int& result);
  void SelectGroup(CVySelectionSetImplPrivate* set, const SelectionFilter* filter);
  int SelectEntities(const OdGePoint3d& first, CVySelectionSetImplPrivate* set, int mode,
                     const SelectionFilter* filter, std::vector<OdGePoint3d>& points,
                     std::vector<CVyTracker*>* extra);
  // Polygon or fence points after the first; with a set, selects with them at the end.
  int GetSelectionContour(std::vector<OdGePoint3d>& contour, std::vector<CVyTracker*>* extra, int mode,
                          CVySelectionSetImplPrivate* set, const SelectionFilter* filter);
  // Fresh initget data with flags and keywords for the running request (see InitgetCurrent).
  std::unique_ptr<InitgetDataReset> InitgetCurrent(int flags, const std::vector<CVyInitgetKeyword>& keywords);
  const std::vector<OdDbObjectId>& GetPreviousSelectionSet() const { return m_previousSelection; }
  // An empty array leaves the previous selection as it is.
  void SetPreviousSelectionSet(const std::vector<OdDbObjectId>& ids);
  // The running request's set, else the document's main selection set.
  CVySelectionSetImplPrivate* GetVyCurrentSelectionSet() const;
  // The document's main (pickfirst) selection set, installed by the document that owns it.
  void SetMainSelectionSet(CVySelectionSetImplPrivate* set) { m_mainSelection = set; }
  CVySelectionSetImplPrivate* GetMainSelectionSet() const { return m_mainSelection; }
  bool GetPrintSelectResults() const { return m_printSelectResults; }
  // This engine as the SDK's editor input interface (the user IO of SDK commands); made on
  // first use, lives as long as the engine.
  OdEdUserIO* GetSdkUserIO();
  void SetPrintSelectResults(bool print) { m_printSelectResults = print; }

private:
  // Defined where the events are fired (the only caller): the call is inlined into each event,
  // no std::function in between.
  template <typename Call>
  void dispatch(const Call& call, bool extendedOnly = false);
  // More than one reactor: told from a snapshot. Out of line, so that the usual single reactor
  // is told without the snapshot's frame.
  template <typename Call>
  void dispatchSnapshot(const Call& call, bool extendedOnly);
  void restorePauseOwner(bool before, CVyExpressionParser* parser);
  // Keywords of the current request and the echo of an accepted answer.
  OdResBufPtr matchKeyword(const CVyString& text);
  void echo(const OdResBufPtr& answer);
  void writePrompt(const CVyString& text);
  // A refusal on the command line and in the dynamic-input tooltip.
  void refuse(const CVyString& text);
  // Tells the host that the answer just given was refused with the message.
  void refused(const CVyString& message);
  // A text on the command line, for the file and message-box questions. keyword: only the
  // request's keywords answer; keywordsToo: a typed keyword gives -5005 with its global name.
  int askText(const CVyString& prompt, CVyString& answer, bool keyword, bool keywordsToo = false);
  // The code page question of the multiple file request; false when the answer names none.
  bool askCodePage(OdCodePageId** codePage);
  // The point at distance from the base along the cursor; false when the cursor gives no direction.
  bool directDistance(double distance, OdGePoint3d& result);
  int angleDialogue(bool orient, const CVyString& prompt, const double* def, const OdGePoint3d* base,
                    double* result, CVyEdInputTracker* tracker, const CVyString* message,
                    std::vector<CVyTracker*>* extra);
  // A point modifier typed at a point prompt: its answer, or null when the text names none.
  OdResBufPtr processModifier(CVyString& text, CVyTracker* tracker, std::vector<CVyTracker*>* extra);
  bool checkLimits(const OdGePoint3d& point) const;
  int fileDialog(CVyUserIO::_FileNameRetVal* retVal, CVyString* single, std::vector<CVyString>* several,
                 int flags, CVyUserIO::_FileNameType type, const CVyString& title,
                 const CVyString& dialogDefault, const CVyString& filter, const CVyString& folder,
                 int* filterIndex, CVyString* extension, CVyUserIO::_FileNameFlags nameFlags,
                 OdCodePageId** codePage);
  // prompt: shown with the answer on the command line, as if the question had been asked there.
  int fileTokenAnswer(CVyString& answer, bool& hadToken, const CVyString& prompt);

  CVyDocument* m_document;
  std::unique_ptr<InitgetData> m_pendingInitget;
  CVyString m_userInput;
  CVyString m_currentPrompt;
  CVyString m_lastPrompt;
  CVyString m_promptExplanation;
  CVyString m_echoBuffer;
  bool m_echoBusy = false;
  std::vector<std::unique_ptr<CVyUserIOContext>> m_contexts;
  // Finished contexts and initget rules, kept for the next requests: a request then allocates
  // neither. A spare context is made new in its own storage when it is taken.
  std::vector<std::unique_ptr<CVyUserIOContext>> m_spareContexts;
  std::unique_ptr<InitgetData> m_spareInitget;
  std::unique_ptr<CVyUserIOContext> newContext();
  std::unique_ptr<InitgetData> newInitget();
  std::vector<TEMP_TRACKERS> m_trackerStack;
  bool m_printSelectResults = true;
  bool m_parserPauseOwner = false;
  bool m_answerFromScript = false;
  bool m_finalReleased = false;
  void setQPXErrno(short value);
  short m_qpxErrno = 0;
  // The code page the last code page question chose; handed out by address.
  OdCodePageId m_chosenCodePage = CP_UNDEFINED;
  // Selection requests.
  std::vector<OdDbObjectId> m_previousSelection;
  CVySelectionSetImplPrivate* m_mainSelection = nullptr;
  std::shared_ptr<OdEdUserIO> m_sdkUserIO;
  void printSelection(CVySelectionSetImplPrivate* set);
  bool systemOutputSuppressed();
  int entsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
             OdGePoint3d& pickPoint, bool& picked, int value, int removeFlags,
             std::vector<CVyTracker*>* extra, bool compatible);

  // ---- Nested entity picks (cvyuserioimpl_select.cpp) ----
public:
  // One entity picked inside blocks and references: nestedFlags choose the selection mode (none
  // of 0x01, 0x04, 0x10, 0x20, 0x40, 0x80: a pick at a point); with pointGiven the pick point
  // is the pick and nothing is asked. On a sheet, the pick also looks through its viewports
  // (the set's paper-space results). On success transform takes the first entity's block
  // coordinates to the drawing's and containers get the references it lies in, outermost
  // first. 5100, -5001 (nothing picked), -5002 or -5005.
  int DoNentsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                OdGePoint3d& pickPoint, int pointGiven, OdGeMatrix3d& transform, OdArray<OdDbObjectId>& containers,
                int nestedFlags, int removeFlags, std::vector<CVyTracker*>* extra);
  int DoNentselCompatible(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                          OdGePoint3d& pickPoint, int pointGiven, OdGeMatrix3d& transform,
                          OdArray<OdDbObjectId>& containers, int nestedFlags, int removeFlags,
                          std::vector<CVyTracker*>* extra);

private:
  int nentsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
              OdGePoint3d& pickPoint, int pointGiven, OdGeMatrix3d& transform, OdArray<OdDbObjectId>& containers,
              int nestedFlags, int removeFlags, std::vector<CVyTracker*>* extra, bool compatible);
};

// Timers for loadable modules, process-wide.
extern bool gl_bTimer;
extern unsigned int gl_Counter;
void SetTimer(bool on);
void ResetTimer();
// True (and the interval restarts) when more than interval milliseconds passed since the last
// restart.
bool IsTimerSet(unsigned int interval);
