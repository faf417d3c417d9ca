/*
 * Stands in for the document manager and the services hub around a main window, recording opens,
 * closes and command lists instead of carrying them out. The fixture installs the hub and the
 * active document provider before it builds the window, and takes them down in reverse. Documents
 * added by a test go into the manager's list, from which each new iterator is filled.
 */
#include "support/mainwindow/mainwindowtestsupport.h"

#include <algorithm>
#include <cstdarg>

#include "RxObjectImpl.h"
#include "cvyaccessors.h"

namespace noru::test::mainwindow
{
namespace
{
class ListIterator : public CVyDocumentIterator
{
public:
  std::vector<CVyDocument*> list;
  size_t at = 0;
  bool Done() const override { return at >= list.size(); }
  void Step() override { ++at; }
  CVyDocument* Document() override { return Done() ? nullptr : list[at]; }
  bool Seek(CVyDocument* document) override
  {
    // A document that is not in the list leaves the position at list.size(), so Done() turns true
    // and Seek answers false.
    at = std::find(list.begin(), list.end(), document) - list.begin();
    return !Done();
  }
  void Start() override { at = 0; }
};

// The provider is a plain function without an object, so it finds the manager here; set from SetUp
// to TearDown.
CVyDocumentManager* s_manager = nullptr;
CVyDocument* activeDocument() { return s_manager ? s_manager->GetActiveDocument() : nullptr; }

QStringList readList(int type, va_list args)
{
  QStringList parts;
  // The first code is the named parameter and later ones come from va_list, up to 5000. For
  // example 5005, L"ZOOM", 5010, 3L, 5000 gives "ZOOM" and "3". An unknown code ends the reading,
  // since the type of its value is not known.
  for (; type != 5000; type = va_arg(args, int)) {
    if (type == -5002)
      parts << QStringLiteral("^C");
    else if (type == 5005)
      parts << QString::fromWCharArray(va_arg(args, const wchar_t*));
    else if (type == 5010)
      parts << QString::number(va_arg(args, long));
    else
      break;
  }
  return parts;
}
} // namespace

CVyDocument* RecordingDocumentManager::OpenDocument(const CVyString& path, OdCodePageId*, unsigned long modeOrArgs,
                                                    const OdString&)
{
  opened << path.toQString();
  // Values 0 to 3 are the mode itself; larger ones are taken as the address of an arguments
  // structure.
  openMode = modeOrArgs < 4 ? static_cast<int>(modeOrArgs) : reinterpret_cast<VyOpenDocumentArgs*>(modeOrArgs)->mode;
  return nullptr;
}

bool RecordingDocumentManager::CloseDocument(CVyDocument* document)
{
  if (refuseClose)
    return false;
  closed.push_back(document);
  documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
  // Closing the active document makes the first remaining one active, or none when the list is
  // empty.
  if (active == document)
    active = documents.empty() ? nullptr : documents.front();
  return true;
}

CVyDocumentIteratorPtr RecordingDocumentManager::NewIterator()
{
  OdSmartPtr<ListIterator> it = OdRxObjectImpl<ListIterator>::createObject();
  // The iterator walks a copy, so closing documents during the walk does not disturb its position.
  it->list = documents;
  return CVyDocumentIteratorPtr(it.get());
}

OdResBufPtr MainWindowHub::SendStringToExecute(const CVyExpressionParserData* data, int type, ...)
{
  va_list args;
  va_start(args, type);
  sent << readList(type, args).join(QLatin1Char(' '));
  va_end(args);
  // Null data counts as not allowed; the entry has the same index as its text in sent.
  hiddenAllowed.push_back(data && data->hiddenCommandAllowed);
  return OdResBufPtr();
}

void MainWindowHub::QueueExpr(const CVyExpressionParserData*, int type, ...)
{
  va_list args;
  va_start(args, type);
  queued << readList(type, args).join(QLatin1Char(' '));
  va_end(args);
}

void MainWindowTest::SetUp()
{
  hubScope = std::make_unique<SystemServicesScope>(&hub);
  s_manager = &hub.manager;
  SetActiveDocumentProvider(&activeDocument);
  window = std::make_unique<CVyMainWindowImpl>();
}

void MainWindowTest::TearDown()
{
  // The window is destroyed first, while the hub and provider are still in place for its
  // destructor.
  window.reset();
  SetActiveDocumentProvider(nullptr);
  s_manager = nullptr;
  hubScope.reset();
}

NumberedDocument& MainWindowTest::addDocument(short number, bool active)
{
  // Each document is allocated separately, so the returned reference and the manager's pointers
  // stay valid as the vector grows.
  documents.push_back(std::make_unique<OdStaticRxObject<NumberedDocument>>());
  NumberedDocument& document = *documents.back();
  document.number = number;
  documentWindows.push_back(std::make_unique<QWidget>());
  document.window = documentWindows.back().get();
  hub.manager.documents.push_back(&document);
  if (active)
    hub.manager.active = &document;
  return document;
}

bool EventTypeRecorder::saw(int type) const
{
  return std::find(types.begin(), types.end(), type) != types.end();
}
} // namespace noru::test::mainwindow
