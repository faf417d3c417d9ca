#include "cvylanguagemanager.h"

#include <iterator>

#include <QDir>
#include <QFileInfo>

#include "cvyutils.h"

namespace
{
struct LanguageRow
{
  int id;
  QLocale::Language language;
  QLocale::Country country;
  const char* folder;
  const char* name;
};

// The language ids, as the LANGUAGE variable holds them; id 0 is the system language. English,
// id 2, stands in for a language without folders of its own; the keyword resolver takes 6, 8, 9
// and 13 for the languages that type in a script of their own.
constexpr LanguageRow kLanguages[] = {
  {1, QLocale::German, QLocale::AnyCountry, "de", "German"},
  {2, QLocale::English, QLocale::AnyCountry, "en", "English"},
  {3, QLocale::French, QLocale::AnyCountry, "fr", "French"},
  {4, QLocale::Spanish, QLocale::AnyCountry, "es", "Spanish"},
  {5, QLocale::Italian, QLocale::AnyCountry, "it", "Italian"},
  {6, QLocale::Japanese, QLocale::AnyCountry, "ja", "Japanese"},
  {7, QLocale::Portuguese, QLocale::Brazil, "pt_BR", "Portuguese (Brazil)"},
  {8, QLocale::Chinese, QLocale::China, "zh_CN", "Chinese (Simplified)"},
  {9, QLocale::Chinese, QLocale::Taiwan, "zh_TW", "Chinese (Traditional)"},
  {10, QLocale::Russian, QLocale::AnyCountry, "ru", "Russian"},
  {11, QLocale::Polish, QLocale::AnyCountry, "pl", "Polish"},
  {12, QLocale::Czech, QLocale::AnyCountry, "cs", "Czech"},
  {13, QLocale::Korean, QLocale::AnyCountry, "ko", "Korean"},
  {14, QLocale::Hungarian, QLocale::AnyCountry, "hu", "Hungarian"},
  {15, QLocale::Turkish, QLocale::AnyCountry, "tr", "Turkish"},
  {16, QLocale::Dutch, QLocale::AnyCountry, "nl", "Dutch"},
  {17, QLocale::Swedish, QLocale::AnyCountry, "sv", "Swedish"},
  {18, QLocale::Danish, QLocale::AnyCountry, "da", "Danish"},
  {19, QLocale::Finnish, QLocale::AnyCountry, "fi", "Finnish"},
  {20, QLocale::NorwegianBokmal, QLocale::AnyCountry, "nb", "Norwegian"},
  {21, QLocale::Greek, QLocale::AnyCountry, "el", "Greek"},
  {22, QLocale::Slovak, QLocale::AnyCountry, "sk", "Slovak"},
  {23, QLocale::Ukrainian, QLocale::AnyCountry, "uk", "Ukrainian"},
  {24, QLocale::Romanian, QLocale::AnyCountry, "ro", "Romanian"},
};
constexpr int kEnglishId = 2;

// Row i must hold id i + 1: the lookups index the table by id.
constexpr bool idsFollowRows()
{
  for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i)
    if (kLanguages[i].id != i + 1)
      return false;
  return true;
}
static_assert(idsFollowRows(), "language ids must run 1, 2, 3, ... down the table");
static_assert(kLanguages[kEnglishId - 1].language == QLocale::English, "the fallback language is English");

} // namespace

CVyLanguageManager::CVyLanguageManager() { ReloadLanguages(); }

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
    info.available =
      row.language == QLocale::English || QFileInfo(QDir(messages).filePath(info.folder)).isDir();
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
      return kLanguages[i].id;
    if (!sameLanguage)
      sameLanguage = kLanguages[i].id;
  }
  return sameLanguage ? sameLanguage : kEnglishId;
}

int CVyLanguageManager::GetLangCount() const { return static_cast<int>(std::size(kLanguages)) + 1; }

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
