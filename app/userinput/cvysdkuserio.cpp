#include "userinput/cvysdkuserio.h"

#include <QStringList>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvycolorrequest.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhittestinfo.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "userinput/cvykeptforever.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// A command's question starts a line of its own on the command line, as the engine's own
// composed prompts do; an empty prompt stays empty.
CVyString encodedOnce(const OdString& prompt) { return CVyString(prompt).EncodePrompt(); }

// The first prompts and keyword lists a session asks with (most ask with a few dozen all told)
// stay to its end: requests then hand them on without counting references, an atomic step each
// time. Past that many, entries come and go in a small cache.
constexpr std::size_t kKeptForever = 64;

// Commands ask with the same few prompts request after request: each is encoded once. A request
// holds its prompt by a shared reference, since one nested in it may push entries out meanwhile;
// it reads as the text for as long as the call that asks with it lasts.
class EncodedPrompt
{
public:
  explicit EncodedPrompt(std::shared_ptr<const CVyString> text) : m_text(std::move(text)) {}
  operator const CVyString&() const { return *m_text; }
  // Without an owner where the text is kept to the end.
  const std::shared_ptr<const CVyString>& shared() const { return m_text; }

private:
  std::shared_ptr<const CVyString> m_text;
};

EncodedPrompt encoded(const OdString& prompt)
{
  using Entry = std::pair<std::wstring, std::shared_ptr<const CVyString>>;
  thread_local std::vector<Entry> kept;
  thread_local std::vector<Entry> known;
  const std::wstring& key = prompt.str();
  for (const auto& entry : kept)
    if (entry.first == key)
      return EncodedPrompt(entry.second);
  if (kept.size() < kKeptForever) {
    kept.emplace_back(key, VyKeptForever(std::make_shared<const CVyString>(encodedOnce(prompt))));
    return EncodedPrompt(kept.back().second);
  }
  for (const auto& entry : known)
    if (entry.first == key)
      return EncodedPrompt(entry.second);
  if (known.size() >= 16)
    known.clear();
  known.emplace_back(key, std::make_shared<const CVyString>(encodedOnce(prompt)));
  return EncodedPrompt(known.back().second);
}

// A keyword list as a request uses it: split, and its initget data for the given flags.
struct PreparedKeywords
{
  CVyKeywordArray keywords;
  InitgetData initget;
};

// The rules of one keyword list, worked out afresh.
std::unique_ptr<PreparedKeywords> makePrepared(const OdString& keywords, int flags)
{
  auto made = std::make_unique<PreparedKeywords>();
  made->keywords = CVySdkUserIO::SplitKeywords(keywords);
  made->initget.flags = flags;
  std::vector<CVyString> global, local;
  std::vector<CVyInitgetKeyword> pairs;
  for (int i = 0; i < made->keywords.size(); ++i) {
    global.push_back(made->keywords.global(i));
    local.push_back(made->keywords.local(i));
    pairs.push_back(CVyInitgetKeyword{made->keywords.global(i), made->keywords.local(i)});
  }
  made->initget.keywords = pairs;
  made->initget.resolver.SetKeywords(global, local);
  return made;
}

// Kept to the end, with the lists its copies share: copying its initget data counts no
// references either.
std::shared_ptr<const PreparedKeywords> keptPrepared(const OdString& keywords, int flags)
{
  std::unique_ptr<PreparedKeywords> made = makePrepared(keywords, flags);
  made->initget.keywords.KeepForever();
  made->initget.resolver.KeepForever();
  return VyKeptForever(std::shared_ptr<const PreparedKeywords>(std::move(made)));
}

// Built once per list and flags; shared, since a request nested in another (a transparent
// command) may push out the entry the outer one still uses.
std::shared_ptr<const PreparedKeywords> preparedKeywords(const OdString& keywords, int flags)
{
  // Most requests have neither keywords nor flags.
  if (flags == 0 && keywords.isEmpty()) {
    static const std::shared_ptr<const PreparedKeywords>* const none =
      new std::shared_ptr<const PreparedKeywords>(keptPrepared(OdString(), 0));
    return *none;
  }
  using Entry = std::pair<std::pair<std::wstring, int>, std::shared_ptr<const PreparedKeywords>>;
  thread_local std::vector<Entry> kept;
  thread_local std::vector<Entry> known;
  for (const auto& entry : kept)
    if (entry.first.second == flags && entry.first.first == keywords.str())
      return entry.second;
  if (kept.size() < kKeptForever) {
    kept.emplace_back(std::make_pair(keywords.str(), flags), keptPrepared(keywords, flags));
    return kept.back().second;
  }
  for (const auto& entry : known)
    if (entry.first.second == flags && entry.first.first == keywords.str())
      return entry.second;
  std::shared_ptr<const PreparedKeywords> made(makePrepared(keywords, flags));
  if (known.size() >= 16)
    known.clear();
  known.emplace_back(std::make_pair(keywords.str(), flags), made);
  return made;
}

// A kind of point request (its prompt and keyword list) whose encoded prompt and rules are
// both kept to the end: the two are looked up at once, and held by plain pointers.
struct PointRequestKind
{
  std::wstring prompt;
  std::wstring keywords;
  const CVyString* encoded;
  const PreparedKeywords* prepared;
};

[[noreturn]] void fail(const char* text)
{
  throw OdError(OdString(QString::fromLatin1(text).toStdWString().c_str()));
}

// The keyword as the command named it: its global name without the "_" that marks it.
OdString sdkKeyword(const CVyString& global)
{
  const QString text = global.toQString();
  return CVyString(text.startsWith(QLatin1Char('_')) ? text.mid(1) : text).toOdString();
}
} // namespace

CVyDDUserTracker::CVyDDUserTracker(CVyDocument* document, OdEdInputTracker* tracker)
  : CVyEdInputTracker(document, tracker), m_sdk(tracker), m_engineTracker(dynamic_cast<CVyTracker*>(tracker))
{}

int CVyDDUserTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  return m_engineTracker ? m_engineTracker->Update(context, hit) : CVyEdInputTracker::Update(context, hit);
}

bool CVyDDUserTracker::DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  return m_engineTracker ? m_engineTracker->DoAction(context, hit) : CVyEdInputTracker::DoAction(context, hit);
}

void CVyDDUserTracker::DrawTracker(CVyTrackerContext* context)
{
  CVyEdInputTracker::DrawTracker(context);
  if (m_engineTracker && context) {
    m_engineTracker->DrawDDTracker(context);
    m_engineTracker->DrawTracker(context);
  }
}

int CVyDDUserTracker::addDrawables(OdGsView* view) { return m_sdk ? m_sdk->addDrawables(view) : 0; }

void CVyDDUserTracker::removeDrawables(OdGsView* view)
{
  if (m_sdk)
    m_sdk->removeDrawables(view);
}

CVyDDPointTracker::CVyDDPointTracker(CVyDocument* document, OdEdPointTracker* tracker)
  : CVyDDUserTracker(document, tracker), m_point(tracker)
{}

void CVyDDPointTracker::setValue(const OdGePoint3d& value)
{
  CVyDDUserTracker::setValue(value);
  if (m_point)
    m_point->setValue(value);
}

int CVyDDPointTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  // The SDK tracker draws at the point it was last given: without this, at the origin.
  if (hit)
    setValue(hit->GetCursor().GetFinalPoint());
  return CVyDDUserTracker::Update(context, hit);
}

CVySdkUserIO::CVySdkUserIO(CVyUserIOImpl* engine) : m_engine(engine) {}

CVyKeywordArray CVySdkUserIO::SplitKeywords(const OdString& keywords)
{
  // Commands ask with the same few keyword lists request after request: each is split once.
  thread_local std::vector<std::pair<std::wstring, CVyKeywordArray>> split;
  std::wstring key = keywords.str();
  for (const auto& known : split)
    if (known.first == key)
      return known.second;
  if (split.size() >= 16)
    split.clear();
  split.emplace_back(std::move(key), splitKeywords(keywords));
  return split.back().second;
}

CVyKeywordArray CVySdkUserIO::splitKeywords(const OdString& keywords)
{
  CVyKeywordArray result;
  const QString text = CVyString(keywords).toQString();
  const int underscore = text.indexOf(QLatin1Char('_'));
  if (underscore < 0) {
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      result.push_back(CVyString(QStringLiteral("_") + word), CVyString(word));
    return result;
  }
  const QStringList local = text.left(underscore).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QStringList global = text.mid(underscore + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (local.size() != global.size())
    return result;
  for (int i = 0; i < local.size(); ++i)
    result.push_back(CVyString(QStringLiteral("_") + global[i]), CVyString(local[i]));
  return result;
}

bool CVySdkUserIO::ProcessResult(int code, const CVyKeywordArray& keywords) const
{
  if (code == CVyUserIOImpl::kCancel)
    throw OdEdCancel();
  if (code == CVyUserIOImpl::kKeyword) {
    const CVyString& input = m_engine->GetUserInput();
    if (!input.isEmpty())
      for (int i = 0; i < keywords.size(); ++i)
        if (keywords.global(i).equalNoCase(input))
          throw OdEdKeyword(i, sdkKeyword(keywords.global(i)));
    return true;
  }
  return code == CVyUserIOImpl::kNormal;
}

void CVySdkUserIO::ThrowIfEmpty(int code, int options) const
{
  if ((options & OdEd::kInpThrowEmpty) && code == CVyUserIOImpl::kKeyword &&
      m_engine->GetUserInput().isEmpty())
    throw OdEdEmptyInput();
}

void CVySdkUserIO::install(const CVyKeywordArray& keywords, int flags) const
{
  std::vector<CVyString> global, local;
  for (int i = 0; i < keywords.size(); ++i) {
    global.push_back(keywords.global(i));
    local.push_back(keywords.local(i));
  }
  m_engine->Initget(flags, global, local);
}

int CVySdkUserIO::getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex, int options,
                             OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  const CVyString def = defaultIndex >= 0 && defaultIndex < k.size() ? k.global(defaultIndex) : CVyString();
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  CVyString answer;
  const int r = m_engine->GetKeyword(encoded(prompt), def, answer, &wrapped);
  ThrowIfEmpty(r, options);
  try {
    if (r == CVyUserIOImpl::kNormal) {
      // The keyword request answers with the global name (the default's in upper case).
      for (int i = 0; i < k.size(); ++i)
        if (k.global(i).equalNoCase(answer))
          return i;
      ProcessResult(CVyUserIOImpl::kKeyword, k);
      fail("error in getKeyword()");
    }
    if (ProcessResult(r, k))
      return -1;
  } catch (const OdEdKeyword& keyword) {
    return keyword.keywordIndex();
  }
  fail("error in getKeyword()");
}

int CVySdkUserIO::getInt(const OdString& prompt, int options, int defaultValue, const OdString& keywords,
                         OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  int value = defaultValue;
  const int r = m_engine->GetInt(encoded(prompt), &defaultValue, &value, nullptr, &wrapped);
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getInt()");
  return value;
}

double CVySdkUserIO::getReal(const OdString& prompt, int options, double defaultValue,
                             const OdString& keywords, OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  double value = defaultValue;
  const int r = m_engine->GetDouble(encoded(prompt), &defaultValue, &value, nullptr, &wrapped);
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getReal()");
  return value;
}

OdString CVySdkUserIO::getString(const OdString& prompt, int options, const OdString& defaultValue,
                                 const OdString& keywords, OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  CVyString value(defaultValue);
  const int r =
    m_engine->GetString((options & 1) != 0, encoded(prompt), CVyString(defaultValue), value, &wrapped);
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getString()");
  // An empty answer without a default leaves the value empty; a keyword of no SDK list is the
  // text itself.
  return value.toOdString();
}

void CVySdkUserIO::putString(const OdString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text), m_engine->GetVyDocumentImpl(), false);
}

std::shared_ptr<OdCmColor> CVySdkUserIO::getCmColor(const OdString& prompt, int, const OdCmColor*,
                                                    const OdString&, OdEdInputTracker*)
{
  OdCmColor color;
  const int r = GetColor(m_engine, color, true, true, CVyString(prompt), true, false);
  if (!ProcessResult(r, CVyKeywordArray()))
    fail("error in getCmColor()");
  return std::make_shared<OdCmColor>(color);
}

OdString CVySdkUserIO::getFilePath(const OdString& prompt, int options, const OdString& dialogCaption,
                                   const OdString& defaultExtension, const OdString& fileName,
                                   const OdString& filter, const OdString& keywords, OdEdInputTracker*)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  QString dialogFilter = CVyString(filter).toQString();
  dialogFilter.replace(QLatin1Char('|'), QLatin1Char('&'));
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr;
  bool useDialog = services ? services->getFILEDIA() : true;
  CVyString answer;
  const auto type = (options & 1) ? CVyUserIO::kFileNameSave : CVyUserIO::kFileNameOpen;
  const int r =
    m_engine->GetFileName(useDialog, encoded(prompt), CVyString(fileName), nullptr, &answer, 0, type,
                          CVyString(dialogCaption), CVyString(defaultExtension), CVyString(dialogFilter));
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getFilePath()");
  return answer.toOdString();
}

// SDK commands share the drawing's LASTPOINT with the program's own requests.
OdGePoint3d CVySdkUserIO::getLASTPOINT() const
{
  CVyDocument* document = m_engine->GetVyDocumentImpl();
  const CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database ? database->getLASTPOINT() : OdGePoint3d(0.0, 0.0, 0.0);
}

void CVySdkUserIO::setLASTPOINT(const OdGePoint3d& point)
{
  CVyDocument* document = m_engine->GetVyDocumentImpl();
  if (CVyDatabase* database = document ? document->GetVyDatabase() : nullptr)
    database->setLASTPOINTImpl(point);
}

OdEdPointTrackerPtr CVySdkUserIO::createRubberBand(const OdGePoint3d&) { return OdEdPointTrackerPtr(); }

OdEdPointTrackerPtr CVySdkUserIO::createRectFrame(const OdGePoint3d&) { return OdEdPointTrackerPtr(); }

OdGePoint3d CVySdkUserIO::getPoint(const OdString& prompt, int options, const OdGePoint3d* basePoint,
                                   const OdString& keywords, OdEdPointTracker* tracker)
{
  OdGePoint3d point(0.0, 0.0, 0.0);
  if (!getPointOrEmpty(point, prompt, basePoint, keywords, tracker) && (options & OdEd::kInpThrowEmpty))
    throw OdEdEmptyInput();
  return point;
}

bool CVySdkUserIO::getPointOrEmpty(OdGePoint3d& point, const OdString& prompt, const OdGePoint3d* basePoint,
                                   const OdString& keywords, OdEdPointTracker* tracker)
{
  thread_local std::vector<PointRequestKind> kinds;
  const CVyString* text = nullptr;
  const PreparedKeywords* prepared = nullptr;
  for (const PointRequestKind& kind : kinds)
    if (kind.prompt == prompt.str() && kind.keywords == keywords.str()) {
      text = kind.encoded;
      prepared = kind.prepared;
      break;
    }
  // Held for the request where either is not kept (a nested request may push it out meanwhile).
  std::shared_ptr<const PreparedKeywords> heldRules;
  std::shared_ptr<const CVyString> heldText;
  if (!text) {
    heldRules = preparedKeywords(keywords, 0);
    heldText = encoded(prompt).shared();
    prepared = heldRules.get();
    text = heldText.get();
    if (heldRules.use_count() == 0 && heldText.use_count() == 0 && kinds.size() < kKeptForever)
      kinds.push_back(PointRequestKind{prompt.str(), keywords.str(), text, prepared});
  }
  m_engine->Initget(prepared->initget);
  // Without the command's own tracker a wrapper would draw and hear nothing: the request then has
  // only its own (the rubber band from the base point).
  int r;
  if (tracker) {
    CVyDDPointTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
    r = m_engine->GetPoint(*text, nullptr, basePoint, point, &wrapped);
  } else {
    r = m_engine->GetPoint(*text, nullptr, basePoint, point, nullptr);
  }
  if (r == CVyUserIOImpl::kNormal) {
    m_engine->FollowRunningSnap(basePoint, point);
    m_engine->SettleDeferred(basePoint, point);
  }
  if (r == CVyUserIOImpl::kKeyword && m_engine->GetUserInput().isEmpty())
    return false;
  if (!ProcessResult(r, prepared->keywords))
    fail("error in getPoint()");
  return true;
}

bool CVySdkUserIO::takeDeferredBase(OdGePoint3d& base) { return m_engine->TakeDeferredBase(base); }

bool CVySdkUserIO::getDistOrEmpty(double& distance, const OdString& prompt, const OdGePoint3d& basePoint)
{
  install(CVyKeywordArray(), 0);
  double value = 0.0;
  const int r = m_engine->GetDist(encoded(prompt), nullptr, &basePoint, &value, nullptr, nullptr);
  if (r == CVyUserIOImpl::kKeyword && m_engine->GetUserInput().isEmpty())
    return false;
  if (!ProcessResult(r, CVyKeywordArray()))
    fail("error in getDist()");
  distance = value;
  return true;
}

double CVySdkUserIO::getAngle(const OdString& prompt, int options, double defaultValue,
                              const OdString& keywords, OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  double value = defaultValue;
  const int r = m_engine->GetAngle(encoded(prompt), &defaultValue, nullptr, &value, nullptr, &wrapped);
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getAngle()");
  return value;
}

double CVySdkUserIO::getDist(const OdString& prompt, int options, double defaultValue,
                             const OdString& keywords, OdEdInputTracker* tracker)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 0);
  CVyDDUserTracker wrapped(m_engine->GetVyDocumentImpl(), tracker);
  double value = defaultValue;
  const int r = m_engine->GetDist(encoded(prompt), &defaultValue, nullptr, &value, nullptr, &wrapped);
  ThrowIfEmpty(r, options);
  if (!ProcessResult(r, k))
    fail("error in getDist()");
  return value;
}

// The SDK's pickfirst set is the document's main selection set.
void CVySdkUserIO::setPickfirst(OdDbSelectionSet* selection)
{
  CVySelectionSetImplPrivate* main = m_engine->GetMainSelectionSet();
  if (!main)
    return;
  std::vector<OdDbObjectId> ids;
  if (selection) {
    const OdDbObjectIdArray given = selection->objectIdArray();
    ids.assign(given.begin(), given.end());
  }
  main->SetIdArray(ids);
}

OdSmartPtr<OdDbSelectionSet> CVySdkUserIO::pickfirst()
{
  CVySelectionSetImplPrivate* main = m_engine->GetMainSelectionSet();
  CVyDocument* document = m_engine->GetVyDocumentImpl();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!main || !database)
    return OdSmartPtr<OdDbSelectionSet>();
  OdSmartPtr<OdDbSelectionSet> result = OdDbSelectionSet::createObject(database);
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : main->GetIds())
    ids.push_back(id);
  result->append(ids);
  return result;
}

OdCmColor CVySdkUserIO::getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*)
{
  return OdCmColor();
}

OdSmartPtr<OdDbSelectionSet> CVySdkUserIO::select(const OdString& prompt, int options, const OdDbSelectionSet*,
                                                  const OdString& keywords, OdEdInputTracker*,
                                                  OdGePoint3dArray*)
{
  const CVyKeywordArray k = SplitKeywords(keywords);
  install(k, 8);
  CVyDocument* document = m_engine->GetVyDocumentImpl();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    fail("error in select()");
  OdSmartPtr<OdDbSelectionSet> result = OdDbSelectionSet::createObject(database);
  CVySelectionSetImplPrivate set(document, false, false);
  set.SetDatabase(database);
  std::vector<OdGePoint3d> points;
  const int r =
    m_engine->DoSSGet(1, &set, 0x7f1ff, encoded(prompt), CVyString(), nullptr, &points,
                      (options & OdEd::kSelSinglePass) != 0, 0x79, nullptr);
  if (r != CVyUserIOImpl::kNone && !ProcessResult(r, k))
    fail("error in select()");
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : set.GetIds())
    ids.push_back(id);
  result->append(ids);
  return result;
}

OdEdUserIO* CVyUserIOImpl::GetSdkUserIO()
{
  if (!m_sdkUserIO)
    m_sdkUserIO = std::make_shared<OdStaticRxObject<CVySdkUserIO>>(this);
  return m_sdkUserIO.get();
}
