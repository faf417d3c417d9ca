#pragma once

#include <QString>

#include "cvydialog.h"
#include "commandbase_export.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The login dialog of web servers and proxies: host, port, user, password and, for a proxy, its
// type (0 none, 1 SOCKS5, 2 HTTP, 3 HTTP caching, 4 FTP caching).
// exec asks the scripted-answer seam for a proxy login first: result 1 accepts (the answer's
// value, a QVariantMap with "host", "port", "user", "password", "type", or a (user, password)
// QStringList, fills the fields first), any other result cancels and leaves the fields alone.
// Without such an answer it runs as a kernel dialog.
class COMMANDBASE_EXPORT CVyDlgProxyDetail : public CVyDialog
{
  Q_OBJECT

public:
  // serverLogin: a web server's login (no proxy host, port or type shown).
  explicit CVyDlgProxyDetail(bool serverLogin, QWidget* parent = nullptr);
  ~CVyDlgProxyDetail() override;

  bool isServerLogin() const { return m_serverLogin; }

  void setTitle(const QString& title);
  QString getTitle() const;
  void setDescription(const QString& description);
  QString getDescription() const;
  void setHost(const QString& host);
  QString getHost() const;
  void setPort(int port);
  int getPort() const;
  void setUsername(const QString& user);
  QString getUsername() const;
  void setPassword(const QString& password);
  QString getPassword() const;
  // Types outside 0-4 are refused and leave the type as it was.
  void setType(int type);
  int getType() const;

  int exec() override;

private:
  bool m_serverLogin;
  QLabel* m_description;
  QLineEdit* m_host;
  QSpinBox* m_port;
  QLineEdit* m_user;
  QLineEdit* m_password;
  QComboBox* m_type;
};
