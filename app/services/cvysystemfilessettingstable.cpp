/*
 * Moves the path settings between their object and a profile by walking one table of pointers to
 * members. A row is handled by the pointer it has: a list, a text, or neither, which means the log
 * folder in its application variable. Load and Save walk the same rows, so a key added to the
 * table is both read and written.
 */
#include "cvysystemfilessettingstable.h"

#include <QDir>

#include "OdError.h"
#include "ResBuf.h"
#include "cvysettings.h"

const CVySystemFilesSettingsTable::Row* CVySystemFilesSettingsTable::rows(int& count)
{
  using S = CVySystemFilesImpl;
  // Built once and kept for the program's run, so the returned pointer stays valid. A row sets at
  // most one of the two pointers, as Load and Save test list first and would ignore the text.
  static const Row table[] = {
    {L"support_paths", &S::m_arrSupportPath, nullptr},
    {L"workspace_path", &S::m_arrWorkspacePath, nullptr},
    {L"drivers_path", &S::m_arrDriversPath, nullptr},
    {L"drawings_paths", &S::m_arrDrawingsPath, nullptr},
    {L"wblock_path", nullptr, &S::m_strWBLOCKPath},
    {L"menus_paths", &S::m_arrMenusPath, nullptr},
    {L"menu_file", nullptr, &S::m_strMenuFile},
    {L"enterprise_menu_file", nullptr, &S::m_strEnterpriseMenuFile},
    {L"custom_icon_path", nullptr, &S::m_strCustomIconPath},
    {L"help_file", nullptr, &S::m_strHelpFile},
    {L"default_internet_url", nullptr, &S::m_strDefaultInternetURL},
    {L"config_file", nullptr, &S::m_strConfigFile},
    {L"text_editor", nullptr, &S::m_strTextEditor},
    {L"main_dictionary", nullptr, &S::m_strMainDictionary},
    {L"custom_dictionary", nullptr, &S::m_strCustomDictionary},
    {L"alt_font_file", nullptr, &S::m_strAltFontFile},
    {L"font_file_map", nullptr, &S::m_strFontFileMap},
    {L"plot_file", nullptr, &S::m_strPlotFile},
    {L"print_spool_executable", nullptr, &S::m_strPrintSpoolExecutable},
    {L"post_script_prolog_file", nullptr, &S::m_strPostScriptPrologFile},
    {L"print_spooler_path", nullptr, &S::m_strPrintSpoolerPath},
    {L"printer_config_path", &S::m_arrPrinterConfigPath, nullptr},
    {L"printer_desc_path", &S::m_arrPrinterDescPath, nullptr},
    {L"plot_style_tables_path", nullptr, &S::m_strPlotStyleTablesPath},
    {L"color_book_path", &S::m_arrColorBookPath, nullptr},
    {L"template_dwg_path", nullptr, &S::m_strTemplateDWGPath},
    {L"vsta_templates", nullptr, &S::m_strVSTATemplatesPath},
    {L"smartnew_template_file", nullptr, &S::m_strSmartNewTemplateFile},
    {L"page_setup_overrides_template_path", nullptr, &S::m_strPageSetupOverridesTemplateFile},
    {L"tool_palette_path", &S::m_arrToolPalettePath, nullptr},
    {L"log_file_path", nullptr, nullptr},
    {L"plot_log_file_path", nullptr, &S::m_strPlotLogFilePath},
    {L"temp_path", nullptr, &S::m_strTempPath},
    {L"texture_map_path", &S::m_arrTextureMapPath, nullptr},
    {L"fonts_paths", &S::m_arrFontsPath, nullptr},
    {L"multiline_style_path", nullptr, &S::m_strMultilineStylePath},
    {L"linetypes_path", nullptr, &S::m_strLinetypesPath},
    {L"alias_path", nullptr, &S::m_strAliasPath},
    {L"vsta_hostid", nullptr, &S::m_strVSTAHostId},
    {L"print_file", nullptr, &S::m_strPrintFile},
    {L"printer_style_sheet_path", &S::m_arrPrinterStyleSheetPath, nullptr},
    {L"alt_tablet_menu_file", nullptr, &S::m_strAltTabletMenuFile},
    {L"xref_path", nullptr, &S::m_strXRefPath},
    {L"print_settings_path", nullptr, &S::m_strPrintSettingsPath},
    {L"drawing_border_paths", &S::m_arrDrawingBorderPaths, nullptr},
    {L"title_block_paths", &S::m_arrTitleBlockPaths, nullptr},
  };
  // Taken from the array itself, so adding a row needs no other change.
  count = static_cast<int>(sizeof(table) / sizeof(table[0]));
  return table;
}

void CVySystemFilesSettingsTable::Load(CVySystemFilesImpl& files, CVySettings* settings)
{
  int count = 0;
  const Row* table = rows(count);
  for (int i = 0; i < count; ++i) {
    const Row& row = table[i];
    // Values go in as stored: the setters' cleaning is not applied.
    if (row.list) {
      // The result replaces the member even when the group is absent, so no list of an earlier
      // profile remains.
      files.*row.list = files.ReadArray(settings, row.key);
    } else if (row.text) {
      // Going round the setters matters for an empty text: SetAliasPath would turn it into "/", an
      // override, while here it stays empty and the language default applies.
      files.*row.text = files.ReadString(settings, row.key);
    } else {
      // The empty text names the current folder, which exists, and so clears LOGFILEPATH.
      const QString folder = files.ReadString(settings, row.key);
      // mkpath runs only for a missing folder; if it fails, LOGFILEPATH keeps its former value.
      if (QDir(folder).exists() || QDir().mkpath(folder))
        files.SetLogFilePath(folder);
    }
  }
}

void CVySystemFilesSettingsTable::Save(CVySystemFilesImpl& files, CVySettings* settings)
{
  int count = 0;
  const Row* table = rows(count);
  for (int i = 0; i < count; ++i) {
    const Row& row = table[i];
    if (row.list) {
      // The conversion goes into a copy, so saving leaves the members as they were.
      CVySystemFilesImpl::PathList native;
      for (const CVyString& path : files.*row.list)
        native.emplace_back(QDir::toNativeSeparators(path));
      files.WriteArray(settings, row.key, native);
    } else {
      // Takes the member and not its getter: a kind that follows the language is saved as an empty
      // text and still follows it after the next Load.
      const CVyString text = row.text ? files.*row.text : files.GetLogFilePath();
      files.WriteString(settings, row.key, QDir::toNativeSeparators(text));
    }
  }
}
