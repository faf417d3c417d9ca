/*
 * Lists the commands now on the command stack, with the help texts of the loaded customisation, as
 * a page in a window or as lines on the command line. loadedCommands joins both sources by command
 * name, and helpPage and printList each render its result. ShowHelp chooses between them and falls
 * back to the lines when no web view can be made. The one window is held in g_window, which
 * CloseHelp empties at the latest when the program quits.
 */
#include "vyhelpcommand.h"

#include <map>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "EdCommandStack.h"
#include "RxIterator.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyscriptengine.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvywebview.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
struct Entry
{
  QString local, global, help;
};

QString text(const OdString& s) { return QString::fromWCharArray(s.c_str()); }

// The command a customisation macro starts ("^C^C_LINE" gives LINE), upper case; empty when none.
QString commandOfMacro(QString macro)
{
  while (macro.startsWith(QLatin1String("^C")))
    macro.remove(0, 2);
  macro = macro.trimmed();
  // Prefixes go in any order and number, so '_zoom _e loses its quote and underscore and the scan
  // below stops at the blank, giving ZOOM. A leading dash goes as well, which puts -LAYER and
  // LAYER under one key.
  while (!macro.isEmpty() && (macro[0] == '_' || macro[0] == '.' || macro[0] == '\'' || macro[0] == '-'))
    macro.remove(0, 1);
  int end = 0;
  while (end < macro.size() && (macro[end].isLetterOrNumber() || macro[end] == '_' || macro[end] == '-'))
    ++end;
  return macro.left(end).toUpper();
}

// The help texts the loaded customisation gives, by command name.
std::map<QString, QString> helpTexts()
{
  std::map<QString, QString> texts;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!ui)
    return texts;
  std::unique_ptr<CVyUIIterator> groups(ui->CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    CVyUIItemDefinitionCollection* definitions = group ? group->GetUIItemDefinitions() : nullptr;
    for (int i = 0; definitions && i < definitions->GetCount(); ++i) {
      CVyUIItemDefinition* d = definitions->GetItem(i);
      if (!d)
        continue;
      const QString name = commandOfMacro(d->GetCommand().toQString());
      const QString help = d->GetDescription().toQString().trimmed();
      // The first description found for a command wins; later items that start the same command do
      // not replace it.
      if (!name.isEmpty() && !help.isEmpty() && !texts.count(name))
        texts[name] = help;
    }
  }
  return texts;
}

// The commands of the command stack, group by group in the order they were made.
std::vector<std::pair<QString, std::vector<Entry>>> loadedCommands()
{
  std::vector<std::pair<QString, std::vector<Entry>>> groups;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (stack.isNull())
    return groups;
  const std::map<QString, QString> texts = helpTexts();
  for (OdRxIteratorPtr it = stack->newIterator(); !it.isNull() && !it->done(); it->next()) {
    OdEdCommandPtr command = OdEdCommand::cast(it->object());
    if (command.isNull())
      continue;
    Entry e{text(command->localName()), text(command->globalName()), QString()};
    // Commands only the program's own parts send are not for typing.
    if (e.local.isEmpty() || e.local.contains(QLatin1String("INTERNAL")) || e.local.startsWith('_'))
      continue;
    // Keys of the help texts carry no leading underscore, so _LINE is looked up as LINE. The local
    // name is tried only when the global one has no text.
    QString bare = e.global;
    while (bare.startsWith('_'))
      bare.remove(0, 1);
    auto found = texts.find(bare.toUpper());
    if (found == texts.end())
      found = texts.find(e.local.toUpper());
    if (found != texts.end())
      e.help = found->second;
    const QString group = text(command->groupName());
    // Compared with the last group only, which relies on the stack giving a group's commands in
    // one run.
    if (groups.empty() || groups.back().first != group)
      groups.emplace_back(group, std::vector<Entry>());
    groups.back().second.push_back(e);
  }
  return groups;
}

int commandCount(const std::vector<std::pair<QString, std::vector<Entry>>>& groups)
{
  int n = 0;
  for (const auto& g : groups)
    n += int(g.second.size());
  return n;
}

// Names and descriptions come from outside the page, and a < or & in them would otherwise be read
// as HTML.
QString escaped(const QString& s) { return s.toHtmlEscaped(); }

// One help window; a second HELP shows the page anew in it.
class HelpWindow : public QWidget
{
public:
  // Takes ownership of the view. Closing the window deletes it, and the view with it, so the next
  // HELP builds both anew.
  explicit HelpWindow(CVyWebView* view) : m_view(view)
  {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("NoruHelp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view->GetWidget());
    // Links lead out to the system's browser, never inside this window.
    view->AlsoOpenLinksInBrowser();
    resize(720, 640);
  }
  // The view goes here, before the QWidget base deletes the child widgets, among them the view's
  // own widget that the layout took in.
  ~HelpWindow() override { m_view.reset(); }
  CVyWebView* View() { return m_view.get(); }

private:
  std::unique_ptr<CVyWebView> m_view;
};

// Turns null by itself when the user closes the window, so a test of it tells whether there is one
// to reuse.
QPointer<HelpWindow> g_window;

void printList(OdEdUserIO* io)
{
  say(io, QStringLiteral("Help: the commands loaded now, by group; type a name to run one."));
  for (const auto& [group, entries] : loadedCommands()) {
    say(io, QStringLiteral("%1:").arg(group));
    for (const Entry& e : entries)
      say(io, e.help.isEmpty() ? QStringLiteral("  %1").arg(e.local)
                               : QStringLiteral("  %1 - %2").arg(e.local, e.help));
  }
}
} // namespace

// Built afresh on each call, so commands loaded since the last HELP appear. The count fills both
// the title and the opening sentence.
QString helpPage()
{
  const auto groups = loadedCommands();
  const int count = commandCount(groups);
  QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                "<title>noru Help: %1 commands</title><style>"
                                "body{font-family:sans-serif;margin:1em 2em}h2{margin-top:1.4em}"
                                "td{padding:2px 12px 2px 0;vertical-align:top}td.c{font-weight:bold}"
                                "</style></head><body><h1>noru Help</h1>"
                                "<p>The %1 commands loaded now, by group. Type a command's name on the "
                                "command line.</p>")
                   .arg(count);
  for (const auto& [group, entries] : groups) {
    html += QStringLiteral("<h2>%1</h2><table>").arg(escaped(group));
    // Both values go in through one arg call, so a %2 inside a command's name is not taken for a
    // placeholder.
    for (const Entry& e : entries)
      html += QStringLiteral("<tr><td class=\"c\">%1</td><td>%2</td></tr>").arg(escaped(e.local), escaped(e.help));
    html += QStringLiteral("</table>");
  }
  html += QStringLiteral("</body></html>");
  return html;
}

// Does nothing without a window, so it may be called at any time and more than once.
void CloseHelp()
{
  if (!g_window)
    return;
  HelpWindow* window = g_window.data();
  // Emptied before the deletion, so nothing reached from the destructor finds a window half gone.
  // The plain delete acts at once and needs no event loop, which is ending when this runs on
  // quitting.
  g_window.clear();
  window->hide();
  delete window;
}

int ShowHelp(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyScriptEngine* script = GetVyScriptEngine();
  // A script or a run without a screen never waits on a window: the list goes to the command
  // line.
  const bool screen = QGuiApplication::platformName() != QLatin1String("offscreen") && hub && hub->GetMainFrame();
  if (!screen || (script && script->IsActive())) {
    printList(io);
    return RTNORM;
  }
  if (!g_window) {
    CWebviewManager* manager = CWebviewManager::GetManager();
    CVyWebView* view = manager ? manager->CreateView() : nullptr;
    // A view without a widget is of no use and has no window to own it yet, so it is deleted here.
    // The command still ends normally, as the printed list takes the page's place.
    if (!view || !view->GetWidget()) {
      delete view;
      const QString why = QStringLiteral("The help page cannot be shown: the web view is not available.");
      vyLog(why);
      say(io, why);
      const QString reason = manager ? manager->LastFailure() : QString();
      if (!reason.isEmpty()) {
        const QString line = QStringLiteral("The web view cannot start: %1.").arg(reason);
        vyLog(line);
        say(io, line);
      }
      printList(io);
      return RTNORM;
    }
    g_window = new HelpWindow(view);
    // The window and its web view go while the program still stands: left to the end of the
    // process, they would be deleted after the web engine and this module are gone.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, g_window.data(),
                     [] { CloseHelp(); });
    CVyWebView* shown = g_window->View();
    // The callback holds a guarded pointer: a page that finishes loading after the window was
    // closed finds null and does nothing. It is connected once per window, not on each HELP.
    QPointer<HelpWindow> window = g_window;
    shown->ConnectToLoadFinishedSignal([window](bool) {
      if (window && window->View())
        window->setWindowTitle(window->View()->GetTitle());
    });
  }
  // Stands until the page has loaded, when the callback above puts the page's own title with the
  // command count in its place.
  g_window->setWindowTitle(QStringLiteral("noru Help"));
  // Local content only: nothing of it is fetched from elsewhere.
  g_window->View()->SetHtml(helpPage(), QUrl(QStringLiteral("about:blank")));
  g_window->show();
  g_window->raise();
  g_window->activateWindow();
  vyLog(QStringLiteral("Help page shown"));
  return RTNORM;
}
} // namespace vycommands
