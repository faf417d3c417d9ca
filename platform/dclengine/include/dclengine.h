#pragma once

#include <string>
#include <vector>

#include "dclengine_export.h"

// The dialog engine of the dialog control language, as the developer API calls it. This
// stand-in lays nothing out and shows nothing: it keeps dialogs, tiles, lists and images as
// state, records every call in a log, and answers a started dialog with a scripted status (else
// the status its done call gave, else 0, cancelled). Handles are opaque and checked: a handle
// the engine does not hold answers -5001. Results: 5100 done, -5001 error. Main thread only.
struct VyDclDialog;
struct VyDclTile;
using _dcl_hdlg = VyDclDialog*;
using _dcl_htile = VyDclTile*;

extern "C" {
DCLENGINE_EXPORT int dlg_load_dialog(const wchar_t* fileName, int* fileId);
DCLENGINE_EXPORT int dlg_unload_dialog(int fileId);
DCLENGINE_EXPORT int dlg_new_dialogW(const wchar_t* name, int fileId, void* callback, _dcl_hdlg* dialog);
DCLENGINE_EXPORT int dlg_new_dialogA(const wchar_t* name, int fileId, void* callback, _dcl_hdlg* dialog);
DCLENGINE_EXPORT int dlg_new_positioned_dialogW(const wchar_t* name, int fileId, void* callback, int x, int y,
                                                _dcl_hdlg* dialog);
DCLENGINE_EXPORT int dlg_new_positioned_dialogA(const wchar_t* name, int fileId, void* callback, int x, int y,
                                                _dcl_hdlg* dialog);
// Runs the dialog to its end; the dialog handle is released.
DCLENGINE_EXPORT int dlg_start_dialog(_dcl_hdlg dialog, int* status);
DCLENGINE_EXPORT int dlg_done_dialog(_dcl_hdlg dialog, int status);
DCLENGINE_EXPORT int dlg_done_positioned_dialog(_dcl_hdlg dialog, int status, int* x, int* y);
// Ends every open dialog.
DCLENGINE_EXPORT int dlg_term_dialog();
DCLENGINE_EXPORT int dlg_action_tileW(_dcl_hdlg dialog, const wchar_t* key, void* callback);
DCLENGINE_EXPORT int dlg_action_tileA(_dcl_hdlg dialog, const wchar_t* key, void* callback);
DCLENGINE_EXPORT int dlg_set_tile(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* value);
DCLENGINE_EXPORT int dlg_client_data_tile(_dcl_hdlg dialog, const wchar_t* key, void* data);
DCLENGINE_EXPORT int dlg_client_data_tileS(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* data);
DCLENGINE_EXPORT int dlg_get_tile_key(_dcl_htile tile, wchar_t* buffer, int length);
DCLENGINE_EXPORT int dlg_get_tile(_dcl_hdlg dialog, const wchar_t* key, wchar_t* buffer, int length);
DCLENGINE_EXPORT int dlg_get_attr(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* attribute,
                                  wchar_t* buffer, int length);
DCLENGINE_EXPORT int dlg_get_attr_string(_dcl_htile tile, const wchar_t* attribute, wchar_t* buffer, int length);
// operation: 1 change an item, 2 append, 3 replace the list.
DCLENGINE_EXPORT int dlg_start_list(_dcl_hdlg dialog, const wchar_t* key, int operation, int index);
DCLENGINE_EXPORT int dlg_add_list(const wchar_t* text);
DCLENGINE_EXPORT int dlg_get_list_string(_dcl_hdlg dialog, const wchar_t* key, wchar_t* buffer, int length,
                                         int index);
DCLENGINE_EXPORT int dlg_end_list();
DCLENGINE_EXPORT int dlg_mode_tile(_dcl_hdlg dialog, const wchar_t* key, int mode);
DCLENGINE_EXPORT int dlg_dimensions_tile(_dcl_hdlg dialog, const wchar_t* key, int* width, int* height);
DCLENGINE_EXPORT int dlg_start_image(_dcl_hdlg dialog, const wchar_t* key);
DCLENGINE_EXPORT int dlg_vector_image(int x1, int y1, int x2, int y2, int color);
DCLENGINE_EXPORT int dlg_fill_image(int x, int y, int width, int height, int color);
DCLENGINE_EXPORT int dlg_slide_image(int x, int y, int width, int height, const wchar_t* slideName);
DCLENGINE_EXPORT int dlg_end_image();
}

// The recording side, for tests and diagnostics.
namespace VyDclRecorder
{
// One line per call, e.g. "new_dialog main 1", "start_dialog main 1".
DCLENGINE_EXPORT std::vector<std::wstring> Log();
// Forgets the log, the scripted statuses, every dialog and every loaded file.
DCLENGINE_EXPORT void Reset();
// The status the next started dialog ends with.
DCLENGINE_EXPORT void QueueDoneStatus(int status);
} // namespace VyDclRecorder
