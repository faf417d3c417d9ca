/*
 * Turns start requests that reach the running application into messages for its window. Argument
 * lists from the instance channel and FileOpen events from the system both become one quoted text,
 * which is queued. SendMessage() hands a text to messageReceived only once there is an activation
 * window, so requests that come in during start-up wait. Channel arguments arrive only after
 * initialize() has succeeded, while file events need no channel. Close events also pass through
 * here, so that a running command can refuse the quit.
 */
#include "startup/cvysingleapplication.h"

#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QTimer>
#include <QWidget>

#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "startup/cvysingleinstancechannel.h"
#include "startup/vycustomevents.h"

bool CVySingleApplication::m_bOpenFileOnStartUp = false;

CVySingleApplication::CVySingleApplication(const QString& instanceName, int& argc, char** argv)
  : QApplication(argc, argv), m_instanceName(instanceName)
{
  // Handled nowhere; kept because outside modules may look for it.
  QCoreApplication::postEvent(this, new QEvent(VyCustomEvents::qtType(VyCustomEvents::SingleInstanceSetUp)));
}

CVySingleApplication::~CVySingleApplication() = default;

bool CVySingleApplication::initialize(bool activateOnMessage)
{
  // A repeated call keeps the channel and its one connection, so arguments are not delivered
  // twice, and listening is tried again only if it is not already on.
  if (!m_channel) {
    m_channel = std::make_unique<CVySingleInstanceChannel>(m_instanceName);
    connect(m_channel.get(), &CVySingleInstanceChannel::argumentsReceived, this,
            &CVySingleApplication::onArgumentsReceived);
  }
  if (!m_channel->IsListening() && !m_channel->Listen())
    return false;
  if (activateOnMessage)
    connect(this, &CVySingleApplication::messageReceived, this, &CVySingleApplication::activateWindow,
            Qt::UniqueConnection);
  return true;
}

bool CVySingleApplication::isListening() const { return m_channel && m_channel->IsListening(); }

bool CVySingleApplication::sendArguments(const QString& instanceName, const QStringList& arguments,
                                         int timeoutMs)
{
  return CVySingleInstanceChannel::Send(instanceName, arguments, timeoutMs);
}

QString CVySingleApplication::ComposeMessage(const QStringList& arguments)
{
  QString text;
  // Each argument is taken by copy because the escaping changes it. Backslashes are doubled first;
  // the other order would double the ones just added before quotes. So a"b becomes "a\"b" followed
  // by a space.
  for (QString argument : arguments) {
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text += QLatin1Char('"') + argument + QStringLiteral("\" ");
  }
  return text;
}

bool CVySingleApplication::SplitMessage(const QString& text, QStringList& arguments)
{
  arguments.clear();
  // Arguments are gathered here and handed over only at the end, so a malformed text leaves the
  // caller's list empty rather than half filled.
  QStringList out;
  int i = 0;
  const int n = text.size();
  while (i < n) {
    if (text[i] == QLatin1Char(' ')) {
      ++i;
      continue;
    }
    if (text[i] != QLatin1Char('"'))
      return false;
    ++i;
    QString argument;
    bool closed = false;
    while (i < n) {
      const QChar c = text[i++];
      if (c == QLatin1Char('\\')) {
        if (i >= n)
          return false;
        argument += text[i++];
      } else if (c == QLatin1Char('"')) {
        closed = true;
        break;
      } else {
        argument += c;
      }
    }
    // A closing quote must be followed by a space or the end: "a" "b" gives two arguments, "a""b"
    // is refused.
    if (!closed || (i < n && text[i] != QLatin1Char(' ')))
      return false;
    out << argument;
  }
  arguments = out;
  return true;
}

void CVySingleApplication::onArgumentsReceived(const QStringList& arguments)
{
  if (!arguments.isEmpty())
    queueMessage(ComposeMessage(arguments));
}

void CVySingleApplication::queueMessage(const QString& message)
{
  m_messages.enqueue(message);
  SendMessage();
}

void CVySingleApplication::SendMessage()
{
  if (m_messages.isEmpty())
    return;
  if (!m_activationWindow) {
    // Each queued message brings its own call, which repeats every 5 ms until the window exists
    // and then takes one message, so none is left behind.
    QTimer::singleShot(5, this, &CVySingleApplication::SendMessage);
    return;
  }
  const QString message = m_messages.dequeue();
  bool handled = false;
  emit messageReceived(message, handled);
}

void CVySingleApplication::activateWindow()
{
  QWidget* window = m_activationWindow;
  if (!window)
    return;
  // Only the minimized bit is cleared, so a maximized window comes back maximized.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->activateWindow();
  window->raise();
}

bool CVySingleApplication::event(QEvent* event)
{
  if (event->type() == QEvent::FileOpen) {
    auto* open = static_cast<QFileOpenEvent*>(event);
    const QString file = open->file().isEmpty() ? open->url().toString() : open->file();
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
      m_bOpenFileOnStartUp = true;
    else if (!(file.endsWith(QStringLiteral(".dst")) && !linker->loadModule(OdString(L"Sheetgroups")).isNull()))
      m_bOpenFileOnStartUp = true;
    // The program's path goes first and the file second, as on a command line.
    queueMessage(ComposeMessage({QCoreApplication::applicationFilePath(), file}));
    return false;
  }
  if (event->type() == QEvent::Close) {
    if (CVySystemServices* hub = GetVySystemServices()) {
      CVySystemServices::CVyExpressionParserData data;
      const OdResBufPtr answer =
        hub->SendStringToExecute(&data, RTCAN, RTCAN, OdResBuf::kRtString, L"_EXIT", RTNONE);
      if (!answer.isNull() && answer->restype() == RTCAN) {
        // A command refused the quit: the application goes on.
        event->ignore();
        return false;
      }
    }
  }
  return QApplication::event(event);
}
