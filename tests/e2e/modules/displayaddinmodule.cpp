// An add-in library as an outside developer writes one: when it is loaded it registers LISP
// functions for the display side of the developer API (the colour dialog, the background colour,
// the screens, the progress meter, regenerations, one input request, contours and picture
// export), and one that reports what the main window's command window shows.
#include "addinfunctions.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

namespace
{
const qpx_resbufW* argument(const qpx_resbufW* args, int type)
{
  return args && args->type == type ? args : nullptr;
}

// A LISP integer may come as either width.
bool integerOf(const qpx_resbufW* node, int& value)
{
  if (node && node->type == QPX_T_SHORT)
    value = node->value.shortValue;
  else if (node && node->type == QPX_T_LONG)
    value = node->value.longValue;
  else
    return false;
  return true;
}

int answer(CVyAPI* api, int result) { return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil(); }

int colour()
{
  CVyAPI* api = VYAPI();
  qpx_resbufW* args = api->qpx_getargsW();
  int initial = 0, flag = 0, number = -1;
  int result = QPX_ERROR;
  if (integerOf(args, initial) && args->next && integerOf(args->next, flag))
    result = api->qpx_getcolorindex(0, initial, flag, &number);
  api->qpx_relrbW(args);
  return result == QPX_OK ? api->qpx_retint(number) : api->qpx_retnil();
}

int background()
{
  CVyAPI* api = VYAPI();
  std::uint32_t rgb = 0;
  if (api->qpx_getbackgroundcolorref(&rgb) != QPX_OK)
    return api->qpx_retnil();
  qpx_resbufW* value = api->qpx_buildlistW(QPX_T_LONG, static_cast<int>(rgb), 0);
  const int result = api->qpx_retvalW(value);
  api->qpx_relrbW(value);
  return result;
}

int graphscr() { return answer(VYAPI(), VYAPI()->qpx_graphscr()); }
int textscr() { return answer(VYAPI(), VYAPI()->qpx_textscr()); }
int textpage() { return answer(VYAPI(), VYAPI()->qpx_textpage()); }
int cleartext() { return answer(VYAPI(), VYAPI()->qpx_cleartextscr()); }
int regen() { return answer(VYAPI(), VYAPI()->qpx_regen()); }

// Whether the text window shows, and how many lines the command window holds.
int commandWindow()
{
  CVyAPI* api = VYAPI();
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyMainFrame::CVyCommandWindowInfo info;
  if (!frame || frame->GetCommandWindowInfo(info) != QPX_OK)
    return api->qpx_retnil();
  qpx_resbufW* value =
    api->qpx_buildlistW(QPX_T_SHORT, info.secondWindowVisible ? 1 : 0, QPX_T_SHORT, info.lineCount, 0);
  const int result = api->qpx_retlistW(value);
  api->qpx_relrbW(value);
  return result;
}

// Starts the meter with the text, moves it to 50 and stops it: the three answers.
int progress()
{
  CVyAPI* api = VYAPI();
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* text = argument(args, QPX_T_STRING);
  const int started = api->qpx_activate_progress_barW(text ? text->value.string : nullptr);
  const int moved = api->qpx_set_progress_state(50);
  const int stopped = api->qpx_hide_progress_bar();
  api->qpx_relrbW(args);
  qpx_resbufW* value = api->qpx_buildlistW(QPX_T_SHORT, started == QPX_OK, QPX_T_SHORT, moved == QPX_OK,
                                           QPX_T_SHORT, stopped == QPX_OK, 0);
  const int result = api->qpx_retlistW(value);
  api->qpx_relrbW(value);
  return result;
}

int input()
{
  CVyAPI* api = VYAPI();
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* prompt = argument(args, QPX_T_STRING);
  qpx_resbufW* list = api->qpx_inputW(prompt ? prompt->value.string : L"", 0);
  api->qpx_relrbW(args);
  if (!list)
    return api->qpx_retnil();
  const int result = api->qpx_retlistW(list);
  api->qpx_relrbW(list);
  return result;
}

// A picture of the active document's view into the named file, and a contour of the entity.
int pictureAndContour()
{
  CVyAPI* api = VYAPI();
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* path = argument(args, QPX_T_STRING);
  const qpx_resbufW* entity = path ? argument(path->next, QPX_T_ENTITY_NAME) : nullptr;
  const qpx_point low = {0, 0, 0}, high = {10, 10, 0};
  const int picture = path ? api->qpx_wmfoutW(path->value.string, 0, 1, L'v', low, high, 64, 64) : QPX_ERROR;
  double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
  const int contour = entity ? api->qpx_pcontour(entity->value.name, 0, first, second) : QPX_ERROR;
  api->qpx_relrbW(args);
  qpx_resbufW* value =
    api->qpx_buildlistW(QPX_T_SHORT, picture == QPX_OK, QPX_T_SHORT, contour == QPX_OK, 0);
  const int result = api->qpx_retlistW(value);
  api->qpx_relrbW(value);
  return result;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  return noru::test::RegisterAddInFunctions(message, {{L"DISP-COLOR", &colour},
                                                      {L"DISP-BACKGROUND", &background},
                                                      {L"DISP-GRAPHSCR", &graphscr},
                                                      {L"DISP-TEXTSCR", &textscr},
                                                      {L"DISP-TEXTPAGE", &textpage},
                                                      {L"DISP-CLEARTEXT", &cleartext},
                                                      {L"DISP-REGEN", &regen},
                                                      {L"DISP-WINDOW", &commandWindow},
                                                      {L"DISP-PROGRESS", &progress},
                                                      {L"DISP-INPUT", &input},
                                                      {L"DISP-PICTURE", &pictureAndContour}});
}
