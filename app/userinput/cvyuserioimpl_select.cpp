#include "userinput/cvyuserioimpl.h"

#include <QCoreApplication>

#include <algorithm>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbSubentPath.h"
#include "EdCommand.h"
#include "Ge/GeMatrix3d.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydynamicinputtracker.h"
#include "cvyexpressionparser.h"
#include "cvyhostappservices.h"
#include "cvyquiescentuserio.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyusertrackers.h"
#include "cvyutils.h"
#include "cvyview.h"
#include "userinput/cvyinputselectionhelpers.h"
#include "userinput/cvymainselectionset.h"

namespace
{
CVyString tr(const char* text, const char* comment = nullptr)
{
  return CVyString(QCoreApplication::translate("CVyUserIOImpl", text, comment));
}

const char* const kOptionComment = "command option; upper- and lower-case letters matter";

CVyDatabase* databaseOf(CVyDocument* document) { return document ? document->GetVyDatabase() : nullptr; }

OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// Application variables with their table defaults while no program services answer.
int pickAuto()
{
  auto* services = dynamic_cast<CVyHostAppServices*>(hostServices());
  return services ? services->getPICKAUTO() : 5;
}

void setPickAuto(int value)
{
  if (auto* services = dynamic_cast<CVyHostAppServices*>(hostServices()))
    services->setPICKAUTO(value);
}

int pickDrag()
{
  auto* services = dynamic_cast<CVyHostAppServices*>(hostServices());
  return services ? services->getPICKDRAG() : 2;
}

void setPickDrag(int value)
{
  if (auto* services = dynamic_cast<CVyHostAppServices*>(hostServices()))
    services->setPICKDRAG(value);
}

int fcMultiSel()
{
  auto* services = dynamic_cast<CVyHostAppServices*>(hostServices());
  return services ? services->getFCMULTISEL() : 0;
}

bool pickFirstOn()
{
  OdDbHostAppServices* services = hostServices();
  return services ? services->getPICKFIRST() : true;
}

int pickAdd()
{
  OdDbHostAppServices* services = hostServices();
  return services ? services->getPICKADD() : 2;
}

int pickBox()
{
  OdDbHostAppServices* services = hostServices();
  return services ? services->getPICKBOX() : 3;
}

struct SelectionKeyword
{
  int bit;
  const wchar_t* global;
  const char* local;
};

// In the order they are offered (the box before all, although its bit is higher).
const SelectionKeyword kSelectionKeywords[] = {
  {0x1, L"_Window", "Window"},
  {0x2, L"_Last", "Last"},
  {0x4, L"_Crossing", "Crossing"},
  {0x10, L"_BOX", "BOX"},
  {0x8, L"_ALL", "ALL"},
  {0x20, L"_Fence", "Fence"},
  {0x20, L"_CRossline", "CRossline"},
  {0x40, L"_WPolygon", "WPolygon"},
  {0x80, L"_CPolygon", "CPolygon"},
  {0x100, L"_Group", "EGroup"},
  {0x1000, L"_Add", "Add"},
  {0x2000, L"_Remove", "Remove"},
  {0x4000, L"_Multiple", "Multiple"},
  {0x8000, L"_Previous", "Previous"},
  {0x10000, L"_Undo", "Undo"},
  {0x20000, L"_AUto", "AUto"},
  {0x40000, L"_SIngle", "SIngle"},
  {0x80000, L"_SUbobject", "SUbobject"},
  {0x100000, L"_Object", "Object"},
};

bool isPointMode(int mode) { return mode == 3 || mode == 5 || mode == 6 || mode == 9 || mode == 10 || mode == 12 || mode == 14; }

bool cornerMode(int mode) { return mode == 3 || mode == 9 || mode == 12; }

// Puts a selection set's request settings back when the request ends, also on an exception.
struct SetSettings
{
  CVySelectionSetImplPrivate* set;
  int removeFlags;
  CVySelectionSetImplPrivate::Filter filter;
  bool restored = false;
  explicit SetSettings(CVySelectionSetImplPrivate* s)
    : set(s), removeFlags(s->GetRemoveFlags()), filter(s->GetFilter())
  {}
  void restore()
  {
    if (restored)
      return;
    restored = true;
    set->ClearObjectFilters();
    set->SetFilter(filter);
    set->SetRemoveFlags(removeFlags);
  }
  ~SetSettings() { restore(); }
};

// Takes a tracker into the input point manager for a scope.
struct ManagerTracker
{
  CVyInputPointManagerImpl* manager;
  CVyTracker* tracker;
  ManagerTracker(CVyInputPointManagerImpl* m, CVyTracker* t) : manager(m), tracker(t) { manager->AddTracker(tracker, true); }
  ~ManagerTracker() { manager->RemoveTracker(tracker); }
};

// Ends the request's input context on every way out.
struct InputScope
{
  CVyUserIOImpl* io;
  explicit InputScope(CVyUserIOImpl* engine) : io(engine) { io->BeginInput(); }
  ~InputScope() { io->EndInput(); }
};
} // namespace

// ---- State ----

void CVyUserIOImpl::SetPreviousSelectionSet(const std::vector<OdDbObjectId>& ids)
{
  if (!ids.empty())
    m_previousSelection = ids;
}

CVySelectionSetImplPrivate* CVyUserIOImpl::GetVyCurrentSelectionSet() const
{
  CVyUserIOContext* context = GetCurrentUserIOContext();
  if (context && context->selectionSet)
    return context->selectionSet;
  return m_mainSelection;
}

bool CVyUserIOImpl::systemOutputSuppressed()
{
  CVyExpressionParser* parser = GetParameterParser();
  return parser && parser->IsSystemOutputSuppressed();
}

void CVyUserIOImpl::printSelection(CVySelectionSetImplPrivate* set)
{
  if (m_printSelectResults && !systemOutputSuppressed())
    set->PrintResults(this);
}

std::unique_ptr<CVyUserIOImpl::InitgetDataReset>
CVyUserIOImpl::InitgetCurrent(int flags, const std::vector<CVyInitgetKeyword>& keywords)
{
  std::unique_ptr<InitgetDataReset> guard = InitgetCurrent(flags);
  if (!guard)
    return guard;
  InitgetData* data = guard->context->GetInitgetData();
  data->keywords = keywords;
  std::vector<CVyString> global, local;
  for (const CVyInitgetKeyword& keyword : keywords) {
    global.push_back(keyword.global);
    local.push_back(keyword.local);
  }
  data->resolver.SetKeywords(global, local);
  return guard;
}

// ---- Keywords ----

void CVyUserIOImpl::PrepareKeywords(int flags, CVyKeywordsResolver& resolver,
                                    std::vector<CVyInitgetKeyword>& keywords)
{
  std::vector<CVyString> global, local;
  for (const SelectionKeyword& k : kSelectionKeywords)
    if (flags & k.bit) {
      global.emplace_back(k.global);
      local.emplace_back(tr(k.local, kOptionComment));
    }
  resolver.SetKeywords(global, local);
  auto holds = [&keywords](const CVyString& g) {
    return std::any_of(keywords.begin(), keywords.end(),
                       [&g](const CVyInitgetKeyword& k) { return k.global.equalNoCase(g); });
  };
  for (std::size_t i = 0; i < global.size(); ++i) {
    const bool both = std::any_of(keywords.begin(), keywords.end(), [&](const CVyInitgetKeyword& k) {
      return k.global == global[i] && k.local == local[i];
    });
    if (!both)
      keywords.push_back({global[i], local[i]});
  }
  // The caller's own keywords follow, so that a typed one ends the selection for the caller.
  CVyUserIOContext* context = GetCurrentUserIOContext();
  if (context && context->GetInitgetData())
    for (const CVyInitgetKeyword& own : context->GetInitgetData()->keywords)
      if (!holds(own.global))
        keywords.push_back(own);
}

bool CVyUserIOImpl::ProcessSelectionKeyword(CVyKeywordsResolver& resolver, CVySelectionSetImplPrivate* set,
                                            int& mode, const CVyString& invalidText, bool& single,
                                            const SelectionFilter*, std::vector<std::vector<OdDbObjectId>>& history,
                                            int& result)
{
  const CVyString typed = m_userInput;
  if (typed.isEmpty())
    return false;
  CVyString global(typed);
  OdArray<int> matches;
  resolver.FindKeyword(typed, global, matches);
  if (matches.size() > 1) {
    const int code = ProcessAmbiguousKeywords(this, resolver, matches, global);
    if (code == kError) {
      CVyExpressionParser* parser = GetParameterParser();
      if (!invalidText.isEmpty() && !(parser && parser->IsCommandOutputSuppressed()))
        Write(invalidText);
      return true;
    }
    if (code == kCancel) {
      set->Clear();
      result = kCancel;
      return false;
    }
    if (code != kNormal)
      return false;
  } else if (matches.isEmpty()) {
    // Not ours: the caller gets the text as its own keyword or as arbitrary input.
    return false;
  }
  CVyDatabase* database = databaseOf(m_document);
  auto is = [&global](const wchar_t* name) { return global.equalNoCase(name); };
  auto endsOrGoes = [&]() {
    if (single) {
      result = kNormal;
      return false;
    }
    return true;
  };
  if (is(L"_WINDOW"))
    mode = kSelectWindow;
  else if (is(L"_LASSO"))
    mode = kSelectLasso;
  else if (is(L"_CROSSING"))
    mode = kSelectCrossing;
  else if (is(L"_WPOLYGON"))
    mode = kSelectWindowPolygon;
  else if (is(L"_CPOLYGON"))
    mode = kSelectCrossingPolygon;
  else if (is(L"_ADD"))
    set->SetRemoveMode(false);
  else if (is(L"_REMOVE"))
    set->SetRemoveMode(true);
  else if (is(L"_LAST")) {
    history.push_back(set->GetIds());
    set->SelectLast();
    printSelection(set);
    return endsOrGoes();
  } else if (is(L"_BOX"))
    mode = kSelectBox;
  else if (is(L"_ALL")) {
    history.push_back(set->GetIds());
    const int flags = set->GetRemoveFlags();
    set->SetRemoveFlags(flags | CVySelectionSetImplPrivate::kRemoveLockedLayers);
    set->SelectAll();
    set->SetRemoveFlags(flags);
    printSelection(set);
    return endsOrGoes();
  } else if (is(L"_GROUP"))
    SelectGroup(set, nullptr);
  else if (is(L"_MULTIPLE")) {
  } else if (is(L"_PREVIOUS")) {
    if (!m_previousSelection.empty() && set->SelectPrevious(m_previousSelection) >= 0 &&
        set->GetLastStatus() == CVySelectionSetImplPrivate::kNormal) {
      history.push_back(set->GetIds());
      printSelection(set);
    } else {
      Write(CVyString(L"\n") + tr("No previous selection set."));
    }
    return endsOrGoes();
  } else if (is(L"_FENCE") || is(L"_CROSSLINE"))
    mode = kSelectFence;
  else if (is(L"_UNDO")) {
    if (history.empty()) {
      Write(CVyString(L"\n") + tr("All selections have been undone."));
    } else {
      history.pop_back();
      if (history.empty())
        set->Clear();
      else
        set->SetIdArray(history.back());
    }
  } else if (is(L"_AUTO"))
    mode = kSelectAuto;
  else if (is(L"_SINGLE"))
    single = true;
  else {
    // Sub-object selection is not offered by this engine.
    result = kError;
    return false;
  }
  (void)database;
  return true;
}

void CVyUserIOImpl::SelectGroup(CVySelectionSetImplPrivate* set, const SelectionFilter*)
{
  for (;;) {
    Initget(8);
    CVyString name;
    const int code = GetString(true, tr("Specify EGroup name"), CVyString(), name);
    if (code == kCancel) {
      printSelection(set);
      return;
    }
    name.trimLeft(L" \t");
    name.trimRight(L" \t");
    if (code != kNormal || name.isEmpty())
      return;
    CVyDatabase* database = databaseOf(m_document);
    if (!database)
      return;
    OdDbDictionaryPtr groups = OdDbDictionary::cast(database->getGroupDictionaryId(true).openObject());
    if (groups.isNull())
      return;
    if (name == CVyString(L"?")) {
      for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
        Write(CVyString(it->name()));
      continue;
    }
    if (name == CVyString(L"*")) {
      for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
        set->SelectGroup(it->objectId());
      printSelection(set);
      return;
    }
    const OdDbObjectId group = groups->getAt(name.toOdString());
    if (!group.isNull()) {
      set->SelectGroup(group);
      printSelection(set);
      return;
    }
    Write(CVyString(L"\n") + tr("Invalid EGroup name."));
  }
}

// ---- Pickfirst ----

int CVyUserIOImpl::ProcessPickFirst(CVySelectionSetImplPrivate* set, bool pickFirst)
{
  CVySelectionSetImplPrivate* main = m_mainSelection;
  if (pickFirst && pickFirstOn()) {
    if (!main || set == main || main->IsEmpty())
      return kNormal;
    set->SetIdArray(main->GetIds());
    if (auto* owned = dynamic_cast<CVyMainSelectionSet*>(main))
      owned->Save();
    main->Clear();
    printSelection(set);
    return kKeyword;
  }
  if (main)
    main->Clear();
  return kNormal;
}

// ---- The interactive selection ----

int CVyUserIOImpl::DoInteractiveSelect(const CVyString& prompt, const CVyString& removePrompt, int mode,
                                       CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                                       std::vector<OdGePoint3d>& points, int keywordFlags, bool single, int,
                                       std::vector<CVyTracker*>* extra, bool pickFirst,
                                       const OdGePoint3d* firstPoint)
{
  m_userInput = CVyString();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  if (!set)
    return kError;
  if (!(context && context->inCompatibleEntsel) && ProcessPickFirst(set, pickFirst) == kKeyword)
    return kKeyword;
  CVyShiftTracker shift;
  ManagerTracker shiftScope(this, &shift);
  std::vector<CVyTracker*> ownExtra;
  if (!extra)
    extra = &ownExtra;
  int result = kError;
  bool isSingle = single;
  const int initialMode = mode;
  int current = mode;
  CVyKeywordsResolver resolver;
  std::vector<CVyInitgetKeyword> keywords;
  PrepareKeywords(keywordFlags, resolver, keywords);
  const CVyUserIOContext::ResultCallback callback =
    context ? context->GetResultCallback() : CVyUserIOContext::ResultCallback();
  std::vector<std::vector<OdDbObjectId>> history;
  // A given first point is the first pass's pick only, so that a cancel afterwards still ends.
  bool givenPending = firstPoint != nullptr;
  for (;;) {
    const CVyString& passPrompt = set->IsRemoveMode() ? removePrompt : prompt;
    CVyString question = passPrompt;
    const int callerFlags = InitgetFlags();
    auto initget = InitgetCurrent(8 | (callerFlags & 0x80), keywords);
    const int autoValue = pickAuto();
    const bool pickOrDrag = autoValue > 0 && (autoValue & 4);
    CVyString invalidText;
    bool pickbox = false, cross = false;
    switch (current) {
    case kSelectAuto:
    case kSelectPoint: {
      pickbox = true;
      CVyString tail;
      if (keywords.empty()) {
        tail = tr("Specify a point");
      } else {
        CVyKeywordsResolver* own = GetKeywordsResolver();
        const CVyString options = own ? own->GetKeywordsPrompt() : CVyString();
        tail = CVyString(tr("Specify a point or %1").toQString().arg(options.toQString()));
      }
      invalidText = CVyString(L"\n") + CVyString(CVyUtils::quoteString(tr("Invalid selection").toQString(), true)) +
                    CVyString(L" ") + tail;
      break;
    }
    case kSelectCrossing:
    case kSelectWindow:
      question = GetPrompt(pickOrDrag ? tr("Specify first corner or pick/drag cursor") : tr("Specify first corner"));
      cross = true;
      break;
    case kSelectBox:
      question = GetPrompt(tr("Specify first corner"));
      cross = true;
      break;
    case kSelectCrossingPolygon:
    case kSelectWindowPolygon:
      question = GetPrompt(pickOrDrag ? tr("First polygon point or pick/drag cursor") : tr("First polygon point"));
      if (context)
        context->inDragSelectSequence = true;
      cross = true;
      break;
    case kSelectFence:
      question = GetPrompt(pickOrDrag ? tr("Specify crossline start point or pick/drag cursor")
                                      : tr("Specify crossline start point"));
      if (context)
        context->inDragSelectSequence = true;
      cross = true;
      break;
    case kSelectLasso:
      question = GetPrompt(tr("Lasso selection"));
      cross = true;
      break;
    default:
      break;
    }
    if (context) {
      const bool contour = current == 5 || current == 6 || current == 10;
      context->SetDefaultTrackers(contour ? kInputPoint : kInputSelect);
      context->SetResultCallback(callback);
    }
    OdGePoint3d point;
    int code = kNormal;
    bool autoChanged = false;
    if (givenPending) {
      point = *firstPoint;
      givenPending = false;
    } else {
      CVyCursorTrackerKeeper cursors(pickbox, cross, extra);
      CVyClickTracker click;
      code = GetPointInternal(false, question, nullptr, point, &click, &invalidText, extra);
      if (context)
        context->SetResultCallback(callback);
    }
    if (code == kKeyword) {
      initget.reset();
      result = kKeyword;
      if (ProcessSelectionKeyword(resolver, set, current, invalidText, isSingle, filter, history, result))
        continue;
      break;
    }
    if (code == kCancel) {
      set->Clear();
      result = kCancel;
      break;
    }
    if (code == kError) {
      result = kError;
      break;
    }
    if (code != kNormal)
      continue;
    // A click without a drag in the automatic pick mode picks only.
    const int autoBefore = autoValue;
    if (autoValue > 0 && (autoValue & 2)) {
      setPickAuto(((autoValue & ~3) | 1));
      autoChanged = true;
    }
    const bool pickRequest = context && (context->inEntsel || context->inNentsel);
    set->SetToggleMode(set->IsRemoveMode() || pickRequest ? false : shift.IsShiftPressed());
    initget.reset();
    result = SelectEntities(point, set, current, filter, points, extra);
    if (autoChanged)
      setPickAuto(autoBefore);
    if (set->GetFound() != 0)
      history.push_back(set->GetIds());
    if (!isSingle || (context && context->inEntsel))
      printSelection(set);
    if (current == kSelectPoint || (context && context->inEntsel))
      break;
    current = initialMode;
    if (isSingle) {
      result = set->GetFound() != 0 ? kKeyword : kNone;
      m_userInput = CVyString();
      break;
    }
  }
  set->SetToggleMode(false);
  return result;
}

int CVyUserIOImpl::SelectEntities(const OdGePoint3d& first, CVySelectionSetImplPrivate* set, int mode,
                                  const SelectionFilter* filter, std::vector<OdGePoint3d>& points,
                                  std::vector<CVyTracker*>* extra)
{
  points.push_back(first);
  auto initget = InitgetCurrent(8);
  if (mode > kSelectLasso)
    return kNormal;
  CVyView* view = m_document ? m_document->GetActiveVyView() : nullptr;
  const bool drag = pickDrag() == 1;
  if (mode == kSelectAuto || mode == kSelectBox || mode == kSelectPoint || mode == kSelectLasso) {
    CVyUserIOContext* context = GetCurrentUserIOContext();
    const bool entsel = context && context->inEntsel;
    if (pickAdd() == 0 && !set->IsRemoveMode() && mode != kSelectPoint &&
        !GetHitTestInfo().IsShiftPressed())
      set->Clear();
    const int autoValue = pickAuto();
    bool hit = false;
    const bool pointPick =
      mode == kSelectPoint || (mode == kSelectAuto && !(autoValue >= 0 && (autoValue & 2)));
    if (pointPick) {
      const double ppu = view ? view->PixelsPerUnit() : 0.0;
      const double aperture = ppu > 0.0 ? pickBox() / ppu : 0.0;
      const bool firstOnly = !(mode == kSelectAuto && !entsel) || fcMultiSel() == 0;
      if (firstOnly)
        set->SelectByPoint(first, aperture);
      else
        set->SelectAllByPoint(first, aperture);
      hit = set->GetFound() > 0 || set->HasRemoveInfo();
    }
    if (mode == kSelectPoint || (mode == kSelectAuto && autoValue < 1) || hit)
      return kNormal;
    CVyFrameTracker frame(first, true, false);
    std::unique_ptr<CVyCursorTrackerKeeper> lassoCross;
    if (mode == kSelectLasso)
      lassoCross = std::make_unique<CVyCursorTrackerKeeper>(false, true, extra);
    const CVyString question = mode == kSelectBox ? GetPrompt(tr("Specify opposite corner")) : CVyString();
    EnableOsnapCalculation(false);
    OdGePoint3d corner;
    const CVyString empty;
    const int r = GetPointInternal(drag, question, nullptr, corner, &frame, &empty, extra);
    EnableOsnapCalculation(true);
    if (r == kNormal) {
      points.push_back(corner);
      set->SelectBox(first, corner);
    }
    return r;
  }
  if (mode == kSelectCrossingPolygon || mode == kSelectFence || mode == kSelectWindowPolygon) {
    std::vector<OdGePoint3d> contour{first};
    const int r = GetSelectionContour(contour, extra, mode, set, filter);
    if (r == kNormal)
      points.insert(points.end(), contour.begin(), contour.end());
    return kNormal;
  }
  if (mode == kSelectCrossing || mode == kSelectWindow) {
    CVyFrameTracker frame(first, true, mode == kSelectWindow);
    auto cornerInitget = InitgetCurrent(8);
    EnableOsnapCalculation(false);
    OdGePoint3d corner;
    const CVyString invalid = CVyString(L"\n") + tr("Invalid response.");
    const int r =
      GetPointInternal(drag, GetPrompt(tr("Specify opposite corner")), nullptr, corner, &frame, &invalid, extra);
    EnableOsnapCalculation(true);
    if (r == kNormal) {
      points.push_back(corner);
      if (mode == kSelectCrossing)
        set->SelectCrossing(first, corner);
      else
        set->SelectWindow(first, corner);
    }
    return kNormal;
  }
  return kNormal;
}

int CVyUserIOImpl::GetSelectionContour(std::vector<OdGePoint3d>& contour, std::vector<CVyTracker*>* extra,
                                       int mode, CVySelectionSetImplPrivate* set, const SelectionFilter*)
{
  const std::vector<CVyInitgetKeyword> undo{{CVyString(L"_Undo"), CVyString(tr("Undo", "crossing selection option"))}};
  const bool drag = pickDrag() == 1;
  int result = kNormal;
  for (;;) {
    CVyCursorTrackerKeeper cursors(false, true, extra);
    if (!contour.empty()) {
      CVyFrameTracker frame(contour.back(), true, mode == kSelectWindowPolygon);
      auto initget = InitgetCurrent(8, undo);
      SetPromptExplanation(tr("Enter to exit"));
      const CVyString question = GetPrompt(mode == kSelectFence ? tr("Specify next crossline point") : tr("Specify next point"));
      const OdGePoint3d base = contour.back();
      SetBasePoint(&base);
      OdGePoint3d point;
      const CVyString invalid = CVyString(L"\n") + tr("Invalid response.");
      const int r = GetPointInternal(drag, question, nullptr, point, &frame, &invalid, extra);
      SetBasePoint(nullptr);
      SetPromptExplanation(CVyString());
      if (r == kKeyword && m_userInput.equalNoCase(L"_UNDO")) {
        contour.pop_back();
        result = kKeyword;
        continue;
      }
      if (r == kKeyword) {
        if (set) {
          if (mode == kSelectCrossingPolygon)
            set->SelectCrossingPolygon(contour);
          else if (mode == kSelectWindowPolygon)
            set->SelectWindowPolygon(contour);
          else
            set->SelectFence(contour);
        }
        return kNormal;
      }
      if (r == kCancel)
        return kCancel;
      if (r == kNormal) {
        contour.push_back(point);
        result = kNormal;
      }
      continue;
    }
    const CVyString question =
      GetPrompt(mode == kSelectFence ? tr("Specify crossline start point") : tr("Specify polygon start point"));
    OdGePoint3d point;
    const CVyString empty;
    const int r = GetPointInternal(drag, question, nullptr, point, nullptr, &empty, extra);
    if (r == kNormal) {
      contour.push_back(point);
      result = kNormal;
      continue;
    }
    if (r == kKeyword || r == kCancel)
      return r;
  }
  return result;
}

// ---- The selection requests ----

bool CVyUserIOImpl::ProcessSSGet(const OdResBufPtr& answer, int& code)
{
  CVyUserIOContext* context = GetCurrentUserIOContext();
  if (!context)
    return false;
  context->selection.selectionGiven = false;
  context->selection.pointGiven = false;
  if (!answer.get()) {
    code = kError;
    return true;
  }
  CVySelectionSetImplPrivate* set = context->selection.set;
  CVyDatabase* database = databaseOf(m_document);
  // An entity the request's filter takes.
  const auto accepted = [set](const OdDbObjectId& id) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    const CVySelectionSetImplPrivate::Filter& f = set->GetFilter();
    return !entity.isNull() && (!f || f(entity.get()));
  };
  for (OdResBufPtr rb = answer; rb.get(); rb = rb->next()) {
    switch (rb->restype()) {
    case 5016:
    case 5017:
      break;
    case 5009: {
      OdGePoint3d point = rb->getPoint3d();
      CVyExpressionParser* parser = GetParameterParser();
      CVyUnitsFormatter* units = database ? database->GetUnitsFormatter() : nullptr;
      if (parser && parser->IsUCS() && units)
        point = units->PointFromUCS(point);
      context->selection.point = point;
      context->selection.pointGiven = true;
      break;
    }
    case 5007: {
      // A selection set given whole; a request that keeps one entity takes its first.
      const auto* given = dynamic_cast<const CVyPickSetIds*>(rb->getPickSet().get());
      if (set && given) {
        std::vector<OdDbObjectId> ids = given->Ids();
        if ((set->GetRemoveFlags() & 0x100) && ids.size() >= 2)
          ids.resize(1);
        if (set->GetFilter())
          ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const OdDbObjectId& id) { return !accepted(id); }),
                    ids.end());
        set->SetIdArray(ids);
        context->selection.selectionGiven = true;
      }
      break;
    }
    case 5006: {
      const OdDbObjectId id = rb->getObjectId(database);
      // Only an entity the request's filter accepts is a selection; a name of anything else
      // leaves what an earlier answer gave.
      if (set && accepted(id)) {
        set->SetIdArray({id});
        context->selection.selectionGiven = true;
      }
      break;
    }
    default:
      code = kError;
      return false;
    }
  }
  code = kError;
  return true;
}

int CVyUserIOImpl::DoSSGetInternal(int mode, const CVyString& addPrompt, const CVyString& removePrompt,
                                   CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                                   std::vector<OdGePoint3d>* points, int keywordFlags, bool single, int,
                                   std::vector<CVyTracker*>* extra, bool pickFirst)
{
  std::vector<OdGePoint3d> local;
  std::vector<OdGePoint3d>& given = points ? *points : local;
  const std::size_t count = given.size();
  auto interactive = [&](const OdGePoint3d* start) {
    return DoInteractiveSelect(addPrompt, removePrompt, mode, set, filter, given, keywordFlags, single, 0, extra,
                               pickFirst, start);
  };
  switch (mode) {
  case kSelectAuto:
    return interactive(nullptr);
  case kSelectImplied: {
    std::vector<OdDbObjectId> ids;
    if (m_mainSelection)
      for (const OdDbObjectId& id : m_mainSelection->GetIds()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull() && (!filter || !*filter || (*filter)(entity.get())))
          ids.push_back(id);
      }
    set->SetIdArray(ids);
    return kNormal;
  }
  case kSelectNothing:
    return kNormal;
  case kSelectLast:
    set->SelectLast();
    return kNormal;
  case kSelectPrevious:
    set->SelectPrevious(m_previousSelection);
    return kNormal;
  case kSelectAll:
    set->SelectAll();
    return kNormal;
  case kSelectCrossing:
  case kSelectWindow:
  case kSelectBox:
  case kSelectCrossingPolygon:
  case kSelectFence:
  case kSelectWindowPolygon:
  case kSelectPoint:
    break;
  default:
    return kCancel;
  }
  if (count == 0)
    return interactive(nullptr);
  if (count == 1 && cornerMode(mode)) {
    const OdGePoint3d start = given.front();
    given.clear();
    return interactive(&start);
  }
  switch (mode) {
  case kSelectCrossing:
    set->SelectCrossing(given[0], given[1]);
    return kNormal;
  case kSelectWindow:
    set->SelectWindow(given[0], given[1]);
    return kNormal;
  case kSelectBox:
    if (count != 2)
      return kError;
    set->SelectBox(given[0], given[1]);
    return kNormal;
  case kSelectCrossingPolygon:
    set->SelectCrossingPolygon(given);
    return kNormal;
  case kSelectFence:
    set->SelectFence(given);
    return kNormal;
  case kSelectWindowPolygon:
    set->SelectWindowPolygon(given);
    return kNormal;
  case kSelectPoint: {
    if (count != 1)
      return kError;
    CVyView* view = m_document ? m_document->GetActiveVyView() : nullptr;
    const double ppu = view ? view->PixelsPerUnit() : 0.0;
    set->SelectByPoint(given[0], ppu > 0.0 ? pickBox() / ppu : 0.0);
    return kNormal;
  }
  default:
    return kCancel;
  }
}

int CVyUserIOImpl::DoSSGet(int mode, CVySelectionSetImplPrivate* set, int keywordFlags, const CVyString& addPrompt,
                           const CVyString& removePrompt, const SelectionFilter* filter,
                           std::vector<OdGePoint3d>* points, bool single, int removeFlags,
                           std::vector<CVyTracker*>* extra)
{
  if (!set)
    return kError;
  InputScope scope(this);
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->inSelect = true;
  context->selectionSet = set;
  context->SetDefaultTrackers(kInputSelect);
  const int low = mode & 0xff;
  {
    SetSettings settings(set);
    set->SetRemoveFlags(removeFlags);
    set->SetFilter(filter ? *filter : CVySelectionSetImplPrivate::Filter());
    const bool nestedBefore = set->GetNestedEntSelect();
    if (mode & 0x200) {
      set->SetNestedEntSelect(true);
      set->SetRemoveFlags(removeFlags & ~8);
    }
    const CVyString add = addPrompt.isEmpty() ? GetPrompt(tr("Specify entities")) : addPrompt;
    const CVyString remove = removePrompt.isEmpty() ? GetPrompt(tr("Remove entities")) : removePrompt;
    const std::size_t given = points ? points->size() : 0;
    const bool interactive =
      low == kSelectAuto || (isPointMode(low) && given == 0) || (cornerMode(low) && given == 1);
    CVyDynamicInputTracker* dynamic = interactive ? nullptr : CVyDynamicInputTracker::GetTracker(m_document);
    if (dynamic)
      dynamic->IncrementSuppression();
    Fire_BeginSSGet();
    CVyExpressionParser* parser = GetParameterParser();
    bool tookPause = false;
    const bool ownerBefore = m_parserPauseOwner;
    CVyCommandContext* commands = m_document ? m_document->GetCommandContext() : nullptr;
    const CVyCommandToken* token = commands ? commands->GetActiveCommandToken() : nullptr;
    if (token && token->GetCommand() && CVyString(token->GetCommand()->globalName()).equalNoCase(L"_SELECT")) {
      m_parserPauseOwner = true;
      tookPause = true;
    }
    context->selection.set = set;
    const bool isSingle = single || (mode & 0x100);
    std::vector<OdGePoint3d> local;
    int code = kError;
    try {
      for (;;) {
        context->selection.selectionGiven = false;
        context->selection.pointGiven = false;
        context->SetResultCallback(
          [](const OdResBufPtr& answer, int& c, CVyUserIOImpl* io) { return io->ProcessSSGet(answer, c); });
        code = DoSSGetInternal(low, add, remove, set, filter, points ? points : &local, keywordFlags, isSingle,
                               removeFlags, extra, true);
        if (code == kCancel)
          break;
        if (low != kSelectAuto && set->IsEmpty())
          code = kError;
        if (context->selection.selectionGiven) {
          printSelection(set);
          code = kNormal;
        }
        if (points && context->selection.pointGiven) {
          points->push_back(context->selection.point);
          if (CVyDatabase* database = databaseOf(m_document))
            database->setLASTPOINTImpl(context->selection.point);
        }
        if (code == kNone || code == kError)
          break;
        if (code == kKeyword) {
          if (m_userInput.isEmpty())
            code = set->IsEmpty() ? kNone : kNormal;
          break;
        }
        if (!(low == kSelectAuto && !isSingle))
          break;
      }
    } catch (...) {
      if (dynamic)
        dynamic->DecrementSuppression();
      if (tookPause)
        restorePauseOwner(ownerBefore, parser);
      throw;
    }
    if (mode & 0x200)
      set->SetNestedEntSelect(nestedBefore);
    m_printSelectResults = true;
    if (code != kCancel)
      SetPreviousSelectionSet(set->GetIds());
    context->SetResultCallback({});
    settings.restore();
    if (removeFlags & 0x10)
      set->RemoveInvalid();
    OdArray<OdDbObjectId> ids;
    for (const OdDbObjectId& id : set->GetIds())
      ids.push_back(id);
    Fire_EndSSGet(code, ids);
    if (dynamic)
      dynamic->DecrementSuppression();
    if (tookPause)
      restorePauseOwner(ownerBefore, parser);
    return code;
  }
}

int CVyUserIOImpl::DoEntsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                            OdGePoint3d& pickPoint, bool& picked, int value, int removeFlags,
                            std::vector<CVyTracker*>* extra)
{
  return entsel(prompt, set, filter, pickPoint, picked, value, removeFlags, extra, false);
}

int CVyUserIOImpl::entsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                          OdGePoint3d& pickPoint, bool& picked, int value, int removeFlags,
                          std::vector<CVyTracker*>* extra, bool compatible)
{
  if (!set)
    return kError;
  InputScope scope(this);
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->inSelect = true;
  context->inEntsel = true;
  context->inCompatibleEntsel = compatible;
  context->selectionSet = set;
  context->SetDefaultTrackers(kInputEntsel);
  const int lengthBefore = set->Length();
  const int dragBefore = pickDrag();
  setPickDrag(0);
  struct DragBack
  {
    int value;
    ~DragBack() { setPickDrag(value); }
  } dragBack{dragBefore};
  SetSettings settings(set);
  set->SetPickStyle(0);
  set->SetRemoveFlags(removeFlags);
  set->SetFilter(filter ? *filter : CVySelectionSetImplPrivate::Filter());
  Fire_BeginEntsel();
  context->selection.set = set;
  context->selection.selectionGiven = false;
  context->selection.pointGiven = false;
  context->SetResultCallback(
    [](const OdResBufPtr& answer, int& c, CVyUserIOImpl* io) { return io->ProcessSSGet(answer, c); });
  picked = false;
  std::vector<OdGePoint3d> points;
  int code = DoSSGetInternal(kSelectPoint, prompt, prompt, set, filter, &points, 0, true, removeFlags, extra, true);
  if (code != kCancel && code != kNone) {
    if (context->selection.selectionGiven) {
      printSelection(set);
      code = kNormal;
    }
    if (context->selection.pointGiven) {
      pickPoint = context->selection.point;
      if (CVyDatabase* database = databaseOf(m_document))
        database->setLASTPOINTImpl(pickPoint);
      picked = true;
    }
    if (code == kKeyword && m_userInput.isEmpty()) {
      if (InitgetFlags() & 1) {
        code = kError;
        if (CVyDatabase* database = databaseOf(m_document))
          database->setERRNO(52);
      } else {
        code = set->Length() == lengthBefore ? kKeyword : kNormal;
      }
    }
    if (code != kKeyword && (code == kError || set->IsEmpty())) {
      code = kError;
      if (!points.empty())
        pickPoint = points.front();
    } else if (!points.empty()) {
      pickPoint = points.front();
      picked = true;
    }
  }
  Fire_EndEntsel(code, set->IsEmpty() ? OdDbObjectId() : set->GetAt(0));
  m_printSelectResults = true;
  context->SetResultCallback({});
  settings.restore();
  if (removeFlags & 0x10)
    set->RemoveInvalid();
  (void)value;
  return code;
}

int CVyUserIOImpl::PickEntity(const CVyString& prompt, OdDbObjectId& entity, OdGePoint3d& point)
{
  entity = OdDbObjectId();
  // The pick collects into a set of its own, which never outlives the request.
  CVySelectionSetImplPrivate set(m_document, false, false);
  set.SetDatabase(databaseOf(m_document));
  bool picked = false;
  const int code = DoEntsel(prompt.EncodePrompt(), &set, nullptr, point, picked, 2, 32, nullptr);
  if (code == kNormal && !set.IsEmpty())
    entity = set.GetAt(0);
  return code;
}

int CVyUserIOImpl::DoEntselCompatible(const CVyString& prompt, CVySelectionSetImplPrivate* set,
                                      const SelectionFilter* filter, OdGePoint3d& pickPoint, bool& picked,
                                      int value, int removeFlags, std::vector<CVyTracker*>* extra)
{
  return entsel(prompt, set, filter, pickPoint, picked, value, removeFlags, extra, true);
}

int CVyUserIOImpl::SelectInto(CVySelectionSetImplPrivate& set, int mode, int keywordMask,
                              const CVyString& selectPrompt, const CVyString& removePrompt,
                              const SelectionFilter* filter, std::vector<OdGePoint3d>& points, bool single,
                              int removeFlags)
{
  return DoSSGet(mode, &set, keywordMask, selectPrompt, removePrompt, filter, &points, single, removeFlags, nullptr);
}

// ---- Nested entity picks ----

namespace
{
// The selection mode of a nested pick's flags.
int nestedPickMode(int flags)
{
  const bool window = flags & 0x01, crossing = flags & 0x04;
  if ((flags & 0x10) || (window && crossing))
    return CVyUserIOImpl::kSelectAuto;
  if (window)
    return CVyUserIOImpl::kSelectWindow;
  if (crossing)
    return CVyUserIOImpl::kSelectCrossing;
  if (flags & 0x20)
    return CVyUserIOImpl::kSelectFence;
  if (flags & 0x40)
    return CVyUserIOImpl::kSelectWindowPolygon;
  if (flags & 0x80)
    return CVyUserIOImpl::kSelectCrossingPolygon;
  return CVyUserIOImpl::kSelectPoint;
}
} // namespace

int CVyUserIOImpl::DoNentsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                             OdGePoint3d& pickPoint, int pointGiven, OdGeMatrix3d& transform,
                             OdArray<OdDbObjectId>& containers, int nestedFlags, int removeFlags,
                             std::vector<CVyTracker*>* extra)
{
  return nentsel(prompt, set, filter, pickPoint, pointGiven, transform, containers, nestedFlags, removeFlags, extra,
                 false);
}

int CVyUserIOImpl::DoNentselCompatible(const CVyString& prompt, CVySelectionSetImplPrivate* set,
                                       const SelectionFilter* filter, OdGePoint3d& pickPoint, int pointGiven,
                                       OdGeMatrix3d& transform, OdArray<OdDbObjectId>& containers, int nestedFlags,
                                       int removeFlags, std::vector<CVyTracker*>* extra)
{
  return nentsel(prompt, set, filter, pickPoint, pointGiven, transform, containers, nestedFlags, removeFlags, extra,
                 true);
}

int CVyUserIOImpl::nentsel(const CVyString& prompt, CVySelectionSetImplPrivate* set, const SelectionFilter* filter,
                           OdGePoint3d& pickPoint, int pointGiven, OdGeMatrix3d& transform,
                           OdArray<OdDbObjectId>& containers, int nestedFlags, int removeFlags,
                           std::vector<CVyTracker*>* extra, bool compatible)
{
  transform = OdGeMatrix3d::kIdentity;
  containers.clear();
  if (!set)
    return kError;
  CVyDatabase* database = databaseOf(m_document);
  // A fresh set of the document picks in the document's drawing.
  if (!set->GetDatabase())
    set->SetDatabase(database);
  InputScope scope(this);
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->inSelect = true;
  context->inNentsel = true;
  context->inCompatibleEntsel = compatible;
  context->selectionSet = set;
  context->SetDefaultTrackers(kInputNentsel);
  const int totalBefore = set->GetTotal();
  SetSettings settings(set);
  set->SetPickStyle(0);
  set->SetRemoveFlags(removeFlags);
  set->SetFilter(filter ? *filter : CVySelectionSetImplPrivate::Filter());
  Fire_BeginNentsel();
  context->selection.set = set;
  context->selection.selectionGiven = false;
  context->selection.pointGiven = false;
  context->SetResultCallback(
    [](const OdResBufPtr& answer, int& c, CVyUserIOImpl* io) { return io->ProcessSSGet(answer, c); });
  std::vector<OdGePoint3d> points;
  if (pointGiven)
    points.push_back(pickPoint);
  // The switches of the request, put back on every way out.
  struct Switches
  {
    CVySelectionSetImplPrivate* set;
    bool nested, subentity;
    OdDbObjectId space;
    ~Switches()
    {
      set->SetNestedEntSelect(nested);
      set->SetSubentitySelection(subentity);
      set->SetSpaceId(space);
    }
  } switches{set, set->GetNestedEntSelect(), set->GetSubentitySelection(), set->GetSpaceId()};
  set->SetNestedEntSelect(true);
  set->SetSubentitySelection(true);
  // On a sheet (not inside one of its viewports) the pick is on the sheet, and through its
  // viewports into the model.
  if (set->GetSpaceId().isNull() && database && !database->IsModelLayoutActive() && database->getCVPORT() == 1)
    set->SetSpaceId(database->getActiveLayoutBTRId());

  int code = DoSSGetInternal(nestedPickMode(nestedFlags), prompt, prompt, set, filter, &points, nestedFlags, true,
                             removeFlags, extra, true);
  bool fill = false;
  if (code != kCancel) {
    if (context->selection.selectionGiven) {
      printSelection(set);
      code = kNormal;
    }
    if (context->selection.pointGiven)
      pickPoint = context->selection.point;
    if (code == kKeyword && m_userInput.isEmpty())
      code = set->GetTotal() == totalBefore ? kKeyword : kNormal;
    if (code != kKeyword && set->IsEmpty()) {
      code = kError;
      if (!points.empty())
        pickPoint = points.front();
    } else if (code == kError) {
      if (!points.empty() && !set->GetPaperSpaceResults().empty())
        pickPoint = points.front();
    } else {
      if (!points.empty()) {
        pickPoint = points.front();
        if (database)
          database->setLASTPOINTImpl(pickPoint);
      }
      fill = !set->IsEmpty();
    }
  }
  OdDbObjectIdArray path;
  if (!set->IsEmpty()) {
    OdDbObjectId innermost = set->GetAt(0);
    OdGeMatrix3d through = OdGeMatrix3d::kIdentity;
    std::vector<OdDbObjectId> references;
    if (CVyQuiescentUserIO::NestedPath(innermost, pickPoint, through, references)) {
      for (const OdDbObjectId& id : references)
        path.push_back(id);
      path.push_back(innermost);
      if (fill) {
        transform = through;
        for (const OdDbObjectId& id : references)
          containers.push_back(id);
      }
    }
  }
  Fire_EndNentsel(code, OdDbFullSubentPath(path, OdDbFullSubentPath::kNullSubentType, 0), pickPoint);
  m_printSelectResults = true;
  context->SetResultCallback({});
  settings.restore();
  if (removeFlags & 0x10)
    set->RemoveInvalid();
  return code;
}
