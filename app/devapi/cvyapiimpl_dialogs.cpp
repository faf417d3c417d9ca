// Dialogs of the dialog control language: every call goes to the DCL engine as it is, narrow
// texts converted, and the document's LISP engine hears of dialogs made, started and ended.
// Nothing here waits: the engine runs a started dialog to its end on its own.
#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cvydocument.h"
#include "cvylisp.h"
#include "dclengine.h"
#include "devapi/cvyapiimpl.h"

namespace
{
_dcl_hdlg dialogOf(void* dialog) { return static_cast<_dcl_hdlg>(dialog); }
_dcl_htile tileOf(void* tile) { return static_cast<_dcl_htile>(tile); }

// The wide call into a wide buffer of the caller's length, the text handed back in the locale's
// encoding, cut to at most length - 1 bytes and terminated. The buffer always gets a text: empty when
// the call failed. A length without room answers QPX_ERROR and writes nothing.
template <typename Call>
int narrowOut(char* buffer, int length, Call call)
{
  if (!buffer || length <= 0)
    return QPX_ERROR;
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1, 0);
  const int result = call(wide.data(), length);
  wide[static_cast<size_t>(length)] = 0;
  QTextCodec* codec = QTextCodec::codecForLocale();
  const QString text = QString::fromWCharArray(wide.data());
  const QByteArray bytes = codec ? codec->fromUnicode(text) : text.toLocal8Bit();
  size_t n = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(length - 1));
  // A cut UTF-8 text ends before the character it would split.
  if (codec && codec->mibEnum() == 106)
    while (n > 0 && n < static_cast<size_t>(bytes.size()) && (static_cast<unsigned char>(bytes[int(n)]) & 0xC0) == 0x80)
      --n;
  std::memcpy(buffer, bytes.constData(), n);
  buffer[n] = 0;
  return result;
}

std::wstring wide(const char* text) { return VyWideFromNarrow(text); }
} // namespace

int CVyAPIImpl::dcl_load_dialogW(const wchar_t* file, int* fileId) { return dlg_load_dialog(file, fileId); }

int CVyAPIImpl::dcl_load_dialogA(const char* file, int* fileId)
{
  return dcl_load_dialogW(file ? wide(file).c_str() : nullptr, fileId);
}

int CVyAPIImpl::dcl_unload_dialog(int fileId) { return dlg_unload_dialog(fileId); }

int CVyAPIImpl::dcl_new_dialogW(const wchar_t* name, int fileId, void* callback, void** dialog)
{
  _dcl_hdlg made = nullptr;
  const int result = dlg_new_dialogW(name, fileId, callback, &made);
  if (dialog)
    *dialog = made;
  if (result == QPX_OK)
    if (CVyLISP* lisp = engine())
      lisp->OnNewDialog(made);
  return result;
}

int CVyAPIImpl::dcl_new_dialogA(const char* name, int fileId, void* callback, void** dialog)
{
  const std::wstring text = wide(name);
  _dcl_hdlg made = nullptr;
  const int result = dlg_new_dialogA(name ? text.c_str() : nullptr, fileId, callback, &made);
  if (dialog)
    *dialog = made;
  if (result == QPX_OK)
    if (CVyLISP* lisp = engine())
      lisp->OnNewDialog(made);
  return result;
}

int CVyAPIImpl::dcl_new_positioned_dialogW(const wchar_t* name, int fileId, void* callback, int x, int y,
                                           void** dialog)
{
  _dcl_hdlg made = nullptr;
  const int result = dlg_new_positioned_dialogW(name, fileId, callback, x, y, &made);
  if (dialog)
    *dialog = made;
  if (result == QPX_OK)
    if (CVyLISP* lisp = engine())
      lisp->OnNewDialog(made);
  return result;
}

int CVyAPIImpl::dcl_new_positioned_dialogA(const char* name, int fileId, void* callback, int x, int y,
                                           void** dialog)
{
  const std::wstring text = wide(name);
  _dcl_hdlg made = nullptr;
  const int result = dlg_new_positioned_dialogA(name ? text.c_str() : nullptr, fileId, callback, x, y, &made);
  if (dialog)
    *dialog = made;
  if (result == QPX_OK)
    if (CVyLISP* lisp = engine())
      lisp->OnNewDialog(made);
  return result;
}

int CVyAPIImpl::dcl_start_dialog(void* dialog, int* status)
{
  const int result = dlg_start_dialog(dialogOf(dialog), status);
  if (CVyLISP* lisp = engine())
    lisp->OnStartDialog();
  return result;
}

int CVyAPIImpl::dcl_done_dialog(void* dialog, int status) { return dlg_done_dialog(dialogOf(dialog), status); }

int CVyAPIImpl::dcl_done_positioned_dialog(void* dialog, int status, int* x, int* y)
{
  return dlg_done_positioned_dialog(dialogOf(dialog), status, x, y);
}

int CVyAPIImpl::dcl_term_dialog()
{
  const int result = dlg_term_dialog();
  if (CVyLISP* lisp = engine())
    lisp->OnTermDialog();
  return result;
}

int CVyAPIImpl::dcl_action_tileW(void* dialog, const wchar_t* key, void* callback)
{
  return dlg_action_tileW(dialogOf(dialog), key, callback);
}

int CVyAPIImpl::dcl_action_tileA(void* dialog, const char* key, void* callback)
{
  const std::wstring text = wide(key);
  return dlg_action_tileA(dialogOf(dialog), key ? text.c_str() : nullptr, callback);
}

int CVyAPIImpl::dcl_set_tileW(void* dialog, const wchar_t* key, const wchar_t* value)
{
  return dlg_set_tile(dialogOf(dialog), key, value);
}

int CVyAPIImpl::dcl_set_tileA(void* dialog, const char* key, const char* value)
{
  return dcl_set_tileW(dialog, key ? wide(key).c_str() : nullptr, value ? wide(value).c_str() : nullptr);
}

int CVyAPIImpl::dcl_client_data_tileW(void* dialog, const wchar_t* key, void* data)
{
  return dlg_client_data_tile(dialogOf(dialog), key, data);
}

int CVyAPIImpl::dcl_client_data_tileA(void* dialog, const char* key, void* data)
{
  const std::wstring text = wide(key);
  return dlg_client_data_tile(dialogOf(dialog), key ? text.c_str() : nullptr, data);
}

int CVyAPIImpl::dcl_client_data_tileS(void* dialog, const wchar_t* key, const wchar_t* data)
{
  return dlg_client_data_tileS(dialogOf(dialog), key, data);
}

int CVyAPIImpl::dcl_get_tile_keyW(void* tile, wchar_t* buffer, int length)
{
  return dlg_get_tile_key(tileOf(tile), buffer, length);
}

int CVyAPIImpl::dcl_get_tile_keyA(void* tile, char* buffer, int length)
{
  return narrowOut(buffer, length, [&](wchar_t* out, int n) { return dcl_get_tile_keyW(tile, out, n); });
}

int CVyAPIImpl::dcl_get_tileW(void* dialog, const wchar_t* key, wchar_t* buffer, int length)
{
  return dlg_get_tile(dialogOf(dialog), key, buffer, length);
}

int CVyAPIImpl::dcl_get_tileA(void* dialog, const char* key, char* buffer, int length)
{
  const std::wstring text = wide(key);
  return narrowOut(buffer, length,
                   [&](wchar_t* out, int n) { return dcl_get_tileW(dialog, key ? text.c_str() : nullptr, out, n); });
}

int CVyAPIImpl::dcl_get_attrW(void* dialog, const wchar_t* key, const wchar_t* attribute, wchar_t* buffer,
                              int length)
{
  return dlg_get_attr(dialogOf(dialog), key, attribute, buffer, length);
}

int CVyAPIImpl::dcl_get_attrA(void* dialog, const char* key, const char* attribute, char* buffer, int length)
{
  const std::wstring k = wide(key), a = wide(attribute);
  return narrowOut(buffer, length, [&](wchar_t* out, int n) {
    return dcl_get_attrW(dialog, key ? k.c_str() : nullptr, attribute ? a.c_str() : nullptr, out, n);
  });
}

int CVyAPIImpl::dcl_get_attr_stringW(void* tile, const wchar_t* attribute, wchar_t* buffer, int length)
{
  return dlg_get_attr_string(tileOf(tile), attribute, buffer, length);
}

int CVyAPIImpl::dcl_get_attr_stringA(void* tile, const char* attribute, char* buffer, int length)
{
  const std::wstring a = wide(attribute);
  return narrowOut(buffer, length, [&](wchar_t* out, int n) {
    return dcl_get_attr_stringW(tile, attribute ? a.c_str() : nullptr, out, n);
  });
}

int CVyAPIImpl::dcl_start_listW(void* dialog, const wchar_t* key, int operation, int index)
{
  return dlg_start_list(dialogOf(dialog), key, operation, index);
}

int CVyAPIImpl::dcl_start_listA(void* dialog, const char* key, int operation, int index)
{
  return dcl_start_listW(dialog, key ? wide(key).c_str() : nullptr, operation, index);
}

int CVyAPIImpl::dcl_add_listW(const wchar_t* text) { return dlg_add_list(text); }

int CVyAPIImpl::dcl_add_listA(const char* text) { return dcl_add_listW(text ? wide(text).c_str() : nullptr); }

int CVyAPIImpl::dcl_get_list_stringW(void* dialog, const wchar_t* key, wchar_t* buffer, int length, int index)
{
  return dlg_get_list_string(dialogOf(dialog), key, buffer, length, index);
}

int CVyAPIImpl::dcl_get_list_stringA(void* dialog, const char* key, char* buffer, int length, int index)
{
  const std::wstring k = wide(key);
  return narrowOut(buffer, length, [&](wchar_t* out, int n) {
    return dcl_get_list_stringW(dialog, key ? k.c_str() : nullptr, out, n, index);
  });
}

int CVyAPIImpl::dcl_end_list() { return dlg_end_list(); }

int CVyAPIImpl::dcl_mode_tileW(void* dialog, const wchar_t* key, int mode)
{
  return dlg_mode_tile(dialogOf(dialog), key, mode);
}

int CVyAPIImpl::dcl_mode_tileA(void* dialog, const char* key, int mode)
{
  return dcl_mode_tileW(dialog, key ? wide(key).c_str() : nullptr, mode);
}

int CVyAPIImpl::dcl_dimensions_tileW(void* dialog, const wchar_t* key, int* width, int* height)
{
  return dlg_dimensions_tile(dialogOf(dialog), key, width, height);
}

int CVyAPIImpl::dcl_dimensions_tileA(void* dialog, const char* key, int* width, int* height)
{
  return dcl_dimensions_tileW(dialog, key ? wide(key).c_str() : nullptr, width, height);
}

int CVyAPIImpl::dcl_start_imageW(void* dialog, const wchar_t* key) { return dlg_start_image(dialogOf(dialog), key); }

int CVyAPIImpl::dcl_start_imageA(void* dialog, const char* key)
{
  return dcl_start_imageW(dialog, key ? wide(key).c_str() : nullptr);
}

int CVyAPIImpl::dcl_vector_image(int x1, int y1, int x2, int y2, int color)
{
  return dlg_vector_image(x1, y1, x2, y2, color);
}

int CVyAPIImpl::dcl_fill_image(int x, int y, int width, int height, int color)
{
  return dlg_fill_image(x, y, width, height, color);
}

int CVyAPIImpl::dcl_slide_imageW(int x, int y, int width, int height, const wchar_t* slide)
{
  return dlg_slide_image(x, y, width, height, slide);
}

int CVyAPIImpl::dcl_slide_imageA(int x, int y, int width, int height, const char* slide)
{
  return dcl_slide_imageW(x, y, width, height, slide ? wide(slide).c_str() : nullptr);
}

int CVyAPIImpl::dcl_end_image() { return dlg_end_image(); }

int CVyAPIImpl::dlg_TileGetW(void*, const wchar_t*, wchar_t* buffer, int length)
{
  if (buffer && length > 0)
    buffer[0] = 0;
  return QPX_ERROR;
}

int CVyAPIImpl::dlg_TileGetA(void*, const char*, char* buffer, int length)
{
  if (buffer && length > 0)
    buffer[0] = 0;
  return QPX_ERROR;
}

int CVyAPIImpl::dlg_ListGetW(int*, wchar_t* buffer, int length)
{
  if (buffer && length > 0)
    buffer[0] = 0;
  return QPX_ERROR;
}

int CVyAPIImpl::dlg_ListGetA(int*, char* buffer, int length)
{
  if (buffer && length > 0)
    buffer[0] = 0;
  return QPX_ERROR;
}
