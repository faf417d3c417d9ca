/*
 * Turns the extraction settings records into an XML document and fills the records from such a
 * document. Writing goes through settingsDocument, which calls one writeTemplate overload per
 * record, and writeSettingsFile passes the finished bytes on to be saved. Reading goes through
 * readSettingsDocument, which finds the sections and hands each to the matching readTemplate
 * overload. Both sides share nothing but the element names, so a name changed in a writer must
 * change in its reader too. The readers all walk their elements with forEachChild, which relies on
 * each handler leaving the stream reader on the end of the child it consumed.
 */
#include "cvyfilehandling.h"

#include <QBuffer>
#include <QStringList>

#include "vysafefileqt.h"

namespace
{
// Outermost element of a written document. Reading does not compare it: the section search simply
// passes through it to its children.
const QString kRoot = QStringLiteral("Data_Extraction_Settings");

QString qs(const CVyString& text) { return text.toQString(); }

// The stream writer escapes characters such as < and & itself, so callers pass plain text and must
// not escape it beforehand.
void writeText(QXmlStreamWriter& writer, const char* name, const QString& text)
{
  writer.writeTextElement(QLatin1String(name), text);
}

// The digits 1 and 0 are what both nonZero and onlyOne read back to the same value. A word such as
// "true" would read as false in either of them.
void writeBool(QXmlStreamWriter& writer, const char* name, bool value)
{
  writeText(writer, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeInt(QXmlStreamWriter& writer, const char* name, int value)
{
  writeText(writer, name, QString::number(value));
}

// Joins the items into one element's text: two files a.dxf and b.dxf become "a.dxf;b.dxf". An
// empty list gives an empty element, which appendTextList reads back as no entries.
void writeTextList(QXmlStreamWriter& writer, const char* name, const std::vector<CVyString>& items)
{
  QStringList parts;
  for (const CVyString& item : items)
    parts << qs(item);
  writeText(writer, name, parts.join(QLatin1Char(';')));
}

// Writes one child element per map entry, in the map's key order, so equal maps give equal text.
// The entry name must be the one the matching readMap call is given, since readMap skips children
// of another name.
void writeMap(QXmlStreamWriter& writer, const char* name, const char* entry,
              const std::map<CVyString, CVyStorage>& map)
{
  writer.writeStartElement(QLatin1String(name));
  for (const auto& [key, storage] : map) {
    writer.writeStartElement(QLatin1String(entry));
    writeText(writer, "object_name", qs(key));
    writeText(writer, "display_name", qs(storage.name));
    writeBool(writer, "check_state", storage.checked);
    writer.writeEndElement();
  }
  writer.writeEndElement();
}

// Text that is not a number reads as 0.
int readInt(const QString& text)
{
  // Blanks around the number are trimmed off, so " 7 " gives 7. A number too large for int fails
  // the conversion as well and gives 0, as does empty text.
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

// The lenient test, used for the sections' own flags and for check_state: "2" and "-1" count as
// true, while "0", empty text and words count as false.
bool nonZero(const QString& text) { return readInt(text) != 0; }

// The strict test, used for the flags of a folder and its drawings: "1" is true, but "2" is false
// here although nonZero would accept it.
bool onlyOne(const QString& text) { return readInt(text) == 1; }

// Leaves the reader on the element's end, as forEachChild requires of a handler. Elements nested
// in the text are passed over instead of raising an error, and their text is not part of the
// result.
QString elementText(QXmlStreamReader& reader)
{
  return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Adds to what the list already holds and does not clear it first. Empty parts are dropped, so
// "a;;b;" adds just a and b.
void appendTextList(const QString& text, std::vector<CVyString>& list)
{
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    list.emplace_back(part);
}

// Walks the children of the element the reader stands on. onStart consumes a child it knows
// (to its end element) and answers true; any other child is skipped whole. Returns on the
// element's end, or when the input ends or breaks.
template <class OnStart>
QXmlStreamReader::TokenType forEachChild(QXmlStreamReader& reader, OnStart onStart)
{
  // The reader must stand on the parent's start element when this is called. After broken input
  // atEnd answers true, which ends this loop and those of the enclosing calls, so callers need no
  // error test just to stop.
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    // Children are consumed to their own end, by the handler or by the skip below, so an end
    // element met here belongs to the parent. A handler that answered true without reading its
    // child would make the child's end look like the parent's and cut the walk short.
    if (token == QXmlStreamReader::EndElement)
      return token;
    // A handler must answer false before it has read anything. If it consumed the child first, the
    // skip would start from the child's end and run on through the parent's remaining content.
    if (token == QXmlStreamReader::StartElement && !onStart(reader.name()))
      reader.skipCurrentElement();
  }
  return reader.tokenType();
}

void readMap(QXmlStreamReader& reader, const QString& entry, std::map<CVyString, CVyStorage>& map)
{
  forEachChild(reader, [&](const QStringRef& name) {
    if (name != entry)
      return false;
    // A fresh record for each entry, so parts that are absent keep their defaults: no display_name
    // leaves the name empty, and no check_state leaves the entry checked.
    CVyStorage storage;
    QString key;
    forEachChild(reader, [&](const QStringRef& child) {
      if (child == QLatin1String("object_name"))
        key = elementText(reader);
      else if (child == QLatin1String("display_name"))
        storage.name = elementText(reader);
      else if (child == QLatin1String("check_state"))
        storage.checked = nonZero(elementText(reader));
      else
        return false;
      return true;
    });
    // An entry cut off by broken input is not stored half filled. A complete entry replaces one
    // with the same key, whether that came from earlier in the document or was in the map before
    // reading.
    if (!reader.hasError())
      map[CVyString(key)] = storage;
    return true;
  });
}

// Collects one folder element in a local record and adds it to the settings once it is complete.
// Elements that are absent keep the record's defaults, so a folder without include_subfolder still
// includes its subfolders.
void readFolder(QXmlStreamReader& reader, CVyDataSourceSettings& settings)
{
  CVyFolderSettings folder;
  forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("folder_path"))
      folder.folderPath = elementText(reader);
    else if (name == QLatin1String("auto_include_new_dwg"))
      folder.autoInclude = onlyOne(elementText(reader));
    else if (name == QLatin1String("include_subfolder"))
      folder.includeSubfolders = onlyOne(elementText(reader));
    else if (name == QLatin1String("utilize_wildcard"))
      folder.useWildcard = onlyOne(elementText(reader));
    else if (name == QLatin1String("wild-card"))
      folder.wildcard = elementText(reader);
    else if (name == QLatin1String("file")) {
      CVyStorage drawing;
      // Tells a flag that was read from the record's default, which is also true. Without it, a
      // file element lacking its value would be indistinguishable from a checked one.
      bool valueRead = false;
      forEachChild(reader, [&](const QStringRef& child) {
        if (child == QLatin1String("file_name"))
          drawing.name = elementText(reader);
        else if (child == QLatin1String("value")) {
          drawing.checked = onlyOne(elementText(reader));
          valueRead = true;
        } else
          return false;
        return true;
      });
      // A drawing without its flag is no entry.
      if (valueRead && !reader.hasError())
        folder.drawings.push_back(drawing);
    } else
      return false;
    return true;
  });
  // When the input broke inside the folder, the whole folder is dropped, including the drawings
  // already read for it.
  if (!reader.hasError())
    settings.folders.push_back(std::move(folder));
}
} // namespace

QString CVySettingsReadStatus::message() const
{
  if (ok)
    return QString();
  // A file that could not be opened has no place to name.
  if (line <= 0)
    return error;
  return QStringLiteral("%1 (line %2, column %3)").arg(error).arg(line).arg(column);
}

// The record must not be null, as in the other overloads; its fields are read without a test. Of
// each folder, showExpanded and pageFlag are left out, and so are the last dialog choices and the
// results of a collection.
void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVyDataSourceSettings* settings)
{
  writer.writeStartElement(qs(section));
  writeBool(writer, "drawings_radio_button", settings->useDrawings);
  writeBool(writer, "include_current_drawing", settings->includeCurrentDrawing);
  writeBool(writer, "extract_from_blocks", settings->extractFromBlocks);
  writeBool(writer, "extract_from_xrefs", settings->extractFromXrefs);
  writeBool(writer, "include_xrefs", settings->includeXrefsInBlockCounts);
  writeBool(writer, "entities_in_mspace", settings->modelSpaceOnly);
  writeTextList(writer, "files", settings->drawingFiles);
  writeTextList(writer, "handles", settings->selectedHandles);
  // Folders nest three levels deep: folders, folder, then one file element per drawing. Each start
  // needs its own end call, because the writer closes whichever element was opened last.
  writer.writeStartElement(QStringLiteral("folders"));
  for (const CVyFolderSettings& folder : settings->folders) {
    writer.writeStartElement(QStringLiteral("folder"));
    writeText(writer, "folder_path", qs(folder.folderPath));
    writeBool(writer, "auto_include_new_dwg", folder.autoInclude);
    writeBool(writer, "include_subfolder", folder.includeSubfolders);
    writeBool(writer, "utilize_wildcard", folder.useWildcard);
    writeText(writer, "wild-card", qs(folder.wildcard));
    for (const CVyStorage& drawing : folder.drawings) {
      writer.writeStartElement(QStringLiteral("file"));
      writeText(writer, "file_name", qs(drawing.name));
      writeBool(writer, "value", drawing.checked);
      writer.writeEndElement();
    }
    writer.writeEndElement();
  }
  writer.writeEndElement();
  writer.writeEndElement();
}

// The wizardList is not written. The object map is stored whole, unchecked entries included, so
// that a later read restores the unchecked state too.
void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVySelectObjectSettings* settings)
{
  writer.writeStartElement(qs(section));
  writeBool(writer, "disp_all_entity_types", settings->displayAllTypes);
  writeBool(writer, "disp_block_only", settings->blocksOnly);
  writeBool(writer, "disp_block_with_attr", settings->blocksWithAttributesOnly);
  writeBool(writer, "disp_all_entity_in_use", settings->inUseOnly);
  writeMap(writer, "object_map", "object", settings->objects);
  writeInt(writer, "sort_indicator_index", settings->sortColumn);
  writeInt(writer, "sort_indicator_order", settings->sortOrder);
  writer.writeEndElement();
}

void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVySelectPropertySettings* settings)
{
  writer.writeStartElement(qs(section));
  writeMap(writer, "property_map", "property", settings->properties);
  writeMap(writer, "category_map", "category", settings->categories);
  writeInt(writer, "sort_indicator_index", settings->sortColumn);
  writeInt(writer, "sort_indicator_order", settings->sortOrder);
  writer.writeEndElement();
}

void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVyRefinedDataSettings* settings)
{
  writer.writeStartElement(qs(section));
  writeBool(writer, "combine_similar_row", settings->combineIdenticalRows);
  writeBool(writer, "column_count", settings->countColumn);
  writeBool(writer, "column_name", settings->nameColumn);
  writeInt(writer, "sort_indicator_index", settings->sortColumn);
  writeInt(writer, "sort_indicator_order", settings->sortOrder);
  writer.writeStartElement(QStringLiteral("map_columns_sequence"));
  // Each map entry becomes one element with key and value separated by a comma: key 2 with value 0
  // is written as "2,0". The reader splits at that comma and expects exactly two parts.
  for (const auto& [key, value] : settings->columnOrder)
    writeText(writer, "column_sequence", QStringLiteral("%1,%2").arg(key).arg(value));
  writer.writeEndElement();
  // Hidden columns go into a single text: columns 1 and 4 give "1,4". With nothing hidden the
  // element is still written, but empty, and the reader treats that case separately.
  QStringList hidden;
  for (int column : settings->hiddenColumns)
    hidden << QString::number(column);
  writeText(writer, "hidden_columns_indices", hidden.join(QLatin1Char(',')));
  writer.writeEndElement();
}

void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVyOutputSettings* settings)
{
  writer.writeStartElement(qs(section));
  writeBool(writer, "insert_table", settings->insertTable);
  writeBool(writer, "external_output", settings->externalFile);
  writeText(writer, "filepath", qs(settings->filePath));
  writer.writeEndElement();
}

// The element names differ from the field names: title_cell, header_cell and data_cell carry the
// cell styles of the first row, the second row and the other rows.
void CVyFileHandling::writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                                    const CVyTableStyleSettings* settings)
{
  writer.writeStartElement(qs(section));
  writeText(writer, "title_name", qs(settings->title));
  writeText(writer, "style_name", qs(settings->tableStyle));
  writeInt(writer, "title_cell", settings->firstRowCellStyle);
  writeInt(writer, "header_cell", settings->secondRowCellStyle);
  writeInt(writer, "data_cell", settings->otherRowsCellStyle);
  writeBool(writer, "show_header", settings->propertyNamesAsHeaders);
  writer.writeEndElement();
}

// The reader must stand on the section's start element, and its name has been matched by the
// caller, so the parameter goes unused. Fields without an element keep the value they had on
// entry. The files, handles and folders are added to the existing lists, so a record that should
// mirror the document must come in with those lists empty.
QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVyDataSourceSettings* settings)
{
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("drawings_radio_button"))
      settings->useDrawings = nonZero(elementText(reader));
    else if (name == QLatin1String("include_current_drawing"))
      settings->includeCurrentDrawing = nonZero(elementText(reader));
    else if (name == QLatin1String("extract_from_blocks"))
      settings->extractFromBlocks = nonZero(elementText(reader));
    else if (name == QLatin1String("extract_from_xrefs"))
      settings->extractFromXrefs = nonZero(elementText(reader));
    else if (name == QLatin1String("include_xrefs"))
      settings->includeXrefsInBlockCounts = nonZero(elementText(reader));
    else if (name == QLatin1String("entities_in_mspace"))
      settings->modelSpaceOnly = nonZero(elementText(reader));
    else if (name == QLatin1String("files"))
      appendTextList(elementText(reader), settings->drawingFiles);
    else if (name == QLatin1String("handles"))
      appendTextList(elementText(reader), settings->selectedHandles);
    else if (name == QLatin1String("folders"))
      forEachChild(reader, [&](const QStringRef& child) {
        // A second walk inside the first: it stops at the end of the folders element, and the
        // outer walk goes on with the section's next child.
        if (child != QLatin1String("folder"))
          return false;
        readFolder(reader, *settings);
        return true;
      });
    else
      return false;
    return true;
  });
}

QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVySelectObjectSettings* settings)
{
  // An absent element and an unreadable one differ: without sort_indicator_index a fresh record
  // keeps its column 1, while an element holding text that is no number sets the column to 0.
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("disp_all_entity_types"))
      settings->displayAllTypes = nonZero(elementText(reader));
    else if (name == QLatin1String("disp_block_only"))
      settings->blocksOnly = nonZero(elementText(reader));
    else if (name == QLatin1String("disp_block_with_attr"))
      settings->blocksWithAttributesOnly = nonZero(elementText(reader));
    else if (name == QLatin1String("disp_all_entity_in_use"))
      settings->inUseOnly = nonZero(elementText(reader));
    else if (name == QLatin1String("object_map"))
      readMap(reader, QStringLiteral("object"), settings->objects);
    else if (name == QLatin1String("sort_indicator_index"))
      settings->sortColumn = readInt(elementText(reader));
    else if (name == QLatin1String("sort_indicator_order"))
      settings->sortOrder = readInt(elementText(reader));
    else
      return false;
    return true;
  });
}

QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVySelectPropertySettings* settings)
{
  // Both maps use the same reader and differ only in the entry name, which has to agree with the
  // one given to writeMap. Entries are merged into the maps, so keys the document does not mention
  // stay as they were.
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("property_map"))
      readMap(reader, QStringLiteral("property"), settings->properties);
    else if (name == QLatin1String("category_map"))
      readMap(reader, QStringLiteral("category"), settings->categories);
    else if (name == QLatin1String("sort_indicator_index"))
      settings->sortColumn = readInt(elementText(reader));
    else if (name == QLatin1String("sort_indicator_order"))
      settings->sortOrder = readInt(elementText(reader));
    else
      return false;
    return true;
  });
}

QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVyRefinedDataSettings* settings)
{
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("combine_similar_row"))
      settings->combineIdenticalRows = nonZero(elementText(reader));
    else if (name == QLatin1String("column_count"))
      settings->countColumn = nonZero(elementText(reader));
    else if (name == QLatin1String("column_name"))
      settings->nameColumn = nonZero(elementText(reader));
    else if (name == QLatin1String("sort_indicator_index"))
      settings->sortColumn = readInt(elementText(reader));
    else if (name == QLatin1String("sort_indicator_order"))
      settings->sortOrder = readInt(elementText(reader));
    else if (name == QLatin1String("map_columns_sequence"))
      forEachChild(reader, [&](const QStringRef& child) {
        if (child != QLatin1String("column_sequence"))
          return false;
        // "2,0" gives two parts and sets key 2 to 0. "2" gives one part and "2,0,1" three, and
        // neither changes the map. A part that is no number counts as 0, so "3,x" sets key 3 to 0.
        const QStringList parts = elementText(reader).split(QLatin1Char(','));
        // A text that gives no pair is passed over; a later pair of the same key wins.
        if (parts.size() == 2)
          settings->columnOrder[readInt(parts[0])] = readInt(parts[1]);
        return true;
      });
    else if (name == QLatin1String("hidden_columns_indices")) {
      const QString text = elementText(reader);
      // Splitting an empty text gives one empty part, which readInt would turn into 0. Without
      // this test, settings with no hidden column would come back with column 0 hidden.
      if (!text.isEmpty())
        for (const QString& part : text.split(QLatin1Char(',')))
          settings->hiddenColumns.push_back(readInt(part));
    } else
      return false;
    return true;
  });
}

QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVyOutputSettings* settings)
{
  // An empty filepath element sets an empty path, whereas an absent one leaves the path alone.
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("insert_table"))
      settings->insertTable = nonZero(elementText(reader));
    else if (name == QLatin1String("external_output"))
      settings->externalFile = nonZero(elementText(reader));
    else if (name == QLatin1String("filepath"))
      settings->filePath = elementText(reader);
    else
      return false;
    return true;
  });
}

QXmlStreamReader::TokenType CVyFileHandling::readTemplate(QXmlStreamReader& reader, const CVyString&,
                                                          CVyTableStyleSettings* settings)
{
  // The three cell styles are taken as plain integers without a range check, so whoever uses them
  // must cope with values outside the defaults 1 to 3, including the 0 of an unreadable text.
  return forEachChild(reader, [&](const QStringRef& name) {
    if (name == QLatin1String("title_name"))
      settings->title = elementText(reader);
    else if (name == QLatin1String("style_name"))
      settings->tableStyle = elementText(reader);
    else if (name == QLatin1String("title_cell"))
      settings->firstRowCellStyle = readInt(elementText(reader));
    else if (name == QLatin1String("header_cell"))
      settings->secondRowCellStyle = readInt(elementText(reader));
    else if (name == QLatin1String("data_cell"))
      settings->otherRowsCellStyle = readInt(elementText(reader));
    else if (name == QLatin1String("show_header"))
      settings->propertyNamesAsHeaders = nonZero(elementText(reader));
    else
      return false;
    return true;
  });
}

// Builds the whole document in memory. All six records are required, since each is dereferenced by
// its writeTemplate overload.
QByteArray CVyFileHandling::settingsDocument(const CVyDataSourceSettings* source,
                                             const CVySelectObjectSettings* objects,
                                             const CVySelectPropertySettings* properties,
                                             const CVyRefinedDataSettings* refined,
                                             const CVyOutputSettings* output,
                                             const CVyTableStyleSettings* tableStyle)
{
  // The order of these declarations matters: the writer uses the buffer and the buffer uses data,
  // and locals are destroyed in reverse, so neither outlives what it points to.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QXmlStreamWriter writer(&buffer);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  writer.writeStartDocument();
  writer.writeStartElement(kRoot);
  // The section names must match those compared in readSettingsDocument, including case:
  // "tableStyle" has a capital letter, unlike the other names with their underscores.
  writeTemplate(writer, CVyString(L"data_source"), source);
  writeTemplate(writer, CVyString(L"select_object"), objects);
  writeTemplate(writer, CVyString(L"select_properties"), properties);
  writeTemplate(writer, CVyString(L"refined_data"), refined);
  writeTemplate(writer, CVyString(L"output"), output);
  writeTemplate(writer, CVyString(L"tableStyle"), tableStyle);
  writer.writeEndElement();
  writer.writeEndDocument();
  // The buffer writes straight into data, so the bytes are complete here although the buffer has
  // not been closed.
  return data;
}

// Fills the six records, which must not be null, from the document's bytes. A section that is
// absent leaves its record untouched, so the caller's initial values act as the defaults.
CVySettingsReadStatus
CVyFileHandling::readSettingsDocument(const QByteArray& data, CVyDataSourceSettings* source,
                                      CVySelectObjectSettings* objects, CVySelectPropertySettings* properties,
                                      CVyRefinedDataSettings* refined, CVyOutputSettings* output,
                                      CVyTableStyleSettings* tableStyle)
{
  CVySettingsReadStatus status;
  // An empty document would make the stream reader report a premature end. Here it counts as
  // nothing to read, and the records stay as they were.
  if (data.isEmpty())
    return status;
  QXmlStreamReader reader(data);
  // Sections count wherever they stand, in any order, as often as they come.
  while (!reader.atEnd()) {
    // Unknown elements are entered rather than skipped, which is how the search gets through the
    // root to the sections below it.
    if (reader.readNext() != QXmlStreamReader::StartElement)
      continue;
    // For a section that comes twice, the later single values replace the earlier ones, while
    // lists grow: files "a;b" and then "c" leave three entries. The name refers to the reader's
    // own text, so it is copied before readTemplate moves the reader on.
    const QStringRef name = reader.name();
    if (name == QLatin1String("data_source"))
      readTemplate(reader, CVyString(name.toString()), source);
    else if (name == QLatin1String("select_object"))
      readTemplate(reader, CVyString(name.toString()), objects);
    else if (name == QLatin1String("select_properties"))
      readTemplate(reader, CVyString(name.toString()), properties);
    else if (name == QLatin1String("refined_data"))
      readTemplate(reader, CVyString(name.toString()), refined);
    else if (name == QLatin1String("output"))
      readTemplate(reader, CVyString(name.toString()), output);
    else if (name == QLatin1String("tableStyle"))
      readTemplate(reader, CVyString(name.toString()), tableStyle);
  }
  // One check after the loop is enough, because the reader keeps its first error and stops there.
  // What was read before that point remains in the records, so a caller that wants all or nothing
  // must read into temporary records and take them over only when ok is set.
  if (reader.hasError()) {
    status.ok = false;
    status.error = reader.errorString();
    status.line = reader.lineNumber();
    status.column = reader.columnNumber();
  }
  return status;
}

bool CVyFileHandling::writeSettingsFile(const CVyString& path, const CVyDataSourceSettings* source,
                                        const CVySelectObjectSettings* objects,
                                        const CVySelectPropertySettings* properties,
                                        const CVyRefinedDataSettings* refined,
                                        const CVyOutputSettings* output,
                                        const CVyTableStyleSettings* tableStyle, QString* error)
{
  // The document is complete in memory before the file is touched. Success and the error text both
  // come from the file writer.
  return VySafeFile::writeFile(
    path.toQString(), settingsDocument(source, objects, properties, refined, output, tableStyle), error);
}
