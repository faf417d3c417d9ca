#include "documents/cvycommandshistoryimpl.h"

#include "EdCommand.h"
#include "RxInit.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvysession.h"
#include "cvysystemservices.h"
#include "cvyusertrackers.h"
#include "userinput/cvykeywordsresolver.h"
#include "userinput/cvyuserioimpl.h"
#include "cvycachedcast.h"

namespace
{
// The command keeps its answers and itself out of the history.
constexpr OdInt32 kNotRemembered = 0x00800000;
// The command is the program's own (a click's selection, a grip's snap): Enter and the menus'
// Repeat offer the last command the user ran instead.
constexpr OdInt32 kNoRepeat = 0x00000010;
// The host's DEBUGMODE2 bit that keeps the session's command history file closed.
constexpr int kNoHistoryFile = 0x2000;

OdResBufPtr textEntry(const CVyString& text)
{
  OdResBufPtr entry = OdResBuf::newRb(OdResBuf::kRtString);
  entry->setString(text.toOdString());
  return entry;
}

OdResBufPtr realEntry(int type, double value)
{
  OdResBufPtr entry = OdResBuf::newRb(type);
  entry->setDouble(value);
  return entry;
}

OdResBufPtr longEntry(int value)
{
  OdResBufPtr entry = OdResBuf::newRb(OdResBuf::kRtInt32);
  entry->setInt32(value);
  return entry;
}

OdResBufPtr pointEntry(const OdGePoint3d& value)
{
  OdResBufPtr entry = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  entry->setPoint3d(value);
  return entry;
}

CVyString trimmedToken(const CVyString& text)
{
  std::wstring name = text.str();
  while (!name.empty() && name.back() == L' ')
    name.pop_back();
  while (!name.empty() && name.back() == L'\n')
    name.pop_back();
  return CVyString(std::move(name));
}

// A record's line in the session's history: a line end unless it ends with one or a blank.
void endLogLine(std::wstring& text)
{
  if (text.empty() || (text.back() != L'\n' && text.back() != L' '))
    text += L'\n';
}

CVyString logLineOf(const std::wstring& localName)
{
  if (localName.empty())
    return CVyString();
  std::wstring line = localName;
  endLogLine(line);
  return CVyString(std::move(line));
}

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? VyCachedCast<CVyHostAppServices>(hub->GetHostAppServices()) : nullptr;
}
} // namespace

CVyString CVyHistoryCommand::GetText() const
{
  if (!GetLocalName().isEmpty())
    return GetLocalName();
  std::wstring text;
  for (const CVyString& argument : m_arguments)
    text += argument.str();
  return CVyString(std::move(text));
}

CVyCommandsHistoryImpl::CVyCommandsHistoryImpl(CVyDocument* document)
  : m_lists(kListCount), m_document(document), m_lastPointTracker(new CVyLastPointTracker())
{}

CVyCommandsHistoryImpl::~CVyCommandsHistoryImpl()
{
  m_open.clear();
  // A long session's records, one per command, are left to the process's end where it ends.
  odrxLeaveToProcessEnd(m_records);
  m_records.clear();
}

CVyCommandContext* CVyCommandsHistoryImpl::Context() const
{
  return m_document ? m_document->GetCommandContext() : nullptr;
}

void CVyCommandsHistoryImpl::Reset()
{
  m_current = nullptr;
  // Only browsing moves a list off its end and shows a point (an Add puts its list back at the
  // end): with nothing browsed since the last reset, every list is at its end and no point shows.
  if (!m_browsed)
    return;
  m_browsed = false;
  for (InputList& list : m_lists)
    list.ToEnd();
  ShowPoint(OdResBufPtr(), false);
}

// Only a normal answer is kept, and only while input is recorded: the callers make its entry
// only then.
void CVyCommandsHistoryImpl::Record(int status, int index, const OdResBufPtr& value)
{
  if (status == RTNORM && m_recordInput)
    m_lists[static_cast<std::size_t>(index)].Add(value);
  Reset();
}

void CVyCommandsHistoryImpl::EndGetPoint(int status, CVyUserIO*, const OdGePoint3d& value)
{
  Record(status, kPoints, status == RTNORM && m_recordInput ? pointEntry(value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetCorner(int status, CVyUserIO*, const OdGePoint3d& value)
{
  Record(status, kPoints, status == RTNORM && m_recordInput ? pointEntry(value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetAngle(int status, CVyUserIO*, double value)
{
  Record(status, kAngles,
         status == RTNORM && m_recordInput ? realEntry(OdResBuf::kRtAngle, value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetOrientation(int status, CVyUserIO*, double value)
{
  Record(status, kOrientations,
         status == RTNORM && m_recordInput ? realEntry(OdResBuf::kRtAngle, value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetDistance(int status, CVyUserIO*, double value)
{
  Record(status, kDistances,
         status == RTNORM && m_recordInput ? realEntry(OdResBuf::kRtDouble, value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetScaleFactor(int status, CVyUserIO*, double value)
{
  Record(status, kScaleFactors,
         status == RTNORM && m_recordInput ? realEntry(OdResBuf::kRtDouble, value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetReal(int status, CVyUserIO*, double value)
{
  Record(status, kReals,
         status == RTNORM && m_recordInput ? realEntry(OdResBuf::kRtDouble, value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetString(int status, CVyUserIO*, const CVyString& value)
{
  Record(status, kStrings, status == RTNORM && m_recordInput ? textEntry(value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetKeyword(int status, CVyUserIO*, const CVyString& value)
{
  Record(status, kKeywords, status == RTNORM && m_recordInput ? textEntry(value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetInteger(int status, CVyUserIO*, int value)
{
  Record(status, kIntegers, status == RTNORM && m_recordInput ? longEntry(value) : OdResBufPtr());
}
void CVyCommandsHistoryImpl::EndGetColor(int status, CVyUserIO*, int value)
{
  Record(status, kColors, status == RTNORM && m_recordInput ? longEntry(value) : OdResBufPtr());
}

void CVyCommandsHistoryImpl::BeginTokenProcessing(const CVyCommandToken* token)
{
  if (!token)
    return;
  CVyCommandContext* context = Context();
  const bool lisp = context && context->IsLISPActive();
  const bool script = context && context->IsScriptActive();
  const bool quiescent = !context || context->IsQuiescent();
  OdEdCommand* command = token->GetCommand();
  bool remembered = false;
  if (command) {
    const bool keeps = (command->flags() & kNotRemembered) == 0;
    m_recordInput = keeps && !lisp && !script;
    remembered = keeps && !lisp && quiescent && (command->flags() & kNoRepeat) == 0;
  } else if (token->IsLISP()) {
    m_recordInput = !lisp && !script;
  } else {
    m_recordInput = false;
    if (quiescent)
      m_lists[kCommandLine].Add(textEntry(trimmedToken(token->GetToken())));
  }

  // The token holds the command's local name already; the typed text is trimmed only without one.
  // The token's name is used where it lies, without a copy per command.
  const bool namedCommand = command && !token->IsSetVarCommand() && !token->IsLISPRegisteredCommand();
  CVyString owned;
  const CVyString* name = &owned;
  if (namedCommand) {
    const CVyString& commandName = token->GetCommandName();
    if (!commandName.isEmpty() && commandName[0] == L'+' && commandName.compare(L"+OPTIONS") != 0)
      owned = commandName.mid(1);
    else
      name = &commandName;
  } else {
    owned = trimmedToken(token->GetToken());
  }
  // A script repeats one command: its name is there already.
  if (remembered && quiescent && m_lastCommandName.str() != name->str())
    m_lastCommandName = *name;

  if (!m_recordInput)
    return;
  if (quiescent && command)
    m_commandNames.Add(*name);
  if (token->IsLISP() && !command && name->toQString().startsWith(QStringLiteral("(C:"))) {
    QString text = name->toQString().mid(3);
    text.chop(1);
    owned = CVyString(text);
    name = &owned;
  }
  m_lists[kCommandLine].Add(textEntry(*name));
  if (m_current && m_current != &m_lists[kCommandLine])
    m_current->Add(textEntry(*name));
}

void CVyCommandsHistoryImpl::Open(std::unique_ptr<CVyHistoryCommand> record)
{
  CVyHistoryCommand* opened = nullptr;
  if (!m_open.empty()) {
    opened = m_open.back()->AddChild(std::move(record));
  } else {
    m_records.push_back(std::move(record));
    opened = m_records.back().get();
    Log(*opened);
  }
  m_open.push_back(opened);
  AdjustHistorySize();
}

void CVyCommandsHistoryImpl::SetCurrentCommand(OdEdCommand* command)
{
  if (!command) {
    if (!m_open.empty())
      m_open.pop_back();
    return;
  }
  // The command's kept names, copied only when they differ from the last record's.
  OdString localScratch, globalScratch;
  const OdString& local = VyLocalNameOf(command, localScratch);
  const OdString& global = VyGlobalNameOf(command, globalScratch);
  if (!m_lastNames || m_lastNames->localName.str() != local.str() ||
      m_lastNames->globalName.str() != global.str())
    m_lastNames = std::make_shared<const CVyHistoryNames>(
      CVyHistoryNames{CVyString(local), CVyString(global), logLineOf(local.str())});
  Open(std::make_unique<CVyHistoryCommand>(m_lastNames, command->flags()));
}

void CVyCommandsHistoryImpl::SetCurrentCommand(const CVyString& text)
{
  if (text.isEmpty()) {
    if (!m_open.empty())
      m_open.pop_back();
    return;
  }
  static const std::shared_ptr<const CVyHistoryNames> unnamed = std::make_shared<const CVyHistoryNames>();
  auto record = std::make_unique<CVyHistoryCommand>(unnamed, -1);
  record->AddArgument(text);
  Open(std::move(record));
}

CVyHistoryCommand* CVyCommandsHistoryImpl::GetCurrentCommand() const
{
  return m_open.empty() ? nullptr : m_open.back();
}

void CVyCommandsHistoryImpl::Log(const CVyHistoryCommand& record)
{
  if (CVyHostAppServices* host = hostServices()) {
    if (host->getDEBUGMODE2() & kNoHistoryFile)
      return;
  }
  CVySession* session = vySession();
  if (!session)
    return;
  // A command's record writes the line its names keep made.
  if (!record.GetLogLine().isEmpty()) {
    session->CmdHistory(record.GetLogLine());
    return;
  }
  // A record without a name (a typed text) is written through one buffer kept for every line.
  thread_local CVyString line;
  std::wstring& text = line.str();
  text = std::move(record.GetText().str());
  endLogLine(text);
  session->CmdHistory(line);
}

void CVyCommandsHistoryImpl::AdjustHistorySize()
{
  if (m_maxHistorySize <= 0 || m_records.size() <= static_cast<std::size_t>(m_maxHistorySize * 1.2))
    return;
  const std::size_t keep = static_cast<std::size_t>(m_maxHistorySize) + m_open.size();
  if (m_records.size() > keep)
    m_records.erase(m_records.begin(),
                    m_records.begin() + static_cast<std::ptrdiff_t>(m_records.size() - keep));
}

void CVyCommandsHistoryImpl::Clear()
{
  m_commandNames.Clear();
  for (InputList& list : m_lists)
    list.Clear();
  // A cleared list keeps its old position until the next reset.
  m_browsed = true;
}

CVyString CVyCommandsHistoryImpl::GetLastCommandName(bool steps)
{
  if (!steps)
    return m_lastCommandName;
  CVyString name;
  if (!m_commandNames.Prev(name))
    return CVyString();
  m_commandNames.ToEnd();
  return name;
}

OdResBufPtr CVyCommandsHistoryImpl::GetPrevHistory(bool withPoints)
{
  if (!m_document || !m_document->GetVyDatabase())
    return OdResBufPtr();
  m_browsed = true;
  if (IsGetKeywordMode())
    return BrowseKeyword(true);
  InputList& list = m_current ? *m_current : m_lists[kCommandLine];
  OdResBufPtr item;
  if (!list.Prev(item))
    item = OdResBufPtr();
  if (IsGetPointMode())
    ShowPoint(item, withPoints);
  return item;
}

OdResBufPtr CVyCommandsHistoryImpl::GetNextHistory(bool withPoints)
{
  if (!m_document || !m_document->GetVyDatabase())
    return OdResBufPtr();
  m_browsed = true;
  if (IsGetKeywordMode())
    return BrowseKeyword(false);
  InputList& list = m_current ? *m_current : m_lists[kCommandLine];
  OdResBufPtr item;
  if (!list.Next(item))
    item = OdResBufPtr();
  if (IsGetPointMode())
    ShowPoint(item, withPoints);
  return item;
}

void CVyCommandsHistoryImpl::ShowPoint(const OdResBufPtr& item, bool withPoints)
{
  if (withPoints && !item.isNull() && item->restype() == OdResBuf::kRt3dPoint)
    m_browsedPoint.reset(new OdGePoint3d(item->getPoint3d()));
  else
    m_browsedPoint.reset();
  m_lastPointTracker->SetPoint(m_browsedPoint.get());
}

OdResBufPtr CVyCommandsHistoryImpl::BrowseKeyword(bool previous)
{
  auto* engine = dynamic_cast<CVyUserIOImpl*>(m_document->GetVyUserIO());
  const CVyKeywordsResolver* resolver = engine ? engine->GetKeywordsResolver() : nullptr;
  InputList& list = m_lists[kKeywords];
  OdResBufPtr item;
  // Only answers that are keywords of the waiting request are offered, in their local form.
  auto hit = [resolver](const OdResBufPtr& entry, CVyString& local) {
    return resolver && !entry.isNull() && entry->restype() == OdResBuf::kRtString &&
           resolver->GetLocalKeyword(CVyString(entry->getString()), local);
  };
  CVyString local;
  if (previous) {
    while (list.Prev(item)) {
      if (hit(item, local))
        return textEntry(local);
      if (list.Position() == 0)
        return BrowseKeyword(false);
    }
    return OdResBufPtr();
  }
  while (list.Next(item)) {
    if (hit(item, local))
      return textEntry(local);
  }
  return OdResBufPtr();
}
