/*
 * Dialog that lists a drawing's table styles, makes a new one from the selected style and sets the
 * current one. The buttons lead to makeStyle and setCurrentToSelected, which change the database
 * and then call fill to rebuild the list from the style dictionary. The list is thus a copy of the
 * dictionary as of the last fill, and it also supplies the source style and the style to make
 * current. Without a database the list stays empty and neither action changes anything.
 */
#include "cvytablestyledialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbTableStyle.h"
#include "OdError.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

// Names of table styles: as the drawing's symbol names, without the characters they may not hold.
bool validName(const QString& name)
{
  static const QString kForbidden = QStringLiteral("<>/\\\":;?*|,=`");
  // A name of blanks alone counts as empty; 255 characters is the longest accepted.
  if (name.trimmed().isEmpty() || name.size() > 255)
    return false;
  // Codes below 32 are control characters such as tab and line feed.
  for (const QChar c : name)
    if (kForbidden.contains(c) || c.unicode() < 32)
      return false;
  return true;
}
} // namespace

CVyTableStyleDialog::CVyTableStyleDialog(OdDbDatabase* database, QWidget* parent)
  : QDialog(parent), m_database(database)
{
  setObjectName(QStringLiteral("TableStyleDialog"));
  setWindowTitle(tr("Table Style"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Styles:"), this));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("TableStyles"));
  layout->addWidget(m_list);
  auto* row = new QHBoxLayout;
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("NewTableStyleName"));
  m_name->setPlaceholderText(tr("New style name"));
  auto* make = new QPushButton(tr("&New"), this);
  auto* current = new QPushButton(tr("Set &Current"), this);
  row->addWidget(m_name, 1);
  row->addWidget(make);
  row->addWidget(current);
  layout->addLayout(row);
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("TableStyleMessage"));
  layout->addWidget(m_message);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(make, &QPushButton::clicked, this, [this] { makeStyle(m_name->text()); });
  connect(current, &QPushButton::clicked, this, [this] { setCurrentToSelected(); });
  // Comes last because it writes to m_list. With no name to select, it selects the current style.
  fill(QString());
}

// Rebuilds the list, shows the current style in bold and selects the entry named by select, or the
// current style if select is empty. A name that matches no entry selects nothing here.
void CVyTableStyleDialog::fill(const QString& select)
{
  m_list->clear();
  if (!m_database)
    return;
  // Passing false asks for the dictionary without creating it, as listing should not alter the
  // drawing.
  OdDbDictionaryPtr styles = OdDbDictionary::cast(m_database->getTableStyleDictionaryId(false).openObject());
  if (styles.isNull())
    return;
  const OdDbObjectId current = m_database->getCTABLESTYLE();
  for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next()) {
    const QString name = qs(it->name());
    // Giving the list as parent both appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(name, m_list);
    if (it->objectId() == current) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      if (select.isEmpty())
        m_list->setCurrentItem(item);
    }
    if (name == select)
      m_list->setCurrentItem(item);
  }
}

// Reads the widget and not the database, so the names and their order are those of the last fill.
QStringList CVyTableStyleDialog::styleNames() const
{
  QStringList names;
  for (int i = 0; i < m_list->count(); ++i)
    names << m_list->item(i)->text();
  return names;
}

// Trims and checks the name, refuses one already taken, copies the selected style and stores the
// copy. Returns true only once the style is in the dictionary.
bool CVyTableStyleDialog::makeStyle(const QString& name)
{
  const QString given = name.trimmed();
  if (!m_database || !validName(given)) {
    m_message->setText(tr("A table style needs a name without < > / \\ \" : ; ? * | , = `."));
    return false;
  }
  // Passing true creates a missing dictionary; it is opened for writing because setAt below
  // changes it.
  OdDbDictionaryPtr styles =
    OdDbDictionary::cast(m_database->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
  if (styles.isNull())
    return false;
  // Compares without regard to case: with "Walls" in the drawing, " walls " is trimmed and then
  // refused.
  for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next())
    if (qs(it->name()).compare(given, Qt::CaseInsensitive) == 0) {
      m_message->setText(tr("The drawing has a table style \"%1\" already.").arg(given));
      return false;
    }
  const QString from = m_list->currentItem() ? m_list->currentItem()->text() : QString();
  OdDbTableStylePtr made = OdDbTableStyle::createObject();
  made->setDatabaseDefaults(m_database);
  // If no source style opens, the new one keeps the defaults set above.
  if (OdDbTableStylePtr source = OdDbTableStyle::cast(styles->getAt(od(from)).openObject()))
    made->copyFrom(source);
  try {
    // A refusal by the database arrives as an exception; its text goes to the message label and
    // the list is left as it was.
    styles->setAt(od(given), made);
  } catch (const OdError& error) {
    m_message->setText(qs(error.description()));
    return false;
  }
  m_message->setText(tr("Made the table style \"%1\".").arg(given));
  // Lets go of the dictionary held for writing before fill opens it again for reading.
  styles.release();
  fill(given);
  return true;
}

void CVyTableStyleDialog::setCurrentToSelected()
{
  if (!m_database || !m_list->currentItem())
    return;
  OdDbDictionaryPtr styles = OdDbDictionary::cast(m_database->getTableStyleDictionaryId(false).openObject());
  // Looks the style up by the item's text, as items carry no id. A name no longer in the
  // dictionary gives a null id, and the current style stays.
  const OdDbObjectId id = styles.isNull() ? OdDbObjectId() : styles->getAt(od(m_list->currentItem()->text()));
  if (id.isNull())
    return;
  styles.release();
  m_database->setCTABLESTYLE(id);
  // text() returns its own string, which outlives the item that fill deletes when it clears the
  // list.
  fill(m_list->currentItem()->text());
}
