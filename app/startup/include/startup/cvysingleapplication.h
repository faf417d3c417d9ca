#pragma once

#include <memory>

#include <QApplication>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QWidget>

class CVySingleInstanceChannel;

// The Qt application of the one running instance of a user: it listens for the arguments of a
// second start, queues them until the main window can take them, turns the platform's quit
// request into the exit command and tells the start-up step that a file is already being opened.
//
// Messages for the main window are texts of arguments, each in double quotes and followed by one
// blank, with backslash and double quote inside an argument escaped by a backslash; SplitMessage
// reads them back.
class CVySingleApplication : public QApplication
{
  Q_OBJECT

public:
  CVySingleApplication(const QString& instanceName, int& argc, char** argv);
  ~CVySingleApplication() override;

  const QString& id() const { return m_instanceName; }

  // Opens the listening side; false when another instance of the user listens already.
  bool initialize(bool activateOnMessage);
  bool isListening() const;
  // The listening side once initialize ran, else null.
  CVySingleInstanceChannel* channel() const { return m_channel.get(); }

  void setActivationWindow(QWidget* window) { m_activationWindow = window; }
  QWidget* activationWindow() const { return m_activationWindow; }

  // The arguments of a start handed to the running instance; true once it took them.
  static bool sendArguments(const QString& instanceName, const QStringList& arguments, int timeoutMs);
  static QString ComposeMessage(const QStringList& arguments);
  // The arguments of a message; false for a text not in that form.
  static bool SplitMessage(const QString& text, QStringList& arguments);

  // Set by a file open that the start-up step must not cover with a new drawing.
  static bool m_bOpenFileOnStartUp;
  // The messages waiting for the main window.
  int pendingMessageCount() const { return m_messages.size(); }

signals:
  void messageReceived(const QString& message, bool& handled);

public slots:
  void activateWindow();
  // Delivers the first waiting message to the main window, retrying every 5 ms until there is one.
  void SendMessage();

protected:
  bool event(QEvent* event) override;
  // Queues a message for the main window and starts its delivery.
  void queueMessage(const QString& message);

private:
  void onArgumentsReceived(const QStringList& arguments);

  QString m_instanceName;
  std::unique_ptr<CVySingleInstanceChannel> m_channel;
  QPointer<QWidget> m_activationWindow;
  QQueue<QString> m_messages;
};
