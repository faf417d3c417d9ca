/*
 * Asks for proxy settings or, for a server login, just a user name and password. The widgets are
 * the only store for these values: setters and getters go straight to them, so what is set before
 * exec is what the form starts with. exec first looks for a scripted answer and, if it takes one,
 * finishes the dialog in code instead of running the base class's exec.
 */
#include "cvydlgproxydetail.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVariantMap>

#include "cvyscriptedanswers.h"

CVyDlgProxyDetail::CVyDlgProxyDetail(bool serverLogin, QWidget* parent)
  : CVyDialog(parent), m_serverLogin(serverLogin)
{
  setObjectName(QStringLiteral("CVyDlgProxyDetail"));
  auto* layout = new QVBoxLayout(this);
  m_description = new QLabel(this);
  m_description->setWordWrap(true);
  layout->addWidget(m_description);

  auto* form = new QFormLayout;
  m_type = new QComboBox(this);
  // The order matters: setType and getType use the position in this list as the type number, so
  // HTTP is 2.
  m_type->addItems({tr("None"), tr("SOCKS5"), tr("HTTP"), tr("HTTP caching"), tr("FTP caching")});
  m_host = new QLineEdit(this);
  m_port = new QSpinBox(this);
  m_port->setRange(0, 65535);
  m_user = new QLineEdit(this);
  m_password = new QLineEdit(this);
  m_password->setEchoMode(QLineEdit::Password);
  if (!serverLogin) {
    form->addRow(tr("Type:"), m_type);
    form->addRow(tr("Host:"), m_host);
    form->addRow(tr("Port:"), m_port);
  } else {
    // The proxy fields exist in both modes so that their setters and getters have a widget to work
    // on. As children of the dialog outside its layout, they would show up stray if not hidden.
    m_type->hide();
    m_host->hide();
    m_port->hide();
  }
  form->addRow(tr("User name:"), m_user);
  form->addRow(tr("Password:"), m_password);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(OkText());
  buttons->button(QDialogButtonBox::Cancel)->setText(CancelText());
  connect(buttons, &QDialogButtonBox::accepted, this, &CVyDlgProxyDetail::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVyDlgProxyDetail::reject);
  layout->addWidget(buttons);
}

CVyDlgProxyDetail::~CVyDlgProxyDetail() = default;

void CVyDlgProxyDetail::setTitle(const QString& title) { setWindowTitle(title); }

QString CVyDlgProxyDetail::getTitle() const { return windowTitle(); }

void CVyDlgProxyDetail::setDescription(const QString& description) { m_description->setText(description); }

QString CVyDlgProxyDetail::getDescription() const { return m_description->text(); }

void CVyDlgProxyDetail::setHost(const QString& host) { m_host->setText(host); }

QString CVyDlgProxyDetail::getHost() const { return m_host->text(); }

// The spin box clamps to its range, so 70000 becomes 65535.
void CVyDlgProxyDetail::setPort(int port) { m_port->setValue(port); }

int CVyDlgProxyDetail::getPort() const { return m_port->value(); }

void CVyDlgProxyDetail::setUsername(const QString& user) { m_user->setText(user); }

QString CVyDlgProxyDetail::getUsername() const { return m_user->text(); }

void CVyDlgProxyDetail::setPassword(const QString& password) { m_password->setText(password); }

QString CVyDlgProxyDetail::getPassword() const { return m_password->text(); }

void CVyDlgProxyDetail::setType(int type)
{
  // A number outside the list keeps the current choice: 4 selects the last entry, 5 changes
  // nothing.
  if (type >= 0 && type < m_type->count())
    m_type->setCurrentIndex(type);
}

int CVyDlgProxyDetail::getType() const { return m_type->currentIndex(); }

int CVyDlgProxyDetail::exec()
{
  CVyScriptedAnswer answer;
  if (!CVyScriptedAnswers::Take(CVyScriptedAnswers::kProxyLogin, answer))
    return CVyDialog::exec();

  // A callback fills the dialog itself and its return value decides the outcome, so the stored
  // value is not applied as well.
  const int wanted = answer.apply ? answer.apply(this) : answer.result;
  if (wanted == QDialog::Accepted && !answer.apply) {
    // A list is read by position, user name then password; a missing entry reads as empty, so a
    // one-item list clears the password.
    if (answer.value.type() == QVariant::StringList || answer.value.type() == QVariant::List) {
      const QStringList login = answer.value.toStringList();
      setUsername(login.value(0));
      setPassword(login.value(1));
    } else {
      // A map changes just the fields it names; the others keep what was set before exec.
      const QVariantMap fields = answer.value.toMap();
      if (fields.contains(QStringLiteral("host")))
        setHost(fields.value(QStringLiteral("host")).toString());
      if (fields.contains(QStringLiteral("port")))
        setPort(fields.value(QStringLiteral("port")).toInt());
      if (fields.contains(QStringLiteral("user")))
        setUsername(fields.value(QStringLiteral("user")).toString());
      if (fields.contains(QStringLiteral("password")))
        setPassword(fields.value(QStringLiteral("password")).toString());
      if (fields.contains(QStringLiteral("type")))
        setType(fields.value(QStringLiteral("type")).toInt());
    }
  }
  if (wanted == QDialog::Accepted)
    accept();
  else
    reject();
  return result();
}
