#pragma once

#include <map>

#include <QString>
#include <QVariant>

// Values a profile keeps for the run only, made on first request; nothing is written.
class CVyProfileStorageImpl
{
public:
  QVariant Value(const QString& key) const
  {
    const auto it = m_values.find(key);
    return it == m_values.end() ? QVariant() : it->second;
  }
  void SetValue(const QString& key, const QVariant& value) { m_values[key] = value; }

private:
  std::map<QString, QVariant> m_values;
};
