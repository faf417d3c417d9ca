#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Ge/GePoint3d.h"
#include "ResBuf.h"
#include "cvyinputcontext.h"
#include "cvystring.h"
#include "userinput/cvykeywordsresolver.h"

class CVyDocument;
class CVyExecutionContext;
class CVySelectionSet;
class CVySelectionSetImplPrivate;
class CVyUserIOImpl;

// The kinds of request; each has a row of default calculation switches.
enum InputType
{
  kInputBase = 0,
  kInputSelect = 1,
  kInputEntsel = 2,
  kInputNentsel = 3,
  kInputPoint = 4,
  kInputString = 5,
  kInputKeyword = 6,
  kInputReal = 7,
  kInputInteger = 8,
  kInputAngle = 9,
  kInputOrient = 10,
  kInputUnused = 11,
  kInputCorner = 12,
  kInputDistance = 13,
  kInputFileName = 14,
  kInputRaw = 15,
};

// The keywords of one request: each with its global (untranslated) and local name.
struct CVyInitgetKeyword
{
  CVyString global;
  CVyString local;
};

// A request's keywords, shared by the copies of its rules: prepared rules are copied at every
// request, and a list is only ever replaced whole.
class CVyInitgetKeywords
{
public:
  CVyInitgetKeywords() = default;
  CVyInitgetKeywords(const std::vector<CVyInitgetKeyword>& list)
    : m_list(list.empty() ? nullptr : std::make_shared<const std::vector<CVyInitgetKeyword>>(list))
  {}
  bool empty() const { return size() == 0; }
  std::size_t size() const { return m_list ? m_list->size() : 0; }
  const CVyInitgetKeyword* begin() const { return m_list ? m_list->data() : nullptr; }
  const CVyInitgetKeyword* end() const { return begin() + size(); }
  // The list stays to the end of the program: copies then share it without counting references.
  void KeepForever();

private:
  std::shared_ptr<const std::vector<CVyInitgetKeyword>> m_list;
};

// The initget rules of one request: the flag bits and its keywords.
struct InitgetData
{
  int flags = 0;
  CVyInitgetKeywords keywords;
  // The same keywords, as the requests match and show them.
  CVyKeywordsResolver resolver;
};

// Switch bits of a default-tracker row.
enum : int
{
  kTrackGrips = 0x01,
  kTrackSnap = 0x02,
  kTrackOrtho = 0x04,
  kTrackOsnap = 0x08,
  kTrackPolar = 0x10,
  kTrackOtrack = 0x20,
};

// Default calculation switches per input type (a row of kTrack bits), as a map of type to row
// would hold them: a type without a row gets one with 0 when first asked for. The input types
// are small numbers, kept in place (every request reads its row); any other in a map.
class CVyDefaultTrackerRows
{
public:
  int& operator[](int type);
  // The row of a type, as operator[] gives it; a row already there is read in place.
  int row(int type) { return inPlace(type) && m_present[type] ? m_rows[type] : (*this)[type]; }
  std::size_t count(int type) const;
  std::size_t erase(int type);

private:
  static constexpr int kInPlace = 32;
  static bool inPlace(int type) { return type >= 0 && type < kInPlace; }
  int m_rows[kInPlace] = {};
  bool m_present[kInPlace] = {};
  std::map<int, int> m_others;
};

// Filled once at start-up.
extern CVyDefaultTrackerRows s_DefaultTrackers;

// Fills s_DefaultTrackers; one static instance runs at program start.
struct TrackerMapInit
{
  TrackerMapInit();
};

// The input context of one request of the input engine.
// Final: the engine makes its contexts again in place, knowing their one class.
class CVyUserIOContext final : public CVyInputContext
{
public:
  // An answer of a kind the point request does not handle itself; true when it was taken (the
  // code is then the request's result).
  using ResultCallback = std::function<bool(const OdResBufPtr& answer, int& code, CVyUserIOImpl* engine)>;

  explicit CVyUserIOContext(CVyDocument* document) : CVyInputContext(document) {}
  // The selection set belongs to its request, not to the context.
  ~CVyUserIOContext() override { m_selectionSet = nullptr; }

  void FinalRelease() override;

  // Sets the six calculation switches from the type's row; object snap stays off under initget
  // flag 2048.
  void SetDefaultTrackers(int type);

  InitgetData* GetInitgetData() const { return m_initget.get(); }
  void SetInitgetData(std::unique_ptr<InitgetData> data) { m_initget = std::move(data); }
  std::unique_ptr<InitgetData> TakeInitgetData() { return std::move(m_initget); }

  CVyExecutionContext* GetExecutionContext() const { return m_executionContext; }
  void SetExecutionContext(CVyExecutionContext* context) { m_executionContext = context; }

  const ResultCallback& GetResultCallback() const { return m_resultCallback; }
  void SetResultCallback(ResultCallback callback) { m_resultCallback = std::move(callback); }

  CVySelectionSet* GetSelectionSet() const { return m_selectionSet; }
  void SetSelectionSet(CVySelectionSet* set) { m_selectionSet = set; }

  bool inSelect = false;
  bool inEntsel = false;
  bool inNentsel = false;
  bool inDragSelectSequence = false;
  bool inDragDropSequence = false;

  // ---- Selection requests ----
  // What an answer given as a value put into the request: a selection (set or entity name) and
  // a point.
  struct SelectionRecord
  {
    CVySelectionSetImplPrivate* set = nullptr;
    OdGePoint3d point;
    bool selectionGiven = false;
    bool pointGiven = false;
  };
  SelectionRecord selection;
  // The selection set the request fills.
  CVySelectionSetImplPrivate* selectionSet = nullptr;
  bool inCompatibleEntsel = false;

private:
  std::unique_ptr<InitgetData> m_initget;
  CVyExecutionContext* m_executionContext = nullptr;
  ResultCallback m_resultCallback;
  CVySelectionSet* m_selectionSet = nullptr;
};
