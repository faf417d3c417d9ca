/*
 * Replaces documents, their manager, the services hub and the event filter's host, so that a test
 * can run code against them and then inspect what was asked. Calls are recorded in public vectors,
 * mostly as short text lines, and public fields set beforehand decide what the doubles answer. The
 * hub contains the document manager and hands it out; the manager walks the documents a test has
 * put in its list, without owning them.
 */
#pragma once

// Doubles for the application object's tests: open documents with a drawing window, a document
// manager that knows them, a hub that records what it was asked to run, and a host of the
// filter that stands for the input point manager and the command processor's marks.

#include <algorithm>
#include <string>
#include <vector>

#include <QEvent>
#include <QWidget>

#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "startup/cvyeventfilterhost.h"
#include "support/fakesystemservices.h"

namespace noru::test::startup
{
// Only the window is real; the database, view and other parts are null, so code under test must
// get by without them. The window is a QWidget, so a QApplication has to exist before a document
// is made.
class Document : public CVyDocument
{
public:
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  // Points into this object, so the window lives exactly as long as the document and the caller
  // must not delete it.
  QWidget* GetVyDocumentWindow() override { return &window; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}

  QWidget window;
};
using StaticDocument = OdStaticRxObject<Document>;

class DocumentManager : public CVyDocumentManager
{
public:
  // Raw pointers that are not owned: the documents must outlive the manager's use of them.
  std::vector<CVyDocument*> open;
  CVyDocument* active = nullptr;
  // "open:<name>:<mode>" and "new:<template>" of every call, in order.
  std::vector<std::string> calls;
  // The answer to the recording open and new calls. While null it looks like a failed open; when
  // set, it is still not added to the open list or made active.
  CVyDocument* opened = nullptr;

  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId*, unsigned long modeOrArgs,
                            const OdString&) override
  {
    // The integer carries the address of an argument structure, so callers must pass such an
    // address or 0, never a plain mode number.
    const auto* args = reinterpret_cast<const VyOpenDocumentArgs*>(modeOrArgs);
    // Writes the document number as a last part, as in open:a.dwg:1:0. Without arguments the mode
    // is -1, which tells that case apart from a real mode 0.
    calls.push_back("open:" + path.toQString().toStdString() + ":" + std::to_string(args ? args->mode : -1) +
                    ":" + std::to_string(args ? args->documentNumber : 0));
    return opened;
  }
  CVyDocument* NewDocument(const CVyString& templateName, unsigned long, const OdString&,
                           const CVyString&) override
  {
    calls.push_back("new:" + templateName.toQString().toStdString());
    return opened;
  }

  // Walks its own copy of the list, so documents added or removed during the walk neither shift it
  // nor show up in it.
  class Iterator : public CVyDocumentIterator
  {
  public:
    void init(std::vector<CVyDocument*> documents) { m_documents = std::move(documents); }
    bool Done() const override { return m_at >= m_documents.size(); }
    void Step() override { ++m_at; }
    CVyDocument* Document() override { return Done() ? nullptr : m_documents[m_at]; }
    bool Seek(CVyDocument* document) override
    {
      // For an unknown document find gives the end, so with three documents the position becomes
      // 3. Done is then true, the result is false, and Document gives null until Start is called
      // or another Seek succeeds.
      m_at = std::find(m_documents.begin(), m_documents.end(), document) - m_documents.begin();
      return !Done();
    }
    void Start() override { m_at = 0; }

  private:
    std::vector<CVyDocument*> m_documents;
    size_t m_at = 0;
  };

  // This overload and the next leave no entry in calls, so a test that expects one has to reach
  // the recording overloads above.
  CVyDocument* NewDocument(const CVyString&) override { return nullptr; }
  CVyDocument* OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&) override { return nullptr; }
  void SetActiveDocument(CVyDocument* document) override { active = document; }
  CVyDocument* GetActiveDocument() override { return active; }
  bool CloseDocument(CVyDocument*) override { return false; }
  CVyDocument* GetVyDocument(const OdDbDatabase*) override { return nullptr; }
  int GetDocumentCount() const override { return static_cast<int>(open.size()); }
  void AddReactor(CVyDocumentManagerReactor*) override {}
  void RemoveReactor(CVyDocumentManagerReactor*) override {}
  CVyDocumentIteratorPtr NewIterator() override
  {
    OdSmartPtr<Iterator> it = OdRxObjectImpl<Iterator>::createObject();
    it->init(open);
    // The returned pointer takes its own reference, so the iterator survives the end of the local
    // one.
    return CVyDocumentIteratorPtr(it.get());
  }
};

// A hub that records the texts and chains it is asked to run.
class RecordingHub : public FakeSystemServices
{
public:
  // Shared by the three overloads below, in call order; the prefix text:, list: or chain: tells
  // which one was used.
  std::vector<std::string> runs;
  DocumentManager documents;
  // Returned by each of the three overloads. It is null until a test sets it.
  OdResBufPtr answer;

  CVyDocumentManager* GetVyDocumentManager() override { return &documents; }
  OdResBufPtr SendStringToExecute(const CVyString& text, const CVyExpressionParserData*) override
  {
    runs.push_back("text:" + text.toQString().toStdString());
    return answer;
  }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override
  {
    std::string line = "list:";
    va_list args;
    va_start(args, type);
    // The named parameter is already the first code, and RTNONE ends the list. A caller who
    // forgets it makes the loop read past the arguments.
    while (type != RTNONE) {
      line += std::to_string(type);
      // Only a string code is followed by a value, so one string LINE gives list:<code>=LINE, with
      // the comma at the end. Codes of other kinds must be passed without data, or their data
      // would be read as the next code.
      if (type == OdResBuf::kRtString)
        line += "=" + QString::fromWCharArray(va_arg(args, const wchar_t*)).toStdString();
      line += ",";
      type = va_arg(args, int);
    }
    va_end(args);
    (void)data;
    runs.push_back(line);
    return answer;
  }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    // Records only the string of the first link, plus a mark when hidden commands are allowed, as
    // in chain:hidden:LINE. A null chain leaves just the prefix.
    runs.push_back(std::string("chain:") + (data && data->hiddenCommandAllowed ? "hidden:" : "") +
                   (chain.isNull() ? std::string() : QString::fromWCharArray(chain->getString().c_str()).toStdString()));
    return answer;
  }
};

// Stands for the input point manager, the active view and the command processor's marks.
class FilterHost : public CVyEventFilterHost
{
public:
  // Keeps the event's type and not its pointer, since the event may be gone by the time a test
  // looks.
  std::vector<std::pair<CVyDocument*, int>> trackerEvents;
  OdGePoint3d finalPoint{1, 2, 0};
  // The defaults describe the plain case: the view takes the point, and no command, touch mode or
  // skip gets in the way. A test changes only the field it is about.
  bool viewAccepts = true;
  bool interruptible = false;
  bool touch = false;
  bool skip = false;

  void UpdateTrackers(CVyDocument* document, QEvent* event) override
  {
    trackerEvents.emplace_back(document, static_cast<int>(event->type()));
  }
  bool HasInputPointManager(CVyDocument*) override { return true; }
  OdGePoint3d GetFinalPoint(CVyDocument*) override { return finalPoint; }
  bool ActiveViewAcceptsPoint(CVyDocument*, const QPoint&) override { return viewAccepts; }
  bool IsInterruptibleCommandRunning(CVyDocument*) override { return interruptible; }
  bool IsTouchScreenMode() override { return touch; }
  // Reading the mark also clears it: after a test sets skip, the first call gives true and the
  // next one false.
  bool TakeSkipCurrentInputPoint(CVyDocument*) override
  {
    const bool was = skip;
    skip = false;
    return was;
  }
};
} // namespace noru::test::startup
