#pragma once

#include <mutex>

#include <QLocale>
#include <QString>
#include <QVector>

#include "corekernel_export.h"

// One language of the program.
struct COREKERNEL_EXPORT CVyLanguageInfo
{
  QLocale::Language language = QLocale::English;
  QLocale::Country country = QLocale::AnyCountry;
  // The subfolder of the messages folder (CVyLanguageManager::MessagesFolder) with its translations.
  QString folder;
  // English name, for lists.
  QString name;
  // Its translations are installed (English always is: the program's own texts).
  bool available = false;
};

// The languages the program knows. Ids run from 0 to GetLangCount() - 1; id 0 stands for the
// system language. Reached through CVyUtils::GetLanguageManager().
class COREKERNEL_EXPORT CVyLanguageManager
{
public:
  CVyLanguageManager();
  virtual ~CVyLanguageManager();

  // The id (1 or more) of the system's language, English when the program does not know it.
  virtual int GetSystemLangId() const;
  virtual int GetLangCount() const;
  // False for an id outside the table; id 0 gives the system language's record.
  virtual bool GetInfoByLangId(int id, CVyLanguageInfo& info) const;
  // Looks again which translations are installed.
  virtual void ReloadLanguages();

  // The folder of installed translations: the program folder's "../Resources/messages".
  static QString MessagesFolder();

private:
  mutable std::mutex m_mutex;
  QVector<CVyLanguageInfo> m_languages;
};
