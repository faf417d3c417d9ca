#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

#include "cvyapi.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "devapi/cqpxhookreactors.h"
#include "devapi/cqpxselectionsets.h"
#include "devapi/cvyentitymaker.h"
#include "devapi/cqpxtableutils.h"
#include "devapi/cvyqpxcache.h"

class CVyLISP;
class QSettings;
class QString;
class QVariant;
class OdDbCurve;
class OdDbObject;

// The developer API object: the operations that need a drawing and the program's services, on
// result-buffer lists that it allocates with the SDK allocator. The wide form of an operation
// does the work; its narrow twin converts and calls it through the interface.
class CVyAPIImpl : public CVyAPI2
{
public:
  CVyAPIImpl();
  ~CVyAPIImpl() override;

  // Object level.
  CVyDocument* GetVyDocument() override { return m_document; }
  CVyDatabase* GetVyDatabase() override;
  const CVyDatabase* GetVyDatabase() const override;
  CVyView* GetActiveVyView() const override;
  CQPXDatabaseReactor* GetDatabaseReactor() override { return &m_databaseReactor; }
  const CQPXDatabaseReactor* GetDatabaseReactor() const override { return &m_databaseReactor; }
  CQPXSelectReactor* GetSelectReactor() override { return &m_selectReactor; }
  const CQPXSelectReactor* GetSelectReactor() const override { return &m_selectReactor; }
  OdDbObjectId GetCurrentEntity() const { return m_currentEntity; }
  void SetCurrentEntity(const OdDbObjectId& id) { m_currentEntity = id; }
  void ResetVCERRNO() override;
  void setERRNO(int value);
  void StartUndo() override;
  // One undo group round a whole evaluation, the commands it runs included; nested evaluations
  // add to the outermost one.
  void BeginLISP() override;
  void EndLISP() override;
  void SetDatabase(CVyDocument* document) override;
  int GetDXFName(const qpx_resbufW* list, CVyString& name) const;
  int GetBlockName(const qpx_resbufW* list, CVyString& name) const;

  // Result buffers.
  int qpx_norm_dxfcode(int code) override { return VyQpxKind(code); }
  qpx_resbufW* qpx_newrbW(int type) override;
  qpx_resbufA* qpx_newrbA(int type) override;
  int qpx_relrbW(qpx_resbufW* list) override;
  int qpx_relrbA(qpx_resbufA* list) override;
  qpx_resbufW* qpx_buildlistW(int code, ...) override;
  qpx_resbufW* qpx_buildlistW(int code, va_list values) override;
  qpx_resbufA* qpx_buildlistA(int code, ...) override;
  qpx_resbufA* qpx_buildlistA(int code, va_list values) override;
  int qpx_copyresbufW(const qpx_resbufW* list, qpx_resbufW** copy) override;
  int qpx_copyresbufA(const qpx_resbufA* list, qpx_resbufA** copy) override;
  void* qpx_malloc(std::uint32_t size) override;
  void qpx_free(void* memory) override;
  wchar_t* qpx_strmallocW(unsigned count) override;
  char* qpx_strmallocA(unsigned count) override;
  void qpx_strfreeW(wchar_t* text) override { qpx_free(text); }
  void qpx_strfreeA(char* text) override { qpx_free(text); }
  int qpx_xdsizeW(const qpx_resbufW* list, int* size) override;
  int qpx_xdsizeA(const qpx_resbufA* list, int* size) override;
  int WriteStringW(int code, const wchar_t* text, qpx_resbufW** node) override;
  int WriteStringMW(int code, const wchar_t* text, qpx_resbufW** node) override;
  int WriteChunkW(int code, const char* bytes, int length, qpx_resbufW** node) override;
  int WriteIntW(int code, int value, qpx_resbufW** node) override;
  int WriteLongW(int code, int value, qpx_resbufW** node) override;
  int WriteDoubleW(int code, double value, qpx_resbufW** node) override;
  int WritePointW(int code, const qpx_point point, qpx_resbufW** node) override;
  int WriteEnameW(int code, const qpx_name name, qpx_resbufW** node) override;
  int WriteRestype(int code, qpx_resbufW** node) override;
  int AddResBuf(qpx_resbufW* list, int type, qpx_u_valW value) override;
  int RemoveResBuf(qpx_resbufW** list, int type) override;
  int ReplaceDXFName(qpx_resbufW* list, const qpx_name name) override;
  int GetResBufQPXW(const OdResBufPtr& chain, qpx_resbufW** list, bool extendedData, bool marker) override;
  int GetResBufQPXW(const OdResBuf* chain, qpx_resbufW** list, bool extendedData, bool marker) override;
  int GetResBufDDW(const qpx_resbufW* list, OdResBufPtr& chain, int count) override;
  // Appends one node to the list whose head is given (null: a new list); 0, or -1 when memory
  // ran out (a node whose text could not be copied stays in the list).
  int qpxi_resbuf_addW(qpx_resbufW*& head, int type, const void* value, int length = 0);
  int qpxi_resbuf_addA(qpx_resbufA*& head, int type, const void* value, int length = 0);
  wchar_t* string_duplicateW(const wchar_t* text);
  int string_duplicateW(const wchar_t* text, wchar_t** copy);
  char* string_duplicateA(const char* text);
  int string_duplicateA(const char* text, char** copy);

  // The LISP bridge and add-in applications.
  int qpx_registerW(const wchar_t* name, const wchar_t* text) override;
  int qpx_registerA(const char* name, const char* text) override;
  int qpx_register_paramW(const wchar_t* name, const wchar_t* text, std::uint64_t parameter) override;
  int qpx_register_paramA(const char* name, const char* text, std::uint64_t parameter) override;
  int qpx_register_funcW(const wchar_t* name, int (*function)()) override;
  int qpx_register_funcA(const char* name, int (*function)()) override;
  int qpx_unregisterW(const wchar_t* name) override;
  int qpx_unregisterA(const char* name) override;
  int qpx_loadW(const wchar_t* path) override;
  int qpx_loadA(const char* path) override;
  int qpx_xloadW(const wchar_t* path) override;
  int qpx_xloadA(const char* path) override;
  int qpx_xunloadW(const wchar_t* path) override;
  int qpx_xunloadA(const char* path) override;
  qpx_resbufW* qpx_getargsW() override;
  qpx_resbufA* qpx_getargsA() override;
  int qpx_retint(int value) override;
  int qpx_retreal(double value) override;
  int qpx_retpoint(const qpx_point point) override;
  int qpx_retnil() override;
  // Text for the command line, formatted as printf does and encoded as the line's HTML.
  int qpx_printfW(const wchar_t* format, ...) override;
  int qpx_printfW(const wchar_t* format, va_list values) override;
  int qpx_rett() override;
  int qpx_retvoid() override;
  int qpx_retstrW(const wchar_t* text) override;
  int qpx_retstrA(const char* text) override;
  int qpx_retname(const qpx_name name) override;
  int qpx_retlistW(const qpx_resbufW* list) override;
  int qpx_retlistA(const qpx_resbufA* list) override;
  int qpx_retvalW(const qpx_resbufW* list) override;
  int qpx_retvalA(const qpx_resbufA* list) override;
  int qpx_invokeW(const qpx_resbufW* list, qpx_resbufW** result) override;
  int qpx_invokeA(const qpx_resbufA* list, qpx_resbufA** result) override;
  int qpx_invoke_lispW(const wchar_t* text, qpx_resbufW** result) override;
  int qpx_invoke_lispA(const char* text, qpx_resbufA** result) override;
  qpx_resbufW* qpx_loadedW() override;
  qpx_resbufA* qpx_loadedA() override;
  int qpx_getsymW(const wchar_t* name, qpx_resbufW** value) override;
  int qpx_getsymA(const char* name, qpx_resbufA** value) override;
  int qpx_putsymW(const wchar_t* name, const qpx_resbufW* value) override;
  int qpx_putsymA(const char* name, const qpx_resbufA* value) override;
  int qpx_drxloadW(const wchar_t* path) override;
  int qpx_drxloadA(const char* path) override;
  int qpx_drxunloadW(const wchar_t* path) override;
  int qpx_drxunloadA(const char* path) override;
  int qpx_setfunhelpW(const wchar_t* command, const wchar_t* helpFile, const wchar_t* topic) override;
  int qpx_setfunhelpA(const char* command, const char* helpFile, const char* topic) override;
  int qpx_loaded_appsW(int flags, qpx_resbufW** names) override;
  int qpx_loaded_appsA(int flags, qpx_resbufA** names) override;
  int qpx_gethandle(int* mainWindow, int* workspace) override;
  CVyImages* GetVYImages() override { return m_images.get(); }
  int qpx_addimage2libW(const wchar_t* library, const wchar_t* name, const wchar_t* file, std::uint16_t type) override;
  int qpx_addimage2libA(const char* library, const char* name, const char* file, std::uint16_t type) override;
  int qpx_delimagefromlibW(const wchar_t* library, const wchar_t* name) override;
  int qpx_delimagefromlibA(const char* library, const char* name) override;
  std::uint16_t qpx_getimagetypeW(const wchar_t* library, const wchar_t* name) override;
  std::uint16_t qpx_getimagetypeA(const char* library, const char* name) override;
  int qpxi_notify(int code, const wchar_t* text) override;
  int qpxi_notify_short(int code, short value) override;
  int GetQPXDllInfo(qpx_resbufW** records);
  // The bridge to the bound document's engine.
  int Register(const wchar_t* name, const wchar_t* text, const std::uint64_t* parameter) override;
  int RegFunc(const wchar_t* name, int (*function)()) override;
  int UnregFunc(const wchar_t* name) override;
  int Load(const wchar_t* path, bool load) override;
  int LoadLisp(const wchar_t* path) override;
  qpx_resbufW* GetArguments() override;
  int SetReturnResBuf(qpx_resbufW* list) override;
  int Invoke(const qpx_resbufW* list, qpx_resbufW** result) override;
  int Invoke(const wchar_t* text, qpx_resbufW** result) override;
  qpx_resbufW* Loaded() override;
  int GetSym(const wchar_t* name, qpx_resbufW** value) override;
  int SetSym(const wchar_t* name, const qpx_resbufW* value) override;
  void ClearSS(int flag) override;

  // Hooks.
  int qpx_setdbmodhookW(qpx_hookfunc function, const wchar_t* application) override;
  int qpx_setdbmodhookA(qpx_hookfunc function, const char* application) override;
  int qpx_deldbmodhook(qpx_hookfunc function) override;
  int qpx_purgedbmodhooklist() override;
  int qpx_isdbmodhook() override;
  int qpx_setselecthookW(qpx_hookfunc function, const wchar_t* application) override;
  int qpx_setselecthookA(qpx_hookfunc function, const char* application) override;
  int qpx_delselecthook(qpx_hookfunc function) override;
  int qpx_purgeselecthooklist() override;
  int qpx_isselecthook() override;
  int qpx_setselecthookex(qpx_sshookfunc function, qpx_sshookfunc* previous) override;
  int qpx_delselecthookex() override;
  int qpx_setmousehook(qpx_mousehookfunc function, std::uint16_t mask) override;
  int qpx_delmousehook() override;
  int qpx_ismousehook() override;
  int qpx_entmod_type() override;
  int qpx_entnext_dbhook(const qpx_name name, qpx_name next) override;
  qpx_resbufW* qpx_entget_dbhookW(const qpx_name name, bool openErased) override;
  qpx_resbufA* qpx_entget_dbhookA(const qpx_name name, bool openErased) override;
  int qpx_entmod_dbhookW(const qpx_resbufW* list) override;
  int qpx_entmod_dbhookA(const qpx_resbufA* list) override;
  // Drops the hooks, in every API object, whose functions lie in the module of that file.
  static void PurgeModuleHooks(const CVyString& path);

  // Command calls.
  int qpx_commandW(int code, ...) override;
  int qpx_commandW(int code, va_list values) override;
  int qpx_commandA(int code, ...) override;
  int qpx_commandA(int code, va_list values) override;
  int qpx_cmdW(qpx_resbufW* list) override;
  int qpx_cmdA(qpx_resbufA* list) override;
  int qpx_actcmdW(const wchar_t* name) override;
  int qpx_actcmdA(const char* name) override;
  int qpx_delcmdW(const wchar_t* name) override;
  int qpx_delcmdA(const char* name) override;
  int qpx_getcnameW(const wchar_t* name, wchar_t** other) override;
  int qpx_getcnameA(const char* name, char** other) override;
  int qpx_initdialog(int value) override;

  // Entity functions (entity lists through the bag filer).
  int qpx_entnext(const qpx_name name, qpx_name next) override;
  int qpx_entlast(qpx_name name) override;
  int qpx_entdel(const qpx_name name) override;
  int qpx_entpos(int position, qpx_name name) override;
  int qpx_entupd(const qpx_name name) override;
  int qpx_entcheck(const qpx_name name) override;
  int qpx_hatch(const qpx_name name, qpx_name made) override;
  int qpx_handentW(const wchar_t* handle, qpx_name name) override;
  int qpx_handentA(const char* handle, qpx_name name) override;
  qpx_resbufW* qpx_entgetW(const qpx_name name, bool openErased) override;
  qpx_resbufA* qpx_entgetA(const qpx_name name, bool openErased) override;
  qpx_resbufW* qpx_entgetxW(const qpx_name name, const qpx_resbufW* applications, bool openErased) override;
  qpx_resbufA* qpx_entgetxA(const qpx_name name, const qpx_resbufA* applications, bool openErased) override;
  int qpx_entmodW(const qpx_resbufW* list) override;
  int qpx_entmodA(const qpx_resbufA* list) override;
  // The object's list with its name in front and the extended data of the named applications
  // only (all of it without a list); QPX_OK or QPX_ERROR.
  int GetEntityW(const OdDbObject* object, const qpx_resbufW* applications, qpx_resbufW** out, bool binaryExtendedData);
  // The same with the values the writer leaves out at their defaults, or with group 0 and the
  // common entity groups only (then without extended data).
  int GetEntityW(const OdDbObject* object, const qpx_resbufW* applications, bool withDefaults,
                 qpx_resbufW** out, bool commonValuesOnly, bool binaryExtendedData);
  // Writes the list into an object open for writing; QPX_ERROR (ERRNO 50) when the object's
  // reader refuses it.
  int ModifyEntityW(OdDbObject* object, const qpx_resbufW* list, bool mergeXData);

  // Curve queries.
  int qpx_curve_getarea(const qpx_name name, double* area) override;
  int qpx_curve_getclosestpointto(const qpx_name name, const qpx_point point, qpx_point closest, int extend) override;
  int qpx_curve_getclosestpointtoprojection(const qpx_name name, const qpx_point point, const qpx_point normal,
                                            qpx_point closest, int extend) override;
  int qpx_curve_getdistatparam(const qpx_name name, double param, double* dist) override;
  int qpx_curve_getdistatpoint(const qpx_name name, const qpx_point point, double* dist) override;
  int qpx_curve_getendparam(const qpx_name name, double* param) override;
  int qpx_curve_getendpoint(const qpx_name name, qpx_point point) override;
  int qpx_curve_getstartparam(const qpx_name name, double* param) override;
  int qpx_curve_getstartpoint(const qpx_name name, qpx_point point) override;
  int qpx_curve_getparamatdist(const qpx_name name, double dist, double* param) override;
  int qpx_curve_getpointatdist(const qpx_name name, double dist, qpx_point point) override;
  int qpx_curve_getpointatparam(const qpx_name name, double param, qpx_point point) override;
  int qpx_curve_getparamatpoint(const qpx_name name, const qpx_point point, double* param) override;
  int qpx_curve_getfirstderiv(const qpx_name name, double param, qpx_point vector) override;
  int qpx_curve_getsecondderiv(const qpx_name name, double param, qpx_point vector) override;
  int qpx_curve_isclosed(const qpx_name name, int* closed) override;
  int qpx_curve_isperiodic(const qpx_name name, int* periodic) override;
  int qpx_curve_isplanar(const qpx_name name, int* planar) override;

  // Table functions.
  CQPXTableUtils& GetTableUtils() { return m_tableUtils; }
  qpx_resbufW* qpx_tblnextW(const wchar_t* table, int rewind) override;
  qpx_resbufA* qpx_tblnextA(const char* table, int rewind) override;
  qpx_resbufW* qpx_tblsearchW(const wchar_t* table, const wchar_t* name, int setNext) override;
  qpx_resbufA* qpx_tblsearchA(const char* table, const char* name, int setNext) override;
  int qpx_tblobjnameW(const wchar_t* table, const wchar_t* name, qpx_name entity) override;
  int qpx_tblobjnameA(const char* table, const char* name, qpx_name entity) override;
  int qpx_tblpurgeW(const wchar_t* table, int value) override;
  int qpx_tblpurgeA(const char* table, int value) override;
  int qpx_regappW(const wchar_t* name) override;
  int qpx_regappA(const char* name) override;
  int qpx_tblmakeW(const qpx_resbufW* list) override;
  int qpx_tblmakeA(const qpx_resbufA* list) override;
  int qpx_tblrenW(const wchar_t* table, const wchar_t* oldName, const wchar_t* newName) override;
  int qpx_tblrenA(const char* table, const char* oldName, const char* newName) override;
  int qpx_tblmodW(const qpx_resbufW* list) override;
  int qpx_tblmodA(const qpx_resbufA* list) override;
  int qpx_tblsetW(const wchar_t* table, const wchar_t* name) override;
  int qpx_tblsetA(const char* table, const char* name) override;
  int qpx_tbldelW(const wchar_t* table, const wchar_t* name) override;
  int qpx_tbldelA(const char* table, const char* name) override;
  int qpx_tblcheckrefW(const wchar_t* table, const wchar_t* name) override;
  int qpx_tblcheckrefA(const char* table, const char* name) override;
  int qpx_snvalidW(const wchar_t* name, int rule) override;
  int qpx_snvalidA(const char* name, int rule) override;

  // Dictionary functions.
  int qpx_dictionary_addW(const qpx_name dictionary, const wchar_t* name, const qpx_name object) override;
  int qpx_dictionary_addA(const qpx_name dictionary, const char* name, const qpx_name object) override;
  int qpx_dictionary_deleteW(const qpx_name dictionary, const wchar_t* name, qpx_name removed) override;
  int qpx_dictionary_deleteA(const qpx_name dictionary, const char* name, qpx_name removed) override;
  qpx_resbufW* qpx_dictionary_nextW(const qpx_name dictionary, int rewind) override;
  qpx_resbufA* qpx_dictionary_nextA(const qpx_name dictionary, int rewind) override;
  qpx_resbufW* qpx_dictionary_searchW(const qpx_name dictionary, const wchar_t* name, int setNext) override;
  qpx_resbufA* qpx_dictionary_searchA(const qpx_name dictionary, const char* name, int setNext) override;
  int qpx_dictionary_renameW(const qpx_name dictionary, const wchar_t* oldName, const wchar_t* newName) override;
  int qpx_dictionary_renameA(const qpx_name dictionary, const char* oldName, const char* newName) override;
  int qpx_namedobjdict(qpx_name dictionary) override;

  // The cache of the bound drawing's entity lists, attached to the drawing the document holds now.
  CVyQPXCache* GetEntityCache();

  // A record as the next-record and search calls give it.
  qpx_resbufW* ReturnTableMember(const OdDbObjectId& container, const OdDbObjectId& record);

  // The entity maker and the selection sets handed out by name.
  CVyEntityMaker& GetEntityMaker() { return m_maker; }
  CQPXSelectionSets& GetSelectionSets() { return m_selectionSets; }
  int qpx_entmakeW(const qpx_resbufW* list) override;
  int qpx_entmakeA(const qpx_resbufA* list) override;
  int qpx_entmakexW(const qpx_resbufW* list, qpx_name entity) override;
  int qpx_entmakexA(const qpx_resbufA* list, qpx_name entity) override;
  int qpx_getinputW(wchar_t* text, int size) override;
  int qpx_getinputA(char* text, int size) override;

  // Selection sets.
  int qpx_ssfree(const qpx_name set) override;
  int qpx_sslength(const qpx_name set, int* length) override;
  int qpx_ssadd(const qpx_name entity, const qpx_name set, qpx_name result, int currentSpace) override;
  int qpx_ssname(const qpx_name set, int index, qpx_name entity) override;
  int qpx_ssdbnr(const qpx_name set, int* number) override;
  int qpx_ssmemb(const qpx_name entity, const qpx_name set) override;
  int qpx_ssdel(const qpx_name entity, const qpx_name set) override;
  int qpx_ssdel_all(const qpx_name entity) override;
  int qpx_xformss(const qpx_name set, const double matrix[4][4]) override;
  int qpx_remove(const qpx_name set) override;
  int qpxi_ssinc(const qpx_name set) override;
  int qpxi_clear_sset(int value) override;
  int qpx_ssgetfirstW(qpx_resbufW** grips, qpx_resbufW** picks) override;
  int qpx_ssgetfirstA(qpx_resbufA** grips, qpx_resbufA** picks) override;
  int qpx_setpreselect(const qpx_name set) override;
  int qpx_sssetfirst(const qpx_name picks, const qpx_name grips) override;

  // Entity picks.
  int qpx_entselW(const wchar_t* prompt, qpx_name entity, qpx_point point) override;
  int qpx_entselA(const char* prompt, qpx_name entity, qpx_point point) override;
  int qpx_nentselpW(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag, double matrix[4][4],
                    qpx_resbufW** containers) override;
  int qpx_nentselpA(const char* prompt, qpx_name entity, qpx_point point, int pickFlag, double matrix[4][4],
                    qpx_resbufA** containers) override;
  // As qpx_nentselp, but a result of the input other than a pick is handed back as it is; the
  // flags are not used and nothing is written to the marker.
  int qpx_nentselpexW(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag, double matrix[4][4],
                      qpx_resbufW** containers, unsigned int flags, std::int32_t* marker) override;
  int qpx_nentselpexA(const char* prompt, qpx_name entity, qpx_point point, int pickFlag, double matrix[4][4],
                      qpx_resbufA** containers, unsigned int flags, std::int32_t* marker) override;
  int qpx_nentselW(const wchar_t* prompt, qpx_name entity, qpx_point point, double matrix[4][4],
                   qpx_resbufW** containers) override;
  int qpx_nentselA(const char* prompt, qpx_name entity, qpx_point point, double matrix[4][4],
                   qpx_resbufA** containers) override;
  int qpx_selcheck(const qpx_name entity) override;

  // Selection by mode string with an optional filter list, and the filter engine.
  int qpx_ssgetW(const wchar_t* mode, const void* first, const void* second, const qpx_resbufW* filter,
                 qpx_name set) override;
  int qpx_ssgetA(const char* mode, const void* first, const void* second, const qpx_resbufA* filter,
                 qpx_name set) override;
  int qpx_wcmatchW(const wchar_t* text, const wchar_t* pattern) override;
  int qpx_wcmatchA(const char* text, const char* pattern) override;
  bool CheckFilter(const qpx_name name, const qpx_resbufW* filter) override;
  // One group of a filter from the cursor on: 0 passed, 1 failed, -1 error (ERRNO set), -2 nested
  // too deep. The cursor ends behind the group's closer.
  int Check_Filter(const qpx_resbufW*& cursor, qpx_resbufW* list, int mode, const OdDbObject* object);
  static bool CommonEntPropsFilterCheck(const qpx_resbufW* filter);
  static bool Check_Tripple_Code(const std::wstring& text, const wchar_t* table);
  static bool Solve_Mode(int mode, bool result, bool value, int operands);
  // The selection keywords a mode string offers.
  static int ProcessKeywordModifiers(const std::wstring& upperMode);
  // What a mode string and its arguments ask of the input engine.
  struct SSGetRequest
  {
    int method = 1;
    int keywordMask = 0;
    int removalFlags = 0;
    bool single = false;
    bool interactive = false;
    bool pickAutoOff = false;
    bool dropFilter = false;
    bool duplicates = false;
    bool subentities = false;
    bool nested = false;
    bool hasKeywords = false;
    std::wstring selectPrompt, removePrompt, localKeywords, globalKeywords;
    std::vector<OdGePoint3d> points;
  };
  int PrepareSSGet(const std::wstring& mode, const void* first, const void* second, SSGetRequest& request);

  // Prompts and user input through the quiet input of the document.
  int qpx_promptW(const wchar_t* text) override;
  int qpx_promptA(const char* text) override;
  int qpx_initgetW(int flags, const wchar_t* keywords) override;
  int qpx_initgetA(int flags, const char* keywords) override;
  int qpx_getpointW(const qpx_point base, const wchar_t* prompt, qpx_point point) override;
  int qpx_getpointA(const qpx_point base, const char* prompt, qpx_point point) override;
  int qpx_getdistW(const qpx_point base, const wchar_t* prompt, double* distance) override;
  int qpx_getdistA(const qpx_point base, const char* prompt, double* distance) override;
  int qpx_getintW(const wchar_t* prompt, int* value) override;
  int qpx_getintA(const char* prompt, int* value) override;
  int qpx_getrealW(const wchar_t* prompt, double* value) override;
  int qpx_getrealA(const char* prompt, double* value) override;
  int qpx_getkwordW(const wchar_t* prompt, wchar_t* text, int size) override;
  int qpx_getkwordA(const char* prompt, char* text, int size) override;
  int qpx_getstringW(int blanks, const wchar_t* prompt, wchar_t* text, int size) override;
  int qpx_getstringA(int blanks, const char* prompt, char* text, int size) override;
  // The extents of a text made from the list at the origin, unrotated, without adding it.
  int qpx_textboxW(const qpx_resbufW* list, qpx_point lowerLeft, qpx_point upperRight) override;
  int qpx_textboxA(const qpx_resbufA* list, qpx_point lowerLeft, qpx_point upperRight) override;
  // The keyword text of initget as its two lists: local before " _", global from the underscore.
  static void SplitKeywords(const std::wstring& text, std::wstring& local, std::wstring& global);
  // The prompt as the requests pass it on to the document's input (which encodes it for the
  // command line): an empty one is a line feed.
  static std::wstring PreprocessPrompt(const wchar_t* prompt);

private:
  // The keywords set by initget for the next request, taken by it.
  std::wstring takeKeywords();
  int lastInputEmptyMapped(int result) const;
  std::wstring m_initgetLocal;
  bool m_initgetSet = false;
  bool TestFilterItem(const qpx_resbufW* item, const std::wstring& op, qpx_resbufW* list, const OdDbObject* object);
  int m_filterDepth = 0;
  int nestedPick(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag, double matrix[4][4],
                 qpx_resbufW** containers, bool extended);

public:

  // Selection details of named sets
  int qpx_ssnamexW(qpx_resbufW** list, const qpx_name set, int index, int flags) override;
  int qpx_ssnamexA(qpx_resbufA** list, const qpx_name set, int index, int flags) override;

  // Text translation.
  int qpx_translateW(const wchar_t* context, const wchar_t* text, wchar_t* buffer, int size) override;
  int qpx_translateA(const char* context, const char* text, char* buffer, int size) override;

  // Graphics input and temporary drawing
  int qpx_grreadW(int track, int* type, qpx_resbufW* result, bool flag) override;
  int qpx_grreadA(int track, int* type, qpx_resbufA* result, bool flag) override;
  int qpx_capture_grread() override;
  int qpx_release_grread() override;
  int qpx_grclear() override;
  int qpx_appinters(const qpx_point first, const qpx_point second, qpx_point result) override;
  int qpx_grdraw(const qpx_point from, const qpx_point to, int color, int highlight) override;
  int qpx_grvecsW(const qpx_resbufW* list, const double (*matrix)[4]) override;
  int qpx_grvecsA(const qpx_resbufA* list, const double (*matrix)[4]) override;
  int qpx_grtextW(const wchar_t* text, int* box, int* highlight) override;
  int qpx_grtextA(const char* text, int* box, int* highlight) override;
  int qpx_osnapW(const qpx_point point, const wchar_t* mode, qpx_point result) override;
  int qpx_osnapA(const qpx_point point, const char* mode, qpx_point result) override;
  int qpx_osnap_mode(const qpx_point point, int mask, qpx_point result) override;
  int qpx_getsnapmodeW(const wchar_t* text, std::uint16_t* mask) override;
  int qpx_getsnapmodeA(const char* text, std::uint16_t* mask) override;
  int qpx_getcurr_mousepos(qpx_point point) override;
  int qpx_draggenW(const qpx_name set, const wchar_t* prompt, int cursor, int (*scan)(double*, double (*)[4]),
                   qpx_point point) override;
  int qpx_draggenA(const qpx_name set, const char* prompt, int cursor, int (*scan)(double*, double (*)[4]),
                   qpx_point point) override;
  int qpx_init_dragmodeW(int mode, const qpx_resbufW* points) override;
  int qpx_init_dragmodeA(int mode, const qpx_resbufA* points) override;
  int qpx_exit_dragmode() override;

  // Dialog bridges
  int dcl_load_dialogW(const wchar_t* file, int* fileId) override;
  int dcl_load_dialogA(const char* file, int* fileId) override;
  int dcl_unload_dialog(int fileId) override;
  int dcl_new_dialogW(const wchar_t* name, int fileId, void* callback, void** dialog) override;
  int dcl_new_dialogA(const char* name, int fileId, void* callback, void** dialog) override;
  int dcl_new_positioned_dialogW(const wchar_t* name, int fileId, void* callback, int x, int y, void** dialog) override;
  int dcl_new_positioned_dialogA(const char* name, int fileId, void* callback, int x, int y, void** dialog) override;
  int dcl_start_dialog(void* dialog, int* status) override;
  int dcl_done_dialog(void* dialog, int status) override;
  int dcl_done_positioned_dialog(void* dialog, int status, int* x, int* y) override;
  int dcl_term_dialog() override;
  int dcl_action_tileW(void* dialog, const wchar_t* key, void* callback) override;
  int dcl_action_tileA(void* dialog, const char* key, void* callback) override;
  int dcl_set_tileW(void* dialog, const wchar_t* key, const wchar_t* value) override;
  int dcl_set_tileA(void* dialog, const char* key, const char* value) override;
  int dcl_client_data_tileW(void* dialog, const wchar_t* key, void* data) override;
  int dcl_client_data_tileA(void* dialog, const char* key, void* data) override;
  int dcl_client_data_tileS(void* dialog, const wchar_t* key, const wchar_t* data) override;
  int dcl_get_tile_keyW(void* tile, wchar_t* buffer, int length) override;
  int dcl_get_tile_keyA(void* tile, char* buffer, int length) override;
  int dcl_get_tileW(void* dialog, const wchar_t* key, wchar_t* buffer, int length) override;
  int dcl_get_tileA(void* dialog, const char* key, char* buffer, int length) override;
  int dcl_get_attrW(void* dialog, const wchar_t* key, const wchar_t* attribute, wchar_t* buffer, int length) override;
  int dcl_get_attrA(void* dialog, const char* key, const char* attribute, char* buffer, int length) override;
  int dcl_get_attr_stringW(void* tile, const wchar_t* attribute, wchar_t* buffer, int length) override;
  int dcl_get_attr_stringA(void* tile, const char* attribute, char* buffer, int length) override;
  int dcl_start_listW(void* dialog, const wchar_t* key, int operation, int index) override;
  int dcl_start_listA(void* dialog, const char* key, int operation, int index) override;
  int dcl_add_listW(const wchar_t* text) override;
  int dcl_add_listA(const char* text) override;
  int dcl_get_list_stringW(void* dialog, const wchar_t* key, wchar_t* buffer, int length, int index) override;
  int dcl_get_list_stringA(void* dialog, const char* key, char* buffer, int length, int index) override;
  int dcl_end_list() override;
  int dcl_mode_tileW(void* dialog, const wchar_t* key, int mode) override;
  int dcl_mode_tileA(void* dialog, const char* key, int mode) override;
  int dcl_dimensions_tileW(void* dialog, const wchar_t* key, int* width, int* height) override;
  int dcl_dimensions_tileA(void* dialog, const char* key, int* width, int* height) override;
  int dcl_start_imageW(void* dialog, const wchar_t* key) override;
  int dcl_start_imageA(void* dialog, const char* key) override;
  int dcl_vector_image(int x1, int y1, int x2, int y2, int color) override;
  int dcl_fill_image(int x, int y, int width, int height, int color) override;
  int dcl_slide_imageW(int x, int y, int width, int height, const wchar_t* slide) override;
  int dcl_slide_imageA(int x, int y, int width, int height, const char* slide) override;
  int dcl_end_image() override;
  // The dialog functions of the other family have no engine here: each answers QPX_ERROR, and
  // the two that fill a buffer leave it empty.
  int dlg_TileGetW(void* dialog, const wchar_t* key, wchar_t* buffer, int length) override;
  int dlg_TileGetA(void* dialog, const char* key, char* buffer, int length) override;
  int dlg_ListGetW(int* index, wchar_t* buffer, int length) override;
  int dlg_ListGetA(int* index, char* buffer, int length) override;

  // Files, registry, configuration and environment, support paths
  int qpx_file_deleteW(const wchar_t* name) override;
  int qpx_file_deleteA(const char* name) override;
  int qpx_file_directory_pW(const wchar_t* name) override;
  int qpx_file_directory_pA(const char* name) override;
  int qpx_file_sizeW(const wchar_t* name, int* size) override;
  int qpx_file_sizeA(const char* name, int* size) override;
  int qpx_file_systimeW(const wchar_t* name, int* year, int* month, int* dayOfWeek, int* day, int* hour, int* minute,
                        int* second, int* millisecond) override;
  int qpx_file_systimeA(const char* name, int* year, int* month, int* dayOfWeek, int* day, int* hour, int* minute,
                        int* second, int* millisecond) override;
  int qpx_file_renameW(const wchar_t* oldName, const wchar_t* newName) override;
  int qpx_file_renameA(const char* oldName, const char* newName) override;
  int qpx_file_copyW(const wchar_t* source, const wchar_t* destination, int append, int* size) override;
  int qpx_file_copyA(const char* source, const char* destination, int append, int* size) override;
  int qpx_filename_directoryW(const wchar_t* name, wchar_t* buffer, int size) override;
  int qpx_filename_directoryA(const char* name, char* buffer, int size) override;
  int qpx_filename_baseW(const wchar_t* name, wchar_t* buffer, int size) override;
  int qpx_filename_baseA(const char* name, char* buffer, int size) override;
  int qpx_filename_extensionW(const wchar_t* name, wchar_t* buffer, int size) override;
  int qpx_filename_extensionA(const char* name, char* buffer, int size) override;
  int qpx_filename_mktempW(const wchar_t* pattern, const wchar_t* folder, const wchar_t* extension, wchar_t* buffer,
                           int size) override;
  int qpx_filename_mktempA(const char* pattern, const char* folder, const char* extension, char* buffer,
                           int size) override;
  int qpx_directory_filesW(const wchar_t* folder, const wchar_t* pattern, int mode, qpx_resbufW** list) override;
  int qpx_directory_filesA(const char* folder, const char* pattern, int mode, qpx_resbufA** list) override;
  // An existing file by the program's search (empty when none), a file to be changed by its name
  // as it stands, and a destination completed with LASTOPENFOLDER or the first drawings folder.
  CVyString ResolveSourceFile(const CVyString& name) const;
  CVyString ResolveExplicitFile(const CVyString& name) const;
  CVyString DestinationFile(const CVyString& name) const;
  static std::wstring FileNameDirectory(const std::wstring& name);
  static std::wstring FileNameExtension(const std::wstring& name);
  // The user's own temporary folder (mode 0700, made when missing); empty when it is not safe.
  static QString PrivateTempFolder();
  qpx_resbufW* qpx_registry_readW(const wchar_t* key, const wchar_t* name) override;
  qpx_resbufA* qpx_registry_readA(const char* key, const char* name) override;
  int qpx_registry_writeW(const wchar_t* key, const wchar_t* name, const wchar_t* value) override;
  int qpx_registry_writeA(const char* key, const char* name, const char* value) override;
  int qpx_registry_deleteW(const wchar_t* key, const wchar_t* name) override;
  int qpx_registry_deleteA(const char* key, const char* name) override;
  qpx_resbufW* qpx_registry_descendentsW(const wchar_t* key, short flag) override;
  qpx_resbufA* qpx_registry_descendentsA(const char* key, short flag) override;
  static std::unique_ptr<QSettings> RegistryStore();
  // "<INT>" followed by a decimal integer: that integer.
  static bool ParseIntegerMarker(const QString& value, int& number);
  // The list a read gives for a stored value: its type number, then the value; null for none.
  qpx_resbufW* RegistryValueList(const QVariant& value);
  int qpx_getconfstringW(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                         unsigned size) override;
  int qpx_getconfstringA(const char* section, const char* key, const char* fallback, char* buffer,
                         unsigned size) override;
  int qpx_getconfintW(const wchar_t* section, const wchar_t* key, int fallback) override;
  int qpx_getconfintA(const char* section, const char* key, int fallback) override;
  int qpx_setconfstringW(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  int qpx_setconfstringA(const char* section, const char* key, const char* value) override;
  int qpx_setconfintW(const wchar_t* section, const wchar_t* key, int value) override;
  int qpx_setconfintA(const char* section, const char* key, int value) override;
  int qpx_getcfgW(const wchar_t* name, wchar_t* buffer, int size) override;
  int qpx_getcfgA(const char* name, char* buffer, int size) override;
  int qpx_setcfgW(const wchar_t* name, const wchar_t* value) override;
  int qpx_setcfgA(const char* name, const char* value) override;
  int qpx_getininameW(wchar_t* buffer, int size) override;
  int qpx_getininameA(char* buffer, int size) override;
  int qpx_fgetenvW(const wchar_t* name, wchar_t* buffer) override;
  int qpx_fgetenvA(const char* name, char* buffer) override;
  int qpx_getenvW(const wchar_t* name, const wchar_t* section, const wchar_t* file, int size,
                  wchar_t* buffer) override;
  int qpx_getenvA(const char* name, const char* section, const char* file, int size, char* buffer) override;
  int qpx_setenvW(const wchar_t* name, const wchar_t* value) override;
  int qpx_setenvA(const char* name, const char* value) override;
  // The saved environment variables of the fixed profile.
  int SaveSystemVariable(const CVyString& name, const CVyString& value);
  int RestoreSystemVariable(const CVyString& name, CVyString& value);
  // A known name, a process variable or a saved one; size limits a known name's value.
  int EnvironmentValue(const QString& name, bool wide, int size, std::wstring& value);
  static std::wstring ReadConfiguration(const QString& section, const QString& key, const QString& fallback);
  static bool WriteConfiguration(const QString& section, const QString& key, const QString& value);
  // A name under "APPDATA/" split at its last "/"; false for any other name.
  static bool SplitSettingsName(const wchar_t* name, QString& section, QString& key);
  int qpx_add_support_pathW(const wchar_t* folder) override;
  int qpx_add_support_pathA(const char* folder) override;
  int qpx_remove_support_pathW(const wchar_t* folder) override;
  int qpx_remove_support_pathA(const char* folder) override;
  // A folder as the support path keeps it: native separators, cleaned, no closing separator.
  static QString CleanSupportFolder(const QString& folder);
  // One value of the current profile's settings, by group and key; both must exist and the node
  // type must match the stored type.
  int qpx_getpreferenceW(const wchar_t* group, const wchar_t* key, qpx_resbufW** value) override;
  int qpx_getpreferenceA(const char* group, const char* key, qpx_resbufA** value) override;
  int qpx_setpreferenceW(const wchar_t* group, const wchar_t* key, const qpx_resbufW* value) override;
  int qpx_setpreferenceA(const char* group, const char* key, const qpx_resbufA* value) override;

  // Palettes and toolbars
  int qpx_palgetnameslistW(qpx_resbufW** list) override;
  int qpx_palgetnameslistA(qpx_resbufA** list) override;
  // Removes the first matching toolbar from the workspaces and the groups; the named group, or
  // the group that this emptied, goes with it.
  int qpx_palunloadW(const wchar_t* name) override;
  int qpx_palunloadA(const char* name) override;
  int qpx_toolbar_existsW(const wchar_t* name, bool* exists) override;
  int qpx_toolbar_existsA(const char* name, bool* exists) override;

  // Corners, angles, alerts, file search and dialog, and units and conversions
  int qpx_printfA(const char* format, ...) override;
  int qpx_printfA(const char* format, va_list values) override;
  int qpx_getcornerW(const qpx_point base, const wchar_t* prompt, qpx_point point) override;
  int qpx_getcornerA(const qpx_point base, const char* prompt, qpx_point point) override;
  int qpx_getangleW(const qpx_point base, const wchar_t* prompt, double* angle) override;
  int qpx_getangleA(const qpx_point base, const char* prompt, double* angle) override;
  int qpx_getorientW(const qpx_point base, const wchar_t* prompt, double* angle) override;
  int qpx_getorientA(const qpx_point base, const char* prompt, double* angle) override;
  int qpx_alertW(const wchar_t* text) override;
  int qpx_alertA(const char* text) override;
  int qpx_failW(const wchar_t* text) override;
  int qpx_failA(const char* text) override;
  int qpx_usrbrk() override;
  int qpx_setosnapinactive() override;
  int qpx_menucmdW(const wchar_t* command) override;
  int qpx_menucmdA(const char* command) override;
  // The path found, cut to 259 characters and terminated into the caller's 260.
  int qpx_findfileW(const wchar_t* name, wchar_t* path) override;
  int qpx_findfileA(const char* name, char* path) override;
  // The chosen path as a new text of the result node (QPX_T_STRING).
  int qpx_getfiledW(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions, int flags,
                    qpx_resbufW* result) override;
  int qpx_getfiledA(const char* title, const char* defaultName, const char* extensions, int flags,
                    qpx_resbufA* result) override;
  // The file dialog's filter of an extension list: "*.e&*.e&" per extension, one more "&".
  static std::wstring ParseFilter(const wchar_t* extensions);
  int qpx_isalpha(int character) override;
  int qpx_isupper(int character) override;
  int qpx_islower(int character) override;
  int qpx_isdigit(int character) override;
  int qpx_isxdigit(int character) override;
  int qpx_isspace(int character) override;
  int qpx_ispunct(int character) override;
  int qpx_isalnum(int character) override;
  int qpx_isprint(int character) override;
  int qpx_isgraph(int character) override;
  int qpx_iscntrl(int character) override;
  int qpx_toupper(int character) override;
  int qpx_tolower(int character) override;
  int qpx_cvunitW(double value, const wchar_t* from, const wchar_t* to, double* result) override;
  int qpx_cvunitA(double value, const char* from, const char* to, double* result) override;
  int qpx_rtosW(double value, int unit, int precision, wchar_t* buffer, int size) override;
  int qpx_rtosA(double value, int unit, int precision, char* buffer, int size) override;
  int qpx_angtosW(double value, int unit, int precision, wchar_t* buffer, int size) override;
  int qpx_angtosA(double value, int unit, int precision, char* buffer, int size) override;
  int qpx_distofW(const wchar_t* text, int unit, double* result) override;
  int qpx_distofA(const char* text, int unit, double* result) override;
  int qpx_angtofW(const wchar_t* text, int unit, double* result) override;
  int qpx_angtofA(const char* text, int unit, double* result) override;
  int qpx_atofW(const wchar_t* text, double* result) override;
  int qpx_atofA(const wchar_t* text, double* result) override;
  // One relation or synonym list of the unit file: names and target as " NAME " runs.
  struct UnitRecord
  {
    std::wstring names;
    std::wstring target;
    double factor = 0.0;
    double offset = 0.0;
    wchar_t kind = L'F';
  };
  // Reads the unit file found by that name into the unit list; QPX_OK or the failure's code.
  int LoadUnits(const wchar_t* fileName);
  // The same from the file's lines, the name only for messages.
  int LoadUnitsFromText(const std::wstring& fileName, const std::string& content);
  void FreeUnits() { m_units.clear(); }
  const std::vector<UnitRecord>& GetUnits() const { return m_units; }

private:
  std::vector<UnitRecord> m_units;
  int unitsFormatter(class CVyUnitsFormatter*& formatter);
  int angleRequest(bool orient, const qpx_point base, const wchar_t* prompt, double* angle);

public:

  // Geometry, coordinate systems, system variables, views, cursors and polyline conversions
  int qpx_inters(const qpx_point first, const qpx_point second, const qpx_point third, const qpx_point fourth,
                 int onSegments, qpx_point result) override;
  double qpx_angle(const qpx_point from, const qpx_point to) override;
  double qpx_distance(const qpx_point from, const qpx_point to) override;
  int qpx_polar(const qpx_point point, double angle, double distance, qpx_point result) override;
  int qpx_transW(const qpx_point point, const qpx_resbufW* from, const qpx_resbufW* to, int displacement,
                 qpx_point result) override;
  int qpx_transA(const qpx_point point, const qpx_resbufA* from, const qpx_resbufA* to, int displacement,
                 qpx_point result) override;
  // Codes: 0 world, 1 user, 2 display, 3 paper-space display; a node names an entity or gives
  // an extrusion direction. The point is changed in place.
  int Transform(short from, short to, int displacement, OdGePoint3d& point);
  int Transform(short from, const qpx_resbufW& to, int displacement, OdGePoint3d& point);
  int Transform(const qpx_resbufW& from, short to, int displacement, OdGePoint3d& point);
  int Transform(const qpx_resbufW& from, const qpx_resbufW& to, int displacement, OdGePoint3d& point);
  // The extrusion of the named entity; the caller presets the direction to world Z.
  int GetExtrusion(const qpx_name name, OdGeVector3d& direction);
  int GetExtrusion(const double* xyz, OdGeVector3d& direction);
  // Display coordinates of the model view to those of the paper layout; identity where the
  // layout has no model viewport.
  OdGeMatrix3d GetConversionMatrixModelToPaper();
  // The same; false where the layout has none.
  bool modelToPaper(OdGeMatrix3d& matrix);
  int qpx_setvarW(const wchar_t* name, const qpx_resbufW* value) override;
  int qpx_setvarA(const char* name, const qpx_resbufA* value) override;
  int qpx_getvarW(const wchar_t* name, qpx_resbufW* result) override;
  int qpx_getvarA(const char* name, qpx_resbufA* result) override;
  int qpx_set3dview(short document, short viewport, const double* direction, const double* second,
                    const double* target, double height) override;
  int qpx_setviewW(const qpx_resbufW* definition, int viewport) override;
  int qpx_setviewA(const qpx_resbufA* definition, int viewport) override;
  int qpx_getactvport(short* document, short* viewport) override;
  int qpx_setactvport(short document, short viewport) override;
  int qpx_zoomext(short document, short unused) override;
  int qpx_compfontW(const wchar_t* source, const wchar_t* target) override;
  int qpx_compfontA(const char* source, const char* target) override;
  int qpx_setcursor(short document, int cursor) override;
  int qpx_getcursor(short document, int* cursor) override;
  int qpx_poly2catrom_2d(const qpx_name name, int step, double tension) override;
  int qpx_bspline2poly(const qpx_name name) override;
  int qpx_catrom2poly_2d(const qpx_name name) override;
  int qpx_removeall() override;
  int qpx_remdelall() override;
  // The sampled cardinal spline through the control points (the first and last only steer):
  // every segment from P[i+1] to P[i+2] sampled at t = 0, s, 2s, ... below 1, then the end.
  static std::vector<OdGePoint2d> CatmullRomFitPoints(const std::vector<OdGePoint2d>& points, double step,
                                                      double tension);
  static double CatmullRomStep(int index);
  // Documents.
  int qpx_kvdnewW(const wchar_t* fileName, const wchar_t* templateName) override;
  int qpx_kvdnewA(const char* fileName, const char* templateName) override;
  int qpx_kvdopenW(const wchar_t* path, int mode) override;
  int qpx_kvdopenA(const char* path, int mode) override;
  int qpx_kvdsave() override;
  int qpx_kvdsaveasW(const wchar_t* path) override;
  int qpx_kvdsaveasA(const char* path) override;
  // A request to the main window, which closes the document when it handles it.
  int qpx_kvdclose(int save) override;
  int qpx_kvdclosevport() override;
  int qpx_kvdnamesW(qpx_resbufW** list) override;
  int qpx_kvdnamesA(qpx_resbufA** list) override;
  int qpx_getactivedocumentW(qpx_resbufW** list) override;
  int qpx_getactivedocumentA(qpx_resbufA** list) override;
  // Display and colours.
  int qpx_getcolorref(int number, std::uint32_t* rgb) override;
  int qpx_setcolorref(int number, std::uint32_t rgb, std::uint32_t* previous) override;
  int qpx_getdesktopcolor(int kind, int* number) override;
  int qpx_setdesktopcolor(int kind, int number) override;
  int qpx_getrgb(int number) override;
  int qpx_boundingbox(const qpx_name name, double* minimum, double* maximum) override;
  // Three nodes a viewport (number, lower-left and upper-right corner), the current one first.
  int qpx_vportsW(qpx_resbufW** list) override;
  int qpx_vportsA(qpx_resbufA** list) override;

  // Screens, the progress meter, redraws, the colour dialog and single input requests
  int qpx_getcolorindex(int unused, int initial, int flag, int* number) override;
  int qpx_getbackgroundcolorref(std::uint32_t* rgb) override;
  // The graphics screen and the text window answer whether the main window shows what was
  // asked; without a main window, QPX_ERROR.
  int qpx_graphscr() override;
  int qpx_textscr() override;
  int qpx_textpage() override;
  int qpx_cleartextscr() override;
  int qpx_activate_progress_barW(const wchar_t* text) override;
  int qpx_activate_progress_barA(const char* text) override;
  int qpx_hide_progress_bar() override;
  int qpx_set_progress_state(int value) override;
  // Mode 0 or no entity: the whole display; 1 draws, 2 undraws, 3 highlights, 4 unhighlights
  // the entity through the drawing's graphics model.
  int qpx_redraw(const qpx_name name, int mode) override;
  int qpx_regen() override;
  qpx_resbufW* qpx_inputW(const wchar_t* prompt, int flags) override;
  qpx_resbufA* qpx_inputA(const char* prompt, int flags) override;
  int qpx_pcontour(const qpx_name name, int flag, double* first, double* second) override;
  int qpx_wmfoutW(const wchar_t* fileName, short document, int viewport, wchar_t mode, const qpx_point lowerLeft,
                  const qpx_point upperRight, int width, int height) override;
  int qpx_wmfoutA(const char* fileName, short document, int viewport, char mode, const qpx_point lowerLeft,
                  const qpx_point upperRight, int width, int height) override;

  // Spline fit, documents attached in place, printers and paper sizes, toolbars and tablets
  int qpx_poly2bspline(const qpx_name name, int unused) override;
  int qpx_kvdrnewW(const wchar_t* fileName, const wchar_t* templateName) override;
  int qpx_kvdrnewA(const char* fileName, const char* templateName) override;
  // Mode 1 marks the drawing read-only.
  int qpx_kvdropenW(const wchar_t* path, int mode) override;
  int qpx_kvdropenA(const char* path, int mode) override;
  int qpx_setkvdinfoW(const wchar_t* name, const qpx_kvd_infoW* info) override;
  int qpx_setkvdinfoA(const char* name, const qpx_kvd_infoA* info) override;
  // Whether the file carries a preview picture; the outputs are not written.
  int qpx_getpreviewbitmapW(const wchar_t* path, void** bitmap, void** palette) override;
  int qpx_getpreviewbitmapA(const char* path, void** bitmap, void** palette) override;
  // Devices and papers of the plot settings validator, appended after the node given (or as a
  // new list when it is null).
  int qpx_getprinterlistW(qpx_resbufW** list) override;
  int qpx_getprinterlistA(qpx_resbufA** list) override;
  int qpx_getprinterpapersizesW(const wchar_t* printer, qpx_resbufW** list) override;
  int qpx_getprinterpapersizesA(const char* printer, qpx_resbufA** list) override;
  int qpx_genout(const qpx_name name, int number, void* user, qpx_genoutfunc callback) override;
  int qpx_genout_enamesW(qpx_resbufW** list) override;
  int qpx_genout_enamesA(qpx_resbufA** list) override;
  // Palettes loaded, shown and hidden; toolbars by state number (-1 hidden, 0 floating, 1-4
  // docked left, right, top, bottom, 5 in the tool matrix) and the tool matrix itself.
  int qpx_palloadW(const wchar_t* path) override;
  int qpx_palloadA(const char* path) override;
  int palSetVisible(const wchar_t* name, bool visible) override;
  int qpx_palshowW(const wchar_t* name) override;
  int qpx_palshowA(const char* name) override;
  int qpx_palhideW(const wchar_t* name) override;
  int qpx_palhideA(const char* name) override;
  int qpx_palopendlg() override;
  int qpx_toolbarmatrixgetnameslistW(qpx_resbufW** list) override;
  int qpx_toolbarmatrixgetnameslistA(qpx_resbufA** list) override;
  int qpx_toolbarmatrixtoolbaraddW(const wchar_t* name, int index) override;
  int qpx_toolbarmatrixtoolbaraddA(const char* name, int index) override;
  int qpx_toolbarmatrixtoolbarremoveW(const wchar_t* name) override;
  int qpx_toolbarmatrixtoolbarremoveA(const char* name) override;
  int qpx_toolbarmatrixtoolbarstategetW(const wchar_t* name, int* state) override;
  int qpx_toolbarmatrixtoolbarstategetA(const char* name, int* state) override;
  int qpx_toolbarmatrixtoolbarstatesetW(const wchar_t* name, int value) override;
  int qpx_toolbarmatrixtoolbarstatesetA(const char* name, int value) override;
  int qpx_toolbarstategetW(const wchar_t* name, int* state) override;
  int qpx_toolbarstategetA(const char* name, int* state) override;
  int qpx_toolbarstatesetW(const wchar_t* name, int state) override;
  int qpx_toolbarstatesetA(const char* name, int state) override;
  int qpx_toolbarstateW(const wchar_t* name, int state, int x, int y, int, int) override;
  int qpx_toolbarstateA(const char* name, int state, int x, int y, int, int) override;
  int qpx_toolbarmatrixstategetW(int* state) override;
  int qpx_toolbarmatrixstategetA(int* state) override;
  int qpx_toolbarmatrixstatesetW(int state) override;
  int qpx_toolbarmatrixstatesetA(int state) override;
  int qpx_all_toolbars_visibleW(bool visible) override;
  int qpx_all_toolbars_visibleA(bool visible) override;
  // Tablet calibration is not supported: the record is not touched.
  int qpx_tabletinfoW(tablet_recW* record) override;
  int qpx_tabletinfoA(tablet_recA* record) override;

private:
  // The document's drawing exchanged for that one; the one it held is kept alive here.
  int attachInPlace(CVyDocument* document, const OdSmartPtr<CVyDatabase>& drawing);
  OdRxObjectPtr m_replacedDrawing;

public:

protected:
  // The bound document's engine, null without one.
  CVyLISP* engine() const;
  // The ELEVATION of the drawing that a 2D point is lifted to.
  double elevation(bool activeDocument) const;

  CVyDocument* m_document = nullptr;
  bool m_undoStarted = false;
  // The evaluations open on this object, and the drawing whose group the outermost one holds
  // (null when it opened none: inside one of the program's commands, or without a drawing).
  int m_lispDepth = 0;
  OdSmartPtr<CVyDatabase> m_lispUndoDatabase;

private:
  // The id of the dictionary a name gives; null when it names none (the error number reset).
  OdDbObjectId dictionaryOf(const qpx_name dictionary);
  template <typename Query>
  int curveQuery(const qpx_name name, const void* out, Query query);
  template <typename Node>
  int commandList(int code, va_list values, Node*& list);
  template <typename Node>
  int commandCall(int code, va_list values);

  std::unique_ptr<CVyImages> m_images;
  CQPXDatabaseReactor m_databaseReactor;
  CQPXSelectReactor m_selectReactor;
  OdDbObjectId m_currentEntity;
  CQPXTableUtils m_tableUtils{this};
  CVyQPXCache m_entityCache{this};
  CVyEntityMaker m_maker{this};
  CQPXSelectionSets m_selectionSets;
  // The drawing the maker's open sequences belong to.
  const void* m_makerDatabase = nullptr;
};

// A call of an operation's variadic form with a code and a literal 0, as (QPX_T_NIL, 0), resolves
// to its va_list form with a null list where va_list is a pointer: the forms then read no values.
template <typename List>
bool VyVaListIsNull(const List& values)
{
  if constexpr (std::is_pointer_v<std::decay_t<List>>)
    return values == nullptr;
  else
    return false;
}
// Whether a code's kind needs a value read from the argument list.
bool VyKindTakesValue(int kind);

// The wide and narrow node calls by list type, for the forms that differ only in it.
inline int VyApiAdd(CVyAPIImpl& api, qpx_resbufW*& head, int type, const void* value, int length = 0)
{
  return api.qpxi_resbuf_addW(head, type, value, length);
}
inline int VyApiAdd(CVyAPIImpl& api, qpx_resbufA*& head, int type, const void* value, int length = 0)
{
  return api.qpxi_resbuf_addA(head, type, value, length);
}
inline void VyApiRelease(CVyAPIImpl& api, qpx_resbufW* list) { api.qpx_relrbW(list); }
inline void VyApiRelease(CVyAPIImpl& api, qpx_resbufA* list) { api.qpx_relrbA(list); }

// A wide operation's result on the wide copy of a narrow list; QPX_NOMEM when no copy is made.
template <typename Call>
int VyApiOnWide(CVyAPIImpl& api, const qpx_resbufA* list, Call call)
{
  qpx_resbufW* wide = api.ConvertToW(list, 0);
  if (list && !wide)
    return QPX_NOMEM;
  const int result = call(wide);
  api.qpx_relrbW(wide);
  return result;
}

// Whether the drawing can keep a symbol table record of that name (external-reference names may
// also hold "|" between their parts).
bool VyIsValidSymbolName(const std::wstring& name, bool externalReference);

// The wild-card match of the drawing's names: # digit, @ letter, . neither, * any run, ? any one,
// [..] and [~..] classes, ` escapes, a leading ~ negates, commas separate alternatives.
bool VyWcMatch(const std::wstring& text, const std::wstring& pattern);

// Narrow texts of add-ins are in the locale's encoding; a null text is the empty one.
std::wstring VyWideFromNarrow(const char* text);

// The API object bound to one document: every document holds one from construction to
// destruction.
class CQPXWrapper : public CVyAPIImpl
{
};

// The configuration store under Windows-like names: a value by section and key in the user's
// settings of the program; the file argument is not used.
int GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                             unsigned size, const wchar_t* file);
int WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value, const wchar_t* file);
