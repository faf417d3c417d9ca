/*
 * Shows a command line below its output history and keeps one context of prompt pieces, input and
 * waiting lines per document. AddPrompt splits incoming text at newlines: finished lines go to
 * WriteToOutput, the rest stays in the context for the input line. While the current context is
 * postponed, output lines queue up until a paint, a hide or a document switch flushes them. Typed
 * text travels the other way, from OnInputChanged to ProcessUIInput, which sends it for execution.
 * SwitchDocumentContext sets the document all of this works on, and an optional second window
 * shares the docked window's input text and output.
 */
#include "mainwindow/cvycommandwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include "cvymainwindowhelpers.h"
#include "ResBuf.h"
#include "cvyautocompletehandler.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyexpressionparser.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "mainwindow/cvyoutputwindow.h"
#include "startup/cvyapplication.h"
#include "startup/cvyeventfilter.h"
#include "startup/cvymodaleventloop.h"

namespace
{
// Set by the first window built with isSecond false and cleared when that window is destroyed. The
// second window and the static queries reach the shared state through it, so each use has to allow
// for null.
CVyCommandWindow* s_docked = nullptr;
const int kLastPromptLimit = 32767;

// Also false while no application object exists, so AddPrompt drops text that arrives before
// start-up or after shutdown as well as text from other threads.
bool onMainThread()
{
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The standard prompt's name; a profile without one still shows the usual word.
QString commandLineText()
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  const QString text = host ? QString::fromStdWString(host->getCMDLNTEXT().str()) : QString();
  return text.isEmpty() ? QStringLiteral("Command") : text;
}

// Strips spaces only; tabs stay. A line made of nothing but spaces becomes empty, and
// addPromptPass then writes no output line for it.
QString trimRightBlanks(QString text)
{
  int end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
    --end;
  text.truncate(end);
  return text;
}

// Cuts the text to its first 32767 characters before storing it; without host services nothing is
// stored.
void setLastPrompt(const QString& text)
{
  if (CVyHostAppServices* host = VyMainWindow::HostServices())
    host->setLASTPROMPT(OdString(text.left(kLastPromptLimit).toStdWString().c_str()));
}

void appendBlock(QTextDocument* output, const QString& html)
{
  QTextCursor cursor(output);
  cursor.movePosition(QTextCursor::End);
  // An empty QTextDocument already has one block, so the first line goes into that one. Inserting
  // another would leave a blank line on top.
  if (!output->isEmpty())
    cursor.insertBlock();
  cursor.insertHtml(html);
}

void scrollToBottom(QTextEdit* edit)
{
  if (edit && edit->verticalScrollBar()->isVisible())
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}
} // namespace

CVyCommandWindow::CVyCommandWindow(bool isSecond, QWidget* parent)
  : QWidget(parent), m_isSecond(isSecond), m_emptyOutput(new QTextDocument)
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CVyCommandWindow"));
  resize(607, 335);
  setMinimumSize(320, 18);
  setWindowTitle(QCoreApplication::translate("CVyCommandWindow", "Command Window"));
  m_input = new CVyCommandLine(this);
  m_input->setObjectName(QStringLiteral("input"));
  m_input->setContextMenuPolicy(Qt::NoContextMenu);
  m_output = new CVyOutputWindow(this);
  m_output->setObjectName(QStringLiteral("output"));
  m_output->SetCommandLine(m_input);
  // The window holds this blank text itself, so it can be shown whenever there is no document and
  // outlives each switch back and forth.
  m_output->setDocument(m_emptyOutput.get());
  m_input->SetSecondWindow(isSecond);
  // Stays disabled until SwitchDocumentContext is given a document.
  setEnabled(false);
  m_input->viewport()->installEventFilter(this);
  m_output->viewport()->installEventFilter(this);
  connect(m_input->document(), &QTextDocument::contentsChanged, this, &CVyCommandWindow::OnInputChanged);
  if (isSecond) {
    setFocusProxy(m_input);
    // A top-level window of its own: the main window's keys work here only through copies.
    CVySystemServices* hub = GetVySystemServices();
    if (CVyUI* ui = hub ? hub->GetVyUI() : nullptr)
      ui->CreateShortcutsForWidget(this);
  } else if (!s_docked)
    s_docked = this;
  m_input->setContextMenuPolicy(Qt::CustomContextMenu);
  m_output->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_input, &QWidget::customContextMenuRequested, this, &CVyCommandWindow::DisplayContextMenu);
  connect(m_output, &QWidget::customContextMenuRequested, this, &CVyCommandWindow::DisplayContextMenu);
  if (!isSecond) {
    registerReactor();
    readSecondWindowGeometry();
  }
  m_output->SetLineWidth(80);
  setAttribute(Qt::WA_QuitOnClose, false);
  UpdatePreferences();
}

// The order matters: the second window is hidden and deleted first, so m_secondWindowGeometry
// holds its last place before writeSecondWindowGeometry runs. s_docked is cleared last because the
// Hide event of the second window looks up the docked window through it.
CVyCommandWindow::~CVyCommandWindow()
{
  if (m_isSecond) {
    // The list must not stay with a line that is going.
    CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
    CVyAutocompleteContainer* container = handler ? handler->getAutocompleteContainer() : nullptr;
    if (container && (container->owner() == this || container->owner() == m_input)) {
      handler->popWidgetFromAutocomplete(nullptr, nullptr);
      handler->removeAutocompleteContainer(true);
    }
  } else {
    unregisterReactor();
  }
  if (m_secondWindow) {
    if (m_secondWindow->isVisible())
      m_secondWindowGeometry = m_secondWindow->saveGeometry();
    m_secondWindow->hide();
    // The shared line text stays with this window's line.
    m_secondWindow->GetCommandLine()->setDocument(new QTextDocument(m_secondWindow->GetCommandLine()));
    delete m_secondWindow;
    m_secondWindow = nullptr;
  }
  if (!m_isSecond)
    writeSecondWindowGeometry();
  if (s_docked == this)
    s_docked = nullptr;
}

CVyCommandWindow* CVyCommandWindow::GetDockedWindow() { return s_docked; }

CVyCommandWindowContext* CVyCommandWindow::GetContext()
{
  return m_document ? GetContext(m_document) : nullptr;
}

// The subscript creates an empty context when the document has none, so a mere lookup can add an
// entry. The last pair found is remembered in m_foundDocument and m_foundContext.
CVyCommandWindowContext* CVyCommandWindow::findContext(const CVyDocument* document)
{
  m_foundContext = &m_contexts[document];
  m_foundDocument = document;
  return m_foundContext;
}

void CVyCommandWindow::eraseContext(const CVyDocument* document)
{
  // The remembered pointer leads into the map entry that is about to go, so it has to be dropped
  // together with it.
  if (document == m_foundDocument) {
    m_foundDocument = nullptr;
    m_foundContext = nullptr;
  }
  m_contexts.erase(document);
}

// Picks the text that holds a document's history: the blank one for null, the document's own if it
// is a CVyDocumentImpl, else one kept in the context. A context's text is made on first use and
// its ownership lies with ownOutput, so a view must let go of it before the context is erased.
QTextDocument* CVyCommandWindow::OutputContent(const CVyDocument* document)
{
  if (!document)
    return m_emptyOutput.get();
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(const_cast<CVyDocument*>(document)))
    return impl->GetOutputContent();
  // The second window shows the docked window's texts.
  if (m_isSecond && s_docked && s_docked != this)
    return s_docked->OutputContent(document);
  CVyCommandWindowContext* context = GetContext(document);
  if (!context->ownOutput)
    context->ownOutput = std::make_shared<QTextDocument>();
  return context->ownOutput.get();
}

// Runs text through the line being built. With prefix "Point: " and typed "5,5", the text "\nNext:
// " writes "Point: 5,5" to the output, empties the pieces and leaves "Next: " as the new prefix.
// wroteLine tells the caller whether this pass sent a line to the output.
void CVyCommandWindow::addPromptPass(CVyCommandWindowContext& context, const QString& text,
                                     const CVyDocument* document, bool& wroteLine)
{
  QString line;
  wroteLine = false;
  const auto clearLine = [&] {
    line.clear();
    context.prefix = context.echo = context.typed = context.token = context.suffix = CVyString();
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch == QLatin1Char('\n')) {
      // A run of newlines counts as one, so "a\n\nb" ends the line "a" once and leaves no blank
      // line between.
      if (i > 0 && text.at(i - 1) == QLatin1Char('\n'))
        continue;
      // Output lines are inserted as HTML, so characters such as "<" in the input must be encoded
      // or they would be read as markup.
      context.echo = context.echo.EncodeHTML();
      context.typed = context.typed.EncodeHTML();
      context.token = context.token.EncodeHTML();
      // A non-empty token stands in for the typed text in the finished line.
      const CVyString& input = context.token.isEmpty() ? context.typed : context.token;
      const QString outputLine = trimRightBlanks(context.prefix.toQString() + context.echo.toQString() +
                                                 input.toQString() + context.suffix.toQString() + line);
      if (!outputLine.isEmpty()) {
        WriteToOutput(CVyString(outputLine), document);
        wroteLine = true;
      }
      clearLine();
      context.carriageReturn = false;
    } else if (ch == QLatin1Char('\r')) {
      context.carriageReturn = true;
    } else {
      // A carriage return takes effect only when another character follows: "abc\rde" leaves "de",
      // while "abc\r\n" still writes "abc". The flag lives in the context, so a return at the end
      // of one prompt lets the next one overwrite the line.
      if (context.carriageReturn)
        clearLine();
      line += ch;
      context.carriageReturn = false;
    }
  }
  // Text that comes after input has been echoed or typed belongs behind it; otherwise it extends
  // the prompt in front.
  if (!context.typed.isEmpty() || !context.echo.isEmpty())
    context.suffix += CVyString(line);
  else
    context.prefix += CVyString(line);
}

// Adds text to the document's line and, if that document is current, rebuilds the input line. For
// other documents only the context and the stored output change; the widgets are left alone.
void CVyCommandWindow::AddPrompt(const CVyString& text, const CVyDocument* document)
{
  if (!document || !CVyTestUtils::IsGUIEnabled() || !onMainThread())
    return;
  CVyCommandWindowContext* context = GetContext(document);
  bool wroteLine = false;
  addPromptPass(*context, text.toQString(), document, wroteLine);
  auto* commandContext = const_cast<CVyDocument*>(document)->GetCommandContext();
  const bool quiescent = !commandContext || commandContext->IsQuiescent();
  // With no command running, the line must end in the standard prompt. Starting from an empty
  // prefix, "Done" first becomes the prefix; the second pass then writes it out as a line and
  // leaves "Command: ". An empty text on a line that already has a prefix adds no second prompt.
  if (quiescent && (context->prefix.isEmpty() ||
                    (!text.isEmpty() && context->typed.isEmpty() && context->echo.isEmpty()))) {
    addPromptPass(*context, QStringLiteral("\n%1: ").arg(commandLineText()), document, wroteLine);
  }
  if (document != m_document)
    return;
  // ArrangeCommandWindows may change m_lineHeight. If it stays the same and no line went to the
  // output, repainting the input alone is enough.
  const int before = m_lineHeight;
  m_input->UpdateCommandLine(true);
  if (!context->postponed) {
    ArrangeCommandWindows();
    updateOptionBar();
    if (!wroteLine && before == m_lineHeight)
      m_input->update();
    else
      update();
  }
}

// A line takes one of three ways: into the waiting list if the current document is postponed,
// straight to the visible output if it is not, or silently into the stored text of a document that
// is not current.
void CVyCommandWindow::WriteToOutput(const CVyString& text, const CVyDocument* document)
{
  if (!document || text.isEmpty())
    return;
  CVyCommandWindowContext* context = GetContext(document);
  if (context->postponed && document == m_document) {
    context->postponedOutput << text.toQString();
    scheduleRepaint();
    return;
  }
  if (document == m_document) {
    WriteToOutputImpl(text);
    return;
  }
  appendBlock(OutputContent(document), text.toQString());
}

void CVyCommandWindow::WriteToOutputImpl(const CVyString& text)
{
  CVyCommandWindowContext* context = GetContext();
  if (!context)
    return;
  if (!context->postponed)
    setLastPrompt(text.toQString());
  // The second window shows the same text as the docked one, so appending here too would double
  // the line.
  if (m_isSecond)
    return;
  appendBlock(OutputContent(m_document), text.toQString());
  m_output->moveCursor(QTextCursor::End);
  m_output->ensureCursorVisible();
  scrollToBottom(m_output);
  if (m_secondWindow)
    scrollToBottom(m_secondWindow->GetCommandOutputWindow());
}

// Writes a batch of lines but scrolls only once at the end, and records just the last line as the
// last prompt.
void CVyCommandWindow::WriteArrayToOutputImpl(const QStringList& lines)
{
  CVyCommandWindowContext* context = GetContext();
  if (!context || lines.isEmpty())
    return;
  if (!context->postponed)
    setLastPrompt(lines.last());
  if (m_isSecond)
    return;
  QTextDocument* output = OutputContent(m_document);
  const int limit = output->maximumBlockCount();
  int start = 0;
  // Lines the block limit would push out again are not inserted at all. Counting non-empty lines
  // from the end, a limit of 3 with ten filled lines reaches the count at index 7 and starts at 6,
  // one line more than the limit keeps. A limit of 0 means unlimited, and then everything is
  // written.
  if (limit > 0 && lines.size() > limit && lines.size() > 1) {
    int count = 0;
    for (int i = lines.size() - 1; i >= 2; --i) {
      if (!lines.at(i).isEmpty() && ++count == limit) {
        start = i - 1;
        break;
      }
    }
  }
  for (int i = start; i < lines.size(); ++i)
    if (!lines.at(i).isEmpty())
      appendBlock(output, lines.at(i));
  m_output->moveCursor(QTextCursor::End);
  m_output->ensureCursorVisible();
  scrollToBottom(m_output);
  if (m_secondWindow)
    scrollToBottom(m_secondWindow->GetCommandOutputWindow());
}

void CVyCommandWindow::FlushPostponedTexts()
{
  CVyCommandWindowContext* context = GetContext();
  if (!context || context->postponedOutput.isEmpty())
    return;
  const bool postponed = context->postponed;
  // Lowered for the duration of the flush so that the last prompt is recorded and new output goes
  // straight through instead of back into the list. The old state is restored at the end.
  context->postponed = false;
  // The list is copied and emptied before writing, so a flush reached from within finds nothing to
  // write a second time.
  const QStringList lines = context->postponedOutput;
  context->postponedOutput.clear();
  WriteArrayToOutputImpl(lines);
  m_input->UpdateCommandLine(true);
  ArrangeCommandWindows();
  context->postponed = postponed;
}

void CVyCommandWindow::paintEvent(QPaintEvent* event)
{
  paintPending();
  QWidget::paintEvent(event);
}

// Installed on the viewports of both the input and the output. It passes the event on, so the
// widget still does its own painting afterwards.
bool CVyCommandWindow::eventFilter(QObject* watched, QEvent* event)
{
  // The two widgets cover the whole window, so its own paint may never come: their paints
  // write what waits as well.
  if (event->type() == QEvent::Paint)
    paintPending();
  return QWidget::eventFilter(watched, event);
}

void CVyCommandWindow::scheduleRepaint()
{
  // One request until a paint serves it: a script writes and rebuilds the line many times
  // between two paints, and each update() costs its region arithmetic.
  if (m_repaintAsked)
    return;
  m_repaintAsked = true;
  update();
  m_input->viewport()->update();
}

// Does the work put off until a paint: either flushes waiting lines, which rebuilds the input line
// as well, or rebuilds the line alone if it was invalidated.
void CVyCommandWindow::paintPending()
{
  // Cleared before the work starts, so a change made during it can ask for another paint.
  // m_inPaintPending stops a nested paint from starting the same work again.
  m_repaintAsked = false;
  if (m_inPaintPending)
    return;
  m_inPaintPending = true;
  if (CVyCommandWindowContext* context = GetContext()) {
    if (context->postponed && !context->postponedOutput.isEmpty()) {
      FlushPostponedTexts();
      updateOptionBar();
    } else if (!context->valid) {
      const bool postponed = context->postponed;
      context->postponed = false;
      m_input->UpdateCommandLine(true);
      context->postponed = postponed;
      ArrangeCommandWindows();
      updateOptionBar();
    }
    context->valid = true;
  }
  m_inPaintPending = false;
}

// Keeps the postponed state in step with visibility: showing the docked window starts queueing,
// hiding it flushes and ends it. For the second window, hiding stores its geometry in the docked
// window, and pressing its frame closes the completion list.
bool CVyCommandWindow::event(QEvent* event)
{
  if (m_isSecond) {
    if (event->type() == QEvent::Hide && s_docked && s_docked->m_secondWindow == this)
      s_docked->m_secondWindowGeometry = saveGeometry();
    else if (event->type() == QEvent::NonClientAreaMouseButtonPress)
      if (CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance())
        handler->hideList();
  } else {
    if (event->type() == QEvent::Show) {
      if (CVyCommandWindowContext* context = GetContext())
        context->postponed = true;
    } else if (event->type() == QEvent::Hide) {
      if (CVyCommandWindowContext* context = GetContext()) {
        // Lines waiting for a paint must not stay behind a hidden window.
        FlushPostponedTexts();
        context->postponed = false;
      }
    }
  }
  return QWidget::event(event);
}

void CVyCommandWindow::SwitchDocumentContext(const CVyDocument* document)
{
  if (document == m_document)
    return;
  // This has to happen while m_document still names the old document, because the flush writes to
  // the current one. Queued lines would otherwise have no way to their own text.
  if (CVyCommandWindowContext* previous = GetContext()) {
    if (previous->postponed)
      FlushPostponedTexts();
    previous->postponed = isVisible();
  }
  m_document = const_cast<CVyDocument*>(document);
  if (m_secondWindow)
    m_secondWindow->SwitchDocumentContext(document);
  if (!m_document) {
    m_output->setDocument(m_emptyOutput.get());
    setEnabled(false);
    return;
  }
  // The context follows the window's visibility: a hidden window writes at once, since no paint
  // would come to write waiting lines.
  CVyCommandWindowContext* context = GetContext();
  context->postponed = !m_isSecond && isVisible();
  QTextDocument* output = OutputContent(m_document);
  output->setDefaultFont(font());
  m_output->setDocument(output);
  scrollToBottom(m_output);
  if (!m_isSecond)
    m_input->UpdateCommandLine(true);
  ArrangeCommandWindows();
  setEnabled(true);
}

void CVyCommandWindow::RemoveDocumentContext(const CVyDocument* document)
{
  if (m_document == document) {
    // The output may show text that the context owns: let go of it first, and do not let the
    // switch below create the context again.
    m_document = nullptr;
    m_output->setDocument(m_emptyOutput.get());
    if (m_secondWindow) {
      m_secondWindow->m_document = nullptr;
      m_secondWindow->m_output->setDocument(m_secondWindow->m_emptyOutput.get());
    }
    setEnabled(false);
  }
  eraseContext(document);
  if (m_secondWindow)
    m_secondWindow->eraseContext(document);
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  // When the manager still reports the leaving document as active, null is passed on, so its
  // context is not created again.
  CVyDocument* next = manager && manager->GetDocumentCount() > 0 ? manager->GetActiveDocument() : nullptr;
  SwitchDocumentContext(next == document ? nullptr : next);
}

// The second window is built on the first request to show it and afterwards only hidden, so it
// keeps its state between uses. Asking to hide one that was never made does nothing.
void CVyCommandWindow::ShowSecondWindow(bool show)
{
  if (!m_secondWindow) {
    if (!show)
      return;
    m_secondWindow = new CVyCommandWindow(true, nullptr);
    m_secondWindow->SwitchDocumentContext(m_document);
    // Both lines now edit one text document, so what is typed in either window shows in the other.
    m_secondWindow->GetCommandLine()->setDocument(m_input->document());
    m_secondWindow->GetCommandLine()->moveCursor(QTextCursor::End);
    m_secondWindow->ArrangeCommandWindows();
  }
  if (!show) {
    if (m_secondWindow->isVisible())
      m_secondWindowGeometry = m_secondWindow->saveGeometry();
    m_secondWindow->hide();
    return;
  }
  // Restored only while hidden, so calling this again does not move a window the user has already
  // placed.
  if (!m_secondWindowGeometry.isEmpty() && m_secondWindow->isHidden())
    m_secondWindow->restoreGeometry(m_secondWindowGeometry);
  if (m_secondWindow->windowState() & Qt::WindowMaximized)
    m_secondWindow->showMaximized();
  else
    m_secondWindow->showNormal();
  m_secondWindow->activateWindow();
  // Enabled even without a document, so the history can be looked at; its input line follows the
  // state of the docked one.
  m_secondWindow->setEnabled(true);
  m_secondWindow->GetCommandLine()->setEnabled(m_input->isEnabled());
  if (CVyTestUtils::IsGUIEnabled())
    m_secondWindow->setFocus();
  scrollToBottom(m_secondWindow->GetCommandOutputWindow());
}

// Asks for more than visibility: the second window must be active and its input line must have the
// focus.
bool CVyCommandWindow::IsTextWindowVisible() const
{
  return m_secondWindow && m_secondWindow->isVisible() && m_secondWindow->isActiveWindow() &&
         m_secondWindow->GetCommandLine()->hasFocus();
}

void CVyCommandWindow::ClearCommandWindow()
{
  if (m_document)
    OutputContent(m_document)->clear();
}

// Gives the input line the height it needs at the bottom, at most the whole window, and the output
// the rest. At a height of 335 and a line of 40, the line starts at y 295 and the output is 295
// high.
void CVyCommandWindow::ArrangeCommandWindows()
{
  const int height = this->height();
  const int h = std::min(m_input->CalculateHeight(), height);
  // An unchanged line height means no layout work, which is why this can be called on every edit.
  if (h == m_lineHeight)
    return;
  m_lineHeight = h;
  m_input->setGeometry(0, height - h, width(), h);
  m_output->setGeometry(0, 0, width(), height - h);
  m_input->ensureCursorVisible();
  if (m_secondWindow)
    m_secondWindow->ArrangeCommandWindows();
}

void CVyCommandWindow::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  // Forces a new layout: the width or total height may have changed while the line height did not,
  // and the early return would then skip it.
  m_lineHeight = -1;
  ArrangeCommandWindows();
}

// Only marks the line as stale; the rebuild waits for paintPending, so many calls between two
// paints cost one rebuild.
void CVyCommandWindow::Invalidate()
{
  if (CVyCommandWindowContext* context = GetContext())
    context->valid = false;
  scheduleRepaint();
}

void CVyCommandWindow::WriteToCommandLine(const CVyString& text, bool append)
{
  CVyString input = append ? m_input->GetUserInput() + text : text;
  m_input->SetUserInput(input, false);
}

// Both windows adjust their layout, but only the docked one goes on to process input. Text typed
// in the second window arrives here through the shared document, so handling it there too would
// run it twice.
void CVyCommandWindow::OnInputChanged()
{
  ArrangeCommandWindows();
  if (!m_document || m_isSecond)
    return;
  m_input->InvalidateInput();
  const CVyString input = m_input->GetUserInput();
  ProcessUIInput(input);
}

// Joins the document's execution string with the text in the line and sends the result once
// ExtractToken finds a token in it. The flags come from the parser of the current request and also
// decide how the token is cut.
void CVyCommandWindow::ProcessUIInput(const CVyString& text)
{
  if (!m_document)
    return;
  // The current request's parser answers these; without one they are all off.
  CVySystemServices::CVyExpressionParserData data;
  auto* inputPoints = dynamic_cast<CVyInputPointManagerImpl*>(m_document->GetVyUserIO());
  const CVyExpressionParser* parser = inputPoints ? inputPoints->GetParameterParser() : nullptr;
  data.suppressSystemOutput = parser && parser->IsSystemOutputSuppressed();
  data.suppressCommandOutput = parser && parser->IsCommandOutputSuppressed();
  data.suppressCommandNames = parser && parser->IsCommandNamesSuppressed();
  data.ignoreLISP = parser && parser->IsLISPIgnored();
  data.ignoreDoubleQuotes = parser && parser->IsDoubleQuotesIgnored();
  data.ignoreWhiteSpace = parser && parser->IsWhiteSpaceIgnored();
  auto* impl = dynamic_cast<CVyDocumentImpl*>(m_document);
  CVyString pending;
  CVyString& execution = impl ? impl->GetExecutionString() : pending;
  const CVyString joined = execution + text;
  // An empty token means wait: nothing is sent and nothing is cleared. Otherwise the whole joined
  // text is sent, not just the token.
  const CVyString token = CVyExpressionParser::ExtractToken(joined, data.ignoreWhiteSpace, true,
                                                            data.ignoreDoubleQuotes, true, data.ignoreLISP);
  if (token.isEmpty())
    return;
  // A LISP expression whose last parenthesis was just typed waits for its Enter (or space) like
  // any other input; run at once, the Enter would follow as an empty answer of its own.
  if (!data.ignoreLISP && token.length() == joined.length() && token.str().front() == L'(' &&
      token.str().back() == L')')
    return;
  // This is a reference to the document's own string, so it is emptied before sending. Input
  // handled during the send would otherwise find this text in front of its own.
  execution = CVyString();
  OdResBufPtr chain = OdResBuf::newRb(1000);
  chain->setString(OdString(joined));
  // The wait this input may answer: the innermost one still open.
  CVyApplication* app = GetApp();
  const std::vector<CVyModalEventLoop*> waits =
    app ? app->GetVyEventFilter().ModalLoops() : std::vector<CVyModalEventLoop*>();
  // Taken before the send, since afterwards the innermost loop may be a different one. QPointer
  // turns null if the loop is destroyed meanwhile, so the check below never touches a deleted
  // object.
  QPointer<CVyModalEventLoop> wait = waits.empty() || waits.back()->IsFinished() ? nullptr : waits.back();
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SendStringToExecute(m_document, &data, chain);
  // Answered, its loop still delivers what the window system has queued before it returns:
  // those keys belong to the next question.
  if (wait && wait->IsFinished())
    CVyCommandLine::HoldKeysUntilEnded(wait);
}

// Looks at the docked window's context for the given document, which need not be the current one.
// Echoed text counts as input just like typed text.
bool CVyCommandWindow::HasLiteralInput(const CVyDocument* document)
{
  if (!document || !s_docked)
    return false;
  CVyCommandWindowContext* context = s_docked->GetContext(document);
  return !context->typed.isEmpty() || !context->echo.isEmpty();
}

void CVyCommandWindow::updateOptionBar()
{
  if (m_optionBar)
    m_optionBar->Update();
}
