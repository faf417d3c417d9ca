// An add-in that changes the running menu bar through the UI manager's menu command strings, as
// an outside developer's code does: MENUADD puts the group's "EXTRA" menu third in the bar,
// MENUDROP takes the third menu out again. After each it notes the bar's menu titles in the file
// that NORU_TEST_MENU_FILE names, one run per line.
#include <QFile>
#include <QMenuBar>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyui.h"

namespace
{
void noteMenuBar(const QByteArray& what, int result)
{
  const QByteArray log = qgetenv("NORU_TEST_MENU_FILE");
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetVyWidget() : nullptr;
  QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
  QStringList titles;
  if (bar)
    for (QAction* action : bar->actions())
      if (action->isVisible() && !action->text().isEmpty())
        titles << action->text();
  if (log.isEmpty())
    return;
  QFile out(QString::fromLocal8Bit(log));
  if (out.open(QIODevice::Append))
    out.write(what + ' ' + QByteArray::number(result) + ' ' + titles.join(QLatin1Char('|')).toUtf8() + '\n');
}

int menucmd(const wchar_t* text, const char* what)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  CVyAPI* api = VYAPI();
  if (!ui || !api)
    return QPX_ERROR;
  CVyString output;
  const int result = ui->Menucmd(CVyString(text), output);
  noteMenuBar(what, result);
  api->qpx_retint(result);
  return QPX_OK;
}

int addMenu() { return menucmd(L"P3=+MAIN.EXTRA", "add"); }
int dropMenu() { return menucmd(L"P3=-", "drop"); }
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  if (api->qpx_register_funcW(L"MENUADDIN-ADD", &addMenu) != QPX_OK ||
      api->qpx_register_funcW(L"MENUADDIN-DROP", &dropMenu) != QPX_OK)
    return QPX_ERROR;
  if (api->qpx_registerW(L"C:MENUADD", L"(MENUADDIN-ADD)") != QPX_OK)
    return QPX_ERROR;
  return api->qpx_registerW(L"C:MENUDROP", L"(MENUADDIN-DROP)");
}
