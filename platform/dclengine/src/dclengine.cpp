#include "dclengine.h"

#include <algorithm>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace
{
constexpr int kOk = 5100;
constexpr int kError = -5001;

struct Tile
{
  std::wstring value;
  std::vector<std::wstring> list;
  int mode = 0;
  bool hasAction = false;
  std::wstring clientData;
};
} // namespace

struct VyDclDialog
{
  std::wstring name;
  int fileId = 0;
  int doneStatus = 0;
  bool done = false;
  std::map<std::wstring, Tile> tiles;
};

namespace
{
struct Engine
{
  std::vector<std::wstring> log;
  std::deque<int> scripted;
  std::map<int, std::wstring> files;
  int nextFileId = 1;
  std::map<VyDclDialog*, std::unique_ptr<VyDclDialog>> dialogs;
  // The list being built: dialog, key, operation, index.
  VyDclDialog* listDialog = nullptr;
  std::wstring listKey;
  int listOperation = 0;
  int listIndex = 0;
  bool imageOpen = false;
};

Engine& engine()
{
  static Engine instance;
  return instance;
}

void record(const std::wstring& line) { engine().log.push_back(line); }

std::wstring text(const wchar_t* value) { return value ? std::wstring(value) : std::wstring(); }

VyDclDialog* held(_dcl_hdlg dialog)
{
  auto& dialogs = engine().dialogs;
  return dialogs.count(dialog) ? dialog : nullptr;
}

int copyOut(const std::wstring& value, wchar_t* buffer, int length)
{
  if (!buffer || length <= 0)
    return kError;
  const size_t count = std::min(value.size(), static_cast<size_t>(length - 1));
  std::wmemcpy(buffer, value.c_str(), count);
  buffer[count] = L'\0';
  return kOk;
}

int newDialog(const wchar_t* name, int fileId, _dcl_hdlg* dialog, const std::wstring& how)
{
  if (dialog)
    *dialog = nullptr;
  if (!name || !*name || !dialog || !engine().files.count(fileId)) {
    record(how + L" " + text(name) + L" " + std::to_wstring(fileId) + L" failed");
    return kError;
  }
  auto created = std::make_unique<VyDclDialog>();
  created->name = name;
  created->fileId = fileId;
  *dialog = created.get();
  engine().dialogs.emplace(created.get(), std::move(created));
  record(how + L" " + text(name) + L" " + std::to_wstring(fileId));
  return kOk;
}

Tile* tileOf(_dcl_hdlg dialog, const wchar_t* key)
{
  VyDclDialog* d = held(dialog);
  if (!d || !key || !*key)
    return nullptr;
  return &d->tiles[key];
}
} // namespace

extern "C" {
int dlg_load_dialog(const wchar_t* fileName, int* fileId)
{
  if (fileId)
    *fileId = -1;
  if (!fileName || !*fileName || !fileId)
    return kError;
  const int id = engine().nextFileId++;
  engine().files[id] = fileName;
  *fileId = id;
  record(L"load_dialog " + text(fileName) + L" " + std::to_wstring(id));
  return kOk;
}

int dlg_unload_dialog(int fileId)
{
  record(L"unload_dialog " + std::to_wstring(fileId));
  return engine().files.erase(fileId) ? kOk : kError;
}

int dlg_new_dialogW(const wchar_t* name, int fileId, void*, _dcl_hdlg* dialog)
{
  return newDialog(name, fileId, dialog, L"new_dialog");
}

int dlg_new_dialogA(const wchar_t* name, int fileId, void*, _dcl_hdlg* dialog)
{
  return newDialog(name, fileId, dialog, L"new_dialog");
}

int dlg_new_positioned_dialogW(const wchar_t* name, int fileId, void*, int, int, _dcl_hdlg* dialog)
{
  return newDialog(name, fileId, dialog, L"new_positioned_dialog");
}

int dlg_new_positioned_dialogA(const wchar_t* name, int fileId, void*, int, int, _dcl_hdlg* dialog)
{
  return newDialog(name, fileId, dialog, L"new_positioned_dialog");
}

int dlg_start_dialog(_dcl_hdlg dialog, int* status)
{
  VyDclDialog* d = held(dialog);
  if (status)
    *status = 0;
  if (!d) {
    record(L"start_dialog failed");
    return kError;
  }
  int result = d->done ? d->doneStatus : 0;
  if (!engine().scripted.empty()) {
    result = engine().scripted.front();
    engine().scripted.pop_front();
  }
  if (status)
    *status = result;
  record(L"start_dialog " + d->name + L" " + std::to_wstring(result));
  engine().dialogs.erase(d);
  return kOk;
}

int dlg_done_dialog(_dcl_hdlg dialog, int status)
{
  VyDclDialog* d = held(dialog);
  if (!d)
    return kError;
  d->done = true;
  d->doneStatus = status;
  record(L"done_dialog " + d->name + L" " + std::to_wstring(status));
  return kOk;
}

int dlg_done_positioned_dialog(_dcl_hdlg dialog, int status, int* x, int* y)
{
  if (x)
    *x = 0;
  if (y)
    *y = 0;
  return dlg_done_dialog(dialog, status);
}

int dlg_term_dialog()
{
  record(L"term_dialog " + std::to_wstring(engine().dialogs.size()));
  engine().dialogs.clear();
  engine().listDialog = nullptr;
  engine().imageOpen = false;
  return kOk;
}

int dlg_action_tileW(_dcl_hdlg dialog, const wchar_t* key, void*)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile)
    return kError;
  tile->hasAction = true;
  record(L"action_tile " + text(key));
  return kOk;
}

int dlg_action_tileA(_dcl_hdlg dialog, const wchar_t* key, void* callback)
{
  return dlg_action_tileW(dialog, key, callback);
}

int dlg_set_tile(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* value)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile)
    return kError;
  tile->value = text(value);
  record(L"set_tile " + text(key) + L" " + tile->value);
  return kOk;
}

int dlg_client_data_tile(_dcl_hdlg dialog, const wchar_t* key, void*)
{
  return tileOf(dialog, key) ? kOk : kError;
}

int dlg_client_data_tileS(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* data)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile)
    return kError;
  tile->clientData = text(data);
  return kOk;
}

int dlg_get_tile_key(_dcl_htile, wchar_t* buffer, int length)
{
  // Tile handles come only with callbacks, which this engine never makes.
  copyOut(std::wstring(), buffer, length);
  return kError;
}

int dlg_get_tile(_dcl_hdlg dialog, const wchar_t* key, wchar_t* buffer, int length)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile) {
    copyOut(std::wstring(), buffer, length);
    return kError;
  }
  return copyOut(tile->value, buffer, length);
}

int dlg_get_attr(_dcl_hdlg dialog, const wchar_t* key, const wchar_t* attribute, wchar_t* buffer, int length)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile || !attribute) {
    copyOut(std::wstring(), buffer, length);
    return kError;
  }
  return copyOut(std::wstring(attribute) == L"value" ? tile->value : std::wstring(), buffer, length);
}

int dlg_get_attr_string(_dcl_htile, const wchar_t*, wchar_t* buffer, int length)
{
  copyOut(std::wstring(), buffer, length);
  return kError;
}

int dlg_start_list(_dcl_hdlg dialog, const wchar_t* key, int operation, int index)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile)
    return kError;
  Engine& e = engine();
  e.listDialog = dialog;
  e.listKey = key;
  e.listOperation = operation;
  e.listIndex = index;
  if (operation != 1 && operation != 2)
    tile->list.clear();
  record(L"start_list " + text(key) + L" " + std::to_wstring(operation));
  return kOk;
}

int dlg_add_list(const wchar_t* value)
{
  Engine& e = engine();
  Tile* tile = e.listDialog ? tileOf(e.listDialog, e.listKey.c_str()) : nullptr;
  if (!tile || !value)
    return kError;
  if (e.listOperation == 1) {
    if (e.listIndex < 0 || static_cast<size_t>(e.listIndex) >= tile->list.size())
      return kError;
    tile->list[static_cast<size_t>(e.listIndex)] = value;
  } else {
    tile->list.emplace_back(value);
  }
  record(L"add_list " + text(value));
  return kOk;
}

int dlg_get_list_string(_dcl_hdlg dialog, const wchar_t* key, wchar_t* buffer, int length, int index)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile || index < 0 || static_cast<size_t>(index) >= tile->list.size()) {
    copyOut(std::wstring(), buffer, length);
    return kError;
  }
  return copyOut(tile->list[static_cast<size_t>(index)], buffer, length);
}

int dlg_end_list()
{
  Engine& e = engine();
  if (!e.listDialog)
    return kError;
  e.listDialog = nullptr;
  record(L"end_list");
  return kOk;
}

int dlg_mode_tile(_dcl_hdlg dialog, const wchar_t* key, int mode)
{
  Tile* tile = tileOf(dialog, key);
  if (!tile)
    return kError;
  tile->mode = mode;
  record(L"mode_tile " + text(key) + L" " + std::to_wstring(mode));
  return kOk;
}

int dlg_dimensions_tile(_dcl_hdlg dialog, const wchar_t* key, int* width, int* height)
{
  Tile* tile = tileOf(dialog, key);
  if (width)
    *width = tile ? 100 : 0;
  if (height)
    *height = tile ? 20 : 0;
  return tile ? kOk : kError;
}

int dlg_start_image(_dcl_hdlg dialog, const wchar_t* key)
{
  if (!tileOf(dialog, key))
    return kError;
  engine().imageOpen = true;
  record(L"start_image " + text(key));
  return kOk;
}

int dlg_vector_image(int x1, int y1, int x2, int y2, int color)
{
  if (!engine().imageOpen)
    return kError;
  record(L"vector_image " + std::to_wstring(x1) + L" " + std::to_wstring(y1) + L" " + std::to_wstring(x2) +
         L" " + std::to_wstring(y2) + L" " + std::to_wstring(color));
  return kOk;
}

int dlg_fill_image(int x, int y, int width, int height, int color)
{
  if (!engine().imageOpen)
    return kError;
  record(L"fill_image " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" " + std::to_wstring(width) +
         L" " + std::to_wstring(height) + L" " + std::to_wstring(color));
  return kOk;
}

int dlg_slide_image(int, int, int, int, const wchar_t* slideName)
{
  if (!engine().imageOpen || !slideName)
    return kError;
  record(L"slide_image " + text(slideName));
  return kOk;
}

int dlg_end_image()
{
  if (!engine().imageOpen)
    return kError;
  engine().imageOpen = false;
  record(L"end_image");
  return kOk;
}
}

namespace VyDclRecorder
{
std::vector<std::wstring> Log() { return engine().log; }

void Reset()
{
  Engine& e = engine();
  e.log.clear();
  e.scripted.clear();
  e.files.clear();
  e.nextFileId = 1;
  e.dialogs.clear();
  e.listDialog = nullptr;
  e.imageOpen = false;
}

void QueueDoneStatus(int status) { engine().scripted.push_back(status); }
} // namespace VyDclRecorder
