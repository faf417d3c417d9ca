#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

// One level of the in-memory settings tree: its values and its child groups, both ordered by
// name. Names are lower case and never empty; a value and a child group may share a name.
class CVySettingsTemporaryStorageNode
{
public:
  CVySettingsTemporaryStorageNode() = default;
  CVySettingsTemporaryStorageNode(const CVySettingsTemporaryStorageNode&) = delete;
  CVySettingsTemporaryStorageNode& operator=(const CVySettingsTemporaryStorageNode&) = delete;

  // No value here (child groups do not count).
  bool isEmpty() const;
  // This node's keys first, then each child's, depth first; prefixed by prefix and "/".
  void childKeys(const QString& prefix, QStringList& list) const;
  void childGroups(QStringList& list, bool onlyWithValues) const;
  bool hasGroup(const QString& name, bool onlyWithValues) const;
  bool removeGroup(const QString& name);
  bool contains(const QString& key) const;
  void remove(const QString& key);
  void setValue(const QString& key, const QVariant& value);
  QVariant value(const QString& key, const QVariant& defaultValue) const;
  // Drops every value and every child group.
  void clear();
  // The child of that name, made when missing; null for an empty name.
  CVySettingsTemporaryStorageNode* GetChild(const QString& name);

private:
  // std::map over QString orders by UTF-16 code units, as the file's key order expects.
  std::map<QString, std::unique_ptr<CVySettingsTemporaryStorageNode>> m_children;
  QMap<QString, QVariant> m_values;
};

// The whole content of a settings store between loading and saving: groups are opened and closed
// like QSettings groups, keys are relative to the open group, and every name is folded to lower
// case ("\" counts as "/"). Main thread only.
class CVySettingsTemporaryStorage
{
public:
  CVySettingsTemporaryStorage();
  ~CVySettingsTemporaryStorage();
  CVySettingsTemporaryStorage(const CVySettingsTemporaryStorage&) = delete;
  CVySettingsTemporaryStorage& operator=(const CVySettingsTemporaryStorage&) = delete;

  // Opens one level, whatever number of parts the prefix has. An empty prefix opens an empty
  // level on the current node, so that every beginGroup is matched by its own endGroup.
  void beginGroup(const QString& prefix);
  // Closes the innermost level; nothing when none is open.
  void endGroup();
  // The parts of the innermost level, each followed by "/"; empty when none is open.
  QString group() const;

  void setValue(const QString& key, const QVariant& value);
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant());
  bool contains(const QString& key);
  // An empty key clears the current node (values and child groups); otherwise only the value of
  // that name goes, a child group of the same name stays.
  void remove(const QString& key);
  bool hasGroup(const QString& name, bool onlyWithValues = false);
  bool removeGroup(const QString& name);

  QStringList childGroups() const;
  QStringList childKeys() const;
  // Every key of the tree as a full path, whatever level is open.
  QStringList allKeys() const;
  // Empties the tree. Open levels stay open on fresh empty nodes.
  void clear();

  CVySettingsTemporaryStorageNode* GetNode() const;

  static QString processKey(const QString& key);
  // Opens the part before the last "/" and leaves the last part in key; false (and nothing
  // opened) when the key has no "/".
  bool beginGroupFromKey(QString& key);

private:
  // Opens one level through the parts (empty ones skipped) below the current node.
  void pushLevel(const QStringList& parts);

  QStringList m_groupPrefixes;
  std::vector<CVySettingsTemporaryStorageNode*> m_nodes;
  std::unique_ptr<CVySettingsTemporaryStorageNode> m_root;
};
