// An add-in library as an outside developer writes one: when it is loaded it registers a LISP
// function that draws through the developer API, the command APILINE that calls it, and a mouse
// hook that notes what it was handed.
#include <QFile>

#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace
{
int drawLine()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  const double from[3] = {1, 2, 0};
  const double to[3] = {6, 8, 0};
  const int result =
    api->qpx_commandW(QPX_T_STRING, L"_LINE", QPX_T_POINT, from, QPX_T_POINT, to, QPX_T_STRING, L"", 0);
  api->qpx_retint(result == QPX_OK ? 1 : 0);
  return result == QPX_OK ? QPX_OK : QPX_ERROR;
}

int noteMouse(int button, const double* first, const double*)
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* menu = nullptr;
  api->qpx_invoke_lispW(L"(getvar \"SHORTCUTMENU\")", &menu);
  int shortcutMenu = -1;
  if (menu && menu->type == QPX_T_SHORT)
    shortcutMenu = menu->value.shortValue;
  else if (menu && menu->type == QPX_T_LONG)
    shortcutMenu = menu->value.longValue;
  api->qpx_relrbW(menu);
  qpx_resbufW* noted = api->qpx_buildlistW(QPX_T_LIST_BEGIN, QPX_T_SHORT, button, QPX_T_SHORT, shortcutMenu,
                                           QPX_T_REAL, first[0], QPX_T_REAL, first[1], QPX_T_LIST_END, 0);
  const int result = api->qpx_putsymW(L"HOOKED", noted);
  api->qpx_relrbW(noted);
  // A run on screen reads what the hook heard from a file.
  const QByteArray log = qgetenv("NORU_TEST_HOOK_FILE");
  if (!log.isEmpty()) {
    QFile out(QString::fromLocal8Bit(log));
    if (out.open(QIODevice::Append))
      out.write(QByteArray::number(button) + ' ' + QByteArray::number(shortcutMenu) + '\n');
  }
  return result;
}
// Text that looks like markup, printed through the developer API.
int sayMarkup()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  const int result = api->qpx_printfW(L"said:%ls & %d", L"<b>as written</b>", 7);
  api->qpx_retint(result == QPX_OK ? 1 : 0);
  return result == QPX_OK ? QPX_OK : QPX_ERROR;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  if (api->qpx_register_funcW(L"APIADDIN-DRAW", &drawLine) != QPX_OK)
    return QPX_ERROR;
  if (api->qpx_registerW(L"C:APILINE", L"(APIADDIN-DRAW)") != QPX_OK)
    return QPX_ERROR;
  if (api->qpx_register_funcW(L"APIADDIN-SAY", &sayMarkup) != QPX_OK)
    return QPX_ERROR;
  return api->qpx_setmousehook(&noteMouse, 7);
}
