// Registry emulation: named values under hierarchical keys, kept in the user's settings of the
// program (group "qpx"), integers marked "<INT>" stored as numbers.
#include <memory>
#include <string>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "DbHostAppServices.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Null reads as an empty text, so the callers can join key and name without testing them.
QString qtext(const wchar_t* text) { return QString::fromWCharArray(text ? text : L""); }

// Each byte of the narrow form becomes one character. The result names the settings store, so
// converting a non-ASCII company name in another way would open a different store, and the values
// kept so far would not be found.
QString latin1Of(const OdString& text)
{
  return QString::fromLatin1(CVyString(std::wstring(text.c_str()).c_str()).ansi_str().c_str());
}
} // namespace

// Each operation opens its own QSettings object and drops it on return. All of them must enter the
// group "qpx" and leave it again, so that reads, writes and deletions meet on the same paths.
std::unique_ptr<QSettings> CVyAPIImpl::RegistryStore()
{
  // The organisation and program as the host services name them; the application's own names
  // when the program's services are not there (a test of the API alone).
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host)
    return std::make_unique<QSettings>();
  return std::make_unique<QSettings>(latin1Of(host->companyName()), latin1Of(host->program()));
}

// Recognises "<INT>42" as 42. False means that the text is to be stored as it stands, which
// includes a marker with a bad number such as "<INT>4x".
bool CVyAPIImpl::ParseIntegerMarker(const QString& value, int& number)
{
  if (!value.startsWith(QLatin1String("<INT>")))
    return false;
  bool ok = false;
  // Skips the five characters of the marker.
  number = value.mid(5).toInt(&ok, 10);
  return ok;
}

// A value that does not exist comes back from QSettings as an invalid variant, for which
// RegistryValueList returns null, the same answer as for a null key.
qpx_resbufW* CVyAPIImpl::qpx_registry_readW(const wchar_t* key, const wchar_t* name)
{
  ResetVCERRNO();
  if (!key)
    return nullptr;
  std::unique_ptr<QSettings> store = RegistryStore();
  store->beginGroup(QStringLiteral("qpx"));
  const QVariant value = store->value(qtext(key) + QLatin1Char('/') + qtext(name));
  store->endGroup();
  return RegistryValueList(value);
}

// Builds the answer as a short node holding the variant's type number, followed by the value: one
// long, one string, or a string for each element of a list. The caller releases the list.
qpx_resbufW* CVyAPIImpl::RegistryValueList(const QVariant& value)
{
  qpx_resbufW* head = nullptr;
  // On failure the half-built list is released and head is cleared, so the callers below just
  // return null. The failed node may already be linked in, and it goes with the list.
  auto add = [&](int type, const void* data) {
    if (qpxi_resbuf_addW(head, type, data) != 0) {
      qpx_relrbW(head);
      head = nullptr;
      return false;
    }
    return true;
  };
  // The native store of this platform (a text file) gives back every value as text: a text that
  // reads whole as a number was written as one.
  int typeNumber = static_cast<int>(value.type());
  qint64 number = 0;
  if (typeNumber == QVariant::String) {
    bool ok = false;
    const QString text = value.toString();
    number = text.toLongLong(&ok, 10);
    // The number must print back to the same text. "42" and "-12" count as numbers, whereas "007"
    // parses to 7, prints as "7" and so remains a string.
    if (ok && QString::number(number) == text)
      typeNumber = number >= INT32_MIN && number <= INT32_MAX ? QVariant::Int : QVariant::LongLong;
  } else if (typeNumber == QVariant::Int || typeNumber == QVariant::LongLong) {
    number = value.toLongLong();
  }
  const auto marker = static_cast<std::int16_t>(typeNumber);
  switch (typeNumber) {
  case QVariant::Int:
  case QVariant::LongLong: {
    // The value node has 32 bits, so a larger number keeps its low part: 4294967301 is handed out
    // as 5, and the marker node still says LongLong.
    const auto cut = static_cast<std::int32_t>(number);
    if (!add(QPX_T_SHORT, &marker) || !add(QPX_T_LONG, &cut))
      return nullptr;
    return head;
  }
  case QVariant::String: {
    const std::wstring text = value.toString().toStdWString();
    if (!add(QPX_T_SHORT, &marker) || !add(QPX_T_STRING, text.c_str()))
      return nullptr;
    return head;
  }
  case QVariant::StringList: {
    if (!add(QPX_T_SHORT, &marker))
      return nullptr;
    for (const QString& element : value.toStringList()) {
      // The first empty element ends the list: "a", "", "b" gives just "a".
      if (element.isEmpty())
        break;
      const std::wstring text = element.toStdWString();
      if (!add(QPX_T_STRING, text.c_str()))
        return nullptr;
    }
    return head;
  }
  // Reached by invalid variants and by types that have no list form. Nothing has been allocated
  // yet.
  default:
    return nullptr;
  }
}

qpx_resbufA* CVyAPIImpl::qpx_registry_readA(const char* key, const char* name)
{
  const std::wstring k = VyWideFromNarrow(key), n = VyWideFromNarrow(name);
  // A null key must stay null for the wide form to refuse it; the converted string would be an
  // empty key instead.
  qpx_resbufW* wide = qpx_registry_readW(key ? k.c_str() : nullptr, n.c_str());
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  // The narrow list is a separate one, so the wide list is released here and the caller owns just
  // the narrow one.
  qpx_relrbW(wide);
  return narrow;
}

int CVyAPIImpl::qpx_registry_writeW(const wchar_t* key, const wchar_t* name, const wchar_t* value)
{
  ResetVCERRNO();
  std::unique_ptr<QSettings> store = RegistryStore();
  store->beginGroup(QStringLiteral("qpx"));
  const QString path = qtext(key) + QLatin1Char('/') + qtext(name);
  const QString text = qtext(value);
  int number = 0;
  // "<INT>42" is stored as a number and everything else as text. Reading cannot tell a text "42"
  // from that number, because RegistryValueList turns both into an integer.
  if (ParseIntegerMarker(text, number))
    store->setValue(path, number);
  else
    store->setValue(path, text);
  store->endGroup();
  // setValue just records the change. The status says whether the store could be written only
  // after sync, so the order of these two lines matters.
  store->sync();
  return store->status() == QSettings::NoError ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_registry_writeA(const char* key, const char* name, const char* value)
{
  return qpx_registry_writeW(VyWideFromNarrow(key).c_str(), VyWideFromNarrow(name).c_str(),
                             VyWideFromNarrow(value).c_str());
}

int CVyAPIImpl::qpx_registry_deleteW(const wchar_t* key, const wchar_t*)
{
  ResetVCERRNO();
  if (!key)
    return QPX_ERROR;
  // An empty key would name the whole group.
  if (!*key)
    return QPX_ERROR;
  std::unique_ptr<QSettings> store = RegistryStore();
  store->beginGroup(QStringLiteral("qpx"));
  // QSettings::remove takes out the setting of this name together with everything stored below it.
  store->remove(qtext(key));
  store->endGroup();
  store->sync();
  return store->status() == QSettings::NoError ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_registry_deleteA(const char* key, const char* name)
{
  const std::wstring k = VyWideFromNarrow(key), n = VyWideFromNarrow(name);
  return qpx_registry_deleteW(key ? k.c_str() : nullptr, n.c_str());
}

// Lists the names of the values directly under the key; keys nested deeper are not included. Null
// stands for a null key, for a key without values and for a lack of memory alike.
qpx_resbufW* CVyAPIImpl::qpx_registry_descendentsW(const wchar_t* key, short)
{
  ResetVCERRNO();
  if (!key)
    return nullptr;
  std::unique_ptr<QSettings> store = RegistryStore();
  store->beginGroup(QStringLiteral("qpx/") + qtext(key));
  const QStringList names = store->childKeys();
  store->endGroup();
  qpx_resbufW* head = nullptr;
  for (const QString& name : names) {
    const std::wstring text = name.toStdWString();
    // A partial list is not handed out: what was built so far is released first.
    if (qpxi_resbuf_addW(head, QPX_T_STRING, text.c_str()) != 0) {
      qpx_relrbW(head);
      return nullptr;
    }
  }
  return head;
}

qpx_resbufA* CVyAPIImpl::qpx_registry_descendentsA(const char* key, short flag)
{
  const std::wstring k = VyWideFromNarrow(key);
  // Null is passed on as null here too, because an empty key would list the values directly in the
  // group.
  qpx_resbufW* wide = qpx_registry_descendentsW(key ? k.c_str() : nullptr, flag);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return narrow;
}
