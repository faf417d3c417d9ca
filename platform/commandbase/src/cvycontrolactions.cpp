/*
 * Toolbar actions that follow the state of the active drawing and send a command when triggered.
 * The base class listens to document switches, drawing changes and ended commands; each leads to
 * refresh(), at once or queued, which asks the derived class through IsAvailable(). A trigger
 * sends the definition's command, or the derived class's DefaultCommand() when there is none. Each
 * derived constructor ends with Start(), which sets the first state.
 */
#include "cvycontrolactions.h"

#include <functional>

#include <QIcon>

#include "DbDatabase.h"
#include "EdCommandStack.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydrawingwatch.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyui.h"

// Each command that ends can change what the drawing allows (an undo step, the component editor).
class CVyCommandWatch : public OdEdCommandStackReactor
{
public:
  explicit CVyCommandWatch(std::function<void()> ended) : m_ended(std::move(ended))
  {
    // The stack is kept so that the destructor takes the reactor off the same stack it was added
    // to.
    m_stack = odedRegCmds();
    if (!m_stack.isNull())
      m_stack->addReactor(this);
  }
  ~CVyCommandWatch() override
  {
    if (!m_stack.isNull())
      m_stack->removeReactor(this);
  }
  // Counting is switched off because the action that creates the watch owns it; a released
  // reference must not delete it.
  void addRef() override {}
  void release() override {}
  void commandEnded(OdEdCommand*, OdEdCommandContext*) override { m_ended(); }
  void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { m_ended(); }
  void commandFailed(OdEdCommand*, OdEdCommandContext*) override { m_ended(); }

private:
  std::function<void()> m_ended;
  OdEdCommandStackPtr m_stack;
};

namespace
{
CVyDocumentManager* documentManager()
{
  // During startup or shutdown a link of this chain may be absent; the helpers then answer null,
  // which refresh() treats as no drawing.
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

OdDbDatabase* activeDrawing()
{
  CVyDocumentManager* documents = documentManager();
  CVyDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  return active ? active->GetVyDatabase() : nullptr;
}

bool inComponentEditor()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* services = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return services && services->getBLOCKEDITOR() != 0;
}
} // namespace

CVyControlAction::CVyControlAction(QWidget* parent, CVyUIItemDefinition* definition)
  : QAction(parent), CVyUIControl(nullptr, true), m_definition(definition),
    m_watch(std::make_unique<CVyDrawingWatch>())
{
  if (definition) {
    setText(definition->GetName().toQString());
    // The definition's image, as the toolbar's other buttons show theirs.
    setIcon(definition->GetIcon(20));
    setToolTip(definition->GetName().toQString());
    setStatusTip(definition->GetDescription().toQString());
  }
  // These callbacks can come many in a row and in the middle of a change, so they only queue a
  // refresh, which reads the state afterwards.
  m_watch->objectChanged = [this](const OdDbObject*) { scheduleRefresh(); };
  m_watch->variableChanged = [this](const OdString&) { scheduleRefresh(); };
  m_watch->gone = [this](const OdDbDatabase*) { scheduleRefresh(); };
  m_commands = std::make_unique<CVyCommandWatch>([this] { scheduleRefresh(); });
  connect(this, &QAction::triggered, this, [this] { run(); });
  if (CVyDocumentManager* documents = documentManager())
    documents->AddReactor(this);
}

// CVyCommandWatch is defined only in this source file, so the destructor that deletes it has to be
// here too.
CVyControlAction::~CVyControlAction() = default;

void CVyControlAction::Start() { refresh(); }

QString CVyControlAction::GetCommandText() const
{
  // For example "^C^C_LINE " becomes "_LINE"; a macro of nothing but cancels leaves an empty text
  // and the default command is used.
  QString text = m_definition ? m_definition->GetCommand().toQString() : QString();
  // A menu macro's cancels lead the command; the action runs it on its own.
  while (text.startsWith(QLatin1String("^C"), Qt::CaseInsensitive))
    text.remove(0, 2);
  text = text.trimmed();
  return text.isEmpty() ? DefaultCommand() : text;
}

void CVyControlAction::DocumentActivated(CVyDocument*) { refresh(); }

void CVyControlAction::UpdateInternal() { refresh(); }

void CVyControlAction::OnCommandStateChanged(bool) { refresh(); }

void CVyControlAction::refresh()
{
  // Clearing the flag also cancels a refresh still in the queue: it finds the flag down and does
  // nothing.
  m_refreshQueued = false;
  OdDbDatabase* database = activeDrawing();
  // The active drawing may have changed since the last refresh, so the watch is set anew each
  // time, to null when there is none.
  m_watch->watch(database);
  bool enabled = database && IsAvailable(database);
  // A running command can only take the availability away, never grant it.
  if (IsDisabledOnCommand() && IsCommandActive())
    enabled = false;
  setEnabled(enabled);
}

void CVyControlAction::scheduleRefresh()
{
  if (m_refreshQueued)
    return;
  m_refreshQueued = true;
  // However many changes arrive before the event loop runs, one refresh is queued. With the action
  // as its context, the call is dropped if the action is destroyed first.
  QMetaObject::invokeMethod(
    this,
    [this] {
      if (m_refreshQueued)
        refresh();
    },
    Qt::QueuedConnection);
}

void CVyControlAction::run()
{
  CVySystemServices* hub = GetVySystemServices();
  // The drawing may have closed while a refresh was still waiting, so the conditions are tested
  // again at the click.
  if (!hub || !activeDrawing() || !isEnabled())
    return;
  // The line break acts as Enter and makes the command line run the text.
  hub->SendStringToExecute(CVyString(GetCommandText() + QLatin1Char('\n')));
}

CVyUndoRedoControl::CVyUndoRedoControl(QWidget* parent, CVyUIItemDefinition* definition, bool redo)
  : CVyControlAction(parent, definition), m_redo(redo)
{
  if (!definition)
    setText(redo ? tr("Redo") : tr("Undo"));
  // Only here, with the base class built and m_redo set, does the virtual IsAvailable() resolve to
  // this class; called from the base constructor it would not.
  Start();
}

bool CVyUndoRedoControl::IsAvailable(OdDbDatabase* database) const
{
  return m_redo ? database->hasRedo() : database->hasUndo();
}

void CVyUndoRedoControl::MatrixToolbarWidgetInit()
{
  setMenu(nullptr);
  if (toolTip().isEmpty())
    setToolTip(text());
}

QString CVyUndoRedoControl::DefaultCommand() const
{
  // With the line break that run() adds, undo is sent as "_UNDO", Enter, "1", Enter, so the
  // question for the number of steps is already answered.
  return m_redo ? QStringLiteral("_REDO") : QStringLiteral("_UNDO\n1");
}

// An action outside the known range becomes kEditComponent, which keeps m_action a valid index for
// the command table.
CVyComponentControl::CVyComponentControl(QWidget* parent, CVyUIItemDefinition* definition, int action)
  : CVyControlAction(parent, definition),
    m_action(action >= kEditComponent && action <= kVisibilityMode ? static_cast<Action>(action)
                                                                   : kEditComponent)
{
  Start();
}

bool CVyComponentControl::IsAvailable(OdDbDatabase*) const
{
  // Opening a component is offered only outside the component editor, and the other actions only
  // inside it.
  return (m_action == kEditComponent) != inComponentEditor();
}

QString CVyComponentControl::DefaultCommand() const
{
  // The entries must stay in the order of the Action values, because m_action is the index.
  static const char* const commands[] = {
    "_EDITCOMPONENT",  "_ADDELEMENTS",      "_REMOVEELEMENTS", "_EDITBASEPOINT", "_SAVECOMPONENT",
    "_CLOSECOMPONENT", "_VISIBILITYSTATES", "_HIDEELEMENTS",   "_SHOWELEMENTS",  "_VISIBILITYMODE"};
  return QString::fromLatin1(commands[m_action]);
}

// Any value other than kAutoDimension is taken as kAutoArrange.
CVyQWDimensionFeaturesControl::CVyQWDimensionFeaturesControl(QWidget* parent, CVyUIItemDefinition* definition,
                                                             int action)
  : CVyControlAction(parent, definition), m_action(action == kAutoDimension ? kAutoDimension : kAutoArrange)
{
  Start();
}

// No condition of its own is needed: refresh() still disables the action when no drawing is open.
bool CVyQWDimensionFeaturesControl::IsAvailable(OdDbDatabase*) const { return true; }

QString CVyQWDimensionFeaturesControl::DefaultCommand() const
{
  return m_action == kAutoDimension ? QStringLiteral("_AUTODIMENSION") : QStringLiteral("_AUTOARRANGE");
}
