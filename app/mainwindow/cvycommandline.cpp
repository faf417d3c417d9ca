/*
 * Runs the command line's text field: it shows prefix, echo, typed text and suffix as one document
 * and turns keys into input for the docked command window. A key press meets eventFilter first,
 * which may hold it or pass it to the completion list, and then keyPressEvent, which may offer it
 * to the dynamic input field before the line edits itself. The input is kept in the docked
 * window's context, and m_inSync tells whether that copy still matches the document. Keys typed
 * during an answered wait go into a process-wide queue and are sent again, in order, by a posted
 * event.
 */
#include "mainwindow/cvycommandline.h"
#include "services/cvynohostinstalled.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QXmlStreamReader>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "cvyaccessors.h"
#include "cvyautocompletehandler.h"
#include "cvydynamicinputtracker.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvytableeditor.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvypreferences.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "documents/cvydocumentimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "mainwindow/cvycommandwindow.h"

// Tab completion state, shared between the lines. It fills at the first Tab and stays until
// ResetCompletion.
CVyCommandLineAutocompleteHelper g_CommandLineHelper;
// Counts auto-repeated Enters in a row; an Enter pressed afresh sets it back to 0.
int enter_repeats = 0;

namespace
{
// Keys typed ahead of a command: taken by a line while an answered wait has not yet returned,
// and given to that line in the order typed once it has.
struct TypeAhead
{
  struct Key
  {
    // Turns null when the line is destroyed while its key waits; the release then drops the key.
    QPointer<CVyCommandLine> line;
    std::unique_ptr<QKeyEvent> event;
  };
  std::deque<Key> keys;
  // The answered wait's loop; null once it has returned.
  QPointer<QObject> holdFor;
  // True while a release request is in the event queue, so that one at most is pending.
  bool releasePosted = false;
  // The keys being given to a line now: they pass.
  std::vector<QEvent*> giving;
  // Posted events are being sent before an Enter reads the input: no held key may join it.
  int flushing = 0;
};

TypeAhead& typeAhead()
{
  static TypeAhead state;
  return state;
}

// Receives the posted request to give the held keys on, from whichever loop runs next.
class TypeAheadRelease : public QObject
{
public:
  static QEvent::Type Type()
  {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  static TypeAheadRelease* Get()
  {
    // The receiver is a child of the application and dies with it. The pointer then reads null,
    // and a later call makes a new receiver.
    static QPointer<TypeAheadRelease> instance;
    if (!instance)
      instance = new TypeAheadRelease(QCoreApplication::instance());
    return instance;
  }
  static void Post()
  {
    TypeAhead& state = typeAhead();
    if (state.releasePosted || !QCoreApplication::instance())
      return;
    state.releasePosted = true;
    QCoreApplication::postEvent(Get(), new QEvent(Type()));
  }

  bool event(QEvent* event) override
  {
    if (event->type() != Type())
      return QObject::event(event);
    TypeAhead& state = typeAhead();
    // Cleared first, so that the Post calls below, and those from nested loops, can queue a new
    // request.
    state.releasePosted = false;
    // An Enter is sending the posted events right now. The keys stay queued and the request goes
    // back for a later pass.
    if (state.flushing > 0) {
      Post();
      return true;
    }
    // A key given here may start another wait that sets holdFor again; the loop then stops and the
    // remaining keys stay queued for the end of that wait.
    while (!state.holdFor && !state.keys.empty()) {
      // Taken off the queue before it is sent, so that a release running in a nested loop starts
      // with the next key and cannot give this one twice.
      TypeAhead::Key key = std::move(state.keys.front());
      state.keys.pop_front();
      if (!key.line)
        continue;
      // A key that starts a command may wait in a loop of its own: the keys after it are
      // given on from there.
      if (!state.keys.empty())
        Post();
      // Marks the event for holdKey, which would otherwise put it back in the queue while other
      // keys are waiting. It is a stack because a nested loop can give keys during this send.
      state.giving.push_back(key.event.get());
      QCoreApplication::sendEvent(key.line, key.event.get());
      state.giving.pop_back();
    }
    return true;
  }

private:
  explicit TypeAheadRelease(QObject* parent) : QObject(parent) {}
};

CVyCommandLine::HistorySource& historySource()
{
  static CVyCommandLine::HistorySource source;
  return source;
}

// A missing hub, profile or preference counts as enabled, the opposite of autoCorrectEnabled.
bool historyEnabled()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesInputHistory* history = preferences ? preferences->InputHistory() : nullptr;
  return !history || history->GetEnabled();
}

bool onMainThread()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (!application)
    return false;
  // A thread's QThread stays the same for the thread's life: asked of Qt once per thread, not
  // for every update of the line.
  thread_local QThread* const current = QThread::currentThread();
  return current == application->thread();
}

// Empty when there is no profile or no alias folder, which callers take as no alias file. A
// trailing separator makes no difference: "/cfg" and "/cfg/" both lead to alias.xml directly
// inside that folder.
QString aliasFile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return QString();
  const QString folder = files->GetAliasPath().toQString();
  if (folder.isEmpty())
    return QString();
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QDir::separator()))
    path += QDir::separator();
  return QDir::toNativeSeparators(path + QStringLiteral("alias.xml"));
}

CVyAutocompleteContainer* container()
{
  CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
  return handler ? handler->getAutocompleteContainer() : nullptr;
}

CVyCommandWindow* secondWindow()
{
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  return docked ? docked->GetSecondCommandWindow() : nullptr;
}

bool listVisible(const CVyAutocompleteContainer* list)
{
  return list && list->listView() && list->listView()->isVisible();
}

int dynamicInputMode()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  // Without host services the mode reads as 0, which dynamicInputTracker treats as off, as it does
  // a negative mode.
  return host ? host->getDYNMODE() : 0;
}

// The field beside the cursor of the document while dynamic input is on, or null.
CVyDynamicInputTracker* dynamicInputTracker(CVyDocument* document)
{
  return document && dynamicInputMode() > 0 ? CVyDynamicInputTracker::GetTracker(document) : nullptr;
}

} // namespace

// The event must be a focus event, since it is cast without a check. Only a mouse click or a
// window activation moves the keyboard to the line, and only while the docked window floats as a
// window of its own.
void CVyCommandLine::TakeKeyboardFromTracker(QEvent* event)
{
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason)
    return;
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  if (CVyDynamicInputTracker* tracker = dynamicInputTracker(ACTIVE_DOCUMENT()))
    if (docked && docked->isWindow())
      tracker->setFocusToCmdExternally(true);
}

namespace
{
// The standard prompt's name with its colon, as the line shows it before the typed text.
QString commandPromptText()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  QString name = host ? QString::fromStdWString(host->getCMDLNTEXT().str()) : QString();
  if (name.isEmpty())
    name = QStringLiteral("Command");
  // The blank after the colon counts: slot_handleSelectionChanged uses this text's length to find
  // where the typed part begins.
  return name + QStringLiteral(": ");
}

// The display text of a list item up to its first blank.
QString candidateOf(const QModelIndex& index)
{
  const QString text = index.data(Qt::DisplayRole).toString();
  // "LINE x" gives "LINE"; a text without a blank is used whole.
  const int blank = text.indexOf(QLatin1Char(' '));
  return blank < 0 ? text : text.left(blank);
}

// Off unless the preference can be reached and is set, so a missing profile never changes what the
// user typed.
bool autoCorrectEnabled()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesAutocomplete* settings = preferences ? preferences->AutocompleteSettings() : nullptr;
  return settings && settings->GetAutoCorrect();
}

// Appends to the candidate list, so it must run only while built is false. The names are kept in
// upper case because CompleteCommandName compares them with upper-cased input.
void buildCandidates()
{
  QStringList& names = g_CommandLineHelper.candidates;
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    for (OdRxIteratorPtr it = stack->newIterator(); !it.isNull() && !it->done(); it->next()) {
      OdEdCommandPtr command = OdEdCommand::cast(it->object());
      if (!command.isNull())
        names << QString::fromStdWString(command->localName().str()).toUpper();
    }
  }
  const QString path = aliasFile();
  if (!path.isEmpty())
    CVyCommandLine::ReadAliasNames(path, names);
  // Repeated Tabs offer the matches in this order.
  std::sort(names.begin(), names.end());
  // Set even when no name was found, so the sources are not read again at every Tab.
  g_CommandLineHelper.built = true;
}
} // namespace

// The source in force is kept before it is replaced, and the destructor puts it back. Nested
// scopes must therefore end in the reverse order of their creation.
CVyCommandLine::HistorySourceScope::HistorySourceScope(HistorySource source) : m_previous(historySource())
{
  historySource() = std::move(source);
}

CVyCommandLine::HistorySourceScope::~HistorySourceScope() { historySource() = std::move(m_previous); }

bool CVyCommandLine::HasHistorySource() { return static_cast<bool>(historySource()); }

void CVyCommandLine::ReadAliasNames(const QString& path, QStringList& names)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QXmlStreamReader xml(&file);
  xml.setNamespaceProcessing(true);
  // The root element has depth 1, so only record elements directly below it are read; one nested
  // deeper is passed over.
  int depth = 0;
  QStringList found;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (depth == 2 && xml.name() == QLatin1String("record")) {
        const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
        if (!alias.isEmpty())
          found << alias.toUpper();
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    }
  }
  // A malformed file still gives the records read before the fault.
  names << found;
}

// Puts the history entry before or after the current one into the line, or into the field beside
// the cursor when a tracker is given. It does nothing with Shift held, without a document or
// source, or with the history switched off.
void CVyCommandLine::browseHistory(bool previous, Qt::KeyboardModifiers modifiers,
                                   CVyDynamicInputTracker* tracker)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  if (!historySource())
    VyNoHostInstalled("CVyCommandLine::HistorySource");
  if (!active || (modifiers & Qt::ShiftModifier) || !historyEnabled() || !historySource())
    return;
  const OdResBuf* entry = historySource()(active, previous);
  CVyDatabase* database = active->GetVyDatabase();
  if (!database)
    return;
  // Stays empty when the source has no entry, so the line is cleared.
  CVyString text;
  if (entry)
    CVyUtils::ConvertToString(text, entry, database->GetUnitsFormatter(), 0);
  if (!tracker) {
    // Signals are blocked so that browsing does not open the completion list through textChanged.
    SetUserInput(text, true);
  } else if (entry) {
    tracker->SetSwitchToKeywordInput(true, text);
  } else if (!previous) {
    // Going forward past the last entry with a tracker takes two steps: the first shows the
    // keyword list, and once the field takes keywords the next returns it to pointer input.
    if (!tracker->GetSwitchToKeywordInput()) {
      tracker->showKeywordList(true);
    } else {
      tracker->SetSwitchToPointerInput(true);
      tracker->updateTracker(nullptr);
    }
  }
}

// Decides who gets a key. The answer is the tracker that may take it, or null when it belongs to
// the line; consumed means the key is already dealt with and the caller must stop.
CVyDynamicInputTracker* CVyCommandLine::chooseTracker(QKeyEvent* event, bool& consumed)
{
  consumed = false;
  CVyDocument* active = ACTIVE_DOCUMENT();
  if (!active)
    return nullptr;
  auto* inputPoints = dynamic_cast<CVyInputPointManagerImpl*>(active->GetVyUserIO());
  if (inputPoints) {
    // The trackers are updated with this key before the hit test data is read, so that the skip
    // flag is asked after the update.
    inputPoints->UpdateTrackers(event);
    if (inputPoints->GetHitTestInfo().GetSkipKeyboardInput()) {
      consumed = true;
      return nullptr;
    }
  }
  if (CVyTableEditor::IsInTableEdit(active) && CVyTableEditor::GetSkipLastKeyboardInput()) {
    consumed = true;
    return nullptr;
  }
  CVyDynamicInputTracker* tracker = dynamicInputTracker(active);
  const bool inputEmpty = GetUserInput().isEmpty();
  // While the line has no focus, the field stays a candidate only if the line is empty and the
  // keyboard was not handed to the line from outside.
  if (tracker && !hasFocus() && !(inputEmpty && !tracker->getFocusToCmdExternally()))
    tracker = nullptr;
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  bool overSecond = false;
  // The widget under the cursor is usually a child of this line, so the search climbs its parents
  // until it meets the line itself.
  if (m_isSecondWindow)
    for (QWidget* widget = under ? under->parentWidget() : nullptr; widget && !overSecond; widget = widget->parentWidget())
      overSecond = widget == this;
  QWidget* drawing = active->GetVyDocumentWindow();
  if (under != drawing && (overSecond || hasFocus())) {
    if (tracker && (overSecond || !tracker->isControlOpenedForEditing()))
      tracker = nullptr;
    // Up and Down are left for browseHistory, which needs the tracker. Other keys go to the field
    // at once, and those it declines fall to the line.
    if (tracker && event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
      if (tracker->sendEvent(event)) {
        consumed = true;
        return nullptr;
      }
      tracker = nullptr;
    }
    return tracker;
  }
  // Over another widget the field keeps the keys only while it is being edited; over the
  // drawing it keeps them (the keys the drawing wants were skipped above).
  if (tracker && under && under != drawing && !tracker->isControlOpenedForEditing())
    tracker = nullptr;
  // Text already begun in the line keeps the following keys there, even with the cursor over the
  // drawing.
  if (tracker && (!inputEmpty || tracker->getFocusToCmdExternally()))
    tracker = nullptr;
  return tracker;
}

// Moves the pending input into the echo and clears it. With a token the echo grows: "1," and token
// "2" give "1,2". Without one it is replaced by the typed text. The result refers to the member,
// so it lasts only as long as this object.
CVyString& CVyInputLineData::FlushDynamicInputToken()
{
  if (!token.isEmpty()) {
    echo += token;
    token = CVyString();
  } else {
    echo = typed;
  }
  typed = CVyString();
  return echo;
}

CVyCommandLine::CVyCommandLine(QWidget* parent) : QTextEdit(parent)
{
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAcceptDrops(false);
  setAcceptRichText(false);
  // UpdateCommandLine rebuilds the whole document, so undo steps would reach back across prompts.
  document()->setUndoRedoEnabled(false);
  verticalScrollBar()->blockSignals(true);
  // Read before it is set to 0. The margin moves to the viewport's left and right sides only, so
  // CalculateHeight measures the text without a margin.
  const int margin = static_cast<int>(document()->documentMargin());
  document()->setDocumentMargin(0);
  setViewportMargins(margin, 0, margin, 0);
  // The line filters its own events, so eventFilter sees a key press before event() and
  // keyPressEvent do.
  installEventFilter(this);
  connect(this, &QTextEdit::textChanged, this, &CVyCommandLine::onCommandLineTextChanged);
  if (!CVyAutocompleteHandler::getInstance())
    CVyAutocompleteHandler::create();
}

// Holds the keys from now until waitLoop is destroyed; null is ignored. A later call replaces the
// loop waited for, and the end of the earlier one then releases nothing, because the release finds
// holdFor still set.
void CVyCommandLine::HoldKeysUntilEnded(QObject* waitLoop)
{
  if (!waitLoop)
    return;
  TypeAhead& state = typeAhead();
  state.holdFor = waitLoop;
  QObject::connect(waitLoop, &QObject::destroyed, TypeAheadRelease::Get(), [] { TypeAheadRelease::Post(); });
}

int CVyCommandLine::HeldKeyCount() { return static_cast<int>(typeAhead().keys.size()); }

bool CVyCommandLine::holdKey(QKeyEvent* event)
{
  TypeAhead& state = typeAhead();
  // A key is also held when no wait is left but older keys are still queued, or it would overtake
  // them. A key being given on passes.
  if ((!state.holdFor && state.keys.empty()) ||
      std::find(state.giving.begin(), state.giving.end(), event) != state.giving.end())
    return false;
  // The queue needs a copy of its own, since the sender's event does not outlive its delivery.
  state.keys.push_back({this, std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(),
                                                          event->nativeScanCode(), event->nativeVirtualKey(),
                                                          event->nativeModifiers(), event->text(),
                                                          event->isAutoRepeat(), event->count())});
  event->accept();
  // No loop's end will start the release in this case, so it is requested here.
  if (!state.holdFor)
    TypeAheadRelease::Post();
  return true;
}

// Both the docked and the second window's line read the docked window's context, so they share one
// input. It is null without a docked window, and callers must test for that.
CVyCommandWindowContext* CVyCommandLine::GetContext() const
{
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  return docked ? docked->GetContext() : nullptr;
}

void CVyCommandLine::UpdateCommandLine(bool blockInputSignals)
{
  if (!onMainThread())
    return;
  CVyCommandWindowContext* context = GetContext();
  if (!context)
    return;
  // SetUserInput sets this flag to get its text shown even while the completion list is open.
  if (!m_inSetUserInput) {
    CVyAutocompleteContainer* list = container();
    CVyCommandWindow* second = secondWindow();
    if (listVisible(list) && (list->owner() == this || (second && list->owner() == second))) {
      // The list shows what is being typed; the line is not rebuilt under it.
      context->typed = context->token = context->suffix = CVyString();
      return;
    }
  }
  // The rebuild is left to the docked window. Marking the line in sync makes GetUserInput read the
  // context meanwhile instead of the outdated document.
  if (context->postponed) {
    if (CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow())
      docked->Invalidate();
    m_inSync = true;
    return;
  }
  // A copy, because the signals sent during the rebuild can run code that changes the context.
  const CVyInputLineData data = context->GetLineData();
  QTextDocument* doc = document();
  const bool wasBlocked = doc->signalsBlocked();
  // Prefix and echo go in silently. The typed text is inserted after the signals are restored, so
  // textChanged reports it unless the caller asked for silence.
  doc->blockSignals(true);
  doc->clear();
  QTextCursor cursor(doc);
  cursor.insertHtml(data.prefix.toQString());
  cursor.insertText(data.echo.toQString());
  // The two positions enclose the typed text. With a prefix and echo of 9 characters and "LI"
  // typed, the first is 9 and the last 11; the suffix lies beyond both.
  m_firstCursorPosition = cursor.position();
  doc->blockSignals(wasBlocked);
  if (blockInputSignals)
    doc->blockSignals(true);
  cursor.insertText(data.typed.toQString());
  m_lastCursorPosition = cursor.position();
  cursor.insertHtml(data.suffix.toQString());
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  // The second window's line takes over the input start, so that it separates prompt and input at
  // the same place.
  if (docked && docked->GetCommandLine() == this && docked->GetSecondCommandWindow())
    docked->GetSecondCommandWindow()->GetCommandLine()->SetFirstCursorPosition(m_firstCursorPosition);
  m_inSync = true;
  m_characterCount = doc->characterCount();
  QTextCursor at(doc);
  // The document's character count includes its closing paragraph mark, so the last valid cursor
  // position is one less.
  at.setPosition(std::min(m_lastCursorPosition, doc->characterCount() - 1));
  setTextCursor(at);
  ensureCursorVisible();
  if (blockInputSignals)
    doc->blockSignals(wasBlocked);
}

const CVyString& CVyCommandLine::GetUserInput()
{
  // Static, so that the reference returned without a context stays valid.
  static const CVyString empty;
  CVyCommandWindowContext* context = GetContext();
  if (!context)
    return empty;
  // The user has edited the document since the last sync, so the text between the two positions is
  // read back. The token is dropped because it belonged to the earlier text.
  if (!m_inSync) {
    context->typed = CVyString();
    context->token = CVyString();
    QTextCursor cursor(document());
    const int last = std::min(m_lastCursorPosition, document()->characterCount() - 1);
    const int first = std::min(m_firstCursorPosition, last);
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    // A paragraph break inside the selection reads as a line feed.
    context->typed = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    m_inSync = true;
  }
  // A token, such as an automatic correction, takes precedence over the typed text. The reference
  // points into the context and changes with it.
  return context->token.isEmpty() ? context->typed : context->token;
}

void CVyCommandLine::SetUserInput(const CVyString& text, bool blockInputSignals)
{
  CVyCommandWindowContext* context = GetContext();
  if (!context)
    return;
  context->typed = text;
  // Postponing is switched off and m_inSetUserInput switched on, so that neither early return in
  // UpdateCommandLine keeps the text from being shown. Both get their old values back rather than
  // a fixed one, because signals can lead to a nested call.
  const bool postponed = context->postponed;
  const bool inSet = m_inSetUserInput;
  context->postponed = false;
  m_inSetUserInput = true;
  UpdateCommandLine(blockInputSignals);
  // The context may have gone while the change was handed on.
  if (CVyCommandWindowContext* still = GetContext())
    still->postponed = postponed;
  m_inSetUserInput = inSet;
}

void CVyCommandLine::InvalidateInput()
{
  const int count = document()->characterCount();
  // The input's end moves by the change in length: with the end at 11 and the count going from 12
  // to 14, it becomes 13. Text removed in front of the input start cannot pull the end below that
  // start.
  m_lastCursorPosition += count - m_characterCount;
  m_lastCursorPosition = std::max(m_lastCursorPosition, m_firstCursorPosition);
  m_characterCount = count;
  m_inSync = false;
}

void CVyCommandLine::SetAutoCompleteText(const CVyString& text)
{
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  // The token is what GetUserInput answers first, so this text is handed on at Return while the
  // line still shows the typed one. An empty text cancels it.
  if (CVyCommandWindowContext* context = docked ? docked->GetContext() : nullptr)
    context->token = text;
}

CVyString CVyCommandLine::GetPrefix() const
{
  CVyCommandWindowContext* context = GetContext();
  return context ? context->prefix : CVyString();
}

CVyString CVyCommandLine::GetSuffix() const
{
  CVyCommandWindowContext* context = GetContext();
  return context ? context->suffix : CVyString();
}

int CVyCommandLine::CalculateHeight() const
{
  return static_cast<int>(document()->documentLayout()->documentSize().height());
}

// Drops the candidates as well, so the next Tab reads commands and aliases afresh.
void CVyCommandLine::ResetCompletion() { g_CommandLineHelper = CVyCommandLineAutocompleteHelper(); }

void CVyCommandLine::CompleteCommandName()
{
  const QString text = GetUserInput().toQString().toUpper();
  if (!g_CommandLineHelper.built)
    buildCandidates();
  CVyCommandLineAutocompleteHelper& helper = g_CommandLineHelper;
  // Input equal to the last offer means Tab was pressed again. With LINE and LIST as matches, "LI"
  // gives LINE, then LIST, and then index 2 modulo 2 leads back to LINE. Any other text starts a
  // new search.
  if (text == helper.lastShown) {
    ++helper.index;
  } else {
    helper.matches.clear();
    for (const QString& name : helper.candidates)
      if (name.startsWith(text))
        helper.matches << name;
    helper.index = 0;
  }
  // The test for no matches also keeps the modulo from dividing by zero.
  helper.lastShown = helper.matches.isEmpty() ? QString() : helper.matches.at(helper.index % helper.matches.size());
  if (!helper.lastShown.isEmpty())
    SetUserInput(CVyString(helper.lastShown), false);
}

void CVyCommandLine::onCommandLineTextChanged()
{
  CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
  if (!handler)
    return;
  CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow();
  CVyCommandWindow* second = secondWindow();
  QWidget* target = nullptr;
  QWidget* companion = nullptr;
  // One line at a time feeds the completion list: the second window's while the text window is
  // visible, otherwise the docked one. The other line leaves here.
  if (docked && docked->IsTextWindowVisible()) {
    if (!m_isSecondWindow || !second || !(second->isActiveWindow() || second->isWindow()))
      return;
    target = second;
    companion = this;
  } else {
    if (m_isSecondWindow)
      return;
    target = this;
  }
  CVyAutocompleteContainer* list = handler->getAutocompleteContainer();
  // A list made for another owner is taken down and built again for this target.
  if (list && list->owner() != target) {
    handler->popWidgetFromAutocomplete(target, companion);
    handler->removeAutocompleteContainer(true);
    list = nullptr;
  }
  if (!list)
    list = handler->createAutocompleteContainer(target);
  if (!m_isSecondWindow && !isVisible())
    return;
  if (list->owner() != target || list->isConnectionRemoved())
    handler->pushWidgetInAutocomplete(target, companion);
  // The list filters by the input alone: "Command: LI" is passed on as "LI".
  handler->displayList(toPlainText().remove(commandPromptText()), true);
}

bool CVyCommandLine::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != this || event->type() != QEvent::KeyPress)
    return QTextEdit::eventFilter(watched, event);
  // Comes first so that a held key touches neither the list nor m_deleting; it passes through here
  // again when it is given on.
  if (holdKey(static_cast<QKeyEvent*>(event)))
    return true;
  m_deleting = false;
  CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
  CVyAutocompleteContainer* list = container();
  if (!handler || !list || list->isConnectionRemoved())
    return QTextEdit::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  list->setListInteraction(false);
  if (listVisible(list)) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Moving keys steer the visible list and do not reach the line, provided the list belongs to
      // this line or to the second window.
      if (list->owner() == this || (secondWindow() && list->owner() == secondWindow())) {
        QCoreApplication::sendEvent(list->listView(), event);
        return true;
      }
      break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // These keys close the list and still go on to the line, which acts on them.
      list->listView()->hide();
      break;
    default:
      break;
    }
  }
  // Deleting is remembered so that slot_handleSelectionChanged does not fill in again what the
  // user is removing.
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
    handler->removedAutoCompleteListNotification();
  else if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
    m_deleting = true;
  return QTextEdit::eventFilter(watched, event);
}

void CVyCommandLine::slot_itemEntered(const QModelIndex& index)
{
  if (index.isValid())
    m_deleting = false;
}

void CVyCommandLine::slot_handleSelectionChanged(const QItemSelection& selection)
{
  CVyAutocompleteContainer* list = container();
  if (!list)
    return;
  if (selection.isEmpty()) {
    SetAutoCompleteText(CVyString());
    return;
  }
  // While deleting, nothing is completed. Otherwise it takes either the auto-correct preference or
  // a user moving through the list.
  if (m_deleting || (!autoCorrectEnabled() && !list->isNavigating()))
    return;
  const QModelIndexList indexes = selection.indexes();
  const QString candidate = candidateOf(indexes.last());
  const QString typed = list->filterText();
  if (!candidate.startsWith(typed, Qt::CaseInsensitive) && !list->isNavigating()) {
    // The line keeps what was typed; Return hands on the correction.
    SetAutoCompleteText(CVyString(candidate));
    return;
  }
  SetAutoCompleteText(CVyString());
  if (list->isListInteraction()) {
    window()->activateWindow();
    return;
  }
  CVyCommandWindow* second = secondWindow();
  if (list->owner() != this && !(second && list->owner() == second))
    return;
  SetUserInput(CVyString(candidate), true);
  // With "Command: " and "LI" typed, LINE makes a text of 13 characters. The selection starts at
  // 11, and its end of 15 is cut to 13, so "NE" is selected and the next typed character replaces
  // it.
  const int start = commandPromptText().size() + typed.size();
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min(start, document()->characterCount() - 1));
  cursor.setPosition(std::min(start + candidate.size(), document()->characterCount() - 1), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  window()->activateWindow();
}

void CVyCommandLine::slot_processSearchItem(const QModelIndex& index)
{
  CVyAutocompleteContainer* list = container();
  // Only a left click runs the item; any other way of getting here leaves the line alone.
  if (!list || QApplication::mouseButtons() != Qt::LeftButton)
    return;
  list->setListInteraction(false);
  if (!index.isValid() || !list->listView())
    return;
  const QString candidate = candidateOf(index);
  SetUserInput(CVyString(candidate), m_isSecondWindow);
  list->listView()->hide();
  // The line feed ends the input, just as the Return key does in keyPressEvent.
  if (CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow())
    docked->ProcessUIInput(CVyString(candidate) + CVyString(L"\n"));
}

bool CVyCommandLine::event(QEvent* event)
{
  if (event->type() == QEvent::FocusIn)
    TakeKeyboardFromTracker(event);
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    CVyAutocompleteContainer* list = container();
    // A click elsewhere or a popup closes the open list, and the focus event ends here without
    // reaching the text edit. A right click, or work in the list itself, does not count.
    if ((reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) && listVisible(list) &&
        QApplication::mouseButtons() != Qt::RightButton && !list->isListInteraction()) {
      CVyAutocompleteHandler::getInstance()->hideList();
      return true;
    }
  }
  // Qt asks here whether the line wants a key before a shortcut gets it. Accepting delivers it as
  // a normal key press; ignoring, the starting point below, leaves it to the shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    event->ignore();
    if (mods & Qt::ControlModifier) {
      if (key->key() == Qt::Key_Z || key->key() == Qt::Key_A) {
        event->accept();
        return true;
      }
      // The text edit sets the accepted flag itself, so it runs first and the decision below
      // overrides it.
      QTextEdit::event(event);
      const QMimeData* mime = QApplication::clipboard()->mimeData();
      if (key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_Insert)
        event->setAccepted(textCursor().hasSelection());
      else if (key->key() == Qt::Key_V)
        event->setAccepted(mime && mime->hasText() && !mime->text().isEmpty() && !mime->hasUrls());
      return true;
    }
    if (mods & Qt::ShiftModifier) {
      QTextEdit::event(event);
      if (key->key() == Qt::Key_Asterisk || key->key() == Qt::Key_Insert ||
          ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && hasFocus()))
        event->accept();
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      QTextEdit::event(event);
      // With nothing typed, Delete is left to the program's shortcuts.
      if (GetUserInput().isEmpty())
        event->ignore();
    }
    return true;
  }
  return QTextEdit::event(event);
}

void CVyCommandLine::keyPressEvent(QKeyEvent* event)
{
  // The line shows a new prompt only at the next paint; a key typed before it must not join
  // the answer already given.
  if (CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow())
    if (docked->GetCommandLine() == this)
      docked->WritePending();
  bool consumed = false;
  CVyDynamicInputTracker* tracker = chooseTracker(event, consumed);
  if (consumed) {
    event->accept();
    return;
  }
  // Tracker first: the field beside the cursor may take the key.
  const bool inputEmpty = GetUserInput().isEmpty();
  // Calling this hands the key to the field, so each branch calls it once at most. It is false
  // without a tracker.
  const auto trackerTook = [&] { return tracker && tracker->processEvent(event, true, !inputEmpty); };
  CVyDocument* active = ACTIVE_DOCUMENT();
  const int position = textCursor().position();
  switch (event->key()) {
  case Qt::Key_Escape:
    if (active) {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->SendStringToExecute(nullptr, -5002, 5000);
      if (tracker) {
        QWidget* drawing = active->GetVyDocumentWindow();
        CVySystemServices* hub = GetVySystemServices();
        CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
        // With the field in use, Escape also activates the drawing's window, or the main frame
        // when there is no such window.
        if (QWidget* target = drawing ? drawing : (frame ? frame->GetVyWidget() : nullptr))
          target->activateWindow();
      }
    }
    break;
  case Qt::Key_Tab:
    CompleteCommandName();
    break;
  case Qt::Key_Backtab:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    break;
  case Qt::Key_Up:
  case Qt::Key_Down:
    browseHistory(event->key() == Qt::Key_Up, event->modifiers(), tracker);
    break;
  case Qt::Key_Backspace:
    if (trackerTook())
      break;
    if (position > m_firstCursorPosition) {
      QTextEdit::keyPressEvent(event);
    } else if (position == m_firstCursorPosition && active) {
      // At the input start Backspace takes back text already handed on but not yet consumed.
      auto* impl = dynamic_cast<CVyDocumentImpl*>(active);
      CVyCommandWindowContext* context = GetContext();
      if (impl && context && !impl->GetExecutionString().isEmpty()) {
        CVyString& execution = impl->GetExecutionString();
        // With "12" in both the execution string and the echo, each becomes "1", the input start
        // moves left by one, and the text edit then removes the character shown. With an empty
        // echo only the execution string gets shorter.
        execution = CVyString(execution.toQString().chopped(1));
        if (!context->echo.isEmpty()) {
          context->echo = CVyString(context->echo.toQString().chopped(1));
          --m_firstCursorPosition;
          QTextEdit::keyPressEvent(event);
        }
      }
    }
    break;
  case Qt::Key_Return:
  case Qt::Key_Enter: {
    if (tracker && tracker->processEvent(event, false, false))
      break;
    // What was posted to the line lands before the input is read; the window system's events
    // wait (keys typed after this Return would join this input, and the keyboard's state would
    // run ahead of the keys still queued, giving them the wrong Shift).
    ++typeAhead().flushing;
    QCoreApplication::sendPostedEvents();
    --typeAhead().flushing;
    if (event->isAutoRepeat()) {
      // Four repeats of a held Enter pass, with counts 0 to 3; from the fifth on they are dropped
      // until Enter is pressed afresh.
      if (enter_repeats++ > 3)
        break;
    } else {
      enter_repeats = 0;
    }
    if (CVyCommandWindow* docked = CVyCommandWindow::GetDockedWindow())
      docked->ProcessUIInput(GetUserInput() + CVyString(L"\n"));
    break;
  }
  case Qt::Key_Home: {
    QTextCursor cursor = textCursor();
    // Home stops at the input start, not at the start of the prompt.
    cursor.setPosition(m_firstCursorPosition);
    setTextCursor(cursor);
    break;
  }
  case Qt::Key_End: {
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_lastCursorPosition);
    setTextCursor(cursor);
    break;
  }
  case Qt::Key_Left:
    // The cursor cannot move left into the prompt.
    if (!trackerTook() && position > m_firstCursorPosition)
      QTextEdit::keyPressEvent(event);
    break;
  case Qt::Key_Right:
    // At the end of the input the key still passes when text is selected, so that the selection
    // can be cleared.
    if (!trackerTook() && (position < m_lastCursorPosition || textCursor().hasSelection()))
      QTextEdit::keyPressEvent(event);
    break;
  case Qt::Key_Space:
    if (event->modifiers() == Qt::NoModifier)
      QTextEdit::keyPressEvent(event);
    break;
  case Qt::Key_A:
    // Ctrl+A is kept from the text edit, whose select-all would take in the prompt as well.
    if (!trackerTook() && !(event->modifiers() & Qt::ControlModifier))
      QTextEdit::keyPressEvent(event);
    break;
  default: {
    if (event->matches(QKeySequence::Paste)) {
      const QMimeData* mime = QApplication::clipboard()->mimeData();
      // A clipboard that also carries URLs, as copied files do, is not pasted as text.
      if (mime && mime->hasText() && mime->hasUrls())
        break;
    }
    if (trackerTook())
      break;
    // Nothing is typed into the prompt: the cursor goes back to the input first.
    if (position < m_firstCursorPosition && !event->text().isEmpty()) {
      QTextCursor cursor = textCursor();
      cursor.setPosition(m_lastCursorPosition);
      setTextCursor(cursor);
    }
    if (event->modifiers() != Qt::ControlModifier)
      QTextEdit::keyPressEvent(event);
    break;
  }
  }
  // Accepted whatever the branch did, so that the key does not travel on to a parent widget.
  event->accept();
}

void CVyCommandLine::inputMethodEvent(QInputMethodEvent* event)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVyDynamicInputTracker* tracker = dynamicInputMode() >= 1 ? dynamicInputTracker(active) : nullptr;
  // Composed text goes to the field only while the line lacks the focus and there is something to
  // hand over; if the field declines it, the line takes it.
  if (tracker && QApplication::focusWidget() != this &&
      (!event->preeditString().isEmpty() || !event->commitString().isEmpty()) && tracker->inputMethodEvent(event)) {
    event->accept();
    return;
  }
  QTextEdit::inputMethodEvent(event);
}

void CVyCommandLine::resizeEvent(QResizeEvent* event)
{
  QTextEdit::resizeEvent(event);
  QScrollBar* bar = verticalScrollBar();
  // The base class has updated the range by now. The view is set to its middle: a range of 0 to 10
  // gives 5.
  bar->setValue((bar->minimum() + bar->maximum()) / 2);
}
