#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "ResBuf.h"
#include "cvyinputcontextreactor.h"
#include "cvystring.h"
#include "documents/cvyhistorylist.h"

class CVyCommandContext;
class CVyCommandToken;
class CVyDocument;
class CVyLastPointTracker;
class OdEdCommand;

// A command's two names as its history records hold them: records of the same command share
// one copy.
struct CVyHistoryNames
{
  CVyString localName;
  CVyString globalName;
  // The local name as the session's history writes it, line end included; empty without a
  // local name (the line is then made from the record's text).
  CVyString logLine;
};

// One command that ran: its names and flags, the answers given to its prompts and the commands
// nested in it.
class CVyHistoryCommand
{
public:
  // The names are shared with the other records of the same command (never null).
  CVyHistoryCommand(std::shared_ptr<const CVyHistoryNames> names, int flags)
    : m_names(std::move(names)), m_flags(flags)
  {}
  const CVyString& GetLocalName() const { return m_names->localName; }
  const CVyString& GetGlobalName() const { return m_names->globalName; }
  const CVyString& GetLogLine() const { return m_names->logLine; }
  int GetFlags() const { return m_flags; }
  void AddArgument(const CVyString& text)
  {
    // Room for a few at once: most commands take several answers.
    if (m_arguments.empty())
      m_arguments.reserve(4);
    m_arguments.push_back(text);
  }
  const std::vector<CVyString>& GetArguments() const { return m_arguments; }
  CVyHistoryCommand* AddChild(std::unique_ptr<CVyHistoryCommand> child)
  {
    m_children.push_back(std::move(child));
    return m_children.back().get();
  }
  const std::vector<std::unique_ptr<CVyHistoryCommand>>& GetChildren() const { return m_children; }
  // The line of the session's command history: the name, else the typed text.
  CVyString GetText() const;

private:
  std::shared_ptr<const CVyHistoryNames> m_names;
  int m_flags;
  std::vector<CVyString> m_arguments;
  std::vector<std::unique_ptr<CVyHistoryCommand>> m_children;
};

// What a document's user did at the command line: the tree of commands that ran (each top-level
// one also goes to the session's "history.txt"), the names of the commands for repeating the
// last one, and one list of earlier answers per kind of prompt for the arrow keys.
class CVyCommandsHistoryImpl : public CVyInputContextReactor
{
public:
  enum ListIndex
  {
    kCommandLine = 0,
    kPoints = 1,
    kAngles = 2,
    kDistances = 3,
    kOrientations = 4,
    kScaleFactors = 6,
    kStrings = 7,
    kKeywords = 8,
    kColors = 9,
    kIntegers = 10,
    kReals = 11,
    kListCount = 12
  };
  struct ResBufEqual
  {
    bool operator()(const OdResBufPtr& a, const OdResBufPtr& b) const
    {
      return a.get() == b.get() || (!a.isNull() && !b.isNull() && *a == *b);
    }
  };
  struct TextEqual
  {
    bool operator()(const CVyString& a, const CVyString& b) const { return a == b; }
  };
  using InputList = CVyHistoryImplT<OdResBufPtr, ResBufEqual>;

  explicit CVyCommandsHistoryImpl(CVyDocument* document = nullptr);
  ~CVyCommandsHistoryImpl() override;

  // Requests of the input engine.
  void BeginQuiescentState() override { Reset(); }
  void BeginGetPoint(CVyUserIO*) override { Select(kPoints); }
  void EndGetPoint(int status, CVyUserIO*, const OdGePoint3d& value) override;
  void BeginGetAngle(CVyUserIO*) override { Select(kAngles); }
  void EndGetAngle(int status, CVyUserIO*, double value) override;
  void BeginGetDistance(CVyUserIO*) override { Select(kDistances); }
  void EndGetDistance(int status, CVyUserIO*, double value) override;
  void BeginGetOrientation(CVyUserIO*) override { Select(kOrientations); }
  void EndGetOrientation(int status, CVyUserIO*, double value) override;
  void BeginGetCorner(CVyUserIO*) override { Select(kPoints); }
  void EndGetCorner(int status, CVyUserIO*, const OdGePoint3d& value) override;
  void BeginGetScaleFactor(CVyUserIO*) override { Select(kScaleFactors); }
  void EndGetScaleFactor(int status, CVyUserIO*, double value) override;
  void BeginGetString(CVyUserIO*) override { Select(kStrings); }
  void EndGetString(int status, CVyUserIO*, const CVyString& value) override;
  void BeginGetKeyword(CVyUserIO*) override { Select(kKeywords); }
  void EndGetKeyword(int status, CVyUserIO*, const CVyString& value) override;
  void BeginGetInteger(const int*, CVyUserIO*) override { Select(kIntegers); }
  void EndGetInteger(int status, CVyUserIO*, int value) override;
  void BeginGetColor(const int*, CVyUserIO*) override { Select(kColors); }
  void EndGetColor(int status, CVyUserIO*, int value) override;
  void BeginGetReal(const double*, CVyUserIO*) override { Select(kReals); }
  void EndGetReal(int status, CVyUserIO*, double value) override;

  // Every list back at its end, no request waiting.
  void Reset();

  // The command parser around each command or LISP token.
  void BeginTokenProcessing(const CVyCommandToken* token);
  void EndTokenProcessing(const CVyCommandToken*, int) {}
  // Whether the answers of the running command are recorded (not for a command that is not
  // remembered, nor inside LISP or a script).
  bool IsRecordingInput() const { return m_recordInput; }

  // Opens the record of a running command (null closes the innermost one).
  void SetCurrentCommand(OdEdCommand* command);
  // Opens a record for a typed text (an unknown command); empty closes the innermost one.
  void SetCurrentCommand(const CVyString& text);
  CVyHistoryCommand* GetCurrentCommand() const;

  CVyString GetLastCommandName(bool steps);
  // Browse the list of the waiting request (the command line's when none waits). Browsing the
  // points with withPoints shows the point in the last-point tracker; keywords are offered only
  // when they are keywords of the waiting request, in its local form.
  OdResBufPtr GetPrevHistory(bool withPoints);
  OdResBufPtr GetNextHistory(bool withPoints);
  // The point the tracker shows (a copy the history owns), or null.
  const OdGePoint3d* GetBrowsedPoint() const { return m_browsedPoint.get(); }
  CVyLastPointTracker* GetLastPointTracker() const
  {
    m_browsed = true;
    return m_lastPointTracker.get();
  }

  bool IsQuiescentMode() const { return m_current == nullptr; }
  bool IsGetPointMode() const { return m_current == &m_lists[kPoints]; }
  bool IsGetKeywordMode() const { return m_current == &m_lists[kKeywords]; }
  InputList* GetCurrentParamHistory() const
  {
    m_browsed = true;
    return m_current;
  }
  // Whoever moves a list's position through this is browsing: the next Reset must walk the lists.
  InputList& GetList(int index)
  {
    m_browsed = true;
    return m_lists[static_cast<std::size_t>(index)];
  }
  CVyHistoryImplT<CVyString, TextEqual>& GetCommandNames() { return m_commandNames; }
  const std::vector<std::unique_ptr<CVyHistoryCommand>>& GetHistoryImpl() const { return m_records; }

  // The configured record limit; 0 or less keeps every record.
  void SetMaxHistorySize(int size) { m_maxHistorySize = size; }
  void AdjustHistorySize();
  void Clear();

private:
  OdResBufPtr BrowseKeyword(bool previous);
  void ShowPoint(const OdResBufPtr& item, bool withPoints);
  void Select(int index) { m_current = &m_lists[static_cast<std::size_t>(index)]; }
  void Record(int status, int index, const OdResBufPtr& value);
  void Open(std::unique_ptr<CVyHistoryCommand> record);
  void Log(const CVyHistoryCommand& record);
  CVyCommandContext* Context() const;

  std::vector<std::unique_ptr<CVyHistoryCommand>> m_records;
  // The names of the last command recorded, shared by its next records (a script runs the same
  // command line after line); replaced when another command comes.
  std::shared_ptr<const CVyHistoryNames> m_lastNames;
  std::deque<CVyHistoryCommand*> m_open;
  CVyHistoryImplT<CVyString, TextEqual> m_commandNames;
  CVyString m_lastCommandName;
  std::vector<InputList> m_lists;
  bool m_recordInput = true;
  InputList* m_current = nullptr;
  // Set wherever a list's position may leave its end or the tracker may show a point (browsing,
  // a clear, a list or the tracker handed out): Reset walks the lists only then.
  mutable bool m_browsed = true;
  CVyDocument* m_document;
  int m_maxHistorySize = 0;
  std::unique_ptr<OdGePoint3d> m_browsedPoint;
  std::unique_ptr<CVyLastPointTracker> m_lastPointTracker;
};
