#include "cvylanguagemanager.h"

#include <iterator>

#include <QDir>
#include <QFileInfo>

#include "cvyutils.h"

namespace
{
struct LanguageRow
{
  QLocale::Language language;
  QLocale::Country country;
  const char* folder;
  const char* name;
};

// Row i is language id i + 1; id 0 is the system language.
constexpr LanguageRow kLanguages[] = {
  {QLocale::English, QLocale::AnyCountry, "en", "English"},
  {QLocale::German, QLocale::AnyCountry, "de", "German"},
  {QLocale::French, QLocale::AnyCountry, "fr", "French"},
  {QLocale::Spanish, QLocale::AnyCountry, "es", "Spanish"},
  {QLocale::Italian, QLocale::AnyCountry, "it", "Italian"},
  {QLocale::Portuguese, QLocale::Brazil, "pt_BR", "Portuguese (Brazil)"},
  {QLocale::Russian, QLocale::AnyCountry, "ru", "Russian"},
  {QLocale::Polish, QLocale::AnyCountry, "pl", "Polish"},
  {QLocale::Czech, QLocale::AnyCountry, "cs", "Czech"},
  {QLocale::Hungarian, QLocale::AnyCountry, "hu", "Hungarian"},
  {QLocale::Japanese, QLocale::AnyCountry, "ja", "Japanese"},
  {QLocale::Chinese, QLocale::China, "zh_CN", "Chinese (Simplified)"},
  {QLocale::Chinese, QLocale::Taiwan, "zh_TW", "Chinese (Traditional)"},
  {QLocale::Korean, QLocale::AnyCountry, "ko", "Korean"},
  {QLocale::Turkish, QLocale::AnyCountry, "tr", "Turkish"},
  {QLocale::Dutch, QLocale::AnyCountry, "nl", "Dutch"},
  {QLocale::Swedish, QLocale::AnyCountry, "sv", "Swedish"},
  {QLocale::Danish, QLocale::AnyCountry, "da", "Danish"},
  {QLocale::Finnish, QLocale::AnyCountry, "fi", "Finnish"},
  {QLocale::NorwegianBokmal, QLocale::AnyCountry, "nb", "Norwegian"},
  {QLocale::Greek, QLocale::AnyCountry, "el", "Greek"},
  {QLocale::Slovak, QLocale::AnyCountry, "sk", "Slovak"},
  {QLocale::Ukrainian, QLocale::AnyCountry, "uk", "Ukrainian"},
  {QLocale::Romanian, QLocale::AnyCountry, "ro", "Romanian"},
};
constexpr int kEnglishId = 1;

} // namespace

CVyLanguageManager::CVyLanguageManager()
{
  ReloadLanguages();
}

CVyLanguageManager::~CVyLanguageManager() = default;

QString CVyLanguageManager::MessagesFolder()
{
  return CVyUtils::applicationDirPath() + QStringLiteral("/../Resources/messages");
}

void CVyLanguageManager::ReloadLanguages()
{
  const QString messages = MessagesFolder();
  QVector<CVyLanguageInfo> languages;
  for (const LanguageRow& row : kLanguages) {
    CVyLanguageInfo info;
    info.language = row.language;
    info.country = row.country;
    info.folder = QString::fromLatin1(row.folder);
    info.name = QString::fromLatin1(row.name);
    info.available = row.language == QLocale::English || QFileInfo(messages + info.folder).isDir();
    languages.append(info);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_languages = languages;
}

int CVyLanguageManager::GetSystemLangId() const
{
  const QLocale system = QLocale::system();
  int sameLanguage = 0;
  for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i) {
    if (kLanguages[i].language != system.language())
      continue;
    if (kLanguages[i].country == system.country())
      return i + 1;
    if (!sameLanguage)
      sameLanguage = i + 1;
  }
  return sameLanguage ? sameLanguage : kEnglishId;
}

int CVyLanguageManager::GetLangCount() const
{
  return static_cast<int>(std::size(kLanguages)) + 1;
}

bool CVyLanguageManager::GetInfoByLangId(int id, CVyLanguageInfo& info) const
{
  if (id == 0)
    id = GetSystemLangId();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (id < 1 || id > m_languages.size())
    return false;
  info = m_languages[id - 1];
  return true;
}

CVyLanguageManager* CVyUtils::GetLanguageManager()
{
  static CVyLanguageManager manager;
  return &manager;
}
