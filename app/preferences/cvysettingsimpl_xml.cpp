// The XML settings file: a root "settings" element, a "group" element for every part of a key
// path but the last, and a "setting" element with the value's type name and text.
#include <QDomComment>
#include <QDomDocument>
#include <QDomElement>
#include <QDomImplementation>
#include <QFile>
#include <QIODevice>
#include <QMetaType>
#include <QStringList>
#include <QTextStream>

#include <cmath>

#include "cvylogging.h"
#include "preferences/cvysettingsimpl.h"
#include "cvytimers.h"
#include "cvyxmlwarning.h"

namespace
{
const QString kRootTag = QStringLiteral("settings");
const QString kGroupTag = QStringLiteral("group");
const QString kSettingTag = QStringLiteral("setting");
const QString kNameAttribute = QStringLiteral("name");
const QString kTypeAttribute = QStringLiteral("type");
const QString kValueAttribute = QStringLiteral("value");
const QString kListElement = QStringLiteral("list_element_");
const QChar kSeparator = QLatin1Char('/');

QString deviceName(const QIODevice& device)
{
  const auto* file = qobject_cast<const QFile*>(&device);
  return file ? file->fileName() : QStringLiteral("(stream)");
}

// XML 1.0 has no form, not even a character reference, for most control characters or for
// unpaired surrogates; such a text would make the whole file unreadable.
bool isXmlText(const QString& text)
{
  for (int i = 0; i < text.size(); ++i) {
    const ushort c = text.at(i).unicode();
    if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
      return false;
    if (c == 0xFFFE || c == 0xFFFF)
      return false;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
        return false;
      ++i;
    } else if (QChar::isLowSurrogate(c))
      return false;
  }
  return true;
}

// The variant's text, except that a negative zero keeps its sign, so that every double reads
// back bit for bit.
QString valueText(const QVariant& value)
{
  if (value.userType() == QMetaType::Double && value.toDouble() == 0.0 && std::signbit(value.toDouble()))
    return QStringLiteral("-0");
  return value.toString();
}

bool isMultiTextList(const QVariant& value)
{
  return value.userType() == QMetaType::QStringList && value.toStringList().size() != 1;
}

bool isXmlValue(const QVariant& value)
{
  if (value.userType() == QMetaType::QVariantList) {
    for (const QVariant& item : value.toList()) {
      if (!isXmlValue(item))
        return false;
    }
    return true;
  }
  if (isMultiTextList(value)) {
    for (const QString& item : value.toStringList()) {
      if (!isXmlText(item))
        return false;
    }
    return true;
  }
  if (value.userType() == QMetaType::QByteArray)
    return true;
  return isXmlText(value.toString());
}

// Restores the XML library's invalid-data policy, which is process-wide.
class InvalidDataPolicyScope
{
public:
  explicit InvalidDataPolicyScope(QDomImplementation::InvalidDataPolicy policy)
    : m_previous(QDomImplementation::invalidDataPolicy())
  {
    QDomImplementation::setInvalidDataPolicy(policy);
  }
  ~InvalidDataPolicyScope() { QDomImplementation::setInvalidDataPolicy(m_previous); }
  InvalidDataPolicyScope(const InvalidDataPolicyScope&) = delete;
  InvalidDataPolicyScope& operator=(const InvalidDataPolicyScope&) = delete;

private:
  QDomImplementation::InvalidDataPolicy m_previous;
};

// The value of one list item, read under its own path without leaving that path in the map.
QVariant readItem(const QDomElement& element, const QString& path)
{
  QSettings::SettingsMap item;
  CVySettingsImpl::ReadXmlElement(element, path, item);
  return item.value(path);
}

QString childPath(const QString& path, const QDomElement& child)
{
  const QString name = child.attribute(kNameAttribute);
  return path.isEmpty() ? name : path + kSeparator + name;
}
} // namespace

bool CVySettingsImpl::WriteXmlFile(QIODevice& device, const QSettings::SettingsMap& map)
{
  CVyIncrementalTimerHelper timer("CVySettingsImpl::WriteXmlFile");
  // A warning text that XML cannot hold as a comment is left out instead of being repaired.
  InvalidDataPolicyScope policy(QDomImplementation::ReturnNullNode);

  QDomDocument document;
  for (const QString& text : vyXmlWarningTexts()) {
    QDomComment comment = document.createComment(text);
    if (!comment.isNull())
      document.appendChild(comment);
  }
  QDomElement root = document.createElement(kRootTag);
  document.appendChild(root);

  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    if (!it.value().isValid())
      continue;
    if (!isXmlText(it.key()) || !isXmlValue(it.value())) {
      VyLogging::CVyLogging::instance()->WriteToLog(
        QStringLiteral("Settings: the value of \"%1\" holds characters that an XML file cannot store; it is "
                       "not written to %2.")
          .arg(it.key(), deviceName(device)));
      continue;
    }
    WriteXmlElement(document, root, it.key(), it.value());
  }

  QByteArray bytes;
  {
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    document.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
  }
  if (device.write(bytes) != bytes.size()) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Settings: writing %1 failed: %2").arg(deviceName(device), device.errorString()));
    return false;
  }
  return true;
}

void CVySettingsImpl::WriteXmlElement(QDomDocument& document, QDomElement& parent, const QString& key,
                                      const QVariant& value)
{
  const QStringList parts = key.split(kSeparator, Qt::SkipEmptyParts);
  if (parts.isEmpty())
    return;

  QDomElement current = parent;
  for (int i = 0; i < parts.size(); ++i) {
    // Groups and settings are matched only with their own kind, so that a key that is both a
    // value and a group keeps both, as sibling elements.
    const QString& tag = i + 1 < parts.size() ? kGroupTag : kSettingTag;
    QDomElement found;
    for (QDomElement child = current.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
      if (child.attribute(kNameAttribute).compare(parts.at(i), Qt::CaseInsensitive) == 0) {
        found = child;
        break;
      }
    }
    if (found.isNull()) {
      found = document.createElement(tag);
      found.setAttribute(kNameAttribute, parts.at(i));
      current.appendChild(found);
    }
    current = found;
  }

  // An item without a value keeps its place in its list as a setting without a type.
  if (!value.isValid())
    return;
  current.setAttribute(kTypeAttribute, QString::fromLatin1(value.typeName()));

  if (value.userType() == QMetaType::QVariantList) {
    const QVariantList list = value.toList();
    for (int i = 0; i < list.size(); ++i)
      WriteXmlElement(document, current, kListElement + QString::number(i), list.at(i));
  } else if (isMultiTextList(value)) {
    // Only a one-text list has a text form; the others keep their texts as list items.
    const QStringList list = value.toStringList();
    for (int i = 0; i < list.size(); ++i)
      WriteXmlElement(document, current, kListElement + QString::number(i), list.at(i));
  } else if (value.userType() == QMetaType::QByteArray)
    current.setAttribute(kValueAttribute, QString::fromLatin1(value.toByteArray().toBase64()));
  else
    current.setAttribute(kValueAttribute, valueText(value));
}

bool CVySettingsImpl::ReadXmlFile(QIODevice& device, QSettings::SettingsMap& map)
{
  CVyIncrementalTimerHelper timer("CVySettingsImpl::ReadXmlFile");
  QDomDocument document;
  QString error;
  int line = 0;
  int column = 0;
  if (!document.setContent(&device, false, &error, &line, &column)) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Settings: %1 is not a readable settings file: %2 (line %3, column %4)")
        .arg(deviceName(device), error)
        .arg(line)
        .arg(column));
    return false;
  }
  const QDomElement root = document.documentElement();
  if (root.isNull())
    return false;
  ReadXmlElement(root, QString(), map);
  return true;
}

void CVySettingsImpl::ReadXmlElement(const QDomElement& element, const QString& path,
                                     QSettings::SettingsMap& map)
{
  if (!element.hasAttribute(kTypeAttribute)) {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      ReadXmlElement(child, childPath(path, child), map);
    return;
  }

  const int type = QMetaType::type(element.attribute(kTypeAttribute).toLatin1());
  QVariant value;
  bool itemsRead = false;
  if (type == QMetaType::QVariantList) {
    QVariantList list;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      list.append(readItem(child, path + kSeparator + child.attribute(kNameAttribute)));
    value = list;
    itemsRead = true;
  } else if (type == QMetaType::QStringList && !element.firstChildElement().isNull()) {
    QStringList list;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      list.append(readItem(child, path + kSeparator + child.attribute(kNameAttribute)).toString());
    value = list;
    itemsRead = true;
  } else if (type == QMetaType::QStringList) {
    const QString text = element.attribute(kValueAttribute);
    value = text.isEmpty() ? QStringList() : QStringList(text);
  } else if (type == QMetaType::QByteArray)
    value = QByteArray::fromBase64(element.attribute(kValueAttribute).toLatin1());
  else {
    value = element.attribute(kValueAttribute);
    // A failed conversion leaves the type's zero value; an unknown type keeps the text.
    if (type != QMetaType::UnknownType && value.canConvert(type))
      value.convert(type);
  }
  map.insert(path, value);

  // Settings nested in a plain setting are keys below it, so that nothing such a file holds is
  // dropped.
  if (!itemsRead) {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      ReadXmlElement(child, childPath(path, child), map);
  }
}
