#include "preferences/cvysettingstemporarystorage.h"

// ---- CVySettingsTemporaryStorageNode ----

bool CVySettingsTemporaryStorageNode::isEmpty() const { return m_values.isEmpty(); }

void CVySettingsTemporaryStorageNode::childKeys(const QString& prefix, QStringList& list) const
{
  for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
    list.append(prefix.isEmpty() ? it.key() : prefix + QLatin1Char('/') + it.key());
  for (const auto& child : m_children)
    child.second->childKeys(prefix.isEmpty() ? child.first : prefix + QLatin1Char('/') + child.first, list);
}

void CVySettingsTemporaryStorageNode::childGroups(QStringList& list, bool onlyWithValues) const
{
  for (const auto& child : m_children) {
    if (!onlyWithValues || !child.second->isEmpty())
      list.append(child.first);
  }
}

bool CVySettingsTemporaryStorageNode::hasGroup(const QString& name, bool onlyWithValues) const
{
  const auto it = m_children.find(name);
  if (it == m_children.end())
    return false;
  return !onlyWithValues || !it->second->isEmpty();
}

bool CVySettingsTemporaryStorageNode::removeGroup(const QString& name)
{
  if (name.isEmpty())
    return false;
  return m_children.erase(name) > 0;
}

bool CVySettingsTemporaryStorageNode::contains(const QString& key) const { return m_values.contains(key); }

void CVySettingsTemporaryStorageNode::remove(const QString& key)
{
  if (!key.isEmpty())
    m_values.remove(key);
}

void CVySettingsTemporaryStorageNode::setValue(const QString& key, const QVariant& value)
{
  if (!key.isEmpty())
    m_values.insert(key, value);
}

QVariant CVySettingsTemporaryStorageNode::value(const QString& key, const QVariant& defaultValue) const
{
  return m_values.value(key, defaultValue);
}

void CVySettingsTemporaryStorageNode::clear()
{
  m_values.clear();
  m_children.clear();
}

CVySettingsTemporaryStorageNode* CVySettingsTemporaryStorageNode::GetChild(const QString& name)
{
  if (name.isEmpty())
    return nullptr;
  auto& slot = m_children[name];
  if (!slot)
    slot = std::make_unique<CVySettingsTemporaryStorageNode>();
  return slot.get();
}

// ---- CVySettingsTemporaryStorage ----

CVySettingsTemporaryStorage::CVySettingsTemporaryStorage()
  : m_root(std::make_unique<CVySettingsTemporaryStorageNode>())
{}

CVySettingsTemporaryStorage::~CVySettingsTemporaryStorage() = default;

QString CVySettingsTemporaryStorage::processKey(const QString& key)
{
  QString result = key.toLower();
  result.replace(QLatin1Char('\\'), QLatin1Char('/'));
  int start = 0;
  while (start < result.size() && result.at(start) == QLatin1Char('/'))
    ++start;
  int end = result.size();
  while (end > start && result.at(end - 1) == QLatin1Char('/'))
    --end;
  return result.mid(start, end - start).toLower();
}

void CVySettingsTemporaryStorage::pushLevel(const QStringList& parts)
{
  CVySettingsTemporaryStorageNode* node = GetNode();
  QString prefix;
  for (const QString& part : parts) {
    if (part.isEmpty())
      continue;
    node = node->GetChild(part);
    prefix += part + QLatin1Char('/');
  }
  m_groupPrefixes.append(prefix);
  m_nodes.push_back(node);
}

void CVySettingsTemporaryStorage::beginGroup(const QString& prefix)
{
  pushLevel(processKey(prefix).split(QLatin1Char('/')));
}

void CVySettingsTemporaryStorage::endGroup()
{
  if (m_nodes.empty())
    return;
  m_groupPrefixes.removeLast();
  m_nodes.pop_back();
}

QString CVySettingsTemporaryStorage::group() const
{
  return m_groupPrefixes.isEmpty() ? QString() : m_groupPrefixes.last();
}

bool CVySettingsTemporaryStorage::beginGroupFromKey(QString& key)
{
  const int slash = key.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return false;
  beginGroup(key.left(slash));
  key = key.mid(slash + 1);
  return true;
}

void CVySettingsTemporaryStorage::setValue(const QString& key, const QVariant& value)
{
  QString name = processKey(key);
  if (name.isEmpty())
    return;
  const bool opened = beginGroupFromKey(name);
  GetNode()->setValue(name, value);
  if (opened)
    endGroup();
}

QVariant CVySettingsTemporaryStorage::value(const QString& key, const QVariant& defaultValue)
{
  QString name = processKey(key);
  if (name.isEmpty())
    return defaultValue;
  const bool opened = beginGroupFromKey(name);
  QVariant result = GetNode()->value(name, defaultValue);
  if (opened)
    endGroup();
  return result;
}

bool CVySettingsTemporaryStorage::contains(const QString& key)
{
  QString name = processKey(key);
  if (name.isEmpty())
    return false;
  const bool opened = beginGroupFromKey(name);
  const bool result = GetNode()->contains(name);
  if (opened)
    endGroup();
  return result;
}

void CVySettingsTemporaryStorage::remove(const QString& key)
{
  if (key.isEmpty()) {
    GetNode()->clear();
    return;
  }
  QString name = processKey(key);
  if (name.isEmpty())
    return;
  const bool opened = beginGroupFromKey(name);
  GetNode()->remove(name);
  if (opened)
    endGroup();
}

bool CVySettingsTemporaryStorage::hasGroup(const QString& name, bool onlyWithValues)
{
  QString lower = name.toLower();
  if (lower.isEmpty())
    return false;
  const bool opened = beginGroupFromKey(lower);
  const bool result = GetNode()->hasGroup(lower, onlyWithValues);
  if (opened)
    endGroup();
  return result;
}

bool CVySettingsTemporaryStorage::removeGroup(const QString& name)
{
  QString lower = name.toLower();
  if (lower.isEmpty())
    return false;
  const bool opened = beginGroupFromKey(lower);
  const bool result = GetNode()->removeGroup(lower);
  if (opened)
    endGroup();
  return result;
}

QStringList CVySettingsTemporaryStorage::childGroups() const
{
  QStringList list;
  GetNode()->childGroups(list, false);
  return list;
}

QStringList CVySettingsTemporaryStorage::childKeys() const
{
  QStringList list;
  GetNode()->childKeys(QString(), list);
  return list;
}

QStringList CVySettingsTemporaryStorage::allKeys() const
{
  QStringList list;
  m_root->childKeys(QString(), list);
  return list;
}

void CVySettingsTemporaryStorage::clear()
{
  m_root->clear();
  // The open levels named nodes that are gone: walk their prefixes again on the empty tree.
  const QStringList prefixes = m_groupPrefixes;
  m_groupPrefixes.clear();
  m_nodes.clear();
  for (const QString& prefix : prefixes)
    pushLevel(prefix.split(QLatin1Char('/')));
}

CVySettingsTemporaryStorageNode* CVySettingsTemporaryStorage::GetNode() const
{
  return m_nodes.empty() ? m_root.get() : m_nodes.back();
}
